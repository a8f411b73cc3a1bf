// RingCT 2.0: packing, the modular arithmetic, the public matrices against
// hashlib values (tests/vectors/ringct20), ring signatures at every signer
// position and kind, the signature records and their refusals, and the key type.
#include "keys_test_support.h"
#include "sdk/crypto/sig/ringct20/ringct20.h"
#include "sdk/crypto/zyr_enc_sig_ringct20.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace zyr_ringct;
using keys_test::LogCapture;

namespace {

// RINGCT20_Q is 12289. Holding it as uint32_t makes the checks below run in unsigned 32-bit
// arithmetic, where the product of two 16-bit coefficients still fits.
constexpr uint32_t Q = RINGCT20_Q;

// Owns one parameter record, zeroed by calloc before ringct20_params_init fills it and released
// through ringct20_params_free. It must not be copied, since two destructors would then release
// the same record. A fatal ASSERT cannot be used in a constructor, so a failed init is only
// recorded and the test goes on.
struct Params {
    ringct20_param_t *p = static_cast<ringct20_param_t *>(calloc(1, sizeof(ringct20_param_t)));
    explicit Params(int32_t kind) { EXPECT_EQ(ringct20_params_init(p, kind), 1); }
    ~Params() { ringct20_params_free(p); }
};

// Owns the two heap buffers that ringct20_crypto_sign_keypair hangs on the records. A copy would
// free them twice, which is why the tests pass KeyPair objects by pointer.
struct KeyPair {
    ringct20_public_key_t pub = {};
    ringct20_private_key_t priv = {};
    explicit KeyPair(int32_t kind) { EXPECT_EQ(ringct20_crypto_sign_keypair(&pub, &priv, kind), 0); }
    ~KeyPair()
    {
        free(pub.data);
        free(priv.data);
    }
    // One ring-list entry: kind then the packed public key.
    void entry(std::vector<uint8_t> &list, int32_t kind_field) const
    {
        // The kind is written as four bytes in host order, followed by 896 packed key bytes, so an
        // entry takes 900 bytes. The caller chooses kind_field, and it is not checked against the
        // kind the pair was made with.
        const uint8_t *k = reinterpret_cast<const uint8_t *>(&kind_field);
        list.insert(list.end(), k, k + 4);
        list.insert(list.end(), pub.data, pub.data + RINGCT20_POLY_PACKED);
    }
};

// sig_data stays null until a signing call fills it, and free accepts null, so a Sig whose signing
// was refused is still released correctly.
struct Sig {
    ringct20_signature_t s = {};
    ~Sig() { free(s.sig_data); }
};

// mt19937 output is fixed by the C++ standard, so a given seed yields the same polynomials on each
// platform. With the default bound the coefficients lie in 0..12288, already reduced.
poly_ringct20 s_random_poly(std::mt19937 &rng, uint32_t bound = Q)
{
    poly_ringct20 p;
    for (auto &c : p.coeffs)
        c = uint16_t(rng() % bound);
    return p;
}

} // namespace

TEST(RingCT20Test, PackingAndArithmetic)
{
    // Four coefficients in seven bytes, least significant bits first.
    poly_ringct20 a = {};
    // The four values are below q, so the reduction inside poly_tobytes leaves them alone and the
    // round trip has to return them unchanged. The other coefficients stay zero.
    a.coeffs[0] = 0x1234;
    a.coeffs[1] = 0x0ABC;
    a.coeffs[2] = 0x2001;
    a.coeffs[3] = 0x3000; // 12288, the largest residue
    uint8_t b[RINGCT20_POLY_PACKED];
    poly_tobytes(b, &a);
    // Built field by field: t0 = 0x1234, t1 = 0x0ABC, t2 = 0x2001, t3 = 0x3000.
    const uint16_t t0 = 0x1234, t1 = 0x0ABC, t2 = 0x2001, t3 = 0x3000;
    // Each coefficient takes 14 bits, so neighbours share bytes. Worked out, the seven bytes are
    // 34 12 AF 12 00 02 C0: byte 3, for instance, is 0x0ABC >> 10 = 2 combined with the low byte
    // of 0x2001 << 4, which is 0x10.
    const uint8_t exact[7] = {uint8_t(t0), uint8_t((t0 >> 8) | (t1 << 6)), uint8_t(t1 >> 2),
                              uint8_t((t1 >> 10) | (t2 << 4)), uint8_t(t2 >> 4), uint8_t((t2 >> 12) | (t3 << 2)),
                              uint8_t(t3 >> 6)};
    EXPECT_EQ(memcmp(b, exact, 7), 0);
    poly_ringct20 back;
    poly_frombytes(&back, b);
    EXPECT_EQ(poly_equal(&back, &a), 1);
    // Packing reduces first: q packs as 0.
    a.coeffs[0] = uint16_t(Q);
    poly_tobytes(b, &a);
    EXPECT_EQ(b[0], 0);
    // Byte 1 holds the top six bits of coefficient 0 and the low two bits of coefficient 1, so the
    // mask keeps the neighbour out of the check.
    EXPECT_EQ(b[1] & 0x3F, 0);

    std::mt19937 rng(5);
    poly_ringct20 x = s_random_poly(rng), y = s_random_poly(rng), r;
    poly_mul_pointwise(&r, &x, &y);
    // The product is reduced here before comparing, so poly_mul_pointwise may return a value that
    // is only congruent mod q. The subtraction below is compared as it stands and therefore has to
    // be fully reduced. Adding Q first keeps the expected difference from wrapping: 3 - 5 becomes
    // 3 + 12289 - 5 = 12287.
    for (int i = 0; i < RINGCT20_N; i++)
        ASSERT_EQ(r.coeffs[i] % Q, uint32_t(x.coeffs[i]) * y.coeffs[i] % Q) << i;
    poly_sub_ringct20(&r, &x, &y);
    for (int i = 0; i < RINGCT20_N; i++)
        ASSERT_EQ(r.coeffs[i], (x.coeffs[i] + Q - y.coeffs[i]) % Q);
    // q * 1 stays 12289 (below 2q); adding it to x gives x mod q.
    poly_ringct20 one, cq;
    for (auto &c : one.coeffs)
        c = 1;
    poly_constmul(&cq, &one, uint16_t(Q));
    EXPECT_EQ(cq.coeffs[0], Q);
    poly_add_ringct20(&r, &x, &cq);
    EXPECT_EQ(poly_equal(&r, &x), 1);
    EXPECT_EQ(montgomery_reduce_32_16(0), 0);
}

TEST(RingCT20Test, ParameterSetsAndTheirMatrices)
{
    // A private key is mLen packed polynomials, such as 5 * 896 = 4480. The signature sizes equal
    // 8 + 896 * (3 + 3 * (mLen + 1) + 2): two header integers, three ring keys, three rows of
    // responses and two single polynomials. For mLen 5 that is 8 + 896 * 23 + 0, where 23 counts 3
    // + 18 + 2, giving 20616.
    const struct { int32_t mLen; uint64_t prk, sig; } rows[] = {{5, 4480, 20616}, {9, 8064, 31368}, {14, 12544, 44808}};
    for (int32_t kind = 0; kind < 3; kind++) {
        Params p(kind);
        EXPECT_EQ(p.p->mLen, rows[kind].mLen);
        EXPECT_EQ(p.p->M, rows[kind].mLen + 1);
        EXPECT_EQ(p.p->wLen, 3);
        EXPECT_EQ(p.p->RINGCT20_PBK_SIZE, 896u);
        EXPECT_EQ(p.p->RINGCT20_PRK_SIZE, rows[kind].prk);
        EXPECT_EQ(p.p->RINGCT20_SIG_SIZE, rows[kind].sig);
        for (int32_t k = 0; k < p.p->mLen; k++)
            for (int i = 0; i < RINGCT20_N; i++)
                ASSERT_LT(p.p->A[k].coeffs[i], Q);
        EXPECT_EQ(poly_equal(&p.p->A[0], &p.p->H[0]), 0);
    }
    // hashlib's SHAKE128 of the documented seeds.
    Params p0(0), p2(2), p1(1);
    // These constants pin both the seeds and the way hash output is turned into coefficients. A
    // change to either would give other matrices, and keys and signatures made before it would no
    // longer fit.
    const uint16_t a0[8] = {11605, 867, 7840, 10451, 4810, 2302, 10593, 7096};
    const uint16_t h0[8] = {6261, 9125, 9535, 5157, 9179, 10601, 5651, 4799};
    EXPECT_EQ(memcmp(p0.p->A[0].coeffs, a0, sizeof(a0)), 0);
    EXPECT_EQ(memcmp(p0.p->H[0].coeffs, h0, sizeof(h0)), 0);
    // The sum covers the 14 * 512 coefficients of H but cannot notice a changed order, so the very
    // last coefficient is pinned separately.
    uint64_t sum = 0;
    for (int k = 0; k < 14; k++)
        for (uint16_t c : p2.p->H[k].coeffs)
            sum += c;
    EXPECT_EQ(sum, 43782671u);
    EXPECT_EQ(p2.p->H[13].coeffs[511], 7621);
    EXPECT_EQ(poly_equal(&p0.p->A[0], &p1.p->A[0]), 0) << "no kind's matrix is a prefix of another's";

    // A refused kind must leave the record as it was. The null A shows that no matrix was
    // attached, and the test accordingly releases nothing.
    ringct20_param_t untouched = {};
    EXPECT_EQ(ringct20_params_init(&untouched, 3), 0);
    EXPECT_EQ(ringct20_params_init(&untouched, -1), 0);
    EXPECT_EQ(untouched.A, nullptr);
}

TEST(RingCT20Test, KeyGenerationIsTheMatrixProduct)
{
    Params p(0);
    std::vector<poly_ringct20> S(5, poly_ringct20{});
    poly_ringct20 pk;
    LRCT_KeyGen(&pk, p.p->A, S.data(), 5);
    poly_ringct20 zero = {};
    EXPECT_EQ(poly_equal(&pk, &zero), 1);
    // A single 1 at index 7 shows that the product is taken coefficient by coefficient: it picks
    // out A[0].coeffs[7] and leaves index 6 at zero. An ordinary polynomial product would shift
    // A[0] and spread it over the other positions.
    S[0].coeffs[7] = 1;
    LRCT_KeyGen(&pk, p.p->A, S.data(), 5);
    EXPECT_EQ(pk.coeffs[7], p.p->A[0].coeffs[7] % Q);
    EXPECT_EQ(pk.coeffs[6], 0);
    ASSERT_TRUE(LRCT_SampleKey(S.data(), 5));
    int ones = 0;
    for (const auto &s : S)
        for (uint16_t c : s.coeffs) {
            ASSERT_LE(c, 1);
            ones += c;
        }
    // There are 5 * 512 = 2560 coefficients, each 0 or 1. For fair bits the mean is 1280 and the
    // standard deviation about 25, so a margin of 200 is nearly eight deviations and random
    // failures are negligible.
    EXPECT_NEAR(ones, 5 * 256, 200);
}

TEST(RingCT20Test, RingSignaturesAtEveryPositionAndKind)
{
    const std::string msg = "ring message";
    const auto *m = reinterpret_cast<const uint8_t *>(msg.data());
    for (int32_t kind = 0; kind < 3; kind++) {
        Params p(kind);
        const int mLen = p.p->mLen, M = p.p->M;
        std::vector<poly_ringct20> S(static_cast<size_t>(mLen)), L(3), u(static_cast<size_t>(M));
        ASSERT_TRUE(LRCT_SampleKey(S.data(), mLen));
        std::mt19937 rng{static_cast<uint32_t>(kind)};
        poly_ringct20 h_first = {};
        for (int pai = 0; pai < 3; pai++) {
            // The trace number joins both loop counters: 21 means kind 2 with the signer at
            // position 1.
            SCOPED_TRACE(kind * 10 + pai);
            for (int i = 0; i < 3; i++)
                L[i] = s_random_poly(rng);
            // The real key has to be written after the loop that fills the ring with random
            // polynomials, or it would be overwritten. The other two members have no known secret,
            // which signing does not need.
            LRCT_KeyGen(&L[pai], p.p->A, S.data(), mLen);
            for (auto &x : u)
                x = s_random_poly(rng);
            std::vector<poly_ringct20> t(3 * static_cast<size_t>(M));
            // LRCT_SigGen takes one row pointer per ring member. The rows are slices of the flat
            // vector t, M polynomials each, so t must not be resized while they are in use.
            poly_ringct20 *rows[3] = {&t[0], &t[size_t(M)], &t[2 * size_t(M)]};
            poly_ringct20 c1, h;
            ASSERT_TRUE(LRCT_SigGen(&c1, rows, &h, p.p->A, p.p->H, S.data(), u.data(), mLen, L.data(), 3, pai, m,
                                    msg.size()));
            EXPECT_EQ(LRCT_SigVer(&c1, rows, p.p->A, p.p->H, mLen, &h, L.data(), 3, m, msg.size()), 1);
            EXPECT_EQ(LRCT_SigVer(&c1, rows, p.p->A, p.p->H, mLen, &h, L.data(), 3, m, msg.size() - 1), 0);
            if (pai == 0)
                h_first = h;
            // The position, the other ring members and u change between rounds while S stays the
            // same, so equality shows that h depends on none of them.
            EXPECT_EQ(poly_equal(&h, &h_first), 1) << "one key, one key image";
            // A changed key image, ring member or last response breaks the chain.
            for (poly_ringct20 *part : {&t[2 * size_t(M) + 2], &h, &L[(pai + 1) % 3]}) {
                const uint16_t keep = part->coeffs[9];
                // Adding 1 modulo q always gives a different but still reduced coefficient, with
                // 12288 going to 0. Putting the old value back afterwards ties each refusal to a
                // single change.
                part->coeffs[9] = uint16_t((keep + 1) % Q);
                EXPECT_EQ(LRCT_SigVer(&c1, rows, p.p->A, p.p->H, mLen, &h, L.data(), 3, m, msg.size()), 0);
                part->coeffs[9] = keep;
            }
        }
    }
}

TEST(RingCT20Test, RecordsSignWithAListAndVerify)
{
    KeyPair signer(0), b(0), c(0), stranger(0), other_kind(1);
    EXPECT_EQ(signer.priv.kind, 0);
    std::vector<uint8_t> list;
    // The list names only the two other members. The signing call adds the signer's own key, which
    // makes the ring of three.
    b.entry(list, 0);
    c.entry(list, 0);
    const std::string msg = "to the ring";
    const auto *m = reinterpret_cast<const uint8_t *>(msg.data());
    int seen[3] = {0, 0, 0};
    for (int round = 0; round < 45; round++) {
        Sig s;
        ASSERT_EQ(ringct20_crypto_sign_with_pbk_list(&s.s, m, msg.size(), &signer.priv, list.data(), list.size()), 0);
        ASSERT_EQ(s.s.sig_len, 20616u);
        int32_t kind, w;
        memcpy(&kind, s.s.sig_data, 4);
        memcpy(&w, s.s.sig_data + 4, 4);
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(w, 3);
        // The signer stands somewhere in the ring; the others follow the list's order.
        int pos = -1;
        // The ring keys follow the two header integers, at offsets 8, 904 and 1800.
        for (int i = 0; i < 3; i++)
            if (memcmp(s.s.sig_data + 8 + 896 * i, signer.pub.data, 896) == 0)
                pos = i;
        ASSERT_GE(pos, 0);
        seen[pos]++;
        if (round >= 3)
            continue; // the rest only for the first rounds
        // Any member's key opens the signature, so the result does not tell who signed. The return
        // values differ: 0 is verified, 1 is a signature that does not hold for this key or
        // message, and -1 is input that cannot be used.
        for (const KeyPair *k : {&signer, &b, &c})
            EXPECT_EQ(ringct20_crypto_sign_open(m, msg.size(), &s.s, &k->pub), 0);
        EXPECT_EQ(ringct20_crypto_sign_open(m, msg.size(), &s.s, nullptr), -1);
        EXPECT_EQ(ringct20_crypto_sign_open(m, msg.size(), &s.s, &stranger.pub), 1);
        EXPECT_EQ(ringct20_crypto_sign_open(m, msg.size() - 1, &s.s, &signer.pub), 1);
        EXPECT_EQ(ringct20_crypto_sign_open_with_pbkList(m, msg.size(), &s.s, nullptr, 0), 0);
        if (round == 0) {
            // Rebuilds a list from the ring inside the record, putting four zero bytes (kind 0)
            // before each key. The last argument of the open call counts entries, here 3, whereas
            // the signing call above takes the list's length in bytes.
            std::vector<uint8_t> ring(s.s.sig_data + 8, s.s.sig_data + 8 + 3 * 896), as_list;
            for (int i = 0; i < 3; i++) {
                as_list.insert(as_list.end(), 4, 0);
                as_list.insert(as_list.end(), ring.begin() + 896 * i, ring.begin() + 896 * (i + 1));
            }
            EXPECT_EQ(ringct20_crypto_sign_open_with_pbkList(m, msg.size(), &s.s, as_list.data(), 3), 0);
            EXPECT_EQ(ringct20_crypto_sign_open_with_pbkList(m, msg.size(), &s.s, as_list.data(), 2), -1);
            as_list[0] = 1; // an entry of another kind
            EXPECT_EQ(ringct20_crypto_sign_open_with_pbkList(m, msg.size(), &s.s, as_list.data(), 3), -1);
            // Flipped bits in the ring (a bounded spread). The responses are not
            // checked this way: the modulo-q arithmetic binds none of them reliably,
            // so a flipped response bit passes now and then (the construction is
            // forgeable, see the README).
            for (size_t bit = 64; bit < (8 + 896 * 3) * 8; bit += 211) {
                s.s.sig_data[bit / 8] ^= uint8_t(1u << (bit % 8));
                EXPECT_NE(ringct20_crypto_sign_open(m, msg.size(), &s.s, &signer.pub), 0) << bit;
                s.s.sig_data[bit / 8] ^= uint8_t(1u << (bit % 8));
            }
            // Ring sizes: 0 and -1 are invalid, 4 does not fit the buffer.
            for (int32_t bad_w : {0, -1, 4}) {
                memcpy(s.s.sig_data + 4, &bad_w, 4);
                const int want = bad_w == 4 ? -1 : 1;
                EXPECT_EQ(ringct20_crypto_sign_open(m, msg.size(), &s.s, &signer.pub), want) << bad_w;
                EXPECT_EQ(ringct20_crypto_sign_open_with_pbkList(m, msg.size(), &s.s, nullptr, 0), want) << bad_w;
                EXPECT_EQ(ringct20_crypto_sign_open_with_pbkList(m, msg.size(), &s.s, list.data(), 2), -1);
            }
            // The ring size is restored first, so that the final -1 comes from the shortened
            // length alone.
            memcpy(s.s.sig_data + 4, &w, 4);
            s.s.sig_len--;
            EXPECT_EQ(ringct20_crypto_sign_open(m, msg.size(), &s.s, &signer.pub), -1);
        }
    }
    for (int i = 0; i < 3; i++)
        EXPECT_GT(seen[i], 0) << "the signer's position varies"; // all 45 missing one: p < 1e-7

    // Lists that cannot supply the ring: one entry, or an entry of another kind.
    LogCapture log;
    Sig s;
    std::vector<uint8_t> one(list.begin(), list.begin() + RINGCT20_LIST_ENTRY), mixed;
    b.entry(mixed, 0);
    other_kind.entry(mixed, 1);
    for (const auto *l : {&one, &mixed})
        EXPECT_EQ(ringct20_crypto_sign_with_pbk_list(&s.s, m, msg.size(), &signer.priv, l->data(), l->size()), -1);
    EXPECT_EQ(log.count("RINGCT20: not enough pbkeys use CRUTCH_gen_pbk_list and key->get_all_pbk_list"), 2u);
    EXPECT_EQ(s.s.sig_data, nullptr);
}

TEST(RingCT20Test, KeyTypeSignsWithItsRingList)
{
    keys_test::KeyPtr key(zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_RINGCT20, nullptr, 0, "ignored", 7, 0));
    ASSERT_TRUE(key && key->private_key && key->public_key);
    EXPECT_EQ(static_cast<ringct20_private_key_t *>(key->private_key)->kind, 0);
    KeyPair b(0), c(0);
    std::vector<uint8_t> list;
    b.entry(list, 0);
    c.entry(list, 0);
    const char msg[] = "ring payment";
    LogCapture log;
    ringct20_signature_t sig = {};
    // Without a ring list signing fails with the message.
    EXPECT_EQ(key->enc_fast(key.get(), msg, sizeof(msg), &sig, sizeof(sig)), 0u);
    EXPECT_TRUE(log.has("RINGCT20: not enough pbkeys"));
    // Despite its name, get_ring_keys stores the given list in the key. ring_key_count then holds
    // the length in bytes, 1800 for two entries, and not the number of entries.
    ASSERT_EQ(key->get_ring_keys(key.get(), list.data(), int(list.size())), 0);
    EXPECT_EQ(key->ring_key_count, list.size());
    ASSERT_EQ(key->enc_fast(key.get(), msg, sizeof(msg), &sig, sizeof(sig)), sizeof(sig));
    EXPECT_EQ(key->dec_fast(key.get(), msg, sizeof(msg), &sig, sizeof(sig)), 0u);
    EXPECT_EQ(key->dec_fast(key.get(), msg, sizeof(msg), &sig, 0), 1u);
    EXPECT_TRUE(log.has("bad signature size"));
    EXPECT_EQ(key->dec_fast_ext(key.get(), msg, sizeof(msg), &sig, sizeof(sig), nullptr, 0), 0);
    EXPECT_EQ(key->dec_fast_ext(key.get(), msg, sizeof(msg), &sig, sizeof(sig), list.data(), list.size()), -1)
        << "two entries for a ring of three";
    // 100 bytes is not a whole number of 900-byte entries.
    EXPECT_EQ(key->dec_fast_ext(key.get(), msg, sizeof(msg), &sig, sizeof(sig), list.data(), 100), -1);
    free(sig.sig_data);
    // Such keys are never stored as a copy of their records (which hold pointers).
    size_t n = 1;
    EXPECT_EQ(zyr_enc_key_serialize_pub_key(key.get(), &n), nullptr);
    EXPECT_EQ(zyr_enc_key_serialize_priv_key(key.get(), &n), nullptr);
    // A null list of length 0 clears the stored ring.
    EXPECT_EQ(key->get_ring_keys(key.get(), nullptr, 0), 0);
    EXPECT_EQ(key->ring_key_count, 0u);
}
