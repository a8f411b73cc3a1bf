// The "node" command over a loaded network: adding records directly (authorised or not) and
// through the authorised nodes, deleting through them (a fake node answers), the node list and
// states texts, aliases, ban decrees without a target, and unknown words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chain/node/cli/zyr_chain_node_cli_node.h"
#include "chain/node/net/zyr_chain_net_node_list.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"
#include "tests/chain/node/net/net_test_folder.h"
#include "tests/fakenode/fakenode_std.h"
#include "tests/sdk/net/global_db/gdb_test_support.h"

namespace {

constexpr uint64_t c_me = 0x1111222233334444ull;

class NodeCliTest : public gdb_test::GdbFixture {
protected:
    void SetUp() override
    {
        GdbFixture::SetUp();
        net_test::QuietRuntime().start();
        m_old = g_node_addr;
        g_node_addr.uint64 = c_me;
        zyr_chain_net_node_list_set_wait_slice(2000);
    }
    void TearDown() override
    {
        free(m_text);
        zyr_chain_net_node_list_set_wait_slice(0);
        zyr_link_manager_deinit();
        zyr_chain_net_deinit();
        zyr_events_stop_all();
        zyr_proc_thread_deinit();
        g_node_addr = m_old;
        GdbFixture::TearDown();
    }
    // Dunmoor (this node authorised when asked) and Elsby.
    void start(bool a_authorised, bool a_elsby = false)
    {
        folder.net("Dunmoor", std::string("id=0xD0E1\nnode-role=full\nnative_ticker=ZORB\npermanent_nodes_addrs=[") +
                                  (a_authorised ? "1111::2222::3333::4444" : "AAAA::0000::0000::0001") + "]\n");
        folder.write("network/Dunmoor/main.cfg", "[chain]\nid=1\nname=main\nconsensus=none\n"
                                                 "datum_types=[transaction,decree]\ndefault_datum_types=[transaction,decree]\n");
        if (a_elsby) {
            folder.net("Elsby", "id=0xE15B\nnode-role=full\nnative_ticker=ZORB\n");
            folder.chain("Elsby", "main", 1);
        }
        ASSERT_EQ(folder.start(), 0);
        for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n))
            ASSERT_EQ(zyr_chain_net_load(n), 0);
        net = zyr_chain_net_by_name("Dunmoor");
    }
    int run(std::vector<std::string> a_words)
    {
        std::vector<char *> argv;
        for (std::string &w : a_words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        free(m_text);
        m_text = nullptr;
        return zyr_chain_node_cli_node((int)a_words.size(), argv.data(), (void **)&m_text);
    }
    std::string text() const { return m_text ? m_text : "(none)"; }

    net_test::LogLines log;
    net_test::ConfigFolder folder;
    zyr_chain_net_t *net = nullptr;
    char *m_text = nullptr;
    zyr_stream_node_addr_t m_old = {};
};

TEST_F(NodeCliTest, AddDirectlyNeedsRightsAHostAndAPort)
{
    start(false);
    EXPECT_EQ(run({"node", "add", "-net", "Dunmoor"}), -9);
    EXPECT_EQ(text(), "Unspecified port");
    EXPECT_EQ(run({"node", "add", "-net", "Dunmoor", "-addr", "AAAA::0000::0000::0002"}), -10);
    EXPECT_EQ(text(), "You have no access rights");
    EXPECT_EQ(run({"node", "add", "-net", "Nowhere"}), -11);
    EXPECT_EQ(text(), "node can't find network \"Nowhere\"");
    EXPECT_EQ(run({"node", "add"}), -11);
    EXPECT_EQ(text(), "node requires parameter '-net'");
}

TEST_F(NodeCliTest, AuthorisedNodeAddsAndListsRecords)
{
    start(true);
    EXPECT_EQ(run({"node", "list", "-net", "Dunmoor"}), 0);
    EXPECT_EQ(text(), "Node list:\nNo records\n");
    EXPECT_EQ(run({"node", "add", "-net", "Dunmoor", "-addr", "AAAA::0000::0000::0002"}), -6);
    EXPECT_EQ(text(), "Can't parse host string ");
    EXPECT_EQ(run({"node", "add", "-net", "Dunmoor", "-addr", "nonsense", "-host", "10.0.0.5:8079"}), -5);
    EXPECT_EQ(run({"node", "add", "-net", "Dunmoor", "-addr", "AAAA::0000::0000::0002", "-host", "10.0.0.5:8079"}), 0)
        << text();
    EXPECT_EQ(text(), "Successfully added node AAAA::0000::0000::0002");
    // The same host under another address replaces the record.
    EXPECT_EQ(run({"node", "add", "-net", "Dunmoor", "-addr", "0xAAAA000000000003", "-host", "10.0.0.5", "-port", "9000"}), 0)
        << text();
    EXPECT_TRUE(log.has("Replace existed node with same ip 10.0.0.5 address AAAA::0000::0000::0002 -> AAAA::0000::0000::0003"));
    EXPECT_EQ(run({"node", "list", "-net", "Dunmoor"}), 0);
    EXPECT_NE(text().find("Got 1 nodes:\n"), std::string::npos) << text();
    EXPECT_NE(text().find("AAAA::0000::0000::0003    10.0.0.5            9000    "), std::string::npos) << text();
    EXPECT_EQ(run({"node", "del", "-net", "Dunmoor", "-addr", "AAAA::0000::0000::0003"}), 0);
    EXPECT_EQ(text(), "Successfully deleted node AAAA::0000::0000::0003");
}

TEST_F(NodeCliTest, DeleteThroughTheAuthorisedNodes)
{
    ZyrFakeNodeStd fake;
    ASSERT_TRUE(fake.ok());
    start(false);
    std::vector<uint8_t> rec(84 + 9, 0);
    uint64_t auth = 0xAAAA000000000001ull;
    uint16_t port = fake.port();
    memcpy(rec.data(), &auth, 8);
    memcpy(rec.data() + 80, &port, 2);
    rec[82] = 9;
    memcpy(rec.data() + 83, "127.0.0.1", 9);
    ASSERT_EQ(zyr_chain_node_info_save(net, (const zyr_chain_node_info_record_t *)rec.data()), 0);
    fake.file("/nodelist_add/node_list_hash?version=1,method=r,addr=" + std::to_string(c_me) + ",port=0,net=Dunmoor",
              std::string(1, '\x08'));
    EXPECT_EQ(run({"node", "del", "-net", "Dunmoor"}), 0);
    EXPECT_EQ(text(), "Sucessfully deleted");
    fake.file("/nodelist_add/node_list_hash?version=1,method=a,addr=" + std::to_string(c_me) + ",port=8079,net=Dunmoor",
              std::string(1, '\x06'));
    EXPECT_EQ(run({"node", "add", "-net", "Dunmoor", "-port", "8079"}), 6);
    EXPECT_EQ(text(), "The node already exists");
}

TEST_F(NodeCliTest, DumpAliasBanAndUnknownWords)
{
    start(true, true);
    EXPECT_EQ(run({"node", "dump"}), 0);
    std::string names;
    for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n))
        names += (names.empty() ? "" : ", ") + std::string(n->name);
    EXPECT_EQ(text(), "Can't find state of my node 1111::2222::3333::4444 in nets " + names);

    EXPECT_EQ(run({"node", "alias", "-net", "Dunmoor", "-alias", "north", "-addr", "AAAA::0000::0000::0002"}), 0);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(run({"node", "alias", "-net", "Dunmoor", "-addr", "AAAA::0000::0000::0002"}), -1);

    zyr_cert_t *cert = zyr_cert_generate_mem("node-cli-ban", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    ASSERT_NE(cert, nullptr);
    ASSERT_EQ(zyr_cert_add(cert), 0);
    EXPECT_EQ(run({"node", "ban", "-net", "Dunmoor", "-certs", "node-cli-ban"}), -112);
    EXPECT_EQ(text(), "The -host or -addr option was not specified to create a bun entry creation decree.");
    EXPECT_EQ(run({"node", "unban", "-net", "Dunmoor", "-certs", "node-cli-ban"}), -112);
    EXPECT_NE(text().find("a unbun entry"), std::string::npos);
    EXPECT_EQ(run({"node", "ban", "-net", "Dunmoor"}), -106);
    EXPECT_EQ(run({"node", "ban", "-net", "Dunmoor", "-certs", "node-cli-ban", "-addr", "AAAA::0000::0000::0009"}), 0);
    EXPECT_NE(text().find("is  placed in datum pool"), std::string::npos) << text();
    zyr_cert_delete(cert);

    EXPECT_EQ(run({"node", "frobnicate"}), -1);
    EXPECT_EQ(text(), "command frobnicate not recognized");
}

}  // namespace
