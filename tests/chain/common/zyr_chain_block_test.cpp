// Block format: fresh blocks byte by byte, meta records, signature walk and datum removal.
#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_datum.h"
#include "sdk/crypto/zyr_pkey.h"

#include "chain_test_support.h"
#include "tests/support/zyr_test_packed.h"

#include <time.h>
#include "sdk/core/zyr_clock.h"

using namespace chain_test;

namespace {

// Views the vector's bytes as a block without copying. The pointer is good only until the vector
// is resized or destroyed.
zyr_chain_block_t *B(bytes_t &b) { return (zyr_chain_block_t *)b.data(); }

// Header written by hand from the field table.
bytes_t header(uint16_t metas, uint16_t datums, uint32_t section, uint64_t ts = 1700000000, int32_t version = 2)
{
    // The fields add up to 72 bytes: 4 + 4 + 8 + 8 + 8 + 2 + 2 + 32 + 4. Offsets in the tests
    // below build on that number.
    bytes_t h;
    put(h, {0x8E, 0xBF, 0x05, 0xDA});
    put_le(h, (uint32_t)version, 4);
    put_le(h, 0, 8);
    put_le(h, 0, 8);
    put_le(h, ts, 8);
    put_le(h, metas, 2);
    put_le(h, datums, 2);
    put_zero(h, 32);
    // Size of what follows the header. It is the caller's value and is not checked against the
    // body, so a test may give one that does not match.
    put_le(h, section, 4);
    return h;
}
void put_meta(bytes_t &b, uint8_t type, const bytes_t &data)
{
    // A record is a type byte, a two-byte little-endian length and the data, so it takes 3 bytes
    // more than its data: 11 for an 8-byte nonce, 35 for a 32-byte hash.
    b.push_back(type);
    put_le(b, data.size(), 2);
    put(b, data);
}
bytes_t datum_bytes(uint16_t type, const bytes_t &data)
{
    // The datum header takes 15 bytes (1 + 2 + 4 + 8), so 5 bytes of data make a datum of 20.
    bytes_t d;
    d.push_back(0);
    put_le(d, type, 2);
    put_le(d, data.size(), 4);
    put_le(d, 1700000000, 8);
    put(d, data);
    return d;
}
// Moves a heap block into a vector and frees it.
bytes_t take(zyr_chain_block_t *b, size_t size)
{
    bytes_t v = bytes_of(b, size);
    free(b);
    return v;
}

} // namespace

TEST(ChainBlock, NewBlocksAreExactlyLaidOut)
{
    // The creation time cannot be known in advance, so the clock is read on both sides of the call
    // and the stamp must lie between the two readings, ends included.
    uint64_t before = (uint64_t)zyr_clock_wall_s();
    size_t size = 0;
    zyr_chain_block_t *g = zyr_chain_block_new(nullptr, &size);
    const uint64_t after = (uint64_t)zyr_clock_wall_s();
    ASSERT_NE(g, nullptr);
    // 72 for the header, 3 for the empty genesis record and 11 for the nonce record. The last two
    // make the section size of 14 used below.
    ASSERT_EQ(size, 86u);
    bytes_t got = take(g, size);
    // Read from the vector, since take has already freed the block. The stamp and the nonce are
    // then copied into the expected bytes, which leaves the other bytes to be compared with known
    // values.
    uint64_t ts = ((zyr_chain_block_t *)got.data())->hdr.ts_created;
    EXPECT_GE(ts, before);
    EXPECT_LE(ts, after);
    bytes_t expect = header(2, 0, 14, ts);
    put_meta(expect, 0x01, {});
    put_meta(expect, 0x20, bytes_t(got.begin() + 78, got.begin() + 86)); // the random nonce
    EXPECT_EQ(got, expect);

    zyr_hash_fast_t prev = seq_hash(0x10);
    zyr_chain_block_t *p = zyr_chain_block_new(&prev, &size);
    // The 35-byte record of the previous hash replaces the 3-byte genesis record: 72 + 35 + 11 =
    // 118. The nonce data then starts at 72 + 35 + 3 = 110.
    ASSERT_EQ(size, 118u);
    got = take(p, size);
    ts = ((zyr_chain_block_t *)got.data())->hdr.ts_created;
    expect = header(2, 0, 46, ts);
    put_meta(expect, 0x10, bytes_of(&prev, 32));
    put_meta(expect, 0x20, bytes_t(got.begin() + 110, got.begin() + 118));
    EXPECT_EQ(got, expect);
}

TEST(ChainBlock, MetaAddMovesDatumsAndReadsCheckSizes)
{
    bytes_t d1 = datum_bytes(0x0100, filled(5, 0xAA));
    bytes_t raw = header(1, 1, 3 + 8 + (uint32_t)d1.size());
    put_meta(raw, 0x20, filled(8, 0x01));
    put(raw, d1);
    // Kept on the heap, not in the vector, because meta_add takes the pointer's address and may
    // replace the block; the test frees whatever b holds at the end.
    auto *b = (zyr_chain_block_t *)malloc(raw.size());
    memcpy(b, raw.data(), raw.size());
    // One byte short of a hash. Adding accepts it as it is; the size is checked when the record is
    // read.
    bytes_t bad_prev = filled(31, 0x07);
    size_t size = zyr_chain_block_meta_add(&b, raw.size(), 0x10, bad_prev.data(), bad_prev.size());
    ASSERT_EQ(size, raw.size() + 34);
    // The new record lands behind the existing one and ahead of the datum, which moves up by 3 +
    // 31 = 34 bytes. The record count and the section size grow with it.
    bytes_t expect = header(2, 1, 3 + 8 + 34 + (uint32_t)d1.size());
    put_meta(expect, 0x20, filled(8, 0x01));
    put_meta(expect, 0x10, bad_prev);
    put(expect, d1);
    EXPECT_EQ(bytes_of(b, size), expect);

    LogCapture log;
    EXPECT_EQ(zyr_chain_block_meta_get(b, size, 0x10), nullptr);
    EXPECT_TRUE(log.has("Meta PREV has wrong size 31 when expecting 32"));
    zyr_hash_fast_t prev;
    // The same malformed record gives -4 when the previous hash is asked for and does no harm in
    // the next call, which passes null for it and wants only the nonce.
    EXPECT_EQ(zyr_chain_block_meta_extract(b, size, &prev, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr),
              -4);
    uint64_t nonce = 0;
    EXPECT_EQ(zyr_chain_block_meta_extract(b, size, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nonce,
                                           nullptr, nullptr),
              0);
    EXPECT_EQ(nonce, 0x0101010101010101ull);
    // The offset counts from the end of the header. With no signatures it points just past the
    // datum, at the end of the block.
    EXPECT_EQ(zyr_chain_block_get_sign_offset(b, size), size - 72);
    EXPECT_EQ(zyr_chain_block_meta_add(&b, 40, 0x20, &nonce, 8), 0u); // size below the header
    free(b);
}

TEST(ChainBlock, ExtractRecordsOnceAndLinks)
{
    bytes_t recs;
    zyr_hash_fast_t p1 = seq_hash(1), p2 = seq_hash(2);
    put_meta(recs, 0x10, bytes_of(&p1, 32));
    put_meta(recs, 0x10, bytes_of(&p2, 32));
    for (uint8_t i = 0; i < 6; i++) {
        zyr_hash_fast_t l = seq_hash((uint8_t)(0x40 + i));
        put_meta(recs, 0x12, bytes_of(&l, 32));
    }
    put_meta(recs, 0x01, {});
    put_meta(recs, 0x85, {});
    // An unknown type is logged and passed over, and extraction still returns 0. Records are
    // numbered from 0, so this last of the 11 is #10 in the log.
    put_meta(recs, 0x02, {0x01});
    bytes_t raw = header(11, 0, (uint32_t)recs.size());
    put(raw, recs);
    zyr_hash_fast_t prev{};
    zyr_hash_fast_t *links = nullptr;
    size_t links_count = 0;
    bool genesis = false, blockgen = false;
    LogCapture log;
    ASSERT_EQ(zyr_chain_block_meta_extract(B(raw), raw.size(), &prev, nullptr, nullptr, &links, &links_count, &genesis,
                                           nullptr, nullptr, &blockgen),
              0);
    // Of two records for the previous hash the first one wins; the second, #1, is only logged.
    EXPECT_EQ(bytes_of(&prev, 32), bytes_of(&p1, 32));
    EXPECT_TRUE(log.has("Prev meta could be only one in the block, meta #1 is ignored "));
    EXPECT_TRUE(log.has("Unknown meta #10 type 0x02 (size 1)"));
    ASSERT_EQ(links_count, 6u);
    for (uint8_t i = 0; i < 6; i++) {
        zyr_hash_fast_t l = seq_hash((uint8_t)(0x40 + i));
        EXPECT_EQ(bytes_of(&links[i], 32), bytes_of(&l, 32));
    }
    // The links array is allocated by the extract call and belongs to the caller.
    free(links);
    EXPECT_TRUE(genesis);
    EXPECT_TRUE(blockgen);
    // The genesis record has no data, yet the lookup returns a non-null pointer, so null can still
    // mean absent or invalid.
    EXPECT_NE(zyr_chain_block_meta_get(B(raw), raw.size(), 0x01), nullptr);

    // A record running past the end.
    bytes_t cut = header(1, 0, 35);
    put_meta(cut, 0x10, bytes_of(&p1, 32));
    // The record declares 32 bytes of data, but after the cut only 22 remain: 107 - 10 - 72 - 3.
    cut.resize(cut.size() - 10);
    EXPECT_EQ(zyr_chain_block_meta_extract(B(cut), cut.size(), &prev, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr),
              -3);
    EXPECT_EQ(zyr_chain_block_meta_extract(B(cut), 40, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr),
              -2);
}

TEST(ChainBlock, ExcludedKeysValidity)
{
    // The leading two-byte length must equal the bytes that follow it: 4 fits a total of 6, while
    // 3 and 5 miss it from either side. An empty list, length 0 in 2 bytes, is valid.
    struct Case {
        uint16_t len;
        size_t total;
        bool valid;
    } cases[] = {{4, 6, true}, {3, 6, false}, {5, 6, false}, {0, 2, true}};
    for (const Case &c : cases) {
        bytes_t data;
        put_le(data, c.len, 2);
        data.resize(c.total, 0);
        bytes_t raw = header(1, 0, 3 + (uint32_t)c.total);
        put_meta(raw, 0x83, data);
        raw.push_back(0); // one byte beyond the record, so the reader looks at it
        EXPECT_EQ(zyr_chain_block_meta_get(B(raw), raw.size(), 0x83) != nullptr, c.valid) << c.len;
    }
}

TEST(ChainBlock, SignatureWalk)
{
    bytes_t bare = header(0, 0, 0);
    LogCapture log;
    EXPECT_EQ(zyr_chain_block_get_sign_offset(B(bare), bare.size()), 0u);
    EXPECT_TRUE(log.has("Get sign: corrupted block, block size 72"));

    zyr_enc_key_t *key = dilithium_key(3);
    // The signatures are made over this text, not over the block. The calls below still count,
    // return and match them, so they must not be read as proof that a signature verifies.
    const char msg[] = "block";
    zyr_sign_t *s1 = zyr_sign_create(key, msg, sizeof(msg));
    ASSERT_NE(s1, nullptr);
    bytes_t sig = bytes_of(s1, zyr_sign_get_size(s1));
    free(s1);
    bytes_t d = datum_bytes(0x0100, filled(3, 1));
    // The section size stays 0 although a body follows; the walk still works from the size passed
    // in.
    bytes_t raw = header(1, 1, 0);
    put_meta(raw, 0x20, filled(8, 2));
    put(raw, d);
    // 11 bytes of nonce record plus 18 of datum give 29, counted from the end of the header.
    size_t sign_off = raw.size() - 72;
    put(raw, sig);
    put(raw, sig);
    EXPECT_EQ(zyr_chain_block_get_sign_offset(B(raw), raw.size()), sign_off);
    EXPECT_EQ(zyr_chain_block_get_signs_count(B(raw), raw.size()), 2);
    zyr_sign_t *second = zyr_chain_block_sign_get(B(raw), raw.size(), 1);
    ASSERT_NE(second, nullptr);
    // The result points into the block itself, so it must not be freed and lasts only as long as
    // raw does.
    EXPECT_EQ((uint8_t *)second - raw.data(), (ptrdiff_t)(72 + sign_off + sig.size()));
    EXPECT_EQ(zyr_chain_block_sign_get(B(raw), raw.size(), 2), nullptr);

    zyr_pkey_t *pk = zyr_pkey_from_enc_key(key);
    zyr_enc_key_t *other = dilithium_key(4);
    zyr_pkey_t *pk2 = zyr_pkey_from_enc_key(other);
    EXPECT_TRUE(zyr_chain_block_sign_match_pkey(B(raw), raw.size(), pk));
    EXPECT_FALSE(zyr_chain_block_sign_match_pkey(B(raw), raw.size(), pk2));
    free(pk);
    free(pk2);
    zyr_enc_key_delete(key);
    zyr_enc_key_delete(other);

    // A first record that declares more than is left counts nothing.
    bytes_t torn(raw.begin(), raw.begin() + 72 + sign_off + sig.size() - 1);
    log.clear();
    EXPECT_EQ(zyr_chain_block_get_signs_count(B(torn), torn.size()), 0);
    EXPECT_TRUE(log.has("Corrupted sign #0 size"));
    // Datums that run past the block give offset 0.
    bytes_t short_datum(raw.begin(), raw.begin() + 72 + 11 + 10);
    // The cut keeps the whole nonce record but only 10 bytes of the datum, less than its 15-byte
    // header.
    EXPECT_EQ(zyr_chain_block_get_sign_offset(B(short_datum), short_datum.size()), 0u);
}

TEST(ChainBlock, DatumRemovalAndAdd)
{
    bytes_t d1 = datum_bytes(0x0100, filled(4, 1)), d2 = datum_bytes(0xF000, filled(9, 2)),
            d3 = datum_bytes(0x0200, filled(1, 3));
    size_t size = 0;
    zyr_chain_block_t *b = zyr_chain_block_new(nullptr, &size);
    for (const bytes_t *d : {&d1, &d2, &d3})
        size = zyr_chain_block_datum_add(&b, size, d->data(), d->size());
    ASSERT_EQ(size, 86 + d1.size() + d2.size() + d3.size());
    EXPECT_EQ(zyr_test::value_of(b->hdr.datum_count), 3);
    // The removal key is the hash of the whole datum, header included, not of its data alone.
    bytes_t h2 = sha3(d2.data(), d2.size());
    zyr_hash_fast_t hash;
    memcpy(&hash, h2.data(), 32);
    size_t old = size;
    size = zyr_chain_block_datum_del_by_hash(&b, size, &hash);
    EXPECT_EQ(size, old - d2.size());
    EXPECT_EQ(zyr_test::value_of(b->hdr.datum_count), 2);
    // The section size must shrink with the block: 145 - 24 = 121 bytes in all, of which 49 follow
    // the header.
    EXPECT_EQ(zyr_test::value_of(b->hdr.meta_n_datum_n_signs_size), size - 72);
    // Skips the header and the two records of a genesis block. What is left must be the first and
    // third datums, joined without a gap and in their old order.
    bytes_t rest = bytes_of((uint8_t *)b + 86, size - 86);
    bytes_t expect = d1;
    put(expect, d3);
    EXPECT_EQ(rest, expect);
    // The hash is no longer found, so the size comes back unchanged.
    EXPECT_EQ(zyr_chain_block_datum_del_by_hash(&b, size, &hash), size);
    free(b);
}
