// Wallet addresses and wallet files: removal with backups, copying, migration, and the
// refusal of folders outside the wallet folders.
#include "app/commands/wallet/zyr_wallet_file_commands.h"
#include "app/core/zyr_paths.h"
#include "app/json/wallet_interface.h"
#include "tests/app/commands/wallet/wallet_command_util.h"
#include "sdk/core/zyr_file_write.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Runs the wallet file commands on real folders: two wallet folders, app and node, which the
// commands accept, and one outside them, for the refusals. Every test starts with all three empty.
// Most checks compare the whole reply text, so key order and message wording are part of what is
// tested.
class WalletFiles : public testing::Test {
protected:
    void SetUp() override
    {
        using namespace Zyr::WalletDefines::WalletStorage;
        app = WALLET_PATH.toStdString();
        node = WALLET_NODE_PATH.toStdString();
        // Files left by an earlier test would change the removal counts and the existence checks.
        // The deletion is real and recursive, so both paths must already point to throwaway
        // folders.
        for (const std::string& d : {app, node}) {
            fs::remove_all(d);
            fs::create_directories(d);
        }
        // Built from an ancestor of app, so that it does not lie under app itself.
        outside = fs::path(app).parent_path().parent_path().string() + "/outside";
        fs::remove_all(outside);
        fs::create_directories(outside);
    }
    // Opening the stream truncates an existing file, so a second call replaces the content. The
    // temporary stream closes at the end of the statement, which puts the bytes in the file before
    // a command reads it.
    static void touch(const std::string& path, const std::string& content = "x") { std::ofstream(path) << content; }
    // Follows symbolic links, so a link whose target is missing counts as absent.
    static bool exists(const std::string& path) { return fs::exists(path); }

    std::string app, node, outside;
};

}  // namespace

TEST_F(WalletFiles, AddressOnEachNetwork)
{
    ASSERT_TRUE(ZyrWalletInterface::createWallet("w", app, "sig_dil", "0x1234abcd", "").first);
    const ZyrJsonObject reply =
        runWalletCommand("ZyrGetWalletAddressCommand",
                         R"({"network_list":["Dunmoor","Pravon","Nowhere"],"wallet":"w","wallet_path":")" + app +
                             R"("})")
            .toObject();
    const ZyrJsonArray list = reply.value("result").toObject().value("result_array").toArray();
    // A network whose identifier the wallet does not know has no address: it is left out.
    ASSERT_EQ(list.size(), 2);
    // The answers keep the order of the request: Dunmoor is first and Pravon second, and Nowhere
    // is dropped without an error.
    EXPECT_EQ(list.at(0).toObject().value("network").toString(), "Dunmoor");
    const std::string dunmoor = list.at(0).toObject().value("wallet_address").toString();
    EXPECT_GT(dunmoor.size(), 40u);
    // The same wallet has a different address on each of the two networks.
    EXPECT_NE(list.at(1).toObject().value("wallet_address").toString(), dunmoor);
    EXPECT_EQ(list.at(1).toObject().value("network").toString(), "Pravon");
    EXPECT_FALSE(reply.contains("error"));

    // A wallet without a file gives an empty list and no error, unlike the unreadable file below,
    // which gives an error beside the empty list.
    EXPECT_EQ(runWalletCommandJson("ZyrGetWalletAddressCommand",
                                   R"({"network_list":["Dunmoor"],"wallet":"missing","wallet_path":")" + app + R"("})"),
              R"({"result":{"result_array":[],"wallet":"missing"}})");
    touch(app + "/broken.vwallet", "no");
    EXPECT_EQ(
        runWalletCommandJson("ZyrGetWalletAddressCommand",
                             R"({"network_list":["Dunmoor"],"wallet":"broken","wallet_path":")" + app + R"("})"),
        R"({"error":{"message_key":"Wallet not found","status":2},"result":{"result_array":[],"wallet":"broken"}})");
    // Without network_list there is nothing to look up, so the list is empty even for a wallet
    // that exists.
    EXPECT_EQ(runWalletCommandJson("ZyrGetWalletAddressCommand", R"({"wallet":"w"})"),
              R"({"result":{"result_array":[],"wallet":"w"}})");
}

TEST_F(WalletFiles, RemoveTakesItsNumberedBackupsOnly)
{
    // A backup belongs to a wallet when its name is the wallet name, an underscore, digits or
    // nothing, then .backup. So w_12 and w_ go with w, but w_x, w2_1 and ww_1 do not. The dot in
    // a.b must match literally: as a pattern wildcard it would also take axb_1.
    for (const char* f : {"w.vwallet", "w_3.backup", "w_.backup", "w_12.backup", "w_x.backup", "w2_1.backup",
                          "ww_1.backup", "a.b.vwallet", "a.b_1.backup", "axb_1.backup"})
        touch(app + "/" + f);
    touch(outside + "/o.vwallet");
    // The message counts removed wallets against requested ones. Here w and a.b succeed, while o,
    // in a folder outside, and ../x do not, which gives 2/4, and anything short of the full count
    // makes success false.
    EXPECT_EQ(runWalletCommandJson("ZyrRemoveWalletCommand", R"({"walletList":{"w":")" + app + R"(","a.b":")" + app +
                                                                 R"(","o":")" + outside + R"(","../x":")" + app +
                                                                 R"("}})"),
              R"({"result":{"message":"2/4","success":false}})");
    for (const char* gone : {"w.vwallet", "w_3.backup", "w_.backup", "w_12.backup", "a.b.vwallet", "a.b_1.backup"})
        EXPECT_FALSE(exists(app + "/" + gone)) << gone;
    for (const char* kept : {"w_x.backup", "w2_1.backup", "ww_1.backup", "axb_1.backup"})
        EXPECT_TRUE(exists(app + "/" + kept)) << kept;
    EXPECT_TRUE(exists(outside + "/o.vwallet"));  // not a wallet folder: left alone

    // An empty list counts as complete, 0 of 0, whereas a request without walletList fails and
    // carries no message.
    EXPECT_EQ(runWalletCommandJson("ZyrRemoveWalletCommand", R"({"walletList":{}})"),
              R"({"result":{"message":"0/0","success":true}})");
    EXPECT_EQ(runWalletCommandJson("ZyrRemoveWalletCommand", "{}"), R"({"result":{"success":false}})");
}

TEST_F(WalletFiles, MoveCopiesWalletFilesBetweenWalletFolders)
{
    touch(app + "/m.vwallet", "original");
    // The source is a file but the destination is a folder; the copy keeps the source's file name.
    const std::string moveApp = R"({"pathWalletsFrom":")" + app + R"(/m.vwallet","pathWalletsTo":")" + node + R"("})";
    EXPECT_EQ(runWalletCommandJson("ZyrMoveWalletCommand", moveApp), R"({"result":{"success":true}})");
    EXPECT_TRUE(exists(node + "/m.vwallet"));
    EXPECT_TRUE(exists(app + "/m.vwallet"));  // a copy: the source stays
    // Already there: success, the destination unchanged.
    touch(app + "/m.vwallet", "changed");
    EXPECT_EQ(runWalletCommandJson("ZyrMoveWalletCommand", moveApp), R"({"result":{"success":true}})");
    std::string content;
    // Reads one word only, which is enough because both possible contents are single words.
    std::ifstream(node + "/m.vwallet") >> content;
    EXPECT_EQ(content, "original");

    // Code 1 answers a request refused for its paths: no destination, or either end outside the
    // wallet folders. Code 0, as in the last check, means the paths were accepted but the copy
    // failed.
    const std::string bad = R"({"error":{"code":1},"result":{"success":false}})";
    EXPECT_EQ(runWalletCommandJson("ZyrMoveWalletCommand", R"({"pathWalletsFrom":")" + app + R"(/m.vwallet"})"), bad);
    EXPECT_EQ(runWalletCommandJson("ZyrMoveWalletCommand", R"({"pathWalletsFrom":")" + app +
                                                               R"(/m.vwallet","pathWalletsTo":")" + outside + R"("})"),
              bad);
    // The file has to exist, so that the refusal comes from its folder and not from its absence.
    touch(outside + "/o.vwallet");
    EXPECT_EQ(runWalletCommandJson("ZyrMoveWalletCommand", R"({"pathWalletsFrom":")" + outside +
                                                               R"(/o.vwallet","pathWalletsTo":")" + node + R"("})"),
              bad);
    EXPECT_EQ(runWalletCommandJson("ZyrMoveWalletCommand", R"({"pathWalletsFrom":")" + app +
                                                               R"(/none.vwallet","pathWalletsTo":")" + node + R"("})"),
              R"({"error":{"code":0},"result":{"success":false}})");
}

TEST_F(WalletFiles, CopiesAreOwnerOnlyAndWhatIsNoRegularFileIsNotRead)
{
    touch(app + "/m.vwallet", "secret");
    // The source is made readable by others explicitly, whatever the umask, so the 0600 expected
    // on the copy cannot have been inherited from it.
    fs::permissions(app + "/m.vwallet", fs::perms(0644));
    auto move = [&](const std::string& file) {
        return runWalletCommandJson("ZyrMoveWalletCommand", R"({"pathWalletsFrom":")" + app + "/" + file +
                                                                R"(","pathWalletsTo":")" + node + R"("})");
    };
    EXPECT_EQ(move("m.vwallet"), R"({"result":{"success":true}})");
    EXPECT_EQ(fs::status(node + "/m.vwallet").permissions() & fs::perms::all, fs::perms(0600));

    // A FIFO under a wallet file's name would hold the command for ever: it is not read, and
    // nothing is left where the copy would have gone.
    ASSERT_EQ(::mkfifo((app + "/f.vwallet").c_str(), 0600), 0);
    EXPECT_EQ(move("f.vwallet"), R"({"error":{"code":0},"result":{"success":false}})");
    EXPECT_FALSE(exists(node + "/f.vwallet"));

    // A disk that fills up during the copy: the move is refused, the source keeps its bytes and
    // nothing is left where the copy would have gone.
    touch(app + "/full.vwallet", "secret bytes");
    zyr_file_fault_set(ENOSPC, 3);
    // The reply is stored first so that the simulated fault can be switched off before anything
    // else writes a file.
    const std::string full = move("full.vwallet");
    zyr_file_fault_set(0, 0);
    EXPECT_EQ(full, R"({"error":{"code":0},"result":{"success":false}})");
    EXPECT_FALSE(exists(node + "/full.vwallet"));
    std::ifstream kept(app + "/full.vwallet");
    // The content holds a space, where >> would stop, so the whole stream is read through
    // iterators.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "secret bytes");
}

TEST_F(WalletFiles, MigrateCopiesWalletAndBackupFiles)
{
    // Unlike a move, a migration accepts a source outside the wallet folders.
    const std::string from = outside + "/nodewallets";
    fs::create_directories(from + "/sub");
    // Only the first two should be copied: the suffix decides, and it is case-sensitive, so
    // B.VWALLET stays behind.
    for (const char* f : {"a.vwallet", "a_1.backup", "notes.txt", "B.VWALLET"})
        touch(from + "/" + f);
    // A subfolder of a wallet folder is not accepted as a destination; it has to be the wallet
    // folder itself.
    const std::string to = node + "/migrated";
    fs::remove_all(to);
    // The destination must be a wallet folder.
    EXPECT_EQ(runWalletCommand("ZyrMigrateWalletsCommand",
                               R"({"pathWalletsFrom":")" + from + R"(","pathWalletsTo":")" + to + R"("})")
                  .toObject()
                  .contains("error"),
              true);
    // With the destination gone, success also shows that the command creates it. That rules out a
    // missing folder as the reason for the refusal above.
    fs::remove_all(node);
    const std::string params = R"({"pathWalletsFrom":")" + from + R"(","pathWalletsTo":")" + node + R"("})";
    EXPECT_EQ(runWalletCommandJson("ZyrMigrateWalletsCommand", params), R"({"result":"Success"})");
    EXPECT_TRUE(exists(node + "/a.vwallet"));
    EXPECT_TRUE(exists(node + "/a_1.backup"));
    EXPECT_FALSE(exists(node + "/notes.txt"));
    EXPECT_FALSE(exists(node + "/B.VWALLET"));
    EXPECT_FALSE(exists(node + "/sub"));
    // Files that are already in place do not make a repeated migration fail.
    EXPECT_EQ(runWalletCommandJson("ZyrMigrateWalletsCommand", params), R"({"result":"Success"})");

    // A file that cannot be copied is reported: here the target name is a link into a
    // folder that does not exist.
    fs::remove(node + "/a.vwallet");
    // The regular file had to be removed first, because a link cannot be created over an existing
    // name. Writing through this link fails since its parent folder is missing, and the error
    // gives the bare file name without a path.
    fs::create_symlink(outside + "/no/such/folder/a.vwallet", node + "/a.vwallet");
    EXPECT_EQ(runWalletCommandJson("ZyrMigrateWalletsCommand", params),
              R"({"error":"Couldn't copy the file: a.vwallet"})");
    fs::remove(node + "/a.vwallet");

    // The destination "x" is no wallet folder either, yet the reply is about the source, so the
    // empty source is reported first.
    EXPECT_EQ(runWalletCommandJson("ZyrMigrateWalletsCommand", R"({"pathWalletsFrom":"","pathWalletsTo":"x"})"),
              R"({"error":"The path to the source directory is not specified."})");
    EXPECT_EQ(
        runWalletCommandJson("ZyrMigrateWalletsCommand",
                             R"({"pathWalletsFrom":")" + outside + R"(/none","pathWalletsTo":")" + node + R"("})"),
        R"({"error":"The source wallet directory is missing or access rights are missing.: )" + outside + R"(/none"})");
}
