/*
 * Token and emission readers (older stored versions converted to the current layout) and
 * the token's JSON dumps.
 */
#include "chain/common/zyr_chain_datum_token.h"

#include "chain/common/zyr_chain_dump_text.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"

#include <json-c/json.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns stored token and emission bytes into heap copies with the current field layout, and writes
// the current token layout out as JSON. The two read functions come first: the dump functions use
// fixed current offsets, so an older token has to be converted before it is dumped. The
// declaration and update dumps write the header keys, then walk the typed sections, then the
// signature records, all three into the same JSON object. Size claims found in the data are
// clamped to, or checked against, the bytes the caller says are present. The name tables are
// constant, so calls share no changing state here.
#define LOG_TAG "zyr_chain_datum_token"

// The readers copy with literal offsets, so these checks tie those numbers to the structs. For a
// token, 52 bytes precede the union; flags (2) and the section total (8) put decimals at 62, while
// public flags (4) and premine supply (32) put the address at 88. Changing a field means changing
// the matching memcpy calls too.
static_assert(sizeof(zyr_chain_datum_token_t) == ZYR_CHAIN_DATUM_TOKEN_SIZE, "token header is 308 bytes");
static_assert(sizeof(zyr_chain_datum_token_emission_t) == ZYR_CHAIN_DATUM_EMISSION_SIZE, "emission header is 313 bytes");
static_assert(offsetof(zyr_chain_datum_token_t, header_private_decl.decimals) == 62, "decimals at 62");
static_assert(offsetof(zyr_chain_datum_token_t, header_public.premine_address) == 88, "premine address at 88");
// The emission data union starts at 185; an address of 77 bytes and flags of 4 bytes put lock_time
// at 266.
static_assert(offsetof(zyr_chain_datum_token_emission_t, data.type_smart_contract.lock_time) == 266, "lock time at 266");

namespace {

struct flag_row {
    const char *name;
    uint16_t value;
};

// Serves both directions: name to value, and value to name. Each value occurs once, so a lookup by
// value finds at most one row. The first combined rows are the OR of a sender and a receiver bit,
// for example ALL_BLOCKED 0x0022 = 0x0002 | 0x0020.
constexpr flag_row s_flags_table[] = {
    {"NO_FLAGS", 0x0000},
    {"ALL_BLOCKED", 0x0022},
    {"ALL_FROZEN", 0x0088},
    {"ALL_ALLOWED", 0x0044},
    {"ALL_UNFROZEN", 0x0110},
    {"STATIC_ALL", 0x0200},
    {"STATIC_FLAGS", 0x0400},
    {"STATIC_PERMISSIONS_ALL", 0x0800},
    {"STATIC_PERMISSIONS_DATUM_TYPE", 0x1000},
    {"STATIC_PERMISSIONS_TX_SENDER", 0x2000},
    {"STATIC_PERMISSIONS_TX_RECEIVER", 0x4000},
    {"ALL_SENDER_BLOCKED", 0x0002},
    {"ALL_SENDER_FROZEN", 0x0008},
    {"ALL_SENDER_ALLOWED", 0x0004},
    {"ALL_SENDER_UNFROZEN", 0x0010},
    {"ALL_RECEIVER_BLOCKED", 0x0020},
    {"ALL_RECEIVER_FROZEN", 0x0080},
    {"ALL_RECEIVER_ALLOWED", 0x0040},
    {"ALL_RECEIVER_UNFROZEN", 0x0100},
};

// Searched by exact value, so a combination such as 0x03 matches no row and gets the unknown text.
constexpr flag_row s_utxo_flags_table[] = {
    {"UTXO_BLOCKING_DISABLED", 0x01},
    {"UTXO_STATIC_BLOCKLIST", 0x02},
    {"UTXO_DISABLE_ADDRESS_SENDER_BLOCKING", 0x04},
    {"UTXO_DISABLE_ADDRESS_RECEIVER_BLOCKING", 0x08},
    {"UTXO_ARBITRAGE_TX_DISABLED", 0x10},
};

// Reads through memcpy because fields in packed records can sit at any address, where a direct
// typed load would be undefined behaviour. The caller must have checked that sizeof(T) bytes are
// present; the bytes are taken in host order.
template <class T> T s_rd(const uint8_t *p)
{
    T v;
    memcpy(&v, p, sizeof(v));
    return v;
}

// Returns a malloc block that the caller must free, or null after logging when memory runs out.
void *s_copy(const void *bytes, size_t size)
{
    void *copy = malloc(size);
    if (!copy) {
        zyr_log_alloc_error();
        return nullptr;
    }
    return memcpy(copy, bytes, size);
}

// json-c copies the text, so stack buffers and temporaries may be passed. Adding a key that
// already exists replaces its old value, which decides what repeated sections show in the dumps
// below.
void s_add_str(json_object *o, const char *key, const char *text)
{
    json_object_object_add(o, key, json_object_new_string(text));
}

// The converted text is heap memory owned here; it is freed once json-c has its own copy. A failed
// conversion prints "0", and free accepts the null.
void s_add_uint256_int(json_object *o, const char *key, uint256_t value)
{
    char *text = zyr_uint256_uninteger_to_char(value);
    s_add_str(o, key, text ? text : "0");
    free(text);
}

// Tells whether tsd_total_size is meaningful. In a public token the same header bytes hold flags
// and premine supply, so reading a total from them would give a nonsense length.
bool s_has_tsd(const zyr_chain_datum_token_t *t)
{
    return (t->type == ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL || t->type == ZYR_CHAIN_DATUM_TOKEN_TYPE_UPDATE) &&
           (t->subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE || t->subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE);
}

// TSD total size of a PRIVATE or VL20 token (the same offset for declarations and updates).
uint64_t s_tsd_total(const zyr_chain_datum_token_t *t) { return t->header_private_decl.tsd_total_size; }

// Signatures of a PRIVATE or VL20 token, bounded by the token's size.
void s_dump_token_signs(json_object *json, const zyr_chain_datum_token_t *token, size_t size,
                        const char *hash_out_type, int version)
{
    // The caller must have checked that size is at least 308, since the subtraction below is
    // unsigned and would wrap. With size 500 and a section total of 100, after is 192, so the
    // signatures start 100 bytes into the tail and take 92 bytes. A total of 1000 is cut to 192,
    // leaving 0 bytes, which prints as "<NONE>".
    uint64_t tsd = s_tsd_total(token);
    size_t after = size - ZYR_CHAIN_DATUM_TOKEN_SIZE;
    if (tsd > after)
        tsd = after; // sections claiming more than the token holds: no signatures to show
    zyr_chain_datum_token_certs_dump_to_json(json, token->tsd_n_signs + tsd, after - tsd, hash_out_type, version);
}

} // namespace

extern "C" {

// Picks the path by the type in the first two bytes. Current types are copied as they are and
// *size stays unchanged; older types are rebuilt field by field in a zeroed buffer. *size is
// written only after a successful conversion, so on failure it keeps the input size.
zyr_chain_datum_token_t *zyr_chain_datum_token_read(const void *token_bytes, size_t *size)
{
    zyr_return_val_if_fail(token_bytes && size, nullptr);
    size_t in_size = *size;
    // 304 bytes is the whole older header, so every fixed offset read below, up to the signature
    // total at 302 and 303, lies inside the input. Current types need 308 and are checked again in
    // their own case.
    if (in_size < ZYR_CHAIN_DATUM_TOKEN_OLD_SIZE) {
        log_it(ZYR_LOG_WARNING, "Too small token size %zu", in_size);
        return nullptr;
    }
    const uint8_t *in = (const uint8_t *)token_bytes;
    uint16_t type = s_rd<uint16_t>(in);
    switch (type) {
    case ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL:
    case ZYR_CHAIN_DATUM_TOKEN_TYPE_UPDATE: {
        if (in_size < ZYR_CHAIN_DATUM_TOKEN_SIZE) {
            log_it(ZYR_LOG_WARNING, "Too small token size %zu", in_size);
            return nullptr;
        }
        return (zyr_chain_datum_token_t *)s_copy(in, in_size);
    }
    case ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_SIMPLE:
    case ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_PRIVATE_DECL:
    case ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_PRIVATE_UPDATE:
    case ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_PUBLIC:
    case ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_NATIVE_DECL:
    case ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_NATIVE_UPDATE: break;
    default: log_it(ZYR_LOG_NOTICE, "Unknown token type '%d' read", (int)type); return nullptr;
    }

    // The header grows by 4 bytes because version and subtype are added, while the tail keeps its
    // length: 400 bytes in gives 404 out.
    size_t out_size = in_size + (ZYR_CHAIN_DATUM_TOKEN_SIZE - ZYR_CHAIN_DATUM_TOKEN_OLD_SIZE);
    // Zeroed memory matters: header fields that an older type does not carry, such as the section
    // total of an old simple token, must read as 0.
    auto *t = (zyr_chain_datum_token_t *)calloc(1, out_size);
    if (!t) {
        zyr_log_alloc_error();
        return nullptr;
    }
    uint8_t *out = (uint8_t *)t;
    t->version = ZYR_CHAIN_DATUM_TOKEN_VERSION;
    memcpy(t->ticker, in + 2, 9); // at most 9 characters; byte 9 stays zero
    t->signs_valid = s_rd<uint16_t>(in + 12);
    memcpy(&t->total_supply, in + 14, sizeof(uint256_t));
    // The older layout keeps this count at the end of its header, after the 256-byte union that
    // starts at 46; the current one keeps it right behind signs_valid.
    t->signs_total = s_rd<uint16_t>(in + 302);
    switch (type) {
    case ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_SIMPLE:
        t->type = ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL;
        t->subtype = ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE;
        // Only decimals exist in this older header. They go to 62, where the private and native
        // layout expects them, because the token is given the native subtype and is dumped as
        // "VL20".
        memcpy(out + 62, in + 46, 2);
        break;
    case ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_PRIVATE_DECL:
    case ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_NATIVE_DECL:
        t->type = ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL;
        t->subtype = type == ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_PRIVATE_DECL ? ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE
                                                                         : ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE;
        // Flags (2), section total (8) and decimals (2) lie in the same order in both layouts, so
        // a single 12-byte copy moves all three.
        memcpy(out + 52, in + 46, 12);
        break;
    case ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_PRIVATE_UPDATE:
    case ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_NATIVE_UPDATE:
        t->type = ZYR_CHAIN_DATUM_TOKEN_TYPE_UPDATE;
        t->subtype = type == ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_PRIVATE_UPDATE ? ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE
                                                                           : ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE;
        // Section total and decimals are copied separately from the two leading bytes, which are
        // padding in an update and stay zero.
        memcpy(out + 54, in + 48, 8);
        memcpy(out + 62, in + 56, 2);
        break;
    case ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_PUBLIC:
        t->type = ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL;
        t->subtype = ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PUBLIC;
        // The 4 flag bytes come first, then 109 bytes holding premine supply (32) and premine
        // address (77).
        memcpy(out + 52, in + 46, 4);
        memcpy(out + 56, in + 50, 109);
        break;
    }
    // Moves sections and signatures unchanged from offset 304 to 308. For an input of exactly 304
    // bytes the length is 0 and nothing is copied.
    memcpy(out + ZYR_CHAIN_DATUM_TOKEN_SIZE, in + ZYR_CHAIN_DATUM_TOKEN_OLD_SIZE, in_size - ZYR_CHAIN_DATUM_TOKEN_OLD_SIZE);
    *size = out_size;
    return t;
}

// The first byte is the stored version and chooses the path. Non-zero versions already have the
// 313-byte header and are copied whole, with *size left alone; version 0 has a shorter header, so
// its data moves to new offsets and *size is updated.
zyr_chain_datum_token_emission_t *zyr_chain_datum_emission_read(const void *emission_bytes, size_t *size)
{
    // More than 96 bytes guarantees that the 8-byte amount at 89 to 96 can be read; each path then
    // applies its own stricter minimum.
    zyr_return_val_if_fail(emission_bytes && size && *size > 96, nullptr);
    const uint8_t *in = (const uint8_t *)emission_bytes;
    size_t in_size = *size;
    if (in[0] != 0) {
        if (in_size < ZYR_CHAIN_DATUM_EMISSION_SIZE)
            return nullptr;
        auto *e = (zyr_chain_datum_token_emission_t *)s_copy(in, in_size);
        if (e && e->hdr.version == 1) {
            e->hdr.version = ZYR_CHAIN_DATUM_EMISSION_VERSION;
            // Version 1 holds a 64-bit amount at the place where the current header has 256 bits.
            // It is read from the input and widened, which replaces all 32 bytes of the field,
            // including the 24 that were not part of the amount.
            uint64_t value = s_rd<uint64_t>(in + 89);
            e->hdr.value = uint256_t{0, value};
        }
        return e;
    }
    // The net growth is 313 - 97 - 128 = 88 bytes. The 128 bytes of type data are part of the
    // 313-byte header but follow the 97-byte one, so they are subtracted to avoid counting them
    // twice. An input of 225 bytes gives exactly 313, and anything shorter is refused below.
    size_t out_size = in_size + (ZYR_CHAIN_DATUM_EMISSION_SIZE - ZYR_CHAIN_DATUM_EMISSION_OLD_HEADER_SIZE - 128);
    if (out_size < ZYR_CHAIN_DATUM_EMISSION_SIZE)
        return nullptr;
    auto *e = (zyr_chain_datum_token_emission_t *)calloc(1, out_size);
    if (!e) {
        zyr_log_alloc_error();
        return nullptr;
    }
    // Version, type, ticker and address fill the first 89 bytes in both layouts (1 + 1 + 10 + 77),
    // so they need no conversion.
    memcpy(e, in, 89);
    e->hdr.value = uint256_t{0, s_rd<uint64_t>(in + 89)};
    // Type data and everything behind it land at 185, after the widened amount and the zeroed
    // reserved bytes. The copy ends exactly at out_size, since 185 + in_size - 97 equals in_size +
    // 88.
    memcpy((uint8_t *)e + 185, in + ZYR_CHAIN_DATUM_EMISSION_OLD_HEADER_SIZE,
           in_size - ZYR_CHAIN_DATUM_EMISSION_OLD_HEADER_SIZE);
    // The size of the AUTH tail is recomputed from the real length instead of being taken from the
    // input: 300 bytes in gives 388 out, so size becomes 75.
    if (e->hdr.type == ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_AUTH)
        e->data.type_auth.size = out_size - ZYR_CHAIN_DATUM_EMISSION_SIZE;
    *size = out_size;
    return e;
}

// The pointer leads into the caller's token, so it is valid only as long as that token. Size is
// checked only against the header; a token of exactly 308 bytes yields a pointer to its end with
// nothing to read.
uint8_t *zyr_chain_datum_token_tsd_get(const zyr_chain_datum_token_t *token, size_t size)
{
    if (!token || size < ZYR_CHAIN_DATUM_TOKEN_SIZE) {
        log_it(ZYR_LOG_WARNING, "Token size %zu < %zu header size, corrupted token datum", size,
               (size_t)ZYR_CHAIN_DATUM_TOKEN_SIZE);
        return nullptr;
    }
    return (uint8_t *)token->tsd_n_signs;
}

// NULL means no flags were asked for and gives 0, as "NO_FLAGS" does; a misspelt name gives
// 0xFFFF, so callers can tell the two apart. The comparison is case-sensitive.
uint16_t zyr_chain_datum_token_flag_from_str(const char *name)
{
    if (!name)
        return ZYR_CHAIN_DATUM_TOKEN_FLAG_NONE;
    for (const auto &row : s_flags_table)
        if (!strcmp(row.name, name))
            return row.value;
    return ZYR_CHAIN_DATUM_TOKEN_FLAG_UNDEFINED;
}

uint32_t zyr_chain_datum_token_utxo_flag_from_str(const char *name)
{
    if (name)
        for (const auto &row : s_utxo_flags_table)
            if (!strcmp(row.name, name))
                return row.value;
    return 0xFFFF;
}

const char *zyr_chain_datum_token_utxo_flag_to_str(uint32_t value)
{
    for (const auto &row : s_utxo_flags_table)
        if (row.value == value)
            return row.name;
    return "UNKNOWN_UTXO_FLAG";
}

const char *zyr_chain_datum_token_subtype_to_str(uint16_t subtype)
{
    switch (subtype) {
    case ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_SIMPLE: return "SIMPLE";
    case ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE: return "PRIVATE";
    case ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE: return "VL20";
    case ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PUBLIC: return "PUBLIC";
    default: return "UNKNOWN";
    }
}

const char *zyr_chain_datum_emission_type_to_str(uint8_t type)
{
    switch (type) {
    case ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_AUTH: return "AUTH";
    case ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_ALGO: return "ALGO";
    case ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_OWNER: return "OWNER";
    case ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_SMART_CONTRACT: return "SMART_CONTRACT";
    default: return "UNDEFINED";
    }
}

void zyr_chain_datum_token_flags_dump_to_json(json_object *json, const char *key, uint32_t flags)
{
    zyr_return_if_fail(json && key);
    if (!flags) {
        s_add_str(json, key, "NONE");
        return;
    }
    json_object *array = json_object_new_array();
    uint16_t low = (uint16_t)flags;
    // The whole value is compared, not single bits: 0x0022 prints ["ALL_BLOCKED"], while 0x0006
    // prints an empty array.
    for (const auto &row : s_flags_table)
        if (row.value == low)
            json_object_array_add(array, json_object_new_string(row.name));
    json_object_object_add(json, key, array);
}

// Key order follows the calls: header keys, sections, then signatures. Subtypes outside the three
// handled here get only the type key.
void zyr_chain_datum_token_dump_decl_json(json_object *json, const zyr_chain_datum_token_t *token, size_t size,
                                          const char *hash_out_type, int version)
{
    zyr_return_if_fail(json && token && size >= ZYR_CHAIN_DATUM_TOKEN_SIZE);
    s_add_str(json, version == 1 ? "type" : "token_type", "DECL");
    switch (token->subtype) {
    case ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PUBLIC:
        s_add_str(json, "subtype", "PUBLIC");
        s_add_uint256_int(json, "premine_supply", token->header_public.premine_supply);
        s_add_str(json, "premine_address", zyr_chain_addr_to_str_static_(&token->header_public.premine_address).s);
        // The mask drops the upper half of the 32-bit field before the zero test, so a value with
        // only high bits set prints "NONE".
        zyr_chain_datum_token_flags_dump_to_json(json, "flags", token->header_public.flags & 0xFFFF);
        return;
    case ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE:
    case ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE:
        s_add_str(json, "subtype", zyr_chain_datum_token_subtype_to_str(token->subtype));
        json_object_object_add(json, "decimals", json_object_new_uint64(token->header_private_decl.decimals));
        json_object_object_add(json, version == 1 ? "auth signs valid" : "auth_sig_valid",
                               json_object_new_uint64(token->signs_valid));
        json_object_object_add(json, version == 1 ? "auth signs total" : "auth_sig_total",
                               json_object_new_uint64(token->signs_total));
        s_add_uint256_int(json, "total_supply", token->total_supply);
        zyr_chain_datum_token_flags_dump_to_json(json, "flags", token->header_private_decl.flags);
        // Must run after the header's total_supply is added: a supply section writes the same key,
        // and the later value replaces the header's.
        zyr_datum_token_dump_tsd_to_json(json, token, size, hash_out_type);
        s_dump_token_signs(json, token, size, hash_out_type, version);
        return;
    default: return;
    }
}

// Callers that have already printed the type pass with_type as false. An update of another subtype
// adds nothing beyond the type key, because its header has no section total to walk by.
void zyr_chain_datum_token_dump_update_json(json_object *json, const zyr_chain_datum_token_t *token, size_t size,
                                            const char *hash_out_type, bool with_type, int version)
{
    zyr_return_if_fail(json && token && size >= ZYR_CHAIN_DATUM_TOKEN_SIZE);
    bool private_or_native =
        token->subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE || token->subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE;
    if (with_type) {
        s_add_str(json, version == 1 ? "type" : "token_type", "UPDATE");
        if (private_or_native)
            s_add_str(json, "subtype", zyr_chain_datum_token_subtype_to_str(token->subtype));
    }
    if (!private_or_native)
        return;
    json_object_object_add(json, version == 1 ? "total_sign" : "total_sig_count",
                           json_object_new_uint64(token->signs_total));
    zyr_datum_token_dump_tsd_to_json(json, token, size, hash_out_type);
    s_dump_token_signs(json, token, size, hash_out_type, version);
}

// Walks the section records one by one and maps each type to a JSON key. When a type repeats,
// plain values show the last section, while public keys and addresses are collected in arrays.
void zyr_datum_token_dump_tsd_to_json(json_object *json, const zyr_chain_datum_token_t *token, size_t size,
                                      const char *hash_out_type)
{
    zyr_return_if_fail(json && token);
    if (size < ZYR_CHAIN_DATUM_TOKEN_SIZE) {
        s_add_str(json, "status", "<CORRUPTED TSD SECTION>");
        return;
    }
    if (!s_has_tsd(token) || !s_tsd_total(token))
        return;
    uint64_t total = s_tsd_total(token);
    if (total > size - ZYR_CHAIN_DATUM_TOKEN_SIZE)
        total = size - ZYR_CHAIN_DATUM_TOKEN_SIZE; // never walk past the token

    // Address lists are added after the walk, in a fixed order.
    struct addr_list {
        uint16_t type;
        const char *key;
        json_object *array;
    } lists[] = {
        {ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_ALLOWED_ADD, "tx_sender_allowed_add", nullptr},
        {ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_ALLOWED_REMOVE, "tx_sender_allowed_remove", nullptr},
        {ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_BLOCKED_ADD, "tx_sender_blocked_add", nullptr},
        {ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_BLOCKED_REMOVE, "tx_sender_blocked_remove", nullptr},
        {ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_RECEIVER_ALLOWED_ADD, "tx_receiver_allowed_add", nullptr},
        {ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_RECEIVER_ALLOWED_REMOVE, "tx_receiver_allowed_remove", nullptr},
        {ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_RECEIVER_BLOCKED_ADD, "tx_receiver_blocked_add", nullptr},
        {ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_RECEIVER_BLOCKED_REMOVE, "tx_receiver_blocked_remove", nullptr},
    };
    json_object *pkeys_remove = nullptr, *pkeys_add = nullptr;

    const uint8_t *base = token->tsd_n_signs;
    size_t off = 0;
    // off never passes total, because each step is checked against the remaining bytes first;
    // without that check this unsigned difference would wrap and the loop would run past the
    // token.
    while (total - off > ZYR_TSD_HEADER_SIZE) {
        const uint8_t *rec = base + off;
        uint16_t type = s_rd<uint16_t>(rec);
        uint32_t dsize = s_rd<uint32_t>(rec + 2);
        // The payload length comes from the record itself. One that exceeds the rest ends the
        // walk, since the start of the next record cannot be known; what was gathered so far is
        // still printed.
        if ((uint64_t)dsize > total - off - ZYR_TSD_HEADER_SIZE)
            break;
        const uint8_t *d = rec + ZYR_TSD_HEADER_SIZE;
        switch (type) {
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_SET_FLAGS:
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_UNSET_FLAGS:
            // A payload too short for a 16-bit value counts as 0, which prints as "NONE".
            zyr_chain_datum_token_flags_dump_to_json(
                json, type == ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_SET_FLAGS ? "flags_set" : "flags_unset",
                dsize >= 2 ? s_rd<uint16_t>(d) : 0);
            break;
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_SIGNS_VALID:
            json_object_object_add(json, "total_signs_valid", json_object_new_uint64(dsize >= 2 ? s_rd<uint16_t>(d) : 0));
            break;
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_PKEYS_REMOVE:
            // Only an exact 32-byte payload can be a hash. Other lengths are reported under a
            // separate key, which keeps just the last such size.
            if (dsize == 32) {
                if (!pkeys_remove) {
                    pkeys_remove = json_object_new_array();
                    // The object takes ownership of the array here; the local pointer is only
                    // borrowed for appending later hashes.
                    json_object_object_add(json, "total_pkeys_remove", pkeys_remove);
                }
                zyr_hash_fast_t h;
                memcpy(&h, d, 32);
                json_object_array_add(pkeys_remove,
                                      json_object_new_string(zyr_chain_dump_hash_str(&h, hash_out_type).s));
            } else {
                json_object_object_add(json, "total_pkeys_remove_with_wrong_size", json_object_new_uint64(dsize));
            }
            break;
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_PKEYS_ADD: {
            if (!pkeys_add) {
                pkeys_add = json_object_new_array();
                json_object_object_add(json, "total_pkeys_add", pkeys_add);
            }
            const char *text = nullptr;
            // Declared outside the branches because text may point into it until the string is
            // added below.
            zyr_chain_dump_str_t hash_text;
            zyr_hash_fast_t h;
            // The order of the tests matters: the header must be present before its length field
            // at d + 4 is read, and the claimed length must fit before the key is hashed.
            if (dsize < ZYR_PKEY_HEADER_SIZE) {
                text = "wrong_size";
            } else if (s_rd<uint32_t>(d + 4) > dsize - ZYR_PKEY_HEADER_SIZE ||
                       !zyr_pkey_get_hash((const zyr_pkey_t *)d, &h)) {
                // a key claiming more bytes than its record holds is never hashed
                text = "<WRONG CALCULATION FINGERPRINT>";
            } else {
                hash_text = zyr_chain_dump_hash_str(&h, hash_out_type);
                text = hash_text.s;
            }
            json_object_array_add(pkeys_add, json_object_new_string(text));
            break;
        }
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DATUM_TYPE_BLOCKED_ADD:
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DATUM_TYPE_BLOCKED_REMOVE:
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DATUM_TYPE_ALLOWED_ADD:
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DATUM_TYPE_ALLOWED_REMOVE:
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DESCRIPTION: {
            const char *key = type == ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DATUM_TYPE_BLOCKED_ADD      ? "datum_type_blocked_add"
                              : type == ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DATUM_TYPE_BLOCKED_REMOVE ? "datum_type_blocked_remove"
                              : type == ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DATUM_TYPE_ALLOWED_ADD    ? "datum_type_allowed_add"
                              : type == ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DATUM_TYPE_ALLOWED_REMOVE ? "datum_type_allowed_remove"
                                                                                                 : "description";
            // A terminator in the last byte guarantees that reading the payload as a C string
            // stops inside the record. An earlier zero byte simply shortens the printed text.
            if (dsize && !d[dsize - 1])
                s_add_str(json, key, (const char *)d);
            else
                s_add_str(json, key, "<CORRUPTED STRING>");
            break;
        }
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_RECEIVER_ALLOWED_ADD:
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_RECEIVER_ALLOWED_REMOVE:
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_RECEIVER_BLOCKED_ADD:
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_RECEIVER_BLOCKED_REMOVE:
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_ALLOWED_ADD:
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_ALLOWED_REMOVE:
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_BLOCKED_ADD:
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_BLOCKED_REMOVE:
            for (auto &list : lists) {
                if (list.type != type)
                    continue;
                if (!list.array)
                    list.array = json_object_new_array();
                // A payload too short for an address still adds an entry, the text "null", so the
                // array length matches the number of sections.
                const char *text = "null";
                zyr_chain_addr_str_t addr_text;
                if (dsize >= ZYR_CHAIN_ADDR_SIZE) {
                    zyr_chain_addr_t addr;
                    memcpy(&addr, d, sizeof(addr));
                    addr_text = zyr_chain_addr_to_str_static_(&addr);
                    text = addr_text.s;
                }
                json_object_array_add(list.array, json_object_new_string(text));
            }
            break;
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_SUPPLY: {
            uint256_t v = {};
            // A shorter payload leaves the value at zero, so "0" is printed and replaces any
            // total_supply already in the object.
            if (dsize >= 32)
                memcpy(&v, d, 32);
            s_add_uint256_int(json, "total_supply", v);
            break;
        }
        case ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DELEGATE_EMISSION_FROM_STAKE_LOCK:
            if (dsize >= 46) {
                // ticker (10 bytes) then the rate
                char ticker[11] = {};
                memcpy(ticker, d, 10);
                s_add_str(json, "ticker_token_from", ticker);
                uint256_t rate;
                memcpy(&rate, d + 10, 32);
                char *text = zyr_uint256_decimal_to_char(rate);
                s_add_str(json, "emission_rate", text ? text : "0.0");
                free(text);
            }
            break;
        default: {
            // Unknown types are shown as four hex digits, for example <0x0099>. Several unknown
            // sections share these two keys, so the last one stays visible.
            char text[16];
            snprintf(text, sizeof(text), "<0x%04hX>", (unsigned short)type);
            s_add_str(json, "tsd_type", text);
            json_object_object_add(json, "tsd_size", json_object_new_uint64(dsize));
            break;
        }
        }
        off += ZYR_TSD_HEADER_SIZE + dsize;
    }
    // Ownership of each created array passes to json here, so nothing is left to release.
    for (auto &list : lists)
        if (list.array)
            json_object_object_add(json, list.key, list.array);
}

// Walks the records by the sizes in their headers and lists those whose public key hash can be
// obtained. The "status" key holds the text "<NONE>" for an empty section and an array otherwise,
// so a consumer must accept both; the array is empty if no record could be listed.
void zyr_chain_datum_token_certs_dump_to_json(json_object *json, const uint8_t *signatures, size_t signatures_size,
                                              const char *hash_out_type, int version)
{
    zyr_return_if_fail(json);
    if (version == 1)
        s_add_str(json, "Signatures", "");
    if (!signatures_size || !signatures) {
        s_add_str(json, "status", "<NONE>");
        return;
    }
    json_object *list = json_object_new_array();
    size_t off = 0;
    // line counts records walked, not records listed, so a skipped one leaves a gap: if the second
    // of three has no hash, the output shows 1 and 3.
    for (size_t line = 1; signatures_size - off >= ZYR_SIGN_HEADER_SIZE; line++) {
        zyr_sign_header_t h;
        memcpy(&h, signatures + off, sizeof(h));
        // A zero signature size marks the end of usable records, for example when the tail is
        // filled with zeros.
        if (!h.sign_size)
            break;
        // The cast makes the sum 64-bit, so large sizes cannot wrap to a small total and slip
        // through the bound check.
        uint64_t full = (uint64_t)ZYR_SIGN_HEADER_SIZE + h.sign_pkey_size + h.sign_size;
        if (full > signatures_size - off)
            break; // a record running past the section is never read
        const zyr_sign_t *sign = (const zyr_sign_t *)(signatures + off);
        zyr_hash_fast_t pkey_hash;
        // A record without a type or without an obtainable key hash is left out, but the walk goes
        // on, because its length has already been checked.
        if (h.sign_size <= signatures_size && h.type && zyr_sign_get_pkey_hash(sign, &pkey_hash)) {
            json_object *obj = json_object_new_object();
            json_object_object_add(obj, "line", json_object_new_uint64(line));
            s_add_str(obj, version == 1 ? "hash" : "sig_pkey_hash", zyr_chain_dump_hash_str(&pkey_hash, hash_out_type).s);
            s_add_str(obj, version == 1 ? "sign_type" : "sig_type", zyr_sign_type_to_str(h.type));
            json_object_object_add(obj, version == 1 ? "bytes" : "sig_size", json_object_new_uint64(h.sign_size));
            json_object_array_add(list, obj);
        }
        off += full;
    }
    json_object_object_add(json, "status", list);
}

} // extern "C"
