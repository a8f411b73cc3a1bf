// The DEX service's orders listing against the wallet: the line the wallet's orders request
// sends (recorded by the fake node) is run word for word by the "srv_dex" handler over a real
// ledger, and the handler's reply is read by the DEX screens' reply reader to the orders the
// handler listed, with the cache off and on.
#include "tests/support/zyr_test_paths.h"
#include "app/requests/zyr_requests.h"
#include "app/ui/srv_dex/zyr_srv_dex_reply_reader.h"
#include "chain/node/dex/dex_srv_test_support.h"
#include "tests/app/node_agreement/agreement_lines.h"
#include "tests/fakenode/fakenode_client.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace dex_test;

class DexAgreement : public DexSrvFixture {
protected:
    static void SetUpTestSuite() { s_node = new ZyrFakeNode; }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    // The words of the line the orders request sends.
    std::vector<std::string> sent(ZyrRequestParams a_params)
    {
        s_node->clear();
        a_params["nodeUrl"] = s_node->url();
        ZyrSrvDexOrdersRequest request{ZyrNodeTarget()};
        (void)request.requestToNode(a_params);
        return node_agreement::onlyLineWords(*s_node);
    }
    static inline ZyrFakeNode* s_node = nullptr;
};

TEST_F(DexAgreement, TheWalletsOrdersLineIsRunAndItsReplyRead)
{
    zyr_hash_fast_t ask = compose("KELP", "ZORB", u(4000000000000000000ull), 0x80 | 25, cents(250));
    zyr_hash_fast_t ask_tail = partial(ask, ask, "KELP", 4000000000000000000ull, 3000000000000000000ull);
    zyr_hash_fast_t bid = compose("ZORB", "KELP", u(5000000000000000000ull), 100, cents(200));
    compose("ZORB", "TKN", u(7), 0);

    std::vector<std::string> line =
        sent({{"network", "testnet"}, {"pair", "KELP/ZORB"}, {"seller", m_seller_text}});
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line[0], "srv_dex");
    EXPECT_EQ(line[1], "orders");
    for (bool cached : {false, true}) {
        if (cached)
            cache_on();
        cli_result c = run_cli(line);
        ASSERT_EQ(c.rc, 0) << c.text();
        const QByteArray reply = QByteArray::fromStdString("{\"result\":" + c.text() + "}");

        QList<ZyrSrvDexOrderItem> orders;
        ZyrSrvDexReplyReader("KELP", "ZORB", "testnet").parseOrders(reply, orders);
        ASSERT_EQ(orders.size(), 2) << c.text();
        const ZyrSrvDexOrderItem* a = nullptr;
        const ZyrSrvDexOrderItem* b = nullptr;
        for (const ZyrSrvDexOrderItem& o : orders)
            (o.side == QLatin1String("ask") ? a : b) = &o;
        ASSERT_TRUE(a && b) << c.text();
        EXPECT_EQ(a->hash.toStdString(), hex(ask));
        EXPECT_EQ(a->tailHash.toStdString(), hex(ask_tail));
        EXPECT_EQ(a->valueSell, QStringLiteral("3.0"));
        EXPECT_EQ(a->amountTotal, QStringLiteral("4.0"));
        EXPECT_EQ(a->filledPct, 25);
        EXPECT_EQ(a->minFillPct, 25);
        EXPECT_EQ(a->minFillPolicy, QStringLiteral("min_from_origin"));
        EXPECT_EQ(a->minFillValue, QStringLiteral("1.0"));
        EXPECT_EQ(a->seller.toStdString(), m_seller_text);
        EXPECT_EQ(a->pair, QStringLiteral("KELP/ZORB"));
        EXPECT_EQ(b->hash.toStdString(), hex(bid));
        EXPECT_EQ(b->tailHash.toStdString(), hex(bid));
        EXPECT_EQ(b->minFillPolicy, QStringLiteral("aon"));
        EXPECT_EQ(b->filledPct, 0);
        // The creation time the handler wrote as RFC 822 text reads back to its "ts".
        for (size_t i = 0; i < json_object_array_length(c.orders()); i++) {
            json_object* o = json_object_array_get_idx(c.orders(), i);
            if (str(o, "root") == hex(ask)) {
                EXPECT_EQ(std::to_string(a->timestamp), str(o, "ts"));
            }
        }
        EXPECT_GT(a->timestamp, 0);
    }
}

// The fake node's orders fixture has the handler's shape: the same keys in the reply object
// and in an order of one pair with a minimum counted from the origin.
TEST_F(DexAgreement, TheFakeNodesOrdersFixtureHasTheHandlersShape)
{
    auto keysOf = [](const QJsonObject& o) {
        QStringList k = o.keys();
        k.sort();
        return k.join(QLatin1Char(','));
    };
    QFile f(QString::fromStdString(zyr_test::fakenode_dir() + "/fixtures/srv_dex_orders.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(f.readAll()).object().value("result").toArray().at(0).toObject();

    compose("ZORB", "KELP", u(12), 0x80 | 50);
    cli_result c = run_cli({"srv_dex", "orders", "-net", "testnet", "-pair", "KELP/ZORB"});
    ASSERT_EQ(c.rc, 0);
    const QJsonObject handler =
        QJsonDocument::fromJson(QByteArray::fromStdString(c.text())).array().at(0).toObject();
    EXPECT_EQ(keysOf(stored), keysOf(handler));
    EXPECT_EQ(keysOf(stored.value("orders").toArray().at(0).toObject()),
              keysOf(handler.value("orders").toArray().at(0).toObject()));
}

} // namespace
