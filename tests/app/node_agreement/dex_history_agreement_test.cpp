// "srv_dex history" against the wallet's market-statistics request: the two lines it sends (the
// plain one and the one with "-period") are recorded by the fake node and run word for word by
// the handler over a real ledger with the history store on. The handler has no "stats" view:
// both lines are answered -2 "bad view stats, ...", with no reply object, and the chart's
// container rule finds no "stats" in that answer, so the wallet keeps its own statistics.
#include "app/requests/zyr_requests.h"
#include "app/ui/srv_dex/zyr_srv_dex_trade_reader.h"
#include "chain/node/dex/dex_srv_test_support.h"
#include "tests/app/node_agreement/agreement_lines.h"
#include "tests/fakenode/fakenode_client.h"


namespace {

using namespace dex_test;

class DexHistoryAgreement : public DexSrvFixture {
protected:
    static void SetUpTestSuite() { s_node = new ZyrFakeNode; }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    void TearDown() override
    {
        zyr_dex::s_dex_history_enabled = false;
        DexSrvFixture::TearDown();
    }
    std::vector<std::string> sent(ZyrRequestParams a_params)
    {
        s_node->clear();
        a_params["nodeUrl"] = s_node->url();
        ZyrSrvDexMarketStatsRequest request{ZyrNodeTarget()};
        (void)request.requestToNode(a_params);
        return node_agreement::onlyLineWords(*s_node);
    }
    static inline ZyrFakeNode *s_node = nullptr;
};

TEST_F(DexHistoryAgreement, TheWalletsStatsLinesAreABadView)
{
    cache_on();
    zyr_dex::s_dex_history_enabled = true;
    stored("KELP", "ZORB", 5000000000000000000ull, 10);
    for (ZyrRequestParams params : {ZyrRequestParams{{"network", "testnet"}, {"pair", "KELP/ZORB"}},
                                    ZyrRequestParams{{"network", "testnet"}, {"pair", "KELP/ZORB"}, {"period", "1d"}}}) {
        std::vector<std::string> line = sent(params);
        ASSERT_GE(line.size(), 6u);
        EXPECT_EQ(line[1], "history");
        cli_result c = run_cli(line);
        EXPECT_EQ(c.rc, -2) << c.text();
        EXPECT_EQ(c.error(), "bad view stats, use: events | summary | ohlc | volume");
        const QByteArray reply = QByteArray::fromStdString("{\"result\":" + c.text() + "}");
        const ZyrJsonObject root = ZyrSrvDexTradeReader::parse(reply).toObject();
        EXPECT_TRUE(ZyrSrvDexTradeReader::container(root).value("stats").toObject().isEmpty()) << c.text();
        EXPECT_EQ(c.text().find("\"command\""), std::string::npos) << c.text();
    }
}

} // namespace
