// Blockchain time and time-locked outputs: credits when the chain's time reaches an unlock
// time, undone on a rollback until a confirmed atom makes them final.
#include "chain/node/ledger/ledger_test_support.h"

namespace {

using namespace ledger_test;

class LedgerTimeTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        create(0x0101);
        m_to = addr(0xC3);
    }
    // A parked output, as adding its transaction queues it.
    void lock(uint64_t a_value, uint64_t a_until, const zyr_chain_addr_t *a_to = nullptr)
    {
        zyr_ledger_locked_out_t *rec = zyr_ledger_pvt_locked_out_new(a_to ? a_to : &m_to, u(a_value), "TKN", 3, a_until);
        ASSERT_NE(rec, nullptr);
        zyr_ledger_pvt_locked_out_insert(ledger(), rec);
    }
    // The chain's time moves, as its type reports it.
    void at(uint64_t a_time, bool a_back = false) { zyr_chain_timer_notify(m_chain, a_time, a_back); }
    uint64_t balance() { return (uint64_t)zyr_ledger_calc_balance(ledger(), &m_to, "TKN").lo; }
    std::vector<uint64_t> pending()
    {
        std::vector<uint64_t> out;
        for (zyr_ledger_locked_out_t *r = zyr_ledger_get_locked_values(ledger(), &m_to); r;) {
            out.push_back(r->unlock_time);
            zyr_ledger_locked_out_t *next = r->next;
            free(r);
            r = next;
        }
        return out;
    }
    zyr_chain_addr_t m_to;
};

TEST_F(LedgerTimeTest, CreditedAtTheUnlockTimeAndUndoneOnRollback)
{
    lock(7, 100);
    at(99);
    EXPECT_EQ(zyr_ledger_get_blockchain_time(ledger()), 99u);
    EXPECT_EQ(balance(), 0u);
    at(100);
    EXPECT_EQ(balance(), 7u);
    EXPECT_TRUE(pending().empty());
    at(99, true);
    EXPECT_EQ(balance(), 0u);
    EXPECT_EQ(pending(), (std::vector<uint64_t>{100}));
    at(100);
    EXPECT_EQ(balance(), 7u);
}

TEST_F(LedgerTimeTest, RollbackRestoresUnlockOrder)
{
    lock(1, 30);
    lock(2, 10);
    lock(4, 20);
    zyr_chain_addr_t other = addr(0xD4);
    lock(8, 15, &other);
    EXPECT_EQ(pending(), (std::vector<uint64_t>{10, 20, 30})); // only this address's, in order
    at(30);
    EXPECT_EQ(balance(), 7u);
    at(5, true);
    EXPECT_EQ(balance(), 0u);
    EXPECT_EQ(pending(), (std::vector<uint64_t>{10, 20, 30}));
    at(25);
    EXPECT_EQ(balance(), 6u);
    EXPECT_EQ(pending(), (std::vector<uint64_t>{30}));
}

TEST_F(LedgerTimeTest, ConfirmedAtomMakesOlderCreditsFinal)
{
    lock(1, 100);
    lock(2, 140);
    lock(4, 160);
    at(170);
    EXPECT_EQ(balance(), 7u);
    zyr_hash_fast_t atom = hash(0xA7);
    zyr_chain_atom_confirmed_notify(m_chain, 1, &atom, nullptr, 0, 500); // another cell: ignored
    at(171);
    at(120, true);
    EXPECT_EQ(balance(), 1u); // 160 and 140 undone: nothing is final yet
    at(171);
    EXPECT_EQ(balance(), 7u);
    zyr_chain_atom_confirmed_notify(m_chain, 0, &atom, nullptr, 0, 150);
    at(172);
    at(120, true);
    EXPECT_EQ(balance(), 3u); // 100 and 140 are final now; only 160 went back
    EXPECT_EQ(pending(), (std::vector<uint64_t>{160}));
}

TEST_F(LedgerTimeTest, CreditsWhileLoadingAreFinalAtOnce)
{
    lock(5, 10);
    zyr_chain_net_set_state(&m_net, NET_STATE_LOADING);
    at(10);
    zyr_chain_net_set_state(&m_net, NET_STATE_ONLINE);
    at(1, true);
    EXPECT_EQ(balance(), 5u);
}

TEST_F(LedgerTimeTest, RollbackAfterTheCreditWasSpentStopsAtZero)
{
    lock(9, 100);
    at(100);
    ASSERT_EQ(balance(), 9u);
    // The credited value is spent (the spending transaction debits it).
    ASSERT_EQ(zyr_ledger_pvt_balance_update_for_addr(ledger(), &m_to, "TKN", u(9), true), 0);
    at(50, true);
    uint256_t b = zyr_ledger_calc_balance(ledger(), &m_to, "TKN");
    EXPECT_TRUE(b.hi == 0 && b.lo == 0) << "the balance wrapped";
    std::string key = std::string(zyr_chain_addr_to_str_static_(&m_to).s) + " TKN";
    EXPECT_TRUE(m_log.has("Balance " + key + " is 0, less than the 9 taken from it; it stops at 0"));
}

} // namespace
