/*
 * The link manager keeps this node's links to other nodes: per node a link record with an
 * encrypted client, the clusters it belongs to and the networks that use it. One manager per
 * process; its work runs on one processing thread under the manager's write lock, readers take
 * the read lock. Cluster member callbacks only touch the link's cluster lists.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_common.h"
#include "sdk/net/zyr_client.h"
#include "sdk/net/zyr_cluster.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum zyr_link_state { ZYR_LINK_STATE_DISCONNECTED = 0, ZYR_LINK_STATE_CONNECTING = 1,
                              ZYR_LINK_STATE_ESTABLISHED = 2 } zyr_link_state_t;

typedef struct zyr_link zyr_link_t;
typedef struct zyr_link_manager zyr_link_manager_t;

typedef struct zyr_link_manager_callbacks {
    void (*connected)(zyr_link_t *a_link, uint64_t a_net_id);
    bool (*disconnected)(zyr_link_t *a_link, uint64_t a_net_id, int a_links_count);
    void (*error)(zyr_link_t *a_link, uint64_t a_net_id, int a_stage);
    bool (*fill_net_info)(zyr_link_t *a_link);
    void (*link_request)(uint64_t a_net_id);
    void (*link_count_changed)(void);
} zyr_link_manager_callbacks_t;

struct zyr_link {
    zyr_stream_node_addr_t addr;
    uint8_t is_uplink;
    zyr_list_t *active_clusters;
    uint32_t state;
    uint32_t attempts_count;
    zyr_client_t *client;
    zyr_list_t *networks;
    uint64_t retry_time;
    uint64_t stream_uuid;
    uint8_t connect_on_update;
    zyr_list_t *static_clusters;
    zyr_link_manager_t *manager;
    uint8_t dropping;
};

// Where the manager keeps its hot list: per network, the nodes it tried to link lately, kept 900
// seconds (zyr_link_manager_get_ignored_addrs). The global database keeps it in local groups of
// its own and installs it with its default instance (zyr_global_db_instance_set_default; NULL
// takes it away): the manager stands below the database and reaches it only through this.
typedef struct zyr_link_manager_hot_list {
    void (*clear)(void);                                            // every network's list
    void (*add)(uint64_t a_net_id, const zyr_stream_node_addr_t *a_addr);  // the node was tried now
    // The network's list, its entries older than 900 seconds deleted first; NULL when none is
    // left (*a_count 0). The caller frees the array.
    zyr_stream_node_addr_t *(*read)(uint64_t a_net_id, size_t *a_count);
} zyr_link_manager_hot_list_t;
// Installs the hot list (the caller keeps it alive); a manager that runs already forgets what
// the list held, as its start does.
void zyr_link_manager_set_hot_list(const zyr_link_manager_hot_list_t *a_list);

int zyr_link_manager_init(const zyr_link_manager_callbacks_t *a_callbacks);
zyr_link_manager_t *zyr_link_manager_new(const zyr_link_manager_callbacks_t *a_callbacks);
zyr_link_manager_t *zyr_link_manager_get_default(void);
// Stops the update and frees the default manager with its links (node shutdown, tests).
void zyr_link_manager_deinit(void);

// Registers a network with its link cluster and required link count: 0, -2 not initialised or
// id 0, -3 already registered or no cluster, -4 out of memory.
int zyr_link_manager_add_net(uint64_t a_net_id, zyr_cluster_t *a_link_cluster, uint32_t a_min_links);
bool zyr_link_manager_get_net_condition(uint64_t a_net_id);
void zyr_link_manager_set_net_condition(uint64_t a_net_id, bool a_active);
size_t zyr_link_manager_links_count(uint64_t a_net_id);
size_t zyr_link_manager_required_links_count(uint64_t a_net_id);
size_t zyr_link_manager_needed_links_count(uint64_t a_net_id);
int zyr_link_manager_add_net_associate(uint64_t a_net_id, zyr_cluster_t *a_cluster);

// 0; -1 this node's own address; -2 no link could be made; -3 not initialised; -5 zero address.
int zyr_link_manager_link_create(const zyr_stream_node_addr_t *a_addr, uint64_t a_net_id);
int zyr_link_manager_link_find(const zyr_stream_node_addr_t *a_addr, uint64_t a_net_id);
// Queue result, or -1 NULL address, -2 incomplete, -6 refused address (unspecified, broadcast,
// loopback), -7 out of memory.
int zyr_link_manager_link_update(const zyr_stream_node_addr_t *a_addr, const char *a_host, uint16_t a_port);
// The same for a host the node's own configuration names (a network's permanent hosts): a
// loopback address is taken too (nodes of one machine); unspecified and broadcast are not.
int zyr_link_manager_link_update_configured(const zyr_stream_node_addr_t *a_addr, const char *a_host,
                                            uint16_t a_port);
void zyr_link_manager_add_links_cluster(zyr_cluster_member_t *a_member);
void zyr_link_manager_remove_links_cluster(zyr_cluster_member_t *a_member);
void zyr_link_manager_add_static_links_cluster(zyr_cluster_member_t *a_member, zyr_cluster_t *a_cluster);
void zyr_link_manager_remove_static_links_cluster(zyr_cluster_member_t *a_member, zyr_cluster_t *a_cluster);
// Owned array (free()) or NULL.
zyr_stream_node_addr_t *zyr_link_manager_get_ignored_addrs(size_t *a_count, uint64_t a_net_id);
// Streams to a node appeared, went, or were replaced by another stream to the same node: queue
// results, -1 when the manager is missing or inactive, -2 out of memory.
int zyr_link_manager_stream_add(zyr_stream_node_addr_t a_addr, bool a_uplink);
int zyr_link_manager_stream_delete(zyr_stream_node_addr_t a_addr);
int zyr_link_manager_stream_replace(zyr_stream_node_addr_t a_addr, bool a_uplink);
// Queues the node's joining (true) or leaving the network's link clusters; nothing for a network
// the manager does not know.
void zyr_link_manager_accounting_link_in_net(uint64_t a_net_id, const zyr_stream_node_addr_t *a_addr, bool a_added);
// The network's links, uplinks first (an uplink not yet established is left out with
// a_established_only), then downlinks. Owned array (free()) or NULL when there are none.
zyr_stream_node_addr_t *zyr_link_manager_get_net_links_addrs(uint64_t a_net_id, size_t *a_uplinks,
                                                             size_t *a_downlinks, bool a_established_only);

#ifdef __cplusplus
}
#endif
