// The reassembly of a stream's fragmented channel packets and the node-wide account of the
// unfinished ones (see zyr_stream_reassembly.h).
#include "sdk/net/zyr_stream_reassembly.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"

// The stream layer's log lines, whichever of its files writes them.
#define LOG_TAG "zyr_stream"

namespace {

uint64_t s_now_ms() { return zyr_clock_mono_ms(); }

// ---- unfinished reassemblies, node-wide ----
// Every stream's unfinished reassembly with the bytes its buffer holds, the first piece of the
// stream's current run (its age), its last piece and the bytes it received lately. Each link
// holding one has a share of ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT (the bound divided by the links
// holding reassemblies): a buffer that would take the account past the bound drops reassemblies
// in this order, never one within its share that received bytes in the last
// ZYR_STREAM_REASSEMBLY_IDLE_MS, whatever its rate:
//  - idle ones (nothing for ZYR_STREAM_REASSEMBLY_IDLE_MS): those not receiving at the real rate
//    first (held bytes over age, and bytes in the last ZYR_STREAM_REASSEMBLY_RATE_WINDOW_MS, at
//    ZYR_STREAM_REASSEMBLY_REAL_RATE; one that meets one of the two goes after those meeting
//    neither), then the one holding the most bytes for the longest (bytes times age);
//  - then those over their share: of links that sent packets nobody handles first, then of links
//    whose reassemblies were dropped more often in their run, then the one most over its share.
// So a link delivering at a steady rate, however slow, keeps its packet ahead of links whose
// packets nobody waits for. The growing reassembly is one of those weighed: when it goes first it
// is the one dropped. A stream's own entry is changed only on its worker; an entry of another
// worker is dropped here and its buffer freed by that worker.
struct frag_entry {
    zyr_stream_t *stream;  // read only on its own worker
    zyr_worker_t *worker;
    uint64_t es_uuid;
    zyr_stream_node_addr_t node;
    uint64_t size;
    uint64_t since_ms;  // the stream's run began
    uint64_t last_ms;   // its last bytes came
    uint32_t drops;     // reassemblies of the stream's run dropped for the bound
    bool unheard;       // the stream sent a packet on a channel nobody handles
    // Bytes received in each of the last slots of the window (slot = ms / c_frag_slot_ms).
    uint64_t slot_bytes[4] = {};
    uint64_t slot_tick[4] = {};
};
constexpr uint64_t c_frag_slots = 4, c_frag_slot_ms = ZYR_STREAM_REASSEMBLY_RATE_WINDOW_MS / c_frag_slots;
static_assert(ZYR_STREAM_REASSEMBLY_RATE_WINDOW_MS % 4 == 0, "the window is four slots");

// Bytes the entry received within the window up to a_now.
uint64_t s_frag_recent(const frag_entry &a_e, uint64_t a_now) {
    const uint64_t l_tick = a_now / c_frag_slot_ms;
    uint64_t l_sum = 0;
    for (uint64_t i = 0; i < c_frag_slots; i++)
        if (a_e.slot_tick[i] + c_frag_slots > l_tick && a_e.slot_tick[i] <= l_tick) l_sum += a_e.slot_bytes[i];
    return l_sum;
}
std::mutex s_frag_mutex;
std::map<uint64_t, frag_entry> s_frags;
uint64_t s_frag_total = 0, s_frag_next = 0;
uint64_t s_frag_log_ms = 0, s_frag_log_held = 0;

// Under s_frag_mutex.
void s_frag_forget_locked(zyr_stream_t *a_stream) {
    if (!a_stream->frag_id) return;
    auto l_it = s_frags.find(a_stream->frag_id);
    if (l_it != s_frags.end()) {
        s_frag_total -= l_it->second.size;
        s_frags.erase(l_it);
    }
    a_stream->frag_id = 0;
}

void s_fragments_free(zyr_stream_t *a_stream) {
    free(a_stream->buf_fragments);
    a_stream->buf_fragments = nullptr;
    a_stream->buf_fragments_size_total = a_stream->buf_fragments_size_filled = a_stream->buf_fragments_full = 0;
}

// On the worker of a stream whose reassembly was dropped for the node's bound (its socket's
// uuid): its buffer goes, unless the stream began another one since.
void s_frag_drop_callback(void *a_arg) {
    uint64_t *l_uuid = (uint64_t *)a_arg;
    zyr_worker_t *l_worker = zyr_worker_get_current();
    zyr_events_socket_t *l_es = l_worker ? zyr_context_find(l_worker->context, *l_uuid) : nullptr;
    zyr_stream_t *l_stream = l_es ? zyr_stream_get_from_es(l_es) : nullptr;
    free(l_uuid);
    if (!l_stream) return;
    bool l_dropped;
    {
        std::lock_guard<std::mutex> l_lock(s_frag_mutex);
        l_dropped = !l_stream->frag_id;
    }
    if (l_dropped) s_fragments_free(l_stream);
}

// Where a reassembly stands for the node's bound: the lower goes first; within_share_busy ones
// never go.
struct frag_standing {
    int tier;  // 0: idle; 1: over its share; 2: within its share and receiving
    int receiving;
    bool unheard;
    uint32_t drops;
    uint64_t over;
    unsigned __int128 score;
    bool before(const frag_standing &o) const {
        if (tier != o.tier) return tier < o.tier;
        if (tier == 0) return receiving != o.receiving ? receiving < o.receiving : score > o.score;
        if (unheard != o.unheard) return unheard;
        if (drops != o.drops) return drops > o.drops;
        if (over != o.over) return over > o.over;
        return score > o.score;
    }
};

frag_standing s_frag_standing(const frag_entry &e, uint64_t a_share, uint64_t a_now) {
    frag_standing l_st = {};
    const uint64_t l_age = (a_now > e.since_ms ? a_now - e.since_ms : 0) + 1;
    // The slots summed cover at least the window less one slot.
    const uint64_t l_span = std::min<uint64_t>(l_age, ZYR_STREAM_REASSEMBLY_RATE_WINDOW_MS - c_frag_slot_ms);
    // 2: receiving at the rate over its age and over the window; 1: over one of them (a link
    // that paused, its worker busy or a lost segment resent, holds its age's rate); 0: neither.
    l_st.receiving =
        ((unsigned __int128)e.size * 1000 >= (unsigned __int128)ZYR_STREAM_REASSEMBLY_REAL_RATE * l_age) +
        ((unsigned __int128)s_frag_recent(e, a_now) * 1000 >= (unsigned __int128)ZYR_STREAM_REASSEMBLY_REAL_RATE * l_span);
    l_st.score = (unsigned __int128)e.size * l_age;
    l_st.unheard = e.unheard;
    l_st.drops = e.drops;
    l_st.over = e.size > a_share ? e.size - a_share : 0;
    const bool l_idle = a_now > e.last_ms && a_now - e.last_ms >= ZYR_STREAM_REASSEMBLY_IDLE_MS;
    l_st.tier = l_idle ? 0 : l_st.over ? 1 : 2;
    return l_st;
}

// The entry to drop for room (under s_frag_mutex), a_own weighed with the others as it would
// stand (its key a_own_id, 0 when it has no entry yet); end() for none, a_own_id's entry (or
// end() with *a_own_goes) when the growing one goes.
std::map<uint64_t, frag_entry>::iterator s_frag_victim_locked(const frag_entry &a_own, uint64_t a_own_id, uint64_t a_now,
                                                              bool *a_own_goes) {
    const uint64_t l_links = s_frags.size() + (a_own_id ? 0 : 1);
    const uint64_t l_share = ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT / (l_links ? l_links : 1);
    auto l_best = s_frags.end();
    frag_standing l_best_st = s_frag_standing(a_own, l_share, a_now);
    bool l_own = l_best_st.tier < 2;
    for (auto l_it = s_frags.begin(); l_it != s_frags.end(); ++l_it) {
        if (l_it->first == a_own_id) continue;
        const frag_standing l_st = s_frag_standing(l_it->second, l_share, a_now);
        if (l_st.tier == 2) continue;
        // Equal ones: the older entry.
        if ((!l_own && l_best == s_frags.end()) || l_st.before(l_best_st)) {
            l_best = l_it;
            l_best_st = l_st;
            l_own = false;
        }
    }
    *a_own_goes = l_own;
    return l_best;
}

// The stream's reassembly received a_bytes more (on its worker): counted in its entry's window.
void s_frag_received(zyr_stream_t *a_stream, uint64_t a_bytes, uint64_t a_now) {
    std::lock_guard<std::mutex> l_lock(s_frag_mutex);
    auto l_own = a_stream->frag_id ? s_frags.find(a_stream->frag_id) : s_frags.end();
    if (l_own == s_frags.end()) return;
    frag_entry &e = l_own->second;
    const uint64_t l_tick = a_now / c_frag_slot_ms, l_slot = l_tick % c_frag_slots;
    if (e.slot_tick[l_slot] != l_tick) {
        e.slot_tick[l_slot] = l_tick;
        e.slot_bytes[l_slot] = 0;
    }
    e.slot_bytes[l_slot] += a_bytes;
    e.last_ms = a_now;
}

// The stream's reassembly buffer grows to a_size bytes (on its worker): its entry in the node's
// account holds that much, dropping others' reassemblies while the account would pass its bound;
// false when its own is the one to go (it has left the account then).
bool s_frag_hold(zyr_stream_t *a_stream, uint64_t a_size) {
    std::vector<frag_entry> l_dropped;
    uint64_t l_total = 0, l_held_back = 0, l_now = s_now_ms();
    bool l_log = false, l_own_goes = false;
    {
        std::lock_guard<std::mutex> l_lock(s_frag_mutex);
        auto l_own = a_stream->frag_id ? s_frags.find(a_stream->frag_id) : s_frags.end();
        const uint64_t l_had = l_own != s_frags.end() ? l_own->second.size : 0;
        frag_entry l_self{a_stream,
                          a_stream->stream_worker ? a_stream->stream_worker->worker : nullptr,
                          a_stream->esocket_uuid,
                          a_stream->node,
                          a_size,
                          a_stream->frag_since_ms,
                          l_now,
                          a_stream->frag_drops,
                          a_stream->unheard};
        if (l_own != s_frags.end()) {
            std::copy(std::begin(l_own->second.slot_bytes), std::end(l_own->second.slot_bytes), l_self.slot_bytes);
            std::copy(std::begin(l_own->second.slot_tick), std::end(l_own->second.slot_tick), l_self.slot_tick);
        }
        while (s_frag_total - l_had + a_size > ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT) {
            auto l_victim = s_frag_victim_locked(l_self, l_own != s_frags.end() ? l_own->first : 0, l_now, &l_own_goes);
            if (l_own_goes) {
                a_stream->frag_drops++;
                l_dropped.push_back(l_self);
                s_frag_forget_locked(a_stream);
                break;
            }
            if (l_victim == s_frags.end()) break;
            l_dropped.push_back(l_victim->second);
            l_victim->second.stream->frag_id = 0;  // read again only on its worker, after this lock
            l_victim->second.stream->frag_drops++;
            s_frag_total -= l_victim->second.size;
            s_frags.erase(l_victim);
        }
        if (!l_own_goes) {
            if (l_own == s_frags.end()) {
                a_stream->frag_id = ++s_frag_next;
                l_self.size = 0;
                l_own = s_frags.emplace(a_stream->frag_id, l_self).first;
            }
            s_frag_total = s_frag_total - l_own->second.size + a_size;
            l_own->second.size = a_size;
            l_own->second.since_ms = a_stream->frag_since_ms;
            l_own->second.drops = a_stream->frag_drops;
            l_own->second.unheard = a_stream->unheard;
        }
        l_total = s_frag_total;
        if (!l_dropped.empty()) {
            l_log = !s_frag_log_ms || l_now - s_frag_log_ms >= ZYR_STREAM_MALFORMED_LOG_MS;
            if (l_log) {
                l_held_back = s_frag_log_held;
                s_frag_log_held = 0;
                s_frag_log_ms = l_now ? l_now : 1;
            } else {
                s_frag_log_held += l_dropped.size();
            }
        }
    }
    zyr_worker_t *l_current = zyr_worker_get_current();
    for (const frag_entry &l_e : l_dropped) {
        if (l_log)
            log_it(ZYR_LOG_WARNING,
                   "Unfinished reassemblies would hold %llu bytes, past the node's bound of %u: the one standing "
                   "lowest, of node %s (%llu bytes for %llu ms), dropped (%llu more dropped and not logged)",
                   (unsigned long long)(l_total + l_e.size), ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT,
                   zyr_stream_node_addr_to_str_static_(l_e.node).s, (unsigned long long)l_e.size,
                   (unsigned long long)(l_now > l_e.since_ms ? l_now - l_e.since_ms : 0), (unsigned long long)l_held_back);
        l_log = false;
        if (l_e.stream == a_stream) continue;  // the caller ends its own
        if (l_e.worker == l_current) {
            // Same thread as its owner: the stream is alive (it would have left the account).
            s_fragments_free(l_e.stream);
            continue;
        }
        uint64_t *l_uuid = (uint64_t *)malloc(sizeof(uint64_t));
        if (!l_uuid) {
            zyr_log_alloc_error();
            continue;
        }
        *l_uuid = l_e.es_uuid;
        zyr_worker_exec_callback_on(l_e.worker, s_frag_drop_callback, l_uuid);
    }
    return !l_own_goes;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

int zyr_stream_reassembly_piece(zyr_stream_t *a_stream, const uint8_t *a_piece, size_t a_size, uint8_t **a_whole,
                                size_t *a_whole_size) {
    *a_whole = nullptr;
    *a_whole_size = 0;
    const bool l_dump = zyr_stream_get_dump_packet_headers();
    auto l_drop = [&]() {
        zyr_stream_reassembly_reset(a_stream);
        return ZYR_STREAM_REASSEMBLY_DROPPED;
    };
    if (!a_piece || a_size < sizeof(zyr_stream_fragment_pkt_t)) return l_drop();
    const zyr_stream_fragment_pkt_t *l_frag = (const zyr_stream_fragment_pkt_t *)a_piece;
    if ((size_t)l_frag->size + sizeof(zyr_stream_fragment_pkt_t) != a_size) {
        if (l_dump)
            log_it(ZYR_LOG_WARNING, "Input: decoded packet has bad size = %zu, decoded size = %zu",
                   (size_t)l_frag->size + sizeof(zyr_stream_fragment_pkt_t), a_size);
        return l_drop();
    }
    // The first piece of a reassembly names its whole size; each later one continues at the end
    // of what came, under the same whole size.
    const bool l_first = !a_stream->buf_fragments_size_filled;
    if (l_frag->mem_shift != a_stream->buf_fragments_size_filled ||
        (!l_first && l_frag->full_size != a_stream->buf_fragments_full) ||
        (uint64_t)l_frag->mem_shift + l_frag->size > l_frag->full_size ||
        l_frag->full_size > ZYR_STREAM_PKT_PAYLOAD_LIMIT) {
        if (l_dump)
            log_it(ZYR_LOG_WARNING, "Input: wrong fragment position %u, have to be %zu. Drop packet", l_frag->mem_shift,
                   a_stream->buf_fragments_size_filled);
        return l_drop();
    }
    // The stream's run (and its age) goes on through reassemblies begun again.
    const uint64_t l_now = s_now_ms();
    if (!a_stream->frag_since_ms ||
        (!a_stream->buf_fragments && l_now - a_stream->frag_last_ms > ZYR_STREAM_REASSEMBLY_RUN_GAP_MS))
        a_stream->frag_since_ms = l_now ? l_now : 1;
    a_stream->frag_last_ms = l_now;
    a_stream->buf_fragments_full = l_frag->full_size;
    const size_t l_need = a_stream->buf_fragments_size_filled + l_frag->size;
    if (!a_stream->buf_fragments || a_stream->buf_fragments_size_total < l_need) {
        // The buffer grows with what came: doubling from 64 KiB, at most to the whole size.
        size_t l_cap = std::max<size_t>({l_need, a_stream->buf_fragments_size_total * 2, (size_t)64 << 10});
        l_cap = std::min<size_t>(l_cap, l_frag->full_size ? l_frag->full_size : 1);
        l_cap = std::max<size_t>(l_cap, l_need ? l_need : 1);
        if (!s_frag_hold(a_stream, l_cap)) return l_drop();
        uint8_t *l_new = (uint8_t *)realloc(a_stream->buf_fragments, l_cap);
        if (!l_new) {
            zyr_log_alloc_error();
            return l_drop();
        }
        a_stream->buf_fragments = l_new;
        a_stream->buf_fragments_size_total = l_cap;
    }
    if (l_frag->size) memcpy(a_stream->buf_fragments + l_frag->mem_shift, l_frag->data, l_frag->size);
    s_frag_received(a_stream, l_frag->size, l_now);
    a_stream->buf_fragments_size_filled += l_frag->size;
    const size_t l_full = l_frag->full_size;
    if (a_stream->buf_fragments_size_filled < l_full) return ZYR_STREAM_REASSEMBLY_TAKEN;
    *a_whole = a_stream->buf_fragments;
    *a_whole_size = l_full;
    a_stream->buf_fragments = nullptr;
    a_stream->buf_fragments_size_total = a_stream->buf_fragments_size_filled = a_stream->buf_fragments_full = 0;
    a_stream->frag_since_ms = 0;  // a delivered packet ends the run
    {
        std::lock_guard<std::mutex> l_lock(s_frag_mutex);
        a_stream->frag_drops = 0;
        s_frag_forget_locked(a_stream);
    }
    return ZYR_STREAM_REASSEMBLY_WHOLE;
}

void zyr_stream_reassembly_reset(zyr_stream_t *a_stream) {
    {
        std::lock_guard<std::mutex> l_lock(s_frag_mutex);
        s_frag_forget_locked(a_stream);
    }
    s_fragments_free(a_stream);
}

size_t zyr_stream_reassembly_total(void) {
    std::lock_guard<std::mutex> l_lock(s_frag_mutex);
    return (size_t)s_frag_total;
}
