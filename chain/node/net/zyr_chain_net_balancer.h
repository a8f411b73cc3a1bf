/*
 * The balancer: link candidates for a network that needs more links, first from the local node
 * list (best link partners first, leaving out this node, its links and the nodes cooling down),
 * then from a seed node's balancer over HTTP for the rest. Each candidate is added as a link of
 * the network and announced as a "BalancerRequest" notification.
 *
 * The HTTP path's second segment, the balancer path key the serving balancer expects, is read
 * from the configuration ("balancer"/"path_key"); without it no HTTP request is made.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "chain/node/base/zyr_chain_net.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One candidate link, the unit of the HTTP reply: 266 bytes. */
typedef struct __attribute__((packed)) zyr_balancer_link {
    uint64_t node_addr;
    char host[256];
    uint16_t port;
} zyr_balancer_link_t;
#define ZYR_BALANCER_LINK_SIZE 266
#define ZYR_BALANCER_EXTERNAL_MAX 6
#define ZYR_BALANCER_COOLING_S 20

typedef enum { ZYR_BALANCER_HTTP = 0, ZYR_BALANCER_DNS = 1 } zyr_balancer_kind_t;

/* One request: the seed balancer to ask and the network. Freed by the request. */
typedef struct zyr_balancer_request_info {
    char host[256];
    uint16_t port;
    zyr_chain_net_t *net;
    uint64_t net_id;  /* when set, the network is looked up by it when the request runs */
    int kind;
    uint16_t required_links_count;  /* filled by the request */
} zyr_balancer_request_info_t;

/* Runs one request (takes the record). */
void zyr_chain_net_balancer_request(zyr_balancer_request_info_t *request);
/* The local balancer list text (caller frees); NULL for a NULL network. */
char *zyr_chain_net_balancer_get_node_str(zyr_chain_net_t *net);
/* The number of links an HTTP reply of size bytes holds when it is valid for `required` links
 * (more than one link's worth, not above 8 + 266 x required, holding the count it declares);
 * -1 otherwise. */
long zyr_chain_net_balancer_reply_check(const void *data, size_t size, uint16_t required);

/* Forgets every network's cooling time (tests). */
void zyr_chain_net_balancer_reset(void);
/* The needed links count of a network instead of the link manager's (tests); NULL restores. */
void zyr_chain_net_balancer_set_needed_source(size_t (*source)(uint64_t net_id));

#ifdef __cplusplus
}
#endif
