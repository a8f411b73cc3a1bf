// The link manager driving real clients against the mock node: connecting through the update,
// accounting links in a network, giving up unreachable nodes, following streams (those the
// stream list's table of primary streams tells it of), and its hot list in the global database.
#include <gtest/gtest.h>

#include "tests/support/zyr_test_clock.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/core/zyr_config.h"
#include "sdk/io/reactor_test.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/mocknode/mock_node.h"
#include "sdk/net/net_test_support.h"
#include "sdk/net/zyr_cluster.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_accounting.h"

namespace {

using mocknode::mock_node;
using net_test::LogCapture;
using zyr_test::reactor_scope;
using zyr_test::wait_for;

constexpr uint64_t c_net = 0x10;

struct seen {
    std::mutex mtx;
    std::vector<uint64_t> connected, disconnected, errors;
    std::atomic<int> requests{0};
    std::atomic<uint16_t> port{0};  // what fill_net_info gives every link
    std::atomic<zyr_link_t *> last_connected{nullptr};
};
seen *g_seen = nullptr;

void on_connected(zyr_link_t *a_link, uint64_t) {
    std::lock_guard<std::mutex> l(g_seen->mtx);
    g_seen->connected.push_back(a_link->addr.uint64);
    g_seen->last_connected = a_link;
}
bool on_disconnected(zyr_link_t *a_link, uint64_t, int) {
    std::lock_guard<std::mutex> l(g_seen->mtx);
    g_seen->disconnected.push_back(a_link->addr.uint64);
    return false;
}
void on_error(zyr_link_t *a_link, uint64_t, int) {
    std::lock_guard<std::mutex> l(g_seen->mtx);
    g_seen->errors.push_back(a_link->addr.uint64);
}
bool on_fill(zyr_link_t *a_link) {
    if (uint16_t l_port = g_seen->port) {
        zyr_client_set_uplink_unsafe(a_link->client, &a_link->addr, "127.0.0.1", l_port);
        zyr_client_set_active_channels_unsafe(a_link->client, "RCGEND");
    }
    return true;
}
void on_request(uint64_t) { g_seen->requests++; }

void s_added(zyr_cluster_member_t *a_member, void *) { zyr_link_manager_add_links_cluster(a_member); }
void s_removed(zyr_cluster_member_t *a_member, void *) { zyr_link_manager_remove_links_cluster(a_member); }

class LinkManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mkdtemp(m_dir));
        std::string l_path = std::string(m_dir) + "/node.cfg";
        FILE *f = fopen(l_path.c_str(), "w");
        ASSERT_TRUE(f);
        fputs("[link_manager]\ntimer_update_states=20\nreconnect_delay=0\nmax_attempts_num=1\n", f);
        fclose(f);
        ASSERT_EQ(zyr_config_init(m_dir), 0);
        m_cfg = zyr_config_open("node");
        ASSERT_TRUE(m_cfg);
        m_saved_cfg = g_config;
        g_config = m_cfg;
        g_seen = &m_seen;
        g_node_addr.uint64 = 0x0A0A;
        m_reactor = std::make_unique<reactor_scope>();
        ASSERT_TRUE(m_reactor->ok);
        zyr_link_manager_callbacks_t l_cb = {on_connected, on_disconnected, on_error, on_fill, on_request, nullptr};
        ASSERT_EQ(zyr_link_manager_init(&l_cb), 0);
        EXPECT_EQ(zyr_link_manager_init(&l_cb), -2);  // one manager per process
        zyr_guuid_t l_id = {0x4C4D, c_net};
        m_cluster = zyr_cluster_new(nullptr, &l_id, ZYR_CLUSTER_TYPE_EMBEDDED);
        m_cluster->on_member_added = s_added;
        m_cluster->on_member_removed = s_removed;
        ASSERT_EQ(zyr_link_manager_add_net(c_net, m_cluster, 1), 0);
        zyr_link_manager_set_net_condition(c_net, true);
    }
    void TearDown() override {
        zyr_link_manager_deinit();
        m_reactor.reset();
        if (m_cluster) zyr_cluster_delete(m_cluster);
        g_config = m_saved_cfg;
        zyr_config_close(m_cfg);
        std::string l_path = std::string(m_dir) + "/node.cfg";
        remove(l_path.c_str());
        rmdir(m_dir);
        g_node_addr.uint64 = 0;
        g_seen = nullptr;
    }
    size_t count(std::vector<uint64_t> seen::*a_list, uint64_t a_addr) {
        std::lock_guard<std::mutex> l(m_seen.mtx);
        size_t n = 0;
        for (uint64_t v : m_seen.*a_list) n += v == a_addr;
        return n;
    }
    char m_dir[32] = "/tmp/zyr_link_mgr_XXXXXX";
    zyr_config_t *m_cfg = nullptr, *m_saved_cfg = nullptr;
    std::unique_ptr<reactor_scope> m_reactor;
    zyr_cluster_t *m_cluster = nullptr;
    seen m_seen;
};

TEST_F(LinkManagerTest, UpdateConnectsAndAccountingCountsTheLink) {
    mock_node::options o;
    o.sign = mock_node::sign_mode::valid;  // the stream is verified, so it names the node
    mock_node node(o);
    zyr_stream_node_addr_t l_addr = node.node_addr();
    LogCapture l_log;
    // Short of links before anything connects.
    ASSERT_TRUE(wait_for([&] { return m_seen.requests > 0; }));
    EXPECT_EQ(zyr_link_manager_needed_links_count(c_net), 1u);

    m_seen.port = node.port();
    ASSERT_EQ(zyr_link_manager_link_create(&l_addr, c_net), 0);
    EXPECT_EQ(zyr_link_manager_link_create(&l_addr, c_net), -2);  // already carries the network
    EXPECT_EQ(zyr_link_manager_link_find(&l_addr, c_net), 1);
    // The update connects it; established, it is offered to the network until accounted.
    ASSERT_TRUE(wait_for([&] { return count(&seen::connected, l_addr.uint64) >= 2; })) << l_log.dump();
    EXPECT_TRUE(l_log.has("established"));
    zyr_link_t *l_link = m_seen.last_connected;
    EXPECT_EQ(l_link->state, ZYR_LINK_STATE_ESTABLISHED);
    EXPECT_TRUE(l_link->is_uplink);  // the verified stream told the manager
    EXPECT_NE(l_link->stream_uuid, 0u);

    zyr_link_manager_accounting_link_in_net(c_net, &l_addr, true);
    ASSERT_TRUE(wait_for([&] { return zyr_link_manager_links_count(c_net) == 1; }));
    size_t l_up = 9, l_down = 9;
    zyr_stream_node_addr_t *l_links = zyr_link_manager_get_net_links_addrs(c_net, &l_up, &l_down, true);
    ASSERT_NE(l_links, nullptr);
    EXPECT_EQ(l_links[0].uint64, l_addr.uint64);
    EXPECT_EQ(l_up, 1u);
    EXPECT_EQ(l_down, 0u);
    free(l_links);
    ASSERT_TRUE(wait_for([&] { return zyr_link_manager_needed_links_count(c_net) == 0; }));

    // Replaced by a downlink: the uplink's client is sent back, which closes its stream; the link
    // leaves the network's clusters and the update connects it again.
    const size_t l_before = count(&seen::connected, l_addr.uint64);
    ASSERT_EQ(zyr_link_manager_stream_replace(l_addr, false), 0);
    ASSERT_TRUE(wait_for([&] { return zyr_link_manager_links_count(c_net) == 0; })) << l_log.dump();
    ASSERT_TRUE(wait_for([&] { return count(&seen::connected, l_addr.uint64) > l_before; })) << l_log.dump();

    // Leaving the network's accounting, with no network keeping it, forgets the link.
    zyr_link_manager_accounting_link_in_net(c_net, &l_addr, false);
    ASSERT_TRUE(wait_for([&] { return zyr_link_manager_link_find(&l_addr, c_net) == 0; }));
    EXPECT_EQ(count(&seen::disconnected, l_addr.uint64), 1u);
    EXPECT_EQ(zyr_link_manager_links_count(c_net), 0u);
    EXPECT_EQ(zyr_link_manager_get_net_links_addrs(c_net, &l_up, &l_down, false), nullptr);
}

// A configured peer's host the listener cannot keep by address is told once, not at each pass
// over the links (which names the configured peers each time); that it is no uplink address
// is a lasting condition: a line when it starts, then one a minute with the count since.
TEST_F(LinkManagerTest, AConfiguredHostNotKeptByAddressIsToldOnce) {
    zyr_test::stepped_clock l_clock;
    LogCapture l_log;
    const zyr_stream_node_addr_t l_addr = {0x7E11};
    for (int i = 0; i < 3; i++) (void)zyr_link_manager_link_update_configured(&l_addr, "not_a_host", 8079);
    EXPECT_EQ(l_log.count("not_a_host resolves to no address"), 1u) << l_log.dump();
    EXPECT_EQ(l_log.count("Wrong uplink address 'not_a_host : 8079'"), 1u) << l_log.dump();
    l_clock.step_s(61);
    (void)zyr_link_manager_link_update_configured(&l_addr, "not_a_host", 8079);
    EXPECT_EQ(l_log.count("Wrong uplink address 'not_a_host : 8079'"), 2u) << l_log.dump();
    EXPECT_EQ(l_log.count("'not_a_host : 8079' (2 more times since its last line)"), 1u) << l_log.dump();
}

TEST_F(LinkManagerTest, UnreachableNodesAreGivenUp) {
    uint16_t l_closed;
    {
        mock_node node;  // a port that was just free
        l_closed = node.port();
    }
    zyr_stream_node_addr_t l_refused = {0x5151}, l_unknown = {0x6161};
    LogCapture l_log;
    // A node with a port that refuses: the client's first failure goes to the network's error
    // callback, its exhaustion to disconnected; with one attempt allowed the link goes.
    m_seen.port = l_closed;
    ASSERT_EQ(zyr_link_manager_link_create(&l_refused, c_net), 0);
    ASSERT_TRUE(wait_for([&] { return zyr_link_manager_link_find(&l_refused, c_net) == 0; }, 10000))
        << l_log.dump();
    EXPECT_EQ(count(&seen::errors, l_refused.uint64), 1u);
    EXPECT_EQ(count(&seen::disconnected, l_refused.uint64), 1u);

    // No port known for the node: dropped at once.
    m_seen.port = 0;
    ASSERT_EQ(zyr_link_manager_link_create(&l_unknown, c_net), 0);
    ASSERT_TRUE(wait_for([&] { return zyr_link_manager_link_find(&l_unknown, c_net) == 0; }));
    EXPECT_TRUE(l_log.has("have no predefined data for it, can't connect"));
    EXPECT_EQ(count(&seen::disconnected, l_unknown.uint64), 1u);
}

TEST_F(LinkManagerTest, DownlinkStreamMakesALinkThatGoesWithIt) {
    zyr_stream_node_addr_t l_addr = {0x7171}, l_stranger = {0x7272};
    LogCapture l_log;
    ASSERT_EQ(zyr_link_manager_stream_add(l_stranger, true), 0);  // an uplink needs a link first
    ASSERT_TRUE(wait_for([&] { return l_log.has("Can't find link for address"); }));

    ASSERT_EQ(zyr_link_manager_stream_add(l_addr, false), 0);
    ASSERT_TRUE(wait_for([&] { return l_log.has("Get dowlink from"); }));
    zyr_link_manager_accounting_link_in_net(c_net, &l_addr, true);
    ASSERT_TRUE(wait_for([&] { return zyr_link_manager_links_count(c_net) == 1; }));
    size_t l_up = 9, l_down = 9;
    zyr_stream_node_addr_t *l_links = zyr_link_manager_get_net_links_addrs(c_net, &l_up, &l_down, true);
    ASSERT_NE(l_links, nullptr);
    EXPECT_EQ(l_up, 0u);
    EXPECT_EQ(l_down, 1u);
    free(l_links);
    // A second stream while the link is in clusters is refused.
    l_log.clear();
    ASSERT_EQ(zyr_link_manager_stream_add(l_addr, false), 0);
    ASSERT_TRUE(wait_for([&] { return l_log.has("with existed link"); }));

    ASSERT_EQ(zyr_link_manager_stream_delete(l_addr), 0);
    ASSERT_TRUE(wait_for([&] { return zyr_link_manager_links_count(c_net) == 0; }));
    // Gone from the table: a new downlink stream makes a fresh link without complaint.
    l_log.clear();
    ASSERT_EQ(zyr_link_manager_stream_add(l_addr, false), 0);
    ASSERT_TRUE(wait_for([&] { return l_log.has("Get dowlink from"); }));
    EXPECT_FALSE(l_log.has("with existed link"));
}

// An authorized stream that enters the list becomes its node's primary stream, and the manager
// hears of it as of a downlink; when it leaves the list, that the node's streams are gone.
TEST_F(LinkManagerTest, ThePrimaryStreamsOfTheListReachTheManager) {
    zyr_stream_node_addr_t l_addr = {0x7373};
    LogCapture l_log;
    zyr_stream_t l_stream = {};
    l_stream.node = l_addr;
    l_stream.authorized = true;
    ASSERT_EQ(zyr_stream_add_to_list(&l_stream), 0);
    EXPECT_TRUE(l_stream.primary);
    ASSERT_TRUE(wait_for([&] { return l_log.has("Get dowlink from"); }));
    zyr_link_manager_accounting_link_in_net(c_net, &l_addr, true);
    ASSERT_TRUE(wait_for([&] { return zyr_link_manager_links_count(c_net) == 1; }));
    zyr_stream_list_remove(&l_stream);
    EXPECT_FALSE(l_stream.primary);
    ASSERT_TRUE(wait_for([&] { return zyr_link_manager_links_count(c_net) == 0; }));
}

// The nodes the manager tried lately are kept per network in the global database's local group,
// while a default instance is set: a new one starts empty, and without one there is no list.
TEST_F(LinkManagerTest, TheHotListLivesInTheGlobalDatabase) {
    zyr_stream_node_addr_t l_addr = {0x7474};
    size_t l_count = 9;
    EXPECT_EQ(zyr_link_manager_get_ignored_addrs(&l_count, c_net), nullptr);
    EXPECT_EQ(l_count, 0u);

    zyr_global_db_driver_callbacks_t l_drv = {};
    zyr_global_db_driver_mem_init(&l_drv);
    zyr_global_db_driver_register("memory", &l_drv);
    const char c_seed[] = "hot-list-node";
    zyr_enc_key_t *l_key =
        zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, c_seed, sizeof(c_seed) - 1, 0);
    ASSERT_NE(l_key, nullptr);
    zyr_global_db_instance_t *l_dbi = zyr_global_db_instance_new(0, l_key, 30);
    ASSERT_NE(l_dbi, nullptr);
    // The node's own groups, as the node's start adds them.
    ASSERT_NE(zyr_global_db_cluster_add(l_dbi, "local", {0x6c6f63616c000000ULL, 1}, "local.*", 0, false,
                                        ZYR_GDB_ROLE_ROOT, 0),
              nullptr);
    zyr_global_db_instance_set_default(l_dbi);
    ASSERT_EQ(zyr_link_manager_link_create(&l_addr, c_net), 0);
    zyr_stream_node_addr_t *l_hot = zyr_link_manager_get_ignored_addrs(&l_count, c_net);
    ASSERT_NE(l_hot, nullptr);
    ASSERT_EQ(l_count, 1u);
    EXPECT_EQ(l_hot[0].uint64, l_addr.uint64);
    free(l_hot);
    EXPECT_EQ(zyr_link_manager_get_ignored_addrs(&l_count, c_net + 1), nullptr);  // another network's
    EXPECT_EQ(l_count, 0u);

    // The instance set again: the running manager forgets what the list held.
    zyr_global_db_instance_set_default(l_dbi);
    EXPECT_EQ(zyr_link_manager_get_ignored_addrs(&l_count, c_net), nullptr);

    zyr_global_db_instance_delete(l_dbi);
    if (zyr_cluster_t *l_local = zyr_cluster_by_mnemonim("local")) zyr_cluster_delete(l_local);
    zyr_global_db_driver_register(nullptr, nullptr);
    zyr_enc_key_delete(l_key);
    EXPECT_EQ(zyr_link_manager_get_ignored_addrs(&l_count, c_net), nullptr);
}

}  // namespace
