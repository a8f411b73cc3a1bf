// Stream clusters, gossip issuing and receiving, and the link manager's refusals.
#include <gtest/gtest.h>

#include <json-c/json.h>

#include "net_test_support.h"
#include "sdk/net/zyr_cluster.h"
#include "sdk/net/zyr_gossip.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"
#include "tests/support/zyr_test_packed.h"

namespace {

struct counter {
    int added = 0, removed = 0;
};
void on_add(zyr_cluster_member_t *, void *a) { ((counter *)a)->added++; }
void on_del(zyr_cluster_member_t *, void *a) { ((counter *)a)->removed++; }

TEST(StreamCluster, RegistryRefusesDuplicates) {
    net_test::LogCapture log;
    zyr_guuid_t id = {0xC1, 1}, id2 = {0xC1, 2};
    zyr_cluster_t *c = zyr_cluster_new("net-a", &id, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(zyr_cluster_new("other", &id, 1), nullptr);
    EXPECT_TRUE(log.has("GUUID 0x00000000000000C10000000000000001 already in use"));
    EXPECT_EQ(zyr_cluster_new("net-a", &id2, 1), nullptr);
    EXPECT_TRUE(log.has("Mnemonim net-a already in use"));
    EXPECT_EQ(zyr_cluster_find(&id), c);
    EXPECT_EQ(zyr_cluster_by_mnemonim("net-a"), c);
    zyr_cluster_t *r1 = zyr_cluster_new(nullptr, &id, ZYR_CLUSTER_TYPE_ROLE);
    zyr_cluster_t *r2 = zyr_cluster_new(nullptr, &id, ZYR_CLUSTER_TYPE_ROLE);
    ASSERT_TRUE(r1 && r2);
    zyr_cluster_delete(r1);
    EXPECT_EQ(zyr_cluster_find(&id), c);
    zyr_cluster_delete(r2);
    zyr_cluster_delete(c);
    EXPECT_EQ(zyr_cluster_find(&id), nullptr);
    c = zyr_cluster_new("net-a", &id2, 1);  // the registry is usable again
    EXPECT_NE(c, nullptr);
    zyr_cluster_delete(c);
}

TEST(StreamCluster, MembersRolesAndCallbacks) {
    zyr_guuid_t id = {0xC2, 1};
    zyr_cluster_t *c = zyr_cluster_new(nullptr, &id, 3);
    counter cnt;
    c->on_member_added = on_add;
    c->on_member_removed = on_del;
    c->callback_arg = &cnt;
    zyr_stream_node_addr_t a = {0x10}, b = {0x20}, z = {0x30};
    ASSERT_NE(zyr_cluster_member_add(c, &a, 2, nullptr), nullptr);
    EXPECT_EQ(zyr_cluster_member_add(c, &a, 3, nullptr), nullptr);
    ASSERT_NE(zyr_cluster_member_add(c, &b, 3, malloc(4)), nullptr);
    EXPECT_EQ(cnt.added, 2);
    EXPECT_EQ(zyr_cluster_member_find_role(c, &a), 2);
    EXPECT_EQ(zyr_cluster_member_find_role(c, &z), -1);
    size_t n = 9;
    EXPECT_EQ(zyr_cluster_get_all_members_addrs(c, &n, 1), nullptr);
    EXPECT_EQ(n, 0u);
    zyr_stream_node_addr_t *addrs = zyr_cluster_get_all_members_addrs(c, &n, 3);
    ASSERT_EQ(n, 1u);
    EXPECT_EQ(addrs[0].uint64, 0x20u);
    free(addrs);
    EXPECT_EQ(zyr_cluster_member_delete(c, &z), 1);
    EXPECT_EQ(cnt.removed, 0);
    zyr_list_t *list = zyr_list_append(nullptr, c);
    zyr_cluster_link_delete_from_all(list, &a);
    zyr_list_free(list);
    EXPECT_EQ(cnt.removed, 1);
    EXPECT_EQ(zyr_cluster_members_count(c), 1u);
    zyr_stream_node_addr_t r = zyr_cluster_get_random_link(c);
    EXPECT_EQ(r.uint64, 0x20u);
    zyr_cluster_delete_all_members(c);
    EXPECT_EQ(cnt.removed, 2);
    EXPECT_EQ(zyr_cluster_get_random_link(c).uint64, 0u);
    zyr_cluster_delete(c);
}

TEST(StreamCluster, LinksReportWithoutLinks) {
    zyr_guuid_t id = {0xC3, 1};
    zyr_cluster_t *c = zyr_cluster_new(nullptr, &id, 3);
    json_object *j = zyr_cluster_get_links_info_json(c);
    ASSERT_NE(j, nullptr);
    EXPECT_STREQ(json_object_to_json_string_ext(j, JSON_C_TO_STRING_PLAIN), "{\"uplinks\":null,\"downlinks\":null}");
    json_object_put(j);
    char *text = zyr_cluster_get_links_info(c);
    ASSERT_NE(text, nullptr);
    std::string t = text;
    free(text);
    EXPECT_EQ(t.rfind("Link inforamtion for cluster GUUID 0x00000000000000C30000000000000001 \n", 0), 0u);
    EXPECT_NE(t.find(std::string(86, '-') + "\nTotal links: 0 | Uplinks: 0 | Downlinks: 0\n"), std::string::npos);
    zyr_cluster_delete(c);
}

TEST(Gossip, IssueOnceAndCallbacksPerChannel) {
    net_test::LogCapture log;
    zyr_guuid_t id = {0xC4, 1};
    zyr_cluster_t *c = zyr_cluster_new(nullptr, &id, 3);
    uint8_t hash[32] = {0xAB};
    const char payload[] = "record";
    zyr_gossip_msg_issue(c, 'D', payload, sizeof(payload), hash);  // no members: nothing stored
    EXPECT_EQ(zyr_gossip_msg_find(hash, nullptr), nullptr);
    zyr_stream_node_addr_t peer = {0x77};
    zyr_cluster_member_add(c, &peer, 0, nullptr);
    g_node_addr.uint64 = 0x1234;
    zyr_gossip_msg_issue(c, 'D', payload, sizeof(payload), hash);
    size_t size = 0;
    zyr_gossip_msg_t *m = zyr_gossip_msg_find(hash, &size);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(size, 64 + 8 + sizeof(payload));
    EXPECT_EQ(m->version, 1);
    EXPECT_EQ(m->payload_channel, 'D');
    EXPECT_EQ(zyr_test::value_of(m->tracepath_size), 8u);
    EXPECT_EQ(zyr_test::value_of(m->payload_size), sizeof(payload));
    uint64_t trace;
    memcpy(&trace, m->trace_n_payload, 8);
    EXPECT_EQ(trace, 0x1234u);
    EXPECT_EQ(memcmp(m->trace_n_payload + 8, payload, sizeof(payload)), 0);
    free(m);
    zyr_gossip_msg_issue(c, 'D', payload, sizeof(payload), hash);
    EXPECT_TRUE(log.has("Hash 0xAB000000"));
    EXPECT_TRUE(log.has("already exist"));
    g_node_addr.uint64 = 0;

    auto cb1 = [](const void *, size_t, zyr_stream_node_addr_t) {};
    auto cb2 = [](const void *, size_t, zyr_stream_node_addr_t) {};
    EXPECT_EQ(zyr_stream_ch_gossip_callback_add('C', cb1), 0);
    EXPECT_EQ(zyr_stream_ch_gossip_callback_add('C', cb2), -1);
    EXPECT_EQ(zyr_gossip_callback_find('C'), (zyr_gossip_callback_t)cb1);
    zyr_cluster_delete(c);
}

struct gossip_got {
    std::string payload;
    uint64_t sender;
};
std::vector<gossip_got> g_gossip_got;

// A peer's stream with a 'G' channel: what the channel writes is read back as channel packets.
struct gossip_peer {
    net_test::test_stream link;
    zyr_stream_ch_t *ch;
    explicit gossip_peer(uint64_t a_addr) : link(a_addr) { ch = zyr_stream_ch_new(link.stream, 'G'); }
    bool in(uint8_t a_type, const std::string &a_data) {
        std::vector<uint8_t> l_buf(sizeof(zyr_stream_ch_pkt_hdr_t) + a_data.size());
        zyr_stream_ch_pkt_t *l_pkt = (zyr_stream_ch_pkt_t *)l_buf.data();
        l_pkt->hdr.id = 'G';
        l_pkt->hdr.type = a_type;
        l_pkt->hdr.data_size = (uint32_t)a_data.size();
        memcpy(l_pkt->data, a_data.data(), a_data.size());
        return zyr_stream_ch_proc_find('G')->packet_in_callback(ch, l_pkt);
    }
    // (type, data) of every channel packet written since the last call.
    std::vector<std::pair<uint8_t, std::string>> out() {
        std::vector<std::pair<uint8_t, std::string>> l_ret;
        for (auto &p : net_test::split(link.take_out())) l_ret.emplace_back((uint8_t)p.plain[2], p.plain.substr(16));
        return l_ret;
    }
};

// The message bytes by hand: version, channel, zero, trace size, payload size, cluster, hash,
// trace, payload.
std::string gossip_bytes(uint8_t a_version, char a_ch, const std::vector<uint64_t> &a_trace, uint64_t a_payload_size,
                         const zyr_guuid_t &a_cluster, const std::string &a_hash, const std::string &a_payload) {
    using net_test::le;
    std::string m;
    m += (char)a_version;
    m += a_ch;
    m += le(0, 2) + le(a_trace.size() * 8, 4) + le(a_payload_size, 8) + le(a_cluster.first, 8) +
         le(a_cluster.second, 8) + a_hash;
    for (uint64_t t : a_trace) m += le(t, 8);
    return m + a_payload;
}

TEST(Gossip, ReceivingSideRequestsAnswersAndSpreads) {
    net_test::LogCapture log;
    ASSERT_EQ(zyr_stream_ch_gossip_init(), 0);
    EXPECT_TRUE(log.has("GOSSIP epidemic protocol channel initialized"));
    g_zyr_gossip_debug = 1;
    g_node_addr.uint64 = 0x0B0B;
    zyr_guuid_t id = {0xC5, 1};
    zyr_cluster_t *c = zyr_cluster_new(nullptr, &id, 3);
    zyr_stream_node_addr_t peer_addr = {0x77};
    zyr_cluster_member_add(c, &peer_addr, 0, nullptr);
    gossip_peer peer(0x77), stranger(0x88);
    ASSERT_EQ(zyr_stream_ch_gossip_callback_add('X', [](const void *a_p, size_t a_n, zyr_stream_node_addr_t a_from) {
                  g_gossip_got.push_back({std::string((const char *)a_p, a_n), a_from.uint64});
              }),
              0);

    // An issued message: its hash is not asked for, a request gets the whole message.
    const std::string known(32, '\x11'), unknown(32, '\x22'), fresh(32, '\x33');
    zyr_gossip_msg_issue(c, 'X', "abc", 3, known.data());
    EXPECT_TRUE(peer.in(ZYR_GOSSIP_PKT_HASH, known));
    EXPECT_TRUE(peer.out().empty());
    EXPECT_TRUE(peer.in(ZYR_GOSSIP_PKT_REQUEST, known));
    auto out = peer.out();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].first, ZYR_GOSSIP_PKT_DATA);
    EXPECT_EQ(out[0].second, gossip_bytes(1, 'X', {0x0B0B}, 3, id, known, "abc"));
    // An unknown hash is asked for; a request for one is derelict.
    EXPECT_TRUE(peer.in(ZYR_GOSSIP_PKT_HASH, unknown));
    out = peer.out();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], std::make_pair((uint8_t)ZYR_GOSSIP_PKT_REQUEST, unknown));
    EXPECT_FALSE(peer.in(ZYR_GOSSIP_PKT_REQUEST, unknown));
    EXPECT_TRUE(log.has("Packet for hash 0x2222"));
    EXPECT_FALSE(peer.in(ZYR_GOSSIP_PKT_HASH, known.substr(1)));
    EXPECT_TRUE(log.has("Incorrect gossip message data size 31, expected 32"));
    EXPECT_FALSE(peer.in(9, known));
    EXPECT_TRUE(log.has("Unknown gossip packet type 9"));

    // Refused messages reach no callback and are not kept.
    zyr_guuid_t other = {0xC6, 1};
    const struct {
        std::string bytes;
        gossip_peer *from;
        const char *log;
    } refused[] = {
        {std::string(63, '\0'), &peer, "must be at least 64"},
        {gossip_bytes(2, 'X', {0x9999}, 5, id, fresh, "hello"), &peer, "protocol version 2"},
        {gossip_bytes(1, 'X', {0x9999}, 5, id, fresh, "hello").replace(4, 4, net_test::le(12, 4)), &peer,
         "Unaligned gossip message tracepath size 12"},
        {gossip_bytes(1, 'X', {0x9999}, 0, id, fresh, ""), &peer, "Zero size of gossip message payload"},
        {gossip_bytes(1, 'X', {0x9999}, 6, id, fresh, "hello"), &peer, "expected 78"},
        {gossip_bytes(1, 'X', {0x9999}, ~0ull, id, fresh, "hello"), &peer, "expected 18446744073709551615"},
        {gossip_bytes(1, 'X', {0x9999}, 5, other, fresh, "hello"), &peer, "Can't find cluster with ID"},
        {gossip_bytes(1, 'X', {0x9999}, 5, id, fresh, "hello"), &stranger, "isn't a member of cluster"},
        {gossip_bytes(1, 'Q', {0x9999}, 5, id, fresh, "hello"), &peer, "Can't find channel callback for channel 'Q'"},
    };
    for (auto &r : refused) {
        log.clear();
        r.from->in(ZYR_GOSSIP_PKT_DATA, r.bytes);
        EXPECT_TRUE(log.has(r.log)) << r.log << "\n" << log.dump();
        EXPECT_TRUE(g_gossip_got.empty()) << r.log;
        EXPECT_EQ(zyr_gossip_msg_find(fresh.data(), nullptr), nullptr) << r.log;
    }

    // A good message: kept with this node appended to its trace, passed on, payload handed over
    // once with the neighbour as sender.
    log.clear();
    const std::string good = gossip_bytes(1, 'X', {0x9999}, 5, id, fresh, "hello");
    EXPECT_TRUE(peer.in(ZYR_GOSSIP_PKT_DATA, good));
    ASSERT_EQ(g_gossip_got.size(), 1u);
    EXPECT_EQ(g_gossip_got[0].payload, "hello");
    EXPECT_EQ(g_gossip_got[0].sender, 0x77u);
    EXPECT_TRUE(log.has("OUT: GOSSIP_HASH broadcast for hash 0x3333"));
    size_t size = 0;
    zyr_gossip_msg_t *m = zyr_gossip_msg_find(fresh.data(), &size);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(std::string((const char *)m, size), gossip_bytes(1, 'X', {0x9999, 0x0B0B}, 5, id, fresh, "hello"));
    free(m);
    peer.in(ZYR_GOSSIP_PKT_DATA, good);  // brought again by another path
    EXPECT_EQ(g_gossip_got.size(), 1u);

    g_zyr_gossip_debug = 0;
    g_node_addr.uint64 = 0;
    zyr_cluster_delete(c);
}

TEST(LinkManager, RefusesOwnAndLoopbackAddresses) {
    zyr_stream_node_addr_t self = {0xABCD}, zero = {0}, other = {0x99};
    EXPECT_EQ(zyr_link_manager_link_create(&other, 1), -3);  // no manager yet
    struct {
        const char *host;
        uint16_t port;
        int rc;
    } cases[] = {{"127.0.0.1", 8079, -6}, {"::1", 8079, -6},         {"127.3.4.5", 8079, -6},
                 {"0.0.0.0", 8079, -6},   {"255.255.255.255", 1, -6}, {"::", 8079, -2},
                 {"10.0.0.1", 0, -2},     {"", 8079, -2}};
    for (auto &c : cases) EXPECT_EQ(zyr_link_manager_link_update(&self, c.host, c.port), c.rc) << c.host;
    EXPECT_EQ(zyr_link_manager_link_update(nullptr, "10.0.0.1", 1), -1);

    zyr_link_manager_callbacks_t cb = {};
    EXPECT_EQ(zyr_link_manager_new(&cb), nullptr);  // fill_net_info is required
    g_node_addr = self;
    EXPECT_EQ(zyr_link_manager_link_create(&self, 1), -1);
    EXPECT_EQ(zyr_link_manager_link_create(&zero, 1), -5);
    EXPECT_EQ(zyr_link_manager_link_find(&self, 1), 0);
    EXPECT_EQ(zyr_link_manager_add_net_associate(5, nullptr), -2);
    g_node_addr.uint64 = 0;
}

}  // namespace
