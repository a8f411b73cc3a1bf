// Token and emission datums: older stored versions against the current layouts, laid out
// by hand from the field tables; flag names; the token's JSON dumps against golden files.
#include "chain/common/zyr_chain_datum_token.h"
#include "dump_test_support.h"
#include "tests/support/zyr_test_packed.h"

#include <array>
#include <cstring>

using namespace chain_test;

namespace {

// An older (types 5 to 10) token: 304-byte header whose type-specific bytes 46..301 hold
// 0x80 + their offset, then `tail`.
bytes_t old_token(uint16_t type, const bytes_t &tail)
{
    // Offsets add up as 2 type + 10 ticker + 2 valid signatures + 32 value = 46, then 256
    // type-specific bytes and 2 for the signature total, 304 in all.
    bytes_t b;
    put_le(b, type, 2);
    put_str_field(b, "OLDTICKER", 10);
    put_le(b, 3, 2); // valid signatures
    put_wide_value(b);
    // The cast wraps, so offset 128 holds 0x00. The range spans exactly 256 offsets, so no two of
    // its bytes are alike and a field read from the wrong place shows up in the comparison.
    for (size_t i = 46; i < 302; i++)
        b.push_back((uint8_t)(0x80 + i));
    // The older form keeps this count at the very end of the header, while the current form has it
    // before the value.
    put_le(b, 5, 2); // total signatures
    put(b, tail);
    return b;
}

// The current form's common part.
bytes_t current_head(uint16_t type, uint16_t subtype)
{
    // These fields take 2 + 2 + 2 + 10 + 2 + 2 + 32 = 52 bytes, so the 256-byte type-specific area
    // runs from 52 to 307 and the header is 308 bytes long.
    bytes_t b;
    put_le(b, type, 2);
    put_le(b, 2, 2);
    put_le(b, subtype, 2);
    put_str_field(b, "OLDTICKER", 10);
    put_le(b, 3, 2);
    put_le(b, 5, 2);
    put_wide_value(b);
    return b;
}

// Copies old bytes [from, from + n) to offset `to` of a 256-byte area that starts at 52.
void move_field(bytes_t &area, size_t to, size_t from, size_t n)
{
    // The old bytes are recomputed from the fill pattern of old_token, so the two must change
    // together. For the move {62, 46, 2} this writes 0xAE and 0xAF to area[10] and area[11].
    for (size_t i = 0; i < n; i++)
        area[to - 52 + i] = (uint8_t)(0x80 + from + i);
}

// The size works both ways: the input length goes in through it and, on success, the length of the
// converted token comes back. The returned pointer owns a separate token.
heap_ptr<zyr_chain_datum_token_t> read_token(const bytes_t &in, size_t *size)
{
    *size = in.size();
    return heap_ptr<zyr_chain_datum_token_t>(zyr_chain_datum_token_read(in.data(), size));
}

} // namespace

TEST(ChainDatumToken, OlderTypesReadIntoTheCurrentLayout)
{
    const bytes_t tail = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
    // Types 7 and 10 become updates (0x0011), the others declarations (0x0010). The moves shift a
    // field by 6 bytes, from an area at 46 to one at 52, except for type 5, whose decimals sit at
    // 46 and go to 62. For type 7, old bytes 46 and 47 are dropped. The 109 bytes of type 8 are a
    // 32-byte value and a 77-byte address, as in the public declaration dumped further down.
    struct Case {
        uint16_t old_type, type, subtype;
        std::vector<std::array<size_t, 3>> moves; // to, from, count
    } cases[] = {
        {5, 0x0010, 3, {{62, 46, 2}}},
        {6, 0x0010, 2, {{52, 46, 12}}},
        {7, 0x0011, 2, {{54, 48, 8}, {62, 56, 2}}},
        {8, 0x0010, 4, {{52, 46, 4}, {56, 50, 109}}},
        {9, 0x0010, 3, {{52, 46, 12}}},
        {10, 0x0011, 3, {{54, 48, 8}, {62, 56, 2}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.old_type);
        bytes_t expected = current_head(c.type, c.subtype);
        // Starting from zeros makes the test strict: an old byte with no move listed must not turn
        // up in the result, and new fields without a source must be zero.
        bytes_t area(256, 0);
        for (const auto &m : c.moves)
            move_field(area, m[0], m[1], m[2]);
        put(expected, area);
        put(expected, tail);
        size_t size = 0;
        auto t = read_token(old_token(c.old_type, tail), &size);
        ASSERT_TRUE(t);
        // The header grows by 4 bytes, 2 for the version and 2 for the subtype, so 304 + 5 becomes
        // 313 and the tail moves up with it.
        EXPECT_EQ(size, 304u + tail.size() + 4);
        EXPECT_EQ(bytes_of(t.get(), size), expected);
    }
}

TEST(ChainDatumToken, Type5Of304BytesBecomes308WithDecimalsAt62)
{
    size_t size = 0;
    // With an empty tail the input is exactly the 304-byte old header, the shortest length
    // accepted for these types.
    auto t = read_token(old_token(5, {}), &size);
    ASSERT_TRUE(t);
    EXPECT_EQ(size, 308u);
    EXPECT_EQ(zyr_test::value_of(t->version), 2);
    EXPECT_EQ(zyr_test::value_of(t->subtype), ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE);
    // The two bytes at old offsets 46 and 47 are 0xAE and 0xAF, which read as the little-endian
    // number 0xAFAE.
    EXPECT_EQ(zyr_test::value_of(t->header_private_decl.decimals), (uint16_t)(((0x80 + 47) << 8) | (0x80 + 46)));
    EXPECT_STREQ(t->ticker, "OLDTICKER");
}

TEST(ChainDatumToken, LongOlderTickerIsCutToNineCharacters)
{
    bytes_t in = old_token(6, {});
    // Offset 2 is the ticker, right after the type. All ten bytes are letters, so the reader has
    // to give up the last one, J, to make room for a terminator.
    memcpy(in.data() + 2, "ABCDEFGHIJ", 10); // no terminator in the stored field
    size_t size = 0;
    auto t = read_token(in, &size);
    ASSERT_TRUE(t);
    EXPECT_STREQ(t->ticker, "ABCDEFGHI");
}

TEST(ChainDatumToken, CurrentFormIsCopiedExactly)
{
    bytes_t in = current_head(0x0011, 2);
    // The TSD size at offset 54 is filled with 0x5A as well and so claims far more than the three
    // bytes that follow. The read still succeeds, as it copies the current form without checking
    // that field.
    put(in, filled(256, 0x5A));
    put(in, {1, 2, 3});
    size_t size = 0;
    auto t = read_token(in, &size);
    ASSERT_TRUE(t);
    EXPECT_EQ(size, in.size());
    EXPECT_EQ(bytes_of(t.get(), size), in);
}

TEST(ChainDatumToken, RefusedSizesAndTypes)
{
    LogCapture log;
    size_t size = 0;
    bytes_t decl = current_head(0x0010, 2);
    // 305 bytes would cover an old 304-byte header, but a declaration in the current form needs
    // 308, so the limit depends on the type.
    put(decl, filled(305 - decl.size(), 0));
    EXPECT_FALSE(read_token(decl, &size));
    EXPECT_TRUE(log.has("Too small token size 305"));
    EXPECT_FALSE(read_token(bytes_t(303, 0), &size));
    EXPECT_TRUE(log.has("Too small token size 303"));
    // 11 is the first number past the older types. The full 304 bytes get it past the size check,
    // so the type is what gets it refused.
    EXPECT_FALSE(read_token(old_token(11, {}), &size));
    EXPECT_TRUE(log.has("Unknown token type '11' read"));
    EXPECT_FALSE(zyr_chain_datum_token_read(nullptr, &size));
    EXPECT_FALSE(zyr_chain_datum_token_read(decl.data(), nullptr));
}

TEST(ChainDatumToken, TsdGetNeedsTheWholeHeader)
{
    bytes_t t(308, 0);
    // The TSD size is zero here and the result is still non-null: it points one past the last
    // byte, which may be compared but not read. Callers have to look at the size before using it.
    EXPECT_EQ(zyr_chain_datum_token_tsd_get((const zyr_chain_datum_token_t *)t.data(), 308), t.data() + 308);
    LogCapture log;
    // Just the stated size shrinks; the buffer keeps its 308 bytes.
    EXPECT_FALSE(zyr_chain_datum_token_tsd_get((const zyr_chain_datum_token_t *)t.data(), 300));
    EXPECT_TRUE(log.has("Token size 300 < 308 header size, corrupted token datum"));
}

TEST(ChainDatumToken, FlagNames)
{
    // This name stands for two bits at once, 0x80 and 0x08.
    EXPECT_EQ(zyr_chain_datum_token_flag_from_str("ALL_FROZEN"), 0x0088);
    // Names are case-sensitive, and an unknown one gives 0xFFFF, a value with all 16 bits set.
    // Callers must compare against it before using the result as a mask.
    EXPECT_EQ(zyr_chain_datum_token_flag_from_str("all_frozen"), 0xFFFF);
    EXPECT_EQ(zyr_chain_datum_token_flag_from_str(nullptr), 0);
    EXPECT_EQ(zyr_chain_datum_token_flag_from_str("STATIC_PERMISSIONS_TX_RECEIVER"), 0x4000);
    EXPECT_EQ(zyr_chain_datum_token_utxo_flag_from_str("UTXO_ARBITRAGE_TX_DISABLED"), 0x10u);
    // Null is treated differently by the two parsers: 0xFFFF here, but 0 for the token flags
    // above.
    EXPECT_EQ(zyr_chain_datum_token_utxo_flag_from_str(nullptr), 0xFFFFu);
    EXPECT_STREQ(zyr_chain_datum_token_utxo_flag_to_str(4), "UTXO_DISABLE_ADDRESS_SENDER_BLOCKING");
    // 3 is two flag bits together; the lookup names a single flag and does not split a
    // combination.
    EXPECT_STREQ(zyr_chain_datum_token_utxo_flag_to_str(3), "UNKNOWN_UTXO_FLAG");

    // Values are looked up whole: 0x0002 alone has a name, but 0x000A, which is 0x0008 with
    // 0x0002, gives an empty list. Zero gives the string "NONE" in place of an array, so a reader
    // of this JSON must handle both kinds.
    struct {
        uint32_t flags;
        const char *json;
    } dumps[] = {
        {0x0022, R"({"f":["ALL_BLOCKED"]})"},
        {0x000A, R"({"f":[]})"},
        {0, R"({"f":"NONE"})"},
        {0x10002, R"({"f":["ALL_SENDER_BLOCKED"]})"}, // only the low 16 bits count
    };
    for (const auto &d : dumps)
        EXPECT_EQ(dump_of([&](json_object *o) { zyr_chain_datum_token_flags_dump_to_json(o, "f", d.flags); }), d.json);
}

// ---- emissions ----

namespace {

bytes_t emission_head(uint8_t version, uint8_t type)
{
    // The head is 1 + 1 + 10 + 77 = 89 bytes, and the value starts right after it.
    bytes_t b;
    b.push_back(version);
    b.push_back(type);
    put_str_field(b, "EMIT", 10);
    zyr_chain_addr_t a = test_addr();
    put(b, bytes_of(&a, sizeof(a)));
    return b;
}

} // namespace

TEST(ChainDatumEmission, Version1WidensTheValue)
{
    bytes_t in = emission_head(1, 2);
    put_le(in, 5, 8);
    // Version 1 uses 8 bytes of a 32-byte slot, so widening leaves the length alone: 89 + 32 + 64
    // + 128 = 313 before and after.
    put(in, filled(24, 0));
    put(in, filled(64, 0x11)); // reserved area carried
    put_str_field(in, "codename", 128);
    // The version byte becomes 2 along with the new value form.
    bytes_t expected = emission_head(2, 2);
    put_u256_small(expected, 5);
    put(expected, filled(64, 0x11));
    put_str_field(expected, "codename", 128);

    size_t size = in.size();
    heap_ptr<zyr_chain_datum_token_emission_t> e(zyr_chain_datum_emission_read(in.data(), &size));
    ASSERT_TRUE(e);
    EXPECT_EQ(size, 313u);
    EXPECT_EQ(bytes_of(e.get(), size), expected);
}

TEST(ChainDatumEmission, Version0AuthOf300BytesBecomes388)
{
    bytes_t in = emission_head(0, 1);
    // This older header ends at 89 + 8 = 97, where its type-specific data begins.
    put_le(in, 0x0102030405060708ull, 8);
    // The data bytes hold their own offsets, wrapping to 0 at 256, so a shifted copy would not
    // match.
    for (size_t i = 97; i < 300; i++)
        in.push_back((uint8_t)i);
    ASSERT_EQ(in.size(), 300u);

    // Here the version byte stays 0, although the value and the reserved area take their current
    // widths.
    bytes_t expected = emission_head(0, 1);
    put_u256(expected, 0, 0, 0, 0x0102030405060708ull);
    put_zero(expected, 64);
    // The new header is 89 + 32 + 64 + 128 = 313 bytes, its last 128 being type-specific data. The
    // 75 counts what lies beyond it and replaces the first 8 old data bytes.
    put_le(expected, 75, 8); // size field: 388 - 313
    // The other 195 old bytes follow unchanged: 185 + 8 + 195 = 388.
    for (size_t i = 97 + 8; i < 300; i++)
        expected.push_back((uint8_t)i);

    size_t size = in.size();
    heap_ptr<zyr_chain_datum_token_emission_t> e(zyr_chain_datum_emission_read(in.data(), &size));
    ASSERT_TRUE(e);
    EXPECT_EQ(size, 388u);
    EXPECT_EQ(bytes_of(e.get(), size), expected);
    EXPECT_EQ(zyr_test::value_of(e->data.type_auth.size), 75u);
}

TEST(ChainDatumEmission, RefusedSizes)
{
    // Each length is one byte short of a limit: version 0 needs 97 + 128 = 225 bytes, version 2
    // needs 313, and 96 doesn't even hold a version 0 head with its value.
    bytes_t v0(224, 0), v2(312, 0), tiny(96, 0);
    v2[0] = 2;
    for (bytes_t *b : {&v0, &v2, &tiny}) {
        size_t size = b->size();
        EXPECT_FALSE(zyr_chain_datum_emission_read(b->data(), &size));
        // A refusal leaves the caller's size as it was.
        EXPECT_EQ(size, b->size());
    }
    // The smallest version 0 emission grows by 24 bytes of value and 64 reserved bytes: 225 + 88 =
    // 313.
    bytes_t v0_ok(225, 0);
    size_t size = v0_ok.size();
    heap_ptr<zyr_chain_datum_token_emission_t> e(zyr_chain_datum_emission_read(v0_ok.data(), &size));
    EXPECT_TRUE(e);
    EXPECT_EQ(size, 313u);
}

// ---- token dumps ----

namespace {

// PRIVATE declaration with the given TSD sections and two hashed signature records.
bytes_t private_decl(const bytes_t &tsd, bool with_signs)
{
    bytes_t b;
    put_le(b, 0x0010, 2);
    put_le(b, 2, 2);
    put_le(b, 2, 2);
    put_str_field(b, "PRIV", 10);
    put_le(b, 1, 2);
    put_le(b, 2, 2);
    put_u256_small(b, 1000);
    put_le(b, 0x0022, 2);      // flags
    // The TSD size lies at offset 54, after 52 common bytes and 2 of flags. The corrupt-size test
    // below overwrites it at that offset.
    put_le(b, tsd.size(), 8);  // TSD total size
    put_le(b, 18, 2);          // decimals
    // Flags, TSD size and decimals use 12 bytes of the 256-byte area; padding the rest puts the
    // TSD sections at 308.
    put_zero(b, 256 - 12);
    put(b, tsd);
    if (with_signs) {
        put(b, hashed_sign_record(0x10, 4));
        put(b, hashed_sign_record(0x30, 6));
    }
    return b;
}

bytes_t sample_tsd()
{
    // Good sections are mixed with damaged ones on purpose, so the dump has to get past a bad
    // section and still show those after it. Type 0x0020 comes twice, which also covers a repeated
    // key.
    bytes_t tsd;
    put_tsd(tsd, 0x0001, {0x88, 0x00});
    put_tsd(tsd, 0x0004, {2, 0});
    zyr_hash_fast_t h = seq_hash(0x50);
    put_tsd(tsd, 0x0005, bytes_of(h.raw, 32));
    put_tsd(tsd, 0x0007, {'t', 'x', 0});
    put_tsd(tsd, 0x0008, {'b', 'a', 'd'}); // no terminator
    zyr_chain_addr_t a = test_addr();
    put_tsd(tsd, 0x0020, bytes_of(&a, sizeof(a)));
    put_tsd(tsd, 0x0014, {1, 2, 3}); // too short to be an address
    put_tsd(tsd, 0x0020, bytes_of(&a, sizeof(a)));
    bytes_t supply;
    put_u256_small(supply, 77);
    put_tsd(tsd, 0x0026, supply);
    put_tsd(tsd, 0x0099, {9, 9, 9, 9});
    put_tsd(tsd, 0x0006, {1, 2, 3});                         // shorter than a key record head
    // The size field in this 9-byte record says 9, but just one key byte follows its 8-byte head.
    put_tsd(tsd, 0x0006, {0x03, 0x09, 0, 0, 9, 0, 0, 0, 1}); // claims more key bytes than it holds
    return tsd;
}

std::string decl_dump(const bytes_t &token, int version)
{
    return dump_of([&](json_object *o) {
        zyr_chain_datum_token_dump_decl_json(o, (const zyr_chain_datum_token_t *)token.data(), token.size(), "hex",
                                             version);
    });
}

} // namespace

TEST(ChainDatumTokenDump, PrivateDeclarationInBothKeySets)
{
    bytes_t token = private_decl(sample_tsd(), true);
    zyr_chain_addr_t test_address = test_addr();
    std::string addr = zyr_chain_addr_to_str_static_(&test_address).s;
    // The golden files name the test address by this placeholder.
    auto fill = [&](std::string g) {
        // The search restarts at the front after each replacement and ends because the address
        // text doesn't contain the placeholder, whose length is the 6 used here.
        for (size_t p; (p = g.find("@ADDR@")) != std::string::npos;)
            g.replace(p, 6, addr);
        return g;
    };
    EXPECT_EQ(decl_dump(token, 1), fill(golden("token_private_decl_v1.json")));
    EXPECT_EQ(decl_dump(token, 2), fill(golden("token_private_decl_v2.json")));
}

TEST(ChainDatumTokenDump, NoSignaturesAndCorruptTails)
{
    // TSD total size 0: no TSD keys, signatures from 308; none there.
    bytes_t token = private_decl({}, false);
    EXPECT_EQ(decl_dump(token, 2), R"({"token_type":"DECL","subtype":"PRIVATE","decimals":18,"auth_sig_valid":1,)"
                                   R"("auth_sig_total":2,"total_supply":"1000","flags":["ALL_BLOCKED"],"status":"<NONE>"})");
    // A TSD size larger than the token walks only what is there and shows no signatures.
    bytes_t tsd;
    put_tsd(tsd, 0x0004, {7, 0});
    bytes_t lying = private_decl(tsd, false);
    uint64_t huge = 1000;
    // Offset 54 is not a multiple of 8, so the number is copied in bytewise instead of being
    // stored through a uint64_t pointer.
    memcpy(lying.data() + 54, &huge, 8);
    EXPECT_EQ(dump_of([&](json_object *o) {
                  zyr_datum_token_dump_tsd_to_json(o, (const zyr_chain_datum_token_t *)lying.data(), lying.size(), "hex");
              }),
              R"({"total_signs_valid":7})");
    // 300 bytes don't cover the 308-byte header, so the walk doesn't start and the status is the
    // whole output.
    EXPECT_EQ(dump_of([&](json_object *o) {
                  zyr_datum_token_dump_tsd_to_json(o, (const zyr_chain_datum_token_t *)lying.data(), 300, "hex");
              }),
              R"({"status":"<CORRUPTED TSD SECTION>"})");
}

TEST(ChainDatumTokenDump, PublicDeclarationAndUpdate)
{
    bytes_t pub;
    put_le(pub, 0x0010, 2);
    put_le(pub, 2, 2);
    put_le(pub, 4, 2);
    put_str_field(pub, "PUB", 10);
    put_le(pub, 1, 2);
    put_le(pub, 1, 2);
    // This total supply of 5 is absent from the expected JSON: a public declaration shows its
    // premine of 123 instead.
    put_u256_small(pub, 5);
    // Public flags take 4 bytes where the private form has 2, which puts the premine at 56 and the
    // address at 88.
    put_le(pub, 0x0200, 4);
    put_u256_small(pub, 123);
    zyr_chain_addr_t a = test_addr();
    put(pub, bytes_of(&a, sizeof(a)));
    put_zero(pub, 308 - pub.size());
    EXPECT_EQ(decl_dump(pub, 2), std::string(R"({"token_type":"DECL","subtype":"PUBLIC","premine_supply":"123",)") +
                                     R"("premine_address":")" + zyr_chain_addr_to_str_static_(&a).s +
                                     R"(","flags":["STATIC_ALL"]})");

    bytes_t upd = private_decl({}, true);
    // Changing the low byte turns type 0x0010 into 0x0011. The rest can stay, since both share one
    // layout, and with no TSD the signatures start at 308.
    upd[0] = 0x11;
    EXPECT_EQ(dump_of([&](json_object *o) {
                  zyr_chain_datum_token_dump_update_json(o, (const zyr_chain_datum_token_t *)upd.data(), upd.size(),
                                                         "hex", true, 1);
              }),
              golden("token_private_update_v1.json"));
}
