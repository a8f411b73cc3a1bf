/*
 * Market history rebuilt from the ledger, for a node whose history store is off: the trades of
 * one pair (a full scan of the ledger) or of one order (a walk along its chain of srv_dex
 * outputs) summed into totals and, with a bucket length, into a time series of OHLCV buckets.
 *
 * A trade counts only for what its transaction pays the seller in the order's buy token: an
 * execution the payment does not cover is cut to what was paid. The rebuild cannot tell
 * market trades from targeted ones and counts both.
 *
 * The rebuild itself (s_history_from_ledger) is declared in zyr_dex_query.h, for the commands.
 *
 * Threads: any thread. Nothing is held while the ledger is read (the ledger takes its own
 * locks); s_dex_cache_rwlock is taken for reading around the fee lookup only.
 */
#pragma once

#include "chain/node/dex/zyr_dex_history.h"
#include "chain/node/dex/zyr_dex_query.h"

namespace zyr_dex {

/* Lowers *a_exec by what the transaction pays back to the seller in the order's sell token
 * (out_std and out_ext outputs), when that refund is not zero and below *a_exec. One output
 * equal to a_fee is the service fee the seller collects (a_fee_addr given and equal to the
 * seller), not a refund. */
void s_adjust_exec_for_dust_refund(const zyr_chain_datum_tx_t *a_tx, const zyr_chain_addr_t *a_seller,
                                   const char *a_sell_ticker, const zyr_chain_addr_t *a_fee_addr, uint256_t a_fee,
                                   uint256_t *a_exec);

} // namespace zyr_dex
