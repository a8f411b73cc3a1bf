// The wallet info command against the fake node: the reply form, by name and by address,
// the all-network forms with and without a wallet file, node failures, and the stop flag.
#include "app/commands/wallet/zyr_wallet_info_command.h"
#include "app/json/wallet_interface.h"
#include "tests/app/commands/log_capture.h"
#include "tests/app/commands/wallet/wallet_command_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <QTemporaryDir>

using namespace WalletCommandTest;

namespace {

// The outer array of "result" holds another array with the one wallet. "addr" is NodeAddr, a text
// no test passes in, so an assertion can tell the node's address from the caller's. The tests
// expect "signs" to come back as "sign_type", "coins" as "balance" and the token's "ticker" as
// "tokenName".
const char* const kWalletReply = R"({"result":[[{"wallet":"w1","addr":"NodeAddr","network":"Dunmoor","signs":"sig_dil",
    "tokens":[{"coins":"1.5","mivanto":"1500000000000000000","token":{"ticker":"ZORB","description":"native"}},
              {"coins":"0.0","mivanto":"0","token":{"ticker":"VEX","description":"k"}}]}]]})";

class WalletInfoCommand : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        // One reply serves "wallet info" whatever network is asked for, and it always names
        // Dunmoor.
        s_node->setRawFixture(QStringLiteral("wallet info"), QString::fromUtf8(kWalletReply));
        // Elsewhere is listed but gets no address from a wallet file, so asking by name covers
        // three networks and asking by file addresses two.
        s_node->setRawFixture(QStringLiteral("net list"), R"({"result":[{"networks":["Dunmoor","Pravon","Elsewhere"]}]})");
    }
    QStringList lines() { return nodeLines(*s_node); }
    // The JSON is passed as written because a missing key selects the form: no "network" means
    // every listed network, and "wallet_path" makes the command ask by the file's addresses.
    ZyrJsonValue info(const std::string& json) { return run<ZyrGetWalletInfoCommand>("ZyrGetWalletInfoCommand", params(json, s_node->url())); }
};

// Compared as exact text, so member order and the empty "available" strings count. The tokens keep
// the order of the node's reply.
const std::string kNetworkObject =
    R"({"address":"NodeAddr","confirmed":true,"network":"Dunmoor","sign_type":"sig_dil","tokens":[)"
    R"({"availableCoins":"","availableMivanto":"","balance":"1.5","mivanto":"1500000000000000000","tokenName":"ZORB"},)"
    R"({"availableCoins":"","availableMivanto":"","balance":"0.0","mivanto":"0","tokenName":"VEX"}]})";

TEST_F(WalletInfoCommand, OneNetworkByNameAndByAddress)
{
    // With one network the same object appears twice, as "network" and as the sole element of
    // "networks". "walletAddress" stays empty although the node reported NodeAddr, since no
    // address was passed in.
    EXPECT_EQ(text(info(R"({"wallet":"w1","network":"Dunmoor"})")),
              R"({"result":{"network":)" + kNetworkObject + R"(,"networkName":"Dunmoor","networks":[)" + kNetworkObject +
                  R"(],"walletAddress":"","walletName":"w1"}})");
    EXPECT_EQ(lines(), QStringList{QStringLiteral("wallet info -w w1 -net Dunmoor")});

    // By address: the node is asked by address alone; "walletAddress" repeats the parameter
    // while the object shows what the node reported.
    s_node->clear();
    const ZyrJsonObject r = info(R"({"wallet":"w1","network":"Dunmoor","wallet_address":"Mine"})").toObject();
    EXPECT_EQ(lines(), QStringList{QStringLiteral("wallet info -addr Mine")});
    const ZyrJsonObject result = r.value("result").toObject();
    EXPECT_EQ(result.value("walletAddress").toString(), "Mine");
    EXPECT_EQ(result.value("network").toObject().value("address").toString(), "NodeAddr");
}

TEST_F(WalletInfoCommand, NodeFailuresGiveEmptyObjects)
{
    // Neither the code nor the message shows in the network object: only the name, known from the
    // request, is filled in, and "confirmed" turns false.
    s_node->setSwitch(QStringLiteral("wallet info"), QStringLiteral("error"),
                      {{QStringLiteral("code"), 4}, {QStringLiteral("message"), QStringLiteral("no wallet")}});
    const ZyrJsonObject result = info(R"({"wallet":"w1","network":"Dunmoor"})").toObject().value("result").toObject();
    EXPECT_EQ(text(result.value("networks")),
              R"([{"address":"","confirmed":false,"network":"Dunmoor","sign_type":"","tokens":[]}])")
        << "a network the node did not answer for says so: its empty token list is not the wallet's";

    // Without a network list there is nothing to ask; no "error" member either.
    s_node->setRawFixture(QStringLiteral("net list"), R"({"result":[{"networks":[]}]})");
    EXPECT_EQ(text(info(R"({"wallet":"w1"})")),
              R"({"result":{"networkName":"","networks":[],"walletAddress":"","walletName":"w1"}})");
}

TEST_F(WalletInfoCommand, EveryNetworkByNameWithoutAWalletFile)
{
    const ZyrJsonObject result = info(R"({"wallet":"w1"})").toObject().value("result").toObject();
    // The single "network" member belongs to the one-network form alone.
    EXPECT_FALSE(result.contains("network"));
    const ZyrJsonArray networks = result.value("networks").toArray();
    ASSERT_EQ(networks.size(), 3);
    // The reply says Dunmoor here too, so this name must come from the network list.
    EXPECT_EQ(networks.at(2).toObject().value("network").toString(), "Elsewhere");
    // The list is fetched once and first, then each network is asked in list order.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("net list"), QStringLiteral("wallet info -w w1 -net Dunmoor"),
                                    QStringLiteral("wallet info -w w1 -net Pravon"),
                                    QStringLiteral("wallet info -w w1 -net Elsewhere")}));
}

TEST_F(WalletInfoCommand, EveryNetworkByTheWalletFilesAddresses)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    ASSERT_TRUE(ZyrWalletInterface::createWallet("w1", folder, "sig_dil", "0x" + std::string(64, 'a'), "").first);
    unsigned int status = 0;
    // The expected addresses come from the same wallet file the command will open, one for each
    // network.
    const std::string dunmoor = ZyrWalletInterface::getWalletAddress("w1", folder, "Dunmoor", status);
    const std::string pravon = ZyrWalletInterface::getWalletAddress("w1", folder, "Pravon", status);
    // An empty address would turn the expected request below into a bare "wallet info -addr ".
    ASSERT_FALSE(dunmoor.empty());

    const ZyrJsonObject result =
        info(R"({"wallet":"w1","wallet_path":")" + folder + R"("})").toObject().value("result").toObject();
    // Elsewhere is left out entirely, unlike a network whose request failed, which keeps an
    // unconfirmed object.
    EXPECT_EQ(result.value("networks").toArray().size(), 2);
    // A network without an id has no address: nothing is asked for it.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("net list"), QString::fromStdString("wallet info -addr " + dunmoor),
                                    QString::fromStdString("wallet info -addr " + pravon)}));

    // A wallet file that does not open gives no network objects.
    s_node->clear();
    const ZyrJsonObject none =
        info(R"({"wallet":"absent","wallet_path":")" + folder + R"("})").toObject().value("result").toObject();
    EXPECT_EQ(text(none.value("networks")), "[]");
    // The list is still fetched, but the command does not fall back to asking by wallet name.
    EXPECT_EQ(lines(), QStringList{QStringLiteral("net list")});
}

TEST_F(WalletInfoCommand, StopBeforeTheFirstRequest)
{
    // Built by hand because the stop must be set on this very object before it executes.
    ZyrGetWalletInfoCommand command("ZyrGetWalletInfoCommand");
    command.forceStopAllOperations();
    // Must exist before the command runs to catch its log line.
    LogCapture log;
    // The reply is a lone "error" with no "result" beside it.
    EXPECT_EQ(text(command.executeCommand(params(R"({"wallet":"w1","network":"Dunmoor"})", s_node->url()))),
              R"({"error":"Wallet info request aborted - application shutting down"})");
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(log.count("[ZyrGetWalletInfoCommand] [ ZyrGetWalletInfoCommand ] Aborting executeCommand - application is shutting down"), 1);
}

}  // namespace

namespace {

TEST(WalletInfoDefaultNode, DefaultRepliesOfTheFakeNode)
{
    // A separate node with no fixtures set, so the replies are its built-in ones, which list two
    // networks.
    ZyrFakeNode node;
    const ZyrJsonObject result = run<ZyrGetWalletInfoCommand>("ZyrGetWalletInfoCommand",
                                                              params(R"({"wallet":"my_wallet"})", node.url()))
                                     .toObject().value("result").toObject();
    const ZyrJsonArray networks = result.value("networks").toArray();
    ASSERT_EQ(networks.size(), 2);
    EXPECT_EQ(networks.at(1).toObject().value("network").toString(), "Pravon");
    EXPECT_EQ(text(networks.at(0).toObject().value("tokens").toArray().at(0)),
              R"({"availableCoins":"","availableMivanto":"","balance":"1.5","mivanto":"1500000000000000000","tokenName":"ZORB"})");
}

}  // namespace
