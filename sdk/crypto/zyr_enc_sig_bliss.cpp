// SIG_BLISS key type: generation, signing, verification and the key and
// signature blobs over the BLISS-B primitive.
#include "sdk/crypto/zyr_enc_sig_bliss.h"
#include "sdk/crypto/sig/bliss/bliss.h"
#include "sdk/crypto/sig/bliss/bliss_inner.h"
#include "sdk/crypto/sig/fips202/fips202.h"
#include "sdk/crypto/zyr_enc_sig_blob.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_rand.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

// The code connects the generic key object to the BLISS-B primitive and converts its records to
// and from flat blobs. In memory a key or signature is a small struct with a kind and pointers to
// separately allocated arrays; in a blob these arrays follow the head back to back. The kind
// selects the parameters, and these give every array length, so writers and readers both resolve
// it first. Writers pass through s_write, readers through s_read and then s_copy, and the array
// order must agree on both sides.
#define LOG_TAG "zyr_enc_sig_bliss"

namespace {

// Arrays of 32-bit values written back to back after the blob head.
uint8_t *s_write(uint32_t kind, std::initializer_list<std::pair<const void *, size_t>> arrays, size_t *out_size)
{
    std::vector<uint8_t> body;
    for (const auto &a : arrays) {
        // A record with a missing array is refused as a whole, before any blob is made.
        if (!a.first)
            return nullptr;
        const uint8_t *b = static_cast<const uint8_t *>(a.first);
        // Counts are in values, not bytes, hence the factor 4.
        body.insert(body.end(), b, b + 4 * a.second);
    }
    uint8_t *out = zyr_sig_blob_write_key(kind, body.data(), body.size(), out_size);
    // The body may hold private key arrays, so it is wiped before the vector gives its memory
    // back.
    zyr_memzero_secure(body.data(), body.size());
    return out;
}

// The body of a blob of exactly `words` 32-bit values for its kind; null when refused.
const uint8_t *s_read(const uint8_t *buf, size_t size, uint32_t (*words)(const bliss_param_t &), bliss_param_t *p)
{
    uint32_t kind = 0;
    const uint8_t *body;
    size_t len;
    // The order matters: the head yields the kind, the kind fills p, and only then can words(*p)
    // be computed. The length must match exactly, so both short input and trailing bytes are
    // refused.
    if (!zyr_sig_blob_read_key(buf, size, &kind, &body, &len) || !bliss_params_init(p, kind) ||
        len != 4 * size_t(words(*p)))
        return nullptr;
    return body;
}

template <typename T> T *s_copy(const uint8_t *src, size_t count, bool *ok)
{
    // The result is a separate allocation, so a record does not depend on the input buffer after
    // reading.
    T *v = static_cast<T *>(malloc(count * sizeof(T)));
    // The flag is only ever cleared, never set, so a caller can make several copies and test it
    // once at the end.
    if (!v)
        *ok = false;
    else
        memcpy(v, src, count * sizeof(T));
    return v;
}

uint32_t s_priv_words(const bliss_param_t &p) { return 3 * p.n; }
uint32_t s_pub_words(const bliss_param_t &p) { return p.n; }
// For example, n = 512 and kappa = 23 give 2 * 512 + 23 = 1047 values, a body of 4188 bytes.
uint32_t s_sig_words(const bliss_param_t &p) { return 2 * p.n + p.kappa; }

} // namespace

void zyr_enc_sig_bliss_key_new(zyr_enc_key_t *key)
{
    // Sets the type and the handlers but leaves the key parts alone, so it neither frees nor
    // clears existing material.
    zyr_return_if_fail(key);
    key->type = ZYR_ENC_KEY_TYPE_SIG_BLISS;
    key->enc = nullptr;
    key->get_sign = zyr_enc_sig_bliss_get_sign;
    key->verify_sign = zyr_enc_sig_bliss_verify_sign;
}

void zyr_enc_sig_bliss_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                                        size_t seed_size, size_t key_size)
{
    (void)kex_buf;
    (void)kex_size;
    (void)key_size;
    zyr_return_if_fail(key);
    zyr_enc_sig_bliss_key_new(key);
    // This reads the part pointers, so they must be null or point to BLISS records on entry. Since
    // the old parts go first, a failure later leaves the key empty.
    zyr_enc_sig_bliss_key_delete(key); // a key regenerated in place keeps nothing old
    uint8_t seed64[BLISS_SEED_BYTES];
    if (seed && seed_size) {
        // A given seed of any length is condensed to the fixed seed size, and the system random
        // source is then not used.
        sha3_512(seed64, static_cast<const uint8_t *>(seed), uint32_t(seed_size));
    } else if (randombytes(seed64, sizeof(seed64)) != 0) {
        log_it(ZYR_LOG_CRITICAL, "Error: system random source failed");
        return;
    }
    auto *entropy = static_cast<entropy_t *>(malloc(sizeof(entropy_t)));
    auto *priv = static_cast<bliss_private_key_t *>(calloc(1, sizeof(bliss_private_key_t)));
    // Zeroed memory matters for the failure path, where the delete functions may get a record
    // whose arrays were never allocated.
    auto *pub = static_cast<bliss_public_key_t *>(calloc(1, sizeof(bliss_public_key_t)));
    bool ok = entropy && priv && pub;
    if (ok) {
        zyr_bliss::entropy_init(entropy, seed64);
        // The public key is derived from the private one, so extraction must wait until generation
        // has succeeded.
        ok = bliss_b_private_key_gen(priv, ZYR_ENC_SIG_BLISS_KIND_DEFAULT, entropy) == 0 &&
             bliss_b_public_key_extract(pub, priv) == 0;
    }
    // Seed and generator state could reproduce the private key, so they are wiped whether or not
    // generation worked.
    zyr_memzero_secure(seed64, sizeof(seed64));
    if (entropy)
        zyr_memzero_secure(entropy, sizeof(*entropy));
    free(entropy);
    if (!ok) {
        log_it(ZYR_LOG_CRITICAL, "Error");
        if (priv)
            bliss_b_private_key_delete(priv);
        if (pub)
            bliss_b_public_key_delete(pub);
        return;
    }
    // The key takes ownership only when both halves exist. The function returns nothing, so a
    // caller detects failure by a null private_key.
    key->private_key = priv;
    key->private_key_size = sizeof(bliss_private_key_t);
    key->public_key = pub;
    key->public_key_size = sizeof(bliss_public_key_t);
}

void zyr_enc_sig_bliss_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    if (key->private_key)
        bliss_b_private_key_delete(static_cast<bliss_private_key_t *>(key->private_key));
    if (key->public_key)
        bliss_b_public_key_delete(static_cast<bliss_public_key_t *>(key->public_key));
    // Clearing pointers and sizes makes a second call harmless and lets the key be filled again.
    // The key object itself is not freed.
    key->private_key = key->public_key = nullptr;
    key->private_key_size = key->public_key_size = 0;
}

int zyr_enc_sig_bliss_get_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig, size_t sig_size)
{
    // The size is that of the in-memory struct, not of a serialised signature; sig must point to a
    // bliss_signature_t.
    if (sig_size < sizeof(bliss_signature_t)) {
        log_it(ZYR_LOG_ERROR, "bad signature size");
        return -1;
    }
    // A null message is accepted when its length is 0.
    zyr_return_val_if_fail(key && key->private_key && sig && (msg || !msg_size), -1);
    uint8_t seed64[BLISS_SEED_BYTES];
    // Each signature starts from a fresh random seed; without one, signing stops instead of going
    // on with unset bytes.
    if (randombytes(seed64, sizeof(seed64)) != 0) {
        log_it(ZYR_LOG_ERROR, "System random source failed");
        return -1;
    }
    auto *entropy = static_cast<entropy_t *>(malloc(sizeof(entropy_t)));
    if (!entropy) {
        zyr_log_alloc_error();
        return -1;
    }
    zyr_bliss::entropy_init(entropy, seed64);
    int ret = bliss_b_sign(static_cast<bliss_signature_t *>(sig),
                           static_cast<const bliss_private_key_t *>(key->private_key),
                           static_cast<const uint8_t *>(msg), msg_size, entropy);
    zyr_memzero_secure(seed64, sizeof(seed64));
    zyr_memzero_secure(entropy, sizeof(*entropy));
    free(entropy);
    return ret;
}

int zyr_enc_sig_bliss_verify_sign(zyr_enc_key_t *key, const void *msg, size_t msg_size, void *sig, size_t sig_size)
{
    if (sig_size < sizeof(bliss_signature_t)) {
        log_it(ZYR_LOG_ERROR, "bad signature size");
        return -1;
    }
    // Verification needs just the public part, so a key loaded without its private half works
    // here.
    zyr_return_val_if_fail(key && key->public_key && sig && (msg || !msg_size), -1);
    return bliss_b_verify(static_cast<const bliss_signature_t *>(sig),
                          static_cast<const bliss_public_key_t *>(key->public_key),
                          static_cast<const uint8_t *>(msg), msg_size);
}

int zyr_enc_sig_bliss_key_pub_output(zyr_enc_key_t *key, void *pub_out)
{
    zyr_return_val_if_fail(key && pub_out, -1);
    // The result is computed from the private key into the caller's struct; key->public_key is
    // neither read nor changed.
    if (bliss_b_public_key_extract(static_cast<bliss_public_key_t *>(pub_out),
                                   static_cast<const bliss_private_key_t *>(key->private_key)) != 0) {
        log_it(ZYR_LOG_CRITICAL, "Can't extract public key from the private one");
        return -1;
    }
    return 0;
}

uint8_t *zyr_enc_sig_bliss_write_signature(const void *sig, size_t *out_size)
{
    // Cleared first, so a refused record reports a length of 0 along with the null result.
    if (out_size)
        *out_size = 0;
    const auto *s = static_cast<const bliss_signature_t *>(sig);
    bliss_param_t p;
    zyr_return_val_if_fail(s && bliss_params_init(&p, s->kind), nullptr);
    // The order z1, z2, c is the layout zyr_enc_sig_bliss_read_signature expects, at body offsets
    // 0, 4n and 8n.
    return s_write(s->kind, {{s->z1, p.n}, {s->z2, p.n}, {s->c, p.kappa}}, out_size);
}

uint8_t *zyr_enc_sig_bliss_write_private_key(const void *private_key, size_t *out_size)
{
    if (out_size)
        *out_size = 0;
    const auto *k = static_cast<const bliss_private_key_t *>(private_key);
    bliss_param_t p;
    zyr_return_val_if_fail(k && bliss_params_init(&p, k->kind), nullptr);
    // The array a is stored along with the two secret ones, so the reader can restore the record
    // without recomputing it.
    return s_write(k->kind, {{k->s1, p.n}, {k->s2, p.n}, {k->a, p.n}}, out_size);
}

uint8_t *zyr_enc_sig_bliss_write_public_key(const void *public_key, size_t *out_size)
{
    if (out_size)
        *out_size = 0;
    const auto *k = static_cast<const bliss_public_key_t *>(public_key);
    bliss_param_t p;
    zyr_return_val_if_fail(k && bliss_params_init(&p, k->kind), nullptr);
    return s_write(k->kind, {{k->a, p.n}}, out_size);
}

size_t zyr_enc_sig_bliss_ser_private_key_size(const void *private_key)
{
    const auto *k = static_cast<const bliss_private_key_t *>(private_key);
    bliss_param_t p;
    // Null or an unknown kind gives 0. With n = 512 the result is the head plus 4 * 1536 = 6144
    // bytes.
    return k && bliss_params_init(&p, k->kind) ? ZYR_SIG_BLOB_KEY_HEAD + 4 * size_t(s_priv_words(p)) : 0;
}

size_t zyr_enc_sig_bliss_ser_public_key_size(const void *public_key)
{
    const auto *k = static_cast<const bliss_public_key_t *>(public_key);
    bliss_param_t p;
    return k && bliss_params_init(&p, k->kind) ? ZYR_SIG_BLOB_KEY_HEAD + 4 * size_t(s_pub_words(p)) : 0;
}

void *zyr_enc_sig_bliss_read_private_key(const uint8_t *buf, size_t size)
{
    bliss_param_t p;
    const uint8_t *body = s_read(buf, size, s_priv_words, &p);
    if (!body)
        return nullptr;
    auto *k = static_cast<bliss_private_key_t *>(calloc(1, sizeof(bliss_private_key_t)));
    if (!k) {
        zyr_log_alloc_error();
        return nullptr;
    }
    bool ok = true;
    k->kind = p.kind;
    k->s1 = s_copy<int32_t>(body, p.n, &ok);
    // Offsets are in bytes: with n = 512, s1 starts at 0, s2 at 2048 and a at 4096.
    k->s2 = s_copy<int32_t>(body + 4 * p.n, p.n, &ok);
    k->a = s_copy<int32_t>(body + 8 * p.n, p.n, &ok);
    if (!ok) {
        zyr_log_alloc_error();
        // Works on a partly filled record because calloc left the pointers of failed or absent
        // arrays null.
        bliss_b_private_key_delete(k);
        return nullptr;
    }
    return k;
}

void *zyr_enc_sig_bliss_read_public_key(const uint8_t *buf, size_t size)
{
    bliss_param_t p;
    const uint8_t *body = s_read(buf, size, s_pub_words, &p);
    if (!body)
        return nullptr;
    // The public polynomial is kept transformed, each coefficient below q: a
    // larger value is no key the writer makes (and another spelling of a
    // smaller one), so it is refused here, before any arithmetic.
    for (uint32_t i = 0; i < p.n; i++) {
        int32_t v;
        // Copied out because the body need not be aligned for a 32-bit read.
        memcpy(&v, body + 4 * size_t(i), 4);
        // The sign is tested first; after that the cast to unsigned for the comparison with q
        // cannot change the value.
        if (v < 0 || uint32_t(v) >= p.q)
            return nullptr;
    }
    auto *k = static_cast<bliss_public_key_t *>(calloc(1, sizeof(bliss_public_key_t)));
    bool ok = k != nullptr;
    if (k) {
        k->kind = p.kind;
        k->a = s_copy<int32_t>(body, p.n, &ok);
    }
    if (!ok) {
        zyr_log_alloc_error();
        if (k)
            bliss_b_public_key_delete(k);
        return nullptr;
    }
    return k;
}

void *zyr_enc_sig_bliss_read_signature(const uint8_t *buf, size_t size)
{
    bliss_param_t p;
    const uint8_t *body = s_read(buf, size, s_sig_words, &p);
    if (!body)
        return nullptr;
    auto *s = static_cast<bliss_signature_t *>(calloc(1, sizeof(bliss_signature_t)));
    if (!s) {
        zyr_log_alloc_error();
        return nullptr;
    }
    bool ok = true;
    s->kind = p.kind;
    s->z1 = s_copy<int32_t>(body, p.n, &ok);
    s->z2 = s_copy<int32_t>(body + 4 * p.n, p.n, &ok);
    // The c array has kappa entries rather than n, and is unsigned, unlike z1 and z2.
    s->c = s_copy<uint32_t>(body + 8 * p.n, p.kappa, &ok);
    if (!ok) {
        zyr_log_alloc_error();
        bliss_signature_delete(s);
        // The struct is released separately here, whereas the key readers leave that to their
        // delete call.
        free(s);
        return nullptr;
    }
    return s;
}

// These three give in-memory struct sizes and ignore their argument, so calling them with null is
// fine. Blob lengths come from the ser_ functions instead.
size_t zyr_enc_sig_bliss_deser_sig_size(const zyr_enc_key_t *) { return sizeof(bliss_signature_t); }
size_t zyr_enc_sig_bliss_deser_public_key_size(const zyr_enc_key_t *) { return sizeof(bliss_public_key_t); }
size_t zyr_enc_sig_bliss_deser_private_key_size(const zyr_enc_key_t *) { return sizeof(bliss_private_key_t); }
