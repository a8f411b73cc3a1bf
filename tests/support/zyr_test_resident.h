// The resident memory of a process, as /proc tells it, and whether it tells anything in this
// build: the sanitizers' allocators keep freed memory in quarantine or shadow it by design, so
// their resident size says nothing of what the process holds.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZYR_TEST_RESIDENT_TELLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZYR_TEST_RESIDENT_TELLS 0
#endif
#endif
#ifndef ZYR_TEST_RESIDENT_TELLS
#define ZYR_TEST_RESIDENT_TELLS 1
#endif

namespace zyr_test {

inline constexpr bool c_resident_tells = ZYR_TEST_RESIDENT_TELLS != 0;

// The resident size of the process (0: this one) in bytes; 0 when it cannot be read.
inline uint64_t resident_bytes(pid_t a_pid = 0) {
    std::ifstream f(a_pid ? "/proc/" + std::to_string(a_pid) + "/status" : std::string("/proc/self/status"));
    for (std::string l; std::getline(f, l);)
        if (!l.compare(0, 6, "VmRSS:")) return std::stoull(l.substr(6)) * 1024;
    return 0;
}

}  // namespace zyr_test
