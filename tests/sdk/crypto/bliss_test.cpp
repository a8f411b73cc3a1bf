// BLISS-B: the entropy source against SHA3-512 values made with Python's
// hashlib, the transform, the samplers' tables, the challenge oracle, seeded
// key pairs, sign/verify over every kind and the verifier's refusals.
#include "sdk/crypto/sig/bliss/bliss.h"
#include "sdk/crypto/sig/bliss/bliss_inner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using namespace zyr_bliss;

namespace {

// Fills a 64-byte seed with consecutive values from first, wrapping at 256. Sources built with the
// same first yield the same stream, which lets tests compare two runs draw by draw.
struct Entropy {
    entropy_t e;
    explicit Entropy(uint8_t first = 0)
    {
        uint8_t seed[64];
        for (int i = 0; i < 64; i++)
            seed[i] = uint8_t(first + i);
        entropy_init(&e, seed);
    }
};

// calloc leaves both structs zeroed before any generation, and the destructor hands both to the
// delete functions even when a test refused to generate a key.
struct Keys {
    bliss_private_key_t *sk = static_cast<bliss_private_key_t *>(calloc(1, sizeof(bliss_private_key_t)));
    bliss_public_key_t *pk = static_cast<bliss_public_key_t *>(calloc(1, sizeof(bliss_public_key_t)));
    ~Keys()
    {
        bliss_b_private_key_delete(sk);
        bliss_b_public_key_delete(pk);
    }
};

// Owns the arrays that signing attaches to s. A test that swaps one of these pointers must put it
// back before the destructor runs.
struct Sig {
    bliss_signature_t s = {};
    ~Sig() { bliss_signature_delete(&s); }
};

} // namespace

TEST(BlissTest, EntropySourceFollowsTheSeedCounter)
{
    // seed = 00 01 .. 3f. Pools: char = blocks of seed+0..9, int16 = seed+10..19,
    // int64 = seed+20..29 (SHA3-512 each, the seed a 512-bit little-endian counter).
    Entropy a, b;
    EXPECT_EQ(entropy_random_uint8(&a.e), 0xcb); // SHA3-512(seed)[0]
    // Byte draws advance the char pool alone, so the 16-bit draw that follows still starts at the
    // first byte of its own pool.
    EXPECT_EQ(entropy_random_uint8(&a.e), 0x29);
    EXPECT_EQ(entropy_random_uint16(&a.e), 0x285a); // SHA3-512(seed + 10), bytes 0-1
    // First int64 word d9 c2 .. : bits are taken lowest first, the first one ending most significant.
    EXPECT_EQ(entropy_random_bits(&a.e, 0), 0u);
    // 0xd9 is 11011001 in binary, so the lowest bit, taken first, is 1. The zero-width request
    // before it consumed nothing.
    EXPECT_EQ(entropy_random_bit(&a.e), 1u);
    // With the first bit taken as most significant, 0011011 reads as 27, which is 0x1b.
    EXPECT_EQ(entropy_random_bits(&a.e, 7), 0x1bu); // remaining bits of 0xd9: 0,0,1,1,0,1,1
    // The 641st byte comes from the refilled pool: SHA3-512(seed + 30)[0].
    for (int i = 2; i < 640; i++)
        entropy_random_uint8(&a.e);
    // Ten 64-byte blocks make a 640-byte pool. Two bytes were read at the top and 638 in the loop,
    // so this draw forces a refill, and the three pools have already used counters up to seed +
    // 29.
    EXPECT_EQ(entropy_random_uint8(&a.e), 0x66);
    // Same seed, same sequence from every function.
    Entropy c;
    // b has not been drawn from yet, so it starts level with c. 700 bytes pass the 640-byte pool
    // and cover a refill.
    for (int i = 0; i < 700; i++)
        ASSERT_EQ(entropy_random_uint8(&b.e), entropy_random_uint8(&c.e));
    // A pool of 640 bytes holds 320 values of 16 bits, so 400 draws cross a refill here too.
    for (int i = 0; i < 400; i++)
        ASSERT_EQ(entropy_random_uint16(&b.e), entropy_random_uint16(&c.e));
    // The 640-byte pool of 64-bit words holds 5120 bits; 6000 draws go beyond it.
    for (int i = 0; i < 6000; i++)
        ASSERT_EQ(entropy_random_bit(&b.e), entropy_random_bit(&c.e));
}

// Checks the fast product against a schoolbook product modulo x^n + 1, then the inversion of the
// two simplest polynomials.
TEST(BlissTest, TransformMultipliesNegacyclicallyAndInverts)
{
    std::mt19937 rng(3);
    for (uint32_t kind : {0u, 4u}) {
        SCOPED_TRACE(kind);
        ntt_state_t st;
        ASSERT_TRUE(init_ntt_state(&st, kind));
        const uint32_t n = st.n;
        const int32_t q = st.q;
        std::vector<int32_t> a(n), b(n), fa(n), fb(n), prod(n), back(n);
        for (uint32_t i = 0; i < n; i++) {
            // a covers 0 to q - 1, while b takes small signed values from -2 to 2, so the forward
            // transform also has to accept negative coefficients.
            a[i] = int32_t(rng() % q);
            b[i] = int32_t(rng() % 5) - 2;
        }
        forward_ntt(&st, fa.data(), a.data());
        inverse_ntt(&st, back.data(), fa.data());
        // Plain equality holds only if the inverse transform returns coefficients reduced to 0 to
        // q - 1, the range a was drawn from.
        EXPECT_EQ(back, a);
        forward_ntt(&st, fb.data(), b.data());
        product_ntt(&st, prod.data(), fa.data(), fb.data());
        // Input and output are the same array, so this also covers the inverse transform working
        // in place.
        inverse_ntt(&st, prod.data(), prod.data());
        std::vector<int64_t> want(n, 0);
        for (uint32_t i = 0; i < n; i++)
            for (uint32_t j = 0; j < n; j++) {
                int64_t t = int64_t(a[i]) * b[j];
                // x^n equals -1 in this ring, so a term of degree n or more wraps around with its
                // sign flipped: i = n - 1 and j = 1 subtract from coefficient 0.
                if (i + j < n)
                    want[i + j] += t;
                else
                    want[i + j - n] -= t;
            }
        // The C++ remainder keeps the sign of the dividend, so a negative sum needs q added before
        // the second reduction. With q = 7, -3 gives -3, then 4.
        for (uint32_t i = 0; i < n; i++)
            ASSERT_EQ(prod[i], ((want[i] % q) + q) % q) << i;

        std::vector<int32_t> zero(n, 0), one(n, 0), inv(n);
        one[0] = 1;
        EXPECT_FALSE(invert_polynomial(&st, inv.data(), zero.data()));
        ASSERT_TRUE(invert_polynomial(&st, inv.data(), one.data()));
        // The result stays in the transform domain, where the constant 1 has the value 1 at every
        // point. As coefficients it would be a 1 followed by zeros.
        for (int32_t v : inv)
            ASSERT_EQ(v, 1);
    }
    ntt_state_t st;
    EXPECT_FALSE(init_ntt_state(&st, 5));
}

TEST(BlissTest, SamplerTablesAndSpread)
{
    // The first three lookups each spoil one parameter of a known row: ell, then precision, then
    // sigma.
    EXPECT_EQ(get_table(271, 23, 64), nullptr);
    EXPECT_EQ(get_table(271, 22, 32), nullptr);
    EXPECT_EQ(get_table(272, 22, 64), nullptr);
    ASSERT_NE(get_table(271, 19, 64), nullptr);
    // For sigma 271 the ell values 19 and 22 share one table, hence the comparison of pointers and
    // not of contents.
    EXPECT_EQ(get_table(271, 19, 64), get_table(271, 22, 64));
    // First rows: the published check values.
    const struct { uint32_t sigma, ell; uint64_t first; uint16_t k, bits; } rows[] = {
        {100, 19, 0xfffcbcd69f7d2eadull, 118, 7}, {107, 19, 0xfffd23858b94c511ull, 126, 7},
        {215, 21, 0xffff4bbff75e1e34ull, 254, 8}, {250, 21, 0xffff7a5f10800ec3ull, 295, 9},
        {271, 22, 0xffff8e6f66028d58ull, 320, 9}};
    for (const auto &r : rows) {
        const uint8_t *t = get_table(r.sigma, r.ell, 64);
        ASSERT_NE(t, nullptr);
        uint64_t v = 0;
        // Table entries are stored most significant byte first, so the shift loop rebuilds the
        // number on any host.
        for (int i = 0; i < 8; i++)
            v = (v << 8) | t[i];
        EXPECT_EQ(v, r.first) << r.sigma;
        EXPECT_EQ(get_k_sigma(r.sigma, 128), r.k);
        // The bit count is the width of k: 118 fits in 7 bits, 254 in 8, while 295 and 320 need 9.
        EXPECT_EQ(get_k_sigma_bits(r.sigma, 64), r.bits);
        // The 128-bit row starts with the 64-bit one (to within the last place).
        const uint8_t *t128 = get_table(r.sigma, r.ell, 128);
        // Seven bytes are compared because rounding to 64 bits may change the eighth.
        EXPECT_EQ(memcmp(t, t128, 7), 0);
    }
    EXPECT_EQ(get_k_sigma(271, 32), 0);

    // A fixed seed makes the 4000 samples, and so the two statistics below, the same on each run.
    Entropy src(9);
    sampler_t s;
    ASSERT_TRUE(sampler_init(&s, 215, 21, 64, &src.e));
    double sum = 0, sq = 0;
    const int count = 4000;
    for (int i = 0; i < count; i++) {
        int32_t g = sampler_gauss(&s);
        sum += g;
        sq += double(g) * g;
    }
    // The mean of 4000 samples with deviation 215 has a standard error of about 215 / 63 = 3.4, so
    // a margin of 15 is over four of those.
    EXPECT_NEAR(sum / count, 0, 15);
    EXPECT_NEAR(std::sqrt(sq / count), 215, 15);
    // Exponential test with x = 0 always passes and takes no randomness.
    Entropy e1(1), e2(1);
    sampler_t s1, s2;
    // Both samplers are set up alike, so anything initialisation draws is drawn from both sources.
    // The equal bytes at the end then show that the exponential test itself drew nothing.
    sampler_init(&s1, 271, 22, 64, &e1.e);
    sampler_init(&s2, 271, 22, 64, &e2.e);
    EXPECT_TRUE(sampler_ber_exp(&s1, 0));
    EXPECT_EQ(entropy_random_uint8(&e1.e), entropy_random_uint8(&e2.e));
}

TEST(BlissTest, ChallengeOracleGivesDistinctRepeatableIndices)
{
    for (uint32_t n : {256u, 512u}) {
        std::vector<int32_t> values(n);
        for (uint32_t i = 0; i < n; i++)
            values[i] = int32_t(i * 7 % 24);
        // The buffers start with identical contents because the oracle takes them as input, and
        // they are separate so that the first call cannot influence the second.
        std::vector<uint8_t> b1(2 * n + 64, 0x11), b2(2 * n + 64, 0x11);
        std::vector<uint32_t> c1(39), c2(39);
        ASSERT_TRUE(generateC(c1.data(), 39, values.data(), n, b1.data(), b1.size()));
        ASSERT_TRUE(generateC(c2.data(), 39, values.data(), n, b2.data(), b2.size()));
        EXPECT_EQ(c1, c2);
        std::vector<int> seen(n, 0);
        for (uint32_t v : c1) {
            ASSERT_LT(v, n);
            // The post-increment yields 0 on the first sight of an index and 1 on a repeat, which
            // fails. The range assertion must come first, since v indexes seen.
            EXPECT_EQ(seen[v]++, 0);
        }
    }
}

TEST(BlissTest, SeededKeysSignAndVerifyEveryKind)
{
    for (uint32_t kind = 0; kind <= BLISS_KIND_MAX; kind++) {
        SCOPED_TRACE(kind);
        bliss_param_t p;
        ASSERT_TRUE(bliss_params_init(&p, kind));
        EXPECT_EQ(p.mod_p, p.q2 >> p.d);
        // one_q2 is the inverse of q + 2 modulo q2. The product is formed in 64 bits so that it is
        // not cut before the reduction.
        EXPECT_EQ(uint64_t(p.one_q2) * (p.q + 2) % p.q2, 1u);
        Keys a, b;
        // Two sources with one seed, one per key: a shared source would have moved on before the
        // second generation.
        Entropy ea(5), eb(5);
        ASSERT_EQ(bliss_b_private_key_gen(a.sk, kind, &ea.e), 0);
        ASSERT_EQ(bliss_b_private_key_gen(b.sk, kind, &eb.e), 0);
        EXPECT_EQ(memcmp(a.sk->s1, b.sk->s1, 4 * p.n), 0);
        EXPECT_EQ(memcmp(a.sk->s2, b.sk->s2, 4 * p.n), 0);
        EXPECT_EQ(memcmp(a.sk->a, b.sk->a, 4 * p.n), 0);
        int ones = 0, twos = 0;
        for (uint32_t i = 0; i < p.n; i++) {
            ones += std::abs(a.sk->s1[i]) == 1;
            twos += std::abs(a.sk->s1[i]) == 2;
        }
        // s1 holds exactly nz1 coefficients of ±1 and nz2 of ±2, whatever the seed.
        EXPECT_EQ(ones, int(p.nz1));
        EXPECT_EQ(twos, int(p.nz2));
        ASSERT_EQ(bliss_b_public_key_extract(a.pk, a.sk), 0);

        const uint8_t msg[] = "bliss message";
        Sig s;
        ASSERT_EQ(bliss_b_sign(&s.s, a.sk, msg, sizeof(msg), &ea.e), 0);
        EXPECT_EQ(s.s.kind, kind);
        EXPECT_EQ(bliss_b_verify(&s.s, a.pk, msg, sizeof(msg)), 0);
        // sizeof counts the terminating zero, so the shortened message loses only that byte. A
        // mismatch returns 1, while the structural refusals tested below return negative codes.
        EXPECT_EQ(bliss_b_verify(&s.s, a.pk, msg, sizeof(msg) - 1), 1);
    }
}

TEST(BlissTest, Kind4RoundTripsAndRefusals)
{
    Keys k;
    Entropy e(77);
    ASSERT_EQ(bliss_b_private_key_gen(k.sk, 4, &e.e), 0);
    ASSERT_EQ(bliss_b_public_key_extract(k.pk, k.sk), 0);
    std::mt19937 rng(11);
    for (int round = 0; round < 12; round++) {
        // Lengths run from 0 to 99, so a round may sign an empty message, for which data() may be
        // null.
        std::vector<uint8_t> msg(rng() % 100);
        for (auto &x : msg)
            x = uint8_t(rng());
        Sig s;
        ASSERT_EQ(bliss_b_sign(&s.s, k.sk, msg.data(), msg.size(), &e.e), 0);
        ASSERT_EQ(bliss_b_verify(&s.s, k.pk, msg.data(), msg.size()), 0);
    }
    const bliss_param_t &p = bliss_b_params[4];
    const uint8_t msg[] = "m";
    Sig s;
    ASSERT_EQ(bliss_b_sign(&s.s, k.sk, msg, sizeof(msg), &e.e), 0);
    // The original value is kept so that the signature can be restored and shown to verify again
    // after the tampering.
    int32_t keep = s.s.z1[3];
    s.s.z1[3] = int32_t(p.b_inf) + 1;
    EXPECT_EQ(bliss_b_verify(&s.s, k.pk, msg, sizeof(msg)), -2);
    s.s.z1[3] = keep;
    // An index of n or more is refused before it addresses anything.
    uint32_t keep_c = s.s.c[0];
    // n is the first index out of range and 0xFFFFFFFF the largest a uint32_t holds, which would
    // read as -1 if treated as signed.
    for (uint32_t bad : {p.n, 0xFFFFFFFFu}) {
        s.s.c[0] = bad;
        EXPECT_EQ(bliss_b_verify(&s.s, k.pk, msg, sizeof(msg)), -1);
    }
    s.s.c[0] = keep_c;
    EXPECT_EQ(bliss_b_verify(&s.s, k.pk, msg, sizeof(msg)), 0);
    // A z1 of huge values cannot wrap the norm into range.
    std::vector<int32_t> big(p.n, int32_t(p.b_inf));
    // The vector's storage is lent to the signature for one call. The original pointer has to
    // return before s is destroyed, or the delete function would be given memory the vector owns.
    int32_t *z1 = s.s.z1;
    s.s.z1 = big.data();
    EXPECT_EQ(bliss_b_verify(&s.s, k.pk, msg, sizeof(msg)), -2);
    s.s.z1 = z1;
    bliss_public_key_t bad = {5, k.pk->a};
    // The null signature shows that the key's kind is checked before the signature is read.
    EXPECT_EQ(bliss_b_verify(nullptr, &bad, msg, sizeof(msg)), -3);
    Keys none;
    EXPECT_EQ(bliss_b_private_key_gen(none.sk, 5, &e.e), -3);
}
