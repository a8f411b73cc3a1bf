// ZyrWalletInterface: the application's direct interface to ".vwallet" files on the local
// disk, through the chain SDK's wallet files. It lists wallet files with their state,
// creates them from signature types, a seed hash and an optional password, deletes them,
// adds or removes a password, activates or deactivates a protected wallet for a number of
// minutes, hands out a wallet's key, public-key text and hash, and works with addresses.
//
// Static and stateless: every operation opens the file, works on it and closes it before
// it returns; the activation table lives in the chain SDK. Wallet names are file names: a
// name with a path separator or ".." is refused, never joined into a path. Any thread.
#pragma once

#include "sdk/crypto/zyr_enc_key.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Zyr {

namespace WalletStatusValues {
extern const std::string ACTIVE_KEY;      // "Active"
extern const std::string NON_ACTIVE_KEY;  // "non-Active"
extern const std::string INVALID_KEY;     // "Invalid"
}  // namespace WalletStatusValues

namespace WalletJsonKeys {
extern const std::string NAME;    // "name"
extern const std::string PATH;    // "path"
extern const std::string STATUS;  // "status"
}  // namespace WalletJsonKeys

}  // namespace Zyr

class ZyrWalletInterface {
public:
    // Network name to network identifier; filled before main runs, then only read.
    static const std::map<std::string, unsigned long long> NETWORKS_ID;

    // ---- wallet files ----

    // A JSON array text of the wallet files of the directories, each directory in stem order:
    // {"name","path","status"[,"publicKeyHash"][,"signs","signDeprecated"]}. A file that
    // cannot be read (status "Invalid", or named with ".vwallet" in another letter case) is
    // listed as {"name","path","status":"Invalid","file","unreadable":<why>}, why being
    // "newerFormat", "notAWallet", "damaged", "cannotOpen", "otherName" or "unreadable"; such
    // an entry is no wallet to use. Throws std::filesystem::filesystem_error when a
    // directory cannot be read (other than being absent).
    static std::string getWalletList(const std::vector<std::string>& directories);
    // "Active", "non-Active" (protected, not active), "Invalid", or empty (unprotected).
    static std::string getWalletStatus(const std::filesystem::path& path);
    // The signature type names of the wallet's certificates, joined by ", ".
    static std::string getWalletSigns(const std::filesystem::path& path);
    static bool isSignDeprecated(const std::string& signType);
    // (true, the name as stored: in NFC) or (false, the message for the user). A name that is
    // a wallet's of the folder compared as walletNameKey compares is refused.
    static std::pair<bool, std::string> createWallet(const std::string& walletName, const std::string& walletPath,
                                                     const std::string& signTypes, const std::string& seedHash,
                                                     const std::string& password);
    // True when the wallet's file is gone.
    static bool deleteWallet(const std::string& walletPath, const std::string& walletName);
    static bool removeFileIfExists(const std::filesystem::path& path);
    static bool addPasswordWallet(const std::string& walletPath, const std::string& walletName,
                                  const std::string& password);
    static bool removePasswordWallet(const std::string& walletPath, const std::string& walletName,
                                     const std::string& password);
    // action is exactly "activate" or "deactivate"; minutes empty means 60, otherwise a
    // whole number from 0 to 65535. Answers "activated", "deactivated" or an "Error..." text.
    // Throws std::invalid_argument for minutes without digits and std::out_of_range for
    // minutes outside int, before any wallet is touched.
    static std::string activateOrDeactivateWallet(const std::string& walletName, const std::string& walletPath,
                                                  const std::string& action, const std::string& minutes,
                                                  const std::string& password);
    // directory + "/" + name + ".vwallet"; empty for a name that is not a plain file name.
    static std::string getFullWalletPath(const std::string& walletPath, const std::string& walletName);
    // The wallet's signing key (merged over all its certificates); the caller deletes it
    // with zyr_enc_key_delete. Null when the wallet does not open.
    static zyr_enc_key_t* getWalletKey(const std::string& walletName, const std::string& walletPath);
    static std::string getWalletPublicKeyStr(const std::string& walletName, const std::string& walletPath,
                                             const std::string& form);
    // "0x" and 64 upper-case hexadecimal digits, or empty.
    static std::string getWalletPublicKeyHash(const std::string& walletName, const std::string& walletPath);

    // ---- addresses ----

    // The wallet's address text on the network; empty for a network not in NETWORKS_ID (status
    // left as it was) and when the wallet does not open (status set to the open code).
    static std::string getWalletAddress(const std::string& walletName, const std::string& walletPath,
                                        const std::string& network, unsigned int& status);
    static std::string getPublicKeyHashFromAddress(const std::string& address);
    // "0x" and 16 upper-case hexadecimal digits, or empty.
    static std::string getNetworkIdFromAddress(const std::string& address);
    // 0 to 255, or -1 when the text is no address.
    static int getAddressVersion(const std::string& address);
    // The network `address` is of when that is not `network`: its name where NETWORKS_ID has
    // its id, else the id ("0x…"); empty when it is of `network`, when it is no address or the
    // blank one, or when NETWORKS_ID has no id for `network` (nothing to tell it by).
    static std::string otherNetworkOf(const std::string& address, const std::string& network);
    // The name of the network whose id `address` has; empty when NETWORKS_ID has none or the
    // text is no address.
    static std::string networkOf(const std::string& address);
    static std::string getAddressFromHash(const std::string& hash, const std::string& signType,
                                          const std::string& network);

    // A wallet name that can only name a file inside its directory: not empty, no '/' or
    // '\\', no "..", no NUL.
    static bool isSafeWalletName(const std::string& walletName);
    // What two wallet names are compared by: the name in NFC with Unicode case folding (what a
    // file system that folds case compares), so "café" written with a composed é and with e
    // and a combining accent, or "Savings" and "savings", are one name. Names that are not
    // UTF-8 are compared as their bytes.
    static std::string walletNameKey(const std::string& walletName);
    // The name in NFC, the form a new wallet's name is stored in.
    static std::string nfcWalletName(const std::string& walletName);
    // Why a new name (created, imported) cannot be a wallet's, for the user, or empty when it
    // can: a name that is no safe file name ("Invalid wallet name"), or one holding a character
    // that cannot be seen or turns the direction of the text (Zyr::hiddenCharacter), which makes
    // it look like another name.
    static std::string walletNameProblem(const std::string& walletName);
    // The stem of a wallet file of `folder` whose name a new wallet named `walletName` cannot
    // take beside it, or empty: one name (walletNameKey), or names that look alike (a skeleton
    // shared, Zyr::lookalikeSkeleton, of the names as written in NFC or of their keys: "аlice" in
    // Cyrillic and Latin, fullwidth "Ａlice", "aIice" with a capital I). `lookalike` tells which.
    static std::string walletNameTakenBy(const std::string& walletName, const std::string& folder,
                                         bool* lookalike = nullptr);
};
