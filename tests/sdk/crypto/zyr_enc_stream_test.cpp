// SALSA2012, SEED_OFB, BF_OFB and BF_CBC key types through the key framework:
// derivations and ciphertexts against independent tools
// (tests/vectors/stream), envelope sizes, refused input and failed IV draws.
#include "kem/kem_test_support.h"
#include "keys_test_support.h"
#include "sdk/crypto/zyr_enc_key.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <gtest/gtest.h>

#include <cstring>

#include "../../vectors/stream/stream_key_types_vectors.inc"

namespace {

using keys_test::from_hex;
using keys_test::KeyPtr;
using keys_test::LogCapture;
using keys_test::to_hex;
using kem_test::ScriptedRandom;
using Bytes = std::vector<uint8_t>;

// Builds keys from vector material, runs the encrypt and decrypt callbacks stored in the key
// object and compares the results with expected hex. Encryption draws its own IV, so the helpers
// script the random source to make ciphertexts repeatable. The IV travels at the front of the
// envelope, which lets decryption work from the ciphertext alone. Output buffers belong to the
// caller and go to free, and a returned size of 0 means failure.
struct Vec {
    const char *kex, *seed, *iv, *pt, *key, *ct;
};

// Empty material is passed as a null pointer with size 0, so a test can leave the seed out with
// {}. The returned pointer owns the key.
KeyPtr gen(zyr_enc_key_type_t type, const Bytes &kex, const Bytes &seed, size_t key_size = 32)
{
    return KeyPtr(zyr_enc_key_new_generate(type, kex.empty() ? nullptr : kex.data(), kex.size(),
                                           seed.empty() ? nullptr : seed.data(), seed.size(), key_size));
}

// enc with the given IV as the random draw; empty on failure.
Bytes enc_with_iv(zyr_enc_key_t *k, const Bytes &iv, const Bytes &pt)
{
    ScriptedRandom rnd({iv});
    void *out = nullptr;
    size_t n = k->enc(k, pt.data(), pt.size(), &out);
    // On failure n is 0 and out is still null, so this builds an empty vector and the free below
    // does nothing.
    Bytes r((uint8_t *)out, (uint8_t *)out + n);
    free(out);
    return r;
}

Bytes dec(zyr_enc_key_t *k, const Bytes &ct)
{
    void *out = nullptr;
    size_t n = k->dec(k, ct.data(), ct.size(), &out);
    Bytes r((uint8_t *)out, (uint8_t *)out + n);
    if (!n) {
        EXPECT_EQ(out, nullptr);
    }
    free(out);
    return r;
}

// The key of a Blowfish key object replaced by the schedule of a given raw key.
void set_bf_key(zyr_enc_key_t *k, const Bytes &raw)
{
    // Writes into the schedule the key object already holds, so the key must have been generated
    // as a Blowfish type first. private_key_size stays as it was.
    BF_set_key((BF_KEY *)k->private_key, (int)raw.size(), raw.data());
}

} // namespace

TEST(StreamKeyTypes, DerivationsAndCiphertextsMatchIndependentTools)
{
    struct {
        zyr_enc_key_type_t type;
        std::vector<Vec> vecs;
    } groups[] = {{ZYR_ENC_KEY_TYPE_SALSA2012, {SALSA2012_VECTORS}}, {ZYR_ENC_KEY_TYPE_SEED_OFB, {SEED_OFB_VECTORS}}};
    for (const auto &g : groups)
        for (const auto &v : g.vecs) {
            SCOPED_TRACE(zyr_enc_get_type_name(g.type));
            KeyPtr k = gen(g.type, from_hex(v.kex), from_hex(v.seed));
            // Two hex digits make one byte, so a 64-digit key string means 32 bytes. A mismatch
            // stops the test before the bytes are compared.
            ASSERT_EQ(k->private_key_size, strlen(v.key) / 2);
            EXPECT_EQ(to_hex(keys_test::bytes(k->private_key, k->private_key_size)), v.key);
            EXPECT_EQ(to_hex(enc_with_iv(k.get(), from_hex(v.iv), from_hex(v.pt))), v.ct);
            EXPECT_EQ(to_hex(dec(k.get(), from_hex(v.ct))), v.pt);
        }
    struct {
        const char *kex, *seed, *digest;
    } digests[] = {BF_DIGEST_VECTORS};
    for (const auto &d : digests) {
        KeyPtr k = gen(ZYR_ENC_KEY_TYPE_BF_CBC, from_hex(d.kex), from_hex(d.seed));
        BF_KEY want;
        Bytes digest = from_hex(d.digest);
        // The vectors give the digest, but the key object stores the expanded schedule, so the
        // expected schedule is built from the digest with OpenSSL.
        BF_set_key(&want, (int)digest.size(), digest.data());
        // The memcmp below reads sizeof want bytes from the key, so the size has to be settled
        // first.
        ASSERT_EQ(k->private_key_size, sizeof want);
        EXPECT_EQ(memcmp(k->private_key, &want, sizeof want), 0);
    }
    struct {
        const char *iv, *pt, *ofb, *cbc;
    } bf[] = {BF_VECTORS};
    // This material only gets a schedule allocated. set_bf_key overwrites it, so the cipher
    // vectors do not depend on the derivation checked above.
    KeyPtr ofb = gen(ZYR_ENC_KEY_TYPE_BF_OFB, from_hex("aa"), {});
    KeyPtr cbc = gen(ZYR_ENC_KEY_TYPE_BF_CBC, from_hex("aa"), {});
    set_bf_key(ofb.get(), from_hex(BF_TEST_KEY));
    set_bf_key(cbc.get(), from_hex(BF_TEST_KEY));
    for (const auto &v : bf) {
        EXPECT_EQ(to_hex(enc_with_iv(ofb.get(), from_hex(v.iv), from_hex(v.pt))), v.ofb);
        EXPECT_EQ(to_hex(dec(ofb.get(), from_hex(v.ofb))), v.pt);
        EXPECT_EQ(to_hex(enc_with_iv(cbc.get(), from_hex(v.iv), from_hex(v.pt))), v.cbc);
        EXPECT_EQ(to_hex(dec(cbc.get(), from_hex(v.cbc))), v.pt);
    }
}

TEST(StreamKeyTypes, EnvelopeSizesAndShortInput)
{
    // {type, plaintext size, ciphertext size, shortest refused ciphertext}
    struct {
        zyr_enc_key_type_t type;
        // The stream types add just the IV: 5 + 8 = 13 and 1 + 16 = 17. BF_CBC also adds at least
        // five trailer bytes and fills up to 8-byte blocks: 3 + 5 = 8 gives 8 + 8 = 16, 4 + 5 = 9
        // gives 8 + 16 = 24, and 11 + 5 = 16 still gives 24.
        size_t pt, ct, refused;
    } cases[] = {
        {ZYR_ENC_KEY_TYPE_SALSA2012, 5, 13, 8}, {ZYR_ENC_KEY_TYPE_SEED_OFB, 1, 17, 16},
        {ZYR_ENC_KEY_TYPE_BF_OFB, 1, 9, 8},     {ZYR_ENC_KEY_TYPE_BF_CBC, 3, 16, 8},
        {ZYR_ENC_KEY_TYPE_BF_CBC, 4, 24, 12},   {ZYR_ENC_KEY_TYPE_BF_CBC, 11, 24, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(zyr_enc_get_type_name(c.type)) + " " + std::to_string(c.pt));
        KeyPtr k = gen(c.type, from_hex("0102"), from_hex("03"));
        Bytes pt(c.pt, 0x5A);
        void *out = nullptr;
        size_t n = k->enc(k.get(), pt.data(), pt.size(), &out);
        EXPECT_EQ(n, c.ct);
        // The size function must agree with the real output, because callers use it to size a
        // buffer before encrypting.
        EXPECT_EQ(zyr_enc_key_get_enc_size(c.type, c.pt), c.ct);
        Bytes ct((uint8_t *)out, (uint8_t *)out + n);
        free(out);
        EXPECT_EQ(dec(k.get(), ct), pt);
        // Through the framework's raw channel calls too.
        Bytes back(ct.size());
        EXPECT_EQ(zyr_enc_decode(k.get(), ct.data(), ct.size(), back.data(), back.size(), ZYR_ENC_DATA_RAW),
                  c.pt);
        LogCapture log;
        // Sizes 8 and 16 are a bare IV with no text behind it; for BF_CBC, 12 and 20 leave a
        // partial block after the IV.
        EXPECT_TRUE(dec(k.get(), Bytes(c.refused, 1)).empty());
        // Empty plaintext is refused. out still holds the pointer released above, so only the
        // returned size is looked at.
        EXPECT_EQ(k->enc(k.get(), pt.data(), 0, &out), 0u);
    }
}

TEST(StreamKeyTypes, FreshNonceEveryMessageAndFailedDrawMakesNothing)
{
    KeyPtr k = gen(ZYR_ENC_KEY_TYPE_SALSA2012, from_hex("01"), {});
    Bytes pt(5, 7);
    void *a = nullptr, *b = nullptr;
    ASSERT_EQ(k->enc(k.get(), pt.data(), 5, &a), 13u);
    ASSERT_EQ(k->enc(k.get(), pt.data(), 5, &b), 13u);
    // The first 8 bytes are the nonce, drawn anew by each call even though key and text are the
    // same.
    EXPECT_NE(memcmp(a, b, 8), 0);
    // Another nonce, another key stream: the two ciphertexts of one text differ. (Compared
    // whole: each single byte matches by chance once in 256, five of them in about 2 % of runs.)
    EXPECT_NE(memcmp((uint8_t *)a + 8, (uint8_t *)b + 8, 5), 0);
    free(a);
    free(b);

    // The GOST types draw their IVs from the same source.
    for (auto type : {ZYR_ENC_KEY_TYPE_SALSA2012, ZYR_ENC_KEY_TYPE_SEED_OFB, ZYR_ENC_KEY_TYPE_BF_OFB,
                      ZYR_ENC_KEY_TYPE_BF_CBC, ZYR_ENC_KEY_TYPE_GOST_OFB, ZYR_ENC_KEY_TYPE_KUZN_OFB}) {
        SCOPED_TRACE(zyr_enc_get_type_name(type));
        KeyPtr key = gen(type, from_hex("01"), {});
        // Installed after the key exists, so the failing draw hits the encryption calls and not
        // the key generation.
        ScriptedRandom fail({}, 0);
        void *out = nullptr;
        EXPECT_EQ(key->enc(key.get(), pt.data(), pt.size(), &out), 0u);
        EXPECT_EQ(out, nullptr);
        Bytes buf(64);
        // 64 bytes is more than the largest envelope here (BF_CBC: 5 + 5 = 10, padded to 16, plus
        // 8 = 24), so the refusal comes from the failed draw and not from the buffer size.
        EXPECT_EQ(key->enc_fast(key.get(), pt.data(), pt.size(), buf.data(), buf.size()), 0u);
    }
}

TEST(StreamKeyTypes, DamagedBlowfishTrailerAndForeignKeysAreRefused)
{
    KeyPtr k = gen(ZYR_ENC_KEY_TYPE_BF_CBC, from_hex("01"), {});
    Bytes pt(4, 1);
    void *out = nullptr;
    size_t n = k->enc(k.get(), pt.data(), pt.size(), &out);
    Bytes ct((uint8_t *)out, (uint8_t *)out + n);
    free(out);
    // Another key decrypts to a garbled trailer: refused, or at least never past the block.
    KeyPtr other = gen(ZYR_ENC_KEY_TYPE_BF_CBC, from_hex("02"), {});
    Bytes wrong = dec(other.get(), ct);
    // ct is 24 bytes, so the bound is 24 - 8 - 5 = 11, the longest text two blocks can carry. A
    // garbled trailer can look valid by chance, which is why emptiness is not demanded.
    EXPECT_LE(wrong.size(), ct.size() - 8 - 5);
    {
        LogCapture log;
        EXPECT_TRUE(dec(k.get(), Bytes(12, 0)).empty());
        EXPECT_TRUE(log.has("blowfish_cbc decryption ct with iv must be more than BLOWFISH_BLOCK_SIZE bytes and "
                            "equal to BLOWFISH_BLOCK_SIZE*k"));
    }
    // 24 - 9 = 15 bytes, one less than the 16 that follow the IV. The text itself has only 4
    // bytes, but dec_fast wants room for the whole decrypted blocks.
    Bytes small(ct.size() - 9);
    EXPECT_EQ(k->dec_fast(k.get(), ct.data(), ct.size(), small.data(), small.size()), 0u);

    // A key read from a blob whose private part has the wrong size is refused, not read past.
    for (auto type : {ZYR_ENC_KEY_TYPE_SALSA2012, ZYR_ENC_KEY_TYPE_SEED_OFB, ZYR_ENC_KEY_TYPE_BF_OFB,
                      ZYR_ENC_KEY_TYPE_BF_CBC}) {
        KeyPtr key = gen(type, from_hex("01"), {});
        free(key->private_key);
        // The key object owns private_key, so the old block is freed first and the new one comes
        // from the C heap as well.
        key->private_key = calloc(1, 4);
        key->private_key_size = 4;
        LogCapture log;
        EXPECT_EQ(key->enc(key.get(), pt.data(), pt.size(), &out), 0u);
        // The 24-byte ct has an acceptable length for all four types, which leaves the key size as
        // the reason to refuse.
        EXPECT_TRUE(dec(key.get(), ct).empty());
    }
}

TEST(StreamKeyTypes, DeleteWipesAndKeySizeWarnings)
{
    LogCapture log;
    // A request below the minimum is logged but does not fail: asking for 16 bytes still gives a
    // 32-byte key. The capture must already be running, since the message comes during generation.
    KeyPtr s = gen(ZYR_ENC_KEY_TYPE_SALSA2012, from_hex("01"), {}, 16);
    EXPECT_TRUE(log.has("SALSA20 key cannot be less than 32 bytes but got 16"));
    EXPECT_EQ(s->private_key_size, 32u);
    KeyPtr e = gen(ZYR_ENC_KEY_TYPE_SEED_OFB, from_hex("01"), {}, 8);
    EXPECT_TRUE(log.has("seed key cannot be less than SEED_KEY_LENGTH bytes."));
    EXPECT_EQ(e->private_key_size, 16u);
    zyr_enc_key_t *raw = s.get();
    raw->dec(raw, nullptr, 0, nullptr); // argument check only
    const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(ZYR_ENC_KEY_TYPE_SALSA2012);
    // Clears the type's own data but leaves the object itself allocated; s still owns it and
    // deletes it at the end of the test.
    row->key_delete(raw);
    EXPECT_EQ(raw->private_key, nullptr);
    EXPECT_EQ(raw->private_key_size, 0u);
}
