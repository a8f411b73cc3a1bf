/*
 * NewHope1024-CPA-KEM (the NIST submission's largest set): ring
 * Z_q[X]/(X^1024 + 1), q = 12289, centred binomial noise with k = 8, the
 * second ciphertext polynomial compressed to 3 bits a coefficient.
 *
 * Sizes: public key 1824 (14-bit packed polynomial, then the 32-byte public
 * seed), secret key 1792, ciphertext 2176 (1792 packed + 384 compressed),
 * shared secret 32.
 *
 * Coefficients are unsigned 16-bit and reduced lazily (uniform sampler below
 * 5q, noise q - 8 .. q + 8, sums and differences reduced). Every operation
 * works on caller memory and the stack and is reentrant. The 14-bit packing
 * (four coefficients in seven bytes, least significant bits first) is shared
 * with MSR LN16.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#define NEWHOPE_N 1024
#define NEWHOPE_Q 12289
#define NEWHOPE_SYMBYTES 32
#define NEWHOPE_POLYBYTES 1792
#define NEWHOPE_POLYCOMPRESSEDBYTES 384
#define NEWHOPE_PUBLICKEYBYTES 1824
#define NEWHOPE_SECRETKEYBYTES 1792
#define NEWHOPE_CIPHERTEXTBYTES 2176

namespace zyr {

struct newhope_poly {
    uint16_t coeffs[NEWHOPE_N];
};

// The published tables (1024, 512, 1024 and 1024 entries).
extern const uint16_t *const gammas_bitrev_montgomery;
extern const uint16_t *const omegas_inv_bitrev_montgomery_newhope;
extern const uint16_t *const gammas_inv_montgomery;
extern const uint16_t *const bitrev_table;

// 14-bit packing of 1024 values below 2^14 (no reduction) and its inverse.
void zyr_pack14(uint8_t r[NEWHOPE_POLYBYTES], const uint32_t a[NEWHOPE_N]);
void zyr_unpack14(uint32_t r[NEWHOPE_N], const uint8_t a[NEWHOPE_POLYBYTES]);

uint16_t montgomery_reduce_newhope(uint32_t a);
void mul_coefficients_newhope(uint16_t *poly, const uint16_t *factors);
void ntt_newhope(uint16_t *poly, const uint16_t *omega);
void bitrev_vector_newhope(uint16_t *poly);

void poly_newhope_add(newhope_poly *r, const newhope_poly *a, const newhope_poly *b);
void poly_newhope_sub(newhope_poly *r, const newhope_poly *a, const newhope_poly *b);
void poly_newhope_mul_pointwise(newhope_poly *r, const newhope_poly *a, const newhope_poly *b);
void poly_newhope_ntt_newhope(newhope_poly *r);
void poly_newhope_invntt_newhope(newhope_poly *r);
void poly_newhope_tobytes(uint8_t r[NEWHOPE_POLYBYTES], const newhope_poly *a);
void poly_newhope_frombytes(newhope_poly *r, const uint8_t a[NEWHOPE_POLYBYTES]);
void poly_newhope_compress(uint8_t r[NEWHOPE_POLYCOMPRESSEDBYTES], const newhope_poly *a);
void poly_newhope_decompress(newhope_poly *r, const uint8_t a[NEWHOPE_POLYCOMPRESSEDBYTES]);
void poly_newhope_frommsg(newhope_poly *r, const uint8_t msg[NEWHOPE_SYMBYTES]);
void poly_newhope_tomsg(uint8_t msg[NEWHOPE_SYMBYTES], const newhope_poly *a);
void poly_newhope_uniform(newhope_poly *a, const uint8_t seed[NEWHOPE_SYMBYTES]);
void poly_newhope_sample(newhope_poly *r, const uint8_t seed[NEWHOPE_SYMBYTES], uint8_t nonce);

namespace newhope {

// Key pair and encapsulation return -1 when the random source failed (then
// nothing derived from the draw is written), else 0.
int cpapke_keypair(uint8_t pk[NEWHOPE_PUBLICKEYBYTES], uint8_t sk[NEWHOPE_SECRETKEYBYTES]);
void cpapke_enc(uint8_t c[NEWHOPE_CIPHERTEXTBYTES], const uint8_t m[NEWHOPE_SYMBYTES],
                const uint8_t pk[NEWHOPE_PUBLICKEYBYTES], const uint8_t coins[NEWHOPE_SYMBYTES]);
void cpapke_dec(uint8_t m[NEWHOPE_SYMBYTES], const uint8_t c[NEWHOPE_CIPHERTEXTBYTES],
                const uint8_t sk[NEWHOPE_SECRETKEYBYTES]);
int crypto_kem_enc(uint8_t ct[NEWHOPE_CIPHERTEXTBYTES], uint8_t ss[NEWHOPE_SYMBYTES],
                   const uint8_t pk[NEWHOPE_PUBLICKEYBYTES]);
int crypto_kem_dec(uint8_t ss[NEWHOPE_SYMBYTES], const uint8_t ct[NEWHOPE_CIPHERTEXTBYTES],
                   const uint8_t sk[NEWHOPE_SECRETKEYBYTES]);

} // namespace newhope
} // namespace zyr
