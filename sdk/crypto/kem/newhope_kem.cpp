/*
 * NewHope1024 CPA public-key encryption and the CPA KEM over it. Draws: 32
 * bytes per key pair (expanded after the domain byte 1) and per
 * encapsulation (after the domain byte 2); the raw draws never leave.
 */
#include "sdk/crypto/kem/newhope.h"

#include "sdk/core/zyr_common.h"
#include "sdk/crypto/kem/zyr_kem_random.h"
#include "sdk/crypto/sig/fips202/fips202.h"

#include <cstring>

namespace zyr::newhope {

namespace {
// Builds a CPA-secure encryption scheme from the polynomial layer and wraps it as a key
// encapsulation. cpapke_keypair publishes b = a*s + e and keeps s, both in the transform domain;
// cpapke_enc hides a message in v' = b*s' + e'' + m and sends it with u = a*s' + e'; cpapke_dec
// removes most of the mask with s*u. The KEM calls draw the message, run that encryption and hash
// the message into the shared secret. No state is kept between calls, so both sides must expand
// seeds and nonces identically.
constexpr int SYM = NEWHOPE_SYMBYTES;
} // namespace

int cpapke_keypair(uint8_t pk[NEWHOPE_PUBLICKEYBYTES], uint8_t sk[NEWHOPE_SECRETKEYBYTES])
{
    uint8_t z[2 * SYM];
    z[0] = 0x01;
    if (zyr_kem_randombytes(z + 1, SYM) != 0)
        return -1;
    // Input and output share z, so shake256 must absorb all 33 bytes before it writes the 64
    // output bytes: public seed first, noise seed second.
    shake256(z, 2 * SYM, z, SYM + 1);
    const uint8_t *publicseed = z, *noiseseed = z + SYM;

    newhope_poly ahat, shat, ehat, bhat;
    // The uniform polynomial is taken as already transformed, so no NTT is applied to it here or
    // in cpapke_enc.
    poly_newhope_uniform(&ahat, publicseed);
    // Nonces 0 and 1 keep secret and error independent although both come from one seed.
    poly_newhope_sample(&shat, noiseseed, 0);
    poly_newhope_ntt_newhope(&shat);
    poly_newhope_sample(&ehat, noiseseed, 1);
    poly_newhope_ntt_newhope(&ehat);
    poly_newhope_mul_pointwise(&bhat, &shat, &ahat);
    poly_newhope_add(&bhat, &ehat, &bhat);

    poly_newhope_tobytes(sk, &shat);
    poly_newhope_tobytes(pk, &bhat);
    memcpy(pk + NEWHOPE_POLYBYTES, publicseed, SYM);
    zyr_memzero_secure(z, sizeof z);
    zyr_memzero_secure(&shat, sizeof shat);
    zyr_memzero_secure(&ehat, sizeof ehat);
    return 0;
}

// Deterministic in m, pk and coins. Coins must be fresh for each message, because all three noise
// polynomials derive from them.
void cpapke_enc(uint8_t c[NEWHOPE_CIPHERTEXTBYTES], const uint8_t m[NEWHOPE_SYMBYTES],
                const uint8_t pk[NEWHOPE_PUBLICKEYBYTES], const uint8_t coins[NEWHOPE_SYMBYTES])
{
    newhope_poly v, bhat, ahat, sprime, eprime, eprimeprime, uhat, vprime;
    poly_newhope_frommsg(&v, m);
    poly_newhope_frombytes(&bhat, pk);
    poly_newhope_uniform(&ahat, pk + NEWHOPE_POLYBYTES);

    poly_newhope_sample(&sprime, coins, 0);
    poly_newhope_sample(&eprime, coins, 1);
    poly_newhope_sample(&eprimeprime, coins, 2);
    poly_newhope_ntt_newhope(&sprime);
    poly_newhope_ntt_newhope(&eprime);

    poly_newhope_mul_pointwise(&uhat, &ahat, &sprime);
    poly_newhope_add(&uhat, &uhat, &eprime);
    poly_newhope_mul_pointwise(&vprime, &bhat, &sprime);
    // Back to coefficient form before e'' and the message are added: both are plain coefficients,
    // and compression rounds coefficients.
    poly_newhope_invntt_newhope(&vprime);
    poly_newhope_add(&vprime, &vprime, &eprimeprime);
    poly_newhope_add(&vprime, &vprime, &v);

    poly_newhope_tobytes(c, &uhat);
    poly_newhope_compress(c + NEWHOPE_POLYBYTES, &vprime);
    zyr_memzero_secure(&sprime, sizeof sprime);
    zyr_memzero_secure(&v, sizeof v);
}

void cpapke_dec(uint8_t m[NEWHOPE_SYMBYTES], const uint8_t c[NEWHOPE_CIPHERTEXTBYTES],
                const uint8_t sk[NEWHOPE_SECRETKEYBYTES])
{
    newhope_poly shat, uhat, vprime, tmp;
    poly_newhope_frombytes(&shat, sk);
    poly_newhope_frombytes(&uhat, c);
    poly_newhope_decompress(&vprime, c + NEWHOPE_POLYBYTES);
    poly_newhope_mul_pointwise(&tmp, &shat, &uhat);
    poly_newhope_invntt_newhope(&tmp);
    // Leaves s*e' - e*s' - e'' - m plus rounding error. The minus sign on m is harmless, since
    // -6144 mod 12289 is 6145, still next to q/2.
    poly_newhope_sub(&tmp, &tmp, &vprime);
    poly_newhope_tomsg(m, &tmp);
    zyr_memzero_secure(&shat, sizeof shat);
    zyr_memzero_secure(&tmp, sizeof tmp);
}

int crypto_kem_enc(uint8_t ct[NEWHOPE_CIPHERTEXTBYTES], uint8_t ss[NEWHOPE_SYMBYTES],
                   const uint8_t pk[NEWHOPE_PUBLICKEYBYTES])
{
    uint8_t buf[2 * SYM];
    buf[0] = 0x02;
    if (zyr_kem_randombytes(buf + 1, SYM) != 0)
        return -1;
    shake256(buf, 2 * SYM, buf, SYM + 1); // message, then coins
    cpapke_enc(ct, buf, pk, buf + SYM);
    shake256(ss, SYM, buf, SYM);
    zyr_memzero_secure(buf, sizeof buf);
    return 0;
}

int crypto_kem_dec(uint8_t ss[NEWHOPE_SYMBYTES], const uint8_t ct[NEWHOPE_CIPHERTEXTBYTES],
                   const uint8_t sk[NEWHOPE_SECRETKEYBYTES])
{
    uint8_t m[SYM];
    cpapke_dec(m, ct, sk);
    // Must match the hash in crypto_kem_enc. The return value is 0 whatever ct holds; a wrong
    // message just gives a different secret.
    shake256(ss, SYM, m, SYM);
    zyr_memzero_secure(m, sizeof m);
    return 0;
}

} // namespace zyr::newhope
