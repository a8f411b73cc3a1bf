/*
 * The token record and the internal steps of the token code: the lookup, the check and the
 * TSD walk, supply, the cache record, the address permission and hard-accept tests. C++ only,
 * node-side; the ledger's sources and tests use it.
 *
 * Invariants of a record: `auth_pkeys` and `auth_pkey_hashes` are parallel and hold
 * `auth_signs_total` entries; no address occurs twice in one list; `updates` holds each
 * applied update once; `blocklist_order` holds every entry of `utxo_blocklist` once, in the
 * order they were added, and `utxo_blocklist_count` is their number.
 */
#pragma once

#include "chain/common/zyr_chain_net_view.h"
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "sdk/crypto/zyr_pkey.h"

#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

/* One entry of an address permission list. */
typedef struct zyr_ledger_token_addr_entry {
    zyr_chain_addr_t addr;
    uint64_t added_time; /* wall clock, seconds; counts once the blockchain time reaches it */
} zyr_ledger_token_addr_entry_t;

/* One applied update. */
typedef struct zyr_ledger_token_update_item {
    zyr_hash_fast_t datum_hash;
    zyr_chain_datum_token_t *datum; /* owned, current layout */
    uint64_t datum_size;
    uint64_t applied_time; /* wall clock, seconds */
} zyr_ledger_token_update_item_t;

enum { ZYR_LEDGER_UTXO_ACTION_ADD = 1, ZYR_LEDGER_UTXO_ACTION_REMOVE = 2, ZYR_LEDGER_UTXO_ACTION_CLEAR = 3 };

/* One recorded change of a blocked output. */
typedef struct zyr_ledger_utxo_block_history_item {
    int action;
    uint64_t bc_time;
    uint64_t becomes_effective; /* ADD */
    uint64_t becomes_unblocked; /* REMOVE; 0 at once */
    zyr_hash_fast_t token_update_hash;
} zyr_ledger_utxo_block_history_item_t;

/* One output ever blocked; never removed alone. */
struct zyr_ledger_utxo_block_item {
    zyr_hash_fast_t tx_hash;
    uint32_t out_idx;
    uint64_t blocked_time; /* wall clock, seconds */
    uint64_t becomes_effective;
    uint64_t becomes_unblocked;
    std::shared_mutex history_rwlock;
    std::vector<zyr_ledger_utxo_block_history_item_t> history; /* oldest first */
};
typedef struct zyr_ledger_utxo_block_item zyr_ledger_utxo_block_item_t;

struct zyr_ledger_emission_item; // the emission record (zyr_ledger_emission_pvt.h)

namespace zyr_ledger_detail {
// Frees an emission record with its datum (zyr_ledger_emission_pvt.h).
struct emission_item_free {
    void operator()(zyr_ledger_emission_item *a_item) const noexcept;
};
using addr_list_t = std::vector<zyr_ledger_token_addr_entry_t>;
// The 36-byte blocklist key: transaction hash and output index.
std::string utxo_key(const zyr_hash_fast_t &a_hash, uint32_t a_idx);
} // namespace zyr_ledger_detail

struct zyr_ledger_token_item {
    char ticker[10] = {};
    uint16_t subtype = 0;
    zyr_chain_datum_token_t *datum_token = nullptr; /* owned declaration, current layout */
    uint64_t datum_token_size = 0;
    uint256_t total_supply = {};   /* 0: unlimited */
    uint256_t current_supply = {}; /* still to be emitted */

    std::shared_mutex emissions_rwlock;
    std::unordered_map<zyr_hash_fast_t, zyr_ledger_emission_item *, zyr_ledger_detail::hash_key_hasher,
                       zyr_ledger_detail::hash_key_eq>
        emissions;
    /* The same records in the order added, owning them (under emissions_rwlock). */
    std::vector<std::unique_ptr<zyr_ledger_emission_item, zyr_ledger_detail::emission_item_free>> emissions_order;

    std::shared_mutex updates_rwlock;
    std::unordered_map<zyr_hash_fast_t, zyr_ledger_token_update_item_t *, zyr_ledger_detail::hash_key_hasher,
                       zyr_ledger_detail::hash_key_eq>
        updates;
    uint64_t last_update_time = 0;

    std::vector<zyr_pkey_t *> auth_pkeys; /* owned */
    std::vector<zyr_hash_fast_t> auth_pkey_hashes;
    uint64_t auth_signs_total = 0;
    uint64_t auth_signs_valid = 0;
    uint32_t flags = 0; /* token flags and UTXO flags in one word */

    zyr_ledger_detail::addr_list_t tx_recv_allow, tx_recv_block, tx_send_allow, tx_send_block;

    char *description = nullptr; /* owned */
    bool is_delegated = false;
    char delegated_from[10] = {};
    uint256_t emission_rate = {};

    std::shared_mutex utxo_blocklist_rwlock;
    std::unordered_map<std::string, zyr_ledger_utxo_block_item_t *> utxo_blocklist;
    std::vector<zyr_ledger_utxo_block_item_t *> blocklist_order; /* owned, in the order added */
    uint64_t utxo_blocklist_count = 0;

    /* What token_find of the network view hands out; refreshed under the tokens lock. Key
     * arrays it pointed to before an update stay in retired_pkeys until the record goes. */
    zyr_chain_token_entry_t entry = {};
    std::vector<std::vector<zyr_pkey_t *>> retired_pkeys;
    /* Descriptions an update replaced: the lookups hand the text out borrowed, so it stays
     * allocated until the record goes. */
    std::vector<char *> retired_descriptions;

    zyr_ledger_token_item() = default;
    zyr_ledger_token_item(const zyr_ledger_token_item &) = delete;
    zyr_ledger_token_item &operator=(const zyr_ledger_token_item &) = delete;
    ~zyr_ledger_token_item();
};

/* ---- 256-bit helpers (plain arithmetic modulo 2^256) ---- */
namespace zyr_ledger_detail {
inline bool u256_is_zero(uint256_t a) { return !a.hi && !a.lo; }
inline int u256_cmp(uint256_t a, uint256_t b)
{
    if (a.hi != b.hi)
        return a.hi < b.hi ? -1 : 1;
    return a.lo == b.lo ? 0 : (a.lo < b.lo ? -1 : 1);
}
inline uint256_t u256_add(uint256_t a, uint256_t b)
{
    uint256_t r;
    r.lo = a.lo + b.lo;
    r.hi = a.hi + b.hi + (r.lo < a.lo ? 1 : 0);
    return r;
}
inline uint256_t u256_sub(uint256_t a, uint256_t b)
{
    uint256_t r;
    r.lo = a.lo - b.lo;
    r.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return r;
}
// "0x" and 64 upper-case digits.
std::string hash_text(const zyr_hash_fast_t &a_hash);
} // namespace zyr_ledger_detail

/* ---- the token table ---- */

/* The record of the ticker (exact bytes), or NULL; takes the tokens lock for reading. A
 * missing argument logs the sanity warning. */
zyr_ledger_token_item_t *zyr_ledger_pvt_find_token(zyr_ledger_t *ledger, const char *ticker);
/* The same for a caller that holds the tokens lock. */
zyr_ledger_token_item_t *zyr_ledger_pvt_find_token_locked(zyr_ledger_t *ledger, const char *ticker);
/* The ledger's declared tickers in table order. */
std::vector<std::string> zyr_ledger_pvt_token_tickers(zyr_ledger_t *ledger);
/* Refreshes the record's token entry (caller holds the tokens lock for writing). */
void zyr_ledger_pvt_token_entry_refresh(zyr_ledger_token_item_t *token);

/* ---- the check, the walk, supply, cache ---- */

/* The declaration and update check. All outputs may be NULL; asking for out_token marks the
 * call as part of adding (legacy layouts allowed). out_datum receives the owned copy. 0, 12
 * (hard accepted) or a refusal code. */
int zyr_ledger_pvt_token_add_check(zyr_ledger_t *ledger, const void *datum, size_t datum_size,
                                   zyr_ledger_token_item_t **out_token, zyr_chain_datum_token_t **out_datum,
                                   size_t *out_datum_size, size_t *out_tsd_size, size_t *out_signs_size,
                                   zyr_hash_fast_t *out_update_hash);
/* Walks (apply false: tries) the TSD area of the datum (datum_size bytes, current layout)
 * against the record (NULL in the trial of a declaration). The caller holds the tokens lock
 * (for writing when applying). datum_hash is recorded with blocklist changes. A code. */
int zyr_ledger_pvt_token_tsd_parse(zyr_ledger_token_item_t *token, const zyr_chain_datum_token_t *datum,
                                   size_t datum_size, zyr_ledger_t *ledger, const uint8_t *tsd, size_t tsd_size,
                                   bool apply, const zyr_hash_fast_t *datum_hash);
/* May value be emitted now? (true for an unlimited token or a zero value) */
bool zyr_ledger_pvt_token_supply_check(zyr_ledger_token_item_t *token, uint256_t value);
/* Moves the current supply by an emission (for_removing: gives it back); false when an
 * emission does not fit. The caller holds the tokens lock for writing. */
bool zyr_ledger_pvt_token_supply_check_update(zyr_ledger_t *ledger, zyr_ledger_token_item_t *token, uint256_t value,
                                              bool for_removing);
/* The token's cache value: current supply (32 bytes as held in memory), declaration datum. */
std::vector<uint8_t> zyr_ledger_pvt_token_cache_value(const zyr_ledger_token_item_t *token);
/* Writes the token's cache record when the ledger's cache is enabled. */
void zyr_ledger_pvt_token_cache_update(zyr_ledger_t *ledger, const zyr_ledger_token_item_t *token);
/* The JSON description (caller holds the tokens lock for reading). New object. */
struct json_object *zyr_ledger_pvt_token_item_to_json(zyr_ledger_token_item_t *token, int version,
                                                      size_t history_limit);

/* ---- shared checks ---- */

/* The hard accept list's entry of the hash, or NULL. */
const zyr_ledger_hal_item_t *zyr_ledger_pvt_check_hal(zyr_ledger_t *ledger, const zyr_hash_fast_t *datum_hash);
/* 0 when the key is the signature's key, 1 when not, -1 for a missing one. */
int zyr_ledger_pvt_pkey_sign_compare(const zyr_pkey_t *pkey, const zyr_sign_t *sign);
/* The key type of a key kind (19 BLISS ... 100 MULTI_CHAINED), -1 for other kinds. */
int zyr_ledger_pvt_pkey_kind_to_key_type(uint16_t kind);
/* 0 when the token lets the address send (receive false) or receive, 11 when not, 1 for a
 * missing argument. The caller holds the tokens lock where it needs a stable view. */
int zyr_ledger_pvt_addr_check(zyr_ledger_t *ledger, const zyr_ledger_token_item_t *token,
                              const zyr_chain_addr_t *addr, bool receive);
