// "srv_dex find_matches" against the wallet: the line the wallet's find-matches request sends
// (recorded by the fake node) is run word for word by the handler over a real ledger, with the
// cache off and on, and the reply has what the DEX screen reads: the first result object's
// "matches", each with root, tail, rate, spend and receive.
#include "app/requests/zyr_requests.h"
#include "chain/node/dex/dex_srv_test_support.h"
#include "tests/app/node_agreement/agreement_lines.h"
#include "tests/fakenode/fakenode_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace dex_test;

std::string hex_of(const zyr_hash_fast_t &h)
{
    char b[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&h, b);
    return b;
}

class DexFindMatchesAgreement : public DexSrvFixture {
protected:
    static void SetUpTestSuite() { s_node = new ZyrFakeNode; }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    std::vector<std::string> sent(ZyrRequestParams a_params)
    {
        s_node->clear();
        a_params["nodeUrl"] = s_node->url();
        ZyrSrvDexFindMatchesRequest request{ZyrNodeTarget()};
        (void)request.requestToNode(a_params);
        return node_agreement::onlyLineWords(*s_node);
    }
    static inline ZyrFakeNode *s_node = nullptr;
};

TEST_F(DexFindMatchesAgreement, TheWalletsLineIsRunAndItsMatchesRead)
{
    zyr_hash_fast_t ask = stored("KELP", "ZORB", 5000000000000000000ull, 10, 0, 0, cents(100));
    zyr_hash_fast_t bid = stored("ZORB", "KELP", 8000000000000000000ull, 11, 0, 0, cents(200));
    zyr_chain_addr_t l_taker = node_test::addr(0x42, c_ledger_net);
    const std::string taker = zyr_chain_addr_to_str_static_(&l_taker).s;
    std::vector<std::string> line = sent({{"network", "testnet"},
                                          {"order", hex_of(ask)},
                                          {"wallet_address", taker}});
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line[0], "srv_dex");
    EXPECT_EQ(line[1], "find_matches");
    for (bool cached : {false, true}) {
        if (cached)
            cache_on();
        cli_result c = run_cli(line);
        ASSERT_EQ(c.rc, 0) << c.text();
        const QJsonObject reply =
            QJsonDocument::fromJson(QByteArray::fromStdString("{\"result\":" + c.text() + "}")).object();
        const QJsonObject data = reply.value("result").toArray().first().toObject();
        const QJsonArray matches = data.value("matches").toArray();
        ASSERT_EQ(matches.size(), 1) << c.text();
        const QJsonObject m = matches.at(0).toObject();
        EXPECT_EQ(m.value("tail").toString().toStdString(), hex_of(bid));
        EXPECT_EQ(m.value("root").toString().toStdString(), hex_of(bid));
        EXPECT_EQ(m.value("rate").toString(), QStringLiteral("2.0"));
        EXPECT_EQ(m.value("spend").toString(), QStringLiteral("4.0 KELP"));
        EXPECT_EQ(m.value("receive").toString(), QStringLiteral("8.0 ZORB"));
        EXPECT_EQ(data.value("fill_pct").toString(), QStringLiteral("80.00"));
    }
}

} // namespace
