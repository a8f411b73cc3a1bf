// Kuznyechik and GOST 28147-89 kernels against the examples of GOST R 34.12-2015
// and GOST R 34.13-2015, and the OFB context rules.
#include "sdk/crypto/cipher/zyr_gost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Decodes pairs of hex digits into bytes, so "4ee9" becomes 4e, e9; an odd last digit is ignored.
std::vector<uint8_t> H(const std::string &hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back((uint8_t)std::stoul(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Each key is 64 hex digits, 32 bytes. This one serves the Kuznyechik functions, the next one the
// GOST 28147-89 functions.
const std::string kKey14 = "8899aabbccddeeff0011223344556677fedcba98765432100123456789abcdef";
const std::string kKey89 = "ffeeddccbbaa99887766554433221100f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff";

// Each transform is checked on a standard example and then undone by its inverse, so an error in
// either direction shows up.
TEST(GostKuznyechikTest, KernelsMatchStandardExamples) {
    uint8_t out[16];
    auto in = H("ffeeddccbbaa99881122334455667700");
    ASSERT_EQ(funcS(in.data(), out, nullptr), 0);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 16), H("b66cd8887d38e8d77765aeea0c9a7efc"));
    uint8_t back[16];
    funcReverseS(out, back, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 16), in);

    in = H("00000000000000000000000000000100");
    // R shifts the block one byte to the right and puts a linear mix of all 16 bytes in front. The
    // 01 moves from byte 14 to byte 15, and its coefficient 0x94 becomes byte 0.
    funcR(in.data(), out, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 16), H("94000000000000000000000000000001"));
    funcReverseR(out, back, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 16), in);

    in = H("64a59400000000000000000000000000");
    // L is sixteen rounds of R, so each output byte depends on the whole block.
    funcL(in.data(), out, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 16), H("d456584dd0e3e84cc3166e4b7fa2890d"));
    funcReverseL(out, back, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 16), in);

    // A null operand is reported as -1 instead of being read.
    EXPECT_EQ(funcX(nullptr, in.data(), out, nullptr), -1);
    EXPECT_EQ(funcLSX(in.data(), nullptr, out, nullptr), -1);
}

TEST(GostKuznyechikTest, BlockCipherExample) {
    // Ten round keys of 16 bytes each.
    uint8_t rk[160], out[16], back[16];
    auto key = H(kKey14);
    ASSERT_EQ(ExpandKey(key.data(), rk, nullptr), 0);
    // Round keys 1, 2 are the key halves; 3 and 10 as printed by the standard.
    EXPECT_EQ(std::vector<uint8_t>(rk + 32, rk + 48), H("db31485315694343228d6aef8cc78c44"));
    // Round key i starts at 16 * (i - 1), so the tenth begins at byte 144.
    EXPECT_EQ(std::vector<uint8_t>(rk + 144, rk + 160), H("72e9dd7416bcf45b755dbaa88e4a4043"));
    auto pt = H("1122334455667700ffeeddccbbaa9988");
    ASSERT_EQ(Encrypt_14(pt.data(), out, rk, nullptr), 0);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 16), H("7f679d90bebc24305a468d42b9d4edcd"));
    // The same schedule serves both directions; decryption needs no separate key preparation.
    ASSERT_EQ(Decrypt_14(out, back, rk, nullptr), 0);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 16), pt);
    EXPECT_EQ(ExpandKey(nullptr, rk, nullptr), -1);
    EXPECT_EQ(Encrypt_14(pt.data(), nullptr, rk, nullptr), -1);
}

TEST(GostKuznyechikTest, FeistelStepInPlace) {
    auto k1 = H("00112233445566778899aabbccddeeff"), k2 = H("ffeeddccbbaa99887766554433221100");
    auto c = H("6ea276726c487ab85d27bd10dd849401");
    // Kept because the call below overwrites k1, and the old value is what k2 must become.
    auto old_k1 = k1;
    uint8_t expect1[16], t[16];
    // The expected half, LSX of k1 under the constant and then XORed with k2, has to be computed
    // before funcF replaces its inputs.
    funcLSX(k1.data(), c.data(), t, nullptr);
    funcX(t, k2.data(), expect1, nullptr);
    // The outputs are the input arrays themselves, so the step must finish with the old k1 before
    // storing the new one.
    ASSERT_EQ(funcF(k1.data(), k2.data(), c.data(), k1.data(), k2.data(), nullptr), 0);
    EXPECT_EQ(k2, old_k1);
    EXPECT_EQ(k1, std::vector<uint8_t>(expect1, expect1 + 16));
}

TEST(GostMagmaTest, SubstitutionAndBlockExample) {
    // The chain of t-examples of the standard.
    EXPECT_EQ(funcT(0xfdb97531u, nullptr), 0x2a196f34u);
    // Each result is the input of the next example, as in the standard.
    EXPECT_EQ(funcT(0x2a196f34u, nullptr), 0xebd9f03au);
    EXPECT_EQ(funcT(0xebd9f03au, nullptr), 0xb039bb3du);
    EXPECT_EQ(funcT(0xb039bb3du, nullptr), 0x68695433u);
    // funcT(0): nibble k is the first entry of row k.
    EXPECT_EQ(funcT(0, nullptr), 0x1857cb6cu);

    auto key = H(kKey89), pt = H("fedcba9876543210");
    uint8_t out[8], back[8];
    // Encrypt_89 takes the 32-byte key directly, with no expansion call as for Kuznyechik, and
    // works on blocks of 8 bytes.
    ASSERT_EQ(Encrypt_89(pt.data(), out, key.data(), nullptr), 0);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), H("4ee901e5c2d8ca3d"));
    ASSERT_EQ(Decrypt_89(out, back, key.data(), nullptr), 0);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 8), pt);
    EXPECT_EQ(Encrypt_89(nullptr, out, key.data(), nullptr), -1);
}

TEST(GostOfbTest, KuznyechikStandardExample) {
    auto key = H(kKey14);
    // 32 bytes of IV make a register of two blocks, so the first two keystream blocks come from
    // the two IV halves and the third from encrypting the first keystream block.
    auto iv = H("1234567890abcef0a1b2c3d4e5f0011223344556677889901213141516171819");
    auto pt = H("1122334455667700ffeeddccbbaa998800112233445566778899aabbcceeff0a"
                "112233445566778899aabbcceeff0a002233445566778899aabbcceeff0a0011");
    auto ct = H("81800a59b1842b24ff1f795e897abd95ed5b47a7048cfab48fb521369d9326bf"
                "66a257ac3ca0b8b1c80fe7fc10288a13203ebbc066138660a0292243f6903150");
    zyr_ofb_context_t ctx{};
    ASSERT_EQ(init_ofb_14(key.data(), &ctx, 16, iv.data(), iv.size(), nullptr, nullptr), 0);
    std::vector<uint8_t> out(pt.size());
    // In two whole-block pieces: the register carries across calls.
    ASSERT_EQ(crypt_ofb(&ctx, pt.data(), out.data(), 32), 0);
    // This piece starts at the third block, whose keystream depends on output from the first call.
    // A register reset between calls would spoil everything from here on.
    ASSERT_EQ(crypt_ofb(&ctx, pt.data() + 32, out.data() + 32, 32), 0);
    free_ofb(&ctx);
    EXPECT_EQ(out, ct);
    // Freeing clears the pointers as well as releasing the memory, so the context does not keep
    // stale addresses.
    EXPECT_EQ(ctx.reg, nullptr);
    EXPECT_EQ(ctx.keys, nullptr);
}

TEST(GostOfbTest, MagmaStandardExample) {
    auto key = H(kKey89);
    // 16 bytes of IV are again two blocks here, as the block is 8 bytes long.
    auto iv = H("1234567890abcdef234567890abcdef1");
    auto pt = H("92def06b3c130a59db54c704f8189d204a98fb2e67a8024c8912409b17b57e41");
    auto ct = H("db37e0e266903c830d46644c1f9a089ca0f83062430e327ec824efb8bd4fdb05");
    zyr_ofb_context_t ctx{};
    ASSERT_EQ(init_ofb_89(key.data(), &ctx, 8, iv.data(), iv.size(), nullptr, nullptr), 0);
    std::vector<uint8_t> out(pt.size());
    // All four blocks go through in one call, so the register is updated within the call and not
    // just between calls.
    ASSERT_EQ(crypt_ofb(&ctx, pt.data(), out.data(), out.size()), 0);
    free_ofb(&ctx);
    EXPECT_EQ(out, ct);
}

TEST(GostOfbTest, ContextArgumentRules) {
    auto key = H(kKey14);
    // 32 bytes cover the largest m in the table, so no case reads past the IV.
    std::vector<uint8_t> iv(32, 7);
    // s must lie between 1 and the block size, and m must be a nonzero multiple of the block size.
    // For 16-byte blocks s = 17 and m = 24 fail; for 8-byte blocks s = 9 and m = 12 do.
    struct Case {
        bool kuzn;
        uint64_t s, m;
        int rc;
    } cases[] = {
        {true, 0, 16, -1},  {true, 17, 16, -1}, {true, 16, 0, -1},  {true, 16, 24, -1},
        {true, 16, 16, 0},  {true, 16, 32, 0},  {false, 9, 8, -1},  {false, 8, 12, -1},
        {false, 8, 8, 0},   {false, 0, 8, -1},  {false, 8, 16, 0},
    };
    for (const auto &c : cases) {
        zyr_ofb_context_t ctx{};
        int rc = c.kuzn ? init_ofb_14(key.data(), &ctx, c.s, iv.data(), c.m, nullptr, nullptr)
                        : init_ofb_89(key.data(), &ctx, c.s, iv.data(), c.m, nullptr, nullptr);
        EXPECT_EQ(rc, c.rc) << (c.kuzn ? "kuzn" : "gost") << " s=" << c.s << " m=" << c.m;
        // Also runs after a refused initialisation, where the context started out zeroed.
        free_ofb(&ctx);
    }
    EXPECT_EQ(init_ofb_14(nullptr, nullptr, 16, iv.data(), 16, nullptr, nullptr), -1);
    // Freeing a null context is allowed and does nothing.
    free_ofb(nullptr);
}

TEST(GostOfbTest, PartialBlockClosesContextAndRoundTrips) {
    auto key = H(kKey14);
    // 20 bytes are one full block and a 4-byte tail.
    std::vector<uint8_t> iv(16, 0x5a), pt(20), ct(20), back(20);
    for (size_t i = 0; i < pt.size(); i++)
        pt[i] = (uint8_t)(i * 13 + 1);
    zyr_ofb_context_t ctx{};
    ASSERT_EQ(init_ofb_14(key.data(), &ctx, 16, iv.data(), 16, nullptr, nullptr), 0);
    ASSERT_EQ(crypt_ofb(&ctx, pt.data(), ct.data(), 20), 0);
    // The tail used part of a keystream block, so the stream cannot be continued. s drops to 0 to
    // mark this, and the next call is refused even for a full block.
    EXPECT_EQ(ctx.s, 0u);
    EXPECT_EQ(decrypt_ofb(&ctx, ct.data(), back.data(), 16), -1);
    free_ofb(&ctx);

    // A freed context can be initialised again. Starting from the same IV reproduces the
    // keystream, which decryption XORs onto the ciphertext.
    ASSERT_EQ(init_ofb_14(key.data(), &ctx, 16, iv.data(), 16, nullptr, nullptr), 0);
    ASSERT_EQ(decrypt_ofb(&ctx, ct.data(), back.data(), 20), 0);
    free_ofb(&ctx);
    EXPECT_EQ(back, pt);
    // The round trip alone would also pass if both calls merely copied their input.
    EXPECT_NE(ct, pt);

    ASSERT_EQ(init_ofb_89(key.data(), &ctx, 8, iv.data(), 8, nullptr, nullptr), 0);
    // A length of 0 is an error here, not an empty success.
    EXPECT_EQ(crypt_ofb(&ctx, pt.data(), ct.data(), 0), -1);
    EXPECT_EQ(crypt_ofb(&ctx, nullptr, ct.data(), 4), -1);
    free_ofb(&ctx);
}

}  // namespace
