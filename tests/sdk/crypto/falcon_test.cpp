// Falcon: encodings and sizes, modular and big-integer arithmetic, samplers,
// seeded key generation pinned against an independent implementation,
// sign/verify rounds, refusals, and interoperability fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/crypto/sig/falcon/falcon.h"
#include "sdk/crypto/sig/falcon/falcon_inner.h"
#include "falcon_test_support.h"
#include "sdk/crypto/sig/falcon/falcon_zint.h"

using namespace zyr_falcon;

namespace {

// Takes a pointer and a length so that part of a buffer can be compared with a readable constant;
// zero bytes give "-".
std::string tohex(const uint8_t *p, size_t n)
{
    static const char *d = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; i++) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return n ? s : "-";
}

struct FalconKeys {
    std::vector<uint8_t> sk, pk;
};

// Sizes all three buffers exactly by the macros, so the generator is also tested with no room to
// spare. The result depends only on logn and the seed; a failure is recorded but the keys are
// still returned.
FalconKeys keygen_seeded(unsigned logn, const void *seed, size_t seed_len)
{
    falcon_shake256_ctx rng;
    shake256_init_prng_from_seed(&rng, seed, seed_len);
    FalconKeys k;
    k.sk.resize(FALCON_PRIVKEY_SIZE(logn));
    k.pk.resize(FALCON_PUBKEY_SIZE(logn));
    std::vector<uint8_t> tmp(FALCON_TMPSIZE_KEYGEN(logn));
    EXPECT_EQ(falcon_keygen_make(&rng, logn, k.sk.data(), k.sk.size(), k.pk.data(), k.pk.size(), tmp.data(),
                                 tmp.size()),
              0);
    return k;
}

/* Decoded private key (f, g, F) plus recomputed G. */
struct FalconSecret {
    std::vector<int8_t> f, g, F, G;
};

// Walks the private key as one header byte followed by f, g and F. At logn 9 that is 1 + 384 + 384
// + 512 = 1281 bytes, with 6 bits per coefficient of f and g and 8 for F. G is not stored and has
// to be derived from the other three.
FalconSecret decode_secret(const std::vector<uint8_t> &sk)
{
    unsigned logn = sk[0] & 15;
    size_t n = (size_t)1 << logn;
    FalconSecret s{std::vector<int8_t>(n), std::vector<int8_t>(n), std::vector<int8_t>(n), std::vector<int8_t>(n)};
    size_t u = 1;
    u += falcon_inner_trim_i8_decode(s.f.data(), logn, falcon_inner_max_fg_bits[logn], sk.data() + u, sk.size() - u);
    u += falcon_inner_trim_i8_decode(s.g.data(), logn, falcon_inner_max_fg_bits[logn], sk.data() + u, sk.size() - u);
    u += falcon_inner_trim_i8_decode(s.F.data(), logn, falcon_inner_max_FG_bits[logn], sk.data() + u, sk.size() - u);
    // Each decoder returns the bytes it consumed, or 0 on refusal, so a failed section also shows
    // up here as a wrong total.
    EXPECT_EQ(u, sk.size());
    std::vector<uint8_t> tmp(4 * n);
    EXPECT_EQ(falcon_inner_complete_private(s.G.data(), s.f.data(), s.g.data(), s.F.data(), logn, tmp.data()), 1);
    return s;
}

using falcon_test::negacyclic_mul;

const uint8_t k_seed48[48] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                              16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                              32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47};

}  // namespace

// ---------------------------------------------------------------- sizes, codecs

TEST(FalconSizesTest, FormulasGiveTheRound3Sizes)
{
    struct Row {
        unsigned logn;
        size_t sk, pk, comp_max, padded, ct, kg, sign, tree, vrfy;
    };
    // The work areas follow simple formulas. Key generation takes max(272, 28n) + 3n + 7 bytes:
    // for n = 512, 14336 + 1536 + 7 = 15879. Dynamic signing takes 78n + 7, tree signing 50n + 7
    // and verification 8n + 1. The rows for degrees 1 and 3 cover the 272-byte minimum, which the
    // large degrees do not reach.
    const Row rows[] = {
        {9, 1281, 897, 752, 666, 809, 15879, 39943, 25607, 4097},
        {10, 2305, 1793, 1462, 1280, 1577, 31751, 79879, 51207, 8193},
        {1, 7, 5, 44, 44, 44, 272 + 6 + 7, 163, 107, 17},
        {3, 25, 15, 52, 52, 52, 272 + 24 + 7, 631, 407, 65},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.logn);
        EXPECT_EQ(FALCON_PRIVKEY_SIZE(r.logn), r.sk);
        EXPECT_EQ(FALCON_PUBKEY_SIZE(r.logn), r.pk);
        EXPECT_EQ(FALCON_SIG_COMPRESSED_MAXSIZE(r.logn), r.comp_max);
        EXPECT_EQ(FALCON_SIG_PADDED_SIZE(r.logn), r.padded);
        EXPECT_EQ(FALCON_SIG_CT_SIZE(r.logn), r.ct);
        EXPECT_EQ(FALCON_TMPSIZE_KEYGEN(r.logn), r.kg);
        EXPECT_EQ(FALCON_TMPSIZE_SIGNDYN(r.logn), r.sign);
        EXPECT_EQ(FALCON_TMPSIZE_SIGNTREE(r.logn), r.tree);
        EXPECT_EQ(FALCON_TMPSIZE_VERIFY(r.logn), r.vrfy);
    }
}

TEST(FalconCodecTest, HandBuiltBitPacking)
{
    // modq: 14 bits per value, MSB first. [1, 12288] -> 00000000 000001 | 11000000 000000 (+4 zero bits)
    uint16_t h[2] = {1, 12288};
    uint8_t out[4] = {};
    // Two values of 14 bits make 28 bits, rounded up to 4 bytes.
    ASSERT_EQ(falcon_inner_modq_encode(out, sizeof out, h, 1), 4u);
    const uint8_t exp_modq[4] = {0x00, 0x07, 0x00, 0x00};
    EXPECT_EQ(0, memcmp(out, exp_modq, 4));
    // 12288 = 0b11000000000000 : bits 14..27 of the stream
    EXPECT_EQ(tohex(out, 4), "00070000");

    // comp of [5, -130]: 0 0000101 1 | 1 0000010 01 (130 = 1*128 + 2), then zero padding
    int16_t s[2] = {5, -130};
    uint8_t c[8] = {};
    // Each value is a sign bit, the low seven bits, then the rest of the magnitude as a run of
    // zeros ended by a 1. 5 takes 9 bits and -130 takes 10, so 19 bits fill 3 bytes.
    size_t cl = falcon_inner_comp_encode(c, sizeof c, s, 1);
    ASSERT_EQ(cl, 3u);
    EXPECT_EQ(tohex(c, 3), "05c120");
    // A null output asks only for the length, so the encoder must not write in this mode.
    EXPECT_EQ(falcon_inner_comp_encode(nullptr, 0, s, 1), 3u);
    int16_t back[2];
    EXPECT_EQ(falcon_inner_comp_decode(back, 1, c, 3), 3u);
    EXPECT_EQ(back[0], 5);
    EXPECT_EQ(back[1], -130);

    // trim_i8 with 6 bits: [-31, 31, -1, 0] -> 100001 011111 111111 000000
    int8_t t[4] = {-31, 31, -1, 0};
    uint8_t tb[3];
    // Four fields of 6 bits in two's complement fill exactly 3 bytes, so there is no padding here.
    ASSERT_EQ(falcon_inner_trim_i8_encode(tb, 3, t, 2, 6), 3u);
    EXPECT_EQ(tohex(tb, 3), "85ffc0");
}

TEST(FalconCodecTest, DecodersRefuseNonCanonicalInput)
{
    int16_t s[2];
    struct Case {
        const char *name;
        std::vector<uint8_t> in;
    };
    // comp, logn 1. [1, 1] is 0 0000001 1 | 0 0000001 1 + six padding bits = 01 80 c0.
    const uint8_t ok[3] = {0x01, 0x80, 0xC0};
    ASSERT_EQ(falcon_inner_comp_decode(s, 1, ok, 3), 3u);
    EXPECT_EQ(s[0], 1);
    EXPECT_EQ(s[1], 1);
    // These inputs would give one value several encodings or read past the end. Zero may only
    // carry a positive sign; sixteen zeros in the unary part would mean at least 16 * 128 = 2048;
    // a single byte is one bit short of the smallest value; and unused bits at the end must be
    // zero.
    const Case comp_bad[] = {
        {"minus zero", {0x80, 0x80, 0xC0}},  // 1 0000000 1 | 0 0000001 1
        {"sixteen zero bits", {0x00, 0x00, 0x00, 0x00}},
        {"runs out", {0x01}},
        {"non-zero padding", {0x01, 0x80, 0xC1}},
    };
    for (const Case &c : comp_bad) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(falcon_inner_comp_decode(s, 1, c.in.data(), c.in.size()), 0u);
    }
    // A value of 2048 or more cannot be encoded.
    int16_t big[2] = {2048, 0};
    // The largest magnitude is 15 * 128 + 127 = 2047. An encoder return of 0 means refusal, even
    // in length-query mode.
    EXPECT_EQ(falcon_inner_comp_encode(nullptr, 0, big, 1), 0u);

    // modq refuses 12289..16383 in any field.
    uint16_t h[4];
    for (uint32_t w : {12289u, 16383u}) {
        uint16_t vals[4] = {0, 0, 0, 0};
        vals[2] = 1;
        uint8_t enc[7];
        ASSERT_EQ(falcon_inner_modq_encode(enc, 7, vals, 2), 7u);
        // put w into field 2 (bits 28..41)
        uint64_t acc = 0;
        // The 7 bytes become one 56-bit number, first byte highest. Field 2 ends at bit 42 counted
        // from the top, so it sits 56 - 42 = 14 bits above the bottom.
        for (int i = 0; i < 7; i++)
            acc = (acc << 8) | enc[i];
        acc &= ~((uint64_t)0x3FFF << (56 - 42));
        acc |= (uint64_t)w << (56 - 42);
        // Writes the number back from the last byte to the first, leaving the other three fields
        // at zero, so field 2 alone causes the refusal.
        for (int i = 6; i >= 0; i--, acc >>= 8)
            enc[i] = (uint8_t)acc;
        EXPECT_EQ(falcon_inner_modq_decode(h, 2, enc, 7), 0u) << w;
    }
    uint16_t hv[2] = {12289, 0};
    EXPECT_EQ(falcon_inner_modq_encode(nullptr, 0, hv, 1), 0u);

    // trim_i8 with 6 bits refuses -32 (100000) and encodes nothing outside -31..31.
    int8_t t[4];
    // The first six bits are 100000, which is -32. It is refused because the range is symmetric
    // and stops at -31.
    const uint8_t m32[3] = {0x80, 0x00, 0x00};
    EXPECT_EQ(falcon_inner_trim_i8_decode(t, 2, 6, m32, 3), 0u);
    int8_t out_of_range[4] = {32, 0, 0, 0};
    EXPECT_EQ(falcon_inner_trim_i8_encode(nullptr, 0, out_of_range, 2, 6), 0u);
    // Too short input.
    EXPECT_EQ(falcon_inner_trim_i8_decode(t, 2, 6, m32, 2), 0u);
}

TEST(FalconCodecTest, RandomRoundTrips)
{
    std::mt19937 rng(7);
    for (unsigned logn = 1; logn <= 10; logn++) {
        size_t n = (size_t)1 << logn;
        std::vector<uint16_t> h(n), h2(n);
        std::vector<int16_t> s(n), s2(n);
        for (size_t i = 0; i < n; i++) {
            h[i] = (uint16_t)(rng() % 12289);
            // Gives -2047 to 2047, the full range shared by the compressed format and 12-bit
            // trimmed fields.
            s[i] = (int16_t)((int)(rng() % 4095) - 2047);
        }
        // A compressed value takes at most 1 + 7 + 15 + 1 = 24 bits, or 3 bytes, so 4n + 16 bytes
        // hold any of the three encodings.
        std::vector<uint8_t> buf(4 * n + 16);
        size_t l = falcon_inner_modq_encode(buf.data(), buf.size(), h.data(), logn);
        // The decoder must consume exactly the length the encoder produced, not just return the
        // right values.
        ASSERT_EQ(falcon_inner_modq_decode(h2.data(), logn, buf.data(), l), l);
        EXPECT_EQ(h, h2);
        l = falcon_inner_comp_encode(buf.data(), buf.size(), s.data(), logn);
        ASSERT_GT(l, 0u);
        ASSERT_EQ(falcon_inner_comp_decode(s2.data(), logn, buf.data(), l), l);
        EXPECT_EQ(s, s2);
        l = falcon_inner_trim_i16_encode(buf.data(), buf.size(), s.data(), logn, 12);
        ASSERT_EQ(falcon_inner_trim_i16_decode(s2.data(), logn, 12, buf.data(), l), l);
        EXPECT_EQ(s, s2);
    }
}

// ---------------------------------------------------------------- arithmetic mod q

TEST(FalconModqTest, NttRoundTripAndPublicKey)
{
    std::mt19937 rng(1);
    for (unsigned logn = 1; logn <= 10; logn++) {
        size_t n = (size_t)1 << logn;
        std::vector<uint16_t> a(n);
        for (auto &x : a)
            x = (uint16_t)(rng() % 12289);
        auto b = a;
        mq_NTT(b.data(), logn);
        // The inverse has to undo the scaling as well as the butterflies, since the result is
        // compared without further correction.
        mq_iNTT(b.data(), logn);
        EXPECT_EQ(a, b) << logn;
    }

    // f = 1: h = g mod q (negative values wrap). f with a zero NTT slot (f = 0): refused.
    const unsigned logn = 4;
    const size_t n = 16;
    std::vector<int8_t> f(n, 0), g(n);
    for (size_t i = 0; i < n; i++)
        g[i] = (int8_t)((int)i - 8);
    f[0] = 1;
    std::vector<uint16_t> h(n);
    std::vector<uint8_t> tmp(2 * n);
    ASSERT_EQ(falcon_inner_compute_public(h.data(), f.data(), g.data(), logn, tmp.data()), 1);
    for (size_t i = 0; i < n; i++)
        EXPECT_EQ(h[i], (uint16_t)((g[i] + 12289) % 12289));
    // The zero polynomial has no inverse modulo q, so no public key exists and the function
    // returns 0.
    f[0] = 0;
    EXPECT_EQ(falcon_inner_compute_public(h.data(), f.data(), g.data(), logn, tmp.data()), 0);
}

TEST(FalconModqTest, CompletePrivateRefusesDamagedF)
{
    FalconKeys k = keygen_seeded(9, k_seed48, sizeof k_seed48);
    FalconSecret s = decode_secret(k.sk);
    std::vector<uint8_t> tmp(4 * 512);
    std::vector<int8_t> G(512);
    auto F = s.F;
    // Moves the coefficient by 100 while staying inside int8_t: 20 becomes 120, and 50 becomes -50
    // because 150 would not fit.
    F[0] = (int8_t)(F[0] + 100 > 127 ? F[0] - 100 : F[0] + 100);
    EXPECT_EQ(falcon_inner_complete_private(G.data(), s.f.data(), s.g.data(), F.data(), 9, tmp.data()), 0);

    // A signing key whose F was altered this way is refused as malformed.
    auto sk = k.sk;
    // Skips the header, f and g, each 384 bytes, and lands on byte 7 of F. Header and length stay
    // valid, so the refusal has to come from the key contents.
    sk[1 + 384 + 384 + 7] ^= 0x5A;
    falcon_shake256_ctx rng;
    shake256_init_prng_from_seed(&rng, "x", 1);
    std::vector<uint8_t> sig(1000), stmp(FALCON_TMPSIZE_SIGNDYN(9));
    size_t sl = sig.size();
    EXPECT_EQ(falcon_sign_dyn(&rng, sig.data(), &sl, 1, sk.data(), sk.size(), "m", 1, stmp.data(), stmp.size()),
              FALCON_ERR_FORMAT);
}

TEST(FalconModqTest, VerifyRawWithZeroS2JudgesTheHashedPointAtTheNormalisationThreshold)
{
    // With s2 = 0, -s1 = -c: the norm check alone decides. For logn 10 (bound 70265242) the point
    // (6145, 5702, 0, ...) gives -s1 = (6144, -5702, ...): 6144 must stay 6144 (norm 70261540, valid);
    // read as -6145 it would give 70273829 and fail. One more unit on the second value fails.
    const unsigned logn = 10;
    const size_t n = 1024;
    struct Case {
        uint16_t c0, c1;
        int valid;
    } cases[] = {{0, 0, 1}, {6145, 5702, 1}, {6145, 5703, 0}, {6144, 5702, 1}};
    std::vector<uint16_t> h(n, 0), c(n, 0);
    falcon_inner_to_ntt_monty(h.data(), logn);
    std::vector<int16_t> s2(n, 0);
    std::vector<uint8_t> tmp(2 * n);
    // Only the first two entries of c change between cases; the rest stay zero. 5703 raises the
    // squared norm to 70272945, above the bound, and 6144 in the last case is centred to -6144 and
    // passes with the same norm as 6145.
    for (const Case &k : cases) {
        c[0] = k.c0;
        c[1] = k.c1;
        EXPECT_EQ(falcon_inner_verify_raw(c.data(), s2.data(), h.data(), logn, tmp.data()), k.valid)
            << k.c0 << " " << k.c1;
    }
}

// ---------------------------------------------------------------- big integers and residues

TEST(FalconZintTest, ParameterExamples)
{
    const uint32_t p0 = 2147473409u;
    // The first prime is 2^31 - 10239, so R = 2^31 leaves 10239 modulo p and R2 is 10239 squared,
    // 104837121. modp_ninv31 gives -1/p modulo 2^31.
    EXPECT_EQ(PRIMES[0].p, p0);
    EXPECT_EQ(modp_ninv31(p0), 2042615807u);
    EXPECT_EQ(modp_R2(p0, modp_ninv31(p0)), 104837121u);
    EXPECT_EQ(modp_R(p0), 10239u);
    EXPECT_EQ(PRIMES[0].s, 10239u);
    // The table has 521 primes and is closed by an entry with p = 0.
    EXPECT_EQ(PRIMES[521].p, 0u);
    // Every prime: p = 1 mod 2048, decreasing, above 2^30; g^1024 = -1; R2 = 2^62 mod p.
    for (size_t u = 0; u < 521; u++) {
        uint64_t p = PRIMES[u].p;
        ASSERT_EQ(p % 2048, 1u);
        ASSERT_GT(p, 1u << 30);
        if (u) {
            ASSERT_LT(p, PRIMES[u - 1].p);
        }
        uint64_t x = PRIMES[u].g, r = 1;
        for (int i = 0; i < 1024; i++)
            r = r * x % p;
        // Reaching -1 at the power 1024 proves that g has order exactly 2048, which transforms
        // modulo x^1024 + 1 need. The products stay below 2^62 and so fit in 64 bits.
        ASSERT_EQ(r, p - 1) << u;
        uint32_t p0i = modp_ninv31((uint32_t)p);
        ASSERT_EQ(modp_R2((uint32_t)p, p0i), (uint32_t)(((unsigned __int128)1 << 62) % p));
    }
}

TEST(FalconZintTest, NttRoundTripEveryPrimeAndDegreeAndProduct)
{
    std::mt19937 rng(3);
    std::vector<uint32_t> gm(1024), igm(1024), a(1024), b(1024), c(1024);
    for (size_t u = 0; u < 521; u++) {
        uint32_t p = PRIMES[u].p, p0i = modp_ninv31(p);
        for (unsigned logn = 1; logn <= 10; logn++) {
            size_t n = (size_t)1 << logn;
            // The root tables depend on both the prime and the degree, so they are rebuilt for
            // every combination before the transforms use them.
            modp_mkgm2(gm.data(), igm.data(), logn, PRIMES[u].g, p, p0i);
            for (size_t i = 0; i < n; i++)
                a[i] = b[i] = rng() % p;
            modp_NTT2(b.data(), gm.data(), logn, p, p0i);
            modp_iNTT2(b.data(), igm.data(), logn, p, p0i);
            ASSERT_TRUE(std::equal(a.begin(), a.begin() + n, b.begin())) << u << " " << logn;
        }
    }
    // Slot-wise product of transforms = product mod x^n + 1 (small values, checked exactly).
    const unsigned logn = 5;
    const size_t n = 32;
    uint32_t p = PRIMES[7].p, p0i = modp_ninv31(p), R2 = modp_R2(p, p0i);
    std::vector<int8_t> x(n), y(n);
    for (size_t i = 0; i < n; i++) {
        x[i] = (int8_t)((int)(rng() % 200) - 100);
        y[i] = (int8_t)((int)(rng() % 200) - 100);
        a[i] = modp_set(x[i], p);
        b[i] = modp_set(y[i], p);
    }
    modp_mkgm2(gm.data(), igm.data(), logn, PRIMES[7].g, p, p0i);
    modp_NTT2(a.data(), gm.data(), logn, p, p0i);
    modp_NTT2(b.data(), gm.data(), logn, p, p0i);
    // A Montgomery product divides by R. The first call leaves a*b/R and the second multiplies by
    // R2/R = R, so c holds the plain product and the inverse transform needs no further
    // correction.
    for (size_t i = 0; i < n; i++)
        c[i] = modp_montymul(modp_montymul(a[i], b[i], p, p0i), R2, p, p0i);
    modp_iNTT2(c.data(), igm.data(), logn, p, p0i);
    auto expect = negacyclic_mul(x, y);
    for (size_t i = 0; i < n; i++) {
        // Coefficients of the product are at most 32 * 100 * 100 = 320000 in magnitude, far below
        // p / 2, so the centred residue is the true integer.
        EXPECT_EQ(modp_norm(c[i], p), expect[i]);
    }
}

TEST(FalconZintTest, CrtRebuildOfMinusOneAndZero)
{
    for (size_t xlen : {1, 2, 5, 12}) {
        // Two numbers lie one after the other, each with xlen words; before the call, word u is
        // the residue modulo PRIMES[u].
        std::vector<uint32_t> v(2 * xlen), tmp(xlen);
        for (size_t u = 0; u < xlen; u++) {
            v[u] = PRIMES[u].p - 1;  // -1 mod p_u
            v[xlen + u] = 0;
        }
        zint_rebuild_CRT(v.data(), xlen, xlen, 2, 1, tmp.data());
        for (size_t u = 0; u < xlen; u++) {
            // Afterwards the words are 31-bit digits of a signed number, so -1 has every digit at
            // 0x7FFFFFFF. An unsigned rebuild would give the product of the primes minus 1
            // instead.
            EXPECT_EQ(v[u], 0x7FFFFFFFu) << xlen;
            EXPECT_EQ(v[xlen + u], 0u);
        }
    }
}

TEST(FalconZintTest, Bezout)
{
    struct Case {
        std::vector<uint32_t> x, y;
        int ok;
        std::vector<uint32_t> u, v;
    };
    // The first case is 3 * 2 - 5 * 1 = 1. 3 and 9 share a factor, while 4 with 5 and 7 with 4 are
    // coprime but refused because both inputs must be odd. The last case leaves u and v empty and
    // is checked through the identity only.
    const Case cases[] = {
        {{3}, {5}, 1, {2}, {1}},
        {{3}, {9}, 0, {}, {}},
        {{4}, {5}, 0, {}, {}},
        {{7}, {4}, 0, {}, {}},
        // x = 2^31 + 3 (two words), y = 1000003
        {{3, 1}, {1000003, 0}, 1, {}, {}},
    };
    for (const Case &c : cases) {
        size_t len = c.x.size();
        std::vector<uint32_t> u(len), v(len), tmp(4 * len);
        int r = zint_bezout(u.data(), v.data(), c.x.data(), c.y.data(), len, tmp.data());
        EXPECT_EQ(r, c.ok);
        if (r && !c.u.empty()) {
            EXPECT_EQ(u, c.u);
            EXPECT_EQ(v, c.v);
        }
        if (r) {
            // x*u - y*v = 1 over the integers
            auto val = [](const std::vector<uint32_t> &w) {
                unsigned __int128 z = 0;
                for (size_t i = w.size(); i-- > 0;)
                    z = (z << 31) | w[i];
                return z;
            };
            // Inputs have at most two 31-bit words, so each product stays under 2^124 and the
            // unsigned 128-bit arithmetic is exact.
            EXPECT_TRUE(val(c.x) * val(u) - val(c.y) * val(v) == 1);
        }
    }
    // Length 0 must be refused before any pointer is touched.
    EXPECT_EQ(zint_bezout(nullptr, nullptr, nullptr, nullptr, 0, nullptr), 0);
}

TEST(FalconZintTest, BigToFpAndScaledSubtraction)
{
    double d[2];
    const uint32_t m1[2] = {0x7FFFFFFF, 0};  // first: one-word -1; second unused
    // The top bit of the 31-bit word is its sign, so 0x7FFFFFFF reads as -1. The second call uses
    // two words per coefficient with the low word first, where 1 in the high word counts 2^31.
    poly_big_to_fp(d, m1, 1, 1, 1);
    EXPECT_EQ(d[0], -1.0);
    const uint32_t two[4] = {0, 1, 5, 0};  // (0,1) = 2^31 ; (5,0) = 5
    poly_big_to_fp(d, two, 2, 2, 1);
    EXPECT_EQ(d[0], 2147483648.0);
    EXPECT_EQ(d[1], 5.0);

    // poly_sub_scaled and poly_sub_scaled_ntt agree.
    std::mt19937 rng(11);
    for (unsigned logn : {2u, 4u, 6u}) {
        size_t n = (size_t)1 << logn;
        const size_t Flen = 6, flen = 3;
        std::vector<uint32_t> F(n * Flen), f(n * flen);
        for (auto &w : F)
            w = rng() & 0x7FFFFFFF;
        for (auto &w : f)
            w = rng() & 0x7FFFFFFF;
        std::vector<int32_t> k(n);
        for (auto &x : k)
            x = (int32_t)(rng() % 2000001) - 1000000;
        for (uint32_t sch : {0u, 1u}) {
            for (uint32_t scl : {0u, 13u}) {
                // Both routines subtract in place, so each starts from its own copy of the same F.
                // The shift is split into whole 31-bit words in sch and remaining bits in scl.
                auto F1 = F, F2 = F;
                std::vector<uint32_t> tmp((flen + 4) * n);
                poly_sub_scaled(F1.data(), Flen, Flen, f.data(), flen, flen, k.data(), sch, scl, logn);
                poly_sub_scaled_ntt(F2.data(), Flen, Flen, f.data(), flen, flen, k.data(), sch, scl, logn,
                                    tmp.data());
                // The comparison covers every word, so the plain and the transform-based
                // subtraction must agree exactly, not just approximately.
                EXPECT_EQ(F1, F2) << logn << " " << sch << " " << scl;
            }
        }
    }
}

// ---------------------------------------------------------------- samplers and hashing

TEST(FalconSamplerTest, BaseSamplerExtremesAndPrngRefill)
{
    falcon_prng p;
    falcon_shake256_ctx sc;
    shake256_init_prng_from_seed(&sc, "prng", 4);
    falcon_inner_prng_init(&p, &sc);

    memset(p.buf, 0xFF, sizeof p.buf);
    // Resetting ptr makes the sampler read the bytes just written. All ones is the largest draw
    // and falls below no table threshold, giving 0; all zeros falls below every one, giving 18.
    p.ptr = 0;
    EXPECT_EQ(falcon_inner_gaussian0_sampler(&p), 0);
    memset(p.buf, 0x00, sizeof p.buf);
    p.ptr = 0;
    EXPECT_EQ(falcon_inner_gaussian0_sampler(&p), 18);

    // A 64-bit read at position 503 refills first; a byte read at 511 refills after.
    falcon_prng q = p;
    q.ptr = 503;
    memset(q.buf, 0xAB, sizeof q.buf);
    falcon_inner_prng_get_u64(&q);
    // A position of 8 shows that the value came from the start of a fresh buffer, not from the
    // 0xAB bytes left at the end.
    EXPECT_EQ(q.ptr, 8u);
    q.ptr = 511;
    q.buf[511] = 0x42;
    // The byte is taken before the refill overwrites it, so the planted 0x42 has to come back.
    EXPECT_EQ(falcon_inner_prng_get_u8(&q), 0x42u);
    EXPECT_EQ(q.ptr, 0u);

    // sigma tables for the degrees in use
    EXPECT_EQ(falcon_inner_fpr_sigma_min[9], 1.2778336969128337);
    EXPECT_EQ(falcon_inner_fpr_inv_sigma[9], 0.006033669668157724);
    EXPECT_EQ(falcon_inner_fpr_sigma_min[10], 1.298280334344292);
    EXPECT_EQ(falcon_inner_fpr_inv_sigma[10], 0.005938645309533116);
}

TEST(FalconSamplerTest, ChaChaBlocksAreInterleaved)
{
    // All-zero key and counter: word 0 of block 0 is the first word of the RFC 8439
    // zero-key, zero-nonce, counter-0 ChaCha20 block (76b8e0ad...), at buffer bytes 0..3;
    // word 1 of block 0 follows 32 bytes later.
    falcon_prng p;
    memset(p.state, 0, sizeof p.state);
    falcon_inner_prng_refill(&p);
    EXPECT_EQ(tohex(p.buf, 4), "76b8e0ad");
    // Eight blocks of 64 bytes fill the 512-byte buffer, with equal-numbered words side by side,
    // so consecutive words of one block are 8 * 4 = 32 bytes apart.
    EXPECT_EQ(tohex(p.buf + 32, 4), "a0f13d90");
}

TEST(FalconHashTest, ConstantTimeAndVariableTimeHashToPointAgree)
{
    for (unsigned logn = 1; logn <= 10; logn++) {
        size_t n = (size_t)1 << logn;
        for (int trial = 0; trial < 4; trial++) {
            falcon_shake256_ctx a, b;
            uint8_t seed[2] = {(uint8_t)logn, (uint8_t)trial};
            shake256_init_prng_from_seed(&a, seed, 2);
            // Copies the state so that both variants read the same stream from the same position.
            b = a;
            std::vector<uint16_t> x(n), y(n);
            std::vector<uint8_t> tmp(2 * n);
            falcon_inner_hash_to_point_vartime(&a, x.data(), logn);
            // This variant needs 2n bytes of scratch. It must select the same values in the same
            // order as the other one, because signer and verifier have to reach the same point.
            falcon_inner_hash_to_point_ct(&b, y.data(), logn, tmp.data());
            EXPECT_EQ(x, y) << logn;
            for (auto v : x)
                ASSERT_LT(v, 12289);
        }
    }
}

TEST(FalconHashTest, ShakeMatchesFips202Stream)
{
    // SHAKE256("") first 32 bytes, and the stream continues across calls.
    falcon_shake256_ctx sc;
    shake256_init_prng_from_seed(&sc, "", 0);
    uint8_t out[200];
    falcon_inner_i_shake256_extract(&sc, out, 1);
    // The 200 bytes cross the 136-byte output block of SHAKE256, so both the split after one byte
    // and the step to the next block are covered.
    falcon_inner_i_shake256_extract(&sc, out + 1, 199);
    EXPECT_EQ(tohex(out, 32), "46b9dd2b0ba88d13233b3feb743eeb243fcd52ea62b81b82b50c27646ed5762f");
    falcon_shake256_ctx sc2;
    shake256_init_prng_from_seed(&sc2, "", 0);
    uint8_t out2[200];
    falcon_inner_i_shake256_extract(&sc2, out2, 200);
    EXPECT_EQ(0, memcmp(out, out2, 200));
}

// ---------------------------------------------------------------- NTRU solver

TEST(FalconSolverTest, FailsOnCommonResultantFactorAndOnTightBound)
{
    // Key candidates of logn 9 from a fixed stream, solved directly.
    const unsigned logn = 9;
    const size_t n = 512;
    falcon_shake256_ctx rng;
    shake256_init_prng_from_seed(&rng, "solver", 6);
    std::vector<int8_t> f(n), g(n), F(n), G(n);
    std::vector<uint16_t> h(n);
    // 28 * 512 bytes in 64-bit words; the alignment also serves the 32-bit view of the same area
    // used below.
    std::vector<uint64_t> work((28 << logn) / 8);
    falcon_inner_keygen(&rng, f.data(), g.data(), F.data(), G.data(), h.data(), logn, (uint8_t *)work.data());
    int maxFG = 0;
    for (size_t i = 0; i < n; i++)
        maxFG = std::max({maxFG, std::abs((int)F[i]), std::abs((int)G[i])});
    ASSERT_LE(maxFG, 127);

    std::vector<int8_t> F2(n), G2(n);
    auto *w = (uint32_t *)work.data();
    // The solver has no random input, so solving again for the same f and g must reproduce F and G
    // exactly. The shared area is overwritten by each call, which is why results live in separate
    // vectors.
    ASSERT_EQ(solve_NTRU(logn, F2.data(), G2.data(), f.data(), g.data(), 127, w), 1);
    EXPECT_EQ(F2, F);
    EXPECT_EQ(G2, G);
    // One less than the largest coefficient: the bound check refuses the solution.
    EXPECT_EQ(solve_NTRU(logn, F2.data(), G2.data(), f.data(), g.data(), maxFG - 1, w), 0);
    // f = g: equal resultants share every factor, so the extended GCD fails.
    EXPECT_EQ(solve_NTRU(logn, F2.data(), G2.data(), f.data(), f.data(), 127, w), 0);
}
