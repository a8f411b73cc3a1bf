/*
 * Transfer composition: a token transfer from one sender to one or more receivers, each with
 * its own amount and optional time lock, paying the validator fee and the network fee from
 * the sender's unspent outputs as the node lists them, with change back to the sender.
 *
 * The public call only reads and checks the user's texts; the worker does the node queries
 * and builds the transaction. A receiver must be a real address of the context's network:
 * the blank address would burn the coins and another network's address would send them
 * where they cannot arrive. A failed fee query fails the transfer: composing without the
 * network fee the node expects would give a transaction the network refuses.
 */
#include "chain/wallet/zyr_chain_tx_compose.h"
#include "chain/common/zyr_chain_net_tx_json_read.h"
#include "chain/wallet/zyr_chain_tx_compose_internal.h"

#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "chain/wallet/zyr_chain_wallet_tx_signer.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_time.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Turns a transfer request into unsigned transaction JSON, or into an errors reply. Both public
// entries build a context with s_config, validate their input and meet in s_compose, which parses
// the receivers and calls zyr_chain_tx_compose_datum_tx_create. That worker queries the node for
// the network fee first, then for the sender's outputs, because the fee decides how much has to be
// collected. Failures are recorded through s_fail in the context's reply, and the JSON form is
// written only while that reply holds no errors. The context belongs to one call and ends when its
// reply is returned.
#define LOG_TAG "zyr_chain_tx_compose"

using namespace zyr_tx_json;

namespace {

// Tag of the record in which the worker stores how many receivers the transfer has; it is written
// only when there is more than one.
constexpr uint16_t c_tsd_receivers_count = 0x13;

// Counts separators, not entries: n commas stand for n + 1 entries, so an empty text gives 0 and
// still means one entry.
size_t s_count_commas(const char *text)
{
    size_t n = 0;
    for (; *text; ++text)
        n += *text == ',';
    return n;
}

// Adds the failure to the reply the user sees and, when log_line is not NULL, writes a separate
// line to the log. It returns the code so that a checker can report and return in one statement;
// it does not stop the caller, which must return by itself.
int s_fail(zyr_chain_tx_compose_config_t *config, int code, const char *message, const char *log_line)
{
    if (log_line)
        log_it(ZYR_LOG_ERROR, "%s", log_line);
    // The message goes through "%s" because the function takes a format: a percent sign in a
    // message must not be read as a conversion.
    zyr_chain_tx_compose_error_add(config->response_handler, code, "%s", message);
    return code;
}

// A receiver must be a real address of the context's network; 0 or the error added.
int s_check_receiver(zyr_chain_tx_compose_config_t *config, const zyr_chain_addr_t *to)
{
    // A non-zero result means the checksum does not match.
    if (zyr_chain_addr_check_sum(to))
        return s_fail(config, -2, "Invalid destination address", "invalid destination address");
    if (zyr_chain_addr_is_blank(to))
        return s_fail(config, -2, "Destination address is blank ('null'): refused, the coins would be burnt",
                      "blank destination address refused");
    if (to->net_id != config->net_id)
        return s_fail(config, -2, "Destination address belongs to another network",
                      "destination address of another network refused");
    return 0;
}

void s_spendable_free(zyr_list_t *list) { zyr_list_free_full(list, free); }

} // namespace

// Checks the input, queries the fee and the outputs, selects what to spend, then adds inputs,
// receivers, fees and change. What goes in must equal what goes out for each ticker. Every failure
// after the config check leaves an entry in the reply and returns NULL, so callers need no reason
// of their own.
zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_tx_create(const zyr_chain_addr_t *from, const zyr_chain_addr_t *to,
                                                            const char *ticker, const uint256_t *values,
                                                            const uint64_t *time_unlock, uint256_t fee, size_t count,
                                                            zyr_chain_tx_compose_config_t *config)
{
    // Without a context there is no reply to carry an error, so this case is only logged.
    if (!config) {
        zyr_log_sanity();
        return nullptr;
    }
    if (!ticker || !values || !from || !to || !count) {
        s_fail(config, -5, "Invalid parameters", "invalid parameters");
        return nullptr;
    }
    if (zyr_chain_addr_check_sum(from)) {
        s_fail(config, -2, "Invalid source address", "invalid source address");
        return nullptr;
    }
    // All receivers are checked before the first node request, so a bad one costs no waiting. The
    // sum is checked at each step: amounts of 2^256 - 1 and 2 would wrap to 1, and far too little
    // would be collected for the outputs.
    uint256_t value_total = uint256_0;
    for (size_t i = 0; i < count; i++) {
        if (s_check_receiver(config, &to[i]))
            return nullptr;
        if (is_zero(values[i])) {
            s_fail(config, -3, "Invalid value", "invalid value");
            return nullptr;
        }
        if (!add(value_total, values[i], &value_total)) {
            s_fail(config, -3, "Invalid value", "value total overflows");
            return nullptr;
        }
    }
    // Decides the whole layout below: a native transfer pays amount and fees from one set of
    // outputs, a token transfer needs a second, native set for the fees.
    bool native = !strcmp(ticker, config->native_ticker);

    uint256_t net_fee = uint256_0;
    zyr_chain_addr_t *net_fee_addr = nullptr;
    int fee_state = zyr_chain_tx_compose_get_net_fee(&net_fee, &net_fee_addr, config);
    // Negative is a failed query, 0 means no network fee is due, and positive means net_fee and
    // net_fee_addr are set. Only the last case adds a network fee output.
    if (fee_state < 0) {
        s_fail(config, -20, "Can't get the network fee", "failed to get the network fee");
        return nullptr;
    }
    bool net_fee_used = fee_state > 0;
    // The validator fee plus the network fee, both in the native ticker. The shared cleanup does
    // not exist yet at this point, so the overflow exit frees the fee address itself.
    uint256_t total_fee = fee;
    if (net_fee_used && !add(total_fee, net_fee, &total_fee)) {
        free(net_fee_addr);
        s_fail(config, -6, "Not enough funds to pay fee", "fee total overflows");
        return nullptr;
    }

    zyr_chain_datum_tx_t *tx = nullptr;
    json_object *outs = nullptr, *outs_native = nullptr;
    zyr_list_t *used = nullptr, *used_fee = nullptr;
    uint256_t transfer_value = uint256_0, fee_transfer_value = uint256_0, needed = value_total;
    size_t outs_count = 0, native_count = 0;
    // Single exit for everything acquired from here on. It captures by reference, so it sees the
    // values the variables hold when it is called, not those at its definition. The JSON arrays,
    // both selections and the fee address are released on success too; the transaction is deleted
    // only when the result is NULL.
    auto cleanup = [&](zyr_chain_datum_tx_t *result) {
        if (!result)
            zyr_chain_datum_tx_delete(tx);
        json_object_put(outs);
        json_object_put(outs_native);
        s_spendable_free(used);
        s_spendable_free(used_fee);
        free(net_fee_addr);
        return result;
    };

    if (!zyr_chain_tx_compose_get_outs_and_count(from, ticker, &outs, &outs_count, config)) {
        s_fail(config, -21, "failed to get wallet outs and count", "failed to get wallet outs and count");
        return cleanup(nullptr);
    }
    if (!native) {
        if (!zyr_chain_tx_compose_get_outs_and_count(from, config->native_ticker, &outs_native, &native_count,
                                                     config)) {
            s_fail(config, -22, "failed to get native outs and count", "failed to get native outs and count");
            return cleanup(nullptr);
        }
        // With no fee at all nothing native has to be spent, and used_fee stays NULL; the later
        // steps test for that.
        if (!is_zero(total_fee)) {
            // An address without native outputs ends in the same "not enough funds" error as one
            // whose outputs fall short.
            used_fee = native_count ? zyr_chain_tx_compose_select_outs(outs_native, native_count, total_fee,
                                                                       &fee_transfer_value, false)
                                    : nullptr;
            if (!used_fee) {
                s_fail(config, -6, "Not enough funds to pay fee", "failed to get fee outs");
                return cleanup(nullptr);
            }
        }
    } else if (!add(needed, total_fee, &needed)) {
        s_fail(config, -7, "Not enough funds to transfer", "amount to collect overflows");
        return cleanup(nullptr);
    }
    // For a native transfer needed already includes both fees; for a token it is the receivers'
    // total alone. A selection that succeeds reaches at least needed, so the change subtractions
    // below cannot go under zero.
    used = outs_count ? zyr_chain_tx_compose_select_outs(outs, outs_count, needed, &transfer_value, false) : nullptr;
    if (!used) {
        s_fail(config, -7, "Not enough funds to transfer", "failed to get used outs");
        return cleanup(nullptr);
    }

    tx = zyr_chain_datum_tx_create();
    if (!tx) {
        s_fail(config, -8, "Can't add 'out' item", "memory allocation error");
        return cleanup(nullptr);
    }
    zyr_chain_datum_tx_add_in_item_list(&tx, used);
    if (used_fee)
        zyr_chain_datum_tx_add_in_item_list(&tx, used_fee);
    if (count > 1) {
        uint32_t n = (uint32_t)count;
        // The count is stored as four bytes, lowest first, whatever the machine's byte order: 300
        // receivers give 2C 01 00 00.
        uint8_t le[4] = {(uint8_t)n, (uint8_t)(n >> 8), (uint8_t)(n >> 16), (uint8_t)(n >> 24)};
        zyr_chain_tx_tsd_t *tsd = zyr_chain_datum_tx_item_tsd_create(le, c_tsd_receivers_count, sizeof(le));
        int rc = tsd ? zyr_chain_datum_tx_add_item(&tx, tsd) : -1;
        // The record is released before the result is tested, so the failure path has nothing
        // extra to free. The add calls report success as 1, and any other value is a failure.
        free(tsd);
        if (rc != 1) {
            s_fail(config, -8, native ? "Can't add 'out' item" : "Can't add 'out_ext' item",
                   "failed to add the receivers count");
            return cleanup(nullptr);
        }
    }
    // One output per receiver, in the caller's order; without a lock array each gets lock time 0.
    for (size_t i = 0; i < count; i++) {
        if (zyr_chain_datum_tx_add_out_std_item(&tx, &to[i], values[i], ticker, time_unlock ? time_unlock[i] : 0) !=
            1) {
            if (native)
                s_fail(config, -8, "Can't add 'out' item", nullptr);
            else
                s_fail(config, -8, "Can't add 'out_ext' item", "failed to add 'out_ext' item");
            return cleanup(nullptr);
        }
    }
    // Native example: sending 10 with a validator fee of 1 and a network fee of 2 needs 13. If the
    // selected outputs hold 15, the transaction pays 10 to the receiver, 2 to the network fee
    // address, 1 as the fee item and 2 back to the sender.
    if (native) {
        if (net_fee_used && zyr_chain_datum_tx_add_out_std_item(&tx, net_fee_addr, net_fee, config->native_ticker, 0) != 1) {
            s_fail(config, -6, "Can't add network 'fee' item", nullptr);
            return cleanup(nullptr);
        }
        if (!is_zero(fee) && zyr_chain_datum_tx_add_fee_item(&tx, fee) != 1) {
            s_fail(config, -6, "Can't add validator's 'fee' item", nullptr);
            return cleanup(nullptr);
        }
        uint256_t back = sub(transfer_value, needed);
        if (!is_zero(back) && zyr_chain_datum_tx_add_out_std_item(&tx, from, back, ticker, 0) != 1) {
            s_fail(config, -8, "Can't add 'coin back' item", "failed to add 'coin back' item");
            return cleanup(nullptr);
        }
    } else {
        // Token change is measured against the receivers' total only, since the fees come from the
        // native inputs. Sending 10 from outputs holding 12 returns 2 tokens.
        uint256_t back = sub(transfer_value, value_total);
        if (!is_zero(back) && zyr_chain_datum_tx_add_out_std_item(&tx, from, back, ticker, 0) != 1) {
            s_fail(config, -8, "Can't add 'coin back' item", "failed to add 'coin back' item");
            return cleanup(nullptr);
        }
        if (net_fee_used && zyr_chain_datum_tx_add_out_std_item(&tx, net_fee_addr, net_fee, config->native_ticker, 0) != 1) {
            s_fail(config, -8, "Can't add network 'fee' item", "failed to add network 'fee' item");
            return cleanup(nullptr);
        }
        if (!is_zero(fee) && zyr_chain_datum_tx_add_fee_item(&tx, fee) != 1) {
            s_fail(config, -6, "Can't add validator's 'fee' item", "failed to add validator's 'fee' item");
            return cleanup(nullptr);
        }
        // Second change, in the native ticker: fee inputs of 5 for a total fee of 3 return 2. If
        // it were left out, the surplus of the fee inputs would not go back to the sender.
        uint256_t fee_back = sub(fee_transfer_value, total_fee);
        if (used_fee && !is_zero(fee_back) &&
            zyr_chain_datum_tx_add_out_std_item(&tx, from, fee_back, config->native_ticker, 0) != 1) {
            s_fail(config, -8, "Can't add 'coin back' item", "failed to add 'coin back' item");
            return cleanup(nullptr);
        }
    }
    return cleanup(tx);
}

namespace {

// The part both entries share: the receivers read from their Base58 texts, the transaction
// composed, and the reply made. The caller has checked the node and made the context.
void s_compose(zyr_chain_tx_compose_config_t *config, const zyr_chain_tx_compose_node_t *node, const char *ticker,
               const char *const *to_addrs, const uint256_t *values, const uint64_t *time_locks, size_t count,
               uint256_t fee, const zyr_chain_addr_t *from_addr)
{
    std::vector<zyr_chain_addr_t> to(count);
    for (size_t i = 0; i < count; i++) {
        // The parser is told to refuse the blank address and reports it as -4, which is kept apart
        // from other unreadable texts so the user learns that the coins would have been burnt.
        int rc = zyr_chain_addr_from_str_ex(&to[i], to_addrs[i], ZYR_CHAIN_ADDR_PARSE_REFUSE_BLANK);
        if (rc == -4) {
            s_fail(config, -2, "Destination address is blank ('null'): refused, the coins would be burnt",
                   "blank destination address refused");
            return;
        }
        if (rc) {
            s_fail(config, -2, "destination address is invalid", nullptr);
            return;
        }
        // The worker repeats this test through s_check_receiver, because it can also be called
        // directly with addresses that never passed through here.
        if (to[i].net_id != node->net_id) {
            s_fail(config, -2, "Destination address belongs to another network",
                   "destination address of another network refused");
            return;
        }
    }
    zyr_chain_datum_tx_t *tx = zyr_chain_tx_compose_datum_tx_create(from_addr, to.data(), ticker, values, time_locks,
                                                                     fee, count, config);
    // A reply that carries errors is a failure even when a transaction came out: the caller
    // must never sign and send something composed on a partial view.
    if (tx && zyr_chain_tx_compose_reply_ok(config->response_handler))
        zyr_chain_net_tx_to_json(tx, config->response_handler);
    // Runs on every path: the JSON form is all the caller gets, and after a failed composition tx
    // is NULL.
    zyr_chain_datum_tx_delete(tx);
}

// A transfer's context; NULL when it cannot be made, with *reply the answer: NULL when the
// node record lacks its network name, native ticker, address or port, else the error.
zyr_chain_tx_compose_config_t *s_config(const zyr_chain_tx_compose_node_t *node, json_object **reply)
{
    // Leaves *reply untouched, so the entries, which start it as NULL, return NULL for an
    // incomplete node record.
    if (!node || !node->net_name || !node->native_ticker || !node->url || !node->port) {
        zyr_log_sanity();
        return nullptr;
    }
    zyr_chain_tx_compose_config_t *config = zyr_chain_tx_compose_config_init(node);
    if (!config) {
        *reply = json_object_new_object();
        // There is no context to hold the error here, so a bare reply object is made for it; the
        // caller of the entry owns it like any other reply.
        zyr_chain_tx_compose_error_add(*reply, -11, "Can't create compose config");
    }
    return config;
}

const char c_value_refused[] = "tx_create requires parameter '-value' to be valid uint256 value";

} // namespace

// Validates typed values and passes them on unchanged. The receivers' texts are only tested for
// NULL here; s_compose parses them.
json_object *zyr_chain_tx_compose_tx_create_to(const zyr_chain_tx_compose_node_t *node, const char *ticker,
                                               const char *const *to_addrs, const uint256_t *values,
                                               const uint64_t *time_locks, size_t count, uint256_t fee,
                                               const zyr_chain_addr_t *from_addr)
{
    json_object *refusal = nullptr;
    zyr_chain_tx_compose_config_t *config = s_config(node, &refusal);
    if (!config)
        return refusal;
    // Frees the context and hands out its reply, so it must be the last use of config on each
    // path.
    auto done = [&]() { return zyr_chain_tx_compose_config_return_response(config); };
    if (is_zero(fee)) {
        s_fail(config, -6, "tx_create requires parameter '-fee' to be valid uint256", "fee is zero");
        return done();
    }
    if (!to_addrs || !values || !count || !ticker || !from_addr) {
        s_fail(config, -5, "Invalid parameters", "invalid parameters");
        return done();
    }
    for (size_t i = 0; i < count; i++) {
        if (!to_addrs[i]) {
            s_fail(config, -5, "Invalid parameters", "invalid parameters");
            return done();
        }
        if (is_zero(values[i])) {
            s_fail(config, -3, c_value_refused, nullptr);
            return done();
        }
    }
    s_compose(config, node, ticker, to_addrs, values, time_locks, count, fee, from_addr);
    return done();
}

// Converts the comma-separated texts into arrays and then follows the same path as the typed
// entry. Entries are matched by position: the second amount and the second lock belong to the
// second address.
json_object *zyr_chain_tx_compose_tx_create(const zyr_chain_tx_compose_node_t *node, const char *ticker,
                                            const char *values, const char *time_locks, const char *fee,
                                            const char *to_addrs, const zyr_chain_addr_t *from_addr)
{
    json_object *refusal = nullptr;
    zyr_chain_tx_compose_config_t *config = s_config(node, &refusal);
    if (!config)
        return refusal;
    auto done = [&]() { return zyr_chain_tx_compose_config_return_response(config); };
    if (!fee || !strcmp(fee, "0")) {
        s_fail(config, -6, "tx_create requires parameter '-fee' to be valid uint256", "fee is zero");
        return done();
    }
    if (!values || !to_addrs || !ticker || !from_addr) {
        s_fail(config, -5, "Invalid parameters", "invalid parameters");
        return done();
    }
    uint256_t fee_value = zyr_chain_tx_compose_amount_from_str(fee);
    // "1.0,2.5,4.0" has two commas and so three amounts. The lists must agree in length before any
    // is split, because the loops below index each of them up to count.
    size_t commas = s_count_commas(values), count = commas + 1;
    if (s_count_commas(to_addrs) != commas) {
        s_fail(config, -5, "num of '-to_addr' and '-value' should be equal", nullptr);
        return done();
    }
    if (time_locks && s_count_commas(time_locks) != commas) {
        s_fail(config, -5, "num of '-to_addr', '-value' and  '-lock_before' should be equal", nullptr);
        return done();
    }
    std::vector<uint256_t> amounts(count);
    std::vector<std::string> parts = zyr_compose::split(values);
    for (size_t i = 0; i < count; i++) {
        // A text with a point is read as coins and one without as mivanto: "1.5" is
        // 1500000000000000000 mivanto, while "1500" is just 1500. Unreadable text reads as 0, so
        // the zero test also catches typing errors.
        amounts[i] = zyr_chain_tx_compose_amount_from_str(parts[i].c_str());
        if (is_zero(amounts[i])) {
            s_fail(config, -3, c_value_refused, nullptr);
            return done();
        }
    }
    std::vector<uint64_t> locks;
    if (time_locks) {
        // The new elements start as 0, meaning no lock, so an entry "0" can simply be skipped.
        locks.resize(count);
        parts = zyr_compose::split(time_locks);
        for (size_t i = 0; i < count; i++) {
            if (parts[i] == "0")
                continue;
            // 0 is the parser's failure result, which is why the text "0" has to be recognised
            // before this call.
            zyr_time_t t = zyr_time_from_str_rfc822(parts[i].c_str());
            if (!t) {
                s_fail(config, -2,
                       "Wrong time format. Parameter -lock_before must be in format \"Day Month Year HH:MM:SS "
                       "Timezone\" e.g. \"19 August 2024 22:00:00 +0300\"",
                       nullptr);
                return done();
            }
            locks[i] = (uint64_t)t;
        }
    }
    // Reusing parts is possible because the amounts and locks have already been converted to
    // numbers.
    parts = zyr_compose::split(to_addrs);
    // These pointers lead into the strings held by parts, which must stay unchanged until
    // s_compose returns.
    std::vector<const char *> receivers(count);
    for (size_t i = 0; i < count; i++)
        receivers[i] = parts[i].c_str();
    // A NULL lock list is passed on as NULL, which the worker treats as no lock for each receiver.
    s_compose(config, node, ticker, receivers.data(), amounts.data(), time_locks ? locks.data() : nullptr, count,
              fee_value, from_addr);
    return done();
}

namespace {

// Adapts the wallet lookup to the provider's form, which passes just a wallet name.
zyr_enc_key_t *s_wallet_first_key(const char *name)
{
    return zyr_chain_wallet_first_key(nullptr, name);
}

} // namespace

// Registers the lookup above with the transaction reader. Composing a transfer does not depend on
// it, as the transactions built here are left unsigned.
void zyr_chain_tx_compose_install_wallet_signer(void)
{
    zyr_chain_net_tx_set_wallet_key_provider(s_wallet_first_key);
}
