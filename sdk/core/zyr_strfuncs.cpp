/*
 * String functions. Character classes come from a fixed table, never from the locale.
 * Functions with several pointer arguments report each failed condition by number and
 * text (s_check_args) so that a log line says exactly which argument was missing.
 */
#include "sdk/core/zyr_strfuncs.h"
#include "sdk/core/zyr_hex_digit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "sdk/core/zyr_common.h"

// Builds one compile-time table of ASCII classes and uses it for trimming and name checks, next to
// helpers that allocate, copy, join, split and move C strings. Functions that build a text or a
// vector measure first, allocate once for the result, then fill it in a second pass. String
// vectors end with a null pointer, which counting, freeing and appending all rely on to find the
// end. Strings and vectors returned as new come from the malloc family and belong to the caller.
// Null arguments give a fixed fallback value, in some functions after a log line.
#define LOG_TAG "zyr_strfunc"

namespace {

// Sets the bits of the classes one code belongs to; a code usually has several. 'A' gets ALPHA,
// ALNUM, GRAPH, PRINT, UPPER and XDIGIT. Being constexpr, it can run while the table is built at
// compile time.
constexpr uint16_t s_class_of(int c)
{
    uint16_t v = 0;
    bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z', digit = c >= '0' && c <= '9';
    bool print = c >= 0x20 && c < 0x7F, graph = c > 0x20 && c < 0x7F;
    if (upper || lower)
        v |= ZYR_ASCII_ALPHA;
    if (upper || lower || digit)
        v |= ZYR_ASCII_ALNUM;
    if (digit)
        v |= ZYR_ASCII_DIGIT;
    if (c < 0x20 || c == 0x7F)
        v |= ZYR_ASCII_CNTRL;
    if (graph)
        v |= ZYR_ASCII_GRAPH;
    if (print)
        v |= ZYR_ASCII_PRINT;
    if (lower)
        v |= ZYR_ASCII_LOWER;
    if (upper)
        v |= ZYR_ASCII_UPPER;
    // Punctuation is what remains of the visible characters once letters and digits are taken out,
    // so it depends on the flags computed above.
    if (graph && !upper && !lower && !digit)
        v |= ZYR_ASCII_PUNCT;
    if (c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ')
        v |= ZYR_ASCII_SPACE;
    if (zyr_hex_digit(c) >= 0)
        v |= ZYR_ASCII_XDIGIT;
    return v;
}

// Computes the table in its constructor, so it can be a constexpr object. Codes from 128 up get 0
// and therefore fail every class test.
struct s_table {
    uint16_t v[256];
    constexpr s_table() : v()
    {
        for (int i = 0; i < 256; i++)
            v[i] = i < 128 ? s_class_of(i) : 0;
    }
};
constexpr s_table s_ascii;

// Reports every condition that holds: conds_text is the comma-separated source text of
// the conditions. Returns true when any holds.
bool s_check_args(const char *func, int line, const char *conds_text, std::initializer_list<bool> conds)
{
    // The text is cut in step with the list of results. With "!a_dest, !a_src" and {false, true},
    // the first piece is skipped and the log names #2 with "!a_src".
    bool any = false;
    size_t index = 0;
    const char *p = conds_text;
    for (bool c : conds) {
        index++;
        // piece at parenthesis depth 0
        const char *start = p;
        // Only a comma outside parentheses ends a piece, so a condition containing a call with
        // several arguments stays whole.
        int depth = 0;
        while (*p && !(*p == ',' && depth == 0)) {
            if (*p == '(')
                depth++;
            else if (*p == ')')
                depth--;
            p++;
        }
        const char *end = p;
        if (*p == ',')
            p++;
        // The cursor has already passed this piece, so skipping a condition that does not hold
        // keeps numbers and texts aligned.
        if (!c)
            continue;
        any = true;
        // A quiet log level suppresses only the message; the result is still true and the caller
        // still refuses the call.
        if (g_zyr_log_level > ZYR_LOG_WARNING)
            continue;
        while (start < end && (*start == ' ' || *start == '\t'))
            start++;
        while (end > start && (end[-1] == ' ' || end[-1] == '\t'))
            end--;
        if (end > start)
            _log_it(ZYR_LOG_WARNING, " [WRN] [zyr_strfunc] %s():%d; Assertion #%zu triggered: \"%.*s\"", func, line,
                    index, (int)(end - start), start);
        else
            _log_it(ZYR_LOG_WARNING, " [WRN] [zyr_strfunc] %s():%d; Assertion #%zu triggered", func, line, index);
    }
    return any;
}

}  // namespace

// Copies the compile-time values into the exported array, eight per S_ROW. The entries are
// constant expressions, so the array is ready before any dynamic initialisation runs.
const uint16_t zyr_ascii_table[256] = {
#define S_ROW(i) s_ascii.v[(i)], s_ascii.v[(i) + 1], s_ascii.v[(i) + 2], s_ascii.v[(i) + 3], s_ascii.v[(i) + 4], \
    s_ascii.v[(i) + 5], s_ascii.v[(i) + 6], s_ascii.v[(i) + 7]
    S_ROW(0),   S_ROW(8),   S_ROW(16),  S_ROW(24),  S_ROW(32),  S_ROW(40),  S_ROW(48),  S_ROW(56),
    S_ROW(64),  S_ROW(72),  S_ROW(80),  S_ROW(88),  S_ROW(96),  S_ROW(104), S_ROW(112), S_ROW(120),
    S_ROW(128), S_ROW(136), S_ROW(144), S_ROW(152), S_ROW(160), S_ROW(168), S_ROW(176), S_ROW(184),
    S_ROW(192), S_ROW(200), S_ROW(208), S_ROW(216), S_ROW(224), S_ROW(232), S_ROW(240), S_ROW(248),
#undef S_ROW
};

size_t zyr_strlen(const char *s)
{
    return s ? strlen(s) : 0;
}

// Two null pointers also give -1, so they do not compare as equal, and the result is no usable
// sort order when nulls can occur.
int zyr_strcmp(const char *a, const char *b)
{
    return a && b ? strcmp(a, b) : -1;
}

int zyr_strncmp(const char *a, const char *b, size_t n)
{
    return a && b ? strncmp(a, b, n) : -1;
}

char *zyr_strdup(const char *s)
{
    return s ? strdup(s) : nullptr;
}

// Formats twice: once to learn the length, once into a buffer of exactly that length plus the
// terminator. The caller still has to end args, and must not read from it again after this call.
char *zyr_strdup_vprintf(const char *format, va_list args)
{
    if (!format)
        return nullptr;
    va_list ap;
    // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
    // real pass.
    va_copy(ap, args);
    int n = vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    if (n < 0)
        return nullptr;
    char *s = (char *)malloc((size_t)n + 1);
    if (!s) {
        zyr_log_alloc_error();
        return nullptr;
    }
    if (vsnprintf(s, (size_t)n + 1, format, args) < 0) {
        free(s);
        return nullptr;
    }
    return s;
}

char *zyr_strdup_printf(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    char *s = zyr_strdup_vprintf(format, ap);
    va_end(ap);
    return s;
}

char *zyr_stpcpy(char *a_dest, const char *a_src)
{
    if (s_check_args(__func__, __LINE__, "!a_dest, !a_src", {!a_dest, !a_src}))
        return nullptr;
    return stpcpy(a_dest, a_src);
}

// Unlike strncpy, this always terminates a copy it makes and does not pad. "hello" with a_n 3
// writes "hel" and a terminator, and returns a_dst + 3.
char *zyr_strncpy(char *a_dst, const char *a_src, size_t a_n)
{
    if (s_check_args(__func__, __LINE__, "!a_dst, !a_src", {!a_dst, !a_src}))
        return nullptr;
    // strnlen looks at no more than a_n bytes, so the source needs no terminator within that
    // range.
    size_t len = strnlen(a_src, a_n);
    memcpy(a_dst, a_src, len);
    a_dst[len] = '\0';
    return a_dst + len;
}

// The argument list must end with a null char pointer, since that alone stops both passes. With no
// strings before it the result is a new empty string.
char *zyr_strjoin(const char *separator, ...)
{
    size_t sep_len = separator ? strlen(separator) : 0;
    // Starts at 1 for the terminator. Joining "a" and "bc" with "," gives 1 + 3 + 1 = 5 bytes.
    size_t total = 1;
    size_t count = 0;
    va_list ap;
    va_start(ap, separator);
    for (const char *s; (s = va_arg(ap, const char *));) {
        total += strlen(s);
        count++;
    }
    va_end(ap);
    // The test also keeps count - 1 from wrapping when there are no strings.
    if (count > 1)
        total += sep_len * (count - 1);
    char *out = (char *)malloc(total);
    if (!out) {
        zyr_log_alloc_error();
        return nullptr;
    }
    char *p = out;
    size_t i = 0;
    va_start(ap, separator);
    for (const char *s; (s = va_arg(ap, const char *)); i++) {
        // The separator depends on position, not on content, so empty strings still get theirs.
        if (i && sep_len) {
            memcpy(p, separator, sep_len);
            p += sep_len;
        }
        size_t l = strlen(s);
        memcpy(p, s, l);
        p += l;
    }
    va_end(ap);
    *p = '\0';
    return out;
}

char **zyr_strsplit(const char *text, const char *delimiter, int max_tokens)
{
    // an empty delimiter would never advance
    zyr_return_val_if_fail(text && delimiter && *delimiter, nullptr);
    size_t dlen = strlen(delimiter);
    // The limit counts cuts, not pieces: "a,b,c" cut at "," with max_tokens 1 gives "a" and "b,c".
    // An empty text gives one empty piece.
    size_t cuts_limit = max_tokens < 1 ? SIZE_MAX : (size_t)max_tokens;
    // count pieces first
    size_t pieces = 1;
    for (const char *p = text; pieces - 1 < cuts_limit && (p = strstr(p, delimiter)); p += dlen)
        pieces++;
    // Zero-filled slots keep the vector terminated at every moment, so the failure path below can
    // free a partly filled one.
    char **v = (char **)calloc(pieces + 1, sizeof(char *));
    if (!v) {
        zyr_log_alloc_error();
        return nullptr;
    }
    const char *p = text;
    for (size_t i = 0; i < pieces; i++) {
        // The last piece is not searched; it takes the rest of the text, including delimiters left
        // over by the limit.
        const char *cut = i + 1 < pieces ? strstr(p, delimiter) : nullptr;
        size_t l = cut ? (size_t)(cut - p) : strlen(p);
        v[i] = strndup(p, l);
        if (!v[i]) {
            zyr_log_alloc_error();
            zyr_strfreev(v);
            return nullptr;
        }
        p = cut ? cut + dlen : p + l;
    }
    return v;
}

size_t zyr_str_countv(char **vector)
{
    size_t n = 0;
    if (vector)
        while (vector[n])
            n++;
    return n;
}

// Frees the strings as well as the array, so both must come from the malloc family.
void zyr_strfreev(char **a_str_array)
{
    if (s_check_args(__func__, __LINE__, "!a_str_array", {!a_str_array}))
        return;
    for (char **p = a_str_array; *p; p++)
        free(*p);
    free(a_str_array);
}

// On entry a non-zero *count_io limits how many src entries are taken; on success it becomes the
// total in the result. With dest {"a"}, src {"b", "", "c"} and limit 2, "b" moves, "" is freed,
// src keeps {"c"}, and the result is {"a", "b"} with count 2. The src array itself stays with the
// caller. Continue with the returned pointer, because dest may have been moved.
char **zyr_str_appv(char **dest, char **src, size_t *count_io)
{
    size_t dest_count = zyr_str_countv(dest);
    size_t src_count = zyr_str_countv(src);
    if (!src_count) {
        if (count_io)
            *count_io = dest_count;
        return dest;
    }
    size_t take = src_count;
    if (count_io && *count_io && *count_io < take)
        take = *count_io;
    // A null dest works too: it counts as empty, and realloc then acts as malloc.
    char **v = (char **)realloc(dest, (dest_count + take + 1) * sizeof(char *));
    if (!v) {
        zyr_log_alloc_error();
        if (count_io)
            *count_io = dest_count;
        return dest;  // dest is still valid and unchanged
    }
    size_t n = dest_count;
    for (size_t i = 0; i < take; i++) {
        // Empty strings are dropped, yet each still uses up one place of the limit.
        if (*src[i])
            v[n++] = src[i];
        else
            free(src[i]);
        // Clearing the slot leaves one owner per string, and leaves src as an empty vector when
        // everything was taken.
        src[i] = nullptr;
    }
    // strings beyond the limit stay with src: close it after the moved ones
    if (take < src_count) {
        // The extra element is the closing null pointer; the ranges may overlap, hence memmove.
        memmove(src, src + take, (src_count - take + 1) * sizeof(char *));
    }
    v[n] = nullptr;
    // Dropped empty strings leave spare slots, which this returns.
    char **shrunk = (char **)realloc(v, (n + 1) * sizeof(char *));
    if (!shrunk) {
        zyr_log_alloc_error();
        for (size_t i = 0; i < n; i++)
            free(v[i]);
        free(v);
        return nullptr;
    }
    if (count_io)
        *count_io = n;
    return shrunk;
}

char *zyr_strchomp(char *s)
{
    zyr_return_val_if_fail(s, nullptr);
    size_t l = strlen(s);
    // The class macro casts to unsigned char, so bytes from 0x80 up index the table correctly and
    // are not trimmed.
    while (l && zyr_ascii_isspace(s[l - 1]))
        l--;
    s[l] = '\0';
    return s;
}

char *zyr_strchug(char *s)
{
    zyr_return_val_if_fail(s, nullptr);
    size_t i = 0;
    while (s[i] && zyr_ascii_isspace(s[i]))
        i++;
    // The shift includes the terminator and overlaps itself, which memcpy would not allow.
    if (i)
        memmove(s, s + i, strlen(s + i) + 1);
    return s;
}

// With copy the caller gets a new string to free and s stays as it was; otherwise s is edited and
// returned.
char *zyr_str_replace_char(char *s, char from, char to, bool copy)
{
    zyr_return_val_if_fail(s, nullptr);
    char *out = s;
    if (copy) {
        out = strdup(s);
        if (!out) {
            zyr_log_alloc_error();
            return nullptr;
        }
    }
    // Searching for the terminator makes no sense, so a zero from changes nothing.
    if (from)
        for (char *p = out; *p; p++)
            if (*p == from)
                *p = to;
    return out;
}

// The walk ends before the terminator, so counting '\0' gives 0.
size_t zyr_str_symbol_count(const char *s, char c)
{
    zyr_return_val_if_fail(s, 0);
    size_t n = 0;
    for (; *s; s++)
        n += *s == c;
    return n;
}

int zyr_isstralnum(const char *c)
{
    if (s_check_args(__func__, __LINE__, "!c", {!c}))
        return 0;
    for (; *c; c++)
        if (!zyr_ascii_isalnum(*c) && *c != '-' && *c != '_')
            return 0;
    return 1;
}

int zyr_check_valid_password(const char *data, size_t size)
{
    // A null pointer passes only as an empty password.
    if (!data)
        return size == 0;
    // Goes by size rather than a terminator, so an embedded zero byte is rejected, as are spaces
    // and non-ASCII bytes, whether char is signed or not.
    for (size_t i = 0; i < size; i++)
        if (data[i] < '!' || data[i] > '~')
            return 0;
    return 1;
}
