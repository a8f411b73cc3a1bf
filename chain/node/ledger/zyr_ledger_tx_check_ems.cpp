/*
 * The transaction check's inputs that bring new value: in_ems (an accepted emission, or a
 * delegated token minted against a stake lock) and in_reward (a block-signing reward).
 */
#include "chain/node/ledger/zyr_ledger_tx_check_pvt.h"

#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/ledger/zyr_ledger_emission_pvt.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"

#include <cctype>

// Turns inputs that create value into bound records and per-ticker sums, or refuses them with a
// code. Both entry points work on one shared tx_check_state and test first, so a bound record is
// requested only once the rules for that input have passed; the value then goes into in_sums under
// its ticker. The emission path chooses by ems_hash between a plain emission and two kinds of
// stake lock, which share one set of rules. The reward path derives its amount from the block and
// the transaction's first signature, and leaves the signer's hash and key in the state. When the
// state says removing, the already-used tests are skipped, since what is being undone can already
// carry its spent mark.
#define LOG_TAG "zyr_ledger"

using namespace zyr_ledger_detail;

namespace {

// Gates logging alone; a refusal returns the same code whether or not its message is printed.
bool s_debug() { return zyr_ledger_pvt_debug_more(); }

// An all-zero hash serves as a marker here: in ems_hash it selects the girdled case, in
// tx_used_out it means not yet spent.
bool s_blank(const zyr_hash_fast_t &a_hash)
{
    static const zyr_hash_fast_t s_zero = {};
    return !memcmp(&a_hash, &s_zero, sizeof a_hash);
}

// The ticker comes straight from the transaction, so strnlen bounds the read when the field has no
// terminator. "AB" fails on length, "AB-C" on its dash, "ABC1" passes. The cast keeps bytes above
// 127 from reaching isalnum as negative numbers, which would be undefined.
bool s_ticker_valid(const char *a_field)
{
    size_t l_len = strnlen(a_field, ZYR_CHAIN_TICKER_SIZE_MAX);
    if (l_len < 3 || l_len > 10)
        return false;
    for (size_t i = 0; i < l_len; i++)
        if (!isalnum((unsigned char)a_field[i]))
            return false;
    return true;
}

std::string s_int_text(uint256_t a_value) { return zyr_uint256_to_char(a_value, nullptr); }

// The coin form comes back through the second argument, and the returned string is ignored; the
// copy into std::string means callers hold no pointer into the converter.
std::string s_coin_text(uint256_t a_value)
{
    const char *l_coins = nullptr;
    zyr_uint256_to_char(a_value, &l_coins);
    return l_coins ? l_coins : "0";
}

// The stake-lock rules of a girdled (a_lock_tx is the checked transaction, a_record NULL)
// or legacy stake emission.
int s_stake_lock_rules(tx_check_state &a_st, const zyr_chain_tx_in_ems_t *a_in, zyr_chain_datum_tx_t *a_lock_tx,
                       zyr_ledger_stake_lock_item_t *a_record, bool a_girdled)
{
    // In the girdled case the lock and the receiving output sit in the same transaction. In the
    // legacy case a_lock_tx is an earlier one, looked up by hash, and may be NULL.
    std::string l_ticker = ticker_of(a_in->ticker);
    if (!a_lock_tx) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "Not found stake_lock transaction");
        return ZYR_LEDGER_TX_EMISSION_NOT_FOUND;
    }
    zyr_ledger_token_item_t *l_token = zyr_ledger_pvt_find_token(a_st.ledger, l_ticker.c_str());
    if (!l_token) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "Token [%s] not found", l_ticker.c_str());
        return ZYR_LEDGER_CHECK_UNKNOWN_TICKER;
    }
    // The fields are copied under the shared lock, which is released before the further ledger
    // calls; the rules below work on this snapshot and not on the live token.
    bool l_delegated;
    std::string l_base;
    uint256_t l_rate;
    {
        std::shared_lock l_lock(a_st.ledger->priv->tokens_rwlock);
        l_delegated = l_token->is_delegated;
        l_base = ticker_of(l_token->delegated_from);
        l_rate = l_token->emission_rate;
    }
    if (!l_delegated) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "Token [%s] not valid for stake_lock transaction", l_ticker.c_str());
        return ZYR_LEDGER_TX_STAKE_BAD_DELEGATED_TOKEN;
    }
    if (!zyr_ledger_token_ticker_check(a_st.ledger, l_base.c_str())) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "Token [%s] not found", l_base.c_str());
        return ZYR_LEDGER_CHECK_UNKNOWN_TICKER;
    }
    // Set before the remaining rules run, so the candidate stays in the state even when one of
    // them refuses the input. It is the base ticker, not the delegated one being minted.
    if (a_girdled)
        a_st.candidate = l_base;
    // A stake_lock output takes precedence; the stake_ext lock is looked for only when there is
    // none.
    zyr_chain_tx_out_cond_t *l_cond =
        zyr_chain_datum_tx_out_cond_get(a_lock_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK, nullptr);
    if (!l_cond)
        l_cond = zyr_chain_datum_tx_out_cond_get(a_lock_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_EXT_LOCK, nullptr);
    if (!l_cond) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING,
                   "No supported service OUT_COND found for IN_EMS [%s] (checked: stake_lock, stake_ext lock)",
                   l_ticker.c_str());
        return ZYR_LEDGER_TX_STAKE_NO_COND_OUT;
    }
    if (s_debug())
        log_it(ZYR_LOG_NOTICE, "Found service OUT_COND subtype 0x%04X for IN_EMS [%s]", (unsigned)l_cond->subtype,
               l_ticker.c_str());
    // The amount to mint is the locked value times the token's emission rate in coin arithmetic,
    // so 100.0 locked at a rate of 0.5 expects 50.0. A nonzero result from the macro means
    // overflow.
    uint256_t l_expected = {};
    if (_MULT_256_COIN(l_cond->value, l_rate, &l_expected)) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "Multiplication overflow for %s emission: locked value %s emission rate %s",
                   l_ticker.c_str(), s_coin_text(l_cond->value).c_str(), s_coin_text(l_rate).c_str());
        return ZYR_LEDGER_CHECK_OVERFLOW;
    }
    // The receiving output, in the checked transaction.
    bool l_found = false;
    uint256_t l_out_value = {};
    int l_ret = 0;
    size_t l_total = a_st.tx->header.tx_items_size, l_off = 0;
    // The walk ends at the first output that qualifies, so its value alone is compared with the
    // expected one, not a sum over several. An item of size zero also ends it, since the offset
    // could no longer advance.
    while (l_off < l_total && !l_found && !l_ret) {
        const uint8_t *l_item = a_st.tx->tx_items + l_off;
        size_t l_size = zyr_chain_datum_item_tx_get_size(l_item, l_total - l_off);
        if (!l_size)
            break;
        l_off += l_size;
        switch (*l_item) {
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT: {
            auto *o = (const zyr_chain_tx_out_ext_t *)l_item;
            if (ticker_of(o->token) == l_ticker) {
                l_out_value = o->value;
                l_found = true;
            }
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD: {
            auto *o = (const zyr_chain_tx_out_std_t *)l_item;
            // The time lock is tested before the ticker, so a locked output met during the walk
            // refuses the input even if it carries another token.
            if (o->ts_unlock) {
                if (s_debug())
                    log_it(ZYR_LOG_WARNING, "Time lock is forbidden for stake lock txs");
                l_ret = ZYR_LEDGER_TX_TIMELOCK_FORBIDDEN;
            } else if (ticker_of(o->token) == l_ticker) {
                l_out_value = o->value;
                l_found = true;
            }
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT:
            // A plain OUT names no ticker. A legacy stake accepts it as the receiving output; a
            // girdled one passes over it and needs an output that names the delegated token.
            if (!a_girdled) {
                l_out_value = ((const zyr_chain_tx_out_t *)l_item)->value;
                l_found = true;
            }
            break;
        default: break;
        }
    }
    if (l_ret)
        return l_ret;
    if (!l_found) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "%s [%s]",
                   a_girdled ? "No OUT_EXT for girdled IN_EMS" : "Can't find OUT nor OUT_EXT item for base TX with IN_EMS",
                   l_ticker.c_str());
        return a_girdled ? ZYR_LEDGER_TX_STAKE_NO_TOKENIZED_OUT : ZYR_LEDGER_TX_STAKE_NO_BASIC_OUT;
    }
    if (!zyr_ledger_pvt_token_supply_check(l_token, l_out_value))
        return ZYR_LEDGER_EMISSION_OVER_SUPPLY;
    // Exactly two values pass, the expected one and the expected one plus 10, not the range
    // between: for 1000, both 1000 and 1010 are accepted and 1005 is refused. If adding 10 wraps,
    // only the exact value is left.
    uint256_t l_upper = l_expected;
    bool l_upper_wrapped = zyr_uint256_add_checked(l_expected, {0, 10}, &l_upper) != 0;
    if (u256_cmp(l_out_value, l_expected) && (l_upper_wrapped || u256_cmp(l_out_value, l_upper))) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "Value %s != %s expected for [%s]", s_int_text(l_out_value).c_str(),
                   s_int_text(l_upper).c_str(), l_ticker.c_str());
        return ZYR_LEDGER_TX_STAKE_BAD_VALUE;
    }
    // The lock transaction must have been made in the token this one is delegated from. The
    // question goes to the ledger by hash, which suits only the legacy case, as a girdled input
    // has a blank ems_hash.
    if (!a_girdled) {
        zyr_hash_fast_t l_lock_hash = a_in->ems_hash;
        const char *l_lock_ticker = zyr_ledger_tx_get_token_ticker_by_hash(a_st.ledger, &l_lock_hash);
        if (!l_lock_ticker) {
            if (s_debug())
                log_it(ZYR_LOG_WARNING, "No ticker found for stake_lock tx [expected '%s']", l_ticker.c_str());
            return ZYR_LEDGER_CHECK_UNKNOWN_TICKER;
        }
        if (ticker_of(l_lock_ticker) != l_base) {
            if (s_debug())
                log_it(ZYR_LOG_WARNING, "Ticker '%s' != expected '%s'", l_lock_ticker, l_base.c_str());
            return ZYR_LEDGER_TX_STAKE_BAD_TICKER;
        }
    }
    if (s_debug())
        log_it(ZYR_LOG_NOTICE, "Check emission passed for IN_EMS [%s]", l_ticker.c_str());
    // From here only memory or the sum can still fail. The value recorded is that of the receiving
    // output, which may be the expected amount plus 10.
    zyr_ledger_bound_input_t *l_bound = tx_check_bound_new(a_st, ZYR_LEDGER_BOUND_STAKE_EMISSION);
    if (!l_bound)
        return ZYR_LEDGER_CHECK_NO_MEMORY;
    l_bound->token = l_token;
    l_bound->stake_lock_item = a_record;
    l_bound->value = l_out_value;
    return tx_check_sum_add(a_st.in_sums, l_ticker, l_out_value);
}

} // namespace

namespace zyr_ledger_detail {

// Tries three sources in order: a blank ems_hash means the lock is in this same transaction, a
// hash known as a stake lock means a legacy stake, and anything else must be an emission of the
// named ticker. The ticker is validated first because all three use it for lookups and sums.
int tx_check_in_ems(tx_check_state &a_st, const zyr_chain_tx_in_ems_t *a_in, bool a_twice)
{
    if (!s_ticker_valid(a_in->ticker))
        return ZYR_LEDGER_CHECK_UNKNOWN_TICKER;
    if (a_twice && !a_st.removing) {
        if (s_debug())
            log_it(ZYR_LOG_ERROR, "Emission output already used in current tx");
        return ZYR_LEDGER_TX_SPENT_TWICE_INSIDE;
    }
    std::string l_ticker = ticker_of(a_in->ticker);
    if (s_blank(a_in->ems_hash))
        return s_stake_lock_rules(a_st, a_in, a_st.tx, nullptr, true);
    if (zyr_ledger_stake_lock_item_t *l_lock = zyr_ledger_pvt_stake_lock_item_find(a_st.ledger, &a_in->ems_hash)) {
        // A legacy stake passes only when the check is run for applying. This refusal is logged
        // even with debugging off.
        if (!a_st.for_apply) {
            log_it(ZYR_LOG_WARNING, "Legacy stakes are not accepted from mempool anymore! Dismiss stake emission tx %s",
                   zyr_ledger_detail::hash_text(*a_st.tx_hash).c_str());
            return ZYR_LEDGER_TX_LEGACY_STAKE_REJECTED;
        }
        if (!s_blank(l_lock->tx_used_out) && !a_st.removing) {
            if (s_debug()) {
                // The comparison only picks the message, telling whether this very transaction or
                // another one used the lock; the code returned is the same.
                bool l_self = !memcmp(&l_lock->tx_used_out, a_st.tx_hash, sizeof l_lock->tx_used_out);
                log_it(ZYR_LOG_WARNING,
                       l_self ? "stake_lock_emission is used out for IN_EMS [%s]"
                              : "stake_lock_emission already present in cache for IN_EMS [%s]",
                       l_ticker.c_str());
            }
            return ZYR_LEDGER_TX_STAKE_EMISSION_SPENT;
        }
        // A lock record whose transaction is not found gives NULL here, which the shared rules
        // turn into the emission-not-found code.
        zyr_chain_datum_tx_t *l_lock_tx = zyr_ledger_tx_find_datum_by_hash(a_st.ledger, &a_in->ems_hash, nullptr, false);
        return s_stake_lock_rules(a_st, a_in, l_lock_tx, l_lock, false);
    }
    zyr_ledger_token_item_t *l_token = nullptr;
    zyr_ledger_token_emission_item_t *l_ems =
        zyr_ledger_pvt_emission_item_find(a_st.ledger, l_ticker.c_str(), &a_in->ems_hash, &l_token);
    if (!l_ems)
        return ZYR_LEDGER_TX_EMISSION_NOT_FOUND;
    if (!s_blank(l_ems->tx_used_out) && !a_st.removing) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "Emission for IN_EMS [%s] is already used", l_ticker.c_str());
        return ZYR_LEDGER_TX_EMISSION_SPENT;
    }
    zyr_ledger_bound_input_t *l_bound = tx_check_bound_new(a_st, ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS);
    if (!l_bound)
        return ZYR_LEDGER_CHECK_NO_MEMORY;
    l_bound->token = l_token;
    l_bound->emission_item = l_ems;
    // The amount is read from the emission's own datum; the input supplies just the ticker and
    // hash that find it.
    l_bound->value = l_ems->datum->hdr.value;
    return tx_check_sum_add(a_st.in_sums, l_ticker, l_bound->value);
}

// The input names only a block; who is rewarded follows from the transaction's signature, and how
// much from a chain's callback.
int tx_check_in_reward(tx_check_state &a_st, const zyr_chain_tx_in_reward_t *a_in, bool a_twice)
{
    if (a_twice && !a_st.removing) {
        if (s_debug())
            log_it(ZYR_LOG_ERROR, "Reward for this block sign already used in current tx");
        return ZYR_LEDGER_TX_SPENT_TWICE_INSIDE;
    }
    // Must come before the reward key is built, which reads signer_hash from the state.
    tx_check_signer_hash(a_st);
    // The key is kept in the state, so a later reward input checked with the same state reuses it.
    // Without a signature it stays NULL, the chain loop is skipped and the input ends as a bad
    // reward item.
    if (!a_st.signer_pkey) {
        const zyr_sign_t *l_sign = zyr_chain_datum_tx_get_sign(a_st.tx, 0);
        a_st.signer_pkey = l_sign ? zyr_pkey_get_from_sign(l_sign) : nullptr;
    }
    // Block hash and signer hash together form the key, so two signers of one block have separate
    // rewards, while the same signer cannot claim that block twice.
    uint8_t l_key[sizeof(zyr_ledger_reward_item_t::reward_key)];
    zyr_ledger_pvt_reward_key(&a_in->block_hash, &a_st.signer_hash, l_key);
    if (zyr_ledger_reward_item_t *l_taken = zyr_ledger_pvt_reward_find(a_st.ledger, l_key); l_taken && !a_st.removing) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "Reward for block %s sign %s already spent by %s",
                   zyr_ledger_detail::hash_text(a_in->block_hash).c_str(), zyr_ledger_detail::hash_text(a_st.signer_hash).c_str(),
                   zyr_ledger_detail::hash_text(l_taken->spender_tx_hash).c_str());
        return ZYR_LEDGER_TX_REWARD_SPENT;
    }
    uint256_t l_reward = {};
    zyr_chain_net_t *l_net = a_st.ledger->net;
    // The first chain that has a reward callback decides; if it answers zero, the others are not
    // asked.
    for (size_t i = 0; l_net && a_st.signer_pkey && i < l_net->chains_count; i++) {
        zyr_chain_t *l_chain = l_net->chains[i];
        if (l_chain && l_chain->cb.callback_calc_reward) {
            l_reward = l_chain->cb.callback_calc_reward(l_chain, &a_in->block_hash, a_st.signer_pkey);
            break;
        }
    }
    // Zero covers several cases at once: no network, no signing key, no chain with a callback, or
    // a callback that grants nothing.
    if (u256_is_zero(l_reward)) {
        if (s_debug())
            log_it(ZYR_LOG_DEBUG, "Can't find block %s with sign %s", zyr_ledger_detail::hash_text(a_in->block_hash).c_str(),
                   zyr_ledger_detail::hash_text(a_st.signer_hash).c_str());
        return ZYR_LEDGER_TX_BAD_REWARD_ITEM;
    }
    const char *l_native = l_net && l_net->native_ticker ? l_net->native_ticker : "";
    zyr_ledger_token_item_t *l_token = *l_native ? zyr_ledger_pvt_find_token(a_st.ledger, l_native) : nullptr;
    if (!l_token) {
        if (s_debug())
            log_it(ZYR_LOG_ERROR, "Native token ticker not found");
        return ZYR_LEDGER_CHECK_UNKNOWN_TICKER;
    }
    // Skipped on removal, where no new reward is being issued.
    if (!a_st.removing && !zyr_ledger_pvt_token_supply_check(l_token, l_reward))
        return ZYR_LEDGER_EMISSION_OVER_SUPPLY;
    zyr_ledger_bound_input_t *l_bound = tx_check_bound_new(a_st, ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD);
    if (!l_bound)
        return ZYR_LEDGER_CHECK_NO_MEMORY;
    l_bound->token = l_token;
    memcpy(l_bound->reward_key, l_key, sizeof l_key);
    l_bound->value = l_reward;
    // The reward is counted twice on purpose of the two totals: in fee_collected here and in
    // in_sums below, under the native ticker.
    if (zyr_uint256_add_checked(a_st.fee_collected, l_reward, &a_st.fee_collected)) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "Sum result overflow for tx_add_check with ticker %s", l_native);
        return ZYR_LEDGER_CHECK_OVERFLOW;
    }
    a_st.candidate = l_native;
    return tx_check_sum_add(a_st.in_sums, l_native, l_reward);
}

} // namespace zyr_ledger_detail
