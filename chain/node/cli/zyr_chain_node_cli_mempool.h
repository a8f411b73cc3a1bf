/*
 * The node commands over the chains' mempools: "mempool" (list, count, check, dump, delete,
 * proc, proc_all, add_ca) and "tx_verify" (would the ledger accept a waiting transaction).
 * Handlers take the word count, the words (argv[argc] is NULL), the reply array and the
 * reply-format version (1 selects the older key of each pair), as the command server calls
 * them; errors go into the reply's "errors" element.
 *
 * Handlers keep no state; the mempool is read and changed through the global database.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain.h"
#include "chain/node/base/zyr_chain_net.h"

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* "mempool <subcommand> -net <net> [-chain <chain>] [...]": 0, or the subcommand's code. */
int zyr_chain_node_cli_mempool(int argc, char **argv, struct json_object *reply, int version);
/* "tx_verify -tx <hash> -net <net> [-chain <chain>]": 0 accepted, 16 refused, or the error's
 * code (11 to 15). */
int zyr_chain_node_cli_tx_verify(int argc, char **argv, struct json_object *reply);

/* Name of a datum type id as the mempool replies give it ("DATUM_TX" ... "DATUM_UNKNOWN"). */
const char *zyr_chain_node_cli_datum_type_name(uint16_t type_id);

/* One mempool record as "mempool list" describes it: a new object (caller releases), or NULL
 * when the record is skipped (a trash record, or one the address filter drops). The record is
 * read only within value_len bytes. addr may be NULL. */
struct json_object *zyr_chain_node_cli_mempool_record_json(zyr_chain_net_t *net, const char *key,
                                                           const uint8_t *value, size_t value_len,
                                                           const zyr_chain_addr_t *addr, bool brief,
                                                           const char *hash_out_type, int version);
/* The chain's part of "mempool list": appends its object to chains (a JSON array); errors go
 * to the reply. Returns 0 or the code of the error it added. */
int zyr_chain_node_cli_mempool_list_chain(struct json_object *reply, zyr_chain_net_t *net, zyr_chain_t *chain,
                                          const char *addr_text, struct json_object *chains,
                                          const char *hash_out_type, bool brief, size_t limit, size_t offset,
                                          int version);

#ifdef __cplusplus
}
#endif
