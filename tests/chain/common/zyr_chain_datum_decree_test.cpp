// Decree and anchor datums: the header laid out by hand, signing in turn, record getters,
// and the dumps of a decree and its signatures against golden files in both key sets.
#include "chain/common/zyr_chain_datum_anchor.h"
#include "chain/common/zyr_chain_datum_decree.h"
#include "dump_test_support.h"

#include "sdk/core/zyr_tsd.h"
#include "tests/support/zyr_test_packed.h"

#include <algorithm>
#include <cstring>
#include "sdk/core/zyr_clock.h"

using namespace chain_test;

namespace {

// A decree (type common) with the given data and signature sections.
bytes_t decree_bytes(uint16_t sub_type, const bytes_t &data, const bytes_t &signs)
{
    // Fields are packed little-endian without gaps: 2 + 8 + 2 + 8 + 8 + 8 + 2 + 4 + 4 = 46 bytes.
    // Tests below patch or compute offsets from this layout: type at 10, data size at 38,
    // signature size at 42, data from 46. Changing a width or the order here shifts all of them.
    bytes_t b;
    put_le(b, 0, 2);
    put_le(b, 1700000000, 8);
    put_le(b, 1, 2);
    put_le(b, 0x11, 8);
    put_le(b, 0x22, 8);
    put_le(b, 0x33, 8);
    put_le(b, sub_type, 2);
    put_le(b, data.size(), 4);
    put_le(b, signs.size(), 4);
    put(b, data);
    put(b, signs);
    return b;
}

// The result points into b, so it may be used only while b lives and is not resized.
const zyr_chain_datum_decree_t *as_decree(const bytes_t &b) { return (const zyr_chain_datum_decree_t *)b.data(); }

// Ties a certificate to zyr_cert_delete, so it is released even when a failed ASSERT returns from
// the test early.
struct CertDeleter {
    void operator()(zyr_cert_t *c) const { zyr_cert_delete(c); }
};
using cert_ptr = std::unique_ptr<zyr_cert_t, CertDeleter>;

cert_ptr make_cert(const char *name, uint8_t seed_byte)
{
    // The seed counts up from seed_byte: 1 gives bytes 1 to 32, 2 gives 2 to 33. Fixed input per
    // certificate, and a different one for each seed byte, is what lets the signing test tell two
    // keys apart.
    uint8_t seed[32];
    for (size_t i = 0; i < sizeof(seed); i++)
        seed[i] = (uint8_t)(seed_byte + i);
    return cert_ptr(zyr_cert_generate_mem_with_seed(name, ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, seed, sizeof(seed)));
}

} // namespace

TEST(ChainDatumDecree, NewLaysOutTheHeader)
{
    // The creation time is taken inside the call, so it can't be compared with a constant. Reading
    // the clock on both sides gives the range it must fall in.
    const uint64_t before = (uint64_t)zyr_clock_wall_s();
    heap_ptr<zyr_chain_datum_decree_t> d(zyr_chain_datum_decree_new(0x0102030405060708ull, 9, 10, 38));
    const uint64_t after = (uint64_t)zyr_clock_wall_s();
    ASSERT_TRUE(d);
    bytes_t got = bytes_of(d.get(), zyr_chain_datum_decree_get_size(d.get()));
    // 46 header bytes plus the 38 data bytes asked for.
    ASSERT_EQ(got.size(), 84u);
    bytes_t expected;
    put_le(expected, 0, 2);
    // The timestamp is copied from the result to keep the byte comparison exact; its value is
    // checked separately against the two clock readings.
    put_le(expected, d->ts_created, 8);
    put_le(expected, 1, 2);
    put_le(expected, 0x0102030405060708ull, 8);
    put_le(expected, 9, 8);
    put_le(expected, 10, 8);
    // A new decree starts with subtype 0 and no signatures, while the data size is already
    // declared and the data section zeroed.
    put_le(expected, 0, 2);
    put_le(expected, 38, 4);
    put_le(expected, 0, 4);
    put_zero(expected, 38);
    EXPECT_EQ(got, expected);
    EXPECT_GE(d->ts_created, before);
    EXPECT_LE(d->ts_created, after);
}

TEST(ChainDatumDecree, SigningInTurnAddsEachKeyOnce)
{
    cert_ptr a = make_cert("decree-a", 1), b = make_cert("decree-b", 2);
    ASSERT_TRUE(a && b);
    zyr_cert_t *certs[] = {a.get(), b.get()};
    zyr_chain_datum_decree_t *d = zyr_chain_datum_decree_new(1, 2, 3, 8);
    ASSERT_TRUE(d);
    // The record takes 6 header bytes and 1 value byte, 7 of the 8 data bytes. The eighth is still
    // signed, because the covered length follows the declared data size.
    zyr_tsd_write(d->data_n_signs, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_ACTION, "\x01", 1);
    // Preset to a value the call can't return for two certificates, so the check below proves that
    // count was written.
    size_t count = 99;
    // The decree grows with each signature, so the returned pointer replaces d and the old one
    // must not be used afterwards.
    d = zyr_chain_datum_decree_sign_in_cycle(certs, d, 2, &count);
    ASSERT_TRUE(d);
    EXPECT_EQ(count, 2u);

    // Both signatures cover the header and data as they were when each was made.
    size_t signs_size = 0;
    uint8_t *signs = zyr_chain_datum_decree_get_signs(d, &signs_size);
    auto *first = (zyr_sign_t *)signs;
    // Signatures lie back to back without padding, so the second is found by stepping over the
    // size of the first.
    auto *second = (zyr_sign_t *)(signs + zyr_sign_get_size(first));
    EXPECT_EQ(signs_size, zyr_sign_get_size(first) + zyr_sign_get_size(second));
    EXPECT_EQ(zyr_test::value_of(d->signs_size), signs_size);
    bytes_t covered = bytes_of(d, 46 + 8);
    // The signature size at offset 42 is itself part of the signed bytes. It was 0 when the first
    // key signed and the length of the first signature when the second did, so each check needs
    // its own value patched in; the final header would match neither.
    uint32_t zero = 0, after_first = (uint32_t)zyr_sign_get_size(first);
    memcpy(covered.data() + 42, &zero, 4);
    EXPECT_EQ(zyr_sign_verify(first, covered.data(), covered.size()), 0);
    memcpy(covered.data() + 42, &after_first, 4);
    EXPECT_EQ(zyr_sign_verify(second, covered.data(), covered.size()), 0);

    // Re-signing with the same keys adds nothing.
    size_t before = zyr_chain_datum_decree_get_size(d);
    // Capturing starts after the first round, so the two messages counted below belong to the
    // repeated signing, one for each key.
    LogCapture log;
    d = zyr_chain_datum_decree_sign_in_cycle(certs, d, 2, &count);
    ASSERT_TRUE(d);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(zyr_chain_datum_decree_get_size(d), before);
    EXPECT_EQ(std::count_if(LogCapture::lines().begin(), LogCapture::lines().end(),
                            [](const std::string &l) { return l.find("pkey already exist in decree") != std::string::npos; }),
              2);
    free(d);
}

TEST(ChainDatumDecree, Getters)
{
    bytes_t data;
    // 31 bytes here and 33 in the second decree, one either side of 32. Both make get_value return
    // 1 and leave the caller's variable alone.
    put_tsd(data, 0x0100, filled(31, 1));
    bytes_t v32;
    put_u256_small(v32, 42);
    put_tsd(data, 0x0102, v32);
    put_tsd(data, 0x0115, {'s', 't', 'r', 0});
    put_tsd(data, 0x0118, {10, 0});
    bytes_t d = decree_bytes(1, data, {});
    uint256_t v = u256(7);
    EXPECT_EQ(zyr_chain_datum_decree_get_value(as_decree(d), &v), 1);
    EXPECT_EQ(v.lo, 7u); // untouched
    EXPECT_EQ(zyr_chain_datum_decree_get_fee(as_decree(d), &v), 0);
    EXPECT_EQ(v.lo, 42u);
    uint16_t period = 0;
    EXPECT_EQ(zyr_chain_datum_decree_get_empty_block_every_times(as_decree(d), &period), 0);
    EXPECT_EQ(period, 10);
    // On a bad string the getter still sets this pointer, to a fixed text, and returns 1, as the
    // second decree shows. The return value has to be checked, not the pointer.
    const char *ban = nullptr;
    EXPECT_EQ(zyr_chain_datum_decree_get_ban_addr(as_decree(d), &ban), 0);
    EXPECT_STREQ(ban, "str");
    EXPECT_EQ(zyr_chain_datum_decree_get_value(nullptr, &v), -1);

    bytes_t data2;
    put_tsd(data2, 0x0100, filled(33, 1));
    put_tsd(data2, 0x0113, {'h', 'o'}); // host without terminator wins over the string
    put_tsd(data2, 0x0115, {'s', 0});
    bytes_t d2 = decree_bytes(9, data2, {});
    EXPECT_EQ(zyr_chain_datum_decree_get_value(as_decree(d2), &v), 1);
    EXPECT_EQ(zyr_chain_datum_decree_get_ban_addr(as_decree(d2), &ban), 1);
    EXPECT_STREQ(ban, "<CORRUPTED STRING>");

    // A key record is 2 + 2 + 4 header bytes and then the key, here 8 + 3 = 11 bytes, or 17 with
    // the 6-byte record header.
    bytes_t pkey;
    put_le(pkey, 0x0903, 2);
    put_le(pkey, 0, 2);
    put_le(pkey, 3, 4);
    put(pkey, {1, 2, 3});
    bytes_t data3;
    put_tsd(data3, 0x0103, pkey);
    // The same key twice counts as two owners: the getter doesn't merge duplicates.
    put_tsd(data3, 0x0103, pkey);
    put_tsd(data3, 0x010D, pkey);
    bytes_t d3 = decree_bytes(2, data3, {});
    uint16_t owners = 0;
    zyr_list_t *list = zyr_chain_datum_decree_get_owners(as_decree(d3), &owners);
    EXPECT_EQ(owners, 2);
    zyr_list_free(list);
    // The getter returns a pointer into the decree rather than a copy: past the 46-byte header,
    // two owner records of 17 bytes and the 6-byte header of the third record.
    EXPECT_EQ((const uint8_t *)zyr_chain_datum_decree_get_pkey(as_decree(d3)), d3.data() + 46 + 2 * 17 + 6);
    pkey.push_back(0); // key record one byte longer than its key: not well-formed
    bytes_t data4;
    put_tsd(data4, 0x010D, pkey);
    EXPECT_FALSE(zyr_chain_datum_decree_get_pkey(as_decree(decree_bytes(5, data4, {}))));
}

TEST(ChainDatumDecreeDump, GoldenInBothKeySets)
{
    zyr_chain_addr_t a = test_addr();
    bytes_t addr = bytes_of(&a, sizeof(a));
    bytes_t data, v;
    put_u256_small(v, 1000);
    put_tsd(data, 0x0102, v);
    put_tsd(data, 0x0106, addr);
    put_tsd(data, 0x0103, {0x03, 0x09, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4});
    put_tsd(data, 0x0103, {0x03, 0x09, 0, 0, 4, 0, 0, 0, 5, 6, 7, 8});
    put_tsd(data, 0x010A, {0});
    bytes_t node;
    put_le(node, 0x0001000200030004ull, 8);
    put_tsd(data, 0x0110, node);
    put_tsd(data, 0x0118, {10, 0});
    put_tsd(data, 0x0100, filled(33, 1));
    put_tsd(data, 0x0111, filled(31, 1));
    put_tsd(data, 0x0113, {'1', '.', '2', '.', '3', '.', '4', 0});
    put_tsd(data, 0x0109, addr);
    put_tsd(data, 0x0105, {1});
    bytes_t signs = hashed_sign_record(0x10, 4);
    // The second signature differs in length from the first, so the dump has to step by each
    // record's own size.
    put(signs, hashed_sign_record(0x30, 6));
    bytes_t d = decree_bytes(1, data, signs);

    std::string addr_text = zyr_chain_addr_to_str_static_(&a).s;
    auto fill = [&](std::string g) {
        // The search restarts from the beginning after each replacement, so the loop ends only
        // because an address text doesn't contain the placeholder.
        for (size_t p; (p = g.find("@ADDR@")) != std::string::npos;)
            g.replace(p, 6, addr_text);
        return g;
    };
    for (int version : {1, 2}) {
        std::string got = dump_of([&](json_object *o) {
            zyr_chain_datum_decree_dump_json(o, as_decree(d), d.size(), "hex", version);
        });
        EXPECT_EQ(got, fill(golden(version == 1 ? "decree_dump_v1.json" : "decree_dump_v2.json")));
    }
}

TEST(ChainDatumDecreeDump, EdgeRecordsAndNames)
{
    struct Case {
        uint16_t sub_type, type;
        bytes_t data;
        int version;
        const char *json;
    } cases[] = {
        {4, 1, {}, 2, R"({"decree_type":"DECREE_TYPE_COMMON","subtype":"DECREE_SUBTYPE_UNKNOWN","tsd":"","cert_status":"NONE"})"},
        {8, 1, {}, 1, R"({"type":"DECREE_TYPE_COMMON","subtype":"COMMON_SUBTYPE_STAKE_MIN_VALIDATORS_COUNT","TSD":"","signatures":"","Cert status":"NONE"})"},
        {1, 3, {}, 2, R"({"decree_type":"DECREE_TYPE_UNKNOWN","subtype":"DECREE_COMMON_SUBTYPE_FEE","tsd":"","cert_status":"NONE"})"},
    };
    for (const auto &c : cases) {
        bytes_t d = decree_bytes(c.sub_type, c.data, {});
        // decree_bytes writes type 1, so the case's type is patched in at offset 10. The third
        // case shows that an unknown type doesn't stop the subtype from being named.
        memcpy(d.data() + 10, &c.type, 2);
        EXPECT_EQ(dump_of([&](json_object *o) { zyr_chain_datum_decree_dump_json(o, as_decree(d), d.size(), "hex", c.version); }),
                  c.json);
    }

    // Short and long records in the first key set; a record running past the section ends the walk.
    bytes_t data;
    // A wrong length is handled by record kind: 2 bytes for the action and 4 for the period print
    // WRONG SIZE, a 31-byte hash prints an empty value, and an empty host prints the corrupted
    // text.
    put_tsd(data, 0x010A, {1, 1});
    put_tsd(data, 0x0118, {1, 0, 0, 0});
    put_tsd(data, 0x0107, filled(31, 0));
    put_tsd(data, 0x0113, {});
    put_le(data, 0x0100, 2);
    put_le(data, 1000, 4); // declares more than remains
    bytes_t d = decree_bytes(1, data, {});
    EXPECT_EQ(dump_of([&](json_object *o) { zyr_chain_datum_decree_dump_json(o, as_decree(d), d.size(), "hex", 1); }),
              R"({"type":"DECREE_TYPE_COMMON","subtype":"DECREE_COMMON_SUBTYPE_FEE","TSD":"","Action":"WRONG SIZE",)"
              R"("blockgen_period":"WRONG SIZE","Stake tx":"","Host address":"<CORRUPTED STRING>","signatures":"","Cert status":"NONE"})");

    // Header sizes larger than the bytes given are cut to them.
    bytes_t lying = decree_bytes(1, {}, {});
    // Both sizes claim 5000 bytes while the buffer ends right after the 46-byte header, so nothing
    // is left for either section and the dump equals that of an empty decree.
    uint32_t big = 5000;
    memcpy(lying.data() + 38, &big, 4);
    memcpy(lying.data() + 42, &big, 4);
    EXPECT_EQ(dump_of([&](json_object *o) { zyr_chain_datum_decree_dump_json(o, as_decree(lying), lying.size(), nullptr, 2); }),
              R"({"decree_type":"DECREE_TYPE_COMMON","subtype":"DECREE_COMMON_SUBTYPE_FEE","tsd":"","cert_status":"NONE"})");
}

TEST(ChainDatumDecreeDump, CorruptSignatureRecords)
{
    // The first two records are bad but have a usable length, so the walk reports them and goes
    // on. The third ends the section.
    bytes_t signs = hashed_sign_record(0x10, 0); // zero-size signature
    bytes_t zero_key = hashed_sign_record(0x10, 2);
    zero_key[10] = 0; // key size 0: no hash
    zero_key.resize(14 + 2);
    put(signs, zero_key);
    bytes_t tail = hashed_sign_record(0x10, 8);
    // Its header and 8 signature bytes alone need 22 bytes, so 20 can't hold the record.
    tail.resize(20); // runs past the section
    put(signs, tail);
    EXPECT_EQ(dump_of([&](json_object *o) { zyr_chain_datum_decree_certs_dump_json(o, signs.data(), signs.size(), "hex", 2); }),
              R"({"signs":[{"sig_status":"CORRUPTED - 0 size signature"},{"sig_status":"CORRUPTED - can't calc hash"},)"
              R"({"sig_status":"CORRUPTED - record out of section"}]})");
}

TEST(ChainDatumAnchor, DecreeHashRecord)
{
    auto anchor = [](const bytes_t &data, const bytes_t &signs) {
        // An anchor header is ten leading bytes and two 4-byte sizes, 18 in all, followed by data
        // and signatures.
        bytes_t b = filled(10, 0xAB);
        put_le(b, data.size(), 4);
        put_le(b, signs.size(), 4);
        put(b, data);
        put(b, signs);
        return b;
    };
    zyr_hash_fast_t h = seq_hash(0x21), out = seq_hash(0);
    bytes_t data;
    // An unrelated record comes first, so the getter has to walk to the hash record instead of
    // taking the first one.
    put_tsd(data, 0x0002, {1});
    put_tsd(data, 0x0001, bytes_of(h.raw, 32));
    bytes_t a = anchor(data, {});
    ASSERT_TRUE(zyr_chain_datum_anchor_from_bytes(a.data(), a.size()));
    // One byte short of what the header sizes add up to is enough for rejection.
    EXPECT_FALSE(zyr_chain_datum_anchor_from_bytes(a.data(), a.size() - 1));
    EXPECT_EQ(zyr_chain_datum_anchor_get_hash_from_data((const zyr_chain_datum_anchor_t *)a.data(), &out), 0);
    EXPECT_EQ(bytes_of(out.raw, 32), bytes_of(h.raw, 32));

    bytes_t short_data;
    put_tsd(short_data, 0x0001, filled(31, 1));
    bytes_t a31 = anchor(short_data, {});
    // Reset to the counting pattern 0, 1, 2 and so on, so that byte 5 still holding 5 shows a
    // failed lookup wrote nothing.
    out = seq_hash(0);
    EXPECT_EQ(zyr_chain_datum_anchor_get_hash_from_data((const zyr_chain_datum_anchor_t *)a31.data(), &out), 1);
    EXPECT_EQ(out.raw[5], 5); // untouched
    bytes_t empty = anchor({}, {});
    EXPECT_EQ(zyr_chain_datum_anchor_get_hash_from_data((const zyr_chain_datum_anchor_t *)empty.data(), &out), 1);
    EXPECT_EQ(zyr_chain_datum_anchor_get_hash_from_data(nullptr, &out), -1);

    // A null pointer is accepted together with size 0 and dumps as having no signatures.
    EXPECT_EQ(dump_of([&](json_object *o) { zyr_chain_datum_anchor_certs_dump_json(o, nullptr, 0, "hex", 1); }),
              R"({"signatures":"","Cert status":"NONE"})");
}
