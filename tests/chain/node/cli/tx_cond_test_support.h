// Fixture of the tx_cond tests: a real ledger holding two srv_pay chains of the wallet
// "payer" of the suite's wallets folder (a second wallet, "stranger", holds nothing).
// Chain A: create 100, refill to 150, spend to 120, remove. Chain B: create 40, refill to 70.
#pragma once

#include "chain/node/ledger/ledger_test_support.h"

#include <memory>
#include <string>
#include <vector>

#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/wallet/zyr_chain_wallet_net.h"

namespace tx_cond_test {

using namespace ledger_test;

constexpr uint64_t c_uid = 5;

class TxCondChains : public LedgerFixture {
public:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        ASSERT_NE(add_cluster("testnet.chain-*", 0), nullptr);
        create(0x0101);
        m_dir = node_test::shared_wallets_dir();
        for (const char *n : {"payer", "stranger"}) {
            zyr_sign_type_t t = ZYR_SIGN_TYPE_DILITHIUM;
            std::string seed = std::string("tx_cond ") + n;
            zyr_chain_wallet_t *w =
                zyr_chain_wallet_create_with_seed_multi(n, m_dir.c_str(), &t, 1, seed.data(), seed.size(), nullptr);
            ASSERT_NE(w, nullptr);
            zyr_chain_wallet_close(w);
        }
        zyr_chain_wallet_t *w = zyr_chain_wallet_open("payer", m_dir.c_str(), nullptr);
        ASSERT_NE(w, nullptr);
        m_key = zyr_chain_wallet_get_key(w, 0);
        ASSERT_EQ(zyr_chain_wallet_get_pkey_hash(w, &m_pkey), 0);
        zyr_chain_wallet_close(w);
        build_chains();
    }
    void TearDown() override
    {
        zyr_enc_key_delete(m_key);
        for (const char *n : {"payer", "stranger"})
            unlink((m_dir + "/" + n + ".vwallet").c_str());
        LedgerFixture::TearDown();
    }
    // A step of a chain: spends the previous step's srv_pay output (none for the first) and
    // holds one of `value` (none for a removal), signed by the payer.
    zyr_hash_fast_t step(const zyr_hash_fast_t *a_prev, const tx_builder *a_prev_tx, uint64_t a_value,
                         std::vector<std::unique_ptr<tx_builder>> &a_keep, uint64_t a_ts)
    {
        auto t = std::make_unique<tx_builder>();
        t->tx->header.ts_created = a_ts;
        if (a_prev)
            t->in_cond(*a_prev, (uint32_t)cond_idx(*a_prev_tx));
        else
            t->in(hash(0x11), 0);
        if (a_value)
            EXPECT_EQ(zyr_chain_datum_tx_add_out_cond_item(&t->tx, &m_pkey, c_uid, u(a_value), uint256_0, 0x22, nullptr, 0), 1);
        else
            t->out(addr(0x31, c_ledger_net), 1);
        EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&t->tx, m_key), 1);
        zyr_hash_fast_t h = store(*t);
        if (a_prev)
            spend(*a_prev, (uint32_t)cond_idx(*a_prev_tx), *t);
        a_keep.push_back(std::move(t));
        return h;
    }
    static int cond_idx(const tx_builder &a_tx)
    {
        int idx = 0;
        EXPECT_NE(zyr_chain_datum_tx_out_cond_get(a_tx.tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY, &idx), nullptr);
        return idx;
    }
    void build_chains()
    {
        a[0] = step(nullptr, nullptr, 100, m_txs, 1000);
        a[1] = step(&a[0], m_txs[0].get(), 150, m_txs, 2000);
        a[2] = step(&a[1], m_txs[1].get(), 120, m_txs, 3000);
        a[3] = step(&a[2], m_txs[2].get(), 0, m_txs, 4000);
        b[0] = step(nullptr, nullptr, 40, m_txs, 5000);
        b[1] = step(&b[0], m_txs[4].get(), 70, m_txs, 6000);
    }
    std::string m_dir;
    zyr_enc_key_t *m_key = nullptr;
    zyr_hash_fast_t m_pkey = {};
    std::vector<std::unique_ptr<tx_builder>> m_txs;
    zyr_hash_fast_t a[4] = {}, b[2] = {};
};

} // namespace tx_cond_test
