/*
 * A network's links through the link manager: links to fixed node addresses, the callbacks the
 * network layer gives the link manager, the status notifications when links come and go, and
 * the access list that tells the encrypted HTTP server which networks a client key may use.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/node/base/zyr_chain_net.h"
#include "sdk/net/zyr_link_manager.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A link of the network to the node: 0 added; -1 the link manager made none; -3 present
 * already, or the address is this node's own; another negative value: the link manager's
 * update result. host NULL: the link manager finds the host itself. */
int zyr_chain_net_link_add(zyr_chain_net_t *net, const zyr_stream_node_addr_t *addr, const char *host,
                           uint16_t port);

/* The access list for a peer's node address (0 for none): one byte per network in registry
 * order, 1 allowed and 0 refused; *count gets the length. A "ca" network allows the address
 * that a listed key's hash gives (zyr_stream_node_addr_from_pkey_hash), never 0, so a listed
 * all-zero hash allows nobody. NULL when no network exists. Borrowed: kept per thread until
 * that thread's next call. */
const uint8_t *zyr_chain_net_acl_for_node(uint64_t node_addr, size_t *count);

/* Installs (on) or removes the access list channel 'N' asks of each session: for a "ca"
 * network, the peer's key must be listed. A session the node's listener accepted holds the list
 * of its key (the listener's access-list callback, installed here too, made it at the
 * handshake); for any other the peer's node address must be that of a listed key. */
void zyr_chain_net_acl_install(bool on);

/* The six callbacks of the network layer, to pass to zyr_link_manager_init. */
const zyr_link_manager_callbacks_t *zyr_chain_net_link_callbacks(void);

/* The link request of the network (the link manager's fifth callback, with its result): 0 a
 * seed host was chosen; -1 no such network; -2 the network is to stay offline; -5 no usable seed
 * host. */
int zyr_chain_net_link_request(uint64_t net_id);
/* Waits (at most timeout_ms) until every balancer request queued by zyr_chain_net_link_request
 * has run; the network layer calls it before it deletes its networks. True when none is left. */
bool zyr_chain_net_link_requests_wait(int timeout_ms);

/* The "NetsInfo" notification text (reply-format version 1) or "nets_info" (others). */
char *zyr_chain_net_nets_info_json(int version);

#ifdef __cplusplus
}
#endif
