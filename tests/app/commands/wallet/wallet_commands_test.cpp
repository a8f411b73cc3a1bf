// The wallet list, creation, password, activation and mempool check commands: their exact
// replies against wallet files in a temporary folder and the fake node, and that passwords
// and seeds stay out of the log and the replies.
#include "app/commands/framework/command_history_service.h"
#include "app/commands/wallet/zyr_mempool_check_command.h"
#include "app/commands/wallet/zyr_wallet_create_commands.h"
#include "app/commands/wallet/zyr_wallet_list_commands.h"
#include "app/json/wallet_interface.h"
#include "tests/app/commands/log_capture.h"
#include "tests/app/commands/wallet/wallet_command_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

using namespace WalletCommandTest;

namespace {

// Runs the wallet commands on two kinds of wallet, files in a temporary folder and wallets of the
// fake node, and compares replies, the command lines sent and the log. Node cases are mostly
// tables of a canned reply and the expected answer. Where a request carries a password, a log
// capture opened before the command runs shows that the password was not written out. Two closing
// tests use no fixture: one runs on the node's default replies, the other checks the masking of
// the command history.
const std::string kSeed = "0x" + std::string(64, '7');

// Each test gets a new fixture object and with it an empty folder, so wallet names can repeat
// between tests.
class WalletCommands : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        m_folder = m_dir.path().toStdString();
    }
    QString lastLine() { return lastNodeLine(*s_node); }
    // Every wallet here is restored from the same seed; an empty password makes it unprotected.
    // ASSERT needs a void function, and on failure it leaves only this helper, not the calling
    // test.
    void makeWallet(const std::string& name, const std::string& sign, const std::string& password = "")
    {
        const auto r = ZyrWalletInterface::createWallet(name, m_folder, sign, kSeed, password);
        ASSERT_TRUE(r.first) << r.second;
    }
    std::string url() const { return s_node->url(); }

    QTemporaryDir m_dir;
    std::string m_folder;
};

TEST_F(WalletCommands, ApplicationWalletList)
{
    const char* name = "ZyrGetListWalletsAppCommand";
    // Only when both path parameters are missing is there an error. A list that is present but
    // empty, or a string where the list belongs, gives an empty result without one.
    EXPECT_EQ(text(run<ZyrGetListWalletsAppCommand>(name, params("{}"))),
              R"({"error":{"message":"there are no ways to find wallets."},"result":[]})");
    EXPECT_EQ(text(run<ZyrGetListWalletsAppCommand>(name, params(R"({"pathList":[]})"))), R"({"result":[]})");
    EXPECT_EQ(text(run<ZyrGetListWalletsAppCommand>(name, params(R"({"pathList":"/tmp"})"))), R"({"result":[]})");

    // Created in reverse, because the reply is expected by name: "a" comes first.
    makeWallet("b", "sig_dil");
    makeWallet("a", "sig_bliss");
    // A file that is not a wallet must not be listed, so the size below stays 2.
    std::ofstream(m_folder + "/notes.txt") << "x";
    QTemporaryDir other;
    // Both parameters at once: the folders are searched together, and the empty second one adds
    // nothing.
    const std::string both = R"({"pathList":[")" + m_folder + R"("],"pathWallet":")" + other.path().toStdString() + R"("})";
    const ZyrJsonArray list = run<ZyrGetListWalletsAppCommand>(name, params(both)).toObject().value("result").toArray();
    ASSERT_EQ(list.size(), 2);
    const ZyrJsonObject a = list.at(0).toObject();
    EXPECT_EQ(a.value("name").toString(), "a");
    EXPECT_EQ(a.value("path").toString(), m_folder);
    // An unprotected wallet has an empty status, not "non-Active", which stands for a protected
    // wallet that is locked.
    EXPECT_EQ(a.value("status").toString(), "");
    EXPECT_EQ(a.value("signs").toString(), "sig_bliss");
    EXPECT_EQ(a.value("signDeprecated"), ZyrJsonValue(true));
    EXPECT_EQ(list.at(1).toObject().value("name").toString(), "b");
    EXPECT_EQ(list.at(1).toObject().value("signDeprecated"), ZyrJsonValue(false));
    // The single folder is enough without "pathList".
    EXPECT_EQ(run<ZyrGetListWalletsAppCommand>(name, params(R"({"pathWallet":")" + m_folder + R"("})"))
                  .toObject().value("result").toArray().size(), 2);
}

TEST_F(WalletCommands, NodeWalletList)
{
    const char* name = "ZyrGetListWalletsNodeCommand";
    s_node->setRawFixture(QStringLiteral("wallet list"), R"({"result":[[
        {"wallet":"alpha.vwallet","status":"protected-active","signs":"sig_dil"},
        {"wallet":"old.vwallet","status":"unprotected","signs":"sig_tesla"}]]})");
    // The reply is reshaped: the ".vwallet" ending is cut from the name, "protected-active"
    // becomes "Active" and "unprotected" becomes an empty status.
    EXPECT_EQ(text(run<ZyrGetListWalletsNodeCommand>(name, params(R"({"nodeMode":"remote"})", url()))),
              R"({"result":[{"name":"alpha","signDeprecated":false,"signs":"sig_dil","status":"Active"},)"
              R"({"name":"old","signDeprecated":true,"signs":"sig_tesla","status":""}]})");
    EXPECT_EQ(lastLine(), QStringLiteral("wallet list"));
    // A node that does not answer gives an empty list and no error.
    EXPECT_EQ(text(run<ZyrGetListWalletsNodeCommand>(name, params(R"({"nodeUrl":"http://127.0.0.1:1"})"))),
              R"({"result":[]})");
}

TEST_F(WalletCommands, ApplicationWalletCreation)
{
    LogCapture log;
    const std::string p = R"("wallet_path":")" + m_folder + R"(","hash":")" + kSeed + R"(","wallet_password":"Pa55-word")";
    EXPECT_EQ(text(run<ZyrCreateWalletCommand>("ZyrCreateWalletCommand", params(R"({"wallet":"fresh","sign":"sig_dil",)" + p + "}"))),
              R"({"result":{"message":"Wallet successfully created","success":true,"walletName":"fresh"}})");
    // The password makes the new wallet protected, and creation does not activate it.
    EXPECT_EQ(ZyrWalletInterface::getWalletStatus(std::filesystem::path(m_folder) / "fresh.vwallet"), "non-Active");
    // A refused signature is a "result" with success false, not an "error" key, so callers must
    // look at the flag.
    EXPECT_EQ(text(run<ZyrCreateWalletCommand>("ZyrCreateWalletCommand", params(R"({"wallet":"x","sign":"sig_nope",)" + p + "}"))),
              R"({"result":{"message":"Invalid signature type","success":false}})");
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("Pa55-word"), std::string::npos) << line;
        EXPECT_EQ(line.find(kSeed), std::string::npos) << line;
    }
}

TEST_F(WalletCommands, NodeWalletCreation)
{
    struct Case {
        const char* reply;
        const char* result;
    };
    // The status text decides: both wordings containing "success" count as created. The search
    // passes over items without a status and looks inside the nested array, so a "failed" placed
    // directly in the outer array does not beat the nested "success". A failure uses the node's
    // own message if there is one, else a fixed text. A "result" that is no array, is empty or is
    // missing has a separate message for each.
    const Case cases[] = {
        {R"({"result":[[{"status":"successfully created"}]]})",
         R"({"message":"Wallet successfully created","success":true,"walletName":"nw"})"},
        {R"({"result":[[{"status":"Wallet created with success"}]]})",
         R"({"message":"Wallet successfully created","success":true,"walletName":"nw"})"},
        {R"({"result":[[{"status":"failed"}]]})", R"({"message":"Something went wrong.","success":false})"},
        {R"({"result":[[{"status":"failed","message":"name taken"}]]})", R"({"message":"name taken","success":false})"},
        {R"({"result":[[{"x":1},{"status":"success"}]]})",
         R"({"message":"Wallet successfully created","success":true,"walletName":"nw"})"},
        {R"({"result":[{"status":"failed"},[{"status":"success"}]]})",
         R"({"message":"Wallet successfully created","success":true,"walletName":"nw"})"},
        {R"({"result":[{"errors":[{"code":5,"message":"careful"},7]}]})",
         R"({"message":"Status not found in node response.","success":false})"},
        {R"({"result":{}})", R"({"message":"The result array is empty or missing.","success":false})"},
        {R"({"result":[]})", R"({"message":"The result array is empty.","success":false})"},
        {R"({"errors":[{"code":1}]})", R"({"message":"The result item was not found.","success":false})"},
    };
    for (const Case& c : cases) {
        s_node->setRawFixture(QStringLiteral("wallet new"), QString::fromUtf8(c.reply));
        LogCapture log;
        const ZyrJsonValue r = run<ZyrCreateWalletNodeCommand>(
            "ZyrCreateWalletNodeCommand",
            params(R"({"wallet":"nw","sign":"sig_dil","hash":"0xabcd","wallet_password":"Node-pass1","nodeMode":"remote"})", url()));
        // The canned replies carry no wallet name, so "walletName" can only come from the request.
        EXPECT_EQ(text(r.toObject().value("result")), c.result) << c.reply;
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find("Node-pass1"), std::string::npos) << line;
        // Only one case carries this word. Its errors array holds an object and the bare number 7:
        // the object is logged once as a warning, with code and message, and the reply speaks only
        // of the missing status.
        if (std::string(c.reply).find("careful") != std::string::npos) {
            EXPECT_EQ(log.count("[ZyrCreateWalletNodeCommand] Node warning: code 5 careful"), 1);
        }
    }
    // The "hash" parameter is sent as -restore.
    EXPECT_EQ(lastLine(), QStringLiteral("wallet new -w nw -sign sig_dil -restore 0xabcd -password Node-pass1"));

    // Without "sign" nothing is sent.
    s_node->clear();
    const ZyrJsonValue r =
        run<ZyrCreateWalletNodeCommand>("ZyrCreateWalletNodeCommand", params(R"({"wallet":"nw"})", url()));
    // The same message as for a node reply without "result", since there is no reply to read.
    EXPECT_EQ(text(r), R"({"result":{"message":"The result item was not found.","success":false}})");
    EXPECT_TRUE(s_node->records().isEmpty());
}

TEST_F(WalletCommands, PasswordOnNodeAndApplicationWallets)
{
    const char* name = "ZyrCreatePassForWallet";
    // The answer depends on the status text: the one reporting success gives "Success", while
    // "failed" gives a fixed error text that does not repeat the node's words.
    s_node->setRawFixture(QStringLiteral("wallet convert"), R"({"result":[[{"status":"w7 successfully converted"}]]})");
    EXPECT_EQ(text(run<ZyrCreatePassForWallet>(name, params(R"({"wallet":"w7","wallet_password":"Qw3rty","isNodeWallet":true})", url()))),
              R"({"result":"Success"})");
    EXPECT_EQ(lastLine(), QStringLiteral("wallet convert -w w7 -password Qw3rty"));
    s_node->setRawFixture(QStringLiteral("wallet convert"), R"({"result":[[{"status":"failed"}]]})");
    // The flag is accepted as the string "true" as well as the boolean above.
    EXPECT_EQ(text(run<ZyrCreatePassForWallet>(name, params(R"({"wallet":"w7","wallet_password":"Qw3rty","isNodeWallet":"true"})", url()))),
              R"({"result":"Error, password is not created"})");

    // "isNodeWallet": "false" is the application's file, not the node's.
    makeWallet("plain", "sig_dil");
    // Drops the two requests made so far, so that the check for no records below covers only the
    // calls on the application's wallet.
    s_node->clear();
    LogCapture log;
    const std::string app = R"({"wallet":"plain","wallet_path":")" + m_folder + R"(","isNodeWallet":"false",)";
    // An empty password is refused. The refusal leaves the wallet as it was, so the next call can
    // still protect the same file.
    EXPECT_EQ(text(run<ZyrCreatePassForWallet>(name, params(app + R"("wallet_password":""})", url()))),
              R"({"result":"Error, password is not created"})");
    EXPECT_EQ(text(run<ZyrCreatePassForWallet>(name, params(app + R"("wallet_password":"Qw3rty"})", url()))),
              R"({"result":"Success"})");
    // A node address was passed in both calls, so it is the flag that keeps them away from the
    // node.
    EXPECT_TRUE(s_node->records().isEmpty());
    // The file is now protected but locked: setting a password does not activate the wallet.
    EXPECT_EQ(ZyrWalletInterface::getWalletStatus(std::filesystem::path(m_folder) / "plain.vwallet"), "non-Active");
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("Qw3rty"), std::string::npos) << line;
}

TEST_F(WalletCommands, ApplicationWalletActivation)
{
    const char* name = "ZyrWalletActivateOrDeactivateCommand";
    makeWallet("locked", "sig_dil", "Act1vate");
    makeWallet("open", "sig_dil");
    LogCapture log;
    // The fragment ends with a comma, so each request below closes with a dummy "x" member to
    // remain valid JSON. The ttl is passed as a string.
    const std::string base = R"("wallet_path":")" + m_folder + R"(","isNodeWallet":"false","ttl":"5",)";
    // The wrong password comes first, while the wallet is still locked; after an activation this
    // case would no longer test a locked wallet.
    EXPECT_EQ(text(run<ZyrWalletActivateOrDeactivateCommand>(
                  name, params(R"({"command":"activate","wallet":"locked","password":"wrong",)" + base + "\"x\":1}"))),
              R"({"result":{"cmd":"activate","message":"Error. Invalid password","success":false}})");
    EXPECT_EQ(text(run<ZyrWalletActivateOrDeactivateCommand>(
                  name, params(R"({"command":"activate","wallet":"locked","password":"Act1vate",)" + base + "\"x\":1}"))),
              R"({"result":{"cmd":"activate","message":"Wallet activated","success":true}})");
    // Asks the wallet interface directly, so the activation is confirmed by more than the
    // command's own reply.
    EXPECT_EQ(ZyrWalletInterface::getWalletStatus(std::filesystem::path(m_folder) / "locked.vwallet"), "Active");
    // Deactivation needs no password.
    EXPECT_EQ(text(run<ZyrWalletActivateOrDeactivateCommand>(
                  name, params(R"({"command":"deactivate","wallet":"locked",)" + base + "\"x\":1}"))),
              R"({"result":{"cmd":"deactivate","message":"Wallet deactivated","success":true}})");
    // A wallet without a password has nothing to unlock, so activation fails whatever password is
    // given.
    EXPECT_EQ(text(run<ZyrWalletActivateOrDeactivateCommand>(
                  name, params(R"({"command":"activate","wallet":"open","password":"any",)" + base + "\"x\":1}"))),
              R"({"result":{"cmd":"activate","message":"Error. Can't activate unprotected wallet","success":false}})");
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("Act1vate"), std::string::npos) << line;
    EXPECT_TRUE(s_node->records().isEmpty());
}

TEST_F(WalletCommands, NodeWalletActivation)
{
    struct Case {
        const char* reply;
        const char* result;
    };
    // The message follows the node's "protection" text, not the command: "is deactivated" in
    // answer to an activation gives "Wallet deactivated" with success true, while "cmd" keeps the
    // requested word. An "errors" entry in the same item outweighs the protection text and is
    // reported as an invalid password. A plain string result becomes the message itself; other
    // shapes fail with an empty message.
    const Case cases[] = {
        {R"({"result":[[{"protection":"is activated"}]]})", R"({"cmd":"activate","message":"Wallet activated","success":true})"},
        {R"({"result":[[{"protection":"is deactivated"}]]})", R"({"cmd":"activate","message":"Wallet deactivated","success":true})"},
        {R"({"result":[[{"protection":"is activated","errors":[{"code":1}]}]]})",
         R"({"cmd":"activate","message":"Invalid password","success":false})"},
        {R"({"result":[[{"other":1}]]})", R"({"cmd":"activate","message":"","success":false})"},
        {R"({"result":{"protection":"is activated"}})", R"({"cmd":"activate","message":"","success":false})"},
        {R"({"result":"node says no"})", R"({"cmd":"activate","message":"node says no","success":false})"},
        {R"({"id":1})", R"({"cmd":"activate","message":"","success":false})"},
    };
    for (const Case& c : cases) {
        s_node->setRawFixture(QStringLiteral("wallet activate"), QString::fromUtf8(c.reply));
        LogCapture log;
        const ZyrJsonValue r = run<ZyrWalletActivateOrDeactivateCommand>(
            "ZyrWalletActivateOrDeactivateCommand",
            params(R"({"command":"activate","wallet":"nw","password":"N0de-secret","ttl":"30","isNodeWallet":true})", url()));
        EXPECT_EQ(text(r.toObject().value("result")), c.result) << c.reply;
        // The request is partly echoed through "cmd", so the whole reply is searched for the
        // password, not only the log.
        EXPECT_EQ(text(r).find("N0de-secret"), std::string::npos);
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find("N0de-secret"), std::string::npos) << line;
    }
    EXPECT_EQ(lastLine(), QStringLiteral("wallet activate -w nw -password N0de-secret -ttl 30"));
    s_node->setRawFixture(QStringLiteral("wallet deactivate"), R"({"result":[[{"protection":"is deactivated"}]]})");
    // The number 1 also counts as true for the flag. The reply is dropped because only the command
    // line matters here.
    run<ZyrWalletActivateOrDeactivateCommand>("ZyrWalletActivateOrDeactivateCommand",
                                              params(R"({"command":"deactivate","wallet":"nw","isNodeWallet":1})", url()));
    // With neither password nor ttl in the request, both options are left out instead of being
    // sent empty.
    EXPECT_EQ(lastLine(), QStringLiteral("wallet deactivate -w nw"));
}

// The node's description of the datum, or an empty one; where the node answered with an error
// its words go in "node_error" too (a refusal of the wallet's own, "No argument.", is not the
// node's).
TEST_F(WalletCommands, MempoolCheck)
{
    struct Case {
        const char* reply;  // null: the node is not asked
        const char* params;
        const char* result;
        const char* logged;  // the error text logged, or null for no line
    };
    // Only the first array element is read, so the second one in the first case disappears, and a
    // first element that is no object gives an empty result. "node_error" needs a message text: an
    // empty errors list, an entry with only a code, or errors given as an object add none. The
    // text may also sit one level deeper, under "error", as in "bad datum". An object as "result"
    // is logged but adds no "node_error", as those words are the command's own.
    const Case cases[] = {
        {R"({"result":[{"datum_hash":"0xAB","net":"Dunmoor","find":true,"source":"mempool"},{"x":1}]})",
         R"({"network":"Dunmoor","tx_hash":"0xAB"})",
         R"({"result":{"datum_hash":"0xAB","find":true,"net":"Dunmoor","source":"mempool"}})", nullptr},
        {R"({"result":[{"find":false}]})", R"({"network":"Dunmoor","tx_hash":"0xAB"})", R"({"result":{"find":false}})",
         nullptr},
        {R"({"result":[{"find":false,"errors":[{"message":"odd"}]}]})", R"({"network":"Dunmoor","tx_hash":"0xAB"})",
         R"({"node_error":"odd","result":{"errors":[{"message":"odd"}],"find":false}})", "odd"},
        {R"({"result":[{"errors":[]}]})", R"({"network":"Dunmoor","tx_hash":"0xAB"})", R"({"result":{"errors":[]}})",
         nullptr},
        {R"({"result":[7]})", R"({"network":"Dunmoor","tx_hash":"0xAB"})", R"({"result":{}})", nullptr},
        {R"({"result":{"find":true}})", R"({"network":"Dunmoor","tx_hash":"0xAB"})", R"({"result":{}})",
         "The mempool check command's response is empty."},
        {R"({"errors":[{"error":{"message":"bad datum"}}]})", R"({"network":"Dunmoor","tx_hash":"0xAB"})",
         R"({"node_error":"bad datum","result":{}})", "bad datum"},
        {R"({"errors":[{"code":3}]})", R"({"network":"Dunmoor","tx_hash":"0xAB"})", R"({"result":{}})", nullptr},
        {R"({"errors":{"a":1}})", R"({"network":"Dunmoor","tx_hash":"0xAB"})", R"({"result":{}})", nullptr},
        {nullptr, R"({"network":"Dunmoor","tx_hash":""})", R"({"result":{}})", "No argument."},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the record count below is exactly 0 or 1.
        s_node->clear();
        if (c.reply)
            s_node->setRawFixture(QStringLiteral("mempool check"), QString::fromUtf8(c.reply));
        LogCapture log;
        EXPECT_EQ(text(run<MempoolCheckCommand>("MempoolCheckCommand", params(c.params, url()))), c.result) << c.reply;
        EXPECT_EQ(log.count("[MempoolCheckCommand] Error."), c.logged ? 1 : 0) << c.params;
        // The log adds the command's name in front, so a text that already carried it would show
        // it twice.
        EXPECT_EQ(log.count("[MempoolCheckCommand] [MempoolCheckCommand]"), 0) << c.params;
        if (c.logged) {
            // Together with the total above, this proves that the one error line has exactly this
            // text.
            EXPECT_EQ(log.count(std::string("[MempoolCheckCommand] Error. ") + c.logged), 1) << c.logged;
        }
        EXPECT_EQ(s_node->records().size(), c.reply ? 1 : 0);
    }
    // Holds because the last case of the table sends nothing and the node was cleared before it. A
    // case that asks the node must not be added after it.
    EXPECT_EQ(lastLine(), QString());
    s_node->setRawFixture(QStringLiteral("mempool check"), R"({"result":[{"find":false}]})");
    run<MempoolCheckCommand>("MempoolCheckCommand", params(R"({"network":"Dunmoor","tx_hash":"0xAB"})", url()));
    EXPECT_EQ(lastLine(), QStringLiteral("mempool check -net Dunmoor -datum 0xAB"));
    // No node address at all.
    LogCapture log;
    // The reply looks the same as for an empty answer from the node; only the log tells the two
    // apart.
    EXPECT_EQ(text(run<MempoolCheckCommand>("MempoolCheckCommand", params(R"({"network":"Dunmoor","tx_hash":"0xAB"})"))),
              R"({"result":{}})");
    EXPECT_EQ(log.count("[MempoolCheckCommand] Error. The node url is not specified."), 1);
}

}  // namespace

namespace {

// The fake node's default replies for these commands (tests/fakenode/fixtures) on a node of
// its own, so that no fixture set at run time hides them.
TEST(WalletCommandsDefaultNode, EveryCommandHasADefaultReply)
{
    ZyrFakeNode node;
    const std::string url = node.url();
    EXPECT_EQ(text(run<ZyrGetListWalletsNodeCommand>("ZyrGetListWalletsNodeCommand", params("{}", url))),
              R"({"result":[{"name":"my_wallet","signDeprecated":false,"signs":"sig_dil","status":"Active"},)"
              R"({"name":"open_wallet","signDeprecated":false,"signs":"sig_falcon","status":""}]})");
    EXPECT_EQ(run<MempoolCheckCommand>("MempoolCheckCommand", params(R"({"network":"Dunmoor","tx_hash":"0xA1"})", url))
                  .toObject().value("result").toObject().value("source").toString(),
              "mempool");
    // No "hash" is given here, so a wallet can be created without a seed to restore.
    EXPECT_EQ(run<ZyrCreateWalletNodeCommand>("ZyrCreateWalletNodeCommand",
                                              params(R"({"wallet":"my_wallet","sign":"sig_dil"})", url))
                  .toObject().value("result").toObject().value("success"),
              ZyrJsonValue(true));
    EXPECT_EQ(text(run<ZyrCreatePassForWallet>(
                  "ZyrCreatePassForWallet", params(R"({"wallet":"my_wallet","wallet_password":"x1","isNodeWallet":true})", url))),
              R"({"result":"Success"})");
    for (const char* command : {"activate", "deactivate"}) {
        const ZyrJsonObject r = run<ZyrWalletActivateOrDeactivateCommand>(
            "ZyrWalletActivateOrDeactivateCommand",
            params(std::string(R"({"wallet":"my_wallet","password":"x1","ttl":"60","isNodeWallet":true,"command":")") + command + "\"}", url))
                                    .toObject().value("result").toObject();
        // Adding "d" to the command word gives the expected text: "activate" becomes "Wallet
        // activated".
        EXPECT_EQ(r.value("message").toString(), std::string("Wallet ") + command + "d");
    }
    // Four single calls and two from the loop make 6, so each command sent exactly one line to the
    // node.
    EXPECT_EQ(nodeLines(node).size(), 6);
}

}  // namespace

namespace {

// What the command history keeps of these commands' parameters: the secrets masked.
TEST(WalletCommandsHistory, PasswordsAndSeedsAreMasked)
{
    // Both password keys and the seed in "hash" are secrets; the other parameters must survive
    // unchanged so that the history stays readable.
    const ZyrJsonObject kept = CommandExecution::CommandHistoryService::maskSecrets(params(
        R"({"wallet":"w","sign":"sig_dil","hash":"0x1234","wallet_password":"Pw1","password":"Pw2","ttl":"5","command":"activate"})"));
    // The mask has eight characters whatever the value: the six of the hash and the three of each
    // password look alike, so the length does not show either. The keys come out in alphabetical
    // order, not in the order given, and the exact comparison relies on that.
    EXPECT_EQ(text(kept), R"({"command":"activate","hash":"********","password":"********","sign":"sig_dil","ttl":"5",)"
                          R"("wallet":"w","wallet_password":"********"})");
}

}  // namespace
