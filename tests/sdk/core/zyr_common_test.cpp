// Hex/decimal text, field packing, error texts, gathered writes and interval timers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_hex_digit.h"
#include "sdk/core/zyr_strfuncs.h"

namespace {

// The log callback takes no user pointer, so the captured lines have to live in a global. It has
// no lock: tests that use it should log from one thread only.
std::vector<std::string> g_common_lines;
int common_hook(zyr_log_level, const char *line, size_t len)
{
    g_common_lines.emplace_back(line, len);
    return 0;
}

// Captures log output for one scope. The destructor puts back the earlier hook and level even when
// an ASSERT leaves the test early. All instances share g_common_lines and each one clears it on
// construction, so two must not be nested.
struct CommonLogCapture {
    CommonLogCapture()
    {
        // Lines left by an earlier test would otherwise satisfy has() in this one.
        g_common_lines.clear();
        prev = zyr_log_set_print_callback(common_hook);
        level = zyr_log_level_get();
        // The lowest level is set so that the warnings looked for below are not filtered out by
        // whatever level was in force.
        zyr_log_level_set(ZYR_LOG_DEBUG);
    }
    ~CommonLogCapture()
    {
        zyr_log_set_print_callback(prev);
        zyr_log_level_set(level);
    }
    // Matches any part of a line, so callers can leave out the time stamp, which changes from run
    // to run.
    bool has(const std::string &s) const
    {
        for (auto &l : g_common_lines)
            if (l.find(s) != std::string::npos)
                return true;
        return false;
    }
    zyr_log_print_callback_t prev;
    zyr_log_level level;
};

TEST(CommonHexTest, Bin2Hex)
{
    char out[16];
    const uint8_t b[] = {0x0A, 0xFF, 0x00, 0x9c};
    EXPECT_EQ(zyr_bin2hex(out, b, 4), 4u);
    EXPECT_STREQ(out, "0AFF009C");
    // The filler makes the terminator visible: a count of zero still writes an empty string, while
    // null arguments return 0 and leave the buffer alone.
    memset(out, 'x', sizeof(out));
    EXPECT_EQ(zyr_bin2hex(out, b, 0), 0u);
    EXPECT_STREQ(out, "");
    memset(out, 'x', sizeof(out));
    EXPECT_EQ(zyr_bin2hex(out, nullptr, 2), 0u);
    EXPECT_EQ(zyr_bin2hex(nullptr, b, 2), 0u);
    EXPECT_EQ(out[0], 'x');
}

TEST(CommonHexTest, Hex2Bin)
{
    // The return value is the number of digits taken, not of bytes written: "0AFF" gives 4 for two
    // bytes. With an odd count the first digit stands alone, so "abc" becomes 0A BC.
    struct {
        const char *in;
        ssize_t len;
        std::vector<uint8_t> out;
    } cases[] = {
        {"0AFF", 4, {0x0A, 0xFF}}, {"0aff", 4, {0x0A, 0xFF}}, {"abc", 3, {0x0A, 0xBC}},
        {"0g", 2, {0x10}},  // 'g' is not refused: it maps to 16
        {"7", 1, {0x07}},
    };
    for (auto &c : cases) {
        uint8_t out[8];
        memset(out, 0xEE, sizeof(out));
        EXPECT_EQ(zyr_hex2bin(out, c.in, c.len), c.len) << c.in;
        EXPECT_EQ(std::vector<uint8_t>(out, out + c.out.size()), c.out) << c.in;
        EXPECT_EQ(out[c.out.size()], 0xEE) << c.in;
    }
    uint8_t out[4] = {1, 2, 3, 4};
    EXPECT_EQ(zyr_hex2bin(out, "ab", 0), 0);
    // A length of zero or less comes back as it was given and nothing is written, so a caller must
    // not take the result for a byte count without looking at its sign.
    EXPECT_EQ(zyr_hex2bin(out, "ab", -3), -3);
    EXPECT_EQ(zyr_hex2bin(nullptr, "ab", 2), 0);
    EXPECT_EQ(zyr_hex2bin(out, nullptr, 2), 0);
    EXPECT_EQ(out[0], 1);
}

// The one hex-digit reader: the digit values, and for every byte the same answer as the
// ASCII class table and the hex-string test, which read through it.
TEST(CommonHexTest, OneDigitReader)
{
    // Being usable in static_assert, the reader is a constant expression, and it answers -1 for a
    // character that is no digit.
    static_assert(zyr_hex_digit('f') == 15 && zyr_hex_digit('G') == -1);
    const std::string digits = "0123456789abcdef", upper = "ABCDEF";
    for (size_t i = 0; i < digits.size(); i++)
        EXPECT_EQ(zyr_hex_digit(digits[i]), (int)i) << digits[i];
    for (size_t i = 0; i < upper.size(); i++)
        EXPECT_EQ(zyr_hex_digit(upper[i]), (int)i + 10) << upper[i];
    // The range covers a byte both ways it can arrive as an int: 128 to 255 when unsigned, -128 to
    // -1 when it comes from a signed char.
    for (int c = -128; c < 256; c++) {
        const char ch = (char)c;
        const bool digit = c > 0 && c < 128 && (digits + upper).find(ch) != std::string::npos;
        EXPECT_EQ(zyr_hex_digit(c) >= 0, digit) << c;
        EXPECT_EQ(zyr_ascii_is(ch, ZYR_ASCII_XDIGIT), zyr_hex_digit(ch) >= 0) << c;
        // Zero is left out because the string test takes it as the end of the text and answers 0,
        // although it is no hex digit.
        if (ch) {
            EXPECT_EQ(zyr_is_hex_string(&ch, 1) == 0, zyr_hex_digit(ch) >= 0) << c;
        }
    }
}

TEST(CommonHexTest, IsHexString)
{
    // The answer 0 means that every character read is a hex digit, 1 that a foreign one was found,
    // and -1 that the pointer is null or the length zero. Used as a boolean, it would read the
    // wrong way round.
    EXPECT_EQ(zyr_is_hex_string("12ab", 2), 0);
    EXPECT_EQ(zyr_is_hex_string("12abEF", 6), 0);
    EXPECT_EQ(zyr_is_hex_string("12x", 3), 1);
    EXPECT_EQ(zyr_is_hex_string("12", 10), 0);  // stops at the end of a shorter text
    EXPECT_EQ(zyr_is_hex_string("", 5), 0);
    EXPECT_EQ(zyr_is_hex_string(nullptr, 3), -1);
    EXPECT_EQ(zyr_is_hex_string("12", 0), -1);
}

TEST(CommonNumberTest, ItoaUtoa)
{
    // The smallest value has no positive counterpart in 64 bits, so simply negating it before
    // printing would overflow.
    EXPECT_STREQ(zyr_itoa_(INT64_MIN).s, "-9223372036854775808");
    EXPECT_STREQ(zyr_itoa_(INT64_MAX).s, "9223372036854775807");
    EXPECT_STREQ(zyr_itoa_(0).s, "0");
    EXPECT_STREQ(zyr_itoa_(-1).s, "-1");
    EXPECT_STREQ(zyr_utoa_(UINT64_MAX).s, "18446744073709551615");
    EXPECT_STREQ(zyr_utoa_(10).s, "10");
}

TEST(CommonNumberTest, DigitFromString)
{
    struct {
        const char *text;
        size_t size;
        std::vector<uint8_t> out;
    } cases[] = {
        {"0x1234", 2, {0x34, 0x12}},
        {"0x1234", 10, {0x34, 0x12, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"0X1234", 2, {0x34, 0x12}},
        {"4660", 2, {0x34, 0x12}},
        {"300x", 1, {0x2C}},       // stops at the first non-digit; lowest byte kept
        {"abc", 4, {0, 0, 0, 0}},  // not a number
        {"0xFFFFFFFFFFFFFFFF", 8, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    // The number is stored lowest byte first, cut or filled with zeros to the asked size. 4660 is
    // 0x1234 and gives 34 12; 300 is 0x12C, so one byte keeps 2C. The byte past the size must stay
    // as it was.
    for (auto &c : cases) {
        uint8_t out[12];
        memset(out, 0xEE, sizeof(out));
        zyr_digit_from_string(c.text, out, c.size);
        EXPECT_EQ(std::vector<uint8_t>(out, out + c.size), c.out) << c.text;
        EXPECT_EQ(out[c.size], 0xEE) << c.text;
    }
    uint8_t keep[2] = {7, 7};
    zyr_digit_from_string(nullptr, keep, 2);
    EXPECT_EQ(keep[0], 7);
}

TEST(CommonNumberTest, NodeAddressText)
{
    zyr_stream_node_addr_t a;
    // The 64 bits print as four groups of 16, highest first, each padded to four digits.
    a.uint64 = 0x1A2B000000000001ULL;
    EXPECT_STREQ(zyr_stream_node_addr_to_str_static_(a).s, "1A2B::0000::0000::0001");
    a.uint64 = UINT64_MAX;
    // Sixteen digits, three "::" separators and the terminator: 16 + 6 + 1 = 23.
    char buf[23];
    EXPECT_STREQ(zyr_stream_node_addr_to_str_static_(buf, a), "FFFF::FFFF::FFFF::FFFF");
}

TEST(CommonPackTest, SerializeMulty)
{
    CommonLogCapture cap;
    uint32_t a = 0x04030201, b = 0x08070605;
    uint8_t c = 9;
    // With a null target the function allocates the buffer and the caller frees it. The pairs of
    // pointer and size run up to ZYR_END_OF_LIST and must add up to the stated total, here 4 + 4 =
    // 8.
    uint8_t *buf = (uint8_t *)zyr_serialize_multy(nullptr, 8, &a, sizeof(a), &b, sizeof(b), ZYR_END_OF_LIST);
    ASSERT_NE(buf, nullptr);
    const uint8_t expect[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(memcmp(buf, expect, 8), 0);
    free(buf);

    // skipped pairs (NULL pointer, zero size) and a caller buffer
    uint8_t own[5] = {0};
    // The null pointer's 3 bytes do not count, nor does the pair of size zero, so 4 + 1 = 5
    // matches the total. The caller's own buffer is returned and must not be freed.
    EXPECT_EQ(zyr_serialize_multy(own, 5, (void *)nullptr, (uint64_t)3, &a, sizeof(a), &c, (uint64_t)0, &c,
                                  sizeof(c), ZYR_END_OF_LIST),
              own);
    EXPECT_EQ(own[0], 1);
    EXPECT_EQ(own[4], 9);

    // The total must match exactly: 4 + 4 + 1 = 9 is too much for 8, and 4 + 3 = 7 in the next
    // call is too little. The captured lines are cleared between calls so that one message cannot
    // pass for the next.
    g_common_lines.clear();
    EXPECT_EQ(zyr_serialize_multy(nullptr, 8, &a, sizeof(a), &b, sizeof(b), &c, sizeof(c), ZYR_END_OF_LIST), nullptr);
    EXPECT_TRUE(cap.has(" [ERR] [zyr_common] Serialized data size mismatch"));
    g_common_lines.clear();
    EXPECT_EQ(zyr_serialize_multy(nullptr, 8, &a, sizeof(a), &b, (uint64_t)3, ZYR_END_OF_LIST), nullptr);
    EXPECT_TRUE(cap.has("Serialized data size mismatch"));
    g_common_lines.clear();
    // A total of zero is stopped by the argument check, which logs a warning, and not by the size
    // comparison, which logs an error.
    EXPECT_EQ(zyr_serialize_multy(nullptr, 0, ZYR_END_OF_LIST), nullptr);
    EXPECT_TRUE(cap.has(" [WRN] [zyr_common] zyr_serialize_multy():"));
    EXPECT_TRUE(cap.has("; Sanity check error"));
}

// Sizes of any integer type are read right (the C++ forms widen them).
TEST(CommonPackTest, NarrowSizeArguments)
{
    uint32_t a = 0x04030201;
    uint16_t b = 0x0605;
    uint32_t four = 4;
    uint8_t *buf = (uint8_t *)zyr_serialize_multy(nullptr, 6, &a, four, &b, 2, ZYR_END_OF_LIST);
    ASSERT_NE(buf, nullptr);
    const uint8_t expect[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(memcmp(buf, expect, 6), 0);
    uint32_t a2 = 0;
    uint16_t b2 = 0;
    EXPECT_EQ(zyr_deserialize_multy(buf, 6, &a2, 4, &b2, (short)2, ZYR_END_OF_LIST), 0);
    EXPECT_EQ(a2, a);
    EXPECT_EQ(b2, b);
    free(buf);
}

TEST(CommonPackTest, DeserializeMulty)
{
    CommonLogCapture cap;
    const uint8_t src[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    uint32_t a = 0, b = 0;
    // Using only 8 of the 10 bytes still succeeds; the rest is reported as a warning.
    EXPECT_EQ(zyr_deserialize_multy(src, 10, &a, sizeof(a), &b, sizeof(b), ZYR_END_OF_LIST), 0);
    EXPECT_EQ(a, 0x04030201u);
    EXPECT_EQ(b, 0x08070605u);
    EXPECT_TRUE(cap.has(" [WRN] [zyr_common] Unprocessed 2 bytes after deserialization"));

    a = b = 0;
    uint64_t c = 0;
    // The pieces are read in order: a takes 4 bytes, then c would reach 4 + 8 = 12 of 10 and the
    // call stops. After -2 the earlier targets already hold new values, so a caller must not treat
    // them as unchanged.
    EXPECT_EQ(zyr_deserialize_multy(src, 10, &a, sizeof(a), &c, sizeof(c), &b, sizeof(b), ZYR_END_OF_LIST), -2);
    EXPECT_EQ(a, 0x04030201u);  // filled before the failing piece
    EXPECT_EQ(c, 0u);
    EXPECT_TRUE(cap.has("Objects sizes exeed total buffer size: 12 > 10"));

    EXPECT_EQ(zyr_deserialize_multy(nullptr, 10, &a, sizeof(a), ZYR_END_OF_LIST), -1);
    EXPECT_EQ(zyr_deserialize_multy(src, 0, &a, sizeof(a), ZYR_END_OF_LIST), -1);
}

TEST(CommonSystemTest, ErrorTexts)
{
    EXPECT_STREQ(zyr_strerror_(ENOENT).s, strerror(ENOENT));
    EXPECT_STREQ(zyr_strerror_(987654).s, "Unknown error code 987654");
    // The code does not fit in 32 bits and is still printed whole.
    EXPECT_STREQ(zyr_strerror_(-5000000000LL).s, "Unknown error code -5000000000");
    char buf[256];
    EXPECT_STREQ(zyr_strerror_(buf, EACCES), strerror(EACCES));
    EXPECT_STREQ(zyr_str_ntstatus_(0xC0000001).s, "");
}

TEST(CommonSystemTest, Writev)
{
    CommonLogCapture cap;
    char path[] = "/tmp/zyr_writev_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    char x[] = "hello ", y[] = "world";
    struct iovec v[2] = {{x, 6}, {y, 5}};
    int err = 0;
    // The two pieces are written one after the other and the result is their sum, 6 + 5.
    EXPECT_EQ(zyr_writev(fd, "f", v, 2, &err), 11);
    char back[16] = {0};
    // pread names its offset, which matters because the write has left the file position at the
    // end.
    EXPECT_EQ(pread(fd, back, sizeof(back), 0), 11);
    EXPECT_STREQ(back, "hello world");
    close(fd);
    unlink(path);
    EXPECT_EQ(zyr_writev(fd, "f", v, 2, &err), -1);  // closed descriptor
    EXPECT_EQ(err, EBADF);
    EXPECT_EQ(zyr_writev(fd, "f", nullptr, 2, &err), -1);
    // A null error pointer is allowed, so callers who only need the result can leave it out.
    EXPECT_EQ(zyr_writev(fd, "f", v, 0, nullptr), -1);
    EXPECT_TRUE(cap.has(" [ERR] [zyr_common] Bad input data"));
}

// Runs on a thread other than the test's, so the counter behind arg has to be atomic and has to
// outlive the timer.
void tick(void *arg)
{
    *(std::atomic<int> *)arg += 1;
}

TEST(CommonTimerTest, PeriodicCallbackAndDelete)
{
    std::atomic<int> mine{0};
    zyr_interval_timer_t *t = zyr_interval_timer_create(10, tick, &mine);
    ASSERT_NE(t, nullptr);
    // The deadline only keeps a timer that never fires from hanging the test; normally the loop
    // ends after the third tick.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mine < 3 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(mine.load(), 3);
    EXPECT_EQ(zyr_interval_timer_delete(t), 0);
    // Read only after delete has returned. The 40 ms that follow are four periods, long enough for
    // a timer still running to show itself.
    int after = mine;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(mine.load(), after);  // no call after delete returned
    EXPECT_EQ(zyr_interval_timer_create(0, tick, &mine), nullptr);
    EXPECT_EQ(zyr_interval_timer_create(10, nullptr, &mine), nullptr);
}

// Shared by the test thread and the timer thread, hence the atomics. ret starts at 1 so that a
// delete that never ran cannot look like the expected 0.
struct SelfDelete {
    std::atomic<zyr_interval_timer_t *> timer{nullptr};
    std::atomic<int> calls{0};
    std::atomic<int> ret{1};
};
void self_delete(void *arg)
{
    auto *s = (SelfDelete *)arg;
    // Under load the first tick can come before the creator has stored the handle.
    while (!s->timer.load())
        std::this_thread::yield();
    // The old value of the counter is compared, so only the first call deletes; a later one would
    // not touch the handle again but would raise the count the test checks.
    if (s->calls++ == 0)
        s->ret = zyr_interval_timer_delete(s->timer.load());
}

TEST(CommonTimerTest, CallbackMayDeleteItsOwnTimer)
{
    SelfDelete s;
    s.timer = zyr_interval_timer_create(5, self_delete, &s);
    ASSERT_NE(s.timer.load(), nullptr);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (s.calls == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // calls rises before the delete returns, so this pause gives ret time to be stored. It also
    // spans six periods, in which a timer still alive would call again.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(s.calls.load(), 1);
    EXPECT_EQ(s.ret.load(), 0);
}

TEST(CommonAllocTest, OverflowCheckedCountsAndDup)
{
    // Both products exceed SIZE_MAX: about half of it times 4, and a quarter of it times 8. A
    // plain multiplication would wrap and ask for the wrong size.
    EXPECT_EQ(zyr_malloc_count(SIZE_MAX / 2, 4), nullptr);
    EXPECT_EQ(ZYR_REALLOC_COUNT(uint64_t, nullptr, SIZE_MAX / 4), nullptr);
    const char s[] = "abc";
    // The size of 4 includes the terminator, without which the comparison below would read past
    // the copy.
    char *d = ZYR_DUP_SIZE(char, s, 4);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d, "abc");
    // The macro also sets the variable to null, so the argument must be assignable.
    ZYR_DELETE(d);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(zyr_memdup(nullptr, 3), nullptr);
}

}  // namespace
