// The local wallet-file interface and wallet addresses, on real ".vwallet" files made by
// the chain SDK in a temporary folder.
#include "app/json/json_document.h"
#include "app/json/wallet_interface.h"

#include "chain/common/zyr_chain_common.h"
#include "chain/wallet/zyr_chain_wallet.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kSeed = "0x" + std::string(64, 'a');

class WalletInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/zyr-wallet-if-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string create(const std::string& name, const std::string& types = "sig_dil",
                       const std::string& seed = kSeed, const std::string& password = "")
    {
        auto r = ZyrWalletInterface::createWallet(name, m_dir, types, seed, password);
        EXPECT_TRUE(r.first) << r.second;
        return r.second;
    }

    std::string m_dir;
};

}  // namespace

TEST_F(WalletInterfaceTest, CreateChecksAndMessages)
{
    struct Case {
        const char* types;
        std::string seed;
        std::string message;  // its start
    } cases[] = {
        {"sig_dil", "", "Restored hash is invalid or too short, wallet is not created. Please use -seed 0x<hex_value>"},
        {"sig_dil", "0x1", "Restored hash is invalid"},
        {"sig_dil", "0X" + std::string(64, 'a'), "Restored hash is invalid"},
        {" sig_dil", kSeed, "Invalid signature type"},
        {"sig_unknown", kSeed, "Invalid signature type"},
        {"sig_tesla", "", "Tesla, picnic, bliss algorithms is not supported"},
        {"sig_multi_chained", "", "For multi-signature wallet, at least 2 signature types must be specified"},
        {"sig_multi_chained sig_dil sig_nope", "", "Invalid signature type: sig_nope"},
        {"sig_multi_chained sig_dil sig_bliss", "", "Deprecated algorithm not supported: sig_bliss"},
    };
    for (const Case& c : cases) {
        auto r = ZyrWalletInterface::createWallet("w", m_dir, c.types, c.seed, "");
        EXPECT_FALSE(r.first) << c.types;
        EXPECT_EQ(r.second.rfind(c.message, 0), 0u) << c.types << ": " << r.second;
    }
    auto missing = ZyrWalletInterface::createWallet("w", m_dir + "/absent", "sig_dil", kSeed, "");
    EXPECT_EQ(missing.second, "The wallet directory was not found at path: " + m_dir +
                                  "/absent. Verify the application is installed correctly or check the configuration.");
    for (const char* name : {"a/b", "..", "../x", "a\\b", ""}) {
        auto r = ZyrWalletInterface::createWallet(name, m_dir, "sig_dil", kSeed, "");
        EXPECT_FALSE(r.first) << name;
        EXPECT_EQ(r.second, "Invalid wallet name") << name;
    }
    EXPECT_TRUE(fs::is_empty(m_dir));

    // Multi-signature pieces: two blanks make two pieces, no seed needed.
    auto multi = ZyrWalletInterface::createWallet("multi", m_dir, "sig_multi_chained  sig_dil sig_falcon", "", "");
    ASSERT_TRUE(multi.first) << multi.second;
    EXPECT_EQ(multi.second, "multi");
    EXPECT_EQ(ZyrWalletInterface::getWalletSigns(fs::path(m_dir) / "multi.vwallet"), "sig_dil, sig_falcon");
    // A short seed of one byte is accepted; a long one is cut.
    create("short", "sig_dil", "0xab");
    create("long", "sig_dil", "0x" + std::string(70, '1'));
}

namespace {

std::string s_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creating a wallet where a file of its name is (a wallet, a file of a newer format, a link)
// refuses with a reason and keeps that file byte for byte: its keys may exist nowhere else.
void s_expectKept(const std::string& dir, const std::string& existing, const std::string& name)
{
    const std::string path = dir + "/" + existing + ".vwallet";
    const std::string before = s_bytes(path);
    const auto r = ZyrWalletInterface::createWallet(name, dir, "sig_dil", "0x" + std::string(64, 'c'), "");
    EXPECT_FALSE(r.first) << name;
    EXPECT_NE(r.second.find("already exists"), std::string::npos) << r.second;
    EXPECT_EQ(s_bytes(path), before) << name;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".zyrtmp."), std::string::npos) << e.path();
}

}  // namespace

TEST_F(WalletInterfaceTest, CreateNeverReplacesAFile)
{
    create("Savings");
    s_expectKept(m_dir, "Savings", "Savings");
    std::ofstream(m_dir + "/newer.vwallet", std::ios::binary) << std::string("\x7f format 9");
    s_expectKept(m_dir, "newer", "newer");
    fs::create_symlink(m_dir + "/nowhere", m_dir + "/link.vwallet");
    const auto r = ZyrWalletInterface::createWallet("link", m_dir, "sig_dil", kSeed, "");
    EXPECT_FALSE(r.first);
    EXPECT_TRUE(fs::is_symlink(m_dir + "/link.vwallet"));
    EXPECT_FALSE(fs::exists(m_dir + "/nowhere"));
}

// Where the disk folds case (exFAT, vfat, a case-folding tmpfs), "savings" is the file "Savings":
// the new wallet is refused. Needs root and a kernel that folds case on tmpfs.
TEST_F(WalletInterfaceTest, CreateOnACaseFoldingDiskTakesCaseForTheSameName)
{
    const std::string mnt = m_dir + "/fold";
    fs::create_directory(mnt);
    if (::geteuid() != 0 || ::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=1m,casefold") != 0)
        GTEST_SKIP() << "no case-folding file system to mount here (needs root and tmpfs casefold): "
                     << std::strerror(errno);
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mnt};
    const std::string dir = mnt + "/w";
    fs::create_directory(dir);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    const bool folded = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                        (flags |= FS_CASEFOLD_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0)
        ::close(fd);
    if (!folded)
        GTEST_SKIP() << "the mounted tmpfs does not fold case in a folder";
    ASSERT_TRUE(ZyrWalletInterface::createWallet("Savings", dir, "sig_dil", kSeed, "").first);
    s_expectKept(dir, "Savings", "savings");
    s_expectKept(dir, "Savings", "SAVINGS");
}

TEST_F(WalletInterfaceTest, SeedMakesTheSameKey)
{
    create("one");
    create("two");
    const std::string h1 = ZyrWalletInterface::getWalletPublicKeyHash("one", m_dir);
    EXPECT_EQ(h1.size(), 66u);
    EXPECT_EQ(h1, ZyrWalletInterface::getWalletPublicKeyHash("two", m_dir));
    zyr_enc_key_t* key = ZyrWalletInterface::getWalletKey("one", m_dir);
    ASSERT_NE(key, nullptr);
    zyr_enc_key_delete(key);
    EXPECT_EQ(ZyrWalletInterface::getWalletKey("absent", m_dir), nullptr);
    EXPECT_EQ(ZyrWalletInterface::getWalletPublicKeyStr("one", m_dir, "hex").rfind("0x", 0), 0u);
}

TEST_F(WalletInterfaceTest, ListingStatusAndProtection)
{
    create("b");
    create("a");
    create("locked", "sig_dil", kSeed, "secret");
    std::ofstream(m_dir + "/notes.txt") << "x";
    std::ofstream(m_dir + "/UPPER.VWALLET") << "x";
    std::ofstream(m_dir + "/broken.vwallet") << "not a wallet";
    fs::create_directory(m_dir + "/dir.vwallet");
    // Named so but no regular file: listed, never opened (an open of a FIFO would wait for ever).
    ASSERT_EQ(mkfifo((m_dir + "/pipe.vwallet").c_str(), 0600), 0);
    fs::create_symlink(m_dir + "/nowhere", m_dir + "/gone.vwallet");

    // Stems in byte order: "UPPER" (named otherwise), "a", "b", "broken" (too short: damaged),
    // "gone" and "pipe" (no regular file), "locked".
    ZyrJsonArray list = ZyrJsonDocument::fromJson(ZyrWalletInterface::getWalletList({m_dir})).array();
    ASSERT_EQ(list.size(), 7);
    ZyrJsonObject a = list.at(1).toObject();
    EXPECT_EQ(a.value("name").toString(), "a");
    EXPECT_EQ(a.value("path").toString(), m_dir);
    EXPECT_EQ(a.value("status").toString(), "");
    EXPECT_EQ(a.value("signs").toString(), "sig_dil");
    EXPECT_TRUE(a.value("signDeprecated").isBool());
    EXPECT_EQ(a.value("publicKeyHash").toString().size(), 66u);
    EXPECT_FALSE(a.contains("unreadable"));
    EXPECT_EQ(list.at(2).toObject().value("name").toString(), "b");
    ZyrJsonObject locked = list.at(5).toObject();
    EXPECT_EQ(locked.value("status").toString(), "non-Active");
    EXPECT_EQ(locked.keys(), (std::vector<std::string>{"name", "path", "status"}));
    // Files that are there but do not read are listed so, with why, never left out.
    struct Unreadable {
        int at;
        const char* name;
        const char* file;
        const char* why;
    } unreadable[] = {{0, "UPPER", "UPPER.VWALLET", "otherName"},
                      {3, "broken", "broken.vwallet", "damaged"},
                      {4, "gone", "gone.vwallet", "cannotOpen"},
                      {6, "pipe", "pipe.vwallet", "cannotOpen"}};
    for (const Unreadable& u : unreadable) {
        const ZyrJsonObject o = list.at(u.at).toObject();
        EXPECT_EQ(o.value("name").toString(), u.name);
        EXPECT_EQ(o.value("status").toString(), "Invalid");
        EXPECT_EQ(o.value("file").toString(), u.file);
        EXPECT_EQ(o.value("unreadable").toString(), u.why) << u.file;
    }

    EXPECT_EQ(ZyrWalletInterface::getWalletList({}), "[]");
    EXPECT_EQ(ZyrWalletInterface::getWalletList({m_dir + "/absent"}), "[]");
    EXPECT_EQ(ZyrJsonDocument::fromJson(ZyrWalletInterface::getWalletList({m_dir, m_dir})).array().size(), 14);

    // Activation: exact actions only, minutes that fit, and the answers of the table.
    using W = ZyrWalletInterface;
    EXPECT_EQ(W::activateOrDeactivateWallet("locked", m_dir, "Activate", "", "secret"), "Error. Unknown action");
    EXPECT_EQ(W::activateOrDeactivateWallet("locked", m_dir, "activate", "70000", "secret"),
              "Error. Invalid number of minutes");
    EXPECT_EQ(W::activateOrDeactivateWallet("locked", m_dir, "activate", "-1", "secret"),
              "Error. Invalid number of minutes");
    EXPECT_THROW(W::activateOrDeactivateWallet("locked", m_dir, "activate", "abc", "secret"), std::invalid_argument);
    EXPECT_THROW(W::activateOrDeactivateWallet("locked", m_dir, "activate", "99999999999", "secret"),
                 std::out_of_range);
    EXPECT_EQ(W::activateOrDeactivateWallet("locked", m_dir, "activate", "", "wrong"), "Error. Invalid password");
    EXPECT_EQ(W::activateOrDeactivateWallet("a", m_dir, "activate", "5", "x"),
              "Error. Can't activate unprotected wallet");
    EXPECT_EQ(W::activateOrDeactivateWallet("../locked", m_dir, "activate", "5", "secret"),
              "Error. Invalid wallet name");
    EXPECT_EQ(W::activateOrDeactivateWallet("locked", m_dir, "activate", "5", "secret"), "activated");
    EXPECT_EQ(W::activateOrDeactivateWallet("locked", m_dir, "activate", "5", "secret"),
              "Error. Wallet has been activated, do deactivation first");
    EXPECT_EQ(W::getWalletStatus(fs::path(m_dir) / "locked.vwallet"), "Active");
    EXPECT_FALSE(W::getWalletPublicKeyHash("locked", m_dir).empty());
    EXPECT_EQ(W::activateOrDeactivateWallet("locked", m_dir, "deactivate", "", ""), "deactivated");
    EXPECT_EQ(W::activateOrDeactivateWallet("locked", m_dir, "deactivate", "", ""), "Error. Wallet is not active");
    EXPECT_EQ(W::getWalletStatus(fs::path(m_dir) / "locked.vwallet"), "non-Active");
    EXPECT_EQ(W::getWalletStatus(fs::path(m_dir) / "broken.vwallet"), "Invalid");

    // Password removal and adding back.
    EXPECT_FALSE(W::removePasswordWallet(m_dir, "locked", "wrong"));
    EXPECT_TRUE(W::removePasswordWallet(m_dir, "locked", "secret"));
    EXPECT_EQ(W::getWalletStatus(fs::path(m_dir) / "locked.vwallet"), "");
    EXPECT_TRUE(W::addPasswordWallet(m_dir, "locked", "again"));
    EXPECT_EQ(W::getWalletStatus(fs::path(m_dir) / "locked.vwallet"), "non-Active");
    EXPECT_FALSE(W::addPasswordWallet(m_dir, "locked", "third"));  // protected files do not open plainly
    EXPECT_FALSE(W::addPasswordWallet(m_dir, "../locked", "x"));
}

TEST_F(WalletInterfaceTest, NamesAreEscapedAndDeletionStaysInItsFolder)
{
    // Names that are no plain file name are refused when creating, but files named so by
    // other programs are still listed with their names escaped.
    create("qbst");
    fs::rename(m_dir + "/qbst.vwallet", m_dir + "/q\"b\\s\tt.vwallet");
    const std::string text = ZyrWalletInterface::getWalletList({m_dir});
    EXPECT_NE(text.find(R"("name":"q\"b\\s\tt")"), std::string::npos) << text;
    EXPECT_EQ(ZyrJsonDocument::fromJson(text).array().at(0).toObject().value("name").toString(), "q\"b\\s\tt");

    // A file outside the folder that a ".." name would reach stays.
    fs::create_directory(m_dir + "/inner");
    std::ofstream(m_dir + "/outside.vwallet") << "keep";
    EXPECT_FALSE(ZyrWalletInterface::deleteWallet(m_dir + "/inner", "../outside"));
    EXPECT_TRUE(fs::exists(m_dir + "/outside.vwallet"));
    EXPECT_EQ(ZyrWalletInterface::getFullWalletPath(m_dir + "/inner", "../outside"), "");
    EXPECT_EQ(ZyrWalletInterface::getFullWalletPath(m_dir + "/", "x"), m_dir + "//x.vwallet");

    create("gone");
    EXPECT_TRUE(ZyrWalletInterface::deleteWallet(m_dir, "gone"));
    EXPECT_FALSE(fs::exists(m_dir + "/gone.vwallet"));
    EXPECT_TRUE(ZyrWalletInterface::deleteWallet(m_dir, "never-there"));
    EXPECT_FALSE(ZyrWalletInterface::deleteWallet(m_dir + "/absent", "x"));
    EXPECT_FALSE(ZyrWalletInterface::deleteWallet("", "x"));
}

TEST_F(WalletInterfaceTest, Addresses)
{
    using W = ZyrWalletInterface;
    EXPECT_EQ(W::NETWORKS_ID.count("Dunmoor"), 1u);
    EXPECT_EQ(W::NETWORKS_ID.count("dunmoor"), 0u);
    create("addr");
    unsigned int status = 77;
    EXPECT_EQ(W::getWalletAddress("addr", m_dir, "nowhere", status), "");  // no address there
    const std::string address = W::getWalletAddress("addr", m_dir, "sarvela", status);
    EXPECT_EQ(status, 77u);
    EXPECT_EQ(W::getNetworkIdFromAddress(address), "0x000000000000CCCC");
    EXPECT_EQ(W::getAddressVersion(address), 1);
    const std::string hash = W::getPublicKeyHashFromAddress(address);
    EXPECT_EQ(hash, W::getWalletPublicKeyHash("addr", m_dir));
    EXPECT_EQ(W::getAddressFromHash(hash, "sig_dil", "sarvela"), address);

    create("prot", "sig_dil", kSeed, "pw");
    EXPECT_EQ(W::getWalletAddress("prot", m_dir, "sarvela", status), "");
    EXPECT_EQ(status, 4u);

    const std::string zeros64(64, '0');
    for (const char* blank : {"null", "0"}) {
        EXPECT_EQ(W::getPublicKeyHashFromAddress(blank), "0x" + zeros64);
        EXPECT_EQ(W::getNetworkIdFromAddress(blank), "0x0000000000000000");
        EXPECT_EQ(W::getAddressVersion(blank), 0);
    }
    EXPECT_EQ(W::getAddressVersion("garbage"), -1);
    EXPECT_EQ(W::getPublicKeyHashFromAddress("garbage"), "");
    EXPECT_EQ(W::getNetworkIdFromAddress("garbage"), "");

    zyr_chain_addr_t shared;
    zyr_hash_fast_t tx = {};
    tx.raw[0] = 1;
    zyr_chain_addr_fill_shared(&shared, 0xCCCC, &tx);
    EXPECT_EQ(W::getAddressVersion(zyr_chain_addr_to_str_static_(&shared).s), 2);

    EXPECT_EQ(W::getAddressFromHash("0x" + std::string(63, '1'), "sig_dil", "sarvela"), "");
    EXPECT_EQ(W::getAddressFromHash(hash, "sig_nope", "sarvela"), "");
    EXPECT_EQ(W::getAddressFromHash(hash, "sig_dil", "Sarvela"), "");
    EXPECT_EQ(W::getAddressFromHash(hash, "sig_dil", ""), "");
}

// Wallet names are one name in NFC with case folding: "café" with a composed é (NFC) and with
// e and a combining acute (NFD), or "Savings" and "SAVINGS", can never be two wallets. A new
// name is stored in NFC; two files already there under one name list one wallet, and the
// other as a file that cannot be used until it is renamed.
TEST_F(WalletInterfaceTest, NamesAreOneNameInNfcWithCaseFolding)
{
    const std::string nfc = "caf\xC3\xA9";   // U+00E9
    const std::string nfd = "cafe\xCC\x81";  // e, U+0301
    EXPECT_EQ(ZyrWalletInterface::walletNameKey(nfc), ZyrWalletInterface::walletNameKey(nfd));
    EXPECT_EQ(ZyrWalletInterface::walletNameKey("Savings"), ZyrWalletInterface::walletNameKey("SAVINGS"));
    EXPECT_NE(ZyrWalletInterface::walletNameKey("Savings"), ZyrWalletInterface::walletNameKey("Saving"));

    // Made from the NFD form: stored (and answered) in NFC.
    const auto made = ZyrWalletInterface::createWallet(nfd, m_dir, "sig_dil", kSeed, "");
    ASSERT_TRUE(made.first) << made.second;
    EXPECT_EQ(made.second, nfc);
    EXPECT_TRUE(fs::exists(m_dir + "/" + nfc + ".vwallet"));
    EXPECT_FALSE(fs::exists(m_dir + "/" + nfd + ".vwallet"));
    for (const std::string& same : {nfc, nfd, std::string("CAF\xC3\x89"), std::string("CAFE\xCC\x81")})
        s_expectKept(m_dir, nfc, same);
    create("Savings");
    s_expectKept(m_dir, "Savings", "sAVINGS");

    // A file of an earlier version (or copied in) named in NFD beside the NFC one: one wallet.
    fs::copy_file(m_dir + "/" + nfc + ".vwallet", m_dir + "/" + nfd + ".vwallet");
    const ZyrJsonArray list = ZyrJsonDocument::fromJson(ZyrWalletInterface::getWalletList({m_dir})).array();
    int wallets = 0;
    std::string flagged;
    for (const ZyrJsonValue& entry : list.elements()) {
        const ZyrJsonObject o = entry.toObject();
        const std::string name = o.value("name").toString();
        if (ZyrWalletInterface::walletNameKey(name) != ZyrWalletInterface::walletNameKey(nfc))
            continue;
        if (o.contains("unreadable")) {
            EXPECT_EQ(o.value("unreadable").toString(), "sameName");
            flagged = name;
        } else {
            ++wallets;
            EXPECT_EQ(name, nfc) << "the NFC name is the wallet";
        }
    }
    EXPECT_EQ(wallets, 1);
    EXPECT_EQ(flagged, nfd);
}

// A new name that would look like another: one holding a character that cannot be seen or that
// turns the direction of the text, or one whose letters look like an existing wallet's (a
// Cyrillic letter, fullwidth letters) is refused, naming what; the existing wallet is kept.
TEST_F(WalletInterfaceTest, NamesThatLookLikeAnotherAreRefused)
{
    create("alice");
    create("bob");
    create("mallory");
    const std::string before = s_bytes(m_dir + "/alice.vwallet");
    struct Case {
        const char* name;
        std::string wallet;
        const char* says;
    } cases[] = {
        {"a zero-width space", "alice\xE2\x80\x8B", "(U+200B)"},
        {"a right-to-left override", "pay\xE2\x80\xAEgnp", "(U+202E)"},
        {"a left-to-right isolate", "\xE2\x81\xA6" "bob", "(U+2066)"},
        {"a Hangul filler", "bob" "\xE3\x85\xA4", "(U+3164)"},
        {"a Cyrillic a", "\xD0\xB0lice", "looks like the name of the wallet alice"},
        {"fullwidth letters", "\xEF\xBC\xA1lice", "looks like the name of the wallet alice"},
        {"a Cyrillic a in capitals", "\xD0\x90LICE", "looks like the name of the wallet alice"},
        {"a capital I for the l", "aIice", "looks like the name of the wallet alice"},
        // Read as "Alice" or "BOB", which are one name with "alice" and "bob".
        {"capitals with an I for the l", "AIice", "looks like the name of the wallet alice"},
        {"a digit 0 for the O in capitals", "B0B", "looks like the name of the wallet bob"},
        {"a digit 0 for the o", "b0b", "looks like the name of the wallet bob"},
        {"rn for the m", "rnallory", "looks like the name of the wallet mallory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = ZyrWalletInterface::createWallet(c.wallet, m_dir, "sig_dil", kSeed, "");
        EXPECT_FALSE(r.first);
        EXPECT_NE(r.second.find(c.says), std::string::npos) << r.second;
        EXPECT_FALSE(fs::exists(m_dir + "/" + c.wallet + ".vwallet"));
    }
    EXPECT_EQ(s_bytes(m_dir + "/alice.vwallet"), before);
    // Names that only share letters are names of their own.
    create("alicia");
    create("aiice");  // a small i, no l: its own name
    create("\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81");  // Cyrillic, like nothing here
}

// Two files of one name: the one that was there first stays the wallet, whichever is in NFC
// or first in byte order, so a file put beside a wallet never takes its place.
TEST_F(WalletInterfaceTest, AFilePutBesideAWalletUnderItsNameNeverTakesItsPlace)
{
    const std::string nfd = "cafe\xCC\x81";
    const std::string nfc = "caf\xC3\xA9";
    create("Savings");
    create("plain");
    fs::rename(m_dir + "/plain.vwallet", m_dir + "/" + nfd + ".vwallet");  // as an earlier version named it
    // The file system's clock moves in steps: the newcomers are made once it moved on.
    const auto madeAt = [](const std::string& path) {
        struct statx st {};
        ::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &st);
        const struct statx_timestamp& t = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
        return std::pair<long long, unsigned>(t.tv_sec, t.tv_nsec);
    };
    const std::string probe = m_dir + "/probe";
    const auto was = madeAt(m_dir + "/" + nfd + ".vwallet");
    for (int i = 0; i < 100000; ++i) {
        fs::remove(probe);
        std::ofstream(probe) << i;
        if (madeAt(probe) != was)
            break;
    }
    fs::remove(probe);
    fs::copy_file(m_dir + "/Savings.vwallet", m_dir + "/SAVINGS.vwallet");  // first in byte order
    fs::copy_file(m_dir + "/" + nfd + ".vwallet", m_dir + "/" + nfc + ".vwallet");  // named in NFC
    std::map<std::string, std::string> state;  // name -> "" (the wallet) or why it cannot be used
    const ZyrJsonArray list = ZyrJsonDocument::fromJson(ZyrWalletInterface::getWalletList({m_dir})).array();
    for (const ZyrJsonValue& entry : list.elements()) {
        const ZyrJsonObject o = entry.toObject();
        state[o.value("name").toString()] = o.contains("unreadable") ? o.value("unreadable").toString() : "";
    }
    ASSERT_EQ(state.size(), 4u);
    EXPECT_EQ(state["Savings"], "");
    EXPECT_EQ(state["SAVINGS"], "sameName");
    EXPECT_EQ(state[nfd], "");
    EXPECT_EQ(state[nfc], "sameName");
}
