/*
 * The node command "net": networks and their chains listed, a network taken online, offline or
 * to synchronisation, its status, fee, id and transaction statistics, its links, the
 * certificate access list of its database group and its PoA keys. A handler as the command
 * server calls it: the words, the reply array, the reply-format version; 0 or the error code
 * also added to the reply.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/node/base/zyr_chain_net.h"

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* The help text of the command. */
extern const char *const zyr_chain_net_cli_help;

int zyr_chain_net_cli_net(int argc, char **argv, struct json_object *reply, int version);

/* The synchronisation status object: one member per chain ("status", "current", "in_network"
 * or with version 1 "in network", "percent"). A new object. */
struct json_object *zyr_chain_net_sync_status_json(zyr_chain_net_t *net, int version);

/* A chain's percent text: "0 %" while loading, own / network x 100 capped at 100 as "%.3f %",
 * " - %" without a network count. */
void zyr_chain_net_sync_percent_text(uint64_t own, uint64_t network, bool loading, char *out, size_t size);

/* The network's access-list group: its group prefix, a point and "auth"/"acl_accept_ca_gdb";
 * NULL when the key is not set (caller frees). */
char *zyr_chain_net_get_gdb_group_acl(const zyr_chain_net_t *net);

#ifdef __cplusplus
}
#endif
