// BLISS-B: the five published parameter sets (kinds 0..4, BLISS-0 .. BLISS-IV)
// chosen at run time from the kind every record carries. Key generation and
// signing draw only from a caller-owned entropy source seeded with 64 bytes, so
// a key derived again from the same seed is the same key. The SIG_BLISS key
// type makes kind 4 keys. Records own their arrays; the delete functions free them.
// All calls are reentrant; records and entropy sources are used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#define BLISS_KIND_MAX 4
#define BLISS_SEED_BYTES 64

typedef struct bliss_param {
    uint32_t kind;
    uint32_t q;
    uint32_t n;
    uint32_t d;
    uint32_t mod_p;
    uint32_t q2;
    uint32_t q_inv;
    uint32_t q2_inv;
    uint32_t one_q2;
    uint32_t kappa;
    uint32_t b_inf;
    uint32_t b_l2;
    uint32_t nz1;
    uint32_t nz2;
    uint32_t sigma;
    uint32_t m_bound;
    double m;
    const int32_t *w; // transform weights psi^i mod q
    const int32_t *r; // inverse factors -n^-1 psi^i mod q
    uint32_t ell;
    uint32_t precision;
} bliss_param_t;

typedef struct bliss_private_key {
    uint32_t kind;
    int32_t *s1; // f, coefficients in -2..2
    int32_t *s2; // 2g - 1
    int32_t *a;  // transform of -s2/s1 mod q
} bliss_private_key_t;

typedef struct bliss_public_key {
    uint32_t kind;
    int32_t *a;
} bliss_public_key_t;

typedef struct bliss_signature {
    uint32_t kind;
    int32_t *z1;
    int32_t *z2;  // compressed, each in [-p/2, p/2]
    uint32_t *c;  // kappa distinct indices below n
} bliss_signature_t;

// Deterministic random source: four pools refilled with SHA3-512 of a running
// 512-bit seed counter.
typedef struct bliss_entropy {
    uint64_t bit_pool;
    uint8_t char_pool[640];
    uint8_t int16_pool[640];
    uint8_t int64_pool[640];
    uint8_t seed[BLISS_SEED_BYTES];
    uint32_t bit_index;
    uint32_t char_index;
    uint32_t int16_index;
    uint32_t int64_index;
} entropy_t;

extern const bliss_param_t bliss_b_params[BLISS_KIND_MAX + 1];

bool bliss_params_init(bliss_param_t *params, uint32_t kind);

// 0; -3 bad kind; -1 no memory; -4 no invertible f in four draws (key released).
int bliss_b_private_key_gen(bliss_private_key_t *private_key, uint32_t kind, entropy_t *entropy);
// 0; -3 bad kind; -1 no memory.
int bliss_b_public_key_extract(bliss_public_key_t *public_key, const bliss_private_key_t *private_key);
// 0; -3 bad kind or no sampler table; -1 no memory. Arrays of the record are new.
int bliss_b_sign(bliss_signature_t *signature, const bliss_private_key_t *private_key, const uint8_t *message,
                 uint64_t message_len, entropy_t *entropy);
// 0 valid; 1 challenge mismatch; -2 norm bound; -3 bad kind; -1 malformed signature
// (missing arrays, an index of n or more) or no memory. The public key's kind governs.
int bliss_b_verify(const bliss_signature_t *signature, const bliss_public_key_t *public_key, const uint8_t *message,
                   uint64_t message_len);

void bliss_b_private_key_delete(bliss_private_key_t *private_key);
void bliss_b_public_key_delete(bliss_public_key_t *public_key);
// Frees z1, z2 and c and clears them; the record stays with its owner.
void bliss_signature_delete(bliss_signature_t *signature);
