// The exchange service's order commands against the wallet: the lines the wallet's requests
// send (recorded by the fake node) are accepted word for word by the node's handlers on a
// test network, and the handler's "orders" reply, served by the fake node, is read by the
// wallet's reader to the orders the handler wrote.
#include "tests/support/zyr_test_paths.h"
#include "app/commands/xchange/zyr_xchange_readers.h"
#include "app/json/json_document.h"
#include "app/requests/zyr_requests.h"
#include "chain/node/services/xchange/xchange_test_support.h"
#include "tests/app/node_agreement/agreement_lines.h"
#include "tests/fakenode/fakenode_client.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace xchange_test;

const uint256_t c_rate = {0, (uint128_t)2500000000000000000ull};  // 2.5

class XchangeAgreement : public XchangeFixture {
protected:
    static void SetUpTestSuite() { s_node = new ZyrFakeNode; }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    // The words of the line the request sends to the fake node.
    template <class Request>
    std::vector<std::string> sent(ZyrRequestParams a_params)
    {
        s_node->clear();
        a_params["nodeUrl"] = s_node->url();
        Request request{ZyrNodeTarget()};
        (void)request.requestToNode(a_params);
        return node_agreement::onlyLineWords(*s_node);
    }
    static inline ZyrFakeNode* s_node = nullptr;
};

TEST_F(XchangeAgreement, TheWalletsLinesAreAcceptedAsTheySendThem)
{
    zyr_hash_fast_t mine = order("TKN", 3000000000000000000ull, "KELP", c_rate);
    zyr_hash_fast_t theirs = order("ZORB", 900, "KELP", c_rate, &m_other);

    std::vector<std::string> all = sent<ZyrXchangeOrdersRequest>({{"network", "testnet"}});
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(run(all), 0) << reply_text();
    EXPECT_NE(reply_text().find("\"total_orders\":2"), std::string::npos) << reply_text();

    // The wallet's own orders: its address as -addr (the -seller and -status it may add too).
    std::vector<std::string> own = sent<ZyrXchangeOrdersRequest>(
        {{"network", "testnet"}, {"wallet_address", seller_text(m_seller)}, {"seller", seller_text(m_other)},
         {"status", "opened"}});
    EXPECT_EQ(run(own), 0) << reply_text();
    EXPECT_NE(reply_text().find(node_test::hex(mine)), std::string::npos) << reply_text();
    EXPECT_EQ(reply_text().find(node_test::hex(theirs)), std::string::npos) << reply_text();

    std::vector<std::string> remove = sent<ZyrXchangeOrederRemoveRequest>(
        {{"network", "testnet"}, {"tx_hash", node_test::hex(mine)}, {"wallet", "xseller"}, {"fee", "0.05"}});
    EXPECT_EQ(run(remove), 0) << reply_text();
    EXPECT_NE(reply_text().find("\"status\":\"success\""), std::string::npos) << reply_text();
}

TEST_F(XchangeAgreement, TheWalletReadsTheHandlersOrders)
{
    zyr_hash_fast_t root = order("ZORB", 1000, "KELP", c_rate);
    zyr_hash_fast_t current = buy(root, "ZORB", 600, "KELP", c_rate);
    ASSERT_EQ(run({"srv_xchange", "orders", "-net", "testnet"}), 0);
    const std::string reply = json_object_to_json_string_ext(m_reply, JSON_C_TO_STRING_PLAIN);

    s_node->setFixture(QStringLiteral("srv_xchange orders"),
                       QJsonObject{{"result", QJsonDocument::fromJson(QByteArray::fromStdString(reply)).array()}});
    s_node->clear();
    ZyrXchangeOrdersRequest request{ZyrNodeTarget()};
    Zyr::ZyrJsonResult answer = request.requestToNode({{"network", "testnet"}, {"nodeUrl", s_node->url()}});
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(answer.text);
    ASSERT_FALSE(doc.hasError()) << answer.text;

    ZyrJsonObject out;
    ZyrXchangeReaders::readOrders(doc.object().value("result"), "testnet", out);
    const ZyrJsonArray orders = out.value("testnet").toArray();
    ASSERT_EQ(orders.size(), 1) << ZyrJsonDocument(out).toJson();
    const ZyrJsonObject o = orders.at(0).toObject();
    EXPECT_EQ(o.value("order_hash").toString(), node_test::hex(current));
    EXPECT_EQ(o.value("order_root").toString(), node_test::hex(root));
    EXPECT_EQ(o.value("sell_token").toString(), "ZORB");
    EXPECT_EQ(o.value("buy_token").toString(), "KELP");
    EXPECT_EQ(o.value("pair").toString(), "ZORB/KELP");
    EXPECT_EQ(o.value("rate").toString(), "2.5");
    EXPECT_EQ(o.value("amount_mivanto").toString(), "600");
    EXPECT_EQ(o.value("amount").toString(), "0.0000000000000006");
    EXPECT_EQ(o.value("owner_addr").toString(), seller_text(m_seller));
    EXPECT_EQ(o.value("availability").toString(), "cancel_only");
    EXPECT_EQ(o.value("network").toString(), "testnet");
}

// The fake node's own fixtures of these two commands have the handlers' shape.
TEST_F(XchangeAgreement, TheFakeNodesFixturesHaveTheHandlersShape)
{
    auto keysOf = [](const QJsonObject& o) {
        QStringList k = o.keys();
        k.sort();
        return k.join(QLatin1Char(','));
    };
    auto fixture = [](const char* name) {
        QFile f(QString::fromStdString(zyr_test::fakenode_dir() + "/fixtures/") + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("result")).toArray().at(0).toObject();
    };

    order("ZORB", 1000, "KELP", c_rate);
    ASSERT_EQ(run({"srv_xchange", "orders", "-net", "testnet"}), 0);
    const QJsonObject handler =
        QJsonDocument::fromJson(QByteArray::fromStdString(reply_text())).object();
    const QJsonObject stored = fixture("srv_xchange_orders.json");
    EXPECT_EQ(keysOf(stored), keysOf(handler));
    EXPECT_EQ(keysOf(stored.value("orders").toArray().at(0).toObject()),
              keysOf(handler.value("orders").toArray().at(0).toObject()));

    zyr_hash_fast_t mine = order("TKN", 3000000000000000000ull, "KELP", c_rate);
    ASSERT_EQ(run({"srv_xchange", "order", "remove", "-net", "testnet", "-order", node_test::hex(mine), "-w", "xseller",
                   "-fee", "0.05"}),
              0);
    EXPECT_EQ(keysOf(fixture("srv_xchange_order_remove.json")),
              keysOf(QJsonDocument::fromJson(QByteArray::fromStdString(reply_text())).object()));
}

} // namespace
