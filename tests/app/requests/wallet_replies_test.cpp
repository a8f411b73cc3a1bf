// The reply parsers of wallet info, wallet list, network list and network status against
// the fake node: the records they make, what they leave out, and their warnings.
#include "app/requests/zyr_list_wallets_response.h"
#include "app/requests/zyr_network_responses.h"
#include "app/requests/zyr_wallet_info_response.h"
#include "tests/app/commands/log_capture.h"
#include "tests/app/commands/wallet/wallet_command_test_util.h"
#include "tests/fakenode/fakenode_client.h"

using WalletCommandTest::lastNodeLine;

namespace {

// Each test plants a raw reply in the fake node, runs one response class against it and compares
// three things: the record returned, the log lines written, and the command line the node
// received. The node is shared between the tests, so a planted reply stays in force for later
// calls until another replaces it.
class WalletReplies : public ZyrFakeNodeSuite {
protected:
    void SetUp() override { s_node->clear(); }

    // Takes the caller's map by value and adds the node's address, replacing any "nodeUrl" already
    // in it. Called without arguments it gives the address alone, which the tests use for a
    // request with no wallet or network name.
    ZyrRequestParams params(ZyrRequestParams extra = {})
    {
        extra["nodeUrl"] = s_node->url();
        return extra;
    }
    QString lastLine() { return lastNodeLine(*s_node); }
    // Wraps one JSON object in the two arrays the parser expects, so {"wallet":"w1"} is sent as
    // {"result":[[{"wallet":"w1"}]]}. Tests of any other nesting must call setRawFixture
    // themselves.
    static void setWalletReply(const char* walletObject)
    {
        s_node->setRawFixture(QStringLiteral("wallet info"),
                              QString::fromUtf8(R"({"result":[[)") + QString::fromUtf8(walletObject) +
                                  QStringLiteral("]]}"));
    }
};

TEST_F(WalletReplies, WalletInfoReadsEveryAcceptedToken)
{
    // Five elements, two balances: the first has empty coins, the second no token object and the
    // fourth is a bare number, so only VEX and the last ZORB remain, in the order of the reply.
    setWalletReply(R"({"wallet":"w1","addr":"Addr1","network":"Dunmoor","signs":"sig_dil, sig_falcon","tokens":[
        {"coins":"","mivanto":"5","token":{"ticker":"ZORB","description":"first"}},
        {"coins":"2.0","mivanto":"2000000000000000000"},
        {"coins":1.5,"mivanto":1500,"token":{"ticker":"VEX","description":null}},
        7,
        {"coins":"3.0","mivanto":"3","token":{"ticker":"ZORB","description":"native"}}]})");
    LogCapture log;
    const ZyrWalletSpace::WalletInfoType info =
        ZyrWalletInfoResponse().getWalletInfo(params({{"wallet", "w1"}, {"network", "Dunmoor"}}));
    EXPECT_EQ(lastLine(), QStringLiteral("wallet info -w w1 -net Dunmoor"));
    EXPECT_EQ(info.walletName, "w1");
    EXPECT_EQ(info.address, "Addr1");
    EXPECT_EQ(info.network, "Dunmoor");
    EXPECT_EQ(info.signs, "sig_dil, sig_falcon");
    ASSERT_EQ(info.balances.size(), 2u);
    // The second element neither had a token object nor took the first element's ticker.
    EXPECT_EQ(info.balances[0].ticker, "VEX");
    // Coins sent as the number 1.5 come back with six decimals, while the whole number 1500 below
    // stays without any.
    EXPECT_EQ(info.balances[0].coins, "1.500000");
    EXPECT_EQ(info.balances[0].mivanto, "1500");
    // A null description does not cost the token its place: it reads as empty and is logged once.
    EXPECT_EQ(info.balances[0].description, "");
    EXPECT_EQ(info.balances[1].ticker, "ZORB");
    EXPECT_EQ(info.balances[1].description, "native");
    // Three elements are dropped but this warning is expected only twice, so the count is not
    // simply the number of missing balances.
    EXPECT_EQ(log.count("[WRN] [ZyrWalletInfoResponse] There are problems when parsing tokens"), 2);
    EXPECT_EQ(log.count("[ZyrWalletInfoResponse] The description was not found"), 1);
}

TEST_F(WalletReplies, WalletInfoByAddressAndUnreadableReplies)
{
    setWalletReply(R"({"wallet":"w1","addr":"A","network":"N","signs":"sig_dil","tokens":[]})");
    {
        LogCapture log;
        // With both keys given the address wins: the command carries -addr alone, with neither -w
        // nor -net.
        const auto info = ZyrWalletInfoResponse().getWalletInfo(params({{"wallet_address", "A"}, {"wallet", "w1"}}));
        EXPECT_EQ(lastLine(), QStringLiteral("wallet info -addr A"));
        EXPECT_EQ(info.address, "A");
        EXPECT_TRUE(info.balances.empty());
        EXPECT_EQ(log.count("ZyrWalletInfoResponse"), 0);
    }
    // Here "tokens" is an object instead of an array and "signs" is absent. The wallet's other
    // fields are still read, and the parser logs nothing about it.
    setWalletReply(R"({"wallet":"w1","addr":"A","network":"N","tokens":{"coins":"1"}})");
    {
        LogCapture log;
        const auto info = ZyrWalletInfoResponse().getWalletInfo(params({{"wallet", "w1"}, {"network", "N"}}));
        EXPECT_EQ(info.walletName, "w1");
        EXPECT_TRUE(info.balances.empty());
        EXPECT_EQ(log.count("ZyrWalletInfoResponse"), 0);
    }
    // Shapes that are not [[{...}]], a node error, and a request that is never sent.
    const char* const bad[] = {R"({"result":[{"errors":[{"code":1,"message":"no wallet"}]}]})",
                               R"({"result":[{"wallet":"w1"}]})", R"({"result":[[]]})", R"({"result":[[5]]})",
                               R"({"result":{}})"};
    for (const char* reply : bad) {
        s_node->setRawFixture(QStringLiteral("wallet info"), QString::fromUtf8(reply));
        // A new capture for each reply, so that the counts below are per reply and not a running
        // total.
        LogCapture log;
        const auto info = ZyrWalletInfoResponse().getWalletInfo(params({{"wallet", "w1"}, {"network", "N"}}));
        EXPECT_EQ(info.walletName, "") << reply;
        EXPECT_EQ(log.count("[ZyrWalletInfoResponse] the node output has been changed."), 1) << reply;
        // The class name must stand once in the line, not be prefixed a second time.
        EXPECT_EQ(log.count("[ZyrWalletInfoResponse] [ZyrWalletInfoResponse]"), 0) << reply;
    }
    // A wallet name without a network is not enough for a request. The number of commands the node
    // has recorded is compared before and after, because an empty result alone would also fit a
    // request that was sent and failed.
    const size_t before = s_node->records().size();
    EXPECT_EQ(ZyrWalletInfoResponse().getWalletInfo(params({{"wallet", "w1"}})).address, "");
    EXPECT_EQ(s_node->records().size(), before);
}

TEST_F(WalletReplies, NetworkList)
{
    // The empty string and the object are skipped, the number 5 becomes the text "5", and the
    // order is kept.
    s_node->setRawFixture(QStringLiteral("net list"), R"({"result":[{"networks":["Dunmoor","",5,{},"Ostrel"]}]})");
    EXPECT_EQ(ZyrListNetworksResponse().getListNetworks(params()),
              (std::vector<std::string>{"Dunmoor", "5", "Ostrel"}));
    EXPECT_EQ(lastLine(), QStringLiteral("net list"));

    LogCapture log;
    // An "errors" text beside a usable list wins: the list is dropped and the text is logged.
    s_node->setRawFixture(QStringLiteral("net list"),
                          R"({"result":[{"networks":["Dunmoor"]}],"errors":"node is busy"})");
    EXPECT_TRUE(ZyrListNetworksResponse().getListNetworks(params()).empty());
    EXPECT_EQ(log.count("[ZyrListNetworksResponse] Get net list. Error: node is busy"), 1);
    // The names lie directly in a nested array with no "networks" key, which gives an empty list.
    s_node->setRawFixture(QStringLiteral("net list"), R"({"result":[["Dunmoor"]]})");
    EXPECT_TRUE(ZyrListNetworksResponse().getListNetworks(params()).empty());
    EXPECT_TRUE(ZyrListNetworksResponse().getListNetworks({}).empty());
}

// Builds a status reply by joining text. `states` and `processed` must bring their own leading
// comma, so an empty string leaves that key out altogether; `links` is the bare value of a key
// that is always written and must not be empty.
std::string statusReply(const std::string& processed, const std::string& links = R"({"active":2,"required":3})",
                        const std::string& states = R"(,"states":{"current":"NET_STATE_ONLINE","target":"NET_STATE_ONLINE"})")
{
    return R"({"result":[{"status":{"net":"Dunmoor","current_addr":"AAAA::0000::0000::0001","links":)" + links +
           states + processed + "}}]}";
}

TEST_F(WalletReplies, NetworkStatusSyncPercent)
{
    struct Case {
        std::string processed;
        std::string percent;
    };
    // The expected figure is the rounded mean of the two chains, where "synced" counts as 100 and
    // a chain without a usable percent as 0. So 33.3 and 0 average 16.65 and give 17, 1 and 0 give
    // 1, and "12abc" is read as 12 and gives 6. An infinite value, a missing chain or a
    // "processed" that is no object gives "0"; only a reply without "processed" gives an empty
    // string.
    const Case cases[] = {
        {R"(,"processed":{"main":{"status":"synced"},"zerochain":{"status":"not synced"}})", "50"},
        {R"(,"processed":{"main":{"status":"synced"},"zerochain":{"status":"synced"}})", "100"},
        {R"(,"processed":{"main":{"status":"sync in process","percent":"99.5 %"},"zerochain":{"status":"x","percent":"100 %"}})", "100"},
        {R"(,"processed":{"main":{"status":"s","percent":"1 %"},"zerochain":{"status":"s","percent":"0 %"}})", "1"},
        {R"(,"processed":{"main":{"status":"s","percent":"33.3 %"},"zerochain":{"status":"s","percent":"0"}})", "17"},
        {R"(,"processed":{"main":{"status":"s","percent":" - %"},"zerochain":{"status":"synced"}})", "50"},
        {R"(,"processed":{"main":{"status":"s","percent":"12abc"},"zerochain":{"status":"s"}})", "6"},
        {R"(,"processed":{"main":{"status":"s","percent":45.5},"zerochain":{"status":"not synced"}})", "23"},
        {R"(,"processed":{"main":{"status":"s","percent":"inf"},"zerochain":{"status":"synced"}})", "0"},
        {R"(,"processed":{"zerochain":{"status":"synced"}})", "0"},
        {R"(,"processed":"done")", "0"},
        {"", ""},
    };
    for (const Case& c : cases) {
        s_node->setRawFixture(QStringLiteral("net"), QString::fromStdString(statusReply(c.processed)));
        std::string error;
        const auto status = ZyrNetworkStatusResponse().getNetworkStatus(params({{"network", "Dunmoor"}}), &error);
        EXPECT_EQ(status.syncPercent, c.percent) << c.processed;
        // A bad percent or a missing chain is not reported to the caller as an error; it shows
        // only in the log.
        EXPECT_EQ(error, "") << c.processed;
    }
    EXPECT_EQ(lastLine(), QStringLiteral("net -net Dunmoor get status"));
    LogCapture log;
    s_node->setRawFixture(QStringLiteral("net"),
                          QString::fromStdString(statusReply(R"(,"processed":{"main":{"status":"s","percent":" - %"},"zerochain":{"status":"synced"}})")));
    ZyrNetworkStatusResponse().getNetworkStatus(params({{"network", "Dunmoor"}}));
    // The two blanks before the dash belong to the expected text, and the percent sign is already
    // gone from it.
    EXPECT_EQ(log.count("[DBG] [ZyrNetworkStatusResponse] Value of 'percent' is not a number:  -"), 1);
    s_node->setRawFixture(QStringLiteral("net"),
                          QString::fromStdString(statusReply(R"(,"processed":{"zerochain":{"status":"synced"}})")));
    ZyrNetworkStatusResponse().getNetworkStatus(params({{"network", "Dunmoor"}}));
    EXPECT_EQ(log.count("The parameter with the key ' main ' was not found in the response."), 1);
    EXPECT_EQ(log.count("No have keys with name of chains"), 1);
}

TEST_F(WalletReplies, NetworkStatusFieldsAndFailures)
{
    // The active count is sent as a string and reads as "0", while the numeric required count is
    // kept.
    s_node->setRawFixture(QStringLiteral("net"),
                          QString::fromStdString(statusReply(R"(,"processed":"x")", R"({"active":"3","required":2})")));
    std::string error;
    auto status = ZyrNetworkStatusResponse().getNetworkStatus(params({{"network", "Dunmoor"}}), &error);
    EXPECT_EQ(status.networkName, "Dunmoor");
    EXPECT_EQ(status.nodeAddress, "AAAA::0000::0000::0001");
    EXPECT_EQ(status.activeLinks, "0");
    EXPECT_EQ(status.requiredLinks, "2");
    EXPECT_EQ(status.currentState, "NET_STATE_ONLINE");
    EXPECT_EQ(status.targetState, "NET_STATE_ONLINE");
    EXPECT_EQ(error, "");

    // No "states": logged, and the record is incomplete.
    s_node->setRawFixture(QStringLiteral("net"), QString::fromStdString(statusReply("", R"({})", "")));
    {
        LogCapture log;
        status = ZyrNetworkStatusResponse().getNetworkStatus(params({{"network", "Dunmoor"}}), &error);
        EXPECT_EQ(error, "There are problems in the output");
        EXPECT_EQ(status.currentState, "");
        // Counted before the call below, which parses the same reply again while this capture is
        // still open.
        EXPECT_EQ(log.count("' states '"), 1);
        // A null error pointer is never written.
        ZyrNetworkStatusResponse().getNetworkStatus(params({{"network", "Dunmoor"}}), nullptr);
    }
    s_node->setRawFixture(QStringLiteral("net"), R"({"result":[{"errors":[{"code":3,"message":"no net"}]}]})");
    // The text of the previous failure is still in `error`; cleared, it cannot pass for the result
    // of the next call.
    error.clear();
    status = ZyrNetworkStatusResponse().getNetworkStatus(params({{"network", "Dunmoor"}}), &error);
    EXPECT_EQ(error, "Error.  Code: 3 Message: no net");
    EXPECT_EQ(status.networkName, "");
    error.clear();
    // The node would still answer "no net", so the different text shows that the missing name is
    // what gets reported.
    ZyrNetworkStatusResponse().getNetworkStatus(params(), &error);
    EXPECT_EQ(error, "Error. The network name is not specified");
}

TEST_F(WalletReplies, WalletList)
{
    // Nine elements, four entries: alpha, beta, the empty name from ".vwallet" and beta again. The
    // backup, the invalid wallet, the one without a status, the name with a second dot and the
    // bare text are left out.
    s_node->setRawFixture(QStringLiteral("wallet list"), R"({"result":[[
        {"wallet":"alpha.vwallet","status":"protected-active","signs":"sig_dil"},
        {"wallet":"alpha_1.backup","status":"Backup"},
        {"wallet":"beta.vwallet","status":"unprotected","signs":"sig_bliss"},
        {"wallet":"gamma.vwallet","status":"invalid"},
        {"wallet":"delta.vwallet"},
        {"wallet":"x.y.vwallet","status":"unprotected"},
        {"wallet":".vwallet","status":"protected-inactive"},
        {"wallet":"beta.vwallet","status":"protected-inactive"},
        "text"]]})");
    LogCapture log;
    const std::vector<WalletListEntry> list = ZyrListWalletsResponse().getListWallets(params());
    EXPECT_EQ(lastLine(), QStringLiteral("wallet list"));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].name, "alpha");
    EXPECT_EQ(list[0].status, "Active");
    EXPECT_EQ(list[0].signs, "sig_dil");
    EXPECT_FALSE(list[0].signDeprecated);
    EXPECT_EQ(list[1].name, "beta");
    // An unprotected wallet has an empty status, since it is neither active nor inactive.
    EXPECT_EQ(list[1].status, "");
    EXPECT_TRUE(list[1].signDeprecated);
    EXPECT_EQ(list[2].name, "");
    EXPECT_EQ(list[2].status, "non-Active");
    EXPECT_EQ(log.count("[ZyrListWalletsResponse] The result is not a list."), 1);

    // This variant is keyed by name, so the two beta entries become one and four turn into three.
    // The later status, "non-Active", replaces the empty one.
    const auto statuses = ZyrListWalletsResponse().getListWallets_depricated(params());
    EXPECT_EQ(statuses.size(), 3u);
    EXPECT_EQ(statuses.at("beta"), "non-Active");

    // The wallet object lies one array too shallow, so nothing is listed.
    s_node->setRawFixture(QStringLiteral("wallet list"), R"({"result":[{"wallet":"alpha.vwallet","status":"unprotected"}]})");
    EXPECT_TRUE(ZyrListWalletsResponse().getListWallets(params()).empty());
    LogCapture errors;
    s_node->setRawFixture(QStringLiteral("wallet list"), R"({"result":[{"errors":[{"code":2,"message":"down"}]}]})");
    EXPECT_TRUE(ZyrListWalletsResponse().getListWallets(params()).empty());
    EXPECT_EQ(errors.count("[ZyrListWalletsResponse] Get wallet list. Error:   Code: 2 Message: down"), 1);
}

}  // namespace
