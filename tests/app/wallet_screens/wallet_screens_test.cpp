// The wallet, tokens and networks screens in the real window, in both layouts, with the real
// modules against the fake node: found by object name and checked by their texts. Wallets
// are put into the wallets manager directly where a test needs a given wallet (four tokens,
// a locked one, a queued balance); the creation flow runs the real command.
#include "tests/support/zyr_test_paths.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/core/config_data_manager.h"
#include "app/core/zyr_clock_now.h"
#include "app/json/json_document.h"
#include "app/core/sdk_runtime.h"
#include "app/core/zyr_paths.h"
#include "app/core/qml_helpers.h"
#include "app/core/zyr_gui_application.h"
#include "app/json/wallet_interface.h"
#include "app/node/zyr_http_client.h"
#include "app/node/zyr_node_mode.h"
#include "app/node/zyr_notify_controller.h"
#include "app/shell/zyr_application.h"
#include "app/shell/zyr_modules_controller.h"
#include "app/shell/zyr_service_controller.h"
#include "app/ui/networks/zyr_module_networks.h"
#include "app/ui/networks/zyr_network_model.h"
#include "app/ui/wallet/zyr_networks_manager_remote.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_module_wallet.h"
#include "app/ui/wallet/zyr_wallets_manager.h"
#include "app/ui/wallet/zyr_wallet_hash_manager.h"
#include "app/ui/wallet/zyr_address_book.h"
#include "app/ui/common/zyr_file_paths.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app_test_util.h"
#include "tests/app/shell/routed_answer.h"
#include "tests/app/ui/transactions/history_test_util.h"
#include "sdk/core/zyr_file_write.h"
#include "sdk/io/zyr_events.h"
#include "tests/app/fresh_home.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <functional>

namespace {

struct Screens {
    ZyrFakeNode* node = nullptr;
    ZyrApplication* app = nullptr;
};

Screens& s_state()
{
    static Screens screens;
    return screens;
}

ZyrGuiApplication* s_gui()
{
    return qobject_cast<ZyrGuiApplication*>(QCoreApplication::instance());
}

// One application object for the process, as in the program, on the fake node as its
// public host.
Screens& s_app()
{
    Screens& s = s_state();
    if (!s.app) {
        s.node = new ZyrFakeNode;
        s.node->allowUnknownCommands();
        qputenv("ZYR_PUBLIC_RPC_HOST", QByteArray::fromStdString(s.node->url()));
        // The SDK's reactor, as the program starts it: the composition of a transfer sends
        // its node requests through it.
        Zyr::SdkRuntime::start();
        s.app = new ZyrApplication(nullptr);
        s.app->setModulesControllerOption(0);
        s.app->setGuiApp(s_gui());
        s_gui()->initEngine();
    }
    return s;
}

class ScreensEnvironment : public testing::Environment {
public:
    void TearDown() override
    {
        Screens& s = s_state();
        if (s.app)
            s.app->stopServices();
        Zyr::SdkRuntime::stopEvents();
        delete s.node;
        s.node = nullptr;
    }
};
[[maybe_unused]] testing::Environment* const s_env = testing::AddGlobalTestEnvironment(new ScreensEnvironment);

QQuickWindow* s_window()
{
    const auto roots = s_gui()->qmlEngine()->rootObjects();
    for (auto it = roots.crbegin(); it != roots.crend(); ++it)
        if (auto* w = qobject_cast<QQuickWindow*>(*it))
            return w;
    return nullptr;
}

QObject* s_findIn(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem* child : root->childItems())
        if (QObject* found = s_findIn(child, name))
            return found;
    return nullptr;
}

// The visible item of that name (popups' items live under the overlay), else any object.
QObject* s_find(const QString& name)
{
    QQuickWindow* w = s_window();
    if (!w)
        return nullptr;
    if (QObject* item = s_findIn(w->contentItem(), name))
        return item;
    return w->findChild<QObject*>(name);
}

bool s_wait(const std::function<bool()>& done, int ms = 10000)
{
    QDeadlineTimer deadline(zyr_test::scaled_ms(ms));
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// A deadline written for a quiet machine, scaled by the harness's time factor.
int s_ms(int quiet)
{
    return zyr_test::scaled_ms(quiet);
}

QString s_text(const QString& name)
{
    QObject* o = s_find(name);
    return o ? o->property("text").toString() : QStringLiteral("<no %1>").arg(name);
}

bool s_shown(const QString& name)
{
    auto* item = qobject_cast<QQuickItem*>(s_find(name));
    return item && item->isVisible();
}

void s_press(const QString& name)
{
    QObject* button = s_find(name);
    ASSERT_TRUE(button) << name.toStdString();
    ASSERT_TRUE(button->property("enabled").toBool()) << name.toStdString();
    QMetaObject::invokeMethod(button, "clicked");
}

void s_clickItem(const std::function<QQuickItem*()>& find)
{
    // An item that has just shown may still be placed by its layout at the next polish, and a
    // list may make its rows again meanwhile: the item is looked up after the wait.
    ASSERT_TRUE(QQuickTest::qWaitForPolish(s_window(), zyr_test::scaled_ms(5000)));
    QQuickItem* item = find();
    ASSERT_TRUE(item) << "the item to click is gone";
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(s_window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// An item found once: one that is gone by the time of the click fails the test, never reads
// freed memory.
void s_clickItem(QQuickItem* item)
{
    QPointer<QQuickItem> held(item);
    s_clickItem([held]() -> QQuickItem* { return held.data(); });
}

// The button is drawn with a look of its own (a background or an outline), not as plain text
// on the card: along a row just inside its top edge most pixels differ from the card's just
// above the button.
bool s_drawnAsButton(QQuickItem* button)
{
    if (!button || !button->isVisible())
        return false;
    const QImage image = s_window()->grabWindow();
    const qreal ratio = image.devicePixelRatio();
    const QRectF r = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    const int inside = int((r.top() + 2) * ratio);
    const int outside = int((r.top() - 2) * ratio);
    if (outside < 0 || inside >= image.height())
        return false;
    int differing = 0;
    int seen = 0;
    for (int x = int((r.left() + 3) * ratio); x < int((r.right() - 3) * ratio) && x < image.width(); ++x, ++seen) {
        const QColor a = image.pixelColor(x, inside);
        const QColor b = image.pixelColor(x, outside);
        if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 12)
            ++differing;
    }
    return seen > 0 && differing * 2 > seen;
}

// A picture of the window for a person to look at, when ZYR_SHOTS_DIR names a folder.
void s_shot(const QString& name)
{
    if (!qEnvironmentVariableIsSet("ZYR_SHOTS_DIR"))
        return;
    QTest::qWait(400);
    s_window()->grabWindow().save(qEnvironmentVariable("ZYR_SHOTS_DIR") + "/" + name + ".png");
}

// The window sized and scaled as on a screen of that size (369 x 800 at 0.985); put back to
// its own size and scale when the sizer goes.
class WindowSizer {
public:
    WindowSizer() : m_context(s_gui()->qmlEngine()->rootContext())
    {
        for (const char* p : kSizes)
            m_sizes << s_window()->property(p);
    }
    ~WindowSizer()
    {
        // The scale of the layout shown now (the test may have switched layouts meanwhile).
        m_context->setContextProperty("pt", static_cast<double>(s_gui()->scaleFactor()));
        // The bounds first, so that the size itself is taken.
        for (int i = 0; i < 4; ++i)
            s_window()->setProperty(kSizes[i], m_sizes.at(i));
        for (int i = 4; i < 6; ++i)
            s_window()->setProperty(kSizes[i], m_sizes.at(i));
        QMetaObject::invokeMethod(s_window(), "applyBaseSize", Q_ARG(QVariant, true));
    }
    bool set(int width, int height, double scale)
    {
        QQuickWindow* window = s_window();
        m_context->setContextProperty("pt", scale);
        for (const char* p : {"minimumWidth", "maximumWidth", "width"})
            window->setProperty(p, width);
        for (const char* p : {"minimumHeight", "maximumHeight", "height"})
            window->setProperty(p, height);
        return s_wait([&] { return window->size() == QSize(width, height); });
    }

private:
    static constexpr const char* kSizes[] = {"minimumWidth", "maximumWidth", "minimumHeight", "maximumHeight", "width", "height"};
    QQmlContext* m_context;
    QVariantList m_sizes;
};

void s_closePopups()
{
    for (const char* name : {"popupNode", "popupNodeMode", "popupWalletVersion", "popupNotifySocket"})
        if (QObject* p = s_find(QLatin1String(name)); p && p->property("opened").toBool())
            QMetaObject::invokeMethod(p, "close");
}

QQuickItem* s_layout(const QString& guiMode)
{
    s_app();
    if (s_gui()->property("guiMode").toString() != guiMode)
        s_gui()->setGuiMode(guiMode);
    const QString name = guiMode == "vertical" ? "verticalMainWindow" : "horizontalMainWindow";
    QQuickItem* item = nullptr;
    s_wait([&]() {
        item = qobject_cast<QQuickItem*>(s_find(name));
        return item && !s_window()->property("splashShown").toBool();
    }, 20000);
    s_closePopups();
    return item;
}

void s_openTab(QQuickItem* main, const QString& tag)
{
    QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, tag));
}

ZyrModuleWallet* s_walletModule()
{
    return qobject_cast<ZyrModuleWallet*>(s_app().app->modulesController()->getModule("walletModule"));
}

ZyrWalletsManager* s_wallets()
{
    return s_app().app->serviceController()->getDataManager()->getWalletManager();
}

CommonWallet::WalletTokensInfo s_token(const QString& ticker, const QString& coins, const QString& available = {})
{
    CommonWallet::WalletTokensInfo t;
    t.isLoad = true;
    t.tokenName = ticker;
    t.ticker = ticker;
    t.value = coins;
    t.network = "Dunmoor";
    t.availableCoins = available;
    return t;
}

const QString kAddress =
    "o9z3wUTSTicckJuoxkLc5q7CwKwpCp9J2Km8Rz6eL3ocqtGLxBFxq9ggeCv1Fx2p8Bjmm4pb7aH4ZB9DCSh6wmu9KGL8KQHJRk56ZaU";

// A wallet on Dunmoor holding `tokens`, put straight into the wallets manager and chosen;
// with `unconfirmedSinceMs` >= 0 its last refresh failed (0: never confirmed this run). `more`
// networks join it as they are given.
void s_putWallet(const QString& name, const QString& status, const QList<CommonWallet::WalletTokensInfo>& tokens,
                 qint64 unconfirmedSinceMs = -1, const QList<CommonWallet::WalletNetworkInfo>& more = {})
{
    // The wallets manager's first live list replaces the table: one that came after the put
    // took the wallet away again (a mode switch just before makes the manager anew). That list
    // is later than it looks where the table shows the wallet cache meanwhile (a wallet put by
    // an earlier test is in it): the cached table counts as answered at once, and gives way
    // only once the sub-managers' lists and the node's network list are in (the latter asked
    // again only 2 s after a failed try). So the wait is for the live table. With the node
    // known lost (the data hub's own state: a new mode counts as connected until its first
    // failed try, where the screens' flag may still lag behind) the cached table stays, no
    // list replaces it, and the wallet is put at once.
    (void)s_wait([]() { return !s_app().app->serviceController()->getDataManager()->isConnected()
                               || (s_wallets()->isBaseDataRespond() && !s_wallets()->isCachedMode()); }, 20000);
    CommonWallet::WalletInfo w;
    w.walletName = name;
    w.status = status;
    w.walletSign = "sig_dil";
    w.isLoad = true;
    CommonWallet::WalletNetworkInfo net;
    net.network = "Dunmoor";
    net.address = kAddress;
    net.isLoad = true;
    net.tokens = tokens;
    net.unconfirmed = unconfirmedSinceMs >= 0;
    net.lastUpdateMs = std::max<qint64>(unconfirmedSinceMs, 0);
    w.networks.insert("Dunmoor", net);
    for (const CommonWallet::WalletNetworkInfo& other : more)
        w.networks.insert(other.network, other);
    s_wallets()->setWalletsInfo({{name, w}});
    s_wallets()->setCurrentWallet(name);
    QMetaObject::invokeMethod(s_walletModule(), "walletListChangedSlot");
}

// Two of the wallet's transactions on the node, made a minute and two minutes ago: one
// accepted, one declined.
void s_putHistory()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    s_app().node->setHistory(kAddress, QJsonArray{HistoryTest::nodeTx("0xACC1", now - 60),
                                                  HistoryTest::nodeTx("0xDEC1", now - 120, "DECLINED")});
}

// The layout in light mode on the fake node, once the node counts as connected and the wallets
// manager has its first list from it (an answer that replaces the table: one that came after a
// test put its wallet took the wallet away again), with the wallet's history on the node.
QQuickItem* s_lightLayoutWithHistory(const QString& guiMode)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout(guiMode);
    if (!main || !s_wait([]() { return s_app().app->modulesController()->nodeIsConnected() && s_wallets()->isBaseDataRespond()
                                       && !s_wallets()->isCachedMode(); },
                         20000))
        return nullptr;
    s_putHistory();
    return main;
}

void s_clearWallets()
{
    s_wallets()->setWalletsInfo({});
    QMetaObject::invokeMethod(s_walletModule(), "walletListChangedSlot");
}

// The compact layout in light mode on its Wallet page, showing a wallet with `tokens`.
QQuickItem* s_compactWallet(const QString& name, const QList<CommonWallet::WalletTokensInfo>& tokens)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("vertical");
    if (!main)
        return nullptr;
    s_openTab(main, "Wallet");
    s_putWallet(name, "", tokens);
    return main;
}

}  // namespace

TEST(WalletScreens, GetStartedWaitsForTheNodeWithTheModesHint)
{
    Screens& s = s_app();
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    const std::string savedRemote = ZyrNodeMode::getRPCAddress();
    ZyrNodeMode::setRPCAddressRemote("");
    s.app->setNodeMode(1);
    s_clearWallets();
    s_openTab(main, "Wallet");
    ASSERT_TRUE(s_wait([]() { return s_shown("walletGetStarted"); }));
    ASSERT_TRUE(s_wait([]() { return !s_app().app->modulesController()->nodeIsConnected(); }));
    EXPECT_FALSE(s_find("walletGetStarted")->property("enabled").toBool());
    EXPECT_EQ(s_text("walletGetStartedHint"),
              "To get started, enter the node address in Settings → General → Remote node address");
    s_shot("dashboard-no-wallets-horizontal");
    // Local mode with no node installed here: the local hint.
    s.app->setNodeMode(0);
    ASSERT_TRUE(s_wait([]() { return s_text("walletGetStartedHint") == "Waiting for local node connection..."; }))
        << s_text("walletGetStartedHint").toStdString();
    EXPECT_FALSE(s_find("walletGetStarted")->property("enabled").toBool());

    ZyrNodeMode::setRPCAddressRemote(savedRemote);
    s.app->setNodeMode(2);  // light mode on the fake node: its networks connect the node
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 20000));
    EXPECT_TRUE(s_find("walletGetStarted")->property("enabled").toBool());
    EXPECT_FALSE(s_shown("walletGetStartedHint"));
}

// A first start with no node, in both layouts: the waiting "Get started" is drawn disabled, the
// panel says what to check (mode, address, network) and offers the node mode choice, Settings
// and the import of a wallet file, which works without a node.
TEST(WalletScreens, FirstStartWithNoNodeSaysWhatToCheckAndImportsAWalletFile)
{
    Screens& s = s_app();
    const std::string savedRemote = ZyrNodeMode::getRPCAddress();
    auto restore = qScopeGuard([&] {
        ZyrNodeMode::setRPCAddressRemote(savedRemote);
        s_app().app->setNodeMode(2);
        s_clearWallets();
        s_gui()->setGuiMode("horizontal");
        s_layout("horizontal");
    });
    const QString folder = Zyr::WalletDefines::WalletStorage::WALLET_PATH;
    const char* importDialogs[] = {"importWalletDialog", "walletStartImportDialog"};
    int layoutIndex = 0;
    for (const char* guiMode : {"horizontal", "vertical"}) {
        SCOPED_TRACE(guiMode);
        ZyrNodeMode::setRPCAddressRemote("");
        s.app->setNodeMode(1);
        s_clearWallets();
        QQuickItem* main = s_layout(QLatin1String(guiMode));
        ASSERT_TRUE(main);
        s_openTab(main, "Wallet");
        ASSERT_TRUE(s_wait([]() { return !s_app().app->modulesController()->nodeIsConnected(); }));
        ASSERT_TRUE(s_wait([]() { return s_shown("walletGetStarted") && s_shown("walletNodeWait"); }));
        QObject* start = s_find("walletGetStarted");
        EXPECT_FALSE(start->property("enabled").toBool());
        EXPECT_LT(start->property("opacity").toDouble(), 1.0);  // drawn as waiting
        const QString checks = s_text("walletNodeWaitChecks");
        EXPECT_TRUE(checks.contains("node mode (Remote)")) << checks.toStdString();
        EXPECT_TRUE(checks.contains("node address (no address entered)")) << checks.toStdString();
        EXPECT_TRUE(checks.contains("network")) << checks.toStdString();
        for (const char* button : {"walletNodeWaitMode", "walletNodeWaitImport", "walletNodeWaitSettings"})
            EXPECT_TRUE(s_shown(QLatin1String(button)) && s_find(QLatin1String(button))->property("enabled").toBool()) << button;
        // A start that was never online has no last known entries to mark as such.
        EXPECT_FALSE(s_shown("lastActionsOffline")) << guiMode;
        s_shot(QStringLiteral("first-start-no-node-%1").arg(QLatin1String(guiMode)));

        // The node mode choice opens from the panel.
        s_press("walletNodeWaitMode");
        QObject* modes = s_find("popupNodeMode");
        ASSERT_TRUE(modes);
        ASSERT_TRUE(s_wait([&]() { return modes->property("opened").toBool(); }));
        QMetaObject::invokeMethod(modes, "close");
        ASSERT_TRUE(s_wait([&]() { return !modes->property("visible").toBool(); }));

        // A wallet file is imported with no node.
        QTemporaryDir source;
        ASSERT_TRUE(source.isValid());
        const QString name = QStringLiteral("firstimp%1").arg(layoutIndex);
        const auto made = ZyrWalletInterface::createWallet(name.toStdString(), source.path().toStdString(), "sig_dil",
                                                           "0x" + std::string(64, 'e'), "");
        ASSERT_TRUE(made.first) << made.second;
        auto removeImported = qScopeGuard([&] { QFile::remove(folder + "/" + name + ".vwallet"); });
        s_press("walletNodeWaitImport");
        QObject* dialog = s_find(QLatin1String(importDialogs[layoutIndex]));
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(s_wait([&]() { return dialog->property("visible").toBool(); }));
        // Every picker starts in the documents (or home) folder, not the working folder.
        EXPECT_EQ(dialog->property("currentFolder").toUrl(), ZyrFilePaths::startFolder());
        s_shot(QStringLiteral("import-picker-%1").arg(QLatin1String(guiMode)));
        const QUrl chosen = QUrl::fromLocalFile(source.path() + "/" + name + ".vwallet");
        if (layoutIndex == 0) {
            dialog->setProperty("selectedFile", chosen);
            ASSERT_EQ(dialog->property("selectedFile").toUrl().toLocalFile(), source.path() + "/" + name + ".vwallet");
            // The choice as the dialog reports it: its accepted signal with the file selected.
            QMetaObject::invokeMethod(dialog, "accepted");
        } else {
            // The compact layout's own picker reports the file it was given.
            QMetaObject::invokeMethod(dialog, "fileChosen", Q_ARG(QUrl, chosen));
        }
        QMetaObject::invokeMethod(dialog, "close");
        ASSERT_TRUE(s_wait([&]() { return !dialog->property("visible").toBool(); }));
        EXPECT_TRUE(s_wait([&]() { return QFile::exists(folder + "/" + name + ".vwallet"); }));
        if (QObject* sheet = s_find("walletStartSheet"); sheet && sheet->property("opened").toBool()) {
            // The compact sheet the import went through draws creation and restore as waiting.
            EXPECT_FALSE(s_find("walletStartCreate")->property("enabled").toBool());
            EXPECT_FALSE(s_find("walletStartRestore")->property("enabled").toBool());
            QMetaObject::invokeMethod(sheet, "close");
            ASSERT_TRUE(s_wait([&]() { return !sheet->property("visible").toBool(); }));
        }
        s_clearWallets();
        ASSERT_TRUE(s_wait([]() { return s_shown("walletNodeWaitSettings"); }));

        // Settings open from the panel.
        s_press("walletNodeWaitSettings");
        EXPECT_TRUE(s_wait([]() { return s_shown("settingsScreen"); }));
        ++layoutIndex;
    }
}

TEST(WalletScreens, NetworksPanelListsTheNodesNetworksAndSendsGoOnline)
{
    Screens& s = s_app();
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    s.app->setNodeMode(2);
    ASSERT_TRUE(s_wait([]() { return s_shown("networkRow_Dunmoor") && s_shown("networkRow_Pravon"); }, 20000));
    EXPECT_EQ(s_text("networkName_Dunmoor"), "Dunmoor");
    // Light mode: no buttons. The popup of the row on screen (rows are made again on a reset).
    QObject* info = s_find("networkRow_Dunmoor")->findChild<QObject*>("networkInfo_Dunmoor");
    ASSERT_TRUE(info);
    QMetaObject::invokeMethod(info, "open");
    ASSERT_TRUE(s_wait([&]() { return info->property("opened").toBool(); }));
    EXPECT_FALSE(s_shown("networkOnOff_Dunmoor"));
    s_shot("networks-panel-light-horizontal");
    QMetaObject::invokeMethod(info, "close");

    // Remote mode on the same node: "Go online" for an offline network reaches it as one line.
    const std::string savedRemote = ZyrNodeMode::getRPCAddress();
    ZyrNodeMode::setRPCAddressRemote(s.node->url());
    s.app->setNodeMode(1);
    auto* networks = qobject_cast<ZyrModuleNetworks*>(s.app->modulesController()->getModule("networksModule"));
    ASSERT_TRUE(networks);
    // The row is put on screen by hand; the command behind its button is checked against the
    // new manager's network list, which arrives with its first poll.
    ASSERT_TRUE(s_wait([&]() { return s.app->serviceController()->getDataManager()->getNetworkList().contains("Dunmoor"); },
                       20000));
    networks->networkModel()->updateModel({"Dunmoor", "NET_STATE_OFFLINE", "NET_STATE_OFFLINE", "DUN::01", "0", "3", "0",
                                            "", "OFFLINE", "OFFLINE"});
    ASSERT_TRUE(s_wait([]() { return s_shown("networkRow_Dunmoor"); }, 20000));
    info = s_find("networkRow_Dunmoor")->findChild<QObject*>("networkInfo_Dunmoor");
    ASSERT_TRUE(info);
    QMetaObject::invokeMethod(info, "open");
    ASSERT_TRUE(s_wait([]() { return s_shown("networkOnOff_Dunmoor"); }));
    // The remote manager's own poll of the node may already have replaced the injected state
    // with the node's (online): the button then offers the other way, and sends that.
    const QString offered = s_text("networkOnOff_Dunmoor");
    ASSERT_TRUE(offered == "Go online" || offered == "Go offline") << offered.toStdString();
    // The state in words, never the node's names for it.
    const QString state = s_text("networkInfoState_Dunmoor");
    EXPECT_TRUE(state == "State: Offline — not connected to the network" || state == "State: Online") << state.toStdString();
    // (The poll may also land between reading the offer and the press: either way is one line.)
    s_press("networkOnOff_Dunmoor");
    EXPECT_EQ(s_text("networkOnOff_Dunmoor"), "Processing...");
    EXPECT_TRUE(s_wait([&]() {
        for (const QString& body : s.node->recordedBodies())
            for (const char* way : {"online", "offline"})
                if (body.contains(QStringLiteral("net -net Dunmoor go ") + way) ||
                    body.contains(QStringLiteral("net;-net;Dunmoor;go;") + way))
                    return true;
        return false;
    }, 20000));
    QMetaObject::invokeMethod(info, "close");
    ZyrNodeMode::setRPCAddressRemote(savedRemote);
    s.app->setNodeMode(2);
}

TEST(WalletScreens, DashboardShowsBalancesLockAndTheTransferPopup)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 20000));
    s_openTab(main, "Wallet");
    s_putWallet("alpha", "", {s_token("ZORB", "10.0", "9.5"), s_token("VEX", "20.0")});
    ASSERT_TRUE(s_wait([]() { return s_shown("walletFullBalance_Dunmoor_ZORB"); }));
    EXPECT_EQ(s_text("walletFullBalance_Dunmoor_ZORB"), "full balance: 10.0 ZORB");
    EXPECT_EQ(s_text("walletAvailableBalance_Dunmoor_ZORB"), "available balance: 9.5 ZORB");
    EXPECT_EQ(s_text("walletBalance_Dunmoor_VEX"), "20.0 VEX");
    EXPECT_FALSE(s_shown("walletBalance_Dunmoor_ZORB"));
    EXPECT_FALSE(s_shown("walletUnconfirmed_Dunmoor_VEX"));
    s_shot("dashboard-wallet-horizontal");

    // A refresh the node did not answer: each balance says since when it is not confirmed.
    const qint64 confirmedAt = QDateTime(QDate(2026, 3, 14), QTime(9, 26)).toMSecsSinceEpoch();
    s_putWallet("alpha", "", {s_token("ZORB", "10.0", "9.5"), s_token("VEX", "20.0")}, confirmedAt);
    ASSERT_TRUE(s_wait([]() { return s_shown("walletUnconfirmed_Dunmoor_VEX"); }));
    EXPECT_EQ(s_text("walletUnconfirmed_Dunmoor_VEX"), "Not confirmed since 2026-03-14 09:26");
    EXPECT_TRUE(s_shown("walletUnconfirmed_Dunmoor_ZORB"));
    EXPECT_EQ(s_text("walletBalance_Dunmoor_VEX"), "20.0 VEX") << "kept as last confirmed";
    s_putWallet("alpha", "", {s_token("ZORB", "10.0", "9.5"), s_token("VEX", "20.0")}, 0);
    ASSERT_TRUE(s_wait([]() { return s_text("walletUnconfirmed_Dunmoor_VEX") == "Not confirmed by the node"; }));
    s_putWallet("alpha", "", {s_token("ZORB", "10.0", "9.5"), s_token("VEX", "20.0")});
    ASSERT_TRUE(s_wait([]() { return !s_shown("walletUnconfirmed_Dunmoor_VEX"); }));

    s_press("walletSendButton");
    QObject* transfer = s_find("batchTransactionPopup");
    ASSERT_TRUE(transfer);
    ASSERT_TRUE(s_wait([&]() { return transfer->property("opened").toBool(); }));
    EXPECT_EQ(transfer->property("network").toString(), "Dunmoor");
    s_shot("transfer-popup-horizontal");
    QMetaObject::invokeMethod(transfer, "close");

    // The address book: its own heading, no empty title band above it.
    QObject* book = s_find("addressBookPopup");
    ASSERT_TRUE(book);
    QMetaObject::invokeMethod(book, "show");
    ASSERT_TRUE(s_wait([&]() { return book->property("opened").toBool(); }));
    EXPECT_FALSE(s_shown("addressBookPopupTitle"));
    s_shot("address-book-horizontal");
    QMetaObject::invokeMethod(book, "close");

    // The export popup offers a node wallet but cannot pick it.
    CommonWallet::WalletInfo node;
    node.walletName = "nodew";
    node.isNodeWallet = true;
    s_wallets()->setWalletsInfo({{"nodew", node}});
    QMetaObject::invokeMethod(s_walletModule(), "walletListChangedSlot");
    QObject* exportPopup = s_find("exportWalletPopup");
    ASSERT_TRUE(exportPopup);
    QMetaObject::invokeMethod(exportPopup, "show");
    ASSERT_TRUE(s_wait([]() { return s_find("exportWallet_nodew") != nullptr; }));
    EXPECT_FALSE(s_find("exportWallet_nodew")->property("enabled").toBool());
    QMetaObject::invokeMethod(exportPopup, "close");

    // A locked wallet shows only "Unlock wallet", which opens the one unlock popup.
    s_putWallet("locked", "non-Active", {s_token("ZORB", "1.0")});
    ASSERT_TRUE(s_wait([]() { return s_shown("walletUnlockButton"); }));
    EXPECT_FALSE(s_shown("walletNetworksList"));
    EXPECT_FALSE(s_shown("historyScreen"));
    s_press("walletUnlockButton");
    QObject* unlock = s_find("activateWalletPopup");
    ASSERT_TRUE(s_wait([&]() { return unlock->property("opened").toBool(); }));
    EXPECT_EQ(unlock->property("walletName").toString(), "locked");
    QMetaObject::invokeMethod(unlock, "close");
    s_clearWallets();
}

// A wrong unlock password keeps the popup open and says so; the right one closes it.
TEST(WalletScreens, WrongUnlockPasswordKeepsThePopupOpenAndSaysSo)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    s_openTab(main, "Wallet");
    // In the wallet folder, so the live wallet list (which may replace the one put below)
    // keeps it too.
    const QString folder = Zyr::WalletDefines::WalletStorage::WALLET_PATH;
    const auto made = ZyrWalletInterface::createWallet("lockw", folder.toStdString(), "sig_dil",
                                                       "0x" + std::string(64, 'c'), "right-pass-1");
    ASSERT_TRUE(made.first) << made.second;
    auto removeFile = qScopeGuard([&] { QFile::remove(folder + "/lockw.vwallet"); });
    auto putLocked = [&] {
        s_putWallet("lockw", "non-Active", {s_token("ZORB", "1.0")});
        auto table = s_wallets()->getWalletsInfoCopy();
        table["lockw"].path = folder;
        s_wallets()->setWalletsInfo(table);
    };
    putLocked();
    ASSERT_TRUE(s_wait([]() { return s_shown("walletUnlockButton"); }));
    s_press("walletUnlockButton");
    QObject* unlock = s_find("activateWalletPopup");
    ASSERT_TRUE(s_wait([&]() { return unlock->property("opened").toBool(); }));
    s_find("activateWalletPassword")->setProperty("text", "wrong-pass");
    s_press("activateWalletPopupAccept");
    ASSERT_TRUE(s_wait([]() { return s_shown("activateWalletError"); }, 15000));
    EXPECT_EQ(s_text("activateWalletError"), "Wrong password. Check it and try again.");
    EXPECT_TRUE(unlock->property("opened").toBool());
    s_shot("unlock-wrong-password-horizontal");

    s_find("activateWalletPassword")->setProperty("text", "right-pass-1");
    putLocked();  // the live wallet list may have replaced the one put above meanwhile
    s_press("activateWalletPopupAccept");
    EXPECT_TRUE(s_wait([&]() { return !unlock->property("opened").toBool(); }, 15000));
    EXPECT_FALSE(s_shown("activateWalletError"));
    s_clearWallets();
}

// The save dialogs as Qt's own dialog answers them: a picked file as a "file:" URL, a typed
// name as a bare path joined to the dialog's folder (an absolute typed path after a second
// "/"). Export and the QR image write the file the user named; an existing file is replaced
// only after the question is answered with Yes.
TEST(WalletScreens, SaveDialogsWriteTypedNamesAndAskBeforeReplacing)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    s_openTab(main, "Wallet");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("out");
    const QString other = dir.filePath("other");
    ASSERT_TRUE(QDir().mkpath(out) && QDir().mkpath(other));
    const auto made = ZyrWalletInterface::createWallet("expw", dir.path().toStdString(), "sig_dil",
                                                       "0x" + std::string(64, 'b'), "");
    ASSERT_TRUE(made.first) << made.second;
    s_putWallet("expw", "", {s_token("ZORB", "1.0")});
    {
        auto table = s_wallets()->getWalletsInfoCopy();
        table["expw"].path = dir.path();
        s_wallets()->setWalletsInfo(table);
    }
    QFile source(dir.filePath("expw.vwallet"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray walletBytes = source.readAll();

    QObject* exportPopup = s_find("exportWalletPopup");
    QObject* saver = s_find("exportWalletDialog");
    ASSERT_TRUE(exportPopup && saver);
    auto* files = saver->property("fileDialog").value<QObject*>();
    auto* overwrite = saver->property("overwriteDialog").value<QObject*>();
    ASSERT_TRUE(files && overwrite);
    auto answer = [&](const QUrl& selected) {
        exportPopup->setProperty("picked", "expw");
        files->setProperty("currentFolder", QUrl::fromLocalFile(out));
        files->setProperty("selectedFile", selected);
        QMetaObject::invokeMethod(files, "accepted");
    };
    auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    struct Case {
        QUrl selected;
        QString written;
    };
    for (const Case& c : {Case{QUrl(out + "/typed"), out + "/typed.vwallet"},
                          Case{QUrl::fromLocalFile(out + "/picked.vwallet"), out + "/picked.vwallet"}}) {
        answer(c.selected);
        EXPECT_EQ(bytes(c.written), walletBytes) << c.selected.toString().toStdString();
        EXPECT_FALSE(overwrite->property("visible").toBool());
    }
    // Never outside the folder shown: not a typed path elsewhere, not a folder taken for the
    // file (neither "<folder>.vwallet" beside it).
    answer(QUrl(out + "/" + other + "/absolute.vwallet"));
    EXPECT_FALSE(QFile::exists(other + "/absolute.vwallet"));
    ASSERT_TRUE(QDir().mkpath(out + "/sub"));
    answer(QUrl::fromLocalFile(out + "/sub"));
    EXPECT_FALSE(QFile::exists(out + "/sub.vwallet"));
    EXPECT_FALSE(QFile::exists(dir.filePath("out.vwallet")));

    // An existing file: the question first; No keeps it, Yes replaces it.
    {
        QFile f(out + "/typed.vwallet");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older file");
    }
    answer(QUrl(out + "/typed"));
    ASSERT_TRUE(s_wait([&]() { return overwrite->property("visible").toBool(); }));
    EXPECT_TRUE(overwrite->property("text").toString().contains("\"typed.vwallet\" already exists"));
    EXPECT_EQ(bytes(out + "/typed.vwallet"), "older file");
    QMetaObject::invokeMethod(overwrite, "rejected");
    QMetaObject::invokeMethod(overwrite, "close");
    EXPECT_EQ(bytes(out + "/typed.vwallet"), "older file");
    answer(QUrl::fromLocalFile(out + "/typed.vwallet"));
    ASSERT_TRUE(s_wait([&]() { return overwrite->property("visible").toBool(); }));
    QMetaObject::invokeMethod(overwrite, "accepted");
    QMetaObject::invokeMethod(overwrite, "close");
    EXPECT_EQ(bytes(out + "/typed.vwallet"), walletBytes);

    // The QR image: a typed new name is a 512 x 512 PNG.
    QObject* receive = s_find("addressQrPopup");
    ASSERT_TRUE(receive);
    {
        receive->setProperty("address", kAddress);
        QMetaObject::invokeMethod(receive, "open");
        QObject* qrSaver = nullptr;
        ASSERT_TRUE(s_wait([&]() { return (qrSaver = s_find("addressQrSaveDialog")) != nullptr; }));
        auto* qrFiles = qrSaver->property("fileDialog").value<QObject*>();
        ASSERT_TRUE(qrFiles);
        qrFiles->setProperty("currentFolder", QUrl::fromLocalFile(out));
        qrFiles->setProperty("selectedFile", QUrl(out + "/code"));
        QMetaObject::invokeMethod(qrFiles, "accepted");
        EXPECT_EQ(QImage(out + "/code.png").size(), QSize(512, 512));
        QMetaObject::invokeMethod(receive, "close");
    }
    s_clearWallets();
}

// An export onto a full disk, in both layouts: the earlier file there stays as it was, and the
// screen says there is not enough space and nothing was changed (never "exported").
TEST(WalletScreens, ExportOntoAFullDiskSaysSoAndKeepsTheEarlierFile)
{
    s_app().app->setNodeMode(2);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto made = ZyrWalletInterface::createWallet("fullw", dir.path().toStdString(), "sig_dil",
                                                       "0x" + std::string(64, 'c'), "");
    ASSERT_TRUE(made.first) << made.second;
    const QString out = dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(out));
    const QString earlier = out + "/backup.vwallet";
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'E'));
    }
    const QString expected = "There is not enough space on the disk. Nothing was changed.";
    for (const char* layout : {"horizontal", "vertical"}) {
        SCOPED_TRACE(layout);
        QQuickItem* main = s_layout(layout);
        ASSERT_TRUE(main);
        if (QLatin1String(layout) == QLatin1String("horizontal"))
            s_openTab(main, "Wallet");
        s_putWallet("fullw", "", {s_token("ZORB", "1.0")});
        {
            auto table = s_wallets()->getWalletsInfoCopy();
            table["fullw"].path = dir.path();
            s_wallets()->setWalletsInfo(table);
        }
        QObject* exportPopup = s_find("exportWalletPopup");
        QObject* saver = s_find("exportWalletDialog");
        ASSERT_TRUE(exportPopup && saver);
        auto* files = saver->property("fileDialog").value<QObject*>();
        auto* overwrite = saver->property("overwriteDialog").value<QObject*>();
        ASSERT_TRUE(files && overwrite);
        exportPopup->setProperty("picked", "fullw");
        files->setProperty("currentFolder", QUrl::fromLocalFile(out));
        files->setProperty("selectedFile", QUrl::fromLocalFile(earlier));
        zyr_file_fault_set(ENOSPC, 0);
        QMetaObject::invokeMethod(files, "accepted");
        if (s_wait([&]() { return overwrite->property("visible").toBool(); }, 2000)) {
            QMetaObject::invokeMethod(overwrite, "accepted");
            QMetaObject::invokeMethod(overwrite, "close");
        }
        zyr_file_fault_set(0, 0);
        const char* noticeName = QLatin1String(layout) == QLatin1String("horizontal") ? "walletNotice" : "infoBar";
        EXPECT_TRUE(s_wait([&]() { return s_find(noticeName) && s_find(noticeName)->property("text").toString() == expected; }))
            << (s_find(noticeName) ? s_find(noticeName)->property("text").toString().toStdString() : std::string("no notice"));
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(4096, 'E'));
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{"backup.vwallet"});
    }
    s_clearWallets();
    s_gui()->setGuiMode("horizontal");
    s_layout("horizontal");
}

// The wallet rows of the closed wallets-list and export popups are made again on every change
// of the wallet list; a change of scale afterwards (a layout switch) resizes the closed popups,
// which must not measure rows already gone. Then both popups list the wallets of the moment.
TEST(WalletScreens, ClosedWalletPopupsFollowListChangesAcrossAScaleChange)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    s_openTab(main, "Wallet");
    ASSERT_TRUE(s_wait([]() { return s_find("exportWalletPopup") && s_find("walletsListPopup"); }));
    for (const char* name : {"alpha", "beta", "gamma"}) {
        s_putWallet(name, "", {s_token("ZORB", "1.0")});
        QTest::qWait(50);
    }
    const double scale = s_gui()->qmlEngine()->rootContext()->contextProperty("pt").toDouble();
    for (double pt : {scale + 0.25, scale})
        s_gui()->qmlEngine()->rootContext()->setContextProperty("pt", pt);
    for (const char* popup : {"exportWalletPopup", "walletsListPopup"}) {
        QObject* p = s_find(popup);
        ASSERT_TRUE(p) << popup;
        QMetaObject::invokeMethod(p, "show");
        ASSERT_TRUE(s_wait([&]() { return p->property("opened").toBool(); })) << popup;
        const QString row = QLatin1String(popup) == QLatin1String("exportWalletPopup") ? "exportWallet_" : "walletsListRow_";
        ASSERT_TRUE(s_wait([&]() { return s_shown(row + "gamma"); })) << popup;
        EXPECT_FALSE(s_find(row + "alpha")) << popup;
        EXPECT_GT(qobject_cast<QQuickItem*>(s_find(row + "gamma"))->width(), 100) << popup;
        s_shot(QLatin1String(popup));
        QMetaObject::invokeMethod(p, "close");
        ASSERT_TRUE(s_wait([&]() { return !p->property("visible").toBool(); })) << popup;
    }
    s_clearWallets();
}

// The compact layout with no wallet, its "Get started" pressed: the wallet bottom screen open.
static void s_openCompactStart(QObject*& sheet)
{
    QQuickItem* main = s_layout("vertical");
    ASSERT_TRUE(main);
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 20000));
    ASSERT_TRUE(s_wait([]() { return s_shown("walletGetStarted"); }));
    s_press("walletGetStarted");
    sheet = s_find("walletStartSheet");
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(s_wait([&]() { return sheet->property("opened").toBool(); }));
}

// The compact layout's "Get started" opens its wallet bottom screen: a wallet is created there
// through the desktop flow's own steps (form, words, confirmation, result) with the real
// creation command; restore and import are offered beside it.
TEST(WalletScreens, CompactGetStartedCreatesAWalletInItsBottomScreen)
{
    s_app().app->setNodeMode(2);
    s_clearWallets();
    QObject* sheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(s_openCompactStart(sheet));
    for (const char* offer : {"walletStartCreate", "walletStartRestore", "walletStartImport"})
        EXPECT_TRUE(s_shown(QLatin1String(offer))) << offer;
    s_shot("wallet-start-sheet-vertical");

    s_press("walletStartCreate");
    ASSERT_TRUE(s_wait([]() { return s_shown("createWalletName"); }));
    const QString name = QStringLiteral("compact%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000);
    s_find("createWalletName")->setProperty("text", name);
    s_find("createWalletReminder")->setProperty("checked", true);
    s_shot("wallet-creation-form-vertical");
    s_press("createWalletNext");
    ASSERT_TRUE(s_wait([]() { return s_shown("recoveryPanel"); }));
    s_press("recoveryCopy");
    s_shot("wallet-creation-words-vertical");
    s_press("recoveryNext");
    QPointer<QObject> confirm = s_find("confirmCreationDialog");
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(s_wait([&]() { return confirm && confirm->property("opened").toBool(); }));
    // The confirmation lies within the narrow window.
    {
        auto* box = qobject_cast<QQuickItem*>(s_find("confirmCreationContinue"));
        ASSERT_TRUE(box);
        const QPointF right = box->mapToScene(QPointF(box->width(), 0));
        EXPECT_LE(right.x(), s_window()->width());
    }
    s_find("confirmCreationAware1")->setProperty("checked", true);
    s_find("confirmCreationAware2")->setProperty("checked", true);
    s_shot("wallet-creation-confirm-vertical");
    s_press("confirmCreationContinue");
    ASSERT_TRUE(s_wait([]() { return s_shown("createResultPanel"); }, 20000));
    EXPECT_EQ(s_text("createResultHeader"), "Wallet created\nsuccessfully!") << s_text("createResultMessage").toStdString();
    s_shot("wallet-creation-result-vertical");
    s_press("createResultDone");
    EXPECT_TRUE(s_wait([&]() { return !sheet->property("opened").toBool(); }));
    EXPECT_TRUE(s_wait([&]() { return s_wallets()->getWalletsInfoCopy().contains(name); }, 20000));
    QFile::remove(Zyr::WalletDefines::WalletStorage::WALLET_PATH + "/" + name + ".vwallet");
    s_clearWallets();
    s_gui()->setGuiMode("horizontal");
    s_layout("horizontal");
}

// The compact wallet settings bottom screen runs the desktop flow's popups on the real wallet
// file: a password is set, the locked wallet is unlocked with it, exported to a typed new name
// and deleted (only once unlocked); a node wallet can be neither exported nor deleted.
TEST(WalletScreens, CompactWalletSettingsProtectUnlockExportAndDelete)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("vertical");
    ASSERT_TRUE(main);
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 20000));
    const QString folder = Zyr::WalletDefines::WalletStorage::WALLET_PATH;
    const QString file = folder + "/setw.vwallet";
    const auto made = ZyrWalletInterface::createWallet("setw", folder.toStdString(), "sig_dil",
                                                       "0x" + std::string(64, 'd'), "");
    ASSERT_TRUE(made.first) << made.second;
    auto removeFile = qScopeGuard([&] { QFile::remove(file); });
    // The live wallet list may replace the wallet put here: it is put again before each step.
    auto put = [&](const QString& status) {
        s_putWallet("setw", status, {s_token("ZORB", "1.0")});
        auto table = s_wallets()->getWalletsInfoCopy();
        table["setw"].path = folder;
        s_wallets()->setWalletsInfo(table);
        QMetaObject::invokeMethod(s_walletModule(), "walletListChangedSlot");
    };
    QObject* settings = nullptr;
    QObject* sheet = nullptr;
    auto openSheet = [&](const QString& status) {
        put(status);
        if (!s_wait([]() { return s_shown("walletSettingsButton") || s_shown("walletProtectedSettings"); }))
            return false;
        s_press(s_shown("walletSettingsButton") ? "walletSettingsButton" : "walletProtectedSettings");
        settings = s_find("walletSettings");
        sheet = s_find("walletSettingsSheet");
        return settings && sheet && s_wait([&]() { return sheet->property("opened").toBool(); });
    };

    // No password: "Set password" protects the file.
    ASSERT_TRUE(openSheet(""));
    EXPECT_EQ(s_text("walletSettingsStatus"), "The wallet has no password.");
    EXPECT_TRUE(s_shown("walletSettingsSetPassword"));
    EXPECT_FALSE(s_shown("walletSettingsUnlock"));
    EXPECT_TRUE(s_find("walletSettingsDelete")->property("enabled").toBool());
    s_shot("wallet-settings-sheet-vertical");
    // The whole sheet shows, above the window's bottom edge.
    EXPECT_GE(sheet->property("height").toDouble(), sheet->property("implicitHeight").toDouble());
    EXPECT_LE(sheet->property("y").toDouble() + sheet->property("height").toDouble(), s_window()->height());
    s_press("walletSettingsSetPassword");
    QObject* password = s_find("createPasswordPopup");
    ASSERT_TRUE(password);
    ASSERT_TRUE(s_wait([&]() { return password->property("opened").toBool(); }));
    EXPECT_FALSE(sheet->property("opened").toBool());
    s_find("createPasswordField")->setProperty("text", "right-pass-2");
    s_find("createPasswordConfirmation")->setProperty("text", "right-pass-2");
    s_press("createPasswordPopupAccept");
    EXPECT_TRUE(s_wait([&]() { return !password->property("opened").toBool(); }));
    ASSERT_TRUE(s_wait([&]() { return !ZyrWalletInterface::getWalletStatus(file.toStdString()).empty(); }, 15000));

    // Locked: deleting waits for the unlock, which takes the new password.
    ASSERT_TRUE(openSheet("non-Active"));
    EXPECT_EQ(s_text("walletSettingsStatus"), "Wallet is locked");
    EXPECT_FALSE(s_shown("walletSettingsSetPassword"));
    EXPECT_FALSE(s_find("walletSettingsDelete")->property("enabled").toBool());
    EXPECT_TRUE(s_shown("walletSettingsDeleteHint"));
    s_shot("wallet-settings-sheet-locked-vertical");
    s_press("walletSettingsUnlock");
    QObject* unlock = s_find("activateWalletPopup");
    ASSERT_TRUE(s_wait([&]() { return unlock->property("opened").toBool(); }));
    EXPECT_EQ(unlock->property("walletName").toString(), "setw");
    s_find("activateWalletPassword")->setProperty("text", "right-pass-2");
    put("non-Active");
    s_press("activateWalletPopupAccept");
    ASSERT_TRUE(s_wait([&]() { return !unlock->property("opened").toBool(); }, 15000)) << s_text("activateWalletError").toStdString();
    EXPECT_EQ(ZyrWalletInterface::getWalletStatus(file.toStdString()), "Active");

    // Unlocked: "Deactivate wallet" is offered; export to a typed new name writes the file.
    ASSERT_TRUE(openSheet("Active"));
    EXPECT_TRUE(s_shown("walletSettingsLock"));
    EXPECT_TRUE(s_find("walletSettingsDelete")->property("enabled").toBool());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QObject* saver = settings->findChild<QObject*>("exportWalletDialog");
    ASSERT_TRUE(saver);
    auto* files = saver->property("fileDialog").value<QObject*>();
    ASSERT_TRUE(files);
    s_press("walletSettingsExport");
    EXPECT_FALSE(sheet->property("opened").toBool());
    files->setProperty("currentFolder", QUrl::fromLocalFile(dir.path()));
    files->setProperty("selectedFile", QUrl(dir.path() + "/copy"));
    QMetaObject::invokeMethod(files, "accepted");
    QMetaObject::invokeMethod(files, "close");  // the press opened the real dialog
    QFile source(file), copy(dir.filePath("copy.vwallet"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), source.readAll());

    // Delete: after the tick, the wallet's file goes.
    ASSERT_TRUE(openSheet("Active"));
    s_press("walletSettingsDelete");
    QObject* remove = s_find("removeWalletPopup");
    ASSERT_TRUE(remove);
    ASSERT_TRUE(s_wait([&]() { return remove->property("opened").toBool(); }));
    EXPECT_FALSE(s_find("removeWalletPopupAccept")->property("enabled").toBool());
    s_find("removeWalletSure")->setProperty("checked", true);
    s_press("removeWalletPopupAccept");
    EXPECT_TRUE(s_wait([&]() { return !QFile::exists(file); }, 15000));

    // A node wallet: nothing to export or delete.
    CommonWallet::WalletInfo node;
    node.walletName = "nodew";
    node.isNodeWallet = true;
    node.isLoad = true;
    s_wallets()->setWalletsInfo({{"nodew", node}});
    s_wallets()->setCurrentWallet("nodew");
    QMetaObject::invokeMethod(s_walletModule(), "walletListChangedSlot");
    QMetaObject::invokeMethod(settings, "show");
    ASSERT_TRUE(s_wait([&]() { return sheet->property("opened").toBool(); }));
    EXPECT_EQ(s_text("walletSettingsStatus"), "Node wallet cannot be modified");
    EXPECT_FALSE(s_find("walletSettingsExport")->property("enabled").toBool());
    EXPECT_FALSE(s_shown("walletSettingsDelete"));
    QMetaObject::invokeMethod(settings, "close");
    s_clearWallets();
    s_gui()->setGuiMode("horizontal");
    s_layout("horizontal");
}

TEST(WalletScreens, CreationFormChecksAndBuildsTheSignatureType)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    s_openTab(main, "Wallet");
    s_putWallet("taken", "", {s_token("ZORB", "1.0")});
    QObject* tab = s_find("walletTab");
    ASSERT_TRUE(tab);
    QMetaObject::invokeMethod(tab, "createWallet");
    ASSERT_TRUE(s_wait([]() { return s_shown("createWalletName"); }));
    EXPECT_EQ(s_text("createWalletHeader"), "Create new wallet");
    EXPECT_FALSE(s_shown("createWalletStorage"));  // superLight keeps the wallet's own storage
    s_find("createWalletReminder")->setProperty("checked", true);

    // An existing name is refused before any password check.
    s_find("createWalletName")->setProperty("text", "taken");
    QMetaObject::invokeMethod(s_find("createWalletProtected"), "toggle");
    QMetaObject::invokeMethod(s_find("createWalletProtected"), "toggled");
    s_find("createWalletPassword")->setProperty("text", "abc");
    s_press("createWalletNext");
    EXPECT_EQ(s_text("createWalletNameError"), "A wallet with that name already exists.");
    s_find("createWalletName")->setProperty("text", "fresh");
    s_press("createWalletNext");
    EXPECT_EQ(s_text("createWalletPasswordError"), "Wallet password must contain at least 4 characters");
    s_find("createWalletPassword")->setProperty("text", "abcd");
    s_find("createWalletConfirmation")->setProperty("text", "abce");
    s_press("createWalletNext");
    EXPECT_EQ(s_text("createWalletPasswordError"), "You entered two different passwords. Please try again.");
    s_find("createWalletConfirmation")->setProperty("text", "abcd");

    // Multi: Dilithium, Falcon, Sphincs+ in that order.
    QMetaObject::invokeMethod(s_find("createWalletMulti"), "toggle");
    QMetaObject::invokeMethod(s_find("createWalletMulti"), "toggled");
    s_press("createWalletAddSignature");
    ASSERT_TRUE(s_wait([]() { return s_shown("createWalletMultiSignature_2"); }));
    s_press("createWalletNext");
    EXPECT_EQ(s_text("createWalletMessage"), "Please select signature algorithms for all visible comboboxes");
    for (int i = 0; i < 3; ++i)
        s_find(QStringLiteral("createWalletMultiSignature_%1").arg(i))->setProperty("currentIndex", i);
    s_shot("wallet-creation-form-horizontal");
    s_press("createWalletNext");
    ASSERT_TRUE(s_wait([]() { return s_shown("recoveryPanel"); }));
    EXPECT_EQ(tab->property("walletInfo").toMap().value("signature_type").toString(),
              "sig_multi_chained sig_dil sig_falcon sig_sphincs");
    EXPECT_EQ(s_text("recoveryMethod"), "Recovery method: 24 words");
    EXPECT_FALSE(s_find("recoveryNext")->property("enabled").toBool());
    s_press("recoveryCopy");
    EXPECT_TRUE(s_find("recoveryNext")->property("enabled").toBool());
    s_shot("wallet-creation-words-horizontal");

    // An error reply (a map) reaches the result panel as a failure.
    emit s_walletModule()->sigWalletCreate(routedAnswer(R"({"error":"no room"})"));
    ASSERT_TRUE(s_wait([]() { return s_shown("createResultPanel"); }));
    EXPECT_EQ(s_text("createResultHeader"), "Creating wallet error");
    EXPECT_EQ(s_text("createResultMessage"), "no room");
    s_press("createResultDone");
    ASSERT_TRUE(s_wait([]() { return s_shown("lastActionsPanel"); }));

    // A removal answer reaches the notice as a map; its text would be no removal.
    QObject* notice = s_find("walletNotice");
    ASSERT_TRUE(notice);
    emit s_walletModule()->sigWalletRemove(routedAnswer(R"({"result":{"success":true,"message":"w1"}})"));
    EXPECT_EQ(notice->property("text").toString(), "Removed w1");
    EXPECT_EQ(notice->property("icon").toString(), "check-circle");
    emit s_walletModule()->sigWalletRemove(routedAnswer(R"({"error":"busy","errorCode":3})"));
    EXPECT_EQ(notice->property("text").toString(), "busy");
    EXPECT_EQ(notice->property("icon").toString(), "exclamation-triangle");
    s_clearWallets();
}

TEST(WalletScreens, RestoreFromTwelvePastedWordsEnablesNext)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    s_openTab(main, "Wallet");
    QObject* tab = nullptr;
    ASSERT_TRUE(s_wait([&]() { return (tab = s_find("walletTab")) != nullptr; }));
    QMetaObject::invokeMethod(tab, "restoreWalletFunc");
    ASSERT_TRUE(s_wait([]() { return s_shown("createWalletName"); }));
    EXPECT_EQ(s_text("createWalletHeader"), "Restore wallet");
    s_find("createWalletName")->setProperty("text", "restored");
    QMetaObject::invokeMethod(s_find("createWallet12Words"), "toggle");
    QMetaObject::invokeMethod(s_find("createWallet12Words"), "toggled");
    s_find("createWalletReminder")->setProperty("checked", true);
    s_press("createWalletNext");
    ASSERT_TRUE(s_wait([]() { return s_shown("recoveryPanel"); }));
    EXPECT_EQ(s_text("recoveryMethod"), "Recovery method: 12 words");
    EXPECT_TRUE(s_find("recoveryWord_11") && !s_find("recoveryWord_12"));
    const QStringList words = QString("apple banana cherry delta eagle fable grape honey ivory jelly kiwi lemon").split(' ');

    // Typed words count as pasted ones: Next waits, and says so, until the last is typed.
    EXPECT_FALSE(s_find("recoveryNext")->property("enabled").toBool());
    EXPECT_EQ(s_text("recoveryWaitingFor"), "Type or paste all 12 words to go on.");
    for (int i = 0; i < words.size(); ++i) {
        auto* field = qobject_cast<QQuickItem*>(s_find(QStringLiteral("recoveryWord_%1").arg(i)));
        ASSERT_TRUE(field);
        field->forceActiveFocus();
        for (const QChar ch : words[i])
            QTest::keyClick(s_window(), ch.toLatin1());
        EXPECT_EQ(s_find("recoveryNext")->property("enabled").toBool(), i == words.size() - 1) << i;
    }
    EXPECT_FALSE(s_shown("recoveryWaitingFor"));
    s_shot("restore-typed-words-horizontal");
    s_press("recoveryClearAll");
    EXPECT_FALSE(s_find("recoveryNext")->property("enabled").toBool());

    QGuiApplication::clipboard()->setText(words.join(' '));
    s_press("recoveryPaste");
    EXPECT_TRUE(s_find("recoveryNext")->property("enabled").toBool());
    QMetaObject::invokeMethod(tab, "popPage");
}

// A restore checks every word against the word list: a typo is marked as typed and at Next,
// and no wallet is made from it unless the user says so a second time. The right words give
// the wallet their digest makes, in the compact layout; "Restore anyway" in the desktop one
// makes the (other) wallet the user asked for.
TEST(WalletScreens, RestoreChecksEachWordAgainstTheList)
{
    const QStringList right = QString("lick haze clever signify populating compel sister waistline various rejected "
                                      "flap surfed illusory dreaded ear egg paw mix elk key hob gas fir tun").split(' ');
    for (const QString& w : right)
        ASSERT_TRUE(WalletHashManager::isListWord(w)) << w.toStdString();
    QStringList typo = right;
    typo[4] = "populatinx";
    const QString folder = Zyr::WalletDefines::WalletStorage::WALLET_PATH;
    // The digest the words have always given, made apart from the screens.
    const QString digest = "0x" + QString::fromLatin1(QCryptographicHash::hash(right.join(' ').toUtf8(),
                                                                               QCryptographicHash::Sha3_256).toHex().toUpper());
    const std::string known = "known" + std::to_string(QDateTime::currentMSecsSinceEpoch() % 100000);
    QTemporaryDir apart;
    ASSERT_TRUE(apart.isValid());
    ASSERT_TRUE(ZyrWalletInterface::createWallet(known, apart.path().toStdString(), "sig_dil", digest.toStdString(), "").first);
    const std::string knownKey = ZyrWalletInterface::getWalletPublicKeyHash(known, apart.path().toStdString());
    ASSERT_FALSE(knownKey.empty());

    // Pastes `words` into the open recovery panel.
    const auto paste = [](const QStringList& words) {
        QGuiApplication::clipboard()->setText(words.join(' '));
        s_press("recoveryPaste");
    };
    const auto walletFile = [&](const QString& name) { return folder + "/" + name + ".vwallet"; };

    s_app().app->setNodeMode(2);
    s_clearWallets();
    {
        // Compact layout: refused, mended, restored to the known wallet.
        QObject* sheet = nullptr;
        ASSERT_NO_FATAL_FAILURE(s_openCompactStart(sheet));
        s_press("walletStartRestore");
        ASSERT_TRUE(s_wait([]() { return s_shown("createWalletName"); }));
        const QString name = QString::fromStdString(known) + "v";
        auto removeFile = qScopeGuard([&] { QFile::remove(walletFile(name)); });
        s_find("createWalletName")->setProperty("text", name);
        s_find("createWalletReminder")->setProperty("checked", true);
        s_press("createWalletNext");
        ASSERT_TRUE(s_wait([]() { return s_shown("recoveryPanel"); }));
        paste(typo);
        EXPECT_EQ(s_text("recoveryWordCheck"), "Word 5 is not in the word list.");
        // The mark is the field's description too (what the accessibility tree gives for it):
        // a reader on the field hears it, not only an eye that sees it red.
        EXPECT_EQ(s_find("recoveryWord_4")->property("zyrAccessibleDescription").toString(), "Word 5 is not in the word list.");
        EXPECT_EQ(s_find("recoveryWord_3")->property("zyrAccessibleDescription").toString(), "");
        EXPECT_TRUE(s_find("recoveryNext")->property("enabled").toBool());
        s_shot("restore-word-outside-list-vertical");
        s_press("recoveryNext");
        QPointer<QObject> dialog = s_find("outsideWordsDialog");
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(s_wait([&]() { return dialog->property("opened").toBool(); }));
        EXPECT_TRUE(s_text("outsideWordsText").startsWith("Word 5 is not in the word list."));
        EXPECT_FALSE(s_shown("createResultPanel"));
        s_press("outsideWordsCheck");
        ASSERT_TRUE(s_wait([&]() { return !dialog->property("visible").toBool(); }));
        // Back on the word to mend, with nothing made.
        auto* fifth = qobject_cast<QQuickItem*>(s_find("recoveryWord_4"));
        ASSERT_TRUE(fifth);
        ASSERT_TRUE(s_wait([&]() { return fifth->hasActiveFocus(); }));
        EXPECT_FALSE(QFile::exists(walletFile(name)));
        QMetaObject::invokeMethod(fifth, "selectAll");
        for (const char ch : std::string("populatin"))
            QTest::keyClick(s_window(), ch);
        EXPECT_EQ(s_text("recoveryWordCheck"), "Word 5 is not in the word list.");  // no list word yet
        QTest::keyClick(s_window(), 'g');
        EXPECT_FALSE(s_shown("recoveryWordCheck"));
        EXPECT_EQ(fifth->property("zyrAccessibleDescription").toString(), "");
        s_press("recoveryNext");
        ASSERT_TRUE(s_wait([]() { return s_shown("createResultPanel"); }, 20000));
        EXPECT_EQ(s_text("createResultHeader"), "Wallet created\nsuccessfully!") << s_text("createResultMessage").toStdString();
        EXPECT_EQ(ZyrWalletInterface::getWalletPublicKeyHash(name.toStdString(), folder.toStdString()), knownKey);
        s_press("createResultDone");
        EXPECT_TRUE(s_wait([&]() { return !sheet->property("opened").toBool(); }));
    }
    s_clearWallets();
    {
        // Desktop layout: the user restores from the typo on purpose, told twice.
        QQuickItem* main = s_layout("horizontal");
        ASSERT_TRUE(main);
        s_openTab(main, "Wallet");
        QObject* tab = nullptr;
        ASSERT_TRUE(s_wait([&]() { return (tab = s_find("walletTab")) != nullptr; }));
        QMetaObject::invokeMethod(tab, "restoreWalletFunc");
        ASSERT_TRUE(s_wait([]() { return s_shown("createWalletName"); }));
        const QString name = QString::fromStdString(known) + "h";
        auto removeFile = qScopeGuard([&] { QFile::remove(walletFile(name)); });
        s_find("createWalletName")->setProperty("text", name);
        s_find("createWalletReminder")->setProperty("checked", true);
        s_press("createWalletNext");
        ASSERT_TRUE(s_wait([]() { return s_shown("recoveryPanel"); }));
        QStringList twoOff = typo;
        twoOff[20] = "Key";  // the list is in lower case
        paste(twoOff);
        EXPECT_EQ(s_text("recoveryWordCheck"), "Words 5, 21 are not in the word list.");
        s_press("recoveryNext");
        QPointer<QObject> dialog = s_find("outsideWordsDialog");
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(s_wait([&]() { return dialog->property("opened").toBool(); }));
        s_shot("restore-word-outside-list-horizontal");
        s_press("outsideWordsRestore");
        ASSERT_TRUE(s_wait([]() { return s_shown("createResultPanel"); }, 20000));
        const std::string madeKey = ZyrWalletInterface::getWalletPublicKeyHash(name.toStdString(), folder.toStdString());
        EXPECT_FALSE(madeKey.empty());
        EXPECT_NE(madeKey, knownKey);
        QMetaObject::invokeMethod(tab, "popPage");
    }
    s_clearWallets();
}

// The question that stops a restore from words outside the list, in Russian (its longest
// labels): its text and both buttons lie inside the window, in the compact layout on a screen
// 369 wide (the second button was cut at the right edge) and in the desktop one. In the compact
// layout it is drawn over the bottom sheet that asked it (it opened under it, unseen) and has
// the keyboard on "Check the words".
TEST(WalletScreens, TheOutsideWordsQuestionFitsANarrowWindowInRussian)
{
    QStringList typo = QString("lick haze clever signify populatinx compel sister waistline various rejected "
                               "flap surfed illusory dreaded ear egg paw mix elk key hob gas fir tun").split(' ');
    ASSERT_TRUE(s_layout("vertical"));
    QQuickWindow* window = s_window();
    ASSERT_TRUE(window);
    WindowSizer sizer;
    const auto restore = qScopeGuard([] { s_gui()->translator()->setLanguage("en"); });
    // Asks the question from the open recovery panel and checks where its parts lie.
    const auto askAndMeasure = [&](const QString& shot, QObject* sheet) {
        QGuiApplication::clipboard()->setText(typo.join(' '));
        s_press("recoveryPaste");
        ASSERT_TRUE(s_wait([]() { return s_shown("recoveryWordCheck"); }));
        s_press("recoveryNext");
        QPointer<QObject> dialog = s_find("outsideWordsDialog");
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(s_wait([&]() { return dialog->property("opened").toBool(); }));
        if (sheet) {
            // Drawn over the sheet it was asked from, with the keyboard on the safe answer.
            EXPECT_GT(dialog->property("z").toDouble(), sheet->property("z").toDouble());
            EXPECT_TRUE(s_wait([&] { return window->activeFocusItem() == s_find("outsideWordsCheck"); }))
                << "focus on " << window->activeFocusItem();
        }
        const QRectF inside(0, 0, window->width(), window->height());
        const auto rectOf = [](const char* name) {
            auto* item = qobject_cast<QQuickItem*>(s_find(QLatin1String(name)));
            return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
        };
        const auto laidOut = [&] {  // once the window has laid the popup out
            return !rectOf("outsideWordsText").isEmpty() && !rectOf("outsideWordsCheck").intersects(rectOf("outsideWordsRestore"));
        };
        EXPECT_TRUE(s_wait(laidOut, 2000)) << "the buttons cover each other";
        for (const char* name : {"outsideWordsText", "outsideWordsCheck", "outsideWordsRestore"}) {
            const QRectF r = rectOf(name);
            EXPECT_FALSE(r.isEmpty()) << name;
            EXPECT_TRUE(inside.contains(r)) << name << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height()
                                            << " in a window " << inside.width() << " wide";
        }
        s_shot(shot);
        s_press("outsideWordsCheck");
        ASSERT_TRUE(s_wait([&]() { return !dialog->property("visible").toBool(); }));
    };

    s_app().app->setNodeMode(2);
    s_clearWallets();
    s_gui()->translator()->setLanguage("ru");
    {
        QObject* sheet = nullptr;
        ASSERT_NO_FATAL_FAILURE(s_openCompactStart(sheet));
        ASSERT_TRUE(sizer.set(369, 800, 0.985));
        s_press("walletStartRestore");
        ASSERT_TRUE(s_wait([]() { return s_shown("createWalletName"); }));
        s_find("createWalletName")->setProperty("text", "narrowru");
        s_find("createWalletReminder")->setProperty("checked", true);
        s_press("createWalletNext");
        ASSERT_TRUE(s_wait([]() { return s_shown("recoveryPanel"); }));
        ASSERT_NO_FATAL_FAILURE(askAndMeasure("restore-outside-words-369x800-ru", sheet));
        QMetaObject::invokeMethod(sheet, "close");
        ASSERT_TRUE(s_wait([&]() { return !sheet->property("opened").toBool(); }));
    }
    {
        QQuickItem* main = s_layout("horizontal");
        ASSERT_TRUE(main);
        ASSERT_TRUE(sizer.set(1280, 800, 1.0));
        s_openTab(main, "Wallet");
        QObject* tab = nullptr;
        ASSERT_TRUE(s_wait([&]() { return (tab = s_find("walletTab")) != nullptr; }));
        QMetaObject::invokeMethod(tab, "restoreWalletFunc");
        ASSERT_TRUE(s_wait([]() { return s_shown("createWalletName"); }));
        s_find("createWalletName")->setProperty("text", "wideru");
        s_find("createWalletReminder")->setProperty("checked", true);
        s_press("createWalletNext");
        ASSERT_TRUE(s_wait([]() { return s_shown("recoveryPanel"); }));
        ASSERT_NO_FATAL_FAILURE(askAndMeasure("restore-outside-words-1280x800-ru", nullptr));
        for (int i = 0; i < 3 && s_shown("recoveryPanel"); ++i)
            QMetaObject::invokeMethod(tab, "popPage");
    }
    s_clearWallets();
}

// The create flow's seed step: Next looks disabled and says what it waits for; a user who
// writes the words down by hand goes on with the tick beside Copy. The confirmation's two
// statements are shown whole.
TEST(WalletScreens, CreateFlowSaysWhatNextWaitsForAndTakesWordsWrittenByHand)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    s_openTab(main, "Wallet");
    // A recovery panel of an earlier flow goes first (with its confirmation popup).
    ASSERT_TRUE(s_wait([]() { return s_find("recoveryPanel") == nullptr; }));
    QObject* tab = nullptr;
    ASSERT_TRUE(s_wait([&]() { return (tab = s_find("walletTab")) != nullptr; }));
    QMetaObject::invokeMethod(tab, "createWallet");
    ASSERT_TRUE(s_wait([]() { return s_shown("createWalletName"); }));
    EXPECT_NE(s_text("createPlaceholder"), "Creating wallet...");
    // A Standard wallet has no password: no reminder about losing it to tick.
    EXPECT_FALSE(s_shown("createWalletReminder"));
    EXPECT_TRUE(s_find("createWalletNext")->property("enabled").toBool());
    EXPECT_FALSE(s_shown("createWalletWaitingFor"));
    // A Protected one waits for the tick, and says so.
    QMetaObject::invokeMethod(s_find("createWalletProtected"), "toggle");
    QMetaObject::invokeMethod(s_find("createWalletProtected"), "toggled");
    ASSERT_TRUE(s_wait([]() { return s_shown("createWalletReminder"); }));
    EXPECT_FALSE(s_find("createWalletNext")->property("enabled").toBool());
    EXPECT_TRUE(s_shown("createWalletWaitingFor"));
    EXPECT_LT(s_find("createWalletNext")->property("opacity").toDouble(), 1.0);
    s_find("createWalletName")->setProperty("text", "handwritten");
    s_find("createWalletReminder")->setProperty("checked", true);
    EXPECT_FALSE(s_shown("createWalletWaitingFor"));
    QMetaObject::invokeMethod(s_find("createWalletStandard"), "toggle");
    QMetaObject::invokeMethod(s_find("createWalletStandard"), "toggled");
    ASSERT_TRUE(s_wait([]() { return !s_shown("createWalletReminder"); }));
    s_press("createWalletNext");
    ASSERT_TRUE(s_wait([]() { return s_shown("recoveryPanel"); }));
    EXPECT_FALSE(s_find("recoveryNext")->property("enabled").toBool());
    EXPECT_TRUE(s_text("recoveryWaitingFor").contains("I have written the words down"));
    ASSERT_TRUE(s_shown("recoveryWrittenDown"));
    QMetaObject::invokeMethod(s_find("recoveryWrittenDown"), "toggle");
    QMetaObject::invokeMethod(s_find("recoveryWrittenDown"), "toggled");
    EXPECT_TRUE(s_find("recoveryNext")->property("enabled").toBool());
    s_shot("create-seed-step-horizontal");

    s_press("recoveryNext");
    QPointer<QObject> confirm = s_find("confirmCreationDialog");
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(s_wait([&]() { return confirm->property("opened").toBool(); }));
    for (const char* name : {"confirmCreationAware1", "confirmCreationAware2"}) {
        auto* box = qobject_cast<QQuickItem*>(s_find(name));
        ASSERT_TRUE(box);
        auto* label = box->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(label);
        // The whole statement is laid out within the box (wrapped, not cut off).
        EXPECT_GT(label->property("lineCount").toInt(), 1) << name;
        EXPECT_LE(label->property("contentWidth").toDouble(), label->width() + 1) << name;
    }
    s_shot("create-confirm-horizontal");
    QMetaObject::invokeMethod(s_find("confirmCreationCancel"), "clicked");
    QMetaObject::invokeMethod(tab, "popPage");
    ASSERT_TRUE(s_wait([]() { return s_find("recoveryPanel") == nullptr; }));
}

TEST(WalletScreens, TokensScreenListsTheNodesTokens)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 20000));
    s_openTab(main, "Tokens");
    ASSERT_TRUE(s_wait([]() { return s_find("tokenRow_Dunmoor_DUN") != nullptr; }, 20000));
    QObject* row = s_find("tokenRow_Dunmoor_DUN");
    ASSERT_TRUE(row);
    s_shot("tokens-horizontal");
    s_openTab(main, "Wallet");
}

// Leaving the desktop wallet page ends its work before the next page is made, the page still
// whole: the next page's history updates stay on (the wallet page's teardown ran after the
// next page was made and, its items already apart, had its lists rebuild rows as it turned
// them off), the chosen fund is let go.
TEST(WalletScreens, LeavingTheWalletPageLeavesTheNextPagesHistoryUpdatesOn)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    QObject* explorer = s_app().app->modulesController()->getModule("txExplorerModule");
    ASSERT_TRUE(explorer);
    s_openTab(main, "Wallet");
    ASSERT_TRUE(s_wait([]() { return s_find("walletTab") != nullptr; }));
    QPointer<QObject> wallet = s_find("walletTab");
    s_openTab(main, "TX explorer");
    ASSERT_TRUE(s_wait([&]() { return s_shown("historyTab") && wallet.isNull(); }, 20000));
    EXPECT_TRUE(explorer->property("statusProcessing").toBool());
    s_openTab(main, "Wallet");
}

// The compact layout's wallet page leaves as the desktop one: before the next page is made,
// not as it is destroyed after fading out under it (which turned off the history updates the
// Transactions page had just turned on).
TEST(WalletScreens, LeavingTheCompactWalletPageLeavesTheNextPagesHistoryUpdatesOn)
{
    QQuickItem* main = s_compactWallet("alpha", {s_token("ZORB", "1.0")});
    ASSERT_TRUE(main);
    QObject* explorer = s_app().app->modulesController()->getModule("txExplorerModule");
    ASSERT_TRUE(explorer);
    ASSERT_TRUE(s_wait([]() { return s_shown("walletShowScreen"); }));
    QPointer<QObject> wallet = s_find("walletPage");
    ASSERT_TRUE(wallet);
    s_openTab(main, "Transactions");
    ASSERT_TRUE(s_wait([&]() { return s_shown("historyTabVertical") && wallet.isNull(); }, 20000));
    EXPECT_TRUE(explorer->property("statusProcessing").toBool());
    s_openTab(main, "Wallet");
}

// The token details panel makes its rows anew for each token chosen. A change of the panel's
// width (here the interface scale, which sets it) that came after the last
// token's rows were gone, and before the panel's next layout pass, had Qt Quick's layout
// still place the rows already destroyed: the window crashed. Every token chosen twice over,
// the scale changed after each choice.
TEST(WalletScreens, TokenDetailsSurviveAWidthChangeAfterAnotherToken)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 20000));
    // The page asks for the list as it opens, and its answer makes the list's rows anew: the
    // rows are clicked once it is in.
    QObject* tokens = s_app().app->modulesController()->getModule("tokensModule");
    ASSERT_TRUE(tokens);
    QSignalSpy listed(tokens, SIGNAL(signalTokensListReceived(QVariant)));
    s_openTab(main, "Tokens");
    ASSERT_TRUE(s_wait([&]() { return listed.count() > 0 && s_find("tokenRow_Dunmoor_DUN") != nullptr; }, 20000));
    ASSERT_TRUE(QQuickTest::qWaitForPolish(s_window(), s_ms(5000)));
    QStringList rows;
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (item->objectName().startsWith("tokenRow_"))
            rows << item->objectName();
        for (QQuickItem* child : item->childItems())
            collect(child);
    };
    collect(s_window()->contentItem());
    ASSERT_GE(rows.size(), 2) << rows.join(",").toStdString();
    QQmlContext* root = s_gui()->qmlEngine()->rootContext();
    const double scale = root->contextProperty("pt").toDouble();
    const auto scaleBack = qScopeGuard([&]() { root->setContextProperty("pt", scale); });
    for (int round = 0; round < 2 * int(rows.size()); ++round) {
        SCOPED_TRACE(rows.at(round % rows.size()).toStdString());
        s_clickItem([&]() { return qobject_cast<QQuickItem*>(s_find(rows.at(round % rows.size()))); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        root->setContextProperty("pt", round % 2 ? scale : scale * 0.9);
        ASSERT_TRUE(QQuickTest::qWaitForPolish(s_window(), s_ms(5000)));
        const QString name = rows.at(round % rows.size()).section('_', 2);
        EXPECT_EQ(s_text("tokenInfoValue_Name").toStdString(), name.toStdString()) << round;
    }
    s_openTab(main, "Wallet");
}

TEST(WalletScreens, CompactPageTokensOfflineLockAndQrImage)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("vertical");
    ASSERT_TRUE(main);
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 20000));
    s_putWallet("alpha", "", {s_token("ZORB", "1.0"), s_token("PLIM", "2.0"), s_token("QUORV", "3.0"), s_token("DRESK", "4.0")});
    ASSERT_TRUE(s_wait([]() { return s_shown("walletShowScreen") && s_shown("walletShowAllTokens"); }));
    auto shownTokens = []() {
        int n = 0;
        for (const char* t : {"ZORB", "PLIM", "QUORV", "DRESK"})
            n += s_shown(QStringLiteral("walletTokenRow_") + QLatin1String(t)) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shownTokens(), 3);
    EXPECT_EQ(s_text("walletShowAllTokens"), "Show all tokens");
    s_press("walletShowAllTokens");
    EXPECT_EQ(shownTokens(), 4);
    EXPECT_EQ(s_text("walletShowAllTokens"), "Show less tokens");
    EXPECT_FALSE(s_shown("walletUnconfirmed_ZORB"));
    s_shot("wallet-page-vertical");
    // A refresh the node did not answer: the balance says since when it is not confirmed.
    s_putWallet("alpha", "", {s_token("ZORB", "1.0"), s_token("PLIM", "2.0"), s_token("QUORV", "3.0"), s_token("DRESK", "4.0")},
                QDateTime(QDate(2026, 3, 14), QTime(9, 26)).toMSecsSinceEpoch());
    ASSERT_TRUE(s_wait([]() { return s_shown("walletUnconfirmed_ZORB"); }));
    EXPECT_EQ(s_text("walletUnconfirmed_ZORB"), "Not confirmed since 2026-03-14 09:26");

    // Save QR image: a 512 x 512 PNG.
    QTemporaryDir dir;
    QObject* receive = s_find("walletReceivePopup");
    ASSERT_TRUE(receive);
    QMetaObject::invokeMethod(receive, "open");
    QObject* save = nullptr;
    ASSERT_TRUE(s_wait([&]() { return (save = s_find("addressQrSaveButton")) != nullptr; }));
    QObject* content = qobject_cast<QQuickItem*>(save)->parentItem();
    QVariant saved;
    const QString file = dir.filePath("qr.png");
    QMetaObject::invokeMethod(content, "saveTo", Q_RETURN_ARG(QVariant, saved),
                              Q_ARG(QVariant, QUrl::fromLocalFile(file).toString()));
    EXPECT_TRUE(saved.toBool());
    EXPECT_EQ(QImage(file).size(), QSize(512, 512));
    QMetaObject::invokeMethod(receive, "close");

    // A "non-Active" wallet shows the locked screen.
    s_putWallet("locked", "non-Active", {s_token("ZORB", "1.0")});
    ASSERT_TRUE(s_wait([]() { return s_shown("walletProtectedScreen"); }));
    EXPECT_FALSE(s_shown("walletShowScreen"));
    s_shot("wallet-page-locked-vertical");
    s_clearWallets();
    s_gui()->setGuiMode("horizontal");
    s_layout("horizontal");
}

// The compact window on a screen 800 high (369 x 800 at the scale 0.985) and smaller: a tap
// on a token row opens its sheet with "Receive" and "Send" inside the window, where a mouse
// reaches them (the sheet was taller than the window and its buttons lay below its edge).
TEST(WalletScreens, CompactTokenSheetsButtonsLieInsideTheWindow)
{
    ASSERT_TRUE(s_compactWallet("alpha", {s_token("ZORB", "1.0"), s_token("PLIM", "2.0")}));
    QQuickWindow* window = s_window();
    WindowSizer sizer;
    const struct { int width, height; double pt; } sizes[] = {{369, 800, 0.985}, {375, 812, 1.0}, {281, 609, 0.75}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ASSERT_TRUE(sizer.set(size.width, size.height, size.pt)) << window->width() << "x" << window->height();
        QQuickItem* row = nullptr;
        ASSERT_TRUE(s_wait([&] { return (row = qobject_cast<QQuickItem*>(s_find("walletTokenRow_ZORB"))) != nullptr; }));
        QObject* sheet = s_find("walletTokenSheet");
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(s_wait([&] {
            s_closePopups();  // the node mode question of a first start
            if (!sheet->property("opened").toBool())
                s_clickItem(row);
            return sheet->property("opened").toBool();
        }));
        const QRectF inside(0, 0, size.width, size.height);
        const auto sceneRect = [](QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
        for (const char* name : {"walletTokenSheetReceive", "walletTokenSheetSend"}) {
            auto* button = qobject_cast<QQuickItem*>(s_find(QLatin1String(name)));
            ASSERT_TRUE(button) << name;
            const QRectF r = sceneRect(button);
            EXPECT_TRUE(button->isVisible()) << name;
            EXPECT_TRUE(inside.contains(r)) << name << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        }
        s_shot(QStringLiteral("compact-token-sheet-%1x%2").arg(size.width).arg(size.height));
        // A click on "Send" reaches it: the transfer opens.
        auto* send = qobject_cast<QQuickItem*>(s_find("walletTokenSheetSend"));
        QObject* transfer = s_find("batchTransactionPopup");
        if (send && send->isEnabled() && transfer) {
            s_clickItem(send);
            EXPECT_TRUE(s_wait([&] { return transfer->property("opened").toBool(); }));
            QMetaObject::invokeMethod(transfer, "close");
            ASSERT_TRUE(s_wait([&] { return !transfer->property("opened").toBool(); }));
        } else {
            QMetaObject::invokeMethod(sheet, "close");
        }
        ASSERT_TRUE(s_wait([&] { return !sheet->property("opened").toBool(); }));
    }
    s_clearWallets();
    s_gui()->setGuiMode("horizontal");
    s_layout("horizontal");
}

// The node goes away under the compact page: the wallet module falls back to the wallet data
// it holds, the page says "Offline", keeps the wallet's tokens and address on screen, and the
// token sheet's "Send" is disabled; when the node answers again, "Send" comes back.
TEST(WalletScreens, CompactPageShowsTheCachedWalletWhenTheNodeIsLost)
{
    Screens& s = s_app();
    s.app->setNodeMode(2);
    QQuickItem* main = s_layout("vertical");
    ASSERT_TRUE(main);
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 20000));
    s_putWallet("alpha", "", {s_token("ZORB", "1.5"), s_token("VEX", "2.0")});
    ASSERT_TRUE(s_wait([]() { return s_shown("walletShowScreen") && s_shown("walletTokenRow_VEX"); }));
    EXPECT_FALSE(s_shown("walletOffline"));

    // The node closes every connection unanswered now; the networks manager asks again at once
    // and, after its retries, declares the node unreachable.
    s.node->setSwitch("*", "drop");
    auto* remote = qobject_cast<ZyrNetworksManagerRemote*>(
        s.app->serviceController()->getDataManager()->getNetworkManager());
    ASSERT_TRUE(remote);
    remote->startPolling();
    ASSERT_TRUE(s_wait([]() { return !s_app().app->modulesController()->nodeIsConnected(); }, 30000));
    ASSERT_TRUE(s_wait([]() { return s_walletModule()->isCachedData() && s_shown("walletOffline"); }));
    EXPECT_EQ(s_text("walletOffline"), "Offline");
    // And what to check, as the desktop says it, whole and inside the page, in each language
    // (the compact page said "Offline" only).
    ASSERT_TRUE(s_wait([]() { return s_shown("walletOfflineDetail"); }));
    EXPECT_EQ(s_text("walletOfflineDetail"), "Offline: no node answers. Check that the node runs and, under Settings, the "
                                             "node mode and address; Send and Web3 wait for it.");
    for (const char* language : {"ru", "pt", "zh", "en"}) {
        s_gui()->translator()->setLanguage(QString::fromLatin1(language));
        QTest::qWait(50);
        auto* detail = qobject_cast<QQuickItem*>(s_find("walletOfflineDetail"));
        ASSERT_TRUE(detail) << language;
        const QRectF at = detail->mapRectToScene(QRectF(0, 0, detail->width(), detail->height()));
        EXPECT_FALSE(detail->property("truncated").toBool()) << language;
        EXPECT_GT(at.width(), 40.0) << language;
        EXPECT_LE(at.right(), s_window()->width()) << language;
        if (QByteArray(language) == "ru") {
            EXPECT_EQ(s_text("walletOfflineDetail"), QStringLiteral("Нет связи: нода не отвечает. Проверьте, что нода "
                                                                    "запущена, а в Настройках — режим и адрес ноды; "
                                                                    "отправка и Web3 ждут её ответа."));
            s_shot("wallet-page-offline-vertical-ru");
        }
    }
    EXPECT_TRUE(s_shown("walletShowScreen"));
    EXPECT_TRUE(s_shown("walletTokenRow_ZORB"));
    EXPECT_TRUE(s_shown("walletTokenRow_VEX"));
    EXPECT_EQ(s_walletModule()->getCurrentAddressWallet(), kAddress);
    // The token sheet of ZORB: its balance from the held data, "Send" disabled.
    QQuickItem* zorb = qobject_cast<QQuickItem*>(s_find("walletTokenRow_ZORB"));
    ASSERT_TRUE(zorb);
    s_clickItem(zorb);
    ASSERT_TRUE(s_wait([]() { return s_shown("walletTokenSheetSend"); }));
    EXPECT_FALSE(s_find("walletTokenSheetSend")->property("enabled").toBool());
    s_shot("wallet-page-offline-vertical");

    // The node answers again.
    s.node->setSwitch("*", "off");
    remote->startPolling();
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 30000));
    // The live wallet list (no wallet files here) takes over again: the wallet is put back.
    s_putWallet("alpha", "", {s_token("ZORB", "1.5"), s_token("VEX", "2.0")});
    EXPECT_TRUE(s_wait([]() { return !s_walletModule()->isCachedData() && !s_shown("walletOffline"); }, 20000));
    EXPECT_FALSE(s_shown("walletOfflineDetail"));
    // The sheet (still open, or opened again) offers "Send" once more.
    EXPECT_TRUE(s_wait([]() {
        if (!s_shown("walletTokenSheetSend"))
            if (auto* row = qobject_cast<QQuickItem*>(s_find("walletTokenRow_ZORB")))
                s_clickItem(row);
        return s_shown("walletTokenSheetSend") && s_find("walletTokenSheetSend")->property("enabled").toBool();
    }));
    s_clearWallets();
    s_gui()->setGuiMode("horizontal");
    s_layout("horizontal");
}

// With the node unreachable the desktop's wallet settings menu still opens: export, the
// wallet manager, the address book and setting a password are local and work; create and
// restore wait for the node, drawn disabled, and the menu says why.
TEST(WalletScreens, DesktopWalletSettingsWorkWithTheNodeUnreachable)
{
    Screens& s = s_app();
    s.app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 20000));
    s_openTab(main, "Wallet");
    s_putWallet("alpha", "", {s_token("ZORB", "1.5")});
    ASSERT_TRUE(s_wait([]() { return s_shown("walletSettingsButton"); }));
    s.node->setSwitch("*", "drop");
    auto* remote = qobject_cast<ZyrNetworksManagerRemote*>(s.app->serviceController()->getDataManager()->getNetworkManager());
    ASSERT_TRUE(remote);
    remote->startPolling();
    ASSERT_TRUE(s_wait([]() { return !s_app().app->modulesController()->nodeIsConnected(); }, 30000));
    s_putWallet("alpha", "", {s_token("ZORB", "1.5")});
    ASSERT_TRUE(s_wait([]() { return s_shown("walletSettingsButton"); }));
    // Send and Web3 stay in their place, drawn disabled, and the page says why; setting the
    // wallet's password is done in its own file and stays to be pressed.
    for (const char* button : {"walletSendButton", "walletWeb3Button"}) {
        EXPECT_TRUE(s_shown(button)) << button;
        EXPECT_FALSE(s_find(button)->property("enabled").toBool()) << button;
        EXPECT_LT(s_find(button)->property("opacity").toDouble(), 1.0) << button;
    }
    EXPECT_EQ(s_text("walletStatusButton"), "Set password");
    EXPECT_TRUE(s_find("walletStatusButton")->property("enabled").toBool());
    ASSERT_TRUE(s_wait([]() { return s_shown("walletOffline"); }));
    EXPECT_EQ(s_text("walletOffline"), "Offline: no node answers. Check that the node runs and, under Settings, the "
                                       "node mode and address; Send and Web3 wait for it.");
    // On its own line under the buttons, read whole; the buttons stay inside the window in every
    // language (the Russian line pushed "Отправить" off the window's edge, and then was cut at
    // three lines beside it).
    const QString english = s_text("walletOffline");
    for (const char* language : {"en", "ru", "pt", "zh", "cs", "nl"}) {
        s_gui()->translator()->setLanguage(QString::fromLatin1(language));
        ASSERT_TRUE(s_wait([&]() { return QByteArray(language) == "en" || s_text("walletOffline") != english; })) << language;
        QTest::qWait(50);  // the row's layout settles over the next polish
        auto* send = qobject_cast<QQuickItem*>(s_find("walletSendButton"));
        auto* offline = qobject_cast<QQuickItem*>(s_find("walletOffline"));
        ASSERT_TRUE(send && offline) << language;
        const QRectF sendAt = send->mapRectToScene(QRectF(0, 0, send->width(), send->height()));
        const QRectF offlineAt = offline->mapRectToScene(QRectF(0, 0, offline->width(), offline->height()));
        EXPECT_LE(sendAt.right(), s_window()->width()) << language;
        EXPECT_GT(sendAt.width(), 0) << language;
        EXPECT_GE(offlineAt.top(), sendAt.bottom()) << language;
        EXPECT_LE(offlineAt.right(), s_window()->width()) << language;
        EXPECT_GT(offlineAt.width(), 40.0) << language;
        EXPECT_FALSE(offline->property("truncated").toBool()) << language;
        s_shot(QStringLiteral("wallet-offline-top-bar-%1").arg(QLatin1String(language)));
    }
    s_gui()->translator()->setLanguage("en");
    s_press("walletSettingsButton");
    QObject* menu = s_find("walletControlsPopup");
    ASSERT_TRUE(s_wait([&]() { return menu && menu->property("opened").toBool(); }));
    EXPECT_EQ(s_text("walletControlsOffline"), "The node cannot be reached: creating and restoring a wallet wait for it.");
    EXPECT_FALSE(s_find("walletControlCreate")->property("enabled").toBool());
    EXPECT_FALSE(s_find("walletControlRestore")->property("enabled").toBool());
    for (const char* local : {"walletControlImport", "walletControlExport", "walletControlManage", "walletControlAddressBook"})
        EXPECT_TRUE(s_shown(local) && s_find(local)->property("enabled").toBool()) << local;
    s_shot("wallet-settings-offline-horizontal");
    // The address book opens.
    s_press("walletControlAddressBook");
    QObject* book = s_find("addressBookPopup");
    ASSERT_TRUE(s_wait([&]() { return book && book->property("opened").toBool(); }));
    QMetaObject::invokeMethod(book, "close");
    s.node->setSwitch("*", "off");
    remote->startPolling();
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 30000));
    s_clearWallets();
}

// The desktop wallet page in Light mode with one wallet of that name holding 1 ZORB, its
// buttons shown; null when it did not come.
QQuickItem* s_desktopWalletPage(const QString& name)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    if (!main)
        return nullptr;
    s_openTab(main, "Wallet");
    s_putWallet(name, "", {s_token("ZORB", "1.0")});
    return s_wait([]() { return s_shown("walletSettingsButton"); }) ? main : nullptr;
}

// A switch of the language, then of the window's scale and of the layout, as a user makes
// them in Settings: the closed popups whose rows are made from translated texts (the wallet
// controls) are resized by the scale with rows the language switch had replaced, which
// crashed; every popup of the window is resized again, and the controls open whole, in the
// language chosen.
TEST(WalletScreens, ALanguageSwitchThenAScaleChangeKeepsTheClosedPopupsWhole)
{
    ASSERT_TRUE(s_desktopWalletPage("alpha"));
    const auto restore = qScopeGuard([]() { s_gui()->translator()->setLanguage("en"); });
    const double scale = s_gui()->scaleFactor();
    for (const char* language : {"ru", "pt"}) {
        SCOPED_TRACE(language);
        s_gui()->translator()->setLanguage(QString::fromLatin1(language));
        s_gui()->setScaleFactor(scale + 0.25);
        QTest::qWait(20);
        s_gui()->setScaleFactor(scale);
        // Each closed popup resized once more, alone.
        for (QObject* popup : s_window()->findChildren<QObject*>())
            if (popup->inherits("QQuickPopup") && !popup->property("opened").toBool())
                popup->setProperty("width", popup->property("width").toDouble() + 1);
        s_press("walletSettingsButton");
        QObject* menu = s_find("walletControlsPopup");
        ASSERT_TRUE(s_wait([&]() { return menu && menu->property("opened").toBool(); }));
        const QString create = s_text("walletControlCreate");
        EXPECT_FALSE(create.isEmpty());
        EXPECT_NE(create, "Create new wallet");
        EXPECT_GT(qobject_cast<QQuickItem*>(s_find("walletControlCreate"))->width(), 100);
        QMetaObject::invokeMethod(menu, "close");
        ASSERT_TRUE(s_wait([&]() { return !menu->property("visible").toBool(); }));
    }
    // Then the compact layout, whose switch computes the scale again, and back.
    s_gui()->translator()->setLanguage("en");
    ASSERT_TRUE(s_layout("vertical"));
    ASSERT_TRUE(s_layout("horizontal"));
    s_clearWallets();
}

// The wallet's address beside its label, cut for width: the cut is in the address's middle,
// its start and end both shown (a user compares both ends with the address they were given),
// in both layouts; the compact one 369 wide in Portuguese, whose longer label took the start
// of the address away ("Dunmoor – endereço: …7gH7reCT…").
TEST(WalletScreens, AnAddressCutForWidthKeepsItsStartAndItsEnd)
{
    const auto restore = qScopeGuard([]() { s_gui()->translator()->setLanguage("en"); });
    const auto keepsBothEnds = [](const QString& shown) {
        return shown.startsWith(kAddress.left(6)) && shown.endsWith(kAddress.right(6));
    };
    const auto sceneRect = [](QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
    for (const char* language : {"en", "pt", "ru"}) {
        SCOPED_TRACE(language);
        s_gui()->translator()->setLanguage(QString::fromLatin1(language));
        ASSERT_TRUE(s_desktopWalletPage("alpha"));
        // Put again while the page has not shown it: a refresh of the wallets may come between.
        ASSERT_TRUE(s_wait([]() {
            if (s_shown("walletAddress_Dunmoor"))
                return true;
            s_putWallet("alpha", "", {s_token("ZORB", "1.0")});
            return false;
        }));
        QTest::qWait(50);  // the row's layout settles over the next polish
        const QString wide = s_text("walletAddress_Dunmoor");
        EXPECT_TRUE(wide == kAddress || (keepsBothEnds(wide) && wide.contains(QChar(0x2026)))) << wide.toStdString();
        auto* label = qobject_cast<QQuickItem*>(s_find("walletAddressLabel_Dunmoor"));
        auto* address = qobject_cast<QQuickItem*>(s_find("walletAddress_Dunmoor"));
        ASSERT_TRUE(label && address);
        EXPECT_LE(sceneRect(label).right(), sceneRect(address).left() + 1);

        ASSERT_TRUE(s_compactWallet("alpha", {s_token("ZORB", "1.0")}));
        QQuickWindow* window = s_window();
        for (const char* p : {"minimumWidth", "maximumWidth", "width"})
            window->setProperty(p, 369);
        ASSERT_TRUE(s_wait([&] { return window->width() == 369; }));
        ASSERT_TRUE(s_wait([]() {
            if (s_shown("walletAddressLine"))
                return true;
            s_putWallet("alpha", "", {s_token("ZORB", "1.0")});
            return false;
        }));
        QTest::qWait(50);
        const QString narrow = s_text("walletAddressLine");
        EXPECT_TRUE(keepsBothEnds(narrow)) << narrow.toStdString();
        EXPECT_TRUE(narrow.contains(QChar(0x2026))) << narrow.toStdString();
        label = qobject_cast<QQuickItem*>(s_find("walletAddressLabel"));
        address = qobject_cast<QQuickItem*>(s_find("walletAddressLine"));
        ASSERT_TRUE(label && address);
        EXPECT_TRUE(s_text("walletAddressLabel").startsWith("Dunmoor")) << s_text("walletAddressLabel").toStdString();
        EXPECT_LE(sceneRect(label).right(), sceneRect(address).left() + 1);
        EXPECT_GT(address->width(), 60);
        EXPECT_LE(sceneRect(address).right(), 369);
        s_shot(QStringLiteral("wallet-address-cut-vertical-%1").arg(QLatin1String(language)));
        QMetaObject::invokeMethod(window, "applyBaseSize", Q_ARG(QVariant, true));
    }
    s_clearWallets();
    s_gui()->translator()->setLanguage("en");
    s_gui()->setGuiMode("horizontal");
    s_layout("horizontal");
}

// A network the wallet has no address on (its identifier unknown to the wallet, so none was
// made): the desktop page says why there is no address, beside the network's balances, instead
// of showing nothing.
TEST(WalletScreens, ANetworkWithoutAnAddressSaysWhy)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 20000));
    s_openTab(main, "Wallet");
    CommonWallet::WalletNetworkInfo bare;
    bare.network = "Pravon";
    bare.isLoad = true;
    // Put again while the page has not shown it: a refresh of the wallets may come between.
    ASSERT_TRUE(s_wait([&]() {
        if (s_shown("walletNetwork_Pravon") && s_shown("walletNetwork_Dunmoor"))
            return true;
        s_putWallet("noaddr", "", {s_token("ZORB", "1.0")}, -1, {bare});
        return false;
    }));
    EXPECT_TRUE(s_shown("walletNoAddress_Pravon"));
    EXPECT_FALSE(s_shown("walletNoAddress_Dunmoor"));
    EXPECT_TRUE(s_shown("walletAddress_Dunmoor"));
    EXPECT_FALSE(s_shown("walletAddress_Pravon"));
    // Its copy sign says that it copied, in the window's own notice.
    s_press("walletCopyAddress_Dunmoor");
    EXPECT_TRUE(s_wait([]() { return s_shown("windowNotice"); }));
    EXPECT_EQ(s_text("infoBarText"), "Address copied");
    s_shot("wallet-network-without-address-horizontal");
    s_clearWallets();
}

TEST(WalletScreens, DashboardLastActionsAndTheSharedFundsTab)
{
    QQuickItem* main = s_lightLayoutWithHistory("horizontal");
    ASSERT_TRUE(main);
    s_openTab(main, "Wallet");
    s_putWallet("alpha", "", {s_token("ZORB", "10.0")});
    QObject* tab = s_find("walletTab");
    ASSERT_TRUE(tab);
    QMetaObject::invokeMethod(tab, "popPage");

    // The history's last actions in the right-hand panel, newest first.
    ASSERT_TRUE(s_wait([]() { return s_shown("lastActionsScreen") && s_shown("lastAction_1"); }, 20000))
        << s_shown("lastActionsScreen") << " " << s_text("lastActionsLoading").toStdString();
    QObject* accepted = s_find("lastAction_0");
    QObject* declined = s_find("lastAction_1");
    auto inside = [](QObject* entry, const char* name) { return entry->findChild<QObject*>(QLatin1String(name)); };
    EXPECT_EQ(inside(accepted, "lastActionNetwork")->property("text").toString(), "Dunmoor");
    EXPECT_EQ(inside(accepted, "lastActionStatus")->property("text").toString(), "Sent");
    EXPECT_TRUE(inside(accepted, "lastActionTime")->property("text").toString().startsWith("Timestamp: "));
    EXPECT_EQ(inside(accepted, "lastActionAmount")->property("text").toString(), "- 1.0 ZORB");
    EXPECT_TRUE(inside(accepted, "lastActionExplorer")->property("enabled").toBool());
    EXPECT_TRUE(inside(accepted, "lastActionDetails")->property("tip").toString().contains("Total fee: "));
    EXPECT_EQ(inside(declined, "lastActionStatus")->property("text").toString(), "Declined");
    EXPECT_FALSE(inside(declined, "lastActionExplorer")->property("enabled").toBool());
    EXPECT_FALSE(s_shown("lastActionsOffline"));
    s_shot("dashboard-last-actions-horizontal");
    // Light mode, a wallet chosen, no screen that shows exchange orders: none asked for.
    {
        int orders = 0;
        for (const QJsonValue& r : s_app().node->records()) {
            const QJsonArray words = r.toObject().value("words").toArray();
            orders += words.size() >= 2 && words.at(0).toString() == "srv_xchange" && words.at(1).toString() == "orders";
        }
        EXPECT_EQ(orders, 0);
    }

    // The node lost: the last known entries stay, marked offline; back online, the mark goes.
    {
        Screens& s = s_app();
        s.node->setSwitch("*", "drop");
        auto* remote = qobject_cast<ZyrNetworksManagerRemote*>(
            s.app->serviceController()->getDataManager()->getNetworkManager());
        ASSERT_TRUE(remote);
        remote->startPolling();
        ASSERT_TRUE(s_wait([]() { return !s_app().app->modulesController()->nodeIsConnected(); }, 30000));
        ASSERT_TRUE(s_wait([]() { return s_shown("lastActionsOffline"); }));
        EXPECT_EQ(s_text("lastActionsOffline"), "Offline: the last known entries");
        EXPECT_TRUE(s_shown("lastActionsScreen"));
        // The cached wallets take the place of the live list: their entries with them.
        EXPECT_TRUE(s_wait([]() { return s_shown("lastAction_0") && s_shown("lastAction_1"); }));
        s_shot("dashboard-last-actions-offline-horizontal");
        s.node->setSwitch("*", "off");
        remote->startPolling();
        ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 30000));
        // The live wallet list (no wallet files here) takes over again: the wallet is put back.
        s_putWallet("alpha", "", {s_token("ZORB", "10.0")});
        EXPECT_TRUE(s_wait([]() { return !s_shown("lastActionsOffline") && s_shown("lastAction_1"); }, 20000));
    }

    // "Shared funds" takes the centre and the right-hand panel; "Tokens" brings them back.
    s_press("walletCentreTab_sharedFunds");
    ASSERT_TRUE(s_wait([]() { return s_shown("sharedFundsTab") && s_shown("sharedFundsScreen"); }));
    EXPECT_FALSE(s_shown("walletTokensArea"));
    EXPECT_TRUE(s_shown("sharedFundsRightPanel"));
    s_shot("dashboard-shared-funds-horizontal");
    QMetaObject::invokeMethod(tab, "popPage");  // the shared-funds default page, same tab
    EXPECT_TRUE(s_shown("sharedFundsTab"));
    s_press("walletCentreTab_tokens");
    ASSERT_TRUE(s_wait([]() { return s_shown("walletTokensArea") && s_shown("lastActionsScreen"); }));
    EXPECT_FALSE(s_shown("sharedFundsTab"));

    // TX explorer: its filter panel keeps off the window's right edge.
    s_openTab(main, "TX explorer");
    ASSERT_TRUE(s_wait([]() { return s_shown("historyFilterPanel"); }, 20000));
    {
        auto* panel = qobject_cast<QQuickItem*>(s_find("historyFilterPanel"));
        EXPECT_LE(panel->mapToScene(QPointF(panel->width(), 0)).x(), s_window()->width() - 8);
    }
    s_shot("history-horizontal");
    s_openTab(main, "Wallet");
    ASSERT_TRUE(s_wait([]() { return s_shown("walletCentreTab_sharedFunds"); }));

    // Without wallets the tabs go and the tokens' place is back.
    s_press("walletCentreTab_sharedFunds");
    ASSERT_TRUE(s_wait([]() { return s_shown("sharedFundsTab"); }));
    s_clearWallets();
    ASSERT_TRUE(s_wait([]() { return !s_shown("sharedFundsTab") && s_shown("walletGetStarted"); }));
    EXPECT_FALSE(s_shown("walletCentreTabs"));
    s_app().node->clearHistory(kAddress);
}

// The compact last actions carry their days: the first entry of each day shows it, the next
// ones of that day do not.
TEST(WalletScreens, CompactLastActionsShowTheDayOfEachDaysFirstEntry)
{
    QQuickItem* main = s_lightLayoutWithHistory("vertical");
    ASSERT_TRUE(main);
    const QDateTime day = QDateTime(QDate::currentDate().addDays(-3), QTime(10, 0));
    s_app().node->setHistory(kAddress, QJsonArray{HistoryTest::nodeTx("0xDAY1", day.toSecsSinceEpoch()),
                                                  HistoryTest::nodeTx("0xDAY2", day.addSecs(-3600).toSecsSinceEpoch()),
                                                  HistoryTest::nodeTx("0xDAY3", day.addDays(-2).toSecsSinceEpoch())});
    s_putWallet("days_v", "", {s_token("ZORB", "10.0")});
    auto dateOf = [](int row) -> QQuickItem* {
        QObject* entry = s_find(QStringLiteral("lastAction_%1").arg(row));
        return entry ? entry->findChild<QQuickItem*>("lastActionDate") : nullptr;
    };
    ASSERT_TRUE(s_wait([&]() { return s_shown("lastAction_2") && dateOf(2); }, s_ms(20000)));
    EXPECT_TRUE(s_wait([&]() { return dateOf(0)->isVisible() && dateOf(2)->isVisible() && !dateOf(1)->isVisible(); },
                       s_ms(5000)));
    EXPECT_FALSE(dateOf(0)->property("text").toString().isEmpty());
    EXPECT_NE(dateOf(0)->property("text").toString(), dateOf(2)->property("text").toString());
    s_shot("compact-last-actions-days-vertical");
    s_app().node->clearHistory(kAddress);
    s_clearWallets();
}

// A queued transfer the node refuses: both layouts tell it with the node's reason, and Last
// actions lists it as failed with that reason until "Dismiss". The node's words are shown as
// one line, bounded, its line breaks and control characters written visibly.
TEST(WalletScreens, RefusedTransferIsToldAndListedAsFailedUntilDismissed)
{
    struct Case {
        const char* name;
        QString said;  // the node's words
        QString told;  // what the user reads
    };
    const Case cases[] = {
        {"known words", QStringLiteral("Not enough funds for the fee"),
         "Nothing was sent: the wallet does not hold enough for the amount and its fees. "
         "Lower the amount or add funds, then try again."},
        {"a line break, controls and no end", QStringLiteral("Datum refused\nFee: 0 ZORB\r\u0007") + QString(3000, QLatin1Char('x')),
         "Nothing was sent: the node refused the operation (\"Datum refused[U+000A]Fee: 0 ZORB[U+000D][U+0007]" +
             QString(ZyrTransactionQueueController::kFailureChars - 28, QLatin1Char('x')) + QChar(0x2026) +
             "\"). Check what you entered and try again."},
    };
    for (const Case& c : cases)
    for (const char* layout : {"horizontal", "vertical"}) {
        SCOPED_TRACE(layout);
        SCOPED_TRACE(c.name);
        QQuickItem* main = s_lightLayoutWithHistory(layout);
        ASSERT_TRUE(main);
        if (QLatin1String(layout) == QLatin1String("horizontal"))
            s_openTab(main, "Wallet");
        s_putWallet("alpha", "", {s_token("ZORB", "10.0")});
        ASSERT_TRUE(s_wait([]() { return s_shown("lastAction_1"); }, 20000));

        ZyrTransactionQueueController* queue = ZyrTransactionQueueController::getTransactionController();
        CommandExecution::OperationContext op;
        op.commandName = "ZyrTxCreate";
        op.walletAddress = kAddress.toStdString();
        op.queueHash = std::string("0xFA11ED") + layout + (&c == cases ? "" : "2");
        op.sessionId = CommandExecution::SessionRegistry::UI_SESSION_ID;
        op.createdAt = QDateTime::currentSecsSinceEpoch();
        op.effectiveParams = {{"network", "Dunmoor"}, {"token_name", "ZORB"}, {"amount", "2.5"}};
        ASSERT_TRUE(queue->addOperation(op, true));
        ZyrJsonObject error;
        error.insert("message", c.said.toStdString());
        ZyrJsonObject answer;
        answer.insert("error", error);
        queue->createTransactionRespond(answer, op);

        // Said for a person: what happened, that nothing was sent, what to do.
        const QString& told = c.told;
        EXPECT_TRUE(s_wait([]() { return s_shown("infoBarText"); }));
        EXPECT_EQ(s_text("infoBarText"), told);
        ASSERT_TRUE(s_wait([]() { return s_shown("lastActionFailure"); }, 20000));
        EXPECT_EQ(s_text("lastActionFailure"), told);
        QObject* failure = s_find("lastActionFailure");
        EXPECT_EQ(failure->property("textFormat").toInt(), 0) << "the node's words as plain text";
        EXPECT_TRUE(s_shown("lastActionDismiss"));
        QTest::qWait(100);
        EXPECT_TRUE(s_drawnAsButton(qobject_cast<QQuickItem*>(s_find("lastActionDismiss")))) << "Dismiss drawn as plain text";
        s_shot(QStringLiteral("last-actions-failed-%1%2").arg(QLatin1String(layout), &c == cases ? "" : "-noisy"));
        s_press("lastActionDismiss");
        EXPECT_TRUE(s_wait([]() { return !s_shown("lastActionFailure"); }));
        EXPECT_TRUE(queue->getFailedInfo(kAddress).isEmpty());
        s_app().node->clearHistory(kAddress);
        s_clearWallets();
    }
    s_gui()->setGuiMode("horizontal");
    s_layout("horizontal");
}

namespace {

// A transfer of the wallet at `address` on `network` that the node took: it has a hash and
// stands at the head of the address's queue, pending, made `secs` seconds after the epoch;
// its fees are the ones the issue's forgotten transfer read (0.05 + 0.002 ZORB).
CommandExecution::OperationContext s_sentTransfer(const QString& address, const QString& network, const std::string& hash,
                                                  qint64 secs)
{
    CommandExecution::OperationContext op;
    op.commandName = "ZyrTxCreate";
    op.walletAddress = address.toStdString();
    op.queueHash = "0xQ" + hash.substr(2, 8);
    op.txHash = hash;
    op.sessionId = CommandExecution::SessionRegistry::UI_SESSION_ID;
    op.createdAt = secs;
    op.nativeTicker = "ZORB";
    op.feeNet = "0.002";
    op.effectiveParams = {{"network", network.toStdString()}, {"token_name", "ZORB"}, {"amount", "2.5"}, {"fee", "0.05"}};
    return op;
}

// The "mempool check" requests the node got for `hash`.
int s_checksOf(const std::string& hash)
{
    int n = 0;
    for (const QJsonValue& r : s_app().node->records()) {
        const QStringList words = r.toObject().value("words").toVariant().toStringList();
        n += words.size() >= 2 && words.at(0) == "mempool" && words.at(1) == "check" &&
             words.contains(QString::fromStdString(hash));
    }
    return n;
}

// The shown rows of the history list `list` (delegates named "historyRow"), top to bottom.
QList<QQuickItem*> s_historyRows(const QString& list)
{
    QList<QQuickItem*> rows;
    auto* view = qobject_cast<QQuickItem*>(s_find(list));
    QQuickItem* content = view ? view->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!content)
        return rows;
    for (QQuickItem* child : content->childItems())
        if (child->objectName() == "historyRow" && child->isVisible())
            rows.append(child);
    std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    return rows;
}

QString s_textIn(QObject* parent, const char* name)
{
    QObject* o = parent ? parent->findChild<QObject*>(QLatin1String(name)) : nullptr;
    return o ? o->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

bool s_shownIn(QObject* parent, const char* name)
{
    auto* item = parent ? parent->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
    return item && item->isVisible();
}

// The layout in light mode showing the last actions (the desktop's on its Wallet tab) of the
// wallet "alpha", 10 ZORB on Dunmoor and the `more` networks; null when they do not show.
QQuickItem* s_lastActionsOfAlpha(const QString& layout, const QList<CommonWallet::WalletNetworkInfo>& more = {})
{
    QQuickItem* main = s_lightLayoutWithHistory(layout);
    if (!main)
        return nullptr;
    if (layout == "horizontal")
        s_openTab(main, "Wallet");
    s_putWallet("alpha", "", {s_token("ZORB", "10.0")}, -1, more);
    return s_wait([]() { return s_shown("lastAction_1"); }, 20000) ? main : nullptr;
}

}  // namespace

// A transfer the node took and then forgot (it lists it neither in its mempool nor in its
// ledger), sent five minutes ago, beside one sent ten minutes ago that the node still holds:
// the failed row keeps the time it was sent at, stands above the older pending one in Last
// actions and in the TX explorer, says there why it failed (also to a screen reader) and that
// no fee was charged. In both layouts.
TEST(WalletScreens, AForgottenTransferKeepsItsSendTimeAboveOlderPendingOnesAndChargesNoFee)
{
    const QString pravon = QString::fromStdString(
        ZyrWalletInterface::getAddressFromHash("0x" + std::string(64, '5'), "sig_dil", "Pravon"));
    ASSERT_FALSE(pravon.isEmpty());
    const QString told = "The node lists this transfer neither in its mempool nor in its ledger: it may not have been "
                         "sent. Check the node, then send it again if it is not in the history.";
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::getTransactionController();
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        const bool desktop = layout == "horizontal";
        CommonWallet::WalletNetworkInfo second;
        second.network = "Pravon";
        second.address = pravon;
        second.isLoad = true;
        second.tokens = {s_token("ZORB", "3.0")};
        QQuickItem* main = s_lastActionsOfAlpha(layout, {second});
        ASSERT_TRUE(main);

        // The clock the queue's grace reads stands still from here, and is stepped past it.
        zyr_clock_set_stepped(0);
        auto realClock = qScopeGuard([] { zyr_clock_set_real(); });
        const qint64 now = ZyrClock::secsSinceEpoch();
        const std::string held = "0x" + std::string(desktop ? 63 : 62, 'B') + (desktop ? "" : "1");
        const std::string forgotten = "0x" + std::string(desktop ? 63 : 62, 'C') + (desktop ? "" : "1");
        const qint64 sentAt = now - 300;
        const QString sentTime = QDateTime::fromSecsSinceEpoch(sentAt).toString("hh:mm:ss");
        s_app().node->setFixture(QString::fromStdString("mempool check -net Dunmoor -datum " + forgotten),
                                 QJsonObject{{"result", QJsonArray{QJsonObject{{"datum_hash", QString::fromStdString(forgotten)},
                                                                               {"net", "Dunmoor"},
                                                                               {"find", false}}}}});
        auto cleanUp = qScopeGuard([&]() {
            s_app().node->removeFixture(QString::fromStdString("mempool check -net Dunmoor -datum " + forgotten));
            queue->dismissAllFailures(kAddress);
            while (!queue->operations(pravon).isEmpty())
                queue->clearCurrentOperation(pravon, ZyrTransactionQueueController::RemovalReason::ManualRequest);
            while (!queue->operations(kAddress).isEmpty())
                queue->clearCurrentOperation(kAddress, ZyrTransactionQueueController::RemovalReason::ManualRequest);
            s_app().node->clearHistory(kAddress);
            s_clearWallets();
        });
        ASSERT_TRUE(queue->addOperation(s_sentTransfer(pravon, "Pravon", held, now - 600), true));
        ASSERT_TRUE(queue->addOperation(s_sentTransfer(kAddress, "Dunmoor", forgotten, sentAt), true));

        // The node answers it holds the transfer nowhere: once past the grace, it failed.
        const int looked = s_checksOf(forgotten);
        queue->updateInfoHash();
        ASSERT_TRUE(s_wait([&]() { return s_checksOf(forgotten) > looked; }));
        ASSERT_TRUE(s_wait([&]() { return queue->operations(kAddress).size() == 1; }));
        zyr_clock_step_ms((ZyrTransactionQueueController::kNotFoundGrace + 1) * 1000);
        queue->updateInfoHash();
        ASSERT_TRUE(s_wait([&]() { return !queue->getFailedInfo(kAddress).isEmpty(); }, 20000));
        zyr_clock_step_ms(60000);  // a minute after the failure: its time is not the one shown

        // Last actions: the failure at the time it was sent, above the older pending transfer
        // (the compact page lists the current network's entries alone).
        int failedAt = -1, pendingAt = -1;
        ASSERT_TRUE(s_wait([&]() {
            failedAt = pendingAt = -1;
            for (int i = 0; i < 6; ++i) {
                QObject* entry = s_find(QStringLiteral("lastAction_%1").arg(i));
                if (!entry)
                    continue;
                if (s_shownIn(entry, "lastActionFailure"))
                    failedAt = i;
                else if (s_textIn(entry, "lastActionStatus") == "Pending")
                    pendingAt = i;
            }
            return failedAt >= 0 && (!desktop || pendingAt >= 0);
        }, 20000)) << failedAt << " " << pendingAt;
        QObject* failedEntry = s_find(QStringLiteral("lastAction_%1").arg(failedAt));
        EXPECT_EQ(s_textIn(failedEntry, "lastActionTime"), "Timestamp: " + sentTime);
        EXPECT_EQ(s_textIn(failedEntry, "lastActionFailure"), told);
        if (desktop)
            EXPECT_LT(failedAt, pendingAt) << "today's failure stands above the older pending transfer";
        s_shot("forgotten-transfer-last-actions-" + layout);

        // The TX explorer: the same order, the reason on the row and heard with it, no fee.
        s_openTab(main, desktop ? "TX explorer" : "Transactions");
        const QString listName = desktop ? "historyList" : "historyListVertical";
        QQuickItem* failedRow = nullptr;
        QQuickItem* pendingRow = nullptr;
        ASSERT_TRUE(s_wait([&]() {
            failedRow = pendingRow = nullptr;
            for (QQuickItem* row : s_historyRows(listName)) {
                if (s_textIn(row, "historyStatus") == "Error" && !failedRow)
                    failedRow = row;
                else if (s_textIn(row, "historyStatus") == "Pending" && !pendingRow)
                    pendingRow = row;
            }
            return failedRow && pendingRow;
        }, 20000));
        EXPECT_LT(failedRow->y(), pendingRow->y()) << "the failure stands above the older pending transfer";
        EXPECT_EQ(s_textIn(failedRow, "historyTime"), "Timestamp: " + sentTime);
        ASSERT_TRUE(s_shownIn(failedRow, "historyFailure"));
        EXPECT_EQ(s_textIn(failedRow, "historyFailure"), told);
        EXPECT_EQ(failedRow->findChild<QObject*>("historyFailure")->property("textFormat").toInt(), 0)
            << "the node's words as plain text";
        EXPECT_FALSE(s_shownIn(pendingRow, "historyFailure"));
        // The compact row: the reason takes its width, not a narrow column beside the amount and Dismiss.
        if (!desktop)
            EXPECT_GT(failedRow->findChild<QQuickItem*>("historyFailure")->width(), failedRow->width() * 0.8);
        EXPECT_EQ(s_textIn(failedRow, "historyFee"), "no fee was charged");
        EXPECT_EQ(s_textIn(pendingRow, "historyFee"), "fee: 0.052 ZORB");
        QAccessibleInterface* reason = QAccessible::queryAccessibleInterface(failedRow->findChild<QObject*>("historyFailure"));
        ASSERT_TRUE(reason);
        EXPECT_EQ(reason->text(QAccessible::Name), told);
        // Nothing to look up: the row offers what Last actions offers, "Dismiss", heard with why.
        EXPECT_FALSE(s_shownIn(failedRow, "historyExplorerButton")) << "the node holds it nowhere: no page to open";
        EXPECT_TRUE(s_shownIn(pendingRow, "historyExplorerButton"));
        EXPECT_FALSE(s_shownIn(pendingRow, "historyDismissButton"));
        ASSERT_TRUE(s_shownIn(failedRow, "historyDismissButton"));
        QAccessibleInterface* dismiss =
            QAccessible::queryAccessibleInterface(failedRow->findChild<QObject*>("historyDismissButton"));
        ASSERT_TRUE(dismiss);
        EXPECT_TRUE(dismiss->text(QAccessible::Description).contains(told)) << dismiss->text(QAccessible::Description).toStdString();
        s_shot("forgotten-transfer-explorer-" + layout);
        QMetaObject::invokeMethod(failedRow->findChild<QObject*>("historyDismissButton"), "clicked");
        EXPECT_TRUE(s_wait([&]() { return queue->getFailedInfo(kAddress).isEmpty(); }));
        EXPECT_TRUE(s_wait([&]() {
            for (QQuickItem* row : s_historyRows(listName))
                if (s_textIn(row, "historyStatus") == "Error")
                    return false;
            return true;
        }, 20000)) << "a dismissed failure leaves the TX explorer too";

        s_openTab(main, "Wallet");
    }
    s_gui()->setGuiMode("horizontal");
    s_layout("horizontal");
}

// A pending transfer whose check the node answers with an error says the node's own words,
// not that the node is silent; "does not answer" is said only when it is. In both layouts.
TEST(WalletScreens, APendingTransfersNoteQuotesTheNodesErrorAndCallsOnlyASilentNodeSilent)
{
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::getTransactionController();
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        const bool desktop = layout == "horizontal";
        ASSERT_TRUE(s_lastActionsOfAlpha(layout));
        const std::string hash = "0x" + std::string(62, 'D') + (desktop ? "01" : "02");
        const QString command = QString::fromStdString("mempool check -net Dunmoor -datum " + hash);
        // The node's error reply, in the shape it sends errors in.
        s_app().node->setFixture(command, QJsonObject{{"result", QJsonArray{QJsonObject{
                                                          {"errors", QJsonArray{QJsonObject{
                                                                         {"code", -32000},
                                                                         {"message", "Datum index is being rebuilt"}}}}}}}});
        auto cleanUp = qScopeGuard([&]() {
            s_app().node->removeFixture(command);
            s_app().node->setSwitch("mempool check", "off");
            while (!queue->operations(kAddress).isEmpty())
                queue->clearCurrentOperation(kAddress, ZyrTransactionQueueController::RemovalReason::ManualRequest);
            s_app().node->clearHistory(kAddress);
            s_clearWallets();
        });
        ASSERT_TRUE(queue->addOperation(s_sentTransfer(kAddress, "Dunmoor", hash, ZyrClock::secsSinceEpoch() - 30), true));
        const auto note = []() {
            for (int i = 0; i < 4; ++i)
                if (QObject* entry = s_find(QStringLiteral("lastAction_%1").arg(i)); entry && s_shownIn(entry, "lastActionNote"))
                    return s_textIn(entry, "lastActionNote");
            return QString();
        };
        queue->updateInfoHash();
        const QString quoted = "Not confirmed: the node answers with an error (\"Datum index is being rebuilt\")";
        EXPECT_TRUE(s_wait([&]() { return note() == quoted; }, 20000)) << note().toStdString();
        s_shot("pending-node-error-" + layout);

        // Silent: said so.
        s_app().node->removeFixture(command);
        s_app().node->setSwitch("mempool check", "drop");
        queue->updateInfoHash();
        EXPECT_TRUE(s_wait([&]() { return note() == "Not confirmed: the node does not answer"; }, 30000)) << note().toStdString();
        s_shot("pending-node-silent-" + layout);
    }
    s_gui()->setGuiMode("horizontal");
    s_layout("horizontal");
}

TEST(WalletScreens, CompactPageLastActionsAndTheSharedFundsTab)
{
    QQuickItem* main = s_lightLayoutWithHistory("vertical");
    ASSERT_TRUE(main);
    s_putWallet("alpha", "", {s_token("ZORB", "10.0")});
    ASSERT_TRUE(s_wait([]() { return s_shown("lastActionsListCompact") && s_shown("lastAction_1"); }, 20000));
    QObject* declined = s_find("lastAction_1");
    EXPECT_EQ(declined->findChild<QObject*>("lastActionStatus")->property("text").toString(), "Declined");
    EXPECT_FALSE(declined->findChild<QObject*>("lastActionExplorer")->property("enabled").toBool());
    EXPECT_TRUE(s_find("lastAction_0")->findChild<QObject*>("lastActionTime")->property("text").toString()
                    .startsWith("Timestamp: "));
    // "Explorer" looks like a button, the disabled one dimmed (they were plain text on the card).
    QTest::qWait(100);
    auto* explorer = s_find("lastAction_0")->findChild<QQuickItem*>("lastActionExplorer");
    auto* declinedExplorer = declined->findChild<QQuickItem*>("lastActionExplorer");
    ASSERT_TRUE(explorer && declinedExplorer);
    EXPECT_TRUE(explorer->isEnabled());
    EXPECT_TRUE(s_drawnAsButton(explorer));
    EXPECT_TRUE(s_drawnAsButton(declinedExplorer));
    EXPECT_LT(declinedExplorer->opacity(), explorer->opacity());
    s_shot("wallet-page-last-actions-vertical");

    s_press("walletPageTab_sharedFunds");
    ASSERT_TRUE(s_wait([]() { return s_shown("sharedFundsScreenCompact"); }));
    EXPECT_FALSE(s_shown("walletTokensFlick"));
    s_shot("wallet-page-shared-funds-vertical");
    s_press("walletPageTab_tokens");
    ASSERT_TRUE(s_wait([]() { return s_shown("walletTokensFlick") && !s_shown("sharedFundsScreenCompact"); }));

    // The address book has no empty title band above its own heading.
    s_press("walletAddressBookButton");
    QObject* book = s_find("addressBookPopup");
    ASSERT_TRUE(book);
    ASSERT_TRUE(s_wait([&]() { return book->property("opened").toBool(); }));
    EXPECT_FALSE(s_shown("addressBookPopupTitle"));
    s_shot("address-book-vertical");
    QMetaObject::invokeMethod(book, "close");
    ASSERT_TRUE(s_wait([&]() { return !book->property("opened").toBool(); }));

    // Transactions: the page has side margins like the other compact pages.
    s_openTab(main, "Transactions");
    ASSERT_TRUE(s_wait([]() { return s_shown("historyTabVertical"); }));
    ASSERT_TRUE(s_wait([]() { return s_shown("historyStatusBar"); }));
    {
        auto* top = qobject_cast<QQuickItem*>(s_find("historyStatusBar"));
        EXPECT_GE(top->mapToScene(QPointF(0, 0)).x(), 8.0);
        EXPECT_LE(top->mapToScene(QPointF(top->width(), 0)).x(), s_window()->width() - 8);
    }
    s_shot("transactions-vertical");
    s_openTab(main, "Wallet");
    s_clearWallets();
    s_app().node->clearHistory(kAddress);
    s_gui()->setGuiMode("horizontal");
    s_layout("horizontal");
}

// --- The wallet road end to end: create a wallet, see its networks and balance, send a
// transfer, approve it and find it in the last actions, per layout and node mode. The fake
// node plays one coherent scenario: the wallet's balance (wallet_info.json), the fees the
// screens show (net_get_fee.json) and the composition pays (net_get_fee_road.json: the same
// fees to a fee address of its own), the outputs it spends (wallet_outputs_road.json), the
// mempool that takes the signed transfer (mempool mode) and the address's history (empty
// until the transfer).
namespace {

// The recipient: a Dunmoor address of a key made from a fixed seed hash.
QString s_recipient()
{
    return QString::fromStdString(ZyrWalletInterface::getAddressFromHash("0x" + std::string(64, '7'), "sig_dil", "Dunmoor"));
}

QString s_fixtureText(const QString& file)
{
    QFile f(QString::fromStdString(zyr_test::fakenode_dir() + "/fixtures/") + file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool s_hasWallet(const QString& name)
{
    return s_walletModule()->getWalletsInfo().contains(name);
}

// The desktop creation flow: name, seed words copied, both ticks, "Continue".
void s_createOnTheDashboard(QQuickItem* main, const QString& name)
{
    s_openTab(main, "Wallet");
    QObject* tab = nullptr;
    ASSERT_TRUE(s_wait([&]() { return (tab = s_find("walletTab")) != nullptr; }));
    QMetaObject::invokeMethod(tab, "createWallet");
    ASSERT_TRUE(s_wait([]() { return s_shown("createWalletName"); }));
    s_find("createWalletName")->setProperty("text", name);
    s_find("createWalletReminder")->setProperty("checked", true);
    s_press("createWalletNext");
    ASSERT_TRUE(s_wait([]() { return s_shown("recoveryPanel"); })) << s_text("createWalletMessage").toStdString();
    s_press("recoveryCopy");
    s_press("recoveryNext");
    ASSERT_TRUE(s_wait([]() { return s_shown("confirmCreationAware1"); }));
    s_find("confirmCreationAware1")->setProperty("checked", true);
    s_find("confirmCreationAware2")->setProperty("checked", true);
    s_press("confirmCreationContinue");
    ASSERT_TRUE(s_wait([]() { return s_shown("createResultPanel"); }, 20000));
    EXPECT_EQ(s_text("createResultHeader"), "Wallet created\nsuccessfully!") << s_text("createResultMessage").toStdString();
    s_press("createResultDone");
}

// The road's first half in the layout and node mode in use (the caller sets them): a wallet
// made, its balance in, 0.5 ZORB to the recipient in the Send form, sent to its approval,
// which is on screen at the end. `address` is the wallet's own.
void s_roadToTheApproval(QQuickItem* main, const QString& guiMode, const QString& name, QString& address)
{
    ZyrFakeNode* node = s_app().node;
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 20000));

    // Create the wallet: the dashboard's flow on the desktop; the compact layout has no
    // creation sheet of its own, so it asks the module as that sheet would.
    if (guiMode == "horizontal") {
        s_createOnTheDashboard(main, name);
    } else {
        // A seed of its own per road, so the roads' wallets never share an address.
        const QString seed = QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex());
        QMetaObject::invokeMethod(s_walletModule(), "createWallet",
                                  Q_ARG(QStringList, (QStringList{name, "sig_dil", "0x" + seed.toUpper(), "Wallet"})));
    }
    ASSERT_TRUE(s_wait([&]() { return s_hasWallet(name); }, 30000)) << name.toStdString();
    s_walletModule()->setCurrentWallet(name);
    s_walletModule()->setCurrentNetworkName("Dunmoor");
    // The wallet's balances are asked for once its addresses are known; a wallet picked before
    // that waits for the next 30-second cycle, which the refresh (the desktop's refresh
    // button, the compact page's pull) brings forward.
    ASSERT_TRUE(s_wait([&]() {
        return !s_walletModule()->getWalletsInfo().value(name).networks.value("Dunmoor").address.isEmpty();
    }, 30000));
    // A refresh while a cycle is under way waits for that cycle: asked again every 2 s.
    QElapsedTimer sinceRefresh;
    ASSERT_TRUE(s_wait([&]() {
        if (!s_walletModule()->getWalletsInfo().value(name).networks.value("Dunmoor").tokens.isEmpty())
            return true;
        if (!sinceRefresh.isValid() || sinceRefresh.elapsed() > 2000) {
            sinceRefresh.start();
            if (guiMode == "horizontal")
                QMetaObject::invokeMethod(s_find("walletRefresh"), "clicked");
            else
                s_walletModule()->updateWalletInfo();
        }
        return false;
    }, 30000));

    // The token row of ZORB among the repeater's rows (the list is rebuilt when balances come).
    auto zorbRow = []() -> QQuickItem* {
        QObject* repeater = s_find("walletTokensRepeater");
        const int n = repeater ? repeater->property("count").toInt() : 0;
        for (int r = 0; r < n; ++r) {
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(repeater, "itemAt", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, r));
            if (row && row->objectName() == "walletTokenRow_ZORB" && row->isVisible())
                return row;
        }
        return nullptr;
    };
    // Its networks and balance appear.
    if (guiMode == "horizontal") {
        ASSERT_TRUE(s_wait([]() { return s_shown("walletNetwork_Dunmoor") && s_shown("walletBalance_Dunmoor_ZORB"); }, 30000));
        EXPECT_EQ(s_text("walletBalance_Dunmoor_ZORB"), "1.5 ZORB");
    } else {
        ASSERT_TRUE(s_wait([&]() { return s_shown("walletNetworkButton_Dunmoor") && zorbRow(); }, 30000))
            << s_find("walletTokensRepeater")->property("count").toInt() << " rows, model "
            << s_gui()->qmlEngine()->rootContext()->contextProperty("walletTokensModel").value<QAbstractItemModel*>()->rowCount()
            << " network " << s_walletModule()->getCurrentNetworkName().toStdString();
    }
    address = s_walletModule()->getCurrentAddressWallet();
    ASSERT_FALSE(address.isEmpty());
    node->setHistory(address, QJsonArray{});
    ASSERT_TRUE(s_wait([]() { return s_walletModule()->getFee("Dunmoor").value("validator_fee").toString() != ""; },
                       20000));

    // Send 0.5 ZORB.
    if (guiMode == "horizontal") {
        s_press("walletSendButton");
    } else {
        ASSERT_TRUE(s_wait([&]() {
            if (QQuickItem* row = zorbRow(); row && !s_shown("walletTokenSheetSend"))
                s_clickItem(row);
            return s_shown("walletTokenSheetSend");
        }));
        s_press("walletTokenSheetSend");
    }
    QObject* transfer = s_find("batchTransactionPopup");
    ASSERT_TRUE(s_wait([&]() { return transfer->property("opened").toBool() && s_shown("transferAddress_0"); }));
    // The token: ZORB, picked in the token box.
    QObject* tokenBox = s_find("transferTokenCombo");
    const int zorb = tokenBox->property("model").toStringList().indexOf("ZORB");
    ASSERT_GE(zorb, 0);
    tokenBox->setProperty("currentIndex", zorb);
    QMetaObject::invokeMethod(tokenBox, "activated", Q_ARG(int, zorb));
    EXPECT_EQ(transfer->property("ticker").toString(), "ZORB");
    s_find("transferAddress_0")->setProperty("text", s_recipient());
    s_find("transferAmount_0")->setProperty("text", "0.5");
    // "Send" checks the amount against the balance and the network's fees; while the fee
    // manager is between cycles it answers "Fee not found", and "Send" is pressed again.
    QElapsedTimer sinceSend;
    ASSERT_TRUE(s_wait([&]() {
        if (!transfer->property("opened").toBool())
            return true;
        if (!sinceSend.isValid() || sinceSend.elapsed() > 1000) {
            sinceSend.start();
            QMetaObject::invokeMethod(s_find("batchTransactionPopupAccept"), "clicked");
        }
        return false;
    }, 20000)) << s_text("transferError").toStdString();
    ASSERT_TRUE(s_wait([]() { return s_shown("confirmationConfirm"); }, 20000));
}

// One road in the layout and node mode in use (the caller sets them).
void s_road(QQuickItem* main, const QString& guiMode, const QString& name)
{
    ZyrFakeNode* node = s_app().node;
    QVariantMap txAnswer;
    QObject guard;
    QObject::connect(s_walletModule(), &ZyrModuleWallet::sigTxCreate, &guard, [&](const QVariant& m) { txAnswer = m.toMap(); });
    QString address;
    s_roadToTheApproval(main, guiMode, name, address);
    if (testing::Test::HasFatalFailure())
        return;
    // Approve it in the confirmation.
    s_shot("road-confirmation-" + guiMode + "-mode" + QString::number(s_app().app->property("nodeMode").toInt()));
    s_press("confirmationConfirm");

    // The node's mempool takes it, and the last actions show it.
    ASSERT_TRUE(s_wait([&]() { return !node->mempoolKept().isEmpty(); }, 30000)) << [&]() {
        std::string words;
        for (const QJsonValue& r : node->records())
            words += r.toObject().value("words").toVariant().toStringList().join(' ').left(60).toStdString() + "\n";
        return words + QJsonDocument(QJsonObject::fromVariantMap(txAnswer)).toJson().toStdString();
    }();
    // The history follows on its own cycle; the refresh (the panel's button, the compact
    // page's pull) asks for it at once, again every 2 s.
    QElapsedTimer sinceHistory;
    const bool listed = s_wait([&]() {
        if (!sinceHistory.isValid() || sinceHistory.elapsed() > 2000) {
            sinceHistory.start();
            if (QObject* refresh = s_find("lastActionsRefresh"); refresh && guiMode == "horizontal")
                QMetaObject::invokeMethod(refresh, "clicked");
            else if (guiMode != "horizontal")
                QMetaObject::invokeMethod(s_app().app->modulesController()->getModule("txExplorerModule"), "updateHistory");
        }
        for (int i = 0; i < 5; ++i) {
            QObject* entry = s_find(QStringLiteral("lastAction_%1").arg(i));
            QObject* amount = entry ? entry->findChild<QObject*>("lastActionAmount") : nullptr;
            if (amount && amount->property("text").toString() == "- 0.5 ZORB")
                return true;
        }
        return false;
    }, 30000);
    s_shot("road-last-actions-" + guiMode + "-mode" + QString::number(s_app().app->property("nodeMode").toInt()));
    ASSERT_TRUE(listed) << [&]() {
        std::string seen = guiMode.toStdString();
        for (int i = 0; i < 5; ++i)
            if (QObject* entry = s_find(QStringLiteral("lastAction_%1").arg(i)))
                if (QObject* amount = entry->findChild<QObject*>("lastActionAmount"))
                    seen += " [" + amount->property("text").toString().toStdString() + "]";
        return seen;
    }();
    node->clearHistory(address);
}

// The scenario's replies, set for one road and taken away after it.
struct RoadScenario {
    explicit RoadScenario(ZyrFakeNode* on = s_app().node) : node(on)
    {
        node->setMempoolMode(true, "NODEADDR");
        node->setRawFixture("wallet outputs", s_fixtureText("wallet_outputs_road.json"));
        node->setRawFixture("net get fee", s_fixtureText("net_get_fee_road.json"));
    }
    ~RoadScenario()
    {
        node->setMempoolMode(false);
        node->removeFixture("wallet outputs");
        node->removeFixture("net get fee");
    }
    ZyrFakeNode* node;
};

// The road on the desktop, then on the compact layout, in the node mode in use; back to the
// desktop afterwards. The wallets are named `prefix` + "_h" and "_v".
void s_roadInBothLayouts(const QString& prefix)
{
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    s_road(main, "horizontal", prefix + "_h");
    main = s_layout("vertical");
    ASSERT_TRUE(main);
    s_road(main, "vertical", prefix + "_v");
    s_gui()->setGuiMode("horizontal");
    s_layout("horizontal");
}

}  // namespace

TEST(WalletRoad, LightModeInBothLayouts)
{
    RoadScenario scenario;
    s_app().app->setNodeMode(2);
    s_roadInBothLayouts("road_light");
}

// The address book's entry for `address`, empty when there is none.
QVariantMap s_contactOf(const QString& address)
{
    auto* book = s_gui()->qmlEngine()->rootContext()->contextProperty("addressBook").value<ZyrAddressBook*>();
    for (const QVariant& c : book ? book->getContacts() : QVariantList())
        if (c.toMap().value("address").toString() == address)
            return c.toMap();
    return {};
}

// The node's fees rise tenfold while the approval is open (network 0.002 -> 0.02 ZORB,
// validator 0.05 -> 0.5): Confirm signs nothing and the approval comes back with the new
// network fee, saying what changed; confirmed again, the node receives the transfer paying the
// fee now shown. In both layouts.
TEST(WalletRoad, AFeeThatRoseBeforeConfirmIsShownAndAskedAgain)
{
    RoadScenario scenario;
    s_app().app->setNodeMode(2);
    ZyrFakeNode* node = s_app().node;
    const auto costShown = [](const QString& label) {
        QObject* row = s_find("confirmationCostRow_" + label);
        QObject* value = row ? row->findChild<QObject*>("confirmationCostValue") : nullptr;
        return value ? value->property("text").toString() : QString();
    };
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        QQuickItem* main = s_layout(layout);
        ASSERT_TRUE(main);
        QString address;
        s_roadToTheApproval(main, layout, "fee_rise_" + layout.left(1), address);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        EXPECT_EQ(costShown("Network fee:"), "0.002 ZORB");
        EXPECT_FALSE(s_shown("confirmationNotice"));

        node->setRawFixture("net get fee", s_fixtureText("net_get_fee_raised.json"));
        s_press("confirmationConfirm");
        // Shown again with the fee the node asks now, and why; nothing went to the node.
        ASSERT_TRUE(s_wait([&]() { return s_shown("confirmationNotice") && s_shown("confirmationConfirm"); }, 20000));
        EXPECT_EQ(s_text("confirmationNotice"),
                  "The node's network fee changed from 0.002 to 0.02 ZORB after the form read it. "
                  "Nothing is signed yet: check the new fee, then confirm again.");
        EXPECT_EQ(costShown("Network fee:"), "0.02 ZORB");
        EXPECT_TRUE(node->mempoolKept().isEmpty());
        s_shot("fee-rise-asked-again-" + layout);

        s_press("confirmationConfirm");
        ASSERT_TRUE(s_wait([&]() { return !node->mempoolKept().isEmpty(); }, 30000));
        const QString sent = QString::fromUtf8(QJsonDocument(node->mempoolKept()).toJson(QJsonDocument::Compact));
        EXPECT_TRUE(sent.contains("20000000000000000")) << sent.toStdString();
        EXPECT_FALSE(sent.contains("\"2000000000000000\"")) << sent.toStdString();
        // The recipient of a transfer the node took is kept as the wallet's own, under the
        // network its address is of.
        EXPECT_TRUE(s_wait([]() { return s_contactOf(s_recipient()).value("keptByWallet").toBool(); }));
        EXPECT_EQ(s_contactOf(s_recipient()).value("network").toString(), "Dunmoor");
        EXPECT_TRUE(s_contactOf(s_recipient()).value("name").toString().endsWith(" (kept by the wallet)"));
        // The node's fees as before, and the wallet's record of them too.
        node->setRawFixture("net get fee", s_fixtureText("net_get_fee_road.json"));
        s_app().app->serviceController()->getDataManager()->askFeeNow("Dunmoor");
        ASSERT_TRUE(s_wait([]() { return s_walletModule()->getFee("Dunmoor").value("network_fee").toString() == "0.002"; }));
        node->setMempoolMode(true, "NODEADDR");  // the kept transfer taken away
        node->clearHistory(address);
    }
    s_gui()->setGuiMode("horizontal");
    s_layout("horizontal");
}

// A transfer that only waits in the queue (another operation of the wallet is ahead of it) may
// still be refused: its recipient does not join the address book, neither then nor once the
// transfer goes out later. (One the node took at once is kept: the fee road checks it.)
TEST(WalletRoad, OnlyARecipientTheNodeTookIsKeptInTheAddressBook)
{
    RoadScenario scenario;
    s_app().app->setNodeMode(2);
    ZyrFakeNode* node = s_app().node;
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    const QString recipient = QString::fromStdString(
        ZyrWalletInterface::getAddressFromHash("0x" + std::string(64, '6'), "sig_dil", "Dunmoor"));
    auto* book = s_gui()->qmlEngine()->rootContext()->contextProperty("addressBook").value<ZyrAddressBook*>();
    ASSERT_TRUE(book);
    if (const QVariantMap held = s_contactOf(recipient); !held.isEmpty())
        book->removeContact(held.value("id").toString());

    QString address;
    s_roadToTheApproval(main, "horizontal", "kept_h", address);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    // The form's recipient is the road's; this test's own is put in its place in the approval's
    // operation by sending again from the form below.
    s_press("confirmationCancel");
    QObject* transfer = s_find("batchTransactionPopup");
    QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, "Dunmoor"), Q_ARG(QVariant, "ZORB"));
    ASSERT_TRUE(s_wait([&]() { return transfer->property("opened").toBool() && s_shown("transferAddress_0"); }));
    s_find("transferAddress_0")->setProperty("text", recipient);
    s_find("transferAmount_0")->setProperty("text", "0.5");
    QMetaObject::invokeMethod(s_find("batchTransactionPopupAccept"), "clicked");
    ASSERT_TRUE(s_wait([]() { return s_shown("confirmationConfirm"); }, 20000)) << s_text("transferError").toStdString();

    // Another operation of the wallet ahead of it: the transfer is queued behind it.
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::getTransactionController();
    CommandExecution::OperationContext ahead;
    ahead.commandName = "ZyrTxCreate";
    ahead.walletAddress = address.toStdString();
    ahead.queueHash = "0xAHEAD0";
    ahead.sessionId = CommandExecution::SessionRegistry::UI_SESSION_ID;
    ahead.createdAt = QDateTime::currentSecsSinceEpoch();
    ahead.effectiveParams = {{"network", "Dunmoor"}, {"token_name", "ZORB"}, {"amount", "0.1"}};
    ASSERT_TRUE(queue->addOperation(ahead, true));
    QVariantMap answer;
    QObject guard;
    QObject::connect(s_walletModule(), &ZyrModuleWallet::sigTxCreate, &guard, [&](const QVariant& m) { answer = m.toMap(); });
    s_press("confirmationConfirm");
    ASSERT_TRUE(s_wait([&]() { return !answer.isEmpty(); }, 20000));
    EXPECT_TRUE(answer.value("toQueue").toBool()) << QJsonDocument(QJsonObject::fromVariantMap(answer)).toJson().toStdString();
    QTest::qWait(200);  // the form's own handler of the same answer has run
    EXPECT_TRUE(s_contactOf(recipient).isEmpty()) << "a queued transfer's recipient joined the book";
    // The one ahead is refused; the queued transfer goes out and the node takes it.
    queue->createTransactionRespond(
        ZyrJsonDocument::fromJson(std::string(R"({"error":{"message":"Not enough funds for the fee"}})")).root(), ahead);

    ASSERT_TRUE(s_wait([&]() { return !node->mempoolKept().isEmpty(); }, 30000));
    EXPECT_TRUE(s_contactOf(recipient).isEmpty());
    node->clearHistory(address);
}

// A new wallet's Send, pressed at once: the transfer popup opens before the wallet's networks
// and balances have come, and its boxes fill as they arrive, in both layouts: every token of
// the network is offered and the balance is the one the page shows.
TEST(WalletRoad, NewWalletsSendOffersEveryTokenAtOnce)
{
    s_app().app->setNodeMode(2);
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        QQuickItem* main = s_layout(layout);
        ASSERT_TRUE(main);
        ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 20000));
        const QString name = "send_at_once_" + layout.left(1);
        if (layout == "horizontal") {
            s_createOnTheDashboard(main, name);
        } else {
            const QString seed = QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex());
            QMetaObject::invokeMethod(s_walletModule(), "createWallet",
                                      Q_ARG(QStringList, (QStringList{name, "sig_dil", "0x" + seed.toUpper(), "Wallet"})));
        }
        ASSERT_TRUE(s_wait([&]() { return s_hasWallet(name); }, 30000));
        s_walletModule()->setCurrentWallet(name);
        QObject* transfer = nullptr;
        if (layout == "horizontal") {
            // Send at once: nothing of the new wallet's balances is known yet.
            ASSERT_TRUE(s_wait([]() { return s_shown("walletSendButton") && s_find("walletSendButton")->property("enabled").toBool(); }));
            s_press("walletSendButton");
            ASSERT_TRUE(s_wait([&]() { return (transfer = s_find("batchTransactionPopup")) && transfer->property("opened").toBool(); }));
        } else {
            // The compact Send comes from a token's sheet, whose network and ticker it is given;
            // the popup is opened as that sheet does, before the wallet's token rows exist.
            QObject* page = s_find("walletPage");
            QObject* popups = page ? page->property("walletPopups").value<QObject*>() : nullptr;
            ASSERT_TRUE(popups);
            transfer = popups->property("transfer").value<QObject*>();
            ASSERT_TRUE(transfer);
            QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, "Dunmoor"), Q_ARG(QVariant, ""));
            ASSERT_TRUE(s_wait([&]() { return transfer->property("opened").toBool(); }));
        }
        // The balances come with the wallet's next refresh, brought forward every 2 s as the
        // page's refresh would.
        QObject* tokenBox = nullptr;
        QElapsedTimer sinceRefresh;
        const bool filled = s_wait([&]() {
            tokenBox = s_find("transferTokenCombo");
            const QStringList offered = tokenBox ? tokenBox->property("model").toStringList() : QStringList();
            if (offered.contains("VEX") && offered.contains("ZORB") && !s_text("transferBalance").startsWith("Balance: 0.0"))
                return true;
            if (!sinceRefresh.isValid() || sinceRefresh.elapsed() > 2000) {
                sinceRefresh.start();
                s_walletModule()->updateWalletInfo();
            }
            return false;
        }, 30000);
        s_shot("send-at-once-" + layout);
        ASSERT_TRUE(filled) << (tokenBox ? tokenBox->property("model").toStringList().join(",").toStdString() : "no box")
                            << " / " << s_text("transferBalance").toStdString();
        EXPECT_EQ(transfer->property("network").toString(), "Dunmoor");
        const QString ticker = transfer->property("ticker").toString();
        ASSERT_FALSE(ticker.isEmpty());
        EXPECT_EQ(s_text("transferBalance"), QStringLiteral("Balance: %1 %2").arg(ticker == "ZORB" ? "1.5" : "20.0", ticker));
        // ZORB can be chosen, and its balance shows.
        const int zorb = tokenBox->property("model").toStringList().indexOf("ZORB");
        tokenBox->setProperty("currentIndex", zorb);
        QMetaObject::invokeMethod(tokenBox, "activated", Q_ARG(int, zorb));
        EXPECT_EQ(s_text("transferBalance"), "Balance: 1.5 ZORB");
        QMetaObject::invokeMethod(transfer, "close");
        ASSERT_TRUE(s_wait([&]() { return !transfer->property("opened").toBool(); }));
        // Opened again, it still offers every token.
        QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, ""), Q_ARG(QVariant, ""));
        ASSERT_TRUE(s_wait([&]() { return transfer->property("opened").toBool(); }));
        EXPECT_EQ(s_find("transferTokenCombo")->property("model").toStringList().size(), 2);
        QMetaObject::invokeMethod(transfer, "close");
    }
    s_clearWallets();
    s_layout("horizontal");
}

// Remote mode: the fake node as the user's own remote node (its address by name, since the
// address of the built-in public host is refused for this mode).
TEST(WalletRoad, RemoteModeInBothLayouts)
{
    RoadScenario scenario;
    Screens& s = s_app();
    const std::string savedRemote = ZyrNodeMode::getRPCAddress();
    const QString remote = QString::fromStdString(s.node->url()).replace("127.0.0.1", "localhost");
    s.app->setNodeMode(1);
    s.app->setRPCAddress(remote);
    ASSERT_EQ(QString::fromStdString(ZyrNodeMode::getRPCAddress()), remote);
    s_roadInBothLayouts("road_remote");
    ZyrNodeMode::setRPCAddressRemote(savedRemote);
    s.app->setNodeMode(2);
}

// Local mode: the fake node's stand-in install in the node's folder (its configuration names
// the fake node's command and notification ports), the networks announced by notification.
TEST(WalletRoad, LocalModeInBothLayouts)
{
    RoadScenario scenario;
    Screens& s = s_app();
    const QString root = QDir::cleanPath(QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::CONFIG_PATH) + "/..");
    {
        ZyrFakeInstall install(root, s.node->rpcPort(), s.node->notifyPort());
        ZyrNotifyController* notify = s.app->serviceController()->getNotifyController();
        s.app->setNodeMode(0);
        ASSERT_TRUE(s_wait([&]() { return notify->isConnected(); }, 15000));
        ASSERT_GE(s.node->waitNotifyClients(1), 1);
        auto frame = [](const char* json) { return QByteArray(json) + QByteArray(1, '\0'); };
        s.node->notify({frame(R"({"class":"NetList","networks":["Dunmoor"]})"),
                        frame(R"({"class":"NetsInfo","networks":{"Dunmoor":{"states":{"current":"NET_STATE_ONLINE","target":"NET_STATE_ONLINE"},"processed":{"main":"100 %","zerochain":"100 %"},"links":{"active":3,"required":3}}}})")});
        s_roadInBothLayouts("road_local");
        s.app->setNodeMode(2);
    }
    QDir(root).removeRecursively();
}

// Light mode at an https address (as the built-in one is): the node link and the composition of
// the transfer both reach the node over TLS, trusting the node's certificate.
TEST(WalletRoad, LightModeOverTls)
{
    Screens& s = s_app();
    ZyrFakeNode::Options options;
    options.tls = true;
    ZyrFakeNode secure(options);
    secure.allowUnknownCommands();
    ASSERT_TRUE(ZyrHttpClient::addTrustedCaCertificates(secure.certPath().toStdString()));
    zyr_events_tls_set_ca_file(secure.certPath().toLocal8Bit().constData());
    // Set for the process, not in the environment, which the application's threads read.
    ZyrApplication::setPublicRpcHost(QString::fromStdString(secure.url()).replace("127.0.0.1", "localhost"));
    const auto plainHost = qScopeGuard([]() { ZyrApplication::setPublicRpcHost({}); });
    s.app->resetRPCAddress();
    s.app->setNodeMode(2);
    const qsizetype plainBefore = s.node->records().size();
    {
        RoadScenario scenario(&secure);
        QQuickItem* main = s_layout("horizontal");
        ASSERT_TRUE(main);
        // The road finds the transfer in this node's mempool.
        ZyrFakeNode* plain = s.node;
        s.node = &secure;
        s_road(main, "horizontal", "road_tls_h");
        s.node = plain;
    }
    // Nothing of it went to the plain node.
    const QJsonArray plainRecords = s.node->records();
    for (qsizetype i = plainBefore; i < plainRecords.size(); ++i)
        EXPECT_NE(plainRecords.at(i).toObject().value("form").toString(), "composition");
    ZyrApplication::setPublicRpcHost({});
    s.app->resetRPCAddress();
    s.app->setNodeMode(2);
    zyr_events_tls_set_ca_file(nullptr);
    ZyrHttpClient::clearTrustedCaCertificates();
}

namespace {

// No wallets, the desktop layout: as every test leaves the window.
void s_backToTheDesktop()
{
    s_clearWallets();
    s_gui()->setGuiMode("horizontal");
    s_layout("horizontal");
}

// Two wallets on Dunmoor, `first` chosen.
void s_putTwoWallets(const QString& first, const QString& second)
{
    QMap<QString, CommonWallet::WalletInfo> table;
    for (const QString& name : {first, second}) {
        CommonWallet::WalletInfo w;
        w.walletName = name;
        w.walletSign = "sig_dil";
        w.isLoad = true;
        CommonWallet::WalletNetworkInfo net;
        net.network = "Dunmoor";
        net.address = kAddress;
        net.isLoad = true;
        net.tokens = {s_token("ZORB", name == first ? "1.0" : "2.0")};
        w.networks.insert("Dunmoor", net);
        table.insert(name, w);
    }
    s_wallets()->setWalletsInfo(table);
    s_wallets()->setCurrentWallet(first);
    QMetaObject::invokeMethod(s_walletModule(), "walletListChangedSlot");
}

QQuickItem* s_focused()
{
    return s_window() ? s_window()->activeFocusItem() : nullptr;
}

bool s_within(QQuickItem* item, QQuickItem* ancestor)
{
    for (; item; item = item->parentItem())
        if (item == ancestor)
            return true;
    return false;
}

// Presses Tab up to `limit` times; the object names focused on the way, in order.
QStringList s_tabThrough(int limit, const std::function<bool(QQuickItem*)>& stop = {})
{
    QStringList names;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(s_window(), Qt::Key_Tab);
        QQuickItem* item = s_focused();
        names << (item ? item->objectName() : QString());
        if (stop && item && stop(item))
            break;
    }
    return names;
}

// Tabs until the item named `name` has the focus; whether it got it.
bool s_tabTo(const QString& name, int limit = 300)
{
    s_tabThrough(limit, [&](QQuickItem* item) { return item->objectName() == name; });
    return s_focused() && s_focused()->objectName() == name;
}

void s_activate()
{
    s_window()->requestActivate();
    (void)QTest::qWaitForWindowActive(s_window(), zyr_test::scaled_ms(5000));
}

}  // namespace

// The compact layout's header names the current wallet and switches it, as the desktop
// wallet tab's selector does; the page names the wallet it shows.
TEST(WalletUserRoad, CompactHeaderSwitchesTheCurrentWallet)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("vertical");
    ASSERT_TRUE(main);
    s_openTab(main, "Wallet");
    s_putTwoWallets("first_w", "second_w");
    QObject* combo = nullptr;
    ASSERT_TRUE(s_wait([&]() { return (combo = s_find("verticalWalletCombo")) != nullptr; }));
    EXPECT_FALSE(s_shown("verticalTitle"));
    EXPECT_EQ(combo->property("displayText").toString(), "first_w");
    ASSERT_TRUE(s_wait([]() { return s_text("walletPageCurrentName") == "first_w"; }));
    const int second = s_walletModule()->getWalletsInfo().keys().indexOf("second_w");
    ASSERT_GE(second, 0);
    QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, second));
    EXPECT_EQ(s_walletModule()->getCurrentWalletName(), "second_w");
    EXPECT_TRUE(s_wait([]() { return s_text("walletPageCurrentName") == "second_w"; }));
    EXPECT_EQ(combo->property("displayText").toString(), "second_w");
    s_shot("compact-wallet-switch-vertical");
    // A locked wallet's screen names it too.
    s_putWallet("locked_w", "non-Active", {s_token("ZORB", "1.0")});
    ASSERT_TRUE(s_wait([]() { return s_shown("walletProtectedScreen"); }));
    EXPECT_EQ(s_text("walletProtectedName"), "locked_w");
    // Its Transactions page: the embedded lock icon, "Unlock wallet" clear of the bottom tabs.
    s_openTab(main, "Transactions");
    ASSERT_TRUE(s_wait([]() { return s_shown("historyUnlockButton"); }));
    auto* lockIcon = qobject_cast<QQuickItem*>(s_find("historyLockIcon"));
    ASSERT_TRUE(lockIcon);
    EXPECT_EQ(lockIcon->property("status").toInt(), 1);  // Image.Ready
    auto* unlockButton = qobject_cast<QQuickItem*>(s_find("historyUnlockButton"));
    auto* tabs = qobject_cast<QQuickItem*>(s_find("bottomMenu"));
    ASSERT_TRUE(unlockButton && tabs);
    // Read once the page is laid out: a loaded machine draws the tabs a frame later.
    const auto clearOfTabs = [&]() {
        return unlockButton->mapToScene(QPointF(0, unlockButton->height())).y() + 40
               < tabs->mapToScene(QPointF(0, 0)).y();
    };
    EXPECT_TRUE(s_wait(clearOfTabs)) << unlockButton->mapToScene(QPointF(0, unlockButton->height())).y()
                                     << " vs " << tabs->mapToScene(QPointF(0, 0)).y();
    s_shot("compact-transactions-locked-vertical");
    s_openTab(main, "Wallet");
    // The dApp drawer opens without the relay's own socket errors.
    QObject* drawer = s_find("walletConnectDrawer");
    ASSERT_TRUE(drawer);
    QMetaObject::invokeMethod(drawer, "open");
    ASSERT_TRUE(s_wait([&]() { return drawer->property("opened").toBool(); }));
    QTest::qWait(2500);  // the closed test relay refuses every reconnect meanwhile
    EXPECT_FALSE(s_shown("web3PanelError")) << s_text("web3PanelError").toStdString();
    QMetaObject::invokeMethod(drawer, "close");
    s_clearWallets();
    EXPECT_TRUE(s_wait([]() { return s_shown("verticalTitle"); }));
    s_backToTheDesktop();
}

// Keyboard only, desktop: Tab reaches the left menu and the networks bar, Enter opens the
// focused tab; an open popup keeps the focus, its password field submits on Enter, Enter
// presses its focused button and Escape closes it.
TEST(WalletUserRoad, DesktopKeyboardReachesMenuNetworksAndPopups)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    ASSERT_TRUE(s_wait([]() { return s_find("networkRow_Dunmoor") != nullptr; }, 20000));
    s_openTab(main, "Wallet");
    s_putWallet("keys_w", "non-Active", {s_token("ZORB", "1.0")});
    s_activate();

    const QStringList seen = s_tabThrough(120);
    EXPECT_TRUE(seen.contains("menuTab_Wallet")) << seen.join(",").toStdString();
    EXPECT_TRUE(seen.contains("menuTab_Settings"));
    EXPECT_TRUE(seen.contains("networkRow_Dunmoor")) << seen.join(",").toStdString();
    ASSERT_TRUE(s_tabTo("menuTab_TX explorer"));
    QTest::keyClick(s_window(), Qt::Key_Return);
    EXPECT_EQ(main->property("currentTag").toString(), "TX explorer");
    ASSERT_TRUE(s_tabTo("networkRow_Dunmoor"));
    QPointer<QObject> info = s_focused()->findChild<QObject*>("networkInfo_Dunmoor");
    ASSERT_TRUE(info);
    QTest::keyClick(s_window(), Qt::Key_Enter);
    ASSERT_TRUE(s_wait([&]() { return info && info->property("opened").toBool(); }));
    QTest::keyClick(s_window(), Qt::Key_Space);
    EXPECT_TRUE(s_wait([&]() { return !info || !info->property("opened").toBool(); }));
    // Escape closes it and gives the keyboard back to its row; so does a click elsewhere.
    QTest::keyClick(s_window(), Qt::Key_Enter);
    ASSERT_TRUE(s_wait([&]() { return info && info->property("opened").toBool(); }));
    QTest::keyClick(s_window(), Qt::Key_Escape);
    EXPECT_TRUE(s_wait([&]() { return !info || !info->property("opened").toBool(); }));
    EXPECT_TRUE(s_focused() && s_focused()->objectName() == "networkRow_Dunmoor")
        << (s_focused() ? s_focused()->objectName().toStdString() : "none");
    QTest::keyClick(s_window(), Qt::Key_Enter);
    ASSERT_TRUE(s_wait([&]() { return info && info->property("opened").toBool(); }));
    QTest::mouseClick(s_window(), Qt::LeftButton, Qt::NoModifier, QPoint(s_window()->width() / 2, s_window()->height() / 3));
    EXPECT_TRUE(s_wait([&]() { return !info || !info->property("opened").toBool(); }));

    // The unlock popup: the focus starts in its password field and stays in the popup.
    s_openTab(main, "Wallet");
    ASSERT_TRUE(s_wait([]() { return s_shown("walletUnlockButton"); }));
    ASSERT_TRUE(s_tabTo("walletUnlockButton"));
    QTest::keyClick(s_window(), Qt::Key_Return);  // Enter presses the focused button
    QObject* unlock = s_find("activateWalletPopup");
    ASSERT_TRUE(s_wait([&]() { return unlock->property("opened").toBool(); }));
    QQuickItem* card = unlock->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(card);
    EXPECT_TRUE(s_wait([]() { return s_focused() && s_focused()->objectName() == "activateWalletPassword"; }));
    for (const QString& name : s_tabThrough(12))
        EXPECT_TRUE(s_within(s_focused(), card)) << name.toStdString();
    ASSERT_TRUE(s_tabTo("activateWalletPassword", 12));
    for (const char c : std::string("not-the-password"))
        QTest::keyClick(s_window(), c);
    QTest::keyClick(s_window(), Qt::Key_Return);
    EXPECT_TRUE(s_wait([&]() { return unlock->property("busy").toBool() || s_shown("activateWalletError"); }));
    ASSERT_TRUE(s_wait([&]() { return !unlock->property("busy").toBool(); }, 20000));
    QTest::keyClick(s_window(), Qt::Key_Escape);
    EXPECT_TRUE(s_wait([&]() { return !unlock->property("opened").toBool(); }));

    // Enter on the focused "Cancel" closes the popup as a click would.
    QMetaObject::invokeMethod(unlock, "show", Q_ARG(QVariant, "keys_w"), Q_ARG(QVariant, false));
    ASSERT_TRUE(s_wait([&]() { return unlock->property("opened").toBool(); }));
    ASSERT_TRUE(s_tabTo("activateWalletPopupReject", 12));
    QTest::keyClick(s_window(), Qt::Key_Return);
    EXPECT_TRUE(s_wait([&]() { return !unlock->property("opened").toBool(); }));

    // The transfer popup ("Send"): its fields are reached with Tab, the page behind is not.
    s_putWallet("keys_w", "", {s_token("ZORB", "1.0")});
    QObject* transfer = s_find("batchTransactionPopup");
    ASSERT_TRUE(transfer);
    QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, "Dunmoor"), Q_ARG(QVariant, "ZORB"));
    ASSERT_TRUE(s_wait([&]() { return transfer->property("opened").toBool(); }));
    QQuickItem* sendCard = transfer->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(sendCard);
    const QStringList inSend = s_tabThrough(20, [&](QQuickItem* item) {
        EXPECT_TRUE(s_within(item, sendCard)) << item->objectName().toStdString();
        return false;
    });
    EXPECT_TRUE(inSend.contains("transferAddress_0")) << inSend.join(",").toStdString();
    EXPECT_TRUE(inSend.contains("transferAmount_0Input")) << "the amount input's text field";
    QTest::keyClick(s_window(), Qt::Key_Escape);
    EXPECT_TRUE(s_wait([&]() { return !transfer->property("opened").toBool(); }));
    s_clearWallets();
}

// A click on a desktop menu entry takes the keyboard's ring along: the entry the keyboard was
// on no longer shows it, and no entry shows it for the click.
TEST(WalletUserRoad, AClickInTheMenuLeavesOneFocusRing)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    s_openTab(main, "Wallet");
    s_activate();
    const auto ringOn = [](const char* tag) {
        QObject* tab = s_find(QStringLiteral("menuTab_%1").arg(QLatin1String(tag)));
        auto* ring = tab ? tab->findChild<QQuickItem*>("focusRing") : nullptr;
        return ring && ring->isVisible();
    };
    ASSERT_TRUE(s_tabTo("menuTab_TX explorer"));
    EXPECT_TRUE(ringOn("TX explorer"));
    s_clickItem(qobject_cast<QQuickItem*>(s_find("menuTab_Settings")));
    ASSERT_TRUE(s_wait([&]() { return main->property("currentTag").toString() == "Settings"; }));
    EXPECT_FALSE(ringOn("TX explorer"));
    EXPECT_FALSE(ringOn("Settings"));
    for (const char* tag : {"Wallet", "Tokens", "Certificates", "Logs", "dApps"})
        EXPECT_FALSE(ringOn(tag)) << tag;
    // The keyboard goes on from the clicked entry, with its ring.
    QTest::keyClick(s_window(), Qt::Key_Backtab);
    EXPECT_TRUE(s_focused() && s_focused()->objectName().startsWith("menuTab_"))
        << (s_focused() ? s_focused()->objectName().toStdString() : "none");
    EXPECT_TRUE(s_focused() && s_focused()->findChild<QQuickItem*>("focusRing")->isVisible());
    s_openTab(main, "Wallet");
}

// Whether a tooltip saying `text` is open (the toolkit's popups stand under the overlay).
bool s_tipShown(QQuickItem* item, const QString& text, bool inPopup = false)
{
    if (!item || !item->isVisible())
        return false;
    inPopup = inPopup || QByteArray(item->metaObject()->className()).contains("PopupItem");
    if (inPopup && item->property("text").toString() == text)
        return true;
    for (QQuickItem* child : item->childItems())
        if (s_tipShown(child, text, inPopup))
            return true;
    return false;
}
bool s_tipShown(const QString& text) { return s_tipShown(s_window()->contentItem(), text); }

// A hover tooltip closes once the keyboard goes elsewhere: a click that opens a popup leaves
// the pointer, and so the control's hover, where it was, and the tooltip stayed over the
// popup; so did one over a control the keyboard left by Tab.
TEST(WalletUserRoad, AHoverTooltipClosesWhenTheFocusMovesAway)
{
    ASSERT_TRUE(s_desktopWalletPage("tips"));
    auto* gear = qobject_cast<QQuickItem*>(s_find("walletSettingsButton"));
    ASSERT_TRUE(gear);
    QPoint at;
    const QString tip = "Wallet settings";
    // The offscreen platform turns hover effects off; the control takes hover as on a desktop.
    gear->setProperty("hoverEnabled", true);
    const auto noHover = qScopeGuard([&]() { gear->setProperty("hoverEnabled", false); });
    // The page has settled the keyboard where it starts (a later move would close the tooltip).
    ASSERT_TRUE(s_wait([]() { return s_focused() != nullptr; }));
    QTest::qWait(50);
    const auto hover = [&]() {
        at = gear->mapToScene(QPointF(gear->width() / 2, gear->height() / 2)).toPoint();
        QTest::mouseMove(s_window(), at - QPoint(1, 1));
        QTest::mouseMove(s_window(), at);
        return s_wait([&]() { return gear->property("hovered").toBool(); });
    };
    ASSERT_TRUE(hover());
    ASSERT_TRUE(s_wait([&]() { return s_tipShown(tip); }));
    QTest::mouseClick(s_window(), Qt::LeftButton, Qt::NoModifier, at);
    QObject* menu = s_find("walletControlsPopup");
    ASSERT_TRUE(s_wait([&]() { return menu && menu->property("opened").toBool(); }));
    EXPECT_TRUE(s_wait([&]() { return !s_tipShown(tip); })) << "the tooltip stays over the popup";
    QTest::keyClick(s_window(), Qt::Key_Escape);
    ASSERT_TRUE(s_wait([&]() { return !menu->property("visible").toBool(); }));
    // Hovered anew it shows; the keyboard moving on by Tab closes it, the pointer still there.
    QTest::mouseMove(s_window(), QPoint(2, s_window()->height() - 2));
    ASSERT_TRUE(s_wait([&]() { return !gear->property("hovered").toBool(); }));
    ASSERT_TRUE(hover());
    ASSERT_TRUE(s_wait([&]() { return s_tipShown(tip); }));
    gear->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(s_tipShown(tip)) << "the keyboard on the control itself keeps it";
    QTest::keyClick(s_window(), Qt::Key_Tab);
    ASSERT_TRUE(s_wait([&]() { return s_focused() && s_focused() != gear; }));
    EXPECT_TRUE(s_wait([&]() { return !s_tipShown(tip); })) << "the tooltip stays after the keyboard left";
    s_clearWallets();
}

// After the keyboard moved, a hover tooltip waits for the pointer to move: the menu opened by
// keyboard from the hovered gear and closed by Escape leaves the gear hovered anew by the
// toolkit, the pointer at rest, and its tooltip came back over the page; the pointer moved on
// the gear, it shows; the keyboard moved on by Tab, it closes and stays closed.
TEST(WalletUserRoad, AHoverTooltipWaitsForThePointerToMoveAfterTheKeyboardMoved)
{
    ASSERT_TRUE(s_desktopWalletPage("tips-rest"));
    auto* gear = qobject_cast<QQuickItem*>(s_find("walletSettingsButton"));
    ASSERT_TRUE(gear);
    const QString tip = "Wallet settings";
    gear->setProperty("hoverEnabled", true);  // as on a desktop (the offscreen platform turns it off)
    const auto noHover = qScopeGuard([&]() { gear->setProperty("hoverEnabled", false); });
    ASSERT_TRUE(s_wait([]() { return s_focused() != nullptr; }));
    QTest::qWait(50);
    const QPoint at = gear->mapToScene(QPointF(gear->width() / 2, gear->height() / 2)).toPoint();
    QTest::mouseMove(s_window(), QPoint(2, s_window()->height() - 2));
    QTest::mouseMove(s_window(), at);
    ASSERT_TRUE(s_wait([&]() { return gear->property("hovered").toBool(); }));
    ASSERT_TRUE(s_wait([&]() { return s_tipShown(tip); }));

    gear->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(s_window(), Qt::Key_Space);
    QObject* menu = s_find("walletControlsPopup");
    ASSERT_TRUE(s_wait([&]() { return menu && menu->property("opened").toBool(); }));
    EXPECT_TRUE(s_wait([&]() { return !s_tipShown(tip); })) << "the tooltip stays over the menu";
    ASSERT_TRUE(s_wait([&]() { return !gear->property("hovered").toBool(); })) << "the menu takes the hover";
    QTest::keyClick(s_window(), Qt::Key_Escape);
    ASSERT_TRUE(s_wait([&]() { return !menu->property("visible").toBool(); }));
    ASSERT_TRUE(s_wait([&]() { return gear->property("hovered").toBool(); })) << "the gear is hovered anew";
    EXPECT_FALSE(s_wait([&]() { return s_tipShown(tip); }, 600)) << "the tooltip came back with the pointer at rest";

    QTest::mouseMove(s_window(), at + QPoint(1, 0));
    EXPECT_TRUE(s_wait([&]() { return s_tipShown(tip); })) << "the pointer moved on the gear";
    QTest::keyClick(s_window(), Qt::Key_Tab);
    ASSERT_TRUE(s_wait([&]() { return s_focused() && s_focused() != gear; }));
    EXPECT_TRUE(s_wait([&]() { return !s_tipShown(tip); })) << "the tooltip stays after the keyboard left";
    EXPECT_FALSE(s_wait([&]() { return s_tipShown(tip); }, 600)) << "the tooltip came back over the page";
    s_clearWallets();
}

// Return in the new wallet's name field moves on: as Next for a Standard wallet (its check
// included: an empty name stays with its message), to the password for a Protected one.
TEST(WalletUserRoad, ReturnInTheNewWalletsNameMovesOn)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    s_openTab(main, "Wallet");
    QObject* tab = s_find("walletTab");
    ASSERT_TRUE(tab);
    QMetaObject::invokeMethod(tab, "createWallet");
    ASSERT_TRUE(s_wait([]() { return s_shown("createWalletName"); }));
    s_activate();
    auto* name = qobject_cast<QQuickItem*>(s_find("createWalletName"));
    ASSERT_TRUE(name);
    const auto typeName = [&](const QString& text) {
        name->setProperty("text", QString());
        name->forceActiveFocus();
        for (const QChar ch : text)
            QTest::keyClick(s_window(), ch.toLatin1());
        QTest::keyClick(s_window(), Qt::Key_Return);
    };
    typeName("");
    EXPECT_EQ(s_text("createWalletNameError"), "Fill in the name of wallet");
    EXPECT_FALSE(s_shown("recoveryPanel"));

    QMetaObject::invokeMethod(s_find("createWalletProtected"), "toggle");
    QMetaObject::invokeMethod(s_find("createWalletProtected"), "toggled");
    typeName("keyed");
    EXPECT_TRUE(s_wait([]() { return s_focused() && s_focused()->objectName() == "createWalletPassword"; }))
        << (s_focused() ? s_focused()->objectName().toStdString() : "none");
    EXPECT_FALSE(s_shown("recoveryPanel"));

    QMetaObject::invokeMethod(s_find("createWalletStandard"), "toggle");
    QMetaObject::invokeMethod(s_find("createWalletStandard"), "toggled");
    typeName("keyed");
    ASSERT_TRUE(s_wait([]() { return s_shown("recoveryPanel"); }));
    EXPECT_EQ(tab->property("walletInfo").toMap().value("name").toString(), "keyed");
    s_clearWallets();
}

// A compact start on a locked wallet (the layout made anew, as at a restart): "Unlock wallet"
// has the keyboard, and Enter opens the unlock.
TEST(WalletUserRoad, CompactStartOnALockedWalletFocusesUnlock)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("vertical");
    ASSERT_TRUE(main);
    s_openTab(main, "Wallet");
    s_putWallet("keys_locked_v", "non-Active", {s_token("ZORB", "1.0")});
    ASSERT_TRUE(s_wait([]() { return s_shown("walletUnlockButton"); }));
    // The compact layout made again with the wallet already locked, as a restart makes it.
    s_layout("horizontal");
    main = s_layout("vertical");
    ASSERT_TRUE(main);
    s_openTab(main, "Wallet");
    s_activate();
    ASSERT_TRUE(s_wait([]() { return s_shown("walletUnlockButton"); }));
    EXPECT_TRUE(s_wait([]() { return s_focused() && s_focused()->objectName() == "walletUnlockButton"; }))
        << (s_focused() ? s_focused()->objectName().toStdString() : "none");
    s_shot("compact-start-locked-vertical");
    QTest::keyClick(s_window(), Qt::Key_Return);
    QObject* unlock = s_find("activateWalletPopup");
    ASSERT_TRUE(s_wait([&]() { return unlock && unlock->property("opened").toBool(); }));
    QTest::keyClick(s_window(), Qt::Key_Escape);
    ASSERT_TRUE(s_wait([&]() { return !unlock->property("opened").toBool(); }));
    s_clearWallets();
    s_backToTheDesktop();
}

// Keyboard only, compact: Tab reaches the token rows (the way to Send) and the bottom tabs;
// Enter opens the token sheet and switches tabs.
TEST(WalletUserRoad, CompactKeyboardReachesTokenRowsAndBottomTabs)
{
    QQuickItem* main = s_compactWallet("keys_v", {s_token("ZORB", "1.0"), s_token("VEX", "2.0")});
    ASSERT_TRUE(main);
    ASSERT_TRUE(s_wait([]() { return s_shown("walletTokenRow_ZORB"); }));
    s_activate();
    const QStringList seen = s_tabThrough(80);
    EXPECT_TRUE(seen.contains("walletTokenRow_VEX")) << seen.join(",").toStdString();
    EXPECT_TRUE(seen.contains("verticalTab_Settings")) << seen.join(",").toStdString();
    EXPECT_TRUE(seen.contains("verticalWalletCombo"));
    ASSERT_TRUE(s_tabTo("walletTokenRow_ZORB"));
    QTest::keyClick(s_window(), Qt::Key_Return);
    QObject* sheet = s_find("walletTokenSheet");
    ASSERT_TRUE(s_wait([&]() { return sheet->property("opened").toBool(); }));
    EXPECT_EQ(s_text("walletTokenSheetBalance"), "1.0 ZORB");
    // "Receive" by the keyboard and back: the sheet again, the keyboard on "Receive" with its ring.
    ASSERT_TRUE(s_tabTo("walletTokenSheetReceive", 20));
    QTest::keyClick(s_window(), Qt::Key_Space);
    QObject* receive = s_find("walletReceivePopup");
    ASSERT_TRUE(s_wait([&]() { return receive->property("opened").toBool(); }));
    QTest::keyClick(s_window(), Qt::Key_Escape);
    ASSERT_TRUE(s_wait([&]() { return !receive->property("opened").toBool(); }));
    const auto focusedName = []() {
        QQuickItem* f = s_focused();
        return f ? f->objectName().toStdString() + (f->property("visualFocus").toBool() ? " (ring)" : " (no ring)")
                 : std::string("nothing");
    };
    EXPECT_TRUE(s_wait([&]() {
        return sheet->property("opened").toBool() && s_focused() && s_focused()->objectName() == "walletTokenSheetReceive"
            && s_focused()->property("visualFocus").toBool();
    })) << "focus on " << focusedName() << ", sheet " << (sheet->property("opened").toBool() ? "open" : "closed");
    QTest::keyClick(s_window(), Qt::Key_Escape);
    ASSERT_TRUE(s_wait([&]() { return !sheet->property("opened").toBool(); }));
    ASSERT_TRUE(s_tabTo("verticalTab_Transactions"));
    QTest::keyClick(s_window(), Qt::Key_Return);
    EXPECT_EQ(main->property("currentTag").toString(), "Transactions");
    s_openTab(main, "Wallet");
    s_backToTheDesktop();
}

// Field errors as they are typed, in both layouts: a wallet name past 64 characters says so
// under the field (and "Next" refuses it); an amount with more than 18 decimals says 18 is
// the limit.
// A recipient's address of another network is refused at the form, before any approval, by
// its cause and with the network it is of; the address field is where the keyboard goes and
// what its description says. In both layouts.
// The layout's Wallet tab once the node counts as connected; null when the layout is not shown.
QQuickItem* s_walletTabOnline(const QString& layout)
{
    QQuickItem* main = s_layout(layout);
    if (!main || !s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 20000))
        return nullptr;
    s_openTab(main, "Wallet");
    return main;
}

// The same, showing a Dunmoor wallet `name` (its status as given) holding 10 ZORB, once the
// network's fees are in; null when they do not come.
QQuickItem* s_walletTabWith(const QString& layout, const QString& name, const QString& status)
{
    QQuickItem* main = s_walletTabOnline(layout);
    if (!main)
        return nullptr;
    s_putWallet(name, status, {s_token("ZORB", "10.0")});
    return s_wait([]() { return s_walletModule()->getFee("Dunmoor").value("error").toInt() == 0; }, 20000) ? main
                                                                                                          : nullptr;
}

TEST(WalletUserRoad, AnotherNetworksAddressIsRefusedAtTheForm)
{
    s_app().app->setNodeMode(2);
    const QString pravon = QString::fromStdString(
        ZyrWalletInterface::getAddressFromHash("0x" + std::string(64, '7'), "sig_dil", "Pravon"));
    ASSERT_FALSE(pravon.isEmpty());
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        QQuickItem* main = s_walletTabOnline(layout);
        ASSERT_TRUE(main);
        s_putWallet("net_w", "", {s_token("ZORB", "10.0")});
        QObject* transfer = s_find("batchTransactionPopup");
        ASSERT_TRUE(transfer);
        QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, "Dunmoor"), Q_ARG(QVariant, "ZORB"));
        ASSERT_TRUE(s_wait([&]() { return transfer->property("opened").toBool() && s_shown("transferAddress_0"); }));
        s_find("transferAddress_0")->setProperty("text", pravon);
        s_find("transferAmount_0")->setProperty("text", "0.5");
        QMetaObject::invokeMethod(s_find("batchTransactionPopupAccept"), "clicked");
        ASSERT_TRUE(s_wait([]() { return s_shown("transferError"); }));
        EXPECT_EQ(s_text("transferError"), "This address is of Pravon, not Dunmoor");
        EXPECT_TRUE(transfer->property("opened").toBool());
        EXPECT_TRUE(s_wait([]() {
            QObject* field = s_find("transferAddress_0");
            return field && field->property("zyrAccessibleDescription").toString() == "This address is of Pravon, not Dunmoor";
        }));
        EXPECT_FALSE(s_shown("confirmationConfirm"));
        s_shot("transfer-other-network-" + layout);
        QMetaObject::invokeMethod(transfer, "close");
        ASSERT_TRUE(s_wait([&]() { return !transfer->property("opened").toBool(); }));
        s_clearWallets();
    }
    s_backToTheDesktop();
}

// A transfer of a locked wallet asked for outside the Send form (as a site asks): its approval
// says the wallet is locked and how to unlock it, and Confirm waits; once the wallet is
// unlocked the approval says so no more and can be confirmed. Cancelled, the caller hears it.
// In both layouts.
TEST(WalletUserRoad, ALockedWalletsApprovalSaysHowToUnlockAndWaits)
{
    s_app().app->setNodeMode(2);
    const QString told = "The wallet locked_pay is locked: its key cannot sign. Unlock it with its password "
                         "(Wallet, then Unlock) and this approval can be confirmed.";
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        ASSERT_TRUE(s_walletTabWith(layout, "locked_pay", "non-Active"));
        bool answered = false;
        bool ok = true;
        QObject receiver;
        ZyrCommandClient::run(QString(ZyrCommandName::kTxCreate),
                              {{"network", "Dunmoor"}, {"wallet", "locked_pay"}, {"addr_to", s_recipient()},
                               {"amount", "0.5"}, {"token", "ZORB"}, {"fee", "0.05"}},
                              &receiver, [&](const ZyrCommandResult& r) {
                                  answered = true;
                                  ok = r.ok && r.data.toObject().value("success").toBool(true);
                              });
        ASSERT_TRUE(s_wait([]() { return s_shown("confirmationNotice") && s_shown("confirmationConfirm"); }));
        EXPECT_EQ(s_text("confirmationNotice"), told);
        EXPECT_FALSE(s_find("confirmationConfirm")->property("enabled").toBool());
        s_shot("locked-approval-" + layout);
        // Unlocked meanwhile: the same approval, now to be confirmed.
        s_putWallet("locked_pay", "Active", {s_token("ZORB", "10.0")});
        EXPECT_TRUE(s_wait([]() { return !s_shown("confirmationNotice") && s_find("confirmationConfirm")->property("enabled").toBool(); }));
        s_press("confirmationCancel");
        EXPECT_TRUE(s_wait([&]() { return answered; }));
        EXPECT_FALSE(ok);
        s_clearWallets();
    }
    s_backToTheDesktop();
}

// In Russian the comma is the user's decimal separator whatever the system's locale: "0,5"
// is read as 0.5 and goes to the approval as such, and "0.5" is still taken. In both layouts.
TEST(WalletUserRoad, TheInterfaceLanguagesDecimalSeparatorIsTaken)
{
    s_app().app->setNodeMode(2);
    s_gui()->translator()->setLanguage("ru");
    const auto guard = qScopeGuard([]() { s_gui()->translator()->setLanguage("en"); });
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        ASSERT_TRUE(s_walletTabWith(layout, "comma_w", ""));
        QObject* transfer = s_find("batchTransactionPopup");
        ASSERT_TRUE(transfer);
        for (const char* typed : {"0,5", "0.5"}) {
            SCOPED_TRACE(typed);
            QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, "Dunmoor"), Q_ARG(QVariant, "ZORB"));
            ASSERT_TRUE(s_wait([&]() { return transfer->property("opened").toBool() && s_shown("transferAmount_0"); }));
            s_find("transferAddress_0")->setProperty("text", s_recipient());
            s_find("transferAmount_0")->setProperty("text", QString::fromLatin1(typed));
            EXPECT_FALSE(s_shown("transferAmountError_0")) << s_text("transferAmountError_0").toStdString();
            QMetaObject::invokeMethod(s_find("batchTransactionPopupAccept"), "clicked");
            ASSERT_TRUE(s_wait([]() { return s_shown("confirmationConfirm"); }, 20000)) << s_text("transferError").toStdString();
            QObject* amount = s_find("confirmationCostRow_Сумма:");
            QObject* value = amount ? amount->findChild<QObject*>("confirmationCostValue") : nullptr;
            EXPECT_TRUE(value && value->property("text").toString() == "0.5 ZORB")
                << (value ? value->property("text").toString().toStdString() : std::string("no amount row"));
            s_press("confirmationCancel");
            ASSERT_TRUE(s_wait([]() { return !s_shown("confirmationConfirm"); }));
        }
        s_clearWallets();
    }
    s_backToTheDesktop();
}

// The compact approval of a transfer on a screen 369 x 800, in English and Russian: the
// recipient's address wraps among the rows, whole above the fee box, which lies in the flow
// below them and covers no line of it.
TEST(WalletUserRoad, TheCompactApprovalsFeeBoxLeavesTheAddressWhole)
{
    s_app().app->setNodeMode(2);
    const auto guard = qScopeGuard([]() { s_gui()->translator()->setLanguage("en"); });
    ASSERT_TRUE(s_walletTabWith("vertical", "feebox_w", ""));
    WindowSizer sizer;
    ASSERT_TRUE(sizer.set(369, 800, 0.985));
    const auto rectOf = [](QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        s_gui()->translator()->setLanguage(QString::fromLatin1(language));
        QObject* transfer = s_find("batchTransactionPopup");
        ASSERT_TRUE(transfer);
        QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, "Dunmoor"), Q_ARG(QVariant, "ZORB"));
        ASSERT_TRUE(s_wait([&]() { return transfer->property("opened").toBool() && s_shown("transferAmount_0"); }));
        s_find("transferAddress_0")->setProperty("text", s_recipient());
        s_find("transferAmount_0")->setProperty("text", "0.5");
        QMetaObject::invokeMethod(s_find("batchTransactionPopupAccept"), "clicked");
        ASSERT_TRUE(s_wait([]() { return s_shown("confirmationConfirm") && s_shown("confirmationCost"); }, 20000))
            << s_text("transferError").toStdString();
        auto* cost = qobject_cast<QQuickItem*>(s_find("confirmationCost"));
        auto* details = qobject_cast<QQuickItem*>(s_find("confirmationDetails"));
        ASSERT_TRUE(cost && details);
        // The recipient's value: the row's text that is the address.
        s_shot(QStringLiteral("compact-approval-369x800-%1").arg(QLatin1String(language)));
        QQuickItem* address = nullptr;
        const std::function<void(QQuickItem*)> seek = [&](QQuickItem* item) {
            if (item->objectName() == QLatin1String("confirmationValue") && item->isVisible()
                && item->property("text").toString().contains(s_recipient().left(12)))
                address = item;
            for (QQuickItem* child : item->childItems())
                seek(child);
        };
        ASSERT_TRUE(s_wait([&] { seek(details); return address != nullptr; })) << s_recipient().toStdString();
        QTest::qWait(300);  // the sheet slides in, the rows settle
        const QRectF costAt = rectOf(cost), addressAt = rectOf(address), detailsAt = rectOf(details);
        EXPECT_LE(addressAt.right(), 369.5);
        EXPECT_LE(detailsAt.bottom(), costAt.top() + 0.5) << "the rows run under the fee box";
        // Seen whole: inside the rows' view, clear of the box.
        EXPECT_FALSE(addressAt.intersects(costAt)) << "address " << addressAt.y() << "-" << addressAt.bottom()
                                                   << ", fee box from " << costAt.y();
        EXPECT_GE(addressAt.top(), detailsAt.top() - 0.5);
        EXPECT_LE(addressAt.bottom(), detailsAt.bottom() + 0.5) << "address " << addressAt.y() << "-" << addressAt.bottom()
                                                                << ", rows " << detailsAt.y() << "-" << detailsAt.bottom();
        s_press("confirmationCancel");
        ASSERT_TRUE(s_wait([]() { return !s_shown("confirmationConfirm"); }));
    }
    s_clearWallets();
    s_backToTheDesktop();
}

TEST(WalletUserRoad, FieldErrorsShowAsTheyAreTyped)
{
    s_app().app->setNodeMode(2);
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        QQuickItem* main = s_walletTabOnline(layout);
        ASSERT_TRUE(main);
        s_clearWallets();
        if (layout == "horizontal") {
            QObject* tab = nullptr;
            ASSERT_TRUE(s_wait([&]() { return (tab = s_find("walletTab")) != nullptr; }));
            QMetaObject::invokeMethod(tab, "createWallet");
        } else {
            ASSERT_TRUE(s_wait([]() { return s_shown("walletGetStarted"); }));
            s_press("walletGetStarted");
            ASSERT_TRUE(s_wait([]() { return s_shown("walletStartCreate"); }));
            s_press("walletStartCreate");
        }
        ASSERT_TRUE(s_wait([]() { return s_shown("createWalletName"); }));
        EXPECT_FALSE(s_shown("createWalletNameError"));
        // The limit is said before it is reached.
        EXPECT_EQ(s_text("createWalletNameLimit"), "At most 64 characters.");
        s_find("createWalletName")->setProperty("text", QString(64, QLatin1Char('n')));
        EXPECT_FALSE(s_shown("createWalletNameError"));
        EXPECT_EQ(s_text("createWalletNameLimit"), "The name has reached 64 characters, the most a wallet name holds.");
        // Forty Cyrillic letters fit the field but take 80 of the file's 64 places.
        s_find("createWalletName")->setProperty("text", QString(40, QChar(0x044F)));
        ASSERT_TRUE(s_shown("createWalletNameError"));
        EXPECT_FALSE(s_shown("createWalletNameLimit"));
        EXPECT_EQ(s_text("createWalletNameError"),
                  "The wallet name is too long: it takes 80 of the 64 places a wallet name has (a letter outside A–Z takes "
                  "two or more). Shorten it.");
        s_find("createWalletReminder")->setProperty("checked", true);
        s_press("createWalletNext");
        EXPECT_FALSE(s_shown("recoveryPanel"));
        // Next's refusal is the line under the name, in the same words, not a second line.
        EXPECT_TRUE(s_shown("createWalletNameError"));
        EXPECT_FALSE(s_shown("createWalletMessage"));
        s_find("createWalletName")->setProperty("text", "a/b");
        EXPECT_TRUE(s_shown("createWalletNameError"));
        // A form taller than its panel shows its scroll bar, so "Next" below can be reached.
        if (QObject* flick = s_find("createWalletFlick");
            flick && flick->property("contentHeight").toDouble() > flick->property("height").toDouble()) {
            EXPECT_TRUE(s_shown("createWalletScrollBar"));
        }
        s_shot("create-name-too-long-" + layout);
        // A 250-character name, typed or pasted, is cut at the limit, and the walk goes on to
        // the seed words.
        s_find("createWalletName")->setProperty("text", QString(250, QLatin1Char('n')));
        EXPECT_EQ(s_text("createWalletName"), QString(64, QLatin1Char('n')));
        EXPECT_FALSE(s_shown("createWalletNameError"));
        s_press("createWalletNext");
        EXPECT_TRUE(s_wait([]() { return s_shown("recoveryPanel"); })) << s_text("createWalletMessage").toStdString();
        if (layout == "horizontal")
            QMetaObject::invokeMethod(s_find("walletTab"), "popPage");
        else
            QMetaObject::invokeMethod(s_find("walletStartSheet"), "close");

        s_putWallet("amount_w", "", {s_token("ZORB", "10.0")});
        QObject* transfer = s_find("batchTransactionPopup");
        ASSERT_TRUE(transfer);
        QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, "Dunmoor"), Q_ARG(QVariant, "ZORB"));
        ASSERT_TRUE(s_wait([&]() { return transfer->property("opened").toBool() && s_shown("transferAmount_0"); }));
        // Said under the recipient's row as typed.
        s_find("transferAmount_0")->setProperty("text", "1." + QString(18, QLatin1Char('1')));
        EXPECT_FALSE(s_shown("transferAmountError_0"));
        s_find("transferAmount_0")->setProperty("text", "1." + QString(30, QLatin1Char('1')));
        ASSERT_TRUE(s_shown("transferAmountError_0"));
        EXPECT_EQ(s_text("transferAmountError_0"), "An amount has at most 18 digits after the decimal point.");
        s_shot("transfer-amount-decimals-" + layout);
        QMetaObject::invokeMethod(transfer, "close");
        // The module says the same when it is asked.
        const QVariantMap check = s_walletModule()->approveTx(
            {{"network", "Dunmoor"}, {"send_ticker", "ZORB"}, {"wallet_name", "amount_w"}, {"amount", "1." + QString(30, '1')}});
        EXPECT_EQ(check.value("error").toInt(), 5);
        EXPECT_EQ(check.value("message").toString(), "Invalid amount: at most 18 digits after the decimal point");
    }
    s_backToTheDesktop();
}

namespace {

// The history requests the fake node received for `address`.
int s_historyAsked(ZyrFakeNode* node, const QString& address)
{
    int n = 0;
    for (const QJsonValue& r : node->records()) {
        const QJsonArray words = r.toObject().value("words").toArray();
        if (!words.isEmpty() && words.first().toString() == "tx_history" && words.contains(address))
            ++n;
    }
    return n;
}

}  // namespace

// A live switch of the node mode (Light to Remote, as in Settings): the current wallet is set
// again and its history is asked for again, without waiting for anything else to happen.
TEST(WalletUserRoad, HistoryResumesAfterALiveSwitchFromLightToRemote)
{
    Screens& s = s_app();
    s.app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 20000));
    s_openTab(main, "TX explorer");
    const QString name = "switch_w";
    const QString seed = QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex());
    QMetaObject::invokeMethod(s_walletModule(), "createWallet",
                              Q_ARG(QStringList, (QStringList{name, "sig_dil", "0x" + seed.toUpper(), "Wallet"})));
    auto removeFile = qScopeGuard([&] { QFile::remove(Zyr::WalletDefines::WalletStorage::WALLET_PATH + "/" + name + ".vwallet"); });
    ASSERT_TRUE(s_wait([&]() { return s_hasWallet(name); }, 30000));
    s_walletModule()->setCurrentWallet(name);
    ASSERT_TRUE(s_wait([&]() {
        return !s_walletModule()->getWalletsInfo().value(name).networks.value("Dunmoor").address.isEmpty();
    }, 30000));
    const QString address = s_walletModule()->getWalletsInfo().value(name).networks.value("Dunmoor").address;
    s.node->setHistory(address, QJsonArray{HistoryTest::nodeTx("0xACC1", QDateTime::currentSecsSinceEpoch() - 60)});
    ASSERT_TRUE(s_wait([&]() { return s_historyAsked(s.node, address) > 0; }, 30000));

    const std::string savedRemote = ZyrNodeMode::getRPCAddress();
    const QString remote = QString::fromStdString(s.node->url()).replace("127.0.0.1", "localhost");
    const int before = s_historyAsked(s.node, address);
    s.app->setNodeMode(1);
    s.app->setRPCAddress(remote);
    EXPECT_TRUE(s_wait([&]() { return s_historyAsked(s.node, address) > before; }, 45000))
        << "no history request after the switch";
    EXPECT_TRUE(s_wait([&]() { return s_walletModule()->getCurrentWalletName() == name; }, 20000))
        << s_walletModule()->getCurrentWalletName().toStdString();

    ZyrNodeMode::setRPCAddressRemote(savedRemote);
    s.app->setNodeMode(2);
    s.node->clearHistory(address);
    s_backToTheDesktop();
}

namespace {

// A save dialog of the page the layout `main` shows, and its parts looked up inside its own
// card: another dialog (of the other layout, or another screen) never answers for it.
struct SaveDialog {
    QObject* dialog = nullptr;
    QObject* files = nullptr;

    static SaveDialog of(QQuickItem* main, const QString& name)
    {
        SaveDialog d;
        d.dialog = main ? main->findChild<QObject*>(name) : nullptr;
        d.files = d.dialog ? d.dialog->property("fileDialog").value<QObject*>() : nullptr;
        return d;
    }
    bool opened() const { return files && files->property("opened").toBool(); }
    QQuickItem* part(const QString& name) const
    {
        auto* card = files ? files->property("contentItem").value<QQuickItem*>() : nullptr;
        return qobject_cast<QQuickItem*>(s_findIn(card, dialog->objectName() + name));
    }
    QString text(const QString& name) const
    {
        QQuickItem* item = part(name);
        return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(name);
    }
    void setName(const QString& name) const
    {
        if (QQuickItem* field = part("Name"))
            field->setProperty("text", name);
    }
    bool press(const QString& name) const
    {
        QQuickItem* button = part(name);
        if (!button || !button->isEnabled())
            return false;
        QMetaObject::invokeMethod(button, "clicked");
        return true;
    }
    // Opens the dialog in `folder` and waits until its name field is shown.
    bool openIn(const QString& folder) const
    {
        files->setProperty("currentFolder", QUrl::fromLocalFile(folder));
        QMetaObject::invokeMethod(dialog, "open");
        return s_wait([&]() { return opened() && part("Name") != nullptr; }, s_ms(10000));
    }
};

// The wallet `name`, whose file lies in `folder`, put as the current wallet. Put again
// before each export: the live wallet list may replace it meanwhile.
void s_putExportedWallet(const QString& name, const QString& folder)
{
    s_putWallet(name, "", {s_token("ZORB", "1.0")});
    auto table = s_wallets()->getWalletsInfoCopy();
    table[name].path = folder;
    s_wallets()->setWalletsInfo(table);
}

// The wallet export's save dialog and popup of the page `main` shows.
bool s_exportDialogOf(QQuickItem* main, SaveDialog& d, QObject*& popup)
{
    return s_wait([&]() {
        d = SaveDialog::of(main, "exportWalletDialog");
        popup = main->findChild<QObject*>("exportWalletPopup");
        return d.files && popup;
    }, s_ms(10000));
}

}  // namespace

// The save dialog as a user meets it, in both layouts: it says Save, starts with an empty
// name in the folder shown, takes a typed name there, opens a folder picked in its list (by
// the mouse and by the keyboard) and writes there, refuses a name holding a folder, and
// starts clean again next time. Everything is looked up in the dialog driven.
TEST(WalletUserRoad, SaveDialogTakesTheTypedNameInTheFolderShown)
{
    s_app().app->setNodeMode(2);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto made = ZyrWalletInterface::createWallet("savew", dir.path().toStdString(), "sig_dil",
                                                       "0x" + std::string(64, 'd'), "");
    ASSERT_TRUE(made.first) << made.second;
    const QString out = dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(out + "/inner"));
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        QQuickItem* main = s_layout(layout);
        ASSERT_TRUE(main);
        s_openTab(main, "Wallet");
        auto putWallet = [&]() { s_putExportedWallet("savew", dir.path()); };
        putWallet();
        SaveDialog d;
        QObject* popup = nullptr;
        ASSERT_TRUE(s_exportDialogOf(main, d, popup));
        auto openIn = [&](const QString& folder) {
            popup->setProperty("picked", "savew");
            return d.openIn(folder);
        };
        ASSERT_TRUE(openIn(out));
        EXPECT_EQ(d.text("Save"), "Save");
        EXPECT_EQ(d.text("Name"), "");
        EXPECT_FALSE(d.part("Save")->isEnabled());  // no name, nothing written
        EXPECT_EQ(d.text("Folder"), out);
        s_shot("save-dialog-" + layout);
        // The compact dialog lies within the narrow window.
        QQuickItem* save = d.part("Save");
        EXPECT_LE(save->mapToScene(QPointF(save->width(), save->height())).x(), s_window()->width());
        const QString typed = "typed_" + layout;
        d.setName(typed);
        putWallet();
        ASSERT_TRUE(d.press("Save"));
        EXPECT_TRUE(s_wait([&]() { return QFile::exists(out + "/" + typed + ".vwallet"); }, s_ms(10000)));
        // The notice with the long path stays within the window.
        auto* bar = qobject_cast<QQuickItem*>(s_find("infoBar"));
        ASSERT_TRUE(bar);
        EXPECT_TRUE(s_text("infoBarText").contains(typed));
        EXPECT_GE(bar->mapToScene(QPointF(0, 0)).x(), 0);
        EXPECT_LE(bar->mapToScene(QPointF(bar->width(), 0)).x(), s_window()->width());

        // Next time: a clean name; a folder of the list opens and the file goes there.
        ASSERT_TRUE(openIn(out));
        EXPECT_EQ(d.text("Name"), "");
        // The folder's list has been read (a list still loading makes its rows again).
        auto listed = [&]() {
            QQuickItem* list = d.part("Entries");
            QObject* model = list ? list->property("model").value<QObject*>() : nullptr;
            return d.text("Folder") == out && d.part("Entry_inner") && model && model->property("status").toInt() == 1;  // Ready
        };
        ASSERT_TRUE(s_wait(listed, s_ms(10000)));
        s_activate();
        s_clickItem([&]() { return d.part("Entry_inner"); });
        ASSERT_TRUE(s_wait([&]() { return d.text("Folder") == out + "/inner"; }, s_ms(10000))) << d.text("Folder").toStdString();
        // The rows are made again whenever the folder's content changes (here a file arrives
        // between the press and the release): the click still opens the folder under the
        // pointer, as the list takes it, not the row it was pressed on.
        ASSERT_TRUE(d.press("Up"));
        ASSERT_TRUE(s_wait(listed, s_ms(10000)));
        {
            QPointer<QQuickItem> pressed = d.part("Entry_inner");
            ASSERT_TRUE(pressed);
            const QPoint at = pressed->mapToScene(QPointF(pressed->width() / 2, pressed->height() / 2)).toPoint();
            QTest::mousePress(s_window(), Qt::LeftButton, Qt::NoModifier, at);
            const QString arrived = "arrived_" + layout + ".vwallet";
            QFile file(out + "/" + arrived);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            EXPECT_TRUE(s_wait([&]() {
                return (pressed.isNull() || !pressed->parentItem()) && d.part("Entry_" + arrived) && d.part("Entry_inner");
            }, s_ms(10000))) << "the rows were not made again";
            QTest::mouseRelease(s_window(), Qt::LeftButton, Qt::NoModifier, at);
            ASSERT_TRUE(s_wait([&]() { return d.text("Folder") == out + "/inner"; }, s_ms(10000))) << d.text("Folder").toStdString();
            QFile::remove(out + "/" + arrived);
            ASSERT_TRUE(d.press("Up"));
            ASSERT_TRUE(s_wait([&]() { return listed() && !d.part("Entry_" + arrived); }, s_ms(10000)));
        }
        // Back up, and into it again by the keyboard: the list is a Tab stop whose rows
        // the arrows reach and Enter opens; the current row is drawn marked (by the row
        // itself: a mark beneath the rows would be hidden by their backgrounds).
        s_activate();
        d.part("Name")->forceActiveFocus();
        QQuickItem* entries = d.part("Entries");
        ASSERT_TRUE(entries);
        s_tabThrough(12, [&](QQuickItem* item) { return s_within(item, entries); });
        ASSERT_TRUE(s_within(s_focused(), entries)) << (s_focused() ? s_focused()->objectName().toStdString() : "");
        ASSERT_TRUE(s_wait([&]() {
            auto* current = entries->property("currentItem").value<QQuickItem*>();
            return entries->property("currentIndex").toInt() == 0 && current && current->objectName() == "exportWalletDialogEntry_inner";
        }, s_ms(5000)));
        {
            // Rows may be made again at any moment (the folder is read again when its content
            // changes): each is looked up where it is used.
            auto currentRow = [&]() { return entries->property("currentItem").value<QQuickItem*>(); };
            auto markedRow = [&](const QString& name) {
                QQuickItem* row = d.part("Entry_" + name);
                return row && row->property("marked").toBool();
            };
            EXPECT_TRUE(markedRow("inner"));
            // The mark's colour on the screen, at the row's left edge, halfway down.
            QTest::qWait(50);
            const QImage shot = s_window()->grabWindow();
            const qreal ratio = shot.devicePixelRatio() > 0 ? shot.devicePixelRatio() : 1;
            QStringList seen;
            bool marked = false;
            if (QQuickItem* current = currentRow()) {
                for (qreal x : {0.5, 1.0, 1.5}) {
                    const QColor c = shot.pixelColor((current->mapToScene(QPointF(x, current->height() / 2)) * ratio).toPoint());
                    seen << c.name();
                    marked = marked || (std::abs(c.red() - 0x79) < 24 && std::abs(c.green() - 0xFF) < 24 && std::abs(c.blue() - 0xFA) < 24);
                }
            }
            EXPECT_TRUE(marked) << seen.join(' ').toStdString();
            // A row that is not current carries no mark.
            QTest::keyClick(s_window(), Qt::Key_Down);
            EXPECT_FALSE(markedRow("inner"));
            QTest::keyClick(s_window(), Qt::Key_Up);
            EXPECT_TRUE(markedRow("inner"));
        }
        QTest::keyClick(s_window(), Qt::Key_Return);
        ASSERT_TRUE(s_wait([&]() { return d.text("Folder") == out + "/inner"; }, s_ms(10000))) << d.text("Folder").toStdString();
        d.setName("../escape");
        ASSERT_TRUE(d.press("Save"));
        EXPECT_TRUE(d.part("Error") && d.part("Error")->isVisible());
        EXPECT_EQ(d.text("Error"), "\"../escape\" holds a folder. Type the file name only: the file is saved in the folder shown.");
        EXPECT_TRUE(d.opened());
        d.setName("deeper");
        putWallet();
        ASSERT_TRUE(d.press("Save"));
        EXPECT_TRUE(s_wait([&]() { return QFile::exists(out + "/inner/deeper.vwallet"); }, s_ms(10000)));
        // The same name again: "Replace file?" is asked over the dialog; Escape closes only
        // the question, the dialog keeps the folder and the typed name; Yes then replaces.
        {
            QFile older(out + "/inner/deeper.vwallet");
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("older file");
        }
        ASSERT_TRUE(openIn(out + "/inner"));
        auto* overwrite = d.dialog->property("overwriteDialog").value<QObject*>();
        ASSERT_TRUE(overwrite);
        d.setName("deeper");
        putWallet();
        s_activate();
        ASSERT_TRUE(d.press("Save"));
        ASSERT_TRUE(s_wait([&]() { return overwrite->property("visible").toBool(); }, s_ms(5000)));
        EXPECT_TRUE(d.opened());
        QTest::keyClick(s_window(), Qt::Key_Escape);
        EXPECT_TRUE(s_wait([&]() { return !overwrite->property("visible").toBool(); }, s_ms(5000)));
        QTest::qWait(100);
        EXPECT_TRUE(d.opened()) << "Escape on the question closed the dialog";
        EXPECT_EQ(d.text("Name"), "deeper");
        EXPECT_EQ(d.text("Folder"), out + "/inner");
        EXPECT_TRUE(s_wait([&]() { return s_within(s_focused(), d.part("Name")); }, s_ms(5000)))
            << (s_focused() ? s_focused()->objectName().toStdString() : std::string("no focus"));
        {
            QFile older(out + "/inner/deeper.vwallet");
            ASSERT_TRUE(older.open(QIODevice::ReadOnly));
            EXPECT_EQ(older.readAll(), QByteArray("older file"));
        }
        putWallet();
        ASSERT_TRUE(d.press("Save"));
        ASSERT_TRUE(s_wait([&]() { return overwrite->property("visible").toBool(); }, s_ms(5000)));
        putWallet();
        QMetaObject::invokeMethod(overwrite, "accept");
        EXPECT_TRUE(s_wait([&]() { return !d.opened(); }, s_ms(5000)));
        EXPECT_TRUE(s_wait([&]() {
            QFile f(out + "/inner/deeper.vwallet");
            return f.open(QIODevice::ReadOnly) && f.readAll() != QByteArray("older file");
        }, s_ms(10000)));
        QFile::remove(out + "/inner/deeper.vwallet");
        EXPECT_FALSE(QFile::exists(out + "/escape.vwallet"));
        EXPECT_FALSE(QFile::exists(out + "/inner.vwallet"));
        EXPECT_FALSE(QFile::exists(dir.filePath("out.vwallet")));
    }
    s_backToTheDesktop();
}

// An account without a documents folder, in both layouts: the dialog shows a folder that
// exists and lists that very folder, a typed name followed by Enter is written there, and a
// folder that went away meanwhile is said to be gone.
TEST(WalletUserRoad, SaveDialogWithoutADocumentsFolderWritesInTheFolderShown)
{
    s_app().app->setNodeMode(2);
    ZyrFreshHome home;
    ASSERT_TRUE(home.isValid());
    QFile seen(home.filePath("seen.vwallet"));
    ASSERT_TRUE(seen.open(QIODevice::WriteOnly));
    seen.close();
    const auto made = ZyrWalletInterface::createWallet("freshw", home.path().toStdString(), "sig_dil",
                                                       "0x" + std::string(64, 'f'), "");
    ASSERT_TRUE(made.first) << made.second;
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        QQuickItem* main = s_layout(layout);
        ASSERT_TRUE(main);
        s_openTab(main, "Wallet");
        auto putWallet = [&]() { s_putExportedWallet("freshw", home.path()); };
        putWallet();
        SaveDialog d;
        QObject* popup = nullptr;
        ASSERT_TRUE(s_exportDialogOf(main, d, popup));
        popup->setProperty("picked", "freshw");
        // The folder such an account's dialog was given: "~/Documents", not there.
        ASSERT_TRUE(d.openIn(home.filePath("Documents")));
        EXPECT_EQ(d.text("Folder"), home.path());
        EXPECT_TRUE(s_wait([&]() { return d.part("Entry_seen.vwallet") != nullptr; }, s_ms(10000)));
        s_shot("save-dialog-no-documents-" + layout);
        const QString typed = "fresh_" + layout;
        d.setName(typed);
        putWallet();
        s_activate();
        d.part("Name")->forceActiveFocus();
        QTest::keyClick(s_window(), Qt::Key_Return);
        EXPECT_TRUE(s_wait([&]() { return QFile::exists(home.filePath(typed + ".vwallet")); }, s_ms(10000)));
        EXPECT_TRUE(s_wait([&]() { return !d.opened(); }, s_ms(5000)));

        // A folder removed while the dialog shows it: the message says so.
        const QString gone = home.filePath("gone_" + layout);
        ASSERT_TRUE(QDir().mkpath(gone));
        ASSERT_TRUE(d.openIn(gone));
        ASSERT_TRUE(QDir(gone).removeRecursively());
        d.setName("late");
        ASSERT_TRUE(d.press("Save"));
        EXPECT_EQ(d.text("Error"), "The folder shown no longer exists. Choose another folder.");
        EXPECT_TRUE(d.opened());
        ASSERT_TRUE(d.press("Cancel"));
        EXPECT_TRUE(s_wait([&]() { return !d.opened(); }, s_ms(5000)));
    }
    s_backToTheDesktop();
}

namespace {

// The wallets list popup whose rows hold `objectName` (each popup is opened to be looked in);
// false until one does.
bool s_walletsListWith(const QString& objectName, QObject** list, QQuickItem** card)
{
    for (QObject* candidate : s_window()->findChildren<QObject*>("walletsListPopup")) {
        if (!candidate->property("opened").toBool())
            QMetaObject::invokeMethod(candidate, "open");
        auto* content = candidate->property("contentItem").value<QQuickItem*>();
        if (content && s_findIn(content, objectName)) {
            *list = candidate;
            *card = content;
            return true;
        }
    }
    return false;
}

}  // namespace

// The wallets list in both layouts: a long name is elided before the delete button, and the
// unlock button stays within the card.
TEST(WalletUserRoad, WalletsListRowsStayWithinTheirCard)
{
    s_app().app->setNodeMode(2);
    const QString name = "a_wallet_with_a_very_long_name_that_runs_on_and_on_0123456789";
    // A protected wallet file in the wallet folder, so the live wallet list keeps it too.
    const QString folder = Zyr::WalletDefines::WalletStorage::WALLET_PATH;
    const auto made = ZyrWalletInterface::createWallet(name.toStdString(), folder.toStdString(), "sig_dil",
                                                       "0x" + std::string(64, 'e'), "long-pass-1");
    ASSERT_TRUE(made.first) << made.second;
    auto removeFile = qScopeGuard([&] { QFile::remove(folder + "/" + name + ".vwallet"); });
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        QQuickItem* main = s_layout(layout);
        ASSERT_TRUE(main);
        s_openTab(main, "Wallet");
        // The live wallet list, which holds the file (a wallet put by hand would be replaced).
        ASSERT_TRUE(s_wait([&]() {
            s_walletModule()->updateWalletList();
            return s_hasWallet(name) && s_walletModule()->getWalletStatus(name) == "non-Active";
        }, 30000));
        // The list popup of the page shown (a page left earlier may not be gone yet).
        QObject* list = nullptr;
        QQuickItem* card = nullptr;
        ASSERT_TRUE(s_wait([&]() { return s_walletsListWith("walletsListLock_" + name, &list, &card); }));
        for (QObject* other : s_window()->findChildren<QObject*>("walletsListPopup"))
            if (other != list)
                QMetaObject::invokeMethod(other, "close");
        ASSERT_TRUE(s_wait([&]() {
            for (QObject* other : s_window()->findChildren<QObject*>("walletsListPopup"))
                if (other != list && other->property("visible").toBool())
                    return false;
            return true;
        }));
        auto right = [](QQuickItem* item) { return item->mapToScene(QPointF(item->width(), 0)).x(); };
        auto left = [](QQuickItem* item) { return item->mapToScene(QPointF(0, 0)).x(); };
        // Looked up in the card (the popup's items live under the window's overlay).
        auto* label = qobject_cast<QQuickItem*>(s_findIn(card, "walletsListName_" + name));
        auto* remove = qobject_cast<QQuickItem*>(s_findIn(card, "walletsListDelete_" + name));
        auto* lock = qobject_cast<QQuickItem*>(s_findIn(card, "walletsListLock_" + name));
        ASSERT_TRUE(card);
        ASSERT_TRUE(label);
        ASSERT_TRUE(remove);
        ASSERT_TRUE(lock);
        EXPECT_LE(right(label), left(remove) + 0.5);
        EXPECT_LE(right(remove), right(card) + 0.5);
        EXPECT_LE(right(lock), right(card) + 0.5);
        EXPECT_LE(right(card), s_window()->width());
        s_shot("wallets-list-" + layout);
        QMetaObject::invokeMethod(list, "close");
    }
    s_backToTheDesktop();
}

// A wallet name is shown through the one display function, as dApp texts are: a
// right-to-left override in it is written as "[U+202E]", never applied ("pay[U+202E]gnp.exe"
// must not read as "payexe.png").
TEST(WalletUserRoad, AWalletNameWithABidiOverrideIsShownEscaped)
{
    s_app().app->setNodeMode(2);
    const QString name = QStringLiteral("pay") + QChar(0x202E) + QStringLiteral("gnp.exe");
    const QString folder = Zyr::WalletDefines::WalletStorage::WALLET_PATH;
    // A new wallet cannot take such a name; a file an earlier version made (or the user
    // renamed) can bear it.
    const auto made = ZyrWalletInterface::createWallet("payrlo", folder.toStdString(), "sig_dil",
                                                       "0x" + std::string(64, 'f'), "long-pass-1");
    ASSERT_TRUE(made.first) << made.second;
    ASSERT_TRUE(QFile::rename(folder + "/payrlo.vwallet", folder + "/" + name + ".vwallet"));
    auto removeFile = qScopeGuard([&] { QFile::remove(folder + "/" + name + ".vwallet"); });
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    s_openTab(main, "Wallet");
    ASSERT_TRUE(s_wait([&]() {
        s_walletModule()->updateWalletList();
        return s_hasWallet(name);
    }, 30000));
    QObject* list = nullptr;
    QQuickItem* card = nullptr;
    ASSERT_TRUE(s_wait([&]() { return s_walletsListWith("walletsListName_" + name, &list, &card); }));
    QObject* label = s_findIn(card, "walletsListName_" + name);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("pay[U+202E]gnp.exe"));
    EXPECT_EQ(s_walletModule()->displayName(name), QStringLiteral("pay[U+202E]gnp.exe"));
    for (QObject* popup : s_window()->findChildren<QObject*>("walletsListPopup"))
        QMetaObject::invokeMethod(popup, "close");
    s_backToTheDesktop();
}

namespace {

bool s_focusedIs(const QString& name)
{
    return s_focused() && s_focused()->objectName() == name;
}

QString s_focusedName()
{
    return s_focused() ? s_focused()->objectName() : QStringLiteral("<nothing>");
}

// Whether `item` lies wholly within the visible part of the Flickable `flick`.
bool s_inView(QQuickItem* item, QQuickItem* flick)
{
    const QRectF box = item->mapRectToItem(flick, QRectF(0, 0, item->width(), item->height()));
    return box.top() >= -0.5 && box.bottom() <= flick->height() + 0.5;
}

}  // namespace

// The desktop's forms and steps by keyboard: the creation form opened from the controls
// popup starts in its name field and scrolls each field Tab reaches into view; the seed step
// starts on "Copy", the result on "Done"; the node-mode dialog starts on its mode and Enter
// accepts it; the wallets list starts on "Close", not on a delete button.
TEST(WalletUserRoad, DesktopFocusStartsInTheFirstFieldOfEachOpenedFormAndStep)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, s_ms(20000)));
    s_openTab(main, "Wallet");
    s_putWallet("focus_w", "", {s_token("ZORB", "1.0")});
    s_activate();
    QObject* controls = nullptr;
    ASSERT_TRUE(s_wait([&]() { return (controls = s_find("walletControlsPopup")) != nullptr; }, s_ms(10000)));
    QMetaObject::invokeMethod(controls, "open");
    ASSERT_TRUE(s_wait([&]() { return controls->property("opened").toBool() && s_shown("walletControlCreate"); }, s_ms(5000)));
    ASSERT_TRUE(s_tabTo("walletControlCreate", 12));
    QTest::keyClick(s_window(), Qt::Key_Return);
    ASSERT_TRUE(s_wait([]() { return s_focusedIs("createWalletName"); }, s_ms(5000))) << s_focusedName().toStdString();
    for (const char c : std::string("keys_only"))
        QTest::keyClick(s_window(), c);
    EXPECT_EQ(s_text("createWalletName"), "keys_only");
    // Every field Tab reaches on the way down lies in view when it has the focus.
    auto* flick = qobject_cast<QQuickItem*>(s_find("createWalletFlick"));
    ASSERT_TRUE(flick);
    QStringList hidden;
    s_tabThrough(40, [&](QQuickItem* item) {
        QCoreApplication::processEvents();  // the scroll follows the focus on the next turn
        QTest::qWait(20);
        if (s_within(item, flick) && !s_inView(item, flick))
            hidden << item->objectName();
        return item->objectName() == "createWalletNext";
    });
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(",").toStdString();
    // A Standard wallet has no password reminder: Tab goes on to "Next", the form's last control.
    ASSERT_TRUE(s_focusedIs("createWalletNext")) << s_focusedName().toStdString();
    EXPECT_TRUE(s_inView(s_focused(), flick));
    s_shot("create-form-next-focused-horizontal");
    QTest::keyClick(s_window(), Qt::Key_Return);
    ASSERT_TRUE(s_wait([]() { return s_shown("recoveryPanel"); }, s_ms(5000)));
    EXPECT_TRUE(s_wait([]() { return s_focusedIs("recoveryCopy"); }, s_ms(5000))) << s_focusedName().toStdString();
    emit s_walletModule()->sigWalletCreate(QStringLiteral(R"({"error":"no room"})"));
    ASSERT_TRUE(s_wait([]() { return s_shown("createResultPanel"); }, s_ms(5000)));
    EXPECT_TRUE(s_wait([]() { return s_focusedIs("createResultDone"); }, s_ms(5000))) << s_focusedName().toStdString();
    QTest::keyClick(s_window(), Qt::Key_Return);
    EXPECT_TRUE(s_wait([]() { return s_shown("lastActionsPanel"); }, s_ms(5000)));
    // The keyboard goes on in the top panel, on something shown.
    auto* topPanel = qobject_cast<QQuickItem*>(s_find("walletTopPanel"));
    ASSERT_TRUE(topPanel);
    EXPECT_TRUE(s_wait([&]() { return s_focused() && s_focused()->isVisible() && s_within(s_focused(), topPanel); }, s_ms(5000)))
        << s_focusedName().toStdString();

    // The wallets list: "Close" first.
    QMetaObject::invokeMethod(controls, "open");
    ASSERT_TRUE(s_wait([&]() { return controls->property("opened").toBool() && s_shown("walletControlManage"); }, s_ms(5000)));
    QMetaObject::invokeMethod(s_find("walletControlManage"), "clicked");
    QObject* list = nullptr;
    ASSERT_TRUE(s_wait([&]() {
        list = s_find("walletsListPopup");
        return list && list->property("opened").toBool();
    }, s_ms(5000)));
    EXPECT_TRUE(s_wait([]() { return s_focusedIs("walletsListPopupAccept"); }, s_ms(5000))) << s_focusedName().toStdString();
    QTest::keyClick(s_window(), Qt::Key_Return);
    EXPECT_TRUE(s_wait([&]() { return !list->property("opened").toBool(); }, s_ms(5000)));

    // The node-mode dialog as it opens at a start: its mode has the focus, Enter accepts.
    QObject* modes = s_find("popupNodeMode");
    ASSERT_TRUE(modes);
    QMetaObject::invokeMethod(modes, "open");
    ASSERT_TRUE(s_wait([&]() { return modes->property("opened").toBool(); }, s_ms(5000)));
    EXPECT_TRUE(s_wait([]() { return s_focusedIs("nodeModeSelector"); }, s_ms(5000))) << s_focusedName().toStdString();
    QTest::keyClick(s_window(), Qt::Key_Return);
    EXPECT_TRUE(s_wait([&]() { return !modes->property("opened").toBool(); }, s_ms(5000)));
    EXPECT_EQ(s_app().app->property("nodeMode").toInt(), 2);
    s_clearWallets();
}

// The compact layout's "Add a wallet" by keyboard: the choice starts on its first button,
// the form in its name field with the focused field in view; once a wallet exists and the
// sheet closes, the focus is on something the page shows, and Enter does not bring "Add a
// wallet" back. The wallet settings sheet starts on its wallet choice.
TEST(WalletUserRoad, CompactFocusStartsInTheFirstFieldAndNeverOnAHiddenControl)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("vertical");
    ASSERT_TRUE(main);
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, s_ms(20000)));
    s_openTab(main, "Wallet");
    s_clearWallets();
    s_activate();
    ASSERT_TRUE(s_wait([]() { return s_shown("walletGetStarted"); }, s_ms(10000)));
    ASSERT_TRUE(s_tabTo("walletGetStarted", 80)) << s_focusedName().toStdString();
    QTest::keyClick(s_window(), Qt::Key_Return);
    QObject* sheet = s_find("walletStartSheet");
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(s_wait([&]() { return sheet->property("opened").toBool(); }, s_ms(5000)));
    EXPECT_TRUE(s_wait([]() { return s_focusedIs("walletStartCreate"); }, s_ms(5000))) << s_focusedName().toStdString();
    QTest::keyClick(s_window(), Qt::Key_Return);
    ASSERT_TRUE(s_wait([]() { return s_focusedIs("createWalletName"); }, s_ms(5000))) << s_focusedName().toStdString();
    auto* flick = qobject_cast<QQuickItem*>(s_find("createWalletFlick"));
    ASSERT_TRUE(flick);
    ASSERT_TRUE(s_tabTo("createWalletNext", 40));
    ASSERT_TRUE(s_wait([&]() { return s_inView(s_focused(), flick); }, s_ms(2000)));
    s_shot("create-form-next-focused-vertical");

    // The first wallet arrives; the sheet closes as "Done" closes it.
    s_putWallet("first_v", "", {s_token("ZORB", "1.0")});
    QMetaObject::invokeMethod(sheet, "close");
    ASSERT_TRUE(s_wait([&]() { return !sheet->property("opened").toBool(); }, s_ms(5000)));
    ASSERT_TRUE(s_wait([]() { return !s_shown("walletGetStarted"); }, s_ms(5000)));
    EXPECT_TRUE(s_wait([]() { return s_focused() && s_focused()->isVisible() && s_focused()->objectName() != "walletGetStarted"; },
                       s_ms(5000)))
        << s_focusedName().toStdString();
    QQuickItem* focused = s_focused();
    for (QQuickItem* p = focused; p; p = p->parentItem())
        EXPECT_TRUE(p->isVisible()) << p->objectName().toStdString();
    QTest::keyClick(s_window(), Qt::Key_Return);
    QTest::qWait(200);
    EXPECT_FALSE(sheet->property("opened").toBool()) << "Enter on " << s_focusedName().toStdString();
    if (sheet->property("opened").toBool())
        QMetaObject::invokeMethod(sheet, "close");
    s_closePopups();

    // The wallet settings sheet.
    QObject* settings = main->findChild<QObject*>("walletSettings");
    ASSERT_TRUE(settings);
    QMetaObject::invokeMethod(settings, "show");
    QObject* settingsPopup = settings->property("popup").value<QObject*>();
    ASSERT_TRUE(settingsPopup);
    ASSERT_TRUE(s_wait([&]() { return settingsPopup->property("opened").toBool(); }, s_ms(5000)));
    EXPECT_TRUE(s_wait([]() { return s_focusedIs("walletSettingsWallet"); }, s_ms(5000))) << s_focusedName().toStdString();
    QMetaObject::invokeMethod(settings, "close");
    s_clearWallets();
    s_backToTheDesktop();
}

// A locked wallet's Send: on the desktop it is pressable, and pressing it says why and opens
// the unlock rather than doing nothing (the transfer does not open meanwhile); the compact
// page of a locked wallet is its unlock screen, which offers no Send at all.
TEST(WalletUserRoad, LockedWalletsSendSaysWhyAndOpensTheUnlock)
{
    s_app().app->setNodeMode(2);
    QQuickItem* main = s_layout("horizontal");
    ASSERT_TRUE(main);
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, s_ms(20000)));
    s_openTab(main, "Wallet");
    // Without wallets it cannot be pressed, and it looks so.
    s_clearWallets();
    ASSERT_TRUE(s_wait([]() { return s_shown("walletSendButton") && !s_find("walletSendButton")->property("enabled").toBool(); },
                       s_ms(10000)));
    EXPECT_LT(s_find("walletSendButton")->property("opacity").toDouble(), 1.0);
    s_putWallet("locked_send", "non-Active", {s_token("ZORB", "1.0")});
    ASSERT_TRUE(s_wait([]() { return s_shown("walletUnlockButton") && s_shown("walletSendButton"); }, s_ms(10000)));
    EXPECT_EQ(s_find("walletSendButton")->property("opacity").toDouble(), 1.0);
    QObject* unlock = s_find("activateWalletPopup");
    QObject* transfer = s_find("batchTransactionPopup");
    ASSERT_TRUE(unlock && transfer);
    s_press("walletSendButton");
    ASSERT_TRUE(s_wait([&]() { return unlock->property("opened").toBool(); }, s_ms(5000)));
    EXPECT_EQ(s_text("activateWalletReason"), "The wallet is locked: unlock it to send tokens.");
    EXPECT_EQ(unlock->property("walletName").toString(), "locked_send");
    EXPECT_FALSE(transfer->property("opened").toBool());
    s_shot("locked-send-unlock-horizontal");
    QMetaObject::invokeMethod(unlock, "close");
    ASSERT_TRUE(s_wait([&]() { return !unlock->property("opened").toBool(); }, s_ms(5000)));
    // An unlock the user asks for names no reason.
    QMetaObject::invokeMethod(unlock, "show", Q_ARG(QVariant, "locked_send"), Q_ARG(QVariant, false));
    ASSERT_TRUE(s_wait([&]() { return unlock->property("opened").toBool(); }, s_ms(5000)));
    EXPECT_FALSE(s_shown("activateWalletReason"));
    QMetaObject::invokeMethod(unlock, "close");
    ASSERT_TRUE(s_wait([&]() { return !unlock->property("opened").toBool(); }, s_ms(5000)));
    // The same wallet unlocked: Send opens the transfer.
    // Once the page has taken it (put again while it has not: the live wallet list may replace
    // it meanwhile on a busy machine).
    int polls = 0;
    ASSERT_TRUE(s_wait([&]() {
        QObject* send = s_find("walletSendButton");
        if (send && send->property("enabled").toBool() && !s_shown("walletUnlockButton"))
            return true;
        if (polls++ % 25 == 0)
            s_putWallet("locked_send", "Active", {s_token("ZORB", "1.0")});
        return false;
    }, s_ms(10000)));
    s_press("walletSendButton");
    EXPECT_TRUE(s_wait([&]() { return transfer->property("opened").toBool(); }, s_ms(5000)));
    EXPECT_FALSE(unlock->property("opened").toBool());
    QMetaObject::invokeMethod(transfer, "close");
    ASSERT_TRUE(s_wait([&]() { return !transfer->property("opened").toBool(); }, s_ms(5000)));

    QQuickItem* compact = s_layout("vertical");
    ASSERT_TRUE(compact);
    s_openTab(compact, "Wallet");
    s_putWallet("locked_send", "non-Active", {s_token("ZORB", "1.0")});
    ASSERT_TRUE(s_wait([]() { return s_shown("walletProtectedScreen"); }, s_ms(10000)));
    EXPECT_FALSE(s_shown("walletTokenSheetSend"));
    EXPECT_FALSE(s_shown("walletTokenRow_ZORB"));
    s_clearWallets();
    s_backToTheDesktop();
}

// Two queued transfers of the wallet the node refuses (one for its fee, one with a server
// fault); whether Last actions offers "Dismiss all failed" for them.
bool s_refuseTwoTransfers()
{
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::getTransactionController();
    for (const char* refusal : {"Not enough funds for the fee", "HTTP 500: Internal Server Error"}) {
        CommandExecution::OperationContext op;
        op.commandName = "ZyrTxCreate";
        op.walletAddress = kAddress.toStdString();
        op.queueHash = std::string("0xFA11ED") + std::to_string(std::strlen(refusal));
        op.sessionId = CommandExecution::SessionRegistry::UI_SESSION_ID;
        op.createdAt = QDateTime::currentSecsSinceEpoch();
        op.effectiveParams = {{"network", "Dunmoor"}, {"token_name", "ZORB"}, {"amount", "1.5"}};
        if (!queue->addOperation(op, true))
            return false;
        queue->createTransactionRespond(
            ZyrJsonDocument::fromJson("{\"error\":{\"message\":\"" + std::string(refusal) + "\"}}").root(), op);
    }
    return s_wait([]() { return s_shown("lastActionsDismissAllFailed"); }, 20000);
}

// Russian, the node lost with two refused transfers in Last actions (the desktop's longest
// case): every word and button of the panel stays inside it, and the top bar's offline sentence
// is read whole. (The panel's header row, "Нет связи: последние известные записи" beside
// "Убрать все неудачные", was wider than the panel and pushed that button, the reasons,
// "Скрыть" and ⟳ past its edge; the sentence was cut at three lines.)
TEST(WalletScreens, DesktopNodeLostInRussianKeepsEveryWordInsideItsPanel)
{
    Screens& s = s_app();
    QQuickItem* main = s_lightLayoutWithHistory("horizontal");
    ASSERT_TRUE(main);
    s_gui()->translator()->setLanguage("ru");
    const auto restore = qScopeGuard([]() { s_gui()->translator()->setLanguage("en"); });
    s_openTab(main, "Wallet");
    s_putWallet("alpha", "", {s_token("ZORB", "10.0")});
    QMetaObject::invokeMethod(s_find("walletTab"), "popPage");
    ASSERT_TRUE(s_wait([]() { return s_shown("lastActionsScreen") && s_shown("lastAction_1"); }, 20000));
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::getTransactionController();
    ASSERT_TRUE(s_refuseTwoTransfers());

    s.node->setSwitch("*", "drop");
    auto* remote = qobject_cast<ZyrNetworksManagerRemote*>(s.app->serviceController()->getDataManager()->getNetworkManager());
    ASSERT_TRUE(remote);
    remote->startPolling();
    ASSERT_TRUE(s_wait([]() { return !s_app().app->modulesController()->nodeIsConnected(); }, 30000));
    s_putWallet("alpha", "", {s_token("ZORB", "10.0")});
    ASSERT_TRUE(s_wait([]() { return s_shown("lastActionsOffline") && s_shown("walletOffline"); }, 20000));
    EXPECT_EQ(s_text("lastActionsOffline"), QStringLiteral("Нет связи: последние известные записи"));
    QTest::qWait(100);  // the rows settle over the next polish

    auto* panel = qobject_cast<QQuickItem*>(s_find("lastActionsPanel"));
    ASSERT_TRUE(panel);
    const QRectF inside = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
    QStringList out;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (!item->isVisible() || item->objectName() == "lastActionsList")
            return;
        static const QSet<QString> names{"lastActionsOffline", "lastActionsDismissAllFailed", "lastActionsRefresh",
                                         "lastActionFailure", "lastActionDismiss", "lastActionAmount", "lastActionStatus"};
        if (names.contains(item->objectName())) {
            const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            if (at.right() > inside.right() + 0.5 || at.left() < inside.left() - 0.5 || at.width() <= 0)
                out << QStringLiteral("%1 at %2..%3").arg(item->objectName()).arg(at.left()).arg(at.right());
            if (item->property("truncated").toBool())
                out << item->objectName() + " cut short";
        }
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(panel);
    if (QQuickItem* list = qobject_cast<QQuickItem*>(s_find("lastActionsList")))
        for (QQuickItem* child : list->childItems())
            walk(child);  // the list's own content
    EXPECT_TRUE(out.isEmpty()) << out.join("\n").toStdString();
    // The whole sentence: what is wrong and what to check, not cut short.
    auto* offline = qobject_cast<QQuickItem*>(s_find("walletOffline"));
    ASSERT_TRUE(offline);
    EXPECT_FALSE(offline->property("truncated").toBool()) << s_text("walletOffline").toStdString();
    auto* send = qobject_cast<QQuickItem*>(s_find("walletSendButton"));
    EXPECT_LE(send->mapRectToScene(QRectF(0, 0, send->width(), send->height())).right(), s_window()->width());
    s_shot("last-actions-offline-ru-horizontal");


    s.node->setSwitch("*", "off");
    remote->startPolling();
    ASSERT_TRUE(s_wait([]() { return s_app().app->modulesController()->nodeIsConnected(); }, 30000));
    queue->dismissAllFailures(kAddress);
    s_app().node->clearHistory(kAddress);
    s_clearWallets();
}

// "Dismiss all failed" pressed from the keyboard goes away with the entries: the keyboard goes
// on to a control that is shown, ringed, in both layouts (it stayed on the hidden button).
TEST(WalletScreens, DismissAllFailedLeavesTheKeyboardOnAShownControl)
{
    for (const char* layout : {"horizontal", "vertical"}) {
        SCOPED_TRACE(layout);
        QQuickItem* main = s_lightLayoutWithHistory(layout);
        ASSERT_TRUE(main);
        s_window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s_window()));
        if (QLatin1String(layout) == QLatin1String("horizontal")) {
            s_openTab(main, "Wallet");
            s_putWallet("alpha", "", {s_token("ZORB", "10.0")});
            QMetaObject::invokeMethod(s_find("walletTab"), "popPage");
        } else {
            s_putWallet("alpha", "", {s_token("ZORB", "10.0")});
        }
        ASSERT_TRUE(s_wait([]() { return s_shown("lastAction_1"); }, 20000));
        ASSERT_TRUE(s_refuseTwoTransfers());
        auto* dismissAll = qobject_cast<QQuickItem*>(s_find("lastActionsDismissAllFailed"));
        ASSERT_TRUE(dismissAll);
        dismissAll->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(s_wait([&]() { return s_window()->activeFocusItem() == dismissAll; }));
        QTest::keyClick(s_window(), Qt::Key_Space);
        ASSERT_TRUE(s_wait([]() { return !s_shown("lastActionsDismissAllFailed"); }));
        EXPECT_TRUE(s_wait([]() {
            QQuickItem* f = s_window()->activeFocusItem();
            if (!f || !f->isVisible() || !f->property("visualFocus").toBool())
                return false;
            for (QQuickItem* up = f; up; up = up->parentItem())
                if (!up->isVisible())
                    return false;
            return true;
        })) << (s_window()->activeFocusItem() ? s_window()->activeFocusItem()->objectName().toStdString() : "nothing");
        s_app().node->clearHistory(kAddress);
        s_clearWallets();
    }
    s_gui()->setGuiMode("horizontal");
    s_layout("horizontal");
}
