/*
 * KYBER, NEWHOPE_CPA_KEM and MSRLN key types over the schemes in kem/. The
 * three differ only in sizes, where Alice's secret is kept and the three
 * scheme calls, so one engine serves them from a per-type descriptor.
 *
 * Secrets (Alice's secret key, shared secrets) are wiped before they are
 * freed. Nothing here logs key material.
 */
#include "sdk/crypto/zyr_enc_kex.h"

#include "sdk/core/zyr_common.h"
#include "sdk/crypto/kem/kyber512.h"
#include "sdk/crypto/kem/msrln.h"
#include "sdk/crypto/kem/newhope.h"

#include <cstdlib>
#include <cstring>

// Argument checks log under this tag; the types' own messages under theirs.
#define LOG_TAG "zyr_enc_kex"

namespace {

using keypair_fn = int (*)(uint8_t *pk, uint8_t *sk);
using enc_fn = int (*)(uint8_t *reply, uint8_t *ss, const uint8_t *pk);
using dec_fn = int (*)(uint8_t *ss, const uint8_t *reply, const uint8_t *sk);

// Runs a two-message key agreement on zyr_enc_key_t objects, with the lattice scheme chosen by a
// constant kex_kind. The exported functions pass their kind to s_generate, s_bob, s_alice or
// s_delete. s_generate puts Alice's pair into her key, s_bob makes a reply and a shared secret
// from her public key, and s_alice turns that reply into her copy of the secret, so her key must
// be generated first. Both sides store the secret through s_set_private. Key fields are replaced
// only after the scheme call has succeeded, so a failed call leaves the key as it was.
struct kex_kind {
    const char *tag;
    // Exact byte lengths, used both to allocate buffers and to check input. With s_kyber, s_bob
    // accepts only an 800-byte message and returns 768.
    size_t pub, reply, secret;
    // Also decides whether Alice can repeat the agreement: a secret in the inheritor survives
    // s_alice, while one in the private part is replaced by the shared secret.
    bool secret_in_inheritor; // else in the private part
    // The three scheme calls return 0 on success; on any other value the engine discards the
    // output buffers.
    keypair_fn keypair;
    enc_fn enc;
    dec_fn dec;
};

// The text goes through "%s", so a percent sign in it is never read as a format. The tag comes
// from the kind because LOG_TAG is the same for the three types.
void s_log(const kex_kind &k, zyr_log_level level, const char *text)
{
    if (g_zyr_log_level <= level)
        _log_it_tag(level, k.tag, "%s", text);
}

// The caller passes its own __func__ and __LINE__, since taken here they would name this helper
// instead of the failed check.
void s_sanity(const kex_kind &k, const char *func, int line)
{
    if (g_zyr_log_level <= ZYR_LOG_WARNING)
        _log_it_tag(ZYR_LOG_WARNING, k.tag, "%s():%d; %s", func, line, c_error_sanity_check);
}

// Accepts null. n must not exceed the allocated size, because the wipe writes n bytes before the
// block is released.
void s_free_secret(void *p, size_t n)
{
    if (p)
        zyr_memzero_secure(p, n);
    free(p);
}

// Takes ownership of data, which must be a heap block or null. The old part is wiped with its
// recorded size, so pointer and size must change together. data must not be the current private
// part, which is freed here.
void s_set_private(zyr_enc_key_t *key, void *data, size_t size)
{
    s_free_secret(key->private_key, key->private_key_size);
    key->private_key = data;
    key->private_key_size = size;
}

// Overwrites the buffer pointers without freeing them, so it is meant for a fresh key and not for
// one that already owns material. The cipher slots are null because these types only agree on a
// secret; zyr_enc_code and zyr_enc_decode refuse such a key.
void s_key_new(zyr_enc_key_t *key, zyr_enc_key_type_t type, zyr_enc_gen_bob_shared_key_t bob,
               zyr_enc_gen_alice_shared_key_t alice)
{
    key->type = type;
    key->enc = nullptr;
    key->dec = nullptr;
    key->enc_fast = nullptr;
    key->dec_fast = nullptr;
    key->private_key = nullptr;
    key->private_key_size = 0;
    key->public_key = nullptr;
    key->public_key_size = 0;
    key->inheritor = nullptr;
    key->inheritor_size = 0;
    key->gen_bob_shared_key = bob;
    key->gen_alice_shared_key = alice;
}

void s_generate(const kex_kind &k, zyr_enc_key_t *key)
{
    auto *pk = (uint8_t *)calloc(1, k.pub);
    auto *sk = (uint8_t *)calloc(1, k.secret);
    if (!pk || !sk) {
        s_log(k, ZYR_LOG_CRITICAL, c_error_memory_alloc);
        // One of the two may have been allocated, and free accepts null for the other. sk is still
        // all zeros here, so it needs no wipe.
        free(pk);
        free(sk);
        return;
    }
    if (k.keypair(pk, sk) != 0) {
        s_log(k, ZYR_LOG_ERROR, "Key pair generation failed: no random bytes");
        free(pk);
        // The scheme may have written part of the secret before it failed, so sk is wiped, while
        // the public half is just freed.
        s_free_secret(sk, k.secret);
        return;
    }
    // From here on nothing can fail, so the old public key is given up only now that its
    // replacement is complete.
    free(key->public_key);
    key->public_key = pk;
    key->public_key_size = k.pub;
    // For inheritor types the private part is not touched here; it is filled later by s_alice.
    // zyr_enc_key_new_generate therefore accepts an inheritor as proof of success.
    if (k.secret_in_inheritor) {
        s_free_secret(key->inheritor, key->inheritor_size);
        key->inheritor = sk;
        key->inheritor_size = k.secret;
    } else {
        s_set_private(key, sk, k.secret);
    }
}

// On entry *reply_out must be null or a heap pointer, because success frees it. An uninitialised
// variable there would be passed to free.
size_t s_bob(const kex_kind &k, zyr_enc_key_t *key, const void *alice_pub, size_t size, void **reply_out)
{
    // Peer messages have one length per type: anything longer is not a message
    // of this exchange (and a node's oversized reply must not be taken in part).
    if (!key || !alice_pub || !reply_out || size != k.pub) {
        s_sanity(k, __func__, __LINE__);
        return 0;
    }
    auto *reply = (uint8_t *)malloc(k.reply);
    auto *ss = (uint8_t *)malloc(ZYR_ENC_KEX_SECRET_SIZE);
    if (!reply || !ss) {
        s_log(k, ZYR_LOG_CRITICAL, c_error_memory_alloc);
        free(reply);
        free(ss);
        return 0;
    }
    // reply and ss are local until this call succeeds, so a failure changes neither the key nor
    // *reply_out.
    if (k.enc(reply, ss, (const uint8_t *)alice_pub) != 0) {
        s_log(k, ZYR_LOG_ERROR, "Shared key generation failed: no random bytes");
        free(reply);
        s_free_secret(ss, ZYR_ENC_KEX_SECRET_SIZE);
        return 0;
    }
    // The old reply is freed only after enc has read alice_pub, so the order also holds if both
    // pointers name the same block.
    free(*reply_out);
    *reply_out = reply;
    s_set_private(key, ss, ZYR_ENC_KEX_SECRET_SIZE);
    return k.reply;
}

size_t s_alice(const kex_kind &k, zyr_enc_key_t *key, size_t reply_size, const uint8_t *reply)
{
    if (!key || !reply || reply_size != k.reply) {
        s_sanity(k, __func__, __LINE__);
        return 0;
    }
    // Only borrowed: the key still owns the secret, and it must stay allocated until dec has
    // returned.
    const void *sk = k.secret_in_inheritor ? key->inheritor : key->private_key;
    size_t sk_size = k.secret_in_inheritor ? key->inheritor_size : key->private_key_size;
    // The size check also catches a second run on an MSRLN key. After the first agreement its
    // private part holds the 32-byte shared secret instead of the 4096-byte secret key, so the
    // call returns 0.
    if (!sk || sk_size != k.secret) {
        s_log(k, ZYR_LOG_ERROR, "No secret key of the expected size for the key agreement");
        return 0;
    }
    auto *ss = (uint8_t *)malloc(ZYR_ENC_KEX_SECRET_SIZE);
    if (!ss) {
        s_log(k, ZYR_LOG_CRITICAL, c_error_memory_alloc);
        return 0;
    }
    if (k.dec(ss, reply, (const uint8_t *)sk) != 0) {
        s_free_secret(ss, ZYR_ENC_KEX_SECRET_SIZE);
        return 0;
    }
    // Must follow dec, because for MSRLN this frees the very buffer that sk points to.
    s_set_private(key, ss, ZYR_ENC_KEX_SECRET_SIZE);
    return ZYR_ENC_KEX_SECRET_SIZE;
}

// Empties the key but does not free the object itself. Pointers and sizes are cleared because
// zyr_enc_key_delete then looks at the same fields and would otherwise free them twice.
void s_delete(zyr_enc_key_t *key)
{
    s_set_private(key, nullptr, 0);
    free(key->public_key);
    key->public_key = nullptr;
    key->public_key_size = 0;
    s_free_secret(key->inheritor, key->inheritor_size);
    key->inheritor = nullptr;
    key->inheritor_size = 0;
}

const kex_kind s_kyber = {
    "zyr_enc_kyber",
    KYBER512_PUBLICKEYBYTES,
    KYBER512_CIPHERTEXTBYTES,
    KYBER512_SECRETKEYBYTES,
    true,
    [](uint8_t *pk, uint8_t *sk) { return zyr::pqcrystals_kyber512_ref_keypair(pk, sk); },
    [](uint8_t *ct, uint8_t *ss, const uint8_t *pk) { return zyr::pqcrystals_kyber512_ref_enc(ct, ss, pk); },
    [](uint8_t *ss, const uint8_t *ct, const uint8_t *sk) { return zyr::pqcrystals_kyber512_ref_dec(ss, ct, sk); },
};
// The engine checks lengths against the scheme's constants while the header publishes its own, so
// a mismatch has to stop the build.
static_assert(KYBER512_PUBLICKEYBYTES == ZYR_ENC_KYBER_PUBLIC_SIZE &&
              KYBER512_CIPHERTEXTBYTES == ZYR_ENC_KYBER_REPLY_SIZE);

// These scheme functions already have the argument order of the kind's pointer types, so they need
// no adapter.
const kex_kind s_newhope = {
    "zyr_enc_newhope_pke",
    NEWHOPE_PUBLICKEYBYTES,
    NEWHOPE_CIPHERTEXTBYTES,
    NEWHOPE_SECRETKEYBYTES,
    true,
    zyr::newhope::cpapke_keypair,
    zyr::newhope::crypto_kem_enc,
    zyr::newhope::crypto_kem_dec,
};
static_assert(NEWHOPE_PUBLICKEYBYTES == ZYR_ENC_NEWHOPE_PUBLIC_SIZE &&
              NEWHOPE_CIPHERTEXTBYTES == ZYR_ENC_NEWHOPE_REPLY_SIZE);

// MSR LN16 steps with a lattice-crypto context of their own.
template <typename F> int s_with_context(F &&step)
{
    using namespace zyr::msrln;
    // The context lives for one step only, so calls share none. If allocation or initialisation
    // fails, step is not run and the result is -1, which the engine treats like a scheme failure.
    PLatticeCryptoStruct ctx = LatticeCrypto_allocate();
    int rc = ctx && LatticeCrypto_initialize(ctx) == 0 ? step(ctx) : -1;
    free(ctx);
    return rc;
}

// The adapters convert between the engine's byte buffers and the scheme's uint32_t secret, and
// reorder arguments where the scheme expects another order.
const kex_kind s_msrln = {
    "zyr_enc_msrln",
    MSRLN_PKA_BYTES,
    MSRLN_PKB_BYTES,
    MSRLN_SECRETKEY_BYTES,
    false,
    [](uint8_t *pk, uint8_t *sk) {
        return s_with_context([&](zyr::msrln::PLatticeCryptoStruct ctx) {
            uint32_t secret[MSRLN_N];
            int rc = zyr::msrln::MSRLN_KeyGeneration_A(secret, pk, ctx);
            // Copied in host byte order; MSRLN_N words of 4 bytes are the 4096 bytes that
            // s_generate allocated. The stack copy is wiped afterwards, because the key should
            // hold the only one.
            memcpy(sk, secret, sizeof secret);
            zyr_memzero_secure(secret, sizeof secret);
            return rc;
        });
    },
    [](uint8_t *reply, uint8_t *ss, const uint8_t *pk) {
        return s_with_context(
            [&](zyr::msrln::PLatticeCryptoStruct ctx) { return zyr::msrln::MSRLN_SecretAgreement_B(pk, ss, reply, ctx); });
    },
    [](uint8_t *ss, const uint8_t *reply, const uint8_t *sk) {
        uint32_t secret[MSRLN_N];
        memcpy(secret, sk, sizeof secret);
        // Alice's side needs no context, unlike the other two steps. The size check in s_alice
        // guarantees that the memcpy above has enough bytes to read.
        int rc = zyr::msrln::MSRLN_SecretAgreement_A(reply, secret, ss);
        zyr_memzero_secure(secret, sizeof secret);
        return rc;
    },
};
static_assert(MSRLN_PKA_BYTES == ZYR_ENC_MSRLN_PUBLIC_SIZE && MSRLN_PKB_BYTES == ZYR_ENC_MSRLN_REPLY_SIZE);

} // namespace

extern "C" {

// ---- KYBER ----

void zyr_enc_kyber512_key_new(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    s_key_new(key, ZYR_ENC_KEY_TYPE_KYBER, zyr_enc_kyber512_gen_bob_shared_key,
              zyr_enc_kyber512_gen_alice_shared_key);
}

void zyr_enc_kyber512_key_new_from_data_public(zyr_enc_key_t *key, const void *in, size_t in_size)
{
    (void)key;
    (void)in;
    (void)in_size;
}

// The buffer, seed and size arguments are ignored, so a pair cannot be reproduced from a seed.
// Failure is visible only as a key without a secret.
void zyr_enc_kyber512_key_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                                   size_t seed_size, size_t key_size)
{
    (void)kex_buf, (void)kex_size, (void)seed, (void)seed_size, (void)key_size;
    zyr_return_if_fail(key);
    s_generate(s_kyber, key);
}

void zyr_enc_kyber512_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    s_delete(key);
}

size_t zyr_enc_kyber512_gen_bob_shared_key(zyr_enc_key_t *bob_key, const void *alice_pub, size_t alice_pub_size,
                                           void **bob_reply)
{
    return s_bob(s_kyber, bob_key, alice_pub, alice_pub_size, bob_reply);
}

size_t zyr_enc_kyber512_gen_alice_shared_key(zyr_enc_key_t *alice_key, const void *alice_priv,
                                             size_t bob_reply_size, uint8_t *bob_reply)
{
    (void)alice_priv; // the secret key is the key's inheritor
    return s_alice(s_kyber, alice_key, bob_reply_size, bob_reply);
}

// ---- MSRLN ----

void zyr_enc_msrln_key_new(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    s_key_new(key, ZYR_ENC_KEY_TYPE_MSRLN, zyr_enc_msrln_gen_bob_shared_key, zyr_enc_msrln_gen_alice_shared_key);
}

void zyr_enc_msrln_key_new_from_data_public(zyr_enc_key_t *key, const void *in, size_t in_size)
{
    (void)key;
    (void)in;
    (void)in_size;
}

// Puts the secret key into the private part, so generating again on a key that has finished an
// agreement wipes its shared secret.
void zyr_enc_msrln_key_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size, const void *seed,
                                size_t seed_size, size_t key_size)
{
    (void)kex_buf, (void)kex_size, (void)seed, (void)seed_size, (void)key_size;
    zyr_return_if_fail(key);
    s_generate(s_msrln, key);
}

void zyr_enc_msrln_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    s_delete(key);
}

size_t zyr_enc_msrln_gen_bob_shared_key(zyr_enc_key_t *bob_key, const void *alice_pub, size_t alice_pub_size,
                                        void **bob_reply)
{
    return s_bob(s_msrln, bob_key, alice_pub, alice_pub_size, bob_reply);
}

// A null alice_priv means the key's own private part. A null alice_key passes the check below and
// is refused by s_alice.
size_t zyr_enc_msrln_gen_alice_shared_key(zyr_enc_key_t *alice_key, const void *alice_priv, size_t bob_reply_size,
                                          uint8_t *bob_reply)
{
    // The secret's size is known only for the key's own private part.
    if (alice_key && alice_priv && alice_priv != alice_key->private_key) {
        s_sanity(s_msrln, __func__, __LINE__);
        return 0;
    }
    return s_alice(s_msrln, alice_key, bob_reply_size, bob_reply);
}

// ---- NEWHOPE_CPA_KEM ----

void zyr_enc_newhope_kem_key_new(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    s_key_new(key, ZYR_ENC_KEY_TYPE_NEWHOPE_CPA_KEM, zyr_enc_newhope_gen_bob_shared_key,
              zyr_enc_newhope_gen_alice_shared_key);
}

void zyr_enc_newhope_kem_key_new_generate(zyr_enc_key_t *key, const void *kex_buf, size_t kex_size,
                                          const void *seed, size_t seed_size, size_t key_size)
{
    (void)kex_buf, (void)kex_size, (void)seed, (void)seed_size, (void)key_size;
    zyr_return_if_fail(key);
    s_generate(s_newhope, key);
}

void zyr_enc_newhope_kem_key_delete(zyr_enc_key_t *key)
{
    zyr_return_if_fail(key);
    s_delete(key);
}

size_t zyr_enc_newhope_gen_bob_shared_key(zyr_enc_key_t *bob_key, const void *alice_pub, size_t alice_pub_size,
                                          void **bob_reply)
{
    return s_bob(s_newhope, bob_key, alice_pub, alice_pub_size, bob_reply);
}

size_t zyr_enc_newhope_gen_alice_shared_key(zyr_enc_key_t *alice_key, const void *alice_priv,
                                            size_t bob_reply_size, uint8_t *bob_reply)
{
    (void)alice_priv; // the secret key is the key's inheritor
    return s_alice(s_newhope, alice_key, bob_reply_size, bob_reply);
}

} // extern "C"
