// Token list, version, exchange average, order list and node list replies against the fake node.
#include "app/requests/list_tokens_response.h"
#include "app/requests/node_info_responses.h"
#include "app/requests/service_list_responses.h"
#include "tests/app/commands/log_capture.h"
#include "tests/fakenode/fakenode_client.h"

#include <cstdlib>
#include <ctime>

namespace {

class NodeReplies : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        // Local time is UTC in these tests, so local conversions are predictable.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    std::map<std::string, std::string> params(std::map<std::string, std::string> extra = {})
    {
        extra["network"] = "Dunmoor";
        extra["nodeUrl"] = s_node->url();
        return extra;
    }
};

}  // namespace

TEST_F(NodeReplies, TokenList)
{
    s_node->setRawFixture(QStringLiteral("ledger list coins"), QStringLiteral(R"({"result":[[
      {"token_name":"ZORB","subtype":"NATIVE","type":"DN20","flags":["A","B","C"],"total_emissions":"12",
       "auth_sig_valid":-1,"auth_signs_total":3,"supply_total":"100",
       "signatures_public_keys":[{"hash":"0xH","pkey_type":"sig_dil","bytes":1184},
                                 {"pkey_hash":"0xP","pkey_size":897},"junk"],
       "sig_pkeys":[{"hash":"ignored"}]},
      {"token_name":"FERN","type":"DN20","flags":["ONE"],"total_emissions":7,"signatures_public_keys":{},
       "sig_pkeys":[{"hash":"ignored"}]},
      "not an object",
      {"token_name":"FERN","type":"SECOND","flags":"X"}]]})"));
    const auto tokens = ZyrListTokensResponse().getListTokens(params());
    ASSERT_EQ(tokens.size(), 2u);
    const LedgerSpace::TokensData& zorb = tokens.at("ZORB");
    EXPECT_EQ(zorb.type, "NATIVE");
    EXPECT_EQ(zorb.flags, "A, B, C");
    EXPECT_EQ(zorb.totalEmissions, "0");
    EXPECT_EQ(zorb.authSignsValid, "-1");
    EXPECT_EQ(zorb.authSignsTotal, "3");
    EXPECT_EQ(zorb.supplyTotal, "100");
    ASSERT_EQ(zorb.signatures.size(), 2u);
    EXPECT_EQ(zorb.signatures[0].pkeyHash, "0xH");
    EXPECT_EQ(zorb.signatures[0].pkeySize, "1184");
    EXPECT_EQ(zorb.signatures[1].pkeyHash, "0xP");
    EXPECT_EQ(zorb.signatures[1].pkeySize, "897");
    // The last "FERN" wins as a whole.
    EXPECT_EQ(tokens.at("FERN").type, "SECOND");
    EXPECT_EQ(tokens.at("FERN").flags, "X");
    EXPECT_EQ(tokens.at("FERN").totalEmissions, "0");
    EXPECT_TRUE(tokens.at("FERN").signatures.empty());

    s_node->setRawFixture(QStringLiteral("ledger list coins"), QStringLiteral(R"({"result":[{"token_name":"Z"}]})"));
    EXPECT_TRUE(ZyrListTokensResponse().getListTokens(params()).empty());
    LogCapture log;
    EXPECT_TRUE(ZyrListTokensResponse().getListTokens({{"nodeUrl", s_node->url()}}).empty());
    EXPECT_EQ(log.count("[ZyrListTokensResponse] The network name is not specified"), 1);
}

TEST_F(NodeReplies, VersionWord)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"result":[{"status":" \tvorteline-node version 5.7-35 \t"}]})", "5.7-35"},
        {R"({"result":[{"status":"5.8"}]})", "5.8"},
        {R"({"result":[{"status":"vorteline-node version 5.9-1\n"}]})", "5.9-1"},
        {R"({"result":[{"status":" "}]})", ""},
        {R"({"result":["x"]})", ""},
        {R"({"result":{}})", ""},
    };
    for (const auto& [reply, word] : cases) {
        s_node->setRawFixture(QStringLiteral("version"), QString::fromUtf8(reply));
        EXPECT_EQ(ZyrVersionResponse().getVersion(params()), word) << reply;
    }
    LogCapture log;
    s_node->setRawFixture(QStringLiteral("version"), QStringLiteral(R"({"result":[]})"));
    EXPECT_EQ(ZyrVersionResponse().getVersion(params()), "");
    EXPECT_EQ(log.count("[getVersion] array is empty."), 1);
}

TEST_F(NodeReplies, ExchangeAverage)
{
    const long long monday = 1672653600;  // Mon, 02 Jan 2023 10:00:00 UTC
    struct Case {
        const char* reply;
        long long time;
        const char* rate;
    };
    const Case cases[] = {
        {R"({"result":[{"last_rate":"1.25","last_rate_time":"Mon, 02 Jan 2023 10:00:00 +0000"}]})", monday, "1.25"},
        {R"({"result":[{"last_rate":"1.25","last_rate_time":"Mon, 02 Jan 2023 10:00:00 +0300"}]})", monday - 10800,
         "1.25"},
        {R"({"result":[{"last_rate":"1.25","last_rate_time":"Mon, 02 Jan 2023 10:00:00"}]})", monday, "1.25"},
        {R"({"result":[{"last_rate":"2.5","last_rate_time":"1672653600"}]})", 0, "2.5"},
        {R"({"result":[{"last_rate":"","last_rate_time":"Mon, 02 Jan 2023 10:00:00 -0130"}]})", monday + 5400, "0.0"},
        {R"({"result":[{"errors":[{"code":1}],"last_rate":"3","last_rate_time":""}]})", 0, "0.0"},
        {R"({"result":[{"last_rate":"3"}]})", 0, "0.0"},
    };
    for (const Case& c : cases) {
        s_node->setRawFixture(QStringLiteral("srv_xchange"), QString::fromUtf8(c.reply));
        const XchangeAverageInfo info =
            ZyrXchangeAverageResponse().getXchangeAverage(params({{"tokenFrom", "ZORB"}, {"tokenTo", "FERN"}}));
        EXPECT_EQ(info.lastRateTime, c.time) << c.reply;
        EXPECT_EQ(info.lastRate, c.rate) << c.reply;
    }
}

TEST_F(NodeReplies, OrderList)
{
    s_node->setRawFixture(QStringLiteral("net_srv"), QStringLiteral(R"({"result":[{"orders":[
      {"order":"0x1","node_addr":"AAAA::BBBB::CCCC::DDDD","version":3,"units":"1","price_coins":"0.5","pkey":"",
       "timestamp":null,"created":"Mon, 01 Jan 2024 10:00:00 +0300"},
      {"order":"0x2","version":"3","created":"Mon, 01 Jan 2024 10:00:00 -0130"},
      {"order":"0x3","node_addr":"AAAA::0000::0000::0001","created":"2024-01-01","direction":"sell"},
      {"order":"0x4","node_addr":"AAAA::0000::0000::0002","created":"Mon, 01 Jan 2024 10:00:00"}]}]})"));
    const OrdersListResult r = ZyrGetListOrdersResponse().getOrdersList(params());
    EXPECT_EQ(r.errorText, "");
    ASSERT_EQ(r.orderRecords.size(), 3u);
    EXPECT_EQ(r.orderRecords[0], (std::map<std::string, std::string>{{"hash", "0x1"},
                                                                     {"node_addr", "AAAA::BBBB::CCCC::DDDD"},
                                                                     {"version", "3"},
                                                                     {"units", "1"},
                                                                     {"price_coins", "0.5"},
                                                                     {"timestamp", "0"},
                                                                     {"created", "2024-01-01 07:00:00"}}));
    EXPECT_EQ(r.orderRecords[1].at("created"), "2024-01-01");
    EXPECT_EQ(r.orderRecords[1].at("direction"), "sell");
    EXPECT_EQ(r.orderRecords[2].at("created"), "2024-01-01 10:00:00");

    s_node->setRawFixture(QStringLiteral("net_srv"), QStringLiteral(R"({"result":[{"errors":[{"code":5}]}]})"));
    const OrdersListResult failed = ZyrGetListOrdersResponse().getOrdersList(params());
    // The unwrapping already reports the node's error; the orders are not read.
    EXPECT_EQ(failed.errorText, " Code: 5");
    EXPECT_TRUE(failed.orderRecords.empty());
    EXPECT_FALSE(failed.nodeUnavailable);

    s_node->setSwitch(QStringLiteral("net_srv"), QStringLiteral("empty"));
    const OrdersListResult empty = ZyrGetListOrdersResponse().getOrdersList(params());
    EXPECT_TRUE(empty.nodeUnavailable);
    EXPECT_EQ(empty.errorText, "Node may not be available");

    const OrdersListResult refused = ZyrGetListOrdersResponse().getOrdersList({{"nodeUrl", s_node->url()}});
    EXPECT_FALSE(refused.nodeUnavailable);
    EXPECT_EQ(refused.errorText, "The network name is not specified");
}

TEST_F(NodeReplies, NodeListText)
{
    const QString table = QStringLiteral("Got 4 nodes:\n"
                                         "Address                 IPv4        Port  Timestamp\n"
                                         "AAAA::0000::0000::0001  10.0.0.1    8079  Mon, 01 Jan 2024\n"
                                         "AAAA::0000::0000::0001  10.0.0.2    8080  Mon, 01 Jan 2024\r\n"
                                         "BBBB::0000::0000::0002  10.0.1      8079  x\n"
                                         "BBBB::0000::0000::0003  10.0.0.1.5  8079  x\n"
                                         "BBBB::0000::0000::0004  10.0.0.1    0     x\n"
                                         "BBBB::0000::0000::000G  10.0.0.1    8079  x\n"
                                         "\n"
                                         "CCCC::0000::0000::0005\t10.0.0.5\t9000\r\n");
    s_node->setFixture(QStringLiteral("node list"), QJsonObject{{"result", table}});
    const auto nodes = ZyrGetNodeIPResponse().getNodeIPs(params());
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes.at("AAAA::0000::0000::0001"), (std::pair<std::string, int>{"10.0.0.2", 8080}));
    EXPECT_EQ(nodes.at("CCCC::0000::0000::0005"), (std::pair<std::string, int>{"10.0.0.5", 9000}));

    LogCapture log;
    s_node->setFixture(QStringLiteral("node list"), QJsonObject{{"result", "Got 0 nodes:\n"}});
    EXPECT_TRUE(ZyrGetNodeIPResponse().getNodeIPs(params()).empty());
    EXPECT_EQ(log.count("No valid node entries found in response"), 1);
}
