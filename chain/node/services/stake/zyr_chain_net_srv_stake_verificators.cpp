/*
 * The stake service's checks of spent conditional outputs, registered with the ledger by the
 * node's start (zyr_chain_node_start): delegated stakes, stake locks (both forms) and the
 * validators' fee outputs. See zyr_chain_net_srv_stake_pos_delegate.h.
 */
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"

#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/base/zyr_dex_math.h"
#include "chain/node/base/zyr_chain_node_internal.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_pkey.h"

#include <string.h>

#define LOG_TAG "zyr_chain_net_srv_stake_pos_delegate"

int zyr_chain_net_srv_stake_delegate_verificator(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_t *cond,
                                                 zyr_chain_datum_tx_t *tx, bool owner, bool for_apply)
{
    (void)for_apply;
    if (!ledger || !cond || !tx)
        return -1;
    // The delegator takes its stake back (an invalidation) or changes its value.
    if (owner)
        return 0;
    // A validator takes a staker's offer: the stake stays locked, for at least its value, in a
    // delegation of the transaction.
    for (int l_idx = 0;; l_idx++) {
        zyr_chain_tx_out_cond_t *l_new =
            zyr_chain_datum_tx_out_cond_get(tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, &l_idx);
        if (!l_new)
            break;
        if (compare256(l_new->value, cond->value) >= 0 &&
            !zyr_chain_addr_is_blank(&l_new->subtype_body.srv_stake_pos_delegate.signing_addr))
            return 0;
    }
    log_it(ZYR_LOG_WARNING, "Only the delegator may spend a delegated stake that stays undelegated");
    return -2;
}

int zyr_chain_net_srv_stake_lock_verificator(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_t *cond,
                                             zyr_chain_datum_tx_t *tx, bool owner, bool for_apply)
{
    (void)for_apply;
    if (!ledger || !cond || !tx)
        return -1;
    if (!owner) {
        log_it(ZYR_LOG_WARNING, "Only the holder may take a stake lock");
        return -2;
    }
    uint64_t l_unlock = cond->subtype_body.srv_stake_lock.time_unlock;
    uint64_t l_now = zyr_ledger_get_blockchain_time(ledger);
    if (l_unlock && l_now < l_unlock) {
        log_it(ZYR_LOG_WARNING, "Stake lock is locked until %llu, the chain's time is %llu",
               (unsigned long long)l_unlock, (unsigned long long)l_now);
        return -3;
    }
    return 0;
}

int zyr_chain_net_srv_fee_verificator(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_t *cond, zyr_chain_datum_tx_t *tx,
                                      bool owner, bool for_apply)
{
    (void)owner;
    (void)for_apply;
    zyr_chain_net_t *l_net = ledger ? ledger->net : nullptr;
    if (!l_net || !cond || !tx)
        return -1;
    // Fees are collected by the network's validators: a PoA key or a delegated one.
    zyr_hash_fast_t l_signer;
    if (!zyr_node::tx_signer_hash(tx, 0, &l_signer))
        return -2;
    for (size_t i = 0; i < l_net->poa_keys_count; i++) {
        zyr_hash_fast_t l_hash;
        if (l_net->poa_keys[i] && zyr_pkey_get_hash(l_net->poa_keys[i], &l_hash) &&
            !memcmp(&l_hash, &l_signer, sizeof l_hash))
            return 0;
    }
    if (zyr_chain_net_srv_stake_key_hash_known(l_net->id, &l_signer))
        return 0;
    log_it(ZYR_LOG_WARNING, "Fee collection signed by a key that is no validator of net %s", l_net->name);
    return -3;
}
