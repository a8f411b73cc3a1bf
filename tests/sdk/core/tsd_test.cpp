#include "sdk/core/zyr_tsd.h"

#include "log_capture_b.h"
#include "tests/support/zyr_test_packed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

TEST(ZyrTsdTest, CreateAndWriteUseThePackedLittleEndianLayout) {
    const uint8_t data[3] = {0xAA, 0xBB, 0xCC};
    zyr_tsd_t *t = zyr_tsd_create(0x0102, data, 3);
    ASSERT_NE(t, nullptr);
    const uint8_t expect[] = {0x02, 0x01, 0x03, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC};
    EXPECT_EQ(memcmp(t, expect, sizeof expect), 0);
    EXPECT_EQ(zyr_test::value_of(t->type), 0x0102);
    EXPECT_EQ(zyr_test::value_of(t->size), 3u);
    free(t);

    zyr_tsd_t *empty = zyr_tsd_create(7, nullptr, 4); // zero-filled data area
    const uint8_t expect_empty[] = {0x07, 0x00, 0x04, 0x00, 0x00, 0x00, 0, 0, 0, 0};
    EXPECT_EQ(memcmp(empty, expect_empty, sizeof expect_empty), 0);
    free(empty);

    uint8_t buf[32];
    memset(buf, 0xEE, sizeof buf);
    uint8_t *p = zyr_tsd_write(buf + 1, 0xBEEF, data, 2); // odd offset: no alignment assumed
    EXPECT_EQ(p, buf + 1 + 6 + 2);
    const uint8_t expect_w[] = {0xEF, 0xBE, 0x02, 0x00, 0x00, 0x00, 0xAA, 0xBB};
    EXPECT_EQ(memcmp(buf + 1, expect_w, sizeof expect_w), 0);
    EXPECT_EQ(zyr_tsd_write(p, 1, nullptr, 0x01020304), p + 6); // header only
    const uint8_t expect_h[] = {0x01, 0x00, 0x04, 0x03, 0x02, 0x01, 0xEE};
    EXPECT_EQ(memcmp(p, expect_h, sizeof expect_h), 0);

    LogCaptureB log;
    EXPECT_EQ(zyr_tsd_write(nullptr, 1, data, 1), nullptr);
    EXPECT_EQ(zyr_tsd_create(1, nullptr, (size_t)UINT32_MAX + 1), nullptr);
    EXPECT_EQ(log.problems(), 2u);
}

// Builds records back to back; each entry is (type, size).
std::vector<uint8_t> records(std::initializer_list<std::pair<uint16_t, uint32_t>> recs) {
    std::vector<uint8_t> buf;
    for (auto [type, size] : recs) {
        size_t at = buf.size();
        buf.resize(at + 6 + size, 0x5A);
        zyr_tsd_write(buf.data() + at, type, nullptr, size);
    }
    return buf;
}

TEST(ZyrTsdTest, FindWalksRecordsAndStopsAtBrokenOnes) {
    auto buf = records({{1, 4}, {2, 0}, {1, 3}});
    ASSERT_EQ(buf.size(), 25u);
    struct Case {
        size_t total;
        uint16_t type;
        long offset; // -1: not found
        size_t all;  // records found by find_all
    } cases[] = {
        {25, 1, 0, 2},
        {25, 2, 10, 1},
        {16, 2, -1, 0},  // a zero-size record ending exactly at the end is not examined
        {15, 2, -1, 0},  // truncated header
        {24, 1, 0, 1},   // last record truncated by one byte
        {9, 1, -1, 0},   // first record truncated
        {6, 1, -1, 0},
        {5, 1, -1, 0},
        {0, 1, -1, 0},
        {25, 3, -1, 0},
    };
    for (const auto &c : cases) {
        zyr_tsd_t *t = zyr_tsd_find(buf.data(), c.total, c.type);
        if (c.offset < 0) {
            EXPECT_EQ(t, nullptr) << c.total << "/" << c.type;
        } else {
            EXPECT_EQ((uint8_t *)t, buf.data() + c.offset) << c.total << "/" << c.type;
        }
        zyr_list_t *all = zyr_tsd_find_all(buf.data(), c.total, c.type);
        EXPECT_EQ(zyr_list_length(all), c.all) << c.total << "/" << c.type;
        zyr_list_free(all);
    }
    EXPECT_EQ(zyr_tsd_find(nullptr, 25, 1), nullptr);

    // Fields read through the packed record at unaligned offsets.
    zyr_list_t *ones = zyr_tsd_find_all(buf.data(), buf.size(), 1);
    ASSERT_EQ(zyr_list_length(ones), 2u);
    zyr_tsd_t *second = (zyr_tsd_t *)ones->next->data;
    EXPECT_EQ((uint8_t *)second, buf.data() + 16);
    EXPECT_EQ(zyr_test::value_of(second->type), 1);
    EXPECT_EQ(zyr_test::value_of(second->size), 3u);
    EXPECT_EQ(second->data[2], 0x5A);
    zyr_list_free(ones);
}

TEST(ZyrTsdTest, OversizedSizeFieldStopsTheWalk) {
    auto buf = records({{1, 2}, {9, 1}, {2, 2}});
    // Record 9 claims more bytes than the buffer holds: record 2 is never examined.
    uint32_t huge = 0xFFFFFFFFu;
    memcpy(buf.data() + 8 + 2, &huge, 4);
    EXPECT_NE(zyr_tsd_find(buf.data(), buf.size(), 1), nullptr);
    EXPECT_EQ(zyr_tsd_find(buf.data(), buf.size(), 9), nullptr);
    EXPECT_EQ(zyr_tsd_find(buf.data(), buf.size(), 2), nullptr);
    uint32_t one_past = 1 + 6 + 2 + 1; // runs one byte past the end
    memcpy(buf.data() + 8 + 2, &one_past, 4);
    EXPECT_EQ(zyr_tsd_find(buf.data(), buf.size(), 9), nullptr);
    uint32_t exact = 1 + 6 + 2;
    memcpy(buf.data() + 8 + 2, &exact, 4); // now swallows the last record as its data
    EXPECT_NE(zyr_tsd_find(buf.data(), buf.size(), 9), nullptr);
    EXPECT_EQ(zyr_tsd_find(buf.data(), buf.size(), 2), nullptr);
}

} // namespace
