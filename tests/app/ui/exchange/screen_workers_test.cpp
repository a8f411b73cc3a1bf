/*
 * Checks how the exchange screen's workers are published and linked, and how the pair list drives
 * the current pair. StockDataWorker puts itself and its workers into the QML context and passes
 * signals between them. TokenPairsWorker reads a JSON array, keeps one pair current and announces
 * changes through signals, which the tests count with spies.
 */
#include "app/ui/exchange/zyr_candle_chart_worker.h"
#include "app/ui/exchange/zyr_order_book_worker.h"
#include "app/ui/exchange/zyr_stock_data_worker.h"
#include "app/ui/exchange/zyr_token_pairs_worker.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(StockDataWorker, PublishesTheWorkersAndLinksTheBookRounding)
{
    QQmlEngine engine;
    StockDataWorker holder(engine.rootContext());
    QQmlContext* ctx = engine.rootContext();
    EXPECT_EQ(ctx->contextProperty("stockDataWorker").value<QObject*>(), &holder);
    EXPECT_EQ(ctx->contextProperty("candleChartWorker").value<QObject*>(), holder.candleChartWorker());
    EXPECT_EQ(ctx->contextProperty("orderBookWorker").value<QObject*>(), holder.orderBookWorker());
    EXPECT_EQ(ctx->contextProperty("tokenPairsWorker").value<QObject*>(), holder.tokenPairsWorker());
    // Only the presence of the models is checked, not their content.
    EXPECT_TRUE(ctx->contextProperty("zyrPairModel").isValid());
    EXPECT_TRUE(ctx->contextProperty("sellModel").isValid());

    // The holder connects this signal to the order book worker. The result is read right after the
    // emit with no event loop running, so the link must deliver directly.
    emit holder.candleChartWorker()->checkBookRoundPower(1.5);
    EXPECT_EQ(holder.orderBookWorker()->bookRoundPowerMinimum(), 6);
}

TEST(TokenPairsWorker, ListsAndCurrentPair)
{
    QQmlEngine engine;
    TokenPairsWorker w(engine.rootContext());
    QSignalSpy buy(&w, &TokenPairsWorker::tokenBuyChanged);
    QSignalSpy price(&w, &TokenPairsWorker::tokenPriceTextChanged);
    QSignalSpy pair(&w, &TokenPairsWorker::setTokenPair);
    QSignalSpy index(&w, &TokenPairsWorker::currentPairIndexChanged);

    w.setPairModel(R"({"token1":"ZORB"})");  // not an array: nothing
    EXPECT_EQ(pair.count(), 0);
    EXPECT_EQ(w.tokenBuy(), "-");

    w.setPairModel(R"([{"token1":"ZORB","token2":"KELT","network":"Dunmoor","rate":"2.5","change":"+1"},
                       {"token1":"MIRA","token2":"KELT","network":"Dunmoor","rate":3}])");
    // The first list makes its first pair current without an index being set.
    EXPECT_EQ(w.currentPairIndex(), 0);
    EXPECT_EQ(w.tokenBuy(), "ZORB");
    EXPECT_EQ(w.tokenPriceText(), "2.5");
    EXPECT_EQ(buy.count(), 1);
    EXPECT_EQ(price.count(), 1);
    EXPECT_EQ(engine.rootContext()->contextProperty("zyrPairModel").toList().size(), 2);
    EXPECT_TRUE(w.pairs()[1].priceText.isEmpty());  // a number is not a rate text
    EXPECT_EQ(w.pairs()[1].price, 0.0);

    // The current pair moved: only the index follows; the price stays.
    w.setPairModel(R"([{"token1":"MIRA","token2":"KELT","network":"Dunmoor","rate":"9"},
                       {"token1":"ZORB","token2":"KELT","network":"Dunmoor","rate":"7"}])");
    // The current pair is found again by its tokens and network, not by its position; the new rate
    // "7" does not replace the shown "2.5".
    EXPECT_EQ(w.currentPairIndex(), 1);
    EXPECT_EQ(w.tokenPriceText(), "2.5");
    EXPECT_EQ(price.count(), 1);

    w.setCurrentPairIndex(0);
    EXPECT_EQ(w.tokenBuy(), "MIRA");
    EXPECT_EQ(buy.count(), 2);
    // Earlier steps may have emitted this signal too, so only the increase is checked.
    const int before = pair.count();
    w.setCurrentPairIndex(5);  // out of range: stored, fields kept, both signals
    EXPECT_EQ(w.currentPairIndex(), 5);
    EXPECT_EQ(w.tokenBuy(), "MIRA");
    EXPECT_EQ(pair.count(), before + 1);
    EXPECT_EQ(index.last()[0].toInt(), 5);

    // An empty array counts as a list, unlike the object at the start: it puts the placeholders
    // back and returns the index from 5 to 0.
    w.setPairModel("[]");
    EXPECT_EQ(w.tokenBuy(), "-");
    EXPECT_EQ(w.tokenNetwork(), "-");
    EXPECT_EQ(w.tokenPriceText(), "0.0");
    EXPECT_EQ(w.currentPairIndex(), 0);
}
