/*
 * Checks a writer and two readers of date text: an RFC 822 style form with a numeric offset, and a
 * six-digit year, month and day form. The time zone is process-wide state, so each case sets it
 * through a scoped guard before converting and gets the old one back at the end. The readers
 * return 0 for refused text, which is why only times after the epoch count as valid. One case
 * feeds the writer's text to the reader in several zones.
 */
#include "sdk/core/zyr_time.h"

#include "log_capture_b.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Runs the body with TZ set to the given zone and restores the previous one.
class ScopedTz {
public:
    explicit ScopedTz(const char *tz) {
        // The old value is copied before setenv, which may invalidate the pointer from getenv.
        // m_had tells an unset variable from an empty one, so the destructor can restore either
        // state.
        const char *old = getenv("TZ");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("TZ", tz, 1);
        // Makes the C library reread TZ; changing the environment alone does not guarantee that.
        tzset();
    }
    ~ScopedTz() {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    std::string m_old;
};

// The size may be cut below the local buffer to test truncation but must not exceed its 64 bytes.
// A failure turns into text such as ERR-1, which matches no expected date.
std::string write(zyr_time_t t, size_t size = 64) {
    char buf[64];
    int n = zyr_time_to_str_rfc822(buf, size, t);
    return n < 0 ? "ERR" + std::to_string(n) : std::string(buf);
}

TEST(TimeTextTest, WriterInUtcAndWestOfUtc) {
    {
        ScopedTz tz("UTC0");
        EXPECT_EQ(write(0), "Thu, 01 Jan 1970 00:00:00 +0000");
        EXPECT_EQ(write(1710511329), "Fri, 15 Mar 2024 14:02:09 +0000");
        char buf[64];
        // The fraction of 999999999 ns is dropped, not rounded up, so the second stays 09. The
        // length 31 leaves out the terminator.
        EXPECT_EQ(zyr_nanotime_to_str_rfc822(buf, sizeof buf, 1710511329999999999ull), 31);
        EXPECT_STREQ(buf, "Fri, 15 Mar 2024 14:02:09 +0000");
    }
    {
        ScopedTz tz("XST+05:30"); // 5h30 west of UTC
        EXPECT_EQ(write(0), "Wed, 31 Dec 1969 18:30:00 -0530");
    }
    {
        ScopedTz tz("MSK-3");
        // This time is 10800 seconds before the one used for UTC, so three hours east the clock
        // shows the same 14:02:09.
        EXPECT_EQ(write(1710500529), "Fri, 15 Mar 2024 14:02:09 +0300");
    }
}

TEST(TimeTextTest, WriterIgnoresTheProcessLocale) {
    ScopedTz tz("UTC0");
    // A later setlocale call may overwrite the returned string, so it is copied before the loop.
    const char *prev = setlocale(LC_TIME, nullptr);
    std::string saved = prev ? prev : "C";
    // Any installed non-English locale would change strftime's names; ours must not.
    for (const char *loc : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "C.UTF-8"}) {
        // Null means the locale is not installed, and it is skipped.
        if (setlocale(LC_TIME, loc)) {
            EXPECT_EQ(write(0), "Thu, 01 Jan 1970 00:00:00 +0000") << loc;
        }
    }
    setlocale(LC_TIME, saved.c_str());
}

TEST(TimeTextTest, WriterBufferSizes) {
    ScopedTz tz("UTC0");
    LogCaptureB log;
    char buf[40];
    EXPECT_EQ(zyr_time_to_str_rfc822(buf, 32, 0), 31);
    EXPECT_STREQ(buf, "Thu, 01 Jan 1970 00:00:00 +0000");
    EXPECT_EQ(log.problems(), 0u);
    // The date part has 25 characters and needs 26 bytes with its terminator, so sizes 20 and 25
    // both fail.
    EXPECT_EQ(zyr_time_to_str_rfc822(buf, 20, 0), -1);
    EXPECT_TRUE(log.contains("Can't print formatted time in string"));
    EXPECT_EQ(zyr_time_to_str_rfc822(buf, 25, 0), -1);
    // The date part fills the buffer exactly: its length, no offset part.
    EXPECT_EQ(zyr_time_to_str_rfc822(buf, 26, 0), 25);
    EXPECT_STREQ(buf, "Thu, 01 Jan 1970 00:00:00");
    // Only the offset part is cut: the whole length is still reported.
    EXPECT_EQ(zyr_time_to_str_rfc822(buf, 29, 0), 31);
    // 28 characters fit beside the terminator: the 25 of the date and the first three of the
    // offset part.
    EXPECT_STREQ(buf, "Thu, 01 Jan 1970 00:00:00 +0");
    log.clear();
    EXPECT_EQ(zyr_time_to_str_rfc822(buf, sizeof buf, UINT64_MAX), -2);
    EXPECT_TRUE(log.contains("Can't convert UNIX timestamp"));
}

// The offset is subtracted from the written clock time: 17:02:09 +0300 and 11:02:09 -0300 both
// mean 14:02:09 UTC. Offsets of +1400 and -1200 are accepted, +1500 and -1300 are not. Two-digit
// years pick their century, so 24 is 2024 and 85 is 1985. A leading weekday is refused.
TEST(TimeTextTest, ReaderAcceptsAndRefuses) {
    ScopedTz tz("UTC0");
    const zyr_time_t march15 = 1710511329; // 15 Mar 2024 14:02:09 UTC
    struct Case {
        const char *text;
        zyr_time_t expect; // 0: refused with one error
    } cases[] = {
        {"15 Mar 2024 14:02:09 +0000", march15},
        {"15 Mar 2024 17:02:09 +0300", march15},
        {"15 Mar 2024 11:02:09 -0300", march15},
        {"15 mar 2024 14:02:09 +0000", march15},
        {"15 MARCH 2024 14:02:09 +0000", march15},
        {"  15  Mar  2024  14:02:09  +0000", march15},
        {"15 Mar 24 14:02:09 +0000", march15},
        {"15 Mar 85 00:00:00 +0000", 479692800},
        {"01 Jan 1970 00:00:01 +0000", 1},
        {"29 Feb 2024 00:00:00 +1400", 1709114400},
        {"01 Jan 2000 00:00:00 -1200", 946728000},
        {"15 Mar 2024 14:02:09 +1500", 0},
        {"15 Mar 2024 14:02:09 -1300", 0},
        {"15 Mar 2024 14:02:09 +0060", 0},
        {"Fri, 15 Mar 2024 14:02:09 +0300", 0},
        {"15 Mar 2024 14:02:09", 0},
        {"15 Mar 2024 14:02:09 0300", 0},
        {"15 Mar 2024 14:02:09 +030", 0},
        {"15 Mar 2024 14:02:09 +03000", 0},
        {"15 Mar 2024 14:02:09 +0300 x", 0},
        {"15 Mar 2024 14:02 +0300", 0},
        {"15 Mar 2024 24:00:00 +0000", 0},
        {"15 Mak 2024 14:02:09 +0000", 0},
        {"30 Feb 2024 00:00:00 +0000", 0},
        {"00 Mar 2024 00:00:00 +0000", 0},
        {"001 Mar 2024 00:00:00 +0000", 0},
        {"01 Jan 1970 00:00:00 +0000", 0},      // not positive
        {"01 Jan 1970 00:30:00 +0100", 0},      // the offset carries it before the epoch
        {"31 Dec 1969 23:59:59 +0000", 0},
        {"", 0},
        {"15", 0},
    };
    for (const auto &c : cases) {
        LogCaptureB log;
        EXPECT_EQ(zyr_time_from_str_rfc822(c.text), c.expect) << c.text;
        EXPECT_EQ(log.problems(), c.expect ? 0u : 1u) << c.text;
    }
    LogCaptureB log;
    EXPECT_EQ(zyr_time_from_str_rfc822(nullptr), 0u);
    EXPECT_TRUE(log.contains("Sanity check error"));
}

// The writer's text without its weekday reads back to the same second, in
// any zone (the offset carries the zone).
TEST(TimeTextTest, WriterTextReadsBack) {
    for (const char *zone : {"UTC0", "XST+05:30", "MSK-3", "NPT-05:45"}) {
        ScopedTz tz(zone);
        // The values include the smallest accepted time, a leap day in 2000 and the last second of
        // 2099, which exceeds a signed 32-bit count.
        for (zyr_time_t t : {(zyr_time_t)1, (zyr_time_t)86399, (zyr_time_t)951782400, (zyr_time_t)1710511329,
                             (zyr_time_t)4102444799}) {
            std::string s = write(t);
            ASSERT_EQ(s.size(), 31u) << s;
            // Skips the weekday, comma and space, five characters in all. West of UTC, time 1 is
            // written with a 1969 date and still reads back, since the sign is judged after the
            // offset is applied.
            EXPECT_EQ(zyr_time_from_str_rfc822(s.c_str() + 5), t) << zone << " " << s;
        }
    }
}

TEST(TimeTextTest, SimplifiedForm) {
    ScopedTz tz("XST+05:30");
    struct tm tm = {};
    // Years count from 1900 and months from 0, so this is 15 Mar 2024. With tm_isdst at -1, mktime
    // works out daylight saving itself.
    tm.tm_year = 124;
    tm.tm_mon = 2;
    tm.tm_mday = 15;
    tm.tm_isdst = -1;
    zyr_time_t midnight = (zyr_time_t)mktime(&tm);
    // Accepted dates give one second past local midnight. 29 Feb is 15 days before 15 Mar in a
    // leap year, hence the subtraction.
    struct Case {
        const char *text;
        zyr_time_t expect;
    } cases[] = {
        {"240315", midnight + 1},
        {"240229", midnight + 1 - 15 * 86400},
        {"2403150", 0},
        {"24031", 0},
        {"241315", 0},
        {"240001", 0},
        {"240230", 0},
        {"240300", 0},
        {"24-315", 0},
        {" 240315", 0},
        {"", 0},
        {"690101", 0}, // 1969 in a zone west of UTC: before the epoch
    };
    for (const auto &c : cases) {
        LogCaptureB log;
        EXPECT_EQ(zyr_time_from_str_simplified(c.text), c.expect) << c.text;
        // 690101 is well formed and refused for its time, so the message about the format is not
        // required there.
        if (c.expect == 0 && std::string(c.text) != "690101") {
            EXPECT_TRUE(log.contains("expected simplified string")) << c.text;
        }
    }
}

} // namespace
