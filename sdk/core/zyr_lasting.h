/*
 * A lasting condition (a request that keeps failing, a peer that stays away) told in a few log
 * lines rather than one per occurrence: its first occurrence at once, then at most one line a
 * period with the count since the line before, and one line when it ends with the whole count
 * and how long it lasted. The caller words the lines; note() gives the counted part.
 *
 * Spans run on the monotonic reading of the one clock (tests step it). Thread-safe (one mutex).
 */
#pragma once

#ifdef __cplusplus

#include <stdint.h>

#include <mutex>
#include <string>

class zyr_lasting {
public:
    static constexpr uint64_t c_period_ms_default = 60000;
    explicit zyr_lasting(uint64_t a_period_ms = c_period_ms_default) : m_period_ms(a_period_ms ? a_period_ms : 1) {}

    struct tell {
        enum kind_t { none, began, still, ended } kind = none;
        uint64_t count = 0;    // still: occurrences since the line before; ended: all of them
        uint64_t span_ms = 0;  // still: since the line before; ended: since it began
        explicit operator bool() const { return kind != none; }
        // " (N times in the last M s)" for still, " (N times over M s)" for ended, else "".
        std::string note() const;
    };

    // One more occurrence: began for the first, still once a period has passed since the last
    // line told, else none (counted for the next line).
    tell occurred();
    // The condition is over: ended when it was lasting, else none. The next occurrence begins anew.
    tell cleared();
    bool lasting();

private:
    const uint64_t m_period_ms;
    std::mutex m_lock;
    bool m_on = false;
    uint64_t m_since_ms = 0, m_told_ms = 0;
    uint64_t m_total = 0, m_untold = 0;
};

#endif
