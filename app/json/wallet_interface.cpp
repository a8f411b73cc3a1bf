// Local wallet files through the chain SDK (see wallet_interface.h).
#include "app/json/wallet_interface.h"

#include "app/core/zyr_display_text.h"
#include "app/core/zyr_log_message.h"
#include "app/core/zyr_storage_alerts.h"
#include "app/json/json_document.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_log.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Zyr {
namespace WalletStatusValues {
const std::string ACTIVE_KEY = "Active";
const std::string NON_ACTIVE_KEY = "non-Active";
const std::string INVALID_KEY = "Invalid";
}  // namespace WalletStatusValues
namespace WalletJsonKeys {
const std::string NAME = "name";
const std::string PATH = "path";
const std::string STATUS = "status";
}  // namespace WalletJsonKeys
}  // namespace Zyr

namespace {

const char* const TAG = "ZyrWalletInterface";
const char* const kMultiChained = "sig_multi_chained";
const size_t kSeedTextMax = 67;

ZyrLogMessage s_log(zyr_log_level level) { return ZyrLogMessage(level, TAG); }

void s_member(std::string& out, const char* key, const std::string& value)
{
    out += ",\"";
    out += key;
    out += "\":" + ZyrJsonDocument::quote(value);
}

// Trims blanks and tabs at both ends.
std::string s_trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// "0x" and hexadecimal digits (the first 67 characters at most); with an odd digit count the
// first digit alone makes the first byte. The bytes handed on are half the digit count.
bool s_readSeed(const std::string& seedHash, std::vector<uint8_t>& seed)
{
    const std::string text = seedHash.substr(0, kSeedTextMax);
    if (text.size() < 4 || text[0] != '0' || text[1] != 'x')
        return false;
    const std::string digits = text.substr(2);
    if (digits.find('\0') != std::string::npos || zyr_is_hex_string(digits.c_str(), digits.size()) != 0)
        return false;
    std::vector<uint8_t> bytes((digits.size() + 1) / 2);
    zyr_hex2bin(bytes.data(), digits.c_str(), static_cast<ssize_t>(digits.size()));
    bytes.resize(digits.size() / 2);
    seed = std::move(bytes);
    return true;
}

// When the file at path was made, in nanoseconds: its birth time where the file system keeps
// one, else its last change of content; the largest value when it cannot be told.
long long s_madeAt(const fs::path& path)
{
    struct statx st {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &st) != 0)
        return std::numeric_limits<long long>::max();
    const struct statx_timestamp& t = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

bool s_isDirectory(const std::string& dir)
{
    std::error_code ec;
    return fs::is_directory(fs::path(dir), ec);
}

bool s_isWritable(const std::string& dir) { return access(dir.c_str(), W_OK) == 0; }

std::string s_missingDirText(const std::string& dir)
{
    return "The wallet directory was not found at path: " + dir +
           ". Verify the application is installed correctly or check the configuration.";
}

std::string s_noWriteText(const std::string& dir)
{
    return "Permission denied: unable to write to the wallet directory " + dir +
           ". Check the directory permissions or run the application with appropriate access rights.";
}

// Opens name in dir, runs `use` on the open wallet and closes it; when the wallet does not
// open, writes the diagnostic of the key readers and gives the empty text.
std::string s_withWallet(const std::string& name, const std::string& dir,
                         const std::function<std::string(zyr_chain_wallet_t*)>& use)
{
    unsigned int code = 0;
    zyr_chain_wallet_t* w = ZyrWalletInterface::isSafeWalletName(name)
                                ? zyr_chain_wallet_open(name.c_str(), dir.c_str(), &code)
                                : nullptr;
    if (w) {
        std::string r = use(w);
        zyr_chain_wallet_close(w);
        return r;
    }
    const std::string file = ZyrWalletInterface::getFullWalletPath(dir, name);
    if (!file.empty() && fs::exists(fs::path(file)))
        s_log(ZYR_LOG_WARNING) << "Wallet" << name << "is password protected, skipping public key extraction";
    else if (code != 0)
        s_log(ZYR_LOG_ERROR) << "Cannot open wallet" << name << "at path" << dir << "- error code:" << code;
    else
        s_log(ZYR_LOG_ERROR) << "Wallet file not found:" << file;
    return std::string();
}

// ".vwallet" in any letter case: a file renamed "X.VWALLET" is still the user's wallet.
bool s_isWalletExtension(const std::string& extension)
{
    static const std::string kExtension = ".vwallet";
    return extension.size() == kExtension.size() &&
           std::equal(extension.begin(), extension.end(), kExtension.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Why a wallet file does not open, as a word the screens turn into text: "newerFormat",
// "notAWallet", "damaged", "cannotOpen" or "unreadable".
std::string s_unreadableReason(const fs::path& path)
{
    unsigned int code = 0;
    zyr_chain_wallet_t* w = zyr_chain_wallet_open_file(path.string().c_str(), nullptr, &code);
    if (w) {
        zyr_chain_wallet_close(w);
        return "unreadable";
    }
    switch (code) {
    case ZYR_CHAIN_WALLET_ERR_VERSION: return "newerFormat";
    case ZYR_CHAIN_WALLET_ERR_SIGNATURE: return "notAWallet";
    case ZYR_CHAIN_WALLET_ERR_OPEN: return "cannotOpen";
    case ZYR_CHAIN_WALLET_ERR_HEADER:
    case ZYR_CHAIN_WALLET_ERR_READ:
    case ZYR_CHAIN_WALLET_ERR_NO_CERTS:
    case ZYR_CHAIN_WALLET_ERR_RECORD:
    case ZYR_CHAIN_WALLET_ERR_NAME_LEN: return "damaged";
    default: return "unreadable";
    }
}

}  // namespace

std::string ZyrWalletInterface::nfcWalletName(const std::string& walletName)
{
    const QByteArray bytes = QByteArray::fromStdString(walletName);
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes)
        return walletName;  // not UTF-8: kept as its bytes
    return text.normalized(QString::NormalizationForm_C).toStdString();
}

namespace {

// What the user is told of a new name that looks like an existing wallet's.
std::string s_lookalikeText(const std::string& walletName, const std::string& existing)
{
    return QCoreApplication::translate("ZyrWalletNames",
                                       "The name %1 looks like the name of the wallet %2 (their letters look alike), "
                                       "so the two could be taken for one another. The existing wallet was kept; "
                                       "choose another name.")
        .arg(Zyr::displayLine(QString::fromStdString(walletName), 64),
             Zyr::displayLine(QString::fromStdString(existing), 64))
        .toStdString();
}

}  // namespace

std::string ZyrWalletInterface::walletNameKey(const std::string& walletName)
{
    const QByteArray bytes = QByteArray::fromStdString(walletName);
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes)
        return walletName;
    // The toolkit folds by Unicode's simple case folding, one character for one: "İ" (U+0130)
    // and "ß" stay themselves (never "i" with a dot above, or "ss"), so "İstanbul" and
    // "istanbul", "Straße" and "strasse" stay two names. Composed again after folding, so that
    // the key is in NFC whatever the folding gave.
    return text.normalized(QString::NormalizationForm_C).toCaseFolded().normalized(QString::NormalizationForm_C).toStdString();
}

std::string ZyrWalletInterface::walletNameProblem(const std::string& walletName)
{
    if (!isSafeWalletName(walletName))
        return "Invalid wallet name";
    const QString name = QString::fromUtf8(QByteArray::fromStdString(walletName));
    if (const char32_t hidden = Zyr::hiddenCharacter(name))
        return QCoreApplication::translate("ZyrWalletNames",
                                           "The name %1 holds a character that cannot be seen or that turns the "
                                           "direction of the text (U+%2), so it would look like another name. "
                                           "Choose another name.")
            .arg(Zyr::displayLine(name, 64),
                 QString::number(uint(hidden), 16).toUpper().rightJustified(4, QLatin1Char('0')))
            .toStdString();
    return {};
}

namespace {

// The skeletons a name is compared by, each folded by letter case (names are one name whatever
// their case): that of the name as written (in NFC) and that of its key. The folded key alone
// loses confusions that lie in letter case: "aIice" (a capital I) looks like "alice" and has
// its skeleton, but its key "aiice" does not. And the skeleton of the name as written keeps
// capitals ("AIice" gives "Alice", "B0B" gives "BOB"), which a wallet "alice" or "bob" is the
// same name as: folded after the skeleton, they meet.
struct Skeletons {
    QString written;
    QString folded;
};

Skeletons s_skeletons(const std::string& name, const std::string& key)
{
    const QString text = QString::fromUtf8(QByteArray::fromStdString(name)).normalized(QString::NormalizationForm_C);
    return {Zyr::lookalikeSkeleton(text).toCaseFolded(),
            Zyr::lookalikeSkeleton(QString::fromUtf8(QByteArray::fromStdString(key))).toCaseFolded()};
}

bool s_shareSkeleton(const Skeletons& a, const Skeletons& b)
{
    return a.written == b.written || a.written == b.folded || a.folded == b.written || a.folded == b.folded;
}

}  // namespace

std::string ZyrWalletInterface::walletNameTakenBy(const std::string& walletName, const std::string& folder,
                                                  bool* lookalike)
{
    if (lookalike)
        *lookalike = false;
    if (!s_isDirectory(folder))
        return {};
    const std::string key = walletNameKey(walletName);
    const Skeletons skeletons = s_skeletons(walletName, key);
    std::string similar;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(folder), ec)) {
        if (!s_isWalletExtension(entry.path().extension().string()))
            continue;
        const std::string stem = entry.path().stem().string();
        const std::string other = walletNameKey(stem);
        if (other == key)
            return stem;
        if (similar.empty() && s_shareSkeleton(skeletons, s_skeletons(stem, other)))
            similar = stem;
    }
    if (lookalike)
        *lookalike = !similar.empty();
    return similar;
}

bool ZyrWalletInterface::isSafeWalletName(const std::string& walletName)
{
    return !walletName.empty() && walletName.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           walletName.find("..") == std::string::npos;
}

std::string ZyrWalletInterface::getWalletList(const std::vector<std::string>& directories)
{
    std::string out = "[";
    bool first = true;
    for (const std::string& dirText : directories) {
        const fs::path dir(dirText);
        if (!fs::exists(dir) || !fs::is_directory(dir))
            continue;
        std::map<std::string, fs::path> files;  // stems in byte order
        // A wallet's name on something that is neither a regular file nor a folder (a FIFO, a
        // socket, a dangling link) is listed as a file that cannot be opened, and never opened:
        // an open of a FIFO waits for a writer that never comes, and left out it looked like no
        // wallet at all. Folders stay out.
        std::set<std::string> notFiles;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
            if (!s_isWalletExtension(entry.path().extension().string()))
                continue;
            std::error_code typeEc;
            if (entry.is_directory(typeEc))
                continue;
            if (!entry.is_regular_file(typeEc))
                notFiles.insert(entry.path().stem().string());
            files.emplace(entry.path().stem().string(), entry.path());
        }
        // Two files whose names are one name (in NFC with case folding) would be two wallets
        // that look alike: the one that was there first is the wallet (a file put beside it
        // later never takes its place), then the one named in NFC, then the first in byte
        // order; the others are listed as unreadable ("sameName") until one of them is renamed.
        std::map<std::string, std::string> owner;  // name key -> stem of the wallet
        std::map<std::string, long long> born;     // stem -> when its file was made
        for (const auto& [stem, path] : files) {
            if (path.extension() != ".vwallet" || notFiles.count(stem))
                continue;
            born[stem] = s_madeAt(path);
            auto [it, fresh] = owner.emplace(walletNameKey(stem), stem);
            if (fresh)
                continue;
            const long long held = born[it->second];
            const bool nfcOnly = nfcWalletName(it->second) != it->second && nfcWalletName(stem) == stem;
            if (born[stem] < held || (born[stem] == held && nfcOnly))
                it->second = stem;
        }
        for (const auto& [stem, path] : files) {
            if (!first)
                out += ",";
            first = false;
            // A wallet file that cannot be read is listed as there and unreadable, with why:
            // left out, it looked like no wallet at all, and its name like a free one.
            std::string why = notFiles.count(stem) ? "cannotOpen"
                              : path.extension() == ".vwallet" ? std::string() : "otherName";
            if (why.empty() && owner.at(walletNameKey(stem)) != stem)
                why = "sameName";
            const std::string status = why.empty() ? getWalletStatus(path) : Zyr::WalletStatusValues::INVALID_KEY;
            if (status == Zyr::WalletStatusValues::INVALID_KEY) {
                const std::string reason = why.empty() ? s_unreadableReason(path) : why;
                s_log(ZYR_LOG_WARNING) << "Wallet file" << path.filename().string() << "cannot be read:" << reason;
                out += "{\"name\":" + ZyrJsonDocument::quote(stem);
                s_member(out, "path", path.parent_path().string());
                s_member(out, "status", status);
                s_member(out, "file", path.filename().string());
                s_member(out, "unreadable", reason);
                out += "}";
                continue;
            }
            out += "{\"name\":" + ZyrJsonDocument::quote(stem);
            s_member(out, "path", path.parent_path().string());
            s_member(out, "status", status);
            const std::string hash = getWalletPublicKeyHash(stem, dirText);
            if (!hash.empty())
                s_member(out, "publicKeyHash", hash);
            const std::string signs = getWalletSigns(path);
            if (!signs.empty()) {
                s_member(out, "signs", signs);
                out += std::string(",\"signDeprecated\":") + (isSignDeprecated(signs) ? "true" : "false");
            }
            out += "}";
        }
    }
    return out + "]";
}

std::string ZyrWalletInterface::getWalletStatus(const fs::path& path)
{
    unsigned int code = 0;
    // A file named otherwise than "<name>.vwallet" ("X.VWALLET" to import) is read as it is named.
    zyr_chain_wallet_t* w =
        path.extension() == ".vwallet"
            ? zyr_chain_wallet_open(path.filename().string().c_str(), path.parent_path().string().c_str(), &code)
            : zyr_chain_wallet_open_file(path.string().c_str(), nullptr, &code);
    if (!w) {
        if (code == ZYR_CHAIN_WALLET_ERR_LOCKED || code == ZYR_CHAIN_WALLET_ERR_CHECKSUM)
            return Zyr::WalletStatusValues::NON_ACTIVE_KEY;
        return code == 0 ? std::string() : Zyr::WalletStatusValues::INVALID_KEY;
    }
    const bool active = (w->flags & ZYR_CHAIN_WALLET_FLAG_PROTECTED) != 0;
    zyr_chain_wallet_close(w);
    return active ? Zyr::WalletStatusValues::ACTIVE_KEY : std::string();
}

std::string ZyrWalletInterface::getWalletSigns(const fs::path& path)
{
    zyr_chain_wallet_t* w =
        zyr_chain_wallet_open(path.filename().string().c_str(), path.parent_path().string().c_str(), nullptr);
    if (!w)
        return std::string();
    std::string out;
    const size_t n = zyr_chain_wallet_get_certs_number(w);
    for (size_t i = 0; i < n; i++) {
        const zyr_cert_t* cert = zyr_chain_wallet_get_cert(w, i);
        const zyr_enc_key_type_t keyType = cert && cert->enc_key ? cert->enc_key->type : ZYR_ENC_KEY_TYPE_INVALID;
        if (i)
            out += ", ";
        out += zyr_sign_type_to_str(zyr_sign_type_from_key_type(keyType));
    }
    zyr_chain_wallet_close(w);
    return out;
}

bool ZyrWalletInterface::isSignDeprecated(const std::string& signType)
{
    if (signType.empty())
        return false;
    return zyr_sign_type_is_deprecated(zyr_sign_type_from_str(signType.c_str()));
}

std::pair<bool, std::string> ZyrWalletInterface::createWallet(const std::string& requestedName,
                                                              const std::string& walletPath,
                                                              const std::string& signTypes,
                                                              const std::string& seedHash,
                                                              const std::string& password)
{
    if (const std::string problem = walletNameProblem(requestedName); !problem.empty()) {
        s_log(ZYR_LOG_ERROR) << "Invalid wallet name:" << requestedName;
        return {false, problem};
    }
    // Stored in NFC; refused when a wallet of the folder has the same name compared as the
    // names are (NFC, case folded), whatever this file system would allow, or a name that
    // looks like it.
    const std::string walletName = nfcWalletName(requestedName);
    bool lookalike = false;
    if (const std::string stem = walletNameTakenBy(walletName, walletPath, &lookalike); !stem.empty()) {
        s_log(ZYR_LOG_WARNING) << "Wallet" << walletName << "not created: the wallet" << stem
                               << (lookalike ? "has a name that looks alike" : "has the same name");
        if (lookalike)
            return {false, s_lookalikeText(walletName, stem)};
        return {false, "A wallet named " + stem +
                           " already exists (names that differ only by letter case or by how their letters are "
                           "composed are the same name). The existing wallet was kept; choose another name."};
    }
    std::vector<std::string> pieces;
    for (size_t start = 0;;) {
        size_t blank = signTypes.find(' ', start);
        std::string piece = s_trim(signTypes.substr(start, blank == std::string::npos ? std::string::npos
                                                                                          : blank - start));
        if (!piece.empty())
            pieces.push_back(piece);
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
    const std::string firstType = pieces.size() >= 2 ? pieces[0] : signTypes;
    const std::string recommended = zyr_sign_get_str_recommended_types();

    const zyr_sign_type_t first = zyr_sign_type_from_str(firstType.c_str());
    if (first == ZYR_SIGN_TYPE_NULL) {
        s_log(ZYR_LOG_ERROR) << "Invalid signature type '" << firstType << "', you can use the following:"
                             << recommended;
        return {false, "Invalid signature type"};
    }
    if (zyr_sign_type_is_deprecated(first) && seedHash.empty()) {
        s_log(ZYR_LOG_ERROR) << "Tesla, picnic, bliss algorithms is not supported, please, use another variant:"
                             << recommended;
        return {false, "Tesla, picnic, bliss algorithms is not supported"};
    }
    if (!s_isDirectory(walletPath)) {
        s_log(ZYR_LOG_WARNING) << "Wallet directory does not exist:" << walletPath;
        return {false, s_missingDirText(walletPath)};
    }
    if (!s_isWritable(walletPath)) {
        s_log(ZYR_LOG_WARNING) << "No write permission for wallet directory:" << walletPath;
        return {false, s_noWriteText(walletPath)};
    }

    const char* const badSeed =
        "Restored hash is invalid or too short, wallet is not created. Please use -seed 0x<hex_value>";
    std::vector<zyr_sign_type_t> types;
    std::vector<uint8_t> seed;
    if (firstType != kMultiChained) {
        if (!s_readSeed(seedHash, seed)) {
            s_log(ZYR_LOG_ERROR) << badSeed;
            return {false, badSeed};
        }
        types.push_back(first);
    } else {
        if (pieces.size() < 2) {
            const char* const text = "For multi-signature wallet, at least 2 signature types must be specified";
            s_log(ZYR_LOG_ERROR) << text;
            return {false, text};
        }
        for (const std::string& piece : pieces) {
            const zyr_sign_type_t t = zyr_sign_type_from_str(piece.c_str());
            if (t == ZYR_SIGN_TYPE_NULL) {
                s_log(ZYR_LOG_ERROR) << "Invalid signature type '" << piece << "', you can use the following:"
                                     << recommended;
                return {false, "Invalid signature type: " + piece};
            }
            if (zyr_sign_type_is_deprecated(t) && seedHash.empty()) {
                s_log(ZYR_LOG_ERROR)
                    << "Tesla, picnic, bliss algorithms is not supported, please, use another variant:" << recommended;
                return {false, "Deprecated algorithm not supported: " + piece};
            }
            types.push_back(t);
        }
        if (!seedHash.empty() && !s_readSeed(seedHash, seed)) {
            s_log(ZYR_LOG_ERROR) << badSeed;
            return {false, badSeed};
        }
    }

    errno = 0;
    zyr_chain_wallet_t* w = zyr_chain_wallet_create_new(
        walletName.c_str(), walletPath.c_str(), types.data(), types.size(), seed.empty() ? nullptr : seed.data(),
        seed.size(), password.empty() ? nullptr : password.c_str());
    const int err = errno;
    std::fill(seed.begin(), seed.end(), 0);
    if (w) {
        s_log(ZYR_LOG_INFO) << "Wallet" << walletName << "has been created.";
        zyr_chain_wallet_close(w);
        return {true, walletName};
    }
    if (!s_isDirectory(walletPath)) {
        s_log(ZYR_LOG_WARNING) << "Failed to create wallet: directory does not exist:" << walletPath;
        return {false, s_missingDirText(walletPath)};
    }
    if (!s_isWritable(walletPath)) {
        s_log(ZYR_LOG_WARNING) << "Failed to create wallet: no write permission for directory:" << walletPath;
        return {false, s_noWriteText(walletPath)};
    }
    if (err == EEXIST) {
        // The file layer never replaces a file at the new wallet's path; on a file system that
        // folds case "savings" is there when "Savings" is.
        s_log(ZYR_LOG_WARNING) << "Wallet" << walletName << "not created: a wallet file of that name exists in"
                               << walletPath;
        return {false, "A wallet file named " + walletName +
                           " already exists (names that differ only by case may be the same name on this disk). "
                           "The existing wallet was kept; choose another name."};
    }
    if (err == 0) {
        s_log(ZYR_LOG_ERROR) << "Failed to create a wallet." << walletName;
        return {false, "Failed to create a wallet."};
    }
    const std::string reason = std::strerror(err);
    s_log(ZYR_LOG_WARNING) << "Failed to create wallet" << walletName << ":" << reason;
    return {false, "Failed to create wallet: " + reason};
}

bool ZyrWalletInterface::deleteWallet(const std::string& walletPath, const std::string& walletName)
{
    if (walletPath.empty() || walletName.empty()) {
        s_log(ZYR_LOG_WARNING) << "[deleteWallet] Invalid parameters: walletPath or walletName is empty";
        return false;
    }
    if (!isSafeWalletName(walletName)) {
        s_log(ZYR_LOG_WARNING) << "[deleteWallet] Invalid wallet name:" << walletName;
        return false;
    }
    unsigned int code = 0;
    zyr_chain_wallet_t* w = zyr_chain_wallet_open(walletName.c_str(), walletPath.c_str(), &code);
    if (w) {
        s_log(ZYR_LOG_INFO) << "[deleteWallet] Closing wallet" << walletName << "via SDK before deletion";
        zyr_chain_wallet_close(w);
    } else {
        s_log(ZYR_LOG_DEBUG) << "[deleteWallet] Wallet" << walletName << "is not open or password protected (code:"
                             << code << "), proceeding with file deletion";
    }
    const fs::path dir(walletPath);
    if (fs::exists(dir) && fs::is_directory(dir))
        return removeFileIfExists(dir / (walletName + ".vwallet"));
    s_log(ZYR_LOG_WARNING) << "[deleteWallet] Directory not found:" << walletPath;
    return false;
}

bool ZyrWalletInterface::removeFileIfExists(const fs::path& path)
{
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
        _log_it_tag(ZYR_LOG_DEBUG, TAG, "File not found (skipping): %s", path.string().c_str());
        return true;
    }
    if (fs::remove(path, ec) && !ec) {
        _log_it_tag(ZYR_LOG_INFO, TAG, "Removed: %s", path.string().c_str());
        return true;
    }
    _log_it_tag(ZYR_LOG_WARNING, TAG, "Failed to remove: %s, error: %s", path.string().c_str(),
                ec.message().c_str());
    return false;
}

namespace {

// A save the system refused (a full disk, a read-only folder) is told to the user once; the
// wallet file itself stays as it was.
void s_reportSaveFailure(const std::string& path, int rc)
{
    if (rc < 0 && rc != -EINVAL && rc != -EFBIG)
        ZyrStorageAlerts::instance()->reportWriteFailure(QString::fromStdString(path), -rc);
}

}  // namespace

bool ZyrWalletInterface::addPasswordWallet(const std::string& walletPath, const std::string& walletName,
                                           const std::string& password)
{
    if (walletPath.empty() || walletName.empty() || password.empty() || !isSafeWalletName(walletName)) {
        s_log(ZYR_LOG_ERROR) << "[addPasswordWallet] there is not enough data to add a password.";
        return false;
    }
    const std::string path = getFullWalletPath(walletPath, walletName);
    zyr_chain_wallet_t* w = zyr_chain_wallet_open_file(path.c_str(), nullptr, nullptr);
    if (!w) {
        s_log(ZYR_LOG_ERROR) << "[addPasswordWallet] Can't open wallet" << path;
        return false;
    }
    const int rc = zyr_chain_wallet_save(w, password.c_str());
    zyr_chain_wallet_close(w);
    s_reportSaveFailure(path, rc);
    return rc == 0;
}

bool ZyrWalletInterface::removePasswordWallet(const std::string& walletPath, const std::string& walletName,
                                              const std::string& password)
{
    if (walletPath.empty() || walletName.empty() || password.empty() || !isSafeWalletName(walletName)) {
        s_log(ZYR_LOG_ERROR) << "[removePasswordWallet] there is not enough data to remove a password.";
        return false;
    }
    const std::string path = getFullWalletPath(walletPath, walletName);
    zyr_chain_wallet_t* w = zyr_chain_wallet_open_file_n(path.c_str(), password.data(), password.size(), nullptr);
    if (!w) {
        s_log(ZYR_LOG_ERROR) << "[removePasswordWallet] Can't open wallet" << path;
        return false;
    }
    const int rc = zyr_chain_wallet_save(w, nullptr);
    zyr_chain_wallet_close(w);
    s_reportSaveFailure(path, rc);
    return rc == 0;
}

std::string ZyrWalletInterface::activateOrDeactivateWallet(const std::string& walletName,
                                                           const std::string& walletPath,
                                                           const std::string& action, const std::string& minutes,
                                                           const std::string& password)
{
    // std::stoi raises for a text without digits or outside int, before anything is touched.
    const int value = minutes.empty() ? 60 : std::stoi(minutes);
    if (value < 0 || value > 65535) {
        s_log(ZYR_LOG_WARNING) << "Invalid number of minutes:" << minutes;
        return "Error. Invalid number of minutes";
    }
    const bool activate = action == "activate";
    if (!activate && action != "deactivate") {
        s_log(ZYR_LOG_WARNING) << "Unknown wallet action:" << action;
        return "Error. Unknown action";
    }
    if (!isSafeWalletName(walletName)) {
        s_log(ZYR_LOG_WARNING) << "Invalid wallet name:" << walletName;
        return "Error. Invalid wallet name";
    }
    const int rc = activate
                       ? zyr_chain_wallet_activate(walletName.c_str(), static_cast<ssize_t>(walletName.size()),
                                                   walletPath.empty() ? nullptr : walletPath.c_str(), password.c_str(),
                                                   static_cast<ssize_t>(password.size()), static_cast<uint32_t>(value))
                       : zyr_chain_wallet_deactivate(walletName.c_str(), static_cast<ssize_t>(walletName.size()));
    switch (rc) {
    case 0: return activate ? "activated" : "deactivated";
    case -101: return "Error. Can't activate unprotected wallet";
    case -22: return "Error.";
    case -16: return activate ? "Error. Wallet has been activated, do deactivation first" : "Error. Wallet is not active";
    case -11: return "Error. Invalid password";
    case -2: return "Error. Wallet not found";
    default: return std::string();
    }
}

std::string ZyrWalletInterface::getFullWalletPath(const std::string& walletPath, const std::string& walletName)
{
    if (!isSafeWalletName(walletName)) {
        s_log(ZYR_LOG_WARNING) << "Invalid wallet name:" << walletName;
        return std::string();
    }
    return walletPath + "/" + walletName + ".vwallet";
}

zyr_enc_key_t* ZyrWalletInterface::getWalletKey(const std::string& walletName, const std::string& walletPath)
{
    zyr_chain_wallet_t* w =
        isSafeWalletName(walletName) ? zyr_chain_wallet_open(walletName.c_str(), walletPath.c_str(), nullptr) : nullptr;
    if (!w) {
        s_log(ZYR_LOG_ERROR) << "Can't open wallet" << walletName << "path:" << walletPath;
        return nullptr;
    }
    zyr_enc_key_t* key = zyr_chain_wallet_get_key(w, 0);
    zyr_chain_wallet_close(w);
    return key;
}

std::string ZyrWalletInterface::getWalletPublicKeyStr(const std::string& walletName, const std::string& walletPath,
                                                      const std::string& form)
{
    return s_withWallet(walletName, walletPath, [&](zyr_chain_wallet_t* w) {
        char* text = zyr_chain_wallet_get_pkey_str(w, form.c_str());
        if (!text) {
            s_log(ZYR_LOG_ERROR) << "Failed to get public key string from wallet" << walletName;
            return std::string();
        }
        std::string out(text);
        free(text);
        s_log(ZYR_LOG_INFO) << "Successfully extracted public key string from wallet" << walletName;
        return out;
    });
}

std::string ZyrWalletInterface::getWalletPublicKeyHash(const std::string& walletName, const std::string& walletPath)
{
    return s_withWallet(walletName, walletPath, [&](zyr_chain_wallet_t* w) {
        zyr_hash_fast_t hash;
        char text[ZYR_HASH_FAST_STR_SIZE];
        if (zyr_chain_wallet_get_pkey_hash(w, &hash) != 0 || zyr_chain_hash_fast_to_hex_str(&hash, text) <= 0) {
            s_log(ZYR_LOG_ERROR) << "Failed to get public key hash from wallet" << walletName;
            return std::string();
        }
        return std::string(text);
    });
}
