// Internal to the node-side chain layer: the shared rules of conditional outputs that read the
// ledger (the output an input spends, the orders of the exchange and the DEX), kept in the
// ledger's room so that the ground room below it reads no ledger (namespace zyr_node).
#pragma once

#include "chain/node/base/zyr_chain_node_internal.h"

#include <string>
#include <vector>

typedef struct zyr_ledger zyr_ledger_t;

namespace zyr_node {

// The conditional output the transaction's n-th (0-based) conditional input spends, as the
// ledger holds it; NULL when the ledger holds none. found (may be NULL) tells whether that input
// exists; prev_hash (may be NULL) receives the hash it names.
const zyr_chain_tx_out_cond_t *tx_spent_cond(zyr_ledger_t *ledger, const zyr_chain_datum_tx_t *tx, int n,
                                             zyr_hash_fast_t *prev_hash, bool *found);
// The tickers the ledger's check gives the transaction's outputs, in output order, reckoned by
// the check's own walk of its inputs and outputs (verificators, presence, signatures and
// spent marks left out). An output the walk gives no ticker, and every output after the one
// it stops at, has none (the list ends there). 0, or the code the walk stopped at.
// Defined with the check (zyr_ledger_tx_check.cpp).
int tx_out_tickers(zyr_ledger_t *ledger, const zyr_chain_datum_tx_t *tx, std::vector<std::string> *tickers);
// The price, in the buy token, of taking exec out of orders on these terms (sell: the ticker
// they sell, NULL when the ledger does not know it); false when it passes 256 bits.
using order_price = bool (*)(const order_terms &terms, const char *sell, uint256_t exec, uint256_t *price);
// One kind of order (the exchange's, the DEX's): the subtype of its outputs, the terms it reads
// from one, its price and its name in the log.
struct order_kind {
    uint8_t subtype;
    order_terms (*terms_of)(const zyr_chain_tx_out_cond_t *);
    order_price price;
    const char *name;
};
// Makes the kind (static, never freed) known to every order check, so that the orders of every
// known kind are judged together; a kind of a known subtype is kept as it was. The node's start
// adds the exchange's and the DEX's. Any thread; false only when the table is full (logged).
bool order_kind_add(const order_kind *kind);
// The rule of an order's output for the ledger's check: a new order (cond NULL) needs, in every
// output of the kind's subtype, a value, a rate and a buy token; a spent one is its seller's
// (owner) to change or take back, anyone else's only before it expires (the chain's time) and by
// paying the seller the price of what it takes. All the orders of that seller the transaction
// spends, of this kind and of every kind order_kind_add made known, are taken together, out of
// the one payment to the seller in each token: their values less what stays the seller's (new
// orders of the same kind, seller, buy token and rate holding the token they sell, as the ledger
// gives each output its token (tx_out_tickers), that the ledger gives the spent orders' owner
// (the key it will ask of whoever spends them), and the sell token paid back to the seller, each
// counted once, never in a token one of them is bought with), priced at their rates (each kind's
// price), each buy token's prices out of the payment in it. A spend that takes nothing from the
// seller is refused. 0 accepts; negative refuses (logged with the kind's name).
int order_check(zyr_ledger_t *ledger, const zyr_chain_datum_tx_t *tx, const zyr_chain_tx_out_cond_t *cond,
                bool owner, const order_kind &kind);

} // namespace zyr_node
