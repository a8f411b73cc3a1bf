// Signatures the fuzz harnesses make, kept by key and signed bytes: an input that signs what an
// earlier input signed (a mutation of a byte the signature does not cover, a mode bit, a
// re-run of a corpus entry) reuses that signature instead of signing again. Signing is most of
// what such an input costs under the sanitizers; the code under test still verifies each one.
//
// The table is direct-mapped with its room taken on first use: an input that adds a signature
// allocates nothing it keeps (libFuzzer runs again, under the leak check, any input that
// leaves more allocations than it frees).
#pragma once

#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fuzz_sign_memo {

struct slot {
    zyr_enc_key_t *key = nullptr;
    size_t size = 0;
    zyr_hash_fast_t hash = {};
    std::vector<uint8_t> sig;
};

// The signature's bytes (empty when it cannot be made), valid until the next call.
inline const std::vector<uint8_t> &sign(zyr_enc_key_t *a_key, const void *a_data, size_t a_size)
{
    constexpr size_t c_slots = 1024, c_room = 16384;
    static std::vector<slot> s_slots = [] {
        std::vector<slot> v(c_slots);
        for (slot &s : v)
            s.sig.reserve(c_room);
        return v;
    }();
    static std::vector<uint8_t> s_large;  // a signature larger than a slot's room, not kept
    zyr_hash_fast_t h = {};
    (void)zyr_hash_fast(a_data, a_size, &h);
    uint64_t pick;
    memcpy(&pick, h.raw, sizeof pick);
    pick ^= (uint64_t)(uintptr_t)a_key;
    slot &s = s_slots[pick % c_slots];
    if (s.key == a_key && s.size == a_size && !memcmp(&s.hash, &h, sizeof h))
        return s.sig;
    s.key = nullptr;
    s.sig.clear();
    zyr_sign_t *made = zyr_sign_create(a_key, a_data, a_size);
    size_t n = made ? zyr_sign_get_size(made) : 0;
    std::vector<uint8_t> &out = n <= c_room ? s.sig : s_large;
    out.assign((const uint8_t *)made, (const uint8_t *)made + n);
    free(made);
    if (n && n <= c_room) {
        s.key = a_key;
        s.size = a_size;
        s.hash = h;
    }
    return out;
}

} // namespace fuzz_sign_memo
