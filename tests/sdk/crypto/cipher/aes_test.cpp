// AES block functions (FIPS 197 examples, OpenSSL CBC vectors) and the OpenAES envelope.
#include "sdk/crypto/cipher/zyr_aes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Turns two hex digits at a time into a byte: "0a1f" gives 0a, 1f. A trailing odd digit is
// dropped, an empty string gives an empty vector, and a pair that does not start as a number makes
// stoul throw.
std::vector<uint8_t> H(const std::string &hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back((uint8_t)std::stoul(hex.substr(i, 2), nullptr, 16));
    return out;
}

// One known-answer case: the key size in bits and four hex strings that H decodes.
struct CbcVector {
    int bits;
    const char *key, *iv, *pt, *ct;
};
// Shared by two tests: the kernel test takes the 256-bit rows alone, the envelope test runs all of
// them.
const CbcVector kCbc[] = {
#include "vectors/aes_cbc_vectors.inc"
};

// Counting bytes from start, wrapping at 256: Seq(3, 254) gives fe, ff, 00. Seq(32) is the FIPS
// 197 example key for AES-256.
std::vector<uint8_t> Seq(size_t n, uint8_t start = 0) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++)
        v[i] = (uint8_t)(start + i);
    return v;
}

// Builds a context with a known key and IV; the caller releases it with oaes_free. iv must hold at
// least 16 bytes. The checks are EXPECT because gtest's ASSERT macros need a function returning
// void.
oaes_ctx *NewCtx(const std::vector<uint8_t> &key, const std::vector<uint8_t> &iv) {
    oaes_ctx *ctx = oaes_alloc();
    EXPECT_NE(ctx, nullptr);
    EXPECT_EQ(oaes_key_import_data(ctx, key.data(), key.size()), OAES_RET_SUCCESS);
    // Allocation has already drawn a random IV, so it is overwritten here to make the ciphertext
    // predictable.
    std::memcpy(ctx->iv, iv.data(), 16);
    return ctx;
}

TEST(AesBlockTest, Aes256KernelsReproduceFips197) {
    auto key = Seq(32);
    // Eight words hold the 256-bit key, and 60 hold the schedule: 4 words for each of 14 rounds
    // plus the initial key addition.
    uint32_t words[8], rk[60];
    std::memcpy(words, key.data(), 32);
    swap_endian(words, 8);
    // Copied on a little-endian host, bytes 00 01 02 03 read as 0x03020100; the swap gives the
    // big-endian value that the kernels take.
    EXPECT_EQ(words[0], 0x00010203u);
    auto pt = H("00112233445566778899aabbccddeeff");
    uint8_t out[16], back[16];
    AES256_enc_cernelT(pt.data(), out, words);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 16), H("8ea2b7ca516745bfeafc49904b496089"));
    // Encryption takes the plain key words, but decryption needs the schedule prepared here first.
    // Passing words to the decryptor would supply 8 words where rk has 60.
    Key_Shedule_for_decrypT(words, rk);
    AES256_dec_cernelT(out, back, rk);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 16), pt);
}

// Holds AES-256-CBC to at most the given kernel for its lifetime.
struct AesKernelScope {
    explicit AesKernelScope(AesKernel k) { aes_force_kernel(k); }
    // Lifts the limit altogether instead of restoring an earlier one, so scopes must not be
    // nested: the inner one would end the outer one's hold.
    ~AesKernelScope() { aes_force_portable(false); }
};

// Every kernel this processor runs, the portable code first.
std::vector<AesKernel> Kernels() {
    std::vector<AesKernel> out;
    // The test relies on the enum values rising with capability, so that each kernel up to the
    // best one can run. Portable comes first in the list and serves as the reference.
    for (AesKernel k : {AesKernel::portable, AesKernel::ni, AesKernel::vaes512})
        if (uint8_t(k) <= uint8_t(aes_best_kernel()))
            out.push_back(k);
    return out;
}

// Runs one whole CBC message on a chosen kernel and checks the chaining value on the way. The
// input must be a nonzero multiple of 16 bytes, because the last block is read back from its end.
std::vector<uint8_t> KeyWordsCbc(const std::vector<uint8_t> &key, const std::vector<uint8_t> &iv,
                                 const std::vector<uint8_t> &in, bool encrypt, AesKernel kernel) {
    // Must come before the context is initialised, since the kernel is recorded in the context at
    // that point.
    AesKernelScope scope(kernel);
    uint32_t words[8];
    std::memcpy(words, key.data(), 32);
    swap_endian(words, 8);
    Aes256Cbc ctx;
    aes256_cbc_init(&ctx, words);
    // Without this check a silent fallback to another kernel would let the comparisons pass
    // without testing the one asked for.
    EXPECT_EQ(int(ctx.kernel), int(kernel));
    // The cipher calls update the chaining value in place, so they get a copy and the caller's IV
    // stays reusable.
    uint8_t chain[16];
    std::memcpy(chain, iv.data(), 16);
    std::vector<uint8_t> out(in.size());
    if (encrypt)
        aes256_cbc_encrypt(&ctx, chain, in.data(), out.data(), in.size() / 16);
    else
        aes256_cbc_decrypt(&ctx, chain, in.data(), out.data(), in.size() / 16);
    // The chaining value ends as the last ciphertext block.
    const std::vector<uint8_t> &ct = encrypt ? out : in;
    EXPECT_EQ(std::vector<uint8_t>(chain, chain + 16), std::vector<uint8_t>(ct.end() - 16, ct.end()));
    aes256_cbc_wipe(&ctx);
    return out;
}

TEST(AesBlockTest, Aes256CbcMatchesOpenSslOnEveryKernel) {
    RecordProperty("aes_kernel", aes_kernel_name(aes_best_kernel()));
    // Some kernel above portable is available exactly when the processor has the AES instructions.
    EXPECT_EQ(aes_best_kernel() != AesKernel::portable, aes_has_ni());
    // Counts the 256-bit rows used, so that a vector list without any fails instead of passing
    // with nothing checked.
    int n = 0;
    for (const auto &v : kCbc) {
        if (v.bits != 256)
            continue;
        for (AesKernel kernel : Kernels()) {
            SCOPED_TRACE(aes_kernel_name(kernel));
            EXPECT_EQ(KeyWordsCbc(H(v.key), H(v.iv), H(v.pt), true, kernel), H(v.ct));
            EXPECT_EQ(KeyWordsCbc(H(v.key), H(v.iv), H(v.ct), false, kernel), H(v.pt));
        }
        n++;
    }
    EXPECT_GT(n, 0);
}

// Each kernel against the portable code on random keys, IVs and data of 1 to 67 blocks (every
// tail after the 16- and 4-block groups, and several whole groups), then in place.
TEST(AesBlockTest, Aes256CbcKernelsAgreeWithPortableOnEveryLength) {
    // The constant seed gives the same keys and lengths on every run, so a failure can be
    // reproduced.
    std::mt19937_64 rng(0x5eed'ae5u);
    auto random_bytes = [&](size_t n) {
        std::vector<uint8_t> v(n);
        for (auto &b : v)
            b = uint8_t(rng());
        return v;
    };
    for (AesKernel kernel : Kernels()) {
        // Portable is the reference, so comparing it with itself would prove nothing. On a
        // processor without other kernels this loop does no work.
        if (kernel == AesKernel::portable)
            continue;
        SCOPED_TRACE(aes_kernel_name(kernel));
        // 67 is four groups of 16 and a tail of 3, while 23 is one group of 16, one of 4 and 3
        // single blocks, so the group sizes meet in many combinations.
        for (size_t blocks = 1; blocks <= 67; blocks++) {
            auto key = random_bytes(32), iv = random_bytes(16), pt = random_bytes(16 * blocks);
            auto ct = KeyWordsCbc(key, iv, pt, true, AesKernel::portable);
            ASSERT_EQ(KeyWordsCbc(key, iv, pt, true, kernel), ct) << blocks << " blocks";
            ASSERT_EQ(KeyWordsCbc(key, iv, ct, false, kernel), pt) << blocks << " blocks";
            // Random ciphertext too: decryption is no inverse of this kernel's own encryption only.
            auto junk = random_bytes(16 * blocks);
            ASSERT_EQ(KeyWordsCbc(key, iv, junk, false, kernel), KeyWordsCbc(key, iv, junk, false, AesKernel::portable))
                << blocks << " blocks";
        }
    }
    // In place: the ciphertext block is read before its plaintext overwrites it; the chaining
    // value carries over between calls of any length.
    auto key = random_bytes(32), iv = random_bytes(16), data = random_bytes(16 * 67);
    // Computed once by the portable code and used as the reference for both directions of each
    // kernel, portable included this time.
    const auto ct = KeyWordsCbc(key, iv, data, true, AesKernel::portable);
    for (AesKernel kernel : Kernels()) {
        AesKernelScope scope(kernel);
        uint32_t words[8];
        std::memcpy(words, key.data(), 32);
        swap_endian(words, 8);
        Aes256Cbc ctx;
        aes256_cbc_init(&ctx, words);
        // A fresh copy for each kernel, since the calls below overwrite it.
        std::vector<uint8_t> buf = ct;
        uint8_t chain[16];
        std::memcpy(chain, iv.data(), 16);
        size_t done = 0;
        // The steps add up to 67 blocks. 17 is a full group plus one block, and the zero step must
        // leave the chaining value untouched for the next call.
        for (size_t step : {17, 3, 0, 20, 1, 26}) {
            aes256_cbc_decrypt(&ctx, chain, buf.data() + 16 * done, buf.data() + 16 * done, step);
            done += step;
        }
        ASSERT_EQ(done, 67u);
        EXPECT_EQ(buf, data) << aes_kernel_name(kernel);
        // Decryption left the chaining value at the last ciphertext block, so encryption has to
        // start again from the IV.
        std::memcpy(chain, iv.data(), 16);
        done = 0;
        // Also 67 blocks in total, split at other points, so the ciphertext must not depend on
        // where the calls divide.
        for (size_t step : {5, 0, 40, 22}) {
            aes256_cbc_encrypt(&ctx, chain, buf.data() + 16 * done, buf.data() + 16 * done, step);
            done += step;
        }
        EXPECT_EQ(buf, ct) << aes_kernel_name(kernel);
        aes256_cbc_wipe(&ctx);
    }
}

TEST(AesBlockTest, SwapEndianExample) {
    uint8_t b[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint32_t w[2];
    std::memcpy(w, b, 8);
    // Bytes are reversed within each word while the words keep their places. Copying in and out
    // with memcpy makes the expected bytes the same on any host.
    swap_endian(w, 2);
    std::memcpy(b, w, 8);
    EXPECT_EQ(std::vector<uint8_t>(b, b + 8), (std::vector<uint8_t>{4, 3, 2, 1, 8, 7, 6, 5}));
}

TEST(OaesTest, EveryKeySizeMatchesFips197AndOpenSslCbc) {
    struct {
        size_t len;
        const char *ct;
    } fips[] = {{16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                {24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                {32, "8ea2b7ca516745bfeafc49904b496089"}};
    for (auto &f : fips) {
        oaes_ctx *ctx = NewCtx(Seq(f.len), std::vector<uint8_t>(16, 0));
        // One round key more than there are rounds: 16, 24 and 32 bytes give 11, 13 and 15.
        EXPECT_EQ(ctx->num_keys, f.len / 4 + 7);
        auto pt = H("00112233445566778899aabbccddeeff");
        // 16 bytes of header, 16 of IV and one ciphertext block.
        uint8_t env[48];
        // On entry len is the capacity of the buffer, on return the size of the envelope.
        size_t len = sizeof env;
        ASSERT_EQ(oaes_encrypt(ctx, pt.data(), pt.size(), env, &len), OAES_RET_SUCCESS);
        EXPECT_EQ(len, 48u);
        EXPECT_EQ(std::vector<uint8_t>(env + 32, env + 48), H(f.ct)) << f.len;  // zero IV: CBC == ECB
        oaes_free(&ctx);
    }
    for (const auto &v : kCbc) {
        auto pt = H(v.pt);
        oaes_ctx *ctx = NewCtx(H(v.key), H(v.iv));
        std::vector<uint8_t> env(32 + pt.size());
        size_t len = env.size();
        ASSERT_EQ(oaes_encrypt(ctx, pt.data(), pt.size(), env.data(), &len), OAES_RET_SUCCESS);
        EXPECT_EQ(std::vector<uint8_t>(env.begin() + 32, env.end()), H(v.ct)) << v.bits;
        EXPECT_EQ(std::vector<uint8_t>(env.begin() + 16, env.begin() + 32), H(v.iv));
        std::vector<uint8_t> back(pt.size());
        size_t mlen = back.size();
        // Encryption has already moved the context's IV on, so getting the plaintext back shows
        // that decryption starts from the IV stored in the envelope.
        ASSERT_EQ(oaes_decrypt(ctx, env.data(), len, back.data(), &mlen), OAES_RET_SUCCESS);
        EXPECT_EQ(back, pt);
        oaes_free(&ctx);
        EXPECT_EQ(ctx, nullptr);
    }
}

TEST(OaesTest, EnvelopeLayoutAndPadding) {
    oaes_ctx *ctx = NewCtx(Seq(32), Seq(16, 0xA0));
    // The envelope is 32 bytes plus the message rounded up to 16, and the flag is 1 when padding
    // was added. 17 bytes give 32 + 32 = 64 with flag 1; 16 bytes give 48 with flag 0, since a
    // full block gets no padding.
    struct {
        size_t m_len, env_len;
        uint8_t flags;
    } cases[] = {{0, 32, 0}, {1, 48, 1}, {15, 48, 1}, {16, 48, 0}, {17, 64, 1}, {33, 80, 1}};
    for (auto &c : cases) {
        auto m = Seq(c.m_len, 3);
        const uint8_t empty = 0;
        const uint8_t *mp = m.empty() ? &empty : m.data();  // a message pointer is required even for 0 bytes
        size_t len = 0;
        // A null output asks for the size alone, which is returned in len.
        ASSERT_EQ(oaes_encrypt(ctx, mp, m.size(), nullptr, &len), OAES_RET_SUCCESS);  // size query
        ASSERT_EQ(len, c.env_len);
        std::vector<uint8_t> env(len);
        ASSERT_EQ(oaes_encrypt(ctx, mp, m.size(), env.data(), &len), OAES_RET_SUCCESS);
        EXPECT_EQ(std::vector<uint8_t>(env.begin(), env.begin() + 9),
                  (std::vector<uint8_t>{'O', 'A', 'E', 'S', 1, 2, 2, 0, c.flags}));
        EXPECT_EQ(std::vector<uint8_t>(env.begin() + 9, env.begin() + 16), std::vector<uint8_t>(7, 0));
        std::vector<uint8_t> back(len);
        size_t mlen = back.size();
        ASSERT_EQ(oaes_decrypt(ctx, env.data(), env.size(), back.data(), &mlen), OAES_RET_SUCCESS);
        // The buffer is as large as the envelope, so it is cut to the reported length before the
        // comparison.
        back.resize(mlen);
        if (c.m_len == 0) {
            EXPECT_EQ(mlen, 0u);
        }
        EXPECT_EQ(back, m) << c.m_len;
    }
    // 17 bytes: the pad is 1, 2, ..., 15 after the message.
    auto m = Seq(17);
    std::vector<uint8_t> env(64), plain(32);
    size_t len = env.size(), mlen = plain.size();
    ASSERT_EQ(oaes_encrypt(ctx, m.data(), 17, env.data(), &len), OAES_RET_SUCCESS);
    // Same key but another IV: the envelope carries its own, so this context can read it.
    oaes_ctx *raw = NewCtx(Seq(32), Seq(16));
    // Byte 8 is the padding flag. Once cleared, the decryptor returns both blocks whole, 32 bytes
    // instead of 17.
    env[8] = 0;  // read it unpadded to see the pad bytes
    ASSERT_EQ(oaes_decrypt(raw, env.data(), env.size(), plain.data(), &mlen), OAES_RET_SUCCESS);
    // The pad fills plain[17] to plain[31]: the first is 1 and the last is 15, which is also the
    // pad length.
    for (int i = 0; i < 15; i++)
        EXPECT_EQ(plain[17 + i], i + 1);
    oaes_free(&raw);
    // Consecutive messages chain the IV: the second envelope starts from the last block.
    std::vector<uint8_t> e1(48), e2(48);
    size_t l1 = 48, l2 = 48;
    auto block = Seq(16);
    oaes_encrypt(ctx, block.data(), 16, e1.data(), &l1);
    oaes_encrypt(ctx, block.data(), 16, e2.data(), &l2);
    // Bytes 16 to 31 hold the IV of the second envelope, and bytes 32 to 47 the only ciphertext
    // block of the first.
    EXPECT_EQ(std::vector<uint8_t>(e2.begin() + 16, e2.begin() + 32), std::vector<uint8_t>(e1.begin() + 32, e1.end()));
    oaes_free(&ctx);
}

// Builds a CBC envelope over a raw (already padded) plaintext, to feed the decryptor
// malformed padding.
std::vector<uint8_t> Envelope(oaes_ctx *ctx, const std::vector<uint8_t> &padded, uint8_t flags) {
    std::vector<uint8_t> env(32 + padded.size());
    size_t len = env.size();
    EXPECT_EQ(oaes_encrypt(ctx, padded.data(), padded.size(), env.data(), &len), OAES_RET_SUCCESS);
    env[8] = flags;
    return env;
}

TEST(OaesTest, DecryptRefusesMalformedEnvelopes) {
    oaes_ctx *ctx = NewCtx(Seq(16), Seq(16, 9));
    auto good = Envelope(ctx, Seq(32), 0);
    std::vector<uint8_t> out(64);
    // Takes the envelope by value and resets mlen for each call, because decryption writes the
    // resulting length into it.
    auto dec = [&](std::vector<uint8_t> env) {
        size_t mlen = out.size();
        return oaes_decrypt(ctx, env.data(), env.size(), out.data(), &mlen);
    };
    EXPECT_EQ(dec(good), OAES_RET_SUCCESS);
    // Each row damages one header byte of a valid envelope. Byte 6 appears twice, as both 0 and 3
    // are refused there.
    struct {
        int offset;
        uint8_t value;
    } header_faults[] = {{0, 'X'}, {4, 2}, {5, 1}, {6, 3}, {6, 0}, {8, 2}};
    for (auto &f : header_faults) {
        auto env = good;
        env[f.offset] = f.value;
        EXPECT_EQ(dec(env), OAES_RET_HEADER) << f.offset;
    }
    auto padded = Seq(32);
    padded[31] = 16;  // pad length above 15
    EXPECT_EQ(dec(Envelope(ctx, padded, 1)), OAES_RET_HEADER);
    // A last byte of 4 calls for 1, 2, 3, 4 in the final four places, but they hold 28, 1, 2, 4.
    padded[29] = 1, padded[30] = 2, padded[31] = 4;  // pad does not read 1, 2, ..., p
    EXPECT_EQ(dec(Envelope(ctx, padded, 1)), OAES_RET_HEADER);
    // Zero is refused as well: the flag says there is padding, and a padded message has 1 to 15
    // bytes of it.
    padded[31] = 0;
    EXPECT_EQ(dec(Envelope(ctx, padded, 1)), OAES_RET_HEADER);

    // ECB envelope: decrypted without chaining.
    oaes_ctx *ecb = NewCtx(Seq(16), Seq(16, 9));
    ecb->options = OAES_OPTION_ECB;
    auto m = Seq(32, 40);
    auto env = Envelope(ecb, m, 0);
    size_t mlen = out.size();
    // ctx is still in its default CBC mode, so the mode used must come from the envelope header.
    ASSERT_EQ(oaes_decrypt(ctx, env.data(), env.size(), out.data(), &mlen), OAES_RET_SUCCESS);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 32), m);
    oaes_free(&ecb);

    // Argument and size rules.
    size_t mlen2 = 4;
    // The ARG codes number the parameters from 1. Length 20 gives ARG3 because it is not a
    // multiple of 16.
    EXPECT_EQ(oaes_decrypt(nullptr, good.data(), good.size(), out.data(), &mlen2), OAES_RET_ARG1);
    EXPECT_EQ(oaes_decrypt(ctx, nullptr, good.size(), out.data(), &mlen2), OAES_RET_ARG2);
    EXPECT_EQ(oaes_decrypt(ctx, good.data(), 20, out.data(), &mlen2), OAES_RET_ARG3);
    EXPECT_EQ(oaes_decrypt(ctx, good.data(), good.size(), out.data(), nullptr), OAES_RET_ARG5);
    // The plaintext needs 32 bytes and the capacity given is 4.
    EXPECT_EQ(oaes_decrypt(ctx, good.data(), good.size(), out.data(), &mlen2), OAES_RET_BUF);
    // 16 is a multiple of the block size, so it passes the ARG3 rule, yet it is shorter than the
    // 32 bytes of header and IV.
    EXPECT_EQ(oaes_decrypt(ctx, good.data(), 16, out.data(), &mlen2), OAES_RET_BUF);
    oaes_free(&ctx);
}

TEST(OaesTest, KeyImportRules) {
    oaes_ctx *ctx = NewCtx(Seq(16), Seq(16));
    uint8_t k[32] = {0};
    // Key lengths other than 16, 24 and 32 bytes are refused, and the refusal must not disturb the
    // key already in place.
    EXPECT_EQ(oaes_key_import_data(ctx, k, 20), OAES_RET_ARG3);
    EXPECT_EQ(ctx->key_len, 16u);  // the earlier key stays
    EXPECT_EQ(oaes_key_import_data(ctx, k, 24), OAES_RET_SUCCESS);
    EXPECT_EQ(ctx->num_keys, 13u);
    EXPECT_EQ(oaes_key_import_data(nullptr, k, 16), OAES_RET_ARG1);
    EXPECT_EQ(oaes_key_import_data(ctx, nullptr, 16), OAES_RET_ARG2);
    oaes_ctx *empty = oaes_alloc();
    EXPECT_EQ(empty->options, OAES_OPTION_CBC);
    EXPECT_EQ(oaes_key_expand(empty), OAES_RET_NOKEY);
    uint8_t buf[48];
    size_t len = sizeof buf;
    // Without a key the two directions report different codes: encryption UNKNOWN, decryption
    // NOKEY.
    EXPECT_EQ(oaes_encrypt(empty, k, 16, buf, &len), OAES_RET_UNKNOWN);
    // The failed call may have changed len, so the capacity is set again.
    len = sizeof buf;
    EXPECT_EQ(oaes_decrypt(empty, buf, 48, buf, &len), OAES_RET_NOKEY);
    EXPECT_EQ(oaes_free(nullptr), OAES_RET_ARG1);
    oaes_free(&empty);
    oaes_free(&ctx);
}

// The IV of a new context comes from the system random source: the C library's
// generator is neither reseeded nor consumed, and contexts made at once differ.
TEST(OaesTest, AllocDrawsTheIvFromTheSystemSource) {
    std::srand(1);
    // The first value after srand(1). Reseeding below rewinds the generator, so any draw or reseed
    // during allocation would make the later rand() differ.
    const int expected = std::rand();
    std::srand(1);
    oaes_ctx *a = oaes_alloc(), *b = oaes_alloc();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(std::rand(), expected);
    // Two random 16-byte IVs coincide with a chance of 1 in 2^128, so equality means they were not
    // drawn independently.
    EXPECT_NE(std::memcmp(a->iv, b->iv, 16), 0);
    oaes_free(&a);
    oaes_free(&b);
}

}  // namespace
