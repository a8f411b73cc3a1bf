/*
 * JSON input encodings. Detection looks at the first four bytes only; transcoding makes
 * one pass into a working buffer of twice the input size and hands out an exact copy.
 */
#include "sdk/core/json/zyr_json_encoding.h"

#include <cstdlib>
#include <cstring>

#include "sdk/core/json/zyr_json_log.h"

namespace {

// Works out which of five Unicode encodings a JSON input uses, converts the other four to UTF-8
// and checks UTF-8 strictly. A caller detects first, then passes the payload pointer, size and
// encoding found to the transcoder, which draws characters one at a time from the reader and
// writes each in its UTF-8 form. The validator stands apart and stops at the first fault. The only
// state kept between calls is the two debug switches.
const char *const TAG_ENC = "zyr_json_encoding";
const char *const TAG_TR = "zyr_json_transcode";
bool s_debug_enc = false;
bool s_debug_tr = false;

// Both helpers build the value from single bytes, so the input needs no alignment and the host's
// byte order does not matter.
inline uint32_t s_u16(const uint8_t *p, bool le) { return le ? (p[0] | (p[1] << 8)) : ((p[0] << 8) | p[1]); }
inline uint32_t s_u32(const uint8_t *p, bool le)
{
    // The casts come before the shifts because a byte of 0x80 or more shifted by 24 would not fit
    // a signed int.
    return le ? ((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24))
              : (((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | (uint32_t)p[3]);
}

// info->data points into the caller's input, so the result lasts no longer than that buffer. With
// a 3-byte mark in 10 bytes, data is in + 3 and data_size is 7.
void s_set(zyr_json_encoding_info_t *info, const uint8_t *in, size_t size, uint32_t enc, size_t bom)
{
    info->encoding = enc;
    info->bom_size = bom;
    info->has_bom = bom != 0;
    info->data = in + bom;
    info->data_size = size - bom;
    if (bom)
        zj_debug(s_debug_enc, TAG_ENC, "Encoding detected by BOM: %s (%zu byte BOM)", zyr_json_encoding_name(enc), bom);
    else
        zj_debug(s_debug_enc, TAG_ENC, "Encoding detected by heuristics: %s", zyr_json_encoding_name(enc));
}

}  // namespace

extern "C" {

bool zyr_json_detect_encoding(const void *input, size_t size, zyr_json_encoding_info_t *info)
{
    // On false, info is left untouched.
    if (!input || !info || !size) return false;
    const uint8_t *b = (const uint8_t *)input;
    // A single byte is settled here because the tests below read b[1].
    if (size == 1) { s_set(info, b, size, ZYR_JSON_ENCODING_UTF8, 0); return true; }
    if (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        s_set(info, b, size, ZYR_JSON_ENCODING_UTF8, 3);
        return true;
    }
    // Two or three bytes are too few for the zero-byte patterns below, so without a mark they
    // count as UTF-8. An input of just FF FE gives an empty UTF-16LE payload.
    if (size < 4) {
        if (b[0] == 0xFF && b[1] == 0xFE) s_set(info, b, size, ZYR_JSON_ENCODING_UTF16LE, 2);
        else if (b[0] == 0xFE && b[1] == 0xFF) s_set(info, b, size, ZYR_JSON_ENCODING_UTF16BE, 2);
        else s_set(info, b, size, ZYR_JSON_ENCODING_UTF8, 0);
        return true;
    }
    if (b[0] == 0xFF && b[1] == 0xFE) {
        // The UTF-16LE mark is also the start of the UTF-32LE one, so the longer mark has to be
        // tested first.
        if (b[2] == 0 && b[3] == 0) s_set(info, b, size, ZYR_JSON_ENCODING_UTF32LE, 4);
        else s_set(info, b, size, ZYR_JSON_ENCODING_UTF16LE, 2);
        return true;
    }
    if (b[0] == 0xFE && b[1] == 0xFF) { s_set(info, b, size, ZYR_JSON_ENCODING_UTF16BE, 2); return true; }
    if (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) {
        s_set(info, b, size, ZYR_JSON_ENCODING_UTF32BE, 4);
        return true;
    }
    // Without a mark, the place of the zero bytes around a leading ASCII character decides. For
    // '{', 7B 00 00 00 is UTF-32LE, 7B 00 22 00 is UTF-16LE, 00 7B is UTF-16BE and 00 00 00 7B is
    // UTF-32BE; other patterns stay UTF-8.
    uint32_t enc = ZYR_JSON_ENCODING_UTF8;
    if (b[0] && !b[1]) enc = (!b[2] && !b[3]) ? ZYR_JSON_ENCODING_UTF32LE : ZYR_JSON_ENCODING_UTF16LE;
    else if (!b[0] && b[1]) enc = ZYR_JSON_ENCODING_UTF16BE;
    else if (!b[0] && !b[1] && !b[2] && b[3]) enc = ZYR_JSON_ENCODING_UTF32BE;
    s_set(info, b, size, enc, 0);
    return true;
}

// The result is a string literal, not to be freed, and never NULL, so it can go straight into a
// log format.
const char *zyr_json_encoding_name(uint32_t encoding)
{
    switch (encoding) {
    case ZYR_JSON_ENCODING_UTF8: return "UTF-8";
    case ZYR_JSON_ENCODING_UTF16LE: return "UTF-16LE";
    case ZYR_JSON_ENCODING_UTF16BE: return "UTF-16BE";
    case ZYR_JSON_ENCODING_UTF32LE: return "UTF-32LE";
    case ZYR_JSON_ENCODING_UTF32BE: return "UTF-32BE";
    default: return "Unknown";
    }
}

// This is the width of a code unit, not of a character: a UTF-16 surrogate pair takes two units.
// Unknown encodings give 1.
size_t zyr_json_encoding_char_size(uint32_t encoding)
{
    switch (encoding) {
    case ZYR_JSON_ENCODING_UTF16LE:
    case ZYR_JSON_ENCODING_UTF16BE: return 2;
    case ZYR_JSON_ENCODING_UTF32LE:
    case ZYR_JSON_ENCODING_UTF32BE: return 4;
    default: return 1;
    }
}

// Decodes the character at byte offset pos; the caller moves on by *consumed. A character cut off
// by the end of the input gives false.
bool zyr_json_read_char(const uint8_t *bytes, size_t pos, size_t size, uint32_t encoding,
                        uint32_t *codepoint, uint64_t *consumed)
{
    if (!bytes || !codepoint || !consumed || pos >= size) return false;
    const uint8_t *p = bytes + pos;
    size_t left = size - pos;
    switch (encoding) {
    case ZYR_JSON_ENCODING_UTF8: {
        uint8_t c = p[0];
        size_t n;
        uint32_t cp;
        if (c < 0x80) { *codepoint = c; *consumed = 1; return true; }
        if ((c & 0xE0) == 0xC0) { n = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { n = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { n = 4; cp = c & 0x07; }
        else return false;
        if (left < n) return false;
        // Each further byte adds six bits: E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
        for (size_t i = 1; i < n; i++) cp = (cp << 6) | (p[i] & 0x3F);
        *codepoint = cp;
        *consumed = n;
        return true;
    }
    case ZYR_JSON_ENCODING_UTF16LE:
    case ZYR_JSON_ENCODING_UTF16BE: {
        bool le = encoding == ZYR_JSON_ENCODING_UTF16LE;
        if (left < 2) return false;
        uint32_t u = s_u16(p, le);
        if (u < 0xD800 || u > 0xDBFF) { *codepoint = u; *consumed = 2; return true; }
        if (left < 4) return false;
        uint32_t lo = s_u16(p + 2, le);
        // A high surrogate counts only with a low one right after it. D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600.
        if (lo < 0xDC00 || lo > 0xDFFF) return false;
        *codepoint = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
        *consumed = 4;
        return true;
    }
    case ZYR_JSON_ENCODING_UTF32LE:
    case ZYR_JSON_ENCODING_UTF32BE: {
        if (left < 4) return false;
        uint32_t v = s_u32(p, encoding == ZYR_JSON_ENCODING_UTF32LE);
        *codepoint = v;
        *consumed = 4;
        // Too large a value fails after both outputs have been written, so the result must be
        // tested before they are used.
        return v <= 0x10FFFF;
    }
    default: return false;
    }
}

// A byte order mark is not skipped here: passed in, it would be converted like any other
// character. *out and *out_size are set only on success.
bool zyr_json_transcode_to_utf8(const uint8_t *input, size_t size, uint32_t encoding,
                                uint8_t **out, size_t *out_size)
{
    if (!input || !out || !out_size || !size) return false;
    // The input comes back as it is, with no terminating zero added.
    if (encoding == ZYR_JSON_ENCODING_UTF8) {
        *out = (uint8_t *)input;
        *out_size = size;
        return true;
    }
    const char *name = zyr_json_encoding_name(encoding);
    // Keeps size * 2 + 4 below from wrapping round to a small allocation.
    if (size > (SIZE_MAX - 4) / 2) {
        zj_error(TAG_TR, "Failed to allocate transcode buffer (%zu bytes)", (size_t)SIZE_MAX);
        return false;
    }
    // Twice the input plus room for one more character: a code unit never grows beyond
    // twice its width in UTF-8, so even a one-character document has the 4 free bytes
    // the loop keeps in reserve.
    size_t cap = size * 2 + 4;
    uint8_t *buf = (uint8_t *)calloc(1, cap);
    if (!buf) {
        zj_error(TAG_TR, "Failed to allocate transcode buffer (%zu bytes)", cap);
        return false;
    }
    zj_debug(s_debug_tr, TAG_TR, "Starting transcode: %zu bytes (%s) -> UTF-8", size, name);
    size_t pos = 0, w = 0;
    while (pos < size) {
        uint32_t cp = 0;
        uint64_t used = 0;
        // One unreadable character, such as an odd last byte in UTF-16, fails the whole
        // conversion; no partial text is handed out.
        if (!zyr_json_read_char(input, pos, size, encoding, &cp, &used)) {
            zj_error(TAG_TR, "Failed to read character at position %zu (encoding=%s, remaining=%zu bytes)",
                   pos, name, size - pos);
            free(buf);
            return false;
        }
        zj_debug(s_debug_tr, TAG_TR, "Read codepoint U+%04X (%zu bytes) at pos %zu", cp, (size_t)used, pos);
        pos += used;
        if (cp < 0x80) buf[w++] = (uint8_t)cp;
        else if (cp < 0x800) {
            buf[w++] = (uint8_t)(0xC0 | (cp >> 6));
            buf[w++] = (uint8_t)(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // U+20AC becomes E2 82 AC here.
            buf[w++] = (uint8_t)(0xE0 | (cp >> 12));
            buf[w++] = (uint8_t)(0x80 | ((cp >> 6) & 0x3F));
            buf[w++] = (uint8_t)(0x80 | (cp & 0x3F));
        } else if (cp <= 0x10FFFF) {
            buf[w++] = (uint8_t)(0xF0 | (cp >> 18));
            buf[w++] = (uint8_t)(0x80 | ((cp >> 12) & 0x3F));
            buf[w++] = (uint8_t)(0x80 | ((cp >> 6) & 0x3F));
            buf[w++] = (uint8_t)(0x80 | (cp & 0x3F));
        } else {
            zj_error(TAG_TR, "Failed to encode codepoint U+%06X", cp);
            free(buf);
            return false;
        }
        // Renews the reserve after each character: the next one may take four bytes and is written
        // unchecked.
        if (w + 4 > cap) {
            zj_error(TAG_TR, "Output buffer overflow");
            free(buf);
            return false;
        }
    }
    // Failing to get the smaller copy is no error, since the working buffer can serve instead. It
    // has room for the terminator: 100 bytes of UTF-16 give at most 150 bytes of text in a buffer
    // of 204.
    uint8_t *exact = (uint8_t *)malloc(w + 1);
    if (exact) {
        memcpy(exact, buf, w);
        exact[w] = 0;
        free(buf);
    } else {
        exact = buf;  // zero-filled beyond the text, so still terminated
    }
    zj_debug(s_debug_tr, TAG_TR, "Transcoded %zu bytes (%s) -> %zu bytes (UTF-8)", size, name, w);
    *out = exact;
    *out_size = w;
    return true;
}

// *error_pos is written only on failure: the start of the faulty sequence, or the offending byte
// itself when a continuation byte is wrong. An empty input with a non-null pointer is valid.
bool zyr_json_validate_utf8_ref(const uint8_t *bytes, size_t size, uint64_t *error_pos)
{
    if (!bytes) {
        zj_error(TAG_ENC, "NULL input pointer");
        if (error_pos) *error_pos = 0;
        return false;
    }
    size_t i = 0;
    while (i < size) {
        uint8_t c = bytes[i];
        if (c < 0x80) { i++; continue; }
        size_t n;
        // C0, C1 and F5 to F7 pass as lead bytes for now, so that the checks below can report them
        // as overlong or too large.
        if (c >= 0xC0 && c <= 0xDF) n = 2;
        else if (c >= 0xE0 && c <= 0xEF) n = 3;
        else if (c >= 0xF0 && c <= 0xF7) n = 4;
        else {
            if (error_pos) *error_pos = i;
            zj_log(ZYR_LOG_WARNING, TAG_ENC, "Invalid UTF-8 start byte 0x%02X at position %zu", c, i);
            return false;
        }
        // Written as a subtraction because i is below size, so it cannot wrap as i + n might.
        if (size - i < n) {
            if (error_pos) *error_pos = i;
            zj_log(ZYR_LOG_WARNING, TAG_ENC, "Incomplete UTF-8 sequence at position %zu", i);
            return false;
        }
        for (size_t k = 1; k < n; k++) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                if (error_pos) *error_pos = i + k;
                zj_log(ZYR_LOG_WARNING, TAG_ENC, "Invalid UTF-8 continuation byte at position %zu", i + k);
                return false;
            }
        }
        uint8_t c1 = bytes[i + 1];
        // A shorter form exists for these: E0 9F BF would be U+07FF, which fits two bytes, and F0
        // 8F BF BF would be U+FFFF, which fits three.
        if (c == 0xC0 || c == 0xC1 || (c == 0xE0 && c1 < 0xA0) || (c == 0xF0 && c1 < 0x90)) {
            if (error_pos) *error_pos = i;
            zj_log(ZYR_LOG_WARNING, TAG_ENC, "Overlong UTF-8 encoding at position %zu", i);
            return false;
        }
        // ED 9F BF is U+D7FF, the last code before the surrogates; ED A0 80 would be U+D800.
        if (c == 0xED && c1 >= 0xA0) {
            if (error_pos) *error_pos = i;
            zj_log(ZYR_LOG_WARNING, TAG_ENC, "UTF-16 surrogate in UTF-8 at position %zu", i);
            return false;
        }
        // Only four-byte forms can pass the limit: F4 90 80 80 gives 0x100000 + 0x10000 = 0x110000
        // and is refused.
        if (n == 4) {
            uint32_t cp = ((uint32_t)(c & 7) << 18) | ((uint32_t)(c1 & 0x3F) << 12) |
                          ((uint32_t)(bytes[i + 2] & 0x3F) << 6) | (bytes[i + 3] & 0x3F);
            if (cp > 0x10FFFF) {
                if (error_pos) *error_pos = i;
                zj_log(ZYR_LOG_WARNING, TAG_ENC, "Code point 0x%X exceeds U+10FFFF at position %zu", cp, i);
                return false;
            }
        }
        i += n;
    }
    return true;
}

void zyr_json_encoding_set_debug(bool on)
{
    // The switch covers only the detection messages; the validator's warnings and errors are
    // logged either way.
    s_debug_enc = on;
    zj_log(ZYR_LOG_DEBUG, TAG_ENC, "Encoding debug logs %s", on ? "ENABLED" : "DISABLED");
}

void zyr_json_transcode_set_debug(bool on)
{
    s_debug_tr = on;
    zj_log(ZYR_LOG_DEBUG, TAG_TR, "Transcode debug logs %s", on ? "ENABLED" : "DISABLED");
}

}  // extern "C"
