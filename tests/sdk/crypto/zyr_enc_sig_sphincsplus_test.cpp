// SIG_SPHINCSPLUS key type: the 145/113/17177-byte blobs laid out by hand, seeded
// generation, signing through the framework and signature records, the verifier's
// codes, the signed-message forms and the readers' refusals.
#include "keys_test_support.h"
#include "sdk/crypto/sig/fips202/fips202.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_enc_sig_sphincsplus.h"
#include "sdk/crypto/zyr_sign.h"
#include "tests/support/zyr_test_packed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

using keys_test::KeyPtr;

// A null seed asks for a random key; any other string gives the same key on every run.
KeyPtr s_generate(const char *seed) { return keys_test::key_generate(ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS, seed); }

// Tests compare keys through these blobs because the key fields hold structures with pointers,
// whose raw bytes differ between equal keys.
Bytes s_pub_blob(const zyr_enc_key_t *k) { return keys_test::pub_blob(k); }
Bytes s_priv_blob(const zyr_enc_key_t *k) { return keys_test::priv_blob(k); }

// Prints the high half of each byte first, in memory order, so little-endian numbers appear low
// byte first: 113 stored in 8 bytes reads "7100000000000000". Comparing strings also makes a
// mismatch readable in the test output.
std::string s_hex(const uint8_t *p, size_t n)
{
    static const char *d = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; i++) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

// The 73-byte parameter record for configuration 7 as it stands in all three blob kinds, right
// after the 8-byte total. The configuration number is its first 4-byte field and n its second,
// which is why tests change blob bytes 8 and 12 to damage them.
const char *s_config7_hex = "07000000100000004200000016000000060000002100000010000000200000000000000000010000000900"
                            "00000c0000000d00000011000000150000001100000012000000" "00000000";

} // namespace

TEST(SphincsPlusKeyTypeTest, SeededKeysAndTheirBlobs)
{
    const char *seed = "sphincs wallet seed";
    KeyPtr key = s_generate(seed);
    ASSERT_TRUE(key && key->private_key && key->public_key);
    EXPECT_EQ(key->type, ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS);
    // This is the size of the in-memory structure, the same for both halves, and not the length of
    // the serialised key, which is 113 or 145 bytes.
    EXPECT_EQ(key->private_key_size, 88u);
    EXPECT_EQ(key->public_key_size, 88u);
    EXPECT_NE(key->enc_fast, nullptr);
    EXPECT_NE(key->dec_fast, nullptr);

    // Seed material: SHAKE-256 of the caller's seed, 48 bytes; keys from the primitive.
    uint8_t material[48], pk[32], sk[64];
    // The expected keys are derived here step by step, apart from the key type's own generator.
    // The primitive needs three 16-byte values, hence 48 bytes of material whatever the length of
    // the caller's seed.
    shake256(material, sizeof(material), reinterpret_cast<const uint8_t *>(seed), strlen(seed));
    ASSERT_EQ(sphincsplus_crypto_sign_seed_keypair(pk, sk, material), 0);


    Bytes pub = s_pub_blob(key.get());
    // 8 bytes of total length, 73 of parameter record and 32 of public key make 113, and the total
    // counts itself: 113 is 0x71.
    ASSERT_EQ(pub.size(), 113u);
    EXPECT_EQ(s_hex(pub.data(), 8), "7100000000000000");
    EXPECT_EQ(s_hex(pub.data() + 8, 73), s_config7_hex);
    EXPECT_EQ(s_hex(pub.data() + 81, 32), s_hex(pk, 32));

    Bytes priv = s_priv_blob(key.get());
    // The private blob differs only in its key part: 8 + 73 + 64 = 145, or 0x91.
    ASSERT_EQ(priv.size(), 145u);
    EXPECT_EQ(s_hex(priv.data(), 8), "9100000000000000");
    EXPECT_EQ(s_hex(priv.data() + 8, 73), s_config7_hex);
    EXPECT_EQ(s_hex(priv.data() + 81, 64), s_hex(sk, 64));

    EXPECT_EQ(zyr_enc_ser_pub_key_size(key.get()), 113u);
    EXPECT_EQ(zyr_enc_ser_priv_key_size(key.get()), 145u);
    EXPECT_EQ(zyr_enc_sig_sphincsplus_ser_public_key_size(nullptr), 0u);
    EXPECT_EQ(zyr_enc_sig_sphincsplus_ser_private_key_size(nullptr), 0u);

    // Regression pin of the seeded public key.
    EXPECT_EQ(s_hex(pk, 32), "14f12e0fc3c18172c1c78266e5139fe2" "38e684d689568db8f9e1d86f2a7bff01");

    KeyPtr again = s_generate(seed);
    Bytes pub2 = s_pub_blob(again.get());
    EXPECT_EQ(pub, pub2);
    // Without a seed the key must differ from the seeded one, which shows that null is not treated
    // as some fixed seed.
    KeyPtr random = s_generate(nullptr);
    Bytes pub3 = s_pub_blob(random.get());
    EXPECT_NE(pub, pub3);

    // Writers with no length output still write.
    uint8_t *blob = zyr_enc_sig_sphincsplus_write_public_key(key->public_key, nullptr);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(0, memcmp(blob, pub.data(), pub.size()));
    free(blob);
}

TEST(SphincsPlusKeyTypeTest, SignatureRecordRoundTrip)
{
    KeyPtr key = s_generate("record");
    const char text[] = "stake 100 VRT";
    // sizeof counts the terminating zero, so 14 bytes are signed and the verifying calls must pass
    // the same length.
    zyr_sign_t *sign = zyr_sign_create(key.get(), text, sizeof(text));
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(zyr_test::value_of(sign->header.type), uint32_t(ZYR_SIGN_TYPE_SPHINCSPLUS));
    // 8 bytes of total, 73 of parameter record, 8 of signature length and 17088 of signature make
    // 17177.
    ASSERT_EQ(zyr_test::value_of(sign->header.sign_size), 17177u);
    const uint8_t *ser = sign->pkey_n_sign + sign->header.sign_pkey_size;
    EXPECT_EQ(s_hex(ser, 8), "1943000000000000"); // 17177
    EXPECT_EQ(s_hex(ser + 8, 73), s_config7_hex);
    EXPECT_EQ(s_hex(ser + 81, 8), "c042000000000000"); // 17088
    EXPECT_EQ(zyr_sign_verify(sign, text, sizeof(text)), 0);

    char changed[sizeof(text)];
    memcpy(changed, text, sizeof(text));
    // Flipping bit 0x20 turns 's' into 'S', so the length stays the same and only the content
    // differs.
    changed[0] ^= 0x20;
    EXPECT_NE(zyr_sign_verify(sign, changed, sizeof(changed)), 0);

    // The record is contiguous: header, serialised public key, serialised signature. That allows a
    // plain byte copy to be verified after a cast.
    size_t total = ZYR_SIGN_HEADER_SIZE + sign->header.sign_pkey_size + sign->header.sign_size;
    Bytes copy(reinterpret_cast<uint8_t *>(sign), reinterpret_cast<uint8_t *>(sign) + total);
    size_t sig_at = ZYR_SIGN_HEADER_SIZE + sign->header.sign_pkey_size;
    // The signature bytes start 89 bytes into the blob (8 + 73 + 8), so this changes byte 5000 of
    // the signature itself and leaves lengths and parameters intact.
    copy[sig_at + 89 + 5000] ^= 1;
    EXPECT_NE(zyr_sign_verify(reinterpret_cast<zyr_sign_t *>(copy.data()), text, sizeof(text)), 0);
    // The same XOR restores the byte, so the next failure can come only from the public key.
    copy[sig_at + 89 + 5000] ^= 1;
    // Key bytes start at 81 in the public blob, with a 16-byte seed followed by the 16-byte root,
    // so byte 20 falls in the root.
    copy[ZYR_SIGN_HEADER_SIZE + 81 + 20] ^= 1; // PK.root inside the carried public key
    EXPECT_NE(zyr_sign_verify(reinterpret_cast<zyr_sign_t *>(copy.data()), text, sizeof(text)), 0);
    free(sign);
}

TEST(SphincsPlusKeyTypeTest, SignAndVerifyCodes)
{
    KeyPtr key = s_generate("codes");
    uint8_t msg[32] = {1, 2, 3};
    sphincsplus_signature_t sig = {};
    EXPECT_EQ(key->get_sign(key.get(), msg, 0, &sig, sizeof(sig)), -1) << "empty message";
    // A wrong structure size gives -2 when signing but -1 when verifying, so the two functions'
    // codes cannot be read from one table.
    EXPECT_EQ(key->get_sign(key.get(), msg, 32, &sig, sizeof(sig) - 1), -2);
    // Signing allocates sig_data, so a successful call must be paired with
    // sphincsplus_signature_delete before sig is used for another signature.
    ASSERT_EQ(key->get_sign(key.get(), msg, 32, &sig, sizeof(sig)), 0);
    EXPECT_EQ(sig.sig_len, 17088u);
    EXPECT_EQ(key->verify_sign(key.get(), msg, 32, &sig, sizeof(sig)), 0);
    EXPECT_EQ(key->verify_sign(key.get(), msg, 32, &sig, 95), -1);

    // The whole record takes part in the comparison with the key, including fields that do not
    // influence the computation.
    sig.params.reserved = 1; // differs from the key's record only in `reserved`
    EXPECT_EQ(key->verify_sign(key.get(), msg, 32, &sig, sizeof(sig)), -3);
    sig.params.reserved = 0;

    // Key and signature agree on a record that fails validation: -2.
    auto *pub = static_cast<sphincsplus_public_key_t *>(key->public_key);
    sphincsplus_params_t saved = pub->params;
    // Both records get the same wrong n, since changing just one would be reported as a mismatch
    // with -3 before validation was reached. Configuration 7 has n = 16, so 24 cannot pass.
    pub->params.spx_n = 24;
    sig.params.spx_n = 24;
    EXPECT_EQ(key->verify_sign(key.get(), msg, 32, &sig, sizeof(sig)), -2);
    pub->params = saved;
    sig.params = saved;

    // One byte short of the fixed 17088; the buffer itself is unchanged, so the stored length
    // alone causes the refusal.
    sig.sig_len = 17087;
    EXPECT_EQ(key->verify_sign(key.get(), msg, 32, &sig, sizeof(sig)), -1);
    sig.sig_len = 17088;
    sphincsplus_signature_delete(&sig);
    // Deleting empties the structure without freeing it, so the stack object can be passed to the
    // next signing call.
    EXPECT_EQ(sig.sig_data, nullptr);
    EXPECT_EQ(sig.sig_len, 0u);

    // A private key whose record fails the check does not sign.
    auto *priv = static_cast<sphincsplus_private_key_t *>(key->private_key);
    // Only the number changes while the other fields keep configuration 7's values, so the record
    // contradicts itself. Signing reports this as -3, the code that means a record mismatch when
    // verifying.
    priv->params.config = 6;
    EXPECT_EQ(key->get_sign(key.get(), msg, 32, &sig, sizeof(sig)), -3);
    priv->params.config = 7;
}

TEST(SphincsPlusKeyTypeTest, AnyValidRecordStillSignsWithTheOneComputedInstance)
{
    // Configuration 8 (n 16, h 63, d 7, a 12, k 14, layout A) passes validation, but the
    // record is only carried: signatures stay the 17088-byte SHA2-128f ones.
    KeyPtr key = s_generate("configuration eight");
    sphincsplus_params_t c8;
    ASSERT_EQ(sphincsplus_get_params(8, &c8), 0);
    // Both halves need the new record: the signature takes its record from the private key, and
    // verification compares it with the one in the public key. Changing one half alone would end
    // in -3.
    static_cast<sphincsplus_private_key_t *>(key->private_key)->params = c8;
    static_cast<sphincsplus_public_key_t *>(key->public_key)->params = c8;

    uint8_t msg[32] = {8};
    sphincsplus_signature_t sig = {};
    ASSERT_EQ(key->get_sign(key.get(), msg, 32, &sig, sizeof(sig)), 0);
    EXPECT_EQ(sig.sig_len, 17088u);
    EXPECT_EQ(key->verify_sign(key.get(), msg, 32, &sig, sizeof(sig)), 0);

    Bytes blob = keys_test::take([&](size_t *n) { return zyr_enc_sig_sphincsplus_write_signature(&sig, n); });
    ASSERT_EQ(blob.size(), 17177u);
    EXPECT_EQ(s_hex(blob.data(), 8), "1943000000000000");
    // The first six fields are the configuration number, n, h, d, a and k, so 3f is h = 63 and 0e
    // is k = 14. The blob carries configuration 8 as set on the key, even though the signature
    // length after it is still 17088.
    EXPECT_EQ(s_hex(blob.data() + 8, 73), "08000000" "10000000" "3f000000" "07000000" "0c000000" "0e000000"
                                          "10000000" "20000000" "00" "00000000" "01000000" "09000000"
                                          "0c000000" "0d000000" "11000000" "15000000" "11000000" "12000000"
                                          "00000000");
    EXPECT_EQ(s_hex(blob.data() + 81, 8), "c042000000000000");
    EXPECT_EQ(0, memcmp(blob.data() + 89, sig.sig_data, 17088));
    sphincsplus_signature_delete(&sig);

    // The reader returns a heap structure: sphincsplus_signature_delete releases the signature
    // bytes and free the structure, in that order.
    auto *rs = static_cast<sphincsplus_signature_t *>(zyr_enc_sig_sphincsplus_read_signature(blob.data(), blob.size()));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->params.config, 8u);
    EXPECT_EQ(key->verify_sign(key.get(), msg, 32, rs, sizeof(*rs)), 0);
    sphincsplus_signature_delete(rs);
    free(rs);
}

TEST(SphincsPlusKeyTypeTest, SignedMessageForms)
{
    KeyPtr key = s_generate("signed message");
    const char text[] = "vote yes";
    sphincsplus_signature_t sm = {};
    // These functions return a byte count, so 0 is their failure value, here for a wrong structure
    // size.
    EXPECT_EQ(key->enc_fast(key.get(), text, sizeof(text), &sm, sizeof(sm) - 1), 0u);
    size_t len = key->enc_fast(key.get(), text, sizeof(text), &sm, sizeof(sm));
    // sig_data holds the signature followed by the message, and sig_len covers both: 17088 + 9 =
    // 17097 for this text with its terminating zero.
    ASSERT_EQ(len, 17088 + sizeof(text));
    EXPECT_EQ(sm.sig_len, len);

    // The output buffer must hold at least 17088 bytes although the message is only 9 bytes long;
    // the call with 100 below is refused for that reason.
    std::vector<char> out(17088, 0);
    EXPECT_EQ(key->dec_fast(key.get(), &sm, sizeof(sm), out.data(), out.size()), sizeof(text));
    EXPECT_STREQ(out.data(), text);
    EXPECT_EQ(key->dec_fast(key.get(), &sm, sizeof(sm), out.data(), 100), 0u) << "buffer below the signature size";

    // Index 17088 is the first byte after the signature, the 'v' of the text.
    sm.sig_data[17088] ^= 1; // the carried message
    EXPECT_EQ(key->dec_fast(key.get(), &sm, sizeof(sm), out.data(), out.size()), 0u);
    sm.sig_data[17088] ^= 1;
    // The message byte is restored first, so this refusal comes from the parameter record, which
    // must equal the key's here too.
    sm.params.reserved = 9;
    EXPECT_EQ(key->dec_fast(key.get(), &sm, sizeof(sm), out.data(), out.size()), 0u);
    sphincsplus_signature_delete(&sm);
}

TEST(SphincsPlusKeyTypeTest, ReadersRefuseMalformedBlobs)
{
    KeyPtr key = s_generate("readers");

    Bytes pub = s_pub_blob(key.get());
    Bytes priv = s_priv_blob(key.get());
    sphincsplus_signature_t sig = {};
    uint8_t msg[32] = {0};
    ASSERT_EQ(key->get_sign(key.get(), msg, 32, &sig, sizeof(sig)), 0);
    Bytes sblob = keys_test::take([&](size_t *len) { return zyr_enc_sig_sphincsplus_write_signature(&sig, len); });
    ASSERT_EQ(sblob.size(), 17177u);
    sphincsplus_signature_delete(&sig);

    // The good ones read back and verify.
    auto *rs = static_cast<sphincsplus_signature_t *>(zyr_enc_sig_sphincsplus_read_signature(sblob.data(), sblob.size()));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(key->verify_sign(key.get(), msg, 32, rs, sizeof(*rs)), 0);
    sphincsplus_signature_delete(rs);
    free(rs);
    auto *rp = zyr_enc_sig_sphincsplus_read_public_key(pub.data(), pub.size());
    ASSERT_NE(rp, nullptr);
    // Unlike the signature, a key needs no separate free: its delete function releases the
    // structure as well.
    sphincsplus_public_key_delete(rp);
    auto *rk = zyr_enc_sig_sphincsplus_read_private_key(priv.data(), priv.size());
    ASSERT_NE(rk, nullptr);
    sphincsplus_private_key_delete(rk);

    Bytes short_len = sblob;
    // Byte 81 is the low byte of the signature length, so 0xc0 becomes 0xbf and the blob claims
    // 17087 bytes while 17088 follow. The total at the front still fits the blob.
    short_len[81] -= 1; // L no longer the bytes that follow
    Bytes other_cfg = sblob;
    other_cfg[8] = 6;   // config 6 with config 7's values
    // 88 bytes end one byte before the signature length field is complete (8 + 73 + 8 = 89), so
    // the reader must check the size before it reads that field.
    Bytes cut(sblob.begin(), sblob.begin() + 88);
    for (auto *b : {&short_len, &other_cfg, &cut})
        EXPECT_EQ(zyr_enc_sig_sphincsplus_read_signature(b->data(), b->size()), nullptr);

    Bytes pub_long = pub;
    // The stored total still says 113 while 114 bytes are given; trailing bytes are refused, not
    // ignored.
    pub_long.push_back(0);
    Bytes pub_bad_cfg = pub;
    // The total and record fill the first 8 + 4 bytes before n, so this sets n to 24, which
    // contradicts configuration 7.
    pub_bad_cfg[12] = 24; // n
    // Exactly the total and the parameter record, with no key bytes after them.
    Bytes head_only(pub.begin(), pub.begin() + 81);
    for (auto *b : {&pub_long, &pub_bad_cfg, &head_only})
        EXPECT_EQ(zyr_enc_sig_sphincsplus_read_public_key(b->data(), b->size()), nullptr);
    EXPECT_EQ(zyr_enc_sig_sphincsplus_read_private_key(pub.data(), pub.size()), nullptr) << "32 key bytes";
    EXPECT_EQ(zyr_enc_sig_sphincsplus_read_private_key(nullptr, 145), nullptr);

    // Replacing a key's public half from a blob goes through the reader.
    KeyPtr other = s_generate("other");
    ASSERT_EQ(zyr_enc_key_deserialize_pub_key(other.get(), pub.data(), pub.size()), 0);
    Bytes back = s_pub_blob(other.get());
    // The key was generated from another seed, so equality here shows that its public half was
    // really replaced.
    EXPECT_EQ(back, pub);
    EXPECT_EQ(zyr_enc_key_deserialize_pub_key(other.get(), pub_bad_cfg.data(), pub_bad_cfg.size()), -3);
}
