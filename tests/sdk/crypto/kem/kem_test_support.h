// Shared by the key-exchange tests: a scripted random source that stands in
// for the system one while alive, and the byte helpers of the key tests.
#pragma once

#include "sdk/crypto/kem/zyr_kem_random.h"
#include "../keys_test_support.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kem_test {

using Bytes = std::vector<uint8_t>;

inline std::string hex(const Bytes &b) { return keys_test::to_hex(b); }
inline Bytes unhex(const std::string &h) { return keys_test::from_hex(h); }

/*
 * Hands out the given draws in order (each must match the requested length);
 * once they are used up, system random bytes. The draw numbered fail_at (from
 * 0) and every later one fail instead. Restores the previous source when destroyed.
 */
class ScriptedRandom {
  public:
    explicit ScriptedRandom(std::vector<Bytes> draws, size_t fail_at = SIZE_MAX);
    ~ScriptedRandom();
    size_t draws() const;

  private:
    zyr_kem_random_fn old_;
};

} // namespace kem_test
