// A lasting condition told in a few lines; see zyr_lasting.h.
#include "sdk/core/zyr_lasting.h"

#include <stdio.h>

#include "sdk/core/zyr_clock.h"

std::string zyr_lasting::tell::note() const
{
    if (kind != still && kind != ended)
        return {};
    char l_buf[96];
    snprintf(l_buf, sizeof(l_buf), " (%llu time%s %s %llu s)", (unsigned long long)count, count == 1 ? "" : "s",
             kind == still ? "in the last" : "over", (unsigned long long)((span_ms + 500) / 1000));
    return l_buf;
}

zyr_lasting::tell zyr_lasting::occurred()
{
    // Read under the lock: two callers' readings then come in the order they are applied, so
    // no span goes below zero.
    std::lock_guard g(m_lock);
    const uint64_t l_now = zyr_clock_mono_ms();
    tell t;
    if (!m_on) {
        m_on = true;
        m_since_ms = m_told_ms = l_now;
        m_total = 1;
        m_untold = 0;
        t.kind = tell::began;
        t.count = 1;
        return t;
    }
    m_total++;
    m_untold++;
    if (l_now - m_told_ms < m_period_ms)
        return t;
    t.kind = tell::still;
    t.count = m_untold;
    t.span_ms = l_now - m_told_ms;
    m_untold = 0;
    m_told_ms = l_now;
    return t;
}

zyr_lasting::tell zyr_lasting::cleared()
{
    // Read under the lock: two callers' readings then come in the order they are applied, so
    // no span goes below zero.
    std::lock_guard g(m_lock);
    const uint64_t l_now = zyr_clock_mono_ms();
    tell t;
    if (!m_on)
        return t;
    m_on = false;
    t.kind = tell::ended;
    t.count = m_total;
    t.span_ms = l_now - m_since_ms;
    m_total = m_untold = 0;
    return t;
}

bool zyr_lasting::lasting()
{
    std::lock_guard g(m_lock);
    return m_on;
}
