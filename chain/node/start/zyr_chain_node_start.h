/*
 * The node side's one start-up: the node's certificate and address, its global database, the
 * chain types and consensuses, the services' registrations with the ledger, the DEX service,
 * the network layer with every network of the configuration folder loaded, and each loaded
 * network attached to the services that follow its ledger. A node program calls
 * zyr_chain_node_start once on its start-up thread and zyr_chain_node_stop at its end; the
 * wallet calls neither.
 */
#pragma once

#include <stdbool.h>

#include "chain/node/base/zyr_chain_net.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Everything a node needs, from its configuration folder (zyr_config_path, g_config) alone: first
 * the folder's run lock (an exclusive lock on "<prefix>/var/run/node.lock", the prefix being the
 * configuration folder or its parent when that is an "etc"), held till zyr_chain_node_stop; its
 * certificate "node-addr" (the folder's "ca/node-addr.vcert", made there at the first start; a
 * "node-addr" already registered is used as it is), the node address its key stands for (a
 * configured "general" "node_addr" must be that address), the global database over the
 * configured driver signed with that key (unless one is set up already), the chain types and
 * consensuses ("blocks", "none", "tessal"); then the checks of every conditional output subtype
 * with the ledger, the DEX service ("srv_dex"), the node's command words, the network layer
 * (zyr_chain_net_init) and every network loaded; last, when section "server" has "enabled"
 * true, the listener that accepts peers' links (zyr_stream_server.h) on each "listen-address"
 * (else on every address at "listen-port-tcp"). 0; -2 no usable node certificate or a
 * configured address of another key; -3 no global database; -5 the listener is enabled but has
 * no address or cannot listen; -6 another node runs over the folder (it holds the lock) or the
 * lock file can't be made; else the network layer's code. Networks that fail to load are
 * logged and skipped. */
int zyr_chain_node_start(void);
/* Registers the services' checks and starts the DEX service, without the network layer (a
 * program that starts its networks itself). 0; -1 the "srv_dex" word could not be bound. */
int zyr_chain_node_services_start(void);
/* What the start does for each network once it is loaded: the DEX decree decision on its
 * ledger and the DEX's order cache and history over it. */
void zyr_chain_node_net_attach(zyr_chain_net_t *net);
/* Closes the listener, deletes the networks, unbinds the command words, closes the database and the certificate the
 * start made, stops the DEX service and removes the checks (the chain types stay registered). */
void zyr_chain_node_stop(void);

#ifdef __cplusplus
}
#endif
