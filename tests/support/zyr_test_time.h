// The one time factor of the test harness. Every deadline a test waits on (a condition
// polled until it holds, a reply awaited, a process's start) is written for a quiet machine
// and scaled by this factor, never extended test by test.
//
// The factor is ZYR_TEST_TIME_FACTOR (a positive number, default 1) times the machine's load
// share: the one-minute load average over the number of cores the process may run on (as
// nproc counts them: a run held to two processors of a larger machine, or a container given
// two, has two), taken once when the first
// deadline is asked for, counted only above 1 and capped at 4. On a quiet machine the
// factor is what the variable says; on one running three times as much as it has cores the
// deadlines are three times as long. Header-only, so every test executable (GoogleTest
// suites, the test node program, the Qt suites) reads the same rule.
//
// No test compares a time it measured with a fixed number. A bound on a wait ("ends at its
// time-out, not the peer's") is scaled here, and so is the delay it is set against; a claim
// that work is linear or flat compares the cost of two sizes in the same run (cost_ratio:
// processor time of this thread, which a busy machine does not stretch) or counts the work.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <sched.h>
#include <time.h>

namespace zyr_test {

// The processors this process may run on; the machine's count when that cannot be read.
inline unsigned usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

inline double time_factor_uncached() {
  double f = 1.0;
  if (const char *v = std::getenv("ZYR_TEST_TIME_FACTOR")) {
    char *end = nullptr;
    double d = std::strtod(v, &end);
    if (end != v && d > 0 && d < 1000) f = d;
  }
  // The one-minute average lags a load that has just begun (a test started in the first
  // minute of a loaded run read the quiet figure): the processes runnable now count too,
  // less this one, whichever is larger.
  double load = 0;
  if (FILE *fp = std::fopen("/proc/loadavg", "r")) {
    double avg5 = 0, avg15 = 0;
    unsigned running = 0, threads = 0;
    int got = std::fscanf(fp, "%lf %lf %lf %u/%u", &load, &avg5, &avg15, &running, &threads);
    if (got < 1) load = 0;
    if (got == 5 && running > 1) load = std::max(load, static_cast<double>(running - 1));
    std::fclose(fp);
  }
  unsigned cores = usable_cores();
  double share = load / cores;
  return f * std::clamp(share, 1.0, 4.0);
}

// The factor, computed once per process.
inline double time_factor() {
  static const double f = time_factor_uncached();
  return f;
}

// A deadline written for a quiet machine, scaled.
inline std::chrono::milliseconds scaled(std::chrono::milliseconds quiet) {
  return std::chrono::milliseconds(static_cast<long long>(quiet.count() * time_factor()));
}
inline int scaled_ms(int quiet_ms) { return static_cast<int>(quiet_ms * time_factor()); }
// Seconds written for a quiet machine, scaled: a peer's delay set against a scaled bound.
inline double scaled_seconds(double quiet) { return quiet * time_factor(); }

// The processor time this thread has used, in seconds. Time the machine gives to others
// counts nothing, so the same work reads about the same on a loaded machine.
inline double thread_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The least processor time of `runs` calls of `work` (each call does the whole work).
template <class Work>
double least_cpu_seconds(Work work, int runs = 3) {
  double least = 0;
  for (int i = 0; i < runs; ++i) {
    const double start = thread_cpu_seconds();
    work();
    const double took = thread_cpu_seconds() - start;
    if (i == 0 || took < least) least = took;
  }
  return least;
}

// How many times the processor time of `large` is that of `small`, each the least of `runs`
// calls, in the same run: for work that is linear in its input, about the ratio of the two
// inputs' sizes; for work that is quadratic, its square.
template <class Small, class Large>
double cost_ratio(Small small, Large large, int runs = 3) {
  const double a = least_cpu_seconds(small, runs);
  const double b = least_cpu_seconds(large, runs);
  return b / std::max(a, 1e-6);
}

// Polls `cond` every `step` until it holds or the scaled deadline passes; returns its last
// value. For Qt tests that must keep their event loop turning, QTRY_* with scaled_ms() or the
// suite's own wait helper do the same.
template <class Cond>
bool wait_until(Cond cond, std::chrono::milliseconds quiet_deadline,
                std::chrono::milliseconds step = std::chrono::milliseconds(10)) {
  auto end = std::chrono::steady_clock::now() + scaled(quiet_deadline);
  for (;;) {
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= end) return cond();
    std::this_thread::sleep_for(step);
  }
}

}  // namespace zyr_test
