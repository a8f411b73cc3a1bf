/*
 * Falcon key generation: f and g drawn from the SHAKE256 stream by summing
 * discrete Gaussian samples, rejected unless short, of small Gram-Schmidt
 * norm, invertible modulo q and solvable for F, G. The stream is read in
 * 8-byte little-endian words; one seed gives the same key on every platform,
 * which is what lets a wallet restored from its seed find its addresses.
 */
#include "sdk/crypto/sig/falcon/falcon_inner.h"
#include "sdk/crypto/sig/falcon/falcon_zint.h"

namespace zyr_falcon {

namespace {

/*
 * Discrete Gaussian of sigma = 1.17 * sqrt(q / 2048) scaled by 2^63:
 * entry 0 is P(X = 0), entry k is P(|X| > k | X != 0).
 */
const uint64_t s_gauss_1024_12289[27] = {
    1283868770400643928u, 6416574995475331444u, 4078260278032692663u, 2353523259288686585u,
    1227179971273316331u, 575931623374121527u,  242543240509105209u,  91437049221049666u,
    30799446349977173u,   9255276791179340u,    2478152334826140u,    590642893610164u,
    125206034929641u,     23590435911403u,      3948334035941u,       586753615614u,
    77391054539u,         9056793210u,          940121950u,           86539696u,
    7062824u,             510971u,              32764u,               1862u,
    94u,                  4u,                   0u};

/* Binary64 nearest to 1.17^2 * q: the Gram-Schmidt norm bound. */
constexpr double s_bnorm_max = 16822.4121;

uint64_t s_get_rng_u64(falcon_shake256_ctx *rng)
{
    /* Whole lanes are the little-endian words themselves: take them directly. */
    size_t dptr = (size_t)rng->dptr;
    if ((dptr & 7) == 0 && dptr + 8 <= 136) {
        rng->dptr = dptr + 8;
        return rng->st[dptr >> 3];
    }
    uint8_t tmp[8];
    falcon_inner_i_shake256_extract(rng, tmp, sizeof tmp);
    uint64_t r = 0;
    for (int i = 7; i >= 0; i--)
        r = (r << 8) | tmp[i];
    return r;
}

/* Sum of 2^(10 - logn) samples of the n = 1024 distribution; same work whatever is drawn. */
int s_mkgauss(falcon_shake256_ctx *rng, unsigned logn)
{
    unsigned g = 1U << (10 - logn);
    int val = 0;
    for (unsigned u = 0; u < g; u++) {
        uint64_t r = s_get_rng_u64(rng);
        uint32_t neg = (uint32_t)(r >> 63);
        r &= ~((uint64_t)1 << 63);
        uint32_t f = (uint32_t)((r - s_gauss_1024_12289[0]) >> 63);
        uint32_t v = 0;
        r = s_get_rng_u64(rng);
        r &= ~((uint64_t)1 << 63);
        for (uint32_t k = 1; k < 27; k++) {
            uint32_t t = (uint32_t)((r - s_gauss_1024_12289[k]) >> 63) ^ 1;
            v |= k & -(t & (f ^ 1));
            f |= t;
        }
        v = (v ^ -neg) + neg;
        val += (int32_t)v;
    }
    return val;
}

/* Squared norm, saturated to 2^32 - 1 once it reaches 2^31. */
uint32_t s_poly_small_sqnorm(const int8_t *f, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    uint32_t s = 0, ng = 0;
    for (size_t u = 0; u < n; u++) {
        int32_t z = f[u];
        s += (uint32_t)(z * z);
        ng |= s;
    }
    return s | -(ng >> 31);
}

}  // namespace

void poly_small_mkgauss(falcon_shake256_ctx *rng, int8_t *f, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    unsigned mod2 = 0;
    for (size_t u = 0; u < n; u++) {
        int s;
        for (;;) {
            s = s_mkgauss(rng, logn);
            if (s < -127 || s > 127)
                continue;
            /* The last coefficient makes the sum odd. */
            if (u == n - 1) {
                if ((mod2 ^ (unsigned)(s & 1)) == 0)
                    continue;
            } else {
                mod2 ^= (unsigned)(s & 1);
            }
            break;
        }
        f[u] = (int8_t)s;
    }
}

void falcon_inner_keygen(falcon_shake256_ctx *rng, int8_t *f, int8_t *g, int8_t *F, int8_t *G,
                         uint16_t *h, unsigned logn, uint8_t *tmp)
{
    size_t n = (size_t)1 << logn;
    for (;;) {
        zyr_falcon::poly_small_mkgauss(rng, f, logn);
        zyr_falcon::poly_small_mkgauss(rng, g, logn);

        int lim = 1 << (falcon_inner_max_fg_bits[logn] - 1);
        bool ok = true;
        for (size_t u = 0; u < n; u++) {
            if (f[u] >= lim || f[u] <= -lim || g[u] >= lim || g[u] <= -lim) {
                ok = false;
                break;
            }
        }
        if (!ok)
            continue;

        uint32_t normf = s_poly_small_sqnorm(f, logn);
        uint32_t normg = s_poly_small_sqnorm(g, logn);
        uint32_t norm = (normf + normg) | -((normf | normg) >> 31);
        if (norm >= 16823)
            continue;

        double *rt1 = (double *)tmp;
        double *rt2 = rt1 + n;
        double *rt3 = rt2 + n;
        for (size_t u = 0; u < n; u++) {
            rt1[u] = (double)f[u];
            rt2[u] = (double)g[u];
        }
        falcon_inner_FFT(rt1, logn);
        falcon_inner_FFT(rt2, logn);
        falcon_inner_poly_invnorm2_fft(rt3, rt1, rt2, logn);
        falcon_inner_poly_adj_fft(rt1, logn);
        falcon_inner_poly_adj_fft(rt2, logn);
        falcon_inner_poly_mulconst(rt1, 12289.0, logn);
        falcon_inner_poly_mulconst(rt2, 12289.0, logn);
        falcon_inner_poly_mul_autoadj_fft(rt1, rt3, logn);
        falcon_inner_poly_mul_autoadj_fft(rt2, rt3, logn);
        falcon_inner_iFFT(rt1, logn);
        falcon_inner_iFFT(rt2, logn);
        double sum_even = 0.0, sum_odd = 0.0;
        for (size_t u = 0; u < n; u++) {
            double t = rt1[u] * rt1[u] + rt2[u] * rt2[u];
            if (u & 1)
                sum_odd = sum_odd + t;
            else
                sum_even = sum_even + t;
        }
        double bnorm = sum_even + sum_odd;
        if (!(bnorm < s_bnorm_max))
            continue;

        uint16_t *h2;
        uint8_t *tmp2;
        if (h == nullptr) {
            h2 = (uint16_t *)tmp;
            tmp2 = (uint8_t *)(h2 + n);
        } else {
            h2 = h;
            tmp2 = tmp;
        }
        if (!falcon_inner_compute_public(h2, f, g, logn, tmp2))
            continue;

        int lim_FG = (1 << (falcon_inner_max_FG_bits[logn] - 1)) - 1;
        if (!zyr_falcon::solve_NTRU(logn, F, G, f, g, lim_FG, (uint32_t *)tmp))
            continue;
        return;
    }
}

}  // namespace zyr_falcon
