// Answer budgets and counted refusal lines shared by the gossip channel and the global database's exchange channel.
#include "sdk/net/zyr_answer_budget.h"

#include <algorithm>
#include <new>

#include "sdk/core/zyr_clock.h"

// Limits what is sent to each peer per clock period and thins out repeated refusal messages. Each
// spend first rolls the period forward, then refreshes the peer's place in the idle order, and
// only then weighs the bytes against share and total. Zero limits for the period and the table
// become 1, since the period is a divisor and a full table must have an entry to give up.
zyr_answer_budget::zyr_answer_budget(size_t a_per_peer, size_t a_total, uint64_t a_period_ms, size_t a_peers_max)
    : m_per_peer(a_per_peer), m_total(a_total), m_peers_max(a_peers_max ? a_peers_max : 1),
      m_period_ms(a_period_ms ? a_period_ms : 1) {}

void zyr_answer_budget::roll(uint64_t a_period) {
    if (a_period == m_period) return;
    // After a gap of more than one period the old count says nothing about the present crowd and
    // is dropped.
    m_heard_before = a_period == m_period + 1 ? m_heard : 0;
    m_heard = 0;
    m_total_sent = 0;
    m_period = a_period;
}

bool zyr_answer_budget::spend(uint64_t a_peer, size_t a_bytes) {
    std::lock_guard l(m_lock);
    const uint64_t l_now = zyr_clock_mono_ms();
    roll(l_now / m_period_ms);
    auto l_it = m_peers.find(a_peer);
    if (l_it == m_peers.end()) {
        if (m_peers.size() >= m_peers_max) {
            m_peers.erase(m_idle.begin()->second);
            m_idle.erase(m_idle.begin());
        }
        l_it = m_peers.emplace(a_peer, entry{}).first;
    } else {
        // The old time is part of the key, so this must precede the update of last_ms.
        m_idle.erase({l_it->second.last_ms, a_peer});
    }
    entry &e = l_it->second;
    e.last_ms = l_now;
    m_idle.insert({l_now, a_peer});
    if (e.period != m_period) {
        e = {m_period, 0, l_now};
        m_heard++;
    }
    const size_t l_peers = std::max<size_t>(1, std::max(m_heard, m_heard_before));
    // With a total of 1000, a bound of 400 and 4 peers, the share is 250.
    const size_t l_share = std::min(m_per_peer, m_total / l_peers);
    // A share can shrink below what was already sent; the inner min then leaves 0 instead of
    // wrapping.
    if (a_bytes > l_share - std::min(l_share, e.sent) || a_bytes > m_total - m_total_sent) return false;
    e.sent += a_bytes;
    m_total_sent += a_bytes;
    return true;
}

size_t zyr_answer_budget::total_left() {
    std::lock_guard l(m_lock);
    roll(zyr_clock_mono_ms() / m_period_ms);
    return m_total - m_total_sent;
}

size_t zyr_answer_budget::peers() {
    std::lock_guard l(m_lock);
    return m_peers.size();
}

size_t zyr_counted_lines::count(uint64_t a_peer, const std::string &a_reason) {
    const uint64_t l_now = zyr_clock_mono_ms();
    std::lock_guard l(m_lock);
    try {
        auto it = m_counts.find({a_peer, a_reason});
        if (it == m_counts.end()) {
            if (m_counts.size() >= m_keys_max)  // the stalest count goes first
                m_counts.erase(std::min_element(m_counts.begin(), m_counts.end(), [](const auto &a, const auto &b) {
                    return a.second.told_ms < b.second.told_ms;
                }));
            it = m_counts.try_emplace({a_peer, a_reason}).first;
            // Back-dated so a new key passes the one-second test; min stops the subtraction at 0.
            it->second.told_ms = l_now - std::min<uint64_t>(l_now, 1000);
        }
        it->second.untold++;
        if (l_now - it->second.told_ms < 1000) return 0;
        const size_t l_count = it->second.untold;
        it->second.untold = 0;
        it->second.told_ms = l_now;
        return l_count;
    } catch (const std::bad_alloc &) {
        return 1;  // told alone
    }
}
