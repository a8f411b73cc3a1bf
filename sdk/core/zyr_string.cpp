/*
 * Growable string. Insertion copes with a source inside the string's own buffer (for
 * example appending a string to itself): the source is re-derived from its offset after
 * growth and copied around the gap that the insertion opens.
 */
#include "sdk/core/zyr_string.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_strfuncs.h"

// Keeps text in a heap buffer whose size is a power of two and which stays terminated after each
// change. Appending and prepending, formatted or not, end in zyr_string_insert_len, which makes
// room through s_grow, opens a gap and fills it. Formatted text is first built in a temporary
// string and then inserted. The buffer may move on any insertion, so pointers into str must be
// taken again afterwards.
#define LOG_TAG "zyr_string"

namespace {

// Smallest power of two >= need; 0 on overflow.
uint64_t s_pow2_at_least(uint64_t need)
{
    uint64_t v = 1;
    while (v < need) {
        // Doubling beyond this point would wrap to 0 and never end the loop.
        if (v > UINT64_MAX / 2)
            return 0;
        v <<= 1;
    }
    return v;
}

// Makes room for extra more bytes plus the terminator, and touches the string only once realloc
// has succeeded. With len 3, a 4-byte buffer and extra 5, need is 9 and the buffer becomes 16.
bool s_grow(zyr_string_t *s, uint64_t extra)
{
    uint64_t need;
    if (__builtin_add_overflow(s->len, extra, &need) || __builtin_add_overflow(need, 1, &need))
        return false;
    if (need <= s->allocated_len)
        return true;
    uint64_t size = s_pow2_at_least(need);
    // The lengths are 64-bit even where size_t is narrower, so the size is checked before the
    // cast.
    if (!size || size > SIZE_MAX)
        return false;
    char *p = (char *)realloc(s->str, (size_t)size);
    if (!p)
        return false;
    s->str = p;
    s->allocated_len = size;
    return true;
}

}  // namespace

zyr_string_t *zyr_string_new(const char *init)
{
    zyr_string_t *s = ZYR_NEW_Z(zyr_string_t);
    if (!s) {
        zyr_log_alloc_error();
        return nullptr;
    }
    size_t len = init ? strlen(init) : 0;
    // The added 3 leaves a little room beyond the terminator: "hello" needs 5 + 3 = 8 and gets 8
    // bytes, while a six-letter text gets 16. An empty start gets 4.
    uint64_t size = len ? s_pow2_at_least((uint64_t)len + 3) : 4;
    s->str = size ? (char *)malloc((size_t)size) : nullptr;
    if (!s->str) {
        zyr_log_alloc_error();
        free(s);
        return nullptr;
    }
    memcpy(s->str, init ? init : "", len + 1);
    s->len = len;
    s->allocated_len = size;
    return s;
}

// A returned text is a plain malloc block, to be released with free.
char *zyr_string_free(zyr_string_t *string, bool free_text)
{
    zyr_return_val_if_fail(string, nullptr);
    char *text = string->str;
    free(string);
    if (free_text) {
        free(text);
        return nullptr;
    }
    return text;
}

// Refused arguments and failed growth return the same pointer as success, with the text unchanged,
// so the return value does not reveal a failure; len does.
zyr_string_t *zyr_string_insert_len(zyr_string_t *string, ssize_t pos, const char *bytes, ssize_t length)
{
    zyr_return_val_if_fail(string, nullptr);
    zyr_return_val_if_fail(bytes || length == 0, string);
    if (length < 0)
        length = (ssize_t)strlen(bytes);
    if (pos < 0)
        pos = (ssize_t)string->len;
    zyr_return_val_if_fail((uint64_t)pos <= string->len, string);
    if (length == 0)
        return string;

    const uint64_t ulen = (uint64_t)length, upos = (uint64_t)pos;
    // This must be worked out before growing, because realloc may move the buffer and leave bytes
    // pointing at freed memory. The offset survives the move.
    bool inside = bytes >= string->str && bytes < string->str + string->allocated_len;
    uint64_t offset = inside ? (uint64_t)(bytes - string->str) : 0;
    if (!s_grow(string, ulen)) {
        zyr_log_alloc_error();
        return string;
    }
    if (inside)
        bytes = string->str + offset;
    char *s = string->str;
    // Opens the gap by moving the tail right. The old terminator is not moved; a new one is
    // written at the end.
    memmove(s + upos + ulen, s + upos, (size_t)(string->len - upos));
    if (!inside) {
        memcpy(s + upos, bytes, (size_t)ulen);
    } else {
        // the part before the gap is where it was; the rest moved right by length
        uint64_t before = offset < upos ? (upos - offset < ulen ? upos - offset : ulen) : 0;
        // Inserting "bc" from "abcd" itself at position 2: offset is 1 and before is 1. The tail
        // move gives "abcdcd", this line copies "b", the next takes "c" from its shifted place,
        // and the result is "abbccd".
        memmove(s + upos, s + offset, (size_t)before);
        memmove(s + upos + before, s + offset + before + ulen, (size_t)(ulen - before));
    }
    string->len += ulen;
    s[string->len] = '\0';
    return string;
}

zyr_string_t *zyr_string_append_len(zyr_string_t *string, const char *bytes, ssize_t length)
{
    zyr_return_val_if_fail(string, nullptr);
    return zyr_string_insert_len(string, -1, bytes, length);
}

zyr_string_t *zyr_string_append(zyr_string_t *string, const char *text)
{
    zyr_return_val_if_fail(string && text, string);
    return zyr_string_insert_len(string, -1, text, -1);
}

zyr_string_t *zyr_string_append_c(zyr_string_t *string, char c)
{
    zyr_return_val_if_fail(string, nullptr);
    // The explicit length is needed because a lone character has no terminator. A '\0' is stored
    // and counted in len like any other byte.
    return zyr_string_insert_len(string, -1, &c, 1);
}

void zyr_string_append_vprintf(zyr_string_t *string, const char *format, va_list args)
{
    zyr_return_if_fail(string && format);
    // Formatting into a separate buffer lets the arguments refer to this string's own text, and a
    // formatting failure leaves the string unchanged.
    char *tmp = zyr_strdup_vprintf(format, args);
    if (!tmp)
        return;
    zyr_string_insert_len(string, -1, tmp, -1);
    free(tmp);
}

void zyr_string_prepend_vprintf(zyr_string_t *string, const char *format, va_list args)
{
    zyr_return_if_fail(string && format);
    char *tmp = zyr_strdup_vprintf(format, args);
    if (!tmp)
        return;
    // Position 0 puts the whole formatted text in front, so its parts keep their order.
    zyr_string_insert_len(string, 0, tmp, -1);
    free(tmp);
}

void zyr_string_append_printf(zyr_string_t *string, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    zyr_string_append_vprintf(string, format, ap);
    va_end(ap);
}

void zyr_string_prepend_printf(zyr_string_t *string, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    zyr_string_prepend_vprintf(string, format, ap);
    va_end(ap);
}
