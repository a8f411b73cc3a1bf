// Public-key records: layout, kinds, text forms and hashes.
#include "keys_test_support.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_pkey.h"

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace keys_test;

namespace {

// Makes public-key records from key objects and from signature records, then checks their bytes,
// hashes and text forms against records assembled by hand. The library returns records and strings
// from the C heap, so the pointer types built on this deleter release them with free. Key objects
// are not covered by it and need zyr_enc_key_delete. The readers are tested with the same
// hand-made records, so writer and reader are held to one layout.
struct Freer {
    void operator()(void *p) const { free(p); }
};
using pkey_ptr = std::unique_ptr<zyr_pkey_t, Freer>;
using text_ptr = std::unique_ptr<char, Freer>;

// Little-endian fields: kind in 2 bytes, 2 zero bytes, key size in 4, then the key. Kind 0x0903
// with the three bytes 01 AB FF gives 03 09 00 00 03 00 00 00 01 AB FF, 11 bytes in all.
std::vector<uint8_t> pkey_bytes(uint16_t kind, const std::vector<uint8_t> &key)
{
    std::vector<uint8_t> v;
    put_le(v, kind, 2);
    put_le(v, 0, 2);
    put_le(v, key.size(), 4);
    v.insert(v.end(), key.begin(), key.end());
    return v;
}

} // namespace

TEST(PkeyRecordTest, FromKeyLayoutAndKinds)
{
    // Declared before the key and alive until the end of the test, so the fake scheme is still
    // there when the key is deleted.
    FakeScheme fake(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    zyr_enc_key_t *key = fake_key_new(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, 3);
    pkey_ptr pkey(zyr_pkey_from_enc_key(key));
    ASSERT_NE(pkey, nullptr);
    // 03 09 00 00 | size | serialised key
    EXPECT_EQ(bytes(pkey.get(), zyr_pkey_get_size(pkey.get())), pkey_bytes(0x0903, FakeScheme::ser_pub(3)));

    // The same public-key hash from the record, the key object and a signature record.
    zyr_hash_fast_t h_pkey, h_key, h_sign;
    ASSERT_TRUE(zyr_pkey_get_hash(pkey.get(), &h_pkey));
    // Returns 0 on success, while the two record functions around it return true.
    ASSERT_EQ(zyr_enc_key_get_pkey_hash(key, &h_key), 0);
    std::unique_ptr<zyr_sign_t, Freer> sign(zyr_sign_create(key, "x", 1));
    ASSERT_TRUE(zyr_sign_get_pkey_hash(sign.get(), &h_sign));
    EXPECT_EQ(bytes(h_pkey.raw, 32), bytes(h_key.raw, 32));
    EXPECT_EQ(bytes(h_sign.raw, 32), bytes(h_key.raw, 32));
    zyr_enc_key_delete(key);

    // A multi-signature key (raw public bytes) gives kind 0xFFFE.
    zyr_enc_key_t *multi = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_MULTI_CHAINED);
    // Allocated with malloc because the key object takes over the buffer and releases it on
    // deletion.
    multi->public_key = malloc(3);
    memcpy(multi->public_key, "MPK", 3);
    multi->public_key_size = 3;
    pkey_ptr mp(zyr_pkey_from_enc_key(multi));
    ASSERT_NE(mp, nullptr);
    EXPECT_EQ(bytes(mp.get(), 11), pkey_bytes(0xFFFE, bytes("MPK", 3)));

    LogCapture log;
    // These types have no record kind, so the call must return null even though the key still
    // holds public bytes.
    for (auto t : {ZYR_ENC_KEY_TYPE_SIG_RINGCT20, ZYR_ENC_KEY_TYPE_KYBER}) {
        multi->type = t;
        log.clear();
        EXPECT_EQ(zyr_pkey_from_enc_key(multi), nullptr);
        EXPECT_TRUE(log.has("Undefined pkey type"));
    }
    // The original type goes back before deletion, so the object is deleted as the type it was
    // created with.
    multi->type = ZYR_ENC_KEY_TYPE_MULTI_CHAINED;
    zyr_enc_key_delete(multi);
}

TEST(PkeyRecordTest, KindFromSignType)
{
    struct {
        uint32_t sign_type;
        // The kinds do not follow the order of the signature types, so the mapping has to be a
        // table. An unknown type such as 0x0f01 still gives a record, with kind 0, rather than
        // null.
        uint16_t kind;
    } cases[] = {{0x0001, 0x0901}, {0x0003, 0x0902}, {0x0102, 0x0903}, {0x0101, 0x0904}, {0x0103, 0x0905},
                 {0x0104, 0x0906}, {0x0105, 0x0907}, {0x0106, 0x0908}, {0x0f00, 0xFFFE}, {0x0f01, 0x0000},
                 {0x0000, 0x0000}};
    for (const auto &c : cases) {
        std::vector<uint8_t> rec;
        put_le(rec, c.sign_type, 4);
        rec.push_back(1);
        rec.push_back(0);
        // The signature size (1) comes before the key size (2). The two differ, so reading them in
        // the wrong order would show in the result.
        put_le(rec, 1, 4);
        put_le(rec, 2, 4);
        rec.insert(rec.end(), {0xAA, 0xBB, 0xCC});
        pkey_ptr p(zyr_pkey_get_from_sign((zyr_sign_t *)rec.data()));
        ASSERT_NE(p, nullptr);
        // 8 header bytes plus the 2 key bytes; the signature byte 0xCC must not be copied in.
        EXPECT_EQ(bytes(p.get(), 10), pkey_bytes(c.kind, {0xAA, 0xBB})) << c.sign_type;
    }
    EXPECT_STREQ(zyr_pkey_type_to_str(0x0903), "ZYR_PKEY_TYPE_SIGN_DILITHIUM");
    EXPECT_STREQ(zyr_pkey_type_to_str(0x1234), "UNDEFINED");
}

TEST(PkeyRecordTest, TextFormsRoundTrip)
{
    std::vector<uint8_t> rec = pkey_bytes(0x0903, {0x01, 0xAB, 0xFF});
    auto *p = (zyr_pkey_t *)rec.data();
    text_ptr hex(zyr_pkey_to_hex_str(p));
    // The digits follow the bytes in memory, so kind 0x0903 reads 0309. The writer uses upper-case
    // digits.
    EXPECT_STREQ(hex.get(), "0x0309000003000000" "01ABFF");
    text_ptr hex2(zyr_pkey_to_str(p, "hex"));
    EXPECT_STREQ(hex2.get(), hex.get());
    text_ptr b58(zyr_pkey_to_str(p, "base58"));
    // A null format name selects Base58.
    text_ptr b58_default(zyr_pkey_to_str(p, nullptr));
    EXPECT_STREQ(b58.get(), b58_default.get());

    // The reader is not told the format; the 0x prefix decides whether the hex reader is tried.
    for (const char *text : {hex.get(), b58.get()}) {
        pkey_ptr back(zyr_pkey_get_from_str(text));
        ASSERT_NE(back, nullptr) << text;
        EXPECT_EQ(bytes(back.get(), zyr_pkey_get_size(back.get())), rec);
    }
    // Lower-case digits are read too.
    pkey_ptr lower(zyr_pkey_get_from_str("0x0309000003000000" "01abff"));
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(bytes(lower.get(), 11), rec);
}

TEST(PkeyRecordTest, TextReadersRefuseMalformedRecords)
{
    LogCapture log;
    struct {
        const char *text;
        bool hex_error; // the hex reader looked at it and refused
    } cases[] = {
        {"0x0309000004000000" "01ABFF", true},   // declared size larger than the digits
        {"0x0309000002000000" "01ABFF", true},   // declared size smaller
        {"0x0000000003000000" "01ABFF", true},   // kind 0
        {"0X0309000003000000" "01ABFF", false},  // "0X" is not the hex prefix
        {"0x0309000003000000" "01ABF", true},    // odd digit count: not a whole record
    };
    for (const auto &c : cases) {
        log.clear();
        EXPECT_EQ(zyr_pkey_get_from_str(c.text), nullptr) << c.text;
        // Text refused by the hex reader goes on to the Base58 reader, so this message appears in
        // all the cases. The digit 0 is not in the Base58 alphabet, so none of them can pass
        // there.
        EXPECT_TRUE(log.has("Error in read pkey from base58 string")) << c.text;
        // The message is looked for only where the hex reader was involved; its absence is not
        // checked for the 0X case.
        if (c.hex_error) {
            EXPECT_TRUE(log.has("Error in read pkey from hex string - invalid structure or size")) << c.text;
        }
    }
    log.clear();
    // Three Base58 digits hold at most three bytes, less than the 8-byte record header.
    EXPECT_EQ(zyr_pkey_get_from_base58_str("abc"), nullptr);
    EXPECT_TRUE(log.has("Memory allocation error"));
    EXPECT_EQ(zyr_pkey_get_from_str(nullptr), nullptr);
    EXPECT_EQ(zyr_pkey_to_hex_str(nullptr), nullptr);

    // A kind-0 record is refused by the Base58 reader as well.
    std::vector<uint8_t> zero = pkey_bytes(0, {1, 2});
    // Writing a kind-0 record works; it is the reading back that refuses it.
    text_ptr b58(zyr_pkey_to_base58_str((zyr_pkey_t *)zero.data()));
    EXPECT_EQ(zyr_pkey_get_from_base58_str(b58.get()), nullptr);

    // A well-formed header with key size 0 leaves nothing to hash, so the call returns false.
    std::vector<uint8_t> empty = pkey_bytes(0x0903, {});
    zyr_hash_fast_t h;
    EXPECT_FALSE(zyr_pkey_get_hash((zyr_pkey_t *)empty.data(), &h));
    EXPECT_FALSE(zyr_pkey_get_hash(nullptr, &h));
}

// The key hash of a key object in both text forms; expected values from
// tests/vectors/gen_pkey_hash.py (hashlib and an independent Base58 encoder).
TEST(PkeyRecordTest, KeyHashTextForms)
{
    FakeScheme fake(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    zyr_enc_key_t *key = fake_key_new(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, 7);
    zyr_hash_fast_t h;
    ASSERT_EQ(zyr_enc_key_get_pkey_hash(key, &h), 0);
    // Must hold 0x, 64 digits and the terminator, 67 characters.
    char hex[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&h, hex);
    EXPECT_STREQ(hex, "0x0CE3392D5766EB145194AA9E315BFEADBB67989015FECC469354A81769B9C74F");
    EXPECT_STREQ(zyr_enc_base58_encode_hash_to_str_static_(&h).text, "sJrHujJbfkC4ChnDtZ1s3Y9pKx2dqDEzUSoEcW6Rt8W");
    zyr_enc_key_delete(key);
}
