// The block rewards report over a chain's datums and its blocks: per-block rewards, totals,
// paging before the node filter, the empty report and the version 1 keys.
#include <gtest/gtest.h>

#include <json-c/json.h>

#include <memory>
#include <string>
#include <vector>

#include "chain/node/blocks_test_support.h"
#include "chain/node/node_test_support.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/crypto/zyr_enc_key.h"

namespace {

using node_test::tx_builder;
using node_test::u;

// The chain's datums as its chain type would iterate them.
std::vector<zyr_chain_datum_t *> g_datums;
// iter must stay the first member: the callbacks receive a pointer to it and cast it back to
// test_iter to reach pos.
struct test_iter {
    zyr_chain_datum_iter_t iter;
    size_t pos;
};
// Moves to the position and gives its datum, or null past the end, where cur keeps the last datum
// reached.
zyr_chain_datum_t *s_at(zyr_chain_datum_iter_t *a_it, size_t a_pos)
{
    auto *t = (test_iter *)a_it;
    t->pos = a_pos;
    return a_pos < g_datums.size() ? (a_it->cur = g_datums[a_pos]) : nullptr;
}
zyr_chain_datum_iter_t *s_create(zyr_chain_t *a_chain)
{
    // The braces zero the whole object, so cur is null and pos is 0 before the first call.
    auto *t = new test_iter{};
    t->iter.chain = a_chain;
    t->iter.token_ticker = "TKN";
    return &t->iter;
}
zyr_chain_datum_t *s_first(zyr_chain_datum_iter_t *it) { return s_at(it, 0); }
// With no datums the index wraps to the largest size_t, which s_at treats as past the end and
// answers with null.
zyr_chain_datum_t *s_last(zyr_chain_datum_iter_t *it) { return s_at(it, g_datums.size() - 1); }
zyr_chain_datum_t *s_next(zyr_chain_datum_iter_t *it) { return s_at(it, ((test_iter *)it)->pos + 1); }
zyr_chain_datum_t *s_prev(zyr_chain_datum_iter_t *it)
{
    size_t p = ((test_iter *)it)->pos;
    // Stepping back from the first datum gives null and leaves pos at 0. Without the check pos
    // would wrap, and a following s_next would land on the first datum again.
    return p ? s_at(it, p - 1) : nullptr;
}
// The object was created as a test_iter and has to be deleted as one, not through the type of its
// first member.
void s_delete(zyr_chain_datum_iter_t *it) { delete (test_iter *)it; }
// Counts every datum, the decree included, which makes five for this fixture.
uint64_t s_count(zyr_chain_t *) { return g_datums.size(); }
// Every block is worth 7 mivanto to its signer.
uint256_t s_reward(zyr_chain_t *, const zyr_hash_fast_t *, const zyr_pkey_t *) { return {0, 7}; }

class StakeRewardTest : public node_test::NodeFixture {
protected:
    void SetUp() override
    {
        NodeFixture::SetUp();
        // A real blocks chain holds the collected blocks; its datums are walked by the test's
        // iterator.
        m_block_chain = std::make_unique<node_test::BlockChainScope>(m_chain);
        // The callbacks are assigned after the block chain scope is built, so these stay in force
        // on the chain.
        m_chain->cb.callback_calc_reward = s_reward;
        m_chain->cb.callback_datum_iter_create = s_create;
        m_chain->cb.callback_datum_iter_get_first = s_first;
        m_chain->cb.callback_datum_iter_get_last = s_last;
        m_chain->cb.callback_datum_iter_get_next = s_next;
        m_chain->cb.callback_datum_iter_get_prev = s_prev;
        m_chain->cb.callback_datum_iter_delete = s_delete;
        m_chain->cb.callback_count_tx = s_count;
        m_a = gdb_test::sign_key("reward-validator-a");
        m_b = gdb_test::sign_key("reward-validator-b");
        // Validator a signs for node 0xA; b's key is not delegated.
        zyr_chain_addr_t l_a = {};
        ASSERT_EQ(zyr_chain_addr_fill_from_key(&l_a, m_a, node_test::c_net_id), 0);
        zyr_hash_fast_t l_tx = node_test::hash(0x0A);
        zyr_stream_node_addr_t l_node = {0xA};
        // This delegation is what ties node 0xA to key a, and the report's node filter depends on
        // it. Transactions signed by b can show up only in an unfiltered report.
        zyr_chain_net_srv_stake_key_delegate(&m_node, &l_a, &l_tx, u(1), &l_node, nullptr);
        m_block_chain->add({}, nullptr);  // genesis
        m_block_a = m_block_chain->add({}, m_a);
        m_block_b = m_block_chain->add({}, m_b);
        // In order: a 10, b 20, a payment without rewards, a decree, a 30 (for a block the
        // chain does not hold).
        reward_tx(m_a, 10, m_block_a);
        reward_tx(m_b, 20, m_block_b);
        tx_builder plain;
        plain.out_std(node_test::addr(0xC0), 99, "TKN");
        g_datums.push_back(plain.datum());
        // A datum that is no transaction at all, to show that the report passes over it.
        g_datums.push_back(zyr_chain_datum_create(ZYR_CHAIN_DATUM_DECREE, "decree", 6));
        reward_tx(m_a, 30, node_test::hash(0xB3));
    }
    void TearDown() override
    {
        for (zyr_chain_datum_t *d : g_datums)
            free(d);
        // g_datums is global, so it must be emptied, or the next test would walk freed datums.
        g_datums.clear();
        zyr_enc_key_delete(m_a);
        zyr_enc_key_delete(m_b);
        // json_object_put accepts null, so a test that never asked for a report needs no special
        // case.
        json_object_put(m_reply);
        NodeFixture::TearDown();  // deletes the chain with its blocks
        m_block_chain.reset();
    }
    // Appends one signed reward transaction. The signature tells whose reward it is, and the input
    // names the block it is for.
    void reward_tx(zyr_enc_key_t *a_key, uint64_t a_value, const zyr_hash_fast_t &a_block)
    {
        tx_builder t;
        t.in_reward(a_block).out_std(node_test::addr(0xD0), a_value, "TKN");
        // The signature goes in last, after the input and output it has to cover.
        EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&t.tx, a_key), 1);
        g_datums.push_back(t.datum());
    }
    // The report as JSON text; NULL gives "".
    std::string report(const zyr_stream_node_addr_t *a_node, size_t a_limit, size_t a_offset, bool a_brief,
                       int a_version = 2)
    {
        // m_reply collects the errors of the latest call only; the previous array is released
        // first. It stays alive after the return so that a test can read it.
        json_object_put(m_reply);
        m_reply = json_object_new_array();
        json_object *r = zyr_chain_net_srv_stake_reward_all(m_reply, a_node, m_chain, &m_node, 0, 0, a_limit, a_offset,
                                                            a_brief, true, a_version);
        // json-c owns the returned text and drops it with the object, so it is copied into s
        // before r is released.
        std::string s = r ? json_object_to_json_string_ext(r, JSON_C_TO_STRING_PLAIN) : "";
        json_object_put(r);
        return s;
    }
    static size_t count(const std::string &a_text, const std::string &a_part)
    {
        size_t n = 0;
        // Searching on from at + 1 counts overlapping matches too; the keys looked for here do not
        // overlap.
        for (size_t at = a_text.find(a_part); at != std::string::npos; at = a_text.find(a_part, at + 1))
            n++;
        return n;
    }
    std::unique_ptr<node_test::BlockChainScope> m_block_chain;
    zyr_hash_fast_t m_block_a = {}, m_block_b = {};
    zyr_enc_key_t *m_a = nullptr, *m_b = nullptr;
    json_object *m_reply = nullptr;
};

TEST_F(StakeRewardTest, TotalsCountWhatWasPaidOut)
{
    const std::string full = report(nullptr, 0, 0, false), brief = report(nullptr, 0, 0, true);
    // The paid values are 10 + 20 + 30 = 60 mivanto, or 6 * 10^-17 coins. The reward for the
    // unknown block counts here, because the total is taken from what was paid.
    const std::string total = R"({"reward_value_total":"60","reward_coins_total":"0.00000000000000006"})";
    EXPECT_NE(full.find(total), std::string::npos) << full;
    EXPECT_NE(brief.find(total), std::string::npos) << brief;
    EXPECT_EQ(count(full, "\"tx_hash\""), 3u);
    EXPECT_EQ(count(brief, "reward_value_calculated"), 0u);
    // Each held block with its signer and reward; the block the chain lacks is left out.
    zyr_hash_fast_t a_hash = {};
    ASSERT_EQ(zyr_enc_key_get_pkey_hash(m_a, &a_hash), 0);
    // The expected text joins the block, the signer's key hash and its reward of 7 with the
    // calculated sum that follows, so the order of the parts is checked as well as their values.
    EXPECT_NE(full.find(R"({"block_hash":")" + node_test::hex(m_block_a) + R"("},[{"pkey_hash":")" +
                        node_test::hex(a_hash) + R"(","reward_value":"7","reward_coins":"0.000000000000000007"}],)"
                        R"({"reward_value_calculated":"7",)"),
              std::string::npos)
        << full;
    EXPECT_EQ(count(full, "\"block_hash\""), 2u);
    EXPECT_EQ(full.find(node_test::hex(node_test::hash(0xB3))), std::string::npos);
    // The third transaction names a block the chain does not hold, so its calculated reward is 0
    // although it paid 30.
    EXPECT_NE(full.find(R"({"reward_value_calculated":"0","reward_coins_calculated":"0.0"})"), std::string::npos);
    EXPECT_EQ(full.find("\"99\""), std::string::npos);  // the payment without rewards
    // rfind with position 0 can match only at the start of the text, so the limit entry has to
    // come first. A limit of 0 is printed as the word.
    EXPECT_EQ(full.rfind("[{\"limit\":\"unlimit\"}", 0), 0u) << full;
}

TEST_F(StakeRewardTest, OffsetComesBeforeTheNodeFilter)
{
    zyr_stream_node_addr_t a = {0xA};
    // The offset of 2 skips a's 10 and b's 20, leaving a's 30. If the filter came first, the
    // offset would use up both of a's transactions and the total would be 0.
    const std::string r = report(&a, 0, 2, true);
    EXPECT_NE(r.find(R"({"validator_addr":"0000::0000::0000::000A"})"), std::string::npos) << r;
    EXPECT_EQ(count(r, "\"tx_hash\""), 1u) << r;  // a's first transaction went with the offset
    EXPECT_NE(r.find(R"("reward_value_total":"30")"), std::string::npos) << r;
    // Without the offset both of a's transactions.
    EXPECT_NE(report(&a, 0, 0, true).find(R"("reward_value_total":"40")"), std::string::npos);
}

TEST_F(StakeRewardTest, NothingMatchingAndVersionOne)
{
    // No key is delegated for node 0xC. The report still has its header and zero totals, so an
    // empty result differs from a failure, which gives null.
    zyr_stream_node_addr_t nobody = {0xC};
    EXPECT_EQ(report(&nobody, 0, 0, false),
              R"([{"limit":"unlimit"},{"validator_addr":"0000::0000::0000::000C"},)"
              R"({"reward_value_total":"0","reward_coins_total":"0.0"}])");
    const std::string v1 = report(&nobody, 1, 0, false, 1);
    // The raw strings need the x delimiter, because the version 1 keys contain a closing
    // parenthesis followed by a quote, which would end a plain raw string early.
    EXPECT_EQ(v1, R"x([{"limit":1},{"validator addr":"0000::0000::0000::000C"},)x"
                  R"x({"Rewards value (total)":"0","Rewards coins (total)":"0.0"}])x");
    const std::string all = report(nullptr, 0, 0, false, 1);
    for (const char *key : {"\"tx_hash\"", "\"Rewards value (calculated)\"", "\"Rewards coins (tx_out)\""})
        EXPECT_NE(all.find(key), std::string::npos) << key << all;
    EXPECT_EQ(all.find("reward_value"), std::string::npos) << all;

    // A chain that cannot create an iterator is an error: the report is null, and the code -1 goes
    // into the reply array instead.
    m_chain->cb.callback_datum_iter_create = nullptr;
    EXPECT_EQ(report(nullptr, 0, 0, false), "");
    EXPECT_NE(std::string(json_object_to_json_string(m_reply)).find("-1"), std::string::npos);
}

} // namespace
