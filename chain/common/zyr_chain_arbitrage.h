/*
 * Arbitrage transactions: transactions that a token's owners use to move value of their
 * token to the network's fee address regardless of the token's UTXO blocking rules. A
 * data item holding a TSD record of type 0x00A1 marks one. Also: whether a transaction
 * concerns an address.
 *
 * The network (native ticker, fee address, ledger) comes through zyr_chain_net_view_t; the
 * token through the ledger's token entry. No state (the ticker text is per thread).
 */
#pragma once

#include <stdbool.h>

#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_net_view.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_CHAIN_ARBITRAGE_TSD_TYPE 0x00A1
/* check_auth result: authorised so far, but fewer owner signatures than the token needs. */
#define ZYR_CHAIN_ARBITRAGE_NEED_MORE_SIGNS 8

/* True when a data item carries the arbitrage marker. */
bool zyr_chain_arbitrage_tx_is_arbitrage(const zyr_chain_datum_tx_t *tx);
/* Ticker of the token moved: the first out_std ticker, or out_ext ticker other than a fee
 * payment (native ticker to the fee address). Per-thread text valid until the next call on
 * the thread, or NULL. */
const char *zyr_chain_arbitrage_tx_get_token_ticker(const zyr_chain_net_view_t *net, const zyr_chain_datum_tx_t *tx);
/* 0 authorised; ZYR_CHAIN_ARBITRAGE_NEED_MORE_SIGNS; -1 refused (arbitrage disabled for the
 * token, no signature, no owner signature, or an output to another address than the fee
 * address). For a token other than the native one the first signature is the paying
 * wallet's and does not count. */
int zyr_chain_arbitrage_tx_check_auth(const zyr_chain_net_view_t *net, const zyr_chain_datum_tx_t *tx,
                                      const zyr_chain_token_entry_t *token);
/* 0 when every plain output pays the fee address (conditional outputs are not checked);
 * -1 otherwise, also when the network has no fee address. */
int zyr_chain_arbitrage_tx_check_outputs(const zyr_chain_net_view_t *net, const zyr_chain_datum_tx_t *tx,
                                         const zyr_chain_token_entry_t *token);
/* True when an out, out_ext or out_std pays the address, or a signature was made by the
 * address's key (on the address's network). */
bool zyr_chain_tx_belongs_to_addr(const zyr_chain_datum_tx_t *tx, const zyr_chain_addr_t *addr);

/* Search types of zyr_chain_net_get_tx_all. */
enum {
    ZYR_CHAIN_NET_TX_SEARCH_TYPE_MEMPOOL = 0, /* read as the ledger */
    ZYR_CHAIN_NET_TX_SEARCH_TYPE_CELL = 1,
    ZYR_CHAIN_NET_TX_SEARCH_TYPE_CELL_SPENT = 2,
    ZYR_CHAIN_NET_TX_SEARCH_TYPE_CELL_UNSPENT = 3, /* every ledger transaction (the node's choice) */
    ZYR_CHAIN_NET_TX_SEARCH_TYPE_LEDGER_UNSPENT = 4,
    ZYR_CHAIN_NET_TX_SEARCH_TYPE_CELL_SPENT_ALL = 5,
    ZYR_CHAIN_NET_TX_SEARCH_TYPE_BLOCKS = 6, /* transaction datums of every chain */
};

typedef void (*zyr_chain_net_tx_callback_t)(const zyr_chain_net_view_t *net, const zyr_chain_datum_tx_t *tx,
                                            const zyr_hash_fast_t *tx_hash, void *user_data);
/* Calls callback for each transaction the search type selects (0 and 3: every ledger
 * transaction; 4: the unspent ones; 6: every chain's transaction datums; others: none). */
void zyr_chain_net_get_tx_all(const zyr_chain_net_view_t *net, int search_type, zyr_chain_net_tx_callback_t callback,
                              void *user_data);

#ifdef __cplusplus
}
#endif
