// Internal to the node-side builders: what the builder files share (internal linkage).
#pragma once

#include <stdlib.h>
#include <string.h>

#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_tx_json_read.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/ledger/zyr_ledger_net.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_enc_key.h"

namespace zyr_node_tx {

using zyr_tx_json::add;
using zyr_tx_json::compare;
using zyr_tx_json::is_zero;
using zyr_tx_json::sub;

inline bool key_has_private(const zyr_enc_key_t *a_key) { return a_key && a_key->private_key && a_key->private_key_size; }

// The network fee, when the network has one.
struct net_fee {
    bool used = false;
    uint256_t value = uint256_0;
    zyr_chain_addr_t addr = {};
    explicit net_fee(uint64_t a_net_id) { used = zyr_chain_net_tx_get_fee(a_net_id, &value, &addr); }
};

// Wraps the transaction as a datum and stores it in the chain's mempool; the transaction stays
// the caller's. The stored hash text or NULL.
inline char *store(const zyr_chain_datum_tx_t *a_tx, const zyr_chain_t *a_chain, const char *a_hash_out_type)
{
    zyr_chain_datum_t *l_datum = zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, a_tx, zyr_chain_datum_tx_get_size(a_tx));
    if (!l_datum)
        return nullptr;
    char *l_ret = zyr_chain_mempool_datum_add(l_datum, a_chain, a_hash_out_type);
    free(l_datum);
    return l_ret;
}

// The same after the ledger's acceptance check of the chain's network: a transaction its
// ledger refuses is not stored (NULL, with the code in a warning line).
inline char *store_checked(const zyr_chain_datum_tx_t *a_tx, const zyr_chain_t *a_chain, const char *a_hash_out_type)
{
    const zyr_chain_net_t *l_net = a_chain ? zyr_chain_net_by_id(a_chain->net_id) : nullptr;
    if (l_net && (l_net->tx_add_check || l_net->ledger)) {
        zyr_hash_fast_t l_hash;
        zyr_chain_datum_tx_get_hash(a_tx, &l_hash);
        auto *l_tx = const_cast<zyr_chain_datum_tx_t *>(a_tx); // the signature check restores what it touches
        int l_code = zyr_chain_net_tx_add_check(l_net, l_tx, zyr_chain_datum_tx_get_size(a_tx), &l_hash);
        if (l_code) {
            if (g_zyr_log_level <= ZYR_LOG_WARNING)
                _log_it_tag(ZYR_LOG_WARNING, "zyr_chain_mempool", "Transaction refused by the ledger before mempool: code %d",
                            l_code);
            return nullptr;
        }
    }
    return store(a_tx, a_chain, a_hash_out_type);
}

// A copy (caller frees) of a conditional output, fixed part and TSD records, with another value;
// NULL when memory runs out.
inline zyr_chain_tx_out_cond_t *cond_copy(const zyr_chain_tx_out_cond_t *a_cond, uint256_t a_value)
{
    size_t l_size = sizeof(zyr_chain_tx_out_cond_t) + a_cond->tsd_size;
    auto *l_copy = (zyr_chain_tx_out_cond_t *)malloc(l_size);
    if (l_copy) {
        memcpy(l_copy, a_cond, l_size);
        l_copy->value = a_value;
    }
    return l_copy;
}

// Deletes the transaction when the builder leaves, unless released.
struct tx_guard {
    zyr_chain_datum_tx_t *tx;
    ~tx_guard() { zyr_chain_datum_tx_delete(tx); }
    zyr_chain_datum_tx_t *release()
    {
        zyr_chain_datum_tx_t *l_tx = tx;
        tx = nullptr;
        return l_tx;
    }
};

struct list_guard {
    zyr_list_t *list = nullptr;
    ~list_guard() { zyr_list_free_full(list, free); }
};

} // namespace zyr_node_tx
