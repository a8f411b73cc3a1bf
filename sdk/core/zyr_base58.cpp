/*
 * Base58 by big-endian base conversion. The encoder keeps its digits on the stack for
 * inputs up to a few hundred bytes; the decoder works inside the caller's 2*L+1 byte
 * output (the buffer rule), validating every character before it writes anything.
 */
#include "sdk/core/zyr_base58.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "sdk/core/zyr_common.h"

// Leading zero bytes are kept apart from the number: both directions count them first, convert the
// rest as one big integer, and put them back as '1' characters or zero bytes. The string functions
// wrap this core with allocation and checks on form and length. Texts returned as char pointers
// are new blocks that the caller frees.
#define LOG_TAG "zyr_base58"

namespace {

constexpr char s_b58_alphabet[] = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";

// Inverse of the alphabet, computed at compile time: '1' maps to 0 and 'z' to 57, while characters
// outside it, such as '0', 'O', 'I' and 'l', map to -1.
struct s_b58_map {
    int8_t v[256];
    constexpr s_b58_map() : v()
    {
        for (int i = 0; i < 256; i++)
            v[i] = -1;
        for (int i = 0; i < 58; i++)
            v[(unsigned char)s_b58_alphabet[i]] = (int8_t)i;
    }
};
constexpr s_b58_map s_b58_values;

}  // namespace

size_t zyr_enc_base58_encode(const void *input, size_t length, char *output)
{
    if (!output)
        return 0;
    if (!input)
        length = 0;
    const uint8_t *in = (const uint8_t *)input;
    size_t z = 0;
    while (z < length && in[z] == 0)
        z++;
    // A byte needs about 1.37 Base58 digits, so 138/100 plus one leaves enough room: 32 bytes get
    // 45 places.
    size_t size = (length - z) * 138 / 100 + 1;
    uint8_t stack_digits[512];
    std::vector<uint8_t> heap_digits;
    uint8_t *digits = stack_digits;
    if (size > sizeof(stack_digits)) {
        heap_digits.resize(size);
        digits = heap_digits.data();
    } else {
        memset(digits, 0, size);
    }
    // digits[high .. size-1] hold the number so far, most significant first
    size_t high = size - 1;
    // Each byte multiplies the number by 256 and adds itself, carrying from the last digit upward.
    // Bytes 01 00 give digit 1, then 256 = 4 * 58 + 24, so digits 4 and 24: "5R". The inner loop
    // stops early only at or above high with no carry left; stopping sooner would leave older
    // digits unmultiplied.
    for (size_t i = z; i < length; i++) {
        unsigned carry = in[i];
        size_t j = size - 1;
        for (;; j--) {
            carry += 256u * digits[j];
            digits[j] = (uint8_t)(carry % 58);
            carry /= 58;
            if (j == 0 || (j <= high && carry == 0))
                break;
        }
        high = j;
    }
    size_t first = 0;
    while (first < size && digits[first] == 0)
        first++;
    size_t count = z + (size - first);
    // Text that would exceed the size rule is not written; the result is then the space needed
    // with its terminator.
    if (count + 1 > ZYR_ENC_BASE58_ENCODE_SIZE(length))
        return count + 1;
    memset(output, '1', z);
    for (size_t k = first; k < size; k++)
        output[z + k - first] = s_b58_alphabet[digits[k]];
    output[count] = '\0';
    return count;
}

size_t zyr_enc_base58_decode(const char *text, void *output)
{
    if (!text || !output)
        return 0;
    uint8_t *out = (uint8_t *)output;
    size_t len = strlen(text);
    size_t bin_size = ZYR_ENC_BASE58_DECODE_SIZE(len);
    for (size_t i = 0; i < len; i++)
        if (s_b58_values.v[(unsigned char)text[i]] < 0)
            return 0;
    size_t z = 0;
    while (z < len && text[z] == '1')
        z++;
    // little-endian accumulation in out[0 .. used)
    size_t used = 0;
    for (size_t i = z; i < len; i++) {
        unsigned carry = (uint8_t)s_b58_values.v[(unsigned char)text[i]];  // 0..57: checked above
        // Multiplies the bytes so far by 58 and adds the new digit. "5R" gives 4, then 4 * 58 + 24
        // = 256, stored as 00 01 and reversed below to 01 00.
        for (size_t k = 0; k < used; k++) {
            carry += 58u * out[k];
            out[k] = (uint8_t)carry;
            carry >>= 8;
        }
        while (carry) {
            if (used + z + 1 >= bin_size)
                return 0;  // cannot happen within the 2*L+1 rule; kept as a bound
            out[used++] = (uint8_t)carry;
            carry >>= 8;
        }
    }
    for (size_t a = 0, b = used; a + 1 < b; a++, b--) {
        uint8_t t = out[a];
        out[a] = out[b - 1];
        out[b - 1] = t;
    }
    // The ranges can overlap, hence memmove; it must precede the zero fill, which overwrites the
    // start.
    memmove(out + z, out, used);
    memset(out, 0, z);
    out[z + used] = 0;
    return z + used;
}

char *zyr_enc_base58_encode_to_str(const void *input, size_t length)
{
    char *s = (char *)malloc(length * 137 / 100 + 3);
    if (!s)
        return nullptr;
    zyr_enc_base58_encode(input, length, s);
    return s;
}

zyr_enc_base58_hash_str_t zyr_enc_base58_encode_hash_to_str_static_(const zyr_hash_fast_t *hash)
{
    zyr_enc_base58_hash_str_t r;
    memset(&r, 0, sizeof(r));
    if (!hash)
        return r;
    char tmp[ZYR_ENC_BASE58_ENCODE_SIZE(ZYR_HASH_FAST_SIZE)];
    size_t n = zyr_enc_base58_encode(hash->raw, ZYR_HASH_FAST_SIZE, tmp);
    // Up to 44 characters fit with their terminator; a longer result leaves the text empty.
    if (n < sizeof(r.text))
        memcpy(r.text, tmp, n + 1);
    return r;
}

char *zyr_enc_base58_from_hex_str_to_str(const char *hex_text)
{
    if (!hex_text)
        return nullptr;
    size_t len = strlen(hex_text);
    if (len < 3 || hex_text[0] != '0' || hex_text[1] != 'x')
        return nullptr;
    // Overlong input yields a new empty string, not null, so callers must tell the two apart.
    if (len >= 65534)
        return (char *)calloc(1, 1);
    size_t digits = len - 2;
    if ((digits & 1) || zyr_is_hex_string(hex_text + 2, digits) != 0)
        return nullptr;
    size_t n = digits / 2;
    std::vector<uint8_t> bytes(n);
    zyr_hex2bin(bytes.data(), hex_text + 2, (ssize_t)digits);
    return zyr_enc_base58_encode_to_str(bytes.data(), n);
}

char *zyr_enc_base58_to_hex_str_from_str(const char *text)
{
    if (!text)
        return nullptr;
    // Scanning stops at 16383, enough to know that the text is too long.
    size_t len = strnlen(text, 16383);
    if (len < 8 || len > 16382)
        return nullptr;
    std::vector<uint8_t> bytes(ZYR_ENC_BASE58_DECODE_SIZE(len));
    size_t n = zyr_enc_base58_decode(text, bytes.data());
    if (n < 8 || (n % 8) != 0)
        return nullptr;
    char *hex = (char *)malloc(2 * n + 3);
    if (!hex)
        return nullptr;
    hex[0] = '0';
    hex[1] = 'x';
    zyr_bin2hex(hex + 2, bytes.data(), n);
    return hex;
}
