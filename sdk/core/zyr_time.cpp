/*
 * RFC 822 and "yymmdd" time texts. Names of days and months come from fixed
 * English tables rather than strftime/strptime, so the texts do not change
 * with the process locale (the GUI toolkit sets it from the environment).
 * Local time and its offset come from localtime_r and tm_gmtoff.
 */
#include "sdk/core/zyr_time.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "sdk/core/zyr_log.h"

// Converts between epoch seconds and two text forms. The writer splits the time with localtime_r
// and prints it from fixed name tables. The RFC 822 reader steps a cursor through the text with
// small helpers, checks the ranges, and only then computes the time in UTC and applies the written
// offset. The simplified reader shares the digit, century and month-length helpers but interprets
// the day in local time. Neither conversion holds state of its own, though local results depend on
// the process time zone.
#define LOG_TAG "zyr_common"

namespace {

// Indexed by tm_wday, so Sunday must stay first.
const char *const k_days[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const k_months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const k_month_names[12] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

bool s_is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool s_is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Takes the cursor by reference, as the other readers here do, so each one continues where the
// last stopped.
void s_skip_space(const char *&p) {
    while (s_is_space(*p))
        p++;
}

/* Reads between min and max digits. */
bool s_digits(const char *&p, int min, int max, int *out) {
    // The cursor and the output change only on success. With max 2, "123" yields 12 and leaves "3"
    // for the caller to reject. Callers ask for at most four digits, so the value cannot overflow.
    int n = 0, v = 0;
    while (n < max && s_is_digit(p[n])) {
        v = v * 10 + (p[n] - '0');
        n++;
    }
    if (n < min)
        return false;
    p += n;
    *out = v;
    return true;
}

bool s_ieq_prefix(const char *p, const char *word, size_t n) {
    // The first difference ends the loop, and the terminator of a short text is such a difference,
    // so nothing beyond it is read.
    for (size_t i = 0; i < n; i++) {
        char a = p[i], b = word[i];
        if (a >= 'A' && a <= 'Z')
            a = (char)(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = (char)(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

/* English month name or its three-letter abbreviation, any letter case. */
bool s_month(const char *&p, int *month) {
    // Full names come first: if "Mar" were tried before "March", "ch" would be left over and the
    // caller's check for a space would fail.
    for (int m = 0; m < 12; m++) {
        size_t full = strlen(k_month_names[m]);
        if (s_ieq_prefix(p, k_month_names[m], full)) {
            p += full;
            *month = m;
            return true;
        }
    }
    for (int m = 0; m < 12; m++)
        if (s_ieq_prefix(p, k_months[m], 3)) {
            p += 3;
            *month = m;
            return true;
        }
    return false;
}

// Here month counts from 0, as in tm_mon. The century rule makes February 29 days long in 2000 but
// 28 in 1900.
int s_days_in_month(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 1 && leap ? 29 : days[month];
}

// Two-digit years turn at 68: 68 is 2068 and 69 is 1969.
int s_century_year(int yy) {
    return yy <= 68 ? 2000 + yy : 1900 + yy;
}

bool s_parse_rfc822(const char *p, int64_t *out) {
    int day, month, year, hh, mm, ss, oh, om;
    s_skip_space(p);
    if (!s_digits(p, 1, 2, &day))
        return false;
    if (!s_is_space(*p))
        return false;
    s_skip_space(p);
    if (!s_month(p, &month) || !s_is_space(*p))
        return false;
    s_skip_space(p);
    // Remembers where the year starts, because the number of digits written decides its meaning:
    // "24" becomes 2024, while "0024" stays the year 24.
    const char *ys = p;
    if (!s_digits(p, 1, 4, &year) || !s_is_space(*p))
        return false;
    if (p - ys <= 2)
        year = s_century_year(year);
    s_skip_space(p);
    // Each comparison fails on the terminator and ends the chain, so the cursor is not read beyond
    // the end of a short text.
    if (!s_digits(p, 2, 2, &hh) || *p++ != ':' || !s_digits(p, 2, 2, &mm) || *p++ != ':' ||
        !s_digits(p, 2, 2, &ss))
        return false;
    if (!s_is_space(*p))
        return false;
    s_skip_space(p);
    // This may step over the terminator, but then sign is neither '+' nor '-' and the next test
    // returns before p is used.
    char sign = *p++;
    if ((sign != '+' && sign != '-') || !s_digits(p, 2, 2, &oh) || !s_digits(p, 2, 2, &om))
        return false;
    s_skip_space(p);
    if (*p)
        return false;
    // Second 60 is allowed for leap seconds; timegm carries it into the next minute. The day is
    // checked here because timegm would silently turn 31 April into 1 May.
    if (day < 1 || day > s_days_in_month(year, month) || hh > 23 || mm > 59 || ss > 60)
        return false;
    if ((sign == '+' && oh > 14) || (sign == '-' && oh > 12) || om > 59)
        return false;
    struct tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = hh;
    tm.tm_min = mm;
    tm.tm_sec = ss;
    // The fields are first taken as if they were UTC, then the offset is removed. "15 Mar 2024
    // 14:02:09 +0300" is 11:02:09 UTC, which gives 1710500529.
    int64_t t = (int64_t)timegm(&tm);
    int64_t offset = (int64_t)oh * 3600 + om * 60;
    t = sign == '+' ? t - offset : t + offset;
    if (t <= 0) // the moment itself must lie after the epoch, whatever zone wrote it
        return false;
    *out = t;
    return true;
}

} // namespace

extern "C" {

int zyr_time_to_str_rfc822(char *buffer, size_t size, zyr_time_t time) {
    zyr_return_val_if_fail(buffer, -1);
    struct tm tm;
    time_t t = (time_t)time;
    // Values above INT64_MAX would turn negative in time_t and print as dates before the epoch.
    if (time > (zyr_time_t)INT64_MAX || !localtime_r(&t, &tm)) {
        log_it(ZYR_LOG_ERROR, "Can't convert UNIX timestamp %llu", (unsigned long long)time);
        return -2;
    }
    // The date is built aside, so the caller's buffer stays untouched when it is too small.
    char date[64];
    int n = snprintf(date, sizeof date, "%s, %02d %s %04lld %02d:%02d:%02d", k_days[tm.tm_wday], tm.tm_mday,
                     k_months[tm.tm_mon], (long long)tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    if (n < 0 || (size_t)n >= size) {
        log_it(ZYR_LOG_ERROR, "Can't print formatted time in string");
        return -1;
    }
    memcpy(buffer, date, (size_t)n + 1);
    // The date and its terminator fill the buffer exactly, so the offset is left out. For a
    // four-digit year this is size 26, returning 25.
    if ((size_t)n + 1 == size)
        return n;
    long off_min = tm.tm_gmtoff / 60;
    // The sign is printed separately and the value made positive, so hours and minutes carry no
    // minus of their own: -12600 seconds become 210 minutes and print as "-0330".
    char sign = off_min >= 0 ? '+' : '-';
    if (off_min < 0)
        off_min = -off_min;
    // snprintf cuts and terminates the offset if space is short but still reports its full length,
    // so a result of size or more means the text was cut.
    int m = snprintf(buffer + n, size - (size_t)n, " %c%02ld%02ld", sign, off_min / 60, off_min % 60);
    return m < 0 ? n : n + m;
}

int zyr_nanotime_to_str_rfc822(char *buffer, size_t size, zyr_nanotime_t nanotime) {
    // Integer division drops the fraction of a second.
    return zyr_time_to_str_rfc822(buffer, size, nanotime / 1000000000ull);
}

// 0 can serve as the failure value because the parser refuses times at or before the epoch.
zyr_time_t zyr_time_from_str_rfc822(const char *text) {
    zyr_return_val_if_fail(text, 0);
    int64_t t;
    if (!s_parse_rfc822(text, &t)) {
        log_it(ZYR_LOG_ERROR, "Invalid timestamp \"%s\", expected RFC822 string", text);
        return 0;
    }
    return (zyr_time_t)t;
}

zyr_time_t zyr_time_from_str_simplified(const char *text) {
    zyr_return_val_if_fail(text, 0);
    const char *p = text;
    int yy, mm, dd;
    // The month is checked in the same chain because it is used as a table index further down.
    bool ok = s_digits(p, 2, 2, &yy) && s_digits(p, 2, 2, &mm) && s_digits(p, 2, 2, &dd) && !*p && mm >= 1 &&
              mm <= 12;
    // When parsing failed early, yy may not have been set, so a fixed 0 takes its place.
    int year = s_century_year(ok ? yy : 0);
    ok = ok && dd >= 1 && dd <= s_days_in_month(year, mm - 1);
    if (!ok) {
        log_it(ZYR_LOG_ERROR, "Invalid timestamp \"%s\", expected simplified string \"yy\"mm\"dd", text);
        return 0;
    }
    struct tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = mm - 1;
    tm.tm_mday = dd;
    tm.tm_sec = 1;
    // Lets mktime decide whether daylight saving applies on that day; a fixed value could shift
    // the result by an hour.
    tm.tm_isdst = -1;
    time_t t = mktime(&tm);
    // A day before the epoch passes the checks, for example "690101", read as 1969; its negative
    // time becomes 0, as does the -1 of a failed mktime.
    return t < 0 ? 0 : (zyr_time_t)t;
}

} // extern "C"
