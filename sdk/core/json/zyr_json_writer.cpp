/*
 * The writer: compact JSON text of a handle (parsed or mutable) or of a bare value node.
 * One buffer per write, grown by doubling. Numbers are written so they read back
 * exactly: integers outside the signed 64-bit range keep their digits, unsigned 64-bit
 * and 256-bit nodes are written in full, and fractions use as many digits as the double
 * needs.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <cerrno>

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_doc.h"
#include "sdk/core/json/zyr_json_internal.h"
#include "sdk/core/json/zyr_json_iterator.h"
#include "sdk/core/json/zyr_json_log.h"
#include "sdk/core/json/zyr_json_tape.h"
#include "sdk/core/zyr_file_write.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_math_types.h"

using namespace zyr_json_detail;

namespace {

// Both kinds of handle end up as compact text in one growing buffer: s_write_parsed walks the tape
// of a parsed document, s_write_node the nodes of a mutable one, and both recurse into containers.
// A false return at any level ends the whole write, so callers get complete text or null.
// zyr_json_to_string picks the walk by the handle's mode, and the file and print functions build
// on it. Returned text comes from realloc and the caller releases it with free.
const char *const TAG = "zyr_json";
const char *const TAG_SER = "json_serialization";

// Owns its bytes until take() gives them away; otherwise the destructor frees them, which is how
// half-written text is dropped. Once memory exists, len + 1 <= cap holds, so the terminator fits.
// A failed allocation sets failed for good.
struct s_buf {
    char *p = nullptr;
    size_t len = 0, cap = 0;
    bool failed = false;
    ~s_buf() { free(p); }
    bool reserve(size_t more)
    {
        if (failed) return false;
        if (len + more + 1 <= cap) return true;
        size_t nc = cap ? cap : 256;
        while (len + more + 1 > nc) nc *= 2;
        // The result goes to np first, because realloc leaves the old block valid on failure and p
        // must still reach the destructor.
        char *np = (char *)realloc(p, nc);
        if (!np) {
            failed = true;
            return false;
        }
        p = np;
        cap = nc;
        return true;
    }
    bool put(const char *s, size_t n)
    {
        if (!reserve(n)) return false;
        memcpy(p + len, s, n);
        len += n;
        p[len] = 0;
        return true;
    }
    bool put(const char *s) { return put(s, strlen(s)); }
    bool putc_(char c) { return put(&c, 1); }
    char *take()
    {
        // After a failed growth the text is incomplete, so nothing is handed out. On success p is
        // cleared, or the destructor would free what the caller now owns.
        if (failed) return nullptr;
        if (!p && !reserve(0)) return nullptr;
        char *r = p;
        p = nullptr;
        return r;
    }
};

bool s_escape(s_buf &b, const char *s, size_t n)
{
    static const char hex[] = "0123456789abcdef";
    // Room for the bytes and both quotes, enough when nothing needs escaping; this is why the
    // opening quote's result goes unchecked. Escapes make put() grow the buffer further.
    if (!b.reserve(n + 2)) return false;
    b.putc_('"');
    size_t run = 0;  // bytes copied as they are, flushed in one move
    for (size_t i = 0; i < n; i++) {
        uint8_t c = (uint8_t)s[i];
        const char *esc = nullptr;
        char u[7];
        if (c >= 0x20 && c != '"' && c != '\\') {
            run++;
            continue;
        }
        switch (c) {
        case '\b': esc = "\\b"; break;
        case '\t': esc = "\\t"; break;
        case '\n': esc = "\\n"; break;
        case '\f': esc = "\\f"; break;
        case '\r': esc = "\\r"; break;
        case '"': esc = "\\\""; break;
        case '\\': esc = "\\\\"; break;
        default:
            u[0] = '\\'; u[1] = 'u'; u[2] = '0'; u[3] = '0'; u[4] = hex[c >> 4]; u[5] = hex[c & 15]; u[6] = 0;
            esc = u;
        }
        // The pending run ends just before i, so it starts at s + i - run; it must go out before
        // the escape to keep the order.
        if (run && !b.put(s + i - run, run)) return false;
        run = 0;
        if (!b.put(esc)) return false;
    }
    if (run && !b.put(s + n - run, run)) return false;
    return b.putc_('"');
}

// Seventeen digits bring a double back exactly but can look long: 0.1 becomes 0.10000000000000001.
// The flag tries fifteen first, giving 0.1; the sum 0.1 + 0.2 still needs seventeen, since fifteen
// give 0.3, another double. Only elements of parsed arrays set the flag.
bool s_put_double(s_buf &b, double d, bool shortest_if_exact)
{
    char tmp[40];
    // "-0" would read back as the integer 0: keep the point so the sign survives.
    if (d == 0 && std::signbit(d)) return b.put("-0.0", 4);
    if (shortest_if_exact) {
        // Fifteen digits when they give back the same double, else as many as it needs.
        format_double(tmp, sizeof(tmp), "%.15g", d);
        if (c_strtod(tmp, nullptr) == d) return b.put(tmp);
    }
    format_double(tmp, sizeof(tmp), "%.17g", d);
    return b.put(tmp);
}

// ---- parsed documents -------------------------------------------------------------

// Writes the text a conversion consumed, without redundant leading zeros (which a
// reader would take for separate numbers): the exact value, valid JSON.
bool s_put_consumed(s_buf &b, const char *p, size_t n)
{
    // For "-007" the sign is written first, the two zeros followed by a digit are skipped, and "7"
    // remains, giving -7. The zero of 0.5 stays because a point follows it.
    size_t i = 0;
    if (i < n && p[i] == '-') {
        if (!b.putc_('-')) return false;
        i++;
    }
    while (i + 1 < n && p[i] == '0' && p[i + 1] >= '0' && p[i + 1] <= '9') i++;
    return i < n && b.put(p + i, n - i);
}

// A number by its reading: integers with their 64-bit reading, fractions with their
// double; a reading out of range is written from the digits it consumed.
bool s_write_number(s_buf &b, zyr_json_iterator_t &it, bool in_array)
{
    const char *run = nullptr;
    size_t rlen = 0;
    if (!number_text(&it, &run, &rlen)) return false;
    // The copy gives the C conversions a terminated text that ends exactly where the number does.
    std::string tmp(run, rlen);
    char *end = nullptr;
    if (zyr_json_iterator_type(&it) == ZYR_JSON_TYPE_INT) {
        // strtoll leaves errno alone on success, so an old ERANGE would otherwise be mistaken for
        // this number's.
        errno = 0;
        long long v = strtoll(tmp.c_str(), &end, 10);
        if (errno != ERANGE) {
            char out[24];
            int k = snprintf(out, sizeof(out), "%lld", v);
            return b.put(out, (size_t)k);
        }
        // 9223372036854775808 is one above the signed 64-bit maximum, so its own digits are
        // written rather than the clamped value strtoll returns.
        return s_put_consumed(b, tmp.c_str(), (size_t)(end - tmp.c_str()));
    }
    errno = 0;
    double d = c_strtod(tmp.c_str(), &end);
    // Only overflow, such as 1e400, keeps its digits. ERANGE can also mean underflow; then d is
    // finite and is written as a double.
    if (!(errno == ERANGE && std::isinf(d))) return s_put_double(b, d, in_array);
    return s_put_consumed(b, tmp.c_str(), (size_t)(end - tmp.c_str()));  // beyond any double
}

// Text without a backslash needs no decoding and goes straight to s_escape. Otherwise it is
// decoded and escaped anew, so escapes come out in this writer's own form whatever form the source
// used.
bool s_write_string_at(s_buf &b, zyr_json_iterator_t &it)
{
    const char *raw;
    size_t len;
    if (!zyr_json_iterator_get_string(&it, &raw, &len)) return false;
    if (!memchr(raw, '\\', len)) return s_escape(b, raw, len);
    // Decoded once from the raw bytes already found, with its decoded length: an escaped
    // NUL keeps the bytes after it.
    char *d = (char *)malloc(len + 1);
    if (!d) return false;
    long dlen = decode_string(raw, len, d, "zyr_json_iterator");
    bool ok = dlen >= 0 && s_escape(b, d, (size_t)dlen);
    free(d);
    return ok;
}

// Index of the entry after the value at p. A container's start entry carries the index of its end,
// so one starting at 3 and ending at 9 leads to 10 without visiting its contents; other entries
// advance by their own width.
uint64_t s_skip(const zyr_json_t *h, uint64_t p)
{
    unsigned t = ZYR_JSON_TAPE_TYPE(h->tape[p]);
    return t == ZYR_JSON_TAPE_OBJECT_START || t == ZYR_JSON_TAPE_ARRAY_START ? ZYR_JSON_TAPE_PAYLOAD(h->tape[p]) + 1
                                                                            : p + ZYR_JSON_TAPE_WIDTH(h->tape[p]);
}

// in_array only affects how fractions are written, and depth counts the containers above this
// value. Tape types without a case of their own come out as null.
bool s_write_parsed(s_buf &b, const zyr_json_t *h, uint64_t pos, bool in_array, unsigned depth)
{
    zyr_json_iterator_t it;
    iter_at(&it, h, pos);
    if (pos >= h->tape_entries) return false;
    unsigned t = ZYR_JSON_TAPE_TYPE(h->tape[pos]);
    switch (t) {
    case ZYR_JSON_TAPE_TRUE: return b.put("true", 4);
    case ZYR_JSON_TAPE_FALSE: return b.put("false", 5);
    case ZYR_JSON_TAPE_NUMBER: return s_write_number(b, it, in_array);
    case ZYR_JSON_TAPE_STRING: return s_write_string_at(b, it);
    case ZYR_JSON_TAPE_OBJECT_START:
    case ZYR_JSON_TAPE_ARRAY_START: {
        bool obj = t == ZYR_JSON_TAPE_OBJECT_START;
        if (depth > ZYR_JSON_MAX_DEPTH + 1) return false;
        uint64_t end = ZYR_JSON_TAPE_PAYLOAD(h->tape[pos]);
        // Keeps the loop inside the tape even if the stored end index lies beyond it.
        if (end > h->tape_entries) end = h->tape_entries;
        if (!b.putc_(obj ? '{' : '[')) return false;
        bool first = true;
        for (uint64_t p = pos + 1; p < end;) {
            unsigned pt = ZYR_JSON_TAPE_TYPE(h->tape[p]);
            if (obj) {
                // The parser lets through a key without a value ({"a"}) and entries in key
                // places that are not strings ({"a","b":1}); only whole members are written.
                if (pt != ZYR_JSON_TAPE_STRING) {
                    // The whole value is stepped over, so the contents of a container in a key
                    // place are not taken for members.
                    p = s_skip(h, p);
                    continue;
                }
                uint64_t v = p + 1;
                // A key with nothing after it ends the object. The test comes before the comma, so
                // {"a":1,"b"} becomes {"a":1} without a trailing comma.
                if (v >= end) break;
                if (!first && !b.putc_(',')) return false;
                first = false;
                it.position = p;
                if (!s_write_string_at(b, it) || !b.putc_(':')) return false;
                if (!s_write_parsed(b, h, v, false, depth + 1)) return false;
                p = s_skip(h, v);
            } else {
                if (!first && !b.putc_(',')) return false;
                first = false;
                if (!s_write_parsed(b, h, p, true, depth + 1)) return false;
                p = s_skip(h, p);
            }
        }
        return b.putc_(obj ? '}' : ']');
    }
    default: return b.put("null", 4);
    }
}

// ---- mutable documents ------------------------------------------------------------

bool s_write_node(s_buf &b, const zyr_json_value_t *v, unsigned depth)
{
    char tmp[96];
    switch (v->type) {
    case ZYR_JSON_TYPE_NULL: return b.put("null", 4);
    case ZYR_JSON_TYPE_BOOLEAN: return b.put(v->lo ? "true" : "false");
    case ZYR_JSON_TYPE_DOUBLE: {
        double d = *(const double *)node_ptr(v);
        if (!std::isfinite(d)) return b.put("null", 4);  // JSON has no text for NaN or infinity
        return s_put_double(b, d, false);
    }
    case ZYR_JSON_TYPE_INT:
        // A flagged integer is read through node_int with 64 bits. Otherwise lo holds it, and the
        // cast to int32_t brings back the sign: 0xffffffff prints as -1.
        if (v->flags & ZYR_JSON_FLAG_HEAP) snprintf(tmp, sizeof(tmp), "%lld", (long long)node_int(v));
        else snprintf(tmp, sizeof(tmp), "%d", (int)(int32_t)v->lo);
        return b.put(tmp);
    case ZYR_JSON_TYPE_UINT64: {
        const uint64_t *p = (const uint64_t *)node_ptr(v);
        if (!p) return false;
        snprintf(tmp, sizeof(tmp), "%llu", (unsigned long long)*p);
        return b.put(tmp);
    }
    case ZYR_JSON_TYPE_UINT256: {
        const uint256_t *p = (const uint256_t *)node_ptr(v);
        if (!p) return false;
        const char *digits = zyr_uint256_to_char(*p, nullptr);
        return digits && b.put(digits);
    }
    case ZYR_JSON_TYPE_STRING: {
        string_store *s = node_string(v);
        return s && s_escape(b, s->text, s->length);
    }
    case ZYR_JSON_TYPE_OBJECT: {
        object_store *o = node_object(v);
        if (!o) {
            zj_log(ZYR_LOG_ERROR, TAG_SER, "Object storage is NULL");
            return false;
        }
        // Nesting beyond 100000 levels makes the write fail instead of recursing on; the array
        // case has the same limit.
        if (depth > 100000 || !b.putc_('{')) return false;
        for (size_t i = 0; i < o->count; i++) {
            if (!o->keys[i]) {
                zj_log(ZYR_LOG_ERROR, TAG_SER, "NULL key at index %zu", i);
                return false;
            }
            if (i && !b.putc_(',')) return false;
            if (!s_escape(b, o->keys[i], strlen(o->keys[i])) || !b.putc_(':')) return false;
            // A null pointer is an error here, not JSON null, which has a node type of its own.
            if (!o->values[i]) {
                zj_log(ZYR_LOG_ERROR, TAG_SER, "NULL element at index %zu", i);
                return false;
            }
            if (!s_write_node(b, o->values[i], depth + 1)) return false;
        }
        return b.putc_('}');
    }
    case ZYR_JSON_TYPE_ARRAY: {
        array_store *a = node_array(v);
        if (!a) {
            zj_log(ZYR_LOG_ERROR, TAG_SER, "Array storage is NULL");
            return false;
        }
        if (depth > 100000 || !b.putc_('[')) return false;
        for (size_t i = 0; i < a->count; i++) {
            if (!a->elements[i]) {
                zj_log(ZYR_LOG_ERROR, TAG_SER, "NULL element at index %zu", i);
                return false;
            }
            if (i && !b.putc_(',')) return false;
            if (!s_write_node(b, a->elements[i], depth + 1)) return false;
        }
        return b.putc_(']');
    }
    default:
        zj_log(ZYR_LOG_ERROR, TAG_SER, "Unknown JSON type: %d", (int)v->type);
        return false;
    }
}

}  // namespace

extern "C" {

// A null node gives null, which zyr_json_to_string relies on when a mutable handle has no data.
char *zyr_json_value_serialize(const zyr_json_value_t *v)
{
    if (!v) return nullptr;
    s_buf b;
    if (!s_write_node(b, v, 0)) return nullptr;
    return b.take();
}

char *zyr_json_value_serialize_pretty(const zyr_json_value_t *v) { return zyr_json_value_serialize(v); }

char *zyr_json_to_string(zyr_json_t *h)
{
    if (!h) return nullptr;
    if (h->mode == ZYR_JSON_MODE_MUTABLE) return zyr_json_value_serialize((const zyr_json_value_t *)h->data);
    if (!h->tape || !h->tape_entries) {
        zj_log(ZYR_LOG_ERROR, TAG, "Failed to create iterator");
        return nullptr;
    }
    s_buf b;
    if (!s_write_parsed(b, h, value_pos(h), false, 0)) {
        zj_log(ZYR_LOG_ERROR, TAG, "Failed to serialize JSON");
        return nullptr;
    }
    return b.take();
}

char *zyr_json_to_string_pretty(zyr_json_t *h) { return zyr_json_to_string(h); }

int zyr_json_to_file(const char *path, zyr_json_t *h)
{
    if (!path || !h) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL parameter provided");
        return -1;
    }
    char *text = zyr_json_to_string(h);
    if (!text) {
        zj_log(ZYR_LOG_ERROR, TAG, "Failed to serialize JSON to string");
        return -1;
    }
    // Whole or not at all: a full disk keeps the old file (a temporary, checked, renamed).
    int rc = zyr_file_replace(path, text, strlen(text), 0644);
    free(text);
    if (rc) {
        zj_log(ZYR_LOG_ERROR, TAG, "Failed to write complete JSON to file %s, error %d", path, -rc);
        return -1;
    }
    return 0;
}

void zyr_json_print_object(zyr_json_t *h, FILE *stream, int level)
{
    if (!h || !stream) return;
    char *text = zyr_json_to_string(h);
    // The %*s with an empty string prints only padding, two spaces per level: level 3 gives six.
    if (text) fprintf(stream, "%*s%s\n", 2 * level, "", text);
    else fprintf(stream, "%*s<JSON stringify failed>\n", 2 * level, "");
    free(text);
}

}  // extern "C"
