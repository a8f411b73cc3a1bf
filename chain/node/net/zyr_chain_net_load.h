/*
 * The node's network layer start-up: one network per ".cfg" file in the folder "network" of the
 * configuration folder, with its chains from the folder of the same name beside it, its ledger
 * and its place in the registry; and the loading step that reads the chains' cells, makes the
 * network's clusters and takes it from LOADING to OFFLINE.
 *
 * Only a node runs this; the wallet never does, and its registry stays empty.
 *
 * Ownership: a loaded network (net->_loaded set) owns its record, texts, chains, ledger,
 * configuration and clusters; zyr_chain_net_delete releases all of them. Threads: the start-up
 * and the loading step run on the start-up thread before any lookup from another thread.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "chain/node/base/zyr_chain_net.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the network layer from the configuration folder (zyr_config_path): 0, also when there
 * is no "network" folder; -1 when its path is too long. Networks that fail to load are logged
 * and skipped. With the processing threads running it also starts the node states publisher
 * and, unless the node already runs one, the link manager with the network callbacks; both are
 * stopped by zyr_chain_net_deinit. It binds no command word: the node's table of command
 * words (chain/node/cli/zyr_chain_node_cli_commands.h) does. */
int zyr_chain_net_init(void);
/* Loads the one network of "network/<file_name>.cfg" (a name without '/' that does not start
 * with '.'): 0 when it entered the registry, -1 when it was refused (logged). */
int zyr_chain_net_load_config(const char *file_name);
/* The loading step of a network still in NET_STATE_LOADING: loads every chain's cells in chain
 * order, creates the network's clusters and moves it to NET_STATE_OFFLINE. 0; -1 for NULL or a
 * network not loading; -2 when its clusters cannot be made (it stays LOADING). */
int zyr_chain_net_load(zyr_chain_net_t *net);
/* Called with every network the loading step took to OFFLINE, on the loading thread: the
 * node's start attaches the services that follow a network's ledger. NULL removes it. */
typedef void (*zyr_chain_net_loaded_notifier_t)(zyr_chain_net_t *net);
void zyr_chain_net_set_loaded_notifier(zyr_chain_net_loaded_notifier_t notifier);
/* Loads every network of the registry that is still loading; the number that failed. */
int zyr_chain_net_load_all(void);
/* Forces OFFLINE, removes the network from the registry and, for a loaded network, releases
 * everything it owns (the record too). NULL is ignored. */
void zyr_chain_net_delete(zyr_chain_net_t *net);
/* Stops what the layer's start began beside the networks: the node states publisher and the
 * link manager it started (a node that ends stops its links before its reactor and its
 * networks). zyr_chain_net_deinit does it too; a second call does nothing. */
void zyr_chain_net_links_stop(void);
/* Deletes every loaded network (the node's shutdown). */
void zyr_chain_net_deinit(void);
/* Whether the layer runs: true from zyr_chain_net_init until zyr_chain_net_deinit. The words
 * of the network ("net") answer only then. */
bool zyr_chain_net_is_started(void);

/* The role cluster of the network's nodes cluster (its members of role 3 are the authorised
 * nodes), or NULL before the loading step. Borrowed. */
struct zyr_cluster *zyr_chain_net_get_nodes_cluster(const zyr_chain_net_t *net);
/* The network's cluster of live links (its id is the network id, its name the network's): the
 * links of the network's nodes, which carry network-wide broadcasts, CHAIN packets and the
 * shared database's announcements and synchronisation; NULL before the loading step. Borrowed. */
struct zyr_cluster *zyr_chain_net_get_links_cluster(const zyr_chain_net_t *net);
/* The i-th "permanent_nodes_hosts" entry as "host" and port; false past the end. */
bool zyr_chain_net_get_permanent_host(const zyr_chain_net_t *net, uint16_t index, const char **host_out,
                                      uint16_t *port_out);

#ifdef __cplusplus
}
#endif
