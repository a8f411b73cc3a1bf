// The one clock of the rules of time: real readings, or a stepped clock a test installs.
#include "sdk/core/zyr_clock.h"

#include <time.h>

#include <atomic>

namespace {

// Readings come from the system clocks or from two stored values, and s_stepped decides at each
// call. The millisecond and second functions divide the nanosecond ones, dropping the remainder,
// so all units follow the same clock. Stepping and setting the wall time act only while the
// stepped clock is installed.
std::atomic<bool> s_stepped{false};
std::atomic<uint64_t> s_mono_ns{0}, s_wall_ns{0};

uint64_t s_read(clockid_t a_id) {
    struct timespec l_ts;
    clock_gettime(a_id, &l_ts);
    // Seconds are widened to 64 bits before the multiplication; 2 s and 5 ns give 2000000005.
    return (uint64_t)l_ts.tv_sec * 1000000000u + (uint64_t)l_ts.tv_nsec;
}

// A monotonic reading is never 0 (callers keep 0 for "not yet").
uint64_t s_real_mono_ns() { return s_read(CLOCK_MONOTONIC) + 1000000000u; }

}  // namespace

extern "C" {

uint64_t zyr_clock_mono_ns(void) { return s_stepped.load(std::memory_order_acquire) ? s_mono_ns.load() : s_real_mono_ns(); }

uint64_t zyr_clock_mono_ms(void) { return zyr_clock_mono_ns() / 1000000u; }

zyr_nanotime_t zyr_clock_wall_ns(void) {
    return s_stepped.load(std::memory_order_acquire) ? s_wall_ns.load() : s_read(CLOCK_REALTIME);
}

uint64_t zyr_clock_wall_ms(void) { return zyr_clock_wall_ns() / 1000000u; }

zyr_time_t zyr_clock_wall_s(void) { return zyr_clock_wall_ns() / 1000000000u; }

void zyr_clock_set_stepped(zyr_nanotime_t a_wall_ns) {
    s_mono_ns.store(s_real_mono_ns());
    s_wall_ns.store(a_wall_ns ? a_wall_ns : s_read(CLOCK_REALTIME));
    // Set last, with release order: a thread whose acquire load sees true also sees the readings
    // stored above, not their initial zeros.
    s_stepped.store(true, std::memory_order_release);
}

void zyr_clock_step_ns(uint64_t a_ns) {
    if (!s_stepped.load(std::memory_order_acquire)) return;
    s_mono_ns.fetch_add(a_ns);
    s_wall_ns.fetch_add(a_ns);
}

void zyr_clock_step_ms(uint64_t a_ms) { zyr_clock_step_ns(a_ms * 1000000u); }

void zyr_clock_set_wall_ns(zyr_nanotime_t a_wall_ns) {
    if (s_stepped.load(std::memory_order_acquire)) s_wall_ns.store(a_wall_ns);
}

void zyr_clock_set_real(void) { s_stepped.store(false, std::memory_order_release); }

int zyr_clock_is_stepped(void) { return s_stepped.load(std::memory_order_acquire) ? 1 : 0; }

}  // extern "C"
