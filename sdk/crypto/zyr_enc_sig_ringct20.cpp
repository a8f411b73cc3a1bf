// SIG_RINGCT20 key type: ring signing and verification over RingCT 2.0 and
// the key's ring list.
#include "sdk/crypto/zyr_enc_sig_ringct20.h"
#include "sdk/crypto/sig/ringct20/ringct20.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_log.h"

#include <cstdlib>
#include <cstring>

// Plugs RingCT 2.0 ring signatures into the key framework by installing callbacks on a key and
// keeping its records. Generation creates a private and a public record, each owning a separate
// buffer of key bytes. Signing combines the private record with the ring list stored in the key,
// so that list has to be set beforehand. Verification uses either the key's public record or a
// ring handed in by the caller, and in the second case the key's own records play no part.
#define LOG_TAG "zyr_enc_sig_ringct20"

namespace {

constexpr int32_t s_kind_generate = 0;

// Key bytes of a kind: 896 for a public key, mLen * 896 for a private one; 0 for a bad kind.
size_t s_key_bytes(int32_t kind, bool priv)
{
    // A private key of kind 0 takes 5 * 896 = 4480 bytes, one of kind 2 takes 14 * 896 = 12544.
    static const size_t mlen[3] = {5, 9, 14};
    // The kind is read from a record and becomes an array index below, so it is range-checked
    // first.
    if (kind < 0 || kind > 2)
        return 0;
    return priv ? mlen[kind] * RINGCT20_POLY_PACKED : RINGCT20_POLY_PACKED;
}

// Works for both record types because they share the fields kind and data. The wipe length is
// derived from kind, so kind must still describe the buffer when the record is freed. Null records
// and records without a buffer are accepted, which lets generation clean up after a partial
// failure.
template <typename R> void s_key_free(R *r, bool priv)
{
    if (!r)
        return;
    if (r->data) {
        if (priv)
            zyr_memzero_secure(r->data, s_key_bytes(r->kind, true));
        free(r->data);
    }
    free(r);
}

} // namespace

void zyr_enc_sig_ringct20_key_new(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    key->type = ZYR_ENC_KEY_TYPE_SIG_RINGCT20;
    key->enc = nullptr;
    key->enc_fast = zyr_enc_sig_ringct20_get_sign_with_pb_list;
    key->dec_fast = zyr_enc_sig_ringct20_verify_sign;
    key->dec_fast_ext = zyr_enc_sig_ringct20_verify_sign_with_pbk_list;
    key->get_ring_keys = zyr_enc_sig_ringct20_getallpbk;
    // The old pointer is dropped without being freed, so the key must not own a ring list at this
    // point.
    key->ring_keys = nullptr;
    key->ring_key_count = 0;
}

int zyr_enc_sig_ringct20_getallpbk(zyr_enc_key_t *key, const void *list, int list_size)
{
    zyr_return_val_if_fail(key, -1);
    // The old list goes before the new one is copied, so the argument must not point into the
    // key's current list. If the allocation fails, the key is left with an empty list.
    free(key->ring_keys);
    key->ring_keys = nullptr;
    key->ring_key_count = 0;
    if (list_size > 0 && list) {
        key->ring_keys = malloc(size_t(list_size));
        if (!key->ring_keys) {
            zyr_log_alloc_error();
            return -1;
        }
        memcpy(key->ring_keys, list, size_t(list_size));
        // The field holds a length in bytes: two entries of 4 + 896 bytes give 1800.
        key->ring_key_count = size_t(list_size);
    }
    return 0;
}

void zyr_enc_sig_ringct20_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                           const void *seed, size_t seed_size, size_t key_size)
{
    (void)kex_buf;
    (void)kex_size;
    (void)seed; // ring keys are always random
    (void)seed_size;
    (void)key_size;
    zyr_return_if_fail(key);
    // Old records are released first, so a failure further down leaves the key with null records
    // and zero sizes. The function returns nothing; a caller sees the failure by the missing
    // records.
    s_key_free(static_cast<ringct20_private_key_t *>(key->private_key), true);
    s_key_free(static_cast<ringct20_public_key_t *>(key->public_key), false);
    key->private_key = key->public_key = nullptr;
    key->private_key_size = key->public_key_size = 0;
    auto *priv = static_cast<ringct20_private_key_t *>(calloc(1, sizeof(ringct20_private_key_t)));
    auto *pub = static_cast<ringct20_public_key_t *>(calloc(1, sizeof(ringct20_public_key_t)));
    if (!priv || !pub || ringct20_crypto_sign_keypair(pub, priv, s_kind_generate) != 0) {
        log_it(ZYR_LOG_CRITICAL, "Error");
        s_key_free(priv, true);
        s_key_free(pub, false);
        return;
    }
    key->private_key = priv;
    // This is the size of the record, not of the key bytes, which sit in a separate buffer behind
    // data.
    key->private_key_size = sizeof(*priv);
    key->public_key = pub;
    key->public_key_size = sizeof(*pub);
}

void zyr_enc_sig_ringct20_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    s_key_free(static_cast<ringct20_private_key_t *>(key->private_key), true);
    s_key_free(static_cast<ringct20_public_key_t *>(key->public_key), false);
    free(key->ring_keys);
    key->private_key = key->public_key = key->ring_keys = nullptr;
    key->private_key_size = key->public_key_size = key->ring_key_count = 0;
}

size_t zyr_enc_sig_ringct20_get_sign_with_pb_list(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig,
                                                   size_t sig_size)
{
    if (sig_size < sizeof(ringct20_signature_t)) {
        log_it(ZYR_LOG_ERROR, "bad signature size");
        return 0;
    }
    zyr_return_val_if_fail(key && key->private_key && sig && (msg || !msg_size), 0);
    // The primitive reports success as 0, while this callback reports it as a non-zero size.
    return ringct20_crypto_sign_with_pbk_list(static_cast<ringct20_signature_t *>(sig),
                                              static_cast<const uint8_t *>(msg), msg_size,
                                              static_cast<const ringct20_private_key_t *>(key->private_key),
                                              static_cast<const uint8_t *>(key->ring_keys), key->ring_key_count) == 0
               ? sizeof(ringct20_signature_t)
               : 0;
}

size_t zyr_enc_sig_ringct20_verify_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig,
                                        size_t sig_size)
{
    if (sig_size < sizeof(ringct20_signature_t)) {
        log_it(ZYR_LOG_ERROR, "bad signature size");
        return 1;
    }
    // Here 0 means valid, the reverse of the signing callback, and -1 turns into the largest
    // size_t.
    zyr_return_val_if_fail(key && key->public_key && sig && (msg || !msg_size), size_t(-1));
    return size_t(ringct20_crypto_sign_open(static_cast<const uint8_t *>(msg), msg_size,
                                            static_cast<const ringct20_signature_t *>(sig),
                                            static_cast<const ringct20_public_key_t *>(key->public_key)));
}

int zyr_enc_sig_ringct20_verify_sign_with_pbk_list(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig,
                                                   size_t sig_size, const void *ring, size_t ring_size)
{
    if (sig_size < sizeof(ringct20_signature_t)) {
        log_it(ZYR_LOG_ERROR, "bad signature size");
        return 1;
    }
    zyr_return_val_if_fail(key && sig && (msg || !msg_size) && (ring || !ring_size), -1);
    // Partial entries are refused so that the division below loses nothing: 1800 bytes are two
    // entries, 1801 are an error.
    if (ring_size % RINGCT20_LIST_ENTRY)
        return -1;
    return ringct20_crypto_sign_open_with_pbkList(static_cast<const uint8_t *>(msg), msg_size,
                                                  static_cast<const ringct20_signature_t *>(sig),
                                                  static_cast<const uint8_t *>(ring), ring_size / RINGCT20_LIST_ENTRY);
}
