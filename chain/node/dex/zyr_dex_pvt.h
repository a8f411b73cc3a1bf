/*
 * Inside the DEX service, order side: the tables' changes, the order hooks the lifecycle
 * operations call (tail resolution, fee-byte value, signing, order text), the composition's
 * failure exit and building blocks. The tables' lock, their lookups and the precondition check
 * are in the query header (zyr_dex_query.h), which the DEX's commands include too.
 *
 * With the order cache on (s_dex_cache_enabled, zyr_dex_srv.h) tail resolution and the
 * seller search ask the cache first and a removed pair drops its cached orders; with it off
 * they go to the ledger.
 *
 * Invariants: the whitelist's entries keep their insertion order; a key's 36 bytes are built
 * zero-filled so two keys of one pair are byte-identical; fee entries are created by decrees
 * and never removed. Callers of the *_locked functions hold s_dex_cache_rwlock (shared for
 * lookups, exclusive for changes).
 */
#pragma once

#include "chain/node/dex/zyr_dex_query.h"

#include "chain/common/zyr_chain_datum_tx.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace zyr_dex {

/* The transaction under construction: deleted unless released to the caller. */
struct tx_holder {
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    tx_holder() = default;
    tx_holder(const tx_holder &) = delete;
    tx_holder &operator=(const tx_holder &) = delete;
    ~tx_holder() { zyr_chain_datum_tx_delete(tx); }
    zyr_chain_datum_tx_t *release()
    {
        zyr_chain_datum_tx_t *l_tx = tx;
        tx = nullptr;
        return l_tx;
    }
};

/* The failure exit of a composition step: logs "<function>(); Error <code> at line <line>" and
 * gives the code back. */
int s_compose_failed(const char *a_func, int a_code, int a_line);
#define ZYR_DEX_FAIL(code) zyr_dex::s_compose_failed(__func__, (code), __LINE__)

/* ---- whitelist and fee table ---- */

/* Removes the entry with its cached orders (absent: a warning, nothing changes); NULL empties
 * the whitelist and the cache. Exclusive lock held. */
void s_dex_pair_index_remove(const zyr_dex_pair_key_t *a_key);
/* Adds a copy of the key with its fee byte: 0; 1 already present; -2 memory. Exclusive lock. */
int s_dex_pair_index_add(const zyr_dex_pair_key_t *a_key);
/* Sets the fee byte of every entry whose base or quote net id is net_id; the count. Exclusive. */
int s_dex_pair_index_fee_set_all(uint64_t a_net_id, uint8_t a_fee_config);
/* The creating form of s_dex_net_fee_get: makes a zero-filled entry (NULL only when memory
 * runs out; exclusive lock). */
zyr_dex_net_fee_t *s_dex_net_fee_get_or_create(uint64_t a_net_id);

/* ---- order hooks ---- */

/* Tail of the order (its root or any tail): 0; -1 missing network or hash, or a blank hash;
 * -2 no tail. */
int s_dex_resolve_order_tail(zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_hash, zyr_hash_fast_t *a_out_tail);
/* Signs with the wallet's key 0: 0; -2 no key ("Failed to get wallet key"); -3 signing failed
 * ("Failed to sign TX"). */
int s_dex_sign_tx(zyr_chain_datum_tx_t **a_tx, zyr_chain_wallet_t *a_wallet);
/* An order's hashes for log lines: the one hash when root and tail are equal, else
 * "root → tail" (a missing hash prints empty). */
struct order_text {
    char s[2 * ZYR_HASH_FAST_STR_SIZE + 16];
};
order_text s_order_hashes_str(const zyr_hash_fast_t *a_root, const zyr_hash_fast_t *a_tail);

/* ---- building blocks (each appends to *a_tx; items already appended stay on failure) ---- */

/* Unspent outputs of the address in the ticker until amount is reached: the wallet cache (mempool
 * spends skipped), the ledger when the cache cannot serve the address (blocklist applied). A new
 * list (caller frees list and records) or NULL; *a_found receives the total found. */
zyr_list_t *s_dex_find_outs(zyr_chain_net_t *a_net, const char *a_ticker, const zyr_chain_addr_t *a_addr,
                            uint256_t a_amount, uint256_t *a_found);
/* Native inputs for a fee: 0 appended (*a_collected their total); -1 the address does not
 * hold the amount; -2 not every input was appended. */
int s_dex_add_fee_inputs(zyr_chain_net_t *a_net, const zyr_chain_addr_t *a_addr, uint256_t a_amount,
                         zyr_chain_datum_tx_t **a_tx, uint256_t *a_collected);
/* Inputs of one token from the address covering amount: 0; -1 arguments; -3 too little;
 * -4 inputs not appended. *a_collected receives the total found (it may exceed amount). */
int s_dex_collect_utxo_for_ticker(zyr_chain_net_t *a_net, const char *a_ticker, const zyr_chain_addr_t *a_addr,
                                  uint256_t a_amount, zyr_chain_datum_tx_t **a_tx, uint256_t *a_collected);
/* The fee item (when fee is non-zero), then the network fee output (when non-zero): 0; -1 no
 * transaction; -2 fee item; -3 address or ticker missing; -4 network fee output. */
int s_dex_add_fees_to_tx(zyr_chain_datum_tx_t **a_tx, uint256_t a_fee, uint256_t a_network_fee,
                         const zyr_chain_addr_t *a_network_addr, const char *a_native_ticker);

/* One entry of a match table; the table is the list through next, in insertion order. The
 * matching fills it; the payouts read the seller, the executed base amount and the rate. */
typedef struct zyr_dex_match {
    uint256_t value;
    uint256_t rate;
    zyr_hash_fast_t root;
    zyr_hash_fast_t tail;
    uint8_t min_fill;
    int32_t out_idx;
    zyr_chain_addr_t seller_addr;
    uint256_t exec_sell;
    uint256_t exec_quote;
    uint32_t flags;
    uint8_t side_version; /* bit 0 bid, bits 1-7 version */
    struct zyr_dex_match *next;
} zyr_dex_match_t;
/* One out_std per distinct seller (first-occurrence order) of its payouts summed, each payout
 * the executed amount, times the rate when apply_rate; the extra value joins its address's
 * entry or comes last. 0; -1 arguments; -2 memory; -3 an output failed. */
int s_dex_add_seller_payouts(zyr_chain_datum_tx_t **a_tx, const zyr_dex_match_t *a_matches,
                             const zyr_chain_addr_t *a_extra_addr, uint256_t a_extra_value, const char *a_token,
                             bool a_apply_rate);
/* Change collected - needed to the payer when positive: 0 (also for no change); -1 arguments;
 * -2 the output failed. */
int s_dex_add_cashback(zyr_chain_datum_tx_t **a_tx, uint256_t a_collected, uint256_t a_needed,
                       const zyr_chain_addr_t *a_addr, const char *a_ticker);
/* The amount a remainder must exceed to stay an order (0: no limit). */
uint256_t s_dex_calc_dust_threshold(const char *a_sell_ticker, const char *a_buy_ticker, const char *a_native_ticker,
                                    uint8_t a_fee_config, uint256_t a_rate, bool a_mult, uint256_t a_fixed_native,
                                    uint16_t a_pct_divisor);

/* The owner address by owner mode: a new copy of the wallet's address on the network (blank
 * counts as none), else a copy of the given one; NULL when there is none. The caller frees. */
zyr_chain_addr_t *s_dex_owner_addr(zyr_chain_net_t *a_net, zyr_chain_wallet_t *a_wallet,
                                   const zyr_chain_addr_t *a_owner_addr);
/* The network fee (zero without one) and its address; true when the network has one. */
bool s_dex_net_fee(const zyr_chain_net_t *a_net, uint256_t *a_fee, zyr_chain_addr_t *a_addr);

} // namespace zyr_dex
