// Channel 'C', the legacy (version 1) hash-list exchange of older peers, for chains and for the
// global-database records of a network's cluster. The node only answers: on a peer's request it
// lists what it holds, takes what the peer pushes, asks for the peer's list and pushes what is
// not on it.
//
// Invariants: a channel runs at most one exchange of either protocol; a context's state changes
// only by atomic exchange or compare-and-exchange, so that whoever finds it changed releases it:
// going idle releases a context no sending step holds (states 1, 2, 4, 6, 8, above 10), a
// sending step the one it holds (0, 3, 5, 7, 9, 10). The peer's hash table is written by the
// dispatcher in the receiving states and read by the sending step afterwards, never both at once.
// A chains exchange holds its chain (its delete waits) until the step that ends it, or the
// context's delete, has deleted the iterator; a chain being deleted ends its sending step, or,
// while the exchange waits for the peer (paused or receiving, no step queued), the channel's
// next tick. A sending step that cannot be queued leaves its context to no one: the context is
// freed where the queueing failed.
//
// Threads: the dispatcher, resuming and the release run on the channel's worker; the sending
// steps and the record intake on that worker's processing thread. For a channel made outside a
// stream (tests, fuzzing) the thread feeding the dispatcher stands for the worker: what a
// sending step ends waits in a list that the dispatcher frees on its next call.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <string>
#include <sys/types.h>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "chain/common/zyr_chain.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/sync/zyr_chain_ch_pvt.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_cluster.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"

#define LOG_TAG "zyr_chain_ch"

namespace {

enum : int32_t {
    LEGACY_STATE_IDLE = 0,
    LEGACY_STATE_PAUSED = 1,
    LEGACY_STATE_GDB_HASHES_IN = 2,
    LEGACY_STATE_GDB_HASHES_OUT = 3,
    LEGACY_STATE_GDB_RECORDS_IN = 4,
    LEGACY_STATE_GDB_RECORDS_OUT = 5,
    LEGACY_STATE_CHAIN_HASHES_IN = 6,
    LEGACY_STATE_CHAIN_HASHES_OUT = 7,
    LEGACY_STATE_ATOMS_IN = 8,
    LEGACY_STATE_ATOMS_OUT = 9,
    LEGACY_STATE_FAILED = 10,
};

constexpr size_t c_items_per_run = 100;
constexpr uint64_t c_pause_bytes = 131072;
constexpr size_t c_gdb_pkt_max = 16383;
constexpr uint64_t c_keep_alive_s = 3;
// The peer's list lives as long as the exchange: past this many hashes it is refused as
// memory the node will not give.
constexpr size_t c_remote_hashes_max = 1u << 20;

bool s_debug = false;

uint64_t s_now() { return zyr_clock_mono_ms() / 1000u; }  // seconds

struct hash_of {
    size_t operator()(const zyr_hash_fast_t &h) const
    {
        size_t v;
        memcpy(&v, h.raw, sizeof(v));
        return v;
    }
};
struct hash_eq {
    bool operator()(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b) const
    {
        return !memcmp(a.raw, b.raw, sizeof(a.raw));
    }
};

std::string s_hash_text(const zyr_hash_fast_t *h)
{
    char l_buf[ZYR_HASH_FAST_STR_SIZE] = "";
    zyr_chain_hash_fast_to_hex_str(h, l_buf);
    return l_buf;
}

std::string s_addr_text(uint64_t a)
{
    zyr_stream_node_addr_t n;
    n.uint64 = a;
    return zyr_stream_node_addr_to_str_static_(n).s;
}

}  // namespace

struct zyr_chain_ch_legacy_context {
    zyr_stream_worker_t *stream_worker = nullptr;
    uint32_t ch_uuid = 0;
    zyr_stream_ch_t *ch = nullptr;  // channels outside a stream: their record, while it lasts
    uint64_t peer = 0;              // the stream's node address
    uint64_t remote_addr = 0;       // the address the peer gave in its request (unverified)
    zyr_chain_ch_pkt_hdr_t request_hdr = {};
    std::atomic<int32_t> state{LEGACY_STATE_IDLE};
    bool is_gdb = false;
    std::unordered_map<zyr_hash_fast_t, uint32_t, hash_of, hash_eq> remote_hashes;
    zyr_chain_t *chain = nullptr;
    zyr_chain_atom_iter_t *iter = nullptr;
    zyr_global_db_legacy_list_t *list = nullptr;
    uint64_t sent_count = 0;
    std::atomic<uint64_t> last_activity{0};
    int32_t paused_state = 0;
    uint64_t bytes_since_pause = 0;
    zyr_proc_thread_t *proc = nullptr;

    ~zyr_chain_ch_legacy_context()
    {
        let_chain_go();
        zyr_global_db_legacy_list_delete(list);
    }
    // Deletes the iterator and lets the chain go (its delete may free it from then on).
    void let_chain_go()
    {
        if (!chain)
            return;
        if (iter && chain->cb.callback_atom_iter_delete)
            chain->cb.callback_atom_iter_delete(iter);
        iter = nullptr;
        zyr_chain_unhold(chain);
        chain = nullptr;
    }
};

namespace {

using legacy_ctx = zyr_chain_ch_legacy_context;

struct gdb_in {
    zyr_stream_worker_t *stream_worker;
    uint32_t ch_uuid;
    zyr_chain_ch_pkt_hdr_t hdr;
    uint64_t sender;
    bool single;
    std::vector<uint8_t> payload;
};

std::mutex s_orphans_lock;
// Contexts freed at the process's end, whatever is left in the list.
struct orphan_list : std::vector<legacy_ctx *> {
    ~orphan_list()
    {
        for (legacy_ctx *ctx : *this)
            delete ctx;
    }
};
orphan_list s_orphans;  // ended by a step on a channel outside a stream: freed at the next reaping
// Ended by a step after its channel's worker stopped: the channel may still name it while the
// worker deletes what it had, so it is kept to the end.
orphan_list s_late;

zyr_chain_ch_t *s_rec(zyr_stream_ch_t *ch) { return ch ? (zyr_chain_ch_t *)ch->_inheritor : nullptr; }

bool s_on_worker(const legacy_ctx *ctx) { return ctx->stream_worker && ctx->stream_worker->worker; }

zyr_events_socket_t *s_socket(zyr_stream_ch_t *ch) { return ch && ch->stream ? ch->stream->esocket : nullptr; }

// Frees the context; the channel, when it still has it, forgets it. The channel's worker.
void s_delete(legacy_ctx *ctx, zyr_stream_ch_t *ch)
{
    if (zyr_chain_ch_t *rec = s_rec(ch); rec && rec->legacy == ctx) {
        rec->legacy = nullptr;
        if (zyr_events_socket_t *es = s_socket(ch); es && es->callbacks.arg == ctx) {
            es->callbacks.write_finished_callback = nullptr;
            es->callbacks.arg = nullptr;
        }
    }
    delete ctx;
}

void s_release_cb(void *a_arg)
{
    auto *ctx = (legacy_ctx *)a_arg;
    s_delete(ctx, zyr_stream_ch_find_by_uuid_unsafe(ctx->stream_worker, ctx->ch_uuid));
}

// A sending step gives up its context: released on the channel's worker. Its chain goes at
// once: the context may wait for its worker (or the process's end) long after the chain.
void s_release(legacy_ctx *ctx)
{
    ctx->let_chain_go();
    std::lock_guard g(s_orphans_lock);
    if (!s_on_worker(ctx))
        s_orphans.push_back(ctx);
    else if (zyr_worker_loop_ended(ctx->stream_worker->worker))
        s_late.push_back(ctx);
    else
        zyr_worker_exec_callback_on(ctx->stream_worker->worker, s_release_cb, ctx);
}

// Packets of a sending step, queued to the channel's worker.
void s_send(legacy_ctx *ctx, uint8_t type, const void *data, size_t size)
{
    const zyr_chain_ch_pkt_hdr_t &h = ctx->request_hdr;
    if (zyr_chain_ch_send_hook_t hook = zyr_chain_ch_send_hook()) {
        if (zyr_chain_ch_pkt_t *p = zyr_chain_ch_pkt_new(h.net_id, h.chain_id, h.cell_id, data, size, 1)) {
            (void)hook(ctx->peer, type, p, sizeof(zyr_chain_ch_pkt_hdr_t) + size);
            free(p);
        }
        return;
    }
    if (ctx->stream_worker)
        (void)zyr_chain_ch_pkt_write_mt(ctx->stream_worker, ctx->ch_uuid, type, h.net_id, h.chain_id, h.cell_id, data,
                                        size, 1);
}

zyr_chain_ch_sync_request_legacy_t s_own_request()
{
    zyr_chain_ch_sync_request_legacy_t r = {};
    r.node_addr = g_node_addr.uint64;
    return r;
}

bool s_chains_step_cb(void *a_arg);
bool s_gdb_step_cb(void *a_arg);

// A sending step that never ran because the processing threads ended first: its exchange is
// released as the step would have released it.
void s_step_drop(void *a_arg)
{
    auto *ctx = (legacy_ctx *)a_arg;
    s_delete(ctx, ctx->ch);
}

bool s_queue_step(legacy_ctx *ctx)
{
    return zyr_chain_ch_post(ctx->proc, ctx->is_gdb ? s_gdb_step_cb : s_chains_step_cb, ctx, s_step_drop);
}

// The sending step of a context in a sending state, or, when it cannot be queued, no step will
// release the context: freed here (its chain let go), the peer told as before. The worker.
void s_queue_step_or_end(zyr_stream_ch_t *ch, legacy_ctx *ctx)
{
    if (s_queue_step(ctx))
        return;
    const zyr_chain_ch_pkt_hdr_t h = ctx->request_hdr;
    s_delete(ctx, ch);
    zyr_stream_ch_write_error_unsafe(ch, h.net_id, h.chain_id, h.cell_id, ZYR_CHAIN_CH_ERROR_OUT_OF_MEMORY);
}

// The channel is paused in state 1: back to the saved state and on with the sending step.
void s_resume(zyr_chain_ch_t *rec)
{
    legacy_ctx *ctx = rec ? rec->legacy : nullptr;
    int32_t l_paused = LEGACY_STATE_PAUSED;
    if (!ctx || !ctx->state.compare_exchange_strong(l_paused, ctx->paused_state))
        return;
    switch (ctx->paused_state) {
    case LEGACY_STATE_ATOMS_OUT:
    case LEGACY_STATE_CHAIN_HASHES_OUT:
    case LEGACY_STATE_GDB_RECORDS_OUT:
    case LEGACY_STATE_GDB_HASHES_OUT:
        ctx->bytes_since_pause = 0;
        s_queue_step_or_end(rec->ch, ctx);
        break;
    default:
        log_it(ZYR_LOG_ERROR, "Unexpected legacy sync context state %d", ctx->paused_state);
        break;
    }
}

// The socket's queued output has been written.
void s_stream_ch_io_complete(zyr_events_socket_t *a_es, void *a_arg)
{
    if (!a_arg) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "s_stream_ch_io_complete", __LINE__, "Sanity check error");
        return;
    }
    zyr_stream_t *l_stream = zyr_stream_get_from_es(a_es);
    zyr_stream_ch_t *ch = l_stream ? zyr_stream_ch_by_id_unsafe(l_stream, ZYR_CHAIN_CH_ID) : nullptr;
    s_resume(s_rec(ch));
}

struct pause_check {
    zyr_stream_worker_t *stream_worker;
    uint32_t ch_uuid;
};

// Queued behind the packets of the run that paused: when they have all left the socket at once,
// no write-finished call will follow, so the exchange resumes here.
void s_pause_check_cb(void *a_arg)
{
    auto *pc = (pause_check *)a_arg;
    zyr_stream_ch_t *ch = zyr_stream_ch_find_by_uuid_unsafe(pc->stream_worker, pc->ch_uuid);
    free(pc);
    zyr_events_socket_t *es = s_socket(ch);
    if (es && !es->buf_out_size)
        s_resume(s_rec(ch));
}

// The run stops for the socket to drain; false when the state had changed (the caller releases).
bool s_pause(legacy_ctx *ctx, int32_t a_state)
{
    ctx->paused_state = a_state;
    if (s_debug)
        log_it(ZYR_LOG_INFO, "Legacy sync paused with %llu bytes queued", (unsigned long long)ctx->bytes_since_pause);
    // Read first: once paused, the worker may free the context (going idle, its chain deleted).
    const pause_check l_check = {ctx->stream_worker, ctx->ch_uuid};
    const bool l_on_worker = s_on_worker(ctx);
    if (!ctx->state.compare_exchange_strong(a_state, LEGACY_STATE_PAUSED))
        return false;
    if (l_on_worker && !zyr_chain_ch_send_hook()) {
        if (auto *pc = (pause_check *)malloc(sizeof(pause_check))) {
            *pc = l_check;
            zyr_worker_exec_callback_on(l_check.stream_worker->worker, s_pause_check_cb, pc);
        }
    }
    return true;
}

void s_keep_alive(legacy_ctx *ctx, bool a_sent, uint8_t a_type, const char *a_text)
{
    if (a_sent || ctx->last_activity.load() + c_keep_alive_s >= s_now())
        return;
    s_send(ctx, a_type, nullptr, 0);
    if (s_debug)
        log_it(ZYR_LOG_INFO, "%s", a_text);
    ctx->last_activity = s_now();
}

// Chains sending step (processing thread): the node's hash list in state 7, its atoms in 9.
bool s_chains_step_cb(void *a_arg)
{
    auto *ctx = (legacy_ctx *)a_arg;
    int32_t l_state = ctx->state.load();
    if (l_state != LEGACY_STATE_CHAIN_HASHES_OUT && l_state != LEGACY_STATE_ATOMS_OUT) {
        s_release(ctx);
        return false;
    }
    if (zyr_chain_deleting(ctx->chain)) {  // its delete waits for this exchange
        ctx->state = LEGACY_STATE_FAILED;
        s_release(ctx);
        return false;
    }
    zyr_chain_t *c = ctx->chain;
    zyr_chain_atom_iter_t *it = ctx->iter;
    if (l_state == LEGACY_STATE_CHAIN_HASHES_OUT) {
        std::vector<zyr_chain_ch_update_element_t> l_list;
        try {
            l_list.reserve(c_items_per_run);
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
            ctx->state = LEGACY_STATE_FAILED;
            s_release(ctx);
            return false;
        }
        for (; it->cur; c->cb.callback_atom_iter_get(it, 2, nullptr)) {
            zyr_chain_ch_update_element_t e = {};
            if (it->cur_hash)
                e.hash = *it->cur_hash;
            else
                zyr_hash_fast(it->cur, it->cur_size, &e.hash);
            e.size = (uint32_t)it->cur_size;
            l_list.push_back(e);
            if (l_list.size() == c_items_per_run) {
                c->cb.callback_atom_iter_get(it, 2, nullptr);
                s_send(ctx, ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS, l_list.data(), l_list.size() * sizeof(l_list[0]));
                if (s_debug)
                    log_it(ZYR_LOG_INFO, "Out: ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS, %zu records", l_list.size());
                return true;
            }
        }
        if (!l_list.empty()) {
            s_send(ctx, ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS, l_list.data(), l_list.size() * sizeof(l_list[0]));
            if (s_debug)
                log_it(ZYR_LOG_INFO, "Out: ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS, %zu records", l_list.size());
        }
        if (s_debug)
            log_it(ZYR_LOG_INFO, "Out: %s", "ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END");
        zyr_chain_ch_sync_request_legacy_t r = s_own_request();
        s_send(ctx, ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END, &r, sizeof(r));
        log_it(ZYR_LOG_INFO, "Synchronized chain: items synchronized %llu", (unsigned long long)ctx->sent_count);
        c->cb.callback_atom_iter_get(it, 0, nullptr);
        int32_t l_expect = LEGACY_STATE_CHAIN_HASHES_OUT;
        if (!ctx->state.compare_exchange_strong(l_expect, LEGACY_STATE_ATOMS_IN))
            s_release(ctx);
        return false;
    }
    bool l_sent = false, l_pause = false;
    for (size_t n = 0; it->cur && n < c_items_per_run && !l_pause; n++) {
        zyr_hash_fast_t l_hash;
        if (it->cur_hash)
            l_hash = *it->cur_hash;
        else
            zyr_hash_fast(it->cur, it->cur_size, &l_hash);
        if (!ctx->remote_hashes.count(l_hash)) {
            s_send(ctx, ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD, it->cur, it->cur_size);
            if (s_debug)
                log_it(ZYR_LOG_INFO, "Out CHAIN pkt: atom hash %s (size %zd)", s_hash_text(&l_hash).c_str(),
                       (ssize_t)it->cur_size);
            ctx->bytes_since_pause += it->cur_size;
            ctx->sent_count++;
            ctx->last_activity = s_now();
            l_sent = true;
            l_pause = ctx->bytes_since_pause > c_pause_bytes;
        }
        c->cb.callback_atom_iter_get(it, 2, nullptr);
    }
    if (!it->cur && !l_pause) {
        if (s_debug)
            log_it(ZYR_LOG_INFO, "Out: %s", "ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS");
        zyr_chain_ch_sync_request_legacy_t r = s_own_request();
        if (ctx->state.load() == LEGACY_STATE_ATOMS_OUT)
            s_send(ctx, ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS, &r, sizeof(r));
        ctx->state = LEGACY_STATE_IDLE;
        s_release(ctx);
        return false;
    }
    s_keep_alive(ctx, l_sent, ZYR_CHAIN_CH_PKT_TYPE_CHAINS_NO_FREEZE, "Send one chain no freeze packet");
    if (l_pause) {
        if (!s_pause(ctx, LEGACY_STATE_ATOMS_OUT))
            s_release(ctx);
        return false;
    }
    return true;
}

// Sends the packed records as one GLOBAL_DB packet; true when the bytes since the last pause
// call for one.
bool s_send_records(legacy_ctx *ctx, const zyr_global_db_pkt_old_t *a_pkt, bool a_count_bytes)
{
    size_t l_len = ZYR_GLOBAL_DB_PKT_OLD_HDR_SIZE + a_pkt->elements_size;
    s_send(ctx, ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB, a_pkt, l_len);
    if (s_debug)
        log_it(ZYR_LOG_INFO, "Send one global_db packet len=%zu (rest=%zu/%zu items)", l_len,
               (size_t)ctx->list->remaining, (size_t)ctx->list->total_count);
    ctx->last_activity = s_now();
    if (!a_count_bytes)
        return false;
    ctx->bytes_since_pause += l_len;
    return ctx->bytes_since_pause > c_pause_bytes;
}

// Global-database sending step (processing thread): the record hash list in state 3, the
// records in 5.
bool s_gdb_step_cb(void *a_arg)
{
    auto *ctx = (legacy_ctx *)a_arg;
    int32_t l_state = ctx->state.load();
    if (l_state != LEGACY_STATE_GDB_HASHES_OUT && l_state != LEGACY_STATE_GDB_RECORDS_OUT) {
        s_release(ctx);
        return false;
    }
    zyr_global_db_legacy_list_t *l_list = ctx->list;
    zyr_list_t *l_items = zyr_global_db_legacy_list_get_multiple(l_list, c_items_per_run);
    if (!l_items) {
        zyr_chain_ch_sync_request_legacy_t r = s_own_request();
        if (l_state == LEGACY_STATE_GDB_HASHES_OUT) {
            if (s_debug)
                log_it(ZYR_LOG_INFO, "Out: %s", "ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_END");
            s_send(ctx, ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_END, &r, sizeof(r));
            l_list->current = l_list->groups;
            l_list->cursor = c_zyr_global_db_driver_hash_blank;
            l_list->remaining = l_list->total_count;
            int32_t l_expect = LEGACY_STATE_GDB_HASHES_OUT;
            if (!ctx->state.compare_exchange_strong(l_expect, LEGACY_STATE_GDB_RECORDS_IN))
                s_release(ctx);
            return false;
        }
        if (s_debug)
            log_it(ZYR_LOG_INFO, "Out: %s", "ZYR_CHAIN_CH_PKT_TYPE_SYNCED_GLOBAL_DB");
        if (ctx->state.load() == LEGACY_STATE_GDB_RECORDS_OUT)
            s_send(ctx, ZYR_CHAIN_CH_PKT_TYPE_SYNCED_GLOBAL_DB, &r, sizeof(r));
        log_it(ZYR_LOG_INFO, "Synchronized database: items synchronized %llu from %zu",
               (unsigned long long)ctx->sent_count, (size_t)l_list->total_count);
        ctx->state = LEGACY_STATE_IDLE;
        s_release(ctx);
        return false;
    }
    std::vector<const zyr_global_db_pkt_old_t *> l_records;
    for (zyr_list_t *l = l_items; l; l = l->next)
        l_records.push_back((const zyr_global_db_pkt_old_t *)l->data);
    l_list->remaining -= std::min<uint64_t>(l_list->remaining, l_records.size());
    auto l_hash = [](const zyr_global_db_pkt_old_t *p) {
        zyr_hash_fast_t h;
        zyr_hash_fast(p->data, p->elements_size, &h);
        return h;
    };
    if (l_state == LEGACY_STATE_GDB_HASHES_OUT) {
        std::vector<zyr_chain_ch_update_element_t> l_elements;
        for (const zyr_global_db_pkt_old_t *p : l_records)
            l_elements.push_back({l_hash(p), (uint32_t)p->elements_size});
        s_send(ctx, ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB, l_elements.data(),
               l_elements.size() * sizeof(l_elements[0]));
        if (s_debug)
            log_it(ZYR_LOG_INFO, "Out: %s, %zu records", "ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB", l_elements.size());
        zyr_list_free_full(l_items, free);
        return true;
    }
    zyr_global_db_pkt_old_t *l_out = nullptr;
    bool l_pause = false, l_sent = false;
    for (const zyr_global_db_pkt_old_t *p : l_records) {
        if (ctx->remote_hashes.count(l_hash(p)))
            continue;
        if (l_out && ZYR_GLOBAL_DB_PKT_OLD_HDR_SIZE + l_out->elements_size + p->elements_size > c_gdb_pkt_max) {
            l_pause |= s_send_records(ctx, l_out, true);
            l_sent = true;
            free(l_out);
            l_out = nullptr;
        }
        zyr_global_db_pkt_old_t *l_grown = zyr_global_db_pkt_pack_old(l_out, p);
        if (!l_grown) {
            free(l_out);
            zyr_list_free_full(l_items, free);
            ctx->state = LEGACY_STATE_FAILED;
            s_release(ctx);
            return false;
        }
        l_out = l_grown;
        ctx->sent_count++;
    }
    if (l_out) {
        s_send_records(ctx, l_out, false);
        l_sent = true;
        free(l_out);
    }
    zyr_list_free_full(l_items, free);
    s_keep_alive(ctx, l_sent, ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB_NO_FREEZE, "Send one GlobalDB no freeze packet");
    if (l_pause) {
        if (!s_pause(ctx, LEGACY_STATE_GDB_RECORDS_OUT))
            s_release(ctx);
        return false;
    }
    return true;
}

// Record intake (processing thread): a peer's GLOBAL_DB packet into the database.
bool s_gdb_in_pkt_proc_callback(void *a_arg)
{
    auto *in = (gdb_in *)a_arg;
    size_t l_count = 0;
    zyr_store_obj_t *l_objs = zyr_global_db_pkt_deserialize_old((const zyr_global_db_pkt_old_t *)in->payload.data(),
                                                                in->payload.size(), &l_count);
    in->payload.clear();
    if (!l_objs || !l_count) {
        log_it(ZYR_LOG_WARNING, "Deserialization of legacy global DB packet failed");
    } else {
        zyr_stream_node_addr_t l_sender;
        l_sender.uint64 = in->sender;
        bool l_ok = true;
        for (size_t i = 0; i < l_count && l_ok; i++)
            l_ok = zyr_global_db_ch_check_store_obj(&l_objs[i], l_sender);
        if (l_ok) {
            if (in->single && l_count == 1)
                l_objs[0].flags |= ZYR_GLOBAL_DB_RECORD_NEW;
            // Mempool records: the link they came over, before the mempool may read them (only
            // those a pass will read: of a chain this node has, under a datum hash).
            for (size_t i = 0; i < l_count; i++)
                if (!(l_objs[i].flags & ZYR_GLOBAL_DB_RECORD_DEL) &&
                    zyr_chain_mempool_arrival_note_fits(l_objs[i].group, l_objs[i].key))
                    zyr_chain_mempool_arrival_note(l_objs[i].group, l_objs[i].key, l_sender.uint64);
            (void)zyr_global_db_set_raw_sync(l_objs, l_count);
        }
    }
    zyr_store_obj_free(l_objs, l_count);
    delete in;
    return false;
}

void s_queue_gdb_in(zyr_stream_ch_t *ch, const zyr_chain_ch_pkt_hdr_t *h, const uint8_t *data, size_t payload,
                    bool a_single)
{
    auto *in = new (std::nothrow) gdb_in();
    if (in) {
        try {
            in->payload.assign(data, data + payload);
        } catch (const std::bad_alloc &) {
            delete in;
            in = nullptr;
        }
    }
    if (!in) {
        zyr_log_alloc_error();
        zyr_stream_ch_write_error_unsafe(ch, h->net_id, h->chain_id, h->cell_id, ZYR_CHAIN_CH_ERROR_OUT_OF_MEMORY);
        return;
    }
    in->stream_worker = ch->stream_worker;
    in->ch_uuid = ch->uuid;
    in->hdr = *h;
    in->sender = ch->stream ? ch->stream->node.uint64 : 0;
    in->single = a_single;
    if (!zyr_chain_ch_post(zyr_chain_ch_proc_of(ch), s_gdb_in_pkt_proc_callback, in,
                           [](void *a) { delete (gdb_in *)a; }))
        delete in;
}

legacy_ctx *s_context_create(zyr_stream_ch_t *ch)
{
    zyr_chain_ch_t *rec = s_rec(ch);
    if (!rec) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "s_legacy_sync_context_create", __LINE__, "Sanity check error");
        return nullptr;
    }
    auto *ctx = new (std::nothrow) legacy_ctx();
    if (!ctx) {
        zyr_log_alloc_error();
        return nullptr;
    }
    ctx->last_activity = s_now();
    ctx->stream_worker = ch->stream_worker;
    ctx->ch_uuid = ch->uuid;
    ctx->ch = ch;
    ctx->peer = ch->stream ? ch->stream->node.uint64 : 0;
    ctx->proc = zyr_chain_ch_proc_of(ch);
    zyr_chain_ch_timer_start(ch, rec);
    if (zyr_events_socket_t *es = s_socket(ch)) {
        es->callbacks.write_finished_callback = s_stream_ch_io_complete;
        es->callbacks.arg = ctx;
    }
    if (ctx->stream_worker && ctx->stream_worker->worker &&
        ctx->stream_worker->worker->stream_worker != (void *)ch->stream_worker)
        log_it(ZYR_LOG_CRITICAL, "Corrupted stream worker %p", (void *)ctx->stream_worker);
    return ctx;
}

bool s_busy(const zyr_chain_ch_t *rec) { return rec->ctx || zyr_chain_ch_legacy_busy(rec); }

// A chains exchange that waits for the peer (paused, or in a receiving state) holds a chain
// whose delete has begun. Only then is no sending step queued or running, so nothing on
// another thread writes the context's chain; the step that gave the context up changed the
// state last (an atomic exchange, read here), so its writes are seen. In a sending state the
// step itself sees the delete and ends the exchange. The worker.
bool s_chain_going(const legacy_ctx *ctx)
{
    switch (ctx->state.load()) {
    case LEGACY_STATE_PAUSED:
    case LEGACY_STATE_CHAIN_HASHES_IN:
    case LEGACY_STATE_ATOMS_IN:
        return zyr_chain_deleting(ctx->chain);
    default:
        return false;
    }
}

// An exchange its sending step has ended waits on the worker's queue for its release; the
// channel lets go of it at once, so the peer's next request is not taken for a second one.
void s_forget_ended(zyr_chain_ch_t *rec)
{
    legacy_ctx *ctx = rec->legacy;
    if (!ctx || zyr_chain_ch_legacy_busy(rec))
        return;
    rec->legacy = nullptr;
    ctx->ch = nullptr;
}

void s_chains_req(zyr_stream_ch_t *ch, zyr_chain_ch_t *rec, const zyr_chain_ch_pkt_hdr_t *h)
{
    auto l_error = [&](int a_code) { zyr_stream_ch_write_error_unsafe(ch, h->net_id, h->chain_id, h->cell_id, a_code); };
    if (!zyr_link_manager_get_net_condition(h->net_id)) {
        log_it(ZYR_LOG_WARNING, "Net id 0x%016llx is offline", (unsigned long long)h->net_id);
        return l_error(ZYR_CHAIN_CH_ERROR_NET_IS_OFFLINE);
    }
    if (s_busy(rec)) {
        log_it(ZYR_LOG_WARNING, "Can't process UPDATE_CHAINS request because its already busy with syncronization");
        return l_error(ZYR_CHAIN_CH_ERROR_SYNC_REQUEST_ALREADY_IN_PROCESS);
    }
    zyr_chain_ch_hold l_hold(h->net_id, h->chain_id);  // handed to the context, or let go on return
    zyr_chain_t *c = l_hold.chain;
    if (!c || !c->cb.callback_atom_iter_create || !c->cb.callback_atom_iter_get || !c->cb.callback_atom_iter_delete) {
        log_it(ZYR_LOG_WARNING, "Requested chain not found");
        return l_error(ZYR_CHAIN_CH_ERROR_CHAIN_NOT_FOUND);
    }
    zyr_chain_atom_iter_t *it = c->cb.callback_atom_iter_create(c, h->cell_id, nullptr);
    if (!it) {
        log_it(ZYR_LOG_ERROR, "Can't create legacy atom iterator");
        return l_error(ZYR_CHAIN_CH_ERROR_OUT_OF_MEMORY);
    }
    legacy_ctx *ctx = s_context_create(ch);
    if (!ctx) {
        log_it(ZYR_LOG_ERROR, "Can't create sychronization context");
        c->cb.callback_atom_iter_delete(it);
        return l_error(ZYR_CHAIN_CH_ERROR_OUT_OF_MEMORY);
    }
    c->cb.callback_atom_iter_get(it, 0, nullptr);
    ctx->chain = l_hold.hand_over();  // let go by the context
    ctx->iter = it;
    ctx->request_hdr = *h;
    ctx->state = LEGACY_STATE_CHAIN_HASHES_OUT;
    rec->legacy = ctx;
    if (s_debug) {
        log_it(ZYR_LOG_DEBUG, "Sync out chains proc, requested chain %s for net %s from address %s (unverified)",
               c->name, c->net_name, s_addr_text(ctx->remote_addr).c_str());
        log_it(ZYR_LOG_INFO, "In: UPDATE_CHAINS_REQ pkt: net 0x%016llx chain 0x%016llx cell 0x%016llx",
               (unsigned long long)h->net_id, (unsigned long long)h->chain_id, (unsigned long long)h->cell_id);
        log_it(ZYR_LOG_INFO, "Out: UPDATE_CHAINS_START pkt: net %s chain %s cell 0x%016llX", c->net_name, c->name,
               (unsigned long long)h->cell_id);
    }
    zyr_chain_ch_write(ch, ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_START, h->net_id, h->chain_id, h->cell_id, nullptr, 0,
                       1);
    s_queue_step_or_end(ch, ctx);
}

void s_gdb_req(zyr_stream_ch_t *ch, zyr_chain_ch_t *rec, const zyr_chain_ch_pkt_hdr_t *h, const uint8_t *data)
{
    auto l_error = [&](int a_code) { zyr_stream_ch_write_error_unsafe(ch, h->net_id, h->chain_id, h->cell_id, a_code); };
    zyr_guuid_t l_id = {h->net_id, 0};
    zyr_cluster_t *l_cluster = zyr_cluster_find(&l_id);
    if (!l_cluster || !l_cluster->mnemonic) {
        log_it(ZYR_LOG_WARNING, "Net id 0x%016llx not found", (unsigned long long)h->net_id);
        return l_error(ZYR_CHAIN_CH_ERROR_NET_INVALID_ID);
    }
    if (!zyr_link_manager_get_net_condition(h->net_id)) {
        log_it(ZYR_LOG_WARNING, "Net id 0x%016llx is offline", (unsigned long long)h->net_id);
        return l_error(ZYR_CHAIN_CH_ERROR_NET_IS_OFFLINE);
    }
    if (s_busy(rec)) {
        log_it(ZYR_LOG_WARNING, "Can't process UPDATE_GLOBAL_DB request because its already busy with syncronization");
        return l_error(ZYR_CHAIN_CH_ERROR_SYNC_REQUEST_ALREADY_IN_PROCESS);
    }
    zyr_global_db_legacy_list_t *l_list = zyr_global_db_legacy_list_start(l_cluster->mnemonic);
    if (!l_list) {
        log_it(ZYR_LOG_ERROR, "Can't create legacy DB list");
        return l_error(ZYR_CHAIN_CH_ERROR_OUT_OF_MEMORY);
    }
    legacy_ctx *ctx = s_context_create(ch);
    if (!ctx) {
        log_it(ZYR_LOG_ERROR, "Can't create sychronization context");
        zyr_global_db_legacy_list_delete(l_list);
        return l_error(ZYR_CHAIN_CH_ERROR_OUT_OF_MEMORY);
    }
    zyr_chain_ch_sync_request_legacy_t l_req;
    memcpy(&l_req, data, sizeof(l_req));
    ctx->is_gdb = true;
    ctx->list = l_list;
    ctx->remote_addr = l_req.node_addr;
    ctx->request_hdr = *h;
    ctx->state = LEGACY_STATE_GDB_HASHES_OUT;
    rec->legacy = ctx;
    if (s_debug) {
        log_it(ZYR_LOG_DEBUG, "Sync out gdb proc, requested %zu records from address %s (unverified)",
               (size_t)l_list->total_count, s_addr_text(ctx->remote_addr).c_str());
        log_it(ZYR_LOG_INFO, "In: UPDATE_GLOBAL_DB_REQ pkt: net 0x%016llx chain 0x%016llx cell 0x%016llx",
               (unsigned long long)h->net_id, (unsigned long long)h->chain_id, (unsigned long long)h->cell_id);
        log_it(ZYR_LOG_INFO, "Out: ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_START");
    }
    uint64_t l_own = g_node_addr.uint64;
    zyr_chain_ch_write(ch, ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_START, h->net_id, h->chain_id, h->cell_id, &l_own,
                       sizeof(l_own), 1);
    s_queue_step_or_end(ch, ctx);
}

// The peer's list into the table; false when the table cannot take it (the error is sent).
bool s_add_hashes(zyr_stream_ch_t *ch, legacy_ctx *ctx, const uint8_t *data, size_t payload, bool a_count_log)
{
    size_t l_total = payload / sizeof(zyr_chain_ch_update_element_t);
    unsigned l_added = 0;
    try {
        for (size_t i = 0; i < l_total; i++) {
            zyr_chain_ch_update_element_t e;
            memcpy(&e, data + i * sizeof(e), sizeof(e));
            if (ctx->remote_hashes.count(e.hash))
                continue;
            if (ctx->remote_hashes.size() >= c_remote_hashes_max)
                throw std::bad_alloc();
            ctx->remote_hashes.emplace(e.hash, (uint32_t)e.size);
            l_added++;
        }
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        const zyr_chain_ch_pkt_hdr_t &h = ctx->request_hdr;
        zyr_stream_ch_write_error_unsafe(ch, h.net_id, h.chain_id, h.cell_id, ZYR_CHAIN_CH_ERROR_OUT_OF_MEMORY);
        return false;
    }
    if (a_count_log && s_debug)
        log_it(ZYR_LOG_INFO, "In: Added %u from %u remote atom hash in list", l_added, (unsigned)l_total);
    return true;
}

// The payload a legacy packet must carry.
bool s_size_ok(uint8_t type, const uint8_t *data, size_t payload)
{
    switch (type) {
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD: return payload >= 1 && payload <= 262176;
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ: return payload == 0;
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_REQ:
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END:
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_END: return payload == sizeof(zyr_chain_ch_sync_request_legacy_t);
    case ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN:
    case ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB: return payload == sizeof(uint64_t);
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS:
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB:
        return payload % sizeof(zyr_chain_ch_update_element_t) == 0 && payload <= 65535;
    case ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB: {
        if (payload < ZYR_GLOBAL_DB_PKT_OLD_HDR_SIZE)
            return false;
        uint64_t l_size;
        memcpy(&l_size, data + 8, sizeof(l_size));
        return l_size <= payload && l_size + ZYR_GLOBAL_DB_PKT_OLD_HDR_SIZE == payload;
    }
    default: return true;
    }
}

const char *s_short_name(uint8_t type)
{
    switch (type) {
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD: return "CHAIN_OLD";
    case ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS: return "SYNCED_CHAINS";
    case ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN: return "FIRST_CHAIN";
    case ZYR_CHAIN_CH_PKT_TYPE_CHAINS_NO_FREEZE: return "CHAINS_NO_FREEZE";
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_START: return "UPDATE_CHAINS_START";
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS: return "UPDATE_CHAINS";
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END: return "UPDATE_CHAINS_END";
    case ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB: return "FIRST_GLOBAL_DB";
    case ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB: return "GLOBAL_DB";
    case ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB_NO_FREEZE: return "GLOBAL_DB_NO_FREEZE";
    case ZYR_CHAIN_CH_PKT_TYPE_SYNCED_GLOBAL_DB: return "SYNCED_GLOBAL_DB";
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_START: return "UPDATE_GLOBAL_DB_START";
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB: return "UPDATE_GLOBAL_DB";
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_END: return "UPDATE_GLOBAL_DB_END";
    default: return "UNKNOWN";
    }
}

// The state each packet of a running exchange needs.
int32_t s_required_state(uint8_t type)
{
    switch (type) {
    case ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN:
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD:
    case ZYR_CHAIN_CH_PKT_TYPE_CHAINS_NO_FREEZE:
    case ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS: return LEGACY_STATE_ATOMS_IN;
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_START:
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS:
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END: return LEGACY_STATE_CHAIN_HASHES_IN;
    case ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB:
    case ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB:
    case ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB_NO_FREEZE:
    case ZYR_CHAIN_CH_PKT_TYPE_SYNCED_GLOBAL_DB: return LEGACY_STATE_GDB_RECORDS_IN;
    default: return LEGACY_STATE_GDB_HASHES_IN;  // the UPDATE_GLOBAL_DB packets
    }
}

// A packet of a running exchange, in the state it needs, on the worker.
void s_in_sequence(zyr_stream_ch_t *ch, legacy_ctx *ctx, const zyr_chain_ch_pkt_hdr_t *h,
                   uint8_t type, const uint8_t *data, size_t payload)
{
    const zyr_chain_ch_pkt_hdr_t &r = ctx->request_hdr;
    zyr_chain_ch_sync_request_legacy_t l_own_req = s_own_request();
    uint64_t l_own = g_node_addr.uint64;
    auto l_ids = [](const zyr_chain_ch_pkt_hdr_t &a) {
        return std::make_tuple((unsigned long long)a.net_id, (unsigned long long)a.chain_id,
                               (unsigned long long)a.cell_id);
    };
    auto [l_net, l_chain, l_cell] = l_ids(*h);
    ctx->last_activity = s_now();
    switch (type) {
    case ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN:
    case ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB:
        if (s_debug) {
            auto [n, c, l] = l_ids(r);
            log_it(ZYR_LOG_INFO,
                   type == ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN
                       ? "In: FIRST_CHAIN data_size=%zu net 0x%016llx chain 0x%016llx cell 0x%016llx from address %s(unverified)"
                       : "In: FIRST_GLOBAL_DB data_size=%zu net 0x%016llx chain 0x%016llx cell 0x%016llx from address %s(unverified)",
                   (size_t)8, n, c, l, s_addr_text(ctx->remote_addr).c_str());
        }
        return;
    case ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD: {
        // The atom goes to the chain as a current CHAIN packet would, unacknowledged.
        std::vector<uint8_t> l_pkt(sizeof(zyr_chain_ch_pkt_hdr_t) + payload);
        zyr_chain_ch_pkt_hdr_t l_hdr = *h;
        l_hdr.data_size = (uint32_t)payload;
        memcpy(l_pkt.data(), &l_hdr, sizeof(l_hdr));
        memcpy(l_pkt.data() + sizeof(l_hdr), data, payload);
        (void)zyr_chain_ch_queue_atom_in(zyr_chain_ch_proc_of(ch), 0, 0, l_pkt.data(), l_pkt.size());
        if (s_debug) {
            zyr_hash_fast_t l_hash;
            zyr_hash_fast(data, payload, &l_hash);
            log_it(ZYR_LOG_INFO, "In: CHAIN_OLD pkt: atom hash %s (size %zd)", s_hash_text(&l_hash).c_str(),
                   (ssize_t)payload);
        }
        return;
    }
    case ZYR_CHAIN_CH_PKT_TYPE_CHAINS_NO_FREEZE:
    case ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB_NO_FREEZE:
        if (s_debug)
            log_it(ZYR_LOG_DEBUG, type == ZYR_CHAIN_CH_PKT_TYPE_CHAINS_NO_FREEZE ? "Chains no freeze packet detected"
                                                                                  : "Global DB no freeze packet detected");
        return;
    case ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS:
    case ZYR_CHAIN_CH_PKT_TYPE_SYNCED_GLOBAL_DB: {
        bool l_chains = type == ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS;
        if (s_debug)
            log_it(ZYR_LOG_INFO, l_chains ? "In:  SYNCED_CHAINS: net 0x%016llx chain 0x%016llx cell 0x%016llx"
                                          : "In:  SYNCED_GLOBAL_DB: net 0x%016llx chain 0x%016llx cell 0x%016llx",
                   l_net, l_chain, l_cell);
        ctx->state = l_chains ? LEGACY_STATE_CHAIN_HASHES_IN : LEGACY_STATE_GDB_HASHES_IN;
        if (s_debug)
            log_it(ZYR_LOG_INFO, l_chains ? "Out: UPDATE_CHAINS_REQ pkt" : "Out: UPDATE_GLOBAL_DB_REQ pkt");
        zyr_chain_ch_write(ch, l_chains ? ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ : ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_REQ,
                           r.net_id, r.chain_id, r.cell_id, &l_own_req, sizeof(l_own_req), 1);
        return;
    }
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_START:
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_START:
        if (s_debug)
            log_it(ZYR_LOG_INFO,
                   type == ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_START
                       ? "In: UPDATE_CHAINS_START pkt net 0x%016llx chain 0x%016llx cell 0x%016llx"
                       : "In: UPDATE_GLOBAL_DB_START pkt net 0x%016llx chain 0x%016llx cell 0x%016llx",
                   l_net, l_chain, l_cell);
        return;
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS:
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB: {
        bool l_chains = type == ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS;
        if (s_debug)
            log_it(ZYR_LOG_INFO, l_chains ? "In: UPDATE_CHAINS pkt data_size=%zu" : "In: UPDATE_GLOBAL_DB pkt data_size=%zu",
                   payload);
        (void)s_add_hashes(ch, ctx, data, payload, l_chains);
        return;
    }
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END:
    case ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_END: {
        bool l_chains = type == ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END;
        if (s_debug) {
            log_it(ZYR_LOG_INFO,
                   l_chains ? "In: UPDATE_CHAINS_END pkt with total count %d hashes"
                            : "In: UPDATE_GLOBAL_DB_END pkt with total count %d hashes",
                   (int)ctx->remote_hashes.size());
            log_it(ZYR_LOG_INFO, l_chains ? "Out: ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN" : "Out: ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB");
        }
        ctx->state = l_chains ? LEGACY_STATE_ATOMS_OUT : LEGACY_STATE_GDB_RECORDS_OUT;
        zyr_chain_ch_write(ch, l_chains ? ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN : ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB,
                           r.net_id, r.chain_id, r.cell_id, &l_own, sizeof(l_own), 1);
        s_queue_step_or_end(ch, ctx);
        return;
    }
    case ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB:
        s_queue_gdb_in(ch, h, data, payload, false);
        if (s_debug)
            log_it(ZYR_LOG_INFO, "In: GLOBAL_DB_OLD data_size=%zu", payload);
        return;
    default:
        return;
    }
}

// Atoms pushed by a peer reach the chain only from a node of the network, as current CHAIN
// packets do.
bool s_member(zyr_stream_ch_t *ch, uint64_t a_net_id)
{
    zyr_guuid_t l_id = {a_net_id, 0};
    zyr_cluster_t *cl = zyr_cluster_find(&l_id);
    zyr_stream_node_addr_t l_from;
    l_from.uint64 = ch->stream ? ch->stream->node.uint64 : 0;
    if (cl && zyr_cluster_member_find_unsafe(cl, &l_from))
        return true;
    log_it(ZYR_LOG_WARNING, "Node with addr %s isn't a member of cluster %s", s_addr_text(l_from.uint64).c_str(),
           cl && cl->mnemonic ? cl->mnemonic : "");
    return false;
}

}  // namespace

bool zyr_chain_ch_legacy_in(zyr_stream_ch_t *ch, zyr_chain_ch_t *rec, const zyr_chain_ch_pkt_hdr_t *h, uint8_t type,
                            const uint8_t *data, size_t payload)
{
    if (!s_size_ok(type, data, payload)) {
        log_it(ZYR_LOG_WARNING, "Incorrect data size %zu in packet %s", payload, zyr_chain_ch_pkt_type_to_str(type));
        zyr_stream_ch_write_error_unsafe(ch, h->net_id, h->chain_id, h->cell_id, ZYR_CHAIN_CH_ERROR_LEGACY_PKT_DATA_SIZE);
        return false;
    }
    s_forget_ended(rec);
    if (type == ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ) {
        s_chains_req(ch, rec, h);
        return true;
    }
    if (type == ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_REQ) {
        s_gdb_req(ch, rec, h, data);
        return true;
    }
    legacy_ctx *ctx = rec->legacy;
    if (!ctx && type == ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB) {
        uint32_t l_count;
        memcpy(&l_count, data + 16, sizeof(l_count));
        s_queue_gdb_in(ch, h, data, payload, l_count == 1);
        return true;
    }
    if (ctx && ctx->state.load() == s_required_state(type)) {
        if (type == ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD && !s_member(ch, h->net_id))
            return true;
        s_in_sequence(ch, ctx, h, type, data, payload);
        return true;
    }
    log_it(ZYR_LOG_WARNING, "Can't process %s packet cause synchronization sequence violation", s_short_name(type));
    if (type == ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB || (type == ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS && !ctx))
        return true;
    const zyr_chain_ch_pkt_hdr_t &ids = type == ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS ? ctx->request_hdr : *h;
    zyr_stream_ch_write_error_unsafe(ch, ids.net_id, ids.chain_id, ids.cell_id, ZYR_CHAIN_CH_ERROR_INCORRECT_SYNC_SEQUENCE);
    return true;
}

void zyr_chain_ch_legacy_go_idle(zyr_chain_ch_t *rec)
{
    legacy_ctx *ctx = rec->legacy;
    if (!ctx)
        return;
    int32_t l_old = ctx->state.exchange(LEGACY_STATE_IDLE);
    switch (l_old) {
    case LEGACY_STATE_IDLE:
    case LEGACY_STATE_GDB_HASHES_OUT:
    case LEGACY_STATE_GDB_RECORDS_OUT:
    case LEGACY_STATE_CHAIN_HASHES_OUT:
    case LEGACY_STATE_ATOMS_OUT:
    case LEGACY_STATE_FAILED:
        // Its sending step is queued or running and releases it.
        rec->legacy = nullptr;
        ctx->ch = nullptr;
        if (zyr_events_socket_t *es = s_socket(rec->ch); es && es->callbacks.arg == ctx) {
            es->callbacks.write_finished_callback = nullptr;
            es->callbacks.arg = nullptr;
        }
        break;
    default:
        s_delete(ctx, rec->ch);
        break;
    }
}

bool zyr_chain_ch_legacy_busy(const zyr_chain_ch_t *rec)
{
    if (!rec->legacy)
        return false;
    int32_t l_state = rec->legacy->state.load();
    return l_state != LEGACY_STATE_IDLE && l_state != LEGACY_STATE_FAILED;
}

bool zyr_chain_ch_legacy_alive(const zyr_chain_ch_t *rec, uint32_t timeout_s)
{
    return rec->legacy && !s_chain_going(rec->legacy) && s_now() < rec->legacy->last_activity.load() + timeout_s;
}

void zyr_chain_ch_legacy_timer_end(zyr_chain_ch_t *rec)
{
    legacy_ctx *ctx = rec->legacy;
    if (!ctx)
        return;
    const zyr_chain_ch_pkt_hdr_t &h = ctx->request_hdr;
    if (s_chain_going(ctx)) {
        // Going idle frees the context here (no step has it) and lets the chain go. Locks:
        // that takes only the holders' lock, briefly and with nothing under it; the chain's
        // delete waits on that lock's condition, the lock free meanwhile, on a thread other
        // than this worker (run here, it would wait for the tick it stops, as it documents),
        // so neither waits for the other.
        if (s_debug)
            log_it(ZYR_LOG_INFO, "Legacy sync of chain 0x%016llx ends: the chain is being deleted",
                   (unsigned long long)h.chain_id);
        const char *t = zyr_chain_ch_error_type_to_str(ZYR_CHAIN_CH_ERROR_CHAIN_NOT_FOUND);
        zyr_chain_ch_write(rec->ch, ZYR_CHAIN_CH_PKT_TYPE_ERROR, h.net_id, h.chain_id, h.cell_id, t, strlen(t) + 1, 2);
        return;
    }
    log_it(ZYR_LOG_ERROR, "Sync timeout for node %s (unverified) with net 0x%016llx chain 0x%016llx cell 0x%016llx",
           s_addr_text(ctx->remote_addr).c_str(), (unsigned long long)h.net_id, (unsigned long long)h.chain_id,
           (unsigned long long)h.cell_id);
    const char *t = zyr_chain_ch_error_type_to_str(ZYR_CHAIN_CH_ERROR_SYNC_TIMEOUT);
    zyr_chain_ch_write(rec->ch, ZYR_CHAIN_CH_PKT_TYPE_ERROR, h.net_id, h.chain_id, h.cell_id, t, strlen(t) + 1, 1);
}

void zyr_chain_ch_legacy_reap(void)
{
    std::vector<legacy_ctx *> l_done;
    {
        std::lock_guard g(s_orphans_lock);
        if (s_orphans.empty())
            return;
        l_done.swap(s_orphans);
    }
    for (legacy_ctx *ctx : l_done)
        s_delete(ctx, ctx->ch);
}

extern "C" void zyr_chain_ch_set_debug_legacy(bool on) { s_debug = on; }

extern "C" int zyr_chain_ch_legacy_state(zyr_stream_ch_t *ch)
{
    zyr_chain_ch_legacy_reap();
    zyr_chain_ch_t *rec = s_rec(ch);
    return rec && rec->legacy ? rec->legacy->state.load() : -1;
}

extern "C" void zyr_chain_ch_legacy_io_complete(zyr_stream_ch_t *ch) { s_resume(s_rec(ch)); }
