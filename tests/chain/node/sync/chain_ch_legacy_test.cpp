// Legacy (version 1) exchanges on channel 'C' with an older peer: payload sizes, the requests
// refused, both directions of a chain exchange (the node's hash list in packets of 100, the
// peer's pushes, the peer's list and what the node pushes back), pauses, the time-out, and the
// global-database exchange and records pushed outside an exchange.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "tests/chain/node/sync/sync_test_support.h"
#include "tests/support/zyr_test_packed.h"

namespace {

using namespace sync_test;

constexpr const char *c_group = "dunmoor.legacy.notes";

// What the database's notifier saw: the flags of each record stored, by key.
std::mutex s_seen_lock;
std::map<std::string, uint8_t> s_seen;

void s_notified(zyr_store_obj_t *a_obj, void *)
{
    std::lock_guard g(s_seen_lock);
    s_seen[a_obj->key ? a_obj->key : ""] = a_obj->flags;
}

std::vector<uint8_t> request_record(uint64_t a_addr)
{
    zyr_chain_ch_sync_request_legacy_t r = {};
    r.node_addr = a_addr;
    return std::vector<uint8_t>((uint8_t *)&r, (uint8_t *)&r + sizeof(r));
}

class ChainChLegacyTest : public SyncFixture {
protected:
    void SetUp() override
    {
        zyr_global_db_driver_mem_init(&drv);
        zyr_global_db_driver_register("memory", &drv);
        static const char c_seed[] = "legacy test node";
        key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, c_seed, sizeof(c_seed) - 1, 0);
        ASSERT_NE(key, nullptr);
        dbi = zyr_global_db_instance_new(0, key, 30);
        zyr_global_db_instance_set_default(dbi);
        SyncFixture::SetUp();
        // The records of the network's node cluster, the ones an older peer exchanges.
        gdb = zyr_global_db_cluster_add(dbi, "Dunmoor", {c_net, 0}, "dunmoor.legacy.*", 0, false, ZYR_GDB_ROLE_ROOT, 0);
        ASSERT_NE(gdb, nullptr);
        // The chains' mempools, shared in the same node cluster.
        mempools = zyr_global_db_cluster_add(dbi, "Dunmoor", {c_net, 0}, "dunmoor.chain-*", 0, false,
                                             ZYR_GDB_ROLE_ROOT, 0);
        ASSERT_NE(mempools, nullptr);
        ASSERT_EQ(zyr_global_db_cluster_add_notify(gdb, s_notified, nullptr), 0);
        {
            std::lock_guard g(s_seen_lock);
            s_seen.clear();
        }
        zyr_chain_ch_set_debug_legacy(true);
    }
    void TearDown() override
    {
        zyr_chain_ch_set_debug_legacy(false);
        zyr_global_db_cluster_delete(mempools);
        zyr_global_db_cluster_delete(gdb);
        SyncFixture::TearDown();
        zyr_global_db_instance_set_default(nullptr);
        zyr_global_db_instance_delete(dbi);
        zyr_global_db_driver_register(nullptr, nullptr);
        zyr_enc_key_delete(key);
    }

    // The text of the first ERROR packet sent since the last call, or "" when none.
    std::string error_sent()
    {
        for (const sent_pkt &p : taken())
            if (p.type == ZYR_CHAIN_CH_PKT_TYPE_ERROR)
                return std::string(p.payload.begin(), p.payload.end() - 1);
        return "";
    }
    // A version 1 packet for another network id.
    bool feed_net(uint8_t a_type, const std::vector<uint8_t> &a_payload, uint64_t a_net)
    {
        std::vector<uint8_t> buf(sizeof(zyr_stream_ch_pkt_hdr_t) + 32 + a_payload.size());
        auto *sp = (zyr_stream_ch_pkt_t *)buf.data();
        sp->hdr.id = 'C';
        sp->hdr.type = a_type;
        sp->hdr.data_size = (uint32_t)(32 + a_payload.size());
        zyr_chain_ch_pkt_hdr_t h = {};
        h.version = 1;
        h.net_id = a_net;
        memcpy(sp->data, &h, 32);
        memcpy(sp->data + 32, a_payload.data(), a_payload.size());
        return zyr_chain_ch_packet_in(&ch, sp);
    }
    bool feed1(uint8_t a_type, const std::vector<uint8_t> &a_payload = {})
    {
        return feed(a_type, a_payload.data(), a_payload.size(), 1);
    }
    // Waits until a packet of that type has been sent; every packet sent until then.
    std::vector<sent_pkt> until_sent(uint8_t a_type)
    {
        EXPECT_TRUE(eventually([&] { return count_sent(a_type) > 0; })) << "no packet of type " << (int)a_type;
        return taken();
    }
    int state() { return zyr_chain_ch_legacy_state(&ch); }
    // Grows the chain by atoms of about a_bytes each.
    void grow_big(size_t n, size_t a_bytes)
    {
        for (size_t i = 0; i < n; i++) {
            std::vector<uint8_t> b = make_block(hashes.empty() ? nullptr : &hashes.back(),
                                                std::string(a_bytes, 'a' + (char)i));
            zyr_hash_fast_t h;
            zyr_hash_fast(b.data(), b.size(), &h);
            ASSERT_EQ(chain->cb.callback_atom_add(chain, b.data(), b.size(), &h, true), ATOM_ACCEPT) << i;
            hashes.push_back(h);
        }
    }
    uint64_t atoms() { return chain->cb.callback_count_atom(chain); }
    // A chains exchange of 8 atoms of 30000 bytes (a push pauses after 5) brought to a state it
    // waits in: 8 for the peer's atoms, 6 for its list, 1 paused for the socket.
    void reach(int a_state)
    {
        grow_big(8, 30000);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ));
        (void)until_sent(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END);
        ASSERT_TRUE(eventually([&] { return state() == 8; }));
        if (a_state != 8) {
            ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS));
        }
        if (a_state == 1) {
            ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END, request_record(c_peer)));
        }
        ASSERT_TRUE(eventually([&] { return state() == a_state; }));
        drain();
    }
    uint8_t seen_flags(const std::string &a_key)
    {
        std::lock_guard g(s_seen_lock);
        auto it = s_seen.find(a_key);
        return it == s_seen.end() ? 0xff : it->second;
    }

    zyr_global_db_driver_callbacks_t drv = {};
    zyr_enc_key_t *key = nullptr;
    zyr_global_db_instance_t *dbi = nullptr;
    zyr_global_db_cluster_t *gdb = nullptr, *mempools = nullptr;
    net_test::LogLines log;
};

std::vector<uint8_t> elements(const std::vector<zyr_hash_fast_t> &a_hashes)
{
    std::vector<uint8_t> v;
    for (const zyr_hash_fast_t &h : a_hashes) {
        zyr_chain_ch_update_element_t e = {};
        e.hash = h;
        e.size = 1;
        const uint8_t *p = (const uint8_t *)&e;
        v.insert(v.end(), p, p + sizeof(e));
    }
    return v;
}

std::vector<zyr_hash_fast_t> hashes_of(const std::vector<uint8_t> &a_payload)
{
    std::vector<zyr_hash_fast_t> v(a_payload.size() / sizeof(zyr_chain_ch_update_element_t));
    for (size_t i = 0; i < v.size(); i++)
        memcpy(&v[i], a_payload.data() + i * sizeof(zyr_chain_ch_update_element_t), sizeof(v[i]));
    return v;
}

zyr_hash_fast_t hash_of(const std::vector<uint8_t> &a_data)
{
    zyr_hash_fast_t h;
    zyr_hash_fast(a_data.data(), a_data.size(), &h);
    return h;
}

bool same(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b) { return !memcmp(&a, &b, sizeof(a)); }

// A legacy database packet of these records of the test group.
std::vector<uint8_t> gdb_packet(const std::vector<std::pair<std::string, std::string>> &a_records,
                                const char *a_group = c_group)
{
    zyr_global_db_pkt_old_t *all = nullptr;
    for (const auto &[key, value] : a_records) {
        zyr_store_obj_t o = {};
        o.group = (char *)a_group;
        o.key = (char *)key.c_str();
        o.value = (uint8_t *)value.data();
        o.value_len = value.size();
        o.timestamp = (uint64_t)time(nullptr) * 1000000000ull;
        zyr_global_db_pkt_old_t *one = zyr_global_db_pkt_serialize_old(&o);
        all = zyr_global_db_pkt_pack_old(all, one);
        free(one);
    }
    std::vector<uint8_t> v((uint8_t *)all, (uint8_t *)all + ZYR_GLOBAL_DB_PKT_OLD_HDR_SIZE + all->elements_size);
    free(all);
    return v;
}

// The update element hash of a stored record: SHA3-256 of its legacy data.
zyr_hash_fast_t stored_hash(const char *a_key)
{
    zyr_store_obj_t *o = zyr_global_db_get_raw_sync(c_group, a_key);
    EXPECT_NE(o, nullptr) << a_key;
    zyr_hash_fast_t h = {};
    if (!o)
        return h;
    zyr_global_db_pkt_old_t *p = zyr_global_db_pkt_serialize_old(o);
    zyr_hash_fast(p->data, p->elements_size, &h);
    free(p);
    zyr_store_obj_free(o, 1);
    return h;
}

TEST_F(ChainChLegacyTest, PayloadSizesAreThoseOfTheLegacyPackets)
{
    std::vector<uint8_t> four(4), eight(8), record(88), elements72(72), odd(40);
    struct {
        uint8_t type;
        const std::vector<uint8_t> *payload;
        bool ok;
    } cases[] = {
        {ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ, &four, false},
        {ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB, &four, false},
        {ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN, &record, false},
        {ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS, &odd, false},
        {ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_END, &eight, false},
        {ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB, &odd, false},  // its data size field says 0, not 20 less
        {ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB, &eight, true},
        {ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS, &elements72, true},
        {ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END, &record, true},
    };
    for (auto &c : cases) {
        log.clear();
        (void)taken();
        bool r = feed(c.type, c.payload->data(), c.payload->size(), 1);
        std::string err = error_sent();
        if (c.ok) {
            EXPECT_TRUE(r) << (int)c.type;
            EXPECT_NE(err, "INVALID_LEGACY_PACKET_SIZE") << (int)c.type;
        } else {
            EXPECT_FALSE(r) << (int)c.type;
            EXPECT_EQ(err, "INVALID_LEGACY_PACKET_SIZE") << (int)c.type;
            EXPECT_TRUE(log.has("Incorrect data size " + std::to_string(c.payload->size()) + " in packet " +
                                zyr_chain_ch_pkt_type_to_str(c.type)))
                << (int)c.type;
        }
    }
    EXPECT_STREQ(zyr_chain_ch_pkt_type_to_str(ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB),
                 "ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB");
}

TEST_F(ChainChLegacyTest, RequestsAndPacketsOutOfAnExchange)
{
    std::vector<uint8_t> record(88), eight(8), elements36(36);
    // No cluster named by the network id: the database request names no network.
    EXPECT_TRUE(feed_net(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_REQ, record, 0x5150));
    EXPECT_EQ(error_sent(), "INVALID_NET_ID");
    EXPECT_TRUE(log.has("Net id 0x0000000000005150 not found"));
    // A chain request for a chain the network lacks.
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ, nullptr, 0, 1, 77));
    EXPECT_EQ(error_sent(), "CHAIN_NOT_FOUND");
    zyr_link_manager_set_net_condition(c_net, false);
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ, nullptr, 0, 1));
    EXPECT_EQ(error_sent(), "NET_IS_OFFLINE");
    zyr_link_manager_set_net_condition(c_net, true);
    // Packets of an exchange that is not running.
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN, eight.data(), eight.size(), 1));
    EXPECT_EQ(error_sent(), "INCORRECT_SYNC_SEQUENCE");
    EXPECT_TRUE(log.has("Can't process FIRST_CHAIN packet cause synchronization sequence violation"));
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS, elements36.data(), elements36.size(), 1));
    EXPECT_EQ(error_sent(), "");  // only logged
    EXPECT_TRUE(log.has("Can't process UPDATE_CHAINS packet cause synchronization sequence violation"));
    EXPECT_EQ(state(), -1);
}

// The whole chain exchange: the node lists its 250 atoms, takes the atom the peer pushes (and
// only from a node of the network), asks for the peer's list and pushes the 50 atoms not on it.
TEST_F(ChainChLegacyTest, ChainExchangeListsTakesAndPushesWhatThePeerLacks)
{
    grow(250);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ));
    std::vector<sent_pkt> s = until_sent(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].type, ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_START);
    std::vector<zyr_hash_fast_t> listed;
    for (size_t i = 1; i <= 3; i++) {
        ASSERT_EQ(s[i].type, ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS);
        EXPECT_EQ(s[i].payload.size(), (i < 3 ? 100u : 50u) * 36) << i;
        for (const zyr_hash_fast_t &h : hashes_of(s[i].payload))
            listed.push_back(h);
    }
    ASSERT_EQ(listed.size(), 250u);
    for (size_t i = 0; i < 250; i++)
        EXPECT_TRUE(same(listed[i], hashes[i])) << i;
    EXPECT_EQ(s[4].payload.size(), 88u);
    for (const sent_pkt &p : s) {
        EXPECT_EQ(p.hdr.version, 1);
        EXPECT_EQ(zyr_test::value_of(p.hdr.data_size), 0u);
        EXPECT_EQ(zyr_test::value_of(p.hdr.net_id), c_net);
        EXPECT_EQ(zyr_test::value_of(p.hdr.chain_id), 1u);
    }
    EXPECT_TRUE(eventually([&] { return state() == 8; }));

    // The peer pushes one atom the node lacks; a stranger's push is not taken.
    std::vector<uint8_t> extra = make_block(&hashes.back(), "from the older peer");
    std::vector<uint8_t> eight(8);
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN, eight));
    stream.node.uint64 = c_stranger;
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD, make_block(&hashes.back(), "from a stranger")));
    stream.node.uint64 = c_peer;
    EXPECT_TRUE(log.has("isn't a member of cluster"));
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD, extra));
    EXPECT_TRUE(eventually([&] { return atoms() == 251; }));
    drain();
    EXPECT_EQ(atoms(), 251u);
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS));
    s = taken();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ);
    EXPECT_EQ(s[0].payload.size(), 88u);
    EXPECT_EQ(state(), 6);

    // The peer's list: the first 200 atoms and the one it pushed; repeats count once.
    std::vector<zyr_hash_fast_t> first(hashes.begin(), hashes.begin() + 100), second(hashes.begin() + 100, hashes.begin() + 200);
    second.push_back(hashes[0]);
    zyr_hash_fast_t extra_hash = hash_of(extra);
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_START));
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS, elements(first)));
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS, elements(second)));
    EXPECT_TRUE(log.has("In: Added 100 from 101 remote atom hash in list"));
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS, elements({extra_hash, extra_hash})));
    EXPECT_TRUE(log.has("In: Added 1 from 2 remote atom hash in list"));
    EXPECT_TRUE(taken().empty());
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END, request_record(c_peer)));
    EXPECT_TRUE(log.has("In: UPDATE_CHAINS_END pkt with total count 201 hashes"));
    s = until_sent(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS);
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s.front().type, ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN);
    EXPECT_EQ(s.back().type, ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS);
    std::vector<size_t> pushed;
    for (const sent_pkt &p : s)
        if (p.type == ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD)
            for (size_t i = 0; i < hashes.size(); i++)
                if (same(hash_of(p.payload), hashes[i]))
                    pushed.push_back(i);
    std::vector<size_t> expect;
    for (size_t i = 200; i < 250; i++)
        expect.push_back(i);
    EXPECT_EQ(pushed, expect);  // in order, nothing the peer listed
    EXPECT_EQ(s.size(), 52u);
    EXPECT_TRUE(eventually([&] { return state() == -1; }));
    // The channel is free for the next exchange.
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ));
    (void)until_sent(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END);
}

TEST_F(ChainChLegacyTest, RunningExchangeRefusesOthersAndPacketsOutOfSequence)
{
    grow(3);
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ));
    (void)until_sent(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END);
    ASSERT_TRUE(eventually([&] { return state() == 8; }));
    // Neither protocol starts another exchange; the refusal ends this one.
    EXPECT_TRUE(request(nullptr, 0));
    EXPECT_EQ(error_sent(), "SYNC_REQUEST_ALREADY_IN_PROCESS");
    EXPECT_EQ(state(), -1);

    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ));
    (void)until_sent(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END);
    ASSERT_TRUE(eventually([&] { return state() == 8; }));
    EXPECT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ));
    EXPECT_EQ(error_sent(), "SYNC_REQUEST_ALREADY_IN_PROCESS");

    // An update list while atoms are expected: answered with the exchange's own ids.
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ));
    (void)until_sent(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END);
    ASSERT_TRUE(eventually([&] { return state() == 8; }));
    std::vector<uint8_t> one = elements({hashes[0]});
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS, one.data(), one.size(), 1, 77));
    std::vector<sent_pkt> s = taken();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, ZYR_CHAIN_CH_PKT_TYPE_ERROR);
    EXPECT_EQ(s[0].hdr.version, 2);
    EXPECT_EQ(zyr_test::value_of(s[0].hdr.chain_id), 1u);
    EXPECT_EQ(state(), -1);

    // Silence past the time-out: a version 1 error, and the exchange ends.
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ));
    (void)until_sent(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END);
    ASSERT_TRUE(eventually([&] { return state() == 8; }));
    zyr_chain_ch_timer_tick(&ch);
    EXPECT_EQ(state(), 8);  // not yet
    zyr_chain_ch_set_limits(0, 16, 10);
    zyr_chain_ch_timer_tick(&ch);
    s = taken();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, ZYR_CHAIN_CH_PKT_TYPE_ERROR);
    EXPECT_EQ(s[0].hdr.version, 1);
    EXPECT_EQ(std::string(s[0].payload.begin(), s[0].payload.end()), std::string("SYNCHRONIZATION_TIMEOUT", 24));
    EXPECT_EQ(state(), -1);
}

// Atoms past 128 KiB queued wait until the socket has written them.
// The network goes while the sending step of a chains exchange still waits on a processing
// thread, its channel gone: the chain's delete waits until the step has deleted the iterator,
// and the context freed later no longer touches the chain.
TEST_F(ChainChLegacyTest, AChainDeleteWaitsForTheSendingStepOfAnExchange)
{
    grow(150);
    ASSERT_FALSE(HasFatalFailure());
    held_threads l_held;
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ));  // the step is queued
    zyr_chain_ch_channel_delete(&ch);
    EXPECT_TRUE(net_delete_waits_for(l_held)) << "the chain was freed under the exchange's sending step";
    zyr_chain_ch_channel_new(&ch);  // whose delete frees the ended context
}

// A chains exchange that waits for the peer holds its chain with no sending step of its own:
// once the chain's delete has begun, the channel's next tick ends the exchange (the peer told
// the chain is not found, as for a request of a chain this node does not have), which lets the
// chain go and the delete end at once.
struct waiting_case : named_row {
    int state;
};

class ChainChLegacyWaiting : public ChainChLegacyTest, public ::testing::WithParamInterface<waiting_case> {};

TEST_P(ChainChLegacyWaiting, AChainDeleteEndsTheExchangeAtTheNextTick)
{
    reach(GetParam().state);
    ASSERT_FALSE(HasFatalFailure());
    (void)taken();
    start_net_delete();
    EXPECT_TRUE(eventually([&] { return zyr_chain_deleting(chain); }));  // held by the exchange
    EXPECT_FALSE(net_deleted);
    EXPECT_EQ(state(), GetParam().state);
    zyr_chain_ch_timer_tick(&ch);
    EXPECT_EQ(state(), -1);
    EXPECT_TRUE(net_delete_ends_within(c_prompt_ms)) << "the chain's delete waited out its bound for the exchange";
    std::vector<sent_pkt> s = taken();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, ZYR_CHAIN_CH_PKT_TYPE_ERROR);
    EXPECT_EQ(s[0].hdr.version, 2);
    EXPECT_EQ(zyr_test::value_of(s[0].hdr.net_id), c_net);
    EXPECT_EQ(zyr_test::value_of(s[0].hdr.chain_id), 1u);
    EXPECT_EQ(std::string(s[0].payload.begin(), s[0].payload.end()), std::string("CHAIN_NOT_FOUND", 16));
}

INSTANTIATE_TEST_SUITE_P(ChainChLegacyTest, ChainChLegacyWaiting,
                         ::testing::Values(waiting_case{{"ForThePeersAtoms"}, 8}, waiting_case{{"ForThePeersList"}, 6},
                                           waiting_case{{"PausedForTheSocket"}, 1}),
                         row_name());

// The sending step of a running exchange cannot be queued (on resuming after a pause, or
// once the peer's list has ended): no step will release the context, so it is freed where the
// queueing failed, its chain let go (the chain's delete then ends at once), and the peer told
// as before.
struct unqueued_case : named_row {
    bool paused;
};

class ChainChLegacyUnqueued : public ChainChLegacyTest, public ::testing::WithParamInterface<unqueued_case> {};

TEST_P(ChainChLegacyUnqueued, AStepThatCannotBeQueuedLetsTheChainGo)
{
    reach(GetParam().paused ? 1 : 6);
    ASSERT_FALSE(HasFatalFailure());
    (void)taken();
    {
        refused_posts l_refused;
        if (GetParam().paused) {
            zyr_chain_ch_legacy_io_complete(&ch);
        } else {
            ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END, request_record(c_peer)));
        }
    }
    EXPECT_EQ(state(), -1);
    std::vector<sent_pkt> s = taken();
    ASSERT_FALSE(s.empty());
    if (!GetParam().paused) {
        EXPECT_EQ(s.front().type, ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN);
    }
    EXPECT_EQ(s.back().type, ZYR_CHAIN_CH_PKT_TYPE_ERROR);
    EXPECT_EQ(zyr_test::value_of(s.back().hdr.chain_id), 1u);
    EXPECT_EQ(std::string(s.back().payload.begin(), s.back().payload.end()), std::string("OUT_OF_MEMORY", 14));
    EXPECT_EQ(s.size(), GetParam().paused ? 1u : 2u);
    start_net_delete();
    EXPECT_TRUE(net_delete_ends_within(c_prompt_ms)) << "the chain's delete waited for a context no one would free";
}

INSTANTIATE_TEST_SUITE_P(ChainChLegacyTest, ChainChLegacyUnqueued,
                         ::testing::Values(unqueued_case{{"OnResuming"}, true},
                                           unqueued_case{{"AfterThePeersList"}, false}),
                         row_name());

TEST_F(ChainChLegacyTest, PushesPauseUntilTheOutputIsWritten)
{
    reach(1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD), 5u);  // 5 x 30000 bytes > 131072
    EXPECT_EQ(count_sent(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS), 0u);
    zyr_chain_ch_legacy_io_complete(&ch);
    (void)until_sent(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS);
    EXPECT_EQ(state(), -1);
}

TEST_F(ChainChLegacyTest, RecordsPushedOutsideAnExchangeAreStoredFromNodesOfTheNetwork)
{
    // One record: stored as new (0x40); two: as they came.
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB, gdb_packet({{"single", "one"}})));
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB, gdb_packet({{"pair1", "two"}, {"pair2", "three"}})));
    // Each record's notification is a job of its own on any processing thread: pair2's may come
    // before pair1's, so all three are waited for (an absent one reads 0xff, which has 0x40 set).
    ASSERT_TRUE(eventually([&] {
        return seen_flags("single") != 0xff && seen_flags("pair1") != 0xff && seen_flags("pair2") != 0xff;
    }));
    EXPECT_EQ(seen_flags("single") & 0x40, 0x40);
    EXPECT_EQ(seen_flags("pair1") & 0x40, 0);
    EXPECT_EQ(seen_flags("pair2") & 0x40, 0);
    size_t len = 0;
    uint8_t *v = zyr_global_db_get_sync(c_group, "pair2", &len, nullptr, nullptr);
    EXPECT_EQ(std::string((char *)v, len), "three");
    free(v);
    EXPECT_TRUE(taken().empty());  // nothing answered

    // From a node outside the network's cluster: not stored.
    stream.node.uint64 = c_stranger;
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB, gdb_packet({{"stranger", "four"}})));
    drain();
    stream.node.uint64 = c_peer;
    EXPECT_EQ(zyr_global_db_get_sync(c_group, "stranger", &len, nullptr, nullptr), nullptr);
}

// A mempool record from a peer is noted with the link it came over before it is stored (the
// waiting places are shared out by it); only records a pass will read are: of the mempool group
// of a chain this node has, under a key of the datum hash's form. Other groups' records, a
// mempool group of a chain that does not exist, and other keys are not noted.
TEST_F(ChainChLegacyTest, MempoolRecordsAreNotedWithTheLinkTheyCameOver)
{
    constexpr const char *c_mempool = "dunmoor.chain-main.mempool", *c_nowhere = "dunmoor.chain-nowhere.mempool";
    const std::string k1 = "0x" + std::string(64, 'A'), k2 = "0x" + std::string(63, '0') + "F",
                      k3 = "0x" + std::string(64, 'C'), k_lower = "0x" + std::string(64, 'a'),
                      k_long = "0x" + std::string(4096, 'B');
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB,
                      gdb_packet({{k1, "one"}, {k2, "two"}, {"0xA1", "short"}, {k_lower, "lower"}, {k_long, "long"}},
                                 c_mempool)));
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB, gdb_packet({{k3, "three"}})));
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB, gdb_packet({{k3, "four"}}, c_nowhere)));
    ASSERT_TRUE(eventually([&] {
        size_t len = 0;
        uint8_t *v = zyr_global_db_get_sync(c_nowhere, k3.c_str(), &len, nullptr, nullptr);
        free(v);
        return v != nullptr;
    }));
    drain();
    uint64_t links[ZYR_CHAIN_MEMPOOL_ARRIVAL_LINKS] = {};
    ASSERT_EQ(zyr_chain_mempool_arrival_take(c_mempool, k1.c_str(), links), 1u);
    EXPECT_EQ(links[0], c_peer);
    ASSERT_EQ(zyr_chain_mempool_arrival_take(c_mempool, k2.c_str(), links), 1u);
    EXPECT_EQ(links[0], c_peer);
    EXPECT_EQ(zyr_chain_mempool_arrival_take(c_mempool, k1.c_str(), links), 0u) << "a note is taken once";
    EXPECT_EQ(zyr_chain_mempool_arrival_take(c_group, k3.c_str(), links), 0u) << "not a mempool";
    EXPECT_EQ(zyr_chain_mempool_arrival_take(c_nowhere, k3.c_str(), links), 0u) << "no such chain";
    for (const std::string &k : {std::string("0xA1"), k_lower, k_long})
        EXPECT_EQ(zyr_chain_mempool_arrival_take(c_mempool, k.c_str(), links), 0u) << "not a datum hash: " << k.size();
}

// The database exchange: the node lists its records, takes the peer's, asks for the peer's
// list and pushes the records not on it in one packet.
TEST_F(ChainChLegacyTest, DatabaseExchangeListsTakesAndPushesWhatThePeerLacks)
{
    for (const char *k : {"a", "b", "c"})
        ASSERT_EQ(zyr_global_db_set_sync(c_group, k, k, 1, false), 0);
    drain();
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_REQ, request_record(c_peer)));
    std::vector<sent_pkt> s = until_sent(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_END);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].type, ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_START);
    EXPECT_EQ(s[0].payload.size(), 8u);
    ASSERT_EQ(s[1].type, ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB);
    std::vector<zyr_hash_fast_t> listed = hashes_of(s[1].payload);
    ASSERT_EQ(listed.size(), 3u);
    zyr_hash_fast_t ha = stored_hash("a"), hb = stored_hash("b"), hc = stored_hash("c");
    for (const zyr_hash_fast_t *h : {&ha, &hb, &hc})
        EXPECT_TRUE(same(*h, listed[0]) || same(*h, listed[1]) || same(*h, listed[2]));
    EXPECT_TRUE(eventually([&] { return state() == 4; }));

    std::vector<uint8_t> eight(8);
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB, eight));
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB, gdb_packet({{"d", "peer's"}})));
    ASSERT_TRUE(eventually([&] { return seen_flags("d") != 0xff; }));
    EXPECT_EQ(seen_flags("d") & 0x40, 0);  // inside an exchange: as it came
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_GLOBAL_DB));
    s = taken();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_REQ);
    EXPECT_EQ(state(), 2);

    zyr_hash_fast_t hd = stored_hash("d");
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_START, eight));
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB, elements({ha, hd})));
    ASSERT_TRUE(feed1(ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_END, request_record(c_peer)));
    s = until_sent(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_GLOBAL_DB);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].type, ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB);
    ASSERT_EQ(s[1].type, ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB);
    size_t n = 0;
    zyr_store_obj_t *objs =
        zyr_global_db_pkt_deserialize_old((const zyr_global_db_pkt_old_t *)s[1].payload.data(), s[1].payload.size(), &n);
    std::vector<std::string> keys;
    for (size_t i = 0; i < n; i++)
        keys.push_back(objs[i].key);
    zyr_store_obj_free(objs, n);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "c"}));
    // Counted against the list as it was when the exchange began.
    EXPECT_TRUE(eventually([&] { return log.has("Synchronized database: items synchronized 2 from 3"); }));
    EXPECT_TRUE(eventually([&] { return state() == -1; }));
}

}  // namespace
