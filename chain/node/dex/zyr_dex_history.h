/*
 * The market-history store's pair record and the four read views over it that "srv_dex
 * history" answers with: the event listing, OHLCV candles, order summaries and trade totals.
 *
 * The views read only the store (zyr_dex_history.cpp is its one writer). The four s_history_*
 * functions are declared in the query header (zyr_dex_query.h), for the commands; each takes the read side of s_dex_cache_rwlock itself, for the whole walk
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

/* One candle object appended to a_arr (nothing without it); OHLC keys only with a_with_ohlc. */
void s_ohlcv_to_json(json_object *a_arr, const dex_ohlcv_candle_t *a_candle, bool a_with_ohlc);
void s_hist_json_emit_bucket(json_object *a_arr, const dex_hist_scan_bucket_t *a_bucket, bool a_with_ohlc);

/* ---- order summaries ---- */

/* The summary of the order whose first and last events are given (new object, caller owns;
 * NULL without either event); a_root is printed as "order_root". Lock held. */
json_object *s_hist_order_summary_to_json(const zyr_dex_pair_key_t *a_pair_key, const zyr_hash_fast_t *a_root,
                                          const dex_hist_event_t *a_first, const dex_hist_event_t *a_last);

} // namespace zyr_dex
