/*
 * What a node sends in answer to its peers, counted per period: each peer within its share and
 * all peers together within a total. A peer's share is the smaller of the per-peer bound and an
 * even part of the total over the peers heard this period or the last, so a crowd that spends
 * the total early never leaves a peer that comes later with nothing for long: the next period
 * splits the total among all of them.
 *
 * The table of peers is bounded; a new peer on a full table takes the place of the entry idle
 * the longest (never a refusal), so newcomers are never locked out.
 *
 * Periods run on the monotonic reading of the one clock. Thread-safe (one mutex).
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

class zyr_answer_budget {
public:
    zyr_answer_budget(size_t a_per_peer, size_t a_total, uint64_t a_period_ms, size_t a_peers_max);
    // Counts bytes about to be sent to a peer; false (nothing counted) when its share or the
    // total of the period is spent.
    bool spend(uint64_t a_peer, size_t a_bytes);
    // The bytes all peers may still be sent this period, and the peers in the table (for tests).
    size_t total_left();
    size_t peers();

private:
    struct entry {
        uint64_t period = UINT64_MAX;  // period of `sent`
        size_t sent = 0;
        uint64_t last_ms = 0;
    };
    void roll(uint64_t a_period);
    const size_t m_per_peer, m_total, m_peers_max;
    const uint64_t m_period_ms;
    std::mutex m_lock;
    std::map<uint64_t, entry> m_peers;
    std::set<std::pair<uint64_t, uint64_t>> m_idle;  // (last use, peer), idle the longest first
    uint64_t m_period = UINT64_MAX;
    size_t m_total_sent = 0;
    size_t m_heard = 0, m_heard_before = 0;  // peers heard this period and the last
};

// Refusals of one peer's items for one reason, told in one line with their count at most once a
// second for that peer and reason (the first at once): a flood of refusals is not a flood of log
// lines. At most a_keys_max counts are kept, the stalest dropped first. Thread-safe.
class zyr_counted_lines {
public:
    explicit zyr_counted_lines(size_t a_keys_max) : m_keys_max(a_keys_max ? a_keys_max : 1) {}
    // Counts one refusal; the count to tell in a line now, or 0 while the second lasts.
    size_t count(uint64_t a_peer, const std::string &a_reason);

private:
    struct entry {
        uint64_t told_ms = 0;
        size_t untold = 0;
    };
    const size_t m_keys_max;
    std::mutex m_lock;
    std::map<std::pair<uint64_t, std::string>, entry> m_counts;
};

#endif
