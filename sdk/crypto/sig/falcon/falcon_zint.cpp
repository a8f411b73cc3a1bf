/*
 * Big-integer, residue-number and modular NTT arithmetic of Falcon key
 * generation. Pure functions over caller memory; constant time on secret
 * data (selections by masks, fixed iteration counts).
 */
#include <cstring>

#include "sdk/crypto/sig/falcon/falcon_zint.h"

namespace zyr_falcon {

#include "sdk/crypto/sig/falcon/falcon_primes.inc"


// Returns 2^62 mod p, the constant that turns a plain value into Montgomery form with R = 2^31
// through one modp_montymul.
uint32_t modp_R2(uint32_t p, uint32_t p0i)
{
    /* 2^32 mod p, squared five times in Montgomery form gives 2^63; halve it. */
    uint32_t z = modp_R(p);
    z = modp_add(z, z, p);
    z = modp_montymul(z, z, p, p0i);
    z = modp_montymul(z, z, p, p0i);
    z = modp_montymul(z, z, p, p0i);
    z = modp_montymul(z, z, p, p0i);
    z = modp_montymul(z, z, p, p0i);
    // Adding the odd p to an odd z makes the halving exact, and the sum of two 31-bit values still
    // fits in 32 bits.
    z = (z + (p & -(z & 1))) >> 1;
    return z;
}

// Returns 2^(31*x) mod p by square and multiply. x must be at least 1, because it is decremented
// first; x = 1 skips the loop and gives R. For x = 3 the exponent is 2, so the second r, equal to
// R^3, is picked. The branch depends on x, a length.
uint32_t modp_Rx(unsigned x, uint32_t p, uint32_t p0i, uint32_t R2)
{
    x--;
    uint32_t r = R2;
    uint32_t z = modp_R(p);
    for (unsigned i = 0; (1U << i) <= x; i++) {
        if ((x & (1U << i)) != 0)
            z = modp_montymul(z, r, p, p0i);
        r = modp_montymul(r, r, p, p0i);
    }
    return z;
}

// Computes a/b as a*b^(p-2), with a and b in plain form; b = 0 gives 0.
uint32_t modp_div(uint32_t a, uint32_t b, uint32_t p, uint32_t p0i, uint32_t R)
{
    uint32_t e = p - 2;
    uint32_t z = R;
    for (int i = 30; i >= 0; i--) {
        z = modp_montymul(z, z, p, p0i);
        uint32_t z2 = modp_montymul(z, b, p, p0i);
        // Both candidates are computed and a mask picks one, so the work is the same for either
        // bit value.
        z ^= (z ^ z2) & -(uint32_t)((e >> i) & 1);
    }
    // Because b was used without conversion, z is R^2/b at this point. This product lowers it to
    // R/b, and the last one cancels the remaining R.
    z = modp_montymul(z, 1, p, p0i);
    return modp_montymul(a, z, p, p0i);
}

// Fills gm and igm with the powers of a 2n-th root of unity and of its inverse, in Montgomery form
// and bit-reversed order. logn may be at most 10.
void modp_mkgm2(uint32_t *gm, uint32_t *igm, unsigned logn, uint32_t g, uint32_t p, uint32_t p0i)
{
    size_t n = (size_t)1 << logn;
    uint32_t R2 = modp_R2(p, p0i);
    g = modp_montymul(g, R2, p, p0i);
    // Squaring halves the order of the root. The loop reduces a root meant for degree 1024 to
    // degree n; logn = 9 takes one squaring.
    for (unsigned k = logn; k < 10; k++)
        g = modp_montymul(g, g, p, p0i);
    /* psi^-1 = psi^(2n - 1), since psi^(2n) = 1: logn + 1 squarings instead of a full inversion. */
    uint32_t ig = g;
    // The exponent goes from e to 2e + 1 per round, so after logn rounds it is 2n - 1; for n = 4
    // it runs 1, 3, 7.
    for (unsigned k = 0; k < logn; k++)
        ig = modp_montymul(modp_montymul(ig, ig, p, p0i), g, p, p0i);
    unsigned k = 10 - logn;
    uint32_t x1 = modp_R(p), x2 = modp_R(p);
    for (size_t u = 0; u < n; u++) {
        // Shifting u by 10 - logn before the 10-bit reversal yields the reversal of u on logn
        // bits.
        size_t v = REV10[u << k];
        gm[v] = x1;
        igm[v] = x2;
        x1 = modp_montymul(x1, g, p, p0i);
        x2 = modp_montymul(x2, ig, p, p0i);
    }
}

// Transforms n residues that lie stride words apart, so one residue column can be processed inside
// an array of multi-word coefficients without copying. v1 and ht count coefficients, and stride
// converts them to words.
void modp_NTT2_ext(uint32_t *a, size_t stride, const uint32_t *gm, unsigned logn, uint32_t p, uint32_t p0i)
{
    if (logn == 0)
        return;
    size_t n = (size_t)1 << logn;
    size_t t = n;
    for (size_t m = 1; m < n; m <<= 1) {
        size_t ht = t >> 1;
        for (size_t u = 0, v1 = 0; u < m; u++, v1 += t) {
            uint32_t s = gm[m + u];
            uint32_t *r1 = a + v1 * stride;
            uint32_t *r2 = r1 + ht * stride;
            for (size_t v = 0; v < ht; v++, r1 += stride, r2 += stride) {
                uint32_t x = *r1;
                uint32_t y = modp_montymul(*r2, s, p, p0i);
                *r1 = modp_add(x, y, p);
                *r2 = modp_sub(x, y, p);
            }
        }
        t = ht;
    }
}

// Undoes modp_NTT2_ext with the same stride, merging blocks from length 1 upwards; igm must come
// from the same p and logn as the gm used before.
void modp_iNTT2_ext(uint32_t *a, size_t stride, const uint32_t *igm, unsigned logn, uint32_t p, uint32_t p0i)
{
    if (logn == 0)
        return;
    size_t n = (size_t)1 << logn;
    size_t t = 1;
    for (size_t m = n; m > 1; m >>= 1) {
        size_t hm = m >> 1;
        size_t dt = t << 1;
        for (size_t u = 0, v1 = 0; u < hm; u++, v1 += dt) {
            uint32_t s = igm[hm + u];
            uint32_t *r1 = a + v1 * stride;
            uint32_t *r2 = r1 + t * stride;
            for (size_t v = 0; v < t; v++, r1 += stride, r2 += stride) {
                uint32_t x = *r1;
                uint32_t y = *r2;
                *r1 = modp_add(x, y, p);
                *r2 = modp_montymul(modp_sub(x, y, p), s, p, p0i);
            }
        }
        t = dt;
    }
    // This is R/n, so the Montgomery product divides by n; logn = 10 gives 2^21. The early return
    // for logn = 0 keeps the constant below 2^31.
    uint32_t ni = (uint32_t)1 << (31 - logn);
    uint32_t *r = a;
    for (size_t k = 0; k < n; k++, r += stride)
        *r = modp_montymul(*r, ni, p, p0i);
}

// Halves the degree in the NTT domain: neighbouring entries are the values of f at a root and at
// its negative, and their product is the value of the norm of f. Writing in place works because
// index u never passes the pair 2u, 2u+1 being read. logn must be at least 1.
void modp_poly_rec_res(uint32_t *f, unsigned logn, uint32_t p, uint32_t p0i, uint32_t R2)
{
    size_t hn = (size_t)1 << (logn - 1);
    for (size_t u = 0; u < hn; u++) {
        uint32_t w0 = f[(u << 1) + 0];
        uint32_t w1 = f[(u << 1) + 1];
        f[u] = modp_montymul(modp_montymul(w0, w1, p, p0i), R2, p, p0i);
    }
}

namespace {

/* a <- a - b when ctl is 1 (unchanged when 0); returns the final borrow. */
uint32_t s_zint_sub(uint32_t *a, const uint32_t *b, size_t len, uint32_t ctl)
{
    uint32_t cc = 0;
    uint32_t m = -ctl;
    for (size_t u = 0; u < len; u++) {
        uint32_t aw = a[u];
        uint32_t w = aw - b[u] - cc;
        // Words hold 31 bits, so bit 31 of the difference is the borrow. It is computed from the
        // real difference even when ctl is 0, which makes the call usable as a comparison.
        cc = w >> 31;
        aw ^= ((w & 0x7FFFFFFF) ^ aw) & m;
        a[u] = aw;
    }
    return cc;
}

/* x[0..len] <- x[0..len-1] + y * s (the carry goes to word len). */
void s_zint_add_mul_small(uint32_t *x, const uint32_t *y, size_t len, uint32_t s)
{
    uint32_t cc = 0;
    for (size_t u = 0; u < len; u++) {
        // The largest sum is 2^62 - 1, so neither the 64-bit value nor the 31-bit carry can
        // overflow.
        uint64_t z = (uint64_t)y[u] * (uint64_t)s + (uint64_t)x[u] + cc;
        x[u] = (uint32_t)z & 0x7FFFFFFF;
        cc = (uint32_t)(z >> 31);
    }
    x[len] = cc;
}

/* x <- x - p when x > p/2 (p odd). */
void s_zint_norm_zero(uint32_t *x, const uint32_t *p, size_t len)
{
    uint32_t r = 0, bb = 0;
    size_t u = len;
    while (u-- > 0) {
        uint32_t wx = x[u];
        // This is the matching word of p/2: bb brings down the low bit of the next higher word of
        // p, which is why the walk starts at the top.
        uint32_t wp = (p[u] >> 1) | (bb << 30);
        bb = p[u] & 1;
        uint32_t cc = wp - wx;
        // cc becomes 1, 0 or -1 for p/2 above, equal to or below x in this word. r keeps the first
        // non-zero result, so the most significant difference decides without an early exit.
        cc = ((-cc) >> 31) | -(cc >> 31);
        r |= cc & ((r & 1) - 1);
    }
    // A negative result is left in two's complement over 31-bit words: with p = 7, x = 4 exceeds 3
    // and becomes -3.
    s_zint_sub(x, p, len, r >> 31);
}

// Two's complement negation: flip 31 bits per word and add ctl as the first carry. With ctl = 0
// the value stays, but bit 31 of the words is masked off, which s_zint_co_reduce needs for its top
// word.
void s_zint_negate(uint32_t *a, size_t len, uint32_t ctl)
{
    uint32_t cc = ctl;
    uint32_t m = -ctl >> 1;
    for (size_t u = 0; u < len; u++) {
        uint32_t aw = a[u];
        aw = (aw ^ m) + cc;
        a[u] = aw & 0x7FFFFFFF;
        cc = aw >> 31;
    }
}

/* (a, b) <- ((a*xa + b*xb) / 2^31, (a*ya + b*yb) / 2^31), made nonnegative; bit 0/1: a/b negated. */
uint32_t s_zint_co_reduce(uint32_t *a, uint32_t *b, size_t len, int64_t xa, int64_t xb, int64_t ya, int64_t yb)
{
    int64_t cca = 0, ccb = 0;
    for (size_t u = 0; u < len; u++) {
        uint32_t wa = a[u], wb = b[u];
        uint64_t za = wa * (uint64_t)xa + wb * (uint64_t)xb + (uint64_t)cca;
        uint64_t zb = wa * (uint64_t)ya + wb * (uint64_t)yb + (uint64_t)ccb;
        // Dropping word 0 and storing the rest one place lower is the division by 2^31. It is
        // exact because the factors are chosen to make the low 31 bits zero.
        if (u > 0) {
            a[u - 1] = (uint32_t)za & 0x7FFFFFFF;
            b[u - 1] = (uint32_t)zb & 0x7FFFFFFF;
        }
        cca = (int64_t)za >> 31;
        ccb = (int64_t)zb >> 31;
    }
    a[len - 1] = (uint32_t)cca;
    b[len - 1] = (uint32_t)ccb;
    // The final carries are signed, so their top bits give the signs of the results.
    uint32_t nega = (uint32_t)((uint64_t)cca >> 63);
    uint32_t negb = (uint32_t)((uint64_t)ccb >> 63);
    s_zint_negate(a, len, nega);
    s_zint_negate(b, len, negb);
    return nega | (negb << 1);
}

/* a in -m..2m-1 (neg: a is negative) into 0..m-1. */
void s_zint_finish_mod(uint32_t *a, size_t len, const uint32_t *m, uint32_t neg)
{
    // First a trial subtraction: cc ends as 1 when a is below m.
    uint32_t cc = 0;
    for (size_t u = 0; u < len; u++)
        cc = (a[u] - m[u] - cc) >> 31;
    uint32_t xm = -neg >> 1;
    // m is applied when a is negative or not below m. In the negative case xm flips m and the
    // initial borrow is 1, so subtracting ~m and 1 amounts to adding m.
    uint32_t ym = -(neg | (1 - cc));
    cc = neg;
    for (size_t u = 0; u < len; u++) {
        uint32_t aw = a[u];
        uint32_t mw = (m[u] ^ xm) & ym;
        aw = aw - mw - cc;
        a[u] = aw & 0x7FFFFFFF;
        cc = aw >> 31;
    }
}

/* x <- x + y * k * 2^(31*sch + scl) on x's first xlen words (y sign-extended). */
void s_zint_add_scaled_mul_small(uint32_t *x, size_t xlen, const uint32_t *y, size_t ylen, int32_t k,
                                 uint32_t sch, uint32_t scl)
{
    if (ylen == 0)
        return;
    // Bit 30 of the top word is the sign; the extension word is 0x7FFFFFFF for a negative y and 0
    // otherwise.
    uint32_t ysign = -(y[ylen - 1] >> 30) >> 1;
    uint32_t tw = 0;
    int32_t cc = 0;
    // Words below sch are untouched, since the shifted y has zeros there. A carry out of the last
    // word is dropped, so the result holds modulo 2^(31*xlen).
    for (size_t u = sch; u < xlen; u++) {
        size_t v = u - sch;
        uint32_t wy = v < ylen ? y[v] : ysign;
        // tw carries the bits that scl pushes out of one word into the next. scl must stay below
        // 31; at scl = 0, tw is 0.
        uint32_t wys = ((wy << scl) & 0x7FFFFFFF) | tw;
        tw = wy >> (31 - scl);
        uint64_t z = (uint64_t)((int64_t)wys * (int64_t)k + (int64_t)x[u] + cc);
        x[u] = (uint32_t)z & 0x7FFFFFFF;
        uint32_t ccu = (uint32_t)(z >> 31);
        cc = (int32_t)ccu;
    }
}

/* x <- x - y * 2^(31*sch + scl) on x's first xlen words. */
void s_zint_sub_scaled(uint32_t *x, size_t xlen, const uint32_t *y, size_t ylen, uint32_t sch, uint32_t scl)
{
    if (ylen == 0)
        return;
    uint32_t ysign = -(y[ylen - 1] >> 30) >> 1;
    uint32_t tw = 0;
    uint32_t cc = 0;
    // Same walk as s_zint_add_scaled_mul_small, but with the factor fixed at -1 a one-bit borrow
    // replaces the signed carry.
    for (size_t u = sch; u < xlen; u++) {
        size_t v = u - sch;
        uint32_t wy = v < ylen ? y[v] : ysign;
        uint32_t wys = ((wy << scl) & 0x7FFFFFFF) | tw;
        tw = wy >> (31 - scl);
        uint32_t w = x[u] - wys - cc;
        x[u] = w & 0x7FFFFFFF;
        cc = w >> 31;
    }
}

}  // namespace

// Multiplies in place and returns the carry word, which the caller must store if the product is to
// be complete; zint_rebuild_CRT appends it to its running modulus.
uint32_t zint_mul_small(uint32_t *m, size_t mlen, uint32_t x)
{
    uint32_t cc = 0;
    for (size_t u = 0; u < mlen; u++) {
        uint64_t z = (uint64_t)m[u] * (uint64_t)x + cc;
        m[u] = (uint32_t)z & 0x7FFFFFFF;
        cc = (uint32_t)(z >> 31);
    }
    return cc;
}

// Horner evaluation from the top word: the product with R2 multiplies by 2^31 mod p. One
// conditional subtraction reduces a 31-bit word as long as p exceeds 2^30.
uint32_t zint_mod_small_unsigned(const uint32_t *d, size_t dlen, uint32_t p, uint32_t p0i, uint32_t R2)
{
    uint32_t x = 0;
    size_t u = dlen;
    while (u-- > 0) {
        x = modp_montymul(x, R2, p, p0i);
        uint32_t w = d[u] - p;
        w += p & -(w >> 31);
        x = modp_add(x, w, p);
    }
    return x;
}

// Gives the same residues as two zint_mod_small_unsigned calls, in a single pass over both
// numbers.
void zint_mod_small_unsigned2(const uint32_t *a, const uint32_t *b, size_t len, uint32_t p, uint32_t p0i,
                              uint32_t R2, uint32_t *ra, uint32_t *rb)
{
    uint32_t x = 0, y = 0;
    size_t u = len;
    while (u-- > 0) {
        x = modp_montymul(x, R2, p, p0i);
        y = modp_montymul(y, R2, p, p0i);
        uint32_t w = a[u] - p;
        w += p & -(w >> 31);
        uint32_t z = b[u] - p;
        z += p & -(z >> 31);
        x = modp_add(x, w, p);
        y = modp_add(y, z, p);
    }
    *ra = x;
    *rb = y;
}

// Rx must be 2^(31*len) mod p. It is subtracted when the sign bit is set: the single word
// 0x7FFFFFFE reads as 2^31 - 2 and is corrected to -2 mod p.
void zint_mod_small_signed2(const uint32_t *a, const uint32_t *b, size_t len, uint32_t p, uint32_t p0i, uint32_t R2,
                            uint32_t Rx, uint32_t *ra, uint32_t *rb)
{
    if (len == 0) {
        *ra = *rb = 0;
        return;
    }
    uint32_t x, y;
    zint_mod_small_unsigned2(a, b, len, p, p0i, R2, &x, &y);
    *ra = modp_sub(x, Rx & -(a[len - 1] >> 30), p);
    *rb = modp_sub(y, Rx & -(b[len - 1] >> 30), p);
}

uint32_t zint_mod_small_signed(const uint32_t *d, size_t dlen, uint32_t p, uint32_t p0i, uint32_t R2, uint32_t Rx)
{
    if (dlen == 0)
        return 0;
    uint32_t z = zint_mod_small_unsigned(d, dlen, p, p0i, R2);
    z = modp_sub(z, Rx & -(d[dlen - 1] >> 30), p);
    return z;
}

// On entry word u of a number is its residue modulo PRIMES[u]; on return the words form one
// integer. tmp needs xlen words and holds the product of the primes handled so far. In small
// numbers, 3 mod 5 and 2 mod 7 combine to 3 + 5*4 = 23, or to -12 when normalize_signed is set, as
// 23 exceeds 35/2.
void zint_rebuild_CRT(uint32_t *xx, size_t xlen, size_t xstride, size_t num, int normalize_signed, uint32_t *tmp)
{
    tmp[0] = PRIMES[0].p;
    for (size_t u = 1; u < xlen; u++) {
        uint32_t p = PRIMES[u].p;
        uint32_t s = PRIMES[u].s;
        uint32_t p0i = modp_ninv31(p);
        uint32_t R2 = modp_R2(p, p0i);
        uint32_t *x = xx;
        size_t v = 0;
        for (; v + 1 < num; v += 2, x += 2 * xstride) {
            uint32_t *y = x + xstride;
            uint32_t xq, yq;
            zint_mod_small_unsigned2(x, y, u, p, p0i, R2, &xq, &yq);
            // Word u is still the residue here. It has to be read before s_zint_add_mul_small
            // overwrites it with the carry.
            uint32_t xr = modp_montymul(s, modp_sub(x[u], xq, p), p, p0i);
            uint32_t yr = modp_montymul(s, modp_sub(y[u], yq, p), p, p0i);
            s_zint_add_mul_small(x, tmp, u, xr);
            s_zint_add_mul_small(y, tmp, u, yr);
        }
        for (; v < num; v++, x += xstride) {
            uint32_t xp = x[u];
            uint32_t xq = zint_mod_small_unsigned(x, u, p, p0i, R2);
            uint32_t xr = modp_montymul(s, modp_sub(xp, xq, p), p, p0i);
            s_zint_add_mul_small(x, tmp, u, xr);
        }
        // The modulus may grow only after all numbers have used the old product for this prime.
        tmp[u] = zint_mul_small(tmp, u, p);
    }
    if (normalize_signed) {
        uint32_t *x = xx;
        for (size_t u = 0; u < num; u++, x += xstride)
            s_zint_norm_zero(x, tmp, xlen);
    }
}

// Applies the same combination as s_zint_co_reduce, but modulo m, which must be odd. m0i is
// -1/m[0] mod 2^31.
void zint_co_reduce_mod(uint32_t *a, uint32_t *b, const uint32_t *m, size_t len, uint32_t m0i,
                        int64_t xa, int64_t xb, int64_t ya, int64_t yb)
{
    int64_t cca = 0, ccb = 0;
    // fa and fb are the multiples of m that clear the low 31 bits, so the division by 2^31 is
    // exact without changing the values modulo m.
    uint32_t fa = ((a[0] * (uint32_t)xa + b[0] * (uint32_t)xb) * m0i) & 0x7FFFFFFF;
    uint32_t fb = ((a[0] * (uint32_t)ya + b[0] * (uint32_t)yb) * m0i) & 0x7FFFFFFF;
    for (size_t u = 0; u < len; u++) {
        uint32_t wa = a[u], wb = b[u];
        uint64_t za = wa * (uint64_t)xa + wb * (uint64_t)xb + m[u] * (uint64_t)fa + (uint64_t)cca;
        uint64_t zb = wa * (uint64_t)ya + wb * (uint64_t)yb + m[u] * (uint64_t)fb + (uint64_t)ccb;
        if (u > 0) {
            a[u - 1] = (uint32_t)za & 0x7FFFFFFF;
            b[u - 1] = (uint32_t)zb & 0x7FFFFFFF;
        }
        cca = (int64_t)za >> 31;
        ccb = (int64_t)zb >> 31;
    }
    a[len - 1] = (uint32_t)cca;
    b[len - 1] = (uint32_t)ccb;
    // With a, b up to m and the factor magnitudes of a row summing to at most 2^31, the quotient
    // lies in -m..2m-1, the range s_zint_finish_mod accepts.
    s_zint_finish_mod(a, len, m, (uint32_t)((uint64_t)cca >> 63));
    s_zint_finish_mod(b, len, m, (uint32_t)((uint64_t)ccb >> 63));
}

// Binary extended GCD giving x*u - y*v = 1. Returns 1 on success and 0 when the GCD is not 1 or an
// input is even; u and v are then not valid coefficients. tmp needs 4*len words.
int zint_bezout(uint32_t *u, uint32_t *v, const uint32_t *x, const uint32_t *y, size_t len, uint32_t *tmp)
{
    if (len == 0)
        return 0;
    /* Invariants: a = x*u0 - y*v0 and b = x*u1 - y*v1, all nonnegative. */
    uint32_t *u0 = u, *v0 = v;
    uint32_t *u1 = tmp, *v1 = u1 + len, *a = v1 + len, *b = a + len;
    uint32_t x0i = modp_ninv31(x[0]);
    uint32_t y0i = modp_ninv31(y[0]);
    memcpy(a, x, len * sizeof *x);
    memcpy(b, y, len * sizeof *y);
    u0[0] = 1;
    memset(u0 + 1, 0, (len - 1) * sizeof *u0);
    memset(v0, 0, len * sizeof *v0);
    // Starting b = y with u1 = y and v1 = x - 1 fits the invariant, as x*y - y*(x-1) = y. The
    // decrement needs no borrow when x is odd.
    memcpy(u1, y, len * sizeof *u1);
    memcpy(v1, x, len * sizeof *v1);
    v1[0]--;

    // A pass removes at least 30 bits from the combined length of a and b, at most 62*len at the
    // start. The pass count depends on len alone: len = 1 gives 3 passes.
    for (uint32_t num = 62 * (uint32_t)len + 30; num >= 30; num -= 30) {
        /* Top two non-zero words of max(a, b) (same index for both). */
        uint32_t c0 = (uint32_t)-1, c1 = (uint32_t)-1;
        uint32_t a0 = 0, a1 = 0, b0 = 0, b1 = 0;
        size_t j = len;
        while (j-- > 0) {
            uint32_t aw = a[j], bw = b[j];
            // c0 stays all ones until a non-zero word has been seen, and c1 follows one word
            // later. Thus a0 and b0 keep the top word, a1 and b1 the one below.
            a0 ^= (a0 ^ aw) & c0;
            a1 ^= (a1 ^ aw) & c1;
            b0 ^= (b0 ^ bw) & c0;
            b1 ^= (b1 ^ bw) & c1;
            c1 = c0;
            c0 &= (((aw | bw) + 0x7FFFFFFF) >> 31) - 1;
        }
        // c1 is still set when nothing above word 0 was non-zero. That word then moves to the low
        // half, so a_hi and b_hi are exact values.
        a1 |= a0 & c1;
        a0 &= ~c1;
        b1 |= b0 & c1;
        b0 &= ~c1;
        uint64_t a_hi = ((uint64_t)a0 << 31) + a1;
        uint64_t b_hi = ((uint64_t)b0 << 31) + b1;
        uint32_t a_lo = a[0];
        uint32_t b_lo = b[0];

        // These factors start as the identity and record the steps, so that the full-length
        // numbers need updating just once per 31 steps.
        int64_t pa = 1, pb = 0, qa = 0, qb = 1;
        for (int i = 0; i < 31; i++) {
            uint64_t rz = b_hi - a_hi;
            // rt is 1 when a_hi exceeds b_hi.
            uint32_t rt = (uint32_t)((rz ^ ((a_hi ^ b_hi) & (a_hi ^ rz))) >> 63);
            uint32_t oa = (a_lo >> i) & 1;
            uint32_t ob = (b_lo >> i) & 1;
            // Two odd values lead to subtracting the smaller from the larger, which leaves an even
            // one. cA then selects a for halving, otherwise b.
            uint32_t cAB = oa & ob & rt;
            uint32_t cBA = oa & ob & ~rt;
            uint32_t cA = cAB | (oa ^ 1);

            a_lo -= b_lo & -cAB;
            a_hi -= b_hi & -(uint64_t)cAB;
            pa -= qa & -(int64_t)cAB;
            pb -= qb & -(int64_t)cAB;
            b_lo -= a_lo & -cBA;
            b_hi -= a_hi & -(uint64_t)cBA;
            qa -= pa & -(int64_t)cBA;
            qb -= pb & -(int64_t)cBA;

            // Low words and factors are not halved; the other side is doubled instead, which is
            // why bit i is tested in step i. From a = 5, b = 3: a becomes 2 and b doubles to 6,
            // and over the common factor 2 they stand for 1 and 3.
            a_lo += a_lo & (cA - 1);
            pa += pa & ((int64_t)cA - 1);
            pb += pb & ((int64_t)cA - 1);
            a_hi ^= (a_hi ^ (a_hi >> 1)) & -(uint64_t)cA;
            b_lo += b_lo & -cA;
            qa += qa & -(int64_t)cA;
            qb += qb & -(int64_t)cA;
            b_hi ^= (b_hi ^ (b_hi >> 1)) & ((uint64_t)cA - 1);
        }

        uint32_t r = s_zint_co_reduce(a, b, len, pa, pb, qa, qb);
        // The comparisons used approximations, so a combined value can come out negative and be
        // negated. Its factors must change sign too, or u and v would no longer match a and b.
        pa -= (pa + pa) & -(int64_t)(r & 1);
        pb -= (pb + pb) & -(int64_t)(r & 1);
        qa -= (qa + qa) & -(int64_t)(r >> 1);
        qb -= (qb + qb) & -(int64_t)(r >> 1);
        zint_co_reduce_mod(u0, u1, y, len, y0i, pa, pb, qa, qb);
        zint_co_reduce_mod(v0, v1, x, len, x0i, pa, pb, qa, qb);
    }

    // rc is zero exactly when a equals 1; the low bits of x and y then reject even inputs without
    // a branch.
    uint32_t rc = a[0] ^ 1;
    for (size_t j = 1; j < len; j++)
        rc |= a[j];
    return (int)((1 - ((rc | -rc) >> 31)) & x[0] & y[0]);
}

void poly_big_to_fp(double *d, const uint32_t *f, size_t flen, size_t fstride, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    if (flen == 0) {
        for (size_t u = 0; u < n; u++)
            d[u] = 0.0;
        return;
    }
    for (size_t u = 0; u < n; u++, f += fstride) {
        uint32_t neg = -(f[flen - 1] >> 30);
        uint32_t xm = neg >> 1;
        uint32_t cc = neg & 1;
        double x = 0.0;
        double fsc = 1.0;
        for (size_t v = 0; v < flen; v++) {
            // A negative coefficient is negated word by word and the sign is put back on the
            // converted words. So -1 over two words sums as -1 + 0, with no cancellation between
            // large terms.
            uint32_t w = (f[v] ^ xm) + cc;
            cc = w >> 31;
            w &= 0x7FFFFFFF;
            w -= (w << 1) & neg;
            x = x + (double)(int32_t)w * fsc;
            fsc = fsc * 2147483648.0;
        }
        d[u] = x;
    }
}

// Subtracts k*f*2^(31*sch + scl) from F modulo X^n + 1 by the schoolbook method, with n^2
// big-integer updates.
void poly_sub_scaled(uint32_t *F, size_t Flen, size_t Fstride, const uint32_t *f, size_t flen, size_t fstride,
                     const int32_t *k, uint32_t sch, uint32_t scl, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    for (size_t u = 0; u < n; u++) {
        int32_t kf = -k[u];
        uint32_t *x = F + u * Fstride;
        const uint32_t *y = f;
        for (size_t v = 0; v < n; v++) {
            s_zint_add_scaled_mul_small(x, Flen, y, flen, kf, sch, scl);
            // Past the last coefficient the target wraps to index 0 with the opposite sign,
            // because X^n = -1. For n = 4 and u = 3 this happens right after v = 0.
            if (u + v == n - 1) {
                x = F;
                kf = -kf;
            } else {
                x += Fstride;
            }
            y += fstride;
        }
    }
}

// Same result as poly_sub_scaled, with the product formed by NTT. flen must be at least 1 because
// modp_Rx needs it. tmp holds gm, igm, the n*tlen words of fk, and t1.
void poly_sub_scaled_ntt(uint32_t *F, size_t Flen, size_t Fstride, const uint32_t *f, size_t flen,
                         size_t fstride, const int32_t *k, uint32_t sch, uint32_t scl, unsigned logn,
                         uint32_t *tmp)
{
    size_t n = (size_t)1 << logn;
    // The extra word makes room for the growth from k and from summing n products; coefficients of
    // k*f must stay within half the product of the tlen primes.
    size_t tlen = flen + 1;
    uint32_t *gm = tmp;
    uint32_t *igm = gm + n;
    uint32_t *fk = igm + n;
    uint32_t *t1 = fk + n * tlen;

    /* k*f modulo tlen primes, then rebuilt as signed big integers. */
    for (size_t u = 0; u < tlen; u++) {
        uint32_t p = PRIMES[u].p;
        uint32_t p0i = modp_ninv31(p);
        uint32_t R2 = modp_R2(p, p0i);
        uint32_t Rx = modp_Rx((unsigned)flen, p, p0i, R2);
        modp_mkgm2(gm, igm, logn, PRIMES[u].g, p, p0i);
        for (size_t v = 0; v < n; v++)
            t1[v] = modp_set(k[v], p);
        modp_NTT2(t1, gm, logn, p, p0i);
        const uint32_t *y = f;
        uint32_t *x = fk + u;
        for (size_t v = 0; v < n; v++, y += fstride, x += tlen)
            *x = zint_mod_small_signed(y, flen, p, p0i, R2, Rx);
        modp_NTT2_ext(fk + u, tlen, gm, logn, p, p0i);
        x = fk + u;
        // The two Montgomery products cancel each other's factor, so the residues stay plain as
        // the CRT step expects.
        for (size_t v = 0; v < n; v++, x += tlen)
            *x = modp_montymul(modp_montymul(t1[v], *x, p, p0i), R2, p, p0i);
        modp_iNTT2_ext(fk + u, tlen, igm, logn, p, p0i);
    }
    // t1 no longer holds k and serves as the modulus buffer, so it needs room for tlen words as
    // well as n. Signed output is required because s_zint_sub_scaled sign-extends its operand.
    zint_rebuild_CRT(fk, tlen, tlen, n, 1, t1);

    uint32_t *x = F;
    const uint32_t *y = fk;
    for (size_t u = 0; u < n; u++, x += Fstride, y += tlen)
        s_zint_sub_scaled(x, Flen, y, tlen, sch, scl);
}

}  // namespace zyr_falcon
