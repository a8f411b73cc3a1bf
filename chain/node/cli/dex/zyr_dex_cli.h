/*
 * The DEX service's start-up, on the commands floor beside the "srv_dex" command it registers
 * (zyr_dex_cli.cpp). The order side below it (chain/node/dex/zyr_dex.h) knows nothing of the
 * command.
 */
#pragma once

#include "chain/node/base/zyr_chain_net.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Reads the "srv_dex" section of the node configuration ("debug_more", "cross_net_policy"
 * allow|warn|reject, "cache_enabled", "history_cache", "history_bucket_sec"; defaults: off,
 * "allow", off, off, 86400), logs them and registers the "srv_dex" command. 0; -1 the command
 * could not be registered. */
int zyr_chain_net_srv_dex_init(void);
/* Removes the command and empties the cache, the history and the service's tables. */
void zyr_chain_net_srv_dex_deinit(void);
/* Keeps the network's orders in the cache (when on) and its events in the history (when on):
 * one ledger scan now, then a ledger listener. 0; -1 no network or ledger; -2 listener. */
int zyr_chain_net_srv_dex_net_attach(zyr_chain_net_t *net);

#ifdef __cplusplus
}
#endif
