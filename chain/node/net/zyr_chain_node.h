/*
 * Node records of a network in the replicated global database: the node list (one info record
 * per known node: address, cell, the host and port it takes links at) and the node states (per
 * node and network: software version, role, chain heights, current links), published by this
 * node every 10 seconds. Also the text form of a states record and the list of known nodes
 * sorted by how good a link partner each is.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/node/base/zyr_chain_net.h"
#include "sdk/core/zyr_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The stored node info record: 84 bytes and the host text; its size is 84 + ext_host_len
 * (the text's terminating zero is the record's last byte). */
typedef struct __attribute__((packed)) zyr_chain_node_info_record {
    uint64_t node_addr;
    uint64_t cell_id;
    uint8_t reserved[64];
    uint16_t ext_port;
    uint8_t ext_host_len;
    char ext_host[];
} zyr_chain_node_info_record_t;
#define ZYR_CHAIN_NODE_INFO_HEAD_SIZE 83

/* The node states record (version 2): 54 bytes, then the link addresses, uplinks first. */
typedef struct __attribute__((packed)) zyr_chain_node_net_states_info {
    uint16_t version_info;
    char version[16];
    uint32_t role;
    uint64_t address;
    uint64_t events_count;
    uint64_t atoms_count;
    uint32_t uplinks_count;
    uint32_t downlinks_count;
    uint64_t links_addrs[];
} zyr_chain_node_net_states_info_t;
#define ZYR_CHAIN_NODE_STATES_HEAD_SIZE 54
#define ZYR_CHAIN_NODE_STATES_OLD_HEAD_SIZE 32

/* One item of the sorted node list. */
typedef struct zyr_chain_node_states_info {
    uint64_t address;
    char host[256];
    uint16_t port;
    uint32_t role;
    uint64_t events_count;
    uint64_t atoms_count;
    uint32_t downlinks_count; /* all ones: the node has no states record */
    uint64_t timestamp;       /* store time of the states record, ns; 0 none */
} zyr_chain_node_states_info_t;

/* Starts the states publisher (every 10 s on a processing thread) and reads section "node".
 * 0; -1 the timer could not be made. */
int zyr_chain_node_init(void);
/* Stops the publisher at its next tick. */
void zyr_chain_node_deinit(void);
/* One pass of the publisher over every network not offline. */
void zyr_chain_node_states_publish(void);

/* The node list group of the network: its group prefix and ".nodes.list" (caller frees). */
char *zyr_chain_node_list_group(const zyr_chain_net_t *net);
/* The node states group: the prefix and ".nodes.states" (caller frees). */
char *zyr_chain_node_states_group(const zyr_chain_net_t *net);
/* Size of an info record with that host length. */
static inline size_t zyr_chain_node_info_get_size(const zyr_chain_node_info_record_t *info)
{
    return info ? ZYR_CHAIN_NODE_INFO_HEAD_SIZE + 1 + (size_t)info->ext_host_len : 0;
}

/* The size an info record of size bytes must have (84 + its host length), or 0 when it is too
 * short to say. */
size_t zyr_chain_node_info_expected_size(const void *data, size_t size);
/* True when a node-list value of size bytes holds its head and the host its length names. */
bool zyr_chain_node_info_holds_host(const void *data, size_t size);

/* The node's info record (caller frees) or NULL: absent, or stored with a size other than
 * 84 + its host length. */
zyr_chain_node_info_record_t *zyr_chain_node_info_read(zyr_chain_net_t *net, const zyr_stream_node_addr_t *addr);
/* The global database's result of the write; -1 NULL record or zero address. */
int zyr_chain_node_info_save(zyr_chain_net_t *net, const zyr_chain_node_info_record_t *info);
/* The global database's result of the delete; -1 NULL or zero address. */
int zyr_chain_node_info_del(zyr_chain_net_t *net, const zyr_stream_node_addr_t *addr);

/* A states record's fields from stored bytes, the old layout (32 + 8n bytes) converted to
 * version 1. False when the size fits neither layout. links (may be NULL) gets a new array of
 * uplinks + downlinks addresses (caller frees). */
bool zyr_chain_node_states_parse(const void *data, size_t size, zyr_chain_node_net_states_info_t *out,
                                 uint64_t **links);
/* The text form of the node's states in the network, or with net NULL in every network; addr 0
 * is this node. Caller frees. */
char *zyr_chain_node_states_info_read(zyr_chain_net_t *net, uint64_t addr);
/* The network's known nodes less the ignored ones, best link partner first: a list of
 * zyr_chain_node_states_info_t (zyr_list_free_full with free), or NULL. */
zyr_list_t *zyr_chain_node_get_states_list_sort(zyr_chain_net_t *net, const zyr_stream_node_addr_t *ignored,
                                                size_t ignored_count);
/* The ordering of that list: negative when a goes first. */
int zyr_chain_node_states_info_cmp(const zyr_chain_node_states_info_t *a, const zyr_chain_node_states_info_t *b);
/* The text of a node role, "UNDEFINED" for others. */
const char *zyr_chain_node_role_to_str(uint32_t role);

/* Aliases are not kept: both always 0. */
int zyr_chain_node_alias_find(zyr_chain_net_t *net, const char *alias);
int zyr_chain_node_alias_register(zyr_chain_net_t *net, const char *alias, const zyr_stream_node_addr_t *addr);

#ifdef __cplusplus
}
#endif
