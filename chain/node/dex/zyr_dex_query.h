/*
 * What the DEX's commands (chain/node/cli/dex/) read and call in the DEX service: the one header
 * of the service they include besides its order side (zyr_dex.h). The lock of the service's
 * tables and the helpers shared with the service; the whitelist and fee lookups; the order
 * cache's readers and its start on a network; matching by criteria; the market history's
 * readers and its rebuild from the ledger; the purchases and the cancellation of a seller's
 * orders; the option and amount readers. The service's own writers (the cache's and history's
 * changes, the composition's building blocks, the payouts) stay in its private headers
 * (zyr_dex_pvt.h, zyr_dex_srv.h), which include this one.
 *
 * Threads: the lookups and readers marked "lock held" expect s_dex_cache_rwlock held by the
 * caller (shared for lookups, exclusive for changes); the others take it themselves.
 */
#pragma once

#include "chain/node/dex/zyr_dex.h"

#include "chain/common/zyr_chain_datum_tx.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace zyr_dex {

extern std::shared_mutex s_dex_cache_rwlock;
extern bool s_dex_cache_enabled;
/* Extra debug lines of the service (the service's start-up sets it). */
extern bool s_debug_more;

inline bool IS_ZERO_256(uint256_t a_value) { return !a_value.hi && !a_value.lo; }
/* A missing amount counts as zero. */
inline bool IS_ZERO_256(const uint256_t *a_value) { return !a_value || IS_ZERO_256(*a_value); }
inline uint256_t s_sub(uint256_t a, uint256_t b)
{
    uint256_t r;
    r.lo = a.lo - b.lo;
    r.hi = a.hi - b.hi - (a.lo < b.lo);
    return r;
}
inline bool s_addr_equal(const zyr_chain_addr_t *a, const zyr_chain_addr_t *b) { return zyr_chain_addr_compare(a, b); }
/* True for the blank hash (32 zero bytes). */
inline bool zyr_hash_fast_is_blank(const zyr_hash_fast_t *a_hash)
{
    static const zyr_hash_fast_t s_blank = {};
    return !memcmp(a_hash, &s_blank, sizeof s_blank);
}
/* The coin text of an amount (per-thread buffer, valid until the next call on the thread). */
const char *s_coins(uint256_t a_value);

struct addr_free {
    void operator()(zyr_chain_addr_t *a) const { free(a); }
};
using addr_ptr = std::unique_ptr<zyr_chain_addr_t, addr_free>;

/* Logs one warning per true condition, in list order, numbered from 1 and quoting the
 * condition's text (the piece of conds_text between top-level commas); true when any held. */
bool s_dex_args_check(const char *func, int line, const char *conds_text, const bool *conds, size_t count);
template <class... T> bool s_dex_args_failed(const char *func, int line, const char *conds_text, const T &...conds)
{
    const bool l_conds[] = {static_cast<bool>(conds)...};
    return s_dex_args_check(func, line, conds_text, l_conds, sizeof...(T));
}
#define ZYR_DEX_ARGS_FAILED(...) zyr_dex::s_dex_args_failed(__func__, __LINE__, #__VA_ARGS__, __VA_ARGS__)

/* ---- whitelist and fee table ---- */

/* Canonical key of a pair (see zyr_dex_pair_key_t); side 0 when the sell ticker is the base
 * (ask), 1 otherwise (bid). False, key untouched, for a missing or empty ticker or key. */
bool s_dex_pair_normalize(const char *a_sell_tok, uint64_t a_sell_net_id, const char *a_buy_tok, uint64_t a_buy_net_id,
                          zyr_dex_pair_key_t *a_canon_key, int *a_side);
/* Key of (base, quote) as given, tickers cut to 9 characters; fee byte 0. */
zyr_dex_pair_key_t s_dex_pair_key_make(const char *a_base, uint64_t a_net_base, const char *a_quote,
                                       uint64_t a_net_quote);
/* Borrowed entry, valid while the lock is held, or NULL. */
zyr_dex_pair_t *s_dex_pair_index_get(const zyr_dex_pair_key_t *a_key);
/* The entry at that position of insertion order, or NULL past the end. Lock held. */
zyr_dex_pair_t *s_dex_pair_index_at(size_t a_index);
size_t s_dex_pair_index_count();
/* The network's fee entry (borrowed) or NULL. */
zyr_dex_net_fee_t *s_dex_net_fee_get(uint64_t a_net_id);
/* Empties both tables (service shutdown). */
void s_dex_tables_clear();

/* The amount a fee byte stands for on the network (see zyr_dex_pair_key_t). Lock held. */
void s_dex_fee_config_to_val(uint256_t *a_out, uint8_t a_fee_config, uint64_t a_net_id);
/* The network's percent-step divisor (1000 without an entry or for 0). Lock held. */
uint16_t s_dex_net_pct_divisor(uint64_t a_net_id);

/* ---- order cache ---- */

extern bool s_dex_history_enabled;
extern uint32_t s_dex_history_bucket_sec;
/* 0 skip trades across networks, 1 count them with a warning, 2 count them. */
extern int s_cross_net_policy;

struct zyr_dex_seller_index_entry_t;

struct zyr_dex_order_cache_entry_t {
    uint256_t value;          /* still locked, sell token */
    uint256_t rate;           /* quote per base, 18 decimals, never zero */
    zyr_hash_fast_t root_hash;
    zyr_hash_fast_t tail_hash;
    uint8_t min_fill;
    int32_t tail_out_idx;     /* negative: not recorded */
    uint256_t locked_initial; /* at creation or at the last update */
    zyr_dex_pair_t *pair;
    zyr_dex_seller_index_entry_t *seller;
    uint64_t ts_created;
    uint64_t ts_expires;      /* 0: never */
    uint32_t flags;
    uint8_t side : 1;         /* 0 ask, 1 bid */
    uint8_t version : 7;
    zyr_ledger_tx_ref_t tail_ref; /* the tail's ledger record, for the spent check; may be blank */
};

struct zyr_dex_seller_index_entry_t {
    zyr_chain_addr_t seller_addr;
    size_t orders_count;
};

/* Borrowed records or NULL. */
zyr_dex_order_cache_entry_t *s_dex_cache_find_root(const zyr_hash_fast_t *a_root);
zyr_dex_order_cache_entry_t *s_dex_cache_find_tail(const zyr_hash_fast_t *a_tail);
zyr_dex_seller_index_entry_t *s_dex_cache_find_seller(const zyr_chain_addr_t *a_seller);
size_t s_dex_cache_count();
size_t s_dex_cache_sellers_count();
/* The pair's orders of one side, lowest rate first (borrowed). */
std::vector<zyr_dex_order_cache_entry_t *> s_dex_cache_side(const zyr_dex_pair_t *a_pair, int a_side);
/* Hands the pair's orders of one side to a_visit in book order (asks lowest rate first, bids
 * highest rate first; equal rates asks in table order, bids the reverse) until it answers
 * false, copying nothing; the number handed. Borrowed records, under the caller's lock. */
size_t s_dex_cache_side_walk(const zyr_dex_pair_t *a_pair, int a_side,
                             const std::function<bool(const zyr_dex_order_cache_entry_t *)> &a_visit);
/* Orders handed out by s_dex_cache_side and s_dex_cache_side_walk since the start: what the
 * book's readers have read. */
uint64_t s_dex_cache_orders_read();

/* Fills the cache with the network's open orders of whitelisted pairs from one ledger scan;
 * the number inserted. Takes the exclusive lock. */
size_t s_dex_cache_fill(zyr_chain_net_t *a_net);
/* The ledger listener that keeps the cache (and, when on, the history) in step with added and
 * removed transactions; a_arg is the network. Takes the exclusive lock. */
void s_dex_cache_tx_notify(void *a_arg, zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *a_tx,
                           const zyr_hash_fast_t *a_hash, char a_op, void *a_notify_data);

/* Absolute minimum fill (sell token) of the order named by a root or tail: 0; -1 unknown. */
int s_dex_fetch_min_abs(zyr_ledger_t *a_ledger, const zyr_hash_fast_t *a_hash, uint256_t *a_out);

/* Fill percent of the order, its initial value (replaced by updates) and its root's value. */
void s_dex_calc_order_fill_pct_ledger(zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_hash, uint8_t *a_pct,
                                      uint256_t *a_initial, uint256_t *a_origin);

/* ---- option and amount readers, fill arithmetic ---- */

/* The amount text rule: a text with '.' and no '+' is coins, else an integer of mivanto
 * (exponent form allowed); zero for NULL or unreadable text. */
uint256_t s_dex_parse_amount(const char *a_text);
/* "-fee_pct" / "-fee_native" from argument 3 on: 1 set, 0 neither given, -1 *a_error set. */
int s_parse_fee_config_cli(int a_argc, char **a_argv, uint8_t *a_fee_config, const char **a_error, uint64_t a_net_id);
/* Native fee of a setting: 0 for a percent setting, n hundredths, or the network default. */
void s_dex_get_srv_fee_val(uint256_t *a_out, uint8_t a_fee_config, uint64_t a_net_id);
/* "now", a non-zero decimal count, or an RFC 822 date; other texts leave *a_time unchanged. */
void s_parse_natural_time(const char *a_text, uint64_t *a_time);
bool s_slippage_exceeds_limit(uint256_t a_total_base, uint256_t a_total_quote, uint256_t a_best_rate,
                              uint256_t a_max_pct, bool a_is_buy);
/* Base and quote amounts of an execution of exec_amount at rate; a zero rate gives no fill. */
void s_exec_to_canon_base_quote(uint256_t *a_base, uint256_t *a_quote, uint256_t a_exec, uint256_t a_rate,
                                bool a_swapped);
void s_consume_buy_base(uint256_t *a_remaining, uint256_t a_rate, uint256_t a_order_base, uint256_t *a_total_base,
                        uint256_t *a_total_quote, uint32_t *a_count);
void s_consume_buy_quote(uint256_t *a_remaining, uint256_t a_rate, uint256_t a_order_base, uint256_t *a_total_base,
                         uint256_t *a_total_quote, uint32_t *a_count);
void s_consume_sell_pair_base(uint256_t *a_remaining, uint256_t a_rate, uint256_t a_order_quote,
                              uint256_t *a_total_base, uint256_t *a_total_quote, uint32_t *a_count);

/* ---- matching ---- */

/* a + b, wrapping at 2^256: for counters and display sums only, never for an amount paid. */
inline uint256_t s_add256(uint256_t a, uint256_t b)
{
    uint256_t r;
    r.lo = a.lo + b.lo;
    r.hi = a.hi + b.hi + (r.lo < a.lo);
    return r;
}

struct zyr_dex_match_criteria_t {
    const char *sell_token;
    const char *buy_token;
    uint64_t sell_net_id;
    uint64_t buy_net_id;
    uint256_t rate_cap;                /* canonical price limit; zero: none */
    uint256_t budget;                  /* zero: unlimited */
    const zyr_chain_addr_t *buyer_addr; /* the taker; its own orders are not matched; may be NULL */
    bool is_budget_buy;                /* budget in the token the taker buys */
};

struct zyr_dex_match_table_entry_t {
    uint256_t value;               /* remaining, in the order's sell token */
    uint256_t rate;
    zyr_hash_fast_t root_hash;
    zyr_hash_fast_t tail_hash;
    uint8_t min_fill;
    int32_t tail_out_idx;          /* negative: not recorded */
    zyr_dex_pair_key_t *pair_key;  /* shared by the table's entries, owned by the table */
    zyr_chain_addr_t seller_addr;
    uint64_t ts_created;
    uint256_t exec_sell;           /* base */
    uint256_t exec_min;            /* base; ledger and by-hash paths only */
    uint256_t exec_quote;          /* quote of a partial fill; zero for full fills */
    uint32_t flags;
    uint8_t side_version;          /* bit 0: 0 ask, 1 bid; bits 1-7 version */
    zyr_dex_match_table_entry_t *next;
    int side() const { return side_version & 1; }
};

/* Frees the table's pair buffer once and every entry; NULL is a no-op. */
void s_dex_match_table_free(zyr_dex_match_table_entry_t *a_table);
/* The match table for the criteria (owned by the caller), or NULL when nothing matched.
 * *a_leftover: the unspent budget (see the header comment of each path in the source). */
zyr_dex_match_table_entry_t *s_dex_matches_build_by_criteria(zyr_chain_net_t *a_net,
                                                             const zyr_dex_match_criteria_t *a_criteria,
                                                             uint256_t *a_leftover);

/* ---- market history ---- */

/* The key of the pair whose store holds the order of that root (borrowed), or NULL. Lock held. */
const zyr_dex_pair_key_t *s_dex_history_pair_of_order(const zyr_hash_fast_t *a_root);

/* Appends one object per matching event of the pair (or of the order with root a_order_root),
 * oldest first, equal times by transaction hash then previous tail: a_ts_from..a_ts_to
 * inclusive (a_ts_to UINT64_MAX: now); a_kind_mask 0 for every kind, else the event shares a
 * bit with it and, for a lifecycle event, one of its lifecycle bits; a_seller / a_buyer when
 * given must equal the event's. a_offset matching events are skipped, then at most a_limit
 * objects appended (0 or less: no limit). The number appended; -1 without a_arr. */
int s_history_get_raw_events(const zyr_dex_pair_key_t *a_pair_key, uint64_t a_ts_from, uint64_t a_ts_to,
                             uint8_t a_kind_mask, int a_limit, int a_offset, const zyr_chain_addr_t *a_seller,
                             const zyr_chain_addr_t *a_buyer, const zyr_hash_fast_t *a_order_root, json_object *a_arr);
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
/* Appends the summaries of the pair's orders in the order they were first seen (or of the one
 * order a_order_root, offset and limit then ignored), filtered on the last event's kind (as
 * the listing's mask test) and the first event's seller; a_offset orders skipped, at most
 * a_limit appended (0: no limit). The number appended; -1 without a_arr. */
int s_history_get_summary(const zyr_dex_pair_key_t *a_pair_key, uint8_t a_kind_mask, uint32_t a_limit, int a_offset,
                          const zyr_chain_addr_t *a_seller, const zyr_hash_fast_t *a_order_root, json_object *a_arr);
/* Counts the pair's (or one order's) trades in a_ts_from..a_ts_to inclusive (UINT64_MAX: now)
 * passing the filters, and always writes their base and quote sums and the price of the latest
 * market trade (0 without one). The number counted. */
int s_history_get_totals(const zyr_dex_pair_key_t *a_pair_key, uint64_t a_ts_from, uint64_t a_ts_to,
                         const zyr_chain_addr_t *a_seller, const zyr_chain_addr_t *a_buyer,
                         const zyr_hash_fast_t *a_order_root, uint8_t a_kind_mask, uint256_t *a_out_sum_base,
                         uint256_t *a_out_sum_quote, uint256_t *a_out_last_price);

/* The rebuild from the ledger (zyr_dex_history_ledger.cpp), for a node whose history store is
 * off. */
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

/* ---- cancelling all orders of a seller ---- */

/* Finds the seller's open orders of one side (0 ask, 1 bid) of the pair (base, quote in
 * canonical order), at most limit (0: no limit); without tx_out only hands the list back
 * (dry run), else composes one transaction spending them. out_list, when given, receives the
 * list (also when composition fails after it was built). 0 "orders cancelled"; 1 invalid
 * argument; 3 no orders to cancel; 4 wallet mismatch; 5 not enough funds for fee; 6 TX
 * compose failed. */
int s_dex_cancel_all_by_seller_ex(zyr_chain_net_t *a_net, const zyr_chain_addr_t *a_seller, const char *a_base_token,
                                  const char *a_quote_token, int a_side, int a_limit, const uint256_t *a_fee,
                                  zyr_chain_wallet_t *a_wallet, const zyr_chain_addr_t *a_owner_addr,
                                  zyr_chain_datum_tx_t **a_tx, zyr_dex_cancel_entry_t **a_out_list);

} // namespace zyr_dex

/* ---- purchases ---- */

/* Purchases on the order-book DEX service: one order by its hash, several orders by their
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
 * Threads: any thread; the builders and the composition take the service's lock themselves. */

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
