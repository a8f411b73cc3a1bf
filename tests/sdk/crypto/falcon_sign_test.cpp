// Falcon key generation, signing and verification end to end: pinned seeded
// keys, the NTRU equation for every degree, refusal codes, many random
// rounds, single-bit changes, and interoperability fixtures.
#include "tests/support/zyr_test_paths.h"
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/crypto/sig/falcon/falcon.h"
#include "sdk/crypto/sig/falcon/falcon_inner.h"
#include "falcon_test_support.h"

namespace {

// Turns a fixture column into bytes, two digits at a time. A lone "-" stands for an empty value,
// because reading with >> skips whitespace and could not see an empty column; tohex writes the
// same mark.
std::vector<uint8_t> unhex(const std::string &s)
{
    std::vector<uint8_t> out;
    if (s == "-")
        return out;
    for (size_t i = 0; i + 1 < s.size(); i += 2)
        out.push_back((uint8_t)std::stoi(s.substr(i, 2), nullptr, 16));
    return out;
}

std::string tohex(const std::vector<uint8_t> &v)
{
    static const char *d = "0123456789abcdef";
    std::string s;
    for (uint8_t b : v) {
        s += d[b >> 4];
        s += d[b & 15];
    }
    // The "-" keeps the column present when the value is empty, so a whitespace-separated line
    // still splits into the right number of fields.
    return v.empty() ? "-" : s;
}

struct Keys {
    std::vector<uint8_t> sk, pk;
};

// The generator is local and seeded afresh, so the key pair depends only on logn and the seed
// bytes. Failure is reported with EXPECT because ASSERT cannot be used in a function that returns
// a value; the caller then still receives buffers of full size.
Keys make_keys(unsigned logn, const void *seed, size_t seed_len)
{
    falcon_shake256_ctx rng;
    shake256_init_prng_from_seed(&rng, seed, seed_len);
    Keys k{std::vector<uint8_t>(FALCON_PRIVKEY_SIZE(logn)), std::vector<uint8_t>(FALCON_PUBKEY_SIZE(logn))};
    std::vector<uint8_t> tmp(FALCON_TMPSIZE_KEYGEN(logn));
    EXPECT_EQ(falcon_keygen_make(&rng, logn, k.sk.data(), k.sk.size(), k.pk.data(), k.pk.size(), tmp.data(),
                                 tmp.size()),
              0);
    return k;
}

/* Signing and verification with reusable work areas. */
struct Signer {
    // One stream serves all signatures of a Signer and moves on with each of them, so the order of
    // sign calls matters for what a seeded Signer produces.
    falcon_shake256_ctx rng;
    // Both work areas are sized for logn 10, the largest degree, so one Signer can handle keys of
    // every smaller degree without reallocating.
    std::vector<uint8_t> tmp = std::vector<uint8_t>(FALCON_TMPSIZE_SIGNDYN(10));
    std::vector<uint8_t> vtmp = std::vector<uint8_t>(FALCON_TMPSIZE_VERIFY(10));
    // Seed 0 is reserved to mean the system generator. A nonzero seed is fed in as its four bytes
    // in memory order, which makes a run repeatable on one platform.
    explicit Signer(uint32_t seed = 0)
    {
        if (seed)
            shake256_init_prng_from_seed(&rng, &seed, sizeof seed);
        else
            EXPECT_EQ(shake256_init_prng_from_system(&rng), 0);
    }
    int sign(std::vector<uint8_t> &sig, int fmt, const Keys &k, const uint8_t *msg, size_t len)
    {
        // 2048 bytes exceed the largest signature of any format at logn 10, which is 1577 bytes
        // for ct, so a size refusal here would not come from the buffer.
        sig.resize(2048);
        // The length is passed by pointer: it carries the capacity in and the actual signature
        // length out.
        size_t sl = sig.size();
        int r = falcon_sign_dyn(&rng, sig.data(), &sl, fmt, k.sk.data(), k.sk.size(), msg, len, tmp.data(),
                                tmp.size());
        // After a failure the vector is emptied, so a stale signature from an earlier call cannot
        // be verified by mistake.
        sig.resize(r == 0 ? sl : 0);
        return r;
    }
    int verify(const std::vector<uint8_t> &sig, int fmt, const std::vector<uint8_t> &pk, const uint8_t *msg,
               size_t len)
    {
        // Format 0 leaves the choice of layout to the header byte and the length, while 1, 2 and 3
        // insist on compressed, padded and ct.
        return falcon_verify(sig.data(), sig.size(), fmt, pk.data(), pk.size(), msg, len, vtmp.data(), vtmp.size());
    }
};

using falcon_test::negacyclic_mul;

// Holds either kind of fixture line. A "K" record fills logn, seed, pk and sk; an "S" record fills
// origin, logn, fmt, msg, pk, sig and verdict. Fields of the other kind keep their defaults, so
// check kind first.
struct InteropRecord {
    std::string kind, origin;
    unsigned logn = 0;
    int fmt = 0;
    std::vector<uint8_t> seed, msg, pk, sk, sig;
    int verdict = 0;
};

// Reads one record per line and skips lines that start with anything but K or S. If the file
// cannot be opened the loop ends at once and the result is empty, which is why the callers check
// how many records they used.
std::vector<InteropRecord> load_interop()
{
    std::vector<InteropRecord> out;
    std::ifstream in(zyr_test::vectors_dir() + "/falcon_interop.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        InteropRecord r;
        ls >> r.kind;
        std::string a, b, c, d;
        if (r.kind == "K") {
            ls >> r.logn >> a >> b >> c;
            r.seed = unhex(a);
            r.pk = unhex(b);
            r.sk = unhex(c);
        } else if (r.kind == "S") {
            ls >> r.origin >> r.logn >> r.fmt >> a >> b >> c >> r.verdict;
            r.msg = unhex(a);
            r.pk = unhex(b);
            r.sig = unhex(c);
        } else {
            continue;
        }
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

TEST(FalconKeygenTest, SeededKeysMatchIndependentImplementation)
{
    auto recs = load_interop();
    int checked = 0;
    for (const auto &r : recs) {
        if (r.kind != "K")
            continue;
        Keys k = make_keys(r.logn, r.seed.data(), r.seed.size());
        EXPECT_EQ(tohex(k.pk), tohex(r.pk)) << r.logn;
        EXPECT_EQ(tohex(k.sk), tohex(r.sk)) << r.logn;
        checked++;
    }
    // Without this lower bound the test would pass on an empty list, having compared nothing.
    EXPECT_GE(checked, 4);
}

TEST(FalconKeygenTest, DeterministicForAnySeedLengthAndStreamUse)
{
    const char seed[] = "wallet restore seed";
    // sizeof counts the terminating zero, so minus 1 gives the 19 visible characters. The third
    // key pair uses 18 of them and must come out different.
    Keys a = make_keys(9, seed, sizeof seed - 1);
    Keys b = make_keys(9, seed, sizeof seed - 1);
    EXPECT_EQ(a.sk, b.sk);
    EXPECT_EQ(a.pk, b.pk);
    Keys c = make_keys(9, seed, sizeof seed - 2);
    EXPECT_NE(a.pk, c.pk);

    // Two generations from one seed consume the same stream; no public buffer writes only the private key.
    falcon_shake256_ctx r1, r2;
    shake256_init_prng_from_seed(&r1, seed, 5);
    // Plain assignment copies the whole generator state, giving two independent streams at the
    // same position.
    r2 = r1;
    std::vector<uint8_t> sk(FALCON_PRIVKEY_SIZE(9)), sk2(sk.size()), pk(FALCON_PUBKEY_SIZE(9));
    std::vector<uint8_t> tmp(FALCON_TMPSIZE_KEYGEN(9));
    ASSERT_EQ(falcon_keygen_make(&r1, 9, sk.data(), sk.size(), pk.data(), pk.size(), tmp.data(), tmp.size()), 0);
    ASSERT_EQ(falcon_keygen_make(&r2, 9, sk2.data(), sk2.size(), nullptr, 0, tmp.data(), tmp.size()), 0);
    EXPECT_EQ(sk, sk2);
    // Comparing the complete contexts shows that both calls left the stream at the same point, so
    // leaving out the public key does not shift what later draws return.
    EXPECT_EQ(0, memcmp(&r1, &r2, sizeof r1));
}

TEST(FalconKeygenTest, RefusesBadArguments)
{
    falcon_shake256_ctx rng;
    shake256_init_prng_from_seed(&rng, "s", 1);
    // The buffers are larger than any degree needs, so each call below is refused for the one
    // argument it gets wrong. Degrees 0 and 11 lie just outside 1 to 10; 1280 and 896 are one byte
    // under the logn 9 sizes 1281 and 897.
    std::vector<uint8_t> sk(4000), pk(4000), tmp(FALCON_TMPSIZE_KEYGEN(10));
    EXPECT_EQ(falcon_keygen_make(&rng, 0, sk.data(), sk.size(), pk.data(), pk.size(), tmp.data(), tmp.size()),
              FALCON_ERR_BADARG);
    EXPECT_EQ(falcon_keygen_make(&rng, 11, sk.data(), sk.size(), pk.data(), pk.size(), tmp.data(), tmp.size()),
              FALCON_ERR_BADARG);
    EXPECT_EQ(falcon_keygen_make(&rng, 9, sk.data(), 1280, pk.data(), pk.size(), tmp.data(), tmp.size()),
              FALCON_ERR_SIZE);
    EXPECT_EQ(falcon_keygen_make(&rng, 9, sk.data(), sk.size(), pk.data(), 896, tmp.data(), tmp.size()),
              FALCON_ERR_SIZE);
    EXPECT_EQ(falcon_keygen_make(&rng, 9, sk.data(), sk.size(), pk.data(), pk.size(), tmp.data(),
                                 FALCON_TMPSIZE_KEYGEN(9) - 1),
              FALCON_ERR_SIZE);
}

TEST(FalconKeygenTest, EveryDegreeSolvesNtruAndSigns)
{
    // For every degree: bounds on f, g, odd sums, f*G - g*F = q exactly, and a valid signature.
    Signer s(99);
    for (unsigned logn = 1; logn <= 10; logn++) {
        SCOPED_TRACE(logn);
        size_t n = (size_t)1 << logn;
        // The degree is part of the seed, so each round starts from a different stream.
        uint8_t seed[3] = {'k', 'g', (uint8_t)logn};
        falcon_shake256_ctx rng;
        shake256_init_prng_from_seed(&rng, seed, sizeof seed);
        std::vector<int8_t> f(n), g(n), F(n), G(n);
        std::vector<uint16_t> h(n), h2(n);
        // The smallest work area the key generator is promised, tightly sized to catch overruns.
        size_t wlen = logn <= 3 ? 272 : (28u << logn);
        // The area is allocated as 64-bit words to give it 8-byte alignment. At logn 3 it has 272
        // bytes or 34 words, at logn 10 it has 28672 bytes.
        std::vector<uint64_t> work(wlen / 8);
        falcon_inner_keygen(&rng, f.data(), g.data(), F.data(), G.data(), h.data(), logn, (uint8_t *)work.data());

        // A field of b bits holds magnitudes up to 2^(b-1) - 1. At logn 9 the width is 6, so lim
        // is 32 and coefficients run from -31 to 31; -32 has no valid encoding.
        int lim = 1 << (falcon_inner_max_fg_bits[logn] - 1);
        int sf = 0, sg = 0;
        for (size_t i = 0; i < n; i++) {
            ASSERT_LT(std::abs(f[i]), lim);
            ASSERT_LT(std::abs(g[i]), lim);
            ASSERT_LE(std::abs(F[i]), 127);
            ASSERT_LE(std::abs(G[i]), 127);
            sf += f[i];
            sg += g[i];
        }
        // The sum is f at x = 1, and modulo 2 that decides the parity of the resultant with x^n +
        // 1. An even resultant would be refused by zint_bezout, so both sums have to be odd.
        // Testing the low bit also works for negative sums.
        EXPECT_NE(sf & 1, 0);
        EXPECT_NE(sg & 1, 0);
        auto fG = negacyclic_mul(f, G), gF = negacyclic_mul(g, F);
        for (size_t i = 0; i < n; i++) {
            // The difference is a polynomial that must equal the constant q = 12289: the first
            // coefficient carries q and all others vanish.
            ASSERT_EQ(fG[i] - gF[i], i == 0 ? 12289 : 0) << i;
        }
        std::vector<uint8_t> tmp(2 * n);
        ASSERT_EQ(falcon_inner_compute_public(h2.data(), f.data(), g.data(), logn, tmp.data()), 1);
        EXPECT_EQ(h, h2);

        Keys k = make_keys(logn, seed, sizeof seed);
        const uint8_t msg[] = "degree";
        for (int fmt = 1; fmt <= 3; fmt++) {
            std::vector<uint8_t> sig;
            ASSERT_EQ(s.sign(sig, fmt, k, msg, sizeof msg), 0) << fmt;
            EXPECT_EQ(s.verify(sig, 0, k.pk, msg, sizeof msg), 0) << fmt;
            // sizeof msg includes the terminating zero, so dropping one byte leaves the visible
            // text unchanged but still changes the signed message.
            EXPECT_EQ(s.verify(sig, fmt, k.pk, msg, sizeof msg - 1), FALCON_ERR_BADSIG) << fmt;
        }
    }
}

TEST(FalconVerifyTest, RefusalCodes)
{
    Keys k9 = make_keys(9, "a", 1);
    Keys k10 = make_keys(10, "b", 1);
    Signer s(5);
    const uint8_t msg[] = "refusals";
    std::vector<uint8_t> comp, pad, ct, comp10;
    ASSERT_EQ(s.sign(comp, 1, k9, msg, sizeof msg), 0);
    ASSERT_EQ(s.sign(pad, 2, k9, msg, sizeof msg), 0);
    ASSERT_EQ(s.sign(ct, 3, k9, msg, sizeof msg), 0);
    ASSERT_EQ(s.sign(comp10, 1, k10, msg, sizeof msg), 0);
    EXPECT_EQ(pad.size(), 666u);
    EXPECT_EQ(ct.size(), 809u);
    // The low nibble of the header is the degree. Compressed and padded signatures share the high
    // nibble 3, so they can be told apart only by length; ct has 5.
    EXPECT_EQ(comp[0], 0x39);
    EXPECT_EQ(pad[0], 0x39);
    EXPECT_EQ(ct[0], 0x59);
    EXPECT_LE(comp.size(), 752u);

    // Both helpers take the vector by value and return the changed copy, so the valid signatures
    // and keys stay intact for the other cases.
    auto with = [](std::vector<uint8_t> v, size_t i, uint8_t b) {
        v[i] = b;
        return v;
    };
    auto resized = [](std::vector<uint8_t> v, size_t len) {
        v.resize(len, 0);
        return v;
    };
    auto padded_dirty = pad;
    padded_dirty.back() = 1;
    // Each compressed value ends in a 1 bit, so the last data byte is never zero and a zero at the
    // end means padding. If the data happens to fill all 666 bytes, the altered byte is signature
    // data and a different code is expected.
    bool pad_has_zeros = pad.back() == 0;

    struct Case {
        const char *name;
        std::vector<uint8_t> sig;
        int fmt;
        std::vector<uint8_t> pk;
        int expect;
    };
    // FORMAT is expected for a wrong layout, length or key header, BADSIG for a well-formed key
    // with a signature of another degree or an unknown header under format 0, and BADARG for a
    // format number outside 0 to 3. The case "compressed as fmt 2" cuts a signature of exactly 666
    // bytes, since that length would pass as padded.
    std::vector<Case> cases = {
        {"valid compressed, any", comp, 0, k9.pk, 0},
        {"valid compressed, fmt 1", comp, 1, k9.pk, 0},
        {"valid padded, any", pad, 0, k9.pk, 0},
        {"valid padded, fmt 2", pad, 2, k9.pk, 0},
        {"valid ct, any", ct, 0, k9.pk, 0},
        {"valid ct, fmt 3", ct, 3, k9.pk, 0},
        {"40 bytes", resized(comp, 40), 0, k9.pk, FALCON_ERR_FORMAT},
        {"41 bytes", resized(comp, 41), 0, k9.pk, FALCON_ERR_FORMAT},
        {"logn-10 signature, logn-9 key", comp10, 0, k9.pk, FALCON_ERR_BADSIG},
        {"key header 0x19", comp, 0, with(k9.pk, 0, 0x19), FALCON_ERR_FORMAT},
        {"key header 0x00", comp, 0, with(k9.pk, 0, 0x00), FALCON_ERR_FORMAT},
        {"key too short", comp, 0, resized(k9.pk, 896), FALCON_ERR_FORMAT},
        {"ct given as fmt 1", ct, 1, k9.pk, FALCON_ERR_FORMAT},
        {"ct header with wrong length", resized(ct, 808), 0, k9.pk, FALCON_ERR_FORMAT},
        {"header 0x49", with(comp, 0, 0x49), 0, k9.pk, FALCON_ERR_BADSIG},
        {"padded with non-zero tail", padded_dirty, 0, k9.pk, pad_has_zeros ? FALCON_ERR_FORMAT : FALCON_ERR_BADSIG},
        {"compressed with extra zeros", resized(comp, comp.size() + 3), 0, k9.pk, FALCON_ERR_FORMAT},
        {"compressed as fmt 2", comp.size() == 666 ? resized(comp, 665) : comp, 2, k9.pk, FALCON_ERR_FORMAT},
        {"padded with wrong length, fmt 2", resized(pad, 667), 2, k9.pk, FALCON_ERR_FORMAT},
        {"compressed as fmt 3", comp, 3, k9.pk, FALCON_ERR_FORMAT},
        {"unknown format", comp, 4, k9.pk, FALCON_ERR_BADARG},
    };
    for (const Case &c : cases)
        EXPECT_EQ(s.verify(c.sig, c.fmt, c.pk, msg, sizeof msg), c.expect) << c.name;

    // Extra zero bytes on a compressed signature are accepted exactly up to the padded size.
    EXPECT_EQ(s.verify(resized(comp, 666), 0, k9.pk, msg, sizeof msg), 0);

    // Work area too small.
    EXPECT_EQ(falcon_verify(comp.data(), comp.size(), 0, k9.pk.data(), k9.pk.size(), msg, sizeof msg, s.vtmp.data(),
                            FALCON_TMPSIZE_VERIFY(9) - 1),
              FALCON_ERR_SIZE);
}

TEST(FalconSignTest, RefusalCodes)
{
    Keys k = make_keys(9, "c", 1);
    Signer s(6);
    const uint8_t msg[] = "m";
    std::vector<uint8_t> sig(2048);
    auto run = [&](int fmt, const std::vector<uint8_t> &sk, size_t siglen, size_t tmplen) {
        // The signer writes the length back through the pointer, so every call gets its own copy.
        // The real buffer keeps 2048 bytes; only the declared capacity shrinks.
        size_t sl = siglen;
        return falcon_sign_dyn(&s.rng, sig.data(), &sl, fmt, sk.data(), sk.size(), msg, sizeof msg, s.tmp.data(),
                               tmplen);
    };
    auto bad_header = k.sk;
    // 0x39 is the first byte of a logn 9 signature, not of a private key. 0x5B below names degree
    // 11, one above the largest.
    bad_header[0] = 0x39;
    auto bad_logn = k.sk;
    bad_logn[0] = 0x5B;
    auto short_key = k.sk;
    short_key.pop_back();
    const size_t T = FALCON_TMPSIZE_SIGNDYN(9);
    EXPECT_EQ(run(1, bad_header, 2048, T), FALCON_ERR_FORMAT);
    EXPECT_EQ(run(1, bad_logn, 2048, T), FALCON_ERR_FORMAT);
    EXPECT_EQ(run(1, short_key, 2048, T), FALCON_ERR_FORMAT);
    EXPECT_EQ(run(1, k.sk, 2048, T - 1), FALCON_ERR_SIZE);
    EXPECT_EQ(run(1, k.sk, 40, T), FALCON_ERR_SIZE);
    // The padded and ct formats have fixed sizes, 666 and 809, so one byte less must be refused.
    EXPECT_EQ(run(2, k.sk, 665, T), FALCON_ERR_SIZE);
    EXPECT_EQ(run(3, k.sk, 808, T), FALCON_ERR_SIZE);
    EXPECT_EQ(run(4, k.sk, 2048, T), FALCON_ERR_BADARG);
    EXPECT_EQ(run(1, k.sk, 100, T), FALCON_ERR_SIZE);  // s2 does not fit
    // A work area used only by a tree signer (type 1) is too small for this signer.
    EXPECT_EQ(run(1, k.sk, 2048, FALCON_TMPSIZE_SIGNTREE(9)), FALCON_ERR_SIZE);
    // Empty private key.
    size_t sl = 2048;
    EXPECT_EQ(falcon_sign_dyn(&s.rng, sig.data(), &sl, 1, k.sk.data(), 0, msg, 1, s.tmp.data(), T),
              FALCON_ERR_FORMAT);
}

// Every changed bit of message, signature or public key makes verification fail
// (every bit for Falcon-512, every third bit for Falcon-1024 to keep the suite fast).
TEST(FalconSignTest, EverySingleBitChangeFails)
{
    for (unsigned logn : {9u, 10u}) {
        SCOPED_TRACE(logn);
        // 3 shares no factor with 8, so the stride still reaches all eight bit positions within a
        // byte, and it alternates between even and odd bit numbers.
        const size_t step = logn == 9 ? 1 : 3;
        Keys k = make_keys(logn, "bits", 4);
        Signer s(logn);
        std::vector<uint8_t> msg(33);
        for (size_t i = 0; i < msg.size(); i++)
            msg[i] = (uint8_t)(i * 7);
        for (int fmt = 1; fmt <= 3; fmt++) {
            std::vector<uint8_t> sig;
            ASSERT_EQ(s.sign(sig, fmt, k, msg.data(), msg.size()), 0);
            ASSERT_EQ(s.verify(sig, fmt, k.pk, msg.data(), msg.size()), 0);
            for (size_t bit = 0; bit < sig.size() * 8; bit += step) {
                sig[bit >> 3] ^= (uint8_t)(1 << (bit & 7));
                // Odd bit numbers are checked with format 0 and even ones with the explicit
                // format, so both paths see damage. Only a nonzero result is required, because the
                // flipped bit decides whether the layout or the signature check refuses it.
                ASSERT_NE(s.verify(sig, bit & 1 ? 0 : fmt, k.pk, msg.data(), msg.size()), 0) << "sig bit " << bit;
                // The same XOR restores the bit. Bit 13, for example, is mask 0x20 in byte 1.
                // Without this step the next round would test two changes at once.
                sig[bit >> 3] ^= (uint8_t)(1 << (bit & 7));
            }
            // Message and key bits are covered under format 1 only.
            if (fmt != 1)
                continue;
            for (size_t bit = 0; bit < msg.size() * 8; bit++) {
                msg[bit >> 3] ^= (uint8_t)(1 << (bit & 7));
                ASSERT_NE(s.verify(sig, fmt, k.pk, msg.data(), msg.size()), 0) << "msg bit " << bit;
                msg[bit >> 3] ^= (uint8_t)(1 << (bit & 7));
            }
            auto pk = k.pk;
            for (size_t bit = 0; bit < pk.size() * 8; bit += step) {
                pk[bit >> 3] ^= (uint8_t)(1 << (bit & 7));
                ASSERT_NE(s.verify(sig, fmt, pk, msg.data(), msg.size()), 0) << "key bit " << bit;
                pk[bit >> 3] ^= (uint8_t)(1 << (bit & 7));
            }
        }
    }
}

// 10,000 sign-and-verify rounds per degree with random messages and the system generator.
class FalconRoundsTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(FalconRoundsTest, TenThousandSignVerifyRounds)
{
    const unsigned logn = GetParam();
    Keys k;
    {
        uint8_t seed[48];
        // The key differs from run to run, whereas the messages below repeat, since their
        // generator is seeded with logn.
        ASSERT_EQ(falcon_inner_get_seed(seed, sizeof seed), 1);
        k = make_keys(logn, seed, sizeof seed);
    }
    Signer s;
    std::mt19937_64 rnd(logn);
    std::vector<uint8_t> msg, sig;
    auto t0 = std::chrono::steady_clock::now();
    const int rounds = 10000;
    for (int i = 0; i < rounds; i++) {
        // Lengths run from 0 to 199, so empty messages occur as well.
        msg.resize(rnd() % 200);
        for (auto &b : msg)
            b = (uint8_t)rnd();
        // Rounds cycle through formats 1, 2 and 3, so each gets about a third of them.
        int fmt = 1 + i % 3;
        ASSERT_EQ(s.sign(sig, fmt, k, msg.data(), msg.size()), 0) << i;
        ASSERT_EQ(s.verify(sig, fmt, k.pk, msg.data(), msg.size()), 0) << i;
        if (fmt == 2) {
            ASSERT_EQ(sig.size(), FALCON_SIG_PADDED_SIZE(logn));
        } else if (fmt == 1) {
            ASSERT_LE(sig.size(), FALCON_SIG_COMPRESSED_MAXSIZE(logn));
        }
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    RecordProperty("milliseconds", (int)ms);
    std::printf("Falcon logn %u: %d sign+verify rounds in %lld ms\n", logn, rounds, (long long)ms);
}

INSTANTIATE_TEST_SUITE_P(Degrees, FalconRoundsTest, ::testing::Values(9u, 10u));

TEST(FalconInteropTest, SignaturesCrossVerify)
{
    auto recs = load_interop();
    Signer s(1);
    int noble = 0, ours = 0;
    for (const auto &r : recs) {
        if (r.kind != "S")
            continue;
        SCOPED_TRACE(r.origin + " logn " + std::to_string(r.logn) + " fmt " + std::to_string(r.fmt));
        // The independent implementation accepted every signature of ours it was shown.
        EXPECT_EQ(r.verdict, 1);
        EXPECT_EQ(s.verify(r.sig, r.fmt, r.pk, r.msg.data(), r.msg.size()), 0);
        EXPECT_EQ(s.verify(r.sig, 0, r.pk, r.msg.data(), r.msg.size()), 0);
        auto m = r.msg;
        m.push_back(0);
        // A zero byte appended to the message must count as a change, which rules out any implicit
        // zero padding of the message.
        EXPECT_EQ(s.verify(r.sig, r.fmt, r.pk, m.data(), m.size()), FALCON_ERR_BADSIG);
        (r.origin == "noble" ? noble : ours)++;
    }
    // Both tallies must be nonzero, otherwise the fixtures would prove verification in one
    // direction only.
    EXPECT_GT(noble, 0);
    EXPECT_GT(ours, 0);
}

// Writes tests/vectors/falcon_ours.txt for gen_falcon.mjs (run by hand, then run the script).
TEST(FalconInteropTest, DISABLED_DumpOurSignatures)
{
    std::ofstream out(zyr_test::vectors_dir() + "/falcon_ours.txt");
    uint8_t seed[48];
    for (int i = 0; i < 48; i++)
        seed[i] = (uint8_t)i;
    // The keys are repeatable because of the fixed seed, but signing draws on the system
    // generator, so each run writes different signatures.
    Signer s;
    const std::vector<std::vector<uint8_t>> msgs = {{}, {'V', 'o', 'r', 't', 'e', 'l', 'i', 'n', 'e'}};
    for (unsigned logn : {9u, 10u}) {
        Keys k = make_keys(logn, seed, sizeof seed);
        for (int fmt : {1, 2})
            for (const auto &m : msgs) {
                std::vector<uint8_t> sig;
                ASSERT_EQ(s.sign(sig, fmt, k, m.data(), m.size()), 0);
                // Columns are degree, format, message, public key and signature; the empty message
                // appears as "-". Two degrees, two formats and two messages give eight lines.
                out << logn << " " << fmt << " " << tohex(m) << " " << tohex(k.pk) << " " << tohex(sig) << "\n";
            }
    }
}
