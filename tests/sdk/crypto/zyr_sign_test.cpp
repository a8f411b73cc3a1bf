// Signature records: layout, hash-type rules, verification codes, queries
// and sign-type names. The scheme is the scripted one of keys_test_support.
#include "keys_test_support.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"
#include "tests/support/zyr_test_time.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace keys_test;

namespace {

// Checks signature records by comparing what the library makes or reads with byte vectors built by
// hand. The helper record() lays out a header, key field and signature field, fake_sig_bytes()
// gives the signature field the scripted scheme should produce, and sha3() gives the digests and
// key hashes. The signing tests compare a made record with such a vector, while the failure and
// query tests cast a hand-built vector to zyr_sign_t and pass it in directly, so malformed fields
// can be tried without a signer. Where the scripted scheme is used, its FakeScheme object is
// constructed before the key or record that depends on it. Records and arrays returned by the
// library are released with free, keys with zyr_enc_key_delete.
struct Freer {
    void operator()(void *p) const { free(p); }
};
using sign_ptr = std::unique_ptr<zyr_sign_t, Freer>;

// Serialised fake signature over msg by key id.
std::vector<uint8_t> fake_sig_bytes(uint32_t id, const std::vector<uint8_t> &msg)
{
    // The signed message is carried in the clear after two 4-byte fields, so a test can read from
    // the signature exactly what the record layer handed to the scheme: a 32-byte digest gives 4 +
    // 4 + 32 = 40 bytes, raw "abc" gives 11.
    std::vector<uint8_t> v;
    put_le(v, id, 4);
    put_le(v, msg.size(), 4);
    v.insert(v.end(), msg.begin(), msg.end());
    return v;
}

std::vector<uint8_t> sha3(const void *p, size_t n)
{
    uint8_t h[32];
    // Serves both for message digests and for public-key hashes, which are the same function over
    // different input.
    SHA3_256(h, (const uint8_t *)p, n);
    return bytes(h, 32);
}

// A record built by hand: header fields, public-key field, signature field.
std::vector<uint8_t> record(uint32_t sign_type, uint8_t hash_type, const std::vector<uint8_t> &pkey,
                            const std::vector<uint8_t> &sig)
{
    // The size fields are taken from the vectors, so they always agree with the contents; a test
    // that needs a wrong size has to edit the bytes afterwards. Header offsets are 0 type, 4 hash
    // type, 5 zero byte, 6 signature size, 10 key size, and the key starts at 14. The signature
    // size comes first in the header although the signature itself comes last.
    std::vector<uint8_t> v;
    put_le(v, sign_type, 4);
    v.push_back(hash_type);
    v.push_back(0);
    put_le(v, sig.size(), 4);
    put_le(v, pkey.size(), 4);
    v.insert(v.end(), pkey.begin(), pkey.end());
    v.insert(v.end(), sig.begin(), sig.end());
    return v;
}

// Member order matters: the fake is constructed before the key. TearDown runs before the members
// are destroyed, so the key is also deleted while the fake still exists.
class SignRecordTest : public ::testing::Test {
  protected:
    FakeScheme fake{ZYR_ENC_KEY_TYPE_SIG_DILITHIUM};
    zyr_enc_key_t *key = fake_key_new(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, 7);
    void TearDown() override { zyr_enc_key_delete(key); }
};

} // namespace

TEST_F(SignRecordTest, DefaultRecordLayoutAndVerify)
{
    // sizeof counts the terminating zero, so 18 bytes are signed and the same 18 must be given to
    // the digest and to verification.
    const char data[] = "transaction bytes";
    sign_ptr sign(zyr_sign_create(key, data, sizeof(data)));
    ASSERT_NE(sign, nullptr);
    std::vector<uint8_t> digest = sha3(data, sizeof(data));
    std::vector<uint8_t> expect = record(0x0102, 0x01, FakeScheme::ser_pub(7), fake_sig_bytes(7, digest));
    // 02 01 00 00 | 01 | 00 | signature size | public-key size | key | signature
    ASSERT_EQ(bytes(sign.get(), zyr_sign_get_size(sign.get())), expect);
    // Pins the byte order of the expected vector itself, so a mistake in the helper cannot hide
    // behind the comparison above: type 0x0102 is stored low byte first.
    EXPECT_EQ(expect[0], 0x02);
    EXPECT_EQ(expect[1], 0x01);
    EXPECT_EQ(FakeScheme::signature_deletes, 1); // in-memory signature released

    // Verification recomputes the digest from the data, so the caller passes the original bytes
    // and not their hash.
    EXPECT_EQ(zyr_sign_verify(sign.get(), data, sizeof(data)), 0);
    // The scheme's own refusal comes back unchanged.
    EXPECT_EQ(zyr_sign_verify(sign.get(), "other", 5), -7);
}

TEST_F(SignRecordTest, EmptyDataSignsZeroDigest)
{
    // With no data the scheme receives 32 zero bytes, not the SHA3-256 of an empty string, which
    // would be a non-zero value.
    sign_ptr sign(zyr_sign_create(key, nullptr, 0));
    ASSERT_NE(sign, nullptr);
    uint64_t n = 0;
    uint8_t *sig = zyr_sign_get_sign(sign.get(), &n);
    EXPECT_EQ(bytes(sig, n), fake_sig_bytes(7, std::vector<uint8_t>(32, 0)));
    // Size zero is accepted with a non-null pointer, and the pointed-to byte plays no part. A null
    // pointer is refused with -2 even at size zero, although signing took null above.
    EXPECT_EQ(zyr_sign_verify(sign.get(), "x", 0), 0);
    EXPECT_EQ(zyr_sign_verify(sign.get(), nullptr, 0), -2);
}

TEST_F(SignRecordTest, HashTypeRulesWhenMaking)
{
    LogCapture log;
    // NONE with the key-hash flag is refused.
    EXPECT_EQ(zyr_sign_create_with_hash_type(key, "d", 1, ZYR_SIGN_HASH_TYPE_NONE | ZYR_PKEY_HASHING_FLAG), nullptr);
    EXPECT_TRUE(log.has("Sign with ZYR_PKEY_HASHING_FLAG can't have ZYR_SIGN_HASH_TYPE_NONE (0x00)"));

    // SIGN is for in-scheme hashing only; Dilithium gets the default.
    sign_ptr s(zyr_sign_create_with_hash_type(key, "d", 1, ZYR_SIGN_HASH_TYPE_SIGN));
    ASSERT_NE(s, nullptr);
    // The stored type is the one really used, not the one asked for, since a verifier has only the
    // record to tell it how to hash.
    EXPECT_EQ(s->header.hash_type, 0x01);
    EXPECT_TRUE(log.has("SIG_DILITHIUM enc key not use insign hashing, hash type change to default (0x01)"));

    // NONE hands the data over unchanged.
    sign_ptr none(zyr_sign_create_with_hash_type(key, "abc", 3, ZYR_SIGN_HASH_TYPE_NONE));
    ASSERT_NE(none, nullptr);
    uint64_t n = 0;
    uint8_t *sig = zyr_sign_get_sign(none.get(), &n);
    // The signature holds the three raw bytes instead of a 32-byte digest, which shows that no
    // hashing took place.
    EXPECT_EQ(bytes(sig, n), fake_sig_bytes(7, bytes("abc", 3)));
    EXPECT_EQ(zyr_sign_verify(none.get(), "abc", 3), 0);

    // Unknown hash types make nothing.
    EXPECT_EQ(zyr_sign_create_with_hash_type(key, "d", 1, 0x05), nullptr);
    EXPECT_TRUE(log.has("We can't hash with hash type 0x05"));

    // A public-only key cannot sign.
    zyr_enc_key_t *pub = zyr_sign_to_enc_key(s.get());
    // Without the clear, messages logged by the calls above would still be searched by the check
    // that follows.
    log.clear();
    EXPECT_EQ(zyr_sign_create(pub, "d", 1), nullptr);
    EXPECT_TRUE(log.has("Sanity check error"));
    zyr_enc_key_delete(pub);
}

TEST_F(SignRecordTest, StoredHashTypeMustBeKnown)
{
    std::vector<uint8_t> digest = sha3("d", 1);
    // The low seven bits are the hash type and 0x80 is the key-hash flag, so 0x8f & 0x7f = 0x0f
    // and both of those rows expect the extra notice. 0x0f is a request value that signing
    // replaces with a concrete type, so it is refused in a stored record. The 0x8f row supplies no
    // public key yet expects -5, not the -3 that a 0x81 record without its key gets in
    // KeyHashRecords.
    for (uint8_t ht : {0x0f, 0x02, 0x7f, 0x8f}) {
        std::vector<uint8_t> rec = record(0x0102, ht, FakeScheme::ser_pub(7), fake_sig_bytes(7, digest));
        LogCapture log;
        EXPECT_EQ(zyr_sign_verify((zyr_sign_t *)rec.data(), "d", 1), -5) << int(ht);
        EXPECT_TRUE(log.has("Incorrect signature: we can't check hash with hash type"));
        EXPECT_EQ(log.has("Detected ZYR_SIGN_HASH_TYPE_DEFAULT (0x0f) hash type in sign"), (ht & 0x7f) == 0x0f);
    }
    // 0x00 and 0x0e pass the data unchanged.
    for (uint8_t ht : {0x00, 0x0e}) {
        // The signature is made over the raw byte "d"; a digest in its place would no longer match
        // the data passed through.
        std::vector<uint8_t> rec = record(0x0102, ht, FakeScheme::ser_pub(7), fake_sig_bytes(7, bytes("d", 1)));
        EXPECT_EQ(zyr_sign_verify((zyr_sign_t *)rec.data(), "d", 1), 0) << int(ht);
    }
}

TEST_F(SignRecordTest, VerificationFailureCodes)
{
    LogCapture log;
    std::vector<uint8_t> digest = sha3("d", 1);
    std::vector<uint8_t> good_sig = fake_sig_bytes(7, digest);
    // Each row departs from a good record in one respect, so its code tells which step refused it:
    // -3 for obtaining the key, -5 for reading the signature, -7 for the scheme's own check. In
    // the last row key 8 and the signature by key 7 are both readable, so the refusal comes only
    // from the scheme. A null message means that just the code is checked.
    struct {
        const char *what;
        std::vector<uint8_t> rec;
        int code;
        const char *message;
    } cases[] = {
        {"unknown sign type", record(0x0999, 1, FakeScheme::ser_pub(7), good_sig), -3,
         "Incorrect signature, can't extract key"},
        {"combined has no key type", record(0x0f01, 1, FakeScheme::ser_pub(7), good_sig), -3, nullptr},
        {"key refused by the reader", record(0x0102, 1, bytes("FKPBxx", 6), good_sig), -3,
         "Error in enc pub key deserialize"},
        {"type without readers", record(0x0103, 1, FakeScheme::ser_pub(7), good_sig), -3, nullptr},
        {"signature refused", record(0x0102, 1, FakeScheme::ser_pub(7), bytes("short", 5)), -5,
         "Incorrect signature, can't deserialize signature's data"},
        {"other signer", record(0x0102, 1, FakeScheme::ser_pub(8), good_sig), -7, nullptr},
    };
    for (const auto &c : cases) {
        // Rows share one capture, so a message left by an earlier row could satisfy a later one.
        log.clear();
        EXPECT_EQ(zyr_sign_verify((zyr_sign_t *)c.rec.data(), "d", 1), c.code) << c.what;
        if (c.message) {
            EXPECT_TRUE(log.has(c.message)) << c.what;
        }
    }
    EXPECT_EQ(zyr_sign_verify(nullptr, "d", 1), -2);
}

TEST(SignRecordNoVerifyTest, KeyTypeWithoutVerificationGivesMinus6)
{
    // The fixture's fake takes the default second argument; this test needs false, so it builds
    // its own fake and key.
    FakeScheme fake(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, false);
    // Hash type 0 with the raw byte as the message keeps the rest of the record valid, leaving the
    // absent verification as the reason for the refusal.
    std::vector<uint8_t> rec = record(0x0102, 0, FakeScheme::ser_pub(7), fake_sig_bytes(7, bytes("d", 1)));
    EXPECT_EQ(zyr_sign_verify((zyr_sign_t *)rec.data(), "d", 1), -6);
    // Nor can such a key sign.
    zyr_enc_key_t *key = fake_key_new(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, 7);
    EXPECT_EQ(zyr_sign_create(key, "d", 1), nullptr);
    zyr_enc_key_delete(key);
}

TEST_F(SignRecordTest, KeyHashRecords)
{
    sign_ptr full(zyr_sign_create(key, "d", 1));
    sign_ptr hashed(zyr_sign_create_with_hash_type(key, "d", 1, ZYR_SIGN_HASH_TYPE_DEFAULT | ZYR_PKEY_HASHING_FLAG));
    ASSERT_NE(hashed, nullptr);
    std::vector<uint8_t> ser = FakeScheme::ser_pub(7);
    std::vector<uint8_t> key_hash = sha3(ser.data(), ser.size());
    // The requested default becomes 0x01 and the flag stays beside it: 0x01 | 0x80 = 0x81. The
    // flag changes only what the key field holds; the data is hashed and signed as without it.
    EXPECT_EQ(hashed->header.hash_type, 0x81);
    EXPECT_EQ(bytes(hashed.get(), zyr_sign_get_size(hashed.get())),
              record(0x0102, 0x81, key_hash, fake_sig_bytes(7, sha3("d", 1))));

    // Both forms give the same key hash; the hashed form copies it.
    zyr_hash_fast_t h1, h2;
    ASSERT_TRUE(zyr_sign_get_pkey_hash(full.get(), &h1));
    ASSERT_TRUE(zyr_sign_get_pkey_hash(hashed.get(), &h2));
    EXPECT_EQ(bytes(h1.raw, 32), key_hash);
    EXPECT_EQ(bytes(h2.raw, 32), key_hash);
    // This comparison does not match the two forms of one key. Comparing the hashes above does,
    // and so does zyr_sign_get_unique_signs.
    EXPECT_FALSE(zyr_sign_compare_pkeys(full.get(), hashed.get()));

    // Verifiable only with the signer's public-key record.
    std::unique_ptr<zyr_pkey_t, Freer> pkey(zyr_pkey_from_enc_key(key));
    EXPECT_EQ(zyr_sign_verify_by_pkey(hashed.get(), "d", 1, pkey.get()), 0);
    EXPECT_EQ(zyr_sign_verify(hashed.get(), "d", 1), -3);

    // A stored hash longer than 32 bytes is refused.
    std::vector<uint8_t> long_hash = record(0x0102, 0x81, std::vector<uint8_t>(33, 1), {});
    LogCapture log;
    EXPECT_FALSE(zyr_sign_get_pkey_hash((zyr_sign_t *)long_hash.data(), &h1));
    EXPECT_TRUE(log.has("Error in pkey size check, expected <= 32, in sign 33"));
}

TEST(SignRecordQueryTest, SizesPointersAndComparisons)
{
    std::vector<uint8_t> rec = record(0x0102, 1, bytes("KEY", 3), bytes("SIG!", 4));
    auto *s = (zyr_sign_t *)rec.data();
    // 14 header bytes + 3 key bytes + 4 signature bytes = 21.
    EXPECT_EQ(zyr_sign_get_size(s), 21u);
    uint64_t n = 0;
    // The getters return pointers into the record, not copies, so they are valid only as long as
    // the record and must not be freed. The signature starts at 14 + 3 = 17.
    EXPECT_EQ(zyr_sign_get_pkey(s, &n), rec.data() + 14);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(zyr_sign_get_sign(s, &n), rec.data() + 17);
    EXPECT_EQ(n, 4u);

    // Sign type 0 means no record: the size is 0 even though the size fields still say 3 and 4.
    std::vector<uint8_t> zero = record(0, 1, bytes("KEY", 3), bytes("SIG!", 4));
    EXPECT_EQ(zyr_sign_get_size((zyr_sign_t *)zero.data()), 0u);
    EXPECT_EQ(zyr_sign_get_size(nullptr), 0u);

    // Two empty key fields count as equal although the sign types and signatures differ. An empty
    // key still has no hash, as the last check shows.
    std::vector<uint8_t> e1 = record(0x0102, 1, {}, bytes("A", 1)), e2 = record(0x0103, 1, {}, bytes("B", 1));
    EXPECT_TRUE(zyr_sign_compare_pkeys((zyr_sign_t *)e1.data(), (zyr_sign_t *)e2.data()));
    LogCapture log;
    EXPECT_FALSE(zyr_sign_compare_pkeys(nullptr, nullptr));
    EXPECT_TRUE(log.has("Sanity check error"));
    zyr_hash_fast_t h;
    EXPECT_FALSE(zyr_sign_get_pkey_hash((zyr_sign_t *)e1.data(), &h));
}

TEST(SignRecordQueryTest, UniqueSigns)
{
    // Each record is 14 + 2 + 2 = 18 bytes. The first and third share key KA under different
    // signatures, so they are one signer and the third is dropped.
    std::vector<uint8_t> a = record(0x0102, 1, bytes("KA", 2), bytes("s1", 2));
    std::vector<uint8_t> b = record(0x0102, 1, bytes("KB", 2), bytes("s2", 2));
    std::vector<uint8_t> c = record(0x0102, 1, bytes("KA", 2), bytes("s3", 2));
    std::vector<uint8_t> buf;
    for (auto *r : {&a, &b, &c})
        buf.insert(buf.end(), r->begin(), r->end());

    // The count is read as well as written: zero on entry sets no limit, another value caps the
    // result, as the call with 1 shows. It has to be set again before each call, or the previous
    // result becomes the limit.
    size_t count = 0;
    zyr_sign_t **u = zyr_sign_get_unique_signs(buf.data(), buf.size(), &count);
    ASSERT_EQ(count, 2u);
    // The array belongs to the caller and is freed, but its entries point into the buffer, which
    // must outlive them.
    EXPECT_EQ((uint8_t *)u[0], buf.data());
    EXPECT_EQ((uint8_t *)u[1], buf.data() + a.size());
    free(u);

    count = 1;
    u = zyr_sign_get_unique_signs(buf.data(), buf.size(), &count);
    EXPECT_EQ(count, 1u);
    free(u);

    // A record whose sizes point past the buffer ends the walk.
    std::vector<uint8_t> cut(buf.begin(), buf.end() - 1);
    count = 0;
    u = zyr_sign_get_unique_signs(cut.data(), cut.size(), &count);
    EXPECT_EQ(count, 2u);
    free(u);
    std::vector<uint8_t> huge = a;
    // Bytes 6 to 9 are the signature size, here 0xFFFFFFFF. Added up in 32 bits, 14 + 2 +
    // 0xFFFFFFFF wraps to 15 and would seem to fit the 18-byte buffer, so the sum has to be made
    // in a wider type.
    huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;
    count = 0;
    EXPECT_EQ(zyr_sign_get_unique_signs(huge.data(), huge.size(), &count), nullptr);
    EXPECT_EQ(count, 0u);

    // Exactly one header's worth: nothing.
    count = 0;
    EXPECT_EQ(zyr_sign_get_unique_signs(a.data(), 14, &count), nullptr);
    EXPECT_EQ(count, 0u);

    // More than the first array's ten entries.
    std::vector<uint8_t> many;
    for (int i = 0; i < 25; i++) {
        // One key byte and one signature byte make 16-byte records with 25 distinct keys, so the
        // last entry lies at offset 24 * 16 = 384.
        std::vector<uint8_t> r = record(0x0102, 1, {(uint8_t)i}, bytes("s", 1));
        many.insert(many.end(), r.begin(), r.end());
    }
    count = 0;
    u = zyr_sign_get_unique_signs(many.data(), many.size(), &count);
    EXPECT_EQ(count, 25u);
    EXPECT_EQ((uint8_t *)u[24], many.data() + 24 * 16);
    free(u);
}

// A signer is its key whatever form the record holds it in: the whole key, or the
// 32-byte hash of it. Two forms of one key are one signer; two keys stay two.
TEST(SignRecordQueryTest, UniqueSignsResolveBothKeyForms)
{
    const std::vector<uint8_t> ka = bytes("KEY-A", 5), kb = bytes("KEY-B", 5);
    const std::vector<uint8_t> whole_a = record(0x0102, 1, ka, bytes("s1", 2));
    const std::vector<uint8_t> hash_a = record(0x0102, 0x81, sha3(ka.data(), ka.size()), bytes("s2", 2));
    const std::vector<uint8_t> whole_b = record(0x0102, 1, kb, bytes("s3", 2));
    const std::vector<uint8_t> hash_b = record(0x0102, 0x81, sha3(kb.data(), kb.size()), bytes("s4", 2));
    // The hash bytes as a whole key (no flag) name another key, not A.
    const std::vector<uint8_t> hash_a_unflagged = record(0x0102, 1, sha3(ka.data(), ka.size()), bytes("s5", 2));
    struct row {
        const char *name;
        // Pointers let one record appear several times in a buffer, and the order matters because
        // either form may be met first.
        std::vector<const std::vector<uint8_t> *> records;
        size_t expected;
    } rows[] = {
        {"whole key then its hash", {&whole_a, &hash_a}, 1},
        {"hash then the whole key", {&hash_a, &whole_a}, 1},
        {"both forms twice", {&hash_a, &whole_a, &hash_a, &whole_a}, 1},
        {"two keys, both whole", {&whole_a, &whole_b}, 2},
        {"two keys, both hashed", {&hash_a, &hash_b}, 2},
        {"two keys, whole and hashed", {&whole_a, &hash_b}, 2},
        {"two keys, hashed and whole", {&hash_a, &whole_b}, 2},
        {"two keys, each in both forms", {&whole_a, &hash_b, &hash_a, &whole_b}, 2},
        {"hash bytes without the flag are another key", {&hash_a, &hash_a_unflagged}, 2},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<uint8_t> buf;
        for (const auto *rec : r.records)
            buf.insert(buf.end(), rec->begin(), rec->end());
        size_t count = 0;
        zyr_sign_t **u = zyr_sign_get_unique_signs(buf.data(), buf.size(), &count);
        EXPECT_EQ(count, r.expected);
        // The first record of each signer, in buffer order.
        if (u) {
            // The first record has nothing before it to repeat, so it is kept whichever form its
            // key has.
            EXPECT_EQ((uint8_t *)u[0], buf.data());
        }
        // Freeing a null result is harmless, so a failed call is reported by the checks above
        // without a crash here.
        free(u);
    }
}

// Many records whose keys differ only in their last bytes: comparing each
// record with every earlier one reads about 30 GB here, one lookup per record
// reads the buffer once. Eight times the records cost about eight times the work
// (the pairwise compare: 64 times), in this thread's processor time, in this run.
TEST(SignRecordQueryTest, UniqueSignsStaysLinear)
{
    // Each record is 14 + 1024 + 1 = 1039 bytes, so the large buffer takes about 22 MB.
    const size_t key_size = 1024, rec_size = 14 + key_size + 1;
    auto bufferOf = [&](size_t n) {
        std::vector<uint8_t> buf;
        buf.reserve(n * rec_size);
        std::vector<uint8_t> key(key_size, 0x5A);
        for (size_t i = 0; i < n; i++) {
            // Every third record repeats the key of the record before it.
            size_t id = i - (i % 3 == 2);
            key[key_size - 2] = (uint8_t)(id >> 8);
            key[key_size - 1] = (uint8_t)id;
            key[key_size - 3] = (uint8_t)(id >> 16);
            std::vector<uint8_t> r = record(0x0102, 1, key, {(uint8_t)i});
            buf.insert(buf.end(), r.begin(), r.end());
        }
        return buf;
    };
    // Both counts are multiples of 3, which makes n - n / 3 exact (21000 - 7000 = 14000) and makes
    // the last record a repeat. The larger is 8 times the smaller.
    const size_t few = 2625, n = 21000;
    std::vector<uint8_t> small = bufferOf(few), buf = bufferOf(n);
    size_t count = 0;
    zyr_sign_t **u = zyr_sign_get_unique_signs(buf.data(), buf.size(), &count);
    ASSERT_TRUE(u);
    EXPECT_EQ(count, n - n / 3);
    // The first record of each key, in buffer order.
    EXPECT_EQ((uint8_t *)u[2], buf.data() + 3 * rec_size);
    EXPECT_EQ((uint8_t *)u[count - 1], buf.data() + (n - 2) * rec_size);
    free(u);
    auto unique = [&](std::vector<uint8_t> &b) {
        // A fresh zero on each run, since a count left from the run before would limit the result.
        size_t c = 0;
        free(zyr_sign_get_unique_signs(b.data(), b.size(), &c));
    };
    const double ratio = zyr_test::cost_ratio([&] { unique(small); }, [&] { unique(buf); });
    // The bound is 3 * 8 = 24, three times above the linear ratio of 8 to allow for timing noise
    // and still well below the pairwise 64.
    EXPECT_LT(ratio, 3.0 * double(n) / double(few));
}

TEST(SignTypeTest, NamesAndKeyTypes)
{
    struct {
        uint32_t sign_type;
        const char *name;
        int key_type;
        bool deprecated;
    } cases[] = {
        {0x0001, "sig_bliss", 19, true},         {0x0003, "sig_tesla", 20, true},
        {0x0101, "sig_picnic", 18, true},        {0x0102, "sig_dil", 21, false},
        {0x0103, "sig_falcon", 24, false},       {0x0104, "sig_sphincs", 25, false},
        {0x0f00, "sig_multi_chained", 100, false},
    };
    // Names and key types are checked in both directions. Deprecated types keep working in all the
    // conversions and differ only in the flag.
    for (const auto &c : cases) {
        EXPECT_STREQ(zyr_sign_type_to_str(c.sign_type), c.name);
        EXPECT_EQ(zyr_sign_type_from_str(c.name), c.sign_type);
        EXPECT_EQ(zyr_sign_type_to_key_type(c.sign_type), c.key_type);
        EXPECT_EQ(zyr_sign_type_from_key_type((zyr_enc_key_type_t)c.key_type), c.sign_type);
        EXPECT_EQ(zyr_sign_type_is_deprecated(c.sign_type), c.deprecated);
    }
    EXPECT_STREQ(zyr_sign_type_to_str(0x0f01), "sig_multi_combined");
    // 0x0f01 can be printed but not used: it has no key type, and its name does not convert back
    // to a type below.
    EXPECT_EQ(zyr_sign_type_to_key_type(0x0f01), -1);
    EXPECT_STREQ(zyr_sign_type_to_str(0x0105), "UNDEFINED");
    // Key types without a sign type give 0, the same value that marks an empty record in
    // zyr_sign_get_size.
    for (int kt : {22, 23, 26, 27, -1})
        EXPECT_EQ(zyr_sign_type_from_key_type((zyr_enc_key_type_t)kt), 0u) << kt;

    LogCapture log;
    EXPECT_EQ(zyr_sign_type_from_str("sig_multi_combined"), 0u);
    EXPECT_TRUE(log.has("Wrong sign type string \"sig_multi_combined\""));
    EXPECT_EQ(zyr_sign_type_from_str(nullptr), 0u);
    EXPECT_TRUE(log.has("Wrong sign type string \"(null)\""));
    // The list holds the names that are not deprecated in the table above, in the same order, with
    // a newline after the last one too.
    EXPECT_STREQ(zyr_sign_get_str_recommended_types(), "sig_dil\nsig_falcon\nsig_sphincs\nsig_multi_chained\n");
}

// SIG_ECDSA hashes inside its scheme: any other hash type is turned into SIGN
// with a notice; the type has no signing here, so no record is made.
TEST(SignRecordEcdsaTest, InSchemeHashingRuleThenNothingMade)
{
    zyr_enc_key_t *key = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_SIG_ECDSA);
    // Signing refuses a key without a private part, so both parts are filled in to let the call
    // reach the hash-type rule. Their contents do not matter, as no signature is made.
    key->private_key = calloc(1, 4);
    key->private_key_size = 4;
    key->public_key = calloc(1, 4);
    key->public_key_size = 4;
    LogCapture log;
    struct {
        uint32_t asked;
        // Asking for the default names no particular type, so no choice of the caller is
        // overridden and no notice is expected, just as when SIGN itself is asked for.
        bool notice;
    } cases[] = {{ZYR_SIGN_HASH_TYPE_SHA3, true}, {ZYR_SIGN_HASH_TYPE_NONE, true},
                 {ZYR_SIGN_HASH_TYPE_SIGN, false}, {ZYR_SIGN_HASH_TYPE_DEFAULT, false}};
    for (const auto &c : cases) {
        // Needed for the last two rows, which expect no notice: the one logged by an earlier row
        // would make them fail.
        log.clear();
        EXPECT_EQ(zyr_sign_create_with_hash_type(key, "d", 1, c.asked), nullptr) << c.asked;
        EXPECT_EQ(log.has("SIG_ECDSA enc key use insign hashing, hash type change to ZYR_SIGN_HASH_TYPE_SIGN (0x0e)"),
                  c.notice)
            << c.asked;
    }
    zyr_enc_key_delete(key);
}
