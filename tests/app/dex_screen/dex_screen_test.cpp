// The DEX page in the horizontal layout, offscreen, with the real DEX module on the fake node:
// read commands run against the node through the application's command client; transaction
// commands are recorded and answered in the shapes the command path gives. Found by object
// names and checked by texts.
#include "tests/app/command_answer.h"
#include "app/commands/framework/operation_context.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/xchange/register_xchange_commands.h"
#include "app/ui/common/zyr_file_paths.h"
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "app/core/zyr_module_host.h"
#include "app/json/coin_calculator.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/srv_dex/zyr_candle_engine.h"
#include "app/ui/srv_dex/zyr_srv_dex_chart_worker.h"
#include "app/ui/srv_dex/zyr_module_srv_dex.h"
#include "app/ui/srv_dex/zyr_srv_dex_orders_worker.h"
#include "app/ui/srv_dex/zyr_srv_dex_pending_order.h"
#include "dex_screen/dex_screen_stubs.h"
#include "qml_test_util.h"
#include "tests/app/shell/routed_answer.h"
#include "tests/app/ui/srv_dex/srv_dex_test_host.h"
#include "tests/app/commands/network/network_test_util.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QUrl>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardItemModel>
#include <QTest>
#include <QtWebView>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>

namespace {

using Host = SrvDexTestHost;

// One command as the transport got it. The record is made before the command is answered and holds
// the page's own parameters, so the wallet address added for a dry run does not show up here.
struct Sent {
    QString command;
    QVariantMap params;
};

// One page for the whole suite, as the program keeps one module.
struct Page {
    // Members are destroyed in reverse order, so the module goes before the host it was built on,
    // and the host before the engine. The stubs below would go before the engine too, which is why
    // the teardown resets the engine by hand.
    std::unique_ptr<ZyrFakeNode> node;
    std::unique_ptr<QQmlApplicationEngine> engine;
    std::unique_ptr<Host> host;
    std::unique_ptr<ZyrModuleSrvDex> module;
    DexWalletStub wallet;
    DexControllerStub controller;
    DexAppStub app;
    DexExplorerStub explorer;
    // A single row with the network's name under Qt::UserRole + 1 and its state under Qt::UserRole
    // + 2.
    QStandardItemModel networks;
    // Grows with each command of a test. SetUp empties it, and a test empties it again where it
    // wants to see just what one step asked for.
    QList<Sent> sent;
    std::deque<QByteArray> txReplies;  // answered in order; none left: no answer (awaiting approval)
    // Owned by the engine as its root object; it must not be used once the engine is reset.
    QQuickWindow* window = nullptr;
};

// Set from SetUpTestSuite to TearDownTestSuite. The transport and the helpers below read it
// without a check, so nothing may call them outside that span.
Page* s_page = nullptr;

// With ZYR_DEX_SHOTS naming a folder (run under xvfb-run with QT_QPA_PLATFORM=xcb), the tests
// save pictures of the page, the row menu and the details popup there, and the chart runs in
// its web view, which has to be set up before the application object exists.
const QString s_shotsDir = [] {
    // A namespace-scope initializer runs before main, which is what puts the web view's setup
    // ahead of the application object.
    const QString dir = qEnvironmentVariable("ZYR_DEX_SHOTS");
    // The test main has turned Chromium's sandbox off (tests may run as root).
    if (!dir.isEmpty())
        QtWebView::initialize();
    return dir;
}();

// The window's picture as `name` in the shots folder; nothing without one.
void s_shot(const QString& name)
{
    // Leaving here, before the wait, keeps ordinary runs from paying 400 ms for each picture.
    if (s_shotsDir.isEmpty())
        return;
    // Lets the event loop run so that a popup just opened is laid out and painted before the
    // window is grabbed.
    QTest::qWait(400);
    QDir().mkpath(s_shotsDir);
    s_page->window->grabWindow().save(s_shotsDir + "/" + name);
}

// Gives false when `ms` runs out, so callers wrap it in ASSERT_TRUE. The condition is a poll: it
// should read state and change none.
bool s_wait(const std::function<bool()>& done, int ms = 8000)
{
    return zyrQmlWait(done, ms);
}

// By object name: objects of the window's tree first, then the items (delegates, popups).
QObject* s_find(const QString& name)
{
    // Null before the window is loaded. An object that is found may still be hidden; s_findVisible
    // is the one that looks at visibility.
    QQuickWindow* w = s_page->window;
    if (!w)
        return nullptr;
    // findChild walks QObject parents. Items made by a view or shown in a popup may hang in the
    // visual tree alone, so a miss here goes on to the item search.
    if (QObject* o = w->findChild<QObject*>(name))
        return o;
    QQuickItem* root = w->contentItem();
    // The climb ends above the content item, because popups are shown in the window's overlay and
    // not among the page's own items.
    while (root && root->parentItem())
        root = root->parentItem();
    return zyrQmlFindItem(root, name);
}

// A missing object gives an invalid QVariant, which reads as false, 0 or an empty text. That lets
// s_wait poll a property of something not created yet.
QVariant s_prop(const QString& object, const char* property)
{
    QObject* o = s_find(object);
    return o ? o->property(property) : QVariant();
}

// Calls a function written in QML, whose parameters and result are all QVariant. A failed call,
// such as a wrong name or number of arguments, fails the test and gives an invalid result.
QVariant s_call(QObject* o, const char* method, QVariantList args = {})
{
    QVariant result;
    QGenericArgument a[3];
    // Slots left unfilled stay empty and are ignored by invokeMethod, so the same call serves zero
    // to three arguments; a fourth would be dropped.
    for (int i = 0; i < args.size() && i < 3; ++i)
        a[i] = Q_ARG(QVariant, args[i]);
    EXPECT_TRUE(QMetaObject::invokeMethod(o, method, Q_RETURN_ARG(QVariant, result), a[0], a[1], a[2])) << method;
    return result;
}

// Emits the control's `clicked` signal without a mouse event, so whether the control is enabled,
// visible or covered plays no part; tests check those properties on their own. A failed ASSERT
// leaves this helper, not the test that called it.
void s_click(const QString& name)
{
    QObject* o = s_find(name);
    ASSERT_NE(o, nullptr) << name.toStdString();
    ASSERT_TRUE(QMetaObject::invokeMethod(o, "clicked")) << name.toStdString();
}

// The first visible item of that name (delegates repeat their names).
QQuickItem* s_findVisibleIn(QQuickItem* root, const QString& name)
{
    // An item's isVisible is false when a parent is hidden, so a hidden branch can be dropped
    // whole: nothing below it could be seen.
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = s_findVisibleIn(child, name))
            return found;
    return nullptr;
}

// Searches from the top of the window, popups included. Use it for names that repeat in lists or
// stay alive while hidden, where s_find could hand back the wrong one.
QQuickItem* s_findVisible(const QString& name)
{
    QQuickItem* root = s_page->window ? s_page->window->contentItem() : nullptr;
    while (root && root->parentItem())
        root = root->parentItem();
    return s_findVisibleIn(root, name);
}

// Walks back from the newest command and passes over the reads. Without a transaction it gives an
// empty Sent, and an empty `command` is how the tests show that nothing was sent.
Sent s_lastTx()
{
    for (auto it = s_page->sent.crbegin(); it != s_page->sent.crend(); ++it)
        if (it->command.startsWith(QLatin1String("ZyrTx")))
            return *it;
    return {};
}

// Writes the networkState role of the one row. The model announces the change, so the page's
// bindings follow as they would for a real state change.
void s_setNetworkState(const QString& state)
{
    s_page->networks.setData(s_page->networks.index(0, 0), state, Qt::UserRole + 2);
}

// Every text of the item tree under `root`.
QStringList s_texts(QObject* root)
{
    QStringList out;
    if (!root)
        return out;
    // A hidden text is left out, yet its children are still visited; they report their own
    // effective visibility.
    const QVariant t = root->property("text");
    if (t.isValid() && root->property("visible").toBool())
        out << t.toString();
    if (auto* item = qobject_cast<QQuickItem*>(root))
        for (QQuickItem* child : item->childItems())
            out << s_texts(child);
    return out;
}

// The page lives through the whole suite and SetUp resets the order form, the records and the
// scripted answers. A test that changes the wallet, the tabs, the pair or the node's fixtures has
// to put them back, or the tests defined after it see the change.
class DexScreen : public testing::Test {
protected:
    // The order matters: the transport is in place before the module can send anything, and the
    // context properties are set before the QML that reads them is loaded.
    static void SetUpTestSuite()
    {
        s_page = new Page;
        Page& p = *s_page;
        p.node = std::make_unique<ZyrFakeNode>();
        p.node->allowUnknownCommands();  // market statistics and spread have no default fixture
        // Takes the place of the path to the command layer. Commands starting with ZyrTx are
        // answered from txReplies; the others run against the fake node and are answered before
        // this call returns.
        ZyrCommandClient::setTransport([](const QString& c, const QVariantMap& params, ZyrCommandClient::Session,
                                          std::function<void(const ZyrJsonValue&)> replyValue,
                                          std::function<void(int, const QString&)>) {
            auto reply = zyrTextReply(std::move(replyValue));
            // Recorded first, so a transaction that gets no answer is still seen by s_lastTx.
            s_page->sent.append({c, params});
            if (c.startsWith(QLatin1String("ZyrTx"))) {
                // Returning without a reply leaves the request open, the state in which the page
                // waits for the user's approval.
                if (s_page->txReplies.empty())
                    return;
                const QByteArray answer = s_page->txReplies.front();
                s_page->txReplies.pop_front();
                // The zero timer delivers the answer from the event loop, after the page's click
                // handler has returned. Tests therefore wait for the result and can look at the
                // loading state in between.
                QTimer::singleShot(0, [reply, answer] { reply(QVariant(answer)); });
                return;
            }
            // A copy, so that filling in the address does not alter what was recorded in `sent`.
            QVariantMap asked = params;
            // The wallet's address, which the data manager gives the module in the program.
            if (c == QLatin1String("ZyrGetSrvDexPurchaseAutoDryRunCommand") && !asked.contains("wallet_address"))
                asked.insert("wallet_address", s_page->wallet.address);
            const std::string json =
                QJsonDocument(QJsonObject::fromVariantMap(asked)).toJson(QJsonDocument::Compact).toStdString();
            // Runs the command by its name with the parameters as compact JSON and hands the
            // resulting text to the same kind of reply the transactions use.
            reply(QVariant(QByteArray::fromStdString(
                NetworkCommandTest::run(c.toStdString(), json, s_page->node->url()))));
        });
        ZyrCoinCalculator::registerQmlType();
        ZyrFilePaths::registerQmlType();  // the chart's save dialog
        registerXchangeCommands(ZyrWorkerFactory::instance());  // the migration orders' list
        // The role numbers have to agree with the row filled below and with s_setNetworkState,
        // which writes the second one.
        p.networks.setItemRoleNames({{Qt::UserRole + 1, "networkName"}, {Qt::UserRole + 2, "networkState"}});
        auto* row = new QStandardItem;
        row->setData(QStringLiteral("Dunmoor"), Qt::UserRole + 1);
        row->setData(QStringLiteral("NET_STATE_ONLINE"), Qt::UserRole + 2);
        p.networks.appendRow(row);

        p.engine = std::make_unique<QQmlApplicationEngine>();
        // QML resolves these names while the page loads, so each has to be set before loadData.
        // The engine does not own the objects, so they must outlive it.
        QQmlContext* context = p.engine->rootContext();
        context->setContextProperty(QStringLiteral("pt"), 1.0);
        // False in an ordinary run: the chart stays behind its cover, and the cover's text is what
        // TimeframeAndChangeColour reads.
        context->setContextProperty(QStringLiteral("dexChartWebEnabled"), !s_shotsDir.isEmpty());
        context->setContextProperty(QStringLiteral("walletModule"), &p.wallet);
        context->setContextProperty(QStringLiteral("modulesController"), &p.controller);
        context->setContextProperty(QStringLiteral("app"), &p.app);
        context->setContextProperty(QStringLiteral("networkModel"), &p.networks);
        context->setContextProperty(QStringLiteral("txExplorerModule"), &p.explorer);
        // The host is built on the engine and the module on the host, so these two lines cannot
        // change places.
        p.host = std::make_unique<Host>(p.engine.get());
        p.module = std::make_unique<ZyrModuleSrvDex>(p.host.get());
        // This scheduler drops the callbacks it is given, so work the module puts off through it
        // does not run. Requests in `sent` then come from what a test did and not from a timer.
        p.module->setScheduler([](int, std::function<void()>) {});
        // The window carries the program's dark palette; for pictures also its style.
        if (!s_shotsDir.isEmpty())
            QQuickStyle::setStyle(QStringLiteral("Fusion"));
        // The page sits in a Loader so that a test can switch between the horizontal and the
        // vertical layout by changing `source`, while the window and the module stay the same.
        p.engine->loadData(R"(import QtQuick
            import QtQuick.Window
            import QtQuick.Controls
            ApplicationWindow { width: 1400; height: 1700; visible: true
                palette.window: "#1f2230"; palette.windowText: "#ffffff"; palette.base: "#181b27"
                palette.alternateBase: "#2a2e3f"; palette.text: "#ffffff"; palette.button: "#353a50"
                palette.buttonText: "#ffffff"; palette.brightText: "#ffffff"; palette.highlight: "#2f9c82"
                palette.highlightedText: "#ffffff"; palette.placeholderText: "#9aa3c0"; palette.light: "#4a506a"
                palette.midlight: "#3f4560"; palette.mid: "#30354a"; palette.dark: "#181b27"; palette.shadow: "#0d0f16"
                palette.toolTipBase: "#2a2e3f"; palette.toolTipText: "#ffffff"
                Loader { objectName: "dexLoader"; anchors.fill: parent; source: "qrc:/horizontal/Dex/ZyrDexTab.qml" } })");
        ASSERT_FALSE(p.engine->rootObjects().isEmpty());
        // The pointer is taken before the waits below, since s_find gives null without a window.
        p.window = qobject_cast<QQuickWindow*>(p.engine->rootObjects().first());
        ASSERT_TRUE(s_wait([] { return s_find("dexScreen") != nullptr; }));
        // The pair comes from the node's answers. Waiting for it here lets the tests count on ZORB
        // as the base token and QAV as the quote token.
        ASSERT_TRUE(s_wait([] { return s_page->module->displayText() == QLatin1String("ZORB/QAV"); }));
    }
    static void TearDownTestSuite()
    {
        // The transport reads s_page, so it is taken out before the page is deleted.
        ZyrCommandClient::setTransport({});
        // The page goes first, while the objects it reads still exist.
        s_page->engine.reset();
        // Destroys what is left: the stubs, then the module, the host and the node.
        delete s_page;
        s_page = nullptr;
    }
    // Brings the form back to a market order that pays QAV for ZORB, whatever the test before it
    // left.
    void SetUp() override
    {
        s_page->sent.clear();
        // Answers are handed out in order, so one left over would be given to the first
        // transaction of the next test.
        s_page->txReplies.clear();
        // Looked up for each test, because switching the layout replaces the form.
        form = s_find("dexCreateOrder");
        ASSERT_NE(form, nullptr);
        // Order types as the tests use them: 0 is a market order, 1 a limit order and 2 a purchase
        // of a given order by its hash.
        s_call(form, "setOrderType", {0});
        form->setProperty("payToken", "QAV");
        form->setProperty("receiveToken", "ZORB");
        // The tokens are set directly and not through the swap button, so the flag has to be
        // brought in line with them by hand.
        form->setProperty("isSwapped", false);
        form->setProperty("notice", "");
    }
    // The module's rate becomes `close` (the newest candle's close).
    static void setRate(const char* close)
    {
        // One candle whose four prices are equal, so the rate is the same whichever of them is
        // read. Prices are given as texts, and the module shows them with eight decimals: "2.5"
        // becomes "2.50000000".
        ZyrJsonObject candle;
        candle.insert("ts", ZyrJsonValue(1700000000));
        for (const char* key : {"open", "high", "low", "close"})
            candle.insert(key, ZyrJsonValue(close));
        candle.insert("volume", ZyrJsonValue("1.0"));
        ZyrJsonArray candles;
        candles.append(ZyrJsonValue(std::move(candle)));
        s_page->module->candleEngine()->ingestOhlcResponse(candles, 0);
    }
    // Owned by the QML page. After the loader's source changes it has to be looked up again before
    // use.
    QObject* form = nullptr;
};

// Goes through the page without a pair and with a network that is still syncing, then restores
// both.
TEST_F(DexScreen, FrameWithoutPairAndReadiness)
{
    EXPECT_EQ(s_page->module->networkFilter(), "Dunmoor") << "the network selector sets the module's network";
    EXPECT_EQ(s_prop("dexPairText", "text").toString(), "ZORB/QAV");
    // Drops the pair the suite started with; the figures of the header have to fall back to dashes
    // with it and not keep their last values.
    s_page->module->clearAllData();
    ASSERT_TRUE(s_wait([] { return s_prop("dexPairText", "text").toString() == "Select pair"; }));
    for (const char* name : {"dexStatPrice", "dexStatChange", "dexStatMax", "dexStatMin", "dexStatVolume"})
        EXPECT_EQ(s_prop(name, "text").toString(), "---") << name;

    QObject* page = s_find("dexScreen");
    EXPECT_TRUE(page->property("isDexReady").toBool());
    // While its chains resync, the network still counts as able to serve the DEX, but the page as
    // a whole is not ready. The two flags below must differ in this state.
    s_setNetworkState("NET_STATE_RESYNC_CHAINS");
    ASSERT_TRUE(s_wait([page] { return page->property("networkState") == "NET_STATE_RESYNC_CHAINS"; }));
    EXPECT_TRUE(page->property("isNetworkDexReady").toBool());
    EXPECT_FALSE(page->property("isDexReady").toBool());
    s_setNetworkState("NET_STATE_ONLINE");
    ASSERT_TRUE(s_wait([page] { return page->property("isDexReady").toBool(); }));
    // Later tests expect ZORB/QAV, so the pair is chosen again and waited for.
    s_page->module->setCurrentPair("ZORB", "QAV", "Dunmoor");
    ASSERT_TRUE(s_wait([] { return s_prop("dexPairText", "text").toString() == "ZORB/QAV"; }));
}

TEST_F(DexScreen, MarketAmountsFollowTheRateAndSwapClears)
{
    setRate("2.5");
    ASSERT_EQ(s_page->module->currentPrice(), "2.50000000");
    // The rate is QAV for one ZORB, so paying 10 QAV gives 10 / 2.5 = 4.0 ZORB. The figure is an
    // estimate, which is what the warning flag says.
    s_call(form, "setPay", {"10"});
    EXPECT_EQ(form->property("receiveAmount").toString(), "4.0");
    EXPECT_TRUE(form->property("isReceiveEstimateWarning").toBool());
    // Swapping turns the direction and empties both fields, as an amount typed for one token means
    // nothing for the other.
    s_click("dexSwapButton");
    EXPECT_EQ(form->property("payAmount").toString(), "");
    EXPECT_EQ(form->property("receiveAmount").toString(), "");
    EXPECT_EQ(form->property("payToken").toString(), "ZORB");
}

TEST_F(DexScreen, LimitPriceStepsAndMaxLeavesTheFees)
{
    // The step follows the market rate's scale: 0.001 for 0.0042.
    setRate("0.0042");
    s_call(form, "setOrderType", {1});
    form->setProperty("priceValue", "0.0042");
    // 0.0042 plus one step of 0.001 is 0.0052.
    s_click("dexPricePlus");
    EXPECT_EQ(form->property("priceValue").toString(), "0.0052");
    // Less than one step is left: 0.0005 - 0.001 would be negative, so the price stops at zero.
    form->setProperty("priceValue", "0.0005");
    s_click("dexPriceMinus");
    EXPECT_EQ(form->property("priceValue").toString(), "0.0");

    // Paying the fee token: the balance less the network fee 0.01 and validator fee 0.05.
    form->setProperty("priceValue", "2.0");
    s_click("dexSwapButton");
    ASSERT_EQ(form->property("payToken").toString(), "ZORB");
    // 100.0 ZORB less 0.01 and 0.05 leaves 99.94. This is a limit order, so no service fee is
    // taken off.
    s_click("dexMaxButton");
    EXPECT_EQ(form->property("payAmount").toString(), "99.94");
}

TEST_F(DexScreen, MarketOrderRunsTheDryRunFirst)
{
    setRate("2.5");
    s_call(form, "setPay", {"10"});
    // This answer has no "buy" amount, so there is nothing to show for confirmation. The form has
    // to stop with a notice and leave the popup shut.
    s_page->node->setFixture("srv_dex purchase_auto", QJsonDocument::fromJson(R"({"result":{"sell":"10.0"}})").object());
    s_click("dexSubmit");
    ASSERT_TRUE(s_wait([this] { return !form->property("isLoading").toBool(); }));
    EXPECT_EQ(form->property("notice").toString(), "Dry-run did not return expected amount");
    EXPECT_FALSE(s_prop("srvDexMarketConfirmPopup", "visible").toBool());
    EXPECT_TRUE(s_lastTx().command.isEmpty()) << "nothing is bought by a dry run";

    // Replaces the answer with a complete one. It buys 3.9 ZORB where the plain rate would give
    // 4.0, so the popup's text shows which of the two it took.
    s_page->node->setFixture("srv_dex purchase_auto",
                             QJsonDocument::fromJson(R"({"result":{"buy":"3.9","sell":"10.0","orders":2,
                                 "matches":[{"rate":"2.5"},{"rate":"2.6"}]}})").object());
    s_click("dexSubmit");
    ASSERT_TRUE(s_wait([] { return s_prop("srvDexMarketConfirmPopup", "visible").toBool(); }));
    const QStringList texts = s_texts(s_find("srvDexMarketConfirmPopup")->property("contentItem").value<QObject*>());
    EXPECT_TRUE(texts.contains("3.9 ZORB")) << texts.join("|").toStdString();
    EXPECT_TRUE(texts.contains("Market Buy Order")) << texts.join("|").toStdString();
    // Has to be queued before the confirm button is pressed: the transport takes the answer at the
    // moment the command is sent.
    s_page->txReplies.push_back(R"({"result":{"tx_hash":"0xBOUGHT","success":true}})");
    s_click("srvDexMarketConfirmPopupConfirm");
    ASSERT_TRUE(s_wait([] { return s_prop("srvDexDonePopup", "visible").toBool(); }));
    EXPECT_EQ(s_lastTx().command, "ZyrTxSrvDexPurchaseAuto");
    EXPECT_EQ(s_lastTx().params.value("value").toString(), "10.0") << "the amount asked, not the dry run's";
    EXPECT_EQ(s_prop("srvDexDoneTitle", "text").toString(), "Trade Executed\nSuccessfully!");
    // Emptied before each of the two buttons, so the hash found afterwards was put there by that
    // button.
    s_page->app.clipboard.clear();
    s_click("srvDexDoneCopyHash");
    EXPECT_EQ(s_prop("srvDexDoneNotice", "text").toString(), "Hash copied");
    EXPECT_EQ(s_page->app.clipboard, "0xBOUGHT");
    s_page->app.clipboard.clear();
    s_click("srvDexDoneButton");
    EXPECT_EQ(s_page->app.clipboard, "0xBOUGHT") << "Done copies the hash";
    // The node is shared by the suite, so a fixture that stays would also answer the dry runs of
    // later tests.
    s_page->node->removeFixture("srv_dex purchase_auto");
}

TEST_F(DexScreen, LimitOrderSellingTheQuoteTokenIsABid)
{
    // The form pays QAV, the quote token of ZORB/QAV. Selling QAV means buying ZORB, so the order
    // goes out as a "bid" with token_sell QAV, its rate being QAV for one ZORB.
    s_call(form, "setOrderType", {1});
    form->setProperty("priceValue", "2.0");
    s_call(form, "setPay", {"10"});
    s_click("dexSubmit");
    ASSERT_TRUE(s_wait([] { return s_prop("srvDexLimitConfirmPopup", "visible").toBool(); }));
    // No answer yet: the approval is pending; declining it leaves the popup ready again.
    s_click("srvDexLimitConfirmPopupConfirm");
    // Taken right after the click: the command is recorded while the click is handled, so no wait
    // is needed.
    const Sent tx = s_lastTx();
    EXPECT_EQ(tx.command, "ZyrTxSrvDexOrderCreate");
    EXPECT_EQ(tx.params.value("side").toString(), "bid");
    EXPECT_EQ(tx.params.value("token_sell").toString(), "QAV");
    EXPECT_EQ(tx.params.value("rate").toString(), "2.0");
    // No answer was queued, so the popup is still waiting for the approval.
    EXPECT_TRUE(s_prop("srvDexLimitConfirmPopup", "isLoading").toBool());
    // The signal reaches the page directly, which is why the checks below follow without a wait.
    // Declining ends the loading state but keeps the popup open for another try.
    emit s_page->controller.operationApproved(false);
    EXPECT_FALSE(s_prop("srvDexLimitConfirmPopup", "isLoading").toBool());
    EXPECT_TRUE(s_prop("srvDexLimitConfirmPopup", "visible").toBool());
    EXPECT_TRUE(s_prop("srvDexLimitConfirmPopupConfirm", "enabled").toBool());
    // Closes the popup, which would otherwise still be open in the next test.
    s_click("srvDexLimitConfirmPopupBack");
}

// A purchase the node refuses says what happened, that nothing was sent and what to do, not
// the node's "Error code: N message: M".
TEST_F(DexScreen, ARefusedPurchaseSaysWhatHappenedInWords)
{
    setRate("2.5");
    s_call(form, "setPay", {"10"});
    // The dry run succeeds here, so the refusal can come from the purchase itself and from nothing
    // before it.
    s_page->node->setFixture("srv_dex purchase_auto",
                             QJsonDocument::fromJson(R"({"result":{"buy":"3.9","sell":"10.0","orders":1,
                                 "matches":[{"rate":"2.5"}]}})").object());
    s_click("dexSubmit");
    ASSERT_TRUE(s_wait([] { return s_prop("srvDexMarketConfirmPopup", "visible").toBool(); }));
    // The node's raw wording with its code goes in. The check on the error text compares the full
    // sentence, so none of that wording may show through.
    s_page->txReplies.push_back(R"({"error":{"message":"Error code: -7 message: Not enough funds to transfer"}})");
    s_click("srvDexMarketConfirmPopupConfirm");
    ASSERT_TRUE(s_wait([] { return s_prop("srvDexDonePopup", "visible").toBool(); }, 5000));
    EXPECT_EQ(s_prop("srvDexDoneTitle", "text").toString(), "Error");
    EXPECT_EQ(s_prop("srvDexDoneError", "text").toString().toStdString(),
              "Nothing was sent: the wallet does not hold enough for the amount and its fees. Lower the amount or add "
              "funds, then try again.");
    s_click("srvDexDoneButton");
    s_page->node->removeFixture("srv_dex purchase_auto");
}

TEST_F(DexScreen, CancelAllWhereAskFailsAndBidSucceeds)
{
    // The popup is opened directly with its figures, without going through the orders tab.
    QObject* popup = s_find("srvDexCancelAllPopup");
    // The first answer goes to the ask side and the second to the bid side. One side without
    // orders must neither stop the other nor turn the result into an error.
    s_page->txReplies.push_back(R"({"error":{"message":"no ask orders"}})");
    s_page->txReplies.push_back(R"({"result":[{"count":2,"command":"cancel_all","result":[{"tx":"0xCANCEL"}]}]})");
    s_call(popup, "show", {QVariantMap{{"ordersCount", 2}, {"pairName", "ZORB/QAV"}, {"validatorFee", "0.05"},
                                       {"validatorFeeToken", "ZORB"}, {"networkFee", "0.01"},
                                       {"networkFeeToken", "ZORB"}}});
    s_click("srvDexCancelAllPopupConfirm");
    ASSERT_TRUE(s_wait([] { return s_prop("srvDexDonePopup", "visible").toBool(); }, 5000));
    EXPECT_EQ(s_prop("srvDexDoneTitle", "text").toString(), "Orders Cancelled\nSuccessfully!");
    QStringList sides;
    bool reloaded = false;
    // One pass over the record collects the sides in the order they were sent and looks for a new
    // request for this wallet's orders.
    for (const Sent& s : s_page->sent) {
        if (s.command == "ZyrTxSrvDexCancelAll")
            sides << s.params.value("side").toString();
        if (s.command == "ZyrGetSrvDexOrdersCommand" && s.params.value("seller") == "addrMine")
            reloaded = true;
    }
    EXPECT_EQ(sides, (QStringList{"ask", "bid"}));
    EXPECT_TRUE(reloaded) << "the wallet's orders are asked again";
    s_click("srvDexDoneButton");
}

TEST_F(DexScreen, OwnOrderIsNotPurchased)
{
    // The fake node's orders are sold by this address: make it the wallet's.
    const QString seller = "Rj7J7MiX2bWy8sNyX38bB86KTFUnSn7sdKDsTFa2RJyQTDWFaebrj6BucT7Wa5CSq77zwRAwevbiKy1sv1RBGTonM83D3xPDwoyGasZ7";
    // The address is a plain field of the stub, so the page learns of the change through the
    // signal emitted next.
    s_page->wallet.address = seller;
    emit s_page->wallet.currentWalletChanged();
    QObject* tabs = s_find("dexOrdersTabs");
    tabs->setProperty("currentTab", 0);
    s_page->module->requestAllOrders();
    ASSERT_TRUE(s_wait([] { return s_find("dexOrderAction") != nullptr; }));
    QObject* action = s_find("dexOrderAction");
    EXPECT_EQ(action->property("text").toString(), "Purchase");
    // The click has to do nothing: SetUp left order type 0, and loading the order for purchase
    // would have made it 2.
    QMetaObject::invokeMethod(action, "clicked");
    EXPECT_NE(form->property("orderType").toInt(), 2) << "one's own order is not loaded for purchase";

    // Other tests recognise the wallet's own requests by the seller "addrMine", so the address has
    // to return to it.
    s_page->wallet.address = "addrMine";
    emit s_page->wallet.currentWalletChanged();
    tabs->setProperty("currentTab", 0);
}

TEST_F(DexScreen, TimeframeAndChangeColour)
{
    // Choosing a timeframe has to reach the module and also ask the node for candles again, which
    // the loop below looks for.
    s_click("dexTimeframe_1W");
    EXPECT_EQ(s_page->module->chartTimeframe(), "1W");
    bool asked = false;
    for (const Sent& s : s_page->sent)
        asked = asked || (s.command == "ZyrGetSrvDexHistoryCommand" && s.params.value("view") == "ohlc");
    EXPECT_TRUE(asked);
    // Without a web engine the cover stays, saying where the chart's data stands.
    EXPECT_TRUE(QStringList({"Loading...", "No data for view"}).contains(s_prop("dexChartCoverText", "text").toString()));

    // Gives the statistics to the worker directly, as the node has no fixture for them. The price
    // went from 2.0 to 1.6, a fall of 20 %, so the change has to be shown in red.
    s_page->module->chartWorker()->updateMarketStats(
        R"({"result":[{"pair":"ZORB/QAV","stats":{"price":{"open":"2.0","close":"1.6","max":"2.5","min":"1.6",)"
        R"("change_pct":"-20.00%"},"volume":{"sum_base":"11.5","sum_quote":24}}}]})");
    ASSERT_TRUE(s_wait([] { return s_prop("dexStatChange", "text").toString().startsWith("-"); }));
    EXPECT_EQ(s_prop("dexStatChange", "color").value<QColor>(), QColor("#ff5f5f"));
    // The timeframe is kept by the shared module, so it is set back for the tests that follow.
    s_click("dexTimeframe_1H");
}

TEST_F(DexScreen, FeeSliderLevelsFromTheNetworkMap)
{
    QObject* fee = s_find("dexFeeWidget");
    ASSERT_NE(fee, nullptr);
    // A copy to build the changed maps from; the wallet's own map stays as it was and is applied
    // again at the end.
    const QVariantMap walletFees = s_page->wallet.fee;
    // The wallet's map: minimum 0.01, validator fee 0.05 (Normal), maximum 1.0.
    EXPECT_EQ(fee->property("value").toString(), "0.05");
    // Level 0 is the minimum, level 1 the wallet's validator fee and level 2 the maximum, so 0.05
    // stands at level 1.
    EXPECT_EQ(fee->property("activeLevel").toInt(), 1);
    EXPECT_EQ(s_prop("dexFeeValue", "text").toString(), "0.05 ZORB");
    EXPECT_FALSE(s_prop("dexFeeSlider", "visible").toBool());
    // The slider is hidden until the widget is expanded, and the widget has to be folded again
    // before the test ends.
    s_click("dexFeeExpand");
    EXPECT_TRUE(s_prop("dexFeeSlider", "visible").toBool());

    // Paying the fee token after MAX (a limit order, no service fee): the amount follows the
    // chosen fee.
    s_call(form, "setOrderType", {1});
    s_click("dexSwapButton");
    s_click("dexMaxButton");
    ASSERT_EQ(form->property("payAmount").toString(), "99.94");
    // With the validator fee at 1.0 the amount becomes 100.0 - 0.01 - 1.0 = 98.99. An amount set
    // by MAX has to follow the fee, or payment and fees together would pass the balance.
    s_click("dexFeeLevel2");
    EXPECT_EQ(form->property("selectedFee").toString(), "1.0");
    EXPECT_EQ(fee->property("activeLevel").toInt(), 2);
    EXPECT_EQ(form->property("payAmount").toString(), "98.99");
    s_click("dexFeeLevel0");
    EXPECT_EQ(form->property("selectedFee").toString(), "0.01");
    EXPECT_EQ(fee->property("activeLevel").toInt(), 0);
    // The slider's points are the same levels.
    QObject* slider = s_find("dexFeeSlider");
    // Setting the value from code does not count as a drag, so `moved` is emitted by hand to run
    // the slider's handler.
    slider->setProperty("value", 1);
    QMetaObject::invokeMethod(slider, "moved");
    EXPECT_EQ(form->property("selectedFee").toString(), "0.05");
    EXPECT_EQ(slider->property("value").toInt(), 1);

    // Low is refused while the minimum is not below the median; a level outside the bounds
    // is clamped; a map without every key changes nothing.
    QVariantMap flat = walletFees;
    // The minimum now equals the middle fee, which leaves no lower level to choose.
    flat.insert("min_validator_fee", "0.05");
    EXPECT_TRUE(s_call(fee, "applyFeeMap", {flat}).toBool());
    EXPECT_FALSE(s_prop("dexFeeLevel0", "enabled").toBool());
    slider->setProperty("value", 0);
    QMetaObject::invokeMethod(slider, "moved");
    EXPECT_EQ(fee->property("value").toString(), "0.05");
    EXPECT_EQ(slider->property("value").toInt(), 1) << "the slider springs back to the active level";
    QVariantMap above = walletFees;
    // 2.0 lies above the maximum of 1.0, so choosing level 1 gives 1.0.
    above.insert("validator_fee", "2.0");
    EXPECT_TRUE(s_call(fee, "applyFeeMap", {above}).toBool());
    s_call(fee, "chooseLevel", {1});
    EXPECT_EQ(fee->property("value").toString(), "1.0");
    QVariantMap partial = walletFees;
    // The map carries a new fee of 0.3 but lacks the maximum. It has to be refused whole, so the
    // value stays at 1.0.
    partial.remove("max_validator_fee");
    partial.insert("validator_fee", "0.3");
    EXPECT_FALSE(s_call(fee, "applyFeeMap", {partial}).toBool());
    EXPECT_EQ(fee->property("value").toString(), "1.0");

    // By hash without an order the widget reads "-" and cannot be opened.
    s_call(form, "setOrderType", {2});
    EXPECT_EQ(s_prop("dexFeeValue", "text").toString(), "-");
    EXPECT_FALSE(s_prop("dexFeeExpand", "enabled").toBool());

    // The widget belongs to the shared page: the wallet's map and the folded state are restored
    // for the next tests.
    s_call(fee, "applyFeeMap", {walletFees});
    fee->setProperty("expanded", false);
}

TEST_F(DexScreen, RowMenuAndOrderDetails)
{
    // The root hash of an ask order in the fake node's list; it is part of the row's object name.
    const QString ask = "0xC3E81F06A7D2B49E5F1C83A0D6B27E94F05A3C18B7E2D69F40C1A85B3E7D2F16";
    QObject* tabs = s_find("dexOrdersTabs");
    tabs->setProperty("currentTab", 0);
    s_page->module->requestAllOrders();
    ASSERT_TRUE(s_wait([&] { return s_findVisible("dexOrderRow_" + ask) != nullptr; }));
    // Finds the row anew each time, since a reload of the list may have replaced its items. The
    // button is searched inside that row, because each row has one of the same name.
    const auto openMenu = [&] {
        QQuickItem* settings = s_findVisibleIn(s_findVisible("dexOrderRow_" + ask), "dexOrderSettings");
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(settings->isEnabled());
        QMetaObject::invokeMethod(settings, "clicked");
        ASSERT_TRUE(s_wait([] { return s_prop("dexRowMenu", "visible").toBool(); }));
    };
    openMenu();
    s_shot("dex_row_menu.png");
    // The menu shortens the hash to its first six and last four characters, while copying has to
    // give the whole of it.
    EXPECT_EQ(s_prop("dexRowMenuHash", "text").toString(), "0xC3E8...2F16");
    // The ask order asks for the whole of it (a minimum of 100 %).
    EXPECT_EQ(s_prop("dexRowMenuFillPolicy", "text").toString(), "AON");
    // The row the menu was opened for, taken from the menu itself and passed to the function that
    // builds the link.
    const QVariant menuRow = s_prop("dexRowMenu", "row");
    EXPECT_EQ(s_call(tabs, "explorerLink", {menuRow, "all"}).toString(),
              "https://scan.invalid/datum-details/" + ask + "?net=Dunmoor");
    s_click("dexRowMenuCopy");
    EXPECT_EQ(s_page->app.clipboard, ask);
    EXPECT_EQ(s_prop("dexOrdersNotice", "text").toString(), "Hash copied");
    EXPECT_FALSE(s_prop("dexRowMenu", "visible").toBool());

    // The other order: a minimum of 50 % of what it started with.
    const QString bid = "0x5A0B7C1E9D24F3A86B105E7D2C9A4F18E3B6D0C7A2F95E14B8D36C0A7E1F4B29";
    QMetaObject::invokeMethod(s_findVisibleIn(s_findVisible("dexOrderRow_" + bid), "dexOrderSettings"), "clicked");
    ASSERT_TRUE(s_wait([] { return s_prop("dexRowMenu", "visible").toBool(); }));
    EXPECT_EQ(s_prop("dexRowMenuFillPolicy", "text").toString(), "Min 50% from origin");
    // Hidden by hand, so that the wait in openMenu sees the next opening and not this one.
    s_find("dexRowMenu")->setProperty("visible", false);

    // Details: created, partly bought, then cancelled: nothing stays locked or to receive.
    s_page->node->setFixture("srv_dex history", QJsonDocument::fromJson(R"({"result":[{"events":[
        {"type":"new order","amount":"100.0","remaining":"200.0","price":"2.0","tx_hash":")" + ask.toUtf8() + R"(","ts_str":"Tue, 14 Nov 2023 22:13:20 +0000"},
        {"type":"market trade","amount":"75.0","remaining":"150.0","base":"25.0","price":"2.0","ts_str":"Tue, 14 Nov 2023 23:13:20 +0000",
         "tx_hash":"0x0F4D9A2C7E15B83D6A0F9C2E4B71D85A3F6C0E29B8D14A7F5C3E2B90D6A18F47"},
        {"type":"order cancel","amount":"0","remaining":"0","price":"2.0","ts_str":"Wed, 15 Nov 2023 00:13:20 +0000",
         "tx_hash":"0x3D8A1F5C0E7B294D6A3F8C1E5B0D72A9F4C6E18B3D5A07F2C9E4B61D8A3F0C57"}],"count":3}]})").object());
    openMenu();
    s_click("dexRowMenuOpen");
    QObject* details = s_find("srvDexOrderDetailsPopup");
    ASSERT_TRUE(s_wait([details] { return details->property("visible").toBool(); }));
    // The request has to name this order and the "events" view. The chart uses the same command
    // with "ohlc", so the command's name alone would prove nothing.
    bool asked = false;
    for (const Sent& s : s_page->sent)
        asked = asked || (s.command == "ZyrGetSrvDexHistoryCommand" && s.params.value("order") == ask &&
                          s.params.value("view") == "events");
    EXPECT_TRUE(asked) << "the events of the order's root are asked for";
    ASSERT_TRUE(s_wait([] { return s_prop("srvDexDetailsOperations", "text").toString() == "3"; }));
    EXPECT_EQ(s_prop("srvDexDetailsTitle", "text").toString(), "Sell ZORB/QAV");
    EXPECT_EQ(s_prop("srvDexDetailsHash", "text").toString(), "0xC3E81F...7D2F16");
    EXPECT_EQ(s_prop("srvDexDetailsInitial", "text").toString(), "100.0 ZORB");
    // After the cancellation nothing is locked or expected any more, although 75.0 ZORB were
    // unsold just before it. The initial amount above still comes from the first event.
    EXPECT_EQ(s_prop("srvDexDetailsAmount", "text").toString(), "0.0 ZORB");
    EXPECT_EQ(s_prop("srvDexDetailsRemaining", "text").toString(), "0.0 QAV");
    EXPECT_EQ(s_prop("srvDexDetailsState", "text").toString(), "Cancelled");
    // The count can be there before the list has made its rows, so the third row is waited for
    // before the labels are read.
    ASSERT_TRUE(s_wait([] { return s_findVisible("srvDexDetailsEvent2") != nullptr; }));
    QStringList labels;
    for (int i = 0; i < 3; ++i)
        labels << s_findVisibleIn(s_findVisible(QString("srvDexDetailsEvent%1").arg(i)), "srvDexDetailsEventLabel")
                      ->property("text").toString();
    EXPECT_EQ(labels, (QStringList{"Order Created", "Market Fill", "Order Closed"}));
    EXPECT_EQ(s_findVisibleIn(s_findVisible("srvDexDetailsEvent1"), "srvDexDetailsEventHash")->property("text").toString(),
              "0x0F4D9A...A18F47");
    // The picture would otherwise show the popup while it is still loading.
    ASSERT_TRUE(s_wait([details] { return !details->property("loading").toBool(); }, 3000));
    s_shot("dex_order_details.png");

    // A summary row of the wallet's history: what was received is read before the
    // cancellation (200 - 150), not from its zero amounts.
    s_call(details, "show", {QVariantMap{{"orderRoot", ask}, {"side", "ask"}, {"baseToken", "ZORB"},
                                         {"quoteToken", "QAV"}, {"pair", "ZORB/QAV"}, {"filledAmount", "0"}},
                             "history"});
    ASSERT_TRUE(s_wait([] { return s_prop("srvDexDetailsReceive", "text").toString() == "50.0 QAV"; }))
        << s_prop("srvDexDetailsReceive", "text").toString().toStdString();

    // A queued operation has no root yet: nothing is asked and no events are shown.
    s_page->sent.clear();
    s_call(details, "show", {QVariantMap{{"hash", "q-1"}, {"isPending", true}, {"pendingStatus", "creating_queued"},
                                         {"side", "bid"}, {"baseToken", "ZORB"}, {"quoteToken", "QAV"}},
                             "active"});
    EXPECT_EQ(s_prop("srvDexDetailsHash", "text").toString(), "Queued");
    EXPECT_EQ(s_prop("srvDexDetailsTitle", "text").toString(), "Buy ZORB/QAV");
    EXPECT_TRUE(s_prop("srvDexDetailsNoEvents", "visible").toBool());
    for (const Sent& s : s_page->sent)
        EXPECT_NE(s.command, "ZyrGetSrvDexHistoryCommand");
    s_click("srvDexDetailsClose");
    EXPECT_FALSE(details->property("visible").toBool());
    // The fixture answers the history command, which the chart uses as well, so it must not stay
    // behind.
    s_page->node->removeFixture("srv_dex history");
}

TEST_F(DexScreen, QueuedRowShowsQueuedWithoutMenu)
{
    QObject* tabs = s_find("dexOrdersTabs");
    tabs->setProperty("currentTab", 1);
    tabs->setProperty("subTab", 0);
    // Lets the work started by the change of tab run before the pending orders are put in.
    QTest::qWait(50);
    // An order this wallet has placed but that still waits in the queue. It has a queue hash,
    // which takes the place of the order's hash in the row's name.
    ZyrPendingOrderInfo queued;
    queued.queueHash = "q-create-1";
    queued.status = "creating_queued";
    queued.tokenSell = "ZORB";
    queued.tokenBuy = "QAV";
    queued.amount = "3.0";
    queued.rate = "2.0";
    queued.side = "ask";
    queued.unit = "sell";
    queued.timestamp = QDateTime::currentSecsSinceEpoch();
    queued.targetTab = "active";
    // The same order one stage further. It differs in its hash and status alone, so what the two
    // rows show differently comes from the status.
    ZyrPendingOrderInfo mempool = queued;
    mempool.queueHash = "q-create-2";
    mempool.status = "creating";
    s_page->module->ordersWorker()->updatePendingOrders({queued, mempool});
    ASSERT_TRUE(s_wait([] { return s_findVisible("dexOrderRow_q-create-1") != nullptr; }));
    QQuickItem* row = s_findVisible("dexOrderRow_q-create-1");
    EXPECT_EQ(s_findVisibleIn(row, "dexOrderPendingAction")->property("text").toString(), "Queued");
    EXPECT_EQ(s_findVisibleIn(row, "dexOrderDate")->property("text").toString(), "Creating in queue");
    EXPECT_EQ(s_findVisibleIn(row, "dexOrderAction"), nullptr) << "no action on a queued row";
    EXPECT_FALSE(s_findVisibleIn(row, "dexOrderSettings")->isEnabled()) << "no menu on a queued row";
    QQuickItem* seen = s_findVisible("dexOrderRow_q-create-2");
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(s_findVisibleIn(seen, "dexOrderPendingAction")->property("text").toString(), "Mempool");
    // A queued row has its menu disabled, while a row already in the mempool offers it.
    EXPECT_TRUE(s_findVisibleIn(seen, "dexOrderSettings")->isEnabled());

    // The worker keeps pending orders until it is given a new list; an empty one removes both rows
    // for the tests that follow.
    s_page->module->ordersWorker()->updatePendingOrders({});
    tabs->setProperty("currentTab", 0);
}

// The orders asked for since the last clear: all of the pair's, and the wallet's own.
struct OrdersAsked {
    bool all = false;
    bool mine = false;
};
// Tells the two kinds of request apart by the `seller` parameter: without it the request is for
// the whole pair. A request for a seller other than "addrMine" counts as neither.
OrdersAsked s_ordersAsked()
{
    OrdersAsked asked;
    for (const Sent& s : s_page->sent) {
        if (s.command != "ZyrGetSrvDexOrdersCommand")
            continue;
        if (s.params.contains("seller"))
            asked.mine = asked.mine || s.params.value("seller") == "addrMine";
        else
            asked.all = true;
    }
    return asked;
}

TEST_F(DexScreen, WalletListsWaitForTheAddressAndFollowActivation)
{
    // No address yet: only the pair's orders; the wallet's come once its tokens arrive.
    s_page->wallet.address = "";
    // With an empty address a request for the wallet's orders would have no seller to name, so it
    // has to be held back and the pair's orders asked for alone.
    emit s_page->wallet.currentWalletChanged();
    EXPECT_TRUE(s_ordersAsked().all);
    EXPECT_FALSE(s_ordersAsked().mine);
    s_page->sent.clear();
    s_page->wallet.address = "addrMine";
    // The address is there by now, and this signal is what releases the request that was held
    // back.
    emit s_page->wallet.tokenModelChanged();
    EXPECT_TRUE(s_ordersAsked().mine);
    s_page->sent.clear();
    // The same signal again: the waiting request was used up by the first one, so the pair's
    // orders are not asked for a second time.
    emit s_page->wallet.tokenModelChanged();
    EXPECT_FALSE(s_ordersAsked().all) << "nothing was waiting for the address";

    // A deactivation answer: only the pair's orders; an activation: the wallet's again. A
    // failed answer changes nothing.
    s_page->wallet.status = "non-Active";
    emit s_page->wallet.rcvActivateOrDeactivateReply(routedAnswer(R"({"result":{"success":true,"cmd":"deactivate"}})"));
    EXPECT_TRUE(s_ordersAsked().all);
    EXPECT_FALSE(s_ordersAsked().mine);
    EXPECT_FALSE(s_prop("dexOrdersTabs", "walletIsActive").toBool());
    s_page->sent.clear();
    s_page->wallet.status = "Active";
    // The status already reads "Active" at this point. No request follows, so a failed answer must
    // not make the page look at the wallet again.
    emit s_page->wallet.rcvActivateOrDeactivateReply(routedAnswer(R"({"error":"wrong password","errorCode":1})"));
    EXPECT_TRUE(s_page->sent.isEmpty());
    // The answer arrives as a map: its text is no answer.
    emit s_page->wallet.rcvActivateOrDeactivateReply(QString(R"({"result":{"success":true,"cmd":"activate"}})"));
    EXPECT_TRUE(s_page->sent.isEmpty());
    // The same content as a routed answer is accepted: the wallet's orders are asked for and the
    // tab counts the wallet as active.
    emit s_page->wallet.rcvActivateOrDeactivateReply(routedAnswer(R"({"result":{"success":true,"cmd":"activate"}})"));
    EXPECT_TRUE(s_ordersAsked().mine);
    EXPECT_TRUE(s_prop("dexOrdersTabs", "walletIsActive").toBool());
}

TEST_F(DexScreen, CancelShowsTheLockedAmountAndAsksAgainAfterAFullBatch)
{
    const QString ask = "0xC3E81F06A7D2B49E5F1C83A0D6B27E94F05A3C18B7E2D69F40C1A85B3E7D2F16";
    QObject* tabs = s_find("dexOrdersTabs");
    // Tab 1 holds the wallet's orders, and its sub-tab 0 the active ones, whose rows offer Cancel.
    tabs->setProperty("currentTab", 1);
    tabs->setProperty("subTab", 0);
    ASSERT_TRUE(s_wait([&] { return s_findVisible("dexOrderRow_" + ask) != nullptr; }));
    QQuickItem* action = s_findVisibleIn(s_findVisible("dexOrderRow_" + ask), "dexOrderAction");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->property("text").toString(), "Cancel");
    QMetaObject::invokeMethod(action, "clicked");
    ASSERT_TRUE(s_wait([] { return s_prop("srvDexCancelPopup", "visible").toBool(); }));
    // The row's side is lower-case "ask": a sale of what the order locks, in the base token.
    EXPECT_EQ(s_prop("srvDexCancelPopupRow0", "text").toString(), "10.0 ZORB");
    s_page->txReplies.push_back(R"({"result":{"tx_hash":"0xREMOVED","success":true}})");
    s_click("srvDexCancelPopupConfirm");
    ASSERT_TRUE(s_wait([] { return s_prop("srvDexDonePopup", "visible").toBool(); }));
    // The removal has to carry the row's own token and side, not the direction the order form
    // happens to have.
    EXPECT_EQ(s_lastTx().command, "ZyrTxSrvDexOrderRemove");
    EXPECT_EQ(s_lastTx().params.value("token_sell").toString(), "ZORB");
    EXPECT_EQ(s_lastTx().params.value("side").toString(), "ask");
    s_click("srvDexDoneButton");

    // Cancel all: a side that answers a full 100 is asked again; the total counts every answer.
    s_page->sent.clear();
    // The ask side answers 100, a full batch, and is asked again; its second answer of 3 ends that
    // side. The bid side answers 2 at once, so the commands go ask, ask, bid and the total is 100
    // + 3 + 2 = 105.
    s_page->txReplies.push_back(R"({"result":[{"count":100,"command":"cancel_all","result":[{"tx":"0xC1"}]}]})");
    s_page->txReplies.push_back(R"({"result":[{"count":3,"command":"cancel_all","result":[{"tx":"0xC2"}]}]})");
    s_page->txReplies.push_back(R"({"result":[{"count":2,"command":"cancel_all","result":[{"tx":"0xC3"}]}]})");
    QObject* all = s_find("srvDexCancelAllPopup");
    s_call(all, "show", {QVariantMap{{"ordersCount", 105}, {"pairName", "ZORB/QAV"}, {"validatorFee", "0.05"},
                                     {"validatorFeeToken", "ZORB"}, {"networkFee", "0.01"}, {"networkFeeToken", "ZORB"}}});
    s_click("srvDexCancelAllPopupConfirm");
    ASSERT_TRUE(s_wait([] { return s_prop("srvDexDonePopup", "visible").toBool(); }, 5000));
    QStringList sides;
    for (const Sent& s : s_page->sent)
        if (s.command == "ZyrTxSrvDexCancelAll")
            sides << s.params.value("side").toString();
    EXPECT_EQ(sides, (QStringList{"ask", "ask", "bid"}));
    EXPECT_EQ(all->property("cancelledCount").toInt(), 105);
    s_click("srvDexDoneButton");
    tabs->setProperty("currentTab", 0);
}

TEST_F(DexScreen, MigratableOrderOffersMigrateAndCancel)
{
    // The tab asks the node first; the orders below stand for its answer.
    QObject* tabs = s_find("dexOrdersTabs");
    tabs->setProperty("currentTab", 1);
    tabs->setProperty("subTab", 2);
    QTest::qWait(50);
    // Two orders that differ in what the node allows. "migrate" gives a button that opens a menu
    // with both choices; "cancel_only" gives a plain Cancel button.
    s_page->module->ordersWorker()->updateMigrationOrders(R"({"ORDERS":[
        {"order_hash":"0xM1","availability":"migrate","sell_token":"ZORB","buy_token":"QAV","rate":"2.0",
         "amount":"4.0","proposed_amount":"4.0","network":"Dunmoor","owner_addr":"addrMine","created_unix":1700000000},
        {"order_hash":"0xM2","availability":"cancel_only","sell_token":"ZORB","buy_token":"QAV","rate":"2.0",
         "amount":"1.0","proposed_amount":"1.0","network":"Dunmoor","owner_addr":"addrMine","created_unix":1700000000}]})");
    ASSERT_TRUE(s_wait([] { return s_findVisible("dexOrderRow_0xM1") != nullptr; }));
    QQuickItem* onlyCancel = s_findVisibleIn(s_findVisible("dexOrderRow_0xM2"), "dexOrderAction");
    ASSERT_NE(onlyCancel, nullptr);
    EXPECT_EQ(onlyCancel->property("text").toString(), "Cancel");
    QQuickItem* action = s_findVisibleIn(s_findVisible("dexOrderRow_0xM1"), "dexOrderAction");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->property("text").toString(), "Action");
    // Each choice of the menu opens its popup.
    const std::pair<QString, QString> choices[] = {{"dexMigrationMenuCancel", "srvDexLegacyCancelPopup"},
                                                   {"dexMigrationMenuMigrate", "srvDexMigratePopup"}};
    for (const auto& [item, popup] : choices) {
        QMetaObject::invokeMethod(action, "clicked");
        ASSERT_TRUE(s_wait([] { return s_prop("dexMigrationMenu", "visible").toBool(); }));
        // Emitting `triggered` runs the choice without a real click, so the menu is hidden by hand
        // afterwards to make the next opening visible to the wait.
        QMetaObject::invokeMethod(s_find(item), "triggered");
        s_find("dexMigrationMenu")->setProperty("visible", false);
        // The init-capture copies the name, as a lambda could not capture a structured binding
        // itself before C++20.
        ASSERT_TRUE(s_wait([name = popup] { return s_prop(name, "visible").toBool(); })) << popup.toStdString();
        // Both popups name their back button after themselves. Closing the first keeps it from
        // lying over the second.
        s_click(popup + "Back");
    }
    // Takes the two made-up orders out of the worker again, as it outlives this test.
    s_page->module->ordersWorker()->clearMigrationOrders();
    tabs->setProperty("currentTab", 0);
}

}  // namespace

namespace {

// The visible children of `container` named with `prefix` lie within its width and do not
// overlap one another; a text's painted width stays within its own box.
void s_expectLaidOut(QQuickItem* container, const QString& prefix)
{
    // Positions are compared in the container's own coordinates, so this looks at direct children
    // and not at deeper items. A failed check here ends the helper but not the test.
    ASSERT_NE(container, nullptr) << prefix.toStdString();
    QList<QRectF> boxes;
    QStringList names;
    for (QQuickItem* child : container->childItems()) {
        // Items of other names, hidden ones and those without width take no room in the layout.
        if (!child->isVisible() || !child->objectName().startsWith(prefix) || child->width() <= 0)
            continue;
        const QRectF box(child->x(), child->y(), child->width(), child->height());
        // Half a pixel of tolerance covers fractional positions.
        EXPECT_LE(box.right(), container->width() + 0.5) << child->objectName().toStdString() << " sticks out";
        // Only an item that has this property, such as a text, gives a valid value; other items
        // skip the check.
        const QVariant painted = child->property("paintedWidth");
        if (painted.isValid()) {
            EXPECT_LE(painted.toReal(), child->width() + 0.5) << child->objectName().toStdString() << " overflows its box";
        }
        for (int i = 0; i < boxes.size(); ++i) {
            // The earlier box is shrunk by half a pixel on each side: one that ends at 100.3 is
            // taken to end at 99.8 and does not clash with a neighbour starting at 100. Comparing
            // with the earlier boxes covers each pair once.
            EXPECT_FALSE(boxes[i].adjusted(0.5, 0.5, -0.5, -0.5).intersects(box))
                << child->objectName().toStdString() << " overlaps " << names[i].toStdString();
        }
        boxes << box;
        names << child->objectName();
    }
}

// Last: both layouts render the page; each frame is kept beside the test for a look.
// The pair's service fee (0.1 % of what is paid) is in the form's total, in the confirmation and
// in what the approval shows: the same figure in the same token all the way.
TEST_F(DexScreen, TotalsCarryTheServiceFeeToTheApproval)
{
    // The worker that holds the pair's service fee. The totals below are wrong until its fee has
    // arrived, so that is waited for first.
    QObject* pairs = s_page->module->property("pairsWorker").value<QObject*>();
    ASSERT_NE(pairs, nullptr);
    ASSERT_TRUE(s_wait([pairs] { return pairs->property("feeAmount").toString() == "0.1"; }));
    // The fee is a percentage of what is paid, so it is counted in the paid token and changes
    // token when the direction is swapped.
    ASSERT_EQ(pairs->property("feeType").toString(), "input_pct");

    // Market: 10 QAV pays 0.01 QAV of service fee; the fees of the network are in ZORB.
    setRate("2.5");
    EXPECT_EQ(s_prop("dexTotal", "text").toString(), "Total -");
    s_call(form, "setPay", {"10"});
    // 0.1 % of 10 QAV is 0.01, giving 10.01 QAV. The network fee of 0.01 and the validator fee of
    // 0.05 make 0.06 ZORB, which stays a separate term because the token differs.
    EXPECT_EQ(s_prop("dexTotal", "text").toString(), "Total 10.01 QAV + 0.06 ZORB");
    const auto rowValue = [](const char* name) { return s_prop(name, "value").toString(); };
    // The breakdown's rows may not exist until it is opened, so the test waits for one of them
    // before reading their values.
    form->setProperty("totalExpanded", true);
    ASSERT_TRUE(s_wait([] { return s_find("dexTotalTokens") != nullptr; }));
    EXPECT_EQ(rowValue("dexTotalTokens"), "10.0 QAV");
    EXPECT_EQ(rowValue("dexTotalNetworkFee"), "0.01 ZORB");
    EXPECT_EQ(rowValue("dexTotalServiceFee"), QStringLiteral("\u2264 0.01 QAV"));
    EXPECT_EQ(rowValue("dexTotalValidatorFee"), "0.05 ZORB");
    s_shot("dex_form_total.png");
    form->setProperty("totalExpanded", false);
    // Paying ZORB, every fee is in the paid token.
    s_click("dexSwapButton");
    s_call(form, "setPay", {"4"});
    // One token, one sum: 4 + 0.004 service fee + 0.01 + 0.05 = 4.064.
    EXPECT_EQ(s_prop("dexTotal", "text").toString(), "Total 4.064 ZORB");
    s_click("dexSwapButton");

    // By hash: an ask of 10 ZORB at 2.0 QAV with a minimum fill of 20 %.
    const QString hash = "0x8E2D4A6C1B3F5E7092A4C6E8B0D2F4A6C8E0B2D4F6A8C0E2B4D6F8A0C2E4B6D8";
    // The order sells 10.0 ZORB for 20.0 QAV at 2.0. Its minimum fill of 20 % is 2.0 ZORB, so the
    // minimum button has to fill in 2.0 to receive and 4.0 QAV to pay.
    const QVariantMap order{{"hash", hash}, {"price", "2.0"}, {"amount", "20.0"}, {"valueSell", "10.0"},
                            {"filled", "0"}, {"side", "ask"}, {"baseToken", "ZORB"}, {"quoteToken", "QAV"},
                            {"minFillPolicy", "min_percent"}, {"minFillValue", "2.0"}, {"minFillPct", 20}};
    s_call(form, "setOrderForPurchase", {order});
    // The rate is the order's, not the market's.
    EXPECT_EQ(s_prop("dexRateLine", "text").toString(), "Rate: 1 ZORB = 2.0 QAV");
    QQuickItem* min = s_findVisible("dexMinButton");
    ASSERT_NE(min, nullptr);
    QMetaObject::invokeMethod(min, "clicked");
    EXPECT_EQ(form->property("receiveAmount").toString(), "2.0");
    EXPECT_EQ(form->property("payAmount").toString(), "4.0");
    // Typing the amount to receive works the payment out at the order's rate: 5 * 2.0 = 10.0 QAV.
    // At the market's 2.5 it would be 12.5.
    s_call(form, "setReceive", {"5"});
    ASSERT_EQ(form->property("payAmount").toString(), "10.0");
    EXPECT_EQ(s_prop("dexTotal", "text").toString(), "Total 10.01 QAV + 0.06 ZORB");

    s_click("dexSubmit");
    QObject* popup = s_find("srvDexByHashConfirmPopup");
    ASSERT_TRUE(s_wait([popup] { return popup->property("visible").toBool(); }));
    EXPECT_EQ(s_prop("srvDexByHashConfirmPopupTotalFee", "text").toString(),
              QStringLiteral("0.06 ZORB + \u2264 0.01 QAV"));
    popup->setProperty("feeExpanded", true);
    ASSERT_TRUE(s_wait([] { return s_find("srvDexByHashConfirmPopupServiceFee") != nullptr; }));
    EXPECT_EQ(s_prop("srvDexByHashConfirmPopupServiceFee", "value").toString(), QStringLiteral("\u2264 0.01 QAV"));
    EXPECT_EQ(s_prop("srvDexByHashConfirmPopupNetworkFee", "value").toString(), "0.01 ZORB");
    EXPECT_EQ(s_prop("srvDexByHashConfirmPopupValidatorFee", "value").toString(), "0.05 ZORB");
    s_shot("dex_by_hash_popup.png");
    // The hash: copied whole, and its page in the explorer on the popup's network.
    s_click("srvDexByHashConfirmPopupCopyHash");
    EXPECT_EQ(s_page->app.clipboard, hash);
    EXPECT_EQ(s_prop("srvDexByHashConfirmPopupNotice", "text").toString(), "Hash copied");
    EXPECT_EQ(s_call(popup, "explorerUrl").toString(), "https://scan.invalid/datum-details/" + hash + "?net=Dunmoor");

    // No answer is queued, so the command is recorded and stays open. That is enough to look at
    // its parameters.
    s_click("srvDexByHashConfirmPopupConfirm");
    ASSERT_TRUE(s_wait([] { return !s_lastTx().command.isEmpty(); }));
    const Sent tx = s_lastTx();
    // The command carries the plain figure; the "≤" belongs to the texts of the form and the
    // popup.
    EXPECT_EQ(tx.params.value("service_fee").toString(), "0.01");
    EXPECT_EQ(tx.params.value("service_fee_token").toString(), "QAV");
    // What the approval shows of it.
    CommandExecution::OperationContext context;
    context.commandName = tx.command.toStdString();
    // The parameters the page really sent go through the program's own formatter, so a name that
    // the page and the approval spell differently would show up as a missing row.
    context.effectiveParams = Zyr::toParamMap(tx.params);
    context.nativeTicker = "ZORB";
    QMap<QString, QString> shown;
    for (const QVariant& row : ZyrUIFormatterFactory::instance()->format(tx.command, context).value("body").toList()) {
        const QVariantMap r = row.toMap();
        shown.insert(r.value("name").toString(), r.value("info").toString() + " " + r.value("additionalInfo").toString());
    }
    EXPECT_EQ(shown.value("Service fee:"), "0.01 QAV") << tx.command.toStdString();
    EXPECT_EQ(shown.value("Validator fee:"), "0.05 ZORB");
    // The open command is never answered, so the popup does not close by itself.
    QMetaObject::invokeMethod(popup, "hide");
    s_call(form, "setOrderType", {0});

    // A market confirmation with leftover and a rate cap carries both notes; a service fee in
    // the network-fee token is counted into the total fee.
    QObject* market = s_find("srvDexMarketConfirmPopup");
    // Made-up data given straight to the popup, with the service fee in ZORB like the other fees.
    // They then add up to one figure, 0.01 + 0.05 + 0.2 = 0.26 ZORB, where a fee in QAV would be
    // listed apart.
    const QVariantMap marketData{{"tokenSell", "QAV"}, {"tokenBuy", "ZORB"}, {"amountSell", "10.0"}, {"amountBuy", "4.0"},
                                 {"rate", "2.5"}, {"networkFee", "0.01"}, {"networkFeeToken", "ZORB"},
                                 {"validatorFee", "0.05"}, {"validatorFeeToken", "ZORB"}, {"serviceFee", "0.2"},
                                 {"serviceFeeToken", "ZORB"}, {"baseToken", "ZORB"}, {"quoteToken", "QAV"},
                                 {"leftoverEnabled", true}, {"leftoverRate", "2.5"}, {"rateCapEnabled", true},
                                 {"rateCap", "2.6"}};
    QMetaObject::invokeMethod(market, "show", Q_ARG(QVariant, marketData));
    ASSERT_TRUE(s_wait([market] { return market->property("visible").toBool(); }));
    EXPECT_EQ(s_prop("srvDexMarketConfirmPopupTotalFee", "text").toString(), "0.26 ZORB");
    EXPECT_EQ(s_prop("srvDexMarketConfirmPopupNote0", "text").toString(),
              "If there are no matching orders on the market, a new order will be created at the specified rate");
    EXPECT_EQ(s_prop("srvDexMarketConfirmPopupNote1", "text").toString(),
              "Only orders with rate greater than or equal to this value will be used during execution");
    QMetaObject::invokeMethod(market, "hide");
}

// Amounts whose totals pass the largest amount (2^256 - 1 mivanto) are refused at submit with
// their message in both layouts, never taken as the wrapped small sum: the payment with its
// service fee, the fee token's payment with its fees, and a fee in the fee token past it.
TEST_F(DexScreen, TotalsPastTheLargestAmountAreRefusedInBothLayouts)
{
    // 2^256 - 1 written with 18 decimals. It still fits by itself, so each row below passes the
    // limit through what is added to it or worked out from it.
    const QString maxCoins = "115792089237316195423570985008687907853269984665640564039457.584007913129639935";
    setRate("2.5");
    QObject* loader = s_find("dexLoader");
    for (const char* layout : {"qrc:/horizontal/Dex/ZyrDexTab.qml", "qrc:/vertical/Dex/ZyrDexScreen.qml"}) {
        SCOPED_TRACE(layout);
        loader->setProperty("source", QUrl(layout));
        QTest::qWait(300);  // the page it replaced goes first
        const bool compact = QString(layout).contains("vertical");
        ASSERT_TRUE(s_wait([compact] {
            // dexTabCompact exists in the vertical layout alone, so finding it shows that the form
            // belongs to the new page and not to the one being replaced.
            return s_find("dexCreateOrder") != nullptr && (!compact || s_find("dexTabCompact") != nullptr);
        }));
        // The form SetUp found went away with the page it belonged to.
        form = s_find("dexCreateOrder");
        // One way to pass the limit: the order type, whether the fee token is paid, and which
        // amounts are typed. Either `pay` or `receive` is filled, never both.
        struct Row {
            const char* what;
            int orderType;
            bool payFeeToken;
            QString pay;
            QString validatorFee;
            QString receive;  // typed instead of the payment, which is worked out from it
        } rows[] = {
            {"market payment and its service fee", 0, false, maxCoins, "0.05", ""},
            {"the fee token's payment and its fees", 0, true, maxCoins, "0.05", ""},
            {"a validator fee past the largest amount", 1, false, "10.0", maxCoins, ""},
            {"a payment worked out from the amount received", 0, false, "", "0.05", maxCoins},
        };
        for (const Row& r : rows) {
            SCOPED_TRACE(r.what);
            s_call(form, "setOrderType", {r.orderType});
            form->setProperty("payToken", r.payFeeToken ? "ZORB" : "QAV");
            form->setProperty("receiveToken", r.payFeeToken ? "QAV" : "ZORB");
            // A limit order needs a price as well; without one the refusal could have another
            // cause.
            if (r.orderType == 1)
                form->setProperty("priceValue", "2.0");
            // Set before the amount, so that the form already counts with this fee when the amount
            // arrives. In the third row the fee is the largest amount, and the network fee of 0.01
            // takes the sum past it.
            form->setProperty("selectedFee", r.validatorFee);
            if (r.receive.isEmpty())
                s_call(form, "setPay", {r.pay});
            else
                s_call(form, "setReceive", {r.receive});
            // Emptied before the click, so the message of the row before cannot pass for this
            // one's.
            form->setProperty("notice", "");
            s_page->sent.clear();
            s_click("dexSubmit");
            // Read straight after the click: the refusal is made by the form itself, with no
            // answer to wait for.
            EXPECT_EQ(form->property("notice").toString(), "The amount is too large");
            EXPECT_TRUE(s_lastTx().command.isEmpty());
        }
        s_shot(compact ? "dex_too_large_vertical.png" : "dex_too_large_horizontal.png");
        // Puts the wallet's fee back and clears the amount, so that nothing of the last row is
        // left in the form.
        form->setProperty("selectedFee", "0.05");
        s_call(form, "setPay", {""});
    }
    // The tests that follow expect the horizontal page. Waiting for the compact tab to be gone
    // makes sure the vertical one is no longer found.
    loader->setProperty("source", QUrl("qrc:/horizontal/Dex/ZyrDexTab.qml"));
    QTest::qWait(300);
    ASSERT_TRUE(s_wait([] { return s_find("dexCreateOrder") != nullptr && s_find("dexTabCompact") == nullptr; }));
}

// Defined last because it leaves the vertical layout and a 480 px window behind, which no later
// test would expect.
TEST_F(DexScreen, ZzBothLayoutsRender)
{
    // Saves the picture and gives the number of different colours found at every ninth pixel both
    // ways. A blank or one-coloured window stays at one or two, so more than 8 means that
    // something was drawn.
    const auto shot = [](const QString& name) {
        QTest::qWait(300);
        const QImage image = s_page->window->grabWindow();
        EXPECT_FALSE(image.isNull());
        image.save((s_shotsDir.isEmpty() ? QDir::currentPath() : s_shotsDir) + "/" + name);
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 9)
            for (int x = 0; x < image.width(); x += 9)
                colours.insert(image.pixel(x, y));
        return colours.size();
    };
    if (!s_shotsDir.isEmpty()) {
        // Two days of hourly candles for the chart's picture, on a fixed walk.
        QJsonArray candles;
        double close = 2.0;
        // Rounds the present down to the full hour and goes back 47 hours, so the 48th candle is
        // that of the current hour.
        const qint64 start = QDateTime::currentSecsSinceEpoch() / 3600 * 3600 - 47 * 3600;
        for (int i = 0; i < 48; ++i) {
            const double open = close;
            // A walk without random numbers, so each run draws the same shape. One step is at most
            // about 6 %; the first takes 2.0 * (1 + 0 - 0.02) = 1.96.
            close = open * (1.0 + 0.04 * std::sin(i * 0.7) + 0.01 * ((i * 7) % 5 - 2));
            const auto text = [](double v) { return QString::number(v, 'f', 4); };
            // The high lies 1 % above the larger of open and close and the low 1 % below the
            // smaller, so each candle is valid and has wicks.
            candles.append(QJsonObject{{"ts", start + i * 3600}, {"open", text(open)},
                                       {"high", text(std::max(open, close) * 1.01)}, {"low", text(std::min(open, close) * 0.99)},
                                       {"close", text(close)}, {"volume_base", text(5 + (i * 13) % 17)},
                                       {"volume_quote", text((5 + (i * 13) % 17) * close)}, {"trades", 2}});
        }
        s_page->node->setFixture("srv_dex history",
                                 QJsonObject{{"result", QJsonObject{{"pair", "ZORB/QAV"}, {"bucket", 3600}, {"ohlc", candles}}}});
        // Asked for by hand, because the module's scheduler runs nothing here.
        s_page->module->requestChartHistory("1H");
        QTest::qWait(3000);
    }
    EXPECT_GT(shot("dex_page_horizontal.png"), 8);
    QObject* loader = s_find("dexLoader");
    loader->setProperty("source", QUrl("qrc:/vertical/Dex/ZyrDexScreen.qml"));
    ASSERT_TRUE(s_wait([] { return s_find("dexTabCompact") != nullptr; }));
    // The layout has to report itself as compact, and the pair has to come through the change
    // because the module was kept.
    EXPECT_TRUE(s_wait([] { return s_findVisible("dexScreen") && s_findVisible("dexScreen")->property("compact").toBool(); }));
    EXPECT_TRUE(s_wait([] { return s_prop("dexPairText", "text").toString() == "ZORB/QAV"; }));
    // Narrowed after the page is there, so the layout has to adapt to a change of width.
    s_page->window->setWidth(480);
    if (!s_shotsDir.isEmpty())
        QTest::qWait(3000);
    // The wait inside `shot` also gives the narrowed page time to settle before the positions
    // below are measured.
    EXPECT_GT(shot("dex_page_vertical.png"), 8);
    s_page->node->removeFixture("srv_dex history");
    // The chart's buttons wrap and the figures take their own line.
    s_expectLaidOut(s_findVisible("dexChartToolBar"), "dex");
    // The button's parent is the line that also holds the other items of the header, and those are
    // what must not overlap.
    s_expectLaidOut(s_findVisible("dexPairButton")->parentItem(), "dex");
    // At 480 px the order tabs wrap their buttons and lay a row out on two lines.
    QQuickItem* tabs = s_findVisible("dexOrdersTabs");
    ASSERT_NE(tabs, nullptr);
    // Shows that the tabs took on the narrow width; the checks after this would say nothing at the
    // old one.
    ASSERT_LT(tabs->width(), 480);
    QQuickItem* header = s_findVisible("dexOrdersHeader");
    s_expectLaidOut(header, "dex");
    ASSERT_TRUE(s_wait([] { return s_findVisible("dexOrderPair") != nullptr; }));
    // The parent of the pair's cell is the row's container, whose children are the cells to check.
    QQuickItem* row = s_findVisible("dexOrderPair")->parentItem();
    s_expectLaidOut(row, "dexOrder");
    for (QQuickItem* cell : row->childItems()) {
        // Cells without a `truncated` property are no texts and are passed over.
        if (cell->isVisible() && cell->property("truncated").isValid()) {
            EXPECT_FALSE(cell->property("truncated").toBool()) << cell->objectName().toStdString() << " is cut short";
        }
    }
}

}  // namespace
