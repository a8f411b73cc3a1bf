// The exchange-service page of the desktop layout, offscreen, over the real exchange module
// in its light-panel form: reads of the exchange service run against the fake node through
// the command client, order transactions are recorded (the write road is the framework's).
// Found by object names and checked by texts. With ZYR_EXCHANGE_SCREENSHOTS set to a folder,
// the page, each form and the chart are also saved there as PNGs.
#include "app/ui/exchange/zyr_module_dex_light_panel.h"
#include "app/ui/exchange/zyr_candle_chart_worker.h"
#include "app/ui/exchange/zyr_order_book_worker.h"
#include "app/ui/exchange/zyr_stock_data_worker.h"
#include "exchange_screen/exchange_screen_stubs.h"
#include "qml_test_util.h"
#include "tests/app/shell/routed_answer.h"
#include "tests/app/ui/exchange/module_dex_fixture.h"
#include "tests/support/zyr_test_time.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <QImage>
#include <QJSValue>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// The page sits in a Loader bound to `open`, so a test can close it by setting that property to
// false while the window, the engine and the module live on. The theme is a property of the root
// object, where the loaded page finds `currTheme` through its context.
const char kHarness[] = R"(import QtQuick
import QtQuick.Controls
import "qrc:/widgets"
ApplicationWindow {
    id: harness
    width: 1500; height: 900; visible: true
    color: currTheme.background
    property DarkGrayTheme currTheme: DarkGrayTheme {}
    property bool open: true
    Loader { objectName: "exchangeLoader"; anchors.fill: parent; anchors.margins: 16
             active: harness.open; source: "qrc:/horizontal/Exchange/ZyrExchangeTab.qml" }
})";

// Fixture for the page over the module fixture DexModule. The engine is made in makeModule(), the
// module joins its context in SetUp(), and a test then sets the wallet before load() shows the
// page.
class ExchangeScreen : public DexModule {
protected:
    std::unique_ptr<ZyrModuleDex> makeModule() override
    {
        // The engine comes before the module because the host gets a plain pointer to it and the
        // module is built on that host. Ownership stays with the fixture.
        engine = std::make_unique<QQmlApplicationEngine>();
        host.m_engine = engine.get();
        QQmlContext* context = engine->rootContext();
        context->setContextProperty(QStringLiteral("pt"), 1.0);
        context->setContextProperty(QStringLiteral("walletModule"), &walletStub);
        context->setContextProperty(QStringLiteral("modulesController"), &controller);
        // panel() casts to this type without a check, so the two must change together.
        return std::make_unique<ZyrModuleDexLightPanel>(&host);
    }
    void SetUp() override
    {
        // The base set-up has to run first: the lines below need the engine that makeModule()
        // creates and the finished module.
        DexModule::SetUp();
        qInstallMessageHandler(nullptr);  // the page's own warnings stay visible
        setFee("Aster", "ZORB", "0.01", "ZORB", "0.05");
        // The page looks up `dexModule` by name, so it must be in the context before load()
        // creates the page.
        engine->rootContext()->setContextProperty(QStringLiteral("dexModule"), module.get());
    }
    void TearDown() override
    {
        // Closing the page first lets it leave while the module and the stubs are alive. The
        // window is still null when a test stopped before load() had found it.
        if (window)
            window->setProperty("open", false);
        QCoreApplication::processEvents();
        // The context holds plain pointers to the module and the stubs, so the engine goes before
        // the base class tears the module down. It also deletes the window, and `window` dangles
        // from here on.
        engine.reset();
        DexModule::TearDown();
    }
    // Opens the page once the wallet is set.
    void load()
    {
        // A failed ASSERT in this helper ends the helper but not the calling test, which goes on
        // with whatever has been set so far.
        engine->loadData(kHarness);
        ASSERT_FALSE(engine->rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        ASSERT_NE(window, nullptr);
        // The module's pair and the page arrive on their own time, so both are polled. The second
        // wait is for the pair's data, which the rate and order forms work from.
        ASSERT_TRUE(QTest::qWaitFor([this] { return module->getDisplayText() == "ZORB/DUNC" && item("exchangeHome"); },
                                    zyr_test::scaled_ms(8000)));
        ASSERT_TRUE(QTest::qWaitFor([this] { return module->getIsReadyDataPair(); }, zyr_test::scaled_ms(8000)));
    }
    // The market rate becomes `rate`, as a rate reply of the node would make it.
    void setMarketRate(const QString& rate)
    {
        hold = true;  // the node's own rate would come back at once
        // The reply goes straight into the module's handler, with no request behind it. The check
        // after it compares text, so a rate must be written as the module gives it back, "1.0" for
        // instance.
        module->respondCurrentTokenPairs(ZyrCommandResult::fromReply(QVariant(s_rateReply("ZORB", "DUNC", "Aster", rate))));
        ASSERT_EQ(module->getCurrentRate(), rate);
    }
    ZyrModuleDexLightPanel* panel() const { return static_cast<ZyrModuleDexLightPanel*>(module.get()); }
    // Finds an item by object name anywhere in the window. The search starts at the topmost
    // ancestor of the content item, so popups, which live in an overlay beside the page, are found
    // too.
    QQuickItem* item(const QString& name) const
    {
        QQuickItem* root = window ? window->contentItem() : nullptr;
        while (root && root->parentItem())
            root = root->parentItem();
        return zyrQmlFindItem(root, name);
    }
    // A missing item reads as an empty string, just like an item without text. A comparison with a
    // non-empty text therefore also proves that the item exists.
    QString text(const QString& name) const
    {
        QQuickItem* i = item(name);
        return i ? i->property("text").toString() : QString();
    }
    bool waitItem(const QString& name) const
    {
        // The item is looked up again at each poll because a page may create it late or replace
        // it. Visibility here includes that of the ancestors, so an item on a hidden page does not
        // count.
        return QTest::qWaitFor([&] { return item(name) && item(name)->isVisible(); }, zyr_test::scaled_ms(5000));
    }
    void click(const QString& name)
    {
        QQuickItem* i = item(name);
        ASSERT_NE(i, nullptr) << name.toStdString();
        // Emits the control's `clicked` signal directly, without a mouse event. Neither the
        // enabled state nor the position matters, so tests that care about a disabled button check
        // `enabled` themselves.
        ASSERT_TRUE(QMetaObject::invokeMethod(i, "clicked")) << name.toStdString();
    }
    // Calls a function written in QML. Such functions take and return QVariant, so the arguments
    // have to be passed as exactly that type or the method is not found.
    QVariant call(const QString& name, const char* method, const QVariant& a = {}, const QVariant& b = {})
    {
        QVariant out;
        QQuickItem* i = item(name);
        EXPECT_NE(i, nullptr) << name.toStdString();
        if (!i)
            return out;
        // The null arguments decide which arity is called: "recalcFromAmount" passes none,
        // setRateFromTyped with "1.2" passes one, gridFor with 0.0 and 100.0 passes two. A zero is
        // a valid value and not null, so it still counts as an argument.
        if (!b.isNull())
            EXPECT_TRUE(QMetaObject::invokeMethod(i, method, Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, a), Q_ARG(QVariant, b)));
        else if (!a.isNull())
            EXPECT_TRUE(QMetaObject::invokeMethod(i, method, Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, a)));
        else
            EXPECT_TRUE(QMetaObject::invokeMethod(i, method, Q_RETURN_ARG(QVariant, out)));
        return out;
    }
    void screenshot(const char* name)
    {
        const QByteArray dir = qgetenv("ZYR_EXCHANGE_SCREENSHOTS");
        if (dir.isEmpty())
            return;
        // Gives animations and pending frames half a second to settle before the window is
        // grabbed. Runs without the variable have returned by now and do not pay for it.
        QTest::qWait(500);
        QDir().mkpath(QString::fromLocal8Bit(dir));
        window->grabWindow().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }
    // Sets up wallet "w1" with two networks. With `tokens` the Aster network holds 100 ZORB and 40
    // DUNC, without it no tokens; Bree is empty in both cases.
    void walletWithTokens(bool tokens)
    {
        QList<CommonWallet::WalletTokensInfo> list;
        if (tokens)
            list = {s_token("ZORB", "100.0", "Aster"), s_token("DUNC", "40.0", "Aster")};
        setWallets({wallet("w1", {s_network("Aster", "addrA", list), s_network("Bree", "addrB")})}, "w1");
        module->updateDexTokenModel();
        // The page reads balances from the wallet stub as well as from the module, so both get the
        // same amounts. The stub answers "0.0" for a token outside this map, such as "None".
        walletStub.balances = {{"ZORB", "100.0"}, {"DUNC", "40.0"}};
    }

    // Members are destroyed in reverse order, which would take the stubs before the engine that
    // points to them; TearDown() resets the engine explicitly for that reason.
    std::unique_ptr<QQmlApplicationEngine> engine;
    ExchangeWalletStub walletStub;
    ExchangeControllerStub controller;
    // Owned by the engine, set by load().
    QQuickWindow* window = nullptr;
};

}  // namespace

// Follows the page through its whole life: polling starts when it opens, goes on while the panel
// type changes, and ends once the Loader has dropped it.
TEST_F(ExchangeScreen, EmptyTokenListShowsNoneAndZeroBalance)
{
    walletWithTokens(false);
    load();
    EXPECT_TRUE(module->statusProcessing()) << "the page starts the module's polling";
    ASSERT_TRUE(QTest::qWaitFor([this] { return item("exchangeTokenCombo"); }, zyr_test::scaled_ms(3000)));
    EXPECT_EQ(item("exchangeTokenCombo")->property("displayText").toString(), "None");
    EXPECT_EQ(module->currentToken(), "None");
    EXPECT_EQ(text("exchangeTokenBalance"), "0.0");
    // The rate is taken from the module and not written out, so the check is about the two
    // agreeing and not about a particular number.
    EXPECT_EQ(text("exchangeRateText"), "ZORB/DUNC: " + module->getCurrentRate());
    EXPECT_TRUE(item("exchangeCreateOrderButton")->isVisible());
    EXPECT_EQ(text("exchangeOrdersButton"), "Orders");
    EXPECT_TRUE(waitItem("exchangeOrderBook")) << "the advanced panel's right page";
    screenshot("exchange_home_advanced");

    // The regular panel: the swap form, "My orders", no "Create order".
    panel()->setTypePanel("regular");
    EXPECT_TRUE(waitItem("exchangeSwapForm"));
    EXPECT_FALSE(item("exchangeCreateOrderButton")->isVisible());
    EXPECT_EQ(text("exchangeOrdersButton"), "My orders");

    window->setProperty("open", false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !module->statusProcessing(); }, zyr_test::scaled_ms(3000))) << "leaving stops it";
}

TEST_F(ExchangeScreen, AdvancedFormSellsTenAtTwoAndRefusesNonNumbers)
{
    walletWithTokens(true);
    load();
    // The order form needs a selected token with a balance, and both come after the page is ready.
    // On a timeout the streamed token, row count and combo text tell which part is missing.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !module->balance().isEmpty() && item("exchangeCreateOrderButton")->isEnabled(); }, zyr_test::scaled_ms(5000)))
        << module->currentToken().toStdString() << " " << module->walletTokenFilter()->rowCount() << " "
        << item("exchangeTokenCombo")->property("currentText").toString().toStdString();
    click("exchangeCreateOrderButton");
    ASSERT_TRUE(waitItem("exchangeCreateOrder"));
    click("exchangeSideSell");
    EXPECT_EQ(text("exchangeCreateTitle"), "Sell ZORB");
    EXPECT_EQ(text("exchangeAmountLabel"), "Amount of ZORB for sale");
    // Drops the calls made while opening, so the count after the confirmation covers this order
    // alone.
    calls.clear();

    item("exchangePriceField")->setProperty("text", "2");
    item("exchangeAmountField")->setProperty("text", "10");
    // Setting the text from code is not typing, so the recalculation is called by hand. At price
    // 2, an amount of 10 gives a total of 10 / 2 = 5.0.
    call("exchangeOrderFields", "recalcFromAmount");
    EXPECT_EQ(text("exchangeTotalField"), "5.0");
    screenshot("exchange_create_order");
    ASSERT_TRUE(item("exchangeFieldsConfirm")->isEnabled());
    click("exchangeFieldsConfirm");
    // tryCreateOrder(true, "2", "10", "0.05"): a sell at the inverted price, amount and fee in mivanto.
    const QList<Call> created = named("ZyrTxDexOrderCreate");
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created.first().params.value("token_sell").toString(), "ZORB");
    EXPECT_EQ(created.first().params.value("token_buy").toString(), "DUNC");
    // The form's price is DUNC's price in ZORB, the order's rate the reverse: 1 / 2 = 0.5.
    EXPECT_EQ(created.first().params.value("rate").toString(), "0.5");
    // Amounts are sent as whole numbers with 18 decimals: 10 becomes 10 followed by 18 zeros, and
    // the fee of 0.05 becomes 5 followed by 16 zeros.
    EXPECT_EQ(created.first().params.value("amount").toString(), "10000000000000000000");
    EXPECT_EQ(created.first().params.value("fee").toString(), "50000000000000000");

    calls.clear();
    // What the amount field refuses is said under it and again at the confirmation.
    const QString marks = QLocale().decimalPoint() == "." ? "\".\"" : "\"" + QLocale().decimalPoint() + "\" or \".\"";
    // Common number parsers would accept all three of these, so they show that the field checks
    // characters and not just whether a number can be read.
    for (const char* bad : {"1e3", "-1", "0x10"}) {
        item("exchangeAmountField")->setProperty("text", bad);
        // The message names the refused character: "e" for 1e3, "-" for -1 and "x" for 0x10. The
        // separators it lists depend on the locale of the machine, hence `marks`.
        const QString expected = QStringLiteral("An amount has only digits and one decimal separator (%1): \"%2\" is not taken.")
                                     .arg(marks, QString(QLatin1Char(bad[1] == 'x' ? 'x' : bad[0] == '-' ? '-' : 'e')));
        EXPECT_EQ(text("exchangeAmountFieldError"), expected) << bad;
        // The click reaches the handler even if the button is disabled, so this tests the
        // handler's own refusal.
        click("exchangeFieldsConfirm");
        EXPECT_EQ(text("exchangeFieldsMessage"), expected) << bad;
    }
    EXPECT_TRUE(named("ZyrTxDexOrderCreate").isEmpty());

    // The reply shows the result page.
    emit module->rcvXchangeCreate(routedAnswer(R"({"result":{"success":true,"toQueue":false}})"));
    ASSERT_TRUE(waitItem("exchangeOrderResult"));
    EXPECT_EQ(text("exchangeResultHeader"), "Order created\nsuccessfully!");
    screenshot("exchange_order_result");
}

// A total whose amount (total times price) passes the largest amount gives no amount: the
// fields say so and cannot confirm, and an edit of the amount clears it.
TEST_F(ExchangeScreen, AnAmountPastTheLargestIsRefused)
{
    walletWithTokens(true);
    load();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !module->balance().isEmpty() && item("exchangeCreateOrderButton")->isEnabled(); }, zyr_test::scaled_ms(5000)));
    click("exchangeCreateOrderButton");
    ASSERT_TRUE(waitItem("exchangeCreateOrder"));
    item("exchangePriceField")->setProperty("text", "2");
    item("exchangeTotalField")->setProperty("text",
                                            "115792089237316195423570985008687907853269984665640564039457.584007913129639935");
    call("exchangeOrderFields", "recalcFromTotal");
    // The amount is emptied, so no value from an earlier calculation can be confirmed together
    // with the new total.
    EXPECT_EQ(text("exchangeAmountField"), "");
    EXPECT_EQ(text("exchangeFieldsMessage"), "The amount is too large");
    EXPECT_FALSE(item("exchangeFieldsConfirm")->isEnabled());
    // A total of 10 at price 2 gives 10 * 2 = 20.0. The successful calculation removes the message
    // and enables the button again.
    item("exchangeTotalField")->setProperty("text", "10");
    call("exchangeOrderFields", "recalcFromTotal");
    EXPECT_EQ(text("exchangeAmountField"), "20.0");
    EXPECT_EQ(text("exchangeFieldsMessage"), "");
    EXPECT_TRUE(item("exchangeFieldsConfirm")->isEnabled());
}

TEST_F(ExchangeScreen, SwapFormWarnsAboutARateFarAboveTheMarket)
{
    walletWithTokens(true);
    load();
    // Fixes the market at 1.0, so a typed rate reads directly as a percentage. The helper leaves
    // `hold` on, which keeps the node from replacing the rate later in the test.
    setMarketRate("1.0");
    panel()->setTypePanel("regular");
    ASSERT_TRUE(waitItem("exchangeSwapForm"));
    call("exchangeSwapForm", "setRateFromTyped", "1.2");
    EXPECT_FALSE(item("exchangeSwapWarning")->isVisible()) << "20 percent is no warning";
    // The limit itself is still allowed: 1.2 is exactly 20 percent above 1.0 and stays quiet, 1.21
    // is 21 percent above and warns.
    call("exchangeSwapForm", "setRateFromTyped", "1.21");
    EXPECT_TRUE(item("exchangeSwapWarning")->isVisible());
    EXPECT_EQ(text("exchangeSwapWarning"),
              "Limit price is 21% higher than the market. You will be selling your ZORB exceedingly cheap");
    item("exchangePayField")->setProperty("text", "10");
    screenshot("exchange_swap_form");

    calls.clear();
    click("exchangeSwapCreate");
    const QList<Call> created = named("ZyrTxDexOrderCreate");
    ASSERT_EQ(created.size(), 1);
    // This form sends the rate as typed, unlike the advanced form, which inverts its price.
    EXPECT_EQ(created.first().params.value("rate").toString(), "1.21");
    EXPECT_FALSE(created.first().params.contains("dataPath"));

    click("exchangePayToken");
    ASSERT_TRUE(waitItem("exchangeTokenList"));
    screenshot("exchange_token_list");
}

TEST_F(ExchangeScreen, ChartGridAndBookRounding)
{
    walletWithTokens(true);
    load();
    ASSERT_TRUE(waitItem("exchangeCandleChart"));
    // The function returns a JavaScript object, which arrives wrapped in a QJSValue and has to be
    // unwrapped before it is a map. The range of 0.0007 gets steps of 0.0001, the one of 100 below
    // gets steps of 20.
    const QVariantMap narrow = call("exchangeCandleChart", "gridFor", 0.001, 0.0017).value<QJSValue>().toVariant().toMap();
    EXPECT_NEAR(narrow.value("step").toDouble(), 0.0001, 1e-12);
    EXPECT_EQ(narrow.value("decimals").toInt(), 6);
    const QVariantMap wide = call("exchangeCandleChart", "gridFor", 0.0, 100.0).value<QJSValue>().toVariant().toMap();
    EXPECT_EQ(wide.value("step").toDouble(), 20.0);
    EXPECT_EQ(wide.value("decimals").toInt(), 0);
    // Equal bounds leave no range to divide, so the grid is widened by 0.0002 on both sides, a
    // ten-thousandth of the value 2.
    const QVariantMap flat = call("exchangeCandleChart", "gridFor", 2.0, 2.0).value<QJSValue>().toVariant().toMap();
    EXPECT_TRUE(flat.value("widened").toBool());
    EXPECT_NEAR(flat.value("min").toDouble(), 1.9998, 1e-12);
    EXPECT_NEAR(flat.value("max").toDouble(), 2.0002, 1e-12);
    // An hour of rates: the chart draws its candles and averaged lines from them.
    QJsonArray points;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < 60; ++i) {
        // A slow wave plus a repeating five-step offset keeps the rates between 0.48 and 0.536 and
        // makes neighbours differ: the first is 0.5000, the second 0.5113.
        const double rate = 0.5 + 0.02 * std::sin(i / 6.0) + 0.004 * ((i * 7) % 5);
        // Times are milliseconds written as text, oldest first: the first point lies 60 minutes
        // before `now`, the last one minute before.
        points.append(QJsonObject{{"rate", QString::number(rate, 'f', 4)}, {"time", QString::number(now - (60 - i) * 60000)}});
    }
    CandleChartWorker* worker = module->workers()->candleChartWorker();
    worker->respondTokenPairsHistory(points);
    EXPECT_TRUE(QTest::qWaitFor([worker] { return worker->priceModelSize() > 0 && worker->lastVisibleCandle() > 0; }, zyr_test::scaled_ms(5000)));
    screenshot("exchange_chart");

    ASSERT_TRUE(waitItem("exchangeOrderBook"));
    // Emits the worker's signal in its place. A minimum of 6 offers the powers 6 down to 1, and
    // the finest becomes the worker's rounding.
    emit module->workers()->orderBookWorker()->setNewBookRoundPowerMinimum(6);
    EXPECT_EQ(item("exchangeBookRounding")->property("model").toStringList(),
              (QStringList{"0.000001", "0.00001", "0.0001", "0.001", "0.01", "0.1"}));
    EXPECT_EQ(module->workers()->orderBookWorker()->bookRoundPower(), 6);
    // A chosen entry is remembered when the choices are rebuilt.
    QQuickItem* rounding = item("exchangeBookRounding");
    rounding->setProperty("currentIndex", 2);
    // A combo box emits `activated` for a user's choice but not for an index set from code, so it
    // is raised here as well.
    QMetaObject::invokeMethod(rounding, "activated", Q_ARG(int, 2));
    emit module->workers()->orderBookWorker()->setNewBookRoundPowerMinimum(5);
    // What is kept is the position, not the value: index 2 meant 0.0001 among six choices and
    // means 0.001 now that the list starts at 0.00001, so the worker's power is 3.
    EXPECT_EQ(rounding->property("currentIndex").toInt(), 2);
    EXPECT_EQ(rounding->property("currentText").toString(), "0.001");
    EXPECT_EQ(module->workers()->orderBookWorker()->bookRoundPower(), 3);
    click("exchangeBookToggle_buy");
    EXPECT_FALSE(item("exchangeBookSellList")->isVisible());
    EXPECT_TRUE(item("exchangeBookBuyList")->isVisible());
}

TEST_F(ExchangeScreen, MyOrdersAskTheTransactionListOnceAndReportARefusedRemoval)
{
    walletWithTokens(true);
    load();
    // Two open orders of other users on the pair, kept from here on (the node is not asked).
    hold = true;
    // The sale offers 7.0 ZORB for DUNC and the purchase offers DUNC for ZORB, so the pair has an
    // order in both directions.
    QJsonObject sale = s_order("0xA1", "ZORB", "DUNC", "0.5", "Aster", "7.0");
    QJsonObject purchase = s_order("0xA2", "DUNC", "ZORB", "2.0", "Aster", "3.0");
    sale.insert("status", "OPENED");
    purchase.insert("status", "OPENED");
    const QJsonObject list{{"Aster", QJsonArray{sale, purchase}}};
    module->respondOrdersHistory(ZyrCommandResult::fromReply(QVariant(s_ordersReply(list))));
    // Cleared before the page opens, so both later counts of the list request start from zero and
    // a second request by either user would show.
    calls.clear();
    click("exchangeOrdersButton");
    ASSERT_TRUE(waitItem("exchangeOrders"));
    EXPECT_EQ(named("ZyrGetXchangeTxList").size(), 1) << "the page and its list count as two users";
    EXPECT_TRUE(module->txListTimer()->isActive());
    EXPECT_TRUE(item("exchangeBackLabel")->isVisible());
    EXPECT_EQ(text("exchangeOrdersListTitle"), "Orders");
    // Either row will do, as the check is that others' orders appear and not which direction is
    // listed first.
    EXPECT_TRUE(QTest::qWaitFor([this] { return item("exchangeOrderRow_0xA1") || item("exchangeOrderRow_0xA2"); }, zyr_test::scaled_ms(3000)))
        << "the open orders of others";
    screenshot("exchange_orders_list");

    // Buying from the open sale: half of its amount, checked, then purchased by its hash.
    click("exchangeOrderAction");
    ASSERT_TRUE(waitItem("exchangeBuySellPanel"));
    // The action button is found by a name that rows share; this title confirms that the click
    // landed on the sale of ZORB.
    EXPECT_EQ(text("exchangeBuySellTitle"), "Buy ZORB");
    click("exchangePercent1");
    // Half of the order's 7.0. The wallet stub answers "5.0" to percent requests, so 3.5 can only
    // come from the order itself.
    EXPECT_EQ(text("exchangeAmountField"), "3.5");
    click("exchangeFieldsConfirm");
    const QList<Call> bought = named("ZyrTxDexPurchase");
    ASSERT_EQ(bought.size(), 1);
    EXPECT_EQ(bought.first().params.value("tx_hash").toString(), "0xA1");
    // The token named is the one paid with, DUNC, not the ZORB being bought.
    EXPECT_EQ(bought.first().params.value("token_name").toString(), "DUNC");
    screenshot("exchange_buy_sell_panel");
    click("exchangeOrdersTab_My orders");
    EXPECT_EQ(text("exchangeOrdersListTitle"), "My orders");
    EXPECT_TRUE(module->txListTimer()->isActive()) << "switching lists keeps it";
    EXPECT_EQ(named("ZyrGetXchangeTxList").size(), 1);

    // The page shows its own text for a failure; the reply's message "no" is not part of it. A
    // success with `toQueue` set, below, is reported as queued.
    emit module->rcvXchangeRemove(routedAnswer(R"({"result":{"success":false,"message":"no"}})"));
    EXPECT_EQ(text("exchangeOrdersNoticeText"), "Error order remove");
    screenshot("exchange_my_orders");
    emit module->rcvXchangeRemove(routedAnswer(R"({"result":{"success":true,"toQueue":true}})"));
    EXPECT_EQ(text("exchangeOrdersNoticeText"), "Placed to queue");

    QMetaObject::invokeMethod(item("exchangeTab"), "showHome");
    ASSERT_TRUE(waitItem("exchangeHome"));
    // The timer stops when the last of its users has gone, which may be after the home page is
    // already visible, so this waits.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !module->txListTimer()->isActive(); }, zyr_test::scaled_ms(3000)))
        << "leaving the page stops it";
}

// An order's texts come from the node: the list shows markup in them as the characters they
// are, never as rich text.
TEST_F(ExchangeScreen, OrderTextsShowAsPlainText)
{
    walletWithTokens(true);
    load();
    hold = true;
    // The markup is put in the amount, a value the list displays.
    QJsonObject sale = s_order("0xA9", "ZORB", "DUNC", "0.5", "Aster", "<b>7.0</b>");
    sale.insert("status", "OPENED");
    module->respondOrdersHistory(ZyrCommandResult::fromReply(QVariant(s_ordersReply(QJsonObject{{"Aster", QJsonArray{sale}}}))));
    click("exchangeOrdersButton");
    ASSERT_TRUE(waitItem("exchangeOrders"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return item("exchangeOrderRow_0xA9"); }, zyr_test::scaled_ms(3000)));
    QList<QQuickItem*> cells;
    // The finder returns one item, while a row has several cells, so the tree is walked here. The
    // lambda is held in a std::function so that it can call itself by name.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
        if (i->objectName() == QLatin1String("exchangeOrderCell"))
            cells << i;
        for (QQuickItem* c : i->childItems())
            walk(c);
    };
    walk(item("exchangeOrderRow_0xA9"));
    // Without this check a renamed cell would leave the loop empty and its format checks would
    // pass on nothing.
    ASSERT_FALSE(cells.isEmpty());
    bool amountShown = false;
    for (QQuickItem* c : cells) {
        EXPECT_EQ(c->property("textFormat").toInt(), 0) << "Text.PlainText: " << c->property("text").toString().toStdString();
        amountShown = amountShown || c->property("text").toString() == "<b>7.0</b>";
    }
    // Proves that the amount was among the cells visited and kept its tags as text; the format
    // check alone would not show that.
    EXPECT_TRUE(amountShown);
}
