/*
 * Small shared services of the JSON engine: its debug switch, the per-thread last error
 * text and locale-independent number conversions.
 */
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_internal.h"
#include "sdk/core/json/zyr_json_log.h"

namespace {
// Keeps a process-wide debug flag and a per-thread error text, and converts doubles to and from
// text under the C locale. The error buffer holds the first message noted until clear_error
// empties it, so the clearing has to precede an operation whose own error is wanted.
bool s_debug_more = false;
thread_local char s_last_error[256];
locale_t s_c_locale()
{
    // Made once on first use and shared by all threads; a failed creation is kept too, and callers
    // then use the current locale.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return loc;
}
}  // namespace

namespace zyr_json_detail {

bool debug_on() { return s_debug_more; }

void note_error(const char *fmt, ...)
{
    // The first error wins, so a later, more general message cannot hide the cause.
    if (s_last_error[0]) return;
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(s_last_error, sizeof(s_last_error), fmt, ap);
    va_end(ap);
}

void clear_error() { s_last_error[0] = 0; }

const char *utf8_fault_text(int fault)
{
    switch (fault) {
    case UTF8_BAD_START: return "a byte that starts no character";
    case UTF8_CUT_SHORT: return "a sequence cut short";
    case UTF8_OVERLONG: return "an overlong form";
    case UTF8_SURROGATE: return "an encoded UTF-16 surrogate";
    case UTF8_TOO_LARGE: return "a code point above U+10FFFF";
    default: return "a malformed sequence";
    }
}

double c_strtod(const char *s, char **end)
{
    locale_t loc = s_c_locale();
    return loc ? strtod_l(s, end, loc) : strtod(s, end);
}

int format_double(char *buf, size_t size, const char *fmt, double v)
{
    locale_t loc = s_c_locale();
    // uselocale affects the calling thread only; without the restore below, that thread would stay
    // in the C locale.
    locale_t old = loc ? uselocale(loc) : (locale_t)0;
    int n = snprintf(buf, size, fmt, v);
    if (loc) uselocale(old);
    return n;
}

}  // namespace zyr_json_detail

extern "C" {

void zyr_json_set_debug(bool on) { s_debug_more = on; }
bool zyr_json_get_debug(void) { return s_debug_more; }
const char *zyr_json_get_last_error(void) { return s_last_error; }

}  // extern "C"
