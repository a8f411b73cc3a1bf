/*
 * MSR LN16 key exchange. Alice: b = a*s + e (transform domain); Bob:
 * u = a*s' + e', v = b*s' + e'' (normal domain), reconciliation vector r
 * from v with fresh dithering, key = Rec(v, r); Alice: key = Rec(u*s, r).
 * The two sides' v and u*s differ by e*s' + e'' - e'*s, small enough for the
 * four-dimensional reconciliation to agree.
 */
#include "sdk/crypto/kem/msrln.h"

#include "sdk/core/zyr_common.h"
#include "sdk/crypto/kem/newhope.h"
#include "sdk/crypto/kem/zyr_kem_random.h"
#include "sdk/crypto/sig/fips202/fips202.h"

#include <cstdlib>
#include <cstring>

namespace zyr::msrln {

namespace {

constexpr int32_t Q = MSRLN_Q;
// Three bytes, or 24 bits, for each of the 1024 noise values.
constexpr size_t ERROR_BYTES = 3072;

// (x mod q) of u32 values into a transform-layer polynomial.
void s_to_poly(newhope_poly *p, const uint32_t *x)
{
    // Reduces whatever the 14-bit decoding delivers; such values can reach 16383, above q.
    for (int i = 0; i < MSRLN_N; i++)
        p->coeffs[i] = (uint16_t)(x[i] % Q);
}

void s_noise_to_poly(newhope_poly *p, const int32_t *e)
{
    // Adding q makes the values positive for the unsigned coefficients: -12..12 becomes
    // 12277..12301. Those of q or more are still valid residues.
    for (int i = 0; i < MSRLN_N; i++)
        p->coeffs[i] = (uint16_t)(e[i] + Q);
}

void s_from_poly(uint32_t *x, const newhope_poly *p)
{
    for (int i = 0; i < MSRLN_N; i++)
        x[i] = p->coeffs[i] % Q;
}

// A fresh noise polynomial in the transform domain; false when the source failed.
bool s_noise_ntt(newhope_poly *p)
{
    int32_t e[MSRLN_N];
    if (get_error(e) != 0)
        return false;
    s_noise_to_poly(p, e);
    // e is the noise in plain form, so the stack copy is wiped once the polynomial holds it.
    zyr_memzero_secure(e, sizeof e);
    poly_newhope_ntt_newhope(p);
    return true;
}

int32_t s_abs(int32_t v)
{
    // The mask is -1 for negative v, so the result is ~v + 1 = -v; otherwise v passes unchanged.
    // There is no branch on the value.
    int32_t mask = v >> 31;
    return (v ^ mask) - mask;
}

// Distance of x to the nearest multiple of 2q; v0, v1: the two closest lattice points.
int32_t s_f(int32_t *v0, int32_t *v1, int32_t x)
{
    // 2730 / 2^25 is slightly below 1/q, so the quotient can be one too small; the sign mask then
    // adds the missing one. x = 12289 first gives 0, the remainder exceeds q - 1, and t becomes 1.
    int32_t b = x * 2730; // t = x / q, exact for 0 <= x < 8q + 8
    int32_t t = b >> 25;
    b = x - t * Q;
    b = (Q - 1) - b;
    b >>= 31;
    t -= b;
    int32_t r = t & 1;
    *v0 = (t >> 1) + r; // round(x / 2q)
    // v1 is the same rounding with x moved down by q, that is round((x - q) / 2q). It belongs to
    // the second set of lattice points, which lies half a step away in all four coordinates.
    t -= 1;
    r = t & 1;
    *v1 = (t >> 1) + r;
    return s_abs(x - (*v0) * 2 * Q);
}

// Distance of x to the nearest multiple of 8q, with the same corrected quotient as in s_f. The
// values from Rec lie between 7q and 24q, so the product with 2730 fits int32_t.
int32_t s_g(int32_t x)
{
    int32_t b = x * 2730; // t = x / 4q
    int32_t t = b >> 27;
    b = x - t * 4 * Q;
    b = (4 * Q - 1) - b;
    b >>= 31;
    t -= b;
    int32_t c = t & 1;
    t = (t >> 1) + c; // round(x / 8q)
    t *= 8 * Q;
    return s_abs(t - x);
}

int32_t s_ld_decode(const int32_t x[4])
{
    // The bit is 1 when the four distances add up to less than 8q, which makes the difference
    // negative and its sign bit 1.
    int32_t t = s_g(x[0]) + s_g(x[1]) + s_g(x[2]) + s_g(x[3]) - 8 * Q;
    return (t >> 31) & 1;
}

} // namespace

PLatticeCryptoStruct LatticeCrypto_allocate()
{
    // Returns null when memory runs out. The callbacks are null until LatticeCrypto_initialize
    // sets them, and the block, which comes from calloc, belongs to the caller.
    return (PLatticeCryptoStruct)calloc(1, sizeof(LatticeCryptoStruct));
}

int LatticeCrypto_initialize(PLatticeCryptoStruct ctx)
{
    if (!ctx)
        return -1;
    ctx->random_bytes = zyr_kem_randombytes;
    ctx->extendable_output = MSRLN_generate_a;
    ctx->stream_output = MSRLN_get_error;
    return 0;
}

void encode_A(const uint32_t pk[MSRLN_N], const uint8_t seed[MSRLN_SEED_BYTES], uint8_t m[MSRLN_PKA_BYTES])
{
    zyr_pack14(m, pk);
    memcpy(m + NEWHOPE_POLYBYTES, seed, MSRLN_SEED_BYTES);
}

void decode_A(const uint8_t m[MSRLN_PKA_BYTES], uint32_t pk[MSRLN_N], uint8_t seed[MSRLN_SEED_BYTES])
{
    zyr_unpack14(pk, m);
    memcpy(seed, m + NEWHOPE_POLYBYTES, MSRLN_SEED_BYTES);
}

void encode_B(const uint32_t pk[MSRLN_N], const uint32_t r[MSRLN_N], uint8_t m[MSRLN_PKB_BYTES])
{
    zyr_pack14(m, pk);
    // The values are not masked here, so they must be 0..3, as HelpRec delivers them. 1, 2, 3, 0
    // pack to 0x39.
    for (int i = 0; i < MSRLN_N / 4; i++)
        m[NEWHOPE_POLYBYTES + i] = (uint8_t)(r[4 * i] | (r[4 * i + 1] << 2) | (r[4 * i + 2] << 4) | (r[4 * i + 3] << 6));
}

void decode_B(const uint8_t m[MSRLN_PKB_BYTES], uint32_t pk[MSRLN_N], uint32_t r[MSRLN_N])
{
    zyr_unpack14(pk, m);
    for (int i = 0; i < MSRLN_N / 4; i++)
        for (int k = 0; k < 4; k++)
            r[4 * i + k] = (m[NEWHOPE_POLYBYTES + i] >> (2 * k)) & 3;
}

int MSRLN_generate_a(const uint8_t *seed, size_t seed_bytes, uint32_t *a)
{
    uint64_t state[25] = {};
    // 16 blocks hold 1344 candidates, of which three quarters pass, about 1008. A refill is
    // therefore common.
    uint8_t buf[16 * SHAKE128_RATE];
    shake128_absorb(state, seed, (uint32_t)seed_bytes);
    shake128_squeezeblocks(buf, 16, state);
    size_t pos = 0, last = sizeof buf - 2;
    for (unsigned taken = 0; taken < MSRLN_N;) {
        // last is the final offset at which a two-byte read still fits. Block lengths are even, so
        // no candidate spans a refill.
        if (pos > last) {
            shake128_squeezeblocks(buf, 1, state);
            pos = 0;
            last = SHAKE128_RATE - 2;
        }
        uint32_t v = (buf[pos] | (uint32_t)buf[pos + 1] << 8) & 0x3FFF;
        // Rejecting values from q to 16383, instead of reducing them, keeps the coefficients
        // uniform.
        if (v < (uint32_t)Q)
            a[taken++] = v;
        pos += 2;
    }
    return 0;
}

int generate_a(uint32_t a[MSRLN_N], const uint8_t seed[MSRLN_SEED_BYTES])
{
    return MSRLN_generate_a(seed, MSRLN_SEED_BYTES, a);
}

int MSRLN_get_error(uint8_t *out, size_t len)
{
    return zyr_kem_randombytes(out, (uint32_t)len) == 0 ? 0 : -1;
}

void get_error_from_bytes(int32_t e[MSRLN_N], const uint8_t s[ERROR_BYTES])
{
    auto hw = [](unsigned x) { return (int32_t)__builtin_popcount(x); };
    for (int i = 0; i < 256; i++) {
        // The first 1024 bytes serve values 0 to 511 and the next 1024 serve 512 to 1023. The last
        // 1024 are shared: low nibbles go to the first half, high nibbles to the second. A value
        // is thus the bit count of 12 bits minus that of 12 others; FF with nibble F against zeros
        // gives 12.
        const uint8_t *lo = s + 4 * i, *hi = s + 1024 + 4 * i, *mix = s + 2048 + 4 * i;
        e[2 * i] = hw(lo[0]) + hw(mix[0] & 0x0F) - hw(lo[1]) - hw(mix[1] & 0x0F);
        e[2 * i + 1] = hw(lo[2]) + hw(mix[2] & 0x0F) - hw(lo[3]) - hw(mix[3] & 0x0F);
        e[2 * i + 512] = hw(hi[0]) + hw(mix[0] >> 4) - hw(hi[1]) - hw(mix[1] >> 4);
        e[2 * i + 513] = hw(hi[2]) + hw(mix[2] >> 4) - hw(hi[3]) - hw(mix[3] >> 4);
    }
}

int get_error(int32_t e[MSRLN_N])
{
    uint8_t s[ERROR_BYTES];
    // On failure e is left as it was.
    if (MSRLN_get_error(s, sizeof s) != 0)
        return -1;
    get_error_from_bytes(e, s);
    zyr_memzero_secure(s, sizeof s);
    return 0;
}

void HelpRec(const uint32_t v[MSRLN_N], uint32_t r[MSRLN_N], const uint8_t dither[32])
{
    for (int i = 0; i < 256; i++) {
        // One dither bit serves the four coordinates of a group. With v scaled by 8, adding 4
        // shifts it by half a unit.
        int32_t rbit = (dither[i >> 3] >> (i & 7)) & 1;
        int32_t v0[4], v1[4], k = 0;
        for (int j = 0; j < 4; j++)
            k += s_f(&v0[j], &v1[j], 8 * (int32_t)v[256 * j + i] + 4 * rbit);
        // k is the summed distance to the first candidate point. Below 2q the mask is 0 and v0 is
        // taken, otherwise v1; the selection itself does not branch.
        k = (2 * Q - 1 - k) >> 31; // all ones when the far point is closer
        int32_t t[4];
        for (int j = 0; j < 4; j++)
            t[j] = ((~k) & v0[j]) ^ (k & v1[j]);
        // Writes the chosen point in the lattice basis modulo 4, so two bits per value suffice. In
        // the last coordinate, -k adds 1 when the shifted set was chosen.
        r[i] = (uint32_t)((t[0] - t[3]) & 3);
        r[256 + i] = (uint32_t)((t[1] - t[3]) & 3);
        r[512 + i] = (uint32_t)((t[2] - t[3]) & 3);
        r[768 + i] = (uint32_t)((-k + 2 * t[3]) & 3);
    }
}

void Rec(const uint32_t v[MSRLN_N], const uint32_t r[MSRLN_N], uint8_t key[MSRLN_SHAREDKEY_BYTES])
{
    memset(key, 0, MSRLN_SHAREDKEY_BYTES);
    for (int i = 0; i < 256; i++) {
        int32_t r3 = (int32_t)r[768 + i];
        int32_t t[4];
        // Subtracts the point described by r, in units where 8q is one whole step. The 16q is two
        // whole steps: it leaves the distances unchanged and keeps the values positive, since at
        // most 9q is subtracted. With v and r all zero, the distances are 0 and the key bit is 1.
        for (int j = 0; j < 3; j++)
            t[j] = 16 * Q + 8 * (int32_t)v[256 * j + i] - Q * (2 * (int32_t)r[256 * j + i] + r3);
        t[3] = 16 * Q + 8 * (int32_t)v[768 + i] - Q * r3;
        key[i >> 3] = (uint8_t)(key[i >> 3] | (s_ld_decode(t) << (i & 7)));
    }
}

int MSRLN_KeyGeneration_A(uint32_t secret_a[MSRLN_N], uint8_t public_a[MSRLN_PKA_BYTES], PLatticeCryptoStruct ctx)
{
    if (!ctx)
        return -1;
    uint8_t seed[MSRLN_SEED_BYTES];
    uint32_t a[MSRLN_N], b[MSRLN_N];
    newhope_poly ahat, s, e, bhat;
    int rc = -1;
    // The draws come first, so when one fails neither output has been touched.
    if (zyr_kem_randombytes(seed, sizeof seed) == 0 && s_noise_ntt(&s) && s_noise_ntt(&e)) {
        generate_a(a, seed);
        s_to_poly(&ahat, a);
        poly_newhope_mul_pointwise(&bhat, &ahat, &s);
        poly_newhope_add(&bhat, &bhat, &e);
        s_from_poly(b, &bhat);
        encode_A(b, seed, public_a);
        // The secret stays in the transform domain, so MSRLN_SecretAgreement_A can multiply with
        // it directly.
        s_from_poly(secret_a, &s);
        rc = 0;
    }
    zyr_memzero_secure(&s, sizeof s);
    zyr_memzero_secure(&e, sizeof e);
    zyr_memzero_secure(seed, sizeof seed);
    return rc;
}

int MSRLN_SecretAgreement_B(const uint8_t public_a[MSRLN_PKA_BYTES], uint8_t shared_b[MSRLN_SHAREDKEY_BYTES],
                            uint8_t public_b[MSRLN_PKB_BYTES], PLatticeCryptoStruct ctx)
{
    if (!ctx)
        return -1;
    uint8_t seed[MSRLN_SEED_BYTES], dither[32];
    uint32_t pk[MSRLN_N], a[MSRLN_N], u[MSRLN_N], v[MSRLN_N], r[MSRLN_N];
    // This error is added to v after the inverse transform, so it is drawn in plain form and not
    // through s_noise_ntt.
    int32_t e2[MSRLN_N];
    newhope_poly ahat, bhat, s1, e1, uhat, vp, epp;
    int rc = -1;
    decode_A(public_a, pk, seed);
    if (s_noise_ntt(&s1) && s_noise_ntt(&e1) && get_error(e2) == 0 && zyr_kem_randombytes(dither, 32) == 0) {
        generate_a(a, seed);
        s_to_poly(&ahat, a);
        s_to_poly(&bhat, pk);
        poly_newhope_mul_pointwise(&uhat, &ahat, &s1);
        poly_newhope_add(&uhat, &uhat, &e1);
        s_from_poly(u, &uhat);

        poly_newhope_mul_pointwise(&vp, &bhat, &s1);
        poly_newhope_invntt_newhope(&vp);
        s_noise_to_poly(&epp, e2);
        poly_newhope_add(&vp, &vp, &epp);
        s_from_poly(v, &vp);

        // HelpRec must run before Rec, as Bob derives his own key from v and the r he sends. Alice
        // repeats Rec with the same r on her nearby value.
        HelpRec(v, r, dither);
        Rec(v, r, shared_b);
        encode_B(u, r, public_b);
        rc = 0;
    }
    // The wipes run on the failure path too, because an early draw may have succeeded before a
    // later one failed.
    zyr_memzero_secure(&s1, sizeof s1);
    zyr_memzero_secure(&e1, sizeof e1);
    zyr_memzero_secure(e2, sizeof e2);
    zyr_memzero_secure(&vp, sizeof vp);
    zyr_memzero_secure(v, sizeof v);
    zyr_memzero_secure(dither, sizeof dither);
    return rc;
}

int MSRLN_SecretAgreement_A(const uint8_t public_b[MSRLN_PKB_BYTES], const uint32_t secret_a[MSRLN_N],
                            uint8_t shared_a[MSRLN_SHAREDKEY_BYTES])
{
    uint32_t u[MSRLN_N], r[MSRLN_N], w[MSRLN_N];
    newhope_poly uhat, s, wp;
    decode_B(public_b, u, r);
    s_to_poly(&uhat, u);
    s_to_poly(&s, secret_a);
    poly_newhope_mul_pointwise(&wp, &uhat, &s);
    // Only the product with s is needed here. Bob's u is already in the transform domain, and Rec
    // works on the plain coefficients.
    poly_newhope_invntt_newhope(&wp);
    s_from_poly(w, &wp);
    Rec(w, r, shared_a);
    zyr_memzero_secure(&s, sizeof s);
    zyr_memzero_secure(&wp, sizeof wp);
    zyr_memzero_secure(w, sizeof w);
    return 0;
}

} // namespace zyr::msrln
