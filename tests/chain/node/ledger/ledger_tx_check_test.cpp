// The ledger's transaction check on a seeded ledger: one row per refusal code, then inputs,
// the main ticker, outputs and fees, emission and reward inputs.
#include "chain/node/ledger/ledger_tx_check_test_support.h"

#include <functional>

#include "chain/common/zyr_chain_arbitrage.h"
#include "chain/node/mempool/tx/zyr_chain_mempool_tx.h"
#include "chain/node/wallet_cache/zyr_chain_wallet_cache.h"

namespace {

using namespace ledger_test;

// Builds transactions over outputs seeded in the fixture's ledger, runs them through the
// transaction check and compares the returned code with the expected one. In the table test a
// row's builder seeds what it needs and fills the transaction, then one loop checks it through
// several entries. The later tests move single values across a rule's limit, or show which of two
// broken rules answers first. Verificator answers, stake, reward and network fee are fixture state
// that the check reads, so they are set before it runs. The last test reaches the same check
// through the mempool's payment builder and the wallet cache.
struct code_row {
    const char *name;
    int code;
    std::function<void(TxCheckFixture &, tx_builder &)> build;
    // Both flags go to the full check as they are. A row that sets either one is not compared with
    // the mempool entry, which has no such modes.
    bool removing = false, for_apply = false;
};

class LedgerTxCheckTest : public TxCheckFixture {
protected:
    // A transfer of a_value ZORB from a fresh seeded output back to the payer.
    void transfer(tx_builder &t, uint64_t a_value = 100)
    {
        // The output equals the input, so the sums balance for whatever value is passed. Signing
        // comes last, when the input and the output are both in place.
        t.in(seed_std(a_value, "ZORB"), 0).out_std(m_addr, a_value, "ZORB");
        sign(t);
    }
};

TEST_F(LedgerTxCheckTest, EveryRefusalCodeOfTheCheck)
{
    // Static storage lets the lambdas below use the constant without capturing it. The first
    // member is the high half, so bit 127 there is bit 255 of the whole number.
    static const uint256_t c_half = {(uint128_t)1 << 127, 0}; // 2^255
    std::vector<code_row> rows = {
        {"a plain transfer passes", 0, [](TxCheckFixture &f, tx_builder &t) {
             t.in(f.seed_std(100, "ZORB"), 0).out_std(f.m_addr, 60, "ZORB").out_std(f.m_other_addr, 40, "ZORB");
             f.sign(t);
         }},
        {"sum beyond 256 bits", ZYR_LEDGER_CHECK_OVERFLOW, [](TxCheckFixture &f, tx_builder &t) {
             // Two inputs of 2^255 add up to 2^256, one more than 256 bits can hold. Each value
             // fits by itself, so it is the adding that must notice.
             zyr_hash_fast_t p = f.seed({{0, c_half, "ZORB"}, {0, c_half, "ZORB"}});
             t.in(p, 0).in(p, 1).out_std(f.m_addr, 1, "ZORB");
             f.sign(t);
         }},
        {"unsigned", ZYR_LEDGER_CHECK_FEW_VALID_SIGNS, [](TxCheckFixture &f, tx_builder &t) {
             t.in(f.seed_std(100, "ZORB"), 0).out_std(f.m_addr, 100, "ZORB");
         }},
        {"verificator wants more signatures", ZYR_LEDGER_CHECK_FEW_VALID_SIGNS, [](TxCheckFixture &f, tx_builder &t) {
             // An answer of 8 from the verificator comes back as the code for too few signatures,
             // while the 5 used in a later row becomes the general verificator refusal. The input
             // has to be a conditional one for the verificator to be asked.
             verificator_answer(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY) = 8;
             t.in_cond(f.seed({{4, u(100), ""}}), 0).out_std(f.m_addr, 100, "ZORB");
             f.sign(t);
         }},
        {"spent output names no token", ZYR_LEDGER_CHECK_UNKNOWN_TICKER, [](TxCheckFixture &f, tx_builder &t) {
             // The spent output itself carries NOPE, while its transaction is stored under ZORB,
             // so the unknown ticker is met when the input is read and not in the new output.
             t.in(f.seed_std(100, "NOPE", "ZORB"), 0).out_std(f.m_addr, 100, "ZORB");
             f.sign(t);
         }},
        {"output names no token", ZYR_LEDGER_CHECK_UNKNOWN_TICKER, [](TxCheckFixture &f, tx_builder &t) {
             t.in(f.seed_std(100, "ZORB"), 0).out_std(f.m_addr, 100, "NOPE");
             f.sign(t);
         }},
        {"sender blocked by the token", ZYR_LEDGER_CHECK_ADDR_FORBIDDEN, [](TxCheckFixture &f, tx_builder &t) {
             {
                 // The inner braces end the exclusive lock before the seeding and the check run;
                 // held any longer, it would block a ledger call that takes the same lock. The
                 // token stays blocked for the payer until the test ends, so the other rows keep
                 // away from KELP.
                 std::unique_lock l(f.ledger()->priv->tokens_rwlock);
                 zyr_ledger_token_item_t *k = zyr_ledger_pvt_find_token_locked(f.ledger(), "KELP");
                 k->flags |= 0x10;
                 k->tx_send_block.push_back({f.m_addr, 0});
             }
             t.in(f.seed_std(100, "KELP"), 0).out_std(f.m_addr, 100, "KELP");
             f.sign(t);
         }},
        {"emission already taken", ZYR_LEDGER_TX_EMISSION_SPENT, [](TxCheckFixture &f, tx_builder &t) {
             // Passing a taker's hash seeds the emission as already used. The amount matches the
             // output, so nothing but the taker differs from the plain emission that passes in the
             // emission test.
             zyr_hash_fast_t l_taker = hash(0x31);
             add_in_ems(t, "ZORB", f.seed_emission("ZORB", 500, &l_taker));
             t.out_std(f.m_addr, 500, "ZORB");
             f.sign(t);
         }},
        {"legacy stake lock already taken", ZYR_LEDGER_TX_STAKE_EMISSION_SPENT, [](TxCheckFixture &f, tx_builder &t) {
             zyr_hash_fast_t l_lock = f.seed_std(1000, "TKN"), l_taker = hash(0x32);
             // The third argument names the transaction that took the lock; a null there, as in
             // other rows, registers a free one. The row runs in apply mode because the mempool
             // mode refuses a legacy stake whether its lock is taken or not.
             EXPECT_EQ(zyr_ledger_pvt_stake_lock_item_add(f.ledger(), &l_lock, &l_taker), 0);
             add_in_ems(t, "MZORB", l_lock);
             t.out_ext(f.m_addr, 100, "MZORB");
             f.sign(t);
         }, false, true},
        {"emission not found", ZYR_LEDGER_TX_EMISSION_NOT_FOUND, [](TxCheckFixture &f, tx_builder &t) {
             add_in_ems(t, "ZORB", hash(0x33));
             t.out_std(f.m_addr, 500, "ZORB");
             f.sign(t);
         }},
        {"no input at all", ZYR_LEDGER_TX_NO_VALID_INPUTS, [](TxCheckFixture &f, tx_builder &t) {
             t.out_std(f.m_addr, 500, "ZORB");
             f.sign(t);
         }},
        {"girdled emission of a token that is not delegated", ZYR_LEDGER_TX_STAKE_BAD_DELEGATED_TOKEN,
         [](TxCheckFixture &f, tx_builder &t) {
             // A blank emission hash is what makes the input a girdled one. ZORB is not a
             // delegated token, so the row fails although the stake lock and the receiving output
             // are both there.
             add_in_ems(t, "ZORB", {});
             add_stake_lock(t, u(1000));
             t.out_ext(f.m_addr, 100, "ZORB");
             f.sign(t);
         }},
        {"girdled emission without a stake lock", ZYR_LEDGER_TX_STAKE_NO_COND_OUT, [](TxCheckFixture &f, tx_builder &t) {
             add_in_ems(t, "MZORB", {});
             t.out_ext(f.m_addr, 100, "MZORB");
             f.sign(t);
         }},
        {"girdled emission received in a plain out", ZYR_LEDGER_TX_STAKE_NO_TOKENIZED_OUT,
         [](TxCheckFixture &f, tx_builder &t) {
             add_in_ems(t, "MZORB", {});
             add_stake_lock(t, u(1000));
             // This kind of output carries no ticker, so it cannot say that it receives MZORB. The
             // passing form uses an output that names the ticker.
             t.out(f.m_addr, 100);
             f.sign(t);
         }},
        {"legacy stake without a receiving output", ZYR_LEDGER_TX_STAKE_NO_BASIC_OUT,
         [](TxCheckFixture &f, tx_builder &t) {
             tx_builder l_lock_tx;
             // The text tells this lock from the one in the bad ticker row. Both are stored in the
             // same ledger and are otherwise built alike.
             l_lock_tx.tsd(0x7001, "lock 20");
             add_stake_lock(l_lock_tx, u(1000));
             f.sign(l_lock_tx);
             zyr_hash_fast_t l_lock = f.store(l_lock_tx, "TKN");
             EXPECT_EQ(zyr_ledger_pvt_stake_lock_item_add(f.ledger(), &l_lock, nullptr), 0);
             add_in_ems(t, "MZORB", l_lock);
             // The only output is in ZORB, so nothing receives the MZORB that the emission
             // creates.
             t.out_std(f.m_addr, 100, "ZORB");
             f.sign(t);
         }, false, true},
        {"girdled value 11 mivanto above", ZYR_LEDGER_TX_STAKE_BAD_VALUE, [](TxCheckFixture &f, tx_builder &t) {
             // The 1000 TKN coming in cover the 1000 locked, so the native sums balance and the
             // emitted value is the one thing wrong: 1000 at a rate of 0.1 gives 100, and 111 is
             // past the 10 allowed on top.
             t.in(f.seed_std(1000, "TKN"), 0);
             add_in_ems(t, "MZORB", {});
             add_stake_lock(t, u(1000));
             t.out_ext(f.m_addr, 111, "MZORB");
             f.sign(t);
         }},
        {"legacy stake lock in another ticker", ZYR_LEDGER_TX_STAKE_BAD_TICKER, [](TxCheckFixture &f, tx_builder &t) {
             tx_builder l_lock_tx;
             l_lock_tx.tsd(0x7001, "lock 22");
             add_stake_lock(l_lock_tx, u(1000));
             f.sign(l_lock_tx);
             // Storing the lock under ZORB instead of TKN is the difference from the legacy stake
             // that passes in the emission test.
             zyr_hash_fast_t l_lock = f.store(l_lock_tx, "ZORB");
             EXPECT_EQ(zyr_ledger_pvt_stake_lock_item_add(f.ledger(), &l_lock, nullptr), 0);
             add_in_ems(t, "MZORB", l_lock);
             t.out_ext(f.m_addr, 100, "MZORB");
             f.sign(t);
         }, false, true},
        {"output already spent", ZYR_LEDGER_TX_OUT_SPENT, [](TxCheckFixture &f, tx_builder &t) {
             // The second output, of 5, stays unspent, so the previous transaction is not used up
             // as a whole and the refusal has to come from the spender recorded for output 0.
             zyr_hash_fast_t p = f.seed({{0, u(100), "ZORB"}, {0, u(5), "ZORB"}});
             tx_builder l_spender;
             l_spender.tsd(0x7001, "spender");
             f.spend(p, 0, l_spender);
             t.in(p, 0).out_std(f.m_addr, 100, "ZORB");
             f.sign(t);
         }},
        {"previous transaction unknown", ZYR_LEDGER_TX_PREV_NOT_FOUND, [](TxCheckFixture &f, tx_builder &t) {
             t.in(hash(0x24), 0).out_std(f.m_addr, 100, "ZORB");
             f.sign(t);
         }},
        {"output index past the outputs", ZYR_LEDGER_TX_PREV_OUT_NOT_FOUND, [](TxCheckFixture &f, tx_builder &t) {
             t.in(f.seed_std(100, "ZORB"), 1).out_std(f.m_addr, 100, "ZORB");
             f.sign(t);
         }},
        {"in spends a conditional output", ZYR_LEDGER_TX_PREV_OUT_UNKNOWN_TYPE, [](TxCheckFixture &f, tx_builder &t) {
             t.in(f.seed({{4, u(100), ""}}), 0).out_std(f.m_addr, 100, "ZORB");
             f.sign(t);
         }},
        {"out_std one second before its unlock", ZYR_LEDGER_TX_OUT_LOCKED, [](TxCheckFixture &f, tx_builder &t) {
             // One second decides: an unlock time of now + 1 is refused here, while an unlock time
             // equal to now passes in the test of inputs.
             uint64_t l_now = zyr_ledger_get_blockchain_time(f.ledger());
             t.in(f.seed({{0, u(100), "ZORB", l_now + 1}}), 0).out_std(f.m_addr, 100, "ZORB");
             f.sign(t);
         }},
        {"output of another key", ZYR_LEDGER_TX_WRONG_OWNER, [](TxCheckFixture &f, tx_builder &t) {
             t.in(f.seed({{0, u(100), "ZORB", 0, &f.m_other_addr}}), 0).out_std(f.m_addr, 100, "ZORB");
             f.sign(t);
         }},
        {"one output spent twice", ZYR_LEDGER_TX_SPENT_TWICE_INSIDE, [](TxCheckFixture &f, tx_builder &t) {
             zyr_hash_fast_t p = f.seed_std(100, "ZORB");
             // The output of 200 is what two inputs of 100 would give, so the sums cannot be the
             // reason for the refusal.
             t.in(p, 0).in(p, 0).out_std(f.m_addr, 200, "ZORB");
             f.sign(t);
         }},
        {"conditional output without a verificator", ZYR_LEDGER_TX_NO_VERIFICATOR, [](TxCheckFixture &f, tx_builder &t) {
             zyr_hash_fast_t p;
             {
                 tx_builder l_prev;
                 l_prev.tsd(0x7001, "shared");
                 zyr_hash_fast_t h = hash(0x45);
                 add_owned(l_prev, zyr_chain_datum_tx_item_out_cond_create_srv_pay_with_hash(&h, 1, u(100), {}, 0,
                                                                                             nullptr, 0));
                 // The same output under the wallet-shared subtype, which has no verificator here.
                 ((zyr_chain_tx_out_cond_t *)zyr_chain_datum_tx_item_get_nth(l_prev.tx, ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND, 0))
                     ->subtype = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED;
                 // Signing and storing follow the change of subtype, so the hash that the input
                 // names belongs to the altered bytes.
                 f.sign(l_prev);
                 p = f.store(l_prev, "ZORB");
             }
             t.in_cond(p, 0).out_std(f.m_addr, 100, "ZORB");
             f.sign(t);
         }},
        {"poll without the voting service", ZYR_LEDGER_TX_NO_VERIFICATOR, [](TxCheckFixture &f, tx_builder &t) {
             t.in(f.seed_std(100, "ZORB"), 0).out_std(f.m_addr, 100, "ZORB");
             add_owned(t, zyr_chain_datum_tx_item_voting_create());
             f.sign(t);
         }},
        {"verificator refuses", ZYR_LEDGER_TX_VERIFICATOR_FAILED, [](TxCheckFixture &f, tx_builder &t) {
             verificator_answer(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY) = 5;
             t.in_cond(f.seed({{4, u(100), ""}}), 0).out_std(f.m_addr, 100, "ZORB");
             f.sign(t);
         }},
        {"outputs one mivanto short", ZYR_LEDGER_TX_SUMS_DIFFER, [](TxCheckFixture &f, tx_builder &t) {
             t.in(f.seed_std(100, "ZORB"), 0).out_std(f.m_addr, 99, "ZORB");
             f.sign(t);
         }},
        {"reward taken before", ZYR_LEDGER_TX_REWARD_SPENT, [](TxCheckFixture &f, tx_builder &t) {
             // With a reward of 10 available the input would be good, and only the taker recorded
             // for this block and the payer's key spoils it.
             chain_reward() = 10;
             zyr_hash_fast_t l_block = hash(0x33), l_spender = hash(0x34);
             EXPECT_EQ(take_reward(f.ledger(), l_block, f.m_payer_hash, l_spender), 0);
             t.in_reward(l_block).out_std(f.m_addr, 10, "TKN");
             f.sign(t);
         }},
        {"no reward for the block", ZYR_LEDGER_TX_BAD_REWARD_ITEM, [](TxCheckFixture &f, tx_builder &t) {
             // This row relies on the loop having set the chain's reward back to 0; a value left
             // over from the row before would make the input valid.
             t.in_reward(hash(0x35)).out_std(f.m_addr, 10, "TKN");
             f.sign(t);
         }},
        {"three tickers and no candidate", ZYR_LEDGER_TX_NO_MAIN_TICKER, [](TxCheckFixture &f, tx_builder &t) {
             // Each ticker balances on its own with 10 in and 10 out, so the refusal comes from
             // the choice of a main ticker and not from the sums.
             t.in(f.seed_std(10, "ZORB"), 0).in(f.seed_std(10, "MZORB"), 0).in(f.seed_std(10, "TKN"), 0);
             t.out_std(f.m_addr, 10, "ZORB").out_std(f.m_addr, 10, "MZORB").out_std(f.m_addr, 10, "TKN");
             f.sign(t);
         }},
        {"network fee unpaid", ZYR_LEDGER_TX_FEE_TOO_LOW, [](TxCheckFixture &f, tx_builder &t) {
             zyr_chain_addr_t l_fee_addr = addr(0x77, c_ledger_net);
             // A failed assertion here leaves only this lambda. The loop would go on and check the
             // unfinished transaction, so such a failure is followed by others from the same row.
             ASSERT_TRUE(zyr_chain_net_tx_set_fee(c_ledger_net, u(5), &l_fee_addr));
             t.in(f.seed_std(100, "ZORB"), 0).out_std(f.m_addr, 100, "ZORB");
             f.sign(t);
         }},
        {"sovereign tax unpaid", ZYR_LEDGER_TX_TAX_TOO_LOW, [](TxCheckFixture &f, tx_builder &t) {
             // The stake names the payer's key, a rate of 0.1 and the address the tax is due to.
             // The transaction sends all 1000 back to the payer and nothing to that address.
             stake() = {true, f.m_payer_hash, tenths(1), addr(0x78, c_ledger_net)};
             t.in_cond(f.seed({{3, u(1000), ""}}, "TKN"), 0).out_std(f.m_addr, 1000, "TKN");
             f.sign(t);
         }},
        {"removal of a transaction not stored", ZYR_LEDGER_TX_NOT_FOUND_FOR_REMOVE,
         [](TxCheckFixture &f, tx_builder &t) {
             t.in(f.seed_std(100, "ZORB"), 0).out_std(f.m_addr, 100, "ZORB");
             f.sign(t);
         }, true},
        {"time lock in a stake-lock emission", ZYR_LEDGER_TX_TIMELOCK_FORBIDDEN, [](TxCheckFixture &f, tx_builder &t) {
             // The input and the stake lock are those of a valid girdled stake and the amount of
             // 100 is right, which leaves the time lock of 99 on the output as the reason.
             t.in(f.seed_std(1000, "TKN"), 0);
             add_in_ems(t, "MZORB", {});
             add_stake_lock(t, u(1000));
             t.out_std(f.m_addr, 100, "MZORB", 99);
             f.sign(t);
         }},
        {"malformed event", ZYR_LEDGER_TX_EVENT_FAILED, [](TxCheckFixture &f, tx_builder &t) {
             t.in(f.seed_std(100, "ZORB"), 0).out_std(f.m_addr, 100, "ZORB");
             add_owned(t, zyr_chain_datum_tx_event_create(77, "group", 1));
             f.sign(t);
         }},
        {"legacy stake from the mempool", ZYR_LEDGER_TX_LEGACY_STAKE_REJECTED, [](TxCheckFixture &f, tx_builder &t) {
             // The lock is registered as free, so the refusal is about the mode alone: the row
             // leaves the apply flag unset.
             zyr_hash_fast_t l_lock = f.seed_std(1000, "TKN");
             EXPECT_EQ(zyr_ledger_pvt_stake_lock_item_add(f.ledger(), &l_lock, nullptr), 0);
             add_in_ems(t, "MZORB", l_lock);
             t.out_ext(f.m_addr, 100, "MZORB");
             f.sign(t);
         }},
        {"output blocked by the token", ZYR_LEDGER_TX_UTXO_BLOCKED, [](TxCheckFixture &f, tx_builder &t) {
             zyr_hash_fast_t p = f.seed_std(100, "ZORB"), l_update = hash(0x43);
             EXPECT_EQ(zyr_ledger_utxo_block_add(f.token("ZORB"), &p, 0, 0, &l_update, f.ledger()), 0);
             t.in(p, 0).out_std(f.m_addr, 100, "ZORB");
             f.sign(t);
         }},
        {"arbitrage without a token", ZYR_LEDGER_TX_ARBITRAGE_DENIED, [](TxCheckFixture &f, tx_builder &t) {
             t.in(f.seed_std(100, "TKN"), 0).out(f.m_addr, 100).tsd(ZYR_CHAIN_ARBITRAGE_TSD_TYPE, "arb");
             f.sign(t);
         }},
        {"reward beyond the native supply", ZYR_LEDGER_EMISSION_OVER_SUPPLY, [](TxCheckFixture &f, tx_builder &t) {
             {
                 // A supply of 50 against a reward of 51 is one over the limit. The loop does not
                 // restore the supply, so a row added after this one that takes a TKN reward would
                 // meet the lowered value.
                 std::unique_lock l(f.ledger()->priv->tokens_rwlock);
                 zyr_ledger_token_item_t *n = zyr_ledger_pvt_find_token_locked(f.ledger(), "TKN");
                 n->total_supply = n->current_supply = u(50);
             }
             chain_reward() = 51;
             t.in_reward(hash(0x36)).out_std(f.m_addr, 51, "TKN");
             f.sign(t);
         }},
        {"two outputs to another network", ZYR_LEDGER_TX_CROSS_NET_OUTS, [](TxCheckFixture &f, tx_builder &t) {
             t.in(f.seed_std(100, "ZORB"), 0).out_std(addr(0x56, 0x777), 50, "ZORB").out_std(addr(0x57, 0x777), 50, "ZORB");
             f.sign(t);
         }},
        {"output to a shared address", ZYR_LEDGER_TX_STD_OUT_BAD_ADDR, [](TxCheckFixture &f, tx_builder &t) {
             zyr_chain_addr_t l_shared = f.m_other_addr;
             // The version is changed on a copy, so the fixture's other address stays valid for
             // the rest of the test.
             l_shared.addr_ver = 2;
             t.in(f.seed_std(100, "ZORB"), 0).out_std(l_shared, 100, "ZORB");
             f.sign(t);
         }},
    };
    // The rows run in order on one ledger, and what a row seeds, blocks or registers is still
    // there for the rows after it. Only the answers, the stake, the reward and the fee are reset,
    // so a new row should use hashes of its own and leave shared tokens usable.
    for (code_row &r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from the fixture's answers and fee.
        for (int s = 1; s <= 8; s++)
            verificator_answer(s) = 0;
        stake() = {};
        chain_reward() = 0;
        clear_fee();
        tx_builder t;
        r.build(*this, t);
        std::string l_main;
        size_t l_bound = 0, l_outs = 0;
        int l_full = check_full(t, r.removing, r.for_apply, &l_main, &l_bound, &l_outs);
        EXPECT_EQ(l_full, r.code) << zyr_ledger_check_code_text(l_full);
        if (!r.removing && !r.for_apply) {
            EXPECT_EQ(check(t), r.code) << "the mempool entry and the full check agree";
        }
        // Nothing asked for: the same answer.
        zyr_hash_fast_t h = t.tx_hash();
        // The same call with a null for each result checks that the verdict does not depend on the
        // caller wanting the main ticker, the bound inputs, the outputs, the tag or the action.
        EXPECT_EQ(zyr_ledger_tx_cache_check(ledger(), t.tx, &h, false, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            r.removing, r.for_apply),
                  r.code);
        if (r.code) {
            EXPECT_EQ(l_bound + l_outs, 0u) << "a refusal hands nothing back";
        } else {
            // The first row is the only one that expects 0, so these are its numbers: ZORB as main
            // ticker, one input, and two outputs of 60 and 40. A second passing row with another
            // shape would need its own expectations.
            EXPECT_EQ(l_main, "ZORB");
            EXPECT_EQ(l_bound, 1u);
            EXPECT_EQ(l_outs, 2u);
        }
    }
}

TEST_F(LedgerTxCheckTest, EntryArgumentsSizeAndStoredTransaction)
{
    tx_builder t;
    transfer(t);
    // The hash is taken after signing, so it is the one the stored copy is compared with further
    // down.
    zyr_hash_fast_t h = t.tx_hash();
    size_t n = zyr_chain_datum_tx_get_size(t.tx);
    EXPECT_EQ(zyr_ledger_tx_add_check(nullptr, t.tx, n, &h), ZYR_LEDGER_CHECK_BAD_ARGS);
    EXPECT_EQ(zyr_ledger_tx_add_check(ledger(), nullptr, n, &h), ZYR_LEDGER_CHECK_BAD_ARGS);
    EXPECT_EQ(zyr_ledger_tx_add_check(ledger(), t.tx, n, nullptr), ZYR_LEDGER_CHECK_BAD_ARGS);
    {
        LineCapture l_log;
        // The size given must equal the transaction's own size; a single byte more is refused, and
        // the log line names both numbers.
        EXPECT_EQ(zyr_ledger_tx_add_check(ledger(), t.tx, n + 1, &h), ZYR_LEDGER_CHECK_BAD_SIZE);
        EXPECT_EQ(l_log.count("Inconsistent datum TX: datum size " + std::to_string(n + 1) + " != tx size " +
                              std::to_string(n)),
                  1u);
        EXPECT_EQ(zyr_ledger_tx_add_check(ledger(), t.tx, n, &h), 0);
        tx_builder bad;
        bad.in(hash(0x24), 0).out_std(m_addr, 1, "ZORB");
        sign(bad);
        EXPECT_EQ(check(bad), ZYR_LEDGER_TX_PREV_NOT_FOUND);
        // The debug switch is off: the entry writes no verdict line.
        EXPECT_EQ(l_log.count("Ledger TX adding check"), 0u);
    }

    // Stored: 3 from the mempool, with the stored tag; the removal mode passes.
    zyr_hash_fast_t l_stored = store(t, "ZORB");
    ASSERT_TRUE(same(l_stored, h));
    // Both values are written straight into the stored record, and the receiving variables below
    // start from 0, so reading back 9 and 4 shows that the check copied them out of this record.
    record(h)->cache.service_tag = 9;
    record(h)->cache.action = 4;
    EXPECT_EQ(zyr_ledger_tx_add_check(ledger(), t.tx, n, &h), ZYR_LEDGER_TX_ALREADY_CACHED);
    uint64_t l_tag = 0;
    int l_action = 0;
    EXPECT_EQ(zyr_ledger_tx_cache_check(ledger(), t.tx, &h, false, nullptr, nullptr, nullptr, &l_tag, &l_action, false,
                                        false),
              ZYR_LEDGER_TX_ALREADY_CACHED);
    EXPECT_EQ(l_tag, 9u);
    EXPECT_EQ(l_action, 4);
    EXPECT_EQ(check_full(t, true), 0);
    // Starting from -1 shows that the call writes the code. The ticker is handed back even though
    // the code says that the transaction is already stored, so a caller cannot take a non-empty
    // ticker as a sign of acceptance.
    int l_code = -1;
    EXPECT_STREQ(zyr_ledger_tx_calculate_main_ticker_(ledger(), t.tx, &l_code).s, "ZORB");
    EXPECT_EQ(l_code, ZYR_LEDGER_TX_ALREADY_CACHED);
    EXPECT_STREQ(zyr_ledger_tx_calculate_main_ticker_(nullptr, t.tx, &l_code).s, "");
    EXPECT_EQ(l_code, ZYR_LEDGER_CHECK_BAD_ARGS);
}

TEST_F(LedgerTxCheckTest, SignatureThresholdAndHardAcceptList)
{
    tx_builder t;
    t.in(seed_std(100, "ZORB"), 0).out_std(m_addr, 99, "ZORB"); // unsigned and one short
    zyr_hash_fast_t h = t.tx_hash();
    // This transaction breaks several rules at once, which shows their order: the signature count
    // answers first, the owner of the output next once that count is waived, and the difference of
    // the sums only shows in the signed transaction below.
    EXPECT_EQ(check_full(t), ZYR_LEDGER_CHECK_FEW_VALID_SIGNS);
    // A threshold retry skips the signature rule and meets the balance.
    EXPECT_EQ(zyr_ledger_tx_cache_check(ledger(), t.tx, &h, true, nullptr, nullptr, nullptr, nullptr, nullptr, false,
                                        false),
              ZYR_LEDGER_TX_WRONG_OWNER); // no signer, so the output is not the signer's
    // On the hard accept list: no signature needed, the balance rule skipped, verificators forgiven.
    tx_builder s;
    s.in(seed_std(100, "ZORB"), 0).out_std(m_addr, 99, "ZORB");
    sign(s);
    zyr_hash_fast_t hs = s.tx_hash();
    EXPECT_EQ(check_full(s), ZYR_LEDGER_TX_SUMS_DIFFER);
    // Entries are matched by transaction hash. The transaction is the same as in the call before,
    // so the new entry alone turns the refusal into a pass.
    ledger()->priv->hard_accept_list.push_back({hs});
    EXPECT_EQ(check_full(s), 0);

    tx_builder c;
    c.in_cond(seed({{4, u(100), ""}}), 0).out_std(m_addr, 100, "ZORB");
    sign(c);
    // Of the verificator's answers, 8 is passed on unchanged and 5 is turned into 31.
    for (int l_answer : {8, 5}) {
        verificator_answer(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY) = l_answer;
        EXPECT_EQ(check_full(c), l_answer == 8 ? 8 : 31);
    }
    // The verificator still answers 5, left from the last turn of the loop, so the pass below
    // means that its refusal was overruled.
    ledger()->priv->hard_accept_list.push_back({c.tx_hash()});
    EXPECT_EQ(check_full(c), 0);
}

TEST_F(LedgerTxCheckTest, InputsSpendingEarlierOutputs)
{
    // Two ins on one output: 29, but the removal mode lets it through this rule (then it
    // stops at 39, the transaction being unknown).
    zyr_hash_fast_t p = seed_std(100, "ZORB");
    tx_builder twice;
    twice.in(p, 0).in(p, 0).out_std(m_addr, 200, "ZORB");
    sign(twice);
    EXPECT_EQ(check_full(twice), ZYR_LEDGER_TX_SPENT_TWICE_INSIDE);
    // The removal mode needs a stored transaction to find. Once it is there, the two inputs on one
    // output no longer count against it, and 100 + 100 still equals the output of 200.
    store(twice, "ZORB");
    EXPECT_EQ(check_full(twice, true), 0);

    // The unlock time reached: spendable.
    uint64_t l_now = zyr_ledger_get_blockchain_time(ledger());
    tx_builder locked;
    locked.in(seed({{0, u(100), "ZORB", l_now}}), 0).out_std(m_addr, 100, "ZORB");
    sign(locked);
    EXPECT_EQ(check_full(locked), 0);

    // The right key on another network: 28.
    zyr_chain_addr_t l_foreign = {};
    // The address is made from the payer's own key but for network 0x999, so ownership is judged
    // on the whole address and not on the key alone.
    ASSERT_EQ(zyr_chain_addr_fill_from_key(&l_foreign, m_payer, 0x999), 0);
    tx_builder foreign;
    foreign.in(seed({{0, u(100), "ZORB", 0, &l_foreign}}), 0).out_std(m_addr, 100, "ZORB");
    sign(foreign);
    EXPECT_EQ(check_full(foreign), ZYR_LEDGER_TX_WRONG_OWNER);

    // A previous transaction with no outputs at all: 23.
    tx_builder empty_prev;
    empty_prev.tsd(0x7001, "no outputs");
    sign(empty_prev);
    tx_builder from_empty;
    from_empty.in(store(empty_prev, "ZORB"), 0).out_std(m_addr, 1, "ZORB");
    sign(from_empty);
    EXPECT_EQ(check_full(from_empty), ZYR_LEDGER_TX_OUT_SPENT);

    // An out_ext of KELP in a transaction whose main ticker is ZORB: judged on ZORB's
    // blocklist, counted under KELP.
    zyr_hash_fast_t ext = seed({{2, u(70), "KELP"}}, "ZORB");
    tx_builder spend_ext;
    spend_ext.in(ext, 0).out_std(m_addr, 70, "KELP");
    sign(spend_ext);
    std::string l_main;
    EXPECT_EQ(check_full(spend_ext, false, false, &l_main), 0);
    EXPECT_EQ(l_main, "KELP");
    zyr_hash_fast_t l_update = hash(0x60);
    ASSERT_EQ(zyr_ledger_utxo_block_add(token("KELP"), &ext, 0, 0, &l_update, ledger()), 0);
    EXPECT_EQ(check_full(spend_ext), 0) << "KELP's blocklist is not consulted";
    ASSERT_EQ(zyr_ledger_utxo_block_add(token("ZORB"), &ext, 0, 0, &l_update, ledger()), 0);
    EXPECT_EQ(check_full(spend_ext), ZYR_LEDGER_TX_UTXO_BLOCKED);

    // A blank previous hash leaves no bound record and no sums: 35 without a candidate.
    tx_builder blank_in;
    blank_in.in(zyr_hash_fast_t{}, 0).out_std(m_addr, 1, "ZORB");
    sign(blank_in);
    EXPECT_EQ(check_full(blank_in), ZYR_LEDGER_TX_NO_MAIN_TICKER);
}

TEST_F(LedgerTxCheckTest, MainTicker)
{
    // A token with native inputs settles on the token.
    tx_builder a;
    a.in(seed_std(100, "ZORB"), 0).in(seed_std(10, "TKN"), 0).out_std(m_addr, 100, "ZORB").out_std(m_addr, 10, "TKN");
    sign(a);
    EXPECT_EQ(main_ticker(a), "ZORB");

    // Two tokens other than the native one: none, and the first plain out gives 35.
    tx_builder b;
    b.in(seed_std(10, "ZORB"), 0).in(seed_std(10, "KELP"), 0).out_std(m_addr, 10, "ZORB").out_std(m_addr, 10, "KELP");
    sign(b);
    // The starting text is replaced by an empty one only if the check writes the result, which
    // tells an empty main ticker from one that was never handed back.
    std::string l_main = "unset";
    EXPECT_EQ(check_full(b, false, false, &l_main), 0);
    EXPECT_EQ(l_main, "") << "no main ticker handed back";
    tx_builder b2;
    // This output names no ticker and takes the main one, so it cannot be counted when there is
    // none. The transaction above passes because each of its outputs names its own ticker.
    b2.in(seed_std(10, "ZORB"), 0).in(seed_std(10, "KELP"), 0).out_std(m_addr, 10, "ZORB").out(m_addr, 10);
    sign(b2);
    EXPECT_EQ(check_full(b2), ZYR_LEDGER_TX_NO_MAIN_TICKER);

    // A fee collection settles on the native ticker even with another token spent.
    tx_builder fee;
    // The collected 40 leave as TKN although the transaction holding them is stored under ZORB: a
    // fee output counts in the native ticker, whatever that transaction's main ticker is.
    fee.in_cond(seed({{3, u(40), ""}}, "ZORB"), 0).in(seed_std(5, "ZORB"), 0);
    fee.out_std(m_addr, 40, "TKN").out_std(m_addr, 5, "ZORB");
    sign(fee);
    EXPECT_EQ(main_ticker(fee), "TKN");

    // A srv_dex order selling ZORB for KELP.
    auto order = [&](tx_builder &t, uint64_t a_value) {
        zyr_hash_fast_t l_root = {};
        add_owned(t, zyr_chain_datum_tx_item_out_cond_create_srv_dex(10, c_ledger_net, u(a_value), c_ledger_net, "KELP",
                                                                     tenths(10), &m_addr, &l_root, 0, 1, 0, 0, nullptr, 0));
    };
    tx_builder d1;
    d1.in(seed_std(100, "ZORB"), 0).in(seed_std(10, "TKN"), 0);
    order(d1, 100);
    d1.out_std(m_addr, 10, "TKN");
    sign(d1);
    EXPECT_EQ(main_ticker(d1), "ZORB");
    tx_builder d2;
    // With TKN as the only ticker spent, the native ticker is the main one. The KELP that the
    // order asks for has no say in it.
    d2.in(seed_std(100, "TKN"), 0);
    order(d2, 100);
    sign(d2);
    EXPECT_EQ(main_ticker(d2), "TKN");
    tx_builder d3;
    d3.in(seed_std(100, "KELP"), 0);
    order(d3, 100);
    sign(d3);
    EXPECT_EQ(main_ticker(d3), "KELP");

    // A new order is shown to the srv_dex verificator when no conditional input ran.
    ASSERT_EQ(zyr_ledger_verificator_add(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, test_verificator, nullptr, nullptr), 0);
    // Registering a subtype that already has a verificator returns 1, where the first registration
    // returned 0.
    EXPECT_EQ(zyr_ledger_verificator_add(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, test_verificator, nullptr, nullptr), 1);
    // Any answer other than 0 would show that the verificator was asked; 3 comes back as the
    // general refusal. The transaction has no conditional input, so the question can only come
    // from its new order.
    verificator_answer(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX) = 3;
    EXPECT_EQ(check_full(d3), ZYR_LEDGER_TX_VERIFICATOR_FAILED);
}

TEST_F(LedgerTxCheckTest, OutputsAndNetworkFee)
{
    // One output to another network passes.
    tx_builder one;
    one.in(seed_std(100, "ZORB"), 0).out_std(addr(0x56, 0x777), 100, "ZORB");
    sign(one);
    EXPECT_EQ(check_full(one), 0);

    // A shared address locked in an out_cond passes the address rules.
    tx_builder cond;
    cond.in(seed_std(100, "ZORB"), 0);
    zyr_hash_fast_t h = hash(0x61);
    add_owned(cond, zyr_chain_datum_tx_item_out_cond_create_srv_pay_with_hash(&h, 1, u(100), {}, 0, nullptr, 0));
    sign(cond);
    EXPECT_EQ(check_full(cond), 0);

    // Fee value with a blank fee address: nothing required.
    zyr_chain_addr_t l_blank = {};
    ASSERT_TRUE(zyr_chain_net_tx_set_fee(c_ledger_net, u(5), &l_blank));
    tx_builder plain;
    plain.in(seed_std(100, "ZORB"), 0).out_std(m_addr, 100, "ZORB");
    sign(plain);
    EXPECT_EQ(check_full(plain), 0);

    zyr_chain_addr_t l_fee_addr = addr(0x77, c_ledger_net);
    ASSERT_TRUE(zyr_chain_net_tx_set_fee(c_ledger_net, u(5), &l_fee_addr));
    // The transaction that passed with a blank fee address is refused once the address is set,
    // since none of its outputs pays it.
    EXPECT_EQ(check_full(plain), ZYR_LEDGER_TX_FEE_TOO_LOW);
    struct fee_case {
        uint64_t paid;
        const char *ticker;
        int code;
    } cases[] = {{5, "TKN", 0}, {4, "TKN", ZYR_LEDGER_TX_FEE_TOO_LOW}, {5, "ZORB", ZYR_LEDGER_TX_FEE_TOO_LOW}};
    for (const fee_case &c : cases) {
        SCOPED_TRACE(std::to_string(c.paid) + " " + c.ticker);
        tx_builder t;
        t.in(seed_std(100, "ZORB"), 0).in(seed_std(5, "TKN"), 0);
        t.out_std(l_fee_addr, c.paid, c.ticker);
        if (!strcmp(c.ticker, "TKN")) {
            t.out_std(m_addr, 100, "ZORB");
            // The change keeps the TKN sums equal, so a short fee is the only fault: with 4 paid,
            // 1 goes back to the payer. At 5 nothing is left over and no output of zero is added.
            // In the ZORB case the fee address gets 5 of the wrong ticker, and the split is 95
            // ZORB and 5 TKN.
            if (c.paid < 5)
                t.out_std(m_addr, 5 - c.paid, "TKN");
        } else
            t.out_std(m_addr, 100 - c.paid, "ZORB").out_std(m_addr, 5, "TKN");
        sign(t);
        EXPECT_EQ(check_full(t), c.code);
    }
    // A PoA signer pays nothing.
    zyr_pkey_t *l_poa = zyr_pkey_from_enc_key(m_payer);
    // The network is given the address of a local variable as an array of one key, so this pointer
    // must not outlive the test body.
    m_net.poa_keys = &l_poa;
    m_net.poa_keys_count = 1;
    EXPECT_EQ(check_full(plain), 0);
    // The network lets go of the key before it is freed. The expectation above does not end the
    // test when it fails, so this clean-up runs either way.
    m_net.poa_keys = nullptr;
    m_net.poa_keys_count = 0;
    free(l_poa);
}

TEST_F(LedgerTxCheckTest, SovereignTaxOfAFeeCollection)
{
    zyr_chain_addr_t l_fee_addr = addr(0x77, c_ledger_net), l_sovereign = addr(0x78, c_ledger_net);
    ASSERT_TRUE(zyr_chain_net_tx_set_fee(c_ledger_net, tenths(10), &l_fee_addr));
    stake() = {true, m_payer_hash, tenths(1), l_sovereign};
    // 100 coins collected: fee outputs of 1 coin, a network fee of 1 coin, tax 0.1 of the 98 left.
    for (auto [l_tax, l_code] : {std::pair{98, 0}, std::pair{97, (int)ZYR_LEDGER_TX_TAX_TOO_LOW}}) {
        SCOPED_TRACE(l_tax);
        tx_builder t;
        t.in_cond(seed({{3, tenths(1000), ""}}, "TKN"), 0);
        add_owned(t, zyr_chain_datum_tx_item_out_cond_create_fee(tenths(10)));
        add_owned(t, zyr_chain_datum_tx_item_out_std_create(&l_fee_addr, tenths(10), "TKN", 0));
        add_owned(t, zyr_chain_datum_tx_item_out_std_create(&l_sovereign, tenths(l_tax), "TKN", 0));
        // The payer takes whatever remains, so both cases balance: 10 + 10 + 98 + 882 is 1000, and
        // with a tax of 97 the payer gets 883.
        add_owned(t, zyr_chain_datum_tx_item_out_std_create(&m_addr, tenths(1000 - 20 - l_tax), "TKN", 0));
        sign(t);
        EXPECT_EQ(check_full(t), l_code);
    }
    // No stake, a blank sovereign address or a zero rate: no tax.
    for (stake_answer s : {stake_answer{}, stake_answer{true, m_payer_hash, tenths(1), {}},
                           stake_answer{true, m_payer_hash, {}, l_sovereign}}) {
        stake() = s;
        tx_builder t;
        t.in_cond(seed({{3, tenths(1000), ""}}, "TKN"), 0);
        add_owned(t, zyr_chain_datum_tx_item_out_std_create(&l_fee_addr, tenths(10), "TKN", 0));
        add_owned(t, zyr_chain_datum_tx_item_out_std_create(&m_addr, tenths(990), "TKN", 0));
        sign(t);
        EXPECT_EQ(check_full(t), 0);
    }
}

TEST_F(LedgerTxCheckTest, EmissionAndRewardInputs)
{
    // Girdled: the locked 1000 of TKN times 0.1 is 100 MZORB, up to 10 more.
    for (auto [l_out, l_code] : {std::pair{100, 0}, std::pair{110, 0}, std::pair{111, (int)ZYR_LEDGER_TX_STAKE_BAD_VALUE},
                                 std::pair{99, (int)ZYR_LEDGER_TX_STAKE_BAD_VALUE}}) {
        SCOPED_TRACE(l_out);
        tx_builder t;
        t.in(seed_std(1000, "TKN"), 0);
        add_in_ems(t, "MZORB", {});
        add_stake_lock(t, u(1000));
        t.out_ext(m_addr, l_out, "MZORB");
        sign(t);
        std::string l_main;
        EXPECT_EQ(check_full(t, false, false, &l_main), l_code);
        if (!l_code) {
            EXPECT_EQ(l_main, "TKN");
        }
    }
    // Two blank emission hashes for one ticker count as the same emission used twice. The
    // transaction has no TKN input to cover its lock, so the repeat is found before the sums are
    // compared.
    tx_builder two;
    add_in_ems(two, "MZORB", {});
    add_in_ems(two, "MZORB", {});
    add_stake_lock(two, u(1000));
    two.out_ext(m_addr, 100, "MZORB");
    sign(two);
    EXPECT_EQ(check_full(two), ZYR_LEDGER_TX_SPENT_TWICE_INSIDE);
    // Neither name belongs to a token. The emission hash is not seeded either, so the expected
    // code shows that the ticker is judged before the emission is looked up.
    for (const char *l_bad : {"MZ", "MZ-RB"}) {
        tx_builder t;
        add_in_ems(t, l_bad, hash(0x50));
        sign(t);
        EXPECT_EQ(check_full(t), ZYR_LEDGER_CHECK_UNKNOWN_TICKER) << l_bad;
    }

    // A plain emission is taken once.
    tx_builder ems;
    add_in_ems(ems, "ZORB", seed_emission("ZORB", 500));
    ems.out_std(m_addr, 500, "ZORB");
    sign(ems);
    EXPECT_EQ(check_full(ems), 0);

    // A legacy stake: refused from the mempool, accepted once when applied.
    tx_builder l_lock_tx;
    l_lock_tx.tsd(0x7001, "legacy lock");
    add_stake_lock(l_lock_tx, u(1000));
    sign(l_lock_tx);
    zyr_hash_fast_t l_lock = store(l_lock_tx, "TKN");
    ASSERT_EQ(zyr_ledger_pvt_stake_lock_item_add(ledger(), &l_lock, nullptr), 0);
    tx_builder legacy;
    add_in_ems(legacy, "MZORB", l_lock);
    legacy.out_ext(m_addr, 100, "MZORB");
    sign(legacy);
    EXPECT_EQ(check_full(legacy), ZYR_LEDGER_TX_LEGACY_STAKE_REJECTED);
    EXPECT_EQ(check_full(legacy, false, true), 0);
    // The taker is written directly into the registered lock. It is the hash of this very
    // transaction and still counts as taken, so applying the same stake a second time is refused.
    zyr_ledger_pvt_stake_lock_item_find(ledger(), &l_lock)->tx_used_out = legacy.tx_hash();
    EXPECT_EQ(check_full(legacy, false, true), ZYR_LEDGER_TX_STAKE_EMISSION_SPENT);

    // A reward: twice in one transaction 29; taken by an earlier one 33; the removal of the
    // transaction that took it passes.
    chain_reward() = 10;
    zyr_hash_fast_t l_block = hash(0x51);
    tx_builder dup;
    dup.in_reward(l_block).in_reward(l_block).out_std(m_addr, 20, "TKN");
    sign(dup);
    EXPECT_EQ(check_full(dup), ZYR_LEDGER_TX_SPENT_TWICE_INSIDE);
    tx_builder take;
    take.in_reward(l_block).out_std(m_addr, 10, "TKN");
    sign(take);
    std::string l_main;
    EXPECT_EQ(check_full(take, false, false, &l_main), 0);
    EXPECT_EQ(l_main, "TKN");
    zyr_hash_fast_t l_taker = take.tx_hash();
    // The reward is marked as taken only after the check above has passed, and storing follows so
    // that the removal finds its transaction. The recorded taker is the one being removed, and
    // that is why the mark does not stop it.
    ASSERT_EQ(take_reward(ledger(), l_block, m_payer_hash, l_taker), 0);
    store(take, "TKN");
    EXPECT_EQ(check_full(take, true), 0);
    tx_builder again;
    // The extra text gives this transaction a hash of its own. Without it the contents would match
    // the stored one, and the check could answer that it is already there instead of looking at
    // the reward.
    again.in_reward(l_block).out_std(m_addr, 10, "TKN").tsd(0x7001, "again");
    sign(again);
    EXPECT_EQ(check_full(again), ZYR_LEDGER_TX_REWARD_SPENT);
}

} // namespace

namespace {

using namespace ledger_test;

// A node-side builder asks the real check before it stores: a conditional payment from the
// outputs the wallet cache holds for the payer.
class LedgerTxCheckBuilderTest : public TxCheckFixture {
protected:
    void SetUp() override
    {
        TxCheckFixture::SetUp();
        ASSERT_NE(add_cluster("testnet.chain-*", 0), nullptr);
        // The builder signs with this key, and the address made from it is the one the wallet
        // cache files the funds under, so the two must stay a pair.
        m_key = gdb_test::sign_key("tx-check-builder");
        ASSERT_NE(m_key, nullptr);
        ASSERT_EQ(zyr_chain_addr_fill_from_key(&m_from, m_key, c_ledger_net), 0);
    }
    void TearDown() override
    {
        // The datums are released only here because the wallet cache was handed pointers into
        // them, and they have to last through the test.
        zyr_enc_key_delete(m_key);
        for (zyr_chain_datum_t *d : m_datums)
            free(d);
        TxCheckFixture::TearDown();
    }
    // Stores a funding transaction in the ledger and tells the wallet cache about it.
    zyr_hash_fast_t fund(uint64_t a_value)
    {
        tx_builder t;
        // The running number keeps two fundings of the same value apart; the test funds 100 twice
        // and needs two different hashes.
        t.tsd(0x7001, "fund " + std::to_string(m_datums.size())).out_std(m_from, a_value, "TKN");
        sign(t);
        // The ledger gets the transaction first, under the same hash the cache is told. The
        // builder picks outputs from the cache and the ledger judges them, so funds known to the
        // cache alone would be refused.
        zyr_hash_fast_t h = store(t, "TKN");
        m_datums.push_back(t.datum());
        zyr_hash_fast_t l_atom = hash(0xA0);
        zyr_chain_wallet_cache_tx_add(m_chain, &m_from, (const zyr_chain_datum_tx_t *)m_datums.back()->data, &h,
                                      &l_atom, 0, "TKN", 0, 0);
        return h;
    }
    char *pay(uint64_t a_value)
    {
        // Returns the hash of the stored payment as text, which the caller frees, or null when
        // nothing was stored.
        zyr_hash_fast_t l_service = hash(0x5E);
        return zyr_chain_mempool_tx_create_cond(c_ledger_net, m_key, &l_service, "TKN", u(a_value), uint256_0, 1, 5,
                                                uint256_0, nullptr, 0, "hex");
    }
    zyr_enc_key_t *m_key = nullptr;
    zyr_chain_addr_t m_from = {};
    std::vector<zyr_chain_datum_t *> m_datums;
};

TEST_F(LedgerTxCheckBuilderTest, ConditionalPaymentAcceptedOrRefusedByTheLedger)
{
    fund(100);
    char *l_hash = pay(90);
    ASSERT_NE(l_hash, nullptr);
    zyr_chain_datum_t *l_stored = zyr_chain_mempool_datum_get(m_chain, l_hash);
    ASSERT_NE(l_stored, nullptr);
    // What is stored passes the check the builder asked.
    auto *l_tx = (zyr_chain_datum_tx_t *)l_stored->data;
    zyr_hash_fast_t h = {};
    zyr_chain_datum_tx_get_hash(l_tx, &h);
    // The size comes from the stored datum's header. The entry demands an exact match, so this
    // also shows that the header agrees with the transaction.
    EXPECT_EQ(zyr_ledger_tx_add_check(ledger(), l_tx, l_stored->header.data_size, &h), 0);
    free(l_stored);
    free(l_hash);

    // New funds the ledger has spent meanwhile (the cache does not know yet; the first funds
    // are taken by the stored payment): refused with the ledger's code, nothing stored.
    zyr_hash_fast_t l_more = fund(100);
    tx_builder l_spender;
    l_spender.tsd(0x7001, "spender");
    // Only the ledger learns of this spending. The cache still offers the output, so the builder
    // picks it and the refusal has to come from the ledger's check.
    spend(l_more, 0, l_spender);
    // The capture starts after the first payment, so the line counted below can only belong to the
    // second.
    LineCapture l_log;
    char *l_refused = pay(80);
    EXPECT_EQ(l_refused, nullptr);
    free(l_refused);
    // Code 23 is the one for an output already spent. The log line is where the reason can be
    // read, since the builder itself returns just a null.
    EXPECT_EQ(l_log.count("Transaction refused by the ledger before mempool: code 23"), 1u);
}

} // namespace
