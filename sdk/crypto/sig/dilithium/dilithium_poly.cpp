// Dilithium polynomial arithmetic, rounding, sampling and encodings.
// The transforms keep every intermediate value within 32 bits by adding 2Q (256Q in
// the inverse) before each subtraction; callers reduce where the scheme needs it.
#include "sdk/crypto/sig/dilithium/dilithium_poly.h"
#include "sdk/crypto/sig/fips202/fips202.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace zyr_dilithium {

namespace {

// Q is 8380417 = 2^23 - 2^13 + 1. An unsigned 32-bit word holds up to 512 Q (4290773504), and that
// headroom lets the transforms put off reduction across all their layers.
constexpr uint32_t s_q = DILITHIUM_Q;

// Square-and-multiply, used at compile time for the zeta table. Both factors are below Q, hence
// below 2^23, so no product passes 2^46; e = 0 gives 1.
constexpr uint64_t s_powmod(uint64_t b, uint64_t e)
{
    uint64_t r = 1;
    b %= s_q;
    while (e) {
        if (e & 1)
            r = r * b % s_q;
        b = b * b % s_q;
        e >>= 1;
    }
    return r;
}

// Reverses the low eight bits: 1 becomes 128 and 6 (00000110) becomes 96 (01100000). With
// exponents in this order, each transform can read its table straight through.
constexpr uint32_t s_brv8(uint32_t i)
{
    uint32_t r = 0;
    for (int b = 0; b < 8; b++)
        if (i & (1u << b))
            r |= 1u << (7 - b);
    return r;
}

// zetas[i] = 2^32 * 1753^brv(i) mod Q, 1753 being the 512-th root of unity.
constexpr std::array<uint32_t, DILITHIUM_N> s_make_zetas()
{
    std::array<uint32_t, DILITHIUM_N> z{};
    // 2^32 mod Q is 4193792. montgomery_reduce divides by 2^32, so a factor stored with it
    // multiplies a coefficient and leaves no stray power of two behind.
    const uint64_t mont = (uint64_t(1) << 32) % s_q;
    // Entry 0 stays 0: the forward transform takes its first zeta from index 1.
    for (uint32_t i = 1; i < DILITHIUM_N; i++)
        z[i] = uint32_t(mont * s_powmod(1753, s_brv8(i)) % s_q);
    return z;
}

constexpr std::array<uint32_t, DILITHIUM_N> s_zetas = s_make_zetas();

// Since 1753^256 is -1 mod Q, the inverse of 1753^e is -1753^(256 - e), and under bit reversal
// that exponent belongs to the mirrored index of the same layer. Negating the forward table and
// reading it backwards therefore gives the inverse butterflies their zetas in order of use: entry
// 0, made from zetas[255], undoes the block that used zetas[128].
constexpr std::array<uint32_t, DILITHIUM_N> s_make_zetas_inv()
{
    std::array<uint32_t, DILITHIUM_N> z{};
    // The inverse layers use 128 + 64 + ... + 1 = 255 zetas, so the last entry stays 0 and is not
    // read.
    for (uint32_t i = 0; i < DILITHIUM_N - 1; i++)
        z[i] = s_q - s_zetas[DILITHIUM_N - 1 - i];
    return z;
}

constexpr std::array<uint32_t, DILITHIUM_N> s_zetas_inv = s_make_zetas_inv();

// A changed root, bit order or Montgomery factor stops the build here instead of giving transforms
// that disagree with other implementations.
static_assert(s_zetas[1] == 25847, "published zetas[1]");
static_assert(s_zetas_inv[0] == 6403635 && s_zetas_inv[1] == 846154, "published zetas_inv");

// Least-significant-bit-first packing of 256 values of w bits each (w <= 24).
void s_pack(uint8_t *out, const uint32_t *v, unsigned int w)
{
    // Fewer than 8 bits wait when a value enters, so acc holds at most 31 bits. 256 * w is a
    // multiple of 8, so exactly 32 * w bytes are written and nothing is left over at the end: 288
    // bytes for w = 9, 640 for w = 20.
    uint64_t acc = 0;
    unsigned int bits = 0;
    for (int i = 0; i < DILITHIUM_N; i++) {
        // The mask keeps an oversized value from spilling into its neighbours, but cuts it without
        // notice, so the encoders must shift coefficients into range first.
        acc |= uint64_t(v[i] & ((1u << w) - 1)) << bits;
        bits += w;
        while (bits >= 8) {
            *out++ = uint8_t(acc);
            acc >>= 8;
            bits -= 8;
        }
    }
}

// Mirror of s_pack: reads exactly 32 * w bytes and yields values from 0 to 2^w - 1. What such a
// value means, and whether it is in range, is up to the caller.
void s_unpack(uint32_t *v, const uint8_t *in, unsigned int w)
{
    uint64_t acc = 0;
    unsigned int bits = 0;
    for (int i = 0; i < DILITHIUM_N; i++) {
        while (bits < w) {
            acc |= uint64_t(*in++) << bits;
            bits += 8;
        }
        v[i] = uint32_t(acc & ((1u << w) - 1));
        acc >>= w;
        bits -= w;
    }
}

// Uniform values mod Q by rejection. Returns how many were stored, which may be fewer than len
// when buf runs out; the caller then goes on with more bytes at a + ctr. One or two bytes left at
// the end are ignored.
unsigned int s_rej_uniform(uint32_t *a, unsigned int len, const uint8_t *buf, unsigned int buflen)
{
    unsigned int ctr = 0, pos = 0;
    while (ctr < len && pos + 3 <= buflen) {
        uint32_t t = uint32_t(buf[pos]) | (uint32_t(buf[pos + 1]) << 8) | (uint32_t(buf[pos + 2]) << 16);
        // Only 23 of the 24 bits count. Of the 8388608 possible values the top 8191 are dropped:
        // bytes 00 E0 7F give Q - 1 and are kept, 01 E0 7F give Q and are not. Reducing them
        // instead would favour small values.
        t &= 0x7FFFFF;
        pos += 3;
        if (t < s_q)
            a[ctr++] = t;
    }
    return ctr;
}

// Every kind reads 3-bit fields (bits 0-2 and 5-7 of each byte), also for ETA above 3.
unsigned int s_rej_eta(uint32_t *a, unsigned int len, const uint8_t *buf, unsigned int buflen, uint32_t eta)
{
    unsigned int ctr = 0, pos = 0;
    while (ctr < len && pos < buflen) {
        uint32_t t0 = buf[pos] & 0x07;
        uint32_t t1 = buf[pos++] >> 5;
        // Coefficients are stored as Q plus a small signed value, so they stay positive without
        // being reduced: with eta 3, a field of 5 gives Q - 2 and a field of 1 gives Q + 2.
        // polyeta_pack relies on this form.
        if (t0 <= 2 * eta)
            a[ctr++] = s_q + eta - t0;
        // The first field may just have filled the last slot, so the room is checked again before
        // the second one is written.
        if (t1 <= 2 * eta && ctr < len)
            a[ctr++] = s_q + eta - t1;
    }
    return ctr;
}

} // namespace

// ---- transforms ----
// Two forms of the same arithmetic: the portable one, and one with AVX2 for processors that
// have it (chosen once, at the first call). Every lane of the AVX2 form computes exactly what
// the portable form computes for that coefficient, wrap-arounds included, so both give the
// same bits; the differential test in the polynomial tests holds them to it.

namespace {

// One forward layer of butterflies of width len, taking the layer's zetas from k on.
inline void s_ntt_layer(uint32_t *a, unsigned int len, unsigned int &k)
{
    // Here k is shared with the caller and moves on by one per block, 128 / len in all, so the
    // layers must run in order from the widest down.
    for (unsigned int start = 0; start < DILITHIUM_N; start += 2 * len) {
        const uint64_t zeta = s_zetas[k++];
        for (unsigned int j = start; j < start + len; j++) {
            // For zeta below Q and any 32-bit coefficient, t is below 2Q. Adding 2Q before
            // subtracting it keeps the difference from going below zero, and each layer raises the
            // bound by 2Q: input below 2Q ends below 18Q.
            uint32_t t = montgomery_reduce(zeta * a[j + len]);
            a[j + len] = a[j] + 2 * s_q - t;
            a[j] = a[j] + t;
        }
    }
}

// Undoes one forward layer, sum first and multiplication after. The sum is not reduced, so the
// bound can double with each layer.
inline void s_invntt_layer(uint32_t *a, unsigned int len, unsigned int &k)
{
    for (unsigned int start = 0; start < DILITHIUM_N; start += 2 * len) {
        const uint64_t zeta = s_zetas_inv[k++];
        for (unsigned int j = start; j < start + len; j++) {
            // The old a[j] is saved because the next line overwrites it and the difference still
            // needs it.
            uint32_t t = a[j];
            a[j] = t + a[j + len];
            // With input below 2Q, values entering the last layer are below 256Q, so the
            // subtraction cannot go negative, and t + 256Q stays below 512Q = 4290773504, just
            // under 2^32 = 4294967296. Larger input to the transform would wrap.
            a[j + len] = montgomery_reduce(zeta * (t + 256 * s_q - a[j + len]));
        }
    }
}

// One factor 2^32 is used up by the final montgomery_reduce and 1 / 256 undoes the eight
// doublings. The 2^32 that remains cancels the 2^-32 left by a pointwise product, so transform,
// pointwise product and inverse together give the plain product.
constexpr uint64_t s_invntt_f = 41978; // 2^64 / 256 mod Q

// The result is in bit-reversed order and unreduced. The inverse transform expects that very
// order, so nothing is reordered between them.
void s_ntt_portable(uint32_t *a)
{
    unsigned int k = 1;
    for (unsigned int len = 128; len > 0; len >>= 1)
        s_ntt_layer(a, len, k);
}

void s_invntt_portable(uint32_t *a)
{
    unsigned int k = 0;
    for (unsigned int len = 1; len < DILITHIUM_N; len <<= 1)
        s_invntt_layer(a, len, k);
    // Besides scaling, this pass brings the sums, by now possibly close to 512Q, back below 2Q.
    for (int j = 0; j < DILITHIUM_N; j++)
        a[j] = montgomery_reduce(s_invntt_f * a[j]);
}

// Each result is a * b / 2^32 mod Q, below 2Q as long as a * b is below 2^32 * Q. Two
// forward-transformed inputs below 18Q meet this, as 18 * 18 = 324 is less than 512.
void s_pointwise_portable(uint32_t *c, const uint32_t *a, const uint32_t *b)
{
    for (int i = 0; i < DILITHIUM_N; i++)
        c[i] = montgomery_reduce(uint64_t(a[i]) * b[i]);
}

#if defined(__x86_64__) || defined(__i386__)
#define ZYR_DILITHIUM_AVX2 1

// Compiles just the marked functions for AVX2, so the rest of the file still runs on processors
// without it. Marked functions may be entered only after s_use_avx2 or s_detect_avx2 has said yes.
#define ZYR_AVX2 __attribute__((target("avx2")))

// montgomery_reduce(uint64_t(a_i) * b_i) in each of the eight 32-bit lanes: the 64-bit
// products of the even and of the odd lanes, t = low half * QINV, (product + t * Q) >> 32.
ZYR_AVX2 inline __m256i s_mont_mul8(__m256i a, __m256i b)
{
    // _mm256_mul_epu32 multiplies only the low 32 bits of each 64-bit lane. That is why the odd
    // lanes are shifted down first, and why the product with qinv needs no masking: the next
    // multiplication reads just its low half, which is t mod 2^32.
    const __m256i q = _mm256_set1_epi64x(DILITHIUM_Q);
    const __m256i qinv = _mm256_set1_epi64x(DILITHIUM_QINV);
    __m256i pe = _mm256_mul_epu32(a, b);
    __m256i po = _mm256_mul_epu32(_mm256_srli_epi64(a, 32), _mm256_srli_epi64(b, 32));
    __m256i te = _mm256_mul_epu32(_mm256_mul_epu32(pe, qinv), q);
    __m256i to = _mm256_mul_epu32(_mm256_mul_epu32(po, qinv), q);
    __m256i re = _mm256_srli_epi64(_mm256_add_epi64(pe, te), 32);
    __m256i ro = _mm256_add_epi64(po, to); // the result in the upper half of each 64 bits
    // The mask 0xAA takes lanes 1, 3, 5 and 7 from ro, where the odd results already lie in the
    // upper halves, and saves a shift.
    return _mm256_blend_epi32(re, ro, 0xAA);
}

// Unaligned load, as coefficient arrays are not required here to start on a 32-byte boundary.
ZYR_AVX2 inline __m256i s_load8(const uint32_t *p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)); }
ZYR_AVX2 inline void s_store8(uint32_t *p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v); }

// Widths 2 and 1 work on sixteen coefficients (v0, v1) at a time, with the butterflies'
// first and second members gathered into lo and hi and the zetas of the eight butterflies
// laid out in the order the gathering leaves them (z holds eight consecutive zetas).
// Width 2: per 128-bit half, lo = v0's first pair then v1's, hi the second pairs.
ZYR_AVX2 inline void s_split2(__m256i v0, __m256i v1, __m256i &lo, __m256i &hi)
{
    // With coefficients 0..7 in v0 and 8..15 in v1, lo becomes 0 1 8 9 4 5 12 13 and hi 2 3 10 11
    // 6 7 14 15, so each lane pairs the two members of one butterfly.
    lo = _mm256_unpacklo_epi64(v0, v1);
    hi = _mm256_unpackhi_epi64(v0, v1);
}
// The same unpacking undoes s_split2: lo and hi as above give back 0..7 and 8..15.
ZYR_AVX2 inline void s_join2(__m256i lo, __m256i hi, __m256i &v0, __m256i &v1)
{
    v0 = _mm256_unpacklo_epi64(lo, hi);
    v1 = _mm256_unpackhi_epi64(lo, hi);
}
ZYR_AVX2 inline __m256i s_zetas2(const uint32_t *z)
{
    const int a = int(z[0]), b = int(z[1]), c = int(z[2]), d = int(z[3]);
    // Blocks 0, 2, 1, 3 is the order in which s_split2 leaves the pairs, hence a, c, b, d with
    // each zeta doubled.
    return _mm256_setr_epi32(a, a, c, c, b, b, d, d);
}
// Width 1: lo = the even coefficients of v0 and v1 interleaved, hi the odd ones.
ZYR_AVX2 inline void s_split1(__m256i v0, __m256i v1, __m256i &lo, __m256i &hi)
{
    // For coefficients 0..15 this gives lo = 0 8 2 10 4 12 6 14 and hi = 1 9 3 11 5 13 7 15. Pairs
    // from v0 and v1 alternate, so s_zetas1 has to alternate its first and second four zetas
    // likewise.
    lo = _mm256_blend_epi32(v0, _mm256_slli_epi64(v1, 32), 0xAA);
    hi = _mm256_blend_epi32(_mm256_srli_epi64(v0, 32), v1, 0xAA);
}
// Inverse of s_split1: the even lanes of v0 and v1 come from lo and the odd ones from hi.
ZYR_AVX2 inline void s_join1(__m256i lo, __m256i hi, __m256i &v0, __m256i &v1)
{
    v0 = _mm256_blend_epi32(lo, _mm256_slli_epi64(hi, 32), 0xAA);
    v1 = _mm256_blend_epi32(_mm256_srli_epi64(lo, 32), hi, 0xAA);
}
ZYR_AVX2 inline __m256i s_zetas1(const uint32_t *z)
{
    return _mm256_setr_epi32(int(z[0]), int(z[4]), int(z[1]), int(z[5]), int(z[2]), int(z[6]), int(z[3]),
                             int(z[7]));
}

// One forward or inverse layer of width 2 or 1 over the whole polynomial.
template <unsigned int W, bool Inverse> ZYR_AVX2 inline void s_small_layer_avx2(uint32_t *a, unsigned int &k)
{
    const uint32_t *zetas = Inverse ? s_zetas_inv.data() : s_zetas.data();
    const __m256i q2 = _mm256_set1_epi32(int(2 * s_q)), q256 = _mm256_set1_epi32(int(256 * s_q));
    // Sixteen coefficients hold 8 / W blocks, so k moves by 4 for width 2 and by 8 for width 1,
    // through the same table entries as the portable layer.
    for (unsigned int start = 0; start < DILITHIUM_N; start += 16, k += 8 / W) {
        __m256i v0 = s_load8(a + start), v1 = s_load8(a + start + 8), lo, hi;
        if (W == 2)
            s_split2(v0, v1, lo, hi);
        else
            s_split1(v0, v1, lo, hi);
        const __m256i zeta = W == 2 ? s_zetas2(zetas + k) : s_zetas1(zetas + k);
        if (!Inverse) {
            __m256i t = s_mont_mul8(hi, zeta);
            hi = _mm256_sub_epi32(_mm256_add_epi32(lo, q2), t);
            lo = _mm256_add_epi32(lo, t);
        } else {
            // The difference is taken before lo is replaced by the sum, since both need the old
            // lo.
            __m256i d = _mm256_sub_epi32(_mm256_add_epi32(lo, q256), hi);
            lo = _mm256_add_epi32(lo, hi);
            hi = s_mont_mul8(d, zeta);
        }
        if (W == 2)
            s_join2(lo, hi, v0, v1);
        else
            s_join1(lo, hi, v0, v1);
        s_store8(a + start, v0);
        s_store8(a + start + 8, v1);
    }
}

// Down to width 8 the two members of a butterfly lie in different vectors and one zeta serves a
// whole vector. The narrower layers need their coefficients regrouped. The zeta index runs on
// through all of them: 1..31 here, then 32..63, 64..127 and 128..255.
ZYR_AVX2 void s_ntt_avx2(uint32_t *a)
{
    const __m256i q2 = _mm256_set1_epi32(int(2 * s_q));
    unsigned int k = 1;
    for (unsigned int len = 128; len >= 8; len >>= 1) {
        for (unsigned int start = 0; start < DILITHIUM_N; start += 2 * len) {
            const __m256i zeta = _mm256_set1_epi32(int(s_zetas[k++]));
            for (unsigned int j = start; j < start + len; j += 8) {
                __m256i lo = s_load8(a + j), hi = s_load8(a + j + len);
                __m256i t = s_mont_mul8(hi, zeta);
                s_store8(a + j + len, _mm256_sub_epi32(_mm256_add_epi32(lo, q2), t));
                s_store8(a + j, _mm256_add_epi32(lo, t));
            }
        }
    }
    // Width 4: two blocks of eight at a time, their low and high quarters gathered by halves.
    for (unsigned int start = 0; start < DILITHIUM_N; start += 16) {
        __m256i v0 = s_load8(a + start), v1 = s_load8(a + start + 8);
        // 0x20 joins the low halves of v0 and v1 and 0x31 the high halves, so lo holds
        // coefficients 0..3 and 8..11 and hi 4..7 and 12..15. The same two masks put them back
        // afterwards.
        __m256i lo = _mm256_permute2x128_si256(v0, v1, 0x20), hi = _mm256_permute2x128_si256(v0, v1, 0x31);
        const int z0 = int(s_zetas[k]), z1 = int(s_zetas[k + 1]);
        k += 2;
        __m256i t = s_mont_mul8(hi, _mm256_setr_epi32(z0, z0, z0, z0, z1, z1, z1, z1));
        hi = _mm256_sub_epi32(_mm256_add_epi32(lo, q2), t);
        lo = _mm256_add_epi32(lo, t);
        s_store8(a + start, _mm256_permute2x128_si256(lo, hi, 0x20));
        s_store8(a + start + 8, _mm256_permute2x128_si256(lo, hi, 0x31));
    }
    s_small_layer_avx2<2, false>(a, k);
    s_small_layer_avx2<1, false>(a, k);
}

// Runs the layers in the opposite order, narrowest first, so the zeta index passes 0..127,
// 128..191, 192..223 and then 224..254. The bound on the input is that of the portable form, below
// 2Q.
ZYR_AVX2 void s_invntt_avx2(uint32_t *a)
{
    const __m256i q256 = _mm256_set1_epi32(int(256 * s_q));
    unsigned int k = 0;
    s_small_layer_avx2<1, true>(a, k);
    s_small_layer_avx2<2, true>(a, k);
    for (unsigned int start = 0; start < DILITHIUM_N; start += 16) {
        __m256i v0 = s_load8(a + start), v1 = s_load8(a + start + 8);
        __m256i lo = _mm256_permute2x128_si256(v0, v1, 0x20), hi = _mm256_permute2x128_si256(v0, v1, 0x31);
        const int z0 = int(s_zetas_inv[k]), z1 = int(s_zetas_inv[k + 1]);
        k += 2;
        __m256i d = _mm256_sub_epi32(_mm256_add_epi32(lo, q256), hi);
        lo = _mm256_add_epi32(lo, hi);
        hi = s_mont_mul8(d, _mm256_setr_epi32(z0, z0, z0, z0, z1, z1, z1, z1));
        s_store8(a + start, _mm256_permute2x128_si256(lo, hi, 0x20));
        s_store8(a + start + 8, _mm256_permute2x128_si256(lo, hi, 0x31));
    }
    for (unsigned int len = 8; len < DILITHIUM_N; len <<= 1) {
        for (unsigned int start = 0; start < DILITHIUM_N; start += 2 * len) {
            const __m256i zeta = _mm256_set1_epi32(int(s_zetas_inv[k++]));
            for (unsigned int j = start; j < start + len; j += 8) {
                __m256i lo = s_load8(a + j), hi = s_load8(a + j + len);
                s_store8(a + j, _mm256_add_epi32(lo, hi));
                s_store8(a + j + len, s_mont_mul8(_mm256_sub_epi32(_mm256_add_epi32(lo, q256), hi), zeta));
            }
        }
    }
    const __m256i f = _mm256_set1_epi32(int(s_invntt_f));
    for (int j = 0; j < DILITHIUM_N; j += 8)
        s_store8(a + j, s_mont_mul8(s_load8(a + j), f));
}

ZYR_AVX2 void s_pointwise_avx2(uint32_t *c, const uint32_t *a, const uint32_t *b)
{
    for (int i = 0; i < DILITHIUM_N; i += 8)
        s_store8(c + i, s_mont_mul8(s_load8(a + i), s_load8(b + i)));
}

// The coefficient-wise steps, eight lanes at a time, each lane the portable step's arithmetic.
ZYR_AVX2 inline __m256i s_reduce32_8(__m256i a)
{
    // 2^23 is 2^13 - 1 mod Q, so the top nine bits h fold back as h * 8191. The result is below 2Q
    // for every 32-bit input but not always below Q: 2Q = 16760834 splits into h = 1 and 8372226
    // and comes out as Q.
    const __m256i t = _mm256_and_si256(a, _mm256_set1_epi32(0x7FFFFF));
    const __m256i h = _mm256_srli_epi32(a, 23);
    return _mm256_sub_epi32(_mm256_add_epi32(t, _mm256_slli_epi32(h, 13)), h);
}
ZYR_AVX2 inline __m256i s_csubq8(__m256i a)
{
    const __m256i q = _mm256_set1_epi32(int(s_q));
    // For a below Q the subtraction goes negative and the sign mask adds Q back; Q itself becomes
    // 0. The result is canonical only for a below 2Q, which s_reduce32_8 guarantees.
    a = _mm256_sub_epi32(a, q);
    return _mm256_add_epi32(a, _mm256_and_si256(_mm256_srai_epi32(a, 31), q));
}
// decompose's a1 for canonical a: (a + 127) >> 7 scaled by 1025 / 2^22 rounds a / ALPHA to the
// nearest with ties down, and the top value 16 wraps to 0 (the border case); equal to the
// portable decompose for every a below Q (checked over all of them by the tests).
ZYR_AVX2 inline __m256i s_high8(__m256i a)
{
    // A tie shows the rounding: 261888, half of ALPHA, gives 2046, then 2097150, and with 2^21
    // added falls two short of 2^22, so a1 is 0. 261889 gives 2047 and a1 = 1.
    __m256i a1 = _mm256_srli_epi32(_mm256_add_epi32(a, _mm256_set1_epi32(127)), 7);
    a1 = _mm256_mullo_epi32(a1, _mm256_set1_epi32(1025));
    a1 = _mm256_srli_epi32(_mm256_add_epi32(a1, _mm256_set1_epi32(1 << 21)), 22);
    return _mm256_and_si256(a1, _mm256_set1_epi32(15));
}
// r0 for canonical a and its a1 (centred; one less at the border), as a signed 32-bit value.
ZYR_AVX2 inline __m256i s_low8(__m256i a, __m256i a1)
{
    // At the border a = Q - 1 has a1 = 0 and leaves r0 = Q - 1, above (Q - 1) / 2; taking off Q
    // gives -1. Below the border r0 stays within half of ALPHA and is left alone.
    __m256i r0 = _mm256_sub_epi32(a, _mm256_mullo_epi32(a1, _mm256_set1_epi32(int(DILITHIUM_ALPHA))));
    const __m256i over = _mm256_srai_epi32(_mm256_sub_epi32(_mm256_set1_epi32(int((s_q - 1) / 2)), r0), 31);
    return _mm256_sub_epi32(r0, _mm256_and_si256(over, _mm256_set1_epi32(int(s_q))));
}

ZYR_AVX2 void s_reduce_avx2(uint32_t *a)
{
    for (int i = 0; i < DILITHIUM_N; i += 8)
        s_store8(a + i, s_reduce32_8(s_load8(a + i)));
}
ZYR_AVX2 void s_csubq_avx2(uint32_t *a)
{
    for (int i = 0; i < DILITHIUM_N; i += 8)
        s_store8(a + i, s_csubq8(s_load8(a + i)));
}
// Reducing must come first, since the single conditional subtraction can finish only values below
// 2Q.
ZYR_AVX2 void s_freeze_avx2(uint32_t *a)
{
    for (int i = 0; i < DILITHIUM_N; i += 8)
        s_store8(a + i, s_csubq8(s_reduce32_8(s_load8(a + i))));
}
ZYR_AVX2 void s_add_avx2(uint32_t *c, const uint32_t *a, const uint32_t *b)
{
    for (int i = 0; i < DILITHIUM_N; i += 8)
        s_store8(c + i, _mm256_add_epi32(s_load8(a + i), s_load8(b + i)));
}
ZYR_AVX2 void s_sub_avx2(uint32_t *c, const uint32_t *a, const uint32_t *b)
{
    // Keeps the difference from wrapping as long as each b is at most 2Q; larger subtrahends have
    // to be reduced beforehand.
    const __m256i q2 = _mm256_set1_epi32(int(2 * s_q));
    for (int i = 0; i < DILITHIUM_N; i += 8)
        s_store8(c + i, _mm256_sub_epi32(_mm256_add_epi32(s_load8(a + i), q2), s_load8(b + i)));
}
ZYR_AVX2 void s_decompose_avx2(uint32_t *a1, uint32_t *a0, const uint32_t *a)
{
    const __m256i q = _mm256_set1_epi32(int(s_q));
    for (int i = 0; i < DILITHIUM_N; i += 8) {
        const __m256i v = s_load8(a + i), h = s_high8(v);
        s_store8(a1 + i, h);
        // The low part is stored as Q + r0, so negative remainders stay positive words. It is not
        // canonical and needs poly_csubq or poly_freeze before a norm check.
        s_store8(a0 + i, _mm256_add_epi32(q, s_low8(v, h)));
    }
}
ZYR_AVX2 unsigned int s_make_hint_avx2(uint32_t *h, const uint32_t *a, const uint32_t *b)
{
    unsigned int n = 0;
    const __m256i one = _mm256_set1_epi32(1);
    for (int i = 0; i < DILITHIUM_N; i += 8) {
        // The hint is 1 where the high parts of a and b differ. Both must be canonical, as s_high8
        // is exact only below Q.
        const __m256i same = _mm256_cmpeq_epi32(s_high8(s_load8(a + i)), s_high8(s_load8(b + i)));
        s_store8(h + i, _mm256_andnot_si256(same, one));
        // movemask gives one bit per equal lane, so eight minus the bits set counts the hints
        // placed in this group.
        n += 8 - unsigned(__builtin_popcount(unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(same)))));
    }
    return n;
}
ZYR_AVX2 void s_use_hint_avx2(uint32_t *b, const uint32_t *a, const uint32_t *h)
{
    const __m256i zero = _mm256_setzero_si256(), fifteen = _mm256_set1_epi32(15);
    for (int i = 0; i < DILITHIUM_N; i += 8) {
        const __m256i v = s_load8(a + i), a1 = s_high8(v), r0 = s_low8(v, a1);
        // a1 + 1 where r0 > 0 (a0 above Q), else a1 - 1: up is -1 or 0, so a1 - 1 - 2 up.
        const __m256i up = _mm256_cmpgt_epi32(r0, zero);
        // The mask makes the step wrap among the 16 high parts: 15 moved up becomes 0, and 0 moved
        // down becomes 15.
        const __m256i moved = _mm256_and_si256(
            _mm256_sub_epi32(_mm256_sub_epi32(a1, _mm256_set1_epi32(1)), _mm256_add_epi32(up, up)), fifteen);
        const __m256i hint = _mm256_cmpeq_epi32(s_load8(h + i), zero);
        s_store8(b + i, _mm256_blendv_epi8(moved, a1, hint));
    }
}
ZYR_AVX2 int s_chknorm_avx2(const uint32_t *a, uint32_t bound)
{
    // Every absolute value is at least 0, so a bound of 0 fails at once; bound - 1 would also wrap
    // to the largest word and let everything pass.
    if (bound == 0)
        return 1;
    const __m256i half = _mm256_set1_epi32(int((s_q - 1) / 2));
    const __m256i lim = _mm256_set1_epi32(int(bound - 1));
    __m256i over = _mm256_setzero_si256();
    for (int i = 0; i < DILITHIUM_N; i += 8) {
        // For a above (Q - 1) / 2 the folding gives Q - a, otherwise a itself: Q - 5 and 5 both
        // yield 5. Coefficients must be canonical, since one of Q or more does not give its
        // absolute value.
        __m256i t = _mm256_sub_epi32(half, s_load8(a + i));
        t = _mm256_xor_si256(t, _mm256_srai_epi32(t, 31));
        t = _mm256_sub_epi32(half, t);
        // uint32(t) >= bound, that is t > bound - 1 unsigned: max(t, bound - 1) != bound - 1.
        over = _mm256_or_si256(over, _mm256_xor_si256(_mm256_max_epu32(t, lim), lim));
    }
    return _mm256_testz_si256(over, over) ? 0 : 1;
}
ZYR_AVX2 void s_power2round_avx2(uint32_t *a1, uint32_t *a0, const uint32_t *a)
{
    const __m256i low = _mm256_set1_epi32((1 << DILITHIUM_D) - 1), q = _mm256_set1_epi32(int(s_q));
    const __m256i half1 = _mm256_set1_epi32((1 << (DILITHIUM_D - 1)) + 1);
    const __m256i half0 = _mm256_set1_epi32((1 << (DILITHIUM_D - 1)) - 1);
    const __m256i full = _mm256_set1_epi32(1 << DILITHIUM_D);
    for (int i = 0; i < DILITHIUM_N; i += 8) {
        const __m256i v = s_load8(a + i);
        // Centres the low 14 bits into -8191..8192. Low bits 8192 give -1, then 16383, then 8192;
        // low bits 8193 give 0, then -8191. Because v - t is then a multiple of 2^14, the shift
        // further down is exact.
        __m256i t = _mm256_sub_epi32(_mm256_and_si256(v, low), half1);
        t = _mm256_add_epi32(t, _mm256_and_si256(_mm256_srai_epi32(t, 31), full));
        t = _mm256_sub_epi32(t, half0);
        // Stored as Q + t, the form that polyt0_pack subtracts from.
        s_store8(a0 + i, _mm256_add_epi32(q, t));
        s_store8(a1 + i, _mm256_srli_epi32(_mm256_sub_epi32(v, t), DILITHIUM_D));
    }
}
// w = sum of the pointwise products of u and v (each below 2Q, at most five: no wrap).
ZYR_AVX2 void s_pointwise_acc_avx2(uint32_t *w, const dilithium_poly_t *u, const dilithium_poly_t *v, uint32_t n)
{
    for (int i = 0; i < DILITHIUM_N; i += 8) {
        // Polynomial 0 is read without looking at n, so n must be at least 1.
        __m256i acc = s_mont_mul8(s_load8(u[0].coeffs + i), s_load8(v[0].coeffs + i));
        for (uint32_t j = 1; j < n; j++)
            acc = _mm256_add_epi32(acc, s_mont_mul8(s_load8(u[j].coeffs + i), s_load8(v[j].coeffs + i)));
        s_store8(w + i, acc);
    }
}

bool s_detect_avx2()
{
    // Fills the compiler runtime's processor data, needed if this is reached before that runtime's
    // own constructor has run.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

std::atomic<int> s_arith_choice{-1}; // -1 not yet chosen, else a dilithium_arith value

// Chooses at the first call and from then on costs one load. Relaxed order is enough: the flag
// guards no other data, and threads that detect at the same moment store the same answer.
bool s_use_avx2()
{
#ifdef ZYR_DILITHIUM_AVX2
    int c = s_arith_choice.load(std::memory_order_relaxed);
    if (c < 0) {
        c = s_detect_avx2() ? DILITHIUM_ARITH_AVX2 : DILITHIUM_ARITH_PORTABLE;
        s_arith_choice.store(c, std::memory_order_relaxed);
    }
    return c == DILITHIUM_ARITH_AVX2;
#else
    return false;
#endif
}

} // namespace

// Sets the form of arithmetic for the whole process, not just the calling thread. Asking for AVX2
// where the processor or build has none, or passing an unknown value, returns false and keeps the
// current choice.
bool dilithium_arith_select(int which)
{
    if (which == DILITHIUM_ARITH_PORTABLE) {
        s_arith_choice.store(which);
        return true;
    }
#ifdef ZYR_DILITHIUM_AVX2
    if (which == DILITHIUM_ARITH_AVX2 && s_detect_avx2()) {
        s_arith_choice.store(which);
        return true;
    }
    if (which == DILITHIUM_ARITH_DEFAULT) {
        s_arith_choice.store(s_detect_avx2() ? DILITHIUM_ARITH_AVX2 : DILITHIUM_ARITH_PORTABLE);
        return true;
    }
#else
    if (which == DILITHIUM_ARITH_DEFAULT) {
        s_arith_choice.store(DILITHIUM_ARITH_PORTABLE);
        return true;
    }
#endif
    return false;
}

// In place and without a final reduction: coefficients below 2Q come out below 18Q, which
// poly_pointwise_invmontgomery accepts as they are.
void dilithium_poly_ntt(dilithium_poly_t *p)
{
#ifdef ZYR_DILITHIUM_AVX2
    if (s_use_avx2())
        return s_ntt_avx2(p->coeffs);
#endif
    s_ntt_portable(p->coeffs);
}

// In place; needs coefficients below 2Q and returns them below 2Q. A sum of several pointwise
// products has to go through poly_reduce before it comes here.
void invntt_frominvmont(uint32_t a[DILITHIUM_N])
{
#ifdef ZYR_DILITHIUM_AVX2
    if (s_use_avx2())
        return s_invntt_avx2(a);
#endif
    s_invntt_portable(a);
}

void poly_invntt_montgomery(dilithium_poly_t *p) { invntt_frominvmont(p->coeffs); }

// c may be the same polynomial as a or b, because each position is read before it is written.
void poly_pointwise_invmontgomery(dilithium_poly_t *c, const dilithium_poly_t *a, const dilithium_poly_t *b)
{
#ifdef ZYR_DILITHIUM_AVX2
    if (s_use_avx2())
        return s_pointwise_avx2(c->coeffs, a->coeffs, b->coeffs);
#endif
    s_pointwise_portable(c->coeffs, a->coeffs, b->coeffs);
}

#ifdef ZYR_DILITHIUM_AVX2
// Returns from the enclosing function when the AVX2 form has been used, so what follows the macro
// is the portable path only. It has to come before any work that must not be done twice.
#define ZYR_DILITHIUM_TRY_AVX2(call) \
    do {                            \
        if (s_use_avx2())           \
            return call;            \
    } while (0)
#else
// Drops its argument altogether, as the AVX2 functions named in it do not exist in such a build.
#define ZYR_DILITHIUM_TRY_AVX2(call) \
    do {                            \
    } while (0)
#endif

// ---- polynomial arithmetic ----

void dilithium_poly_add(dilithium_poly_t *c, const dilithium_poly_t *a, const dilithium_poly_t *b)
{
    ZYR_DILITHIUM_TRY_AVX2(s_add_avx2(c->coeffs, a->coeffs, b->coeffs));
    for (int i = 0; i < DILITHIUM_N; i++)
        c->coeffs[i] = a->coeffs[i] + b->coeffs[i];
}

// b must be at most 2Q per coefficient. The result can reach a + 2Q, so a run of subtractions
// needs a poly_reduce before the next transform.
void dilithium_poly_sub(dilithium_poly_t *c, const dilithium_poly_t *a, const dilithium_poly_t *b)
{
    ZYR_DILITHIUM_TRY_AVX2(s_sub_avx2(c->coeffs, a->coeffs, b->coeffs));
    for (int i = 0; i < DILITHIUM_N; i++)
        c->coeffs[i] = a->coeffs[i] + 2 * s_q - b->coeffs[i];
}

// A plain shift without reduction: bits pushed past 32 are lost. Nine-bit values shifted by 14
// stay below 2^23 and are fine.
void poly_shiftl(dilithium_poly_t *a, unsigned int k)
{
    for (int i = 0; i < DILITHIUM_N; i++)
        a->coeffs[i] <<= k;
}

// Brings any 32-bit coefficient below 2Q, enough for the inverse transform but not for rounding or
// norm checks, which need poly_freeze.
void poly_reduce(dilithium_poly_t *a)
{
    ZYR_DILITHIUM_TRY_AVX2(s_reduce_avx2(a->coeffs));
    for (int i = 0; i < DILITHIUM_N; i++)
        a->coeffs[i] = reduce32(a->coeffs[i]);
}

void poly_csubq(dilithium_poly_t *a)
{
    ZYR_DILITHIUM_TRY_AVX2(s_csubq_avx2(a->coeffs));
    for (int i = 0; i < DILITHIUM_N; i++)
        a->coeffs[i] = csubq(a->coeffs[i]);
}

void poly_freeze(dilithium_poly_t *a)
{
    ZYR_DILITHIUM_TRY_AVX2(s_freeze_avx2(a->coeffs));
    for (int i = 0; i < DILITHIUM_N; i++)
        a->coeffs[i] = freeze(a->coeffs[i]);
}

// Splits each coefficient as a1 * 2^14 + a0 with a0 in -8191..8192, and stores a0 with Q added.
// Input must be canonical: 8193 gives a1 = 1 and a0 = Q - 8191.
void poly_power2round(dilithium_poly_t *a1, dilithium_poly_t *a0, const dilithium_poly_t *a)
{
    ZYR_DILITHIUM_TRY_AVX2(s_power2round_avx2(a1->coeffs, a0->coeffs, a->coeffs));
    for (int i = 0; i < DILITHIUM_N; i++)
        a1->coeffs[i] = power2round(a->coeffs[i], &a0->coeffs[i]);
}

void poly_decompose(dilithium_poly_t *a1, dilithium_poly_t *a0, const dilithium_poly_t *a)
{
    ZYR_DILITHIUM_TRY_AVX2(s_decompose_avx2(a1->coeffs, a0->coeffs, a->coeffs));
    for (int i = 0; i < DILITHIUM_N; i++)
        a1->coeffs[i] = decompose(a->coeffs[i], &a0->coeffs[i]);
}

unsigned int poly_make_hint(dilithium_poly_t *h, const dilithium_poly_t *a, const dilithium_poly_t *b)
{
    ZYR_DILITHIUM_TRY_AVX2(s_make_hint_avx2(h->coeffs, a->coeffs, b->coeffs));
    unsigned int s = 0;
    for (int i = 0; i < DILITHIUM_N; i++) {
        h->coeffs[i] = make_hint(a->coeffs[i], b->coeffs[i]);
        // Each hint is 0 or 1, so the sum is the number of hints set, equal to what the AVX2 form
        // counts.
        s += h->coeffs[i];
    }
    return s;
}

void poly_use_hint(dilithium_poly_t *b, const dilithium_poly_t *a, const dilithium_poly_t *h)
{
    ZYR_DILITHIUM_TRY_AVX2(s_use_hint_avx2(b->coeffs, a->coeffs, h->coeffs));
    for (int i = 0; i < DILITHIUM_N; i++)
        b->coeffs[i] = use_hint(a->coeffs[i], h->coeffs[i]);
}

// Returns 0 only if every absolute value is strictly below bound; a value equal to it gives 1.
// This form stops at the first large coefficient while the AVX2 form reads them all, with the same
// answer.
int poly_chknorm(const dilithium_poly_t *a, uint32_t bound)
{
    ZYR_DILITHIUM_TRY_AVX2(s_chknorm_avx2(a->coeffs, bound));
    for (int i = 0; i < DILITHIUM_N; i++) {
        // Absolute value of the centred representative, without branches on the value.
        int32_t t = int32_t((s_q - 1) / 2) - int32_t(a->coeffs[i]);
        t ^= (t >> 31);
        t = int32_t((s_q - 1) / 2) - t;
        if (uint32_t(t) >= bound)
            return 1;
    }
    return 0;
}

// ---- samplers ----

unsigned int dilithium_poly_uniform(dilithium_poly_t *a, const uint8_t *buf)
{
    return s_rej_uniform(a->coeffs, DILITHIUM_N, buf, DILITHIUM_UNIFORM_BYTES);
}

// Makes one matrix entry from rho and a one-byte index: the same pair gives the same polynomial,
// so signer and verifier can rebuild the matrix from rho alone.
void dilithium_expand_entry(dilithium_poly_t *a, const uint8_t rho[DILITHIUM_SEEDBYTES], uint8_t index)
{
    uint8_t in[DILITHIUM_SEEDBYTES + 1];
    uint8_t buf[DILITHIUM_UNIFORM_BYTES];
    uint64_t state[25] = {0};
    memcpy(in, rho, DILITHIUM_SEEDBYTES);
    in[DILITHIUM_SEEDBYTES] = index;
    shake128_absorb(state, in, sizeof(in));
    shake128_squeezeblocks(buf, DILITHIUM_UNIFORM_BYTES / SHAKE128_RATE, state);
    unsigned int ctr = dilithium_poly_uniform(a, buf);
    // 840 bytes nearly always suffice; otherwise the same stream goes on (168 = 56 candidates).
    while (ctr < DILITHIUM_N) {
        shake128_squeezeblocks(buf, 1, state);
        // 840 and 168 are both multiples of 3, so no candidate straddles two squeezes and the
        // result equals reading one unbroken stream.
        ctr += s_rej_uniform(a->coeffs + ctr, DILITHIUM_N - ctr, buf, SHAKE128_RATE);
    }
}

// The nonce is what separates polynomials drawn from one seed; repeating a nonce repeats the
// polynomial. The two blocks give 2 * 272 = 544 candidates for 256 places, so the loop after them
// seldom runs.
void poly_uniform_eta(dilithium_poly_t *a, const uint8_t seed[DILITHIUM_SEEDBYTES], uint8_t nonce,
                      const dilithium_param_set_t *params)
{
    uint8_t in[DILITHIUM_SEEDBYTES + 1];
    uint8_t buf[2 * SHAKE256_RATE];
    uint64_t state[25] = {0};
    memcpy(in, seed, DILITHIUM_SEEDBYTES);
    in[DILITHIUM_SEEDBYTES] = nonce;
    shake256_absorb(state, in, sizeof(in));
    shake256_squeezeblocks(buf, 2, state);
    unsigned int ctr = s_rej_eta(a->coeffs, DILITHIUM_N, buf, sizeof(buf), params->eta);
    while (ctr < DILITHIUM_N) {
        shake256_squeezeblocks(buf, 1, state);
        ctr += s_rej_eta(a->coeffs + ctr, DILITHIUM_N - ctr, buf, SHAKE256_RATE, params->eta);
    }
}

namespace {

// The masking sampler's rule: each 5 bytes give two 20-bit candidates, kept below 2 GAMMA1 - 1.
unsigned int s_rej_gamma1m1_portable(uint32_t *a, unsigned int len, const uint8_t *buf, unsigned int buflen,
                                     unsigned int &pos)
{
    // Of 1048576 candidates the top 1025 are dropped. Subtracting the rest from base gives Q +
    // 523775 down to Q - 523775, so the signed values are symmetric around 0 and none reaches
    // GAMMA1 in size.
    const uint32_t top = 2 * DILITHIUM_GAMMA1 - 2;        // 1047550
    const uint32_t base = s_q + DILITHIUM_GAMMA1 - 1;     // 8904192
    unsigned int ctr = 0;
    while (ctr < len && pos + 5 <= buflen) {
        uint32_t t0 = buf[pos] | (uint32_t(buf[pos + 1]) << 8) | (uint32_t(buf[pos + 2]) << 16);
        t0 &= 0xFFFFF;
        // The third byte is shared: its low four bits end the first candidate and its high four
        // bits start the second.
        uint32_t t1 = (buf[pos + 2] >> 4) | (uint32_t(buf[pos + 3]) << 4) | (uint32_t(buf[pos + 4]) << 12);
        pos += 5;
        if (t0 <= top)
            a[ctr++] = base - t0;
        if (t1 <= top && ctr < len)
            a[ctr++] = base - t1;
    }
    return ctr;
}

#ifdef ZYR_DILITHIUM_AVX2
// Eight candidates (20 bytes) at a time while all eight are kept and fit: then the portable
// rule keeps the same eight in the same order. A run with a rejected candidate, and the tail,
// go through the portable rule, which then sees the candidates exactly where it would have.
ZYR_AVX2 unsigned int s_rej_gamma1m1_avx2(uint32_t *a, unsigned int len, const uint8_t *buf, unsigned int buflen)
{
    // In each half, ten bytes spread into four lanes, and the shared byte (2 or 7) is copied into
    // two of them. The shift by 4 then drops the nibble belonging to the earlier candidate, and -1
    // clears the top byte.
    const __m256i pick = _mm256_setr_epi8(0, 1, 2, -1, 2, 3, 4, -1, 5, 6, 7, -1, 7, 8, 9, -1, 0, 1, 2, -1, 2, 3, 4,
                                          -1, 5, 6, 7, -1, 7, 8, 9, -1);
    const __m256i shift = _mm256_setr_epi32(0, 4, 0, 4, 0, 4, 0, 4);
    const __m256i mask = _mm256_set1_epi32(0xFFFFF);
    const __m256i top = _mm256_set1_epi32(int(2 * DILITHIUM_GAMMA1 - 2));
    const __m256i base = _mm256_set1_epi32(int(s_q + DILITHIUM_GAMMA1 - 1));
    unsigned int ctr = 0, pos = 0;
    // The second load reaches up to pos + 26 although only 20 bytes are used, so this test keeps
    // it inside buf; the portable call at the end takes the bytes that remain.
    while (ctr + 8 <= len && pos + 26 <= buflen) { // two 16-byte loads at pos and pos + 10
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(buf + pos));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(buf + pos + 10));
        __m256i v = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1), pick);
        v = _mm256_and_si256(_mm256_srlv_epi32(v, shift), mask);
        if (!_mm256_testz_si256(_mm256_cmpgt_epi32(v, top), _mm256_cmpgt_epi32(v, top))) {
            // At least one of the eight is rejected and at least eight places are free, so the
            // portable rule cannot fill up early. It uses all 20 bytes and leaves pos at run_end
            // for the next round.
            unsigned int run_end = pos + 20; // this run candidate by candidate
            ctr += s_rej_gamma1m1_portable(a + ctr, len - ctr, buf, run_end, pos);
            continue;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(a + ctr), _mm256_sub_epi32(base, v));
        ctr += 8;
        pos += 20;
    }
    return ctr + s_rej_gamma1m1_portable(a + ctr, len - ctr, buf, buflen, pos);
}
#endif

} // namespace

unsigned int rej_gamma1m1(uint32_t *a, unsigned int len, const uint8_t *buf, unsigned int buflen)
{
    ZYR_DILITHIUM_TRY_AVX2(s_rej_gamma1m1_avx2(a, len, buf, buflen));
    unsigned int pos = 0;
    return s_rej_gamma1m1_portable(a, len, buf, buflen, pos);
}

void poly_uniform_gamma1m1(dilithium_poly_t *a, const uint8_t seed[DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES],
                           uint16_t nonce)
{
    uint8_t in[DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES + 2];
    uint8_t buf[5 * SHAKE256_RATE];
    uint64_t state[25] = {0};
    memcpy(in, seed, DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES);
    // The nonce goes in low byte first, 0x0102 as 02 01, whatever the byte order of the machine.
    in[DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES] = uint8_t(nonce & 0xFF);
    in[DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES + 1] = uint8_t(nonce >> 8);
    shake256_absorb(state, in, sizeof(in));
    shake256_squeezeblocks(buf, 5, state);
    unsigned int ctr = rej_gamma1m1(a->coeffs, DILITHIUM_N, buf, sizeof(buf));
    while (ctr < DILITHIUM_N) {
        // One block of 136 bytes holds 27 groups of five and one spare byte, which is dropped
        // before the next block. Squeezing several blocks at a time here would shift the groups
        // and change the coefficients; the first 680 bytes divide evenly.
        shake256_squeezeblocks(buf, 1, state);
        ctr += rej_gamma1m1(a->coeffs + ctr, DILITHIUM_N - ctr, buf, SHAKE256_RATE);
    }
}

// ---- four streams at once ----
// The same samplers over four SHAKE streams side by side (fips202's four-way sponge); a stream
// whose five or two blocks did not fill its polynomial squeezes on alone, as the single sampler
// does. Each output is the single sampler's for its nonce or index.

namespace {

// in[j] absorbed into stream j of state, then BufLen / rate blocks of each squeezed into buf[j].
template <size_t InLen, size_t BufLen>
void s_x4_squeeze(uint64_t *state, const uint8_t (&in)[4][InLen], uint8_t (&buf)[4][BufLen], bool shake128)
{
    // The array references fix one input length for all four streams. BufLen must be a multiple of
    // the rate, since the division would leave a remainder of buf unfilled.
    const uint8_t *ins[4] = {in[0], in[1], in[2], in[3]};
    uint8_t *outs[4] = {buf[0], buf[1], buf[2], buf[3]};
    if (shake128) {
        shake128x4_absorb(state, ins, InLen);
        shake128x4_squeezeblocks(outs, BufLen / SHAKE128_RATE, state);
    } else {
        shake256x4_absorb(state, ins, InLen);
        shake256x4_squeezeblocks(outs, BufLen / SHAKE256_RATE, state);
    }
}

} // namespace

// Tells callers whether to draw four polynomials at a time. It takes both the AVX2 arithmetic and
// a fast four-way Keccak, so selecting the portable arithmetic also brings back single streams.
unsigned int dilithium_sampler_width()
{
    return s_use_avx2() && zyr_keccak_f1600_x4_fast() ? 4 : 1;
}

void poly_uniform_gamma1m1_x4(dilithium_poly_t *const a[4],
                              const uint8_t seed[DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES], uint16_t nonce)
{
    constexpr unsigned inlen = DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES + 2;
    uint8_t in[4][inlen];
    alignas(32) uint8_t buf[4][5 * SHAKE256_RATE];
    alignas(32) uint64_t state[100] = {0};
    for (unsigned j = 0; j < 4; j++) {
        // Streams use four consecutive nonces modulo 2^16: starting at 65534 they are 65534,
        // 65535, 0 and 1.
        const uint16_t n = uint16_t(nonce + j);
        memcpy(in[j], seed, DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES);
        in[j][inlen - 2] = uint8_t(n & 0xFF);
        in[j][inlen - 1] = uint8_t(n >> 8);
    }
    s_x4_squeeze(state, in, buf, false);
    for (unsigned j = 0; j < 4; j++) {
        unsigned int ctr = rej_gamma1m1(a[j]->coeffs, DILITHIUM_N, buf[j], sizeof(buf[j]));
        if (ctr < DILITHIUM_N) {
            uint64_t one[25];
            // Takes stream j out of the shared state just after its last common block, so it goes
            // on alone exactly where the single sampler would.
            shakex4_state_of(one, state, j);
            while (ctr < DILITHIUM_N) {
                shake256_squeezeblocks(buf[j], 1, one);
                ctr += rej_gamma1m1(a[j]->coeffs + ctr, DILITHIUM_N - ctr, buf[j], SHAKE256_RATE);
            }
        }
    }
}

// Unlike the masking sampler, this one takes four nonces from the caller, which need not be
// consecutive.
void poly_uniform_eta_x4(dilithium_poly_t *const a[4], const uint8_t seed[DILITHIUM_SEEDBYTES],
                         const uint8_t nonce[4], const dilithium_param_set_t *params)
{
    constexpr unsigned inlen = DILITHIUM_SEEDBYTES + 1;
    uint8_t in[4][inlen];
    alignas(32) uint8_t buf[4][2 * SHAKE256_RATE];
    alignas(32) uint64_t state[100] = {0};
    for (unsigned j = 0; j < 4; j++) {
        memcpy(in[j], seed, DILITHIUM_SEEDBYTES);
        in[j][DILITHIUM_SEEDBYTES] = nonce[j];
    }
    s_x4_squeeze(state, in, buf, false);
    for (unsigned j = 0; j < 4; j++) {
        unsigned int ctr = s_rej_eta(a[j]->coeffs, DILITHIUM_N, buf[j], sizeof(buf[j]), params->eta);
        if (ctr < DILITHIUM_N) {
            uint64_t one[25];
            shakex4_state_of(one, state, j);
            while (ctr < DILITHIUM_N) {
                shake256_squeezeblocks(buf[j], 1, one);
                ctr += s_rej_eta(a[j]->coeffs + ctr, DILITHIUM_N - ctr, buf[j], SHAKE256_RATE, params->eta);
            }
        }
    }
    memset(buf, 0, sizeof(buf));
    memset(state, 0, sizeof(state));
}

// Matches four calls of dilithium_expand_entry with the same rho. Streams that have filled their
// polynomial are not squeezed further while another one goes on.
void dilithium_expand_entries_x4(dilithium_poly_t *const a[4], const uint8_t rho[DILITHIUM_SEEDBYTES],
                                 const uint8_t index[4])
{
    constexpr unsigned inlen = DILITHIUM_SEEDBYTES + 1;
    uint8_t in[4][inlen];
    alignas(32) uint8_t buf[4][DILITHIUM_UNIFORM_BYTES];
    alignas(32) uint64_t state[100] = {0};
    for (unsigned j = 0; j < 4; j++) {
        memcpy(in[j], rho, DILITHIUM_SEEDBYTES);
        in[j][DILITHIUM_SEEDBYTES] = index[j];
    }
    s_x4_squeeze(state, in, buf, true);
    for (unsigned j = 0; j < 4; j++) {
        unsigned int ctr = dilithium_poly_uniform(a[j], buf[j]);
        if (ctr < DILITHIUM_N) {
            uint64_t one[25];
            shakex4_state_of(one, state, j);
            while (ctr < DILITHIUM_N) {
                shake128_squeezeblocks(buf[j], 1, one);
                ctr += s_rej_uniform(a[j]->coeffs + ctr, DILITHIUM_N - ctr, buf[j], SHAKE128_RATE);
            }
        }
    }
}

// ---- encodings ----

void polyt1_pack(uint8_t *r, const dilithium_poly_t *a) { s_pack(r, a->coeffs, 9); }

// Reads 288 bytes. Every 9-bit pattern is a valid value 0..511, so there is nothing to reject.
void polyt1_unpack(dilithium_poly_t *r, const uint8_t *a) { s_unpack(r->coeffs, a, 9); }

void polyt0_pack(uint8_t *r, const dilithium_poly_t *a)
{
    uint32_t v[DILITHIUM_N];
    for (int i = 0; i < DILITHIUM_N; i++)
        v[i] = s_q + (1u << (DILITHIUM_D - 1)) - a->coeffs[i];
    s_pack(r, v, 14);
}

void polyt0_unpack(dilithium_poly_t *r, const uint8_t *a)
{
    s_unpack(r->coeffs, a, 14);
    // The same subtraction undoes the packing, so the coefficients come back as Q + a0 and not in
    // canonical form.
    for (int i = 0; i < DILITHIUM_N; i++)
        r->coeffs[i] = s_q + (1u << (DILITHIUM_D - 1)) - r->coeffs[i];
}

void polyeta_pack(uint8_t *r, const dilithium_poly_t *a, const dilithium_param_set_t *params)
{
    // An eta above 7 could need more than four bits; in that case only the message is printed and
    // r is left as it was.
    if (params->eta > 7) {
        printf("polyeta_pack() assumes ETA <= 7\n");
        return;
    }
    uint32_t v[DILITHIUM_N];
    for (int i = 0; i < DILITHIUM_N; i++)
        v[i] = s_q + params->eta - a->coeffs[i];
    // Values run from 0 to 2 * eta, at most 6 for eta 3 and 14 for eta 7, so three bits (96 bytes)
    // or four (128 bytes) hold them. The unpacking must make the same choice.
    s_pack(r, v, params->eta <= 3 ? 3 : 4);
}

void polyeta_unpack(dilithium_poly_t *r, const uint8_t *a, const dilithium_param_set_t *params)
{
    s_unpack(r->coeffs, a, params->eta <= 3 ? 3 : 4);
    // Restores Q plus the signed value, the form s_rej_eta produces, so the result can be packed
    // again without reduction.
    for (int i = 0; i < DILITHIUM_N; i++)
        r->coeffs[i] = s_q + params->eta - r->coeffs[i];
}

void polyz_pack(uint8_t *r, const dilithium_poly_t *a)
{
    uint32_t v[DILITHIUM_N];
    for (int i = 0; i < DILITHIUM_N; i++) {
        // Needs canonical input. 5 gives 523770 directly; Q - 5 gives a negative number that the
        // masked addition of Q turns into 523780. Signed values smaller than GAMMA1 in size thus
        // pack as 0..1047550, within 20 bits.
        int32_t t = int32_t(DILITHIUM_GAMMA1 - 1) - int32_t(a->coeffs[i]);
        t += (t >> 31) & int32_t(s_q);
        v[i] = uint32_t(t);
    }
    s_pack(r, v, 20);
}

void polyz_unpack(dilithium_poly_t *r, const uint8_t *a)
{
    s_unpack(r->coeffs, a, 20);
    for (int i = 0; i < DILITHIUM_N; i++) {
        // Returns canonical coefficients, but 20 bits can also encode sizes past GAMMA1 - 1:
        // 1048575 stands for -524800. A norm check is therefore still needed after unpacking.
        int32_t t = int32_t(DILITHIUM_GAMMA1 - 1) - int32_t(r->coeffs[i]);
        t += (t >> 31) & int32_t(s_q);
        r->coeffs[i] = uint32_t(t);
    }
}

void polyw1_pack(uint8_t *r, const dilithium_poly_t *a)
{
    for (int i = 0; i < DILITHIUM_N / 2; i++)
        r[i] = uint8_t(a->coeffs[2 * i] | (a->coeffs[2 * i + 1] << 4));
}

// ---- vectors ----

void polyvecl_add(dilithium_polyvecl_t *w, const dilithium_polyvecl_t *u, const dilithium_polyvecl_t *v,
                  const dilithium_param_set_t *p)
{
    // The vector functions touch only the first l or k polynomials of the given parameter set, and
    // leave later entries of the arrays as they are.
    for (uint32_t i = 0; i < p->l; i++)
        dilithium_poly_add(&w->vec[i], &u->vec[i], &v->vec[i]);
}

void polyvecl_ntt(dilithium_polyvecl_t *v, const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->l; i++)
        dilithium_poly_ntt(&v->vec[i]);
}

void polyvecl_freeze(dilithium_polyvecl_t *v, const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->l; i++)
        poly_freeze(&v->vec[i]);
}

int polyvecl_chknorm(const dilithium_polyvecl_t *v, uint32_t bound, const dilithium_param_set_t *p)
{
    int r = 0;
    for (uint32_t i = 0; i < p->l; i++)
        r |= poly_chknorm(&v->vec[i], bound);
    // Every polynomial is checked even after one has failed; the results are merged into a single
    // 0 or 1.
    return r;
}

void polyvecl_pointwise_acc_invmontgomery(dilithium_poly_t *w, const dilithium_polyvecl_t *u,
                                          const dilithium_polyvecl_t *v, const dilithium_param_set_t *p)
{
    ZYR_DILITHIUM_TRY_AVX2(s_pointwise_acc_avx2(w->coeffs, u->vec, v->vec, p->l));
    dilithium_poly_t t;
    // w is written before the later polynomials of u and v are read, so it must not be one of
    // them. With five products the sum can come near 10Q, so it needs poly_reduce before the
    // inverse transform.
    poly_pointwise_invmontgomery(w, &u->vec[0], &v->vec[0]);
    for (uint32_t i = 1; i < p->l; i++) {
        poly_pointwise_invmontgomery(&t, &u->vec[i], &v->vec[i]);
        dilithium_poly_add(w, w, &t);
    }
}

void polyveck_add(dilithium_polyveck_t *w, const dilithium_polyveck_t *u, const dilithium_polyveck_t *v,
                  const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->k; i++)
        dilithium_poly_add(&w->vec[i], &u->vec[i], &v->vec[i]);
}

void polyveck_sub(dilithium_polyveck_t *w, const dilithium_polyveck_t *u, const dilithium_polyveck_t *v,
                  const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->k; i++)
        dilithium_poly_sub(&w->vec[i], &u->vec[i], &v->vec[i]);
}

void polyveck_ntt(dilithium_polyveck_t *v, const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->k; i++)
        dilithium_poly_ntt(&v->vec[i]);
}

// Each polynomial must be below 2Q on entry; polyveck_reduce brings sums and differences there.
void polyveck_invntt_montgomery(dilithium_polyveck_t *v, const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->k; i++)
        poly_invntt_montgomery(&v->vec[i]);
}

void polyveck_reduce(dilithium_polyveck_t *v, const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->k; i++)
        poly_reduce(&v->vec[i]);
}

void polyveck_csubq(dilithium_polyveck_t *v, const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->k; i++)
        poly_csubq(&v->vec[i]);
}

// Gives the canonical coefficients that rounding, hints and norm checks require.
void polyveck_freeze(dilithium_polyveck_t *v, const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->k; i++)
        poly_freeze(&v->vec[i]);
}

int polyveck_chknorm(const dilithium_polyveck_t *v, uint32_t bound, const dilithium_param_set_t *p)
{
    int r = 0;
    for (uint32_t i = 0; i < p->k; i++)
        r |= poly_chknorm(&v->vec[i], bound);
    return r;
}

// Meant for values small enough to keep all their bits, as poly_shiftl does not reduce.
void polyveck_shiftl(dilithium_polyveck_t *v, unsigned int k, const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->k; i++)
        poly_shiftl(&v->vec[i], k);
}

void polyveck_power2round(dilithium_polyveck_t *v1, dilithium_polyveck_t *v0, const dilithium_polyveck_t *v,
                          const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->k; i++)
        poly_power2round(&v1->vec[i], &v0->vec[i], &v->vec[i]);
}

void polyveck_decompose(dilithium_polyveck_t *v1, dilithium_polyveck_t *v0, const dilithium_polyveck_t *v,
                        const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->k; i++)
        poly_decompose(&v1->vec[i], &v0->vec[i], &v->vec[i]);
}

unsigned int polyveck_make_hint(dilithium_polyveck_t *h, const dilithium_polyveck_t *u,
                                const dilithium_polyveck_t *v, const dilithium_param_set_t *p)
{
    // The total covers the whole vector, not one polynomial, so a caller can hold it against a
    // single limit.
    unsigned int s = 0;
    for (uint32_t i = 0; i < p->k; i++)
        s += poly_make_hint(&h->vec[i], &u->vec[i], &v->vec[i]);
    return s;
}

// Recovers the high parts from u and the hints: where h is 0 the high part of u is kept, elsewhere
// it moves one step, up or down by the sign of the low part.
void polyveck_use_hint(dilithium_polyveck_t *w, const dilithium_polyveck_t *u, const dilithium_polyveck_t *h,
                       const dilithium_param_set_t *p)
{
    for (uint32_t i = 0; i < p->k; i++)
        poly_use_hint(&w->vec[i], &u->vec[i], &h->vec[i]);
}

}  // namespace zyr_dilithium
