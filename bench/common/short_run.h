// The benchmarks' short run: set ZYR_BENCH_SHORT=1 (the test command's sanitizer stage does)
// and the programs whose sizes are fixed take small ones, so that every line runs once in
// seconds. Figures from a short run mean nothing.
#pragma once

#include <cstdlib>
#include <cstring>

namespace zyr_bench {
inline bool short_run()
{
    const char* s = std::getenv("ZYR_BENCH_SHORT");
    return s && *s && std::strcmp(s, "0") != 0;
}
} // namespace zyr_bench
