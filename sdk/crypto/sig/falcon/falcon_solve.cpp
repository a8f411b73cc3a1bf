/*
 * NTRU equation solver of Falcon key generation: F, G with
 * f*G - g*F = q mod x^n + 1. Descends the tower of field norms to degree 1,
 * solves there with an extended GCD of the resultants, then lifts level by
 * level, shortening each lift by Babai reduction against that level's f, g.
 * Every step that rounds or scales is fixed, so a given (f, g) always gives
 * the same F: stored private keys depend on it. The whole solve fits in the
 * caller's 7*n words (68 words for logn <= 3).
 */
#include <cstring>

#include "sdk/crypto/sig/falcon/falcon_inner.h"
#include "sdk/crypto/sig/falcon/falcon_zint.h"

namespace zyr_falcon {

// Words of 31 bits per coefficient, indexed by depth: SMALL for f_d, g_d and the reduced F_d, G_d,
// LARGE for F_d, G_d straight after lifting. At depth 4 these are 4 words (124 bits) and 12 words.
// LARGE exceeds SMALL at each depth it covers, which solve_NTRU_intermediate relies on.
const size_t MAX_BL_SMALL[11] = {1, 1, 2, 2, 4, 7, 14, 27, 53, 106, 209};
const size_t MAX_BL_LARGE[10] = {2, 2, 5, 7, 12, 21, 40, 78, 157, 308};

namespace {

/* Average and standard deviation of the largest coefficient bit length of f_d, g_d. */
const struct {
    // Used as avg plus or minus 6 * std; depth 5 gives a range of 190 to 214 bits.
    int avg;
    int std;
} s_bitlength[11] = {{4, 0},     {11, 1},    {24, 1},    {50, 1},    {102, 1},  {202, 2},
                     {401, 4},   {794, 5},   {1577, 8},  {3138, 13}, {6308, 25}};

// Down to this depth the Babai subtraction uses the NTT routine, which needs scratch space; deeper
// levels have few coefficients and use the direct one.
constexpr unsigned s_depth_int_fg = 4;
constexpr uint32_t s_q = 12289;

// Rounds up to a multiple of 8, so address 20 becomes 24. Word buffers are reused for doubles, and
// an odd word offset would leave them misaligned.
inline double *s_align_fpr(void *p)
{
    uintptr_t x = (uintptr_t)p;
    x = (x + 7) & ~(uintptr_t)7;
    return (double *)x;
}

inline int32_t *s_align_u32(void *p)
{
    uintptr_t x = (uintptr_t)p;
    x = (x + 3) & ~(uintptr_t)3;
    return (int32_t *)x;
}

/* One field-norm step: (f_d, g_d) of degree 2^logn at data -> (f_{d+1}, g_{d+1}). */
void s_make_fg_step(uint32_t *data, unsigned logn, unsigned depth, int in_ntt, int out_ntt)
{
    // The outputs go at the front of data, where the inputs still are, so the inputs are first
    // moved up behind them. The regions can overlap, hence memmove. The tables and the work row t1
    // follow.
    size_t n = (size_t)1 << logn;
    size_t hn = n >> 1;
    size_t slen = MAX_BL_SMALL[depth];
    size_t tlen = MAX_BL_SMALL[depth + 1];

    uint32_t *fd = data;
    uint32_t *gd = fd + hn * tlen;
    uint32_t *fs = gd + hn * tlen;
    uint32_t *gs = fs + n * slen;
    uint32_t *gm = gs + n * slen;
    uint32_t *igm = gm + n;
    uint32_t *t1 = igm + n;
    memmove(fs, data, 2 * n * slen * sizeof *data);

    /* First slen primes: the inputs are already available as residues. */
    for (size_t u = 0; u < slen; u++) {
        uint32_t p = PRIMES[u].p;
        uint32_t p0i = modp_ninv31(p);
        uint32_t R2 = modp_R2(p, p0i);
        modp_mkgm2(gm, igm, logn, PRIMES[u].g, p, p0i);

        uint32_t *x = fs + u;
        // Residues of one coefficient are adjacent, so a single prime's values are slen words
        // apart.
        for (size_t v = 0; v < n; v++, x += slen)
            t1[v] = *x;
        if (!in_ntt)
            modp_NTT2(t1, gm, logn, p, p0i);
        x = fd + u;
        // Neighbouring NTT slots hold the values at w and -w, and their product is the field norm
        // at w^2. The outer multiplication by R2 cancels the 1/R that the Montgomery product
        // leaves.
        for (size_t v = 0; v < hn; v++, x += tlen)
            *x = modp_montymul(modp_montymul(t1[(v << 1) + 0], t1[(v << 1) + 1], p, p0i), R2, p, p0i);
        // The CRT step below works on coefficients, so inputs that arrived in NTT form are
        // converted back once their values have been copied to t1.
        if (in_ntt)
            modp_iNTT2_ext(fs + u, slen, igm, logn, p, p0i);

        x = gs + u;
        for (size_t v = 0; v < n; v++, x += slen)
            t1[v] = *x;
        if (!in_ntt)
            modp_NTT2(t1, gm, logn, p, p0i);
        x = gd + u;
        for (size_t v = 0; v < hn; v++, x += tlen)
            *x = modp_montymul(modp_montymul(t1[(v << 1) + 0], t1[(v << 1) + 1], p, p0i), R2, p, p0i);
        if (in_ntt)
            modp_iNTT2_ext(gs + u, slen, igm, logn, p, p0i);

        // The outputs have half the degree, hence logn - 1.
        if (!out_ntt) {
            modp_iNTT2_ext(fd + u, tlen, igm, logn - 1, p, p0i);
            modp_iNTT2_ext(gd + u, tlen, igm, logn - 1, p, p0i);
        }
    }

    /* Further primes: rebuild the big integers and reduce them. */
    zint_rebuild_CRT(fs, slen, slen, n, 1, t1);
    zint_rebuild_CRT(gs, slen, slen, n, 1, t1);
    // A norm is about twice as long as its input, so it needs residues for more primes than the
    // input carried. These come from the rebuilt integers.
    for (size_t u = slen; u < tlen; u++) {
        uint32_t p = PRIMES[u].p;
        uint32_t p0i = modp_ninv31(p);
        uint32_t R2 = modp_R2(p, p0i);
        // Rx depends on the input length as well as on the prime, so it is recomputed for each
        // prime.
        uint32_t Rx = modp_Rx((unsigned)slen, p, p0i, R2);
        modp_mkgm2(gm, igm, logn, PRIMES[u].g, p, p0i);

        uint32_t *x = fs;
        for (size_t v = 0; v < n; v++, x += slen)
            t1[v] = zint_mod_small_signed(x, slen, p, p0i, R2, Rx);
        modp_NTT2(t1, gm, logn, p, p0i);
        x = fd + u;
        for (size_t v = 0; v < hn; v++, x += tlen)
            *x = modp_montymul(modp_montymul(t1[(v << 1) + 0], t1[(v << 1) + 1], p, p0i), R2, p, p0i);

        x = gs;
        for (size_t v = 0; v < n; v++, x += slen)
            t1[v] = zint_mod_small_signed(x, slen, p, p0i, R2, Rx);
        modp_NTT2(t1, gm, logn, p, p0i);
        x = gd + u;
        for (size_t v = 0; v < hn; v++, x += tlen)
            *x = modp_montymul(modp_montymul(t1[(v << 1) + 0], t1[(v << 1) + 1], p, p0i), R2, p, p0i);

        if (!out_ntt) {
            modp_iNTT2_ext(fd + u, tlen, igm, logn - 1, p, p0i);
            modp_iNTT2_ext(gd + u, tlen, igm, logn - 1, p, p0i);
        }
    }
}

/* Deepest level: resultants, Bezout, times q. */
int s_solve_NTRU_deepest(unsigned logn_top, const int8_t *f, const int8_t *g, uint32_t *tmp)
{
    // F and G go first because the next level up expects them at the start of tmp. Each is a
    // single integer of len words here.
    size_t len = MAX_BL_SMALL[logn_top];
    uint32_t *Fp = tmp;
    uint32_t *Gp = Fp + len;
    uint32_t *fp = Gp + len;
    uint32_t *gp = fp + len;
    uint32_t *t1 = gp + len;

    make_fg(fp, f, g, logn_top, logn_top, 0);
    // The resultants are norms and hence not negative, so the rebuild is unsigned, unlike at the
    // other levels.
    zint_rebuild_CRT(fp, len, len, 2, 0, t1);
    // Finds f*G - g*F = 1, and fails if the resultants have no such pair, as when they share a
    // factor. The output order, G before F, matches that sign.
    if (!zint_bezout(Gp, Fp, fp, gp, len, t1))
        return 0;
    // Scaling by q turns the 1 into the wanted right-hand side. A nonzero carry means the value no
    // longer fits len words, and the key is refused.
    if (zint_mul_small(Fp, len, s_q) != 0 || zint_mul_small(Gp, len, s_q) != 0)
        return 0;
    return 1;
}

/* Level 1 (logn_top >= 3): lift with two primes, then one unscaled Babai pass. */
// Lifts (F, G) of the half-size equation to size n modulo one prime: both are read at
// stride llen from Ft/Gt, multiplied in NTT form with the other side's (g, f) (already in
// NTT form in fx/gx) and written back in place, out of NTT form. tmp holds n words.
void s_lift_prime(uint32_t *Ft, uint32_t *Gt, size_t llen, const uint32_t *fx, const uint32_t *gx,
                         uint32_t *tmp, const uint32_t *gm, const uint32_t *igm, unsigned logn,
                         uint32_t p, uint32_t p0i, uint32_t R2)
{
    // The input occupies the first hn rows and the output fills all n, so the input is copied to
    // tmp before being overwritten.
    const size_t hn = (size_t)1 << (logn - 1);
    uint32_t *Fp = tmp;
    uint32_t *Gp = Fp + hn;
    uint32_t *x = Ft, *y = Gt;
    for (size_t v = 0; v < hn; v++, x += llen, y += llen) {
        Fp[v] = *x;
        Gp[v] = *y;
    }
    modp_NTT2(Fp, gm, logn - 1, p, p0i);
    modp_NTT2(Gp, gm, logn - 1, p, p0i);

    x = Ft;
    y = Gt;
    for (size_t v = 0; v < hn; v++, x += (llen << 1), y += (llen << 1)) {
        uint32_t ftA = fx[(v << 1) + 0], ftB = fx[(v << 1) + 1];
        uint32_t gtA = gx[(v << 1) + 0], gtB = gx[(v << 1) + 1];
        // The extra factor R here is cancelled by the Montgomery product that follows, leaving
        // plain residues.
        uint32_t mFp = modp_montymul(Fp[v], R2, p, p0i);
        uint32_t mGp = modp_montymul(Gp[v], R2, p, p0i);
        // F(x) = F'(x^2) * g(-x): slots 2v and 2v + 1 stand for w and -w, so each takes the
        // other's g value, while F' at w^2 is shared by both. G is formed the same way from f.
        x[0] = modp_montymul(gtB, mFp, p, p0i);
        x[llen] = modp_montymul(gtA, mFp, p, p0i);
        y[0] = modp_montymul(ftB, mGp, p, p0i);
        y[llen] = modp_montymul(ftA, mGp, p, p0i);
    }
    modp_iNTT2_ext(Ft, llen, igm, logn, p, p0i);
    modp_iNTT2_ext(Gt, llen, igm, logn, p, p0i);
}

// Expects F_2, G_2 at the start of tmp and leaves F_1, G_1 there, one signed word per coefficient.
// Returns 0 if the quotient is out of range. f_1 and g_1 are derived again from f and g inside the
// prime loop, which keeps memory use down.
int s_solve_NTRU_binary_depth1(unsigned logn_top, const int8_t *f, const int8_t *g, uint32_t *tmp)
{
    const unsigned depth = 1;
    size_t n_top = (size_t)1 << logn_top;
    unsigned logn = logn_top - depth;
    size_t n = (size_t)1 << logn;
    size_t hn = n >> 1;
    size_t slen = MAX_BL_SMALL[depth];
    size_t dlen = MAX_BL_SMALL[depth + 1];
    size_t llen = MAX_BL_LARGE[depth];

    uint32_t *Fd = tmp;
    uint32_t *Gd = Fd + dlen * hn;
    uint32_t *Ft = Gd + dlen * hn;
    uint32_t *Gt = Ft + llen * n;

    // Fills the first hn rows of Ft and Gt; s_lift_prime later expands them to n rows in place.
    for (size_t u = 0; u < llen; u++) {
        uint32_t p = PRIMES[u].p;
        uint32_t p0i = modp_ninv31(p);
        uint32_t R2 = modp_R2(p, p0i);
        uint32_t Rx = modp_Rx((unsigned)dlen, p, p0i, R2);
        const uint32_t *xs = Fd, *ys = Gd;
        uint32_t *xd = Ft + u, *yd = Gt + u;
        for (size_t v = 0; v < hn; v++, xs += dlen, ys += dlen, xd += llen, yd += llen) {
            zint_mod_small_signed2(xs, ys, dlen, p, p0i, R2, Rx, xd, yd);
        }
    }

    // F_2 and G_2 are no longer needed, so the residues slide over them. Ft must move first,
    // because Gt's destination covers Ft's old place.
    memmove(tmp, Ft, llen * n * sizeof(uint32_t));
    Ft = tmp;
    memmove(Ft + llen * n, Gt, llen * n * sizeof(uint32_t));
    Gt = Ft + llen * n;
    uint32_t *ft = Gt + llen * n;
    uint32_t *gt = ft + slen * n;
    uint32_t *t1 = gt + slen * n;

    for (size_t u = 0; u < llen; u++) {
        uint32_t p = PRIMES[u].p;
        uint32_t p0i = modp_ninv31(p);
        uint32_t R2 = modp_R2(p, p0i);
        uint32_t *gm = t1;
        uint32_t *igm = gm + n_top;
        // fx starts halfway into igm, since the inverse transform at degree n uses just the first
        // n entries of that table.
        uint32_t *fx = igm + n;
        uint32_t *gx = fx + n_top;
        modp_mkgm2(gm, igm, logn_top, PRIMES[u].g, p, p0i);

        for (size_t v = 0; v < n_top; v++) {
            fx[v] = modp_set(f[v], p);
            gx[v] = modp_set(g[v], p);
        }
        modp_NTT2(fx, gm, logn_top, p, p0i);
        modp_NTT2(gx, gm, logn_top, p, p0i);
        // Each pass halves the degree by a field-norm step in NTT form. With depth 1 it runs once.
        for (unsigned e = logn_top; e > logn; e--) {
            modp_poly_rec_res(fx, e, p, p0i, R2);
            modp_poly_rec_res(gx, e, p, p0i, R2);
        }

        /* Compact the tables and f_1, g_1 to degree n. */
        memmove(gm + n, igm, n * sizeof *igm);
        igm = gm + n;
        memmove(igm + n, fx, n * sizeof *fx);
        fx = igm + n;
        memmove(fx + n, gx, n * sizeof *gx);
        gx = fx + n;

        s_lift_prime(Ft + u, Gt + u, llen, fx, gx, gx + n, gm, igm, logn, p, p0i, R2);

        // slen is 1 at this depth, so the residues for the first prime describe f_1 and g_1
        // completely. They are stored as coefficients.
        if (u == 0) {
            modp_iNTT2(fx, igm, logn, p, p0i);
            modp_iNTT2(gx, igm, logn, p, p0i);
            for (size_t v = 0; v < n; v++) {
                ft[v] = fx[v];
                gt[v] = gx[v];
            }
        }
    }

    // Ft and Gt are adjacent, so one call with 2n values rebuilds both; the next line does the
    // same for ft and gt.
    zint_rebuild_CRT(Ft, llen, llen, n << 1, 1, t1);
    zint_rebuild_CRT(ft, slen, slen, n << 1, 1, t1);

    /* Babai reduction in one pass, in floating point. */
    double *rt1 = s_align_fpr(gt + slen * n);
    double *rt2 = rt1 + n;
    poly_big_to_fp(rt1, Ft, llen, llen, logn);
    poly_big_to_fp(rt2, Gt, llen, llen, logn);

    // F_1 and G_1 now exist as doubles, so f_1 and g_1 can overwrite the integer copies. The
    // shuffling from here on keeps the peak inside the work area.
    memmove(tmp, ft, 2 * slen * n * sizeof *ft);
    ft = tmp;
    gt = ft + slen * n;
    double *rt3 = s_align_fpr(gt + slen * n);
    memmove(rt3, rt1, 2 * n * sizeof *rt1);
    rt1 = rt3;
    rt2 = rt1 + n;
    rt3 = rt2 + n;
    double *rt4 = rt3 + n;
    poly_big_to_fp(rt3, ft, slen, slen, logn);
    poly_big_to_fp(rt4, gt, slen, slen, logn);

    // tmp is used as an array of double without rounding, so the caller must supply it aligned to
    // 8 bytes.
    memmove(tmp, rt1, 4 * n * sizeof *rt1);
    rt1 = (double *)tmp;
    rt2 = rt1 + n;
    rt3 = rt2 + n;
    rt4 = rt3 + n;

    falcon_inner_FFT(rt1, logn);
    falcon_inner_FFT(rt2, logn);
    falcon_inner_FFT(rt3, logn);
    falcon_inner_FFT(rt4, logn);

    double *rt5 = rt4 + n;
    double *rt6 = rt5 + n;
    // Computes k = (F adj(f) + G adj(g)) / (f adj(f) + g adj(g)), the multiple of (f, g) closest
    // to (F, G).
    falcon_inner_poly_add_muladj_fft(rt5, rt1, rt2, rt3, rt4, logn);
    falcon_inner_poly_invnorm2_fft(rt6, rt3, rt4, logn);
    falcon_inner_poly_mul_autoadj_fft(rt5, rt6, logn);
    falcon_inner_iFFT(rt5, logn);
    for (size_t u = 0; u < n; u++) {
        double z = rt5[u];
        // Rounding to a 64-bit integer needs a value in range. The negated comparisons also catch
        // NaN, for which a plain comparison would be false.
        if (!(z < 9223372036854775807.0) || !(-9223372036854775807.0 < z))
            return 0;
        // k has to be an integer polynomial. Then f*(G - k*g) - g*(F - k*f) still equals f*G -
        // g*F, so the equation survives the reduction.
        rt5[u] = (double)falcon_inner_fpr_rint(z);
    }
    falcon_inner_FFT(rt5, logn);
    falcon_inner_poly_mul_fft(rt3, rt5, logn);
    falcon_inner_poly_mul_fft(rt4, rt5, logn);
    falcon_inner_poly_sub(rt1, rt3, logn);
    falcon_inner_poly_sub(rt2, rt4, logn);
    falcon_inner_iFFT(rt1, logn);
    falcon_inner_iFFT(rt2, logn);

    Ft = tmp;
    Gt = Ft + n;
    rt3 = s_align_fpr(Gt + n);
    // The doubles are moved clear of the first 2n words, because writing Gt would otherwise
    // destroy rt1 values not yet read.
    memmove(rt3, rt1, 2 * n * sizeof *rt1);
    rt1 = rt3;
    rt2 = rt1 + n;
    for (size_t u = 0; u < n; u++) {
        Ft[u] = (uint32_t)falcon_inner_fpr_rint(rt1[u]);
        Gt[u] = (uint32_t)falcon_inner_fpr_rint(rt2[u]);
    }
    return 1;
}

/* Level 0: everything fits one prime; reduction by an exact quotient. */
int s_solve_NTRU_binary_depth0(unsigned logn, const int8_t *f, const int8_t *g, uint32_t *tmp)
{
    // On entry tmp holds F_1 and G_1, hn words each. The integer work is done modulo one prime;
    // floating point serves to find the quotient k.
    size_t n = (size_t)1 << logn;
    size_t hn = n >> 1;
    uint32_t p = PRIMES[0].p;
    uint32_t p0i = modp_ninv31(p);
    uint32_t R2 = modp_R2(p, p0i);

    uint32_t *Fp = tmp;
    uint32_t *Gp = Fp + hn;
    uint32_t *ft = Gp + hn;
    uint32_t *gt = ft + n;
    uint32_t *gm = gt + n;
    uint32_t *igm = gm + n;
    modp_mkgm2(gm, igm, logn, PRIMES[0].g, p, p0i);

    // Turns the signed words left by the level below into residues.
    for (size_t u = 0; u < hn; u++) {
        Fp[u] = modp_set(zint_one_to_plain(Fp + u), p);
        Gp[u] = modp_set(zint_one_to_plain(Gp + u), p);
    }
    modp_NTT2(Fp, gm, logn - 1, p, p0i);
    modp_NTT2(Gp, gm, logn - 1, p, p0i);
    for (size_t u = 0; u < n; u++) {
        ft[u] = modp_set(f[u], p);
        gt[u] = modp_set(g[u], p);
    }
    modp_NTT2(ft, gm, logn, p, p0i);
    modp_NTT2(gt, gm, logn, p, p0i);
    // Same pairing as in s_lift_prime. All four values are read first, because the lifted F and G
    // replace f and g in ft and gt.
    for (size_t u = 0; u < n; u += 2) {
        uint32_t ftA = ft[u + 0], ftB = ft[u + 1];
        uint32_t gtA = gt[u + 0], gtB = gt[u + 1];
        uint32_t mFp = modp_montymul(Fp[u >> 1], R2, p, p0i);
        uint32_t mGp = modp_montymul(Gp[u >> 1], R2, p, p0i);
        ft[u + 0] = modp_montymul(gtB, mFp, p, p0i);
        ft[u + 1] = modp_montymul(gtA, mFp, p, p0i);
        gt[u + 0] = modp_montymul(ftB, mGp, p, p0i);
        gt[u + 1] = modp_montymul(ftA, mGp, p, p0i);
    }
    modp_iNTT2(ft, igm, logn, p, p0i);
    modp_iNTT2(gt, igm, logn, p, p0i);

    Gp = Fp + n;
    uint32_t *t1 = Gp + n;
    memmove(Fp, ft, 2 * n * sizeof *ft);

    /* t2 = F*adj(f) + G*adj(g), t3 = f*adj(f) + g*adj(g) */
    uint32_t *t2 = t1 + n;
    uint32_t *t3 = t2 + n;
    uint32_t *t4 = t3 + n;
    uint32_t *t5 = t4 + n;
    modp_mkgm2(t1, t2, logn, PRIMES[0].g, p, p0i);
    modp_NTT2(Fp, t1, logn, p, p0i);
    modp_NTT2(Gp, t1, logn, p, p0i);
    // t5 becomes adj(f): the constant term stays, and coefficient u moves to n - u with its sign
    // changed. For n = 4, (a, b, c, d) becomes (a, -d, -c, -b).
    t4[0] = t5[0] = modp_set(f[0], p);
    for (size_t u = 1; u < n; u++) {
        t4[u] = modp_set(f[u], p);
        t5[n - u] = modp_set(-f[u], p);
    }
    modp_NTT2(t4, t1, logn, p, p0i);
    modp_NTT2(t5, t1, logn, p, p0i);
    for (size_t u = 0; u < n; u++) {
        uint32_t w = modp_montymul(t5[u], R2, p, p0i);
        // t2 held the inverse table until now; the forward transforms need only t1, so it may be
        // overwritten.
        t2[u] = modp_montymul(w, Fp[u], p, p0i);
        t3[u] = modp_montymul(w, t4[u], p, p0i);
    }
    t4[0] = t5[0] = modp_set(g[0], p);
    for (size_t u = 1; u < n; u++) {
        t4[u] = modp_set(g[u], p);
        t5[n - u] = modp_set(-g[u], p);
    }
    modp_NTT2(t4, t1, logn, p, p0i);
    modp_NTT2(t5, t1, logn, p, p0i);
    for (size_t u = 0; u < n; u++) {
        uint32_t w = modp_montymul(t5[u], R2, p, p0i);
        t2[u] = modp_add(t2[u], modp_montymul(w, Gp[u], p, p0i), p);
        t3[u] = modp_add(t3[u], modp_montymul(w, t4[u], p, p0i), p);
    }

    // The tables are built again for the inverse transforms, this time with the inverse one in t4,
    // because t2 and t3 now hold data.
    modp_mkgm2(t1, t4, logn, PRIMES[0].g, p, p0i);
    modp_iNTT2(t2, t4, logn, p, p0i);
    modp_iNTT2(t3, t4, logn, p, p0i);
    // Centres the residues around zero to recover signed integers, which is exact while the true
    // coefficients stay below p/2 in size. t1 must be set first, as the second line overwrites t2.
    for (size_t u = 0; u < n; u++) {
        t1[u] = (uint32_t)modp_norm(t2[u], p);
        t2[u] = (uint32_t)modp_norm(t3[u], p);
    }

    /* k = round((F*adj(f) + G*adj(g)) / (f*adj(f) + g*adj(g))) */
    double *rt3 = s_align_fpr(t3);
    for (size_t u = 0; u < n; u++)
        rt3[u] = (double)((int32_t *)t2)[u];
    falcon_inner_FFT(rt3, logn);
    double *rt2 = s_align_fpr(t2);
    // The denominator is self-adjoint, so its transform is real and its first hn values say
    // everything. Dropping the rest makes room for the numerator.
    memmove(rt2, rt3, hn * sizeof *rt3);
    rt3 = rt2 + hn;
    for (size_t u = 0; u < n; u++)
        rt3[u] = (double)((int32_t *)t1)[u];
    falcon_inner_FFT(rt3, logn);
    falcon_inner_poly_div_autoadj_fft(rt3, rt2, logn);
    falcon_inner_iFFT(rt3, logn);
    // k goes back to residues, so the subtraction below is done in modular integers and adds no
    // rounding error to F and G.
    for (size_t u = 0; u < n; u++)
        t1[u] = modp_set((int32_t)falcon_inner_fpr_rint(rt3[u]), p);

    /* F -= k*f, G -= k*g */
    t2 = t1 + n;
    t3 = t2 + n;
    t4 = t3 + n;
    t5 = t4 + n;
    // t2 receives the forward table and t3 the inverse one; k in t1 lies below both and is
    // preserved.
    modp_mkgm2(t2, t3, logn, PRIMES[0].g, p, p0i);
    for (size_t u = 0; u < n; u++) {
        t4[u] = modp_set(f[u], p);
        t5[u] = modp_set(g[u], p);
    }
    modp_NTT2(t1, t2, logn, p, p0i);
    modp_NTT2(t4, t2, logn, p, p0i);
    modp_NTT2(t5, t2, logn, p, p0i);
    for (size_t u = 0; u < n; u++) {
        uint32_t kw = modp_montymul(t1[u], R2, p, p0i);
        Fp[u] = modp_sub(Fp[u], modp_montymul(kw, t4[u], p, p0i), p);
        Gp[u] = modp_sub(Gp[u], modp_montymul(kw, t5[u], p, p0i), p);
    }
    modp_iNTT2(Fp, t3, logn, p, p0i);
    modp_iNTT2(Gp, t3, logn, p, p0i);
    for (size_t u = 0; u < n; u++) {
        // Leaves F and G as signed words at the start of tmp. Their size is not tested here but in
        // s_poly_big_to_small.
        Fp[u] = (uint32_t)modp_norm(Fp[u], p);
        Gp[u] = (uint32_t)modp_norm(Gp[u], p);
    }
    return 1;
}

// Narrows one word per coefficient to int8_t, accepting -lim to lim inclusive, so lim must not
// exceed 127. On failure d may be partly written.
int s_poly_big_to_small(int8_t *d, const uint32_t *s, int lim, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    for (size_t u = 0; u < n; u++) {
        int32_t z = zint_one_to_plain(s + u);
        if (z < -lim || z > lim)
            return 0;
        d[u] = (int8_t)z;
    }
    return 1;
}

}  // namespace

// Leaves f_depth and g_depth at data as residues, each step's output being the next one's input.
// The first step starts from plain coefficients, later ones from NTT form. Depth 3 with out_ntt =
// 0 passes (in, out) as (0, 1), (1, 1), (1, 0). At depth 0 without NTT the residues are returned
// as set here.
void make_fg(uint32_t *data, const int8_t *f, const int8_t *g, unsigned logn, unsigned depth, int out_ntt)
{
    size_t n = (size_t)1 << logn;
    uint32_t *ft = data;
    uint32_t *gt = ft + n;
    uint32_t p0 = PRIMES[0].p;
    for (size_t u = 0; u < n; u++) {
        ft[u] = modp_set(f[u], p0);
        gt[u] = modp_set(g[u], p0);
    }
    if (depth == 0 && out_ntt) {
        uint32_t p0i = modp_ninv31(p0);
        uint32_t *gm = gt + n;
        uint32_t *igm = gm + n;
        modp_mkgm2(gm, igm, logn, PRIMES[0].g, p0, p0i);
        modp_NTT2(ft, gm, logn, p0, p0i);
        modp_NTT2(gt, gm, logn, p0, p0i);
        return;
    }
    for (unsigned d = 0; d < depth; d++)
        s_make_fg_step(data, logn - d, d, d != 0, (d + 1) < depth || out_ntt);
}

// Takes F_{d+1}, G_{d+1} at the start of tmp and replaces them with F_d, G_d of slen words per
// coefficient, which is the dlen the next call reads. Returns 0 when a quotient coefficient does
// not fit 32 bits, and tmp is then of no further use.
int solve_NTRU_intermediate(unsigned logn_top, const int8_t *f, const int8_t *g, unsigned depth, uint32_t *tmp)
{
    unsigned logn = logn_top - depth;
    size_t n = (size_t)1 << logn;
    size_t hn = n >> 1;
    size_t slen = MAX_BL_SMALL[depth];
    size_t dlen = MAX_BL_SMALL[depth + 1];
    size_t llen = MAX_BL_LARGE[depth];

    /* F_{d+1}, G_{d+1} are at the start; f_d, g_d (NTT form) come right after. */
    uint32_t *Fd = tmp;
    uint32_t *Gd = Fd + dlen * hn;
    uint32_t *ft = Gd + dlen * hn;
    make_fg(ft, f, g, logn_top, depth, 1);

    uint32_t *Ft = tmp;
    uint32_t *Gt = Ft + n * llen;
    uint32_t *t1 = Gt + n * llen;
    // Makes room for Ft and Gt at the front. f_d, g_d move up first, then F_{d+1}, G_{d+1} behind
    // them; Ft must not be written before both have left.
    memmove(t1, ft, 2 * n * slen * sizeof *ft);
    ft = t1;
    uint32_t *gt = ft + slen * n;
    t1 = gt + slen * n;
    memmove(t1, Fd, 2 * hn * dlen * sizeof *Fd);
    Fd = t1;
    Gd = Fd + hn * dlen;

    /* F_{d+1}, G_{d+1} modulo each of the llen primes into Ft, Gt (rows v < hn). */
    for (size_t u = 0; u < llen; u++) {
        uint32_t p = PRIMES[u].p;
        uint32_t p0i = modp_ninv31(p);
        uint32_t R2 = modp_R2(p, p0i);
        uint32_t Rx = modp_Rx((unsigned)dlen, p, p0i, R2);
        const uint32_t *xs = Fd, *ys = Gd;
        uint32_t *xd = Ft + u, *yd = Gt + u;
        for (size_t v = 0; v < hn; v++, xs += dlen, ys += dlen, xd += llen, yd += llen) {
            zint_mod_small_signed2(xs, ys, dlen, p, p0i, R2, Rx, xd, yd);
        }
    }

    /* Lift: F_d(x) = F_{d+1}(x^2) g_d(-x), G_d(x) = G_{d+1}(x^2) f_d(-x), prime by prime. */
    for (size_t u = 0; u < llen; u++) {
        uint32_t p = PRIMES[u].p;
        uint32_t p0i = modp_ninv31(p);
        uint32_t R2 = modp_R2(p, p0i);

        // From here on the primes go beyond the residues held for f_d and g_d, so their integers
        // are needed. As llen is larger than slen, this point is reached at each depth, and the
        // reduction below depends on that.
        if (u == slen) {
            zint_rebuild_CRT(ft, slen, slen, n, 1, t1);
            zint_rebuild_CRT(gt, slen, slen, n, 1, t1);
        }
        // The tables reuse the space of F_{d+1}, G_{d+1}, which are finished once their residues
        // are in Ft and Gt.
        uint32_t *gm = t1;
        uint32_t *igm = gm + n;
        uint32_t *fx = igm + n;
        uint32_t *gx = fx + n;
        modp_mkgm2(gm, igm, logn, PRIMES[u].g, p, p0i);

        if (u < slen) {
            // The NTT values are copied out before the stored residues are turned back into
            // coefficients for the rebuild.
            uint32_t *x = ft + u, *y = gt + u;
            for (size_t v = 0; v < n; v++, x += slen, y += slen) {
                fx[v] = *x;
                gx[v] = *y;
            }
            modp_iNTT2_ext(ft + u, slen, igm, logn, p, p0i);
            modp_iNTT2_ext(gt + u, slen, igm, logn, p, p0i);
        } else {
            uint32_t Rx = modp_Rx((unsigned)slen, p, p0i, R2);
            uint32_t *x = ft, *y = gt;
            for (size_t v = 0; v < n; v++, x += slen, y += slen) {
                zint_mod_small_signed2(x, y, slen, p, p0i, R2, Rx, &fx[v], &gx[v]);
            }
            modp_NTT2(fx, gm, logn, p, p0i);
            modp_NTT2(gx, gm, logn, p, p0i);
        }

        s_lift_prime(Ft + u, Gt + u, llen, fx, gx, gx + n, gm, igm, logn, p, p0i, R2);
    }
    zint_rebuild_CRT(Ft, llen, llen, n, 1, t1);
    zint_rebuild_CRT(Gt, llen, llen, n, 1, t1);

    /* Babai reduction with scaled floating-point pictures of F, G, f, g. */
    size_t rlen = slen > 10 ? 10 : slen;
    double *rt3 = s_align_fpr(t1);
    // rt5 needs just n/2 values, being real in FFT form. k shares memory with rt1, which is spent
    // by the time k is written, and rt2 is placed beyond both.
    double *rt4 = rt3 + n;
    double *rt5 = rt4 + n;
    double *rt1 = rt5 + (n >> 1);
    int32_t *k = s_align_u32(rt1);
    double *rt2 = s_align_fpr(k + n);
    if (rt2 < (rt1 + n))
        rt2 = rt1 + n;
    // The scratch for the NTT subtraction overlaps rt2. That is allowed because k has been
    // extracted by then and rt2 is recomputed in the next round.
    t1 = (uint32_t *)k + n;

    poly_big_to_fp(rt3, ft + slen - rlen, rlen, slen, logn);
    poly_big_to_fp(rt4, gt + slen - rlen, rlen, slen, logn);
    // At most the top ten words are converted, which already exceeds a double's precision. At
    // depth 6, 14 - 10 words are skipped, so the pictures are too small by 2^124, and dc
    // compensates for that.
    int scale_fg = 31 * (int)(slen - rlen);
    int minbl_fg = s_bitlength[depth].avg - 6 * s_bitlength[depth].std;
    int maxbl_fg = s_bitlength[depth].avg + 6 * s_bitlength[depth].std;

    falcon_inner_FFT(rt3, logn);
    falcon_inner_FFT(rt4, logn);
    // The norm is taken first; the adjoints then replace f and g, since the loop needs just those.
    falcon_inner_poly_invnorm2_fft(rt5, rt3, rt4, logn);
    falcon_inner_poly_adj_fft(rt3, logn);
    falcon_inner_poly_adj_fft(rt4, logn);

    size_t FGlen = llen;
    int maxbl_FG = 31 * (int)llen;
    // Starts at the largest scale the quotient can have. At depth 5 this is 31 * 21 - 190 = 461.
    int scale_k = maxbl_FG - minbl_fg;
    for (;;) {
        // F and G shrink with each round, so their leading words are converted afresh.
        rlen = FGlen > 10 ? 10 : FGlen;
        int scale_FG = 31 * (int)(FGlen - rlen);
        poly_big_to_fp(rt1, Ft + FGlen - rlen, rlen, llen, logn);
        poly_big_to_fp(rt2, Gt + FGlen - rlen, rlen, llen, logn);

        falcon_inner_FFT(rt1, logn);
        falcon_inner_FFT(rt2, logn);
        falcon_inner_poly_mul_fft(rt1, rt3, logn);
        falcon_inner_poly_mul_fft(rt2, rt4, logn);
        falcon_inner_poly_add(rt2, rt1, logn);
        falcon_inner_poly_mul_autoadj_fft(rt2, rt5, logn);
        falcon_inner_iFFT(rt2, logn);

        /* 2^-dc built exactly by square-and-multiply. */
        int dc = scale_k - scale_FG + scale_fg;
        double pt;
        // The computed quotient is too small by 2^(scale_FG - scale_fg), and k is wanted in units
        // of 2^scale_k, which together give the factor 2^-dc. In the first round at depth 5, dc =
        // 461 - 341 + 0 = 120. A negative dc uses base 2 instead of 0.5.
        if (dc < 0) {
            dc = -dc;
            pt = 2.0;
        } else {
            pt = 0.5;
        }
        double pdc = 1.0;
        // Squaring powers of two is exact. For dc = 5 the factors taken are 2^-1 and 2^-4, giving
        // 0.03125.
        while (dc != 0) {
            if ((dc & 1) != 0)
                pdc = pdc * pt;
            dc >>= 1;
            pt = pt * pt;
        }

        for (size_t u = 0; u < n; u++) {
            double xv = rt2[u] * pdc;
            // k is stored in 32 bits, so a larger value ends the solve. Written this way, the test
            // also refuses NaN.
            if (!(-2147483647.0 < xv) || !(xv < 2147483647.0))
                return 0;
            k[u] = (int32_t)falcon_inner_fpr_rint(xv);
        }

        // Splits the shift into whole 31-bit words and remaining bits: 461 = 14 * 31 + 27.
        uint32_t sch = (uint32_t)(scale_k / 31);
        uint32_t scl = (uint32_t)(scale_k % 31);
        if (depth <= s_depth_int_fg) {
            poly_sub_scaled_ntt(Ft, FGlen, llen, ft, slen, slen, k, sch, scl, logn, t1);
            poly_sub_scaled_ntt(Gt, FGlen, llen, gt, slen, slen, k, sch, scl, logn, t1);
        } else {
            poly_sub_scaled(Ft, FGlen, llen, ft, slen, slen, k, sch, scl, logn);
            poly_sub_scaled(Gt, FGlen, llen, gt, slen, slen, k, sch, scl, logn);
        }

        // Bounds F and G after the subtraction. At depth 5, scales 461, 436 and 411 give 685, 660
        // and 635; the last is the first below 651 and becomes the new bound.
        int new_maxbl_FG = scale_k + maxbl_fg + 10;
        if (new_maxbl_FG < maxbl_FG) {
            maxbl_FG = new_maxbl_FG;
            // A word is dropped once a whole spare one exists. At scale 386 the bound is 610, and
            // 651 >= 641 cuts FGlen from 21 to 20. One word per round keeps pace, as the scale
            // falls by 25 bits at a time.
            if ((int)FGlen * 31 >= maxbl_FG + 31)
                FGlen--;
        }
        // The test follows the subtraction, so a last pass at scale 0 takes place; the clamp below
        // makes sure that scale is hit exactly. From 461 this takes 20 passes.
        if (scale_k <= 0)
            break;
        scale_k -= 25;
        if (scale_k < 0)
            scale_k = 0;
    }

    /* Sign-extend shortened coefficients back to slen words. */
    if (FGlen < slen) {
        uint32_t *x = Ft, *y = Gt;
        for (size_t u = 0; u < n; u++, x += llen, y += llen) {
            // Bit 30 is the sign of a 31-bit word. If it is set, the negation gives all ones and
            // the shift leaves 0x7FFFFFFF; otherwise the fill is 0.
            uint32_t sw = -(x[FGlen - 1] >> 30) >> 1;
            for (size_t v = FGlen; v < slen; v++)
                x[v] = sw;
            sw = -(y[FGlen - 1] >> 30) >> 1;
            for (size_t v = FGlen; v < slen; v++)
                y[v] = sw;
        }
    }

    /* Pack F_d then G_d, slen words per coefficient, at the start. */
    uint32_t *x = tmp;
    // Source and destination both move forward, with the destination never ahead, so no unread
    // coefficient is overwritten. Words above slen are dropped, and 2n steps cover Ft and Gt.
    const uint32_t *y = tmp;
    for (size_t u = 0; u < (n << 1); u++, x += slen, y += llen)
        memmove(x, y, slen * sizeof *y);
    return 1;
}

// Returns 1 with F and G filled in, or 0 if any level fails, a coefficient exceeds lim or the
// equation does not hold. The caller then draws new f and g. F and G may already be written when 0
// is returned.
int solve_NTRU(unsigned logn, int8_t *F, int8_t *G, const int8_t *f, const int8_t *g, int lim, uint32_t *tmp)
{
    size_t n = (size_t)1 << logn;
    if (!s_solve_NTRU_deepest(logn, f, g, tmp))
        return 0;
    // Degrees up to 4 use the general routine down to depth 0. Larger ones end it at depth 2 and
    // finish with the two special levels; for logn = 10 it runs for depths 9 to 2.
    if (logn <= 2) {
        unsigned depth = logn;
        while (depth-- > 0)
            if (!solve_NTRU_intermediate(logn, f, g, depth, tmp))
                return 0;
    } else {
        unsigned depth = logn;
        while (depth-- > 2)
            if (!solve_NTRU_intermediate(logn, f, g, depth, tmp))
                return 0;
        if (!s_solve_NTRU_binary_depth1(logn, f, g, tmp))
            return 0;
        if (!s_solve_NTRU_binary_depth0(logn, f, g, tmp))
            return 0;
    }

    // A caller that does not want G still needs it for the final check, so it is kept behind the
    // 2n words of the solution.
    if (G == nullptr)
        G = (int8_t *)(tmp + 2 * n);
    if (!s_poly_big_to_small(F, tmp, lim, logn) || !s_poly_big_to_small(G, tmp + n, lim, logn))
        return 0;

    /* Final check of f*G - g*F = q modulo p0, slot by slot. */
    uint32_t *Gt = tmp;
    uint32_t *ft = Gt + n;
    uint32_t *gt = ft + n;
    uint32_t *Ft = gt + n;
    uint32_t *gm = Ft + n;
    uint32_t p = PRIMES[0].p;
    uint32_t p0i = modp_ninv31(p);
    // Just the forward table is wanted. The inverse one goes to tmp, whose words have been
    // narrowed already and are refilled next.
    modp_mkgm2(gm, tmp, logn, PRIMES[0].g, p, p0i);
    // This loop must run before the next one: when G was placed in tmp, it lies where gt is about
    // to be written.
    for (size_t u = 0; u < n; u++)
        Gt[u] = modp_set(G[u], p);
    for (size_t u = 0; u < n; u++) {
        ft[u] = modp_set(f[u], p);
        gt[u] = modp_set(g[u], p);
        Ft[u] = modp_set(F[u], p);
    }
    modp_NTT2(ft, gm, logn, p, p0i);
    modp_NTT2(gt, gm, logn, p, p0i);
    modp_NTT2(Ft, gm, logn, p, p0i);
    modp_NTT2(Gt, gm, logn, p, p0i);
    // The products below each carry a factor 1/R, so q is given the same factor instead of
    // removing it from every slot.
    uint32_t r = modp_montymul(s_q, 1, p, p0i);
    // The constant q has the value q in each NTT slot. For n = 1024 the int8_t products sum to at
    // most 2^25 in size, so one 31-bit prime is enough to prove the equation over the integers.
    for (size_t u = 0; u < n; u++) {
        uint32_t z = modp_sub(modp_montymul(ft[u], Gt[u], p, p0i), modp_montymul(gt[u], Ft[u], p, p0i), p);
        if (z != r)
            return 0;
    }
    return 1;
}

}  // namespace zyr_falcon
