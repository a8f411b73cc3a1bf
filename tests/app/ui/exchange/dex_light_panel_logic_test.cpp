// The exchange light panel's own computations: the regular panel's token and pair lists, the
// warning percentage of a typed rate, the staged start and the order-view count.
#include "app/ui/exchange/zyr_dex_light_panel_logic.h"

#include <gtest/gtest.h>

using namespace ZyrDexLightPanelLogic;

namespace {

DEX::InfoTokenPair pair(const char* t1, const char* t2, const char* rate, const char* network = "Dunmoor")
{
    DEX::InfoTokenPair p;
    p.token1 = t1;
    p.token2 = t2;
    p.rate = rate;
    p.network = network;
    p.displayText = QString::fromLatin1(t1) + "/" + t2;
    return p;
}

QStringList rows(const QList<DEX::InfoTokenPairLight>& list)
{
    QStringList out;
    for (const auto& r : list)
        out << r.type + " " + r.displayText + " " + r.rate + " " + r.token;
    return out;
}

}  // namespace

TEST(DexLightPanelLogic, RegularTokenAndPairLists)
{
    // A/B at 2.0 and C/A at 4.0 on the current network; a pair elsewhere never counts.
    const QList<DEX::InfoTokenPair> pairs = {pair("A", "B", "2.0"), pair("C", "A", "4.0"), pair("D", "A", "9.0", "Pravon")};
    const DEX::InfoTokenPair current = pair("A", "B", "2.0");
    EXPECT_EQ(rows(regularTokenList(pairs, current)),
              (QStringList{"buy A 0.5 A", "buy B 1.0 A", "buy C  A", "sell A 1.0 B", "sell B 2.0 B", "sell C 0.25 B"}));

    const QList<DEX::InfoTokenPair> regular = regularPairList(current);
    ASSERT_EQ(regular.size(), 2);
    EXPECT_EQ(regular.at(0).displayText, "A/B");
    EXPECT_EQ(regular.at(0).rate, "2.0");
    EXPECT_EQ(regular.at(1).displayText, "B/A");
    EXPECT_EQ(regular.at(1).rate, "0.5");
    EXPECT_EQ(regular.at(1).network, "Dunmoor");
    EXPECT_FALSE(regular.at(1).isReadyData);
}

TEST(DexLightPanelLogic, DeltaRatePercent)
{
    struct Case {
        const char* typed;
        const char* current;
        const char* answer;
    };
    const Case cases[] = {
        {"1.5", "1.0", "-50"}, {"0.5", "1.0", "+50"}, {"1.2", "1.0", "+0.0"}, {"1.21", "1.0", "-21"},
        {"15", "1.0", "0.0"},  {".5", "1.0", "0.0"},  {"1.", "1.0", "0.0"},   {"1.5", "0.0", "0.0"},
        {"1.5", "", "0.0"},    {"1.5", "0.00", "-100"}, {"0.79", "1.0", "+21"}, {"1.0", "1.0", "+0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deltaRatePercent(c.typed, c.current), c.answer) << c.typed << " against " << c.current;
}

TEST(DexLightPanelLogic, StagedStartAndOrderViews)
{
    // Opening enters stage 1; each completed request moves one stage on, then it runs at 5.
    std::vector<StageAction> actions;
    int stage = 1;
    for (int i = 0; i < 6; ++i) {
        const StageStep step = nextStage(stage, true);
        actions.push_back(step.action);
        stage = step.next;
    }
    EXPECT_EQ(actions, (std::vector<StageAction>{StageAction::TokenPairs, StageAction::CurrentTokenPairs,
                                                 StageAction::HistoryOrders, StageAction::StartTimers,
                                                 StageAction::None, StageAction::None}));
    EXPECT_EQ(stage, 5);
    // A manual refresh goes through the same requests without starting timers.
    stage = 6;
    actions.clear();
    for (int i = 0; i < 4; ++i) {
        const StageStep step = nextStage(stage, true);
        actions.push_back(step.action);
        stage = step.next;
    }
    EXPECT_EQ(actions, (std::vector<StageAction>{StageAction::TokenPairs, StageAction::CurrentTokenPairs,
                                                 StageAction::HistoryOrders, StageAction::None}));
    EXPECT_EQ(stage, 5);
    EXPECT_EQ(nextStage(3, false).next, 0);
    EXPECT_EQ(nextStage(0, true).next, 0);
    EXPECT_EQ(nextStage(12, true).next, 12);

    // Two views open and one closed keep polling; the second close stops it; more closes stay at 0.
    OrderViewUsers users;
    EXPECT_TRUE(users.start());
    EXPECT_FALSE(users.start());
    EXPECT_FALSE(users.stop());
    EXPECT_TRUE(users.stop());
    EXPECT_TRUE(users.stop());
    EXPECT_EQ(users.count(), 0);
}
