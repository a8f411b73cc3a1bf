#include "sdk/crypto/sig/fips202/fips202.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Fips202Vector {
    const char *fn;
    const char *in_hex;
    unsigned cstm;
    size_t outlen;
    const char *out_hex;
};

const Fips202Vector c_vectors[] = {
#include "vectors/fips202_vectors.inc"
};

std::vector<uint8_t> from_hex(const char *h)
{
    std::vector<uint8_t> v;
    for (size_t i = 0; h[i] && h[i + 1]; i += 2)
        v.push_back((uint8_t)std::stoul(std::string(h + i, 2), nullptr, 16));
    return v;
}

std::string to_hex(const uint8_t *p, size_t n)
{
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; i++) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

std::vector<uint8_t> msg(size_t n)
{
    std::vector<uint8_t> m(n);
    for (size_t i = 0; i < n; i++)
        m[i] = (uint8_t)(i * 7 + 3);
    return m;
}

} // namespace

// Every function against vectors from an independent FIPS 202 / SP 800-185
// implementation, with input and output lengths around the rate boundaries.
TEST(Fips202Test, MatchesIndependentVectors)
{
    for (const auto &v : c_vectors) {
        SCOPED_TRACE(std::string(v.fn) + " in=" + std::to_string(strlen(v.in_hex) / 2) +
                     " out=" + std::to_string(v.outlen) + " cstm=" + std::to_string(v.cstm));
        std::vector<uint8_t> in = from_hex(v.in_hex);
        // A guard byte past the requested length must stay untouched.
        std::vector<uint8_t> out(v.outlen + 1, 0xA5);
        std::string f = v.fn;
        if (f == "sha3_512")
            sha3_512(out.data(), in.data(), (uint32_t)in.size());
        else if (f == "shake128")
            shake128(out.data(), v.outlen, in.data(), in.size());
        else if (f == "shake256")
            shake256(out.data(), v.outlen, in.data(), in.size());
        else if (f == "cshake128")
            cshake128_simple(out.data(), v.outlen, (uint16_t)v.cstm, in.data(), in.size());
        else if (f == "cshake256")
            cshake256_simple(out.data(), v.outlen, (uint16_t)v.cstm, in.data(), in.size());
        else
            FAIL() << "unknown function " << f;
        EXPECT_EQ(to_hex(out.data(), v.outlen), v.out_hex);
        EXPECT_EQ(out[v.outlen], 0xA5);
    }
}

// The incremental steps agree with the one-call functions, and squeezing in
// several calls gives the same stream as one call.
TEST(Fips202Test, AbsorbAndSqueezeBlocksMatchOneCall)
{
    struct Case {
        void (*absorb)(uint64_t *, const uint8_t *, uint32_t);
        void (*squeeze)(uint8_t *, uint64_t, uint64_t *);
        void (*oneshot)(uint8_t *, uint64_t, const uint8_t *, uint64_t);
        size_t rate;
    } cases[] = {{shake128_absorb, shake128_squeezeblocks, shake128, SHAKE128_RATE},
                 {shake256_absorb, shake256_squeezeblocks, shake256, SHAKE256_RATE}};
    for (const auto &c : cases) {
        for (size_t n : {size_t(0), c.rate - 1, c.rate, 2 * c.rate + 1}) {
            SCOPED_TRACE("rate=" + std::to_string(c.rate) + " in=" + std::to_string(n));
            std::vector<uint8_t> m = msg(n), expect(3 * c.rate), got(3 * c.rate);
            c.oneshot(expect.data(), expect.size(), m.data(), m.size());

            uint64_t s[25] = {0};
            c.absorb(s, m.data(), (uint32_t)m.size());
            c.squeeze(got.data(), 1, s);
            c.squeeze(got.data() + c.rate, 2, s);
            EXPECT_EQ(got, expect);
        }
    }
}

// The four-way sponge: each stream is the single sponge's for its own input (four different
// inputs of one length), over several blocks, and a stream taken out of the four squeezes on
// as the single sponge would. Whichever form the processor runs (AVX2 or one after another).
TEST(Fips202Test, FourStreamsAtOnceMatchOneStreamEach)
{
    struct Case {
        void (*absorb4)(uint64_t *, const uint8_t *const[4], uint32_t);
        void (*squeeze4)(uint8_t *const[4], uint64_t, uint64_t *);
        void (*squeeze1)(uint8_t *, uint64_t, uint64_t *);
        void (*oneshot)(uint8_t *, uint64_t, const uint8_t *, uint64_t);
        size_t rate;
    } cases[] = {{shake128x4_absorb, shake128x4_squeezeblocks, shake128_squeezeblocks, shake128, SHAKE128_RATE},
                 {shake256x4_absorb, shake256x4_squeezeblocks, shake256_squeezeblocks, shake256, SHAKE256_RATE}};
    for (const auto &c : cases) {
        for (size_t n : {size_t(0), size_t(33), size_t(82), c.rate - 1, c.rate, 3 * c.rate + 5}) {
            SCOPED_TRACE("rate=" + std::to_string(c.rate) + " in=" + std::to_string(n) +
                         " fast=" + std::to_string(zyr_keccak_f1600_x4_fast()));
            std::vector<uint8_t> in[4], got[4], expect[4];
            const uint8_t *ins[4];
            uint8_t *outs[4];
            for (unsigned j = 0; j < 4; j++) {
                in[j] = msg(n);
                for (size_t i = 0; i < n; i++)
                    in[j][i] ^= uint8_t(0x11 * (j + 1) + i / 3); // four different inputs
                expect[j].resize(4 * c.rate);
                c.oneshot(expect[j].data(), expect[j].size(), in[j].data(), n);
                got[j].resize(4 * c.rate);
                ins[j] = in[j].data();
                outs[j] = got[j].data();
            }
            uint64_t s[100] = {0};
            c.absorb4(s, ins, (uint32_t)n);
            c.squeeze4(outs, 1, s);
            for (unsigned j = 0; j < 4; j++)
                outs[j] += c.rate;
            c.squeeze4(outs, 2, s);
            for (unsigned j = 0; j < 4; j++) {
                uint64_t one[25];
                shakex4_state_of(one, s, j);
                c.squeeze1(got[j].data() + 3 * c.rate, 1, one);
                EXPECT_EQ(to_hex(got[j].data(), got[j].size()), to_hex(expect[j].data(), expect[j].size()))
                    << "stream " << j;
            }
        }
    }
}

// The four-way permutation against the single one on states that are not sponge states (all
// bits set, single bits, random lanes).
TEST(Fips202Test, FourWayPermutationIsFourSinglePermutations)
{
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int round = 0; round < 6; round++) {
        uint64_t four[100], one[4][25];
        for (int i = 0; i < 25; i++)
            for (int j = 0; j < 4; j++) {
                x ^= x << 13, x ^= x >> 7, x ^= x << 17;
                uint64_t v = round == 0 ? ~0ull : round == 1 ? (1ull << ((i + 16 * j) % 64)) : x;
                four[4 * i + j] = one[j][i] = v;
            }
        zyr_keccak_f1600_x4_permute(four);
        for (int j = 0; j < 4; j++) {
            KeccakF1600_StatePermute(one[j]);
            for (int i = 0; i < 25; i++)
                ASSERT_EQ(four[4 * i + j], one[j][i]) << "round " << round << " state " << j << " lane " << i;
        }
    }
}
