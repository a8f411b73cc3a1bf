// The real shell: the application object wired to the GUI application, the main QML
// window in both layouts with the real modules, and the node link pointed at the fake
// node. One application object serves every test of a process (as in the program); each
// test leaves the node mode and layout as it found them.
#include "app/commands/framework/zyr_command_framework.h"
#include "app/core/config_data_manager.h"
#include "app/core/qml_helpers.h"
#include "app/shell/zyr_application.h"
#include "app/core/zyr_gui_application.h"
#include "app/ui/console/zyr_command_helper_controller.h"
#include "app/shell/zyr_modules_controller.h"
#include "app/core/zyr_paths.h"
#include "app/shell/zyr_platform_notifier.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/node/vortelinenode_qml_wrapper.h"
#include "app/ui/master_node/zyr_master_node_stages.h"
#include "app/node/zyr_node_mode.h"
#include "app/node/zyr_notify_controller.h"
#include "app/shell/zyr_service_controller.h"
#include "app/ui/tokens/zyr_module_tokens.h"
#include "app/ui/transactions/zyr_module_tx_explorer.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/web3/dapps/zyr_module_dapps.h"
#include "app/web3/zyr_module_web3.h"
#include "app_test_util.h"
#include "shell_harness.h"
#include "fake_operation.h"
#include "tests/fakenode/fakenode_client.h"
#include "app/ui/diagnostics/zyr_diagnostic_engine.h"
#include "app/ui/diagnostics/zyr_diagtool_link.h"
#include "tests/fakenode/fakediagtool_client.h"
#include "tests/fakenode/fakeupdate_client.h"
#include "tests/app/shell/routed_answer.h"

#include "app/core/zyr_clock_now.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <QAbstractItemModel>
#include <QClipboard>
#include <QDate>
#include <QDeadlineTimer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFontInfo>
#include <QImage>
#include <QJsonDocument>
#include <QLocale>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSettings>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "web3/web3_test_util.h"
#include "web3/dapps/zip_builder.h"
#include "app/web3/zyr_http_protocol.h"
#include "app/ui/master_node/zyr_master_node_data_manager.h"
#include "app/ui/master_node/zyr_module_master_node.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <iostream>
#include <utility>
#include <vector>

using namespace zyr_shell_harness;

namespace {

const QStringList kHorizontalTags = {"Wallet",  "DEX",         "DEX-2", "TX explorer", "Tokens",
                                     "Certificates", "Orders",  "Console", "Logs",   "Master Node",
                                     "dApps",   "Diagnostics", "Settings"};

QStringList s_visibleTabs()
{
    QStringList shown;
    for (const QString& tag : kHorizontalTags) {
        QQuickItem* tab = qobject_cast<QQuickItem*>(s_find("menuTab_" + tag));
        if (tab && tab->isVisible())
            shown << tab->property("tabName").toString();
    }
    return shown;
}

bool s_popupOpen(const char* name)
{
    QObject* popup = s_find(QLatin1String(name));
    return popup && popup->property("opened").toBool();
}

// The main window's setTabState(tag, show, name), as the settings screen calls it.
void s_setTabState(QObject* main, const QString& tag, bool show)
{
    QVariant result;
    EXPECT_TRUE(QMetaObject::invokeMethod(main, "setTabState", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, tag),
                                          Q_ARG(QVariant, show), Q_ARG(QVariant, QString())));
}

// A frame that is not one flat colour.
int s_colours(QQuickWindow* w)
{
    const QImage image = w->grabWindow();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    return image.isNull() ? 0 : int(colours.size());
}

const QStringList kLightTabs = {"Wallet", "TX explorer", "Tokens", "Certificates", "Logs", "dApps", "Settings"};

}  // namespace

TEST(ShellWindowTest, FreshStartPublishesEveryObjectAndShowsTheLightMenuAndModeChoice)
{
    Shell& shell = s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));

    QQmlContext* context = s_gui()->qmlEngine()->rootContext();
    for (const char* name :
         {"guiApp", "translator", "app", "zyrServiceController", "zyrNotifyController", "ipHistoryManager",
          "addressBook", "vortelineNodeWrapper", "walletOutdatedChecker", "platformNotifier", "modulesController"})
        EXPECT_NE(context->contextProperty(QLatin1String(name)).value<QObject*>(), nullptr) << name;
    EXPECT_FALSE(context->contextProperty("commandHelperController").isValid());  // light mode has none
    EXPECT_EQ(shell.app->modulesController()->publishedNames(),
              (QStringList{"dateWorker", "stringWorker", "mathWorker", "walletModule", "dexModule", "srvDexModule",
                           "txExplorerModule", "settingsModule", "networksModule", "dAppsModule", "tokensModule",
                           "certificatesModule", "consoleModule", "logsModule", "diagnosticsModule", "ordersModule",
                           "nodeMasterModule", "qrScannerModule", "platformNotifier", "web3Module", "browserModule",
                           "diagnosticNodeModel", "commandHistoryModel", "modulesController"}));

    // A fresh start runs in superLight against the built-in public host (here the fake node).
    EXPECT_EQ(shell.app->nodeMode(), 2);
    EXPECT_EQ(ZyrNodeMode::getNodeUrl(), QString::fromStdString(shell.node->url()));
    EXPECT_EQ(ConfigDataManger().settings->value("rpc_address_light").toString(),
              QString::fromStdString(shell.node->url()));
    EXPECT_TRUE(shell.startLog.filter("ServiceController started").size() == 1);
    // A quiet start: the router is set up once, and every connection is one Qt can check.
    EXPECT_TRUE(shell.startLog.filter("[CommandRouter] Already initialized").isEmpty());
    EXPECT_TRUE(shell.startLog.filter("unique connections require").isEmpty());
    EXPECT_FALSE(shell.startLog.filter("[ZyrDataManager] Starting all managers polling").isEmpty());
    EXPECT_TRUE(Zyr::ZyrPlatformNotifier::instance()->isInitialized());

    EXPECT_EQ(s_visibleTabs(), kLightTabs);
    ASSERT_TRUE(s_popupOpen("popupNodeMode"));
    EXPECT_EQ(s_find("popupNodeMode")->property("title").toString(), "Select Node mode");
    EXPECT_EQ(s_find("page_Wallet") != nullptr, true);
    EXPECT_GT(s_colours(s_window()), 3);
}

TEST(ShellWindowTest, TabsFollowTheNodeModeAndTheUsersStatesSurviveARestart)
{
    Shell& shell = s_shell();
    QQuickItem* main = s_waitLayout("horizontalMainWindow");
    ASSERT_TRUE(main);

    shell.app->setNodeMode(1);
    EXPECT_EQ(s_visibleTabs(), (QStringList{"Wallet", "TX explorer", "Tokens", "Certificates", "Console", "Logs",
                                            "dApps", "Settings"}));
    QObject* const helper =
        s_gui()->qmlEngine()->rootContext()->contextProperty("commandHelperController").value<QObject*>();
    EXPECT_NE(helper, nullptr);

    shell.app->setNodeMode(0);
    QStringList all = kHorizontalTags;
    all.removeAll("DEX");
    all.removeAll("DEX-2");
    EXPECT_EQ(s_visibleTabs(), all);

    s_setTabState(main, "Logs", false);
    QStringList withoutLogs = all;
    withoutLogs.removeAll("Logs");
    EXPECT_EQ(s_visibleTabs(), withoutLogs);
    EXPECT_TRUE(s_wait([]() {  // the window's settings element writes shortly after a change
        return QSettings().value("menuTabStates").toString().contains(R"({"tag":"Logs","name":"Logs","show":false})");
    }));

    s_gui()->reloadEngine();  // the interface starts again from the stored states
    main = s_waitLayout("horizontalMainWindow");
    ASSERT_TRUE(main);
    EXPECT_EQ(s_visibleTabs(), withoutLogs);

    shell.app->setNodeMode(2);  // the light mode shows its own set whatever the user chose
    EXPECT_EQ(s_visibleTabs(), kLightTabs);
    shell.app->setNodeMode(0);
    EXPECT_EQ(s_visibleTabs(), withoutLogs);
    s_setTabState(main, "Logs", true);
    shell.app->setNodeMode(2);
    // The console's completion object is made once and stays whatever the mode becomes.
    EXPECT_EQ(static_cast<QObject*>(shell.app->commandHelperController()), helper);
}

TEST(ShellWindowTest, NodeModeChoiceSetsTheModeAndARemoteAddressButNoPublicOne)
{
    Shell& shell = s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    QObject* popup = s_find("popupNodeMode");
    ASSERT_TRUE(popup);
    if (!popup->property("opened").toBool())
        QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(s_wait([&]() { return popup->property("opened").toBool(); }));

    QObject* selector = s_find("nodeModeSelector");
    QObject* address = s_find("rpcAddressInput");
    QObject* notice = s_find("nodeModeNotice");
    QObject* accept = s_find("nodeModeAccept");
    ASSERT_TRUE(selector && address && notice && accept);
    QMetaObject::invokeMethod(selector, "activated", Q_ARG(int, 1));
    EXPECT_EQ(shell.app->nodeMode(), 1);  // at once, before "Accept"
    EXPECT_TRUE(notice->property("text").toString().contains("• Master Node tab is not supported"));
    EXPECT_FALSE(notice->property("text").toString().contains("Console"));

    // The public host cannot be the trusted remote node.
    MessageCapture log;
    address->setProperty("editText", QString::fromStdString(shell.node->url()));
    QMetaObject::invokeMethod(accept, "clicked");
    EXPECT_TRUE(log.contains("WARNING: An attempt to set a public address for trusted mode."));
    EXPECT_EQ(ConfigDataManger().settings->value("rpc_address_remote").toString(), QString());
    // Refused on screen, and the popup stays open for another address.
    EXPECT_TRUE(popup->property("opened").toBool());
    QObject* refused = s_find("rpcAddressRefused");
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->property("visible").toBool());
    EXPECT_TRUE(refused->property("text").toString().contains("public node"));

    // Hosts are compared whole, not as parts of a text.
    const QString publicHost = QUrl(QString::fromStdString(shell.node->url())).host();
    for (const auto& [typed, isPublic] : std::vector<std::pair<QString, bool>>{
             {"https://" + publicHost.toUpper() + ":1234/rpc", true},
             {publicHost, true},
             {"https://RPC-dev.vorteline.network", true},
             {"http://rpc-dev.vorteline.network.trusted.example:8079", false},
             {"http://my-" + publicHost + ".example", false},
             {"", false}})
        EXPECT_EQ(shell.app->isPublicRpcAddress(typed), isPublic) << typed.toStdString();

    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(s_wait([&]() { return popup->property("opened").toBool(); }));
    const QString remote = QStringLiteral("http://localhost:%1").arg(shell.node->rpcPort());
    address->setProperty("editText", remote);
    s_find("dontAskAgain")->setProperty("checked", true);
    QMetaObject::invokeMethod(accept, "clicked");
    ASSERT_TRUE(s_wait([&]() { return !popup->property("opened").toBool(); }));
    EXPECT_EQ(ConfigDataManger().settings->value("rpc_address_remote").toString(), remote);
    EXPECT_TRUE(ConfigDataManger().settings->value("dontShowNodeModeFlag").toBool());
    EXPECT_EQ(ZyrNodeMode::getNodeUrl(), remote);
    EXPECT_EQ(shell.app->nodeURL(), remote);

    QMetaObject::invokeMethod(selector, "activated", Q_ARG(int, 2));
    EXPECT_EQ(shell.app->nodeMode(), 2);
    EXPECT_EQ(ConfigDataManger().settings->value("node_mode").toInt(), 2);
}

// The compact layout asks for the node mode at its start as the desktop layout does, unless
// the user said "Don't ask again".
TEST(ShellWindowTest, CompactLayoutAsksTheNodeModeAtItsStart)
{
    Shell& shell = s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    const bool dontAsk = shell.app->getDontShowNodeModeFlag();
    shell.app->setDontShowNodeModeFlag(false);
    s_closeShellPopups();
    s_gui()->setGuiMode("vertical");
    ASSERT_TRUE(s_waitLayout("verticalMainWindow"));
    ASSERT_TRUE(s_wait([]() { return s_popupOpen("popupNodeMode"); }));
    EXPECT_EQ(s_find("popupNodeMode")->property("title").toString(), "Select Node mode");
    s_shot("node-mode-choice-vertical");
    // Accepted by the keyboard, the dialog hands the keyboard back visibly: to a control of the
    // page (the wallet selector or the networks button first), with its ring.
    ASSERT_TRUE(s_wait([]() {
        QQuickItem* f = s_window()->activeFocusItem();
        return f && f->objectName() == QLatin1String("nodeModeSelector");
    }));
    QTest::keyClick(s_window(), Qt::Key_Return);
    ASSERT_TRUE(s_wait([]() { return !s_popupOpen("popupNodeMode"); }));
    const auto focusedName = []() {
        QQuickItem* f = s_window()->activeFocusItem();
        return f ? f->objectName().toStdString() + (f->property("visualFocus").toBool() ? " (ring)" : " (no ring)")
                 : std::string("nothing");
    };
    EXPECT_TRUE(s_wait([]() {
        QQuickItem* f = s_window()->activeFocusItem();
        return f && f->property("visualFocus").toBool()
            && (f->objectName() == QLatin1String("verticalWalletCombo") || f->objectName() == QLatin1String("networkDrawerButton"));
    })) << "focus on " << focusedName();

    shell.app->setDontShowNodeModeFlag(true);
    s_gui()->setGuiMode("horizontal");
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    s_gui()->setGuiMode("vertical");
    ASSERT_TRUE(s_waitLayout("verticalMainWindow"));
    QTest::qWait(300);
    EXPECT_FALSE(s_popupOpen("popupNodeMode"));
    shell.app->setDontShowNodeModeFlag(dontAsk);
    s_gui()->setGuiMode("horizontal");
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
}

TEST(ShellWindowTest, GuiModeSwapsTheLayoutsBehindTheSplashAndBothRender)
{
    s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    QQuickWindow* w = s_window();

    s_gui()->setGuiMode("vertical");
    EXPECT_TRUE(w->property("splashShown").toBool());
    EXPECT_TRUE(s_find("horizontalMainWindow"));  // swapped 300 ms later
    QQuickItem* vertical = s_waitLayout("verticalMainWindow");
    ASSERT_TRUE(vertical);
    EXPECT_FALSE(s_find("horizontalMainWindow"));
    EXPECT_EQ(ConfigDataManger().settings->value("gui_mode").toString(), "vertical");
    const int minWidth = w->minimumWidth();
    EXPECT_EQ(minWidth, std::min(qRound(375 * s_gui()->scaleFactor()), w->screen()->availableGeometry().width()));
    EXPECT_EQ(w->maximumWidth(), minWidth);
    EXPECT_EQ(w->width(), minWidth);
    EXPECT_FALSE(w->flags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->flags() & Qt::WindowCloseButtonHint);
    QStringList tabs;
    for (const char* tag : {"Wallet", "Transactions", "Web", "Settings"}) {
        QObject* tab = s_find(QStringLiteral("verticalTab_") + QLatin1String(tag));
        ASSERT_TRUE(tab) << tag;
        tabs << tab->property("tabName").toString();
    }
    EXPECT_EQ(tabs, (QStringList{"Wallet", "Transactions", "Web", "Settings"}));
    EXPECT_EQ(s_find("verticalTitle")->property("text").toString(), "Vorteline Wallet");
    EXPECT_GT(s_colours(w), 3);

    // The compact layout shows operations awaiting approval in its bottom sheet; a tap
    // outside the sheet answers exactly once, with a rejection.
    std::vector<bool> answers;
    // A command without a formatter of its own: the default formatter lists its parameters.
    auto* op = new FakeOperation("ZyrTxUnlisted", CommandExecution::OperationType::WriteQueued,
                                 [&](bool ok) { answers.push_back(ok); });
    op->m_context.effectiveParams = {{"wallet", "w1"}, {"password", "hunter2"}};
    ASSERT_TRUE(ZyrOperationUIManager::instance()->setOperation(op));
    QObject* bottom = s_find("bottomPopup");
    ASSERT_TRUE(bottom);
    ASSERT_TRUE(s_wait([&]() { return bottom->property("opened").toBool(); }));
    EXPECT_EQ(s_find("confirmationTitle")->property("text").toString(), "Unlisted");
    EXPECT_TRUE(s_find("confirmationRow_Wallet name:"));
    EXPECT_FALSE(s_find("confirmationRow_Password:"));
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(s_wait([&]() { return !bottom->property("visible").toBool(); }));
    QTest::qWait(50);
    EXPECT_EQ(answers, std::vector<bool>{false});
    ASSERT_TRUE(s_wait([]() { return !ZyrOperationUIManager::instance()->hasPending(); }));

    // A connection request in the compact layout opens the sheet on the Wallet tab: the name
    // as sent and an empty "URL:" row; closing the sheet rejects once and returns to the tab
    // the user was on.
    auto* web3 = qobject_cast<Web3::ZyrModuleWeb3*>(s_shell().app->modulesController()->getModule("web3Module"));
    ASSERT_TRUE(web3);
    QMetaObject::invokeMethod(vertical, "openTab", Q_ARG(QVariant, "Settings"));
    MessageCapture sheetLog;
    QMetaObject::invokeMethod(web3, "onProposalReceived",
                              Q_ARG(QVariantMap, (QVariantMap{{"id", "v1"}, {"peerName", "My+dApp"}})));
    ASSERT_TRUE(s_wait([&]() { return bottom->property("opened").toBool(); }));
    EXPECT_EQ(vertical->property("currentTag").toString(), "Wallet");
    EXPECT_TRUE(s_find("verticalTabPending_Wallet")->property("visible").toBool());
    EXPECT_EQ(s_find("confirmationTitle")->property("text").toString(), "Connection Request");
    QStringList shown;
    for (const QVariant& row : s_find("confirmationContent")->property("rows").toList())
        shown << row.toMap().value("name").toString() + " " + row.toMap().value("info").toString();
    EXPECT_EQ(shown, (QStringList{"Requested by: Unknown (not verified)", "dApp: My+dApp", "URL: "}));
    EXPECT_EQ(s_find("confirmationConfirm")->property("text").toString(), "Approve");
    QMetaObject::invokeMethod(s_find("bottomScreenClose"), "clicked");
    ASSERT_TRUE(s_wait([&]() { return !bottom->property("visible").toBool(); }));
    EXPECT_TRUE(web3->pendingProposals().isEmpty());
    QTest::qWait(50);
    EXPECT_TRUE(sheetLog.contains("[ConfirmationSheet] Cancel clicked"));
    EXPECT_FALSE(sheetLog.contains("Proposal not found"));  // one rejection, not two
    EXPECT_TRUE(sheetLog.contains("[MainWindow] Unified confirmation closed, returning to tab: Settings"));
    EXPECT_EQ(vertical->property("currentTag").toString(), "Settings");
    EXPECT_FALSE(s_find("verticalTabPending_Wallet")->property("visible").toBool());
    QMetaObject::invokeMethod(vertical, "openTab", Q_ARG(QVariant, "Wallet"));

    s_gui()->setGuiMode("horizontal");
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    EXPECT_EQ(w->maximumWidth(), 16777215);
    EXPECT_TRUE(w->flags() & Qt::WindowMaximizeButtonHint);
    EXPECT_GT(s_colours(w), 3);
}

TEST(ShellWindowTest, ApprovalsConnectionRequestsAndNoticesShowInTheWindowWithoutATray)
{
    Shell& shell = s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    ZyrModulesController* controller = shell.app->modulesController();
    QObject* confirm = s_find("popupWeb3Confirm");
    ASSERT_TRUE(confirm);
    // The confirmation's title and its shown rows as "name info".
    const auto title = []() { return s_find("confirmationTitle")->property("text").toString(); };
    const auto rowsShown = []() {
        QStringList shown;
        for (const QVariant& row : s_find("confirmationContent")->property("rows").toList())
            shown << row.toMap().value("name").toString() + " " + row.toMap().value("info").toString();
        return shown;
    };

    MessageCapture log;
    std::vector<bool> answers;
    auto* op = new FakeOperation("ZyrTxUnlisted", CommandExecution::OperationType::WriteNoQueue,
                                 [&](bool ok) { answers.push_back(ok); });
    op->m_context.effectiveParams = {{"wallet", "w1"}, {"memo", ""}, {"seed_phrase", "a b c"}};
    ASSERT_TRUE(ZyrOperationUIManager::instance()->setOperation(op));
    QObject* web3Confirm = s_find("popupWeb3Confirm");
    ASSERT_TRUE(web3Confirm);
    ASSERT_TRUE(s_wait([&]() { return web3Confirm->property("opened").toBool(); }));
    EXPECT_EQ(s_find("confirmationTitle")->property("text").toString(), "Unlisted");
    EXPECT_TRUE(s_find("confirmationRow_Wallet name:"));
    EXPECT_FALSE(s_find("confirmationRow_Seed_phrase:"));
    // No balloon: the window is in front, or there is no tray; the window shows it.
    EXPECT_TRUE(log.contains("App is in foreground, skipping notification") || log.contains("Failed to initialize tray icon"));
    QMetaObject::invokeMethod(s_find("confirmationConfirm"), "clicked");
    ASSERT_TRUE(s_wait([&]() { return !web3Confirm->property("visible").toBool(); }));
    QTest::qWait(50);
    EXPECT_EQ(answers, std::vector<bool>{true});  // closing after the answer adds no rejection
    ASSERT_TRUE(s_wait([]() { return !ZyrOperationUIManager::instance()->hasPending(); }));

    // A tap outside the popup without an answer is one rejection.
    answers.clear();
    ASSERT_TRUE(ZyrOperationUIManager::instance()->setOperation(new FakeOperation(
        "ZyrTxCreate", CommandExecution::OperationType::WriteNoQueue, [&](bool ok) { answers.push_back(ok); })));
    ASSERT_TRUE(s_wait([&]() { return web3Confirm->property("opened").toBool(); }));
    QTest::mouseClick(s_window(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    ASSERT_TRUE(s_wait([&]() { return !web3Confirm->property("visible").toBool(); }));
    QTest::qWait(50);
    EXPECT_EQ(answers, std::vector<bool>{false});
    ASSERT_TRUE(s_wait([]() { return !ZyrOperationUIManager::instance()->hasPending(); }));

    auto* web3 = qobject_cast<Web3::ZyrModuleWeb3*>(controller->getModule("web3Module"));
    ASSERT_TRUE(web3);
    // The proposal arrives as from a protocol, so it is pending until the user answers.
    QMetaObject::invokeMethod(web3, "onProposalReceived",
                              Q_ARG(QVariantMap, (QVariantMap{{"id", "p1"}, {"peerName", "My+dApp%21"},
                                                              {"allowedMethods", QStringList{"a", "b"}},
                                                              {"lifetimeDays", 7}})));
    ASSERT_EQ(web3->pendingProposals().size(), 1);
    ASSERT_TRUE(s_wait([&]() { return confirm->property("opened").toBool(); }));
    EXPECT_EQ(title(), "Connection Request");
    EXPECT_EQ(s_find("web3ConfirmHeader")->property("text").toString(), "Action required");
    EXPECT_EQ(rowsShown(), (QStringList{"Requested by: Unknown (not verified)", "dApp: My dApp!", "Methods: a, b", "Session lifetime: 7 days"}));
    EXPECT_EQ(s_find("confirmationCancel")->property("text").toString(), "Reject");
    // The technical view holds the request as the dApp sent it.
    QMetaObject::invokeMethod(s_find("confirmationModeToggle"), "clicked");
    EXPECT_TRUE(s_find("confirmationJson")->property("text").toString().contains(R"("allowedMethods": [)"));
    // The close button rejects once; nothing more follows.
    MessageCapture closeLog;
    QMetaObject::invokeMethod(s_find("web3ConfirmClose"), "clicked");
    ASSERT_TRUE(s_wait([&]() { return !confirm->property("visible").toBool(); }));
    QTest::qWait(50);
    EXPECT_TRUE(web3->pendingProposals().isEmpty());
    EXPECT_TRUE(closeLog.contains("[Web3ConfirmPopup] Closed without action, treating as cancel"));
    EXPECT_FALSE(closeLog.contains("Proposal not found"));

    // Approve, then a close of the hidden popup: the module hears one approval only.
    QMetaObject::invokeMethod(web3, "onProposalReceived", Q_ARG(QVariantMap, (QVariantMap{{"id", "p0"}})));
    ASSERT_TRUE(s_wait([&]() { return confirm->property("opened").toBool(); }));
    QMetaObject::invokeMethod(s_find("confirmationConfirm"), "clicked");
    QMetaObject::invokeMethod(confirm, "close");
    QTest::qWait(50);
    EXPECT_TRUE(web3->pendingProposals().isEmpty());
    EXPECT_FALSE(closeLog.contains("Proposal not found"));
    EXPECT_EQ(closeLog.lines().filter("Closed without action").size(), 1);

    // A dApp call held for approval shows in the same popup; rejecting answers the module.
    emit web3->directMethodApprovalRequired("r9");
    ASSERT_TRUE(s_wait([&]() { return confirm->property("opened").toBool() && title() == "dApp Request"; }));
    EXPECT_EQ(rowsShown().value(1), "dApp: Unknown");
    QMetaObject::invokeMethod(s_find("confirmationCancel"), "clicked");
    ASSERT_TRUE(s_wait([&]() { return !confirm->property("opened").toBool(); }));

    // A busy port opens "Web3 Start Failed"; "Don't show again" holds for the rest of the run.
    QObject* startError = s_find("web3ErrorPopup");
    ASSERT_TRUE(startError);
    emit s_shell().app->serviceController()->web3ServerStartError("Address in use");
    ASSERT_TRUE(s_wait([&]() { return startError->property("opened").toBool(); }));
    EXPECT_EQ(s_find("web3ErrorTitle")->property("text").toString(), "Web3 Start Failed");
    // The server's own word (the port, and whose program holds it) is shown too.
    EXPECT_EQ(s_find("web3ErrorDetail")->property("text").toString(), "Address in use");
    s_find("web3ErrorDontShow")->setProperty("checked", true);
    QMetaObject::invokeMethod(s_find("web3ErrorOk"), "clicked");
    ASSERT_TRUE(s_wait([&]() { return !startError->property("visible").toBool(); }));
    emit s_shell().app->serviceController()->web3ServerStartError("Address in use");
    QTest::qWait(100);
    EXPECT_FALSE(startError->property("visible").toBool());

    // A dApp on this machine asks to connect through the running wallet's local server: the
    // popup shows it, Approve hands the dApp its token.
    if (auto* http = qobject_cast<Web3::HttpProtocol*>(web3->protocol("http")); http && http->server() &&
        http->server()->isStarted()) {
        Web3Test::Client dapp(http->server()->port());
        dapp.send("GET /?method=Connect&name=Halvern%20Market HTTP/1.1\r\n"
                  "Origin: http://localhost:3000\r\nSec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: cors\r\n\r\n");
        ASSERT_TRUE(s_wait([&]() {
            return confirm->property("opened").toBool() && rowsShown().value(0) == "Requested by: http://localhost:3000" &&
                   rowsShown().value(1) == "dApp: Halvern Market";
        }));
        QMetaObject::invokeMethod(s_find("confirmationConfirm"), "clicked");
        const QByteArray reply = dapp.untilClosed();
        EXPECT_TRUE(reply.contains("\"id\": \"0x")) << reply.constData();
        ASSERT_TRUE(s_wait([&]() { return web3->activeSessionCount() == 1; }));
        web3->disconnectSession(web3->activeSessions().first().toMap().value("sessionId").toString());
    } else {
        std::cerr << "[shell test] local Web3 port busy: the end-to-end Connect is not run" << std::endl;
    }

    // Two requests at once: the second waits for the first instead of replacing it.
    QMetaObject::invokeMethod(web3, "onProposalReceived", Q_ARG(QVariantMap, (QVariantMap{{"id", "p2"}})));
    QMetaObject::invokeMethod(web3, "onProposalReceived",
                              Q_ARG(QVariantMap, (QVariantMap{{"id", "p3"}, {"peerName", "Halvern"}})));
    ASSERT_TRUE(s_wait([&]() { return confirm->property("opened").toBool(); }));
    EXPECT_EQ(rowsShown().value(1), "dApp: Unknown");
    QMetaObject::invokeMethod(s_find("confirmationCancel"), "clicked");
    ASSERT_TRUE(s_wait([&]() { return confirm->property("opened").toBool() && rowsShown().value(1) == "dApp: Halvern"; }));
    EXPECT_EQ(web3->pendingProposals().size(), 1);
    QMetaObject::invokeMethod(s_find("confirmationCancel"), "clicked");
    ASSERT_TRUE(s_wait([&]() { return web3->pendingProposals().isEmpty(); }));

    auto* tokens = qobject_cast<ZyrModuleTokens*>(controller->getModule("tokensModule"));
    // The answers arrive as maps; their text would be no token list and no notice.
    const char* tokenList = R"({"result":[{"name":"Dunmoor","tokens":[{"name":"VRT"},{"name":"USDT"},{"name":"BUSD"}]}]})";
    s_find("horizontalMainWindow")->setProperty("tokenNetworks", QVariantList());
    emit tokens->signalTokensListReceived(QString::fromLatin1(tokenList));
    EXPECT_TRUE(s_find("horizontalMainWindow")->property("tokenNetworks").toList().isEmpty());
    emit tokens->signalTokensListReceived(routedAnswer(tokenList));
    const QVariantList networks = s_find("horizontalMainWindow")->property("tokenNetworks").toList();
    ASSERT_EQ(networks.size(), 1);
    EXPECT_EQ(networks.first().toMap().value("tokens").toList().size(), 1);
    emit tokens->signalTokensListReceived("isEqual");
    EXPECT_EQ(s_find("horizontalMainWindow")->property("tokenNetworks").toList().size(), 1);

    auto* tx = qobject_cast<ZyrModuleTxExplorer*>(controller->getModule("txExplorerModule"));
    QObject* bar = s_find("infoBar");
    const struct {
        const char* answer;
        const char* text;
        const char* icon;
    } removals[] = {
        {R"({"result":"Nothing has been deleted."})", "Nothing has been deleted.", "no_icon.png"},
        {R"({"result":"Removed 2 transactions"})", "Removed 2 transactions", "check_icon.png"},
        {R"({"error":"no queue","errorCode":2})", "no queue", "no_icon.png"},
    };
    for (const auto& c : removals) {
        bar->setProperty("visible", false);
        emit tx->transactionRemoved(routedAnswer(c.answer));
        ASSERT_TRUE(s_wait([&]() { return bar->property("visible").toBool(); })) << c.answer;
        EXPECT_EQ(bar->property("text").toString(), c.text);
        EXPECT_EQ(bar->property("icon").toString(), c.icon) << c.answer;
    }
}

TEST(ShellWindowTest, LostNodeNotificationsShowTheSocketPopupUntilReconnected)
{
    Shell& shell = s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    const QString root =
        QDir::cleanPath(QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::CONFIG_PATH) + "/..");
    ZyrFakeInstall install(root, shell.node->rpcPort(), shell.node->notifyPort());
    shell.node->allowUnknownCommands();

    ZyrNotifyController* notify = shell.app->serviceController()->getNotifyController();
    shell.app->setNodeMode(0);
    ASSERT_TRUE(s_wait([&]() { return notify->isConnected(); }, 15000));
    EXPECT_FALSE(s_popupOpen("popupNotifySocket"));

    // The channel may reconnect before a poll sees the popup open, so its opening is counted.
    QObject* popup = s_find("popupNotifySocket");
    ASSERT_NE(popup, nullptr);
    QSignalSpy opened(popup, SIGNAL(opened()));
    shell.node->notifyDrop();
    ASSERT_TRUE(s_wait([&]() { return opened.count() > 0; }, 10000));
    EXPECT_EQ(popup->property("title").toString(), "Connection to the node");
    EXPECT_EQ(popup->property("text").toString(), "Lost connection to the Node. Reconnecting...");
    ASSERT_TRUE(s_wait([&]() { return !s_popupOpen("popupNotifySocket"); }, 10000));  // the channel reconnects

    // While the Master Node registration stops and starts the node, the node is away on
    // purpose: no lost-connection message over the registration's own panel.
    auto* masterNode = qobject_cast<ZyrModuleMasterNode*>(shell.app->modulesController()->getModule("nodeMasterModule"));
    ASSERT_NE(masterNode, nullptr);
    using Types = Zyr::MasterNodeTypes;
    ZyrMasterNodeDataManager* data = masterNode->dataManager();
    const auto clearStages = qScopeGuard([&] {
        data->clearStartStage();
        emit masterNode->registrationNodeChanged();
    });
    data->setStartStage({{Types::STOP_NODE, 8}, {Types::START_NODE, 9}});
    emit masterNode->registrationNodeChanged();
    emit masterNode->creationStageChanged();
    ASSERT_TRUE(masterNode->isRegistrationNode());
    ASSERT_TRUE(s_wait([&]() { return notify->isConnected(); }, 15000));
    opened.clear();
    shell.node->notifyDrop();
    ASSERT_TRUE(s_wait([&]() { return !notify->isConnected(); }, 10000) || opened.count() == 0);
    ASSERT_TRUE(s_wait([&]() { return notify->isConnected(); }, 15000));
    EXPECT_EQ(opened.count(), 0) << "the registration's own stop of the node was reported as a lost connection";

    shell.app->setNodeMode(2);
    EXPECT_FALSE(notify->hasChannel());
}

TEST(ShellWindowTest, RegistrationStagesReachTheNodeWrapperAndTheUpdateCheckIsRegistered)
{
    Shell& shell = s_shell();
    const ZyrMasterNodeStageAccess access = ZyrMasterNodeStageAccess::defaults();
    QObject* application = access.application(shell.app->modulesController());
    EXPECT_EQ(application, shell.app);
    EXPECT_EQ(access.nodeWrapper(application), shell.app->nodeWrapper());
    std::unique_ptr<ZyrAbstractCommand> check(ZyrWorkerFactory::instance().createWorker("ZyrCheckUrlWithHttpClient"));
    EXPECT_NE(check, nullptr);
}

TEST(ShellWindowTest, FirstStartDialogWorksWithTheMouseAndTakesAFullRemoteAddress)
{
    Shell& shell = s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    s_closeShellPopups();
    shell.app->setNodeMode(2);
    shell.app->resetRPCAddress();  // no remote address used yet
    QObject* popup = s_find("popupNodeMode");
    ASSERT_TRUE(popup);
    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(s_wait([&]() { return s_opened(popup); }));

    // Every mode's entry in the list is read whole in each language (it wraps, not cut).
    {
        QObject* modes = s_find("nodeModeSelector")->property("popup").value<QObject*>();
        for (const char* code : {"ru", "pt", "cs", "nl", "zh", "en"}) {
            s_gui()->translator()->setLanguage(QLatin1String(code));
            QMetaObject::invokeMethod(modes, "open");
            ASSERT_TRUE(s_wait([&]() { return s_opened(modes) && s_item("nodeModeOption_2"); })) << code;
            const auto cut = []() {
                QStringList out;
                for (int i = 0; i < 3; ++i) {
                    QQuickItem* option = s_item(QStringLiteral("nodeModeOption_%1").arg(i));
                    QQuickItem* label = option ? option->property("contentItem").value<QQuickItem*>() : nullptr;
                    if (!label || !label->property("contentWidth").isValid()
                        || label->property("contentWidth").toDouble() > label->width() + 0.5
                        || label->property("contentHeight").toDouble() > option->height() + 0.5)
                        out << (label ? label->property("text").toString() : QStringLiteral("no label"));
                }
                return out;
            };
            (void)s_wait([&]() { return cut().isEmpty(); }, 2000);
            EXPECT_EQ(cut().join(QStringLiteral(" | ")).toStdString(), "") << code;
            QMetaObject::invokeMethod(modes, "close");
            ASSERT_TRUE(s_wait([&]() { return !s_opened(modes); }));
        }
    }

    // The list opens in front of the dialog and takes the click.
    QObject* selector = s_find("nodeModeSelector");
    s_click(s_item("nodeModeSelector"));
    QObject* list = selector->property("popup").value<QObject*>();
    ASSERT_TRUE(s_wait([&]() { return s_opened(list); }));
    EXPECT_GT(list->property("z").toDouble(), popup->property("z").toDouble());
    QQuickItem* remote = nullptr;
    ASSERT_TRUE(s_wait([&]() { return (remote = s_comboItem(selector, "Remote: Operate node remotely")) != nullptr; }));
    s_click(remote);
    ASSERT_TRUE(s_wait([&]() { return shell.app->nodeMode() == 1; }));
    EXPECT_TRUE(s_wait([&]() { return !s_opened(list); }));

    // Only the tabs the remote mode really hides are named; the public light address is
    // not offered as the trusted remote node.
    EXPECT_EQ(s_find("nodeModeNotice")->property("text").toString(),
              "• Orders tab is not supported\n• Master Node tab is not supported\n• Diagnostics tab is not supported");
    QObject* address = s_find("rpcAddressInput");
    EXPECT_EQ(address->property("editText").toString(), QString());

    MessageCapture log;
    // (127.0.0.1 is this test's public host, which is refused as a trusted node.)
    const QString typed = QStringLiteral("http://127.0.0.2:%1").arg(shell.node->rpcPort());
    s_click(s_item("rpcAddressInput"));
    for (const QChar c : typed)
        QTest::keyClick(s_window(), c.toLatin1());
    EXPECT_EQ(address->property("editText").toString(), typed);
    s_click(s_item("nodeModeAccept"));
    ASSERT_TRUE(s_wait([&]() { return !s_opened(popup); }));
    EXPECT_EQ(shell.app->nodeURL(), typed);
    EXPECT_FALSE(log.contains("Invalid address format"));
    EXPECT_EQ(s_gui()->qmlEngine()->rootContext()->contextProperty("ipHistoryManager").value<QObject*>()
                  ->property("history").toStringList().value(0),
              typed);

    // Light mode names the console too; the notice follows the chosen mode.
    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(s_wait([&]() { return s_opened(popup); }));
    EXPECT_EQ(address->property("editText").toString(), typed);  // the last remote address used
    s_click(s_item("nodeModeSelector"));
    ASSERT_TRUE(s_wait([&]() { return s_opened(list); }));
    QQuickItem* light = nullptr;
    ASSERT_TRUE(s_wait([&]() { return (light = s_comboItem(selector, "Light: Working with public RPC nodes")) != nullptr; }));
    s_click(light);
    ASSERT_TRUE(s_wait([&]() { return shell.app->nodeMode() == 2; }));
    EXPECT_EQ(s_find("nodeModeNotice")->property("text").toString(),
              "• Orders tab is not supported\n• Console tab is not supported\n• Master Node tab is not supported\n"
              "• Diagnostics tab is not supported");
    s_click(s_item("nodeModeAccept"));
    ASSERT_TRUE(s_wait([&]() { return !s_opened(popup); }));
}

TEST(ShellWindowTest, LocalModeWithoutANodeSaysSoOnceAndOffersTheModeChoice)
{
    Shell& shell = s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    s_closeShellPopups();
    shell.app->setNodeMode(2);
    QObject* box = s_find("popupNode");
    ASSERT_TRUE(box);
    // An earlier test's node install is gone: no node on this computer.
    const QString root = QDir::cleanPath(QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::CONFIG_PATH) + "/..");
    ASSERT_TRUE(root.startsWith(qEnvironmentVariable("ZYR_APP_TEST_HOME")));
    QDir(root).removeRecursively();

    MessageCapture log;
    shell.app->setNodeMode(0);  // no node is installed in the test's home
    ASSERT_TRUE(s_wait([&]() { return s_opened(box); }));
    EXPECT_EQ(box->property("title").toString(), "Vorteline node is missing");
    EXPECT_TRUE(box->property("text").toString().contains("installed outside the wallet"));
    EXPECT_EQ(box->property("buttons").toStringList(), (QStringList{"Switch mode", "Close"}));
    EXPECT_FALSE(log.contains("/windows"));
    EXPECT_FALSE(log.contains("Try check url"));

    // Dismissed, it stays away while the node stays missing (the periodic look finds the same).
    s_click(s_item("popupButton_Close"));
    ASSERT_TRUE(s_wait([&]() { return !s_opened(box); }));
    QObject* settings = shell.app->modulesController()->getModule("settingsModule");
    for (int i = 0; i < 3; ++i)
        QMetaObject::invokeMethod(settings, "checkNeedDownload");
    QTest::qWait(200);
    EXPECT_FALSE(s_opened(box));

    // Back in local mode it says so again, and "Switch mode" opens the mode choice.
    shell.app->setNodeMode(2);
    shell.app->setNodeMode(0);
    ASSERT_TRUE(s_wait([&]() { return s_opened(box); }));
    s_click(s_item("popupButton_Switch mode"));
    QObject* choice = s_find("popupNodeMode");
    ASSERT_TRUE(s_wait([&]() { return s_opened(choice); }));
    QMetaObject::invokeMethod(s_find("nodeModeSelector"), "activated", Q_ARG(int, 2));
    EXPECT_EQ(shell.app->nodeMode(), 2);
    s_click(s_item("nodeModeAccept"));
    ASSERT_TRUE(s_wait([&]() { return !s_opened(choice); }));
    EXPECT_FALSE(s_opened(box));
}

TEST(ShellWindowTest, SettingsScreensInBothLayouts)
{
    Shell& shell = s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    s_closeShellPopups();
    shell.app->setNodeMode(2);

    s_click(s_item("menuTab_Settings"));
    ASSERT_TRUE(s_wait([]() { return s_item("settingsScreen") != nullptr; }));
    EXPECT_EQ(s_find("settingsWalletVersion")->property("text").toString(), "4.7-70");
    EXPECT_EQ(s_find("settingsNodeMode")->property("currentIndex").toInt(), 2);
    EXPECT_TRUE(s_find("settingsOnlineIndicator"));
    EXPECT_FALSE(s_item("settingsRestartNode")->isVisible());  // light mode: no node of ours
    EXPECT_FALSE(s_item("settingsOpenNodeConfig")->isVisible());
    EXPECT_TRUE(s_find("menuIcon_Settings")->property("source").toString().endsWith("accent/gear.svg"));
    EXPECT_EQ(s_find("menuIcon_Settings")->property("status").toInt(), 1);  // Image.Ready: the icon is embedded

    // The prompt switches are the settings module's.
    QObject* prompts = s_find("settingsNodePrompts");
    QObject* settings = shell.app->modulesController()->getModule("settingsModule");
    s_click(s_item("settingsNodePrompts"));
    EXPECT_FALSE(settings->property("showNodeUpdatePopup").toBool());
    s_click(s_item("settingsNodePrompts"));
    EXPECT_TRUE(settings->property("showNodeUpdatePopup").toBool());
    EXPECT_TRUE(prompts->property("checked").toBool());
    // The wallet version report reaches the window as a map; its text opens nothing.
    QObject* versionPopup = s_find("popupWalletVersion");
    ASSERT_TRUE(versionPopup);
    const QVariant latest = QVariantMap{{"message", "Reply version"}, {"hasUpdate", false}, {"isManualCheck", true}};
    QMetaObject::invokeMethod(settings, "sigVersionInfo",
                              Q_ARG(QVariant, QString::fromUtf8(QJsonDocument::fromVariant(latest).toJson())));
    EXPECT_FALSE(versionPopup->property("visible").toBool());  // the window's handler runs within the emit
    QMetaObject::invokeMethod(settings, "sigVersionInfo", Q_ARG(QVariant, latest));
    ASSERT_TRUE(s_wait([&]() { return s_opened(versionPopup); }));
    EXPECT_EQ(versionPopup->property("text").toString(), "You have the latest version installed.");
    QMetaObject::invokeMethod(versionPopup, "close");
    ASSERT_TRUE(s_wait([&]() { return !s_opened(versionPopup); }));
    // The Connections block is a card as wide as the cards above it.
    QQuickItem* connections = s_item("web3ConnectionsBlock");
    ASSERT_TRUE(connections);
    EXPECT_EQ(connections->width(), s_item("settingsSections")->width());
    s_shot("settings-horizontal");

    // Local mode with a node installed: restart and removal ask first; the node-settings
    // panel edits the node's configuration.
    const QString etc = QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::CONFIG_PATH);
    ZyrFakeInstall install(QDir::cleanPath(etc + "/.."), shell.node->rpcPort(), shell.node->notifyPort());
    QDir().mkpath(etc + "/network");
    auto write = [](const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    write(etc + "/vorteline-node.cfg", "[general]\nauto_online=true\ndebug_mode=false\n[server]\nenabled=false\n");
    write(etc + "/network/Dunmoor.cfg", "[general]\nnode-role=full\n");
    shell.node->allowUnknownCommands();
    shell.app->setNodeMode(0);
    s_closeShellPopups();
    ASSERT_TRUE(s_wait([]() { return s_item("settingsRestartNode")->isVisible(); }));

    QObject* confirm = s_find("settingsConfirmPopup");
    s_click(s_item("settingsRemoveNodeData"));
    ASSERT_TRUE(s_wait([&]() { return s_opened(confirm); }));
    EXPECT_EQ(confirm->property("buttons").toStringList(), (QStringList{"Cancel", "Remove"}));
    s_click(s_item("popupButton_Cancel"));
    ASSERT_TRUE(s_wait([&]() { return !s_opened(confirm); }));
    EXPECT_FALSE(settings->property("clearDataProcessing").toBool());
    // "Restart node" asks once: the restart's own confirmation, which says what happens; a
    // refusal leaves the button as it was. The button says the node restarts only once the
    // user confirmed.
    s_click(s_item("settingsRestartNode"));
    QObject* approval = s_find("popupWeb3Confirm");
    ASSERT_TRUE(approval);
    ASSERT_TRUE(s_wait([&]() { return s_opened(approval); }));
    EXPECT_FALSE(s_opened(confirm)) << "a second question about the same restart";
    EXPECT_FALSE(s_item("settingsRestartNode")->isEnabled());
    EXPECT_EQ(s_find("settingsRestartNode")->property("text").toString(), "Restart node");
    QMetaObject::invokeMethod(s_find("web3ConfirmClose"), "clicked");
    ASSERT_TRUE(s_wait([&]() { return !s_opened(approval); }));
    ASSERT_TRUE(s_wait([]() { return s_item("settingsRestartNode")->isEnabled(); }));
    EXPECT_EQ(s_find("settingsRestartNode")->property("text").toString(), "Restart node");
    s_click(s_item("settingsRestartNode"));
    ASSERT_TRUE(s_wait([&]() { return s_opened(approval) && s_item("confirmationConfirm"); }));
    EXPECT_EQ(s_find("settingsRestartNode")->property("text").toString(), "Restart node");
    s_click(s_item("confirmationConfirm"));
    ASSERT_TRUE(s_wait([&]() { return !s_opened(approval); }));
    EXPECT_EQ(s_find("settingsRestartNode")->property("text").toString(), "Restarting the node...");
    EXPECT_FALSE(s_item("settingsRestartNode")->isEnabled());

    s_click(s_item("settingsOpenNodeConfig"));
    QObject* panel = s_find("nodeSettingsPanel");
    ASSERT_TRUE(s_wait([&]() { return s_opened(panel); }));
    ASSERT_TRUE(s_wait([]() { return s_item("nodeNetwork_Dunmoor") != nullptr; }));
    EXPECT_FALSE(s_item("nodeSettingsMissing")->isVisible());
    EXPECT_EQ(s_find("nodeNetworkRole_Dunmoor")->property("text").toString(), "Role: full");
    EXPECT_TRUE(s_find("nodeSetting_general_auto_online")->property("checked").toBool());
    s_click(s_item("nodeSetting_general_debug_mode"));
    s_click(s_item("nodeSettingsSave"));
    ASSERT_TRUE(s_wait([&]() { return !s_opened(panel); }));
    QFile saved(etc + "/vorteline-node.cfg");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("debug_mode=true"));
    QFile::remove(etc + "/vorteline-node.cfg");
    QDir(etc + "/network").removeRecursively();
    shell.app->setNodeMode(2);
    s_closeShellPopups();

    // The compact layout shows the same sections in one column.
    s_gui()->setGuiMode("vertical");
    ASSERT_TRUE(s_waitLayout("verticalMainWindow"));
    s_closeShellPopups();  // the compact layout asks the node mode at its start
    s_click(s_item("verticalTab_Settings"));
    ASSERT_TRUE(s_wait([]() { return s_item("settingsScreen") != nullptr && s_item("settingsSections"); }));
    EXPECT_EQ(s_find("settingsSections")->property("columns").toInt(), 1);
    EXPECT_EQ(s_find("settingsWalletVersion")->property("text").toString(), "4.7-70");
    EXPECT_EQ(s_find("settingsLayout")->property("currentIndex").toInt(), 1);
    EXPECT_EQ(s_find("networkDrawerButton")->property("width").toDouble(), s_find("networkDrawerButton")->property("height").toDouble());
    EXPECT_TRUE(s_item("settingsWalletsCard")->isVisible());
    s_shot("settings-vertical");
    // Remote mode: the address field has the narrow window's width, under its label.
    shell.app->setNodeMode(1);
    s_closeShellPopups();
    ASSERT_TRUE(s_wait([]() { return s_item("settingsRemoteAddress") && s_item("settingsRemoteAddress")->isVisible(); }));
    {
        QQuickItem* field = s_item("settingsRemoteAddress");
        // The row's layout settles over a few frames once the row shows.
        s_wait([&]() { return field->width() >= s_window()->width() * 0.4; }, 3000);
        const QPointF right = field->mapToScene(QPointF(field->width(), 0));
        EXPECT_LE(right.x(), s_window()->width());
        EXPECT_LT(field->mapToScene(QPointF(0, 0)).x(), s_window()->width() * 0.15);  // under the label
        EXPECT_GE(field->width(), s_window()->width() * 0.4);
    }
    s_shot("settings-remote-vertical");
    shell.app->setNodeMode(2);
    s_closeShellPopups();
    s_gui()->setGuiMode("horizontal");
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
}

// The interface font is Quicksand; Cyrillic and Chinese, which it lacks, are drawn by the
// embedded Comfortaa and WenQuanYi Micro Hei, not by whatever the system has.
TEST(ShellWindowTest, InterfaceFontsDrawLatinCyrillicAndChinese)
{
    s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    const QFont font = QGuiApplication::font();
    ASSERT_GE(font.families().size(), 3);
    EXPECT_EQ(font.families().at(0), "Quicksand");
    EXPECT_EQ(QFont::substitutes("Quicksand").join(','), "comfortaa,wenquanyi micro hei");
    struct Case {
        const char* family;
        QChar sample;
    };
    for (const Case& c : {Case{"Quicksand", QChar('Q')}, Case{"Comfortaa", QChar(0x0416)},  // Ж
                          Case{"WenQuanYi Micro Hei", QChar(0x8BA2)}}) {                    // 订
        QFont f(QLatin1String(c.family));
        EXPECT_EQ(QFontInfo(f).family(), QLatin1String(c.family));
        EXPECT_TRUE(QFontMetrics(f).inFont(c.sample)) << c.family;
    }
    // Asked for Quicksand, a Cyrillic or Chinese text still finds its glyphs.
    EXPECT_TRUE(QFontMetrics(QFont("Quicksand")).inFont(QChar(0x0416)));
}

TEST(ShellWindowTest, ShippedCataloguesAreEmbeddedAndLoad)
{
    s_shell();
    for (const char* code : {"zh", "cs", "nl", "pt", "ru"}) {
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/translations/Translation_%1.qm").arg(QLatin1String(code)))) << code;
        MessageCapture log;
        s_gui()->translator()->setLanguage(QLatin1String(code));
        EXPECT_FALSE(log.contains("Failed to load")) << code;
    }
    s_gui()->translator()->setLanguage("en");
}

// The running application reaches the node's networks through the data-manager hub in every
// node mode: polled from the public node (light) and from the trusted node (remote), and
// from the local node's notifications (local).
TEST(ShellWindowTest, HubHoldsTheNodesNetworksInEveryNodeMode)
{
    Shell& shell = s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    shell.node->allowUnknownCommands();
    ZyrDataManager* data = shell.app->serviceController()->getDataManager();
    const QStringList served{"Dunmoor", "Pravon"};  // the fake node's net_list.json
    // The command router serves the first data manager of the process, which an earlier test
    // of this process made; commands go to that manager's node, so it follows this one's.
    QObject follow;
    auto* routed = qobject_cast<ZyrDataManager*>(CommandRouter::instance()->dataManager());
    if (routed && routed != data) {
        routed->setNodeConfig(data->nodeConfig());
        QObject::connect(data, &ZyrManagerProvider::nodeConfigChanged, &follow,
                         [routed](const NodeConfig& config) { routed->setNodeConfig(config); });
    }

    shell.app->setNodeMode(2);
    EXPECT_TRUE(s_wait([&]() { return data->networkManagerKind() == "remote" && data->getNetworkList() == served; },
                       10000))
        << data->getNetworkList().join(',').toStdString();

    shell.app->setNodeMode(1);
    const std::string savedRemote = ZyrNodeMode::getRPCAddress();
    ZyrNodeMode::setRPCAddressRemote(shell.node->url());  // the public host is refused as a trusted one
    shell.app->setNodeMode(1);
    EXPECT_EQ(data->nodeConfig().nodeUrl, QString::fromStdString(shell.node->url()));
    EXPECT_TRUE(s_wait([&]() { return data->networkManagerKind() == "remote" && data->getNetworkList() == served; },
                       10000));
    ZyrNodeMode::setRPCAddressRemote(savedRemote);

    const QString root = QDir::cleanPath(QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::CONFIG_PATH) + "/..");
    {
        ZyrFakeInstall install(root, shell.node->rpcPort(), shell.node->notifyPort());
        ZyrNotifyController* notify = shell.app->serviceController()->getNotifyController();
        shell.app->setNodeMode(0);
        EXPECT_EQ(data->networkManagerKind(), "local");
        EXPECT_TRUE(data->getNetworkList().isEmpty()) << "a new manager, nothing heard yet";
        ASSERT_TRUE(s_wait([&]() { return notify->isConnected(); }, 15000));
        ASSERT_GE(shell.node->waitNotifyClients(1), 1);
        shell.node->notify({QByteArray(R"({"class":"NetList","networks":["Ostrel","Dunmoor"]})") + QByteArray(1, '\0')});
        EXPECT_TRUE(s_wait([&]() { return data->getNetworkList() == QStringList{"Dunmoor", "Ostrel"}; }, 10000));
        shell.app->setNodeMode(2);
    }
    QDir(root).removeRecursively();
    // The stand-in started with --announce tells each notification client its networks as it
    // connects, as a node does: Local mode (and so the Master Node page) gets them with nothing
    // scripted. Without it the stand-in announces nothing, which is why a walk of Local mode
    // against it had no networks.
    {
        ZyrFakeNode::Options options;
        options.announce = {"Dunmoor", "Pravon"};
        ZyrFakeNode announcing(options);
        announcing.allowUnknownCommands();
        ZyrFakeInstall install(root, announcing.rpcPort(), announcing.notifyPort());
        shell.app->setNodeMode(0);
        EXPECT_TRUE(s_wait([&]() { return data->getNetworkList() == QStringList{"Dunmoor", "Pravon"}; }, 15000))
            << data->getNetworkList().join(",").toStdString();
        shell.app->setNodeMode(2);
    }
    QDir(root).removeRecursively();
}

// --- The certificates screen, through the real module, dispatcher and certificate commands,
// with certificates in the test's wallet and node folders.
namespace {

QObject* s_certModule()
{
    return s_shell().app->modulesController()->getModule("certificatesModule");
}

QAbstractItemModel* s_certModel()
{
    return s_gui()->qmlEngine()->rootContext()->contextProperty("certificatesModel").value<QAbstractItemModel*>();
}

QStringList s_certNames()
{
    QStringList names;
    QAbstractItemModel* model = s_certModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        QVariantMap record;
        QMetaObject::invokeMethod(model, "get", Q_RETURN_ARG(QVariantMap, record), Q_ARG(int, row));
        names << record.value("completeBaseName").toString();
    }
    return names;
}

// Presses a button of the (scrolling) create form, as a click would: only when it is enabled.
void s_press(const QString& name)
{
    QObject* button = s_find(name);
    ASSERT_TRUE(button) << name.toStdString();
    ASSERT_TRUE(button->property("enabled").toBool()) << name.toStdString();
    QMetaObject::invokeMethod(button, "clicked");
}

// Opens the create form and makes a certificate named `name` in the wallet's folder.
void s_createCertificate(const QString& name)
{
    s_click(s_item("certCreateButton"));
    ASSERT_TRUE(s_wait([]() { return s_item("certTitleField") != nullptr; }));
    s_item("certTitleField")->setProperty("text", name);
    s_press("certCreateConfirm");
    ASSERT_TRUE(s_wait([]() { return s_item("certDonePanel") != nullptr; }, 20000));
    EXPECT_EQ(s_find("certDoneHeader")->property("text").toString(), "Certificate created\nsuccessfully");
    s_click(s_item("certDoneButton"));
    ASSERT_TRUE(s_wait([&]() { return s_certNames().contains(name); }, 10000));  // the folder watch lists it
}

// A picture of the window for a person to look at, when ZYR_SHOTS_DIR names a folder.
QString s_date(int daysFromNow)
{
    return ZyrClock::now().date().addDays(daysFromNow).toString("dd.MM.yyyy");
}

}  // namespace

TEST(ShellWindowTest, CertificatesScreenListsCreatesFiltersAndDeletes)
{
    Shell& shell = s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    s_closeShellPopups();
    shell.app->setNodeMode(2);
    s_click(s_item("menuTab_Certificates"));
    ASSERT_TRUE(s_wait([]() { return s_item("certificatesTab") != nullptr && s_item("certFilterCombo"); }));
    EXPECT_TRUE(s_certModule()->property("statusProcessing").toBool());

    // Light mode: the three wallet filters, "Wallet certificates" first.
    QObject* filter = s_find("certFilterCombo");
    EXPECT_EQ(filter->property("count").toInt(), 3);
    EXPECT_EQ(s_certModel()->property("filterType").toString(), "w_cert");
    EXPECT_EQ(s_find("certFilterName")->property("text").toString(), "Wallet certificates");

    s_createCertificate("alpha-cert");
    const QString walletDir = Zyr::WalletDefines::WalletStorage::DEFAULT_CA_DIR;
    EXPECT_TRUE(QFile::exists(walletDir + "/alpha-cert.vcert"));

    // The form: the selector offers three signature types; 33 characters keep Create off.
    s_click(s_item("certCreateButton"));
    ASSERT_TRUE(s_wait([]() { return s_item("certTitleField") != nullptr; }));
    EXPECT_EQ(s_find("certSignatureCombo")->property("count").toInt(), 3);
    EXPECT_FALSE(s_find("certSignatureCombo")->property("model").toStringList().join(",").contains("Bliss"));
    EXPECT_FALSE(s_find("certSignatureCombo")->property("model").toStringList().join(",").contains("Picnic"));
    EXPECT_FALSE(s_item("certStorageCombo")->isVisible());  // no node of ours in light mode
    s_item("certTitleField")->setProperty("text", QString(33, 'a'));
    EXPECT_FALSE(s_find("certCreateConfirm")->property("enabled").toBool());
    s_item("certTitleField")->setProperty("text", "beta-cert");
    EXPECT_TRUE(s_find("certCreateConfirm")->property("enabled").toBool());
    s_shot("certificates-create-form");

    // Tomorrow's expiry is refused with the field named; "Back" returns to the form. "Now" is
    // the one clock's: set three years ahead, tomorrow is three years from the machine's today.
    zyr_clock_set_stepped(zyr_clock_wall_ns() + zyr_nanotime_t(3 * 365) * 86400 * 1000000000);
    auto realClock = qScopeGuard([] { zyr_clock_set_real(); });
    s_item("certOptional_a1_expiration_date")->setProperty("text", s_date(1));
    s_press("certCreateConfirm");
    ASSERT_TRUE(s_wait([]() { return s_item("certDonePanel") != nullptr; }));
    EXPECT_EQ(s_find("certDoneHeader")->property("text").toString(), "Certificate not created.");
    EXPECT_EQ(s_find("certDoneMessage")->property("text").toString(),
              "Expiration date (DD.MM.YYYY) not correct. Please fill field correctly.");
    s_click(s_item("certDoneButton"));
    ASSERT_TRUE(s_wait([]() { return s_item("certDonePanel") == nullptr && s_item("certTitleField"); }));
    s_item("certOptional_a1_expiration_date")->setProperty("text", s_date(2));
    const QDate expiresOn = ZyrClock::now().date().addDays(2);
    s_press("certCreateConfirm");
    ASSERT_TRUE(s_wait([]() { return s_item("certDonePanel") != nullptr; }, 20000));
    EXPECT_EQ(s_find("certDoneHeader")->property("text").toString(), "Certificate created\nsuccessfully");
    realClock.dismiss();
    zyr_clock_set_real();
    s_click(s_item("certDoneButton"));
    ASSERT_TRUE(s_wait([]() { return s_certNames().contains("beta-cert"); }, 10000));

    // A listed name is refused before any seed words are made.
    QObject* seed = s_gui()->qmlEngine()->rootContext()->contextProperty("certSeedManager").value<QObject*>();
    s_click(s_item("certCreateButton"));
    ASSERT_TRUE(s_wait([]() { return s_item("certTitleField") != nullptr; }));
    QMetaObject::invokeMethod(s_find("certSeedUsageCombo"), "activated", Q_ARG(int, 1));
    s_find("certSeedUsageCombo")->setProperty("currentIndex", 1);
    s_item("certTitleField")->setProperty("text", "alpha-cert");
    s_press("certCreateConfirm");
    QObject* message = s_find("certMessagePopup");
    ASSERT_TRUE(s_wait([&]() { return s_opened(message); }));
    EXPECT_EQ(message->property("text").toString(), "Certificate name already exists");
    EXPECT_FALSE(s_item("certSeedForm"));
    EXPECT_TRUE(seed->property("wordsModel").toList().isEmpty());
    QMetaObject::invokeMethod(message, "close");
    ASSERT_TRUE(s_wait([&]() { return !s_opened(message); }));

    // The seed step shows 12 new words; "Next" waits for the copy.
    s_find("certWordsCountCombo")->setProperty("currentIndex", 1);
    s_item("certTitleField")->setProperty("text", "gamma-cert");
    s_press("certCreateConfirm");
    ASSERT_TRUE(s_wait([]() { return s_item("certSeedForm") != nullptr; }));
    ASSERT_TRUE(s_wait([&]() { return seed->property("wordsModel").toList().size() == 12; }));
    EXPECT_EQ(s_find("certSeedWord_11")->property("text").toString(), seed->property("wordsModel").toList().at(11).toString());
    EXPECT_FALSE(s_find("certSeedNext")->property("enabled").toBool());
    s_shot("certificates-seed-page");
    const QVariantList gammaWords = seed->property("wordsModel").toList();
    s_click(s_item("certSeedCopy"));
    EXPECT_TRUE(s_find("certSeedNext")->property("enabled").toBool());
    s_click(s_item("certSeedNext"));
    QObject* aware = s_find("certAwarePopup");
    ASSERT_TRUE(s_wait([&]() { return s_opened(aware); }));
    EXPECT_FALSE(s_find("certAwareContinue")->property("enabled").toBool());
    s_click(s_item("certAware1"));
    s_click(s_item("certAware2"));
    s_click(s_item("certAwareContinue"));
    ASSERT_TRUE(s_wait([]() { return s_item("certDonePanel") != nullptr; }, 20000));
    EXPECT_TRUE(seed->property("wordsModel").toList().isEmpty());  // the words go with the flow
    s_click(s_item("certDoneButton"));
    ASSERT_TRUE(s_wait([]() { return s_certNames().contains("gamma-cert"); }, 10000));

    // Recovery: no seed choice, the words typed or pasted; "Next" once every field holds one.
    s_click(s_item("certRecoverButton"));
    ASSERT_TRUE(s_wait([]() { return s_item("certTitleField") != nullptr; }));
    EXPECT_EQ(s_find("certCreateTitle")->property("text").toString(), "Recovery certificate");
    EXPECT_FALSE(s_item("certSeedUsageCombo")->isVisible());
    EXPECT_TRUE(s_item("certWordsCountCombo")->isVisible());
    EXPECT_EQ(s_find("certSignatureCombo")->property("count").toInt(), 3);
    s_find("certWordsCountCombo")->setProperty("currentIndex", 1);
    s_item("certTitleField")->setProperty("text", "gamma-again");
    EXPECT_EQ(s_find("certCreateConfirm")->property("text").toString(), "Recovery");
    s_press("certCreateConfirm");
    ASSERT_TRUE(s_wait([]() { return s_item("certSeedForm") != nullptr; }));
    EXPECT_EQ(s_find("certSeedTitle")->property("text").toString(), "Recovery certificate from seed phrase");
    EXPECT_FALSE(s_find("certSeedWord_0")->property("readOnly").toBool());
    EXPECT_FALSE(s_find("certSeedNext")->property("enabled").toBool());
    QStringList typed;
    for (const QVariant& w : gammaWords)
        typed << w.toString();
    QGuiApplication::clipboard()->setText(typed.join("  "));
    s_click(s_item("certSeedCopy"));  // "Paste"
    ASSERT_TRUE(s_wait([]() { return s_find("certSeedNext")->property("enabled").toBool(); }));
    EXPECT_EQ(s_find("certSeedWord_11")->property("text").toString(), typed.last());
    s_click(s_item("certSeedNext"));
    ASSERT_TRUE(s_wait([&]() { return s_opened(aware); }));
    s_click(s_item("certAware1"));
    s_click(s_item("certAware2"));
    s_click(s_item("certAwareContinue"));
    ASSERT_TRUE(s_wait([]() { return s_item("certDonePanel") != nullptr; }, 20000));
    s_click(s_item("certDoneButton"));
    ASSERT_TRUE(s_wait([]() { return s_certNames().contains("gamma-again"); }, 10000));

    // Details: the first opening asks for a dump, a detailed row asks for none.
    {
        MessageCapture log;
        QQuickItem* row = s_item("certRow_beta-cert");
        ASSERT_TRUE(row);
        s_click(row);
        s_click(s_item("certInfoIcon_beta-cert"));
        ASSERT_TRUE(s_wait([]() { return s_item("certInfoPanel") != nullptr; }));
        ASSERT_TRUE(s_wait([]() {
            QObject* r = s_find("certInfoRow_Signature type");
            return r && r->property("value").toString() == "Crystal-Dilithium";
        }, 10000));
        EXPECT_TRUE(log.contains("updateCertificateDetails called"));
        QObject* expiry = s_find("certInfoRow_Expiration date");
        ASSERT_TRUE(expiry);
        EXPECT_EQ(expiry->property("value").toString(),
                  QLocale(QLocale::English).toString(expiresOn, "MMMM d, yyyy"));
        // The rows scroll inside the panel; "Copy" stands only beside a value.
        EXPECT_TRUE(s_item("certInfoScroll"));
        for (QQuickItem* item : s_window()->contentItem()->findChildren<QQuickItem*>("certInfoCopy")) {
            if (!item->isVisible())
                continue;
            QQuickItem* rowItem = item->parentItem() ? item->parentItem()->parentItem() : nullptr;
            ASSERT_TRUE(rowItem);
            EXPECT_FALSE(rowItem->property("value").toString().isEmpty());
        }
        s_shot("certificate-info-horizontal");
    }
    s_click(s_item("certInfoClose"));
    {
        MessageCapture log;
        s_click(s_item("certRow_beta-cert"));
        s_click(s_item("certInfoIcon_beta-cert"));
        ASSERT_TRUE(s_wait([]() { return s_item("certInfoPanel") != nullptr; }));
        QTest::qWait(300);
        EXPECT_FALSE(log.contains("updateCertificateDetails called"));
    }
    s_click(s_item("certInfoClose"));

    // "Export certificate" writes where its picker says: into the folder shown while no row is
    // highlighted, into a highlighted folder once one is clicked.
    {
        QTemporaryDir target;
        ASSERT_TRUE(QDir(target.path()).mkpath("first-inner"));
        ASSERT_TRUE(QDir(target.path()).mkpath("second-inner"));
        QObject* dialog = s_find("certExportDialog");
        ASSERT_TRUE(dialog);
        const auto exportTo = [&](const char* row, const QString& folder) {
            s_click(s_item("certRow_alpha-cert"));
            ASSERT_TRUE(s_wait([]() { return s_find("certExportButton")->property("enabled").toBool(); }));
            dialog->setProperty("currentFolder", QUrl::fromLocalFile(target.path()));
            s_click(s_item("certExportButton"));
            ASSERT_TRUE(s_wait([&]() { return dialog->property("opened").toBool() && s_item("certExportDialogEntry_second-inner"); }));
            if (row)
                s_click(s_item(QLatin1String("certExportDialogEntry_") + row));
            const auto chosen = []() { return s_item("certExportDialogChosen")->property("text").toString(); };
            ASSERT_TRUE(s_wait([&]() { return chosen() == "Folder chosen: " + folder; })) << chosen().toStdString();
            s_shot(row ? "certificate-export-folder-picker-highlight" : "certificate-export-folder-picker");
            s_click(s_item("certExportDialogOpen"));
            ASSERT_TRUE(s_wait([&]() { return QFile::exists(folder + "/alpha-cert.vcert"); }, 10000));
        };
        exportTo(nullptr, target.path());
        EXPECT_FALSE(QFile::exists(target.filePath("first-inner/alpha-cert.vcert")));
        EXPECT_FALSE(QFile::exists(target.filePath("second-inner/alpha-cert.vcert")));
        exportTo("second-inner", target.filePath("second-inner"));
        EXPECT_FALSE(QFile::exists(target.filePath("first-inner/alpha-cert.vcert")));
    }

    // A filter change clears the selection.
    s_click(s_item("certRow_alpha-cert"));
    ASSERT_TRUE(s_wait([]() { return s_find("certDeleteButton")->property("enabled").toBool(); }));
    EXPECT_TRUE(s_find("certExportButton")->property("enabled").toBool());
    EXPECT_TRUE(s_find("certExportPublicButton")->property("enabled").toBool());
    QMetaObject::invokeMethod(filter, "activated", Q_ARG(int, 2));  // private wallet certificates
    EXPECT_EQ(s_certModel()->property("filterType").toString(), "priv_w_cert");
    EXPECT_FALSE(s_find("certDeleteButton")->property("enabled").toBool());
    EXPECT_FALSE(s_find("certExportButton")->property("enabled").toBool());
    EXPECT_FALSE(s_find("certExportPublicButton")->property("enabled").toBool());

    // Deleting asks first, by name, and removes exactly the selected file.
    s_click(s_item("certRow_alpha-cert"));
    s_click(s_item("certDeleteButton"));
    QObject* confirm = s_find("certDeletePopup");
    ASSERT_TRUE(s_wait([&]() { return s_opened(confirm); }));
    EXPECT_EQ(confirm->property("text").toString(), "Delete certificate alpha-cert?");
    s_click(s_item("popupButton_Cancel"));
    ASSERT_TRUE(s_wait([&]() { return !s_opened(confirm); }));
    EXPECT_TRUE(QFile::exists(walletDir + "/alpha-cert.vcert"));
    s_click(s_item("certRow_alpha-cert"));
    s_click(s_item("certDeleteButton"));
    ASSERT_TRUE(s_wait([&]() { return s_opened(confirm); }));
    s_click(s_item("popupButton_Delete"));
    ASSERT_TRUE(s_wait([&]() { return !s_certNames().contains("alpha-cert"); }, 10000));
    EXPECT_FALSE(QFile::exists(walletDir + "/alpha-cert.vcert"));
    EXPECT_TRUE(QFile::exists(walletDir + "/beta-cert.vcert"));

    s_shot("certificates-list");

    // Import without a node of ours goes straight to the wallet; a listed name is refused.
    QTemporaryDir outside;
    const QString picked = outside.filePath("imported-cert.vcert");
    ASSERT_TRUE(QFile::copy(walletDir + "/beta-cert.vcert", picked));
    QMetaObject::invokeMethod(s_find("certificatesTab"), "startImport",
                              Q_ARG(QVariant, QUrl::fromLocalFile(picked).toString()));
    ASSERT_TRUE(s_wait([]() { return s_certNames().contains("imported-cert"); }, 10000));
    EXPECT_TRUE(QFile::exists(walletDir + "/imported-cert.vcert"));
    QMetaObject::invokeMethod(s_find("certificatesTab"), "startImport",
                              Q_ARG(QVariant, QUrl::fromLocalFile(picked).toString()));
    ASSERT_TRUE(s_wait([&]() { return s_opened(message); }));
    EXPECT_EQ(message->property("text").toString(), "Certificate name already exists");
    QMetaObject::invokeMethod(message, "close");
    ASSERT_TRUE(s_wait([&]() { return !s_opened(message); }));

    // Local mode offers all seven filters and goes back to "all".
    const QString nodeRoot =
        QDir::cleanPath(QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::CONFIG_PATH) + "/..");
    ZyrFakeInstall install(nodeRoot, shell.node->rpcPort(), shell.node->notifyPort());
    shell.node->allowUnknownCommands();
    shell.app->setNodeMode(0);
    s_closeShellPopups();
    ASSERT_TRUE(s_wait([&]() { return filter->property("count").toInt() == 7; }));
    EXPECT_EQ(s_certModel()->property("filterType").toString(), "all");
    EXPECT_EQ(s_find("certFilterName")->property("text").toString(), "All");

    // With a node of ours, an import asks where to; "Cancel" imports nothing.
    ASSERT_TRUE(s_wait([&]() {
        shell.app->modulesController()->isNodeInastalledUpdate();
        return shell.app->modulesController()->isNodeInstalled();
    }, 10000));
    const QString second = outside.filePath("second-cert.vcert");
    ASSERT_TRUE(QFile::copy(picked, second));
    QMetaObject::invokeMethod(s_find("certificatesTab"), "startImport",
                              Q_ARG(QVariant, QUrl::fromLocalFile(second).toString()));
    QObject* importPopup = s_find("certImportPopup");
    ASSERT_TRUE(s_wait([&]() { return s_opened(importPopup); }));
    EXPECT_TRUE(importPopup->property("text").toString().endsWith("File: second-cert.vcert"));
    EXPECT_EQ(importPopup->property("buttons").toStringList(),
              (QStringList{"Import to Node", "Import to Wallet", "Cancel"}));
    s_click(s_item("popupButton_Cancel"));
    ASSERT_TRUE(s_wait([&]() { return !s_opened(importPopup); }));
    QTest::qWait(300);
    EXPECT_FALSE(s_certNames().contains("second-cert"));
    EXPECT_FALSE(QFile::exists(walletDir + "/second-cert.vcert"));
    s_click(s_item("certCreateButton"));
    ASSERT_TRUE(s_wait([]() { return s_item("certStorageCombo") != nullptr && s_item("certStorageCombo")->isVisible(); }));
    // The form takes the keyboard in its title field.
    EXPECT_TRUE(s_wait([]() { return s_window()->activeFocusItem() == s_item("certTitleField"); }))
        << (s_window()->activeFocusItem() ? s_window()->activeFocusItem()->objectName().toStdString() : "none");
    s_click(s_item("certCreateClose"));

    // The Console's input takes the keyboard when its tab opens, and keeps it on Tab (no
    // Enter lands on the menu).
    s_click(s_item("menuTab_Console"));
    ASSERT_TRUE(s_wait([]() { return s_item("consoleInput") && s_item("consoleInput")->hasActiveFocus(); }, 10000))
        << (s_window()->activeFocusItem() ? s_window()->activeFocusItem()->objectName().toStdString() : "none");
    QTest::keyClick(s_window(), Qt::Key_Tab);
    EXPECT_TRUE(s_item("consoleInput")->hasActiveFocus());
    QTest::keyClick(s_window(), Qt::Key_Return);
    EXPECT_EQ(s_find("horizontalMainWindow")->property("currentTag").toString(), "Console");
    s_click(s_item("menuTab_Certificates"));
    ASSERT_TRUE(s_wait([]() { return s_item("certificatesTab") != nullptr; }));
    shell.app->setNodeMode(2);
    s_closeShellPopups();
    s_click(s_item("menuTab_Settings"));
    ASSERT_TRUE(s_wait([]() { return s_item("certificatesTab") == nullptr; }));
    EXPECT_FALSE(s_certModule()->property("statusProcessing").toBool());
}

TEST(ShellWindowTest, LogsScreenShowsTheWalletLogByDayPausesOnSelectionAndExports)
{
    Shell& shell = s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    s_closeShellPopups();
    shell.app->setNodeMode(1);
    // The wallet's log as the logger writes it: yesterday's lines, then today's, one not a row.
    const QString logDir = Zyr::WalletDefines::WalletStorage::LOG_PATH;
    ASSERT_TRUE(QDir().mkpath(logDir));
    const QString logFile = logDir + "/Vorteline-WalletGUI_" + QDate::currentDate().toString("dd-MM-yyyy") + ".log";
    {
        QFile f(logFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QString y = QDate::currentDate().addDays(-1).toString("MM/dd/yy"), t = QDate::currentDate().toString("MM/dd/yy");
        f.write(QString("[%1-23:59:58] [WRN] [net] Dunmoor peer slow\n"
                        "[%2-10:00:00] [INF] [wallet] Started\n"
                        "[%2-10:00:00] [DBG] App: not a row\n"
                        "[%2-10:00:01] [ERR] [chain] ZORB transfer refused\n").arg(y, t).toUtf8());
    }
    s_click(s_item("menuTab_Logs"));
    ASSERT_TRUE(s_wait([]() { return s_item("logsTab") != nullptr && s_item("logsRow_0") != nullptr; }, 10000));
    QObject* logs = s_gui()->qmlEngine()->rootContext()->contextProperty("logsModule").value<QObject*>();
    ASSERT_TRUE(logs);
    EXPECT_TRUE(logs->property("statusProcessing").toBool());

    // Remote mode: only the wallet log; the running wallet's own lines are today's rows.
    EXPECT_EQ(s_find("logsKindTabs")->property("count").toInt(), 1);
    EXPECT_EQ(s_find("logsKindTab_GUI")->property("text").toString(), "Wallet logs");
    EXPECT_FALSE(s_find("logsKindTab_Node"));
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    ASSERT_TRUE(s_wait([&]() { return s_find("logsSection_" + today) != nullptr; }));
    EXPECT_EQ(s_find("logsSection_" + today)->property("text").toString(), "Today");
    const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
    ASSERT_TRUE(s_wait([&]() { return s_find("logsSection_" + yesterday) != nullptr; }));
    EXPECT_EQ(s_find("logsSection_" + yesterday)->property("text").toString(), "Yesterday");
    QString line; // what the copy button of row 1 copies
    QMetaObject::invokeMethod(logs, "getLineText", Q_RETURN_ARG(QString, line), Q_ARG(qlonglong, 1));
    EXPECT_EQ(line, today + " 10:00:00 INF wallet Started");
    EXPECT_EQ(s_find("historyTitle")->property("text").toString(), "Command History");
    EXPECT_TRUE(s_find("historySubtitle")->property("text").toString().startsWith("Recent command executions ("));
    EXPECT_EQ(s_find("historyEmpty")->property("text").toString(), "No command history yet");
    s_shot("logs-tab");
    {  // following an idle log draws nothing: no animation or busy sign runs on the page
        QQuickItem* tab = s_item("logsTab");
        ASSERT_TRUE(tab);
        EXPECT_TRUE(logs->property("flagLogUpdate").toBool()) << "the page follows the log";
        QList<QObject*> objects = tab->findChildren<QObject*>();
        QList<QQuickItem*> pending{tab};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeLast();
            objects << item;
            pending << item->childItems();
        }
        QStringList running;
        for (QObject* o : std::as_const(objects)) {
            const QString kind = QString::fromLatin1(o->metaObject()->className());
            const bool moving = kind.contains("Animat") || kind.contains("BusyIndicator");
            if (moving && o->property("running").toBool() && (!qobject_cast<QQuickItem*>(o) || qobject_cast<QQuickItem*>(o)->isVisible()))
            {
                QString chain = kind;
                for (QObject* up = o->parent(); up && up != tab; up = up->parent())
                    chain += QStringLiteral(" < ") + QString::fromLatin1(up->metaObject()->className()) + QStringLiteral(":") + up->objectName();
                running << chain;
            }
        }
        EXPECT_TRUE(running.isEmpty()) << running.join(", ").toStdString();
    }
    {  // the right-hand panel keeps off the window's edge and the networks bar
        QQuickItem* panel = s_item("logsRightPanel");
        ASSERT_TRUE(panel);
        const QPointF corner = panel->mapToScene(QPointF(panel->width(), panel->height()));
        EXPECT_LE(corner.x(), s_window()->width() - 8);
        ASSERT_TRUE(s_item("networksPanel"));
        EXPECT_LE(corner.y(), s_item("networksPanel")->mapToScene(QPointF(0, 0)).y() - 8);
    }

    // A selected row pauses the rereads and offers a copy; clicking it again resumes them.
    EXPECT_TRUE(logs->property("flagLogUpdate").toBool());
    s_click(s_item("logsRow_0"));
    EXPECT_FALSE(logs->property("flagLogUpdate").toBool());
    EXPECT_TRUE(s_item("logsCopyButton") && s_item("logsCopyButton")->isVisible());
    if (QQuickItem* copy = s_item("logsCopyButton")) {
        // The shared copy button, with a drawn sign (the fonts here have no copy glyph).
        QString first;
        QMetaObject::invokeMethod(logs, "getLineText", Q_RETURN_ARG(QString, first), Q_ARG(qlonglong, 0));
        EXPECT_EQ(copy->property("textToCopy").toString(), first);
        auto* sign = copy->property("contentItem").value<QQuickItem*>();
        EXPECT_TRUE(sign && sign->objectName() == "copyButtonSign");
    }
    s_shot("logs-row-selected");
    s_click(s_item("logsRow_0"));
    EXPECT_TRUE(logs->property("flagLogUpdate").toBool());

    // The export popup: wallet logs only; "out" with the log filter becomes out.log.
    QObject* popup = s_find("logsExportPopup");
    s_click(s_item("logsExportButton"));
    ASSERT_TRUE(s_wait([&]() { return s_opened(popup); }));
    EXPECT_EQ(s_find("exportKindList")->property("count").toInt(), 1);
    // A card of its own, opaque, under its text (the log lines never show through), and
    // the keyboard on "Export failure logs", where Enter goes on to the save dialog.
    auto* card = popup->property("background").value<QQuickItem*>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->objectName(), "exportBackground");
    EXPECT_EQ(card->property("color").value<QColor>().alpha(), 255);
    auto* title = qobject_cast<QQuickItem*>(s_find("exportTitle"));
    ASSERT_TRUE(title);
    const QRectF titleBox = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
    EXPECT_TRUE(card->mapRectToScene(QRectF(0, 0, card->width(), card->height())).contains(titleBox));
    EXPECT_TRUE(s_wait([]() {
        return s_window()->activeFocusItem() && s_window()->activeFocusItem()->objectName() == "exportConfirm";
    }));
    s_shot("logs-export-popup");
    {
        QObject* files = s_find("logsSaveDialogFiles");
        ASSERT_TRUE(files);
        QTest::keyClick(s_window(), Qt::Key_Return);
        ASSERT_TRUE(s_wait([&]() { return s_opened(files); }));
        QMetaObject::invokeMethod(files, "close");
        ASSERT_TRUE(s_wait([&]() { return !s_opened(files); }));
        EXPECT_TRUE(s_opened(popup));
    }
    QVariant path;
    QTemporaryDir target;
    QMetaObject::invokeMethod(popup, "targetPath", Q_RETURN_ARG(QVariant, path),
                              Q_ARG(QVariant, QUrl::fromLocalFile(target.filePath("out")).toString()), Q_ARG(QVariant, 1));
    EXPECT_EQ(path.toString(), target.filePath("out.log"));
    QMetaObject::invokeMethod(popup, "targetPath", Q_RETURN_ARG(QVariant, path),
                              Q_ARG(QVariant, "file:///tmp/a.b/out.txt"), Q_ARG(QVariant, 1));
    EXPECT_EQ(path.toString(), "/tmp/a.b/out.log");
    QMetaObject::invokeMethod(popup, "exportTo", Q_ARG(QVariant, QUrl::fromLocalFile(target.filePath("out")).toString()),
                              Q_ARG(QVariant, 1));
    ASSERT_TRUE(s_wait([&]() { return !s_opened(popup); }, 10000));
    EXPECT_TRUE(QFileInfo(target.filePath("out.log")).size() > 0);

    shell.app->setNodeMode(2);
    s_closeShellPopups();
    s_click(s_item("menuTab_Settings"));
    ASSERT_TRUE(s_wait([]() { return s_item("logsTab") == nullptr; }));
    EXPECT_FALSE(logs->property("statusProcessing").toBool());
    QFile::remove(logFile);
}

// The Diagnostics tab in local mode against the diagnostic-tool and telemetry stand-ins.
TEST(ShellWindowTest, DiagnosticsScreenShowsLocalAndTrackedNodesFigures)
{
    Shell& shell = s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    ZyrFakeDiagTool tool;
    tool.close(); // not running yet
    ZyrFakeUpdateServer telemetry;
    telemetry.setRoute(ZyrDiagTelemetry::kKeysPath, 200, {}, R"(["0A:1B:2C:3D:4E:5F","0A:1B:2C:3D:4E:60"])");
    telemetry.setRoute(ZyrDiagTelemetry::kViewPath, 200, {},
                       R"([{"mac":"0A:1B:2C:3D:4E:5F","system":{"mac":"0A:1B:2C:3D:4E:5F","name":"Dunmoor-7",
                            "CPU":{"load":"45"},"memory":{"load":"85","total":"16777216","free":"blocked"},
                            "time_update_unix":1765792801,"uptime":"25:01:01"},
                            "process":{"status":"Online","version":"5.3.1","memory_use":12,"DB_size":"1048576",
                            "chain_size":"2048","log_size":"512","uptime":"10:00:00"}}])");
    ZyrDiagtoolConnectCotroller::setPortForTests(tool.port());
    ZyrDiagtoolConnectCotroller::setReconnectMsForTests(300);
    ZyrDiagTelemetry::setAddress(telemetry.base());
    shell.app->setNodeMode(0);
    s_closeShellPopups();

    s_click(s_item("menuTab_Diagnostics"));
    ASSERT_TRUE(s_wait([]() { return s_item("diagnosticsTab") != nullptr; }, 10000));
    QObject* diag = s_gui()->qmlEngine()->rootContext()->contextProperty("diagnosticsModule").value<QObject*>();
    ASSERT_TRUE(diag);
    EXPECT_TRUE(diag->property("statusProcessing").toBool());
    EXPECT_EQ(s_find("diagLoadingText")->property("text").toString(),
              "The node's diagnostic tool on this computer does not answer. The wallet keeps trying; check that the "
              "tool is installed and running.");

    // The tool starts: the link comes up by itself, then its first report loads the screen.
    tool.listen();
    ASSERT_TRUE(tool.waitClients(1, 10000));
    ASSERT_TRUE(s_wait([&]() { return diag->property("socketConnectStatus").toBool(); }));
    EXPECT_EQ(s_find("diagLoadingText")->property("text").toString(), "Diagnostic data is loading...");
    tool.send({R"({"system":{"mac":"0E:00:00:00:00:05","CPU":{"load":"23"},"memory":{"load":"61","total":8388608,"free":"4194304"},)",
               R"("uptime":"01:00:00"},"process":{"uptime":"00:30:00","status":"Online","DB_size":"1024"}})"});
    ASSERT_TRUE(s_wait([&]() { return diag->property("dataIsLoad").toBool(); }));
    EXPECT_EQ(s_find("diagTitle")->property("text").toString(), "Diagnostics");
    EXPECT_EQ(s_find("diagHeaderCpu")->property("text").toString(), "CPU load: 23 %");
    EXPECT_EQ(s_find("diagHeaderNodeUptime")->property("text").toString(), "Node uptime: 00:30:00");
    EXPECT_EQ(s_find("diagLinkIndicator")->property("tip").toString(), "Diagtool is connected. Data sharing is in progress.");
    // In an 800-pixel window the header's figures wrap instead of running under the nodes
    // panel; the page's controls stay below them.
    {
        QQuickWindow* w = s_window();
        const QSize before = w->size();
        w->resize(800, 600);
        QQuickItem* header = s_item("diagTopPanel");
        QQuickItem* dot = s_item("diagLinkIndicator");
        QQuickItem* more = s_item("diagMoreButton");
        ASSERT_TRUE(header && dot && more);
        EXPECT_TRUE(s_wait([&] {
            const QRectF d = dot->mapRectToItem(header, QRectF(0, 0, dot->width(), dot->height()));
            return w->width() == 800 && d.right() <= header->width() + 0.5;
        })) << "the link dot runs past the header";
        const QRectF d = dot->mapRectToItem(nullptr, QRectF(0, 0, dot->width(), dot->height()));
        const QRectF m = more->mapRectToItem(nullptr, QRectF(0, 0, more->width(), more->height()));
        EXPECT_LE(d.bottom(), m.top() + 0.5) << "the figures run into the More button";
        // The screen's own heading is never larger than the page's title.
        QObject* pageTitle = s_item("page_Diagnostics") ? s_item("page_Diagnostics")->findChild<QObject*>("pageTitle") : nullptr;
        ASSERT_TRUE(pageTitle);
        EXPECT_LE(s_find("diagTitle")->property("font").value<QFont>().pixelSize(),
                  pageTitle->property("font").value<QFont>().pixelSize());
        w->resize(before);
    }
    s_click(s_item("diagMoreButton"));
    ASSERT_TRUE(s_wait([&]() { return s_opened(s_find("diagInfoPopup")); }));
    ASSERT_TRUE(s_wait([&]() { return s_find("diagInfoMemory_value") != nullptr; }));
    EXPECT_EQ(s_find("diagInfoMemory_value")->property("text").toString(), "8.00 GB");
    // Escape closes it, and "More" is off again.
    QTest::keyClick(s_window(), Qt::Key_Escape);
    EXPECT_TRUE(s_wait([&]() { return !s_opened(s_find("diagInfoPopup")); })) << "Escape left the figures open";
    EXPECT_FALSE(s_find("diagMoreButton")->property("checked").toBool());
    QMetaObject::invokeMethod(s_find("diagInfoPopup"), "close");

    // A report without the CPU figure, the status in lower case and the node's memory both as
    // a share and as a size: no bare "CPU load: %", the status in green, the memory once.
    tool.send({R"({"system":{"mac":"0E:00:00:00:00:05","memory":{"load":"61","total":8388608,"free":"4194304"},"uptime":"01:00:00"},)",
               R"("process":{"uptime":"00:31:00","status":"online","memory_use":"3","memory_use_value":"292.97 MB"}})"});
    ASSERT_TRUE(s_wait([]() { return s_find("diagHeaderNodeUptime")->property("text").toString() == "Node uptime: 00:31:00"; }));
    EXPECT_FALSE(s_item("diagHeaderCpu")->isVisible());
    EXPECT_TRUE(s_item("diagHeaderMemory")->isVisible());
    s_click(s_item("diagMoreButton"));
    ASSERT_TRUE(s_wait([&]() { return s_opened(s_find("diagInfoPopup")); }));
    ASSERT_TRUE(s_wait([&]() { return s_find("diagInfoRss_value") != nullptr; }));
    EXPECT_FALSE(s_find("diagInfoRss_value")->property("text").toString().isEmpty());
    EXPECT_FALSE(s_item("diagInfoCpu")->isVisible());
    {
        int rssRows = 0;
        std::function<void(QQuickItem*)> count = [&](QQuickItem* item) {
            if (!item->isVisible())
                return;
            rssRows += item->property("text").toString() == "Node RSS: ";
            for (QQuickItem* child : item->childItems())
                count(child);
        };
        count(s_window()->contentItem());
        EXPECT_EQ(rssRows, 1);
    }
    s_shot("diag-info-popup");
    QMetaObject::invokeMethod(s_find("diagInfoPopup"), "close");
    ASSERT_TRUE(s_wait([&]() { return !s_opened(s_find("diagInfoPopup")); }));

    // Track an available node: its card shows the telemetry figures.
    ASSERT_TRUE(s_wait([&]() { return s_item("allNodesRow_1") != nullptr; }, 10000));
    EXPECT_EQ(s_find("allNodesTitle")->property("text").toString(), "Available nodes (2)");
    EXPECT_EQ(s_find("allNodesRow_0")->property("text").toString(), "0A:1B:2C:3D:4E:5F");
    s_click(s_item("allNodesRowButton_0"));
    ASSERT_TRUE(s_wait([&]() { return s_item("diagCard_0") != nullptr; }, 10000));
    EXPECT_EQ(s_find("trackedNodesTitle")->property("text").toString(), "Tracked nodes (1)");
    EXPECT_EQ(s_find("trackedNodesRow_0")->property("text").toString(), "0A:1B:2C:3D:4E:5F");
    ASSERT_TRUE(s_wait([&]() { return s_find("allNodesTitle")->property("text").toString() == "Available nodes (1)"; }));
    EXPECT_EQ(s_find("diagCardTitle_0")->property("text").toString(), "Dunmoor-7");
    EXPECT_EQ(s_find("diagCardDb_0_value")->property("text").toString(), "1.00 GB");
    EXPECT_EQ(s_find("diagCardStatus_0_value")->property("color").value<QColor>(), QColor("#3ecf6e"));
    QObject* bar = s_find("diagCardCpu_0_bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->property("fillColor").value<QColor>(), QColor("#ff9f1c")); // 45: orange
    for (const auto& [value, color] : {std::pair{39, "#3ecf6e"}, {40, "#ff9f1c"}, {79, "#ff9f1c"}, {80, "#ff5f5f"}}) {
        QVariant c;
        QMetaObject::invokeMethod(bar, "barColor", Q_RETURN_ARG(QVariant, c), Q_ARG(QVariant, value));
        EXPECT_EQ(c.value<QColor>(), QColor(color)) << value;
    }
    // A click on the header folds the card.
    s_click(s_item("diagCardHeader_0"));
    EXPECT_FALSE(s_item("diagCardBody_0")->isVisible());
    s_click(s_item("diagCardHeader_0"));
    EXPECT_TRUE(s_item("diagCardBody_0")->isVisible());

    // Typing in a search field filters its block, letter case aside.
    QQuickItem* search = s_item("allNodesSearch");
    s_click(search);
    for (const char c : std::string("4e:6"))
        QTest::keyClick(s_window(), c);
    ASSERT_TRUE(s_wait([&]() { return s_find("allNodesRow_0") && s_find("allNodesRow_0")->property("text") == "0A:1B:2C:3D:4E:60"; }));
    s_shot("diag");

    // The send-data switch is the module's choice and reaches the tool.
    s_click(s_item("diagSendSwitch"));
    ASSERT_TRUE(s_wait([&]() { return diag->property("flagSendData").toBool(); }));
    ASSERT_TRUE(s_wait([&]() { return tool.records().contains(QJsonObject{{"send_data_flag", true}}); }));
    s_click(s_item("diagSendSwitch"));
    ASSERT_TRUE(s_wait([&]() { return !diag->property("flagSendData").toBool(); }));

    // Stop tracking: the card goes.
    s_click(s_item("trackedNodesRowButton_0"));
    ASSERT_TRUE(s_wait([&]() { return s_item("diagCard_0") == nullptr; }, 10000));

    shell.app->setNodeMode(2);
    s_closeShellPopups();
    s_click(s_item("menuTab_Settings"));
    ASSERT_TRUE(s_wait([]() { return s_item("diagnosticsTab") == nullptr; }));
    EXPECT_FALSE(diag->property("statusProcessing").toBool());
    ASSERT_TRUE(s_wait([&]() { return tool.clients() == 0; }));
    ZyrDiagtoolConnectCotroller::setPortForTests(0);
    ZyrDiagtoolConnectCotroller::setReconnectMsForTests(0);
    ZyrDiagTelemetry::setAddress({});
}

namespace {

// The dApps page's download panel filled as the module reports one running transfer.
void s_reportDownload(QObject* dapps, bool done, const QString& status)
{
    QMetaObject::invokeMethod(dapps, "rcvProgressDownload", Q_ARG(bool, done), Q_ARG(QString, status),
                              Q_ARG(QString, "42.50"), Q_ARG(QString, "game.zip"), Q_ARG(QString, "4.25 MB"),
                              Q_ARG(QString, "10.00 MB"), Q_ARG(QString, "1m 5s"), Q_ARG(QString, "90.00 KB/S"));
}

QString s_text(const QString& name)
{
    QObject* o = s_find(name);
    return o ? o->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

// The wallet's local Web3 server listens on a fixed port; when another process on the machine
// holds it (parallel test runs), "Web3 Start Failed" opens over the page whenever the server's
// start gives up and takes the clicks meant for the page. These tests are not about it: the
// layout's main window is told it was dismissed, and a popup already open is closed.
void s_quietWeb3StartError(const QString& layout)
{
    if (QObject* main = s_find(layout))
        main->setProperty("web3ErrorDismissed", true);
    if (QObject* popup = s_find("web3ErrorPopup"); s_opened(popup))
        QMetaObject::invokeMethod(popup, "close");
    s_wait([]() { return !s_opened(s_find("web3ErrorPopup")); });
}

// The page stack has finished its change of page: while it moves (the compact layout fades
// pages for 300 ms) it takes no clicks.
bool s_pageSettled()
{
    QObject* stack = s_find("pageStack");
    return stack && !stack->property("busy").toBool();
}

// Run on the offered game.zip: the menu's Run (labelled `runLabel` in the layout) downloads
// it from the stand-in (cut midway, so the second request continues it), unpacks it and
// activates "game".
void s_runOfferedGame(const QString& dapps, const QString& runLabel)
{
    s_click(s_item("dappsRowMenu_game.zip"));
    ASSERT_TRUE(s_wait([]() { return s_opened(s_find("dappsSettingsMenu")); }));
    // The menu's items exist only while it is open: a closed popup leaves the window's tree.
    for (const char* item : {"dappsMenuRun", "dappsMenuStop", "dappsMenuDelete"})
        ASSERT_TRUE(s_find(QLatin1String(item))) << item;
    EXPECT_EQ(s_find("dappsMenuRun")->property("text").toString(), runLabel);
    EXPECT_FALSE(s_find("dappsMenuDelete")->property("enabled").toBool());  // only offered: nothing to delete
    EXPECT_FALSE(s_find("dappsMenuStop")->property("enabled").toBool());
    s_press("dappsMenuRun");
    ASSERT_TRUE(s_wait([]() { return s_item("dappsRow_game") != nullptr; }, 15000));
    EXPECT_EQ(s_text("dappsRowStatus_game"), "Activated");
    EXPECT_FALSE(s_item("dappsRow_game.zip"));
    EXPECT_TRUE(QFileInfo(dapps + "/game/game.qml").isFile());
}

// Delete: the archive and the folder go, and the repository's game.zip is offered again.
void s_deleteGame(const QString& dapps)
{
    s_click(s_item("dappsRowMenu_game"));
    ASSERT_TRUE(s_wait([]() { return s_opened(s_find("dappsSettingsMenu")); }));
    ASSERT_TRUE(s_find("dappsMenuRun"));
    EXPECT_FALSE(s_find("dappsMenuRun")->property("enabled").toBool());
    s_press("dappsMenuDelete");
    ASSERT_TRUE(s_wait([]() { return s_item("dappsRow_game") == nullptr && s_item("dappsRow_game.zip"); }, 10000));
    EXPECT_FALSE(QFileInfo::exists(dapps + "/game"));
    EXPECT_FALSE(QFileInfo::exists(dapps + "/download/game.zip"));
}

// "+" with an archive holding only "solo/solo.qml" (no folder entries): it is listed; then an
// archive with an entry outside its folder: the page says why it was not installed.
void s_addArchivesOnThePage(QObject* module, const QString& dapps, const QString& layout)
{
    QTemporaryDir tmp;
    using namespace zyrtest;
    QFile solo(tmp.filePath("solo.zip"));
    ASSERT_TRUE(solo.open(QIODevice::WriteOnly));
    solo.write(buildZip({{"solo/solo.qml", "import QtQuick\nRectangle { objectName: \"soloRoot\" }\n"}}));
    solo.close();
    QFile stray(tmp.filePath("stray.zip"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write(buildZip({{"stray/stray.qml", "Item {}"}, {"other/x.qml", "Item {}"}}));
    stray.close();
    {
        // The wallet's own picker in both layouts, by keyboard: the list has the focus, Enter
        // takes the first row (solo.zip); each row's size and date stand below its name, apart.
        s_click(s_item("dappsAddButton"));
        QObject* picker = s_find("dappsAddPicker");
        ASSERT_TRUE(picker);
        ASSERT_TRUE(s_wait([&]() { return s_opened(picker); }));
        picker->setProperty("currentFolder", QUrl::fromLocalFile(tmp.path()));
        ASSERT_TRUE(s_wait([]() { return s_item("dappsAddPickerEntry_solo.zip") && s_item("dappsAddPickerEntry_stray.zip"); }));
        QQuickItem* entry = s_item("dappsAddPickerEntry_solo.zip");
        QQuickItem* name = entry->findChild<QQuickItem*>("pickerEntryName");
        QQuickItem* details = entry->findChild<QQuickItem*>("pickerEntryDetails");
        ASSERT_TRUE(name && details);
        EXPECT_GE(details->mapToScene(QPointF(0, 0)).y(), name->mapToScene(QPointF(0, name->height())).y());
        EXPECT_TRUE(details->property("text").toString().contains("·"));
        EXPECT_TRUE(s_item("dappsAddPickerEntries")->hasActiveFocus());
        s_shot("dapps-add-picker-" + layout);
        QTest::keyClick(s_window(), Qt::Key_Return);
        ASSERT_TRUE(s_wait([&]() { return !s_opened(picker); }));
    }
    ASSERT_TRUE(s_wait([]() { return s_item("dappsRow_solo") != nullptr; }, 10000));
    EXPECT_FALSE(s_item("dappsRefusal")->isVisible());
    EXPECT_TRUE(QFileInfo(dapps + "/solo/solo.qml").isFile());
    QMetaObject::invokeMethod(module, "addLocalPlugin", Q_ARG(QVariant, QUrl::fromLocalFile(stray.fileName()).toString()));
    ASSERT_TRUE(s_wait([]() { return s_item("dappsRefusal")->isVisible(); }));
    EXPECT_EQ(s_text("dappsRefusalText"),
              "stray.zip was not installed: The archive holds \"other/x.qml\" outside the folder \"stray/\": every entry "
              "of the dApp stray must lie under stray/.");
    s_shot("dapps-refusal-" + layout);
    s_click(s_item("dappsRefusalClose"));
    ASSERT_TRUE(s_wait([]() { return !s_item("dappsRefusal")->isVisible(); }));
    QMetaObject::invokeMethod(module, "deletePlugin", Q_ARG(QString, "solo"));
    ASSERT_TRUE(s_wait([]() { return s_item("dappsRow_solo") == nullptr; }, 10000));
}

}  // namespace

// The dApps page of both layouts against the update-server stand-in as the dApps repository.
TEST(ShellWindowTest, DappsScreensRunDownloadsActivatesAndDeleteOffersItAgain)
{
    Shell& shell = s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    s_closeShellPopups();
    shell.app->setNodeMode(2);
    s_closeShellPopups();
    s_quietWeb3StartError("horizontalMainWindow");

    ZyrFakeUpdateServer repo;
    using namespace zyrtest;
    const QByteArray game =
        buildZip({dirEntry("game/"), {"game/game.qml", "import QtQuick\nRectangle { objectName: \"gameRoot\"; color: \"teal\" }\n"}});
    repo.setRoute("/wallet/", 200, {}, "<html><body><a href=\"game.zip\">game.zip</a> game.zip</body></html>");
    repo.setFile("/wallet/game.zip", game, true, int(game.size() / 2 + 1));
    // The repository for this test only, set in the module, not in the environment: the
    // application's worker threads read the environment meanwhile.
    DApps::ZyrModuledApps::setRepositoryAddress(repo.base());
    const auto configuredRepository = qScopeGuard([]() { DApps::ZyrModuledApps::setRepositoryAddress({}); });
    const QString dapps = QDir::fromNativeSeparators(Zyr::WalletDefines::DApps::PLUGINS_PATH);
    QDir(dapps + "/game").removeRecursively();
    QFile::remove(dapps + "/download/game.zip");
    QObject* module = s_gui()->qmlEngine()->rootContext()->contextProperty("dAppsModule").value<QObject*>();
    ASSERT_TRUE(module);
    // The page asks for the list only once the modules controller's start is done.
    ASSERT_TRUE(s_wait([&]() { return module->property("statusInit").toBool(); }, 15000));

    s_click(s_item("menuTab_dApps"));
    ASSERT_TRUE(s_wait([]() { return s_item("dappsTab") && s_item("dappsRow_game.zip"); }, 10000));
    EXPECT_TRUE(module->property("statusProcessing").toBool());
    EXPECT_FALSE(s_item("dappsLoading")->isVisible());
    EXPECT_EQ(s_text("dappsRowStatus_game.zip"), "Unactivated");
    EXPECT_TRUE(s_item("dappsHeaderSearch")->isVisible());
    EXPECT_FALSE(s_item("dappsSearchField")->isVisible());  // the desktop page has its search in the header
    for (const QString chip : {"Verified", "Unverified", "Both"})
        EXPECT_EQ(s_text("dappsFilter_" + chip), chip);
    EXPECT_TRUE(s_find("dappsFilter_Both")->property("selected").toBool());
    EXPECT_EQ(s_find("dappsWebCard_0")->findChild<QObject*>("webDappName")->property("text").toString(), "Vorteline Bridge");
    EXPECT_EQ(s_find("dappsWebCard_1")->findChild<QObject*>("webDappName")->property("text").toString(), "Vorteline WebDex");

    // Only unverified dApps: none here.
    s_click(s_item("dappsFilter_Unverified"));
    ASSERT_TRUE(s_wait([]() { return s_item("dappsEmpty")->isVisible(); }));
    EXPECT_EQ(s_text("dappsEmpty"), "No native dApps installed");
    EXPECT_FALSE(s_item("dappsRow_game.zip"));
    s_click(s_item("dappsFilter_Both"));
    ASSERT_TRUE(s_wait([]() { return s_item("dappsRow_game.zip") != nullptr; }));
    s_shot("dapps-tab-horizontal");

    // The download panel as a running transfer fills it, then gone once it is over.
    s_reportDownload(module, false, "Connected");
    ASSERT_TRUE(s_wait([]() { return s_item("dappsDownloadPanel")->isVisible(); }));
    EXPECT_EQ(s_text("dappsDownloadTitle"), "Activating dApp");
    EXPECT_EQ(s_text("dappsDownloadName"), "game.zip");
    EXPECT_EQ(s_text("dappsDownloadPercent"), "42.50 %");
    EXPECT_EQ(s_text("dappsDownloadTotal"), "10.00 MB");
    EXPECT_EQ(s_text("dappsDownloadSpeed"), "90.00 KB/S");
    EXPECT_EQ(s_text("dappsDownloadDownloaded"), "4.25 MB");
    EXPECT_EQ(s_text("dappsDownloadTime"), "1m 5s");
    EXPECT_EQ(s_text("dappsDownloadStatus"), "Connected");
    s_shot("dapps-download-horizontal");
    s_reportDownload(module, false, "Error. Reconnecting");
    EXPECT_EQ(s_find("dappsDownloadStatus")->property("color").value<QColor>(), QColor("#ff5f5f"));
    s_reportDownload(module, true, "Connected");
    ASSERT_TRUE(s_wait([]() { return !s_item("dappsDownloadPanel")->isVisible(); }));

    s_runOfferedGame(dapps, "Activate dApp");
    bool resumed = false;
    for (const auto& r : repo.records())
        resumed |= r.toObject().value("path").toString() == "/wallet/game.zip" &&
                   r.toObject().value("headers").toObject().value("range").toString().startsWith("bytes=");
    EXPECT_TRUE(resumed);
    ASSERT_TRUE(s_wait([]() { return s_item("menuTab_Plugin_game") != nullptr; }));  // an activated dApp is a menu tab
    // Its menu entry runs it on a page of its own, titled with its name.
    s_click(s_item("menuTab_Plugin_game"));
    ASSERT_TRUE(s_wait([]() { return s_item("page_Plugin") && s_find("gameRoot") && s_pageSettled(); }, 10000));
    EXPECT_EQ(s_text("pageTitle"), "game");
    EXPECT_FALSE(s_item("pluginPageError")->isVisible());
    s_shot("dapps-native-page-horizontal");
    // So does a click on its row on the dApps page (once the page's list has come: the rows
    // are made again when it does).
    auto dappsPageLoaded = [module]() {
        return module->property("dataIsLoad").toBool() && s_item("dappsRow_game") && !s_find("gameRoot") && s_pageSettled();
    };
    s_click(s_item("menuTab_dApps"));
    ASSERT_TRUE(s_wait(dappsPageLoaded, 10000));
    s_click(s_item("dappsRow_game"));
    ASSERT_TRUE(s_wait([]() { return s_item("page_Plugin") && s_find("gameRoot"); }, 10000));
    s_click(s_item("menuTab_dApps"));
    ASSERT_TRUE(s_wait(dappsPageLoaded, 10000));
    s_deleteGame(dapps);
    ASSERT_TRUE(s_wait([]() { return s_item("menuTab_Plugin_game") == nullptr; }));
    s_addArchivesOnThePage(module, dapps, "horizontal");

    s_click(s_item("menuTab_Settings"));
    ASSERT_TRUE(s_wait([]() { return s_item("dappsTab") == nullptr; }));
    EXPECT_FALSE(module->property("statusProcessing").toBool());

    // The compact layout: the same page under "Web", its own search field and short labels.
    s_gui()->setGuiMode("vertical");
    ASSERT_TRUE(s_waitLayout("verticalMainWindow"));
    s_closeShellPopups();  // the compact layout asks the node mode at its start
    s_quietWeb3StartError("verticalMainWindow");
    s_click(s_item("verticalTab_Web"));
    ASSERT_TRUE(s_wait([]() { return s_item("dappsTab") && s_item("dappsRow_game.zip") && s_pageSettled(); }, 10000));
    EXPECT_EQ(s_text("dappsRowStatus_game.zip"), "Inactive");
    QQuickItem* search = s_item("dappsSearchField");
    ASSERT_TRUE(search && search->isVisible());
    search->setProperty("text", "ZZZ");
    ASSERT_TRUE(s_wait([]() { return s_item("dappsEmpty")->isVisible(); }));
    search->setProperty("text", "GAM");
    ASSERT_TRUE(s_wait([]() { return s_item("dappsRow_game.zip") != nullptr; }));
    s_shot("dapps-tab-vertical");
    s_reportDownload(module, false, "Connected");
    ASSERT_TRUE(s_wait([]() { return s_item("dappsDownloadPanel")->isVisible(); }));
    EXPECT_EQ(s_text("dappsDownloadTitle"), "Activating dApp");
    s_shot("dapps-download-vertical");
    s_click(s_item("dappsDownloadCancel"));
    ASSERT_TRUE(s_wait([]() { return !s_item("dappsDownloadPanel")->isVisible(); }));
    EXPECT_EQ(s_text("dappsDownloadPercent"), " 0%");  // cleared by the panel after the cancel

    search->setProperty("text", "");
    s_runOfferedGame(dapps, "Run");
    // A tap on the activated dApp runs it in the overlay.
    s_click(s_item("dappsRow_game"));
    ASSERT_TRUE(s_wait([]() { return s_item("nativeAppOverlay")->isVisible() && s_find("gameRoot"); }));
    EXPECT_EQ(s_text("nativeAppName"), "game");
    s_shot("dapps-native-overlay-vertical");
    s_click(s_item("nativeAppClose"));
    ASSERT_TRUE(s_wait([]() { return !s_item("nativeAppOverlay")->isVisible() && !s_find("gameRoot"); }));
    s_deleteGame(dapps);
    s_addArchivesOnThePage(module, dapps, "vertical");

    s_click(s_item("verticalTab_Settings"));
    ASSERT_TRUE(s_wait([]() { return s_item("dappsTab") == nullptr; }));
    EXPECT_FALSE(module->property("statusProcessing").toBool());
    s_gui()->setGuiMode("horizontal");
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
}

// --- The master-node screens, through the real module on the fake node and a stand-in local
// install: the first opening's node check finds the node among Dunmoor's validators and shows
// it as a master node; the form, the progress panel and both popups; the compact layout.
namespace {

QObject* s_masterNodeModule()
{
    return s_shell().app->modulesController()->getModule("nodeMasterModule");
}

QString s_textOf(const QString& name)
{
    QObject* o = s_find(name);
    return o ? o->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

}  // namespace

TEST(ShellWindowTest, MasterNodeScreensShowTheNodeFoundRegisterAndRemove)
{
    Shell& shell = s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    shell.node->allowUnknownCommands();
    const QString kAddr = QStringLiteral("AAAA::0000::0000::0001");
    const QString kTx = QStringLiteral("0x00000000000000000000000000000000000000000000000000000000000000EE");
    // Dunmoor's validator keys hold this node; the other networks' do not. The key list is
    // the first element of the result: QJsonArray{QJsonArray{...}} would be a copy of the
    // inner list to Clang 14 (a list of one element of the class itself), hence QJsonValue.
    shell.node->setFixture(QStringLiteral("srv_stake list keys -net Dunmoor"),
                           QJsonObject{{"result", QJsonArray{QJsonValue(QJsonArray{QJsonObject{
                                                      {"tx_hash", kTx},
                                                      {"pkey_hash", "0x00000000000000000000000000000000000000000000000000000000000000EF"},
                                                      {"node_addr", kAddr}, {"stake_value", "10.0"}}})}}});
    shell.node->setFixture(QStringLiteral("tx_history"),
                           QJsonObject{{"result", QJsonArray{QJsonObject{{"hash", kTx}, {"status", "ACCEPTED"},
                                                                         {"action", "stake"}, {"token_ticker", "ZORB"}}}}});

    const QString root = QDir::cleanPath(QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::CONFIG_PATH) + "/..");
    ZyrFakeInstall install(root, shell.node->rpcPort(), shell.node->notifyPort());
    ZyrNotifyController* notify = shell.app->serviceController()->getNotifyController();
    shell.app->setNodeMode(0);
    s_closeShellPopups();
    s_quietWeb3StartError("horizontalMainWindow");
    ASSERT_TRUE(s_wait([&]() { return notify->isConnected(); }, 15000));
    ASSERT_GE(shell.node->waitNotifyClients(1), 1);
    const QByteArray status = R"({"current_addr":"AAAA::0000::0000::0001","states":{"current":"NET_STATE_ONLINE","target":"NET_STATE_ONLINE"}})";
    shell.node->notify({R"({"class":"NetsInfo","networks":{"Dunmoor":)" + status + R"(,"Pravon":)" + status +
                        R"(,"Kelmar":)" + status + "}}" + QByteArray(1, '\0')});
    ZyrDataManager* data = shell.app->serviceController()->getDataManager();
    ASSERT_TRUE(s_wait([&]() { return data->getNetworkList() == QStringList{"Dunmoor", "Kelmar", "Pravon"}; }, 10000));

    QObject* module = s_masterNodeModule();
    ASSERT_TRUE(module);
    s_click(s_item("menuTab_Master Node"));
    ASSERT_TRUE(s_wait([]() { return s_item("masterNodeTab") != nullptr; }, 10000));
    EXPECT_TRUE(module->property("statusProcessing").toBool());

    // The first opening checks every network; Dunmoor's node becomes a stored master node.
    ASSERT_TRUE(s_wait([]() {
        QObject* icon = s_find("masterNodeTabIcon_Dunmoor");
        return icon && icon->property("kind").toString() == "master";
    }, 60000));
    s_click(s_item("masterNodeTab_Dunmoor"));
    ASSERT_TRUE(s_wait([]() { return s_item("masterNodeDetails") != nullptr; }));
    EXPECT_EQ(s_textOf("masterNodeValue_nodeAddress"), kAddr);
    EXPECT_EQ(s_find("masterNodeValidatorRow_blocks")->property("value").toString(), "1234");
    EXPECT_EQ(s_find("masterNodeValidatorRow_rewards")->property("value").toString(), "1.5 ZORB");
    EXPECT_FALSE(s_find("masterNodeRow_status"));
    EXPECT_TRUE(s_item("masterNodeUpdateButton")->isVisible());
    EXPECT_TRUE(s_item("masterNodeDelete")->isVisible());
    s_shot("master-node-details");

    // The remove popup names what goes and asks for the tick at every opening.
    s_click(s_item("masterNodeDelete"));
    QObject* remove = s_find("removeMasterNodePopup");
    ASSERT_TRUE(s_wait([&]() { return s_opened(remove); }));
    EXPECT_EQ(s_textOf("removeMasterNodeNetwork"), "Dunmoor");
    EXPECT_EQ(s_textOf("removeMasterNodeAddress"), kAddr);
    EXPECT_FALSE(s_find("removeMasterNodeConfirm")->property("enabled").toBool());
    s_click(s_item("removeMasterNodeSure"));
    EXPECT_TRUE(s_find("removeMasterNodeConfirm")->property("enabled").toBool());
    s_shot("master-node-remove-popup");
    s_click(s_item("removeMasterNodeClose"));
    ASSERT_TRUE(s_wait([&]() { return !s_opened(remove); }));
    s_click(s_item("masterNodeDelete"));
    ASSERT_TRUE(s_wait([&]() { return s_opened(remove); }));
    EXPECT_FALSE(s_find("removeMasterNodeSure")->property("checked").toBool());
    EXPECT_FALSE(s_find("removeMasterNodeConfirm")->property("enabled").toBool());
    s_click(s_item("removeMasterNodeClose"));
    ASSERT_TRUE(s_wait([&]() { return !s_opened(remove); }));

    // A master node missing at the last check: the tab's icon and the "Status:" row, which
    // opens the not-found popup.
    auto* mn = qobject_cast<ZyrModuleMasterNode*>(module);
    ASSERT_TRUE(mn);
    QVariantMap stored = mn->dataManager()->getMasterNode("Dunmoor");
    stored.insert("nodeNotFound", true);
    mn->dataManager()->setMasterNode("Dunmoor", stored);
    mn->updateModelByNetwork("Dunmoor");
    ASSERT_TRUE(s_wait([]() { return s_find("masterNodeTabIcon_Dunmoor")->property("kind").toString() == "notFound"; }));
    ASSERT_TRUE(s_wait([]() { return s_item("masterNodeValue_status") != nullptr; }));
    EXPECT_EQ(s_textOf("masterNodeValue_status"), "Master Node is not active");
    s_click(s_item("masterNodeValue_status"));
    QObject* notFound = s_find("masterNodeNotFoundPopup");
    ASSERT_TRUE(s_wait([&]() { return s_opened(notFound); }));
    EXPECT_EQ(s_textOf("masterNodeNotFoundTitle"), "Master Node Not Found");
    EXPECT_EQ(s_textOf("masterNodeNotFoundNetwork"), "Dunmoor");
    s_shot("master-node-not-found-popup");
    s_click(s_item("masterNodeNotFoundClose"));
    ASSERT_TRUE(s_wait([&]() { return !s_opened(notFound); }));

    // In every language the import buttons' labels and (below) the stages' names are read
    // whole in the panel: a label wider than its place wraps instead of being cut.
    const auto labelsFit = [](const QStringList& labels) {
        // What does not fit, name by name (empty once every label is read whole).
        const auto overflows = [&labels]() {
            QStringList out;
            for (const QString& name : labels) {
                QQuickItem* label = s_item(name);
                if (label && label->property("contentItem").isValid())  // a button: its label
                    label = label->property("contentItem").value<QQuickItem*>();
                if (!label || !label->property("contentWidth").isValid()) {
                    out << name + QStringLiteral(": no text");
                    continue;
                }
                const bool wide = label->property("contentWidth").toDouble() > label->width() + 0.5;
                const bool tall = label->y() + label->property("contentHeight").toDouble()
                                  > label->parentItem()->height() + 0.5;
                if (wide || tall)
                    out << name + QStringLiteral(": ") + label->property("text").toString();
            }
            return out;
        };
        for (const char* code : {"ru", "pt", "cs", "nl", "zh", "en"}) {
            s_gui()->translator()->setLanguage(QLatin1String(code));
            (void)s_wait([&]() { return overflows().isEmpty(); }, 2000);
            EXPECT_EQ(overflows().join(QStringLiteral(" | ")).toStdString(), "") << code;
        }
        s_gui()->translator()->setLanguage("en");
    };
    labelsFit({"masterNodeImportWallet", "masterNodeImportCertificate"});

    // The requirements: 100000 and 100 for Pravon, 10000 and 10 elsewhere; no update button.
    s_click(s_item("masterNodeTab_Pravon"));
    ASSERT_TRUE(s_wait([]() { return s_item("masterNodeRequirements") != nullptr; }));
    EXPECT_EQ(s_textOf("masterNodeRequirementBody_3"),
              "At least 100000 $QAV ready for staking or at least 100 mQAV (received for prior stakes in total of at "
              "least 100000 $QAV)");
    EXPECT_FALSE(s_item("masterNodeUpdateButton")->isVisible());
    s_click(s_item("masterNodeTab_Kelmar"));
    ASSERT_TRUE(s_wait([]() { return s_textOf("masterNodeRequirementBody_3").startsWith("At least 10000 $- "); }));
    EXPECT_TRUE(s_textOf("masterNodeRequirementBody_3").contains("at least 10 - "));

    // The form refuses a small stake or a missing certificate before the module is asked.
    s_click(s_item("masterNodeTab_Pravon"));
    s_click(s_item("masterNodeStartButton"));
    ASSERT_TRUE(s_wait([]() { return s_item("masterNodeStartPanel") != nullptr; }));
    EXPECT_EQ(s_textOf("masterNodeCertNameField"), "pravon.");
    EXPECT_EQ(s_textOf("masterNodeIpField"), "127.0.0.1");
    EXPECT_EQ(s_textOf("masterNodePortField"), "8079");
    EXPECT_TRUE(s_textOf("masterNodeStakeBalance").endsWith(" mQAV")) << s_textOf("masterNodeStakeBalance").toStdString();
    s_shot("master-node-start-form");
    s_item("masterNodeStakeField")->setProperty("text", "9.5");
    s_press("masterNodeStartConfirm");
    EXPECT_EQ(s_textOf("masterNodeStartError"), "The specified value is less than the minimum required.");
    // A whole number is a number of coins: 10 passes the minimum and meets the empty balance.
    s_item("masterNodeStakeField")->setProperty("text", "10");
    s_press("masterNodeStartConfirm");
    EXPECT_EQ(s_textOf("masterNodeStartError"), "The balance is less than the stake you entered.");
    s_find("masterNodeCertWay")->setProperty("currentIndex", 2);
    s_item("masterNodeStakeField")->setProperty("text", "10.0");
    s_press("masterNodeStartConfirm");
    EXPECT_EQ(s_textOf("masterNodeStartError"), "There is no path to the certificate.");
    EXPECT_FALSE(module->property("isRegistrationNode").toBool());
    s_click(s_item("masterNodeStartClose"));

    // A registration whose certificate cannot be copied stops at its first stage: the progress
    // panel shows the failed row and its text, "Cancel" stays usable and "Retry" shows.
    QTemporaryDir outside;
    const QString missing = outside.filePath("pravon.gone.vcert");
    mn->tryGetInfoCertificate(QUrl::fromLocalFile(missing).toString());
    const int started = mn->startMasterNode({{"certLogic", "uploadCertificate"}, {"certName", "pravon.gone"},
                                             {"isUploadCert", true}, {"network", "Pravon"}, {"walletName", "w1"},
                                             {"stakeValue", "10.0"}, {"stakeToken", "mQAV"}, {"fee", "0.05"}});
    ASSERT_EQ(started, 0);
    ASSERT_TRUE(s_wait([]() { return s_item("masterNodeProgressPanel") != nullptr; }));
    ASSERT_TRUE(s_wait([]() { return s_item("masterNodeRetryButton") && s_item("masterNodeRetryButton")->isVisible(); }, 10000));
    // The stage rows are the list view's delegates: the view makes them once it is laid out,
    // at the window's polish after the panel, not with the panel itself.
    ASSERT_TRUE(s_wait([]() { return s_find("masterNodeStep_0") != nullptr; }));
    EXPECT_EQ(s_textOf("masterNodeProgressText"), "Couldn't copy the file.");
    {
        QStringList steps;
        for (int i = 0; s_item(QStringLiteral("masterNodeStepLabel_%1").arg(i)); ++i)
            steps << QStringLiteral("masterNodeStepLabel_%1").arg(i);
        EXPECT_GE(steps.size(), 5);
        labelsFit(steps);
    }
    EXPECT_EQ(s_find("masterNodeStep_0")->property("result").toInt(), 2);
    EXPECT_TRUE(s_find("masterNodeCancelButton")->property("enabled").toBool());
    EXPECT_EQ(s_textOf("masterNodeCancelButton"), "Cancel");
    s_shot("master-node-progress-failed");

    // Every error code's text, as the registration reports it.
    const std::pair<int, const char*> codes[] = {
        {16, "Your node is not in the network's node list yet. Retry in a few minutes, or cancel the registration."},
        {21, "Problems with stopping the node."},
        {22, "There is a problem with launching the node. You may not have confirmed the launch."},
        {9, "There was a problem with the detention of tokens, we need to make another attempt."},
        {23, "The wallet could not read the node's state."},
        {29, "The node did not answer in time."},
        {30, "The network has not accepted your node as a master node yet. Retry to keep waiting, or cancel the registration."},
        {31, "The node's record could not be removed from the network's node list."},
        {32, "The stake transaction was rejected."},
        {33, ""},
    };
    for (const auto& [code, text] : codes) {
        QMetaObject::invokeMethod(module, "errorCreation", Q_ARG(int, code));
        EXPECT_EQ(s_textOf("masterNodeProgressText"), QString::fromUtf8(text)) << code;
        if (code == 16 || code == 30) {
            EXPECT_TRUE(s_find("masterNodeRetryButton")->property("visible").toBool()) << code;
            EXPECT_TRUE(s_find("masterNodeCancelButton")->property("enabled").toBool()) << code;
            s_shot(QStringLiteral("master-node-progress-deadline-%1").arg(code));
        }
    }
    // While tokens are locked "Cancel" waits, unless that stage failed.
    mn->dataManager()->setStartStage({{Zyr::MasterNodeTypes::SENDING_STAKE, 4}, {Zyr::MasterNodeTypes::SEND_FORM, 5}});
    QMetaObject::invokeMethod(module, "creationStageChanged");
    EXPECT_TRUE(s_find("masterNodeCancelButton")->property("enabled").toBool());
    QMetaObject::invokeMethod(module, "errorCreation", Q_ARG(int, -1));
    EXPECT_EQ(s_textOf("masterNodeProgressText"), "Locking tokens");
    EXPECT_FALSE(s_find("masterNodeCancelButton")->property("enabled").toBool());
    const std::pair<Zyr::MasterNodeTypes::LaunchStage, const char*> stages[] = {
        {Zyr::MasterNodeTypes::RESTARTING_NODE, "Rebooting the node"},
        {Zyr::MasterNodeTypes::BACK_STAKE, "Return of m-tokens"},
        {Zyr::MasterNodeTypes::START_NODE, "Launching the node"},
    };
    for (const auto& [stage, text] : stages) {
        mn->dataManager()->setStartStage({{stage, 2}});
        QMetaObject::invokeMethod(module, "creationStageChanged");
        EXPECT_EQ(s_textOf("masterNodeProgressText"), QString::fromUtf8(text)) << int(stage);
    }
    // The lock accepted, the stake hash is to be sent: the done panel.
    mn->dataManager()->setStartStage({{Zyr::MasterNodeTypes::SEND_FORM, 5}});
    QMetaObject::invokeMethod(module, "creationStageChanged");
    ASSERT_TRUE(s_wait([]() { return s_item("masterNodeDonePanel") != nullptr; }));
    EXPECT_EQ(s_textOf("masterNodeDoneTitle"), "Master node created successfully!");
    mn->cenceledRegistration();
    ASSERT_TRUE(s_wait([]() { return s_item("masterNodeActionsPanel") != nullptr; }));
    EXPECT_FALSE(module->property("isRegistrationNode").toBool());
    // The imports the wallet cannot do yet are disabled and say so, rather than failing.
    ASSERT_TRUE(s_find("masterNodeImportWallet"));
    EXPECT_FALSE(s_find("masterNodeImportWallet")->property("enabled").toBool());
    EXPECT_FALSE(s_find("masterNodeImportCertificate")->property("enabled").toBool());
    EXPECT_TRUE(s_item("masterNodeImportUnavailable") && s_item("masterNodeImportUnavailable")->isVisible());

    // The compact layout reaches the same page from its networks drawer.
    s_gui()->setGuiMode("vertical");
    ASSERT_TRUE(s_waitLayout("verticalMainWindow"));
    s_closeShellPopups();  // the compact layout asks the node mode at its start
    s_quietWeb3StartError("verticalMainWindow");
    s_click(s_item("networkDrawerButton"));
    ASSERT_TRUE(s_wait([]() { return s_opened(s_find("networkDrawer")); }));
    ASSERT_TRUE(s_item("drawerMasterNode") && s_item("drawerMasterNode")->isVisible());  // Local mode
    s_click(s_item("drawerMasterNode"));
    ASSERT_TRUE(s_wait([]() { return s_item("masterNodeTab") != nullptr && s_item("masterNodeTabs"); }, 10000));
    EXPECT_TRUE(s_find("masterNodeTab")->property("compact").toBool());
    // The page's title is in the interface's language, not the page's tag.
    {
        const auto title = []() {
            QQuickItem* page = s_item("page_Master Node");
            QObject* text = page ? page->findChild<QObject*>("pageTitle") : nullptr;
            return text ? text->property("text").toString() : QString();
        };
        s_gui()->translator()->setLanguage("pt");
        EXPECT_TRUE(s_wait([&]() { return title() == QStringLiteral("Nó mestre"); })) << title().toStdString();
        s_gui()->translator()->setLanguage("en");
        EXPECT_TRUE(s_wait([&]() { return title() == QStringLiteral("Master Node"); })) << title().toStdString();
    }
    // The start form is taller than the compact panel: the control the keyboard reaches
    // scrolls into sight (the start button was pressed unseen below the panel's edge).
    {
        s_click(s_item("masterNodeTab_Pravon"));
        ASSERT_TRUE(s_wait([]() { return s_find("masterNodeStartButton") && s_find("masterNodeStartButton")->property("enabled").toBool(); }));
        // Pressed from the keyboard: the form has it, on a field of its own (it stayed behind).
        s_item("masterNodeStartButton")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(s_window(), Qt::Key_Space);
        ASSERT_TRUE(s_wait([]() { return s_item("masterNodeStartView") && s_item("masterNodeStartConfirm") && s_pageSettled(); }));
        QQuickItem* view = s_item("masterNodeStartView");
        EXPECT_TRUE(s_wait([&]() {
            QQuickItem* f = s_window()->activeFocusItem();
            for (QQuickItem* up = f; up; up = up->parentItem())
                if (up == view)
                    return f->isVisible();
            return false;
        })) << "the keyboard is not in the start form";
        QQuickItem* confirm = s_item("masterNodeStartConfirm");
        ASSERT_GT(view->property("contentHeight").toDouble(), view->height());  // the case the panel has
        confirm->forceActiveFocus(Qt::TabFocusReason);
        const auto inSight = [&]() {
            const QPointF at = confirm->mapToItem(view, QPointF(0, 0));
            return at.y() >= 0 && at.y() + confirm->height() <= view->height() + 0.5;
        };
        EXPECT_TRUE(s_wait(inSight));
        s_press("masterNodeStartClose");
        ASSERT_TRUE(s_wait([]() { return s_item("masterNodeStartView") == nullptr; }));
    }
    ASSERT_TRUE(s_wait([]() { return s_find("masterNodeTab_Dunmoor") != nullptr && s_pageSettled(); }));
    s_click(s_item("masterNodeTab_Dunmoor"));
    ASSERT_TRUE(s_wait([]() { return s_item("masterNodeDetails") != nullptr; }));
    s_shot("master-node-vertical");
    // The compact progress panel of a registration stopped at a stage's deadline: the
    // screen's text, the failed row, "Retry" and "Cancel".
    {
        using Types = Zyr::MasterNodeTypes;
        const ZyrStageList ten{{Types::CHECK_PUBLIC_KEY, 0}, {Types::UPDATE_CONFIG, 1},    {Types::STOP_NODE, 2},
                               {Types::START_NODE, 3},       {Types::ADDINNG_NODE_DATA, 4}, {Types::SENDING_STAKE, 5},
                               {Types::SEND_FORM, 6},        {Types::ORDER_VALIDATOR, 7},   {Types::STOP_NODE, 8},
                               {Types::START_NODE, 9}};
        const struct {
            int index;
            int code;
            const char* text;
        } stops[] = {
            {4, 16, "Your node is not in the network's node list yet. Retry in a few minutes, or cancel the registration."},
            {6, 30, "The network has not accepted your node as a master node yet. Retry to keep waiting, or cancel the registration."},
        };
        for (const auto& stop : stops) {
            mn->dataManager()->setFullStageList(ten);
            mn->dataManager()->setStartStage(ZyrStageList(ten.mid(stop.index)));
            mn->dataManager()->setErrorStage(stop.index);
            mn->dataManager()->setErrorCode(stop.code);
            QMetaObject::invokeMethod(s_find("masterNodeTab"), "openProgress");
            // The stopped stage's row too, which the panel's list makes at its layout.
            const QString row = QStringLiteral("masterNodeStep_%1").arg(stop.index);
            ASSERT_TRUE(s_wait([&]() { return s_item("masterNodeProgressPanel") != nullptr && s_pageSettled() && s_find(row); }));
            QMetaObject::invokeMethod(module, "errorCreation", Q_ARG(int, stop.code));
            EXPECT_EQ(s_textOf("masterNodeProgressText"), QString::fromUtf8(stop.text));
            EXPECT_EQ(s_find(row)->property("result").toInt(), 2);
            EXPECT_TRUE(s_item("masterNodeRetryButton") && s_item("masterNodeRetryButton")->isVisible());
            EXPECT_TRUE(s_find("masterNodeCancelButton")->property("enabled").toBool());
            s_shot(QStringLiteral("master-node-vertical-deadline-%1").arg(stop.code));
        }
        mn->dataManager()->clearErrors();
        mn->dataManager()->clearStartStage();
        mn->dataManager()->clearFullStagesList();
    }
    s_gui()->setGuiMode("horizontal");
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));

    shell.app->setNodeMode(2);
    s_closeShellPopups();
    s_click(s_item("menuTab_Settings"));
    ASSERT_TRUE(s_wait([]() { return s_item("masterNodeTab") == nullptr; }));
    EXPECT_FALSE(module->property("statusProcessing").toBool());
    mn->cleareMasterNodeData();
    QDir(root).removeRecursively();
}

// --- The DEX page: the DEX tab, which the menu keeps hidden, opened in the real window in
// light mode against the fake node shows the pair, the chart panel, the order form, the book
// and the pair's orders.
TEST(ShellWindowTest, DexTabShowsThePairTheChartTheFormAndTheOrders)
{
    Shell& shell = s_shell();
    QQuickItem* main = s_waitLayout("horizontalMainWindow");
    ASSERT_TRUE(main);
    s_closeShellPopups();
    shell.app->setNodeMode(2);
    // The chart's web engine starts with the page; the test main has turned Chromium's sandbox
    // off (tests may run as root, where it will not start).
    // The statistics strip also asks for the pair's spread, which has no default reply.
    shell.node->setFixture("srv_dex spread", QJsonObject{{"result", QJsonObject{{"pair", "ZORB/QAV"}, {"spread", "0.054"}}}});
    ASSERT_TRUE(QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, QStringLiteral("DEX-2"))));
    ASSERT_TRUE(s_wait([]() { return s_item("dexScreen") != nullptr; }, 10000));
    EXPECT_TRUE(s_wait([]() {
        QObject* pair = s_find("dexPairText");
        return pair && pair->property("text").toString() == "ZORB/QAV";
    }, 15000));
    EXPECT_TRUE(s_item("dexGraph") && s_item("dexCreateOrder") && s_item("dexOrdersTabs"));
    EXPECT_TRUE(s_wait([]() {
        QObject* list = s_find("dexOrdersList");
        return list && list->property("count").toInt() > 0;
    }, 15000));
    s_shot("dex-tab");

    shell.app->setNodeMode(2);
    s_closeShellPopups();
    s_click(s_item("menuTab_Settings"));
    ASSERT_TRUE(s_wait([]() { return s_item("dexScreen") == nullptr; }));
    shell.node->removeFixture("srv_dex spread");
}

// --- The exchange-service page: its menu entry stays hidden, the page loader still opens it.
TEST(ShellWindowTest, ExchangePageOpensThroughThePageLoaderAndStopsItsModuleOnLeaving)
{
    Shell& shell = s_shell();
    QQuickItem* window = s_waitLayout("horizontalMainWindow");
    ASSERT_TRUE(window);
    s_closeShellPopups();
    shell.app->setNodeMode(1);
    EXPECT_FALSE(s_item("menuTab_DEX") && s_item("menuTab_DEX")->isVisible());
    QObject* dex = s_gui()->qmlEngine()->rootContext()->contextProperty("dexModule").value<QObject*>();
    ASSERT_TRUE(dex);
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "openTab", Q_ARG(QVariant, QVariant(QStringLiteral("DEX")))));
    ASSERT_TRUE(s_wait([]() { return s_item("exchangeTab") != nullptr; }, 10000));
    EXPECT_TRUE(dex->property("statusProcessing").toBool());
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "openTab", Q_ARG(QVariant, QVariant(QStringLiteral("Wallet")))));
    ASSERT_TRUE(s_wait([]() { return s_item("exchangeTab") == nullptr; }));
    EXPECT_FALSE(dex->property("statusProcessing").toBool());
}

// --- The VPN client and service screens are kept but unreachable: no menu row of either
// layout names them, and the desktop page loader has no page for them.
TEST(ShellWindowTest, VpnScreensStayOutOfTheMenuInBothLayouts)
{
    const auto rowsOf = [](const QVariant& v) {
        return v.canConvert<QJSValue>() ? v.value<QJSValue>().toVariant().toList() : v.toList();
    };
    const auto namesVpn = [](const QVariantList& rows) {
        for (const QVariant& r : rows) {
            const QVariantMap row = r.toMap();
            if (row.value("tag").toString().contains("vpn", Qt::CaseInsensitive) ||
                row.value("name").toString().contains("vpn", Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    s_shell();
    QQuickItem* main = s_waitLayout("horizontalMainWindow");
    ASSERT_TRUE(main);
    s_closeShellPopups();
    QVariant rows;
    ASSERT_TRUE(QMetaObject::invokeMethod(main, "tabRows", Q_RETURN_ARG(QVariant, rows)));
    const QVariantList desktop = rowsOf(rows);
    ASSERT_GT(desktop.size(), 5);
    EXPECT_FALSE(namesVpn(desktop));
    for (const char* tag : {"VPN", "VPN Client", "VPN Service", "VPNClient", "VPNService"}) {
        QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, QVariant(QString::fromLatin1(tag))));
        QCoreApplication::processEvents();
        QObject* page = s_find(QStringLiteral("pageContent_") + QString::fromLatin1(tag));
        EXPECT_TRUE(!page || page->property("source").toUrl().isEmpty()) << tag;
    }
    ASSERT_TRUE(QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, QVariant(QStringLiteral("Wallet")))));

    s_gui()->setGuiMode("vertical");
    QQuickItem* compact = s_waitLayout("verticalMainWindow");
    ASSERT_TRUE(compact);
    const QVariantList phone = rowsOf(compact->property("tabs"));
    ASSERT_EQ(phone.size(), 4);
    EXPECT_FALSE(namesVpn(phone));
    s_gui()->setGuiMode("horizontal");
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
}
