/*
 * Transaction from its JSON form: each item is rebuilt with its constructor and checked
 * against its "item_hash"; sign requests (a sign item naming a wallet or a certificate
 * instead of carrying a signature) are signed after every other item, and every signature
 * is verified at the end.
 */
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/common/zyr_chain_net_tx_json_read.h"

#include "sdk/core/zyr_clock.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_base64.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_time.h"
#include "sdk/crypto/zyr_cert.h"

#include <json-c/json.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Builds a binary transaction tx from a JSON object in two passes. The first walks "items" in
// array order: the type text picks a builder, which returns an owned item or null, and a null
// normally ends the import with 25. Sign entries without "sig_b64" are queued, and the second pass
// finds their keys and appends signatures. The caller receives tx only after the final signature
// check. Two atomics hold the shared state, a wallet-key provider and a service lookup; wallet_key
// and service_uid read them, also on behalf of the conditional-output reader.
#define LOG_TAG "zyr_chain_net_tx"

using namespace zyr_tx_json;

namespace {

// Null until a setter stores a function; while it is null every wallet lookup fails and signing
// depends on certificates. It is atomic because the setter and an import may run on different
// threads.
std::atomic<zyr_chain_net_tx_wallet_key_fn> s_wallet_key_provider{nullptr};
// While this is null, a service can be given by "service_id" only, because service_uid returns
// false for any name.
std::atomic<zyr_chain_net_tx_service_lookup_fn> s_service_lookup{nullptr};

// Items are raw heap blocks (s_build_sign takes its own from calloc), so they must be released
// with free, not delete.
struct item_deleter {
    void operator()(void *p) const { free(p); }
};
using item_ptr = std::unique_ptr<uint8_t, item_deleter>;

// Takes over the block, which nobody else may free afterwards. A null p gives an empty item_ptr,
// and the callers treat that as a failed build.
item_ptr s_own(void *p) { return item_ptr((uint8_t *)p); }

// The message travels as an argument of "%s", so a percent sign in it is not read as a format.
// With null errors nothing happens.
void s_err(json_object *errors, int code, const char *message)
{
    if (errors)
        zyr_json_rpc_error_add(errors, code, "%s", message);
}

// Returns false alike for a missing member, one that is not a string, and text the parser refuses.
// The parser returns 0 on success, hence the negation.
bool s_hash(json_object *o, const char *key, zyr_hash_fast_t *out)
{
    const char *t = text(o, key);
    return t && !zyr_chain_hash_fast_from_str(t, out);
}

// Tells presence alone, whatever the member's type, so that a malformed optional hash can be
// refused while an absent one is accepted.
bool s_has(json_object *o, const char *key) { return json_object_object_get_ex(o, key, nullptr); }

// Unsigned 64-bit conversion of a member of any type; false only when missing.
bool s_u64(json_object *o, const char *key, uint64_t *out)
{
    // json-c converts on read: the number 7 and the string "7" both give 7, while unreadable text
    // gives 0 and still counts as present.
    json_object *v = nullptr;
    if (!json_object_object_get_ex(o, key, &v))
        return false;
    *out = (uint64_t)json_object_get_uint64(v);
    return true;
}

// One builder serves both input kinds; cond adds the receipt index and changes the name used in
// messages. A missing "prev_hash" or "out_prev_idx" returns null without a record of its own, and
// the caller's generic record 25 then names the item.
item_ptr s_build_in(json_object *o, json_object *errors, bool cond)
{
    const char *kind = cond ? "in_cond" : "in";
    const char *ht = text(o, "prev_hash");
    uint64_t idx = 0;
    if (!ht || !s_u64(o, "out_prev_idx", &idx))
        return nullptr;
    zyr_hash_fast_t h;
    if (zyr_chain_hash_fast_from_str(ht, &h)) {
        log_it(ZYR_LOG_WARNING, "Invalid '%s' item, bad prev_hash %s", kind, ht);
        if (errors)
            zyr_json_rpc_error_add(errors, -1, "Unable to create in for transaction. Invalid '%s' item, bad prev_hash %s",
                                   kind, ht);
        return nullptr;
    }
    if (!cond) {
        item_ptr item = s_own(zyr_chain_datum_tx_item_in_create(&h, (uint32_t)idx));
        if (!item)
            s_err(errors, -1, "Unable to create in for transaction.");
        return item;
    }
    // An absent "receipt_idx" is allowed and leaves 0.
    uint64_t receipt = 0;
    s_u64(o, "receipt_idx", &receipt);
    // Tested before the cast to 32 bits, which would wrap: 4294967296 would become index 0 and
    // select a different receipt.
    if (receipt > 0xFFFFFFFFull) {
        log_it(ZYR_LOG_WARNING, "receipt_idx overflow: %" PRIu64 " > UINT32_MAX", receipt);
        s_err(errors, -1, "receipt_idx value too large");
        return nullptr;
    }
    return s_own(zyr_chain_datum_tx_item_in_cond_create(&h, (uint32_t)idx, (uint32_t)receipt));
}

item_ptr s_build_in_ems(json_object *o, json_object *errors)
{
    uint64_t chain_id = 0;
    // Collects the outcome of two checks, so an item lacking both chain_id and token gets a record
    // for each in one run.
    bool ok = true;
    if (!s_u64(o, "chain_id", &chain_id)) {
        log_it(ZYR_LOG_WARNING, "Invalid 'in_ems' item, can't read chain_id");
        s_err(errors, -1, "Unable to create in for transaction. Invalid 'in_ems' item, can't read chain_id");
        ok = false;
    }
    const char *token = text(o, "token");
    if (!token) {
        log_it(ZYR_LOG_WARNING, "Invalid 'in_ems' item, bad token");
        s_err(errors, -1, "Unable to create in for transaction. Invalid 'in_ems' item, bad token");
        ok = false;
    }
    if (!ok)
        return nullptr;
    // The emission hash is optional: when absent h stays zeroed, when present but unreadable the
    // item fails.
    zyr_hash_fast_t h = {};
    if (s_has(o, "token_ems_hash") && !s_hash(o, "token_ems_hash", &h)) {
        log_it(ZYR_LOG_WARNING, "Invalid 'in_ems' item, bad hash");
        s_err(errors, -1, "Unable to create in for transaction. Invalid 'in_ems' item, bad hash");
        return nullptr;
    }
    return s_own(zyr_chain_datum_tx_item_in_ems_create(chain_id, &h, token));
}

// Serves three output types that differ in what they need: the plain one takes address and value,
// ext adds a token, std adds a token and an optional unlock time. Apart from a bad "time_unlock",
// refusals are silent here and surface as the caller's record 25.
item_ptr s_build_out(json_object *o, uint8_t type, int kind)
{
    const char *vt = text(o, "value");
    if (!vt)
        return nullptr;
    uint256_t value = amount_from_str(vt);
    uint64_t unlock = 0;
    // Other output types ignore "time_unlock". When the member is absent, unlock stays 0.
    if (type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD) {
        if (const char *tu = text(o, "time_unlock")) {
            unsigned long long v = 0;
            if (sscanf(tu, "%llu", &v) != 1) {
                log_it(ZYR_LOG_ERROR, "Json TX: bad time_unlock");
                return nullptr;
            }
            unlock = v;
        }
    }
    const char *at = text(o, "addr");
    // Unreadable amounts come back from amount_from_str as 0, so this one test refuses a garbled
    // value as well as a zero one.
    if (!at || is_zero(value))
        return nullptr;
    zyr_chain_addr_t addr;
    bool is_null = !strcmp(at, "null");
    if (is_null) {
        // The blank address only stands where a stake-lock release burns its delegated tokens.
        if (type == ZYR_CHAIN_TX_ITEM_TYPE_OUT || kind != 2)
            return nullptr;
        memset(&addr, 0, sizeof(addr));
    } else if (zyr_chain_addr_from_str_ex(&addr, at, ZYR_CHAIN_ADDR_PARSE_REFUSE_BLANK)) {
        return nullptr;
    }
    // The plain constructor takes no token, so this type returns before a token is demanded.
    if (type == ZYR_CHAIN_TX_ITEM_TYPE_OUT)
        return s_own(zyr_chain_datum_tx_item_out_create(&addr, value));
    const char *token = text(o, "token");
    if (!token)
        return nullptr;
    if (type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT)
        return s_own(zyr_chain_datum_tx_item_out_ext_create(&addr, value, token));
    return s_own(zyr_chain_datum_tx_item_out_std_create(&addr, value, token, unlock));
}

item_ptr s_build_data(json_object *o, json_object *errors)
{
    int64_t data_type = 0;
    uint64_t data_size = 0;
    if (!zyr_json_rpc_get_int64(o, "data_type", &data_type)) {
        log_it(ZYR_LOG_ERROR, "Json TX: bad data_type in TYPE_TSD");
        return nullptr;
    }
    // A size of 0 is refused like a missing one, so an empty data section cannot be imported.
    if (!s_u64(o, "data_size", &data_size) || !data_size) {
        log_it(ZYR_LOG_ERROR, "Json TX: bad data_size in TYPE_TSD");
        return nullptr;
    }
    const char *data = text(o, "data");
    if (!data) {
        log_it(ZYR_LOG_ERROR, "Json TX: bad data in TYPE_TSD");
        return nullptr;
    }
    // Decode into room for the whole text, then refuse any length but the declared one: the
    // declared size never sizes a write.
    std::vector<uint8_t> buf(ZYR_ENC_BASE58_DECODE_SIZE(strlen(data)));
    size_t got = zyr_enc_base58_decode(data, buf.data());
    // With "data_size" 32, text that decodes to 31 bytes is refused here. Past this point got and
    // the declared size are equal.
    if (got != data_size) {
        log_it(ZYR_LOG_ERROR, "Json TX: data size in tsd section - %zu, expected - %" PRIu64, got, data_size);
        if (errors)
            zyr_json_rpc_error_add(errors, -1, "Json TX: data size in tsd section - %zu, expected - %zu", got,
                                   (size_t)data_size);
        return nullptr;
    }
    return s_own(zyr_chain_datum_tx_item_tsd_create(buf.data(), (uint16_t)data_type, got));
}

// Members are checked in a fixed order and the first bad one ends the build with a log line; only
// a failed constructor adds a record here. index serves the error text alone.
item_ptr s_build_receipt(json_object *o, json_object *errors, size_t index)
{
    uint64_t uid = 0;
    if (!item_service_uid(o, &uid)) {
        log_it(ZYR_LOG_ERROR, "Json TX: bad service_id in TYPE_RECEIPT");
        return nullptr;
    }
    // The unit has no default: a missing member or an unlisted word fails the item.
    const char *unit_text = text(o, "price_unit");
    uint32_t unit = 0;
    if (unit_text && !strcmp(unit_text, "sec"))
        unit = ZYR_CHAIN_SRV_UNIT_SEC;
    else if (unit_text && (!strcmp(unit_text, "b") || !strcmp(unit_text, "bytes")))
        unit = ZYR_CHAIN_SRV_UNIT_B;
    else if (unit_text && (!strcmp(unit_text, "pcs") || !strcmp(unit_text, "pieces")))
        unit = ZYR_CHAIN_SRV_UNIT_PCS;
    else {
        log_it(ZYR_LOG_ERROR, "Json TX: bad price_unit in TYPE_RECEIPT");
        return nullptr;
    }
    uint64_t units = 0;
    if (!s_u64(o, "units", &units)) {
        log_it(ZYR_LOG_ERROR, "Json TX: bad units in TYPE_RECEIPT");
        return nullptr;
    }
    uint256_t value = amount(o, "value");
    if (is_zero(value)) {
        log_it(ZYR_LOG_ERROR, "Json TX: bad value in TYPE_RECEIPT");
        return nullptr;
    }
    std::vector<uint8_t> params;
    // The buffer is sized for the largest possible decode of this text, then cut to the length
    // really decoded.
    if (const char *p = text(o, "params")) {
        params.resize(ZYR_ENC_BASE58_DECODE_SIZE(strlen(p)));
        params.resize(zyr_enc_base58_decode(p, params.data()));
    }
    zyr_hash_fast_t prev;
    if (!s_hash(o, "prev_tx", &prev)) {
        log_it(ZYR_LOG_ERROR, "Json TX: bad prev_tx in TYPE_RECEIPT");
        return nullptr;
    }
    item_ptr item = s_own(zyr_chain_datum_tx_receipt_create(uid, unit, units, value,
                                                            params.empty() ? nullptr : params.data(), params.size(),
                                                            &prev));
    if (!item && errors)
        zyr_json_rpc_error_add(errors, -1, "Unable to create receipt out for transaction described by item %zu.", index);
    return item;
}

item_ptr s_build_vote(json_object *o, json_object *errors)
{
    const char *vh = text(o, "voting_hash");
    if (!vh)
        return nullptr;
    // Set to 0 because the warning below prints it even when the member is missing.
    uint64_t answer = 0;
    zyr_hash_fast_t h;
    bool has_answer = s_u64(o, "answer_idx", &answer);
    // has_answer is tested first, so the hash is parsed only once an index exists. Either failure
    // refuses the vote.
    if (!has_answer || zyr_chain_hash_fast_from_str(vh, &h)) {
        log_it(ZYR_LOG_WARNING, "Invalid 'vote' item, bad voting_hash %s or answer_idx %" PRIu64, vh, answer);
        if (errors)
            zyr_json_rpc_error_add(errors, -1, "Invalid 'vote' item, bad voting_hash %s", vh);
        return nullptr;
    }
    return s_own(zyr_chain_datum_tx_item_vote_create(&h, &answer));
}

// A sign item carrying its signature; NULL when the sizes disagree.
item_ptr s_build_sign(json_object *o)
{
    // The caller must have found "sig_b64" to be a string already, since strlen cannot take a
    // null.
    const char *b64 = text(o, "sig_b64");
    size_t len = strlen(b64);
    // An absent "sig_version" means 1. An absent "sig_size" makes the decoded length the expected
    // one.
    uint64_t version = 1, expected = 0;
    s_u64(o, "sig_version", &version);
    bool has_size = s_u64(o, "sig_size", &expected);
    if (!has_size)
        log_it(ZYR_LOG_NOTICE, "Json TX: \"sig_size\" unspecified, will be calculated automatically");
    // Eight header bytes, the decoder's upper bound and three spare bytes. calloc also leaves
    // header bytes 2 and 3 at zero; they are never written below, and leftovers there would change
    // the item hash.
    size_t room = 8 + ZYR_ENC_BASE64_DECODE_SIZE(len) + 3;
    item_ptr item = s_own(calloc(1, room));
    if (!item)
        return nullptr;
    uint8_t *p = item.get();
    // The header is laid out by hand: type at byte 0, version at 1, signature length as 32 bits at
    // 4, and the signature from byte 8.
    p[0] = ZYR_CHAIN_TX_ITEM_TYPE_SIG;
    p[1] = (uint8_t)version;
    size_t got = zyr_enc_base64_decode(b64, len, p + 8, ZYR_ENC_DATA_BASE64_URL);
    uint32_t got32 = (uint32_t)got;
    memcpy(p + 4, &got32, 4);
    if (!has_size)
        expected = got;
    // The order matters: a full signature header must be there before zyr_sign_get_size may read
    // it. The decoded length must then equal both the declared size and the size the signature
    // states about itself; with "sig_size" 100, a decode of 99 bytes is refused.
    if (got < ZYR_SIGN_HEADER_SIZE || got != expected || zyr_sign_get_size((const zyr_sign_t *)(p + 8)) != got)
        return nullptr;
    return item;
}

// Key names of a sign entry waiting for the second pass; an empty string stands for a name that
// was absent or not text.
struct sign_request {
    std::string wallet, cert;
};

} // namespace

namespace zyr_tx_json {

// The caller deletes the returned key. Null covers a missing or refused name, no installed
// provider, and a provider that returned none.
zyr_enc_key_t *wallet_key(const char *name)
{
    if (!name)
        return nullptr;
    if (!zyr_chain_wallet_name_is_safe(name)) {
        log_it(ZYR_LOG_ERROR, "Json TX: refused wallet name with a path in it");
        return nullptr;
    }
    // Loaded once into a local, because testing the atomic and then calling through it could see
    // the provider removed in between.
    zyr_chain_net_tx_wallet_key_fn provider = s_wallet_key_provider.load();
    return provider ? provider(name) : nullptr;
}

bool service_uid(const char *name, uint64_t *uid)
{
    // Loaded once, as in wallet_key. The && chain makes the call only when name, uid and lookup
    // are all set.
    zyr_chain_net_tx_service_lookup_fn lookup = s_service_lookup.load();
    return name && uid && lookup && lookup(name, uid);
}

bool item_service_uid(json_object *item, uint64_t *uid)
{
    const char *sid = text(item, "service_id");
    unsigned long long v = 0;
    // The literal "0x" must match, followed by up to 16 hex digits: "0x0000000000000012" gives 18.
    // Without a match the name in "service" is tried, so an unreadable "service_id" is not an
    // error by itself.
    if (sid && sscanf(sid, "0x%016llx", &v) == 1) {
        *uid = v;
        return true;
    }
    return service_uid(text(item, "service"), uid);
}

} // namespace zyr_tx_json

void zyr_chain_net_tx_set_wallet_key_provider(zyr_chain_net_tx_wallet_key_fn provider)
{
    s_wallet_key_provider.store(provider);
}

void zyr_chain_net_tx_set_service_lookup(zyr_chain_net_tx_service_lookup_fn lookup) { s_service_lookup.store(lookup); }

// Null gives false, so callers can pass the result of text() straight in. The search for ".."
// covers the whole string: "a..b" is refused, "a.b" passes.
bool zyr_chain_wallet_name_is_safe(const char *name)
{
    return name && *name && !strchr(name, '/') && !strchr(name, '\\') && !strstr(name, "..") && strcmp(name, ".");
}

// Before tx exists, errors simply return; afterwards each exit must delete tx or hand it over.
// *out_tx and both counters are written only on success, so a failed call leaves the caller
// nothing to free.
int zyr_chain_tx_datum_from_json(json_object *json, zyr_chain_net_t *net, json_object *errors,
                                 zyr_chain_datum_tx_t **out_tx, size_t *out_items_count, size_t *out_items_ready)
{
    if (!json) {
        log_it(ZYR_LOG_ERROR, "Empty json");
        s_err(errors, 12, "Empty json");
        return 12;
    }
    if (!out_tx) {
        log_it(ZYR_LOG_ERROR, "a_out_tx is NULL");
        s_err(errors, 21, "a_out_tx is NULL");
        return 21;
    }
    json_object *items = nullptr;
    if (!json_object_object_get_ex(json, "items", &items) || !json_object_is_type(items, json_type_array) ||
        !json_object_array_length(items))
        return 18;
    if (const char *net_name = text(json, "net")) {
        // This layer keeps no registry of networks: a named network is known only as the one given.
        if (!net) {
            log_it(ZYR_LOG_ERROR, "not found net by name '%s'", net_name);
            if (errors)
                zyr_json_rpc_error_add(errors, 17, "not found net by name '%s'", net_name);
            return 17;
        }
    }
    // Includes entries the loop passes over, so a count above ready tells the caller that
    // something was left out.
    size_t count = json_object_array_length(items);
    log_it(ZYR_LOG_NOTICE, "Json TX: found %zu items", count);
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    if (!tx)
        return 1;
    json_object *ts = nullptr;
    // Without "ts_created" the current time is used, so importing the same JSON twice can give two
    // different transactions.
    tx->header.ts_created = json_object_object_get_ex(json, "ts_created", &ts) ? (uint64_t)json_object_get_int64(ts)
                                                                                : (uint64_t)zyr_clock_wall_s();
    // Without a network no special kind can be recognised.
    int kind = 0;
    size_t ready = 0;
    std::vector<sign_request> requests;
    // Common exit of the item loop. tx is captured by reference because adding an item takes &tx
    // and may replace the pointer; a copy taken here could be stale by the time it is deleted.
    // record is false when the caller has already added its own record 25.
    auto fail = [&](size_t i, int code, bool record) {
        if (record) {
            log_it(ZYR_LOG_ERROR, "Item %zu can't created, exit from creator!", i);
            if (errors)
                zyr_json_rpc_error_add(errors, 25, "Item %zu can't created, exit from creator!", i);
        }
        zyr_chain_datum_tx_delete(tx);
        return code;
    };
    for (size_t i = 0; i < count; i++) {
        json_object *o = json_object_array_get_idx(items, i);
        if (!o || !json_object_is_type(o, json_type_object))
            continue;
        const char *type_text = text(o, "type");
        uint8_t type = zyr_chain_datum_tx_item_type_from_str_short(type_text);
        // An unknown type is dropped rather than fatal: three entries with one unknown type give a
        // count of 3 and at most 2 ready.
        if (!type_text || type == 0xFF) {
            log_it(ZYR_LOG_WARNING, "Item %zu has invalid type '%s'", i, type_text ? type_text : "");
            continue;
        }
        log_it(ZYR_LOG_DEBUG, "Json TX: process item %s", type_text);
        item_ptr item;
        switch (type) {
        case ZYR_CHAIN_TX_ITEM_TYPE_IN: item = s_build_in(o, errors, false); break;
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_COND: item = s_build_in(o, errors, true); break;
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS: item = s_build_in_ems(o, errors); break;
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD: {
            zyr_hash_fast_t h;
            // s_hash does not say why it failed, so the text is fetched again for the message. The
            // break leaves item null, and the check after the switch ends the import.
            if (!s_hash(o, "block_hash", &h)) {
                const char *bh = text(o, "block_hash");
                log_it(ZYR_LOG_WARNING, "Invalid 'in_reward' item, bad block_hash %s", bh ? bh : "");
                if (errors)
                    zyr_json_rpc_error_add(errors, -1, "Invalid 'in_reward' item, bad block_hash %s", bh ? bh : "");
                break;
            }
            item = s_own(zyr_chain_datum_tx_item_in_reward_create(&h));
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT:
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT:
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD: item = s_build_out(o, type, kind); break;
        case ZYR_CHAIN_TX_ITEM_TYPE_TSD: item = s_build_data(o, errors); break;
        case ZYR_CHAIN_TX_ITEM_TYPE_RECEIPT: item = s_build_receipt(o, errors, i); break;
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND:
            item = s_own(zyr_chain_net_tx_out_cond_from_json(o, errors, kind, i, net));
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_VOTING: {
            item = s_own(zyr_chain_datum_tx_item_voting_create());
            if (!item) {
                log_it(ZYR_LOG_ERROR, "Can't create voiting item");
                s_err(errors, -1, "Can't create voiting item");
            }
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_VOTE: item = s_build_vote(o, errors); break;
        case ZYR_CHAIN_TX_ITEM_TYPE_SIG: {
            json_object *sig = nullptr;
            // Without signature text the entry becomes a request, even if it names no key; the
            // second pass reports that. The continue skips the null check and the append, as a
            // request has no item yet.
            if (!json_object_object_get_ex(o, "sig_b64", &sig) || !sig || !text(o, "sig_b64")) {
                const char *w = text(o, "wallet"), *c = text(o, "cert");
                requests.push_back({w ? w : "", c ? c : ""});
                continue;
            }
            item = s_build_sign(o);
            if (!item) {
                s_err(errors, -1, "Sign size failed!");
                log_it(ZYR_LOG_ERROR, "Json TX: sign verification failed!");
                if (!requests.empty())
                    continue;
            }
            break;
        }
        default: break; // pkey and event items are not read back
        }
        // The default case arrives here too, so a known type without a builder ends the import,
        // whereas an unknown type was skipped above.
        if (!item)
            return fail(i, 25, true);
        size_t size = zyr_chain_datum_item_tx_get_size(item.get(), 0);
        // An entry without "item_hash" is taken as built. The comparison is case sensitive, so the
        // same hash in the other letter case counts as a mismatch.
        if (const char *expected = text(o, "item_hash")) {
            zyr_hash_fast_t h;
            zyr_hash_fast(item.get(), size, &h);
            char rebuilt[ZYR_HASH_FAST_STR_SIZE];
            zyr_chain_hash_fast_to_hex_str(&h, rebuilt);
            if (strcmp(expected, rebuilt)) {
                log_it(ZYR_LOG_ERROR,
                       "Item %zu type '%s' item_hash: JSON has '%s', import rebuild '%s', size %zu — mismatch means "
                       "to_json vs from_json produce different item bytes (SDK skew, import bug, or hex case)",
                       i, type_text, expected, rebuilt, size);
                if (errors)
                    zyr_json_rpc_error_add(errors, 25, "Item %zu item_hash mismatch: expected '%s' recomputed '%s' size %zu",
                                           i, expected, rebuilt, size);
                return fail(i, 25, false);
            }
        }
        // A result other than 1 leaves ready unchanged and the import goes on. item still owns its
        // block and frees it at the end of the iteration.
        if (zyr_chain_datum_tx_add_item(&tx, item.get()) == 1)
            ready++;
    }
    // Requests are served in array order. One whose key cannot be found, or whose signing fails,
    // lowers ready but does not stop the import.
    for (const sign_request &r : requests) {
        zyr_enc_key_t *key = r.wallet.empty() ? nullptr : wallet_key(r.wallet.c_str());
        // A wallet key is a copy to be deleted after signing. A certificate's key still belongs to
        // the certificate, and deleting it would leave a dangling pointer there.
        bool owned = key != nullptr;
        // A certificate name with a path in it would load a file from anywhere.
        if (!key && zyr_chain_wallet_name_is_safe(r.cert.c_str())) {
            zyr_cert_t *cert = zyr_cert_find_by_name(r.cert.c_str());
            key = cert ? cert->enc_key : nullptr;
        }
        if (!key) {
            log_it(ZYR_LOG_ERROR, "Json TX: Item sign has no wallet or cert of they are invalid ");
            s_err(errors, -1, "Json TX: Item sign has no wallet or cert of they are invalid ");
            continue;
        }
        if (zyr_chain_datum_tx_add_sign_item(&tx, key) == 1)
            ready++;
        else
            log_it(ZYR_LOG_ERROR, "Json TX: Item sign has invalid enc_key.");
        if (owned)
            zyr_enc_key_delete(key);
    }
    // The first call asks whether there is any signature: an unsigned transaction skips
    // verification and is returned as it is. Signatures just made from requests are verified
    // together with the imported ones.
    if (zyr_chain_datum_tx_get_sign(tx, 0) && zyr_chain_datum_tx_verify_sign_all(tx)) {
        log_it(ZYR_LOG_ERROR, "Json TX: Sign verification failed!");
        s_err(errors, -1, "Sign verification failed!");
        zyr_chain_datum_tx_delete(tx);
        return 26;
    }
    *out_tx = tx;
    if (out_items_count)
        *out_items_count = count;
    if (out_items_ready)
        *out_items_ready = ready;
    return 0;
}
