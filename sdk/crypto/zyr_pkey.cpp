/*
 * Public-key records: made from key objects or cut from signature records,
 * written and read as hexadecimal or Base58 text, hashed to the public-key
 * hash. The hash covers the key field only, so it equals the hash that a
 * signature record or the key object itself gives for the same key.
 */
#include "sdk/crypto/zyr_pkey.h"

#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_sha3.h"

#include <cstring>

// A constant table links record kinds to key types, signature types and names, and the type
// lookups scan it from the top. The builders allocate a header plus the key bytes and fill both
// in. The text readers decode into a zeroed block, view it as a record and accept it only if the
// size in its header accounts for every decoded byte. Records and texts are handed over as new
// heap blocks that the caller must release. No mutable state is kept between calls.
#define LOG_TAG "chain_key"

namespace {

// One row serves three lookups: key type to kind, signature type to kind, and kind to name.
struct pkey_kind_row {
    zyr_pkey_type_t kind;
    const char *name;
    // ZYR_ENC_KEY_TYPE_INVALID marks a kind that no key object maps to; ZYR_SIGN_TYPE_NULL does
    // the same for signatures in the next field.
    zyr_enc_key_type_t key_type;
    zyr_sign_type_t sign_type;
};

// Scans return the first match, so a key type or signature type should stand in one row only,
// apart from the two "none" values, which the lookups filter out first.
constexpr pkey_kind_row s_kinds[] = {
    {ZYR_PKEY_TYPE_NULL, "ZYR_PKEY_TYPE_NULL", ZYR_ENC_KEY_TYPE_INVALID, ZYR_SIGN_TYPE_NULL},
    {ZYR_PKEY_TYPE_SIGN_BLISS, "ZYR_PKEY_TYPE_SIGN_BLISS", ZYR_ENC_KEY_TYPE_SIG_BLISS, ZYR_SIGN_TYPE_BLISS},
    {ZYR_PKEY_TYPE_SIGN_TESLA, "ZYR_PKEY_TYPE_SIGN_TESLA", ZYR_ENC_KEY_TYPE_SIG_TESLA, ZYR_SIGN_TYPE_TESLA},
    {ZYR_PKEY_TYPE_SIGN_DILITHIUM, "ZYR_PKEY_TYPE_SIGN_DILITHIUM", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM,
     ZYR_SIGN_TYPE_DILITHIUM},
    {ZYR_PKEY_TYPE_SIGN_PICNIC, "ZYR_PKEY_TYPE_SIGN_PICNIC", ZYR_ENC_KEY_TYPE_PICNIC, ZYR_SIGN_TYPE_PICNIC},
    {ZYR_PKEY_TYPE_SIGN_FALCON, "ZYR_PKEY_TYPE_SIGN_FALCON", ZYR_ENC_KEY_TYPE_SIG_FALCON, ZYR_SIGN_TYPE_FALCON},
    {ZYR_PKEY_TYPE_SIGN_SPHINCSPLUS, "ZYR_PKEY_TYPE_SIGN_SPHINCSPLUS", ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS,
     ZYR_SIGN_TYPE_SPHINCSPLUS},
    {ZYR_PKEY_TYPE_SIGN_ECDSA, "ZYR_PKEY_TYPE_SIGN_ECDSA", ZYR_ENC_KEY_TYPE_SIG_ECDSA, ZYR_SIGN_TYPE_ECDSA},
    {ZYR_PKEY_TYPE_SIGN_SHIPOVNIK, "ZYR_PKEY_TYPE_SIGN_SHIPOVNIK", ZYR_ENC_KEY_TYPE_SIG_SHIPOVNIK,
     ZYR_SIGN_TYPE_SHIPOVNIK},
    {ZYR_PKEY_TYPE_MULTI_CHAINED, "ZYR_PKEY_TYPE_MULTI_CHAINED", ZYR_ENC_KEY_TYPE_MULTI_CHAINED,
     ZYR_SIGN_TYPE_MULTI_CHAINED},
    {ZYR_PKEY_TYPE_MULTI, "ZYR_PKEY_TYPE_MULTI", ZYR_ENC_KEY_TYPE_INVALID, ZYR_SIGN_TYPE_NULL},
};

// Returns nullptr without a log line when the text is not "0x" plus hex digits, so the caller can
// go on to try Base58.
zyr_pkey_t *s_pkey_get_from_hex_str(const char *text)
{
    zyr_return_val_if_fail(text, nullptr);
    size_t len = strlen(text);
    if (len <= 2 || strncmp(text, "0x", 2) || zyr_is_hex_string(text + 2, len - 2) != 0)
        return nullptr;
    size_t n = len - 2;
    size_t bytes = n / 2;
    // The extra header-sized room lets the header be read even from very short input: "0xab" holds
    // 1 byte, yet the block has 9, the rest zero.
    auto *block = (uint8_t *)calloc(1, bytes + ZYR_PKEY_HEADER_SIZE);
    if (!block) {
        zyr_log_alloc_error();
        return nullptr;
    }
    // An odd digit count cannot be a whole record.
    size_t digits = (n % 2) ? 0 : (size_t)zyr_hex2bin(block, text + 2, (ssize_t)n);
    auto *pkey = (zyr_pkey_t *)block;
    // The key must fill the record exactly: 80 digits are 40 bytes, so the size field must say 32.
    // The sum is 64-bit because a size of 0xFFFFFFF8 plus 8 would wrap to 0 in 32 bits.
    if (digits >= 8 && pkey->header.type != ZYR_PKEY_TYPE_NULL && pkey->header.size <= bytes &&
        ZYR_PKEY_HEADER_SIZE + (uint64_t)pkey->header.size == bytes)
        return pkey;
    log_it(ZYR_LOG_ERROR, "Error in read pkey from hex string - invalid structure or size");
    free(block);
    return nullptr;
}

} // namespace

extern "C" {

zyr_pkey_type_t zyr_pkey_type_from_key_type(zyr_enc_key_type_t key_type)
{
    // ZYR_PKEY_TYPE_MULTI also carries the invalid key type, so this test keeps the answer for it
    // independent of row order.
    if (key_type != ZYR_ENC_KEY_TYPE_INVALID)
        for (const auto &row : s_kinds)
            if (row.key_type == key_type)
                return row.kind;
    return ZYR_PKEY_TYPE_NULL;
}

zyr_pkey_type_t zyr_pkey_type_from_sign_type(zyr_sign_type_t sign_type)
{
    if (sign_type != ZYR_SIGN_TYPE_NULL)
        for (const auto &row : s_kinds)
            if (row.sign_type == sign_type)
                return row.kind;
    return ZYR_PKEY_TYPE_NULL;
}

// Returns a string literal, which the caller must not free; a kind without a row gives
// "UNDEFINED".
const char *zyr_pkey_type_to_str(zyr_pkey_type_t type)
{
    for (const auto &row : s_kinds)
        if (row.kind == type)
            return row.name;
    return "UNDEFINED";
}

size_t zyr_pkey_get_size(const zyr_pkey_t *pkey)
{
    return pkey ? ZYR_PKEY_HEADER_SIZE + (size_t)pkey->header.size : 0;
}

zyr_pkey_t *zyr_pkey_from_enc_key(const zyr_enc_key_t *key)
{
    zyr_return_val_if_fail(key, nullptr);
    if (!key->public_key_size) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", __func__, __LINE__, "No public key in the input enc_key object");
        return nullptr;
    }
    zyr_pkey_type_t kind = zyr_pkey_type_from_key_type(key->type);
    if (kind == ZYR_PKEY_TYPE_NULL) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", __func__, __LINE__, "Undefined pkey type");
        return nullptr;
    }
    size_t size = 0;
    uint8_t *ser = zyr_enc_key_serialize_pub_key(key, &size);
    // The header stores the size in 32 bits, so a longer key is refused rather than truncated.
    // free accepts the null pointer of a failed serialisation.
    if (!ser || !size || size > UINT32_MAX) {
        log_it(ZYR_LOG_ERROR, "Pub key serialization failed");
        free(ser);
        return nullptr;
    }
    auto *pkey = (zyr_pkey_t *)calloc(1, ZYR_PKEY_HEADER_SIZE + size);
    if (!pkey) {
        zyr_log_alloc_error();
        free(ser);
        return nullptr;
    }
    pkey->header.type = kind;
    pkey->header.size = (uint32_t)size;
    memcpy(pkey->pkey, ser, size);
    free(ser);
    return pkey;
}

// Copies the leading sign_pkey_size bytes of the signature record, so the caller must already know
// that the record really holds that many.
zyr_pkey_t *zyr_pkey_get_from_sign(const zyr_sign_t *sign)
{
    zyr_return_val_if_fail(sign, nullptr);
    uint32_t size = sign->header.sign_pkey_size;
    auto *pkey = (zyr_pkey_t *)calloc(1, ZYR_PKEY_HEADER_SIZE + (size_t)size);
    if (!pkey) {
        zyr_log_alloc_error();
        return nullptr;
    }
    // A signature type without a row still yields a record, but of kind ZYR_PKEY_TYPE_NULL, which
    // the text readers refuse.
    pkey->header.type = zyr_pkey_type_from_sign_type(sign->header.type);
    pkey->header.size = size;
    memcpy(pkey->pkey, sign->pkey_n_sign, size);
    return pkey;
}

zyr_pkey_t *zyr_pkey_get_from_base58_str(const char *text)
{
    zyr_return_val_if_fail(text, nullptr);
    size_t len = strlen(text);
    if (len <= 3) {
        // The decode block would be smaller than the 8-byte header.
        zyr_log_alloc_error();
        return nullptr;
    }
    auto *block = (uint8_t *)calloc(1, 2 * len + 1);
    if (!block) {
        zyr_log_alloc_error();
        return nullptr;
    }
    size_t decoded = zyr_enc_base58_decode(text, block);
    auto *pkey = (zyr_pkey_t *)block;
    // The length test comes first, so the header is only interpreted once all 8 of its bytes were
    // decoded. Trailing bytes are refused as well as missing ones.
    if (decoded >= ZYR_PKEY_HEADER_SIZE && pkey->header.type != ZYR_PKEY_TYPE_NULL &&
        decoded == ZYR_PKEY_HEADER_SIZE + (uint64_t)pkey->header.size)
        return pkey;
    log_it(ZYR_LOG_ERROR, "Error in read pkey from base58 string");
    free(block);
    return nullptr;
}

zyr_pkey_t *zyr_pkey_get_from_str(const char *text)
{
    // Hex goes first because its "0x" prefix is unambiguous: the Base58 alphabet has no digit 0.
    zyr_pkey_t *pkey = s_pkey_get_from_hex_str(text);
    return pkey ? pkey : zyr_pkey_get_from_base58_str(text);
}

char *zyr_pkey_to_hex_str(const zyr_pkey_t *pkey)
{
    zyr_return_val_if_fail(pkey, nullptr);
    size_t size = zyr_pkey_get_size(pkey);
    // 19 is 2 for "0x", 16 for the header's digits and 1 for the terminator; a 32-byte key takes
    // 83 characters.
    auto *text = (char *)malloc(2 * (size_t)pkey->header.size + 19);
    if (!text) {
        zyr_log_alloc_error();
        return nullptr;
    }
    text[0] = '0';
    text[1] = 'x';
    zyr_bin2hex(text + 2, pkey, size);
    return text;
}

char *zyr_pkey_to_base58_str(const zyr_pkey_t *pkey)
{
    zyr_return_val_if_fail(pkey, nullptr);
    return zyr_enc_base58_encode_to_str(pkey, zyr_pkey_get_size(pkey));
}

char *zyr_pkey_to_str(const zyr_pkey_t *pkey, const char *hash_out_type)
{
    // Only the exact lower-case "hex" selects hexadecimal; null or other text gives Base58.
    if (hash_out_type && !strcmp(hash_out_type, "hex"))
        return zyr_pkey_to_hex_str(pkey);
    return zyr_pkey_to_base58_str(pkey);
}

bool zyr_pkey_get_hash(const zyr_pkey_t *pkey, zyr_hash_fast_t *out_hash)
{
    // An empty key has no hash: the result is false and out_hash stays untouched.
    if (!pkey || !out_hash || !pkey->header.size)
        return false;
    SHA3_256(out_hash->raw, pkey->pkey, pkey->header.size);
    return true;
}

} // extern "C"
