// The clock of the rules of time: real readings that agree with the system's, and a stepped
// clock that stands still until stepped, moves both readings by the step, and gives the real
// clocks back when it goes.
#include <gtest/gtest.h>

#include <time.h>

#include <thread>
#include <vector>

#include "sdk/core/zyr_clock.h"
#include "tests/support/zyr_test_clock.h"

namespace {

// CLOCK_REALTIME, the clock the real wall readings come from. (time(2) reads the kernel's
// coarse clock, which can be a second behind it just after the second turns: a bound taken
// from it fails now and then.)
uint64_t realtime_ns() {
    timespec l_ts{};
    clock_gettime(CLOCK_REALTIME, &l_ts);
    return (uint64_t)l_ts.tv_sec * 1000000000ull + (uint64_t)l_ts.tv_nsec;
}

TEST(Clock, RealReadingsFollowTheSystemsClocks) {
    ASSERT_FALSE(zyr_clock_is_stepped());
    const uint64_t l_before = realtime_ns();
    const zyr_nanotime_t l_wall_ns = zyr_clock_wall_ns();
    const zyr_time_t l_wall = zyr_clock_wall_s();
    const uint64_t l_after = realtime_ns();
    EXPECT_GE(l_wall_ns, l_before);
    EXPECT_LE(l_wall_ns, l_after);
    EXPECT_GE(l_wall, (zyr_time_t)(l_before / 1000000000u));
    EXPECT_LE(l_wall, (zyr_time_t)(l_after / 1000000000u));
    const uint64_t l_mono = zyr_clock_mono_ms();
    EXPECT_GT(l_mono, 0u);  // 0 stays free for "not yet"
    EXPECT_GE(zyr_clock_mono_ms(), l_mono);
    zyr_clock_step_ms(5000);  // no stepped clock: a step is nothing
    EXPECT_FALSE(zyr_clock_is_stepped());
}

TEST(Clock, ASteppedClockMovesOnlyWhenStepped) {
    const uint64_t l_real_mono = zyr_clock_mono_ns();
    {
        zyr_test::stepped_clock l_clock(1700000000ull * 1000000000ull);
        EXPECT_TRUE(zyr_clock_is_stepped());
        const uint64_t l_mono = zyr_clock_mono_ns();
        EXPECT_GE(l_mono, l_real_mono) << "it goes on from the real reading";
        EXPECT_EQ(zyr_clock_wall_s(), 1700000000u);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(zyr_clock_mono_ns(), l_mono);
        l_clock.step_ms(2500);
        EXPECT_EQ(zyr_clock_mono_ns(), l_mono + 2500000000ull);
        EXPECT_EQ(zyr_clock_mono_ms(), (l_mono + 2500000000ull) / 1000000u);
        EXPECT_EQ(zyr_clock_wall_ms(), 1700000002500ull);
        EXPECT_EQ(zyr_clock_wall_s(), 1700000002u);
        // Steps from several threads all count, and every thread reads the same.
        std::vector<std::thread> l_steppers;
        for (int i = 0; i < 4; i++)
            l_steppers.emplace_back([] {
                for (int k = 0; k < 1000; k++) zyr_clock_step_ns(1000);
            });
        for (std::thread &t : l_steppers) t.join();
        EXPECT_EQ(zyr_clock_mono_ns(), l_mono + 2500000000ull + 4000000ull);
        EXPECT_EQ(zyr_clock_wall_ns(), 1700000002504000000ull);
    }
    EXPECT_FALSE(zyr_clock_is_stepped());
    const uint64_t l_now = realtime_ns();
    const zyr_nanotime_t l_back = zyr_clock_wall_ns();
    EXPECT_GE(l_back, l_now) << "the real wall clock is back";
    EXPECT_LE(l_back, realtime_ns());
    // Without a wall time given, the stepped one starts from the real reading.
    const uint64_t l_before = realtime_ns();
    zyr_test::stepped_clock l_again;
    const uint64_t l_after = realtime_ns();
    EXPECT_GE(zyr_clock_wall_ns(), l_before);
    EXPECT_LE(zyr_clock_wall_ns(), l_after);
}

}  // namespace
