// Stream channels: the procedure table, channel objects, channel packets and their fragments,
// cross-thread writes and packet notifiers, and the links' information (each stream of the list
// with its channels). See zyr_stream_ch.h.
#include "sdk/net/zyr_stream_ch.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <unordered_map>
#include <vector>

#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_stream_accounting.h"

#define LOG_TAG "zyr_stream_ch"

// The header is copied byte for byte between this struct and the packet buffer, so any change to
// its fields that alters the size stops the build here.
static_assert(sizeof(zyr_stream_ch_pkt_hdr_t) == ZYR_STREAM_CH_HDR_SIZE, "channel packet header is 16 bytes");
// The largest data piece of a FRAGMENT is ZYR_STREAM_CH_PKT_MAX bytes behind a fragment header;
// s_write_channel_pkt builds both in one buffer of ZYR_STREAM_PKT_SIZE_MAX bytes and relies on
// this bound instead of checking each copy.
static_assert(ZYR_STREAM_CH_PKT_MAX + ZYR_STREAM_FRAGMENT_HDR_SIZE <= ZYR_STREAM_PKT_SIZE_MAX, "fragments fit a packet");

namespace {

struct notifier {
    zyr_stream_ch_notify_callback_t callback;
    void *arg;
};
using notifier_list = std::vector<notifier>;
using channel_table = std::unordered_map<uint32_t, zyr_stream_ch_t *>;

// Indexed directly by the id, which as a uint8_t cannot leave the 256 slots. Channels keep a
// pointer to their slot for life, so the table must stay in static storage.
zyr_stream_ch_proc_t s_proc[256];
// Tells a registered id from an untouched slot, which a zeroed entry could not do for id 0 with no
// callbacks.
bool s_proc_set[256];
// One counter for the channels of every worker. The first channel gets uuid 0, so 0 is a usable
// uuid and cannot stand for "no channel".
std::atomic<uint32_t> s_ch_uuid{0};
// When set, successful notifier changes are logged too; refused ones are logged either way.
bool s_debug_more = false;

// Any direction other than ZYR_STREAM_CH_NOTIFY_PACKET_OUT selects the incoming list.
notifier_list *s_list(zyr_stream_ch_t *a_ch, int a_direction) {
    return (notifier_list *)(a_direction == ZYR_STREAM_CH_NOTIFY_PACKET_OUT ? a_ch->packet_out_notifiers
                                                                           : a_ch->packet_in_notifiers);
}

// Releases only what zyr_stream_ch_new allocated. What _inheritor points to belongs to the
// procedure, whose delete callback zyr_stream_ch_delete has run before the channel gets here.
void s_stream_ch_free(zyr_stream_ch_t *a_ch) {
    delete (notifier_list *)a_ch->packet_in_notifiers;
    delete (notifier_list *)a_ch->packet_out_notifiers;
    pthread_mutex_destroy(&a_ch->mutex);
    free(a_ch);
}

void s_stream_ch_free_callback(void *a_arg) { s_stream_ch_free((zyr_stream_ch_t *)a_arg); }

// Writes one channel packet (header already filled) as DATA, or as the FRAGMENT sequence.
size_t s_write_channel_pkt(zyr_stream_t *a_stream, const zyr_stream_ch_pkt_hdr_t *a_hdr, const uint8_t *a_data) {
    size_t l_data_size = a_hdr->data_size;
    // Each thread has its own buffer, so workers can build packets at the same time. It is
    // refilled for every fragment, which relies on zyr_stream_pkt_write_unsafe being done with the
    // bytes when it returns.
    static thread_local uint8_t l_buf[ZYR_STREAM_PKT_SIZE_MAX];
    // The limit includes the header: 16156 data bytes make 16172 and go out as one DATA packet,
    // while 16157 make 16173 and are fragmented.
    if (ZYR_STREAM_CH_HDR_SIZE + l_data_size <= ZYR_STREAM_CH_PKT_MAX) {
        memcpy(l_buf, a_hdr, ZYR_STREAM_CH_HDR_SIZE);
        if (l_data_size) memcpy(l_buf + ZYR_STREAM_CH_HDR_SIZE, a_data, l_data_size);
        return zyr_stream_pkt_write_unsafe(a_stream, ZYR_STREAM_PKT_DATA, l_buf, ZYR_STREAM_CH_HDR_SIZE + l_data_size);
    }
    uint32_t l_full = (uint32_t)(ZYR_STREAM_CH_HDR_SIZE + l_data_size);
    zyr_stream_fragment_pkt_t *l_frag = (zyr_stream_fragment_pkt_t *)l_buf;
    // The header travels alone in the first fragment.
    l_frag->size = ZYR_STREAM_CH_HDR_SIZE;
    l_frag->mem_shift = 0;
    // Every fragment repeats the size of the whole channel packet, header included, and mem_shift
    // gives its place in that whole.
    l_frag->full_size = l_full;
    memcpy(l_frag->data, a_hdr, ZYR_STREAM_CH_HDR_SIZE);
    size_t l_sent = zyr_stream_pkt_write_unsafe(a_stream, ZYR_STREAM_PKT_FRAGMENT, l_buf,
                                                ZYR_STREAM_FRAGMENT_HDR_SIZE + ZYR_STREAM_CH_HDR_SIZE);
    if (!l_sent) return 0;
    // With 40000 data bytes the full size is 40016: after the header at shift 0 come pieces of
    // 16172 at shift 16, 16172 at shift 16188 and 7656 at shift 32360, which ends exactly at
    // 40016.
    for (size_t l_off = 0; l_off < l_data_size;) {
        size_t l_piece = std::min<size_t>(ZYR_STREAM_CH_PKT_MAX, l_data_size - l_off);
        l_frag->size = (uint32_t)l_piece;
        l_frag->mem_shift = (uint32_t)(ZYR_STREAM_CH_HDR_SIZE + l_off);
        l_frag->full_size = l_full;
        memcpy(l_frag->data, a_data + l_off, l_piece);
        size_t l_n = zyr_stream_pkt_write_unsafe(a_stream, ZYR_STREAM_PKT_FRAGMENT, l_buf,
                                                 ZYR_STREAM_FRAGMENT_HDR_SIZE + l_piece);
        if (!l_n) return 0;  // the peer drops the rest of an incomplete message
        l_sent += l_n;
        l_off += l_piece;
    }
    return l_sent;
}

// What zyr_stream_ch_pkt_write_mt hands to the channel's worker. The channel is named by uuid and
// not by pointer, because it may be deleted before the record's turn comes. The record owns data,
// and s_write_msg_callback frees both.
struct write_msg {
    zyr_stream_worker_t *stream_worker;
    uint32_t ch_uuid;
    uint32_t flags;
    uint8_t type;
    void *data;
    size_t data_size;
    uint64_t es_uuid;  // the stream the copy's room was taken on
};

// The stream of a socket uuid on the current worker, or NULL.
zyr_stream_t *s_stream_here(uint64_t a_es_uuid) {
    // The lookup goes through the current worker's context, so it finds a stream only when run on
    // the worker that has its socket; on a thread that is no worker the result is NULL. Unlike
    // s_stream_of_uuid it logs nothing when the stream has gone.
    zyr_worker_t *l_worker = zyr_worker_get_current();
    zyr_events_socket_t *l_es = l_worker ? zyr_context_find(l_worker->context, a_es_uuid) : nullptr;
    return l_es ? zyr_stream_get_from_es(l_es) : nullptr;
}

void s_write_msg_callback(void *a_arg) {
    write_msg *l_msg = (write_msg *)a_arg;
    // The copy's room goes back before it is written: written, it counts as unsent output.
    zyr_stream_out_release_unsafe(s_stream_here(l_msg->es_uuid), zyr_stream_out_wire_size(l_msg->data_size));
    // Looked up again here, since the channel seen when the copy was queued may have been deleted
    // since. The packet is then dropped silently, though the sender was already told it was
    // queued.
    zyr_stream_ch_t *l_ch = zyr_stream_ch_find_by_uuid_unsafe(l_msg->stream_worker, l_msg->ch_uuid);
    if (l_ch && !l_ch->closing) {
        zyr_stream_ch_pkt_write_unsafe(l_ch, l_msg->type, l_msg->data, l_msg->data_size);
        if ((l_msg->flags & ZYR_STREAM_CH_PKT_OUT_WRITE) && l_ch->stream && l_ch->stream->esocket) {
            zyr_events_socket_set_writable_unsafe_ex(l_ch->stream->esocket, true, 0, nullptr);
            zyr_stream_out_update_unsafe(l_ch->stream);
        }
    }
    // Reached whether or not the packet was written. For an empty packet data is NULL, which free
    // accepts.
    free(l_msg->data);
    free(l_msg);
}

// One record for two jobs: s_send_by_addr_callback uses type and data, s_place_notifier_callback
// uses the notifier fields. Records come from calloc, so the half a job does not use stays zero.
// The channel is given by id because the sender knows only the node's address; it is resolved on
// the worker.
struct addr_msg {
    uint64_t es_uuid;
    uint8_t ch_id;
    uint8_t type;
    void *data;
    size_t data_size;
    // notifier change
    int direction;
    zyr_stream_ch_notify_callback_t callback;
    void *arg;
    bool add;
    void (*free_arg)(void *);  // a removal's: run on the worker once the notifier is gone
};

// Carries the data size and not the wire size: the callback puts it through
// zyr_stream_out_wire_size just as the reservation did, so exactly the amount taken is given back.
struct room_msg {
    uint64_t es_uuid;
    size_t data_size;
};

void s_release_room_callback(void *a_arg) {
    room_msg *l_msg = (room_msg *)a_arg;
    zyr_stream_out_release_unsafe(s_stream_here(l_msg->es_uuid), zyr_stream_out_wire_size(l_msg->data_size));
    free(l_msg);
}

// Room taken for a copy that could not be made goes back on the stream's worker.
void s_release_room(zyr_worker_t *a_worker, uint64_t a_es_uuid, size_t a_size) {
    room_msg *l_msg = a_worker ? (room_msg *)malloc(sizeof(room_msg)) : nullptr;
    if (!l_msg) return;  // out of memory: the link keeps the room until it goes
    *l_msg = {a_es_uuid, a_size};
    zyr_worker_exec_callback_on(a_worker, s_release_room_callback, l_msg);
}

// Finds the stream for work queued by address, and logs which step failed, since the link may have
// closed between the queueing and this turn. It must run on the worker the uuid was found on.
zyr_stream_t *s_stream_of_uuid(uint64_t a_uuid) {
    zyr_worker_t *l_worker = zyr_worker_get_current();
    if (!l_worker) {
        log_it(ZYR_LOG_ERROR, "l_worker is NULL");
        return nullptr;
    }
    zyr_events_socket_t *l_es = zyr_context_find(l_worker->context, a_uuid);
    if (!l_es) {
        log_it(ZYR_LOG_DEBUG, "We got place notifier request for client thats now not in list");
        return nullptr;
    }
    zyr_stream_t *l_stream = zyr_stream_get_from_es(l_es);
    // The socket can still be in the context after its stream was detached, so finding the socket
    // does not prove there is a stream.
    if (!l_stream)
        log_it(ZYR_LOG_DEBUG, "No stream found by events socket descriptor 0x%08llX (stream teardown in progress)",
               (unsigned long long)a_uuid);
    return l_stream;
}

void s_send_by_addr_callback(void *a_arg) {
    addr_msg *l_msg = (addr_msg *)a_arg;
    zyr_stream_t *l_stream = s_stream_of_uuid(l_msg->es_uuid);
    // Released before the channel is looked up, so the room goes back even when the stream has no
    // channel of this id, and before the write, so the same bytes are not counted both as a queued
    // copy and as unsent output.
    zyr_stream_out_release_unsafe(l_stream, zyr_stream_out_wire_size(l_msg->data_size));
    zyr_stream_ch_t *l_ch = l_stream ? zyr_stream_ch_by_id_unsafe(l_stream, l_msg->ch_id) : nullptr;
    if (l_ch) zyr_stream_ch_pkt_write_unsafe(l_ch, l_msg->type, l_msg->data, l_msg->data_size);
    free(l_msg->data);
    free(l_msg);
}

// Applies one queued addition or removal. The outcome is only logged, because the caller got its
// return value when the record was queued.
void s_place_notifier_callback(void *a_arg) {
    addr_msg *l_msg = (addr_msg *)a_arg;
    zyr_stream_t *l_stream = s_stream_of_uuid(l_msg->es_uuid);
    zyr_stream_ch_t *l_ch = l_stream ? zyr_stream_ch_by_id_unsafe(l_stream, l_msg->ch_id) : nullptr;
    if (l_stream && !l_ch) log_it(ZYR_LOG_WARNING, "Stream found, but channel '%c' isn't set", (char)l_msg->ch_id);
    if (l_ch) {
        notifier_list *l_list = s_list(l_ch, l_msg->direction);
        // A notifier is identified by callback and argument together: the same callback with two
        // different arguments makes two entries, and a removal must pass the same pair as the
        // addition.
        auto l_it = std::find_if(l_list->begin(), l_list->end(), [&](const notifier &n) {
            return n.callback == l_msg->callback && n.arg == l_msg->arg;
        });
        if (l_msg->add) {
            if (l_it != l_list->end())
                log_it(ZYR_LOG_WARNING, "Notifier already exists for channel '%c' callback %p and arg %p",
                       (char)l_msg->ch_id, (void *)l_msg->callback, l_msg->arg);
            else {
                // Appended at the end, so notifiers run in the order they were added. As a pair is
                // held at most once, a single removal is enough however often it was added.
                l_list->push_back({l_msg->callback, l_msg->arg});
                if (s_debug_more)
                    log_it(ZYR_LOG_DEBUG, "Notifier added for channel '%c' callback %p and arg %p", (char)l_msg->ch_id,
                           (void *)l_msg->callback, l_msg->arg);
            }
        } else if (l_it == l_list->end()) {
            log_it(ZYR_LOG_WARNING, "Notifier for channel '%c' callback %p and arg %p not found", (char)l_msg->ch_id,
                   (void *)l_msg->callback, l_msg->arg);
        } else {
            l_list->erase(l_it);
            if (s_debug_more)
                log_it(ZYR_LOG_DEBUG, "Notifier deleted for channel '%c' callback %p and arg %p", (char)l_msg->ch_id,
                       (void *)l_msg->callback, l_msg->arg);
        }
    }
    // The notifiers run on this worker only: with the notifier gone (or its stream), no call of
    // it is under way or can come, and its argument may go.
    if (!l_msg->add && l_msg->free_arg) l_msg->free_arg(l_msg->arg);
    free(l_msg);
}

// Common path of adding and removing. A result of 0 means the change was queued, not that it was
// made: a missing channel, a repeated addition or an unknown removal shows up only in the worker's
// log. On -1 nothing was queued and a_free_arg is not run, so a_arg remains the caller's to
// release.
int s_notifier_change(const zyr_stream_node_addr_t *a_addr, uint8_t a_ch_id, int a_direction,
                      zyr_stream_ch_notify_callback_t a_callback, void *a_arg, bool a_add,
                      void (*a_free_arg)(void *) = nullptr) {
    zyr_return_val_if_fail(a_addr && a_callback, -1);
    zyr_worker_t *l_worker = nullptr;
    uint64_t l_uuid = zyr_stream_find_by_addr(*a_addr, &l_worker);
    if (!l_uuid || !l_worker) return -1;
    addr_msg *l_msg = (addr_msg *)calloc(1, sizeof(addr_msg));
    if (!l_msg) {
        zyr_log_alloc_error();
        return -1;
    }
    l_msg->es_uuid = l_uuid;
    l_msg->ch_id = a_ch_id;
    l_msg->direction = a_direction;
    l_msg->callback = a_callback;
    l_msg->arg = a_arg;
    l_msg->add = a_add;
    l_msg->free_arg = a_free_arg;
    zyr_worker_exec_callback_on(l_worker, s_place_notifier_callback, l_msg);
    return 0;
}

}  // namespace

// Registering an id again overwrites its slot in place, so channels that already exist with this
// id use the new callbacks from then on, including the delete callback.
void zyr_stream_ch_proc_add(uint8_t a_id, zyr_stream_ch_callback_t a_new, zyr_stream_ch_callback_t a_delete,
                            zyr_stream_ch_callback_packet_t a_packet_in, zyr_stream_ch_callback_packet_t a_packet_out) {
    s_proc[a_id] = {a_id, a_new, a_delete, a_packet_in, a_packet_out};
    s_proc_set[a_id] = true;
}

zyr_stream_ch_proc_t *zyr_stream_ch_proc_find(uint8_t a_id) { return s_proc_set[a_id] ? &s_proc[a_id] : nullptr; }

// Creates the channel, enters it in its worker's uuid table, runs the procedure's new callback and
// only then appends it to the stream's array. No check is made for an existing channel with the
// same id; zyr_stream_ch_by_id_unsafe returns the earliest one.
zyr_stream_ch_t *zyr_stream_ch_new(zyr_stream_t *a_stream, uint8_t a_id) {
    zyr_return_val_if_fail(a_stream, nullptr);
    zyr_stream_ch_proc_t *l_proc = zyr_stream_ch_proc_find(a_id);
    if (!l_proc) {
        // The id as the letter it is meant to be and as its number, since any byte can arrive.
        const char l_shown = (a_id >= 0x20 && a_id < 0x7F) ? (char)a_id : '?';
        log_it(ZYR_LOG_WARNING, "Unknown stream processor with id '%c' (%u)", l_shown, (unsigned)a_id);
        return nullptr;
    }
    zyr_stream_worker_t *l_sw = a_stream->stream_worker;
    // The uuid table that makes a channel reachable from other threads belongs to the stream
    // worker, so a stream without one gets no channels.
    if (!l_sw) return nullptr;
    // Room for the pointer is made first, while nothing needs undoing. If a later step fails,
    // channel_count is unchanged and the spare slot is simply asked for again by the next call.
    zyr_stream_ch_t **l_array =
        (zyr_stream_ch_t **)realloc(a_stream->channel, (a_stream->channel_count + 1) * sizeof(zyr_stream_ch_t *));
    if (!l_array) {
        zyr_log_alloc_error();
        return nullptr;
    }
    // Stored at once, before anything else can fail: realloc may have moved the array, and the old
    // pointer would then be dangling.
    a_stream->channel = l_array;
    zyr_stream_ch_t *l_ch = (zyr_stream_ch_t *)calloc(1, sizeof(zyr_stream_ch_t));
    if (l_ch) {
        l_ch->packet_in_notifiers = new (std::nothrow) notifier_list();
        l_ch->packet_out_notifiers = new (std::nothrow) notifier_list();
    }
    if (!l_ch || !l_ch->packet_in_notifiers || !l_ch->packet_out_notifiers) {
        log_it(ZYR_LOG_CRITICAL, "Cannot allocate memory for <zyr_stream_ch_t> context, errno=%d", errno);
        if (l_ch) {
            delete (notifier_list *)l_ch->packet_in_notifiers;
            delete (notifier_list *)l_ch->packet_out_notifiers;
            free(l_ch);
        }
        return nullptr;
    }
    if (g_debug_reactor) log_it(ZYR_LOG_NOTICE, "zyr_stream_ch_t:%p - is allocated", (void *)l_ch);
    l_ch->me = l_ch;
    l_ch->ready_to_read = true;
    l_ch->stream = a_stream;
    l_ch->proc = l_proc;
    l_ch->uuid = s_ch_uuid.fetch_add(1);
    pthread_mutex_init(&l_ch->mutex, nullptr);
    l_ch->stream_worker = l_sw;
    // The write lock is needed because zyr_stream_ch_pkt_write_mt searches this table from other
    // threads. The channel's stream, uuid and mutex are set before this point, as it can be found
    // as soon as the lock is dropped.
    pthread_rwlock_wrlock(&l_sw->channels_rwlock);
    ((channel_table *)l_sw->channels)->emplace(l_ch->uuid, l_ch);
    pthread_rwlock_unlock(&l_sw->channels_rwlock);
    // During this callback the channel can be found by uuid but not yet by id, because it joins
    // the stream's array only afterwards.
    if (l_proc->new_callback) l_proc->new_callback(l_ch, nullptr);
    a_stream->channel[a_stream->channel_count++] = l_ch;
    return l_ch;
}

// Takes the channel apart in the reverse order of its creation: out of the uuid table, then the
// procedure's delete callback, then out of the stream's array, and last the memory.
void zyr_stream_ch_delete(zyr_stream_ch_t *a_ch) {
    zyr_return_if_fail(a_ch);
    zyr_stream_worker_t *l_sw = a_ch->stream_worker;
    if (l_sw) {
        // Waits for any zyr_stream_ch_pkt_write_mt still reading the channel under the read lock.
        // After the erase neither new writes nor records already queued can find it by uuid.
        pthread_rwlock_wrlock(&l_sw->channels_rwlock);
        ((channel_table *)l_sw->channels)->erase(a_ch->uuid);
        pthread_rwlock_unlock(&l_sw->channels_rwlock);
    }
    pthread_mutex_lock(&a_ch->mutex);
    // Set before the delete callback, so that a notifier loop further up the stack stops after its
    // current call, and packets the callback writes reach no notifiers.
    a_ch->closing = true;
    if (a_ch->proc && a_ch->proc->delete_callback) a_ch->proc->delete_callback(a_ch, nullptr);
    zyr_stream_t *l_stream = a_ch->stream;
    if (l_stream) {
        for (size_t i = 0; i < l_stream->channel_count; i++) {
            if (l_stream->channel[i] != a_ch) continue;
            // Closes the gap and keeps the others in order: removing index 0 of 3 moves two
            // pointers down, removing the last one moves none.
            memmove(&l_stream->channel[i], &l_stream->channel[i + 1],
                    (l_stream->channel_count - i - 1) * sizeof(zyr_stream_ch_t *));
            // The array goes with its last channel. The pointer must become NULL, because a later
            // zyr_stream_ch_new passes it to realloc, which then allocates afresh.
            if (!--l_stream->channel_count) {
                free(l_stream->channel);
                l_stream->channel = nullptr;
            }
            break;
        }
    }
    // Unlocked before the channel is freed or queued for freeing, since s_stream_ch_free destroys
    // this mutex.
    pthread_mutex_unlock(&a_ch->mutex);
    // Freed on the worker's next turn (its packet handler may be on the stack), or at once when
    // the worker's loop is over: it would never run the record. A loop that ends before it takes
    // the record frees the channel with the worker.
    if (l_sw && l_sw->worker && !zyr_worker_loop_ended(l_sw->worker))
        zyr_worker_exec_callback_on_free(l_sw->worker, s_stream_ch_free_callback, a_ch, s_stream_ch_free_callback);
    else s_stream_ch_free(a_ch);
}

zyr_stream_ch_t *zyr_stream_ch_by_id_unsafe(zyr_stream_t *a_stream, uint8_t a_id) {
    zyr_return_val_if_fail(a_stream, nullptr);
    for (size_t i = 0; i < a_stream->channel_count; i++)
        if (a_stream->channel[i]->proc && a_stream->channel[i]->proc->id == a_id) return a_stream->channel[i];
    return nullptr;
}

// The lock covers the search, not the use of the result. The pointer stays good only on the
// channel's own worker, where a deleted channel is freed on a later turn; other threads should
// pass the uuid along instead.
zyr_stream_ch_t *zyr_stream_ch_find_by_uuid_unsafe(zyr_stream_worker_t *a_worker, uint32_t a_uuid) {
    if (!a_worker) {
        log_it(ZYR_LOG_WARNING, "Attempt to search for uuid 0x%08x in NULL worker", a_uuid);
        return nullptr;
    }
    pthread_rwlock_rdlock(&a_worker->channels_rwlock);
    channel_table *l_table = (channel_table *)a_worker->channels;
    auto l_it = l_table->find(a_uuid);
    zyr_stream_ch_t *l_ch = l_it == l_table->end() ? nullptr : l_it->second;
    pthread_rwlock_unlock(&a_worker->channels_rwlock);
    return l_ch;
}

void zyr_stream_ch_set_ready_to_write_unsafe(zyr_stream_ch_t *a_ch, bool a_is_ready) {
    zyr_return_if_fail(a_ch);
    // The socket is touched only when the channel's flag changes, so repeating the same value does
    // not set the socket's state again.
    if (a_ch->ready_to_write == a_is_ready) return;
    a_ch->ready_to_write = a_is_ready;
    if (a_ch->stream && a_ch->stream->esocket)
        zyr_events_socket_set_writable_unsafe_ex(a_ch->stream->esocket, a_is_ready, 0, nullptr);
}

// Calls the notifiers of one direction in the order they were added. A notifier may delete the
// channel or close its stream, so both are checked around each call.
void zyr_stream_ch_run_notifiers_unsafe(zyr_stream_ch_t *a_ch, int a_direction, uint8_t a_type, const void *a_data,
                                        size_t a_size) {
    notifier_list *l_list = s_list(a_ch, a_direction);
    // Taken before the first call, because after a notifier has closed the stream a_ch->stream may
    // no longer be read.
    zyr_events_socket_t *l_es = a_ch->stream ? a_ch->stream->esocket : nullptr;
    // An index and a fresh size on each round, not iterators, which would be invalid once the
    // vector changed during a call.
    for (size_t i = 0; i < l_list->size() && !a_ch->closing; i++) {
        // Copied out, so the argument does not depend on the vector's storage while the callback
        // runs.
        notifier l_n = (*l_list)[i];
        l_n.callback(a_ch, a_type, a_data, a_size, l_n.arg);
        if (l_es && !l_es->_inheritor) break;  // the stream went
    }
}

// Builds the header, sends the packet whole or in fragments, then tells the outgoing notifiers.
// Must run on the channel's worker. The result is the sum of what zyr_stream_pkt_write_unsafe
// returned, not a_size, and 0 means the packet did not go out whole.
size_t zyr_stream_ch_pkt_write_unsafe(zyr_stream_ch_t *a_ch, uint8_t a_type, const void *a_data, size_t a_size) {
    if (!a_ch) {
        log_it(ZYR_LOG_WARNING, "Channel is NULL ptr");
        return 0;
    }
    if (!a_ch->proc) {
        log_it(ZYR_LOG_WARNING, "Channel PROC is NULL ptr");
        return 0;
    }
    // The full size is kept in 32 bits, so the data may be at most 4294967295 - 16 = 4294967279
    // bytes; one more would wrap the sum. An empty packet is allowed, with or without a data
    // pointer.
    if (!a_ch->stream || (a_size && !a_data) || a_size > UINT32_MAX - ZYR_STREAM_CH_HDR_SIZE) {
        zyr_log_sanity();
        return 0;
    }
    zyr_stream_ch_pkt_hdr_t l_hdr = {};
    l_hdr.id = a_ch->proc->id;
    l_hdr.enc_type = 0;
    l_hdr.type = a_type;
    // The counter belongs to the stream, so the numbers run across all its channels. A packet
    // takes one number even when it goes out as many fragments, and keeps it used up if the write
    // fails.
    l_hdr.seq_id = a_ch->stream->seq_id++;
    l_hdr.data_size = (uint32_t)a_size;
    if (zyr_stream_get_dump_packet_headers())
        log_it(ZYR_LOG_INFO, "Outgoing channel packet: id='%c' size=%u type=0x%02X seq_id=0x%016llX enc_type=0x%02hhX",
               (char)l_hdr.id, l_hdr.data_size, l_hdr.type, (unsigned long long)l_hdr.seq_id, l_hdr.enc_type);
    size_t l_sent = s_write_channel_pkt(a_ch->stream, &l_hdr, (const uint8_t *)a_data);
    a_ch->stat_sent += a_size;
    // The write can close the stream when an output bound is passed, hence the second look at
    // closing before the notifiers run.
    if (!a_ch->closing) zyr_stream_ch_run_notifiers_unsafe(a_ch, ZYR_STREAM_CH_NOTIFY_PACKET_OUT, a_type, a_data, a_size);
    return l_sent;
}

size_t zyr_stream_ch_pkt_write_mt(zyr_stream_worker_t *a_worker, uint32_t a_ch_uuid, uint8_t a_type,
                                  const void *a_data, size_t a_size) {
    if (!a_worker || !a_worker->worker || (!a_data && a_size)) {
        log_it(ZYR_LOG_ERROR, "Arguments is NULL for zyr_stream_ch_pkt_write_mt");
        return 0;
    }
    // The copy counts against what its link and the node may hold; the channel's stream stays
    // alive while the table holds the channel.
    uint64_t l_es_uuid = 0;
    // Stays non-zero when the table has no such channel, so the one test after the unlock covers
    // both that case and a refused reservation.
    int l_room = -1;
    pthread_rwlock_rdlock(&a_worker->channels_rwlock);
    auto l_it = ((channel_table *)a_worker->channels)->find(a_ch_uuid);
    if (l_it != ((channel_table *)a_worker->channels)->end() && l_it->second->stream) {
        l_room = zyr_stream_out_reserve(l_it->second->stream, zyr_stream_out_wire_size(a_size));
        // Noted while the lock still holds the channel in place; once it is dropped, the stream
        // may go and only the uuid can be used to give the room back.
        l_es_uuid = l_it->second->stream->esocket_uuid;
    }
    pthread_rwlock_unlock(&a_worker->channels_rwlock);
    if (l_room) return 0;  // no such channel, or its link is closed for holding too much
    write_msg *l_msg = (write_msg *)calloc(1, sizeof(write_msg));
    // An empty packet is queued without a buffer, so a NULL data is a failure only when a_size is
    // not 0.
    if (l_msg && a_size && !(l_msg->data = malloc(a_size))) {
        free(l_msg);
        l_msg = nullptr;
    }
    if (!l_msg) {
        zyr_log_alloc_error();
        s_release_room(a_worker->worker, l_es_uuid, a_size);
        return 0;
    }
    l_msg->es_uuid = l_es_uuid;
    if (a_size) memcpy(l_msg->data, a_data, a_size);
    l_msg->stream_worker = a_worker;
    l_msg->ch_uuid = a_ch_uuid;
    l_msg->flags = ZYR_STREAM_CH_PKT_OUT_WRITE;
    l_msg->type = a_type;
    l_msg->data_size = a_size;
    zyr_worker_exec_callback_on(a_worker->worker, s_write_msg_callback, l_msg);
    // The size accepted for queueing, not bytes sent. An empty packet returns 0 even when queued,
    // the same value as a refusal.
    return a_size;
}

int zyr_stream_ch_pkt_send_by_addr(zyr_stream_node_addr_t a_addr, uint8_t a_ch_id, uint8_t a_type,
                                   const void *a_data, size_t a_size) {
    zyr_worker_t *l_worker = nullptr;
    uint64_t l_uuid = zyr_stream_find_by_addr(a_addr, &l_worker);
    if (!l_uuid || !l_worker) return -1;
    // Unlike zyr_stream_ch_pkt_write_mt, this call refuses an empty packet.
    if (!l_worker->stream_worker || !a_data || !a_size) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "zyr_stream_ch_pkt_send_mt", __LINE__, c_error_sanity_check);
        return -1;
    }
    // The copy counts against what its link and the node may hold.
    int l_room = zyr_stream_out_reserve_by_addr(a_addr, zyr_stream_out_wire_size(a_size), &l_uuid, &l_worker);
    // The refusal codes -4 and -5 are passed on as they are; no room is held at this point, so
    // there is nothing to give back.
    if (l_room) return l_room;
    addr_msg *l_msg = (addr_msg *)calloc(1, sizeof(addr_msg));
    if (!l_msg) {
        zyr_log_alloc_error();
        s_release_room(l_worker, l_uuid, a_size);
        return -2;
    }
    if (!(l_msg->data = malloc(a_size))) {
        zyr_log_alloc_error();
        free(l_msg);
        s_release_room(l_worker, l_uuid, a_size);
        return -3;
    }
    // The worker reads its own copy, so the caller may reuse its buffer as soon as this returns.
    memcpy(l_msg->data, a_data, a_size);
    l_msg->es_uuid = l_uuid;
    l_msg->ch_id = a_ch_id;
    l_msg->type = a_type;
    l_msg->data_size = a_size;
    zyr_worker_exec_callback_on(l_worker, s_send_by_addr_callback, l_msg);
    return 0;
}

int zyr_stream_ch_add_notifier(const zyr_stream_node_addr_t *a_addr, uint8_t a_ch_id, int a_direction,
                               zyr_stream_ch_notify_callback_t a_callback, void *a_arg) {
    return s_notifier_change(a_addr, a_ch_id, a_direction, a_callback, a_arg, true);
}

int zyr_stream_ch_del_notifier(const zyr_stream_node_addr_t *a_addr, uint8_t a_ch_id, int a_direction,
                               zyr_stream_ch_notify_callback_t a_callback, void *a_arg) {
    return s_notifier_change(a_addr, a_ch_id, a_direction, a_callback, a_arg, false);
}

int zyr_stream_ch_del_notifier_free(const zyr_stream_node_addr_t *a_addr, uint8_t a_ch_id, int a_direction,
                                    zyr_stream_ch_notify_callback_t a_callback, void *a_arg,
                                    void (*a_free_arg)(void *)) {
    return s_notifier_change(a_addr, a_ch_id, a_direction, a_callback, a_arg, false, a_free_arg);
}

namespace {

// The links' information as the list's walk fills it; false once an allocation failed.
struct links_info_fill {
    // The rows hold plain pointers to allocated strings. The vector does not free them, so each
    // row must either reach the caller or have its strings freed by hand.
    std::vector<zyr_stream_info_t> rows;
    bool ok = true;
};

void s_links_info_row(zyr_stream_t *a_stream, void *a_arg) {
    links_info_fill *l_fill = static_cast<links_info_fill *>(a_arg);
    // The walk has no way to stop early, so after a failure the remaining streams are passed over
    // here.
    if (!l_fill->ok) return;
    zyr_stream_info_t l_i = {};
    l_i.node_addr = a_stream->node;
    l_i.remote_addr_str = (char *)calloc(1, 22);
    // One character per channel and a terminating zero, which calloc supplies; a stream without
    // channels gives an empty string.
    l_i.channels = (char *)calloc(1, a_stream->channel_count + 1);
    if (!l_i.remote_addr_str || !l_i.channels) {
        free(l_i.remote_addr_str);
        free(l_i.channels);
        zyr_log_alloc_error();
        l_fill->ok = false;
        return;
    }
    snprintf(l_i.remote_addr_str, 22, "%-21.21s", a_stream->esocket ? a_stream->esocket->remote_addr_str : "");
    l_i.remote_port = a_stream->esocket ? a_stream->esocket->remote_port : 0;
    for (size_t c = 0; c < a_stream->channel_count; c++)
        l_i.channels[c] = a_stream->channel[c]->proc ? (char)a_stream->channel[c]->proc->id : '?';
    l_i.total_packets_sent = a_stream->seq_id;
    l_i.is_uplink = a_stream->is_client_to_uplink;
    // push_back may throw, and an exception leaving this function would pass through the walk
    // while it holds the list's read lock.
    try {
        l_fill->rows.push_back(l_i);
    } catch (const std::bad_alloc &) {
        free(l_i.remote_addr_str);
        free(l_i.channels);
        zyr_log_alloc_error();
        l_fill->ok = false;
    }
}

}  // namespace

// Gathers the rows under the list's lock, then copies them into one C array that the caller
// returns through zyr_stream_delete_links_info. NULL comes with a count of 0. If memory ran out
// during the walk, the rows completed before that are still returned.
zyr_stream_info_t *zyr_stream_get_links_info(void *a_cluster, size_t *a_count) {
    zyr_return_val_if_fail(a_count && !a_cluster, nullptr);
    *a_count = 0;
    links_info_fill l_fill;
    if (!zyr_stream_list_walk(s_links_info_row, &l_fill)) return nullptr;
    if (l_fill.ok && l_fill.rows.empty()) {
        zyr_log_sanity();
        return nullptr;
    }
    zyr_stream_info_t *l_info =
        l_fill.rows.empty() ? nullptr : (zyr_stream_info_t *)calloc(l_fill.rows.size(), sizeof(zyr_stream_info_t));
    if (!l_info) {
        // No array will carry the strings to the caller, so they are freed here; with no rows the
        // loop does nothing.
        for (zyr_stream_info_t &l_row : l_fill.rows) {
            free(l_row.remote_addr_str);
            free(l_row.channels);
        }
        if (!l_fill.rows.empty()) zyr_log_alloc_error();
        return nullptr;
    }
    // Copies the pointers and not the strings: from here on the array owns them, and the vector's
    // rows are dropped without freeing.
    std::copy(l_fill.rows.begin(), l_fill.rows.end(), l_info);
    *a_count = l_fill.rows.size();
    return l_info;
}

// a_count must be the count that came with the array, since it is the only record of how many rows
// have strings to free.
void zyr_stream_delete_links_info(zyr_stream_info_t *a_info, size_t a_count) {
    zyr_return_if_fail(a_info && a_count);
    for (size_t i = 0; i < a_count; i++) {
        free(a_info[i].remote_addr_str);
        free(a_info[i].channels);
    }
    free(a_info);
}
