/*
 * Signature records: making and verifying them through the key framework,
 * the small queries over records, and the sign-type names and mappings.
 *
 * Records made here always carry hash type SHA3-256 (DEFAULT resolves to it)
 * and the full public key unless the caller sets ZYR_PKEY_HASHING_FLAG.
 * Records arriving from outside are read and checked by the same rules.
 */
#include "sdk/crypto/zyr_sign.h"

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_pkey.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

#define LOG_TAG "zyr_sign"

namespace {

constexpr uint8_t s_sign_hash_type_default = ZYR_SIGN_HASH_TYPE_SHA3;
constexpr bool s_zyr_sign_debug_more = false;

struct sign_type_row {
    zyr_sign_type_t sign_type;
    const char *name;
    zyr_enc_key_type_t key_type;
    bool deprecated;
};

// Order matters: the text parser compares in this order; "sig_multi_combined"
// has a name but no key type and is not parsed from text.
constexpr sign_type_row s_sign_types[] = {
    {ZYR_SIGN_TYPE_BLISS, "sig_bliss", ZYR_ENC_KEY_TYPE_SIG_BLISS, true},
    {ZYR_SIGN_TYPE_TESLA, "sig_tesla", ZYR_ENC_KEY_TYPE_SIG_TESLA, true},
    {ZYR_SIGN_TYPE_PICNIC, "sig_picnic", ZYR_ENC_KEY_TYPE_PICNIC, true},
    {ZYR_SIGN_TYPE_DILITHIUM, "sig_dil", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, false},
    {ZYR_SIGN_TYPE_FALCON, "sig_falcon", ZYR_ENC_KEY_TYPE_SIG_FALCON, false},
    {ZYR_SIGN_TYPE_SPHINCSPLUS, "sig_sphincs", ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS, false},
    {ZYR_SIGN_TYPE_MULTI_CHAINED, "sig_multi_chained", ZYR_ENC_KEY_TYPE_MULTI_CHAINED, false},
    {ZYR_SIGN_TYPE_MULTI_COMBINED, "sig_multi_combined", ZYR_ENC_KEY_TYPE_INVALID, false},
};

// Key types that sign and verify through signature records.
bool s_key_type_signs(zyr_enc_key_type_t t)
{
    return zyr_sign_type_from_key_type(t) != ZYR_SIGN_TYPE_NULL;
}

// SHA3-256 of the data into a zeroed 32-byte buffer: missing or empty data
// gives 32 zero bytes, on both the making and the verifying side.
void s_digest(uint8_t out[32], const void *data, size_t size)
{
    memset(out, 0, 32);
    if (data && size)
        SHA3_256(out, (const uint8_t *)data, size);
}

const uint8_t *s_pkey_field(const zyr_sign_t *sign)
{
    return sign->pkey_n_sign;
}

const uint8_t *s_sign_field(const zyr_sign_t *sign)
{
    return sign->pkey_n_sign + sign->header.sign_pkey_size;
}

// The record's key field against the key it is verified with: a hashed field
// is exactly 32 bytes and needs the caller's key, whose hash it must be; a
// full key given by the caller must be the record's own.
bool s_key_field_matches(const zyr_sign_t *sign, const zyr_pkey_t *pkey)
{
    uint32_t size = sign->header.sign_pkey_size;
    if (!(sign->header.hash_type & ZYR_PKEY_HASHING_FLAG))
        return !pkey || (pkey->header.size == size && !memcmp(pkey->pkey, s_pkey_field(sign), size));
    zyr_hash_fast_t hash;
    return size == sizeof hash.raw && pkey && zyr_pkey_get_hash(pkey, &hash) &&
           !memcmp(hash.raw, s_pkey_field(sign), sizeof hash.raw);
}

// True when `bytes` are exactly what the key framework writes for what was read
// from them. Readers take some forms besides their own (the older Dilithium
// layout with a 32-bit total, which stored keys may still use): a record
// verifies only in the one form the writers make, so a signed transaction or
// datum, whose hash covers its signatures, has one set of bytes, and a key
// cannot be dressed up under another key hash.
bool s_same_bytes(uint8_t *written, size_t written_size, const void *bytes, size_t size)
{
    bool same = written && written_size == size && !memcmp(written, bytes, size);
    free(written);
    return same;
}

bool s_pkey_canonical(const zyr_enc_key_t *key, const void *bytes, size_t size)
{
    size_t n = 0;
    uint8_t *written = zyr_enc_key_serialize_pub_key(key, &n);
    return s_same_bytes(written, n, bytes, size);
}

bool s_sign_canonical(zyr_enc_key_type_t type, const void *sig_mem, size_t sig_mem_size, const void *bytes,
                      size_t size)
{
    size_t n = sig_mem_size;
    uint8_t *written = zyr_enc_key_serialize_sign(type, sig_mem, &n);
    return s_same_bytes(written, written ? n : 0, bytes, size);
}

} // namespace

extern "C" {

size_t zyr_sign_create_output_unserialized_calc_size(const zyr_enc_key_t *key)
{
    return zyr_enc_calc_signature_unserialized_size(key);
}

zyr_sign_t *zyr_sign_create_with_hash_type(zyr_enc_key_t *key, const void *data, size_t data_size,
                                           uint32_t hash_type_req)
{
    zyr_return_val_if_fail(key && key->private_key && key->private_key_size, nullptr);
    uint8_t flag = hash_type_req & ZYR_PKEY_HASHING_FLAG;
    uint8_t hash_type = hash_type_req & 0x7f;
    if (key->type == ZYR_ENC_KEY_TYPE_SIG_ECDSA) {
        if (hash_type != ZYR_SIGN_HASH_TYPE_SIGN && hash_type != ZYR_SIGN_HASH_TYPE_DEFAULT)
            log_it(ZYR_LOG_WARNING,
                   "%s enc key use insign hashing, hash type change to ZYR_SIGN_HASH_TYPE_SIGN (0x%02x)",
                   zyr_enc_get_type_name(key->type), ZYR_SIGN_HASH_TYPE_SIGN);
        hash_type = ZYR_SIGN_HASH_TYPE_SIGN;
    } else if (hash_type == ZYR_SIGN_HASH_TYPE_SIGN) {
        log_it(ZYR_LOG_WARNING, "%s enc key not use insign hashing, hash type change to default (0x%02x)",
               zyr_enc_get_type_name(key->type), s_sign_hash_type_default);
        hash_type = s_sign_hash_type_default;
    } else if (hash_type == ZYR_SIGN_HASH_TYPE_DEFAULT) {
        hash_type = s_sign_hash_type_default;
    }
    if (hash_type == ZYR_SIGN_HASH_TYPE_NONE && flag) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", __func__, __LINE__,
               "Sign with ZYR_PKEY_HASHING_FLAG can't have ZYR_SIGN_HASH_TYPE_NONE (0x00)");
        return nullptr;
    }
    // An unknown hash type would make a record that no verifier accepts.
    if (hash_type != ZYR_SIGN_HASH_TYPE_NONE && hash_type != ZYR_SIGN_HASH_TYPE_SHA3 &&
        hash_type != ZYR_SIGN_HASH_TYPE_SIGN) {
        log_it(ZYR_LOG_CRITICAL, "We can't hash with hash type 0x%02x", hash_type);
        return nullptr;
    }

    uint8_t digest[32];
    const void *to_sign = data;
    size_t to_sign_size = data_size;
    if (hash_type == ZYR_SIGN_HASH_TYPE_SHA3) {
        s_digest(digest, data, data_size);
        to_sign = digest;
        to_sign_size = sizeof(digest);
    }

    size_t sig_mem_size = zyr_enc_calc_signature_unserialized_size(key);
    if (!sig_mem_size)
        return nullptr;
    void *sig_mem = calloc(1, sig_mem_size);
    if (!sig_mem) {
        zyr_log_alloc_error();
        return nullptr;
    }

    zyr_sign_t *record = nullptr;
    uint8_t *pkey = nullptr, *sig_ser = nullptr;
    size_t pkey_size = 0, sig_ser_size = sig_mem_size;
    bool signed_ok = false;
    if (flag) {
        pkey = (uint8_t *)calloc(1, sizeof(zyr_hash_fast_t));
        if (!pkey)
            zyr_log_alloc_error();
        else if (zyr_enc_key_get_pkey_hash(key, (zyr_hash_fast_t *)pkey) == 0)
            pkey_size = sizeof(zyr_hash_fast_t);
    } else {
        pkey = zyr_enc_key_serialize_pub_key(key, &pkey_size);
    }
    if (pkey && pkey_size && s_key_type_signs(key->type) && key->get_sign)
        signed_ok = key->get_sign(key, to_sign, to_sign_size, sig_mem, sig_mem_size) == 0;
    if (signed_ok) {
        sig_ser = zyr_enc_key_serialize_sign(key->type, sig_mem, &sig_ser_size);
        if (!sig_ser)
            log_it(ZYR_LOG_WARNING, "Can't serialize signature: NULL returned");
    }
    if (sig_ser && pkey_size <= UINT32_MAX && sig_ser_size <= UINT32_MAX) {
        record = (zyr_sign_t *)calloc(1, ZYR_SIGN_HEADER_SIZE + pkey_size + sig_ser_size);
        if (record) {
            record->header.type = zyr_sign_type_from_key_type(key->type);
            record->header.hash_type = flag | hash_type;
            record->header.padding = 0;
            record->header.sign_size = (uint32_t)sig_ser_size;
            record->header.sign_pkey_size = (uint32_t)pkey_size;
            memcpy(record->pkey_n_sign, pkey, pkey_size);
            memcpy(record->pkey_n_sign + pkey_size, sig_ser, sig_ser_size);
        } else {
            zyr_log_alloc_error();
        }
    }
    zyr_enc_key_signature_delete(key->type, sig_mem);
    free(sig_ser);
    free(pkey);
    return record;
}

zyr_sign_t *zyr_sign_create(zyr_enc_key_t *key, const void *data, size_t data_size)
{
    return zyr_sign_create_with_hash_type(key, data, data_size, ZYR_SIGN_HASH_TYPE_DEFAULT);
}

zyr_enc_key_t *zyr_sign_to_enc_key_by_pkey(const zyr_sign_t *sign, const zyr_pkey_t *pkey)
{
    zyr_return_val_if_fail(sign, nullptr);
    zyr_enc_key_type_t key_type = zyr_sign_type_to_key_type(sign->header.type);
    zyr_return_val_if_fail(key_type != ZYR_ENC_KEY_TYPE_INVALID, nullptr);
    const uint8_t *bytes = pkey ? pkey->pkey : s_pkey_field(sign);
    size_t size = pkey ? pkey->header.size : sign->header.sign_pkey_size;
    zyr_enc_key_t *key = zyr_enc_key_new(key_type);
    if (!key)
        return nullptr;
    if (zyr_enc_key_deserialize_pub_key(key, bytes, size) != 0) {
        log_it(ZYR_LOG_ERROR, "Error in enc pub key deserialize");
        zyr_enc_key_delete(key);
        return nullptr;
    }
    return key;
}

zyr_enc_key_t *zyr_sign_to_enc_key(const zyr_sign_t *sign)
{
    return zyr_sign_to_enc_key_by_pkey(sign, nullptr);
}

int zyr_sign_verify_by_pkey(const zyr_sign_t *sign, const void *data, size_t data_size, const zyr_pkey_t *pkey)
{
    zyr_return_val_if_fail(sign && data, -2);
    // One byte form per signature: the reserved byte is 0, and the key field
    // holds what the flag says (the key, or its 32-byte hash).
    // (An unknown hash type is refused below, with its own message.)
    bool key_hashed = sign->header.hash_type & ZYR_PKEY_HASHING_FLAG;
    uint8_t stored_hash_type = sign->header.hash_type & 0x7f;
    if (sign->header.padding != 0 || (key_hashed && stored_hash_type == ZYR_SIGN_HASH_TYPE_NONE)) {
        log_it(ZYR_LOG_WARNING, "Incorrect signature, malformed header");
        return -5;
    }
    bool known_hash_type = stored_hash_type == ZYR_SIGN_HASH_TYPE_NONE || stored_hash_type == ZYR_SIGN_HASH_TYPE_SHA3 ||
                           stored_hash_type == ZYR_SIGN_HASH_TYPE_SIGN;
    if (known_hash_type && !s_key_field_matches(sign, pkey)) {
        log_it(ZYR_LOG_WARNING, "Incorrect signature, can't extract key");
        return -3;
    }
    zyr_enc_key_t *key = zyr_sign_to_enc_key_by_pkey(sign, pkey);
    if (!key) {
        log_it(ZYR_LOG_WARNING, "Incorrect signature, can't extract key");
        return -3;
    }
    if (!s_pkey_canonical(key, pkey ? pkey->pkey : s_pkey_field(sign),
                          pkey ? pkey->header.size : sign->header.sign_pkey_size)) {
        log_it(ZYR_LOG_WARNING, "Incorrect signature, the public key is not in its canonical form");
        zyr_enc_key_delete(key);
        return -3;
    }
    size_t sig_size = sign->header.sign_size;
    void *sig_mem = zyr_enc_key_deserialize_sign(key->type, s_sign_field(sign), &sig_size);
    if (!sig_mem) {
        log_it(ZYR_LOG_WARNING, "Incorrect signature, can't deserialize signature's data");
        zyr_enc_key_delete(key);
        return -5;
    }
    if (!s_sign_canonical(key->type, sig_mem, sig_size, s_sign_field(sign), sign->header.sign_size)) {
        log_it(ZYR_LOG_WARNING, "Incorrect signature, the signature is not in its canonical form");
        zyr_enc_key_signature_delete(key->type, sig_mem);
        zyr_enc_key_delete(key);
        return -5;
    }
    int ret;
    uint8_t digest[32];
    const void *to_verify = data;
    size_t to_verify_size = data_size;
    uint8_t hash_type = sign->header.hash_type & 0x7f;
    switch (hash_type) {
    case ZYR_SIGN_HASH_TYPE_NONE:
    case ZYR_SIGN_HASH_TYPE_SIGN:
        break;
    case ZYR_SIGN_HASH_TYPE_SHA3:
        s_digest(digest, data, data_size);
        to_verify = digest;
        to_verify_size = sizeof(digest);
        break;
    default:
        if (hash_type == ZYR_SIGN_HASH_TYPE_DEFAULT)
            log_it(ZYR_LOG_WARNING, "Detected ZYR_SIGN_HASH_TYPE_DEFAULT (0x%02x) hash type in sign ",
                   ZYR_SIGN_HASH_TYPE_DEFAULT);
        log_it(ZYR_LOG_CRITICAL, "Incorrect signature: we can't check hash with hash type 0x%02x",
               sign->header.hash_type);
        zyr_enc_key_signature_delete(key->type, sig_mem);
        zyr_enc_key_delete(key);
        return -5;
    }
    // A key type whose scheme cannot verify (or is not built in) answers -6.
    if (s_key_type_signs(key->type) && key->verify_sign)
        ret = key->verify_sign(key, to_verify, to_verify_size, sig_mem, sig_size);
    else
        ret = -6;
    zyr_enc_key_signature_delete(key->type, sig_mem);
    zyr_enc_key_delete(key);
    return ret;
}

int zyr_sign_verify(const zyr_sign_t *sign, const void *data, size_t data_size)
{
    return zyr_sign_verify_by_pkey(sign, data, data_size, nullptr);
}

uint64_t zyr_sign_get_size(const zyr_sign_t *sign)
{
    if (!sign || sign->header.type == ZYR_SIGN_TYPE_NULL) {
        if (s_zyr_sign_debug_more)
            log_it(ZYR_LOG_WARNING, "Sanity check error in zyr_sign_get_size");
        return 0;
    }
    return (uint64_t)ZYR_SIGN_HEADER_SIZE + sign->header.sign_pkey_size + sign->header.sign_size;
}

uint8_t *zyr_sign_get_pkey(const zyr_sign_t *sign, uint64_t *out_size)
{
    zyr_return_val_if_fail(sign, nullptr);
    if (out_size)
        *out_size = sign->header.sign_pkey_size;
    return (uint8_t *)s_pkey_field(sign);
}

uint8_t *zyr_sign_get_sign(const zyr_sign_t *sign, uint64_t *out_size)
{
    zyr_return_val_if_fail(sign, nullptr);
    if (out_size)
        *out_size = sign->header.sign_size;
    return (uint8_t *)s_sign_field(sign);
}

bool zyr_sign_get_pkey_hash(const zyr_sign_t *sign, zyr_hash_fast_t *out_hash)
{
    zyr_return_val_if_fail(sign && sign->header.sign_pkey_size, false);
    if (!out_hash)
        return false;
    if (sign->header.hash_type & ZYR_PKEY_HASHING_FLAG) {
        if (sign->header.sign_pkey_size > 32) {
            log_it(ZYR_LOG_ERROR, "Error in pkey size check, expected <= %zu, in sign %u", (size_t)32,
                   sign->header.sign_pkey_size);
            return false;
        }
        // A short key hash leaves the rest of the hash zero, so callers comparing whole hashes
        // never see what the caller's buffer held before.
        memset(out_hash->raw, 0, sizeof(out_hash->raw));
        memcpy(out_hash->raw, s_pkey_field(sign), sign->header.sign_pkey_size);
        return true;
    }
    SHA3_256(out_hash->raw, s_pkey_field(sign), sign->header.sign_pkey_size);
    return true;
}

bool zyr_sign_compare_pkeys(const zyr_sign_t *a, const zyr_sign_t *b)
{
    zyr_return_val_if_fail(a && b, false);
    return a->header.sign_pkey_size == b->header.sign_pkey_size &&
           !memcmp(s_pkey_field(a), s_pkey_field(b), a->header.sign_pkey_size);
}

zyr_sign_t **zyr_sign_get_unique_signs(void *buffer, size_t buffer_size, size_t *count)
{
    zyr_return_val_if_fail(count, nullptr);
    if (!buffer || !buffer_size) {
        zyr_log_sanity();
        *count = 0;
        return nullptr;
    }
    const size_t limit = *count;
    // Keys seen so far, by the SHA3-256 of the key field (equal fields, equal
    // hashes): one lookup per record keeps the walk linear.
    struct seen_hash {
        size_t operator()(const zyr_hash_fast_t &h) const
        {
            size_t v;
            memcpy(&v, h.raw, sizeof v);
            return v;
        }
    };
    struct seen_eq {
        bool operator()(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b) const
        {
            return !memcmp(a.raw, b.raw, sizeof a.raw);
        }
    };
    std::unordered_set<zyr_hash_fast_t, seen_hash, seen_eq> seen;
    std::vector<zyr_sign_t *> accepted;
    uint8_t *base = (uint8_t *)buffer;
    try {
        for (uint64_t offset = 0; offset + ZYR_SIGN_HEADER_SIZE < buffer_size;) {
            zyr_sign_t *sign = (zyr_sign_t *)(base + offset);
            if (sign->header.type == ZYR_SIGN_TYPE_NULL)
                break;
            uint64_t next =
                offset + ZYR_SIGN_HEADER_SIZE + (uint64_t)sign->header.sign_pkey_size + sign->header.sign_size;
            if (next <= offset || next > buffer_size)
                break;
            // A signer is the key its record resolves to: the hash a record of the
            // hashed form carries equals the SHA3-256 of the whole key the other form
            // carries, so one key never counts twice by changing the form. A field the
            // flag cannot make a hash of (longer than a hash) is hashed as it stands.
            zyr_hash_fast_t key_hash;
            const bool hashed = (sign->header.hash_type & ZYR_PKEY_HASHING_FLAG) && sign->header.sign_pkey_size &&
                                sign->header.sign_pkey_size <= sizeof(key_hash.raw);
            if (!hashed || !zyr_sign_get_pkey_hash(sign, &key_hash))
                SHA3_256(key_hash.raw, s_pkey_field(sign), sign->header.sign_pkey_size);
            if (seen.insert(key_hash).second) {
                accepted.push_back(sign);
                if (limit && accepted.size() == limit)
                    break;
            }
            offset = next;
        }
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return nullptr;
    }
    if (accepted.empty()) {
        *count = 0;
        return nullptr;
    }
    auto **out = (zyr_sign_t **)malloc(accepted.size() * sizeof(zyr_sign_t *));
    if (!out) {
        zyr_log_alloc_error();
        return nullptr;
    }
    memcpy(out, accepted.data(), accepted.size() * sizeof(*out));
    *count = accepted.size();
    return out;
}

const char *zyr_sign_type_to_str(zyr_sign_type_t type)
{
    for (const auto &row : s_sign_types)
        if (row.sign_type == type)
            return row.name;
    return "UNDEFINED";
}

zyr_sign_type_t zyr_sign_type_from_str(const char *text)
{
    if (text)
        for (const auto &row : s_sign_types)
            if (row.key_type != ZYR_ENC_KEY_TYPE_INVALID && !strcmp(row.name, text))
                return row.sign_type;
    log_it(ZYR_LOG_WARNING, "Wrong sign type string \"%s\"", text ? text : "(null)");
    return ZYR_SIGN_TYPE_NULL;
}

zyr_enc_key_type_t zyr_sign_type_to_key_type(zyr_sign_type_t type)
{
    for (const auto &row : s_sign_types)
        if (row.sign_type == type)
            return row.key_type;
    return ZYR_ENC_KEY_TYPE_INVALID;
}

zyr_sign_type_t zyr_sign_type_from_key_type(zyr_enc_key_type_t key_type)
{
    if (key_type == ZYR_ENC_KEY_TYPE_INVALID)
        return ZYR_SIGN_TYPE_NULL;
    for (const auto &row : s_sign_types)
        if (row.key_type == key_type)
            return row.sign_type;
    return ZYR_SIGN_TYPE_NULL;
}

bool zyr_sign_type_is_deprecated(zyr_sign_type_t type)
{
    for (const auto &row : s_sign_types)
        if (row.sign_type == type)
            return row.deprecated;
    return false;
}

const char *zyr_sign_get_str_recommended_types(void)
{
    return "sig_dil\nsig_falcon\nsig_sphincs\nsig_multi_chained\n";
}

} // extern "C"
