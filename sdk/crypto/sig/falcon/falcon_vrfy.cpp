/*
 * Falcon arithmetic modulo q = 12289: the number-theoretic transform in
 * Montgomery form (R = 2^16), the verification equation with its norm check,
 * the public key h = g/f, and the recomputation of G = g*F/f for signing.
 * Everything is exact 32-bit integer arithmetic without division.
 */
#include "sdk/crypto/sig/falcon/falcon_inner.h"

namespace zyr_falcon {

namespace {

#include "sdk/crypto/sig/falcon/falcon_ntt_tables.inc"

constexpr uint32_t Q = 12289;
constexpr uint32_t Q0I = 12287;  /* -1/q mod 2^16 */
constexpr uint32_t R = 4091;     /* 2^16 mod q */
constexpr uint32_t R2 = 10952;   /* 2^32 mod q */

// Accepts -q..q-1 and returns 0..q-1, since q is added at most once; -3 becomes 12286.
inline uint32_t mq_conv_small(int x)
{
    uint32_t y = (uint32_t)x;
    y += Q & -(y >> 31);
    return y;
}

// Both operands must be below q. The difference wraps when the sum is under q, and its top bit
// then adds q back: 12288 + 5 gives 4.
inline uint32_t mq_add(uint32_t x, uint32_t y)
{
    uint32_t d = x + y - Q;
    d += Q & -(d >> 31);
    return d;
}

inline uint32_t mq_sub(uint32_t x, uint32_t y)
{
    uint32_t d = x - y;
    d += Q & -(d >> 31);
    return d;
}

// Halves modulo q. An odd x first gains the odd q so that the shift is exact: 3 becomes 6146, and
// 2 * 6146 = 3 mod q.
inline uint32_t mq_rshift1(uint32_t x)
{
    x += Q & -(x & 1);
    return x >> 1;
}

// Returns x*y/2^16 mod q for x, y below q. Adding w clears the low 16 bits, the sum fits in 32
// bits, and the shifted value is below 2q, so a single subtraction is enough.
inline uint32_t mq_montymul(uint32_t x, uint32_t y)
{
    uint32_t z = x * y;
    uint32_t w = ((z * Q0I) & 0xFFFF) * Q;
    z = (z + w) >> 16;
    z -= Q;
    z += Q & -(z >> 31);
    return z;
}

/* x/y mod q for y != 0: y^(q-2) in Montgomery form, then times x. */
uint32_t mq_div_12289(uint32_t x, uint32_t y)
{
    uint32_t b = mq_montymul(y, R2);
    // R is the Montgomery form of 1. The exponent q-2 = 12287 has 14 bits, hence the start at bit
    // 13; the branch depends on this constant, not on y.
    uint32_t z = R;
    for (int i = 13; i >= 0; i--) {
        z = mq_montymul(z, z);
        if (((Q - 2) >> i) & 1)
            z = mq_montymul(z, b);
    }
    // z still carries the factor R, which multiplying by the plain x cancels, so the quotient is
    // in plain form.
    return mq_montymul(z, x);
}

/* Plain product x*y mod q. */
inline uint32_t mq_mul(uint32_t x, uint32_t y)
{
    return mq_montymul(mq_montymul(x, y), R2);
}

/*
 * num[u] <- num[u] / den[u] for every u (all den[u] non-zero), with one
 * exponentiation per block of 64 values (prefix products, then one inverse
 * unwound backwards). Exact, so the quotients are those of single divisions.
 */
void mq_batch_div(uint16_t *num, const uint16_t *den, size_t n)
{
    uint16_t pre[64];
    for (size_t b = 0; b < n; b += 64) {
        size_t len = n - b < 64 ? n - b : 64;
        pre[0] = den[b];
        for (size_t i = 1; i < len; i++)
            pre[i] = (uint16_t)mq_mul(pre[i - 1], den[b + i]);
        // A single zero in the block would make this inverse 0 and wipe out its quotients, so
        // callers test den for zeros first.
        uint32_t inv = mq_div_12289(1, pre[len - 1]);
        for (size_t i = len - 1; i > 0; i--) {
            // Here inv is the inverse of den[b]..den[b+i]; the shorter prefix product cancels all
            // but 1/den[b+i]. Afterwards inv must absorb den[b+i] to fit the next lower index.
            uint32_t d = mq_mul(inv, pre[i - 1]);
            num[b + i] = (uint16_t)mq_mul(num[b + i], d);
            inv = mq_mul(inv, den[b + i]);
        }
        num[b] = (uint16_t)mq_mul(num[b], inv);
    }
}

void mq_poly_tomonty(uint16_t *f, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    for (size_t u = 0; u < n; u++)
        f[u] = (uint16_t)mq_montymul(f[u], R2);
}

// With one operand in Montgomery form and the other plain, the factor R cancels and the product is
// plain.
void mq_poly_montymul_ntt(uint16_t *f, const uint16_t *g, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    for (size_t u = 0; u < n; u++)
        f[u] = (uint16_t)mq_montymul(f[u], g[u]);
}

}  // namespace


// In-place forward transform: blocks start at length n and halve per pass, and the pass with m
// blocks reads GMb[m..2m-1]. The output order is the one mq_iNTT expects as input.
void mq_NTT(uint16_t *a, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    size_t t = n;
    for (size_t m = 1; m < n; m <<= 1) {
        size_t ht = t >> 1;
        for (size_t i = 0, j1 = 0; i < m; i++, j1 += t) {
            uint32_t s = GMb[m + i];
            for (size_t j = j1; j < j1 + ht; j++) {
                uint32_t u = a[j];
                uint32_t v = mq_montymul(a[j + ht], s);
                a[j] = (uint16_t)mq_add(u, v);
                a[j + ht] = (uint16_t)mq_sub(u, v);
            }
        }
        t = ht;
    }
}

void mq_iNTT(uint16_t *a, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    size_t t = 1;
    size_t m = n;
    while (m > 1) {
        size_t hm = m >> 1;
        size_t dt = t << 1;
        for (size_t i = 0, j1 = 0; i < hm; i++, j1 += dt) {
            uint32_t s = iGMb[hm + i];
            for (size_t j = j1; j < j1 + t; j++) {
                uint32_t u = a[j];
                uint32_t v = a[j + t];
                a[j] = (uint16_t)mq_add(u, v);
                a[j + t] = (uint16_t)mq_montymul(mq_sub(u, v), s);
            }
        }
        t = dt;
        m = hm;
    }
    // Halving R logn times gives R/n, so the closing Montgomery products divide by n and leave
    // plain values.
    uint32_t ni = R;
    for (m = n; m > 1; m >>= 1)
        ni = mq_rshift1(ni);
    for (size_t u = 0; u < n; u++)
        a[u] = (uint16_t)mq_montymul(a[u], ni);
}



void falcon_inner_to_ntt_monty(uint16_t *h, unsigned logn)
{
    mq_NTT(h, logn);
    mq_poly_tomonty(h, logn);
}

// Expects h as left by falcon_inner_to_ntt_monty, and tmp aligned with room for n 16-bit values.
// It computes s2*h - c0, which is -s1; the sign has no effect on a norm.
int falcon_inner_verify_raw(const uint16_t *c0, const int16_t *s2, const uint16_t *h, unsigned logn, uint8_t *tmp)
{
    size_t n = (size_t)1 << logn;
    uint16_t *tt = (uint16_t *)tmp;
    for (size_t u = 0; u < n; u++)
        tt[u] = (uint16_t)mq_conv_small(s2[u]);
    mq_NTT(tt, logn);
    mq_poly_montymul_ntt(tt, h, logn);
    mq_iNTT(tt, logn);
    for (size_t u = 0; u < n; u++)
        tt[u] = (uint16_t)mq_sub(tt[u], c0[u]);
    /* tt = -s1; bring it into -q/2..q/2 (6144 stays positive). */
    int16_t *s1 = (int16_t *)tmp;
    for (size_t u = 0; u < n; u++) {
        int32_t w = (int32_t)tt[u];
        // Values above 6144 wrap in the inner subtraction and lose q: 6145 becomes -6144.
        w -= (int32_t)(Q & -(((Q >> 1) - (uint32_t)w) >> 31));
        s1[u] = (int16_t)w;
    }
    return falcon_inner_is_short(s1, s2, logn);
}

int falcon_inner_compute_public(uint16_t *h, const int8_t *f, const int8_t *g, unsigned logn, uint8_t *tmp)
{
    size_t n = (size_t)1 << logn;
    uint16_t *tt = (uint16_t *)tmp;
    for (size_t u = 0; u < n; u++) {
        tt[u] = (uint16_t)mq_conv_small(f[u]);
        h[u] = (uint16_t)mq_conv_small(g[u]);
    }
    mq_NTT(h, logn);
    mq_NTT(tt, logn);
    // A zero here means f has no inverse modulo q, so no public key exists for it; h then holds
    // just the transform of g.
    for (size_t u = 0; u < n; u++)
        if (tt[u] == 0)
            return 0;
    mq_batch_div(h, tt, n);
    mq_iNTT(h, logn);
    return 1;
}

// Solves f*G - g*F = q for G modulo q, where the right side vanishes. tmp must hold 2n 16-bit
// values, and G may be partly written when 0 is returned.
int falcon_inner_complete_private(int8_t *G, const int8_t *f, const int8_t *g, const int8_t *F,
                                  unsigned logn, uint8_t *tmp)
{
    size_t n = (size_t)1 << logn;
    uint16_t *t1 = (uint16_t *)tmp;
    uint16_t *t2 = t1 + n;
    for (size_t u = 0; u < n; u++) {
        t1[u] = (uint16_t)mq_conv_small(g[u]);
        t2[u] = (uint16_t)mq_conv_small(F[u]);
    }
    mq_NTT(t1, logn);
    mq_NTT(t2, logn);
    mq_poly_tomonty(t1, logn);
    mq_poly_montymul_ntt(t1, t2, logn);
    // The transform of F has been consumed by the product, so its buffer can now take f.
    for (size_t u = 0; u < n; u++)
        t2[u] = (uint16_t)mq_conv_small(f[u]);
    mq_NTT(t2, logn);
    for (size_t u = 0; u < n; u++)
        if (t2[u] == 0)
            return 0;
    mq_batch_div(t1, t2, n);
    mq_iNTT(t1, logn);
    for (size_t u = 0; u < n; u++) {
        uint32_t w = t1[u];
        // Centres w around zero: 12287 becomes -2. A coefficient outside -127..127 then shows that
        // no G of the required size exists.
        w -= (Q & ~-((w - (Q >> 1)) >> 31));
        int32_t gi = (int32_t)w;
        if (gi < -127 || gi > 127)
            return 0;
        G[u] = (int8_t)gi;
    }
    return 1;
}

}  // namespace zyr_falcon
