/*
 * The trade transaction of a purchase, composed from a match table handed in by the caller
 * (the table is read, never changed or freed).
 */
#pragma once

#include "chain/node/dex/zyr_dex_match.h"
#include "chain/node/dex/zyr_dex_pvt.h"

namespace zyr_dex {

/* The trade (owned by the caller) or NULL. With a wallet the inputs come from the wallet's
 * address and the trade is signed with its key 0; without one, from the buyer address,
 * unsigned. a_leftover: the budget the table left unspent, counted in the token the buyer
 * buys when a_is_budget_buy, else in the one it spends; with a_create_leftover it becomes a
 * buyer order (tx_type 2) at a_leftover_rate (zero: the head order's rate) with the fill byte
 * a_leftover_min_fill, unless it is dust. The one partly filled order continues under its root
 * or, when its rest is dust, that rest goes back to its seller. */
zyr_chain_datum_tx_t *s_dex_compose_from_match_table(zyr_chain_net_t *a_net, zyr_chain_wallet_t *a_wallet,
                                                     const zyr_chain_addr_t *a_buyer_addr, uint256_t a_validator_fee,
                                                     uint256_t a_leftover, bool a_is_budget_buy,
                                                     bool a_create_leftover, uint256_t a_leftover_rate,
                                                     uint8_t a_leftover_min_fill,
                                                     const zyr_dex_match_table_entry_t *a_table);

} // namespace zyr_dex
