// A stepped clock for a test's scope: while it lives, the rules of time read a clock that moves
// only when the test steps it ("2 s later"), so their verdicts do not rest on how fast the
// machine runs. The real clocks are back when it goes, also when the test fails.
#pragma once

#include <stdint.h>

#include "sdk/core/zyr_clock.h"

namespace zyr_test {

class stepped_clock {
public:
    explicit stepped_clock(uint64_t a_wall_ns = 0) { zyr_clock_set_stepped(a_wall_ns); }
    ~stepped_clock() { zyr_clock_set_real(); }
    stepped_clock(const stepped_clock &) = delete;
    stepped_clock &operator=(const stepped_clock &) = delete;
    void step_ms(uint64_t a_ms) { zyr_clock_step_ms(a_ms); }
    void step_s(uint64_t a_s) { zyr_clock_step_ms(a_s * 1000u); }
};

}  // namespace zyr_test
