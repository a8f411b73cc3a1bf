/*
 * Checks the text form of 128-bit identifiers, the uniqueness of generated 64-bit ids and the
 * random-byte filler. The text tests feed the writer's output back to the reader, then try
 * malformed strings and look at both the flag and the value. The generator test gathers ids from
 * several threads and compares them only after all threads have joined. The nonce test puts marker
 * bytes around the requested range to catch a write outside it.
 */
#include "sdk/core/zyr_uuid.h"

#include "log_capture_b.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ZyrUuidTest, GuuidTextRoundTrip) {
    zyr_guuid_t g = {0x0123456789ABCDEFull, 0xFEDCBA9876543210ull};
    zyr_guuid_str_t s = zyr_guuid_to_hex_str_(g);
    EXPECT_STREQ(s.s, "0x0123456789ABCDEFFEDCBA9876543210");
    bool ok = false;
    zyr_guuid_t back = zyr_guuid_from_hex_str(s.s, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(back.first, g.first);
    EXPECT_EQ(back.second, g.second);
    EXPECT_STREQ(zyr_guuid_to_hex_str_({0, 1}).s, "0x00000000000000000000000000000001");
}

TEST(ZyrUuidTest, GuuidReaderRefusesMalformedText) {
    const std::string zeros(32, '0');
    struct Case {
        std::string text;
        bool ok;
        uint64_t first, second;
    } cases[] = {
        {"0x" + zeros, true, 0, 0},
        {"0xffffffffffffffff0000000000000002", true, UINT64_MAX, 2},
        {"0x" + zeros.substr(1), false, 0, 0},
        {"0x" + zeros + "0", false, 0, 0},
        {"0X" + zeros, false, 0, 0},
        {"00" + zeros, false, 0, 0},
        {"0x" + zeros.substr(2) + "g0", false, 0, 0},
        {"0x0000000000000001-000000000000001", false, 0, 0},
        {"0x 000000000000001000000000000000", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto &c : cases) {
        LogCaptureB log;
        // The flag starts as the opposite of the expected answer, so a reader that never sets it
        // fails the row.
        bool ok = !c.ok;
        zyr_guuid_t g = zyr_guuid_from_hex_str(c.text.c_str(), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(g.first, c.first) << c.text;
        EXPECT_EQ(g.second, c.second) << c.text;
    }
    bool ok = true;
    zyr_guuid_t g = zyr_guuid_from_hex_str(nullptr, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(g.first | g.second, 0u);
    zyr_guuid_from_hex_str("junk", nullptr); // no ok pointer: no crash
}

TEST(ZyrUuidTest, GeneratedValuesAreDistinctAcrossThreads) {
    // Same second, many threads: the shared counter keeps values apart.
    constexpr int threads = 4, per = 2000;
    // The outer vector gets its full size before the threads start, and each thread appends only
    // to its own element, so no lock is needed.
    std::vector<std::vector<uint64_t>> ids(threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; t++)
        pool.emplace_back([&ids, t] {
            for (int i = 0; i < per; i++)
                ids[t].push_back(zyr_uuid_generate_uint64());
        });
    for (auto &th : pool)
        th.join();
    // A set drops duplicates, so one repeated id would leave fewer than 4 * 2000 = 8000 entries.
    std::set<uint64_t> all;
    for (auto &v : ids)
        all.insert(v.begin(), v.end());
    EXPECT_EQ(all.size(), (size_t)threads * per);
}

TEST(ZyrUuidTest, Nonces) {
    uint8_t a[40], b[40];
    zyr_uuid_generate_nonce(a, sizeof a);
    zyr_uuid_generate_nonce(b, sizeof b);
    EXPECT_NE(memcmp(a, b, sizeof a), 0);
    uint8_t guard[8];
    memset(guard, 0xAB, sizeof guard);
    zyr_uuid_generate_nonce(guard, 3); // writes exactly the asked size
    EXPECT_EQ(guard[3], 0xAB);
    zyr_uuid_generate_nonce(guard + 4, 0);
    EXPECT_EQ(guard[4], 0xAB);
    zyr_uuid_generate_nonce(nullptr, 16);
    uint8_t big[1000];
    memset(big, 0, sizeof big);
    zyr_uuid_generate_nonce(big, sizeof big); // longer than one SHAKE128 block
    // The buffer was zeroed first, so a part left unfilled shows up as a long run of zeros. Eight
    // random zero bytes in a row are too unlikely to matter.
    int zero_run = 0, worst = 0;
    for (uint8_t x : big) {
        zero_run = x ? 0 : zero_run + 1;
        worst = std::max(worst, zero_run);
    }
    EXPECT_LT(worst, 8);
}

} // namespace
