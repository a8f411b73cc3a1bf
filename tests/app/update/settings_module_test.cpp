// The settings module: node version classification and its popup requests, the wallet
// version check with its cache, once-per-run automatic check and time-out, the node data
// removal's busy flag, and the switches kept in the settings file.
#include "app/core/config_data_manager.h"
#include "app/shell/zyr_modules_controller.h"
#include "app/shell/zyr_service_controller.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/settings/zyr_module_settings.h"
#include "app/ui/settings/zyr_version_controller.h"
#include "tests/app/shell/routed_answer.h"
#include "update_test_util.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

namespace {

// A version report as QML gets it: a map (a text would read as no report).
QJsonObject s_report(const QVariant& handed)
{
    // A text converts to an empty map, so a report handed over as text fails here and leaves the
    // later lookups without values.
    EXPECT_EQ(handed.typeId(), QMetaType::QVariantMap);
    return QJsonObject::fromVariantMap(handed.toMap());
}

class SettingsModule : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before the module is built, because building it already sends a command, and because
        // versions are classified only in local mode.
        ZyrNodeMode::setNodeMode(ZyrNodeMode::LOCAL);
        m_module = std::make_unique<ZyrModuleSettings>(nullptr);
    }
    void TearDown() override
    {
        m_module.reset();
        ZyrNodeMode::resetNodeMode();
    }
    // A node version reply as the version command gives it.
    void reply(const QString& version)
    {
        const QString text = QJsonDocument(QJsonObject{{"result", QJsonObject{{"lastVersion", version}}}}).toJson();
        // Hands the reply straight to the slot by name, past the command runner, so a test can
        // deliver a version without a matching run.
        QMetaObject::invokeMethod(m_module.get(), "rcvVersionInfo", Q_ARG(QVariant, QVariant(text)));
    }
    // The index of the latest run of `command`.
    int lastRun(const QString& command) const { return int(m_runner.commands().lastIndexOf(command)); }

    // Declared before the module so that it catches the command sent while the module is built,
    // and outlives it.
    ZyrTestCommandRunner m_runner;
    std::unique_ptr<ZyrModuleSettings> m_module;
};

}  // namespace

TEST_F(SettingsModule, ClassifiesTheNodeVersionAgainstTheSupportedOne)
{
    // Type 1 is the supported version, 2 an older and 3 a newer one. The parts are compared from
    // the left: 5.8-0 is newer than 5.7-35 although 0 is less than 35, and 4.9-99 is older
    // although 99 is more.
    struct Case {
        const char* version;
        int type;
    } cases[] = {{"5.7-35", 1}, {"5.7-34", 2}, {"5.8-0", 3}, {"6.0-0", 3}, {"4.9-99", 2}, {"5.7-36", 3}};
    for (const Case& c : cases) {
        // Each case starts without a version and with type 0, so a type left by the case before
        // cannot pass for a result.
        m_module->resetNodeVersion();
        m_module->setNodeUpdateType(0);
        reply(c.version);
        EXPECT_EQ(m_module->nodeVersion(), c.version);
        EXPECT_EQ(m_module->nodeUpdateType(), c.type) << c.version;
    }
    // No hyphen: not parsed, the type stays.
    m_module->setNodeUpdateType(2);
    // The text is still stored as the version; only the classification needs the hyphen. Type 2
    // was set by hand because the last case left 3.
    reply("5.7.35");
    EXPECT_EQ(m_module->nodeVersion(), "5.7.35");
    EXPECT_EQ(m_module->nodeUpdateType(), 2);
}

TEST_F(SettingsModule, PopupRequestsFollowTheManualFlag)
{
    QSignalSpy popups(m_module.get(), &ZyrModuleSettings::needNodeUpdateSignal);
    m_module->checkNodeVersion(false);
    reply("5.7-35");
    EXPECT_EQ(m_module->nodeUpdateType(), 1);
    EXPECT_TRUE(m_module->getNodeUrlUpdated());
    EXPECT_EQ(popups.size(), 0) << "an automatic check that finds the supported version shows nothing";

    reply("5.7-35");  // the same answer to an automatic check: nothing happens
    EXPECT_EQ(popups.size(), 0);
    // The version is already known, but a manual check asks again, and the same answer that did
    // nothing before now brings the popup.
    m_module->checkNodeVersion(true);
    EXPECT_FALSE(m_runner.systemSessions().last()) << "a manual check runs in the UI session";
    reply("5.7-35");
    ASSERT_EQ(popups.size(), 1);
    EXPECT_TRUE(popups.at(0).at(0).toBool());

    m_module->checkNodeVersion(false);
    EXPECT_TRUE(m_runner.systemSessions().last());
    EXPECT_EQ(m_runner.params().last().value("nodeUrl").toString(), "local");
    reply("5.7-34");
    EXPECT_EQ(m_module->nodeUpdateType(), 2);
    ASSERT_EQ(popups.size(), 2);
    // The older version asks for the popup although the check was automatic. The argument is false
    // here and was true after the manual check above.
    EXPECT_FALSE(popups.at(1).at(0).toBool());

    QSignalSpy versions(m_module.get(), &ZyrModuleSettings::nodeVersionChanged);
    reply("");
    EXPECT_EQ(versions.size(), 0) << "an empty version is ignored";
    EXPECT_EQ(m_module->nodeVersion(), "5.7-34");
}

TEST_F(SettingsModule, RemoteModeReadsTheVersionOutOfTheNodeReply)
{
    ZyrNodeMode::setNodeMode(ZyrNodeMode::REMOTE);
    // 4 is not among the types the classification gives in the table test, so an untouched value
    // can be told from a newly set one.
    m_module->setNodeUpdateType(4);
    // The version is taken out of the status text: the words before it and the blanks around it
    // are dropped.
    reply(R"({"result":[{"status":"vorteline-node version   5.7-35 "}]})");
    EXPECT_EQ(m_module->nodeVersion(), "5.7-35");
    EXPECT_EQ(m_module->nodeUpdateType(), 4) << "no classification outside local mode";
    reply("5.7-20");
    EXPECT_EQ(m_module->nodeVersion(), "5.7-20");
    EXPECT_EQ(m_module->nodeUpdateType(), 4);
}

TEST_F(SettingsModule, WalletCheckRunsOnceAutomaticallyAndAnswersFromTheCache)
{
    QSignalSpy info(m_module.get(), &ZyrModuleSettings::sigVersionInfo);
    // This run came from building the module in SetUp, which is why the count below is 2 although
    // only one of the two calls sends a command.
    ASSERT_EQ(m_runner.commands(), QStringList{"ZyrCheckUrlWithHttpClient"}) << "the first check starts at once";
    m_module->checkGuiVersion(false);
    EXPECT_TRUE(m_module->guiRequest());
    m_module->checkGuiVersion(true);  // in flight: skipped
    EXPECT_EQ(m_runner.commands().count("ZyrCheckUrlWithHttpClient"), 2);
    // The version comes from the file name: 4.7.71 there becomes 4.7-71 in the report, with the
    // last dot turned into a hyphen.
    m_runner.answer(lastRun("ZyrCheckUrlWithHttpClient"),
                    R"({"result":{"last_version":"vorteline-wallet_4.7.71_amd64.exe"}})");
    ASSERT_EQ(info.size(), 1);
    QJsonObject report = s_report(info.at(0).at(0));
    EXPECT_TRUE(report.value("hasUpdate").toBool());
    EXPECT_FALSE(report.value("isManualCheck").toBool());
    EXPECT_FALSE(m_module->guiRequest());

    m_module->checkGuiVersion(false);  // the automatic check was made
    EXPECT_EQ(info.size(), 1);
    m_module->checkGuiVersion(true);  // served from the cache at once
    ASSERT_EQ(info.size(), 2);
    report = s_report(info.at(1).at(0));
    EXPECT_TRUE(report.value("isManualCheck").toBool());
    EXPECT_EQ(report.value("lastVersion").toString(), "4.7-71");
    // Still 2: the manual check built its report from the kept answer and sent no command.
    EXPECT_EQ(m_runner.commands().count("ZyrCheckUrlWithHttpClient"), 2);
}

TEST_F(SettingsModule, WalletCheckWithoutAnswerEndsWithServiceNotFound)
{
    m_module->initConnect();
    QSignalSpy info(m_module.get(), &ZyrModuleSettings::sigVersionInfo);
    m_module->checkGuiVersion(true);
    // Nobody answers the command, so this waits out the real reply time-out; the extra 3000 ms
    // keep a slow machine from failing the test.
    ASSERT_TRUE(info.wait(ZyrModuleSettings::kReplyTimeoutMs + 3000));
    EXPECT_EQ(s_report(info.at(0).at(0)).value("message").toString(),
              "Service not found");
    // The time-out also frees the flag. Left set, it would make a later manual check count as in
    // flight and be skipped.
    EXPECT_FALSE(m_module->guiRequest());
}

TEST_F(SettingsModule, NodeDataRemovalEndsWithItsResult)
{
    QSignalSpy busy(m_module.get(), &ZyrModuleSettings::clearDataProcessingChanged);
    QSignalSpy removed(m_module.get(), &ZyrModuleSettings::sigNodeDataRemoved);
    m_module->clearNodeData();
    EXPECT_TRUE(m_module->clearDataProcessing());
    EXPECT_EQ(removed.size(), 1);
    m_runner.answer(lastRun("ZyrRemoveChainsOrGdbCommand"), R"({"result":"ok"})");
    EXPECT_FALSE(m_module->clearDataProcessing()) << "the flag is cleared when the removal ends";
    EXPECT_EQ(busy.size(), 2);

    QSignalSpy restarted(m_module.get(), &ZyrModuleSettings::nodeRestartAnswered);
    m_module->restartNode();
    EXPECT_EQ(m_runner.commands().last(), "ZyrNodeRestart");
    EXPECT_FALSE(m_runner.systemSessions().last());
    m_runner.answer(lastRun("ZyrNodeRestart"), R"({"error":"Rejected by user","errorCode":403})");
    ASSERT_EQ(restarted.size(), 1) << "the screen learns the restart's answer (a refusal ends its waiting)";
    EXPECT_FALSE(restarted.at(0).at(0).toBool());
}

// Node information arrives as the answer's value (a map); the same answer as JSON text is
// not parsed again.
TEST_F(SettingsModule, NodeInformationIsReadFromTheAnswersValue)
{
    QSignalSpy started(m_module.get(), &ZyrModuleSettings::isNodeStartedChanged);
    QSignalSpy results(m_module.get(), &ZyrModuleSettings::resultNodeRequest);
    QSignalSpy errors(m_module.get(), &ZyrModuleSettings::errorNodeRequest);
    const auto deliver = [this](const QVariant& answer) {
        ASSERT_TRUE(QMetaObject::invokeMethod(m_module.get(), "nodeInfoRcv", Q_ARG(QVariant, answer)));
    };
    deliver(QVariant(QByteArray(R"({"activeNode": true})")));
    EXPECT_EQ(started.count() + results.count() + errors.count(), 0);

    deliver(routedAnswer(R"({"activeNode": true})"));
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(m_module->isNodeStarted());
    // With both keys present the result wins: "done" is reported and the error is not.
    deliver(routedAnswer(R"({"result": "done", "error": "bad"})"));
    deliver(routedAnswer(R"({"error": "bad"})"));
    // A number is not text, yet the key is there, so the result signal still comes, with an empty
    // string.
    deliver(routedAnswer(R"({"result": 42})"));
    ASSERT_EQ(results.count(), 2);
    EXPECT_EQ(results.at(0).at(0).toString(), "done");
    EXPECT_EQ(results.at(1).at(0).toString(), "");
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), "bad");
}

TEST_F(SettingsModule, SwitchesAreStoredOnChangeOnly)
{
    QSignalSpy changed(m_module.get(), &ZyrModuleSettings::showNodeUpdatePopupChanged);
    m_module->setShowNodeUpdatePopup(false);
    EXPECT_FALSE(ConfigDataManger().settings->value("showNodeUpdatePopup").toBool());
    // A missing key would read as false too, so only this line proves that the switch was written.
    EXPECT_TRUE(ConfigDataManger().settings->contains("showNodeUpdatePopup"));
    // Taking the key out behind the module's back makes a second write visible: had the same value
    // been stored again, the key would be back.
    ConfigDataManger().settings->remove("showNodeUpdatePopup");
    m_module->setShowNodeUpdatePopup(false);
    EXPECT_FALSE(ConfigDataManger().settings->contains("showNodeUpdatePopup")) << "the same value writes nothing";
    EXPECT_EQ(changed.size(), 1);
    m_module->setNodeAutorun(false);
    // The default given here is true, so false can only come from a stored value.
    EXPECT_FALSE(ConfigDataManger().settings->value("nodeEnable", true).toBool());

    // A second module reads the switches from the file: autorun is off as stored above, while the
    // wallet popup, which this test does not set, is on.
    ZyrModuleSettings fresh(nullptr);
    EXPECT_FALSE(fresh.isNodeAutorun());
    EXPECT_TRUE(fresh.showWalletUpdatePopup());
    // The stored switches outlast this module, so autorun and the popup key are put back for
    // whatever reads the file next.
    m_module->setNodeAutorun(true);
    ConfigDataManger().settings->remove("showNodeUpdatePopup");
}

TEST_F(SettingsModule, NeedDownloadAndInstalledCheck)
{
    QSignalSpy types(m_module.get(), &ZyrModuleSettings::nodeUpdateTypeChanged);
    m_module->setNeedDownloadNode();
    m_module->setNeedDownloadNode();
    EXPECT_EQ(m_module->nodeUpdateType(), 5);
    EXPECT_EQ(types.size(), 1);

    QSignalSpy need(m_module.get(), &ZyrModuleSettings::signalIsNeedInstallNode);
    m_module->checkNeedDownload();  // no node installed in the test home
    ASSERT_EQ(need.size(), 1);
    EXPECT_TRUE(need.at(0).at(0).toBool());
    // Only Windows builds get node installers; elsewhere no address is offered.
    EXPECT_EQ(need.at(0).at(1).toString(),
              ZyrModuleSettings::nodeInstallerOffered() ? m_module->getUrlForNodeDownload() : QString());
    EXPECT_FALSE(ZyrModuleSettings::nodeInstallerOffered());  // this suite runs on Linux
}

TEST(SettingsModuleInShell, RestartsBlockThePopupAndAModeChangeResets)
{
    ZyrNodeMode::setNodeMode(ZyrNodeMode::LOCAL);
    ZyrTestCommandRunner runner;
    ZyrServiceController services;
    services.run();
    ZyrModulesController controller(nullptr, &services, nullptr, 2);  // restarted twice in this run
    auto* module = qobject_cast<ZyrModuleSettings*>(controller.getModule("settingsModule"));
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(module->statusInit()) << "initDone came without networks";

    QSignalSpy popups(module, &ZyrModuleSettings::needNodeUpdateSignal);
    // A manual check, answered with an older version: in the module's own tests each of these was
    // enough for a popup, so here it is the restart count that holds it back.
    module->checkNodeVersion(true);
    const QString reply = QJsonDocument(QJsonObject{{"result", QJsonObject{{"lastVersion", "5.7-34"}}}}).toJson();
    runner.answer(int(runner.commands().lastIndexOf("ZyrGetNodeVersionCommand")), reply);
    EXPECT_EQ(module->nodeUpdateType(), 2);
    EXPECT_EQ(popups.size(), 0) << "blocked by the restart count";
    EXPECT_FALSE(module->getNodeUrlUpdated());

    // A mode change asks again and resets the type and the version.
    const int asked = int(runner.commands().count("ZyrGetNodeVersionCommand"));
    controller.slotNodeModeChange();
    EXPECT_EQ(runner.commands().count("ZyrGetNodeVersionCommand"), asked + 1);
    EXPECT_EQ(module->nodeUpdateType(), 0);
    EXPECT_EQ(module->nodeVersion(), "");

    // The node's version follows the mode: a node whose answer could not be read leaves
    // nothing behind, and the next node is asked as soon as it is chosen, its answer shown,
    // while a late answer of the node before is dropped.
    module->checkNodeVersion(true);
    // Answers are given by run index, so the index is kept before another run is sent; a later
    // lookup would find the newer one.
    const int unreadable = int(runner.commands().lastIndexOf("ZyrGetNodeVersionCommand"));
    runner.answer(unreadable, QJsonDocument(QJsonObject{{"error", "Error. Can't get version of node"}}).toJson());
    module->checkNodeVersion(true);
    const int late = int(runner.commands().lastIndexOf("ZyrGetNodeVersionCommand"));
    controller.slotNodeModeChange();
    const int fresh = int(runner.commands().lastIndexOf("ZyrGetNodeVersionCommand"));
    ASSERT_GT(fresh, late) << "the newly chosen node is asked at once";
    // The new node's request is still open when this answer comes. Applying it would show the
    // former node's version under the newly chosen mode.
    runner.answer(late, QJsonDocument(QJsonObject{{"result", QJsonObject{{"lastVersion", "5.7-34"}}}}).toJson());
    EXPECT_EQ(module->nodeVersion(), "") << "the answer of the node before";
    runner.answer(fresh, QJsonDocument(QJsonObject{{"result", QJsonObject{{"lastVersion", "5.3.1"}}}}).toJson());
    EXPECT_EQ(module->nodeVersion(), "5.3.1");

    // The service controller's removal result also ends a removal.
    module->clearNodeData();
    // The runner gives the removal command no answer here, so it is this signal that clears the
    // flag.
    emit services.rcvRemoveResult(QVariant());
    EXPECT_FALSE(module->clearDataProcessing());
    ZyrNodeMode::resetNodeMode();
}
