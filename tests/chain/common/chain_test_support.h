// Shared by the chain-format tests: byte builders for expected layouts written by hand,
// a log capture, and a deterministic Dilithium key.
#pragma once

#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_types.h"
#include "chain/common/zyr_chain_common.h"
#include "sdk/crypto/zyr_enc_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace chain_test {

using bytes_t = std::vector<uint8_t>;

struct Freer {
    void operator()(void *p) const { free(p); }
};
template <class T> using heap_ptr = std::unique_ptr<T, Freer>;

inline bytes_t bytes_of(const void *p, size_t n)
{
    auto *b = (const uint8_t *)p;
    return bytes_t(b, b + n);
}
// Little-endian integer of n bytes.
inline void put_le(bytes_t &v, uint64_t x, size_t n)
{
    for (size_t i = 0; i < n; i++)
        v.push_back((uint8_t)(x >> (8 * i)));
}
inline void put(bytes_t &v, const bytes_t &w) { v.insert(v.end(), w.begin(), w.end()); }
inline void put_zero(bytes_t &v, size_t n) { v.insert(v.end(), n, 0); }
inline void put_str_field(bytes_t &v, const char *s, size_t width)
{
    size_t start = v.size();
    for (; *s; s++)
        v.push_back((uint8_t)*s);
    v.resize(start + width, 0);
}
// 256-bit value as stored: high 128-bit half first, each half as two little-endian words.
inline void put_u256(bytes_t &v, uint64_t hi_hi, uint64_t hi_lo, uint64_t lo_hi, uint64_t lo_lo)
{
    put_le(v, hi_lo, 8);
    put_le(v, hi_hi, 8);
    put_le(v, lo_lo, 8);
    put_le(v, lo_hi, 8);
}
inline void put_u256_small(bytes_t &v, uint64_t x) { put_u256(v, 0, 0, 0, x); }
inline uint256_t u256(uint64_t x) { return uint256_t{0, x}; }
inline bytes_t filled(size_t n, uint8_t b) { return bytes_t(n, b); }
bytes_t sha3(const void *p, size_t n);

// Collects every log line while alive.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    bool has(const std::string &fragment) const;
    void clear() { lines().clear(); }
    static std::vector<std::string> &lines();

  private:
    zyr_log_print_callback_t prev_;
    zyr_log_level level_;
};

// A Dilithium key made from a fixed seed; the caller deletes it.
zyr_enc_key_t *dilithium_key(uint8_t seed_byte);

} // namespace chain_test

namespace chain_test {
// A value whose four 64-bit words differ, so a misplaced word shows.
inline uint256_t wide_value()
{
    uint256_t v;
    v.hi = ((uint128_t)0x1111111111111111ull << 64) | 0x2222222222222222ull;
    v.lo = ((uint128_t)0x3333333333333333ull << 64) | 0x4444444444444444ull;
    return v;
}
inline void put_wide_value(bytes_t &b) { put_u256(b, 0x1111111111111111ull, 0x2222222222222222ull, 0x3333333333333333ull, 0x4444444444444444ull); }
// Hash whose bytes are start, start + 1, ...
inline zyr_hash_fast_t seq_hash(uint8_t start)
{
    zyr_hash_fast_t h;
    for (int i = 0; i < 32; i++)
        h.raw[i] = (uint8_t)(start + i);
    return h;
}
// Regular address of the network 0x0404202200000000 whose key hash is seq_hash(seed).
zyr_chain_addr_t test_addr(uint8_t seed = 0x40);
} // namespace chain_test
