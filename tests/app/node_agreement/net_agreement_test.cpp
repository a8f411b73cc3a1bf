// The wallet's network and node requests against the node's "net" and "node" handlers: the
// lines the wallet sends (recorded by the fake node) are accepted word for word by the
// handlers over a loaded test network, and the handlers' replies, served by the fake node, are
// read by the wallet's readers to the values the handlers wrote.
#include "tests/support/zyr_test_paths.h"
#include "app/commands/network/zyr_network_change_commands.h"
#include "app/commands/node/zyr_node_list_commands.h"
#include "app/json/json_document.h"
#include "app/requests/fee_response.h"
#include "app/requests/service_list_responses.h"
#include "app/requests/zyr_network_responses.h"
#include "app/requests/zyr_requests.h"
#include "chain/common/zyr_chain_common.h"
#include "chain/node/cli/zyr_chain_node_cli_node.h"
#include "chain/node/cli/zyr_chain_node_cli_net.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/net/zyr_chain_node.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"
#include "tests/chain/node/net/net_test_folder.h"
#include "tests/app/node_agreement/agreement_lines.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/sdk/net/global_db/gdb_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <json-c/json.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// The key paths of a JSON object ("fees/network/coins"), a chain's name under "processed" as "*".
void key_paths(const QJsonObject &a_obj, const std::string &a_prefix, std::set<std::string> *a_out)
{
    for (auto it = a_obj.begin(); it != a_obj.end(); ++it) {
        const std::string name = a_prefix == "status/processed/" ? "*" : it.key().toStdString();
        a_out->insert(a_prefix + name);
        if (it.value().isObject())
            key_paths(it.value().toObject(), a_prefix + name + "/", a_out);
    }
}

std::set<std::string> key_paths(const QJsonObject &a_obj)
{
    std::set<std::string> out;
    key_paths(a_obj, "", &out);
    return out;
}

// A fixture file of the fake node, as text.
std::string fixture_text(const char *a_file)
{
    std::ifstream in(zyr_test::fakenode_dir() + "/fixtures/" + a_file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

QJsonObject fixture_first(const char *a_file)
{
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(fixture_text(a_file))).object();
    return doc.value("result").toArray().at(0).toObject();
}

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
        net_test::QuietRuntime().start();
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
        return node_agreement::onlyLineWords(*s_node);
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

    // The node handler's last text as the fake node's answer to that command key.
    void serve_text(const char *a_key)
    {
        s_node->setFixture(QString::fromUtf8(a_key), QJsonObject{{"result", QString::fromUtf8(m_text ? m_text : "")}});
        s_node->clear();
    }
    // A command run once against the fake node, as the task runner runs it; its compact answer.
    template <class Command>
    std::string command(const char *a_name, const std::string &a_params)
    {
        Command c{a_name};
        CommandExecution::OperationContext context;
        context.nodeUrl = s_node->url();
        c.setOperationContext(context);
        return ZyrJsonDocument(c.executeCommand(ZyrJsonDocument::fromJson(a_params).object())).toJson();
    }
    std::string text() const { return m_text ? m_text : "(none)"; }
    // A node record of this network, stored as another node's list entry would be.
    void save_node(uint64_t a_addr, const char *a_host, uint16_t a_port)
    {
        std::vector<uint8_t> rec(ZYR_CHAIN_NODE_INFO_HEAD_SIZE + 1 + strlen(a_host), 0);
        auto *info = (zyr_chain_node_info_record_t *)rec.data();
        info->node_addr = a_addr;
        info->ext_port = a_port;
        info->ext_host_len = (uint8_t)strlen(a_host);
        memcpy(info->ext_host, a_host, strlen(a_host));
        ASSERT_EQ(zyr_chain_node_info_save(net, info), 0);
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

TEST_F(NetAgreement, TheWalletsControlLinesReachTheirSubcommands)
{
    // "go online": accepted, and the network is sent online.
    std::vector<std::string> go = sent<ZyrNetGoRequest>({{"network", "Dunmoor"}, {"network_active_type", "online"}});
    ASSERT_EQ(run(go), 0) << reply_text();
    EXPECT_EQ(zyr_chain_net_get_target_state(net), NET_STATE_ONLINE);
    (void)zyr_chain_net_stop(net);
    // "node add" with the wallet's port: the port is read (no "Unspecified port", -9) and the
    // request goes to the authorised nodes, of which this network has none.
    std::vector<std::string> add = sent<ZyrNodeAddRequest>({{"network", "Dunmoor"}, {"port", "8079"}});
    EXPECT_EQ(run(add), 2) << text();
    EXPECT_EQ(text(), "No server");
    // "node del" with the wallet's address: the direct removal, which needs this node's rights.
    std::vector<std::string> del = sent<ZyrNodeDelRequest>({{"network", "Dunmoor"}, {"addr", "AAAA::0000::0000::0002"}});
    EXPECT_EQ(run(del), -10) << text();
    EXPECT_EQ(text(), "You have no access rights");
}

TEST_F(NetAgreement, TheWalletsCommandsReadTheNetIdAndGoToReplies)
{
    ASSERT_EQ(run({"net", "-net", "Dunmoor", "get", "id"}), 0);
    serve("net get id");
    EXPECT_EQ(command<ZyrNetIdCommand>("ZyrNetIdCommand", R"({"network":"Dunmoor"})"),
              R"({"result":{"id":"0x000000000000D0E1","network":"Dunmoor"}})");

    ASSERT_EQ(run({"net", "-net", "Dunmoor", "go", "online"}), 0);
    (void)zyr_chain_net_stop(net);
    serve("net go online");
    EXPECT_EQ(command<ZyrNetworkGoToCommand>("ZyrNetworkGoToCommand", R"({"network":"Dunmoor","network_active_type":"online"})"),
              R"({"result":{"name":"Dunmoor","state":"NET_STATE_OFFLINE","targetState":"NET_STATE_ONLINE"}})")
        << reply_text();
}

TEST_F(NetAgreement, TheWalletReadsTheNodeListTable)
{
    // An empty list: the handler's text is no table, and the wallet says so.
    ASSERT_EQ(run({"node", "list", "-net", "Dunmoor"}), 0);
    serve_text("node list");
    EXPECT_EQ(command<ZyrNodeListCommand>("ZyrNodeListCommand", R"({"network":"Dunmoor"})"),
              R"({"error":"Node list:\nNo records\n"})");
    EXPECT_TRUE(ZyrGetNodeIPResponse().getNodeIPs({{"network", "Dunmoor"}, {"nodeUrl", s_node->url()}}).empty());

    save_node(0xAAAA000000000002ull, "10.0.0.5", 8079);
    save_node(0x0A1B2C3D4E5F6789ull, "192.168.40.17", 9000);
    ASSERT_EQ(run({"node", "list", "-net", "Dunmoor"}), 0);
    serve_text("node list");
    const auto ips = ZyrGetNodeIPResponse().getNodeIPs({{"network", "Dunmoor"}, {"nodeUrl", s_node->url()}});
    EXPECT_EQ(ips.size(), 2u) << text();
    using host_port = std::pair<std::string, int>;
    auto at = [&ips](const char *a_addr) { return ips.count(a_addr) ? ips.at(a_addr) : host_port{}; };
    EXPECT_EQ(at("AAAA::0000::0000::0002"), host_port("10.0.0.5", 8079)) << text();
    EXPECT_EQ(at("0A1B::2C3D::4E5F::6789"), host_port("192.168.40.17", 9000)) << text();

    const ZyrJsonObject rows = ZyrJsonDocument::fromJson(
        command<ZyrNodeListCommand>("ZyrNodeListCommand", R"({"network":"Dunmoor"})")).object();
    const ZyrJsonArray *list = rows.value("result").arrayPtr();
    ASSERT_NE(list, nullptr) << text();
    ASSERT_EQ(list->size(), 2) << text();
    std::map<std::string, ZyrJsonObject> by_addr;
    for (int i = 0; i < list->size(); i++)
        by_addr[list->at(i).toObject().value("node address").toString()] = list->at(i).toObject();
    ASSERT_EQ(by_addr.count("AAAA::0000::0000::0002"), 1u) << text();
    const ZyrJsonObject &first = by_addr["AAAA::0000::0000::0002"];
    EXPECT_EQ(first.value("ipv4").toString(), "10.0.0.5");
    EXPECT_EQ(first.value("port").toString(), "8079");
    // The handler's store time, as written (an RFC 822 date).
    const std::string date = first.value("date").toString();
    EXPECT_FALSE(date.empty()) << text();
    EXPECT_NE(text().find(date), std::string::npos) << date;
    ASSERT_EQ(by_addr.count("0A1B::2C3D::4E5F::6789"), 1u) << text();
    EXPECT_EQ(by_addr["0A1B::2C3D::4E5F::6789"].value("ipv4").toString(), "192.168.40.17");
}

// Every network fee reply of the fake node names a fee address the composition reads as it
// does when it pays the fee: the quick try's first Send composes against the default folder.
TEST(FakeNodeFeeFixtures, TheNetworkFeeAddressDecodes)
{
    for (const char *file : {"fixtures/net_get_fee.json", "fixtures/net_get_fee_road.json", "walk/net_get_fee.json"}) {
        std::ifstream in(zyr_test::fakenode_dir() + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        const QJsonObject first =
            QJsonDocument::fromJson(QByteArray::fromStdString(text.str())).object().value("result").toArray().at(0).toObject();
        const std::string addr = first.value("fees").toObject().value("network").toObject().value("addr").toString().toStdString();
        ASSERT_FALSE(addr.empty()) << file;
        zyr_chain_addr_t parsed;
        EXPECT_EQ(zyr_chain_addr_from_str_ex(&parsed, addr.c_str(), ZYR_CHAIN_ADDR_PARSE_REFUSE_BLANK), 0) << file << ": " << addr;
    }
}

TEST_F(NetAgreement, TheFakeNodesFixturesHaveTheHandlersShape)
{
    const struct {
        std::vector<std::string> words;
        const char *file;
    } replies[] = {
        {{"net", "list"}, "net_list.json"},
        {{"net", "-net", "Dunmoor", "get", "status"}, "net_get_status.json"},
        {{"net", "-net", "Dunmoor", "get", "fee"}, "net_get_fee.json"},
        {{"net", "-net", "Dunmoor", "get", "fee"}, "net_get_fee_road.json"},
        {{"net", "-net", "Dunmoor", "get", "id"}, "net_get_id.json"},
        {{"net", "-net", "Dunmoor", "go", "online"}, "net_go_online.json"},
    };
    for (const auto &r : replies) {
        ASSERT_EQ(run(r.words), 0) << r.file;
        (void)zyr_chain_net_stop(net);
        const QJsonObject handler =
            QJsonDocument::fromJson(QByteArray::fromStdString(reply_text())).array().at(0).toObject();
        std::set<std::string> fixture = key_paths(fixture_first(r.file));
        // The links of a network that is not offline: the fixtures' networks are online.
        if (!handler.value("status").toObject().contains("links"))
            for (const char *k : {"status/links", "status/links/active", "status/links/required"})
                fixture.erase(k);
        EXPECT_EQ(fixture, key_paths(handler)) << r.file << ": " << reply_text();
    }
    // The node list: the handler's two header lines, then its rows.
    save_node(0xAAAA000000000002ull, "10.0.0.5", 8079);
    ASSERT_EQ(run({"node", "list", "-net", "Dunmoor"}), 0);
    const std::string table =
        QJsonDocument::fromJson(QByteArray::fromStdString(fixture_text("node_list.json"))).object().value("result").toString().toStdString();
    std::vector<std::string> lines;
    std::istringstream in(text());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << text();
    EXPECT_EQ(table.rfind(lines[0] + "\nGot 2 nodes:\n" + lines[2] + "\n", 0), 0u) << table;
    EXPECT_EQ(run({"node", "add", "-net", "Dunmoor", "-port", "8079"}), 2);
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(fixture_text("node_add.json"))).object().value("result").toString(),
              QStringLiteral("Successfully added"))
        << "the handler's text of an added node";
}

}  // namespace
