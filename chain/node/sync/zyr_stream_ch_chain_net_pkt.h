/*
 * Chain-net packets of stream channel 'N': a 12-byte head (version 1, a reserved byte, the
 * payload length, the network id; little-endian, packed) and the payload. The stream packet's
 * type byte is the message type.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sdk/net/zyr_stream_ch.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_STREAM_CH_CHAIN_NET_ID 'N'
#define ZYR_STREAM_CH_CHAIN_NET_PKT_VERSION 1

enum {
    ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_TEST = 0x01,
    ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_PING = 0x02,
    ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_PONG = 0x03,
    ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY_REQUEST = 0x30,
    ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY = 0x31,
    ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ANNOUNCE = 0x44,
    ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ANNOUNCE_ACK = 0x45,
    ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_ERROR = 0xff,
};

typedef struct __attribute__((packed)) zyr_stream_ch_chain_net_pkt_hdr {
    uint8_t version;
    uint8_t reserved;
    uint16_t data_size;
    uint64_t net_id;
} zyr_stream_ch_chain_net_pkt_hdr_t;

typedef struct __attribute__((packed)) zyr_stream_ch_chain_net_pkt {
    zyr_stream_ch_chain_net_pkt_hdr_t hdr;
    uint8_t data[];
} zyr_stream_ch_chain_net_pkt_t;

#define ZYR_STREAM_CH_CHAIN_NET_PKT_HDR_SIZE 12

/* Writes the head and the payload into the channel (its worker only); the stream write's
 * result. A payload that does not fit the 16-bit length is a fatal error. */
size_t zyr_stream_ch_chain_net_pkt_write(zyr_stream_ch_t *ch, uint8_t type, uint64_t net_id, const void *data,
                                         size_t data_size);

#ifdef __cplusplus
}
#endif
