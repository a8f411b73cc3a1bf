// Dilithium polynomial layer: reductions, the NTT against schoolbook products,
// rounding and hint borders, the norm test, the samplers' rules and the encodings.
#include "sdk/crypto/sig/dilithium/dilithium.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Checks the polynomial arithmetic bottom up: single-value reductions, products, rounding,
// samplers and encodings are held to slow references or fixed border values, and the AVX2 form is
// then held to the portable form bit for bit. The helpers build canonical inputs and compute one
// product in two ways, so that memcmp can compare whole polynomials. The arithmetic form is a
// process-wide choice made by dilithium_arith_select: the two AVX2 tests switch it before each
// run, skip when it is refused, and put the default back on leaving. Random inputs come from fixed
// generator seeds, so a failing round can be repeated.
constexpr uint32_t Q = DILITHIUM_Q;

dilithium_poly_t s_random_poly(std::mt19937 &rng)
{
    dilithium_poly_t a;
    for (auto &c : a.coeffs)
        c = rng() % Q;
    return a;
}

// Schoolbook product in Z_Q[X]/(X^256 + 1).
dilithium_poly_t s_schoolbook(const dilithium_poly_t &a, const dilithium_poly_t &b)
{
    // Index i + j reaches at most 510, so acc[511] stays 0. Reducing after each addition keeps
    // every sum below Q + Q * Q, far inside 64 bits.
    uint64_t acc[2 * DILITHIUM_N] = {0};
    for (int i = 0; i < DILITHIUM_N; i++)
        for (int j = 0; j < DILITHIUM_N; j++)
            acc[i + j] = (acc[i + j] + uint64_t(a.coeffs[i]) * b.coeffs[j]) % Q;
    dilithium_poly_t r;
    // X^256 equals -1 in this ring, so the upper half folds back with a minus sign. Adding Q first
    // keeps the unsigned difference from going below zero.
    for (int i = 0; i < DILITHIUM_N; i++)
        r.coeffs[i] = uint32_t((acc[i] + Q - acc[i + DILITHIUM_N]) % Q);
    return r;
}

// Multiplies through the transform. The parameters are taken by value because both are transformed
// in place, and callers still compare against their own inputs afterwards. The pointwise step
// leaves a factor 2^-32 that the inverse transform cancels, so the two must be used as a pair.
dilithium_poly_t s_ntt_product(dilithium_poly_t a, dilithium_poly_t b)
{
    dilithium_poly_ntt(&a);
    dilithium_poly_ntt(&b);
    dilithium_poly_t c;
    poly_pointwise_invmontgomery(&c, &a, &b);
    poly_invntt_montgomery(&c);
    // The inverse transform need not return canonical values; without this step, memcmp could
    // report a difference between two representatives of the same residue.
    poly_freeze(&c);
    return c;
}

} // namespace

TEST(DilithiumArithTest, SingleValueReductions)
{
    // The reduction divides by 2^32 modulo Q, so feeding x * 2^32 must give x back. The result is
    // compared modulo Q because only its residue matters here.
    for (uint64_t x : {uint64_t(0), uint64_t(1), uint64_t(12345), uint64_t(Q - 1)})
        EXPECT_EQ(montgomery_reduce(x << 32) % Q, x % Q);
    // reduce32 only shortens a value and does not make it canonical: 2^32 - 1 is 4193791 modulo Q,
    // and the result here is 4193791 + Q. freeze on the same input gives 4193791 itself.
    EXPECT_EQ(reduce32(0xFFFFFFFFu), 12574208u);
    EXPECT_EQ(freeze(Q), 0u);
    EXPECT_EQ(freeze(Q - 1), Q - 1);
    EXPECT_EQ(freeze(0xFFFFFFFFu), uint32_t(0xFFFFFFFFull % Q));
    // The largest input that a single conditional subtraction can still bring below Q.
    EXPECT_EQ(csubq(2 * Q - 1), Q - 1);
}

TEST(DilithiumArithTest, NttProductMatchesSchoolbook)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 3; round++) {
        dilithium_poly_t a = s_random_poly(rng), b = s_random_poly(rng);
        dilithium_poly_t want = s_schoolbook(a, b), got = s_ntt_product(a, b);
        ASSERT_EQ(0, memcmp(want.coeffs, got.coeffs, sizeof(want.coeffs))) << "round " << round;
    }
    // Multiplying by the constant 1 must return a unchanged, which would fail if a Montgomery
    // factor were left over or applied twice.
    dilithium_poly_t one = {}, a = s_random_poly(rng);
    one.coeffs[0] = 1;
    dilithium_poly_t r = s_ntt_product(one, a);
    EXPECT_EQ(0, memcmp(r.coeffs, a.coeffs, sizeof(a.coeffs)));

    // X * X^255 = X^256 = -1, so the product is Q - 1 in coefficient 0 and zero elsewhere. This
    // pins the sign of the wrap-around.
    dilithium_poly_t x = {}, x255 = {};
    x.coeffs[1] = 1;
    x255.coeffs[255] = 1;
    r = s_ntt_product(x, x255);
    EXPECT_EQ(r.coeffs[0], Q - 1);
    for (int i = 1; i < DILITHIUM_N; i++)
        EXPECT_EQ(r.coeffs[i], 0u);

    // The constant 1 has the value 1 at every evaluation point, so the forward transform must give
    // ones without any Montgomery factor. The outputs may be unreduced, hence the comparison
    // modulo Q.
    dilithium_poly_ntt(&one);
    for (uint32_t c : one.coeffs)
        EXPECT_EQ(c % Q, 1u);
}

TEST(DilithiumArithTest, RoundingBorders)
{
    uint32_t a0;
    // The low part is stored as Q + r0 to stay unsigned. 8192 is the largest low part, so 8192
    // splits into 0 and +8192, while 8193 = 1 * 16384 - 8191 moves to the next high part.
    EXPECT_EQ(power2round(8192, &a0), 0u);
    EXPECT_EQ(a0, Q + 8192);
    EXPECT_EQ(power2round(8193, &a0), 1u);
    EXPECT_EQ(a0, Q - 8191);

    // Low parts run up to 261888, half of ALPHA: 261889 becomes 1 * 523776 - 261887. Near Q the
    // high part would be 16 and is folded to 0 with the low part lowered by one: 8118529 = 16 *
    // 523776 - 261887 gives 0 and -261888, which is the same value modulo Q.
    struct { uint32_t a, a1; int32_t r0; } cases[] = {
        {261888, 0, 261888},       {261889, 1, -261887},       {Q - 1, 0, -1},
        {8118529, 0, -261888},     {8118528, 15, 261888},      {0, 0, 0},
    };
    for (auto &c : cases) {
        EXPECT_EQ(decompose(c.a, &a0), c.a1) << c.a;
        EXPECT_EQ(int64_t(a0) - int64_t(Q), c.r0) << c.a;
    }
    // Every canonical value recombines from its parts (a = a1 * ALPHA + r0 mod Q).
    for (uint32_t a = 0; a < Q; a += 997) {
        uint32_t hi = decompose(a, &a0);
        ASSERT_LE(hi, 15u);
        // a0 carries an extra Q, which drops out in the reduction.
        ASSERT_EQ((uint64_t(hi) * DILITHIUM_ALPHA + a0) % Q, a) << a;
    }

    EXPECT_EQ(use_hint(8118528, 1), 0u);  // a1 15, positive low part
    EXPECT_EQ(use_hint(Q - 1, 1), 15u);   // a1 0, low part -1
    EXPECT_EQ(use_hint(8118528, 0), 15u);
    // A hint is set only when the two values have different high parts: 261888 and 261889 lie in
    // parts 0 and 1, while 261887 and 261888 both lie in 0.
    EXPECT_EQ(make_hint(261888, 261889), 1u);
    EXPECT_EQ(make_hint(261887, 261888), 0u);
}

TEST(DilithiumArithTest, NormTestBounds)
{
    const uint32_t B = 500000;
    dilithium_poly_t p = {};
    // Q - (B - 1) stands for -(B - 1), so both signs are tested. The bound is strict: a magnitude
    // of B - 1 passes with 0, and B itself fails with 1.
    for (uint32_t v : {B - 1, Q - (B - 1)}) {
        p.coeffs[100] = v;
        EXPECT_EQ(poly_chknorm(&p, B), 0) << v;
    }
    for (uint32_t v : {B, Q - B}) {
        p.coeffs[100] = v;
        EXPECT_EQ(poly_chknorm(&p, B), 1) << v;
    }
}

TEST(DilithiumArithTest, MaskingSamplerRejectionRule)
{
    uint8_t zeros[5] = {0};
    uint32_t out[4] = {0};
    // Five bytes hold two 20-bit candidates, so only two of the four requested values can come
    // out. A zero field gives the top of the range, Q + GAMMA1 - 1 = 8904192.
    EXPECT_EQ(rej_gamma1m1(out, 4, zeros, 5), 2u);
    EXPECT_EQ(out[0], 8904192u);
    EXPECT_EQ(out[1], 8904192u);

    // t0 = 1047550 (accepted), t1 = 1047551 (rejected): 20-bit fields packed low first.
    uint64_t v = 1047550ull | (1047551ull << 20);
    // Low byte first, the two fields 0xFFBFE and 0xFFBFF become FE FB FF BF FF; the middle byte is
    // shared by both.
    uint8_t buf[5];
    for (int i = 0; i < 5; i++)
        buf[i] = uint8_t(v >> (8 * i));
    EXPECT_EQ(rej_gamma1m1(out, 4, buf, 5), 1u);
    // This is 7856642 = Q - (GAMMA1 - 1), the lowest value the rule lets through.
    EXPECT_EQ(out[0], 8904192u - 1047550u);
    // Fewer than 5 bytes give nothing.
    EXPECT_EQ(rej_gamma1m1(out, 4, buf, 4), 0u);
}

TEST(DilithiumArithTest, SamplersAreDeterministicAndInRange)
{
    dilithium_param_set_t p1, p3;
    ASSERT_TRUE(dilithium_params_init(&p1, 1));
    ASSERT_TRUE(dilithium_params_init(&p3, 3));
    uint8_t seed[DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES];
    for (size_t i = 0; i < sizeof(seed); i++)
        seed[i] = uint8_t(i * 31 + 7);
    dilithium_poly_t a, b;
    poly_uniform_eta(&a, seed, 3, &p1);
    poly_uniform_eta(&b, seed, 3, &p1);
    EXPECT_EQ(0, memcmp(&a, &b, sizeof(a)));
    for (uint32_t c : a.coeffs) { // offset form Q + ETA - t for 3-bit t: kind 1 gives -1 .. 6
        int64_t v = int64_t(c) - Q;
        EXPECT_TRUE(v >= -1 && v <= 6) << v;
    }
    // The nonce has to enter the stream: the same seed with another nonce must give another
    // polynomial.
    poly_uniform_eta(&b, seed, 4, &p1);
    EXPECT_NE(0, memcmp(&a, &b, sizeof(a)));
    poly_uniform_eta(&a, seed, 3, &p3);
    for (uint32_t c : a.coeffs) { // kind 3: -3 .. 3
        int64_t v = int64_t(c) - Q;
        EXPECT_TRUE(v >= -3 && v <= 3) << v;
    }

    poly_uniform_gamma1m1(&a, seed, 0x0102);
    for (uint32_t c : a.coeffs) // y + Q for |y| < GAMMA1
        EXPECT_TRUE(c > Q - DILITHIUM_GAMMA1 && c < Q + DILITHIUM_GAMMA1) << c;

    dilithium_expand_entry(&a, seed, 0x21);
    for (uint32_t c : a.coeffs)
        EXPECT_LT(c, Q);
}

TEST(DilithiumArithTest, EncodingsRoundTripTheirRanges)
{
    std::mt19937 rng(3);
    dilithium_param_set_t p1, p3;
    ASSERT_TRUE(dilithium_params_init(&p1, 1));
    ASSERT_TRUE(dilithium_params_init(&p3, 3));
    // Large enough for the widest encoding used here, 256 fields of 20 bits = 640 bytes for z.
    uint8_t buf[640];
    dilithium_poly_t a, b;

    for (auto &c : a.coeffs) c = rng() % 512;
    polyt1_pack(buf, &a);
    polyt1_unpack(&b, buf);
    EXPECT_EQ(0, memcmp(&a, &b, sizeof(a)));

    // Covers the 16384 low parts from -8191 to 8192 in offset form. As memcmp compares raw words,
    // unpacking has to return Q + r0 itself and not merely the same residue.
    for (auto &c : a.coeffs) c = Q + (int32_t(rng() % 16384) - 8191);
    polyt0_pack(buf, &a);
    polyt0_unpack(&b, buf);
    EXPECT_EQ(0, memcmp(&a, &b, sizeof(a)));
    a.coeffs[0] = Q + 8192;
    a.coeffs[1] = Q - 8191;
    polyt0_pack(buf, &a);
    EXPECT_EQ(buf[0], 0);                              // field 0 = 8192 - 8192
    // Field 1 is 8192 + 8191 = 16383, all 14 bits set. It occupies bits 14 to 27: the top two bits
    // of byte 1, all of byte 2 and the low four bits of byte 3.
    EXPECT_EQ((buf[1] >> 6) | (buf[2] << 2) | ((buf[3] & 0x0F) << 10), 16383); // field 1

    for (auto &c : a.coeffs) c = Q + 6 - rng() % 8; // kind 1 secrets, 4-bit fields
    polyeta_pack(buf, &a, &p1);
    polyeta_unpack(&b, buf, &p1);
    EXPECT_EQ(0, memcmp(&a, &b, sizeof(a)));
    for (auto &c : a.coeffs) c = Q + 3 - rng() % 7; // kind 3, 3-bit fields
    polyeta_pack(buf, &a, &p3);
    polyeta_unpack(&b, buf, &p3);
    EXPECT_EQ(0, memcmp(&a, &b, sizeof(a)));

    for (auto &c : a.coeffs) {
        // Draws z evenly from -(GAMMA1 - 1) to GAMMA1 - 1. Unlike t0 and the secrets, z is kept
        // canonical, so -1 is written as Q - 1 in the next line.
        int32_t z = int32_t(rng() % (2 * DILITHIUM_GAMMA1 - 1)) - int32_t(DILITHIUM_GAMMA1 - 1);
        c = z < 0 ? uint32_t(int32_t(Q) + z) : uint32_t(z);
    }
    polyz_pack(buf, &a);
    polyz_unpack(&b, buf);
    EXPECT_EQ(0, memcmp(&a, &b, sizeof(a)));

    for (int i = 0; i < DILITHIUM_N; i++) a.coeffs[i] = uint32_t(i % 16);
    polyw1_pack(buf, &a);
    // The first of two 4-bit fields sits in the low half: coefficients 0 and 1 give 0x10, and
    // coefficients 14 and 15 give 0xFE.
    EXPECT_EQ(buf[0], 0x10);
    EXPECT_EQ(buf[7], 0xFE);
}

TEST(DilithiumArithTest, Avx2FormGivesThePortableFormsBits)
{
    if (!dilithium_arith_select(DILITHIUM_ARITH_AVX2))
        GTEST_SKIP() << "no AVX2 on this processor";
    // A destructor does the restoring because a failed ASSERT returns from the test at once, and
    // later tests must not inherit the form chosen here.
    struct restore {
        ~restore() { dilithium_arith_select(DILITHIUM_ARITH_DEFAULT); }
    } restore_default;
    // Runs the forward transform, the inverse transform and the pointwise product in one form.
    // Each starts from the original a, so a difference in one step is not carried into the next
    // and the failing step index names its cause.
    auto both = [](int form, dilithium_poly_t a, dilithium_poly_t b) {
        EXPECT_TRUE(dilithium_arith_select(form));
        std::vector<dilithium_poly_t> out;
        dilithium_poly_t c = a;
        dilithium_poly_ntt(&c);
        out.push_back(c);
        c = a;
        poly_invntt_montgomery(&c);
        out.push_back(c);
        poly_pointwise_invmontgomery(&c, &a, &b);
        out.push_back(c);
        return out;
    };
    // Inputs over the whole 32-bit range as well as the scheme's (the lanes must wrap where
    // the portable form wraps), and the borders.
    std::mt19937 rng(2017);
    for (int round = 0; round < 200; round++) {
        dilithium_poly_t a, b;
        for (int i = 0; i < DILITHIUM_N; i++) {
            switch (round % 4) {
            case 0: a.coeffs[i] = rng() % (2 * Q), b.coeffs[i] = rng() % (2 * Q); break;
            case 1: a.coeffs[i] = rng(), b.coeffs[i] = rng(); break;
            // Mixes the largest 32-bit word with the largest values below 2Q and Q, where carries
            // and missed subtractions would show.
            case 2: a.coeffs[i] = (rng() & 1) ? 0xFFFFFFFFu : 2 * Q - 1, b.coeffs[i] = rng() % 3 ? Q - 1 : 0xFFFFFFFFu; break;
            default: a.coeffs[i] = rng() % 16, b.coeffs[i] = Q + 8 - rng() % 16; break;
            }
        }
        auto p = both(DILITHIUM_ARITH_PORTABLE, a, b), v = both(DILITHIUM_ARITH_AVX2, a, b);
        for (size_t k = 0; k < p.size(); k++)
            ASSERT_EQ(0, memcmp(p[k].coeffs, v[k].coeffs, sizeof(p[k].coeffs))) << "round " << round << " step " << k;
    }
    // The whole scheme: keys, signatures and verification codes, every kind.
    for (uint32_t kind = 0; kind <= 3; kind++) {
        const dilithium_param_set_t &prm = dilithium_params[kind];
        // n is also the message length, so lengths 0 to 39 are covered, the empty message
        // included.
        for (int n = 0; n < 40; n++) {
            uint8_t seed[8], msg[48];
            for (auto &x : seed) x = uint8_t(rng());
            for (auto &x : msg) x = uint8_t(rng());
            std::vector<uint8_t> bytes[2];
            int codes[2][2];
            for (int f = 0; f < 2; f++) {
                ASSERT_TRUE(dilithium_arith_select(f ? DILITHIUM_ARITH_AVX2 : DILITHIUM_ARITH_PORTABLE));
                dilithium_pubkey_t pk = {};
                dilithium_privkey_t sk = {};
                ASSERT_EQ(dilithium_crypto_sign_keypair(&pk, &sk, kind, seed, sizeof(seed)), 0);
                dilithium_sig_t sig = {};
                // Each form prepares the key itself (the thread would keep the other form's).
                dilithium_forget_thread_keys();
                ASSERT_EQ(dilithium_crypto_sign(&sig, msg, n, &sk), 0);
                bytes[f].insert(bytes[f].end(), pk.data, pk.data + prm.public_key_bytes);
                bytes[f].insert(bytes[f].end(), sk.data, sk.data + prm.secret_key_bytes);
                bytes[f].insert(bytes[f].end(), sig.sig_data, sig.sig_data + sig.sig_len);
                codes[f][0] = dilithium_crypto_sign_open(msg, n, &sig, &pk);
                // n stays below 40, so the flipped bit lies in the first packed bytes of z.
                sig.sig_data[n % prm.signature_bytes] ^= 0x10;
                codes[f][1] = dilithium_crypto_sign_open(msg, n, &sig, &pk);
                dilithium_signature_delete(&sig);
                free(pk.data);
                free(sk.data);
            }
            ASSERT_EQ(bytes[0], bytes[1]) << "kind " << kind << " message " << n;
            EXPECT_EQ(codes[0][0], 0);
            EXPECT_EQ(codes[0][0], codes[1][0]);
            // The spoiled signature may fail at different checks depending on the bit, so no fixed
            // code is expected; both forms just have to agree on it.
            EXPECT_EQ(codes[0][1], codes[1][1]);
        }
    }
}

// The coefficient-wise steps and the four-stream samplers in their AVX2 form against the
// portable form: rounding and hints over every canonical value, the rest on random inputs over
// the ranges callers give them and beyond, the samplers on many seeds and nonces.
TEST(DilithiumArithTest, Avx2CoefficientStepsAndFourStreamSamplersGiveThePortableBits)
{
    if (!dilithium_arith_select(DILITHIUM_ARITH_AVX2))
        GTEST_SKIP() << "no AVX2 on this processor";
    struct restore {
        ~restore() { dilithium_arith_select(DILITHIUM_ARITH_DEFAULT); }
    } restore_default;
    auto in_form = [](int form, auto &&step) {
        EXPECT_TRUE(dilithium_arith_select(form));
        return step();
    };
    auto same = [](const dilithium_poly_t &x, const dilithium_poly_t &y) {
        return memcmp(x.coeffs, y.coeffs, sizeof(x.coeffs)) == 0;
    };

    // decompose, use_hint and make_hint over every a below Q (with both hints, and against a
    // neighbour for the hint), and power2round on the same values.
    for (uint32_t base = 0; base < Q; base += DILITHIUM_N) {
        dilithium_poly_t a, b, h0, h1;
        for (int i = 0; i < DILITHIUM_N; i++) {
            // Q is 32736 * 256 + 1, so the last block holds a single new value, Q - 1, and the
            // remaining 255 places repeat it to stay canonical.
            a.coeffs[i] = base + i < Q ? base + i : Q - 1;
            // A shift of about half of ALPHA changes the high part for some values and not for
            // others, so both hint outcomes occur: 0 against 261888 needs none, 1 against 261890
            // does.
            b.coeffs[i] = (a.coeffs[i] + 261888u + uint32_t(i)) % Q;
            h0.coeffs[i] = 0;
            h1.coeffs[i] = 1;
        }
        dilithium_poly_t out[2][8];
        unsigned int hints[2];
        for (int f = 0; f < 2; f++) {
            in_form(f ? DILITHIUM_ARITH_AVX2 : DILITHIUM_ARITH_PORTABLE, [&] {
                poly_decompose(&out[f][0], &out[f][1], &a);
                poly_use_hint(&out[f][2], &a, &h0);
                poly_use_hint(&out[f][3], &a, &h1);
                hints[f] = poly_make_hint(&out[f][4], &a, &b);
                poly_power2round(&out[f][5], &out[f][6], &a);
                // Feeds each form its own computed hints, which vary from lane to lane, unlike the
                // uniform h0 and h1.
                poly_use_hint(&out[f][7], &a, &out[f][4]);
                return 0;
            });
        }
        ASSERT_EQ(hints[0], hints[1]) << "from " << base;
        for (int k = 0; k < 8; k++)
            ASSERT_TRUE(same(out[0][k], out[1][k])) << "from " << base << " step " << k;
    }

    std::mt19937 rng(204);
    const uint32_t bounds[] = {0, 1, DILITHIUM_GAMMA2, DILITHIUM_GAMMA2 - 275, DILITHIUM_GAMMA1 - 325, Q};
    for (int round = 0; round < 400; round++) {
        dilithium_poly_t a, b;
        for (int i = 0; i < DILITHIUM_N; i++) {
            switch (round % 4) {
            case 0: a.coeffs[i] = rng() % Q, b.coeffs[i] = rng() % Q; break;
            case 1: a.coeffs[i] = rng(), b.coeffs[i] = rng(); break;
            case 2: a.coeffs[i] = rng() % (2 * Q), b.coeffs[i] = rng() % (2 * Q); break;
            default: // near the norm borders: mostly small centred values, one far out now and then
                // Gives centred values from -(GAMMA2 - 1) to GAMMA2, so bounds at or just under
                // GAMMA2 are decided by few coefficients.
                a.coeffs[i] = (Q + DILITHIUM_GAMMA2 - rng() % (2 * DILITHIUM_GAMMA2)) % Q;
                // Otherwise b stays within -3 to 3; about one coefficient in 97 is Q / 2 =
                // 4190208, as far from zero as a residue can be. A norm test that skips a lane
                // would miss it.
                b.coeffs[i] = rng() % 97 == 0 ? Q / 2 : (Q + 3 - rng() % 7) % Q;
                break;
            }
        }
        dilithium_polyvecl_t u, v;
        // All L_MAX entries are filled because the kind, and with it the number of products
        // summed, changes with the round.
        for (uint32_t j = 0; j < DILITHIUM_L_MAX; j++)
            for (int i = 0; i < DILITHIUM_N; i++)
                u.vec[j].coeffs[i] = rng() % (2 * Q), v.vec[j].coeffs[i] = rng() % (2 * Q);
        dilithium_poly_t out[2][7];
        int norms[2][6];
        for (int f = 0; f < 2; f++) {
            in_form(f ? DILITHIUM_ARITH_AVX2 : DILITHIUM_ARITH_PORTABLE, [&] {
                // The in-place steps each work on a fresh copy of a, so that every output depends
                // on one operation alone.
                out[f][0] = a, poly_reduce(&out[f][0]);
                out[f][1] = a, poly_csubq(&out[f][1]);
                out[f][2] = a, poly_freeze(&out[f][2]);
                dilithium_poly_add(&out[f][3], &a, &b);
                dilithium_poly_sub(&out[f][4], &a, &b);
                out[f][5] = a, poly_shiftl(&out[f][5], DILITHIUM_D);
                polyvecl_pointwise_acc_invmontgomery(&out[f][6], &u, &v, &dilithium_params[round % 4]);
                for (int k = 0; k < 6; k++)
                    norms[f][k] = poly_chknorm(round % 4 == 3 ? &b : &a, bounds[k]);
                return 0;
            });
        }
        for (int k = 0; k < 7; k++)
            ASSERT_TRUE(same(out[0][k], out[1][k])) << "round " << round << " step " << k;
        for (int k = 0; k < 6; k++)
            ASSERT_EQ(norms[0][k], norms[1][k]) << "round " << round << " bound " << bounds[k];
    }

    // The masking rule on buffers with many rejected candidates (runs of 0xFF), for lengths that
    // end inside a run and buffers that end inside one.
    for (int round = 0; round < 300; round++) {
        uint8_t buf[5 * 136];
        for (auto &x : buf)
            x = rng() % 8 == 0 ? 0xFF : uint8_t(rng());
        // One round in three asks for a full polynomial, the others for 1 to 256 values, so the
        // stop at len can fall at any place within a vector.
        const unsigned int len = round % 3 == 0 ? DILITHIUM_N : 1 + rng() % DILITHIUM_N;
        const unsigned int buflen = round % 2 ? sizeof(buf) : 3 + rng() % sizeof(buf);
        uint32_t got[2][DILITHIUM_N];
        unsigned int n[2];
        for (int f = 0; f < 2; f++)
            n[f] = in_form(f ? DILITHIUM_ARITH_AVX2 : DILITHIUM_ARITH_PORTABLE,
                           [&] { return rej_gamma1m1(got[f], len, buf, buflen); });
        ASSERT_EQ(n[0], n[1]) << "round " << round;
        // Only the first n entries are results; the arrays start uninitialised, so comparing
        // further would compare leftovers.
        ASSERT_EQ(0, memcmp(got[0], got[1], n[0] * sizeof(uint32_t))) << "round " << round;
    }

    // Four streams at once: each polynomial is the single sampler's for its nonce or index.
    for (int round = 0; round < 24; round++) {
        uint8_t seed[DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES];
        for (auto &x : seed)
            x = uint8_t(rng());
        const uint16_t nonce = round == 0 ? 65534 : uint16_t(rng() % 64); // wraps past 65535
        const dilithium_param_set_t *prm = &dilithium_params[round % 4];
        // The secret sampler takes a separate nonce for each stream, not a run from a start value
        // as the masking sampler does; 0 and 255 are the ends of its byte range.
        const uint8_t eta_nonce[4] = {uint8_t(rng()), uint8_t(rng()), 0, 255};
        const uint8_t index[4] = {0x00, 0x21, uint8_t(rng()), 0x54};
        dilithium_poly_t four[3][4], one[3][4];
        dilithium_poly_t *const y[4] = {&four[0][0], &four[0][1], &four[0][2], &four[0][3]};
        dilithium_poly_t *const e[4] = {&four[1][0], &four[1][1], &four[1][2], &four[1][3]};
        dilithium_poly_t *const m[4] = {&four[2][0], &four[2][1], &four[2][2], &four[2][3]};
        in_form(DILITHIUM_ARITH_AVX2, [&] {
            poly_uniform_gamma1m1_x4(y, seed, nonce);
            poly_uniform_eta_x4(e, seed, eta_nonce, prm);
            dilithium_expand_entries_x4(m, seed, index);
            return 0;
        });
        in_form(DILITHIUM_ARITH_PORTABLE, [&] {
            for (unsigned j = 0; j < 4; j++) {
                // The sum is wider than 16 bits, so the cast does the wrap: from 65534 the streams
                // use 65534, 65535, 0 and 1.
                poly_uniform_gamma1m1(&one[0][j], seed, uint16_t(nonce + j));
                poly_uniform_eta(&one[1][j], seed, eta_nonce[j], prm);
                dilithium_expand_entry(&one[2][j], seed, index[j]);
            }
            return 0;
        });
        for (int s = 0; s < 3; s++)
            for (int j = 0; j < 4; j++)
                ASSERT_TRUE(same(four[s][j], one[s][j])) << "round " << round << " sampler " << s << " stream " << j;
    }
}
