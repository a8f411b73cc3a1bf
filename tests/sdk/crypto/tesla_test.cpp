// qTESLA: the parameter table, the transform roots, the samplers' fixed points,
// seeded key pairs, sign/verify round trips over every kind and the refusal codes.
#include "sdk/crypto/sig/tesla/tesla.h"
#include "sdk/crypto/sig/tesla/tesla_poly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using namespace zyr_tesla;

namespace {

struct Keys {
    tesla_public_key_t *pk = static_cast<tesla_public_key_t *>(calloc(1, sizeof(tesla_public_key_t)));
    tesla_private_key_t *sk = static_cast<tesla_private_key_t *>(calloc(1, sizeof(tesla_private_key_t)));
    ~Keys() { tesla_private_and_public_keys_delete(sk, pk); }
};

struct Sig {
    tesla_signature_t s = {};
    ~Sig() { tesla_signature_delete(&s); }
};

uint64_t s_powmod(uint64_t b, uint64_t e, uint64_t q)
{
    uint64_t r = 1;
    for (b %= q; e; e >>= 1, b = b * b % q)
        if (e & 1)
            r = r * b % q;
    return r;
}

// Packs value v into bit field j of width bits (little-endian bit string).
void s_put_field(uint8_t *buf, size_t j, unsigned bits, uint64_t v)
{
    for (unsigned b = 0; b < bits; b++) {
        size_t bit = j * bits + b;
        buf[bit / 8] = uint8_t((buf[bit / 8] & ~(1u << (bit % 8))) | (((v >> b) & 1) << (bit % 8)));
    }
}

} // namespace

TEST(TeslaTest, ParameterTableAndSizeRules)
{
    for (uint32_t kind = 0; kind <= TESLA_KIND_MAX; kind++) {
        SCOPED_TRACE(kind);
        tesla_param_t p;
        ASSERT_TRUE(tesla_params_init(&p, kind));
        EXPECT_EQ(p.kind, kind);
        EXPECT_EQ(p.crypto_bytes, p.n * p.d / 8 + 32);
        EXPECT_EQ(p.crypto_publickeybytes, p.k * p.n * p.q_log / 8 + 32);
        EXPECT_EQ(p.crypto_secretkeybytes, kind <= 2 ? 4 * p.n + 64 : p.n * (p.k + 1) + 64);
        EXPECT_EQ(p.qinv * p.q, 0xFFFFFFFFu) << "qinv = -q^-1 mod 2^32";
        // r2_invn = 2^64 (2^65 for kind 4) times n^-1, modulo q.
        uint64_t two64 = s_powmod(2, kind == 4 ? 65 : 64, p.q);
        EXPECT_EQ(uint64_t(p.r2_invn) * p.n % p.q, two64);
        EXPECT_EQ(p.b, (1u << p.b_bits) - 1);
    }
    tesla_param_t p;
    memset(&p, 0xAB, sizeof(p));
    EXPECT_FALSE(tesla_params_init(&p, 5));
    EXPECT_EQ(p.n, 0u) << "a refused kind leaves the record cleared";
}

TEST(TeslaTest, TwiddlesComeFromAPrimitiveRootAndTheTransformMultiplies)
{
    for (uint32_t kind = 0; kind <= TESLA_KIND_MAX; kind++) {
        SCOPED_TRACE(kind);
        const tesla_param_t *p = &tesla_params[kind];
        const uint64_t q = p->q;
        const uint64_t r = (uint64_t(1) << 32) % q;
        // zeta[n-1] = 2^32 mod q; zeta[0] = psi^(n/2) * 2^32 so its square is -2^64.
        EXPECT_EQ(uint64_t(zeta(kind)[p->n - 1]), r);
        uint64_t psi_half = uint64_t(zeta(kind)[0]) * s_powmod(r, q - 2, q) % q;
        EXPECT_EQ(psi_half * psi_half % q, q - 1) << "psi^n = -1";
        // A product through the transform equals the schoolbook negacyclic product:
        // a_hat from poly_uniform, b small; compare with a_hat converted back.
        std::vector<poly> a(size_t(p->k) * p->n), b(p->n, 0), out(p->n), bh(p->n);
        uint8_t seed[32] = {1, 2, 3};
        ASSERT_TRUE(poly_uniform(a.data(), seed, p));
        b[1] = 1; // x: the product is a shifted negacyclically
        std::vector<poly> unit(p->n, 0), a_plain(p->n);
        unit[0] = 1;
        const poly *b1 = b.data(), *u1 = unit.data();
        std::vector<poly> bt(p->n), ut(p->n);
        if (kind >= 3) {
            poly_ntt(bt.data(), b.data(), p);
            poly_ntt(ut.data(), unit.data(), p);
            b1 = bt.data();
            u1 = ut.data();
        }
        poly_mul(out.data(), a.data(), b1, p);
        poly_mul(a_plain.data(), a.data(), u1, p);
        auto m = [&](int64_t x) { return ((x % int64_t(q)) + int64_t(q)) % int64_t(q); };
        EXPECT_EQ(m(out[0]), m(-a_plain[p->n - 1]));
        for (uint32_t i = 1; i < p->n; i++)
            ASSERT_EQ(m(out[i]), m(a_plain[i - 1])) << i;
    }
}

TEST(TeslaTest, SamplersAndChallengeEncoding)
{
    const tesla_param_t *p = &tesla_params[2];
    uint8_t seed[32];
    for (int i = 0; i < 32; i++)
        seed[i] = uint8_t(i);
    // The Gaussian sampler repeats for one seed and nonce; nonces 1 and 257 share a stream.
    std::vector<int16_t> g1(p->n), g2(p->n), g3(p->n);
    ASSERT_TRUE(sample_gauss_poly(g1.data(), seed, 1, p));
    ASSERT_TRUE(sample_gauss_poly(g2.data(), seed, 257, p));
    ASSERT_TRUE(sample_gauss_poly(g3.data(), seed, 2, p));
    EXPECT_EQ(g1, g2);
    EXPECT_NE(g1, g3);
    double var = 0;
    for (auto v : g1)
        var += double(v) * v;
    var /= p->n;
    EXPECT_NEAR(std::sqrt(var), p->sigma, 1.5) << "spread near the kind's sigma";

    // sample_y stays in [-b, b] and never returns b + 1.
    for (uint32_t kind : {0u, 2u, 4u}) {
        const tesla_param_t *pk = &tesla_params[kind];
        std::vector<poly> y(pk->n);
        for (uint32_t nonce = 1; nonce < 4; nonce++) {
            ASSERT_TRUE(sample_y(y.data(), seed, nonce, pk));
            for (auto v : y)
                ASSERT_TRUE(v >= -int64_t(pk->b) && v <= int64_t(pk->b)) << v;
        }
    }

    // encode_c: h distinct positions below n with signs +-1.
    for (uint32_t kind = 0; kind <= TESLA_KIND_MAX; kind++) {
        const tesla_param_t *pk = &tesla_params[kind];
        std::vector<uint32_t> pos(pk->h);
        std::vector<int16_t> sg(pk->h);
        encode_c(pos.data(), sg.data(), seed, pk);
        std::vector<int> seen(pk->n, 0);
        for (uint32_t i = 0; i < pk->h; i++) {
            ASSERT_LT(pos[i], pk->n);
            EXPECT_EQ(seen[pos[i]]++, 0);
            EXPECT_TRUE(sg[i] == 1 || sg[i] == -1);
        }
    }

    // Bernoulli with t = 0 accepts every word; kinds above 4 accept none.
    for (uint64_t w : {uint64_t(0), ~uint64_t(0), (uint64_t(1) << 62) - 1})
        EXPECT_TRUE(bernoulli(w, 0, 2));
    EXPECT_FALSE(bernoulli(0, 0, 5));
    // exp(-t / xi^2 ln2): t = xi^2 = 144 halves the probability for kind 2.
    EXPECT_TRUE(bernoulli((uint64_t(1) << 61) - 1, 144, 2));
    EXPECT_FALSE(bernoulli((uint64_t(1) << 61) + 1, 144, 2));
}

TEST(TeslaTest, SeededKeysRepeatAndSizesMatchEveryKind)
{
    const char seed[] = "tesla seed";
    for (uint32_t kind = 0; kind <= TESLA_KIND_MAX; kind++) {
        SCOPED_TRACE(kind);
        const tesla_param_t *p = &tesla_params[kind];
        Keys a, b, c;
        ASSERT_EQ(tesla_crypto_sign_keypair(a.pk, a.sk, kind, seed, sizeof(seed)), 0);
        ASSERT_EQ(tesla_crypto_sign_keypair(b.pk, b.sk, kind, seed, sizeof(seed)), 0);
        ASSERT_EQ(tesla_crypto_sign_keypair(c.pk, c.sk, kind, nullptr, 0), 0);
        EXPECT_EQ(memcmp(a.pk->data, b.pk->data, p->crypto_publickeybytes), 0);
        EXPECT_EQ(memcmp(a.sk->data, b.sk->data, p->crypto_secretkeybytes), 0);
        EXPECT_NE(memcmp(a.pk->data, c.pk->data, p->crypto_publickeybytes), 0);
        // seedA closes both keys.
        EXPECT_EQ(memcmp(a.pk->data + p->crypto_publickeybytes - 32, a.sk->data + p->crypto_secretkeybytes - 64, 32),
                  0);

        const uint8_t msg[] = "message to sign";
        Sig s;
        ASSERT_EQ(tesla_crypto_sign(&s.s, msg, sizeof(msg), a.sk), 0);
        EXPECT_EQ(s.s.kind, kind);
        EXPECT_EQ(s.s.sig_len, p->crypto_bytes);
        EXPECT_EQ(tesla_crypto_sign_open(&s.s, msg, sizeof(msg), a.pk), 0);
        EXPECT_EQ(tesla_crypto_sign_open(&s.s, msg, sizeof(msg) - 1, a.pk), -3);
        EXPECT_NE(tesla_crypto_sign_open(&s.s, msg, sizeof(msg), c.pk), 0);
    }
    Keys bad;
    EXPECT_EQ(tesla_crypto_sign_keypair(bad.pk, bad.sk, 5, seed, sizeof(seed)), -1);
}

TEST(TeslaTest, Kind2RoundTripsFlippedBitsAndRefusals)
{
    const tesla_param_t *p = &tesla_params[2];
    Keys k;
    ASSERT_EQ(tesla_crypto_sign_keypair(k.pk, k.sk, 2, "x", 1), 0);
    std::mt19937 rng(7);
    for (int round = 0; round < 16; round++) {
        std::vector<uint8_t> msg(rng() % 200);
        for (auto &b : msg)
            b = uint8_t(rng());
        Sig s;
        ASSERT_EQ(tesla_crypto_sign(&s.s, msg.data(), msg.size(), k.sk), 0);
        ASSERT_EQ(tesla_crypto_sign_open(&s.s, msg.data(), msg.size(), k.pk), 0);
    }
    const uint8_t msg[] = "flip";
    Sig s;
    ASSERT_EQ(tesla_crypto_sign(&s.s, msg, sizeof(msg), k.sk), 0);
    // Flipped bits across the whole signature (a spread sample plus all of c).
    for (size_t bit = 0; bit < s.s.sig_len * 8; bit += (bit >= (s.s.sig_len - 32) * 8 ? 1 : 97)) {
        s.s.sig_data[bit / 8] ^= uint8_t(1u << (bit % 8));
        EXPECT_NE(tesla_crypto_sign_open(&s.s, msg, sizeof(msg), k.pk), 0) << bit;
        s.s.sig_data[bit / 8] ^= uint8_t(1u << (bit % 8));
    }
    // Length: one short is refused; extra bytes behind are ignored.
    s.s.sig_len--;
    EXPECT_EQ(tesla_crypto_sign_open(&s.s, msg, sizeof(msg), k.pk), -1);
    std::vector<uint8_t> longer(s.s.sig_data, s.s.sig_data + p->crypto_bytes);
    longer.resize(p->crypto_bytes + 5, 0xEE);
    tesla_signature_t ls = {2, longer.data(), longer.size()};
    EXPECT_EQ(tesla_crypto_sign_open(&ls, msg, sizeof(msg), k.pk), 0);

    // z = b - u passes the range test (then fails the hash); b - u + 1 is -2.
    const int64_t zmax = int64_t(p->b) - p->u;
    s_put_field(longer.data(), 0, p->d, uint64_t(zmax));
    EXPECT_EQ(tesla_crypto_sign_open(&ls, msg, sizeof(msg), k.pk), -3);
    s_put_field(longer.data(), 0, p->d, uint64_t(zmax + 1));
    EXPECT_EQ(tesla_crypto_sign_open(&ls, msg, sizeof(msg), k.pk), -2);
    s_put_field(longer.data(), 0, p->d, uint64_t(-zmax - 1));
    EXPECT_EQ(tesla_crypto_sign_open(&ls, msg, sizeof(msg), k.pk), -2);

    // A public key of kind 5 is refused before the signature is read.
    tesla_public_key_t bad = {5, k.pk->data};
    EXPECT_EQ(tesla_crypto_sign_open(nullptr, msg, sizeof(msg), &bad), -1);
    tesla_private_key_t bad_sk = {5, k.sk->data};
    tesla_signature_t none = {};
    EXPECT_EQ(tesla_crypto_sign(&none, msg, sizeof(msg), &bad_sk), 1);
    EXPECT_EQ(none.sig_data, nullptr);
}
