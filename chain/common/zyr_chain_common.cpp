/*
 * Chain addresses: filling, checksum, Base58 text and its parser.
 */
#include "chain/common/zyr_chain_common.h"

#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_strfuncs.h"

#include <cstdlib>
#include <cstring>

// Builds the packed address record and turns it into Base58 text and back. The fill calls differ
// only in where the hash and sign type come from; s_fill then lays out the record and seals it
// with the checksum. Text is read through zyr_chain_addr_from_str_ex, on which the single, list
// and hold-hash parsers rest. The all-zero record is a special case on both paths, because it
// carries no real checksum. Results go to the caller's memory or to new heap blocks the caller
// frees.
#define LOG_TAG "zyr_chain_common"

// The record is hashed, compared and encoded as raw bytes, so padding or a moved field would
// change addresses. The offsets add up as 1 + 8 + 4 = 13, then 13 + 32 = 45, then 45 + 32 = 77.
static_assert(sizeof(zyr_chain_addr_t) == ZYR_CHAIN_ADDR_SIZE, "chain address is 77 bytes");
static_assert(offsetof(zyr_chain_addr_t, hash) == 13, "hash at offset 13");
static_assert(offsetof(zyr_chain_addr_t, checksum) == ZYR_CHAIN_ADDR_CHECKSUM_OFFSET, "checksum at offset 45");

namespace {

// Reads just the bytes before the checksum field, so out may point at that field of the same
// record, as s_fill does.
void s_checksum(const zyr_chain_addr_t *address, zyr_hash_fast_t *out)
{
    zyr_hash_fast(address, ZYR_CHAIN_ADDR_CHECKSUM_OFFSET, out);
}

void s_fill(zyr_chain_addr_t *address, uint8_t version, uint32_t sign_type, const zyr_hash_fast_t *hash,
            uint64_t net_id)
{
    memset(address, 0, sizeof(*address));
    address->addr_ver = version;
    address->net_id = net_id;
    address->sig_type = sign_type;
    address->hash = *hash;
    // Must come last: the sum covers the version, network id, sign type and hash set above.
    s_checksum(address, &address->checksum);
}

// Exact, case-sensitive match: "NULL" or "00" is not taken as blank.
bool s_is_blank_text(const char *text)
{
    return !strcmp(text, "null") || !strcmp(text, "0");
}

// Any Base58 text longer than this decodes to more than 77 bytes.
constexpr size_t c_addr_str_max = ZYR_CHAIN_ADDR_STR_SIZE - 1;

} // namespace

void zyr_chain_addr_fill(zyr_chain_addr_t *address, zyr_sign_type_t sign_type, const zyr_hash_fast_t *key_hash,
                         uint64_t net_id)
{
    if (!address || !key_hash)
        return;
    s_fill(address, ZYR_CHAIN_ADDR_VERSION_REGULAR, sign_type, key_hash, net_id);
}

int zyr_chain_addr_fill_from_key(zyr_chain_addr_t *address, const zyr_enc_key_t *key, uint64_t net_id)
{
    if (!address)
        return 0;
    size_t size = 0;
    uint8_t *pub = key ? zyr_enc_key_serialize_pub_key(key, &size) : nullptr;
    if (!pub) {
        log_it(ZYR_LOG_ERROR, "Can't fill address from key, its empty");
        return -1;
    }
    zyr_hash_fast_t hash;
    zyr_hash_fast(pub, size, &hash);
    free(pub);
    // key is not null here, since a null key leaves pub null and has already returned -1.
    s_fill(address, ZYR_CHAIN_ADDR_VERSION_REGULAR, zyr_sign_type_from_key_type(key->type), &hash, net_id);
    return 0;
}

int zyr_chain_addr_fill_from_sign(zyr_chain_addr_t *address, const zyr_sign_t *sign, uint64_t net_id)
{
    if (!address)
        return 0;
    // A record may carry a key hash shorter than 32 bytes: the rest of the address's
    // hash is zero, never whatever the stack held.
    zyr_hash_fast_t hash = {};
    if (!sign || !zyr_sign_get_pkey_hash(sign, &hash))
        return -1;
    s_fill(address, ZYR_CHAIN_ADDR_VERSION_REGULAR, sign->header.type, &hash, net_id);
    return 0;
}

void zyr_chain_addr_fill_shared(zyr_chain_addr_t *address, uint64_t net_id, const zyr_hash_fast_t *hold_tx_hash)
{
    if (!address || !hold_tx_hash)
        return;
    // The hash names a transaction, not a key, so there is no sign type to record and 0 is stored.
    s_fill(address, ZYR_CHAIN_ADDR_VERSION_SHARED, 0, hold_tx_hash, net_id);
}

int zyr_chain_addr_check_sum(const zyr_chain_addr_t *address)
{
    if (!address)
        return -1;
    // Has to precede the hash test: the SHA3-256 of 45 zero bytes is not zero, so a blank record
    // would otherwise fail.
    if (zyr_chain_addr_is_blank(address))
        return 0;
    zyr_hash_fast_t sum;
    s_checksum(address, &sum);
    return memcmp(sum.raw, address->checksum.raw, sizeof(sum.raw)) ? 1 : 0;
}

bool zyr_chain_addr_is_blank(const zyr_chain_addr_t *address)
{
    if (!address)
        return true;
    static const zyr_chain_addr_t s_blank = {};
    // Compares the checksum bytes too, so a record with zero fields but a computed checksum is not
    // blank.
    return !memcmp(address, &s_blank, sizeof(s_blank));
}

bool zyr_chain_addr_compare(const zyr_chain_addr_t *a, const zyr_chain_addr_t *b)
{
    // Version, network id and sign type count as well: the same key hash on two networks gives two
    // different addresses.
    return a && b && !memcmp(a, b, sizeof(*a));
}

zyr_chain_addr_str_t zyr_chain_addr_to_str_static_(const zyr_chain_addr_t *address)
{
    zyr_chain_addr_str_t r;
    memset(&r, 0, sizeof(r));
    if (!address)
        zyr_log_sanity();
    if (zyr_chain_addr_is_blank(address)) {
        strcpy(r.s, "null");
        return r;
    }
    char tmp[ZYR_ENC_BASE58_ENCODE_SIZE(ZYR_CHAIN_ADDR_SIZE) + 1];
    size_t n = zyr_enc_base58_encode(address, sizeof(*address), tmp);
    // The longest text, 106 characters, plus its terminator just fills the 107-byte buffer; a
    // longer one would leave the result empty.
    if (n < sizeof(r.s))
        memcpy(r.s, tmp, n + 1);
    return r;
}

char *zyr_chain_addr_to_str(const zyr_chain_addr_t *address)
{
    if (!address)
        return nullptr;
    zyr_chain_addr_str_t s = zyr_chain_addr_to_str_static_(address);
    char *r = zyr_strdup(s.s);
    if (!r)
        zyr_log_alloc_error();
    return r;
}

int zyr_chain_addr_from_str_ex(zyr_chain_addr_t *out, const char *text, unsigned flags)
{
    if (!out || !text || !*text) {
        zyr_log_sanity();
        return -1;
    }
    bool refuse_blank = flags & ZYR_CHAIN_ADDR_PARSE_REFUSE_BLANK;
    // Tested before the length, as "null" has 4 characters and would otherwise be refused with -2.
    if (s_is_blank_text(text)) {
        if (refuse_blank)
            return -4;
        memset(out, 0, sizeof(*out));
        return 0;
    }
    size_t len = strlen(text);
    if (len < ZYR_CHAIN_ADDR_STR_MIN)
        return -2;
    // Bounds the text before decoding, because buf is sized for at most this many characters.
    if (len > c_addr_str_max)
        return -3;
    uint8_t buf[ZYR_ENC_BASE58_DECODE_SIZE(c_addr_str_max)];
    if (zyr_enc_base58_decode(text, buf) != ZYR_CHAIN_ADDR_SIZE)
        return -3;
    zyr_chain_addr_t addr;
    memcpy(&addr, buf, sizeof(addr));
    // Blank can also arrive as plain Base58: 77 characters "1" pass the length tests and decode to
    // 77 zero bytes. Decoding into a local record keeps out untouched on failure.
    if (zyr_chain_addr_is_blank(&addr)) {
        if (refuse_blank)
            return -4;
    } else if (zyr_chain_addr_check_sum(&addr) != 0) {
        return -3;
    }
    *out = addr;
    return 0;
}

zyr_chain_addr_t *zyr_chain_addr_from_str(const char *text)
{
    zyr_chain_addr_t addr;
    if (zyr_chain_addr_from_str_ex(&addr, text, 0) != 0)
        return nullptr;
    auto *r = (zyr_chain_addr_t *)malloc(sizeof(addr));
    if (!r) {
        zyr_log_alloc_error();
        return nullptr;
    }
    *r = addr;
    return r;
}

size_t zyr_chain_addr_from_str_array(const char *text, zyr_chain_addr_t **array_out)
{
    if (!text || !array_out) {
        zyr_log_sanity();
        return 0;
    }
    // One more part than there are commas: "a,b" has one comma, so n is 2.
    size_t n = zyr_str_symbol_count(text, ',') + 1;
    char **parts = zyr_strsplit(text, ",", (int)n);
    auto *arr = (zyr_chain_addr_t *)calloc(n, sizeof(zyr_chain_addr_t));
    if (!parts || !arr) {
        zyr_log_alloc_error();
        if (parts)
            zyr_strfreev(parts);
        free(arr);
        return 0;
    }
    size_t i = 0;
    for (; i < n && parts[i]; i++)
        if (zyr_chain_addr_from_str_ex(&arr[i], parts[i], 0) != 0)
            break;
    zyr_strfreev(parts);
    // All or nothing: in "A,,B" n is 3, but the empty second part stops the loop at i = 1, so the
    // array is freed and array_out stays unwritten.
    if (i != n) {
        free(arr);
        return 0;
    }
    *array_out = arr;
    return n;
}

int zyr_chain_addr_resolve_hold_tx_hash(const char *text, uint64_t net_id, zyr_hash_fast_t *hash_out)
{
    if (!text || !hash_out)
        return -1;
    zyr_chain_addr_t addr;
    // Only a text that can be an address is tried as one, so no warning for a hash text.
    if (*text && zyr_chain_addr_from_str_ex(&addr, text, 0) == 0) {
        // "null" and "0" parse as the blank address, whose version is 0, so they end here with -2
        // and are not tried as a hash.
        if (addr.addr_ver != ZYR_CHAIN_ADDR_VERSION_SHARED)
            return -2;
        if (addr.net_id != net_id)
            return -3;
        *hash_out = addr.hash;
        return 0;
    }
    // Reached by an empty text or one that failed to parse as an address, including one with a
    // wrong checksum. A hash text carries no network, so net_id plays no part here.
    return zyr_chain_hash_fast_from_str(text, hash_out) == 0 ? 0 : -4;
}
