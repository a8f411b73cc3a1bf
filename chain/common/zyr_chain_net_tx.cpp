/*
 * Transaction JSON writer: one object per item with its type name, its hash and the keys
 * of its kind; conditional outputs add their subtype's keys and the variable area.
 */
#include "chain/common/zyr_chain_net_tx.h"

#include "chain/common/zyr_chain_datum_tx_voting.h"
#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_base64.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_time.h"

#include <json-c/json.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Describes a transaction as JSON for a caller that supplies the root object.
// zyr_chain_net_tx_to_json writes the header keys, then walks the stored items and passes each to
// s_add_item, which picks the keys by the item's first byte. Conditional outputs, signatures, data
// items and votings have writers of their own, built on the small s_add helpers. A value added to
// an object or array belongs to that parent, so releasing the caller's root releases the whole
// tree. Voting items also need the transaction itself, because their parameters lie in separate
// data items.
#define LOG_TAG "zyr_chain_net_tx"

namespace {

constexpr const char *c_unknown_item = "This transaction have unknown item type";

// json_object_object_add takes over the value's reference, so callers must not release it
// afterwards. Adding a key that exists replaces its value, which s_add_item relies on to correct
// "type".
void s_add(json_object *o, const char *key, json_object *value) { json_object_object_add(o, key, value); }
// json-c copies the text, so stack buffers and short-lived results may be passed here.
void s_add_str(json_object *o, const char *key, const char *text) { s_add(o, key, json_object_new_string(text)); }

void s_add_hash(json_object *o, const char *key, const zyr_hash_fast_t *hash)
{
    char text[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(hash, text);
    s_add_str(o, key, text);
}

void s_add_hash_of(json_object *o, const char *key, const void *data, size_t size)
{
    zyr_hash_fast_t h;
    zyr_hash_fast(data, size, &h);
    s_add_hash(o, key, &h);
}

void s_add_addr(json_object *o, const char *key, const zyr_chain_addr_t *addr)
{
    s_add_str(o, key, zyr_chain_addr_to_str_static_(addr).s);
}

// The field need not end in a zero when the ticker fills it, so the length is bounded by the field
// size.
void s_add_ticker(json_object *o, const char *key, const char *field)
{
    s_add(o, key, json_object_new_string_len(field, (int)strnlen(field, ZYR_CHAIN_TICKER_SIZE_MAX)));
}

// "value" and, when asked, "coins" from one conversion.
void s_add_value(json_object *o, const char *value_key, const char *coins_key, uint256_t value)
{
    const char *coins = nullptr;
    // One conversion supplies two texts: the returned one goes under value_key, and the one set
    // through the pointer goes under coins_key.
    s_add_str(o, value_key, zyr_uint256_to_char(value, &coins));
    // A null coins_key leaves that text out, as for plain outputs and the maximum price per unit.
    if (coins_key)
        s_add_str(o, coins_key, coins);
}

void s_add_coins(json_object *o, const char *key, uint256_t value)
{
    const char *coins = nullptr;
    zyr_uint256_to_char(value, &coins);
    s_add_str(o, key, coins);
}

void s_add_id(json_object *o, const char *key, uint64_t id)
{
    // The prefix, 16 digits and the terminator take 19 bytes. Leading zeros are kept, so id 1
    // becomes "0x0000000000000001".
    char text[24];
    snprintf(text, sizeof(text), "0x%016" PRIx64, id);
    s_add_str(o, key, text);
}

void s_add_seconds(json_object *o, const char *key, uint64_t seconds)
{
    // Seconds are written as decimal text, not as a JSON number. The longest 64-bit value has 20
    // digits, which fits with its terminator.
    char text[24];
    snprintf(text, sizeof(text), "%" PRIu64, seconds);
    s_add_str(o, key, text);
}

void s_add_base58(json_object *o, const char *key, const void *data, size_t size)
{
    char *text = zyr_enc_base58_encode_to_str(data, size);
    // A failed encoding still writes the key, with an empty text, so the reader finds the same set
    // of keys; free accepts the null pointer.
    s_add_str(o, key, text ? text : "");
    free(text);
}

void s_add_sign(json_object *o, const zyr_chain_tx_sign_t *item)
{
    const zyr_sign_t *sign = zyr_chain_datum_tx_item_sign_get_sig(item);
    // A missing signature counts as size 0, which gives "sig_size" 0 and an empty "sig_b64" while
    // the version is still written.
    size_t size = sign ? (size_t)zyr_sign_get_size(sign) : 0;
    s_add(o, "sig_size", json_object_new_uint64(size));
    std::string text(ZYR_ENC_BASE64_ENCODE_SIZE(size) + 1, '\0');
    size_t n = size ? zyr_enc_base64_encode(sign, size, text.data(), ZYR_ENC_DATA_BASE64_URL) : 0;
    // The encoder's returned count sets the text length, because the buffer is sized for the
    // largest result plus one byte and may hold unused zeros.
    s_add(o, "sig_b64", json_object_new_string_len(text.data(), (int)n));
    s_add(o, "sig_version", json_object_new_int(item->version));
}

void s_add_data(json_object *o, const uint8_t *item, size_t size)
{
    const auto *d = (const zyr_chain_tx_tsd_t *)item;
    // The zeroed header stands in when the item is too short to hold a record header: type 0, size
    // 0 and empty data are then written.
    zyr_tsd_t head = {};
    size_t present = 0;
    if (size >= sizeof(zyr_chain_tx_tsd_t) + ZYR_TSD_HEADER_SIZE) {
        // The header is copied out because the record inside the item may be unaligned.
        memcpy(&head, d->tsd, ZYR_TSD_HEADER_SIZE);
        size_t room = size - sizeof(zyr_chain_tx_tsd_t) - ZYR_TSD_HEADER_SIZE;
        // The declared size is capped by what the item holds. A record that declares 100 bytes in
        // an item with room for 40 gives "data_size" 100 and 40 encoded bytes.
        present = head.size < room ? head.size : room;
    }
    s_add(o, "data_type", json_object_new_int(head.type));
    s_add(o, "data_size", json_object_new_uint64(head.size));
    s_add_base58(o, "data", d->tsd + ZYR_TSD_HEADER_SIZE, present);
}

void s_add_voting(json_object *o, const zyr_chain_datum_tx_t *tx, const uint8_t *item)
{
    // Only a data item after the voting item counts (a search from the end would restart at the first item).
    size_t data_size = 0;
    // The bound comes first, so a voting item whose next byte is past the item area is not used as
    // a search start. Without data after it, the object keeps just its type and hash.
    if (item + 1 >= tx->tx_items + tx->header.tx_items_size ||
        !zyr_chain_datum_tx_item_get(tx, nullptr, item + 1, ZYR_CHAIN_TX_ITEM_TYPE_TSD, &data_size) || !data_size)
        return;
    // Parameters are parsed from the whole transaction, not from this item alone. The result is
    // owned here and must be deleted once its texts have been copied into the JSON.
    zyr_chain_datum_tx_voting_params_t *p = zyr_chain_voting_parse_tsd(tx);
    if (!p)
        return;
    s_add_str(o, "voting_question", p->question ? p->question : "");
    s_add_str(o, "token", p->token_ticker);
    json_object *answers = json_object_new_array();
    for (zyr_list_t *n = p->options; n; n = n->next)
        json_object_array_add(answers, json_object_new_string((const char *)n->data));
    s_add(o, "answer_options", answers);
    // A zero expiry or vote limit leaves its key out, so a reader must take an absent key as not
    // set. The two boolean keys are written in either case.
    if (p->voting_expire)
        s_add_seconds(o, "voting_expire", p->voting_expire);
    if (p->votes_max_count)
        s_add(o, "votes_max_count", json_object_new_uint64(p->votes_max_count));
    s_add(o, "changing_vote", json_object_new_boolean(p->vote_changing_allowed));
    s_add(o, "delegate_key_required", json_object_new_boolean(p->delegate_key_required));
    zyr_chain_datum_tx_voting_params_delete(p);
}

// Walks the records of the condition's variable area and sorts them into hashes, addresses and
// tags. Records of other types, and hashes or addresses of the wrong size, are passed over without
// ending the walk.
void s_add_wallet_shared(json_object *o, const zyr_chain_tx_out_cond_t *c)
{
    s_add(o, "min_sig_count", json_object_new_uint64(c->subtype_body.wallet_shared.signers_minimum));
    json_object *hashes = json_object_new_array(), *addrs = json_object_new_array(), *tags = json_object_new_array();
    const uint8_t *p = c->tsd;
    size_t left = c->tsd_size;
    // Here left is the number of bytes from p to the end of the area, so a whole header can be
    // copied while the condition holds.
    while (left >= ZYR_TSD_HEADER_SIZE) {
        zyr_tsd_t head;
        memcpy(&head, p, ZYR_TSD_HEADER_SIZE);
        // A record that claims more than the rest of the area ends the walk; what was gathered
        // before it is still written. Subtracting the header from left cannot underflow after the
        // loop test.
        if (head.size > left - ZYR_TSD_HEADER_SIZE)
            break;
        const uint8_t *data = p + ZYR_TSD_HEADER_SIZE;
        if (head.type == ZYR_CHAIN_TX_OUT_COND_TSD_HASH && head.size == sizeof(zyr_hash_fast_t)) {
            zyr_hash_fast_t h;
            memcpy(&h, data, sizeof(h));
            char text[ZYR_HASH_FAST_STR_SIZE];
            zyr_chain_hash_fast_to_hex_str(&h, text);
            json_object_array_add(hashes, json_object_new_string(text));
        } else if (head.type == ZYR_CHAIN_TX_OUT_COND_TSD_ADDR && head.size == sizeof(zyr_chain_addr_t)) {
            zyr_chain_addr_t a;
            memcpy(&a, data, sizeof(a));
            // An address with version 0 is stored as JSON null, not dropped, so the later
            // addresses keep their positions in the array.
            json_object_array_add(addrs, a.addr_ver ? json_object_new_string(zyr_chain_addr_to_str_static_(&a).s)
                                                    : nullptr);
        } else if (head.type == ZYR_CHAIN_TX_OUT_COND_TSD_STR) {
            // Tag text stops at its first zero or at the record's end, since it may come without a
            // terminator.
            json_object_array_add(tags, json_object_new_string_len((const char *)data,
                                                                   (int)strnlen((const char *)data, head.size)));
        }
        // The step covers header and data for skipped records too, and p and left must move by the
        // same amount.
        p += ZYR_TSD_HEADER_SIZE + head.size;
        left -= ZYR_TSD_HEADER_SIZE + head.size;
    }
    // The hash array is written even when empty, with the error logged, unlike the address and tag
    // arrays, whose keys appear only when they have entries.
    if (!json_object_array_length(hashes))
        log_it(ZYR_LOG_ERROR, "Wallet shared condition has no owner pkey hashes");
    s_add(o, "owner_pkey_hashes", hashes);
    // Arrays left out of the object have no parent to release them, so json_object_put frees them
    // here.
    if (json_object_array_length(addrs))
        s_add(o, "owner_addrs", addrs);
    else
        json_object_put(addrs);
    if (json_object_array_length(tags))
        s_add(o, "tags", tags);
    else
        json_object_put(tags);
}

const char *s_price_unit(uint32_t unit)
{
    switch (unit) {
    case ZYR_CHAIN_SRV_UNIT_B: return "bytes";
    case ZYR_CHAIN_SRV_UNIT_PCS: return "pieces";
    case ZYR_CHAIN_SRV_UNIT_SEC: return "sec";
    default: return "UNKNOWN";
    }
}

// Keys that exchange and DEX orders share, in their order.
void s_add_order(json_object *o, uint64_t buy_net_id, uint64_t sell_net_id, const char *buy_token,
                 const zyr_chain_addr_t *seller)
{
    s_add_id(o, "buy_net_id", buy_net_id);
    s_add_id(o, "sell_net_id", sell_net_id);
    s_add_ticker(o, "buy_token", buy_token);
    s_add_addr(o, "seller_addr", seller);
}

// Writes the keys common to conditional outputs, then those of the subtype, and last the raw
// variable area. A subtype without a case still gets the common keys and, when present, "params".
void s_add_out_cond(json_object *o, const zyr_chain_tx_out_cond_t *c)
{
    // Zero means no expiry and is written as "never"; otherwise the key holds RFC 822 text, not a
    // number.
    if (c->ts_expires) {
        char text[32] = "";
        zyr_time_to_str_rfc822(text, sizeof(text), c->ts_expires);
        s_add_str(o, "ts_expires", text);
    } else {
        s_add_str(o, "ts_expires", "never");
    }
    s_add_value(o, "value", "coins", c->value);
    s_add_id(o, "service_id", c->srv_uid);
    s_add_str(o, "subtype", zyr_chain_tx_out_cond_subtype_to_str_short(c->subtype));
    switch (c->subtype) {
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY: {
        const auto &b = c->subtype_body.srv_pay;
        s_add_str(o, "price_unit", s_price_unit(b.unit));
        s_add_hash(o, "pkey_hash", &b.pkey_hash);
        s_add_value(o, "value_max_per_unit", nullptr, b.unit_price_max_datoshi);
        break;
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE: {
        const auto &b = c->subtype_body.srv_xchange;
        s_add_order(o, b.buy_net_id, b.sell_net_id, b.buy_token, &b.seller_addr);
        s_add_coins(o, "rate", b.rate);
        break;
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE: {
        const auto &b = c->subtype_body.srv_stake_pos_delegate;
        s_add_addr(o, "signing_addr", &b.signing_addr);
        uint64_t n = b.signer_node_addr;
        char text[32];
        // Each shift brings one 16-bit group to the bottom and the mask drops the rest, most
        // significant group first: 0x0001000200030004 gives 0001::0002::0003::0004.
        snprintf(text, sizeof(text), "%04X::%04X::%04X::%04X", (unsigned)(n >> 48) & 0xFFFF,
                 (unsigned)(n >> 32) & 0xFFFF, (unsigned)(n >> 16) & 0xFFFF, (unsigned)n & 0xFFFF);
        s_add_str(o, "signer_node_addr", text);
        s_add(o, "flags", json_object_new_int((int32_t)b.flags));
        break;
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX: {
        const auto &b = c->subtype_body.srv_dex;
        s_add_order(o, b.buy_net_id, b.sell_net_id, b.buy_token, &b.seller_addr);
        s_add_hash(o, "order_root_hash", &b.order_root_hash);
        s_add_coins(o, "rate", b.rate);
        // One fill_rule field carries both the percentage and the origin flag; the masks split
        // them into two keys, so a reader must join them again to rebuild the item.
        s_add(o, "min_fill_pct", json_object_new_int(b.fill_rule & ZYR_CHAIN_DEX_FILL_PCT_MASK));
        s_add(o, "min_from_origin", json_object_new_boolean((b.fill_rule & ZYR_CHAIN_DEX_FILL_FROM_ORIGIN) != 0));
        s_add(o, "version", json_object_new_int(b.version));
        s_add(o, "flags", json_object_new_int((int32_t)b.flags));
        s_add(o, "tx_type", json_object_new_int(b.tx_type));
        break;
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK: {
        const auto &b = c->subtype_body.srv_stake_lock;
        // "time_staking" carries the body's time_unlock, as decimal seconds in text form.
        s_add_seconds(o, "time_staking", b.time_unlock);
        // The percentage is a 256-bit value written in the same coins form as the rates above.
        s_add_coins(o, "reinvest_percent", b.reinvest_percent);
        s_add(o, "flags", json_object_new_int((int32_t)b.flags));
        break;
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED: s_add_wallet_shared(o, c); break;
    default: break;
    }
    // The variable area is written whole in Base58, also for shared wallets, whose decoded keys
    // leave out unknown or wrongly sized records.
    if (c->tsd_size)
        s_add_base58(o, "params", c->tsd, c->tsd_size);
}

void s_add_item(json_object *o, const zyr_chain_datum_tx_t *tx, const uint8_t *item, size_t size)
{
    // The first byte of an item is its type. The name set here is provisional: two cases below
    // replace it.
    s_add_str(o, "type", zyr_chain_datum_tx_item_type_to_str_short(*item));
    // The hash covers exactly the size bytes the walk reported, variable parts included.
    s_add_hash_of(o, "item_hash", item, size);
    switch (*item) {
    case ZYR_CHAIN_TX_ITEM_TYPE_IN: {
        const auto *in = (const zyr_chain_tx_in_t *)item;
        s_add_hash(o, "prev_hash", &in->prev_hash);
        s_add(o, "out_prev_idx", json_object_new_uint64(in->prev_idx));
        break;
    }
    case ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD:
        s_add_hash(o, "block_hash", &((const zyr_chain_tx_in_reward_t *)item)->block_hash);
        break;
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT: {
        const auto *out = (const zyr_chain_tx_out_ext_t *)item;
        s_add_addr(o, "addr", &out->addr);
        s_add_ticker(o, "token", out->token);
        s_add_value(o, "value", "coins", out->value);
        break;
    }
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT: {
        const auto *out = (const zyr_chain_tx_out_t *)item;
        s_add_addr(o, "addr", &out->addr);
        s_add_value(o, "value", nullptr, out->value);
        break;
    }
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD: {
        const auto *out = (const zyr_chain_tx_out_std_t *)item;
        // Replaces the type name set above with the fixed text "out_std".
        s_add_str(o, "type", "out_std");
        s_add_addr(o, "addr", &out->addr);
        s_add_ticker(o, "token", out->token);
        s_add_value(o, "value", "coins", out->value);
        s_add_seconds(o, "time_unlock", out->ts_unlock);
        break;
    }
    case ZYR_CHAIN_TX_ITEM_TYPE_SIG: s_add_sign(o, (const zyr_chain_tx_sign_t *)item); break;
    case ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS: {
        const auto *in = (const zyr_chain_tx_in_ems_t *)item;
        s_add(o, "chain_id", json_object_new_uint64(in->chain_id));
        s_add_ticker(o, "token", in->ticker);
        s_add_hash(o, "token_ems_hash", &in->ems_hash);
        break;
    }
    case ZYR_CHAIN_TX_ITEM_TYPE_IN_COND: {
        const auto *in = (const zyr_chain_tx_in_cond_t *)item;
        s_add(o, "receipt_idx", json_object_new_uint64(in->receipt_idx));
        s_add_hash(o, "prev_hash", &in->prev_hash);
        s_add(o, "out_prev_idx", json_object_new_uint64(in->prev_idx));
        break;
    }
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND: s_add_out_cond(o, (const zyr_chain_tx_out_cond_t *)item); break;
    // The item size goes along because the record inside may declare more data than the item
    // holds.
    case ZYR_CHAIN_TX_ITEM_TYPE_TSD: s_add_data(o, item, size); break;
    case ZYR_CHAIN_TX_ITEM_TYPE_VOTING: s_add_voting(o, tx, item); break;
    case ZYR_CHAIN_TX_ITEM_TYPE_VOTE: {
        const auto *vote = (const zyr_chain_tx_vote_t *)item;
        s_add_hash(o, "voting_hash", &vote->voting_hash);
        s_add(o, "answer_idx", json_object_new_uint64(vote->answer_idx));
        break;
    }
    // An unknown item still keeps its "item_hash"; just the type text is replaced.
    default: s_add_str(o, "type", c_unknown_item); break;
    }
}

} // namespace

int zyr_chain_net_tx_to_json(const zyr_chain_datum_tx_t *tx, json_object *out)
{
    if (!tx || !out) {
        zyr_log_sanity();
        return 21;
    }
    // The capacity is a guess of one item per 64 bytes, plus one so that it is never zero: 640
    // bytes give 11. The array grows if there are more.
    json_object *items = json_object_new_array_ext((int)(tx->header.tx_items_size / 64 + 1));
    s_add_hash_of(out, "datum_hash", tx, zyr_chain_datum_tx_get_size(tx));
    s_add(out, "ts_created", json_object_new_int64((int64_t)tx->header.ts_created));
    s_add_str(out, "datum_type", "tx");
    // Returning true keeps the walk going, so objects land in the array in stored order. The
    // lambda runs within this call, which makes capturing by reference valid.
    zyr_tx_walk(tx, [&](uint8_t *item, size_t size, size_t) {
        json_object *o = json_object_new_object();
        s_add_item(o, tx, item, size);
        json_object_array_add(items, o);
        return true;
    });
    // From here the caller's object owns the array, so there is nothing to release.
    s_add(out, "items", items);
    return 0;
}
