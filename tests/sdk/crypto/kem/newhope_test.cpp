// NewHope polynomial layer: the tables, the encodings' edge values, both
// samplers re-derived from SHAKE, and products through the transforms
// against the schoolbook product modulo X^1024 + 1.
#include "sdk/crypto/kem/newhope.h"
#include "sdk/crypto/sig/fips202/fips202.h"
#include "kem_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace zyr;

TEST(NewHopePoly, TablesAndMontgomery)
{
    const uint16_t g[] = {4075, 6974, 7373, 7965}, o[] = {4075, 5315, 4324, 4916}, gi[] = {256, 10570, 1510, 7238};
    const uint16_t br[] = {0, 512, 256, 768, 128};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(gammas_bitrev_montgomery[i], g[i]);
        EXPECT_EQ(omegas_inv_bitrev_montgomery_newhope[i], o[i]);
        EXPECT_EQ(gammas_inv_montgomery[i], gi[i]);
    }
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(bitrev_table[i], br[i]);
    for (uint32_t a : {0u, 1u, 12288u, 65535u, 12289u * 20000u, 0xFFFFu * 0xFFFFu / 2}) {
        uint32_t r = montgomery_reduce_newhope(a);
        EXPECT_LT(r, a / (1u << 18) + NEWHOPE_Q);
        EXPECT_EQ(((uint64_t)r << 18) % NEWHOPE_Q, a % NEWHOPE_Q) << a;
    }
    uint16_t v[1024];
    for (int i = 0; i < 1024; i++)
        v[i] = (uint16_t)i;
    bitrev_vector_newhope(v);
    EXPECT_EQ(v[1], 512);
    EXPECT_EQ(v[512], 1);
    EXPECT_EQ(v[3], 768);
}

TEST(NewHopePoly, EncodingsEdgeValues)
{
    // Message: set bits give four coefficients 6144, clear bits four zeros.
    uint8_t msg[32], back[32];
    for (int i = 0; i < 32; i++)
        msg[i] = (uint8_t)(i * 37 + 1);
    newhope_poly p;
    poly_newhope_frommsg(&p, msg);
    EXPECT_EQ(p.coeffs[0], 6144);
    EXPECT_EQ(p.coeffs[768], 6144);
    EXPECT_EQ(p.coeffs[1], 0);
    poly_newhope_tomsg(back, &p);
    EXPECT_EQ(memcmp(msg, back, 32), 0);

    // 14-bit packing reduces; unpacking does not.
    newhope_poly a{};
    a.coeffs[0] = NEWHOPE_Q;
    a.coeffs[1] = NEWHOPE_Q + 5;
    a.coeffs[2] = 12288;
    a.coeffs[3] = 3 * NEWHOPE_Q + 7;
    uint8_t bytes[NEWHOPE_POLYBYTES];
    poly_newhope_tobytes(bytes, &a);
    newhope_poly b;
    poly_newhope_frombytes(&b, bytes);
    EXPECT_EQ(b.coeffs[0], 0);
    EXPECT_EQ(b.coeffs[1], 5);
    EXPECT_EQ(b.coeffs[2], 12288);
    EXPECT_EQ(b.coeffs[3], 7);
    // t0 = 0x1234: bytes 34 12; t1 = 0x0ABC from bit 14 on.
    a = {};
    a.coeffs[0] = 0x1234 % NEWHOPE_Q;
    a.coeffs[1] = 0x0ABC;
    poly_newhope_tobytes(bytes, &a);
    EXPECT_EQ(bytes[0], (0x1234 % NEWHOPE_Q) & 0xFF);
    EXPECT_EQ(bytes[1], ((0x1234 % NEWHOPE_Q) >> 8) | ((0x0ABC << 6) & 0xFF));
    EXPECT_EQ(bytes[2], (0x0ABC >> 2) & 0xFF);
    memset(bytes, 0xFF, sizeof bytes);
    poly_newhope_frombytes(&b, bytes);
    EXPECT_EQ(b.coeffs[0], 16383);
    EXPECT_EQ(b.coeffs[3], 16383);

    // 3-bit compression: 12288 wraps to 0, 6144 gives 4; decompression of 4.
    struct {
        uint16_t x;
        int t;
    } comp[] = {{12288, 0}, {6144, 4}, {0, 0}, {1536, 1}, {NEWHOPE_Q + 6144, 4}};
    for (const auto &c : comp) {
        a = {};
        a.coeffs[0] = c.x;
        uint8_t cb[NEWHOPE_POLYCOMPRESSEDBYTES];
        poly_newhope_compress(cb, &a);
        EXPECT_EQ(cb[0] & 7, c.t) << c.x;
    }
    uint8_t cb[NEWHOPE_POLYCOMPRESSEDBYTES] = {0x04 | (7 << 3), 0, (uint8_t)(5 << 5)};
    poly_newhope_decompress(&b, cb);
    EXPECT_EQ(b.coeffs[0], (4 * NEWHOPE_Q + 4) >> 3);
    EXPECT_EQ(b.coeffs[1], (7 * NEWHOPE_Q + 4) >> 3);
    EXPECT_EQ(b.coeffs[7], (5 * NEWHOPE_Q + 4) >> 3);
}

TEST(NewHopePoly, SamplersFollowTheirShakeStreams)
{
    uint8_t seed[32];
    for (int i = 0; i < 32; i++)
        seed[i] = (uint8_t)(200 + i);
    newhope_poly a;
    poly_newhope_uniform(&a, seed);
    // Re-derive every block from one long SHAKE128 output of seed || block.
    for (int blk = 0; blk < 16; blk++) {
        uint8_t ext[33];
        memcpy(ext, seed, 32);
        ext[32] = (uint8_t)blk;
        std::vector<uint8_t> stream(168 * 4);
        shake128(stream.data(), stream.size(), ext, sizeof ext);
        std::vector<uint16_t> taken;
        for (size_t j = 0; j + 1 < stream.size() && taken.size() < 64; j += 2) {
            uint16_t v = (uint16_t)(stream[j] | stream[j + 1] << 8);
            if (v < 5 * NEWHOPE_Q) // 61444 taken, 61445 skipped
                taken.push_back(v);
        }
        for (int j = 0; j < 64; j++)
            ASSERT_EQ(a.coeffs[64 * blk + j], taken[j]) << blk << " " << j;
    }

    newhope_poly e, e2;
    poly_newhope_sample(&e, seed, 3);
    poly_newhope_sample(&e2, seed, 4);
    uint8_t ext[34], buf[128];
    memcpy(ext, seed, 32);
    ext[32] = 3;
    ext[33] = 15;
    shake256(buf, sizeof buf, ext, sizeof ext);
    int differ = 0;
    for (int j = 0; j < 1024; j++) {
        EXPECT_GE(e.coeffs[j], NEWHOPE_Q - 8);
        EXPECT_LE(e.coeffs[j], NEWHOPE_Q + 8);
        differ += e.coeffs[j] != e2.coeffs[j];
    }
    EXPECT_GT(differ, 500);
    for (int j = 0; j < 64; j++)
        EXPECT_EQ(e.coeffs[15 * 64 + j], __builtin_popcount(buf[2 * j]) + NEWHOPE_Q - __builtin_popcount(buf[2 * j + 1]));
}

TEST(NewHopePoly, TransformProductIsTheRingProduct)
{
    uint8_t seed[32] = {1, 2, 3};
    newhope_poly a, s, r;
    poly_newhope_uniform(&a, seed); // unreduced values below 5q
    poly_newhope_sample(&s, seed, 9); // noise values q - 8 .. q + 8
    std::vector<int64_t> want(1024, 0);
    for (int i = 0; i < 1024; i++)
        for (int j = 0; j < 1024; j++) {
            int64_t t = (int64_t)(a.coeffs[i] % NEWHOPE_Q) * (s.coeffs[j] % NEWHOPE_Q);
            if (i + j < 1024)
                want[i + j] += t;
            else
                want[i + j - 1024] -= t;
        }
    // The forward transform reads its input in bit-reversed order; the inverse
    // gives normal order.
    bitrev_vector_newhope(a.coeffs);
    bitrev_vector_newhope(s.coeffs);
    poly_newhope_ntt_newhope(&a);
    poly_newhope_ntt_newhope(&s);
    poly_newhope_mul_pointwise(&r, &a, &s);
    poly_newhope_invntt_newhope(&r);
    for (int i = 0; i < 1024; i++)
        ASSERT_EQ(r.coeffs[i] % NEWHOPE_Q, ((want[i] % NEWHOPE_Q) + NEWHOPE_Q) % NEWHOPE_Q) << i;
}

TEST(NewHopeKem, AgreesAndRefusesToWorkWithoutRandomBytes)
{
    uint8_t pk[NEWHOPE_PUBLICKEYBYTES], sk[NEWHOPE_SECRETKEYBYTES], ct[NEWHOPE_CIPHERTEXTBYTES], ss1[32], ss2[32];
    ASSERT_EQ(newhope::cpapke_keypair(pk, sk), 0);
    ASSERT_EQ(newhope::crypto_kem_enc(ct, ss1, pk), 0);
    ASSERT_EQ(newhope::crypto_kem_dec(ss2, ct, sk), 0);
    EXPECT_EQ(memcmp(ss1, ss2, 32), 0);
    ct[5] ^= 0x40; // the CPA scheme has no rejection: a changed ciphertext gives another secret
    newhope::crypto_kem_dec(ss2, ct, sk);
    EXPECT_NE(memcmp(ss1, ss2, 32), 0);

    kem_test::ScriptedRandom fail({}, 0);
    EXPECT_EQ(newhope::cpapke_keypair(pk, sk), -1);
    EXPECT_EQ(newhope::crypto_kem_enc(ct, ss1, pk), -1);
}
