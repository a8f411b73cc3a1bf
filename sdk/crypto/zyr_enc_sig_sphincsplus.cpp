// SIG_SPHINCSPLUS key type: generation from a seed, signing (detached and signed
// message), verification, and the key and signature blobs.
#include "sdk/crypto/zyr_enc_sig_sphincsplus.h"
#include "sdk/crypto/sig/fips202/fips202.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_rand.h"

#include <cstdlib>
#include <cstring>

// Connects SPHINCS+ to the key framework: it makes key pairs, signs and verifies, and converts
// records to and from flat blobs. Key and signature records carry a parameter set next to a
// pointer to separately allocated bytes. The primitive's signing and size calls take no parameter
// argument, so the set has to be selected from the record before they are used. Two signing styles
// exist, a detached signature and a signed message that contains the text. Both write into a
// signature record supplied by the caller and attach a new buffer to it.
#define LOG_TAG "zyr_enc_sig_sphincsplus"

namespace {

// Generation allocates these sizes, the blob readers demand them and the private wipe relies on
// them, so they have to change together.
constexpr uint64_t s_sk_bytes = 64, s_pk_bytes = 32;

// Blob layout: u64 total length, parameter record, raw key bytes. The private and public writers
// differ just in the number of key bytes.
uint8_t *s_write_key(const sphincsplus_params_t *params, const uint8_t *data, uint64_t key_bytes, size_t *out_size)
{
    if (out_size)
        *out_size = 0;
    sphincsplus_set_params(params); // a foreign record is only logged: the blob is still written
    uint64_t total = ZYR_ENC_SIG_SPHINCSPLUS_KEY_HEAD + key_bytes;
    // The total is used twice, by value as the output size and through its address as the first
    // field, so it must be final before the call. Lengths are cast to uint64_t because variadic
    // arguments are not converted to the width the callee reads, and size_t may be narrower.
    uint8_t *blob = static_cast<uint8_t *>(zyr_serialize_multy(nullptr, total, &total, uint64_t(sizeof(total)), params,
                                                               uint64_t(sizeof(*params)), data, key_bytes,
                                                               ZYR_END_OF_LIST));
    if (blob && out_size)
        *out_size = size_t(total);
    return blob;
}

// Shared by both key readers: head, parameter record and exactly key_bytes of key.
bool s_read_key(const uint8_t *buf, size_t size, uint64_t key_bytes, const char *who, sphincsplus_params_t *params,
                uint8_t **data)
{
    // The same as size < head, written so that a blob of exactly the head passes and is refused by
    // the empty-key test below. It also keeps the subtraction that follows from wrapping.
    if (!buf || size <= ZYR_ENC_SIG_SPHINCSPLUS_KEY_HEAD - 1) {
        zyr_log_sanity();
        return false;
    }
    uint64_t len = size - ZYR_ENC_SIG_SPHINCSPLUS_KEY_HEAD;
    if (len == 0) {
        zyr_log_alloc_error();
        return false;
    }
    // This keeps the two blob kinds apart: a public key blob carries 32 key bytes and fails the
    // private reader's demand for 64.
    if (len != key_bytes) {
        log_it(ZYR_LOG_ERROR, "::%s() l_pkey_len %llu is not equal to expected size %llu", who,
               (unsigned long long)len, (unsigned long long)key_bytes);
        return false;
    }
    uint8_t *bytes = static_cast<uint8_t *>(malloc(size_t(len)));
    if (!bytes) {
        zyr_log_alloc_error();
        return false;
    }
    uint64_t total = 0;
    int rc = zyr_deserialize_multy(buf, size, &total, uint64_t(sizeof(total)), params, uint64_t(sizeof(*params)),
                                   bytes, len, ZYR_END_OF_LIST);
    if (rc == 0 && total != size)
        rc = -4; // the total-length field describes the blob exactly
    // Selecting the set doubles as its check, since a record the primitive refuses must not become
    // a key. The earlier error code is kept if there is one.
    if (rc == 0 && sphincsplus_set_params(params) != 0)
        rc = -3;
    if (rc != 0) {
        // The caller's name also selects the wording: anything other than read_public_key is
        // logged as a private key.
        log_it(ZYR_LOG_ERROR, "::%s() deserialise %s, err code %d", who,
               strcmp(who, "read_public_key") == 0 ? "public key" : "private key", rc);
        // The bytes may already hold a private key when a later check fails, so they are wiped for
        // both kinds.
        zyr_memzero_secure(bytes, size_t(len));
        free(bytes);
        return false;
    }
    *data = bytes;
    // The buffer now belongs to the caller; on a false return the output pointer has not been
    // touched.
    return true;
}

// The wipe has a fixed length, so data must point to at least 64 bytes. Generation and the private
// key reader both allocate exactly that. Null is accepted for the record and for its buffer, as
// the clean-up after failed allocations needs.
void s_free_private(sphincsplus_private_key_t *k)
{
    if (!k)
        return;
    if (k->data)
        zyr_memzero_secure(k->data, s_sk_bytes);
    free(k->data);
    free(k);
}

void s_free_public(sphincsplus_public_key_t *k)
{
    if (!k)
        return;
    free(k->data);
    free(k);
}

} // namespace

// ---- key life ----

void zyr_enc_sig_sphincsplus_key_new(zyr_enc_key_t *key)
{
    // The record pointers are left alone, so a key that already owns records must be emptied with
    // the delete function first, as generation does.
    zyr_return_if_fail(key);
    key->type = ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS;
    key->enc = nullptr;
    key->enc_fast = zyr_enc_sig_sphincsplus_get_sign_msg;
    key->dec_fast = zyr_enc_sig_sphincsplus_open_sign_msg;
    key->get_sign = zyr_enc_sig_sphincsplus_get_sign;
    key->verify_sign = zyr_enc_sig_sphincsplus_verify_sign;
}

void zyr_enc_sig_sphincsplus_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                              const void *seed, size_t seed_size, size_t key_size)
{
    (void)kex_buf;
    (void)kex_size;
    (void)key_size;
    zyr_return_if_fail(key);
    sphincsplus_params_t params;
    // The configuration and the seed are settled before the old key is touched, so a failure in
    // either leaves the key as it was.
    if (sphincsplus_set_config(SPHINCSPLUS_CONFIG_DEFAULT) != 0 ||
        sphincsplus_get_params(SPHINCSPLUS_CONFIG_DEFAULT, &params) != 0) {
        log_it(ZYR_LOG_CRITICAL, "Error load sphincsplus config");
        return;
    }
    uint8_t seed_material[48];
    // A seed of any length is condensed to 48 bytes, and the same seed leads to the same key pair.
    // A null or empty seed counts as none and random bytes are used.
    if (seed && seed_size) {
        shake256(seed_material, sizeof(seed_material), static_cast<const uint8_t *>(seed), seed_size);
    } else if (randombytes(seed_material, sizeof(seed_material)) != 0) {
        log_it(ZYR_LOG_CRITICAL, "Error generating Sphincs key pair");
        return;
    }

    // From here on the old pair is gone, and a later failure leaves the key without records.
    zyr_enc_sig_sphincsplus_key_delete(key);
    zyr_enc_sig_sphincsplus_key_new(key);
    auto *priv = static_cast<sphincsplus_private_key_t *>(calloc(1, sizeof(sphincsplus_private_key_t)));
    auto *pub = static_cast<sphincsplus_public_key_t *>(calloc(1, sizeof(sphincsplus_public_key_t)));
    // Each buffer is tried only if its record exists, so one test below covers all four
    // allocations.
    if (priv)
        priv->data = static_cast<uint8_t *>(calloc(1, s_sk_bytes));
    if (pub)
        pub->data = static_cast<uint8_t *>(calloc(1, s_pk_bytes));
    if (!priv || !pub || !priv->data || !pub->data) {
        zyr_log_alloc_error();
        s_free_private(priv);
        s_free_public(pub);
        // The seed material is enough to recreate the private key, so it is wiped on the failure
        // paths as well as after success.
        zyr_memzero_secure(seed_material, sizeof(seed_material));
        return;
    }
    if (sphincsplus_crypto_sign_seed_keypair(pub->data, priv->data, seed_material) != 0) {
        log_it(ZYR_LOG_CRITICAL, "Error generating Sphincs key pair");
        s_free_private(priv);
        s_free_public(pub);
        zyr_memzero_secure(seed_material, sizeof(seed_material));
        return;
    }
    zyr_memzero_secure(seed_material, sizeof(seed_material));
    // Both records keep the set they were made with: later calls select it again, and verification
    // compares it with the signature's.
    priv->params = params;
    pub->params = params;
    // The records are attached after everything has succeeded, so the key never holds a half-made
    // pair.
    key->private_key = priv;
    key->public_key = pub;
    key->private_key_size = sizeof(sphincsplus_private_key_t);
    key->public_key_size = sizeof(sphincsplus_public_key_t);
}

// Empties the key but does not free the key structure. Clearing the pointers makes a second call
// find nothing to release.
void zyr_enc_sig_sphincsplus_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    s_free_private(static_cast<sphincsplus_private_key_t *>(key->private_key));
    s_free_public(static_cast<sphincsplus_public_key_t *>(key->public_key));
    key->private_key = key->public_key = nullptr;
    key->private_key_size = key->public_key_size = 0;
}

// ---- signing and verification ----

int zyr_enc_sig_sphincsplus_get_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig,
                                     size_t sig_size)
{
    // An empty message is refused here, whereas the signed-message variant accepts one.
    zyr_return_val_if_fail(key && key->private_key && msg && msg_size && sig, -1);
    // The output is a signature record with a pointer, not raw signature bytes, so the size is
    // compared with the record.
    if (sig_size < sizeof(sphincsplus_signature_t)) {
        log_it(ZYR_LOG_ERROR, "Bad signature size");
        return -2;
    }
    const auto *priv = static_cast<const sphincsplus_private_key_t *>(key->private_key);
    // This must come before the buffer is allocated, because the signature length is asked of the
    // set selected here.
    if (!priv->data || sphincsplus_set_params(&priv->params) != 0)
        return -3;
    auto *s = static_cast<sphincsplus_signature_t *>(sig);
    // The previous pointer is overwritten, so the record must not own a buffer on entry. The new
    // one stays attached whatever the primitive returns, and the caller releases it with
    // sphincsplus_signature_delete.
    s->sig_data = static_cast<uint8_t *>(calloc(1, sphincsplus_crypto_sign_bytes()));
    if (!s->sig_data) {
        zyr_log_alloc_error();
        return -3;
    }
    s->params = priv->params;
    return sphincsplus_crypto_sign_signature(s->sig_data, &s->sig_len, static_cast<const uint8_t *>(msg), msg_size,
                                             priv->data);
}

int zyr_enc_sig_sphincsplus_verify_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig,
                                        size_t sig_size)
{
    if (sig_size < sizeof(sphincsplus_signature_t)) {
        log_it(ZYR_LOG_ERROR, "Bad signature size");
        return -1;
    }
    zyr_return_val_if_fail(key && key->public_key && sig && (msg || !msg_size), -1);
    const auto *pub = static_cast<const sphincsplus_public_key_t *>(key->public_key);
    const auto *s = static_cast<const sphincsplus_signature_t *>(sig);
    // A signature made under another set is turned away before the primitive runs. After this test
    // it makes no difference which of the two records the set is selected from.
    if (memcmp(&s->params, &pub->params, sizeof(sphincsplus_params_t)) != 0) {
        log_it(ZYR_LOG_ERROR, "Sphincs key params have not equal sign params");
        return -3;
    }
    if (sphincsplus_set_params(&s->params) != 0)
        return -2;
    if (!pub->data || !s->sig_data)
        return -1;
    return sphincsplus_crypto_sign_verify(s->sig_data, s->sig_len, static_cast<const uint8_t *>(msg), msg_size,
                                          pub->data);
}

// Produces a signed message: the buffer holds the signature and a copy of the text. The return
// value is that combined length, not the size of the record. For a 100-byte message it is the
// signature length plus 100.
size_t zyr_enc_sig_sphincsplus_get_sign_msg(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig,
                                            size_t sig_size)
{
    zyr_return_val_if_fail(key && key->private_key && sig && (msg || !msg_size), 0);
    const auto *priv = static_cast<const sphincsplus_private_key_t *>(key->private_key);
    if (!priv->data || sphincsplus_set_params(&priv->params) != 0)
        return 0;
    if (sig_size < sizeof(sphincsplus_signature_t)) {
        log_it(ZYR_LOG_ERROR, "Bad signature size");
        return 0;
    }
    auto *s = static_cast<sphincsplus_signature_t *>(sig);
    // Room for the text as well as the signature; the detached variant needs the signature part
    // alone.
    s->sig_data = static_cast<uint8_t *>(calloc(1, msg_size + sphincsplus_crypto_sign_bytes()));
    if (!s->sig_data) {
        zyr_log_alloc_error();
        return 0;
    }
    s->params = priv->params;
    if (sphincsplus_crypto_sign(s->sig_data, &s->sig_len, static_cast<const uint8_t *>(msg), msg_size, priv->data) != 0)
        return 0;
    return size_t(s->sig_len);
}

// The inverse of the signed-message call: the signature record comes first and the recovered text
// goes to the second buffer. Returns the text length, or 0 on failure.
size_t zyr_enc_sig_sphincsplus_open_sign_msg(zyr_enc_key_t *key, const void *sig, size_t sig_size, void *msg_out,
                                             size_t msg_out_size)
{
    (void)sig_size;
    zyr_return_val_if_fail(key && key->public_key && sig && msg_out, 0);
    const auto *pub = static_cast<const sphincsplus_public_key_t *>(key->public_key);
    const auto *s = static_cast<const sphincsplus_signature_t *>(sig);
    if (sphincsplus_set_params(&pub->params) != 0)
        return 0;
    const uint64_t spx_bytes = sphincsplus_crypto_sign_bytes();
    // The second test keeps the subtraction in the last one from wrapping. The output buffer must
    // hold the text and also be no smaller than a signature: a 100-byte text still needs a buffer
    // of spx_bytes.
    if (!s->sig_data || s->sig_len < spx_bytes || msg_out_size < spx_bytes || msg_out_size < s->sig_len - spx_bytes) {
        log_it(ZYR_LOG_ERROR, "Bad signature size");
        return 0;
    }
    if (memcmp(&s->params, &pub->params, sizeof(sphincsplus_params_t)) != 0) {
        log_it(ZYR_LOG_ERROR, "Sphincs key params have not equal sign params");
        return 0;
    }
    // The primitive needs room for the whole signed message (it clears that much on a
    // failure), which the caller's buffer need not have: open into scratch space.
    uint8_t *scratch = static_cast<uint8_t *>(malloc(size_t(s->sig_len)));
    if (!scratch) {
        zyr_log_alloc_error();
        return 0;
    }
    uint64_t mlen = 0;
    size_t ret = 0;
    if (sphincsplus_crypto_sign_open(scratch, &mlen, s->sig_data, s->sig_len, pub->data) != 0) {
        log_it(ZYR_LOG_ERROR, "Failed to verify signature");
    } else {
        // The text is copied after the signature has been accepted, so a failed check leaves the
        // caller's buffer unchanged.
        memcpy(msg_out, scratch, size_t(mlen));
        ret = size_t(mlen);
    }
    free(scratch);
    return ret;
}

// ---- blobs ----

uint8_t *zyr_enc_sig_sphincsplus_write_private_key(const void *private_key, size_t *out_size)
{
    // Cleared before the checks, so a refused record yields a null blob together with size 0. The
    // blob contains the private key bytes in plain form.
    if (out_size)
        *out_size = 0;
    const auto *k = static_cast<const sphincsplus_private_key_t *>(private_key);
    if (!k || !k->data) {
        zyr_log_sanity();
        return nullptr;
    }
    return s_write_key(&k->params, k->data, s_sk_bytes, out_size);
}

uint8_t *zyr_enc_sig_sphincsplus_write_public_key(const void *public_key, size_t *out_size)
{
    if (out_size)
        *out_size = 0;
    const auto *k = static_cast<const sphincsplus_public_key_t *>(public_key);
    if (!k || !k->data) {
        zyr_log_sanity();
        return nullptr;
    }
    return s_write_key(&k->params, k->data, s_pk_bytes, out_size);
}

uint8_t *zyr_enc_sig_sphincsplus_write_signature(const void *sig, size_t *out_size)
{
    if (out_size)
        *out_size = 0;
    const auto *s = static_cast<const sphincsplus_signature_t *>(sig);
    // Missing data is accepted if the length is 0 too. The blob is then the head alone, which the
    // signature reader refuses.
    if (!s || (!s->sig_data && s->sig_len)) {
        zyr_log_sanity();
        return nullptr;
    }
    // Blob layout: u64 total, parameter record, u64 signature length, signature bytes. The reader
    // looks up the length at this fixed position.
    uint64_t total = ZYR_ENC_SIG_SPHINCSPLUS_SIG_HEAD + s->sig_len;
    uint8_t *blob = static_cast<uint8_t *>(zyr_serialize_multy(nullptr, total, &total, uint64_t(sizeof(total)),
                                                               &s->params, uint64_t(sizeof(s->params)), &s->sig_len,
                                                               uint64_t(sizeof(s->sig_len)), s->sig_data, s->sig_len,
                                                               ZYR_END_OF_LIST));
    if (blob && out_size)
        *out_size = size_t(total);
    return blob;
}

size_t zyr_enc_sig_sphincsplus_ser_private_key_size(const void *private_key)
{
    // The argument is merely tested for null; the size comes from the fixed head and the
    // primitive's key length.
    return private_key ? size_t(ZYR_ENC_SIG_SPHINCSPLUS_KEY_HEAD + zyr_enc_sig_sphincsplus_crypto_sign_secretkeybytes())
                       : 0;
}

size_t zyr_enc_sig_sphincsplus_ser_public_key_size(const void *public_key)
{
    return public_key ? size_t(ZYR_ENC_SIG_SPHINCSPLUS_KEY_HEAD + zyr_enc_sig_sphincsplus_crypto_sign_publickeybytes())
                      : 0;
}

void *zyr_enc_sig_sphincsplus_read_private_key(const uint8_t *buf, size_t size)
{
    sphincsplus_params_t params;
    uint8_t *data = nullptr;
    if (!s_read_key(buf, size, s_sk_bytes, "read_private_key", &params, &data))
        return nullptr;
    auto *k = static_cast<sphincsplus_private_key_t *>(calloc(1, sizeof(sphincsplus_private_key_t)));
    if (!k) {
        zyr_log_alloc_error();
        // Until the record exists nothing else refers to these bytes, so they are wiped and freed
        // here.
        zyr_memzero_secure(data, s_sk_bytes);
        free(data);
        return nullptr;
    }
    k->params = params;
    // Ownership of the buffer passes to the record, and sphincsplus_private_key_delete releases
    // both.
    k->data = data;
    return k;
}

void *zyr_enc_sig_sphincsplus_read_public_key(const uint8_t *buf, size_t size)
{
    sphincsplus_params_t params;
    uint8_t *data = nullptr;
    if (!s_read_key(buf, size, s_pk_bytes, "read_public_key", &params, &data))
        return nullptr;
    auto *k = static_cast<sphincsplus_public_key_t *>(calloc(1, sizeof(sphincsplus_public_key_t)));
    if (!k) {
        zyr_log_alloc_error();
        free(data);
        return nullptr;
    }
    k->params = params;
    k->data = data;
    return k;
}

void *zyr_enc_sig_sphincsplus_read_signature(const uint8_t *buf, size_t size)
{
    // Refuses anything shorter than the head, so that reading the length field stays inside the
    // buffer and the subtraction below cannot wrap.
    if (!buf || size <= ZYR_ENC_SIG_SPHINCSPLUS_SIG_HEAD - 1) {
        zyr_log_sanity();
        return nullptr;
    }
    uint64_t len = 0;
    // The length is read ahead of the full parse because the destination buffer must be allocated
    // first. It follows the total and the parameter record, which together make up the key head.
    // memcpy is used since the position need not be aligned.
    memcpy(&len, buf + ZYR_ENC_SIG_SPHINCSPLUS_KEY_HEAD, sizeof(len));
    // The length field must account for exactly the bytes that follow it.
    if (len != size - ZYR_ENC_SIG_SPHINCSPLUS_SIG_HEAD || len == 0) {
        log_it(ZYR_LOG_ERROR, "Error deserialise signature, err code %d", -1);
        return nullptr;
    }
    auto *s = static_cast<sphincsplus_signature_t *>(calloc(1, sizeof(sphincsplus_signature_t)));
    uint8_t *bytes = static_cast<uint8_t *>(malloc(size_t(len)));
    // One test serves both allocations, as free accepts whichever pointer is null.
    if (!s || !bytes) {
        zyr_log_alloc_error();
        free(s);
        free(bytes);
        return nullptr;
    }
    uint64_t total = 0;
    int rc = zyr_deserialize_multy(buf, size, &total, uint64_t(sizeof(total)), &s->params,
                                   uint64_t(sizeof(s->params)), &s->sig_len, uint64_t(sizeof(s->sig_len)), bytes, len,
                                   ZYR_END_OF_LIST);
    if (rc == 0 && total != size)
        rc = -4; // the total-length field describes the blob exactly
    // The parameter check's own code is kept for the log line below.
    if (rc == 0)
        rc = sphincsplus_check_params(&s->params);
    if (rc != 0) {
        log_it(ZYR_LOG_ERROR, "Error deserialise signature, err code %d", rc);
        free(bytes);
        free(s);
        return nullptr;
    }
    // Attached once all checks have passed; the length was already filled in by the parse and
    // equals the size allocated.
    s->sig_data = bytes;
    return s;
}

// These three give the size of the in-memory records, whose data lies in separate buffers, and not
// the size of a blob.
size_t zyr_enc_sig_sphincsplus_deser_sig_size(const zyr_enc_key_t *) { return sizeof(sphincsplus_signature_t); }
size_t zyr_enc_sig_sphincsplus_deser_public_key_size(const zyr_enc_key_t *)
{
    return sizeof(sphincsplus_public_key_t);
}
size_t zyr_enc_sig_sphincsplus_deser_private_key_size(const zyr_enc_key_t *)
{
    return sizeof(sphincsplus_private_key_t);
}

uint64_t zyr_enc_sig_sphincsplus_crypto_sign_publickeybytes(void) { return sphincsplus_crypto_sign_publickeybytes(); }
uint64_t zyr_enc_sig_sphincsplus_crypto_sign_secretkeybytes(void) { return sphincsplus_crypto_sign_secretkeybytes(); }

// ---- deletes ----

void sphincsplus_signature_delete(void *sig)
{
    // Releases the signature bytes but not the record, which may lie in memory the caller provided
    // for signing. A record obtained from the signature reader was allocated there and still has
    // to be freed by its holder. Pointer and length are reset, so a repeated call does no harm.
    auto *s = static_cast<sphincsplus_signature_t *>(sig);
    if (!s) {
        zyr_log_sanity();
        return;
    }
    free(s->sig_data);
    s->sig_data = nullptr;
    s->sig_len = 0;
}

void sphincsplus_public_key_delete(void *public_key)
{
    if (!public_key) {
        zyr_log_sanity();
        return;
    }
    // Unlike the signature delete, this frees the record too, so the caller's pointer is dead
    // afterwards.
    s_free_public(static_cast<sphincsplus_public_key_t *>(public_key));
}

void sphincsplus_private_key_delete(void *private_key)
{
    if (!private_key) {
        zyr_log_sanity();
        return;
    }
    // Wipes the key bytes, then frees buffer and record. A key structure still pointing to this
    // record must have its pointer cleared, or its own delete would free it again.
    s_free_private(static_cast<sphincsplus_private_key_t *>(private_key));
}
