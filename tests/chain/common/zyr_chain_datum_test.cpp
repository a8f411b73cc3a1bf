// Datum header layout, size limits, the byte-count check and type names.
#include "chain/common/zyr_chain_datum.h"
#include "chain_test_support.h"
#include "sdk/core/zyr_clock.h"
#include "tests/support/zyr_test_packed.h"

#include <ctime>

using namespace chain_test;

// Without a payload the datum is its bare header: 1 version byte + 2 type bytes + 4 size bytes + 8
// creation time bytes = 15.
TEST(ChainDatum, EmptyDatumIsFifteenBytes)
{
    // The bounds read the one clock the datum's stamp reads (time() is the kernel's coarse
    // clock, up to a tick behind, and read 1 s less than the stamp at a second's turn).
    uint64_t before = (uint64_t)zyr_clock_wall_s();
    heap_ptr<zyr_chain_datum_t> d(zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, nullptr, 0));
    ASSERT_TRUE(d);
    EXPECT_EQ(zyr_chain_datum_size(d.get()), 15u);
    bytes_t expect;
    put_le(expect, 0, 1);      // version
    put_le(expect, 0x0100, 2); // type id
    put_le(expect, 0, 4);      // data size
    // The stamp can't be known ahead, so the expected bytes borrow it from the datum itself; the
    // two clock bounds below are what test its value.
    put_le(expect, d->header.ts_create, 8);
    EXPECT_EQ(bytes_of(d.get(), 15), expect);
    EXPECT_GE(zyr_test::value_of(d->header.ts_create), before);
    EXPECT_LE(zyr_test::value_of(d->header.ts_create), (uint64_t)zyr_clock_wall_s());
}

TEST(ChainDatum, PayloadCopiedOrLeftZero)
{
    const uint8_t payload[3] = {0xAA, 0xBB, 0xCC};
    heap_ptr<zyr_chain_datum_t> d(zyr_chain_datum_create(0xF000, payload, 3));
    ASSERT_TRUE(d);
    // Numbers are little-endian: after the zero version byte, type 0xF000 is stored as 00 F0 and
    // the payload length 3 as 03 00 00 00.
    bytes_t expect{0x00, 0x00, 0xF0, 0x03, 0x00, 0x00, 0x00};
    put_le(expect, d->header.ts_create, 8);
    put(expect, {0xAA, 0xBB, 0xCC});
    EXPECT_EQ(bytes_of(d.get(), 18), expect);

    // A null payload with a nonzero size is accepted and gives 15 + 10 = 25 bytes, the last ten of
    // them zero.
    heap_ptr<zyr_chain_datum_t> z(zyr_chain_datum_create(0xFFFF, nullptr, 10));
    ASSERT_TRUE(z);
    EXPECT_EQ(zyr_chain_datum_size(z.get()), 25u);
    EXPECT_EQ(bytes_of(z->data, 10), filled(10, 0));
}

TEST(ChainDatum, OversizedPayloadRefused)
{
    LogCapture log;
    // 0x100000000 is 2^32, one more than the 4-byte size field can hold. The null payload lets the
    // test ask for it without a 4 GiB buffer.
    EXPECT_EQ(zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, nullptr, 0x100000000ull), nullptr);
    EXPECT_TRUE(log.has("Data size 4294967296 exceeds max value"));
}

TEST(ChainDatum, ByteCountMustMatchSizeField)
{
    const uint8_t payload[4] = {1, 2, 3, 4};
    heap_ptr<zyr_chain_datum_t> d(zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, payload, 4));
    bytes_t b = bytes_of(d.get(), 19);
    // Success returns a pointer to the caller's own bytes, not a new datum, so the result must not
    // outlive that buffer.
    EXPECT_EQ(zyr_chain_datum_from_bytes(b.data(), b.size()), (const zyr_chain_datum_t *)b.data());
    EXPECT_EQ(zyr_chain_datum_from_bytes(b.data(), b.size() - 1), nullptr); // declared more than given
    // push_back may move the vector's storage, so data() has to be read again for the calls below.
    b.push_back(0);
    EXPECT_EQ(zyr_chain_datum_from_bytes(b.data(), b.size()), nullptr); // trailing byte
    EXPECT_EQ(zyr_chain_datum_from_bytes(b.data(), 14), nullptr);       // no whole header
    b[3] = 0xFF; b[4] = 0xFF; b[5] = 0xFF; b[6] = 0xFF;                 // size field 2^32 - 1
    EXPECT_EQ(zyr_chain_datum_from_bytes(b.data(), b.size()), nullptr);
}

TEST(ChainDatum, TypeNames)
{
    // Names can't be turned back into ids: 0x0300 and 0x0900 share both names, and the unlisted
    // 0x1234 gets the short name "custom" too, with DATUM_UNKNOWN as its constant.
    struct {
        uint16_t id;
        const char *short_name, *constant;
    } rows[] = {
        {0x0100, "transaction", "DATUM_TX"},   {0x0200, "decree", "DATUM_DECREE"},
        {0x0300, "custom", "DATUM_WASM_CODE"}, {0x0900, "custom", "DATUM_WASM_CODE"},
        {0x0901, "custom", "DATUM_WASM_DATA"}, {0x0910, "custom", "DATUM_EVM_CODE"},
        {0x0911, "custom", "DATUM_EVM_DATA"},  {0x0A00, "anchor", "DATUM_ANCHOR"},
        {0x0C00, "ca", "DATUM_CA"},            {0x0C01, "signer", "DATUM_SIGNER"},
        {0xF000, "token", "DATUM_TOKEN"},      {0xF100, "emission", "DATUM_TOKEN_EMISSION"},
        {0xFFFF, "custom", "DATUM_CUSTOM"},    {0x1234, "custom", "DATUM_UNKNOWN"},
    };
    for (const auto &r : rows) {
        EXPECT_STREQ(zyr_datum_type_to_str(r.id), r.short_name) << std::hex << r.id;
        EXPECT_STREQ(zyr_datum_type_to_const_str(r.id), r.constant) << std::hex << r.id;
    }
}
