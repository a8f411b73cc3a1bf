/*
 * Conditional output constructors and subtype names.
 */
#include "chain/common/zyr_chain_datum_tx_items.h"

#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_pkey.h"

#include <cstdlib>
#include <cstring>

// Builds conditional output items on the heap and maps their subtype ids to and from names. Each
// constructor checks its arguments, has one shared allocator produce a zeroed item with the common
// fields set, then fills its own member of the subtype body. Variable data reaches the item in two
// ways: a caller's bytes are copied during allocation, or the area is sized first, left zeroed and
// then written record by record. In the second case the size sum and the writes must agree
// exactly. The only shared state is a constant name table.
#define LOG_TAG "zyr_chain_datum_tx_items"

// These checks pin the packed layout at compile time: the fixed part is 64 + 272 + 4 = 340 bytes.
// A field added, resized or moved would shift the bytes of items already serialized, so the build
// stops instead.
static_assert(sizeof(zyr_chain_tx_out_cond_t) == ZYR_CHAIN_TX_OUT_COND_SIZE);
static_assert(offsetof(zyr_chain_tx_out_cond_t, ts_expires) == 40);
static_assert(offsetof(zyr_chain_tx_out_cond_t, subtype_body) == 64);
static_assert(offsetof(zyr_chain_tx_out_cond_t, tsd_size) == 336);
// Body sizes are pinned separately because the 272-byte union would hide a change in a smaller
// member. For the exchange body the sum is 8 + 8 + 32 + 10 + 77 = 135.
static_assert(sizeof(zyr_chain_tx_out_cond_srv_xchange_t) == 135);
static_assert(sizeof(zyr_chain_tx_out_cond_srv_dex_t) == 174);
static_assert(sizeof(zyr_chain_tx_out_cond_srv_stake_pos_delegate_t) == 89);
static_assert(sizeof(zyr_chain_tx_out_cond_srv_stake_lock_t) == 76);

namespace {

struct subtype_name {
    zyr_chain_tx_out_cond_subtype_t id;
    const char *short_name, *constant;
};

// One row per named id, used in both directions. An id without a row prints as "UNDEFINED", and
// its name parses to 0, so a new subtype needs a row here as well as an enum value.
constexpr subtype_name s_subtypes[] = {
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY, "srv_pay", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY"},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE, "srv_xchange", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE"},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, "srv_stake_pos_delegate",
     "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE"},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE, "fee", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE"},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, "srv_dex", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX"},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK, "srv_stake_lock", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK"},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, "wallet_shared", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED"},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_EXT_LOCK, "srv_stake_ext_lock",
     "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_EXT_LOCK"},
};

// Linear search by id; the result points into the static table and must not be freed. Id 0 has no
// row, so it gives nullptr just as an unknown id does.
const subtype_name *s_subtype(zyr_chain_tx_out_cond_subtype_t id)
{
    for (const auto &s : s_subtypes)
        if (s.id == id)
            return &s;
    return nullptr;
}

// Both 64-bit halves must be zero: hi = 1 with lo = 0 is a large value, not zero.
bool s_is_zero(uint256_t v) { return !v.hi && !v.lo; }

// A conditional output with its variable area; the area is copied when given.
zyr_chain_tx_out_cond_t *s_out_cond_new(zyr_chain_tx_out_cond_subtype_t subtype, uint64_t srv_uid, uint256_t value,
                                        const void *area, size_t area_size)
{
    // tsd_size is a 32-bit field, so a larger area could not be recorded: 4294967295 passes,
    // 4294967296 is refused. This makes the later cast lossless.
    if (area_size > UINT32_MAX)
        return nullptr;
    // Zeroed memory matters beyond the area: padding, unused body bytes and optional fields that a
    // constructor skips all stay zero, and ts_expires stays 0, meaning no expiry.
    auto *item = (zyr_chain_tx_out_cond_t *)calloc(1, sizeof(zyr_chain_tx_out_cond_t) + area_size);
    if (!item) {
        zyr_log_alloc_error();
        return nullptr;
    }
    item->item_type = ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND;
    item->subtype = subtype;
    item->value = value;
    item->srv_uid = srv_uid;
    // Set even when no area was passed, so a caller that asked for space with a null pointer must
    // fill exactly this many bytes.
    item->tsd_size = (uint32_t)area_size;
    // A null area with a nonzero size reserves zeroed room for records that the stake and
    // shared-wallet constructors write afterwards.
    if (area && area_size)
        memcpy(item->tsd, area, area_size);
    return item;
}

// Raw parameter bytes count only when both pointer and size are given.
size_t s_params_size(const void *params, size_t params_size) { return params ? params_size : 0; }

// Exchange and DEX orders share their refusals and their raw parameter area.
zyr_chain_tx_out_cond_t *s_order_new(zyr_chain_tx_out_cond_subtype_t subtype, uint64_t srv_uid, uint256_t value,
                                     const char *buy_token, uint256_t rate, const zyr_chain_addr_t *seller_addr,
                                     const void *params, size_t params_size)
{
    // buy_token and seller_addr are only checked here, not stored. A non-null result therefore
    // tells the caller that it may read both while filling the body.
    if (!buy_token || !seller_addr || s_is_zero(value) || s_is_zero(rate))
        return nullptr;
    return s_out_cond_new(subtype, srv_uid, value, params, s_params_size(params, params_size));
}

} // namespace

// The comparison is case-sensitive and needs the whole name: "fee" gives 4, while "Fee" or "fee "
// gives 0. Since no row uses id 0, that result always means no match.
zyr_chain_tx_out_cond_subtype_t zyr_chain_tx_out_cond_subtype_from_str_short(const char *name)
{
    if (name)
        for (const auto &s : s_subtypes)
            if (!strcmp(s.short_name, name))
                return s.id;
    return ZYR_CHAIN_TX_OUT_COND_SUBTYPE_UNDEFINED;
}

// Returns static text that the caller must not free; the value is never null, so it can go
// straight to a formatter.
const char *zyr_chain_tx_out_cond_subtype_to_str_short(zyr_chain_tx_out_cond_subtype_t subtype)
{
    const subtype_name *s = s_subtype(subtype);
    return s ? s->short_name : "UNDEFINED";
}

const char *zyr_chain_tx_out_cond_subtype_to_str(zyr_chain_tx_out_cond_subtype_t subtype)
{
    const subtype_name *s = s_subtype(subtype);
    return s ? s->constant : "UNDEFINED";
}

// The fee belongs to no service, so the uid is 0. The body and the variable area stay empty, and
// the value alone carries the content.
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_fee(uint256_t value)
{
    if (s_is_zero(value))
        return nullptr;
    return s_out_cond_new(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE, 0, value, nullptr, 0);
}

// Reduces the key to its hash and hands over to the hash variant, which checks the value and
// builds the item. The key itself is not stored.
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_srv_pay(const zyr_pkey_t *pkey, uint64_t srv_uid,
                                                                         uint256_t value, uint256_t value_max_per_unit,
                                                                         uint32_t unit, const void *params,
                                                                         size_t params_size)
{
    zyr_hash_fast_t hash;
    // The order of tests matters: the pointer is checked before the header is read, and an empty
    // key is refused before hashing. The hash is used only if hashing reports success.
    if (!pkey || !pkey->header.size || !zyr_pkey_get_hash(pkey, &hash)) {
        zyr_log_sanity();
        return nullptr;
    }
    return zyr_chain_datum_tx_item_out_cond_create_srv_pay_with_hash(&hash, srv_uid, value, value_max_per_unit, unit,
                                                                      params, params_size);
}

zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_srv_pay_with_hash(
    const zyr_hash_fast_t *pkey_hash, uint64_t srv_uid, uint256_t value, uint256_t value_max_per_unit, uint32_t unit,
    const void *params, size_t params_size)
{
    // Null hash and zero value are refused before allocation, so this path has nothing to free.
    if (!pkey_hash || s_is_zero(value)) {
        zyr_log_sanity();
        return nullptr;
    }
    // The parameter bytes are copied as they are, without being parsed. A null pointer gives an
    // empty area whatever size was passed.
    auto *item = s_out_cond_new(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY, srv_uid, value, params,
                                s_params_size(params, params_size));
    if (item) {
        item->subtype_body.srv_pay.pkey_hash = *pkey_hash;
        item->subtype_body.srv_pay.unit = unit;
        item->subtype_body.srv_pay.unit_price_max_datoshi = value_max_per_unit;
    }
    return item;
}

// The offered amount goes into the common value field; the body holds the two networks, the wanted
// ticker, the rate and the seller. A zero rate is refused along with a zero value.
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_srv_xchange(
    uint64_t srv_uid, uint64_t sell_net_id, uint256_t value, uint64_t buy_net_id, const char *buy_token,
    uint256_t rate, const zyr_chain_addr_t *seller_addr, const void *params, size_t params_size)
{
    auto *item = s_order_new(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE, srv_uid, value, buy_token, rate, seller_addr,
                             params, params_size);
    if (item) {
        auto &b = item->subtype_body.srv_xchange;
        b.sell_net_id = sell_net_id;
        b.buy_net_id = buy_net_id;
        b.rate = rate;
        // Copies at most 9 characters, so "ABCDEFGHIJ" is stored as "ABCDEFGHI" and the field
        // still ends with a zero.
        zyr_chain_ticker_copy(b.buy_token, buy_token);
        b.seller_addr = *seller_addr;
    }
    return item;
}

// Same refusals as an exchange order. The rule, version, flags and type bytes are stored as
// passed, so their meaning is up to the caller.
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_srv_dex(
    uint64_t srv_uid, uint64_t sell_net_id, uint256_t value, uint64_t buy_net_id, const char *buy_token,
    uint256_t rate, const zyr_chain_addr_t *seller_addr, const zyr_hash_fast_t *order_root_hash, uint8_t fill_rule,
    uint8_t version, uint32_t flags, uint8_t tx_type, const void *params, size_t params_size)
{
    auto *item = s_order_new(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, srv_uid, value, buy_token, rate, seller_addr,
                             params, params_size);
    if (item) {
        auto &b = item->subtype_body.srv_dex;
        b.buy_net_id = buy_net_id;
        b.sell_net_id = sell_net_id;
        zyr_chain_ticker_copy(b.buy_token, buy_token);
        b.seller_addr = *seller_addr;
        // Optional: with a null pointer the field keeps the zeros from allocation, which marks a
        // root order.
        if (order_root_hash)
            b.order_root_hash = *order_root_hash;
        b.rate = rate;
        b.fill_rule = fill_rule;
        b.version = version;
        b.flags = flags;
        b.tx_type = tx_type;
    }
    return item;
}

// Builds the variable area itself from optional parts: address and tax records for a sovereign
// owner, then a key record. With neither, the area is empty.
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_srv_stake(
    uint64_t srv_uid, uint256_t value, const zyr_chain_addr_t *signing_addr, uint64_t node_addr,
    const zyr_chain_addr_t *sovereign_addr, uint256_t sovereign_tax, const zyr_pkey_t *pkey)
{
    if (s_is_zero(value))
        return nullptr;
    // A blank address counts as absent. The tax is then dropped too, because the two records are
    // written as a pair.
    bool sovereign = sovereign_addr && !zyr_chain_addr_is_blank(sovereign_addr);
    // The record holds the whole key structure, header included, not just the key bytes.
    size_t key_record = pkey ? ZYR_PKEY_HEADER_SIZE + (size_t)pkey->header.size : 0;
    // Must add up to exactly what the writes below produce. With 6-byte record headers, a
    // sovereign owner alone needs 2 * 6 + 77 + 32 = 121 bytes; a key adds another 6 plus
    // key_record.
    size_t area = (sovereign ? 2 * ZYR_TSD_HEADER_SIZE + sizeof(zyr_chain_addr_t) + sizeof(uint256_t) : 0) +
                  (pkey ? ZYR_TSD_HEADER_SIZE + key_record : 0);
    auto *item = s_out_cond_new(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, srv_uid, value, nullptr, area);
    if (!item)
        return nullptr;
    auto &b = item->subtype_body.srv_stake_pos_delegate;
    if (signing_addr)
        b.signing_addr = *signing_addr;
    b.signer_node_addr = node_addr;
    // Each write returns the position after its record, so p moves through the area and the key
    // lands after the sovereign pair, or at the start if there is none.
    uint8_t *p = item->tsd;
    if (sovereign) {
        p = zyr_tsd_write(p, ZYR_CHAIN_TX_OUT_COND_TSD_ADDR, sovereign_addr, sizeof(zyr_chain_addr_t));
        p = zyr_tsd_write(p, ZYR_CHAIN_TX_OUT_COND_TSD_VALUE, &sovereign_tax, sizeof(uint256_t));
    }
    if (pkey) {
        zyr_tsd_write(p, ZYR_CHAIN_TX_OUT_COND_TSD_PKEY, pkey, key_record);
        // The flag announces that a key record is in the area, so both must be set together.
        b.flags |= ZYR_CHAIN_TX_OUT_COND_STAKE_FLAG_PKEY;
    }
    return item;
}

// Takes a ready-made record area from the caller instead of building one, and copies it unchanged.
// A null tsd gives an empty area whatever tsd_size says.
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_srv_stake_delegate(
    uint64_t srv_uid, uint256_t value, const zyr_chain_addr_t *signing_addr, uint64_t node_addr, const void *tsd,
    size_t tsd_size)
{
    if (s_is_zero(value))
        return nullptr;
    size_t area = tsd ? tsd_size : 0;
    auto *item = s_out_cond_new(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, srv_uid, value, tsd, area);
    if (!item)
        return nullptr;
    auto &b = item->subtype_body.srv_stake_pos_delegate;
    if (signing_addr)
        b.signing_addr = *signing_addr;
    b.signer_node_addr = node_addr;
    // Derives the key flag from the copied records, so that it agrees with the area as it does in
    // the constructor that writes the key itself. The search is skipped for an empty area.
    if (area && zyr_tsd_find(item->tsd, area, ZYR_CHAIN_TX_OUT_COND_TSD_PKEY))
        b.flags |= ZYR_CHAIN_TX_OUT_COND_STAKE_FLAG_PKEY;
    return item;
}

// Everything specific to the lock sits in the body; there is no variable area. The flags are a
// fixed constant, not a choice of the caller, and the reserved bytes stay zero.
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_srv_stake_lock(uint64_t srv_uid, uint256_t value,
                                                                                uint64_t time_unlock,
                                                                                uint256_t reinvest_percent)
{
    if (s_is_zero(value))
        return nullptr;
    auto *item = s_out_cond_new(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK, srv_uid, value, nullptr, 0);
    if (item) {
        auto &b = item->subtype_body.srv_stake_lock;
        b.time_unlock = time_unlock;
        b.reinvest_percent = reinvest_percent;
        b.flags = ZYR_CHAIN_TX_OUT_COND_STAKE_LOCK_FLAGS;
    }
    return item;
}

// Owners may be given as full addresses, as bare key hashes, or as a mix. All checks run before
// allocation, so a refusal leaves nothing to free. This constructor accepts a zero value.
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(
    uint64_t srv_uid, uint256_t value, uint32_t min_sig_count, const zyr_chain_addr_t *owner_addrs,
    size_t addr_count, const zyr_hash_fast_t *owner_hashes, size_t hash_count, const char *tag)
{
    // At least one owner is required, in either form.
    if (!addr_count && !hash_count)
        return nullptr;
    // A count without its array is refused here, because the loops below index the arrays without
    // checking again.
    if ((addr_count && !owner_addrs) || (hash_count && !owner_hashes))
        return nullptr;
    for (size_t i = 0; i < addr_count; i++)
        if (owner_addrs[i].addr_ver != ZYR_CHAIN_ADDR_VERSION_REGULAR) {
            log_it(ZYR_LOG_ERROR, "Address at position %zu is not a regular address", i);
            return nullptr;
        }
    // Owner counts are small (a handful of co-signers); pairwise comparison is fine here.
    for (size_t i = 1; i < addr_count; i++)
        for (size_t j = 0; j < i; j++)
            if (!memcmp(&owner_addrs[i].hash, &owner_addrs[j].hash, sizeof(zyr_hash_fast_t))) {
                // Only the hash inside the address is compared, so two addresses that differ in
                // other fields but share a hash are still duplicates. With entries 0 and 2 equal,
                // the message names addr[2] and addr[0].
                log_it(ZYR_LOG_ERROR, "Duplicate address: addr[%zu] matches addr[%zu]", i, j);
                return nullptr;
            }
    // Starting at 1 and comparing with lower indexes tests each pair once and never an entry with
    // itself.
    for (size_t i = 1; i < hash_count; i++)
        for (size_t j = 0; j < i; j++)
            if (!memcmp(&owner_hashes[i], &owner_hashes[j], sizeof(zyr_hash_fast_t))) {
                log_it(ZYR_LOG_ERROR, "Duplicate pkey hash: pkey_hash[%zu] matches pkey_hash[%zu]", i, j);
                return nullptr;
            }
    // The two lists share one set of hash records, so an owner given in both forms would otherwise
    // be listed twice.
    for (size_t i = 0; i < addr_count; i++)
        for (size_t j = 0; j < hash_count; j++)
            if (!memcmp(&owner_addrs[i].hash, &owner_hashes[j], sizeof(zyr_hash_fast_t))) {
                log_it(ZYR_LOG_ERROR, "Cross-duplicate: addr[%zu] pkey hash matches standalone pkey_hash[%zu]", i, j);
                return nullptr;
            }
    const size_t hash_rec = ZYR_TSD_HEADER_SIZE + sizeof(zyr_hash_fast_t);
    const size_t addr_rec = ZYR_TSD_HEADER_SIZE + sizeof(zyr_chain_addr_t);
    // The terminating zero is stored with the tag. An empty string therefore still makes a
    // one-byte record, while NULL makes none.
    size_t tag_len = tag ? strlen(tag) + 1 : 0;
    // An address owner costs two records, a hash of 6 + 32 = 38 bytes and an address of 6 + 77 =
    // 83; a hash owner costs one. Two addresses, one hash and the tag "ab" need 3 * 38 + 2 * 83 +
    // 9 = 289 bytes.
    size_t area = (addr_count + hash_count) * hash_rec + addr_count * addr_rec + (tag ? ZYR_TSD_HEADER_SIZE + tag_len : 0);
    auto *item = s_out_cond_new(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, srv_uid, value, nullptr, area);
    if (!item)
        return nullptr;
    item->subtype_body.wallet_shared.signers_minimum = min_sig_count;
    uint8_t *p = item->tsd;
    // Hash records come first and cover every owner, whichever form was given, so reading that one
    // record type yields the full owner list.
    for (size_t i = 0; i < addr_count; i++)
        p = zyr_tsd_write(p, ZYR_CHAIN_TX_OUT_COND_TSD_HASH, &owner_addrs[i].hash, sizeof(zyr_hash_fast_t));
    for (size_t i = 0; i < hash_count; i++)
        p = zyr_tsd_write(p, ZYR_CHAIN_TX_OUT_COND_TSD_HASH, &owner_hashes[i], sizeof(zyr_hash_fast_t));
    // The full addresses follow in the same order as their hashes above, keeping what the hash
    // alone does not hold.
    for (size_t i = 0; i < addr_count; i++)
        p = zyr_tsd_write(p, ZYR_CHAIN_TX_OUT_COND_TSD_ADDR, &owner_addrs[i], sizeof(zyr_chain_addr_t));
    if (tag)
        zyr_tsd_write(p, ZYR_CHAIN_TX_OUT_COND_TSD_STR, tag, tag_len);
    return item;
}
