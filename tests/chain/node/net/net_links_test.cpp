// A network's links and access list: the access answer per network for "auth" settings, links
// to this node's own address, which lost links are kept, link requests without a usable seed
// host, and the "NetsInfo" notification.
#include <gtest/gtest.h>

#include <json-c/json.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "chain/node/net/zyr_chain_net_links.h"
#include "chain/node/net/zyr_chain_net_load.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/net/zyr_chain_node.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "sdk/core/zyr_config.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"
#include "tests/chain/node/net/net_test_folder.h"
#include "tests/sdk/net/global_db/gdb_test_support.h"
#include "tests/support/zyr_test_clock.h"

namespace {

// Checks how a network decides whom it accepts and where it gets its links: access answers per
// network, the link manager's callbacks, the link request with its log lines, and the start and
// stop of the manager itself. NetLinksTest starts the reactor and a link manager with the network
// callbacks first, then calls the callbacks and requests directly, so results come back at once
// and the log can be counted. NetStartUpTest leaves the manager to each test and lets its own
// updates ask for links, so it has to wait for log lines and counters. Both fixtures replace
// g_node_addr and restore it, because it is global to the process.
std::string hash_text(const zyr_hash_fast_t &h)
{
    char t[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&h, t);
    return t;
}

class NetLinksTest : public gdb_test::GdbFixture {
protected:
    void SetUp() override
    {
        GdbFixture::SetUp();
        // The reactor has to run before the link manager is made, and the manager is there before
        // a network is started.
        ASSERT_EQ(zyr_events_init(1, 0), 0);
        ASSERT_EQ(zyr_events_start(), 0);
        ASSERT_EQ(zyr_link_manager_init(zyr_chain_net_link_callbacks()), 0);
        m_old_addr = g_node_addr;
        g_node_addr.uint64 = 0x1111222233334444ull;
        // Two key hashes that differ from each other; one goes into a configured list, the other
        // into a database group.
        memset(&listed, 0x3C, sizeof(listed));
        memset(&other, 0x7D, sizeof(other));
    }
    void TearDown() override
    {
        zyr_link_manager_deinit();
        zyr_chain_net_deinit();
        zyr_events_stop_all();
        zyr_proc_thread_deinit();
        g_node_addr = m_old_addr;
        GdbFixture::TearDown();
    }
    zyr_chain_net_t *start_one(const std::string &a_general, const std::string &a_auth = "")
    {
        // a_general continues the [general] section and must end with a line break, or the [auth]
        // heading would not start a line of its own. An empty a_auth leaves the section out.
        folder.write("network/Dunmoor.cfg", "[general]\nid=0xD0E1\nnode-role=full\nnative_ticker=ZORB\n" + a_general +
                                                (a_auth.empty() ? "" : "[auth]\n" + a_auth));
        folder.chain("Dunmoor", "main", 1);
        // EXPECT and not ASSERT, as the function returns a value and gtest's ASSERT works only in
        // void functions. The caller has to check the result for null.
        EXPECT_EQ(folder.start(), 0);
        zyr_chain_net_t *net = zyr_chain_net_by_name("Dunmoor");
        EXPECT_TRUE(net && zyr_chain_net_load(net) == 0);
        return net;
    }

    net_test::LogLines log;
    net_test::ConfigFolder folder;
    zyr_stream_node_addr_t m_old_addr = {};
    zyr_hash_fast_t listed, other;
};

TEST_F(NetLinksTest, AccessListAnswersPerNetwork)
{
    const std::string l_listed = hash_text(listed);
    const std::string l_zero = "0x" + std::string(64, '0');
    zyr_cert_t *cert = zyr_cert_generate_mem("links-test-client", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    ASSERT_NE(cert, nullptr);
    // The certificate goes into the process-wide store, where a network accepting the loaded
    // certificates finds it; the end of the test deletes it again.
    ASSERT_EQ(zyr_cert_add(cert), 0);
    zyr_hash_fast_t cert_hash;
    ASSERT_EQ(zyr_cert_get_pkey_hash(cert, &cert_hash), 0);
    // In registry (file) order: open, closed, listed, group, every loaded certificate.
    const std::string auth[] = {
        "",
        "[auth]\ntype=ca\n",
        "[auth]\ntype=ca\nacl_accept_ca_list=[" + l_listed + "," + l_zero + "]\n",
        "[auth]\ntype=ca\nacl_accept_ca_gdb=Dunmoor.acl.test\n",
        "[auth]\ntype=ca\nacl_accept_ca_chains=all\n",
    };
    for (int i = 0; i < 5; i++) {
        // Gives Neta to Nete. The last letter is the index into auth and into the expected answers
        // below. The ids are written in decimal, 160 to 164.
        char name[8] = {'N', 'e', 't', (char)('a' + i), 0};
        folder.write(std::string("network/") + name + ".cfg", "[general]\nid=" + std::to_string(0xA0 + i) +
                                                                  "\nnode-role=full\nnative_ticker=ZORB\n" + auth[i]);
        folder.chain(name, "main", 1);
    }
    ASSERT_EQ(folder.start(), 0);
    // The group needs a cluster whose mask covers it before an entry can be written;
    // "Dunmoor.acl.*" covers "Dunmoor.acl.test". The entry's key is the hash text.
    ASSERT_NE(add_cluster("Dunmoor.acl.*", 0), nullptr);
    ASSERT_EQ(zyr_global_db_set_sync("Dunmoor.acl.test", hash_text(other).c_str(), "", 1, false), 0);

    // A link names no key, only the node address its key gives.
    zyr_hash_fast_t zero = {};
    const auto node = [](const zyr_hash_fast_t &h) { return zyr_stream_node_addr_from_pkey_hash(&h).uint64; };
    struct {
        const char *what;
        uint64_t node;
        // The first column is always 1, as Neta has no [auth] section, and the second always 0, as
        // Netb asks for a certificate but names no source of accepted ones. The listed key thus
        // gives 1, 0, 1, 0, 0: beside Neta only Netc, which lists it, lets it in.
        uint8_t expect[5];  // by network, Neta to Nete
    } cases[] = {
        {"listed key", node(listed), {1, 0, 1, 0, 0}},
        {"key of the group", node(other), {1, 0, 0, 1, 0}},
        {"loaded certificate", node(cert_hash), {1, 0, 0, 0, 1}},
        {"all-zero key, though listed", node(zero), {1, 0, 0, 0, 0}},
        {"no node address", 0, {1, 0, 0, 0, 0}},
        {"an address no key gives", node(listed) ^ 1, {1, 0, 0, 0, 0}},
    };
    for (auto &c : cases) {
        size_t n = 0;
        // One answer byte per registered network, with the number of them in n. The networks have
        // been started but not loaded, so the access list does not depend on their chains.
        const uint8_t *acl = zyr_chain_net_acl_for_node(c.node, &n);
        ASSERT_EQ(n, 5u) << c.what;
        ASSERT_NE(acl, nullptr);
        size_t i = 0;
        // The position in the answer follows the registry, while the expected value is found by
        // name: for "Netc" the letter gives 'c' - 'a' = 2. The check after the loop makes sure
        // that the registry had as many networks as the answer has bytes.
        for (zyr_chain_net_t *net = zyr_chain_net_iter_start(); net && i < n; net = zyr_chain_net_iter_next(net), i++)
            EXPECT_EQ(acl[i], c.expect[net->name[3] - 'a']) << c.what << " in " << net->name;
        EXPECT_EQ(i, n);
    }
    zyr_cert_delete(cert);
    (void)zyr_global_db_erase_table_sync("Dunmoor.acl.test");
}

TEST_F(NetLinksTest, NoNetworkNoAccessList)
{
    // Starts at a value other than 0, so the check below proves that the function writes the count
    // even when it returns null.
    size_t n = 9;
    EXPECT_EQ(zyr_chain_net_acl_for_node(zyr_stream_node_addr_from_pkey_hash(&listed).uint64, &n), nullptr);
    EXPECT_EQ(n, 0u);
}

TEST_F(NetLinksTest, OwnAddressIsNoLinkAndLostPermanentLinksAreKept)
{
    // The four groups of the written address are the 16-bit parts of 0xAAAA000000000001, the value
    // used for the link below.
    zyr_chain_net_t *net = start_one("permanent_nodes_addrs=[AAAA::0000::0000::0001]\n");
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(zyr_chain_net_link_add(net, &g_node_addr, "127.0.0.1", 8079), -3);
    // A refusal alone is not enough: the link manager must not know the address either.
    EXPECT_EQ(zyr_link_manager_link_find(&g_node_addr, net->id), 0);

    const zyr_link_manager_callbacks_t *cb = zyr_chain_net_link_callbacks();
    zyr_link_t link = {};
    link.addr.uint64 = 0xAAAA000000000001ull;
    // The callback's answer decides the link's fate: true keeps it for another try after a pause,
    // false drops it. The link needs nothing but its address here, since a permanent node is
    // recognised by that.
    EXPECT_TRUE(cb->disconnected(&link, net->id, 0));
    EXPECT_TRUE(log.has("Dunmoor.AAAA::0000::0000::0001 can't connect for now. Setting reconnection pause for it."));
    link.addr.uint64 = 0xBBBB000000000002ull;  // one the balancer found
    EXPECT_FALSE(cb->disconnected(&link, net->id, 0));
    EXPECT_TRUE(log.has("Dunmoor.BBBB::0000::0000::0002 can't connect for now. Dropping it."));
    // An id no network has must be answered too, with false, since there is no network left to
    // keep the link for.
    EXPECT_FALSE(cb->disconnected(&link, 0x9999, 0));
}

TEST_F(NetLinksTest, LinkRequestNeedsAUsableSeedHost)
{
    struct {
        const char *general;
        int rc;
        const char *line;
    } cases[] = {
        {"", -5, "No available links in net Dunmoor! Add them in net config"},
        {"seed_nodes_hosts=[nohost.invalid:8079]\n", -5, "Can't process balancer link HTTP request in net Dunmoor"},
        {"seed_nodes_hosts=[127.0.0.1:8079]\n", 0, nullptr},
    };
    for (auto &c : cases) {
        // Log lines are counted per row, so those of the row before have to go.
        log.clear();
        zyr_chain_net_t *net = start_one(c.general);
        ASSERT_NE(net, nullptr);
        // The target state is looked at before the seed hosts: with an OFFLINE target each row
        // gives -2, whatever its configuration.
        EXPECT_EQ(zyr_chain_net_link_request(net->id), -2) << "a network to stay offline asks for none";
        net->target_state = NET_STATE_ONLINE;
        // The name under .invalid is reserved never to resolve, so the second row fails without
        // depending on the local network. The third gives an address; no seed server is started
        // here, so 0 says that the request was begun, not that it was answered.
        EXPECT_EQ(zyr_chain_net_link_request(net->id), c.rc) << c.general;
        if (c.line) {
            EXPECT_TRUE(log.has(c.line)) << c.general;
            // Asked again and again (an isolated node), the cause is a lasting condition: told once.
            for (int i = 0; i < 5; i++)
                EXPECT_EQ(zyr_chain_net_link_request(net->id), c.rc);
            // Six requests have failed by now, the one above and five in the loop, and the log
            // still holds one line.
            EXPECT_EQ(log.count(c.line), 1u) << c.general;
            EXPECT_EQ(log.count("Can't process balancer link HTTP request"), 1u) << c.general;
        }
        // The target goes back and the network is removed, so that the next row can write its
        // configuration and start a network of the same name.
        net->target_state = NET_STATE_OFFLINE;
        zyr_chain_net_deinit();
    }
    // With the networks gone the id is unknown, which is told apart from a network that is to stay
    // offline.
    EXPECT_EQ(zyr_chain_net_link_request(0x9999), -1);
}

// An isolated node (no seed host, short of links) is asked for links at every pass of its link
// manager, dozens of times a minute: the failure is told when it begins, then in one counted line
// a minute, and its end once a link is up; the next failure begins anew.
TEST_F(NetLinksTest, FailingLinkRequestIsToldOnceThenCounted)
{
    zyr_chain_net_t *net = start_one("");
    ASSERT_NE(net, nullptr);
    net->target_state = NET_STATE_ONLINE;
    // Time is moved by hand, so nearly two minutes of requests pass without waiting.
    zyr_test::stepped_clock clock;
    log.clear();
    const std::string cause = "No available links in net Dunmoor! Add them in net config";
    const std::string failed = "Can't process balancer link HTTP request in net Dunmoor";
    for (int i = 0; i < 80; i++) {  // 80 requests 1.4 s apart
        if (i)
            clock.step_ms(1400);
        ASSERT_EQ(zyr_chain_net_link_request(net->id), -5);
    }
    // The first failure is told at 0 s. The request at 43 * 1.4 = 60.2 s is the first past the
    // minute and brings the counted line, with the 43 requests since the first. Another would be
    // due after 120.2 s, but the last request is at 79 * 1.4 = 110.6 s, so there are two lines.
    EXPECT_EQ(log.count(cause), 2u) << log.dump();
    EXPECT_EQ(log.count(failed), 2u) << log.dump();
    EXPECT_EQ(log.count(failed + " still (43 times in the last 60 s): " + cause), 1u) << log.dump();

    zyr_link_t link = {};
    link.addr.uint64 = 0xAAAA000000000001ull;
    // A link coming up ends the run of failures. The closing line counts from its beginning: all
    // 80 requests, over 110.6 s rounded to 111.
    zyr_chain_net_link_callbacks()->connected(&link, net->id);
    EXPECT_EQ(log.count("Balancer link requests in net Dunmoor failed (80 times over 111 s); a link is up"), 1u)
        << log.dump();
    clock.step_ms(1400);
    ASSERT_EQ(zyr_chain_net_link_request(net->id), -5);
    // Two lines from the first run and one new: without the reset by the link, this request would
    // have been counted silently within the minute.
    EXPECT_EQ(log.count(failed), 3u) << "a new failure is told at once";
    net->target_state = NET_STATE_OFFLINE;
}

TEST_F(NetLinksTest, NetsInfoNamesEveryNetworkInBothKeyForms)
{
    ASSERT_NE(start_one(""), nullptr);
    for (int version : {1, 2}) {
        // The text belongs to the caller and is freed once parsed; the parsed object does not
        // refer to it.
        char *text = zyr_chain_net_nets_info_json(version);
        ASSERT_NE(text, nullptr);
        json_object *o = json_tokener_parse(text);
        free(text);
        ASSERT_NE(o, nullptr);
        json_object *v = nullptr, *nets = nullptr, *dunmoor = nullptr;
        ASSERT_TRUE(json_object_object_get_ex(o, "class", &v));
        EXPECT_STREQ(json_object_get_string(v), version == 1 ? "NetsInfo" : "nets_info");
        ASSERT_TRUE(json_object_object_get_ex(o, "networks", &nets));
        ASSERT_TRUE(json_object_object_get_ex(nets, "Dunmoor", &dunmoor));
        EXPECT_TRUE(json_object_object_get_ex(dunmoor, version == 1 ? "networkState" : "network_state", &v));
        EXPECT_TRUE(json_object_object_get_ex(o, version == 1 ? "errorMessage" : "error_message", &v));
        // Without an error the message is a single space, not an empty string, in both versions.
        EXPECT_STREQ(json_object_get_string(v), " ");
        json_object_put(o);
    }
}

}  // namespace

// The node's start-up: with the reactor running and no link manager yet, the network layer
// starts one with its own callbacks, so a network going online asks for links through them; a
// manager the node made first is kept, and the network layer stops only what it started.
class NetStartUpTest : public gdb_test::GdbFixture {
protected:
    void SetUp() override
    {
        GdbFixture::SetUp();
        m_old_addr = g_node_addr;
        g_node_addr.uint64 = 0x1111222233334444ull;
        ASSERT_EQ(zyr_events_init(1, 0), 0);
        ASSERT_EQ(zyr_events_start(), 0);
        folder.write("node.cfg", "[link_manager]\ntimer_update_states=100\n");
        folder.net("Dunmoor", "id=0xD0E1\nnode-role=full\nnative_ticker=ZORB\nseed_nodes_hosts=[nohost.invalid:8079]\n");
        folder.chain("Dunmoor", "main", 1);
        // Only the configuration is opened here. The network layer is started by each test,
        // because whether a link manager exists before that is what the two tests differ in.
        ASSERT_EQ(zyr_config_init(folder.path.c_str()), 0);
        g_config = zyr_config_open("node");
    }
    void TearDown() override
    {
        // Both tests stop the network layer themselves when they reach their end; this call serves
        // one cut short by a failed ASSERT. The manager goes afterwards, for the test that made
        // its own.
        zyr_chain_net_deinit();
        zyr_link_manager_deinit();
        zyr_events_stop_all();
        zyr_proc_thread_deinit();
        zyr_config_close(g_config);
        g_config = nullptr;
        g_node_addr = m_old_addr;
        GdbFixture::TearDown();
    }
    bool wait_line(const std::string &a_text, int a_ms)
    {
        // Looks every 20 ms, so 5000 ms means at most 250 looks; a line that is already there
        // costs no wait.
        for (int i = 0; i < a_ms / 20 && !log.has(a_text); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return log.has(a_text);
    }

    net_test::LogLines log;
    net_test::ConfigFolder folder;
    zyr_stream_node_addr_t m_old_addr = {};
};

TEST_F(NetStartUpTest, LoadedNetworkAsksForLinksThroughTheNetworkCallbacks)
{
    // The test means something only without a manager beforehand, since an existing one would be
    // kept.
    ASSERT_EQ(zyr_link_manager_get_default(), nullptr);
    ASSERT_EQ(zyr_chain_net_init(), 0);
    ASSERT_NE(zyr_link_manager_get_default(), nullptr);
    EXPECT_EQ(zyr_link_manager_init(zyr_chain_net_link_callbacks()), -2) << "one manager, started by the network layer";
    zyr_chain_net_t *net = zyr_chain_net_by_name("Dunmoor");
    ASSERT_NE(net, nullptr);
    ASSERT_EQ(zyr_chain_net_load(net), 0);
    EXPECT_EQ(zyr_link_manager_required_links_count(net->id), 1u) << "the network is registered with the manager";
    ASSERT_EQ(zyr_chain_net_state_go_to(net, NET_STATE_ONLINE), 0);
    // The manager's update finds the network short of links and calls the network's link request,
    // which tries the one seed host.
    EXPECT_TRUE(wait_line("Can't process balancer link HTTP request in net Dunmoor", 5000));
    // The states publisher runs too: within its 10 s period the node's own states record appears
    // (waited for up to 20 s: a loaded machine may start the period late).
    char *l_group = zyr_chain_node_states_group(net);
    size_t l_count = 0;
    // Records are released after each look, found or not, and l_count both ends the loop and holds
    // the number checked afterwards.
    for (int i = 0; i < 100 && !l_count; i++) {
        zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync(l_group, &l_count);
        zyr_global_db_objs_delete(l_objs, l_count);
        if (!l_count)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    free(l_group);
    EXPECT_EQ(l_count, 1u) << "one states record, this node's";
    // The network stops asking for links before the layer, and with it the manager, is taken down.
    zyr_chain_net_state_go_to(net, NET_STATE_OFFLINE);
    zyr_chain_net_deinit();
    EXPECT_EQ(zyr_link_manager_get_default(), nullptr) << "the network layer stops the manager it started";
}

TEST_F(NetStartUpTest, ManagerStartedByTheNodeIsKept)
{
    // Lambdas used as plain function pointers cannot capture, so the counter they reach is static.
    // It is atomic because the manager calls from another thread while the test polls. The
    // callback table is static too, so it outlives the test body; the manager is stopped only in
    // TearDown.
    static std::atomic<int> s_requests{0};
    static zyr_link_manager_callbacks_t s_cb = {};
    s_cb.fill_net_info = [](zyr_link_t *) { return false; };
    s_cb.link_request = [](uint64_t) { s_requests++; };
    ASSERT_EQ(zyr_link_manager_init(&s_cb), 0);
    zyr_link_manager_t *l_own = zyr_link_manager_get_default();
    ASSERT_EQ(zyr_chain_net_init(), 0);
    // The same pointer as before proves that the manager was taken over and not replaced.
    EXPECT_EQ(zyr_link_manager_get_default(), l_own);
    zyr_chain_net_t *net = zyr_chain_net_by_name("Dunmoor");
    ASSERT_TRUE(net && zyr_chain_net_load(net) == 0);
    ASSERT_EQ(zyr_chain_net_state_go_to(net, NET_STATE_ONLINE), 0);
    // Waits at most 250 times 20 ms, 5 s, for the manager's own update to find the network short
    // of links.
    for (int i = 0; i < 250 && !s_requests; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GT(s_requests.load(), 0);
    // The configured seed host cannot be resolved, so the network's own link request would have
    // left this line; its absence shows that only the node's callback was called.
    EXPECT_FALSE(log.has("Can't process balancer link HTTP request")) << "the network's link request is not used";
    zyr_chain_net_state_go_to(net, NET_STATE_OFFLINE);
    zyr_chain_net_deinit();
    // Stopping the network layer leaves a manager it did not start running; TearDown stops it.
    EXPECT_EQ(zyr_link_manager_get_default(), l_own);
}
