// Fixture of the voting service's tests: the transaction-adding fixture's real ledger on
// "testnet" (native TKN; ZORB, KELP and MZORB declared) with the voting callbacks registered,
// an empty poll registry, and builders of poll, vote and cancellation transactions that the
// tests add through the ledger so that the checks run as its callbacks.
#pragma once

#include "chain/node/ledger/ledger_tx_add_test_support.h"

#include "chain/common/zyr_chain_datum_tx_voting.h"
#include "sdk/core/zyr_tsd.h"
#include "chain/node/ledger/zyr_ledger_tx_check_pvt.h"
#include "chain/node/cli/zyr_chain_node_cli_poll.h"
#include "chain/node/services/voting/zyr_chain_net_srv_voting.h"
#include "chain/node/services/voting/zyr_chain_net_srv_voting_pvt.h"

#include <ctime>
#include <memory>
#include "sdk/core/zyr_clock.h"

namespace voting_test {

using namespace ledger_test;

using tx_ptr = std::unique_ptr<tx_builder>;

// A poll as its creation transaction states it; `records` are extra raw voting records.
struct poll_spec {
    std::string question = "Which ore first?";
    std::vector<std::string> options = {"iron", "tin", "copper"};
    uint64_t expire = 0, max_votes = 0;
    bool delegated = false, changing = false;
    std::string token; // no record when empty
    std::vector<std::pair<uint16_t, std::string>> records;
};

// A data item holding one voting record, built by hand so that empty records can be made too.
inline void add_record(tx_builder &a_tx, uint16_t a_type, const void *a_data, size_t a_size)
{
    std::vector<uint8_t> l_item(sizeof(zyr_chain_tx_tsd_t) + ZYR_TSD_HEADER_SIZE + a_size);
    auto *l_head = (zyr_chain_tx_tsd_t *)l_item.data();
    l_head->type = ZYR_CHAIN_TX_ITEM_TYPE_TSD;
    l_head->size = ZYR_TSD_HEADER_SIZE + a_size;
    ASSERT_NE(zyr_tsd_write(l_head->tsd, a_type, a_data, a_size), nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&a_tx.tx, l_item.data()), 1);
}
inline void add_record(tx_builder &a_tx, uint16_t a_type, const std::string &a_data)
{
    add_record(a_tx, a_type, a_data.data(), a_data.size());
}

class VotingFixture : public TxAddFixture {
protected:
    void SetUp() override
    {
        TxAddFixture::SetUp();
        // The mempool group of the transaction chain, where the composers put what they make.
        ASSERT_NE(add_cluster("testnet.chain-*", 0), nullptr);
        zyr_voting::clear();
        ASSERT_GE(zyr_chain_ledger_voting_verificator_add(zyr_voting_verify_callback, zyr_voting_delete_callback), 0);
        m_now = (uint64_t)zyr_clock_wall_s();
    }
    void TearDown() override
    {
        zyr_voting::clear();
        zyr_ledger_pvt_test_voting_forget();
        TxAddFixture::TearDown();
    }

public:
    // A poll creation transaction signed by the key (default the payer), paying for itself
    // with a coin of that key's address.
    tx_ptr poll_tx(const poll_spec &a_spec, zyr_enc_key_t *a_key = nullptr, uint64_t a_ts = 0)
    {
        zyr_enc_key_t *l_key = a_key ? a_key : m_payer;
        const zyr_chain_addr_t &l_addr = l_key == m_payer ? m_addr : m_other_addr;
        auto t = std::make_unique<tx_builder>();
        t->tx->header.ts_created = a_ts ? a_ts : m_now;
        add_owned(*t, zyr_chain_datum_tx_item_voting_create());
        add_record(*t, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_QUESTION, a_spec.question);
        for (const std::string &o : a_spec.options)
            add_record(*t, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_ANSWER, o);
        if (a_spec.expire)
            add_record(*t, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_EXPIRE, &a_spec.expire, 8);
        if (a_spec.max_votes)
            add_record(*t, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_MAX_VOTES_COUNT, &a_spec.max_votes, 8);
        uint8_t l_one = 1;
        if (a_spec.delegated)
            add_record(*t, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_DELEGATED_KEY_REQUIRED, &l_one, 1);
        if (a_spec.changing)
            add_record(*t, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_VOTE_CHANGING_ALLOWED, &l_one, 1);
        if (!a_spec.token.empty())
            add_record(*t, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_TOKEN, a_spec.token);
        for (auto &r : a_spec.records)
            add_record(*t, r.first, r.second);
        t->in(funded(100, "TKN", &l_addr), 0).out_std(l_addr, 100, "TKN");
        sign(*t, l_key);
        return t;
    }
    // A registered poll: its creation transaction added to the ledger.
    zyr_hash_fast_t poll(const poll_spec &a_spec, zyr_enc_key_t *a_key = nullptr)
    {
        tx_ptr t = poll_tx(a_spec, a_key);
        EXPECT_EQ(add(*t), 0);
        EXPECT_NE(zyr_voting::find(t->tx_hash(), c_ledger_net), nullptr);
        zyr_hash_fast_t h = t->tx_hash();
        m_keep.push_back(std::move(t));
        return h;
    }

    // A coin of the key's address in the ticker (a stored, credited output 0).
    zyr_hash_fast_t coin(uint64_t a_value, const char *a_ticker = "ZORB", zyr_enc_key_t *a_key = nullptr)
    {
        return funded(a_value, a_ticker, a_key == m_other ? &m_other_addr : &m_addr);
    }

    using outs = std::vector<std::pair<zyr_hash_fast_t, uint32_t>>;
    using records = std::vector<std::pair<uint16_t, std::string>>;
    struct vote_spec {
        zyr_hash_fast_t poll;
        uint64_t option;
        outs ins;
        uint64_t back;       // out_std to the voter in `ticker`
        std::string ticker;
        outs conds;          // vote tx cond records
        records recs;        // other raw records
        uint64_t ts;         // creation time; 0: the fixture's now
        vote_spec(const zyr_hash_fast_t &a_poll, uint64_t a_option = 0, outs a_ins = {}, uint64_t a_back = 0,
                  std::string a_ticker = "ZORB", outs a_conds = {}, records a_recs = {}, uint64_t a_ts = 0)
            : poll(a_poll), option(a_option), ins(std::move(a_ins)), back(a_back), ticker(std::move(a_ticker)),
              conds(std::move(a_conds)), recs(std::move(a_recs)), ts(a_ts)
        {
        }
    };
    // A vote (or, with a cancel record among `records`, a cancellation) signed by the keys in
    // order; the last one is the voter.
    tx_ptr vote_tx(const vote_spec &a_spec, std::vector<zyr_enc_key_t *> a_keys = {})
    {
        if (a_keys.empty())
            a_keys.push_back(m_payer);
        const zyr_chain_addr_t &l_addr = a_keys.back() == m_other ? m_other_addr : m_addr;
        auto t = std::make_unique<tx_builder>();
        t->tx->header.ts_created = a_spec.ts ? a_spec.ts : m_now;
        for (auto &in : a_spec.ins)
            t->in(in.first, in.second);
        add_owned(*t, zyr_chain_datum_tx_item_vote_create(&a_spec.poll, &a_spec.option));
        for (auto &c : a_spec.conds)
            add_owned(*t, zyr_chain_datum_voting_vote_tx_cond_tsd_create(&c.first, c.second));
        for (auto &r : a_spec.recs)
            add_record(*t, r.first, r.second);
        if (a_spec.back)
            t->out_std(l_addr, a_spec.back, a_spec.ticker.c_str());
        for (zyr_enc_key_t *k : a_keys)
            sign(*t, k);
        return t;
    }
    int vote_check(tx_builder &a_tx, bool a_apply = false)
    {
        zyr_hash_fast_t h = a_tx.tx_hash();
        return zyr_voting_vote_check(ledger(), a_tx.tx, &h, a_apply);
    }
    // A vote added to the ledger and recorded.
    zyr_hash_fast_t vote(const vote_spec &a_spec, std::vector<zyr_enc_key_t *> a_keys = {})
    {
        tx_ptr t = vote_tx(a_spec, a_keys);
        EXPECT_EQ(add(*t), 0);
        zyr_hash_fast_t h = t->tx_hash();
        m_keep.push_back(std::move(t));
        return h;
    }
    zyr_voting_poll_state_t state(const zyr_hash_fast_t &a_poll)
    {
        zyr_voting_poll_ref p = zyr_voting::find(a_poll, 0);
        return p ? p->snapshot() : zyr_voting_poll_state_t{};
    }
    static std::string cancel_record(const zyr_hash_fast_t &a_poll)
    {
        return std::string((const char *)&a_poll, sizeof a_poll);
    }

    uint64_t m_now = 0;
    std::vector<tx_ptr> m_keep; // transactions the ledger holds
};

} // namespace voting_test
