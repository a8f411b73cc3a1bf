// The deprecated signature key types (TESLA, BLISS, Picnic) through the key
// framework: blob bytes from their field tables, readers' refusals, signature
// records and certificates made, saved, loaded and used.
#include "keys_test_support.h"
#include "sdk/crypto/sig/bliss/bliss.h"
#include "sdk/crypto/sig/picnic/picnic.h"
#include "sdk/crypto/sig/tesla/tesla.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_enc_sig_bliss.h"
#include "sdk/crypto/zyr_enc_sig_picnic.h"
#include "sdk/crypto/zyr_enc_sig_tesla.h"
#include "sdk/crypto/zyr_sign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace keys_test;

namespace {

// Lets unique_ptr release certificates, also when an ASSERT leaves the test early.
struct CertDel {
    void operator()(zyr_cert_t *c) const { zyr_cert_delete(c); }
};
using CertPtr = std::unique_ptr<zyr_cert_t, CertDel>;

// The 12 bytes that TESLA and BLISS blobs begin with. The total is the caller's, so it can be made
// to disagree with the bytes that follow.
std::vector<uint8_t> s_head(uint64_t total, uint32_t kind)
{
    std::vector<uint8_t> h;
    put_le(h, total, 8);
    put_le(h, kind, 4);
    return h;
}

// A failed save leaves p null. The range is then empty and so is the result, which the caller
// checks for.
std::vector<uint8_t> s_cert_image(zyr_cert_t *c)
{
    uint32_t n = 0;
    uint8_t *p = zyr_cert_mem_save(c, &n);
    std::vector<uint8_t> b(p, p + (p ? n : 0));
    free(p);
    return b;
}

} // namespace

TEST(TeslaKeyTypeTest, BlobBytesAndReadBack)
{
    KeyPtr key = key_generate(ZYR_ENC_KEY_TYPE_SIG_TESLA, "tesla wallet");
    ASSERT_TRUE(key && key->private_key && key->public_key);
    // Both pointers belong to the key and stay valid only as long as it does.
    auto *pk = static_cast<tesla_public_key_t *>(key->public_key);
    auto *sk = static_cast<tesla_private_key_t *>(key->private_key);
    EXPECT_EQ(pk->kind, 2u);

    std::vector<uint8_t> pub = pub_blob(key.get()), priv = priv_blob(key.get());
    // 12 + 3104 gives 3116, and 12 + 4160 gives 4172.
    ASSERT_EQ(pub.size(), 3116u);
    ASSERT_EQ(priv.size(), 4172u);
    std::vector<uint8_t> want = s_head(3116, 2);
    want.insert(want.end(), pk->data, pk->data + 3104);
    EXPECT_EQ(pub, want);
    want = s_head(4172, 2);
    want.insert(want.end(), sk->data, sk->data + 4160);
    EXPECT_EQ(priv, want);

    const char msg[] = "payment";
    tesla_signature_t sig = {};
    ASSERT_EQ(key->get_sign(key.get(), msg, sizeof(msg), &sig, sizeof(sig)), 0);
    std::vector<uint8_t> sb = take([&](size_t *n) { return zyr_enc_sig_tesla_write_signature(&sig, n); });
    // A signature blob has an 8-byte length behind the head: 12 + 8 + 2848 = 2868.
    ASSERT_EQ(sb.size(), 2868u);
    want = s_head(2868, 2);
    put_le(want, 2848, 8);
    want.insert(want.end(), sig.sig_data, sig.sig_data + 2848);
    EXPECT_EQ(sb, want);

    // Read back: equal records, and the signature still verifies.
    auto *rs = static_cast<tesla_signature_t *>(zyr_enc_sig_tesla_read_signature(sb.data(), sb.size()));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->sig_len, 2848u);
    EXPECT_EQ(key->verify_sign(key.get(), msg, sizeof(msg), rs, sizeof(*rs)), 0);
    // A record size of 4 is refused in both directions, but with different codes: -6 when
    // verifying, -1 when signing.
    EXPECT_EQ(key->verify_sign(key.get(), msg, sizeof(msg), rs, 4), -6);
    EXPECT_EQ(key->get_sign(key.get(), msg, sizeof(msg), rs, 4), -1);
    // One byte form: a signature blob marked with another kind, or carrying a
    // byte behind the signature, is refused although the primitive would take it.
    for (uint32_t kind : {0u, 1u, 3u, 4u}) {
        std::vector<uint8_t> other = sb;
        // Only the kind field at offset 8 changes, so total and length stay consistent and the
        // reader accepts the blob. The refusal is left to verification.
        memcpy(other.data() + 8, &kind, 4);
        auto *os = static_cast<tesla_signature_t *>(zyr_enc_sig_tesla_read_signature(other.data(), other.size()));
        ASSERT_TRUE(os) << kind;
        EXPECT_EQ(key->verify_sign(key.get(), msg, sizeof(msg), os, sizeof(*os)), -1) << kind;
        tesla_signature_delete(os);
        free(os);
    }
    // Total and length both grow by one, to 2869 and 2849, so that the blob with its extra zero
    // byte is well formed for the reader.
    std::vector<uint8_t> longer = s_head(2869, 2);
    put_le(longer, 2849, 8);
    longer.insert(longer.end(), sb.begin() + 20, sb.end());
    longer.push_back(0);
    auto *ls = static_cast<tesla_signature_t *>(zyr_enc_sig_tesla_read_signature(longer.data(), longer.size()));
    ASSERT_TRUE(ls);
    // This result is what makes the next check meaningful: the extra byte is turned down by the
    // key type, not by the arithmetic below it.
    EXPECT_EQ(tesla_crypto_sign_open(ls, (const uint8_t *)msg, sizeof(msg), pk), 0) << "the primitive ignores it";
    EXPECT_EQ(key->verify_sign(key.get(), msg, sizeof(msg), ls, sizeof(*ls)), -1);
    tesla_signature_delete(ls);
    free(ls);
    tesla_signature_delete(rs);
    free(rs);
    // sig lives on the stack, so its data is released but the record is not freed, unlike rs, os
    // and ls.
    tesla_signature_delete(&sig);
    auto *rp = static_cast<tesla_public_key_t *>(zyr_enc_sig_tesla_read_public_key(pub.data(), pub.size()));
    ASSERT_TRUE(rp);
    EXPECT_EQ(memcmp(rp->data, pk->data, 3104), 0);
    tesla_public_key_delete(rp);
    auto *rk = static_cast<tesla_private_key_t *>(zyr_enc_sig_tesla_read_private_key(priv.data(), priv.size()));
    ASSERT_TRUE(rk);
    EXPECT_EQ(memcmp(rk->data, sk->data, 4160), 0);
    tesla_private_key_delete(rk);
}

TEST(TeslaKeyTypeTest, ReadersRefuseMalformedBlobs)
{
    KeyPtr key = key_generate(ZYR_ENC_KEY_TYPE_SIG_TESLA, "tesla wallet");
    ASSERT_TRUE(key);
    const std::vector<uint8_t> pub = pub_blob(key.get());
    LogCapture log;
    // Deletes whatever the reader returned, so a blob accepted by mistake does not leak; in the
    // expected case the delete gets null.
    auto refused = [](std::vector<uint8_t> b) {
        void *r = zyr_enc_sig_tesla_read_public_key(b.data(), b.size());
        tesla_public_key_delete(static_cast<tesla_public_key_t *>(r));
        return r == nullptr;
    };
    std::vector<uint8_t> b = pub;
    b[8] = 7; // kind 7
    EXPECT_TRUE(refused(b));
    // Looked up right after the first refusal, before the other blobs can add lines of their own.
    EXPECT_TRUE(log.has("Error deserialise signature, err code 0"));
    b = pub;
    b.pop_back(); // total no longer the length
    EXPECT_TRUE(refused(b));
    // The total is 3115 and matches the length; 3103 key bytes remain where kind 2 needs 3104.
    b = s_head(pub.size() - 1, 2); // consistent head, body one short of the kind's key
    b.insert(b.end(), pub.begin() + 12, pub.end() - 1);
    EXPECT_TRUE(refused(b));
    // A bare head whose total is right, then three bytes that do not even make a head.
    EXPECT_TRUE(refused(s_head(12, 2)));
    EXPECT_TRUE(refused({1, 2, 3}));

    std::vector<uint8_t> sig = s_head(30, 2);
    put_le(sig, 11, 8); // sig_len disagrees with the 10 bytes behind it
    // Fills the blob from 20 to 30 bytes, which makes the total right and leaves the length of 11
    // as the only contradiction.
    sig.resize(30, 0);
    EXPECT_EQ(zyr_enc_sig_tesla_read_signature(sig.data(), sig.size()), nullptr);
    std::vector<uint8_t> empty = s_head(20, 2);
    // A length of 0 agrees with the 20-byte total, and an empty signature is refused all the same.
    put_le(empty, 0, 8);
    EXPECT_EQ(zyr_enc_sig_tesla_read_signature(empty.data(), empty.size()), nullptr);
}

TEST(LegacyKeyTypesTest, CertificatesAndSignatureRecords)
{
    const std::string seed = "legacy certificate seed";
    for (zyr_enc_key_type_t type : {ZYR_ENC_KEY_TYPE_SIG_TESLA, ZYR_ENC_KEY_TYPE_SIG_BLISS, ZYR_ENC_KEY_TYPE_PICNIC}) {
        SCOPED_TRACE(type);
        CertPtr a(zyr_cert_generate_mem_with_seed("legacy", type, seed.data(), seed.size()));
        CertPtr b(zyr_cert_generate_mem_with_seed("legacy", type, seed.data(), seed.size()));
        ASSERT_TRUE(a && b);
        std::vector<uint8_t> img = s_cert_image(a.get());
        ASSERT_FALSE(img.empty());
        EXPECT_EQ(img, s_cert_image(b.get())) << "seeded keys repeat";
        // The signing below uses this loaded certificate, so the saved image must carry a private
        // key that works and not just equal bytes.
        CertPtr back(zyr_cert_mem_load(img.data(), img.size()));
        ASSERT_TRUE(back);
        EXPECT_EQ(s_cert_image(back.get()), img);
        for (int i = 0; i < 3; i++) {
            std::string data = "record " + std::to_string(i);
            zyr_sign_t *sig = zyr_cert_sign_with_hash_type(back.get(), data.data(), data.size(),
                                                           ZYR_SIGN_HASH_TYPE_DEFAULT);
            ASSERT_TRUE(sig);
            EXPECT_EQ(zyr_sign_verify(sig, data.data(), data.size()), 0);
            // Drops the last character, so "record 0" is verified as "record ".
            EXPECT_NE(zyr_sign_verify(sig, data.data(), data.size() - 1), 0);
            if (i == 0) {
                // Flipped bits in the scheme's signature (a spread sample of them).
                std::vector<uint8_t> rec = bytes(sig, zyr_sign_get_size(sig));
                uint32_t sig_size = 0, pkey_size = 0;
                // The two sizes are taken from the record's raw bytes at offsets 6 and 10. The sum
                // checked next confirms these positions and the 14-byte header.
                memcpy(&sig_size, rec.data() + 6, 4);
                memcpy(&pkey_size, rec.data() + 10, 4);
                ASSERT_EQ(rec.size(), 14u + sig_size + pkey_size);
                // The public key comes before the signature, so flips start behind it and leave
                // the key intact.
                const size_t from = 14 + size_t(pkey_size);
                // Spreads about 64 flips over the signature, at least 37 bits apart. For 2868
                // bytes there are 22944 bits, the step is 358 and 65 bits are tried.
                const size_t step = std::max<size_t>(37, (rec.size() - from) * 8 / 64);
                for (size_t bit = from * 8; bit < rec.size() * 8; bit += step) {
                    rec[bit / 8] ^= uint8_t(1u << (bit % 8));
                    EXPECT_NE(zyr_sign_verify((zyr_sign_t *)rec.data(), data.data(), data.size()), 0) << bit;
                    // Flips the bit back, so each try has exactly one wrong bit.
                    rec[bit / 8] ^= uint8_t(1u << (bit % 8));
                }
                // The restored record verifies again, so the refusals above came from the flips
                // and not from the copying.
                EXPECT_EQ(zyr_sign_verify((zyr_sign_t *)rec.data(), data.data(), data.size()), 0);
            }
            free(sig);
        }
    }
}

TEST(BlissKeyTypeTest, BlobBytesAndReadBack)
{
    KeyPtr key = key_generate(ZYR_ENC_KEY_TYPE_SIG_BLISS, "bliss wallet");
    ASSERT_TRUE(key && key->private_key && key->public_key);
    KeyPtr again = key_generate(ZYR_ENC_KEY_TYPE_SIG_BLISS, "bliss wallet");
    auto *sk = static_cast<bliss_private_key_t *>(key->private_key);
    auto *pk = static_cast<bliss_public_key_t *>(key->public_key);
    EXPECT_EQ(sk->kind, 4u);
    // Negative coefficients become their two's complement pattern, so -1 gives four FF bytes.
    auto le = [](const int32_t *v, size_t n) {
        std::vector<uint8_t> b;
        for (size_t i = 0; i < n; i++)
            put_le(b, uint32_t(v[i]), 4);
        return b;
    };
    std::vector<uint8_t> priv = priv_blob(key.get()), pub = pub_blob(key.get());
    EXPECT_EQ(priv, priv_blob(again.get())) << "seeded keys repeat";
    // 12 + 3 * 512 * 4 gives 6156; the three polynomials follow in the order s1, s2, a.
    std::vector<uint8_t> want = s_head(6156, 4);
    for (const int32_t *a : {sk->s1, sk->s2, sk->a}) {
        std::vector<uint8_t> b = le(a, 512);
        want.insert(want.end(), b.begin(), b.end());
    }
    EXPECT_EQ(priv, want);
    // The public key is one polynomial: 12 + 512 * 4 = 2060.
    want = s_head(2060, 4);
    std::vector<uint8_t> b = le(pk->a, 512);
    want.insert(want.end(), b.begin(), b.end());
    EXPECT_EQ(pub, want);

    const char msg[] = "payment";
    bliss_signature_t sig = {};
    ASSERT_EQ(key->get_sign(key.get(), msg, sizeof(msg), &sig, sizeof(sig)), 0);
    std::vector<uint8_t> sb = take([&](size_t *n) { return zyr_enc_sig_bliss_write_signature(&sig, n); });
    // 12 + 2 * 2048 + 39 * 4 = 4264. There is no length field as in the TESLA blob, since the size
    // is fixed by the kind.
    want = s_head(4264, 4);
    for (const int32_t *a : {sig.z1, sig.z2}) {
        b = le(a, 512);
        want.insert(want.end(), b.begin(), b.end());
    }
    // The cast only lets le take the 39 values of c; their bits are written unchanged.
    b = le(reinterpret_cast<const int32_t *>(sig.c), 39);
    want.insert(want.end(), b.begin(), b.end());
    EXPECT_EQ(sb, want);
    bliss_signature_delete(&sig);

    auto *rs = static_cast<bliss_signature_t *>(zyr_enc_sig_bliss_read_signature(sb.data(), sb.size()));
    ASSERT_TRUE(rs);
    EXPECT_EQ(key->verify_sign(key.get(), msg, sizeof(msg), rs, sizeof(*rs)), 0);
    EXPECT_EQ(key->verify_sign(key.get(), msg, sizeof(msg), rs, 4), -1);
    bliss_signature_delete(rs);
    free(rs);

    // Refusals: total off by one, kind 5, and a signature blob of another length.
    std::vector<uint8_t> bad = pub;
    bad[0]++;
    EXPECT_EQ(zyr_enc_sig_bliss_read_public_key(bad.data(), bad.size()), nullptr);
    bad = pub;
    bad[8] = 5;
    EXPECT_EQ(zyr_enc_sig_bliss_read_public_key(bad.data(), bad.size()), nullptr);
    bad = sb;
    bad.resize(sb.size() + 4);
    // 4264 has the low byte 0xA8, so adding 4 does not carry and the total becomes a consistent
    // 4268. The refusal is due to the length not fitting the kind.
    bad[0] += 4;
    EXPECT_EQ(zyr_enc_sig_bliss_read_signature(bad.data(), bad.size()), nullptr);
    // One byte less than the head.
    EXPECT_EQ(zyr_enc_sig_bliss_read_private_key(priv.data(), 11), nullptr);
    auto *rk = static_cast<bliss_private_key_t *>(zyr_enc_sig_bliss_read_private_key(priv.data(), priv.size()));
    ASSERT_TRUE(rk);
    EXPECT_EQ(memcmp(rk->a, sk->a, 4 * 512), 0);
    bliss_b_private_key_delete(rk);

    // The public key derived again from the private one.
    bliss_public_key_t out = {};
    // out.a is allocated by the call and is freed here; out itself is on the stack.
    ASSERT_EQ(zyr_enc_sig_bliss_key_pub_output(key.get(), &out), 0);
    EXPECT_EQ(memcmp(out.a, pk->a, 4 * 512), 0);
    free(out.a);
}

// A hostile public key: transform coefficients outside [0, q) (a flipped top
// bit of key byte 28 made one negative, and the transform product overflowed)
// are refused by the reader and, for records built in memory, by verification
// before any arithmetic.
TEST(BlissKeyTypeTest, OutOfRangeKeyCoefficientsAreRefused)
{
    KeyPtr key = key_generate(ZYR_ENC_KEY_TYPE_SIG_BLISS, "bliss wallet");
    ASSERT_TRUE(key);
    const char msg[] = "payment";
    bliss_signature_t sig = {};
    ASSERT_EQ(key->get_sign(key.get(), msg, sizeof(msg), &sig, sizeof(sig)), 0);
    const std::vector<uint8_t> pub = pub_blob(key.get());
    auto *pk = static_cast<bliss_public_key_t *>(key->public_key);
    const int32_t q = 12289;
    // These offsets are coefficients 0, 4 and 511: (28 - 12) / 4 = 4 and (2056 - 12) / 4 = 511, so
    // the first and the last are covered.
    for (size_t at : {size_t(12), size_t(28), pub.size() - 4}) {
        // The values lie just outside the range, at the limits of the type, and at the key's own
        // coefficient with its top bit set, which makes it negative.
        for (int32_t v : {-1, q, q + 1, INT32_MAX, INT32_MIN, int32_t(uint32_t(pk->a[(at - 12) / 4]) | 0x80000000u)}) {
            SCOPED_TRACE(testing::Message() << "byte " << at << " value " << v);
            std::vector<uint8_t> bad = pub;
            memcpy(bad.data() + at, &v, 4);
            EXPECT_EQ(zyr_enc_sig_bliss_read_public_key(bad.data(), bad.size()), nullptr);
            // The change is made on a copy, so the real key stays usable. hostile only points into
            // this vector, which must outlive the call and frees the memory itself.
            std::vector<int32_t> a(pk->a, pk->a + 512);
            a[(at - 12) / 4] = v;
            bliss_public_key_t hostile = {4, a.data()};
            // The signature is genuine, and -1 means the key was refused, while a key in range
            // that does not fit gives 1 below.
            EXPECT_EQ(bliss_b_verify(&sig, &hostile, (const uint8_t *)msg, sizeof(msg)), -1);
        }
    }
    // The edges of the range are keys like any other: read, and verified (not this signature).
    std::vector<uint8_t> edge = pub;
    const int32_t last = q - 1;
    memcpy(edge.data() + 28, &last, 4);
    auto *rp = static_cast<bliss_public_key_t *>(zyr_enc_sig_bliss_read_public_key(edge.data(), edge.size()));
    ASSERT_TRUE(rp);
    EXPECT_EQ(bliss_b_verify(&sig, rp, (const uint8_t *)msg, sizeof(msg)), 1);
    bliss_b_public_key_delete(rp);
    // The untouched key still accepts the signature, so the 1 above came from the changed
    // coefficient.
    EXPECT_EQ(bliss_b_verify(&sig, pk, (const uint8_t *)msg, sizeof(msg)), 0);
    bliss_signature_delete(&sig);
}

TEST(PicnicKeyTypeTest, ParameterSetFromTheSeedAndGuardedSigning)
{
    // The rows agree with the first seed byte modulo 6, plus 1: 5 gives 6, 6 wraps to 1, and 2
    // gives 3 whatever follows it. Without a seed the set is 1.
    const struct { const char *seed; size_t len; uint32_t set; } rows[] = {
        {"\x05", 1, 6}, {"\x06", 1, 1}, {nullptr, 0, 1}, {"\x02xyz", 4, 3}};
    for (const auto &r : rows) {
        zyr_enc_key_t *key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_PICNIC, nullptr, 0, r.seed, r.len, 0);
        ASSERT_TRUE(key && key->private_key && key->inheritor);
        uint32_t set = 0;
        // The inheritor holds the set as its first four bytes, and the public key's params must
        // name the same one.
        memcpy(&set, key->inheritor, 4);
        EXPECT_EQ(set, r.set);
        EXPECT_EQ(key->private_key_size, 104u);
        EXPECT_EQ(key->public_key_size, 68u);
        EXPECT_EQ(static_cast<zyr_picnic::picnic_publickey_t *>(key->public_key)->params, r.set);
        zyr_enc_key_delete(key);
    }

    KeyPtr key = key_generate(ZYR_ENC_KEY_TYPE_PICNIC, "\x06 picnic");
    ASSERT_TRUE(key);
    EXPECT_EQ(zyr_enc_calc_signature_unserialized_size(key.get()), 34000u);
    // The public half is its 68-byte record, byte for byte.
    std::vector<uint8_t> pub = pub_blob(key.get());
    // Unlike TESLA and BLISS this blob has no total or kind in front, so its first byte is the low
    // byte of the set, 1 for a seed starting with 6.
    ASSERT_EQ(pub.size(), 68u);
    EXPECT_EQ(memcmp(pub.data(), key->public_key, 68), 0);
    EXPECT_EQ(pub[0], 1);

    // Starts as all zeros and is larger than the signature needs. Verification gets all 34000
    // bytes, padding included.
    std::vector<uint8_t> sig(34000);
    const char msg[] = "picnic payment";
    ASSERT_EQ(key->get_sign(key.get(), msg, sizeof(msg), sig.data(), sig.size()), 0);
    EXPECT_EQ(key->verify_sign(key.get(), msg, sizeof(msg), sig.data(), sig.size()), 0);
    EXPECT_EQ(key->verify_sign(key.get(), msg, sizeof(msg) - 1, sig.data(), sig.size()), -1);
    // Non-zero bytes in the padding behind the signature are refused.
    sig.back() = 1;
    EXPECT_EQ(key->verify_sign(key.get(), msg, sizeof(msg), sig.data(), sig.size()), -1);
    // The last byte is cleared again, so the later refusals cannot be put down to the padding.
    sig.back() = 0;
    EXPECT_EQ(key->get_sign(key.get(), msg, sizeof(msg), sig.data(), 33999), -1) << "buffer below the maximum";

    // A parameter set of 0 or 7 in the inheritor: sanity warning, -1.
    LogCapture log;
    // The values next to the valid range of 1 to 6 on either side.
    for (uint32_t bad : {0u, 7u}) {
        memcpy(key->inheritor, &bad, 4);
        EXPECT_EQ(key->get_sign(key.get(), msg, sizeof(msg), sig.data(), sig.size()), -1);
        EXPECT_EQ(key->verify_sign(key.get(), msg, sizeof(msg), sig.data(), sig.size()), -1);
    }
    EXPECT_TRUE(log.has("Sanity check error"));
    // A public half of the wrong size (from outside bytes) is never read as a record.
    uint32_t one = 1;
    // Set 1 is restored first, otherwise the refusal could come from the 7 left by the loop.
    memcpy(key->inheritor, &one, 4);
    // Only the recorded size changes; the record behind it keeps its 68 bytes, and the size is put
    // back before the key is released.
    key->public_key_size = 60;
    EXPECT_EQ(key->verify_sign(key.get(), msg, sizeof(msg), sig.data(), sig.size()), -1);
    key->public_key_size = 68;
}

// Seeded keys are reproduced on every machine: the same seed, the same key bytes.
TEST(LegacyKeyTypesTest, SeededPublicKeysArePinned)
{
    const struct { zyr_enc_key_type_t type; const char *sha3; } rows[] = {
        {ZYR_ENC_KEY_TYPE_SIG_TESLA, "0x091E0EEB47EE274AB1B34F3687F5F0257517608D4504BF582ADC98B27DB5FA8C"},
        {ZYR_ENC_KEY_TYPE_SIG_BLISS, "0x3914A6787B6E877D57EBD1DC77428E06BF60583BDF04FDD03FAAD41589EAD605"},
        {ZYR_ENC_KEY_TYPE_PICNIC, "0xE82748449FD118A76036F188E490A03350BEE2945A867B5D80A2420588E619FD"},
    };
    for (const auto &r : rows) {
        KeyPtr key = key_generate(r.type, "pinned seed phrase");
        ASSERT_TRUE(key);
        std::vector<uint8_t> pub = pub_blob(key.get());
        zyr_hash_fast_t h;
        // The hash covers the whole public blob, so a change in the head, the layout or the
        // generator shows up here as much as other key bytes.
        ASSERT_TRUE(zyr_hash_fast(pub.data(), pub.size(), &h));
        char text[ZYR_HASH_FAST_STR_SIZE];
        zyr_chain_hash_fast_to_hex_str(&h, text);
        EXPECT_STREQ(text, r.sha3) << r.type;
    }
}
