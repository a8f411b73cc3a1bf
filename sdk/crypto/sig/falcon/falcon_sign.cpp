/*
 * Falcon signing with the key expanded on the fly: the basis [[g, -f],
 * [G, -F]] and its Gram matrix in FFT form, fast Fourier sampling over an LDL
 * tree rebuilt at each level of the descent, and the discrete Gaussian
 * samplers fed by a ChaCha20-based generator seeded from the SHAKE256 stream.
 * Attempts repeat until the vector is short; each draws 56 fresh bytes.
 * The whole signer lives in the caller's 72*n-byte work area.
 */
#include <cmath>
#include <cstring>

#include "sdk/crypto/sig/falcon/falcon_inner.h"

namespace zyr_falcon {

// Indexed by logn. The sampler multiplies the entry by the leaf's inverse deviation, and the
// product stays at or below 1 as long as no leaf deviation falls under this minimum.
const double falcon_inner_fpr_sigma_min[11] = {
    0.0,
    1.1165085072329102588881898380334015,
    1.1321247692325272405718031785357108,
    1.1475285353733668684571123112513188,
    1.1702540788534828939713084716509250,
    1.1925466358390344011122170489094133,
    1.2144300507766139921088487776957699,
    1.2359260567719808790104525941706723,
    1.2570545284063214162779743112075080,
    1.2778336969128335860256340575729042,
    1.2982803343442918539708792538826807};

// Inverse of the signature deviation, indexed by the top-level logn even deep in the recursion.
// For logn = 9 the entry is about 1 / 165.74.
const double falcon_inner_fpr_inv_sigma[11] = {
    0.0,
    0.0069054793295940891952143765991630516,
    0.0068102267767177975961393730687908629,
    0.0067188101910722710707826117910434131,
    0.0065883354370073665545865037227681924,
    0.0064651781207602900738053897763485516,
    0.0063486788828078995327741182928037856,
    0.0062382586529084374473367528433697537,
    0.0061334065020930261548984001431770281,
    0.0060336696681577241031668062510953022,
    0.0059386453095331159950250124336477482};

namespace {

/* Reverse cumulative distribution of the base half-Gaussian (sigma0 = 1.8205), 72-bit values. */
const uint32_t s_rcdt[18][3] = {
    {10745844u, 3068844u, 3741698u}, {5559083u, 1580863u, 8248194u}, {2260429u, 13669192u, 2736639u},
    {708981u, 4421575u, 10046180u},  {169348u, 7122675u, 4136815u},  {30538u, 13063405u, 7650655u},
    {4132u, 14505003u, 7826148u},    {417u, 16768101u, 11363290u},   {31u, 8444042u, 8086568u},
    {1u, 12844466u, 265321u},        {0u, 1232676u, 13644283u},      {0u, 38047u, 9111839u},
    {0u, 870u, 6138264u},            {0u, 14u, 12545723u},           {0u, 0u, 3104126u},
    {0u, 0u, 28824u},                {0u, 0u, 198u},                 {0u, 0u, 1u}};

constexpr double s_inv_q = 1.0 / 12289.0;
// 1 / (2 * 1.8205^2), the exponent factor of the base half-Gaussian that the rejection step
// divides out.
constexpr double s_inv_2sqrsigma0 = .150865048875372721532312163019;
// 1/log 2 and log 2 work as a pair in s_ber_exp: the first finds how many halvings x contains, the
// second removes them.
constexpr double s_inv_log2 = 1.4426950408889634073599246810019;
constexpr double s_log2 = 0.69314718055994530941723212145818;
constexpr double s_ptwo63 = 9223372036854775808.0;

// n must lie in 1..31, since a count of 0 would shift by 32, which is undefined; the rounds use
// 16, 12, 8 and 7.
inline uint32_t s_rotl(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// Each byte is widened before its shift, because a promoted int would overflow for b[3] >= 128.
// Reading bytewise also makes the result independent of host byte order and alignment.
inline uint32_t s_le32(const uint8_t *b)
{
    return (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
}

inline uint64_t s_le64(const uint8_t *b)
{
    return (uint64_t)s_le32(b) | ((uint64_t)s_le32(b + 4) << 32);
}

/* ccs * exp(-x) scaled by 2^63, for 0 <= x < log 2. */
uint64_t s_expm_p63(double x, double ccs)
{
    // Horner evaluation from degree 12 down. Subtracting y * x at each step supplies the
    // alternating signs of exp(-x), so the constants are all positive and close to 1/12!, 1/11!
    // and so on. Regrouping the operations would change the rounding, and with it some accept
    // decisions for a given seed.
    double y = 0.000000002073772366009083061987;
    y = 0.000000025299506379442070029551 - y * x;
    y = 0.000000275607356160477811864927 - y * x;
    y = 0.000002755586350219122514855659 - y * x;
    y = 0.000024801566833585381209939524 - y * x;
    y = 0.000198412739277311890541063977 - y * x;
    y = 0.001388888894063186997887560103 - y * x;
    y = 0.008333333327800835146903501993 - y * x;
    y = 0.041666666666110491190622155955 - y * x;
    y = 0.166666666666984014666397229121 - y * x;
    y = 0.500000000000019206858326015208 - y * x;
    y = 0.999999999999994892974086724280 - y * x;
    y = 1.000000000000000000000000000000 - y * x;
    y *= ccs;
    // With x = 0 and ccs = 1 the product is exactly 2^63, which still fits the unsigned result.
    return (uint64_t)(y * s_ptwo63);
}

/* Bernoulli trial with probability ccs * exp(-x), x >= 0. */
int s_ber_exp(falcon_prng *p, double x, double ccs)
{
    // Writes exp(-x) as 2^-s * exp(-r) with r below log 2, the range s_expm_p63 accepts. For x =
    // 2.0, s = 2 and r = 0.6137, and 0.25 * 0.5413 gives exp(-2) = 0.1353. Truncation equals floor
    // because x is not negative.
    int s = (int)(int64_t)(x * s_inv_log2);
    double r = x - (double)s * s_log2;
    uint32_t sw = (uint32_t)s;
    // Caps s at 63 without a branch, as shifting a 64-bit value by 64 or more is undefined. For sw
    // = 70, 63 - 70 wraps and sets the top bit, the mask becomes all ones, and sw turns into 63.
    sw ^= (sw ^ 63) & -((63 - sw) >> 31);
    s = (int)sw;
    // Doubling moves the scale from 2^63 to 2^64. The -1 covers probability 1: 2^63 doubled wraps
    // to 0, and subtracting 1 yields all ones instead of a zero threshold.
    uint64_t z = ((s_expm_p63(r, ccs) << 1) - 1) >> s;
    // Compares a lazily drawn 64-bit random number with z, top byte first. The first differing
    // byte settles it, so a second byte is drawn just once in 256 trials on average.
    int i = 64;
    uint32_t w;
    do {
        i -= 8;
        w = falcon_inner_prng_get_u8(p) - ((uint32_t)(z >> i) & 0xFF);
    } while (!w && i > 0);
    // The top bit is set when the random byte was the smaller one, meaning accept. If all eight
    // bytes match, w is 0 and the trial is rejected, so acceptance has probability z / 2^64.
    return (int)(w >> 31);
}

/*
 * Fast Fourier sampling over the tree of (g00, g01, g11); t0 and t1 are
 * replaced by the sampled vector. tmp needs 4 * 2^logn values.
 */
void ffSampling_fft_dyntree(falcon_sampler_ctx *sc, double *t0, double *t1, double *g00, double *g01, double *g11,
                   unsigned orig_logn, unsigned logn, double *tmp)
{
    // At degree 1 both coordinates have the same variance, so g00 alone gives the inverse
    // deviation for both. Sampling t0 before t1 fixes the order in which random bytes are
    // consumed.
    if (logn == 0) {
        double leaf = std::sqrt(g00[0]) * falcon_inner_fpr_inv_sigma[orig_logn];
        t0[0] = (double)falcon_inner_sampler(sc, t0[0], leaf);
        t1[0] = (double)falcon_inner_sampler(sc, t1[0], leaf);
        return;
    }
    size_t n = (size_t)1 << logn;
    size_t hn = n >> 1;

    /* g00 = d00, g01 = l10, g11 = d11 */
    falcon_inner_poly_LDL_fft(g00, g01, g11, logn);
    // The split goes through tmp because its two halves together replace the input they are
    // computed from.
    falcon_inner_poly_split_fft(tmp, tmp + hn, g00, logn);
    memcpy(g00, tmp, n * sizeof *tmp);
    falcon_inner_poly_split_fft(tmp, tmp + hn, g11, logn);
    memcpy(g11, tmp, n * sizeof *tmp);
    // l10 must be saved before the next two copies overwrite g01, and it stays in tmp until t0 has
    // been corrected.
    memcpy(tmp, g01, n * sizeof *g01);
    // Each child's Gram matrix has the same half on both diagonal entries. The child factors its
    // matrix in place, so it needs two separate copies of that half.
    memcpy(g01, g00, hn * sizeof *g00);
    memcpy(g01 + hn, g11, hn * sizeof *g00);
    /* g00 = [d00a | d00b], g01 = [d00a | d11a], g11 = [d11a | d11b], tmp = l10 */

    double *z1 = tmp + n;
    // The d11 side goes first, because the rounding error of t1 shifts the centre for t0. The
    // child's scratch begins at tmp + 2n and gets 2n values, which is the 4 * 2^(logn - 1) it
    // requires.
    falcon_inner_poly_split_fft(z1, z1 + hn, t1, logn);
    ffSampling_fft_dyntree(sc, z1, z1 + hn, g11, g11 + hn, g01 + hn, orig_logn, logn - 1, z1 + n);
    falcon_inner_poly_merge_fft(tmp + (n << 1), z1, z1 + hn, logn);

    /* t0 += (t1 - z1) * l10; t1 = z1 */
    memcpy(z1, t1, n * sizeof *t1);
    falcon_inner_poly_sub(z1, tmp + (n << 1), logn);
    memcpy(t1, tmp + (n << 1), n * sizeof *tmp);
    falcon_inner_poly_mul_fft(tmp, z1, logn);
    falcon_inner_poly_add(t0, tmp, logn);

    // l10 has been used up, so all of tmp is free for the second child.
    double *z0 = tmp;
    falcon_inner_poly_split_fft(z0, z0 + hn, t0, logn);
    ffSampling_fft_dyntree(sc, z0, z0 + hn, g00, g00 + hn, g01, orig_logn, logn - 1, z0 + n);
    falcon_inner_poly_merge_fft(t0, z0, z0 + hn, logn);
}

void s_smallints_to_fpr(double *r, const int8_t *t, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    for (size_t u = 0; u < n; u++)
        r[u] = (double)t[u];
}

/* Basis [[g, -f], [G, -F]] in FFT form into four consecutive arrays. */
void s_load_basis(double *b, const int8_t *f, const int8_t *g, const int8_t *F, const int8_t *G, unsigned logn)
{
    // f and F are loaded as they are and negated after the transform, which is linear, so the
    // result equals transforming -f and -F.
    size_t n = (size_t)1 << logn;
    double *b00 = b, *b01 = b + n, *b10 = b + 2 * n, *b11 = b + 3 * n;
    s_smallints_to_fpr(b00, g, logn);
    s_smallints_to_fpr(b01, f, logn);
    s_smallints_to_fpr(b10, G, logn);
    s_smallints_to_fpr(b11, F, logn);
    falcon_inner_FFT(b00, logn);
    falcon_inner_FFT(b01, logn);
    falcon_inner_FFT(b10, logn);
    falcon_inner_FFT(b11, logn);
    falcon_inner_poly_neg(b01, logn);
    falcon_inner_poly_neg(b11, logn);
}

/* One signing attempt; 1 and s2 written when the vector is short enough. */
int s_do_sign_dyn(falcon_sampler_ctx *sc, int16_t *s2, const int8_t *f, const int8_t *g, const int8_t *F,
                  const int8_t *G, const uint16_t *hm, unsigned logn, double *tmp)
{
    // Nine arrays of n doubles make up the 72*n-byte work area. Several slots are reused below, so
    // the order of the steps matters.
    size_t n = (size_t)1 << logn;
    double *a[9];
    for (int i = 0; i < 9; i++)
        a[i] = tmp + (size_t)i * n;
    double *b00 = a[0], *b01 = a[1], *b10 = a[2], *b11 = a[3];
    s_load_basis(tmp, f, g, F, G, logn);

    /* Gram matrix: g00 = |g|^2 + |f|^2, g01 = g adj(G) + f adj(F), g11 = |G|^2 + |F|^2 */
    double *g00 = a[4], *g01 = a[5], *g11 = a[6], *w = a[7];
    memcpy(g00, b00, n * sizeof(double));
    falcon_inner_poly_mulselfadj_fft(g00, logn);
    memcpy(w, b01, n * sizeof(double));
    falcon_inner_poly_mulselfadj_fft(w, logn);
    falcon_inner_poly_add(g00, w, logn);

    // b01 and b11 both carry a minus sign, which cancels in the product and leaves f adj(F) with a
    // plus.
    memcpy(g01, b00, n * sizeof(double));
    falcon_inner_poly_muladj_fft(g01, b10, logn);
    memcpy(w, b01, n * sizeof(double));
    falcon_inner_poly_muladj_fft(w, b11, logn);
    falcon_inner_poly_add(g01, w, logn);

    memcpy(g11, b10, n * sizeof(double));
    falcon_inner_poly_mulselfadj_fft(g11, logn);
    memcpy(w, b11, n * sizeof(double));
    falcon_inner_poly_mulselfadj_fft(w, logn);
    falcon_inner_poly_add(g11, w, logn);

    /* Target: t0 = c * (-F) / q, t1 = c * (-f) * (-1/q) */
    double *t0 = a[7], *t1 = a[8];
    for (size_t u = 0; u < n; u++)
        t0[u] = (double)hm[u];
    falcon_inner_FFT(t0, logn);
    // t1 needs the transformed c, so it is copied before t0 is multiplied in place. The products
    // give (c, 0) times the inverse basis, whose determinant is f*G - g*F = q.
    memcpy(t1, t0, n * sizeof(double));
    falcon_inner_poly_mul_fft(t1, b01, logn);
    falcon_inner_poly_mulconst(t1, -s_inv_q, logn);
    falcon_inner_poly_mul_fft(t0, b11, logn);
    falcon_inner_poly_mulconst(t0, s_inv_q, logn);

    /* Compact: g00, g01, g11, t0, t1 into a[0..4]; a[5..8] are the sampler's scratch. */
    memmove(a[0], g00, 3 * n * sizeof(double));
    // This move has to come second: its destination a[4] held g00 until the previous move took it
    // away.
    memmove(a[3], t0, 2 * n * sizeof(double));
    t0 = a[3];
    t1 = a[4];
    ffSampling_fft_dyntree(sc, t0, t1, a[0], a[1], a[2], logn, logn, a[5]);

    /* Rebuild the basis in a[5..8]; lattice point (x0, x1) = (t0, t1) * B. */
    s_load_basis(a[5], f, g, F, G, logn);
    b00 = a[5];
    b01 = a[6];
    b10 = a[7];
    b11 = a[8];
    double *tx = a[0], *ty = a[1];
    memcpy(tx, t0, n * sizeof(double));
    memcpy(ty, t1, n * sizeof(double));
    falcon_inner_poly_mul_fft(tx, b00, logn);
    falcon_inner_poly_mul_fft(ty, b10, logn);
    falcon_inner_poly_add(tx, ty, logn);
    // t0 is still needed for x1, so it is saved here before x0 replaces it.
    memcpy(ty, t0, n * sizeof(double));
    falcon_inner_poly_mul_fft(ty, b01, logn);
    memcpy(t0, tx, n * sizeof(double));
    falcon_inner_poly_mul_fft(t1, b11, logn);
    falcon_inner_poly_add(t1, ty, logn);
    falcon_inner_iFFT(t0, logn);
    falcon_inner_iFFT(t1, logn);

    /* s1 = c - rint(x0) (norm accumulated), s2 = -rint(x1) */
    int16_t *s1tmp = (int16_t *)a[0];
    int16_t *s2tmp = (int16_t *)a[1];
    uint32_t sqn = 0, ng = 0;
    for (size_t u = 0; u < n; u++) {
        // ng gathers the top bit of each partial sum, so a total that passed 2^31 and later
        // wrapped to a small value is still saturated below.
        int32_t z = (int32_t)hm[u] - (int32_t)falcon_inner_fpr_rint(t0[u]);
        sqn += (uint32_t)(z * z);
        ng |= sqn;
        s1tmp[u] = (int16_t)z;
    }
    sqn |= -(ng >> 31);
    for (size_t u = 0; u < n; u++)
        s2tmp[u] = (int16_t)-falcon_inner_fpr_rint(t1[u]);
    // Shortness is judged on s1 and s2 together, s1 through its norm alone. The caller's s2 stays
    // untouched when the attempt fails.
    if (falcon_inner_is_short_half(sqn, s2tmp, logn)) {
        memcpy(s2, s2tmp, n * sizeof *s2);
        return 1;
    }
    return 0;
}

}  // namespace

// Produces eight 64-byte blocks. The first 48 state bytes fill words 4 to 15 of the block input,
// and the last 8 are a little-endian block counter XORed into words 14 and 15.
void falcon_inner_prng_refill(falcon_prng *p)
{
    static const uint32_t CW[4] = {0x61707865, 0x3320646e, 0x79622d32, 0x6b206574};
    uint32_t key[12];
    for (int i = 0; i < 12; i++)
        key[i] = s_le32(p->state + 4 * i);
    uint64_t cc = s_le64(p->state + 48);
    for (unsigned u = 0; u < 8; u++) {
        uint32_t st[16];
        memcpy(&st[0], CW, sizeof CW);
        memcpy(&st[4], key, sizeof key);
        st[14] ^= (uint32_t)cc;
        st[15] ^= (uint32_t)(cc >> 32);
        // Ten passes of four column and four diagonal quarter rounds make the 20 rounds.
        for (int i = 0; i < 10; i++) {
#define QROUND(a, b, c, d)                        \
    do {                                          \
        st[a] += st[b]; st[d] ^= st[a];           \
        st[d] = s_rotl(st[d], 16);                \
        st[c] += st[d]; st[b] ^= st[c];           \
        st[b] = s_rotl(st[b], 12);                \
        st[a] += st[b]; st[d] ^= st[a];           \
        st[d] = s_rotl(st[d], 8);                 \
        st[c] += st[d]; st[b] ^= st[c];           \
        st[b] = s_rotl(st[b], 7);                 \
    } while (0)
            QROUND(0, 4, 8, 12);
            QROUND(1, 5, 9, 13);
            QROUND(2, 6, 10, 14);
            QROUND(3, 7, 11, 15);
            QROUND(0, 5, 10, 15);
            QROUND(1, 6, 11, 12);
            QROUND(2, 7, 8, 13);
            QROUND(3, 4, 9, 14);
#undef QROUND
        }
        for (int v = 0; v < 4; v++)
            st[v] += CW[v];
        for (int v = 4; v < 14; v++)
            st[v] += key[v - 4];
        // The words added back must be the ones the block started from, so the counter is XORed in
        // again here.
        st[14] += key[10] ^ (uint32_t)cc;
        st[15] += key[11] ^ (uint32_t)(cc >> 32);
        cc++;
        /* The eight blocks are interleaved word by word. */
        for (unsigned v = 0; v < 16; v++) {
            // Word v of block u lands at offset 4u + 32v; word 2 of block 3 goes to byte 76. The
            // layout fixes the order in which the samplers see the bytes, so changing it changes
            // the signatures a seed gives.
            uint8_t *d = p->buf + (u << 2) + (v << 5);
            d[0] = (uint8_t)st[v];
            d[1] = (uint8_t)(st[v] >> 8);
            d[2] = (uint8_t)(st[v] >> 16);
            d[3] = (uint8_t)(st[v] >> 24);
        }
    }
    // Stores the advanced counter, so the next refill continues with new blocks under the same
    // key.
    for (int i = 0; i < 8; i++)
        p->state[48 + i] = (uint8_t)(cc >> (8 * i));
    p->ptr = 0;
}

// Takes the next 56 bytes of the SHAKE256 stream: 48 of key material and 8 of starting counter.
// The source must already be flipped to output.
void falcon_inner_prng_init(falcon_prng *p, falcon_shake256_ctx *src)
{
    falcon_inner_i_shake256_extract(src, p->state, 56);
    falcon_inner_prng_refill(p);
}

uint64_t falcon_inner_prng_get_u64(falcon_prng *p)
{
    // A read starts at size - 10 at the latest and so ends at least two bytes before the end. The
    // byte reader can therefore follow without a check of its own; leftover bytes are discarded.
    if (p->ptr >= sizeof p->buf - 9)
        falcon_inner_prng_refill(p);
    uint64_t v = s_le64(p->buf + p->ptr);
    p->ptr += 8;
    return v;
}

// Refills right after taking the last byte, so an unread byte is ready on each entry.
unsigned falcon_inner_prng_get_u8(falcon_prng *p)
{
    unsigned v = p->buf[p->ptr++];
    if (p->ptr == sizeof p->buf)
        falcon_inner_prng_refill(p);
    return v;
}

// Draws 72 bits as three 24-bit limbs and counts the table rows that exceed them, giving 0 to 18.
// A top limb of 3000000 is below the first two rows only, so z = 2. All 18 rows are scanned
// whatever the value.
int falcon_inner_gaussian0_sampler(falcon_prng *p)
{
    uint64_t lo = falcon_inner_prng_get_u64(p);
    uint32_t hi = falcon_inner_prng_get_u8(p);
    uint32_t v0 = (uint32_t)lo & 0xFFFFFF;
    uint32_t v1 = (uint32_t)(lo >> 24) & 0xFFFFFF;
    uint32_t v2 = (uint32_t)(lo >> 48) | (hi << 16);
    int z = 0;
    for (size_t u = 0; u < 18; u++) {
        // With 24-bit limbs the top bit of a wrapped difference is the borrow, passed from the low
        // limb to the high one.
        uint32_t cc = (v0 - s_rcdt[u][2]) >> 31;
        cc = (v1 - s_rcdt[u][1] - cc) >> 31;
        cc = (v2 - s_rcdt[u][0] - cc) >> 31;
        z += (int)cc;
    }
    return z;
}

// Samples an integer around mu with deviation 1 / isigma, by rejection from the half-Gaussian.
// With mu = 3.25, s = 3 and r = 0.25; a draw of z = 2 that is accepted returns 5.
int falcon_inner_sampler(falcon_sampler_ctx *ctx, double mu, double isigma)
{
    int s = (int)(int64_t)std::floor(mu);
    double r = mu - (double)s;
    double dss = (isigma * isigma) * 0.5;
    double ccs = isigma * ctx->sigma_min;
    for (;;) {
        int z0 = falcon_inner_gaussian0_sampler(&ctx->p);
        int b = (int)falcon_inner_prng_get_u8(&ctx->p) & 1;
        // b picks the side: z0 = 2 gives -2 for b = 0 and 3 for b = 1, so zero is not produced
        // twice.
        int z = b + ((b << 1) - 1) * z0;
        double x = (double)z - r;
        x = (x * x) * dss;
        // z lies at least z0 away from r, so x is not negative while the deviation is at most
        // 1.8205. For z0 = 1, b = 1, r = 0.25 and isigma = 0.6, x = 0.5513 - 0.1509 = 0.4004.
        x = x - (double)(z0 * z0) * s_inv_2sqrsigma0;
        if (s_ber_exp(&ctx->p, x, ccs))
            return s + z;
    }
}

// tmp must be aligned for double and hold 9n values. Each attempt reseeds the sampler from the
// continuing rng stream, since repeating the same randomness would repeat the same failure. sig is
// written once, on success.
void falcon_inner_sign_dyn(int16_t *sig, falcon_shake256_ctx *rng,
                           const int8_t *f, const int8_t *g, const int8_t *F, const int8_t *G,
                           const uint16_t *hm, unsigned logn, double *tmp)
{
    for (;;) {
        falcon_sampler_ctx sc;
        sc.sigma_min = falcon_inner_fpr_sigma_min[logn];
        falcon_inner_prng_init(&sc.p, rng);
        if (s_do_sign_dyn(&sc, sig, f, g, F, G, hm, logn, tmp))
            return;
    }
}

}  // namespace zyr_falcon
