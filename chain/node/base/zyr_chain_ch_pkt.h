/*
 * Chain packets of stream channel 'C': a 32-byte little-endian header (version, the low 24 bits
 * of an atom number in CHAIN packets, payload size, network, chain and cell ids) and a payload.
 * The stream packet carrying one has the chain packet type as its type and 32 + payload bytes
 * as its data; version 2 also writes the payload size into the header, version 1 writes 0.
 *
 * Packets of at most 16383 bytes are built on the stack; larger ones on the heap. All writers
 * are thread-safe except the _unsafe ones, which run on the channel's own worker.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_sha3.h"
#include "sdk/net/zyr_stream_ch.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_CHAIN_CH_ID 'C'
#define ZYR_CHAIN_CH_PKT_VERSION_LEGACY 1
#define ZYR_CHAIN_CH_PKT_VERSION_CURRENT 2

#define ZYR_CHAIN_CH_PKT_TYPE_CHAIN_OLD 0x01
#define ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAINS 0x03
#define ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_REQ 0x05
#define ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_REQ 0x06
#define ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB 0x11
#define ZYR_CHAIN_CH_PKT_TYPE_SYNCED_GLOBAL_DB 0x13
#define ZYR_CHAIN_CH_PKT_TYPE_CHAINS_NO_FREEZE 0x15
#define ZYR_CHAIN_CH_PKT_TYPE_GLOBAL_DB_NO_FREEZE 0x16
#define ZYR_CHAIN_CH_PKT_TYPE_FIRST_CHAIN 0x20
#define ZYR_CHAIN_CH_PKT_TYPE_FIRST_GLOBAL_DB 0x21
#define ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_START 0x25
#define ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_START 0x26
#define ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS 0x35
#define ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB 0x36
#define ZYR_CHAIN_CH_PKT_TYPE_UPDATE_CHAINS_END 0x45
#define ZYR_CHAIN_CH_PKT_TYPE_UPDATE_GLOBAL_DB_END 0x46
#define ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS 0x69
#define ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ 0x80
#define ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY 0x81
#define ZYR_CHAIN_CH_PKT_TYPE_CHAIN_ACK 0x82
#define ZYR_CHAIN_CH_PKT_TYPE_CHAIN 0x84
#define ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN 0x88
#define ZYR_CHAIN_CH_PKT_TYPE_ERROR 0xff

#define ZYR_CHAIN_CH_PKT_HDR_SIZE 32
#define ZYR_CHAIN_CH_PKT_ATOM_MAX 1310752u  /* longest atom in a version 2 CHAIN packet */

typedef struct __attribute__((packed)) zyr_chain_ch_pkt_hdr {
    uint8_t version;
    uint8_t num_hi;   /* bits 16..23 of the atom number (CHAIN only) */
    uint16_t num_lo;  /* bits 0..15 of the atom number (CHAIN only) */
    uint32_t data_size;
    uint64_t net_id;
    uint64_t chain_id;
    uint64_t cell_id;
} zyr_chain_ch_pkt_hdr_t;

typedef struct __attribute__((packed)) zyr_chain_ch_pkt {
    zyr_chain_ch_pkt_hdr_t hdr;
    uint8_t data[];
} zyr_chain_ch_pkt_t;

typedef struct __attribute__((packed)) zyr_chain_ch_sync_request {
    zyr_hash_fast_t hash_from;  /* zero: from the first atom */
    uint64_t num_from;
} zyr_chain_ch_sync_request_t;

typedef struct __attribute__((packed)) zyr_chain_ch_summary {
    uint64_t num_cur;
    uint64_t num_last;
    uint8_t reserved[128];
} zyr_chain_ch_summary_t;

typedef struct __attribute__((packed)) zyr_chain_ch_miss_info {
    zyr_hash_fast_t missed_hash;
    zyr_hash_fast_t last_hash;
    uint64_t last_num;
} zyr_chain_ch_miss_info_t;

typedef struct __attribute__((packed)) zyr_chain_ch_ack {
    uint64_t num;
} zyr_chain_ch_ack_t;

typedef struct __attribute__((packed)) zyr_chain_ch_update_element {
    zyr_hash_fast_t hash;
    uint32_t size;
} zyr_chain_ch_update_element_t;

typedef struct __attribute__((packed)) zyr_chain_ch_sync_request_legacy {
    uint64_t node_addr;
    uint8_t reserved[80];
} zyr_chain_ch_sync_request_legacy_t;


typedef enum zyr_chain_ch_error_type {
    ZYR_CHAIN_CH_ERROR_SYNC_REQUEST_ALREADY_IN_PROCESS = 0,
    ZYR_CHAIN_CH_ERROR_INCORRECT_SYNC_SEQUENCE = 1,
    ZYR_CHAIN_CH_ERROR_SYNC_TIMEOUT = 2,
    ZYR_CHAIN_CH_ERROR_CHAIN_PKT_DATA_SIZE = 3,
    ZYR_CHAIN_CH_ERROR_NET_INVALID_ID = 4,
    ZYR_CHAIN_CH_ERROR_CHAIN_NOT_FOUND = 5,
    ZYR_CHAIN_CH_ERROR_ATOM_NOT_FOUND = 6,
    ZYR_CHAIN_CH_ERROR_UNKNOWN_CHAIN_PKT_TYPE = 7,
    ZYR_CHAIN_CH_ERROR_NET_IS_OFFLINE = 8,
    ZYR_CHAIN_CH_ERROR_OUT_OF_MEMORY = 9,
    ZYR_CHAIN_CH_ERROR_INTERNAL = 10,
    ZYR_CHAIN_CH_ERROR_GLOBAL_DB_INTERNAL_SAVING_ERROR = 11,
    ZYR_CHAIN_CH_ERROR_LEGACY_PKT_DATA_SIZE = 12,
} zyr_chain_ch_error_type_t;

/* The text an ERROR packet carries for the code ("UNDEFINED ERROR" above 12); static. */
const char *zyr_chain_ch_error_type_to_str(int error);
/* The log name of a packet type; "ZYR_CHAIN_CH_PKT_TYPE_UNKNOWN" for the others; static. */
const char *zyr_chain_ch_pkt_type_to_str(uint8_t type);

/* New chain packet (the caller frees it) with a copy of the payload; data_size is the payload
 * length in version 2 and 0 in version 1. NULL when memory runs out or the size overflows. */
zyr_chain_ch_pkt_t *zyr_chain_ch_pkt_new(uint64_t net_id, uint64_t chain_id, uint64_t cell_id, const void *data,
                                         size_t data_size, uint8_t version);
/* The low 24 bits of an atom number into a CHAIN header, and back. */
void zyr_chain_ch_pkt_set_num(zyr_chain_ch_pkt_hdr_t *hdr, uint64_t atom_num);
uint64_t zyr_chain_ch_pkt_get_num(const zyr_chain_ch_pkt_hdr_t *hdr);

/* Build and write into the channel (its own worker only); the stream write's result, 0 when the
 * packet cannot be built. */
size_t zyr_chain_ch_pkt_write_unsafe(zyr_stream_ch_t *ch, uint8_t type, uint64_t net_id, uint64_t chain_id,
                                     uint64_t cell_id, const void *data, size_t data_size, uint8_t version);
/* The same from any thread, queued to the worker that owns the channel of that identifier. */
size_t zyr_chain_ch_pkt_write_mt(zyr_stream_worker_t *stream_worker, uint32_t ch_uuid, uint8_t type, uint64_t net_id,
                                 uint64_t chain_id, uint64_t cell_id, const void *data, size_t data_size,
                                 uint8_t version);
/* Build and send by node address (any thread): 0 when queued, else the send's error. With a
 * non-zero atom_num_plus1 the header carries atom number atom_num_plus1 - 1. A CHAIN_REQ sent
 * is told to the request notifier below, when one is set. */
int zyr_chain_ch_pkt_send_by_addr(zyr_stream_node_addr_t addr, uint8_t type, uint64_t net_id, uint64_t chain_id,
                                  uint64_t cell_id, const void *data, size_t data_size, uint8_t version,
                                  uint64_t atom_num_plus1);
/* Who is told of each CHAIN_REQ sent by address (the peer's address and the network): the sync
 * channel sets it when it starts (zyr_chain_ch_init), so that the atoms that answer come in
 * from the peer asked whatever its role in the network. NULL: nobody. */
typedef void (*zyr_chain_ch_pkt_request_notifier_t)(uint64_t addr, uint64_t net_id);
void zyr_chain_ch_pkt_set_request_notifier(zyr_chain_ch_pkt_request_notifier_t notifier);

#ifdef __cplusplus
}
#endif
