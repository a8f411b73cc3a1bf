// Symmetric key types IAES, OAES, GOST_OFB and KUZN_OFB through the key
// framework: derivation (hashlib/OpenSSL vectors), IV placement, padding,
// sizes, and damaged or wrongly keyed input.
#include "keys_test_support.h"
#include "sdk/core/zyr_rand.h"
#include "sdk/crypto/cipher/zyr_aes.h"
#include "sdk/crypto/cipher/zyr_gost.h"
#include "sdk/crypto/zyr_enc_key.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using keys_test::from_hex;
using keys_test::LogCapture;
using Bytes = std::vector<uint8_t>;

// Generates symmetric keys through the framework and checks derivation, envelope layout, sizes and
// refusals by calling the callbacks in the key object and in the type's callback row. The small
// helpers turn the C calls into byte vectors and free what the callbacks allocate, while the
// pointer type defined here deletes the keys. Expected values come from vectors, from the block
// kernels or from the cipher engine driven directly. IAES keeps one IV in the key, OAES takes its
// IV from the seed, and the two GOST types draw a new one per message and put it in front.
struct KeyDel {
    void operator()(zyr_enc_key_t *k) const { zyr_enc_key_delete(k); }
};
using KeyPtr = std::unique_ptr<zyr_enc_key_t, KeyDel>;

// Empty vectors become null pointers with size 0. key_size matters to OAES below, where it decides
// how much of the key-exchange bytes is used.
KeyPtr gen(zyr_enc_key_type_t type, const Bytes &kex, const Bytes &seed, size_t key_size = 32)
{
    return KeyPtr(zyr_enc_key_new_generate(type, kex.empty() ? nullptr : kex.data(), kex.size(),
                                           seed.empty() ? nullptr : seed.data(), seed.size(), key_size));
}

// A failed call gives an empty vector, so callers that expect output compare the size first.
Bytes enc(zyr_enc_key_t *k, const Bytes &in)
{
    void *out = nullptr;
    size_t n = k->enc(k, in.data(), in.size(), &out);
    Bytes r((uint8_t *)out, (uint8_t *)out + n);
    free(out);
    return r;
}

// Returns {size, bytes}: size 0 means failure.
Bytes dec(zyr_enc_key_t *k, const Bytes &in, size_t *size_out = nullptr)
{
    void *out = nullptr;
    size_t n = k->dec(k, in.data(), in.size(), &out);
    if (size_out)
        *size_out = n;
    Bytes r;
    // A size of 0 is not always an error: an empty IAES text decrypts to 0 bytes as well and takes
    // the same branch, so out must be null there too.
    if (n)
        r.assign((uint8_t *)out, (uint8_t *)out + n);
    else
        EXPECT_EQ(out, nullptr) << "a failed decryption must leave nothing allocated";
    free(out);
    return r;
}

// Gives 3, 10, 17, 24 and so on, modulo 256. The step 7 is odd, so no value repeats within 256
// bytes and a shifted or swapped block shows up in a comparison.
Bytes pattern(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; i++)
        b[i] = (uint8_t)(i * 7 + 3);
    return b;
}

const Bytes kKex32 = pattern(32);
// 17 bytes, one more than a 16-byte IV, so the last character must not show up in an IV taken from
// the seed.
const Bytes kSeed = {'s', 'e', 'e', 'd', '-', 'f', 'o', 'r', '-', 't', 'h', 'e', '-', 'i', 'v', '!', '+'};

TEST(SymKeyTypeTest, SizeExamplesAndRoundTrips)
{
    struct Case {
        zyr_enc_key_type_t type;
        // The GOST types add their IV, 8 or 16 bytes. IAES always pads, so 15 gives 16 but 16
        // gives 32. OAES puts 32 bytes in front and fills up only a partial block: 16 gives 32 +
        // 16 = 48, and 17 gives 32 + 32 = 64.
        size_t plain, cipher;
    } cases[] = {
        {ZYR_ENC_KEY_TYPE_GOST_OFB, 1, 9},   {ZYR_ENC_KEY_TYPE_GOST_OFB, 100, 108},
        {ZYR_ENC_KEY_TYPE_KUZN_OFB, 33, 49}, {ZYR_ENC_KEY_TYPE_KUZN_OFB, 16, 32},
        {ZYR_ENC_KEY_TYPE_IAES, 0, 16},      {ZYR_ENC_KEY_TYPE_IAES, 15, 16},
        {ZYR_ENC_KEY_TYPE_IAES, 16, 32},     {ZYR_ENC_KEY_TYPE_IAES, 33, 48},
        {ZYR_ENC_KEY_TYPE_OAES, 16, 48},     {ZYR_ENC_KEY_TYPE_OAES, 17, 64}, // n + 48 - n % 16
        {ZYR_ENC_KEY_TYPE_OAES, 1, 48},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(zyr_enc_get_type_name(c.type)) + " " + std::to_string(c.plain));
        KeyPtr k = gen(c.type, kKex32, kSeed);
        ASSERT_TRUE(k);
        const auto *row = zyr_enc_key_callbacks_get(c.type);
        EXPECT_EQ(row->enc_out_size(c.plain), c.cipher);
        Bytes pt = pattern(c.plain);
        Bytes ct = enc(k.get(), pt);
        ASSERT_EQ(ct.size(), c.cipher);
        EXPECT_EQ(dec(k.get(), ct), pt);
        // The fast forms agree with the allocating ones.
        Bytes out(c.cipher + 5);
        // The buffer is 5 bytes too large on purpose: the call must return the envelope size, not
        // the buffer size. out is then cut to that size, because dec_fast takes its length as the
        // ciphertext length.
        ASSERT_EQ(k->enc_fast(k.get(), pt.data(), pt.size(), out.data(), out.size()), c.cipher);
        out.resize(c.cipher);
        Bytes back(c.cipher);
        // back is as large as the ciphertext, since the IAES form refuses a smaller output buffer
        // even when the text would fit.
        EXPECT_EQ(k->dec_fast(k.get(), out.data(), out.size(), back.data(), back.size()), c.plain);
        back.resize(c.plain);
        EXPECT_EQ(back, pt);
    }
}

#include "vectors/sym_key_types_vectors.inc"

TEST(SymKeyTypeTest, IaesMatchesHashlibAndOpenSsl)
{
    struct V {
        const char *seed, *kex, *pt, *key, *iv, *ct;
    } vectors[] = {IAES_VECTORS};
    // Every AES kernel the processor runs (VAES, AES-NI, the portable code).
    for (AesKernel kernel : {AesKernel::vaes512, AesKernel::ni, AesKernel::portable})
    for (const auto &v : vectors) {
        // Relies on the enum values rising with capability: a kernel above the best one this
        // processor has is skipped. With ni as the best, vaes512 is left out while ni and portable
        // run.
        if (uint8_t(kernel) > uint8_t(aes_best_kernel()))
            continue;
        SCOPED_TRACE(v.pt);
        SCOPED_TRACE(aes_kernel_name(kernel));
        // The destructor lifts the forced choice even when an ASSERT leaves the test early, so
        // later tests do not inherit this kernel.
        struct Scope {
            explicit Scope(AesKernel k) { aes_force_kernel(k); }
            ~Scope() { aes_force_portable(false); }
        } aes_path(kernel);
        KeyPtr k = gen(ZYR_ENC_KEY_TYPE_IAES, from_hex(v.kex), from_hex(v.seed));
        ASSERT_EQ(k->private_key_size, 32u);
        // For IAES the inheritor holds the 16-byte IV derived along with the key. Both sizes are
        // asserted before the raw reads below.
        ASSERT_EQ(k->inheritor_size, 16u);
        EXPECT_EQ(Bytes((uint8_t *)k->private_key, (uint8_t *)k->private_key + 32), from_hex(v.key));
        EXPECT_EQ(Bytes((uint8_t *)k->inheritor, (uint8_t *)k->inheritor + 16), from_hex(v.iv));
        EXPECT_NE(k->last_used_time, 0u);
        Bytes ct = enc(k.get(), from_hex(v.pt));
        EXPECT_EQ(ct, from_hex(v.ct));
        EXPECT_EQ(enc(k.get(), from_hex(v.pt)), ct) << "the IV is fixed per key";
        EXPECT_EQ(dec(k.get(), ct), from_hex(v.pt));
    }
}

TEST(SymKeyTypeTest, IaesRefusesBadInputAndSurvivesWrongKeys)
{
    KeyPtr k = gen(ZYR_ENC_KEY_TYPE_IAES, kKex32, kSeed);
    LogCapture log;
    // Starts at 1 so that the 0 checked below must have come from the call.
    size_t n = 1;
    // 20 is not a multiple of the 16-byte block.
    dec(k.get(), pattern(20), &n);
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(log.has("Bad in data size"));
    // One byte of text pads to 16, so 15 is one byte short.
    Bytes small(15);
    EXPECT_EQ(k->enc_fast(k.get(), "x", 1, small.data(), small.size()), 0u);
    EXPECT_TRUE(log.has("buf_out_size less than expected encrypt out size data"));
    Bytes out(16);
    // The output buffer must be as large as the ciphertext, although 32 bytes of it hold at most
    // 31 bytes of text.
    EXPECT_EQ(k->dec_fast(k.get(), pattern(32).data(), 32, out.data(), out.size()), 0u);
    EXPECT_TRUE(log.has("buf_out_size < a_in_size"));

    // A wrong key or a damaged text: failure or a shorter garbage text, never more
    // bytes than were given (ASan watches the reads and writes).
    Bytes ct = enc(k.get(), pattern(40));
    // The 40-byte text gives 48 bytes, so 64 rounds damage each position at least once and the
    // first 16 twice. At i = 31 pattern(i + 1) equals kKex32, so other is then the right key and
    // returns the full 40 bytes, still within the bound.
    for (int i = 0; i < 64; i++) {
        KeyPtr other = gen(ZYR_ENC_KEY_TYPE_IAES, pattern(i + 1), kSeed);
        Bytes damaged = ct;
        damaged[(size_t)i % damaged.size()] ^= 0x5a;
        for (auto *key : {other.get(), k.get()}) {
            size_t got = 0;
            // The right key gets the damaged text and the other key the intact one, so the two
            // kinds of failure are tried separately.
            Bytes plain = dec(key, key == k.get() ? damaged : ct, &got);
            EXPECT_LE(got, ct.size());
        }
    }
}

TEST(SymKeyTypeTest, GostKeysAreSha3OfKexThenSeedAndShared)
{
    struct V {
        const char *kex, *seed, *key;
    } vectors[] = {GOST_KEY_VECTORS};
    for (const auto &v : vectors) {
        KeyPtr g = gen(ZYR_ENC_KEY_TYPE_GOST_OFB, from_hex(v.kex), from_hex(v.seed));
        KeyPtr z = gen(ZYR_ENC_KEY_TYPE_KUZN_OFB, from_hex(v.kex), from_hex(v.seed));
        ASSERT_EQ(g->private_key_size, 32u);
        ASSERT_EQ(z->private_key_size, 32u);
        EXPECT_EQ(Bytes((uint8_t *)g->private_key, (uint8_t *)g->private_key + 32), from_hex(v.key));
        // Both types derive the same key from the same material; only the cipher that uses it
        // differs.
        EXPECT_EQ(memcmp(g->private_key, z->private_key, 32), 0);
        EXPECT_EQ(g->type, ZYR_ENC_KEY_TYPE_GOST_OFB);
        EXPECT_EQ(z->type, ZYR_ENC_KEY_TYPE_KUZN_OFB);
        // No IV is stored with the key, because these types draw one for each message.
        EXPECT_EQ(g->inheritor, nullptr);
    }
    // Made without any material, so the type is set but there is no key to encrypt with.
    KeyPtr plain(zyr_enc_key_new(ZYR_ENC_KEY_TYPE_KUZN_OFB));
    EXPECT_EQ(plain->type, ZYR_ENC_KEY_TYPE_KUZN_OFB);
    // Without key material the type refuses instead of reading nothing.
    void *out = nullptr;
    EXPECT_EQ(plain->enc(plain.get(), "abc", 3, &out), 0u);
    EXPECT_EQ(out, nullptr);
}

// The gamma of one message computed straight from the block kernels: IV in
// front, each gamma block the encryption of the previous one.
Bytes kernel_gamma(zyr_enc_key_type_t type, const zyr_enc_key_t *k, const uint8_t *iv, size_t len)
{
    const bool kuzn = type == ZYR_ENC_KEY_TYPE_KUZN_OFB;
    const size_t n = kuzn ? 16 : 8;
    // Only the KUZN_OFB branch fills and uses the round keys; the other kernel takes the raw
    // private key directly.
    uint8_t rk[160];
    if (kuzn)
        ExpandKey((const uint8_t *)k->private_key, rk, nullptr);
    Bytes reg(iv, iv + n), gamma;
    // Works in whole blocks and cuts the surplus afterwards: 37 bytes need five blocks of 8 (40)
    // or three of 16 (48).
    while (gamma.size() < len) {
        Bytes next(n);
        if (kuzn)
            Encrypt_14(reg.data(), next.data(), rk, nullptr);
        else
            Encrypt_89(reg.data(), next.data(), (const uint8_t *)k->private_key, nullptr);
        gamma.insert(gamma.end(), next.begin(), next.end());
        // The cipher output, not the ciphertext, feeds the next step, so the gamma depends only on
        // key and IV.
        reg = next;
    }
    gamma.resize(len);
    return gamma;
}

TEST(SymKeyTypeTest, GostOfbLayoutAndFreshIvs)
{
    for (auto type : {ZYR_ENC_KEY_TYPE_GOST_OFB, ZYR_ENC_KEY_TYPE_KUZN_OFB}) {
        SCOPED_TRACE(zyr_enc_get_type_name(type));
        const size_t iv = type == ZYR_ENC_KEY_TYPE_GOST_OFB ? 8 : 16;
        KeyPtr k = gen(type, from_hex("70617373776f7264"), kSeed);
        // 37 is a multiple of neither 8 nor 16, so the partial last block is covered for both
        // types.
        Bytes pt = pattern(37);
        Bytes c1 = enc(k.get(), pt), c2 = enc(k.get(), pt);
        ASSERT_EQ(c1.size(), pt.size() + iv);
        EXPECT_NE(Bytes(c1.begin(), c1.begin() + iv), Bytes(c2.begin(), c2.begin() + iv));
        EXPECT_NE(c1, c2);
        // The IV is read from the front of c1, so this checks where it sits as well as the stream
        // made from it.
        Bytes gamma = kernel_gamma(type, k.get(), c1.data(), pt.size());
        for (size_t i = 0; i < pt.size(); i++)
            ASSERT_EQ(c1[iv + i], pt[i] ^ gamma[i]) << "byte " << i;

        // Wrong key: same length, other bytes. Truncated: what remains, no more.
        KeyPtr other = gen(type, from_hex("70617373776f7265"), kSeed);
        Bytes wrong = dec(other.get(), c1);
        // The envelope carries no check value, so a wrong key is not noticed: the call succeeds
        // and returns other bytes.
        EXPECT_EQ(wrong.size(), pt.size());
        EXPECT_NE(wrong, pt);
        Bytes cut(c1.begin(), c1.begin() + iv + 1);
        EXPECT_EQ(dec(k.get(), cut), Bytes(pt.begin(), pt.begin() + 1));
    }
}

TEST(SymKeyTypeTest, GostRefusals)
{
    KeyPtr g = gen(ZYR_ENC_KEY_TYPE_GOST_OFB, kKex32, {});
    KeyPtr z = gen(ZYR_ENC_KEY_TYPE_KUZN_OFB, kKex32, {});
    LogCapture log;
    size_t n = 1;
    // 8 bytes are just the IV. The next size up, 9, decrypts to a single byte below.
    dec(g.get(), pattern(8), &n);
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(log.has("gost_ofb decryption ct with iv must be more than kBlockLen89 bytes"));
    EXPECT_EQ(dec(g.get(), pattern(9)).size(), 1u);
    dec(z.get(), pattern(16), &n);
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(log.has("kuzn_ofb decryption too small a_in_size"));
    EXPECT_EQ(zyr_enc_key_callbacks_get(ZYR_ENC_KEY_TYPE_GOST_OFB)->dec_out_size(8), 0u);
    EXPECT_TRUE(log.has("gost_ofb decryption size_in ct with iv must be more than kBlockLen89 bytes"));
    EXPECT_EQ(zyr_enc_key_callbacks_get(ZYR_ENC_KEY_TYPE_KUZN_OFB)->dec_out_size(17), 1u);

    void *out = nullptr;
    // Unlike IAES, which pads an empty text to one block, the GOST types refuse it.
    EXPECT_EQ(g->enc(g.get(), "", 0, &out), 0u);
    EXPECT_TRUE(log.has("gost ofb encryption pt cannot be 0 bytes"));
    uint8_t buf[64];
    EXPECT_EQ(z->enc_fast(z.get(), "", 0, buf, sizeof buf), 0u);
    EXPECT_TRUE(log.has("kuzn_ofb fast_encryption too small a_in_size"));
    // 4 bytes of text need 8 + 4 = 12, so 11 is one short.
    EXPECT_EQ(g->enc_fast(g.get(), "abcd", 4, buf, 11), 0u);
    EXPECT_TRUE(log.has("gost_ofb fast_encryption too small buf_out_size"));
    // 20 bytes carry 20 - 16 = 4 bytes of text, so a buffer of 3 is one short.
    EXPECT_EQ(z->dec_fast(z.get(), pattern(20).data(), 20, buf, 3), 0u);
    EXPECT_TRUE(log.has("kuzn_ofb fast_decryption too small buf_out_size"));
    EXPECT_EQ(z->dec_fast(z.get(), pattern(16).data(), 16, buf, sizeof buf), 0u);
    EXPECT_TRUE(log.has("kuzn_ofb fast_decryption too small a_in_size"));
}

TEST(SymKeyTypeTest, GostDeleteWipesAndClears)
{
    // A key_size of 0 still yields a private key here. The raw pointer is kept because the test
    // ends with an explicit delete.
    zyr_enc_key_t *k = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_GOST_OFB, "pw", 2, nullptr, 0, 0);
    ASSERT_TRUE(k && k->private_key);
    const auto *row = zyr_enc_key_callbacks_get(ZYR_ENC_KEY_TYPE_GOST_OFB);
    row->key_delete(k);
    EXPECT_EQ(k->private_key, nullptr);
    EXPECT_EQ(k->private_key_size, 0u);
    // key_delete left the object itself allocated. Deleting it now also shows that a key whose
    // data is already cleared can be deleted.
    zyr_enc_key_delete(k);
}

TEST(SymKeyTypeTest, OaesEnvelopeIvFromSeedAndRefusals)
{
    KeyPtr k = gen(ZYR_ENC_KEY_TYPE_OAES, kKex32, kSeed);
    Bytes ct = enc(k.get(), pattern(20));
    // 20 bytes fill up to 32, and 32 more stand in front: 64.
    ASSERT_EQ(ct.size(), 64u);
    EXPECT_EQ(memcmp(ct.data(), "OAES", 4), 0);
    // Bytes 16 to 31 are the IV, taken from the first 16 seed bytes.
    EXPECT_EQ(Bytes(ct.begin() + 16, ct.begin() + 32), Bytes(kSeed.begin(), kSeed.begin() + 16));
    // The engine's own CBC over the same key and IV.
    oaes_ctx *ref = oaes_alloc();
    ASSERT_EQ(oaes_key_import_data(ref, kKex32.data(), 32), OAES_RET_SUCCESS);
    memcpy(ref->iv, kSeed.data(), 16);
    Bytes want(64);
    // Capacity on entry; the engine receives it by pointer.
    size_t len = want.size();
    ASSERT_EQ(oaes_encrypt(ref, pattern(20).data(), 20, want.data(), &len), OAES_RET_SUCCESS);
    oaes_free(&ref);
    // The comparison starts at the IV and leaves out the first 16 header bytes.
    EXPECT_EQ(Bytes(ct.begin() + 16, ct.end()), Bytes(want.begin() + 16, want.end()));

    // A short seed gives a zero IV; the first 16 key-exchange bytes make a 128-bit key.
    KeyPtr z = gen(ZYR_ENC_KEY_TYPE_OAES, kKex32, Bytes(5, 1), 16);
    Bytes cz = enc(z.get(), pattern(3));
    EXPECT_EQ(Bytes(cz.begin() + 16, cz.begin() + 32), Bytes(16, 0));
    EXPECT_EQ(dec(z.get(), cz), pattern(3));

    LogCapture log;
    // 20 key-exchange bytes cannot supply a 32-byte key. Only the logged message is checked, not
    // what the call returns.
    KeyPtr bad = gen(ZYR_ENC_KEY_TYPE_OAES, pattern(20), kSeed, 32);
    EXPECT_TRUE(log.has("kex_size can't be less than key_size"));

    // Damaged envelopes and short inputs fail or give garbage within bounds.
    size_t n = 1;
    // 31 bytes are one short of the header and IV together.
    dec(k.get(), Bytes(ct.begin(), ct.begin() + 31), &n);
    EXPECT_EQ(n, 0u);
    // Steps of 5 reach offsets 0 to 60 and so touch the header, the IV and the encrypted blocks.
    // Whatever comes out may not exceed 64 - 32 = 32 bytes.
    for (size_t i = 0; i < ct.size(); i += 5) {
        Bytes d = ct;
        d[i] ^= 0x81;
        dec(k.get(), d, &n);
        EXPECT_LE(n, ct.size() - 32);
    }
}

} // namespace
