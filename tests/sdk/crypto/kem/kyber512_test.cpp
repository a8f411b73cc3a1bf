// Kyber-512 (round 3): the known answers of the round-3 file (made by an
// independent implementation, tests/vectors/kyber), the random draws and their
// failure, implicit rejection, and the arithmetic's edge values.
#include "sdk/crypto/kem/kyber512.h"
#include "sdk/crypto/kem/zyr_kem_random.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/sig/fips202/fips202.h"
#include "kem_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace zyr;
using kem_test::Bytes;
using kem_test::hex;
using kem_test::ScriptedRandom;
using kem_test::unhex;

namespace {

// Inputs and expected outputs as hex; the secret key is kept only as its SHA3-256.
struct KatEntry {
    int count;
    const char *d, *z, *m, *pk, *sk_sha3, *ct, *ss;
};
const KatEntry s_kat[] = {
#include "../../../vectors/kyber/kyber512_vectors.inc"
};
const char *s_reject_ss =
#include "../../../vectors/kyber/kyber512_reject.inc"
    ;

Bytes sha3(const Bytes &b)
{
    Bytes h(32);
    SHA3_256(h.data(), b.data(), b.size());
    return h;
}

struct KeyPair {
    Bytes pk = Bytes(KYBER512_PUBLICKEYBYTES), sk = Bytes(KYBER512_SECRETKEYBYTES);
};

// Joins d and z into the 64-byte coins in that order, so the key pair is fixed by the entry and
// uses no random source.
KeyPair kat_keypair(const KatEntry &e)
{
    KeyPair kp;
    Bytes coins = unhex(e.d);
    Bytes z = unhex(e.z);
    coins.insert(coins.end(), z.begin(), z.end());
    pqcrystals_kyber512_ref_keypair_derand(kp.pk.data(), kp.sk.data(), coins.data());
    return kp;
}

} // namespace

TEST(Kyber512, KnownAnswersOfRoundThree)
{
    for (const auto &e : s_kat) {
        SCOPED_TRACE(e.count);
        KeyPair kp = kat_keypair(e);
        EXPECT_EQ(hex(kp.pk), e.pk);
        // The entry holds no full secret key, so the digest stands in for a byte comparison; the
        // layout checks below then show where a mismatch lies.
        EXPECT_EQ(hex(sha3(kp.sk)), e.sk_sha3);
        Bytes ct(KYBER512_CIPHERTEXTBYTES), ss(32), ss2(32);
        pqcrystals_kyber512_ref_enc_derand(ct.data(), ss.data(), kp.pk.data(), unhex(e.m).data());
        EXPECT_EQ(hex(ct), e.ct);
        EXPECT_EQ(hex(ss), e.ss);
        EXPECT_EQ(pqcrystals_kyber512_ref_dec(ss2.data(), ct.data(), kp.sk.data()), 0);
        EXPECT_EQ(hex(ss2), e.ss);
        // Secret-key layout: s-hat, the public key, its SHA3-256, z.
        EXPECT_TRUE(std::equal(kp.pk.begin(), kp.pk.end(), kp.sk.begin() + 768));
        // Offsets add up as 768 + 800 = 1568 for the hash, 1600 for z, and 1632 for the end.
        EXPECT_EQ(Bytes(kp.sk.begin() + 1568, kp.sk.begin() + 1600), sha3(kp.pk));
        EXPECT_EQ(hex(Bytes(kp.sk.begin() + 1600, kp.sk.end())), e.z);
    }
}

TEST(Kyber512, DrawsDThenZThenOneMessage)
{
    const KatEntry &e = s_kat[0];
    // The source refuses a draw whose length differs from the scripted one, so the order and the
    // size of the draws are both tested.
    ScriptedRandom rnd({unhex(e.d), unhex(e.z), unhex(e.m)});
    KeyPair kp;
    ASSERT_EQ(pqcrystals_kyber512_ref_keypair(kp.pk.data(), kp.sk.data()), 0);
    Bytes ct(768), ss(32);
    ASSERT_EQ(pqcrystals_kyber512_ref_enc(ct.data(), ss.data(), kp.pk.data()), 0);
    EXPECT_EQ(hex(kp.pk), e.pk);
    EXPECT_EQ(hex(ct), e.ct);
    EXPECT_EQ(hex(ss), e.ss);
    // A fourth draw would silently come from the system source and leave the outputs above
    // unchanged; only the count reveals it.
    EXPECT_EQ(rnd.draws(), 3u);
}

TEST(Kyber512, FailedRandomSourceMakesNoKeyOrCiphertext)
{
    const KatEntry &e = s_kat[0];
    // 0 fails the draw of d, 1 lets d through and fails the draw of z.
    for (size_t fail_at : {0u, 1u}) {
        SCOPED_TRACE(fail_at);
        ScriptedRandom rnd({unhex(e.d), unhex(e.z)}, fail_at);
        KeyPair kp;
        // A new KeyPair is already zero, so without this fill the checks for zeroed output would
        // pass even if nothing were written.
        std::fill(kp.pk.begin(), kp.pk.end(), 0xAA);
        std::fill(kp.sk.begin(), kp.sk.end(), 0xAA);
        EXPECT_EQ(pqcrystals_kyber512_ref_keypair(kp.pk.data(), kp.sk.data()), -1);
        EXPECT_EQ(kp.pk, Bytes(800, 0));
        EXPECT_EQ(kp.sk, Bytes(1632, 0));
    }
    // Built from fixed coins, so only the encapsulation below meets the failing source.
    KeyPair kp = kat_keypair(e);
    ScriptedRandom rnd({}, 0);
    Bytes ct(768, 0xAA), ss(32, 0xAA);
    EXPECT_EQ(pqcrystals_kyber512_ref_enc(ct.data(), ss.data(), kp.pk.data()), -1);
    EXPECT_EQ(ct, Bytes(768, 0));
    EXPECT_EQ(ss, Bytes(32, 0));
}

TEST(Kyber512, ChangedCiphertextGivesImplicitRejectionSecret)
{
    const KatEntry &e = s_kat[0];
    KeyPair kp = kat_keypair(e);
    Bytes ct = unhex(e.ct);
    // Byte 700 lies in the last 128 bytes, the 4-bit part of the ciphertext; the first 640 hold
    // two polynomials of 320 bytes each.
    ct[700] ^= 0x08;
    Bytes ss(32), again(32);
    // Rejection is not reported: the return value is 0 as for a good ciphertext, and only the
    // secret differs.
    EXPECT_EQ(pqcrystals_kyber512_ref_dec(ss.data(), ct.data(), kp.sk.data()), 0);
    EXPECT_EQ(hex(ss), s_reject_ss);
    // SHAKE256(z || SHA3-256(ct)), the same every time.
    Bytes in = unhex(e.z), h = sha3(ct), want(32);
    // The hash covers the changed ciphertext, not the original, so each altered ciphertext gets
    // its own secret.
    in.insert(in.end(), h.begin(), h.end());
    shake256(want.data(), 32, in.data(), in.size());
    EXPECT_EQ(ss, want);
    pqcrystals_kyber512_ref_dec(again.data(), ct.data(), kp.sk.data());
    EXPECT_EQ(again, ss);

    // Every single-bit change of a few spread positions is rejected.
    for (size_t pos : {0u, 320u, 639u, 640u, 767u}) {
        Bytes c = unhex(e.ct);
        c[pos] ^= 0x80;
        pqcrystals_kyber512_ref_dec(ss.data(), c.data(), kp.sk.data());
        EXPECT_NE(hex(ss), e.ss) << pos;
    }
    // Another key pair's secret key: unrelated value.
    KeyPair other = kat_keypair(s_kat[1]);
    pqcrystals_kyber512_ref_dec(ss.data(), unhex(e.ct).data(), other.sk.data());
    EXPECT_NE(hex(ss), e.ss);
}

TEST(Kyber512, FreshEncapsulationsDifferAndAgree)
{
    KeyPair kp;
    ASSERT_EQ(pqcrystals_kyber512_ref_keypair(kp.pk.data(), kp.sk.data()), 0);
    Bytes ct1(768), ss1(32), ct2(768), ss2(32), d1(32), d2(32);
    pqcrystals_kyber512_ref_enc(ct1.data(), ss1.data(), kp.pk.data());
    pqcrystals_kyber512_ref_enc(ct2.data(), ss2.data(), kp.pk.data());
    EXPECT_NE(ct1, ct2);
    EXPECT_NE(ss1, ss2);
    pqcrystals_kyber512_ref_dec(d1.data(), ct1.data(), kp.sk.data());
    pqcrystals_kyber512_ref_dec(d2.data(), ct2.data(), kp.sk.data());
    EXPECT_EQ(d1, ss1);
    EXPECT_EQ(d2, ss2);
}

TEST(Kyber512, PublicKeyOfUnreducedValuesIsAccepted)
{
    // Every 12-bit coefficient reads as 4095, above the largest reduced value 3328. Only the
    // return value is checked: such a key must not be refused.
    Bytes pk(800, 0xFF);
    Bytes ct(768), ss(32);
    EXPECT_EQ(pqcrystals_kyber512_ref_enc(ct.data(), ss.data(), pk.data()), 0);
}

TEST(Kyber512Poly, CompressionsAndMessageBits)
{
    // {coefficient, Compress4, Compress10}
    struct {
        int16_t x;
        // Compress rounds x * 2^d / q and wraps modulo 2^d. For 4 bits, 104 gives 0.4998 and so 0,
        // 105 gives 0.505 and so 1; 3225 gives 15.5002, which rounds to 16 and wraps to 0.
        int c4, c10;
    } cases[] = {{3328, 0, 0}, {104, 0, 32}, {105, 1, 32}, {3224, 15, 992}, {3225, 0, 992},
                 {1, 0, 0},    {2, 0, 1},   {0, 0, 0}};
    for (const auto &c : cases) {
        kyber_poly p{};
        p.coeffs[0] = c.x;
        uint8_t b4[128];
        pqcrystals_kyber512_ref_poly_compress(b4, &p);
        EXPECT_EQ(b4[0] & 15, c.c4) << c.x;
        kyber_polyvec v{};
        v.vec[0].coeffs[0] = c.x;
        uint8_t b10[640];
        pqcrystals_kyber512_ref_polyvec_compress(b10, &v);
        // The first coefficient takes all of byte 0 and the low two bits of byte 1; the mask drops
        // the bits of its neighbour.
        EXPECT_EQ((b10[0] | (b10[1] << 8)) & 0x3FF, c.c10) << c.x;
    }
    // {compressed value, Decompress4 or Decompress10}: the nearest coefficient, a half
    // rounded up. 8 (4 bits) and 512 (10 bits) land exactly on a half (1664.5): the only
    // values that tell rounding a half up from rounding it down.
    struct {
        unsigned y;
        int16_t x;
    } d4[] = {{0, 0}, {1, 208}, {7, 1456}, {8, 1665}, {9, 1873}, {15, 3121}},
      d10[] = {{0, 0}, {1, 3}, {511, 1661}, {512, 1665}, {513, 1668}, {1023, 3326}};
    for (const auto &c : d4) {
        uint8_t b4[128] = {(uint8_t)(c.y | (c.y << 4))};  // the value in both halves of the byte
        kyber_poly p;
        pqcrystals_kyber512_ref_poly_decompress(&p, b4);
        EXPECT_EQ(p.coeffs[0], c.x) << c.y;
        EXPECT_EQ(p.coeffs[1], c.x) << c.y;
        EXPECT_EQ(p.coeffs[2], 0) << c.y;
    }
    for (const auto &c : d10) {
        // Low byte first: 1023 becomes ff 03. The next coefficient starts at bit 2 of byte 1, so
        // it must decode to 0.
        uint8_t b10[640] = {(uint8_t)c.y, (uint8_t)(c.y >> 8)};
        kyber_polyvec v;
        pqcrystals_kyber512_ref_polyvec_decompress(&v, b10);
        EXPECT_EQ(v.vec[0].coeffs[0], c.x) << c.y;
        EXPECT_EQ(v.vec[0].coeffs[1], 0) << c.y;
    }

    // Message bit: 1 exactly for 833..2496.
    const int16_t xs[] = {832, 833, 2496, 2497, 3328};
    kyber_poly m{};
    for (int i = 0; i < 5; i++)
        m.coeffs[i] = xs[i];
    uint8_t msg[32];
    pqcrystals_kyber512_ref_poly_tomsg(msg, &m);
    EXPECT_EQ(msg[0], 0b00110);
    // Bits 0 and 7 are set; a set bit becomes (q + 1) / 2 = 1665.
    uint8_t one[32] = {0x81};
    pqcrystals_kyber512_ref_poly_frommsg(&m, one);
    EXPECT_EQ(m.coeffs[0], 1665);
    EXPECT_EQ(m.coeffs[1], 0);
    EXPECT_EQ(m.coeffs[7], 1665);
}

TEST(Kyber512Poly, TwelveBitPackingAndSamplers)
{
    uint8_t ff[384];
    memset(ff, 0xFF, sizeof ff);
    kyber_poly p;
    pqcrystals_kyber512_ref_poly_frombytes(&p, ff);
    // Unpacking does not reduce: 4095 comes back as it was stored.
    EXPECT_EQ(p.coeffs[0], 4095);
    EXPECT_EQ(p.coeffs[1], 4095);
    kyber_poly q{};
    q.coeffs[0] = 4095;
    q.coeffs[1] = KYBER512_Q;
    q.coeffs[2] = 1;
    q.coeffs[3] = 4000;
    uint8_t out[384];
    pqcrystals_kyber512_ref_poly_tobytes(out, &q);
    // 4095 -> 766 = 0x2FE, q -> 0, 1, 4000 -> 671 = 0x29F; 12 bits each, low bits first.
    EXPECT_EQ(hex(Bytes(out, out + 6)), "fe0200" "01f029");

    // With eta = 3 a coefficient takes six bits, the count of the low three minus the count of the
    // high three. 0x07 gives 3 - 0, 0x38 gives 0 - 3, and all ones cancel to 0 in the first four
    // coefficients.
    struct {
        uint8_t b[3];
        int16_t c0;
    } eta3[] = {{{0x07, 0, 0}, 3}, {{0x38, 0, 0}, -3}, {{0xFF, 0xFF, 0xFF}, 0}};
    for (const auto &c : eta3) {
        uint8_t buf[192] = {};
        memcpy(buf, c.b, 3);
        pqcrystals_kyber512_ref_cbd_eta1(&p, buf);
        EXPECT_EQ(p.coeffs[0], c.c0);
        EXPECT_EQ(p.coeffs[1], 0);
        EXPECT_EQ(p.coeffs[3], 0);
    }
    // eta = 2: each 4-bit group is (bit0 + bit1) - (bit2 + bit3).
    uint8_t buf2[128] = {0x03, 0xC0};
    pqcrystals_kyber512_ref_cbd_eta2(&p, buf2);
    EXPECT_EQ(p.coeffs[0], 2);
    EXPECT_EQ(p.coeffs[3], -2);
}

TEST(Kyber512Poly, MatrixFollowsItsShakeStream)
{
    uint8_t seed[32];
    for (int i = 0; i < 32; i++)
        seed[i] = (uint8_t)(i * 11);
    kyber_polyvec a[2], at[2];
    pqcrystals_kyber512_ref_gen_matrix(a, seed, 0);
    pqcrystals_kyber512_ref_gen_matrix(at, seed, 1);
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++) {
            // Entry (i, j) from SHAKE128(seed || j || i); one long output stands for the
            // first three blocks and any further ones.
            uint8_t ext[34];
            memcpy(ext, seed, 32);
            // The column index comes before the row index; swapping the two would yield the
            // transposed matrix.
            ext[32] = (uint8_t)j;
            ext[33] = (uint8_t)i;
            // 1344 bytes hold 896 candidates, of which about four in five fall below q, so 256 are
            // found well before the end for this fixed seed.
            std::vector<uint8_t> stream(168 * 8);
            shake128(stream.data(), stream.size(), ext, sizeof ext);
            std::vector<int16_t> want;
            for (size_t p = 0; want.size() < 256; p += 3) {
                // Three bytes carry two 12-bit candidates: the middle byte gives its low half to
                // the top of d1 and its high half to the bottom of d2.
                int d1 = stream[p] | ((stream[p + 1] & 0x0F) << 8), d2 = (stream[p + 1] >> 4) | (stream[p + 2] << 4);
                if (d1 < KYBER512_Q) // 3328 taken, 3329 skipped
                    want.push_back((int16_t)d1);
                // d1 may just have filled the last place, so the size is tested again before d2 is
                // taken.
                if (d2 < KYBER512_Q && want.size() < 256)
                    want.push_back((int16_t)d2);
            }
            EXPECT_EQ(std::vector<int16_t>(a[i].vec[j].coeffs, a[i].vec[j].coeffs + 256), want) << i << j;
            // The transposed matrix swaps the indices.
            EXPECT_EQ(memcmp(at[j].vec[i].coeffs, a[i].vec[j].coeffs, 512), 0);
        }
}

TEST(Kyber512Poly, TablesReductionsAndTransforms)
{
    // Entries carry a factor 2^16 modulo q: 65536 - 19 * 3329 = 2285 stands for 1, and entry 64 is
    // 17 times that, 38845 - 11 * 3329 = 2226.
    EXPECT_EQ(pqcrystals_kyber512_ref_zetas[0], 2285);
    EXPECT_EQ(pqcrystals_kyber512_ref_zetas[3], 1812);
    EXPECT_EQ(pqcrystals_kyber512_ref_zetas[64], 2226);
    EXPECT_EQ(pqcrystals_kyber512_ref_zetas_inv[3], 2371);
    EXPECT_EQ(pqcrystals_kyber512_ref_zetas_inv[124], 1517);
    // The last entry is 2^32 / 128 modulo q: 1441 * 128 and 2^32 both leave 1353.
    EXPECT_EQ(pqcrystals_kyber512_ref_zetas_inv[127], 1441);
    EXPECT_EQ(pqcrystals_kyber512_ref_csubq(KYBER512_Q), 0);
    EXPECT_EQ(pqcrystals_kyber512_ref_csubq(3328), 3328);
    for (int a : {-32768, -3329, -1, 0, 1, 3329, 6657, 32767}) {
        int16_t r = pqcrystals_kyber512_ref_barrett_reduce((int16_t)a);
        EXPECT_GE(r, 0);
        // q itself is allowed as a result, so a multiple of q may come out as q instead of 0; a
        // canonical value needs csubq afterwards.
        EXPECT_LE(r, KYBER512_Q);
        EXPECT_EQ(((r - a) % KYBER512_Q + KYBER512_Q) % KYBER512_Q, 0) << a;
    }
    // Montgomery: result * 2^16 == a (mod q).
    for (int32_t a : {-3329 * 32767, -1, 1, 12345678, 3329 * 32767}) {
        int32_t r = pqcrystals_kyber512_ref_montgomery_reduce(a);
        EXPECT_LT(std::abs(r), KYBER512_Q);
        // For a = 1 the result is 169 modulo q, since 169 * 65536 = 3327 * 3329 + 1. It may be
        // negative, hence the bound on its absolute value.
        EXPECT_EQ((((int64_t)r * 65536 - a) % KYBER512_Q), 0) << a;
    }
    // The product through the transforms equals the schoolbook product modulo X^256 + 1.
    kyber_poly a{}, b{}, r;
    for (int i = 0; i < 256; i++) {
        a.coeffs[i] = (int16_t)((i * 7 + 3) % KYBER512_Q);
        b.coeffs[i] = (int16_t)((i * i + 11) % 5 - 2);
    }
    // Must be computed before the transforms, which overwrite a and b in place.
    std::vector<int64_t> want(256, 0);
    for (int i = 0; i < 256; i++)
        for (int j = 0; j < 256; j++) {
            // X^256 equals -1, so a product that passes the top wraps with its sign flipped: i =
            // 255, j = 1 is subtracted from want[0].
            int64_t t = (int64_t)a.coeffs[i] * b.coeffs[j];
            if (i + j < 256)
                want[i + j] += t;
            else
                want[i + j - 256] -= t;
        }
    pqcrystals_kyber512_ref_poly_ntt(&a);
    pqcrystals_kyber512_ref_poly_ntt(&b);
    // The product leaves a factor 2^-16 behind, which the inverse transform's 2^16 cancels.
    pqcrystals_kyber512_ref_poly_basemul_montgomery(&r, &a, &b);
    pqcrystals_kyber512_ref_poly_invntt_tomont(&r);
    // Reduction brings each coefficient to 0..q and csubq turns q into 0; the exact comparison
    // below needs both, in this order.
    pqcrystals_kyber512_ref_poly_reduce(&r);
    pqcrystals_kyber512_ref_poly_csubq(&r);
    // % keeps the sign of a negative sum, so q is added before the second %: -1 becomes 3328.
    for (int i = 0; i < 256; i++)
        ASSERT_EQ(r.coeffs[i], ((want[i] % KYBER512_Q) + KYBER512_Q) % KYBER512_Q) << i;
}
