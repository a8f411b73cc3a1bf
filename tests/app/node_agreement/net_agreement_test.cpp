// The wallet's network and node requests against the node's "net" and "node" handlers: the
// lines the wallet sends (recorded by the fake node) are accepted word for word by the
// handlers over a loaded test network, and the handlers' replies, served by the fake node, are
// read by the wallet's readers to the values the handlers wrote.
#include "app/json/json_document.h"
#include "app/requests/fee_response.h"
#include "app/requests/zyr_network_responses.h"
#include "app/requests/zyr_requests.h"
#include "chain/node/cli/zyr_chain_node_cli_node.h"
#include "chain/node/net/zyr_chain_net_cli.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"
#include "tests/chain/node/net/net_test_folder.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/sdk/net/global_db/gdb_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <json-c/json.h>

namespace {

class NetAgreement : public gdb_test::GdbFixture {
protected:
    static void SetUpTestSuite() { s_node = new ZyrFakeNode; }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    void SetUp() override
    {
        GdbFixture::SetUp();
        ASSERT_EQ(zyr_events_init(1, 0), 0);
        ASSERT_EQ(zyr_events_start(), 0);
        static zyr_link_manager_callbacks_t s_cb = {};
        s_cb.fill_net_info = [](zyr_link_t *) { return false; };
        s_cb.link_request = [](uint64_t) {};
        ASSERT_EQ(zyr_link_manager_init(&s_cb), 0);
        m_old = g_node_addr;
        g_node_addr.uint64 = 0x1111222233334444ull;
        folder.net("Dunmoor", "id=0xD0E1\nnode-role=full\nnative_ticker=ZORB\n");
        folder.chain("Dunmoor", "main", 1);
        ASSERT_EQ(folder.start(), 0);
        net = zyr_chain_net_by_name("Dunmoor");
        ASSERT_NE(net, nullptr);
        ASSERT_EQ(zyr_chain_net_load(net), 0);
    }
    void TearDown() override
    {
        json_object_put(m_reply);
        free(m_text);
        zyr_link_manager_deinit();
        zyr_chain_net_deinit();
        zyr_events_stop_all();
        zyr_proc_thread_deinit();
        g_node_addr = m_old;
        GdbFixture::TearDown();
    }
    // The words of the line the request sends to the fake node.
    template <class Request>
    std::vector<std::string> sent(ZyrRequestParams a_params)
    {
        s_node->clear();
        a_params["nodeUrl"] = s_node->url();
        Request request{ZyrNodeTarget()};
        (void)request.requestToNode(a_params);
        std::vector<std::string> words;
        const QJsonArray recs = s_node->records();
        EXPECT_EQ(recs.size(), 1);
        if (recs.size() != 1)
            return words;
        for (const QJsonValue &w : recs.at(0).toObject().value(QStringLiteral("words")).toArray())
            words.push_back(w.toString().toStdString());
        return words;
    }
    // The words through the handler of their command; its result.
    int run(std::vector<std::string> a_words)
    {
        std::vector<char *> argv;
        for (std::string &w : a_words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        json_object_put(m_reply);
        m_reply = json_object_new_array();
        free(m_text);
        m_text = nullptr;
        if (!a_words.empty() && a_words[0] == "node")
            return zyr_chain_node_cli_node((int)a_words.size(), argv.data(), (void **)&m_text);
        return zyr_chain_net_cli_net((int)a_words.size(), argv.data(), m_reply, 2);
    }
    std::string reply_text() const { return json_object_to_json_string_ext(m_reply, JSON_C_TO_STRING_PLAIN); }
    // The handler's last reply as the fake node's answer to that command key.
    void serve(const char *a_key)
    {
        s_node->setFixture(QString::fromUtf8(a_key),
                           QJsonObject{{"result", QJsonDocument::fromJson(QByteArray::fromStdString(reply_text())).array()}});
        s_node->clear();
    }

    static inline ZyrFakeNode *s_node = nullptr;
    net_test::LogLines log;
    net_test::ConfigFolder folder;
    zyr_chain_net_t *net = nullptr;
    json_object *m_reply = nullptr;
    char *m_text = nullptr;
    zyr_stream_node_addr_t m_old = {};
};

TEST_F(NetAgreement, TheWalletsLinesAreAcceptedAsTheySendThem)
{
    struct {
        const char *what;
        std::vector<std::string> words;
    } lines[] = {
        {"net list", sent<ZyrListNetworksRequest>({})},
        {"get status", sent<ZyrNetworkStatusRequest>({{"network", "Dunmoor"}})},
        {"get fee", sent<ZyrFeeRequest>({{"network", "Dunmoor"}})},
        {"get id", sent<ZyrNetworkIdRequest>({{"network", "Dunmoor"}})},
        {"node list", sent<ZyrNodeListRequest>({{"network", "Dunmoor"}})},
        {"node dump", sent<ZyrNodeDumpRequest>({{"network", "Dunmoor"}})},
    };
    for (auto &l : lines) {
        ASSERT_FALSE(l.words.empty()) << l.what;
        EXPECT_EQ(run(l.words), 0) << l.what << ": " << reply_text() << (m_text ? m_text : "");
    }
}

TEST_F(NetAgreement, TheWalletReadsTheHandlersReplies)
{
    ASSERT_EQ(run({"net", "list"}), 0);
    serve("net list");
    ZyrListNetworksResponse list{ZyrNodeTarget()};
    EXPECT_EQ(list.getListNetworks({{"nodeUrl", s_node->url()}}), std::vector<std::string>{"Dunmoor"});

    ASSERT_EQ(run({"net", "-net", "Dunmoor", "get", "status"}), 0);
    serve("net get status");
    ZyrNetworkStatusResponse status{ZyrNodeTarget()};
    std::string error;
    NetworkSpace::NetworkStatus st = status.getNetworkStatus({{"network", "Dunmoor"}, {"nodeUrl", s_node->url()}}, &error);
    EXPECT_EQ(error, "") << reply_text();
    EXPECT_EQ(st.networkName, "Dunmoor");
    EXPECT_EQ(st.nodeAddress, "1111::2222::3333::4444");
    EXPECT_EQ(st.currentState, "NET_STATE_OFFLINE");
    EXPECT_EQ(st.targetState, "NET_STATE_OFFLINE");

    ASSERT_EQ(run({"net", "-net", "Dunmoor", "get", "fee"}), 0);
    serve("net get fee");
    ZyrFeeResponse fee{ZyrNodeTarget()};
    error.clear();
    NetworkSpace::FeeInfoStruct f = fee.getFee({{"network", "Dunmoor"}, {"nodeUrl", s_node->url()}}, &error);
    EXPECT_EQ(f.netFeeCoins, "0.0") << reply_text() << " " << error;
    EXPECT_EQ(f.netFeeMivanto, "0");
    EXPECT_EQ(f.netFeeTicker, "ZORB");
}

}  // namespace
