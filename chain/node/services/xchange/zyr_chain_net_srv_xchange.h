/*
 * The exchange service's order commands, node side: "srv_xchange orders" lists the open
 * exchange orders of a network (with whether each may migrate to the DEX service) and
 * "srv_xchange order remove" withdraws the seller's order by an invalidation transaction
 * placed in the mempool.
 *
 * An order is a chain of transactions with a srv_xchange conditional output, from its root
 * (the transaction with such an output and no in_cond item) to its current last one.
 *
 * No state of its own besides the DEX whitelist resolver; handlers run on the command's
 * thread against the ledger, the wallet cache and the mempool, which guard themselves.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "chain/common/zyr_chain_common.h"
#include "sdk/core/zyr_math_types.h"
#include "sdk/core/zyr_sha3.h"

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;
typedef struct zyr_chain_net zyr_chain_net_t;
typedef struct zyr_chain_wallet zyr_chain_wallet_t;

#define ZYR_CHAIN_NET_SRV_XCHANGE_UID 0x2

/* The subcommand at arg_index: "remove" (after "order", with -net, -order, -w, -fee) or
 * "orders" (with -net, optional -addr or -seller). argv holds a NULL at argc. Appends one
 * object or one error to reply and returns the code (0 on success; see the help text). */
int zyr_chain_net_srv_xchange_order_cli(int argc, char **argv, int arg_index, struct json_object *reply, int version);

/* Withdraws the order: 0 with the invalidation transaction's hash text (new, the caller frees)
 * in out_tx_hash; 1 missing network, hash or wallet; 2 zero fee; 3 the order's root is not in
 * the ledger; 4 no price can be formed (no open current transaction); 5 the transaction
 * cannot be made. */
int zyr_chain_net_srv_xchange_remove(zyr_chain_net_t *net, const zyr_hash_fast_t *order_hash, uint256_t fee,
                                     zyr_chain_wallet_t *wallet, char **out_tx_hash);

/* The service announces no fee: false, outputs untouched. */
bool zyr_chain_net_srv_xchange_get_fee(uint64_t net_id, uint256_t *out_fee, zyr_chain_addr_t *out_addr,
                                       uint16_t *out_type);
/* A new JSON string "service has not announced a commission fee", or NULL without a network. */
struct json_object *zyr_chain_net_srv_xchange_print_fee_json(zyr_chain_net_t *net);

/* Whether the pair (either order) is on the DEX service's whitelist: the DEX service installs
 * its answer here; without one no pair is whitelisted. */
typedef bool (*zyr_chain_net_srv_xchange_whitelist_t)(const char *sell_ticker, uint64_t sell_net_id,
                                                      const char *buy_ticker, uint64_t buy_net_id);
void zyr_chain_net_srv_xchange_set_whitelist(zyr_chain_net_srv_xchange_whitelist_t resolver);

/* The check of a spent exchange order (zyr_ledger_cond_check_callback_t), registered with the
 * ledger by the node's start. A new order (cond NULL): every srv_xchange output of the
 * transaction has a value, a rate and a buy token. A spent order: its seller (owner) may
 * always take it back or change it; anyone else only before it expires (the chain's time) and
 * by paying the seller's address in the buy token. 0 accepts; negative refuses. */
typedef struct zyr_ledger zyr_ledger_t;
typedef struct zyr_chain_tx_out_cond zyr_chain_tx_out_cond_t;
typedef struct zyr_chain_datum_tx zyr_chain_datum_tx_t;
int zyr_chain_net_srv_xchange_verificator(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_t *cond,
                                          zyr_chain_datum_tx_t *tx, bool owner, bool for_apply);
/* Makes the exchange's orders known to every order check (the DEX's too), so that one seller's
 * orders of both kinds in a transaction share the one payment; the node's start calls it.
 * false when the checks' table is full (logged). */
bool zyr_chain_net_srv_xchange_orders_join(void);

#ifdef __cplusplus
}
#endif
