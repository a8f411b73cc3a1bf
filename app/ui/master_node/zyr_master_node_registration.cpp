/*
 * Drives a master node registration, and its cancellation, through a list of stages in which the
 * first entry is the one at work. createMasterNode starts that entry, either by sending a command
 * itself or by handing over to a stage object; the answer leads to stageComplated, which drops the
 * entry and starts the next, or to tryStopCreationMasterNode, which keeps it and records an error.
 * The facts gathered on the way sit in the data manager's current map and later decide what a
 * cancellation has to undo. Because answers, polls and deadlines arrive late, each is tied to the
 * run number in m_run, and those of an earlier run are dropped. A data manager must be set before
 * a registration can start.
 */
#include "app/ui/master_node/zyr_master_node_registration.h"

#include "app/commands/certificates/register_certificate_commands.h"
#include "app/commands/network/register_network_commands.h"
#include "app/commands/node/register_node_commands.h"
#include "app/commands/staking/register_staking_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/json/coin.h"
#include "app/node/zyr_node_files.h"
#include "app/ui/master_node/zyr_master_node_keys.h"
#include "app/ui/master_node/zyr_master_node_launch_stages.h"
#include "app/ui/master_node/zyr_master_node_stages.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/master_node/zyr_stake_stages.h"

#include <QDebug>
#include <QRegularExpression>

using Types = Zyr::MasterNodeTypes;

namespace {

const QString kTag = QStringLiteral("[ZyrMasterNodeRegistration]");

std::string s(const QString& text)
{
    return text.toStdString();
}

QString q(const ZyrJsonValue& v)
{
    return QString::fromStdString(v.toString());
}

// The certificate command result carried by an answer: under "result", or under "error" for
// a command's own failure. A dispatcher refusal (a code of its own) carries none.
bool certificateResult(const ZyrCommandResult& r, ZyrJsonObject* out)
{
    // When this returns false the responders simply return, so a refused certificate command does
    // not stop the registration by itself. The deadline armed for the CHECK_PUBLIC_KEY stage ends
    // the wait in that case.
    if (!r.ok && r.errorCode != 0)
        return false;
    if (!r.data.isObject())
        return false;
    *out = r.data.toObject();
    return !out->isEmpty();
}

bool succeeded(const ZyrJsonObject& result)
{
    return result.value("status").toString() == "OK";
}

// Missing or malformed data becomes an empty object, so callers can ask for fields without
// checking the type first.
ZyrJsonObject dataOf(const ZyrJsonObject& result)
{
    const ZyrJsonValue d = result.value("data");
    return d.isObject() ? d.toObject() : ZyrJsonObject();
}

}  // namespace

ZyrRegistrationAccess ZyrRegistrationAccess::defaults()
{
    ZyrRegistrationAccess access;
    // The uiSession flag picks the session of the command client. In this class only the validator
    // fee order asks for the UI session; the other commands run in the system session.
    access.runCommand = [](const QString& command, const QVariantMap& params, bool uiSession, QObject* receiver,
                           std::function<void(const ZyrCommandResult&)> onResult) {
        ZyrCommandClient::run(command, params, receiver, std::move(onResult),
                              uiSession ? ZyrCommandClient::Session::UI : ZyrCommandClient::Session::System);
    };
    access.nodeUrl = &ZyrNodeMode::getNodeUrl;
    access.nodeMode = [] { return int(ZyrNodeMode::getNodeMode()); };
    access.localNodeInstalled = [] { return ZyrNodeFiles::at("local").installed(); };
    return access;
}

ZyrMasterNodeRegistration::ZyrMasterNodeRegistration(QObject* parent)
    : QObject(parent), m_access(ZyrRegistrationAccess::defaults())
{
    ZYR_ASSERT_MAIN_THREAD();
    // The stages are created without a parent, so this object owns them and its destructor deletes
    // them. They are made once and used again for later registrations and cancellations.
    m_stakeInvalidate = new ZyrSrvStakeInvalidateStage();
    m_permission = new ZyrWaitingPermission();
    m_config = new ZyrUpdateConfigStage();
    m_nodeDel = new ZyrNodeDelStage();
    m_stakeDelegate = new ZyrStakeDelegate();
    m_nodeStop = new ZyrNodeStopStage();
    m_nodeStart = new ZyrNodeStartStage();

    // The second number is the position in the full list and not a stage code. It tells the two
    // stops apart, since STOP_NODE stands at 2 and again at 8; tryStopCreationMasterNode stores it
    // as the error stage.
    m_registrationStages = {{Types::CHECK_PUBLIC_KEY, 0}, {Types::UPDATE_CONFIG, 1},    {Types::STOP_NODE, 2},
                            {Types::START_NODE, 3},       {Types::ADDINNG_NODE_DATA, 4}, {Types::SENDING_STAKE, 5},
                            {Types::SEND_FORM, 6},        {Types::ORDER_VALIDATOR, 7},   {Types::STOP_NODE, 8},
                            {Types::START_NODE, 9}};

    // The stage each object runs as; reports of any other stage than the first are late.
    m_permission->setLaunchStage(Types::SEND_FORM);
    m_config->setLaunchStage(Types::UPDATE_CONFIG);
    m_nodeDel->setLaunchStage(Types::NODE_REMOVE);
    m_nodeStop->setLaunchStage(Types::STOP_NODE);
    m_nodeStart->setLaunchStage(Types::START_NODE);

    const QList<ZyrAbstractMasterNodeCommand*> stages = {m_stakeDelegate, m_stakeInvalidate, m_permission, m_config,
                                                          m_nodeDel,       m_nodeStop,        m_nodeStart};
    // All stage objects get the same callbacks, which are their way to the data and back into the
    // workflow. They look up m_data at each call, so a data manager set later is used as well.
    for (ZyrAbstractMasterNodeCommand* st : stages) {
        st->removeData = [this](const QString& key) {
            if (m_data)
                m_data->removeCurrentStartMasterValue(key);
        };
        st->addData = [this](const QString& key, const QVariant& value) {
            if (!m_data)
                return;
            // The value is stored first, then the model is refreshed and the registration saved,
            // so both already contain it. A transaction hash kept this way is there for a later
            // run or a cancellation.
            m_data->setCurrentStartMasterValue(key, value);
            if (m_updateModel)
                m_updateModel(currentText(MasterNode::NETWORK_KEY));
            m_data->saveCurrentRegistration();
        };
        st->updateData = [this](const QString& network, const QString& key, const QVariant& value) {
            // Works on a finished master node, not on the registration in progress. A network
            // without a recorded node is left out, so no half-filled entry can come into being.
            if (!m_data || !m_data->hasMasterNode(network))
                return;
            // The map is changed as a copy and handed back whole through updateMasterNode;
            // changing the copy alone would have no effect on the stored node.
            QMap<QString, QVariant> map = m_data->getMasterNode(network);
            map.insert(key, value);
            m_data->updateMasterNode(network, map);
            if (m_updateModel)
                m_updateModel(network);
        };
        // The run number is read when the report arrives, so for stage objects it is the stage
        // comparison in onStageReport that sorts out late reports.
        st->stageCompletedBy = [this](int stage) {
            onStageReport(stage, m_run, [this] { stageComplated(); });
        };
        st->stopCreationBy = [this](int stage, int code, const QString& text) {
            onStageReport(stage, m_run, [this, code, text] { tryStopCreationMasterNode(code, text); });
        };
        st->saveData = [this] {
            if (m_data)
                m_data->saveMasterNodeBase();
        };
    }
}

ZyrMasterNodeRegistration::~ZyrMasterNodeRegistration()
{
    qDebug().noquote() << kTag << "Destructor called";
    delete m_stakeInvalidate;
    delete m_permission;
    delete m_config;
    delete m_nodeDel;
    delete m_stakeDelegate;
    delete m_nodeStop;
    delete m_nodeStart;
}

// A null pointer is refused and the previous manager stays in place, so a manager cannot be taken
// away again through this call.
void ZyrMasterNodeRegistration::setDataManager(ZyrMasterNodeDataManager* dataManager)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!dataManager) {
        qWarning().noquote() << kTag << "Attempted to set null data manager";
        return;
    }
    m_data = dataManager;
    qDebug().noquote() << kTag << "Data manager set successfully";
}

void ZyrMasterNodeRegistration::setModulesController(QObject* modulesController)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!modulesController) {
        qWarning().noquote() << kTag << "Attempted to set null modules controller";
        return;
    }
    m_modulesController = modulesController;
    qDebug().noquote() << kTag << "Modules controller set successfully";
}

QString ZyrMasterNodeRegistration::launchStageString(Zyr::MasterNodeTypes::LaunchStage stage)
{
    return Types::launchStageToString(stage);
}

// Returns the map by value, or an empty one without a data manager. Callers that keep it work on a
// snapshot: later changes through setCurrentStartMasterValue do not show in it.
QVariantMap ZyrMasterNodeRegistration::current() const
{
    return m_data ? m_data->getCurrentStartMaster() : QVariantMap();
}

QString ZyrMasterNodeRegistration::currentText(const QString& key) const
{
    return current().value(key).toString();
}

// False without a data manager or with an empty stage list, so the responders can use this one
// test as their guard before they touch m_data.
bool ZyrMasterNodeRegistration::firstIs(Stage stage) const
{
    return m_data && !m_data->isStartStageEmpty() && m_data->getFirstStage().first == stage;
}

// Sends a command whose answer is delivered only while the run that sent it is still current.
// Without a handler the command is sent and its answer ignored, as for the node restart. Without a
// runner nothing is sent.
void ZyrMasterNodeRegistration::run(const QString& command, const QVariantMap& params, bool ui,
                                    std::function<void(const ZyrCommandResult&)> onResult)
{
    if (!m_access.runCommand)
        return;
    if (!onResult) {
        m_access.runCommand(command, params, ui, this, {});
        return;
    }
    // Copied at sending time. After any stop, cancel or new stage m_run differs, and the answer
    // falls away without reaching a responder.
    const quint64 run = m_run;
    m_access.runCommand(command, params, ui, this, [this, run, onResult](const ZyrCommandResult& r) {
        if (run == m_run)
            onResult(r);
    });
}

// The gate for reports of the stage objects: the action runs only if a stage is at work and the
// report belongs to it. A negative number stands for a report without a stage and is let through.
void ZyrMasterNodeRegistration::onStageReport(int stage, quint64 run, std::function<void()> act)
{
    if (run != m_run || !m_data || m_data->isStartStageEmpty())
        return;
    // For example, a completion sent by the node start object while SEND_FORM is first would
    // otherwise remove SEND_FORM from the list without its work being done.
    if (stage >= 0 && stage != int(m_data->getFirstStage().first)) {
        qDebug().noquote() << kTag << "Ignoring a report of" << Types::launchStageToString(Stage(stage))
                           << "while at" << Types::launchStageToString(m_data->getFirstStage().first);
        return;
    }
    act();
}

// Makes everything still under way stale without touching the stage list, which is why the same
// stage can be started again afterwards. The new run number silences command answers, polls and
// deadlines; the loop lets the stage objects drop their own timers and links.
void ZyrMasterNodeRegistration::stopRunningStage()
{
    ++m_run;
    // The flags must be cleared here as well: an answer of the old run is now dropped before it
    // could reset them, and a flag left set would block the requests of the next run.
    m_networkStatusPending = false;
    m_nodeListPending = false;
    m_nodeListKnown = false;
    m_listedNodes.clear();
    for (ZyrAbstractMasterNodeCommand* stage : QList<ZyrAbstractMasterNodeCommand*>{
             m_stakeDelegate, m_stakeInvalidate, m_permission, m_config, m_nodeDel, m_nodeStop, m_nodeStart})
        stage->cencelRegistration();
}

// --- Start, run, complete, stop -------------------------------------------------------

int ZyrMasterNodeRegistration::startMasterNode(const QMap<QString, QVariant>& info, const QString& network,
                                               const QString& uploadPath)
{
    // Returns 0 once the registration is started, 2 for an unusable certificate name or a missing
    // data manager, and 3 for an upload without a file. These checks come before anything is
    // changed, so a refused start leaves a registration that is already running untouched.
    ZYR_ASSERT_MAIN_THREAD();
    using namespace MasterNode;
    const QString certName = info.value(CERT_NAME_KEY).toString();
    const QString prefix = network.toLower() + QLatin1Char('.');
    // The name must be in lower case and begin with the lower-case network name and a dot, with
    // something other than blanks after it. For the network "Alpha" the name "alpha.node1" passes,
    // while "Alpha.node1", "node1" and "alpha." are refused.
    if (certName != certName.toLower() || !certName.startsWith(prefix) || certName.size() <= prefix.size() ||
        certName.mid(prefix.size()).trimmed().isEmpty())
        return 2;
    const QString logic = info.value(CERT_LOGIC_KEY).toString();
    if (logic == QLatin1String("uploadCertificate") && uploadPath.isEmpty())
        return 3;
    if (!m_data)
        return 2;

    // A new start replaces whatever ran before; nothing of it may answer any more.
    stopRunningStage();
    if (logic == QLatin1String("existingCertificate"))
        m_certPath = info.value(CERT_PATH_KEY).toString();
    // Replaces the whole map, so hashes and flags of an earlier registration, such as "queueHash"
    // or "nodeAdded", are gone unless info carries them.
    m_data->setCurrentStartMaster(info);
    // Written after the map was replaced, because the path comes as a separate argument;
    // moveCertificate reads it from the map.
    if (logic == QLatin1String("uploadCertificate"))
        m_data->setCurrentStartMasterValue(CERT_PATH_KEY, uploadPath);

    // Fills only a target that is empty, so a wallet chosen on purpose survives. With walletName
    // "w1", no reward wallet and the stake wallet "w2", the reward wallet becomes "w1" and the
    // stake wallet stays "w2".
    const auto copyInto = [this](const QString& from, const QString& to, const char* text) {
        if (currentText(to).isEmpty()) {
            m_data->setCurrentStartMasterValue(to, current().value(from));
            qDebug().noquote() << "[MasterNode] [ZyrMasterNodeRegistration] startMasterNode:" << text;
        }
    };
    if (!currentText(WALLET_NAME_KEY).isEmpty()) {
        copyInto(WALLET_NAME_KEY, REWARD_WALLET_NAME_KEY, "duplicated walletName to rewardWalletName");
        copyInto(WALLET_NAME_KEY, STAKE_WALLET_NAME_KEY, "duplicated walletName to stakeWalletName");
    }
    if (!currentText(WALLET_ADDR_KEY).isEmpty()) {
        copyInto(WALLET_ADDR_KEY, REWARD_WALLET_ADDRESS_KEY, "duplicated walletAddress to rewardWalletAddress");
        copyInto(WALLET_ADDR_KEY, STAKE_WALLET_ADDRESS_KEY, "duplicated walletAddress to stakeWalletAddress");
    }

    // Left over from an earlier cancellation; cenceledRegistration would otherwise warn about an
    // order that has nothing to do with this registration.
    m_remainingOrderHash.clear();
    m_data->setErrorStage(-1);
    m_data->setErrorCode(-1);
    // The same list is stored twice for two uses: the start list loses its first entry with each
    // finished stage, while the full list stays whole.
    m_data->setStartStage(m_registrationStages);
    m_data->setFullStageList(m_registrationStages);
    m_data->saveFullStagesList();
    if (m_updateModel)
        m_updateModel(network);
    // Saved before the first stage runs, so the stored state already describes this registration
    // when its first command goes out.
    m_data->saveCurrentRegistration();
    m_data->saveStageList();
    createMasterNode();
    return 0;
}

// Starts whatever stage is first in the list. It does not change the list itself, so calling it
// again after a stop repeats the stopped stage. An empty list is no error: stageComplated calls
// this after removing the last stage.
void ZyrMasterNodeRegistration::createMasterNode()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_data || m_data->isStartStageEmpty())
        return;
    // A stage (re)starts from its beginning: answers of an earlier run of it are stale.
    ++m_run;
    // A repeated stage begins without any knowledge of the earlier attempt; a node list fetched
    // back then must not count as a current one.
    m_networkStatusPending = false;
    m_nodeListPending = false;
    m_nodeListKnown = false;
    m_listedNodes.clear();
    const Stage stage = m_data->getFirstStage().first;
    qInfo().noquote() << "[MasterNode] Start stage: " + Types::launchStageToString(stage);
    // A snapshot taken at the start of the stage. What the stage adds to the map later has to be
    // read again through currentText.
    const QVariantMap info = current();
    // The fee order has none of its own: it waits for the user's approval, which is the
    // user's to take or refuse (a stop meanwhile would drop the order the user then approves,
    // and a retry would place a second one); once approved, the node's answer is bounded by
    // the node link's own request deadline.
    if (stage == Types::CHECK_PUBLIC_KEY || stage == Types::NODE_REMOVE)
        armDeadline(stage, kAnswerWaitMs);
    else if (stage == Types::ADDINNG_NODE_DATA)
        armDeadline(stage, kPublishWaitMs);
    switch (stage) {
    case Types::CHECK_PUBLIC_KEY: {
        // All three ways lead to requestPublicKey and end in respondPkeyShow: a new certificate is
        // created first, an uploaded one is moved into place first, and an existing one is only
        // read for its signature.
        const QString logic = info.value(MasterNode::CERT_LOGIC_KEY).toString();
        if (logic == QLatin1String("newCertificate"))
            createCertificate();
        else if (logic == QLatin1String("uploadCertificate"))
            moveCertificate();
        else if (logic == QLatin1String("existingCertificate"))
            tryGetInfoCertificate(info.value(MasterNode::CERT_PATH_KEY).toString(), QStringLiteral("user"));
        break;
    }
    case Types::UPDATE_CONFIG:
        // Set anew each time, because the object may still bear BACK_CONFIG from an earlier
        // cancellation; onStageReport would then drop its report as coming from another stage.
        m_config->setLaunchStage(Types::UPDATE_CONFIG);
        if (localNodeWritable())
            m_config->updateConfigForRegistration(info);
        break;
    case Types::RESTARTING_NODE:
        restartNode();
        break;
    case Types::ADDINNG_NODE_DATA:
        addNode();
        break;
    case Types::SENDING_STAKE:
        // A queue hash in the map means that a stake transaction was already sent, so a repeated
        // stage follows that one. Calling stakeDelegate again here could stake the coins twice.
        // The guard is needed only on the path that creates a transaction.
        if (info.contains(MasterNode::QUEUE_HASH_KEY))
            m_stakeDelegate->tryCheckStakeDelegate(info);
        else if (transactionGuard())
            m_stakeDelegate->stakeDelegate(info);
        break;
    case Types::SEND_FORM:
        m_permission->startWaitingPermission(info);
        break;
    case Types::ORDER_VALIDATOR:
        createStakeOrder();
        break;
    case Types::ORDER_REMOVE:
        break;
    case Types::BACK_CONFIG:
        // The same object writes the role and writes it back; its reports name what it runs as.
        m_config->setLaunchStage(Types::BACK_CONFIG);
        if (localNodeWritable())
            m_config->updateConfigForCancel(info, m_data->getMasterNodes());
        break;
    case Types::BACK_STAKE:
        // The same rule as for SENDING_STAKE, with a hash key of its own: an invalidation already
        // in the queue is followed up and not sent again.
        if (info.contains(MasterNode::QUEUE_INVALIDATE_HASH_KEY))
            m_stakeInvalidate->checkStakeInvalidate(info);
        else if (transactionGuard())
            m_stakeInvalidate->stakeInvalidate(info);
        break;
    case Types::NODE_REMOVE:
        m_nodeDel->tryDeleteNode(info);
        break;
    case Types::STOP_NODE:
        // The registration list holds this stage and START_NODE twice, so one object serves both
        // passes; each pass has to begin from a clean state.
        m_nodeStop->stopNodeAndWait(m_modulesController);
        break;
    case Types::START_NODE:
        m_nodeStart->startNodeAndWait(m_modulesController);
        break;
    }
}

// A clock given through the access replaces the system one for both the deadlines and the list
// polls, so the two run on the same time.
ZyrStageClock* ZyrMasterNodeRegistration::clock() const
{
    return m_access.clock ? m_access.clock : ZyrStageClock::system();
}

// The stage's deadline: expires once, and only while this run of `stage` is still the first.
void ZyrMasterNodeRegistration::armDeadline(Stage stage, int ms)
{
    // A deadline is not taken back when its stage ends. It still fires, finds another run number
    // or another first stage, and does nothing.
    const quint64 run = m_run;
    clock()->callAfter(ms, this, [this, run, stage] {
        if (run == m_run && firstIs(stage))
            deadlineExpired(stage);
    });
}

// Picks the message that says how far the stage got. In ADDINNG_NODE_DATA with a known node
// address, code 16 means that a list came but did not show the node, and 15 that no list came at
// all. In the other cases the general code for a missing answer is used.
void ZyrMasterNodeRegistration::deadlineExpired(Stage stage)
{
    int code = kNoAnswerCode;
    QString text = QStringLiteral("The node did not answer within the stage's deadline.");
    if (stage == Types::ADDINNG_NODE_DATA && !currentText(MasterNode::NODE_ADDR_KEY).isEmpty()) {
        code = m_nodeListKnown ? 16 : 15;
        text = m_nodeListKnown ? QStringLiteral("Your node was not found in the list within %1 seconds.")
                                     .arg(kPublishWaitMs / 1000)
                               : QStringLiteral("The list of nodes has not been received.");
    }
    qWarning().noquote() << kTag << "Deadline of" << Types::launchStageToString(stage) << "expired:" << text;
    tryStopCreationMasterNode(code, text);
}

// Lets a new transaction through only if the status callback is set and returns true. Otherwise
// the registration is stopped with code 8, so the caller must do nothing more when this returns
// false.
bool ZyrMasterNodeRegistration::transactionGuard()
{
    if (!m_statusProcessing) {
        tryStopCreationMasterNode(8, QStringLiteral("Callback problem and we are calling the error failed to create a transaction."));
        return false;
    }
    if (!m_statusProcessing()) {
        tryStopCreationMasterNode(
            8, QStringLiteral("The master node tab is not active yet and we are calling the error failed to create a transaction."));
        return false;
    }
    return true;
}

bool ZyrMasterNodeRegistration::localNodeWritable()
{
    // The configuration written here is that of the node on this computer; in another node
    // mode the wallet talks to a different node, whose role this would not change.
    const bool local = m_access.nodeMode && m_access.nodeMode() == 0;
    const bool installed = m_access.localNodeInstalled && m_access.localNodeInstalled();
    if (local && installed)
        return true;
    // Local mode without an installed node and any other node mode share one code and differ only
    // in the text.
    tryStopCreationMasterNode(kNotLocalNodeCode,
                              local ? QStringLiteral("No local node is installed, so its configuration cannot be changed.")
                                    : QStringLiteral("The node configuration can only be changed in local node mode."));
    return false;
}

// Moves the workflow on by one stage. Whoever calls this must have made sure that its report
// belongs to the first stage, because the first entry is removed without a further check.
void ZyrMasterNodeRegistration::stageComplated()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_data || m_data->isStartStageEmpty()) {
        qWarning().noquote() << "[MasterNode] Unexpectedly, the stage stack is empty";
        return;
    }
    m_data->removeFirstStage();
    // Saved before the next stage begins, so the stored list no longer names the finished stage
    // while the next one is at work.
    m_data->saveStageList();
    createMasterNode();
    if (m_data->isStartStageEmpty()) {
        // Registration and cancellation run through the same list mechanism; only this key, set by
        // cencelRegistration, tells which ending belongs to the empty list.
        if (m_data->hasCurrentStartMasterKey(MasterNode::MASTER_NODE_TO_CENCEL_KEY))
            cenceledRegistration();
        else
            finishRegistration();
        return;
    }
    // Called only while stages remain; the two endings have callbacks of their own.
    if (m_stageChanged)
        m_stageChanged();
}

// Interrupts the registration but keeps its stage list and its facts, so the stage can be started
// again or the whole registration cancelled. Without a running stage the call only leaves a log
// line.
void ZyrMasterNodeRegistration::tryStopCreationMasterNode(int code, const QString& text)
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug().noquote() << kTag << "The node registration operation was interrupted. " + text;
    if (!m_data || m_data->isStartStageEmpty())
        return;
    // Nothing the stopped run still waits for (a deadline, a poll, an answer) may move the
    // workflow on or replace the stop's message once it is shown.
    stopRunningStage();
    // The position is stored and not the stage itself, so a failure of the second STOP_NODE is
    // recorded as 8 and is not taken for the first one at 2.
    m_data->setErrorStage(m_data->getFirstStage().second);
    m_data->setErrorCode(code);
    m_data->saveStageList();
    if (m_errorCreation)
        m_errorCreation(code);
}

// --- CHECK_PUBLIC_KEY ------------------------------------------------------------------

void ZyrMasterNodeRegistration::createCertificate()
{
    const QVariantMap info = current();
    // Only the presence of the two keys is tested here. Without them the stage stops with code 0
    // before a command is sent.
    if (!info.contains(MasterNode::CERT_NAME_KEY) || !info.contains(MasterNode::CERT_SIGN_KEY)) {
        qWarning().noquote() << "[ZyrModuleMasterNode] There is no certificate name or signature.";
        tryStopCreationMasterNode(0, QStringLiteral("There is no certificate name or signature."));
        return;
    }
    const QString name = info.value(MasterNode::CERT_NAME_KEY).toString();
    qInfo().noquote() << "[ZyrModuleMasterNode] [Creating a master node] A " + name + " certificate is being created";
    run(QString(ZyrCommandName::kCreateCertificate),
        {{QStringLiteral("certName"), name},
         {QStringLiteral("signCert"), info.value(MasterNode::CERT_SIGN_KEY)},
         {QStringLiteral("categoryCert"), QStringLiteral("public")}},
        false, [this](const ZyrCommandResult& r) { respondCreateCertificate(r); });
}

// A stated failure stops with code 11. An answer without a usable result, or one that names
// another certificate, is dropped, and the stage then waits for its deadline.
void ZyrMasterNodeRegistration::respondCreateCertificate(const ZyrCommandResult& r)
{
    ZyrJsonObject result;
    if (!firstIs(Types::CHECK_PUBLIC_KEY) || !certificateResult(r, &result))
        return;
    if (!succeeded(result)) {
        tryStopCreationMasterNode(11, QStringLiteral("Couldn't create a certificate."));
        return;
    }
    const ZyrJsonObject data = dataOf(result);
    // The name in the answer must be the one of this registration before its key is asked for;
    // otherwise the hash of a different certificate could end up in the map.
    if (data.contains("completeBaseName") && q(data.value("completeBaseName")) == currentText(MasterNode::CERT_NAME_KEY))
        requestPublicKey();
}

void ZyrMasterNodeRegistration::moveCertificate()
{
    run(QString(ZyrCommandName::kMoveCertificate),
        {{QStringLiteral("certName"), currentText(MasterNode::CERT_NAME_KEY)},
         {QStringLiteral("pathCert"), currentText(MasterNode::CERT_PATH_KEY).remove(QStringLiteral("file://"))}},
        false, [this](const ZyrCommandResult& r) { respondMoveCertificate(r); });
}

// Follows the same pattern as respondCreateCertificate: code 13 for a stated failure, and the next
// step only when the file name matches the certificate of this registration.
void ZyrMasterNodeRegistration::respondMoveCertificate(const ZyrCommandResult& r)
{
    ZyrJsonObject result;
    if (!firstIs(Types::CHECK_PUBLIC_KEY) || !certificateResult(r, &result))
        return;
    if (!succeeded(result)) {
        tryStopCreationMasterNode(13, QStringLiteral("couldn't copy the file."));
        return;
    }
    const ZyrJsonObject data = dataOf(result);
    if (data.contains("fileName") && q(data.value("fileName")) == currentText(MasterNode::CERT_NAME_KEY))
        requestPublicKey();
}

// Sets m_certName and m_certPath together, or clears both when the path does not fit, so a name is
// not left paired with the path of another file.
void ZyrMasterNodeRegistration::splitPath(const QString& path)
{
    qDebug().noquote() << kTag << "Selected file: " + path;
    QString rest = path;
    rest.remove(QStringLiteral("file://"));
    // Takes the last part of the path without the ".vcert" ending, which must have at least two
    // characters. "/certs/alpha.node1.vcert" gives "alpha.node1", whereas "/certs/a.vcert" and a
    // bare "alpha.vcert" without a slash do not match.
    static const QRegularExpression file(QStringLiteral("\\/([a-zA-Z0-9._-][^\\/]+)\\.vcert$"));
    const QRegularExpressionMatch m = file.match(rest);
    if (m.hasMatch()) {
        m_certName = m.captured(1);
        m_certPath = rest;
    } else {
        qDebug().noquote() << kTag << "unidentified file path";
        m_certName.clear();
        m_certPath.clear();
    }
}

// Serves both the registration and the module's own look at a certificate. It calls the runner
// directly and not through run(), because run() would drop the module's answer whenever the
// registration changes its stage. The return value is 1 in every case and says nothing about
// success.
int ZyrMasterNodeRegistration::tryGetInfoCertificate(const QString& path, const QString& category)
{
    ZYR_ASSERT_MAIN_THREAD();
    splitPath(path);
    // The module's own inspection is not tied to a stage run; the registration's is.
    const bool forStage = !m_signatureRequested;
    const quint64 run = m_run;
    // Kept for the comparison in the answer: if another file is chosen meanwhile, splitPath
    // changes m_certName and the answer for the earlier file is no longer wanted.
    const QString name = m_certName;
    if (!m_access.runCommand)
        return 1;
    m_access.runCommand(QString(ZyrCommandName::kDumpCertificate),
                        {{QStringLiteral("certName"), m_certName},
                         {QStringLiteral("pathCert"), m_certPath},
                         {QStringLiteral("categoryCert"), category}},
                        false, this, [this, forStage, run, name](const ZyrCommandResult& r) {
                            if (forStage && run != m_run)
                                return;
                            if (name != m_certName)
                                return;
                            respondDumpCertificate(r);
                        });
    return 1;
}

int ZyrMasterNodeRegistration::tryGetInfoCertificateFromModule(const QString& path, const QString& category)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Set before the request, since tryGetInfoCertificate reads the flag at once to decide whether
    // the answer depends on the current run.
    m_signatureRequested = true;
    const int result = tryGetInfoCertificate(path, category);
    return result;
}

// One answer can serve two parties: the module, which is waiting for the signature, and a
// registration with an existing certificate, which stores the signature and goes on to the public
// key.
void ZyrMasterNodeRegistration::respondDumpCertificate(const ZyrCommandResult& r)
{
    ZyrJsonObject result;
    if (!certificateResult(r, &result))
        return;
    const ZyrJsonObject data = dataOf(result);
    const bool existing = currentText(MasterNode::CERT_LOGIC_KEY) == QLatin1String("existingCertificate");
    // The fields decide here and not the status: without a matching name and a signature the
    // answer is of no use to either party.
    if (data.contains("name") && q(data.value("name")) == m_certName && data.contains("signature")) {
        m_signature = q(data.value("signature"));
        if (m_signatureRequested && m_signatureUpdated) {
            m_signatureUpdated(m_signature);
            // Cleared only after a signature was handed over, so each request from the module
            // leads to one notification.
            m_signatureRequested = false;
        }
        // Both conditions are needed, because the module can inspect a certificate while a
        // registration is at quite another stage.
        if (existing && firstIs(Types::CHECK_PUBLIC_KEY)) {
            m_data->setCurrentStartMasterValue(MasterNode::CERT_SIGN_KEY, m_signature);
            requestPublicKey();
        }
    } else if (existing && firstIs(Types::CHECK_PUBLIC_KEY)) {
        tryStopCreationMasterNode(0, QStringLiteral("There is no certificate name or signature"));
    }
}

void ZyrMasterNodeRegistration::requestPublicKey()
{
    run(QString(ZyrCommandName::kPkeyShow), {{QStringLiteral("certName"), currentText(MasterNode::CERT_NAME_KEY)}}, false,
        [this](const ZyrCommandResult& r) { respondPkeyShow(r); });
}

// The last step of the certificate stage. It stores the hash that the SEND_FORM stage later
// compares with the network's key list, then completes the stage.
void ZyrMasterNodeRegistration::respondPkeyShow(const ZyrCommandResult& r)
{
    ZyrJsonObject result;
    if (!firstIs(Types::CHECK_PUBLIC_KEY) || !certificateResult(r, &result))
        return;
    if (!succeeded(result)) {
        tryStopCreationMasterNode(12, QStringLiteral("The public key of the certificate was not found."));
        return;
    }
    const ZyrJsonObject data = dataOf(result);
    const QString hash = q(data.value("hash")).trimmed();
    // An answer without a file name or a hash is not accepted as a key. The stage is not completed
    // and stays open until its deadline.
    if (q(data.value("fileName")).isEmpty() || hash.isEmpty())
        return;
    m_data->setCurrentStartMasterValue(MasterNode::CERT_HASH_KEY, hash);
    if (m_updateModel)
        m_updateModel(currentText(MasterNode::NETWORK_KEY));
    // Saved before the stage is completed, so the stored facts include the hash before the stored
    // stage list moves past this stage.
    m_data->saveCurrentRegistration();
    stageComplated();
}

// --- RESTARTING_NODE -------------------------------------------------------------------

void ZyrMasterNodeRegistration::restartNode()
{
    // The flag keeps the link from being made twice, which would call the slot twice for one
    // change. The second form of the signal is tried only if the first could not be connected, so
    // either signature will do.
    if (m_modulesController && !m_restartConnected) {
        m_restartConnected =
            connect(m_modulesController, SIGNAL(nodeWorkingChanged()), this, SLOT(workNodeChanged())) ||
            connect(m_modulesController, SIGNAL(nodeWorkingChanged(bool)), this, SLOT(workNodeChanged()));
    }
    // The answer is ignored on purpose: what ends this stage is the controller's report that the
    // node works again, handled in workNodeChanged.
    run(QString(ZyrCommandName::kNodeRestart), {{QStringLiteral("nodeUrl"), m_access.nodeUrl ? m_access.nodeUrl() : QString()}},
        false, {});
}

// The link stays in place after the restart stage, so this is called for later changes too, and
// the checks have to hold at any time. The state is read from the controller's property, which
// fits both forms of the signal.
void ZyrMasterNodeRegistration::workNodeChanged()
{
    if (!m_data || m_data->isStartStageEmpty() || !m_modulesController ||
        !m_modulesController->property("isNodeWorking").toBool())
        return;
    // Only the restart stage waits for this; re-running any other stage here could send its
    // transaction a second time.
    if (firstIs(Types::RESTARTING_NODE))
        stageComplated();
}

// --- ADDINNG_NODE_DATA -----------------------------------------------------------------

void ZyrMasterNodeRegistration::addNode()
{
    run(QString(ZyrCommandName::kAddNode),
        {{QStringLiteral("nodeMode"), QStringLiteral("local")},
         {QStringLiteral("network"), currentText(MasterNode::NETWORK_KEY)},
         {QStringLiteral("nodeUrl"), m_access.nodeUrl ? m_access.nodeUrl() : QString()}},
        false, [this](const ZyrCommandResult& r) { addedNode(r); });
}

// Adding the node only opens the stage: it completes in checkListed, after the address and a list
// that shows the node have both arrived. Any answer other than the text "successfully" stops it
// with code 17.
void ZyrMasterNodeRegistration::addedNode(const ZyrCommandResult& r)
{
    if (!firstIs(Types::ADDINNG_NODE_DATA))
        return;
    if (r.ok && r.data.isString() && r.data.toString() == "successfully") {
        qInfo().noquote() << "[MasterNode] The node has been added";
        // The node's address and the node list are asked together; their answers may come in
        // either order, and the list is asked again until it shows the node.
        requestNetworkStatus();
        requestNodeList();
        pollNodeList(m_run);
        return;
    }
    tryStopCreationMasterNode(17, QStringLiteral("I couldn't add a node."));
}

// Looks once after each interval and then arms itself again. The chain ends by itself when the run
// or the stage has changed, so there is no timer to stop. It has no limit of its own; the deadline
// of the stage provides it.
void ZyrMasterNodeRegistration::pollNodeList(quint64 run)
{
    clock()->callAfter(kListPollMs, this, [this, run] {
        if (run != m_run || !firstIs(Types::ADDINNG_NODE_DATA))
            return;
        // The address is asked for only until it is known, whereas the list has to be fetched anew
        // each time, because the node may appear in it later.
        if (currentText(MasterNode::NODE_ADDR_KEY).isEmpty())
            requestNetworkStatus();
        requestNodeList();
        pollNodeList(run);
    });
}

// At most one request is out at a time, so a slow node does not collect a new request with every
// poll.
void ZyrMasterNodeRegistration::requestNetworkStatus()
{
    if (m_networkStatusPending)
        return;
    m_networkStatusPending = true;
    run(QString(ZyrCommandName::kGetNetworkStatus),
        {{QStringLiteral("network"), currentText(MasterNode::NETWORK_KEY)},
         {QStringLiteral("nodeUrl"), m_access.nodeUrl ? m_access.nodeUrl() : QString()}},
        false, [this](const ZyrCommandResult& r) { respondNetworkStatus(r); });
}

// Distinguishes an answer that failed from one that is wrong. A failure is only logged and tried
// again with the next poll; a status without the expected fields or for another network stops the
// registration.
void ZyrMasterNodeRegistration::respondNetworkStatus(const ZyrCommandResult& r)
{
    if (!m_networkStatusPending || !firstIs(Types::ADDINNG_NODE_DATA))
        return;
    // Cleared before the checks, so that the next poll can ask again after a failed answer.
    m_networkStatusPending = false;
    if (!r.ok || !r.data.isObject()) {
        // Asked again at the next look at the list; the stage's deadline bounds the wait.
        qInfo().noquote() << kTag << "[respondNetworkStatus] No network status:" << r.message;
        return;
    }
    const ZyrJsonObject status = r.data.toObject();
    if (!status.contains("name") || !status.contains("nodeAddress")) {
        tryStopCreationMasterNode(2, QStringLiteral("Other problems. Contact customer support."));
        qWarning().noquote() << "[MasterNode] The data of the net info team has changed";
        return;
    }
    if (q(status.value("name")) != currentText(MasterNode::NETWORK_KEY)) {
        qWarning().noquote() << kTag
                             << "[respondNetworkStatus] An unexpected situation has occurred and the node address has not been received.";
        tryStopCreationMasterNode(14, QStringLiteral("Other problems."));
        return;
    }
    qInfo().noquote() << "[MasterNode] The address of the node was received";
    m_data->setCurrentStartMasterValue(MasterNode::NODE_ADDR_KEY, q(status.value("nodeAddress")));
    if (m_updateModel)
        m_updateModel(currentText(MasterNode::NETWORK_KEY));
    m_data->saveCurrentRegistration();
    // The list may have arrived first; without this call the stage would have to wait for the next
    // list although everything is already known.
    checkListed();
}

void ZyrMasterNodeRegistration::requestNodeList()
{
    if (m_nodeListPending)
        return;
    m_nodeListPending = true;
    // Any mode other than 0, and a missing accessor, count as remote.
    const bool local = m_access.nodeMode && m_access.nodeMode() == 0;
    run(QString(ZyrCommandName::kNodeList),
        {{QStringLiteral("nodeMode"), local ? QStringLiteral("local") : QStringLiteral("remote")},
         {QStringLiteral("network"), currentText(MasterNode::NETWORK_KEY)},
         {QStringLiteral("nodeUrl"), m_access.nodeUrl ? m_access.nodeUrl() : QString()}},
        false, [this](const ZyrCommandResult& r) { respondNodeListCommand(r); });
}

// Each usable answer replaces the remembered list completely, and checkListed then compares it
// with the address if that is already known.
void ZyrMasterNodeRegistration::respondNodeListCommand(const ZyrCommandResult& r)
{
    if (!m_nodeListPending || !firstIs(Types::ADDINNG_NODE_DATA))
        return;
    m_nodeListPending = false;
    if (!r.ok) {
        // Asked again at the next look; at the deadline without a list the stop says so (15).
        qInfo().noquote() << "[MasterNode] The list of nodes has not been received. Message:" << r.message;
        return;
    }
    // Set even for an empty list, since this flag records that an answer came. At the deadline it
    // makes the difference between code 16 and code 15.
    m_nodeListKnown = true;
    m_listedNodes.clear();
    const ZyrJsonArray nodes = r.data.isArray() ? r.data.toArray() : ZyrJsonArray();
    for (const ZyrJsonValue& node : nodes.elements())
        if (node.isObject())
            m_listedNodes << q(node.toObject().value("node address"));
    checkListed();
}

// Completes once both the node's address and a list that shows it are in, whichever came first.
void ZyrMasterNodeRegistration::checkListed()
{
    // Called after each of the two answers: the earlier one ends here without effect, the later
    // one goes on to the comparison.
    const QString address = currentText(MasterNode::NODE_ADDR_KEY);
    if (address.isEmpty() || !m_nodeListKnown)
        return;
    if (!m_listedNodes.contains(address)) {
        qInfo().noquote() << "[MasterNode] The node" << address << "is not in the node list yet";
        return;
    }
    // This mark is what makes cancellationList add NODE_REMOVE later, so it is stored and saved
    // before the stage is left.
    m_data->setCurrentStartMasterValue(MasterNode::NODE_ADDED_KEY, true);
    m_data->saveCurrentRegistration();
    stageComplated();
}

// --- ORDER_VALIDATOR -------------------------------------------------------------------

void ZyrMasterNodeRegistration::createStakeOrder()
{
    const QVariantMap info = current();
    if (!info.contains(MasterNode::FEE_KEY)) {
        tryStopCreationMasterNode(7, QStringLiteral("The value of the desired commission was not found."));
        return;
    }
    // The commission is converted into its Mivanto text here, because the command gets that form;
    // the map keeps the value as it was entered.
    const std::string fee = Zyr::Coin(s(info.value(MasterNode::FEE_KEY).toString())).toMivantoString();
    // This command is the one that passes true for the UI session, as the order needs the user's
    // approval. No deadline is armed for it, so the stage stays open until an answer comes or the
    // registration is cancelled.
    run(QString(ZyrCommandName::kCreateStakeOrder),
        {{QStringLiteral("network"), info.value(MasterNode::NETWORK_KEY)},
         {QStringLiteral("fee"), QString::fromStdString(fee)},
         {QStringLiteral("certName"), info.value(MasterNode::CERT_NAME_KEY)},
         {QStringLiteral("nodeUrl"), m_access.nodeUrl ? m_access.nodeUrl() : QString()}},
        true, [this](const ZyrCommandResult& r) { respondCreatedStakeOrder(r); });
}

void ZyrMasterNodeRegistration::respondCreatedStakeOrder(const ZyrCommandResult& r)
{
    if (!firstIs(Types::ORDER_VALIDATOR))
        return;
    // A refusal or a failure carries no result object, so no "success" either: it stops the
    // registration like an answer without one (it used to be dropped, and the registration
    // then waited at this stage for good).
    const ZyrJsonObject result = r.ok && r.data.isObject() ? r.data.toObject() : ZyrJsonObject();
    if (!result.contains("success")) {
        qWarning().noquote() << kTag << "[respondCreatedStakeOrder] Problems getting data from the team.";
        tryStopCreationMasterNode(14, QStringLiteral("Problems getting data from the team."));
        return;
    }
    // An answer that does carry the field but says false means that the order was not made. It
    // stops with code 10, apart from code 14 for an answer without the field.
    if (!result.value("success").toBool()) {
        tryStopCreationMasterNode(10, QStringLiteral("The commission payment order has not been created."));
        return;
    }
    qInfo().noquote() << "[MasterNode] A commission payment order has been created";
    stageComplated();
}

// --- Cancellation and finish -----------------------------------------------------------

ZyrStageList ZyrMasterNodeRegistration::cancellationList() const
{
    // Builds the undo stages from what has been done so far: each fact in the map stands for a
    // step to take back. Cancelled at SENDING_STAKE with "nodeAdded" set and no stake or order
    // hash, the list is NODE_REMOVE 0, BACK_CONFIG 1, STOP_NODE 2, START_NODE 3.
    const QVariantMap info = current();
    QList<Stage> stages;
    if (info.contains(MasterNode::ORDER_HASH_KEY))
        stages << Types::ORDER_REMOVE;
    if (info.contains(MasterNode::NODE_ADDED_KEY))
        stages << Types::NODE_REMOVE;
    // The configuration leaves no key of its own in the map. Whether its stage is done shows only
    // in the start list: UPDATE_CONFIG still in it means that the stage was not completed.
    bool configPending = false;
    for (const ZyrStagePair& p : m_data->getStartStage())
        configPending = configPending || p.first == Types::UPDATE_CONFIG;
    if (!configPending)
        stages << Types::BACK_CONFIG;
    if (info.contains(MasterNode::STAKE_HASH_KEY))
        stages << Types::BACK_STAKE;
    // The node is restarted at the end so that it takes up the changed state, but only if there is
    // something to undo. An empty list tells the caller that the cancellation is finished at once.
    if (!stages.isEmpty())
        stages << Types::STOP_NODE << Types::START_NODE;
    ZyrStageList list;
    for (int i = 0; i < stages.size(); ++i)
        list.append({stages[i], i});
    return list;
}

// The first call turns the registration into a cancellation with a stage list of its own. A
// further call during that cancellation skips the undo stage at work, which is the way past one
// that cannot be completed.
void ZyrMasterNodeRegistration::cencelRegistration()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_data)
        return;
    if (m_data->hasCurrentStartMasterKey(MasterNode::MASTER_NODE_TO_CENCEL_KEY)) {
        if (!m_data->isStartStageEmpty())
            qInfo().noquote() << kTag << "Ignoring occurs at the stage:"
                              << Types::launchStageToString(m_data->getFirstStage().first);
        qInfo().noquote() << kTag << "Registration Information: " << m_data->getCurrentStartMasterKeys();
        // The skipped stage may still be waiting for something; it must not act later.
        stopRunningStage();
        stageComplated();
        return;
    }
    if (!m_data->isStartStageEmpty())
        qInfo().noquote() << kTag << "Cancellation occurs at the stage:"
                          << Types::launchStageToString(m_data->getFirstStage().first);
    // Whatever the registration's first stage still waits for would otherwise act on the
    // first undo stage.
    stopRunningStage();
    m_data->setCurrentStartMasterValue(MasterNode::MASTER_NODE_TO_CENCEL_KEY, true);
    // Has to be built while the data manager still holds the registration's remaining stages,
    // since the configuration check reads them; setStartStage replaces them below.
    const ZyrStageList list = cancellationList();
    // Kept outside the map, because cenceledRegistration clears the map before it writes the final
    // message about this order.
    m_remainingOrderHash = currentText(MasterNode::ORDER_HASH_KEY);
    // For example, a cancel during the certificate stage with nothing recorded yet leaves no step
    // to undo, so the registration ends here.
    if (list.isEmpty()) {
        cenceledRegistration();
        return;
    }
    m_data->setStartStage(list);
    m_data->setFullStageList(list);
    m_data->saveFullStagesList();
    m_data->setErrorStage(-1);
    m_data->setErrorCode(-1);
    m_data->saveCurrentRegistration();
    m_data->saveStageList();
    createMasterNode();
}

// Ends a cancellation by clearing both the state in memory and what was saved, so no part of the
// registration is left to be resumed. The list goes first: with it empty, onStageReport rejects
// whatever the stage objects might still report while they are stopped.
void ZyrMasterNodeRegistration::cenceledRegistration()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_data)
        return;
    m_data->clearStartStage();
    stopRunningStage();
    m_data->clearErrors();
    m_data->clearCurrentStartMaster();
    m_data->clearStageList();
    m_data->clearCurrentRegistration();
    m_data->clearFullStagesList();
    // The code -1 stands for no error, as in startMasterNode, and takes back an error shown
    // earlier. Both callbacks come after the clearing, so they find the data manager empty.
    if (m_errorCreation)
        m_errorCreation(-1);
    if (m_canceled)
        m_canceled();
    if (!m_remainingOrderHash.isEmpty())
        qWarning().noquote() << "[ZyrMasterNodeRegistration] Master Node cenceled; the validator fee order"
                             << m_remainingOrderHash << "remains on the node and must be removed by hand";
    else
        qInfo().noquote() << "[ZyrMasterNodeRegistration] Master Node cenceled";
}

// Turns the gathered facts into a recorded master node. If the network already has one, that entry
// is kept, and the method returns before it clears anything or reports a finish.
void ZyrMasterNodeRegistration::finishRegistration()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_data)
        return;
    // Read first and kept, because the map it comes from is cleared before the callback needs the
    // name.
    const QString network = currentText(MasterNode::NETWORK_KEY);
    if (m_data->hasMasterNode(network)) {
        qWarning().noquote()
            << "[ZyrMasterNodeRegistration] For some reason, you have already recorded a master node on this network. network: " +
                   network;
        return;
    }
    // The node is recorded and its base saved before the saved registration is cleared, so the
    // facts are held in at least one of the two places in between.
    m_data->addMasterNode(network, m_data->getCurrentStartMaster());
    m_data->clearCurrentStartMaster();
    m_data->saveMasterNodeBase();
    m_data->clearCurrentRegistration();
    m_data->clearStageList();
    m_data->clearFullStagesList();
    if (m_finished)
        m_finished(network);
    qInfo().noquote() << "[ZyrMasterNodeRegistration] Master Node created!!!!!!!!!!!";
}
