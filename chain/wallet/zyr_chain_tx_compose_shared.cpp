/*
 * Shared funds: hold, refill, take and co-signing of a pending take.
 *
 * Every refill or take spends the latest shared output of the chain that starts at the hold
 * transaction (the node names it "tx_hash_final") and writes its successor: a byte copy of
 * the old output (owners, minimum, tag) with the new value. Takes carry a record of the sum
 * taken (0x14), refills one of the sum added (0x15); co-signing accepts only transactions
 * carrying the take record and only keys listed among the owners.
 */
#include "chain/wallet/zyr_chain_tx_compose_internal.h"

#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_cert.h"

#include <json-c/json.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#define LOG_TAG "zyr_chain_tx_compose"

using namespace zyr_compose;

namespace {

constexpr uint64_t c_srv_uid_shared = 7;
// 0x13 holds the number of receivers as a u32 and is written only when a take pays more than one,
// so a take with a single receiver has no such record.
constexpr uint16_t c_tsd_receivers = 0x13, c_tsd_take = 0x14, c_tsd_refill = 0x15;
constexpr uint32_t c_receipt_none = 0xFFFFFFFFu;

// The node's shared-funds record of a hold transaction (a new reference), or NULL.
json_object *s_shared_info(zyr_chain_tx_compose_config_t *config, const zyr_hash_fast_t &hold)
{
    std::string hold_text = hash_hex(hold);
    const char *words[] = {"shared", "info", "-tx", hold_text.c_str(), "-net", config->net_name};
    return zyr_chain_tx_compose_rpc_request(config, "wallet", words, 6);
}

// A copy of a conditional output (fixed part and TSD records) with another value.
zyr_chain_tx_out_cond_t *s_cond_copy(const zyr_chain_tx_out_cond_t *cond, uint256_t value)
{
    // The size includes the output's own tsd_size, so the records behind the fixed part are copied
    // too. A copy of the fixed part alone would drop the owners, and co-signing would then find
    // nobody to match.
    size_t size = sizeof(zyr_chain_tx_out_cond_t) + cond->tsd_size;
    auto *copy = (zyr_chain_tx_out_cond_t *)malloc(size);
    if (copy) {
        // The bytes go first and the value second; the other way round memcpy would put the old
        // value back.
        memcpy(copy, cond, size);
        copy->value = value;
    }
    return copy;
}

// Takes over item whatever the outcome: a null item counts as a failed append, and a real one is
// freed afterwards, since the transaction keeps its own copy. The append reports success as 1, so
// other results come back as false. tx goes in by address because the append may replace it.
bool s_append_free(zyr_chain_datum_tx_t **tx, void *item)
{
    int rc = item ? zyr_chain_datum_tx_add_item(tx, item) : -1;
    free(item);
    return rc == 1;
}

// Signs minimum: a signed decimal from the start of the text, read as u32.
uint32_t s_signs_minimum(const char *text) { return text ? (uint32_t)strtoll(text, nullptr, 10) : 0; }

}  // namespace

// ---- hold ----

zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_wallet_shared_hold_ext(
    const zyr_chain_addr_t *wallet_addr, const char *ticker, uint256_t value, uint256_t fee, uint32_t signs_minimum,
    const zyr_chain_addr_t *owner_addrs, size_t owner_addr_count, const zyr_hash_fast_t *owner_hashes,
    size_t owner_hash_count, const char *tag, zyr_chain_tx_compose_config_t *config)
{
    if (!config) {
        zyr_log_sanity();
        return nullptr;
    }
    if (!wallet_addr || !ticker)
        return fail(config, -2, "Invalid parameters: the wallet address and the token ticker are required");
    static const payment_codes codes = {-2, 0, -3, -4, -4, nullptr};
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    if (!tx)
        return fail(config, -4, "Can't compose the transaction input");
    // Captures tx by reference because the add calls take &tx and can change the pointer; a copy
    // made here could delete a stale transaction.
    auto failed = [&tx]() {
        zyr_chain_datum_tx_delete(tx);
        return nullptr;
    };
    // p serves both halves of the payment: pay_inputs works on it first, and pay_outputs finishes
    // with the same p after the shared output has been added. The two calls must keep this order
    // and share one p.
    payment p;
    p.wallet = wallet_addr;
    p.ticker = ticker;
    p.value = value;
    p.fee = fee;
    if (!pay_inputs(&tx, p, codes, config))
        return failed();
    // Owners come as addresses or as key hashes, each list with its count; the json entry point
    // below fills only one of them. A null result needs no check here, as s_append_free turns it
    // into a failure.
    zyr_chain_tx_out_cond_t *cond = zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(
        c_srv_uid_shared, value, signs_minimum, owner_addrs, owner_addr_count, owner_hashes, owner_hash_count, tag);
    if (!s_append_free(&tx, cond)) {
        fail(config, -4, "Can't compose the transaction conditional output");
        return failed();
    }
    if (!pay_outputs(&tx, p, codes, config))
        return failed();
    return tx;
}

json_object *zyr_chain_tx_compose_wallet_shared_hold(const zyr_chain_tx_compose_node_t *node,
                                                     const zyr_chain_addr_t *wallet_addr, const char *ticker,
                                                     const char *value, const char *fee, const char *signs_minimum,
                                                     const char *owners, const char *tag)
{
    if (!node || !node->net_name || !ticker) {
        zyr_log_sanity();
        return nullptr;
    }
    // Once the config exists, every return goes through finish with either the transaction or
    // nullptr; a new early return has to do the same.
    zyr_chain_tx_compose_config_t *config = zyr_chain_tx_compose_config_init(node);
    if (!config)
        return config_failure(-1, "Can't create compose config");
    uint256_t value_v = zyr_chain_tx_compose_amount_from_str(value), fee_v = zyr_chain_tx_compose_amount_from_str(fee);
    if (is_zero(value_v)) {
        fail(config, -2, "Format -value <256 bit integer> and not equal zero");
        return finish(config, nullptr);
    }
    if (is_zero(fee_v)) {
        fail(config, -2, "Format -fee <256 bit integer> and not equal zer");
        return finish(config, nullptr);
    }
    uint32_t minimum = s_signs_minimum(signs_minimum);
    if (!minimum) {
        fail(config, -2, "Format -signs_minimum <32-bit unsigned integer>");
        return finish(config, nullptr);
    }
    zyr_chain_addr_t *addrs = nullptr;
    zyr_hash_fast_t *hashes = nullptr;
    // Owners are tried as addresses first. The list counts as addresses when it parses and its
    // first entry is a regular address; otherwise the whole text is parsed again as key hashes, so
    // one hold gets one kind of owner.
    size_t addr_count = owners ? zyr_chain_addr_from_str_array(owners, &addrs) : 0, hash_count = 0;
    if (addr_count && addrs[0].addr_ver == ZYR_CHAIN_ADDR_VERSION_REGULAR) {
        // Entry 0 has passed the test above, so the loop starts at 1. The position in the message
        // counts from 0: if the third address is of another type, it says position 2.
        for (size_t i = 1; i < addr_count; i++)
            if (addrs[i].addr_ver != ZYR_CHAIN_ADDR_VERSION_REGULAR) {
                fail(config, -2, "Address at position %zu is not a regular address (type 0x%02x)", i,
                     addrs[i].addr_ver);
                free(addrs);
                return finish(config, nullptr);
            }
    } else {
        // addrs is cleared after the free because the common exits below free it again; with a
        // null pointer that does nothing. The count goes back to 0 too, so the worker is not told
        // of addresses that are gone.
        free(addrs);
        addrs = nullptr;
        addr_count = 0;
        hash_count = zyr_chain_hash_fast_from_str_array(owners, &hashes);
        if (!hash_count) {
            fail(config, -2, "Can't parse pkey hashes from input (invalid format or duplicates)");
            return finish(config, nullptr);
        }
    }
    // One of the two counts is 0 here, so the sum is the number of owners found. Two owners with a
    // minimum of 3 are refused, as the required signatures could never be gathered; two with a
    // minimum of 2 pass.
    size_t owner_count = addr_count + hash_count;
    if (owner_count < minimum) {
        fail(config, -2, "Quantity of owners %zu should not be less than signs_minimum (%zu)", owner_count,
             (size_t)minimum);
        free(addrs);
        free(hashes);
        return finish(config, nullptr);
    }
    zyr_chain_datum_tx_t *tx = zyr_chain_tx_compose_datum_wallet_shared_hold_ext(
        wallet_addr, ticker, value_v, fee_v, minimum, addrs, addr_count, hashes, hash_count, tag, config);
    free(addrs);
    free(hashes);
    return finish(config, tx);
}

// ---- refill ----

namespace {

// The ledger record of a transaction (a new reference) or NULL after code "Can't get ledger info".
json_object *s_ledger_info(zyr_chain_tx_compose_config_t *config, const zyr_hash_fast_t &hash, int code)
{
    std::string text = hash_hex(hash);
    const char *words[] = {"info", "-hash", text.c_str(), "-net", config->net_name};
    json_object *result = zyr_chain_tx_compose_rpc_request(config, "ledger", words, 5);
    if (!result)
        fail(config, code, "Can't get ledger info");
    return result;
}

// The latest transaction of the shared funds: its hash through final; false after an entry
// with code.
bool s_final_hash(zyr_chain_tx_compose_config_t *config, const zyr_hash_fast_t &hold, int code, bool detailed,
                  zyr_hash_fast_t &final_hash)
{
    json_object *info = s_shared_info(config, hold);
    if (!info) {
        if (detailed)
            fail(config, code, "Can't get shared info");
        else
            fail(config, code, "Can't get shared info by hash %s", hash_hex(hold).c_str());
        return false;
    }
    // text points into info, so the hash has to be parsed and the message formatted before
    // json_object_put below. final_hash is usable only when the result is true.
    const char *text = zyr_tx_json::text(first(info), "tx_hash_final");
    bool ok = false;
    if (!text && detailed)
        fail(config, code, "Can't get final tx hash");
    else if (!text || zyr_chain_hash_fast_from_str(text, &final_hash))
        fail(config, code, "Can't recognize %s as a hex or base58 format hash", text ? text : "(null)");
    else
        ok = true;
    json_object_put(info);
    return ok;
}

}  // namespace

zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_wallet_shared_refill(const zyr_chain_addr_t *wallet_addr,
                                                                      uint256_t value, uint256_t fee,
                                                                      const zyr_hash_fast_t *hold_tx_hash,
                                                                      zyr_chain_tx_compose_config_t *config)
{
    if (!config) {
        zyr_log_sanity();
        return nullptr;
    }
    if (!wallet_addr || !hold_tx_hash)
        return fail(config, 2, "Invalid parameters: the wallet address and the shared funds are required");
    if (is_zero(value))
        return fail(config, 2, "Format -value <256 bit integer> and not equal zero");
    if (is_zero(fee))
        return fail(config, 2, "Format -fee <256 bit integer> and not equal zero");
    // The hold's ledger record is read only for the token ticker. The amount and the owners come
    // later from the latest transaction, as refills and takes since the hold have changed the
    // value.
    json_object *record = s_ledger_info(config, *hold_tx_hash, 3);
    if (!record)
        return nullptr;
    const char *ticker_text = zyr_tx_json::text(first(record), "token_ticker");
    // The ticker is copied because its text belongs to record, which is released on the next line;
    // ticker_text is afterwards only compared with null. The string must outlive pay_outputs,
    // since p.ticker points into it.
    std::string ticker = ticker_text ? ticker_text : "";
    json_object_put(record);
    if (!ticker_text)
        return fail(config, 7, "Can't get token ticker");

    static const payment_codes codes = {4, 5, 5, 6, 6, "Can't get native outs"};
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    if (!tx)
        return fail(config, 8, "Can't allocate memory");
    payment p;
    p.wallet = wallet_addr;
    p.ticker = ticker.c_str();
    p.value = value;
    p.fee = fee;
    auto failed = [&tx]() {
        zyr_chain_datum_tx_delete(tx);
        return nullptr;
    };
    if (!pay_inputs(&tx, p, codes, config))
        return failed();
    zyr_hash_fast_t final_hash;
    if (!s_final_hash(config, *hold_tx_hash, 7, true, final_hash))
        return failed();
    std::string final_text = hash_hex(final_hash);
    // The latest transaction is fetched because its conditional output is the template for the new
    // one. It belongs to this function and has to be deleted on each path after the null check.
    zyr_chain_datum_tx_t *latest =
        zyr_chain_tx_compose_get_datum_info(final_text.c_str(), config, 0, nullptr, nullptr, nullptr, nullptr, true);
    if (!latest)
        return failed();
    int idx = 0;
    zyr_chain_tx_out_cond_t *cond =
        zyr_chain_datum_tx_out_cond_get(latest, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, &idx);
    zyr_chain_tx_out_cond_t *copy = nullptr;
    uint256_t raised = uint256_0;
    // The chain stops at the first failing step and copy stays null unless all succeed, so the
    // single test of copy below covers a missing output, an overflow and a failed allocation. With
    // 100 in the old output and a refill of 25, raised is 125 and the refill record added later
    // holds 25.
    if (!cond) {
        fail(config, 7, "Requested conditional transaction requires conditional output");
    } else if (!add(cond->value, value, &raised)) {
        fail(config, 4, "Integer overflow in TX composer");
    } else if (!(copy = s_cond_copy(cond, raised))) {
        fail(config, 8, "Can't allocate memory");
    }
    // cond points into latest, so latest can be deleted only after the copy is made; idx and
    // final_hash are values and stay usable.
    zyr_chain_datum_tx_delete(latest);
    if (!copy)
        return failed();
    // idx and final_hash together name the output being spent. copy is not in the transaction yet,
    // so this failure path frees it by hand.
    if (zyr_chain_datum_tx_add_in_cond_item(&tx, &final_hash, (uint32_t)idx, c_receipt_none) != 1) {
        free(copy);
        fail(config, 6, "Can't compose the transaction conditional input");
        return failed();
    }
    if (!s_append_free(&tx, copy)) {
        fail(config, 6, "Cant add refill cond output");
        return failed();
    }
    if (!add_tsd(&tx, c_tsd_refill, &value, sizeof(value))) {
        fail(config, 6, "Can't add TSD section item with withdraw value");
        return failed();
    }
    if (!pay_outputs(&tx, p, codes, config))
        return failed();
    return tx;
}

json_object *zyr_chain_tx_compose_wallet_shared_refill(const zyr_chain_tx_compose_node_t *node,
                                                       const zyr_chain_addr_t *wallet_addr, const char *value,
                                                       const char *fee, const char *shared)
{
    if (!node || !node->net_name || !wallet_addr || !shared || !value || !fee) {
        zyr_log_sanity();
        return nullptr;
    }
    zyr_chain_tx_compose_config_t *config = zyr_chain_tx_compose_config_init(node);
    if (!config)
        return config_failure(1, "Can't create compose config");
    uint256_t value_v = zyr_chain_tx_compose_amount_from_str(value), fee_v = zyr_chain_tx_compose_amount_from_str(fee);
    zyr_hash_fast_t hold;
    // Only the first problem is recorded. The chain has no return of its own; the reply_ok test
    // after it ends the call when one of the branches has written an error.
    if (is_zero(value_v))
        fail(config, 2, "Format -value <256 bit integer> and not equal zero");
    else if (is_zero(fee_v))
        fail(config, 2, "Format -fee <256 bit integer> and not equal zero");
    else if (zyr_chain_addr_resolve_hold_tx_hash(shared, node->net_id, &hold))
        fail(config, 2, "Can't recognize %s as a hash or shared address", shared);
    if (!zyr_chain_tx_compose_reply_ok(config->response_handler))
        return finish(config, nullptr);
    // This lookup only tests the hold for errors; the worker asks again for the ticker. An errors
    // field that is absent, not an array or empty lets the refill go on.
    json_object *record = s_ledger_info(config, hold, 3);
    if (!record)
        return finish(config, nullptr);
    json_object *errors = nullptr;
    if (json_object_object_get_ex(first(record), "errors", &errors) && json_object_is_type(errors, json_type_array) &&
        json_object_array_length(errors)) {
        json_object_put(record);
        fail(config, 3, "Ledger returned errors for transaction %s", shared);
        return finish(config, nullptr);
    }
    json_object_put(record);
    return finish(config, zyr_chain_tx_compose_datum_wallet_shared_refill(wallet_addr, value_v, fee_v, &hold, config));
}

// ---- take ----

zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_wallet_shared_take(const zyr_chain_addr_t *wallet_addr,
                                                                    const zyr_chain_addr_t *receivers,
                                                                    const uint256_t *values, size_t count,
                                                                    uint256_t fee, const zyr_hash_fast_t *hold_tx_hash,
                                                                    zyr_chain_tx_compose_config_t *config)
{
    if (!config) {
        zyr_log_sanity();
        return nullptr;
    }
    // receivers and values run in parallel and share count: values[i] goes to receivers[i]. A
    // count of 0 is refused, so a sum that passes the loop below is not zero.
    if (!wallet_addr || !receivers || !values || !count || !hold_tx_hash)
        return fail(config, -4,
                    "Invalid parameters: the wallet address, receivers, values and shared funds are required");
    zyr_hash_fast_t final_hash;
    if (!s_final_hash(config, *hold_tx_hash, -11, false, final_hash))
        return nullptr;
    std::string final_text = hash_hex(final_hash);
    datum_info latest;
    // cond will point into the data held by latest, so latest must live until s_cond_copy has run;
    // as a local it lasts to the end of the function.
    fetch_datum(config, final_text, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, true, true, false, latest);
    if (!latest.found)
        return fail(config, -11, "Can't get shared info by hash %s", final_text.c_str());
    if (!latest.spent_by.empty())
        return fail(config, -11, "Out cond wallet shared already spent by %s", latest.spent_by.c_str());
    const zyr_chain_tx_out_cond_t *cond = latest.cond;
    const std::string &ticker = latest.ticker;
    int idx = latest.idx;
    // Each amount must be non-zero and each addition is checked, so sum cannot wrap to a small
    // number that would pass the comparison with cond->value. Amounts of 30 and 20 give a sum of
    // 50.
    uint256_t sum = uint256_0;
    for (size_t i = 0; i < count; i++) {
        if (is_zero(values[i]))
            return fail(config, -8, "Format -value <256 bit integer> and not equal zero");
        if (!add(sum, values[i], &sum))
            return fail(config, -9, "Integer overflow in TX composer");
    }
    // Fees are paid in the native ticker from the wallet's own outputs, not from the shared
    // output, so the value of the shared funds falls by exactly sum.
    net_fee nf;
    uint256_t fee_total;
    // A positive result is an overflow and gets its entry here; for a negative one the function
    // just returns nullptr.
    if (int rc = get_fee_total(config, nf, fee, &fee_total))
        return rc > 0 ? fail(config, -9, "Integer overflow in TX composer") : nullptr;
    json_object *native_outs = zyr_get_remote_tx_outs(config->native_ticker, wallet_addr, config);
    if (!native_outs)
        return fail(config, -11, "Can't get remote tx outs");
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    uint256_t fee_collected = uint256_0;
    // A failed creation gets the same code as a failed input, 2, so native_outs can be released
    // once for both cases. 1 means that the outputs do not cover fee_total.
    int rc = tx ? add_inputs(&tx, native_outs, fee_total, &fee_collected) : 2;
    json_object_put(native_outs);
    auto failed = [&tx]() {
        zyr_chain_datum_tx_delete(tx);
        return nullptr;
    };
    if (rc == 1) {
        fail(config, -10, "Not enough funds to pay fee");
        return failed();
    }
    if (rc == 2) {
        fail(config, -11, "Can't compose the fee transaction input");
        return failed();
    }
    // Has to come before the subtraction for rest, which would otherwise wrap below zero. Equality
    // passes: taking 100 out of 100 is allowed.
    if (compare(cond->value, sum) < 0) {
        fail(config, -10, "Conditional output of requested TX have not enough funds");
        return failed();
    }
    if (zyr_chain_datum_tx_add_in_cond_item(&tx, &final_hash, (uint32_t)idx, c_receipt_none) != 1) {
        fail(config, -11, "Cant add conditional input");
        return failed();
    }
    for (size_t i = 0; i < count; i++)
        if (zyr_chain_datum_tx_add_out_std_item(&tx, &receivers[i], values[i], ticker.c_str(), 0) != 1) {
            fail(config, -11, "Cant add tx output");
            return failed();
        }
    // The rest goes into a successor output: 100 less 50 leaves 50. It is written even when it is
    // 0, so the latest transaction still has a conditional output, which a later refill has to
    // find.
    zyr_chain_tx_out_cond_t *rest = s_cond_copy(cond, sub(cond->value, sum));
    if (!rest) {
        fail(config, -7, "Memory allocation error");
        return failed();
    }
    if (!s_append_free(&tx, rest)) {
        fail(config, -11, "Cant add emission cond output");
        return failed();
    }
    if (count > 1) {
        uint32_t n = (uint32_t)count;
        if (!add_tsd(&tx, c_tsd_receivers, &n, sizeof(n))) {
            fail(config, -11, "Can't add TSD section item with addr count");
            return failed();
        }
    }
    if (!add_tsd(&tx, c_tsd_take, &sum, sizeof(sum))) {
        fail(config, -11, "Can't add TSD section item with withdraw value");
        return failed();
    }
    // The network fee is added only when nf is marked as used. The validator fee below is skipped
    // when zero, which the json entry point refuses but a direct caller may pass.
    if (nf.used && zyr_chain_datum_tx_add_out_std_item(&tx, nf.addr, nf.value, config->native_ticker, 0) != 1) {
        fail(config, -11, "Cant add net fee output");
        return failed();
    }
    if (!is_zero(fee) && zyr_chain_datum_tx_add_fee_item(&tx, fee) != 1) {
        fail(config, -11, "Cant add validator fee output");
        return failed();
    }
    // Outputs are spent whole, so more than needed may have been collected. With 10 collected and
    // a fee_total of 7, 3 goes back to wallet_addr; an exact match writes no change output.
    uint256_t fee_back = sub(fee_collected, fee_total);
    if (!is_zero(fee_back) &&
        zyr_chain_datum_tx_add_out_std_item(&tx, wallet_addr, fee_back, config->native_ticker, 0) != 1) {
        fail(config, -11, "Cant add fee back output");
        return failed();
    }
    return tx;
}

json_object *zyr_chain_tx_compose_wallet_shared_take(const zyr_chain_tx_compose_node_t *node,
                                                     const zyr_chain_addr_t *wallet_addr, const char *shared,
                                                     const char *values, const char *fee, const char *receivers)
{
    if (!node || !node->net_name || !shared || !values || !fee || !receivers) {
        zyr_log_sanity();
        return nullptr;
    }
    zyr_chain_tx_compose_config_t *config = zyr_chain_tx_compose_config_init(node);
    if (!config)
        return config_failure(1, "Can't create compose config");
    zyr_hash_fast_t hold;
    if (zyr_chain_addr_resolve_hold_tx_hash(shared, node->net_id, &hold)) {
        fail(config, -3, "Can't recognize %s as a hash or shared address", shared);
        return finish(config, nullptr);
    }
    uint256_t fee_v = zyr_chain_tx_compose_amount_from_str(fee);
    if (is_zero(fee_v)) {
        fail(config, -5, "Format -fee <256 bit integer> and not equal zero");
        return finish(config, nullptr);
    }
    zyr_chain_addr_t *to = nullptr;
    size_t to_count = zyr_chain_addr_from_str_array(receivers, &to);
    std::vector<std::string> parts = split(values);
    // The two lists are matched by position, so their lengths must agree: two receivers with one
    // value are refused instead of leaving a receiver without an amount.
    if (to_count != parts.size()) {
        free(to);
        fail(config, -6, "num of '-to_addr' and '-value' should be equal");
        return finish(config, nullptr);
    }
    std::vector<uint256_t> amounts(parts.size());
    for (size_t i = 0; i < parts.size(); i++) {
        amounts[i] = zyr_chain_tx_compose_amount_from_str(parts[i].c_str());
        if (is_zero(amounts[i])) {
            free(to);
            fail(config, -8, "Format -value <256 bit integer> and not equal zero");
            return finish(config, nullptr);
        }
    }
    zyr_chain_datum_tx_t *tx =
        zyr_chain_tx_compose_datum_wallet_shared_take(wallet_addr, to, amounts.data(), to_count, fee_v, &hold, config);
    free(to);
    return finish(config, tx);
}

// ---- co-signing ----

zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_wallet_shared_sign(const char *tx_hash, zyr_enc_key_t *key,
                                                                    zyr_chain_tx_compose_config_t *config)
{
    if (!tx_hash || !config) {
        zyr_log_sanity();
        return nullptr;
    }
    datum_info pending;
    fetch_datum(config, tx_hash, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, false, false, true, pending);
    if (!pending.found)
        return fail(config, -4, "Can't find transaction");
    // Takes the transaction out of pending: the null keeps pending from deleting what this
    // function now owns and returns. cond still points into tx, so it may be used only while tx
    // lives and before the signature is appended.
    zyr_chain_datum_tx_t *tx = pending.tx;
    pending.tx = nullptr;
    const zyr_chain_tx_out_cond_t *cond = pending.cond;
    // This check comes before the key test, so a refill or a hold is refused even when the caller
    // only wants the unsigned transaction.
    if (!zyr_chain_datum_tx_item_get_tsd_by_type(tx, c_tsd_take)) {
        zyr_chain_datum_tx_delete(tx);
        return fail(config, -7, "Transaction is not a take");
    }
    if (!key)
        return tx;
    zyr_hash_fast_t key_hash;
    bool owner = false;
    // The key is recognised by the hash of its public part, compared with the owner hashes stored
    // in the output. With no conditional output, owner stays false and the call is refused.
    if (!zyr_enc_key_get_pkey_hash(key, &key_hash) && cond) {
        const uint8_t *p = cond->tsd, *end = cond->tsd + cond->tsd_size;
        // Walks the records one after another. The loop condition guarantees a full header before
        // rec is read, and also that the subtraction in the next check cannot go below zero. A
        // record that claims 40 bytes when 32 are left ends the search.
        while ((size_t)(end - p) >= ZYR_TSD_HEADER_SIZE) {
            const auto *rec = (const zyr_tsd_t *)p;
            if ((size_t)(end - p) - ZYR_TSD_HEADER_SIZE < rec->size)
                break;
            // Type and exact size are both tested before memcmp, so it reads no more than the
            // record holds; other kinds of records are stepped over.
            if (rec->type == ZYR_CHAIN_TX_OUT_COND_TSD_HASH && rec->size == sizeof(zyr_hash_fast_t) &&
                !memcmp(rec->data, &key_hash, sizeof(key_hash))) {
                owner = true;
                break;
            }
            p += ZYR_TSD_HEADER_SIZE + rec->size;
        }
    }
    if (!owner) {
        zyr_chain_datum_tx_delete(tx);
        return fail(config, -8, "Signing pkey hash %s is not the owner", hash_hex(key_hash).c_str());
    }
    if (zyr_chain_datum_tx_add_sign_item(&tx, key) != 1) {
        zyr_chain_datum_tx_delete(tx);
        return fail(config, -6, "Can't add sign item");
    }
    return tx;
}

namespace {

// The first key of the wallet, or NULL after the entries.
zyr_enc_key_t *s_wallet_key(zyr_chain_tx_compose_config_t *config, const char *name, const char *folder,
                            const char *password)
{
    // Without a folder the wallet cannot be found: refuse rather than hand the take back unsigned.
    if (!folder) {
        fail(config, -11, "Can't open wallet %s: the wallets directory is not given", name);
        return nullptr;
    }
    if (!zyr_chain_wallet_name_is_safe(name)) {
        fail(config, -11, "Can't open wallet: the name is not a wallet name");
        return nullptr;
    }
    std::string path = std::string(folder) + "/" + name + ".vwallet";
    zyr_chain_wallet_t *wallet = zyr_chain_wallet_open(name, folder, nullptr);
    struct stat st;
    if (!wallet) {
        // The causes are tested from the outside in: an unreadable directory or a missing file,
        // then no password, then a password that does not open the file. The assignment in the
        // last test sets wallet, so a success leaves the chain without an entry.
        if (access(folder, R_OK | X_OK) || stat(path.c_str(), &st))
            fail(config, -136, "Wallet %s not found in the directory %s", name, folder);
        else if (!password)
            fail(config, -134, "Password required for wallet %s", name);
        else if (path.size() > 260 || !(wallet = zyr_chain_wallet_open_file(path.c_str(), password, nullptr)))
            fail(config, -134, "Wrong password for wallet %s", name);
        if (!wallet) {
            fail(config, -11, "Can't open wallet");
            return nullptr;
        }
    }
    zyr_enc_key_t *key = zyr_chain_wallet_get_key(wallet, 0);
    zyr_chain_wallet_close(wallet);
    if (!key)
        fail(config, -11, "Wallet %s holds no signing key", name);
    return key;
}

}  // namespace

json_object *zyr_chain_tx_compose_wallet_shared_sign(const zyr_chain_tx_compose_node_t *node, const char *tx_hash,
                                                     const char *wallet_name, const char *wallets_path,
                                                     const char *password, const char *sign_cert_name)
{
    if (!tx_hash || !node || !node->url || !node->net_name) {
        zyr_log_sanity();
        return nullptr;
    }
    zyr_chain_tx_compose_config_t *config = zyr_chain_tx_compose_config_init(node);
    if (!config)
        return config_failure(-1, "Can't create compose config");
    if (sign_cert_name && wallet_name) {
        fail(config, -2, "Can't specify both wallet and cert");
        return finish(config, nullptr);
    }
    zyr_enc_key_t *key = nullptr;
    if (wallet_name) {
        if (!(key = s_wallet_key(config, wallet_name, wallets_path, password)))
            return finish(config, nullptr);
    } else if (sign_cert_name) {
        zyr_cert_t *cert = zyr_cert_find_by_name(sign_cert_name);
        if (!cert) {
            fail(config, -12, "Can't find cert \"%s\"", sign_cert_name);
            return finish(config, nullptr);
        }
        if (!(key = zyr_cert_get_keys_from_certs(&cert, 1, 0))) {
            fail(config, -12, "Certificate \"%s\" holds no key", sign_cert_name);
            return finish(config, nullptr);
        }
    } else {
        log_it(ZYR_LOG_INFO, "no signing key: the take is returned for signing elsewhere");
    }
    zyr_hash_fast_t parsed;
    zyr_chain_datum_tx_t *tx = nullptr;
    // The parse only checks the text; the worker gets tx_hash itself. A bad hash leaves tx null
    // and falls through, so that the key is still deleted below.
    if (zyr_chain_hash_fast_from_str(tx_hash, &parsed))
        fail(config, -3, "Can't recognize %s as a hex or base58 format hash", tx_hash);
    else
        tx = zyr_chain_tx_compose_datum_wallet_shared_sign(tx_hash, key, config);
    // The worker does not take the key over, so it is released here on both outcomes. The earlier
    // returns happen before a key is held.
    zyr_enc_key_delete(key);
    return finish(config, tx);
}

json_object *zyr_chain_tx_compose_wallet_shared_without_sign(const zyr_chain_tx_compose_node_t *node,
                                                             const char *tx_hash)
{
    // With no wallet and no certificate name the signing call takes its keyless branch, so the
    // transaction comes back after the take check with no signature added.
    return zyr_chain_tx_compose_wallet_shared_sign(node, tx_hash, nullptr, nullptr, nullptr, nullptr);
}
