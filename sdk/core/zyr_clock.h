/*
 * The clock that every rule of time reads: an age, an expiry, a rate, a share per second, a
 * delay before a save. Two readings: monotonic (for spans: ages, rates, windows, time-outs;
 * it never goes back) and wall (for times other processes or nodes also read: stamps written
 * to a file or a packet, expiries stated in seconds since the UNIX epoch).
 *
 * The program reads the real clocks (CLOCK_MONOTONIC, CLOCK_REALTIME). A test installs a
 * clock that moves only when it is stepped, so a verdict that rests on time is the same on any
 * machine and under any tool ("2 s later, 300 KiB arrived"). The timers of event loops keep
 * real time; what a rule decides from "now" reads this clock.
 *
 * Every function is thread-safe; the stepped clock's readings are atomics, and a step is seen
 * by every thread that reads after it.
 */
#pragma once

#include <stdint.h>

#include "sdk/core/zyr_time.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Monotonic reading: nanoseconds and milliseconds since an arbitrary start (never 0). */
uint64_t zyr_clock_mono_ns(void);
uint64_t zyr_clock_mono_ms(void);
/* Wall reading: since the UNIX epoch. */
zyr_nanotime_t zyr_clock_wall_ns(void);
uint64_t zyr_clock_wall_ms(void);
zyr_time_t zyr_clock_wall_s(void);

/* For tests: from now on both readings stand still until stepped. The monotonic one goes on
 * from its real reading; the wall one from a_wall_ns (0: its real reading). Installing again
 * restarts from the real readings. */
void zyr_clock_set_stepped(zyr_nanotime_t a_wall_ns);
/* Moves both readings of the stepped clock on (nothing when the real clocks are read). */
void zyr_clock_step_ns(uint64_t a_ns);
void zyr_clock_step_ms(uint64_t a_ms);
/* Sets the stepped clock's wall reading (a wall clock set forward or back by its user); the
 * monotonic reading does not move (nothing when the real clocks are read). */
void zyr_clock_set_wall_ns(zyr_nanotime_t a_wall_ns);
/* Back to the real clocks. */
void zyr_clock_set_real(void);
/* 1 while a stepped clock is installed. */
int zyr_clock_is_stepped(void);

#ifdef __cplusplus
}
#endif
