/*
 * Kyber-512 inner encryption and the KEM over it (Fujisaki-Okamoto transform
 * with implicit rejection). Random draws: key pair d then z, encapsulation
 * one 32-byte m (hashed before use). A failed draw stops the operation with
 * -1 and zeroed outputs, so no key or ciphertext comes from an unfilled buffer.
 */
#include "sdk/crypto/kem/kyber512.h"

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/kem/zyr_kem_random.h"
#include "sdk/crypto/sig/fips202/fips202.h"

#include <cstring>

namespace zyr {

namespace {

constexpr int SYM = KYBER512_SYMBYTES;

void hash_h(uint8_t out[32], const uint8_t *in, size_t inlen)
{
    SHA3_256(out, in, inlen);
}

// The cast narrows the length to 32 bits; the callers here pass 32 or 64 bytes.
void hash_g(uint8_t out[64], const uint8_t *in, size_t inlen)
{
    sha3_512(out, in, (uint32_t)inlen);
}

void kdf(uint8_t out[KYBER512_SSBYTES], const uint8_t in[2 * SYM])
{
    shake256(out, KYBER512_SSBYTES, in, 2 * SYM);
}

} // namespace

// Expands d into a public seed for the matrix and a secret seed for the noise, then computes t =
// A*s + e in the NTT domain. The same d gives the same pair again.
void pqcrystals_kyber512_ref_indcpa_keypair_derand(uint8_t pk[KYBER512_PUBLICKEYBYTES],
                                                   uint8_t sk[KYBER512_INDCPA_SECRETKEYBYTES],
                                                   const uint8_t d[KYBER512_SYMBYTES])
{
    uint8_t buf[2 * SYM];
    const uint8_t *publicseed = buf, *noiseseed = buf + SYM;
    kyber_polyvec a[KYBER512_K], e, pkpv, skpv;
    uint8_t nonce = 0;

    hash_g(buf, d, SYM);
    pqcrystals_kyber512_ref_gen_matrix(a, publicseed, 0);
    // One nonce counter runs through both loops, 0 and 1 for s, then 2 and 3 for e, so no two
    // polynomials draw the same noise from the shared seed.
    for (auto &p : skpv.vec)
        pqcrystals_kyber512_ref_poly_getnoise_eta1(&p, noiseseed, nonce++);
    for (auto &p : e.vec)
        pqcrystals_kyber512_ref_poly_getnoise_eta1(&p, noiseseed, nonce++);
    pqcrystals_kyber512_ref_polyvec_ntt(&skpv);
    pqcrystals_kyber512_ref_polyvec_ntt(&e);
    for (int i = 0; i < KYBER512_K; i++) {
        pqcrystals_kyber512_ref_polyvec_pointwise_acc_montgomery(&pkpv.vec[i], &a[i], &skpv);
        // Montgomery products carry an extra factor of 2^-16. This cancels it, so that the product
        // can be added to e, which has no such factor.
        pqcrystals_kyber512_ref_poly_tomont(&pkpv.vec[i]);
    }
    pqcrystals_kyber512_ref_polyvec_add(&pkpv, &pkpv, &e);
    pqcrystals_kyber512_ref_polyvec_reduce(&pkpv);

    // s is stored already transformed, which is why indcpa_dec applies no NTT to it.
    pqcrystals_kyber512_ref_polyvec_tobytes(sk, &skpv);
    pqcrystals_kyber512_ref_polyvec_tobytes(pk, &pkpv);
    memcpy(pk + KYBER512_POLYVECBYTES, publicseed, SYM);
    // Only the noise half is wiped, as the other half has just been copied into pk.
    zyr_memzero_secure(buf + SYM, SYM);
    zyr_memzero_secure(&skpv, sizeof skpv);
    zyr_memzero_secure(&e, sizeof e);
}

int pqcrystals_kyber512_ref_indcpa_keypair(uint8_t pk[KYBER512_PUBLICKEYBYTES],
                                           uint8_t sk[KYBER512_INDCPA_SECRETKEYBYTES])
{
    uint8_t d[SYM];
    if (zyr_kem_randombytes(d, SYM) != 0)
        return -1;
    pqcrystals_kyber512_ref_indcpa_keypair_derand(pk, sk, d);
    zyr_memzero_secure(d, sizeof d);
    return 0;
}

// Deterministic: m, pk and coins fix every byte of c. Decapsulation relies on this when it
// encrypts again and compares.
void pqcrystals_kyber512_ref_indcpa_enc(uint8_t c[KYBER512_CIPHERTEXTBYTES], const uint8_t m[KYBER512_SYMBYTES],
                                        const uint8_t pk[KYBER512_PUBLICKEYBYTES],
                                        const uint8_t coins[KYBER512_SYMBYTES])
{
    kyber_polyvec sp, pkpv, ep, at[KYBER512_K], b;
    kyber_poly v, k, epp;
    uint8_t nonce = 0;

    // t-hat is taken as decoded: 12-bit values up to 4095 are used unreduced.
    pqcrystals_kyber512_ref_polyvec_frombytes(&pkpv, pk);
    const uint8_t *seed = pk + KYBER512_POLYVECBYTES;
    pqcrystals_kyber512_ref_poly_frommsg(&k, m);
    // The 1 asks for the transposed matrix, where key generation uses 0. The pairing is needed for
    // the matrix terms to cancel in indcpa_dec.
    pqcrystals_kyber512_ref_gen_matrix(at, seed, 1);

    for (auto &p : sp.vec)
        pqcrystals_kyber512_ref_poly_getnoise_eta1(&p, coins, nonce++);
    for (auto &p : ep.vec)
        pqcrystals_kyber512_ref_poly_getnoise_eta2(&p, coins, nonce++);
    pqcrystals_kyber512_ref_poly_getnoise_eta2(&epp, coins, nonce++);

    pqcrystals_kyber512_ref_polyvec_ntt(&sp);
    for (int i = 0; i < KYBER512_K; i++)
        pqcrystals_kyber512_ref_polyvec_pointwise_acc_montgomery(&b.vec[i], &at[i], &sp);
    pqcrystals_kyber512_ref_polyvec_pointwise_acc_montgomery(&v, &pkpv, &sp);
    // Noise and message are in the ordinary domain, so the products have to be brought back before
    // the additions below. This inverse also removes the Montgomery factor, so no poly_tomont is
    // needed.
    pqcrystals_kyber512_ref_polyvec_invntt_tomont(&b);
    pqcrystals_kyber512_ref_poly_invntt_tomont(&v);

    pqcrystals_kyber512_ref_polyvec_add(&b, &b, &ep);
    pqcrystals_kyber512_ref_poly_add(&v, &v, &epp);
    pqcrystals_kyber512_ref_poly_add(&v, &v, &k);
    pqcrystals_kyber512_ref_polyvec_reduce(&b);
    pqcrystals_kyber512_ref_poly_reduce(&v);

    pqcrystals_kyber512_ref_polyvec_compress(c, &b);
    pqcrystals_kyber512_ref_poly_compress(c + KYBER512_POLYVECCOMPRESSEDBYTES, &v);
    zyr_memzero_secure(&sp, sizeof sp);
    zyr_memzero_secure(&k, sizeof k);
}

void pqcrystals_kyber512_ref_indcpa_dec(uint8_t m[KYBER512_SYMBYTES], const uint8_t c[KYBER512_CIPHERTEXTBYTES],
                                        const uint8_t sk[KYBER512_INDCPA_SECRETKEYBYTES])
{
    kyber_polyvec b, skpv;
    kyber_poly v, mp;
    pqcrystals_kyber512_ref_polyvec_decompress(&b, c);
    pqcrystals_kyber512_ref_poly_decompress(&v, c + KYBER512_POLYVECCOMPRESSEDBYTES);
    pqcrystals_kyber512_ref_polyvec_frombytes(&skpv, sk);

    pqcrystals_kyber512_ref_polyvec_ntt(&b);
    pqcrystals_kyber512_ref_polyvec_pointwise_acc_montgomery(&mp, &skpv, &b);
    pqcrystals_kyber512_ref_poly_invntt_tomont(&mp);
    // v - s*u leaves the encoded message plus small noise, and poly_tomsg then rounds each
    // coefficient to one bit.
    pqcrystals_kyber512_ref_poly_sub(&mp, &v, &mp);
    pqcrystals_kyber512_ref_poly_reduce(&mp);
    pqcrystals_kyber512_ref_poly_tomsg(m, &mp);
    zyr_memzero_secure(&skpv, sizeof skpv);
    zyr_memzero_secure(&mp, sizeof mp);
}

// Gathers the differences without an early exit, so the time does not depend on where the buffers
// differ. Returns 0 when they are equal and 1 otherwise: r = 0 stays 0, while r from 1 to 255,
// negated as 64 bits, has its top bit set, and the shift brings that down to 1.
int pqcrystals_kyber512_ref_verify(const uint8_t *a, const uint8_t *b, size_t len)
{
    uint8_t r = 0;
    for (size_t i = 0; i < len; i++)
        r = (uint8_t)(r | (a[i] ^ b[i]));
    return (int)((-(uint64_t)r) >> 63);
}

// b has to be 0 or 1. With 1 the mask is 0xFF and r ^ (x ^ r) gives x; with 0 r keeps its value; 2
// would give 0xFE and mix bits of both.
void pqcrystals_kyber512_ref_cmov(uint8_t *r, const uint8_t *x, size_t len, uint8_t b)
{
    uint8_t mask = (uint8_t)-b;
    for (size_t i = 0; i < len; i++)
        r[i] = (uint8_t)(r[i] ^ (mask & (x[i] ^ r[i])));
}

void pqcrystals_kyber512_ref_keypair_derand(uint8_t pk[KYBER512_PUBLICKEYBYTES], uint8_t sk[KYBER512_SECRETKEYBYTES],
                                            const uint8_t coins[2 * KYBER512_SYMBYTES])
{
    pqcrystals_kyber512_ref_indcpa_keypair_derand(pk, sk, coins);
    // Layout of sk: s at 0, pk at 768, the hash of pk at 1568 and z at 1600. Decapsulation reads
    // the parts by the same offsets.
    memcpy(sk + KYBER512_INDCPA_SECRETKEYBYTES, pk, KYBER512_PUBLICKEYBYTES);
    hash_h(sk + KYBER512_SECRETKEYBYTES - 2 * SYM, pk, KYBER512_PUBLICKEYBYTES);
    memcpy(sk + KYBER512_SECRETKEYBYTES - SYM, coins + SYM, SYM);
}

int pqcrystals_kyber512_ref_keypair(uint8_t pk[KYBER512_PUBLICKEYBYTES], uint8_t sk[KYBER512_SECRETKEYBYTES])
{
    // Drawn in this order: d, then z.
    uint8_t coins[2 * SYM];
    int rc = -1;
    // The second draw runs only if the first succeeded, and no key is derived unless both did.
    if (zyr_kem_randombytes(coins, SYM) == 0 && zyr_kem_randombytes(coins + SYM, SYM) == 0) {
        pqcrystals_kyber512_ref_keypair_derand(pk, sk, coins);
        rc = 0;
    } else {
        memset(pk, 0, KYBER512_PUBLICKEYBYTES);
        memset(sk, 0, KYBER512_SECRETKEYBYTES);
    }
    zyr_memzero_secure(coins, sizeof coins);
    return rc;
}

void pqcrystals_kyber512_ref_enc_derand(uint8_t ct[KYBER512_CIPHERTEXTBYTES], uint8_t ss[KYBER512_SSBYTES],
                                        const uint8_t pk[KYBER512_PUBLICKEYBYTES],
                                        const uint8_t coins[KYBER512_SYMBYTES])
{
    uint8_t buf[2 * SYM], kr[2 * SYM];
    hash_h(buf, coins, SYM); // the raw system bytes never leave the operation
    hash_h(buf + SYM, pk, KYBER512_PUBLICKEYBYTES);
    // The first half of kr is the pre-key and the second the encryption coins, both bound to the
    // message and to this public key.
    hash_g(kr, buf, 2 * SYM);
    pqcrystals_kyber512_ref_indcpa_enc(ct, buf, pk, kr + SYM);
    // Overwrites the coins, so it has to come after indcpa_enc has used them. ss then depends on
    // the pre-key and the whole ciphertext.
    hash_h(kr + SYM, ct, KYBER512_CIPHERTEXTBYTES);
    kdf(ss, kr);
    zyr_memzero_secure(buf, sizeof buf);
    zyr_memzero_secure(kr, sizeof kr);
}

int pqcrystals_kyber512_ref_enc(uint8_t ct[KYBER512_CIPHERTEXTBYTES], uint8_t ss[KYBER512_SSBYTES],
                                const uint8_t pk[KYBER512_PUBLICKEYBYTES])
{
    uint8_t coins[SYM];
    if (zyr_kem_randombytes(coins, SYM) != 0) {
        memset(ct, 0, KYBER512_CIPHERTEXTBYTES);
        memset(ss, 0, KYBER512_SSBYTES);
        return -1;
    }
    pqcrystals_kyber512_ref_enc_derand(ct, ss, pk, coins);
    zyr_memzero_secure(coins, sizeof coins);
    return 0;
}

int pqcrystals_kyber512_ref_dec(uint8_t ss[KYBER512_SSBYTES], const uint8_t ct[KYBER512_CIPHERTEXTBYTES],
                                const uint8_t sk[KYBER512_SECRETKEYBYTES])
{
    uint8_t buf[2 * SYM], kr[2 * SYM], cmp[KYBER512_CIPHERTEXTBYTES];
    const uint8_t *pk = sk + KYBER512_INDCPA_SECRETKEYBYTES;

    // Recovers the message in its already hashed form, so unlike in enc_derand it is not hashed
    // again.
    pqcrystals_kyber512_ref_indcpa_dec(buf, ct, sk);
    memcpy(buf + SYM, sk + KYBER512_SECRETKEYBYTES - 2 * SYM, SYM);
    hash_g(kr, buf, 2 * SYM);
    pqcrystals_kyber512_ref_indcpa_enc(cmp, buf, pk, kr + SYM);
    int fail = pqcrystals_kyber512_ref_verify(ct, cmp, KYBER512_CIPHERTEXTBYTES);
    hash_h(kr + SYM, ct, KYBER512_CIPHERTEXTBYTES);
    // After a mismatch z replaces the pre-key without a branch. The steps and the return value are
    // the same either way, so a mismatch shows only as a differing secret.
    pqcrystals_kyber512_ref_cmov(kr, sk + KYBER512_SECRETKEYBYTES - SYM, SYM, (uint8_t)fail);
    kdf(ss, kr);
    zyr_memzero_secure(buf, sizeof buf);
    zyr_memzero_secure(kr, sizeof kr);
    return 0;
}

} // namespace zyr
