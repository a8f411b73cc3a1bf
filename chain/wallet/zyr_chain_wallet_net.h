/*
 * Wallet addresses per network, the cache that maps a local wallet's address
 * back to its name, and balances.
 *
 * The networks come from a view that a process with a chain-network registry
 * and ledgers installs once at start-up. The wallet application has neither,
 * so by default the view is empty: no network, no address is cached, every
 * balance is zero.
 *
 * The address cache only grows; its records live for the process, so a name
 * returned from it stays valid. It has its own read-write lock.
 */
#pragma once

#include "chain/common/zyr_chain_common.h"
#include "chain/wallet/zyr_chain_wallet.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_chain_wallet_net {
    uint64_t id;
    const char *name; /* borrowed from the registry */
} zyr_chain_wallet_net_t;

/* Every callback is required; the view and the texts it hands out must outlive
 * their use (the registry's own lifetime). */
typedef struct zyr_chain_wallet_net_view {
    /* Writes up to max networks in registry order into out; returns how many exist. */
    size_t (*list)(zyr_chain_wallet_net_t *out, size_t max);
    /* Balance of the address in the ticker on the network's ledger. */
    uint256_t (*balance)(uint64_t net_id, const zyr_chain_addr_t *addr, const char *ticker);
    /* New array of new ticker texts the ledger holds for the address, *count its length;
     * the caller frees both. NULL when there are none. */
    char **(*tickers)(uint64_t net_id, const zyr_chain_addr_t *addr, size_t *count);
    /* The token's description text (borrowed), or NULL when it has none. */
    const char *(*token_description)(uint64_t net_id, const char *ticker);
} zyr_chain_wallet_net_view_t;

/* Installs the view (NULL: the empty view). Not to be changed while wallets are in use. */
void zyr_chain_wallet_set_net_view(const zyr_chain_wallet_net_view_t *view);

/* New address of the wallet for a network (caller frees), NULL for a missing wallet or
 * network id 0; the blank address when no key can be made. */
zyr_chain_addr_t *zyr_chain_wallet_get_addr(const zyr_chain_wallet_t *wallet, uint64_t net_id);
/* Balance of the wallet's address in a ticker, in mivanto; zero for an unknown network. */
uint256_t zyr_chain_wallet_get_balance(const zyr_chain_wallet_t *wallet, uint64_t net_id, const char *ticker);
/* Name of the local wallet that owns the address (borrowed from the cache), or NULL. */
const char *zyr_chain_wallet_addr_cache_get_name(const zyr_chain_addr_t *addr);
/* New list of new copies of every cached address; the caller frees list and elements. */
zyr_list_t *zyr_chain_wallet_get_local_addr(void);

#ifdef __cplusplus
}
#endif
