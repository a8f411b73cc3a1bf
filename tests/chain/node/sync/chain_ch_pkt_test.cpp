// Chain packets of channel 'C' byte for byte from their field tables: header, versions, atom
// numbers, error texts and type names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "chain/node/base/zyr_chain_ch_pkt.h"
#include "tests/support/zyr_test_packed.h"

namespace {

using bytes = std::vector<uint8_t>;

// Builds the bytes each packet should have and compares them with what the packet functions write.
// Expected packets come from appending fields one at a time, so they do not depend on the layout
// of the packet structs. Built packets are copied out and freed by one helper, then compared
// whole. The remaining tests check the number fields, record sizes, and the texts for error codes
// and type bytes. No test shares state with another.
void le(bytes &b, uint64_t v, size_t n)
{
    // Lowest byte first: 0x0102 with n = 2 appends 02 then 01. Bytes of v above n are dropped, and
    // n must not exceed 8, since a 64-bit value cannot be shifted by 64.
    for (size_t i = 0; i < n; i++)
        b.push_back((uint8_t)(v >> (8 * i)));
}

// The expected header: version, num_hi, num_lo, data_size, the three ids.
bytes header(uint8_t version, uint8_t num_hi, uint16_t num_lo, uint32_t size, uint64_t net, uint64_t chain,
             uint64_t cell)
{
    // The widths add up to 1 + 1 + 2 + 4 + 3 * 8 = 32 bytes, the header length packet_bytes counts
    // on.
    bytes b;
    le(b, version, 1);
    le(b, num_hi, 1);
    le(b, num_lo, 2);
    le(b, size, 4);
    le(b, net, 8);
    le(b, chain, 8);
    le(b, cell, 8);
    return b;
}

// Takes ownership of p: the bytes are copied before the free, so p is dead afterwards. The payload
// length must match what the packet was built with, as 32 + payload bytes are read.
bytes packet_bytes(zyr_chain_ch_pkt_t *p, size_t payload)
{
    bytes b((uint8_t *)p, (uint8_t *)p + 32 + payload);
    free(p);
    return b;
}

TEST(ChainChPkt, HeaderAloneWithoutData)
{
    // The three ids differ, so two of them written in swapped order would fail the comparison.
    zyr_chain_ch_pkt_t *p = zyr_chain_ch_pkt_new(0x1122334455667788, 0x0102, 0x0A0B, nullptr, 0, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(packet_bytes(p, 0), header(2, 0, 0, 0, 0x1122334455667788, 0x0102, 0x0A0B));
}

TEST(ChainChPkt, PayloadSizeIsWrittenInVersionTwoOnly)
{
    bytes payload(100);
    for (size_t i = 0; i < payload.size(); i++)
        payload[i] = (uint8_t)i;
    for (uint8_t version : {1, 2}) {
        SCOPED_TRACE((int)version);
        // Version 1 leaves data_size at 0 although the 100 payload bytes still follow the header.
        bytes expect = header(version, 0, 0, version == 1 ? 0 : 100, 7, 8, 9);
        expect.insert(expect.end(), payload.begin(), payload.end());
        EXPECT_EQ(packet_bytes(zyr_chain_ch_pkt_new(7, 8, 9, payload.data(), payload.size(), version), 100), expect);
    }
}

TEST(ChainChPkt, ErrorTexts)
{
    struct row {
        int code;
        const char *text;
    } rows[] = {{0, "SYNC_REQUEST_ALREADY_IN_PROCESS"}, {1, "INCORRECT_SYNC_SEQUENCE"},
                {2, "SYNCHRONIZATION_TIMEOUT"},         {3, "INVALID_PACKET_SIZE"},
                {5, "CHAIN_NOT_FOUND"},                 {7, "UNKNOWN_CHAIN_PACKET_TYPE"},
                {8, "NET_IS_OFFLINE"},                  {9, "OUT_OF_MEMORY"},
                {12, "INVALID_LEGACY_PACKET_SIZE"},     {13, "UNDEFINED ERROR"},
                {-1, "UNDEFINED ERROR"}};
    // Codes without a text of their own, negative ones included, share one fallback.
    for (const row &r : rows)
        EXPECT_STREQ(zyr_chain_ch_error_type_to_str(r.code), r.text) << r.code;
    // The ERROR payload is the text with its zero: 15 bytes for code 8, 16 for code 13.
    for (int code : {8, 13}) {
        const char *t = zyr_chain_ch_error_type_to_str(code);
        size_t n = strlen(t) + 1;
        EXPECT_EQ(n, code == 8 ? 15u : 16u);
        bytes expect = header(2, 0, 0, (uint32_t)n, 1, 2, 0);
        expect.insert(expect.end(), t, t + n);
        EXPECT_EQ(packet_bytes(zyr_chain_ch_pkt_new(1, 2, 0, t, n, 2), n), expect);
        EXPECT_EQ(expect.back(), 0);
    }
}

TEST(ChainChPkt, AtomNumberCarriesItsLow24Bits)
{
    // 70000 is 0x11170: high byte 1, low half 0x1170 = 4464. 16777216 is 2^24, one past the
    // largest number that fits, and wraps to 0.
    struct row {
        uint64_t num;
        uint8_t hi;
        uint16_t lo;
    } rows[] = {{70000, 1, 4464}, {16777216, 0, 0}, {16777215, 0xff, 0xffff}, {0, 0, 0}, {0x1234567, 0x23, 0x4567}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.num);
        zyr_chain_ch_pkt_hdr_t h = {};
        zyr_chain_ch_pkt_set_num(&h, r.num);
        EXPECT_EQ(h.num_hi, r.hi);
        EXPECT_EQ(zyr_test::value_of(h.num_lo), r.lo);
        EXPECT_EQ(zyr_chain_ch_pkt_get_num(&h), r.num & 0xffffff);
        bytes raw((uint8_t *)&h, (uint8_t *)&h + 4);
        // The leading 0 is the version, which setting the number leaves alone. 0x1234567 gives 00
        // 23 67 45.
        EXPECT_EQ(raw, (bytes{0, r.hi, (uint8_t)(r.lo & 0xff), (uint8_t)(r.lo >> 8)}));
    }
}

TEST(ChainChPkt, PayloadRecordsHaveTheirWireSizes)
{
    EXPECT_EQ(sizeof(zyr_chain_ch_sync_request_t), 40u);
    EXPECT_EQ(sizeof(zyr_chain_ch_summary_t), 144u);
    EXPECT_EQ(sizeof(zyr_chain_ch_miss_info_t), 72u);
    EXPECT_EQ(sizeof(zyr_chain_ch_ack_t), 8u);
    EXPECT_EQ(sizeof(zyr_chain_ch_update_element_t), 36u);
    EXPECT_EQ(sizeof(zyr_chain_ch_sync_request_legacy_t), 88u);
    // A request: hash_from then num_from, little-endian.
    zyr_chain_ch_sync_request_t req = {};
    memset(&req.hash_from, 0xAB, 32);
    // Stored in host order and compared with little-endian bytes below, so this holds on a
    // little-endian host.
    req.num_from = 0x0102030405060708;
    bytes raw((uint8_t *)&req, (uint8_t *)&req + sizeof(req));
    bytes expect(32, 0xAB);
    le(expect, 0x0102030405060708, 8);
    EXPECT_EQ(raw, expect);
}

TEST(ChainChPkt, TypeNames)
{
    struct row {
        uint8_t type;
        const char *name;
    } rows[] = {{0x01, "ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD"},
                {0x21, "ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB"},
                {0x46, "ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_END"},
                {0x84, "ZYR_CHAIN_CH_PKT_TYPE_CHAIN"},
                {0xff, "ZYR_CHAIN_CH_PKT_TYPE_ERROR"},
                {0x15, "ZYR_CHAIN_CH_PKT_TYPE_UNKNOWN"},
                {0x16, "ZYR_CHAIN_CH_PKT_TYPE_UNKNOWN"},
                {0x80, "ZYR_CHAIN_CH_PKT_TYPE_UNKNOWN"},
                {0x88, "ZYR_CHAIN_CH_PKT_TYPE_UNKNOWN"},
                {0x00, "ZYR_CHAIN_CH_PKT_TYPE_UNKNOWN"}};
    // The cast makes a failure print the type as a number, not as a character.
    for (const row &r : rows)
        EXPECT_STREQ(zyr_chain_ch_pkt_type_to_str(r.type), r.name) << (int)r.type;
}

}  // namespace
