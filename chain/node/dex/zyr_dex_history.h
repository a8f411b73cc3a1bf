/*
 * The market-history store's pair record and the four read views over it that "srv_dex
 * history" answers with: the event listing, OHLCV candles, order summaries and trade totals.
 *
 * The views read only the store (zyr_dex_history.cpp is its one writer). Each of the four
 * s_history_* functions takes the read side of s_dex_cache_rwlock itself, for the whole walk
 * including the JSON it builds, so callers must not hold the lock; the *_to_json builders
 * take no lock and must be called with it held. Every JSON object they make is owned by the
 * array it is appended to (or, for the builders, by the caller).
 *
 * Amounts are 256-bit values with 18 decimals in the pair's base, prices quote per base;
 * products keep their low 256 bits and divisions drop the remainder, without a report.
 */
#pragma once

#include "chain/node/dex/zyr_dex_srv.h"

#include <json-c/json.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zyr_dex {

/* Kind bits that make an event a lifecycle event (new order, cancellation, update). */
constexpr uint8_t ZYR_DEX_HIST_LIFECYCLE = ZYR_DEX_HIST_NEW | ZYR_DEX_HIST_CANCEL | ZYR_DEX_HIST_UPDATE;

/* The most candles one series writes (trade candles and flat ones together): a series over a
 * huge window with a short bucket and "-fill" stops here. The ledger rebuild keeps to it too. */
constexpr int ZYR_DEX_HIST_MAX_CANDLES = 10000;

/* One pair of the store. Events are owned here (a list, so their addresses stay put); each
 * bucket (keyed and walked by its start) and each order record points into them. order_seq
 * holds the order records in the order they were first seen. */
struct dex_hist_pair_t {
    zyr_dex_pair_key_t key;
    std::list<dex_hist_event_t> events;
    std::map<uint64_t, std::vector<dex_hist_event_t *>> buckets;
    std::unordered_map<std::string, std::unique_ptr<dex_hist_order_t>> orders;
    std::vector<dex_hist_order_t *> order_seq;
    std::list<zyr_chain_addr_t> addrs;
};

/* The pair record of a canonical key (fee byte ignored), or NULL. Lock held. */
const dex_hist_pair_t *s_dex_history_pair_get(const zyr_dex_pair_key_t *a_pair_key);

/* ---- event listing ---- */

/* Appends one object per matching event of the pair (or of the order with root a_order_root),
 * oldest first, equal times by transaction hash then previous tail: a_ts_from..a_ts_to
 * inclusive (a_ts_to UINT64_MAX: now); a_kind_mask 0 for every kind, else the event shares a
 * bit with it and, for a lifecycle event, one of its lifecycle bits; a_seller / a_buyer when
 * given must equal the event's. a_offset matching events are skipped, then at most a_limit
 * objects appended (0 or less: no limit). The number appended; -1 without a_arr. */
int s_history_get_raw_events(const zyr_dex_pair_key_t *a_pair_key, uint64_t a_ts_from, uint64_t a_ts_to,
                             uint8_t a_kind_mask, int a_limit, int a_offset, const zyr_chain_addr_t *a_seller,
                             const zyr_chain_addr_t *a_buyer, const zyr_hash_fast_t *a_order_root, json_object *a_arr);
/* The listing's object of one event (new, owned by the caller). Lock held. */
json_object *s_hist_event_to_json(const dex_hist_event_t *a_event);

/* ---- OHLCV candles ---- */

struct dex_ohlcv_candle_t {
    uint64_t ts;
    uint256_t open, high, low, close;
    uint256_t volume_base, volume_quote;
    uint32_t trades;
};
/* A candle of the ledger rebuild, with the times of its first and last trade (for a gap
 * candle the bucket's start and its start + length - 1). */
struct dex_hist_scan_bucket_t {
    uint64_t ts;
    uint256_t open, high, low, close;
    uint256_t volume_base, volume_quote;
    uint32_t trades;
    uint64_t first_ts, last_ts;
};

/* Appends the candles of the pair's trades from a_ts_from (0: the first stored bucket) to
 * a_ts_to (UINT64_MAX: now), a_bucket_sec wide, the first aligned by s_hist_bucket_ts and the
 * rest at that fixed step. Only trades (no lifecycle bit) passing the filters count (a_kind_mask
 * 0 or sharing a bit; seller, buyer; a_order_root: the event's order has that root); only
 * market trades set prices. With a_fill the empty buckets after the first written candle are
 * written flat at the last non-zero close. At most ZYR_DEX_HIST_MAX_CANDLES are written.
 * The number written; -1 a_bucket_sec 0, no a_arr or a reversed range; -2 the pair has no
 * buckets or memory ran out; 0 an unknown pair. */
int s_history_build_ohlcv_series(const zyr_dex_pair_key_t *a_pair_key, uint64_t a_ts_from, uint64_t a_ts_to,
                                 uint64_t a_bucket_sec, bool a_with_ohlc, bool a_fill, const zyr_chain_addr_t *a_seller,
                                 const zyr_chain_addr_t *a_buyer, const zyr_hash_fast_t *a_order_root,
                                 uint8_t a_kind_mask, json_object *a_arr);
/* One candle object appended to a_arr (nothing without it); OHLC keys only with a_with_ohlc. */
void s_ohlcv_to_json(json_object *a_arr, const dex_ohlcv_candle_t *a_candle, bool a_with_ohlc);
void s_hist_json_emit_bucket(json_object *a_arr, const dex_hist_scan_bucket_t *a_bucket, bool a_with_ohlc);

/* ---- order summaries ---- */

/* Appends the summaries of the pair's orders in the order they were first seen (or of the one
 * order a_order_root, offset and limit then ignored), filtered on the last event's kind (as
 * the listing's mask test) and the first event's seller; a_offset orders skipped, at most
 * a_limit appended (0: no limit). The number appended; -1 without a_arr. */
int s_history_get_summary(const zyr_dex_pair_key_t *a_pair_key, uint8_t a_kind_mask, uint32_t a_limit, int a_offset,
                          const zyr_chain_addr_t *a_seller, const zyr_hash_fast_t *a_order_root, json_object *a_arr);
/* The summary of the order whose first and last events are given (new object, caller owns;
 * NULL without either event); a_root is printed as "order_root". Lock held. */
json_object *s_hist_order_summary_to_json(const zyr_dex_pair_key_t *a_pair_key, const zyr_hash_fast_t *a_root,
                                          const dex_hist_event_t *a_first, const dex_hist_event_t *a_last);

/* ---- trade totals ---- */

/* Counts the pair's (or one order's) trades in a_ts_from..a_ts_to inclusive (UINT64_MAX: now)
 * passing the filters, and always writes their base and quote sums and the price of the latest
 * market trade (0 without one). The number counted. */
int s_history_get_totals(const zyr_dex_pair_key_t *a_pair_key, uint64_t a_ts_from, uint64_t a_ts_to,
                         const zyr_chain_addr_t *a_seller, const zyr_chain_addr_t *a_buyer,
                         const zyr_hash_fast_t *a_order_root, uint8_t a_kind_mask, uint256_t *a_out_sum_base,
                         uint256_t *a_out_sum_quote, uint256_t *a_out_last_price);

} // namespace zyr_dex
