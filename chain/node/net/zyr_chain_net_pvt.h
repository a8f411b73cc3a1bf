// What the network's own modules share about a network loaded from configuration: the private
// record behind net->_loaded, and the hooks between loading, states and synchronisation.
#pragma once

#include <string>
#include <vector>

#include "chain/node/net/zyr_chain_net.h"

struct zyr_cluster;
struct zyr_global_db_cluster;

struct zyr_chain_net_host {
    std::string host;
    uint16_t port = 0;
};

struct zyr_chain_net_loaded {
    zyr_chain_net_t net = {};  // first: a record pointer is a network pointer
    std::string name, ticker, prefix;
    std::vector<zyr_chain_t *> chains;
    std::vector<zyr_chain_net_host> permanent_hosts, seed_hosts;
    struct zyr_cluster *nodes_cluster = nullptr;
    struct zyr_global_db_cluster *db_cluster = nullptr;
    bool policy_added = false;
};

// A blocks chain of the network answers its spent-output and taken-reward questions from the
// network's ledger (a chain made alone keeps its "no network" answers).
void zyr_chain_net_chain_attach_ledger(zyr_chain_net_t *net, zyr_chain_t *chain);
void zyr_chain_net_chain_detach_ledger(zyr_chain_t *chain);
// Ends the network's synchronisation (notifiers, timer) before it is deleted; safe when none runs.
void zyr_chain_net_sync_detach(zyr_chain_net_t *net);
