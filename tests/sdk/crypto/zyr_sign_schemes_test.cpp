// Signature and public-key records over the real key types: the record header
// bytes, sizes of the serialised forms, the public-key hash through key objects,
// blobs, signature records and public-key records, and one byte form per record.
#include "keys_test_support.h"
#include "sdk/crypto/sig/tesla/tesla.h"
#include "sdk/crypto/zyr_enc_sig_tesla.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"
#include "tests/support/zyr_test_packed.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace keys_test;

namespace {

struct Freer {
    void operator()(void *p) const { free(p); }
};

zyr_enc_key_t *dil_key(const char *seed)
{
    return zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, seed, strlen(seed), 0);
}

} // namespace

TEST(SignDilithiumTest, RecordBytesAndVerification)
{
    zyr_enc_key_t *key = dil_key("wallet seed");
    ASSERT_NE(key, nullptr);
    const char data[] = "a transaction";
    std::unique_ptr<zyr_sign_t, Freer> sign(zyr_sign_create(key, data, sizeof(data)));
    ASSERT_NE(sign, nullptr);
    // 02 01 00 00 | 01 | 00 | u32 signature size | u32 public-key size
    // Kind 1: public key 1184 bytes + 12; signature of the 32-byte digest:
    // 2044 + 32 data bytes + 20.
    std::vector<uint8_t> head = {0x02, 0x01, 0x00, 0x00, 0x01, 0x00};
    put_le(head, 2096, 4);
    put_le(head, 1196, 4);
    EXPECT_EQ(bytes(sign.get(), 14), head);
    EXPECT_EQ(zyr_sign_get_size(sign.get()), 14u + 1196 + 2096);

    size_t pub_size = 0;
    std::unique_ptr<uint8_t, Freer> pub(zyr_enc_key_serialize_pub_key(key, &pub_size));
    uint64_t n = 0;
    uint8_t *in_record = zyr_sign_get_pkey(sign.get(), &n);
    EXPECT_EQ(bytes(in_record, n), bytes(pub.get(), pub_size));

    EXPECT_EQ(zyr_sign_verify(sign.get(), data, sizeof(data)), 0);
    EXPECT_NE(zyr_sign_verify(sign.get(), data, sizeof(data) - 1), 0);
    // A flipped signature byte.
    std::vector<uint8_t> copy = bytes(sign.get(), zyr_sign_get_size(sign.get()));
    copy[14 + 1196 + 100] ^= 1;
    EXPECT_NE(zyr_sign_verify((zyr_sign_t *)copy.data(), data, sizeof(data)), 0);
    // Another key's public-key record does not verify it.
    zyr_enc_key_t *other = dil_key("another seed");
    std::unique_ptr<zyr_pkey_t, Freer> other_pkey(zyr_pkey_from_enc_key(other));
    EXPECT_NE(zyr_sign_verify_by_pkey(sign.get(), data, sizeof(data), other_pkey.get()), 0);
    zyr_enc_key_delete(other);
    zyr_enc_key_delete(key);
}

TEST(SignDilithiumTest, PublicKeyHashAgreesEverywhere)
{
    zyr_enc_key_t *key = dil_key("wallet seed");
    ASSERT_NE(key, nullptr);
    std::unique_ptr<zyr_pkey_t, Freer> pkey(zyr_pkey_from_enc_key(key));
    ASSERT_NE(pkey, nullptr);
    // 03 09 00 00 | u32 1196 | the serialised public key
    std::vector<uint8_t> head = {0x03, 0x09, 0x00, 0x00};
    put_le(head, 1196, 4);
    EXPECT_EQ(bytes(pkey.get(), 8), head);

    // Whole-key blob read back: same serialised public key and hash.
    zyr_enc_key_t *copy = zyr_enc_key_dup(key);
    ASSERT_NE(copy, nullptr);
    zyr_hash_fast_t h_key, h_copy, h_pkey, h_sign;
    ASSERT_EQ(zyr_enc_key_get_pkey_hash(key, &h_key), 0);
    ASSERT_EQ(zyr_enc_key_get_pkey_hash(copy, &h_copy), 0);
    ASSERT_TRUE(zyr_pkey_get_hash(pkey.get(), &h_pkey));
    std::unique_ptr<zyr_sign_t, Freer> sign(zyr_sign_create(copy, "x", 1));
    ASSERT_TRUE(zyr_sign_get_pkey_hash(sign.get(), &h_sign));
    for (auto *h : {&h_copy, &h_pkey, &h_sign})
        EXPECT_EQ(bytes(h->raw, 32), bytes(h_key.raw, 32));
    EXPECT_EQ(zyr_sign_verify_by_pkey(sign.get(), "x", 1, pkey.get()), 0);

    // The same seed gives the same key, hence the same hash.
    zyr_enc_key_t *again = dil_key("wallet seed");
    zyr_hash_fast_t h_again;
    ASSERT_EQ(zyr_enc_key_get_pkey_hash(again, &h_again), 0);
    EXPECT_EQ(bytes(h_again.raw, 32), bytes(h_key.raw, 32));

    // A key rebuilt from a record is public-only: it verifies but cannot sign.
    zyr_enc_key_t *pub_only = zyr_sign_to_enc_key(sign.get());
    ASSERT_NE(pub_only, nullptr);
    EXPECT_EQ(pub_only->private_key, nullptr);
    LogCapture quiet;
    EXPECT_EQ(zyr_sign_create(pub_only, "x", 1), nullptr);
    zyr_enc_key_delete(pub_only);
    zyr_enc_key_delete(again);
    zyr_enc_key_delete(copy);
    zyr_enc_key_delete(key);
}

// Falcon: a public-only key (rebuilt from a record) still tells its
// serialised public size; records carry sign type 0x0103.
TEST(SignFalconTest, PublicOnlyKeySizesAndRecord)
{
    const char seed[] = "falcon seed";
    zyr_enc_key_t *key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_FALCON, nullptr, 0, seed, sizeof(seed), 0);
    ASSERT_NE(key, nullptr);
    std::unique_ptr<zyr_sign_t, Freer> sign(zyr_sign_create(key, "data", 4));
    ASSERT_NE(sign, nullptr);
    std::vector<uint8_t> head = {0x03, 0x01, 0x00, 0x00, 0x01, 0x00};
    EXPECT_EQ(bytes(sign.get(), 6), head);
    EXPECT_EQ(zyr_test::value_of(sign->header.sign_pkey_size), 917u); // degree 9: 897 key bytes + 20

    zyr_enc_key_t *pub_only = zyr_sign_to_enc_key(sign.get());
    ASSERT_NE(pub_only, nullptr);
    EXPECT_EQ(pub_only->private_key, nullptr);
    EXPECT_EQ(zyr_enc_ser_pub_key_size(pub_only), 917u);
    EXPECT_EQ(zyr_sign_verify(sign.get(), "data", 4), 0);
    EXPECT_NE(zyr_sign_verify(sign.get(), "Data", 4), 0);
    zyr_enc_key_delete(pub_only);
    zyr_enc_key_delete(key);
}

// Records from outside with truncated, oversized or type-confused fields are
// refused with the record layer's codes: -3 when no key can be read, -5 when
// the signature field is refused. Each variant edits one field of a real
// Dilithium record in place (the record keeps its length), so a reader that
// trusted a size would read past the end under the sanitizer build.
TEST(SignDilithiumTest, MalformedRecordsAreRefused)
{
    zyr_enc_key_t *key = dil_key("wallet seed");
    ASSERT_NE(key, nullptr);
    const char data[] = "a transaction";
    std::unique_ptr<zyr_sign_t, Freer> sign(zyr_sign_create(key, data, sizeof(data)));
    ASSERT_NE(sign, nullptr);
    const std::vector<uint8_t> good = bytes(sign.get(), zyr_sign_get_size(sign.get()));
    const size_t pkey_at = 14, sig_at = 14 + 1196;
    auto set_le = [](std::vector<uint8_t> &v, size_t at, uint64_t x, unsigned n) {
        for (unsigned i = 0; i < n; i++)
            v[at + i] = (uint8_t)(x >> (8 * i));
    };
    struct {
        const char *what;
        size_t at;
        uint64_t value;
        unsigned width;
        int code;
    } cases[] = {
        {"sign type of Falcon", 0, 0x0103, 4, -3},
        {"sign type of SPHINCS+", 0, 0x0104, 4, -3},
        {"sign type of BLISS (not built)", 0, 0x0001, 4, -3},
        {"public-key size one short", 10, 1195, 4, -3},
        {"public key's own length too big", pkey_at, 1197, 8, -3},
        {"public key's kind unknown", pkey_at + 8, 99, 4, -3},
        {"signature size one short", 6, 2095, 4, -5},
        {"signature's own length too big", sig_at, 2097, 8, -5},
        {"signed-message length past the end", sig_at + 12, 4096, 8, -5},
        {"signed-message length huge", sig_at + 12, UINT64_MAX - 4, 8, -5},
    };
    LogCapture quiet;
    for (const auto &c : cases) {
        std::vector<uint8_t> v = good;
        set_le(v, c.at, c.value, c.width);
        EXPECT_EQ(zyr_sign_verify((zyr_sign_t *)v.data(), data, sizeof(data)), c.code) << c.what;
    }
    EXPECT_EQ(zyr_sign_verify((zyr_sign_t *)good.data(), data, sizeof(data)), 0);

    // A Falcon signature field under a Dilithium header.
    const char seed[] = "falcon seed";
    zyr_enc_key_t *falcon = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_FALCON, nullptr, 0, seed, sizeof(seed), 0);
    std::unique_ptr<zyr_sign_t, Freer> fsign(zyr_sign_create(falcon, data, sizeof(data)));
    ASSERT_NE(fsign, nullptr);
    uint64_t fsig_size = 0;
    uint8_t *fsig = zyr_sign_get_sign(fsign.get(), &fsig_size);
    std::vector<uint8_t> mixed(good.begin(), good.begin() + sig_at);
    mixed.insert(mixed.end(), fsig, fsig + fsig_size);
    set_le(mixed, 6, fsig_size, 4);
    EXPECT_EQ(zyr_sign_verify((zyr_sign_t *)mixed.data(), data, sizeof(data)), -5);
    zyr_enc_key_delete(falcon);
    zyr_enc_key_delete(key);
}

// Transactions are hashed with their signatures, so a record that verifies
// must have one byte form: every edit below keeps the signature valid for the
// scheme but changes the record's bytes, and is refused.
TEST(SignRecordFormTest, OneByteFormPerSignature)
{
    const std::vector<uint8_t> data = {'t', 'x'};
    auto set_le = [](std::vector<uint8_t> &v, size_t at, uint64_t x, unsigned n) {
        for (unsigned i = 0; i < n; i++)
            v[at + i] = (uint8_t)(x >> (8 * i));
    };
    auto verify = [&](const std::vector<uint8_t> &rec, const zyr_pkey_t *pkey = nullptr) {
        return zyr_sign_verify_by_pkey((const zyr_sign_t *)rec.data(), data.data(), data.size(), pkey);
    };
    for (zyr_enc_key_type_t type :
         {ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, ZYR_ENC_KEY_TYPE_SIG_FALCON, ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS}) {
        SCOPED_TRACE(zyr_enc_get_type_name(type));
        KeyPtr key = key_generate(type, "one form"), other = key_generate(type, "another");
        ASSERT_TRUE(key && other);
        std::unique_ptr<zyr_pkey_t, Freer> pkey(zyr_pkey_from_enc_key(key.get()));
        std::unique_ptr<zyr_pkey_t, Freer> other_pkey(zyr_pkey_from_enc_key(other.get()));
        std::unique_ptr<zyr_sign_t, Freer> made(zyr_sign_create(key.get(), data.data(), data.size()));
        std::unique_ptr<zyr_sign_t, Freer> made_hashed(zyr_sign_create_with_hash_type(
            key.get(), data.data(), data.size(), ZYR_SIGN_HASH_TYPE_DEFAULT | ZYR_PKEY_HASHING_FLAG));
        ASSERT_TRUE(made && made_hashed && pkey && other_pkey);
        const std::vector<uint8_t> full = bytes(made.get(), zyr_sign_get_size(made.get()));
        const std::vector<uint8_t> hashed = bytes(made_hashed.get(), zyr_sign_get_size(made_hashed.get()));
        const size_t sig_at = 14 + made->header.sign_pkey_size;
        EXPECT_EQ(verify(full), 0);
        EXPECT_EQ(verify(full, pkey.get()), 0);
        EXPECT_EQ(verify(hashed, pkey.get()), 0);

        LogCapture quiet;
        std::vector<uint8_t> v = full;
        v[4] |= ZYR_PKEY_HASHING_FLAG; // the full key flagged as its hash
        EXPECT_NE(verify(v), 0) << "flag set on a full key";
        EXPECT_NE(verify(v, pkey.get()), 0) << "flag set on a full key, with the key";
        v = full;
        v[5] = 1;
        EXPECT_NE(verify(v), 0) << "reserved byte";
        EXPECT_EQ(verify(hashed), -3) << "key hash without the key";
        v = hashed;
        v[14 + 7] ^= 1;
        EXPECT_EQ(verify(v, pkey.get()), -3) << "key hash of another key";
        EXPECT_EQ(verify(full, other_pkey.get()), -3) << "record of one key checked with another";
        v = hashed;
        v[4] &= 0x7f;
        EXPECT_NE(verify(v, pkey.get()), 0) << "key hash unflagged";

        // The signature blob's own total-length field.
        v = full;
        uint64_t total = 0;
        memcpy(&total, v.data() + sig_at, 8);
        ASSERT_EQ(total, zyr_test::value_of(made->header.sign_size));
        for (uint64_t wrong : {total + 1, total - 1, total ^ (uint64_t(1) << 40)}) {
            set_le(v, sig_at, wrong, 8);
            EXPECT_NE(verify(v), 0) << "signature total " << wrong;
        }
        // The record's last byte counts too (for Dilithium it lies in the carried copy
        // of the message, which verification must compare with the message).
        v = full;
        v.back() ^= 0x01;
        EXPECT_NE(verify(v), 0) << "last byte of the signature";
        // A byte after the signature, counted in the record and the blob total.
        v = full;
        v.push_back(0);
        set_le(v, 6, made->header.sign_size + 1, 4);
        set_le(v, sig_at, total + 1, 8);
        EXPECT_NE(verify(v), 0) << "trailing signature byte";

        // The serialised public key the same way: its total field, and no byte after it.
        std::vector<uint8_t> pub = pub_blob(key.get());
        KeyPtr reader(zyr_enc_key_new(type));
        ASSERT_EQ(zyr_enc_key_deserialize_pub_key(reader.get(), pub.data(), pub.size()), 0);
        std::vector<uint8_t> p = pub;
        set_le(p, 0, pub.size() + 1, 8);
        EXPECT_NE(zyr_enc_key_deserialize_pub_key(reader.get(), p.data(), p.size()), 0) << "public key total";
        p = pub;
        p.push_back(0);
        set_le(p, 0, p.size(), 8);
        EXPECT_NE(zyr_enc_key_deserialize_pub_key(reader.get(), p.data(), p.size()), 0) << "trailing key byte";
    }
}

namespace {

using ByteRanges = std::vector<std::pair<size_t, size_t>>; // [from, to) byte offsets

// One record of a scheme and how to walk it: the byte ranges checked bit by
// bit, one bit in `stride` elsewhere (a stride prime to 8 reaches every bit
// position of a byte), the key a caller gives for a record carrying only the
// key hash, and the flips the scheme itself lets through (see TESLA below).
struct WalkCase {
    const char *what;
    std::vector<uint8_t> rec;
    const zyr_pkey_t *pkey; // null: the record's own key
    ByteRanges exhaustive;
    size_t stride;
    std::function<bool(size_t bit)> scheme_tolerates;
};

// Flips each chosen bit of the record in turn and collects the flips that still
// verify. A flip that makes the header claim more bytes than the record has is
// checked over a zero-padded copy when the claim stays small; a claim of
// gigabytes cannot come from a container, which checks record sizes itself.
std::vector<size_t> s_verifying_flips(const WalkCase &c, const std::vector<uint8_t> &data, size_t *checked)
{
    std::vector<size_t> found;
    std::vector<uint8_t> v;
    for (size_t bit = 0; bit < c.rec.size() * 8; bit++) {
        bool whole = false;
        for (const auto &r : c.exhaustive)
            whole = whole || (bit >= r.first * 8 && bit < r.second * 8);
        if (!whole && bit % c.stride)
            continue;
        v = c.rec;
        v[bit / 8] ^= uint8_t(1u << (bit % 8));
        uint32_t sig_size, pkey_size;
        memcpy(&sig_size, v.data() + 6, 4);
        memcpy(&pkey_size, v.data() + 10, 4);
        const uint64_t claimed = 14 + uint64_t(sig_size) + pkey_size;
        if (claimed > 4 * uint64_t(v.size()))
            continue;
        if (claimed > v.size())
            v.resize(size_t(claimed), 0);
        ++*checked;
        if (zyr_sign_verify_by_pkey((const zyr_sign_t *)v.data(), data.data(), data.size(), c.pkey) == 0 &&
            !(c.scheme_tolerates && c.scheme_tolerates(bit)))
            found.push_back(bit);
    }
    return found;
}

uint64_t s_bits_at(const std::vector<uint8_t> &v, size_t bit, unsigned width)
{
    uint64_t x = 0;
    for (unsigned b = 0; b < width; b++, bit++)
        x |= uint64_t((v[bit / 8] >> (bit % 8)) & 1) << b;
    return x;
}

// True when the flip of `bit` fails for at least one of up to three fresh
// signatures of the key. For a bit of the key field: the field holds the same
// bytes at the same place in every record of a key, so the flip hits the same key bit.
bool s_refused_for_fresh_signature(zyr_enc_key_t *k, const std::vector<uint8_t> &data, size_t bit)
{
    for (int attempt = 0; attempt < 3; attempt++) {
        std::unique_ptr<zyr_sign_t, Freer> fresh(zyr_sign_create(k, data.data(), data.size()));
        if (!fresh)
            return false;
        std::vector<uint8_t> v = bytes(fresh.get(), zyr_sign_get_size(fresh.get()));
        v[bit / 8] ^= uint8_t(1u << (bit % 8));
        if (zyr_sign_verify_by_pkey((const zyr_sign_t *)v.data(), data.data(), data.size(), nullptr) != 0)
            return true;
    }
    return false;
}

// A Falcon-512 public key blob: u64 total, u32 degree, kind and type, then the
// key: a header byte and h, 512 values of 14 bits packed most significant bit first.
constexpr size_t s_falcon_pub_blob = 20 + 1 + 512 * 14 / 8;

// Whether record bit `bit` is the lowest bit of one of the values of h, the
// blob starting at byte `blob_at`.
bool s_falcon_h_low_bit(size_t bit, size_t blob_at)
{
    const size_t h_at = blob_at + 21;
    if (bit < h_at * 8)
        return false;
    const size_t pos = (bit / 8 - h_at) * 8 + 7 - bit % 8; // in the packed stream
    return pos < 512 * 14 && pos % 14 == 13;
}

} // namespace

// A record that verifies has one byte form: no single-bit change of a record of
// any scheme still verifies, whether the record carries the key or its hash.
// Every header, length, kind and parameter field, key, key hash and the heads
// and ends of the signature fields are walked bit by bit. The signature bodies
// are walked whole for Dilithium, Falcon and BLISS in the records with the full
// key (the record with the key hash carries the same body: one bit in 7 there);
// the long bodies of the others (coefficients, hash-tree and proof data, where
// each check is a full verification taking milliseconds for SPHINCS+ and tens
// of them for Picnic) are sampled with a fixed stride prime to 8, so that every
// bit position of a byte is reached and the test stays within seconds.
//
// qTESLA, as the node runs it, hashes only the rounded w = az - tc and the
// message, not the public key: a signature also verifies under keys whose t
// differs from the signer's by a small amount (below about 2^20 here). That is
// the scheme, not a byte form, and cannot change without breaking old
// signatures (nor can t be held below q: the key generator leaves coefficients
// a little above q as they come); the walk lets flips of t that move it by less
// than 2^21 modulo q pass and refuses every other one.
//
// BLISS's public key a enters the check only through its products with the
// transform of z1: where one value of that transform is zero modulo q (about one
// signature in 25 at n = 512), the matching coefficient of a plays no part for
// that signature, and flips of it verify. The walk checks such a flip again with
// fresh signatures of the same key and refuses it only if it verifies for them too.
//
// Falcon reads its public key h only through s1 = c - s2*h mod q and the bound
// |s1|^2 + |s2|^2 <= 34034726 (n = 512); h is not hashed. Flipping the lowest
// bit of one 14-bit value h_i moves it by d = +-1, and s1 by -d*s2*x^i (the
// values stay far from q/2, nothing wraps): the new squared norm is
// |s1|^2 + 2|s2|^2 - 2d<s1, s2*x^i>. Signatures average 2n*sigma^2 = 28.1e6 with
// |s1|^2 and |s2|^2 about equal, so that is near 42e6 less the cross term, and it
// falls under the bound only for a signature in the short tail that meets a
// large cross term at some i: in 120000 signatures of this key, 0.74 % had such
// a flip (6 on average), every one the lowest bit of a value of h and each
// one predicted by recomputing the norm over the integers. Any higher bit moves
// h_i by 2 or more (4|s2|^2 and more before the cross term, out of reach); in
// 2400 of them walked whole, no other bit of key or signature verified. The walk
// lets a flip of the lowest bit of a value of h pass, alone or as a member of the
// multi-signature, when a fresh signature of the key refuses the same flip, and
// refuses every other one.
TEST(SignRecordFormTest, NoSingleBitChangeVerifies)
{
    const std::vector<uint8_t> data = {'o', 'n', 'e', ' ', 'f', 'o', 'r', 'm'};
    const struct {
        zyr_enc_key_type_t type;
        const char *seed;
        size_t sig_head; // bytes of the signature field walked whole: the blob's head and a little more
        size_t sig_tail; // the same at its end
        size_t stride;   // elsewhere in the full-key record
    } schemes[] = {
        {ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "walk", 0, 0, 1},
        {ZYR_ENC_KEY_TYPE_SIG_FALCON, "walk", 0, 0, 1},
        {ZYR_ENC_KEY_TYPE_SIG_BLISS, "walk", 0, 0, 1},
        // seedA, the signature blob's head and the challenge hash c whole; t and z sampled.
        {ZYR_ENC_KEY_TYPE_SIG_TESLA, "walk", 20, 32, 7},
        // The blob's head (total, parameters, length) and a few bytes either side.
        {ZYR_ENC_KEY_TYPE_SIG_SPHINCSPLUS, "walk", 89 + 8, 8, 509},
        // First seed byte '0': parameter set 1. A raw proof without a head.
        {ZYR_ENC_KEY_TYPE_PICNIC, "0 walk", 0, 0, 2039},
        // The members' own records are walked above: the multi-signature's framing
        // whole, the members' keys and signatures inside sampled.
        {ZYR_ENC_KEY_TYPE_MULTI_CHAINED, "walk", 128, 64, 7},
    };
    LogCapture quiet;
    for (const auto &s : schemes) {
        SCOPED_TRACE(zyr_enc_get_type_name(s.type));
        KeyPtr key;
        if (s.type == ZYR_ENC_KEY_TYPE_MULTI_CHAINED) {
            int members[2] = {ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, ZYR_ENC_KEY_TYPE_SIG_FALCON};
            key.reset(zyr_enc_key_new_generate(s.type, members, 2, s.seed, strlen(s.seed), 0));
        } else {
            key = key_generate(s.type, s.seed);
        }
        ASSERT_TRUE(key);
        std::unique_ptr<zyr_pkey_t, Freer> pkey(zyr_pkey_from_enc_key(key.get()));
        std::unique_ptr<zyr_sign_t, Freer> full(zyr_sign_create(key.get(), data.data(), data.size()));
        std::unique_ptr<zyr_sign_t, Freer> hashed(zyr_sign_create_with_hash_type(
            key.get(), data.data(), data.size(), ZYR_SIGN_HASH_TYPE_DEFAULT | ZYR_PKEY_HASHING_FLAG));
        ASSERT_TRUE(pkey && full && hashed);
        for (bool with_hash : {false, true}) {
            WalkCase c{with_hash ? "key hash" : "full key",
                       with_hash ? bytes(hashed.get(), zyr_sign_get_size(hashed.get()))
                                 : bytes(full.get(), zyr_sign_get_size(full.get())),
                       with_hash ? pkey.get() : nullptr,
                       {},
                       s.stride,
                       nullptr};
            SCOPED_TRACE(c.what);
            const size_t key_at = 14, key_size = with_hash ? 32 : full->header.sign_pkey_size,
                         sig_at = key_at + key_size, end = c.rec.size();
            // Header and key field, then the signature field's head and tail.
            c.exhaustive = {{0, sig_at + s.sig_head}, {end - s.sig_tail, end}};
            if (with_hash && s.stride == 1)
                c.stride = 7;
            if (!with_hash && s.type == ZYR_ENC_KEY_TYPE_SIG_TESLA) {
                // Whole: the key blob's head and seedA; t sampled (see above).
                const tesla_param_t *p = &tesla_params[ZYR_ENC_SIG_TESLA_KIND_DEFAULT];
                const size_t t_bit = (key_at + 12) * 8, t_bits = size_t(p->k) * p->n * p->q_log;
                c.exhaustive = {{0, key_at + 12}, {sig_at - 32, sig_at + s.sig_head}, {end - s.sig_tail, end}};
                const std::vector<uint8_t> rec = c.rec;
                c.scheme_tolerates = [p, t_bits, rec](size_t bit) {
                    if (bit < t_bit || bit >= t_bit + t_bits)
                        return false;
                    const size_t field = t_bit + (bit - t_bit) / p->q_log * p->q_log;
                    const int64_t old_t = int64_t(s_bits_at(rec, field, p->q_log));
                    const int64_t new_t = old_t ^ (int64_t(1) << ((bit - t_bit) % p->q_log));
                    int64_t d = (new_t - old_t) % int64_t(p->q);
                    d = std::min(d < 0 ? -d : d, int64_t(p->q) - (d < 0 ? -d : d));
                    return d < (int64_t(1) << 21);
                };
            }
            if (!with_hash && s.type == ZYR_ENC_KEY_TYPE_SIG_BLISS) {
                zyr_enc_key_t *k = key.get();
                const size_t a_from = (key_at + 12) * 8, a_to = sig_at * 8;
                c.scheme_tolerates = [k, &data, a_to](size_t bit) {
                    return bit >= a_from && bit < a_to && s_refused_for_fresh_signature(k, data, bit);
                };
            }
            if (!with_hash && (s.type == ZYR_ENC_KEY_TYPE_SIG_FALCON || s.type == ZYR_ENC_KEY_TYPE_MULTI_CHAINED)) {
                // The Falcon key blob: the whole key field, or the second member blob of the
                // combined key (u64 total, then blobs that each start with their u64 length).
                size_t blob_at = key_at;
                if (s.type == ZYR_ENC_KEY_TYPE_MULTI_CHAINED) {
                    ASSERT_EQ(s_bits_at(c.rec, (key_at + 8) * 8, 64) + 8 + s_falcon_pub_blob, key_size);
                    blob_at = sig_at - s_falcon_pub_blob;
                }
                ASSERT_EQ(s_bits_at(c.rec, blob_at * 8, 64), s_falcon_pub_blob);
                zyr_enc_key_t *k = key.get();
                c.scheme_tolerates = [k, &data, blob_at](size_t bit) {
                    return s_falcon_h_low_bit(bit, blob_at) && s_refused_for_fresh_signature(k, data, bit);
                };
            }
            if (!with_hash && s.type == ZYR_ENC_KEY_TYPE_PICNIC)
                // Whole: the parameter set and the zero halves of the key's 32-byte plaintext
                // and ciphertext fields (16-byte blocks in set 1); the blocks themselves sampled.
                c.exhaustive = {{0, key_at + 4}, {key_at + 20, key_at + 36}, {key_at + 52, sig_at}};
            if (!with_hash && s.type == ZYR_ENC_KEY_TYPE_MULTI_CHAINED)
                // The combined key's framing whole, the member keys inside sampled.
                c.exhaustive = {{0, key_at + 64}, {sig_at, sig_at + s.sig_head}, {end - s.sig_tail, end}};
            ASSERT_EQ(zyr_sign_verify_by_pkey((const zyr_sign_t *)c.rec.data(), data.data(), data.size(), c.pkey), 0);
            size_t checked = 0;
            std::vector<size_t> found = s_verifying_flips(c, data, &checked);
            std::string where;
            for (size_t i = 0; i < found.size() && i < 12; i++)
                where += " " + std::to_string(found[i] / 8) + "." + std::to_string(found[i] % 8);
            EXPECT_TRUE(found.empty()) << found.size() << " of " << checked
                                       << " single-bit changes still verify (byte.bit):" << where;
        }
    }
}

TEST(SignRecordFormTest, ShortKeyHashLeavesTheRestOfTheHashZero)
{
    // A record whose key field holds a 5-byte hash: the hash handed back is those five bytes
    // followed by zeros, whatever the caller's buffer held before.
    std::vector<uint8_t> raw(ZYR_SIGN_HEADER_SIZE + 5, 0);
    zyr_sign_header_t hdr{};
    hdr.type = 0x0102;
    hdr.hash_type = ZYR_PKEY_HASHING_FLAG;
    hdr.sign_size = 0;
    hdr.sign_pkey_size = 5;
    memcpy(raw.data(), &hdr, sizeof(hdr));
    const uint8_t key_hash[5] = {1, 2, 3, 4, 5};
    memcpy(raw.data() + ZYR_SIGN_HEADER_SIZE, key_hash, sizeof(key_hash));
    for (const uint8_t fill : {0x00, 0xAA, 0xFF}) {
        zyr_hash_fast_t hash;
        memset(&hash, fill, sizeof(hash));
        ASSERT_TRUE(zyr_sign_get_pkey_hash(reinterpret_cast<const zyr_sign_t *>(raw.data()), &hash));
        uint8_t expected[sizeof(hash.raw)] = {1, 2, 3, 4, 5};
        EXPECT_EQ(memcmp(hash.raw, expected, sizeof(expected)), 0) << "fill " << int(fill);
    }
}
