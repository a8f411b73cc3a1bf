// The wallet's market-rate and volume lines against the "srv_dex" handler: the node has no
// such subcommands, so the frame answers -2 "unknown command %s". The lines are taken from
// what the wallet's requests send (recorded by the fake node) and checked against the text
// the request tests pin, so a change on either side shows here.
#include "app/requests/zyr_requests.h"
#include "app/ui/srv_dex/zyr_srv_dex_order_book.h"
#include "app/ui/srv_dex/zyr_srv_dex_previews.h"
#include "chain/node/dex/dex_srv_test_support.h"
#include "tests/app/node_agreement/agreement_lines.h"
#include "tests/fakenode/fakenode_client.h"

#include <QJsonArray>
#include <QJsonObject>

#include <sstream>

namespace {

using namespace dex_test;

class DexBookAgreement : public DexSrvFixture {
protected:
    static void SetUpTestSuite() { s_node = new ZyrFakeNode; }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    template <class R> std::vector<std::string> sent(ZyrRequestParams a_params)
    {
        s_node->clear();
        a_params["nodeUrl"] = s_node->url();
        R request{ZyrNodeTarget()};
        (void)request.requestToNode(a_params);
        return node_agreement::onlyLineWords(*s_node);
    }
    static std::vector<std::string> split(const std::string& a_line)
    {
        std::istringstream in(a_line);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        return words;
    }
    static inline ZyrFakeNode* s_node = nullptr;
};

TEST_F(DexBookAgreement, MarketRateAndVolumeLinesAreUnknownCommands)
{
    compose("KELP", "ZORB", u(50), 0);
    const ZyrRequestParams pair{{"network", "Dunmoor"}, {"pair", "ZORB/QAV"}};
    ZyrRequestParams rate = pair, volume = pair;
    rate["to"] = "200";
    volume["bucket"] = "60";
    volume["token"] = "ZORB";
    struct row {
        std::vector<std::string> words;
        const char* pinned;
        const char* message;
    } rows[] = {
        {sent<ZyrSrvDexMarketRateRequest>(rate), "srv_dex market_rate -net Dunmoor -pair ZORB/QAV -to 200",
         "unknown command market_rate"},
        {sent<ZyrSrvDexVolumeRequest>(volume), "srv_dex volume -net Dunmoor -pair ZORB/QAV -bucket 60",
         "unknown command volume"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(r.words, split(r.pinned));
        for (bool cached : {false, true}) {
            if (cached)
                cache_on();
            // On the test's own network too: the name decides before the network is looked up.
            for (const char* net : {"Dunmoor", "testnet"}) {
                std::vector<std::string> words = r.words;
                words[3] = net;
                cli_result c = run_cli(words);
                EXPECT_EQ(c.rc, -2) << r.pinned;
                EXPECT_EQ(c.error(), r.message);
                EXPECT_EQ(json_object_array_length(c.reply), 1u) << c.text();
            }
        }
        cache_off();
    }
}

} // namespace

namespace {

using namespace dex_test;

class DexBookReaders : public DexBookAgreement {};

// The wallet's order-book line, run by the handler, read by the chart's order-book reader.
TEST_F(DexBookReaders, TheOrderBookLineIsReadByTheChartsReader)
{
    compose("KELP", "ZORB", u(2000000000000000000ull), 0, cents(125));
    compose("KELP", "ZORB", u(1000000000000000000ull), 0, cents(150));
    compose("ZORB", "KELP", u(2400000000000000000ull), 0, cents(120));
    ZyrRequestParams params{{"network", "testnet"}, {"pair", "ZORB/KELP"}};
    std::vector<std::string> line = sent<ZyrSrvDexOrderBookRequest>(params);
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line[1], "orderbook");
    for (bool cached : {false, true}) {
        if (cached)
            cache_on();
        cli_result c = run_cli(line);
        ASSERT_EQ(c.rc, 0) << c.text();
        ZyrSrvDexOrderBookReply book;
        ASSERT_EQ(ZyrSrvDexOrderBook::read(QByteArray::fromStdString("{\"result\":" + c.text() + "}"), book),
                  ZyrSrvDexOrderBook::Ok);
        EXPECT_EQ(book.bestAsk, QStringLiteral("1.25"));
        EXPECT_EQ(book.bestBid, QStringLiteral("1.2"));
        EXPECT_EQ(book.spread, QStringLiteral("0.05"));
        EXPECT_EQ(book.mid, QStringLiteral("1.225"));
        EXPECT_EQ(book.skippedLevels, 0);
        ASSERT_EQ(book.asks.size(), 2);
        ASSERT_EQ(book.bids.size(), 1);
        EXPECT_EQ(book.asks[0].price, QStringLiteral("1.25"));
        EXPECT_EQ(book.asks[0].volumeBase, QStringLiteral("2.0"));
        EXPECT_EQ(book.asks[0].volumeQuote, QStringLiteral("2.5"));
        EXPECT_EQ(book.asks[0].ordersCount, 1);
        EXPECT_EQ(book.bids[0].volumeBase, QStringLiteral("2.0"));
        EXPECT_EQ(book.bids[0].volumeQuote, QStringLiteral("2.4"));
    }
}

// The wallet's slippage line, run by the handler, read by the slippage preview's reader, both
// as the handler's one object and as the array the node sends it in.
TEST_F(DexBookReaders, TheSlippageLineAndThePreviewReader)
{
    compose("KELP", "ZORB", u(1000000000000000000ull), 0, cents(100));
    compose("KELP", "ZORB", u(1000000000000000000ull), 0, cents(110));
    ZyrRequestParams params{{"network", "testnet"}, {"pair", "KELP/ZORB"}, {"value", "2.0"}, {"side", "buy"},
                            {"unit", "base"}};
    std::vector<std::string> line = sent<ZyrSrvDexSlippageRequest>(params);
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line[1], "slippage");
    for (bool cached : {false, true}) {
        if (cached)
            cache_on();
        cli_result c = run_cli(line);
        ASSERT_EQ(c.rc, 0) << c.text();
        const std::string object = json_object_to_json_string_ext(json_object_array_get_idx(c.reply, 0),
                                                                  JSON_C_TO_STRING_PLAIN);
        ZyrSrvDexPreviews::Slippage s =
            ZyrSrvDexPreviews::readSlippage(QByteArray::fromStdString("{\"result\":" + object + "}"));
        EXPECT_TRUE(s.row.hasLiquidity);
        EXPECT_EQ(s.row.effectivePrice, QStringLiteral("1.05"));
        EXPECT_EQ(s.row.bestPrice, QStringLiteral("1.0"));
        EXPECT_EQ(s.row.slippagePct, QStringLiteral("5.0"));
        EXPECT_EQ(s.row.receive, QStringLiteral("2.0"));
        EXPECT_EQ(s.row.spend, QStringLiteral("2.1"));
        EXPECT_EQ(s.row.levelsUsed, 2);
        EXPECT_TRUE(s.row.totallyFilled);
        // The reply as the node sends it: the array holding that object.
        ZyrSrvDexPreviews::Slippage wrapped =
            ZyrSrvDexPreviews::readSlippage(QByteArray::fromStdString("{\"result\":" + c.text() + "}"));
        EXPECT_TRUE(wrapped.row.hasLiquidity);
        EXPECT_EQ(wrapped.row.effectivePrice, QStringLiteral("1.05"));
        EXPECT_EQ(wrapped.row.levelsUsed, 2);
    }
}

} // namespace
