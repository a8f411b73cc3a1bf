// Channel 'C': its per-channel record, the dispatcher, the responder's exchange with its
// acknowledgement window and timer, and the atom intake of the requester and of gossip.
//
// Invariants: a channel runs at most one responder exchange; an exchange's state changes only by
// atomic exchange; at most `window` atoms beyond the last acknowledged one are in flight. An
// exchange's context has users: the channel, until it goes idle, and each sending step queued
// or running; the last user to let go frees it (deletes the iterator, then lets the chain go).
// The channel lets go by a release queued to the processing thread that runs the sending step
// (behind it, so that the iterator is deleted there), or in place when that cannot be queued.
// An exchange holds its chain (zyr_chain_find_and_hold) from the request to its free: the
// chain's delete waits for it. A chain whose delete has begun sends no more atoms, and the
// channel's next tick ends the exchange (a legacy one too, see zyr_chain_ch_legacy_alive).
// A packet handler that reads a chain it found by id holds it likewise while it reads it, and
// takes a chain whose delete has begun for one this node does not have.
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/sync/zyr_chain_ch.h"
#include "chain/node/sync/zyr_chain_ch_pvt.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/types.h>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <utility>

#include "chain/common/zyr_chain.h"
#include "chain/node/base/zyr_chain_net_hooks.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_cluster.h"
#include "sdk/net/zyr_gossip.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_server.h"

#define LOG_TAG "zyr_chain_ch"

namespace {

std::atomic<uint32_t> s_sync_timeout{30};
std::atomic<uint32_t> s_ack_window{16};
std::atomic<int16_t> s_pack_size{10};
bool s_debug_more = false;
std::atomic<zyr_chain_ch_send_hook_t> s_send_hook{nullptr};
std::atomic<zyr_chain_ch_post_hook_t> s_post_hook{nullptr};

enum : uint16_t { SYNC_WAIT_ACK = 0, SYNC_READY = 1, SYNC_SENDING = 2, SYNC_STOPPED = 3 };

// What a link may hold unsent before the sending step waits for its peer to read: atoms go out
// as the peer takes them, not as fast as the window allows. Room for the window's atoms at
// common sizes; above it an exchange has at most one atom more in flight.
constexpr size_t c_sync_backlog = 4u << 20;

}  // namespace

struct zyr_chain_ch_sync_context {
    std::atomic<uint64_t> allowed_num{0};
    std::atomic<uint16_t> state{SYNC_READY};
    zyr_chain_atom_iter_t *iter = nullptr;
    zyr_chain_t *chain = nullptr;
    uint64_t remote_addr = 0;
    uint64_t net_id = 0, chain_id = 0, cell_id = 0;
    uint64_t num_last = 0;
    std::atomic<uint64_t> last_activity{0};
    zyr_proc_thread_t *proc = nullptr;
    // The channel (1 until it goes idle) and the sending steps queued or running.
    std::atomic<int> users{1};
    // Highest atom number sent: an acknowledgement opens the window from it at most.
    std::atomic<uint64_t> sent_num{0};
    // The step waits for the link to send what it holds (the timer wakes it).
    std::atomic<bool> backlogged{false};
};

namespace {

using sync_context = zyr_chain_ch_sync_context;

struct timer_arg {
    zyr_stream_worker_t *stream_worker;
    uint32_t uuid;
};

struct atom_in {
    uint64_t remote_addr;
    uint8_t ack;
    size_t size;  // of the chain packet that follows
    zyr_chain_ch_pkt_t pkt;
};

// An exchange's activity in whole seconds of the monotonic clock, as "sync_timeout"; the asked
// peers' standing in milliseconds (a standing of whole seconds lasted a second less when the
// second turned just after the request).
uint64_t s_now() { return zyr_clock_mono_ms() / 1000u; }
uint64_t s_now_ms() { return zyr_clock_mono_ms(); }
uint64_t s_timeout_ms() { return (uint64_t)s_sync_timeout.load() * 1000u; }

// Peers this node asked for atoms, by (node address, network id): one exchange each. The
// standing opens with the request and lasts the "sync_timeout" from it; the peer's summary
// fixes how many atoms the exchange brings, and each of those renews it for another
// "sync_timeout"; it ends with that many atoms, the peer's SYNCED_CHAIN, CHAIN_MISS or ERROR, or
// the time. Without a summary atoms renew nothing. At most c_asked_max peers, the stalest
// dropped first.
constexpr size_t c_asked_max = 256;
struct asked_rec {
    uint64_t last = 0;                 // the request, or the last atom of the exchange
    uint64_t atoms_left = 0;           // announced by the summary and not yet taken
    bool announced = false;            // a summary came
};
std::mutex s_asked_mutex;
std::map<std::pair<uint64_t, uint64_t>, asked_rec> s_asked;

// True while the peer's exchange is open, and one of its atoms taken.
bool s_asked_take_atom(uint64_t a_addr, uint64_t a_net_id)
{
    std::lock_guard<std::mutex> l_lock(s_asked_mutex);
    auto l_it = s_asked.find({a_addr, a_net_id});
    if (l_it == s_asked.end())
        return false;
    asked_rec &r = l_it->second;
    uint64_t l_now = s_now_ms();
    if (l_now > r.last + s_timeout_ms() || (r.announced && !r.atoms_left)) {
        s_asked.erase(l_it);
        return false;
    }
    if (r.announced) {
        r.atoms_left--;
        r.last = l_now;
    }
    return true;
}

// The peer's summary: how many atoms its exchange brings (only while one is open). An answer
// this node asked for: the peer's link carried useful work (its streams here are proven).
void s_asked_summary(uint64_t a_addr, uint64_t a_net_id, const zyr_chain_ch_summary_t &a_sum)
{
    {
        std::lock_guard<std::mutex> l_lock(s_asked_mutex);
        auto l_it = s_asked.find({a_addr, a_net_id});
        if (l_it == s_asked.end() || l_it->second.announced || s_now_ms() > l_it->second.last + s_timeout_ms())
            return;
        l_it->second.announced = true;
        l_it->second.atoms_left = a_sum.num_last >= a_sum.num_cur ? a_sum.num_last - a_sum.num_cur + 1 : 0;
    }
    zyr_stream_server_node_useful(a_addr);
}

// The peer ended its exchange. With a_answer (its SYNCED_CHAIN, or the CHAIN_MISS that tells
// where its chain stands) an exchange still open is answered as this node asked: useful work of
// its link. An unasked one, or one past its time, proves nothing.
void s_asked_end(uint64_t a_addr, uint64_t a_net_id, bool a_answer = false)
{
    bool l_asked = false;
    {
        std::lock_guard<std::mutex> l_lock(s_asked_mutex);
        auto l_it = s_asked.find({a_addr, a_net_id});
        if (l_it == s_asked.end())
            return;
        l_asked = s_now_ms() <= l_it->second.last + s_timeout_ms();
        s_asked.erase(l_it);
    }
    if (a_answer && l_asked)
        zyr_stream_server_node_useful(a_addr);
}

std::string s_hash_text(const zyr_hash_fast_t *h)
{
    static const char c_hex[] = "0123456789ABCDEF";
    std::string t = "0x";
    for (int i = 0; i < 32; i++) {
        uint8_t b = h ? h->raw[i] : 0;
        t += c_hex[b >> 4];
        t += c_hex[b & 15];
    }
    return t;
}

std::string s_addr_text(uint64_t a)
{
    zyr_stream_node_addr_t n;
    n.uint64 = a;
    return zyr_stream_node_addr_to_str_static_(n).s;
}

bool s_is_zero(const zyr_hash_fast_t &h)
{
    for (uint8_t b : h.raw)
        if (b)
            return false;
    return true;
}

zyr_chain_ch_t *s_rec(zyr_stream_ch_t *ch) { return ch ? (zyr_chain_ch_t *)ch->_inheritor : nullptr; }

uint64_t s_remote(zyr_stream_ch_t *ch) { return ch && ch->stream ? ch->stream->node.uint64 : 0; }

zyr_proc_thread_t *s_proc_of(zyr_stream_ch_t *ch)
{
    if (ch && ch->stream_worker && ch->stream_worker->worker && ch->stream_worker->worker->proc_queue)
        return ch->stream_worker->worker->proc_queue;
    return zyr_proc_thread_get_auto();
}

// Writes on the channel (its worker), through the hook when one is set.
void s_write(zyr_stream_ch_t *ch, uint8_t type, uint64_t net_id, uint64_t chain_id, uint64_t cell_id,
             const void *data, size_t size, uint8_t version = 2)
{
    if (zyr_chain_ch_send_hook_t hook = s_send_hook.load()) {
        zyr_chain_ch_pkt_t *p = zyr_chain_ch_pkt_new(net_id, chain_id, cell_id, data, size, version);
        if (p)
            (void)hook(s_remote(ch), type, p, sizeof(zyr_chain_ch_pkt_hdr_t) + size);
        free(p);
        return;
    }
    (void)zyr_chain_ch_pkt_write_unsafe(ch, type, net_id, chain_id, cell_id, data, size, version);
}

// Sends by node address from any thread, through the hook when one is set.
int s_send(uint64_t addr, uint8_t type, uint64_t net_id, uint64_t chain_id, uint64_t cell_id, const void *data,
           size_t size, uint64_t num_plus1 = 0)
{
    if (zyr_chain_ch_send_hook_t hook = s_send_hook.load()) {
        zyr_chain_ch_pkt_t *p = zyr_chain_ch_pkt_new(net_id, chain_id, cell_id, data, size, 2);
        if (!p)
            return -1;
        if (num_plus1)
            zyr_chain_ch_pkt_set_num(&p->hdr, num_plus1 - 1);
        int rc = hook(addr, type, p, sizeof(zyr_chain_ch_pkt_hdr_t) + size);
        free(p);
        return rc;
    }
    zyr_stream_node_addr_t a;
    a.uint64 = addr;
    return zyr_chain_ch_pkt_send_by_addr(a, type, net_id, chain_id, cell_id, data, size, 2, num_plus1);
}

bool s_post(zyr_proc_thread_t *a_proc, zyr_proc_queue_callback_t a_cb, void *a_arg, void (*a_free)(void *))
{
    if (zyr_chain_ch_post_hook_t hook = s_post_hook.load(); hook && !hook())
        return false;
    return zyr_proc_thread_callback_add_pri_free(a_proc, a_cb, a_arg, ZYR_QUEUE_MSG_PRIORITY_NORMAL, a_free) == 0;
}

// A user of the context lets it go; the last one frees it, on its own thread. No other user is
// left then, nor can one come (only the channel queues sending steps, and it has let go), so
// nothing reads the context or the iterator beside it.
//
// Locks: letting the chain go takes only the holders' lock, for its count, and nothing under
// it. A chain's delete waits on that lock's condition (the lock free meanwhile) and is never
// run by a user of the context (the channel's worker or a processing thread), so this never
// waits for the delete, nor the delete for anything but this.
void s_unuse(sync_context *ctx)
{
    if (ctx->users.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    if (zyr_chain_t *c = ctx->chain) {
        if (ctx->iter && c->cb.callback_atom_iter_delete)
            c->cb.callback_atom_iter_delete(ctx->iter);
        zyr_chain_unhold(c);  // last: a delete waiting for it frees the chain
    }
    delete ctx;
}

// The channel's release of an exchange (processing thread), behind the steps queued before it.
bool s_release_cb(void *a_arg)
{
    s_unuse((sync_context *)a_arg);
    return false;
}

// A release or sending step that never ran because the processing threads ended first.
void s_dropped(void *a_arg) { s_unuse((sync_context *)a_arg); }

// Number on the wire of the iterator's current atom.
uint64_t s_num(const zyr_chain_atom_iter_t *it) { return it->cur_num + 1; }

void s_go_idle(zyr_chain_ch_t *rec);

void s_write_error(zyr_stream_ch_t *ch, uint64_t net_id, uint64_t chain_id, uint64_t cell_id, int error)
{
    zyr_chain_ch_t *rec = s_rec(ch);
    if (!rec) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "zyr_stream_ch_write_error_unsafe", __LINE__, "Sanity check error");
        return;
    }
    const char *t = zyr_chain_ch_error_type_to_str(error);
    s_write(ch, ZYR_CHAIN_CH_PKT_TYPE_ERROR, net_id, chain_id, cell_id, t, strlen(t) + 1);
    s_go_idle(rec);
}

bool s_chain_iter_step(sync_context *ctx);

// Sending step of a responder exchange (processing thread); true runs it again (the same user).
bool s_chain_iter_callback(void *a_arg)
{
    auto *ctx = (sync_context *)a_arg;
    if (s_chain_iter_step(ctx))
        return true;
    s_unuse(ctx);  // may free the context: the channel may have let go meanwhile
    return false;
}

// Queues a sending step, a user of the context (the channel's worker, which holds it too).
bool s_queue_step(sync_context *ctx)
{
    ctx->users.fetch_add(1, std::memory_order_relaxed);
    if (s_post(ctx->proc, s_chain_iter_callback, ctx, s_dropped))
        return true;
    ctx->users.fetch_sub(1, std::memory_order_relaxed);  // not the last: the channel holds it
    return false;
}

bool s_chain_iter_step(sync_context *ctx)
{
    uint16_t l_old = ctx->state.exchange(SYNC_SENDING);
    if (l_old == SYNC_STOPPED || zyr_chain_deleting(ctx->chain)) {
        ctx->state.store(SYNC_STOPPED);
        return false;
    }
    ctx->backlogged = false;
    // Waits for the peer to read (its acknowledgement or the timer goes on); whether the step
    // is to run again at once (it was made ready meanwhile).
    auto l_wait_for_reader = [ctx]() {
        ctx->backlogged = true;
        const uint16_t l_was = ctx->state.exchange(SYNC_WAIT_ACK);
        if (l_was == SYNC_STOPPED) {
            ctx->state.store(SYNC_STOPPED);
            return false;
        }
        return l_was == SYNC_READY;
    };
    zyr_chain_t *c = ctx->chain;
    int l_sent = 0, l_pack = s_pack_size.load();
    if (l_pack < 1)
        l_pack = 1;
    while (ctx->iter->cur && ctx->iter->cur_size && s_num(ctx->iter) <= ctx->allowed_num.load()) {
        if (!s_send_hook.load()) {
            zyr_stream_node_addr_t l_to;
            l_to.uint64 = ctx->remote_addr;
            size_t l_held = zyr_stream_out_held_by_addr(l_to);
            if (l_held == SIZE_MAX) {
                // The link is gone or closing: nothing more can reach the peer.
                ctx->state.store(SYNC_STOPPED);
                return false;
            }
            if (l_held > c_sync_backlog)
                return l_wait_for_reader();  // the peer has not read what it has
        }
        // Before it goes: its acknowledgement may come back before this step runs on.
        const uint64_t l_sent_before = ctx->sent_num.load();
        ctx->sent_num = s_num(ctx->iter);
        int rc = s_send(ctx->remote_addr, ZYR_CHAIN_CH_PKT_TYPE_CHAIN, ctx->net_id, ctx->chain_id, ctx->cell_id,
                        ctx->iter->cur, ctx->iter->cur_size, s_num(ctx->iter) + 1);
        if (s_debug_more)
            log_it(ZYR_LOG_DEBUG, "Out: CHAIN %s for net %s to destination %s with num %llu hash %s and size %zu",
                   c->name, c->net_name, s_addr_text(ctx->remote_addr).c_str(),
                   (unsigned long long)s_num(ctx->iter), s_hash_text(ctx->iter->cur_hash).c_str(),
                   (size_t)ctx->iter->cur_size);
        if (rc == -5 && !s_send_hook.load()) {
            // The node's links are full while closed ones free what they held: wait as for a
            // backlog, the atom not sent.
            ctx->sent_num = l_sent_before;
            return l_wait_for_reader();
        }
        if (rc != 0 && !s_send_hook.load()) {
            // Refused: the link is gone, or closed for holding too much.
            ctx->state.store(SYNC_STOPPED);
            return false;
        }
        ctx->last_activity = s_now();
        c->cb.callback_atom_iter_get(ctx->iter, 2, nullptr);
        if (!ctx->iter->cur) {
            l_old = ctx->state.exchange(SYNC_STOPPED);
            return l_old == SYNC_READY;
        }
        if (!ctx->iter->cur_size || s_num(ctx->iter) > ctx->num_last)
            break;
        l_old = ctx->state.exchange(SYNC_SENDING);
        if (l_old == SYNC_STOPPED) {
            ctx->state.store(SYNC_STOPPED);
            return false;
        }
        if (++l_sent >= l_pack)
            return true;
    }
    // The window is used up, or the chain ends here.
    if (ctx->iter->cur && ctx->iter->cur_size && s_num(ctx->iter) <= ctx->num_last) {
        l_old = ctx->state.exchange(SYNC_WAIT_ACK);
        if (l_old == SYNC_STOPPED) {
            ctx->state.store(SYNC_STOPPED);
            return false;
        }
        return l_old == SYNC_READY;
    }
    l_old = ctx->state.exchange(SYNC_STOPPED);
    return l_old == SYNC_READY;
}

bool s_timer_cb(void *a_arg);

void s_go_idle(zyr_chain_ch_t *rec)
{
    if (s_debug_more)
        log_it(ZYR_LOG_INFO, "Going to chain's stream channel STATE_IDLE");
    if (sync_context *ctx = rec->ctx) {
        rec->ctx = nullptr;
        ctx->state.store(SYNC_STOPPED);
        // Not queued: the channel lets go here. A step still queued or running ends at its
        // next look at the state and frees the context then; without one it goes now.
        if (!s_post(ctx->proc, s_release_cb, ctx, s_dropped))
            s_unuse(ctx);
    }
    if (rec->timer) {
        zyr_timerfd_delete_unsafe(rec->timer);
        rec->timer = nullptr;
        free(rec->timer_arg);
        rec->timer_arg = nullptr;
    }
    zyr_chain_ch_legacy_go_idle(rec);
}

void s_sync_timer_check(zyr_chain_ch_t *rec)
{
    if (sync_context *ctx = rec->ctx) {
        // A chain being deleted waits for this exchange: it ends now, its chain gone.
        bool l_gone = zyr_chain_deleting(ctx->chain);
        if (!l_gone && s_now() < ctx->last_activity.load() + s_sync_timeout.load())
            return;
        if (!l_gone)
            log_it(ZYR_LOG_ERROR, "Sync timeout for node %s with net 0x%016llx chain 0x%016llx cell 0x%016llx",
                   s_addr_text(ctx->remote_addr).c_str(), (unsigned long long)ctx->net_id,
                   (unsigned long long)ctx->chain_id, (unsigned long long)ctx->cell_id);
        const char *t = zyr_chain_ch_error_type_to_str(l_gone ? ZYR_CHAIN_CH_ERROR_CHAIN_NOT_FOUND
                                                              : ZYR_CHAIN_CH_ERROR_SYNC_TIMEOUT);
        s_write(rec->ch, ZYR_CHAIN_CH_PKT_TYPE_ERROR, ctx->net_id, ctx->chain_id, ctx->cell_id, t, strlen(t) + 1);
    } else if (rec->legacy) {
        if (zyr_chain_ch_legacy_alive(rec, s_sync_timeout.load()))
            return;
        zyr_chain_ch_legacy_timer_end(rec);
    }
    s_go_idle(rec);  // also ends a timer still set (the timer's own tick forgot it first)
}

// A running exchange of either protocol with traffic within the timeout.
bool s_exchange_alive(const zyr_chain_ch_t *rec)
{
    if (rec->ctx)
        return !zyr_chain_deleting(rec->ctx->chain) &&
               s_now() < rec->ctx->last_activity.load() + s_sync_timeout.load();
    return zyr_chain_ch_legacy_alive(rec, s_sync_timeout.load());
}

// A sending step that waits for its link to send what it holds runs again (once a second).
void s_resume_backlogged(zyr_chain_ch_t *rec)
{
    sync_context *ctx = rec->ctx;
    if (!ctx || !ctx->backlogged.load())
        return;
    uint16_t l_expected = SYNC_WAIT_ACK;
    if (ctx->state.compare_exchange_strong(l_expected, SYNC_READY))
        (void)s_queue_step(ctx);
}

bool s_timer_cb(void *a_arg)
{
    auto *ta = (timer_arg *)a_arg;
    zyr_stream_ch_t *ch = zyr_stream_ch_find_by_uuid_unsafe(ta->stream_worker, ta->uuid);
    zyr_chain_ch_t *rec = s_rec(ch);
    if (!ch || !rec) {
        if (ch)
            log_it(ZYR_LOG_ERROR, "Channel without chain, dump it");
        free(ta);
        return false;
    }
    if (s_exchange_alive(rec)) {
        s_resume_backlogged(rec);
        return true;
    }
    rec->timer = nullptr;  // ending: the reactor deletes a timer whose callback returns false
    rec->timer_arg = nullptr;
    s_sync_timer_check(rec);
    free(ta);
    return false;
}

bool s_sync_in_chains_callback(void *a_arg)
{
    auto *in = (atom_in *)a_arg;
    const zyr_chain_ch_pkt_hdr_t &h = in->pkt.hdr;
    size_t l_atom_size = in->size - sizeof(zyr_chain_ch_pkt_hdr_t);
    if (!l_atom_size) {
        log_it(ZYR_LOG_CRITICAL, "Proc thread received corrupted chain packet!");
        free(in);
        return false;
    }
    zyr_chain_ch_hold l_hold(h.net_id, h.chain_id);  // a network unloaded meanwhile waits for the addition
    zyr_chain_t *c = l_hold.chain;
    if (!c || !c->cb.callback_atom_add) {
        if (s_debug_more)
            log_it(ZYR_LOG_WARNING, "No chain found for ZYR_CHAIN_CH_PKT_TYPE_CHAIN");
        free(in);
        return false;
    }
    zyr_hash_fast_t l_hash;
    zyr_hash_fast(in->pkt.data, l_atom_size, &l_hash);
    // The intake record goes when this returns: the chain keeps its own copy of a new atom.
    int rc = c->cb.callback_atom_add(c, in->pkt.data, l_atom_size, &l_hash, true);
    const std::string l_ht = s_hash_text(&l_hash);
    switch (rc) {
    case ATOM_ACCEPT:
        if (s_debug_more)
            log_it(ZYR_LOG_INFO, "Accepted atom with hash %s for %s:%s", l_ht.c_str(), c->name, c->net_name);
        zyr_stream_server_node_useful(in->remote_addr);  // its link carried a block: proven
        if (auto *l_added = zyr_chain_net_hooks_get()->atom_added)
            l_added(c, in->pkt.data, l_atom_size, &l_hash);
        // The chain's new-block notifiers hear of it too (a validator records its earnings).
        if (!zyr_chain_tessal_block_taken(c, in->pkt.hdr.cell_id, &l_hash))
            zyr_chain_atom_notify(c, in->pkt.hdr.cell_id, &l_hash, in->pkt.data, l_atom_size);
        break;
    case ATOM_PASS:
        if (s_debug_more)
            log_it(ZYR_LOG_WARNING, "Atom with hash %s for %s:%s not accepted (code ATOM_PASS, already present)",
                   l_ht.c_str(), c->name, c->net_name);
        break;
    case ATOM_REJECT:
        if (s_debug_more)
            log_it(ZYR_LOG_WARNING, "Atom with hash %s for %s:%s rejected", l_ht.c_str(), c->name, c->net_name);
        break;
    case ATOM_THRESHOLD:
        if (s_debug_more)
            log_it(ZYR_LOG_INFO, "Thresholded atom with hash %s for %s:%s", l_ht.c_str(), c->name, c->net_name);
        break;
    case ATOM_FORK:
        if (s_debug_more)
            log_it(ZYR_LOG_WARNING, "Atom with hash %s for %s:%s added to a fork branch.", l_ht.c_str(), c->name,
                   c->net_name);
        break;
    default:
        log_it(ZYR_LOG_CRITICAL, "Wtf is this ret code? %d", rc);
        break;
    }
    if ((rc == ATOM_ACCEPT || rc == ATOM_PASS || rc == ATOM_FORK) && in->ack) {
        zyr_chain_ch_ack_t ack = {zyr_chain_ch_pkt_get_num(&h)};
        (void)s_send(in->remote_addr, ZYR_CHAIN_CH_PKT_TYPE_CHAIN_ACK, h.net_id, h.chain_id, h.cell_id, &ack,
                     sizeof(ack));
        if (s_debug_more)
            log_it(ZYR_LOG_DEBUG, "Out: CHAIN_ACK %s for net %s to destination %s with num %llu", c->name,
                   c->net_name, s_addr_text(in->remote_addr).c_str(), (unsigned long long)ack.num);
    }
    free(in);
    return false;
}

bool s_queue_atom_in(zyr_proc_thread_t *a_proc, uint64_t a_remote, uint8_t a_ack, const void *a_pkt, size_t a_size)
{
    auto *in = (atom_in *)malloc(offsetof(atom_in, pkt) + a_size);
    if (!in) {
        zyr_log_alloc_error();
        return false;
    }
    in->remote_addr = a_remote;
    in->ack = a_ack;
    in->size = a_size;
    memcpy(&in->pkt, a_pkt, a_size);
    if (!s_post(a_proc, s_sync_in_chains_callback, in, free)) {
        free(in);
        return false;
    }
    return true;
}

void s_gossip_payload_callback(const void *a_payload, size_t a_size, zyr_stream_node_addr_t a_sender)
{
    auto *p = (const zyr_chain_ch_pkt_t *)a_payload;
    if (!p || a_size <= sizeof(zyr_chain_ch_pkt_hdr_t) || (size_t)p->hdr.data_size + 32 != a_size) {
        log_it(ZYR_LOG_WARNING, "Incorrect chain GOSSIP packet size");
        return;
    }
    (void)s_queue_atom_in(zyr_proc_thread_get_auto(), a_sender.uint64, 0, a_payload, a_size);
}

void s_stream_ch_new(zyr_stream_ch_t *ch, void *) { zyr_chain_ch_channel_new(ch); }
void s_stream_ch_delete(zyr_stream_ch_t *ch, void *) { zyr_chain_ch_channel_delete(ch); }
bool s_stream_ch_packet_in(zyr_stream_ch_t *ch, void *a_arg)
{
    return zyr_chain_ch_packet_in(ch, (zyr_stream_ch_pkt_t *)a_arg);
}

// CHAIN_REQ of a requester: decide and answer, or start an exchange.
void s_chain_req(zyr_stream_ch_t *ch, zyr_chain_ch_t *rec, const zyr_chain_ch_pkt_hdr_t &h,
                 const zyr_chain_ch_sync_request_t &req)
{
    if (s_debug_more)
        log_it(ZYR_LOG_INFO, "In: CHAIN_REQ pkt: net 0x%016llx chain 0x%016llx cell 0x%016llx, hash from %s, num from %llu",
               (unsigned long long)h.net_id, (unsigned long long)h.chain_id, (unsigned long long)h.cell_id,
               s_hash_text(&req.hash_from).c_str(), (unsigned long long)req.num_from);
    if (rec->ctx || zyr_chain_ch_legacy_busy(rec)) {
        log_it(ZYR_LOG_WARNING, "Can't process CHAIN_REQ request cause already busy with synchronization");
        return s_write_error(ch, h.net_id, h.chain_id, h.cell_id, ZYR_CHAIN_CH_ERROR_SYNC_REQUEST_ALREADY_IN_PROCESS);
    }
    zyr_chain_ch_hold l_hold(h.net_id, h.chain_id);  // handed to the exchange, or let go on return
    zyr_chain_t *c = l_hold.chain;
    if (!c || c->cb.callback_load || !c->cb.callback_atom_iter_create || !c->cb.callback_count_atom) {
        log_it(ZYR_LOG_WARNING, "Not found valid chain with id 0x%016llx and net id 0x%016llx",
               (unsigned long long)h.chain_id, (unsigned long long)h.net_id);
        return s_write_error(ch, h.net_id, h.chain_id, h.cell_id, ZYR_CHAIN_CH_ERROR_CHAIN_NOT_FOUND);
    }
    // Served while the network is up: asked ONLINE through the link manager, or set ONLINE.
    auto *l_online = zyr_chain_net_hooks_get()->net_online;
    if (!zyr_link_manager_get_net_condition(h.net_id) && !(l_online && l_online(h.net_id))) {
        log_it(ZYR_LOG_WARNING, "Net id 0x%016llx is offline", (unsigned long long)h.net_id);
        return s_write_error(ch, h.net_id, h.chain_id, h.cell_id, ZYR_CHAIN_CH_ERROR_NET_IS_OFFLINE);
    }
    bool l_from_start = s_is_zero(req.hash_from);
    zyr_chain_atom_iter_t *it = c->cb.callback_atom_iter_create(c, h.cell_id, l_from_start ? nullptr : &req.hash_from);
    if (!it)
        return s_write_error(ch, h.net_id, h.chain_id, h.cell_id, ZYR_CHAIN_CH_ERROR_OUT_OF_MEMORY);
    uint64_t l_count = c->cb.callback_count_atom(c);
    enum { START, SYNCED, MISS } l_answer;
    if (l_from_start) {
        c->cb.callback_atom_iter_get(it, 0, nullptr);
        l_answer = it->cur ? START : SYNCED;
    } else if (it->cur) {
        uint64_t n = s_num(it);
        if (req.num_from == n && n < l_count)
            l_answer = START;
        else if (req.num_from >= n && n >= l_count)
            l_answer = SYNCED;
        else
            l_answer = MISS;
    } else if (l_count < req.num_from) {
        l_answer = SYNCED;
    } else {
        if (s_debug_more)
            log_it(ZYR_LOG_WARNING, "Requested atom with hash %s not found", s_hash_text(&req.hash_from).c_str());
        l_answer = MISS;
    }
    if (l_answer == SYNCED) {
        s_write(ch, ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN, h.net_id, h.chain_id, h.cell_id, nullptr, 0);
        if (s_debug_more)
            log_it(ZYR_LOG_DEBUG, "Out: SYNCED_CHAIN %s for net %s to destination %s", c->name, c->net_name,
                   s_addr_text(s_remote(ch)).c_str());
        c->cb.callback_atom_iter_delete(it);
        return;
    }
    if (l_answer == MISS) {
        c->cb.callback_atom_iter_get(it, ZYR_CHAIN_ITER_OP_LAST, nullptr);
        zyr_chain_ch_miss_info_t miss = {};
        miss.missed_hash = req.hash_from;
        if (it->cur && it->cur_hash) {
            miss.last_hash = *it->cur_hash;
            miss.last_num = s_num(it);
        }
        s_write(ch, ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS, h.net_id, h.chain_id, h.cell_id, &miss, sizeof(miss));
        if (s_debug_more)
            log_it(ZYR_LOG_INFO, "Out: CHAIN_MISS %s for net %s to source %s with hash missed %s, hash last %s and num last %llu",
                   c->name, c->net_name, s_addr_text(s_remote(ch)).c_str(), s_hash_text(&miss.missed_hash).c_str(),
                   s_hash_text(&miss.last_hash).c_str(), (unsigned long long)miss.last_num);
        c->cb.callback_atom_iter_delete(it);
        return;
    }
    zyr_chain_ch_summary_t sum = {};
    sum.num_cur = s_num(it);
    sum.num_last = l_count;
    auto *ctx = new (std::nothrow) sync_context();
    if (!ctx) {
        zyr_log_alloc_error();
        c->cb.callback_atom_iter_delete(it);
        return;
    }
    s_write(ch, ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY, h.net_id, h.chain_id, h.cell_id, &sum, sizeof(sum));
    if (s_debug_more)
        log_it(ZYR_LOG_DEBUG, "Out: CHAIN_SUMMARY %s for net %s to destination %s value %llu", c->name, c->net_name,
               s_addr_text(s_remote(ch)).c_str(), (unsigned long long)l_count);
    ctx->allowed_num = sum.num_cur + s_ack_window.load();
    ctx->iter = it;
    ctx->chain = l_hold.hand_over();  // let go by the exchange's release
    ctx->remote_addr = s_remote(ch);
    ctx->net_id = h.net_id;
    ctx->chain_id = h.chain_id;
    ctx->cell_id = h.cell_id;
    ctx->num_last = l_count;
    ctx->last_activity = s_now();
    ctx->proc = s_proc_of(ch);
    rec->ctx = ctx;
    rec->late_ack_credit = (int32_t)s_ack_window.load();
    if (!s_queue_step(ctx)) {
        log_it(ZYR_LOG_ERROR, "Can't queue the sending step for chain %s", c->name);
        return s_write_error(ch, h.net_id, h.chain_id, h.cell_id, ZYR_CHAIN_CH_ERROR_OUT_OF_MEMORY);
    }
    zyr_chain_ch_timer_start(ch, rec);
}

void s_chain_ack(zyr_stream_ch_t *ch, zyr_chain_ch_t *rec, const zyr_chain_ch_pkt_hdr_t &h, uint64_t num)
{
    if (s_debug_more) {
        zyr_chain_ch_hold l_hold(h.net_id, h.chain_id);  // its delete waits for the names read
        zyr_chain_t *c = l_hold.live();
        log_it(ZYR_LOG_DEBUG, "In: CHAIN_ACK %s for net %s from source %s with num %llu", c ? c->name : "(null)",
               c ? c->net_name : "(null)", s_addr_text(s_remote(ch)).c_str(), (unsigned long long)num);
    }
    if (sync_context *ctx = rec->ctx) {
        if (num == ctx->num_last) {
            s_write(ch, ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN, h.net_id, h.chain_id, h.cell_id, nullptr, 0);
            s_go_idle(rec);
            return;
        }
        ctx->last_activity = s_now();
        if (ctx->state.load() != SYNC_STOPPED) {
            // An atom not sent yet cannot have been read: the window opens from the last sent.
            uint64_t l_sent = ctx->sent_num.load();
            uint64_t l_allowed = (num < l_sent ? num : l_sent) + s_ack_window.load();
            if (l_allowed > ctx->num_last)
                l_allowed = ctx->num_last;
            if (l_allowed > ctx->allowed_num.load())  // the window never closes again
                ctx->allowed_num = l_allowed;
            uint16_t l_old = ctx->state.exchange(SYNC_READY);
            if (l_old == SYNC_STOPPED)
                ctx->state.store(SYNC_STOPPED);
            else if (l_old == SYNC_WAIT_ACK)
                (void)s_queue_step(ctx);
        }
        return;
    }
    if (rec->late_ack_credit >= 1) {
        rec->late_ack_credit--;
        if (s_debug_more)
            log_it(ZYR_LOG_DEBUG, "End of window wave");
        return;
    }
    log_it(ZYR_LOG_WARNING, "CHAIN_ACK: No active sync context");
    s_write_error(ch, h.net_id, h.chain_id, h.cell_id, ZYR_CHAIN_CH_ERROR_INCORRECT_SYNC_SEQUENCE);
}

bool s_chain_in(zyr_stream_ch_t *ch, const zyr_chain_ch_pkt_t *p, size_t a_size)
{
    zyr_guuid_t l_id = {p->hdr.net_id, 0};
    zyr_cluster_t *cl = zyr_cluster_find(&l_id);
    if (!cl) {
        log_it(ZYR_LOG_WARNING, "Can't find cluster with ID 0x%llX", (unsigned long long)p->hdr.net_id);
        s_write_error(ch, p->hdr.net_id, p->hdr.chain_id, p->hdr.cell_id, ZYR_CHAIN_CH_ERROR_CHAIN_PKT_DATA_SIZE);
        return false;
    }
    zyr_stream_node_addr_t l_from;
    l_from.uint64 = s_remote(ch);
    if (!zyr_cluster_member_find_unsafe(cl, &l_from) && !s_asked_take_atom(l_from.uint64, p->hdr.net_id)) {
        log_it(ZYR_LOG_WARNING, "Node with addr %s isn't a member of cluster %s", s_addr_text(l_from.uint64).c_str(),
               cl->mnemonic ? cl->mnemonic : "");
        return false;
    }
    if (s_debug_more) {
        zyr_hash_fast_t l_hash;
        zyr_hash_fast(p->data, a_size - 32, &l_hash);
        log_it(ZYR_LOG_INFO, "In: CHAIN pkt: atom hash %s, size %zd, net id %llu, chain id %llu, atom id %llu",
               s_hash_text(&l_hash).c_str(), (ssize_t)(a_size - 32), (unsigned long long)p->hdr.net_id,
               (unsigned long long)p->hdr.chain_id, (unsigned long long)zyr_chain_ch_pkt_get_num(&p->hdr));
    }
    (void)s_queue_atom_in(s_proc_of(ch), l_from.uint64, 1, p, a_size);
    return true;
}

bool s_size_ok(uint8_t type, size_t payload)
{
    switch (type) {
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ: return payload == sizeof(zyr_chain_ch_sync_request_t);
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY: return payload == sizeof(zyr_chain_ch_summary_t);
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_ACK: return payload == sizeof(zyr_chain_ch_ack_t);
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS: return payload == sizeof(zyr_chain_ch_miss_info_t);
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN: return payload >= 1 && payload <= ZYR_CHAIN_CH_PKT_ATOM_MAX;
    default: return true;
    }
}

const char *s_v2_name(uint8_t type)
{
    switch (type) {
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ: return "ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ";
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY: return "ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY";
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_ACK: return "ZYR_CHAIN_CH_PKT_TYPE_CHAIN_ACK";
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS: return "ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS";
    default: return zyr_chain_ch_pkt_type_to_str(type);
    }
}

}  // namespace

extern "C" int zyr_chain_ch_init(void)
{
    log_it(ZYR_LOG_NOTICE, "Chains exchange channel initialized");
    zyr_stream_ch_proc_add(ZYR_CHAIN_CH_ID, s_stream_ch_new, s_stream_ch_delete, s_stream_ch_packet_in, nullptr);
    zyr_chain_ch_pkt_set_request_notifier(zyr_chain_ch_note_request);
    s_sync_timeout = (uint32_t)_zyr_config_get_item_uint(g_config, "chain", "sync_timeout", 30);
    s_ack_window = (uint32_t)_zyr_config_get_item_uint(g_config, "chain", "sync_ack_window_size", 16);
    s_pack_size = (int16_t)_zyr_config_get_item_int(g_config, "chain", "pack_size", 10);
    s_debug_more = zyr_config_get_item_bool_default(g_config, "chain", "debug_more", false);
    zyr_chain_ch_set_debug_legacy(zyr_config_get_item_bool_default(g_config, "chain", "debug_legacy", false));
    return zyr_stream_ch_gossip_callback_add(ZYR_CHAIN_CH_ID, s_gossip_payload_callback);
}

extern "C" void zyr_chain_ch_set_limits(uint32_t sync_timeout_s, uint32_t ack_window, int16_t pack_size)
{
    s_sync_timeout = sync_timeout_s;
    s_ack_window = ack_window;
    s_pack_size = pack_size;
}

extern "C" uint32_t zyr_chain_ch_get_sync_timeout(void) { return s_sync_timeout.load(); }

extern "C" uint32_t zyr_chain_ch_get_ack_window(void) { return s_ack_window.load(); }

extern "C" bool zyr_chain_ch_link_up(uint64_t addr)
{
    if (s_send_hook.load())
        return true;
    zyr_stream_node_addr_t a;
    a.uint64 = addr;
    return addr && zyr_stream_find_by_addr(a, nullptr) != 0;
}

extern "C" int zyr_chain_ch_send_by_addr(uint64_t addr, uint8_t type, uint64_t net_id, uint64_t chain_id,
                                         uint64_t cell_id, const void *data, size_t size, uint64_t atom_num_plus1)
{
    return s_send(addr, type, net_id, chain_id, cell_id, data, size, atom_num_plus1);
}

extern "C" void zyr_chain_ch_set_send_hook(zyr_chain_ch_send_hook_t hook) { s_send_hook = hook; }

extern "C" void zyr_chain_ch_set_post_hook(zyr_chain_ch_post_hook_t hook) { s_post_hook = hook; }

extern "C" void zyr_chain_ch_note_request(uint64_t addr, uint64_t net_id)
{
    if (!addr)
        return;
    std::lock_guard<std::mutex> l_lock(s_asked_mutex);
    asked_rec l_rec;
    l_rec.last = s_now_ms();
    s_asked[{addr, net_id}] = l_rec;  // a new exchange
    while (s_asked.size() > c_asked_max) {
        auto l_stalest = s_asked.begin();
        for (auto l_it = s_asked.begin(); l_it != s_asked.end(); ++l_it)
            if (l_it->second.last < l_stalest->second.last)
                l_stalest = l_it;
        s_asked.erase(l_stalest);
    }
}

extern "C" void zyr_chain_ch_channel_new(zyr_stream_ch_t *ch)
{
    auto *rec = (zyr_chain_ch_t *)calloc(1, sizeof(zyr_chain_ch_t));
    if (!rec) {
        zyr_log_alloc_error();
        return;
    }
    rec->ch = ch;
    ch->_inheritor = rec;
    if (s_debug_more)
        log_it(ZYR_LOG_DEBUG, "[stm_ch_chain:%p] --- created chain:%p", (void *)ch, (void *)rec);
}

extern "C" void zyr_chain_ch_channel_delete(zyr_stream_ch_t *ch)
{
    zyr_chain_ch_t *rec = s_rec(ch);
    if (!rec)
        return;
    zyr_chain_ch_legacy_reap();
    s_go_idle(rec);
    if (s_debug_more)
        log_it(ZYR_LOG_DEBUG, "[stm_ch_chain:%p] --- deleted chain:%p", (void *)ch, (void *)rec);
    ch->_inheritor = nullptr;
    free(rec);
}

extern "C" bool zyr_chain_ch_busy(zyr_stream_ch_t *ch)
{
    zyr_chain_ch_t *rec = s_rec(ch);
    return rec && rec->ctx;
}

extern "C" void zyr_chain_ch_timer_tick(zyr_stream_ch_t *ch)
{
    zyr_chain_ch_legacy_reap();
    zyr_chain_ch_t *rec = s_rec(ch);
    if (!rec)
        return;
    if (s_exchange_alive(rec)) {
        s_resume_backlogged(rec);
        return;
    }
    s_sync_timer_check(rec);
}

extern "C" void zyr_stream_ch_write_error_unsafe(zyr_stream_ch_t *ch, uint64_t net_id, uint64_t chain_id,
                                                 uint64_t cell_id, int error)
{
    s_write_error(ch, net_id, chain_id, cell_id, error);
}

extern "C" bool zyr_chain_ch_packet_in(zyr_stream_ch_t *ch, zyr_stream_ch_pkt_t *pkt)
{
    zyr_chain_ch_legacy_reap();
    zyr_chain_ch_t *rec = s_rec(ch);
    if (!rec || rec->ch != ch || !pkt) {
        log_it(ZYR_LOG_ERROR, "No chain in channel, returning");
        return false;
    }
    size_t l_size = pkt->hdr.data_size;
    if (l_size < sizeof(zyr_chain_ch_pkt_hdr_t)) {
        log_it(ZYR_LOG_ERROR, "Corrupted packet: too small size %u, smaller then header size %zu", (unsigned)l_size,
               sizeof(zyr_chain_ch_pkt_hdr_t));
        return false;
    }
    auto *p = (const zyr_chain_ch_pkt_t *)pkt->data;
    zyr_chain_ch_pkt_hdr_t h;
    memcpy(&h, p, sizeof(h));
    size_t l_payload = l_size - sizeof(h);
    if (h.version != 1 && h.version != 2) {
        if (s_debug_more)
            log_it(ZYR_LOG_ATTENTION, "Unsupported protocol version %d, current version %d", h.version, 2);
        return false;
    }
    if (h.version == 2 && h.data_size != l_payload) {
        log_it(ZYR_LOG_WARNING, "Incorrect chain packet size %zu, expected %u", l_payload, h.data_size);
        return false;
    }
    uint8_t type = pkt->hdr.type;
    switch (type) {
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ:
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY:
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_ACK:
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS:
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN:
        if (!s_size_ok(type, l_payload)) {
            if (type == ZYR_CHAIN_CH_PKT_TYPE_CHAIN)
                log_it(ZYR_LOG_WARNING, "Incorrect data size %zu in packet %s", l_payload, "ZYR_CHAIN_CH_PKT_TYPE_CHAIN");
            else
                log_it(ZYR_LOG_WARNING, "%s: Wrong chain packet size %zd when expected %zd", s_v2_name(type),
                       (ssize_t)l_payload, (ssize_t)(type == ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ ? 40
                                                     : type == ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY ? 144
                                                     : type == ZYR_CHAIN_CH_PKT_TYPE_CHAIN_ACK ? 8 : 72));
            s_write_error(ch, h.net_id, h.chain_id, h.cell_id, ZYR_CHAIN_CH_ERROR_CHAIN_PKT_DATA_SIZE);
            return false;
        }
        break;
    default:
        break;
    }
    switch (type) {
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ: {
        zyr_chain_ch_sync_request_t req;
        memcpy(&req, p->data, sizeof(req));
        s_chain_req(ch, rec, h, req);
        return true;
    }
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_ACK: {
        zyr_chain_ch_ack_t ack;
        memcpy(&ack, p->data, sizeof(ack));
        s_chain_ack(ch, rec, h, ack.num);
        return true;
    }
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN:
        return s_chain_in(ch, p, l_size);
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY: {
        zyr_chain_ch_hold l_hold(h.net_id, h.chain_id);  // its delete waits for the hook and the log
        zyr_chain_t *c = l_hold.live();
        if (!c)
            return true;  // not a chain of ours (or one going): ignored
        zyr_chain_ch_summary_t sum;
        memcpy(&sum, p->data, sizeof(sum));
        s_asked_summary(s_remote(ch), h.net_id, sum);
        auto *l_raise = zyr_chain_net_hooks_get()->atom_count_raise;
        if (!l_raise || !l_raise(c, s_remote(ch), sum.num_last))
            return true;  // unasked, or not from the peer the chain is synchronised with
        if (s_debug_more)
            log_it(ZYR_LOG_DEBUG, "In: CHAIN_SUMMARY of %s for net %s from source %s with %llu atoms to sync from %llu to %llu",
                   c->name, c->net_name, s_addr_text(s_remote(ch)).c_str(),
                   (unsigned long long)(sum.num_last - sum.num_cur), (unsigned long long)sum.num_cur,
                   (unsigned long long)sum.num_last);
        return true;
    }
    case ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN: {
        s_asked_end(s_remote(ch), h.net_id, true);
        zyr_chain_ch_hold l_hold(h.net_id, h.chain_id);  // its delete waits for the log
        zyr_chain_t *c = l_hold.live();
        if (!c)
            return true;  // not a chain of ours (or one going): ignored
        log_it(ZYR_LOG_INFO, "In: SYNCED_CHAIN %s for net %s from source %s", c->name, c->net_name,
               s_addr_text(s_remote(ch)).c_str());
        return true;
    }
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS: {
        s_asked_end(s_remote(ch), h.net_id, true);
        zyr_chain_ch_miss_info_t l_miss;
        memcpy(&l_miss, p->data, sizeof(l_miss));
        // A peer whose chain is longer than this node's and does not hold its head is on
        // another branch: the network's synchronisation asks it next, stepping back until the
        // branches meet.
        if (auto *l_ahead = zyr_chain_net_hooks_get()->peer_ahead) {
            zyr_chain_ch_hold l_hold(h.net_id, h.chain_id);
            if (zyr_chain_t *c = l_hold.live(); c && c->cb.callback_count_atom && l_miss.last_num > c->cb.callback_count_atom(c))
                l_ahead(c, s_remote(ch));
        }
        if (s_debug_more) {
            zyr_chain_ch_miss_info_t miss = l_miss;
            zyr_chain_ch_hold l_hold(h.net_id, h.chain_id);  // its delete waits for the log
            zyr_chain_t *c = l_hold.live();
            log_it(ZYR_LOG_INFO, "In: CHAIN_MISS %s for net %s from source %s with hash missed %s, hash last %s and num last %llu",
                   c ? c->name : "(null)", c ? c->net_name : "(null)", s_addr_text(s_remote(ch)).c_str(),
                   s_hash_text(&miss.missed_hash).c_str(), s_hash_text(&miss.last_hash).c_str(),
                   (unsigned long long)miss.last_num);
        }
        return true;
    }
    case ZYR_CHAIN_CH_PKT_TYPE_ERROR: {
        if (l_payload >= 1 && p->data[l_payload - 1] == 0) {
            s_asked_end(s_remote(ch), h.net_id);
            const char *l_remote = ch->stream && ch->stream->esocket ? ch->stream->esocket->remote_addr_str : "";
            log_it(ZYR_LOG_WARNING, "In: from remote addr %s chain id 0x%016llx got error on his side: '%s'", l_remote,
                   (unsigned long long)h.chain_id, (const char *)p->data);
            s_go_idle(rec);
            return true;
        }
        log_it(ZYR_LOG_WARNING, "Incorrect format with data size %zu in packet %s", l_payload,
               "ZYR_CHAIN_CH_PKT_TYPE_ERROR");
        return false;
    }
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD:
    case ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS:
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ:
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_REQ:
    case ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB:
    case ZYR_CHAIN_CH_PKT_TYPE_SYNCED_GLOBAL_DB:
    case ZYR_CHAIN_CH_PKT_TYPE_CHAINS_NO_FREEZE:
    case ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB_NO_FREEZE:
    case ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN:
    case ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB:
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_START:
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_START:
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS:
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB:
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END:
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_END:
        return zyr_chain_ch_legacy_in(ch, rec, &h, type, p->data, l_payload);
    default:
        s_write_error(ch, h.net_id, h.chain_id, h.cell_id, ZYR_CHAIN_CH_ERROR_UNKNOWN_CHAIN_PKT_TYPE);
        return false;
    }
}

// ---- for the legacy exchange ----

void zyr_chain_ch_write(zyr_stream_ch_t *ch, uint8_t type, uint64_t net_id, uint64_t chain_id, uint64_t cell_id,
                        const void *data, size_t size, uint8_t version)
{
    s_write(ch, type, net_id, chain_id, cell_id, data, size, version);
}

void zyr_chain_ch_timer_start(zyr_stream_ch_t *ch, zyr_chain_ch_t *rec)
{
    if (rec->timer || !ch->stream_worker || !ch->stream_worker->worker || s_send_hook.load())
        return;
    auto *ta = (timer_arg *)malloc(sizeof(timer_arg));
    if (!ta)
        return;
    *ta = {ch->stream_worker, ch->uuid};
    if (!(rec->timer = zyr_timerfd_start_on_worker(ch->stream_worker->worker, 1000, s_timer_cb, ta)))
        free(ta);
    else
        rec->timer_arg = ta;
}

zyr_proc_thread_t *zyr_chain_ch_proc_of(zyr_stream_ch_t *ch) { return s_proc_of(ch); }

bool zyr_chain_ch_queue_atom_in(zyr_proc_thread_t *proc, uint64_t remote, uint8_t ack, const void *pkt, size_t size)
{
    return s_queue_atom_in(proc, remote, ack, pkt, size);
}

zyr_chain_ch_send_hook_t zyr_chain_ch_send_hook(void) { return s_send_hook.load(); }

bool zyr_chain_ch_post(zyr_proc_thread_t *proc, zyr_proc_queue_callback_t cb, void *arg, void (*a_free)(void *))
{
    return s_post(proc, cb, arg, a_free);
}
