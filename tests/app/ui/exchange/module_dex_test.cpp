// The exchange module ("dexModule"): token pairs, the current pair and its rate, the order
// and transaction lists, the wallet's balances and the order operations. Read commands run
// against the fake node as the task runner would run them; every call the module makes is
// recorded with its command, session and parameter map at the command client's transport,
// and transaction commands (the write road) are only recorded, answered by the test.
#include "tests/app/ui/exchange/module_dex_fixture.h"
#include "tests/support/zyr_test_time.h"

#include <QSemaphore>

TEST_F(DexModule, OpeningReadsPairsRateHistoryAndOrdersAndPollsWhileOpen)
{
    s_node->setRawFixture("srv_xchange token_pair -net Aster rate average -token_from ZORB -token_to DUNC",
                          R"({"result":[{"last_rate":"2.5","last_rate_time":"Thu, 01 Jan 1970 00:03:20"}]})");
    s_node->setRawFixture("srv_xchange token_pair -net Aster rate average -token_from DUNC -token_to ZORB",
                          R"({"result":[{"last_rate":"0.5","last_rate_time":"Thu, 01 Jan 1970 00:01:40"}]})");
    QSignalSpy filter(module.get(), &ZyrModuleDex::networkFilterChanged);
    QSignalSpy firstRate(module.get(), &ZyrModuleDex::currentRateFirstTime);
    module->setStatusProcessing(true);

    // The pairs of both networks (the node's pair list answers each in its name).
    EXPECT_EQ(module->pairs().size(), 2);
    EXPECT_EQ(module->netListModel()->size(), 2);
    EXPECT_EQ(module->getDisplayText(), "ZORB/DUNC");
    EXPECT_EQ(module->getNetworkPair(), "Aster");
    ASSERT_GE(filter.count(), 1);
    EXPECT_EQ(filter.last().at(0).toString(), "Aster");
    EXPECT_EQ(module->getCurrentRate(), "2.5");
    EXPECT_TRUE(module->getIsReadyDataPair());
    EXPECT_EQ(firstRate.count(), 1);
    EXPECT_EQ(module->mainLastUpdateTime(), "09:41");
    EXPECT_EQ(module->ordersLastUpdateTime(), "09:41");
    EXPECT_EQ(module->orderHistoryModel()->size(), 2);  // the node's order list answers both networks
    EXPECT_TRUE(module->dataIsLoad());
    EXPECT_TRUE(module->orderBookIsLoad());
    EXPECT_FALSE(module->rateRequestPending());
    EXPECT_FALSE(module->pairsRequestPending());

    const std::vector<std::string> sent = lines();
    for (const char* line : {"srv_xchange token_pair -net Aster list all", "srv_xchange token_pair -net Bree list all",
                             "srv_xchange token_pair -net Aster rate average -token_from ZORB -token_to DUNC",
                             "srv_xchange token_pair -net Aster rate history -token_from ZORB -token_to DUNC",
                             "srv_xchange orders -net Aster -head", "srv_xchange orders -net Bree -head"})
        EXPECT_NE(std::find(sent.begin(), sent.end(), line), sent.end()) << line;
    // Every call: its command, the System session, and its parameter map.
    const Call pairs = named("ZyrGetXchangeTokenPair").first();
    EXPECT_EQ(pairs.session, ZyrCommandClient::Session::System);
    EXPECT_EQ(pairs.params.value("network_list").toStringList(), (QStringList{"Aster", "Bree"}));
    EXPECT_EQ(pairs.params.value("nodeMode").toString(), "remote");
    EXPECT_TRUE(pairs.params.contains("nodeUrl"));
    const Call rate = named("ZyrGetXchangeTokenPriceAverage").first();
    EXPECT_EQ(rate.params.value("tokenFrom").toString(), "ZORB");
    EXPECT_EQ(rate.params.value("tokenTo").toString(), "DUNC");
    EXPECT_EQ(rate.params.value("network").toString(), "Aster");
    EXPECT_EQ(named("ZyrGetXchangeOrdersList").first().params.value("network_list").toStringList(),
              (QStringList{"Aster", "Bree"}));

    // The timers of an open screen.
    EXPECT_TRUE(module->pairsTimer()->isActive());
    EXPECT_EQ(module->pairsTimer()->interval(), 1200000);
    EXPECT_TRUE(module->rateTimer()->isActive());
    EXPECT_EQ(module->rateTimer()->interval(), 120000);
    EXPECT_TRUE(module->ordersHistoryTimer()->isActive());
    EXPECT_EQ(module->ordersHistoryTimer()->interval(), 120000);
    EXPECT_FALSE(module->txListTimer()->isActive());
    EXPECT_EQ(module->txListTimer()->interval(), 1200000);
    calls.clear();
    QMetaObject::invokeMethod(module->rateTimer(), "timeout");
    EXPECT_EQ(named("ZyrGetXchangeTokenPriceAverage").size(), 1);
    EXPECT_EQ(firstRate.count(), 1) << "only the first accepted rate of a pair";

    // Closing: no timer, and the loading indicators show again.
    module->setStatusProcessing(false);
    for (QTimer* t : {module->pairsTimer(), module->rateTimer(), module->ordersHistoryTimer(), module->txListTimer()})
        EXPECT_FALSE(t->isActive());
    EXPECT_FALSE(module->orderBookIsLoad());
    EXPECT_FALSE(module->dataIsLoad());
    EXPECT_EQ(module->getDisplayText(), "ZORB/DUNC") << "the lists and the pair stay";
}

TEST_F(DexModule, PairsReplyChoosesThePairAndTheNetworkFilter)
{
    hold = true;
    QSignalSpy filter(module.get(), &ZyrModuleDex::networkFilterChanged);
    QSignalSpy pairChanged(module.get(), &ZyrModuleDex::currentTokenPairChanged);
    QSignalSpy completed(module.get(), &ZyrModuleDex::initRequestCompleted);
    QSignalSpy netList(module.get(), &ZyrModuleDex::dexNetListChanged);
    const QByteArray reply = s_pairsReply({{"ZORB", "KELT", "B"},
                                           {"BUSD", "ZORB", "C"},
                                           {"ZORB", "USDT", "C"},
                                           {"mZORB", "KELT", "C"},
                                           {"KELT", "ZORB", "A"}});
    module->respondTokenPairs(ZyrCommandResult::fromReply(QVariant(reply)));
    EXPECT_EQ(module->getDisplayText(), "ZORB/KELT");
    EXPECT_EQ(module->getNetworkPair(), "B");
    ASSERT_EQ(filter.count(), 1);
    EXPECT_EQ(filter.at(0).at(0).toString(), "A");
    EXPECT_EQ(module->getNetworkFilterText(), "A");
    // Skipped pairs are never listed, nor a network that has only those.
    EXPECT_EQ(module->pairs().size(), 2);
    EXPECT_EQ(module->netListModel()->size(), 2);
    EXPECT_TRUE(s_logged("pair not listed: mZORB/KELT"));
    EXPECT_EQ(pairChanged.count(), 1);
    EXPECT_EQ(netList.count(), 1);

    // The same reply again: only the completion.
    const int completedBefore = int(completed.count());
    module->respondTokenPairs(ZyrCommandResult::fromReply(QVariant(reply)));
    EXPECT_EQ(completed.count(), completedBefore + 1);
    EXPECT_EQ(pairChanged.count(), 1);
    EXPECT_EQ(netList.count(), 1);
    EXPECT_EQ(filter.count(), 1);

    // An empty network text changes nothing.
    module->setNetworkFilterText("");
    EXPECT_EQ(filter.count(), 1);
    EXPECT_EQ(module->getNetworkFilterText(), "A");

    // A pair that is not in the list: logged, the pair reset (its network kept), nothing sent.
    calls.clear();
    module->setCurrentTokenPair("QAV/KELT", "A");
    EXPECT_TRUE(s_logged("Not found pair: QAV/KELT"));
    EXPECT_EQ(module->getDisplayText(), "");
    EXPECT_EQ(module->getNetworkPair(), "B");
    EXPECT_EQ(pairChanged.count(), 1);
    EXPECT_TRUE(calls.empty());

    // No pair at all: an empty current pair, whose requests have nothing to ask.
    s_log().clear();
    module->setCurrentTokenPair("", "");
    EXPECT_EQ(module->getNetworkPair(), "");
    EXPECT_EQ(pairChanged.count(), 2);
    EXPECT_TRUE(s_logged("The request cannot be executed, there is no data"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(DexModule, RatesAndHistoriesOfAPairTheUserLeftAreDropped)
{
    selectPairs({{"ZORB", "KELT", "Aster"}, {"QAV", "KELT", "Aster"}}, "ZORB/KELT", "Aster");
    module->requestCurrentTokenPairs();
    module->requestHistoryTokenPairs();
    EXPECT_TRUE(calls.empty()) << "the pair's requests are under way already";
    QSignalSpy firstRate(module.get(), &ZyrModuleDex::currentRateFirstTime);

    module->setCurrentTokenPair("QAV/KELT", "Aster");
    ASSERT_EQ(named("ZyrGetXchangeTokenPriceAverage").size(), 1);
    module->respondCurrentTokenPairs(ZyrCommandResult::fromReply(QVariant(s_rateReply("ZORB", "KELT", "Aster", "3.0"))));
    EXPECT_EQ(module->getCurrentRate(), "-");
    EXPECT_FALSE(module->getIsReadyDataPair());
    const QByteArray oldHistory =
        R"({"result":{"history":[],"tokenFrom":"ZORB","tokenTo":"KELT","network":"Aster"}})";
    module->respondTokenPairsHistory(ZyrCommandResult::fromReply(oldHistory));
    EXPECT_TRUE(s_logged("The current pair has changed. The story is rejected"));
    EXPECT_EQ(module->historyRequestedTokens(), (QStringList{"QAV", "KELT"}));
    EXPECT_FALSE(module->dataIsLoad());

    // The current pair's own replies; the first rate of a "-" pair is announced once.
    module->respondCurrentTokenPairs(ZyrCommandResult::fromReply(QVariant(s_rateReply("QAV", "KELT", "Aster", "4.0"))));
    module->respondCurrentTokenPairs(ZyrCommandResult::fromReply(QVariant(s_rateReply("QAV", "KELT", "Aster", "5.0"))));
    EXPECT_EQ(firstRate.count(), 1);
    EXPECT_EQ(module->getCurrentRate(), "5.0");
    EXPECT_EQ(module->pairs().at(1).rate, "5.0");
    module->respondTokenPairsHistory(ZyrCommandResult::fromReply(
        QByteArray(R"({"result":{"history":[],"tokenFrom":"QAV","tokenTo":"KELT","network":"Aster"}})")));
    EXPECT_TRUE(module->historyRequestedTokens().isEmpty());
    EXPECT_TRUE(module->dataIsLoad());

    // Replies of a changed shape are reported and change nothing.
    s_log().clear();
    module->respondCurrentTokenPairs(ZyrCommandResult::fromReply(QVariant(QByteArray(R"({"result":{"tokenFrom":"QAV","rate":5}})"))));
    EXPECT_TRUE(s_logged("there have been changes in the response"));
    module->respondTokenPairsHistory(
        ZyrCommandResult::fromReply(QByteArray(R"({"result":{"history":{},"tokenFrom":"QAV"}})")));
    EXPECT_TRUE(s_logged("The signature of the story has probably changed"));
    EXPECT_EQ(module->getCurrentRate(), "5.0");
}

TEST_F(DexModule, UnansweredRequestsReleaseTheirKindAfterARefusalOrThirtySeconds)
{
    selectPairs({{"ZORB", "KELT", "Aster"}}, "ZORB/KELT", "Aster");
    // Both requests of the selection are out, unanswered.
    shots.clear();
    module->setCurrentTokenPair("ZORB/KELT", "Aster");
    ASSERT_TRUE(module->rateRequestPending());
    ASSERT_FALSE(module->historyRequestedTokens().isEmpty());
    calls.clear();
    module->requestCurrentTokenPairs();
    module->requestHistoryTokenPairs();
    EXPECT_TRUE(calls.empty());

    fireShots(ZyrModuleDex::kReplyTimeoutMs);
    EXPECT_FALSE(module->rateRequestPending());
    EXPECT_TRUE(module->historyRequestedTokens().isEmpty());
    module->requestCurrentTokenPairs();
    module->requestHistoryTokenPairs();
    ASSERT_EQ(calls.size(), 2u);

    // A refusal by the dispatcher releases at once.
    calls[0].refuse(-32001, "Session busy");
    calls[1].refuse(-32001, "Session busy");
    EXPECT_FALSE(module->rateRequestPending());
    EXPECT_TRUE(module->historyRequestedTokens().isEmpty());
    EXPECT_EQ(module->getCurrentRate(), "-");

    // The pairs request likewise.
    calls.clear();
    module->requestTokenPairs();
    EXPECT_TRUE(module->pairsRequestPending());
    calls[0].refuse(-32001, "Session busy");
    EXPECT_FALSE(module->pairsRequestPending());
    EXPECT_EQ(module->pairs().size(), 1) << "a refusal keeps the list";
}

TEST_F(DexModule, OrderListSidesPricesAndPairList)
{
    s_node->setRawFixture("srv_xchange orders -net Aster -head",
                          R"({"result":[{"orders":[{"order_hash":"0xO1","sell_token":"B","buy_token":"A","rate":"2.0",)"
                          R"("remain_coins":"7.0","remain_mivanto":"7000000000000000000"}]}]})");
    s_node->setRawFixture("srv_xchange orders -net Bree -head", R"({"result":[{"orders":[]}]})");
    selectPairs({{"A", "B", "Aster"}}, "A/B", "Aster");
    hold = false;
    // The screen open (the flag only: the test asks for the orders itself).
    module->ZyrAbstractModule::setStatusProcessing(true);
    QSignalSpy changed(module.get(), &ZyrModuleDex::orderHistoryChanged);
    module->requestHistoryOrders();
    ASSERT_EQ(module->orderHistoryModel()->size(), 1);
    EXPECT_EQ(module->orderHistoryModel()->at(0).side, "Buy");
    EXPECT_EQ(module->orderHistoryModel()->at(0).price, "2.0");
    EXPECT_EQ(module->rightPairModel()->size(), 2);
    EXPECT_EQ(module->rightPairModel()->at(0).name, "All pairs");
    EXPECT_EQ(module->rightPairModel()->at(1).name, "A/B");
    EXPECT_EQ(module->orderHistoryModel()->size(), 1);
    EXPECT_EQ(module->orderHistoryModel()->at(0).date, "") << "the node's order list has no creation time";
    EXPECT_EQ(changed.count(), 1);
    // The same list again costs nothing.
    module->requestHistoryOrders();
    EXPECT_EQ(changed.count(), 1);

    // The pair B/A sees the same order as a sale at the inverse rate.
    struct Case {
        QList<QStringList> pairs;
        const char* side;
        const char* price;
        QStringList pairList;
    };
    const Case cases[] = {
        {{{"A", "B", "Aster"}}, "Buy", "2.0", {"All pairs", "A/B"}},
        {{{"B", "A", "Aster"}}, "Sell", "0.5", {"All pairs"}},
        {{{"B", "A", "Bree"}}, "Buy", "2.0", {"All pairs", "A/B"}},  // another network: no match
        {{}, "Buy", "2.0", {"All pairs", "A/B"}},
    };
    const QByteArray result =
        R"({"Aster":[{"order_hash":"0xO1","sell_token":"B","buy_token":"A","rate":"2.0","network":"Aster"}]})";
    for (const Case& c : cases) {
        QList<DEX::InfoTokenPair> pairs;
        for (const QStringList& p : c.pairs)
            pairs << DEX::InfoTokenPair{"", p[2], "-", p[0], p[1], p[0] + "/" + p[1]};
        QList<DEX::Order> orders;
        QStringList pairList;
        ASSERT_TRUE(ZyrExchangeModuleReaders::readOrders(result, pairs, orders, pairList));
        ASSERT_EQ(orders.size(), 1);
        EXPECT_EQ(orders[0].side, c.side);
        EXPECT_EQ(orders[0].price, c.price);
        EXPECT_EQ(orders[0].rateOrigin, "2.0");
        EXPECT_EQ(pairList, c.pairList);
    }

    // Highest price first; "5" without a point is 5 mivanto. An empty object empties the list.
    QList<DEX::Order> orders;
    QStringList pairList;
    ASSERT_TRUE(ZyrExchangeModuleReaders::readOrders(
        R"({"N":[{"rate":"0.5","order_hash":"a"},{"rate":"5","order_hash":"b"},{"rate":"3.0","order_hash":"c"},)"
        R"({"rate":"0.0001","order_hash":"d"}]})",
        {}, orders, pairList));
    QStringList hashes;
    for (const DEX::Order& o : orders)
        hashes << o.hash;
    EXPECT_EQ(hashes, (QStringList{"c", "a", "d", "b"}));
    const auto readsDone = [this] { return module->orderReadsIdle(); };
    module->respondOrdersHistory(ZyrCommandResult::fromReply(QVariant(s_ordersReply(QJsonObject()))));
    ASSERT_TRUE(QTest::qWaitFor(readsDone, zyr_test::scaled_ms(10000)));
    EXPECT_EQ(module->orderHistoryModel()->size(), 0);
    EXPECT_EQ(module->rightPairModel()->size(), 1);
    module->respondOrdersHistory(ZyrCommandResult::fromReply(QByteArray(R"({"result":[1]})")));
    ASSERT_TRUE(QTest::qWaitFor(readsDone, zyr_test::scaled_ms(10000)));
    EXPECT_EQ(module->rightPairModel()->size(), 1) << "not an object: nothing changes";
}

TEST_F(DexModule, OrderListAndRateHistoryAreReadFromTheAnswerWithoutAnotherParse)
{
    setWallets({wallet("W1", {s_network("Aster", "addrA", {})})}, "W1");
    selectPairs({{"A", "B", "Aster"}}, "A/B", "Aster");
    module->respondCurrentTokenPairs(ZyrCommandResult::fromReply(QVariant(s_rateReply("A", "B", "Aster", "1.0"))));
    ASSERT_EQ(module->getCurrentRate(), "1.0");
    OrderBookWorker* book = module->workers()->orderBookWorker();
    book->setInlineLimit(0);  // the book's read on the pool as well
    const QJsonObject list{{"Aster", QJsonArray{s_order("0xS", "A", "B", "0.25", "Aster", "3.0"),
                                                s_order("0xB", "B", "A", "0.5", "Aster", "2.0")}}};
    const ZyrCommandResult orders = ZyrCommandResult::fromReply(QVariant(s_ordersReply(list)));
    const ZyrCommandResult history = ZyrCommandResult::fromReply(QByteArray(
        R"({"result":{"history":[{"rate":"2.0","time":"300000"}],"tokenFrom":"A","tokenTo":"B","network":"Aster"}})"));

    const std::uint64_t before = ZyrJsonDocument::parseCount();
    module->respondOrdersHistory(orders);
    ASSERT_TRUE(QTest::qWaitFor([book] { return book->readsIdle(); }, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(module->orderHistoryModel()->size(), 2);
    EXPECT_EQ(book->sellOrders().size() + book->buyOrders().size(), 2);
    module->respondTokenPairsHistory(history);
    EXPECT_TRUE(module->dataIsLoad());
    EXPECT_EQ(ZyrJsonDocument::parseCount(), before) << "the readers take the answer's value";

    // The same list again changes nothing; a list given as the node's text is read from it.
    module->respondOrdersHistory(orders);
    EXPECT_EQ(module->orderHistoryModel()->size(), 2);
    ZyrJsonObject asText;
    asText.insert("result", ZyrJsonValue(QJsonDocument(list).toJson(QJsonDocument::Compact).toStdString()));
    module->respondOrdersHistory(ZyrCommandResult::fromReply(ZyrJsonValue(asText)));
    ASSERT_TRUE(QTest::qWaitFor([book] { return book->readsIdle(); }, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(module->orderHistoryModel()->size(), 2);
    EXPECT_EQ(book->sellOrders().size() + book->buyOrders().size(), 2);
}

TEST_F(DexModule, TransactionListsPerWalletAndOwnership)
{
    setWallets({wallet("W1", {s_network("Aster", "addrA1"), s_network("Bree", "")}),
                wallet("W2", {s_network("Aster", "addrA2"), s_network("Bree", "addrB2")}),
                wallet("W3", {s_network("Aster", "addrA3")})},
               "W3");
    module->setStatusProcessing(true);
    s_log().clear();
    calls.clear();
    module->startTxListTimer();
    EXPECT_TRUE(named("ZyrGetXchangeTxList").isEmpty());
    EXPECT_TRUE(s_logged("[ZyrModuleDex] net list is not equal."));

    s_node->setRawFixture("srv_xchange tx_list -net Aster -addr addrA1",
                          R"({"result":[{"transactions":[{"hash":"0xO1"},{"hash":"0xO2"}]}]})");
    s_node->setRawFixture("srv_xchange tx_list -net Aster -addr addrA2",
                          R"({"result":[{"transactions":[{"hash":"0xO3"}]}]})");
    s_node->setRawFixture("srv_xchange tx_list -net Bree -addr addrB2", R"({"result":[{"transactions":[]}]})");
    EXPECT_FALSE(module->isOwnOrder("0xO1")) << "nothing known before the list arrives";
    services.hub.getWalletManager()->setCurrentWallet("W1");
    const QList<Call> w1 = named("ZyrGetXchangeTxList");
    ASSERT_EQ(w1.size(), 1);
    EXPECT_EQ(w1[0].params.value("wallet").toString(), "W1");
    EXPECT_EQ(w1[0].params.value("walletAddreses").toMap(), (QVariantMap{{"Aster", "addrA1"}}));
    EXPECT_TRUE(module->isOwnOrder("0xO1"));
    EXPECT_FALSE(module->isOwnOrder("0xO3"));

    services.hub.getWalletManager()->setCurrentWallet("W2");
    EXPECT_TRUE(module->isOwnOrder("0xO3"));
    EXPECT_EQ(module->walletTxHashes().value("W1").size(), 2) << "W1's set is kept";

    // An empty list for W1 empties W1's set only.
    module->respondTxList(ZyrCommandResult::fromReply(QVariant(QByteArray(R"({"result":{"walletName":"W1","orderList":[]}})"))));
    EXPECT_TRUE(module->walletTxHashes().value("W1").isEmpty());
    EXPECT_EQ(module->walletTxHashes().value("W2"), QSet<QString>{"0xO3"});

    // The timer runs while any my-orders view is open.
    EXPECT_TRUE(module->txListTimer()->isActive());
    module->startTxListTimer();
    module->stopTxListTimer();
    EXPECT_TRUE(module->txListTimer()->isActive());
    module->stopTxListTimer();
    module->stopTxListTimer();
    EXPECT_FALSE(module->txListTimer()->isActive());
    EXPECT_EQ(module->txListUserCount(), 0);

    // Closed screen: nothing is asked.
    module->setStatusProcessing(false);
    calls.clear();
    module->requestTXList();
    EXPECT_TRUE(named("ZyrGetXchangeTxList").isEmpty());
}

TEST_F(DexModule, BalancesFollowTheCurrentWallet)
{
    EXPECT_EQ(module->balance(), "");
    EXPECT_EQ(module->getBalance("ZORB"), "0.0");
    EXPECT_FALSE(module->walletInfoIsLoad());

    QSignalSpy balance(module.get(), &ZyrModuleDex::currentBalanceChanged);
    setWallets({wallet("W1", {s_network("Aster", "a", {s_token("ZORB", "1.5", "Aster")}),
                              s_network("Bree", "b", {s_token("KELT", "2.0", "Bree")})})},
               "W1");
    module->updateDexTokenModel();
    EXPECT_TRUE(module->walletInfoIsLoad());
    EXPECT_GE(balance.count(), 1);
    module->setCurrentToken("KELT");
    EXPECT_EQ(module->balance(), "2.0");
    module->walletTokenFilter()->setNetworkFilter("Aster");
    EXPECT_EQ(module->balance(), "") << "not on the filter's network";
    EXPECT_EQ(module->getBalance("ZORB"), "1.5");
    module->setCurrentToken("QAV");
    EXPECT_EQ(module->balance(), "");
    EXPECT_EQ(module->getBalance("QAV"), "0.0");
}

TEST_F(DexModule, PreCheckCodes)
{
    setFee("Aster", "A", "0.01", "A", "0.05");
    setFee("Bree", "A", "0.01", "A", "0.05");
    setFee("Cald", "A", "0.01", "A", "0.05");
    setFee("Drey", "A", "0.01", "A", "0.05");
    setFee("Eld", "A", "0.01", "B", "0.05");
    setWallets({wallet("W1", {s_network("Aster", "a", {s_token("A", "10.05", "Aster"), s_token("B", "100.0", "Aster")}),
                              s_network("Bree", "b", {s_token("A", "10.06", "Bree")}),
                              s_network("Cald", "c", {s_token("A", "0.05", "Cald"), s_token("B", "100.0", "Cald")}),
                              s_network("Drey", "d", {s_token("A", "lots", "Drey")}), s_network("Eld", "e")})},
               "W1");
    struct Case {
        const char* network;
        const char* amount;
        const char* token;
        int code;
        const char* first;
        const char* second;
        const char* ticker;
        const char* message;
    };
    const Case cases[] = {
        {"Nowhere", "10", "A", 1, "", "", "", "Error. Network not found"},
        {"Eld", "10", "A", 2, "", "", "", "Error. The Network and the Validate fee have different ticker"},
        {"Aster", "10", "A", 4, "10.05", "10.06", "A", "Error. It is not possible to pay"},
        {"Bree", "10", "A", 0, "", "", "", "OK"},
        {"Cald", "1", "B", 3, "0.05", "0.06", "A", "Error. It is not possible to pay fees"},
        {"Aster", "100", "B", 0, "", "", "", "OK"},
        {"Aster", "1", "QAV", 4, "0.0", "1.0", "QAV", "Error. It is not possible to pay"},
        // A balance that is no number never passes.
        {"Drey", "1", "A", 1, "", "", "", "Error. Network not found"},
    };
    for (const Case& c : cases) {
        const QVariantMap r = module->isCreateOrder(c.network, c.amount, c.token);
        EXPECT_EQ(r.value("code").toInt(), c.code) << c.network << " " << c.token;
        EXPECT_EQ(r.value("firstValue").toString(), c.first) << c.network;
        EXPECT_EQ(r.value("secondValue").toString(), c.second) << c.network;
        EXPECT_EQ(r.value("tickerName").toString(), c.ticker) << c.network;
        EXPECT_EQ(r.value("message").toString(), c.message) << c.network;
    }
    // A fee that is no number: code 1 and a warning, never a pass.
    setFee("Bree", "A", "", "A", "0.05");
    s_log().clear();
    EXPECT_EQ(module->isCreateOrder("Bree", "1", "A").value("code").toInt(), 1);
    EXPECT_TRUE(s_logged("are not numbers"));
}

TEST_F(DexModule, OrderPlacementPurchaseAndRemoval)
{
    setWallets({wallet("W1", {s_network("Aster", "addrA", {}), s_network("Bree", "addrB", {})})}, "W1");
    selectPairs({{"A", "B", "Aster"}}, "A/B", "Aster");
    // Two open sales of A for B, seen by the pair A/B at the price 2.0: one covers 5 A, one
    // does not.
    const QJsonObject list{{"Aster", QJsonArray{s_order("0xBIG", "A", "B", "0.5", "Aster", "7.0"),
                                                s_order("0xSMALL", "A", "B", "0.5", "Aster", "3.0")}}};
    module->respondOrdersHistory(ZyrCommandResult::fromReply(QVariant(s_ordersReply(list))));
    ASSERT_EQ(module->orderHistoryModel()->size(), 2);
    calls.clear();

    // A buy of A at "2" with the fee "0": the open sale is bought, with the fee 0.05.
    EXPECT_EQ(module->tryCreateOrder(false, "2", "5", "0"), "OK");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].command, "ZyrTxDexPurchase");
    EXPECT_EQ(calls[0].session, ZyrCommandClient::Session::UI);
    EXPECT_EQ(calls[0].params.value("tx_hash").toString(), "0xBIG");
    EXPECT_EQ(calls[0].params.value("token_name").toString(), "B");
    EXPECT_EQ(calls[0].params.value("rate").toString(), "2.0");
    EXPECT_EQ(calls[0].params.value("token_sell").toString(), "A");
    EXPECT_EQ(calls[0].params.value("fee").toString(), "50000000000000000");
    EXPECT_EQ(calls[0].params.value("amount").toString(), "5000000000000000000");

    struct Case {
        bool isSell;
        const char* price;
        const char* amount;
        const char* command;
        const char* rate;
    };
    const Case cases[] = {
        {false, "2", "8", "ZyrTxDexOrderCreate", "2.0"},     // more than the open orders hold
        {false, "2.00", "5", "ZyrTxDexOrderCreate", "2.00"},  // the price must match as text
        {true, "2", "5", "ZyrTxDexOrderCreate", "0.5"},      // a sale sends the inverse rate
    };
    for (const Case& c : cases) {
        calls.clear();
        module->tryCreateOrder(c.isSell, c.price, c.amount, "0.0");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].command, c.command) << c.price;
        EXPECT_EQ(calls[0].params.value("rate").toString(), c.rate) << c.price;
        EXPECT_EQ(calls[0].params.value("token_sell").toString(), c.isSell ? "A" : "B");
        EXPECT_EQ(calls[0].params.value("wallet").toString(), "W1");
        EXPECT_EQ(calls[0].params.value("wallet_path").toString(), "/w/W1");
        EXPECT_EQ(calls[0].params.value("fee").toString(), "50000000000000000");
    }
    EXPECT_TRUE(s_logged("The validator's commission is zero"));

    // The forwarded result (a map, as QML reads it) carries the fee sent.
    QSignalSpy created(module.get(), &ZyrModuleDex::rcvXchangeCreate);
    calls[0].reply(QVariant(QByteArray(R"({"result":{"success":false,"message":"removed"}})")));
    ASSERT_EQ(created.count(), 1);
    ASSERT_EQ(created.at(0).at(0).typeId(), QMetaType::QVariantMap);
    const QVariantMap result = created.at(0).at(0).toMap().value("result").toMap();
    EXPECT_EQ(result.value("fee").toString(), "0.05");
    EXPECT_EQ(result.value("message").toString(), "removed");

    // A picked order: nothing without a hash; a zero fee is sent as it is.
    calls.clear();
    EXPECT_EQ(module->tryExecuteOrder("", "1", "0.05", "A"), "There is not enough data");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(module->tryExecuteOrder("0xSMALL", "1", "0.0", ""), "OK");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params.value("fee").toString(), "0");
    EXPECT_EQ(calls[0].params.value("rate").toString(), "2.0") << "the order's price from the history";

    // Removal and creation read a fee "5" alike: five coins.
    for (const auto& [typed, mivanto] : {std::pair<const char*, const char*>{"5", "5000000000000000000"},
                                         std::pair<const char*, const char*>{"0.05", "50000000000000000"}}) {
        calls.clear();
        module->requestOrderDelete("Aster", "0xBIG", typed, "A", "7.0");
        module->tryCreateOrder(false, "9", "1", typed);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].command, "ZyrTxDexOrderRemove");
        EXPECT_EQ(calls[0].params.value("fee").toString(), mivanto) << typed;
        EXPECT_EQ(calls[1].params.value("fee").toString(), mivanto) << typed;
    }
    // The removal's answer reaches QML as a map too.
    QSignalSpy removedOrder(module.get(), &ZyrModuleDex::rcvXchangeRemove);
    calls[0].reply(QVariant(QByteArray(R"({"result":{"success":true,"toQueue":true}})")));
    ASSERT_EQ(removedOrder.count(), 1);
    EXPECT_EQ(removedOrder.at(0).at(0).toMap().value("result").toMap().value("toQueue"), QVariant(true));
    EXPECT_EQ(calls[0].params.value("wallet_address").toString(), "addrA");
    EXPECT_EQ(calls[0].params.value("amount").toString(), "7.0");
    EXPECT_EQ(calls[0].params.value("token_buy").toString(), "B");
    calls.clear();
    module->requestOrderDelete("Aster", "0xGONE", "0.05", "", "");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].params.contains("token_sell"));
    EXPECT_FALSE(calls[0].params.contains("amount"));
    calls.clear();
    module->requestOrderDelete("Cald", "0xBIG", "0.05", "", "");
    EXPECT_TRUE(calls.empty()) << "no address on that network";
    EXPECT_TRUE(s_logged("requestOrderDelete: wallet address not found for"));
}

TEST(DexModuleReaders, BadRepliesGiveEmptyResults)
{
    QList<DEX::InfoTokenPair> pairs;
    QStringList networks;
    EXPECT_FALSE(ZyrExchangeModuleReaders::readPairs("not json", pairs, networks));
    EXPECT_TRUE(ZyrExchangeModuleReaders::readPairs(R"([{"tokenFrom":1,"tokenTo":"B","network":"N"},5,"x"])", pairs,
                                                    networks));
    EXPECT_TRUE(pairs.isEmpty());

    ZyrExchangeModuleReaders::RateReply rate;
    EXPECT_EQ(ZyrExchangeModuleReaders::readRate("{", rate), ZyrExchangeModuleReaders::ReplyState::Empty);
    EXPECT_EQ(ZyrExchangeModuleReaders::readRate(R"({"result":[1]})", rate),
              ZyrExchangeModuleReaders::ReplyState::Empty);

    QString wallet = "x";
    QSet<QString> hashes{"y"};
    ZyrExchangeModuleReaders::readTxList("[]", wallet, hashes);
    EXPECT_EQ(wallet, "");
    EXPECT_TRUE(hashes.isEmpty());
    ZyrExchangeModuleReaders::readTxList(R"({"result":{"walletName":"W","orderList":[{"hash":7},{}]}})", wallet,
                                         hashes);
    EXPECT_EQ(wallet, "W");
    EXPECT_EQ(hashes, QSet<QString>{""});

    QList<DEX::Order> orders;
    QStringList pairList;
    ASSERT_TRUE(ZyrExchangeModuleReaders::readOrders(R"({"N":[{"order_hash":5,"rate":2.5,"sell_token":["A"]}],"M":7})",
                                                     {}, orders, pairList));
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(orders[0].hash, "");
    EXPECT_EQ(orders[0].rateOrigin, "");
    EXPECT_EQ(orders[0].tokenSell, "");
    QByteArray huge(ZyrExchangeReaders::kMaxReplyBytes + 1, ' ');
    EXPECT_FALSE(ZyrExchangeModuleReaders::readOrders(huge, {}, orders, pairList));
}

// The exchange orders are the exchange screen's: while it is closed (in Light mode no screen
// shows them) a wallet chosen, or chosen again, asks the node for none; opening the screen
// asks for them, for its networks.
TEST_F(DexModule, OrdersAreAskedForOnlyWhileTheScreenIsOpen)
{
    auto ordersAsked = [this]() {
        int n = 0;
        for (const std::string& line : lines())
            n += line.rfind("srv_xchange orders", 0) == 0 ? 1 : 0;
        return n;
    };
    setWallets({wallet("W1", {s_network("Aster", "addrA", {})}), wallet("W2", {s_network("Bree", "addrB", {})})}, "W1");
    services.hub.getWalletManager()->setCurrentWallet(QStringLiteral("W2"));
    QCoreApplication::processEvents();
    EXPECT_EQ(named("ZyrGetXchangeOrdersList").size(), 0);
    EXPECT_EQ(ordersAsked(), 0);

    module->setStatusProcessing(true);
    ASSERT_EQ(named("ZyrGetXchangeOrdersList").size(), 1);
    EXPECT_EQ(named("ZyrGetXchangeOrdersList").first().params.value("network_list").toStringList(),
              (QStringList{"Aster", "Bree"}));
    EXPECT_EQ(ordersAsked(), 2);
    module->setStatusProcessing(false);
    calls.clear();
    services.hub.getWalletManager()->setCurrentWallet(QStringLiteral("W1"));
    EXPECT_EQ(named("ZyrGetXchangeOrdersList").size(), 0) << "closed again: nothing asked";
}

// The order list's rows reach the model only for the newest answer taken, while the screen is
// open and for the networks the node still lists: an older answer that comes late, a read on
// the pool overtaken by a newer answer, a read that ends after the screen closed and an answer
// or read for networks the node no longer lists are all dropped (the last asked again).
// Closing the screen lets the rows go.
TEST_F(DexModule, OrderRowsOfALateAnswerAClosedScreenOrLeftNetworksAreDropped)
{
    const auto list = [](const char* hash, const char* network) {
        return QVariant(s_ordersReply(QJsonObject{{network, QJsonArray{s_order(hash, "A", "B", "1.0", network)}}}));
    };
    const auto shown = [this]() {
        QStringList out;
        for (int r = 0; r < module->orderHistoryModel()->size(); ++r)
            out << module->orderHistoryModel()->at(r).hash;
        return out;
    };
    const auto asked = [this]() { return named("ZyrGetXchangeOrdersList"); };
    hold = true;
    module->ZyrAbstractModule::setStatusProcessing(true);
    QSignalSpy changed(module.get(), &ZyrModuleDex::orderHistoryChanged);

    // Two requests; the newer answers first, the older one late.
    module->requestHistoryOrders();
    module->requestHistoryOrders();
    ASSERT_EQ(asked().size(), 2);
    asked()[1].reply(list("0xNEW", "Aster"));
    EXPECT_EQ(shown(), QStringList{"0xNEW"});
    asked()[0].reply(list("0xOLD", "Aster"));
    EXPECT_EQ(shown(), QStringList{"0xNEW"}) << "a late answer of an older request";
    EXPECT_EQ(changed.count(), 1);

    // Reads on the pool, held there: the GUI thread goes on; a newer answer that waits wins.
    module->setOrderInlineLimit(0);
    QSemaphore entered;
    QSemaphore release;
    module->setOrderReadGate([&] {
        entered.release();
        release.acquire();
    });
    module->requestHistoryOrders();
    module->requestHistoryOrders();
    asked()[2].reply(list("0xHELD", "Aster"));
    ASSERT_TRUE(entered.tryAcquire(1, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(shown(), QStringList{"0xNEW"});
    asked()[3].reply(list("0xNEWEST", "Bree"));
    release.release(2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return module->orderReadsIdle(); }, zyr_test::scaled_ms(10000)));
    EXPECT_EQ(shown(), QStringList{"0xNEWEST"});
    EXPECT_EQ(changed.count(), 2) << "the overtaken read was never shown";
    entered.acquire(entered.available());

    // A read in flight when the screen closes, and an answer after it. Closing lets the rows go.
    module->requestHistoryOrders();
    module->requestHistoryOrders();
    asked()[4].reply(list("0xCLOSED", "Aster"));
    ASSERT_TRUE(entered.tryAcquire(1, zyr_test::scaled_ms(5000)));
    module->setStatusProcessing(false);
    EXPECT_TRUE(shown().isEmpty());
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return module->orderReadsIdle(); }, zyr_test::scaled_ms(10000)));
    asked()[5].reply(list("0xAFTER", "Aster"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return module->orderReadsIdle(); }, zyr_test::scaled_ms(10000)));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(changed.count(), 2);

    // The node's networks change before the answer comes, and while its read is held.
    module->ZyrAbstractModule::setStatusProcessing(true);
    calls.clear();
    module->requestHistoryOrders();
    services.hub.setNetworkList({"Bree"});
    asked()[0].reply(list("0xGONE", "Aster"));
    ASSERT_EQ(asked().size(), 2) << "asked again for the networks listed now";
    EXPECT_EQ(asked()[1].params.value("network_list").toStringList(), QStringList{"Bree"});
    asked()[1].reply(list("0xLEFT", "Bree"));
    ASSERT_TRUE(entered.tryAcquire(1, zyr_test::scaled_ms(5000)));
    services.hub.setNetworkList({"Cair"});
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return module->orderReadsIdle() && named("ZyrGetXchangeOrdersList").size() == 3; },
                                zyr_test::scaled_ms(10000)));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(asked()[2].params.value("network_list").toStringList(), QStringList{"Cair"});
    module->setOrderReadGate({});
    asked()[2].reply(list("0xCAIR", "Cair"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return module->orderReadsIdle(); }, zyr_test::scaled_ms(10000)));
    EXPECT_EQ(shown(), QStringList{"0xCAIR"});
}

// The first pairs after the orders make the rows be seen from them: read on the pool as an
// answer is (the GUI thread is not held by it), and the same list with the same pairs again
// changes nothing.
TEST_F(DexModule, FirstPairsAfterTheOrdersReadTheRowsAgainOnThePool)
{
    module->setOrderInlineLimit(0);
    const QJsonObject list{{"Aster", QJsonArray{s_order("0xO1", "B", "A", "2.0", "Aster")}}};
    module->respondOrdersHistory(ZyrCommandResult::fromReply(QVariant(s_ordersReply(list))));
    EXPECT_EQ(module->orderHistoryModel()->size(), 0) << "read on the pool, not yet handed over";
    ASSERT_TRUE(QTest::qWaitFor([this] { return module->orderReadsIdle(); }, zyr_test::scaled_ms(10000)));
    ASSERT_EQ(module->orderHistoryModel()->size(), 1);
    EXPECT_EQ(module->orderHistoryModel()->at(0).side, "Buy");
    QSignalSpy changed(module.get(), &ZyrModuleDex::orderHistoryChanged);

    selectPairs({{"B", "A", "Aster"}}, "B/A", "Aster");
    EXPECT_EQ(module->orderHistoryModel()->at(0).side, "Buy") << "not read on the GUI thread";
    ASSERT_TRUE(QTest::qWaitFor([this] { return module->orderReadsIdle() && module->orderHistoryModel()->at(0).side == "Sell"; },
                                zyr_test::scaled_ms(10000)));
    EXPECT_EQ(module->orderHistoryModel()->at(0).price, "0.5");
    EXPECT_EQ(changed.count(), 1);

    module->respondOrdersHistory(ZyrCommandResult::fromReply(QVariant(s_ordersReply(list))));
    ASSERT_TRUE(QTest::qWaitFor([this] { return module->orderReadsIdle(); }, zyr_test::scaled_ms(10000)));
    EXPECT_EQ(changed.count(), 1) << "the same list from the same pairs";
}

// Another node (the modules' data update): an order list asked of the former node is not
// shown, and the new node's list is shown even when it equals the former one.
TEST_F(DexModule, AnotherNodeDropsTheFormerOrdersAndShowsItsOwnList)
{
    hold = true;
    module->ZyrAbstractModule::setStatusProcessing(true);
    const QVariant list(s_ordersReply(QJsonObject{{"Aster", QJsonArray{s_order("0xO1", "A", "B", "1.0", "Aster")}}}));
    module->requestHistoryOrders();
    named("ZyrGetXchangeOrdersList")[0].reply(list);
    ASSERT_EQ(module->orderHistoryModel()->size(), 1);

    module->requestHistoryOrders();
    emit host.sigUpdateData();
    EXPECT_EQ(module->orderHistoryModel()->size(), 0);
    named("ZyrGetXchangeOrdersList")[1].reply(
        QVariant(s_ordersReply(QJsonObject{{"Aster", QJsonArray{s_order("0xFORMER", "A", "B", "1.0", "Aster")}}})));
    EXPECT_EQ(module->orderHistoryModel()->size(), 0) << "asked of the former node";

    module->requestHistoryOrders();
    named("ZyrGetXchangeOrdersList")[2].reply(list);
    ASSERT_EQ(module->orderHistoryModel()->size(), 1) << "the same list as before, from the new node";
    EXPECT_EQ(module->orderHistoryModel()->at(0).hash, "0xO1");
}

// Orders of one price keep the list's order, as the order list and as the history's rows (a
// list long enough that an unstable sort reorders them), and the pair list names each pair
// once however many orders it has.
TEST(DexOrderReaders, OrdersOfOnePriceKeepTheListsOrderAndEachPairIsNamedOnce)
{
    QByteArray list = R"({"Dunmoor":[)";
    QStringList want[3];  // by price: 3, 2, 1
    for (int i = 0; i < 60; ++i) {
        const int price = 1 + (i * 7) % 3;
        const QString hash = QStringLiteral("0x%1").arg(i, 2, 10, QLatin1Char('0'));
        want[3 - price] << hash;
        const char* tokens = i % 2 ? R"("sell_token":"ZORB","buy_token":"VEX")" : R"("sell_token":"KELT","buy_token":"VEX")";
        list += (i ? "," : "") + QStringLiteral(R"({"order_hash":"%1",%2,"network":"Dunmoor","amount":"1.0","rate":"%3.0"})")
                                     .arg(hash, QLatin1String(tokens))
                                     .arg(price)
                                     .toUtf8();
    }
    list += "]}";
    const QStringList expected = want[0] + want[1] + want[2];
    QList<DEX::Order> orders;
    QStringList pairList;
    ASSERT_TRUE(ZyrExchangeModuleReaders::readOrders(list, {}, orders, pairList));
    QStringList hashes;
    for (const DEX::Order& o : orders)
        hashes << o.hash;
    EXPECT_EQ(hashes, expected);
    EXPECT_EQ(pairList, (QStringList{"All pairs", "VEX/KELT", "VEX/ZORB"}));

    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(list.constData(), size_t(list.size()));
    ASSERT_FALSE(doc.hasError());
    ZyrOrderRows rows;
    QStringList rowPairs;
    ASSERT_TRUE(ZyrExchangeModuleReaders::readOrderRows(doc.root(), {}, rows, rowPairs));
    EXPECT_EQ(rowPairs, pairList);
    ZyrOrderHistoryModel m;
    m.setRows(std::move(rows));
    QStringList rowHashes;
    for (int r = 0; r < m.rowCount(); ++r)
        rowHashes << m.index(r, 0).data(m.roleNames().key("hash")).toString();
    EXPECT_EQ(rowHashes, expected);
}

// The module keeps the rows of the last order list, not the list: the kept rows are the
// model's store, the order book is read from them with the same result as from the list (an
// order listed under another network's key, a closed one, one below the minimum amount), the
// first pairs after the orders give the rows and pair list a read of the list gives (the pair
// of an order left out of the rows included), and an answer that is no list keeps nothing and
// leaves the rows and the book.
TEST_F(DexModule, TheModuleKeepsTheListsRowsAndTheBookAndNewPairsReadThem)
{
    const QJsonObject list{
        {"Aster", QJsonArray{s_order("0xB1", "B", "A", "4.0", "Aster", "2.0"),
                             s_order("0xB2", "B", "A", "4.0", "Aster", "3.0"),  // one level with 0xB1
                             s_order("0xB3", "B", "A", "20.0", "Aster"),         // above the rate: not in the book
                             s_order("0xS1", "A", "B", "0.05", "Aster", "1.5"),  // a sale at 20
                             s_order("0xLOW", "A", "KELT", "1.0", "Aster", "0.00001"),
                             s_order("0xOTHER", "B", "A", "2.0", "Bree", "5.0")}},  // listed under Aster
        {"Bree", QJsonArray{s_order("0xBREE", "B", "A", "3.0", "Bree")}}};
    QJsonObject closed = s_order("0xCLOSED", "B", "A", "1.0", "Aster");
    closed.insert("status", "CLOSED");
    QJsonObject withClosed = list;
    QJsonArray aster = withClosed.value("Aster").toArray();
    aster.append(closed);
    withClosed.insert("Aster", aster);
    const QByteArray text = QJsonDocument(withClosed).toJson(QJsonDocument::Compact);
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(text.constData(), size_t(text.size()));
    ASSERT_FALSE(doc.hasError());

    // The first pairs after the orders: the rows and pair list seen from them as a read of the
    // list from them gives.
    using ZyrExchangeModuleReaders::OrderListRead;
    const OrderListRead unseen = ZyrExchangeModuleReaders::readOrderList(doc.root(), {});
    ASSERT_EQ(unseen.shape, OrderListRead::Shape::List);
    EXPECT_EQ(unseen.rows.size(), 7) << "the order below the minimum amount is left out";
    EXPECT_EQ(unseen.pairList, (QStringList{"All pairs", "A/B", "B/A", "KELT/A"}));
    const QList<QList<QStringList>> pairSets{{{"A", "B", "Aster"}},
                                             {{"B", "A", "Aster"}, {"A", "B", "Bree"}},
                                             {{"KELT", "A", "Aster"}, {"A", "KELT", "Aster"}},
                                             {{"A", "B", "Cair"}}};
    for (const QList<QStringList>& set : pairSets) {
        QList<DEX::InfoTokenPair> pairs;
        for (const QStringList& p : set)
            pairs << DEX::InfoTokenPair{"", p[2], "-", p[0], p[1], p[0] + "/" + p[1]};
        const OrderListRead fromList = ZyrExchangeModuleReaders::readOrderList(doc.root(), pairs);
        const OrderListRead fromRows = ZyrExchangeModuleReaders::seeOrderListFrom(unseen, pairs);
        EXPECT_EQ(fromRows.pairList, fromList.pairList) << set.first().join('/').toStdString();
        EXPECT_TRUE(fromRows.tokens == fromList.tokens);
        const auto rowTexts = [](const ZyrOrderRows& rows) {
            QStringList out;
            for (int r = 0; r < rows.size(); ++r) {
                const ZyrOrderHistoryRow o = rows.row(r);
                out << QStringList{QString::number(rows.position(r)), rows.kind(r).listNetwork, o.pair, o.date,
                                   o.unixDate, o.type, o.side, o.hash, o.price, o.filled, o.amount, o.status,
                                   o.network, o.tokenBuy, o.tokenSell, o.tokenBuyOrigin, o.tokenSellOrigin,
                                   o.adaptiveSide, o.adaptivePair, o.rateOrigin}
                           .join('|');
            }
            return out;
        };
        EXPECT_EQ(rowTexts(fromRows.rows), rowTexts(fromList.rows)) << set.first().join('/').toStdString();
    }

    // The same list is told by its digest: every field counts, those the rows do not read too.
    const auto digestOf = [](const QByteArray& json) {
        const ZyrJsonDocument d = ZyrJsonDocument::fromJson(json.constData(), size_t(json.size()));
        return ZyrExchangeModuleReaders::orderListDigest(d.root());
    };
    QByteArray unread = text;
    unread.replace(R"("amount":"7.0")", R"("amount":"7.0","amount_mivanto":"1")");
    ASSERT_NE(unread, text);
    EXPECT_EQ(digestOf(text), ZyrExchangeModuleReaders::orderListDigest(doc.root()));
    EXPECT_EQ(digestOf(text).size(), 16);
    EXPECT_NE(digestOf(unread), digestOf(text));
    EXPECT_NE(digestOf(R"({"Aster":[]})"), digestOf(R"({"Aster":{}})"));
    EXPECT_NE(digestOf(R"(["ab","c"])"), digestOf(R"(["a","bc"])"));
    EXPECT_TRUE(ZyrExchangeModuleReaders::orderListDigest(ZyrJsonValue()).isEmpty());

    // The book read from the rows is the book read from the list.
    const Zyr::Coin rate(std::string("10.0"));
    QList<FullOrderInfo> fromList;
    QList<FullOrderInfo> fromRows;
    ASSERT_TRUE(ZyrExchangeReaders::readBookList(doc.root(), "A", "B", "Aster", rate, fromList));
    ZyrExchangeReaders::readBookRows(unseen.rows, "A", "B", "Aster", rate, fromRows);
    const auto texts = [](const QList<FullOrderInfo>& orders) {
        QStringList out;
        for (const FullOrderInfo& o : orders)
            out << QString::number(o.isBuy) + ' ' + o.rateText + ' ' + o.amountText + ' ' + o.totalText;
        return out;
    };
    EXPECT_EQ(texts(fromRows), texts(fromList));
    EXPECT_EQ(fromList.size(), 4) << "0xB1, 0xB2, 0xS1 and 0xOTHER";

    // The module: the answer's rows shared with the model, the book from them.
    setWallets({wallet("W1", {s_network("Aster", "addrA", {})})}, "W1");
    selectPairs({{"A", "B", "Aster"}}, "A/B", "Aster");
    module->respondCurrentTokenPairs(ZyrCommandResult::fromReply(QVariant(s_rateReply("A", "B", "Aster", "10.0"))));
    OrderBookWorker* book = module->workers()->orderBookWorker();
    book->setInlineLimit(0);
    module->setOrderInlineLimit(0);
    const auto idle = [this, book] { return module->orderReadsIdle() && book->readsIdle(); };
    module->respondOrdersHistory(ZyrCommandResult::fromReply(QVariant(s_ordersReply(withClosed))));
    ASSERT_TRUE(QTest::qWaitFor(idle, zyr_test::scaled_ms(10000)));
    ASSERT_EQ(module->orderHistoryModel()->size(), 7);
    EXPECT_EQ(module->lastOrders().shape, OrderListRead::Shape::List);
    EXPECT_TRUE(module->lastOrders().rows.sharesStoreWith(module->orderHistoryModel()->rows()))
        << "one store for the kept rows and the model's";
    OrderBookWorker reference(nullptr);
    reference.setTokenPair("A", "B", "Aster");
    reference.setCurrentRate("10.0");
    if (book->bookRoundPower() > 0)
        reference.setBookRoundPower("0." + QString(book->bookRoundPower() - 1, '0') + "1");
    reference.setBookModel(text);
    ASSERT_TRUE(QTest::qWaitFor([&reference] { return reference.readsIdle(); }, zyr_test::scaled_ms(10000)));
    const auto levels = [](const QList<OrderInfo>& side) {
        QStringList out;
        for (const OrderInfo& l : side)
            out << l.price + ' ' + l.amount + ' ' + l.total;
        return out;
    };
    ASSERT_FALSE(book->buyOrders().isEmpty());
    EXPECT_EQ(levels(book->buyOrders()), levels(reference.buyOrders()));
    EXPECT_EQ(levels(book->sellOrders()), levels(reference.sellOrders()));
    const QStringList buys = levels(book->buyOrders());
    const QStringList sells = levels(book->sellOrders());

    // No list: nothing kept, the rows and the book stay, also for another pair.
    QSignalSpy changed(module.get(), &ZyrModuleDex::orderHistoryChanged);
    module->respondOrdersHistory(ZyrCommandResult::fromReply(QByteArray(R"({"result":[1,2]})")));
    ASSERT_TRUE(QTest::qWaitFor(idle, zyr_test::scaled_ms(10000)));
    EXPECT_EQ(module->lastOrders().shape, OrderListRead::Shape::NotAList);
    EXPECT_TRUE(module->lastOrders().rows.isEmpty());
    EXPECT_EQ(module->orderHistoryModel()->size(), 7);
    EXPECT_EQ(levels(book->buyOrders()), buys);
    EXPECT_EQ(levels(book->sellOrders()), sells);
    EXPECT_EQ(changed.count(), 0);

    // The list again is a changed answer: read, kept and shown.
    module->respondOrdersHistory(ZyrCommandResult::fromReply(QVariant(s_ordersReply(withClosed))));
    ASSERT_TRUE(QTest::qWaitFor(idle, zyr_test::scaled_ms(10000)));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(module->lastOrders().rows.sharesStoreWith(module->orderHistoryModel()->rows()));
    EXPECT_EQ(levels(book->buyOrders()), buys);
    // The same list once more changes nothing.
    module->respondOrdersHistory(ZyrCommandResult::fromReply(QVariant(s_ordersReply(withClosed))));
    ASSERT_TRUE(QTest::qWaitFor(idle, zyr_test::scaled_ms(10000)));
    EXPECT_EQ(changed.count(), 1);
}
