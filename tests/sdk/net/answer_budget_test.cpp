// Answer budgets: a share per peer and a total over all peers a period, split evenly over the
// peers heard, periods on the monotonic reading, and a full table that never locks a newcomer out.
#include <gtest/gtest.h>

#include "sdk/core/zyr_clock.h"
#include "sdk/net/zyr_answer_budget.h"

namespace {

struct stepped_clock {
    stepped_clock() { zyr_clock_set_stepped(0); }
    ~stepped_clock() { zyr_clock_set_real(); }
};

TEST(AnswerBudget, PerPeerShareAndTotalOverAllPeers) {
    stepped_clock l_clock;
    zyr_answer_budget b(100, 250, 10000, 16);
    EXPECT_TRUE(b.spend(1, 100));
    EXPECT_FALSE(b.spend(1, 1));  // its own share spent
    EXPECT_TRUE(b.spend(2, 100));
    // A third peer: the total's even part is 83 now, and 50 of the total is left.
    EXPECT_FALSE(b.spend(3, 60));
    EXPECT_TRUE(b.spend(3, 50));
    EXPECT_EQ(b.total_left(), 0u);
    EXPECT_FALSE(b.spend(4, 1));  // the total is spent for everyone
    // The next period: four peers were heard, each gets a quarter of the total at most.
    zyr_clock_step_ms(10000);
    EXPECT_EQ(b.total_left(), 250u);
    EXPECT_FALSE(b.spend(1, 63));
    EXPECT_TRUE(b.spend(1, 62));
    EXPECT_TRUE(b.spend(4, 62));
}

TEST(AnswerBudget, AWallClockStepNeverRenewsAPeriod) {
    stepped_clock l_clock;
    zyr_answer_budget b(100, 1000, 10000, 16);
    EXPECT_TRUE(b.spend(7, 100));
    // The wall reading jumps an hour on; the monotonic one goes on from the real reading.
    zyr_clock_set_stepped(zyr_clock_wall_ns() + 3600ull * 1000000000ull);
    EXPECT_FALSE(b.spend(7, 1));
    zyr_clock_step_ms(10000);
    EXPECT_TRUE(b.spend(7, 1));
}

// 4,200 sybils each draw once; an honest peer that comes after still gets its share, and the
// table stays at its bound.
TEST(AnswerBudget, ACrowdNeverLocksANewcomerOut) {
    stepped_clock l_clock;
    zyr_answer_budget b(1000, 1000000000, 10000, 4096);
    for (uint64_t i = 0; i < 4200; i++) {
        ASSERT_TRUE(b.spend(0x5000 + i, 72)) << i;
        zyr_clock_step_ms(1);
    }
    EXPECT_EQ(b.peers(), 4096u);
    EXPECT_TRUE(b.spend(0xB0B, 1000));
    EXPECT_EQ(b.peers(), 4096u);
}

}  // namespace
