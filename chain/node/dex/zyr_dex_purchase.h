/*
 * Purchases on the order-book DEX service: one order by its hash, several orders by their
 * hashes, and the automatic purchase of a pair's best orders within a budget and a price cap
 * (with a dry run that only reports the matches). Each resolves the buyer, has a match builder
 * make the match table, composes the trade from it (s_dex_compose_from_match_table) and
 * releases the table; nothing is ever written to the ledger or the mempool.
 *
 * Common arguments: a_value is the budget, counted in the token the buyer buys when
 * a_is_budget_buy is set, else in the token the buyer spends; a_fee the validator fee. The
 * buyer is a_buyer_addr when given, else the wallet's address on the network; with a wallet the
 * inputs come from the wallet's address and the trade is signed with its key 0, without one
 * they come from the buyer address and the trade is left unsigned. a_create_leftover asks for a
 * buyer order of the unspent budget at a_leftover_rate (zero: the first matched order's rate)
 * with minimum-fill byte a_leftover_min_fill. A composed trade goes to *a_tx and is the
 * caller's; on any other result nothing is handed back.
 *
 * Result codes (zyr_dex_purchase_error_str): 0 "trade succeed", 1 "invalid argument" (also no
 * buyer), 2 "order not found", 3 "order already spent", 4 "no orders specified" (the purchase of
 * several when none of its orders is open; an empty list is an invalid argument), 5 "orders
 * pair mismatch", 6 "orders side mismatch", 7 "no matching orders found", 8 "TX compose
 * failed".
 *
 * Threads: any thread; the builders and the composition take the service's lock themselves.
 * Node-side code that the wallet carries but never starts.
 */
#pragma once

#include "chain/node/dex/zyr_dex_match.h"

/* One order (its root or any tail). A zero budget buys the whole order. */
int zyr_chain_net_srv_dex_purchase(zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_order_hash, uint256_t a_value,
                                   bool a_is_budget_buy, uint256_t a_fee, zyr_chain_wallet_t *a_wallet,
                                   const zyr_chain_addr_t *a_buyer_addr, bool a_create_leftover,
                                   uint256_t a_leftover_rate, uint8_t a_leftover_min_fill, zyr_chain_datum_tx_t **a_tx);

/* Several orders of one pair and side; the budget must not be zero. Without a table the
 * result is the builder's code (4 none of the orders is open, 5, 6; 7 when it left every
 * order out). */
int zyr_chain_net_srv_dex_purchase_multi(zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_order_hashes,
                                         size_t a_orders_count, uint256_t a_value, bool a_is_budget_buy,
                                         uint256_t a_fee, zyr_chain_wallet_t *a_wallet,
                                         const zyr_chain_addr_t *a_buyer_addr, bool a_create_leftover,
                                         uint256_t a_leftover_rate, uint8_t a_leftover_min_fill,
                                         zyr_chain_datum_tx_t **a_tx);

/* The best orders selling a_buy_token for a_sell_token, within the budget (zero: unlimited)
 * and a_rate_cap (zero: none); the validator fee must not be zero. Without a_tx nothing is
 * composed (dry run: 0 when orders match). With a_out_matches the caller receives the match
 * table (or NULL) and releases it with s_dex_match_table_free; otherwise it is released here.
 * 7 when nothing matches. */
int zyr_chain_net_srv_dex_purchase_auto_ex(zyr_chain_net_t *a_net, const char *a_sell_token, const char *a_buy_token,
                                           uint256_t a_value, bool a_is_budget_buy, uint256_t a_fee,
                                           uint256_t a_rate_cap, zyr_chain_wallet_t *a_wallet,
                                           const zyr_chain_addr_t *a_buyer_addr, bool a_create_leftover,
                                           uint256_t a_leftover_rate, uint8_t a_leftover_min_fill,
                                           zyr_chain_datum_tx_t **a_tx,
                                           zyr_dex::zyr_dex_match_table_entry_t **a_out_matches);

/* The text of a purchase result; "unknown error" out of range. */
const char *zyr_dex_purchase_error_str(int a_code);
