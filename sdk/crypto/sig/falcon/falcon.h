/*
 * Falcon signatures (round-3 encodings, version 1.2): key pairs, signing and
 * verification over caller-supplied work areas, and the SHAKE256 context that
 * doubles as the random generator of key generation and signing.
 *
 * Invariants: nothing here allocates memory or logs; every byte layout is the
 * one the node reads. Floating point must be binary64, round-to-nearest, no
 * fused multiply-add (the crypto layer is built with -ffp-contract=off).
 * Threads: reentrant; contexts and work areas belong to one call at a time.
 * Signing keeps about 80 KiB of work area for logn 10, and the top-level
 * helpers of the key type put theirs on the stack: give signing threads
 * stacks of at least 512 KiB.
 */
#pragma once

#include <cstddef>
#include <cstdint>

/* SHAKE256 context: 25 state lanes and the byte position in the current block. */
typedef struct falcon_shake256_ctx {
    uint64_t st[25];
    uint64_t dptr;
} falcon_shake256_ctx;

/* Error codes of the top-level operations. */
#define FALCON_ERR_RANDOM   (-1)
#define FALCON_ERR_SIZE     (-2)
#define FALCON_ERR_FORMAT   (-3)
#define FALCON_ERR_BADSIG   (-4)
#define FALCON_ERR_BADARG   (-5)
#define FALCON_ERR_INTERNAL (-6)

/* Signature formats; 0 in verification means "as the header says". */
#define FALCON_SIG_ANY        0
#define FALCON_SIG_COMPRESSED 1
#define FALCON_SIG_PADDED     2
#define FALCON_SIG_CT         3

#define FALCON_NONCE_SIZE 40

/* Sizes in bytes by logn (1..10). */
#define FALCON_PRIVKEY_SIZE(logn) \
    (((logn) <= 3 ? (3u << (logn)) : ((10u - ((logn) >> 1)) << ((logn) - 2)) + (1u << (logn))) + 1u)
#define FALCON_PUBKEY_SIZE(logn) \
    (((logn) <= 1 ? 4u : (7u << ((logn) - 2))) + 1u)
#define FALCON_SIG_COMPRESSED_MAXSIZE(logn) \
    (((((11u << (logn)) + (101u >> (10 - (logn)))) + 7) >> 3) + 41)
#define FALCON_SIG_PADDED_SIZE(logn) \
    (44u + 3 * (256u >> (10 - (logn))) + 2 * (128u >> (10 - (logn))) \
     + 3 * (64u >> (10 - (logn))) + 2 * (16u >> (10 - (logn))) \
     - 2 * (2u >> (10 - (logn))) - 8 * (1u >> (10 - (logn))))
#define FALCON_SIG_CT_SIZE(logn) \
    ((3u << ((logn) - 1)) - ((logn) == 3) + 41)
#define FALCON_TMPSIZE_KEYGEN(logn) \
    (((logn) <= 3 ? 272u : (28u << (logn))) + (3u << (logn)) + 7)
#define FALCON_TMPSIZE_SIGNDYN(logn) ((78u << (logn)) + 7)
#define FALCON_TMPSIZE_SIGNTREE(logn) ((50u << (logn)) + 7)
#define FALCON_TMPSIZE_VERIFY(logn) ((8u << (logn)) + 1)
#define FALCON_TMPSIZE_KEYPAIR_CHECK(logn) ((16u << (logn)) + 16)

namespace zyr_falcon {
/* Seeding of the generator: SHAKE256 over the seed, ready for output. */
void shake256_init_prng_from_seed(falcon_shake256_ctx *ctx, const void *seed, size_t seed_len);
/* The same over 48 bytes of the system random source; 0, or -1 when the source fails. */
int shake256_init_prng_from_system(falcon_shake256_ctx *ctx);

int falcon_keygen_make(falcon_shake256_ctx *rng, unsigned logn,
                       void *privkey, size_t privkey_len,
                       void *pubkey, size_t pubkey_len,
                       void *tmp, size_t tmp_len);

/* 0 when the public key is h = g / f mod q of the private key's f and g, and the private
 * key's F completes an NTRU basis (a small G exists); FALCON_ERR_BADSIG when not,
 * FALCON_ERR_FORMAT for an encoding that does not decode, FALCON_ERR_SIZE for a short tmp. */
int falcon_keypair_check(const void *privkey, size_t privkey_len, const void *pubkey, size_t pubkey_len, void *tmp,
                         size_t tmp_len);

int falcon_sign_dyn(falcon_shake256_ctx *rng, void *sig, size_t *sig_len, int sig_type,
                    const void *privkey, size_t privkey_len,
                    const void *data, size_t data_len,
                    void *tmp, size_t tmp_len);

/* Second half of signing: hash_data holds init + nonce + message, not yet flipped. */
int falcon_sign_dyn_finish(falcon_shake256_ctx *rng, void *sig, size_t *sig_len, int sig_type,
                           const void *privkey, size_t privkey_len,
                           falcon_shake256_ctx *hash_data, const void *nonce,
                           void *tmp, size_t tmp_len);

int falcon_verify(const void *sig, size_t sig_len, int sig_type,
                  const void *pubkey, size_t pubkey_len,
                  const void *data, size_t data_len,
                  void *tmp, size_t tmp_len);

int falcon_verify_finish(const void *sig, size_t sig_len, int sig_type,
                         const void *pubkey, size_t pubkey_len,
                         falcon_shake256_ctx *hash_data,
                         void *tmp, size_t tmp_len);
}  // namespace zyr_falcon
using namespace zyr_falcon;
