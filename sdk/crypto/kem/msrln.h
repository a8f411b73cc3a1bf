/*
 * MSR LN16: the ring-LWE key exchange of the LatticeCrypto design with
 * n = 1024, q = 12289, four-dimensional reconciliation and a 32-byte secret.
 *
 * Messages: Alice's 1824 bytes (her public polynomial packed at 14 bits,
 * then the 32-byte seed of the public polynomial a); Bob's 2048 bytes (his
 * polynomial packed the same way, then the reconciliation vector at 2 bits a
 * value, four values a byte, lowest first). Alice's secret is her secret
 * polynomial in the transform domain, 1024 u32 values (4096 bytes).
 *
 * a is sampled in the transform domain from SHAKE128 of the seed; secrets
 * and errors are centred binomial (-12..12) from the system random source;
 * products use the NewHope transform layer. Intermediate secrets are wiped.
 * The protocol functions return 0, or -1 when the random source failed (then
 * nothing made from the draw is written). Reentrant.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#define MSRLN_N 1024
#define MSRLN_Q 12289
#define MSRLN_SEED_BYTES 32
#define MSRLN_SHAREDKEY_BYTES 32
#define MSRLN_PKA_BYTES 1824
#define MSRLN_PKB_BYTES 2048
#define MSRLN_SECRETKEY_BYTES (MSRLN_N * 4)

namespace zyr::msrln {

// The random source, the generator of a and the error-byte source; the
// protocol functions draw from the system random source themselves.
struct LatticeCryptoStruct {
    int (*random_bytes)(void *buf, uint32_t len);
    int (*extendable_output)(const uint8_t *seed, size_t seed_bytes, uint32_t *a);
    int (*stream_output)(uint8_t *out, size_t len);
};
using PLatticeCryptoStruct = LatticeCryptoStruct *;

PLatticeCryptoStruct LatticeCrypto_allocate();
int LatticeCrypto_initialize(PLatticeCryptoStruct ctx);

// ---- message encodings and samplers ----
void encode_A(const uint32_t pk[MSRLN_N], const uint8_t seed[MSRLN_SEED_BYTES], uint8_t m[MSRLN_PKA_BYTES]);
void decode_A(const uint8_t m[MSRLN_PKA_BYTES], uint32_t pk[MSRLN_N], uint8_t seed[MSRLN_SEED_BYTES]);
void encode_B(const uint32_t pk[MSRLN_N], const uint32_t r[MSRLN_N], uint8_t m[MSRLN_PKB_BYTES]);
void decode_B(const uint8_t m[MSRLN_PKB_BYTES], uint32_t pk[MSRLN_N], uint32_t r[MSRLN_N]);
int generate_a(uint32_t a[MSRLN_N], const uint8_t seed[MSRLN_SEED_BYTES]);
// 1024 noise values from 3072 random bytes: 0, or -1 when the source failed.
int get_error(int32_t e[MSRLN_N]);
// The same sampling from given bytes.
void get_error_from_bytes(int32_t e[MSRLN_N], const uint8_t s[3072]);

int MSRLN_generate_a(const uint8_t *seed, size_t seed_bytes, uint32_t *a);
int MSRLN_get_error(uint8_t *out, size_t len);

// ---- reconciliation ----
// r from v (1024 values 0..q-1) with 32 bytes of dithering.
void HelpRec(const uint32_t v[MSRLN_N], uint32_t r[MSRLN_N], const uint8_t dither[32]);
void Rec(const uint32_t v[MSRLN_N], const uint32_t r[MSRLN_N], uint8_t key[MSRLN_SHAREDKEY_BYTES]);

// ---- the exchange ----
int MSRLN_KeyGeneration_A(uint32_t secret_a[MSRLN_N], uint8_t public_a[MSRLN_PKA_BYTES], PLatticeCryptoStruct ctx);
int MSRLN_SecretAgreement_B(const uint8_t public_a[MSRLN_PKA_BYTES], uint8_t shared_b[MSRLN_SHAREDKEY_BYTES],
                            uint8_t public_b[MSRLN_PKB_BYTES], PLatticeCryptoStruct ctx);
int MSRLN_SecretAgreement_A(const uint8_t public_b[MSRLN_PKB_BYTES], const uint32_t secret_a[MSRLN_N],
                            uint8_t shared_a[MSRLN_SHAREDKEY_BYTES]);

} // namespace zyr::msrln
