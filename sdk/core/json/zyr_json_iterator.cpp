/*
 * The iterator over a parsed document's tape. Reads never change the tape or the text.
 * Numbers are converted from a bounded copy of their bytes: the caller's text need not
 * be terminated, and the conversion never reads past the document.
 */
#include "sdk/core/json/zyr_json_iterator.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "sdk/core/json/zyr_json_doc.h"
#include "sdk/core/json/zyr_json_internal.h"
#include "sdk/core/json/zyr_json_log.h"
#include "sdk/core/json/zyr_json_tape.h"

using namespace zyr_json_detail;

namespace {

const char *const TAG = "zyr_json_iterator";

inline unsigned s_type_at(const zyr_json_iterator_t *it, uint64_t pos) { return ZYR_JSON_TAPE_TYPE(it->tape[pos]); }

inline uint64_t s_step(const zyr_json_iterator_t *it, uint64_t pos)
{
    unsigned t = s_type_at(it, pos);
    if (t == ZYR_JSON_TAPE_OBJECT_START || t == ZYR_JSON_TAPE_ARRAY_START) return ZYR_JSON_TAPE_PAYLOAD(it->tape[pos]) + 1;
    return pos + (t == ZYR_JSON_TAPE_NUMBER ? 2 : 1);
}

inline bool s_valid(const zyr_json_iterator_t *it) { return it && it->tape && it->position < it->tape_entries; }

// An iterator at a walk's position (depth 0): the walk's slow paths are the iterator's.
inline void s_walk_at(const zyr_json_walk_t *w, uint64_t pos, zyr_json_iterator_t *it)
{
    it->tape = w->tape;
    it->tape_entries = w->tape_entries;
    it->position = pos;
    it->text = w->text;
    it->text_size = w->text_size;
    it->depth = 0;
    it->doc_ = w->doc_;
}

// Copies a number's bytes into a terminated buffer (stack, or heap for long texts).
struct s_numbuf {
    char local[128];
    char *p = local;
    ~s_numbuf()
    {
        if (p != local) free(p);
    }
    bool fill(const char *src, size_t n)
    {
        if (n >= sizeof(local)) {
            p = (char *)malloc(n + 1);
            if (!p) {
                p = local;
                return false;
            }
        }
        memcpy(p, src, n);
        p[n] = 0;
        return true;
    }
};

bool s_number_at(const zyr_json_iterator_t *it, s_numbuf &buf, uint64_t *offset)
{
    const char *p;
    size_t n;
    if (!number_text(it, &p, &n)) return false;
    *offset = ZYR_JSON_TAPE_OFFSET(it->tape[it->position]);
    return buf.fill(p, n);
}

inline bool s_digit(char c) { return c >= '0' && c <= '9'; }

// The value of a JSON number as a whole number, exactly: its digits scaled by the
// exponent, so 1.9e3 is 1900 and 100e-2 is 1. False when the text is no number, when
// it has a fraction that is not zero (1.5, 1e-1: no integer reading may round it), or
// when it needs more than 64 bits. Linear in the text, whatever the exponent.
bool s_integer_part(const char *p, size_t n, bool *neg, uint64_t *mag)
{
    size_t i = 0;
    *neg = false;
    if (i < n && (p[i] == '-' || p[i] == '+')) *neg = p[i++] == '-';
    const size_t int_at = i;
    while (i < n && s_digit(p[i])) i++;
    const size_t int_len = i - int_at;
    size_t frac_at = i, frac_len = 0;
    if (i < n && p[i] == '.') {
        frac_at = ++i;
        while (i < n && s_digit(p[i])) i++;
        frac_len = i - frac_at;
    }
    if (!int_len && !frac_len) return false;
    int64_t exp = 0;
    if (i < n && (p[i] == 'e' || p[i] == 'E')) {
        bool exp_neg = false;
        if (++i < n && (p[i] == '-' || p[i] == '+')) exp_neg = p[i++] == '-';
        if (i >= n || !s_digit(p[i])) return false;
        // Saturates far beyond any digit count a text can hold.
        for (; i < n && s_digit(p[i]); i++)
            if (exp < ((int64_t)1 << 50)) exp = exp * 10 + (p[i] - '0');
        if (exp_neg) exp = -exp;
    }
    // The digits, integer then fraction, as one sequence; the point sits after
    // `point` of them (possibly beyond the sequence, or before it).
    auto digit = [&](size_t k) -> unsigned {
        if (k < int_len) return (unsigned)(p[int_at + k] - '0');
        k -= int_len;
        return k < frac_len ? (unsigned)(p[frac_at + k] - '0') : 0;
    };
    const size_t count = int_len + frac_len;
    const int64_t point = (int64_t)int_len + exp;
    size_t first = 0;
    while (first < count && digit(first) == 0) first++;
    *mag = 0;
    if (first == count) return true;  // zero
    // A digit that is not zero after the point is a fraction no integer holds.
    for (size_t k = point > (int64_t)first ? (size_t)point : first; k < count; k++)
        if (digit(k)) return false;
    if (point - (int64_t)first > 20) return false;
    uint64_t v = 0;
    for (size_t k = first; (int64_t)k < point; k++) {
        unsigned d = digit(k);
        if (v > (UINT64_MAX - d) / 10) return false;
        v = v * 10 + d;
    }
    *mag = v;
    return true;
}

// A value the reading cannot hold (a fraction, or outside its range) is refused, never
// truncated, clamped or wrapped.
void s_log_range(const zyr_json_iterator_t *it)
{
    zj_log(ZYR_LOG_ERROR, TAG, "Number at offset %llu is no whole number in the reading's range",
           (unsigned long long)ZYR_JSON_TAPE_OFFSET(it->tape[it->position]));
}

// The common case read without the general conversion: the number at the iterator is
// its measured text p[0..n), a plain integer (no fraction, no exponent) of at most
// `max_digits` digits.
bool s_plain_integer(const zyr_json_iterator_t *it, const char *p, size_t n, size_t max_digits, bool *neg, uint64_t *mag)
{
    uint64_t e = it->tape[it->position];
    size_t i = p[0] == '-';
    if (ZYR_JSON_TAPE_MARK(e) || ZYR_JSON_TAPE_SPAN(e) != n || n - i > max_digits || n <= i) return false;
    uint64_t v = 0;
    for (; i < n; i++) v = v * 10 + (uint64_t)(p[i] - '0');
    *neg = p[0] == '-';
    *mag = v;
    return true;
}

// The other common case: digits, a point and digits, 19 digits at most, no exponent (a
// price, a coordinate); the same value the general conversion gives for it.
bool s_plain_decimal(const zyr_json_iterator_t *it, const char *text, size_t n, double *out)
{
    uint64_t e = it->tape[it->position];
    if (!ZYR_JSON_TAPE_MARK(e) || ZYR_JSON_TAPE_SPAN(e) != n) return false;
    const uint8_t *p = (const uint8_t *)text;
    size_t i = p[0] == '-', point = i;
    while (point < n && p[point] != '.') point++;
    if (point == n || point == i || n - i - 1 > 19) return false;  // 19 digits fit 64 bits
    uint64_t m = 0;
    for (size_t k = i; k < point; k++) {
        unsigned d = p[k] - '0';
        if (d > 9) return false;
        m = m * 10 + d;
    }
    size_t k = point + 1;
    if (n - k >= 8 && digits_end(p, k, k + 8) == k + 8) {
        m = m * 100000000 + parse_eight_digits(p + k);
        k += 8;
    }
    for (; k < n; k++) {
        unsigned d = p[k] - '0';
        if (d > 9) return false;  // an exponent: the general conversion
        m = m * 10 + d;
    }
    return decimal_to_double(m, -(int)(n - point - 1), p[0] == '-', out);
}

bool s_integer_at(const zyr_json_iterator_t *it, bool *neg, uint64_t *mag)
{
    const char *p;
    size_t n;
    if (!number_text(it, &p, &n)) return false;
    if (s_plain_integer(it, p, n, 18, neg, mag)) return true;
    if (!s_integer_part(p, n, neg, mag)) {
        s_log_range(it);
        return false;
    }
    return true;
}

}  // namespace

namespace zyr_json_detail {

// The decode from input byte i and output byte w on (escapes as written).
static long s_decode_from(const uint8_t *p, size_t len, size_t i, size_t w, char *out, const char *tag)
{
    while (i < len) {
        if (p[i] != '\\') {
            // Plain bytes go over eight at a time up to the next backslash: out never runs
            // ahead of the input (w <= i), so the whole word fits inside its len + 1 bytes.
            while (i + 8 <= len) {
                uint64_t x;
                memcpy(&x, p + i, 8);
                memcpy(out + w, &x, 8);
                const uint64_t v = x ^ 0x5C5C5C5C5C5C5C5CULL;
                const uint64_t hit = (v - 0x0101010101010101ULL) & ~v & 0x8080808080808080ULL;
                if (hit) {
                    const size_t run = (size_t)__builtin_ctzll(hit) >> 3;
                    w += run;
                    i += run;
                    break;
                }
                w += 8;
                i += 8;
            }
            while (i < len && p[i] != '\\') out[w++] = (char)p[i++];
            continue;
        }
        if (i + 1 >= len) {
            out[w++] = '\\';
            break;
        }
        uint8_t e = p[i + 1];
        char r;
        switch (e) {
        case '"': r = '"'; break;
        case '/': r = '/'; break;
        case '\\': r = '\\'; break;
        case 'b': r = '\b'; break;
        case 'f': r = '\f'; break;
        case 'n': r = '\n'; break;
        case 'r': r = '\r'; break;
        case 't': r = '\t'; break;
        case 'u': r = 0; break;
        default:
            zj_error(tag, "Invalid escape sequence '\\%c'", e);
            return -1;
        }
        if (e != 'u') {
            out[w++] = r;
            i += 2;
            continue;
        }
        if (len - i < 6) {
            zj_error(tag, "Incomplete Unicode escape");
            return -1;
        }
        int cp = hex4(p + i + 2);
        if (cp < 0) {
            zj_error(tag, "Invalid hex digit in Unicode escape");
            return -1;
        }
        i += 6;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (len - i < 6 || p[i] != '\\' || p[i + 1] != 'u') {
                zj_error(tag, "Unpaired high surrogate U+%04X (missing low surrogate)", cp);
                return -1;
            }
            int lo = hex4(p + i + 2);
            if (lo < 0) {
                zj_error(tag, "Invalid hex digit in low surrogate");
                return -1;
            }
            if (lo < 0xDC00 || lo > 0xDFFF) {
                zj_error(tag, "Invalid low surrogate U+%04X (expected DC00-DFFF)", lo);
                return -1;
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            i += 6;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            zj_error(tag, "Unpaired low surrogate U+%04X (no preceding high surrogate)", cp);
            return -1;
        }
        w += put_utf8((uint8_t *)out + w, (uint32_t)cp);
    }
    out[w] = 0;
    return (long)w;
}

long decode_string(const char *raw, size_t len, char *out, const char *tag)
{
    return s_decode_from((const uint8_t *)raw, len, 0, 0, out, tag);
}

namespace {
// What each two-byte escape stands for, 0 for a byte that starts no such escape.
struct s_simple_escapes {
    char of[256];
    constexpr s_simple_escapes() : of()
    {
        of[(unsigned char)'"'] = '"';
        of[(unsigned char)'/'] = '/';
        of[(unsigned char)'\\'] = '\\';
        of[(unsigned char)'b'] = '\b';
        of[(unsigned char)'f'] = '\f';
        of[(unsigned char)'n'] = '\n';
        of[(unsigned char)'r'] = '\r';
        of[(unsigned char)'t'] = '\t';
    }
};
constexpr s_simple_escapes k_simple_escapes;
}  // namespace

long decode_string_wide(const char *raw, size_t len, size_t readable, char *out, size_t room, const char *tag)
{
    const uint8_t *p = (const uint8_t *)raw;
    size_t i = 0, w = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time where the input may be read and the output written that far,
    // each run copied up to the next backslash or the string's end (bytes copied past it
    // are overwritten or lie past the text), and the two-byte escapes resolved in the same
    // loop; a Unicode escape, a fault or the text's last bytes go to the general decode.
    while (i + 16 <= readable && w + 16 <= room) {
        const __m128i x = _mm_loadu_si128((const __m128i *)(p + i));
        _mm_storeu_si128((__m128i *)(out + w), x);
        unsigned hit = (unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('\\')));
        const size_t left = len - i;
        if (left <= 16) hit |= 1u << left;
        if (!hit) {
            w += 16;
            i += 16;
            continue;
        }
        const size_t run = (size_t)__builtin_ctz(hit);
        w += run;
        i += run;
        if (i >= len) {
            out[w] = 0;
            return (long)w;
        }
        if (i + 1 >= len) break;
        const char r = k_simple_escapes.of[p[i + 1]];
        if (!r) break;
        out[w++] = r;
        i += 2;
    }
#else
    (void)readable;
    (void)room;
#endif
    return s_decode_from(p, len, i, w, out, tag);
}

bool key_equals(const zyr_json_iterator_t *it, const char *key, size_t key_len)
{
    const char *raw;
    size_t len;
    if (!zyr_json_iterator_get_string(it, &raw, &len)) return false;
    if (!memchr(raw, '\\', len)) return len == key_len && !memcmp(raw, key, len);
    // Escapes never lengthen a key: a raw key shorter than the wanted one cannot match.
    if (len < key_len) return false;
    char local[256];
    char *d = len < sizeof(local) ? local : (char *)malloc(len + 1);
    if (!d) return false;
    long n = decode_string(raw, len, d, TAG);
    bool eq = n >= 0 && (size_t)n == key_len && !memcmp(d, key, key_len);
    if (d != local) free(d);
    return eq;
}

bool number_text(const zyr_json_iterator_t *it, const char **p, size_t *len)
{
    if (!s_valid(it) || s_type_at(it, it->position) != ZYR_JSON_TAPE_NUMBER) return false;
    uint64_t e = it->tape[it->position];
    uint64_t off = ZYR_JSON_TAPE_OFFSET(e), span = ZYR_JSON_TAPE_SPAN(e);
    if (off >= it->text_size) {
        zj_error(TAG, "Number offset out of bounds: %llu >= %zu", (unsigned long long)off, (size_t)it->text_size);
        return false;
    }
    const char *t = it->text + off;
    size_t max = it->text_size - off;
    // The measured length, unless the bytes after it could continue a number: values
    // side by side at the top level are read as the text runs on.
    if (span != ZYR_JSON_TAPE_SPAN_LONG && span && span <= max) {
        char c = span < max ? t[span] : ' ';
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) {
            *p = t;
            *len = (size_t)span;
            return true;
        }
    }
    // The bytes a base-10 conversion could take: sign, digits, point, exponent.
    size_t n = 0;
    while (n < max) {
        char c = t[n];
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) break;
        n++;
    }
    *p = t;
    *len = n;
    return n > 0;
}

int number_type(const zyr_json_iterator_t *it, uint64_t e)
{
    uint64_t end = ZYR_JSON_TAPE_OFFSET(e) + ZYR_JSON_TAPE_SPAN(e);
    if (ZYR_JSON_TAPE_SPAN(e) != ZYR_JSON_TAPE_SPAN_LONG && end <= it->text_size) {
        char c = end < it->text_size ? it->text[end] : 0;
        if (c == ',' || c == ']' || c == '}' || c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == 0)
            return ZYR_JSON_TAPE_MARK(e) ? ZYR_JSON_TYPE_DOUBLE : ZYR_JSON_TYPE_INT;
    }
    uint64_t off = ZYR_JSON_TAPE_OFFSET(e);
    for (uint64_t i = off; i < it->text_size; i++) {
        char c = it->text[i];
        if (c == '.' || c == 'e' || c == 'E') return ZYR_JSON_TYPE_DOUBLE;
        if (c == 0 || is_ws((uint8_t)c) || c == ',' || c == ']' || c == '}') break;
    }
    return ZYR_JSON_TYPE_INT;
}

void log_depth_overflow() { zj_log(ZYR_LOG_ERROR, TAG, "Iterator depth overflow (max 64 levels)"); }

// The string's extent found from the text: a string too long for its tape entry to
// measure, or a tape made by other means.
bool scan_string(const zyr_json_iterator_t *it, const char **str, size_t *length)
{
    uint64_t off = ZYR_JSON_TAPE_OFFSET(it->tape[it->position]);
    if (off >= it->text_size) {
        zj_log(ZYR_LOG_ERROR, TAG, "String offset out of bounds: %llu >= %zu", (unsigned long long)off,
               (size_t)it->text_size);
        return false;
    }
    if (it->text[off] != '"') {
        zj_log(ZYR_LOG_ERROR, TAG, "String does not start with quote at offset %llu", (unsigned long long)off);
        return false;
    }
    const char *s = it->text + off + 1;
    // One pass: a backslash always takes the byte after it along.
    size_t max = it->text_size - off - 1, i = 0;
    while (i < max && s[i] != '"') i += s[i] == '\\' ? 2 : 1;
    if (i > max) i = max;
    *str = s;
    *length = i;
    return true;
}

bool decode_into_doc(const zyr_json_iterator_t *it, const char *raw, size_t len, const char **str, size_t *length)
{
    if (!it->doc_) {
        zj_log(ZYR_LOG_ERROR, TAG, "No document to decode the string into");
        return false;
    }
    const char *d = doc_string(it->doc_, it->position, raw, len, (size_t)(it->text + it->text_size - raw), true, length);
    if (!d) return false;
    *str = d;
    return true;
}

bool read_string_slow(const zyr_json_iterator_t *it, const char **str, size_t *length)
{
    const char *raw;
    size_t len;
    if (!str || !length || !zyr_json_iterator_get_string(it, &raw, &len)) return false;
    if (!ZYR_JSON_TAPE_MARK(it->tape[it->position])) {
        *str = raw;
        *length = len;
        return true;
    }
    return decode_into_doc(it, raw, len, str, length);
}

}  // namespace zyr_json_detail

extern "C" {

bool zyr_json_iterator_init(zyr_json_iterator_t *it, const zyr_json_t *h)
{
    if (!it) return false;
    if (!h) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL JSON object");
        return false;
    }
    if (h->mode != ZYR_JSON_MODE_IMMUTABLE) {
        zj_log(ZYR_LOG_ERROR, TAG, "Iterator only works for parsed JSON (ARENA_IMMUTABLE mode)");
        return false;
    }
    if (!h->tape || !h->tape_entries) {
        zj_log(ZYR_LOG_ERROR, TAG, "Empty tape");
        return false;
    }
    it->tape = h->tape;
    it->tape_entries = h->tape_entries;
    it->text = (const char *)h->data;
    it->text_size = h->size;
    it->depth = 0;
    uint64_t pos = h->position;
    if (!pos && h->tape_entries > 1 && ZYR_JSON_TAPE_TYPE(h->tape[0]) == ZYR_JSON_TAPE_ROOT) pos = 1;
    it->position = pos;
    it->doc_ = h->doc_;
    return true;
}

bool zyr_json_walk_init(zyr_json_walk_t *w, const zyr_json_t *h, uint64_t *pos)
{
    zyr_json_iterator_t it;
    if (!w || !pos || !zyr_json_iterator_init(&it, h)) return false;
    w->tape = it.tape;
    w->tape_entries = it.tape_entries;
    w->text = it.text;
    w->text_size = it.text_size;
    w->doc_ = it.doc_;
    *pos = it.position;
    return true;
}

zyr_json_iterator_t *zyr_json_iterator_new(const zyr_json_t *h)
{
    zyr_json_iterator_t tmp;
    if (!zyr_json_iterator_init(&tmp, h)) return nullptr;
    zyr_json_iterator_t *it = (zyr_json_iterator_t *)malloc(sizeof(*it));
    if (!it) {
        zj_log(ZYR_LOG_ERROR, TAG, "Failed to allocate iterator");
        return nullptr;
    }
    *it = tmp;
    return it;
}

void zyr_json_iterator_free(zyr_json_iterator_t *it) { free(it); }

void zyr_json_iterator_reset(zyr_json_iterator_t *it)
{
    if (!it) return;
    it->position = 0;
    it->depth = 0;
}

uint64_t zyr_json_iterator_get_position(const zyr_json_iterator_t *it) { return it ? it->position : 0; }

char *zyr_json_iterator_get_string_dup(const zyr_json_iterator_t *it)
{
    return zyr_json_iterator_get_string_dup_n(it, nullptr);
}

char *zyr_json_iterator_get_string_dup_n(const zyr_json_iterator_t *it, size_t *length)
{
    const char *raw;
    size_t len;
    if (!zyr_json_iterator_get_string(it, &raw, &len)) return nullptr;
    char *out = (char *)malloc(len + 1);
    if (!out) {
        zj_log(ZYR_LOG_ERROR, TAG, memchr(raw, '\\', len) ? "Failed to allocate for unescaping: %zu bytes"
                                                           : "Failed to allocate string: %zu bytes", len + 1);
        return nullptr;
    }
    if (!memchr(raw, '\\', len)) {
        memcpy(out, raw, len);
        out[len] = 0;
        if (length) *length = len;
        return out;
    }
    long decoded = decode_string(raw, len, out, TAG);
    if (decoded < 0) {
        free(out);
        return nullptr;
    }
    if (length) *length = (size_t)decoded;
    return out;
}

}  // extern "C"

namespace zyr_json_detail {

void log_number_range(const zyr_json_iterator_t *it) { s_log_range(it); }

// The walk's out-of-line cases: the iterator's own, on an iterator placed at the position.
namespace {
template <class F, class... A>
auto s_as_iterator(const zyr_json_walk_t *w, uint64_t pos, F fn, A... args)
{
    zyr_json_iterator_t it;
    s_walk_at(w, pos, &it);
    return fn(&it, args...);
}
}  // namespace

bool walk_read_string_slow(const zyr_json_walk_t *w, uint64_t pos, const char **str, size_t *length)
{
    // A measured string with an escape, the case that comes here in a full read: decoded
    // into the document (or found there) directly, without an iterator placed at it, with
    // the same tests as read_string_slow and the same call. Anything else is the iterator's.
    if (pos < w->tape_entries && str && length && w->doc_) {
        const uint64_t e = w->tape[pos];
        const uint64_t off = ZYR_JSON_TAPE_OFFSET(e), len = ZYR_JSON_TAPE_SPAN(e);
        if (ZYR_JSON_TAPE_TYPE(e) == ZYR_JSON_TAPE_STRING && ZYR_JSON_TAPE_MARK(e) && len != ZYR_JSON_TAPE_SPAN_LONG &&
            off + 1 + len < w->text_size && w->text[off] == '"') {
            const char *raw = w->text + off + 1;
            const char *d = doc_string(w->doc_, pos, raw, (size_t)len, (size_t)(w->text + w->text_size - raw), true, length);
            if (!d) return false;
            *str = d;
            return true;
        }
    }
    return s_as_iterator(w, pos, read_string_slow, str, length);
}
int walk_number_type(const zyr_json_walk_t *w, uint64_t pos, uint64_t e) { return s_as_iterator(w, pos, number_type, e); }
bool walk_text_int64(const zyr_json_walk_t *w, uint64_t pos, int64_t *out) { return s_as_iterator(w, pos, text_int64, out); }
bool walk_text_uint64(const zyr_json_walk_t *w, uint64_t pos, uint64_t *out)
{
    return s_as_iterator(w, pos, text_uint64, out);
}
bool walk_text_double(const zyr_json_walk_t *w, uint64_t pos, double *out) { return s_as_iterator(w, pos, text_double, out); }
void walk_log_number_range(const zyr_json_walk_t *w, uint64_t pos) { s_as_iterator(w, pos, s_log_range); }

bool text_int64(const zyr_json_iterator_t *it, int64_t *out)
{
    bool neg = false;
    uint64_t mag = 0;
    if (!out || !s_integer_at(it, &neg, &mag)) return false;
    if (mag > (neg ? (uint64_t)INT64_MAX + 1 : (uint64_t)INT64_MAX)) {
        s_log_range(it);
        return false;
    }
    *out = neg ? (int64_t)(0 - mag) : (int64_t)mag;
    return true;
}

bool text_uint64(const zyr_json_iterator_t *it, uint64_t *out)
{
    bool neg = false;
    uint64_t mag = 0;
    if (!out || !s_integer_at(it, &neg, &mag)) return false;
    if (neg && mag) {
        s_log_range(it);
        return false;
    }
    *out = mag;
    return true;
}

bool text_double(const zyr_json_iterator_t *it, double *out)
{
    // Converted in place, without a copy, when the whole number text is one decimal
    // (always, after a successful parse); the same correctly rounded value either way.
    const char *text;
    size_t len;
    if (!out || !number_text(it, &text, &len)) return false;
    // A plain integer of up to 15 digits is exact as a double.
    bool neg = false;
    uint64_t mag = 0;
    if (s_plain_integer(it, text, len, 15, &neg, &mag)) {
        *out = neg ? -(double)mag : (double)mag;
        return true;
    }
    if (s_plain_decimal(it, text, len, out)) return true;
    if (zyr_json_float_parse(text, len, out)) return true;
    s_numbuf b;
    uint64_t off = 0;
    if (!out || !s_number_at(it, b, &off)) return false;
    errno = 0;
    double v = c_strtod(b.p, nullptr);
    if (errno == ERANGE && std::isinf(v)) {
        zj_log(ZYR_LOG_ERROR, TAG, "Number overflow at offset %llu", (unsigned long long)off);
        return false;
    }
    *out = v;
    return true;
}

}  // namespace zyr_json_detail

extern "C" {

bool zyr_json_iterator_find_key(zyr_json_iterator_t *it, const char *key, size_t key_len)
{
    if (!it || !key || !it->tape) return false;
    if (!it->depth) {
        zj_log(ZYR_LOG_ERROR, TAG, "find_key() called outside of object");
        return false;
    }
    // The same member the document getters read: decoded keys, the last of repeated ones.
    const uint64_t start = it->position;
    const uint64_t end = it->end_stack[it->depth - 1];
    uint64_t pos = start, found = 0;
    bool any = false;
    while (pos < end && pos < it->tape_entries) {
        if (s_type_at(it, pos) == ZYR_JSON_TAPE_STRING) {
            it->position = pos;
            uint64_t v = pos + 1;
            if (key_equals(it, key, key_len)) {
                found = v < end && v < it->tape_entries ? v : pos;
                any = true;
            }
            if (v >= end || v >= it->tape_entries) break;
            pos = s_step(it, v);
        } else {
            pos = s_step(it, pos);
        }
    }
    it->position = any ? found : start;
    return any;
}

size_t zyr_json_iterator_array_length(const zyr_json_iterator_t *it)
{
    if (!s_valid(it) || s_type_at(it, it->position) != ZYR_JSON_TAPE_ARRAY_START) return 0;
    uint64_t end = ZYR_JSON_TAPE_PAYLOAD(it->tape[it->position]);
    if (end > it->tape_entries) end = it->tape_entries;
    size_t n = 0;
    for (uint64_t p = it->position + 1; p < end; p = s_step(it, p)) n++;
    return n;
}

size_t zyr_json_iterator_object_size(const zyr_json_iterator_t *it)
{
    if (!s_valid(it) || s_type_at(it, it->position) != ZYR_JSON_TAPE_OBJECT_START) return 0;
    uint64_t end = ZYR_JSON_TAPE_PAYLOAD(it->tape[it->position]);
    if (end > it->tape_entries) end = it->tape_entries;
    size_t n = 0;
    for (uint64_t p = it->position + 1; p < end; p = s_step(it, p)) n++;
    return n / 2;
}

}  // extern "C"
