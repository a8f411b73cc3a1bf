/*
 * Reading a transaction back from its JSON form: every item is rebuilt with the item
 * constructors and, when the JSON carries "item_hash", proved byte-identical to the item the
 * writer described. Sign items either carry a signature ("sig_b64") or ask for one from a
 * wallet ("wallet") or a certificate ("cert"); those are signed after every other item.
 *
 * Wallet keys come through a provider the wallet layer installs (this layer cannot open
 * wallet files); a wallet name holding a path separator or ".." is refused before it reaches
 * the provider. The network-dependent checks need a network record, which this layer does
 * not carry: callers pass none.
 *
 * No state beyond the installed wallet-key provider and service lookup (set at start-up); any
 * thread.
 */
#pragma once
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "sdk/crypto/zyr_enc_key.h"
#ifdef __cplusplus
extern "C" {
#endif
struct json_object;
typedef struct zyr_chain_net zyr_chain_net_t;

/* Returns a new copy of the first key of the named wallet (caller deletes), or NULL. */
typedef zyr_enc_key_t *(*zyr_chain_net_tx_wallet_key_fn)(const char *wallet_name);
void zyr_chain_net_tx_set_wallet_key_provider(zyr_chain_net_tx_wallet_key_fn provider);
/* The uid of the network service registered under a name (the "service" of an item instead of
 * its "service_id"): true with *uid set. The node's start installs its service registry's
 * lookup; the wallet installs none, so a named service is unknown there. NULL removes it. */
typedef bool (*zyr_chain_net_tx_service_lookup_fn)(const char *name, uint64_t *uid);
void zyr_chain_net_tx_set_service_lookup(zyr_chain_net_tx_service_lookup_fn lookup);
/* True for a wallet name that may be joined into a path: not empty, no '/' or '\', not "."
 * or "..", and no ".." anywhere in it. */
bool zyr_chain_wallet_name_is_safe(const char *name);

/* Rebuilds a transaction from its JSON object. 0 on success (*out_tx owned by the caller);
 * 1 no memory for the header; 12 json missing; 17 "net" names a network that is unknown and
 * no net is given; 18 "items" missing, not an array or empty; 21 out_tx missing;
 * 24 more than one special kind; 25 an item could not be built or its "item_hash" differs;
 * 26 a signature does not verify. errors (a JSON array, may be NULL) receives
 * {"code","message"} records. items_count: elements of "items"; items_ready: items
 * appended plus signatures made. Both may be NULL. */
int zyr_chain_tx_datum_from_json(struct json_object *json, zyr_chain_net_t *net, struct json_object *errors,
                                 zyr_chain_datum_tx_t **out_tx, size_t *out_items_count, size_t *out_items_ready);

/* One conditional output from its JSON object (caller frees), or NULL after adding its record
 * to errors (may be NULL). kind 2 marks a stake-lock release; index names the item in
 * messages. */
zyr_chain_tx_out_cond_t *zyr_chain_net_tx_out_cond_from_json(struct json_object *item, struct json_object *errors,
                                                             int kind, size_t index, zyr_chain_net_t *net);
#ifdef __cplusplus
}
#endif
