// System random source and the seeded SHISHUA generator's published example output.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "sdk/core/zyr_rand.h"

namespace {

std::vector<uint8_t> bytes_of(const void *p, size_t n)
{
    return std::vector<uint8_t>((const uint8_t *)p, (const uint8_t *)p + n);
}

uint256_t u256(uint64_t v)
{
    uint256_t r = uint256_0;
    r.lo = v;
    return r;
}

uint256_t example_seed()
{
    uint8_t b[32];
    for (int i = 0; i < 32; i++)
        b[i] = (uint8_t)(i + 1);
    uint256_t s;
    memcpy(&s, b, 32);
    return s;
}

TEST(RandomBytesTest, FillsAndDiffers)
{
    EXPECT_EQ(randombytes(nullptr, 0), 0);
    EXPECT_EQ(randombytes(nullptr, 4), 1);
    std::set<std::vector<uint8_t>> seen;
    for (uint32_t len : {1u, 4u, 32u, 257u, 100000u}) {
        std::vector<uint8_t> a(len, 0), b(len, 0);
        ASSERT_EQ(randombytes(a.data(), len), 0);
        ASSERT_EQ(randombytes(b.data(), len), 0);
        if (len >= 32) {
            EXPECT_NE(a, b);
        }
        if (len == 100000) {  // all byte values show up in a large draw
            std::set<uint8_t> vals(a.begin(), a.end());
            EXPECT_EQ(vals.size(), 256u);
        }
    }
}

TEST(PseudoRandomTest, PublishedExampleSeed)
{
    zyr_pseudo_random_seed(example_seed());

    // the generator's state right after initialisation (s0 as stored bytes)
    prng_state st;
    uint64_t w[4];
    uint256_t seed = example_seed();
    memcpy(w, &seed, 32);
    prng_init(&st, w);
    uint8_t s0[8];
    memcpy(s0, st.state, 8);
    EXPECT_EQ(bytes_of(s0, 8), (std::vector<uint8_t>{0x46, 0x99, 0xEC, 0x20, 0x7F, 0x9D, 0x33, 0x6D}));

    uint256_t raw = uint256_1;
    uint256_t r = zyr_pseudo_random_get(uint256_0, &raw);
    EXPECT_TRUE(r.hi == 0 && r.lo == 0);
    EXPECT_TRUE(raw.hi == 0 && raw.lo == 1);  // not written for a bound of 0

    r = zyr_pseudo_random_get(uint256_max, &raw);
    EXPECT_EQ(memcmp(&r, &raw, 32), 0);
    uint8_t rb[8];
    memcpy(rb, &raw, 8);
    EXPECT_EQ(bytes_of(rb, 8), (std::vector<uint8_t>{0x08, 0x17, 0x4E, 0x89, 0x34, 0xE3, 0xF0, 0x9E}));

    const uint64_t bounds[] = {1, 2, 99, 1000}, expect[] = {1, 2, 63, 381};
    for (int i = 0; i < 4; i++) {
        r = zyr_pseudo_random_get(u256(bounds[i]), nullptr);
        EXPECT_TRUE(r.hi == 0 && r.lo == expect[i]) << bounds[i] << " -> " << (uint64_t)r.lo;
    }
}

TEST(PseudoRandomTest, ReseedRepeatsAndCounterWraps)
{
    std::vector<uint256_t> first, second;
    for (auto *out : {&first, &second}) {
        zyr_pseudo_random_seed(example_seed());
        for (int i = 0; i < 600; i++) {  // past the 8-bit step counter's wrap
            uint256_t raw;
            zyr_pseudo_random_get(uint256_max, &raw);
            out->push_back(raw);
        }
    }
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(memcmp(first.data(), second.data(), first.size() * sizeof(uint256_t)), 0);
    // every draw got a fresh value: the slot sequence went on without a break at 256
    std::set<std::vector<uint8_t>> distinct;
    for (auto &v : first)
        distinct.insert(bytes_of(&v, 32));
    EXPECT_EQ(distinct.size(), first.size());
}

TEST(PseudoRandomTest, BoundedDrawsStayInRange)
{
    zyr_pseudo_random_seed(u256(77));
    uint256_t big = uint256_max;
    big.hi >>= 1;  // 2^255 - 1: a modulus of exactly 2^255
    uint256_t top = uint256_max;
    top.lo -= 1;  // 2^256 - 2: a modulus with its top bit set
    for (int i = 0; i < 200; i++) {
        uint256_t raw;
        uint256_t r = zyr_pseudo_random_get(u256(1), &raw);
        EXPECT_TRUE(r.hi == 0 && r.lo <= 1);
        EXPECT_EQ(r.lo, raw.lo & 1);  // v mod 2
        r = zyr_pseudo_random_get(big, &raw);
        EXPECT_EQ(r.hi, raw.hi & (~(uint128_t)0 >> 1));
        EXPECT_EQ(r.lo, raw.lo);
        r = zyr_pseudo_random_get(top, &raw);
        bool raw_is_max_or_top = raw.hi == uint256_max.hi && raw.lo >= uint256_max.lo - 1;
        if (!raw_is_max_or_top) {
            EXPECT_EQ(memcmp(&r, &raw, 32), 0);
        }
    }
    // a small bound by an independent reduction: (hi * 2^128 + lo) mod 1000
    uint256_t raw;
    uint256_t r = zyr_pseudo_random_get(u256(999), &raw);
    uint128_t two128_mod = ((~(uint128_t)0) % 1000 + 1) % 1000;
    uint128_t expect = ((raw.hi % 1000) * two128_mod + raw.lo % 1000) % 1000;
    EXPECT_TRUE(r.hi == 0 && r.lo == expect);
}

}  // namespace

namespace {

// The generator's state is process-wide: check the unseeded start in a fresh process
// (the threadsafe death-test style re-runs the binary for this test alone).
TEST(PseudoRandomDeathTest, UnseededFirstFourDrawsAreZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int zeros = 0;
            for (int i = 0; i < 4; i++) {
                uint256_t raw;
                uint256_t r = zyr_pseudo_random_get(uint256_max, &raw);
                zeros += r.hi == 0 && r.lo == 0 && raw.hi == 0 && raw.lo == 0;
            }
            // the all-zero state also yields a zero second block (only the counter moved);
            // the third block is the first that is not
            for (int i = 4; i < 8; i++)
                zyr_pseudo_random_get(uint256_max, nullptr);
            uint256_t ninth = zyr_pseudo_random_get(uint256_max, nullptr);
            exit(zeros == 4 && (ninth.hi != 0 || ninth.lo != 0) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
