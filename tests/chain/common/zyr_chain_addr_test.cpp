// Chain addresses: packed bytes and Base58 texts against vectors made with hashlib, the
// parser's refusals, the blank address, lists and hold transaction hashes.
#include "chain/common/zyr_chain_common.h"
#include "chain_test_support.h"

#include "sdk/core/zyr_base58.h"
#include "tests/support/zyr_test_packed.h"

#include <cstring>

using namespace chain_test;

namespace {

// One expected address. The 77 packed bytes are version (1), network id (8), sign type (4), hash
// (32) and checksum (32), so the checksum starts at byte 45.
struct addr_vector {
    const char *name;
    uint8_t version;
    uint64_t net_id;
    uint32_t sign_type;
    uint8_t hash[32];
    uint8_t packed[77];
    const char *text;
};

// Tests pick entries by index: 0 and 1 serve as ordinary addresses and 2 as a shared one, so the
// order of the included vectors matters.
const addr_vector s_vectors[] = {
#include "../../vectors/chain/chain_addr_vectors.inc"
};

zyr_chain_addr_t vector_addr(const addr_vector &v)
{
    zyr_chain_addr_t a;
    zyr_hash_fast_t h;
    memcpy(h.raw, v.hash, 32);
    // A shared address is filled without a sign type, so v.sign_type has no effect on this branch;
    // the packed bytes show what the field must hold.
    if (v.version == ZYR_CHAIN_ADDR_VERSION_SHARED)
        zyr_chain_addr_fill_shared(&a, v.net_id, &h);
    else
        zyr_chain_addr_fill(&a, v.sign_type, &h, v.net_id);
    return a;
}

std::string base58(const void *p, size_t n)
{
    // The encoder's string is heap memory; the holder frees it after the return value has been
    // copied.
    heap_ptr<char> s(zyr_enc_base58_encode_to_str(p, n));
    return s.get();
}

} // namespace

TEST(ChainAddr, FilledBytesAndTextMatchVectors)
{
    for (const auto &v : s_vectors) {
        SCOPED_TRACE(v.name);
        zyr_chain_addr_t a = vector_addr(v);
        EXPECT_EQ(bytes_of(&a, 77), bytes_of(v.packed, 77));
        EXPECT_EQ(zyr_chain_addr_check_sum(&a), 0);
        EXPECT_STREQ(zyr_chain_addr_to_str_static_(&a).s, v.text);
        heap_ptr<char> text(zyr_chain_addr_to_str(&a));
        EXPECT_STREQ(text.get(), v.text);

        zyr_chain_addr_t back;
        // With the refusing flag a blank result would give -4, so 0 also shows that the text was
        // read as a real address.
        ASSERT_EQ(zyr_chain_addr_from_str_ex(&back, v.text, ZYR_CHAIN_ADDR_PARSE_REFUSE_BLANK), 0);
        EXPECT_EQ(bytes_of(&back, 77), bytes_of(v.packed, 77));
    }
}

TEST(ChainAddr, FromKeyAndSignatureRoundTrip)
{
    zyr_enc_key_t *key = dilithium_key(1);
    ASSERT_TRUE(key);
    zyr_chain_addr_t a;
    ASSERT_EQ(zyr_chain_addr_fill_from_key(&a, key, 0x0404202200000000ull), 0);
    size_t pub_size = 0;
    heap_ptr<uint8_t> pub(zyr_enc_key_serialize_pub_key(key, &pub_size));
    EXPECT_EQ(a.addr_ver, 1);
    EXPECT_EQ(zyr_test::value_of(a.net_id), 0x0404202200000000ull);
    EXPECT_EQ(zyr_test::value_of(a.sig_type), (uint32_t)ZYR_SIGN_TYPE_DILITHIUM);
    // The address hash is SHA3-256 of the serialized public key, and the checksum is SHA3-256 of
    // the 45 bytes before it. Both are computed here apart from the address code.
    EXPECT_EQ(bytes_of(a.hash.raw, 32), sha3(pub.get(), pub_size));
    EXPECT_EQ(bytes_of(a.checksum.raw, 32), sha3(&a, 45));

    heap_ptr<zyr_chain_addr_t> back(zyr_chain_addr_from_str(zyr_chain_addr_to_str_static_(&a).s));
    ASSERT_TRUE(back);
    EXPECT_TRUE(zyr_chain_addr_compare(back.get(), &a));

    // The signer of a record names the same address.
    heap_ptr<zyr_sign_t> sign(zyr_sign_create(key, "x", 1));
    zyr_chain_addr_t from_sign;
    ASSERT_EQ(zyr_chain_addr_fill_from_sign(&from_sign, sign.get(), 0x0404202200000000ull), 0);
    EXPECT_TRUE(zyr_chain_addr_compare(&from_sign, &a));
    // A missing signature is an error, while a missing output address with a valid key still
    // returns 0.
    EXPECT_EQ(zyr_chain_addr_fill_from_sign(&from_sign, nullptr, 1), -1);
    EXPECT_EQ(zyr_chain_addr_fill_from_key(nullptr, key, 1), 0);
    zyr_enc_key_delete(key);

    // Opened just before the failing call, so the search sees lines logged from here on.
    LogCapture log;
    EXPECT_EQ(zyr_chain_addr_fill_from_key(&a, nullptr, 1), -1);
    EXPECT_TRUE(log.has("Can't fill address from key, its empty"));
}

namespace {

// Leaves a pattern in the stack below the caller's frame, where the next call's locals go.
__attribute__((noinline)) void s_dirty_stack(uint8_t pattern)
{
    // volatile keeps the writes from being dropped as unused, and noinline gives the array a frame
    // of its own that the next call can reuse.
    volatile uint8_t junk[8192];
    for (size_t i = 0; i < sizeof junk; i++)
        junk[i] = pattern;
}

// Makes both calls from one frame, so the locals of the address call land on the stack area just
// filled. Inlining, or another call between the two, could spoil that.
__attribute__((noinline)) int s_addr_after_dirt(zyr_chain_addr_t *out, const zyr_sign_t *sign, uint8_t pattern)
{
    s_dirty_stack(pattern);
    return zyr_chain_addr_fill_from_sign(out, sign, 0x0404202200000000ull);
}

}  // namespace

// A record may name its signer by a key hash shorter than 32 bytes: the address holds
// those bytes and zeros, whatever the stack held before.
TEST(ChainAddr, ShortKeyHashIsPaddedWithZeros)
{
    // Five bytes, so 27 of the 32 hash bytes in the address must come from padding.
    const bytes_t short_hash = {0x11, 0x22, 0x33, 0x44, 0x55};
    bytes_t rec;
    put_le(rec, ZYR_SIGN_TYPE_DILITHIUM, 4);
    rec.push_back(ZYR_PKEY_HASHING_FLAG);  // hash type
    rec.push_back(0);                      // padding
    put_le(rec, 0, 4);                     // signature size
    put_le(rec, short_hash.size(), 4);     // key field size
    put(rec, short_hash);
    const zyr_sign_t *sign = (const zyr_sign_t *)rec.data();

    bytes_t expect = {1};  // version, network id, sign type, hash, checksum
    put_le(expect, 0x0404202200000000ull, 8);
    put_le(expect, ZYR_SIGN_TYPE_DILITHIUM, 4);
    put(expect, short_hash);
    put_zero(expect, 32 - short_hash.size());
    // The buffer holds exactly 1 + 8 + 4 + 5 + 27 = 45 bytes here, the span the checksum covers,
    // so this has to come last.
    put(expect, sha3(expect.data(), 45));

    // No pattern is zero, so a leftover stack byte cannot pass for padding.
    for (uint8_t pattern : {0xA5, 0x5A, 0xFF}) {
        SCOPED_TRACE(pattern);
        zyr_chain_addr_t a;
        ASSERT_EQ(s_addr_after_dirt(&a, sign, pattern), 0);
        EXPECT_EQ(bytes_of(&a, 77), expect);
    }
}

TEST(ChainAddr, AnyChangedByteBreaksChecksumAndText)
{
    zyr_chain_addr_t good = vector_addr(s_vectors[0]);
    // Flips the lowest bit of one byte at a time. Bytes 0 to 44 are the checksum's input, so the
    // direct check must fail for them; from 45 on the flip hits the stored checksum, and the test
    // asks just for the parser's -3.
    for (size_t i = 0; i < 77; i++) {
        zyr_chain_addr_t bad = good;
        ((uint8_t *)&bad)[i] ^= 0x01;
        if (i < 45) {
            EXPECT_NE(zyr_chain_addr_check_sum(&bad), 0) << i;
        }
        zyr_chain_addr_t out;
        EXPECT_EQ(zyr_chain_addr_from_str_ex(&out, base58(&bad, 77).c_str(), 0), -3) << i;
    }
    EXPECT_EQ(zyr_chain_addr_check_sum(nullptr), -1);
}

TEST(ChainAddr, ParserRefusals)
{
    std::string good = s_vectors[0].text;
    zyr_chain_addr_t a = vector_addr(s_vectors[0]);
    // b78 starts as the full 77 bytes and gets one extra below, so the two buffers lie just under
    // and just over the valid size.
    bytes_t b76 = bytes_of(&a, 76), b78 = bytes_of(&a, 77);
    b78.push_back(7);
    struct {
        // The code tells the stage of the refusal: -1 for empty text, -2 for text too short, tried
        // with 37 characters, and -3 for longer text that does not decode to a valid 77-byte
        // address.
        std::string text;
        int code;
    } rows[] = {
        {"", -1},
        {std::string(37, 'z'), -2},             // too short
        {good.substr(0, 37), -2},
        {base58(b76.data(), 76), -3},           // 76 bytes
        {base58(b78.data(), 78), -3},           // 78 bytes
        {good.substr(0, 50) + "0" + good.substr(51), -3}, // '0' is not Base58
        {good.substr(0, 50) + "l" + good.substr(51), -3}, // nor is 'l'
        {good + good, -3},                      // far too long
        {good, 0},
    };
    for (const auto &r : rows) {
        zyr_chain_addr_t out;
        EXPECT_EQ(zyr_chain_addr_from_str_ex(&out, r.text.c_str(), 0), r.code) << r.text;
        // The allocating parser must agree with the code: a pointer for 0, null for every refusal.
        heap_ptr<zyr_chain_addr_t> p(zyr_chain_addr_from_str(r.text.c_str()));
        EXPECT_EQ(p != nullptr, r.code == 0) << r.text;
    }
    EXPECT_EQ(zyr_chain_addr_from_str(nullptr), nullptr);
}

// Burning goes to the blank address: the plain parse keeps reading "null", "0" and the
// Base58 text of 77 zero bytes as blank, and the refusing parse tells them apart.
TEST(ChainAddr, BlankAddressReadButDistinguishable)
{
    zyr_chain_addr_t zero = {};
    std::string zeros_text = base58(&zero, 77);
    for (const std::string text : {"null", "0", zeros_text.c_str()}) {
        zyr_chain_addr_t out;
        // Filled with non-zero bytes first, so a blank result must have been written by the
        // parser.
        memset(&out, 0xAB, sizeof(out));
        ASSERT_EQ(zyr_chain_addr_from_str_ex(&out, text.c_str(), 0), 0) << text;
        EXPECT_TRUE(zyr_chain_addr_is_blank(&out));
        // Zero bytes do not hash to a zero checksum, so the check has to accept the blank address
        // as a case of its own.
        EXPECT_EQ(zyr_chain_addr_check_sum(&out), 0);
        EXPECT_STREQ(zyr_chain_addr_to_str_static_(&out).s, "null");
        EXPECT_EQ(zyr_chain_addr_from_str_ex(&out, text.c_str(), ZYR_CHAIN_ADDR_PARSE_REFUSE_BLANK), -4) << text;
    }
    zyr_chain_addr_t a = vector_addr(s_vectors[0]);
    EXPECT_FALSE(zyr_chain_addr_is_blank(&a));
    LogCapture log;
    // A null pointer gives the same text as a blank address, but it also logs an error, which
    // tells the two apart.
    EXPECT_STREQ(zyr_chain_addr_to_str_static_(nullptr).s, "null");
    EXPECT_TRUE(log.has("Sanity check error"));
}

TEST(ChainAddr, CommaSeparatedLists)
{
    // A list is taken whole or not at all: an empty entry or a space after the comma gives 0 and a
    // null array. "null" counts as an entry, so blank addresses pass in lists.
    std::string a = s_vectors[0].text, b = s_vectors[1].text;
    struct {
        std::string text;
        size_t count;
    } rows[] = {
        {a + "," + b, 2}, {a, 1}, {a + ",", 0}, {a + ", " + b, 0}, {a + ",null", 2}, {"", 0},
    };
    for (const auto &r : rows) {
        zyr_chain_addr_t *arr = nullptr;
        EXPECT_EQ(zyr_chain_addr_from_str_array(r.text.c_str(), &arr), r.count) << r.text;
        EXPECT_EQ(arr != nullptr, r.count != 0);
        // The row with "null" also counts 2, but its second entry is blank and has no vector to
        // match.
        if (r.count == 2 && r.text.find("null") == std::string::npos) {
            EXPECT_EQ(bytes_of(&arr[0], 77), bytes_of(s_vectors[0].packed, 77));
            EXPECT_EQ(bytes_of(&arr[1], 77), bytes_of(s_vectors[1].packed, 77));
        }
        free(arr);
    }
}

TEST(ChainAddr, HoldTransactionHash)
{
    // A shared address carries the transaction hash in its hash field, so resolving it returns
    // that field. The network must match, else -3, and an ordinary address gives -2.
    const addr_vector &shared = s_vectors[2];
    zyr_hash_fast_t h;
    EXPECT_EQ(zyr_chain_addr_resolve_hold_tx_hash(shared.text, shared.net_id, &h), 0);
    EXPECT_EQ(bytes_of(h.raw, 32), bytes_of(shared.hash, 32));
    EXPECT_EQ(zyr_chain_addr_resolve_hold_tx_hash(shared.text, shared.net_id + 1, &h), -3);
    EXPECT_EQ(zyr_chain_addr_resolve_hold_tx_hash(s_vectors[0].text, s_vectors[0].net_id, &h), -2);
    // 31 bytes of 0xAA and a last byte of 0x0B, so checking both ends shows the byte order. A
    // plain hash names no network, and the 1 passed with it does not matter.
    std::string hex = "0x" + std::string(62, 'A') + "0B";
    EXPECT_EQ(zyr_chain_addr_resolve_hold_tx_hash(hex.c_str(), 1, &h), 0);
    EXPECT_EQ(h.raw[31], 0x0B);
    EXPECT_EQ(h.raw[0], 0xAA);
    // Text that is neither an address nor a hash has its own code, apart from -1 for null.
    EXPECT_EQ(zyr_chain_addr_resolve_hold_tx_hash("not a hash", 1, &h), -4);
    EXPECT_EQ(zyr_chain_addr_resolve_hold_tx_hash(nullptr, 1, &h), -1);
}
