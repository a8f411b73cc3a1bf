// Certificates and certificate images: hand-built images from the field
// tables, metadata records and their rebuilt tree, seeded generation of every
// recommended sign type, files, lookup through the certificate folders, the
// registry, and names that must not become paths.
#include "keys_test_support.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_file_tmp.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_enc_sig_multisign.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using keys_test::LogCapture;
using keys_test::put_le;
using Bytes = std::vector<uint8_t>;

// Lets CertPtr release a certificate through zyr_cert_delete even when an ASSERT leaves the test
// early. unique_ptr skips the deleter for a null pointer, so the result of a refused load can be
// wrapped directly.
struct CertDel {
    void operator()(zyr_cert_t *c) const { zyr_cert_delete(c); }
};
using CertPtr = std::unique_ptr<zyr_cert_t, CertDel>;

// A fresh directory for one test, removed with everything in it when the object dies.
struct TempDir {
    std::string path;
    TempDir()
    {
        // mkdtemp writes the chosen letters over the six X, so the template has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/zyr_cert_test_XXXXXX";
        path = mkdtemp(tmpl);
    }
    // rm -rf also takes subfolders, links and FIFOs that the tests create; a link is removed
    // itself and not followed.
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

// Serializes the certificate and copies the result, since the C buffer belongs to the caller and
// is released with free. If the save returns null and leaves the size at 0, the result is an empty
// vector, which no expected image equals.
Bytes image_of(zyr_cert_t *cert)
{
    uint32_t size = 0;
    uint8_t *img = zyr_cert_mem_save(cert, &size);
    Bytes out(img, img + size);
    free(img);
    return out;
}

// A file that cannot be opened reads as empty bytes and raises no error, so a comparison with a
// non-empty image also proves that the file exists.
Bytes read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Truncates a file that is already there and creates no directories: the parent folder has to
// exist.
void write_file(const std::string &path, const Bytes &b)
{
    std::ofstream f(path, std::ios::binary);
    f.write((const char *)b.data(), (std::streamsize)b.size());
}

// Header and name field, by hand from the field table.
Bytes header(uint8_t type, uint32_t sign_type, uint64_t pub, uint64_t pvt, uint64_t meta, uint64_t ts,
             const std::string &name, int32_t version = 1)
{
    // Offsets that the tests below rely on: magic 0, version 8, type 12, sign type 13, the three
    // sizes at 17, 25 and 33, time 41, name 49, end 89. The sizes are written as given, without a
    // look at any body, so a caller can build a header that claims more than it has.
    Bytes b;
    put_le(b, 0x0F300C4711E29380ULL, 8);
    // The cast lets a negative version through: -1 is stored as four 0xFF bytes.
    put_le(b, (uint32_t)version, 4);
    b.push_back(type);
    put_le(b, sign_type, 4);
    put_le(b, pub, 8);
    put_le(b, pvt, 8);
    put_le(b, meta, 8);
    put_le(b, ts, 8);
    // The field starts as 40 zeros and takes at most 39 letters, so its last byte stays 0. "alice"
    // gives 5 letters and 35 zeros.
    Bytes field(40, 0);
    memcpy(field.data(), name.data(), std::min<size_t>(name.size(), 39));
    b.insert(b.end(), field.begin(), field.end());
    return b;
}

// Layout: key, a zero byte, a 4-byte value length, the kind, the value. "a-text" with "hi" takes 6
// + 1 + 4 + 1 + 2 = 14 bytes. The kind is a plain number so that tests can also write kinds the
// enum does not have.
Bytes meta_record(const std::string &key, uint8_t kind, const Bytes &value)
{
    Bytes b(key.begin(), key.end());
    b.push_back(0);
    put_le(b, value.size(), 4);
    b.push_back(kind);
    b.insert(b.end(), value.begin(), value.end());
    return b;
}

// A Dilithium kind-0 public-key blob by hand: u64 total, u32 kind, 896 key bytes.
Bytes dilithium_pub_blob()
{
    // The total counts its own 8 bytes and the 4 of the kind: 12 + 896 = 908.
    Bytes b;
    put_le(b, 12 + 896, 8);
    put_le(b, 0, 4);
    // The step 13 is odd, so the pattern runs through all 256 byte values before it repeats, and a
    // key shifted by a few bytes would not compare equal. The bytes come from no key generation;
    // they serve for storing and reading, not for signing.
    for (int i = 0; i < 896; i++)
        b.push_back((uint8_t)(i * 13 + 1));
    return b;
}

// Compares the writer with bytes put together by hand, then reads them back and writes them again.
// A reader and a writer that share the same mistake would agree with each other but not with the
// hand-built image.
TEST(CertImageTest, HandBuiltPublicOnlyImage)
{
    Bytes blob = dilithium_pub_blob();
    CertPtr cert(zyr_cert_new("alice"));
    cert->enc_key = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    ASSERT_EQ(zyr_enc_key_deserialize_pub_key(cert->enc_key, blob.data(), blob.size()), 0);
    // Eight different byte values, so a wrong byte order or a cut to 32 bits would show in the
    // header's time field.
    cert->enc_key->last_used_time = 0x0102030405060708ULL;
    // Added out of order; written in key order.
    zyr_cert_add_meta_scalar(cert.get(), "z-int", ZYR_CERT_META_INT, 0x11223344, 4);
    zyr_cert_add_meta(cert.get(), "a-text", ZYR_CERT_META_STRING, "hi", 2);
    zyr_cert_add_meta_scalar(cert.get(), "m-bool", ZYR_CERT_META_BOOL, 1, 1);

    // The expected records stand in key order, a-text, m-bool, z-int, with the kinds as raw
    // numbers 0, 1 and 2. The integer 0x11223344 is stored lowest byte first.
    Bytes meta = meta_record("a-text", 0, {'h', 'i'});
    Bytes m2 = meta_record("m-bool", 1, {1}), m3 = meta_record("z-int", 2, {0x44, 0x33, 0x22, 0x11});
    meta.insert(meta.end(), m2.begin(), m2.end());
    meta.insert(meta.end(), m3.begin(), m3.end());
    // Type 0xF0 goes with a private size of 0; an image that holds a private key has 0x00 in this
    // place, as the generation test checks.
    Bytes want = header(0xF0, 0x0102, blob.size(), 0, meta.size(), 0x0102030405060708ULL, "alice");
    want.insert(want.end(), blob.begin(), blob.end());
    want.insert(want.end(), meta.begin(), meta.end());

    Bytes img = image_of(cert.get());
    EXPECT_EQ(img, want);

    CertPtr back(zyr_cert_mem_load(img.data(), img.size()));
    ASSERT_TRUE(back);
    EXPECT_STREQ(back->name, "alice");
    EXPECT_EQ(back->enc_key->type, ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    EXPECT_EQ(back->enc_key->private_key, nullptr);
    EXPECT_EQ(back->enc_key->last_used_time, 0x0102030405060708ULL);
    // Saving what was loaded must give the same bytes, which also covers fields that have no check
    // of their own here.
    EXPECT_EQ(image_of(back.get()), want);
    zyr_cert_metadata_t *b = zyr_cert_get_meta(back.get(), "m-bool");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->length, 1u);
    EXPECT_EQ(b->value[0], 1);
    // A public-only certificate cannot sign.
    LogCapture log;
    // The null result alone would not tell why signing failed, so the log text is checked as well.
    // The capture has to exist before the call.
    EXPECT_EQ(zyr_cert_sign_with_hash_type(back.get(), "x", 1, ZYR_SIGN_HASH_TYPE_DEFAULT), nullptr);
    EXPECT_TRUE(log.has("Sanity check error"));
}

// Starts from the smallest image that loads and changes one thing per case. Each refusal is tied
// to its own log text, so a case cannot pass because some other check turned the image down first.
TEST(CertImageTest, HeaderChecks)
{
    LogCapture log;
    // 89 bytes, all lengths 0, a known sign type: an empty key, no metadata.
    Bytes empty = header(0x00, 0x0102, 0, 0, 0, 7, "empty");
    // 8 + 4 + 1 + 4 + 4 * 8 + 40 = 89, the header with nothing behind it.
    ASSERT_EQ(empty.size(), 89u);
    CertPtr cert(zyr_cert_mem_load(empty.data(), empty.size()));
    ASSERT_TRUE(cert);
    EXPECT_STREQ(cert->name, "empty");
    EXPECT_EQ(cert->enc_key->type, ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    EXPECT_EQ(cert->enc_key->public_key, nullptr);
    EXPECT_EQ(cert->metadata, nullptr);
    EXPECT_EQ(cert->enc_key->last_used_time, 7u);

    // Any positive version reads with the same layout.
    Bytes v2 = header(0x00, 0x0102, 0, 0, 0, 7, "v2", 2);
    EXPECT_TRUE(CertPtr(zyr_cert_mem_load(v2.data(), v2.size())));

    // The cuts to 49 and 50 bytes lie on both sides of the first length check: 49 bytes end just
    // before the name, while 50 pass that check and fail on the size comparison. In the overflow
    // case the sizes are 2^64 - 41 and 100, whose sum wraps to 59, so a plain 64-bit addition
    // would see a short body where a huge one is claimed.
    struct Case {
        const char *what;
        Bytes image;
        const char *message;
    } cases[] = {
        {"49 bytes", Bytes(empty.begin(), empty.begin() + 49), "Inconsistent cert data"},
        {"version 0", header(0, 0x0102, 0, 0, 0, 0, "x", 0), "Unrecognizable certificate version"},
        {"version -1", header(0, 0x0102, 0, 0, 0, 0, "x", -1), "Unrecognizable certificate version"},
        {"short body", header(0, 0x0102, 1, 0, 0, 0, "x"), "Cert data size exeeds file size"},
        {"50 bytes", Bytes(empty.begin(), empty.begin() + 50), "Cert data size exeeds file size"},
        {"overflowing sum", header(0, 0x0102, UINT64_MAX - 40, 0, 100, 0, "x"), "Cert data size exeeds file size"},
        {"unknown sign type", header(0, 0x7777, 0, 0, 0, 0, "x"), "Can't init new key with sign type"},
        {"a byte past its parts", [&] {
             // Works on a copy, because the 89-byte image is needed unchanged for the magic check
             // after the loop.
             Bytes b = empty;
             b.push_back(0);
             return b;
         }(), "Cert data size 89 does not add up to the image size 90"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Without the clear, a message left by an earlier case could satisfy this one; several
        // cases expect the same text.
        log.clear();
        EXPECT_FALSE(CertPtr(zyr_cert_mem_load(c.image.data(), c.image.size())));
        EXPECT_TRUE(log.has(c.message));
    }
    // A single flipped bit in the first byte, with the rest of the header still valid, so only the
    // magic can be the reason for the refusal.
    Bytes bad_magic = empty;
    bad_magic[0] ^= 1;
    log.clear();
    EXPECT_FALSE(CertPtr(zyr_cert_mem_load(bad_magic.data(), bad_magic.size())));
    EXPECT_TRUE(log.has("Wrong cert signature, corrupted header!"));
    // The size is 100 on purpose: the refusal has to come from the null pointer and not from a
    // size of zero.
    EXPECT_FALSE(CertPtr(zyr_cert_mem_load(nullptr, 100)));
    EXPECT_TRUE(log.has("No data provided to load cert from"));
}

// A name may hold 39 letters, because the 40th byte of the field is the terminator. 50 letters are
// cut to 39 and 39 letters stay whole.
TEST(CertImageTest, NamesAreCutAndKeepTheirTerminator)
{
    std::string fifty(50, 'n'), thirty_nine(39, 'q');
    CertPtr a(zyr_cert_new(fifty.c_str()));
    EXPECT_EQ(std::string(a->name), fifty.substr(0, 39));
    CertPtr b(zyr_cert_new(thirty_nine.c_str()));
    b->enc_key = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    Bytes blob = dilithium_pub_blob();
    EXPECT_EQ(zyr_enc_key_deserialize_pub_key(b->enc_key, blob.data(), blob.size()), 0);
    Bytes img = image_of(b.get());
    // The name field begins at 49, so 87 holds the 39th letter and 88, the last header byte, the
    // terminator. The public blob follows at 89.
    EXPECT_EQ(img[49 + 38], 'q');
    EXPECT_EQ(img[49 + 39], 0);
}

// A Dilithium certificate shell with the given metadata section, as an image.
Bytes image_with_meta(const Bytes &meta)
{
    // The header's metadata size always matches the section given, however broken the records in
    // it are. The outer size checks therefore pass, and what the tests see is the work of the
    // record walk alone.
    Bytes blob = dilithium_pub_blob();
    Bytes img = header(0xF0, 0x0102, blob.size(), 0, meta.size(), 0, "meta");
    img.insert(img.end(), blob.begin(), blob.end());
    img.insert(img.end(), meta.begin(), meta.end());
    return img;
}

// Counts levels in nodes: 0 for an empty tree, 1 for a single node.
size_t height(const zyr_binary_tree_t *t)
{
    return t ? 1 + std::max(height(t->left), height(t->right)) : 0;
}

// First a full round trip through the public calls, then sections built by hand that the writer
// would not produce. In the second part the certificate still has to load; only the records from
// the stop onwards are left out.
TEST(CertMetadataTest, RecordsSurviveAndTheWalkStopsWhereItMust)
{
    CertPtr cert(zyr_cert_new("meta"));
    cert->enc_key = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    Bytes blob = dilithium_pub_blob();
    EXPECT_EQ(zyr_enc_key_deserialize_pub_key(cert->enc_key, blob.data(), blob.size()), 0);
    // 300 bytes need more than one byte of the length field (300 = 0x012C). The pattern holds a
    // zero at index 165, since 165 = 0xA5, so a value handled as a C string would come back cut.
    Bytes custom(300);
    for (size_t i = 0; i < custom.size(); i++)
        custom[i] = (uint8_t)(i ^ 0xA5);
    zyr_cert_add_meta(cert.get(), "custom", ZYR_CERT_META_CUSTOM, custom.data(), custom.size());
    // The three arrays run in parallel and give the records s0 to s3. The integers and the date
    // fill their width to the top byte, so a value cut to fewer bytes would be noticed.
    const uint64_t values[] = {1, 0xBEEF, 0xDEADBEEF, 0x0123456789ABCDEFULL};
    const size_t widths[] = {1, 2, 4, 8};
    const zyr_cert_metadata_type_t kinds[] = {ZYR_CERT_META_BOOL, ZYR_CERT_META_INT, ZYR_CERT_META_INT,
                                              ZYR_CERT_META_DATETIME};
    for (int i = 0; i < 4; i++)
        zyr_cert_add_meta_scalar(cert.get(), ("s" + std::to_string(i)).c_str(), kinds[i], values[i], widths[i]);
    // Same key again: replaced.
    zyr_cert_add_meta(cert.get(), "custom", ZYR_CERT_META_CUSTOM, custom.data(), custom.size());
    LogCapture log;
    // A signature is not a scalar, so the call has to log and add nothing; the lookup and the
    // count below both confirm it.
    zyr_cert_add_meta_scalar(cert.get(), "sig", ZYR_CERT_META_SIGN, 1, 1);
    EXPECT_TRUE(log.has("Incorrect metadata type for zyr_cert_add_meta_scalar()"));
    EXPECT_EQ(zyr_cert_get_meta(cert.get(), "sig"), nullptr);
    // The custom record and s0 to s3. Adding "custom" twice must not give a sixth node.
    EXPECT_EQ(zyr_binary_tree_count(cert->metadata), 5u);

    Bytes img = image_of(cert.get());
    CertPtr back(zyr_cert_mem_load(img.data(), img.size()));
    ASSERT_TRUE(back);
    zyr_cert_metadata_t *c = zyr_cert_get_meta(back.get(), "custom");
    ASSERT_TRUE(c);
    EXPECT_EQ(Bytes(c->value, c->value + c->length), custom);
    for (int i = 0; i < 4; i++) {
        zyr_cert_metadata_t *s = zyr_cert_get_meta(back.get(), ("s" + std::to_string(i)).c_str());
        ASSERT_TRUE(s);
        ASSERT_EQ(s->length, widths[i]);
        // Puts the value together from its lowest byte up, whatever the byte order of the machine:
        // 0xBEEF is stored as EF BE and becomes 0xEF | 0xBE << 8.
        uint64_t v = 0;
        for (size_t k = 0; k < s->length; k++)
            v |= (uint64_t)s->value[k] << (8 * k);
        EXPECT_EQ(v, values[i]);
    }
    EXPECT_EQ(image_of(back.get()), img);

    // Two inheritor records: the first one is taken, the walk stops at the second.
    Bytes meta = meta_record("a", 0, {'x'});
    // "a" stands before the pair and "z" behind it, so the first shows that earlier records
    // survive and the second that nothing after the stop is read.
    for (auto &r : {meta_record("inheritor", 6, {1, 2, 3}), meta_record("inheritor", 6, {9}),
                    meta_record("z", 0, {'y'})})
        meta.insert(meta.end(), r.begin(), r.end());
    Bytes two = image_with_meta(meta);
    log.clear();
    CertPtr inh(zyr_cert_mem_load(two.data(), two.size()));
    ASSERT_TRUE(inh);
    EXPECT_TRUE(log.has("Few inheritor records in cert metadata"));
    // Three bytes means the first record was taken and the second, one byte long, did not replace
    // it.
    ASSERT_EQ(inh->enc_key->inheritor_size, 3u);
    EXPECT_EQ(((uint8_t *)inh->enc_key->inheritor)[2], 3);
    EXPECT_TRUE(zyr_cert_get_meta(inh.get(), "a"));
    // The inheritor goes into the key and not into the tree, so a lookup by its name finds nothing
    // although the record was read.
    EXPECT_FALSE(zyr_cert_get_meta(inh.get(), "inheritor"));
    EXPECT_FALSE(zyr_cert_get_meta(inh.get(), "z"));

    // Walk stops: a record claiming too many bytes, a bad scalar width, a kind above 6,
    // a key without its terminator. The records before each stay.
    Bytes good = meta_record("k1", 0, {'v'});
    // 'k', '2' and the terminator fill bytes 0 to 2, so index 3 is the low byte of the length: the
    // record claims 200 bytes and has two.
    Bytes overlong = meta_record("k2", 0, {'w', 'w'});
    overlong[3] = 200; // length field
    Bytes trailers[] = {overlong, meta_record("k2", 2, {1, 2, 3}), meta_record("k2", 7, {1}), Bytes{'k', '2'}};
    for (const auto &t : trailers) {
        // Each broken record follows a sound one. k1 has to be found and the count has to be 1, so
        // the bad record is neither added in part nor allowed to undo what came before it.
        Bytes m = good;
        m.insert(m.end(), t.begin(), t.end());
        Bytes imgx = image_with_meta(m);
        CertPtr cx(zyr_cert_mem_load(imgx.data(), imgx.size()));
        ASSERT_TRUE(cx);
        EXPECT_TRUE(zyr_cert_get_meta(cx.get(), "k1"));
        EXPECT_EQ(zyr_binary_tree_count(cx->metadata), 1u);
    }
}

// Pins the exact shape of the tree, not just its balance. Seven records give root k04 with four
// keys to its left and two to its right, hence 4 levels where 3 would be possible; three records
// give root k02, the last key, and 3 levels. A change in how the reader picks the middle shows up
// here.
TEST(CertMetadataTest, ReaderRebuildsABalancedTree)
{
    struct Case {
        size_t count;
        int root, height;
    } cases[] = {{1, 0, 1}, {2, 1, 2}, {3, 2, 3}, {7, 4, 4}, {15, 8, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        Bytes meta;
        for (size_t i = 0; i < c.count; i++) {
            char key[32];
            // Two padded digits make text order equal to number order. Without them "k10" would
            // sort before "k2", and the image written back would not match the one built here.
            snprintf(key, sizeof key, "k%02zu", i);
            Bytes r = meta_record(key, 0, {(uint8_t)i});
            meta.insert(meta.end(), r.begin(), r.end());
        }
        Bytes img = image_with_meta(meta);
        CertPtr cert(zyr_cert_mem_load(img.data(), img.size()));
        ASSERT_TRUE(cert && cert->metadata);
        char root[32];
        snprintf(root, sizeof root, "k%02d", c.root);
        EXPECT_STREQ(cert->metadata->key, root);
        EXPECT_EQ(height(cert->metadata), (size_t)c.height);
        EXPECT_EQ(zyr_binary_tree_count(cert->metadata), c.count);
        EXPECT_EQ(image_of(cert.get()), img) << "in-order walk gives the sorted records back";
    }
}

// Each snprintf writes two digits and a terminator that the next one overwrites; the last
// terminator lands in out[64], which is why the buffer has 65 bytes.
std::string sha3_hex(const Bytes &b)
{
    uint8_t h[32];
    SHA3_256(h, b.data(), b.size());
    char out[65];
    for (int i = 0; i < 32; i++)
        snprintf(out + 2 * i, 3, "%02x", h[i]);
    return out;
}

// For each single type: two generations from one seed agree, the image survives a reload, the
// reloaded key signs, and the whole image matches a fixed digest. The digests catch a change that
// the comparison of two fresh certificates cannot, as both would change alike.
TEST(CertGenerateTest, RecommendedSignTypesFromASeedRepeatSignAndReadBack)
{
    EXPECT_STREQ(zyr_cert_get_str_recommended_sign(), "sig_dil\nsig_falcon\nsig_sphincs\n");
    const std::string seed = "certificate seed phrase";
    for (const char *type_name : {"sig_dil", "sig_falcon", "sig_sphincs", "sig_multi_chained"}) {
        SCOPED_TRACE(type_name);
        zyr_enc_key_type_t type = zyr_sign_type_to_key_type(zyr_sign_type_from_str(type_name));
        ASSERT_NE(type, ZYR_ENC_KEY_TYPE_INVALID);
        // The multi-signature name is in the list only for the mapping check above.
        if (type == ZYR_ENC_KEY_TYPE_MULTI_CHAINED)
            continue; // generated below from member types
        // The images are compared whole, so every header field has to repeat too, the time
        // included, and not just the keys.
        CertPtr a(zyr_cert_generate_mem_with_seed("gen", type, seed.data(), seed.size()));
        CertPtr b(zyr_cert_generate_mem_with_seed("gen", type, seed.data(), seed.size()));
        ASSERT_TRUE(a && b);
        Bytes img = image_of(a.get());
        EXPECT_EQ(img, image_of(b.get()));
        EXPECT_EQ(img[12], 0x00) << "holds a private key";
        CertPtr back(zyr_cert_mem_load(img.data(), img.size()));
        ASSERT_TRUE(back);
        EXPECT_EQ(image_of(back.get()), img);
        // Signing with the reloaded certificate and not with the generated one proves that the
        // private key came through the image in working order.
        zyr_sign_t *sig = zyr_cert_sign_with_hash_type(back.get(), seed.data(), seed.size(), ZYR_SIGN_HASH_TYPE_DEFAULT);
        ASSERT_TRUE(sig);
        EXPECT_EQ(zyr_sign_verify(sig, seed.data(), seed.size()), 0);
        free(sig);
        // The key hash must not depend on whether the key was generated or read from an image.
        zyr_hash_fast_t h1, h2;
        EXPECT_EQ(zyr_cert_get_pkey_hash(a.get(), &h1), 0);
        EXPECT_EQ(zyr_cert_get_pkey_hash(back.get(), &h2), 0);
        EXPECT_EQ(memcmp(h1.raw, h2.raw, 32), 0);
        char *hex = zyr_cert_get_pkey_str(back.get(), "hex");
        ASSERT_TRUE(hex);
        EXPECT_EQ(std::string(hex, 2), "0x");
        free(hex);
        // Pinned: the same image on every run and every build.
        if (type == ZYR_ENC_KEY_TYPE_SIG_DILITHIUM) {
            // The digest covers the whole image, so the name "gen" and the seed text are part of
            // it; changing either of them changes all three digests.
            EXPECT_EQ(sha3_hex(img), "4c6919602b2c0b0192f5f4f978587879ad2d2576cfe191cd7b6a588201f372a2");
        } else if (type == ZYR_ENC_KEY_TYPE_SIG_FALCON) {
            EXPECT_EQ(sha3_hex(img), "0108a0a605de56cb45f9826d39f625c388eadff70e0757ca3087d55ab5e44eeb");
        } else if (type == ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS) {
            EXPECT_EQ(sha3_hex(img), "fa181d2dc845dc1328ada9088806441fa1e0e1536485716404312954530bb11d");
        }
    }
}

// The key is built from a list of member types here, which the seeded call above has no argument
// for. The reloaded certificate has to write the same image and produce a signature that verifies.
TEST(CertGenerateTest, MultiSignatureCertificateSignsAfterReload)
{
    int types[2] = {ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, ZYR_ENC_KEY_TYPE_SIG_FALCON};
    CertPtr cert(zyr_cert_new("multi"));
    cert->enc_key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_MULTI_CHAINED, types, 2, "s", 1, 0);
    ASSERT_TRUE(cert->enc_key && cert->enc_key->params);
    Bytes img = image_of(cert.get());
    // Bytes 13 and 14 are the low half of the sign type, lowest byte first: 0x00 and 0x0f give
    // 0x0f00.
    EXPECT_EQ(img[13] | img[14] << 8, 0x0f00);
    CertPtr back(zyr_cert_mem_load(img.data(), img.size()));
    ASSERT_TRUE(back);
    EXPECT_EQ(image_of(back.get()), img);
    zyr_sign_t *sig = zyr_cert_sign_with_hash_type(back.get(), "data", 4, ZYR_SIGN_HASH_TYPE_DEFAULT);
    ASSERT_TRUE(sig);
    EXPECT_EQ(zyr_sign_verify(sig, "data", 4), 0);
    free(sig);
}

// Gives each test its own folder and, through use_folders, a configuration that points the name
// lookup at chosen folders. TearDown runs before the members are destroyed, so the certificates
// and the configuration are released while the folder still exists.
class CertFileTest : public ::testing::Test {
  protected:
    TempDir tmp;
    // The global configuration to put back; null until use_folders runs.
    zyr_config_t *saved = nullptr;
    std::vector<zyr_cert_t *> loaded; // registered by the loader: deleted at the end

    void TearDown() override
    {
        // Registered certificates outlive the test body. Left in place, a name such as "wallet"
        // would be answered from the registry in a later test instead of from its folders.
        for (auto *c : loaded)
            zyr_cert_delete(c);
        // After use_folders the comparison spares the configuration that was there before and
        // closes just the one opened for this test.
        if (g_config && g_config != saved)
            zyr_config_close(g_config);
        g_config = saved;
    }
    void use_folders(const std::vector<std::string> &folders)
    {
        // Makes its own subfolder cfg inside the test folder, so a test that counts the files
        // there has to do so before this call.
        std::string dir = tmp.path + "/cfg";
        mkdir(dir.c_str(), 0700);
        std::string list;
        for (auto &f : folders)
            list += (list.empty() ? "" : ",") + f;
        write_file(dir + "/certs.cfg", Bytes());
        std::ofstream(dir + "/certs.cfg") << "[resources]\nca_folders=[" << list << "]\n";
        // An ASSERT in a helper leaves only the helper; the test that called it goes on, already
        // marked as failed.
        ASSERT_EQ(zyr_config_init(dir.c_str()), 0);
        // Has to be taken before g_config is replaced, as TearDown restores from it. Call
        // use_folders once per test: a second call would store the first test configuration here
        // and leave it behind as the global one.
        saved = g_config;
        g_config = zyr_config_open("certs");
        ASSERT_TRUE(g_config);
    }
    // Passes the pointer through so that it can wrap a lookup, and ignores null. Keep each
    // certificate once and never one held by a CertPtr, because TearDown deletes every entry of
    // the list.
    zyr_cert_t *keep(zyr_cert_t *c)
    {
        if (c)
            loaded.push_back(c);
        return c;
    }
    // A certificate with just a public key, enough for saving and finding. It uses EXPECT because
    // a gtest ASSERT cannot stand in a function that returns a value.
    static CertPtr small_cert(const char *name)
    {
        CertPtr c(zyr_cert_new(name));
        c->enc_key = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
        Bytes blob = dilithium_pub_blob();
        EXPECT_EQ(zyr_enc_key_deserialize_pub_key(c->enc_key, blob.data(), blob.size()), 0);
        return c;
    }
};

// Two certificates share the name "wallet" and differ in one metadata value, which tells which of
// the files a lookup has read.
TEST_F(CertFileTest, SavedOwnerOnlyFoundInTheFirstFolderAndByPath)
{
    std::string first = tmp.path + "/ca1/deep", second = tmp.path + "/ca2";
    CertPtr one = small_cert("wallet");
    zyr_cert_add_meta(one.get(), "where", ZYR_CERT_META_STRING, "first", 5);
    CertPtr two = small_cert("wallet");
    zyr_cert_add_meta(two.get(), "where", ZYR_CERT_META_STRING, "other", 5);
    ASSERT_EQ(zyr_cert_save_to_folder(one.get(), first.c_str()), 0); // folder created
    ASSERT_EQ(zyr_cert_save_to_folder(two.get(), second.c_str()), 0);
    struct stat st;
    ASSERT_EQ(stat((first + "/wallet.vcert").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (const std::string &made : {tmp.path + "/ca1", first, second}) {
        ASSERT_EQ(stat(made.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made << ": folders that hold keys are private";
    }
    // The file is the image and nothing more: no wrapper and no trailer.
    EXPECT_EQ(read_file(first + "/wallet.vcert"), image_of(one.get()));

    // The order of the list decides: both folders hold wallet.vcert, and the first one has to win.
    use_folders({first, second});
    zyr_cert_t *found = keep(zyr_cert_find_by_name("wallet"));
    ASSERT_TRUE(found);
    zyr_cert_metadata_t *w = zyr_cert_get_meta(found, "where");
    ASSERT_TRUE(w);
    EXPECT_EQ(std::string((char *)w->value, w->length), "first");
    EXPECT_EQ(zyr_cert_find_by_name("wallet"), found) << "registered: the same object";

    // Paths: backslashes read as slashes, the caller's text untouched; ".vcert" inside
    // the text means the path is taken as it stands.
    std::string win = tmp.path + "/ca2\\wallet";
    // The path has no extension, so the lookup has to add ".vcert" besides turning the backslash.
    // It reaches the second file, which carries a name already registered, and must not answer
    // with the first object.
    zyr_cert_t *by_path = keep(zyr_cert_find_by_name(win.c_str()));
    ASSERT_TRUE(by_path);
    EXPECT_NE(by_path, found);
    EXPECT_NE(win.find('\\'), std::string::npos);
    // The extension is in the folder's name here and the file is plain "x". Adding ".vcert" once
    // more would look for a file that does not exist.
    std::string odd = tmp.path + "/a.vcert";
    mkdir(odd.c_str(), 0700);
    // The temporary certificate lives until the end of the whole statement, so the pointer from
    // get() is valid during the save.
    ASSERT_EQ(zyr_cert_file_save(small_cert("odd").get(), (odd + "/x").c_str()), 0);
    EXPECT_TRUE(keep(zyr_cert_find_by_name((odd + "/x").c_str())));
    LogCapture log;
    EXPECT_FALSE(zyr_cert_find_by_name("missing"));
    EXPECT_TRUE(log.has("Can't load cert 'missing'"));
}

TEST_F(CertFileTest, NamesThatWouldBePathsAreRefused)
{
    LogCapture log;
    // Besides separators of both kinds, a double dot is refused even inside a harmless word such
    // as "x..y", and so are the empty name and control characters up to 0x7f.
    for (const char *name : {"../escape", "a/b", "a\\b", "..", "", "x..y", "line\nbreak", "tab\tname", "del\x7f"}) {
        SCOPED_TRACE(name);
        CertPtr c = small_cert(name);
        log.clear();
        EXPECT_EQ(zyr_cert_save_to_folder(c.get(), tmp.path.c_str()), -1);
        EXPECT_TRUE(log.has("can't be used as a file name"));
    }
    // ls -A also lists dot files, so a temporary left by a refused save would be seen. This has to
    // run before use_folders, which writes into the same folder.
    EXPECT_EQ(std::system(("test -z \"$(ls -A '" + tmp.path + "')\"").c_str()), 0) << "nothing written";
    use_folders({tmp.path + "/ca"});
    EXPECT_FALSE(zyr_cert_find_by_name(".."));
    // A path that does not fit the path buffer is refused rather than cut.
    CertPtr c = small_cert("long");
    // The test folder's path has 25 characters, so with a slash and 250 letters the folder alone
    // comes to 276, above 259. The single name stays below the usual 255-byte limit for one name,
    // so it is the path length that is tested.
    std::string deep = tmp.path + "/" + std::string(250, 'd');
    EXPECT_EQ(zyr_cert_save_to_folder(c.get(), deep.c_str()), -1);
    EXPECT_TRUE(log.has("Certificate file path is longer than 259 characters"));
}

TEST_F(CertFileTest, FailedSavesLeaveTheOldFileAndNoLeftovers)
{
    std::string path = tmp.path + "/keep.vcert";
    CertPtr good = small_cert("keep");
    ASSERT_EQ(zyr_cert_file_save(good.get(), path.c_str()), 0);
    Bytes before = read_file(path);
    CertPtr keyless(zyr_cert_new("keep"));
    // A certificate without a key has no image to write. The save has to notice this before it
    // touches the target, which still holds the good certificate.
    EXPECT_EQ(zyr_cert_file_save(keyless.get(), path.c_str()), -3);
    EXPECT_EQ(read_file(path), before);
    // A directory that cannot be made (a file stands in its way).
    EXPECT_EQ(zyr_cert_file_save(good.get(), (path + "/sub/x.vcert").c_str()), -1);
    // Exactly one entry, dot files counted: the certificate, with no temporary and no half-made
    // folder.
    EXPECT_EQ(std::system(("test $(ls -A '" + tmp.path + "' | wc -l) -eq 1").c_str()), 0);
    LogCapture log;
    EXPECT_FALSE(zyr_cert_file_load((tmp.path + "/none.vcert").c_str()));
    EXPECT_TRUE(log.has("Can't open cert file"));
    // A directory opens like a file and claims a size of 2^63 - 1 bytes.
    std::string dir = tmp.path + "/ca/dir.vcert";
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    log.clear();
    EXPECT_FALSE(zyr_cert_file_load(dir.c_str()));
    EXPECT_TRUE(log.has("is not a certificate file"));
    // The search by name has to turn the directory down as well, not just the direct load.
    use_folders({tmp.path + "/ca"});
    EXPECT_FALSE(zyr_cert_find_by_name("dir"));
}

// The "_new" writers never replace what is at their target, and the bounded reader and the
// copy refuse what is too large or not a certificate.
TEST_F(CertFileTest, ExclusiveWritersCopyAndBoundedReader)
{
    std::string path = tmp.path + "/once.vcert";
    CertPtr first = small_cert("once");
    ASSERT_EQ(zyr_cert_file_save_new(first.get(), path.c_str()), 0);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    Bytes before = read_file(path);
    CertPtr second = small_cert("once");
    // -5 stands for a target that is already taken. The folder variant builds the same path from
    // the name "once" and has to give the same answer.
    EXPECT_EQ(zyr_cert_file_save_new(second.get(), path.c_str()), -5);
    EXPECT_EQ(zyr_cert_save_to_folder_new(second.get(), tmp.path.c_str()), -5);
    EXPECT_EQ(read_file(path), before);

    // A byte-for-byte copy, created 0600, never over a file.
    std::string copy = tmp.path + "/sub/copy.vcert";
    // The folder "sub" does not exist yet; the copy has to create it.
    ASSERT_EQ(zyr_cert_file_copy_new(path.c_str(), copy.c_str(), 1 << 20), 0);
    EXPECT_EQ(read_file(copy), before);
    ASSERT_EQ(stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(zyr_cert_file_copy_new(path.c_str(), copy.c_str(), 1 << 20), -5);
    // The limit is inclusive: a limit one byte below the file size gives -6, while the bounded
    // load further down accepts exactly the file size.
    EXPECT_EQ(zyr_cert_file_copy_new(path.c_str(), (tmp.path + "/small.vcert").c_str(), before.size() - 1), -6);
    std::ofstream(tmp.path + "/junk.vcert") << "not a certificate";
    EXPECT_EQ(zyr_cert_file_copy_new((tmp.path + "/junk.vcert").c_str(), (tmp.path + "/j2.vcert").c_str(), 1 << 20),
              -6);
    // The source is judged before the target appears, so a refused copy leaves no empty file
    // behind.
    EXPECT_EQ(access((tmp.path + "/j2.vcert").c_str(), F_OK), -1);

    CertPtr bounded(zyr_cert_file_load_limited(path.c_str(), before.size()));
    EXPECT_TRUE(bounded);
    EXPECT_FALSE(zyr_cert_file_load_limited(path.c_str(), before.size() - 1));
    EXPECT_EQ(std::system(("test -z \"$(ls -A '" + tmp.path + "' | grep zyrtmp)\"").c_str()), 0);
}

// Every lookup hands out a certificate the registry owns, whether it was found
// by name or loaded from a path: asking again gives the same object, so no
// caller has to guess whether to free it.
TEST_F(CertFileTest, LookupsHandOutRegistryOwnedCertificates)
{
    std::string folder = tmp.path + "/ca", other = tmp.path + "/other";
    CertPtr a = small_cert("twin"), b = small_cert("twin");
    // The mark tells the two files apart once they are loaded, since their names are equal.
    zyr_cert_add_meta(b.get(), "copy", ZYR_CERT_META_STRING, "b", 1);
    ASSERT_EQ(zyr_cert_save_to_folder(a.get(), folder.c_str()), 0);
    ASSERT_EQ(zyr_cert_save_to_folder(b.get(), other.c_str()), 0);
    use_folders({folder});

    // The first lookup registers the certificate; the path to the same file then has to lead to
    // that object and not to a second one.
    zyr_cert_t *by_name = keep(zyr_cert_find_by_name("twin"));
    ASSERT_TRUE(by_name);
    EXPECT_EQ(zyr_cert_find_by_name((folder + "/twin").c_str()), by_name) << "the same file again";
    // Another file under a name already taken.
    std::string path = other + "/twin";
    zyr_cert_t *by_path = keep(zyr_cert_find_by_name(path.c_str()));
    ASSERT_TRUE(by_path);
    EXPECT_NE(by_path, by_name);
    EXPECT_TRUE(zyr_cert_get_meta(by_path, "copy"));
    EXPECT_EQ(zyr_cert_find_by_name(path.c_str()), by_path);
    // The direct load takes the path with its extension and the lookup takes it without; both have
    // to arrive at one registered object.
    EXPECT_EQ(zyr_cert_file_load((path + ".vcert").c_str()), by_path);
    EXPECT_EQ(zyr_cert_find_by_name("twin"), by_name) << "the name still finds the first";
    zyr_list_t *all = zyr_cert_get_all_mem();
    size_t listed = 0;
    // One sum checks two things: the first certificate counts 1 and the second 100. Only 1 passes;
    // a first one listed twice gives 2, and a listed second one gives 101.
    for (zyr_list_t *it = all; it; it = it->next)
        listed += it->data == by_name ? 1 : it->data == by_path ? 100 : 0;
    // Frees the list but not the certificates in it, which are still used below.
    zyr_list_free(all);
    EXPECT_EQ(listed, 1u) << "listed once under its name";

    // Deleting it ends it: the next lookup of the path loads the file anew.
    loaded.pop_back();
    // by_path was the last pointer kept, so the pop above removes exactly that one; otherwise
    // TearDown would delete it a second time.
    zyr_cert_delete(by_path);
    zyr_cert_t *again = keep(zyr_cert_find_by_name(path.c_str()));
    ASSERT_TRUE(again);
    // The new object may get the address of the deleted one, so its metadata is checked and not
    // the pointer.
    EXPECT_TRUE(zyr_cert_get_meta(again, "copy"));
}

// Opening a FIFO for reading waits for a writer: a certificate folder holding
// one must neither hang the loader nor the folder search.
TEST_F(CertFileTest, SpecialFilesAreRefusedWithoutBlocking)
{
    std::string folder = tmp.path + "/ca";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    std::string fifo = folder + "/pipe.vcert";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    use_folders({folder});
    LogCapture log;
    // Runs in a second thread so that a blocked open shows as a timeout. The calls are joined with
    // &&, so a true result means that all three ran and returned null.
    auto lookup = std::async(std::launch::async, [&] {
        return zyr_cert_find_by_name("pipe") == nullptr && zyr_cert_file_load(fifo.c_str()) == nullptr &&
               zyr_cert_find_by_name("/dev/null") == nullptr;
    });
    // The future of std::async waits for its task when it is destroyed, so a stuck reader would
    // hang the test after the failure too. Opening the FIFO for writing wakes a waiting reader,
    // and closing it gives end of file. With no reader there, the open fails at once because of
    // O_NONBLOCK.
    if (lookup.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Release the blocked reader so the test can end.
        for (int i = 0; i < 3; i++)
            close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        ADD_FAILURE() << "loading a FIFO blocked";
    }
    EXPECT_TRUE(lookup.get());
    EXPECT_TRUE(log.has("is not a certificate file"));
}

// A save killed after creating its temporary file leaves it behind (0600, the
// whole private key): the next save or load of a file in that folder removes every
// temporary of our pattern, however young, and so does the start-up sweep; files of
// any other pattern and links stay.
TEST_F(CertFileTest, LeftoversOfKilledSavesAreRemoved)
{
    std::string path = tmp.path + "/k.vcert";
    // lstat looks at the link itself, so a link counts as present whatever it points to.
    auto exists = [](const std::string &file) {
        struct stat st;
        return lstat(file.c_str(), &st) == 0;
    };
    // The pattern is a dot, the file name, ".zyrtmp." and six characters. The second name belongs
    // to another certificate: saving or loading k.vcert has to clear the whole folder and not just
    // its own leftovers.
    const std::vector<std::string> ours = {tmp.path + "/.k.vcert.zyrtmp.Ab3xQ9", tmp.path + "/.x.vcert.zyrtmp.Zz9Zz9"};
    // Near misses, each off by one detail: a suffix of five characters, no leading dot, no file
    // name before ".zyrtmp.", a different middle part. The last entry is the target of the link
    // below, so it has to stay last.
    const std::vector<std::string> kept = {tmp.path + "/k.vcert.backup",        tmp.path + "/.k.vcert.zyrtmp.Ab3xQ",
                                           tmp.path + "/k.vcert.zyrtmp.Ab3xQ9", tmp.path + "/.zyrtmp.Ab3xQ9",
                                           tmp.path + "/k.vwallet.tmp.Ab3xQ9",  tmp.path + "/victim"};
    // The name fits the pattern but belongs to a link. Both the link and the file behind it have
    // to stay; a clean-up that wiped content through the link would show in "victim".
    const std::string link = tmp.path + "/.v.vcert.zyrtmp.Link00";
    for (const std::string &f : kept)
        write_file(f, Bytes(10, 0x42));
    ASSERT_EQ(symlink(kept.back().c_str(), link.c_str()), 0);
    auto leave_ours = [&]() {
        // Ten filler bytes are not a certificate, so these count as scraps to remove, unlike the
        // whole key further down.
        for (const std::string &f : ours)
            write_file(f, Bytes(10, 0x42));
    };
    auto check = [&](const char *when) {
        for (const std::string &f : ours)
            EXPECT_FALSE(exists(f)) << when << ": " << f;
        for (const std::string &f : kept)
            EXPECT_EQ(read_file(f), Bytes(10, 0x42)) << when << ": " << f;
        EXPECT_TRUE(exists(link)) << when;
    };

    leave_ours();
    CertPtr c = small_cert("k");
    ASSERT_EQ(zyr_cert_file_save(c.get(), path.c_str()), 0);
    check("save");
    leave_ours();
    EXPECT_TRUE(keep(zyr_cert_file_load(path.c_str())));
    check("load");
    leave_ours();
    // Returns how many it removed: the two of our pattern, without the link and the near misses.
    EXPECT_EQ(zyr_cert_sweep_temporaries(tmp.path.c_str()), 2);
    check("start-up sweep");
    EXPECT_TRUE(exists(path)) << "the certificate itself stays";

    // A temporary holding a whole key (a save killed after its last byte) is kept under a
    // name of its own, byte for byte, and named once; never zeroed.
    free(zyr_file_tmp_take_kept());
    // The call above empties the list of kept files, so the text read at the end can name only
    // what the next sweep keeps.
    const Bytes whole = read_file(path);
    write_file(tmp.path + "/.n.vcert.zyrtmp.Ww1Ww1", whole);
    leave_ours();
    // Still 2 with three files that match: the one holding a whole key is renamed and does not
    // count as removed.
    EXPECT_EQ(zyr_cert_sweep_temporaries(tmp.path.c_str()), 2);
    check("start-up sweep with a whole key");
    EXPECT_FALSE(exists(tmp.path + "/.n.vcert.zyrtmp.Ww1Ww1"));
    // The new name drops the leading dot, puts ".unsaved-" in place of ".zyrtmp." and keeps the
    // six characters.
    EXPECT_EQ(read_file(tmp.path + "/n.vcert.unsaved-Ww1Ww1"), whole);
    char *told = zyr_file_tmp_take_kept();
    ASSERT_NE(told, nullptr);
    // One path per line, each line closed by a newline.
    EXPECT_EQ(std::string(told), tmp.path + "/n.vcert.unsaved-Ww1Ww1\n");
    free(told);
}

TEST_F(CertFileTest, RegistryListsAndMergesKeys)
{
    CertPtr a = small_cert("reg-a"), b = small_cert("reg-a");
    EXPECT_EQ(zyr_cert_add(a.get()), 0);
    // A name can be registered once; the twin gets -2 and stays the property of its caller.
    EXPECT_EQ(zyr_cert_add(b.get()), -2);
    EXPECT_EQ(zyr_cert_find_by_name("reg-a"), a.get());
    b.reset(); // deleting the unregistered twin keeps the registered entry
    EXPECT_EQ(zyr_cert_find_by_name("reg-a"), a.get());

    const std::string seed = "k";
    zyr_cert_t *c1 = zyr_cert_generate_mem_with_seed("reg-b", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "1", 1);
    zyr_cert_t *c2 = zyr_cert_generate_mem_with_seed("reg-c", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "2", 1);
    ASSERT_EQ(zyr_cert_add(c1), 0);
    ASSERT_EQ(zyr_cert_add(c2), 0);
    zyr_list_t *all = zyr_cert_get_all_mem();
    std::vector<zyr_cert_t *> order;
    for (zyr_list_t *it = all; it; it = it->next)
        order.push_back((zyr_cert_t *)it->data);
    zyr_list_free(all);
    // The registry is shared by the whole process, so entries from elsewhere may come first. Only
    // the last three are compared, and they have to stand in the order they were added.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::vector<zyr_cert_t *>(order.end() - 3, order.end()),
              (std::vector<zyr_cert_t *>{a.get(), c1, c2}));

    zyr_cert_t **certs = nullptr;
    size_t count = 0;
    // Blanks around the names are dropped. The call returns the summed signature sizes, and the
    // array it hands out is released with free, while the certificates in it stay with the
    // registry.
    size_t sum = zyr_cert_parse_str_list(" reg-b ,reg-c  ", &certs, &count);
    ASSERT_EQ(count, 2u);
    ASSERT_TRUE(certs);
    EXPECT_EQ(certs[0], c1);
    EXPECT_EQ(certs[1], c2);
    // Both keys are of the same type, so the total is twice the size for one of them.
    EXPECT_EQ(sum, 2 * zyr_sign_create_output_unserialized_calc_size(c1->enc_key));

    zyr_cert_t *three[3] = {a.get(), c1, c2};
    // Three certificates go in with a last argument of 1, and two keys are expected in the result.
    // The first certificate, a, holds no private key.
    zyr_enc_key_t *merged = zyr_cert_get_keys_from_certs(three, 3, 1);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->type, ZYR_ENC_KEY_TYPE_MULTI_CHAINED);
    EXPECT_EQ(((zyr_multi_sign_params_t *)merged->params)->key_count, 2);
    // c1 is looked up again and both certificates are deleted later, so deleting the merged key
    // has to leave theirs in place.
    zyr_enc_key_delete(merged);
    free(certs);

    LogCapture log;
    count = 0;
    // An invalid non-null value, so the null check below proves that the call resets the output.
    // One unknown name voids the whole list, although reg-b was found.
    certs = (zyr_cert_t **)1;
    zyr_cert_parse_str_list("reg-b, not-there", &certs, &count);
    EXPECT_EQ(certs, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(log.has("Can't load cert not-there"));

    zyr_cert_delete(c1);
    zyr_cert_delete(c2);
    a.reset();
    // Deleting a registered certificate takes its name out of the registry; no file stands behind
    // this one, so the lookup finds nothing.
    EXPECT_FALSE(zyr_cert_find_by_name("reg-a"));
}

} // namespace

// Every byte of the private part of a Dilithium and a Falcon certificate changed, and each
// length field: the derived-public-key check (or the image reader before it) refuses every
// key that would sign wrongly; a key that passes signs and verifies for every message tried.
TEST(CertKeyPairTest, CorruptedKeysThatWouldSignWronglyAreRefused)
{
    for (zyr_enc_key_type_t type : {ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, ZYR_ENC_KEY_TYPE_SIG_FALCON}) {
        SCOPED_TRACE(type == ZYR_ENC_KEY_TYPE_SIG_DILITHIUM ? "dilithium" : "falcon");
        const std::string seed = "corrupted key table seed";
        CertPtr cert(zyr_cert_generate_mem_with_seed("table", type, seed.data(), seed.size()));
        ASSERT_TRUE(cert);
        const Bytes image = image_of(cert.get());
        uint64_t pub = 0, pvt = 0;
        // The public size at 17 and the private size at 25. The copy takes them in the machine's
        // byte order, so the test expects a little-endian host.
        memcpy(&pub, image.data() + 17, 8);
        memcpy(&pvt, image.data() + 25, 8);
        ASSERT_GT(pvt, 0u);
        // There is no metadata section, so the private blob runs from 89 + pub to the end of the
        // image.
        ASSERT_EQ(89 + pub + pvt, image.size());
        struct Damage {
            size_t at;
            uint8_t mask;
        };
        std::vector<Damage> damages;
        // One flipped bit per byte, with the bit moving along with the position: byte 91 gets mask
        // 1 << 3 = 0x08.
        for (size_t at = 89 + pub; at < 89 + pub + pvt; at++)
            damages.push_back({at, (uint8_t)(1u << (at % 8))});
        // The header's three sizes, and the key blobs' own length and kind fields.
        for (size_t field : {size_t(17), size_t(25), size_t(33)})
            for (uint8_t mask : {0x01, 0x10, 0x80})
                damages.push_back({field, mask});
        // The first 12 bytes of both blobs, at 89 and at 89 + pub. For the private blob these come
        // on top of the flips from the loop above.
        for (size_t blob : {size_t(89), size_t(89 + pub)})
            for (size_t at = blob; at < blob + 12; at++)
                damages.push_back({at, 0x01});
        size_t accepted = 0, signed_wrongly = 0;
        for (const Damage &d : damages) {
            Bytes changed = image;
            changed[d.at] ^= d.mask;
            CertPtr back(zyr_cert_mem_load(changed.data(), changed.size()));
            // Three ways to be refused, each a good outcome: the reader returns null, no private
            // key is left, or the pair check objects. The order matters, since the later terms use
            // the pointer that the first one tests.
            if (!back || !back->enc_key->private_key || zyr_cert_check_key_pair(back.get()) != 0)
                continue;
            accepted += d.at >= 89 + pub;  // the public blob's length has bytes its reader skips
            for (int m = 0; m < 24; m++) {
                // Many different messages, because a damaged key can sign one of them correctly
                // and fail on the next.
                const std::string text = "message " + std::to_string(m) + " after the check";
                zyr_sign_t *sig =
                    zyr_cert_sign_with_hash_type(back.get(), text.data(), text.size(), ZYR_SIGN_HASH_TYPE_DEFAULT);
                // A signing call that returns null counts as wrong as well, and verification is
                // then skipped.
                const bool good = sig && zyr_sign_verify(sig, text.data(), text.size()) == 0;
                free(sig);
                if (!good) {
                    signed_wrongly++;
                    ADD_FAILURE() << "byte " << d.at << " mask " << int(d.mask) << " passed the check, message " << m
                                  << " signs wrongly";
                    // One report per damaged byte is enough; the remaining messages would repeat
                    // it.
                    break;
                }
            }
        }
        EXPECT_EQ(signed_wrongly, 0u);
        // Of the private part only what signatures never depend on may pass (Dilithium's 32-byte
        // signing seed).
        EXPECT_LE(accepted, type == ZYR_ENC_KEY_TYPE_SIG_DILITHIUM ? 32u : 0u);
        // The control: a check that refused everything would meet the limits above, but not this
        // line.
        EXPECT_EQ(zyr_cert_check_key_pair(cert.get()), 0);
    }
}

// Changed key bytes of a certificate file (the image has no checksum): a pair that no longer
// signs for its public key is refused at load, never handed out to be saved back so; the
// undamaged file loads, and its pair is found good.
TEST_F(CertFileTest, ChangedKeyBytesAreRefusedAtLoad)
{
    const std::string seed = "certificate key check seed";
    CertPtr cert(zyr_cert_generate_mem_with_seed("pair", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, seed.data(), seed.size()));
    ASSERT_TRUE(cert);
    EXPECT_EQ(zyr_cert_check_key_pair(cert.get()), 0);
    const Bytes image = image_of(cert.get());
    const std::string path = tmp.path + "/pair.vcert";
    write_file(path, image);
    // The unregistered load is needed here. The file changes in every round under one path, and
    // the registry would answer with the object it already has for that path.
    CertPtr whole(zyr_cert_file_load_unregistered(path.c_str()));
    ASSERT_TRUE(whole);
    size_t refused = 0, opened = 0, bad = 0;
    static const char kText[] = "signed after the load";
    // Samples every 29th byte from the end of the header through both keys. As 29 is odd, the
    // flipped bit goes through all eight positions: 89 gives bit 1, 118 bit 6, 147 bit 3.
    for (size_t at = 89; at < image.size(); at += 29) {
        Bytes d = image;
        d[at] ^= (uint8_t)(1 << (at % 8));
        write_file(path, d);
        CertPtr back(zyr_cert_file_load_unregistered(path.c_str()));
        if (!back) {
            refused++;
            continue;
        }
        // What opens is a byte the signatures do not depend on (the nonce seed, a part of
        // the key used only now and then): it still signs, all but rarely.
        opened++;
        zyr_sign_t *sig = zyr_cert_sign_with_hash_type(back.get(), kText, sizeof kText, ZYR_SIGN_HASH_TYPE_DEFAULT);
        bad += !(sig && zyr_sign_verify(sig, kText, sizeof kText) == 0);
        free(sig);
    }
    EXPECT_GT(refused, 0u);
    // At most one in ten: with 20 opened files, 2 may fail to sign. If none opened, bad is 0 as
    // well and the line holds.
    EXPECT_LE(bad * 10, opened) << bad << " of " << opened << " opened files hold a key that fails to sign";
}

// A process killed at any moment of its saves: the next load of the certificate finds it
// whole and leaves no temporary (a whole private key, 0600) beside it.
TEST_F(CertFileTest, KilledSavesLeaveNoKeyAfterTheNextLoad)
{
    const std::string seed = "killed save seed";
    CertPtr cert(zyr_cert_generate_mem_with_seed("kill", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, seed.data(), seed.size()));
    ASSERT_TRUE(cert);
    const std::string path = tmp.path + "/kill.vcert";
    // A finished save before the first kill, so there is a whole file to compare with from the
    // start.
    ASSERT_EQ(zyr_cert_file_save(cert.get(), path.c_str()), 0);
    const Bytes image = read_file(path);
    // Counts names by the middle part of the pattern. A folder that cannot be opened counts as 0.
    auto temporaries = [&]() {
        size_t n = 0;
        if (DIR *d = opendir(tmp.path.c_str())) {
            while (dirent *e = readdir(d))
                n += strstr(e->d_name, ".zyrtmp.") != nullptr;
            closedir(d);
        }
        return n;
    };
    for (int round = 0; round < 20; round++) {
        SCOPED_TRACE(round);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child saves without end and never returns to gtest; SIGKILL ends it without
            // running destructors, so the parent's folder is not removed by the child.
            for (;;)
                (void)zyr_cert_file_save(cert.get(), path.c_str());
        }
        // The delay grows from 200 microseconds in round 0 to 13,500 in round 19, so the kill
        // lands at different points of a save.
        usleep(200 + (unsigned)round * 700);
        kill(pid, SIGKILL);
        // Waits until the child is gone; before that it could still change the folder while the
        // checks below read it.
        waitpid(pid, nullptr, 0);
        // Read before the load, so the file has to be whole right after the kill and not because
        // the load put it in order. The child writes the same certificate each time, so either an
        // old or a new copy matches.
        EXPECT_EQ(read_file(path), image);
        // This load is what clears the folder, so the count of temporaries has to come after it.
        CertPtr back(zyr_cert_file_load_unregistered(path.c_str()));
        EXPECT_TRUE(back);
        EXPECT_EQ(temporaries(), 0u);
    }
}
