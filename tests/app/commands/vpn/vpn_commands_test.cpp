// VPN order creation and the VPN server list against the fake node.
#include "app/commands/vpn/register_vpn_commands.h"
#include "app/commands/vpn/zyr_vpn_commands.h"
#include "app/commands/vpn/zyr_vpn_replies.h"
#include "app/requests/node_ip_table.h"
#include "tests/app/commands/log_capture.h"
#include "tests/app/commands/network/network_test_util.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Registers the VPN commands on the shared factory before every run, so no test depends on another
// having done it. The answer comes back as JSON text, which most tests compare whole, key order
// included.
std::string run(const std::string& name, const std::string& paramsJson, const std::string& nodeUrl)
{
    registerVpnCommands(ZyrWorkerFactory::instance());
    // The qualified name matters: a plain run(...) would find this function first and call itself
    // without end.
    return NetworkCommandTest::run(name, paramsJson, nodeUrl);
}

using NetworkCommandTest::lines;

// Adjacent literals join into one JSON object. The keys are the caller's names, and several differ
// from the node's switches: "amount" goes out as -price, "unit" as -price_unit, "token_name" as
// -price_token, "certName" as -cert and "addr" as -node_addr.
const char kOrderParams[] =
    R"({"network":"Dunmoor","direction":"sell","srv_uid":"1","amount":"2.5","unit":"SEC","token_name":"ZORB",)"
    R"("units":"3600","addr":"AAAA::BBBB::CCCC::DDDD","certName":"vpn_cert","region":"Pello","continent":"Europe",)"
    R"("nodeUrl":"http://127.0.0.1:1","nodeMode":"local"})";

class VpnCommands : public ZyrFakeNodeSuite {
protected:
    // The node outlives a single test, so replies set by one test would answer the next. Each test
    // starts with an empty request record, which the exact checks on lines() rely on, and without
    // replies under the three keys used here. A test that sets a new key must add it to this list.
    void SetUp() override
    {
        s_node->clear();
        for (const char* key : {"net_srv order create", "net_srv order find", "node list"})
            s_node->removeFixture(QString::fromLatin1(key));
    }
    std::string url() const { return s_node->url(); }
};

}  // namespace

TEST_F(VpnCommands, OrderCreatedWithItsHash)
{
    // The caller's "nodeUrl" names a closed port: the operation's node is asked all the same.
    EXPECT_EQ(run("ZyrCreateVPNOrder", kOrderParams, url()),
              R"({"result":{"hash":"0x00000000000000000000000000000000000000000000000000000000000000B5",)"
              R"("message":"VPN order successfully created","success":true}})");
    // Comparing with a one-element list also proves that creating an order costs a single request.
    // The switches are compared as one string, so their order counts too.
    EXPECT_EQ(lines(*s_node),
              std::vector<std::string>{"net_srv -net Dunmoor order create -direction sell -srv_uid 1 -price 2.5 "
                                       "-price_unit SEC -price_token ZORB -units 3600 -cert vpn_cert -region Pello "
                                       "-continent Europe -node_addr AAAA::BBBB::CCCC::DDDD"});
}

TEST_F(VpnCommands, NodeAnswersOtherThanACreatedOrderLineFail)
{
    struct Case {
        const char* reply;
        // The exact answer expected, or null where just the failure itself is checked and not its
        // wording.
        const char* answer;
    };
    // The \n and \r inside these raw literals are JSON escapes, so they become real line breaks
    // once the reply is parsed. The cases mark out the match: the words may follow other text
    // after a space or line break ("Not Created order 0xAB1" succeeds), but not a letter
    // ("XCreated").
    const Case cases[] = {
        {R"({"result":"Order placed\nCreated order 0xAB\n"})",
         R"({"result":{"hash":"0xAB","message":"VPN order successfully created","success":true}})"},
        // No hexadecimal hash after the words: the node's text is the error, as one line.
        {R"({"result":"Created order\r\n\r\nlater"})",
         R"({"error":"Created order later","result":{"message":"Created order later","success":false}})"},
        {R"({"result":"Created order 0xZZ"})",
         R"({"error":"Created order 0xZZ","result":{"message":"Created order 0xZZ","success":false}})"},
        {R"({"result":"Not Created order 0xAB1"})",
         R"({"result":{"hash":"0xAB1","message":"VPN order successfully created","success":true}})"},
        {R"({"result":"XCreated order 0xAB"})",
         R"({"error":"XCreated order 0xAB","result":{"message":"XCreated order 0xAB","success":false}})"},
        {R"({"result":[{"errors":[{"code":5,"message":"no cert"}]}]})", nullptr},
    };
    for (const Case& c : cases) {
        // Setting the same key again replaces the previous case's reply, so the cases can share
        // one node.
        s_node->setRawFixture(QStringLiteral("net_srv order create"), QString::fromUtf8(c.reply));
        const std::string answer = run("ZyrCreateVPNOrder", kOrderParams, url());
        if (c.answer)
            EXPECT_EQ(answer, c.answer) << c.reply;
        else
            EXPECT_NE(answer.find(R"("success":false)"), std::string::npos) << answer;
    }
}

TEST_F(VpnCommands, MissingParameterIsRefusedBeforeSending)
{
    // The unit is left out while the node's URL is a working one, so an empty request record can
    // only come from the parameter check. The message uses the switch's name, price_unit, rather
    // than the caller's key "unit".
    const std::string answer =
        run("ZyrCreateVPNOrder", R"({"network":"Dunmoor","direction":"sell","srv_uid":"1","amount":"1.0"})", url());
    EXPECT_EQ(answer, R"({"error":"The price_unit is not specified.","result":{"message":"The price_unit is not )"
                      R"(specified.","success":false}})");
    EXPECT_TRUE(lines(*s_node).empty());
}

TEST_F(VpnCommands, ReplyReaders)
{
    // The first break is a backslash followed by the letter n, the others are real ones. Both
    // kinds turn into a space, and the run \r\n\r\n gives one space, not four.
    EXPECT_EQ(ZyrVpnReplies::oneLine("a\\nb\r\n\r\nc\nd"), "a b c d");
    // The hash ends at the first character that is no hexadecimal digit, here the full stop.
    EXPECT_EQ(ZyrVpnReplies::createdOrderHash("Created order 0xAb12."), "0xAb12");
    EXPECT_EQ(ZyrVpnReplies::createdOrderHash("Created order 0x"), "");
    // A letter right after the digits rejects the whole hash; cutting it to 0x12 would report an
    // order that does not exist.
    EXPECT_EQ(ZyrVpnReplies::createdOrderHash("Created order 0x12g"), "");
    // A rejected match does not end the search: 0x1g is passed over and the later 0x2 is found.
    EXPECT_EQ(ZyrVpnReplies::createdOrderHash("bad Created order 0x1g then Created order 0x2"), "0x2");
}

namespace {

// The BBBB node comes first and again third, with AAAA between them, so grouping by node and
// sorting by address both show in the result. Orders 0x02 and 0x03 lack several fields on purpose.
const char kTwoNodeOrders[] =
    R"({"result":[{"orders":[)"
    R"({"order":"0x01","node_addr":"BBBB::0000::0000::0002","pkey":"0xP1","price_token":"ZORB","price_unit":"SEC",)"
    R"("price_coins":"1.5","price_mivanto":"1500000000000000000","units":"60","direction":"SERV_DIR_SELL",)"
    R"("srv_uid":"0x0000000000000001","version":3,"timestamp":1700000000},)"
    R"({"order":"0x02","node_addr":"AAAA::0000::0000::0001","pkey":"0xP2"},)"
    R"({"order":"0x03","node_addr":"BBBB::0000::0000::0002","pkey":"0xP3","price_coins":"2.0"}]}]})";

// The third node's port, 70000, is above 65535, and no order names that node.
const char kNodeTable[] =
    R"({"result":"Got 3 nodes:\nnode address ipv4 port timestamp\n)"
    R"(AAAA::0000::0000::0001 10.1.0.1 8079 1\nBBBB::0000::0000::0002 10.1.0.2 8089 1\n)"
    R"(CCCC::0000::0000::0003 10.1.0.3 70000 1\n"})";

}  // namespace

TEST_F(VpnCommands, ServersGroupedByNodeInAddressOrder)
{
    s_node->setRawFixture(QStringLiteral("net_srv order find"), QString::fromUtf8(kTwoNodeOrders));
    s_node->setRawFixture(QStringLiteral("node list"), QString::fromUtf8(kNodeTable));
    const QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(run(
        "ZyrGetVpnServerListCommand", R"({"network":"Dunmoor","srv_uid":"5","unit":"SEC"})", url()))).object();
    // "result" as the sole key means that no "error" came along with the servers.
    ASSERT_EQ(answer.keys(), QStringList{"result"});
    const QJsonArray servers = answer.value("result").toArray();
    ASSERT_EQ(servers.size(), 2);
    const QJsonObject a = servers.at(0).toObject(), b = servers.at(1).toObject();
    EXPECT_EQ(a.value("nodeAddr").toString(), "AAAA::0000::0000::0001");
    EXPECT_EQ(a.value("address").toString(), "10.1.0.1");
    EXPECT_EQ(a.value("port").toInt(), 8079);
    EXPECT_EQ(a.value("pkey").toString(), "0xP2");
    ASSERT_EQ(a.value("prices").toArray().size(), 1);
    // Two orders of one node: one server, prices in reply order, the first order's key.
    EXPECT_EQ(b.value("nodeAddr").toString(), "BBBB::0000::0000::0002");
    EXPECT_EQ(b.value("port").toInt(), 8089);
    EXPECT_EQ(b.value("pkey").toString(), "0xP1");
    const QJsonArray prices = b.value("prices").toArray();
    ASSERT_EQ(prices.size(), 2);
    // Numbers in the reply become text (version 3 gives "3"), and a field the order lacks, such as
    // "created", is an empty string instead of a missing key.
    EXPECT_EQ(prices.at(0).toObject(),
              QJsonObject({{"orderHash", "0x01"}, {"priceToken", "ZORB"}, {"priceMivanto", "1500000000000000000"},
                           {"price_coins", "1.5"}, {"priceUnit", "SEC"}, {"units", "60"}, {"created", ""},
                           {"timestamp", "1700000000"}, {"version", "3"}, {"direction", "SERV_DIR_SELL"},
                           {"srvUid", "0x0000000000000001"}}));
    EXPECT_EQ(prices.at(1).toObject().value("orderHash").toString(), "0x03");
    EXPECT_EQ(prices.at(1).toObject().value("price_coins").toString(), "2.0");
    // Order 0x03 names no token, and it does not inherit ZORB from order 0x01 of the same node.
    EXPECT_EQ(prices.at(1).toObject().value("priceToken").toString(), "");
    // The caller's service uid is replaced by 1; the other filters pass.
    EXPECT_EQ(lines(*s_node), (std::vector<std::string>{"net_srv -net Dunmoor order find -srv_uid 1 -price_unit SEC",
                                                        "node list -net Dunmoor"}));
}

TEST_F(VpnCommands, ServerListFailures)
{
    // The orders' nodes have no usable address in the node list (the only listed node serves no order).
    s_node->setRawFixture(QStringLiteral("net_srv order find"), QString::fromUtf8(kTwoNodeOrders));
    // AAAA serves an order but has no address here, while DDDD has an address but no order. The
    // table is therefore not empty, yet nothing matches, which gives a different error from the
    // empty table below.
    s_node->setRawFixture(QStringLiteral("node list"),
                          R"({"result":"AAAA::0000::0000::0001 unknown ip 0 1\nDDDD::0000::0000::0004 10.1.0.4 1 1\n"})");
    EXPECT_EQ(run("ZyrGetVpnServerListCommand", R"({"network":"Dunmoor"})", url()),
              R"({"error":"No servers received IP addresses"})");

    s_node->setRawFixture(QStringLiteral("node list"), R"({"result":"Got 0 nodes\n"})");
    EXPECT_EQ(run("ZyrGetVpnServerListCommand", R"({"network":"Dunmoor"})", url()),
              R"({"error":"Failed to get node IP addresses"})");

    // Orders without node addresses: the node list is not asked for.
    s_node->clear();
    // An order that names no node is left out quietly: the answer is an empty list, not an error.
    s_node->setRawFixture(QStringLiteral("net_srv order find"), R"({"result":[{"orders":[{"order":"0x1"}]}]})");
    EXPECT_EQ(run("ZyrGetVpnServerListCommand", R"({"network":"Dunmoor"})", url()), R"({"result":[]})");
    s_node->setRawFixture(QStringLiteral("net_srv order find"), R"({"result":[{"orders":[]}]})");
    EXPECT_EQ(run("ZyrGetVpnServerListCommand", R"({"network":"Dunmoor"})", url()), R"({"result":[]})");
    // Two runs, two requests: one order search each. Asking for the node list as well would have
    // made four. The count holds because the record was cleared just before these runs.
    EXPECT_EQ(lines(*s_node).size(), 2u);

    // The node does not answer: no orders, with the reason.
    s_node->setSwitch(QStringLiteral("net_srv"), QStringLiteral("empty"));
    // Here both keys are present, so a caller can tell an unreachable node from a network without
    // orders, which answers with the empty list alone.
    EXPECT_EQ(run("ZyrGetVpnServerListCommand", R"({"network":"Dunmoor"})", url()),
              R"({"error":"Node may not be available","result":[]})");
}

TEST(VpnNodeTable, UnreadableLinesPortsAndSizeRefused)
{
    // Only the first row survives: 65535 is the highest port taken. The others have 65536, 0, no
    // port, a negative one and one too large for an integer. The "x" in the last column does no
    // harm.
    const auto nodes = Zyr::readNodeIpTable(
        "Got 4 nodes\nAddress IPv4 Port Timestamp\nAAAA::0001 10.0.0.1 65535 x\nAAAA::0002 10.0.0.2 65536 x\n"
        "AAAA::0003 10.0.0.3 0 x\nAAAA::0004 10.0.0.4\nAAAA::0005 10.0.0.5 -1\nAAAA::0006 10.0.0.6 99999999999999999999\n");
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes.at("AAAA::0001"), std::make_pair(std::string("10.0.0.1"), 65535));

    std::string big = "AAAA::0001 10.0.0.1 80 x\n";
    // Padding with spaces makes the text one byte too long while its row stays readable, so the
    // empty result comes from the size alone. Cut back to exactly the limit, the same text is
    // read, so the bound is inclusive.
    big.resize(Zyr::kMaxNodeIpTableBytes + 1, ' ');
    EXPECT_TRUE(Zyr::readNodeIpTable(big).empty());
    big.resize(Zyr::kMaxNodeIpTableBytes);
    EXPECT_EQ(Zyr::readNodeIpTable(big).size(), 1u);
}
