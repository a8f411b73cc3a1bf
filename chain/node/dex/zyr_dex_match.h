/*
 * Matching of the DEX service: which resting orders a taker's budget meets and how much of
 * each (from the order cache, or by a ledger scan followed by compaction), matching orders
 * named by hash, and the trade requirements a match table stands for; "srv_dex find_matches".
 *
 * A match table is a list of entries linked through next, best price first: asks by rising
 * rate, bids by falling rate, equal rates by older ts_created, then the smaller root hash by
 * bytes. All entries of one table are of one side and share one pair buffer (the canonical key
 * with the pair's fee byte), which the table owns: s_dex_match_table_free releases both.
 * exec_sell is always in base; only the one partly filled entry (the last) carries exec_quote.
 *
 * Both order sources give the same table for the same book: the cache path walks the side
 * table best rate first, the ledger path sorts its candidates and spends the budget in that
 * same order. Orders that cannot be priced are never matched: rate zero, or an amount of the
 * whole order (value x rate, value / rate) past 256 bits (zyr_dex_order_priced). Nor is an
 * entry whose amounts would carry the table's base or quote total past 256 bits: every sum a
 * trade is built from then fits (zyr_dex_table_totals_t).
 *
 * Threads: any thread; the functions take s_dex_cache_rwlock themselves (never held by the
 * caller), and the cache path holds it for reading across its ledger lookups by hash. The cache
 * path opens no ledger iterator.
 */
#pragma once

#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/dex/zyr_dex_srv.h"

namespace zyr_dex {

/* The quote an entry stands for, as the trade requirements count it: exec_sell x rate for an
 * ask; for a bid the exec_quote of a partial fill, else the order's value. False when the
 * product does not fit 256 bits. */
bool s_dex_match_entry_quote(const zyr_dex_match_table_entry_t *e, uint256_t *a_out);

/* Running base and quote totals of a match table. add() takes the amounts only when neither
 * total passes 256 bits; false leaves both unchanged (that entry must not be matched). */
struct zyr_dex_table_totals_t {
    uint256_t base = uint256_0, quote = uint256_0;
    bool add(uint256_t a_base, uint256_t a_quote)
    {
        uint256_t l_base, l_quote;
        if (!zyr_dex_sum_fits(base, a_base, &l_base) || !zyr_dex_sum_fits(quote, a_quote, &l_quote))
            return false;
        base = l_base;
        quote = l_quote;
        return true;
    }
};

size_t s_dex_match_table_count(const zyr_dex_match_table_entry_t *a_table);
/* Best-first stable sort of a table of one side (0 asks: rising rate; 1 bids: falling rate). */
zyr_dex_match_table_entry_t *s_dex_match_table_sort(zyr_dex_match_table_entry_t *a_table, int a_orders_side);

/* Compaction of ledger-scan candidates against the budget (taker side 0 ask, 1 bid). Takes the
 * table; returns what is left (NULL: every entry removed, the buffer freed). */
zyr_dex_match_table_entry_t *s_dex_match_table_compact(const zyr_dex_match_criteria_t *a_criteria, int a_taker_side,
                                                       zyr_dex_match_table_entry_t *a_table,
                                                       zyr_dex_pair_key_t *a_key, uint256_t *a_leftover);

/* The order at a tail as it is now: 0 with *a_out (pair_key pointing at a_pair_buf) filled;
 * -1 arguments; -2 not in the cache's tail index (cache on) or not in the ledger; -3 no srv_dex
 * output; -4 no ticker; -5 the cached output is spent. */
int s_dex_match_snapshot_by_tail(zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_tail,
                                 zyr_dex_match_table_entry_t *a_out, zyr_dex_pair_key_t *a_pair_buf);

/* The table of the named orders cut to the budget (zero: no limit, *a_leftover untouched).
 * *a_err_code: 0; 1 arguments; 4 no order left; 5 orders of different pairs or fee settings;
 * 6 orders of different sides; 8 memory. */
zyr_dex_match_table_entry_t *s_dex_matches_build_by_hashes(zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_hashes,
                                                           size_t a_count, uint256_t a_budget, bool a_is_budget_buy,
                                                           const zyr_chain_addr_t *a_buyer_addr, int *a_err_code,
                                                           uint256_t *a_leftover);

/* ---- trade requirements ---- */

struct zyr_dex_utxo_req_t {
    char ticker[10];
    uint256_t amount;
    uint256_t collected;
    zyr_dex_utxo_req_t *next;
};

struct zyr_dex_requirements_t {
    const char *ticker_base;
    const char *ticker_quote;
    const char *ticker_native;
    zyr_dex_utxo_req_t *utxo_reqs; /* owned by the record's holder: s_dex_requirements_free */
    uint256_t amount_base;
    uint256_t amount_quote;
    uint256_t srv_fee;
    uint256_t validator_fee;
    uint256_t net_fee;
    zyr_chain_addr_t srv_fee_addr;
    zyr_chain_addr_t net_fee_addr;
    uint8_t srv_fee_in_pair_token;
    uint8_t is_bid;
};

/* 0; -4 a service fee is due but its address is blank; -5 the partial entry of a bid table has
 * no exec_quote; -6 an amount, fee or total past 256 bits; -2 memory (no requirement was left
 * half made). */
int s_dex_requirements_build(zyr_chain_net_t *a_net, const zyr_dex_match_table_entry_t *a_first,
                             const uint256_t *a_validator_fee, const zyr_chain_addr_t *a_buyer_addr,
                             const zyr_dex_match_table_entry_t *a_partial, uint16_t a_pct_divisor,
                             zyr_dex_requirements_t *a_out);
/* Adds the amount to the ticker's entry (appended when new); 0; -1 arguments or zero amount;
 * -2 memory; -3 the ticker's sum would pass 256 bits (the entry unchanged). */
int s_dex_requirements_add_utxo(zyr_dex_requirements_t *a_reqs, const char *a_ticker, uint256_t a_amount);
void s_dex_requirements_free(zyr_dex_requirements_t *a_reqs);
const zyr_dex_utxo_req_t *s_dex_requirements_find(const zyr_dex_requirements_t *a_reqs, const char *a_ticker);

} // namespace zyr_dex
