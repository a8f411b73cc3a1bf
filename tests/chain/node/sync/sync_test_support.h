// Shared by the channel 'C' and driver tests: the reactor's processing threads, a network
// "Dunmoor" loaded from a test folder with its chain "main" grown to a number of blocks, the
// link manager saying the network is up, a channel made outside any stream for a peer node, and
// every packet the channel sends captured instead of written.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "chain/common/zyr_chain_block.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "chain/node/sync/zyr_chain_ch.h"
#include "sdk/io/zyr_events.h"
#include "chain/node/net/zyr_chain_net_load.h"
#include "sdk/net/zyr_cluster.h"
#include "sdk/net/zyr_link_manager.h"
#include "tests/chain/node/net/net_test_folder.h"
#include "tests/support/zyr_test_time.h"

namespace sync_test {

constexpr uint64_t c_net = 0xD0E1;
constexpr uint64_t c_peer = 0xAAAA000000000001ull;    // a permanent node of the network
constexpr uint64_t c_stranger = 0xBBBB000000000009ull; // not a member
// A chain's delete that its holders let go promptly ends within this (on a quiet machine, then
// scaled): well under the 5 s it waits for holders before it leaves the chain allocated.
constexpr int c_prompt_ms = 1000;

struct sent_pkt {
    uint64_t addr;
    uint8_t type;
    zyr_chain_ch_pkt_hdr_t hdr;
    std::vector<uint8_t> payload;
};

inline std::mutex &sent_lock()
{
    static std::mutex m;
    return m;
}
inline std::vector<sent_pkt> &sent()
{
    static std::vector<sent_pkt> v;
    return v;
}
inline std::atomic<int> &send_result()
{
    static std::atomic<int> r{0};
    return r;
}

inline int capture(uint64_t a_addr, uint8_t a_type, const void *a_pkt, size_t a_size)
{
    sent_pkt p;
    p.addr = a_addr;
    p.type = a_type;
    memcpy(&p.hdr, a_pkt, sizeof(p.hdr));
    p.payload.assign((const uint8_t *)a_pkt + 32, (const uint8_t *)a_pkt + a_size);
    std::lock_guard g(sent_lock());
    sent().push_back(std::move(p));
    return send_result().load();
}

// a_ms is the deadline on a quiet machine; it is scaled by the harness's time factor.
inline bool eventually(const std::function<bool()> &a_ok, int a_ms = 3000)
{
    auto end = std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::milliseconds(a_ms));
    while (!a_ok()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Both processing threads held until release(): what the channel queues there waits. Gone
// only once both holds have ended.
struct held_threads {
    std::atomic<bool> hold{true};
    std::atomic<int> holding{2};
    held_threads()
    {
        for (uint32_t t = 0; t < 2; t++)
            zyr_proc_thread_callback_add_pri(zyr_proc_thread_get(t), [](void *a) {
                auto *h = (held_threads *)a;
                while (h->hold.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                h->holding--;
                return false;
            }, this, ZYR_QUEUE_MSG_PRIORITY_CRITICAL);
        EXPECT_TRUE(eventually([] {
            return __atomic_load_n(&zyr_proc_thread_get(0)->queue_size, __ATOMIC_ACQUIRE) == 0 &&
                   __atomic_load_n(&zyr_proc_thread_get(1)->queue_size, __ATOMIC_ACQUIRE) == 0;
        }));
    }
    ~held_threads()
    {
        release();
        EXPECT_TRUE(eventually([this] { return holding.load() == 0; }));
    }
    void release() { hold = false; }
};

// A row of a table of cases run as a parameterised test, named by `name` in the test's name and
// in its failure messages.
struct named_row {
    const char *name;
};
inline std::ostream &operator<<(std::ostream &a_out, const named_row &a_row) { return a_out << a_row.name; }
struct row_name {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T> &a_info) const
    {
        return a_info.param.name;
    }
};

// What the channel queues on a processing thread is refused while this lasts, as by a queue
// that cannot take it.
struct refused_posts {
    static inline std::atomic<bool> on{false};
    refused_posts()
    {
        on = true;
        zyr_chain_ch_set_post_hook([] { return !on.load(); });
    }
    ~refused_posts()
    {
        on = false;
        zyr_chain_ch_set_post_hook(nullptr);
    }
    refused_posts(const refused_posts &) = delete;
    refused_posts &operator=(const refused_posts &) = delete;
};

// A block after prev (genesis without) carrying one custom datum with the given text.
inline std::vector<uint8_t> make_block(const zyr_hash_fast_t *a_prev, const std::string &a_text)
{
    size_t size = 0;
    zyr_chain_block_t *b = zyr_chain_block_new(a_prev, &size);
    zyr_chain_datum_t *d = zyr_chain_datum_create(ZYR_CHAIN_DATUM_CUSTOM, a_text.data(), a_text.size());
    size = zyr_chain_block_datum_add(&b, size, d, zyr_chain_datum_size(d));
    free(d);
    std::vector<uint8_t> v((uint8_t *)b, (uint8_t *)b + size);
    free(b);
    return v;
}

class SyncFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        zyr_chain_cs_blocks_set_flags(true, false);  // this node may start a chain
        ASSERT_EQ(zyr_events_init(2, 0), 0);
        ASSERT_EQ(zyr_events_start(), 0);
        static zyr_link_manager_callbacks_t s_cb = {};
        s_cb.fill_net_info = [](zyr_link_t *) { return false; };
        s_cb.link_request = [](uint64_t) {};
        ASSERT_EQ(zyr_link_manager_init(&s_cb), 0);
        folder.net("Dunmoor", "id=0xD0E1\nnode-role=full\nnative_ticker=ZORB\n"
                              "permanent_nodes_addrs=[AAAA::0000::0000::0001]\n");
        folder.chain("Dunmoor", "main", 1, main_chain_extra());
        more_chains();
        ASSERT_EQ(folder.start(), 0);
        net = zyr_chain_net_by_name("Dunmoor");
        ASSERT_NE(net, nullptr);
        ASSERT_EQ(zyr_chain_net_load(net), 0);
        zyr_link_manager_set_net_condition(c_net, true);
        // The permanent node's link is up in the network, as the link manager counts a link
        // that announced itself there (the channel here has no stream the manager knows).
        zyr_stream_node_addr_t l_peer;
        l_peer.uint64 = c_peer;
        (void)zyr_cluster_member_add(zyr_chain_net_get_links_cluster(net), &l_peer, 0, nullptr);
        ASSERT_GE(zyr_cluster_member_find_role(zyr_chain_net_get_links_cluster(net), &l_peer), 0);
        chain = net->chains[0];
        sync = zyr_chain_net_sync_of(net);
        {
            std::lock_guard g(sent_lock());
            sent().clear();
        }
        send_result() = 0;
        zyr_chain_ch_set_send_hook(capture);
        zyr_chain_ch_set_limits(30, 16, 10);
        stream.node.uint64 = c_peer;
        ch.stream = &stream;
        zyr_chain_ch_channel_new(&ch);
    }
    void TearDown() override
    {
        if (net_deleter.joinable())  // a test that stopped early: the delete's own wait is bounded
            net_deleter.join();
        zyr_chain_ch_channel_delete(&ch);
        drain();
        zyr_chain_ch_set_send_hook(nullptr);
        zyr_link_manager_deinit();
        zyr_chain_net_deinit();
        zyr_events_stop_all();
        zyr_proc_thread_deinit();  // with the threads go their repeating timers
        zyr_chain_cs_blocks_set_flags(false, false);
    }
    // A fixture of more than one chain writes the others here.
    virtual void more_chains() {}
    // More lines of the chain "main"'s configuration (its cells' folder, say).
    virtual std::string main_chain_extra() { return ""; }
    // Deletes the network on a thread of its own while `a_held` keeps the processing threads,
    // then lets them go: true when the delete waited for them (what it frees was still queued
    // there) and ended after.
    bool net_delete_waits_for(held_threads &a_held)
    {
        std::atomic<bool> deleted{false};
        std::thread deleter([&] {
            zyr_chain_net_delete(net);
            deleted = true;
        });
        bool waited = !zyr_test::wait_until([&] { return deleted.load(); }, std::chrono::milliseconds(200),
                                            std::chrono::milliseconds(2));
        a_held.release();
        deleter.join();
        net = nullptr;
        chain = nullptr;
        return waited && deleted;
    }
    // Deletes the network on a thread of its own; net_delete_ends_within() waits for it.
    void start_net_delete()
    {
        net_deleted = false;
        net_deleter = std::thread([this] {
            zyr_chain_net_delete(net);
            net_deleted = true;
        });
    }
    // True when the delete start_net_delete() began ends within a_ms (scaled); joined either way.
    bool net_delete_ends_within(int a_ms)
    {
        bool ended = eventually([this] { return net_deleted.load(); }, a_ms);
        net_deleter.join();
        net = nullptr;
        chain = nullptr;
        return ended;
    }
    void drain()
    {
        for (uint32_t t = 0; t < 2; t++) {
            std::atomic<bool> done{false};
            zyr_proc_thread_callback_add_pri(zyr_proc_thread_get(t), [](void *a) {
                ((std::atomic<bool> *)a)->store(true);
                return false;
            }, &done, ZYR_QUEUE_MSG_PRIORITY_IDLE);
            EXPECT_TRUE(eventually([&] { return done.load(); }));
        }
    }
    // Grows the chain to n blocks; their hashes in order (hashes[i] is atom number i + 1).
    void grow(size_t n)
    {
        for (size_t i = hashes.size(); i < n; i++) {
            std::vector<uint8_t> b = make_block(hashes.empty() ? nullptr : &hashes.back(), "atom " + std::to_string(i));
            zyr_hash_fast_t h;
            zyr_hash_fast(b.data(), b.size(), &h);
            ASSERT_EQ(chain->cb.callback_atom_add(chain, b.data(), b.size(), &h, true), ATOM_ACCEPT) << i;
            hashes.push_back(h);
        }
    }
    // Feeds one chain packet to the channel as the stream layer does.
    bool feed(uint8_t a_type, const void *a_payload, size_t a_size, uint8_t a_version = 2, uint64_t a_chain = 1,
              int64_t a_hdr_size = -1)
    {
        std::vector<uint8_t> buf(sizeof(zyr_stream_ch_pkt_hdr_t) + 32 + a_size);
        auto *sp = (zyr_stream_ch_pkt_t *)buf.data();
        sp->hdr.id = 'C';
        sp->hdr.type = a_type;
        sp->hdr.data_size = (uint32_t)(32 + a_size);
        zyr_chain_ch_pkt_hdr_t h = {};
        h.version = a_version;
        h.data_size = a_hdr_size >= 0 ? (uint32_t)a_hdr_size : a_version == 1 ? 0 : (uint32_t)a_size;
        h.net_id = c_net;
        h.chain_id = a_chain;
        memcpy(sp->data, &h, 32);
        if (a_size)
            memcpy(sp->data + 32, a_payload, a_size);
        return zyr_chain_ch_packet_in(&ch, sp);
    }
    bool request(const zyr_hash_fast_t *a_hash, uint64_t a_num)
    {
        zyr_chain_ch_sync_request_t r = {};
        if (a_hash)
            r.hash_from = *a_hash;
        r.num_from = a_num;
        return feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ, &r, sizeof(r));
    }
    bool ack(uint64_t a_num)
    {
        zyr_chain_ch_ack_t a = {a_num};
        return feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_ACK, &a, sizeof(a));
    }
    std::vector<sent_pkt> taken()
    {
        std::lock_guard g(sent_lock());
        std::vector<sent_pkt> v;
        v.swap(sent());
        return v;
    }
    size_t count_sent(uint8_t a_type)
    {
        std::lock_guard g(sent_lock());
        size_t n = 0;
        for (const sent_pkt &p : sent())
            n += p.type == a_type;
        return n;
    }

    net_test::ConfigFolder folder;
    zyr_chain_net_t *net = nullptr;
    zyr_chain_t *chain = nullptr;
    zyr_chain_net_sync *sync = nullptr;
    std::vector<zyr_hash_fast_t> hashes;
    zyr_stream_t stream = {};
    zyr_stream_ch_t ch = {};
    std::atomic<bool> net_deleted{false};
    std::thread net_deleter;
};

}  // namespace sync_test
