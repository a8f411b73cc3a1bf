/*
 * Shared-funds wallets: recording holds in the hold lists, refill and take builders, co-signing
 * a pending take, and the hold lists by role.
 */
#include "chain/node/mempool/shared/zyr_chain_wallet_shared.h"

#include <json-c/json.h>
#include <stdarg.h>
#include <string.h>

#include <string>
#include <vector>

#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_tx_json_read.h"
#include "chain/node/mempool/tx/zyr_chain_mempool_tx_internal.h"
#include "chain/node/base/zyr_chain_node_internal.h"
#include "chain/node/ledger/zyr_ledger_cond_spend.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/ledger/zyr_ledger_net.h"
#include "chain/node/wallet_cache/zyr_chain_wallet_cache.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/net/global_db/zyr_global_db.h"

// Builds and checks the transactions of shared wallets, whose funds sit in one conditional output
// naming its owners by key hash. Creating a wallet writes that output; a refill or a take spends
// the newest one in the chain and writes a copy with the same rule and a new value. A take starts
// with one owner's signature, and further owners add theirs to copies of it until the verificator
// counts enough. Separately, per-key hold lists in the global database record which wallets a key
// created or owns, and the JSON getters read them back by role. Builders report errors through the
// reply and return NULL.
#define LOG_TAG "zyr_chain_wallet_shared"

namespace {

using zyr_tx_json::add;
using zyr_tx_json::compare;
using zyr_tx_json::is_zero;
using zyr_tx_json::sub;
using zyr_node_tx::tx_guard;

constexpr uint32_t c_receipt_none = 0xFFFFFFFFu;

// Logs the error and adds it to the reply; always NULL.
__attribute__((format(printf, 3, 4))) zyr_chain_datum_tx_t *s_fail(json_object *a_reply, int a_code,
                                                                   const char *a_format, ...)
{
    // Returning NULL lets a builder report and leave in one statement; the boolean helpers call
    // this and then return false themselves.
    va_list l_args;
    va_start(l_args, a_format);
    zyr_node::reply_verror(a_reply, a_code, a_format, l_args);
    va_end(l_args);
    return nullptr;
}

std::string s_hex(const zyr_hash_fast_t &a_hash) { return zyr_node::hash_hex(a_hash); }

// Each network has its own group of hold lists, named by the base group, a dot and the network
// name.
std::string s_group(const char *a_net_name) { return std::string(ZYR_WALLET_SHARED_GDB_GROUP) + "." + a_net_name; }

// Reads the lowest byte first, whatever the machine's byte order or the pointer's alignment: 02 01
// followed by zeros gives 258.
uint64_t s_le64(const uint8_t *a_p)
{
    uint64_t l_v = 0;
    for (int i = 7; i >= 0; i--)
        l_v = l_v << 8 | a_p[i];
    return l_v;
}

// The counterpart of s_le64 for a_n bytes: 258 written in four bytes is 02 01 00 00.
void s_put_le(uint8_t *a_p, uint64_t a_v, int a_n)
{
    for (int i = 0; i < a_n; i++)
        a_p[i] = (uint8_t)(a_v >> (8 * i));
}

// A stored hold list whose length agrees with its count; its count, or -1.
int64_t s_record_count(const uint8_t *a_value, size_t a_size)
{
    if (!a_value || a_size < ZYR_WALLET_SHARED_RECORD_HEADER)
        return -1;
    uint64_t l_count = s_le64(a_value + 48);
    // The division comes first because a huge stored count could make the multiplication below it
    // wrap. After that the size must match exactly: with room for one entry, a count of 2 fails
    // the first test and a count of 0 the second.
    if (l_count > (a_size - ZYR_WALLET_SHARED_RECORD_HEADER) / ZYR_WALLET_SHARED_RECORD_ENTRY ||
        a_size != ZYR_WALLET_SHARED_RECORD_HEADER + l_count * ZYR_WALLET_SHARED_RECORD_ENTRY)
        return -1;
    return (int64_t)l_count;
}

// Reads the key's list, writes it into a buffer one entry longer and stores the whole record
// again. It does not look for an earlier entry, so a second call with the same transaction and
// role adds a second one.
void s_hold_tx_add(const zyr_chain_datum_tx_t *a_tx, const std::string &a_group, const zyr_hash_fast_t &a_pkey_hash,
                   uint32_t a_role)
{
    const std::string l_key = s_hex(a_pkey_hash);
    size_t l_size = 0;
    uint8_t *l_old = zyr_global_db_get_sync(a_group.c_str(), l_key.c_str(), &l_size, nullptr, nullptr);
    // No stored record counts as an empty list and starts a new one, while a malformed record
    // gives -1 and is left alone.
    int64_t l_count = l_old ? s_record_count(l_old, l_size) : 0;
    if (l_count < 0) {
        // Not ours to guess at: leave the record as it is rather than read or grow it blindly.
        log_it(ZYR_LOG_ERROR, "Malformed shared hold list of %s in %s, not changed", l_key.c_str(), a_group.c_str());
        free(l_old);
        return;
    }
    // Zero-filled, so a new record starts with a zero header. An existing record is copied over
    // the front, header included, which leaves just the last entry empty.
    std::vector<uint8_t> l_rec(ZYR_WALLET_SHARED_RECORD_HEADER + (l_count + 1) * ZYR_WALLET_SHARED_RECORD_ENTRY, 0);
    if (l_old)
        memcpy(l_rec.data(), l_old, l_size);
    free(l_old);
    // The new entry follows the existing ones: with a count of 2 it starts two entries past the
    // header.
    uint8_t *l_entry = l_rec.data() + ZYR_WALLET_SHARED_RECORD_HEADER + l_count * ZYR_WALLET_SHARED_RECORD_ENTRY;
    zyr_hash_fast_t l_tx_hash;
    zyr_chain_datum_tx_get_hash(a_tx, &l_tx_hash);
    // An entry is the role in four little-endian bytes, then the transaction hash; the getter
    // below reads the same layout.
    s_put_le(l_entry, a_role, 4);
    memcpy(l_entry + 4, l_tx_hash.raw, sizeof(l_tx_hash.raw));
    // The count in the header must grow together with the record, or s_record_count will reject it
    // at the next read.
    s_put_le(l_rec.data() + 48, (uint64_t)l_count + 1, 8);
    log_it(ZYR_LOG_DEBUG, "Added pkey hash %s as %s to shared hashes: %s", l_key.c_str(), a_role ? "owner" : "creator",
           s_hex(l_tx_hash).c_str());
    zyr_global_db_set_sync(a_group.c_str(), l_key.c_str(), l_rec.data(), l_rec.size(), false);
}

// Stores the key hash with no value; the presence of the entry is the information.
void s_pkey_note(const zyr_hash_fast_t &a_pkey_hash)
{
    zyr_global_db_set_sync(ZYR_WALLET_SHARED_GDB_PKEYS, s_hex(a_pkey_hash).c_str(), nullptr, 0, false);
}

// The owner key hashes of a shared output (records of type 0xF002 and size 32).
std::vector<zyr_hash_fast_t> s_owner_hashes(const zyr_chain_tx_out_cond_t *a_cond)
{
    std::vector<zyr_hash_fast_t> l_ret;
    // The visitor is a plain function pointer, so the lambda captures nothing and the result
    // vector travels through the void argument.
    zyr_chain_wallet_shared_tsd_walk(
        a_cond,
        [](uint16_t a_type, const uint8_t *a_data, uint32_t a_size, void *a_arg) {
            // Records of another type or length are passed over without failing the walk.
            if (a_type == ZYR_WALLET_SHARED_TSD_PKEY_HASH && a_size == sizeof(zyr_hash_fast_t)) {
                zyr_hash_fast_t l_hash;
                memcpy(l_hash.raw, a_data, sizeof(l_hash.raw));
                ((std::vector<zyr_hash_fast_t> *)a_arg)->push_back(l_hash);
            }
        },
        &l_ret);
    return l_ret;
}

// False when there is no key, no public key can be made from it or the hash fails. The temporary
// public key is freed in each case.
bool s_key_pkey_hash(const zyr_enc_key_t *a_key, zyr_hash_fast_t *a_out)
{
    zyr_pkey_t *l_pkey = a_key ? zyr_pkey_from_enc_key(a_key) : nullptr;
    bool l_ok = l_pkey && zyr_pkey_get_hash(l_pkey, a_out);
    free(l_pkey);
    return l_ok;
}

bool s_is_owner(const zyr_chain_tx_out_cond_t *a_cond, const zyr_hash_fast_t &a_hash)
{
    for (const zyr_hash_fast_t &l_owner : s_owner_hashes(a_cond))
        if (!memcmp(&l_owner, &a_hash, sizeof(a_hash)))
            return true;
    return false;
}

// Takes over the item and frees it whether or not it was added, so a create call can be nested as
// the argument. A null item, from a failed create, gives false.
bool s_append_free(zyr_chain_datum_tx_t **a_tx, void *a_item)
{
    int l_rc = a_item ? zyr_chain_datum_tx_add_item(a_tx, a_item) : -1;
    free(a_item);
    return l_rc == 1;
}

// The ledger's ticker of the wallet's token ("" when unknown).
const char *s_hold_ticker(const zyr_chain_net_view_t *a_net, const zyr_hash_fast_t *a_hold)
{
    const char *l_ticker =
        a_net->tx_get_token_ticker_by_hash ? a_net->tx_get_token_ticker_by_hash(a_net->ledger, a_hold) : nullptr;
    return l_ticker ? l_ticker : "";
}


// The shared output of a chain's newest transaction.
struct final_out {
    zyr_hash_fast_t hash = {};
    zyr_chain_datum_tx_t *tx = nullptr;
    zyr_chain_tx_out_cond_t *cond = nullptr;
    int idx = 0;
};

} // namespace

namespace zyr_node_shared {

// Funding a transaction from the key's regular address: inputs worth `need` of a ticker.
bool add_inputs(json_object *a_reply, zyr_chain_datum_tx_t **a_tx, uint64_t a_net_id, const char *a_ticker,
                const zyr_chain_addr_t *a_from, uint256_t a_need, uint256_t *a_transfer, const char *a_funds_text,
                const char *a_inputs_text)
{
    // The chosen outputs may be worth more than asked: for a need of 100, outputs of 70 and 60
    // would set a_transfer to 130. The caller works out the change from that figure.
    zyr_list_t *l_outs = zyr_chain_wallet_cache_select_outs(a_net_id, a_ticker, a_from, a_need, a_transfer);
    if (!l_outs) {
        s_fail(a_reply, 6, "%s", a_funds_text);
        return false;
    }
    uint256_t l_added = zyr_chain_datum_tx_add_in_item_list(a_tx, l_outs);
    zyr_list_free_full(l_outs, free);
    // The inputs really added must be worth what was selected, since the change is computed from
    // the selected sum.
    if (compare(l_added, *a_transfer)) {
        s_fail(a_reply, 8, "%s", a_inputs_text);
        return false;
    }
    return true;
}

} // namespace zyr_node_shared

using zyr_node_shared::add_inputs;

// Visits the records in stored order until the data ends or a record does not fit. Records before
// the bad one have already been passed to fn by then.
void zyr_chain_wallet_shared_tsd_walk(const zyr_chain_tx_out_cond_t *cond, zyr_wallet_shared_tsd_visit_t fn, void *arg)
{
    if (!cond || !fn)
        return;
    const uint8_t *l_p = cond->tsd, *l_end = cond->tsd + cond->tsd_size;
    // The remainder must be larger than a header, so the subtraction in the size test below cannot
    // wrap. A record without data at the very end is not visited.
    while ((size_t)(l_end - l_p) > ZYR_TSD_HEADER_SIZE) {
        const zyr_tsd_t *l_rec = (const zyr_tsd_t *)l_p;
        // A record claiming 32 bytes with 20 left after its header ends the walk instead of
        // reading past the output.
        if (l_rec->size > (size_t)(l_end - l_p) - ZYR_TSD_HEADER_SIZE)
            break;
        fn(l_rec->type, l_p + ZYR_TSD_HEADER_SIZE, l_rec->size, arg);
        l_p += ZYR_TSD_HEADER_SIZE + l_rec->size;
    }
}

// Returns 0 when done, 3 for missing arguments and 7 for a transaction without a shared output.
int zyr_chain_wallet_shared_hold_tx_add(const zyr_chain_datum_tx_t *tx, const char *net_name)
{
    if (!tx || !net_name) {
        zyr_log_sanity();
        return 3;
    }
    zyr_chain_tx_out_cond_t *l_cond =
        zyr_chain_datum_tx_out_cond_get(tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, nullptr);
    if (!l_cond)
        return 7;
    const std::string l_group = s_group(net_name);
    // The first signature identifies the creator, with role 0. If it is missing or its key hash
    // fails, the owners are still recorded.
    zyr_sign_t *l_sign = zyr_chain_datum_tx_get_sign(tx, 0);
    zyr_hash_fast_t l_creator;
    if (l_sign && zyr_sign_get_pkey_hash(l_sign, &l_creator)) {
        s_hold_tx_add(tx, l_group, l_creator, 0);
        s_pkey_note(l_creator);
    }
    // A creator who is also an owner gets two entries: with creator A and owners A and B, A's list
    // gains roles 0 and 1 and B's gains role 1. The getters filter on that role.
    for (const zyr_hash_fast_t &l_owner : s_owner_hashes(l_cond)) {
        s_hold_tx_add(tx, l_group, l_owner, 1);
        s_pkey_note(l_owner);
    }
    return 0;
}

namespace {

// The chain's newest transaction and its shared output; false (error in the reply) when
// missing or spent. a_blank_text: the code 6 text for a chain the ledger does not know.
bool s_final_out(json_object *a_reply, const zyr_chain_net_view_t *a_net, const zyr_chain_net_t *a_node,
                 const zyr_hash_fast_t &a_hold, bool a_unspent_only, const char *a_blank_text, final_out *a_out)
{
    static const zyr_hash_fast_t s_blank = {};
    // The refill passes false for a_unspent_only and the take passes true. A blank hash is
    // reported with the caller's own text, since it means something different to each.
    a_out->hash =
        zyr_chain_net_final_chain_tx_hash(a_node, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, &a_hold, a_unspent_only);
    if (!memcmp(&a_out->hash, &s_blank, sizeof(s_blank))) {
        s_fail(a_reply, 6, "%s", a_blank_text);
        return false;
    }
    log_it(ZYR_LOG_NOTICE,
           a_unspent_only ? "Actual TX hash with unspent output %s will be used for taking TX composing"
                          : "Actual TX hash %s will be used for refill TX composing",
           s_hex(a_out->hash).c_str());
    a_out->tx = a_net->tx_find_by_hash ? a_net->tx_find_by_hash(a_net->ledger, &a_out->hash) : nullptr;
    a_out->cond = a_out->tx ? zyr_chain_datum_tx_out_cond_get(a_out->tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED,
                                                              &a_out->idx)
                            : nullptr;
    // Covers both a transaction the ledger lookup did not return and one without a shared output.
    if (!a_out->cond) {
        s_fail(a_reply, 7, "Requested conditional transaction requires conditional output");
        return false;
    }
    // Still needed after the lookup above: a refill does not ask for an unspent output there, so a
    // spent one is caught here.
    if (zyr_chain_net_tx_out_is_used(a_node, &a_out->hash, a_out->idx, nullptr)) {
        s_fail(a_reply, 7, "Requested conditional transaction is already used out");
        return false;
    }
    return true;
}

bool s_add_tsd(zyr_chain_datum_tx_t **a_tx, uint16_t a_type, const void *a_data, size_t a_size)
{
    return s_append_free(a_tx, zyr_chain_datum_tx_item_tsd_create(a_data, a_type, a_size));
}

// The items stay with the caller: they are added but not freed, unlike those given to
// s_append_free. An empty list is fine, an entry without data is refused.
bool s_add_extra_tsd(json_object *a_reply, zyr_chain_datum_tx_t **a_tx, zyr_list_t *a_items)
{
    for (zyr_list_t *l_it = a_items; l_it; l_it = l_it->next)
        if (!l_it->data || zyr_chain_datum_tx_add_item(a_tx, l_it->data) != 1) {
            s_fail(a_reply, 8, "Can't add custom TSD section item ");
            return false;
        }
    return true;
}

// total is what the payer must cover: the validator fee plus the network fee when the network
// charges one.
struct fees {
    bool net_used = false;
    uint256_t net_value = uint256_0, total = uint256_0;
    zyr_chain_addr_t net_addr = {};
};

bool s_fees(json_object *a_reply, uint64_t a_net_id, uint256_t a_fee, fees *a_out)
{
    a_out->net_used = zyr_chain_net_tx_get_fee(a_net_id, &a_out->net_value, &a_out->net_addr);
    a_out->total = a_fee;
    // With a validator fee of 5 and a network fee of 2 the total is 7; without a network fee it
    // stays 5.
    if (a_out->net_used && !add(a_fee, a_out->net_value, &a_out->total)) {
        s_fail(a_reply, 2, "Integer overflow in TX composer");
        return false;
    }
    return true;
}

bool s_out(zyr_chain_datum_tx_t **a_tx, const zyr_chain_addr_t *a_addr, uint256_t a_value, const char *a_ticker)
{
    return zyr_chain_datum_tx_add_out_ext_item(a_tx, a_addr, a_value, a_ticker) == 1;
}

// Network fee output, validator fee item and native fee change, in that order.
bool s_fee_outputs(json_object *a_reply, zyr_chain_datum_tx_t **a_tx, const fees &a_fees, uint256_t a_fee,
                   const char *a_native, const zyr_chain_addr_t *a_from, uint256_t a_fee_back)
{
    if (a_fees.net_used && !s_out(a_tx, &a_fees.net_addr, a_fees.net_value, a_native)) {
        s_fail(a_reply, 8, "Cant add net fee output");
        return false;
    }
    // A zero validator fee gets no item, just as zero change below gets no output.
    if (!is_zero(a_fee) && zyr_chain_datum_tx_add_fee_item(a_tx, a_fee) != 1) {
        s_fail(a_reply, 8, "Cant add validator fee output");
        return false;
    }
    if (!is_zero(a_fee_back) && !s_out(a_tx, a_from, a_fee_back, a_native)) {
        s_fail(a_reply, 8, "Cant add fee back output");
        return false;
    }
    return true;
}

} // namespace

namespace {

// Paying `value` of a token and the fees from the key's regular address: the inputs (one set
// when the token is native, else token inputs and native fee inputs), then the change and fee
// outputs. The transaction stays the caller's.
struct funding {
    json_object *reply;
    uint64_t net_id;
    const char *ticker, *native;
    funding(json_object *a_reply, uint64_t a_net_id, const char *a_ticker, const char *a_native)
        : reply(a_reply), net_id(a_net_id), ticker(a_ticker), native(a_native)
    {
    }
    bool native_token = false;
    fees f;
    uint256_t fee = uint256_0, need = uint256_0, transfer = uint256_0, fee_transfer = uint256_0;
    zyr_chain_addr_t from = {};

    bool inputs(zyr_chain_datum_tx_t **a_tx, zyr_enc_key_t *a_key, uint256_t a_value, uint256_t a_fee,
                const char *a_funds_text)
    {
        // Decides between one set of inputs and two. Both tickers must be non-null, so the callers
        // replace a missing one with an empty text.
        native_token = !strcmp(ticker, native);
        fee = a_fee;
        if (!s_fees(reply, net_id, a_fee, &f))
            return false;
        // For a value of 100 and fees of 7, a native token needs 107 from one set of inputs.
        // Another token needs 100 of itself, and the 7 are collected separately in the native one.
        need = a_value;
        if (native_token && !add(a_value, f.total, &need))
            return s_fail(reply, 2, "Integer overflow in TX composer"), false;
        if (zyr_chain_addr_fill_from_key(&from, a_key, net_id))
            return s_fail(reply, 8, "Can't compose the transaction input"), false;
        // Skipped when nothing is needed, as with a zero value in a token that is not native.
        if (!is_zero(need) && !add_inputs(reply, a_tx, net_id, ticker, &from, need, &transfer, a_funds_text,
                                          "Can't compose the transaction input"))
            return false;
        // No second set of inputs when the fees are already inside need or there are none to pay.
        return native_token || is_zero(f.total) ||
               add_inputs(reply, a_tx, net_id, native, &from, f.total, &fee_transfer,
                          "Nothing to pay for fee (not enough funds)", "Can't compose the fee transaction input");
    }
    // Change in the token, then the fee outputs and the native fee change.
    bool outputs(zyr_chain_datum_tx_t **a_tx)
    {
        // With inputs worth 130 and a need of 107, 23 go back to the payer.
        uint256_t l_back = sub(transfer, need);
        if (!is_zero(l_back) && !s_out(a_tx, &from, l_back, ticker))
            return s_fail(reply, 8, "Cant add coin back output"), false;
        // For a native token the fee change is passed as zero: fee_transfer was not filled, and
        // subtracting the fees from it would go below zero.
        return s_fee_outputs(reply, a_tx, f, fee, native, &from,
                             native_token ? uint256_0 : sub(fee_transfer, f.total));
    }
};

} // namespace

// Spends the newest shared output and writes it back larger, the difference coming from the key's
// regular address. The key does not have to be an owner's.
zyr_chain_datum_tx_t *zyr_chain_wallet_shared_refilling_tx_create(json_object *reply, uint64_t net_id,
                                                                  zyr_enc_key_t *key, uint256_t value, uint256_t fee,
                                                                  const zyr_hash_fast_t *hold_hash,
                                                                  zyr_list_t *tsd_items)
{
    const zyr_chain_net_view_t *l_net = zyr_chain_net_view_by_id(net_id);
    if (!l_net || !key || !hold_hash || is_zero(value) || is_zero(fee)) {
        zyr_log_sanity();
        return nullptr;
    }
    const zyr_chain_net_t *l_node = zyr_chain_net_by_id(net_id);
    funding l_pay{reply, net_id, s_hold_ticker(l_net, hold_hash), l_net->native_ticker ? l_net->native_ticker : ""};
    // The guard holds the transaction through the early returns below; release() hands it to the
    // caller at the end.
    tx_guard l_tx{zyr_chain_datum_tx_create()};
    if (!l_tx.tx)
        return s_fail(reply, 1, "Memory allocation error");
    if (!l_pay.inputs(&l_tx.tx, key, value, fee, "Nothing to pay for refill (not enough funds)"))
        return nullptr;
    final_out l_final;
    if (!s_final_out(reply, l_net, l_node, *hold_hash, false, "Nothing to refill, can't find tx", &l_final))
        return nullptr;
    if (zyr_chain_datum_tx_add_in_cond_item(&l_tx.tx, &l_final.hash, (uint32_t)l_final.idx, c_receipt_none) != 1) {
        log_it(ZYR_LOG_ERROR, "Can't compose the transaction conditional input");
        return s_fail(reply, 8, "Cant add conditionsl input");
    }
    uint256_t l_new_value;
    // The new hold is the old one plus the payment: 500 refilled with 100 becomes 600.
    if (!add(l_final.cond->value, value, &l_new_value))
        return s_fail(reply, 2, "Integer overflow in TX composer");
    // Subtype data and owner records must carry over unchanged, because the verificator counts a
    // new hold toward a refill just when its rule equals the spent one's.
    zyr_chain_tx_out_cond_t *l_copy = zyr_node_tx::cond_copy(l_final.cond, l_new_value);
    if (!l_copy)
        return s_fail(reply, 1, "Memory allocation error");
    if (!s_append_free(&l_tx.tx, l_copy))
        return s_fail(reply, 8, "Cant add refill cond output");
    // This record is what makes the verificator try the refill rule. Without it the transaction
    // would be judged as a take and need owners' signatures.
    if (!s_add_tsd(&l_tx.tx, ZYR_WALLET_SHARED_TX_TSD_REFILL, &value, sizeof(value)))
        return s_fail(reply, 8, "Can't add TSD section item with withdraw value");
    if (!s_add_extra_tsd(reply, &l_tx.tx, tsd_items))
        return nullptr;
    if (!l_pay.outputs(&l_tx.tx))
        return nullptr;
    // Signing is the last step, so the signature is made with the inputs, outputs and data records
    // in place.
    if (zyr_chain_datum_tx_add_sign_item(&l_tx.tx, key) != 1)
        return s_fail(reply, 8, "Can't add sign output");
    return l_tx.release();
}

// Pays the receivers from the shared output and the fees from the signing owner's regular address.
// The result carries one signature; when the wallet needs more,
// zyr_chain_wallet_shared_taking_tx_sign adds them.
zyr_chain_datum_tx_t *zyr_chain_wallet_shared_taking_tx_create(json_object *reply, uint64_t net_id,
                                                               zyr_enc_key_t *key, const zyr_chain_addr_t *to_addrs,
                                                               const uint256_t *values, uint32_t count, uint256_t fee,
                                                               const zyr_hash_fast_t *hold_hash, zyr_list_t *tsd_items)
{
    const zyr_chain_net_view_t *l_net = zyr_chain_net_view_by_id(net_id);
    // A zero fee is accepted here, unlike in the refill builder.
    if (!l_net || !to_addrs || !values || !count || !key || !hold_hash) {
        zyr_log_sanity();
        return nullptr;
    }
    const zyr_chain_net_t *l_node = zyr_chain_net_by_id(net_id);
    const char *l_native = l_net->native_ticker ? l_net->native_ticker : "";
    const char *l_ticker = s_hold_ticker(l_net, hold_hash);
    uint256_t l_sum = uint256_0;
    // Each amount must be non-zero and the sum must fit 256 bits before anything is built, since
    // the sum is later subtracted from the hold.
    for (uint32_t i = 0; i < count; i++) {
        if (is_zero(values[i]))
            return s_fail(reply, 4, "Format -value <256 bit integer> and not equal zero");
        if (!add(l_sum, values[i], &l_sum))
            return s_fail(reply, 2, "Integer overflow in TX composer");
    }
    fees l_fees;
    if (!s_fees(reply, net_id, fee, &l_fees))
        return nullptr;
    zyr_chain_addr_t l_from;
    zyr_hash_fast_t l_key_hash;
    if (zyr_chain_addr_fill_from_key(&l_from, key, net_id) || !s_key_pkey_hash(key, &l_key_hash))
        return s_fail(reply, 7, "Requested conditional transaction restrict provided sign key");
    tx_guard l_tx{zyr_chain_datum_tx_create()};
    if (!l_tx.tx)
        return s_fail(reply, 1, "Memory allocation error");
    uint256_t l_fee_transfer = uint256_0;
    // The receivers' amounts come out of the hold, so the regular address is asked for the fees
    // alone, and not at all when they are zero.
    if (!is_zero(l_fees.total) &&
        !add_inputs(reply, &l_tx.tx, net_id, l_native, &l_from, l_fees.total, &l_fee_transfer,
                    "Nothing to pay for fee (not enough funds)", "Can't compose the fee transaction input"))
        return nullptr;
    final_out l_final;
    if (!s_final_out(reply, l_net, l_node, *hold_hash, true, "Nothing to emit (not enough funds)", &l_final))
        return nullptr;
    // Only an owner may compose a take: its signature is the first of the owners' signatures.
    if (!s_is_owner(l_final.cond, l_key_hash))
        return s_fail(reply, 7, "Requested conditional transaction restrict provided sign key");
    // Taking exactly the whole value is allowed. This test also keeps the subtraction for the
    // remaining hold from going below zero.
    if (compare(l_final.cond->value, l_sum) < 0)
        return s_fail(reply, 6, "Conditional output of requested TX have not enough funs");
    if (zyr_chain_datum_tx_add_in_cond_item(&l_tx.tx, &l_final.hash, (uint32_t)l_final.idx, c_receipt_none) != 1) {
        log_it(ZYR_LOG_ERROR, "Can't compose the transaction conditional input");
        return s_fail(reply, 8, "Cant add conditionsl input");
    }
    for (uint32_t i = 0; i < count; i++)
        if (!s_out(&l_tx.tx, &to_addrs[i], values[i], l_ticker))
            return s_fail(reply, 8, "Cant add tx output");
    // The rest is written back under the same rule, even when it is zero: a hold of 500 with takes
    // of 120 and 80 leaves 300. A failed copy arrives as null and is reported by the same error.
    if (!s_append_free(&l_tx.tx, zyr_node_tx::cond_copy(l_final.cond, sub(l_final.cond->value, l_sum))))
        return s_fail(reply, 8, "Cant add emission cond output");
    // The number of receivers is recorded from two upwards; a take with one receiver carries no
    // such record.
    if (count >= 2 && !s_add_tsd(&l_tx.tx, ZYR_WALLET_SHARED_TX_TSD_RECEIVERS, &count, sizeof(count)))
        return s_fail(reply, 8, "Can't add TSD section item with addr count");
    if (!s_add_tsd(&l_tx.tx, ZYR_WALLET_SHARED_TX_TSD_TAKE, &l_sum, sizeof(l_sum)))
        return s_fail(reply, 8, "Can't add TSD section item with withdraw value");
    if (!s_add_extra_tsd(reply, &l_tx.tx, tsd_items))
        return nullptr;
    // The change is computed from the fee inputs alone; when no fees were due both figures are
    // zero and no change output is written.
    if (!s_fee_outputs(reply, &l_tx.tx, l_fees, fee, l_native, &l_from, sub(l_fee_transfer, l_fees.total)))
        return nullptr;
    if (zyr_chain_datum_tx_add_sign_item(&l_tx.tx, key) != 1)
        return s_fail(reply, 8, "Can't add sign output");
    return l_tx.release();
}

// Opens a wallet: pays value from the key's regular address into a new shared output. Owners may
// be given as addresses, as key hashes or as both lists, and are passed on to the output's
// constructor together with the minimum number of signatures.
zyr_chain_datum_tx_t *zyr_chain_wallet_shared_holding_tx_create(json_object *reply, uint64_t net_id,
                                                                zyr_enc_key_t *key, const char *ticker, uint256_t value,
                                                                uint256_t fee, uint32_t signs_minimum,
                                                                const zyr_chain_addr_t *owner_addrs, size_t addr_count,
                                                                const zyr_hash_fast_t *owner_hashes, size_t hash_count,
                                                                const char *tag)
{
    const zyr_chain_net_view_t *l_net = zyr_chain_net_view_by_id(net_id);
    if (!l_net || !key || !ticker) {
        zyr_log_sanity();
        return nullptr;
    }
    funding l_pay{reply, net_id, ticker, l_net->native_ticker ? l_net->native_ticker : ""};
    tx_guard l_tx{zyr_chain_datum_tx_create()};
    if (!l_tx.tx)
        return s_fail(reply, 1, "Memory allocation error");
    if (!l_pay.inputs(&l_tx.tx, key, value, fee, "Nothing to pay for share (not enough funds)"))
        return nullptr;
    // A null from the constructor is not told apart from a failed append; both give this message.
    if (!s_append_free(&l_tx.tx, zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(
                                     7, value, signs_minimum, owner_addrs, addr_count, owner_hashes, hash_count, tag)))
        return s_fail(reply, 8, "Can't compose the transaction conditional output");
    // Follows the shared output, so change and fee outputs come after it in the transaction.
    if (!l_pay.outputs(&l_tx.tx))
        return nullptr;
    if (zyr_chain_datum_tx_add_sign_item(&l_tx.tx, key) != 1)
        return s_fail(reply, 8, "Can't add sign output");
    return l_tx.release();
}

namespace {

// The value is left out on purpose, as it is what a refill changes. The sizes are compared first,
// so the last comparison stays inside both records.
bool s_same_rule(const zyr_chain_tx_out_cond_t *a, const zyr_chain_tx_out_cond_t *b)
{
    return a->subtype == b->subtype && a->tsd_size == b->tsd_size &&
           !memcmp(&a->subtype_body, &b->subtype_body, sizeof a->subtype_body) && !memcmp(a->tsd, b->tsd, a->tsd_size);
}

// A refill judged as a whole: the holds on this rule the transaction spends (each once, as the
// ledger holds them; the hold checked alone when it spends none) are worth less than its new
// holds on the same rule together. An input the ledger does not hold leaves it unjudged: no refill.
bool s_refill_adds(zyr_ledger_t *a_ledger, const zyr_chain_datum_tx_t *a_tx, const zyr_chain_tx_out_cond_t *a_cond)
{
    uint256_t l_spent = {}, l_new = {};
    bool l_any = false;
    // Goes through the spent conditional outputs by number. l_found false means there are no more;
    // found with a null output means an input the ledger does not hold.
    for (int l_n = 0;; l_n++) {
        bool l_found = false;
        const zyr_chain_tx_out_cond_t *l_prev = zyr_node::tx_spent_cond(a_ledger, a_tx, l_n, nullptr, &l_found);
        if (!l_found)
            break;
        if (!l_prev)
            return false;
        if (s_same_rule(l_prev, a_cond)) {
            if (!zyr_dex_sum_fits(l_spent, l_prev->value, &l_spent))
                return false;
            l_any = true;
        }
    }
    // The hold under check stands in when none of the spent outputs has its rule, so the
    // comparison below is not made against zero.
    if (!l_any)
        l_spent = a_cond->value;
    // The lookup searches from l_idx and sets it to the output found, so the increment moves on to
    // the next one.
    for (int l_idx = 0;; l_idx++) {
        const zyr_chain_tx_out_cond_t *l_next =
            zyr_chain_datum_tx_out_cond_get(a_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, &l_idx);
        if (!l_next)
            break;
        if (s_same_rule(l_next, a_cond) && !zyr_dex_sum_fits(l_new, l_next->value, &l_new))
            return false;
    }
    // Sums are compared because single holds would mislead: spending 300 and 200 into a new hold
    // of 400 looks like a gain beside either one, yet 100 leaves. Equality is not enough: 500 into
    // 500 is no refill, 501 is.
    return compare(l_new, l_spent) > 0;
}

}  // namespace

// Returns 0 to allow the spend, -1 for missing arguments and 8 when too few owners signed. A
// transaction marked as a refill that adds nothing is not refused at once but falls through to the
// signature count.
int zyr_chain_wallet_shared_verificator(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_t *cond, zyr_chain_datum_tx_t *tx,
                                        bool owner, bool for_apply)
{
    (void)owner;
    (void)for_apply;
    if (!ledger || !cond || !tx)
        return -1;
    // The owners are read from the hold being spent, not from the new output, so a transaction
    // cannot choose who must sign for it.
    const std::vector<zyr_hash_fast_t> l_owners = s_owner_hashes(cond);
    // A refill adds to the hold and keeps its rule: anyone may pay in.
    if (zyr_chain_datum_tx_item_get_tsd_by_type(tx, ZYR_WALLET_SHARED_TX_TSD_REFILL) && s_refill_adds(ledger, tx, cond))
        return 0;
    // A take: count the owners whose signatures verify, each once.
    std::vector<zyr_hash_fast_t> l_signed;
    for (int i = 0;; i++) {
        zyr_sign_t *l_sign = zyr_chain_datum_tx_get_sign(tx, i);
        if (!l_sign)
            break;
        zyr_hash_fast_t l_hash;
        // Signatures by other keys are skipped rather than refused, and they do not count.
        if (!zyr_sign_get_pkey_hash(l_sign, &l_hash) || !s_is_owner(cond, l_hash))
            continue;
        bool l_seen = false;
        for (const zyr_hash_fast_t &h : l_signed)
            l_seen = l_seen || !memcmp(&h, &l_hash, sizeof h);
        // An owner already counted is not verified again. One whose signature failed was not
        // counted, so a later valid signature of the same key still can be.
        if (!l_seen && zyr_chain_datum_tx_verify_sign(tx, i) == 0)
            l_signed.push_back(l_hash);
    }
    const uint32_t l_min = cond->subtype_body.wallet_shared.signers_minimum;
    // A minimum of zero still requires one owner's signature, and a hold without owners cannot be
    // taken. With a minimum of 2, two signatures by the same owner and one by a stranger count as
    // 1 and give 8.
    if (l_owners.empty() || l_signed.size() < l_min || l_signed.empty()) {
        log_it(ZYR_LOG_DEBUG, "Shared funds take signed by %zu of the %u owners it needs", l_signed.size(), l_min);
        return 8;
    }
    return 0;
}

// Works on a copy: the given transaction stays as it is and the caller receives a new one with one
// more signature.
zyr_chain_datum_tx_t *zyr_chain_wallet_shared_taking_tx_sign(json_object *reply, uint64_t net_id, zyr_enc_key_t *key,
                                                             const zyr_chain_datum_tx_t *tx)
{
    (void)net_id;
    if (!tx || !key) {
        zyr_log_sanity();
        return nullptr;
    }
    // The owners are taken from the shared output the pending take writes back, so the ledger is
    // not needed here.
    zyr_chain_tx_out_cond_t *l_cond =
        zyr_chain_datum_tx_out_cond_get(tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, nullptr);
    if (!l_cond)
        return s_fail(reply, 7, "Requested conditional transaction requires conditional output");
    // A transaction that spends no conditional output is the one that opened the wallet, and
    // co-signing does not apply to it.
    if (!zyr_chain_datum_tx_item_get(tx, nullptr, nullptr, ZYR_CHAIN_TX_ITEM_TYPE_IN_COND, nullptr))
        return s_fail(reply, 7, "No need to sign holding TX");
    zyr_hash_fast_t l_key_hash;
    if (!l_cond->tsd_size || !s_key_pkey_hash(key, &l_key_hash) || !s_is_owner(l_cond, l_key_hash))
        return s_fail(reply, 7, "Requested conditional transaction restrict provided sign key");
    // Every signature is an owner's and each owner signs once: at most one per owner.
    const size_t l_limit = s_owner_hashes(l_cond).size();
    size_t l_signs = 0;
    for (int i = 0;; i++) {
        zyr_sign_t *l_sign = zyr_chain_datum_tx_get_sign(tx, i);
        if (!l_sign)
            break;
        zyr_hash_fast_t l_hash;
        // A key signs once; a repeated signature would not raise the verificator's count.
        if (zyr_sign_get_pkey_hash(l_sign, &l_hash) && !memcmp(&l_hash, &l_key_hash, sizeof(l_hash)))
            return s_fail(reply, 7, "Sign is already present in taking tx");
        // Refuses when the signatures present already equal the number of owners. With three
        // owners, two existing signatures pass and the third is added below.
        if (++l_signs >= l_limit)
            return s_fail(reply, 7, "Too many signs in taking tx");
    }
    size_t l_size = zyr_chain_datum_tx_get_size(tx);
    tx_guard l_copy{(zyr_chain_datum_tx_t *)malloc(l_size)};
    if (!l_copy.tx)
        return s_fail(reply, 1, "Memory allocation error");
    memcpy(l_copy.tx, tx, l_size);
    if (zyr_chain_datum_tx_add_sign_item(&l_copy.tx, key) != 1)
        return s_fail(reply, 8, "Can't add sign output");
    return l_copy.release();
}

namespace {

// Builds an array of objects with the hold's transaction hash and its shared address, for entries
// of the wanted role. Gives NULL when there are none; otherwise the caller owns the array.
json_object *s_get_tx_hashes_by_role(const zyr_hash_fast_t *a_pkey_hash, const char *a_net_name, uint64_t a_net_id,
                                     uint32_t a_role)
{
    if (!a_net_name)
        return nullptr;
    const std::string l_key = a_pkey_hash ? s_hex(*a_pkey_hash) : "";
    size_t l_size = 0;
    uint8_t *l_rec = zyr_global_db_get_sync(s_group(a_net_name).c_str(), l_key.c_str(), &l_size, nullptr, nullptr);
    // A missing or malformed record gives -1, so the loop does not run and the result is the same
    // NULL as for a key without holds.
    int64_t l_count = s_record_count(l_rec, l_size);
    json_object *l_arr = json_object_new_array();
    for (int64_t i = 0; i < l_count; i++) {
        const uint8_t *l_entry = l_rec + ZYR_WALLET_SHARED_RECORD_HEADER + i * ZYR_WALLET_SHARED_RECORD_ENTRY;
        uint32_t l_role = (uint32_t)l_entry[0] | (uint32_t)l_entry[1] << 8 | (uint32_t)l_entry[2] << 16 |
                          (uint32_t)l_entry[3] << 24;
        if (l_role != a_role)
            continue;
        zyr_hash_fast_t l_hold;
        memcpy(l_hold.raw, l_entry + 4, sizeof(l_hold.raw));
        zyr_chain_addr_t l_addr;
        // The shared address is derived from the network id and the hold's hash, so the stored
        // entry needs no address.
        zyr_chain_addr_fill_shared(&l_addr, a_net_id, &l_hold);
        json_object *l_obj = json_object_new_object();
        json_object_object_add(l_obj, "tx_hash", json_object_new_string(s_hex(l_hold).c_str()));
        json_object_object_add(l_obj, "addr", json_object_new_string(zyr_chain_addr_to_str_static_(&l_addr).s));
        // The array takes ownership of the object, so releasing the array releases its entries
        // too.
        json_object_array_add(l_arr, l_obj);
    }
    free(l_rec);
    if (!json_object_array_length(l_arr)) {
        json_object_put(l_arr);
        return nullptr;
    }
    return l_arr;
}

} // namespace

// Holds the key created, recorded with role 0 from the transaction's first signature.
json_object *zyr_chain_wallet_shared_get_tx_hashes_json(const zyr_hash_fast_t *pkey_hash, const char *net_name,
                                                        uint64_t net_id)
{
    return s_get_tx_hashes_by_role(pkey_hash, net_name, net_id, 0);
}

// Holds whose shared output names the key as an owner, recorded with role 1.
json_object *zyr_chain_wallet_shared_get_tx_hashes_owner_json(const zyr_hash_fast_t *pkey_hash, const char *net_name,
                                                              uint64_t net_id)
{
    return s_get_tx_hashes_by_role(pkey_hash, net_name, net_id, 1);
}
