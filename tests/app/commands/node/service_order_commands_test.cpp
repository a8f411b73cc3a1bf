// Service order and service limit commands against the fake node.
#include "tests/app/commands/log_capture.h"
#include "tests/app/commands/node/node_test_util.h"

using namespace NodeCommandTest;

namespace {

class ServiceOrderCommands : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        // The key that names Pravon answers for that network alone, while the one without a
        // network serves the rest. A leftover of either would change the answers of later tests.
        for (const char* key : {"net_srv order find", "net_srv -net Pravon order find", "net_srv get_limits"})
            s_node->removeFixture(QString::fromLatin1(key));
    }
    std::string url() const { return s_node->url(); }
};

// Only the member, without outer braces, so that each test can wrap it in its own result object.
// The second order's date is not in the form the reader converts and so stays as the node wrote
// it.
const char* const kDunmoorOrders =
    R"("Dunmoor":[{"created":"2025-12-15 10:00:00","direction":"SERV_DIR_SELL","hash":"0xAB",)"
    R"("node_addr":"AAAA::BBBB::CCCC::DDDD","order":"0xAB","pkey":"0","price_token":"ZORB","price_unit":"SEC",)"
    R"("srv_uid":"VPN","units":"3600","version":"3"},{"created":"15.12.2025","hash":"0xCD",)"
    R"("node_addr":"0A1B::2C3D::4E5F::6789","order":"0xCD","srv_uid":"Stake"}])";

}  // namespace

TEST_F(ServiceOrderCommands, OrdersOfTheAskedNetworks)
{
    // A given network takes precedence over network_list, so Pravon is not asked. The filters
    // change names on the way: unit is sent as -price_unit and token_name as -price_token.
    EXPECT_EQ(run("ZyrGetListOrdersCommand",
                  R"({"network":"Dunmoor","network_list":["Pravon"],"direction":"sell","srv_uid":"0x01","unit":"SEC",)"
                  R"("token_name":"ZORB","price_min":"1","price_max":"9","nodeMode":"remote"})",
                  url()),
              std::string(R"({"result":{)") + kDunmoorOrders + "}}");
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"net_srv -net Dunmoor order find -direction sell -srv_uid 0x01 "
                                                       "-price_unit SEC -price_token ZORB -price_min 1 -price_max 9"});

    // Pravon answers with an error and no orders: it is left out, and both are logged.
    s_node->clear();
    s_node->setRawFixture(QStringLiteral("net_srv -net Pravon order find"),
                          R"({"result":[{"errors":[{"code":-1,"message":"boom"}]}]})");
    // The capture has to exist before the run whose messages it counts.
    LogCapture log;
    EXPECT_EQ(run("ZyrGetListOrdersCommand", R"({"network_list":["Pravon","Dunmoor","Dunmoor"]})", url()),
              std::string(R"({"result":{)") + kDunmoorOrders + "}}");
    // Each list entry is asked, repeats included: Pravon once and Dunmoor twice. The answer is
    // keyed by network, so Dunmoor still appears once.
    EXPECT_EQ(lines(*s_node).size(), 3u);
    EXPECT_EQ(log.count("[ZyrGetListOrdersCommand] orders not found."), 1);
    EXPECT_EQ(log.count("[ZyrGetListOrdersCommand] Code: -1 Message: boom"), 1);
}

TEST_F(ServiceOrderCommands, UnusableRepliesAndNoNetworks)
{
    s_node->clear();
    // Without a network, or with an empty name, the answer is an empty result and not an error.
    EXPECT_EQ(run("ZyrGetListOrdersCommand", R"({"nodeMode":"local"})", url()), R"({"result":{}})");
    EXPECT_EQ(run("ZyrGetListOrdersCommand", R"({"network":""})", url()), R"({"result":{}})");
    EXPECT_TRUE(lines(*s_node).empty());

    struct Case {
        const char* reply;
        const char* answer;
    };
    // An order needs both "order" and "node_addr"; entries lacking either are dropped, which can
    // leave an empty list. A result array whose first element has "orders" keeps its network even
    // if that is not a list. An empty array, a plain object or unreadable text leaves the network
    // out.
    const Case cases[] = {
        {R"({"result":[{"orders":[{"order":"0x1"},{"node_addr":"A"},7]}]})", R"({"result":{"Dunmoor":[]}})"},
        {R"({"result":[{"orders":"none"}]})", R"({"result":{"Dunmoor":[]}})"},
        {R"({"result":[]})", R"({"result":{}})"},
        {R"({"result":{"orders":[]}})", R"({"result":{}})"},
        {"not json", R"({"result":{}})"},
    };
    for (const Case& c : cases) {
        // Set as raw text, because one of the replies is not JSON at all.
        s_node->setRawFixture(QStringLiteral("net_srv order find"), QString::fromUtf8(c.reply));
        EXPECT_EQ(run("ZyrGetListOrdersCommand", R"({"network":"Dunmoor"})", url()), c.answer) << c.reply;
    }
}

TEST_F(ServiceOrderCommands, Limits)
{
    const char* params = R"({"network":"Dunmoor","srv_uid":"0x01","pr_hash":"0xP","cl_hash":"0xC"})";
    EXPECT_EQ(run("ZyrGetServiceLimitsCommand", params, url()), R"({"result":{"BYTES":"1048576","SEC":"3600"}})");
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"net_srv get_limits -net Dunmoor -srv_uid 0x01 "
                                                       "-provider_pkey_hash 0xP -client_pkey_hash 0xC"});
    // With no blank after "SEC:" the limits are not found, and the whole reply is returned as the
    // error, its quotes escaped because it is now a string.
    s_node->setRawFixture(QStringLiteral("net_srv get_limits"), R"({"result":"SEC:3600 BYTES: 1"})");
    EXPECT_EQ(run("ZyrGetServiceLimitsCommand", params, url()), R"({"error":"{\"result\":\"SEC:3600 BYTES: 1\"}"})");
    // The error here is also a JSON object carried as text, so a caller has to parse it a second
    // time to reach the reason.
    EXPECT_EQ(run("ZyrGetServiceLimitsCommand", R"({"network":"Dunmoor","srv_uid":"0x01","pr_hash":"0xP"})", url()),
              R"({"error":"{\"errors\":\"The cl_hash is not specified.\"}"})");
}
