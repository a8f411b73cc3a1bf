// Dilithium (2017 form): parameter sizes, seeded key pairs, signed messages, the
// verification codes for each malformed part, and bounded signing loops.
#include "tests/support/zyr_test_paths.h"
#include "sdk/crypto/sig/dilithium/dilithium.h"
#include "sdk/crypto/sig/sphincsplus/spx_sha256.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <functional>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

constexpr uint32_t Q = DILITHIUM_Q;

struct Keys {
    dilithium_pubkey_t *pk = static_cast<dilithium_pubkey_t *>(calloc(1, sizeof(dilithium_pubkey_t)));
    dilithium_privkey_t *sk = static_cast<dilithium_privkey_t *>(calloc(1, sizeof(dilithium_privkey_t)));
    ~Keys() { dilithium_private_and_public_keys_delete(sk, pk); }
};

struct Sig {
    dilithium_sig_t s = {};
    ~Sig() { dilithium_signature_delete(&s); }
};

std::string s_digest(const uint8_t *p, size_t n)
{
    uint8_t d[32];
    sha256(d, p, n);
    static const char *x = "0123456789abcdef";
    std::string r;
    for (uint8_t b : d) {
        r += x[b >> 4];
        r += x[b & 15];
    }
    return r;
}

} // namespace

TEST(DilithiumTest, ParameterTableSizes)
{
    struct { uint32_t k, l, eta, pk, sk, sig; } want[] = {
        {3, 2, 7, 896, 2096, 1387}, {4, 3, 6, 1184, 2800, 2044}, {5, 4, 5, 1472, 3504, 2701}, {6, 5, 3, 1760, 3856, 3366}};
    for (uint32_t kind = 0; kind <= 3; kind++) {
        dilithium_param_set_t p;
        ASSERT_TRUE(dilithium_params_init(&p, kind));
        EXPECT_EQ(p.kind, kind);
        EXPECT_EQ(p.k, want[kind].k);
        EXPECT_EQ(p.l, want[kind].l);
        EXPECT_EQ(p.eta, want[kind].eta);
        EXPECT_EQ(p.public_key_bytes, want[kind].pk);
        EXPECT_EQ(p.secret_key_bytes, want[kind].sk);
        EXPECT_EQ(p.signature_bytes, want[kind].sig);
        // The sizes follow from the packed widths.
        EXPECT_EQ(p.public_key_bytes, 32 + p.k * p.t1_packed_bytes);
        EXPECT_EQ(p.secret_key_bytes, 112 + (p.k + p.l) * p.eta_packed_bytes + p.k * p.t0_packed_bytes);
        EXPECT_EQ(p.signature_bytes, p.l * p.z_packed_bytes + p.omega + p.k + 40);
    }
    dilithium_param_set_t p;
    memset(&p, 0xAB, sizeof(p));
    EXPECT_FALSE(dilithium_params_init(&p, 4));
    EXPECT_EQ(p.k, 0u);
    EXPECT_EQ(p.signature_bytes, 0u);
    EXPECT_FALSE(dilithium_params_init(nullptr, 1));
}

TEST(DilithiumTest, UnknownKindIsRefusedEverywhere)
{
    Keys keys;
    EXPECT_EQ(dilithium_crypto_sign_keypair(keys.pk, keys.sk, 4, "x", 1), -1);
    EXPECT_EQ(keys.pk->data, nullptr);
    EXPECT_EQ(keys.sk->data, nullptr);

    Keys good;
    ASSERT_EQ(dilithium_crypto_sign_keypair(good.pk, good.sk, 1, "x", 1), 0);
    good.sk->kind = 4;
    Sig sig;
    uint8_t msg[32] = {0};
    EXPECT_EQ(dilithium_crypto_sign(&sig.s, msg, 32, good.sk), 1);
    EXPECT_EQ(sig.s.sig_data, nullptr);
    good.sk->kind = 1;

    ASSERT_EQ(dilithium_crypto_sign(&sig.s, msg, 32, good.sk), 0);
    sig.s.kind = 4;
    good.pk->kind = 4;
    EXPECT_EQ(dilithium_crypto_sign_open(msg, 32, &sig.s, good.pk), -2);
    good.pk->kind = 1;
}

TEST(DilithiumTest, SeededKeysAreReproducibleAndSecretsFollowTheSampler)
{
    const char seed[] = "correct horse battery staple";
    for (uint32_t kind = 0; kind <= 3; kind++) {
        Keys a, b;
        ASSERT_EQ(dilithium_crypto_sign_keypair(a.pk, a.sk, kind, seed, sizeof(seed)), 0);
        ASSERT_EQ(dilithium_crypto_sign_keypair(b.pk, b.sk, kind, seed, sizeof(seed)), 0);
        const dilithium_param_set_t &p = dilithium_params[kind];
        EXPECT_EQ(a.pk->kind, kind);
        EXPECT_EQ(a.sk->kind, kind);
        EXPECT_EQ(0, memcmp(a.pk->data, b.pk->data, p.public_key_bytes));
        EXPECT_EQ(0, memcmp(a.sk->data, b.sk->data, p.secret_key_bytes));
        // The secret key starts with rho, which is also how the public key starts.
        EXPECT_EQ(0, memcmp(a.pk->data, a.sk->data, 32));

        uint8_t rho[32], key[32], tr[48];
        static dilithium_polyvecl_t s1;
        static dilithium_polyveck_t s2, t0;
        dilithium_unpack_sk(rho, key, tr, &s1, &s2, &t0, a.sk->data, &p);
        // Kinds 0..2 draw 3-bit fields: coefficients in [ETA - 7, ETA]; kind 3 in [-3, 3].
        int32_t lo = kind == 3 ? -3 : int32_t(p.eta) - 7, hi = int32_t(p.eta);
        auto centred = [](uint32_t c) { return c > Q / 2 ? int32_t(c) - int32_t(Q) : int32_t(c); };
        for (uint32_t j = 0; j < p.l; j++)
            for (uint32_t c : s1.vec[j].coeffs) {
                int32_t v = centred(c % Q);
                ASSERT_TRUE(v >= lo && v <= hi) << "kind " << kind << " s1 " << v;
            }
        for (uint32_t i = 0; i < p.k; i++)
            for (uint32_t c : s2.vec[i].coeffs) {
                int32_t v = centred(c % Q);
                ASSERT_TRUE(v >= lo && v <= hi) << "kind " << kind << " s2 " << v;
            }
        // tr is SHAKE256 of the public key bytes (checked via a signature below).
    }
    Keys r1, r2;
    ASSERT_EQ(dilithium_crypto_sign_keypair(r1.pk, r1.sk, 1, nullptr, 0), 0);
    ASSERT_EQ(dilithium_crypto_sign_keypair(r2.pk, r2.sk, 1, seed, 0), 0);
    EXPECT_NE(0, memcmp(r1.pk->data, r2.pk->data, 1184)) << "no seed must mean random keys";
}

TEST(DilithiumTest, PinnedSeededKeysAndSignatures)
{
    // Regression pins (SHA-256 of the bytes): keys and signatures from a fixed seed must
    // never change, because a wallet restored from its seed has to find the same keys.
    struct { uint32_t kind; const char *pk, *sk, *sig; } pins[] = {
#include "dilithium_pins.inc"
    };
    const char seed[] = "vorteline dilithium pin";
    uint8_t msg[32];
    for (int i = 0; i < 32; i++)
        msg[i] = uint8_t(i * 7);
    for (auto &pin : pins) {
        Keys k;
        ASSERT_EQ(dilithium_crypto_sign_keypair(k.pk, k.sk, pin.kind, seed, sizeof(seed) - 1), 0);
        const dilithium_param_set_t &p = dilithium_params[pin.kind];
        Sig sig;
        ASSERT_EQ(dilithium_crypto_sign(&sig.s, msg, sizeof(msg), k.sk), 0);
        if (getenv("ZYR_PRINT_PINS")) {
            printf("    {%u, \"%s\",\n     \"%s\",\n     \"%s\"},\n", pin.kind,
                   s_digest(k.pk->data, p.public_key_bytes).c_str(), s_digest(k.sk->data, p.secret_key_bytes).c_str(),
                   s_digest(sig.s.sig_data, sig.s.sig_len).c_str());
            continue;
        }
        EXPECT_EQ(s_digest(k.pk->data, p.public_key_bytes), pin.pk) << "kind " << pin.kind;
        EXPECT_EQ(s_digest(k.sk->data, p.secret_key_bytes), pin.sk) << "kind " << pin.kind;
        EXPECT_EQ(s_digest(sig.s.sig_data, sig.s.sig_len), pin.sig) << "kind " << pin.kind;
    }
}

TEST(DilithiumTest, MatchesTheIndependentPythonModel)
{
    // tests/vectors/dilithium/make_dilithium_vectors.py: the same scheme over hashlib's
    // SHA-3 and SHAKE with schoolbook products; keys and signed messages must agree.
    std::ifstream f(zyr_test::vectors_dir() + "/dilithium/dilithium_vectors.txt");
    ASSERT_TRUE(f.good());
    auto unhex = [](const std::string &h) {
        std::vector<uint8_t> b;
        for (size_t i = 0; i + 1 < h.size(); i += 2)
            b.push_back(uint8_t(std::stoul(h.substr(i, 2), nullptr, 16)));
        return b;
    };
    int seen = 0;
    std::string w, seed, msg, pk, sk, sm;
    uint32_t kind;
    while (f >> w >> kind >> w >> seed >> w >> msg >> w >> pk >> w >> sk >> w >> sm) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        std::vector<uint8_t> s = unhex(seed), m = unhex(msg), wpk = unhex(pk), wsk = unhex(sk), wsm = unhex(sm);
        Keys k;
        ASSERT_EQ(dilithium_crypto_sign_keypair(k.pk, k.sk, kind, s.data(), s.size()), 0);
        const dilithium_param_set_t &p = dilithium_params[kind];
        ASSERT_EQ(wpk.size(), p.public_key_bytes);
        ASSERT_EQ(wsk.size(), p.secret_key_bytes);
        EXPECT_EQ(0, memcmp(k.pk->data, wpk.data(), wpk.size())) << "public key";
        EXPECT_EQ(0, memcmp(k.sk->data, wsk.data(), wsk.size())) << "secret key";
        Sig sig;
        ASSERT_EQ(dilithium_crypto_sign(&sig.s, m.data(), m.size(), k.sk), 0);
        ASSERT_EQ(sig.s.sig_len, wsm.size());
        EXPECT_EQ(0, memcmp(sig.s.sig_data, wsm.data(), wsm.size())) << "signed message";
        seen++;
    }
    EXPECT_EQ(seen, 4);
}

TEST(DilithiumTest, SignedMessageRoundTripAndTampering)
{
    uint8_t msg[32];
    for (int i = 0; i < 32; i++)
        msg[i] = uint8_t(0xA0 + i);
    for (uint32_t kind = 0; kind <= 3; kind++) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const dilithium_param_set_t &p = dilithium_params[kind];
        Keys k;
        ASSERT_EQ(dilithium_crypto_sign_keypair(k.pk, k.sk, kind, &kind, sizeof(kind)), 0);
        Sig sig;
        ASSERT_EQ(dilithium_crypto_sign(&sig.s, msg, sizeof(msg), k.sk), 0);
        EXPECT_EQ(sig.s.kind, kind);
        ASSERT_EQ(sig.s.sig_len, p.signature_bytes + 32u);
        EXPECT_EQ(0, memcmp(sig.s.sig_data + p.signature_bytes, msg, 32));
        EXPECT_EQ(dilithium_crypto_sign_open(msg, 32, &sig.s, k.pk), 0);

        // Deterministic: the same key and message give the same signed message.
        Sig again;
        ASSERT_EQ(dilithium_crypto_sign(&again.s, msg, sizeof(msg), k.sk), 0);
        EXPECT_EQ(0, memcmp(sig.s.sig_data, again.s.sig_data, size_t(sig.s.sig_len)));

        uint8_t m2[32];
        memcpy(m2, msg, 32);
        m2[5] ^= 0x04;
        EXPECT_EQ(dilithium_crypto_sign_open(m2, 32, &sig.s, k.pk), -7);

        // The carried copy must be the message: a changed copy gives another byte form
        // of the same signature, which is refused.
        sig.s.sig_data[p.signature_bytes + 3] ^= 0xFF;
        EXPECT_EQ(dilithium_crypto_sign_open(msg, 32, &sig.s, k.pk), -7);
        sig.s.sig_data[p.signature_bytes + 3] ^= 0xFF;

        // A bit in z, in the challenge bitmap, in a challenge sign: rejected.
        for (size_t at : {size_t(10), size_t(p.l * 640 + p.omega + p.k + 4), size_t(p.signature_bytes - 3)}) {
            sig.s.sig_data[at] ^= 0x01;
            EXPECT_NE(dilithium_crypto_sign_open(msg, 32, &sig.s, k.pk), 0) << "byte " << at;
            sig.s.sig_data[at] ^= 0x01;
        }
        for (size_t at : {size_t(0), size_t(40), size_t(p.public_key_bytes - 1)}) {
            k.pk->data[at] ^= 0x02;
            EXPECT_NE(dilithium_crypto_sign_open(msg, 32, &sig.s, k.pk), 0) << "pk byte " << at;
            k.pk->data[at] ^= 0x02;
        }

        // Lengths and kinds.
        sig.s.sig_len = p.signature_bytes - 1;
        EXPECT_EQ(dilithium_crypto_sign_open(msg, 32, &sig.s, k.pk), -3);
        sig.s.sig_len = p.signature_bytes + 33;
        EXPECT_EQ(dilithium_crypto_sign_open(msg, 32, &sig.s, k.pk), -4);
        sig.s.sig_len = p.signature_bytes + 32;
        sig.s.kind = (kind + 1) % 4;
        sig.s.sig_len = 1; // the kind check comes before any length check
        EXPECT_EQ(dilithium_crypto_sign_open(msg, 32, &sig.s, k.pk), -1);
        sig.s.kind = kind;
        sig.s.sig_len = p.signature_bytes + 32;
        EXPECT_EQ(dilithium_crypto_sign_open(msg, 32, &sig.s, k.pk), 0);

        // The empty message.
        Sig empty;
        ASSERT_EQ(dilithium_crypto_sign(&empty.s, nullptr, 0, k.sk), 0);
        EXPECT_EQ(empty.s.sig_len, p.signature_bytes);
        EXPECT_EQ(dilithium_crypto_sign_open(nullptr, 0, &empty.s, k.pk), 0);
    }
}

TEST(DilithiumTest, MalformedHintChallengeAndNormGiveTheirCodes)
{
    const uint32_t kind = 1;
    const dilithium_param_set_t &p = dilithium_params[kind];
    Keys k;
    ASSERT_EQ(dilithium_crypto_sign_keypair(k.pk, k.sk, kind, "hint", 4), 0);
    uint8_t msg[32] = {1, 2, 3};
    Sig sig;
    ASSERT_EQ(dilithium_crypto_sign(&sig.s, msg, 32, k.sk), 0);
    uint8_t *h = sig.s.sig_data + p.l * 640;       // positions
    uint8_t *cnt = h + p.omega;                    // running counts
    uint8_t *signs = cnt + p.k + 32;               // challenge sign word
    std::vector<uint8_t> orig(sig.s.sig_data, sig.s.sig_data + sig.s.sig_len);
    auto reset = [&]() { memcpy(sig.s.sig_data, orig.data(), orig.size()); };

    // Make a known hint layout: polynomial 0 holds positions 5 and 9, the rest none.
    auto layout = [&]() {
        memset(h, 0, p.omega + p.k);
        h[0] = 5;
        h[1] = 9;
        for (uint32_t i = 0; i < p.k; i++)
            cnt[i] = 2;
    };
    struct Case { const char *what; std::function<void()> spoil; int code; };
    std::vector<Case> cases = {
        {"descending positions", [&]() { layout(); h[0] = 9; h[1] = 5; }, -5},
        {"repeated position", [&]() { layout(); h[1] = 5; }, -5},
        {"count above OMEGA", [&]() { layout(); cnt[p.k - 1] = uint8_t(p.omega + 1); }, -5},
        {"count below the previous", [&]() { layout(); cnt[2] = 1; }, -5},
        {"nonzero after the last position", [&]() { layout(); h[p.omega - 1] = 7; }, -5},
        {"sign bit 60 set", [&]() { signs[7] |= 0x10; }, -5},
        {"sign bit 63 set", [&]() { signs[7] |= 0x80; }, -5},
        {"z field of twenty zero bits", [&]() { memset(sig.s.sig_data, 0, 3); }, -6},
        {"well-formed but wrong hint", [&]() { layout(); }, -7},
    };
    for (auto &c : cases) {
        reset();
        c.spoil();
        EXPECT_EQ(dilithium_crypto_sign_open(msg, 32, &sig.s, k.pk), c.code) << c.what;
    }
    reset();
    EXPECT_EQ(dilithium_crypto_sign_open(msg, 32, &sig.s, k.pk), 0);

    // The challenge has exactly 60 coefficients of +-1.
    static dilithium_polyvecl_t z;
    static dilithium_polyveck_t hv;
    dilithium_poly_t c;
    ASSERT_EQ(dilithium_unpack_sig(&z, &hv, &c, sig.s.sig_data, &p), 0);
    int nonzero = 0;
    for (uint32_t v : c.coeffs) {
        if (v) {
            nonzero++;
            EXPECT_TRUE(v == 1 || v == Q - 1);
        }
    }
    EXPECT_EQ(nonzero, 60);
    // Packing what was unpacked gives the same bytes.
    std::vector<uint8_t> repacked(p.signature_bytes);
    dilithium_pack_sig(repacked.data(), &z, &hv, &c, &p);
    EXPECT_EQ(0, memcmp(repacked.data(), sig.s.sig_data, p.signature_bytes));
}

TEST(DilithiumTest, TenThousandRandomMessagesPerKindSignAndVerify)
{
    // Rejection sampling has no bound of its own: this shows the loops end in practice.
    // One thread per kind (the calls are reentrant), which also shortens the run.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (uint32_t kind = 0; kind <= 3; kind++) {
        threads.emplace_back([kind, &failures]() {
            std::mt19937_64 rng(20171130 + kind);
            Keys k;
            if (dilithium_crypto_sign_keypair(k.pk, k.sk, kind, &kind, sizeof(kind)) != 0) {
                failures++;
                return;
            }
            for (int n = 0; n < 10000; n++) {
                uint8_t msg[32];
                for (auto &b : msg)
                    b = uint8_t(rng());
                Sig sig;
                if (dilithium_crypto_sign(&sig.s, msg, sizeof(msg), k.sk) != 0 ||
                    dilithium_crypto_sign_open(msg, sizeof(msg), &sig.s, k.pk) != 0) {
                    failures++;
                    return;
                }
            }
        });
    }
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
}

// A key deleted as its thread ends, after the thread's signing cache has gone (on the main
// thread, a static key holder deleted after the thread-local objects), finds the cache empty
// and deletes cleanly (a build with the address sanitizer reported the freed cache read).
TEST(DilithiumTest, AKeyDeletedAfterTheThreadsCacheIsGoneDeletesCleanly)
{
    int code = -100;
    std::thread t([&code]() {
        // Made before the first signature, so destroyed after the cache's owner.
        thread_local struct late_holder {
            Keys *keys = nullptr;
            ~late_holder() { delete keys; }
        } holder;
        holder.keys = new Keys;
        if (dilithium_crypto_sign_keypair(holder.keys->pk, holder.keys->sk, 1, "late", 4) != 0)
            return;
        uint8_t msg[32] = {7};
        Sig sig;
        code = dilithium_crypto_sign(&sig.s, msg, sizeof(msg), holder.keys->sk);
    });
    t.join();
    EXPECT_EQ(code, 0);
}

TEST(DilithiumTest, KeysAndKindsTakingTurnsOnOneThreadSignAsAFreshThreadDoes)
{
    // A thread keeps the last matrix it signed and verified with: keys of one kind and of
    // different kinds taking turns must each sign and verify as on a thread of their own.
    struct key {
        uint32_t kind;
        const char *seed;
    } keys[] = {{1, "turn a"}, {1, "turn b"}, {2, "turn c"}, {1, "turn a"}, {0, "turn d"}, {1, "turn b"}};
    uint8_t msg[32];
    for (int i = 0; i < 32; i++)
        msg[i] = uint8_t(3 * i + 1);
    auto sign_once = [&](const key &k, std::vector<uint8_t> &out, int &verified) {
        Keys kp;
        ASSERT_EQ(dilithium_crypto_sign_keypair(kp.pk, kp.sk, k.kind, k.seed, strlen(k.seed)), 0);
        Sig sig;
        ASSERT_EQ(dilithium_crypto_sign(&sig.s, msg, sizeof(msg), kp.sk), 0);
        out.assign(sig.s.sig_data, sig.s.sig_data + sig.s.sig_len);
        verified = dilithium_crypto_sign_open(msg, sizeof(msg), &sig.s, kp.pk);
    };
    std::vector<uint8_t> turns[6];
    int turn_codes[6];
    for (int i = 0; i < 6; i++)
        sign_once(keys[i], turns[i], turn_codes[i]);
    for (int i = 0; i < 6; i++) {
        std::vector<uint8_t> fresh;
        int code = -100;
        std::thread t([&]() { sign_once(keys[i], fresh, code); });
        t.join();
        EXPECT_EQ(turns[i], fresh) << "key " << i;
        EXPECT_EQ(turn_codes[i], 0) << "key " << i;
        EXPECT_EQ(code, 0) << "key " << i;
    }
    // A signature of one key does not pass under another key of the same kind after it.
    Keys a, b;
    ASSERT_EQ(dilithium_crypto_sign_keypair(a.pk, a.sk, 1, "turn a", 6), 0);
    ASSERT_EQ(dilithium_crypto_sign_keypair(b.pk, b.sk, 1, "turn b", 6), 0);
    Sig sa;
    ASSERT_EQ(dilithium_crypto_sign(&sa.s, msg, sizeof(msg), a.sk), 0);
    EXPECT_EQ(dilithium_crypto_sign_open(msg, sizeof(msg), &sa.s, a.pk), 0);
    EXPECT_NE(dilithium_crypto_sign_open(msg, sizeof(msg), &sa.s, b.pk), 0);
    EXPECT_EQ(dilithium_crypto_sign_open(msg, sizeof(msg), &sa.s, a.pk), 0);
}

TEST(DilithiumTest, KeysRewrittenInPlaceSignAndVerifyAsTheirNewBytes)
{
    // A thread keeps the last key it signed with and the last public key it checked, recognised
    // by their bytes: a key record whose bytes are overwritten with another key's (same place,
    // same kind, a single byte or all of them) must sign and verify as the new bytes say.
    uint8_t msg[32];
    for (int i = 0; i < 32; i++)
        msg[i] = uint8_t(5 * i + 2);
    const dilithium_param_set_t &p = dilithium_params[1];
    Keys a, b;
    ASSERT_EQ(dilithium_crypto_sign_keypair(a.pk, a.sk, 1, "place a", 7), 0);
    ASSERT_EQ(dilithium_crypto_sign_keypair(b.pk, b.sk, 1, "place b", 7), 0);
    auto sign = [&](const dilithium_privkey_t *sk) {
        Sig s;
        EXPECT_EQ(dilithium_crypto_sign(&s.s, msg, sizeof(msg), sk), 0);
        return std::vector<uint8_t>(s.s.sig_data, s.s.sig_data + s.s.sig_len);
    };
    auto verify = [&](const std::vector<uint8_t> &sig, const dilithium_pubkey_t *pk) {
        dilithium_sig_t s = {1, const_cast<uint8_t *>(sig.data()), sig.size()};
        return dilithium_crypto_sign_open(msg, sizeof(msg), &s, pk);
    };
    const std::vector<uint8_t> sig_a = sign(a.sk), sig_b = sign(b.sk);
    ASSERT_NE(sig_a, sig_b);
    const std::vector<uint8_t> sk_a(a.sk->data, a.sk->data + p.secret_key_bytes);
    const std::vector<uint8_t> pk_a(a.pk->data, a.pk->data + p.public_key_bytes);

    // Whole key replaced: a's record now holds b's bytes.
    EXPECT_EQ(sign(a.sk), sig_a);
    EXPECT_EQ(verify(sig_a, a.pk), 0);
    memcpy(a.sk->data, b.sk->data, p.secret_key_bytes);
    memcpy(a.pk->data, b.pk->data, p.public_key_bytes);
    EXPECT_EQ(sign(a.sk), sig_b);
    EXPECT_EQ(verify(sig_a, a.pk), -7);
    EXPECT_EQ(verify(sig_b, a.pk), 0);

    // One byte of t0 (the last part of the key) or of t1 changed: a different key.
    memcpy(a.sk->data, sk_a.data(), sk_a.size());
    memcpy(a.pk->data, pk_a.data(), pk_a.size());
    EXPECT_EQ(sign(a.sk), sig_a);
    EXPECT_EQ(verify(sig_a, a.pk), 0);
    // (A small change of t0 may leave the hints, and so the signature, as they were: the
    // signature of the changed key is compared with a thread's that never saw the old one.)
    auto sign_fresh = [&](const dilithium_privkey_t *sk) {
        std::vector<uint8_t> out;
        std::thread t([&] { out = sign(sk); });
        t.join();
        return out;
    };
    a.sk->data[p.secret_key_bytes - 1] ^= 0x01;
    EXPECT_EQ(sign(a.sk), sign_fresh(a.sk));
    a.sk->data[p.secret_key_bytes - 1] ^= 0x01;
    a.sk->data[2 * DILITHIUM_SEEDBYTES + DILITHIUM_CRHBYTES] ^= 0x01; // s1's first coefficient
    const std::vector<uint8_t> sig_s1 = sign(a.sk);
    EXPECT_NE(sig_s1, sig_a);
    EXPECT_EQ(sig_s1, sign_fresh(a.sk));
    a.pk->data[p.public_key_bytes - 1] ^= 0x01;
    EXPECT_EQ(verify(sig_a, a.pk), -7);
    memcpy(a.sk->data, sk_a.data(), sk_a.size());
    memcpy(a.pk->data, pk_a.data(), pk_a.size());
    EXPECT_EQ(sign(a.sk), sig_a);
    EXPECT_EQ(verify(sig_a, a.pk), 0);

    // Forgetting the thread's keys changes nothing the caller sees.
    dilithium_forget_thread_keys();
    EXPECT_EQ(sign(a.sk), sig_a);
    EXPECT_EQ(verify(sig_a, a.pk), 0);
}
