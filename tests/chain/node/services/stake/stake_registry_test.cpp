// The stake registry (delegated keys per network, the sovereign fields from the stake
// transaction in the ledger) and its weight cap.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/node_test_support.h"
#include "chain/node/services/stake/stake_test_support.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_pkey.h"

// Amounts compare and print as their integer text.
inline bool operator==(const uint256_t &a, const uint256_t &b) { return a.hi == b.hi && a.lo == b.lo; }
// Both operators stand in the global namespace, outside the unnamed one below, so that gtest's
// printers and std::vector's comparison find them by argument-dependent lookup.
inline std::ostream &operator<<(std::ostream &os, const uint256_t &v) { return os << zyr_uint256_to_char(v, nullptr); }

namespace {

// Every test of StakeRegistryTest shares this network id, and the registry is addressed by id, not
// by the network object. 0x7777 serves below as a network that has no registry context.
constexpr uint64_t c_net = 0x5A5A;
// The fields are {hi, lo}, so this is 10^18 in the low half: one coin, and also the value of the
// share 1.0.
const uint256_t c_coin = {0, (uint128_t)1000000000000000000ULL};

// The casts come before the product because it outgrows 64 bits from 19 coins on; coins(1000) is
// 10^21.
uint256_t coins(uint64_t n) { return {0, (uint128_t)n * (uint128_t)1000000000000000000ULL}; }
uint256_t mivanto(uint64_t n) { return {0, (uint128_t)n}; }
// Reads decimal text on the scale of 10^18, so "0.5" gives 5 * 10^17, half of c_coin.
uint256_t fraction(const char *text) { return zyr_uint256_scan_decimal(text); }

// The seed fills the whole key hash, so hash_of(seed) equals the hash in key_addr(seed), and
// item() relies on that to look a key up.
zyr_chain_addr_t key_addr(uint8_t seed, uint64_t net_id = c_net)
{
    zyr_chain_addr_t a = {};
    a.addr_ver = ZYR_CHAIN_ADDR_VERSION_REGULAR;
    a.net_id = net_id;
    a.sig_type = 1;
    memset(a.hash.raw, seed, sizeof(a.hash.raw));
    return a;
}
// Seed 0 gives the blank hash, which delegate() passes by default for a key without a stake
// transaction.
zyr_hash_fast_t hash_of(uint8_t seed)
{
    zyr_hash_fast_t h;
    memset(h.raw, seed, sizeof(h.raw));
    return h;
}
zyr_stream_node_addr_t node(uint64_t n) { return zyr_stream_node_addr_t{n}; }

// A tiny public-key record with the given byte as its content.
std::vector<uint8_t> pkey_bytes(uint8_t fill)
{
    // The buffer is the header plus 4 content bytes, and header.size must name the same 4, since
    // zyr_pkey_get_size is later compared with the length of the whole vector.
    std::vector<uint8_t> b(ZYR_PKEY_HEADER_SIZE + 4, fill);
    auto *p = (zyr_pkey_t *)b.data();
    p->header.type = ZYR_PKEY_TYPE_SIGN_FALCON;
    p->header.padding = 0;
    p->header.size = 4;
    return b;
}

// The registry keeps its contexts outside the fixture, under the network id. SetUp adds a fresh
// one and TearDown removes it, so that keys, minimum and share do not leak from one test into the
// next.
class StakeRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ledger pointer stays null here, so these tests cover what the registry does with its
        // own data; the fields taken from a ledger have their own fixture at the end.
        m_net.id = c_net;
        m_net.name = "Dunmoor";
        m_net.native_ticker = "ZORB";
        // The context starts with a minimum of one coin and a cap share of 0, which means no cap
        // until a test sets a share.
        ASSERT_EQ(zyr_chain_net_srv_stake_net_add(c_net, coins(1), uint256_0), 0);
    }
    void TearDown() override { zyr_chain_net_srv_stake_net_remove(c_net); }

    // Without an explicit node each seed gets its own, for example 0x1A2 for seed 0xA2, so that
    // two keys do not share a node by accident. A tx_seed of 0 leaves the transaction hash blank,
    // and the registry treats such keys differently when the minimum changes.
    void delegate(uint8_t seed, uint256_t value, uint8_t tx_seed = 0, uint64_t a_node = 0, const zyr_pkey_t *pkey = nullptr)
    {
        zyr_chain_addr_t a = key_addr(seed);
        zyr_hash_fast_t h = hash_of(tx_seed);
        zyr_stream_node_addr_t n = node(a_node ? a_node : 0x100 + seed);
        zyr_chain_net_srv_stake_key_delegate(&m_net, &a, &h, value, &n, pkey);
    }
    // Gives the registry's own item, or null when the key is not delegated. Look it up again after
    // a call that may drop the key.
    zyr_chain_net_srv_stake_item_t *item(uint8_t seed)
    {
        zyr_hash_fast_t h = hash_of(seed);
        return zyr_chain_net_srv_stake_check_pkey_hash(c_net, &h);
    }
    // The effective values in delegation order.
    std::vector<uint256_t> weights()
    {
        std::vector<uint256_t> w;
        // With false the list takes inactive keys in as well, and the null third argument asks for
        // no index array.
        zyr_list_t *l = zyr_chain_net_srv_stake_get_validators(c_net, false, nullptr);
        for (zyr_list_t *it = l; it; it = it->next)
            w.push_back(((zyr_chain_net_srv_stake_item_t *)it->data)->effective_value);
        // The caller owns the list, so the values are copied out before it is freed.
        zyr_list_free_full(l, nullptr);
        return w;
    }
    zyr_chain_net_t m_net = {};
};


TEST_F(StakeRegistryTest, DelegatingAgainReplacesTheItemInPlace)
{
    // The two records differ in content, so the first content byte tells which one the item holds
    // after the second delegation.
    std::vector<uint8_t> k1 = pkey_bytes(0x11), k2 = pkey_bytes(0x22);
    delegate(0xA1, coins(5), 0x01, 0x7001, (zyr_pkey_t *)k1.data());
    delegate(0xA2, coins(6), 0x02);
    zyr_chain_addr_t a = key_addr(0xA1);
    // Deactivating the key first gives the is_active check below its meaning: the flag can be true
    // there only because the second delegation set it again.
    ASSERT_EQ(zyr_chain_net_srv_stake_mark_validator_active(&a, false), 0);
    EXPECT_EQ(zyr_chain_net_srv_stake_key_delegated(&a), -1);  // known and inactive, not 0

    // Value, transaction, node and public key all change here while the key hash stays the same.
    // The count must therefore stay at 2, and each field must show the new value.
    delegate(0xA1, coins(9), 0x03, 0x7002, (zyr_pkey_t *)k2.data());
    EXPECT_EQ(zyr_chain_net_srv_stake_get_total_keys(c_net, nullptr), 2u);
    zyr_chain_net_srv_stake_item_t *it = item(0xA1);
    ASSERT_NE(it, nullptr);
    EXPECT_TRUE(it->is_active);
    EXPECT_EQ(it->locked_value, coins(9));
    EXPECT_EQ(it->node_addr.uint64, 0x7002u);
    EXPECT_EQ(it->tx_hash.raw[0], 0x03);
    ASSERT_NE(it->pkey, nullptr);
    EXPECT_EQ(it->pkey->pkey[0], 0x22);
    EXPECT_EQ(zyr_chain_net_srv_stake_key_delegated(&a), 1);
    // Still first in order: the item was reused, not appended.
    std::vector<uint256_t> w = weights();
    EXPECT_EQ(w, (std::vector<uint256_t>{coins(9), coins(6)}));
}

TEST_F(StakeRegistryTest, BlankHashKeysAndInvalidation)
{
    delegate(0xB1, coins(3));        // blank transaction hash
    delegate(0xB2, coins(4), 0x42);  // with a stake transaction
    zyr_chain_addr_t b1 = key_addr(0xB1), none = key_addr(0xB9);
    // The call drops the item altogether, so the key then reads as 0, not as the -1 of a known but
    // inactive key.
    zyr_chain_net_srv_stake_key_invalidate(&b1);
    EXPECT_EQ(zyr_chain_net_srv_stake_key_delegated(&b1), 0);
    ASSERT_NE(item(0xB2), nullptr);
    EXPECT_EQ(item(0xB2)->tx_hash.raw[0], 0x42);
    zyr_chain_net_srv_stake_key_invalidate(&none);  // not delegated: nothing changes
    EXPECT_EQ(zyr_chain_net_srv_stake_get_total_keys(c_net, nullptr), 1u);

    // A new minimum changes the keys without a stake transaction only.
    delegate(0xB3, coins(3));
    // 0xB3 has a blank transaction hash, so its locked 3 coins become the new minimum of 2, and
    // the effective value follows. 0xB2 is backed by transaction 0x42 and keeps its 4.
    zyr_chain_net_srv_stake_set_allowed_min_value(c_net, coins(2));
    EXPECT_EQ(item(0xB3)->locked_value, coins(2));
    EXPECT_EQ(item(0xB3)->effective_value, coins(2));
    EXPECT_EQ(item(0xB2)->locked_value, coins(4));
    EXPECT_EQ(zyr_chain_net_srv_stake_get_allowed_min_value(c_net), coins(2));
}

TEST_F(StakeRegistryTest, KeyAndNodeCheck)
{
    delegate(0xC1, coins(1), 0x01, 0x9001);
    zyr_chain_addr_t c1 = key_addr(0xC1), fresh = key_addr(0xC2);
    // The key is made inactive so that the first row can show which answer wins: the wrong node is
    // reported even though the key is inactive too.
    ASSERT_EQ(zyr_chain_net_srv_stake_mark_validator_active(&c1, false), 0);
    zyr_stream_node_addr_t other = node(0x9002), same = node(0x9001), zero = node(0);
    // Each row has its own result code: -101 when the key is bound to another node, -102 when the
    // node is taken by another key, -103 for a zero node and -100 for a null address. A fresh key
    // with a free node gives 0.
    struct {
        const zyr_chain_addr_t *addr;
        const zyr_stream_node_addr_t *node;
        int expected;
    } cases[] = {
        {&c1, &other, -101},    // delegated for another node, inactive too
        {&fresh, &same, -102},  // a new key for a node that signs with another
        {&fresh, &other, 0},
        {&fresh, &zero, -103},
        {nullptr, &other, -100},
    };
    // The expected code is printed on failure and names the row, because no two rows share one.
    for (const auto &c : cases)
        EXPECT_EQ(zyr_chain_net_srv_stake_verify_key_and_node(c.addr, c.node), c.expected) << c.expected;
    // The key itself is fresh and the node free, so -104 can come only from the network id, which
    // has no context.
    zyr_chain_addr_t elsewhere = key_addr(0xC2, 0x7777);
    EXPECT_EQ(zyr_chain_net_srv_stake_verify_key_and_node(&elsewhere, &other), -104);
}

TEST_F(StakeRegistryTest, ActiveFlagsAndValidatorList)
{
    // An address with a blank key hash and a valid network id stands for all keys of that network.
    zyr_chain_addr_t all = {};
    all.net_id = c_net;
    // Switching all keys succeeds even when there are none, unlike naming a single unknown key,
    // which gives -2 below.
    EXPECT_EQ(zyr_chain_net_srv_stake_mark_validator_active(&all, false), 0);  // empty network
    EXPECT_EQ(zyr_chain_net_srv_stake_get_validators(c_net, false, nullptr), nullptr);

    delegate(0xD1, coins(1));
    delegate(0xD2, coins(2));
    delegate(0xD3, coins(3));
    zyr_chain_addr_t d2 = key_addr(0xD2), missing = key_addr(0xD9), elsewhere = key_addr(0xD1, 0x7777);
    EXPECT_EQ(zyr_chain_net_srv_stake_mark_validator_active(&d2, false), 0);
    // The failures are told apart: -2 for a key the network does not know, -3 for a network
    // without a context and -1 for a null address.
    EXPECT_EQ(zyr_chain_net_srv_stake_mark_validator_active(&missing, false), -2);
    EXPECT_EQ(zyr_chain_net_srv_stake_mark_validator_active(&elsewhere, false), -3);
    EXPECT_EQ(zyr_chain_net_srv_stake_mark_validator_active(nullptr, false), -1);

    // The call allocates the index array in addition to the list, so the two are released
    // separately: the list by its own function, the array with free.
    uint16_t *idx = nullptr;
    zyr_list_t *l = zyr_chain_net_srv_stake_get_validators(c_net, true, &idx);
    // These two must be assertions that stop the test, since the lines below read through both
    // pointers.
    ASSERT_NE(l, nullptr);
    ASSERT_NE(idx, nullptr);
    // Of D1, D2 and D3 only D2 is inactive. The list closes the gap and keeps the delegation
    // order, so D3 follows D1 directly.
    EXPECT_EQ(zyr_list_length(l), 2u);
    EXPECT_EQ(((zyr_chain_net_srv_stake_item_t *)l->data)->signing_addr.hash.raw[0], 0xD1);
    EXPECT_EQ(((zyr_chain_net_srv_stake_item_t *)l->next->data)->signing_addr.hash.raw[0], 0xD3);
    EXPECT_EQ(idx[0], 0);
    EXPECT_EQ(idx[1], 1);
    EXPECT_EQ(idx[2], 0);
    zyr_list_free_full(l, nullptr);
    free(idx);

    // The start value 9 shows that the call overwrites its output with the count, which is 1. The
    // returned total of 3 still includes the inactive key.
    uint64_t inactive = 9;
    EXPECT_EQ(zyr_chain_net_srv_stake_get_total_keys(c_net, &inactive), 3u);
    EXPECT_EQ(inactive, 1u);
    // Here the output is added to, not overwritten: 10 coins at the start plus the locked 1 + 2 +
    // 3 give 16. A caller that wants the plain sum must start from zero. The inactive D2 counts in
    // both sums.
    uint256_t locked = coins(10);
    EXPECT_EQ(zyr_chain_net_srv_stake_get_total_weight(c_net, &locked), coins(6));
    EXPECT_EQ(locked, coins(16));

    // A blank key hash switches every key.
    EXPECT_EQ(zyr_chain_net_srv_stake_mark_validator_active(&all, true), 0);
    EXPECT_EQ(zyr_chain_net_srv_stake_key_delegated(&d2), 1);
}

TEST_F(StakeRegistryTest, PublicKeysAndPurge)
{
    std::vector<uint8_t> k = pkey_bytes(0x33);
    auto *pk = (zyr_pkey_t *)k.data();
    zyr_hash_fast_t h = {};
    // The address has to be built from the record's real hash. A hash from key_addr would not
    // match the record, and the update below could not find the item it belongs to.
    ASSERT_TRUE(zyr_pkey_get_hash(pk, &h));
    zyr_chain_addr_t a = {};
    zyr_chain_addr_fill(&a, (zyr_sign_type_t)1, &h, c_net);
    zyr_hash_fast_t tx = hash_of(0x05);
    zyr_stream_node_addr_t n = node(0x55);
    // The key is delegated without its public key, so the hash lookup finds nothing until
    // zyr_chain_net_srv_stake_pkey_update supplies the record.
    zyr_chain_net_srv_stake_key_delegate(&m_net, &a, &tx, coins(1), &n, nullptr);
    EXPECT_EQ(zyr_chain_net_srv_stake_get_pkey_by_hash(c_net, &h), nullptr);  // not known yet
    zyr_chain_net_srv_stake_pkey_update(&m_net, pk);
    zyr_pkey_t *stored = zyr_chain_net_srv_stake_get_pkey_by_hash(c_net, &h);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(zyr_pkey_get_size(stored), k.size());
    EXPECT_EQ(memcmp(stored, pk, k.size()), 0);
    EXPECT_EQ(zyr_chain_net_srv_stake_get_pkey_by_hash(0x7777, &h), nullptr);  // no context

    // The share is set before the purge to show what the purge leaves alone: the keys go, while
    // the minimum of one coin and the share of 0.5 remain.
    zyr_chain_net_srv_stake_set_percent_max(c_net, fraction("0.5"));
    zyr_chain_net_srv_stake_purge(&m_net);
    EXPECT_EQ(zyr_chain_net_srv_stake_get_total_keys(c_net, nullptr), 0u);
    EXPECT_EQ(zyr_chain_net_srv_stake_get_allowed_min_value(c_net), coins(1));
    EXPECT_EQ(zyr_chain_net_srv_stake_get_percent_max(c_net), fraction("0.5"));
}

TEST_F(StakeRegistryTest, ContextComesWithTheRegisteredNetwork)
{
    // The process id in the name keeps test processes running at the same time from writing to one
    // another's file.
    const std::string path = "/tmp/zyr_stake_net_" + std::to_string(getpid()) + ".cfg";
    FILE *f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("[stake]\ndelegate_allowed_min=2.5\ndelegate_percent_max=0.3\n", f);
    fclose(f);
    zyr_chain_net_t net = {};
    // The id differs from c_net, because SetUp has already made a context for that one.
    net.id = 0x5A5B;
    net.name = "Pravon";
    net.config = zyr_config_open(path.c_str());
    ASSERT_NE(net.config, nullptr);
    // Registering the network is enough to create the stake context, with the minimum and share
    // read from its config. The config must therefore be open before this call.
    ASSERT_EQ(zyr_chain_net_register(&net), 0);
    EXPECT_TRUE(zyr_chain_net_srv_stake_net_exists(net.id));
    EXPECT_EQ(zyr_chain_net_srv_stake_get_allowed_min_value(net.id), fraction("2.5"));
    EXPECT_EQ(zyr_chain_net_srv_stake_get_percent_max(net.id), fraction("0.3"));
    // Unregistering takes the context away again. It comes before the config is closed, while the
    // network still points to it.
    zyr_chain_net_unregister(net.id);
    EXPECT_FALSE(zyr_chain_net_srv_stake_net_exists(net.id));
    zyr_config_close(net.config);
    std::remove(path.c_str());
}

// ---- the weight cap ----

TEST_F(StakeRegistryTest, WeightCapCutsTheHeavyKey)
{
    delegate(0xE1, coins(100));
    delegate(0xE2, coins(100));
    delegate(0xE3, coins(1000));
    EXPECT_EQ(weights(), (std::vector<uint256_t>{coins(100), coins(100), coins(1000)}));  // no cap yet
    // The total is 1200, so the limit is 600 and only the 1000 is over it. The rest is 200, and
    // 200 / (1 / 0.5 - 1) = 200, which is exactly half of the new total of 400.
    zyr_chain_net_srv_stake_set_percent_max(c_net, fraction("0.5"));
    EXPECT_EQ(weights(), (std::vector<uint256_t>{coins(100), coins(100), coins(200)}));
    EXPECT_EQ(item(0xE3)->locked_value, coins(1000));
    // The total weight sums effective values, hence 400, although 1200 coins are locked.
    EXPECT_EQ(zyr_chain_net_srv_stake_get_total_weight(c_net, nullptr), coins(400));

    // Share 0 stops the cap: the values stay as the last pass left them, until a delegation.
    zyr_chain_net_srv_stake_set_percent_max(c_net, uint256_0);
    EXPECT_EQ(weights(), (std::vector<uint256_t>{coins(100), coins(100), coins(200)}));
    delegate(0xE4, coins(7));
    // With the share at 0 the new key comes in at its full 7 coins, and the earlier cut of 0xE3 to
    // 200 is still in force.
    EXPECT_EQ(weights(), (std::vector<uint256_t>{coins(100), coins(100), coins(200), coins(7)}));
}

TEST_F(StakeRegistryTest, WeightCapShareBoundsAndTolerance)
{
    // Two keys and 0.3: the equal share 0.5 wins, so 100 against 300 cuts 300 to 100.
    delegate(0xF1, coins(100));
    delegate(0xF2, coins(300));
    zyr_chain_net_srv_stake_set_percent_max(c_net, fraction("0.3"));
    // The limit is 0.5 * 400 = 200, so 300 is over it. The remaining 100 divided by (2 - 1) gives
    // 100.
    EXPECT_EQ(weights(), (std::vector<uint256_t>{coins(100), coins(100)}));

    // One key is never cut.
    zyr_chain_addr_t f1 = key_addr(0xF1);
    // Dropping a key works out the weights again from the locked values, which is why the second
    // key returns from 100 to its full 300.
    zyr_chain_net_srv_stake_key_invalidate(&f1);
    EXPECT_EQ(weights(), (std::vector<uint256_t>{coins(300)}));

    // Over the limit by exactly the tolerance (10^12 mivanto): kept; one mivanto more: cut.
    zyr_chain_addr_t f2 = key_addr(0xF2);
    zyr_chain_net_srv_stake_key_invalidate(&f2);
    // With the three keys that follow, the equal share is one third, below 0.5, so the configured
    // share applies.
    zyr_chain_net_srv_stake_set_percent_max(c_net, fraction("0.5"));
    delegate(0xF3, coins(100));
    delegate(0xF4, coins(100));
    uint256_t heavy = coins(200);
    // With 100, 100 and x at share 0.5 the limit is (200 + x) / 2; x - delta > limit iff
    // x > 200 + 2 delta.
    heavy.lo += 2 * (uint128_t)1000000000000ULL;
    delegate(0xF5, heavy);
    EXPECT_EQ(item(0xF5)->effective_value, heavy);
    // Two mivanto are added because the limit moves by half of what x gains: x grows by 2, the
    // limit by 1, and the excess is then the tolerance plus one.
    heavy.lo += 2;
    delegate(0xF5, heavy);
    // A cut goes all the way down to the exact share, 200 / (2 - 1) = 200, not just to the edge of
    // the tolerance.
    EXPECT_EQ(item(0xF5)->effective_value, coins(200));
}

TEST_F(StakeRegistryTest, WeightCapSurvivesTinyValuesAndNoRoomToShare)
{
    // A key without a stake transaction whose value is below the tolerance: skipped (not cut,
    // no endless pass).
    delegate(0x71, mivanto(5));
    delegate(0x72, coins(100));
    delegate(0x73, coins(1000));
    zyr_chain_net_srv_stake_set_percent_max(c_net, fraction("0.5"));
    std::vector<uint256_t> w = weights();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0], mivanto(5));
    // 1000 is cut: remaining 100 + 5 mivanto, inverse 2, one cut: weight = remaining.
    uint256_t expected = coins(100);
    expected.lo += 5;
    EXPECT_EQ(w[2], expected);

    // Values whose sum wraps at 2^256 make the limit 0 and cut every key: the denominator
    // (inverse 2 less two cut keys) is 0, and the pass ends instead of dividing by it.
    zyr_chain_net_srv_stake_purge(&m_net);
    // The high half holds 2^127, which makes the value 2^255; two of them add up to 2^256, which
    // is 0 in 256 bits.
    const uint256_t half = {(uint128_t)1 << 127, 0};
    delegate(0x81, half);
    delegate(0x82, half);
    zyr_chain_net_srv_stake_set_percent_max(c_net, fraction("0.5"));
    // When the pass gives up, the keys keep their full values.
    EXPECT_EQ(weights(), (std::vector<uint256_t>{half, half}));
}

} // namespace

namespace {

// The sovereign address and tax come from the stake transaction in the network's ledger.
class StakeRegistryLedgerTest : public node_test::NodeFixture {
protected:
    void SetUp() override
    {
        NodeFixture::SetUp();
        // The base SetUp has to run first, because the ledger is created for the node's network
        // object.
        m_node.ledger = zyr_ledger_create(&m_node, 0x0101);
        ASSERT_NE(m_node.ledger, nullptr);
    }
    void TearDown() override
    {
        zyr_ledger_handle_free(m_node.ledger);
        // The ledger is freed before the base TearDown, and the pointer is cleared so that nothing
        // there can reach the freed ledger.
        m_node.ledger = nullptr;
        NodeFixture::TearDown();
    }
};

TEST_F(StakeRegistryLedgerTest, SovereignFieldsFromTheStakeTransaction)
{
    const zyr_chain_addr_t key = node_test::addr(0x61), sovereign = node_test::addr(0x50);
    const zyr_stream_node_addr_t n = {0x61};
    // The transaction must be in the ledger before the delegation, which finds it by this hash and
    // reads the sovereign address and tax from it.
    zyr_hash_fast_t taxed = stake_test::store_stake_tx(m_node.ledger, key, n.uint64, coins(5), &sovereign,
                                                       fraction("2.5"), "mTKN", 1);
    zyr_chain_net_srv_stake_key_delegate(&m_node, &key, &taxed, coins(5), &n, nullptr);
    uint256_t tax = {};
    zyr_chain_addr_t addr = {};
    ASSERT_TRUE(zyr_chain_net_srv_stake_get_sovereign(node_test::c_net_id, &key.hash, &tax, &addr));
    EXPECT_EQ(tax, c_coin);  // a tax above 1.0 is 1.0
    EXPECT_EQ(memcmp(&addr, &sovereign, sizeof(addr)), 0);

    // A delegation output whose TSD section has another size (a key the item does not have)
    // leaves the fields as they were.
    std::vector<uint8_t> pk = pkey_bytes(0x44);
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    zyr_chain_tx_out_cond_t *c = zyr_chain_datum_tx_item_out_cond_create_srv_stake(
        ZYR_CHAIN_NET_SRV_STAKE_FEE_UID, coins(6), &key, n.uint64, nullptr, uint256_0, (const zyr_pkey_t *)pk.data());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(zyr_chain_datum_tx_add_item(&tx, c), 1);
    // The transaction holds its own copy of the output by now, so the original can be released.
    free(c);
    zyr_ledger_tx_item_t *rec = zyr_ledger_pvt_tx_item_new(m_node.ledger, tx, nullptr, "mTKN");
    // The ledger record does not depend on tx either: it is used and inserted after tx is gone.
    zyr_chain_datum_tx_delete(tx);
    ASSERT_NE(rec, nullptr);
    zyr_hash_fast_t odd = rec->tx_hash;
    ASSERT_EQ(zyr_ledger_pvt_tx_item_insert(m_node.ledger, rec), 0);
    // The delegation itself goes through, as the locked value of 6 coins shows below. Only the
    // sovereign fields are left at what the first transaction gave them.
    zyr_chain_net_srv_stake_key_delegate(&m_node, &key, &odd, coins(6), &n, nullptr);
    ASSERT_TRUE(zyr_chain_net_srv_stake_get_sovereign(node_test::c_net_id, &key.hash, &tax, &addr));
    EXPECT_EQ(tax, c_coin);
    EXPECT_EQ(memcmp(&addr, &sovereign, sizeof(addr)), 0);
    EXPECT_EQ(zyr_chain_net_srv_stake_check_pkey_hash(node_test::c_net_id, &key.hash)->locked_value, coins(6));
}

} // namespace
