// Key blobs, key parts, signatures and the public-key hash, with expected
// bytes laid out by hand from the blob's field table.
#include "keys_test_support.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_enc_key.h"

#include <cstdlib>
#include <cstring>

using namespace keys_test;

namespace {

// Header: u64 total, u64 private, u64 public, u64 inheritor, u64 time, i32 type.
std::vector<uint8_t> blob_header(uint64_t priv, uint64_t pub, uint64_t inh, uint64_t time, int32_t type)
{
    std::vector<uint8_t> v;
    // The total counts the header as well: five 8-byte fields and one 4-byte field make 44, so
    // parts of 4, 3 and 1 bytes give 52. The sum is unsigned and wraps for huge part sizes, which
    // two rows of BlobReaderBounds rely on.
    put_le(v, 44 + priv + pub + inh, 8);
    put_le(v, priv, 8);
    put_le(v, pub, 8);
    put_le(v, inh, 8);
    put_le(v, time, 8);
    // The cast keeps the bit pattern of a negative type, so -1 goes out as four FF bytes.
    put_le(v, (uint32_t)type, 4);
    return v;
}

// Builds a key by filling its fields directly, without any generator. The parts are malloc blocks
// because zyr_enc_key_delete releases them, and they hold the text without its terminating zero. A
// null argument leaves that part as zyr_enc_key_new set it.
zyr_enc_key_t *raw_key(zyr_enc_key_type_t type, const char *priv, const char *pub, const char *inh)
{
    zyr_enc_key_t *key = zyr_enc_key_new(type);
    // Pointer and size are taken by reference, so that the writes land in the key's own fields.
    auto set = [](void *&p, size_t &n, const char *s) {
        if (s) {
            n = strlen(s);
            p = malloc(n);
            memcpy(p, s, n);
        }
    };
    set(key->private_key, key->private_key_size, priv);
    set(key->public_key, key->public_key_size, pub);
    set(key->inheritor, key->inheritor_size, inh);
    return key;
}

} // namespace

TEST(EncKeySerializeTest, RawBlobLayoutAndReadBack)
{
    LogCapture quiet;
    zyr_enc_key_t *key = raw_key(ZYR_ENC_KEY_TYPE_GOST_OFB, "PRIV", "PUB", "I");
    // Eight different bytes, so that a swapped byte order or a time cut to 32 bits would show in
    // the comparison.
    key->last_used_time = 0x0102030405060708ULL;
    size_t size = 0;
    uint8_t *blob = zyr_enc_key_serialize(key, &size);
    // 4, 3 and 1 are the lengths of the three texts, and the last 4 is the numeric value of
    // GOST_OFB. The total field comes to 52.
    std::vector<uint8_t> expect = blob_header(4, 3, 1, 0x0102030405060708ULL, 4);
    // The parts follow the header in the order private, public, inheritor with nothing between
    // them, so only the sizes in the header tell where one ends.
    for (char c : std::string("PRIVPUBI"))
        expect.push_back((uint8_t)c);
    ASSERT_EQ(bytes(blob, size), expect);

    zyr_enc_key_t *back = zyr_enc_key_deserialize(blob, size);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type, ZYR_ENC_KEY_TYPE_GOST_OFB);
    EXPECT_EQ(bytes(back->private_key, back->private_key_size), bytes("PRIV", 4));
    EXPECT_EQ(bytes(back->public_key, back->public_key_size), bytes("PUB", 3));
    EXPECT_EQ(bytes(back->inheritor, back->inheritor_size), bytes("I", 1));
    EXPECT_EQ(back->last_used_time, 0x0102030405060708ULL);
    // The blob belongs to the caller. It is freed apart from both keys, each of which releases its
    // own parts.
    free(blob);
    zyr_enc_key_delete(key);
    zyr_enc_key_delete(back);
}

TEST(EncKeySerializeTest, BlobReaderBounds)
{
    LogCapture log;
    // Exactly a header, all sizes 0, type 6: an empty key of type 6.
    std::vector<uint8_t> empty = blob_header(0, 0, 0, 7, 6);
    zyr_enc_key_t *key = zyr_enc_key_deserialize(empty.data(), empty.size());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->type, 6);
    EXPECT_EQ(key->private_key, nullptr);
    EXPECT_EQ(key->public_key, nullptr);
    EXPECT_EQ(key->last_used_time, 7u);
    zyr_enc_key_delete(key);

    // One byte short of a header.
    EXPECT_EQ(zyr_enc_key_deserialize(empty.data(), 43), nullptr);
    // A blob too short for a header gets this message, while the wrong sizes further down are
    // reported as a deserialisation error.
    EXPECT_TRUE(log.has("Sanity check error"));

    // Type 99 has no row content: its public bytes are copied raw.
    std::vector<uint8_t> t99 = blob_header(0, 2, 0, 0, 99);
    t99.push_back(0xAB);
    t99.push_back(0xCD);
    key = zyr_enc_key_deserialize(t99.data(), t99.size());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->type, 99);
    EXPECT_EQ(bytes(key->public_key, key->public_key_size), (std::vector<uint8_t>{0xAB, 0xCD}));
    zyr_enc_key_delete(key);

    // Each row has one fault. In the first, 5 private bytes are claimed and 4 are present, so the
    // total says 49 for a blob of 48 bytes. In the third, UINT64_MAX + 2 wraps to 1 and the total
    // field becomes 45; in the fourth the two halves add up to 0 and it becomes 44. Both of those
    // blobs really have 46 bytes, so a reader that added sizes without an overflow check could
    // take a huge part for a small one.
    struct {
        uint64_t priv, pub, inh;
        size_t data; // bytes actually present after the header
        // The table covers 0 to 100, so 101 and -1 are the nearest values outside it on either
        // side.
        int32_t type;
    } bad[] = {
        {5, 0, 0, 4, 6},                   // private part runs past the end
        {0, 0, 3, 2, 6},                   // inheritor runs past the end
        {UINT64_MAX, 2, 0, 2, 6},          // sum would wrap around
        {0x8000000000000000ULL, 0x8000000000000000ULL, 0, 2, 6},
        {0, 0, 0, 0, 101},                 // no such type
        {0, 0, 0, 0, -1},
    };
    for (const auto &b : bad) {
        std::vector<uint8_t> v = blob_header(b.priv, b.pub, b.inh, 0, b.type);
        // Appends the payload after the header; its value 0x11 plays no part in the outcome. The
        // rows with a bad type add nothing, so their sizes agree and the type is the only reason
        // to refuse them.
        v.resize(v.size() + b.data, 0x11);
        log.clear();
        EXPECT_EQ(zyr_enc_key_deserialize(v.data(), v.size()), nullptr) << b.priv << " " << b.type;
        // The rows with wrong sizes all use type 6, so the type alone tells which of the two
        // messages is due.
        EXPECT_TRUE(log.has(b.type == 6 ? "Enc_key pub and priv keys deserialisation error"
                                        : "Enc_key type deserialisation error"));
    }
}

// A blob has one byte form: its total and part sizes describe exactly the
// bytes given, and a signature key with a private part has its public part.
TEST(EncKeySerializeTest, BlobFieldsMustDescribeItsBytes)
{
    // No FakeScheme is installed in this test, so the key is made and serialised through the row
    // that the table already holds.
    KeyPtr key = key_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "blob fields");
    ASSERT_TRUE(key);
    const std::vector<uint8_t> good = take([&](size_t *n) { return zyr_enc_key_serialize(key.get(), n); });
    const std::vector<uint8_t> priv = priv_blob(key.get()), pub = pub_blob(key.get());
    // The key has no inheritor, so header, private and public part are the whole blob. This also
    // proves that priv has the form used inside a blob, which no_public below depends on.
    ASSERT_EQ(good.size(), 44 + priv.size() + pub.size());
    // The unchanged blob has to load first; otherwise the refusals below could have some other
    // cause.
    KeyPtr back(zyr_enc_key_deserialize(good.data(), good.size()));
    ASSERT_TRUE(back && back->private_key && back->public_key);

    // Takes the vector by value, so good stays intact for the next row, and overwrites the first
    // eight bytes with the total, lowest byte first. A total of 300 (0x012C) would be stored as 2C
    // 01 and six zeros.
    auto with_total = [](std::vector<uint8_t> v, uint64_t total) {
        for (int i = 0; i < 8; i++)
            v[i] = (uint8_t)(total >> (8 * i));
        return v;
    };
    // Used twice: as it stands, the total is one less than the bytes given; with the total
    // corrected, the part sizes still add up to one byte too few. The second case passes a check
    // of the total alone and needs a check of the parts.
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    // The sizes here are consistent, total included, so the missing public part is the only thing
    // to refuse.
    std::vector<uint8_t> no_public = blob_header(priv.size(), 0, 0, 0, ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    no_public.insert(no_public.end(), priv.begin(), priv.end());
    struct {
        const char *what;
        std::vector<uint8_t> blob;
    } bad[] = {
        {"total one more", with_total(good, good.size() + 1)},
        {"total one less", with_total(good, good.size() - 1)},
        {"total zero", with_total(good, 0)},
        {"a byte after the parts", trailing},
        {"a byte after the parts, counted in the total", with_total(trailing, trailing.size())},
        {"private key without public key", no_public},
    };
    LogCapture log;
    for (const auto &b : bad) {
        log.clear();
        EXPECT_EQ(zyr_enc_key_deserialize(b.blob.data(), b.blob.size()), nullptr) << b.what;
        EXPECT_TRUE(log.has("Enc_key pub and priv keys deserialisation error")) << b.what;
    }
}

TEST(EncKeySerializeTest, TableTypeGoesThroughItsSlots)
{
    // Has to exist before the key is made, and lives until the end of the test, after both keys
    // are deleted.
    FakeScheme fake(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    zyr_enc_key_t *key = fake_key_new(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, 0x42);
    size_t n = 0;
    uint8_t *pub = zyr_enc_key_serialize_pub_key(key, &n);
    EXPECT_EQ(bytes(pub, n), FakeScheme::ser_pub(0x42));
    free(pub);
    // Both size functions report the serialised length, here a 4-byte tag and a 4-byte id, and not
    // the size of the record in memory.
    EXPECT_EQ(zyr_enc_ser_pub_key_size(key), 8u);
    EXPECT_EQ(zyr_enc_ser_priv_key_size(key), 8u);

    // Whole blob: 8-byte private and public parts in their serialised forms.
    size_t size = 0;
    uint8_t *blob = zyr_enc_key_serialize(key, &size);
    // 21 is the numeric value of SIG_DILITHIUM. With two parts of 8 bytes the total field is 44 +
    // 16 = 60.
    std::vector<uint8_t> expect = blob_header(8, 8, 0, 0, 21);
    for (uint8_t c : std::string("FKPR"))
        expect.push_back(c);
    // Completes the private part: the letters FKPR, then the id as 42 00 00 00.
    put_le(expect, 0x42, 4);
    for (uint8_t c : FakeScheme::ser_pub(0x42))
        expect.push_back(c);
    EXPECT_EQ(bytes(blob, size), expect);

    // Read back: same serialised public key, same public-key hash.
    zyr_enc_key_t *back = zyr_enc_key_deserialize(blob, size);
    ASSERT_NE(back, nullptr);
    // Once read, the size is that of the in-memory record, no longer the 8 bytes the blob held.
    EXPECT_EQ(back->public_key_size, sizeof(fake_key));
    zyr_hash_fast_t h1, h2, direct;
    ASSERT_EQ(zyr_enc_key_get_pkey_hash(key, &h1), 0);
    ASSERT_EQ(zyr_enc_key_get_pkey_hash(back, &h2), 0);
    std::vector<uint8_t> ser = FakeScheme::ser_pub(0x42);
    // The hash is taken over the serialised public key and not over the record in memory, so a key
    // and its copy read from a blob agree.
    SHA3_256(direct.raw, ser.data(), ser.size());
    EXPECT_EQ(bytes(h1.raw, 32), bytes(direct.raw, 32));
    EXPECT_EQ(bytes(h2.raw, 32), bytes(direct.raw, 32));
    free(blob);
    zyr_enc_key_delete(key);
    zyr_enc_key_delete(back);
}

TEST(EncKeySerializeTest, PartReaderCodes)
{
    FakeScheme fake(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    LogCapture log;
    zyr_enc_key_t *key = fake_key_new(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, 1);
    // The codes in this test: -1 for a null argument or a raw part that cannot be held, -2 for a
    // type without a reader, -3 when the reader rejects the bytes.
    EXPECT_EQ(zyr_enc_key_deserialize_priv_key(nullptr, "x", 1), -1);
    EXPECT_EQ(zyr_enc_key_deserialize_priv_key(key, nullptr, 1), -1);
    // The reader refuses: the old part is gone and the size is 0.
    EXPECT_EQ(zyr_enc_key_deserialize_priv_key(key, "garbage!", 8), -3);
    EXPECT_EQ(key->private_key, nullptr);
    EXPECT_EQ(key->private_key_size, 0u);
    std::vector<uint8_t> pub = FakeScheme::ser_pub(9);
    // The key was made with id 1, so reading 9 below shows that the old public part was replaced.
    EXPECT_EQ(zyr_enc_key_deserialize_pub_key(key, pub.data(), pub.size()), 0);
    EXPECT_EQ(((fake_key *)key->public_key)->id, 9u);
    // The key now has a public part but no private one, and the delete has to cope with that.
    zyr_enc_key_delete(key);

    // A table type without readers.
    zyr_enc_key_t *unbuilt = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_SIG_ECDSA);
    // The bytes don't matter here, because the call is refused for want of a reader.
    EXPECT_EQ(zyr_enc_key_deserialize_pub_key(unbuilt, pub.data(), pub.size()), -2);
    EXPECT_TRUE(log.has("No callback for public key deserialize to SIG_ECDSA enc key"));
    zyr_enc_key_delete(unbuilt);

    // Raw types: a size of 0 cannot be held.
    zyr_enc_key_t *gost = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_GOST_OFB);
    log.clear();
    EXPECT_EQ(zyr_enc_key_deserialize_priv_key(gost, "", 0), -1);
    EXPECT_TRUE(log.has("Memory allocation error"));
    EXPECT_EQ(zyr_enc_key_deserialize_priv_key(gost, "abc", 3), 0);
    // A second read replaces the first part, and the size follows from 3 to 5.
    EXPECT_EQ(zyr_enc_key_deserialize_priv_key(gost, "defgh", 5), 0);
    EXPECT_EQ(bytes(gost->private_key, gost->private_key_size), bytes("defgh", 5));
    zyr_enc_key_delete(gost);
}

TEST(EncKeySerializeTest, SizesAndHashesWithoutSlots)
{
    LogCapture log;
    zyr_enc_key_t *ecdsa = raw_key(ZYR_ENC_KEY_TYPE_SIG_ECDSA, nullptr, "PUB", nullptr);
    zyr_hash_fast_t h;
    // The public bytes are there, but a type with a scheme is hashed in serialised form only.
    // Without a serialiser the call fails rather than hash the record as it lies in memory.
    EXPECT_EQ(zyr_enc_key_get_pkey_hash(ecdsa, &h), -2);
    EXPECT_TRUE(log.has("No callback for public key serialize to SIG_ECDSA enc key"));
    EXPECT_EQ(zyr_enc_key_get_pkey_hash(ecdsa, nullptr), -1);

    zyr_enc_key_t *multi = raw_key(ZYR_ENC_KEY_TYPE_MULTI_CHAINED, "0123456789", "PUB", nullptr);
    log.clear();
    // Without a size callback the function logs the lack and falls back to the size held in the
    // key, 10 for the ten digits.
    EXPECT_EQ(zyr_enc_ser_priv_key_size(multi), 10u);
    EXPECT_TRUE(log.has("No callback for private key size calculate to MULTI_CHAINED enc key"));
    // Raw types hash their bytes as held.
    ASSERT_EQ(zyr_enc_key_get_pkey_hash(multi, &h), 0);
    zyr_hash_fast_t direct;
    SHA3_256(direct.raw, (const uint8_t *)"PUB", 3);
    EXPECT_EQ(bytes(h.raw, 32), bytes(direct.raw, 32));

    // Puts a live key outside the table to reach the range check, which answers with size 0.
    multi->type = (zyr_enc_key_type_t)150;
    EXPECT_EQ(zyr_enc_ser_pub_key_size(multi), 0u);
    EXPECT_TRUE(log.has("Invalid key type 150, out of range [0..100]"));
    // The type is restored before the delete, because the delete looks up its callback by type.
    multi->type = ZYR_ENC_KEY_TYPE_MULTI_CHAINED;
    zyr_enc_key_delete(ecdsa);
    zyr_enc_key_delete(multi);
}

TEST(EncKeySerializeTest, SignatureWrappers)
{
    LogCapture log;
    // Raw types copy the bytes both ways.
    size_t n = 3;
    // The size argument goes both ways: it carries the input length in and the output length out.
    uint8_t *copy = zyr_enc_key_serialize_sign(ZYR_ENC_KEY_TYPE_KYBER, "abc", &n);
    EXPECT_EQ(bytes(copy, n), bytes("abc", 3));
    free(copy);
    n = 0;
    EXPECT_EQ(zyr_enc_key_serialize_sign(ZYR_ENC_KEY_TYPE_KYBER, "abc", &n), nullptr);
    EXPECT_EQ(zyr_enc_key_deserialize_sign(ZYR_ENC_KEY_TYPE_KYBER, "abc", nullptr), nullptr);

    // Signature types without slots refuse with their messages.
    n = 8;
    EXPECT_EQ(zyr_enc_key_serialize_sign(ZYR_ENC_KEY_TYPE_SIG_ECDSA, "12345678", &n), nullptr);
    EXPECT_TRUE(log.has("No callback for signature serialize to SIG_ECDSA enc key"));
    {
        // A row without the slots (the real multi-signature row has them).
        zyr_enc_key_callbacks_t empty{};
        // The name is set because the expected message prints it.
        empty.name = "MULTI_CHAINED";
        const auto *old = zyr_enc_key_callbacks_replace_for_test(ZYR_ENC_KEY_TYPE_MULTI_CHAINED, &empty);
        EXPECT_EQ(zyr_enc_key_deserialize_sign(ZYR_ENC_KEY_TYPE_MULTI_CHAINED, "12345678", &n), nullptr);
        EXPECT_TRUE(log.has("No callback for signature deserialize to MULTI_CHAINED enc key"));
        // The table is shared with the other tests, so the previous row goes back before the block
        // ends and the local row disappears.
        zyr_enc_key_callbacks_replace_for_test(ZYR_ENC_KEY_TYPE_MULTI_CHAINED, old);
    }

    // Through the slots: the size goes in serialised and comes out in-memory.
    FakeScheme fake(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    std::vector<uint8_t> ser;
    // 5 is the key id checked below and 2 counts the text bytes that follow. The whole is 05 00 00
    // 00 02 00 00 00 68 69, ten bytes.
    put_le(ser, 5, 4);
    put_le(ser, 2, 4);
    ser.push_back('h');
    ser.push_back('i');
    n = ser.size();
    auto *sig = (fake_sig *)zyr_enc_key_deserialize_sign(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, ser.data(), &n);
    ASSERT_NE(sig, nullptr);
    EXPECT_EQ(n, sizeof(fake_sig));
    EXPECT_EQ(sig->key_id, 5u);
    // Here n still holds sizeof(fake_sig) from the read. It goes in as the in-memory size and
    // comes back as the serialised one, 10.
    uint8_t *again = zyr_enc_key_serialize_sign(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, sig, &n);
    EXPECT_EQ(bytes(again, n), ser);
    free(again);
    zyr_enc_key_signature_delete(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, sig);
}

// An inheritor read from a blob belongs to the key even when its type's
// delete only knows its records (the leak checker watches this).
TEST(EncKeySerializeTest, InheritorOfTableTypeIsReleased)
{
    FakeScheme fake(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    zyr_enc_key_t *key = fake_key_new(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, 2);
    // Set by hand, as the fake scheme's own records don't include it. The original and the key
    // read back each hold a separate 3-byte block, so a delete that skipped the inheritor would
    // leak twice.
    key->inheritor = malloc(3);
    memcpy(key->inheritor, "INH", 3);
    key->inheritor_size = 3;
    size_t size = 0;
    uint8_t *blob = zyr_enc_key_serialize(key, &size);
    zyr_enc_key_t *back = zyr_enc_key_deserialize(blob, size);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(bytes(back->inheritor, back->inheritor_size), bytes("INH", 3));
    free(blob);
    zyr_enc_key_delete(key);
    zyr_enc_key_delete(back);
}
