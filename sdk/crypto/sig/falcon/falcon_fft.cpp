/*
 * Falcon's floating-point FFT layer over R[x]/(x^n + 1): a real polynomial of
 * n coefficients is held as n/2 complex evaluations (real parts, then
 * imaginary parts) in bit-reversed order. Used by signing and by key
 * generation; key generation depends on every rounding here, so each complex
 * operation is written out with one rounding per binary64 operation.
 */
#include <cmath>

#include "sdk/crypto/sig/falcon/falcon_inner.h"

namespace zyr_falcon {

#include "sdk/crypto/sig/falcon/falcon_fft_tables.inc"

// Entry logn is 2 / n, for example 2 / 512 = 0.00390625 at index 9. falcon_inner_iFFT scales by
// it.
const double falcon_inner_fpr_p2_tab[11] = {
    2.0, 1.0, 0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625, 0.0078125, 0.00390625, 0.001953125};

// Adding 2^52 pushes the fraction out of the mantissa, so the addition itself rounds: 2.5 gives 2
// and 3.5 gives 4. This relies on the default rounding mode and on the compiler not simplifying
// the add and subtract away.
int64_t falcon_inner_fpr_rint(double x)
{
    /* Round half to even through 2^52, valid for |x| < 2^63. */
    const double two52 = 4503599627370496.0;
    // Doubles of this magnitude have no fraction bits left, so a plain conversion is exact.
    if (!(std::fabs(x) < two52))
        return (int64_t)x;
    if (x >= 0.0)
        return (int64_t)((x + two52) - two52);
    // Negative values are pushed downward instead. Adding 2^52 to them would land below 2^52,
    // where doubles are spaced by a half and the fraction could survive.
    return (int64_t)((x - two52) + two52);
}

namespace {

// The inputs arrive by value, so the outputs may name the very elements being multiplied, as the
// in-place callers below do.
inline void fpc_mul(double &d_re, double &d_im, double a_re, double a_im, double b_re, double b_im)
{
    double re = a_re * b_re - a_im * b_im;
    double im = a_re * b_im + a_im * b_re;
    d_re = re;
    d_im = im;
}

/* a / b computed as a * (conj(b) * (1 / |b|^2)). */
inline void fpc_div(double &d_re, double &d_im, double a_re, double a_im, double b_re, double b_im)
{
    double m = b_re * b_re + b_im * b_im;
    m = 1.0 / m;
    // b is replaced by its inverse, conj(b) / |b|^2, with the reciprocal rounded once before both
    // products. Dividing each part directly would round differently.
    b_re = b_re * m;
    b_im = (-b_im) * m;
    fpc_mul(d_re, d_im, a_re, a_im, b_re, b_im);
}

}  // namespace

// Runs logn - 1 stages in place. The first split needs no work: taking f[j] as real and f[j + n/2]
// as imaginary part already reduces modulo x^(n/2) - i. For logn 1 the loop is skipped, since f0 +
// f1 x at x = i is just f0 + i f1.
void falcon_inner_FFT(double *f, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    size_t hn = n >> 1;
    size_t t = hn;
    size_t m = 2;
    for (unsigned u = 1; u < logn; u++, m <<= 1) {
        // Each stage halves the block length t and doubles m. For n = 8 the first stage has one
        // block with pairs 2 apart, using table entry 2; the second has two blocks with pairs 1
        // apart, using entries 4 and 5.
        size_t ht = t >> 1;
        size_t hm = m >> 1;
        for (size_t i1 = 0, j1 = 0; i1 < hm; i1++, j1 += t) {
            size_t j2 = j1 + ht;
            double s_re = falcon_inner_fpr_gm_tab[(m + i1) << 1];
            double s_im = falcon_inner_fpr_gm_tab[((m + i1) << 1) + 1];
            for (size_t j = j1; j < j2; j++) {
                double x_re = f[j], x_im = f[j + hn];
                double y_re = f[j + ht], y_im = f[j + ht + hn];
                fpc_mul(y_re, y_im, y_re, y_im, s_re, s_im);
                f[j] = x_re + y_re;
                f[j + hn] = x_im + y_im;
                f[j + ht] = x_re - y_re;
                f[j + ht + hn] = x_im - y_im;
            }
        }
        t = ht;
    }
}

// Undoes the stages of falcon_inner_FFT in reverse order. The butterfly is mirrored: add and
// subtract first, then multiply by the conjugate root, hence the negated s_im.
void falcon_inner_iFFT(double *f, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    size_t t = 1;
    size_t m = n;
    size_t hn = n >> 1;
    for (unsigned u = logn; u > 1; u--) {
        size_t hm = m >> 1;
        size_t dt = t << 1;
        for (size_t i1 = 0, j1 = 0; j1 < hn; i1++, j1 += dt) {
            size_t j2 = j1 + t;
            double s_re = falcon_inner_fpr_gm_tab[(hm + i1) << 1];
            double s_im = -falcon_inner_fpr_gm_tab[((hm + i1) << 1) + 1];
            for (size_t j = j1; j < j2; j++) {
                double x_re = f[j], x_im = f[j + hn];
                double y_re = f[j + t], y_im = f[j + t + hn];
                f[j] = x_re + y_re;
                f[j + hn] = x_im + y_im;
                x_re = x_re - y_re;
                x_im = x_im - y_im;
                fpc_mul(f[j + t], f[j + t + hn], x_re, x_im, s_re, s_im);
            }
        }
        t = dt;
        m = hm;
    }
    if (logn > 0) {
        // None of the logn - 1 stages halves its sums, so the results are too large by 2^(logn -
        // 1) = n / 2. One multiplication by 2 / n at the end corrects that.
        double ni = falcon_inner_fpr_p2_tab[logn];
        for (size_t u = 0; u < n; u++)
            f[u] = f[u] * ni;
    }
}

// Works element by element, so it serves coefficient and FFT form alike, provided both operands
// are in the same one.
void falcon_inner_poly_add(double *a, const double *b, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    for (size_t u = 0; u < n; u++)
        a[u] = a[u] + b[u];
}

void falcon_inner_poly_sub(double *a, const double *b, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    for (size_t u = 0; u < n; u++)
        a[u] = a[u] - b[u];
}

void falcon_inner_poly_neg(double *a, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    for (size_t u = 0; u < n; u++)
        a[u] = -a[u];
}

// In FFT form the adjoint is the complex conjugate at each point, so only the upper half, which
// holds the imaginary parts, changes sign.
void falcon_inner_poly_adj_fft(double *a, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    for (size_t u = (n >> 1); u < n; u++)
        a[u] = -a[u];
}

// Product modulo x^n + 1, which in FFT form is one complex multiplication per point. Both operands
// must already be transformed.
void falcon_inner_poly_mul_fft(double *a, const double *b, unsigned logn)
{
    size_t hn = ((size_t)1 << logn) >> 1;
    for (size_t u = 0; u < hn; u++)
        fpc_mul(a[u], a[u + hn], a[u], a[u + hn], b[u], b[u + hn]);
}

// Multiplies by the adjoint of b by negating its imaginary part on the fly, so b itself is left
// unchanged.
void falcon_inner_poly_muladj_fft(double *a, const double *b, unsigned logn)
{
    size_t hn = ((size_t)1 << logn) >> 1;
    for (size_t u = 0; u < hn; u++)
        fpc_mul(a[u], a[u + hn], a[u], a[u + hn], b[u], -b[u + hn]);
}

void falcon_inner_poly_mulselfadj_fft(double *a, unsigned logn)
{
    size_t hn = ((size_t)1 << logn) >> 1;
    for (size_t u = 0; u < hn; u++) {
        double a_re = a[u], a_im = a[u + hn];
        a[u] = a_re * a_re + a_im * a_im;
        // The squared magnitude is real, and storing an exact zero keeps the array a valid
        // full-length polynomial in FFT form.
        a[u + hn] = 0.0;
    }
}

void falcon_inner_poly_mulconst(double *a, double x, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    for (size_t u = 0; u < n; u++)
        a[u] = a[u] * x;
}

// Computes 1 / (|a|^2 + |b|^2) per point. The result is real and only the first n/2 entries of d
// are written, which is the half the autoadj functions read from their second operand.
void falcon_inner_poly_invnorm2_fft(double *d, const double *a, const double *b, unsigned logn)
{
    size_t hn = ((size_t)1 << logn) >> 1;
    for (size_t u = 0; u < hn; u++) {
        double a_re = a[u], a_im = a[u + hn];
        double b_re = b[u], b_im = b[u + hn];
        double na = a_re * a_re + a_im * a_im;
        double nb = b_re * b_re + b_im * b_im;
        d[u] = 1.0 / (na + nb);
    }
}

// Computes F adj(f) + G adj(g). Both products go to locals before d is written.
void falcon_inner_poly_add_muladj_fft(double *d, const double *F, const double *G,
                                      const double *f, const double *g, unsigned logn)
{
    size_t hn = ((size_t)1 << logn) >> 1;
    for (size_t u = 0; u < hn; u++) {
        double a_re, a_im, b_re, b_im;
        fpc_mul(a_re, a_im, F[u], F[u + hn], f[u], -f[u + hn]);
        fpc_mul(b_re, b_im, G[u], G[u + hn], g[u], -g[u + hn]);
        d[u] = a_re + b_re;
        d[u + hn] = a_im + b_im;
    }
}

// b must be self-adjoint, meaning real at every point. Its upper half is never read, so it may be
// absent.
void falcon_inner_poly_mul_autoadj_fft(double *a, const double *b, unsigned logn)
{
    size_t hn = ((size_t)1 << logn) >> 1;
    for (size_t u = 0; u < hn; u++) {
        a[u] = a[u] * b[u];
        a[u + hn] = a[u + hn] * b[u];
    }
}

void falcon_inner_poly_div_autoadj_fft(double *a, const double *b, unsigned logn)
{
    size_t hn = ((size_t)1 << logn) >> 1;
    for (size_t u = 0; u < hn; u++) {
        // One reciprocal serves both parts. Replacing it by two divisions would change the
        // rounding of the result.
        double ib = 1.0 / b[u];
        a[u] = a[u] * ib;
        a[u + hn] = a[u + hn] * ib;
    }
}

// Factors the self-adjoint 2x2 matrix with rows (g00, g01) and (adj(g01), g11). With mu = g01 /
// g00, g11 becomes g11 - mu adj(g01) and g01 becomes adj(mu), while g00 is already the first
// diagonal entry. For g00 = 2, g01 = 1 + i, g11 = 3: mu = 0.5 + 0.5i, g11 becomes 2 and g01
// becomes 0.5 - 0.5i.
void falcon_inner_poly_LDL_fft(const double *g00, double *g01, double *g11, unsigned logn)
{
    size_t hn = ((size_t)1 << logn) >> 1;
    for (size_t u = 0; u < hn; u++) {
        double g00_re = g00[u], g00_im = g00[u + hn];
        double g01_re = g01[u], g01_im = g01[u + hn];
        double g11_re = g11[u], g11_im = g11[u + hn];
        double mu_re, mu_im;
        fpc_div(mu_re, mu_im, g01_re, g01_im, g00_re, g00_im);
        // Reuses the g01 locals for the product, so mu has to be computed beforehand.
        fpc_mul(g01_re, g01_im, mu_re, mu_im, g01_re, -g01_im);
        g11[u] = g11_re - g01_re;
        g11[u + hn] = g11_im - g01_im;
        g01[u] = mu_re;
        g01[u + hn] = -mu_im;
    }
}

// Splits f into even and odd coefficients, f = f0(x^2) + x f1(x^2), without leaving FFT form. The
// outputs must not overlap f, since entries still to be read would be overwritten.
void falcon_inner_poly_split_fft(double *f0, double *f1, const double *f, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    size_t hn = n >> 1;
    size_t qn = hn >> 1;
    /* For n = 2 only the first assignment matters: f0 and f1 are constants. */
    f0[0] = f[0];
    // With n = 2, qn is 0 and the loop does not run, so these two values are the result. For
    // larger n the first pass of the loop overwrites them.
    f1[0] = f[hn];
    for (size_t u = 0; u < qn; u++) {
        double a_re = f[(u << 1) + 0], a_im = f[(u << 1) + 0 + hn];
        double b_re = f[(u << 1) + 1], b_im = f[(u << 1) + 1 + hn];
        double t_re = a_re + b_re, t_im = a_im + b_im;
        f0[u] = t_re * 0.5;
        f0[u + qn] = t_im * 0.5;
        t_re = a_re - b_re;
        t_im = a_im - b_im;
        // Neighbouring points belong to opposite roots w and -w, so their difference is 2 w f1.
        // Multiplying by the conjugate of w and by 0.5 isolates f1.
        fpc_mul(t_re, t_im, t_re, t_im, falcon_inner_fpr_gm_tab[((u + hn) << 1) + 0],
                -falcon_inner_fpr_gm_tab[((u + hn) << 1) + 1]);
        f1[u] = t_re * 0.5;
        f1[u + qn] = t_im * 0.5;
    }
}

// Inverse of falcon_inner_poly_split_fft: each point pair is f0 + w f1 and f0 - w f1. The roots
// are the table entries the last stage of falcon_inner_FFT uses, starting at index n/2. As in the
// split, input and output must not overlap.
void falcon_inner_poly_merge_fft(double *f, const double *f0, const double *f1, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    size_t hn = n >> 1;
    size_t qn = hn >> 1;
    f[0] = f0[0];
    f[hn] = f1[0];
    for (size_t u = 0; u < qn; u++) {
        double a_re = f0[u], a_im = f0[u + qn];
        double b_re, b_im;
        fpc_mul(b_re, b_im, f1[u], f1[u + qn], falcon_inner_fpr_gm_tab[((u + hn) << 1) + 0],
                falcon_inner_fpr_gm_tab[((u + hn) << 1) + 1]);
        double t_re = a_re + b_re, t_im = a_im + b_im;
        f[(u << 1) + 0] = t_re;
        f[(u << 1) + 0 + hn] = t_im;
        t_re = a_re - b_re;
        t_im = a_im - b_im;
        f[(u << 1) + 1] = t_re;
        f[(u << 1) + 1 + hn] = t_im;
    }
}

}  // namespace zyr_falcon
