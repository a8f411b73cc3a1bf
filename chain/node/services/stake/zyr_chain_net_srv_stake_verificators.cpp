/*
 * The stake service's checks of spent conditional outputs, registered with the ledger by the
 * node's start (zyr_chain_node_start): delegated stakes, stake locks (both forms) and the
 * validators' fee outputs. See zyr_chain_net_srv_stake_pos_delegate.h.
 */
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"

#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/base/zyr_chain_node_internal.h"
#include "chain/node/ledger/zyr_ledger_cond_spend.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_pkey.h"

#include <string.h>

#define LOG_TAG "zyr_chain_net_srv_stake_pos_delegate"

namespace {

// A staker's open offer: a delegation that names no validator yet.
bool s_is_offer(const zyr_chain_tx_out_cond_t *a_cond)
{
    const auto &d = a_cond->subtype_body.srv_stake_pos_delegate;
    return a_cond->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE &&
           zyr_chain_addr_is_blank(&d.signing_addr) && !d.signer_node_addr;
}

// A delegation that takes the offer as it reads: the offer's value, a validator's signing
// address and node, and the offer's sovereign address and tax (its records, which the
// validator's key may follow).
bool s_takes(const zyr_chain_tx_out_cond_t *a_offer, const zyr_chain_tx_out_cond_t *a_new)
{
    const auto &d = a_new->subtype_body.srv_stake_pos_delegate;
    return !compare256(a_new->value, a_offer->value) && !zyr_chain_addr_is_blank(&d.signing_addr) &&
           d.signer_node_addr && a_new->tsd_size >= a_offer->tsd_size &&
           !memcmp(a_new->tsd, a_offer->tsd, a_offer->tsd_size);
}

}  // namespace

int zyr_chain_net_srv_stake_delegate_verificator(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_t *cond,
                                                 zyr_chain_datum_tx_t *tx, bool owner, bool for_apply)
{
    (void)for_apply;
    if (!ledger || !cond || !tx)
        return -1;
    // The delegator takes its stake back (an invalidation) or changes its value.
    if (owner)
        return 0;
    // Anyone else only takes a staker's open offer, as the offer reads, each offer into a
    // delegation of its own: the offers like this one that the transaction spends need as many
    // delegations that take them.
    if (!s_is_offer(cond)) {
        log_it(ZYR_LOG_WARNING, "Only the delegator may spend a delegated stake");
        return -2;
    }
    size_t l_offers = 0, l_takes = 0;
    for (int l_n = 0;; l_n++) {
        bool l_found = false;
        const zyr_chain_tx_out_cond_t *l_spent = zyr_node::tx_spent_cond(ledger, tx, l_n, nullptr, &l_found);
        if (!l_found)
            break;
        if (l_spent && s_is_offer(l_spent) && !compare256(l_spent->value, cond->value) &&
            l_spent->tsd_size == cond->tsd_size && !memcmp(l_spent->tsd, cond->tsd, cond->tsd_size))
            l_offers++;
    }
    if (!l_offers)
        l_offers = 1;  // the ledger does not hold it: this offer alone
    for (int l_idx = 0;; l_idx++) {
        zyr_chain_tx_out_cond_t *l_new =
            zyr_chain_datum_tx_out_cond_get(tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, &l_idx);
        if (!l_new)
            break;
        if (s_takes(cond, l_new))
            l_takes++;
    }
    if (l_takes < l_offers) {
        log_it(ZYR_LOG_WARNING, "A staker's offer is taken only by a delegation of its value, to a validator, on "
                                "its sovereign terms (%zu offers, %zu such delegations)",
               l_offers, l_takes);
        return -2;
    }
    return 0;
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
