/*
 * Inside the DEX service, order side: the tables' lock and lookups, the order hooks the
 * lifecycle operations call (tail resolution, fee-byte value, signing, order text), the
 * precondition check and the composition building blocks.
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

#include "chain/node/dex/zyr_dex.h"

#include "chain/common/zyr_chain_datum_tx.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>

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
/* Removes the entry with its cached orders (absent: a warning, nothing changes); NULL empties
 * the whitelist and the cache. Exclusive lock held. */
void s_dex_pair_index_remove(const zyr_dex_pair_key_t *a_key);
/* The entry at that position of insertion order, or NULL past the end. Lock held. */
zyr_dex_pair_t *s_dex_pair_index_at(size_t a_index);
/* Adds a copy of the key with its fee byte: 0; 1 already present; -2 memory. Exclusive lock. */
int s_dex_pair_index_add(const zyr_dex_pair_key_t *a_key);
/* Sets the fee byte of every entry whose base or quote net id is net_id; the count. Exclusive. */
int s_dex_pair_index_fee_set_all(uint64_t a_net_id, uint8_t a_fee_config);
size_t s_dex_pair_index_count();
/* The network's fee entry (borrowed) or NULL; the creating form makes a zero-filled one (NULL
 * only when memory runs out; exclusive lock). */
zyr_dex_net_fee_t *s_dex_net_fee_get(uint64_t a_net_id);
zyr_dex_net_fee_t *s_dex_net_fee_get_or_create(uint64_t a_net_id);
/* Empties both tables (service shutdown). */
void s_dex_tables_clear();

/* The amount a fee byte stands for on the network (see zyr_dex_pair_key_t). Lock held. */
void s_dex_fee_config_to_val(uint256_t *a_out, uint8_t a_fee_config, uint64_t a_net_id);
/* The network's percent-step divisor (1000 without an entry or for 0). Lock held. */
uint16_t s_dex_net_pct_divisor(uint64_t a_net_id);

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

/* The owner address by owner mode: a new copy of the wallet's address on the network (blank
 * counts as none), else a copy of the given one; NULL when there is none. The caller frees. */
zyr_chain_addr_t *s_dex_owner_addr(zyr_chain_net_t *a_net, zyr_chain_wallet_t *a_wallet,
                                   const zyr_chain_addr_t *a_owner_addr);
/* The network fee (zero without one) and its address; true when the network has one. */
bool s_dex_net_fee(const zyr_chain_net_t *a_net, uint256_t *a_fee, zyr_chain_addr_t *a_addr);

} // namespace zyr_dex
