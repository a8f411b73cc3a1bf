/*
 * Market history rebuilt from the ledger, for a node whose history store is off: the trades of
 * one pair (a full scan of the ledger) or of one order (a walk along its chain of srv_dex
 * outputs) summed into totals and, with a bucket length, into a time series of OHLCV buckets.
 *
 * A trade counts only for what its transaction pays the seller in the order's buy token: an
 * execution the payment does not cover is cut to what was paid. The rebuild cannot tell
 * market trades from targeted ones and counts both.
 *
 * Threads: any thread. Nothing is held while the ledger is read (the ledger takes its own
 * locks); s_dex_cache_rwlock is taken for reading around the fee lookup only.
 */
#pragma once

#include "chain/node/dex/zyr_dex_history.h"

namespace zyr_dex {

struct dex_hist_totals_t {
    int trades;
    uint256_t sum_base, sum_quote; /* wrap at 2^256 */
    uint256_t last_price;          /* rate of the latest trade; zero without one */
    uint64_t last_ts;
};

struct dex_hist_ledger_req_t {
    zyr_chain_net_t *net;
    const char *base, *quote;          /* the command's canonical tickers */
    zyr_dex_pair_key_t *pair_key;      /* receives the normalised pair of each order looked at; may be NULL */
    const zyr_hash_fast_t *order_root; /* NULL: scan every transaction */
    uint64_t from, to;                 /* creation times, inclusive; 0: no bound */
    const zyr_chain_addr_t *seller, *buyer; /* filters; may be NULL */
    uint64_t bucket_sec;               /* 0: totals only */
    bool fill;                         /* flat buckets between those with trades */
    bool with_ohlc;                    /* the buckets carry their four prices */
};

/* Appends the series to a_arr (when a bucket length is set) and fills *a_totals: 0; -3 the
 * ledger iterator could not be made (nothing appended). An order whose root, output, ticker or
 * pair cannot be read, or whose pair is not the request's, gives an empty series and zero
 * totals. A residual not below the value before it ends the walk of that order (a critical
 * line); what was counted before stays. At most ZYR_DEX_HIST_MAX_CANDLES bucket objects are
 * written, gap fillers included. */
int s_history_from_ledger(const dex_hist_ledger_req_t *a_req, json_object *a_arr, dex_hist_totals_t *a_totals);

/* Lowers *a_exec by what the transaction pays back to the seller in the order's sell token
 * (out_std and out_ext outputs), when that refund is not zero and below *a_exec. One output
 * equal to a_fee is the service fee the seller collects (a_fee_addr given and equal to the
 * seller), not a refund. */
void s_adjust_exec_for_dust_refund(const zyr_chain_datum_tx_t *a_tx, const zyr_chain_addr_t *a_seller,
                                   const char *a_sell_ticker, const zyr_chain_addr_t *a_fee_addr, uint256_t a_fee,
                                   uint256_t *a_exec);

} // namespace zyr_dex
