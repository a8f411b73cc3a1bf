// The staged registration: one run from the certificate to the node's listing, stops with
// error codes, resumption after a restart of the wallet, and cancellation at each undo
// point. The node is a scripted stand-in answering each command in turn (queued, like the
// dispatcher), the node's configuration goes to a stand-in local install, and the shell's
// node state is a pair of small objects.
#include "app/node/vorteline_node.h"
#include "app/ui/master_node/zyr_master_node_keys.h"
#include "app/ui/master_node/zyr_master_node_launch_stages.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/master_node/zyr_master_node_registration.h"
#include "app/ui/master_node/zyr_stake_stages.h"
#include "tests/app/ui/master_node/registration_test_doubles.h"
#include "tests/app/ui/master_node/stage_test_clock.h"
#include "tests/fakenode/fakenode_client.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

using Types = Zyr::MasterNodeTypes;

namespace {

// The scripted network status reports this address and the scripted node list contains it, so the
// publication stage finds its own node. A reply that lists just "0x1" stands for a node that is
// not listed yet.
const QString kAddr = QStringLiteral("AB12::CD34::EF56::7890");

// Builds a certificate command's successful reply with one named member in "data". `more` is
// spliced in raw behind that member, so it has to start with its own comma: certOk("fileName",
// "dunmoor.master", R"(,"hash":" 0xPK1 ")") gives "data":{"fileName":"dunmoor.master","hash":"
// 0xPK1 "}.
QByteArray certOk(const char* member, const char* value, const char* more = "")
{
    // The three texts go into one arg() call, which substitutes in a single pass, so a percent
    // sign inside a value is not taken for a further placeholder.
    return QStringLiteral(R"({"result":{"status":"OK","errorMessage":"","data":{"%1":"%2"%3}}})")
        .arg(QLatin1String(member), QLatin1String(value), QLatin1String(more))
        .toUtf8();
}

// The node and the shell around the workflow.
struct Stand {
    // Per command the answers in turn; the last one repeats. A missing command is left unanswered.
    std::map<QString, std::vector<QByteArray>> script;
    // Counts requests, not answers: an unscripted command is counted too. The take-down test
    // relies on this for ZyrTxStakeInvalidate, which has no script entry. SetUp() does not reset
    // the counts, so a test that calls it again and compares exact numbers must clear them itself.
    std::map<QString, int> calls;
    std::map<QString, QVariantMap> lastParams;
    // Held answers stay here until the test calls them, and calling one does not remove it.
    // SetUp() leaves the list alone as well.
    std::vector<std::function<void()>> held;  // answers of commands scripted as "hold" or "hold:<answer>"
    int nodeMode = 0;
    bool installed = true;

    // Takes the next scripted answer. For the script {A, B} the calls give A, B, B, B: an answer
    // is dropped only while another one follows it. An empty result means that nobody replies.
    QByteArray next(const QString& command)
    {
        ++calls[command];
        auto it = script.find(command);
        if (it == script.end() || it->second.empty())
            return {};
        // Copied before the erase below, which would invalidate a reference to the front element.
        const QByteArray answer = it->second.front();
        if (it->second.size() > 1)
            it->second.erase(it->second.begin());
        return answer;
    }
    // Plays the node for one command. The parameters are recorded and the call counted even if no
    // reply follows, so tests can check what was asked of a silent node. A normal reply is posted
    // to the event loop, hence the caller has returned from its request before the answer arrives,
    // and nothing moves until events are processed.
    void answer(const QString& command, const QVariantMap& params, QObject* receiver,
                std::function<void(const QByteArray&)> deliver)
    {
        lastParams[command] = params;
        const QByteArray reply = next(command);
        if (reply.isEmpty())
            return;
        // A held answer can be fired after its receiver was destroyed, for example once SetUp() or
        // a restart has replaced the workflow. The guard is then null and the answer is dropped.
        QPointer<QObject> guard(receiver);
        // "hold" is held and delivered as it stands (no answer the workflow reads); "hold:X"
        // is held and delivers X.
        const bool hold = reply == "hold" || reply.startsWith("hold:");
        // The prefix "hold:" is five characters long, so mid(5) leaves exactly the answer behind
        // it; a bare "hold" has no colon and is passed on unchanged. The reply is fixed at capture
        // time, so later changes to the script do not affect an answer already held.
        auto fire = [guard, deliver, reply = reply.startsWith("hold:") ? reply.mid(5) : reply] {
            if (guard)
                deliver(reply);
        };
        // `receiver` is also the timer's context object, so a posted answer is cancelled by Qt if
        // the receiver dies before the event loop gets to it.
        if (hold)
            held.push_back(fire);
        else
            QTimer::singleShot(0, receiver, fire);
    }
};

// Wires a real registration workflow and data manager to the scripted Stand, a fake install and a
// hand-driven clock. Tests start a walk, let until() turn the event loop and the clock, then
// compare the stored stage list, the error stage and code, and the recorded outcomes.
class MasterNodeRegistration : public testing::Test, protected RegistrationTestOutcome {
public:
    // Table tests also call this by hand to begin a new row. It renews the install, the data
    // manager, the script and the workflow. The clock, tabActive, the node mode and installed
    // flags, the recorded calls and the collected outcomes carry over, so a row that depends on
    // them has to reset them.
    void SetUp() override
    {
        wrapper.controller = &controller;
        install = std::make_unique<ZyrFakeInstall>(dir.path() + "/vorteline-node", 1, 1);
        // Forgets whatever was recorded while the install was being built, so that calls() later
        // shows just what the workflow did to the configuration.
        install->clearCalls();
        data = std::make_unique<ZyrMasterNodeDataManager>();
        data->setConfigPath(dir.filePath("config.conf"));
        // The default script lets a registration run to its end. Some replies are deliberately
        // awkward: the key hash is padded with spaces although the tests expect "0xPK1", the node
        // list shows a foreign node first, and the key list is empty twice before it names the
        // node, which forces that stage to ask at least three times.
        stand.script = {
            {"CreateCertificateCommand", {certOk("completeBaseName", "dunmoor.master")}},
            {"PkeyShowCommand", {certOk("fileName", "dunmoor.master", R"(,"hash":" 0xPK1 ")")}},
            {"ZyrAddNodeCommand", {R"({"result":"successfully"})"}},
            {"ZyrGetNetworkStatusCommand", {QStringLiteral(R"({"result":{"name":"Dunmoor","nodeAddress":"%1"}})").arg(kAddr).toUtf8()}},
            {"ZyrNodeListCommand", {QStringLiteral(R"({"result":[{"node address":"0x1"},{"node address":"%1"}]})").arg(kAddr).toUtf8()}},
            {"ZyrTxStakeDelegate", {R"({"result":{"queueHash":"0xQ1"}})"}},
            {"ZyrCheckQueueTransactionCommand",
             {R"({"result":{"queueHash":"0xQ1","state":"mempool","txHash":"0xT1","walletAddr":"W1"}})",
              R"({"result":{"queueHash":"0xQ1","state":"notFound","txHash":"","walletAddr":"W1"}})"}},
            {"MempoolCheckCommand", {R"({"result":{"find":true,"hash":"0xT1","net":"Dunmoor","source":"chain","atom":{"ledger_response_code":"ZYR_LEDGER_TX_CHECK_OK"}}})"}},
            {"ZyrGetListKeysCommand",
             {R"({"result":{"networkName":"Dunmoor","keys":[]}})", R"({"result":{"networkName":"Dunmoor","keys":[]}})",
              QStringLiteral(R"({"result":{"networkName":"Dunmoor","keys":[{"node addr":"%1","pKey hash":"0xPK1"}]}})").arg(kAddr).toUtf8()}},
            {"ZyrCreateStakeOrder", {R"({"result":{"success":true}})"}},
            {"ZyrNodeDel", {R"({"result":"deleted"})"}},
        };
        make();
    }

    // Kept apart from SetUp() so that the restart test can put a new workflow on top of a data
    // manager it has loaded itself. `data` and `install` must exist before the call, because raw
    // pointers and paths are taken from them.
    void make()
    {
        flow = std::make_unique<ZyrMasterNodeRegistration>();
        flow->setDataManager(data.get());
        flow->setModulesController(&controller);
        ZyrRegistrationAccess access;
        access.runCommand = [this](const QString& c, const QVariantMap& p, bool ui, QObject* r,
                                   std::function<void(const ZyrCommandResult&)> onResult) {
            // Only this access records the flag; the stake and node accesses below ignore or lack
            // it. The full run checks that the fee order was sent with it set.
            if (ui)
                uiCommands << c;
            stand.answer(c, p, r, [onResult](const QByteArray& b) {
                if (onResult)
                    onResult(ZyrCommandResult::fromReply(b));
            });
        };
        access.nodeUrl = [] { return QStringLiteral("local"); };
        // Read through the stand at the moment of the question, so a test can change the mode or
        // the installed flag after the workflow was built.
        access.nodeMode = [this] { return stand.nodeMode; };
        access.localNodeInstalled = [this] { return stand.installed; };
        // The same clock also goes to the stake stages below, so one advance() moves the deadlines
        // and polls of both together.
        access.clock = &clock;
        flow->setAccess(access);

        ZyrStakeStageAccess stake;
        stake.runCommand = [this](const QString& c, const QVariantMap& p, bool, QObject* r,
                                  std::function<void(const ZyrCommandResult&)> onResult) {
            stand.answer(c, p, r, [onResult](const QByteArray& b) { onResult(ZyrCommandResult::fromReply(b)); });
        };
        stake.nodeUrl = [] { return QStringLiteral("local"); };
        stake.certFolder = [] { return QStringLiteral("/opt/node/var/lib/ca"); };
        stake.dataPath = [] { return QStringLiteral("/home/user/data"); };
        stake.clock = &clock;
        flow->stakeDelegateStage()->setAccess(stake);
        flow->stakeInvalidateStage()->setAccess(stake);

        // Starts from the defaults and replaces the members that would otherwise reach outside the
        // test. A member not assigned here keeps its default.
        ZyrMasterNodeStageAccess node = ZyrMasterNodeStageAccess::defaults();
        node.application = [this](QObject*) { return &application; };
        node.nodeWrapper = [this](QObject*) { return &wrapper; };
        node.nodeUrl = [] { return QStringLiteral("local"); };
        node.runCommand = [this](const QString& c, const QVariantMap& p, QObject* r, std::function<void(const QVariant&)> ok,
                                 std::function<void(int, const QString&)>) {
            // A restart does not go through the script. It is counted by hand, and the wrapper's
            // change is posted, so the stage sees the state change after its command has returned,
            // not during the call.
            if (c == QLatin1String("ZyrNodeRestart")) {
                ++stand.calls[c];
                QTimer::singleShot(0, &wrapper, [this] { wrapper.set(false); });
                return;
            }
            stand.answer(c, p, r, [ok](const QByteArray& b) {
                if (ok)
                    ok(QVariant(b));
            });
        };
        flow->nodeStopStage()->setAccess(node);
        flow->nodeStartStage()->setAccess(node);
        // The node stages are not handed the stage clock here, so their waits are set to small
        // numbers to keep the run short.
        flow->nodeStartStage()->setWaitMs(5, 2000);
        flow->nodeDelStage()->setAccess(node);
        flow->permissionStage()->setAccess(node);
        flow->permissionStage()->setPollMs(5);
        // Configuration writes go to the fake install's own binary and root folder, where
        // install->calls() makes them visible to the tests.
        flow->configStage()->setNode(std::make_shared<Zyr::vorteline_node::VortelineNodeWindowsImpl>(
            install->bin().toStdString(), install->root().toStdString()));

        // Evaluated when the stake step asks. With tabActive false the walk stops at stage 5 with
        // code 8, which several tests use as a convenient place to halt after publication.
        flow->setStatusProcessingCallback([this] { return tabActive; });
        watch(*flow);
    }

    QVariantMap form(const QString& logic = QStringLiteral("newCertificate")) const
    {
        return registrationTestForm(logic);
    }

    // Runs events and the stage clock until pred holds (or about ten seconds pass).
    bool until(const std::function<bool()>& pred)
    {
        // At most 3000 rounds. A round sleeps 2 ms but moves the stage clock by 1000, so about 6 s
        // of sleep cover 3,000,000 ms, or 50 minutes, of stage time. That is how deadlines are
        // reached without really waiting for them.
        for (int i = 0; i < 3000 && !pred(); ++i) {
            QCoreApplication::processEvents();
            // Checked again before the clock moves: when the events just processed fulfil the
            // condition, an extra second must not set off a poll or a deadline before the test
            // looks.
            if (pred())
                break;
            QThread::msleep(2);
            clock.advance(1000);
        }
        return pred();
    }
    // Compares the stage's number in its list, not its type. The data manager reports -1 while
    // there is no error, so this cannot be true before a stop.
    bool stoppedAt(int stage) { return until([&] { return data->getErrorStage() == stage; }); }
    ZyrStageList first(int n) const { return ZyrStageList(data->getStartStage().mid(0, n)); }

    QTemporaryDir dir;
    std::unique_ptr<ZyrFakeInstall> install;
    RegistrationTestController controller;
    RegistrationTestWrapper wrapper;
    QObject application;
    StageTestClock clock;
    Stand stand;
    bool tabActive = true;
    QStringList uiCommands;
    std::unique_ptr<ZyrMasterNodeDataManager> data;
    // Declared last and therefore destroyed first. The workflow holds pointers to the data
    // manager, the clock and the controller, and its callbacks use the stand, so these have to
    // outlive it. Keep that order when adding members.
    std::unique_ptr<ZyrMasterNodeRegistration> flow;
};

// A refused start is reported by the return value alone and must store nothing. That is why one
// workflow can serve all the rows.
TEST_F(MasterNodeRegistration, CertificateNameAndUploadChecks)
{
    // Code 2 is a malformed name: an upper-case letter, no dot, or nothing but blanks behind the
    // dot. Code 3 is an upload without a chosen file. The last row breaks both rules and expects
    // 2, which fixes the order: the name is checked before the file.
    struct Case {
        const char* name;
        const char* logic;
        const char* upload;
        int code;
    } cases[] = {
        {"dunmoor.master", "uploadCertificate", "", 3},   {"Dunmoor.master", "newCertificate", "", 2},
        {"dunmoor.Master", "newCertificate", "", 2},      {"dunmoor.", "newCertificate", "", 2},
        {"dunmoor.   ", "newCertificate", "", 2},         {"dunmoormaster", "newCertificate", "", 2},
        {"Dunmoor.master", "uploadCertificate", "", 2},
    };
    for (const Case& c : cases) {
        QVariantMap info = form(QString::fromLatin1(c.logic));
        info.insert(MasterNode::CERT_NAME_KEY, QString::fromLatin1(c.name));
        EXPECT_EQ(flow->startMasterNode(info, "Dunmoor", QString::fromLatin1(c.upload)), c.code) << c.name;
        EXPECT_TRUE(data->getCurrentStartMaster().isEmpty()) << c.name;
        EXPECT_TRUE(data->isStartStageEmpty()) << c.name;
    }
}

TEST_F(MasterNodeRegistration, RunsEveryStageToTheListingAndRecordsTheNode)
{
    ASSERT_EQ(flow->startMasterNode(form(), "Dunmoor", QString()), 0);
    // The second number is the stage's position. It is needed because types repeat: STOP_NODE
    // appears at 2 and at 8, and only the position tells them apart when a stop is reported.
    const ZyrStageList ten{{Types::CHECK_PUBLIC_KEY, 0}, {Types::UPDATE_CONFIG, 1},    {Types::STOP_NODE, 2},
                           {Types::START_NODE, 3},       {Types::ADDINNG_NODE_DATA, 4}, {Types::SENDING_STAKE, 5},
                           {Types::SEND_FORM, 6},        {Types::ORDER_VALIDATOR, 7},   {Types::STOP_NODE, 8},
                           {Types::START_NODE, 9}};
    // No event has been processed since the start, so the first command is still unanswered and
    // the list of remaining stages is still complete. Later this list shrinks, while the full list
    // keeps all ten.
    EXPECT_EQ(data->getStartStage(), ten);
    EXPECT_EQ(data->getFullStageList(), ten);
    EXPECT_EQ(data->getErrorStage(), -1);
    EXPECT_EQ(data->getErrorCode(), -1);
    EXPECT_EQ(data->getCurrentStartMasterValue(MasterNode::STAKE_WALLET_NAME_KEY).toString(), "stake_wallet");

    // Waits for either outcome, so a failing run ends at once instead of using up the time limit.
    // The lambda with the call counts is evaluated only when the assertion fails.
    ASSERT_TRUE(until([&] { return !finished.isEmpty() || !errors.isEmpty(); })) << [&] {
        std::string out;
        for (const auto& [k, v] : stand.calls)
            out += k.toStdString() + "=" + std::to_string(v) + " ";
        return out;
    }();
    EXPECT_EQ(errors, QList<int>{});
    EXPECT_EQ(finished, QStringList{"Dunmoor"});
    const QVariantMap node = data->getMasterNode("Dunmoor");
    EXPECT_EQ(node.value(MasterNode::CERT_HASH_KEY).toString(), "0xPK1");
    EXPECT_EQ(node.value(MasterNode::PKEY_HASH_KEY).toString(), "0xPK1");
    EXPECT_EQ(node.value(MasterNode::NODE_ADDR_KEY).toString(), kAddr);
    EXPECT_TRUE(node.value(MasterNode::NODE_ADDED_KEY).toBool());
    // The transaction hash from the queue check is what gets recorded, not the queue hash "0xQ1"
    // that the stake command returned.
    EXPECT_EQ(node.value(MasterNode::STAKE_HASH_KEY).toString(), "0xT1");
    // Two empty key lists and then the one with the node make three requests. A lower bound is
    // used because further polls would do no harm.
    EXPECT_GE(stand.calls["ZyrGetListKeysCommand"], 3);
    // One restart for each of the two STOP_NODE stages, at positions 2 and 8.
    EXPECT_EQ(stand.calls["ZyrNodeRestart"], 2);
    EXPECT_EQ(stand.lastParams["ZyrCreateStakeOrder"].value("fee").toString(), "500000000000000000");
    EXPECT_TRUE(uiCommands.contains("ZyrCreateStakeOrder"));
    EXPECT_EQ(stand.lastParams["ZyrNodeListCommand"].value("nodeMode").toString(), "local");

    // Nothing of the registration is left stored; the node is.
    ZyrMasterNodeDataManager reread;
    // A second manager reads the same file, so these checks are about what was saved and not about
    // what the first manager holds in memory.
    reread.setConfigPath(dir.filePath("config.conf"));
    reread.loadAllData();
    EXPECT_TRUE(reread.isStartStageEmpty());
    EXPECT_TRUE(reread.getCurrentStartMaster().isEmpty());
    EXPECT_TRUE(reread.getFullStageList().isEmpty());
    EXPECT_EQ(reread.getErrorStage(), -1);
    EXPECT_TRUE(reread.hasMasterNode("Dunmoor"));
}

TEST_F(MasterNodeRegistration, StopsWithTheStepIndexAndCode)
{
    // For the fee order the codes separate two situations: an explicit "success":false gives 10,
    // while a reply without that member and a refused command both give 14.
    struct Case {
        const char* what;
        std::function<void(MasterNodeRegistration&)> setUp;
        int stage;
        int code;
    } cases[] = {
        {"node missing from the list",
         [](MasterNodeRegistration& t) { t.stand.script["ZyrNodeListCommand"] = {R"({"result":[{"node address":"0x1"}]})"}; }, 4, 16},
        {"node list error",
         [](MasterNodeRegistration& t) { t.stand.script["ZyrNodeListCommand"] = {R"({"error":"no net","errorCode":7})"}; }, 4, 15},
        {"node not added", [](MasterNodeRegistration& t) { t.stand.script["ZyrAddNodeCommand"] = {R"({"result":"no"})"}; }, 4, 17},
        {"fee order not created",
         [](MasterNodeRegistration& t) { t.stand.script["ZyrCreateStakeOrder"] = {R"({"result":{"success":false}})"}; }, 7, 10},
        {"fee order answer without success",
         [](MasterNodeRegistration& t) { t.stand.script["ZyrCreateStakeOrder"] = {R"({"result":{"hash":"0x1"}})"}; }, 7, 14},
        {"fee order refused",
         [](MasterNodeRegistration& t) {
             t.stand.script["ZyrCreateStakeOrder"] = {R"({"error":"Network 'Dunmoor' not found","errorCode":-32602})"};
         },
         7, 14},
        {"stake screen not active", [](MasterNodeRegistration& t) { t.tabActive = false; }, 5, 8},
        {"certificate not created",
         [](MasterNodeRegistration& t) { t.stand.script["CreateCertificateCommand"] = {R"({"result":{"status":"FAIL","errorMessage":"x"}})"}; },
         0, 11},
        {"remote mode", [](MasterNodeRegistration& t) { t.stand.nodeMode = 1; }, 1, ZyrMasterNodeRegistration::kNotLocalNodeCode},
        {"no local node", [](MasterNodeRegistration& t) { t.stand.installed = false; }, 1, ZyrMasterNodeRegistration::kNotLocalNodeCode},
    };
    // Row order matters. tabActive stays false after the stake screen row, so the rows behind it
    // must be ones that stop before stage 5; otherwise they would end there with code 8.
    for (const Case& c : cases) {
        SetUp();
        // Has to follow SetUp(), which would overwrite the row's script entry with the default
        // one.
        c.setUp(*this);
        ASSERT_EQ(flow->startMasterNode(form(), "Dunmoor", QString()), 0);
        ASSERT_TRUE(stoppedAt(c.stage)) << c.what;
        EXPECT_EQ(data->getErrorCode(), c.code) << c.what;
        EXPECT_EQ(errors, QList<int>{c.code}) << c.what;
        // The stopped stage stays at the head of the list so that it can be retried. A stop at
        // stage 4 leaves stages 4 to 9, which is 10 - 4 = 6 entries.
        EXPECT_EQ(data->getStartStageSize(), 10 - c.stage) << c.what;
        // The stopped stage's deadline and its looks at the node list no longer act: the
        // stop's message stays, and nothing moves the walk on behind it.
        clock.advance(ZyrMasterNodeRegistration::kPublishWaitMs + ZyrMasterNodeRegistration::kListPollMs);
        QCoreApplication::processEvents();
        EXPECT_EQ(errors, QList<int>{c.code}) << c.what;
        EXPECT_EQ(data->getStartStageSize(), 10 - c.stage) << c.what;
        // The collected errors survive SetUp(), and the next row expects exactly one.
        errors.clear();
    }
    // Without a local node nothing of the node's configuration was written.
    EXPECT_TRUE(install->calls().isEmpty());
}

// The publication takes the node's address and the node list in either order, and asks for
// the list again until it shows the node; it completes once, when both are in.
TEST_F(MasterNodeRegistration, PublicationTakesTheAddressAndTheListInEitherOrder)
{
    // Both good replies are copied before the loop, because the rows replace these script entries
    // with held versions.
    const QByteArray status = stand.script["ZyrGetNetworkStatusCommand"].front();
    const QByteArray listed = stand.script["ZyrNodeListCommand"].front();
    const QByteArray notYet = R"({"result":[{"node address":"0x1"}]})";
    const struct {
        const char* what;
        bool listFirst;
        bool listedAtOnce;
    } cases[] = {
        {"address, then list", false, true},
        {"list, then address", true, true},
        {"list without the node, then address; listed at the next look", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        stand.calls.clear();
        stand.held.clear();
        errors.clear();
        // Starts in the middle of a registration: the form and a two-stage list are stored
        // directly, and createMasterNode() then carries on from the head of the list.
        data->setCurrentStartMaster(form());
        data->setStartStage({{Types::ADDINNG_NODE_DATA, 4}, {Types::SENDING_STAKE, 5}});
        tabActive = false;  // the stake step then stops at once (code 8)
        stand.script["ZyrGetNetworkStatusCommand"] = {"hold:" + status};
        // The first entry answers the first look at the list, the second answers the next one. In
        // the rows that are listed at once the second entry is not needed.
        stand.script["ZyrNodeListCommand"] = {"hold:" + (c.listedAtOnce ? listed : notYet), "hold:" + listed};
        flow->createMasterNode();
        ASSERT_TRUE(until([&] { return stand.held.size() == 2; }));
        EXPECT_EQ(stand.calls["ZyrGetNetworkStatusCommand"], 1);
        EXPECT_EQ(stand.calls["ZyrNodeListCommand"], 1) << "both asked together, before either answer";
        // Index 0 is the status and index 1 the list, following the order in which the stage asks.
        // They are copied because a third held answer may be added later, and a growing vector
        // would leave references dangling.
        const std::function<void()> statusAnswer = stand.held.at(0), listAnswer = stand.held.at(1);
        (c.listFirst ? listAnswer : statusAnswer)();
        EXPECT_EQ(data->getFirstStage().first, Types::ADDINNG_NODE_DATA) << "one answer is not enough";
        EXPECT_TRUE(errors.isEmpty());
        (c.listFirst ? statusAnswer : listAnswer)();
        EXPECT_EQ(data->getCurrentStartMasterValue(MasterNode::NODE_ADDR_KEY).toString(), kAddr);
        if (!c.listedAtOnce) {
            EXPECT_EQ(data->getFirstStage().first, Types::ADDINNG_NODE_DATA) << "not listed yet";
            // No events are processed between this and the next check: advancing the clock by one
            // poll interval must itself send the new request.
            clock.advance(ZyrMasterNodeRegistration::kListPollMs);
            ASSERT_EQ(stand.held.size(), 3u) << "the list is asked again at the next look";
            EXPECT_EQ(stand.calls["ZyrGetNetworkStatusCommand"], 1) << "the address is known: not asked again";
            stand.held.at(2)();
        }
        EXPECT_EQ(data->getFirstStage().first, Types::SENDING_STAKE);
        EXPECT_TRUE(data->getCurrentStartMasterValue(MasterNode::NODE_ADDED_KEY).toBool());
        EXPECT_EQ(errors, QList<int>{8}) << "the stake step's stop: the publication completed";
        clock.advance(ZyrMasterNodeRegistration::kPublishWaitMs);
        EXPECT_EQ(errors, QList<int>{8}) << "the completed stage's deadline no longer acts";
    }
}

// A stage whose node never answers (or never lists the node) ends at its deadline in a stop
// the screen offers to retry; a retry runs the stage again and a late answer of the stopped
// run changes nothing.
TEST_F(MasterNodeRegistration, StagesWaitingForTheNodeStopAtTheirDeadline)
{
    // The codes tell the reasons for the same deadline apart: 15 when no node list ever came, 16
    // when lists came but did not show the node, and kNoAnswerCode for the other silent commands.
    struct Case {
        const char* what;
        QString command;  // left unanswered, or answered as `answer`
        QByteArray answer;
        int stage;
        int code;
    } cases[] = {
        {"certificate answer never comes", "CreateCertificateCommand", "hold", 0, ZyrMasterNodeRegistration::kNoAnswerCode},
        {"network status never comes", "ZyrGetNetworkStatusCommand", "hold", 4, ZyrMasterNodeRegistration::kNoAnswerCode},
        {"node list never comes", "ZyrNodeListCommand", "hold", 4, 15},
        {"node never listed", "ZyrNodeListCommand", R"({"result":[{"node address":"0x1"}]})", 4, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Saved after SetUp() has restored the script, so that the retry further down can be given
        // the working answers.
        const std::vector<QByteArray> good = stand.script[c.command];
        stand.script[c.command] = {c.answer};
        ASSERT_EQ(flow->startMasterNode(form(), "Dunmoor", QString()), 0);
        // Nothing here triggers the deadline directly; until() pushes the stage clock forward
        // round by round until it is passed.
        ASSERT_TRUE(stoppedAt(c.stage));
        EXPECT_EQ(data->getErrorCode(), c.code);
        EXPECT_EQ(errors, QList<int>{c.code});
        // The stage that stopped is still first, which is what lets the retry run it again.
        EXPECT_EQ(data->getFirstStage().second, c.stage);
        // A late answer of the stopped run goes nowhere.
        const int left = data->getStartStageSize();
        for (auto& fire : stand.held)
            fire();
        stand.held.clear();
        QCoreApplication::processEvents();
        EXPECT_EQ(data->getStartStageSize(), left);
        // Retry: the stage runs again and the walk goes on to the finish.
        stand.script[c.command] = good;
        errors.clear();
        // The retry is the same call that starts any walk. It continues from the stored list, so
        // the stages already done are not repeated.
        flow->createMasterNode();
        ASSERT_TRUE(until([&] { return !finished.isEmpty() || !errors.isEmpty(); }));
        EXPECT_EQ(errors, QList<int>{});
        EXPECT_EQ(finished, QStringList{"Dunmoor"});
        // Must be emptied, since SetUp() does not do it: a leftover entry would satisfy the next
        // row's wait for the finish immediately.
        finished.clear();
    }

    // The fee order waits for the user's approval for as long as the user takes: no deadline
    // stops it (the order approved later would be dropped, and a retry would place another).
    SetUp();
    errors.clear();
    // The count of fee orders at the end has to be exactly 1, and the rows above have already
    // placed some.
    stand.calls.clear();
    stand.held.clear();
    stand.script["ZyrCreateStakeOrder"] = {QByteArray("hold:") + R"({"result":{"success":true}})"};
    ASSERT_EQ(flow->startMasterNode(form(), "Dunmoor", QString()), 0);
    // The fee order is the one held command in this script, so a non-empty list means the walk has
    // reached it.
    ASSERT_TRUE(until([&] { return !stand.held.empty(); }));
    ASSERT_EQ(data->getFirstStage().first, Types::ORDER_VALIDATOR);
    clock.advance(3600 * 1000);
    EXPECT_TRUE(errors.isEmpty());
    stand.held.front()();
    ASSERT_TRUE(until([&] { return !finished.isEmpty() || !errors.isEmpty(); }));
    EXPECT_EQ(errors, QList<int>{});
    EXPECT_EQ(stand.calls["ZyrCreateStakeOrder"], 1);
}

TEST_F(MasterNodeRegistration, UploadedAndExistingCertificatesLeaveTheFirstStage)
{
    // An uploaded file is installed under the registration's name, then its key hash is read.
    stand.script["MoveCertificateCommand"] = {certOk("fileName", "dunmoor.master")};
    // Parks the walk at the publication stage, so that the results of the certificate stage can be
    // examined without the rest of the run going on behind them.
    stand.script["ZyrAddNodeCommand"] = {"hold"};
    ASSERT_EQ(flow->startMasterNode(form("uploadCertificate"), "Dunmoor", "file:///home/user/picked.vcert"), 0);
    ASSERT_TRUE(until([&] { return data->getFirstStage().first == Types::ADDINNG_NODE_DATA; }));
    // The picked file arrives as a file URL and must be passed to the node as a plain path. The
    // certificate name comes from the registration, not from the file's own name "picked".
    EXPECT_EQ(stand.lastParams["MoveCertificateCommand"],
              (QVariantMap{{"certName", "dunmoor.master"}, {"pathCert", "/home/user/picked.vcert"}}));
    EXPECT_EQ(data->getCurrentStartMasterValue(MasterNode::CERT_HASH_KEY).toString(), "0xPK1");

    // An existing file is read for its signature type first.
    SetUp();
    stand.script["DumpCertificateCommand"] = {certOk("name", "dunmoor.master", R"(,"signature":"sig_falcon")")};
    // Needed again, since SetUp() has put the default script back.
    stand.script["ZyrAddNodeCommand"] = {"hold"};
    QVariantMap info = form("existingCertificate");
    info.insert(MasterNode::CERT_PATH_KEY, "file:///opt/node/var/lib/ca/dunmoor.master.vcert");
    ASSERT_EQ(flow->startMasterNode(info, "Dunmoor", QString()), 0);
    ASSERT_TRUE(until([&] { return data->getFirstStage().first == Types::ADDINNG_NODE_DATA; }));
    EXPECT_EQ(stand.lastParams["DumpCertificateCommand"].value("pathCert").toString(),
              "/opt/node/var/lib/ca/dunmoor.master.vcert");
    // The signature type is taken from the dumped certificate, so "sig_falcon" from the reply must
    // end up in the stored registration.
    EXPECT_EQ(data->getCurrentStartMasterValue(MasterNode::CERT_SIGN_KEY).toString(), "sig_falcon");

    // A failed install stops at the first step with code 13.
    SetUp();
    stand.script["MoveCertificateCommand"] = {R"({"result":{"status":"FAIL","errorMessage":"Certificate name already exists","data":{}}})"};
    ASSERT_EQ(flow->startMasterNode(form("uploadCertificate"), "Dunmoor", "/home/user/picked.vcert"), 0);
    ASSERT_TRUE(stoppedAt(0));
    // A failed creation gives 11 at this same stage, so the code tells which of the two commands
    // failed.
    EXPECT_EQ(data->getErrorCode(), 13);
}

TEST_F(MasterNodeRegistration, StoredQueueHashIsFollowedNotSentAgain)
{
    data->setCurrentStartMaster(form());
    data->setCurrentStartMasterValue(MasterNode::NODE_ADDR_KEY, kAddr);
    // Recreates the state after a stake was queued but its transaction had not been followed to
    // the end. The stored hash must lead to the queue check; sending again would stake a second
    // time.
    data->setCurrentStartMasterValue(MasterNode::QUEUE_HASH_KEY, QStringLiteral("0xQ1"));
    data->setStartStage({{Types::SENDING_STAKE, 5}, {Types::SEND_FORM, 6}});
    flow->setStatusProcessingCallback({});  // a send would now stop with code 8
    flow->createMasterNode();
    ASSERT_TRUE(until([&] { return data->getFirstStage().first == Types::SEND_FORM; }));
    EXPECT_EQ(stand.calls["ZyrTxStakeDelegate"], 0);
    EXPECT_GE(stand.calls["ZyrCheckQueueTransactionCommand"], 1);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MasterNodeRegistration, LateCertificateRepliesChangeNothing)
{
    stand.script["PkeyShowCommand"] = {"hold"};
    ASSERT_EQ(flow->startMasterNode(form(), "Dunmoor", QString()), 0);
    ASSERT_TRUE(until([&] { return stand.held.size() == 1; }));
    // The stage moves on without the reply (the user skipped it); the reply then arrives.
    flow->stageComplated();
    // Taken after the skip, so the comparison below shows that the late reply did not complete a
    // further stage.
    const int left = data->getStartStageSize();
    for (auto& fire : stand.held)
        fire();
    EXPECT_FALSE(data->hasCurrentStartMasterKey(MasterNode::CERT_HASH_KEY));
    EXPECT_EQ(data->getStartStageSize(), left);
}

TEST_F(MasterNodeRegistration, ResumesAtTheStoredStageAfterARestart)
{
    tabActive = false;
    ASSERT_EQ(flow->startMasterNode(form(), "Dunmoor", QString()), 0);
    ASSERT_TRUE(stoppedAt(5));

    // The wallet closes and starts again: the module loads the stored state.
    flow.reset();
    // The workflow was released first because it keeps a raw pointer to the old manager.
    data = std::make_unique<ZyrMasterNodeDataManager>();
    data->setConfigPath(dir.filePath("config.conf"));
    data->loadFullStagesList();
    data->loadMasterNodeBase();
    data->loadStageList();
    data->loadCurrentRegistration();
    EXPECT_EQ(data->getFirstStage(), ZyrStagePair(Types::SENDING_STAKE, 5));
    EXPECT_EQ(data->getErrorStage(), 5);
    EXPECT_EQ(data->getErrorCode(), 8);
    EXPECT_EQ(data->getCurrentStartMasterValue(MasterNode::NODE_ADDR_KEY).toString(), kAddr);
    EXPECT_EQ(data->getFullStageList().size(), 10);

    // The stand plays the node, which did not restart, so its counts run on. An unchanged count
    // after the resumed run shows that no new certificate was requested.
    const int certs = stand.calls["CreateCertificateCommand"];
    // Not SetUp(), which would replace the loaded manager with a new one and lose the stored
    // stage.
    make();
    tabActive = true;
    data->clearErrors();  // the module's retry
    flow->createMasterNode();
    ASSERT_TRUE(until([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(stand.calls["CreateCertificateCommand"], certs);  // earlier stages did not run again
    EXPECT_TRUE(data->hasMasterNode("Dunmoor"));
}

TEST_F(MasterNodeRegistration, CancelAtTheFirstStageEndsAtOnce)
{
    stand.script["CreateCertificateCommand"] = {"hold"};
    ASSERT_EQ(flow->startMasterNode(form(), "Dunmoor", QString()), 0);
    ASSERT_TRUE(until([&] { return stand.held.size() == 1; }));
    flow->cencelRegistration();
    // Nothing has been configured or published at this point, so there is no undo list to walk.
    // The cancellation is complete when the call returns, reported as code -1, and no events need
    // to be processed.
    EXPECT_EQ(errors, QList<int>{-1});
    EXPECT_EQ(canceled, 1);
    EXPECT_TRUE(data->getCurrentStartMaster().isEmpty());
    EXPECT_TRUE(data->getFullStageList().isEmpty());
    EXPECT_EQ(data->getErrorStage(), -1);
    for (auto& fire : stand.held)
        fire();
    QCoreApplication::processEvents();
    // The key hash is asked for after the certificate's reply. A count of zero shows that the late
    // reply did not set the cancelled stage going again.
    EXPECT_EQ(stand.calls["PkeyShowCommand"], 0);
}

TEST_F(MasterNodeRegistration, CancelAfterPublicationUndoesStageByStage)
{
    tabActive = false;
    ASSERT_EQ(flow->startMasterNode(form(), "Dunmoor", QString()), 0);
    ASSERT_TRUE(stoppedAt(5));
    // The forward run has already written the configuration; clearing here makes the later check
    // count just the write made by the undo.
    install->clearCalls();
    flow->cencelRegistration();
    // The undo list covers what has been done so far. The node was published and configured, but
    // the run stopped before a stake was sent, so there is no BACK_STAKE. Positions count from 0
    // again.
    const ZyrStageList undo{{Types::NODE_REMOVE, 0}, {Types::BACK_CONFIG, 1}, {Types::STOP_NODE, 2}, {Types::START_NODE, 3}};
    EXPECT_EQ(data->getFullStageList(), undo);
    EXPECT_EQ(data->getErrorStage(), -1);
    ASSERT_TRUE(until([&] { return canceled == 1; }));
    EXPECT_EQ(stand.calls["ZyrNodeDel"], 1);
    EXPECT_EQ(stand.lastParams["ZyrNodeDel"].value("addr").toString(), kAddr);
    EXPECT_FALSE(install->calls().isEmpty());  // the configuration was written back
    // Only the last entry is compared, because the stop at stage 5 has already recorded its code
    // 8.
    EXPECT_EQ(errors.last(), -1);
    EXPECT_TRUE(data->getCurrentStartMaster().isEmpty());
    EXPECT_TRUE(flow->remainingOrderHash().isEmpty());
}

// An undo stage whose node never answers stops at its deadline too; the user's "Ignore"
// (a cancel during the cancellation) skips it and the undo goes on to its end.
TEST_F(MasterNodeRegistration, AnUnansweredUndoStageStopsAndIgnoreGoesOn)
{
    tabActive = false;
    ASSERT_EQ(flow->startMasterNode(form(), "Dunmoor", QString()), 0);
    ASSERT_TRUE(stoppedAt(5));
    errors.clear();
    stand.script["ZyrNodeDel"] = {"hold"};
    flow->cencelRegistration();
    ASSERT_EQ(data->getFirstStage().first, Types::NODE_REMOVE);
    // Position 0 of the undo list, not the certificate stage. The cancel has reset the earlier
    // error stage 5, so this waits for a new stop.
    ASSERT_TRUE(stoppedAt(0));
    EXPECT_EQ(errors, QList<int>{ZyrMasterNodeRegistration::kNoAnswerCode});
    EXPECT_EQ(data->getFirstStage().first, Types::NODE_REMOVE);
    flow->cencelRegistration();  // "Ignore"
    ASSERT_TRUE(until([&] { return canceled == 1; }));
    EXPECT_EQ(errors.last(), -1);
    EXPECT_TRUE(data->getCurrentStartMaster().isEmpty());
}

TEST_F(MasterNodeRegistration, CancelBeforePublicationIgnoresTheLateReply)
{
    stand.script["ZyrAddNodeCommand"] = {"hold"};
    ASSERT_EQ(flow->startMasterNode(form(), "Dunmoor", QString()), 0);
    ASSERT_TRUE(until([&] { return stand.held.size() == 1; }));
    stand.script["ZyrNodeDel"] = {"hold"};  // keep the undo at its first stage
    flow->cencelRegistration();
    // The held publication was never confirmed, so NODE_ADDED_KEY is not set and the list has no
    // NODE_REMOVE. Otherwise it equals the undo after a completed publication.
    EXPECT_EQ(data->getFullStageList(),
              (ZyrStageList{{Types::BACK_CONFIG, 0}, {Types::STOP_NODE, 1}, {Types::START_NODE, 2}}));
    stand.held.front()();  // "successfully" for the publication that was cancelled
    QCoreApplication::processEvents();
    EXPECT_EQ(stand.calls["ZyrGetNetworkStatusCommand"], 0);
    EXPECT_FALSE(data->hasCurrentStartMasterKey(MasterNode::NODE_ADDED_KEY));
    ASSERT_TRUE(until([&] { return canceled == 1; }));
    EXPECT_TRUE(errors.size() == 1 && errors.last() == -1);
}

TEST_F(MasterNodeRegistration, TakingDownARegisteredNode)
{
    // There was no walk here: the data of a finished node is put in as the current registration
    // and then cancelled. The added flag calls for NODE_REMOVE and the stake hash for BACK_STAKE.
    QVariantMap stored = form();
    stored.insert(MasterNode::NODE_ADDR_KEY, kAddr);
    stored.insert(MasterNode::NODE_ADDED_KEY, true);
    stored.insert(MasterNode::STAKE_HASH_KEY, QStringLiteral("0xT1"));
    data->setCurrentStartMaster(stored);
    stand.script["ZyrNodeDel"] = {"hold"};
    flow->cencelRegistration();
    EXPECT_EQ(data->getStartStage(), (ZyrStageList{{Types::NODE_REMOVE, 0},
                                                   {Types::BACK_CONFIG, 1},
                                                   {Types::BACK_STAKE, 2},
                                                   {Types::STOP_NODE, 3},
                                                   {Types::START_NODE, 4}}));
    EXPECT_EQ(data->getFullStageList(), data->getStartStage());

    // A second cancel skips the first undo stage; the configuration is written back at once
    // and the stake invalidation waits for its transaction.
    flow->cencelRegistration();
    // Skipping position 0 starts BACK_CONFIG, which finishes within the same call, so the head is
    // already position 2. ZyrTxStakeInvalidate is not scripted and gets no reply, which keeps the
    // walk there.
    EXPECT_EQ(data->getFirstStage(), ZyrStagePair(Types::BACK_STAKE, 2));
    EXPECT_EQ(stand.calls["ZyrTxStakeInvalidate"], 1);
    // The skipped removal answering late changes nothing.
    for (auto& fire : stand.held)
        fire();
    EXPECT_EQ(data->getFirstStage(), ZyrStagePair(Types::BACK_STAKE, 2));

    // An order that cannot be taken back comes first and is named in the result.
    SetUp();
    // `stored` still has the address, the added flag and the stake hash, so the order adds one
    // stage in front of the five above, making six.
    stored.insert(MasterNode::ORDER_HASH_KEY, QStringLiteral("0xORD"));
    data->setCurrentStartMaster(stored);
    stand.script["ZyrNodeDel"] = {"hold"};
    flow->cencelRegistration();
    EXPECT_EQ(data->getFirstStage(), ZyrStagePair(Types::ORDER_REMOVE, 0));
    EXPECT_EQ(data->getStartStageSize(), 6);
    EXPECT_EQ(flow->remainingOrderHash(), "0xORD");
}

TEST_F(MasterNodeRegistration, FinishOnANetworkAlreadyHeldOnlyWarns)
{
    // The existing entry has a single member. If finishing overwrote it with the form's data, the
    // size compared at the end would no longer be 1. The registration itself must also stay
    // stored, so that nothing the user entered is lost.
    data->addMasterNode("Dunmoor", {{MasterNode::NETWORK_KEY, "Dunmoor"}});
    data->setCurrentStartMaster(form());
    flow->finishRegistration();
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_FALSE(data->getCurrentStartMaster().isEmpty());
    EXPECT_EQ(data->getMasterNode("Dunmoor").size(), 1);
}

}  // namespace

