// The shell's services without a window: the SDK configuration reader, the service
// controller's routes and certificate helpers, the module base, the modules controller's
// node state and approval relay, and the platform notifier where no tray exists.
#include "app/commands/framework/zyr_command_framework.h"
#include "app/core/zyr_abstract_module.h"
#include "app/core/zyr_gui_application.h"
#include "app/shell/zyr_modules_controller.h"
#include "app/core/zyr_paths.h"
#include "app/shell/zyr_platform_notifier.h"
#include "app/shell/zyr_service_controller.h"
#include "app/node/zyr_config_reader.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app_test_util.h"
#include "fake_operation.h"
#include "sdk/core/zyr_config.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Null when the process runs another kind of application object. The modules controller test
// dereferences the result directly, so the test's main has to create a ZyrGuiApplication.
ZyrGuiApplication* s_gui()
{
    return qobject_cast<ZyrGuiApplication*>(QCoreApplication::instance());
}

// Creates the missing parent folders and replaces any earlier content. The file is flushed and
// closed when `f` goes out of scope, so a reader constructed after the call sees all the data.
void s_write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Counts how often the base class's update hook reaches a module. The override is private, yet
// virtual dispatch still finds it when the base makes the call. Q_OBJECT in a source file needs
// the .moc include at the end.
class CountingModule : public ZyrAbstractModule {
    Q_OBJECT
public:
    using ZyrAbstractModule::ZyrAbstractModule;
    int updates = 0;

private slots:
    void slotUpdateData() override { ++updates; }
};

}  // namespace

// Three stages share one temporary folder and depend on their order: a path that does not exist,
// the folder while it is still empty, and the folder once the configuration file has been written.
TEST(ShellConfigReaderTest, MissingFolderMissingFileAndOpenConfiguration)
{
    QTemporaryDir dir;
    {
        MessageCapture log;
        ZyrConfigReader reader(dir.filePath("absent"));
        EXPECT_FALSE(reader.getConfigStatus());
        // No folder is no local node, not an error: the SDK is not asked.
        EXPECT_TRUE(log.contains("No node configuration folder"));
        EXPECT_FALSE(log.contains("Error in zyr_config_init!"));
        // Without an open configuration each getter hands back the caller's own default, so a
        // caller need not check the status first. A null string default comes back as an empty
        // QString.
        EXPECT_EQ(reader.getItemInt("general", "port", 7), 7);
        EXPECT_EQ(reader.getItemString("general", "name", nullptr), QString());
        EXPECT_TRUE(reader.getItemBool("general", "flag", true));
    }
    {
        MessageCapture log;
        // This folder exists, so the SDK is asked this time and fails for want of a configuration
        // file. That is logged as an error, unlike the absent folder above.
        ZyrConfigReader reader(dir.path());
        EXPECT_FALSE(reader.getConfigStatus());
        EXPECT_TRUE(log.contains("Error in zyr_config_open!"));
    }
    s_write(dir.filePath("vorteline-node.cfg"), "[general]\nflag=true\nport=8079\nname=Dunmoor\n");
    ZyrConfigReader reader(dir.path());
    ASSERT_TRUE(reader.getConfigStatus());
    EXPECT_TRUE(reader.getItemBool("general", "flag", false));
    // An open configuration still falls back to the default for a key it lacks: the section is
    // there, the key is not.
    EXPECT_FALSE(reader.getItemBool("general", "missing", false));
    EXPECT_EQ(reader.getItemInt("general", "port", 7), 8079);
    EXPECT_EQ(reader.getItemString("general", "name", "x"), "Dunmoor");
    EXPECT_EQ(reader.getItemString("general", "missing", "fallback"), "fallback");
}

// A reader made without a path uses getConfigPath, so the file has to be put in that very folder,
// which s_write creates if needed. It is removed at the end so that later readers of the same path
// do not find it.
TEST(ShellConfigReaderTest, DefaultReaderPointsTheSdkAtTheInstalledNodesConfiguration)
{
    const QString etc = ZyrConfigReader::getConfigPath();
    EXPECT_EQ(etc, QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::CONFIG_PATH));
    s_write(etc + "/vorteline-node.cfg", "[cli-server]\nenabled=true\n");
    ZyrConfigReader reader;
    ASSERT_TRUE(reader.getConfigStatus());
    // Both paths are cleaned first because a trailing or doubled slash would make equal folders
    // compare as different.
    EXPECT_EQ(QDir::cleanPath(QString::fromUtf8(zyr_config_path())), QDir::cleanPath(etc));
    EXPECT_TRUE(reader.getItemBool("cli-server", "enabled", false));
    QFile::remove(etc + "/vorteline-node.cfg");
}

TEST(ShellServiceControllerTest, ParametersOfRoutedCommands)
{
    struct Case {
        QVariant in;
        QVariantMap out;
    };
    const QVariantMap map{{"a", 1}};
    // A map passes through unchanged, a string list goes under "args", and a single value goes
    // under "value", so 42 becomes {"value": 42}. A command can thus count on getting a map.
    const Case cases[] = {
        {QVariant(map), map},
        {QVariant(QStringList{"x", "y"}), {{"args", QStringList{"x", "y"}}}},
        {QVariant(42), {{"value", 42}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZyrServiceController::toParameters(c.in), c.out) << c.in.typeName();
}

// One controller is carried through the whole test: first without run, then with an unknown name,
// a name taken twice, a working route, a route to a signal that does not exist, and last the stop
// of its commands.
TEST(ShellServiceControllerTest, RoutesCarryResultsAsSignalsAndRefuseUnknownCommands)
{
    ZyrServiceController controller;
    QSignalSpy updates(&controller, &ZyrServiceController::sigUpdateData);
    controller.updateModulesData();  // before run: only the signal
    EXPECT_EQ(updates.count(), 1);
    // The data manager does not exist until run has been called, so updateModulesData must manage
    // without it.
    EXPECT_EQ(controller.getDataManager(), nullptr);

    MessageCapture log;
    controller.requestToService("nothing", QVariant());
    EXPECT_TRUE(log.contains("Command nothing was not found"));

    auto* first = new ZyrAbstractCommand("first");
    auto* second = new ZyrAbstractCommand("second");
    controller.addService("dict", "rcvDictionary", first);
    controller.addService("dict", "exportLogs", second);
    // The second registration under a taken name is refused with a log line, and the refused
    // command stays with the caller, which therefore deletes it. The first one remains registered
    // and is used until the end of the test.
    EXPECT_EQ(log.lines().filter("service with name dict already exist").size(), 1);
    delete second;

    // The route's signal carries the outcome as its value (a map, not JSON text); no command
    // of that name runs yet, so the dispatcher's failure arrives there as {"error",
    // "errorCode"} (at once: the dispatcher answers its own refusals synchronously).
    QSignalSpy dict(&controller, &ZyrServiceController::rcvDictionary);
    QSignalSpy logs(&controller, &ZyrServiceController::exportLogs);
    controller.requestToService("dict", QStringList{"a"});
    // The count is tested before waiting because the answer may arrive inside requestToService.
    // wait() only notices signals emitted after it starts, so on its own it would then run into
    // its timeout.
    ASSERT_TRUE(dict.count() == 1 || dict.wait(5000));
    const QVariant outcome = dict.first().first();
    ASSERT_EQ(outcome.typeId(), QMetaType::QVariantMap);
    EXPECT_TRUE(outcome.toMap().contains("errorCode"));
    EXPECT_EQ(outcome.toMap().value("error").typeId(), QMetaType::QString);
    // The refused registration made no route either: its signal stays silent when "dict" is
    // requested.
    EXPECT_EQ(logs.count(), 0);

    controller.addService("lost", "noSuchSignal", new ZyrAbstractCommand("lost"));
    controller.requestToService("lost", 1);
    // Gives a late answer time to arrive. The count of 1 afterwards shows that a route without a
    // matching signal did not end up on another route's signal.
    QTest::qWait(50);
    EXPECT_EQ(dict.count(), 1);

    controller.forceStopAllCommands();
    // The stop request is a flag on the command, and it is set even though the command is not
    // running.
    EXPECT_TRUE(first->stopRequested());
}

TEST(ShellServiceControllerTest, CertificateFoldersAndCreationRequestsByNodeMode)
{
    using namespace Zyr;
    ZyrServiceController controller;
    const QString walletDefault = WalletDefines::WalletStorage::DEFAULT_CA_DIR;
    const QString walletShared = WalletDefines::WalletStorage::SHARE_CA_DIR;
    const QString nodeDefault = QString::fromStdString(UiSdkDefines::VortelineNode::DEFAULT_CA_DIR);
    const QString nodeShared = QString::fromStdString(UiSdkDefines::VortelineNode::SHARE_CA_DIR);
    // The node mode is shared by the whole process, so it is remembered here and put back at the
    // end for the tests that follow.
    const ZyrNodeMode::NodeMode before = ZyrNodeMode::getNodeMode();

    ZyrNodeMode::setNodeMode(ZyrNodeMode::REMOTE);
    // In remote mode only the wallet's own folders are listed. In local mode the node's folders
    // are added in front of them, and the comparison checks that order too.
    EXPECT_EQ(controller.getCertificateDirectories(), (QStringList{walletDefault, walletShared}));
    ZyrNodeMode::setNodeMode(ZyrNodeMode::LOCAL);
    EXPECT_EQ(controller.getCertificateDirectories(), (QStringList{nodeDefault, nodeShared, walletDefault, walletShared}));

    struct Case {
        ZyrNodeMode::NodeMode mode;
        QString location;
        QStringList args;
        bool redirected;
        QStringList argsAfter;
    };
    // Only local mode with a location other than "wallet" leaves the request alone. Otherwise
    // pathCert is set to the wallet's default folder and the first argument is dropped: light mode
    // with {"node", "cert"} leaves {"cert"}. An empty argument list has to stay empty rather than
    // be read past its end.
    const Case cases[] = {
        {ZyrNodeMode::LOCAL, "node", {"node", "cert"}, false, {"node", "cert"}},
        {ZyrNodeMode::LOCAL, "", {"x"}, false, {"x"}},
        {ZyrNodeMode::LOCAL, "wallet", {"wallet", "cert"}, true, {"cert"}},
        {ZyrNodeMode::LIGHT, "node", {"node", "cert"}, true, {"cert"}},
        {ZyrNodeMode::LIGHT, "node", {}, true, {}},
    };
    for (const Case& c : cases) {
        ZyrNodeMode::setNodeMode(c.mode);
        QVariantMap params;
        QStringList args = c.args;
        controller.createCertificateHelper(c.location, params, args);
        // A key that was not set reads as an empty string, so the same check also proves that the
        // unredirected cases got no pathCert.
        EXPECT_EQ(params.value("pathCert").toString(), c.redirected ? walletDefault : QString()) << c.location.toStdString();
        EXPECT_EQ(args, c.argsAfter);
    }
    ZyrNodeMode::setNodeMode(before);
}

TEST(ShellModuleBaseTest, FlagsSignalsResultExtractionAndUpdateHook)
{
    // The typed null pointer makes a module with no controller behind it; its flags and signals
    // have to work all the same.
    ZyrModulesController* controller = nullptr;
    auto* module = new CountingModule(controller);
    QSignalSpy loaded(module, &ZyrAbstractModule::dataIsLoadChanged);
    QSignalSpy init(module, &ZyrAbstractModule::statusInitChanged);
    QSignalSpy processing(module, &ZyrAbstractModule::statusProcessingChanged);
    module->setDataIsLoad(true);
    module->setDataIsLoad(true);
    module->setStatusInit(true);
    module->setStatusInit(true);
    module->setStatusProcessing(false);
    module->setStatusProcessing(false);
    // The three setters differ: dataIsLoad signals only when the value changes, so two equal calls
    // give one signal, while the two status setters signal at each call, equal value or not.
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(init.count(), 2);
    EXPECT_EQ(processing.count(), 2);
    delete module;

    struct Case {
        const char* body;
        QByteArray out;
    };
    // Objects and arrays come out as indented JSON ending in a newline, and a string as its plain
    // UTF-8 bytes without quotes. A number, a missing "result", broken text or a top level that is
    // no object gives an empty array.
    const Case cases[] = {
        {R"({"result":{"n":1}})", "{\n    \"n\": 1\n}\n"},
        {R"({"result":[1]})", "[\n    1\n]\n"},
        {R"({"result":"text é"})", "text \xc3\xa9"},
        {R"({"result":5})", ""},
        {R"({"other":1})", ""},
        {"not json", ""},
        {"[1,2]", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZyrAbstractModule::convertJsonResult(c.body), c.out) << c.body;
}

TEST(ShellNotifierTest, MessagesIconsClicksAndSwitchesWithoutATray)
{
    using Zyr::ZyrPlatformNotifier;
    EXPECT_EQ(ZyrPlatformNotifier::approvalMessage("dApp", "send", {}), "dApp requests approval for 'send'");
    EXPECT_EQ(ZyrPlatformNotifier::approvalMessage("dApp", "send", {{"amount", "5"}}),
              "dApp requests approval for 'send'\nAmount: 5");
    // A QVariantMap sorts its keys, so "amount" precedes "network" in the input. The message still
    // names the network first, which shows that its order is fixed and not taken from the map.
    EXPECT_EQ(ZyrPlatformNotifier::approvalMessage("dApp", "send", {{"amount", "5"}, {"network", "Dunmoor"}}),
              "dApp requests approval for 'send'\nNetwork: Dunmoor\nAmount: 5");
    EXPECT_EQ(ZyrPlatformNotifier::iconForType("error"), QSystemTrayIcon::Critical);
    EXPECT_EQ(ZyrPlatformNotifier::iconForType("warning"), QSystemTrayIcon::Warning);
    EXPECT_EQ(ZyrPlatformNotifier::iconForType("info"), QSystemTrayIcon::Information);
    // An unknown type falls back to the information icon.
    EXPECT_EQ(ZyrPlatformNotifier::iconForType("other"), QSystemTrayIcon::Information);

    // The notifier is one object for the whole process, so what this test leaves in it is seen by
    // the tests that run later.
    ZyrPlatformNotifier* notifier = ZyrPlatformNotifier::instance();
    {
        MessageCapture log;
        notifier->initialize();
        notifier->initialize();
        EXPECT_TRUE(log.contains("Already initialized"));
        EXPECT_TRUE(log.contains("System tray not available on this platform"));
    }
    {
        MessageCapture log;
        // Both calls try to set up the tray icon and fail, yet their ids are kept. The clicks
        // further down depend on these two ids.
        notifier->showApprovalRequired("dApp", "send", "req-1");
        notifier->showSessionProposal("dApp", "https://d.app", "prop-1");
        EXPECT_TRUE(log.contains("Tray icon not initialized, initializing now"));
        EXPECT_TRUE(log.contains("Failed to initialize tray icon"));
        EXPECT_EQ(notifier->trayIcon(), nullptr);
    }
    QSignalSpy approval(notifier, &ZyrPlatformNotifier::approvalNotificationClicked);
    QSignalSpy proposal(notifier, &ZyrPlatformNotifier::proposalNotificationClicked);
    QSignalSpy plain(notifier, &ZyrPlatformNotifier::notificationClicked);
    // Three clicks for two remembered ids: one reports the request, one the proposal, and each id
    // is forgotten once reported. That leaves nothing pending for the remaining click, which comes
    // out as a plain one.
    for (int i = 0; i < 3; ++i)
        notifier->onMessageClicked();
    ASSERT_EQ(approval.count(), 1);
    EXPECT_EQ(approval.first().first().toString(), "req-1");
    ASSERT_EQ(proposal.count(), 1);
    EXPECT_EQ(proposal.first().first().toString(), "prop-1");
    EXPECT_EQ(plain.count(), 1);

    QSignalSpy enabled(notifier, &ZyrPlatformNotifier::notificationsEnabledChanged);
    notifier->setNotificationsEnabled(false);
    notifier->setNotificationsEnabled(false);
    // Two equal calls give one signal, since only the change from enabled to disabled is reported.
    EXPECT_EQ(enabled.count(), 1);
    // The default passed is true, so a false result can only come from a stored value.
    EXPECT_FALSE(QSettings().value("notifications/enabled", true).toBool());
    notifier->showApprovalRequired("dApp", "send", "req-2");
    EXPECT_TRUE(notifier->pendingRequestId().isEmpty());  // nothing shown, nothing remembered
    // Switched on again because both the notifier and its stored setting outlast this test.
    notifier->setNotificationsEnabled(true);
}

TEST(ShellModulesControllerTest, NodeStateInitDoneAndApprovalRelay)
{
    // Declared before the modules controller, which is given its address, so that it is destroyed
    // after it.
    ZyrServiceController services;
    services.run();
    ZyrDataManager* data = services.getDataManager();
    ASSERT_NE(data, nullptr);
    data->configureManagers("remote", {}, {}, {});  // the network list lives in the networks manager

    MessageCapture log;
    // Constructed while the network list is still empty, hence the log line checked next, and
    // before the spies, which therefore count nothing from the construction.
    ZyrModulesController controller(s_gui()->qmlEngine(), &services, nullptr, 0);
    EXPECT_TRUE(log.contains("[ZyrModulesController] No networks available"));
    EXPECT_TRUE(controller.isFirstLaunch());

    // initDone: once on the first network-list change, then again only after a mode change.
    QSignalSpy initDone(&controller, &ZyrModulesController::initDone);
    // The count runs 1 after the first list, still 1 after the second, and 2 after the mode change
    // and the next list. The empty list adds nothing, the mode change without networks makes it 3,
    // and the last list makes it 4.
    data->setNetworkList({"Dunmoor"});
    data->setNetworkList({"Dunmoor", "Ostrel"});
    EXPECT_EQ(initDone.count(), 1);
    controller.slotNodeModeChange();
    data->setNetworkList({"Dunmoor"});
    EXPECT_EQ(initDone.count(), 2);
    data->setNetworkList({});
    controller.slotNodeModeChange();  // no networks: emitted at once, and re-armed
    data->setNetworkList({"Ostrel"});
    EXPECT_EQ(initDone.count(), 4);

    // The networks module may already have marked the node working (remote and light modes).
    controller.setIsNodeWorking(false);
    QSignalSpy progress(&controller, &ZyrModulesController::nodeLoadProgressChanged);
    QSignalSpy working(&controller, &ZyrModulesController::nodeWorkingChanged);
    // The log already holds lines from the start of the test, so the checks compare against a
    // count taken here instead of an absolute number.
    const int before = log.lines().filter("[NODE LOADING PERCENT]").size();
    controller.setNodeLoadProgress(40);
    controller.setNodeLoadProgress(40);
    // Setting 40 twice signals twice but logs once: the signal follows each call, the log line
    // only a new value.
    EXPECT_EQ(progress.count(), 2);
    EXPECT_EQ(log.lines().filter("[NODE LOADING PERCENT]").size(), before + 1);
    controller.setIsNodeWorking(true);
    // A node that starts working resets the progress to 0. Progress set after that is stored, as
    // the 70 below shows, but no longer logged.
    EXPECT_EQ(controller.nodeLoadProgress(), 0);
    EXPECT_EQ(working.count(), 1);
    const int logged = log.lines().filter("[NODE LOADING PERCENT]").size();
    controller.setNodeLoadProgress(70);
    EXPECT_EQ(log.lines().filter("[NODE LOADING PERCENT]").size(), logged);
    EXPECT_EQ(controller.nodeLoadProgress(), 70);
    QMetaObject::invokeMethod(&controller, "notifyTimeOutSlot");
    EXPECT_EQ(working.count(), 1);

    // An operation awaiting approval reaches QML and the notifier; the answer goes back.
    QSignalSpy toUi(&controller, &ZyrModulesController::sendOperationDataToUI);
    QSignalSpy approved(&controller, &ZyrModulesController::operationApproved);
    int answers = 0;
    // Starts as the opposite of the answer expected first, so the refusal has to come through the
    // callback to change it. It is false when the second operation is approved, which makes that
    // check count as well.
    bool answer = true;
    // The callback holds references to locals of this test, so the operation must be gone before
    // the test returns.
    auto* send = new FakeOperation("ZyrTxCreate", CommandExecution::OperationType::WriteNoQueue, [&](bool ok) {
        answer = ok;
        ++answers;
    });
    ASSERT_TRUE(ZyrOperationUIManager::instance()->setOperation(send));
    ASSERT_EQ(toUi.count(), 1);
    const QVariantMap shown = toUi.first().first().toMap();
    EXPECT_EQ(shown.value("commandName").toString(), "ZyrTxCreate");
    // The queueing variant is not shown to the user: WriteNoQueue reaches QML simply as "write".
    EXPECT_EQ(shown.value("operationType").toString(), "write");
    EXPECT_FALSE(shown.value("head").toString().isEmpty());
    EXPECT_TRUE(log.contains("Showing approval notification for"));
    controller.userOperationApproved(false);
    EXPECT_FALSE(answer);
    EXPECT_EQ(answers, 1);
    ASSERT_EQ(approved.count(), 1);
    EXPECT_FALSE(approved.first().first().toBool());
    // Objects released with deleteLater stay alive until this event is delivered, and no event
    // loop runs here to do it. Sending it by hand removes the finished operation, so nothing is
    // pending when the next one is set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ZyrOperationUIManager::instance()->hasPending());
    auto* look = new FakeOperation("ZyrLook", CommandExecution::OperationType::Read, [&](bool ok) { answer = ok; });
    ASSERT_TRUE(ZyrOperationUIManager::instance()->setOperation(look));
    // A read operation gets an ordinary notification rather than an approval one, titled with the
    // command's name without its "Zyr" prefix.
    EXPECT_TRUE(log.contains("Showing notification: \"Look\""));
    controller.userOperationApproved(true);
    EXPECT_TRUE(answer);
    // Delivers the second operation's deletion too, while the `answer` its callback refers to
    // still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Deleting a module leaves nothing behind for the controller's update signal.
    auto* module = new CountingModule(&controller);
    emit controller.sigUpdateData();
    // Exactly one call: the module was connected to the controller's update signal once, by being
    // constructed with it.
    EXPECT_EQ(module->updates, 1);
    delete module;
    // The signal is sent again after the deletion. A connection still aimed at the module would
    // now call into freed memory, so getting past this line is the check.
    emit controller.sigUpdateData();
}

#include "shell_services_test.moc"
