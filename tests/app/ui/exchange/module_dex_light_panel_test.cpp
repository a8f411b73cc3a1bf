// The exchange module in its light-panel form: the panel choice and its properties, the
// regular panel's token and pair lists as the module publishes them, token choice and swap,
// the regular orders, the warning percentage, the staged start and the order-view count. The
// fixture is the exchange module's (commands recorded at the command client, reads of the
// exchange service answered by the fake node unless held).
#include "app/ui/exchange/zyr_module_dex_light_panel.h"
#include "app/ui/exchange/zyr_token_filter_models.h"
#include "app/ui/exchange/zyr_token_pair_model.h"
#include "tests/app/ui/exchange/module_dex_fixture.h"

namespace {

class DexLightPanel : public DexModule {
protected:
    std::unique_ptr<ZyrModuleDex> makeModule() override
    {
        return std::make_unique<ZyrModuleDexLightPanel>(&host);
    }
    ZyrModuleDexLightPanel* panel() const { return static_cast<ZyrModuleDexLightPanel*>(module.get()); }

    // Pairs A/B and C/A on Aster (and D/A on Bree) with their rates 2.0, 4.0 (and 9.0);
    // the current pair ends as A/B.
    void abPairs()
    {
        selectPairs({{"A", "B", "Aster"}, {"C", "A", "Aster"}, {"D", "A", "Bree"}}, "C/A", "Aster");
        module->respondCurrentTokenPairs(ZyrCommandResult::fromReply(QVariant(s_rateReply("C", "A", "Aster", "4.0"))));
        module->setCurrentTokenPair("D/A", "Bree");
        module->respondCurrentTokenPairs(ZyrCommandResult::fromReply(QVariant(s_rateReply("D", "A", "Bree", "9.0"))));
        module->setCurrentTokenPair("A/B", "Aster");
        module->respondCurrentTokenPairs(ZyrCommandResult::fromReply(QVariant(s_rateReply("A", "B", "Aster", "2.0"))));
        // The pair list takes a rate after the reply was applied; choosing the pair again
        // rebuilds the regular lists with every listed rate.
        module->setCurrentTokenPair("A/B", "Aster");
        calls.clear();
    }
    QStringList tokenRows() const
    {
        QStringList out;
        for (const ZyrTokensItem& r : panel()->tokensModel()->items())
            out << r.type + " " + r.displayText + " " + r.rate + " " + r.token;
        return out;
    }
    QStringList pairRows() const
    {
        QStringList out;
        for (const auto& p : panel()->regularPairModel()->items())
            out << p.displayText + " " + p.rate;
        return out;
    }
};

}  // namespace

TEST_F(DexLightPanel, StartValuesAndPropertyWrites)
{
    EXPECT_EQ(panel()->typePanel(), "advanced");
    EXPECT_EQ(panel()->orderType(), "Limit");
    EXPECT_EQ(panel()->sellValueField(), "1.0");
    EXPECT_FALSE(panel()->isMarketType());
    EXPECT_FALSE(panel()->isRegularTypePanel());
    EXPECT_FALSE(panel()->isSwapTokens());

    QSignalSpy orderType(panel(), &ZyrModuleDexLightPanel::orderTypeChanged);
    QSignalSpy sellValue(panel(), &ZyrModuleDexLightPanel::sellValueFieldChanged);
    panel()->setProperty("orderType", "Market");
    EXPECT_TRUE(panel()->property("isMarketType").toBool());
    panel()->setOrderType("Market");
    EXPECT_EQ(orderType.count(), 2) << "an unchanged value is announced as well";
    panel()->setSellValueField("1.0");
    EXPECT_EQ(sellValue.count(), 1);
    panel()->setTypePanel("regular");
    EXPECT_TRUE(panel()->property("isRegularTypePanel").toBool());
    panel()->setTypePanel("Regular");
    EXPECT_FALSE(panel()->isRegularTypePanel()) << "the comparison is case-sensitive";
}

TEST_F(DexLightPanel, RegularTokenAndPairListsFollowTheCurrentPair)
{
    abPairs();
    EXPECT_EQ(tokenRows(), (QStringList{"buy A 0.5 A", "buy B 1.0 A", "buy C  A", "sell A 1.0 B", "sell B 2.0 B",
                                        "sell C 0.25 B"}));
    EXPECT_EQ(pairRows(), (QStringList{"A/B 2.0", "B/A 0.5"}));

    // The published filter shows one side at a time.
    panel()->setTypeListToken("buy");
    EXPECT_EQ(panel()->tokensFilter()->rowCount(), 3);
    panel()->tokensFilter()->searchQuery("c");
    EXPECT_EQ(panel()->tokensFilter()->rowCount(), 1);
}

TEST_F(DexLightPanel, TokenChoiceAndSwapInvertTheRate)
{
    abPairs();
    QSignalSpy changed(module.get(), &ZyrModuleDex::currentTokenPairChanged);
    panel()->setCurrentTokenBuy("B");
    panel()->setCurrentTokenSell("A");
    EXPECT_EQ(changed.count(), 0) << "the current tokens themselves change nothing";

    panel()->swapTokens();
    EXPECT_EQ(module->getDisplayText(), "B/A");
    EXPECT_EQ(module->getCurrentRate(), "0.5");
    EXPECT_TRUE(panel()->isSwapTokens());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(pairRows(), (QStringList{"B/A 0.5", "A/B 2.0"}));

    panel()->setCurrentTokenBuy("B");  // the pay token: the two change places
    EXPECT_EQ(module->getDisplayText(), "A/B");
    EXPECT_EQ(module->getCurrentRate(), "2.0");
    panel()->setCurrentTokenSell("C");  // another token: the listed pair's rate
    EXPECT_EQ(module->getDisplayText(), "C/B");
    EXPECT_EQ(module->getNetworkPair(), "Aster");

    // Back to the advanced panel after a swap: the listed pair of the other direction.
    panel()->setTypePanel("regular");
    panel()->swapTokens();
    panel()->setCurrentTokenSell("B");
    panel()->setCurrentTokenBuy("A");
    ASSERT_EQ(module->getDisplayText(), "B/A");
    panel()->setTypePanel("advanced");
    EXPECT_EQ(module->getDisplayText(), "A/B");
}

TEST_F(DexLightPanel, WarningPercentageAgainstTheMarketRate)
{
    selectPairs({{"A", "B", "Aster"}}, "A/B", "Aster");
    module->respondCurrentTokenPairs(ZyrCommandResult::fromReply(QVariant(s_rateReply("A", "B", "Aster", "1.0"))));
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"1.5", "-50"}, {"0.5", "+50"}, {"1.2", "+0.0"}, {"1.21", "-21"}, {"15", "0.0"}, {".5", "0.0"}};
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(panel()->getDeltaRatePercent(typed), expected) << typed;
}

TEST_F(DexLightPanel, RegularOrdersSendTheTypedRateAndRefuseNonNumbers)
{
    abPairs();
    setWallets({wallet("w1", {s_network("Aster", "addrA")})}, "w1");
    EXPECT_EQ(panel()->tryCreateOrderRegular("2", "10", "0"), "OK");
    const QList<Call> created = named("ZyrTxDexOrderCreate");
    ASSERT_EQ(created.size(), 1);
    const QVariantMap p = created.first().params;
    EXPECT_EQ(p.value("rate").toString(), "2.0") << "never inverted";
    EXPECT_EQ(p.value("fee").toString(), "0") << "a zero fee stays zero";
    EXPECT_EQ(p.value("amount").toString(), "10000000000000000000");
    EXPECT_EQ(p.value("token_sell").toString(), "A");
    EXPECT_EQ(p.value("token_buy").toString(), "B");
    EXPECT_EQ(p.value("wallet_path").toString(), "/w/w1");
    EXPECT_FALSE(p.contains("dataPath"));
    EXPECT_EQ(created.first().session, ZyrCommandClient::Session::UI);

    calls.clear();
    for (const auto& [price, amount] : std::vector<std::pair<const char*, const char*>>{
             {"2x", "10"}, {"2", "1e3"}, {"", "10"}, {"2", ""}, {"2", "-1"}, {"2", "10 "}})
        EXPECT_NE(panel()->tryCreateOrderRegular(price, amount, "0.05"), "OK") << price << "|" << amount;
    EXPECT_TRUE(named("ZyrTxDexOrderCreate").isEmpty());
}

TEST_F(DexLightPanel, StagedStartOneRequestPerCompletion)
{
    hold = true;
    module->setStatusProcessing(true);
    // No current pair: the rate history is skipped at once and the chain asks for the pairs.
    EXPECT_EQ(panel()->initStage(), 2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().command, "ZyrGetXchangeTokenPair");
    EXPECT_FALSE(module->pairsTimer()->isActive());

    // Answered by the node from here on: the chain runs to its end and starts the timers.
    hold = false;
    calls.front().reply(QVariant(runOnNode("ZyrGetXchangeTokenPair", calls.front().params)));
    EXPECT_EQ(panel()->initStage(), 5);
    EXPECT_FALSE(named("ZyrGetXchangeTokenPriceAverage").isEmpty());
    EXPECT_FALSE(named("ZyrGetXchangeOrdersList").isEmpty());
    EXPECT_TRUE(module->pairsTimer()->isActive());
    EXPECT_TRUE(module->rateTimer()->isActive());
    EXPECT_TRUE(module->ordersHistoryTimer()->isActive()) << "the advanced panel polls the order list";

    // A manual refresh goes through the same requests without touching the timers.
    calls.clear();
    panel()->manualRefreshMain();
    EXPECT_EQ(panel()->initStage(), 5);
    EXPECT_FALSE(named("ZyrGetXchangeTokenPair").isEmpty());
    EXPECT_FALSE(named("ZyrGetXchangeOrdersList").isEmpty());

    module->setStatusProcessing(false);
    EXPECT_EQ(panel()->initStage(), 0);
    for (QTimer* t : {module->pairsTimer(), module->rateTimer(), module->ordersHistoryTimer(), module->txListTimer()})
        EXPECT_FALSE(t->isActive());
}

TEST_F(DexLightPanel, RegularPanelPollsOrdersOnlyWhileAnOrderViewIsOpen)
{
    selectPairs({{"A", "B", "Aster"}}, "A/B", "Aster");
    module->setStatusProcessing(true);
    panel()->setTypePanel("regular");
    EXPECT_FALSE(module->ordersHistoryTimer()->isActive());

    calls.clear();
    panel()->startOrdersHistoryTimer();
    panel()->startOrdersHistoryTimer();
    EXPECT_EQ(named("ZyrGetXchangeOrdersList").size(), 1) << "asked once, by the first view";
    panel()->stopOrdersHistoryTimer();
    EXPECT_TRUE(module->ordersHistoryTimer()->isActive());
    panel()->stopOrdersHistoryTimer();
    EXPECT_FALSE(module->ordersHistoryTimer()->isActive());
    panel()->stopOrdersHistoryTimer();
    EXPECT_EQ(panel()->ordersHistoryUserCount(), 0);

    // A network without pairs leaves the pair; one with pairs picks its first.
    panel()->setNetworkFilterText("Nowhere");
    EXPECT_EQ(module->getDisplayText(), "A/B");
}
