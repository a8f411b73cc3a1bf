// The poll, vote and cancellation composers: their limits and result codes, and the
// transactions they put into the mempool, which the tests then add to the real ledger so the
// poll registry shows what they did.
#include "chain/node/services/voting/voting_test_support.h"

#include "chain/common/zyr_chain_net_srv.h"
#include "chain/wallet/zyr_chain_wallet_net.h"

namespace {

using namespace voting_test;

// An option list as the command hands it over.
struct options {
    // Stays null for an empty vector. Otherwise this object owns both the nodes and the strdup
    // copies in them, so it must outlive the composer call that reads the list.
    zyr_list_t *list = nullptr;
    explicit options(const std::vector<std::string> &a_texts)
    {
        for (const std::string &t : a_texts)
            list = zyr_list_append(list, strdup(t.c_str()));
    }
    ~options() { zyr_list_free_full(list, free); }
};

// Fixture in three steps: a helper runs a composer and keeps the hash it returned in m_last,
// apply_last() adds that mempool transaction to the ledger, and the test reads the registry. A
// test that skips apply_last() checks the return code alone, because the poll or vote then stays
// in the mempool.
class VotingComposeTest : public VotingFixture {
protected:
    void SetUp() override
    {
        VotingFixture::SetUp();
        m_creator = std::make_unique<TempWallet>("poll_creator", "voting compose creator seed");
        ASSERT_NE(m_creator->get(), nullptr);
        m_creator_addr = addr_of(*m_creator);
        // Separate coins of 100 rather than one large coin, so that a poll with a fee of 1 spends
        // one of them and brings back 99, the value CreatedPollReachesTheRegistry expects.
        for (int i = 0; i < 12; i++)
            (void)funded(100, "TKN", &m_creator_addr);
    }
    void TearDown() override
    {
        for (zyr_chain_datum_t *d : m_datums)
            free(d);
        VotingFixture::TearDown();
    }
    static zyr_chain_addr_t addr_of(const TempWallet &a_w)
    {
        zyr_chain_addr_t *a = zyr_chain_wallet_get_addr(a_w.get(), c_ledger_net);
        zyr_chain_addr_t out = a ? *a : zyr_chain_addr_t{};
        free(a);
        return out;
    }
    int create(const std::string &a_question, const std::vector<std::string> &a_options, uint64_t a_expire = 0,
               uint64_t a_fee = 1, const char *a_token = nullptr, uint64_t a_max = 0, bool a_changing = false)
    {
        options o(a_options);
        char *h = nullptr;
        // The composer takes the vote limit before the fee, unlike this helper's parameters. The
        // fixed false is the delegated-key flag. h starts null, and a refusal that leaves it so
        // empties m_last.
        int rc = zyr_chain_net_vote_create(a_question.c_str(), o.list, a_expire, a_max, u(a_fee), false, a_changing,
                                           m_creator->get(), &m_net, a_token, "hex", &h);
        m_last = h ? h : "";
        free(h);
        return rc;
    }
    // The transaction the last composer put into the mempool, added to the ledger.
    zyr_chain_datum_tx_t *apply_last()
    {
        zyr_chain_datum_t *d = zyr_chain_mempool_datum_get(m_chain, m_last.c_str());
        EXPECT_NE(d, nullptr) << m_last;
        if (!d)
            return nullptr;
        // tx points into the datum's own memory, so the datum must not be freed here while the
        // test still reads the transaction; TearDown does it.
        m_datums.push_back(d);
        auto *tx = (zyr_chain_datum_tx_t *)d->data;
        zyr_hash_fast_t h;
        zyr_chain_datum_tx_get_hash(tx, &h);
        // The hash computed above names a poll in the registry. m_last_hash is replaced even if
        // this addition fails, but keeps its old value when the mempool lookup found nothing.
        EXPECT_EQ(zyr_ledger_tx_add(ledger(), tx, &h, false, nullptr), 0);
        m_last_hash = h;
        return tx;
    }
    // A registered poll made by the creator wallet.
    zyr_hash_fast_t made_poll(const std::string &a_question, const char *a_token = nullptr, uint64_t a_max = 0,
                              bool a_changing = false)
    {
        // Three options make 0 to 2 the valid answer indexes, which is why VoteCodesAndFees uses 3
        // as the first wrong one.
        EXPECT_EQ(create(a_question, {"north", "south", "east"}, 0, 1, a_token, a_max, a_changing), 0);
        apply_last();
        EXPECT_NE(zyr_voting::find(m_last_hash, c_ledger_net), nullptr);
        return m_last_hash;
    }
    int vote_with(const TempWallet &a_w, const zyr_hash_fast_t &a_poll, uint64_t a_idx, uint64_t a_fee = 1)
    {
        char *h = nullptr;
        int rc = zyr_chain_net_vote_voting(nullptr, u(a_fee), a_w.get(), &a_poll, a_idx, &m_net, "hex", &h);
        m_last = h ? h : "";
        free(h);
        return rc;
    }
    int cancel_with(const TempWallet &a_w, const zyr_hash_fast_t &a_poll)
    {
        char *h = nullptr;
        int rc = zyr_chain_net_vote_cancel(u(1), a_w.get(), &a_poll, &m_net, "hex", &h);
        m_last = h ? h : "";
        free(h);
        return rc;
    }
    // Values of the outputs to an address in a ticker, in item order.
    static std::vector<uint64_t> outs_to(zyr_chain_datum_tx_t *a_tx, const zyr_chain_addr_t &a_to, const char *a_ticker)
    {
        // One entry per matching output, so an unexpected second output fails the comparison just
        // as a wrong value does. Values are cut to their low 64 bits, so test amounts have to stay
        // below 2^64.
        std::vector<uint64_t> v;
        for (int i = 0;; i++) {
            auto *o = (zyr_chain_tx_out_std_t *)zyr_chain_datum_tx_item_get_nth(a_tx, ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD, i);
            if (!o)
                break;
            if (!memcmp(&o->addr, &a_to, sizeof a_to) && !strcmp(o->token, a_ticker))
                v.push_back((uint64_t)o->value.lo);
        }
        return v;
    }

    std::unique_ptr<TempWallet> m_creator;
    zyr_chain_addr_t m_creator_addr = {};
    std::string m_last;
    // Hash of the last transaction added, whatever its kind: a poll's identifier after a creation,
    // the cancellation's own hash after a cancellation. Copy it before the next apply_last() if
    // the poll is still needed.
    zyr_hash_fast_t m_last_hash = {};
    std::vector<zyr_chain_datum_t *> m_datums;
};

TEST_F(VotingComposeTest, CreationLimits)
{
    const std::vector<std::string> two = {"a", "b"};
    std::vector<std::string> ten(10, "x"), eleven(11, "x");
    for (int i = 0; i < 10; i++)
        ten[i] += std::to_string(i);
    // Limits are tested in pairs, the last accepted value beside the first refused one: 200 and
    // 201 bytes, 10 and 11 options, 100 and 101 bytes. m_now was read in SetUp, so the "expiry
    // now" row adds 2 seconds to remain valid if the clock has moved on by the time it runs.
    struct {
        const char *name;
        std::string question;
        std::vector<std::string> options;
        uint64_t expire, fee;
        const char *token;
        int rc;
    } rows[] = {
        {"question of 200 bytes", std::string(200, 'q'), two, 0, 1, nullptr, 0},
        {"question of 201 bytes", std::string(201, 'q'), two, 0, 1, nullptr, 1},
        {"ten options", "ten", ten, 0, 1, nullptr, 0},
        {"eleven options", "eleven", eleven, 0, 1, nullptr, 2},
        {"zero fee", "free", two, 0, 0, nullptr, 3},
        {"option of 100 bytes", "long option", {"a", std::string(100, 'o')}, 0, 1, nullptr, 0},
        {"option of 101 bytes", "too long option", {"a", std::string(101, 'o')}, 0, 1, nullptr, 6},
        {"expiry now", "now", two, m_now + 2, 1, nullptr, 0},
        {"expiry a second ago", "past", two, m_now - 1, 1, nullptr, 8},
        {"empty middle option", "gap", {"a", "", "b"}, 0, 1, nullptr, 7},
        {"ten-character token", "token", two, 0, 1, "ABCDEFGHIJ", 25},
    };
    for (auto &r : rows)
        EXPECT_EQ(create(r.question, r.options, r.expire, r.fee, r.token), r.rc) << r.name;
    // ",," between two options reads as an empty option in the middle.
    zyr_list_t *l = zyr_get_options_list_from_str("a,,b");
    ASSERT_EQ(zyr_list_length(l), 3u);
    EXPECT_STREQ((const char *)zyr_list_nth(l, 1)->data, "");
    zyr_list_free_full(l, free);
}

TEST_F(VotingComposeTest, WalletWithoutCoins)
{
    TempWallet poor("poll_poor", "voting compose poor seed");
    options o({"a", "b"});
    char *h = nullptr;
    // create() is tied to the creator's funded wallet, so the composer is called directly here.
    // Code 5 has to come with no hash.
    EXPECT_EQ(zyr_chain_net_vote_create("q", o.list, 0, 0, u(1), false, false, poor.get(), &m_net, nullptr, "hex", &h), 5);
    EXPECT_EQ(h, nullptr);
}

TEST_F(VotingComposeTest, CreatedPollReachesTheRegistry)
{
    ASSERT_EQ(create("Where to dig?", {"north", "south"}, m_now + 600, 1, "ZORB", 4, true), 0);
    zyr_chain_datum_tx_t *tx = apply_last();
    ASSERT_NE(tx, nullptr);
    zyr_voting_poll_ref p = zyr_voting::find(m_last_hash, c_ledger_net);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->question(), "Where to dig?");
    ASSERT_EQ(p->options.size(), 2u);
    EXPECT_EQ(p->text(p->options[1].offset, p->options[1].length), "south");
    EXPECT_EQ(p->expire, m_now + 600);
    EXPECT_EQ(p->max_votes, 4u);
    EXPECT_TRUE(p->vote_changing_allowed);
    EXPECT_FALSE(p->delegated_key_required);
    EXPECT_STREQ(p->token, "ZORB");
    // One coin of 100 paid the fee of 1: 99 back.
    EXPECT_EQ(outs_to(tx, m_creator_addr, "TKN"), std::vector<uint64_t>{99});
    // Without a token the network's native ticker counts.
    EXPECT_STREQ(zyr_voting::find(made_poll("native"), 0)->token, "TKN");
}

TEST_F(VotingComposeTest, VoteCodesAndFees)
{
    zyr_chain_addr_t fee_addr = m_other_addr;
    ASSERT_TRUE(zyr_chain_net_tx_set_fee(c_ledger_net, u(2), &fee_addr));
    zyr_hash_fast_t p = made_poll("native poll");
    // With a fee of 3 and a network fee of 2 a vote costs 5: the coin of 5 leaves nothing and the
    // coin of 6 leaves 1.
    TempWallet exact("poll_exact", "voting compose exact seed"), more("poll_more", "voting compose more seed");
    zyr_chain_addr_t exact_addr = addr_of(exact), more_addr = addr_of(more);
    (void)funded(5, "TKN", &exact_addr);
    (void)funded(6, "TKN", &more_addr);
    EXPECT_EQ(vote_with(more, hash(0x42), 0, 3), 1);
    EXPECT_EQ(vote_with(more, p, 3, 3), 12);
    // Voting coins of exactly fee (3) plus network fee (2): nothing left to vote with.
    EXPECT_EQ(vote_with(exact, p, 0, 3), 11);
    ASSERT_EQ(vote_with(more, p, 2, 3), 0);
    zyr_chain_datum_tx_t *tx = apply_last();
    ASSERT_NE(tx, nullptr);
    EXPECT_EQ(outs_to(tx, more_addr, "TKN"), std::vector<uint64_t>{1});
    EXPECT_EQ(outs_to(tx, fee_addr, "TKN"), std::vector<uint64_t>{2});
    zyr_voting_poll_state_t st = state(p);
    ASSERT_EQ(st.votes.size(), 1u);
    EXPECT_EQ(st.votes[0].answer_idx, 2u);
    // The weight is the whole coin of 6, not the 1 returned: the 3 and 2 paid in fees still count.
    EXPECT_EQ(st.votes[0].weight.lo, (uint128_t)6);
    // The same key again on a poll that does not allow changes.
    (void)funded(9, "TKN", &more_addr);
    // The new coin of 9 would cover the 5 in fees, so code 8 comes from the repeated key and not
    // from a lack of funds.
    EXPECT_EQ(vote_with(more, p, 1, 3), 8);
}

TEST_F(VotingComposeTest, OtherTokenPollPaysFeesFromNativeCoins)
{
    zyr_hash_fast_t p = made_poll("zorb poll", "ZORB");
    TempWallet voter("poll_zorb_voter", "voting compose zorb seed");
    zyr_chain_addr_t a = addr_of(voter);
    (void)funded(7, "ZORB", &a);
    (void)funded(10, "TKN", &a);
    ASSERT_EQ(vote_with(voter, p, 1, 3), 0);
    zyr_chain_datum_tx_t *tx = apply_last();
    ASSERT_NE(tx, nullptr);
    // The two sevens are unrelated: the ZORB coin of 7 comes back whole, while the TKN coin of 10
    // loses the fee of 3.
    EXPECT_EQ(outs_to(tx, a, "ZORB"), std::vector<uint64_t>{7});
    EXPECT_EQ(outs_to(tx, a, "TKN"), std::vector<uint64_t>{7});
    EXPECT_EQ(state(p).votes.size(), 1u);
    EXPECT_EQ(state(p).votes[0].weight.lo, (uint128_t)17);
}

TEST_F(VotingComposeTest, Cancellation)
{
    LineCapture log;
    zyr_hash_fast_t p = made_poll("to cancel");
    TempWallet stranger("poll_stranger", "voting compose stranger seed");
    zyr_chain_addr_t sa = addr_of(stranger);
    (void)funded(10, "TKN", &sa);
    // The stranger has 10 TKN, enough for the fee of 1, so the refusal rests on who signed the
    // poll.
    EXPECT_EQ(cancel_with(stranger, p), 10);
    EXPECT_EQ(log.count("Voting " + zyr_voting::hex(p) + " was not signed by this wallet " +
                        zyr_chain_addr_to_str_static_(&sa).s + " , owner " +
                        zyr_chain_addr_to_str_static_(&m_creator_addr).s),
              1u);
    EXPECT_EQ(cancel_with(*m_creator, hash(0x43)), 1);
    ASSERT_EQ(cancel_with(*m_creator, p), 0);
    ASSERT_NE(apply_last(), nullptr);
    EXPECT_EQ(state(p).status, (uint32_t)ZYR_VOTING_CANCELLED);
    // apply_last() has by now replaced m_last_hash with the cancellation's hash; p still names the
    // poll.
    EXPECT_TRUE(same(state(p).cancel_tx_hash, m_last_hash));
    EXPECT_EQ(cancel_with(*m_creator, p), 7);
    // A cancelled poll still takes votes, but the composer refuses them.
    EXPECT_EQ(vote_with(*m_creator, p, 0), 4);
    // Expired and completed polls are no longer active either.
    for (uint32_t status : {ZYR_VOTING_EXPIRED, ZYR_VOTING_COMPLETED}) {
        zyr_hash_fast_t q = made_poll("status " + std::to_string(status));
        zyr_voting_poll_ref r = zyr_voting::find(q, 0);
        {
            // The status is set by hand under the poll's lock. The braces release it before
            // cancel_with() has the composer look at the same poll.
            std::lock_guard l(r->lock);
            r->state.status = status;
        }
        EXPECT_EQ(cancel_with(*m_creator, q), 7) << status;
    }
}

} // namespace
