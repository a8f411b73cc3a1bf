// The DEX page in the horizontal layout, offscreen, with the real DEX module on the fake node:
// read commands run against the node through the application's command client; transaction
// commands are recorded and answered in the shapes the command path gives. Found by object
// names and checked by texts.
#include "app/commands/xchange/register_xchange_commands.h"
#include "app/core/zyr_module_host.h"
#include "app/json/coin_calculator.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/dexchart/zyr_candle_engine.h"
#include "app/ui/dexchart/zyr_srv_dex_chart_worker.h"
#include "app/ui/srv_dex/zyr_module_srv_dex.h"
#include "app/ui/srv_dex/zyr_srv_dex_orders_worker.h"
#include "dex_screen/dex_screen_stubs.h"
#include "qml_test_util.h"
#include "tests/app/ui/srv_dex/srv_dex_test_host.h"
#include "tests/app/commands/network/network_test_util.h"

#include <gtest/gtest.h>

#include <QColor>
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
#include <QQuickWindow>
#include <QStandardItemModel>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>

namespace {

using Host = SrvDexTestHost;

struct Sent {
    QString command;
    QVariantMap params;
};

// One page for the whole suite, as the program keeps one module.
struct Page {
    std::unique_ptr<ZyrFakeNode> node;
    std::unique_ptr<QQmlApplicationEngine> engine;
    std::unique_ptr<Host> host;
    std::unique_ptr<ZyrModuleSrvDex> module;
    DexWalletStub wallet;
    DexControllerStub controller;
    DexAppStub app;
    QStandardItemModel networks;
    QList<Sent> sent;
    std::deque<QByteArray> txReplies;  // answered in order; none left: no answer (awaiting approval)
    QQuickWindow* window = nullptr;
};

Page* s_page = nullptr;

bool s_wait(const std::function<bool()>& done, int ms = 8000)
{
    return zyrQmlWait(done, ms);
}

// By object name: objects of the window's tree first, then the items (delegates, popups).
QObject* s_find(const QString& name)
{
    QQuickWindow* w = s_page->window;
    if (!w)
        return nullptr;
    if (QObject* o = w->findChild<QObject*>(name))
        return o;
    QQuickItem* root = w->contentItem();
    while (root && root->parentItem())
        root = root->parentItem();
    return zyrQmlFindItem(root, name);
}

QVariant s_prop(const QString& object, const char* property)
{
    QObject* o = s_find(object);
    return o ? o->property(property) : QVariant();
}

QVariant s_call(QObject* o, const char* method, QVariantList args = {})
{
    QVariant result;
    QGenericArgument a[3];
    for (int i = 0; i < args.size() && i < 3; ++i)
        a[i] = Q_ARG(QVariant, args[i]);
    EXPECT_TRUE(QMetaObject::invokeMethod(o, method, Q_RETURN_ARG(QVariant, result), a[0], a[1], a[2])) << method;
    return result;
}

void s_click(const QString& name)
{
    QObject* o = s_find(name);
    ASSERT_NE(o, nullptr) << name.toStdString();
    ASSERT_TRUE(QMetaObject::invokeMethod(o, "clicked")) << name.toStdString();
}

// The first visible item of that name (delegates repeat their names).
QQuickItem* s_findVisibleIn(QQuickItem* root, const QString& name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = s_findVisibleIn(child, name))
            return found;
    return nullptr;
}

QQuickItem* s_findVisible(const QString& name)
{
    QQuickItem* root = s_page->window ? s_page->window->contentItem() : nullptr;
    while (root && root->parentItem())
        root = root->parentItem();
    return s_findVisibleIn(root, name);
}

Sent s_lastTx()
{
    for (auto it = s_page->sent.crbegin(); it != s_page->sent.crend(); ++it)
        if (it->command.startsWith(QLatin1String("ZyrTx")))
            return *it;
    return {};
}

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
    const QVariant t = root->property("text");
    if (t.isValid() && root->property("visible").toBool())
        out << t.toString();
    if (auto* item = qobject_cast<QQuickItem*>(root))
        for (QQuickItem* child : item->childItems())
            out << s_texts(child);
    return out;
}

class DexScreen : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_page = new Page;
        Page& p = *s_page;
        p.node = std::make_unique<ZyrFakeNode>();
        p.node->allowUnknownCommands();  // market statistics and spread have no default fixture
        ZyrCommandClient::setTransport([](const QString& c, const QVariantMap& params, ZyrCommandClient::Session,
                                          std::function<void(const QVariant&)> reply,
                                          std::function<void(int, const QString&)>) {
            s_page->sent.append({c, params});
            if (c.startsWith(QLatin1String("ZyrTx"))) {
                if (s_page->txReplies.empty())
                    return;
                const QByteArray answer = s_page->txReplies.front();
                s_page->txReplies.pop_front();
                QTimer::singleShot(0, [reply, answer] { reply(QVariant(answer)); });
                return;
            }
            QVariantMap asked = params;
            // The wallet's address, which the data manager gives the module in the program.
            if (c == QLatin1String("ZyrGetSrvDexPurchaseAutoDryRunCommand") && !asked.contains("wallet_address"))
                asked.insert("wallet_address", s_page->wallet.address);
            const std::string json =
                QJsonDocument(QJsonObject::fromVariantMap(asked)).toJson(QJsonDocument::Compact).toStdString();
            reply(QVariant(QByteArray::fromStdString(
                NetworkCommandTest::run(c.toStdString(), json, s_page->node->url()))));
        });
        ZyrCoinCalculator::registerQmlType();
        registerXchangeCommands(ZyrWorkerFactory::instance());  // the migration orders' list
        p.networks.setItemRoleNames({{Qt::UserRole + 1, "networkName"}, {Qt::UserRole + 2, "networkState"}});
        auto* row = new QStandardItem;
        row->setData(QStringLiteral("Dunmoor"), Qt::UserRole + 1);
        row->setData(QStringLiteral("NET_STATE_ONLINE"), Qt::UserRole + 2);
        p.networks.appendRow(row);

        p.engine = std::make_unique<QQmlApplicationEngine>();
        QQmlContext* context = p.engine->rootContext();
        context->setContextProperty(QStringLiteral("pt"), 1.0);
        context->setContextProperty(QStringLiteral("dexChartWebEnabled"), false);
        context->setContextProperty(QStringLiteral("walletModule"), &p.wallet);
        context->setContextProperty(QStringLiteral("modulesController"), &p.controller);
        context->setContextProperty(QStringLiteral("app"), &p.app);
        context->setContextProperty(QStringLiteral("networkModel"), &p.networks);
        p.host = std::make_unique<Host>(p.engine.get());
        p.module = std::make_unique<ZyrModuleSrvDex>(p.host.get());
        p.module->setScheduler([](int, std::function<void()>) {});
        p.engine->loadData(R"(import QtQuick
            import QtQuick.Window
            Window { width: 1400; height: 1700; visible: true
                Loader { objectName: "dexLoader"; anchors.fill: parent; source: "qrc:/horizontal/Dex/ZyrDexTab.qml" } })");
        ASSERT_FALSE(p.engine->rootObjects().isEmpty());
        p.window = qobject_cast<QQuickWindow*>(p.engine->rootObjects().first());
        ASSERT_TRUE(s_wait([] { return s_find("dexScreen") != nullptr; }));
        ASSERT_TRUE(s_wait([] { return s_page->module->displayText() == QLatin1String("ZORB/QAV"); }));
    }
    static void TearDownTestSuite()
    {
        ZyrCommandClient::setTransport({});
        // The page goes first, while the objects it reads still exist.
        s_page->engine.reset();
        delete s_page;
        s_page = nullptr;
    }
    void SetUp() override
    {
        s_page->sent.clear();
        s_page->txReplies.clear();
        form = s_find("dexCreateOrder");
        ASSERT_NE(form, nullptr);
        s_call(form, "setOrderType", {0});
        form->setProperty("payToken", "QAV");
        form->setProperty("receiveToken", "ZORB");
        form->setProperty("isSwapped", false);
        form->setProperty("notice", "");
    }
    // The module's rate becomes `close` (the newest candle's close).
    static void setRate(const char* close)
    {
        const QJsonObject candle{{"ts", 1700000000}, {"open", close}, {"high", close}, {"low", close},
                                 {"close", close}, {"volume", "1.0"}};
        s_page->module->candleEngine()->ingestOhlcResponse(QJsonArray{candle}, 0);
    }
    QObject* form = nullptr;
};

TEST_F(DexScreen, FrameWithoutPairAndReadiness)
{
    EXPECT_EQ(s_page->module->networkFilter(), "Dunmoor") << "the network selector sets the module's network";
    EXPECT_EQ(s_prop("dexPairText", "text").toString(), "ZORB/QAV");
    s_page->module->clearAllData();
    ASSERT_TRUE(s_wait([] { return s_prop("dexPairText", "text").toString() == "Select pair"; }));
    for (const char* name : {"dexStatPrice", "dexStatChange", "dexStatMax", "dexStatMin", "dexStatVolume"})
        EXPECT_EQ(s_prop(name, "text").toString(), "---") << name;

    QObject* page = s_find("dexScreen");
    EXPECT_TRUE(page->property("isDexReady").toBool());
    s_setNetworkState("NET_STATE_RESYNC_CHAINS");
    ASSERT_TRUE(s_wait([page] { return page->property("networkState") == "NET_STATE_RESYNC_CHAINS"; }));
    EXPECT_TRUE(page->property("isNetworkDexReady").toBool());
    EXPECT_FALSE(page->property("isDexReady").toBool());
    s_setNetworkState("NET_STATE_ONLINE");
    ASSERT_TRUE(s_wait([page] { return page->property("isDexReady").toBool(); }));
    s_page->module->setCurrentPair("ZORB", "QAV", "Dunmoor");
    ASSERT_TRUE(s_wait([] { return s_prop("dexPairText", "text").toString() == "ZORB/QAV"; }));
}

TEST_F(DexScreen, MarketAmountsFollowTheRateAndSwapClears)
{
    setRate("2.5");
    ASSERT_EQ(s_page->module->currentPrice(), "2.50000000");
    s_call(form, "setPay", {"10"});
    EXPECT_EQ(form->property("receiveAmount").toString(), "4.0");
    EXPECT_TRUE(form->property("isReceiveEstimateWarning").toBool());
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
    s_click("dexPricePlus");
    EXPECT_EQ(form->property("priceValue").toString(), "0.0052");
    form->setProperty("priceValue", "0.0005");
    s_click("dexPriceMinus");
    EXPECT_EQ(form->property("priceValue").toString(), "0.0");

    // Paying the fee token: the balance less the network fee 0.01 and validator fee 0.05.
    form->setProperty("priceValue", "2.0");
    s_click("dexSwapButton");
    ASSERT_EQ(form->property("payToken").toString(), "ZORB");
    s_click("dexMaxButton");
    EXPECT_EQ(form->property("payAmount").toString(), "99.94");
}

TEST_F(DexScreen, MarketOrderRunsTheDryRunFirst)
{
    setRate("2.5");
    s_call(form, "setPay", {"10"});
    s_page->node->setFixture("srv_dex purchase_auto", QJsonDocument::fromJson(R"({"result":{"sell":"10.0"}})").object());
    s_click("dexSubmit");
    ASSERT_TRUE(s_wait([this] { return !form->property("isLoading").toBool(); }));
    EXPECT_EQ(form->property("notice").toString(), "Dry-run did not return expected amount");
    EXPECT_FALSE(s_prop("srvDexMarketConfirmPopup", "visible").toBool());
    EXPECT_TRUE(s_lastTx().command.isEmpty()) << "nothing is bought by a dry run";

    s_page->node->setFixture("srv_dex purchase_auto",
                             QJsonDocument::fromJson(R"({"result":{"buy":"3.9","sell":"10.0","orders":2,
                                 "matches":[{"rate":"2.5"},{"rate":"2.6"}]}})").object());
    s_click("dexSubmit");
    ASSERT_TRUE(s_wait([] { return s_prop("srvDexMarketConfirmPopup", "visible").toBool(); }));
    const QStringList texts = s_texts(s_find("srvDexMarketConfirmPopup")->property("contentItem").value<QObject*>());
    EXPECT_TRUE(texts.contains("3.9 ZORB")) << texts.join("|").toStdString();
    EXPECT_TRUE(texts.contains("Market Buy Order")) << texts.join("|").toStdString();
    s_page->txReplies.push_back(R"({"result":{"tx_hash":"0xBOUGHT","success":true}})");
    s_click("srvDexMarketConfirmPopupConfirm");
    ASSERT_TRUE(s_wait([] { return s_prop("srvDexDonePopup", "visible").toBool(); }));
    EXPECT_EQ(s_lastTx().command, "ZyrTxSrvDexPurchaseAuto");
    EXPECT_EQ(s_lastTx().params.value("value").toString(), "10.0") << "the amount asked, not the dry run's";
    EXPECT_EQ(s_prop("srvDexDoneTitle", "text").toString(), "Trade Executed\nSuccessfully!");
    s_click("srvDexDoneButton");
    s_page->node->removeFixture("srv_dex purchase_auto");
}

TEST_F(DexScreen, LimitOrderSellingTheQuoteTokenIsABid)
{
    s_call(form, "setOrderType", {1});
    form->setProperty("priceValue", "2.0");
    s_call(form, "setPay", {"10"});
    s_click("dexSubmit");
    ASSERT_TRUE(s_wait([] { return s_prop("srvDexLimitConfirmPopup", "visible").toBool(); }));
    // No answer yet: the approval is pending; declining it leaves the popup ready again.
    s_click("srvDexLimitConfirmPopupConfirm");
    const Sent tx = s_lastTx();
    EXPECT_EQ(tx.command, "ZyrTxSrvDexOrderCreate");
    EXPECT_EQ(tx.params.value("side").toString(), "bid");
    EXPECT_EQ(tx.params.value("token_sell").toString(), "QAV");
    EXPECT_EQ(tx.params.value("rate").toString(), "2.0");
    EXPECT_TRUE(s_prop("srvDexLimitConfirmPopup", "isLoading").toBool());
    emit s_page->controller.operationApproved(false);
    EXPECT_FALSE(s_prop("srvDexLimitConfirmPopup", "isLoading").toBool());
    EXPECT_TRUE(s_prop("srvDexLimitConfirmPopup", "visible").toBool());
    EXPECT_TRUE(s_prop("srvDexLimitConfirmPopupConfirm", "enabled").toBool());
    s_click("srvDexLimitConfirmPopupBack");
}

TEST_F(DexScreen, CancelAllWhereAskFailsAndBidSucceeds)
{
    QObject* popup = s_find("srvDexCancelAllPopup");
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
    s_page->wallet.address = seller;
    emit s_page->wallet.currentWalletChanged();
    QObject* tabs = s_find("dexOrdersTabs");
    tabs->setProperty("currentTab", 0);
    s_page->module->requestAllOrders();
    ASSERT_TRUE(s_wait([] { return s_find("dexOrderAction") != nullptr; }));
    QObject* action = s_find("dexOrderAction");
    EXPECT_EQ(action->property("text").toString(), "Purchase");
    QMetaObject::invokeMethod(action, "clicked");
    EXPECT_NE(form->property("orderType").toInt(), 2) << "one's own order is not loaded for purchase";

    s_page->wallet.address = "addrMine";
    emit s_page->wallet.currentWalletChanged();
    tabs->setProperty("currentTab", 0);
}

TEST_F(DexScreen, TimeframeAndChangeColour)
{
    s_click("dexTimeframe_1W");
    EXPECT_EQ(s_page->module->chartTimeframe(), "1W");
    bool asked = false;
    for (const Sent& s : s_page->sent)
        asked = asked || (s.command == "ZyrGetSrvDexHistoryCommand" && s.params.value("view") == "ohlc");
    EXPECT_TRUE(asked);
    // Without a web engine the cover stays, saying where the chart's data stands.
    EXPECT_TRUE(QStringList({"Loading...", "No data for view"}).contains(s_prop("dexChartCoverText", "text").toString()));

    s_page->module->chartWorker()->updateMarketStats(
        R"({"result":[{"pair":"ZORB/QAV","stats":{"price":{"open":"2.0","close":"1.6","max":"2.5","min":"1.6",)"
        R"("change_pct":"-20.00%"},"volume":{"sum_base":"11.5","sum_quote":24}}}]})");
    ASSERT_TRUE(s_wait([] { return s_prop("dexStatChange", "text").toString().startsWith("-"); }));
    EXPECT_EQ(s_prop("dexStatChange", "color").value<QColor>(), QColor("#ff5f5f"));
    s_click("dexTimeframe_1H");
}

}  // namespace

namespace {

// Last: both layouts render the page; each frame is kept beside the test for a look.
TEST_F(DexScreen, ZzBothLayoutsRender)
{
    const auto shot = [](const QString& name) {
        QTest::qWait(300);
        const QImage image = s_page->window->grabWindow();
        EXPECT_FALSE(image.isNull());
        image.save(QDir::currentPath() + "/" + name);
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 9)
            for (int x = 0; x < image.width(); x += 9)
                colours.insert(image.pixel(x, y));
        return colours.size();
    };
    EXPECT_GT(shot("dex_page_horizontal.png"), 8);
    QObject* loader = s_find("dexLoader");
    loader->setProperty("source", QUrl("qrc:/vertical/Dex/ZyrDexScreen.qml"));
    ASSERT_TRUE(s_wait([] { return s_find("dexTabCompact") != nullptr; }));
    EXPECT_TRUE(s_wait([] { return s_findVisible("dexScreen") && s_findVisible("dexScreen")->property("compact").toBool(); }));
    EXPECT_TRUE(s_wait([] { return s_prop("dexPairText", "text").toString() == "ZORB/QAV"; }));
    s_page->window->setWidth(480);
    EXPECT_GT(shot("dex_page_vertical.png"), 8);
}

}  // namespace
