/*
 * Stream channels: several independent channels multiplexed over one stream, each named by a
 * one-character id and served by a channel procedure registered once per id for the process.
 *
 * Channel packet (the plaintext of a DATA stream packet, or the whole reassembled from FRAGMENT
 * packets), packed little-endian: id (1), encryption type 0 (1), packet type (1), reserved 0 (1),
 * sequence number (8, the stream's outgoing counter), data size (4), data. Up to
 * ZYR_STREAM_CH_DATA_MAX data bytes go out as one DATA packet; a larger packet goes out as a
 * first FRAGMENT holding the 16-byte header alone, then fragments of at most
 * ZYR_STREAM_CH_PKT_MAX data bytes each.
 *
 * Threads: a channel lives on its stream's worker; other threads reach it only through
 * zyr_stream_ch_pkt_write_mt, zyr_stream_ch_pkt_send_by_addr and the notifier calls, which
 * run their work on that worker. A deleted channel is freed later on its worker, so a callback
 * that deleted it may still read it until it returns.
 */
#pragma once

#include <pthread.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/net/zyr_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_STREAM_CH_HDR_SIZE 16
#define ZYR_STREAM_CH_PKT_MAX 16172u   // header and data of a channel packet in one DATA packet
#define ZYR_STREAM_CH_DATA_MAX 16156u  // data bytes that still fit one DATA packet
#define ZYR_STREAM_CH_PKT_OUT_WRITE 0x02u

typedef struct __attribute__((packed)) zyr_stream_ch_pkt_hdr {
    uint8_t id;
    uint8_t enc_type;
    uint8_t type;
    uint8_t padding;
    uint64_t seq_id;
    uint32_t data_size;
} zyr_stream_ch_pkt_hdr_t;

typedef struct __attribute__((packed)) zyr_stream_ch_pkt {
    zyr_stream_ch_pkt_hdr_t hdr;
    uint8_t data[];
} zyr_stream_ch_pkt_t;

typedef void (*zyr_stream_ch_callback_t)(zyr_stream_ch_t *a_ch, void *a_arg);
typedef bool (*zyr_stream_ch_callback_packet_t)(zyr_stream_ch_t *a_ch, void *a_arg);
typedef void (*zyr_stream_ch_notify_callback_t)(zyr_stream_ch_t *a_ch, uint8_t a_type, const void *a_data,
                                                size_t a_data_size, void *a_arg);

typedef struct zyr_stream_ch_proc {
    uint8_t id;
    zyr_stream_ch_callback_t new_callback;
    zyr_stream_ch_callback_t delete_callback;
    zyr_stream_ch_callback_packet_t packet_in_callback;   // (channel, zyr_stream_ch_pkt_t *)
    zyr_stream_ch_callback_packet_t packet_out_callback;  // (channel, NULL): true wants to write more
} zyr_stream_ch_proc_t;

typedef enum zyr_stream_ch_notify_dir {
    ZYR_STREAM_CH_NOTIFY_PACKET_IN = 0,
    ZYR_STREAM_CH_NOTIFY_PACKET_OUT = 1,
} zyr_stream_ch_notify_dir_t;

struct zyr_stream_ch {
    pthread_mutex_t mutex;
    bool ready_to_write, ready_to_read, closing;
    zyr_stream_t *stream;
    uint32_t uuid;
    zyr_stream_worker_t *stream_worker;
    uint64_t stat_sent, stat_recv;
    void *packet_in_notifiers, *packet_out_notifiers;  // ordered (callback, argument) entries
    zyr_stream_ch_proc_t *proc;
    zyr_stream_ch_t *me;
    void *_inheritor;  // owned by the procedure (its new and delete callbacks)
};

void zyr_stream_ch_proc_add(uint8_t a_id, zyr_stream_ch_callback_t a_new, zyr_stream_ch_callback_t a_delete,
                            zyr_stream_ch_callback_packet_t a_packet_in, zyr_stream_ch_callback_packet_t a_packet_out);
zyr_stream_ch_proc_t *zyr_stream_ch_proc_find(uint8_t a_id);  // borrowed; NULL when never registered

zyr_stream_ch_t *zyr_stream_ch_new(zyr_stream_t *a_stream, uint8_t a_id);  // owned by the stream
void zyr_stream_ch_delete(zyr_stream_ch_t *a_ch);
zyr_stream_ch_t *zyr_stream_ch_by_id_unsafe(zyr_stream_t *a_stream, uint8_t a_id);
zyr_stream_ch_t *zyr_stream_ch_find_by_uuid_unsafe(zyr_stream_worker_t *a_worker, uint32_t a_uuid);
void zyr_stream_ch_set_ready_to_write_unsafe(zyr_stream_ch_t *a_ch, bool a_is_ready);
size_t zyr_stream_ch_pkt_write_unsafe(zyr_stream_ch_t *a_ch, uint8_t a_type, const void *a_data, size_t a_size);
// From any thread: the copy queued to the channel's worker counts against what its link and the
// node may hold (zyr_stream_out_reserve). a_size, or 0 (no such channel, its link closed for
// holding too much, or no memory).
size_t zyr_stream_ch_pkt_write_mt(zyr_stream_worker_t *a_worker, uint32_t a_ch_uuid, uint8_t a_type,
                                  const void *a_data, size_t a_size);
// From any thread, to the primary stream of the address: 0 queued; -1 no such stream (or no data);
// -2, -3 out of memory; -4 the link would hold too much and is closed; -5 a large copy must wait
// while links closed for the node's bound free what they held (zyr_stream_out_reserve_by_addr).
int zyr_stream_ch_pkt_send_by_addr(zyr_stream_node_addr_t a_addr, uint8_t a_ch_id, uint8_t a_type,
                                   const void *a_data, size_t a_size);
int zyr_stream_ch_add_notifier(const zyr_stream_node_addr_t *a_addr, uint8_t a_ch_id, int a_direction,
                               zyr_stream_ch_notify_callback_t a_callback, void *a_arg);
int zyr_stream_ch_del_notifier(const zyr_stream_node_addr_t *a_addr, uint8_t a_ch_id, int a_direction,
                               zyr_stream_ch_notify_callback_t a_callback, void *a_arg);
// The removal is made on the stream's worker, after this returns: a notifier may still be called
// meanwhile. This one then runs a_free_arg(a_arg) on that worker, once no call of the notifier is
// under way or can come. 0 when queued; -1 when the address has no stream (none will call it).
int zyr_stream_ch_del_notifier_free(const zyr_stream_node_addr_t *a_addr, uint8_t a_ch_id, int a_direction,
                                    zyr_stream_ch_notify_callback_t a_callback, void *a_arg,
                                    void (*a_free_arg)(void *));

// Used by the stream reader: runs the channel's packet-in notifiers over a stable list.
void zyr_stream_ch_run_notifiers_unsafe(zyr_stream_ch_t *a_ch, int a_direction, uint8_t a_type, const void *a_data,
                                        size_t a_size);

#ifdef __cplusplus
}
#endif
