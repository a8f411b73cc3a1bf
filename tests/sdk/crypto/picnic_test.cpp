// Picnic: the LowMC instances and whole signatures of both transforms against an
// independent model (tests/vectors/picnic), parameter sets and sizes, seeded keys,
// deterministic signatures of both transforms, the serialised layout and the
// refusal of altered signatures.
#include "sdk/crypto/sig/picnic/picnic.h"
#include "sdk/core/zyr_sha3.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace zyr_picnic;

namespace {

#include "picnic_lowmc_vectors.inc"
#include "picnic_sign_vectors.inc"

std::string s_hex(const uint8_t *p, size_t n)
{
    static const char *x = "0123456789abcdef";
    std::string r;
    for (size_t i = 0; i < n; i++) {
        r += x[p[i] >> 4];
        r += x[p[i] & 15];
    }
    return r;
}

picnic_paramset_t s_params(uint32_t set)
{
    picnic_paramset_t p;
    EXPECT_EQ(get_param_set(set, &p), 0);
    return p;
}

struct Signature {
    picnic_paramset_t p;
    picnic_signature_t s = {};
    explicit Signature(const picnic_paramset_t &params) : p(params) { EXPECT_TRUE(allocateSignature(&s, &p)); }
    ~Signature() { freeSignature(&s, &p); }
};

// Signs msg with the key and returns the serialised signature.
std::vector<uint8_t> s_sign(const picnic_privatekey_t &sk, const std::string &msg)
{
    picnic_paramset_t p = s_params(sk.params);
    Signature sig(p);
    EXPECT_EQ(sign(sk.data, sk.pk.ciphertext, sk.pk.plaintext, (const uint8_t *)msg.data(), msg.size(), &sig.s, &p),
              0);
    std::vector<uint8_t> out(picnic_signature_size(sk.params));
    int n = serializeSignature(&sig.s, out.data(), out.size(), &p);
    EXPECT_GT(n, 0);
    out.resize(size_t(n > 0 ? n : 0));
    return out;
}

int s_verify(const picnic_publickey_t &pk, const std::vector<uint8_t> &bytes, const std::string &msg)
{
    picnic_paramset_t p = s_params(pk.params);
    Signature sig(p);
    if (deserializeSignature(&sig.s, bytes.data(), bytes.size(), &p) != 0)
        return -1;
    return verify(&sig.s, pk.ciphertext, pk.plaintext, (const uint8_t *)msg.data(), msg.size(), &p);
}

} // namespace

TEST(PicnicTest, LowMCInstancesMatchTheIndependentGenerator)
{
    const struct { uint32_t set; const char *tables, *cipher; } rows[] = {
        {1, s_lowmc_128_tables_sha3, s_lowmc_128_cipher},
        {3, s_lowmc_192_tables_sha3, s_lowmc_192_cipher},
        {5, s_lowmc_256_tables_sha3, s_lowmc_256_cipher}};
    for (const auto &r : rows) {
        picnic_paramset_t p = s_params(r.set);
        SCOPED_TRACE(p.state_bits);
        Keccak_HashInstance h;
        Keccak_HashInitialize_SHA3_256(&h);
        const size_t m = size_t(p.state_bits) * p.state_bytes;
        for (uint32_t i = 0; i < p.rounds; i++)
            Keccak_HashUpdate(&h, LMatrix(i, &p), 8 * m);
        for (uint32_t i = 0; i < p.rounds; i++)
            Keccak_HashUpdate(&h, RConstant(i, &p), 8 * p.state_bytes);
        for (uint32_t i = 0; i <= p.rounds; i++)
            Keccak_HashUpdate(&h, KMatrix(i, &p), 8 * m);
        uint8_t d[32];
        Keccak_HashFinal(&h, d);
        EXPECT_EQ(s_hex(d, 32), r.tables);

        uint8_t key[32], plain[32], out[32];
        for (uint32_t i = 0; i < p.state_bytes; i++) {
            key[i] = uint8_t(i + 1);
            plain[i] = uint8_t(0x80 + i);
        }
        LowMCEnc(plain, out, key, &p);
        EXPECT_EQ(s_hex(out, p.state_bytes), r.cipher);
        LowMCEnc(plain, plain, key, &p); // in place
        EXPECT_EQ(s_hex(plain, p.state_bytes), r.cipher);
    }
    picnic_paramset_t p = s_params(1);
    EXPECT_EQ(s_hex(RConstant(0, &p), 4), "59040f95");
}

// Signing and verifying change together, so only another implementation's bytes show that
// the commitments, the challenge and the proof encoding are what other signers produce.
TEST(PicnicTest, SignaturesMatchTheIndependentModel)
{
    const struct { uint32_t set; size_t size; const char *challenge, *first_proof, *sha3; } rows[] = {
        {1, s_sign_1_size, s_sign_1_challenge, s_sign_1_first_proof, s_sign_1_sha3},
        {2, s_sign_2_size, s_sign_2_challenge, s_sign_2_first_proof, s_sign_2_sha3}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.set);
        picnic_paramset_t p = s_params(r.set);
        picnic_privatekey_t sk = {};
        sk.params = sk.pk.params = r.set;
        ASSERT_EQ(std::strlen(s_sign_secret), p.state_bytes);
        ASSERT_EQ(std::strlen(s_sign_plain), p.state_bytes);
        std::memcpy(sk.data, s_sign_secret, p.state_bytes);
        std::memcpy(sk.pk.plaintext, s_sign_plain, p.state_bytes);
        LowMCEnc(sk.pk.plaintext, sk.pk.ciphertext, sk.data, &p);
        ASSERT_EQ(s_hex(sk.pk.ciphertext, p.state_bytes), s_sign_cipher);

        const std::vector<uint8_t> sig = s_sign(sk, s_sign_message);
        ASSERT_EQ(sig.size(), r.size);
        const size_t challenge_bytes = std::strlen(r.challenge) / 2;
        EXPECT_EQ(s_hex(sig.data(), challenge_bytes), r.challenge);
        ASSERT_GE(sig.size(), challenge_bytes + std::strlen(r.first_proof) / 2);
        EXPECT_EQ(s_hex(sig.data() + challenge_bytes, std::strlen(r.first_proof) / 2), r.first_proof);
        uint8_t d[32];
        SHA3_256(d, sig.data(), sig.size());
        EXPECT_EQ(s_hex(d, sizeof(d)), r.sha3);
        EXPECT_EQ(s_verify(sk.pk, sig, s_sign_message), 0);
    }
}

TEST(PicnicTest, ParameterSetsNamesAndSizes)
{
    const struct { const char *name; uint32_t and_bytes, g, gi; size_t max; } rows[] = {
        {"Picnic_L1_FS", 75, 0, 0, 34000},      {"Picnic_L1_UR", 75, 91, 107, 53929},
        {"Picnic_L3_FS", 113, 0, 0, 76740},     {"Picnic_L3_UR", 113, 137, 161, 121813},
        {"Picnic_L5_FS", 143, 0, 0, 132824},    {"Picnic_L5_UR", 143, 175, 207, 209474}};
    for (uint32_t set = 1; set <= 6; set++) {
        const auto &r = rows[set - 1];
        picnic_paramset_t p = s_params(set);
        EXPECT_STREQ(picnic_get_param_name(set), r.name);
        EXPECT_EQ(p.and_bytes, r.and_bytes);
        EXPECT_EQ(p.unruh_g_bytes, r.g);
        EXPECT_EQ(p.unruh_g_input_bytes, r.gi);
        EXPECT_EQ(p.transform, set % 2 == 0 ? 1u : 0u);
        EXPECT_EQ(picnic_signature_size(set), r.max);
    }
    EXPECT_STREQ(picnic_get_param_name(7), "Unknown parameter set");
    EXPECT_EQ(picnic_signature_size(0), 209474u);
    picnic_paramset_t p;
    EXPECT_EQ(get_param_set(7, &p), -1);
    EXPECT_EQ(p.rounds, 0u);
    EXPECT_EQ(numBytes(0), 0u);
    EXPECT_EQ(numBytes(438), 55u);
}

TEST(PicnicTest, SeededKeysAreRepeatableAndThePlaintextIsNotTheSecret)
{
    for (uint32_t set : {1u, 3u, 5u}) {
        SCOPED_TRACE(set);
        picnic_privatekey_t a, b, c;
        picnic_publickey_t pa, pb, pc;
        ASSERT_EQ(picnic_keys_gen(&a, &pa, set, "seed", 4), 0);
        ASSERT_EQ(picnic_keys_gen(&b, &pb, set, "seed", 4), 0);
        ASSERT_EQ(picnic_keys_gen(&c, &pc, set, nullptr, 0), 0);
        EXPECT_EQ(memcmp(&a, &b, sizeof(a)), 0);
        EXPECT_NE(memcmp(&a, &c, sizeof(a)), 0);
        EXPECT_EQ(memcmp(&a.pk, &pa, sizeof(pa)), 0);
        const uint32_t sb = s_params(set).state_bytes;
        EXPECT_NE(memcmp(pa.plaintext, a.data, sb), 0);
        // Unused tails stay zero.
        for (uint32_t i = sb; i < 32; i++)
            ASSERT_EQ(a.data[i] | pa.plaintext[i] | pa.ciphertext[i], 0);
        EXPECT_EQ(picnic_validate_keypair(&a, &pa), 0);
        EXPECT_EQ(picnic_validate_keypair(&c, &pa), -1);
        picnic_privatekey_t other = a;
        other.params = set + 1;
        EXPECT_EQ(picnic_validate_keypair(&other, &pa), -1);
    }
    picnic_privatekey_t k;
    picnic_publickey_t pk;
    EXPECT_EQ(picnic_keys_gen(&k, &pk, 7, "seed", 4), -1);
    // SHAKE128 of the seed is the 128-bit secret key.
    uint8_t want[16];
    SHAKE128(want, 16, (const uint8_t *)"seed", 4);
    ASSERT_EQ(picnic_keys_gen(&k, &pk, 1, "seed", 4), 0);
    EXPECT_EQ(memcmp(k.data, want, 16), 0);
}

TEST(PicnicTest, FiatShamirSignaturesAreDeterministicAndRefuseAlterations)
{
    picnic_privatekey_t sk;
    picnic_publickey_t pk;
    ASSERT_EQ(picnic_keys_gen(&sk, &pk, 1, "fs key", 6), 0);
    const picnic_paramset_t p = s_params(1);
    std::vector<uint8_t> sig = s_sign(sk, "hello");
    EXPECT_EQ(sig, s_sign(sk, "hello")) << "same message, same signature";
    EXPECT_NE(sig, s_sign(sk, "hello!"));
    // Size: 34000 less state_bytes for every zero challenge.
    size_t zeros = 0;
    for (uint32_t i = 0; i < p.repetitions; i++)
        zeros += getChallenge(sig.data(), i) == 0;
    EXPECT_EQ(sig.size(), 34000 - 16 * zeros);
    EXPECT_LT(sig.size(), 34000u);
    EXPECT_EQ(s_verify(pk, sig, "hello"), 0);
    EXPECT_EQ(s_verify(pk, sig, "hellO"), 1);
    // Trailing bytes (the key type's zero padding) are ignored.
    std::vector<uint8_t> padded = sig;
    padded.resize(34000, 0);
    EXPECT_EQ(s_verify(pk, padded, "hello"), 0);

    // Flipped bits over the whole signature, a bounded spread of them.
    for (size_t bit = 0; bit < sig.size() * 8; bit += 4441) {
        std::vector<uint8_t> bad = sig;
        bad[bit / 8] ^= uint8_t(1u << (bit % 8));
        EXPECT_NE(s_verify(pk, bad, "hello"), 0) << bit;
    }
    // The fields of repetition 0 one by one: commitment, communicated bits, seeds, input share.
    const size_t cb = numBytes(2 * size_t(p.repetitions));
    for (size_t off : {size_t(0), size_t(32), size_t(32 + 75), size_t(32 + 75 + 16), size_t(32 + 75 + 32)}) {
        if (off == 32 + 75 + 32 && getChallenge(sig.data(), 0) == 0)
            continue;
        std::vector<uint8_t> bad = sig;
        bad[cb + off] ^= 0x01;
        EXPECT_EQ(s_verify(pk, bad, "hello"), 1) << off;
    }
    // A challenge pair of value 3 is malformed; short input and short buffers are refused.
    std::vector<uint8_t> bad = sig;
    setBit(bad.data(), 0, 1);
    setBit(bad.data(), 1, 1);
    EXPECT_EQ(s_verify(pk, bad, "hello"), -1);
    bad.assign(sig.begin(), sig.end() - 1);
    EXPECT_EQ(s_verify(pk, bad, "hello"), -1);
    Signature s(p);
    ASSERT_EQ(deserializeSignature(&s.s, sig.data(), sig.size(), &p), 0);
    std::vector<uint8_t> out(34000);
    EXPECT_EQ(serializeSignature(&s.s, out.data(), 33999, &p), -1);
    EXPECT_EQ(serializeSignature(&s.s, out.data(), out.size(), &p), int(sig.size()));
    out.resize(sig.size());
    EXPECT_EQ(out, sig);
}

TEST(PicnicTest, UnruhSignaturesHaveTheirFixedSize)
{
    picnic_privatekey_t sk;
    picnic_publickey_t pk;
    ASSERT_EQ(picnic_keys_gen(&sk, &pk, 2, "ur key", 6), 0);
    std::vector<uint8_t> sig = s_sign(sk, "unruh");
    EXPECT_EQ(sig.size(), 53929u);
    EXPECT_EQ(s_verify(pk, sig, "unruh"), 0);
    EXPECT_EQ(s_verify(pk, sig, "unruH"), 1);
    // Same key bytes under set 1: same seeds, but the challenge also covers the G values.
    picnic_privatekey_t sk1 = sk;
    sk1.params = sk1.pk.params = 1;
    std::vector<uint8_t> fs = s_sign(sk1, "unruh");
    EXPECT_NE(std::vector<uint8_t>(fs.begin(), fs.begin() + 55), std::vector<uint8_t>(sig.begin(), sig.begin() + 55));
    for (size_t bit = 0; bit < sig.size() * 8; bit += 7001) {
        std::vector<uint8_t> bad = sig;
        bad[bit / 8] ^= uint8_t(1u << (bit % 8));
        EXPECT_NE(s_verify(pk, bad, "unruh"), 0) << bit;
    }
}

TEST(PicnicTest, LargerStatesSignAndVerify)
{
    for (uint32_t set : {3u, 6u}) {
        SCOPED_TRACE(set);
        picnic_privatekey_t sk;
        picnic_publickey_t pk;
        ASSERT_EQ(picnic_keys_gen(&sk, &pk, set, "big", 3), 0);
        std::vector<uint8_t> sig = s_sign(sk, "m");
        EXPECT_LE(sig.size(), picnic_signature_size(set));
        EXPECT_EQ(s_verify(pk, sig, "m"), 0);
        sig[sig.size() / 2] ^= 4;
        EXPECT_NE(s_verify(pk, sig, "m"), 0);
    }
}
