/*
 * Turns two forms of date-time text into seconds since 1970, and such seconds back into local time
 * text. Both parsers move a Cursor over the caller's characters from left to right, so their steps
 * must follow the order of the fields, and a mismatch ends the parse with false. The fields then
 * go through daysFromCivil, and the zone offset is subtracted to reach UTC. The output is written
 * only on success, so a caller's earlier value survives a failure.
 */
#include "app/json/rfc2822_date.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <strings.h>

namespace Zyr {

namespace {

// Borrows the characters, which must outlive it. Its methods test p against end before reading,
// because a string_view need not end in NUL.
struct Cursor {
    const char* p;
    const char* end;
    void skipBlanks()
    {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
    }
    // Up to `maxDigits` digits (at least `minDigits`).
    bool number(int minDigits, int maxDigits, int& out)
    {
        int n = 0;
        out = 0;
        // Digits beyond maxDigits stay unread for the caller's next step. The callers ask for four
        // at most, so out cannot overflow.
        while (p < end && n < maxDigits && *p >= '0' && *p <= '9') {
            out = out * 10 + (*p - '0');
            ++p;
            ++n;
        }
        return n >= minDigits;
    }
    bool take(char c)
    {
        if (p < end && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
};

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Days since 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    // The year is counted from March, which puts the leap day last; January and February belong to
    // the year before. 1970-01-01 becomes y 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 *
    // 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: -1
    // belongs to era -1, not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

}  // namespace

bool parseRfc2822(std::string_view text, long long& secondsSinceEpoch)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    Cursor c{text.data(), text.data() + text.size()};
    c.skipBlanks();
    // Optional day name.
    if (c.p < c.end && isAlpha(*c.p)) {
        if (c.end - c.p < 3 || !isAlpha(c.p[1]) || !isAlpha(c.p[2]))
            return false;
        // The three letters are only skipped: they are not checked against the day names or the
        // date.
        c.p += 3;
        if (!c.take(','))
            return false;
        c.skipBlanks();
    }
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!c.number(1, 2, day))
        return false;
    c.skipBlanks();
    // strncmp may read three characters, and there may be no NUL to stop it at the end of the
    // text.
    if (c.end - c.p < 3)
        return false;
    int month = -1;
    for (int i = 0; i < 12; ++i)
        if (std::strncmp(c.p, kMonths[i], 3) == 0)
            month = i + 1;
    if (month < 0)
        return false;
    c.p += 3;
    c.skipBlanks();
    if (!c.number(4, 4, year))
        return false;
    c.skipBlanks();
    if (!c.number(2, 2, hour) || !c.take(':') || !c.number(2, 2, minute))
        return false;
    // Without a second colon the seconds stay 0; with one, two digits must follow.
    if (c.take(':') && !c.number(2, 2, second))
        return false;
    c.skipBlanks();
    int offsetMinutes = 0;
    if (c.p < c.end && (*c.p == '+' || *c.p == '-')) {
        const int sign = *c.p == '+' ? 1 : -1;
        ++c.p;
        int hhmm = 0;
        const char* start = c.p;
        if (!c.number(4, 4, hhmm) || c.p - start != 4)
            return false;
        if (hhmm % 100 > 59)
            return false;
        offsetMinutes = sign * ((hhmm / 100) * 60 + hhmm % 100);
    } else {
        const char* start = c.p;
        while (c.p < c.end && isAlpha(*c.p))
            ++c.p;
        // A missing zone leaves this text empty and is refused like an unknown one. The comparison
        // is case-sensitive.
        const std::string zone(start, c.p);
        if (zone != "GMT" && zone != "UT" && zone != "UTC" && zone != "Z")
            return false;
    }
    c.skipBlanks();
    if (c.p != c.end)
        return false;
    static const int kDaysIn[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day < 1 || day > kDaysIn[month - 1] || (month == 2 && day == 29 && !leap) || hour > 23 || minute > 59 ||
        second > 60)
        return false;
    // A zone east of UTC is ahead of it, so its offset is taken away: 10:20:30 +0300 is 07:20:30
    // UTC. A second of 60 simply runs on into the next minute.
    secondsSinceEpoch = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400LL +
                        hour * 3600LL + minute * 60LL + second - offsetMinutes * 60LL;
    return true;
}

bool parseNodeDateTime(const std::string& text, long long& secondsSinceEpoch)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    Cursor c{text.data(), text.data() + text.size()};
    c.skipBlanks();
    // Gives the index of the name at the cursor, in any letter case, and steps past it; on a miss
    // gives -1 and leaves the cursor in place.
    auto word = [&c](const char* const* names, int count) {
        if (c.end - c.p < 3)
            return -1;
        for (int i = 0; i < count; ++i)
            if (strncasecmp(c.p, names[i], 3) == 0) {
                c.p += 3;
                return i;
            }
        return -1;
    };
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (word(kDays, 7) < 0 || !c.take(','))
        return false;
    c.skipBlanks();
    if (!c.number(1, 2, day))
        return false;
    c.skipBlanks();
    // A miss (-1) becomes 0, which is no month's number.
    const int month = word(kMonths, 12) + 1;
    if (month == 0)
        return false;
    c.skipBlanks();
    if (!c.number(1, 4, year))
        return false;
    c.skipBlanks();
    if (!c.number(1, 2, hour) || !c.take(':') || !c.number(1, 2, minute) || !c.take(':') || !c.number(1, 2, second))
        return false;
    if (day < 1 || day > 31 || hour > 23 || minute > 59 || second > 61)
        return false;
    c.skipBlanks();
    long long offsetMinutes = 0;
    if (c.p < c.end && (*c.p == '+' || *c.p == '-') && c.end - c.p >= 5) {
        const int sign = *c.p == '+' ? 1 : -1;
        const char* d = c.p + 1;
        offsetMinutes = sign * (((d[0] - '0') * 10 + (d[1] - '0')) * 60 + (d[2] - '0') * 10 + (d[3] - '0'));
    }
    secondsSinceEpoch = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400LL +
                        hour * 3600LL + minute * 60LL + second - offsetMinutes * 60;
    return true;
}

std::string localDateTimeOf(long long secondsSinceEpoch)
{
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    // localtime_r gives null when the year does not fit in tm_year.
    if (!localtime_r(&t, &local))
        return std::string();
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return buf;
}

// An empty text stays empty, since substr accepts a start equal to the size.
std::string localDateOf(long long secondsSinceEpoch) { return localDateTimeOf(secondsSinceEpoch).substr(0, 10); }

}  // namespace Zyr
