// Service tags and actions of transactions: the built-in tags, several services claiming one
// transaction, registering a tag again, the action texts and the voting callbacks.
#include "chain/node/ledger/ledger_tx_check_test_support.h"

#include "chain/node/ledger/zyr_ledger_tx_check_pvt.h"
#include "sdk/core/zyr_log.h"


namespace {

using namespace ledger_test;

// Feeds transactions of different shapes to zyr_ledger_deduct_tx_tag and compares the service
// name, uid and action it returns. The answers come from a table of service callbacks that is
// shared by the whole module and not tied to one ledger, so a test that replaces an entry has to
// put it back before it ends.
class LedgerServiceTagsTest : public TxCheckFixture {
protected:
    struct tag {
        bool found;
        std::string name;
        uint64_t uid;
        int action;
    };
    // Gathers the out-parameters in one value. A null name becomes an empty string, so the tests
    // can compare names even when no service claimed the transaction.
    tag deduct(tx_builder &t)
    {
        const char *l_name = nullptr;
        tag r = {false, "", 0, 0};
        r.found = zyr_ledger_deduct_tx_tag(ledger(), t.tx, &l_name, &r.uid, &r.action);
        r.name = l_name ? l_name : "";
        return r;
    }
};

TEST_F(LedgerServiceTagsTest, BuiltInTags)
{
    tx_builder plain;
    plain.in(hash(0x01), 0).out_std(m_addr, 60, "ZORB").out_std(m_other_addr, 40, "ZORB");
    sign(plain);
    tag r = deduct(plain);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.name, "transfer");
    EXPECT_EQ(r.uid, 9u);
    EXPECT_EQ(r.action, ZYR_LEDGER_TX_ACTION_REGULAR);

    // The check hands the tag out also when it refuses later (here: the previous
    // transaction is unknown).
    zyr_hash_fast_t h = plain.tx_hash();
    uint64_t l_tag = 0;
    int l_action = 0;
    EXPECT_EQ(zyr_ledger_tx_cache_check(ledger(), plain.tx, &h, false, nullptr, nullptr, nullptr, &l_tag, &l_action,
                                        false, false),
              ZYR_LEDGER_TX_PREV_NOT_FOUND);
    EXPECT_EQ(l_tag, 9u);
    EXPECT_EQ(l_action, 4);

    tx_builder one_tsd;
    one_tsd.in(hash(0x01), 0).out_std(m_addr, 60, "ZORB").tsd(0x0042, "memo");
    sign(one_tsd);
    // An ordinary data section is enough to stop the transfer tag from claiming the transaction,
    // whereas the batching section below does not.
    EXPECT_FALSE(deduct(one_tsd).found);
    tx_builder batch;
    batch.in(hash(0x01), 0).out_std(m_addr, 60, "ZORB").tsd(ZYR_LEDGER_TX_TSD_BATCHING, "2");
    sign(batch);
    EXPECT_EQ(deduct(batch).name, "transfer");

    tx_builder cross;
    // The output address carries network 0x777 and not the ledger's own, which changes the action
    // from regular to crosschain.
    cross.in(hash(0x01), 0).out_std(addr(0x09, 0x777), 60, "ZORB");
    sign(cross);
    EXPECT_EQ(deduct(cross).action, ZYR_LEDGER_TX_ACTION_CROSSCHAIN);

    tx_builder commission;
    commission.in_cond(seed({{3, u(40), ""}}, "TKN"), 0).out_std(m_addr, 40, "TKN");
    sign(commission);
    EXPECT_EQ(deduct(commission).action, ZYR_LEDGER_TX_ACTION_COMISSION);

    tx_builder reward;
    reward.in_reward(hash(0x02)).out_std(m_addr, 10, "TKN");
    sign(reward);
    r = deduct(reward);
    EXPECT_EQ(r.name, "block_reward");
    EXPECT_EQ(r.action, ZYR_LEDGER_TX_ACTION_REGULAR);
}

TEST_F(LedgerServiceTagsTest, AnEventOnATransferIsClaimedByBoth)
{
    tx_builder t;
    t.in(hash(0x01), 0).out_std(m_addr, 60, "ZORB");
    // 77 is the service the event is addressed to. The tag's uid is another thing: the event tag
    // answers as 160 whatever the item names.
    add_owned(t, zyr_chain_datum_tx_event_create(77, "group", 1));
    sign(t);
    // Created after the transaction is built and signed, so the counts below cover the deduction
    // alone.
    LineCapture l_log;
    tag r = deduct(t);
    EXPECT_EQ(r.name, "event");
    EXPECT_EQ(r.uid, 160u);
    EXPECT_EQ(r.action, ZYR_LEDGER_TX_ACTION_EVENT);
    EXPECT_EQ(l_log.count("identyfied by multiple services (2):"), 1u);
    EXPECT_EQ(l_log.count("transfer regular"), 1u);
    EXPECT_EQ(l_log.count("event event"), 1u);
}

TEST_F(LedgerServiceTagsTest, RegistrationAndActionTexts)
{
    // Static, so that the lambda needs no capture and can convert to a plain function pointer.
    static std::atomic<int> s_calls{0};
    auto l_claim_all = [](zyr_ledger_t *, zyr_chain_datum_tx_t *, zyr_chain_datum_tx_item_groups_t *, int *a_action) {
        s_calls++;
        *a_action = ZYR_LEDGER_TX_ACTION_HOLD;
        return true;
    };
    // Registering a known uid returns 1 and swaps the callback but keeps the old name, so the tag
    // below is still "transfer".
    EXPECT_EQ(zyr_ledger_service_add(9, "renamed", l_claim_all), 1);
    tx_builder t;
    // The plain data section that stops the built-in transfer check is here on purpose: a match
    // shows that the new callback decided.
    t.out_std(m_addr, 1, "ZORB").tsd(0x0042, "a").tsd(0x0043, "b");
    tag r = deduct(t);
    EXPECT_EQ(r.name, "transfer");
    EXPECT_EQ(r.action, ZYR_LEDGER_TX_ACTION_HOLD);
    EXPECT_GT(s_calls.load(), 0);
    // The table is module-wide: the transfer check goes back below.
    tx_builder plain;
    plain.in(hash(0x01), 0).out_std(m_addr, 60, "ZORB");
    // 0x100000009 has 9 as its low 32 bits, so this replaces the transfer entry's callback with
    // null.
    EXPECT_EQ(zyr_ledger_service_add(0x100000009ull, "other", nullptr), 1) << "keyed by the low 32 bits";
    EXPECT_FALSE(deduct(plain).found) << "a tag without a callback is skipped";
    // Without this the transfer entry would stay without a callback for the tests that run later
    // in the same process.
    EXPECT_EQ(zyr_ledger_service_add(9, "transfer", zyr_ledger_pvt_builtin_tag_check(9)), 1);
    EXPECT_EQ(deduct(plain).name, "transfer");

    // Actions are matched as whole values, not as bit flags: 65537 is 65536 plus 1, yet it does
    // not come out as "event".
    for (int a : {0, 1, 3, 5, 65537})
        EXPECT_STREQ(zyr_ledger_tx_action_str(a), "WTFSUBTAG") << a;
    EXPECT_STREQ(zyr_ledger_tx_action_str(8), "comission");
    EXPECT_STREQ(zyr_ledger_tx_action_str(65536), "event");
    EXPECT_STREQ(zyr_ledger_tx_action_str(2), "unknown");
}

} // namespace
