/*
 * Datum and transaction-item dumps.
 */
#include "chain/common/zyr_chain_datum_dump.h"

#include "chain/common/zyr_chain_datum_anchor.h"
#include "chain/common/zyr_chain_datum_decree.h"
#include "chain/common/zyr_chain_datum_token.h"
#include "chain/common/zyr_chain_datum_tx_voting.h"
#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "chain/common/zyr_chain_dump_text.h"
#include "chain/common/zyr_chain_net_view.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_sign.h"

#include <json-c/json.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Turns a chain datum, and the items of a transaction, into json-c objects for a JSON-RPC reply.
// Control enters at zyr_chain_datum_dump_json, which hashes the datum, branches on its type id and
// fills one object; a transaction goes on through zyr_chain_datum_dump_tx_json and
// zyr_chain_datum_dump_tx_items to s_dump_item, which runs once per item. Errors go to reply while
// data goes to the object being filled, so an ill-formed datum can leave both an error and a
// partial object. Version 1 selects one set of key spellings and any other version the second, so
// renaming a key changes the output format.
#define LOG_TAG "zyr_chain_datum"

namespace {

// Copies the value out because fields of a packed record can start at any address, such as the
// 64-bit units at offset 25 of a receipt; dereferencing a cast pointer would be an unaligned read.
// Bytes are taken in host order, and the caller must guarantee sizeof(T) readable bytes at p.
template <class T> T s_rd(const uint8_t *p)
{
    T v;
    memcpy(&v, p, sizeof(v));
    return v;
}

void s_add_str(json_object *o, const char *key, const char *text)
{
    // json-c copies the text and the object takes over the new string, so callers may pass stack
    // buffers and temporaries. Adding a key that already exists replaces its value.
    json_object_object_add(o, key, json_object_new_string(text));
}
void s_add_u64(json_object *o, const char *key, uint64_t v) { json_object_object_add(o, key, json_object_new_uint64(v)); }

void s_add_hash(json_object *o, const char *key, const uint8_t *p, const char *hash_out_type)
{
    // The hash goes through a local because p may point at an unaligned place inside an item. The
    // formatted text is read from a temporary that ends with the statement, so it must be added at
    // once and not kept by pointer.
    zyr_hash_fast_t h;
    memcpy(&h, p, sizeof(h));
    s_add_str(o, key, zyr_chain_dump_hash_str(&h, hash_out_type).s);
}
// Same as s_add_hash, but for fields where a blank hash is meaningful and has its own text, such
// as the previous hash of an input.
void s_add_hash_or_blank(json_object *o, const char *key, const uint8_t *p, const char *hash_out_type)
{
    zyr_hash_fast_t h;
    memcpy(&h, p, sizeof(h));
    s_add_str(o, key, zyr_chain_dump_hash_or_blank_str(&h, hash_out_type).s);
}
void s_add_addr(json_object *o, const char *key, const uint8_t *p)
{
    zyr_chain_addr_t a;
    memcpy(&a, p, sizeof(a));
    s_add_str(o, key, zyr_chain_addr_to_str_static_(&a).s);
}
void s_add_ticker(json_object *o, const char *key, const uint8_t *p)
{
    s_add_str(o, key, zyr_chain_dump_ticker_str((const char *)p).s);
}
void s_add_id(json_object *o, const char *key, uint64_t id)
{
    // The prefix, 16 digits and the terminator need 19 bytes. The id is padded to full width, so
    // 0x1f comes out as 0x000000000000001f.
    char text[24];
    snprintf(text, sizeof(text), "0x%016" PRIx64, id);
    s_add_str(o, key, text);
}
void s_add_time(json_object *o, const char *key, uint64_t t) { s_add_str(o, key, zyr_chain_dump_time_str(t).s); }
uint256_t s_u256(const uint8_t *p)
{
    uint256_t v;
    memcpy(&v, p, sizeof(v));
    return v;
}
// "coins" then "value" (either key may be renamed) from one conversion.
void s_add_coins_value(json_object *o, const char *coins_key, const char *value_key, uint256_t v)
{
    // A single conversion yields both texts: the return value goes under value_key, and the out
    // parameter under coins_key. Both are added before another conversion takes place.
    const char *coins = nullptr;
    const char *value = zyr_uint256_to_char(v, &coins);
    s_add_str(o, coins_key, coins);
    s_add_str(o, value_key, value);
}

// Supplies item_type for versions other than 1; version 1 takes its names from the cases in
// s_dump_item. A new item type therefore needs an entry in both places, or it shows as UNDEFINED
// here.
const char *s_item_name(uint8_t type)
{
    switch (type) {
    case 0x00: return "in";
    case 0x07: return "in_reward";
    case 0x10: return "out_old";
    case 0x11: return "out_ext";
    case 0x12: return "out";
    case 0x13: return "out_std";
    case 0x20: return "pkey";
    case 0x30: return "sign";
    case 0x40: return "in_ems";
    case 0x50: return "in_cond";
    case 0x61: return "out_cond";
    case 0x71: return "receipt";
    case 0x80: return "data";
    case 0x90: return "voting";
    case 0x91: return "vote";
    case 0xA0: return "event";
    default: return "UNDEFINED";
    }
}

const char *s_units_name(uint32_t units)
{
    switch (units) {
    case 0x11: return "B";
    case 0x22: return "PCS";
    case 0x02: return "SEC";
    default: return "UNDEFINED";
    }
}

// The signature record at p when it is one (a sign type, a key and a signature) and lies
// whole within `room` bytes, else NULL.
const zyr_sign_t *s_sign_within(const uint8_t *p, size_t room)
{
    // The header itself must fit before its size fields can be read.
    if (room < ZYR_SIGN_HEADER_SIZE)
        return nullptr;
    zyr_sign_header_t h;
    memcpy(&h, p, sizeof(h));
    // Summed in 64 bits so that large size fields cannot wrap round to a small total and pass the
    // room check below.
    uint64_t full = (uint64_t)ZYR_SIGN_HEADER_SIZE + h.sign_pkey_size + h.sign_size;
    bool usable = h.type && h.sign_pkey_size && h.sign_size;
    return usable && full <= room ? (const zyr_sign_t *)p : nullptr;
}

// Writes the fields shared by all conditional outputs, then those of the subtype. Subtype fields
// are read at fixed offsets from the start of the item, so those numbers must follow any change of
// the record layout.
void s_dump_out_cond(json_object *o, const zyr_chain_datum_tx_t *tx, const zyr_chain_tx_out_cond_t *c,
                     const char *hash_out_type, bool v1)
{
    // Zero means that the output has no expiry, so it is written as a word instead of being
    // formatted as a time.
    if (c->ts_expires)
        s_add_time(o, "ts_expires", c->ts_expires);
    else
        s_add_str(o, "ts_expires", "never");
    s_add_coins_value(o, "coins", "value", c->value);
    s_add_str(o, "subtype", zyr_chain_tx_out_cond_subtype_to_str(c->subtype));
    s_add_id(o, "uid", c->srv_uid);
    s_add_u64(o, "tsd_size", c->tsd_size);
    const uint8_t *item = (const uint8_t *)c;
    switch (c->subtype) {
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY: {
        char unit[16];
        snprintf(unit, sizeof(unit), "0x%08x", c->subtype_body.srv_pay.unit);
        s_add_str(o, "unit", unit);
        s_add_hash(o, "pkey", item + 64, hash_out_type);
        const char *coins = nullptr;
        const char *value = zyr_uint256_to_char(c->subtype_body.srv_pay.unit_price_max_datoshi, &coins);
        // Version 1 keys contain spaces and brackets; they are part of the output and must stay
        // exactly as spelled.
        s_add_str(o, v1 ? "max price(coins)" : "max_price_coins", coins);
        s_add_str(o, v1 ? "max price(value)" : "max_price_value", value);
        break;
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE: {
        s_add_id(o, v1 ? "net id" : "net_id", c->subtype_body.srv_xchange.buy_net_id);
        s_add_ticker(o, "buy_token", item + 112);
        const char *coins = nullptr;
        // Only the coins text of the rate is shown, so the returned value text is dropped.
        zyr_uint256_to_char(c->subtype_body.srv_xchange.rate, &coins);
        s_add_str(o, "rate", coins);
        break;
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE:
        s_add_addr(o, v1 ? "signing_addr" : "sig_addr", item + 64);
        // The hash is read from inside the address written just above: the address starts at 64
        // and the node address at 141, a gap of 77 bytes, the same as from address to token in OUT
        // EXT (33 to 110). Offset 77 is thus 13 bytes into the address, not the field after it.
        s_add_hash(o, v1 ? "with pkey hash" : "sig_pkey_hash", item + 77, hash_out_type);
        s_add_str(o, v1 ? "signer_node_addr" : "sig_node_addr",
                  zyr_chain_dump_node_addr_str(s_rd<uint64_t>(item + 141)).s);
        break;
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK: s_add_time(o, "time_unlock", s_rd<uint64_t>(item + 64)); break;
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED: {
        // The operation is reported as an array holding one object. Ownership moves upwards: op
        // belongs to ops once appended, and ops to o once added.
        json_object *ops = json_object_new_array(), *op = json_object_new_object();
        const char *kind = "writeoff";
        // The kind of operation is not stored in the output; it follows from which TSD the
        // transaction carries. Type 0x14 is tried first and means writeoff, then 0x15 means
        // refill, and with neither the operation is hold. If both are present, writeoff wins.
        zyr_chain_tx_tsd_t *t = zyr_chain_datum_tx_item_get_tsd_by_type(tx, 0x14);
        if (!t) {
            t = zyr_chain_datum_tx_item_get_tsd_by_type(tx, 0x15);
            kind = "refill";
        }
        if (t) {
            s_add_str(op, "type", kind);
            const zyr_tsd_t *rec = (const zyr_tsd_t *)t->tsd;
            uint256_t amount = {};
            // Two lengths must agree before the amount is read: the one the inner record declares
            // and the one of the enclosing item. If either is too short the amount stays zero and
            // is still printed.
            if (rec->size >= sizeof(uint256_t) && t->size >= ZYR_TSD_HEADER_SIZE + sizeof(uint256_t))
                amount = s_u256(rec->data);
            const char *coins = nullptr;
            const char *value = zyr_uint256_to_char(amount, &coins);
            s_add_str(op, "value", value);
            s_add_str(op, "coins", coins);
        } else {
            s_add_str(op, "type", "hold");
        }
        json_object_array_add(ops, op);
        json_object_object_add(o, "operation", ops);
        break;
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_EXT_LOCK:
        s_add_hash(o, "stake_ext_hash", item + 64, hash_out_type);
        // The two numbers are stored in the opposite order to the output: the 8-byte lock time at
        // 97 to 104, then the 4-byte position id from 105.
        s_add_u64(o, "position_id", s_rd<uint32_t>(item + 105));
        s_add_u64(o, "lock_time", s_rd<uint64_t>(item + 97));
        break;
    default: break;
    }
}

// Handles both receipt layouts. They agree up to the 32-byte value at 33, which ends at 65; the
// old one continues there with its sizes, while the other has 32 more bytes first and continues at
// 97.
void s_dump_receipt(json_object *o, const uint8_t *item, size_t item_size, const char *hash_out_type, bool v1,
                    json_object *reply)
{
    const bool old = item[0] == ZYR_CHAIN_TX_ITEM_TYPE_RECEIPT_OLD;
    // After the common part come size, ext_size and the extension bytes, 8 bytes apart for the
    // first two. For the old layout that gives 65, 73 and 81; for the other 97, 105 and 113.
    const size_t size_off = old ? 65 : 97, exts_off = old ? 81 : 113;
    uint64_t size = s_rd<uint64_t>(item + size_off), ext_size = s_rd<uint64_t>(item + size_off + 8);
    if (old || v1)
        s_add_str(o, old ? "item_type" : "item type", "RECEIPT");
    s_add_u64(o, "size", size);
    // Old receipts keep the underscore spelling in both versions, hence the extra test on old in
    // these keys.
    s_add_u64(o, v1 && !old ? "ext size" : "ext_size", ext_size);
    s_add_str(o, v1 && !old ? "INFO" : "info", "");
    s_add_u64(o, "units", s_rd<uint64_t>(item + 25));
    s_add_id(o, "uid", s_rd<uint64_t>(item + 1));
    s_add_str(o, v1 && !old ? "units type" : "units_type", s_units_name(s_rd<uint32_t>(item + 17)));
    s_add_coins_value(o, "coins", "value", s_u256(item + 33));
    if (old)
        s_add_str(o, "exts", "");
    else if (v1)
        s_add_str(o, "Exts", "");

    const uint8_t *exts = item + exts_off;
    // Compared before subtracting, since an item shorter than its fixed part would otherwise wrap
    // to a huge room.
    size_t room = item_size > exts_off ? item_size - exts_off : 0;
    // Signature details of an old receipt are written even without a reply object; for the other
    // layout they need one.
    const bool details = old || reply;
    auto provider = [&]() {
        if (v1)
            s_add_str(o, "Provider", "");
        else
            s_add_str(o, "sig_inf", "provider");
        if (details)
            zyr_sign_get_information_json(reply, s_sign_within(exts, room), o, hash_out_type, v1 ? 1 : 2);
    };
    // The extension size selects the sections by exact match: one header size gives the provider,
    // two give client and provider, and any other value adds no signature section.
    if (ext_size == ZYR_SIGN_HEADER_SIZE) {
        provider();
    } else if (ext_size == 2 * ZYR_SIGN_HEADER_SIZE) {
        // The client is written before the provider although its record is looked up second in the
        // extension, one header size after the start. The subtraction for its room is done only
        // when room exceeds that header size.
        if (v1)
            s_add_str(o, "Client", "");
        else
            s_add_str(o, "sig_inf", "client");
        if (details)
            zyr_sign_get_information_json(reply,
                                          room > ZYR_SIGN_HEADER_SIZE ? s_sign_within(exts + ZYR_SIGN_HEADER_SIZE, room - ZYR_SIGN_HEADER_SIZE)
                                                                      : nullptr,
                                          o, hash_out_type, v1 ? 1 : 2);
        provider();
    }
}

void s_dump_voting(json_object *o, const zyr_chain_datum_tx_t *tx, const uint8_t *item, size_t item_size, bool v1)
{
    size_t data_size = 0;
    // The voting parameters are in TSD items, not in the voting item, so the search is given the
    // end of this item as its position. Without a non-empty TSD the function returns early;
    // version 1 then leaves an empty object, and other versions only item_type.
    if (!zyr_chain_datum_tx_item_get(tx, nullptr, item + item_size, ZYR_CHAIN_TX_ITEM_TYPE_TSD, &data_size) ||
        !data_size)
        return;
    // The parsed parameters belong to this function and are released at its end, so a return added
    // below this point must release them too.
    zyr_chain_datum_tx_voting_params_t *p = zyr_chain_voting_parse_tsd(tx);
    if (!p)
        return;
    if (v1)
        s_add_str(o, "item type", "VOTING");
    s_add_str(o, v1 ? "Voting question" : "voting_question", p->question ? p->question : "");
    s_add_str(o, v1 ? "Answer options" : "answer_options", "");
    size_t index = 0;
    // Options are added straight to the item's object under their index, so two options appear as
    // keys 0 and 1 beside the question and not in an array of their own.
    for (zyr_list_t *l = p->options; l; l = l->next, index++) {
        char key[24];
        snprintf(key, sizeof(key), "%zu", index);
        s_add_str(o, key, (const char *)l->data);
    }
    // Zero stands for no limit set, and the key is then left out altogether; the same goes for the
    // vote count below.
    if (p->voting_expire)
        s_add_time(o, v1 ? "Voting expire" : "voting_expire", p->voting_expire);
    if (p->votes_max_count)
        s_add_u64(o, v1 ? "Votes max count" : "votes_max_count", p->votes_max_count);
    if (v1) {
        s_add_str(o, "Changing vote is", p->vote_changing_allowed ? "available" : "not available");
        s_add_str(o, "Delegated key for participating in voting", p->delegate_key_required ? "required" : "not required");
    } else {
        json_object_object_add(o, "changing_vote", json_object_new_boolean(p->vote_changing_allowed));
        json_object_object_add(o, "delegate_key_required", json_object_new_boolean(p->delegate_key_required));
    }
    zyr_chain_datum_tx_voting_params_delete(p);
}

// Dispatches on the first byte of the item. Most cases read fixed offsets without comparing them
// with size, so the caller must pass an item that is at least as long as the record of its type.
// An unhandled type gives an empty object in version 1 and item_type alone otherwise.
void s_dump_item(json_object *o, const zyr_chain_datum_tx_t *tx, const uint8_t *item, size_t size,
                 const char *hash_out_type, uint64_t net_id, bool v1, json_object *reply)
{
    const uint8_t type = item[0];
    if (!v1)
        s_add_str(o, "item_type", s_item_name(type));
    // json-c keeps keys in insertion order, so the place of this call in each case decides where
    // the name appears; for IN_REWARD and IN_EMS it comes after the hash.
    auto v1_type = [&](const char *name) {
        if (v1)
            s_add_str(o, "item type", name);
    };
    switch (type) {
    case ZYR_CHAIN_TX_ITEM_TYPE_IN:
        v1_type("IN");
        s_add_hash_or_blank(o, v1 ? "Tx prev hash" : "tx_prev_hash", item + 1, hash_out_type);
        // The hash fills bytes 1 to 32, and the index is aligned to 36, so bytes 33 to 35 are
        // skipped.
        s_add_u64(o, v1 ? "Tx out prev idx" : "tx_out_prev_idx", s_rd<uint32_t>(item + 36));
        break;
    case ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD:
        s_add_hash_or_blank(o, "block_hash", item + 1, hash_out_type);
        v1_type("IN_REWARD");
        break;
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_OLD:
        v1_type("OUT OLD");
        // This layout stores a 64-bit value, which is widened to use the common conversion. The
        // coins text is not requested.
        s_add_str(o, v1 ? "Value" : "value", zyr_uint256_to_char(uint256_t{0, s_rd<uint64_t>(item + 8)}, nullptr));
        s_add_addr(o, v1 ? "Address" : "addr", item + 16);
        break;
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT:
        v1_type("OUT EXT");
        s_add_addr(o, "addr", item + 33);
        s_add_ticker(o, "token", item + 110);
        s_add_coins_value(o, "coins", "value", s_u256(item + 1));
        break;
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT:
        v1_type("OUT");
        s_add_coins_value(o, v1 ? "Coins" : "coins", v1 ? "Value" : "value", s_u256(item + 1));
        s_add_addr(o, v1 ? "Address" : "addr", item + 33);
        break;
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD: {
        v1_type("OUT STD");
        s_add_addr(o, "addr", item + 44);
        s_add_ticker(o, "token", item + 2);
        s_add_coins_value(o, "coins", "value", s_u256(item + 12));
        // Zero marks an output without a time lock and is written as a word.
        uint64_t unlock = s_rd<uint64_t>(item + 121);
        if (unlock)
            s_add_time(o, "time_unlock", unlock);
        else
            s_add_str(o, "time_unlock", "not_locked");
        break;
    }
    case ZYR_CHAIN_TX_ITEM_TYPE_PKEY: {
        v1_type("PKey");
        const char *kind = zyr_chain_dump_pkey_type_str(s_rd<uint16_t>(item + 1));
        uint32_t key_size = s_rd<uint32_t>(item + 5);
        // The blank pkey and key entries act as headings in a flat object; type and size are
        // repeated beneath each of them.
        s_add_str(o, "pkey", "");
        s_add_str(o, "pkey_type", kind);
        s_add_u64(o, "pkey_size", key_size);
        s_add_str(o, "key", "");
        s_add_str(o, "type", kind);
        s_add_u64(o, "size", key_size);
        // The key starts after 9 bytes of header and must lie whole within the item. With size 41,
        // a key_size of 32 ends exactly at the item's end and is hashed, while 33 leaves the hash
        // blank. The sum is made in 64 bits so it cannot wrap.
        if (key_size && (uint64_t)key_size + 9 <= size) {
            zyr_hash_fast_t h;
            zyr_hash_fast(item + 9, key_size, &h);
            s_add_str(o, "hash", zyr_chain_dump_hash_str(&h, hash_out_type).s);
        } else {
            s_add_str(o, "hash", ""); // no digest of an empty key
        }
        break;
    }
    case ZYR_CHAIN_TX_ITEM_TYPE_SIG: {
        v1_type("SIG");
        const zyr_sign_t *sign = zyr_chain_datum_tx_item_sign_get_sig((const zyr_chain_tx_sign_t *)item);
        // Only the signature details depend on reply; the sender address below is written either
        // way. Any version other than 1 is passed on as 2.
        if (reply)
            zyr_sign_get_information_json(reply, sign, o, hash_out_type, v1 ? 1 : 2);
        zyr_chain_addr_t a;
        // A zero result means the address was filled. If there is no signature or no address can
        // be derived, the text null is written, so the key is present in both cases.
        if (sign && !zyr_chain_addr_fill_from_sign(&a, sign, net_id))
            s_add_str(o, v1 ? "Sender addr" : "sender_addr", zyr_chain_addr_to_str_static_(&a).s);
        else
            s_add_str(o, v1 ? "Sender addr" : "sender_addr", "null");
        break;
    }
    case ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS:
        s_add_hash_or_blank(o, "token_emission_hash", item + 20, hash_out_type);
        v1_type("IN_EMS");
        s_add_ticker(o, "ticker", item + 1);
        s_add_id(o, "token_emission_chain_id", s_rd<uint64_t>(item + 12));
        break;
    case ZYR_CHAIN_TX_ITEM_TYPE_IN_COND:
        v1_type("IN COND");
        // The index is stored unsigned but shown signed, so 0xFFFFFFFF appears as -1.
        json_object_object_add(o, v1 ? "Receipt_idx" : "receipt_idx", json_object_new_int64((int32_t)s_rd<uint32_t>(item + 40)));
        s_add_hash(o, v1 ? "Tx_prev_hash" : "tx_prev_hash", item + 1, hash_out_type);
        s_add_u64(o, v1 ? "Tx_out_prev_idx" : "tx_out_prev_idx", s_rd<uint32_t>(item + 36));
        break;
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND:
        v1_type("OUT COND");
        s_dump_out_cond(o, tx, (const zyr_chain_tx_out_cond_t *)item, hash_out_type, v1);
        break;
    case ZYR_CHAIN_TX_ITEM_TYPE_RECEIPT_OLD:
    case ZYR_CHAIN_TX_ITEM_TYPE_RECEIPT: s_dump_receipt(o, item, size, hash_out_type, v1, reply); break;
    case ZYR_CHAIN_TX_ITEM_TYPE_TSD:
        v1_type("TSD data");
        // This is the number of the item type itself, not the type of the record carried inside;
        // the content is not dumped, only its size.
        s_add_u64(o, v1 ? "type" : "data_type", ZYR_CHAIN_TX_ITEM_TYPE_TSD);
        s_add_u64(o, "size", s_rd<uint64_t>(item + 8));
        break;
    case ZYR_CHAIN_TX_ITEM_TYPE_VOTING: s_dump_voting(o, tx, item, size, v1); break;
    case ZYR_CHAIN_TX_ITEM_TYPE_VOTE: {
        v1_type("VOTE");
        zyr_hash_fast_t h;
        memcpy(&h, item + 1, sizeof(h));
        // The voting hash is written in hex whatever hash_out_type asks for.
        s_add_str(o, v1 ? "Voting hash" : "voting_hash", zyr_chain_dump_hash_str(&h, "hex").s);
        s_add_u64(o, v1 ? "Vote answer idx" : "vote_answer_idx", s_rd<uint64_t>(item + 33));
        break;
    }
    case ZYR_CHAIN_TX_ITEM_TYPE_EVENT:
        // Uses the plain key type in both versions, so version 1 has no "item type" entry for
        // events.
        s_add_str(o, "type", "EVENT");
        zyr_chain_datum_tx_item_event_to_json(o, (const zyr_chain_tx_item_event_t *)item);
        break;
    default: break;
    }
}

// Datum hash: SHA3-256 of the payload, or of the 15-byte header when the payload is empty.
zyr_hash_fast_t s_datum_hash(const zyr_chain_datum_t *datum)
{
    zyr_hash_fast_t h;
    // The header is left out whenever there is a payload, so datums with equal payloads have equal
    // hashes even if their headers differ.
    if (datum->header.data_size)
        zyr_hash_fast(datum->data, datum->header.data_size, &h);
    else
        zyr_hash_fast(datum, ZYR_CHAIN_DATUM_HEADER_SIZE, &h);
    return h;
}

void s_dump_emission(json_object *reply, json_object *o, const zyr_chain_datum_t *datum, const zyr_hash_fast_t *hash,
                     const char *hash_out_type, bool v1)
{
    size_t size = datum->header.data_size;
    // The reader receives a copy of the size by pointer and may change it, so later bounds use
    // size and not the header field. The returned emission is owned here and freed at the end.
    zyr_chain_datum_token_emission_t *e = zyr_chain_datum_emission_read(datum->data, &size);
    if (!e) {
        zyr_json_rpc_error_add(reply, -2, "==Datum has incorrect size. Only %zu, while at least %zu is expected\n",
                               (size_t)datum->header.data_size, (size_t)ZYR_CHAIN_DATUM_EMISSION_SIZE);
        return;
    }
    s_add_str(o, v1 ? "emission hash" : "emission_hash", zyr_chain_dump_hash_str(hash, hash_out_type).s);
    const char *coins = nullptr;
    const char *value = zyr_uint256_to_char(e->hdr.value, &coins);
    s_add_str(o, "coins", coins);
    s_add_str(o, "value", value);
    s_add_str(o, "ticker", zyr_chain_dump_ticker_str(e->hdr.ticker).s);
    s_add_str(o, "type", zyr_chain_datum_emission_type_to_str(e->hdr.type));
    s_add_u64(o, "version", e->hdr.version);
    s_add_str(o, v1 ? "to addr" : "to_addr", zyr_chain_addr_to_str_static_(&e->hdr.address).s);
    switch (e->hdr.type) {
    case ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_ALGO:
        // The codename may fill its field with no terminator, so at most 128 bytes are taken into
        // a terminated copy.
        s_add_str(o, "codename", std::string(e->data.type_algo_codename, strnlen(e->data.type_algo_codename, 128)).c_str());
        break;
    case ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_SMART_CONTRACT: {
        char flags[16];
        snprintf(flags, sizeof(flags), "0x%x", e->data.type_smart_contract.flags);
        s_add_str(o, "flags", flags);
        s_add_time(o, "lock_time", e->data.type_smart_contract.lock_time);
        s_add_str(o, "addr", zyr_chain_addr_to_str_static_(&e->data.type_smart_contract.addr).s);
        break;
    }
    case ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_AUTH: {
        uint64_t tsd_total = e->data.type_auth.tsd_total_size, total = e->data.type_auth.size;
        s_add_u64(o, "sig_count", e->data.type_auth.signs_count);
        s_add_u64(o, "tsd_total_size", tsd_total);
        // What remains after the fixed part is shared by the TSD section and the signatures. The
        // subtraction relies on size covering at least that fixed part.
        size_t after = size - ZYR_CHAIN_DATUM_EMISSION_SIZE;
        if (tsd_total > after) {
            log_it(ZYR_LOG_ERROR, "Illformed DATUM type %d, TSD section is out-of-buffer (%llu vs %zu)",
                   (int)e->hdr.type, (unsigned long long)tsd_total, size);
            zyr_json_rpc_error_add(reply, -3, "Skip incorrect or illformed DATUM");
            // Leaves only the switch, so the emission is still freed; the fields written so far
            // stay in the object.
            break;
        }
        // The signatures take what the declared total leaves after the TSD section, cut to the
        // bytes present. With 300 bytes after the fixed part, a TSD total of 100 and a declared
        // total of 500, the 400 are cut to 200. A total below the TSD size gives zero instead of
        // wrapping.
        uint64_t signs = total >= tsd_total ? total - tsd_total : 0;
        if (signs > after - tsd_total)
            signs = after - tsd_total; // never past the emission
        zyr_chain_datum_token_certs_dump_to_json(o, e->tsd_n_signs + tsd_total, signs, hash_out_type, v1 ? 1 : 2);
        break;
    }
    default: break;
    }
    free(e);
}

// false when the datum object must not be added.
bool s_dump_token(json_object *reply, json_object *o, const zyr_chain_datum_t *datum, const zyr_hash_fast_t *hash,
                  const char *hash_out_type, bool print_ticker, int version)
{
    const bool v1 = version == 1;
    size_t size = datum->header.data_size;
    zyr_chain_datum_token_t *t = zyr_chain_datum_token_read(datum->data, &size);
    // The size check also protects the subtraction for the signature section further down. Both
    // failures share this exit, as free accepts NULL.
    if (!t || size < ZYR_CHAIN_DATUM_TOKEN_SIZE) {
        zyr_json_rpc_error_add(reply, -2, "==Datum has incorrect size. Only %zu, while at least %zu is expected\n",
                               t ? size : (size_t)datum->header.data_size, (size_t)ZYR_CHAIN_DATUM_TOKEN_SIZE);
        free(t);
        return false;
    }
    if (v1)
        s_add_str(o, "=== Datum Token Declaration ===", "");
    s_add_str(o, v1 ? "hash" : "datum_hash", zyr_chain_dump_hash_str(hash, hash_out_type).s);
    // An update shows its ticker only on request; other token types show it regardless.
    if (t->type != ZYR_CHAIN_DATUM_TOKEN_TYPE_UPDATE || print_ticker)
        s_add_str(o, "ticker", zyr_chain_dump_ticker_str(t->ticker).s);
    s_add_u64(o, "size", size);
    json_object_object_add(o, "version", json_object_new_int(t->version));
    if (t->type == ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL)
        zyr_chain_datum_token_dump_decl_json(o, t, size, hash_out_type, version);
    else if (t->type == ZYR_CHAIN_DATUM_TOKEN_TYPE_UPDATE)
        zyr_chain_datum_token_dump_update_json(o, t, size, hash_out_type, false, version);
    else
        s_add_str(o, v1 ? "type" : "token_type", v1 ? "UNKNOWN" : "UNDEFINED");
    // Decimals, signature counts and supply are read through the simple header, so they are
    // written for this subtype only. An unknown token type still reaches this point and is
    // reported as a success.
    if (t->subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_SIMPLE) {
        s_add_str(o, "subtype", "SIMPLE");
        s_add_u64(o, "decimals", t->header_simple.decimals);
        s_add_u64(o, v1 ? "sign_total" : "signs_total", t->signs_total);
        s_add_u64(o, v1 ? "sign_valid" : "signs_valid", t->signs_valid);
        s_add_str(o, "total_supply", zyr_uint256_to_char(t->total_supply, nullptr));
        zyr_chain_datum_token_certs_dump_to_json(o, t->tsd_n_signs, size - ZYR_CHAIN_DATUM_TOKEN_SIZE, hash_out_type,
                                                 version);
    }
    free(t);
    return true;
}

} // namespace

extern "C" {

void zyr_chain_datum_dump_tx_items(json_object *items, const zyr_chain_datum_tx_t *tx, const char *hash_out_type,
                                   uint64_t net_id, int version, json_object *reply)
{
    zyr_return_if_fail(items && tx);
    // Each visited item gets its own object, which the array then owns. An object is appended even
    // if its type produced no fields, so array positions match the order of the walk.
    zyr_tx_walk(tx, [&](uint8_t *item, size_t size, size_t) {
        json_object *o = json_object_new_object();
        s_dump_item(o, tx, item, size, hash_out_type, net_id, version == 1, reply);
        json_object_array_add(items, o);
        return true;
    });
}

// Writes the transaction's header fields and then its items into out, without creating a wrapper
// object. The result is 1 on every path, including missing arguments, so it does not signal
// failure.
int zyr_chain_datum_dump_tx_json(json_object *reply, const zyr_chain_datum_tx_t *tx, const char *ticker,
                                 json_object *out, const char *hash_out_type, const zyr_hash_fast_t *tx_hash,
                                 uint64_t net_id, int version)
{
    zyr_return_val_if_fail(tx && out, 1);
    const bool v1 = version == 1;
    static const zyr_hash_fast_t s_blank = {};
    const uint8_t *in = zyr_chain_datum_tx_item_get(tx, nullptr, nullptr, ZYR_CHAIN_TX_ITEM_TYPE_IN, nullptr);
    const char *first = v1 ? "" : "empty";
    // An input whose previous hash is all zero refers to no earlier transaction and is labelled
    // emit. Only the input found by this one lookup is examined.
    if (in && !memcmp(in + 1, &s_blank, sizeof(s_blank)))
        first = "emit";
    s_add_str(out, v1 ? "first transaction" : "first_transaction", first);
    s_add_str(out, "hash", tx_hash ? zyr_chain_dump_hash_str(tx_hash, hash_out_type).s : "");
    s_add_time(out, v1 ? "tx created" : "tx_created", tx->header.ts_created);
    s_add_str(out, v1 ? "token ticker" : "token_ticker", ticker ? ticker : v1 ? "" : "empty");
    json_object *items = json_object_new_array();
    zyr_chain_datum_dump_tx_items(items, tx, hash_out_type, net_id, version, reply);
    json_object_object_add(out, v1 ? "ITEMS" : "items", items);
    return 1;
}

void zyr_chain_datum_dump_json(json_object *reply, json_object *out, const zyr_chain_datum_t *datum,
                               const char *hash_out_type, uint64_t net_id, bool print_ticker, int version)
{
    // Tested before out so that a missing datum is reported to the client, while a missing out is
    // not.
    if (!datum) {
        zyr_json_rpc_error_add(reply, -1, "==Datum is NULL");
        return;
    }
    zyr_return_if_fail(out);
    const bool v1 = version == 1;
    json_object *o = json_object_new_object();
    zyr_hash_fast_t hash = s_datum_hash(datum);
    const uint8_t *payload = datum->data;
    const size_t payload_size = datum->header.data_size;
    if (!v1)
        s_add_str(o, "datum_type", zyr_datum_type_to_str(datum->header.type_id));
    switch (datum->header.type_id) {
    case ZYR_CHAIN_DATUM_TX: {
        const zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_from_bytes(payload, payload_size);
        if (!tx) {
            zyr_json_rpc_error_add(reply, -3, "Skip incorrect or illformed DATUM");
            break;
        }
        const char *ticker = nullptr;
        const zyr_chain_net_view_t *net = zyr_chain_net_view_by_id(net_id);
        // The ticker is optional: an unknown network or one without this callback leaves it NULL,
        // which the transaction dump replaces with its placeholder text.
        if (net && net->tx_get_token_ticker_by_hash)
            ticker = net->tx_get_token_ticker_by_hash(net->ledger, &hash);
        zyr_chain_datum_dump_tx_json(reply, tx, ticker, o, hash_out_type, &hash, net_id, version);
        break;
    }
    case ZYR_CHAIN_DATUM_DECREE: {
        if (v1)
            s_add_str(o, "=== Datum decree ===", "");
        s_add_str(o, v1 ? "hash" : "datum_hash", zyr_chain_dump_hash_str(&hash, hash_out_type).s);
        // The header must be present before any field of the decree is read. On failure the
        // object, already holding the hash, is still added to out.
        if (payload_size < ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE) {
            zyr_json_rpc_error_add(reply, -3, "Skip incorrect or illformed DATUM");
            break;
        }
        const auto *d = (const zyr_chain_datum_decree_t *)payload;
        s_add_u64(o, "size", zyr_chain_datum_decree_get_size(d));
        zyr_chain_datum_decree_dump_json(o, d, payload_size, hash_out_type, version);
        break;
    }
    case ZYR_CHAIN_DATUM_ANCHOR: {
        if (v1)
            s_add_str(o, "=== Datum anchor ===", "");
        s_add_str(o, v1 ? "hash" : "datum_hash", zyr_chain_dump_hash_str(&hash, hash_out_type).s);
        if (payload_size < ZYR_CHAIN_DATUM_ANCHOR_HEADER_SIZE) {
            zyr_json_rpc_error_add(reply, -3, "Skip incorrect or illformed DATUM");
            break;
        }
        const auto *a = (const zyr_chain_datum_anchor_t *)payload;
        s_add_u64(o, "size", zyr_chain_datum_anchor_get_size(a));
        // Sections as far as the payload reaches.
        size_t room = payload_size - ZYR_CHAIN_DATUM_ANCHOR_HEADER_SIZE;
        // Both section sizes come from the payload, so each is cut to what is there. With room
        // 100, data 80 and signatures 50, the signatures get 20. With data 120, the data gets 100
        // and the signatures none.
        size_t data_size = a->data_size < room ? a->data_size : room;
        zyr_hash_fast_t decree_hash = {};
        // The decree hash is looked up only when the data section is complete; otherwise it stays
        // zero and is printed as such, in hex.
        if (data_size == a->data_size)
            zyr_chain_datum_anchor_get_hash_from_data(a, &decree_hash);
        s_add_str(o, v1 ? "decree hash" : "decree_hash", zyr_chain_dump_hash_str(&decree_hash, "hex").s);
        size_t signs = a->signs_size < room - data_size ? a->signs_size : room - data_size;
        zyr_chain_datum_anchor_certs_dump_json(o, a->data_n_sign + data_size, signs, hash_out_type, version);
        break;
    }
    case ZYR_CHAIN_DATUM_TOKEN:
        if (!s_dump_token(reply, o, datum, &hash, hash_out_type, print_ticker, version)) {
            // The object has not been attached to out yet, so it must be released here; this is
            // the one datum type whose failure drops the object entirely.
            json_object_put(o);
            return;
        }
        break;
    case ZYR_CHAIN_DATUM_TOKEN_EMISSION: s_dump_emission(reply, o, datum, &hash, hash_out_type, v1); break;
    case ZYR_CHAIN_DATUM_CUSTOM:
        s_add_str(o, v1 ? "hash" : "datum_hash", zyr_chain_dump_hash_str(&hash, hash_out_type).s);
        break;
    default: break;
    }
    // Ownership of the object passes to out. The key is fixed, so a second call with the same out
    // replaces the earlier datum; to dump several, give each its own out.
    json_object_object_add(out, v1 ? "Datum" : "datum", o);
}

} // extern "C"
