// Start-up probe shared by the program and the bare peer of bench/startup (header only, so
// the peer needs none of the program's libraries). ZYR_STARTUP_PROBE holds CLOCK_MONOTONIC
// nanoseconds taken just before the process was started.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

inline bool zyr_startup_probe_requested()
{
    const char* v = std::getenv("ZYR_STARTUP_PROBE");
    return v && *v;
}

// Prints "startup-probe first-frame-us=<N> rss-kb=<N>" to standard error.
inline void zyr_startup_probe_report()
{
    const char* v = std::getenv("ZYR_STARTUP_PROBE");
    if (!v || !*v)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long nowNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    const long long startNs = std::strtoll(v, nullptr, 10);
    long rssKb = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, "VmRSS:", 6) == 0) {
                rssKb = std::strtol(line + 6, nullptr, 10);
                break;
            }
        }
        std::fclose(f);
    }
    std::fprintf(stderr, "startup-probe first-frame-us=%lld rss-kb=%ld\n", (nowNs - startNs) / 1000, rssKb);
    std::fflush(stderr);
}
