/*
 * Channel 'C' inside: the per-channel record and what the dispatcher (zyr_chain_ch.cpp) and
 * the legacy exchange (zyr_chain_ch_legacy.cpp) call of each other. Only these two files
 * include it.
 *
 * Threads: every function here runs on the channel's worker (for a channel made outside a
 * stream: the thread that feeds its dispatcher), except zyr_chain_ch_send_hook,
 * zyr_chain_ch_queue_atom_in and zyr_chain_ch_post, which any thread may call.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain.h"
#include "chain/node/sync/zyr_chain_ch.h"
#include "sdk/io/zyr_events.h"

struct zyr_chain_ch_sync_context;
struct zyr_chain_ch_legacy_context;

// A chain found by id and held (its delete waits) until this goes, or until hand_over() passes
// the hold to the exchange that lets it go later.
struct zyr_chain_ch_hold {
    zyr_chain_t *chain;
    zyr_chain_ch_hold(uint64_t a_net_id, uint64_t a_chain_id) : chain(zyr_chain_find_and_hold(a_net_id, a_chain_id)) {}
    ~zyr_chain_ch_hold() { zyr_chain_unhold(chain); }
    zyr_chain_ch_hold(const zyr_chain_ch_hold &) = delete;
    zyr_chain_ch_hold &operator=(const zyr_chain_ch_hold &) = delete;
    // The chain, or NULL when none was found or its delete has begun since: one going is not
    // this node's to act on any more.
    zyr_chain_t *live() const { return zyr_chain_deleting(chain) ? nullptr : chain; }
    zyr_chain_t *hand_over()
    {
        zyr_chain_t *c = chain;
        chain = nullptr;
        return c;
    }
};

struct zyr_chain_ch {
    zyr_stream_ch_t *ch;
    zyr_timerfd_t *timer;
    void *timer_arg;  // freed with the timer
    zyr_chain_ch_sync_context *ctx;
    int32_t late_ack_credit;
    zyr_chain_ch_legacy_context *legacy;
};

/* ---- the dispatcher's, for the legacy exchange ---- */

/* Writes a chain packet of that version on the channel, through the send hook when one is set. */
void zyr_chain_ch_write(zyr_stream_ch_t *ch, uint8_t type, uint64_t net_id, uint64_t chain_id, uint64_t cell_id,
                        const void *data, size_t size, uint8_t version);
/* Starts the channel's 1-second timer unless it runs (nothing for channels outside a stream). */
void zyr_chain_ch_timer_start(zyr_stream_ch_t *ch, zyr_chain_ch_t *rec);
/* The processing thread of the channel's worker (any one for channels outside a stream). */
zyr_proc_thread_t *zyr_chain_ch_proc_of(zyr_stream_ch_t *ch);
/* Queues an atom for the chain's intake (a copy of the whole chain packet); false when it
 * could not be queued. */
bool zyr_chain_ch_queue_atom_in(zyr_proc_thread_t *proc, uint64_t remote, uint8_t ack, const void *pkt,
                                size_t size);
/* The hook every sent packet goes to instead of the stream, or NULL. */
zyr_chain_ch_send_hook_t zyr_chain_ch_send_hook(void);
/* Queues work of the channel on a processing thread (a_free, which may be NULL, as
 * zyr_proc_thread_callback_add_pri_free takes it); false when it could not be queued, the
 * argument still the caller's. Everything the channel queues there goes through this. */
bool zyr_chain_ch_post(zyr_proc_thread_t *proc, zyr_proc_queue_callback_t cb, void *arg, void (*a_free)(void *));

/* ---- the legacy exchange's, for the dispatcher ---- */

/* A legacy packet that passed the common checks; the dispatcher's result. */
bool zyr_chain_ch_legacy_in(zyr_stream_ch_t *ch, zyr_chain_ch_t *rec, const zyr_chain_ch_pkt_hdr_t *hdr,
                            uint8_t type, const uint8_t *data, size_t payload);
/* Going idle: the record forgets its legacy exchange, released now or by its sending step. */
void zyr_chain_ch_legacy_go_idle(zyr_chain_ch_t *rec);
/* True while a legacy exchange runs (not one its sending step has ended). */
bool zyr_chain_ch_legacy_busy(const zyr_chain_ch_t *rec);
/* True while a legacy exchange runs, has seen traffic within the timeout and does not hold a
 * chain whose delete has begun while it waits for the peer (paused or receiving). */
bool zyr_chain_ch_legacy_alive(const zyr_chain_ch_t *rec, uint32_t timeout_s);
/* The timer ends a legacy exchange that is not alive (the caller goes idle): its chain being
 * deleted, a version 2 ERROR "CHAIN_NOT_FOUND" is sent (as for a request of a chain this node
 * does not have); otherwise its time-out is logged and a version 1 ERROR sent. */
void zyr_chain_ch_legacy_timer_end(zyr_chain_ch_t *rec);
/* Frees the exchanges that sending steps ended on channels outside a stream. */
void zyr_chain_ch_legacy_reap(void);
