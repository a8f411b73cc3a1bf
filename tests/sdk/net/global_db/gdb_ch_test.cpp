// The exchange channel 'D''s intake: what waits for the processing thread is shared out per
// sender, so a flood from many senders never shuts out an honest one.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/gdb_test_support.h"
#include "sdk/net/global_db/zyr_global_db_internal.h"
#include "sdk/net/global_db/zyr_global_db_pkt.h"
#include "sdk/net/zyr_gossip.h"
#include "tests/support/zyr_test_clock.h"
#include "tests/support/zyr_test_resident.h"
#include "tests/support/zyr_test_time.h"
#include "tests/sdk/net/net_test_support.h"

using gdb_test::GdbFixture;
using gdb_test::now_ns;

namespace {

// Records the channel hands on for storing, counted by sender.
struct applied {
    static inline std::mutex mtx;
    static inline std::map<uint64_t, int> by_sender;
    static inline std::vector<uint64_t> order;  // senders in the order their records came
    static bool hook(const zyr_store_obj_t *, zyr_stream_node_addr_t a_sender) {
        std::lock_guard l(mtx);
        by_sender[a_sender.uint64]++;
        order.push_back(a_sender.uint64);
        return true;
    }
    static int of(uint64_t a_sender) {
        std::lock_guard l(mtx);
        auto it = by_sender.find(a_sender);
        return it == by_sender.end() ? 0 : it->second;
    }
};

// Holds the one processing thread until released, so the channel's jobs stay waiting.
struct gate {
    std::mutex mtx;
    std::condition_variable cv;
    bool entered = false, released = false;
    static bool run(void *a_arg) {
        gate *g = (gate *)a_arg;
        std::unique_lock l(g->mtx);
        g->entered = true;
        g->cv.notify_all();
        g->cv.wait(l, [g] { return g->released; });
        return false;
    }
    void release() {
        std::lock_guard l(mtx);
        released = true;
        cv.notify_all();
    }
};

std::vector<uint8_t> record_pkt(zyr_enc_key_t *a_key, const char *a_key_name, size_t a_value_len) {
    std::vector<uint8_t> l_value(a_value_len, 0x5A);
    zyr_store_obj_t o = {};
    o.group = (char *)"flood.a";
    o.key = (char *)a_key_name;
    o.value = l_value.data();
    o.value_len = l_value.size();
    o.timestamp = now_ns();
    o.sign = zyr_store_obj_sign(&o, a_key, &o.crc);
    zyr_global_db_pkt_t *p = zyr_global_db_pkt_serialize(&o);
    free(o.sign);
    if (!p) return {};
    std::vector<uint8_t> out((uint8_t *)p, (uint8_t *)p + zyr_global_db_pkt_get_size(p));
    free(p);
    return out;
}

// Holds the processing threads while a_fill queues the channel's jobs, then lets them run them,
// calls a_running (if given) while they run, and waits until the channel is idle.
void run_held(const std::function<void()> &a_fill, const std::function<void()> &a_running = {}) {
    // Every thread held: no runner takes a job before the whole backlog is queued (with one of
    // four held, the other three ran the first jobs while the rest were still coming, so which
    // group held which runners depended on the machine's speed).
    std::deque<gate> l_gates;
    while (zyr_proc_thread_t *l_thread = zyr_proc_thread_get((uint32_t)l_gates.size())) {
        gate &g = l_gates.emplace_back();
        ASSERT_EQ(zyr_proc_thread_callback_add_pri(l_thread, gate::run, &g, ZYR_QUEUE_MSG_PRIORITY_NORMAL), 0);
    }
    struct release_all {
        std::deque<gate> &gates;
        ~release_all() {
            for (gate &g : gates) g.release();
        }
    } l_release{l_gates};  // a failed check leaves no thread held
    for (gate &g : l_gates) {
        std::unique_lock l(g.mtx);
        ASSERT_TRUE(g.cv.wait_for(l, zyr_test::scaled(std::chrono::milliseconds(5000)), [&] { return g.entered; }));
    }
    a_fill();
    for (gate &g : l_gates) g.release();
    if (a_running) a_running();
    ASSERT_TRUE(zyr_test::wait_until([] { return zyr_global_db_ch_idle_internal(); }, std::chrono::seconds(20)));
}

// Each sender on a link of an address group of its own, as the stream layer names a link with
// no address.
std::string group_of(zyr_stream_node_addr_t a_sender) { return "n:" + std::to_string(a_sender.uint64); }

// Deletes a test's cluster and the links cluster it made.
void drop_cluster(zyr_global_db_cluster_t *a_cluster) {
    zyr_cluster_t *l_links = a_cluster->links_cluster;
    zyr_global_db_cluster_delete(a_cluster);
    zyr_cluster_delete(l_links);
}

// Whether a start of the group's synchronisation was sent to the link within the time: the
// last (and only) page of its answer, naming no hashes, is then read, not dropped.
bool sync_asked(zyr_stream_node_addr_t a_link, const char *a_group, std::chrono::milliseconds a_within) {
    std::vector<uint8_t> l_page(6 + strlen(a_group) + 1, 0);
    const uint16_t l_n = (uint16_t)(strlen(a_group) + 1);
    memcpy(l_page.data(), &l_n, 2);
    memcpy(l_page.data() + 6, a_group, strlen(a_group));
    l_page.insert(l_page.end(), 16, 0);
    l_page.push_back(1);
    return zyr_test::wait_until(
        [&] {
            net_test::LogCapture l_log;
            zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_HASHES, a_link, l_page.data(), l_page.size());
            return !l_log.has("this node did not ask for");
        },
        a_within, std::chrono::milliseconds(50));
}

// A record packet as the gossip channel hands it to 'D': a message whose trace holds this node.
std::vector<uint8_t> gossiped(const std::vector<uint8_t> &a_pkt) {
    std::vector<uint8_t> l_msg(sizeof(zyr_gossip_msg_t) + 8 + a_pkt.size(), 0);
    auto *m = (zyr_gossip_msg_t *)l_msg.data();
    m->version = ZYR_GOSSIP_VERSION;
    m->payload_channel = ZYR_GLOBAL_DB_CH_ID;
    m->tracepath_size = 8;
    m->payload_size = a_pkt.size();
    memcpy(l_msg.data() + sizeof(zyr_gossip_msg_t) + 8, a_pkt.data(), a_pkt.size());
    return l_msg;
}

// The channel set up with the store hook, and its gossip receiver (NULL when it is missing).
zyr_gossip_receiver_t hooked_channel(zyr_global_db_ch_store_hook_t a_hook) {
    if (zyr_global_db_ch_init() != 0) return nullptr;
    zyr_global_db_ch_set_store_hook(a_hook);
    return zyr_gossip_receiver_find(ZYR_GLOBAL_DB_CH_ID);
}

// Nine members each send far more than an even share while nothing is processed; a tenth
// member then sends one record. It is queued and applied, every flooder keeps about its even
// share (none is shut out), and each flooder is named in the log once, not once a packet.
TEST_F(GdbFixture, ChannelFloodLeavesRoomForEverySender) {
    zyr_guuid_t id = {0x666c6f6f64ULL, 1};
    zyr_global_db_cluster_t *c = zyr_global_db_cluster_add(m_dbi, "flood-net", id, "flood.*", 0, false,
                                                           ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    ASSERT_NE(c, nullptr);
    c->links_cluster->status = 1;
    std::vector<zyr_stream_node_addr_t> flooders;
    for (uint64_t i = 1; i <= 9; i++) flooders.push_back({0xF100000000000000ULL + i});
    const zyr_stream_node_addr_t honest = {0xB0B0000000000001ULL};
    for (auto &a : flooders) zyr_cluster_member_add(c->links_cluster, &a, 0, nullptr);
    zyr_cluster_member_add(c->links_cluster, &honest, 0, nullptr);

    zyr_gossip_receiver_t receiver = hooked_channel(applied::hook);
    ASSERT_NE(receiver, nullptr);
    auto intake = [&](const uint8_t *a_pkt, size_t a_size, zyr_stream_node_addr_t a_from) {
        const std::vector<uint8_t> l_msg = gossiped(std::vector<uint8_t>(a_pkt, a_pkt + a_size));
        receiver((const zyr_gossip_msg_t *)l_msg.data(), l_msg.size(), a_from, group_of(a_from).c_str());
    };

    ASSERT_EQ(zyr_proc_thread_init(1), 0);
    // Packets of 1/128 of the waiting total, 24 from each flooder in turn: 1.7 totals offered,
    // eight flooders' 3/16 of it each already more than all of it.
    const size_t l_unit = zyr_global_db_ch_waiting_bound_internal() / 128;
    const size_t l_overhead = record_pkt(m_key, "big", 0).size();
    const std::vector<uint8_t> big = record_pkt(m_key, "big", l_unit - l_overhead);
    ASSERT_EQ(big.size(), l_unit);
    const std::vector<uint8_t> small = record_pkt(m_key, "small", 64);
    ASSERT_FALSE(big.empty());
    ASSERT_FALSE(small.empty());
    run_held([&] {
        for (auto &a : flooders)
            for (int n = 0; n < 24; n++) intake(big.data(), big.size(), a);
        intake(small.data(), small.size(), honest);
        for (auto &a : flooders) intake(big.data(), big.size(), a);  // still flooding after it
        EXPECT_EQ(m_log.count("has more than its share waiting in the Global DB channel"), flooders.size())
            << m_log.dump();
        EXPECT_EQ(m_log.count("Global DB channel has its waiting packets full"), 1u);
    });
    EXPECT_EQ(applied::of(honest.uint64), 1);
    for (auto &a : flooders) {
        // About a tenth of the total each: none shut out, none keeping a flood's worth.
        EXPECT_GE(applied::of(a.uint64), 12) << "flooder " << std::hex << a.uint64;
        EXPECT_LE(applied::of(a.uint64), 15) << "flooder " << std::hex << a.uint64;
    }

    zyr_proc_thread_deinit();
    zyr_global_db_ch_set_store_hook(nullptr);
    drop_cluster(c);
}

}  // namespace

namespace {

std::vector<uint8_t> pack_of(const char *a_group, const std::vector<std::vector<uint8_t>> &a_records) {
    std::vector<uint8_t> l_pack(6 + strlen(a_group) + 1, 0);
    const uint16_t l_n = (uint16_t)(strlen(a_group) + 1);
    const uint32_t l_count = (uint32_t)a_records.size();
    memcpy(l_pack.data(), &l_n, 2);
    memcpy(l_pack.data() + 2, &l_count, 4);
    memcpy(l_pack.data() + 6, a_group, strlen(a_group));
    for (auto &r : a_records) l_pack.insert(l_pack.end(), r.begin(), r.end());
    return l_pack;
}

// A signed record of the group made a second ago, or at the given time.
std::vector<uint8_t> group_record(zyr_enc_key_t *a_key, const char *a_group, const std::string &a_name, size_t a_len,
                                  uint64_t a_timestamp = 0) {
    std::vector<uint8_t> l_value(a_len, 0x5A);
    zyr_store_obj_t o = {};
    o.group = (char *)a_group;
    o.key = (char *)a_name.c_str();
    o.value = l_value.data();
    o.value_len = l_value.size();
    o.timestamp = a_timestamp ? a_timestamp : now_ns() - 1000000000ull;
    o.sign = zyr_store_obj_sign(&o, a_key, &o.crc);
    zyr_global_db_pkt_t *p = zyr_global_db_pkt_serialize(&o);
    free(o.sign);
    std::vector<uint8_t> out((uint8_t *)p, (uint8_t *)p + zyr_global_db_pkt_get_size(p));
    free(p);
    return out;
}

// A member with a signing key of its own, linked under the address its signatures name: what
// it signs is charged to it whoever relays it.
struct member {
    zyr_enc_key_t *key;
    zyr_stream_node_addr_t addr = {};
    explicit member(const char *a_seed) : key(gdb_test::sign_key(a_seed)) {
        zyr_hash_fast_t l_hash;
        if (key && zyr_enc_key_get_pkey_hash(key, &l_hash) == 0) addr = zyr_stream_node_addr_from_pkey_hash(&l_hash);
    }
    ~member() { zyr_enc_key_delete(key); }
    member(const member &) = delete;
    member &operator=(const member &) = delete;
};

}  // namespace

// A record pack holds records of the group it names only; and what peers' records hold in a
// group is bounded in bytes, shared out per sender: a flooder's oldest records go to make room,
// an honest member's record is stored in the middle of the flood and stays.
TEST_F(GdbFixture, PeersRecordsOfAGroupAreBoundedPerSender) {
    zyr_guuid_t id = {0x67726f7570ULL, 1};
    zyr_global_db_cluster_t *c = zyr_global_db_cluster_add(m_dbi, "group-net", id, "bound.a", 0, false,
                                                           ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    zyr_global_db_cluster_t *c2 = zyr_global_db_cluster_add(m_dbi, "group-net", id, "bound.b", 0, false,
                                                            ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c2, nullptr);
    const member flood_m("bound-flood"), honest_m("bound-honest");
    const zyr_stream_node_addr_t flood = flood_m.addr, honest = honest_m.addr;
    zyr_cluster_member_add(c->links_cluster, &flood, 0, nullptr);
    zyr_cluster_member_add(c->links_cluster, &honest, 0, nullptr);

    const std::vector<uint8_t> foreign = pack_of("bound.a", {group_record(m_key, "bound.b", "x", 8)});
    zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, flood, foreign.data(), foreign.size());
    EXPECT_EQ(zyr_global_db_get_sync("bound.b", "x", nullptr, nullptr, nullptr), nullptr);

    // 1 MiB records: 100 MiB offered to a group of 64 MiB, the honest record after the first 40.
    for (int i = 0; i < 100; i++) {
        if (i == 40) {
            const std::vector<uint8_t> mine = pack_of("bound.a", {group_record(honest_m.key, "bound.a", "mine", 64)});
            zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, honest, mine.data(), mine.size());
        }
        const std::vector<uint8_t> big = pack_of("bound.a", {group_record(flood_m.key, "bound.a", "f" + std::to_string(i), 1u << 20)});
        zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, flood, big.data(), big.size());
    }
    EXPECT_LE(zyr_global_db_ch_group_bytes_internal("bound.a"), 64u << 20);
    size_t l_count = 0;
    zyr_store_obj_t *l_all = zyr_global_db_get_all_raw_sync("bound.a", &l_count);
    zyr_store_obj_free(l_all, l_count);
    EXPECT_LE(l_count, 64u);
    EXPECT_GE(l_count, 60u);
    uint8_t *v = zyr_global_db_get_sync("bound.a", "mine", nullptr, nullptr, nullptr);
    EXPECT_NE(v, nullptr);
    free(v);
    EXPECT_EQ(zyr_global_db_get_sync("bound.a", "f0", nullptr, nullptr, nullptr), nullptr);  // the oldest went first
    v = zyr_global_db_get_sync("bound.a", "f99", nullptr, nullptr, nullptr);
    EXPECT_NE(v, nullptr);
    free(v);
    zyr_cluster_t *links = c->links_cluster;
    zyr_global_db_cluster_delete(c2);
    zyr_global_db_cluster_delete(c);
    zyr_cluster_delete(links);
}

// A member's records over all groups together hold at most its share (64 MiB, as much as one
// group holds): a flooder writing 1 MiB records to three groups, each within the group's own
// bound, loses its own oldest records, whichever group they are in, and another member's
// record stays; its refused records are told in one line with a count, at most once a second.
TEST_F(GdbFixture, AMembersRecordsOverAllGroupsHoldItsShare) {
    zyr_guuid_t id = {0x67726f7571ULL, 1};
    const char *c_groups[] = {"member.a", "member.b", "member.c"};
    std::vector<zyr_global_db_cluster_t *> cl;
    const member flood_m("member-flood"), honest_m("member-honest");
    const zyr_stream_node_addr_t flood = flood_m.addr, honest = honest_m.addr;
    for (const char *g : c_groups) {
        cl.push_back(zyr_global_db_cluster_add(m_dbi, "member-net", id, g, 0, false, ZYR_GDB_ROLE_ROOT,
                                               ZYR_CLUSTER_TYPE_EMBEDDED));
        ASSERT_NE(cl.back(), nullptr);
    }
    zyr_cluster_member_add(cl[0]->links_cluster, &flood, 0, nullptr);
    zyr_cluster_member_add(cl[0]->links_cluster, &honest, 0, nullptr);
    const std::vector<uint8_t> mine = pack_of("member.a", {group_record(honest_m.key, "member.a", "mine", 64)});
    zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, honest, mine.data(), mine.size());
    for (int i = 0; i < 96; i++) {  // 32 MiB a group
        const char *g = c_groups[i % 3];
        const std::vector<uint8_t> big = pack_of(g, {group_record(flood_m.key, g, "f" + std::to_string(i), 1u << 20)});
        zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, flood, big.data(), big.size());
    }
    EXPECT_LE(zyr_global_db_ch_member_bytes_internal(flood), 64u << 20);
    EXPECT_GE(zyr_global_db_ch_member_bytes_internal(flood), 60u << 20);
    size_t l_held = 0;
    for (const char *g : c_groups) {
        size_t n = 0;
        zyr_store_obj_t *all = zyr_global_db_get_all_raw_sync(g, &n);
        zyr_store_obj_free(all, n);
        l_held += n;
    }
    EXPECT_LE(l_held, 65u);  // the flooder's newest ones and the honest record
    uint8_t *v = zyr_global_db_get_sync("member.a", "mine", nullptr, nullptr, nullptr);
    EXPECT_NE(v, nullptr);
    free(v);
    EXPECT_EQ(zyr_global_db_get_sync("member.a", "f0", nullptr, nullptr, nullptr), nullptr);  // the oldest went first
    v = zyr_global_db_get_sync("member.c", "f95", nullptr, nullptr, nullptr);
    EXPECT_NE(v, nullptr);
    free(v);
    // A record past any share, offered 50 times within a second: one line with its count. (The
    // clock stands still from here only: the records above carry the time they were signed at,
    // seconds apart on a slow build, and a standing clock would take the later ones for records
    // from the future.)
    zyr_test::stepped_clock l_clock;
    net_test::LogCapture l_log;
    const std::vector<uint8_t> huge = pack_of("member.b", {group_record(flood_m.key, "member.b", "huge", 65u << 20)});
    for (int i = 0; i < 50; i++)
        zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, flood, huge.data(), huge.size());
    EXPECT_EQ(l_log.count("of its Global DB records not stored"), 1u);
    l_clock.step_ms(1000);
    zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, flood, huge.data(), huge.size());
    EXPECT_EQ(l_log.count("of its Global DB records not stored"), 2u);
    EXPECT_TRUE(l_log.has(": 50 of its Global DB records not stored"));
    // A record the node's own check refuses (a mempool's transaction the ledger refuses for
    // good) is neither stored nor passed on.
    zyr_global_db_ch_set_store_hook(
        [](const zyr_store_obj_t *o, zyr_stream_node_addr_t) { return !o->key || strcmp(o->key, "junk") != 0; });
    const std::vector<uint8_t> junk = pack_of("member.a", {group_record(honest_m.key, "member.a", "junk", 64)});
    zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, honest, junk.data(), junk.size());
    zyr_global_db_ch_set_store_hook(nullptr);
    EXPECT_EQ(zyr_global_db_get_sync("member.a", "junk", nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(l_log.has("records not stored: the node would not take it into group member.a"));
    zyr_cluster_t *links = cl[0]->links_cluster;
    for (auto it = cl.rbegin(); it != cl.rend(); ++it)
        zyr_global_db_cluster_delete(*it);
    zyr_cluster_delete(links);
}

// A record is charged to the member that signed it, not to the link that relayed it: a member
// whose 1 MiB records come over two honest relays, half each, still holds one share (not one a
// relay), the relays are charged nothing for passing them on and are told of no refusal, and a
// relay's own record is kept.
TEST_F(GdbFixture, RelayedRecordsAreChargedToTheirSigner) {
    zyr_guuid_t id = {0x72656c6179ULL, 1};
    zyr_global_db_cluster_t *c = zyr_global_db_cluster_add(m_dbi, "relay-net", id, "relay.a", 0, false,
                                                           ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    ASSERT_NE(c, nullptr);
    const member flood("relay-flood"), relay1("relay-one"), relay2("relay-two");
    for (const member *m : {&flood, &relay1, &relay2}) zyr_cluster_member_add(c->links_cluster, &m->addr, 0, nullptr);
    for (int i = 0; i < 100; i++) {
        const std::vector<uint8_t> rec =
            pack_of("relay.a", {group_record(flood.key, "relay.a", "f" + std::to_string(i), 1u << 20)});
        zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, i % 2 ? relay1.addr : relay2.addr, rec.data(),
                                      rec.size());
    }
    EXPECT_LE(zyr_global_db_ch_member_bytes_internal(flood.addr), 64u << 20);
    EXPECT_GE(zyr_global_db_ch_member_bytes_internal(flood.addr), 60u << 20);
    EXPECT_EQ(zyr_global_db_ch_member_bytes_internal(relay1.addr), 0u);
    EXPECT_EQ(zyr_global_db_ch_member_bytes_internal(relay2.addr), 0u);
    EXPECT_EQ(m_log.count("of its Global DB records not stored"), 0u) << m_log.dump();
    const std::vector<uint8_t> own = pack_of("relay.a", {group_record(relay1.key, "relay.a", "own", 64)});
    zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, relay1.addr, own.data(), own.size());
    uint8_t *v = zyr_global_db_get_sync("relay.a", "own", nullptr, nullptr, nullptr);
    EXPECT_NE(v, nullptr);
    free(v);
    EXPECT_GT(zyr_global_db_ch_member_bytes_internal(relay1.addr), 0u);
    EXPECT_LE(zyr_global_db_ch_group_bytes_internal("relay.a"), 64u << 20);
    drop_cluster(c);
}

// A cluster of one group whose links cluster holds one member; NULL when it cannot be made.
zyr_global_db_cluster_t *one_member_cluster(zyr_global_db_instance_t *a_dbi, const char *a_name, uint64_t a_id,
                                            const char *a_group, const zyr_stream_node_addr_t &a_member) {
    zyr_guuid_t l_id = {a_id, 1};
    zyr_global_db_cluster_t *c = zyr_global_db_cluster_add(a_dbi, a_name, l_id, a_group, 0, false,
                                                           ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    if (c) zyr_cluster_member_add(c->links_cluster, &a_member, 0, nullptr);
    return c;
}

// Stores a record packet as this node's database held it from an earlier run.
void store_pkt(zyr_global_db_instance_t *a_dbi, const std::vector<uint8_t> &a_pkt) {
    zyr_store_obj_t *o = zyr_global_db_pkt_deserialize(a_pkt.data(), a_pkt.size());
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(zyr_global_db_set_raw_one(a_dbi, o), 0);
    zyr_store_obj_free(o, 1);
}

// The accounts follow what the database holds across a restart (here: the driver's store
// opened again): a member holding 80 MiB that an earlier run let it keep is brought back to one
// share at once, its oldest records first; what it holds is still counted, so more of its
// records find no second share; and this node's own records are never charged or given away.
TEST_F(GdbFixture, ARestartGivesNoMemberASecondShare) {
    const member flood("restart-flood");
    zyr_global_db_cluster_t *c = one_member_cluster(m_dbi, "restart-net", 0x72657374ULL, "restart.a", flood.addr);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(zyr_global_db_set_sync("restart.a", "mine", "local", 5, false), 0);
    // Stored as an earlier run stored them, past any share.
    const uint64_t l_ts = now_ns() - 1000000000ULL * 600;
    for (int i = 0; i < 80; i++)
        ASSERT_NO_FATAL_FAILURE(
            store_pkt(m_dbi, group_record(flood.key, "restart.a", "f" + std::to_string(i), 1u << 20, l_ts + i)));
    auto count = [] {
        size_t n = 0;
        zyr_store_obj_t *all = zyr_global_db_get_all_raw_sync("restart.a", &n);
        zyr_store_obj_free(all, n);
        return n;
    };
    ASSERT_EQ(count(), 81u);
    zyr_global_db_driver_register("memory", &m_drv);  // what a start sees: the store, no accounts
    EXPECT_LE(zyr_global_db_ch_member_bytes_internal(flood.addr), 64u << 20);
    EXPECT_GE(zyr_global_db_ch_member_bytes_internal(flood.addr), 60u << 20);
    EXPECT_LE(count(), 65u);
    EXPECT_EQ(zyr_global_db_get_sync("restart.a", "f0", nullptr, nullptr, nullptr), nullptr);  // the oldest went
    uint8_t *v = zyr_global_db_get_sync("restart.a", "f79", nullptr, nullptr, nullptr);
    EXPECT_NE(v, nullptr);
    free(v);
    v = zyr_global_db_get_sync("restart.a", "mine", nullptr, nullptr, nullptr);
    EXPECT_NE(v, nullptr);
    free(v);
    // Once more after a restart within its share: the same count, and new records take the
    // room of its own oldest.
    const size_t l_held = zyr_global_db_ch_member_bytes_internal(flood.addr);
    zyr_global_db_driver_register("memory", &m_drv);
    EXPECT_EQ(zyr_global_db_ch_member_bytes_internal(flood.addr), l_held);
    for (int i = 0; i < 20; i++) {
        const std::vector<uint8_t> rec =
            pack_of("restart.a", {group_record(flood.key, "restart.a", "n" + std::to_string(i), 1u << 20)});
        zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, flood.addr, rec.data(), rec.size());
    }
    EXPECT_LE(zyr_global_db_ch_member_bytes_internal(flood.addr), 64u << 20);
    EXPECT_LE(count(), 65u);
    v = zyr_global_db_get_sync("restart.a", "n19", nullptr, nullptr, nullptr);
    EXPECT_NE(v, nullptr);
    free(v);
    drop_cluster(c);
}

// A record this node's own check refused is not checked again when the same peer sends it again
// (as every synchronisation would offer it): the check runs once for it; the same record from
// another peer is judged on its own.
TEST_F(GdbFixture, ARefusedRecordIsNotCheckedTwice) {
    zyr_guuid_t id = {0x7265667573ULL, 1};
    zyr_global_db_cluster_t *c = zyr_global_db_cluster_add(m_dbi, "refused-net", id, "refused.a", 0, false,
                                                           ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    ASSERT_NE(c, nullptr);
    const member one("refused-one"), two("refused-two");
    for (const member *m : {&one, &two}) zyr_cluster_member_add(c->links_cluster, &m->addr, 0, nullptr);
    static std::atomic<int> s_checks;
    s_checks = 0;
    zyr_global_db_ch_set_store_hook([](const zyr_store_obj_t *, zyr_stream_node_addr_t) {
        s_checks++;
        return false;
    });
    const std::vector<uint8_t> junk = pack_of("refused.a", {group_record(one.key, "refused.a", "junk", 64)});
    for (int i = 0; i < 5; i++)
        zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, one.addr, junk.data(), junk.size());
    EXPECT_EQ(s_checks.load(), 1);
    zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, two.addr, junk.data(), junk.size());
    EXPECT_EQ(s_checks.load(), 2);
    zyr_global_db_ch_set_store_hook(nullptr);
    EXPECT_EQ(zyr_global_db_get_sync("refused.a", "junk", nullptr, nullptr, nullptr), nullptr);
    drop_cluster(c);
}

// A member that joins a cluster's links is sent the cluster's synchronisation start at once (its
// HASHES answer is read), not when the periodic step next draws it: the cluster already syncs
// with another member, whose turn lasts the idle time (30 s), yet the newcomer's answer is read
// within seconds.
TEST_F(GdbFixture, ANewLinkIsAskedToSynchroniseAtOnce) {
    ASSERT_EQ(zyr_events_init(2, 0), 0);  // the clusters' timers tick on the reactor's threads
    ASSERT_EQ(zyr_events_start(), 0);
    zyr_guuid_t id = {0x6772656574ULL, 1};
    zyr_global_db_cluster_t *c = zyr_global_db_cluster_add(m_dbi, "greet-net", id, "greet.a", 0, false,
                                                           ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(zyr_global_db_set_sync("greet.a", "k", "v", 1, false), 0);
    const zyr_stream_node_addr_t first = {0x6700000000000001ULL}, later = {0x6700000000000002ULL};
    zyr_cluster_member_add(c->links_cluster, &first, 0, nullptr);
    ASSERT_TRUE(sync_asked(first, "greet.a", std::chrono::milliseconds(5000)));
    zyr_cluster_member_add(c->links_cluster, &later, 0, nullptr);
    EXPECT_TRUE(sync_asked(later, "greet.a", std::chrono::milliseconds(5000)));
    zyr_events_stop_all();
    zyr_proc_thread_deinit();
    drop_cluster(c);
}

// A node that lacks a group's records (it could not store one) asks every other member of the
// group's links for them, though it holds none of the group: their HASHES answers are read. A
// group no cluster takes has nobody to ask.
TEST_F(GdbFixture, ACatchUpAsksEveryLinkForAGroupThisNodeHoldsNoneOf) {
    zyr_guuid_t id = {0x6361746368ULL, 1};
    zyr_global_db_cluster_t *c = zyr_global_db_cluster_add(m_dbi, "catch-net", id, "catch.a", 0, false,
                                                           ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    ASSERT_NE(c, nullptr);
    const zyr_stream_node_addr_t links[2] = {{0x6300000000000001ULL}, {0x6300000000000002ULL}};
    for (const auto &l : links) zyr_cluster_member_add(c->links_cluster, &l, 0, nullptr);
    for (const auto &l : links) EXPECT_FALSE(sync_asked(l, "catch.a", std::chrono::milliseconds(0)));
    EXPECT_EQ(zyr_global_db_cluster_catch_up(m_dbi, "catch.a"), 2u);
    for (const auto &l : links) EXPECT_TRUE(sync_asked(l, "catch.a", std::chrono::milliseconds(0)));
    EXPECT_EQ(zyr_global_db_cluster_catch_up(m_dbi, "elsewhere.a"), 0u);
    drop_cluster(c);
}

// Once a synchronisation link's turn ends (no answer for the idle time), the cluster draws its
// next link among its members: over the turns, each member is asked.
TEST_F(GdbFixture, LinksTakeTurnsInTheSynchronisation) {
    zyr_test::stepped_clock l_clock;
    ASSERT_EQ(zyr_events_init(2, 0), 0);
    ASSERT_EQ(zyr_events_start(), 0);
    zyr_guuid_t id = {0x7475726e73ULL, 1};
    zyr_global_db_cluster_t *c = zyr_global_db_cluster_add(m_dbi, "turns-net", id, "turns.a", 0, false,
                                                           ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(zyr_global_db_set_sync("turns.a", "k", "v", 1, false), 0);
    const zyr_stream_node_addr_t links[2] = {{0x7400000000000001ULL}, {0x7400000000000002ULL}};
    for (const auto &l : links) {
        zyr_cluster_member_add(c->links_cluster, &l, 0, nullptr);
        ASSERT_TRUE(sync_asked(l, "turns.a", std::chrono::milliseconds(5000)));  // greeted once
    }
    std::set<uint64_t> asked;
    for (int turn = 0; turn < 40 && asked.size() < 2; turn++) {
        l_clock.step_s(31);  // past the idle time: the turn ends at the next step
        for (const auto &l : links)
            if (sync_asked(l, "turns.a", std::chrono::milliseconds(1500))) asked.insert(l.uint64);
    }
    EXPECT_EQ(asked.size(), 2u);
    zyr_events_stop_all();
    zyr_proc_thread_deinit();
    drop_cluster(c);
}

// What a sender's records are counted to hold follows the database, not only the room a group
// needs: a record removed here, one replaced under its key by another sender's, and a group
// erased whole stop counting at once; once every record of a sender is gone its accounts are
// gone, and the memory the records took goes back to the system.
TEST_F(GdbFixture, ASendersCountGoesWithItsRecordsAndItsMemoryComesBack) {
    zyr_guuid_t id = {0x68656c64ULL, 1};
    std::vector<zyr_global_db_cluster_t *> cl;
    for (const char *g : {"held.a", "held.b"}) {
        cl.push_back(zyr_global_db_cluster_add(m_dbi, "held-net", id, g, 0, false, ZYR_GDB_ROLE_ROOT,
                                               ZYR_CLUSTER_TYPE_EMBEDDED));
        ASSERT_NE(cl.back(), nullptr);
    }
    const member first_m("held-first"), second_m("held-second");
    const zyr_stream_node_addr_t first = first_m.addr, second = second_m.addr;
    zyr_cluster_member_add(cl[0]->links_cluster, &first, 0, nullptr);
    zyr_cluster_member_add(cl[0]->links_cluster, &second, 0, nullptr);
    const uint64_t l_before = zyr_test::resident_bytes();
    constexpr size_t c_records = 96, c_size = 512u << 10;  // 48 MiB, within the share
    for (size_t i = 0; i < c_records; i++) {
        const char *g = i % 2 ? "held.b" : "held.a";
        const std::vector<uint8_t> rec = pack_of(g, {group_record(first_m.key, g, "r" + std::to_string(i), c_size)});
        zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, first, rec.data(), rec.size());
    }
    const size_t l_full = zyr_global_db_ch_member_bytes_internal(first);
    ASSERT_GE(l_full, c_records * c_size);
    const uint64_t l_filled = zyr_test::resident_bytes();
    // Removed here (its tombstone takes its key).
    ASSERT_EQ(zyr_global_db_del_sync("held.a", "r0"), 0);
    EXPECT_EQ(zyr_global_db_ch_member_bytes_internal(first), l_full - (l_full / c_records));
    // Replaced under its key by another sender's newer record.
    const std::vector<uint8_t> newer = pack_of("held.b", {group_record(second_m.key, "held.b", "r1", 64, now_ns())});
    zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, second, newer.data(), newer.size());
    EXPECT_EQ(zyr_global_db_ch_member_bytes_internal(first), l_full - 2 * (l_full / c_records));
    EXPECT_GT(zyr_global_db_ch_member_bytes_internal(second), 64u);
    // Erased with its group, then the other group too: nothing is counted any more.
    ASSERT_EQ(zyr_global_db_erase_table_sync("held.a"), 0);
    EXPECT_EQ(zyr_global_db_ch_group_bytes_internal("held.a"), 0u);
    EXPECT_EQ(zyr_global_db_ch_member_bytes_internal(first), l_full / 2 - l_full / c_records);
    ASSERT_EQ(zyr_global_db_erase_table_sync("held.b"), 0);
    EXPECT_EQ(zyr_global_db_ch_member_bytes_internal(first), 0u);
    EXPECT_EQ(zyr_global_db_ch_member_bytes_internal(second), 0u);
    EXPECT_EQ(zyr_global_db_ch_held_count_internal(), 0u);
    // At least three quarters of what the records took came back.
    const uint64_t l_after = zyr_test::resident_bytes();
    RecordProperty("resident_before_filled_after", std::to_string(l_before) + " " + std::to_string(l_filled) + " " +
                                                       std::to_string(l_after));
    if (zyr_test::c_resident_tells && l_before && l_filled > l_before) {
        EXPECT_LT(l_after, l_before + (l_filled - l_before) / 4)
            << "resident " << l_before << " before, " << l_filled << " filled, " << l_after << " after";
    }
    zyr_cluster_t *links = cl[0]->links_cluster;
    for (auto it = cl.rbegin(); it != cl.rend(); ++it) zyr_global_db_cluster_delete(*it);
    zyr_cluster_delete(links);
}

// A sender that keeps replacing its one record (a node-list entry under its key, say) frees a
// record's bytes each time, not a flood: the heaps are trimmed by what was freed, not once a
// record, so a stream of small updates is no stream of trims.
TEST_F(GdbFixture, AKeyReplacedOverAndOverIsNoTrimARecord) {
    zyr_guuid_t id = {0x7472696dULL, 1};
    zyr_global_db_cluster_t *cl =
        zyr_global_db_cluster_add(m_dbi, "trim-net", id, "trim.a", 0, false, ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    ASSERT_NE(cl, nullptr);
    const member sender_m("trim-sender");
    const zyr_stream_node_addr_t sender = sender_m.addr;
    zyr_cluster_member_add(cl->links_cluster, &sender, 0, nullptr);
    constexpr int c_updates = 200;
    const size_t l_trims = zyr_global_db_trims_internal();
    uint64_t l_ts = now_ns() - 1000000000ULL * 60;
    for (int i = 0; i < c_updates; i++) {
        const std::vector<uint8_t> rec = pack_of("trim.a", {group_record(sender_m.key, "trim.a", "entry", 256, l_ts += 1000)});
        zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, sender, rec.data(), rec.size());
    }
    EXPECT_EQ(zyr_global_db_ch_held_count_internal(), 1u);  // the last one only
    // 200 records of some 800 bytes each freed well under the 8 MiB a trim waits for.
    EXPECT_LE(zyr_global_db_trims_internal() - l_trims, 1u);
    zyr_cluster_t *links = cl->links_cluster;
    zyr_global_db_cluster_delete(cl);
    zyr_cluster_delete(links);
}

// The pages an answer to a synchronisation's start reads (960 records each, values and all) go
// back to the system: a group of 32 KiB records, as a member's flood leaves in every peer, is
// 30 MiB a page, read again at every start a peer sends, and without a trim after the reads a
// node's resident memory stayed that much higher once the flood was over. The asker here has no
// link, so the answer ends after its first page (the page's hashes could not be sent): what that
// page read is counted all the same.
TEST_F(GdbFixture, TheRecordsAnAnswerReadsGoBackToTheSystem) {
    zyr_guuid_t id = {0x616e737765ULL, 1};
    zyr_global_db_cluster_t *c = zyr_global_db_cluster_add(m_dbi, "answer-net", id, "answer.a", 0, false,
                                                           ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    ASSERT_NE(c, nullptr);
    const member asker("answer-asker");
    zyr_cluster_member_add(c->links_cluster, &asker.addr, 0, nullptr);
    constexpr size_t c_records = 960, c_size = 32u << 10;  // one page, 30 MiB
    const std::vector<uint8_t> value(c_size, 0x41);
    for (size_t i = 0; i < c_records; i++)
        ASSERT_EQ(zyr_global_db_set_sync("answer.a", ("r" + std::to_string(i)).c_str(), value.data(), value.size(), false), 0);
    const size_t l_trims = zyr_global_db_trims_internal();
    const char l_group[] = "answer.a";
    std::vector<uint8_t> l_start(16, 0);  // from the first record
    const uint16_t l_n = sizeof l_group;
    l_start.insert(l_start.end(), (const uint8_t *)&l_n, (const uint8_t *)&l_n + 2);
    l_start.insert(l_start.end(), l_group, l_group + sizeof l_group);
    zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_SYNC_START, asker.addr, l_start.data(), l_start.size());
    EXPECT_GE(zyr_global_db_trims_internal() - l_trims, 1u);
    drop_cluster(c);
}

// What was freed short of the sum a trim waits for goes back once the last trim is 10 s old: the
// clusters' synchronisation step (once a second) trims then, so a node whose work stopped a
// little short of the next trim (a member's flood over, its records synchronised away) gives it
// back all the same; a step with nothing freed since the last trim trims nothing.
TEST_F(GdbFixture, WhatIsFreedShortOfATrimGoesBackOnceTheLastTrimIsTenSecondsOld) {
    zyr_test::stepped_clock l_clock;
    zyr_global_db_memory_freed(8u << 20);  // a trim now
    const size_t l_trims = zyr_global_db_trims_internal();
    zyr_global_db_memory_freed(1u << 20);
    zyr_global_db_memory_settle_internal();
    EXPECT_EQ(zyr_global_db_trims_internal(), l_trims) << "the last trim is not 10 s old";
    l_clock.step_s(11);
    zyr_global_db_memory_settle_internal();
    EXPECT_EQ(zyr_global_db_trims_internal(), l_trims + 1);
    l_clock.step_s(11);
    zyr_global_db_memory_settle_internal();
    EXPECT_EQ(zyr_global_db_trims_internal(), l_trims + 1) << "nothing was freed since";

    // The clusters' step does it on its own.
    ASSERT_EQ(zyr_events_init(2, 0), 0);
    ASSERT_EQ(zyr_events_start(), 0);
    zyr_guuid_t id = {0x736574746cULL, 1};
    zyr_global_db_cluster_t *c = zyr_global_db_cluster_add(m_dbi, "settle-net", id, "settle.a", 0, false,
                                                           ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    ASSERT_NE(c, nullptr);
    zyr_global_db_memory_freed(1u << 20);
    l_clock.step_s(11);
    EXPECT_TRUE(zyr_test::wait_until([&] { return zyr_global_db_trims_internal() == l_trims + 2; }, std::chrono::seconds(5),
                                     std::chrono::milliseconds(20)));
    zyr_events_stop_all();
    zyr_proc_thread_deinit();
    drop_cluster(c);
}

// The driver's apply of the store, and the one write it makes between applying a peer's record
// and the channel counting it (as another processing thread, or the mempool pass, may).
zyr_global_db_driver_callbacks_t s_under_drv = {};
std::function<void()> s_between;
int s_apply_then_write(zyr_store_obj_t *a_obj) {
    const int l_rc = s_under_drv.apply_store_obj(a_obj);
    if (std::function<void()> l_write = std::exchange(s_between, nullptr)) l_write();
    return l_rc;
}

// A peer's record replaced or removed by another thread after it was applied and before the
// channel counted it: the other write found nothing counted to take back, so the record must not
// stay counted (a sender's share taken by a record the database no longer holds, and another
// sender's newer record lost from the accounts by key). Played in one thread: the write is made
// from the driver's apply of the peer's record.
TEST_F(GdbFixture, ARecordGoneBeforeItWasCountedStaysUncounted) {
    zyr_guuid_t id = {0x72616365ULL, 1};
    zyr_global_db_cluster_t *cl =
        zyr_global_db_cluster_add(m_dbi, "race-net", id, "race.a", 0, false, ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    ASSERT_NE(cl, nullptr);
    const member first_m("race-first"), second_m("race-second");
    const zyr_stream_node_addr_t first = first_m.addr, second = second_m.addr;
    zyr_cluster_member_add(cl->links_cluster, &first, 0, nullptr);
    zyr_cluster_member_add(cl->links_cluster, &second, 0, nullptr);
    s_under_drv = m_drv;
    zyr_global_db_driver_callbacks_t l_drv = m_drv;
    l_drv.apply_store_obj = s_apply_then_write;
    zyr_global_db_driver_register("memory", &l_drv);
    const uint64_t l_ts = now_ns() - 1000000000ULL * 60;
    const std::vector<uint8_t> removed = pack_of("race.a", {group_record(first_m.key, "race.a", "gone", 64, l_ts)});
    const std::vector<uint8_t> older = pack_of("race.a", {group_record(first_m.key, "race.a", "kept", 64, l_ts)});
    const std::vector<uint8_t> newer = pack_of("race.a", {group_record(second_m.key, "race.a", "kept", 80, l_ts + 1000)});
    // Removed here in between.
    s_between = [] { EXPECT_EQ(zyr_global_db_del_sync("race.a", "gone"), 0); };
    zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, first, removed.data(), removed.size());
    EXPECT_EQ(zyr_global_db_ch_member_bytes_internal(first), 0u);
    EXPECT_EQ(zyr_global_db_ch_held_count_internal(), 0u);
    // Replaced in between by another sender's newer version, counted first.
    s_between = [&] { zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, second, newer.data(), newer.size()); };
    zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, first, older.data(), older.size());
    EXPECT_EQ(zyr_global_db_ch_member_bytes_internal(first), 0u);
    EXPECT_GT(zyr_global_db_ch_member_bytes_internal(second), 80u);
    // The newer one still goes with its record.
    ASSERT_EQ(zyr_global_db_del_sync("race.a", "kept"), 0);
    EXPECT_EQ(zyr_global_db_ch_member_bytes_internal(second), 0u);
    EXPECT_EQ(zyr_global_db_ch_held_count_internal(), 0u);
    s_between = nullptr;
    zyr_global_db_driver_register("memory", &m_drv);
    zyr_cluster_t *links = cl->links_cluster;
    zyr_global_db_cluster_delete(cl);
    zyr_cluster_delete(links);
}

// A full group makes room only for a record the database takes: another member's records that
// it refuses (made an hour ahead, 30 MiB each, within that member's share) take nothing from the
// member holding the group.
TEST_F(GdbFixture, RefusedRecordsTakeNoRoomFromAnotherSender) {
    zyr_guuid_t id = {0x726566ULL, 1};
    zyr_global_db_cluster_t *c = zyr_global_db_cluster_add(m_dbi, "refuse-net", id, "refuse.a", 0, false,
                                                           ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    ASSERT_NE(c, nullptr);
    const member holder_m("refuse-holder"), hostile_m("refuse-hostile");
    const zyr_stream_node_addr_t holder = holder_m.addr, hostile = hostile_m.addr;
    zyr_cluster_member_add(c->links_cluster, &holder, 0, nullptr);
    zyr_cluster_member_add(c->links_cluster, &hostile, 0, nullptr);
    auto count = [] {
        size_t n = 0;
        zyr_store_obj_t *all = zyr_global_db_get_all_raw_sync("refuse.a", &n);
        zyr_store_obj_free(all, n);
        return n;
    };
    for (int i = 0; i < 63; i++) {
        const std::vector<uint8_t> rec = pack_of("refuse.a", {group_record(holder_m.key, "refuse.a", "h" + std::to_string(i), 1u << 20)});
        zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, holder, rec.data(), rec.size());
    }
    ASSERT_EQ(count(), 63u);
    const size_t held = zyr_global_db_ch_group_bytes_internal("refuse.a");
    for (int i = 0; i < 3; i++) {
        const std::vector<uint8_t> ahead = pack_of(
            "refuse.a", {group_record(hostile_m.key, "refuse.a", "x" + std::to_string(i), 30u << 20, now_ns() + 3600ull * 1000000000ull)});
        zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, hostile, ahead.data(), ahead.size());
    }
    EXPECT_EQ(count(), 63u);
    EXPECT_EQ(zyr_global_db_ch_group_bytes_internal("refuse.a"), held);
    uint8_t *v = zyr_global_db_get_sync("refuse.a", "h0", nullptr, nullptr, nullptr);
    EXPECT_NE(v, nullptr);
    free(v);
    // A record it takes still gets room, from the holder's oldest.
    const std::vector<uint8_t> taken = pack_of("refuse.a", {group_record(hostile_m.key, "refuse.a", "y", 1u << 20)});
    zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, hostile, taken.data(), taken.size());
    v = zyr_global_db_get_sync("refuse.a", "y", nullptr, nullptr, nullptr);
    EXPECT_NE(v, nullptr);
    free(v);
    EXPECT_EQ(zyr_global_db_get_sync("refuse.a", "h0", nullptr, nullptr, nullptr), nullptr);
    EXPECT_LE(zyr_global_db_ch_group_bytes_internal("refuse.a"), 64u << 20);
    drop_cluster(c);
}

// Senders are served in turn: a sender's backlog of a hundred records delays another's one
// record by one job; and with the waiting total full, a sender past its even share that is not
// the one holding the most is refused, taking nothing from the others.
TEST_F(GdbFixture, WaitingSendersAreServedInTurnWithinTheirShare) {
    zyr_guuid_t id = {0x7475726eULL, 1};
    zyr_global_db_cluster_t *c = zyr_global_db_cluster_add(m_dbi, "turn-net", id, "flood.*", 0, false,
                                                           ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    ASSERT_NE(c, nullptr);
    const zyr_stream_node_addr_t a = {0xA100000000000001ULL}, b = {0xB100000000000002ULL},
                                 d = {0xD100000000000003ULL};
    for (auto *n : {&a, &b, &d}) zyr_cluster_member_add(c->links_cluster, n, 0, nullptr);
    zyr_gossip_receiver_t receiver = hooked_channel(applied::hook);
    ASSERT_NE(receiver, nullptr);
    auto intake = [&](const std::vector<uint8_t> &a_pkt, zyr_stream_node_addr_t a_from) {
        const std::vector<uint8_t> l_msg = gossiped(a_pkt);
        receiver((const zyr_gossip_msg_t *)l_msg.data(), l_msg.size(), a_from, group_of(a_from).c_str());
    };
    ASSERT_EQ(zyr_proc_thread_init(1), 0);
    {
        std::lock_guard l(applied::mtx);
        applied::order.clear();
    }
    const std::vector<uint8_t> small = record_pkt(m_key, "small", 64);
    run_held([&] {
        for (int i = 0; i < 100; i++) intake(small, a);
        intake(small, b);
    });
    {
        std::lock_guard l(applied::mtx);
        ASSERT_EQ(applied::order.size(), 101u);
        EXPECT_EQ(std::find(applied::order.begin(), applied::order.end(), b.uint64) - applied::order.begin(), 1);
    }

    // Packets of 1/128 of the waiting total: a holds 75 of them, b 44, d 8 (the total full). b,
    // past its even share of a third and not the one holding the most, is refused; d within its
    // share takes room from a.
    const size_t l_overhead = record_pkt(m_key, "big", 0).size();
    const std::vector<uint8_t> big = record_pkt(m_key, "big", zyr_global_db_ch_waiting_bound_internal() / 128 - l_overhead -
                                                                   sizeof(zyr_gossip_msg_t) - 8);
    run_held([&] {
        for (int i = 0; i < 75; i++) intake(big, a);
        for (int i = 0; i < 44; i++) intake(big, b);
        for (int i = 0; i < 8; i++) intake(big, d);
        m_log.clear();
        intake(big, b);
        EXPECT_EQ(m_log.count("has more than its share waiting in the Global DB channel, its packets are dropped"), 1u)
            << m_log.dump();
        intake(big, d);
        EXPECT_EQ(m_log.count("its oldest packets are dropped"), 1u) << m_log.dump();
    });
    zyr_proc_thread_deinit();
    zyr_global_db_ch_set_store_hook(nullptr);
    drop_cluster(c);
}

// Senders base+1 … base+count.
std::vector<zyr_stream_node_addr_t> numbered(uint64_t a_base, uint64_t a_count) {
    std::vector<zyr_stream_node_addr_t> l_out;
    for (uint64_t i = 1; i <= a_count; i++) l_out.push_back({a_base + i});
    return l_out;
}

// A cluster of groups "flood.*" whose links cluster holds the members; NULL when it cannot be made.
zyr_global_db_cluster_t *members_cluster(zyr_global_db_instance_t *a_dbi, const char *a_name, uint64_t a_id,
                                         const std::vector<zyr_stream_node_addr_t> &a_members) {
    zyr_guuid_t l_id = {a_id, 1};
    zyr_global_db_cluster_t *c = zyr_global_db_cluster_add(a_dbi, a_name, l_id, "flood.*", 0, false,
                                                           ZYR_GDB_ROLE_ROOT, ZYR_CLUSTER_TYPE_EMBEDDED);
    if (c)
        for (const auto &n : a_members) zyr_cluster_member_add(c->links_cluster, &n, 0, nullptr);
    return c;
}

// A member floods 32 KiB records (64 MiB of them) while the processing thread does nothing, as
// a thread far behind on a loaded machine: what waits of it stays within the waiting total
// (8 MiB, the whole of it while it is the only sender), never the 64 MiB total it had before.
// An honest sender of another address group then gets half of it: its records go in at the
// flooder's cost and the flooder's new ones are refused; a second flooder on the first one's
// address group gets half of that group's half, taken from the first flooder, never from the
// honest sender. Every honest record is applied, each flooder at most its share of its own.
TEST_F(GdbFixture, ASlowProcessingThreadHoldsEachSendersWaitingPacketsWithinItsShare) {
    const zyr_stream_node_addr_t flooder = {0xF700000000000001ULL}, second = {0xF700000000000002ULL},
                                 honest = {0xB0B0000000000007ULL};
    zyr_global_db_cluster_t *c = members_cluster(m_dbi, "slow-net", 0x736c6f77ULL, {flooder, second, honest});
    ASSERT_NE(c, nullptr);
    zyr_gossip_receiver_t receiver = hooked_channel(applied::hook);
    ASSERT_NE(receiver, nullptr);
    zyr_test::stepped_clock l_clock;
    const std::vector<uint8_t> msg = gossiped(record_pkt(m_key, "slow", 32u << 10));
    const size_t l_bound = zyr_global_db_ch_waiting_bound_internal(), l_cost = msg.size() + 256;  // with its job
    auto intake = [&](zyr_stream_node_addr_t a_from, const char *a_group) {
        receiver((const zyr_gossip_msg_t *)msg.data(), msg.size(), a_from, a_group);
        l_clock.step_ms(1);
    };
    auto waiting = [](zyr_stream_node_addr_t a) { return zyr_global_db_ch_waiting_bytes_internal(a); };
    ASSERT_EQ(zyr_proc_thread_init(1), 0);
    {
        std::lock_guard l(applied::mtx);
        applied::by_sender.clear();
    }
    size_t honest_sent = 0, most_flooder = 0;
    run_held([&] {
        for (size_t n = 0; n < (64u << 20) / msg.size(); n++) {
            intake(flooder, "4:10.1");
            most_flooder = std::max(most_flooder, waiting(flooder));
        }
        EXPECT_LE(most_flooder, l_bound);
        EXPECT_LE(most_flooder, 8u << 20) << "what waits of one flood would add more than 8 MiB to its peak";
        EXPECT_GE(most_flooder, l_bound - l_cost);  // the total filled: a flooder alone has it all
        // The honest sender takes up to half, the flooder's new records meanwhile refused.
        size_t honest_before = 0;
        while (waiting(honest) + l_cost <= l_bound / 2) {
            honest_before = waiting(honest);
            intake(honest, "4:10.2");
            honest_sent++;
            intake(flooder, "4:10.1");
            ASSERT_GT(waiting(honest), honest_before) << "an honest record within its share was refused";
            ASSERT_LE(waiting(flooder) + waiting(honest), l_bound);
        }
        const size_t honest_held = waiting(honest);
        // A second flooder on the first one's group: that group's half is split between them,
        // and the honest sender loses nothing.
        for (int n = 0; n < 1000; n++) {
            intake(second, "4:10.1");
            intake(flooder, "4:10.1");
            ASSERT_EQ(waiting(honest), honest_held) << "the honest sender lost records to the second flooder";
            ASSERT_LE(waiting(second), l_bound / 4);
        }
        EXPECT_GE(waiting(second), l_bound / 4 - l_cost);
        // The rest of the total: within two records of its even quarter (the honest sender and
        // the second flooder each stop up to a record short of theirs).
        EXPECT_LE(waiting(flooder), l_bound / 4 + 2 * l_cost);
        EXPECT_EQ(m_log.count("Node " + std::string(zyr_stream_node_addr_to_str_static_(honest).s)), 0u) << m_log.dump();
    });
    EXPECT_EQ(applied::of(honest.uint64), (int)honest_sent);
    EXPECT_LE((size_t)applied::of(flooder.uint64) * msg.size(), l_bound / 4 + 2 * l_cost);
    EXPECT_LE((size_t)applied::of(second.uint64) * msg.size(), l_bound / 4);
    zyr_proc_thread_deinit();
    zyr_global_db_ch_set_store_hook(nullptr);
    drop_cluster(c);
}


// Nine flooders of nine address groups and one more member, of a cluster of "flood.*", with
// the channel hooked and one processing thread; all undone with it. hold_full has the flooders
// fill the waiting total, each past its share (the threads held), runs a_on_full then, lets the
// threads go and waits until the channel is idle.
struct flood_of_nine {
    const std::vector<zyr_stream_node_addr_t> flooders = numbered(0xF900000000000000ULL, 9);
    zyr_global_db_cluster_t *cluster = nullptr;
    zyr_gossip_receiver_t receiver = nullptr;
    bool threads = false;
    flood_of_nine(zyr_global_db_instance_t *a_dbi, const char *a_name, uint64_t a_id, zyr_stream_node_addr_t a_member) {
        std::vector<zyr_stream_node_addr_t> l_members = flooders;
        l_members.push_back(a_member);
        cluster = members_cluster(a_dbi, a_name, a_id, l_members);
        receiver = hooked_channel(applied::hook);
        threads = zyr_proc_thread_init(1) == 0;
        std::lock_guard l(applied::mtx);
        applied::by_sender.clear();
    }
    ~flood_of_nine() {
        if (threads) zyr_proc_thread_deinit();
        zyr_global_db_ch_set_store_hook(nullptr);
        if (cluster) drop_cluster(cluster);
    }
    bool ready() const { return cluster && receiver && threads; }
    void hold_full(zyr_enc_key_t *a_key, const std::function<void()> &a_on_full) const {
        const size_t l_overhead = record_pkt(a_key, "big", 0).size();
        const std::vector<uint8_t> big =
            gossiped(record_pkt(a_key, "big", zyr_global_db_ch_waiting_bound_internal() / 128 - l_overhead));
        run_held([&] {
            for (int n = 0; n < 24; n++)
                for (size_t i = 0; i < flooders.size(); i++)
                    receiver((const zyr_gossip_msg_t *)big.data(), big.size(), flooders[i],
                             ("4:10." + std::to_string(i + 1)).c_str());
            a_on_full();
        });
    }
};

// A record pack of large records is more than a sender's share of a full total shared by ten
// address groups (a share 0.8 MiB, a packet of a 1 MiB record): a sender of a group with
// nothing waiting still gets that one packet in, from the senders past their shares, and it is
// applied; a second one while the first waits, from it or from another key of its group, is
// past its share and refused. With the share alone such a sender was refused for as long as
// the flood kept the total full, whatever it sent.
TEST_F(GdbFixture, AGroupWithNothingWaitingGetsInOnePacketLargerThanItsShare) {
    const zyr_stream_node_addr_t honest = {0xB0B0000000000009ULL}, other_key = {0xB0B000000000000BULL};
    const flood_of_nine flood(m_dbi, "large-net", 0x6c617267ULL, honest);
    zyr_cluster_member_add(flood.cluster->links_cluster, &other_key, 0, nullptr);
    ASSERT_TRUE(flood.ready());
    const zyr_gossip_receiver_t receiver = flood.receiver;
    const std::vector<uint8_t> large =
        gossiped(record_pkt(m_key, "large", zyr_global_db_ch_waiting_bound_internal() / 8));
    flood.hold_full(m_key, [&] {
        EXPECT_GT(large.size(), zyr_global_db_ch_waiting_bound_internal() / 10);
        receiver((const zyr_gossip_msg_t *)large.data(), large.size(), honest, "4:20.1");
        const size_t held = zyr_global_db_ch_waiting_bytes_internal(honest);
        EXPECT_GE(held, large.size()) << "a sender with nothing waiting was refused its one packet";
        for (zyr_stream_node_addr_t a : {honest, other_key})
            receiver((const zyr_gossip_msg_t *)large.data(), large.size(), a, "4:20.1");
        EXPECT_EQ(zyr_global_db_ch_waiting_bytes_internal(honest), held);
        EXPECT_EQ(zyr_global_db_ch_waiting_bytes_internal(other_key), 0u) << "a second key of the group got one in too";
    });
    EXPECT_EQ(applied::of(honest.uint64), 1);
}

// A page of hashes of the group after `from` (the hashes a_first … a_first + a_count - 1, in
// hash order), last or not.
std::vector<uint8_t> hashes_page(const char *a_group, uint64_t a_from, uint64_t a_first, uint32_t a_count,
                                 bool a_last) {
    auto hash_of = [](uint64_t n) {
        std::vector<uint8_t> h(16, 0);
        for (int i = 0; i < 8; i++) h[i] = (uint8_t)(n >> (56 - 8 * i));  // big-endian: in hash order
        h[15] = 1;  // never the blank hash
        return h;
    };
    std::vector<uint8_t> l_pkt(6 + strlen(a_group) + 1, 0);
    const uint16_t l_n = (uint16_t)(strlen(a_group) + 1);
    memcpy(l_pkt.data(), &l_n, 2);
    memcpy(l_pkt.data() + 2, &a_count, 4);
    memcpy(l_pkt.data() + 6, a_group, strlen(a_group));
    const std::vector<uint8_t> l_from = a_from ? hash_of(a_from) : std::vector<uint8_t>(16, 0);
    l_pkt.insert(l_pkt.end(), l_from.begin(), l_from.end());
    for (uint32_t i = 0; i < a_count; i++) {
        const std::vector<uint8_t> h = hash_of(a_first + i);
        l_pkt.insert(l_pkt.end(), h.begin(), h.end());
    }
    l_pkt.push_back(a_last ? 1 : 0);
    return l_pkt;
}

// The pages answering a start this node sent are an answer it asked for: with the waiting total
// held full by a flood of nine address groups, a peer's answer of 100 pages (1.5 MiB, twice its
// share of the total) waits whole and is read to its last page, and the peer is named in no
// refusal. Refused past its share, a page cut the start short (the pages after it name where
// it ended, and are dropped unread), and every start begins at the group's first hash again: a
// group's hashes past what a share holds never came while the flood lasted.
TEST_F(GdbFixture, ThePagesOfAStartThisNodeSentWaitWholeWhileTheTotalIsFull) {
    const zyr_stream_node_addr_t peer = {0xB0B000000000000AULL};
    const flood_of_nine flood(m_dbi, "owed-net", 0x6f776564ULL, peer);
    ASSERT_TRUE(flood.ready());
    const char *l_group = "flood.owed";
    constexpr uint32_t c_pages = 100, c_per_page = 960;
    zyr_global_db_ch_start_sent_internal(peer, l_group);
    flood.hold_full(m_key, [&] {
        m_log.clear();
        for (uint32_t p = 0; p < c_pages; p++) {
            const std::vector<uint8_t> page = hashes_page(l_group, p ? (uint64_t)p * c_per_page : 0,
                                                          (uint64_t)p * c_per_page + 1, c_per_page, p + 1 == c_pages);
            zyr_global_db_ch_queue_internal(ZYR_GLOBAL_DB_PKT_HASHES, peer, "4:20.1", page.data(), page.size());
        }
        EXPECT_EQ(m_log.count("Node " + std::string(zyr_stream_node_addr_to_str_static_(peer).s)), 0u) << m_log.dump();
    });
    EXPECT_EQ(m_log.count("this node did not ask for"), 0u) << m_log.dump();
    // Read to its last page, the start is over: no page of it is taken any more, from wherever.
    net_test::LogCapture l_probe;
    for (uint32_t p = 0; p < c_pages; p++) {
        const std::vector<uint8_t> page =
            hashes_page(l_group, p ? (uint64_t)p * c_per_page : 0, (uint64_t)p * c_per_page + 1, 1, true);
        zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_HASHES, peer, page.data(), page.size());
    }
    EXPECT_EQ(l_probe.count("this node did not ask for"), (size_t)c_pages) << "the start was cut short";
}

// Turns go by the address group of the link first: a crowd of senders in one group (many keys,
// many addresses of one network) with a backlog each delays a sender of another group by one
// job, however many they are; within a group its senders take turns.
TEST_F(GdbFixture, AGroupsCrowdOfSendersDelaysAnotherGroupsSenderByOneJob) {
    const std::vector<zyr_stream_node_addr_t> crowd = numbered(0xC200000000000000ULL, 64);
    const zyr_stream_node_addr_t lone = {0x1E00000000000001ULL};
    zyr_global_db_cluster_t *c = members_cluster(m_dbi, "group-net", 0x67727570ULL, crowd);
    ASSERT_NE(c, nullptr);
    zyr_cluster_member_add(c->links_cluster, &lone, 0, nullptr);
    zyr_gossip_receiver_t receiver = hooked_channel(applied::hook);
    ASSERT_NE(receiver, nullptr);
    auto intake = [&](const std::vector<uint8_t> &a_pkt, zyr_stream_node_addr_t a_from, const char *a_group) {
        const std::vector<uint8_t> l_msg = gossiped(a_pkt);
        receiver((const zyr_gossip_msg_t *)l_msg.data(), l_msg.size(), a_from, a_group);
    };
    ASSERT_EQ(zyr_proc_thread_init(1), 0);
    {
        std::lock_guard l(applied::mtx);
        applied::order.clear();
    }
    const std::vector<uint8_t> small = record_pkt(m_key, "small", 64);
    run_held([&] {
        for (int round = 0; round < 4; round++)
            for (auto &n : crowd) intake(small, n, "4:10.1");
        intake(small, lone, "4:10.2");
    });
    {
        std::lock_guard l(applied::mtx);
        ASSERT_EQ(applied::order.size(), 4 * crowd.size() + 1);
        EXPECT_EQ(std::find(applied::order.begin(), applied::order.end(), lone.uint64) - applied::order.begin(), 1)
            << "the lone group's sender waited behind the crowd";
        // Within the crowd's group its senders took turns: each once in the first 65 records.
        std::vector<uint64_t> first(applied::order.begin(), applied::order.begin() + 65);
        for (auto &n : crowd) EXPECT_EQ(std::count(first.begin(), first.end(), n.uint64), 1) << std::hex << n.uint64;
    }
    zyr_proc_thread_deinit();
    zyr_global_db_ch_set_store_hook(nullptr);
    drop_cluster(c);
}

// Sixteen senders of one address group that have been sending without pause, and eight other
// groups of four: a sender of that group with one record waits for one turn of its group, not
// for a turn of each of the sixteen (in its group's turn the sender that took the least of the
// runners lately goes first), while the other groups keep their turns.
TEST_F(GdbFixture, ASenderWithOneRecordGoesFirstInItsGroupsTurn) {
    std::vector<std::pair<zyr_stream_node_addr_t, std::string>> crowd;
    for (uint64_t i = 1; i <= 16; i++) crowd.push_back({{0xD300000000000000ULL + i}, "4:10.1"});
    for (uint64_t g = 1; g <= 8; g++)
        for (uint64_t i = 1; i <= 4; i++)
            crowd.push_back({{0xD400000000000000ULL + g * 16 + i}, "4:10." + std::to_string(1 + g)});
    const zyr_stream_node_addr_t honest = {0xB0B0000000000002ULL};
    std::vector<zyr_stream_node_addr_t> members = {honest};
    for (auto &[a, g] : crowd) members.push_back(a);
    zyr_global_db_cluster_t *c = members_cluster(m_dbi, "turns-net", 0x7475726e73ULL, members);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(zyr_global_db_ch_init(), 0);
    zyr_global_db_ch_set_store_hook(applied::hook);
    zyr_gossip_receiver_t receiver = zyr_gossip_receiver_find(ZYR_GLOBAL_DB_CH_ID);
    ASSERT_NE(receiver, nullptr);
    const std::vector<uint8_t> msg = gossiped(record_pkt(m_key, "turn", 64));
    auto intake = [&](zyr_stream_node_addr_t a_from, const std::string &a_group) {
        receiver((const zyr_gossip_msg_t *)msg.data(), msg.size(), a_from, a_group.c_str());
    };
    ASSERT_EQ(zyr_proc_thread_init(1), 0);
    auto crowd_sends = [&] {
        for (int n = 0; n < 8; n++)
            for (auto &[a, g] : crowd) intake(a, g);
    };
    run_held(crowd_sends);  // the crowd has been at it
    {
        std::lock_guard l(applied::mtx);
        applied::order.clear();
    }
    run_held([&] {
        crowd_sends();
        intake(honest, "4:10.1");
    });
    size_t at = 0;
    {
        std::lock_guard l(applied::mtx);
        at = (size_t)(std::find(applied::order.begin(), applied::order.end(), honest.uint64) - applied::order.begin());
        ASSERT_LT(at, applied::order.size()) << "the honest record was not applied";
    }
    // One turn of each of the nine groups at most before its own (and the turn it came in).
    EXPECT_LE(at, 2u * 9u) << "the honest sender waited " << at << " records";
    zyr_proc_thread_deinit();
    zyr_global_db_ch_set_store_hook(nullptr);
    drop_cluster(c);
}

// Two groups with a backlog each on four runners, one group's jobs taking long: a group holds
// at most two runners while the other has jobs waiting, so the quick group's jobs are done
// while the slow group has done few of its own (gathering on the slow group's jobs, the runners
// left the quick one a runner only between them, and it ended with the slow one).
TEST_F(GdbFixture, AGroupOfLongJobsHoldsNoMoreThanItsShareOfTheRunners) {
    const std::vector<zyr_stream_node_addr_t> slow = numbered(0xD500000000000000ULL, 8),
                                              quick = numbered(0xD600000000000000ULL, 8);
    std::vector<zyr_stream_node_addr_t> members = slow;
    members.insert(members.end(), quick.begin(), quick.end());
    zyr_global_db_cluster_t *c = members_cluster(m_dbi, "runners-net", 0x72756e73ULL, members);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(zyr_global_db_ch_init(), 0);
    // The slow group's jobs last until the test lets them end: while they are held, the quick
    // group's end only on runners the slow group could not take.
    static gate s_slow_held;
    static std::atomic<int> s_slow_done{0}, s_quick_done{0};
    s_slow_done = s_quick_done = 0;
    {
        std::lock_guard l(s_slow_held.mtx);
        s_slow_held.released = false;
    }
    constexpr int c_jobs = 4;
    zyr_global_db_ch_set_store_hook([](const zyr_store_obj_t *, zyr_stream_node_addr_t a_sender) {
        if ((a_sender.uint64 >> 56) == 0xD5) {
            std::unique_lock l(s_slow_held.mtx);
            s_slow_held.cv.wait(l, [] { return s_slow_held.released; });
            s_slow_done++;
        } else {
            s_quick_done++;
        }
        return true;
    });
    zyr_gossip_receiver_t receiver = zyr_gossip_receiver_find(ZYR_GLOBAL_DB_CH_ID);
    ASSERT_NE(receiver, nullptr);
    const std::vector<uint8_t> msg = gossiped(record_pkt(m_key, "runner", 64));
    ASSERT_EQ(zyr_proc_thread_init(4), 0);
    struct release_at_end {
        ~release_at_end() { s_slow_held.release(); }
    } l_release;
    run_held([&] {
        for (int n = 0; n < c_jobs; n++)
            for (size_t i = 0; i < slow.size(); i++) {
                receiver((const zyr_gossip_msg_t *)msg.data(), msg.size(), slow[i], "4:10.1");
                receiver((const zyr_gossip_msg_t *)msg.data(), msg.size(), quick[i], "4:10.2");
            }
    }, [] {
        // Two of the four runners are the quick group's whatever the slow group holds: all its
        // jobs end while every slow one is still held (had the slow group taken all four, none
        // would).
        EXPECT_TRUE(zyr_test::wait_until([] { return s_quick_done.load() == 8 * c_jobs; }, std::chrono::seconds(5)))
            << "the slow group held the runners: " << s_quick_done << " quick jobs of " << 8 * c_jobs << " ended";
        EXPECT_EQ(s_slow_done.load(), 0);
        s_slow_held.release();
    });
    EXPECT_EQ(s_quick_done.load(), 8 * c_jobs);
    EXPECT_EQ(s_slow_done.load(), 8 * c_jobs);
    zyr_proc_thread_deinit();
    zyr_global_db_ch_set_store_hook(nullptr);
    drop_cluster(c);
}

// A backlog of peers' jobs holds none of the node's other work on the processing threads: its
// own callbacks (database writes, commands) run before the next job, and the notifications that
// pass a record on, queued after the backlog, within a few jobs of it. (A queue entry per job
// made each of them wait for the whole backlog: a crowd of senders delayed an honest record in
// proportion to its number.)
TEST_F(GdbFixture, ABacklogOfPeersJobsHoldsNoOtherWorkOfTheNode) {
    const std::vector<zyr_stream_node_addr_t> crowd = numbered(0xBA00000000000000ULL, 40);
    zyr_global_db_cluster_t *c = members_cluster(m_dbi, "backlog-net", 0x6261636bULL, crowd);
    ASSERT_NE(c, nullptr);
    zyr_gossip_receiver_t receiver = hooked_channel(applied::hook);
    ASSERT_NE(receiver, nullptr);
    ASSERT_EQ(zyr_proc_thread_init(1), 0);
    {
        std::lock_guard l(applied::mtx);
        applied::order.clear();
    }
    struct seen {
        std::atomic<long> at{-1};  // records applied when it ran
        static bool run(void *a_arg) {
            std::lock_guard l(applied::mtx);
            ((seen *)a_arg)->at = (long)applied::order.size();
            return false;
        }
    } own, notice;
    const std::vector<uint8_t> small = record_pkt(m_key, "small", 64);
    run_held([&] {
        for (int round = 0; round < 10; round++)
            for (auto &n : crowd) {
                const std::vector<uint8_t> l_msg = gossiped(small);
                receiver((const zyr_gossip_msg_t *)l_msg.data(), l_msg.size(), n, group_of(n).c_str());
            }
        ASSERT_EQ(zyr_proc_thread_callback_add_pri(nullptr, seen::run, &own, ZYR_QUEUE_MSG_PRIORITY_NORMAL), 0);
        ASSERT_EQ(zyr_proc_thread_callback_add_pri(nullptr, seen::run, &notice, ZYR_QUEUE_MSG_PRIORITY_LOW), 0);
    });
    {
        std::lock_guard l(applied::mtx);
        EXPECT_EQ(applied::order.size(), 10 * crowd.size());
    }
    EXPECT_GE(own.at.load(), 0);
    EXPECT_LE(own.at.load(), 1) << "the node's own callback waited behind the peers' backlog";
    EXPECT_GE(notice.at.load(), 0);
    EXPECT_LE(notice.at.load(), 8) << "a notification waited behind the peers' backlog";
    zyr_proc_thread_deinit();
    zyr_global_db_ch_set_store_hook(nullptr);
    zyr_cluster_t *links = c->links_cluster;
    zyr_global_db_cluster_delete(c);
    zyr_cluster_delete(links);
}

// Holds sender a's records in the store hook until released; counts b's.
namespace {
struct held_a {
    static inline std::mutex mtx;
    static inline std::condition_variable cv;
    static inline std::vector<std::string> a_keys;  // a's records as their check began
    static inline int b_seen = 0;
    static inline bool released = false;
    static bool hook(const zyr_store_obj_t *a_obj, zyr_stream_node_addr_t a_sender) {
        std::unique_lock l(mtx);
        if (a_sender.uint64 != 0xA400000000000001ULL) {
            b_seen++;
            cv.notify_all();
            return true;
        }
        a_keys.push_back(a_obj->key);
        cv.notify_all();
        cv.wait(l, [] { return released; });
        return true;
    }
};
}  // namespace

// With four runners on four processing threads, one sender's jobs still run one at a time in
// the order they came (its next page of hashes must follow the last, its newer record the older
// one), while another sender's job runs beside them. Runners that each took the sender's next
// job at once ran its second record while its first was still being applied.
TEST_F(GdbFixture, OneSendersJobsRunOneAtATimeInTheirOrder) {
    const zyr_stream_node_addr_t a = {0xA400000000000001ULL}, b = {0xB400000000000002ULL};
    zyr_global_db_cluster_t *c = members_cluster(m_dbi, "order-net", 0x6f726472ULL, {a, b});
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(zyr_global_db_ch_init(), 0);
    {
        std::lock_guard l(held_a::mtx);
        held_a::a_keys.clear();
        held_a::b_seen = 0;
        held_a::released = false;
    }
    zyr_global_db_ch_set_store_hook(held_a::hook);
    zyr_gossip_receiver_t receiver = zyr_gossip_receiver_find(ZYR_GLOBAL_DB_CH_ID);
    ASSERT_NE(receiver, nullptr);
    auto intake = [&](const char *a_key, zyr_stream_node_addr_t a_from) {
        const std::vector<uint8_t> l_msg = gossiped(record_pkt(m_key, a_key, 64));
        receiver((const zyr_gossip_msg_t *)l_msg.data(), l_msg.size(), a_from, group_of(a_from).c_str());
    };
    auto release = [] {
        std::lock_guard l(held_a::mtx);
        held_a::released = true;
        held_a::cv.notify_all();
    };
    ASSERT_EQ(zyr_proc_thread_init(4), 0);
    struct on_exit {
        std::function<void()> f;
        ~on_exit() { f(); }
    } l_release_anyway{release};  // a failed check leaves no thread held
    const auto l_wait = zyr_test::scaled(std::chrono::milliseconds(10000));
    intake("a1", a);
    {
        std::unique_lock l(held_a::mtx);
        ASSERT_TRUE(held_a::cv.wait_for(l, l_wait, [] { return held_a::a_keys.size() == 1; }));
    }
    intake("a2", a);
    intake("a3", a);
    intake("b1", b);
    {
        std::unique_lock l(held_a::mtx);
        const bool l_b = held_a::cv.wait_for(l, l_wait, [] { return held_a::b_seen == 1; });
        EXPECT_TRUE(l_b) << "another sender's job waited behind a's";
        EXPECT_EQ(held_a::a_keys, std::vector<std::string>{"a1"}) << "a's next job ran beside its first";
    }
    release();
    ASSERT_TRUE(zyr_test::wait_until([] { return zyr_global_db_ch_idle_internal(); }, std::chrono::seconds(20)));
    {
        std::lock_guard l(held_a::mtx);
        EXPECT_EQ(held_a::a_keys, (std::vector<std::string>{"a1", "a2", "a3"}));
    }
    zyr_proc_thread_deinit();
    zyr_global_db_ch_set_store_hook(nullptr);
    drop_cluster(c);
}

// A driver whose first page read at a start is followed, before the accounts count it, by the
// removal of a record on that page (as the mempool removes a datum while the node starts).
namespace {
struct removed_meanwhile {
    static inline zyr_global_db_driver_callbacks_t mem = {};
    static inline const char *group = nullptr, *key = nullptr;
    static zyr_store_obj_t *cond(const char *a_group, zyr_global_db_driver_hash_t a_hash, size_t *a_count,
                                 bool a_deleted) {
        zyr_store_obj_t *l_page = mem.read_cond_store(a_group, a_hash, a_count, a_deleted);
        if (group && !strcmp(a_group, group)) {
            zyr_store_obj_t l_erase = {};
            l_erase.group = (char *)group;
            l_erase.key = (char *)key;
            l_erase.timestamp = now_ns();
            group = nullptr;
            (void)zyr_global_db_driver_delete(&l_erase, 1);
        }
        return l_page;
    }
};
}  // namespace

// A record removed while the accounts are rebuilt at a start, after the rebuild read it, is not
// charged to its signer: its removal came before it was counted and found nothing to take back.
TEST_F(GdbFixture, ARecordRemovedWhileTheAccountsAreBuiltIsNotCharged) {
    const member peer("meanwhile-peer");
    zyr_global_db_cluster_t *c = one_member_cluster(m_dbi, "meanwhile-net", 0x6d65616eULL, "meanwhile.a", peer.addr);
    ASSERT_NE(c, nullptr);
    for (const char *k : {"kept", "gone"})
        ASSERT_NO_FATAL_FAILURE(store_pkt(m_dbi, group_record(peer.key, "meanwhile.a", k, 4096)));
    removed_meanwhile::mem = m_drv;
    removed_meanwhile::group = "meanwhile.a";
    removed_meanwhile::key = "gone";
    zyr_global_db_driver_callbacks_t drv = m_drv;
    drv.read_cond_store = removed_meanwhile::cond;
    zyr_global_db_driver_register("meanwhile", &drv);  // a start: the accounts are built again
    EXPECT_EQ(zyr_global_db_ch_held_count_internal(), 1u) << "the removed record is still charged";
    EXPECT_EQ(zyr_global_db_get_sync("meanwhile.a", "gone", nullptr, nullptr, nullptr), nullptr);
    zyr_global_db_driver_register("memory", &m_drv);
    drop_cluster(c);
}

// This node's own records that a peer relays back (as every synchronisation with it offers them)
// are charged to no one: all of them stay past a share's worth, the relay holds nothing for them,
// and the group's room for peers is left whole; the relay's own record is still its own.
TEST_F(GdbFixture, TheNodesOwnRecordsRelayedBackAreChargedToNoOne) {
    const member relay("own-relay");
    zyr_global_db_cluster_t *c = one_member_cluster(m_dbi, "own-net", 0x6f776e5fULL, "own.a", relay.addr);
    ASSERT_NE(c, nullptr);
    zyr_hash_fast_t l_hash;
    ASSERT_EQ(zyr_enc_key_get_pkey_hash(m_key, &l_hash), 0);
    const zyr_stream_node_addr_t self = zyr_stream_node_addr_from_pkey_hash(&l_hash);
    for (int i = 0; i < 100; i++) {  // 100 MiB, past a member's and a group's 64
        const std::vector<uint8_t> rec = pack_of("own.a", {group_record(m_key, "own.a", "o" + std::to_string(i), 1u << 20)});
        zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, relay.addr, rec.data(), rec.size());
    }
    size_t l_count = 0;
    zyr_store_obj_t *l_all = zyr_global_db_get_all_raw_sync("own.a", &l_count);
    zyr_store_obj_free(l_all, l_count);
    EXPECT_EQ(l_count, 100u) << "the node's own records were given away";
    EXPECT_EQ(zyr_global_db_ch_member_bytes_internal(self), 0u);
    EXPECT_EQ(zyr_global_db_ch_member_bytes_internal(relay.addr), 0u);
    EXPECT_EQ(zyr_global_db_ch_group_bytes_internal("own.a"), 0u);
    EXPECT_EQ(m_log.count("of its Global DB records not stored"), 0u) << m_log.dump();
    const std::vector<uint8_t> mine = pack_of("own.a", {group_record(relay.key, "own.a", "relay's", 64)});
    zyr_global_db_ch_run_internal(ZYR_GLOBAL_DB_PKT_RECORD_PACK, relay.addr, mine.data(), mine.size());
    EXPECT_GT(zyr_global_db_ch_member_bytes_internal(relay.addr), 0u);
    drop_cluster(c);
}

namespace {
// Holds the records of the blockers until their gate opens and a's until a is released;
// counts b's records and how many of a's were being applied at once.
struct two_holds {
    static inline std::mutex mtx;
    static inline std::condition_variable cv;
    static inline std::set<uint64_t> blockers;
    static inline uint64_t a = 0;
    static inline int blocked = 0, b_seen = 0, a_now = 0, a_most = 0;
    static inline std::vector<std::string> a_keys;
    static inline bool gate_open = false, a_released = false;
    static bool hook(const zyr_store_obj_t *a_obj, zyr_stream_node_addr_t a_sender) {
        std::unique_lock l(mtx);
        if (blockers.count(a_sender.uint64)) {
            blocked++;
            cv.notify_all();
            cv.wait(l, [] { return gate_open; });
        } else if (a_sender.uint64 != a) {
            b_seen++;
            cv.notify_all();
        } else {
            a_keys.push_back(a_obj->key);
            a_most = std::max(a_most, ++a_now);
            cv.notify_all();
            cv.wait(l, [] { return a_released; });
            a_now--;
        }
        return true;
    }
    static void open_all() {
        std::lock_guard l(mtx);
        gate_open = a_released = true;
        cv.notify_all();
    }
};
}  // namespace

// A sender whose jobs already wait in a backlog when its first is taken still has them run one
// at a time: while every runner is held, a's three jobs and b's eight wait; once the runners go
// on, b's all run while a's first is being applied, and a's second only after it.
TEST_F(GdbFixture, ASendersBacklogRunsOneJobAtATime) {
    const zyr_stream_node_addr_t a = {0xA500000000000001ULL}, b = {0xB500000000000002ULL};
    std::vector<zyr_stream_node_addr_t> members = numbered(0xD500000000000000ULL, 4);  // the blockers
    {
        std::lock_guard l(two_holds::mtx);
        two_holds::blockers.clear();
        for (const auto &k : members) two_holds::blockers.insert(k.uint64);
        two_holds::a = a.uint64;
        two_holds::blocked = two_holds::b_seen = two_holds::a_now = two_holds::a_most = 0;
        two_holds::a_keys.clear();
        two_holds::gate_open = two_holds::a_released = false;
    }
    members.push_back(a);
    members.push_back(b);
    zyr_global_db_cluster_t *c = members_cluster(m_dbi, "backlog-order-net", 0x626f7264ULL, members);
    ASSERT_NE(c, nullptr);
    zyr_gossip_receiver_t receiver = hooked_channel(two_holds::hook);
    ASSERT_NE(receiver, nullptr);
    auto intake = [&](const std::string &a_key, zyr_stream_node_addr_t a_from) {
        const std::vector<uint8_t> l_msg = gossiped(record_pkt(m_key, a_key.c_str(), 64));
        receiver((const zyr_gossip_msg_t *)l_msg.data(), l_msg.size(), a_from, group_of(a_from).c_str());
    };
    ASSERT_EQ(zyr_proc_thread_init(4), 0);
    struct on_exit {
        ~on_exit() { two_holds::open_all(); }  // a failed check leaves no thread held
    } l_open_anyway;
    const auto l_wait = zyr_test::scaled(std::chrono::milliseconds(10000));
    for (int i = 0; i < 4; i++) {  // one on each runner, each on an idle thread
        intake("k" + std::to_string(i), members[i]);
        std::unique_lock l(two_holds::mtx);
        ASSERT_TRUE(two_holds::cv.wait_for(l, l_wait, [&] { return two_holds::blocked == i + 1; }));
    }
    for (const char *k : {"a1", "a2", "a3"}) intake(k, a);
    for (int i = 1; i <= 8; i++) intake("b" + std::to_string(i), b);
    {
        std::unique_lock l(two_holds::mtx);
        two_holds::gate_open = true;
        two_holds::cv.notify_all();
        EXPECT_TRUE(two_holds::cv.wait_for(l, l_wait, [] { return two_holds::b_seen == 8; }))
            << "b's jobs waited behind a's";
        EXPECT_EQ(two_holds::a_most, 1) << "two of a's jobs ran at once";
        EXPECT_EQ(two_holds::a_keys, std::vector<std::string>{"a1"});
    }
    two_holds::open_all();
    ASSERT_TRUE(zyr_test::wait_until([] { return zyr_global_db_ch_idle_internal(); }, std::chrono::seconds(20)));
    {
        std::lock_guard l(two_holds::mtx);
        EXPECT_EQ(two_holds::a_keys, (std::vector<std::string>{"a1", "a2", "a3"}));
        EXPECT_EQ(two_holds::a_most, 1);
    }
    zyr_proc_thread_deinit();
    zyr_global_db_ch_set_store_hook(nullptr);
    drop_cluster(c);
}
