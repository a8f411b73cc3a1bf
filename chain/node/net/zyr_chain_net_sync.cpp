// The network's synchronisation driver: one link at a time (the first established link to a
// permanent node), one chain at a time in chain order from its last atom, by version 2 requests
// on channel 'C'; the IN and OUT notifiers on that link's channel, the CHAIN_MISS rewind, request
// sending with its retries, and the step from SYNC_CHAINS to ONLINE once every chain reports
// SYNCED_CHAIN from the current link.
//
// Invariants: the session number is the fence, every asynchronous step compares its copy before
// it changes anything; every rejected packet is counted once, as stale or as malformed; at most
// one rewind runs per network. Threads: the notifiers run on the stream's worker, the rewind and
// the driver's periodic step on processing threads.
#include <algorithm>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "chain/common/zyr_chain_block_cache.h"
#include "chain/common/zyr_chain_cell.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/common/zyr_chain_datum_anchor.h"
#include "chain/common/zyr_chain_datum_decree.h"
#include "chain/node/net/zyr_chain_net_anchor.h"
#include "chain/node/net/zyr_chain_net_decree.h"
#include "chain/node/net/zyr_chain_net_load.h"
#include "chain/node/ledger/zyr_ledger_emission.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/node/ledger/zyr_ledger_tx_add.h"
#include "chain/node/ledger/zyr_ledger_tx_check.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "chain/node/sync/zyr_chain_ch.h"
#include "chain/node/wallet_cache/zyr_chain_wallet_cache.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"
#include "sdk/net/zyr_stream.h"

#define LOG_TAG "chain_net"

namespace {

// A CHAIN_MISS answer is followed by an ask further back: 4 atoms before the one asked from,
// then 8 before that, 16… (misses in a row double the step, up to 2^21), so that a node whose
// head is on a branch the peer left finds the atom both hold in a few asks, however long the
// branch.
constexpr uint32_t c_rewind_shift_max = 21;
constexpr uint8_t c_send_retries = 2;
constexpr uint64_t c_step_period_ms = 100;

constexpr uint64_t c_sync_request_timeout_s = 30;  // seconds a chain may wait for its answer
std::atomic<uint64_t> s_period{10};           // seconds between an ONLINE network's passes
// The periodic step's timer: one at a time; a timer of an earlier generation ends at its next
// tick (its processing threads may outlive the networks).
std::mutex s_timer_lock;
std::atomic<uint64_t> s_timer_gen{0};
bool s_timer_on = false;
// Held by the periodic step over the networks and by network deletion, so a step never meets
// a network being released (a step finding it held skips its tick).
std::recursive_mutex s_step_lock;

uint64_t s_now() { return zyr_clock_mono_ms() / 1000u; }  // seconds

std::string s_addr(uint64_t a)
{
    zyr_stream_node_addr_t n;
    n.uint64 = a;
    return zyr_stream_node_addr_to_str_static_(n).s;
}

std::string s_hash_text(const zyr_hash_fast_t &h)
{
    static const char c_hex[] = "0123456789ABCDEF";
    std::string t = "0x";
    for (uint8_t b : h.raw) {
        t += c_hex[b >> 4];
        t += c_hex[b & 15];
    }
    return t;
}

struct rewind_rec {
    uint64_t net_id, session, chain_id, cell_id;
    zyr_hash_fast_t req_hash;
    uint64_t req_num;
    zyr_hash_fast_t last_hash;
    uint64_t last_num;
    zyr_hash_fast_t result_hash;
    uint64_t result_num;
    uint8_t kind;  // 0 none, 1 failed, 2 peer's last atom is ours, 3 rewind request prepared
    uint32_t misses;  // CHAIN_MISS answers in a row, this one included
};

// Enters a notifier argument; NULL when it has no network or is closed.
zyr_chain_net_t *s_enter(zyr_chain_net_sync_arg *a)
{
    a->inflight.fetch_add(1);
    zyr_chain_net_t *n = a->net.load();
    if (!n || a->closed.load()) {
        a->inflight.fetch_sub(1);
        return nullptr;
    }
    return n;
}

void s_set_chain_state(zyr_chain_net_t *n, zyr_chain_t *c, int state)
{
    zyr_chain_net_sync *s = zyr_chain_net_sync_of(n);
    long i = zyr_chain_net_chain_index(n, c);
    if (s && i >= 0)
        s->chain_state[i].store(state);
}

int s_chain_state(zyr_chain_net_t *n, zyr_chain_t *c)
{
    zyr_chain_net_sync *s = zyr_chain_net_sync_of(n);
    long i = zyr_chain_net_chain_index(n, c);
    return s && i >= 0 ? s->chain_state[i].load() : 0;
}

uint64_t s_atom_count(zyr_chain_t *c) { return c && c->cb.callback_count_atom ? c->cb.callback_count_atom(c) : 0; }

// What the chain has taken: a blocks chain counts its fork branches' blocks too (a branch that
// grows towards a switch is progress while the main chain's count stays), another its atoms.
uint64_t s_taken(zyr_chain_t *c)
{
    zyr_chain_cs_blocks_t *b = c ? zyr_chain_cs_blocks_get(c) : nullptr;
    return b ? zyr_chain_cs_blocks_taken_count(b) : s_atom_count(c);
}

uint64_t s_taken_all(zyr_chain_net_t *n)
{
    uint64_t t = 0;
    for (size_t i = 0; i < n->chains_count; i++)
        t += s_taken(n->chains[i]);
    return t;
}

void s_send_chain_req(zyr_chain_net_t *n, zyr_chain_t *c, uint64_t cell_id, const zyr_chain_ch_sync_request_t &req,
                      const char *purpose)
{
    zyr_chain_net_sync *s = zyr_chain_net_sync_of(n);
    zyr_stream_node_addr_t l_link;
    l_link.uint64 = s->link_addr.load();
    int rc = zyr_chain_ch_send_by_addr(l_link.uint64, ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ, n->id, c->id, cell_id, &req,
                                       sizeof(req), 0);
    std::lock_guard g(s->lock);
    if (rc == 0) {
        s->send_retries = 0;
        s->req_hash = req.hash_from;
        s->req_num = req.num_from;
        s->last_activity = s->last_progress = s_now();
        s->summary_seen = false;
        return;
    }
    s->send_failures.fetch_add(1);
    s->send_retries++;
    if (s->send_retries <= c_send_retries) {
        log_it(ZYR_LOG_WARNING, "Can't send %s to %s for net %s chain %s, retry %hhu/%d", purpose,
               s_addr(l_link.uint64).c_str(), n->name, c->name, s->send_retries, (int)c_send_retries);
        s_set_chain_state(n, c, 0);
    } else {
        log_it(ZYR_LOG_ERROR, "Can't send %s to %s for net %s chain %s after %d retries", purpose,
               s_addr(l_link.uint64).c_str(), n->name, c->name, (int)c_send_retries);
        s->send_retries = 0;
        s_set_chain_state(n, c, 2);
    }
}

bool s_rewind_owner_cb(void *a_arg)
{
    auto *r = (rewind_rec *)a_arg;
    zyr_chain_net_t *n = zyr_chain_net_by_id(r->net_id);
    zyr_chain_net_sync *s = zyr_chain_net_sync_of(n);
    if (!s) {
        delete r;
        return false;
    }
    zyr_chain_t *c = s->chain.load();
    bool l_fresh;
    {
        std::lock_guard g(s->lock);
        l_fresh = r->session == s->session.load() && c && c->id == r->chain_id && s_chain_state(n, c) == 1 &&
                  r->cell_id == s->cell_id.load() && !memcmp(&r->req_hash, &s->req_hash, sizeof(r->req_hash)) &&
                  r->req_num == s->req_num;
    }
    if (!l_fresh) {
        s->stale_packets.fetch_add(1);
    } else if (r->kind == 2) {
        s_set_chain_state(n, c, -1);
        long i = zyr_chain_net_chain_index(n, c);
        s->network_atom_count[i].store(r->last_num);
        s->last_progress = s_now();
    } else if (r->kind == 3) {
        log_it(ZYR_LOG_INFO, "Send sync request to node %s for net %s and chain %s, hash from %s, num from %llu",
               s_addr(s->link_addr.load()).c_str(), n->name, c->name, s_hash_text(r->result_hash).c_str(),
               (unsigned long long)r->result_num);
        zyr_chain_ch_sync_request_t req = {r->result_hash, r->result_num};
        s_send_chain_req(n, c, r->cell_id, req, "rewind request");
    } else {
        s_set_chain_state(n, c, 2);
    }
    if (r->session == s->session.load())
        s->rewind_active.store(0);
    delete r;
    return false;
}

bool s_rewind_cb(void *a_arg)
{
    auto *r = (rewind_rec *)a_arg;
    zyr_chain_net_t *n = zyr_chain_net_by_id(r->net_id);
    if (!n) {
        delete r;
        return false;
    }
    zyr_chain_t *c = nullptr;
    for (size_t i = 0; i < n->chains_count; i++)
        if (n->chains[i]->id == r->chain_id)
            c = n->chains[i];
    zyr_chain_atom_iter_t *it = c && c->cb.callback_atom_iter_create ? c->cb.callback_atom_iter_create(c, r->cell_id, nullptr)
                                                                      : nullptr;
    if (!it) {
        r->kind = 1;
    } else {
        if (c->cb.callback_atom_find_by_hash && c->cb.callback_atom_find_by_hash(it, &r->last_hash, nullptr) &&
            it->cur_num + 1 == r->last_num) {
            r->kind = 2;
        } else {
            const uint32_t l_shift = std::min<uint32_t>(std::max<uint32_t>(r->misses, 1) + 1, c_rewind_shift_max);
            const uint64_t l_back = 1ULL << l_shift;
            r->result_num = r->req_num < l_back ? 0 : r->req_num - l_back;
            memset(&r->result_hash, 0, sizeof(r->result_hash));
            r->kind = 3;
            if (r->result_num) {
                if (!c->cb.callback_atom_iter_get_by_num || !c->cb.callback_atom_iter_get_by_num(it, r->result_num - 1) ||
                    !it->cur_hash) {
                    log_it(ZYR_LOG_WARNING, "Can't prepare rewind request num %llu for net %s chain %s",
                           (unsigned long long)r->result_num, n->name, c->name);
                    r->kind = 1;
                } else {
                    r->result_hash = *it->cur_hash;
                }
            }
        }
        c->cb.callback_atom_iter_delete(it);
    }
    if (zyr_proc_thread_callback_add_pri(zyr_proc_thread_get_auto(), s_rewind_owner_cb, r,
                                         ZYR_QUEUE_MSG_PRIORITY_NORMAL) != 0) {
        log_it(ZYR_LOG_CRITICAL, "Can't schedule MISS rewind owner phase for net %s", n->name);
        zyr_chain_net_sync *s = zyr_chain_net_sync_of(n);
        if (r->session == s->session.load()) {
            s->rewind_active.store(0);
            if (zyr_chain_t *cur = s->chain.load(); cur && cur->id == r->chain_id)
                s_set_chain_state(n, cur, 2);
        }
        delete r;
    }
    return false;
}

void s_chain_miss(zyr_chain_net_t *n, zyr_chain_net_sync *s, zyr_stream_ch_t *ch, const zyr_chain_ch_pkt_t *p,
                  size_t size)
{
    size_t l_payload = size - sizeof(zyr_chain_ch_pkt_hdr_t);
    if (l_payload < sizeof(zyr_chain_ch_miss_info_t)) {
        s->malformed_packets.fetch_add(1);
        log_it(ZYR_LOG_WARNING, "CHAIN_MISS payload too small (%zu bytes, header %u, required %zu) in net %s", l_payload,
               p->hdr.data_size, sizeof(zyr_chain_ch_miss_info_t), n->name);
        return;
    }
    zyr_chain_ch_miss_info_t miss;
    memcpy(&miss, p->data, sizeof(miss));
    zyr_chain_t *c = s->chain.load();
    rewind_rec *r = nullptr;
    {
        std::lock_guard g(s->lock);
        if (memcmp(&miss.missed_hash, &s->req_hash, sizeof(miss.missed_hash))) {
            s->malformed_packets.fetch_add(1);
            log_it(ZYR_LOG_WARNING,
                   "Get irrelevant chain sync MISSED packet from %s with missed hash %s, but requested hash is %s. Net %s chain %s",
                   s_addr(ch && ch->stream ? ch->stream->node.uint64 : 0).c_str(), s_hash_text(miss.missed_hash).c_str(),
                   s_hash_text(s->req_hash).c_str(), n->name, c ? c->name : "");
            return;
        }
        uint8_t l_expected = 0;
        if (!s->rewind_active.compare_exchange_strong(l_expected, 1)) {
            log_it(ZYR_LOG_DEBUG, "Skip CHAIN_MISS handling in net %s chain %s, rewind processing is already in progress",
                   n->name, c ? c->name : "");
            return;
        }
        const uint32_t l_misses = s->miss_count.fetch_add(1) + 1;
        r = new (std::nothrow) rewind_rec{n->id, s->session.load(), c->id, s->cell_id.load(), s->req_hash, s->req_num,
                                          miss.last_hash, miss.last_num, {}, 0, 0, l_misses};
    }
    if (!r || zyr_proc_thread_callback_add_pri(zyr_proc_thread_get_auto(), s_rewind_cb, r,
                                               ZYR_QUEUE_MSG_PRIORITY_NORMAL) != 0) {
        if (!r)
            zyr_log_alloc_error();
        else
            log_it(ZYR_LOG_CRITICAL, "Can't offload CHAIN_MISS rewind processing for net %s chain %s", n->name, c->name);
        delete r;
        s->rewind_active.store(0);
        s_set_chain_state(n, c, 2);
    }
}

void s_in_pkt_callback(zyr_stream_ch_t *ch, uint8_t type, const void *data, size_t size, void *arg)
{
    auto *a = (zyr_chain_net_sync_arg *)arg;
    if (!a) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", __func__, __LINE__, "Sanity check error");
        return;
    }
    zyr_chain_net_t *n = s_enter(a);
    if (!n)
        return;
    zyr_chain_net_sync_in_packet(n, a->session, ch && ch->stream ? ch->stream->node.uint64 : 0, ch, type, data, size);
    a->inflight.fetch_sub(1);
}

void s_out_pkt_callback(zyr_stream_ch_t *, uint8_t type, const void *, size_t, void *arg)
{
    auto *a = (zyr_chain_net_sync_arg *)arg;
    if (!a) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "s_sync_notifier_try_enter", __LINE__, "Sanity check error");
        return;
    }
    zyr_chain_net_t *n = s_enter(a);
    if (!n)
        return;
    zyr_chain_net_sync *s = zyr_chain_net_sync_of(n);
    if (a->session != s->session.load())
        s->stale_packets.fetch_add(1);
    else if (zyr_chain_t *c = s->chain.load(); c && type == ZYR_CHAIN_CH_PKT_TYPE_ERROR)
        s_set_chain_state(n, c, 2);
    a->inflight.fetch_sub(1);
}

void s_arg_free(void *a_arg) { delete (zyr_chain_net_sync_arg *)a_arg; }

// Unregisters and closes the notifiers of the current link.
void s_notifiers_drop(zyr_chain_net_sync *s, const char *a_net)
{
    zyr_stream_node_addr_t l_addr;
    l_addr.uint64 = s->stream_addr;
    for (int dir = 0; dir < 2; dir++) {
        zyr_chain_net_sync_arg *&a = dir ? s->out_arg : s->in_arg;
        if (!a)
            continue;
        a->closed.store(true);
        // The stream's worker removes the notifier later and may call it until then: it frees the
        // argument itself once the notifier is gone. With no stream, no call can come any more.
        if (zyr_stream_ch_del_notifier_free(&l_addr, ZYR_CHAIN_CH_ID, dir, dir ? s_out_pkt_callback : s_in_pkt_callback,
                                            a, s_arg_free)) {
            int i = 0;
            for (; i < 5000 && a->inflight.load(); i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (a->inflight.load())
                log_it(ZYR_LOG_WARNING, "Sync %s notifier of net %s still in use, kept", dir ? "OUT" : "IN", a_net);
            else
                delete a;
        }
        a = nullptr;
    }
    s->stream_addr = 0;
}

// The first permanent node with an established stream, or 0.
uint64_t s_first_established(zyr_chain_net_t *n)
{
    for (uint16_t i = 0; i < n->permanent_node_addrs_count; i++)
        if (zyr_stream_find_by_addr(n->permanent_node_addrs[i], nullptr))
            return n->permanent_node_addrs[i].uint64;
    return 0;
}

// The link to synchronise from: the one a pass asks first while it is established (a link
// just up, a peer that showed a head this node lacks), else the first established permanent
// node not given up on in this round; when every one was, a new round from the first. 0 when
// none is established.
uint64_t s_pick_link(zyr_chain_net_t *n, zyr_chain_net_sync *s)
{
    std::lock_guard g(s->lock);
    const uint64_t l_prefer = s->follow_prefer;
    s->follow_prefer = 0;
    for (uint16_t i = 0; l_prefer && i < n->permanent_node_addrs_count; i++)
        if (n->permanent_node_addrs[i].uint64 == l_prefer && zyr_chain_ch_link_up(l_prefer))
            return l_prefer;
    uint64_t l_first = 0;
    for (uint16_t i = 0; i < n->permanent_node_addrs_count; i++) {
        uint64_t a = n->permanent_node_addrs[i].uint64;
        if (!zyr_chain_ch_link_up(a))
            continue;
        if (!l_first)
            l_first = a;
        if (std::find(s->tried_links.begin(), s->tried_links.end(), a) == s->tried_links.end())
            return a;
    }
    s->tried_links.clear();
    return l_first;
}

// Gives the current link up for this round: a new session (what is still under way with it is
// stale from now on) and, at the next step, the next link.
void s_move_on(zyr_chain_net_t *n, zyr_chain_net_sync *s, uint64_t a_link)
{
    s_notifiers_drop(s, n->name);
    std::lock_guard g(s->lock);
    s->tried_links.push_back(a_link);
    s->session.fetch_add(1);
    s->link_addr.store(0);
    s->chain.store(nullptr);
    s->cell_id.store(0);
    // A pass of an ONLINE network that gave every link up ends; the next one comes in its time.
    if (s->follow_on && ++s->follow_moves > n->permanent_node_addrs_count) {
        s->follow_on = false;
        s->follow_next = s_now() + s_period.load();
    }
}

// An ONLINE network's chains are asked again for what follows their heads: every sync period,
// at once when a permanent node's link comes up (asked first) or a peer showed a head this node
// lacks (asked first), and at once again after a pass that brought blocks. True while a pass
// runs (the step goes on with it); a pass starts as the initial synchronisation did, from a new
// session with every chain idle. The links take turns: each pass ends by giving its link up
// for the round, so the next pass asks the next link and a node hears every linked peer's
// chain in turn.
bool s_follow_due(zyr_chain_net_t *n, zyr_chain_net_sync *s)
{
    std::vector<uint64_t> l_up;
    uint64_t l_new = 0;
    for (uint16_t i = 0; i < n->permanent_node_addrs_count; i++)
        if (zyr_chain_ch_link_up(n->permanent_node_addrs[i].uint64)) {
            const uint64_t a = n->permanent_node_addrs[i].uint64;
            l_up.push_back(a);
            if (!l_new && std::find(s->follow_seen.begin(), s->follow_seen.end(), a) == s->follow_seen.end())
                l_new = a;
        }
    s->follow_seen = std::move(l_up);
    const uint64_t l_ask = s->follow_ask.exchange(0);
    if (s->follow_on) {
        if (l_new || l_ask)
            s->follow_ask.store(l_new ? l_new : l_ask);  // the pass after this one asks it first
        return true;
    }
    if (!l_new && !l_ask && s_now() < s->follow_next)
        return false;
    s_notifiers_drop(s, n->name);
    std::lock_guard g(s->lock);
    s->session.fetch_add(1);
    s->link_addr.store(0);
    s->chain.store(nullptr);
    s->cell_id.store(0);
    s->follow_prefer = l_new ? l_new : l_ask;
    s->follow_on = true;
    s->follow_moves = 0;
    s->follow_taken = s_taken_all(n);
    return true;
}

// The chains are synchronised from the current link: an ONLINE network's pass ends (the next
// one at once when this one brought blocks, else after the period), and the link is given up
// for the round so that the next pass asks the next one (a peer that keeps bringing blocks
// never keeps the others from being heard).
void s_pass_done(zyr_chain_net_t *n, zyr_chain_net_sync *s, uint64_t a_link)
{
    const bool l_brought = s_taken_all(n) != s->follow_taken;
    s_move_on(n, s, a_link);
    std::lock_guard g(s->lock);
    s->follow_on = false;
    s->follow_next = l_brought ? 0 : s_now() + s_period.load();  // 0: the next pass at once
}

// Seconds the current link may go without progress before the next one is tried.
uint64_t s_progress_bound() { return std::max<uint64_t>(1, zyr_chain_ch_get_sync_timeout()); }

// A peer delivers at least this share of its window in each period, or is left for the next.
constexpr uint64_t c_pace_window_share = 2;  // half
// A link is left when another of the session delivered this many times its atoms in as long.
constexpr uint64_t c_pace_other_factor = 4;

// True while the current chain's cell fails to store atoms (this node's own disk is full or
// failing) and an append failed within the last "sync_timeout": the atoms it refuses then are
// not the peer's fault, and no rule of pace or progress judges the peer meanwhile. A failure
// older than that, with no append tried since (the peer sends nothing, though asked again),
// excuses nothing: the disk may have room again.
bool s_store_failing(zyr_chain_net_sync *s, zyr_chain_t *c)
{
    const uint64_t l_now = zyr_clock_mono_ms(), l_bound = s_progress_bound() * 1000;
    return c && zyr_chain_cell_store_failed_since(c, s->cell_id.load(), l_now > l_bound ? l_now - l_bound : 0);
}

// Once a period of the "sync_timeout", while the current chain is in process: true (told in
// the log) when the current link fell behind. Its standing is what it delivered that the chain
// took (new atoms, stored and accepted: the chain's own count rose by them) per second of the
// period: copies of atoms this node already holds, atoms it refused and whatever else the peer
// sends count for nothing, acknowledged or not. It is behind when it delivered fewer than half
// the window per "sync_timeout" (or than what is left of what its summary announced, when that
// is less), or when another linked peer of this session delivered four times as many per second.
// A period in which this node's store failed judges nobody (and starts again).
bool s_behind_pace(zyr_chain_net_t *n, zyr_chain_net_sync *s, zyr_chain_t *c, uint64_t a_link)
{
    const uint64_t l_now = s_now(), l_count = s_atom_count(c), l_taken_now = s_taken(c);
    if (s->pace_chain != c || !s->pace_time || l_count < s->pace_atoms || l_taken_now < s->pace_taken) {
        s->pace_chain = c;
        s->pace_time = l_now;
        s->pace_atoms = l_count;
        s->pace_taken = l_taken_now;
        return false;
    }
    const uint64_t l_bound = s_progress_bound();
    if (l_now < s->pace_time + l_bound)
        return false;
    const long i = zyr_chain_net_chain_index(n, c);
    const uint64_t l_target = i >= 0 ? s->network_atom_count[i].load() : 0;
    // Without a summary since the request the peer announced nothing: a window is due.
    const uint64_t l_left = l_target > s->pace_atoms ? l_target - s->pace_atoms : s->summary_seen ? 0 : UINT64_MAX;
    const uint64_t l_taken = l_taken_now - s->pace_taken, l_seconds = l_now - s->pace_time;
    const uint64_t l_half = std::max<uint64_t>(1, zyr_chain_ch_get_ack_window() / c_pace_window_share);
    // Half the window per "sync_timeout", over the period as long as it was.
    const uint64_t l_due = std::min<uint64_t>(l_left, l_half * l_seconds / l_bound);
    // Atoms taken per "sync_timeout", in thousandths: links are compared by it.
    const uint64_t l_rate = l_taken * l_bound * 1000 / l_seconds;
    uint64_t l_other = 0, l_other_rate = 0;
    for (const auto &[addr, rate] : s->link_pace)
        if (addr != a_link && rate > l_other_rate) {
            zyr_stream_node_addr_t l_a;
            l_a.uint64 = addr;
            if (zyr_stream_find_by_addr(l_a, nullptr)) {
                l_other = addr;
                l_other_rate = rate;
            }
        }
    auto l_rec = std::find_if(s->link_pace.begin(), s->link_pace.end(), [&](const auto &p) { return p.first == a_link; });
    if (l_rec != s->link_pace.end())
        l_rec->second = l_rate;
    else if (s->link_pace.size() < 64)
        s->link_pace.emplace_back(a_link, l_rate);
    s->pace_time = l_now;
    s->pace_atoms = l_count;
    s->pace_taken = l_taken_now;
    if (l_taken < l_due) {
        log_it(ZYR_LOG_WARNING,
               "Chain %s of net %s took %llu atoms from %s in %llu s, fewer than the %llu due of what it announced, "
               "synchronising from the next link",
               c->name, n->name, (unsigned long long)l_taken, s_addr(a_link).c_str(), (unsigned long long)l_seconds,
               (unsigned long long)l_due);
        return true;
    }
    if (l_left > l_taken && l_other_rate >= c_pace_other_factor * std::max<uint64_t>(1000, l_rate)) {
        log_it(ZYR_LOG_WARNING,
               "Chain %s of net %s took %llu atoms from %s in %llu s, %s delivered %llu.%03llu per %llu s: "
               "synchronising from the next link",
               c->name, n->name, (unsigned long long)l_taken, s_addr(a_link).c_str(), (unsigned long long)l_seconds,
               s_addr(l_other).c_str(), (unsigned long long)(l_other_rate / 1000),
               (unsigned long long)(l_other_rate % 1000), (unsigned long long)l_bound);
        return true;
    }
    return false;
}

bool s_step_all_cb(void *a_gen)
{
    if ((uint64_t)(uintptr_t)a_gen != s_timer_gen.load())
        return false;
    // A network being deleted holds the lock while its chains wait for work queued on the
    // processing threads (a synchronisation exchange's release): this tick is skipped rather
    // than block its thread in front of that work.
    std::unique_lock g(s_step_lock, std::try_to_lock);
    if (!g.owns_lock())
        return true;
    std::vector<uint64_t> l_ids;
    for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n))
        if (n->_loaded)
            l_ids.push_back(n->id);
    for (uint64_t id : l_ids)
        if (zyr_chain_net_t *n = zyr_chain_net_by_id(id))
            zyr_chain_net_sync_step(n);
    return true;
}

}  // namespace

void zyr_chain_net_sync_send_request(zyr_chain_net_t *net, zyr_chain_t *chain, uint64_t cell_id,
                                     const zyr_hash_fast_t *hash_from, uint64_t num_from, const char *purpose)
{
    zyr_chain_ch_sync_request_t req = {};
    if (hash_from)
        req.hash_from = *hash_from;
    req.num_from = num_from;
    s_send_chain_req(net, chain, cell_id, req, purpose);
}

void zyr_chain_net_sync_set_period(uint64_t seconds) { s_period = std::max<uint64_t>(1, seconds); }

void zyr_chain_net_sync_peer_ahead(zyr_chain_t *chain, uint64_t a_from)
{
    zyr_chain_net_t *n = chain && a_from ? zyr_chain_net_by_id(chain->net_id) : nullptr;
    zyr_chain_net_sync *s = zyr_chain_net_sync_of(n);
    if (!s)
        return;
    // Only a permanent node of the network: whoever shows a head cannot choose who is asked.
    for (uint16_t i = 0; i < n->permanent_node_addrs_count; i++)
        if (n->permanent_node_addrs[i].uint64 == a_from) {
            s->follow_ask.store(a_from);
            return;
        }
}

void zyr_chain_net_sync_timer_start(void)
{
    std::lock_guard g(s_timer_lock);
    if (s_timer_on)
        return;
    if (g_config)
        zyr_chain_net_sync_set_period(_zyr_config_get_item_uint(g_config, "chain_net", "sync_period", s_period.load()));
    uint64_t l_gen = s_timer_gen.fetch_add(1) + 1;
    if (zyr_proc_thread_timer_add_pri(zyr_proc_thread_get_auto(), s_step_all_cb, (void *)(uintptr_t)l_gen,
                                      c_step_period_ms, false, ZYR_QUEUE_MSG_PRIORITY_NORMAL) != 0)
        log_it(ZYR_LOG_ERROR, "Can't start the synchronisation timer");
    else
        s_timer_on = true;
}

void zyr_chain_net_sync_timer_stop(void)
{
    std::lock_guard g(s_timer_lock);
    s_timer_on = false;
    s_timer_gen.fetch_add(1);
}

void zyr_chain_net_sync_in_packet(zyr_chain_net_t *n, uint64_t a_session, uint64_t a_from, zyr_stream_ch_t *ch,
                                  uint8_t type, const void *data, size_t size)
{
    zyr_chain_net_sync *s = zyr_chain_net_sync_of(n);
    if (!s)
        return;
    if (a_session != s->session.load()) {
        s->stale_packets.fetch_add(1);
        return;
    }
    int l_expected = NET_STATE_LINKS_ESTABLISHED;
    __atomic_compare_exchange_n(&n->state, &l_expected, NET_STATE_SYNC_CHAINS, false, __ATOMIC_ACQ_REL,
                                __ATOMIC_ACQUIRE);
    if (type != ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS && type != ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY &&
        type != ZYR_CHAIN_CH_PKT_TYPE_CHAIN && type != ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN &&
        type != ZYR_CHAIN_CH_PKT_TYPE_ERROR)
        return;
    if (a_from != s->link_addr.load()) {
        s->stale_packets.fetch_add(1);
        return;
    }
    auto *p = (const zyr_chain_ch_pkt_t *)data;
    if (!p) {
        s->malformed_packets.fetch_add(1);
        log_it(ZYR_LOG_WARNING, "Ignoring malformed sync packet type %hhu with null payload in net %s", type, n->name);
        return;
    }
    if (size < sizeof(zyr_chain_ch_pkt_hdr_t)) {
        s->malformed_packets.fetch_add(1);
        log_it(ZYR_LOG_WARNING, "Ignoring malformed sync packet type %hhu with too small size %zu in net %s", type, size,
               n->name);
        return;
    }
    zyr_chain_ch_pkt_hdr_t h;
    memcpy(&h, p, sizeof(h));
    if (h.version >= 2 && size - sizeof(h) != h.data_size) {
        s->malformed_packets.fetch_add(1);
        log_it(ZYR_LOG_WARNING, "Ignoring sync packet type %hhu with inconsistent size in net %s", type, n->name);
        return;
    }
    zyr_chain_t *c = s->chain.load();
    if (!c) {
        s->malformed_packets.fetch_add(1);
        return;
    }
    if (s->strict_ids && (h.net_id != n->id || h.chain_id != c->id || h.cell_id != s->cell_id.load())) {
        s->malformed_packets.fetch_add(1);
        return;
    }
    if (type != ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS)
        s->miss_count.store(0);
    s->last_activity = s->last_packet = s_now();
    if (a_session != s->session.load()) {
        s->stale_packets.fetch_add(1);
        return;
    }
    switch (type) {
    case ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN: {
        log_it(ZYR_LOG_DEBUG, "Got SYNCED_CHAIN paket to %s chain net %s", c->name, n->name);
        s_set_chain_state(n, c, -1);
        long i = zyr_chain_net_chain_index(n, c);
        if (i >= 0)
            s->network_atom_count[i].store(s_atom_count(c));
        s->last_progress = s_now();
        break;
    }
    case ZYR_CHAIN_CH_PKT_TYPE_ERROR:
        log_it(ZYR_LOG_DEBUG, "Got ERROR paket to %s chain in net %s", c->name, n->name);
        s_set_chain_state(n, c, 2);
        break;
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN:
        s->last_progress = s_now();
        break;
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS:
        s_chain_miss(n, s, ch, p, size);
        break;
    default:
        break;
    }
}

void zyr_chain_net_sync_step(zyr_chain_net_t *n)
{
    zyr_chain_net_sync *s = zyr_chain_net_sync_of(n);
    if (!s || !s->active.load() || zyr_chain_net_get_target_state(n) != NET_STATE_ONLINE)
        return;
    int l_state = zyr_chain_net_get_state(n);
    uint64_t l_link = s_first_established(n);
    // Links: a stream to a permanent node counts as an established link of the network.
    if (l_state == NET_STATE_LINKS_PREPARE || l_state == NET_STATE_LINKS_CONNECTING) {
        if (!l_link)
            return;
        zyr_chain_net_control_event_run(n->id, 2, 0);
        zyr_chain_net_control_event_run(n->id, 0, 0);
        l_state = zyr_chain_net_get_state(n);
    }
    if (l_state == NET_STATE_ONLINE) {
        if (!s_follow_due(n, s))
            return;
    } else if (l_state != NET_STATE_LINKS_ESTABLISHED && l_state != NET_STATE_SYNC_CHAINS) {
        return;
    }
    // The current link: the first established one not given up on; its notifiers carry this
    // session.
    uint64_t l_session = s->session.load();
    if (!s->link_addr.load() || (s->in_arg && s->in_arg->session != l_session)) {
        l_link = s_pick_link(n, s);
        if (!l_link)
            return;
        s_notifiers_drop(s, n->name);
        zyr_stream_node_addr_t a;
        a.uint64 = l_link;
        s->in_arg = new zyr_chain_net_sync_arg();
        s->out_arg = new zyr_chain_net_sync_arg();
        for (zyr_chain_net_sync_arg *arg : {s->in_arg, s->out_arg}) {
            arg->net = n;
            arg->session = l_session;
        }
        s->stream_addr = l_link;
        (void)zyr_stream_ch_add_notifier(&a, ZYR_CHAIN_CH_ID, ZYR_STREAM_CH_NOTIFY_PACKET_IN, s_in_pkt_callback,
                                         s->in_arg);
        (void)zyr_stream_ch_add_notifier(&a, ZYR_CHAIN_CH_ID, ZYR_STREAM_CH_NOTIFY_PACKET_OUT, s_out_pkt_callback,
                                         s->out_arg);
        s->link_addr = l_link;
        for (size_t i = 0; i < s->chains_count; i++)
            s->chain_state[i].store(0);
        s->chain = nullptr;
        s->progress_time = s_now();
        s->progress_atoms = 0;
        s->pace_chain = nullptr;
        s->pace_time = 0;
    }
    l_link = s->link_addr.load();
    // A link that went down, or one that answers without ever bringing the chain further (a
    // peer that never ends its exchange), is given up on for the next.
    if (!zyr_chain_ch_link_up(l_link)) {
        log_it(ZYR_LOG_WARNING, "Sync link %s of net %s is down, synchronising from the next link", s_addr(l_link).c_str(),
               n->name);
        s_move_on(n, s, l_link);
        return;
    }
    // The current chain: in process until it is synchronised or fails.
    zyr_chain_t *c = s->chain.load();
    int l_cs = c ? s_chain_state(n, c) : 0;
    // What this node cannot store is not the link's fault: while its store fails both periods
    // start again.
    if (c && (l_cs == 1 || l_cs == 2) && s_store_failing(s, c)) {
        s->progress_time = 0;
        s->pace_time = 0;
    }
    if (c && (l_cs == 1 || l_cs == 2)) {
        uint64_t l_count = s_taken(c);
        if (l_count != s->progress_atoms || !s->progress_time) {
            s->progress_atoms = l_count;
            s->progress_time = s_now();
        } else if (s_now() > s->progress_time + s_progress_bound()) {
            log_it(ZYR_LOG_WARNING,
                   "Chain %s of net %s has taken nothing from %s for %llu s, synchronising from the next link", c->name,
                   n->name, s_addr(l_link).c_str(), (unsigned long long)(s_now() - s->progress_time));
            s_move_on(n, s, l_link);
            return;
        }
    }
    if (c && l_cs == 1 && s_behind_pace(n, s, c, l_link)) {
        s_move_on(n, s, l_link);
        return;
    }
    if (c && l_cs == 1) {
        if (s_now() > s->last_activity.load() + c_sync_request_timeout_s)
            s_set_chain_state(n, c, 0);  // no answer: ask again
        return;
    }
    if (c && l_cs == -1)
        s->progress_time = s_now();
    if (c && l_cs == 2) {
        // A failed chain is asked again from the start of a new round on this link.
        s_set_chain_state(n, c, 0);
        s->chain = nullptr;
        return;
    }
    zyr_chain_t *l_next = nullptr;
    bool l_all_synced = true;
    for (size_t i = 0; i < n->chains_count; i++) {
        int st = s->chain_state[i].load();
        if (st != -1)
            l_all_synced = false;
        if (!l_next && st == 0)
            l_next = n->chains[i];
    }
    if (l_all_synced) {
        int l_expected = NET_STATE_SYNC_CHAINS;
        if (__atomic_compare_exchange_n(&n->state, &l_expected, NET_STATE_ONLINE, false, __ATOMIC_ACQ_REL,
                                        __ATOMIC_ACQUIRE)) {
            log_it(ZYR_LOG_NOTICE, "Network %s synchronised from %s, going online", n->name, s_addr(l_link).c_str());
            s->pending_wallet_cache_load.store(1);
            (void)zyr_chain_net_states_proc(n);
        }
        s_pass_done(n, s, l_link);
        return;
    }
    if (!l_next)
        return;
    if (l_next != c)
        s->progress_atoms = s_taken(l_next);  // what it holds is what it starts from
    s->chain = l_next;
    s->cell_id = 0;
    s_set_chain_state(n, l_next, 1);
    zyr_chain_ch_sync_request_t req = {};
    uint64_t l_num = 0;
    if (zyr_chain_get_atom_last_hash_num(l_next, 0, &req.hash_from, &l_num) && s_atom_count(l_next))
        req.num_from = l_num + 1;
    else
        memset(&req.hash_from, 0, sizeof(req.hash_from));
    s_send_chain_req(n, l_next, 0, req, "sync request");
}

void zyr_chain_net_sync_lock(void) { s_step_lock.lock(); }
void zyr_chain_net_sync_unlock(void) { s_step_lock.unlock(); }

void zyr_chain_net_sync_detach(zyr_chain_net_t *net)
{
    zyr_chain_net_sync *s = zyr_chain_net_sync_of(net);
    if (!s)
        return;
    s->active.store(false);
    s->session.fetch_add(1);
    s_notifiers_drop(s, net->name);
}

namespace {

std::string s_hex(const zyr_hash_fast_t *a_hash)
{
    char l_hex[ZYR_HASH_FAST_STR_SIZE] = "";
    zyr_chain_hash_fast_to_hex_str(a_hash, l_hex);
    return l_hex;
}

// A decree of an added atom enters the registry only once it passes the check a decree meets
// before it is accepted (the owners' signatures it needs, its fields): a block is only as good
// as its makers, and an anchor needs one owner's signature, so a decree taken unchecked would
// let one owner (or none) enact what the owners together must sign. The check runs on a copy,
// since it rewrites a header field while it verifies and the block is shared. A decree entered
// before (a reload) is taken as it is.
int s_decree_checked(zyr_chain_t *a_chain, const zyr_chain_datum_decree_t *a_decree, size_t a_size,
                     const zyr_hash_fast_t *a_hash)
{
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(a_chain->net_id);
    if (!l_net || !a_hash)
        return -1;
    if (!zyr_chain_net_decree_get_by_hash(l_net, a_hash, nullptr)) {
        std::vector<uint8_t> l_copy((const uint8_t *)a_decree, (const uint8_t *)a_decree + a_size);
        if (int l_rc = zyr_chain_net_decree_verify(l_net, (zyr_chain_datum_decree_t *)l_copy.data(), a_size, nullptr))
            return l_rc;
    }
    return zyr_chain_net_decree_load(a_chain, a_decree, a_size, a_hash);
}

// The one place a datum of an added atom reaches the network's ledger and decree registry:
// token declarations, emissions and transactions, each checked by the ledger as any other;
// decrees entered in the registry and anchors that apply them. One refused (or held back until
// what it spends arrives) is logged; the other kinds are neither's.
void s_ledger_datum_add(zyr_ledger_t *a_ledger, zyr_chain_t *a_chain, const zyr_chain_datum_t *a_datum,
                        const zyr_hash_fast_t *a_hash, const zyr_hash_fast_t *a_atom_hash)
{
    const uint32_t l_size = a_datum->header.data_size;
    int l_rc = 0;
    const char *l_kind = nullptr;
    switch (a_datum->header.type_id) {
    case ZYR_CHAIN_DATUM_TOKEN:
        l_kind = "token declaration";
        l_rc = zyr_ledger_token_add(a_ledger, a_datum->data, l_size);
        break;
    case ZYR_CHAIN_DATUM_TOKEN_EMISSION:
        l_kind = "emission";
        l_rc = zyr_ledger_token_emission_add(a_ledger, a_datum->data, l_size, a_hash);
        break;
    case ZYR_CHAIN_DATUM_TX: {
        l_kind = "transaction";
        // The ledger copies the transaction it keeps and never writes through the pointer.
        const zyr_chain_datum_tx_t *l_tx = zyr_chain_datum_tx_from_bytes(a_datum->data, l_size);
        l_rc = l_tx ? zyr_ledger_tx_add(a_ledger, const_cast<zyr_chain_datum_tx_t *>(l_tx), a_hash, false, nullptr)
                    : -1;
        // The local wallets' caches follow the chain.
        if (l_tx)
            zyr_chain_wallet_cache_tx_follow(a_chain, l_tx, a_hash, a_atom_hash, l_rc,
                                             zyr_ledger_tx_get_token_ticker_by_hash(a_ledger, a_hash));
        break;
    }
    case ZYR_CHAIN_DATUM_DECREE: {
        l_kind = "decree";
        const zyr_chain_datum_decree_t *l_decree = zyr_chain_datum_decree_from_bytes(a_datum->data, l_size);
        l_rc = l_decree ? s_decree_checked(a_chain, l_decree, l_size, a_hash) : -1;
        l_rc = l_rc == 1 ? 0 : l_rc;  // read again on a reload
        break;
    }
    case ZYR_CHAIN_DATUM_ANCHOR: {
        l_kind = "anchor";
        // The anchor module reads the anchor and never writes through the pointer.
        const zyr_chain_datum_anchor_t *l_anchor = zyr_chain_datum_anchor_from_bytes(a_datum->data, l_size);
        l_rc = l_anchor ? zyr_chain_net_anchor_load(const_cast<zyr_chain_datum_anchor_t *>(l_anchor), a_chain, a_hash)
                        : -1;
        break;
    }
    default:
        return;
    }
    if (l_rc != 0)
        log_it(ZYR_LOG_DEBUG, "Datum %s (%s) of an added atom not taken by the ledger: code %d", s_hex(a_hash).c_str(),
               l_kind, l_rc);
}

// A block joined the chain: the chain's time moves on to its creation time (never back: a
// block not newer than the newest one leaves it), and the block counts as confirmed at the
// chain's time, so what the ledger credited before that time is final. Every joined block is
// confirmed, one made within the newest one's second or before it too.
void s_chain_time_moved(zyr_chain_t *a_chain, zyr_chain_block_cache_t *a_entry)
{
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(a_chain->net_id);
    zyr_chain_net_sync *s = zyr_chain_net_sync_of(l_net);
    const long l_idx = zyr_chain_net_chain_index(l_net, a_chain);
    const uint64_t l_ts = a_entry->ts_created;
    uint64_t l_chain_time = l_ts;
    bool l_moved = true;
    if (s && s->chain_time && l_idx >= 0) {
        std::atomic<uint64_t> &l_time = s->chain_time[l_idx];
        uint64_t l_cur = l_time.load();
        while (l_cur < l_ts && !l_time.compare_exchange_weak(l_cur, l_ts)) {
        }
        l_moved = l_cur < l_ts;
        l_chain_time = std::max(l_cur, l_ts);
    }
    if (l_moved)
        zyr_chain_timer_notify(a_chain, l_ts, false);
    zyr_chain_atom_confirmed_notify(a_chain, a_entry->block ? a_entry->block->hdr.cell_id : 0, &a_entry->block_hash,
                                    a_entry->block, a_entry->block_size, l_chain_time);
}

// A block joined the main chain: its datums go to the ledger in order, the stake registry told
// the block's time and place (a revocation it enacts takes effect there), and the chain's time
// moves.
void s_block_to_ledger(zyr_ledger_t *a_ledger, zyr_chain_t *a_chain, zyr_chain_block_cache_t *a_entry)
{
    // Revocations enacted in another chain take effect here from this block on when it is younger.
    zyr_chain_net_srv_stake_block_joined(a_chain->net_id, a_chain->id, a_entry->block_number, a_entry->ts_created);
    const uint64_t l_was = zyr_chain_net_srv_stake_apply_time_set(a_entry->ts_created);
    zyr_chain_net_srv_stake_apply_place_set(true, a_chain->id, a_entry->block_number);
    for (size_t i = 0; i < a_entry->datum_count; i++)
        if (a_entry->datum[i])
            s_ledger_datum_add(a_ledger, a_chain, a_entry->datum[i], &a_entry->datum_hash[i], &a_entry->block_hash);
    zyr_chain_net_srv_stake_apply_place_set(false, 0, 0);
    (void)zyr_chain_net_srv_stake_apply_time_set(l_was);
    s_chain_time_moved(a_chain, a_entry);
}

// The chain whose cells this thread is loading with its blocks handed to the ledger one by one.
thread_local zyr_chain_t *s_fed_at_load = nullptr;

}  // namespace

void zyr_chain_net_atom_added(zyr_chain_t *chain, const void *, size_t, const zyr_hash_fast_t *hash)
{
    zyr_chain_net_t *n = chain ? zyr_chain_net_by_id(chain->net_id) : nullptr;
    zyr_chain_cs_blocks_t *blocks = chain ? zyr_chain_cs_blocks_get(chain) : nullptr;
    zyr_chain_block_cache_t *e = blocks && hash ? zyr_chain_block_cache_get_by_hash(blocks, hash) : nullptr;
    if (!n || !n->ledger || !e)
        return;
    s_block_to_ledger(n->ledger, chain, e);
}

void zyr_chain_net_branch_switched(zyr_chain_t *chain, zyr_chain_block_cache_t *const *dropped, size_t dropped_count,
                                   zyr_chain_block_cache_t *const *taken, size_t taken_count)
{
    zyr_chain_net_t *n = chain ? zyr_chain_net_by_id(chain->net_id) : nullptr;
    if (!n || !n->ledger)
        return;
    zyr_ledger_t *l_ledger = n->ledger;
    // 1. What the replaced blocks brought is taken back, the newest first: a transaction leaves
    //    the ledger before the one whose output it spends, an anchor's decree is undone.
    std::vector<const zyr_chain_datum_t *> l_removed;  // transactions taken out, newest first
    size_t l_kept = 0, l_anchors = 0;
    for (size_t b = dropped_count; b-- > 0;) {
        const zyr_chain_block_cache_t *e = dropped[b];
        for (size_t i = e->datum_count; i-- > 0;) {
            const zyr_chain_datum_t *d = e->datum[i];
            if (!d)
                continue;
            const uint32_t l_size = d->header.data_size;
            if (d->header.type_id == ZYR_CHAIN_DATUM_TX) {
                const zyr_chain_datum_tx_t *l_tx = zyr_chain_datum_tx_from_bytes(d->data, l_size);
                int l_rc = l_tx ? zyr_ledger_tx_remove(l_ledger, const_cast<zyr_chain_datum_tx_t *>(l_tx),
                                                       &e->datum_hash[i])
                                : -1;
                if (l_rc == 0)
                    l_removed.push_back(d);
                else if (l_rc != ZYR_LEDGER_TX_NOT_FOUND_FOR_REMOVE) {
                    l_kept++;
                    log_it(ZYR_LOG_WARNING, "Transaction %s of replaced block %s stays in the ledger: removal code %d",
                           s_hex(&e->datum_hash[i]).c_str(), e->block_hash_str, l_rc);
                }
            } else if (d->header.type_id == ZYR_CHAIN_DATUM_ANCHOR) {
                const zyr_chain_datum_anchor_t *l_anchor = zyr_chain_datum_anchor_from_bytes(d->data, l_size);
                int l_rc = l_anchor ? zyr_chain_net_anchor_unload(const_cast<zyr_chain_datum_anchor_t *>(l_anchor), chain,
                                                                  &e->datum_hash[i])
                                    : -1;
                if (l_rc == 0)
                    l_anchors++;
                else
                    log_it(ZYR_LOG_WARNING, "Anchor %s of replaced block %s not undone: code %d",
                           s_hex(&e->datum_hash[i]).c_str(), e->block_hash_str, l_rc);
            }
        }
    }
    // 2. The branch's blocks join the ledger in order; the last one's datums come with the
    //    adder's notice, as for any block that joins the main chain.
    for (size_t b = 0; b + 1 < taken_count; b++)
        s_block_to_ledger(l_ledger, chain, taken[b]);
    // 3. A transaction taken out that the new main chain does not carry goes back to the
    //    mempool while the ledger would still take it; one it would not take is dropped. While
    //    the chains load (a switch the cells replay) the mempool's group has no cluster yet: one
    //    the mempool still holds is back there, the others are counted as such, not refused.
    size_t l_back = 0, l_gone = 0, l_unplaced = 0;
    char *l_mempool = zyr_chain_mempool_group_new(chain);
    zyr_global_db_instance_t *l_dbi = zyr_global_db_instance_get_default();
    const bool l_mempool_open = l_mempool && l_dbi && zyr_global_db_cluster_by_group(l_dbi, l_mempool);
    for (auto it = l_removed.rbegin(); it != l_removed.rend(); ++it) {
        const zyr_chain_datum_t *d = *it;
        zyr_hash_fast_t l_hash;
        zyr_hash_fast(d->data, d->header.data_size, &l_hash);
        zyr_hash_fast_t l_atom = {};
        int l_ret = 0;
        if (chain->cb.callback_datum_find_by_hash &&
            chain->cb.callback_datum_find_by_hash(chain, &l_hash, &l_atom, &l_ret))
            continue;  // carried by the branch: the ledger holds it again
        auto *l_tx = const_cast<zyr_chain_datum_tx_t *>(zyr_chain_datum_tx_from_bytes(d->data, d->header.data_size));
        if (l_tx && zyr_ledger_tx_add_check(l_ledger, l_tx, d->header.data_size, &l_hash) == 0) {
            if (!l_mempool_open) {
                zyr_hash_fast_t l_key_hash;
                zyr_chain_datum_calc_hash(d, &l_key_hash);
                const bool l_held = l_mempool && zyr_global_db_driver_is(l_mempool, s_hex(&l_key_hash).c_str());
                (l_held ? l_back : l_unplaced)++;
                continue;
            }
            char *l_key = zyr_chain_mempool_datum_add(d, chain, "hex");
            if (l_key) {
                l_back++;
                free(l_key);
                continue;
            }
        }
        l_gone++;
    }
    free(l_mempool);
    char l_unplaced_text[96] = "";
    if (l_unplaced)
        snprintf(l_unplaced_text, sizeof l_unplaced_text, ", %zu valid but not put back: the mempool opens after the chains load",
                 l_unplaced);
    if (!taken_count) {  // the load took its last block out again
        log_it(ZYR_LOG_WARNING,
               "Chain %s.%s: %zu blocks taken out of the main chain as it loads; %zu transactions taken out of the "
               "ledger (%zu back in the mempool, %zu no longer valid%s), %zu anchors undone, %zu transactions could "
               "not be taken out",
               chain->net_name, chain->name, dropped_count, l_removed.size(), l_back, l_gone, l_unplaced_text,
               l_anchors, l_kept);
        return;
    }
    log_it(ZYR_LOG_WARNING,
           "Chain %s.%s switched to a fork branch%s: %zu blocks replaced by %zu; %zu transactions taken out of the "
           "ledger (%zu back in the mempool, %zu no longer valid%s), %zu anchors undone, %zu transactions could not be "
           "taken out",
           chain->net_name, chain->name, l_mempool_open ? "" : " as its cells replay it", dropped_count, taken_count,
           l_removed.size(), l_back, l_gone, l_unplaced_text, l_anchors, l_kept);
}

void zyr_chain_net_loaded_blocks(zyr_chain_t *chain, zyr_chain_block_cache_t *const *dropped, size_t dropped_count,
                                 zyr_chain_block_cache_t *const *taken, size_t taken_count)
{
    zyr_chain_net_t *n = chain && chain == s_fed_at_load ? zyr_chain_net_by_id(chain->net_id) : nullptr;
    if (!n || !n->ledger)
        return;
    if (dropped_count)  // a switch: what it replaced is taken back, and the branch fed but its last block
        zyr_chain_net_branch_switched(chain, dropped, dropped_count, taken, taken_count);
    else
        for (size_t b = 0; b + 1 < taken_count; b++)
            s_block_to_ledger(n->ledger, chain, taken[b]);
    if (taken_count)
        s_block_to_ledger(n->ledger, chain, taken[taken_count - 1]);
}

int zyr_chain_net_chain_load(zyr_chain_net_t *net, zyr_chain_t *chain)
{
    if (!net || !chain)
        return -2;
    // A chain that loads by its own callback hands its blocks on once it has them all.
    if (chain->cb.callback_load) {
        const int rc = zyr_chain_load_all(chain);
        zyr_chain_net_chain_to_ledger(net, chain);
        return rc;
    }
    zyr_chain_t *l_was = s_fed_at_load;
    s_fed_at_load = chain;
    const int rc = zyr_chain_load_all(chain);
    s_fed_at_load = l_was;
    return rc;
}

void zyr_chain_net_chain_to_ledger(zyr_chain_net_t *net, zyr_chain_t *chain)
{
    zyr_chain_cs_blocks_t *blocks = chain ? zyr_chain_cs_blocks_get(chain) : nullptr;
    if (!net || !net->ledger || !blocks)
        return;
    // Taken first and fed after: the ledger may ask the chain while it adds.
    std::vector<zyr_chain_block_cache_t *> l_entries;
    zyr_chain_cs_blocks_walk(
        blocks, false,
        [](zyr_chain_block_cache_t *a_entry, void *a_arg) {
            ((std::vector<zyr_chain_block_cache_t *> *)a_arg)->push_back(a_entry);
            return true;
        },
        &l_entries);
    for (zyr_chain_block_cache_t *e : l_entries)
        s_block_to_ledger(net->ledger, chain, e);
}

bool zyr_chain_net_network_atom_count_raise(zyr_chain_t *chain, uint64_t a_from, uint64_t count)
{
    zyr_chain_net_t *n = chain ? zyr_chain_net_by_id(chain->net_id) : nullptr;
    zyr_chain_net_sync *s = zyr_chain_net_sync_of(n);
    long i = zyr_chain_net_chain_index(n, chain);
    if (!s || i < 0)
        return false;
    // The count only rises, so only the peer this chain is being synchronised with, while it
    // is, may name it: any other linked peer could pin it out of reach.
    if (!a_from || a_from != s->link_addr.load() || s->chain.load() != chain || s_chain_state(n, chain) != 1)
        return false;
    s->summary_seen = true;
    uint64_t cur = s->network_atom_count[i].load();
    while (cur < count && !s->network_atom_count[i].compare_exchange_weak(cur, count)) {
    }
    return true;
}
