// Stream clusters, gossip issuing and receiving, and the link manager's refusals.
#include <gtest/gtest.h>

#include <json-c/json.h>

#include <memory>

#include "net_test_support.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_cluster.h"
#include "sdk/net/zyr_gossip.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"
#include "tests/support/zyr_test_packed.h"
#include "tests/support/zyr_test_time.h"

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

// The payloads channel 'X' knows, by hash: its check holds a payload to the hash it names.
bool x_check(const void *a_p, size_t a_n, const uint8_t *a_hash) {
    const std::string l_p((const char *)a_p, a_n), l_h((const char *)a_hash, 32);
    return (l_p == "hello" && l_h == std::string(32, '\x33')) || (l_p == "abc" && l_h == std::string(32, '\x11')) ||
           (l_p == "again" && l_h == std::string(32, '\x44'));
}
// The receiver accepts what it gets and keeps it, as a channel does once it applied a payload.
void x_receive(const zyr_gossip_msg_t *a_msg, size_t a_size, zyr_stream_node_addr_t a_from, const char *) {
    g_gossip_got.push_back(
        {std::string((const char *)a_msg->trace_n_payload + a_msg->tracepath_size, a_msg->payload_size), a_from.uint64});
    zyr_gossip_msg_keep(a_msg, a_size, a_from);
}

TEST(Gossip, ReceivingSideRequestsAnswersAndSpreads) {
    net_test::LogCapture log;
    ASSERT_EQ(zyr_stream_ch_gossip_init(), 0);
    EXPECT_TRUE(log.has("GOSSIP epidemic protocol channel initialized"));
    g_zyr_gossip_debug = 1;
    g_node_addr.uint64 = 0x0B0B;
    zyr_guuid_t id = {0xC5, 1};
    zyr_cluster_t *c = zyr_cluster_new(nullptr, &id, 3);
    zyr_stream_node_addr_t peer_addr = {0x77}, second_addr = {0x66};
    zyr_cluster_member_add(c, &peer_addr, 0, nullptr);
    zyr_cluster_member_add(c, &second_addr, 0, nullptr);
    gossip_peer peer(0x77), second(0x66), stranger(0x88);
    ASSERT_EQ(zyr_stream_ch_gossip_receiver_add('X', x_check, x_receive), 0);
    EXPECT_EQ(zyr_stream_ch_gossip_receiver_add('X', x_check, x_receive), -1);

    // An issued message: its hash is not asked for, a request gets the whole message once; a
    // stranger's request is not answered.
    const std::string known(32, '\x11'), unknown(32, '\x22'), fresh(32, '\x33');
    zyr_gossip_msg_issue(c, 'X', "abc", 3, known.data());
    EXPECT_TRUE(peer.in(ZYR_GOSSIP_PKT_HASH, known));
    EXPECT_TRUE(peer.out().empty());
    EXPECT_TRUE(peer.in(ZYR_GOSSIP_PKT_REQUEST, known));
    auto out = peer.out();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].first, ZYR_GOSSIP_PKT_DATA);
    EXPECT_EQ(out[0].second, gossip_bytes(1, 'X', {0x0B0B}, 3, id, known, "abc"));
    EXPECT_TRUE(peer.in(ZYR_GOSSIP_PKT_REQUEST, known));
    EXPECT_TRUE(peer.out().empty());
    EXPECT_FALSE(stranger.in(ZYR_GOSSIP_PKT_REQUEST, known));
    EXPECT_TRUE(stranger.out().empty());
    // An unknown hash is asked for once, of one neighbour at a time; a request for one is derelict.
    EXPECT_TRUE(peer.in(ZYR_GOSSIP_PKT_HASH, unknown));
    out = peer.out();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], std::make_pair((uint8_t)ZYR_GOSSIP_PKT_REQUEST, unknown));
    EXPECT_TRUE(second.in(ZYR_GOSSIP_PKT_HASH, unknown));
    EXPECT_TRUE(second.out().empty());
    EXPECT_FALSE(peer.in(ZYR_GOSSIP_PKT_REQUEST, unknown));
    EXPECT_TRUE(log.has("Packet for hash 0x2222"));
    EXPECT_FALSE(peer.in(ZYR_GOSSIP_PKT_HASH, known.substr(1)));
    EXPECT_TRUE(log.has("Incorrect gossip message data size 31, expected 32"));
    EXPECT_FALSE(peer.in(9, known));
    EXPECT_TRUE(log.has("Unknown gossip packet type 9"));

    // Refused messages reach no receiver and are not kept. Each is asked for first (its HASH),
    // but for the one nobody asked for.
    zyr_guuid_t other = {0xC6, 1};
    const std::string wrong(32, '\x55');
    const struct {
        std::string hash, bytes;
        gossip_peer *from;
        bool asked;
        const char *log;
    } refused[] = {
        {fresh, std::string(63, '\0'), &peer, false, "must be at least 64"},
        {fresh, gossip_bytes(2, 'X', {0x9999}, 5, id, fresh, "hello"), &peer, true, "protocol version 2"},
        {fresh, gossip_bytes(1, 'X', {0x9999}, 5, id, fresh, "hello").replace(4, 4, net_test::le(12, 4)), &peer, true,
         "Unaligned gossip message tracepath size 12"},
        {fresh, gossip_bytes(1, 'X', {0x9999}, 0, id, fresh, ""), &peer, true, "Zero size of gossip message payload"},
        {fresh, gossip_bytes(1, 'X', {0x9999}, 6, id, fresh, "hello"), &peer, true, "expected 78"},
        {fresh, gossip_bytes(1, 'X', {0x9999}, ~0ull, id, fresh, "hello"), &peer, true, "expected 18446744073709551615"},
        {fresh, gossip_bytes(1, 'X', {0x9999}, 5, other, fresh, "hello"), &peer, true, "Can't find cluster with ID"},
        {fresh, gossip_bytes(1, 'X', {0x9999}, 5, id, fresh, "hello"), &stranger, true, "isn't a member of cluster"},
        {fresh, gossip_bytes(1, 'Q', {0x9999}, 5, id, fresh, "hello"), &peer, true,
         "Can't find channel callback for channel 'Q'"},
        {fresh, gossip_bytes(1, 'X', {0x9999}, 5, id, fresh, "hello"), &peer, false, "was not asked for"},
        {fresh, gossip_bytes(1, 'X', {0x9999}, 5, id, fresh, "hello"), &second, false, "was not asked for"},
        // Junk under the hash an honest message will carry, and a payload of another hash.
        {fresh, gossip_bytes(1, 'X', {0x9999}, 5, id, fresh, "junk!"), &peer, true, "does not carry the payload"},
        {wrong, gossip_bytes(1, 'X', {0x9999}, 5, id, wrong, "hello"), &peer, true, "does not carry the payload"},
    };
    for (auto &r : refused) {
        if (r.asked) {
            EXPECT_TRUE(r.from->in(ZYR_GOSSIP_PKT_HASH, r.hash)) << r.log;
            EXPECT_EQ(r.from->out().size(), 1u) << r.log;
        }
        log.clear();
        r.from->in(ZYR_GOSSIP_PKT_DATA, r.bytes);
        EXPECT_TRUE(log.has(r.log)) << r.log << "\n" << log.dump();
        EXPECT_TRUE(g_gossip_got.empty()) << r.log;
        EXPECT_EQ(zyr_gossip_msg_find(fresh.data(), nullptr), nullptr) << r.log;
        EXPECT_TRUE(peer.out().empty()) << r.log;  // nothing passed on
    }

    // A good message: handed over once with the neighbour as sender, and once the receiver
    // keeps it, kept with this node appended to its trace and passed on.
    log.clear();
    const std::string good = gossip_bytes(1, 'X', {0x9999}, 5, id, fresh, "hello");
    EXPECT_TRUE(peer.in(ZYR_GOSSIP_PKT_HASH, fresh));
    EXPECT_EQ(peer.out().size(), 1u);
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
    EXPECT_TRUE(peer.in(ZYR_GOSSIP_PKT_HASH, fresh));  // kept: not asked again
    EXPECT_TRUE(peer.out().empty());
    peer.in(ZYR_GOSSIP_PKT_DATA, good);  // brought again, unasked
    EXPECT_EQ(g_gossip_got.size(), 1u);
    // The second member was offered it (a member off its trace) and gets it once.
    EXPECT_TRUE(second.in(ZYR_GOSSIP_PKT_REQUEST, fresh));
    EXPECT_EQ(second.out().size(), 1u);
    EXPECT_TRUE(second.in(ZYR_GOSSIP_PKT_REQUEST, fresh));
    EXPECT_TRUE(second.out().empty());

    g_zyr_gossip_debug = 0;
    g_node_addr.uint64 = 0;
    zyr_cluster_delete(c);
}

// A channel with a bare callback gets its payloads, but they are neither kept nor passed on:
// their hash cannot be checked.
TEST(Gossip, BareCallbackPayloadsAreNotKept) {
    ASSERT_EQ(zyr_stream_ch_gossip_init(), 0);
    zyr_guuid_t id = {0xC7, 1};
    zyr_cluster_t *c = zyr_cluster_new(nullptr, &id, 3);
    zyr_stream_node_addr_t a = {0x71}, b = {0x72};
    zyr_cluster_member_add(c, &a, 0, nullptr);
    zyr_cluster_member_add(c, &b, 0, nullptr);
    gossip_peer pa(0x71), pb(0x72);
    g_gossip_got.clear();
    ASSERT_EQ(zyr_stream_ch_gossip_callback_add('Y', [](const void *a_p, size_t a_n, zyr_stream_node_addr_t a_from) {
                  g_gossip_got.push_back({std::string((const char *)a_p, a_n), a_from.uint64});
              }),
              0);
    const std::string h(32, '\x61');
    EXPECT_TRUE(pa.in(ZYR_GOSSIP_PKT_HASH, h));
    EXPECT_EQ(pa.out().size(), 1u);
    EXPECT_TRUE(pa.in(ZYR_GOSSIP_PKT_DATA, gossip_bytes(1, 'Y', {0x9999}, 2, id, h, "hi")));
    ASSERT_EQ(g_gossip_got.size(), 1u);
    EXPECT_EQ(g_gossip_got[0].payload, "hi");
    EXPECT_EQ(zyr_gossip_msg_find(h.data(), nullptr), nullptr);
    EXPECT_TRUE(pb.out().empty());
    g_gossip_got.clear();
    zyr_cluster_delete(c);
}

// The table is bounded in bytes over all holders: a neighbour that fills it with large messages
// loses its oldest to another's within its even share, and is refused once past its share.
TEST(Gossip, TableBytesAreSharedOutPerHolder) {
    ASSERT_EQ(zyr_stream_ch_gossip_init(), 0);
    zyr_guuid_t id = {0xC8, 1};
    zyr_cluster_t *c = zyr_cluster_new(nullptr, &id, 3);
    zyr_stream_node_addr_t flood = {0x81}, honest = {0x82};
    zyr_cluster_member_add(c, &flood, 0, nullptr);
    zyr_cluster_member_add(c, &honest, 0, nullptr);
    const size_t before = zyr_gossip_table_bytes();
    auto msg = [&](uint32_t a_n, size_t a_payload) {
        std::string h(32, '\0');
        memcpy(&h[0], &a_n, 4);
        h[31] = '\x7E';
        return gossip_bytes(1, 'Z', {0x9999, 0x0B0B}, a_payload, id, h, std::string(a_payload, 'p'));
    };
    // 1 MiB messages: the flooder, keeping the most, makes room from its own oldest.
    int refused = 0;
    for (uint32_t i = 0; i < 80; i++) {
        const std::string m = msg(i, 1u << 20);
        if (zyr_gossip_msg_keep((const zyr_gossip_msg_t *)m.data(), m.size(), flood) < 0) refused++;
    }
    EXPECT_EQ(refused, 0);
    EXPECT_LE(zyr_gossip_table_bytes(), (32u << 20) + before);
    const std::string first = msg(0, 1u << 20);
    EXPECT_EQ(zyr_gossip_msg_find(first.data() + 32, nullptr), nullptr);  // its oldest went first
    const std::string mine = msg(1000, 64);
    EXPECT_EQ(zyr_gossip_msg_keep((const zyr_gossip_msg_t *)mine.data(), mine.size(), honest), 1);
    zyr_gossip_msg_t *m = zyr_gossip_msg_find(mine.data() + 32, nullptr);
    EXPECT_NE(m, nullptr);
    free(m);
    // The honest holder keeps its share against the flood.
    for (uint32_t i = 80; i < 200; i++) {
        const std::string f = msg(i, 1u << 20);
        zyr_gossip_msg_keep((const zyr_gossip_msg_t *)f.data(), f.size(), flood);
    }
    m = zyr_gossip_msg_find(mine.data() + 32, nullptr);
    EXPECT_NE(m, nullptr);
    free(m);
    EXPECT_LE(zyr_gossip_table_bytes(), (32u << 20) + before);
    zyr_cluster_delete(c);
}

// A kept message's bytes stay while the peers it was announced to may still ask for them (five
// minutes), then its hash alone, to the end of its hour. A member's record every 10 s for an
// hour (as each node's state record comes) holds the table at five minutes' worth of bytes, not
// at an hour's growing worth (the soak's creep), and a message whose bytes went is still known
// when it comes again: not taken as new, nor passed on again, nor given out.
TEST(Gossip, AKeptMessagesBytesGoOnceNoPeerCanAskForThem) {
    ASSERT_EQ(zyr_stream_ch_gossip_init(), 0);
    zyr_clock_set_stepped(zyr_clock_wall_ns());
    zyr_clock_step_ms(301000);  // what earlier cases kept is past its five minutes
    zyr_guuid_t id = {0xCA, 1};
    zyr_cluster_t *c = zyr_cluster_new(nullptr, &id, 3);
    zyr_stream_node_addr_t member = {0xA1};
    zyr_cluster_member_add(c, &member, 0, nullptr);
    auto msg = [&](uint32_t a_n) {
        std::string h(32, '\0');
        memcpy(&h[0], &a_n, 4);
        h[31] = '\x7A';
        return gossip_bytes(1, 'Z', {0xA1, 0x0B0B}, 3500, id, h, std::string(3500, 's'));
    };
    auto keep = [&](const std::string &a_m) {
        return zyr_gossip_msg_keep((const zyr_gossip_msg_t *)a_m.data(), a_m.size(), member);
    };
    const std::string first = msg(0);
    ASSERT_EQ(keep(first), 1);
    const size_t one = first.size();
    size_t most = 0;
    for (uint32_t i = 1; i < 360; i++) {
        zyr_clock_step_ms(10000);
        ASSERT_EQ(keep(msg(i)), 1) << i;
        most = std::max(most, zyr_gossip_table_bytes());
    }
    // Each message's bytes for 300 s: the last 31 at most, as at every reading since the 31st.
    EXPECT_LE(most, 31 * one);
    EXPECT_GE(most, 30 * one);
    EXPECT_LE(zyr_gossip_table_bytes(), 31 * one);
    EXPECT_EQ(keep(first), 0);  // its hash is known within its hour
    EXPECT_EQ(zyr_gossip_msg_find(first.data() + 32, nullptr), nullptr);
    const std::string last = msg(359);
    zyr_gossip_msg_t *kept = zyr_gossip_msg_find(last.data() + 32, nullptr);
    EXPECT_NE(kept, nullptr);
    free(kept);
    zyr_clock_set_real();
    zyr_cluster_delete(c);
}

// A member asks the announcers of a hash in turn, each given its time (30 s) to answer: one
// behind eight silent ones (a hostile member's sybils announcing first) asks this node four
// minutes after the message came. Its bytes are still there for it then, and go after (by the
// node's running time, whatever its wall clock is set to); its hash stays known.
TEST(Gossip, AMemberBehindSilentAnnouncersStillGetsTheBytes) {
    ASSERT_EQ(zyr_stream_ch_gossip_init(), 0);
    zyr_clock_set_stepped(zyr_clock_wall_ns());
    zyr_clock_step_ms(2 * 3600 * 1000);  // what earlier cases kept (stepped ahead themselves) is past its hour
    zyr_guuid_t id = {0xCB, 1};
    zyr_cluster_t *c = zyr_cluster_new(nullptr, &id, 3);
    zyr_stream_node_addr_t holder = {0xB1}, late = {0xB2}, later = {0xB3};
    for (auto *a : {&holder, &late, &later}) zyr_cluster_member_add(c, a, 0, nullptr);
    gossip_peer late_peer(late.uint64), later_peer(later.uint64);
    auto msg = [&](uint8_t a_n) {
        return gossip_bytes(1, 'Z', {0xB1, 0x0B0B}, 64, id, std::string(32, (char)a_n), std::string(64, 'p'));
    };
    auto keep = [&](const std::string &a_m) {
        return zyr_gossip_msg_keep((const zyr_gossip_msg_t *)a_m.data(), a_m.size(), holder);
    };
    const std::string m = msg(0xB0);
    ASSERT_EQ(keep(m), 1);
    // The wall clock set back an hour by its user: the table's ages run on all the same.
    zyr_clock_set_wall_ns(zyr_clock_wall_ns() - 3600ull * 1000000000ull);
    // The ninth announcer it asks: after the first and seven further ones, 30 s each (and the
    // table trimmed by another message meanwhile).
    zyr_clock_step_ms(8 * 30000 + 29000);
    ASSERT_EQ(keep(msg(0xB4)), 1);
    EXPECT_TRUE(late_peer.in(ZYR_GOSSIP_PKT_REQUEST, std::string(32, (char)0xB0)));
    auto out = late_peer.out();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].first, ZYR_GOSSIP_PKT_DATA);
    EXPECT_EQ(out[0].second, m);
    // Past the longest any member asks (five minutes): the bytes went, the hash stays.
    zyr_clock_step_ms(32000);
    ASSERT_EQ(keep(msg(0xB5)), 1);
    EXPECT_FALSE(later_peer.in(ZYR_GOSSIP_PKT_REQUEST, std::string(32, (char)0xB0)));
    EXPECT_TRUE(later_peer.out().empty());
    EXPECT_EQ(keep(m), 0);
    zyr_clock_set_real();
    zyr_cluster_delete(c);
}

// A neighbour that left leaves nothing kept: once the only link to the flooder ends, the
// messages it brought and those it issued that another neighbour relayed are forgotten (on a
// processing thread), and an honest member's message stays.
TEST(Gossip, WhatANeighbourThatLeftBroughtOrIssuedIsForgotten) {
    ASSERT_EQ(zyr_stream_ch_gossip_init(), 0);
    ASSERT_EQ(zyr_proc_thread_init(1), 0);
    g_node_addr.uint64 = 0x0B0B;
    zyr_guuid_t id = {0xC9, 1};
    zyr_cluster_t *c = zyr_cluster_new(nullptr, &id, 3);
    zyr_stream_node_addr_t flood = {0x91}, relay = {0x92}, honest = {0x93};
    for (auto *a : {&flood, &relay, &honest}) zyr_cluster_member_add(c, a, 0, nullptr);
    const size_t before = zyr_gossip_table_bytes();
    auto msg = [&](uint32_t a_n, const std::vector<uint64_t> &a_trace, size_t a_payload) {
        std::string h(32, '\0');
        memcpy(&h[0], &a_n, 4);
        h[31] = '\x7D';
        return gossip_bytes(1, 'Z', a_trace, a_payload, id, h, std::string(a_payload, 'q'));
    };
    std::vector<std::string> gone;
    {
        gossip_peer link(flood.uint64);  // the flooder's link, ended at the end of the block
        for (uint32_t i = 0; i < 8; i++) {
            // Half brought by the flooder itself, half issued by it and relayed by another.
            gone.push_back(i % 2 ? msg(i, {0x91, 0x92, 0x0B0B}, 1u << 20) : msg(i, {0x91, 0x0B0B}, 1u << 20));
            ASSERT_EQ(zyr_gossip_msg_keep((const zyr_gossip_msg_t *)gone.back().data(), gone.back().size(),
                                          i % 2 ? relay : flood),
                      1);
        }
    }
    const std::string mine = msg(100, {0x93, 0x0B0B}, 64);
    ASSERT_EQ(zyr_gossip_msg_keep((const zyr_gossip_msg_t *)mine.data(), mine.size(), honest), 1);
    auto kept_of_gone = [&] {
        size_t n = 0;
        for (const std::string &m : gone) {
            zyr_gossip_msg_t *k = zyr_gossip_msg_find(m.data() + 32, nullptr);
            n += k != nullptr;
            free(k);
        }
        return n;
    };
    EXPECT_TRUE(zyr_test::wait_until([&] { return kept_of_gone() == 0; }, std::chrono::seconds(5)))
        << kept_of_gone() << " of the flooder's messages still kept";
    EXPECT_LE(zyr_gossip_table_bytes(), before + mine.size());
    zyr_gossip_msg_t *kept = zyr_gossip_msg_find(mine.data() + 32, nullptr);
    EXPECT_NE(kept, nullptr);
    free(kept);
    zyr_proc_thread_deinit();
    zyr_cluster_delete(c);
}

// Open REQUESTs under announcers that never answer: 64 sybils each announcing 1,024 hashes fill
// the total, and a member with none open still has its hashes asked (the sybil with the most
// gives its oldest); a sybil past its share is refused. A member that answers every ask at
// once with junk leaves nothing behind for the asks it answered.
TEST(Gossip, SilentAnnouncersNeverStopAnotherMembersHashesFromBeingAsked) {
    ASSERT_EQ(zyr_stream_ch_gossip_init(), 0);
    zyr_clock_set_stepped(0);
    zyr_clock_step_ms(31000);  // what earlier cases left open is forgotten
    const size_t open_before = zyr_gossip_requests_open_internal();
    EXPECT_EQ(open_before, 0u);
    zyr_guuid_t id = {0xC9, 1};
    zyr_cluster_t *c = zyr_cluster_new(nullptr, &id, 3);
    const uint64_t honest_addr = 0x5100, junk_addr = 0x5101;
    std::vector<std::unique_ptr<gossip_peer>> sybils;
    for (uint64_t a = 0x5200; a < 0x5200 + 64; a++) {
        zyr_stream_node_addr_t addr = {a};
        zyr_cluster_member_add(c, &addr, 0, nullptr);
        sybils.push_back(std::make_unique<gossip_peer>(a));
    }
    for (uint64_t a : {honest_addr, junk_addr}) {
        zyr_stream_node_addr_t addr = {a};
        zyr_cluster_member_add(c, &addr, 0, nullptr);
    }
    gossip_peer honest(honest_addr), junk(junk_addr);
    auto hash = [](uint32_t a_who, uint32_t a_n) {
        std::string h(32, '\x5A');
        memcpy(&h[0], &a_who, 4);
        memcpy(&h[4], &a_n, 4);
        return h;
    };
    // The count of REQUESTs among what the peer was sent.
    auto asked = [](gossip_peer &a_peer) {
        size_t n = 0;
        for (auto &p : a_peer.out()) n += p.first == ZYR_GOSSIP_PKT_REQUEST;
        return n;
    };
    size_t sybil_asked = 0;
    for (uint32_t s = 0; s < sybils.size(); s++)
        for (uint32_t i = 0; i < 1024; i++) {
            EXPECT_TRUE(sybils[s]->in(ZYR_GOSSIP_PKT_HASH, hash(s, i)));
            if (i % 128 == 127) sybil_asked += asked(*sybils[s]);
        }
    EXPECT_EQ(sybil_asked, 65536u);
    EXPECT_EQ(zyr_gossip_requests_open_internal(), 65536u);
    // The honest member's hashes are asked, up to its even share and beyond the cases it needs.
    size_t honest_asked = 0;
    for (uint32_t i = 0; i < 600; i++) {
        EXPECT_TRUE(honest.in(ZYR_GOSSIP_PKT_HASH, hash(0xFFFF, i)));
        if (i % 128 == 127) honest_asked += asked(honest);
    }
    honest_asked += asked(honest);
    EXPECT_EQ(honest_asked, 600u);
    EXPECT_EQ(zyr_gossip_requests_open_internal(), 65536u);
    // A sybil at its own bound is not asked again.
    EXPECT_TRUE(sybils[5]->in(ZYR_GOSSIP_PKT_HASH, hash(5, 5000)));
    EXPECT_EQ(asked(*sybils[5]), 0u);

    // A member answering each ask at once with junk: what is held for its asks does not grow.
    zyr_clock_step_ms(31000);
    EXPECT_EQ(zyr_gossip_requests_open_internal(), 0u);
    for (uint32_t i = 0; i < 5000; i++) {
        const std::string h = hash(0xEEEE, i);
        EXPECT_TRUE(junk.in(ZYR_GOSSIP_PKT_HASH, h));
        junk.in(ZYR_GOSSIP_PKT_DATA, gossip_bytes(1, 'X', {0x9999}, 5, id, h, "junk!"));
        if (i % 128 == 127) (void)junk.out();
    }
    EXPECT_EQ(zyr_gossip_requests_open_internal(), 0u);
    zyr_clock_step_ms(31000);
    zyr_clock_set_real();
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
