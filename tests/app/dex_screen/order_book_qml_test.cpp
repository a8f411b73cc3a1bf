// The DEX page's order book (Dex/Components/OrderBook.qml) offscreen over the real order-book
// worker holding 60 asks and 60 bids: the rows beside the price are the best of each side, and
// the side filter, the precision drop-down, the buy/sell bar, the current price and the empty
// book each change what is shown.
#include "app/ui/srv_dex/zyr_srv_dex_order_book_worker.h"
#include "qml_test_util.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// What the order book reads of the chart worker.
class BookChartStub : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentPrice MEMBER currentPrice NOTIFY statsUpdated)
    Q_PROPERTY(bool isPriceUp MEMBER isPriceUp NOTIFY statsUpdated)
public:
    QString currentPrice;
    bool isPriceUp = true;
signals:
    void statsUpdated();
};

// What the order book reads of the DEX module.
class BookModuleStub : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* orderBookWorker MEMBER worker CONSTANT)
    Q_PROPERTY(QObject* chartWorker MEMBER chart CONSTANT)
    Q_PROPERTY(QString baseToken MEMBER baseToken NOTIFY currentPairChanged)
    Q_PROPERTY(QString quoteToken MEMBER quoteToken NOTIFY currentPairChanged)
public:
    QObject* worker = nullptr;
    QObject* chart = nullptr;
    QString baseToken;
    QString quoteToken;
    int orderBookRequests = 0;
    Q_INVOKABLE void requestOrderBook() { ++orderBookRequests; }
signals:
    void currentPairChanged();
};

// 60 asks from 1.01 up to 1.60 and 60 bids from 1.00 down to 0.41, best first as a node lists
// them; each ask carries a quote volume of 1, each bid 3.
QByteArray s_book()
{
    QJsonArray asks;
    QJsonArray bids;
    for (int i = 0; i < 60; ++i) {
        asks.append(QJsonObject{{"price", QString::number(1.01 + i * 0.01, 'f', 2)},
                                {"volume_base", "2.0"}, {"volume_quote", "1.0"}, {"orders", 1}});
        bids.append(QJsonObject{{"price", QString::number(1.00 - i * 0.01, 'f', 2)},
                                {"volume_base", "2.0"}, {"volume_quote", "3.0"}, {"orders", 1}});
    }
    const QJsonObject data{{"best_ask", "1.01"}, {"best_bid", "1.00"}, {"spread", "0.01"}, {"mid", "1.005"},
                           {"asks", asks}, {"bids", bids}};
    return QJsonDocument(QJsonObject{{"result", data}}).toJson(QJsonDocument::Compact);
}

class OrderBookQml : public testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_unique<QQmlApplicationEngine>();
        QQmlContext* context = engine->rootContext();
        worker = std::make_unique<ZyrSrvDexOrderBookWorker>(context);
        module.worker = worker.get();
        module.chart = &chart;
        module.baseToken = QStringLiteral("ZORB");
        module.quoteToken = QStringLiteral("QAV");
        context->setContextProperty(QStringLiteral("pt"), 1.0);
        context->setContextProperty(QStringLiteral("srvDexModule"), &module);
        engine->loadData(R"(import QtQuick
            import QtQuick.Window
            Window { width: 480; height: 640; visible: true
                Loader { anchors.fill: parent; source: "qrc:/horizontal/Dex/Components/OrderBook.qml" } })");
        ASSERT_FALSE(engine->rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(zyrQmlWait([this] { return find("dexOrderBook") != nullptr; }));
    }
    void TearDown() override
    {
        engine.reset();  // the page goes before the objects it reads
        worker.reset();
    }

    QQuickItem* find(const QString& name) const { return zyrQmlFindItem(window->contentItem(), name); }
    QVariant prop(const QString& name, const char* property) const
    {
        QQuickItem* item = find(name);
        return item ? item->property(property) : QVariant();
    }
    void load()
    {
        worker->updateFromJson(s_book());
        ASSERT_TRUE(zyrQmlWait([this] { return worker->asksCount() == 60 && worker->bidsCount() == 60; }));
        QCoreApplication::processEvents();
    }
    // The prices of the rows a side shows, top to bottom.
    QList<double> rows(const char* repeater) const
    {
        QList<double> prices;
        QQuickItem* r = find(QString::fromLatin1(repeater));
        if (!r || !r->parentItem()->isVisible())
            return prices;
        const int count = r->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(r, "itemAt", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, i));
            QQuickItem* price = row ? zyrQmlFindItem(row, QStringLiteral("dexLevelPrice")) : nullptr;
            prices.append(price ? price->property("text").toString().toDouble() : -1);
        }
        return prices;
    }
    // The `text` of the first item named `child` in row i of the repeater.
    QString rowText(const char* repeater, int i, const char* child) const
    {
        QQuickItem* r = find(QString::fromLatin1(repeater));
        QQuickItem* row = nullptr;
        if (r)
            QMetaObject::invokeMethod(r, "itemAt", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, i));
        QQuickItem* item = row ? zyrQmlFindItem(row, QString::fromLatin1(child)) : nullptr;
        return item ? item->property("text").toString() : QString();
    }
    static QList<double> steps(double from, double step, int n)
    {
        QList<double> out;
        for (int i = 0; i < n; ++i)
            out.append(std::round((from + i * step) * 100) / 100);
        return out;
    }

    std::unique_ptr<QQmlApplicationEngine> engine;
    std::unique_ptr<ZyrSrvDexOrderBookWorker> worker;
    BookChartStub chart;
    BookModuleStub module;
    QQuickWindow* window = nullptr;
};

TEST_F(OrderBookQml, RowsBesideThePriceAreTheBestOfEachSide)
{
    EXPECT_TRUE(prop("dexBookEmpty", "visible").toBool());
    EXPECT_EQ(prop("dexBookEmpty", "text").toString(), "No orders available");
    load();
    EXPECT_FALSE(prop("dexBookEmpty", "visible").toBool());

    // Both sides: nine rows each; the lowest ask at the bottom of the asks, the highest bid on
    // top of the bids.
    EXPECT_EQ(rows("dexAsksRows"), steps(1.09, -0.01, 9));
    EXPECT_EQ(rows("dexBidsRows"), steps(1.00, -0.01, 9));
    QQuickItem* asks = find("dexAsksList");
    QQuickItem* lowestAsk = nullptr;
    QMetaObject::invokeMethod(find("dexAsksRows"), "itemAt", Q_RETURN_ARG(QQuickItem*, lowestAsk), Q_ARG(int, 8));
    ASSERT_NE(lowestAsk, nullptr);
    EXPECT_EQ(lowestAsk->y() + lowestAsk->height(), asks->height()) << "the best ask touches the price line";
    EXPECT_EQ(lowestAsk->height(), 24);
    EXPECT_EQ(rowText("dexAsksRows", 8, "dexLevelAmount"), "2.0");
    EXPECT_EQ(rowText("dexAsksRows", 8, "dexLevelTotal"), "1.0");
    EXPECT_EQ(rowText("dexBidsRows", 0, "dexLevelTotal"), "3.0");

    // Column headers by the pair's tokens.
    EXPECT_EQ(prop("dexBookPriceHeader", "text").toString(), "Price(QAV)");
    EXPECT_EQ(prop("dexBookAmountHeader", "text").toString(), "Amount(ZORB)");
    EXPECT_EQ(prop("dexBookTotalHeader", "text").toString(), "Total(QAV)");
}

TEST_F(OrderBookQml, SideFilterShowsEighteenRowsOfOneSide)
{
    load();
    QQuickItem* book = find("dexOrderBook");
    QMetaObject::invokeMethod(find("dexBookShowAsks"), "clicked");
    EXPECT_EQ(book->property("sideFilter").toInt(), 2);
    EXPECT_EQ(rows("dexAsksRows"), steps(1.18, -0.01, 18));
    EXPECT_FALSE(find("dexBidsList")->isVisible());

    QMetaObject::invokeMethod(find("dexBookShowBids"), "clicked");
    EXPECT_EQ(book->property("sideFilter").toInt(), 1);
    EXPECT_EQ(rows("dexBidsRows"), steps(1.00, -0.01, 18));
    EXPECT_FALSE(find("dexAsksList")->isVisible());

    QMetaObject::invokeMethod(find("dexBookShowBoth"), "clicked");
    EXPECT_EQ(rows("dexAsksRows").size(), 9);
    EXPECT_EQ(rows("dexBidsRows").size(), 9);
    EXPECT_TRUE(find("dexBookShowBoth")->property("checked").toBool());
}

TEST_F(OrderBookQml, PrecisionDropDownGroupsTheLevels)
{
    load();
    QQuickItem* combo = find("dexBookPrecision");
    ASSERT_NE(combo, nullptr);
    const QStringList stepsList = worker->precisionSteps();
    ASSERT_EQ(stepsList, QStringList({"0.000001", "0.00001", "0.0001", "0.001", "0.005", "0.01", "0.1"}));
    EXPECT_EQ(combo->property("currentIndex").toInt(), 3);
    EXPECT_EQ(combo->property("currentText").toString(), "0.001");

    combo->setProperty("currentIndex", 6);
    QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, 6));
    EXPECT_EQ(worker->currentPrecision(), "0.1");
    ASSERT_TRUE(zyrQmlWait([this] { return worker->asksCount() == 7; }));
    // 1.01..1.09 group under 1.0 on the asks, 1.00 alone on the bids.
    const QList<double> asks = rows("dexAsksRows");
    ASSERT_EQ(asks.size(), 7);
    EXPECT_EQ(asks.last(), 1.0);
    EXPECT_EQ(asks.first(), 1.6);
    EXPECT_EQ(rowText("dexAsksRows", 6, "dexLevelTotal").toDouble(), 9.0);
    EXPECT_EQ(rows("dexBidsRows").first(), 1.0);
    EXPECT_EQ(rowText("dexBidsRows", 0, "dexLevelTotal").toDouble(), 3.0);

    // The worker's own change is followed by the drop-down.
    worker->setCurrentPrecision(QStringLiteral("0.01"));
    EXPECT_EQ(combo->property("currentIndex").toInt(), 5);
    EXPECT_EQ(rows("dexAsksRows").last(), 1.01);
}

TEST_F(OrderBookQml, BarPriceAndEmptyBook)
{
    load();
    // Asks total 60, bids 180: a quarter sells, three quarters buy.
    QQuickItem* bar = find("dexBookRatioBar");
    EXPECT_EQ(prop("dexBookBuyText", "text").toString(), "Buy 75.00%");
    EXPECT_EQ(prop("dexBookSellText", "text").toString(), "Sell 25.00%");
    EXPECT_DOUBLE_EQ(find("dexBookBuyBar")->width(), bar->width() * 0.75);
    EXPECT_DOUBLE_EQ(find("dexBookSellBar")->width(), bar->width() * 0.25);

    // The price between the sides: the mid price without a chart price, the chart's with four
    // decimals, coloured and turned by its direction.
    EXPECT_EQ(prop("dexBookPriceText", "text").toString(), "1.005");
    chart.currentPrice = QStringLiteral("1.23456");
    chart.isPriceUp = false;
    emit chart.statsUpdated();
    EXPECT_EQ(prop("dexBookPriceText", "text").toString(), "1.2346");
    EXPECT_EQ(prop("dexBookPriceText", "color").value<QColor>(), QColor("#ff5f5f"));
    EXPECT_EQ(prop("dexBookPriceArrow", "rotation").toDouble(), 180);
    chart.isPriceUp = true;
    emit chart.statsUpdated();
    EXPECT_EQ(prop("dexBookPriceArrow", "rotation").toDouble(), 0);

    // A pair change asks for the new pair's book; the headers follow.
    module.baseToken.clear();
    module.quoteToken.clear();
    emit module.currentPairChanged();
    EXPECT_EQ(module.orderBookRequests, 1);
    EXPECT_EQ(prop("dexBookPriceHeader", "text").toString(), "Price(USDT)");
    EXPECT_EQ(prop("dexBookAmountHeader", "text").toString(), "Amount(ZORB)");

    chart.currentPrice.clear();
    emit chart.statsUpdated();
    worker->clear();
    EXPECT_EQ(prop("dexBookPriceText", "text").toString(), QStringLiteral("\u2014"));
    EXPECT_TRUE(prop("dexBookEmpty", "visible").toBool());
    EXPECT_TRUE(rows("dexAsksRows").isEmpty());
    EXPECT_TRUE(rows("dexBidsRows").isEmpty());
    EXPECT_EQ(prop("dexBookBuyText", "text").toString(), "Buy 50.00%");
}

}  // namespace

#include "order_book_qml_test.moc"
