/*
 * CRC-32C and CRC-64.
 *
 * CRC-32C: reflected polynomial 0x82F63B78, register inverted on entry and on
 * exit. The table path slices eight bytes per step. The SSE4.2 path runs three
 * independent instruction streams over adjacent blocks to hide the
 * instruction's latency and merges them by shifting the earlier streams'
 * registers over the zero bytes that follow them (a linear map on the register,
 * kept as four 256-entry tables per block length).
 *
 * CRC-64/GO-ISO: reflected polynomial 0xD800000000000000, register inverted on
 * entry and on exit, one byte per step.
 *
 * Tables are built once, behind function-local statics (thread-safe).
 */
#include "sdk/core/zyr_crc.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <nmmintrin.h>
#define ZYR_CRC_HAVE_X86 1
#endif

namespace {

constexpr uint32_t k_poly32c = 0x82F63B78u;
constexpr uint64_t k_poly64 = 0xD800000000000000ull;

constexpr size_t k_long = 8192;
constexpr size_t k_short = 256;

uint64_t s_load64(const unsigned char *p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v; // little-endian targets only
}

struct s_sw_tables {
    uint32_t t[8][256];
    s_sw_tables() {
        for (uint32_t n = 0; n < 256; n++) {
            uint32_t c = n;
            for (int k = 0; k < 8; k++)
                c = (c & 1) ? (c >> 1) ^ k_poly32c : c >> 1;
            t[0][n] = c;
        }
        for (uint32_t n = 0; n < 256; n++) {
            uint32_t c = t[0][n];
            for (int k = 1; k < 8; k++) {
                c = t[0][c & 0xff] ^ (c >> 8);
                t[k][n] = c;
            }
        }
    }
};

const s_sw_tables &s_sw() {
    static const s_sw_tables tables;
    return tables;
}

/* GF(2) 32x32 matrices as 32 column images: mat[i] is the image of bit i. */
uint32_t s_gf2_times(const uint32_t *mat, uint32_t vec) {
    uint32_t sum = 0;
    for (; vec; vec >>= 1, mat++)
        if (vec & 1)
            sum ^= *mat;
    return sum;
}

void s_gf2_square(uint32_t *square, const uint32_t *mat) {
    for (int n = 0; n < 32; n++)
        square[n] = s_gf2_times(mat, mat[n]);
}

/* Operator that runs the raw register over `len` zero bytes; len is a power of two. */
void s_zeros_op(uint32_t *op, size_t len) {
    uint32_t a[32], b[32];
    // One zero bit: bit 0 folds in the polynomial, every other bit moves down by one.
    a[0] = k_poly32c;
    for (int n = 1; n < 32; n++)
        a[n] = 1u << (n - 1);
    uint32_t *cur = a, *next = b;
    for (size_t bits = 1; bits < len * 8; bits <<= 1) {
        s_gf2_square(next, cur);
        uint32_t *t = cur;
        cur = next;
        next = t;
    }
    std::memcpy(op, cur, sizeof a);
}

struct s_shift_tables {
    uint32_t t[4][256];
    explicit s_shift_tables(size_t len) {
        uint32_t op[32];
        s_zeros_op(op, len);
        for (uint32_t n = 0; n < 256; n++)
            for (int k = 0; k < 4; k++)
                t[k][n] = s_gf2_times(op, n << (8 * k));
    }
    uint32_t shift(uint32_t crc) const {
        return t[0][crc & 0xff] ^ t[1][(crc >> 8) & 0xff] ^ t[2][(crc >> 16) & 0xff] ^ t[3][crc >> 24];
    }
};

#ifdef ZYR_CRC_HAVE_X86
bool s_detect_sse42() {
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    return (c & (1u << 20)) != 0;
}

const s_shift_tables &s_long_shift() {
    static const s_shift_tables tables(k_long);
    return tables;
}

const s_shift_tables &s_short_shift() {
    static const s_shift_tables tables(k_short);
    return tables;
}

/* Three interleaved streams over `block` bytes each, while at least 3*block remain. */
__attribute__((target("sse4.2")))
void s_hw_streams(uint64_t &crc0, const unsigned char *&p, size_t &len, size_t block, const s_shift_tables &sh) {
    while (len >= 3 * block) {
        uint64_t crc1 = 0, crc2 = 0;
        const unsigned char *end = p + block;
        do {
            crc0 = _mm_crc32_u64(crc0, s_load64(p));
            crc1 = _mm_crc32_u64(crc1, s_load64(p + block));
            crc2 = _mm_crc32_u64(crc2, s_load64(p + 2 * block));
            p += 8;
        } while (p < end);
        crc0 = sh.shift((uint32_t)crc0) ^ crc1;
        crc0 = sh.shift((uint32_t)crc0) ^ crc2;
        p += 2 * block;
        len -= 3 * block;
    }
}

__attribute__((target("sse4.2")))
uint32_t s_crc32c_hw(uint32_t crc, const unsigned char *p, size_t len) {
    uint64_t c = (uint32_t)~crc;
    while (len && ((uintptr_t)p & 7)) {
        c = _mm_crc32_u8((uint32_t)c, *p++);
        len--;
    }
    s_hw_streams(c, p, len, k_long, s_long_shift());
    s_hw_streams(c, p, len, k_short, s_short_shift());
    while (len >= 8) {
        c = _mm_crc32_u64(c, s_load64(p));
        p += 8;
        len -= 8;
    }
    while (len) {
        c = _mm_crc32_u8((uint32_t)c, *p++);
        len--;
    }
    return ~(uint32_t)c;
}
#endif

uint32_t s_crc32c_sw(uint32_t crc, const unsigned char *p, size_t len) {
    const auto &t = s_sw().t;
    uint32_t c = ~crc;
    while (len && ((uintptr_t)p & 7)) {
        c = t[0][(c ^ *p++) & 0xff] ^ (c >> 8);
        len--;
    }
    while (len >= 8) {
        uint64_t w = s_load64(p) ^ c;
        uint32_t lo = (uint32_t)w, hi = (uint32_t)(w >> 32);
        c = t[7][lo & 0xff] ^ t[6][(lo >> 8) & 0xff] ^ t[5][(lo >> 16) & 0xff] ^ t[4][lo >> 24] ^
            t[3][hi & 0xff] ^ t[2][(hi >> 8) & 0xff] ^ t[1][(hi >> 16) & 0xff] ^ t[0][hi >> 24];
        p += 8;
        len -= 8;
    }
    while (len) {
        c = t[0][(c ^ *p++) & 0xff] ^ (c >> 8);
        len--;
    }
    return ~c;
}

constexpr std::array<uint64_t, 256> s_make_crc64_table() {
    std::array<uint64_t, 256> t{};
    for (uint64_t n = 0; n < 256; n++) {
        uint64_t c = n;
        for (int k = 0; k < 8; k++)
            c = (c & 1) ? (c >> 1) ^ k_poly64 : c >> 1;
        t[n] = c;
    }
    return t;
}

// Slice-by-8 tables: t[k][n] is the table's value for byte n followed by k zero bytes, so
// eight input bytes take eight independent look-ups instead of a chain of eight.
constexpr std::array<std::array<uint64_t, 256>, 8> s_make_crc64_tables() {
    std::array<std::array<uint64_t, 256>, 8> t{};
    t[0] = s_make_crc64_table();
    for (size_t k = 1; k < 8; k++)
        for (size_t n = 0; n < 256; n++)
            t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xff];
    return t;
}

constexpr std::array<std::array<uint64_t, 256>, 8> s_crc64_tables = s_make_crc64_tables();
constexpr const std::array<uint64_t, 256> &s_crc64_table = s_crc64_tables[0];

} // namespace

extern "C" {

bool zyr_crc32c_hw_supported(void) {
#ifdef ZYR_CRC_HAVE_X86
    static const bool has = s_detect_sse42();
    return has;
#else
    return false;
#endif
}

uint32_t zyr_crc32c_hw(uint32_t crc, const void *data, size_t length) {
    if (!length || !data)
        return crc;
#ifdef ZYR_CRC_HAVE_X86
    if (zyr_crc32c_hw_supported())
        return s_crc32c_hw(crc, static_cast<const unsigned char *>(data), length);
#endif
    return s_crc32c_sw(crc, static_cast<const unsigned char *>(data), length);
}

uint32_t zyr_crc32c_sw(uint32_t crc, const void *data, size_t length) {
    if (!length || !data)
        return crc;
    return s_crc32c_sw(crc, static_cast<const unsigned char *>(data), length);
}

uint32_t crc32c(uint32_t crc, const void *data, size_t length) {
    if (!length || !data)
        return crc;
    const unsigned char *p = static_cast<const unsigned char *>(data);
#ifdef ZYR_CRC_HAVE_X86
    if (zyr_crc32c_hw_supported())
        return s_crc32c_hw(crc, p, length);
#endif
    return s_crc32c_sw(crc, p, length);
}

uint64_t crc64(const void *data, size_t length) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    if (!p)
        length = 0;
    const auto &t = s_crc64_tables;
    uint64_t c = ~0ull;
    while (length >= 8) {
        const uint64_t w = s_load64(p) ^ c;
        c = t[7][w & 0xff] ^ t[6][(w >> 8) & 0xff] ^ t[5][(w >> 16) & 0xff] ^ t[4][(w >> 24) & 0xff] ^
            t[3][(w >> 32) & 0xff] ^ t[2][(w >> 40) & 0xff] ^ t[1][(w >> 48) & 0xff] ^ t[0][w >> 56];
        p += 8;
        length -= 8;
    }
    for (size_t i = 0; i < length; i++)
        c = s_crc64_table[(c ^ p[i]) & 0xff] ^ (c >> 8);
    return ~c;
}

} // extern "C"
