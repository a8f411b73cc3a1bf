/*
 * The global database's exchange channel 'D' and its gossip payload: records that peers send,
 * checked against their cluster (zyr_global_db_ch_check_store_obj) and applied; and the answer
 * to a cluster's synchronisation start.
 *
 * Packets (little-endian; "name" is a group name with its terminating zero, n its length):
 *   0 GLOBAL_DB_SYNC_START   start hash (16), n (2), name
 *   2 GLOBAL_DB_REQUEST      n (2), count (4), name, count record hashes (16 each)
 *   3 GLOBAL_DB_HASHES       n (2), count (4), name, from hash (16), count record hashes, last (1)
 *   4 GLOBAL_DB_RECORD_PACK  n (2), count (4), name, count record packets of that group
 * A start asks its receiver for the hashes it holds of the group after the start hash, in
 * hash order, a page a packet (from: the hash the page follows; last: no more come). The asker
 * then asks for the records it lacks (REQUEST, answered with record packs) and sends the
 * records it holds in each page's range that the page does not list: one exchange brings each
 * side what the other had. Only members of the group's links cluster are answered or heard; a
 * HASHES page is read only as the next page of a start this node sent that peer, and a REQUEST
 * is answered only for hashes up to those this node offered that peer. A gossiped record is
 * kept and passed on by the gossip channel only once it is applied here.
 *
 * Threads: packets and gossip payloads arrive on stream workers and are handled on a processing
 * thread; what waits there is bounded in all (a few MiB: it adds to a flood's peak whenever the
 * thread falls behind) and shared out by the address group of the link it came over and within
 * a group per sender (a full total makes room for a sender within its share from the sender
 * holding the most in the group holding the most while that group is past its share, else in
 * the sender's own group, oldest first, while that sender is past its share; a group with
 * nothing waiting gets one packet larger than its share in; else the packet is refused,
 * and the sync brings a record missed so again; the pages answering a start this node sent wait
 * apart, in a bound of their own, so a flood never cuts this node's own sync short), address
 * groups of the links they came over take turns and senders within a group take turns, and
 * what this node sends in answer is bounded per period for each peer and for all peers together. What peers' records hold in a group is bounded in bytes and shared out
 * per sender the same way, and what one sender's hold over all groups is bounded too; a record
 * stops counting as soon as the database no longer holds it. A record is charged to the member
 * that signed it, not to the link that relayed it (an unsigned one to its link), and this node's
 * own records are never charged. The accounts are rebuilt from what the database holds before
 * the first peer's record after a start (or a change of driver) is judged, so a restart gives no
 * member a second share: what is past a share then gives way at once, oldest first.
 */
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <tuple>
#include <new>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_internal.h"
#include "sdk/net/zyr_addr_group.h"
#include "sdk/net/zyr_answer_budget.h"
#include "sdk/net/zyr_gossip.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"
#include "sdk/net/zyr_stream_server.h"

#define LOG_TAG "zyr_global_db_ch"

namespace {

constexpr uint8_t c_ch_id = (uint8_t)ZYR_GLOBAL_DB_CH_ID;
constexpr size_t c_hashes_per_page = 960;          // a HASHES or REQUEST packet fits one DATA packet
constexpr size_t c_answer_hashes_max = 262144;     // hashes of one group in one answer
constexpr size_t c_pack_bytes = 256 * 1024;        // a record pack this node sends, at most
// Records one driver read holds at once: the hashes of a page are gathered over several reads,
// since a read brings the records whole (960 records of 32 KiB read for one page of hashes were
// 30 MiB, once for each start a peer sent: the largest part of a flood's peak after the gossip).
constexpr size_t c_read_records = 64;
// Bytes all senders may have waiting for the processing threads. Small: what waits is a copy of
// what the sender will send again (gossip is announced again by the other members, a missing
// record comes in the next synchronisation), and on a loaded machine a backlog of 64 MiB was
// the largest part of a flood's peak. It holds a record pack (256 KiB) of each of thirty peers.
constexpr size_t c_waiting_all = 8u << 20;
// Bytes of answers this node asked for (the pages of a start it sent) that may wait besides,
// shared evenly by the peers answering: they never make room from another sender nor give way
// for one, so a flood that keeps the total full does not cut this node's own synchronisation
// short. One start's answer is at most about 4.2 MiB (273 pages of 960 hashes).
constexpr size_t c_owed_all = 8u << 20;
constexpr size_t c_full_logged_max = 4096;         // senders named in one full spell's log
constexpr uint64_t c_answer_period_ms = 10000;
constexpr size_t c_answer_per_period = 32u << 20;  // bytes sent in answer to one peer a period
constexpr size_t c_answer_all_per_period = 64u << 20;  // and to all peers together
constexpr size_t c_answer_peers_max = 4096;
constexpr size_t c_group_bytes = 64u << 20;       // what peers' records of one group may hold here
constexpr size_t c_member_bytes = 64u << 20;      // what one sender's records of all groups may hold here
constexpr size_t c_refusals_max = 4096;           // senders whose refused records are being counted
constexpr size_t c_record_overhead = 512;          // a kept record's bookkeeping (about 530 bytes with its key), counted with it
constexpr size_t c_starts_max = 65536;             // starts this node sent whose pages it awaits
constexpr uint64_t c_start_ttl_ms = 120000;        // a start's pages are read this long after it
constexpr size_t c_trim_after = 8u << 20;          // bytes freed in bulk before the heaps are trimmed
constexpr uint64_t c_settle_ms = 10000;             // what less freed waits at most before a trim

using hash_t = zyr_global_db_driver_hash_t;

std::atomic<zyr_global_db_ch_store_hook_t> s_store_hook{nullptr};
std::atomic<bool> s_inited{false};

zyr_answer_budget s_budget(c_answer_per_period, c_answer_all_per_period, c_answer_period_ms, c_answer_peers_max);

// What peers' records hold here, by the sender that brought them: every counted record by the
// order it was counted in (oldest first), and per group and per sender the numbers of theirs.
// An entry goes as soon as its record is gone from the database (removed, replaced under its
// key, or erased with its group: zyr_global_db_ch_written_internal) or is given back for room,
// and a sender's or a group's account goes with its last entry: node-based containers only, so
// what a sender's records cost in bookkeeping is freed with them.
struct held_record {
    std::string group;
    std::string key;
    hash_t hash;
    size_t bytes;
    uint64_t holder;
};
struct group_holder {
    std::set<uint64_t> seqs;
    size_t bytes = 0;
};
struct group_account {
    std::map<uint64_t, group_holder> holders;
    // The counted records under each key: one, but for a moment two when senders' versions of
    // a key are applied on two threads at once (see s_apply_from_peer).
    std::map<std::string, std::set<uint64_t>> by_key;
    size_t bytes = 0;
};
struct member_account {
    std::set<uint64_t> seqs;  // over all groups
    size_t bytes = 0;
    size_t peak = 0;  // the most its records held at once
};
std::mutex s_groups_lock;
std::map<uint64_t, held_record> s_held;
std::map<std::string, group_account> s_groups;
std::map<uint64_t, member_account> s_members;
uint64_t s_record_seq = 0;

// Bytes of counted records given back since the accounts were last left, for the C library's
// heaps (zyr_global_db_memory_freed once the lock is left). A sender whose last record went
// adds the most its records held at once (at most the whole sum) to what they freed: a flood
// that is over goes back at once, while one record replaced over and over is no trim a record.
std::atomic<size_t> s_released{0};
void s_memory_freed(size_t a_bytes) { s_released.fetch_add(a_bytes, std::memory_order_relaxed); }
void s_give_back() {
    if (const size_t l_bytes = s_released.exchange(0, std::memory_order_relaxed)) zyr_global_db_memory_freed(l_bytes);
}
std::atomic<size_t> s_freed_sum{0};
std::atomic<size_t> s_trims{0};  // for tests
std::atomic<uint64_t> s_trimmed_ms{0};  // when the heaps were last trimmed (the one clock)

// Records of one sender refused for the same reason are told in one line with their count, at
// most once a second for that sender: a flood of records is not a flood of log lines.
zyr_counted_lines s_refusals(c_refusals_max);
// Answers past a peer's budget, told the same way.
zyr_counted_lines s_unanswered(c_answer_peers_max);

void s_refused(zyr_stream_node_addr_t a_sender, const std::string &a_what) {
    if (!a_sender.uint64) return;
    if (const size_t l_count = s_refusals.count(a_sender.uint64, a_what))
        log_it(ZYR_LOG_WARNING, "Node %s: %zu of its Global DB records not stored: %s",
               zyr_stream_node_addr_to_str_static_(a_sender).s, l_count, a_what.c_str());
}

// Records of a peer that this node's own check refused for their content (no pass could ever take
// them), by (peer, group, hash): neither asked for again in that peer's synchronisation nor
// checked again when it sends them. Only the peer that sent one loses anything by it (a record
// another peer sends under the same hash is judged on its own). Bounded: a full table drops the
// oldest of the peer holding the most.
constexpr size_t c_refused_hashes_max = 65536;
std::mutex s_refused_lock;
std::unordered_set<std::string> s_refused_set;
std::map<uint64_t, std::deque<std::string>> s_refused_by_peer;
size_t s_refused_total = 0;

std::string s_refused_key(uint64_t a_peer, const std::string &a_group, const hash_t &a_hash) {
    std::string l_key((const char *)&a_peer, sizeof a_peer);
    l_key.append((const char *)&a_hash, sizeof a_hash);
    l_key += a_group;
    return l_key;
}

bool s_refused_known(uint64_t a_peer, const std::string &a_group, const hash_t &a_hash) {
    std::lock_guard l(s_refused_lock);
    return !s_refused_set.empty() && s_refused_set.count(s_refused_key(a_peer, a_group, a_hash));
}

void s_refused_note(uint64_t a_peer, const std::string &a_group, const hash_t &a_hash) {
    std::lock_guard l(s_refused_lock);
    try {
        std::string l_key = s_refused_key(a_peer, a_group, a_hash);
        if (!s_refused_set.insert(l_key).second) return;
        s_refused_by_peer[a_peer].push_back(std::move(l_key));
        if (++s_refused_total <= c_refused_hashes_max) return;
        auto l_most = std::max_element(s_refused_by_peer.begin(), s_refused_by_peer.end(),
                                       [](const auto &a, const auto &b) { return a.second.size() < b.second.size(); });
        s_refused_set.erase(l_most->second.front());
        l_most->second.pop_front();
        s_refused_total--;
        if (l_most->second.empty()) s_refused_by_peer.erase(l_most);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();  // checked again next time, as before
    }
}

// The starts this node sent, by (peer, group): the "from" hash the peer's next page must name.
struct start_sent {
    hash_t from;
    uint64_t since_ms;
};
std::mutex s_starts_lock;
std::map<std::pair<uint64_t, std::string>, start_sent> s_starts;

// What this node offered each peer in answer to its start, by (peer, group): the hashes up to
// `to` (hash order); a REQUEST is answered only for those.
struct offered_range {
    hash_t to;
    uint64_t since_ms;
};
std::mutex s_offered_lock;
std::map<std::pair<uint64_t, std::string>, offered_range> s_offered;

struct job_t {
    uint8_t type;  // a channel packet type, or 0xFF for one gossiped record
    zyr_stream_node_addr_t sender;
    std::string group;  // the address group of the link it came over
    std::vector<uint8_t> data;
    bool owed = false;  // an answer this node asked for, counted apart (c_owed_all)
};

// What one sender has waiting for the processing thread, oldest first. The runners (s_job_run)
// each run the oldest job of the sender whose turn it is, one job a turn. Turns go
// by address group, then by sender within the group, one job each: the groups with jobs waiting
// take turns, and in its turn a group serves its next sender. So one sender's backlog delays
// another's job by one job at most, and a crowd of senders in one group (many keys, many
// addresses of one network) delays a sender of another group by one job of that group at most.
// One sender's jobs run one at a time, in the order they came: while a runner holds one, the
// sender is out of the turns (its next page of hashes names where the last one ended, and a
// newer version of a record comes after the older one), and it is listed again once that job is
// done (s_waiting_done).
struct sender_jobs {
    std::deque<job_t *> jobs;
    size_t bytes = 0;
    size_t owed = 0;       // bytes of its jobs that are answers this node asked for
    std::string group;     // the group whose turns it is listed in
    bool in_turn = false;  // listed in its group's turns, or one of its jobs is running
};
struct group_turns {
    std::deque<uint64_t> senders;  // senders of the group with jobs waiting, in turn
    bool in_turn = false;          // listed in s_turns
};
// What waits by the address group of the link it came over, and within a group by sender: a
// full total is shared out by group first (the bound over the groups holding bytes) and a
// group's share by its senders, so a crowd of keys or addresses of one network has one share.
struct group_waiting {
    size_t bytes = 0;
    std::map<uint64_t, size_t> senders;  // bytes of each sender in the group
};
std::mutex s_waiting_lock;
std::map<uint64_t, sender_jobs> s_waiting;
std::map<std::string, group_waiting> s_waiting_groups;
std::map<std::string, group_turns> s_turn_groups;
std::deque<std::string> s_turns;  // groups with jobs waiting, served one job each in turn
size_t s_waiting_total = 0;
size_t s_owed_total = 0;    // bytes of waiting answers this node asked for, apart from the total
size_t s_owed_senders = 0;  // senders with such bytes waiting
bool s_waiting_full = false;       // the total filled and has not yet fallen to half
std::set<uint64_t> s_full_logged;  // senders already logged in this full spell

// What a waiting job holds in memory, so that empty packets cost something too.
size_t s_cost(const job_t *a_job) { return a_job->data.size() + sizeof(job_t); }

bool s_less(const hash_t &a, const hash_t &b) { return zyr_global_db_driver_hash_compare(&a, &b) < 0; }

std::string s_addr(zyr_stream_node_addr_t a) { return zyr_stream_node_addr_to_str_static_(a).s; }

// Charges a job's bytes to its sender and to the group of its link, or an answer this node
// asked for to the sender's owed bytes (the caller holds s_waiting_lock). Throws std::bad_alloc
// with nothing charged.
void s_waiting_charge(std::map<uint64_t, sender_jobs>::iterator a_it, const job_t *a_job) {
    const size_t l_size = s_cost(a_job);
    if (a_job->owed) {
        if (!a_it->second.owed) s_owed_senders++;
        a_it->second.owed += l_size;
        s_owed_total += l_size;
        return;
    }
    auto l_group = s_waiting_groups.try_emplace(a_job->group).first;
    try {
        l_group->second.senders.try_emplace(a_it->first);
    } catch (const std::bad_alloc &) {
        if (l_group->second.senders.empty()) s_waiting_groups.erase(l_group);
        throw;
    }
    l_group->second.bytes += l_size;
    l_group->second.senders[a_it->first] += l_size;  // there already: no allocation
    a_it->second.bytes += l_size;
    s_waiting_total += l_size;
}

// Gives back a job's bytes from the accounts (the caller holds s_waiting_lock, the job is out
// of its list); the sender's entry stays.
void s_waiting_uncharge(std::map<uint64_t, sender_jobs>::iterator a_it, const job_t *a_job) {
    const size_t l_size = s_cost(a_job);
    if (a_job->owed) {
        const bool l_had = a_it->second.owed;
        a_it->second.owed -= std::min(a_it->second.owed, l_size);
        s_owed_total -= std::min(s_owed_total, l_size);
        if (l_had && !a_it->second.owed) s_owed_senders -= std::min<size_t>(1, s_owed_senders);
        return;
    }
    a_it->second.bytes -= std::min(a_it->second.bytes, l_size);
    s_waiting_total -= std::min(s_waiting_total, l_size);
    if (auto g = s_waiting_groups.find(a_job->group); g != s_waiting_groups.end()) {
        g->second.bytes -= std::min(g->second.bytes, l_size);
        if (auto m = g->second.senders.find(a_it->first); m != g->second.senders.end()) {
            m->second -= std::min(m->second, l_size);
            if (!m->second) g->second.senders.erase(m);
        }
        if (g->second.senders.empty()) s_waiting_groups.erase(g);
    }
}

// Gives back a job's bytes (the caller holds s_waiting_lock, the job is out of its list); the
// sender's entry goes with its last job unless it is in the turns.
void s_waiting_gone(std::map<uint64_t, sender_jobs>::iterator a_it, const job_t *a_job) {
    s_waiting_uncharge(a_it, a_job);
    if (a_it->second.jobs.empty() && !a_it->second.in_turn) s_waiting.erase(a_it);
    if (s_waiting_full && s_waiting_total <= c_waiting_all / 2) {
        s_waiting_full = false;
        s_full_logged.clear();
    }
}

// Shares of the total while it is full, with the newcomer a_job counted where it holds nothing
// yet: a group's is the total over the groups holding bytes, and a sender's its group's share
// over the group's senders holding bytes.
// A newcomer whose one packet is more than that share (a_apart: its group holds nothing
// waiting) takes its packet's size instead, and the others share what is left of the total,
// the newcomer not counted: else the room its share leaves it could never hold the packet.
size_t s_group_share(const job_t *a_job, bool a_apart = false) {
    if (a_apart)
        return (c_waiting_all - s_cost(a_job)) / std::max<size_t>(1, s_waiting_groups.size());
    return c_waiting_all / (s_waiting_groups.size() + (s_waiting_groups.count(a_job->group) ? 0 : 1));
}
size_t s_sender_share(const std::string &a_group, const job_t *a_job, bool a_apart = false) {
    size_t l_senders = 1;
    if (auto g = s_waiting_groups.find(a_group); g != s_waiting_groups.end())
        l_senders = g->second.senders.size() +
                    (!a_apart && a_group == a_job->group && !g->second.senders.count(a_job->sender.uint64) ? 1 : 0);
    return s_group_share(a_job, a_apart) / std::max<size_t>(1, l_senders);
}
size_t s_bytes_in_group(const std::string &a_group, uint64_t a_sender) {
    auto g = s_waiting_groups.find(a_group);
    if (g == s_waiting_groups.end()) return 0;
    auto m = g->second.senders.find(a_sender);
    return m == g->second.senders.end() ? 0 : m->second;
}

// Queues a sender's job. An answer this node asked for (a_job->owed) waits apart while it fits
// in c_owed_all and its sender's even share of it; else it is queued as any other job. When the
// total is full, a sender within its share (its group's even share of the total, split evenly
// among the group's senders), or one of a group with nothing waiting and a packet of at most
// half the total (a record pack of large records is more than a share of many groups), makes room by
// dropping the oldest jobs of the sender holding the most in the group holding the most while
// that group is past its share (else in the sender's own group), while that sender is past its
// share (a newcomer's packet past its share counted as its share, the others sharing the rest:
// s_group_share); otherwise the job is refused, so no sender within its share ever loses a job
// to another, and one past it loses only its own. Dropped jobs go to a_dropped for the caller to
// free; a_log gets a line on each change of state only.
bool s_waiting_put(job_t *a_job, std::vector<job_t *> *a_dropped, std::vector<std::string> *a_log) {
    std::lock_guard l(s_waiting_lock);
    const uint64_t l_sender = a_job->sender.uint64;
    const size_t l_size = s_cost(a_job);
    auto l_mine = s_waiting.try_emplace(l_sender).first;
    if (a_job->owed && (s_owed_total + l_size > c_owed_all ||
                        l_mine->second.owed + l_size > c_owed_all / (s_owed_senders + (l_mine->second.owed ? 0 : 1))))
        a_job->owed = false;
    if (!a_job->owed && l_size > c_waiting_all) {
        if (l_mine->second.jobs.empty() && !l_mine->second.in_turn) s_waiting.erase(l_mine);
        return false;
    }
    auto l_refuse = [&] {
        if (s_full_logged.size() < c_full_logged_max && s_full_logged.insert(l_sender).second)
            a_log->push_back("Node " + s_addr(a_job->sender) +
                             " has more than its share waiting in the Global DB channel, its packets are dropped");
        if (l_mine->second.jobs.empty() && !l_mine->second.in_turn) s_waiting.erase(l_mine);
        return false;
    };
    while (!a_job->owed && s_waiting_total + l_size > c_waiting_all) {
        if (!s_waiting_full) {
            s_waiting_full = true;
            a_log->push_back("Global DB channel has its waiting packets full, senders past their share lose their "
                             "oldest ones");
        }
        const size_t l_held = s_bytes_in_group(a_job->group, l_sender);
        // From a group with nothing waiting, a packet past its share (but not past half the
        // total) takes its size for its share (s_group_share): once for the whole group, so a
        // crowd of keys in one group gets one such packet in at a time, not one each.
        const bool l_apart = !s_waiting_groups.count(a_job->group) && l_size > s_sender_share(a_job->group, a_job) &&
                             l_size <= c_waiting_all / 2;
        if (!l_apart && l_held + l_size > s_sender_share(a_job->group, a_job)) return l_refuse();
        // The group holding the most while it is past its share, else the sender's own group
        // (its senders past their shares there).
        auto l_most = std::max_element(s_waiting_groups.begin(), s_waiting_groups.end(),
                                       [](const auto &a, const auto &b) { return a.second.bytes < b.second.bytes; });
        if (l_most == s_waiting_groups.end() || l_most->second.bytes <= s_group_share(a_job, l_apart))
            l_most = s_waiting_groups.find(a_job->group);
        if (l_most == s_waiting_groups.end()) return l_refuse();
        auto l_top = std::max_element(l_most->second.senders.begin(), l_most->second.senders.end(),
                                      [](const auto &a, const auto &b) { return a.second < b.second; });
        if (l_top->first == l_sender || l_top->second <= s_sender_share(l_most->first, a_job, l_apart))
            return l_refuse();
        // Its oldest job of that group (an answer this node asked for keeps its place).
        auto l_victim = s_waiting.find(l_top->first);
        if (l_victim == s_waiting.end()) return l_refuse();
        auto &l_jobs = l_victim->second.jobs;
        auto l_pos = std::find_if(l_jobs.begin(), l_jobs.end(),
                                  [&](const job_t *j) { return !j->owed && j->group == l_most->first; });
        if (l_pos == l_jobs.end()) return l_refuse();
        job_t *l_old = *l_pos;
        l_jobs.erase(l_pos);
        if (s_full_logged.size() < c_full_logged_max && s_full_logged.insert(l_victim->first).second)
            a_log->push_back("Node " + s_addr(l_old->sender) +
                             " has more than its share waiting in the Global DB channel, its oldest packets are dropped");
        a_dropped->push_back(l_old);
        s_waiting_gone(l_victim, l_old);
    }
    // Charged before it is listed, each step undone on a throw: a job out of the list is never
    // charged, so the caller's s_waiting_remove finding nothing leaves the accounts right.
    bool l_charged = false;
    try {
        s_waiting_charge(l_mine, a_job);
        l_charged = true;
        l_mine->second.jobs.push_back(a_job);
    } catch (const std::bad_alloc &) {
        if (l_charged) s_waiting_uncharge(l_mine, a_job);
        if (l_mine->second.jobs.empty() && !l_mine->second.in_turn) s_waiting.erase(l_mine);
        throw;
    }
    if (!l_mine->second.in_turn) {
        l_mine->second.group = a_job->group;
        group_turns &l_group = s_turn_groups[a_job->group];
        l_group.senders.push_back(l_sender);
        l_mine->second.in_turn = true;
        if (!l_group.in_turn) {
            s_turns.push_back(a_job->group);
            l_group.in_turn = true;
        }
    }
    return true;
}

// What each sender's jobs took of the runners lately (a count that halves every
// c_use_half_ms, a job counting by its size), by sender, at most c_use_max of them: in its
// group's turn the sender that took the least goes first, so a sender with one job waits for
// one job of its group, not for a turn of each of a crowd's senders in its group.
struct sender_use {
    double use = 0;
    uint64_t at_ms = 0;
};
std::map<uint64_t, sender_use> s_use;  // under s_waiting_lock
constexpr uint64_t c_use_half_ms = 10000;
constexpr size_t c_use_max = 8192;

double s_use_now(uint64_t a_sender, uint64_t a_now_ms) {
    auto it = s_use.find(a_sender);
    if (it == s_use.end()) return 0;
    const uint64_t l_dt = a_now_ms > it->second.at_ms ? a_now_ms - it->second.at_ms : 0;
    return it->second.use * std::exp2(-(double)l_dt / (double)c_use_half_ms);
}

void s_use_add(uint64_t a_sender, size_t a_cost, uint64_t a_now_ms) {
    if (!s_use.count(a_sender) && s_use.size() >= c_use_max) {
        // Those that took next to nothing lately are forgotten (they start afresh, as newcomers
        // do); past that, the one that took the least.
        for (auto it = s_use.begin(); it != s_use.end();)
            it = s_use_now(it->first, a_now_ms) < 0.5 ? s_use.erase(it) : std::next(it);
        if (s_use.size() >= c_use_max) {
            auto l_least = s_use.begin();
            for (auto it = s_use.begin(); it != s_use.end(); ++it)
                if (s_use_now(it->first, a_now_ms) < s_use_now(l_least->first, a_now_ms)) l_least = it;
            s_use.erase(l_least);
        }
    }
    sender_use &l_u = s_use[a_sender];
    l_u.use = s_use_now(a_sender, a_now_ms) + 1.0 + (double)a_cost / 4096.0;
    l_u.at_ms = a_now_ms;
}

// Jobs running now by group (under s_waiting_lock): while another group has jobs waiting and
// fewer running, a group holds at most c_group_runners_max of the runners, so that a group
// whose jobs take long does not gather them all.
std::map<std::string, size_t> s_running_by_group;
constexpr size_t c_group_runners_max = 2;
size_t s_group_running(const std::string &a_group) {
    auto it = s_running_by_group.find(a_group);
    return it == s_running_by_group.end() ? 0 : it->second;
}

// The oldest waiting job of the sender whose turn it is, out of the account; NULL when none is
// left. The sender goes to the back of the turns while it has more.
job_t *s_waiting_next() {
    std::lock_guard l(s_waiting_lock);
    const uint64_t l_now = zyr_clock_mono_ms();
    const bool l_any_below = std::any_of(s_turns.begin(), s_turns.end(), [](const std::string &g) {
        return s_group_running(g) < c_group_runners_max;
    });
    size_t l_passed = 0;
    while (!s_turns.empty()) {
        const std::string l_name = s_turns.front();
        s_turns.pop_front();
        auto l_group = s_turn_groups.find(l_name);
        if (l_group == s_turn_groups.end()) continue;
        if (l_any_below && s_group_running(l_name) >= c_group_runners_max && l_passed++ <= s_turns.size()) {
            s_turns.push_back(l_name);  // its turn passes to a group that holds fewer runners
            continue;
        }
        l_group->second.in_turn = false;
        job_t *l_job = nullptr;
        while (!l_job && !l_group->second.senders.empty()) {
            // Of the group's senders, the one that took the least of the runners lately (the
            // first listed of those that took as little).
            auto &l_senders = l_group->second.senders;
            auto l_pick = l_senders.begin();
            double l_least = s_use_now(*l_pick, l_now);
            for (auto c = std::next(l_senders.begin()); c != l_senders.end() && l_least > 0; ++c)
                if (const double l_u = s_use_now(*c, l_now); l_u < l_least) {
                    l_pick = c;
                    l_least = l_u;
                }
            const uint64_t l_sender = *l_pick;
            l_senders.erase(l_pick);
            auto it = s_waiting.find(l_sender);
            if (it == s_waiting.end()) continue;
            it->second.in_turn = false;
            if (it->second.jobs.empty()) {
                s_waiting.erase(it);
                continue;
            }
            l_job = it->second.jobs.front();
            it->second.jobs.pop_front();
            it->second.in_turn = true;  // running: listed again by s_waiting_done
            s_running_by_group[it->second.group]++;
            s_use_add(l_sender, s_cost(l_job), l_now);
            s_waiting_gone(it, l_job);
        }
        if (l_group->second.senders.empty()) {
            s_turn_groups.erase(l_group);
        } else {
            s_turns.push_back(l_name);
            l_group->second.in_turn = true;
        }
        if (l_job) return l_job;
    }
    return nullptr;
}

// The sender's job taken by s_waiting_next is done: the sender takes its turns again while it
// has jobs waiting, else its account goes.
void s_waiting_done(uint64_t a_sender) {
    std::lock_guard l(s_waiting_lock);
    auto it = s_waiting.find(a_sender);
    if (it == s_waiting.end()) return;
    if (auto r = s_running_by_group.find(it->second.group); r != s_running_by_group.end() && !--r->second)
        s_running_by_group.erase(r);
    if (it->second.jobs.empty()) {
        s_waiting.erase(it);
        return;
    }
    try {
        group_turns &l_group = s_turn_groups[it->second.group];
        l_group.senders.push_back(a_sender);
        if (!l_group.in_turn) {
            s_turns.push_back(it->second.group);
            l_group.in_turn = true;
        }
    } catch (const std::bad_alloc &) {
        // Unlisted, its jobs could never run: they go, and the sender starts afresh.
        zyr_log_alloc_error();
        for (job_t *l_job : it->second.jobs) {
            s_waiting_uncharge(it, l_job);
            delete l_job;
        }
        s_waiting.erase(it);
    }
}

// Takes a job back out of the account (its processing entry was not queued); false when it
// was already dropped for room (and freed by whoever dropped it).
bool s_waiting_remove(job_t *a_job) {
    std::lock_guard l(s_waiting_lock);
    auto it = s_waiting.find(a_job->sender.uint64);
    if (it == s_waiting.end()) return false;
    auto &l_jobs = it->second.jobs;
    auto l_pos = std::find(l_jobs.rbegin(), l_jobs.rend(), a_job);
    if (l_pos == l_jobs.rend()) return false;
    l_jobs.erase(std::next(l_pos).base());
    s_waiting_gone(it, a_job);
    return true;
}

bool s_send(zyr_stream_node_addr_t a_to, uint8_t a_type, const std::vector<uint8_t> &a_pkt) {
    if (!s_budget.spend(a_to.uint64, a_pkt.size())) {
        if (const size_t l_count = s_unanswered.count(a_to.uint64, std::string()))
            log_it(ZYR_LOG_WARNING, "Node %s asked for more than its share of answers, %zu packets not sent",
                   s_addr(a_to).c_str(), l_count);
        return false;
    }
    return zyr_stream_ch_pkt_send_by_addr(a_to, c_ch_id, a_type, a_pkt.data(), a_pkt.size()) == 0;
}

// The group's cluster, when the sender is a member of its links cluster (the caller holds a
// zyr_global_db_clusters_use); else NULL, logged.
zyr_global_db_cluster_t *s_cluster_of_member(const char *a_group, zyr_stream_node_addr_t a_sender) {
    zyr_global_db_cluster_t *l_cluster =
        zyr_global_db_cluster_by_group(zyr_global_db_instance_get_default(), a_group);
    if (!l_cluster) {
        log_it(ZYR_LOG_ERROR, "Cluster for group %s not found", a_group);
        return nullptr;
    }
    if (!a_sender.uint64 || zyr_cluster_member_find_role(l_cluster->links_cluster, &a_sender) < 0) {
        log_it(ZYR_LOG_WARNING, "Node with addr %s is not a member of cluster %s", s_addr(a_sender).c_str(),
               l_cluster->links_cluster->mnemonic ? l_cluster->links_cluster->mnemonic : l_cluster->group_mask);
        return nullptr;
    }
    return l_cluster;
}

// The head of a packet that names a group: n (2), count (4), name. False when malformed.
bool s_read_head(const std::vector<uint8_t> &a_data, std::string *a_group, uint32_t *a_count, size_t *a_offset) {
    if (a_data.size() < 7) return false;
    uint16_t l_n;
    memcpy(&l_n, a_data.data(), 2);
    memcpy(a_count, a_data.data() + 2, 4);
    if (!l_n || (size_t)6 + l_n > a_data.size() || a_data[5 + l_n] != 0) return false;
    const char *l_name = (const char *)a_data.data() + 6;
    if (strlen(l_name) != (size_t)l_n - 1) return false;
    a_group->assign(l_name);
    *a_offset = 6 + l_n;
    return true;
}

std::vector<uint8_t> s_head(const std::string &a_group, uint32_t a_count) {
    std::vector<uint8_t> l_pkt(6 + a_group.size() + 1, 0);
    uint16_t l_n = (uint16_t)(a_group.size() + 1);
    memcpy(l_pkt.data(), &l_n, 2);
    memcpy(l_pkt.data() + 2, &a_count, 4);
    memcpy(l_pkt.data() + 6, a_group.c_str(), a_group.size());
    return l_pkt;
}

// Up to a_max records of the group after the hash, in hash order (deleted ones too), read in
// one driver call; `end` when no more follow.
struct read_page {
    zyr_store_obj_t *objs = nullptr;
    size_t count = 0;
    std::vector<zyr_store_obj_t *> recs;  // the records, without the driver's end marker
    bool end = true;
    size_t bytes = 0;  // the values' bytes, freed with the page
    read_page(const std::string &a_group, const hash_t &a_after, size_t a_max) {
        count = a_max;
        objs = zyr_global_db_driver_cond_read(a_group.c_str(), a_after, &count, true);
        if (!objs) count = 0;
        for (size_t i = 0; i < count; i++) {
            hash_t h = zyr_global_db_driver_hash_get(&objs[i]);
            if (!zyr_global_db_driver_hash_is_blank(&h)) recs.push_back(&objs[i]);
            bytes += objs[i].value_len;
        }
        end = recs.size() < a_max;
    }
    ~read_page() { zyr_store_obj_free(objs, count); }
    read_page(const read_page &) = delete;
    read_page &operator=(const read_page &) = delete;
};

// What the pages or records one answer read held, counted as freed once the answer ends: the
// reads of an answer over large records sum to tens of megabytes, read again at every start a
// peer sends, and go back to the system with the heaps' next trim, as what a
// processed packet held does. Counted once an answer, not once a page, so the pages after the
// first reuse what the first freed instead of faulting it in again.
struct freed_tally {
    size_t bytes = 0;
    freed_tally() = default;
    freed_tally(const freed_tally &) = delete;
    freed_tally &operator=(const freed_tally &) = delete;
    ~freed_tally() { zyr_global_db_memory_freed(bytes); }
};

// The record of that hash, or NULL (zyr_store_obj_free(obj, 1)).
zyr_store_obj_t *s_read_by_hash(const std::string &a_group, const hash_t &a_hash) {
    if (zyr_global_db_driver_hash_is_blank(&a_hash) || !zyr_global_db_driver_is_hash(a_group.c_str(), a_hash))
        return nullptr;
    hash_t l_before = a_hash;  // the hash just below: the big-endian bytes less one
    for (int i = (int)sizeof(l_before) - 1; i >= 0; i--) {
        uint8_t *b = i >= 8 ? &l_before.becrc[i - 8] : &l_before.bets[i];
        if ((*b)-- != 0) break;
    }
    read_page l_page(a_group, l_before, 1);
    if (l_page.recs.empty()) return nullptr;
    hash_t h = zyr_global_db_driver_hash_get(l_page.recs[0]);
    return zyr_global_db_driver_hash_compare(&h, &a_hash) ? nullptr : zyr_store_obj_copy(l_page.recs[0], 1);
}

// Records sent as packs of at most c_pack_bytes, each pack sent once the next record would
// not fit: a caller holds one pack of serialised records at a time. add and finish answer
// false once sending failed (the answer budget spent, or the link gone).
struct pack_writer {
    zyr_stream_node_addr_t to;
    const std::string &group;
    std::vector<uint8_t> body;
    uint32_t count = 0;
    bool failed = false;
    pack_writer(zyr_stream_node_addr_t a_to, const std::string &a_group) : to(a_to), group(a_group) {}
    bool finish() {
        if (failed) return false;
        if (!count) return true;
        std::vector<uint8_t> l_pkt = s_head(group, count);
        l_pkt.insert(l_pkt.end(), body.begin(), body.end());
        body.clear();
        count = 0;
        failed = !s_send(to, ZYR_GLOBAL_DB_PKT_RECORD_PACK, l_pkt);
        return !failed;
    }
    bool add(zyr_store_obj_t *a_obj) {
        if (failed) return false;
        zyr_global_db_pkt_t *l_rec = zyr_global_db_pkt_serialize(a_obj);
        if (!l_rec) return true;
        const size_t l_size = zyr_global_db_pkt_get_size(l_rec);
        if (body.size() + l_size > c_pack_bytes && !finish()) {
            free(l_rec);
            return false;
        }
        body.insert(body.end(), (const uint8_t *)l_rec, (const uint8_t *)l_rec + l_size);
        count++;
        free(l_rec);
        return true;
    }
};

// Sends the records as packs; false once sending failed.
bool s_send_records(zyr_stream_node_addr_t a_to, const std::string &a_group, const std::vector<zyr_store_obj_t *> &a_objs) {
    pack_writer l_out(a_to, a_group);
    for (zyr_store_obj_t *o : a_objs)
        if (!l_out.add(o)) return false;
    return l_out.finish();
}

// ---- the answers ----

// Under s_starts_lock: forgets starts whose pages stopped coming.
void s_starts_trim(uint64_t a_now_ms) {
    for (auto it = s_starts.begin(); it != s_starts.end();)
        it = a_now_ms - it->second.since_ms >= c_start_ttl_ms ? s_starts.erase(it) : std::next(it);
}

// A HASHES page is read only as the next page of a start this node sent that peer: its "from"
// is where the last page ended (the start's hash for the first), and a page before the last
// lists at least one hash. The start moves on to the page's end, and ends with the last page.
bool s_start_page(zyr_stream_node_addr_t a_peer, const std::string &a_group, const hash_t &a_from,
                  const std::vector<hash_t> &a_hashes, bool a_last) {
    std::lock_guard l(s_starts_lock);
    const uint64_t l_now = zyr_clock_mono_ms();
    auto it = s_starts.find({a_peer.uint64, a_group});
    if (it != s_starts.end() && l_now - it->second.since_ms >= c_start_ttl_ms) {
        s_starts.erase(it);
        it = s_starts.end();
    }
    if (it == s_starts.end() || zyr_global_db_driver_hash_compare(&it->second.from, &a_from)) return false;
    // Only the last page may list nothing: an empty page that is not the last would keep the
    // start open and have the whole rest of the group sent again each time.
    if (a_hashes.empty() && !a_last) return false;
    hash_t l_end = a_from;
    for (const hash_t &h : a_hashes) {
        if (zyr_global_db_driver_hash_compare(&h, &l_end) <= 0) return false;  // pages go up
        l_end = h;
    }
    if (a_last)
        s_starts.erase(it);
    else
        it->second = {l_end, l_now};
    return true;
}

// Notes that the peer was offered the group's hashes up to a_to (a wider range replaces a
// narrower one; the table gives way oldest first).
void s_offer(zyr_stream_node_addr_t a_peer, const std::string &a_group, const hash_t &a_to) {
    std::lock_guard l(s_offered_lock);
    const uint64_t l_now = zyr_clock_mono_ms();
    try {
        auto l_key = std::make_pair(a_peer.uint64, a_group);
        auto it = s_offered.find(l_key);
        if (it == s_offered.end()) {
            if (s_offered.size() >= c_starts_max) {
                for (auto o = s_offered.begin(); o != s_offered.end();)
                    o = l_now - o->second.since_ms >= c_start_ttl_ms ? s_offered.erase(o) : std::next(o);
                if (s_offered.size() >= c_starts_max)
                    s_offered.erase(std::min_element(s_offered.begin(), s_offered.end(), [](const auto &a, const auto &b) {
                        return a.second.since_ms < b.second.since_ms;
                    }));
            }
            s_offered.emplace(l_key, offered_range{a_to, l_now});
        } else {
            if (zyr_global_db_driver_hash_compare(&it->second.to, &a_to) < 0) it->second.to = a_to;
            it->second.since_ms = l_now;
        }
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
    }
}

// The highest hash of the group offered to the peer lately; false when none was.
bool s_offered_to(zyr_stream_node_addr_t a_peer, const std::string &a_group, hash_t *a_to) {
    std::lock_guard l(s_offered_lock);
    auto it = s_offered.find({a_peer.uint64, a_group});
    if (it == s_offered.end() || zyr_clock_mono_ms() - it->second.since_ms >= c_start_ttl_ms) return false;
    *a_to = it->second.to;
    return true;
}

void s_on_start(const job_t &a_job) {
    const std::vector<uint8_t> &d = a_job.data;
    hash_t l_cursor;
    uint16_t l_n = 0;
    if (d.size() >= 19) {
        memcpy(&l_cursor, d.data(), 16);
        memcpy(&l_n, d.data() + 16, 2);
    }
    if (d.size() < 19 || (size_t)18 + l_n != d.size() || d.back() != 0 ||
        strlen((const char *)d.data() + 18) != (size_t)l_n - 1) {
        log_it(ZYR_LOG_WARNING, "Malformed GLOBAL_DB_SYNC_START packet from %s", s_addr(a_job.sender).c_str());
        return;
    }
    const std::string l_group((const char *)d.data() + 18);
    {
        zyr_global_db_clusters_use l_use;
        if (!s_cluster_of_member(l_group.c_str(), a_job.sender)) return;
    }
    if (g_zyr_global_db_debug_more)
        log_it(ZYR_LOG_INFO, "IN: GLOBAL_DB_SYNC_START packet for group %s from %s", l_group.c_str(),
               s_addr(a_job.sender).c_str());
    size_t l_total = 0;
    freed_tally l_freed;
    for (bool l_end = false; !l_end;) {
        const hash_t l_from = l_cursor;
        std::vector<hash_t> l_hashes;
        bool l_drained = false;
        while (!l_drained && l_hashes.size() < c_hashes_per_page) {
            read_page l_page(l_group, l_cursor, std::min(c_read_records, c_hashes_per_page - l_hashes.size()));
            l_freed.bytes += l_page.bytes;
            l_drained = l_page.end;
            for (const zyr_store_obj_t *o : l_page.recs) {
                l_cursor = zyr_global_db_driver_hash_get(o);
                l_hashes.push_back(l_cursor);
            }
        }
        l_end = l_drained || l_total + l_hashes.size() >= c_answer_hashes_max;
        std::vector<uint8_t> l_pkt = s_head(l_group, (uint32_t)l_hashes.size());
        l_pkt.insert(l_pkt.end(), (const uint8_t *)&l_from, (const uint8_t *)&l_from + 16);
        for (const hash_t &h : l_hashes) l_pkt.insert(l_pkt.end(), (const uint8_t *)&h, (const uint8_t *)&h + 16);
        l_pkt.push_back(l_end ? 1 : 0);
        l_total += l_hashes.size();
        if (g_zyr_global_db_debug_more)
            log_it(ZYR_LOG_INFO, "OUT: GLOBAL_DB_HASHES packet for group %s", l_group.c_str());
        if (!s_send(a_job.sender, ZYR_GLOBAL_DB_PKT_HASHES, l_pkt)) return;
        s_offer(a_job.sender, l_group, l_cursor);
    }
}

void s_on_hashes(const job_t &a_job) {
    std::string l_group;
    uint32_t l_count = 0;
    size_t l_off = 0;
    const std::vector<uint8_t> &d = a_job.data;
    if (!s_read_head(d, &l_group, &l_count, &l_off) || l_count > c_hashes_per_page * 4 ||
        d.size() != l_off + 16 + (size_t)l_count * 16 + 1) {
        log_it(ZYR_LOG_WARNING, "Malformed GLOBAL_DB_HASHES packet from %s", s_addr(a_job.sender).c_str());
        return;
    }
    {
        zyr_global_db_clusters_use l_use;
        if (!s_cluster_of_member(l_group.c_str(), a_job.sender)) return;
    }
    hash_t l_from;
    memcpy(&l_from, d.data() + l_off, 16);
    std::vector<hash_t> l_theirs(l_count);
    if (l_count) memcpy(l_theirs.data(), d.data() + l_off + 16, (size_t)l_count * 16);
    const bool l_last = d.back() != 0;
    if (!s_start_page(a_job.sender, l_group, l_from, l_theirs, l_last)) {
        log_it(ZYR_LOG_WARNING, "Node %s sent a GLOBAL_DB_HASHES page of group %s this node did not ask for, dropped",
               s_addr(a_job.sender).c_str(), l_group.c_str());
        return;
    }
    zyr_stream_server_node_useful(a_job.sender.uint64);  // a page of a start this node sent: an answer it asked for
    // What this node lacks, asked for.
    std::vector<uint8_t> l_req_body;
    uint32_t l_req_count = 0;
    for (const hash_t &h : l_theirs)
        if (!zyr_global_db_driver_hash_is_blank(&h) && !zyr_global_db_driver_is_hash(l_group.c_str(), h) &&
            !s_refused_known(a_job.sender.uint64, l_group, h)) {
            l_req_body.insert(l_req_body.end(), (const uint8_t *)&h, (const uint8_t *)&h + 16);
            l_req_count++;
        }
    if (l_req_count) {
        std::vector<uint8_t> l_pkt = s_head(l_group, l_req_count);
        l_pkt.insert(l_pkt.end(), l_req_body.begin(), l_req_body.end());
        if (g_zyr_global_db_debug_more)
            log_it(ZYR_LOG_INFO, "OUT: GLOBAL_DB_REQUEST packet for group %s, %u records", l_group.c_str(),
                   l_req_count);
        if (!s_send(a_job.sender, ZYR_GLOBAL_DB_PKT_REQUEST, l_pkt)) return;
    }
    // What the peer lacks in the page's range, sent.
    std::sort(l_theirs.begin(), l_theirs.end(), s_less);
    const bool l_bounded = !l_last && !l_theirs.empty();
    const hash_t l_to = l_bounded ? l_theirs.back() : hash_t{};
    hash_t l_cursor = l_from;
    size_t l_seen = 0;
    freed_tally l_freed;
    for (bool l_end = false; !l_end && l_seen < c_answer_hashes_max;) {
        read_page l_page(l_group, l_cursor, c_read_records);
        l_freed.bytes += l_page.bytes;
        l_end = l_page.end;
        std::vector<zyr_store_obj_t *> l_send;
        for (zyr_store_obj_t *o : l_page.recs) {
            hash_t h = zyr_global_db_driver_hash_get(o);
            l_cursor = h;
            if (l_bounded && zyr_global_db_driver_hash_compare(&h, &l_to) > 0) {
                l_end = true;
                break;
            }
            if (!std::binary_search(l_theirs.begin(), l_theirs.end(), h, s_less)) l_send.push_back(o);
        }
        l_seen += l_page.recs.size();
        if (!s_send_records(a_job.sender, l_group, l_send)) return;
    }
}

void s_on_request(const job_t &a_job) {
    std::string l_group;
    uint32_t l_count = 0;
    size_t l_off = 0;
    const std::vector<uint8_t> &d = a_job.data;
    if (!s_read_head(d, &l_group, &l_count, &l_off) || l_count > c_hashes_per_page * 4 ||
        d.size() != l_off + (size_t)l_count * 16) {
        log_it(ZYR_LOG_WARNING, "Malformed GLOBAL_DB_REQUEST packet from %s", s_addr(a_job.sender).c_str());
        return;
    }
    {
        zyr_global_db_clusters_use l_use;
        if (!s_cluster_of_member(l_group.c_str(), a_job.sender)) return;
    }
    if (g_zyr_global_db_debug_more)
        log_it(ZYR_LOG_INFO, "IN: GLOBAL_DB_REQUEST packet for group %s, %u records", l_group.c_str(), l_count);
    // Each hash once; each record read, serialised into the pack and freed in turn, so the
    // answer holds one pack at a time and stops once the sender's answer budget is spent.
    std::vector<hash_t> l_hashes(l_count);
    if (l_count) memcpy(l_hashes.data(), d.data() + l_off, (size_t)l_count * 16);
    std::sort(l_hashes.begin(), l_hashes.end(), s_less);
    l_hashes.erase(std::unique(l_hashes.begin(), l_hashes.end(),
                               [](const hash_t &a, const hash_t &b) { return !zyr_global_db_driver_hash_compare(&a, &b); }),
                   l_hashes.end());
    // Only hashes this node offered the peer in answer to its start are answered.
    hash_t l_offered_to;
    if (!s_offered_to(a_job.sender, l_group, &l_offered_to)) {
        log_it(ZYR_LOG_WARNING, "Node %s asked for records of group %s this node did not offer it",
               s_addr(a_job.sender).c_str(), l_group.c_str());
        return;
    }
    pack_writer l_out(a_job.sender, l_group);
    freed_tally l_freed;
    for (const hash_t &h : l_hashes) {
        if (zyr_global_db_driver_hash_compare(&h, &l_offered_to) > 0) break;  // sorted: the rest too
        zyr_store_obj_t *o = s_read_by_hash(l_group, h);
        if (!o) continue;
        l_freed.bytes += 2 * o->value_len;  // the page's record and its copy
        const bool l_sent = l_out.add(o);
        zyr_store_obj_free(o, 1);
        if (!l_sent) return;
    }
    (void)l_out.finish();
}

size_t s_record_bytes(const zyr_store_obj_t *a_obj) {
    return a_obj->value_len + (a_obj->key ? strlen(a_obj->key) : 0) + c_record_overhead;
}

// Under s_groups_lock: takes the counted record out of every account (the emptied ones go);
// its group, key and hash go to a_gone when given.
void s_release(std::map<uint64_t, held_record>::iterator a_it, std::vector<held_record> *a_gone) {
    const uint64_t l_seq = a_it->first;
    held_record &r = a_it->second;
    if (auto g = s_groups.find(r.group); g != s_groups.end()) {
        group_account &l_acc = g->second;
        l_acc.bytes -= std::min(l_acc.bytes, r.bytes);
        if (auto k = l_acc.by_key.find(r.key); k != l_acc.by_key.end() && k->second.erase(l_seq) && k->second.empty())
            l_acc.by_key.erase(k);
        if (auto h = l_acc.holders.find(r.holder); h != l_acc.holders.end()) {
            h->second.seqs.erase(l_seq);
            h->second.bytes -= std::min(h->second.bytes, r.bytes);
            if (h->second.seqs.empty()) l_acc.holders.erase(h);
        }
        if (l_acc.holders.empty()) s_groups.erase(g);
    }
    if (auto m = s_members.find(r.holder); m != s_members.end()) {
        m->second.seqs.erase(l_seq);
        m->second.bytes -= std::min(m->second.bytes, r.bytes);
        if (m->second.seqs.empty()) {
            s_memory_freed(std::min(m->second.peak, c_trim_after));
            s_members.erase(m);
        }
    }
    s_memory_freed(r.bytes);
    if (a_gone) a_gone->push_back(std::move(r));
    s_held.erase(a_it);
}

// Under s_groups_lock: gives back the holder's oldest record of the group (a_group NULL: of any
// group) for room; it goes to a_gone, to be erased from the driver once the lock is left. False
// when the holder has none there.
bool s_drop_oldest(const std::string *a_group, uint64_t a_holder, std::vector<held_record> *a_gone) {
    uint64_t l_seq;
    if (a_group) {
        auto g = s_groups.find(*a_group);
        if (g == s_groups.end()) return false;
        auto h = g->second.holders.find(a_holder);
        if (h == g->second.holders.end() || h->second.seqs.empty()) return false;
        l_seq = *h->second.seqs.begin();
    } else {
        auto m = s_members.find(a_holder);
        if (m == s_members.end() || m->second.seqs.empty()) return false;
        l_seq = *m->second.seqs.begin();
    }
    auto it = s_held.find(l_seq);
    if (it == s_held.end()) return false;
    s_release(it, a_gone);
    return true;
}

// Erases records given back for room from the driver, each only while it is still the record
// under its key (its hash is there). Outside s_groups_lock: the driver tells the accounts of
// what it erased.
void s_erase_given_back(const std::vector<held_record> &a_gone) {
    for (const held_record &r : a_gone) {
        if (!zyr_global_db_driver_is_hash(r.group.c_str(), r.hash)) continue;
        zyr_store_obj_t l_erase = {};
        l_erase.group = (char *)r.group.c_str();
        l_erase.key = (char *)r.key.c_str();
        l_erase.timestamp = zyr_clock_wall_ns();
        zyr_global_db_driver_delete(&l_erase, 1);
    }
}

// Whether the group has room for a record the sender brought: it fits, or the sender is within
// its even share (the bound over the senders holding records, itself counted) or holds the most,
// so that room can be made from the sender holding the most (s_group_make_room). Nothing is
// dropped here: a record is judged before it may cost another sender anything.
bool s_group_may_take(const zyr_store_obj_t *a_obj, uint64_t a_sender) {
    const size_t l_size = s_record_bytes(a_obj);
    if (l_size > c_group_bytes || l_size > c_member_bytes) return false;
    std::lock_guard l(s_groups_lock);
    auto l_acc = s_groups.find(a_obj->group);
    if (l_acc == s_groups.end() || l_acc->second.bytes + l_size <= c_group_bytes) return true;
    const auto &l_holders = l_acc->second.holders;
    const size_t l_count = l_holders.size() + (l_holders.count(a_sender) ? 0 : 1);
    auto l_mine = l_holders.find(a_sender);
    const size_t l_mine_bytes = l_mine == l_holders.end() ? 0 : l_mine->second.bytes;
    auto l_most = std::max_element(l_holders.begin(), l_holders.end(),
                                   [](const auto &a, const auto &b) { return a.second.bytes < b.second.bytes; });
    return l_most != l_holders.end() && (l_mine_bytes + l_size <= c_group_bytes / l_count || l_most->first == a_sender);
}

// Once a record the sender brought is applied (and counted), brings its group back within its
// bound: a sender that left (no live link) gives its oldest records first, the one holding
// the most of them first, then the sender holding the most; and brings the sender back within
// its share over all groups together, from its own oldest records in any group.
void s_group_make_room(const std::string &a_group, uint64_t a_sender) {
    std::vector<uint64_t> l_holders;
    {
        std::lock_guard l(s_groups_lock);
        auto l_it = s_groups.find(a_group);
        if (l_it != s_groups.end() && l_it->second.bytes > c_group_bytes)
            for (const auto &h : l_it->second.holders) l_holders.push_back(h.first);
    }
    // Who left is asked outside the groups' lock (the streams have locks of their own).
    std::set<uint64_t> l_left;
    for (uint64_t h : l_holders) {
        zyr_stream_node_addr_t l_addr;
        l_addr.uint64 = h;
        if (!zyr_stream_find_by_addr(l_addr, nullptr)) l_left.insert(h);
    }
    std::vector<held_record> l_gone;
    {
        std::lock_guard l(s_groups_lock);
        for (auto l_it = s_groups.find(a_group); l_it != s_groups.end() && l_it->second.bytes > c_group_bytes;
             l_it = s_groups.find(a_group)) {
            const auto &l_hs = l_it->second.holders;
            auto l_most = std::max_element(l_hs.begin(), l_hs.end(), [&](const auto &a, const auto &b) {
                const bool la = l_left.count(a.first), lb = l_left.count(b.first);
                return la != lb ? lb : a.second.bytes < b.second.bytes;
            });
            if (l_most == l_hs.end() || !s_drop_oldest(&a_group, l_most->first, &l_gone)) break;
        }
        for (auto m = s_members.find(a_sender); m != s_members.end() && m->second.bytes > c_member_bytes;
             m = s_members.find(a_sender))
            if (!s_drop_oldest(nullptr, a_sender, &l_gone)) break;
    }
    s_erase_given_back(l_gone);
    s_give_back();
}

// Under s_groups_lock: counts a record held here against its holder in its group; the number
// it is counted under. Throws std::bad_alloc with nothing counted.
uint64_t s_count_locked(held_record &&a_rec) {
    const uint64_t l_seq = ++s_record_seq;
    auto l_held = s_held.try_emplace(l_seq, std::move(a_rec));
    const held_record &r = l_held.first->second;
    try {
        group_account &l_acc = s_groups[r.group];
        group_holder &l_holder = l_acc.holders[r.holder];
        member_account &l_member = s_members[r.holder];
        l_holder.seqs.insert(l_seq);
        l_member.seqs.insert(l_seq);
        if (!r.key.empty()) l_acc.by_key[r.key].insert(l_seq);
        l_holder.bytes += r.bytes;
        l_acc.bytes += r.bytes;
        l_member.bytes += r.bytes;
        l_member.peak = std::max(l_member.peak, l_member.bytes);
    } catch (const std::bad_alloc &) {
        s_release(l_held.first, nullptr);  // half counted: uncounted again
        throw;
    }
    return l_seq;
}

// Counts an applied record against its holder in its group; the number it is counted under (0
// when it could not be).
uint64_t s_group_count(const zyr_store_obj_t *a_obj, uint64_t a_holder) {
    std::lock_guard l(s_groups_lock);
    try {
        return s_count_locked(held_record{a_obj->group, a_obj->key ? a_obj->key : "",
                                          zyr_global_db_driver_hash_get(a_obj), s_record_bytes(a_obj), a_holder});
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
    }
    return 0;
}

// ---- the accounts at start ----

std::mutex s_build_lock;             // one build at a time; appliers wait for it
std::atomic<bool> s_built{false};    // the accounts follow what the driver holds
std::atomic<uint64_t> s_own{0};      // this node's address, as its signatures name it

// The address this node's signing key stands for (0 without one).
uint64_t s_own_addr() {
    zyr_global_db_instance_t *l_dbi = zyr_global_db_instance_get_default();
    zyr_hash_fast_t l_hash;
    if (!l_dbi || !l_dbi->signing_key || zyr_enc_key_get_pkey_hash(l_dbi->signing_key, &l_hash) != 0) return 0;
    return zyr_stream_node_addr_from_pkey_hash(&l_hash).uint64;
}

// Whom a record is charged to: its signer, or the link it came over when it carries no signature.
uint64_t s_holder_of(const zyr_store_obj_t *a_obj, uint64_t a_link) {
    return a_obj->sign ? zyr_stream_node_addr_from_sign(a_obj->sign).uint64 : a_link;
}

// Whether the group's records can have come from peers: it has a cluster and is none of the
// node's own (local, pinned copies).
bool s_group_from_peers(const char *a_group) {
    if (zyr_global_db_group_match_mask(a_group, "local.*") || zyr_global_db_group_match_mask(a_group, "*pinned"))
        return false;
    zyr_global_db_clusters_use l_use;
    return zyr_global_db_cluster_by_group(zyr_global_db_instance_get_default(), a_group) != nullptr;
}

// Counts every stored record of peers (signed by another node, or unsigned: charged to nobody
// known, so it gives way first), oldest first, and gives back what is past a share.
void s_build() {
    const uint64_t l_own = s_own_addr();
    s_own.store(l_own, std::memory_order_relaxed);
    std::vector<std::pair<uint64_t, held_record>> l_found;  // by timestamp
    freed_tally l_freed;
    zyr_list_t *l_groups = zyr_global_db_driver_get_groups_by_mask("*");
    try {
        for (zyr_list_t *g = l_groups; g; g = g->next) {
            const std::string l_group = (const char *)g->data;
            if (!s_group_from_peers(l_group.c_str())) continue;
            hash_t l_cursor = c_zyr_global_db_driver_hash_blank;
            for (bool l_end = false; !l_end;) {
                read_page l_page(l_group, l_cursor, c_read_records);
                l_freed.bytes += l_page.bytes;
                l_end = l_page.end;
                for (zyr_store_obj_t *o : l_page.recs) {
                    l_cursor = zyr_global_db_driver_hash_get(o);
                    const uint64_t l_holder = s_holder_of(o, 0);
                    if (l_own && l_holder == l_own) continue;
                    l_found.emplace_back(o->timestamp, held_record{l_group, o->key ? o->key : "", l_cursor,
                                                                   s_record_bytes(o), l_holder});
                }
            }
        }
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
    }
    zyr_list_free_full(l_groups, free);
    std::stable_sort(l_found.begin(), l_found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<held_record> l_gone;
    size_t l_members = 0;
    // What was counted, to see whether the database still holds it (below).
    std::vector<std::tuple<uint64_t, std::string, hash_t>> l_counted;
    {
        std::lock_guard l(s_groups_lock);
        try {
            l_counted.reserve(l_found.size());
            for (auto &f : l_found) {
                std::string l_group = f.second.group;
                const hash_t l_hash = f.second.hash;
                l_counted.emplace_back(s_count_locked(std::move(f.second)), std::move(l_group), l_hash);
            }
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
        }
    }
    // A record removed or replaced after it was read above, before it was counted, found nothing
    // counted to take back: it goes now (a write after it was counted finds it, as for a peer's
    // record in s_apply_from_peer). Asked outside the accounts' lock, as the driver tells them.
    std::vector<uint64_t> l_stale;
    for (const auto &[l_seq, l_group, l_hash] : l_counted)
        if (!zyr_global_db_driver_is_hash(l_group.c_str(), l_hash)) l_stale.push_back(l_seq);
    {
        std::lock_guard l(s_groups_lock);
        for (uint64_t l_seq : l_stale)
            if (auto it = s_held.find(l_seq); it != s_held.end()) s_release(it, nullptr);
        l_members = s_members.size();
        // What a restart or an older build let grow past a share goes now, oldest first.
        std::vector<uint64_t> l_over;
        for (const auto &m : s_members)
            if (m.second.bytes > c_member_bytes) l_over.push_back(m.first);
        for (uint64_t l_holder : l_over)
            for (auto m = s_members.find(l_holder); m != s_members.end() && m->second.bytes > c_member_bytes;
                 m = s_members.find(l_holder))
                if (!s_drop_oldest(nullptr, l_holder, &l_gone)) break;
        std::vector<std::string> l_full;
        for (const auto &g : s_groups)
            if (g.second.bytes > c_group_bytes) l_full.push_back(g.first);
        for (const std::string &l_name : l_full)
            for (auto g = s_groups.find(l_name); g != s_groups.end() && g->second.bytes > c_group_bytes;
                 g = s_groups.find(l_name)) {
                auto l_most = std::max_element(g->second.holders.begin(), g->second.holders.end(),
                                               [](const auto &a, const auto &b) { return a.second.bytes < b.second.bytes; });
                if (l_most == g->second.holders.end() || !s_drop_oldest(&l_name, l_most->first, &l_gone)) break;
            }
    }
    if (!l_found.empty())
        log_it(ZYR_LOG_NOTICE, "Global DB: %zu stored records of %zu members counted against their shares, %zu past "
               "a share given back", l_found.size(), l_members, l_gone.size());
    s_erase_given_back(l_gone);
    s_give_back();
}

// Builds the accounts from the database when they do not follow it yet.
void s_accounts_ready() {
    if (s_built.load(std::memory_order_acquire)) return;
    std::lock_guard l(s_build_lock);
    if (s_built.load(std::memory_order_relaxed)) return;
    s_build();
    s_built.store(true, std::memory_order_release);
}

// Checks and applies one record a peer sent; false when it was refused.
bool s_apply_from_peer(zyr_store_obj_t *a_obj, zyr_stream_node_addr_t a_sender) {
    const hash_t l_hash = zyr_global_db_driver_hash_get(a_obj);
    if (s_refused_known(a_sender.uint64, a_obj->group, l_hash)) return false;  // refused before: not checked again
    if (!zyr_global_db_ch_check_store_obj(a_obj, a_sender)) {
        log_it(ZYR_LOG_WARNING, "Wrong Global DB record packet rejected");
        return false;
    }
    a_obj->flags &= (uint8_t)~(ZYR_GLOBAL_DB_RECORD_NEW | ZYR_GLOBAL_DB_RECORD_ERASE);
    zyr_global_db_instance_t *l_dbi = zyr_global_db_instance_get_default();
    if (!l_dbi) return false;
    if (zyr_global_db_ch_store_hook_t l_hook = s_store_hook.load(); l_hook && !l_hook(a_obj, a_sender)) {
        s_refused(a_sender, std::string("the node would not take it into group ") + a_obj->group);
        s_refused_note(a_sender.uint64, a_obj->group, l_hash);
        return false;
    }
    // A record already here costs nothing; another needs room in its group, charged to the
    // member that signed it (this node's own records are not charged).
    if (zyr_global_db_driver_is_hash(a_obj->group, zyr_global_db_driver_hash_get(a_obj))) return false;
    s_accounts_ready();
    const uint64_t l_holder = s_holder_of(a_obj, a_sender.uint64);
    const uint64_t l_own = s_own.load(std::memory_order_relaxed);
    if (l_own && l_holder == l_own) return zyr_global_db_set_raw_one(l_dbi, a_obj) == 0;
    zyr_stream_node_addr_t l_holder_addr;
    l_holder_addr.uint64 = l_holder;
    if (!s_group_may_take(a_obj, l_holder)) {
        s_refused(l_holder_addr, std::string("it holds more than its share of group ") + a_obj->group);
        return false;
    }
    // Room is made only for a record the database took: one it refuses costs no one anything.
    if (zyr_global_db_set_raw_one(l_dbi, a_obj) != 0) return false;
    // Another thread may have replaced or removed the record since it was applied, before it was
    // counted here (its write then found nothing counted to take back): counted, it goes again
    // when the database no longer holds it. Checked after counting, a later write finds it.
    if (const uint64_t l_seq = s_group_count(a_obj, l_holder);
        l_seq && !zyr_global_db_driver_is_hash(a_obj->group, zyr_global_db_driver_hash_get(a_obj))) {
        {
            std::lock_guard l(s_groups_lock);
            if (auto it = s_held.find(l_seq); it != s_held.end()) s_release(it, nullptr);
        }
        s_give_back();
    }
    s_group_make_room(a_obj->group, l_holder);
    zyr_stream_server_node_useful(a_sender.uint64);  // its link carried a record taken: proven
    return true;
}

// A gossiped record: the job holds the whole gossip message, kept and passed on once the
// record is applied.
void s_on_record(const job_t &a_job) {
    const zyr_gossip_msg_t *l_msg = (const zyr_gossip_msg_t *)a_job.data.data();
    const uint8_t *l_payload = l_msg->trace_n_payload + l_msg->tracepath_size;
    zyr_store_obj_t *l_obj = zyr_global_db_pkt_deserialize(l_payload, l_msg->payload_size);
    if (!l_obj) {
        log_it(ZYR_LOG_WARNING, "Wrong Global DB record packet rejected");
        return;
    }
    if (s_apply_from_peer(l_obj, a_job.sender)) (void)zyr_gossip_msg_keep(l_msg, a_job.data.size(), a_job.sender);
    zyr_store_obj_free(l_obj, 1);
}

void s_on_pack(const job_t &a_job) {
    std::string l_group;
    uint32_t l_count = 0;
    size_t l_off = 0;
    const std::vector<uint8_t> &d = a_job.data;
    if (!s_read_head(d, &l_group, &l_count, &l_off)) {
        log_it(ZYR_LOG_WARNING, "Wrong Global DB record packet rejected");
        return;
    }
    if (g_zyr_global_db_debug_more)
        log_it(ZYR_LOG_INFO, "IN: GLOBAL_DB_RECORD_PACK packet for group %s with records count %zu", l_group.c_str(),
               (size_t)l_count);
    for (uint32_t i = 0; i < l_count; i++) {
        uint32_t l_data_len = 0;
        if (d.size() - l_off >= ZYR_GLOBAL_DB_PKT_HDR_SIZE)
            memcpy(&l_data_len, d.data() + l_off + offsetof(zyr_global_db_pkt_t, data_len), 4);
        const size_t l_size = (size_t)ZYR_GLOBAL_DB_PKT_HDR_SIZE + l_data_len;
        if (d.size() - l_off < ZYR_GLOBAL_DB_PKT_HDR_SIZE || l_size > d.size() - l_off) {
            log_it(ZYR_LOG_WARNING, "Wrong Global DB record packet rejected");  // the pack ends inside a record
            break;
        }
        zyr_store_obj_t *l_obj = zyr_global_db_pkt_deserialize(d.data() + l_off, l_size);
        l_off += l_size;
        // A pack holds records of the group it names only.
        if (!l_obj || strcmp(l_obj->group, l_group.c_str())) {
            log_it(ZYR_LOG_WARNING, "Wrong Global DB record packet rejected");
            zyr_store_obj_free(l_obj, 1);
            continue;
        }
        (void)s_apply_from_peer(l_obj, a_job.sender);
        zyr_store_obj_free(l_obj, 1);
    }
}

// The runners of the waiting jobs on the processing threads: at most c_runners_max entries of
// this channel stand in the threads' queues at once, each running one job a turn and queued again
// at the back while jobs wait. An entry a job (as it was) made the queues as long as the
// backlog, and every other callback of the node (its own database writes, the notifications
// that pass a record on, the mempool's) waited behind all of it: a crowd of senders delayed an
// honest record by its whole backlog whatever the turns. They run at low priority, the node's
// own work first, in turn with the notifications.
constexpr unsigned c_runners_max = 4;
std::atomic<unsigned> s_runners{0};

bool s_runner_claim() {
    unsigned l_n = s_runners.load();
    while (l_n < c_runners_max)
        if (s_runners.compare_exchange_weak(l_n, l_n + 1)) return true;
    return false;
}

bool s_anything_waiting() {
    std::lock_guard l(s_waiting_lock);
    return !s_turns.empty();
}

bool s_job_run(void *) {
    job_t *l_job = s_waiting_next();
    if (!l_job) {
        // Done: unless a job came while this runner was leaving (its sender saw the runners full).
        s_runners.fetch_sub(1);
        return s_anything_waiting() && s_runner_claim();
    }
    switch (l_job->type) {
    case ZYR_GLOBAL_DB_PKT_SYNC_START: s_on_start(*l_job); break;
    case ZYR_GLOBAL_DB_PKT_REQUEST: s_on_request(*l_job); break;
    case ZYR_GLOBAL_DB_PKT_HASHES: s_on_hashes(*l_job); break;
    case ZYR_GLOBAL_DB_PKT_RECORD_PACK: s_on_pack(*l_job); break;
    default: s_on_record(*l_job); break;
    }
    const size_t l_cost = s_cost(l_job);
    s_waiting_done(l_job->sender.uint64);
    delete l_job;
    zyr_global_db_memory_freed(l_cost);
    return true;  // again, at the back of the queue (it leaves when it finds nothing)
}

// A runner dropped unrun (the threads stop): what waits goes with it.
void s_job_free(void *) {
    while (job_t *l_job = s_waiting_next()) {
        s_waiting_done(l_job->sender.uint64);
        delete l_job;
    }
    s_runners.fetch_sub(1);
}

// Whether a HASHES packet is a page of a start this node sent the sender that awaits its pages:
// an answer the node asked for (its order in the start is checked when it is read).
bool s_start_awaited(zyr_stream_node_addr_t a_sender, const std::vector<uint8_t> &a_data) {
    std::string l_group;
    uint32_t l_count = 0;
    size_t l_off = 0;
    if (!s_read_head(a_data, &l_group, &l_count, &l_off)) return false;
    std::lock_guard l(s_starts_lock);
    auto it = s_starts.find({a_sender.uint64, l_group});
    return it != s_starts.end() && zyr_clock_mono_ms() - it->second.since_ms < c_start_ttl_ms;
}

void s_queue(uint8_t a_type, zyr_stream_node_addr_t a_sender, const char *a_group, const void *a_data, size_t a_size) {
    job_t *l_job = new (std::nothrow) job_t;
    if (!l_job) {
        zyr_log_alloc_error();
        return;
    }
    l_job->type = a_type;
    l_job->sender = a_sender;
    try {
        l_job->group = a_group;
        l_job->data.assign((const uint8_t *)a_data, (const uint8_t *)a_data + a_size);
        l_job->owed = a_type == ZYR_GLOBAL_DB_PKT_HASHES && s_start_awaited(a_sender, l_job->data);
    } catch (const std::bad_alloc &) {
        delete l_job;
        zyr_log_alloc_error();
        return;
    }
    std::vector<job_t *> l_dropped;
    std::vector<std::string> l_log;
    bool l_queued = false;
    try {
        l_queued = s_waiting_put(l_job, &l_dropped, &l_log);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        (void)s_waiting_remove(l_job);  // queued before the throw: taken back out, freed below
    }
    for (job_t *l_old : l_dropped) delete l_old;
    for (const std::string &l_line : l_log) log_it(ZYR_LOG_WARNING, "%s", l_line.c_str());
    if (!l_queued) {
        delete l_job;
        return;
    }
    if (!s_runner_claim()) return;  // the runners there take it in its turn
    if (zyr_proc_thread_callback_add_pri_free(nullptr, s_job_run, nullptr, ZYR_QUEUE_MSG_PRIORITY_LOW, s_job_free)) {
        s_runners.fetch_sub(1);
        if (s_waiting_remove(l_job)) delete l_job;
    }
}

bool s_packet_in(zyr_stream_ch_t *a_ch, void *a_arg) {
    zyr_stream_ch_pkt_t *l_pkt = (zyr_stream_ch_pkt_t *)a_arg;
    if (!a_ch || !a_ch->stream || !l_pkt) return false;
    switch (l_pkt->hdr.type) {
    case ZYR_GLOBAL_DB_PKT_SYNC_START:
    case ZYR_GLOBAL_DB_PKT_REQUEST:
    case ZYR_GLOBAL_DB_PKT_HASHES:
    case ZYR_GLOBAL_DB_PKT_RECORD_PACK: {
        char l_group[ZYR_ADDR_GROUP_SIZE];
        zyr_stream_link_group(a_ch->stream, l_group);
        s_queue(l_pkt->hdr.type, a_ch->stream->node, l_group, l_pkt->data, l_pkt->hdr.data_size);
        return true;
    }
    default:
        log_it(ZYR_LOG_WARNING, "Unknown Global DB packet type %hhu", l_pkt->hdr.type);
        return false;
    }
}

// The payload of a gossip message for 'D' is one record packet whose gossip hash is the message's.
bool s_gossip_check(const void *a_payload, size_t a_size, const uint8_t *a_hash) {
    zyr_store_obj_t *l_obj = zyr_global_db_pkt_deserialize(a_payload, a_size);
    if (!l_obj) return false;
    uint8_t l_hash[ZYR_GOSSIP_HASH_SIZE];
    zyr_global_db_cluster_gossip_hash(l_obj, l_hash);
    zyr_store_obj_free(l_obj, 1);
    return !memcmp(l_hash, a_hash, sizeof(l_hash));
}

void s_gossip_in(const zyr_gossip_msg_t *a_msg, size_t a_size, zyr_stream_node_addr_t a_sender,
                 const char *a_link_group) {
    s_queue(0xFF, a_sender, a_link_group ? a_link_group : "", a_msg, a_size);
}

}  // namespace

extern "C" int zyr_global_db_ch_init(void) {
    if (s_inited.exchange(true)) return 0;
    zyr_stream_ch_proc_add(c_ch_id, nullptr, nullptr, s_packet_in, nullptr);
    (void)zyr_stream_ch_gossip_receiver_add((char)c_ch_id, s_gossip_check, s_gossip_in);
    log_it(ZYR_LOG_NOTICE, "Global DB exchange channel initialized");
    return 0;
}

extern "C" void zyr_global_db_ch_queue_internal(uint8_t a_type, zyr_stream_node_addr_t a_sender, const char *a_link_group,
                                                const void *a_data, size_t a_size) {
    s_queue(a_type, a_sender, a_link_group ? a_link_group : "", a_data, a_size);
}

extern "C" void zyr_global_db_ch_run_internal(uint8_t a_type, zyr_stream_node_addr_t a_sender, const void *a_data,
                                              size_t a_size) {
    job_t l_job;
    l_job.type = a_type;
    l_job.sender = a_sender;
    l_job.data.assign((const uint8_t *)a_data, (const uint8_t *)a_data + a_size);
    switch (a_type) {
    case ZYR_GLOBAL_DB_PKT_SYNC_START: s_on_start(l_job); break;
    case ZYR_GLOBAL_DB_PKT_REQUEST: s_on_request(l_job); break;
    case ZYR_GLOBAL_DB_PKT_HASHES: s_on_hashes(l_job); break;
    case ZYR_GLOBAL_DB_PKT_RECORD_PACK: s_on_pack(l_job); break;
    default: break;
    }
}

namespace {

void s_trim() {
    s_trims.fetch_add(1, std::memory_order_relaxed);
    s_trimmed_ms.store(zyr_clock_mono_ms(), std::memory_order_relaxed);
#ifdef __GLIBC__
    (void)malloc_trim(0);
#endif
}

}  // namespace

extern "C" void zyr_global_db_memory_freed(size_t a_bytes) {
    const size_t l_bytes = std::min(a_bytes, c_trim_after);
    if (s_freed_sum.fetch_add(l_bytes, std::memory_order_relaxed) + l_bytes < c_trim_after) return;
    if (s_freed_sum.exchange(0, std::memory_order_relaxed) < c_trim_after) return;  // another thread trims
    s_trim();
}

extern "C" void zyr_global_db_memory_settle_internal(void) {
    if (!s_freed_sum.load(std::memory_order_relaxed) ||
        zyr_clock_mono_ms() - s_trimmed_ms.load(std::memory_order_relaxed) < c_settle_ms)
        return;
    if (s_freed_sum.exchange(0, std::memory_order_relaxed)) s_trim();
}

extern "C" size_t zyr_global_db_trims_internal(void) {
    return s_trims.load(std::memory_order_relaxed);
}

extern "C" void zyr_global_db_ch_written_internal(const zyr_store_obj_t *a_obj) {
    if (!a_obj || !a_obj->group) return;
    const bool l_erase = a_obj->flags & ZYR_GLOBAL_DB_RECORD_ERASE;
    // The counted records the write may have taken the place of: those under its key, or every
    // one of a group erased whole. Each stops counting once the driver no longer holds its hash,
    // read outside the accounts' lock: notices of writes on other threads may come in another
    // order than the writes (a late notice of an older write takes back nothing the newer one
    // holds), and one of a record counted after it came finds it when counted (s_apply_from_peer).
    std::vector<std::pair<uint64_t, hash_t>> l_maybe;
    try {
        std::lock_guard l(s_groups_lock);
        auto g = s_groups.find(a_obj->group);
        if (g == s_groups.end()) return;
        auto l_add = [&](uint64_t a_seq) {
            if (auto it = s_held.find(a_seq); it != s_held.end()) l_maybe.emplace_back(a_seq, it->second.hash);
        };
        if (!a_obj->key) {
            if (l_erase)  // the group erased whole
                for (const auto &h : g->second.holders)
                    for (uint64_t l_seq : h.second.seqs) l_add(l_seq);
        } else if (auto k = g->second.by_key.find(a_obj->key); k != g->second.by_key.end()) {
            for (uint64_t l_seq : k->second) l_add(l_seq);
        }
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();  // counted until room is needed, as before
        return;
    }
    std::vector<uint64_t> l_gone;
    for (const auto &[l_seq, l_hash] : l_maybe)
        if (!zyr_global_db_driver_is_hash(a_obj->group, l_hash)) l_gone.push_back(l_seq);
    if (l_gone.empty()) return;
    {
        std::lock_guard l(s_groups_lock);
        for (uint64_t l_seq : l_gone)
            if (auto it = s_held.find(l_seq); it != s_held.end()) s_release(it, nullptr);
    }
    s_give_back();
}

extern "C" void zyr_global_db_ch_forget_internal(void) {
    {
        std::lock_guard l(s_groups_lock);
        s_held.clear();
        s_groups.clear();
        s_members.clear();
        s_built.store(false, std::memory_order_release);
    }
    zyr_global_db_memory_freed(c_trim_after);
}

extern "C" size_t zyr_global_db_ch_held_count_internal(void) {
    s_accounts_ready();
    std::lock_guard l(s_groups_lock);
    return s_held.size();
}

extern "C" bool zyr_global_db_ch_idle_internal(void) { return !s_runners.load() && !s_anything_waiting(); }

extern "C" size_t zyr_global_db_ch_waiting_bytes_internal(zyr_stream_node_addr_t a_sender) {
    std::lock_guard l(s_waiting_lock);
    auto it = s_waiting.find(a_sender.uint64);
    return it == s_waiting.end() ? 0 : it->second.bytes;
}

extern "C" size_t zyr_global_db_ch_waiting_bound_internal(void) { return c_waiting_all; }

extern "C" size_t zyr_global_db_ch_member_bytes_internal(zyr_stream_node_addr_t a_sender) {
    s_accounts_ready();
    std::lock_guard l(s_groups_lock);
    auto it = s_members.find(a_sender.uint64);
    return it == s_members.end() ? 0 : it->second.bytes;
}

extern "C" size_t zyr_global_db_ch_group_bytes_internal(const char *a_group) {
    s_accounts_ready();
    std::lock_guard l(s_groups_lock);
    auto it = a_group ? s_groups.find(a_group) : s_groups.end();
    return it == s_groups.end() ? 0 : it->second.bytes;
}

extern "C" void zyr_global_db_ch_start_sent_internal(zyr_stream_node_addr_t a_peer, const char *a_group) {
    if (!a_group) return;
    std::lock_guard l(s_starts_lock);
    const uint64_t l_now = zyr_clock_mono_ms();
    if (s_starts.size() >= c_starts_max) s_starts_trim(l_now);
    if (s_starts.size() >= c_starts_max) {
        // The oldest start gives way: a crowd of links never stops this node's own syncing.
        auto l_oldest = std::min_element(s_starts.begin(), s_starts.end(), [](const auto &a, const auto &b) {
            return a.second.since_ms < b.second.since_ms;
        });
        s_starts.erase(l_oldest);
    }
    try {
        s_starts[{a_peer.uint64, a_group}] = {c_zyr_global_db_driver_hash_blank, l_now};
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
    }
}

extern "C" void zyr_global_db_ch_set_store_hook(zyr_global_db_ch_store_hook_t a_hook) { s_store_hook.store(a_hook); }
