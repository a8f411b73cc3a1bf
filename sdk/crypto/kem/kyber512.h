/*
 * CRYSTALS-Kyber-512 of the third NIST round (version 3.0, 2020), with the
 * SHAKE-based symmetric primitives: the node link's key encapsulation. Not
 * ML-KEM (FIPS 203), which derives its keys and secrets differently.
 *
 * Sizes: public key 800 bytes (t-hat packed, then rho), secret key 1632
 * (s-hat packed, the public key, SHA3-256 of it, z), ciphertext 768 (u at
 * 10 bits, v at 4 bits), shared secret 32. No object carries a header.
 *
 * Polynomials have 256 signed 16-bit coefficients modulo q = 3329; vectors
 * two of them. Coefficients are reduced lazily (Barrett results lie in
 * 0..q); every serialisation and compression first subtracts q once, so every
 * byte string is canonical.
 *
 * Everything works on caller buffers and the stack, keeps no state and is
 * reentrant. Decapsulation's compare and select run in constant time.
 * The KEM operations return 0, or -1 when the random source failed; then
 * nothing was written that came from the unfilled draw.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#define KYBER512_N 256
#define KYBER512_Q 3329
#define KYBER512_K 2
#define KYBER512_SYMBYTES 32
#define KYBER512_POLYBYTES 384
#define KYBER512_POLYVECBYTES 768
#define KYBER512_POLYCOMPRESSEDBYTES 128
#define KYBER512_POLYVECCOMPRESSEDBYTES 640
#define KYBER512_INDCPA_SECRETKEYBYTES 768
#define KYBER512_PUBLICKEYBYTES 800
#define KYBER512_SECRETKEYBYTES 1632
#define KYBER512_CIPHERTEXTBYTES 768
#define KYBER512_SSBYTES 32

namespace zyr {

struct kyber_poly {
    int16_t coeffs[KYBER512_N];
};
struct kyber_polyvec {
    kyber_poly vec[KYBER512_K];
};

// The published twiddle tables, 128 entries each (zetas begins 2285, 2571, 2970, 1812).
extern const int16_t *const pqcrystals_kyber512_ref_zetas;
extern const int16_t *const pqcrystals_kyber512_ref_zetas_inv;

// ---- scalar arithmetic ----
int16_t pqcrystals_kyber512_ref_montgomery_reduce(int32_t a);
int16_t pqcrystals_kyber512_ref_barrett_reduce(int16_t a);
int16_t pqcrystals_kyber512_ref_csubq(int16_t a);
void pqcrystals_kyber512_ref_basemul(int16_t r[2], const int16_t a[2], const int16_t b[2], int16_t zeta);
void pqcrystals_kyber512_ref_ntt(int16_t r[KYBER512_N]);
void pqcrystals_kyber512_ref_invntt(int16_t r[KYBER512_N]);

// ---- polynomials (the result first; in place allowed) ----
void pqcrystals_kyber512_ref_poly_add(kyber_poly *r, const kyber_poly *a, const kyber_poly *b);
void pqcrystals_kyber512_ref_poly_sub(kyber_poly *r, const kyber_poly *a, const kyber_poly *b);
void pqcrystals_kyber512_ref_poly_reduce(kyber_poly *r);
void pqcrystals_kyber512_ref_poly_csubq(kyber_poly *r);
void pqcrystals_kyber512_ref_poly_tomont(kyber_poly *r);
void pqcrystals_kyber512_ref_poly_ntt(kyber_poly *r);
void pqcrystals_kyber512_ref_poly_invntt_tomont(kyber_poly *r);
void pqcrystals_kyber512_ref_poly_basemul_montgomery(kyber_poly *r, const kyber_poly *a, const kyber_poly *b);
// tobytes, compress and tomsg subtract q once from their input in place.
void pqcrystals_kyber512_ref_poly_tobytes(uint8_t r[KYBER512_POLYBYTES], kyber_poly *a);
void pqcrystals_kyber512_ref_poly_frombytes(kyber_poly *r, const uint8_t a[KYBER512_POLYBYTES]);
void pqcrystals_kyber512_ref_poly_compress(uint8_t r[KYBER512_POLYCOMPRESSEDBYTES], kyber_poly *a);
void pqcrystals_kyber512_ref_poly_decompress(kyber_poly *r, const uint8_t a[KYBER512_POLYCOMPRESSEDBYTES]);
void pqcrystals_kyber512_ref_poly_frommsg(kyber_poly *r, const uint8_t msg[KYBER512_SYMBYTES]);
void pqcrystals_kyber512_ref_poly_tomsg(uint8_t msg[KYBER512_SYMBYTES], kyber_poly *a);
void pqcrystals_kyber512_ref_poly_getnoise_eta1(kyber_poly *r, const uint8_t seed[KYBER512_SYMBYTES],
                                                uint8_t nonce);
void pqcrystals_kyber512_ref_poly_getnoise_eta2(kyber_poly *r, const uint8_t seed[KYBER512_SYMBYTES],
                                                uint8_t nonce);

// ---- vectors ----
void pqcrystals_kyber512_ref_polyvec_add(kyber_polyvec *r, const kyber_polyvec *a, const kyber_polyvec *b);
void pqcrystals_kyber512_ref_polyvec_reduce(kyber_polyvec *r);
void pqcrystals_kyber512_ref_polyvec_ntt(kyber_polyvec *r);
void pqcrystals_kyber512_ref_polyvec_invntt_tomont(kyber_polyvec *r);
void pqcrystals_kyber512_ref_polyvec_tobytes(uint8_t r[KYBER512_POLYVECBYTES], kyber_polyvec *a);
void pqcrystals_kyber512_ref_polyvec_frombytes(kyber_polyvec *r, const uint8_t a[KYBER512_POLYVECBYTES]);
void pqcrystals_kyber512_ref_polyvec_compress(uint8_t r[KYBER512_POLYVECCOMPRESSEDBYTES], kyber_polyvec *a);
void pqcrystals_kyber512_ref_polyvec_decompress(kyber_polyvec *r,
                                                const uint8_t a[KYBER512_POLYVECCOMPRESSEDBYTES]);
void pqcrystals_kyber512_ref_polyvec_pointwise_acc_montgomery(kyber_poly *r, const kyber_polyvec *a,
                                                              const kyber_polyvec *b);

// ---- samplers and symmetric wrappers ----
void pqcrystals_kyber512_ref_cbd_eta1(kyber_poly *r, const uint8_t buf[192]);
void pqcrystals_kyber512_ref_cbd_eta2(kyber_poly *r, const uint8_t buf[128]);
void pqcrystals_kyber512_ref_gen_matrix(kyber_polyvec a[KYBER512_K], const uint8_t seed[KYBER512_SYMBYTES],
                                        int transposed);
void pqcrystals_kyber512_ref_kyber_shake128_absorb(uint64_t state[25], const uint8_t seed[KYBER512_SYMBYTES],
                                                   uint8_t x, uint8_t y);
void pqcrystals_kyber512_ref_kyber_shake256_prf(uint8_t *out, size_t outlen, const uint8_t key[KYBER512_SYMBYTES],
                                                uint8_t nonce);

// ---- inner (IND-CPA) encryption ----
// Key pair from the 32-byte seed d.
void pqcrystals_kyber512_ref_indcpa_keypair_derand(uint8_t pk[KYBER512_PUBLICKEYBYTES],
                                                   uint8_t sk[KYBER512_INDCPA_SECRETKEYBYTES],
                                                   const uint8_t d[KYBER512_SYMBYTES]);
// -1 when the random source failed (nothing written).
int pqcrystals_kyber512_ref_indcpa_keypair(uint8_t pk[KYBER512_PUBLICKEYBYTES],
                                           uint8_t sk[KYBER512_INDCPA_SECRETKEYBYTES]);
void pqcrystals_kyber512_ref_indcpa_enc(uint8_t c[KYBER512_CIPHERTEXTBYTES], const uint8_t m[KYBER512_SYMBYTES],
                                        const uint8_t pk[KYBER512_PUBLICKEYBYTES],
                                        const uint8_t coins[KYBER512_SYMBYTES]);
void pqcrystals_kyber512_ref_indcpa_dec(uint8_t m[KYBER512_SYMBYTES], const uint8_t c[KYBER512_CIPHERTEXTBYTES],
                                        const uint8_t sk[KYBER512_INDCPA_SECRETKEYBYTES]);

// ---- constant-time helpers ----
int pqcrystals_kyber512_ref_verify(const uint8_t *a, const uint8_t *b, size_t len);
void pqcrystals_kyber512_ref_cmov(uint8_t *r, const uint8_t *x, size_t len, uint8_t b);

// ---- the KEM ----
// Key pair from the two draws d then z (coins = d || z).
void pqcrystals_kyber512_ref_keypair_derand(uint8_t pk[KYBER512_PUBLICKEYBYTES], uint8_t sk[KYBER512_SECRETKEYBYTES],
                                            const uint8_t coins[2 * KYBER512_SYMBYTES]);
// Encapsulation with the 32 bytes that the random source would give.
void pqcrystals_kyber512_ref_enc_derand(uint8_t ct[KYBER512_CIPHERTEXTBYTES], uint8_t ss[KYBER512_SSBYTES],
                                        const uint8_t pk[KYBER512_PUBLICKEYBYTES],
                                        const uint8_t coins[KYBER512_SYMBYTES]);
// 0, or -1 when the random source failed: then pk/sk and ct/ss are zeroed.
int pqcrystals_kyber512_ref_keypair(uint8_t pk[KYBER512_PUBLICKEYBYTES], uint8_t sk[KYBER512_SECRETKEYBYTES]);
int pqcrystals_kyber512_ref_enc(uint8_t ct[KYBER512_CIPHERTEXTBYTES], uint8_t ss[KYBER512_SSBYTES],
                                const uint8_t pk[KYBER512_PUBLICKEYBYTES]);
// Never fails: a ciphertext that does not re-encrypt to itself gives the
// implicit-rejection secret SHAKE256(z || SHA3-256(ct)) instead.
int pqcrystals_kyber512_ref_dec(uint8_t ss[KYBER512_SSBYTES], const uint8_t ct[KYBER512_CIPHERTEXTBYTES],
                                const uint8_t sk[KYBER512_SECRETKEYBYTES]);

} // namespace zyr
