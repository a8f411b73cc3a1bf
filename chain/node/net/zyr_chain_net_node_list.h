/*
 * A node asks the network's authorised nodes over HTTP to add its own node info record to the
 * node list ('a') or to remove it ('r'), one node after another until one answers conclusively;
 * and the check for a stored record of the same host.
 *
 * Reply codes (the first byte of the reply body): 1 added, 2 no server, 3 not added, 4 no hash of
 * the address, 5 no handshake, 6 exists already, 7 not processed, 8 removed; locally 9 a wait
 * slice passed without answer, 10 the wait failed.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "chain/node/net/zyr_chain_node.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The code (above), 2 when nobody answered, -1 no network, -4 out of memory. Synchronous calls
 * wait in slices (8000 ms unless set) for each node's answer. */
int zyr_chain_net_node_list_request(zyr_chain_net_t *net, uint16_t port, bool sync, char method);
/* The first stored record whose host text equals the record's (caller frees), or NULL. */
zyr_chain_node_info_record_t *zyr_chain_node_list_ip_check(const zyr_chain_node_info_record_t *info,
                                                           zyr_chain_net_t *net);

/* The network's authorised nodes (role 3 in its nodes cluster): a new array (free) and count. */
zyr_stream_node_addr_t *zyr_chain_net_get_authorized_nodes(zyr_chain_net_t *net, size_t *count);
/* True when this node is one of them. */
bool zyr_chain_net_is_my_node_authorized(zyr_chain_net_t *net);

/* The wait slice in milliseconds (tests shorten it); 0 restores 8000. */
void zyr_chain_net_node_list_set_wait_slice(uint32_t ms);

#ifdef __cplusplus
}
#endif
