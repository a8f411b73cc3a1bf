/*
 * Stake locks. Hold: a value of a token is locked until an unlock date in a stake_lock
 * output, and the sender receives delegated tokens ("m" and the ticker) at 0.001 per locked
 * coin through an emission input. Take: after the date the locked output is spent, the value
 * returns to the sender and the delegated tokens received for it are burnt (sent to the blank
 * address).
 */
#include "chain/wallet/zyr_chain_tx_compose_internal.h"

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_time.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

// Composes the hold and take transactions in two layers: the functions taking text parse it and
// check it against the node's answers and the clock, then the datum functions select inputs and
// add the items. Both directions derive the delegated ticker and value with the same two helpers,
// so a take burns the amount its hold emitted. The take reads value, ticker, unlock time and
// output index from the fetched hold rather than from its caller. Chained checks record the first
// failure in the config, and the reply status is tested before work continues.
#define LOG_TAG "zyr_chain_tx_compose"

using namespace zyr_compose;

namespace {

constexpr uint64_t c_srv_uid_stake_lock = 0x12;
// The number is 10^15. It serves as the factor in the overflow bound of s_delegated_value, while
// the result there comes from a plain division by 1000.
constexpr uint64_t c_rate_scale = 1000000000000000ull;  // 10^18 / 0.001 rate in coin arithmetic

// "m" and the ticker, cut to 9 characters.
std::string s_delegated_ticker(const char *ticker)
{
    // The ticker must not be null; the callers check that first. With the 9-character limit
    // "ABCDEFGHI" becomes "mABCDEFGH", so tickers that share their first eight characters also
    // share a delegated ticker.
    std::string t = std::string("m") + ticker;
    return t.substr(0, ZYR_CHAIN_TICKER_SIZE_MAX - 1);
}

// value × 0.001 in coin arithmetic (value / 1000 mivanto); zero also when the product overflows.
uint256_t s_delegated_value(uint256_t value)
{
    // The bound is the largest value whose product with 10^15 still fits in 256 bits. Above it
    // zero is returned, which the callers treat as an invalid amount.
    if (compare(value, div_small(uint256_max, c_rate_scale)) > 0)
        return uint256_0;
    // The division rounds down: 2500 gives 2, and anything below 1000 gives zero and is therefore
    // refused by the callers.
    return div_small(value, 1000);
}

// Reinvest percentage: 0 on success with *out set, else -9.
int s_reinvest(const char *text, uint256_t *out)
{
    *out = uint256_0;
    // Reinvesting is optional: without a text the percentage stays zero and the call succeeds.
    if (!text)
        return 0;
    uint256_t limit = zyr_uint256_scan_decimal("100.0");
    uint256_t decimal = zyr_uint256_scan_decimal(text);
    // A nonzero decimal reading settles the matter, and the limit of 100 itself is allowed. A zero
    // reading falls through to the whole-number parse below.
    if (!is_zero(decimal)) {
        if (compare(decimal, limit) > 0)
            return -9;
        *out = decimal;
        return 0;
    }
    char *end = nullptr;
    long long whole = strtoll(text, &end, 10);
    if (end == text)
        return 0;
    // The sign is checked before the cast, since a negative number cast to unsigned would turn
    // into a huge percentage. For example, -5 and 101 both give -9.
    if (whole < 0 || whole > 100)
        return -9;
    *out = zyr_uint256_decimal_from_uint64((uint64_t)whole);
    return 0;
}

}  // namespace

// Assembles the hold from already checked values. The ticker inputs cover the locked value, an
// emission input backs the delegated tokens, and fees come either from the same inputs or from a
// second list, depending on whether the locked ticker is the native one. The caller must supply a
// nonzero delegated_value, as it is not checked here.
zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_stake_lock_hold(const zyr_chain_addr_t *wallet_addr,
                                                                 const char *ticker, uint256_t value, uint256_t fee,
                                                                 uint64_t time_staking, uint256_t reinvest_percent,
                                                                 const char *delegated_ticker,
                                                                 uint256_t delegated_value, uint64_t chain_id,
                                                                 zyr_chain_tx_compose_config_t *config)
{
    if (!config) {
        zyr_log_sanity();
        return nullptr;
    }
    if (!config->net_name || !wallet_addr || is_zero(value) || !ticker || !delegated_ticker)
        return fail(config, -11, "Invalid parameters\n");
    bool native = !strcmp(ticker, config->native_ticker);
    net_fee nf;
    uint256_t fee_total;
    if (int rc = get_fee_total(config, nf, fee, &fee_total))
        return rc > 0 ? fail(config, -1, "Not enough funds to pay fee") : nullptr;
    json_object *native_outs = zyr_get_remote_tx_outs(config->native_ticker, wallet_addr, config);
    if (!native_outs) {
        log_it(ZYR_LOG_ERROR, "can't get remote tx outs");
        return nullptr;
    }
    scratch w(config);
    w.keep(native_outs);
    // For the native ticker both names refer to one object, so json_object_get takes a second
    // reference and each keep has its own to give up.
    json_object *outs =
        w.keep(native ? json_object_get(native_outs) : zyr_get_remote_tx_outs(ticker, wallet_addr, config));
    zyr_list_t *main_list = nullptr, *fee_list = nullptr;
    uint256_t needed = value, collected = uint256_0, fee_collected = uint256_0;
    if (!outs) {
        log_it(ZYR_LOG_ERROR, "can't get remote tx outs");
        return nullptr;
    }
    // With the native ticker one selection must cover both amounts: locking 100 with total fees of
    // 0.06 needs 100.06. An overflowing sum is refused. For another ticker needed stays at 100 and
    // the fees get their own native inputs.
    if (native) {
        if (!add(needed, fee_total, &needed))
            return w.bail(-2, "Not enough funds to transfer");
    } else if (!is_zero(fee_total) && !(fee_list = w.keep(select(native_outs, fee_total, &fee_collected)))) {
        return w.bail(-1, "Not enough funds to pay fee");
    }
    if (!(main_list = w.keep(select(outs, needed, &collected))))
        return w.bail(-2, "Not enough funds to transfer");
    // This is a reference to w.tx, not a copy. The add calls receive the pointer's address and may
    // change it, and w has to see the current one in bail and release.
    zyr_chain_datum_tx_t *&tx = w.tx;
    tx = zyr_chain_datum_tx_create();
    if (!tx || !append_inputs(&tx, main_list, collected) || (fee_list && !append_inputs(&tx, fee_list, fee_collected)))
        return w.bail(-2, "Not enough funds to transfer");
    // The emission input names a blank previous transaction because the delegated tokens are
    // created here rather than spent from an earlier output.
    zyr_hash_fast_t blank = {};
    zyr_chain_tx_in_ems_t *ems = zyr_chain_datum_tx_item_in_ems_create(chain_id, &blank, delegated_ticker);
    // One rc carries through both items: if the emission input cannot be created or added, the
    // lock is not created either, and the single test below catches all these cases. Each item is
    // freed right after the add call, and freeing null does nothing.
    int rc = ems ? zyr_chain_datum_tx_add_item(&tx, ems) : -1;
    free(ems);
    zyr_chain_tx_out_cond_t *lock = rc == 1 ? zyr_chain_datum_tx_item_out_cond_create_srv_stake_lock(
                                                  c_srv_uid_stake_lock, value, time_staking, reinvest_percent)
                                            : nullptr;
    rc = lock ? zyr_chain_datum_tx_add_item(&tx, lock) : -1;
    free(lock);
    if (rc != 1)
        return w.bail(-3, "Cant add conditional output\n");
    if (nf.used && zyr_chain_datum_tx_add_out_std_item(&tx, nf.addr, nf.value, config->native_ticker, 0) != 1)
        return w.bail(-4, "Cant add network fee output\n");
    if (!is_zero(fee) && zyr_chain_datum_tx_add_fee_item(&tx, fee) != 1)
        return w.bail(-5, "Cant add validator's fee output\n");
    // Change in the locked ticker. Since needed already includes the fees in the native case,
    // inputs of 150 against 100.06 return 49.94; for another ticker, 150 against 100 return 50.
    uint256_t back = sub(collected, needed);
    if (!is_zero(back) && zyr_chain_datum_tx_add_out_std_item(&tx, wallet_addr, back, ticker, 0) != 1)
        return w.bail(-6, "Cant add coin back output for main ticker\n");
    // This list exists only when a non-native ticker is locked and the fees are not zero, so its
    // change is settled separately in the native ticker.
    if (fee_list) {
        uint256_t fee_back = sub(fee_collected, fee_total);
        if (!is_zero(fee_back) &&
            zyr_chain_datum_tx_add_out_std_item(&tx, wallet_addr, fee_back, config->native_ticker, 0) != 1)
            return w.bail(-7, "Cant add coin back output for native ticker\n");
    }
    // No inputs were selected for this ticker; the amount is covered by the emission input added
    // above.
    if (zyr_chain_datum_tx_add_out_std_item(&tx, wallet_addr, delegated_value, delegated_ticker, 0) != 1)
        return w.bail(-8, "Cant add delegated token emission output\n");
    return w.release();
}

// The checks run from cheap to costly: token list and amounts first, then the date and percentage,
// then the wallet balance. Composing starts when all have passed.
json_object *zyr_chain_tx_compose_stake_lock_hold(const zyr_chain_tx_compose_node_t *node, uint64_t chain_id,
                                                  const char *ticker, const zyr_chain_addr_t *wallet_addr,
                                                  const char *value, const char *time_staking, const char *,
                                                  const char *fee, const char *reinvest_percent)
{
    zyr_chain_tx_compose_config_t *config = zyr_chain_tx_compose_config_init(node);
    if (!config)
        return config_failure(-1, "Can't create compose config");
    if (!ticker || !wallet_addr) {
        fail(config, -11, "Invalid parameters\n");
        return finish(config, nullptr);
    }
    const char *words[] = {"list", "coins", "-net", node->net_name};
    json_object *coins = zyr_chain_tx_compose_rpc_request(config, "ledger", words, 4);
    if (!coins) {
        fail(config, -1, "Can't get coins");
        return finish(config, nullptr);
    }
    std::string delegated_ticker = s_delegated_ticker(ticker);
    uint256_t value_v = zyr_chain_tx_compose_amount_from_str(value), delegated = uint256_0, fee_v = uint256_0;
    uint256_t reinvest = uint256_0;
    // The order of the chain matters, because delegated and fee_v are assigned inside its
    // conditions. They hold usable values only if every earlier check passed, which the status
    // test after the chain ensures.
    if (!zyr_chain_tx_compose_check_token_in_ledger(coins, ticker))
        fail(config, -2, "Invalid token '%s'\n", ticker);
    else if (is_zero(value_v))
        fail(config, -3, "Invalid coins format\n");
    else if (!zyr_chain_tx_compose_check_token_in_ledger(coins, delegated_ticker.c_str()))
        fail(config, -4, "No delegated token found\n");
    else if (is_zero(delegated = s_delegated_value(value_v)))
        fail(config, -5, "Invalid coins format\n");
    else if (is_zero(fee_v = zyr_chain_tx_compose_amount_from_str(fee)))
        fail(config, -7, "Invalid fee format\n");
    // The list is released before the status test so that the early return does not leak it.
    json_object_put(coins);
    if (!zyr_chain_tx_compose_reply_ok(config->response_handler))
        return finish(config, nullptr);

    const char *date = time_staking ? time_staking : "";
    // The date is six characters with the month at offset 2 and the day at offset 4, so "301231"
    // gives month 12 and day 31. Another length gives zero here and is refused by the first check
    // below, which also handles a null date turned into an empty text.
    int month = strlen(date) == 6 ? atoi(std::string(date + 2, 2).c_str()) : 0;
    int day = strlen(date) == 6 ? atoi(std::string(date + 4, 2).c_str()) : 0;
    zyr_time_t unlock = 0;
    if (strlen(date) != 6)
        fail(config, -8, "Invalid time staking format\n");
    else if (month < 1 || month > 12)
        fail(config, -8, "Invalid time staking month\n");
    else if (day < 1 || day > 31)
        fail(config, -8, "Invalid time staking day\n");
    else if (!(unlock = zyr_time_from_str_simplified(date)))
        fail(config, -8, "Invalid time staking\n");
    else if (unlock < (zyr_time_t)zyr_clock_wall_s())
        fail(config, -8, "Time staking is in the past\n");
    else if (s_reinvest(reinvest_percent, &reinvest))
        fail(config, -9, "Invalid reinvest percentage\n");
    if (!zyr_chain_tx_compose_reply_ok(config->response_handler))
        return finish(config, nullptr);

    // The address text is kept in a local because info_words points into it during the request.
    zyr_chain_addr_str_t addr_text = zyr_chain_addr_to_str_static_(wallet_addr);
    const char *info_words[] = {"info", "-addr", addr_text.s, "-net", node->net_name};
    json_object *info = zyr_chain_tx_compose_rpc_request(config, "wallet", info_words, 5);
    uint256_t balance = zyr_chain_tx_compose_balance_from_json(info, ticker);
    json_object_put(info);
    // This compares the balance with the locked value alone. A wallet that holds the value but not
    // the fees passes here and is turned down later, when inputs are selected.
    if (compare(balance, value_v) < 0) {
        fail(config, -12, "Insufficient funds in wallet\n");
        return finish(config, nullptr);
    }
    return finish(config,
                  zyr_chain_tx_compose_datum_stake_lock_hold(wallet_addr, ticker, value_v, fee_v, unlock, reinvest,
                                                             delegated_ticker.c_str(), delegated, chain_id, config));
}

// Assembles the take. The value must equal that of the locked output, because the amounts paid out
// are computed from it and not read again. With the native ticker the fees are cut from the
// returned value; otherwise they need native inputs of their own.
zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_stake_lock_take(const zyr_chain_addr_t *wallet_addr,
                                                                 const zyr_hash_fast_t *stake_tx_hash, uint32_t out_idx,
                                                                 const char *ticker, uint256_t value, uint256_t fee,
                                                                 const char *delegated_ticker,
                                                                 uint256_t delegated_value,
                                                                 zyr_chain_tx_compose_config_t *config)
{
    if (!config) {
        zyr_log_sanity();
        return nullptr;
    }
    static const zyr_hash_fast_t zero = {};
    if (!wallet_addr || !stake_tx_hash || !memcmp(stake_tx_hash, &zero, sizeof(zero)) || !ticker || !delegated_ticker)
        return fail(config, -1, "Invalid parameters\n");
    bool native = !strcmp(ticker, config->native_ticker);
    net_fee nf;
    uint256_t fee_total;
    if (int rc = get_fee_total(config, nf, fee, &fee_total))
        return rc > 0 ? fail(config, -3, "Total fee more than stake\n") : nullptr;
    scratch w(config);
    // The delegated outputs are requested only after the native ones arrived, and the take stops
    // unless both are there, even if the fees will come out of the stake.
    json_object *native_outs = w.keep(zyr_get_remote_tx_outs(config->native_ticker, wallet_addr, config));
    json_object *delegated_outs =
        native_outs ? w.keep(zyr_get_remote_tx_outs(delegated_ticker, wallet_addr, config)) : nullptr;
    zyr_list_t *fee_list = nullptr, *delegated_list = nullptr;
    zyr_chain_datum_tx_t *&tx = w.tx;
    uint256_t fee_collected = uint256_0, delegated_collected = uint256_0;
    if (!native_outs || !delegated_outs) {
        log_it(ZYR_LOG_ERROR, "can't get remote tx outs");
        return nullptr;
    }
    if (!is_zero(fee_total)) {
        // The stake must cover the fees before they are subtracted further down, or the
        // subtraction would go below zero. Equality is allowed and leaves nothing to return.
        if (native && compare(value, fee_total) < 0)
            return w.bail(-3, "Total fee more than stake\n");
        if (!native && !(fee_list = w.keep(select(native_outs, fee_total, &fee_collected))))
            return w.bail(-2, "Not enough funds to pay fee");
    }
    // The delegated tokens to burn must come from the wallet's own outputs, so a wallet that has
    // passed them on cannot complete the take.
    if (!is_zero(delegated_value) &&
        !(delegated_list = w.keep(select(delegated_outs, delegated_value, &delegated_collected))))
        return w.bail(-2, "Not enough funds to pay fee");
    tx = zyr_chain_datum_tx_create();
    // The locked output is the first input, followed by the delegated tokens and then the fee
    // inputs. The lists are null when their amount is zero or, for fees, when the stake pays them.
    if (!tx || zyr_chain_datum_tx_add_in_cond_item(&tx, stake_tx_hash, out_idx, 0) != 1 ||
        (delegated_list && !append_inputs(&tx, delegated_list, delegated_collected)) ||
        (fee_list && !append_inputs(&tx, fee_list, fee_collected)))
        return w.bail(-1, "Invalid parameters\n");
    if (nf.used && zyr_chain_datum_tx_add_out_std_item(&tx, nf.addr, nf.value, config->native_ticker, 0) != 1)
        return w.bail(-4, "Can't add network fee output\n");
    if (!is_zero(fee) && zyr_chain_datum_tx_add_fee_item(&tx, fee) != 1)
        return w.bail(-5, "Can't add validator's fee output\n");
    if (native) {
        // A native stake of 100 with total fees of 0.06 returns 99.94.
        uint256_t back = sub(value, fee_total);
        if (!is_zero(back) && zyr_chain_datum_tx_add_out_std_item(&tx, wallet_addr, back, ticker, 0) != 1)
            return w.bail(-7, "Can't add coin back output for main ticker\n");
    } else {
        if (zyr_chain_datum_tx_add_out_std_item(&tx, wallet_addr, value, ticker, 0) != 1)
            return w.bail(-7, "Can't add coin back output for main ticker\n");
        // Without a fee list both operands are zero here, so the subtraction is harmless and no
        // output is added.
        uint256_t fee_back = sub(fee_collected, fee_total);
        if (fee_list && !is_zero(fee_back) &&
            zyr_chain_datum_tx_add_out_std_item(&tx, wallet_addr, fee_back, config->native_ticker, 0) != 1)
            return w.bail(-8, "Can't add coin back output for native ticker\n");
    }
    if (!is_zero(delegated_value)) {
        // The blank address receives exactly delegated_value, and the rest of the selected tokens
        // returns to the wallet. Burning 0.1 out of collected outputs worth 0.25 leaves 0.15 as
        // change.
        static const zyr_chain_addr_t blank = {};
        if (zyr_chain_datum_tx_add_out_std_item(&tx, &blank, delegated_value, delegated_ticker, 0) != 1)
            return w.bail(-9, "Can't add burning output for delegated value\n");
        uint256_t back = sub(delegated_collected, delegated_value);
        if (!is_zero(back) && zyr_chain_datum_tx_add_out_std_item(&tx, wallet_addr, back, delegated_ticker, 0) != 1)
            return w.bail(-10, "Can't add coin back output for delegated ticker\n");
    }
    return w.release();
}

// Needs just the hash of the hold, the wallet and a fee, since the other terms come from the
// fetched transaction. The unlock time is checked here and not in the datum function, so a direct
// caller of that one has to check it.
json_object *zyr_chain_tx_compose_stake_lock_take(const zyr_chain_tx_compose_node_t *node,
                                                  const zyr_chain_addr_t *wallet_addr, const char *tx_hash,
                                                  const char *fee)
{
    zyr_chain_tx_compose_config_t *config = zyr_chain_tx_compose_config_init(node);
    if (!config)
        return config_failure(-1, "Unable to init config\n");
    zyr_hash_fast_t hash;
    if (!tx_hash || zyr_chain_hash_fast_from_str(tx_hash, &hash)) {
        fail(config, -2, "Invalid transaction hash\n");
        return finish(config, nullptr);
    }
    std::string hash_text = hash_hex(hash);
    datum_info hold;
    fetch_datum(config, hash_text, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK, true, true, false, hold);
    if (!hold.found) {
        log_it(ZYR_LOG_ERROR, "failed to get datum info from rpc");
        return finish(config, nullptr);
    }
    // Recomputing from the locked value gives the same amount the hold emitted: 5000 units locked
    // give 5 to burn in both directions.
    uint256_t value = hold.cond->value, delegated = s_delegated_value(value), fee_v = uint256_0;
    uint64_t unlock = hold.cond->subtype_body.srv_stake_lock.time_unlock;
    // This refers into hold, which therefore has to stay alive until the composing call has
    // returned.
    const std::string &ticker = hold.ticker;
    int idx = hold.idx;
    std::string delegated_ticker = s_delegated_ticker(ticker.c_str());
    if (is_zero(delegated))
        fail(config, -9, "Invalid coins format\n");
    else if (is_zero(fee_v = zyr_chain_tx_compose_amount_from_str(fee)))
        fail(config, -10, "Invalid fee format\n");
    else if (unlock > (uint64_t)zyr_clock_wall_s())
        fail(config, -13, "Not enough time has passed for unlocking\n");
    if (!zyr_chain_tx_compose_reply_ok(config->response_handler))
        return finish(config, nullptr);
    // The locked output is spent at the index the node's transaction holds it (the first
    // output of a hold).
    return finish(config,
                  zyr_chain_tx_compose_datum_stake_lock_take(wallet_addr, &hash, (uint32_t)idx, ticker.c_str(), value,
                                                             fee_v, delegated_ticker.c_str(), delegated, config));
}
