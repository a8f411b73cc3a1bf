// Timing shared by the list-model benchmarks: the calling thread's CPU time, which keeps the
// figures comparable on a machine shared with other work, and the median of repetitions with
// their spread.
// Header only (bench/common builds nothing).
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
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

// A figure as printed: the median of the repetitions and the spread of their middle half.
struct Spread {
    double median = 0, low = 0, high = 0;
};

inline Spread spread_ms(const std::vector<double>& v)
{
    return {median_ms(v), quantile_ms(v, 0.25), quantile_ms(v, 0.75)};
}

// "low-high": the middle half of the repetitions, with `decimals` decimals ("-" for none).
inline std::string middle_half_text(const std::vector<double>& v, int decimals = 2)
{
    if (v.empty())
        return "-";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f-%.*f", decimals, quantile_ms(v, 0.25), decimals, quantile_ms(v, 0.75));
    return buf;
}

// "median (low-high)" of the repetitions, the middle half as the spread, with `decimals`
// decimals.
inline std::string spread_text(const std::vector<double>& v, int decimals = 2)
{
    const Spread s = spread_ms(v);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.*f (%.*f-%.*f)", decimals, s.median, decimals, s.low, decimals, s.high);
    return buf;
}

} // namespace zyr_bench
