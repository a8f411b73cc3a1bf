/*
 * The order side of the order-book DEX service (service uid 10): the pair whitelist and the
 * per-network service fees, which change only through service decrees, and the operations
 * that compose the transactions opening, changing, closing and migrating orders.
 *
 * The operations only compose: they read the network's ledger and the wallet cache and change
 * neither. In wallet mode (a wallet given) the owner is the wallet's address on the network,
 * balances are checked where an operation has checks, and the result is signed with the
 * wallet's key 0; in unsigned mode (no wallet) the given owner address is used as it stands,
 * no balance is checked and no sign item is added. A composed transaction is handed to the
 * caller, who owns it; on any failure nothing is handed back.
 *
 * Threads: any thread. The whitelist and the fee table are guarded by one read-write lock
 * (readers around a lookup, decrees while they change an entry). Node-side code that the
 * wallet carries but never starts.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain_common.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/base/zyr_chain_net.h"
#include "sdk/core/zyr_math_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_chain_wallet zyr_chain_wallet_t;

#define ZYR_DEX_SRV_UID 10ULL
/* Version and transaction types written into srv_dex outputs. */
#define ZYR_DEX_ORDER_VERSION 1
enum {
    ZYR_DEX_TX_TYPE_UNDEFINED = 0,
    ZYR_DEX_TX_TYPE_NEW_ORDER = 1,
    ZYR_DEX_TX_TYPE_TRADE = 2,
    ZYR_DEX_TX_TYPE_UPDATE = 3,
    ZYR_DEX_TX_TYPE_CANCELLATION = 4,
};

/* A pair and its fee setting byte; the first 36 bytes are the canonical key (zero-filled,
 * tickers of at most 9 characters, always terminated), compared and hashed as a whole. The
 * base is the byte-wise smaller ticker. */
typedef struct __attribute__((packed)) zyr_dex_pair_key {
    uint64_t net_id_base;
    uint64_t net_id_quote;
    char token_base[10];
    char token_quote[10];
    uint8_t fee_config; /* bit 7: s percent steps (bits 0-6); clear: v x 0.01 native coins; 0: default */
} zyr_dex_pair_key_t;
#define ZYR_DEX_PAIR_KEY_SIZE 36

/* One whitelist entry. */
typedef struct zyr_dex_pair {
    zyr_dex_pair_key_t key;
} zyr_dex_pair_t;

/* A network's DEX fee settings. */
typedef struct zyr_dex_net_fee {
    uint64_t net_id;
    uint256_t fee_amount;       /* default service fee, for pairs whose fee byte is 0 */
    zyr_chain_addr_t fee_addr;  /* collector of the service fee */
    uint16_t pct_divisor;       /* divisor of the percent step; 0 stands for 1000 */
} zyr_dex_net_fee_t;

/* ---- whitelist and decrees ---- */

/* Whether the pair (tickers in either order) is on the whitelist; false for a missing or empty
 * ticker. */
bool zyr_chain_net_srv_dex_pair_is_whitelisted(const char *token_sell, uint64_t net_id_sell, const char *token_buy,
                                               uint64_t net_id_buy);

/* Decree records (TSD types) and methods. */
enum {
    ZYR_DEX_DECREE_TSD_TYPE_METHOD = 0,
    ZYR_DEX_DECREE_TSD_TYPE_TOKEN_BASE = 1,
    ZYR_DEX_DECREE_TSD_TYPE_TOKEN_QUOTE = 2,
    ZYR_DEX_DECREE_TSD_TYPE_NET_BASE = 3,
    ZYR_DEX_DECREE_TSD_TYPE_NET_QUOTE = 4,
    ZYR_DEX_DECREE_TSD_TYPE_FEE_CONFIG = 5,
    ZYR_DEX_DECREE_TSD_TYPE_PCT_DIVISOR = 6,
    ZYR_DEX_DECREE_TSD_TYPE_FEE_AMOUNT = 32,
    ZYR_DEX_DECREE_TSD_TYPE_FEE_ADDR = 33,
};
enum {
    ZYR_DEX_DECREE_METHOD_FEE_SET = 1,
    ZYR_DEX_DECREE_METHOD_PAIR_ADD = 2,
    ZYR_DEX_DECREE_METHOD_PAIR_REMOVE = 3,
    ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET = 4,
    ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET_ALL = 5,
    ZYR_DEX_DECREE_METHOD_PCT_DIVISOR_SET = 6,
};
/* The command word of a method ("fee_set" ... "pct_divisor_set"), NULL for another code. */
const char *zyr_chain_net_srv_dex_decree_method_str(uint8_t method);

/* The ledger's decision on a DEX decree (service uid 10, event type 0x8000): the parameters
 * are read only inside [params, params + size). With apply clear nothing changes. 0 passed or
 * applied; 1 "pair_add" of a whitelisted pair; -1 no parameters, no method, a required record
 * missing or short, or a forbidden one present; -2 unknown method, invalid or empty tickers,
 * invalid divisor, memory; -3 "pair_fee_set" of an absent pair, "pair_fee_set_all" without
 * pairs of the network. */
int zyr_chain_net_srv_dex_decree_callback(zyr_ledger_t *ledger, bool apply, const void *params, size_t params_size);

/* The check of a spent DEX order (zyr_ledger_cond_check_callback_t), registered with the ledger
 * by the node's start. A new order (cond NULL): every srv_dex output of the transaction has a
 * value, a rate and a buy token. A spent order: its seller (owner) may always update or remove
 * it; anyone else only before it expires (the chain's time) and by paying the seller, in the buy
 * token, the price of what it takes at the order's rate, all the orders of one seller in the
 * transaction out of the one payment (zyr_node::order_check). 0 accepts; negative refuses. */
typedef struct zyr_chain_tx_out_cond zyr_chain_tx_out_cond_t;
int zyr_chain_net_srv_dex_verificator(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_t *cond, zyr_chain_datum_tx_t *tx,
                                      bool owner, bool for_apply);
/* Makes the DEX's orders known to every order check (the exchange's too), so that one seller's
 * orders of both kinds in a transaction share the one payment; the node's start calls it.
 * false when the checks' table is full (logged). */
bool zyr_chain_net_srv_dex_orders_join(void);

/* ---- order lifecycle ---- */

/* Opens an order selling token_sell for token_buy on the network at rate (quote coins per base
 * coin, 18 fractional digits). 0 "order created"; 1 invalid argument or no owner; 2 sell token
 * not found; 3 buy token not found; 4 pair not allowed; 5 rate is zero; 6 fee is zero; 7 sell
 * value is zero; 8 integer overflow; 9 not enough funds for fee; 10 not enough funds; 11 TX
 * compose failed. */
int zyr_chain_net_srv_dex_create(zyr_chain_net_t *net, const char *token_buy, const char *token_sell,
                                 const uint256_t *value_sell, const uint256_t *rate, uint8_t min_fill,
                                 const uint256_t *fee, zyr_chain_wallet_t *wallet, const zyr_chain_addr_t *owner_addr,
                                 zyr_chain_datum_tx_t **tx_out);
/* Changes the value an open order locks (order_hash: its root or any tail). 0 "order
 * updated"; 1 invalid argument, zero value or no owner; 2 order not found; 3 not order
 * owner; 4 TX compose failed. */
int zyr_chain_net_srv_dex_update(zyr_chain_net_t *net, const zyr_hash_fast_t *order_hash, bool has_new_value,
                                 const uint256_t *new_value, const uint256_t *fee, zyr_chain_wallet_t *wallet,
                                 const zyr_chain_addr_t *owner_addr, zyr_chain_datum_tx_t **tx_out);
/* Withdraws an open order. 0 "order removed"; 1 invalid argument or no owner; 2 fee is zero;
 * 3 order not found; 4 invalid order output; 5 not order owner; 6 TX compose failed. */
int zyr_chain_net_srv_dex_remove(zyr_chain_net_t *net, const zyr_hash_fast_t *order_hash, const uint256_t *fee,
                                 zyr_chain_wallet_t *wallet, const zyr_chain_addr_t *owner_addr,
                                 zyr_chain_datum_tx_t **tx_out);
/* Moves an exchange-service order into a DEX order at rate_new (buy-token coins per sell-token
 * coin). 0 "migrate succeed"; 1 invalid argument, rate or no owner; 2 XCHANGE order not found;
 * 3 not an XCHANGE order; 4 not order owner; 5 TX compose failed; 6 pair not allowed. */
int zyr_chain_net_srv_dex_migrate(zyr_chain_net_t *net, const zyr_hash_fast_t *prev_hash, const uint256_t *rate_new,
                                  const uint256_t *fee, zyr_chain_wallet_t *wallet, const zyr_chain_addr_t *owner_addr,
                                  zyr_chain_datum_tx_t **tx_out);

/* One order found for cancelling; a list owned by whoever holds it (zyr_dex_cancel_list_free). */
typedef struct zyr_dex_cancel_entry {
    zyr_hash_fast_t tail;
    zyr_hash_fast_t root;
    int32_t out_idx;
    char token_sell[10];
    uint256_t value;
    struct zyr_dex_cancel_entry *next;
} zyr_dex_cancel_entry_t;
void zyr_dex_cancel_list_free(zyr_dex_cancel_entry_t *list);

/* The service's start-up, which registers its command, is the commands floor's:
 * chain/node/cli/dex/zyr_dex_cli.h. */

/* Result texts of the operations ("invalid argument" ...); "unknown error" out of range. */
const char *zyr_dex_create_error_str(int code);
const char *zyr_dex_update_error_str(int code);
const char *zyr_dex_remove_error_str(int code);
const char *zyr_dex_cancel_all_error_str(int code);
const char *zyr_dex_migrate_error_str(int code);
/* "PARTIAL_OK", "AON (all-or-none)", "MIN_FROM_ORIGIN" or "MIN_FROM_CURRENT". */
const char *zyr_dex_min_fill_policy_str(uint8_t min_fill);
/* "undefined", "new order", "trade", "update", "cancellation"; "unknown" otherwise. */
const char *zyr_dex_tx_type_str(uint8_t tx_type);

#ifdef __cplusplus
}
#endif
