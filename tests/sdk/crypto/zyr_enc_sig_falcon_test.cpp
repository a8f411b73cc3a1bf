// SIG_FALCON key type: seeded generation, blob layouts built by hand, the
// readers' checks and messages, signing and verification through the key
// framework and the signature record.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "sdk/core/zyr_log.h"
#include "sdk/crypto/sig/falcon/falcon.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_enc_sig_falcon.h"
#include "sdk/crypto/zyr_sign.h"

namespace {

// Shared by the log callback and LogCapture. The callback receives no context pointer, so the
// lines have to be kept at file level.
std::vector<std::string> g_falcon_lines;

// Copies exactly len bytes, so the line needs no terminator.
int s_capture(zyr_log_level, const char *line, size_t len)
{
    g_falcon_lines.emplace_back(line, len);
    return 0;
}

// Redirects the log for the length of a scope and restores the earlier callback and level on
// leaving it, also when a failed ASSERT ends the test early. Captures share one list, and a new
// one empties it.
struct LogCapture {
    zyr_log_print_callback_t prev;
    zyr_log_level prev_level;
    LogCapture()
    {
        g_falcon_lines.clear();
        prev = zyr_log_set_print_callback(s_capture);
        // The old level is saved before it is changed; the debug level lets the readers' messages
        // reach the callback whatever was set before.
        prev_level = zyr_log_level_get();
        zyr_log_level_set(ZYR_LOG_DEBUG);
    }
    ~LogCapture()
    {
        zyr_log_set_print_callback(prev);
        zyr_log_level_set(prev_level);
    }
    // Looks for a fragment, so an expected message may leave out the changing parts of a line such
    // as its prefix.
    bool saw(const std::string &text) const
    {
        for (const auto &l : g_falcon_lines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// Shifts the bytes out lowest first, so the expected layout does not depend on the host: 917 is
// 0x395 and becomes 95 03 followed by six zeros.
void put64(std::vector<uint8_t> &b, uint64_t v)
{
    for (int i = 0; i < 8; i++)
        b.push_back((uint8_t)(v >> (8 * i)));
}

void put32(std::vector<uint8_t> &b, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b.push_back((uint8_t)(v >> (8 * i)));
}

// Builds the 20-byte head (8 + 4 + 4 + 4) and a counting pattern as key bytes. The total is
// written as given and never worked out, which lets a test state a wrong one. With key_bytes 0
// only the head is made, ready for a real key to be appended.
std::vector<uint8_t> key_blob(uint64_t total, uint32_t degree, uint32_t kind, uint32_t type, size_t key_bytes)
{
    std::vector<uint8_t> b;
    put64(b, total);
    put32(b, degree);
    put32(b, kind);
    put32(b, type);
    for (size_t i = 0; i < key_bytes; i++)
        b.push_back((uint8_t)i);
    return b;
}

// Owns the key and deletes it at the end of the scope. It must not be copied, since both copies
// would delete the same key.
struct KeyHolder {
    zyr_enc_key_t *key;
    explicit KeyHolder(zyr_enc_key_t *k) : key(k) {}
    ~KeyHolder() { zyr_enc_key_delete(key); }
};

// The bytes are copied into the vector before the serialiser's buffer is freed, so the caller has
// nothing to release.
std::vector<uint8_t> pub_blob(zyr_enc_key_t *key)
{
    size_t n = 0;
    uint8_t *p = zyr_enc_key_serialize_pub_key(key, &n);
    std::vector<uint8_t> v(p, p + n);
    free(p);
    return v;
}

std::vector<uint8_t> priv_blob(zyr_enc_key_t *key)
{
    size_t n = 0;
    uint8_t *p = zyr_enc_key_serialize_priv_key(key, &n);
    std::vector<uint8_t> v(p, p + n);
    free(p);
    return v;
}

}  // namespace

TEST(FalconKeyTypeTest, SeededGenerationGivesTheSchemeKeysInHandBuiltBlobs)
{
    uint8_t seed[48];
    for (int i = 0; i < 48; i++)
        seed[i] = (uint8_t)i;
    // Two keys from one seed, to show below that generation repeats itself.
    KeyHolder a(zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_FALCON, nullptr, 0, seed, sizeof seed, 0));
    KeyHolder b(zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_FALCON, nullptr, 0, seed, sizeof seed, 0));
    ASSERT_NE(a.key->private_key, nullptr);
    EXPECT_EQ(a.key->private_key_size, sizeof(falcon_private_key_t));
    EXPECT_EQ(a.key->public_key_size, sizeof(falcon_public_key_t));

    // The scheme's own key pair for the same seed.
    falcon_shake256_ctx rng;
    // The generator state must be started from the same seed and used for nothing else before the
    // key pair is made; any extra draw would give other keys.
    shake256_init_prng_from_seed(&rng, seed, sizeof seed);
    // Degree 9 has a private key of 1281 bytes and a public key of 897; tmp is work space for the
    // generator, sized by the same degree.
    std::vector<uint8_t> sk(1281), pk(897), tmp(FALCON_TMPSIZE_KEYGEN(9));
    ASSERT_EQ(falcon_keygen_make(&rng, 9, sk.data(), sk.size(), pk.data(), pk.size(), tmp.data(), tmp.size()), 0);

    auto pb = pub_blob(a.key), sb = priv_blob(a.key);
    // 20 + 897 gives 917, and below 20 + 1281 gives 1301.
    ASSERT_EQ(pb.size(), 917u);
    ASSERT_EQ(sb.size(), 1301u);
    // Only the head comes from key_blob here: degree 9, kind 1, type 0, the parameters a generated
    // key gets by default. The scheme's key is appended behind it.
    auto expect_pb = key_blob(917, 9, 1, 0, 0);
    expect_pb.insert(expect_pb.end(), pk.begin(), pk.end());
    auto expect_sb = key_blob(1301, 9, 1, 0, 0);
    expect_sb.insert(expect_sb.end(), sk.begin(), sk.end());
    EXPECT_EQ(pb, expect_pb);
    EXPECT_EQ(sb, expect_sb);
    EXPECT_EQ(pub_blob(b.key), pb);
    EXPECT_EQ(priv_blob(b.key), sb);
    EXPECT_EQ(zyr_enc_ser_pub_key_size(a.key), 917u);
    EXPECT_EQ(zyr_enc_ser_priv_key_size(a.key), 1301u);

    // Without a seed: fresh random keys.
    KeyHolder c(zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_FALCON, nullptr, 0, nullptr, 0, 0));
    ASSERT_NE(c.key->public_key, nullptr);
    EXPECT_NE(pub_blob(c.key), pb);
}

TEST(FalconKeyTypeTest, ReaderChecksInOrder)
{
    struct Case {
        const char *name;
        std::vector<uint8_t> blob;
        // It may be less than the blob holds: "one byte short" passes 1300 for a 1301-byte blob,
        // whose total then no longer matches.
        size_t hand_len;  // length given to the reader
        bool accepted;
        // Null means that no message is looked for.
        const char *message;
    };
    const size_t K = 1281;
    // Sizes follow from the head: 2325 - 20 leaves 2305 key bytes, right for degree 10 but not for
    // the 1281 of degree 9. The 20-byte blob has a matching total and valid parameters, so it gets
    // past those checks and fails for want of key bytes.
    std::vector<Case> cases = {
        {"valid", key_blob(1301, 9, 1, 0, K), 1301, true, nullptr},
        {"one byte short", key_blob(1301, 9, 1, 0, K), 1300, false, "Buflen  1300 is not equal to sign size ( 1301)"},
        {"degree 8", key_blob(1301, 8, 1, 0, K), 1301, false, "Degree 8 is not supported"},
        {"kind 0", key_blob(1301, 9, 0, 0, K), 1301, false, "Kind 0 is not supported"},
        {"kind 4", key_blob(1301, 9, 4, 0, K), 1301, false, "Kind 4 is not supported"},
        {"type 2", key_blob(1301, 9, 1, 2, K), 1301, false, "Type 2 is not supported"},
        {"length and degree wrong", key_blob(1300, 8, 1, 0, K), 1301, false, "Buflen  1301 is not equal"},
        {"kind 3 type 1", key_blob(1301, 9, 3, 1, K), 1301, true, nullptr},
        {"key bytes of degree 10 under degree 9", key_blob(2325, 9, 1, 0, 2305), 2325, false,
         "l_skey_len 2305 is not equal to expected size 1281"},
        {"degree 10", key_blob(2325, 10, 2, 0, 2305), 2325, true, nullptr},
        {"head only", key_blob(20, 9, 1, 0, 0), 20, false, "Memory allocation error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture in each turn, so a line from an earlier case cannot satisfy this one.
        LogCapture log;
        void *rec = zyr_enc_sig_falcon_read_private_key(c.blob.data(), c.hand_len);
        EXPECT_EQ(rec != nullptr, c.accepted);
        if (c.message) {
            EXPECT_TRUE(log.saw(c.message)) << (g_falcon_lines.empty() ? "" : g_falcon_lines[0]);
        }
        // Total and degree are both wrong in this case. The length message without a degree
        // message proves that the length is checked first and ends the reading.
        if (std::string(c.name) == "length and degree wrong") {
            EXPECT_FALSE(log.saw("Degree"));
        }
        // Skipped for a refused blob, because deleting null would add a warning to the log.
        if (rec)
            falcon_private_key_delete(rec);
    }
    // Public keys: 897 bytes for degree 9.
    auto pb = key_blob(917, 9, 1, 0, 897);
    void *pub = zyr_enc_sig_falcon_read_public_key(pb.data(), pb.size());
    ASSERT_NE(pub, nullptr);
    falcon_public_key_delete(pub);
    // The total agrees with the length, so what is wrong is the key size, 898 where degree 9 has
    // 897.
    auto pb_bad = key_blob(918, 9, 1, 0, 898);
    EXPECT_EQ(zyr_enc_sig_falcon_read_public_key(pb_bad.data(), pb_bad.size()), nullptr);
    EXPECT_EQ(zyr_enc_sig_falcon_read_public_key(nullptr, 917), nullptr);
    // One byte less than the head, from a blob that was accepted at its full length.
    EXPECT_EQ(zyr_enc_sig_falcon_read_public_key(pb.data(), 19), nullptr);

    // Deletes of absent records only warn.
    LogCapture log;
    falcon_private_key_delete(nullptr);
    falcon_public_key_delete(nullptr);
    falcon_signature_delete(nullptr);
    // The warning carries the name of the function that was given null.
    EXPECT_TRUE(log.saw("falcon_private_key_delete"));
    EXPECT_TRUE(log.saw("Sanity check error"));
}

TEST(FalconKeyTypeTest, SignVerifyThroughCallbacksAndBlobs)
{
    KeyHolder k(zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_FALCON, nullptr, 0, "kt", 2, 0));
    const char msg[] = "transfer 10 tokens";
    falcon_signature_t sig{};
    // The terminating zero is part of the signed message, which is why leaving it out below gives
    // FALCON_ERR_BADSIG.
    ASSERT_EQ(k.key->get_sign(k.key, msg, sizeof msg, &sig, sizeof sig), 0);
    EXPECT_EQ(sig.kind, 1u);
    EXPECT_EQ(sig.degree, 9u);
    EXPECT_EQ(sig.type, 0u);
    EXPECT_LE(sig.sig_len, 752u);
    // The low four bits of a Falcon signature's first byte are the degree: 0x39 ends in 9.
    EXPECT_EQ(sig.sig_data[0], 0x39);
    EXPECT_EQ(k.key->verify_sign(k.key, msg, sizeof msg, &sig, sizeof sig), 0);
    EXPECT_EQ(k.key->verify_sign(k.key, msg, sizeof msg - 1, &sig, sizeof sig), FALCON_ERR_BADSIG);

    // Blob: u64 total, degree, kind, type, u64 length, bytes.
    size_t n = 0;
    uint8_t *blob = zyr_enc_sig_falcon_write_signature(&sig, &n);
    ASSERT_NE(blob, nullptr);
    // The head is 8 + 4 + 4 + 4 + 8 bytes, which puts the signature at offset 28.
    ASSERT_EQ(n, 28 + sig.sig_len);
    std::vector<uint8_t> expect;
    put64(expect, n);
    put32(expect, 9);
    put32(expect, 1);
    put32(expect, 0);
    put64(expect, sig.sig_len);
    expect.insert(expect.end(), sig.sig_data, sig.sig_data + sig.sig_len);
    EXPECT_EQ(std::vector<uint8_t>(blob, blob + n), expect);

    auto *back = (falcon_signature_t *)zyr_enc_sig_falcon_read_signature(blob, n);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(k.key->verify_sign(k.key, msg, sizeof msg, back, sizeof *back), 0);
    // Frees the data and clears the fields but leaves the record itself, so back can still be read
    // before its own free.
    falcon_signature_delete(back);
    EXPECT_EQ(back->sig_data, nullptr);
    EXPECT_EQ(back->sig_len, 0u);
    free(back);

    // A length field that does not match the bytes present is refused.
    std::vector<uint8_t> bad(blob, blob + n);
    // Offset 20 is the low byte of the length field. Flipping its lowest bit puts the length off
    // by one while the total stays right.
    bad[20] ^= 1;
    EXPECT_EQ(zyr_enc_sig_falcon_read_signature(bad.data(), bad.size()), nullptr);
    free(blob);

    // Mismatched parameters: -1; wrong record size when signing: -10.
    falcon_signature_t other = sig;
    // other is a shallow copy that shares sig_data with sig, so it is never deleted itself.
    other.degree = 10;
    EXPECT_EQ(k.key->verify_sign(k.key, msg, sizeof msg, &other, sizeof other), -1);
    // Copying again restores degree 9, so that the kind is the only difference in the next check.
    other = sig;
    other.kind = 2;
    EXPECT_EQ(k.key->verify_sign(k.key, msg, sizeof msg, &other, sizeof other), -1);
    falcon_signature_t s2{};
    EXPECT_EQ(k.key->get_sign(k.key, msg, sizeof msg, &s2, sizeof s2 - 1), -10);
    // Frees the data that other points to as well; neither may be used for verifying after this.
    falcon_signature_delete(&sig);

    // A key without Falcon records.
    KeyHolder empty(zyr_enc_key_new(ZYR_ENC_KEY_TYPE_SIG_FALCON));
    // The record size is right this time, so -11 stems from the key, which was created but never
    // given a private or public half.
    EXPECT_EQ(empty.key->get_sign(empty.key, msg, sizeof msg, &s2, sizeof s2), -11);
    EXPECT_EQ(empty.key->verify_sign(empty.key, msg, sizeof msg, &s2, sizeof s2), -11);
}

TEST(FalconKeyTypeTest, StoredKeysKeepTheirParameters)
{
    // A degree-10, constant-time, tree-type key read from blobs signs and verifies with those
    // parameters (tree-type keys are signed by the dynamic signer).
    falcon_shake256_ctx rng;
    shake256_init_prng_from_seed(&rng, "stored", 6);
    // Degree 10 needs 2305 private and 1793 public bytes, and a larger work space.
    std::vector<uint8_t> sk(2305), pk(1793), tmp(FALCON_TMPSIZE_KEYGEN(10));
    ASSERT_EQ(falcon_keygen_make(&rng, 10, sk.data(), sk.size(), pk.data(), pk.size(), tmp.data(), tmp.size()), 0);
    // Totals are 20 + 2305 = 2325 and 20 + 1793 = 1813; kind 3 and type 1 both differ from what a
    // generated key gets.
    auto sb = key_blob(2325, 10, 3, 1, 0);
    sb.insert(sb.end(), sk.begin(), sk.end());
    auto pb = key_blob(1813, 10, 3, 1, 0);
    pb.insert(pb.end(), pk.begin(), pk.end());

    KeyHolder k(zyr_enc_key_new(ZYR_ENC_KEY_TYPE_SIG_FALCON));
    ASSERT_EQ(zyr_enc_key_deserialize_priv_key(k.key, sb.data(), sb.size()), 0);
    ASSERT_EQ(zyr_enc_key_deserialize_pub_key(k.key, pb.data(), pb.size()), 0);
    // Serialising gives back the same bytes, so reading did not replace degree, kind or type with
    // the defaults.
    EXPECT_EQ(priv_blob(k.key), sb);
    EXPECT_EQ(pub_blob(k.key), pb);

    const uint8_t msg[32] = {1, 2, 3};
    zyr_sign_t *s = zyr_sign_create(k.key, msg, sizeof msg);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(zyr_sign_verify(s, msg, sizeof msg), 0);
    // Differs from msg in the third byte only.
    uint8_t other[32] = {1, 2, 4};
    EXPECT_NE(zyr_sign_verify(s, other, sizeof other), 0);
    free(s);

    falcon_signature_t sig{};
    ASSERT_EQ(k.key->get_sign(k.key, msg, sizeof msg, &sig, sizeof sig), 0);
    // A constant-time signature has a fixed length for its degree, so this can be an exact value
    // where the default kind is tested against an upper limit.
    EXPECT_EQ(sig.sig_len, 1577u);
    // The low four bits give the degree again, 0xA for 10.
    EXPECT_EQ(sig.sig_data[0], 0x5A);
    EXPECT_EQ(sig.type, 1u);
    EXPECT_EQ(k.key->verify_sign(k.key, msg, sizeof msg, &sig, sizeof sig), 0);
    falcon_signature_delete(&sig);
}

TEST(FalconKeyTypeTest, SignatureRecordRoundTripOfDefaultKey)
{
    KeyHolder k(zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_FALCON, nullptr, 0, "rec", 3, 0));
    const uint8_t msg[] = "record";
    zyr_sign_t *s = zyr_sign_create(k.key, msg, sizeof msg);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(zyr_sign_verify(s, msg, sizeof msg), 0);
    // One byte less leaves out the terminating zero that was signed.
    EXPECT_NE(zyr_sign_verify(s, msg, sizeof msg - 1), 0);
    free(s);
}

TEST(FalconKeyTypeTest, SignatureReaderAppliesTheSameChecks)
{
    // u64 total, u32 degree, u32 kind, u32 type, u64 signature length, signature bytes.
    auto sig_blob = [](uint64_t total, uint32_t degree, uint32_t kind, uint32_t type, uint64_t len, size_t bytes) {
        // The head takes 28 bytes, so five signature bytes make the right total 33. As in
        // key_blob, total and length are written as given.
        std::vector<uint8_t> b;
        put64(b, total);
        put32(b, degree);
        put32(b, kind);
        put32(b, type);
        put64(b, len);
        for (size_t i = 0; i < bytes; i++)
            b.push_back((uint8_t)(0xA0 + i));
        return b;
    };
    // Each refused blob departs from a valid one in a single point. "length field beyond the
    // bytes" keeps the total at 33 but claims 6 bytes where 5 are present; "head only" is
    // consistent at 28 bytes and has no signature.
    struct Case {
        const char *name;
        std::vector<uint8_t> blob;
        bool accepted;
        const char *message;
    } cases[] = {
        {"degree 10, constant-time, tree type", sig_blob(33, 10, 3, 1, 5, 5), true, nullptr},
        {"total differs", sig_blob(34, 9, 1, 0, 5, 5), false, "Buflen  33 is not equal to sign size ( 34)"},
        {"degree 8", sig_blob(33, 8, 1, 0, 5, 5), false, "Degree 8 is not supported"},
        {"kind 4", sig_blob(33, 9, 4, 0, 5, 5), false, "Kind 4 is not supported"},
        {"type 2", sig_blob(33, 9, 1, 2, 5, 5), false, "Type 2 is not supported"},
        {"length field beyond the bytes", sig_blob(33, 9, 1, 0, 6, 5), false, "err code"},
        {"head only", sig_blob(28, 9, 1, 0, 0, 0), false, "Memory allocation error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto *sig = (falcon_signature_t *)zyr_enc_sig_falcon_read_signature(c.blob.data(), c.blob.size());
        ASSERT_EQ(sig != nullptr, c.accepted);
        if (c.message) {
            EXPECT_TRUE(log.saw(c.message));
        }
        if (sig) {
            // Only the first case gets here, so the values are those of its blob and not the
            // defaults.
            EXPECT_EQ(sig->degree, 10u);
            EXPECT_EQ(sig->kind, 3u);
            EXPECT_EQ(sig->type, 1u);
            ASSERT_EQ(sig->sig_len, 5u);
            EXPECT_EQ(sig->sig_data[0], 0xA0);
            // The bytes count up from 0xA0, so the fifth is 0xA4; first and last together show
            // that the copy starts and ends in the right place.
            EXPECT_EQ(sig->sig_data[4], 0xA4);
            falcon_signature_delete(sig);
            free(sig);
        }
    }
}
