// The wallet's market-rate and volume lines against the "srv_dex" handler: the node has no
// such subcommands, so the frame answers -2 "unknown command %s". The lines are taken from
// what the wallet's requests send (recorded by the fake node) and checked against the text
// the request tests pin, so a change on either side shows here.
#include "app/requests/zyr_requests.h"
#include "chain/node/dex/dex_srv_test_support.h"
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
        std::vector<std::string> words;
        const QJsonArray recs = s_node->records();
        EXPECT_EQ(recs.size(), 1);
        if (recs.size() != 1)
            return words;
        for (const QJsonValue& w : recs.at(0).toObject().value(QStringLiteral("words")).toArray())
            words.push_back(w.toString().toStdString());
        return words;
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
