/*
 * String references. Decoding happens once per reference; the decoded text lives in
 * the caller's arena until that arena is reset.
 */
#include "sdk/core/json/zyr_json_string_ref.h"

#include <cstring>

#include "sdk/core/json/zyr_json_internal.h"
#include "sdk/core/json/zyr_json_log.h"

using namespace zyr_json_detail;

namespace {
const char *const TAG = "zyr_json_string_ref";
}

extern "C" {

// Finds the closing quote and describes what lies between. For "a\"b" the raw length is 4 and
// consumed is 6, both quotes included. Escapes are noted but not checked until
// zyr_json_string_get_cstr decodes them. The outputs are written on success only.
bool zyr_json_string_scan_ref(const char *text, size_t length, zyr_json_string_t *ref, size_t *consumed)
{
    if (!text || !ref || !consumed || !length) return false;
    if (text[0] != '"') {
        zj_error(TAG, "Expected opening quote");
        return false;
    }
    uint8_t flags = 0;
    size_t i = 1;
    while (i < length) {
        char c = text[i];
        if (c == '\\') {
            flags |= ZYR_JSON_STRING_HAS_ESCAPES;
            if (i + 1 >= length) {
                zj_error(TAG, "Unterminated escape sequence");
                return false;
            }
            // Steps over the escaped byte unseen, so an escaped quote does not end the string and
            // the second of two backslashes does not start another escape.
            i += 2;
            continue;
        }
        if (c == '"') {
            size_t raw = i - 1;
            if (raw > UINT32_MAX) return false;
            ref->data = text + 1;
            ref->length = (uint32_t)raw;
            ref->flags = flags;
            // Clearing the cache, along with the decoded flag, lets a reference be reused for
            // another string without returning the old text.
            ref->decoded = nullptr;
            ref->decoded_length = 0;
            *consumed = i + 1;
            return true;
        }
        i++;
    }
    zj_error(TAG, "Unterminated string (missing closing quote)");
    return false;
}

// Text without escapes is returned in place. Otherwise it is decoded once, NUL-terminated and
// cached. A failed decode returns null and leaves the reference unchanged.
const char *zyr_json_string_get_cstr(zyr_json_string_t *ref, zyr_arena_t *arena)
{
    if (!ref) return nullptr;
    if (!(ref->flags & ZYR_JSON_STRING_HAS_ESCAPES)) return ref->data;
    if (ref->flags & ZYR_JSON_STRING_DECODED) return ref->decoded;
    if (!arena) {
        zj_error(TAG, "Arena required for unescaping");
        return nullptr;
    }
    size_t n = ref->length;
    uint8_t *out = (uint8_t *)zyr_arena_alloc(arena, n + 1);
    if (!out) {
        zj_error(TAG, "Failed to allocate %zu bytes for unescaping", n + 1);
        return nullptr;
    }
    const uint8_t *p = (const uint8_t *)ref->data;
    size_t i = 0, w = 0;
    while (i < n) {
        uint8_t c = p[i];
        if (c != '\\') { out[w++] = c; i++; continue; }
        // A backslash in last place is copied as it is. References from zyr_json_string_scan_ref
        // do not end this way, since the scan pairs each backslash with the byte after it.
        if (i + 1 >= n) { out[w++] = '\\'; i++; continue; }
        uint8_t e = p[i + 1];
        switch (e) {
        case '"': out[w++] = '"'; i += 2; continue;
        case '/': out[w++] = '/'; i += 2; continue;
        case '\\': out[w++] = '\\'; i += 2; continue;
        case 'b': out[w++] = '\b'; i += 2; continue;
        case 'f': out[w++] = '\f'; i += 2; continue;
        case 'n': out[w++] = '\n'; i += 2; continue;
        case 'r': out[w++] = '\r'; i += 2; continue;
        case 't': out[w++] = '\t'; i += 2; continue;
        case 'u': break;
        default:
            zj_error(TAG, "Invalid escape sequence '\\%c'", e);
            return nullptr;
        }
        if (n - i < 6) {
            zj_error(TAG, "Invalid unicode escape at position %zu", i);
            return nullptr;
        }
        int cp = -1;
        for (int k = 0; k < 4; k++) {
            if (zyr_hex_digit(p[i + 2 + k]) < 0) {
                zj_error(TAG, "Invalid hex digit '%c' in unicode escape", p[i + 2 + k]);
                return nullptr;
            }
        }
        cp = hex4(p + i + 2);
        i += 6;
        // Joins a surrogate pair: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. If the
        // second escape is not a low surrogate, i stays in front of it and it is decoded on its
        // own next turn.
        if (cp >= 0xD800 && cp <= 0xDBFF && n - i >= 6 && p[i] == '\\' && p[i + 1] == 'u') {
            int lo = hex4(p + i + 2);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                i += 6;
            }
        }
        w += put_utf8(out + w, (uint32_t)cp);
    }
    out[w] = 0;
    ref->decoded = (const char *)out;
    ref->decoded_length = w;
    ref->flags |= ZYR_JSON_STRING_DECODED;
    return ref->decoded;
}

// Drops the cached text; its memory belongs to the arena. The raw reference remains usable and can
// be decoded again, which is needed once the arena has been reset.
void zyr_json_string_free(zyr_json_string_t *ref)
{
    if (!ref) return;
    ref->flags &= (uint8_t)~ZYR_JSON_STRING_DECODED;
    ref->decoded = nullptr;
    ref->decoded_length = 0;
}

}  // extern "C"
