// The voting service's ledger side: the poll registry as the ledger's callbacks fill it, the
// checks of poll creation, votes and cancellations, the coin checks, removal and the tag.
#include "chain/node/services/voting/voting_test_support.h"

#include "chain/node/ledger/zyr_ledger_service_tags.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"

namespace {

using namespace voting_test;

class VotingChecksTest : public VotingFixture {
protected:
    // A second network with its own ledger, for the lookups that compare networks.
    void make_other_net()
    {
        m_net2.id = c_ledger_net + 1;
        m_net2.name = "othernet";
        m_net2.native_ticker = "TKN";
        m_ledger2 = zyr_ledger_create(&m_net2, 0x0101);
        ASSERT_NE(m_ledger2, nullptr);
    }
    void TearDown() override
    {
        zyr_ledger_handle_free(m_ledger2);
        VotingFixture::TearDown();
    }
    int poll_check(zyr_ledger_t *a_ledger, tx_builder &a_tx, bool a_apply)
    {
        zyr_hash_fast_t h = a_tx.tx_hash();
        return zyr_voting_poll_check(a_ledger, a_tx.tx, &h, a_apply);
    }
    zyr_chain_net_t m_net2 = {};
    zyr_ledger_t *m_ledger2 = nullptr;
};

TEST_F(VotingChecksTest, EmptyRegistryFindsNothing)
{
    EXPECT_EQ(zyr_voting::find(hash(1), 0), nullptr);
    EXPECT_EQ(zyr_voting::find(hash(1), c_ledger_net), nullptr);
    EXPECT_TRUE(zyr_voting::all().empty());
    zyr_hash_fast_t h = hash(1), t = hash(2);
    EXPECT_EQ(zyr_voting_coin_check_cond_out(&m_net, &h, &t, 0, nullptr), -1);
    EXPECT_EQ(zyr_voting_coin_check_spent(&m_net, &h, &t, 0, nullptr), -1);
}

TEST_F(VotingChecksTest, CreationCheckAndApply)
{
    struct row {
        const char *name;
        poll_spec spec;
        int check, apply;
        const char *token; // registered token, or nullptr when nothing is registered
    };
    auto with = [](auto f) {
        poll_spec s;
        f(s);
        return s;
    };
    std::string nine = "ABCDEFGHI";
    std::vector<row> rows = {
        {"question and one option", with([](poll_spec &s) { s.options = {"yes"}; }), 0, 0, "TKN"},
        {"empty question", with([](poll_spec &s) { s.question = ""; }), -2, -2, nullptr},
        {"later empty question",
         with([](poll_spec &s) { s.records = {{ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_QUESTION, ""}}; }), -2, -2, nullptr},
        {"no options", with([](poll_spec &s) { s.options = {}; }), -2, 0, nullptr},
        {"4-byte expiry", with([](poll_spec &s) { s.records = {{ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_EXPIRE, "abcd"}}; }), 0,
         -2, nullptr},
        {"10-byte token", with([](poll_spec &s) { s.token = "ABCDEFGHIJ"; }), 0, -2, nullptr},
        {"9-byte token", with([&](poll_spec &s) { s.token = nine; }), 0, 0, "ABCDEFGHI"},
        {"records 7 and 9 ignored",
         with([](poll_spec &s) {
             s.records = {{ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_VOTE_TX_COND, "x"}, {ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_CANCEL, "y"}};
         }),
         0, 0, "TKN"},
        {"empty option", with([](poll_spec &s) { s.options = {"a", ""}; }), 0, -2, nullptr},
    };
    for (row &r : rows) {
        r.spec.question += r.spec.question.empty() ? "" : std::string(" ") + r.name;
        tx_ptr t = poll_tx(r.spec);
        EXPECT_EQ(poll_check(ledger(), *t, false), r.check) << r.name;
        if (r.name == std::string("no options"))
            continue; // the ledger applies only what its check passed
        EXPECT_EQ(poll_check(ledger(), *t, true), r.apply) << r.name;
        zyr_voting_poll_ref p = zyr_voting::find(t->tx_hash(), c_ledger_net);
        if (!r.token) {
            EXPECT_EQ(p, nullptr) << r.name;
            continue;
        }
        ASSERT_NE(p, nullptr) << r.name;
        EXPECT_STREQ(p->token, r.token) << r.name;
        EXPECT_EQ(p->question(), r.spec.question) << r.name;
        ASSERT_EQ(p->options.size(), r.spec.options.size()) << r.name;
        for (size_t i = 0; i < r.spec.options.size(); i++)
            EXPECT_EQ(p->text(p->options[i].offset, p->options[i].length), r.spec.options[i]) << r.name;
        EXPECT_EQ(p->snapshot().status, (uint32_t)ZYR_VOTING_ACTIVE);
    }
}

TEST_F(VotingChecksTest, ParametersAreRead)
{
    poll_spec s;
    s.expire = m_now + 3600;
    s.max_votes = 7;
    s.delegated = true;
    s.changing = true;
    s.token = "KELP";
    zyr_voting_poll_ref p = zyr_voting::find(poll(s), c_ledger_net);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->expire, s.expire);
    EXPECT_EQ(p->max_votes, 7u);
    EXPECT_TRUE(p->delegated_key_required);
    EXPECT_TRUE(p->vote_changing_allowed);
    EXPECT_STREQ(p->token, "KELP");
    EXPECT_EQ(p->net_id, c_ledger_net);
}

TEST_F(VotingChecksTest, SameHashTwicePerNetworkOnly)
{
    make_other_net();
    LineCapture log;
    tx_ptr t = poll_tx({});
    ASSERT_EQ(add(*t), 0);
    EXPECT_EQ(poll_check(ledger(), *t, false), -1);
    EXPECT_EQ(log.count("Poll with hash " + zyr_voting::hex(t->tx_hash()) + " is already presents in net testnet"), 1u);
    // Another network's ledger: the hash is free there, and its lookups do not see testnet's poll.
    EXPECT_EQ(poll_check(m_ledger2, *t, false), 0);
    EXPECT_EQ(zyr_voting::find(t->tx_hash(), m_net2.id), nullptr);
    EXPECT_NE(zyr_voting::find(t->tx_hash(), 0), nullptr);
    ASSERT_EQ(poll_check(m_ledger2, *t, true), 0);
    zyr_voting_poll_ref mine = zyr_voting::find(t->tx_hash(), c_ledger_net), other = zyr_voting::find(t->tx_hash(), m_net2.id);
    ASSERT_TRUE(mine && other);
    EXPECT_NE(mine, other);
    EXPECT_EQ(zyr_voting::all().size(), 2u);
    m_keep.push_back(std::move(t));
}

TEST_F(VotingChecksTest, VoteCheckTable)
{
    make_other_net();
    poll_spec three;
    three.token = "ZORB";
    zyr_hash_fast_t p3 = poll(three);
    poll_spec expiring;
    expiring.question = "expiring";
    expiring.expire = m_now + 1000;
    zyr_hash_fast_t pe = poll(expiring);
    poll_spec once;
    once.question = "one vote";
    once.max_votes = 1;
    once.changing = true;
    zyr_hash_fast_t p1 = poll(once);
    vote({p1, 0, {{coin(5), 0}}, 5});
    poll_spec cancelled;
    cancelled.question = "cancelled";
    zyr_hash_fast_t pc = poll(cancelled);
    {
        vote_spec c{pc, 0, {{coin(1, "TKN"), 0}}, 1, "TKN"};
        c.recs = {{ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_CANCEL, cancel_record(pc)}};
        vote(c);
        ASSERT_EQ(state(pc).status, (uint32_t)ZYR_VOTING_CANCELLED);
    }
    poll_spec kelp;
    kelp.question = "kelp";
    kelp.token = "KELP";
    zyr_hash_fast_t pk = poll(kelp);
    poll_spec delegated;
    delegated.question = "delegated";
    delegated.delegated = true;
    zyr_hash_fast_t pd = poll(delegated);
    // A change output of another voter's accepted vote: used for that poll, so only another
    // ticker's poll may count it without a spent check.
    poll_spec up;
    up.question = "used";
    up.token = "ZORB";
    zyr_hash_fast_t pu = poll(up);
    zyr_hash_fast_t used = vote({pu, 0, {{coin(4, "ZORB", m_other), 0}}, 4}, {m_other});

    std::string short_cond(20, 'c'), short_cancel(16, 'x');
    struct row {
        const char *name;
        vote_spec spec;
        std::vector<zyr_enc_key_t *> keys;
        int rc;
    };
    std::vector<row> rows = {
        {"last option", {p3, 2, {{coin(3), 0}}, 3}, {}, 0},
        {"option = count", {p3, 3, {{coin(3), 0}}, 3}, {}, -6},
        {"unknown poll", {hash(0x77), 0, {{coin(3), 0}}, 3}, {}, -5},
        {"created at expiry", {pe, 0, {{coin(3), 0}}, 3, "ZORB", {}, {}, m_now + 1000}, {}, -8},
        {"a second before expiry", {pe, 0, {{coin(3), 0}}, 3, "ZORB", {}, {}, m_now + 999}, {}, 0},
        {"limit reached, other voter", {p1, 1, {{coin(3, "ZORB", m_other), 0}}, 3}, {m_other}, -7},
        {"limit reached, own change", {p1, 1, {{coin(3), 0}}, 3}, {}, -7},
        {"cancelled poll", {pc, 0, {{coin(3), 0}}, 3}, {}, 0},
        {"no inputs", {p3, 0, {}, 0}, {}, -12},
        {"input not found", {p3, 0, {{hash(0x55), 0}}, 0}, {}, -18},
        {"other ticker, used coin", {pk, 0, {{used, 0}}, 4}, {m_other}, 0},
        {"own token, used coin", {pu, 1, {{used, 0}}, 4}, {m_other, m_payer}, -20},
        {"delegated key missing", {pd, 0, {{coin(3), 0}}, 3}, {}, -10},
        {"other record", {p3, 0, {{coin(3), 0}}, 3, "ZORB", {}, {{ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_QUESTION, "q"}}}, {}, -14},
        {"short cond record", {p3, 0, {{coin(3), 0}}, 3, "ZORB", {}, {{ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_VOTE_TX_COND, short_cond}}}, {}, -14},
        {"short cancel record", {p3, 0, {{coin(3), 0}}, 3, "ZORB", {}, {{ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_CANCEL, short_cancel}}}, {}, -14},
        {"cond output missing", {p3, 0, {{coin(3), 0}}, 3, "ZORB", {{hash(0x56), 0}}}, {}, -16},
        {"cancel by creator", {p3, 0, {{coin(3, "TKN"), 0}}, 3, "TKN", {}, {{ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_CANCEL, cancel_record(p3)}}}, {}, 0},
        {"cancel by another key", {p3, 0, {{coin(3, "TKN", m_other), 0}}, 3, "TKN", {}, {{ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_CANCEL, cancel_record(p3)}}}, {m_other}, -15},
        {"cancel naming another poll", {p3, 0, {{coin(3, "TKN"), 0}}, 3, "TKN", {}, {{ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_CANCEL, cancel_record(pe)}}}, {}, -15},
    };
    for (row &r : rows) {
        tx_ptr t = vote_tx(r.spec, r.keys);
        EXPECT_EQ(vote_check(*t), r.rc) << r.name;
    }
    // A vote on another network's ledger does not find testnet's poll.
    tx_ptr t = vote_tx({p3, 0, {{coin(3), 0}}, 3});
    zyr_hash_fast_t h = t->tx_hash();
    EXPECT_EQ(zyr_voting_vote_check(m_ledger2, t->tx, &h, false), -5);
}

// Flips a byte inside the n-th signature's value so that it no longer verifies.
void spoil_sign(tx_builder &a_tx, int a_n)
{
    auto *item = (zyr_chain_tx_sign_t *)zyr_chain_datum_tx_item_get_nth(a_tx.tx, ZYR_CHAIN_TX_ITEM_TYPE_SIG, a_n);
    ASSERT_NE(item, nullptr);
    item->sig[item->sig_size - 2] ^= 0x5A;
}

TEST_F(VotingChecksTest, OnlyTheSecondOfTwoSignaturesIsVerified)
{
    zyr_hash_fast_t p = poll({});
    tx_ptr one = vote_tx({p, 0, {{coin(3), 0}}, 3});
    spoil_sign(*one, 0);
    EXPECT_EQ(vote_check(*one), 0);
    tx_ptr two = vote_tx({p, 0, {{coin(3), 0}}, 3}, {m_payer, m_payer});
    EXPECT_EQ(vote_check(*two), 0);
    spoil_sign(*two, 1);
    EXPECT_EQ(vote_check(*two), -22);
}

TEST_F(VotingChecksTest, DelegatedKeyTakesTheVote)
{
    poll_spec s;
    s.delegated = true;
    zyr_hash_fast_t p = poll(s);
    tx_ptr t = vote_tx({p, 0, {{coin(3), 0}}, 3});
    ASSERT_EQ(vote_check(*t), -10);
    // The payer's key delegated in the network's stake registry.
    (void)zyr_chain_net_srv_stake_net_add(c_ledger_net, {}, {});
    zyr_hash_fast_t no_tx = {};
    zyr_stream_node_addr_t node = {};
    node.uint64 = 0x1234;
    zyr_chain_net_srv_stake_key_delegate(&m_net, &m_addr, &no_tx, u(1000), &node, nullptr);
    EXPECT_EQ(vote_check(*t), 0);
    zyr_chain_net_srv_stake_key_invalidate(&m_addr);
    EXPECT_EQ(vote_check(*t), -10);
}

TEST_F(VotingChecksTest, ChangedVoteReplacesTheEarlierOne)
{
    poll_spec s;
    s.changing = true;
    zyr_hash_fast_t p = poll(s);
    zyr_hash_fast_t cond1 = seed({{4, u(10), ""}}), cond2 = seed({{4, u(20), ""}});
    zyr_hash_fast_t first = vote({p, 0, {{coin(5), 0}}, 5, "ZORB", {{cond1, 0}}});
    zyr_hash_fast_t other = vote({p, 1, {{coin(7, "ZORB", m_other), 0}}, 7}, {m_other});
    zyr_voting_poll_state_t st = state(p);
    ASSERT_EQ(st.votes.size(), 2u);
    EXPECT_TRUE(same(st.votes[0].vote_hash, first));
    EXPECT_EQ(st.votes[0].weight.lo, (uint128_t)15);
    // The same voter again, on the coin its first vote returned and another conditional output.
    tx_ptr again = vote_tx({p, 2, {{first, 0}}, 5, "ZORB", {{cond2, 0}}});
    EXPECT_EQ(add(*again), 0);
    st = state(p);
    ASSERT_EQ(st.votes.size(), 2u);
    EXPECT_TRUE(same(st.votes[0].vote_hash, other));
    EXPECT_TRUE(same(st.votes[1].vote_hash, again->tx_hash()));
    EXPECT_EQ(st.votes[1].answer_idx, 2u);
    EXPECT_EQ(st.votes[1].weight.lo, (uint128_t)25);
    ASSERT_EQ(st.cond_uses.size(), 1u);
    EXPECT_TRUE(same(st.cond_uses[0].tx_hash, cond2));
    zyr_hash_fast_t other_key = pkey_hash(m_other);
    EXPECT_EQ(zyr_voting_coin_check_cond_out(&m_net, &p, &cond1, 0, &other_key), 0);
    EXPECT_EQ(zyr_voting_coin_check_cond_out(&m_net, &p, &cond2, 0, &other_key), 1);
    EXPECT_EQ(zyr_voting_coin_check_cond_out(&m_net, &p, &cond2, 0, nullptr), 1);
    EXPECT_EQ(zyr_voting_coin_check_cond_out(&m_net, &p, &cond2, 0, &m_payer_hash), 0);
    m_keep.push_back(std::move(again));
}

TEST_F(VotingChecksTest, CoinChecksFollowAcceptedVotes)
{
    poll_spec s;
    s.changing = true;
    zyr_hash_fast_t p = poll(s);
    poll_spec fixed;
    fixed.question = "fixed";
    zyr_hash_fast_t pf = poll(fixed);
    zyr_hash_fast_t v = vote({p, 0, {{coin(5), 0}}, 5});
    zyr_hash_fast_t vf = vote({pf, 0, {{coin(5), 0}}, 5});
    zyr_hash_fast_t other_key = pkey_hash(m_other), zero = {};
    struct {
        const char *name;
        zyr_hash_fast_t poll, coin;
        const zyr_hash_fast_t *key;
        int rc;
    } rows[] = {
        {"another voter", p, v, &other_key, 1},
        {"no key", p, v, nullptr, 1},
        {"own coins, changing allowed", p, v, &m_payer_hash, 0},
        {"all-zero key", p, v, &zero, 1},
        {"own coins, changing off", pf, vf, &m_payer_hash, 1},
        {"fresh coin", p, coin(2), nullptr, 0},
        {"unknown coin", p, hash(0x66), nullptr, -3},
    };
    for (auto &r : rows)
        EXPECT_EQ(zyr_voting_coin_check_spent(&m_net, &r.poll, &r.coin, 0, r.key), r.rc) << r.name;
    // A coin made before the poll started, even one a recorded vote names, is not followed.
    tx_builder old;
    old.tx->header.ts_created = m_now - 100;
    old.in(v, 0).out_std(m_addr, 5, "ZORB");
    sign(old);
    zyr_hash_fast_t oh = store(old, "ZORB");
    EXPECT_EQ(zyr_voting_coin_check_spent(&m_net, &p, &oh, 0, nullptr), 0);
}

TEST_F(VotingChecksTest, RemovalTakesPollsAndVotesOut)
{
    LineCapture log;
    zyr_hash_fast_t p = poll({});
    zyr_hash_fast_t cond = seed({{4, u(10), ""}});
    tx_ptr v = vote_tx({p, 0, {{coin(5), 0}}, 5, "ZORB", {{cond, 0}}});
    ASSERT_EQ(add(*v), 0);
    vote_spec cs{p, 0, {{coin(1, "TKN"), 0}}, 1, "TKN"};
    cs.recs = {{ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_CANCEL, cancel_record(p)}};
    tx_ptr c = vote_tx(cs);
    ASSERT_EQ(add(*c), 0);
    zyr_voting_poll_state_t st = state(p);
    EXPECT_EQ(st.status, (uint32_t)ZYR_VOTING_CANCELLED);
    EXPECT_TRUE(same(st.cancel_tx_hash, c->tx_hash()));
    EXPECT_EQ(st.votes.size(), 1u);
    EXPECT_EQ(st.cond_uses.size(), 1u);

    // Removing the cancellation leaves the poll cancelled.
    ASSERT_EQ(remove(*c), 0);
    EXPECT_EQ(state(p).status, (uint32_t)ZYR_VOTING_CANCELLED);
    // Removing the vote takes its record out; its backing outputs stay recorded.
    ASSERT_EQ(remove(*v), 0);
    st = state(p);
    EXPECT_TRUE(st.votes.empty());
    EXPECT_EQ(st.cond_uses.size(), 1u);
    // A vote that was never recorded: nothing to do.
    tx_ptr stray = vote_tx({p, 0, {{coin(5), 0}}, 5});
    EXPECT_EQ(zyr_voting_delete(ledger(), ZYR_CHAIN_TX_ITEM_TYPE_VOTE, stray->tx), 1);

    // Removing the creation removes the poll; a reader that held it keeps a whole record.
    zyr_voting_poll_ref held = zyr_voting::find(p, 0);
    tx_builder &creation = *m_keep.front();
    ASSERT_EQ(remove(creation), 0);
    EXPECT_EQ(zyr_voting::find(p, 0), nullptr);
    EXPECT_EQ(held->snapshot().cond_uses.size(), 1u);
    EXPECT_EQ(held->question(), poll_spec{}.question);
    EXPECT_EQ(zyr_voting_delete(ledger(), ZYR_CHAIN_TX_ITEM_TYPE_VOTING, creation.tx), 0);
    EXPECT_EQ(log.count("Can't find poll with hash " + zyr_voting::hex(p) + " in net testnet"), 1u);
    m_keep.push_back(std::move(v));
    m_keep.push_back(std::move(c));
}

TEST_F(VotingChecksTest, DispatcherAndTag)
{
    tx_ptr p = poll_tx({});
    zyr_hash_fast_t h = p->tx_hash();
    EXPECT_EQ(zyr_voting_verify_callback(ledger(), ZYR_CHAIN_TX_ITEM_TYPE_IN, p->tx, &h, false), -3);
    EXPECT_EQ(zyr_voting_verify_callback(ledger(), ZYR_CHAIN_TX_ITEM_TYPE_VOTING, p->tx, &h, false), 0);

    ASSERT_GE(zyr_ledger_service_add(ZYR_VOTING_SRV_UID, "poll", zyr_voting_tag_check), 0);
    const char *name = nullptr;
    uint64_t uid = 0;
    int action = 0;
    ASSERT_TRUE(zyr_ledger_deduct_tx_tag(ledger(), p->tx, &name, &uid, &action));
    EXPECT_STREQ(name, "poll");
    EXPECT_EQ(uid, 6u);
    EXPECT_EQ(action, ZYR_LEDGER_TX_ACTION_OPEN);
    tx_ptr v = vote_tx({h, 0, {{coin(5), 0}}, 5});
    ASSERT_TRUE(zyr_ledger_deduct_tx_tag(ledger(), v->tx, &name, &uid, &action));
    EXPECT_EQ(uid, 6u);
    EXPECT_EQ(action, ZYR_LEDGER_TX_ACTION_USE);
}

} // namespace
