// qTESLA (first published round): five parameter sets (kinds 0..4) chosen at run
// time from the kind every key and signature record carries. Keys derive from
// SHA3-256 of an optional caller seed; signatures are detached (packed z, then the
// 32-byte challenge hash). The SIG_TESLA key type makes kind 2 keys.
// Records own their byte buffers; the delete functions below free them.
// All calls are reentrant; records are used by one thread at a time.
#pragma once

#include "sdk/core/zyr_link_name.h"

#include <cstddef>
#include <cstdint>

#define TESLA_KIND_MAX 4
#define TESLA_CRYPTO_C_BYTES 32
#define TESLA_SEED_BYTES 32

typedef struct tesla_param {
    uint32_t kind;
    uint32_t n;
    uint32_t n_log;
    float sigma;
    float xi;
    uint32_t q;
    uint32_t q_log;
    uint32_t qinv;
    uint32_t barr_mult;
    uint32_t barr_div;
    uint32_t b;
    uint32_t b_bits;
    uint32_t k;
    float sigma_e;
    uint32_t h;
    uint32_t d;
    uint32_t gen_a;
    uint32_t keygen_bound_e;
    uint32_t rejection;
    uint32_t keygen_bound_s;
    uint32_t u;
    uint32_t r2_invn;
    uint32_t crypto_bytes;
    uint32_t crypto_secretkeybytes;
    uint32_t crypto_publickeybytes;
} tesla_param_t;

typedef struct tesla_private_key {
    uint32_t kind;
    uint8_t *data; // crypto_secretkeybytes
} tesla_private_key_t;

typedef struct tesla_public_key {
    uint32_t kind;
    uint8_t *data; // crypto_publickeybytes
} tesla_public_key_t;

typedef struct tesla_signature {
    uint32_t kind;
    uint8_t *sig_data;
    uint64_t sig_len;
} tesla_signature_t;

extern const tesla_param_t tesla_params[TESLA_KIND_MAX + 1] ZYR_LINK_NAME(zyr_tesla_params);

// Clears *params; true and the kind's row for kinds 0..4.
bool tesla_params_init(tesla_param_t *params, uint32_t kind) ZYR_LINK_NAME(zyr_tesla_params_init);

// 0 on success; -1 for an unknown kind, no memory or a failed random source.
// A null seed or a zero seed_size draws the key from the system random source.
int tesla_crypto_sign_keypair(tesla_public_key_t *public_key, tesla_private_key_t *private_key, uint32_t kind,
                              const void *seed, size_t seed_size) ZYR_LINK_NAME(zyr_tesla_crypto_sign_keypair);
// 0 on success; 1 for an unknown kind; -1 for no memory or a failed random source.
// On success the signature owns a new sig_data buffer of crypto_bytes.
int tesla_crypto_sign(tesla_signature_t *signature, const uint8_t *message, uint64_t message_len,
                      const tesla_private_key_t *private_key) ZYR_LINK_NAME(zyr_tesla_crypto_sign);
// 0 valid; -1 unknown kind, short signature or no memory; -2 z out of range;
// -3 challenge mismatch. The public key's kind governs; extra bytes are ignored
// (the key type refuses both for signature records).
int tesla_crypto_sign_open(const tesla_signature_t *signature, const uint8_t *message, uint64_t message_len,
                           const tesla_public_key_t *public_key) ZYR_LINK_NAME(zyr_tesla_crypto_sign_open);

void tesla_private_key_delete(tesla_private_key_t *private_key) ZYR_LINK_NAME(zyr_tesla_private_key_delete);
void tesla_public_key_delete(tesla_public_key_t *public_key) ZYR_LINK_NAME(zyr_tesla_public_key_delete);
// Frees sig_data and clears it; the record stays with its owner.
void tesla_signature_delete(tesla_signature_t *signature) ZYR_LINK_NAME(zyr_tesla_signature_delete);
void tesla_private_and_public_keys_delete(tesla_private_key_t *private_key, tesla_public_key_t *public_key) ZYR_LINK_NAME(zyr_tesla_private_and_public_keys_delete);
