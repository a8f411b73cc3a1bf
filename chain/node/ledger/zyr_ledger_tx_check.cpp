/*
 * The transaction check: its entry for the mempool, its frame (arbitrage, presence and
 * signature, inputs that spend earlier outputs, the main ticker, outputs and the balance per
 * ticker, network fee and sovereign tax, the final item checks), the conditional-output
 * verificators and the main-ticker query. Emission and reward inputs are in
 * zyr_ledger_tx_check_ems.cpp.
 *
 * Item walks read only inside the transaction's item area: every item is sized against the
 * bytes left before any field of it is read.
 */
#include "chain/node/ledger/zyr_ledger_tx_check_pvt.h"
#include "chain/node/ledger/zyr_ledger_cond_spend.h"
#include "chain/node/ledger/zyr_ledger_out.h"

#include "chain/common/zyr_chain_arbitrage.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/base/zyr_chain_net.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_sign.h"

#include <map>
#include <new>
#include <shared_mutex>
#include <unordered_map>

// Judges one transaction against the ledger by carrying a single tx_check_state through a fixed
// series of steps, where the first non-zero code ends the run. The input walk fills in_sums, the
// bound entries, the main-ticker candidate and the collected fee. The output walk then resolves
// tickers against these and fills out_sums, fee_paid and tax_paid, which the balance and fee steps
// compare. Inputs therefore have to be walked before outputs, and the fee address and tax terms
// have to be known before the first output is read. The entry points differ just in the flags they
// set on the state and in which results they hand back. Ledger locks are taken for short reads and
// released before the longer work.
#define LOG_TAG "zyr_ledger"

using namespace zyr_ledger_detail;

namespace {

// Guards s_verificators. Lookups share it and copy the entry out, so a verificator callback runs
// with this lock released and may itself look up or register verificators.
std::shared_mutex s_verificators_rwlock;
// Keyed by conditional-output subtype, with one entry per subtype. The first registration stays
// until it is removed.
std::unordered_map<int, zyr_ledger_verificator> s_verificators;

const zyr_hash_fast_t c_blank_hash = {};

bool s_blank(const zyr_hash_fast_t &a_hash) { return !memcmp(&a_hash, &c_blank_hash, sizeof a_hash); }

bool s_debug() { return zyr_ledger_pvt_debug_more(); }

// Calls a_fn(item, size) for each item of the transaction until it returns false or an item
// cannot be sized within the bytes left.
template <class F> void s_walk(const zyr_chain_datum_tx_t *a_tx, F &&a_fn)
{
    size_t l_total = a_tx->header.tx_items_size, l_off = 0;
    while (l_off < l_total) {
        const uint8_t *l_item = a_tx->tx_items + l_off;
        // Sized against the bytes left, not the whole area: with 100 bytes of items and an offset
        // of 80, an item that needs 30 bytes has to fit in 20 and cannot be sized, which ends the
        // walk.
        size_t l_size = zyr_chain_datum_item_tx_get_size(l_item, l_total - l_off);
        if (!l_size || !a_fn((uint8_t *)l_item, l_size))
            return;
        l_off += l_size;
    }
}

bool s_is_out(uint8_t a_type)
{
    return a_type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_OLD || a_type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT ||
           a_type == ZYR_CHAIN_TX_ITEM_TYPE_OUT || a_type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD ||
           a_type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND;
}

bool s_is_in(uint8_t a_type)
{
    return a_type == ZYR_CHAIN_TX_ITEM_TYPE_IN || a_type == ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD ||
           a_type == ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS || a_type == ZYR_CHAIN_TX_ITEM_TYPE_IN_COND;
}

// Gives an empty string, not NULL, when the ledger has no network or the network has no native
// ticker, so callers may build a std::string from it. The pointer otherwise belongs to the network
// record. Spending a FEE output with an empty native ticker ends in ZYR_LEDGER_TX_NO_MAIN_TICKER.
const char *s_native(const tx_check_state &a_st)
{
    return a_st.ledger->net && a_st.ledger->net->native_ticker ? a_st.ledger->net->native_ticker : "";
}

// Signature 0 stands for the sender throughout the check: its key hash has to match the address of
// a spent plain output, and its key is compared with that of a conditional output's owner.
const zyr_sign_t *s_first_sign(const zyr_chain_datum_tx_t *a_tx)
{
    return zyr_chain_datum_tx_get_sign(a_tx, 0);
}

// Returns its own copy of the text, so one log line can format two sums. A failed conversion is
// shown as 0.
std::string s_coins(uint256_t a_value)
{
    const char *l_coins = nullptr;
    zyr_uint256_to_char(a_value, &l_coins);
    return l_coins ? l_coins : "0";
}

// The text from zyr_chain_addr_to_str is the caller's to free, so it is copied into the string
// first.
std::string s_addr_text(const zyr_chain_addr_t *a_addr)
{
    char *l_text = zyr_chain_addr_to_str(a_addr);
    std::string l_ret = l_text ? l_text : "";
    free(l_text);
    return l_ret;
}

// ---- phase 1 and 2: arbitrage, presence, signature ----

int s_check_arbitrage(tx_check_state &a_st)
{
    a_st.arbitrage = zyr_chain_arbitrage_tx_is_arbitrage(a_st.tx);
    if (!a_st.arbitrage)
        return 0;
    std::string l_hash = zyr_ledger_detail::hash_text(*a_st.tx_hash);
    if (s_debug())
        log_it(ZYR_LOG_INFO, "Arbitrage TX detected: %s", l_hash.c_str());
    // Without a network view no ticker can be asked for, so the missing view leads to the same
    // denial as a missing ticker.
    const zyr_chain_net_view_t *l_view = a_st.ledger->net ? zyr_chain_net_view_by_id(a_st.ledger->net->id) : nullptr;
    const char *l_ticker = l_view ? zyr_chain_arbitrage_tx_get_token_ticker(l_view, a_st.tx) : nullptr;
    if (!l_ticker || !*l_ticker) {
        log_it(ZYR_LOG_WARNING, "Arbitrage TX %s has no non-native token in outputs - rejecting", l_hash.c_str());
        return ZYR_LEDGER_TX_ARBITRAGE_DENIED;
    }
    std::string l_tick = l_ticker;
    const zyr_chain_token_entry_t *l_token = zyr_ledger_token_entry_find(a_st.ledger, l_tick.c_str());
    if (!l_token) {
        log_it(ZYR_LOG_WARNING, "Arbitrage TX %s references unknown token '%s' - rejecting", l_hash.c_str(),
               l_tick.c_str());
        return ZYR_LEDGER_TX_ARBITRAGE_DENIED;
    }
    int l_auth = zyr_chain_arbitrage_tx_check_auth(l_view, a_st.tx, l_token);
    // Too few owner signatures is kept apart from a denial. It answers
    // ZYR_LEDGER_CHECK_FEW_VALID_SIGNS, which lets a caller tell a transaction that may still
    // gather signatures from one that is refused.
    if (l_auth == ZYR_CHAIN_ARBITRAGE_NEED_MORE_SIGNS) {
        if (s_debug())
            log_it(ZYR_LOG_INFO, "Arbitrage TX %s needs more owner signatures for token '%s' - keeping in mempool",
                   l_hash.c_str(), l_tick.c_str());
        return ZYR_LEDGER_CHECK_FEW_VALID_SIGNS;
    }
    if (l_auth) {
        log_it(ZYR_LOG_WARNING, "Arbitrage TX %s not authorized for token '%s' or outputs not to fee address",
               l_hash.c_str(), l_tick.c_str());
        return ZYR_LEDGER_TX_ARBITRAGE_DENIED;
    }
    if (s_debug())
        log_it(ZYR_LOG_INFO, "Arbitrage TX %s authorized for token '%s' - bypassing all blocking checks",
               l_hash.c_str(), l_tick.c_str());
    return 0;
}

// Asks opposite things by mode: an addition fails if the hash is already in the ledger, a removal
// fails if it is not. For an addition that is already there, the stored service tag and action are
// handed out along with the code. The signature is verified last, after the cheaper hash lookup.
int s_check_presence(tx_check_state &a_st, uint64_t *a_tag_out, int *a_action_out)
{
    bool l_found = false;
    uint64_t l_tag = 0;
    uint32_t l_action = 0;
    {
        // The tag and action are copied out under the lock, because the item may not be touched
        // once it is released. Logging and the signature check then run without holding up
        // writers.
        std::shared_lock l_lock(a_st.ledger->priv->txs_rwlock);
        auto l_it = a_st.ledger->priv->txs.find(*a_st.tx_hash);
        if (l_it != a_st.ledger->priv->txs.end()) {
            l_found = true;
            l_tag = l_it->second->cache.service_tag;
            l_action = l_it->second->cache.action;
        }
    }
    if (l_found && !a_st.removing) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "Transaction %s already present in the cache", zyr_ledger_detail::hash_text(*a_st.tx_hash).c_str());
        if (a_tag_out)
            *a_tag_out = l_tag;
        if (a_action_out)
            *a_action_out = (int)l_action;
        return ZYR_LEDGER_TX_ALREADY_CACHED;
    }
    if (!l_found && a_st.removing) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "Transaction %s not present in the cache. Can not delete it. Skip.",
                   zyr_ledger_detail::hash_text(*a_st.tx_hash).c_str());
        return ZYR_LEDGER_TX_NOT_FOUND_FOR_REMOVE;
    }
    // A failing signature is excused for a transaction that zyr_ledger_pvt_check_hal accepts. The
    // same exemption returns for verificators, votes and the balance.
    if (zyr_chain_datum_tx_verify_sign(a_st.tx, 0) != 0 && !zyr_ledger_pvt_check_hal(a_st.ledger, a_st.tx_hash))
        return ZYR_LEDGER_CHECK_FEW_VALID_SIGNS;
    return 0;
}

// ---- phase 3: inputs that spend earlier outputs ----

std::string s_in_key(const zyr_hash_fast_t &a_hash, uint32_t a_idx)
{
    std::string k((const char *)a_hash.raw, sizeof a_hash.raw);
    k.append((const char *)&a_idx, sizeof a_idx);
    return k;
}

// The part shared by plain and conditional inputs: finds the spent transaction and its output, and
// fills the bound entry's item and index. A removal skips the duplicate, spent and blocked tests,
// since the outputs it looks at are marked as spent by the very transaction being taken out. The
// previous transaction and its output still have to be found. a_prev_tx and a_out are written on
// success only and point into the stored datum.
int s_check_in_common(tx_check_state &a_st, const zyr_hash_fast_t &a_prev, uint32_t a_idx, bool a_twice,
                      zyr_ledger_bound_input_t *a_bound, zyr_chain_datum_tx_t **a_prev_tx, uint8_t **a_out)
{
    if (a_twice && !a_st.removing) {
        if (s_debug())
            log_it(ZYR_LOG_ERROR, "This previous tx output already used in current tx");
        return ZYR_LEDGER_TX_SPENT_TWICE_INSIDE;
    }
    zyr_ledger_tx_item_t *l_item = nullptr;
    zyr_chain_datum_tx_t *l_prev = zyr_ledger_tx_find_datum_by_hash(a_st.ledger, &a_prev, &l_item, false);
    std::string l_prev_text = zyr_ledger_detail::hash_text(a_prev);
    if (!l_prev || !l_item) {
        if (s_debug() && !a_st.from_threshold)
            log_it(ZYR_LOG_DEBUG, "No previous transaction was found for hash %s", l_prev_text.c_str());
        return ZYR_LEDGER_TX_PREV_NOT_FOUND;
    }
    uint64_t l_spent_time;
    uint32_t l_out_count;
    {
        std::shared_lock l_lock(a_st.ledger->priv->txs_rwlock); // spending writes these under it
        l_spent_time = l_item->cache.spent_time;
        l_out_count = l_item->cache.out_count;
    }
    // A non-zero spent_time means that no output of the previous transaction is left, so the
    // single output need not be looked up.
    if (l_spent_time && !a_st.removing) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "All 'out' items of previous tx %s were already spent", l_prev_text.c_str());
        return ZYR_LEDGER_TX_OUT_SPENT;
    }
    a_bound->prev_tx_item = l_item;
    a_bound->out_idx = (uint16_t)a_idx;
    if (s_debug() && !a_st.from_threshold)
        log_it(ZYR_LOG_INFO, "Previous transaction was found for hash %s", l_prev_text.c_str());
    if (!a_st.removing) {
        zyr_hash_fast_t l_spender = {};
        // An out_count of 0 is treated as spent, and the spender in the log is then blank. An
        // index at or past out_count skips the lookup and is left to the item search below: with
        // out_count 3 and index 5, the answer comes from there as ZYR_LEDGER_TX_PREV_OUT_NOT_FOUND
        // if no such item exists.
        bool l_spent = !l_out_count;
        if (!l_spent && a_idx < l_out_count)
            l_spent = zyr_ledger_tx_hash_is_used_out_item(a_st.ledger, &a_prev, (int)a_idx, &l_spender);
        if (l_spent) {
            if (s_debug())
                log_it(ZYR_LOG_INFO, "'Out' item %u of previous tx %s already spent by %s", a_idx, l_prev_text.c_str(),
                       zyr_ledger_detail::hash_text(l_spender).c_str());
            return ZYR_LEDGER_TX_OUT_SPENT;
        }
        // Blocking is asked under the main ticker of the previous transaction, not under the
        // ticker the output itself may carry. A previous transaction without a main ticker is not
        // tested.
        std::string l_main = ticker_of(l_item->cache.main_ticker);
        if (!a_st.arbitrage && !l_main.empty() &&
            zyr_ledger_utxo_is_blocked_by_ticker(a_st.ledger, l_main.c_str(), &a_prev, a_idx)) {
            if (s_debug())
                log_it(ZYR_LOG_WARNING, "UTXO %s:%u is blocked for token '%s'", l_prev_text.c_str(), a_idx,
                       l_main.c_str());
            return ZYR_LEDGER_TX_UTXO_BLOCKED;
        }
    }
    // The item search takes an int, so an index above INT32_MAX would turn negative when cast. It
    // is answered as an output that does not exist.
    uint8_t *l_out = a_idx > INT32_MAX ? nullptr
                                       : zyr_chain_datum_tx_item_get_nth(l_prev, ZYR_CHAIN_TX_ITEM_TYPE_OUT_ALL, (int)a_idx);
    if (!l_out)
        return ZYR_LEDGER_TX_PREV_OUT_NOT_FOUND;
    // The result is not looked at here. s_check_in tests signer_hash_known itself, and a
    // conditional input leaves the question of ownership to its verificator.
    tx_check_signer_hash(a_st);
    *a_prev_tx = l_prev;
    *a_out = l_out;
    return 0;
}

// Checks a plain input and adds the output it spends to in_sums. The order of tests decides which
// code the caller sees: a locked output is reported as locked even to someone who does not own it.
int s_check_in(tx_check_state &a_st, const zyr_chain_tx_in_t *a_in, bool a_twice)
{
    // An input with an all-zero previous hash spends nothing. It gets no bound entry and adds no
    // sum, though s_check_inputs still counts it as an input, so the bound list can be shorter
    // than the list of input items.
    if (s_blank(a_in->prev_hash))
        return 0;
    zyr_ledger_bound_input_t *l_bound = tx_check_bound_new(a_st, ZYR_CHAIN_TX_ITEM_TYPE_IN);
    if (!l_bound)
        return ZYR_LEDGER_CHECK_NO_MEMORY;
    zyr_chain_datum_tx_t *l_prev = nullptr;
    uint8_t *l_out = nullptr;
    if (int l_ret = s_check_in_common(a_st, a_in->prev_hash, a_in->prev_idx, a_twice, l_bound, &l_prev, &l_out))
        return l_ret;
    zyr_ledger_out_fields l_fields;
    if (!zyr_ledger_out_fields_read(l_out, &l_fields))
        return ZYR_LEDGER_TX_PREV_OUT_UNKNOWN_TYPE;
    // An unlock time of 0 means no lock. The output becomes spendable at the moment itself: with
    // ts_unlock 1000, a blockchain time of 999 is refused and 1000 passes.
    if (l_fields.ts_unlock && zyr_ledger_get_blockchain_time(a_st.ledger) < l_fields.ts_unlock)
        return ZYR_LEDGER_TX_OUT_LOCKED;
    // An output type without a ticker of its own is valued in the main ticker of the transaction
    // that made it.
    std::string l_ticker = ticker_of(l_fields.token ? l_fields.token : l_bound->prev_tx_item->cache.main_ticker);
    uint256_t l_value = l_fields.value;
    const zyr_chain_addr_t *l_addr = l_fields.addr;
    l_bound->in.owner_addr = *l_addr;
    zyr_chain_ticker_copy(l_bound->in.ticker, l_ticker.c_str());
    uint64_t l_net_id = a_st.ledger->net ? a_st.ledger->net->id : 0;
    // Ownership needs both the same network id and an address hash equal to the signer's key hash.
    // A signer whose hash could not be computed owns nothing, so the known flag is tested before
    // the comparison.
    if (l_addr->net_id != l_net_id || !a_st.signer_hash_known ||
        memcmp(&l_addr->hash, &a_st.signer_hash, sizeof l_addr->hash))
        return ZYR_LEDGER_TX_WRONG_OWNER;
    if (l_ticker.empty()) {
        log_it(ZYR_LOG_WARNING, "No token ticker found in previous transaction");
        return ZYR_LEDGER_TX_NO_MAIN_TICKER;
    }
    zyr_ledger_token_item_t *l_token = zyr_ledger_pvt_find_token(a_st.ledger, l_ticker.c_str());
    if (!l_token) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "Token with ticker %s not found", l_ticker.c_str());
        return ZYR_LEDGER_CHECK_UNKNOWN_TICKER;
    }
    // The permission is read under the tokens lock and acted on after its release.
    // ZYR_LEDGER_CHECK_ADDR_FORBIDDEN is the one answer that rejects; other answers let the input
    // through.
    int l_perm;
    {
        std::shared_lock l_lock(a_st.ledger->priv->tokens_rwlock);
        l_perm = zyr_ledger_pvt_addr_check(a_st.ledger, l_token, l_addr, false);
    }
    if (l_perm == ZYR_LEDGER_CHECK_ADDR_FORBIDDEN) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "No permission to send for addr %s", s_addr_text(l_addr).c_str());
        return ZYR_LEDGER_CHECK_ADDR_FORBIDDEN;
    }
    l_bound->value = l_value;
    return tx_check_sum_add(a_st.in_sums, l_ticker, l_value);
}

// What a spent conditional output adds to the input sums, and the main-ticker candidate it names.
int s_in_cond_sum(tx_check_state &a_st, zyr_ledger_bound_input_t *a_bound, zyr_chain_tx_out_cond_t *a_cond)
{
    a_bound->out_cond = a_cond;
    a_bound->value = a_cond->value;
    std::string l_ticker;
    if (a_cond->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE) {
        if (zyr_uint256_add_checked(a_st.fee_collected, a_cond->value, &a_st.fee_collected)) {
            if (s_debug())
                log_it(ZYR_LOG_WARNING, "Sum result overflow for tx_add_check with ticker %s", s_native(a_st));
            return ZYR_LEDGER_CHECK_OVERFLOW;
        }
        a_st.fee_collection = true;
        l_ticker = s_native(a_st);
    } else
        l_ticker = ticker_of(a_bound->prev_tx_item->cache.main_ticker);
    a_st.candidate = l_ticker;
    if (l_ticker.empty()) {
        log_it(ZYR_LOG_WARNING, "No token ticker found in previous transaction");
        return ZYR_LEDGER_TX_NO_MAIN_TICKER;
    }
    return tx_check_sum_add(a_st.in_sums, l_ticker, a_cond->value);
}

// Checks a conditional input. Whether it may be spent is the verificator's decision: an owner
// mismatch is no rejection here but is passed on as l_owner. A subtype with no registered
// verificator cannot be spent at all.
int s_check_in_cond(tx_check_state &a_st, const zyr_chain_tx_in_cond_t *a_in, bool a_twice)
{
    zyr_ledger_bound_input_t *l_bound = tx_check_bound_new(a_st, ZYR_CHAIN_TX_ITEM_TYPE_IN_COND);
    if (!l_bound)
        return ZYR_LEDGER_CHECK_NO_MEMORY;
    zyr_chain_datum_tx_t *l_prev = nullptr;
    uint8_t *l_out = nullptr;
    if (int l_ret = s_check_in_common(a_st, a_in->prev_hash, a_in->prev_idx, a_twice, l_bound, &l_prev, &l_out))
        return l_ret;
    if (*l_out != ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND)
        return ZYR_LEDGER_TX_PREV_OUT_UNKNOWN_TYPE;
    auto *l_cond = (zyr_chain_tx_out_cond_t *)l_out;
    // A tickers-only walk needs just the sums and the candidate, so it leaves before the owner
    // lookup and the verificator.
    if (a_st.tickers_only)
        return s_in_cond_sum(a_st, l_bound, l_cond);
    // The owner signed the first transaction of the output's conditional chain.
    zyr_hash_fast_t l_first = zyr_ledger_get_first_chain_tx_hash_ex(a_st.ledger, l_prev, l_cond->subtype, nullptr);
    zyr_chain_datum_tx_t *l_ref =
        s_blank(l_first) ? l_prev : zyr_ledger_tx_find_datum_by_hash(a_st.ledger, &l_first, nullptr, false);
    const zyr_sign_t *l_ref_sign = l_ref ? s_first_sign(l_ref) : nullptr;
    const zyr_sign_t *l_own_sign = s_first_sign(a_st.tx);
    bool l_owner = l_ref_sign && l_own_sign && zyr_sign_compare_pkeys(l_ref_sign, l_own_sign);
    zyr_ledger_verificator l_verificator;
    if (!zyr_ledger_pvt_verificator_find(l_cond->subtype, &l_verificator) || !l_verificator.callback) {
        if (s_debug())
            log_it(ZYR_LOG_ERROR, "No verificator set for conditional output subtype %d", (int)l_cond->subtype);
        return ZYR_LEDGER_TX_NO_VERIFICATOR;
    }
    int l_ret = l_verificator.callback(a_st.ledger, l_cond, a_st.tx, l_owner, a_st.for_apply);
    // Kept for s_check_output, which reads it to decide whether a newly made exchange output still
    // has to be judged.
    a_st.last_verificator = l_ret;
    if (l_ret && !zyr_ledger_pvt_check_hal(a_st.ledger, a_st.tx_hash)) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "Verificator check error %d for conditional output %s", l_ret,
                   zyr_chain_tx_out_cond_subtype_to_str(l_cond->subtype));
        // Missing signatures keep their own code; other verificator errors are folded into one,
        // with the original number going to the log.
        return l_ret == ZYR_LEDGER_CHECK_FEW_VALID_SIGNS ? ZYR_LEDGER_CHECK_FEW_VALID_SIGNS
                                                         : ZYR_LEDGER_TX_VERIFICATOR_FAILED;
    }
    return s_in_cond_sum(a_st, l_bound, l_cond);
}

// Walks the items twice: first to count how often each input key occurs, then to check each input
// in item order. Counting first makes the earlier of two equal inputs fail too. For inputs A:0,
// B:1, A:0 the count of A:0 is 2, so an addition stops at the first item with
// ZYR_LEDGER_TX_SPENT_TWICE_INSIDE, before any of its value is summed. A transaction with none of
// the four input types is refused between the walks.
int s_check_inputs(tx_check_state &a_st)
{
    // Keys named more than once by inputs of one kind.
    std::map<std::string, int> l_ins, l_conds, l_ems, l_rewards;
    bool l_any = false;
    s_walk(a_st.tx, [&](uint8_t *a_item, size_t) {
        switch (*a_item) {
        case ZYR_CHAIN_TX_ITEM_TYPE_IN: {
            auto *i = (const zyr_chain_tx_in_t *)a_item;
            l_ins[s_in_key(i->prev_hash, i->prev_idx)]++;
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_COND: {
            auto *i = (const zyr_chain_tx_in_cond_t *)a_item;
            l_conds[s_in_key(i->prev_hash, i->prev_idx)]++;
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS: {
            auto *i = (const zyr_chain_tx_in_ems_t *)a_item;
            l_ems[std::string((const char *)i->ems_hash.raw, 32)]++;
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD: {
            auto *i = (const zyr_chain_tx_in_reward_t *)a_item;
            l_rewards[std::string((const char *)i->block_hash.raw, 32)]++;
            break;
        }
        default: break;
        }
        l_any = l_any || s_is_in(*a_item);
        return true;
    });
    if (!l_any) {
        log_it(ZYR_LOG_WARNING, "Tx check: no valid inputs found");
        return ZYR_LEDGER_TX_NO_VALID_INPUTS;
    }
    int l_ret = 0;
    s_walk(a_st.tx, [&](uint8_t *a_item, size_t) {
        switch (*a_item) {
        case ZYR_CHAIN_TX_ITEM_TYPE_IN: {
            auto *i = (const zyr_chain_tx_in_t *)a_item;
            l_ret = s_check_in(a_st, i, l_ins[s_in_key(i->prev_hash, i->prev_idx)] > 1);
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_COND: {
            auto *i = (const zyr_chain_tx_in_cond_t *)a_item;
            l_ret = s_check_in_cond(a_st, i, l_conds[s_in_key(i->prev_hash, i->prev_idx)] > 1);
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS: {
            auto *i = (const zyr_chain_tx_in_ems_t *)a_item;
            l_ret = tx_check_in_ems(a_st, i, l_ems[std::string((const char *)i->ems_hash.raw, 32)] > 1);
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD: {
            auto *i = (const zyr_chain_tx_in_reward_t *)a_item;
            l_ret = tx_check_in_reward(a_st, i, l_rewards[std::string((const char *)i->block_hash.raw, 32)] > 1);
            break;
        }
        default: break;
        }
        // Stops at the first failing input, so l_ret holds that input's code and is not
        // overwritten by a later success.
        return l_ret == 0;
    });
    return l_ret;
}

// ---- phase 4: the main ticker ----

int s_settle_main_ticker(tx_check_state &a_st)
{
    if (!a_st.candidate.empty()) {
        a_st.main_ticker = a_st.candidate;
        return 0;
    }
    size_t n = a_st.in_sums.rows.size();
    if (n == 1) {
        a_st.main_ticker = a_st.in_sums.rows[0].first;
        return 0;
    }
    if (n == 2) {
        std::string l_native = s_native(a_st);
        const std::string &a = a_st.in_sums.rows[0].first, &b = a_st.in_sums.rows[1].first;
        if (a == l_native)
            a_st.main_ticker = b;
        else if (b == l_native)
            a_st.main_ticker = a;
        // Two tickers of which neither is native leave main_ticker empty and still pass. The error
        // comes later, and only if an output actually needs the main ticker.
        return 0;
    }
    return ZYR_LEDGER_TX_NO_MAIN_TICKER;
}

// Replaces the main ticker for an exchange output by the token being sold: the first input ticker
// that is neither native nor the bought one. If there is none, native is taken when the inputs
// hold it, else the bought token. With inputs native and BBB and buy token BBB the result is
// native, where s_settle_main_ticker would have chosen BBB. The change lasts for the outputs that
// follow, so item order matters.
void s_srv_dex_main_ticker(tx_check_state &a_st, const zyr_chain_tx_out_cond_t *a_cond)
{
    std::string l_buy = ticker_of(a_cond->subtype_body.srv_dex.buy_token), l_native = s_native(a_st);
    std::string l_before = a_st.main_ticker, l_main;
    for (auto &r : a_st.in_sums.rows)
        if (r.first != l_native && r.first != l_buy) {
            l_main = r.first;
            break;
        }
    if (l_main.empty())
        l_main = a_st.in_sums.has(l_native) ? l_native : l_buy;
    a_st.main_ticker = l_main;
    log_it(ZYR_LOG_DEBUG, "SRV_DEX token extraction: buy = %s, main = %s, unqualified main was %s", l_buy.c_str(),
           l_main.c_str(), l_before.c_str());
}

// ---- phase 5: outputs and the balance ----

int s_check_out_addr(tx_check_state &a_st, const zyr_chain_addr_t *a_addr)
{
    if (a_addr->addr_ver != 1) {
        log_it(ZYR_LOG_WARNING, "[%s] Standard output targets non-regular address (addr_type=0x%02x)",
               zyr_ledger_detail::hash_text(*a_st.tx_hash).c_str(), a_addr->addr_ver);
        return ZYR_LEDGER_TX_STD_OUT_BAD_ADDR;
    }
    uint64_t l_net_id = a_st.ledger->net ? a_st.ledger->net->id : 0;
    if (a_addr->net_id != l_net_id) {
        if (a_st.cross_net_seen) {
            log_it(ZYR_LOG_WARNING,
                   "[%s] The transaction was rejected because it contains multiple outputs to other network.",
                   zyr_ledger_detail::hash_text(*a_st.tx_hash).c_str());
            return ZYR_LEDGER_TX_CROSS_NET_OUTS;
        }
        a_st.cross_net_seen = true;
    }
    return 0;
}

// Finds the ticker, value and address of one output, checks them and adds the value to out_sums,
// fee_paid and tax_paid. An item that zyr_ledger_out_fields_read does not accept is taken as a
// conditional output, which holds because s_run_check passes in output types only.
int s_check_output(tx_check_state &a_st, uint8_t *a_item, const zyr_chain_addr_t &a_fee_addr)
{
    uint256_t l_value = {};
    const zyr_chain_addr_t *l_addr = nullptr;
    std::string l_ticker;
    bool l_needs_main = false;
    zyr_ledger_out_fields l_fields;
    if (zyr_ledger_out_fields_read(a_item, &l_fields)) {
        l_value = l_fields.value;
        l_addr = l_fields.addr;
        l_needs_main = !l_fields.token;
        if (l_fields.token)
            l_ticker = ticker_of(l_fields.token);
    } else { // out_cond
        auto *o = (const zyr_chain_tx_out_cond_t *)a_item;
        l_value = o->value;
        if (o->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE)
            l_ticker = s_native(a_st);
        else {
            if (o->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX)
                s_srv_dex_main_ticker(a_st, o);
            if (a_st.main_ticker.empty())
                return ZYR_LEDGER_TX_NO_MAIN_TICKER;
            l_ticker = a_st.main_ticker;
        }
    }
    if (l_needs_main) {
        // The output cannot be valued without a main ticker, but a bad address is reported first,
        // so that its code takes precedence over ZYR_LEDGER_TX_NO_MAIN_TICKER.
        if (a_st.main_ticker.empty()) {
            if (!zyr_chain_addr_is_blank(l_addr))
                if (int l_ret = s_check_out_addr(a_st, l_addr))
                    return l_ret;
            return ZYR_LEDGER_TX_NO_MAIN_TICKER;
        }
        l_ticker = a_st.main_ticker;
    }
    // One entry per output in item order, repeats included. The address, permission and sum checks
    // below are not made in this mode.
    if (a_st.tickers_only) {
        a_st.out_tickers.push_back(l_ticker);
        return 0;
    }
    if (*a_item == ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND) {
        auto *o = (zyr_chain_tx_out_cond_t *)a_item;
        // A verificator that ran for a spent conditional output has left its result in
        // last_verificator, 0 when it agreed, and the new output is then not judged again here.
        if (a_st.last_verificator == -1 && (o->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX ||
                                            o->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE)) {
            zyr_ledger_verificator l_verificator;
            if (zyr_ledger_pvt_verificator_find(o->subtype, &l_verificator) && l_verificator.callback) {
                // The NULL condition tells the verificator that no output is being spent and that
                // the transaction creates one.
                int l_ret = l_verificator.callback(a_st.ledger, nullptr, a_st.tx, false, a_st.for_apply);
                if (l_ret && !zyr_ledger_pvt_check_hal(a_st.ledger, a_st.tx_hash)) {
                    if (s_debug())
                        log_it(ZYR_LOG_WARNING, "Verificator rejected new OUT_COND subtype %d: error %d",
                               (int)o->subtype, l_ret);
                    return ZYR_LEDGER_TX_VERIFICATOR_FAILED;
                }
            }
        }
        // Fee money locked again in a new FEE output is not income, so it leaves the tax base.
        // With 10 collected and 4 locked again, 6 remain. The comparison has to come first because
        // the unsigned subtraction would wrap.
        if (o->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE && a_st.tax_owed) {
            if (u256_cmp(a_st.fee_collected, o->value) < 0) {
                log_it(ZYR_LOG_WARNING, "[%s] Fee is greater than sum of inputs", zyr_ledger_detail::hash_text(*a_st.tx_hash).c_str());
                return ZYR_LEDGER_CHECK_OVERFLOW;
            }
            a_st.fee_collected = u256_sub(a_st.fee_collected, o->value);
        }
    }
    static const zyr_chain_addr_t s_blank_addr = {};
    // A conditional output has no receiver address. The blank one takes its place, so the
    // permission check and the comparisons below always have an address to read.
    if (!l_addr)
        l_addr = &s_blank_addr;
    else if (!zyr_chain_addr_is_blank(l_addr))
        if (int l_ret = s_check_out_addr(a_st, l_addr))
            return l_ret;
    if (int l_ret = tx_check_sum_add(a_st.out_sums, l_ticker, l_value))
        return l_ret;
    zyr_ledger_token_item_t *l_token = zyr_ledger_pvt_find_token(a_st.ledger, l_ticker.c_str());
    if (!l_token) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "[%s] Token with ticker %s not found", zyr_ledger_detail::hash_text(*a_st.tx_hash).c_str(),
                   l_ticker.c_str());
        return ZYR_LEDGER_CHECK_UNKNOWN_TICKER;
    }
    // Asks whether the address may receive, where s_check_in asks whether it may send.
    int l_perm;
    {
        std::shared_lock l_lock(a_st.ledger->priv->tokens_rwlock);
        l_perm = zyr_ledger_pvt_addr_check(a_st.ledger, l_token, l_addr, true);
    }
    if (l_perm == ZYR_LEDGER_CHECK_ADDR_FORBIDDEN) {
        if (s_debug())
            log_it(ZYR_LOG_WARNING, "[%s] No permission to receive for addr %s", zyr_ledger_detail::hash_text(*a_st.tx_hash).c_str(),
                   s_addr_text(l_addr).c_str());
        return ZYR_LEDGER_CHECK_ADDR_FORBIDDEN;
    }
    bool l_native = l_ticker == s_native(a_st);
    // Paid sums are compared with 256-bit limits, so a sum that would wrap stays at the top.
    auto l_add_sat = [](uint256_t &a_sum, uint256_t a_v) {
        if (zyr_uint256_add_checked(a_sum, a_v, &a_sum))
            a_sum = uint256_max;
    };
    // A payment counts towards the network fee only in the native ticker and to exactly the fee
    // address. Several such outputs add up.
    if (a_st.fee_required && l_native && !memcmp(l_addr, &a_fee_addr, sizeof *l_addr))
        l_add_sat(a_st.fee_paid, l_value);
    if (a_st.tax_owed && l_native && !memcmp(l_addr, &a_st.sovereign_addr, sizeof *l_addr))
        l_add_sat(a_st.tax_paid, l_value);
    return 0;
}

// Requires the same tickers on both sides with equal sums. Tickers are unique within each list, so
// equal row counts plus a match for each input ticker prove the two sets equal. Without the count
// test, an output ticker that no input supplies would pass unnoticed. Inputs AAA 10 and native 2
// against outputs AAA 10 fail as 2 != 1. An output of value 0 also creates a row and so needs an
// input of its ticker.
int s_check_balance(tx_check_state &a_st)
{
    if (zyr_ledger_pvt_check_hal(a_st.ledger, a_st.tx_hash))
        return 0;
    std::string l_hash = zyr_ledger_detail::hash_text(*a_st.tx_hash);
    if (a_st.in_sums.rows.size() != a_st.out_sums.rows.size()) {
        log_it(ZYR_LOG_ERROR, "[%s] Token tickers IN and OUT mismatch: %u != %u", l_hash.c_str(),
               (unsigned)a_st.in_sums.rows.size(), (unsigned)a_st.out_sums.rows.size());
        return ZYR_LEDGER_TX_SUMS_DIFFER;
    }
    for (auto &r : a_st.in_sums.rows) {
        const uint256_t *l_out = a_st.out_sums.find(r.first);
        if (!l_out || u256_cmp(*l_out, r.second)) {
            if (s_debug())
                log_it(ZYR_LOG_ERROR,
                       "[%s] Sum of values of out items from current tx (%s) is not equal outs from previous txs (%s) "
                       "for token %s",
                       l_hash.c_str(), s_coins(l_out ? *l_out : uint256_t{}).c_str(), s_coins(r.second).c_str(),
                       r.first.c_str());
            return ZYR_LEDGER_TX_SUMS_DIFFER;
        }
    }
    return 0;
}

// ---- phase 6 and 7: fee, tax, items ----

int s_check_fee_tax(tx_check_state &a_st, uint256_t a_fee_value)
{
    std::string l_hash = zyr_ledger_detail::hash_text(*a_st.tx_hash);
    if (a_st.fee_required) {
        // Paying more than the fee is accepted, and the whole paid amount is later deducted from
        // the tax base. A signature accepted by zyr_ledger_tx_poa_signed stands in for the fee, so
        // fee_paid may be below a_fee_value here, even 0.
        bool l_paid = u256_cmp(a_st.fee_paid, a_fee_value) >= 0 || zyr_ledger_tx_poa_signed(a_st.ledger, a_st.tx);
        if (l_paid) {
            if (a_st.tax_owed) {
                if (u256_cmp(a_st.fee_collected, a_st.fee_paid) < 0) {
                    log_it(ZYR_LOG_WARNING, "[%s] Fee is greater than sum of inputs", l_hash.c_str());
                    return ZYR_LEDGER_CHECK_OVERFLOW;
                }
                a_st.fee_collected = u256_sub(a_st.fee_collected, a_st.fee_paid);
            }
        } else {
            log_it(ZYR_LOG_WARNING, "[%s] Fee value is invalid, expected %s pointed %s", l_hash.c_str(),
                   s_coins(a_fee_value).c_str(), s_coins(a_st.fee_paid).c_str());
            if (a_st.tax_owed && u256_cmp(a_st.fee_paid, a_st.fee_collected) > 0) {
                log_it(ZYR_LOG_WARNING, "[%s] Fee is greater than sum of inputs", l_hash.c_str());
                return ZYR_LEDGER_CHECK_OVERFLOW;
            }
            return ZYR_LEDGER_TX_FEE_TOO_LOW;
        }
    }
    if (a_st.tax_owed) {
        uint256_t l_expected = {};
        _MULT_256_COIN(a_st.fee_collected, a_st.tax_rate, &l_expected);
        if (u256_cmp(a_st.tax_paid, l_expected) < 0) {
            log_it(ZYR_LOG_WARNING, "[%s] Tax value is invalid, expected %s pointed %s", l_hash.c_str(),
                   s_coins(l_expected).c_str(), s_coins(a_st.tax_paid).c_str());
            return ZYR_LEDGER_TX_TAX_TOO_LOW;
        }
    }
    return 0;
}

// Checks polls, votes and events after the sums and fees have passed, so these callbacks are not
// reached by a transaction that fails on its money.
int s_check_items(tx_check_state &a_st)
{
    int l_ret = 0;
    s_walk(a_st.tx, [&](uint8_t *a_item, size_t) {
        uint8_t l_type = *a_item;
        if (l_type == ZYR_CHAIN_TX_ITEM_TYPE_VOTING || l_type == ZYR_CHAIN_TX_ITEM_TYPE_VOTE) {
            bool l_vote = l_type == ZYR_CHAIN_TX_ITEM_TYPE_VOTE;
            zyr_ledger_voting_verify_callback_t l_verify = zyr_ledger_pvt_voting_verify_callback();
            // A missing voting callback rejects the transaction, and this is tested before the
            // exemptions below, so it applies to removals too.
            if (!l_verify) {
                if (s_debug())
                    log_it(ZYR_LOG_WARNING, l_vote ? "Verificator check error for vote item"
                                                   : "Verificator check error for voting item");
                l_ret = ZYR_LEDGER_TX_NO_VERIFICATOR;
                return false;
            }
            if (l_vote && zyr_ledger_pvt_check_hal(a_st.ledger, a_st.tx_hash))
                return true;
            // The voting check judges whether a poll or vote may be added: for a stored one it
            // answers "already registered" or "already voted". Removal undoes it through the
            // companion callback instead.
            if (a_st.removing)
                return true;
            if (int l_cb = l_verify(a_st.ledger, l_type, a_st.tx, a_st.tx_hash, false)) {
                if (s_debug())
                    log_it(ZYR_LOG_WARNING, l_vote ? "Verificator check error %d for vote"
                                                   : "Verificator check error %d for voting",
                           l_cb);
                l_ret = ZYR_LEDGER_TX_VERIFICATOR_FAILED;
                return false;
            }
        } else if (l_type == ZYR_CHAIN_TX_ITEM_TYPE_EVENT) {
            if (zyr_ledger_pvt_event_verify_add(a_st.ledger, a_st.tx_hash, a_st.tx, false, a_st.for_apply)) {
                l_ret = ZYR_LEDGER_TX_EVENT_FAILED;
                return false;
            }
        }
        return true;
    });
    return l_ret;
}

// Runs the phases in order and returns the first non-zero code. tickers_only leaves out arbitrage
// and ends after the output walk; from_threshold leaves out presence and signature.
int s_run_check(tx_check_state &a_st, uint64_t *a_tag_out, int *a_action_out)
{
    if (!a_st.tickers_only)
        if (int l_ret = s_check_arbitrage(a_st))
            return l_ret;
    if (!a_st.from_threshold)
        if (int l_ret = s_check_presence(a_st, a_tag_out, a_action_out))
            return l_ret;
    // Filled before the inputs are checked, so a caller gets the tag even when a later step
    // rejects the transaction. If no tag can be deduced, the caller's variables keep their values.
    if (a_tag_out) {
        int l_action = ZYR_LEDGER_TX_ACTION_UNKNOWN;
        uint64_t l_tag = 0;
        if (zyr_ledger_deduct_tx_tag(a_st.ledger, a_st.tx, nullptr, &l_tag, &l_action)) {
            *a_tag_out = l_tag;
            if (a_action_out)
                *a_action_out = l_action;
        }
    }
    if (int l_ret = s_check_inputs(a_st))
        return l_ret;
    if (int l_ret = s_settle_main_ticker(a_st))
        return l_ret;

    uint256_t l_fee_value = {};
    zyr_chain_addr_t l_fee_addr = {};
    uint64_t l_net_id = a_st.ledger->net ? a_st.ledger->net->id : 0;
    // A fee is demanded only when the network names both a non-zero value and a non-blank address.
    // l_fee_addr is handed to the output walk, which is why this precedes it.
    a_st.fee_required = zyr_chain_net_tx_get_fee(l_net_id, &l_fee_value, &l_fee_addr) && !u256_is_zero(l_fee_value) &&
                        !zyr_chain_addr_is_blank(&l_fee_addr);
    // Tax can be owed only by a transaction that spends FEE outputs and whose signer is known. It
    // also needs a stake record with a non-zero rate and a non-blank address; otherwise tax_owed
    // is left as it was and no tax is asked.
    if (a_st.fee_collection && tx_check_signer_hash(a_st)) {
        const zyr_chain_net_t *l_node = zyr_chain_net_by_id(l_net_id);
        uint256_t l_rate = {};
        zyr_chain_addr_t l_addr = {};
        // The network record's answer (the stake registry's unless the node set one of its own).
        bool l_staked = l_node && l_node->stake_by_pkey_hash &&
                        l_node->stake_by_pkey_hash(l_net_id, &a_st.signer_hash, &l_rate, &l_addr);
        if (l_staked &&
            !zyr_chain_addr_is_blank(&l_addr) && !u256_is_zero(l_rate)) {
            a_st.tax_owed = true;
            a_st.tax_rate = l_rate;
            a_st.sovereign_addr = l_addr;
        }
    }
    int l_ret = 0;
    s_walk(a_st.tx, [&](uint8_t *a_item, size_t) {
        if (!s_is_out(*a_item))
            return true;
        // The stored pointers lead into the transaction's own item area, so they are valid as long
        // as the transaction is.
        try {
            a_st.outs.push_back(a_item);
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
            l_ret = ZYR_LEDGER_CHECK_NO_MEMORY;
            return false;
        }
        l_ret = s_check_output(a_st, a_item, l_fee_addr);
        return l_ret == 0;
    });
    if (l_ret || a_st.tickers_only)
        return l_ret;
    if ((l_ret = s_check_balance(a_st)))
        return l_ret;
    if ((l_ret = s_check_fee_tax(a_st, l_fee_value)))
        return l_ret;
    return s_check_items(a_st);
}

} // namespace

namespace zyr_ledger_detail {

// The ticker field need not be zero-terminated: at most ZYR_CHAIN_TICKER_SIZE_MAX bytes are read,
// and a full field gives a string of that length.
std::string ticker_of(const char *a_field)
{
    return std::string(a_field, strnlen(a_field, ZYR_CHAIN_TICKER_SIZE_MAX));
}

// Adds to the row of that ticker or appends a new one, which keeps tickers unique, as
// s_check_balance requires. Rows stay in order of first appearance, which s_srv_dex_main_ticker
// depends on. A sum past 256 bits fails instead of wrapping, so a wrapped total cannot be made to
// match the other side.
int tx_check_sum_add(ticker_sums &a_sums, const std::string &a_ticker, uint256_t a_value)
{
    for (auto &r : a_sums.rows)
        if (r.first == a_ticker) {
            if (zyr_uint256_add_checked(r.second, a_value, &r.second)) {
                if (s_debug())
                    log_it(ZYR_LOG_WARNING, "Sum result overflow for tx_add_check with ticker %s", a_ticker.c_str());
                return ZYR_LEDGER_CHECK_OVERFLOW;
            }
            return 0;
        }
    try {
        a_sums.rows.emplace_back(a_ticker, a_value);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return ZYR_LEDGER_CHECK_NO_MEMORY;
    }
    return 0;
}

// The entry goes into a_st.bound before the input is checked, so the state holds it even if a
// later test fails and callers must not free it. If the list cannot grow, the entry is released
// here and NULL is returned. The remaining fields start as zero.
zyr_ledger_bound_input_t *tx_check_bound_new(tx_check_state &a_st, uint8_t a_type)
{
    auto *l_bound = (zyr_ledger_bound_input_t *)calloc(1, sizeof(zyr_ledger_bound_input_t));
    if (l_bound) {
        try {
            a_st.bound.push_back(l_bound);
        } catch (const std::bad_alloc &) {
            free(l_bound);
            l_bound = nullptr;
        }
    }
    if (!l_bound) {
        zyr_log_alloc_error();
        return nullptr;
    }
    l_bound->item_type = a_type;
    return l_bound;
}

// Computes the hash of the first signature's key once and keeps it in the state. Only a success is
// remembered; without a usable signature each call tries again and returns false.
bool tx_check_signer_hash(tx_check_state &a_st)
{
    if (a_st.signer_hash_known)
        return true;
    const zyr_sign_t *l_sign = s_first_sign(a_st.tx);
    a_st.signer_hash_known = l_sign && zyr_sign_get_pkey_hash(l_sign, &a_st.signer_hash);
    return a_st.signer_hash_known;
}

} // namespace zyr_ledger_detail

// Sets up the state and turns a memory failure anywhere in the run into
// ZYR_LEDGER_CHECK_NO_MEMORY, so no std::bad_alloc from the run reaches a C caller. Lists and main
// ticker are written on success only, while the tag and action may be set on failure too. Each
// output argument may be NULL.
int zyr_ledger_tx_cache_check(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, const zyr_hash_fast_t *tx_hash,
                              bool from_threshold, zyr_list_t **bound_list_out, zyr_list_t **out_list_out,
                              char *main_ticker_out, uint64_t *tag_out, int *action_out, bool removing,
                              bool for_apply)
{
    if (!ledger || !tx || !tx_hash) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "s_tx_cache_check", __LINE__, c_error_sanity_check);
        return ZYR_LEDGER_CHECK_BAD_ARGS;
    }
    tx_check_state l_st;
    l_st.ledger = ledger;
    l_st.tx = tx;
    l_st.tx_hash = tx_hash;
    l_st.from_threshold = from_threshold;
    l_st.removing = removing;
    l_st.for_apply = for_apply;
    int l_ret;
    try {
        l_ret = s_run_check(l_st, tag_out, action_out);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        l_ret = ZYR_LEDGER_CHECK_NO_MEMORY;
    }
    if (l_ret)
        return l_ret;
    // Left untouched when the transaction has no main ticker, so the caller should clear the
    // buffer beforehand. At most nine characters and the terminator are written.
    if (main_ticker_out && !l_st.main_ticker.empty())
        snprintf(main_ticker_out, ZYR_CHAIN_TICKER_SIZE_MAX, "%.9s", l_st.main_ticker.c_str());
    if (bound_list_out) {
        zyr_list_t *l_list = nullptr;
        for (zyr_ledger_bound_input_t *b : l_st.bound)
            l_list = zyr_list_append(l_list, b);
        // The entries now belong to the caller's list. Clearing the state's list leaves them with
        // one holder; without bound_list_out they stay with the state.
        l_st.bound.clear();
        *bound_list_out = l_list;
    }
    if (out_list_out) {
        zyr_list_t *l_list = nullptr;
        // Unlike the bound entries, these are pointers into the transaction and must not be freed
        // one by one.
        for (uint8_t *o : l_st.outs)
            l_list = zyr_list_append(l_list, o);
        *out_list_out = l_list;
    }
    return 0;
}

// Checks a transaction for the mempool without applying it: removing and for_apply are both false
// and no results are asked for.
int zyr_ledger_tx_add_check(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, size_t datum_size,
                            const zyr_hash_fast_t *tx_hash)
{
    if (!ledger || !tx) {
        zyr_log_sanity();
        return ZYR_LEDGER_CHECK_BAD_ARGS;
    }
    size_t l_size = zyr_chain_datum_tx_get_size(tx);
    // The item walks trust the size in the transaction's own header, so the size derived from it
    // has to agree with the bytes actually delivered before any item is read. Both a shorter and a
    // longer datum are refused.
    if (l_size != datum_size) {
        log_it(ZYR_LOG_WARNING, "Inconsistent datum TX: datum size %zu != tx size %zu", datum_size, l_size);
        return ZYR_LEDGER_CHECK_BAD_SIZE;
    }
    if (!tx_hash) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "s_tx_cache_check", __LINE__, c_error_sanity_check);
        if (s_debug() && zyr_log_level_get() <= ZYR_LOG_NOTICE)
            log_it(ZYR_LOG_NOTICE, "Ledger TX adding check not passed for TX %s: error %s", "",
                   zyr_ledger_check_code_text(ZYR_LEDGER_CHECK_BAD_ARGS));
        return ZYR_LEDGER_CHECK_BAD_ARGS;
    }
    int l_ret = zyr_ledger_tx_cache_check(ledger, tx, tx_hash, false, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          false, false);
    if (s_debug()) {
        if (!l_ret)
            log_it(ZYR_LOG_INFO, "Ledger TX adding check passed for TX %s", zyr_ledger_detail::hash_text(*tx_hash).c_str());
        else
            log_it(ZYR_LOG_NOTICE, "Ledger TX adding check not passed for TX %s: error %s", zyr_ledger_detail::hash_text(*tx_hash).c_str(),
                   zyr_ledger_check_code_text(l_ret));
    }
    return l_ret;
}

int zyr_ledger_net_tx_add_check(void *net, zyr_chain_datum_tx_t *tx, size_t tx_size, const zyr_hash_fast_t *tx_hash)
{
    zyr_ledger_t *l_ledger = net ? ((zyr_chain_net_t *)net)->ledger : nullptr;
    if (!l_ledger) {
        zyr_log_sanity();
        return ZYR_LEDGER_CHECK_BAD_ARGS;
    }
    return zyr_ledger_tx_add_check(l_ledger, tx, tx_size, tx_hash);
}

// Gives one ticker per output item. Inputs are still resolved, so a missing previous transaction,
// a locked output or a wrong owner returns an error.
int zyr_node::tx_out_tickers(zyr_ledger_t *ledger, const zyr_chain_datum_tx_t *tx, std::vector<std::string> *tickers)
{
    if (tickers)
        tickers->clear();
    if (!ledger || !tx || !tickers)
        return ZYR_LEDGER_CHECK_BAD_ARGS;
    zyr_hash_fast_t l_hash = {};
    zyr_chain_datum_tx_get_hash(tx, &l_hash);
    // The check's own walk, as for a transaction whose inputs may already be spent (the removal
    // of one walks so): the tickers do not hang on it, and the check that asks may be that of a
    // removal. Neither presence nor signatures are asked.
    tx_check_state l_st;
    l_st.ledger = ledger;
    l_st.tx = const_cast<zyr_chain_datum_tx_t *>(tx);  // read only
    l_st.tx_hash = &l_hash;
    l_st.from_threshold = true;
    l_st.removing = true;
    l_st.tickers_only = true;
    int l_ret;
    // The list is handed over whatever the code is. After an error it may hold just the outputs
    // reached before the failure, so the return value has to be looked at first.
    try {
        l_ret = s_run_check(l_st, nullptr, nullptr);
        *tickers = std::move(l_st.out_tickers);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        l_ret = ZYR_LEDGER_CHECK_NO_MEMORY;
    }
    return l_ret;
}

// Runs the full check to learn the main ticker, so a transaction that fails it gives an empty
// ticker. One already in the ledger is the exception: its stored ticker is returned, while
// result_out still says ZYR_LEDGER_TX_ALREADY_CACHED.
zyr_ledger_ticker_t zyr_ledger_tx_calculate_main_ticker_(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx,
                                                         int *result_out)
{
    zyr_ledger_ticker_t l_ticker = {};
    zyr_hash_fast_t l_hash = {};
    int l_ret = ZYR_LEDGER_CHECK_BAD_ARGS;
    if (!ledger || !tx)
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "s_tx_cache_check", __LINE__, c_error_sanity_check);
    else {
        zyr_chain_datum_tx_get_hash(tx, &l_hash);
        l_ret = zyr_ledger_tx_cache_check(ledger, tx, &l_hash, false, nullptr, nullptr, l_ticker.s, nullptr, nullptr,
                                          false, false);
        if (l_ret == ZYR_LEDGER_TX_ALREADY_CACHED) {
            const char *l_stored = zyr_ledger_tx_get_token_ticker_by_hash(ledger, &l_hash);
            if (l_stored)
                snprintf(l_ticker.s, sizeof l_ticker.s, "%.9s", l_stored);
        }
    }
    if (result_out)
        *result_out = l_ret;
    return l_ticker;
}

// Returns 0 when registered, 1 when the subtype already has a verificator, which is kept, -1
// without a check callback and -2 when out of memory. The added and deleted callbacks may be NULL
// as far as registration goes.
int zyr_ledger_verificator_add(zyr_chain_tx_out_cond_subtype_t subtype, zyr_ledger_cond_check_callback_t check,
                               zyr_ledger_cond_added_callback_t added, zyr_ledger_cond_deleted_callback_t deleted)
{
    if (!check)
        return -1;
    std::unique_lock l_lock(s_verificators_rwlock);
    try {
        auto [l_it, l_new] = s_verificators.try_emplace(subtype, zyr_ledger_verificator{subtype, check, added, deleted});
        if (!l_new) {
            log_it(ZYR_LOG_WARNING, "Verificator for conditional output subtype %d already registered, kept",
                   (int)subtype);
            return 1;
        }
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -2;
    }
    return 0;
}

// Returns -1 if the subtype had no verificator. A check that has already copied the entry may
// still call it after this returns, so the callback has to remain callable.
int zyr_ledger_verificator_remove(zyr_chain_tx_out_cond_subtype_t subtype)
{
    std::unique_lock l_lock(s_verificators_rwlock);
    return s_verificators.erase(subtype) ? 0 : -1;
}

// Copies the entry instead of returning a pointer, which a concurrent removal could leave
// dangling. When nothing is found, out is not written.
bool zyr_ledger_pvt_verificator_find(int subtype, zyr_ledger_verificator *out)
{
    std::shared_lock l_lock(s_verificators_rwlock);
    auto l_it = s_verificators.find(subtype);
    if (l_it == s_verificators.end())
        return false;
    *out = l_it->second;
    return true;
}
