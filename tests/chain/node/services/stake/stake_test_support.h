// Stake transactions placed straight into a real ledger (as the ledger's cache load stores
// them), for the registry, which reads a stake's sovereign address and tax from its
// transaction.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"

namespace stake_test {

// Stores a transaction holding one delegation output of the key (sovereign records only for a
// non-blank sovereign address) and gives its hash.
inline zyr_hash_fast_t store_stake_tx(zyr_ledger_t *a_ledger, const zyr_chain_addr_t &a_signing, uint64_t a_node,
                                      uint256_t a_value, const zyr_chain_addr_t *a_sovereign, uint256_t a_tax,
                                      const char *a_ticker = "mZORB", uint8_t a_marker = 0)
{
    zyr_chain_datum_tx_t *l_tx = zyr_chain_datum_tx_create();
    l_tx->header.ts_created = 1700000000 + a_marker;
    zyr_chain_tx_out_cond_t *l_cond = zyr_chain_datum_tx_item_out_cond_create_srv_stake(
        ZYR_CHAIN_NET_SRV_STAKE_FEE_UID, a_value, &a_signing, a_node, a_sovereign, a_tax, nullptr);
    EXPECT_NE(l_cond, nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&l_tx, l_cond), 1);
    free(l_cond);
    zyr_ledger_tx_item_t *l_item = zyr_ledger_pvt_tx_item_new(a_ledger, l_tx, nullptr, a_ticker);
    zyr_chain_datum_tx_delete(l_tx);
    EXPECT_NE(l_item, nullptr);
    if (!l_item)
        return {};
    zyr_hash_fast_t l_hash = l_item->tx_hash;
    EXPECT_EQ(zyr_ledger_pvt_tx_item_insert(a_ledger, l_item), 0);
    return l_hash;
}

} // namespace stake_test
