// Timing shared by the list-model benchmarks: the calling thread's CPU time, which keeps the
// figures comparable on a machine shared with other work, and the median of repetitions with
// their spread.
// Header only (bench/common builds nothing).
#pragma once

#include <algorithm>
#include <time.h>
#include <vector>

namespace zyr_bench {

inline double thread_cpu_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

inline double median_ms(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The q-quantile (0 <= q <= 1) of the repetitions, the nearest rank below: 0.25 and 0.75 give
// the spread of the middle half, 0 and 1 the fastest and slowest.
inline double quantile_ms(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * double(v.size() - 1))];
}

} // namespace zyr_bench
