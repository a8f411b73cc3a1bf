/*
 * Falcon byte encodings: public key values modulo q in 14 bits, trimmed
 * signed values of fixed width (private keys, constant-time signatures) and
 * the compressed signature form. Bits are packed most significant first;
 * decoders refuse out-of-range values and non-zero padding bits.
 * Encoders given no output buffer return the length they would write.
 */
#include "sdk/crypto/sig/falcon/falcon_inner.h"

namespace zyr_falcon {

// All values are checked before the first byte is written, so a value outside 0..12288 returns 0
// and leaves the output untouched. For logn 9 the length is 512 * 14 / 8 = 896 bytes.
size_t falcon_inner_modq_encode(void *out, size_t max_out_len, const uint16_t *x, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    for (size_t u = 0; u < n; u++)
        if (x[u] >= 12289)
            return 0;
    size_t out_len = ((n * 14) + 7) >> 3;
    if (out == nullptr)
        return out_len;
    if (out_len > max_out_len)
        return 0;
    uint8_t *buf = (uint8_t *)out;
    uint32_t acc = 0;
    int acc_len = 0;
    for (size_t u = 0; u < n; u++) {
        // Bits already written drift out of the top of acc; only the low acc_len bits count. At
        // most 7 are pending when 14 more arrive, so 21 of the 32 bits are ever needed.
        acc = (acc << 14) | x[u];
        acc_len += 14;
        while (acc_len >= 8) {
            acc_len -= 8;
            *buf++ = (uint8_t)(acc >> acc_len);
        }
    }
    // Left-aligns the remaining bits and fills with zeros. With logn 1 there are 28 bits: three
    // full bytes, then 4 bits shifted up by 4.
    if (acc_len > 0)
        *buf = (uint8_t)(acc << (8 - acc_len));
    return out_len;
}

size_t falcon_inner_modq_decode(uint16_t *x, unsigned logn, const void *in, size_t max_in_len)
{
    size_t n = (size_t)1 << logn;
    size_t in_len = ((n * 14) + 7) >> 3;
    if (in_len > max_in_len)
        return 0;
    const uint8_t *buf = (const uint8_t *)in;
    uint32_t acc = 0;
    int acc_len = 0;
    size_t u = 0;
    while (u < n) {
        acc = (acc << 8) | (*buf++);
        acc_len += 8;
        // One test per byte is enough: at most 13 bits are pending before a byte is added, so 21
        // at most, short of two values.
        if (acc_len >= 14) {
            acc_len -= 14;
            uint32_t w = (acc >> acc_len) & 0x3FFF;
            // 14 bits can hold up to 16383. Refusing 12289 and above leaves a single encoding per
            // residue.
            if (w >= 12289)
                return 0;
            x[u++] = (uint16_t)w;
        }
    }
    if ((acc & (((uint32_t)1 << acc_len) - 1)) != 0)
        return 0;
    return in_len;
}

namespace {

// Writes each value as two's complement in a fixed number of bits. The range is symmetric, so the
// lowest pattern is excluded: 8 bits carry -127 to 127 and -128 returns 0. Range errors are found
// before anything is written.
template <typename T>
size_t s_trim_encode(void *out, size_t max_out_len, const T *x, unsigned logn, unsigned bits)
{
    size_t n = (size_t)1 << logn;
    int maxv = (1 << (bits - 1)) - 1;
    int minv = -maxv;
    for (size_t u = 0; u < n; u++)
        if (x[u] < minv || x[u] > maxv)
            return 0;
    size_t out_len = ((n * bits) + 7) >> 3;
    if (out == nullptr)
        return out_len;
    if (out_len > max_out_len)
        return 0;
    uint8_t *buf = (uint8_t *)out;
    uint32_t acc = 0;
    unsigned acc_len = 0;
    uint32_t mask = ((uint32_t)1 << bits) - 1;
    for (size_t u = 0; u < n; u++) {
        // Widening through int32_t extends the sign, then the mask keeps the low bits: -3 in 6
        // bits is 0xFFFFFFFD & 0x3F = 61.
        acc = (acc << bits) | ((uint32_t)(int32_t)x[u] & mask);
        acc_len += bits;
        while (acc_len >= 8) {
            acc_len -= 8;
            *buf++ = (uint8_t)(acc >> acc_len);
        }
    }
    if (acc_len > 0)
        *buf++ = (uint8_t)(acc << (8 - acc_len));
    return out_len;
}

// Inverse of s_trim_encode, returning the bytes consumed or 0. On failure x may already hold some
// decoded values, so callers must discard it.
template <typename T>
size_t s_trim_decode(T *x, unsigned logn, unsigned bits, const void *in, size_t max_in_len)
{
    size_t n = (size_t)1 << logn;
    size_t in_len = ((n * bits) + 7) >> 3;
    if (in_len > max_in_len)
        return 0;
    const uint8_t *buf = (const uint8_t *)in;
    size_t u = 0;
    uint32_t acc = 0;
    unsigned acc_len = 0;
    uint32_t mask1 = ((uint32_t)1 << bits) - 1;
    uint32_t mask2 = (uint32_t)1 << (bits - 1);
    while (u < n) {
        acc = (acc << 8) | *buf++;
        acc_len += 8;
        // Widths below 8 can complete more than one value per byte, hence a loop. The bound on u
        // keeps padding bits from being read as a further value.
        while (acc_len >= bits && u < n) {
            acc_len -= bits;
            uint32_t w = (acc >> acc_len) & mask1;
            // Extends the sign bit upward. With 6 bits, 61 has bit 32 set, so OR with -32 gives
            // 0xFFFFFFFD, which is -3.
            w |= -(w & mask2);
            // The pattern with only the sign bit set, such as 32 in 6 bits, is the one the encoder
            // never writes.
            if (w == -mask2)
                return 0;
            x[u++] = (T)(int32_t)w;
        }
    }
    if ((acc & (((uint32_t)1 << acc_len) - 1)) != 0)
        return 0;
    return in_len;
}

}  // namespace

size_t falcon_inner_trim_i16_encode(void *out, size_t max_out_len, const int16_t *x, unsigned logn, unsigned bits)
{
    return s_trim_encode(out, max_out_len, x, logn, bits);
}

size_t falcon_inner_trim_i8_encode(void *out, size_t max_out_len, const int8_t *x, unsigned logn, unsigned bits)
{
    return s_trim_encode(out, max_out_len, x, logn, bits);
}

size_t falcon_inner_trim_i16_decode(int16_t *x, unsigned logn, unsigned bits, const void *in, size_t max_in_len)
{
    return s_trim_decode(x, logn, bits, in, max_in_len);
}

size_t falcon_inner_trim_i8_decode(int8_t *x, unsigned logn, unsigned bits, const void *in, size_t max_in_len)
{
    return s_trim_decode(x, logn, bits, in, max_in_len);
}

// Each value becomes a sign bit, the low 7 bits of its magnitude, then the rest in unary: that
// many zeros and a closing one. For -300, with 300 = 2 * 128 + 44, the bits are 1, 0101100, 001.
// The length depends on the values, so room is checked byte by byte and a zero return may leave
// partial output.
size_t falcon_inner_comp_encode(void *out, size_t max_out_len, const int16_t *x, unsigned logn)
{
    size_t n = (size_t)1 << logn;
    for (size_t u = 0; u < n; u++)
        if (x[u] < -2047 || x[u] > 2047)
            return 0;
    uint8_t *buf = (uint8_t *)out;
    uint32_t acc = 0;
    unsigned acc_len = 0;
    size_t v = 0;
    for (size_t u = 0; u < n; u++) {
        int t = x[u];
        acc <<= 1;
        if (t < 0) {
            t = -t;
            acc |= 1;
        }
        unsigned w = (unsigned)t;
        acc <<= 7;
        acc |= w & 127u;
        w >>= 7;
        acc_len += 8;
        // Shifting by w + 1 and setting the lowest bit writes w zeros and the one. The 2047 limit
        // keeps w at 15 or less, so a value takes up to 24 bits and, with 7 pending, still fits
        // acc.
        acc <<= (w + 1);
        acc |= 1;
        acc_len += w + 1;
        while (acc_len >= 8) {
            acc_len -= 8;
            if (buf != nullptr) {
                if (v >= max_out_len)
                    return 0;
                buf[v] = (uint8_t)(acc >> acc_len);
            }
            v++;
        }
    }
    if (acc_len > 0) {
        if (buf != nullptr) {
            if (v >= max_out_len)
                return 0;
            buf[v] = (uint8_t)(acc << (8 - acc_len));
        }
        v++;
    }
    return v;
}

// Returns the bytes consumed, which may be fewer than max_in_len; the caller decides whether the
// remainder is acceptable. Input that runs out in mid-value returns 0.
size_t falcon_inner_comp_decode(int16_t *x, unsigned logn, const void *in, size_t max_in_len)
{
    const uint8_t *buf = (const uint8_t *)in;
    size_t n = (size_t)1 << logn;
    uint32_t acc = 0;
    unsigned acc_len = 0;
    size_t v = 0;
    for (size_t u = 0; u < n; u++) {
        if (v >= max_in_len)
            return 0;
        acc = (acc << 8) | (uint32_t)buf[v++];
        // One byte is added and the oldest 8 bits are taken, so acc_len, the count of pending
        // bits, stays the same.
        uint32_t b = acc >> acc_len;
        uint32_t s = b & 128;
        uint32_t m = b & 127;
        for (;;) {
            if (acc_len == 0) {
                if (v >= max_in_len)
                    return 0;
                acc = (acc << 8) | (uint32_t)buf[v++];
                acc_len = 8;
            }
            acc_len--;
            if (((acc >> acc_len) & 1) != 0)
                break;
            // Each zero bit adds 128. Fifteen zeros reach at most 127 + 1920 = 2047; a sixteenth
            // is refused, which also bounds the loop.
            m += 128;
            if (m > 2047)
                return 0;
        }
        // A set sign bit on zero would be a second encoding of the same value.
        if (s && m == 0)
            return 0;
        x[u] = (int16_t)(s ? -(int)m : (int)m);
    }
    if ((acc & ((1u << acc_len) - 1u)) != 0)
        return 0;
    return v;
}

}  // namespace zyr_falcon
