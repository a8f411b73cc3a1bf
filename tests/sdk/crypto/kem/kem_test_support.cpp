/*
 * Swaps the key-exchange random source for a function that replays scripted draws. The script,
 * counter and failure point are file-wide, so a second live object would overwrite the first one's
 * script.
 */
#include "kem_test_support.h"

#include "sdk/core/zyr_rand.h"

#include <cstring>

namespace kem_test {

namespace {
std::vector<Bytes> s_draws;
size_t s_next = 0, s_fail_at = SIZE_MAX;

int s_scripted(void *buf, uint32_t len)
{
    // Counts every call, including failed ones and those passed on to the system source.
    size_t n = s_next++;
    if (n >= s_fail_at)
        return 1;
    if (n < s_draws.size()) {
        if (s_draws[n].size() != len)
            return 1;
        memcpy(buf, s_draws[n].data(), len);
        return 0;
    }
    return randombytes(buf, len);
}
} // namespace

ScriptedRandom::ScriptedRandom(std::vector<Bytes> draws, size_t fail_at)
{
    s_draws = std::move(draws);
    s_next = 0;
    s_fail_at = fail_at;
    old_ = zyr_kem_random_replace_for_test(s_scripted);
}

ScriptedRandom::~ScriptedRandom()
{
    zyr_kem_random_replace_for_test(old_);
}

size_t ScriptedRandom::draws() const
{
    return s_next;
}

} // namespace kem_test
