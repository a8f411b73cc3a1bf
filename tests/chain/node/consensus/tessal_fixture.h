// A TESSAL session on a registered network "Dunmoor" with one "tessal" chain, its own signing key
// and address, packets it sends to other nodes captured, and helpers that make signed messages
// as another validator would.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <mutex>
#include <thread>

#include "chain/common/zyr_chain_block.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_msg.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/io/zyr_events.h"
#include "tests/chain/node/consensus/tessal_test_support.h"
#include "tests/sdk/net/global_db/gdb_test_support.h"

namespace tessal_test {

constexpr uint64_t c_net = 0xD0E1;
constexpr uint64_t c_my_node = 0x1000;

struct sent_pkt {
    uint64_t to;
    uint8_t type;
    std::vector<uint8_t> bytes;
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

// A block with its round metadata, signed by a list of keys; a signer marked bad signs other
// bytes than the block's signed image, one marked hashed carries its key's hash only.
struct block_spec {
    bool genesis = false;
    bool emergency = false;
    bool with_sync_attempt = true;
    uint64_t sync_attempt = 1;
    uint8_t round_attempt = 1;
    std::vector<uint16_t> excluded = {0};
    const zyr_hash_fast_t *prev = nullptr;  // default: 32 bytes of 0x4C
};

struct built_block {
    zyr_chain_block_t *block = nullptr;
    size_t size = 0;
    zyr_hash_fast_t hash = {};
    ~built_block() { free(block); }
};

inline zyr_hash_fast_t hash_of(uint8_t b)
{
    zyr_hash_fast_t h;
    memset(&h, b, sizeof(h));
    return h;
}

class SessionFixture : public gdb_test::GdbFixture {
protected:
    void SetUp() override
    {
        gdb_test::GdbFixture::SetUp();
        ASSERT_NE(add_cluster("tessal.*", 0), nullptr);
        ASSERT_EQ(zyr_events_init(1, 0), 0);
        ASSERT_EQ(zyr_events_start(), 0);
        m_chain = make_chain("Dunmoor", c_net, 1, m_section);
        ASSERT_NE(m_chain, nullptr);
        m_chains.push_back(m_chain);
        m_net.id = c_net;
        m_net.name = "Dunmoor";
        m_net.native_ticker = "ZORB";
        m_net.chains = m_chains.data();
        m_net.chains_count = 1;
        m_net.state = NET_STATE_ONLINE;
        ASSERT_EQ(zyr_chain_net_register(&m_net), 0);
        {
            std::lock_guard g(sent_lock());
            sent().clear();
        }
        zyr_chain_tessal_set_pkt_send([](uint64_t to, uint8_t, uint8_t type, const void *d, size_t n) {
            std::lock_guard g(sent_lock());
            sent().push_back({to, type, std::vector<uint8_t>((const uint8_t *)d, (const uint8_t *)d + n)});
            return 0;
        });
        m_tessal = zyr_chain_tessal_of(m_chain);
        ASSERT_NE(m_tessal, nullptr);
        m_my_key = key("tessal session own key");
        m_tessal->config.sign_key = m_my_key;
        int rc = 0;
        s = zyr_chain_tessal_session_new(m_tessal, &rc);
        ASSERT_NE(s, nullptr);
        s->my_node_addr = c_my_node;
        ASSERT_EQ(zyr_chain_addr_fill_from_key(&s->my_signing_addr, m_my_key, c_net), 0);
        zyr_chain_tessal_round_clear(s);
        memset(&s->round.last_block_hash, 0x4C, sizeof(s->round.last_block_hash));
    }
    void TearDown() override
    {
        zyr_chain_tessal_set_pkt_send(nullptr);
        zyr_chain_tessal_set_type_handler(nullptr);
        drain();
        zyr_chain_net_unregister(c_net);
        zyr_chain_delete(m_chain);
        for (zyr_enc_key_t *k : m_keys)
            zyr_enc_key_delete(k);
        zyr_enc_key_delete(m_my_key);
        zyr_events_stop_all();
        gdb_test::GdbFixture::TearDown();
    }
    // Waits (bounded) until the session has nothing queued.
    void drain()
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (s && s->callbacks_in_flight.load() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (s) {
            EXPECT_EQ(s->callbacks_in_flight.load(), 0);
        }
    }
    // Validator number n (a key of its own, node address 0x2000 + n).
    zyr_chain_tessal_validator_t peer(int n, bool synced = true)
    {
        while ((int)m_keys.size() <= n)
            m_keys.push_back(key("tessal peer " + std::to_string(m_keys.size())));
        zyr_chain_tessal_validator_t v;
        EXPECT_EQ(zyr_chain_addr_fill_from_key(&v.signing_addr, m_keys[n], c_net), 0);
        v.node_addr = 0x2000 + (uint64_t)n;
        v.weight = {0, 100};
        v.is_synced = synced;
        return v;
    }
    zyr_chain_tessal_validator_t me(bool synced = true)
    {
        zyr_chain_tessal_validator_t v;
        v.signing_addr = s->my_signing_addr;
        v.node_addr = c_my_node;
        v.is_synced = synced;
        return v;
    }
    // A message signed by validator n to this node, as its session would send it.
    std::vector<uint8_t> message(int n, uint8_t type, const zyr_hash_fast_t &cand, const std::string &data = "",
                                 uint16_t version = 9)
    {
        peer(n);
        zyr_enc_key_t *own = m_tessal->config.sign_key;
        m_tessal->config.sign_key = m_keys[n];
        zyr_chain_tessal_validator_t to = me();
        to.node_addr = c_my_node + 1;  // anything but this node: the copy is captured, not looped
        zyr_chain_tessal_message_send_single(s, &to, type, version, &cand, data.data(), data.size());
        m_tessal->config.sign_key = own;
        std::lock_guard g(sent_lock());
        EXPECT_FALSE(sent().empty());
        std::vector<uint8_t> m = sent().empty() ? std::vector<uint8_t>() : sent().back().bytes;
        sent().clear();
        return m;
    }
    // Hands a message to the intake as one received from validator n's node, on the session's
    // thread: what the handling queues there (its own copies, a new round) runs after it, and is
    // waited for, so the test's thread and the session's never touch the session at once.
    void in(std::vector<uint8_t> m, uint64_t from = 0x2000)
    {
        drain();
        EXPECT_TRUE(on_session_thread(s, [&] { zyr_chain_tessal_session_packet_in(s, &from, m.data(), m.size()); }));
        drain();
    }
    size_t stored() const { return s->round.messages.items.size(); }
    std::unique_ptr<built_block> build(const block_spec &spec, const std::vector<int> &signers,
                                       const std::set<size_t> &bad_positions = {},
                                       const std::set<size_t> &hashed_positions = {})
    {
        auto out = std::make_unique<built_block>();
        zyr_hash_fast_t prev = spec.prev ? *spec.prev : hash_of(0x4C);
        size_t n = 0;
        zyr_chain_block_t *b = zyr_chain_block_new(spec.genesis ? nullptr : &prev, &n);
        EXPECT_NE(b, nullptr);
        if (spec.emergency)
            n = zyr_chain_block_meta_add(&b, n, ZYR_CHAIN_BLOCK_META_EMERGENCY, nullptr, 0);
        if (spec.with_sync_attempt)
            n = zyr_chain_block_meta_add(&b, n, ZYR_CHAIN_BLOCK_META_SYNC_ATTEMPT, &spec.sync_attempt, 8);
        n = zyr_chain_block_meta_add(&b, n, ZYR_CHAIN_BLOCK_META_ROUND_ATTEMPT, &spec.round_attempt, 1);
        n = zyr_chain_block_meta_add(&b, n, ZYR_CHAIN_BLOCK_META_EXCLUDED_KEYS, spec.excluded.data(),
                                     spec.excluded.size() * 2);
        EXPECT_GT(n, 0u);
        std::vector<uint8_t> image((uint8_t *)b, (uint8_t *)b + n);
        for (size_t i = 0; i < signers.size(); i++) {
            peer(signers[i]);
            std::vector<uint8_t> what = image;
            if (bad_positions.count(i))
                what.back() ^= 1;
            // A hashed position names its key by the key's hash, as signers do once the
            // registry holds their public keys.
            zyr_sign_t *sig = hashed_positions.count(i)
                                  ? zyr_sign_create_with_hash_type(m_keys[signers[i]], what.data(), what.size(),
                                                                   ZYR_SIGN_HASH_TYPE_DEFAULT | ZYR_PKEY_HASHING_FLAG)
                                  : zyr_sign_create(m_keys[signers[i]], what.data(), what.size());
            EXPECT_NE(sig, nullptr);
            n = zyr_chain_block_sign_add(&b, n, sig);
            free(sig);
        }
        out->block = b;
        out->size = n;
        memset(&out->hash, 0xB1, sizeof(out->hash));
        return out;
    }

    std::string m_section = "min_validators_count=3\ndebug=true\ntrace=true\n";
    zyr_chain_net_t m_net = {};
    std::vector<zyr_chain_t *> m_chains;
    zyr_chain_t *m_chain = nullptr;
    zyr_chain_tessal_t *m_tessal = nullptr;
    zyr_chain_tessal_session_t *s = nullptr;
    zyr_enc_key_t *m_my_key = nullptr;
    std::vector<zyr_enc_key_t *> m_keys;
    Stake m_stake;
};


}  // namespace tessal_test
