// The key exchanges' random source; see the header.
#include "sdk/crypto/kem/zyr_kem_random.h"

#include "sdk/core/zyr_rand.h"

#include <atomic>

namespace {
// Routes draws through one process-wide atomic function pointer, where null selects randombytes.
std::atomic<zyr_kem_random_fn> s_source{nullptr};
} // namespace

extern "C" int zyr_kem_randombytes(void *buf, uint32_t len)
{
    // Loaded once, so the null test and the call use the same pointer even if it is swapped
    // meanwhile.
    zyr_kem_random_fn fn = s_source.load(std::memory_order_acquire);
    return fn ? fn(buf, len) : randombytes(buf, len);
}

extern "C" zyr_kem_random_fn zyr_kem_random_replace_for_test(zyr_kem_random_fn fn)
{
    return s_source.exchange(fn, std::memory_order_acq_rel);
}
