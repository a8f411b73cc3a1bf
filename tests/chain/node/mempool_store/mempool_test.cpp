// The mempool datum store over the in-memory global database, and its answers without one.
#include <gtest/gtest.h>

#include <json-c/json.h>
#include <time.h>

#include "chain/common/zyr_chain_datum_token.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/node_test_support.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_clock.h"

namespace {

using namespace node_test;

struct datum_ptr {
    zyr_chain_datum_t *d;
    ~datum_ptr() { free(d); }
};

std::string add(const zyr_chain_datum_t *a_datum, const zyr_chain_t *a_chain, const char *a_type)
{
    char *l_text = zyr_chain_mempool_datum_add(a_datum, a_chain, a_type);
    std::string l_ret = l_text ? l_text : "(null)";
    free(l_text);
    return l_ret;
}

TEST(MempoolNoDatabase, EveryCallAnswersNothing)
{
    int l_view_ledger = 0;
    zyr_chain_net_view_t l_view = {};
    l_view.id = c_net_id;
    l_view.name = "testnet";
    l_view.ledger = &l_view_ledger;
    zyr_chain_net_view_register(&l_view);
    zyr_chain_t *l_chain = zyr_chain_create("testnet", "nodb", c_net_id, 77);
    tx_builder b;
    b.out(addr(1), 5);
    datum_ptr d{b.datum()};
    EXPECT_EQ(add(d.d, l_chain, "hex"), "(null)");
    EXPECT_EQ(zyr_chain_mempool_datum_get(l_chain, hex(b.tx_hash()).c_str()), nullptr);
    int l_removed = -1;
    zyr_chain_mempool_filter(l_chain, &l_removed);
    EXPECT_EQ(l_removed, 0);
    zyr_hash_fast_t h = hash(3);
    EXPECT_FALSE(zyr_chain_mempool_out_is_used(c_net_id, &h, 0));
    json_object *l_arr = json_object_new_array();
    EXPECT_EQ(zyr_chain_shared_tx_find_in_mempool(l_chain, &h, l_arr), 0);
    json_object_put(l_arr);
    EXPECT_EQ(add(nullptr, l_chain, "hex"), "(null)");
    zyr_chain_delete(l_chain);
    zyr_chain_net_view_unregister(c_net_id);
}

class MempoolTest : public NodeFixture {};

TEST_F(MempoolTest, AddReadAndHashTexts)
{
    tx_builder b;
    b.out(addr(1), 5);
    datum_ptr d{b.datum()};
    const std::string l_key = hex(b.tx_hash());  // a transaction datum's hash is its transaction's
    EXPECT_EQ(add(d.d, m_chain, "hex"), l_key);
    EXPECT_EQ(add(d.d, m_chain, "hex"), l_key);  // once more: the same record
    size_t l_count = 0;
    zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync("testnet.chain-main.mempool", &l_count);
    ASSERT_EQ(l_count, 1u);
    EXPECT_STREQ(l_objs[0].key, l_key.c_str());
    EXPECT_EQ(l_objs[0].value_len, zyr_chain_datum_size(d.d));
    zyr_global_db_objs_delete(l_objs, l_count);
    zyr_hash_fast_t h = b.tx_hash();
    const std::string l_b58 = zyr_enc_base58_encode_hash_to_str_static_(&h).text;
    EXPECT_EQ(add(d.d, m_chain, nullptr), l_b58);
    EXPECT_EQ(add(d.d, m_chain, "base58"), l_b58);
    EXPECT_TRUE(m_log.has("Datum transaction with hash " + l_b58 + " was placed in mempool group testnet.chain-main.mempool"));
    for (const std::string &l_text : {l_key, l_b58}) {
        datum_ptr got{zyr_chain_mempool_datum_get(m_chain, l_text.c_str())};
        ASSERT_NE(got.d, nullptr) << l_text;
        EXPECT_EQ(memcmp(got.d, d.d, zyr_chain_datum_size(d.d)), 0);
    }
    // An empty payload is named by the hash of its header.
    datum_ptr empty{zyr_chain_datum_create(0xFFFF, nullptr, 0)};
    zyr_hash_fast_t l_hdr_hash;
    zyr_hash_fast(empty.d, 15, &l_hdr_hash);
    EXPECT_EQ(add(empty.d, m_chain, "hex"), hex(l_hdr_hash));
    // No network for the chain: no group, nothing stored.
    zyr_chain_t *l_lost = zyr_chain_create("lostnet", "main", 999, 1);
    EXPECT_EQ(add(d.d, l_lost, "hex"), "(null)");
    EXPECT_TRUE(m_log.has("Can't place datum transaction with hash"));
    zyr_chain_delete(l_lost);
}

TEST_F(MempoolTest, EmissionForAnotherNetworkIsRefused)
{
    zyr_chain_datum_token_emission_t l_ems = {};
    l_ems.hdr.version = 2;
    l_ems.hdr.type = 1;
    memcpy(l_ems.hdr.ticker, "TKN", 3);
    l_ems.hdr.value = u(10);
    for (uint64_t l_net : {c_net_id + 1, c_net_id}) {
        l_ems.hdr.address = addr(9, l_net);
        datum_ptr d{zyr_chain_datum_create(ZYR_CHAIN_DATUM_TOKEN_EMISSION, &l_ems, sizeof(l_ems))};
        std::string l_res = add(d.d, m_chain, "hex");
        if (l_net == c_net_id)
            EXPECT_NE(l_res, "(null)");
        else
            EXPECT_EQ(l_res, "(null)");
    }
    EXPECT_TRUE(m_log.has("NOT placed in mempool: wallet addr net ID 4661 != 4660 chain net ID"));
}

TEST_F(MempoolTest, FilterRemovesBadAndStaleRecords)
{
    const char *l_group = "testnet.chain-main.mempool";
    int l_removed = -1;
    zyr_chain_mempool_filter(m_chain, &l_removed);  // an empty group
    EXPECT_EQ(l_removed, 0);
    EXPECT_TRUE(m_log.has("Filter removed: 0 records."));

    const uint64_t l_limit = (uint64_t)zyr_clock_wall_s() - 259200;
    auto l_datum_at = [&](uint64_t a_ts, uint8_t a_seed) {
        tx_builder b;
        b.out(addr(a_seed), a_seed);
        zyr_chain_datum_t *d = b.datum();
        d->header.ts_create = a_ts;
        return d;
    };
    datum_ptr fresh{l_datum_at(l_limit + 60, 1)}, stale{l_datum_at(l_limit - 1, 2)}, lower{l_datum_at(l_limit + 60, 3)},
        sized{l_datum_at(l_limit + 60, 4)};
    add(fresh.d, m_chain, "hex");
    add(stale.d, m_chain, "hex");
    zyr_hash_fast_t h;
    zyr_chain_datum_calc_hash(lower.d, &h);
    std::string l_lower_key = hex(h);
    for (size_t i = 2; i < l_lower_key.size(); i++)
        l_lower_key[i] = (char)tolower(l_lower_key[i]);
    ASSERT_EQ(zyr_global_db_set_sync(l_group, l_lower_key.c_str(), lower.d, zyr_chain_datum_size(lower.d), false), 0);
    zyr_chain_datum_calc_hash(sized.d, &h);
    ASSERT_EQ(zyr_global_db_set_sync(l_group, hex(h).c_str(), sized.d, zyr_chain_datum_size(sized.d) - 1, false), 0);
    // A decree whose header sizes disagree with its payload.
    std::vector<uint8_t> l_decree(46 + 4, 0);
    l_decree[38] = 10;  // TSD size 10, signatures 0: 56 expected
    datum_ptr decree{zyr_chain_datum_create(ZYR_CHAIN_DATUM_DECREE, l_decree.data(), l_decree.size())};
    add(decree.d, m_chain, "hex");
    zyr_chain_datum_calc_hash(sized.d, &h);
    EXPECT_EQ(zyr_chain_mempool_datum_get(m_chain, hex(h).c_str()), nullptr);  // mis-sized: not returned

    m_log.clear();
    zyr_chain_mempool_filter(m_chain, &l_removed);
    EXPECT_EQ(l_removed, 4);
    EXPECT_TRUE(m_log.has("do not match."));
    EXPECT_TRUE(m_log.has("does not match the key."));
    EXPECT_TRUE(m_log.has("The datum in the mempool was created after the"));
    EXPECT_TRUE(m_log.has("Decree datums do not have a valid size."));
    EXPECT_TRUE(m_log.has("Filter removed: 4 records."));
    size_t l_count = 0;
    zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync(l_group, &l_count);
    ASSERT_EQ(l_count, 1u);
    zyr_chain_datum_calc_hash(fresh.d, &h);
    EXPECT_STREQ(l_objs[0].key, hex(h).c_str());
    zyr_global_db_objs_delete(l_objs, l_count);
}

TEST_F(MempoolTest, SpentOutputsAndSharedTakes)
{
    const zyr_hash_fast_t prev = hash(0x50), hold = hash(0x60), block = hash(0x70);
    tx_builder spend, reward, take, plain_cond;
    spend.in(prev, 1).out(addr(1), 5);
    reward.in_reward(prev).out(addr(2), 5);  // an in_reward never spends an output
    take.in_cond(hold, 0).tsd(20, std::string(32, '\x01')).out(addr(3), 5);
    plain_cond.in_cond(hold, 0).out(addr(4), 5);  // no take marker
    for (tx_builder *b : {&spend, &reward, &take, &plain_cond}) {
        datum_ptr d{b->datum()};
        ASSERT_NE(add(d.d, m_chain, "hex"), "(null)");
    }
    EXPECT_TRUE(zyr_chain_mempool_out_is_used(c_net_id, &prev, 1));
    EXPECT_FALSE(zyr_chain_mempool_out_is_used(c_net_id, &prev, 0));
    EXPECT_FALSE(zyr_chain_mempool_out_is_used(c_net_id, &block, 1));
    EXPECT_TRUE(zyr_chain_mempool_out_is_used(c_net_id, &hold, 0));  // in_cond counts
    EXPECT_FALSE(zyr_chain_mempool_out_is_used(c_net_id, nullptr, 0));
    EXPECT_FALSE(zyr_chain_mempool_out_is_used(c_net_id + 5, &prev, 1));
    EXPECT_TRUE(m_log.has("(null): mempool group not found"));

    json_object *l_arr = json_object_new_array();
    EXPECT_EQ(zyr_chain_shared_tx_find_in_mempool(m_chain, &hold, l_arr), 1);
    ASSERT_EQ(json_object_array_length(l_arr), 1u);
    EXPECT_EQ(std::string(json_object_get_string(json_object_array_get_idx(l_arr, 0))), hex(take.tx_hash()));
    EXPECT_EQ(zyr_chain_shared_tx_find_in_mempool(m_chain, &prev, l_arr), 0);
    EXPECT_EQ(zyr_chain_shared_tx_find_in_mempool(m_chain, nullptr, l_arr), 0);
    json_object_put(l_arr);
}

} // namespace
