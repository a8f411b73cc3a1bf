// MSR LN16: message encodings and their byte layout, the two samplers, and
// agreement of both parties over many runs (and none without random bytes).
#include "sdk/crypto/kem/msrln.h"
#include "sdk/crypto/sig/fips202/fips202.h"
#include "kem_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace zyr::msrln;

TEST(Msrln, MessageEncodings)
{
    std::vector<uint32_t> pk(MSRLN_N), r(MSRLN_N), pk2(MSRLN_N), r2(MSRLN_N);
    uint8_t seed[32], seed2[32];
    for (int i = 0; i < MSRLN_N; i++) {
        pk[i] = (uint32_t)(i * 12 + (i == 5 ? 12288 - 60 : 0)) % MSRLN_Q;
        r[i] = (uint32_t)(i * 7 + 1) & 3;
    }
    pk[1023] = 12288;
    for (int i = 0; i < 32; i++)
        seed[i] = (uint8_t)(i ^ 0x5A);
    std::vector<uint8_t> ma(MSRLN_PKA_BYTES), mb(MSRLN_PKB_BYTES);
    encode_A(pk.data(), seed, ma.data());
    decode_A(ma.data(), pk2.data(), seed2);
    EXPECT_EQ(pk2, pk);
    EXPECT_EQ(memcmp(seed, seed2, 32), 0);
    EXPECT_EQ(memcmp(ma.data() + 1792, seed, 32), 0);
    // Coefficient 0 = 0, coefficient 1 = 12: bytes 00, 12 << 6, 12 >> 2.
    EXPECT_EQ(ma[0], 0);
    EXPECT_EQ(ma[1], (12 << 6) & 0xFF);
    EXPECT_EQ(ma[2], 12 >> 2);

    encode_B(pk.data(), r.data(), mb.data());
    decode_B(mb.data(), pk2.data(), r2.data());
    EXPECT_EQ(pk2, pk);
    EXPECT_EQ(r2, r);
    for (int i : {0, 1, 255})
        EXPECT_EQ(mb[1792 + i], r[4 * i] + 4 * r[4 * i + 1] + 16 * r[4 * i + 2] + 64 * r[4 * i + 3]) << i;

    std::fill(ma.begin(), ma.end(), 0xFF);
    decode_A(ma.data(), pk2.data(), seed2);
    EXPECT_EQ(pk2[0], 16383u);
    EXPECT_EQ(pk2[1023], 16383u);
}

TEST(Msrln, PublicParameterFollowsItsShakeStream)
{
    uint8_t seed[32] = {9, 8, 7};
    std::vector<uint32_t> a(MSRLN_N);
    ASSERT_EQ(generate_a(a.data(), seed), 0);
    // One long SHAKE128 output gives the same values as the 16 blocks and the later single ones.
    std::vector<uint8_t> stream(168 * 24);
    shake128(stream.data(), stream.size(), seed, sizeof seed);
    std::vector<uint32_t> want;
    for (size_t pos = 0; want.size() < MSRLN_N; pos += 2) {
        ASSERT_LT(pos + 1, stream.size());
        uint32_t v = (stream[pos] | stream[pos + 1] << 8) & 0x3FFF; // two top bits ignored
        if (v < MSRLN_Q)                                           // 12288 taken, 12289 skipped
            want.push_back(v);
    }
    EXPECT_EQ(a, want);
}

TEST(Msrln, NoiseIsCentredBinomialOfItsBytes)
{
    std::vector<uint8_t> s(3072, 0);
    s[0] = 0xFF;    // e[0]: +8
    s[2048] = 0x0F; // e[0]: +4 (low half), e[512]: nothing
    s[1025] = 0xFF; // e[512]: -8
    s[2049] = 0xF0; // e[512]: -4 (high half)
    s[2] = 0x01;    // e[1]: +1
    std::vector<int32_t> e(MSRLN_N);
    get_error_from_bytes(e.data(), s.data());
    EXPECT_EQ(e[0], 12);
    EXPECT_EQ(e[512], -12);
    EXPECT_EQ(e[1], 1);
    EXPECT_EQ(e[513], 0);
    EXPECT_EQ(e[2], 0);

    std::vector<int32_t> e1(MSRLN_N), e2(MSRLN_N);
    ASSERT_EQ(get_error(e1.data()), 0);
    ASSERT_EQ(get_error(e2.data()), 0);
    for (int i = 0; i < MSRLN_N; i++) {
        EXPECT_GE(e1[i], -12);
        EXPECT_LE(e1[i], 12);
    }
    EXPECT_NE(e1, e2);
}

TEST(Msrln, BothPartiesAgreeOverManyRuns)
{
    std::unique_ptr<LatticeCryptoStruct, void (*)(void *)> ctx(LatticeCrypto_allocate(), free);
    ASSERT_EQ(LatticeCrypto_initialize(ctx.get()), 0);
    std::vector<uint32_t> secret(MSRLN_N);
    std::vector<uint8_t> pka(MSRLN_PKA_BYTES), pkb(MSRLN_PKB_BYTES);
    uint8_t ka[32], kb[32];
    for (int run = 0; run < 100; run++) {
        ASSERT_EQ(MSRLN_KeyGeneration_A(secret.data(), pka.data(), ctx.get()), 0);
        ASSERT_EQ(MSRLN_SecretAgreement_B(pka.data(), kb, pkb.data(), ctx.get()), 0);
        ASSERT_EQ(MSRLN_SecretAgreement_A(pkb.data(), secret.data(), ka), 0);
        ASSERT_EQ(memcmp(ka, kb, 32), 0) << run;
    }
    // Reconciliation values stay in 0..3 and the public polynomials are reduced.
    std::vector<uint32_t> u(MSRLN_N), r(MSRLN_N);
    decode_B(pkb.data(), u.data(), r.data());
    for (int i = 0; i < MSRLN_N; i++)
        ASSERT_LT(u[i], (uint32_t)MSRLN_Q);

    kem_test::ScriptedRandom fail({}, 0);
    EXPECT_EQ(MSRLN_KeyGeneration_A(secret.data(), pka.data(), ctx.get()), -1);
    EXPECT_EQ(MSRLN_SecretAgreement_B(pka.data(), kb, pkb.data(), ctx.get()), -1);
}
