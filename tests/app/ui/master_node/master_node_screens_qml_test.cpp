// The master-node screens' shared parts offscreen over the real master-node module: the main
// screen with an empty list (nothing shown, no update button) and with a stored master node,
// the remove popup naming the network, the node address and the stake before the user
// confirms, and the text of every launch stage and error code the progress panel shows.
#include "app/core/zyr_module_host.h"
#include "app/json/coin_calculator.h"
#include "app/ui/common/zyr_file_paths.h"
#include "app/ui/master_node/zyr_master_node_keys.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/master_node/zyr_check_info_node.h"
#include "app/ui/master_node/zyr_master_node_data_manager.h"
#include "app/ui/master_node/zyr_master_node_item.h"
#include "app/ui/master_node/zyr_module_master_node.h"
#include "tests/app/ui/quick_item_find.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextOption>

#include <memory>
#include <vector>

namespace {

const char kScene[] = R"(
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents/MasterNode"
import "qrc:/commonComponents/MasterNode/MasterNodeTexts.js" as Texts

ApplicationWindow {
    width: 1000
    height: 700
    visible: true
    function stageText(stage, upload) { return Texts.stageText(stage, upload) }
    function errorText(code) { return Texts.errorText(code) }
    function showRemove(row) { removePopup.show(modelMasterNode.getObject(row)) }
    ZyrMasterNodeScreen { anchors.fill: parent }
    ZyrRemoveMasterNodePopup { id: removePopup; objectName: "removeMasterNodePopup" }
    // The progress panel, built anew from the module's state at every opening.
    function openProgress() { progress.active = false; progress.active = true }
    Loader {
        id: progress
        active: false
        width: 400
        height: 500
        sourceComponent: Component { ZyrLoaderMasterNodeRightPanel {} }
    }
    ZyrCreateMasterNodeDone {
        objectName: "doneScreen"
        x: 400
        width: 500
        height: 600
        stakeHash: "0xA1B2C3"
    }
}
)";

// The progress panel where each layout's master-node page puts it (the desktop's right column
// above the networks bar, the compact layout's lower half above the bottom menu) with the
// page's notice, in a window of either size.
const char kNoticeScene[] = R"(
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents/MasterNode"
import "qrc:/widgets"

ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    property bool compact: false
    // The networks bar (desktop) or the bottom menu (compact) below the page.
    readonly property real below: compact ? 64 : 42
    function notify(text) { notice.show(text, "no_icon.png") }
    Loader {
        objectName: "progressPlace"
        width: compact ? parent.width - 24 : 350
        height: compact ? parent.height * 0.5 : parent.height - 120
        x: compact ? 12 : parent.width - width - 16
        y: parent.height - below - height - 16
        sourceComponent: Component { ZyrLoaderMasterNodeRightPanel {} }
    }
    ZyrInfoBar { id: notice; objectName: "masterNodeNotice" }
}
)";

// The master-node page where each layout's window puts it: the compact one below its header
// and page title and above its bottom menu, the desktop one beside its side menu, below its
// page title and above its networks bar.
const char kPageScene[] = R"(
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents/MasterNode"

ApplicationWindow {
    id: window
    width: 369
    height: 800
    visible: true
    property bool compact: true
    ZyrMasterNodePage {
        objectName: "pageUnderTest"
        compact: window.compact
        x: window.compact ? 0 : 204
        y: window.compact ? 119 : 70
        width: window.width - x
        height: window.height - y - (window.compact ? 64 : 42)
    }
}
)";

class Host : public ZyrModuleHost {
public:
    ZyrServiceControllerBase* services() const override { return nullptr; }
    QQmlApplicationEngine* engine() const override { return nullptr; }
    int getCountRestart() const override { return 0; }
};

// The module over a store of its own and the node's networks; the commands the
// workflow would send stay unanswered.
class Screens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ZyrCoinCalculator::registerQmlType();  // the page's start form
        ZyrFilePaths::registerQmlType();  // its certificate picker
        theme.insert("panel", "#2b2f3e");
        theme.insert("border", "#444a5e");
        theme.insert("highlight", "#79ffc6");
        theme.insert("red", "#ff5c5c");
        theme.insert("text", "#ffffff");
        theme.insert("textSecondary", "#a0a4b8");
        theme.insert("yellow", "#ffd166");
    }
    void TearDown() override
    {
        window.reset();
        module.reset();
    }

    void store(const ZyrMasterNodeBase& nodes)
    {
        ZyrMasterNodeDataManager data;
        data.setConfigPath(dir.filePath("config.conf"));
        data.setMasterNodes(nodes);
        data.saveMasterNodeBase();
    }

    // A master node stored for Dunmoor.
    void storeDunmoorMasterNode()
    {
        store({{"Dunmoor",
                {{MasterNode::NETWORK_KEY, "Dunmoor"},
                 {MasterNode::NODE_ADDR_KEY, "AAAA::0000::0000::0007"},
                 {MasterNode::STAKE_VALUE_KEY, "12.5"},
                 {MasterNode::STAKE_TOKEN_KEY, "mZORB"},
                 {MasterNode::STAKE_HASH_KEY, "0xABC0"},
                 {MasterNode::WALLET_NAME_KEY, "alpha"},
                 {MasterNode::ACTIVE_KEY, "true"},
                 {MasterNode::IS_ACTIVE_KEY, true}}}});
    }

    void load(const char* scene = kScene)
    {
        ZyrMasterNodeModuleAccess a;
        a.networkList = [this] { return networks; };
        a.networksInfo = [] { return QList<NetworkInfo>(); };
        a.currentWalletName = [] { return QString(); };
        a.walletIndex = [](const QString&) { return -1; };
        a.selectWallet = [](int, const QString&) {};
        a.nodeUrl = [] { return QStringLiteral("http://127.0.0.1:1"); };
        a.configPath = dir.filePath("config.conf");
        a.registration.runCommand = [](const QString&, const QVariantMap&, bool, QObject*,
                                       std::function<void(const ZyrCommandResult&)>) {};
        a.registration.nodeUrl = [] { return QStringLiteral("local"); };
        a.registration.nodeMode = [] { return 0; };
        a.registration.localNodeInstalled = [this] { return nodeInstalled; };
        a.checker.refreshWallets = [](QObject*, std::function<void()> done) { done(); };
        a.checker.wallets = [] { return QMap<QString, CommonWallet::WalletInfo>(); };
        a.checker.readNodeConfig = [this](const QStringList&, QObject*,
                                          std::function<void(QMap<QString, QVariantMap>)> done) {
            if (!holdConfig)
                done({});
        };
        module = std::make_unique<ZyrModuleMasterNode>(&host, a);
        engine.rootContext()->setContextProperty("pt", 1.0);
        engine.rootContext()->setContextProperty("currTheme", &theme);
        engine.rootContext()->setContextProperty("nodeMasterModule", module.get());
        engine.rootContext()->setContextProperty("modelMasterNode", module->model());
        engine.rootContext()->setContextProperty("checkInfoNode", module->checker());
        QQmlComponent component(&engine);
        component.setData(scene, QUrl(QStringLiteral("qrc:/master_node_scene.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), zyr_test::scaled_ms(5000)));
    }

    QQuickItem* item(const char* name) const { return QuickFind::item(window.get(), QString::fromLatin1(name), false); }
    QString text(const char* name) const
    {
        QQuickItem* i = item(name);
        return i ? i->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    QString call(const char* function, const QVariant& a, const QVariant& b = {})
    {
        QVariant out;
        const bool ok = b.isValid() ? QMetaObject::invokeMethod(window.get(), function, Q_RETURN_ARG(QVariant, out),
                                                                Q_ARG(QVariant, a), Q_ARG(QVariant, b))
                                    : QMetaObject::invokeMethod(window.get(), function, Q_RETURN_ARG(QVariant, out),
                                                                Q_ARG(QVariant, a));
        EXPECT_TRUE(ok) << function;
        return out.toString();
    }

    QTemporaryDir dir;
    QStringList networks;  // the node's networks; none unless a test names some
    bool holdConfig = false;  // the configuration read never answers: a check stays under way
    bool nodeInstalled = true;  // a node is installed on this computer
    Host host;
    QQmlPropertyMap theme;
    QQmlApplicationEngine engine;
    std::unique_ptr<ZyrModuleMasterNode> module;
    std::unique_ptr<QQuickWindow> window;
};

}  // namespace

TEST_F(Screens, AnEmptyListShowsNothingAndHidesTheUpdateButton)
{
    holdConfig = true;
    load();
    ASSERT_EQ(module->model()->count(), 0);
    ASSERT_TRUE(item("masterNodeScreen"));
    EXPECT_TRUE(module->property("statusProcessing").toBool());
    // Even while a check runs (which alone would show the button).
    NetworkInfo other;
    other.networkName = "Dunmoor";
    other.address = "AAAA::0000::0000::0007";
    module->checker()->checkInfo({other}, ZyrCheckInfoNode::Once);
    ASSERT_TRUE(module->checker()->isUpdating());
    EXPECT_FALSE(item("masterNodeUpdateButton")->isVisible());
    EXPECT_FALSE(item("masterNodeCheckingText")->isVisible());
    EXPECT_FALSE(item("masterNodeTabs")->isVisible());
    EXPECT_FALSE(item("masterNodeScreenContent")->isVisible());
}

TEST_F(Screens, AStoredMasterNodeShowsItsTabAndTheRemovePopupNamesWhatGoes)
{
    storeDunmoorMasterNode();
    networks = {"Dunmoor"};
    load();
    ASSERT_EQ(module->model()->count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("masterNodeTab_Dunmoor") && item("masterNodeTab_Dunmoor")->isVisible(); }, zyr_test::scaled_ms(3000)));
    module->setCurrentIndexModel(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("masterNodeUpdateButton")->isVisible(); }, zyr_test::scaled_ms(3000)));

    // The stake hash's copy button draws its own sign (the fonts here have no copy glyph).
    QQuickItem* copy = item("masterNodeCopy_stakeHash");
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isVisible());
    EXPECT_EQ(copy->property("textToCopy").toString(), "0xABC0");
    auto* sign = copy->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->objectName(), "copyButtonSign");
    if (qEnvironmentVariableIsSet("ZYR_SHOTS_DIR"))
        window->grabWindow().save(qEnvironmentVariable("ZYR_SHOTS_DIR") + "/master-node-details.png");

    QMetaObject::invokeMethod(window.get(), "showRemove", Q_ARG(QVariant, 0));
    QObject* popup = window->findChild<QObject*>("removeMasterNodePopup");
    ASSERT_TRUE(popup);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, zyr_test::scaled_ms(3000)));
    EXPECT_EQ(text("removeMasterNodeNetwork"), "Dunmoor");
    EXPECT_EQ(text("removeMasterNodeAddress"), "AAAA::0000::0000::0007");
    EXPECT_EQ(text("removeMasterNodeStake"), "12.5 mZORB");
    EXPECT_TRUE(item("removeMasterNodeStake")->isVisible());
    EXPECT_FALSE(item("removeMasterNodeConfirm")->isEnabled());
}

// Every launch stage and every error code of a registration, as the progress panel shows
// them. Codes 16, 21 and 22 carry a different text where the workflow raises them; the panel
// shows its own, since it only ever reads the code.
TEST_F(Screens, EveryStageAndErrorCodeShowsItsText)
{
    load();
    const std::pair<int, const char*> stages[] = {
        {1, "Configuring the node"},
        {2, "Rebooting the node"},
        {3, "Publishing your node"},
        {4, "Locking tokens"},
        {5, "Requesting to become a master node"},
        {6, "Creating an order for the validator fee"},
        {7, "Deleting an order"},
        {8, "Returning the configuration settings"},
        {9, "Return of m-tokens"},
        {10, "Deleting a node"},
        {11, "Stopping the node"},
        {12, "Launching the node"},
        {13, ""},
        {-1, ""},
    };
    EXPECT_EQ(call("stageText", 0, true), "Certificate verification");
    EXPECT_EQ(call("stageText", 0, false), "Creating and verification a certificate");
    for (const auto& [stage, expected] : stages) {
        EXPECT_EQ(call("stageText", stage, true), QString::fromUtf8(expected)) << stage;
        EXPECT_EQ(call("stageText", stage, false), QString::fromUtf8(expected)) << stage;
    }

    const std::pair<int, const char*> codes[] = {
        {0, "There is no certificate name or signature."},
        {1, "An empty value was specified for freezing m-tokens."},
        {2, "Other problems. Contact customer support."},
        {3, "No stake delegate hash found in the mempool."},
        {4, "No stake delegate hash found in the queue."},
        {5, "There are node configuration problems."},
        {6, "The transaction may have failed."},
        {7, "The value of the desired commission was not found."},
        {8, "The transaction was not created."},
        {9, "There was a problem with the detention of tokens, we need to make another attempt."},
        {10, "The commission payment order has not been created."},
        {11, "Couldn't create a certificate."},
        {12, "The public key of the certificate was not found."},
        {13, "Couldn't copy the file."},
        {14, "Other problems."},
        {15, "The list of nodes has not been received."},
        {16, "Your node is not in the network's node list yet. Retry in a few minutes, or cancel the registration."},
        {17, "I couldn't add a node."},
        {18, ""},
        {19, "There was a problem with the return of tokens."},
        {20, "No stake invalidate hash found in the mempool."},
        {21, "Problems with stopping the node."},
        {22, "There is a problem with launching the node. You may not have confirmed the launch."},
        {23, "The wallet could not read the node's state."},
        {24, "The node's configuration could not be written."},
        {25, "The stake amount cannot be read."},
        {26, "The stake to return was not found in the registration."},
        {27, "The stake transaction was not confirmed in time. Retry to keep following it."},
        {28, "The node's configuration can only be changed for the node on this computer, in local node mode."},
        {29, "The node did not answer in time."},
        {30, "The network has not accepted your node as a master node yet. Retry to keep waiting, or cancel the registration."},
        {31, "The node's record could not be removed from the network's node list."},
        {32, "The stake transaction was rejected."},
        {33, ""},
        {-1, ""},
    };
    for (const auto& [code, expected] : codes)
        EXPECT_EQ(call("errorText", code), QString::fromUtf8(expected)) << code;
}

// The node-list, node-stop and node-start failures carry the workflow's own wording in its
// log; the progress panel shows the screen's text for the code, both when it opens on a
// stored error and when the error arrives while it is open.
TEST_F(Screens, TheProgressPanelShowsTheScreensTextForTheWorkflowsCodes)
{
    using Types = Zyr::MasterNodeTypes;
    struct Case {
        Types::LaunchStage stage;
        int code;
        const char* workflow;
        const char* screen;
    };
    const Case cases[] = {
        {Types::ADDINNG_NODE_DATA, 16, "Your node was not found in the list within 180 seconds.",
         "Your node is not in the network's node list yet. Retry in a few minutes, or cancel the registration."},
        {Types::ADDINNG_NODE_DATA, 29, "The node did not answer within the stage's deadline.",
         "The node did not answer in time."},
        {Types::SEND_FORM, 30, "The network did not list the node within 30 minutes",
         "The network has not accepted your node as a master node yet. Retry to keep waiting, or cancel the registration."},
        {Types::STOP_NODE, 21, "Node stop timeout - failed to stop node within 30 seconds",
         "Problems with stopping the node."},
        {Types::START_NODE, 22, "Node start timeout - failed to start node after manual call within 30 seconds",
         "There is a problem with launching the node. You may not have confirmed the launch."},
    };
    load();
    ZyrMasterNodeDataManager* data = module->dataManager();
    for (const Case& c : cases) {
        data->setFullStageList({{Types::CHECK_PUBLIC_KEY, 0}, {Types::UPDATE_CONFIG, 1}, {c.stage, 2}});
        data->setStartStage({{c.stage, 2}});
        data->setErrorStage(2);
        data->setErrorCode(c.code);
        QMetaObject::invokeMethod(window.get(), "openProgress");
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("masterNodeProgressPanel") != nullptr; }, zyr_test::scaled_ms(3000)));
        EXPECT_EQ(text("masterNodeProgressText"), QString::fromUtf8(c.screen)) << c.code;
        EXPECT_NE(text("masterNodeProgressText"), QString::fromUtf8(c.workflow)) << c.code;
        EXPECT_TRUE(item("masterNodeRetryButton")->isVisible()) << c.code;

        QMetaObject::invokeMethod(module.get(), "errorCreation", Q_ARG(int, -1));
        EXPECT_FALSE(item("masterNodeRetryButton")->isVisible()) << c.code;
        QMetaObject::invokeMethod(module.get(), "errorCreation", Q_ARG(int, c.code));
        EXPECT_EQ(text("masterNodeProgressText"), QString::fromUtf8(c.screen)) << c.code;
    }
}

// The closing page says where to ask for the node's approval: every text is whole, with its
// links in place (a placeholder left over or a text that failed to build shows nothing).
TEST_F(Screens, TheDoneScreenSaysHowToAskForApproval)
{
    load();
    EXPECT_EQ(text("masterNodeDoneHash"), QStringLiteral("0xA1B2C3"));
    for (const char* name : {"masterNodeDoneTitle", "masterNodeDoneWays", "masterNodeDoneLinks", "masterNodeDoneTopic",
                             "masterNodeDoneNext"}) {
        const QString t = text(name);
        EXPECT_FALSE(t.trimmed().isEmpty()) << name;
        EXPECT_FALSE(t.contains(QLatin1Char('%'))) << name << ": " << t.toStdString();
    }
    const QString links = text("masterNodeDoneLinks");
    for (const char* key : {"href=\"support\"", "href=\"feedback\"", "href=\"site\"", "support@vorteline.network"})
        EXPECT_TRUE(links.contains(QLatin1String(key))) << key << " in " << links.toStdString();
    const QString topic = text("masterNodeDoneTopic");
    EXPECT_TRUE(topic.contains(QLatin1String("href=\"feedback\""))) << topic.toStdString();
    EXPECT_TRUE(topic.contains(QLatin1String("<b>master node</b>"))) << topic.toStdString();
}

// Above a registration under way "Start Master Node" is drawn disabled, with the reason.
TEST_F(Screens, StartMasterNodeIsDisabledWithItsReasonAboveARegistration)
{
    load();
    QQuickItem* start = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (start = item("masterNodeStartButton")) != nullptr; }, zyr_test::scaled_ms(3000)));
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(start->opacity(), 1.0);
    EXPECT_FALSE(item("masterNodeStartBusy")->isVisible());
    module->dataManager()->setStartStage({{Zyr::MasterNodeTypes::CHECK_PUBLIC_KEY, 0}});
    emit module->registrationNodeChanged();
    EXPECT_FALSE(start->isEnabled());
    EXPECT_LT(start->opacity(), 1.0);
    EXPECT_TRUE(module->isRegistrationNode());
    EXPECT_FALSE(text("masterNodeStartBusy").isEmpty());
    EXPECT_EQ(start->property("zyrAccessibleDescription").toString(), text("masterNodeStartBusy"));
}

// With no node installed on this computer "Start Master Node" is drawn disabled and says why;
// once the node is there it can be pressed.
TEST_F(Screens, StartMasterNodeWaitsForAnInstalledNodeAndSaysSo)
{
    nodeInstalled = false;
    load();
    QQuickItem* start = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (start = item("masterNodeStartButton")) != nullptr; }, zyr_test::scaled_ms(3000)));
    EXPECT_FALSE(start->isEnabled());
    EXPECT_LT(start->opacity(), 1.0);
    QQuickItem* requirements = item("masterNodeRequirements");
    ASSERT_TRUE(requirements);
    EXPECT_TRUE(requirements->property("nodeMissing").toBool());  // what shows the reason beside the button
    const QString reason =
        "No node is installed on this computer, and a Master Node runs on one: install the node, then start here.";
    EXPECT_EQ(text("masterNodeStartNoNode"), reason);
    // The reason is the disabled button's description too (what the accessibility tree gives
    // for it), heard where a reader lands, not only in a text beside it.
    EXPECT_EQ(start->property("zyrAccessibleDescription").toString(), reason);
    nodeInstalled = true;
    QMetaObject::invokeMethod(requirements, "refreshNode");  // the screen's next look
    EXPECT_TRUE(QTest::qWaitFor([&] { return start->isEnabled(); }, zyr_test::scaled_ms(2000)));
    EXPECT_FALSE(requirements->property("nodeMissing").toBool());
    EXPECT_EQ(start->property("zyrAccessibleDescription").toString(), "");
}

// A failure told while the progress panel offers Retry and Cancel: the notice never lies over
// them, in the desktop's window and the compact one, and breaks no word ("Speci fied").
TEST_F(Screens, TheNoticeLeavesTheRetryAndCancelButtonsFreeAndBreaksNoWord)
{
    load(kNoticeScene);
    ZyrMasterNodeDataManager* data = module->dataManager();
    data->setFullStageList({{Zyr::MasterNodeTypes::CHECK_PUBLIC_KEY, 0}, {Zyr::MasterNodeTypes::UPDATE_CONFIG, 1}});
    data->setStartStage({{Zyr::MasterNodeTypes::UPDATE_CONFIG, 1}});
    data->setErrorStage(1);
    data->setErrorCode(5);
    QMetaObject::invokeMethod(module.get(), "errorCreation", Q_ARG(int, 5));
    const QString said = QStringLiteral("Nothing was sent: the node refused the operation (\"Specified certificate not "
                                        "found\"). Check what you entered and try again.");
    for (const QSize size : {QSize(1280, 800), QSize(369, 800)}) {
        window->setProperty("compact", size.width() < 600);
        window->resize(size);
        QQuickItem* retry = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (retry = item("masterNodeRetryButton")) != nullptr
                                                 && window->contentItem()->width() == size.width(); },
                                    zyr_test::scaled_ms(3000)));
        QQuickItem* cancel = item("masterNodeCancelButton");
        ASSERT_TRUE(cancel);
        // The layout gives the buttons their place over its next polish.
        ASSERT_TRUE(QTest::qWaitFor([&] { return retry->width() > 0 && retry->mapToScene({0, 0}).y() > size.height() / 2; },
                                    zyr_test::scaled_ms(3000)));
        QMetaObject::invokeMethod(window.get(), "notify", Q_ARG(QVariant, said));
        QQuickItem* notice = item("masterNodeNotice");
        QQuickItem* label = item("infoBarText");
        ASSERT_TRUE(notice && label);
        ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible() && notice->height() > 0; }, zyr_test::scaled_ms(3000)));
        const QRectF shown = notice->mapRectToScene(QRectF(0, 0, notice->width(), notice->height()));
        for (QQuickItem* button : {retry, cancel}) {
            const QRectF place = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
            EXPECT_FALSE(shown.intersects(place)) << size.width() << " " << button->objectName().toStdString();
        }
        EXPECT_GE(shown.top(), 0) << size.width();
        EXPECT_LE(shown.right(), size.width()) << size.width();
        EXPECT_GE(shown.left(), 0) << size.width();
        // Every word fits in the text's width, so it wraps between words only.
        const QFontMetricsF metrics(label->property("font").value<QFont>());
        for (const QString& word : said.split(QLatin1Char(' ')))
            EXPECT_LE(metrics.horizontalAdvance(word), label->width()) << word.toStdString();
        EXPECT_EQ(label->property("wrapMode").toInt(), int(QTextOption::WrapAtWordBoundaryOrAnywhere));
        EXPECT_GT(label->property("lineCount").toInt(), 1) << "a long notice wraps within its width";
    }
}

namespace {

// Whether all of `item` is drawn as it stands, nothing scrolled: inside the window, the page
// and every clipping item it lies in.
bool s_inSight(QQuickItem* item, QQuickItem* page)
{
    if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (!QRectF(QPointF(0, 0), item->window()->size()).contains(place))
        return false;
    for (QQuickItem* above = item->parentItem(); above; above = above->parentItem())
        if ((above->clip() || above == page)
            && !above->mapRectToScene(QRectF(0, 0, above->width(), above->height())).contains(place))
            return false;
    return true;
}

}  // namespace

// The compact page's screen takes the height its content needs and leaves the actions panel
// its own, so "Start Master Node" and the panel's buttons are in sight without scrolling, for a
// network without a master node and for one with it (whose panel holds more); the desktop
// page shows them too.
TEST_F(Screens, ThePagesStartButtonAndActionsAreInSightInBothLayouts)
{
    storeDunmoorMasterNode();
    networks = {"Dunmoor", "Pravon"};
    load(kPageScene);
    ASSERT_TRUE(QTest::qWaitFor([&] { return module->model()->count() == 2; }, zyr_test::scaled_ms(3000)));
    QQuickItem* page = item("pageUnderTest");
    ASSERT_TRUE(page);
    const auto rowOf = [&](const QString& network) {
        for (int row = 0; row < module->model()->count(); ++row)
            if (module->model()->getObject(row).value("network").toString() == network)
                return row;
        return -1;
    };
    struct Case {
        const char* network;
        std::vector<const char*> shown;
    };
    const Case cases[] = {
        {"Pravon", {"masterNodeStartButton", "masterNodeImportWallet", "masterNodeImportCertificate"}},
        {"Dunmoor", {"masterNodeImportWallet", "masterNodeImportCertificate", "masterNodeLastActions",
                     "masterNodeOrders", "masterNodeDelete"}},
    };
    for (const QSize size : {QSize(369, 800), QSize(1280, 800)}) {
        const bool compact = size.width() < 600;
        window->setProperty("compact", compact);
        window->resize(size);
        for (const Case& c : cases) {
            const int row = rowOf(c.network);
            ASSERT_GE(row, 0) << c.network;
            module->setCurrentNetwork(c.network);
            module->setCurrentIndexModel(row);
            const bool master = QString(c.network) == "Dunmoor";
            // The screen and the panel settle over the layout's next polish.
            const bool settled = QTest::qWaitFor([&] {
                QQuickItem* shown = item(master ? "masterNodeDetails" : "masterNodeRequirements");
                QQuickItem* last = item(c.shown.back());
                return window->contentItem()->width() == size.width() && shown && last && last->isVisible()
                       && s_inSight(last, page);
            }, zyr_test::scaled_ms(3000));
            for (const char* name : c.shown)
                EXPECT_TRUE(s_inSight(item(name), page)) << size.width() << " " << c.network << " " << name;
            EXPECT_TRUE(settled) << size.width() << " " << c.network;
            if (compact) {
                // The panel is as tall as its content, no more.
                QQuickItem* panel = item("masterNodeActionsPanel");
                ASSERT_TRUE(panel);
                EXPECT_NEAR(panel->height(), panel->implicitHeight(), 1.0) << c.network;
            }
            if (qEnvironmentVariableIsSet("ZYR_SHOTS_DIR"))
                window->grabWindow().save(QStringLiteral("%1/master-node-page-%2-%3.png")
                                              .arg(qEnvironmentVariable("ZYR_SHOTS_DIR"), QString::number(size.width()),
                                                   QString::fromLatin1(c.network)));
        }
    }
}
