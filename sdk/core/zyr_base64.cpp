/*
 * Base64 (RFC 4648), standard and URL-safe alphabets. The decoder stops at the first
 * "=" or character outside the chosen alphabet and returns what it decoded before it.
 */
#include "sdk/core/zyr_base64.h"

#include "sdk/core/zyr_common.h"

// Three bytes become four characters of six bits each, and back. Both directions take a kind that
// selects the alphabet or its inverse table, reject other kinds with a log line and a result of 0,
// and keep no state between calls. The result is the number of characters or bytes written;
// neither function adds a terminator.
#define LOG_TAG "zyr_base64"

namespace {

constexpr char s_b64_std[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char s_b64_url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Inverse of an alphabet, built at compile time; -1 marks characters outside it, so one lookup in
// the decoder both translates a character and tells it when to stop.
struct s_b64_map {
    int8_t v[256];
    constexpr explicit s_b64_map(const char *alphabet) : v()
    {
        for (int i = 0; i < 256; i++)
            v[i] = -1;
        for (int i = 0; i < 64; i++)
            v[(unsigned char)alphabet[i]] = (int8_t)i;
    }
};
constexpr s_b64_map s_b64_std_values(s_b64_std);
constexpr s_b64_map s_b64_url_values(s_b64_url);

}  // namespace

size_t zyr_enc_base64_encode(const void *input, size_t length, char *output, zyr_enc_data_type_t kind)
{
    if (kind != ZYR_ENC_DATA_BASE64 && kind != ZYR_ENC_DATA_BASE64_URL) {
        log_it(ZYR_LOG_ERROR, "Unknown base64 standard");
        return 0;
    }
    if (!input || !length || !output)
        return 0;
    const char *abc = kind == ZYR_ENC_DATA_BASE64 ? s_b64_std : s_b64_url;
    const uint8_t *in = (const uint8_t *)input;
    size_t o = 0, i = 0;
    for (; i + 3 <= length; i += 3) {
        uint32_t v = ((uint32_t)in[i] << 16) | ((uint32_t)in[i + 1] << 8) | in[i + 2];
        output[o++] = abc[v >> 18];
        output[o++] = abc[(v >> 12) & 63];
        output[o++] = abc[(v >> 6) & 63];
        output[o++] = abc[v & 63];
    }
    size_t rest = length - i;
    // One byte left gives two characters and "==", two give three and "=": "M" becomes "TQ==",
    // "Ma" becomes "TWE=". The URL-safe kind is filled as well.
    if (rest) {
        uint32_t v = (uint32_t)in[i] << 16;
        if (rest == 2)
            v |= (uint32_t)in[i + 1] << 8;
        output[o++] = abc[v >> 18];
        output[o++] = abc[(v >> 12) & 63];
        output[o++] = rest == 2 ? abc[(v >> 6) & 63] : '=';
        output[o++] = '=';
    }
    return o;
}

size_t zyr_enc_base64_decode(const char *text, size_t length, void *output, zyr_enc_data_type_t kind)
{
    if (kind != ZYR_ENC_DATA_BASE64 && kind != ZYR_ENC_DATA_BASE64_URL) {
        log_it(ZYR_LOG_ERROR, "Unknown base64 standard");
        return 0;
    }
    if (!text || !length || !output)
        return 0;
    const int8_t *values = kind == ZYR_ENC_DATA_BASE64 ? s_b64_std_values.v : s_b64_url_values.v;
    uint8_t *out = (uint8_t *)output;
    size_t o = 0;
    uint32_t acc = 0;
    unsigned n = 0;
    for (size_t i = 0; i < length; i++) {
        int v = values[(unsigned char)text[i]];
        if (v < 0)
            break;  // "=", a line break, a terminator or a foreign character ends the input
        acc = (acc << 6) | (uint32_t)v;
        if (++n == 4) {
            out[o++] = (uint8_t)(acc >> 16);
            out[o++] = (uint8_t)(acc >> 8);
            out[o++] = (uint8_t)acc;
            acc = 0;
            n = 0;
        }
    }
    // Leftover characters carry spare low bits, which are dropped: "TQ" is 19 * 64 + 16 = 1232,
    // and shifting by 4 gives 77, "M". Three characters hold 18 bits and lose 2. A single one has
    // only six bits, less than a byte, and yields nothing.
    if (n == 2) {
        out[o++] = (uint8_t)(acc >> 4);
    } else if (n == 3) {
        out[o++] = (uint8_t)(acc >> 10);
        out[o++] = (uint8_t)(acc >> 2);
    }
    return o;
}
