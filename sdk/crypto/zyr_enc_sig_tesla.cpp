// SIG_TESLA key type: generation, signing, verification and the key and
// signature blobs over the qTESLA primitive.
#include "sdk/crypto/zyr_enc_sig_tesla.h"
#include "sdk/crypto/sig/tesla/tesla.h"
#include "sdk/crypto/zyr_enc_sig_blob.h"
#include "sdk/core/zyr_log.h"

#include <cstdlib>
#include <cstring>

// Ties the generic key object to the qTESLA functions: one call installs the sign and verify
// callbacks, another attaches a private and a public record, and the callbacks later take those
// records back from the key. Writers and readers turn records into flat blobs and back, leaving
// the blob head to the zyr_sig_blob helpers and taking the key length from tesla_params_init. The
// kind travels with each record and blob, so signing, verifying and storing work from the kind at
// hand and not from the default one. Deleting clears the pointers and sizes, so the same key
// object can be filled again.
#define LOG_TAG "zyr_enc_sig_tesla"

namespace {

// A key record (private or public: both are kind + data) read from a blob.
template <typename R> R *s_read_key(const uint8_t *buf, size_t size, bool priv)
{
    uint32_t kind = 0;
    const uint8_t *body;
    size_t len;
    zyr_return_val_if_fail(buf && size >= ZYR_SIG_BLOB_KEY_HEAD, nullptr);
    if (size == ZYR_SIG_BLOB_KEY_HEAD) {
        zyr_log_alloc_error();
        return nullptr;
    }
    tesla_param_t p;
    // The order matters: kind, body and len are set by the blob reader, and p by tesla_params_init
    // from that kind, so the length test may only run after both succeed. The priv flag picks
    // which of the kind's two key sizes the body must match exactly.
    if (!zyr_sig_blob_read_key(buf, size, &kind, &body, &len) || !tesla_params_init(&p, kind) ||
        len != (priv ? p.crypto_secretkeybytes : p.crypto_publickeybytes)) {
        log_it(ZYR_LOG_ERROR, "Error deserialise signature, err code %d", 0);
        return nullptr;
    }
    R *r = static_cast<R *>(calloc(1, sizeof(R)));
    uint8_t *data = static_cast<uint8_t *>(malloc(len));
    // Both allocations are tested together, and free accepts null, so one branch covers either
    // failing. The bytes are copied, so the record does not depend on buf after the return.
    if (!r || !data) {
        zyr_log_alloc_error();
        free(r);
        free(data);
        return nullptr;
    }
    memcpy(data, body, len);
    r->kind = kind;
    r->data = data;
    return r;
}

} // namespace

void zyr_enc_sig_tesla_key_new(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    key->type = ZYR_ENC_KEY_TYPE_SIG_TESLA;
    key->enc = nullptr;
    key->get_sign = zyr_enc_sig_tesla_get_sign;
    key->verify_sign = zyr_enc_sig_tesla_verify_sign;
}

// Deletes the old records first, so private_key and public_key must be null or hold tesla records
// on entry. If generation then fails, the key is left with null pointers and zero sizes, and
// signing or verifying with it returns -1. The new records are attached only after the key pair is
// complete.
void zyr_enc_sig_tesla_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                                        size_t seed_size, size_t key_size)
{
    (void)kex_buf;
    (void)kex_size;
    (void)key_size;
    zyr_return_if_fail(key);
    zyr_enc_sig_tesla_key_delete(key); // a key regenerated in place keeps nothing old
    auto *priv = static_cast<tesla_private_key_t *>(calloc(1, sizeof(tesla_private_key_t)));
    auto *pub = static_cast<tesla_public_key_t *>(calloc(1, sizeof(tesla_public_key_t)));
    if (!priv || !pub ||
        tesla_crypto_sign_keypair(pub, priv, ZYR_ENC_SIG_TESLA_KIND_DEFAULT, seed, seed_size) != 0) {
        log_it(ZYR_LOG_CRITICAL, "Error");
        tesla_private_and_public_keys_delete(priv, pub);
        return;
    }
    key->private_key = priv;
    key->public_key = pub;
    key->private_key_size = sizeof(tesla_private_key_t);
    key->public_key_size = sizeof(tesla_public_key_t);
}

void zyr_enc_sig_tesla_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    tesla_private_and_public_keys_delete(static_cast<tesla_private_key_t *>(key->private_key),
                                         static_cast<tesla_public_key_t *>(key->public_key));
    // Cleared so that a second delete, or a later generate, does not release the same records
    // again.
    key->private_key = key->public_key = nullptr;
    key->private_key_size = key->public_key_size = 0;
}

int zyr_enc_sig_tesla_get_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig, size_t sig_size)
{
    // sig_size is the size of the in-memory record, not of the signature bytes; the primitive
    // fills in that record. A null msg is accepted only with msg_size 0.
    if (sig_size < sizeof(tesla_signature_t)) {
        log_it(ZYR_LOG_ERROR, "bad signature size");
        return -1;
    }
    zyr_return_val_if_fail(key && key->private_key && sig && (msg || !msg_size), -1);
    return tesla_crypto_sign(static_cast<tesla_signature_t *>(sig), static_cast<const uint8_t *>(msg), msg_size,
                             static_cast<const tesla_private_key_t *>(key->private_key));
}

int zyr_enc_sig_tesla_verify_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig, size_t sig_size)
{
    if (sig_size < sizeof(tesla_signature_t)) {
        log_it(ZYR_LOG_ERROR, "bad signature size");
        return -6;
    }
    zyr_return_val_if_fail(key && key->public_key && sig && (msg || !msg_size), -1);
    // One byte form per signature: the primitive reads a signature of another
    // kind, or with bytes behind it, as if it were the public key's own.
    const auto *s = static_cast<const tesla_signature_t *>(sig);
    const auto *pk = static_cast<const tesla_public_key_t *>(key->public_key);
    tesla_param_t p;
    // The && and || chain stops at an unknown kind, so p is read only once it is filled in. A
    // mismatch in kind or length gives -1 without running the scheme.
    if (!tesla_params_init(&p, pk->kind) || s->kind != pk->kind || s->sig_len != p.crypto_bytes)
        return -1;
    return tesla_crypto_sign_open(s, static_cast<const uint8_t *>(msg), msg_size, pk);
}

uint8_t *zyr_enc_sig_tesla_write_signature(const void *sig, size_t *out_size)
{
    if (out_size)
        *out_size = 0;
    const auto *s = static_cast<const tesla_signature_t *>(sig);
    // The upper bound on sig_len leaves room for the 20-byte head, so the blob's total cannot wrap
    // around.
    zyr_return_val_if_fail(s && (s->sig_data || !s->sig_len) && s->sig_len <= SIZE_MAX / 2, nullptr);
    return zyr_sig_blob_write_sig(s->kind, s->sig_data, size_t(s->sig_len), out_size);
}

uint8_t *zyr_enc_sig_tesla_write_private_key(const void *private_key, size_t *out_size)
{
    if (out_size)
        *out_size = 0;
    const auto *k = static_cast<const tesla_private_key_t *>(private_key);
    tesla_param_t p;
    // A key record stores no length, so it is derived from the kind; data must hold at least that
    // many bytes, as the writer copies that many.
    zyr_return_val_if_fail(k && k->data && tesla_params_init(&p, k->kind), nullptr);
    return zyr_sig_blob_write_key(k->kind, k->data, p.crypto_secretkeybytes, out_size);
}

uint8_t *zyr_enc_sig_tesla_write_public_key(const void *public_key, size_t *out_size)
{
    if (out_size)
        *out_size = 0;
    const auto *k = static_cast<const tesla_public_key_t *>(public_key);
    tesla_param_t p;
    zyr_return_val_if_fail(k && k->data && tesla_params_init(&p, k->kind), nullptr);
    return zyr_sig_blob_write_key(k->kind, k->data, p.crypto_publickeybytes, out_size);
}

size_t zyr_enc_sig_tesla_ser_private_key_size(const void *private_key)
{
    const auto *k = static_cast<const tesla_private_key_t *>(private_key);
    tesla_param_t p;
    // Same length the writer produces, 12 head bytes plus the key, so it can size a buffer
    // beforehand; 0 means a null record or an unknown kind.
    return k && tesla_params_init(&p, k->kind) ? ZYR_SIG_BLOB_KEY_HEAD + p.crypto_secretkeybytes : 0;
}

size_t zyr_enc_sig_tesla_ser_public_key_size(const void *public_key)
{
    const auto *k = static_cast<const tesla_public_key_t *>(public_key);
    tesla_param_t p;
    return k && tesla_params_init(&p, k->kind) ? ZYR_SIG_BLOB_KEY_HEAD + p.crypto_publickeybytes : 0;
}

void *zyr_enc_sig_tesla_read_private_key(const uint8_t *buf, size_t size)
{
    return s_read_key<tesla_private_key_t>(buf, size, true);
}

void *zyr_enc_sig_tesla_read_public_key(const uint8_t *buf, size_t size)
{
    return s_read_key<tesla_public_key_t>(buf, size, false);
}

void *zyr_enc_sig_tesla_read_signature(const uint8_t *buf, size_t size)
{
    zyr_return_val_if_fail(buf && size >= ZYR_SIG_BLOB_SIG_HEAD, nullptr);
    if (size == ZYR_SIG_BLOB_SIG_HEAD) {
        zyr_log_alloc_error();
        return nullptr;
    }
    uint32_t kind = 0;
    const uint8_t *body;
    size_t len;
    // Only the kind's range and the blob's own lengths are checked here. Whether the signature has
    // the exact length of its kind is decided later, in verify_sign.
    if (!zyr_sig_blob_read_sig(buf, size, &kind, &body, &len) || kind > TESLA_KIND_MAX) {
        log_it(ZYR_LOG_ERROR, "Error deserialise signature, err code %d", 0);
        return nullptr;
    }
    auto *s = static_cast<tesla_signature_t *>(calloc(1, sizeof(tesla_signature_t)));
    uint8_t *data = static_cast<uint8_t *>(malloc(len));
    if (!s || !data) {
        zyr_log_alloc_error();
        free(s);
        free(data);
        return nullptr;
    }
    memcpy(data, body, len);
    s->kind = kind;
    s->sig_data = data;
    s->sig_len = len;
    return s;
}

// These three give the size of the in-memory records, not of the blobs; get_sign and verify_sign
// compare sig_size with the same sizeof.
size_t zyr_enc_sig_tesla_deser_sig_size(const zyr_enc_key_t *) { return sizeof(tesla_signature_t); }
size_t zyr_enc_sig_tesla_deser_public_key_size(const zyr_enc_key_t *) { return sizeof(tesla_public_key_t); }
size_t zyr_enc_sig_tesla_deser_private_key_size(const zyr_enc_key_t *) { return sizeof(tesla_private_key_t); }
