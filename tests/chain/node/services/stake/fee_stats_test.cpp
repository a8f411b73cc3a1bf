// Validator fee statistics over fee orders in the network's service-order group, the
// validator order's extension, and the JSON transaction request's least fee from them.
#include <gtest/gtest.h>

#include <json-c/json.h>

#include <string>
#include <vector>

#include "chain/common/zyr_chain_net_tx_request.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/services/order/zyr_chain_net_srv.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_sign.h"
#include "chain/node/services/order/order_test_support.h"
#include "tests/chain/node/consensus/tessal_test_support.h"

namespace {

using namespace order_test;

// A coin amount; whole numbers are written without their point.
uint256_t coins(const char *a_text)
{
    std::string l_text = a_text;
    // The scan below gets a text with a point in it: "9" becomes "9.0", while "0.35" passes
    // unchanged.
    if (l_text.find('.') == std::string::npos)
        l_text += ".0";
    uint256_t v = zyr_uint256_scan_decimal(l_text.c_str());
    // A zero result counts as a failed parse, so a zero price cannot be written with this helper;
    // use uint256_0 or u(0) for one.
    EXPECT_TRUE(v.hi || v.lo) << a_text;
    return v;
}

// Adds a consensus chain and a set of numbered validator keys to the order fixture. The statistics
// read the network m_net, so a test saves orders with fee_order() and then reads the four figures
// with stats().
class FeeStatsTest : public OrderFixture {
protected:
    void SetUp() override
    {
        // The base goes first: it registers m_net and opens the group cluster that the rest relies
        // on.
        OrderFixture::SetUp();
        // The minimum validators count comes from the network's consensus chain.
        m_chain = tessal_test::make_chain("Dunmoor", c_order_net, 1, "min_validators_count=0\n");
        ASSERT_NE(m_chain, nullptr);
        m_chains.push_back(m_chain);
        // The network borrows the vector's storage. Pushing another chain later may move that
        // storage, so the pointer and the count would have to be set again.
        m_net.chains = m_chains.data();
        m_net.chains_count = m_chains.size();
    }
    void TearDown() override
    {
        // The network stays registered until the base teardown, so it must let go of the chain
        // before the chain is deleted.
        m_net.chains = nullptr;
        m_net.chains_count = 0;
        zyr_chain_delete(m_chain);
        // Only the numbered keys are deleted here; m_signer belongs to the base fixture.
        for (zyr_enc_key_t *k : m_keys)
            zyr_enc_key_delete(k);
        OrderFixture::TearDown();
    }
    zyr_enc_key_t *signer(int a_n)
    {
        // Keys are made on demand and in order, so signer(2) on an empty list creates numbers 0, 1
        // and 2. A number keeps its key for the whole test, which lets several orders come from
        // one validator.
        while ((int)m_keys.size() <= a_n)
            m_keys.push_back(gdb_test::sign_key(("validator-" + std::to_string(m_keys.size())).c_str()));
        return m_keys[a_n];
    }
    // A fee order of that signer, created at ts, saved in the service group.
    void fee_order(int a_signer, uint256_t a_price, uint64_t a_ts = 0, uint64_t a_uid = 19)
    {
        // Service uid 19 marks a fee order here; a test passes 20 to store an order that the fee
        // figures must leave out.
        zyr_chain_net_srv_order_t *o = compose(a_uid, a_price, SERV_DIR_SELL, "ZORB", signer(a_signer));
        ASSERT_NE(o, nullptr);
        // Zero keeps the creation time that compose gave. Otherwise resign() frees the order and
        // returns a new one, signed by the same key, because the signature also covers the time.
        if (a_ts)
            o = resign(o, a_ts, signer(a_signer));
        char *k = zyr_chain_net_srv_order_save(&m_net, o, false);
        EXPECT_NE(k, nullptr);
        free(k);
        free(o);
    }
    struct figures {
        uint256_t max, average, min, median;
    };
    figures stats()
    {
        // The odd starting value shows up a figure that was never written: it would stay 77
        // instead of passing for a computed zero.
        figures f = {u(77), u(77), u(77), u(77)};
        EXPECT_TRUE(zyr_chain_net_srv_stake_get_fee_validators(&m_net, &f.max, &f.average, &f.min, &f.median));
        return f;
    }
    zyr_chain_t *m_chain = nullptr;
    std::vector<zyr_chain_t *> m_chains;
    std::vector<zyr_enc_key_t *> m_keys;
};

TEST_F(FeeStatsTest, EmptyGroupGivesZeroesAndTheJsonForm)
{
    figures f = stats();
    for (uint256_t v : {f.max, f.average, f.min, f.median})
        EXPECT_TRUE(!v.hi && !v.lo);
    json_object *j = zyr_chain_net_srv_stake_get_fee_validators_json(&m_net);
    ASSERT_NE(j, nullptr);
    // The whole text is compared, so the order of the keys matters as well as their values.
    EXPECT_STREQ(json_object_to_json_string_ext(j, JSON_C_TO_STRING_PLAIN),
                 R"({"min":{"balance":"0","coin":"0.0"},"max":{"balance":"0","coin":"0.0"},)"
                 R"("average":{"balance":"0","coin":"0.0"},"median":{"balance":"0","coin":"0.0"},"token":"ZORB"})");
    json_object_put(j);
    EXPECT_EQ(zyr_chain_net_srv_stake_get_fee_validators_json(nullptr), nullptr);
}

TEST_F(FeeStatsTest, EachSignerCountsOnceAtItsNewestPrice)
{
    // Signer 0 counts at 0.2 (time 2000) and signer 1 at 0.5 (time 1500). The 0.3 order is saved
    // later but created earlier, so creation time decides, not the order of saving.
    fee_order(0, coins("0.1"), 1000);
    fee_order(0, coins("0.2"), 2000);
    fee_order(1, coins("0.5"), 1500);
    fee_order(1, coins("0.3"), 1400); // older: ignored
    fee_order(2, coins("9"), 3000, 20); // a stake order: not a fee
    figures f = stats();
    EXPECT_EQ(f.min.lo, coins("0.2").lo);
    EXPECT_EQ(f.max.lo, coins("0.5").lo);
    // (0.2 + 0.5) / 2 = 0.35; the 9 of the stake order would have raised both this and the
    // maximum.
    EXPECT_EQ(f.average.lo, coins("0.35").lo);
    // With two prices the upper one is the median.
    EXPECT_EQ(f.median.lo, coins("0.5").lo);
}

TEST_F(FeeStatsTest, MinimumHonoursTheValidatorsCountAndMedianIsTheUpperMiddle)
{
    // With a count of 2 the minimum is 2, a price two validators share. With 3 no price is shared
    // by so many, and the lowest, 1, is expected. The median sits at index n / 2 of the sorted
    // prices: index 2 of four, index 1 of three or two.
    struct {
        std::vector<const char *> prices;
        uint16_t min_count;
        const char *min, *max, *average, *median;
    } cases[] = {
        {{"1", "2", "2", "3"}, 2, "2", "3", "2", "2"},
        {{"1", "2", "2", "3"}, 3, "1", "3", "2", "2"},
        {{"1", "2", "2", "3"}, 0, "1", "3", "2", "2"},
        {{"1", "2", "3"}, 0, "1", "3", "2", "2"},
        {{"1", "2"}, 0, "1", "2", "1.5", "2"},
    };
    for (auto &c : cases) {
        (void)zyr_global_db_erase_table_sync("Dunmoor.service.orders"); // 1 while it is empty
        size_t l_left = 0;
        zyr_global_db_objs_delete(zyr_global_db_get_all_sync("Dunmoor.service.orders", &l_left), l_left);
        // Leftovers would distort the next case: signer 3 of a four-price case would still count
        // in the three-price one.
        ASSERT_EQ(l_left, 0u);
        ASSERT_EQ(zyr_chain_tessal_set_min_validators_count(m_chain, c.min_count), 0);
        // Each price gets its own signer, since two orders of one signer would count once and the
        // pair of equal prices would be lost.
        for (size_t i = 0; i < c.prices.size(); i++)
            fee_order((int)i, coins(c.prices[i]));
        figures f = stats();
        EXPECT_EQ(f.min.lo, coins(c.min).lo) << c.prices.size() << "/" << c.min_count;
        EXPECT_EQ(f.max.lo, coins(c.max).lo) << c.prices.size();
        EXPECT_EQ(f.average.lo, coins(c.average).lo) << c.prices.size();
        EXPECT_EQ(f.median.lo, coins(c.median).lo) << c.prices.size();
    }
}

TEST_F(FeeStatsTest, OrdersThatFailTheCheckDoNotCount)
{
    fee_order(0, coins("1"));
    // A fee order changed after signing, stored under the hash of its new bytes.
    zyr_chain_net_srv_order_t *o = compose(19, coins("0.01"), SERV_DIR_SELL, "ZORB", signer(1));
    // The new key below matches the changed bytes, so only the signature can give this order away.
    o->price = coins("0.001");
    std::vector<uint8_t> b = bytes_of(o);
    free(o);
    put(false, key_of(b.data(), b.size()), b);
    // Junk under some key.
    put(false, "0x00", std::vector<uint8_t>(300, 7));
    figures f = stats();
    // Had the changed order counted, the minimum would be 0.001.
    EXPECT_EQ(f.min.lo, coins("1").lo);
    EXPECT_EQ(f.max.lo, coins("1").lo);
    EXPECT_TRUE(m_log.has("Unreadable order"));
}

TEST_F(FeeStatsTest, ValidatorExtensionReadsOnlySellOrders)
{
    // The extension is the tax followed by the maximum, as two raw 256-bit numbers. No region is
    // given to compose, so nothing is added to them.
    uint256_t ext[2] = {coins("10.0"), coins("5000")};
    zyr_hash_fast_t l_blank = {};
    uint256_t l_price = coins("100");
    // Both orders carry the same extension, so the direction alone explains the different results.
    for (uint8_t dir : {SERV_DIR_SELL, SERV_DIR_BUY}) {
        zyr_chain_net_srv_order_t *o = zyr_chain_net_srv_order_compose(&m_net, dir, 20, 0, &l_blank, &l_price, 0,
                                                                       "mZORB", ext, sizeof(ext), 0, nullptr, 0,
                                                                       m_signer);
        ASSERT_NE(o, nullptr);
        uint256_t tax = uint256_0, max = uint256_0;
        int rc = zyr_chain_net_srv_stake_get_validator_ext(o, &tax, &max);
        if (dir == SERV_DIR_SELL) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(tax.lo, ext[0].lo);
            EXPECT_EQ(max.lo, ext[1].lo);
        } else {
            EXPECT_EQ(rc, -1);
            EXPECT_TRUE(m_log.has("Order type is not a buy order"));
        }
        free(o);
    }
    EXPECT_EQ(zyr_chain_net_srv_stake_get_validator_ext(nullptr, nullptr, nullptr), -1);
}

TEST_F(FeeStatsTest, JsonTransactionRequestTakesTheLeastFee)
{
    // These are smallest units, not coins, so the least fee appears as plain 100 in the error
    // text.
    fee_order(0, u(100));
    fee_order(1, u(150));
    const zyr_chain_net_view_t *l_view = zyr_chain_net_view_by_id(c_order_net);
    ASSERT_NE(l_view, nullptr);
    struct {
        const char *value;
        // False when the fee must be refused as too low. True promises only that this complaint is
        // absent, not that a transaction results.
        bool built;
    } cases[] = {{"100", true}, {"99", false}};
    for (auto &c : cases) {
        std::string l_request = std::string(R"({"items":[{"type":"out_cond","subtype":"fee","value":")") + c.value +
                                "\"}]}";
        json_object *l_errors = json_object_new_array();
        zyr_chain_datum_tx_t *l_tx = nullptr;
        int rc = zyr_chain_net_tx_create_by_json(json_tokener_parse(l_request.c_str()), l_view, l_errors, nullptr,
                                                 &l_tx, nullptr, nullptr);
        std::string l_text = json_object_to_json_string(l_errors);
        // The request holds nothing but a fee item, so the return code is printed for diagnosis
        // and not checked.
        EXPECT_EQ(l_text.find("less than minimum value 100") != std::string::npos, !c.built) << rc << " " << l_text;
        zyr_chain_datum_tx_delete(l_tx);
        json_object_put(l_errors);
    }
}

// The registry and the payment cache are shared by the whole process and no fixture resets them,
// so the test undoes its own registrations and switches the cache off at the end.
TEST(ServiceLookup, RegistryByNameAndPaymentCache)
{
    EXPECT_EQ(zyr_chain_net_srv_get_by_name(nullptr), nullptr);
    zyr_chain_net_srv_t a = {0x13}, b = {0x14};
    ASSERT_EQ(zyr_chain_net_srv_register("stake", &a), 0);
    EXPECT_EQ(zyr_chain_net_srv_get_by_name("stake"), &a);
    EXPECT_EQ(zyr_chain_net_srv_get_by_name("stak"), nullptr);
    ASSERT_EQ(zyr_chain_net_srv_register("stake", &b), 0);
    EXPECT_EQ(zyr_chain_net_srv_get_by_name("stake"), &b); // the later entry wins
    // Removal goes by pointer, not by name, so the earlier entry under the same name becomes
    // visible again.
    zyr_chain_net_srv_unregister(&b);
    EXPECT_EQ(zyr_chain_net_srv_get_by_name("stake"), &a);
    zyr_chain_net_srv_unregister(&a);
    EXPECT_EQ(zyr_chain_net_srv_get_by_name("stake"), nullptr);

    zyr_chain_net_t n1 = {}, n2 = {};
    n1.id = 1;
    n2.id = 2;
    zyr_hash_fast_t owner = node_test::hash(0x0A), other = node_test::hash(0x0B);
    zyr_chain_srv_pay_cache_entry_t e = {};
    e.value = u(5);
    e.out_cond_idx = 0;
    EXPECT_EQ(zyr_chain_srv_pay_cache_add(1, &owner, &e), -1); // switched off: nothing kept
    zyr_chain_srv_pay_cache_set_enabled(true);
    ASSERT_EQ(zyr_chain_srv_pay_cache_add(1, &owner, &e), 0);
    // The same variable is reused for each add; the 5 and 7 read back later show that the cache
    // keeps its own copies.
    e.value = u(6);
    ASSERT_EQ(zyr_chain_srv_pay_cache_add(2, &owner, &e), 0);
    e.value = u(7);
    ASSERT_EQ(zyr_chain_srv_pay_cache_add(1, &owner, &e), 0);
    zyr_chain_srv_pay_cache_list_t *l = zyr_chain_srv_pay_cache_get(&n1, &owner);
    ASSERT_NE(l, nullptr);
    // Network 1 gets its own two entries in the order they were added; the 6 went to network 2
    // under the same owner.
    ASSERT_EQ(l->count, 2u);
    EXPECT_EQ(l->entries[0]->value.lo, 5u);
    EXPECT_EQ(l->entries[1]->value.lo, 7u);
    zyr_chain_srv_pay_cache_list_free(l);
    l = zyr_chain_srv_pay_cache_get(&n2, &owner);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->count, 1u);
    zyr_chain_srv_pay_cache_list_free(l);
    zyr_chain_net_t n3 = {};
    n3.id = 3;
    // No match gives null rather than an empty list, whether the network or the owner is unknown.
    EXPECT_EQ(zyr_chain_srv_pay_cache_get(&n3, &owner), nullptr);
    EXPECT_EQ(zyr_chain_srv_pay_cache_get(&n1, &other), nullptr);
    EXPECT_EQ(zyr_chain_srv_pay_cache_get(nullptr, &owner), nullptr);
    zyr_chain_srv_pay_cache_list_free(nullptr);
    zyr_chain_srv_pay_cache_set_enabled(false);
    // This pair had two entries a moment ago; with the cache off the lookup finds nothing.
    EXPECT_EQ(zyr_chain_srv_pay_cache_get(&n1, &owner), nullptr);
}

} // namespace
