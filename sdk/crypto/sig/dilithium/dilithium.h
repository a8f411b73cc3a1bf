// CRYSTALS-Dilithium in the form of its 2017 submission (not FIPS 204): four kinds
// (parameter sets 0..3) chosen at run time from the kind every record carries, keys
// derived from SHA3-256 of an optional caller seed, and "signed message" signatures
// (packed signature followed by a copy of the message, whose copy is counted but not
// read by verification). The SIG_DILITHIUM key type makes kind 1 keys.
// All calls are reentrant; records are used by one thread at a time. Each thread keeps the
// last key it signed with (unpacked, in its own memory only) and the last public key it
// checked a signature of, so that signing or checking again with the same key skips their
// preparation.
#pragma once

#include "sdk/crypto/sig/dilithium/dilithium_poly.h"

#include <cstddef>
#include <cstdint>

#define DILITHIUM_KIND_MAX 3

typedef struct dilithium_pubkey {
    uint32_t kind;
    uint8_t *data; // public_key_bytes
} dilithium_pubkey_t;

typedef struct dilithium_privkey {
    uint32_t kind;
    uint8_t *data; // secret_key_bytes
} dilithium_privkey_t;

typedef struct dilithium_sig {
    uint32_t kind;
    uint8_t *sig_data; // packed signature, then the message
    uint64_t sig_len;
} dilithium_sig_t;

namespace zyr_dilithium {
extern const dilithium_param_set_t dilithium_params[DILITHIUM_KIND_MAX + 1];

bool dilithium_params_init(dilithium_param_set_t *params, uint32_t kind);

// 0 on success, -1 on failure (unknown kind, no memory, random source failed).
int dilithium_crypto_sign_keypair(dilithium_pubkey_t *public_key, dilithium_privkey_t *private_key, uint32_t kind,
                                  const void *seed, uint64_t seed_len);
// 0 when the public key is the one the private key derives (t1 from s1, s2 and the matrix of
// rho, packed with rho) and the private key packs back to its own bytes from its s1, s2 and
// seeds (tr and t0 derived again); -1 otherwise or when memory runs out.
int dilithium_crypto_keypair_check(const dilithium_pubkey_t *public_key, const dilithium_privkey_t *private_key);
// 0 on success; 1 for a kind without parameters; -1 when memory runs out.
int dilithium_crypto_sign(dilithium_sig_t *signature, const uint8_t *message, uint64_t message_len,
                          const dilithium_privkey_t *private_key);
// 0 when valid; -1 kinds differ, -2 unknown kind, -3 too short, -4 length mismatch,
// -5 malformed hint or challenge, -6 z out of bounds, -7 invalid (or no memory), -8 no memory for mu.
int dilithium_crypto_sign_open(const uint8_t *message, uint64_t message_len, const dilithium_sig_t *signature,
                               const dilithium_pubkey_t *public_key);

void challenge(dilithium_poly_t *c, const uint8_t mu[DILITHIUM_CRHBYTES], const dilithium_polyveck_t *w1,
               const dilithium_param_set_t *params);

void dilithium_pack_pk(uint8_t *out, const uint8_t rho[DILITHIUM_SEEDBYTES], const dilithium_polyveck_t *t1,
                       const dilithium_param_set_t *params);
void dilithium_unpack_pk(uint8_t rho[DILITHIUM_SEEDBYTES], dilithium_polyveck_t *t1, const uint8_t *in,
                         const dilithium_param_set_t *params);
void dilithium_pack_sk(uint8_t *out, const uint8_t rho[DILITHIUM_SEEDBYTES], const uint8_t key[DILITHIUM_SEEDBYTES],
                       const uint8_t tr[DILITHIUM_CRHBYTES], const dilithium_polyvecl_t *s1,
                       const dilithium_polyveck_t *s2, const dilithium_polyveck_t *t0,
                       const dilithium_param_set_t *params);
void dilithium_unpack_sk(uint8_t rho[DILITHIUM_SEEDBYTES], uint8_t key[DILITHIUM_SEEDBYTES],
                         uint8_t tr[DILITHIUM_CRHBYTES], dilithium_polyvecl_t *s1, dilithium_polyveck_t *s2,
                         dilithium_polyveck_t *t0, const uint8_t *in, const dilithium_param_set_t *params);
void dilithium_pack_sig(uint8_t *out, const dilithium_polyvecl_t *z, const dilithium_polyveck_t *h,
                        const dilithium_poly_t *c, const dilithium_param_set_t *params);
// 0, or 1 for a malformed hint or challenge encoding.
int dilithium_unpack_sig(dilithium_polyvecl_t *z, dilithium_polyveck_t *h, dilithium_poly_t *c, const uint8_t *in,
                         const dilithium_param_set_t *params);

// Wipes the calling thread's cached signing key (the last key it signed with, unpacked) and
// drops its cached public key. Each thread's cache is wiped when the thread ends anyway, and a
// key's entry when the key is deleted on that thread.
void dilithium_forget_thread_keys();

void dilithium_private_and_public_keys_delete(dilithium_privkey_t *private_key, dilithium_pubkey_t *public_key);
void dilithium_private_key_delete(dilithium_privkey_t *private_key);
void dilithium_public_key_delete(dilithium_pubkey_t *public_key);
void dilithium_signature_delete(dilithium_sig_t *signature);
}  // namespace zyr_dilithium
using namespace zyr_dilithium;
