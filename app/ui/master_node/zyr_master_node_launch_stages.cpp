// Configuration, start and permission stages of validator registration; see
// zyr_master_node_launch_stages.h.
#include "app/ui/master_node/zyr_master_node_launch_stages.h"

#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/staking/register_staking_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/json/json_document.h"
#include "app/ui/common/zyr_json_reading.h"
#include "app/ui/common/zyr_qt_json.h"
#include "app/ui/master_node/zyr_master_node_keys.h"

#include <QDebug>
#include <QMetaObject>
#include <QTimer>

namespace {

const char* s_bool(bool value)
{
    return value ? "true" : "false";
}

// A key that is missing and a key stored with an empty value both come back as an empty string, so
// a caller cannot tell the two apart.
QString s_text(const QMap<QString, QVariant>& info, const QString& key)
{
    return info.value(key).toString();
}

// The pointer is taken by reference and set to null, so a null member means that no such wait is
// running and a second call does nothing. deleteLater is needed because the caller can be the
// timer's own timeout handler, as in onInitialWaitExpired; a plain delete there would destroy the
// sender while its signal is still being delivered.
void s_dropTimer(QTimer*& timer)
{
    if (!timer)
        return;
    timer->stop();
    timer->disconnect();
    timer->deleteLater();
    timer = nullptr;
}

// A reply of a command runner as the answer object: the command client's answer value, the
// node runner's map, or (a runner that answers with text) the JSON text, parsed once.
ZyrJsonObject s_replyObject(const QVariant& reply)
{
    // The shapes are told apart by the type held in the variant, and everything that is neither a
    // ZyrJsonValue nor a map takes the text branch. An object without "error" and "result" is
    // reported by respondListKeys as an empty result.
    if (reply.metaType() == QMetaType::fromType<ZyrJsonValue>())
        return reply.value<ZyrJsonValue>().toObject();
    if (reply.typeId() == QMetaType::QVariantMap)
        return Zyr::toJsonObject(reply.toMap());
    const QByteArray text = reply.toByteArray();
    return ZyrJsonDocument::fromJson(text.constData(), static_cast<size_t>(text.size())).object();
}

}  // namespace

// --- Configuration update -------------------------------------------------------------

ZyrUpdateConfigStage::ZyrUpdateConfigStage(QObject* parent) : ZyrAbstractMasterNodeCommand(parent) {}

// The name is later used as the name of a configuration, so it must not lead to another one. For
// example "net.one" passes because single dots are allowed, while "../net", "a/b" and "a..b" are
// refused.
bool ZyrUpdateConfigStage::isSafeConfigName(const QString& name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String(".."));
}

// Six writes go out in the order of the list: two switches in the main configuration, then the
// role and the three validator settings in the configuration named after the network. The stake
// value, wallet address and certificate name must already be in info, and the certificate stage
// must have settled them before this one runs.
void ZyrUpdateConfigStage::updateConfigForRegistration(const QMap<QString, QVariant>& info)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QString network = s_text(info, MasterNode::NETWORK_KEY);
    const QString main = QStringLiteral("vorteline-node");
    runWrites(network, {
                           {main, QStringLiteral("mempool"), QStringLiteral("auto_proc"), QStringLiteral("true")},
                           {main, QStringLiteral("server"), QStringLiteral("enabled"), QStringLiteral("true")},
                           {network, QStringLiteral("general"), QStringLiteral("node-role"), QStringLiteral("master")},
                           {network, QStringLiteral("tessal"), QStringLiteral("collecting_level"),
                            s_text(info, MasterNode::STAKE_VALUE_KEY)},
                           {network, QStringLiteral("tessal"), QStringLiteral("fee_addr"),
                            s_text(info, MasterNode::WALLET_ADDR_KEY)},
                           {network, QStringLiteral("tessal"), QStringLiteral("blocks-sign-cert"),
                            s_text(info, MasterNode::CERT_NAME_KEY)},
                       });
}

// The first two settings live in the main configuration and not in that of one network, so they
// are switched off only when no master node is left in masterNodes. With an empty map this makes
// six writes; with one node still recorded, on whatever network, it makes four and leaves the main
// configuration alone.
void ZyrUpdateConfigStage::updateConfigForCancel(const QMap<QString, QVariant>& info,
                                                 const QMap<QString, QMap<QString, QVariant>>& masterNodes)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QString network = s_text(info, MasterNode::NETWORK_KEY);
    const QString main = QStringLiteral("vorteline-node");
    QList<Write> writes;
    if (masterNodes.isEmpty()) {
        writes.append({main, QStringLiteral("mempool"), QStringLiteral("auto_proc"), QStringLiteral("false")});
        writes.append({main, QStringLiteral("server"), QStringLiteral("enabled"), QStringLiteral("false")});
    }
    writes.append({network, QStringLiteral("general"), QStringLiteral("node-role"), QStringLiteral("full")});
    // An empty value is what takes these three settings back, so for them runWrites expects an
    // empty answer from the tool.
    for (const char* key : {"collecting_level", "fee_addr", "blocks-sign-cert"})
        writes.append({network, QStringLiteral("tessal"), QLatin1String(key), QString()});
    runWrites(network, writes);
}

// Runs the writes one by one and ends in exactly one report: completion after the last confirmed
// write, or a stop at the first refusal. Writes confirmed before a failure stay in place; a new
// run of the stage goes through the whole list again, which sets the same values once more.
void ZyrUpdateConfigStage::runWrites(const QString& network, const QList<Write>& writes)
{
    // This check has to come before the loop, because the network name is passed to the tool as a
    // configuration name in the writes below.
    if (!isSafeConfigName(network)) {
        qWarning() << "[MasterNode] [ZyrUpdateConfigStage] Refused network name" << network;
        stopCreationMasterNode(kWriteFailedCode, QStringLiteral("Invalid network name: %1").arg(network));
        return;
    }
    // A node given through setNode wins; otherwise the local node is looked up afresh on each run,
    // so a node installed since the last attempt is found.
    const ZyrNodeFiles node = m_node.isSet() ? m_node : ZyrNodeFiles::at("local");
    if (!node.installed()) {
        qWarning() << "[MasterNode] [ZyrUpdateConfigStage] The local node is not installed";
        stopCreationMasterNode(kWriteFailedCode,
                               QStringLiteral("Failed to update the node configuration: the node is not installed"));
        return;
    }
    for (const Write& w : writes) {
        // The answer is compared with the trimmed value, though the value is sent untrimmed: for "
        // 100 " the answer "100" counts as written, and an error text does not.
        const std::string answer = node.setValue(w.config.toStdString(), w.group.toStdString(), w.key.toStdString(),
                                                 w.value.toStdString());
        // The tool answers with the value now stored; anything else means it was not written.
        if (QString::fromStdString(answer) != w.value.trimmed()) {
            qWarning() << "[MasterNode] [ZyrUpdateConfigStage] Failed to write" << w.config << w.group << w.key;
            stopCreationMasterNode(kWriteFailedCode, QStringLiteral("Failed to update the node configuration: %1 %2 %3")
                                                         .arg(w.config, w.group, w.key));
            return;
        }
    }
    stageComplated();
}

// --- Node start -----------------------------------------------------------------------

ZyrNodeStartStage::ZyrNodeStartStage(QObject* parent)
    : ZyrAbstractMasterNodeCommand(parent), m_access(ZyrMasterNodeStageAccess::defaults())
{
    ZYR_ASSERT_MAIN_THREAD();
}

// The timers are children of the stage and would go with it, but the links to the wrapper and the
// controller are cut here first, so neither can call into a stage that is being destroyed.
ZyrNodeStartStage::~ZyrNodeStartStage()
{
    cleanupTimersAndConnections();
}

bool ZyrNodeStartStage::nodeRunning() const
{
    return ZyrMasterNodeStageAccess::nodeRunning(m_nodeWrapper);
}

bool ZyrNodeStartStage::nodeWorking() const
{
    return ZyrMasterNodeStageAccess::nodeWorking(m_modulesCtrl);
}

// Looks up the node wrapper through the controller and the application, links to both state
// signals, then completes at once or enters the first wait. From there the path is
// onInitialWaitExpired, a start request, the second wait, and the working wait as soon as the node
// is seen running. A missing object stops the stage before any timer is started.
void ZyrNodeStartStage::startNodeAndWait(QObject* modulesCtrl)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The flag is still set from the previous run when the stage is used again; without this reset
    // completeStage would take the new completion for a duplicate and drop it.
    m_completed = false;
    cleanupTimersAndConnections();  // a reused stage drops the previous run's wait and links
    if (!modulesCtrl) {
        qWarning() << "[MasterNode] [ZyrNodeStartStage] modulesCtrl is null";
        stopCreationMasterNode(23, QStringLiteral("Failed to access modules controller"));
        return;
    }
    // Stored only after the cleanup above, which needs the old pointers to cut the links of the
    // previous run.
    m_modulesCtrl = modulesCtrl;
    QObject* application = m_access.application ? m_access.application(modulesCtrl) : nullptr;
    if (!application) {
        qWarning() << "[MasterNode] [ZyrNodeStartStage] Failed to get ZyrApplication";
        stopCreationMasterNode(14, QStringLiteral("Failed to access application instance"));
        return;
    }
    m_nodeWrapper = m_access.nodeWrapper ? m_access.nodeWrapper(application) : nullptr;
    if (!m_nodeWrapper) {
        qWarning() << "[MasterNode] [ZyrNodeStartStage] Failed to get VortelineNodeQmlWrapper";
        stopCreationMasterNode(14, QStringLiteral("Failed to access node wrapper"));
        return;
    }
    // The links are made by signal and slot names because both objects are known here only as
    // QObject. The handlers must therefore stay declared as slots, and a renamed signal shows up
    // only as a failed connection at run time.
    connect(m_nodeWrapper.data(), SIGNAL(nodeRunningChange()), this, SLOT(onNodeRunningStatusChanged()),
            Qt::UniqueConnection);
    connect(modulesCtrl, SIGNAL(nodeWorkingChanged()), this, SLOT(onNodeWorkingChanged()), Qt::UniqueConnection);
    // A node that is already up may send no further change signal, so the state is read once here
    // instead of waiting for one.
    if (nodeRunning() && nodeWorking()) {
        qInfo() << "[MasterNode] [ZyrNodeStartStage] Node is already running and working, completing stage immediately";
        completeStage();
        return;
    }
    qInfo() << "[MasterNode] [ZyrNodeStartStage] Starting initial wait period for node to start automatically";
    startInitialWaitTimer();
}

void ZyrNodeStartStage::startInitialWaitTimer()
{
    qInfo() << "[MasterNode] [ZyrNodeStartStage] Starting initial wait timer for" << m_initialWaitMs << "ms";
    startWait(m_initialWaitTimer, m_initialWaitMs, &ZyrNodeStartStage::onInitialWaitExpired);
}

// One wait of the stage: the timer in `slot` (a previous one dropped) expires once after `ms`.
void ZyrNodeStartStage::startWait(QTimer*& slot, int ms, void (ZyrNodeStartStage::*expired)())
{
    s_dropTimer(slot);
    // The slot refers to one of the three timer members, so releaseTimers can find the timer again
    // and end the wait early.
    slot = new QTimer(this);
    slot->setSingleShot(true);
    connect(slot, &QTimer::timeout, this, expired);
    slot->start(ms);
}

// Decides what happens when the node has not come up by itself: a vanished wrapper stops the stage
// with code 14, a running node moves on to the working wait, and otherwise the node is asked to
// start.
void ZyrNodeStartStage::onInitialWaitExpired()
{
    qInfo() << "[MasterNode] [ZyrNodeStartStage] Initial wait expired, checking node status";
    s_dropTimer(m_initialWaitTimer);
    if (!m_nodeWrapper) {
        qWarning() << "[MasterNode] [ZyrNodeStartStage] Node wrapper is null, stopping creation";
        cleanupTimersAndConnections();
        stopCreationMasterNode(14, QStringLiteral("Node wrapper was destroyed"));
        return;
    }
    // The reading is taken directly, so a node that runs is recognised even if its change signal
    // has not reached the stage.
    if (nodeRunning()) {
        qInfo() << "[MasterNode] [ZyrNodeStartStage] Node started automatically during initial wait";
        onNodeRunning();
        return;
    }
    qInfo() << "[MasterNode] [ZyrNodeStartStage] Node not started automatically, calling nodeStart()";
    // Called by name, since the wrapper's class is not known here. The result is not used; whether
    // the start worked shows only in the state signals or in the expiry of the second wait.
    QMetaObject::invokeMethod(m_nodeWrapper.data(), "startNode");
    startSecondWaitTimer();
}

void ZyrNodeStartStage::startSecondWaitTimer()
{
    qInfo() << "[MasterNode] [ZyrNodeStartStage] Starting second wait timer for" << m_secondWaitMs << "ms";
    startWait(m_secondWaitTimer, m_secondWaitMs, &ZyrNodeStartStage::onSecondWaitExpired);
}

// The cleanup comes before the report, so a node that starts just after the timeout cannot
// complete a stage that was already stopped. The text gives whole seconds: 300000 ms is shown as
// 300.
void ZyrNodeStartStage::onSecondWaitExpired()
{
    qWarning() << "[MasterNode] [ZyrNodeStartStage] Second wait timeout expired, node did not start after manual call "
                  "within"
               << m_secondWaitMs << "ms";
    cleanupTimersAndConnections();
    stopCreationMasterNode(22, QStringLiteral("Node start timeout - failed to start node after manual call within %1 "
                                              "seconds")
                                   .arg(m_secondWaitMs / 1000));
}

// Only the change to running matters; a report that the node stopped leaves the waits as they are.
// When a node goes down and comes up again, onNodeRunning gives it a full new working wait.
void ZyrNodeStartStage::onNodeRunningStatusChanged()
{
    if (!m_nodeWrapper) {
        qWarning() << "[MasterNode] [ZyrNodeStartStage] Node wrapper is null in status change handler";
        return;
    }
    const bool running = nodeRunning();
    qInfo() << "[MasterNode] [ZyrNodeStartStage] Node status changed to:" << (running ? "running" : "stopped");
    if (!running)
        return;
    qInfo() << "[MasterNode] [ZyrNodeStartStage] Node started successfully, now waiting for master node signal";
    onNodeRunning();
}

// The node is seen running. Its connection may have come back before the reading that says
// it runs (a service restarting the node is faster than the wrapper's readings): then the
// stage completes now. Otherwise it waits for the node to work, bounded by the second wait.
void ZyrNodeStartStage::onNodeRunning()
{
    // The waits for the node to start have served their purpose. Left running, the second one
    // could stop the stage with a start timeout although the node is up.
    releaseTimers();
    if (nodeWorking()) {
        qInfo() << "[MasterNode] [ZyrNodeStartStage] Node is running and already working, completing stage";
        completeStage();
        return;
    }
    qInfo() << "[MasterNode] [ZyrNodeStartStage] Starting working wait timer for" << m_secondWaitMs << "ms";
    startWait(m_workingWaitTimer, m_secondWaitMs, &ZyrNodeStartStage::onWorkingWaitExpired);
}

// Uses the same code 22 as the second wait, so only the text tells the owner that the node does
// run but has not begun to work.
void ZyrNodeStartStage::onWorkingWaitExpired()
{
    qWarning() << "[MasterNode] [ZyrNodeStartStage] Working wait expired, the node runs but did not start working within"
               << m_secondWaitMs << "ms";
    cleanupTimersAndConnections();
    stopCreationMasterNode(22, QStringLiteral("Node start timeout - the node runs but did not start working within %1 "
                                              "seconds")
                                   .arg(m_secondWaitMs / 1000));
}

// Either report may come first: whichever makes the node running and working completes.
void ZyrNodeStartStage::onNodeWorkingChanged()
{
    if (!m_modulesCtrl) {
        qWarning() << "[MasterNode] [ZyrNodeStartStage] Modules controller is null in working change handler";
        return;
    }
    if (!m_nodeWrapper) {
        qWarning() << "[MasterNode] [ZyrNodeStartStage] Node wrapper is null in working change handler";
        return;
    }
    // Both states are read again here, because this signal says only that the working state
    // changed, not to what, and the node may have stopped meanwhile.
    const bool running = nodeRunning();
    const bool working = nodeWorking();
    qInfo() << "[MasterNode] [ZyrNodeStartStage] Node working changed - running:" << s_bool(running)
            << "working:" << s_bool(working);
    if (running && working) {
        qInfo() << "[MasterNode] [ZyrNodeStartStage] Node is now running and working, completing stage";
        completeStage();
    }
}

void ZyrNodeStartStage::completeStage()
{
    if (m_completed) {
        qWarning() << "[MasterNode] [ZyrNodeStartStage] Stage completion already called, ignoring duplicate call";
        return;
    }
    // Set before the owner is told, so that a further signal arriving during the callback is
    // caught by the check above.
    m_completed = true;
    qInfo() << "[MasterNode] [ZyrNodeStartStage] Completing stage";
    // The cleanup must come before stageComplated: the owner moves on to its next stage inside
    // that call, and a cleanup afterwards could tear down a wait started there.
    cleanupTimersAndConnections();
    stageComplated();
}

// Ends the waits but keeps the signal links, which onNodeRunning still needs to learn that the
// node has begun to work.
void ZyrNodeStartStage::releaseTimers()
{
    s_dropTimer(m_initialWaitTimer);
    s_dropTimer(m_secondWaitTimer);
    s_dropTimer(m_workingWaitTimer);
}

// Ends a run: its timers go and the state signals no longer reach the stage.
void ZyrNodeStartStage::cleanupTimersAndConnections()
{
    releaseTimers();
    // Cuts only the links from the wrapper to this stage; other listeners of the wrapper keep
    // theirs. The pointer is null once the wrapper is destroyed, and then Qt has already removed
    // the links.
    if (m_nodeWrapper)
        disconnect(m_nodeWrapper.data(), nullptr, this, nullptr);
    if (m_modulesCtrl)
        disconnect(m_modulesCtrl.data(), nullptr, this, nullptr);
}

void ZyrNodeStartStage::cencelRegistration()
{
    ZYR_ASSERT_MAIN_THREAD();
    cleanupTimersAndConnections();
    ZyrAbstractMasterNodeCommand::cencelRegistration();
}

// --- Key list ---------------------------------------------------------------------------

ZyrStakeListCommand::ZyrStakeListCommand(QObject* parent)
    : ZyrAbstractMasterNodeCommand(parent), m_access(ZyrMasterNodeStageAccess::defaults())
{
    ZYR_ASSERT_MAIN_THREAD();
}

// Keeps the network and the address for respondListKeys, which uses them to filter the answer.
// Without a command runner nothing is sent and nothing is reported.
void ZyrStakeListCommand::getListKeys(const QString& network, const QString& nodeAddress)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_network = network;
    m_nodeAddress = nodeAddress;
    const QVariantMap params{{QStringLiteral("network"), network},
                             {QStringLiteral("nodeUrl"), m_access.nodeUrl ? m_access.nodeUrl() : QString()}};
    if (!m_access.runCommand)
        return;
    // An answer after the run ended (a stop, a deadline) is stale.
    QPointer<ZyrStakeListCommand> self(this);
    // The run number is taken when the request goes out and compared when the answer arrives. The
    // guarded pointer is tested first, since the stage may be gone by then and its run number
    // could not be read.
    const quint64 run = currentRun();
    m_access.runCommand(
        QString(ZyrCommandName::kGetListKeys), params, this,
        [self, run](const QVariant& reply) {
            if (self && self->isCurrentRun(run))
                self->respondListKeys(reply);
        },
        [self, run](int, const QString& message) {
            if (self && self->isCurrentRun(run))
                self->errorReceived(kErrorCode, QStringLiteral("[respondListKeys] ") + message);
        });
}

// Takes the reply apart in a fixed order: a command error, an empty result, a list for another
// network, a result without keys, then the search. It ends in nodeFound, nodeNotFound or
// errorReceived, except for another network's list, which is dropped without a report.
void ZyrStakeListCommand::respondListKeys(const QVariant& reply)
{
    const ZyrJsonObject object = s_replyObject(reply);
    if (object.contains("error")) {
        const ZyrJsonValue err = object.value("error");
        // An error can be plain text or an object. The object is turned into JSON text, so that
        // its details reach the message as well.
        const QString text = err.isString() ? ZyrJsonReading::text(err)
                                            : QString::fromStdString(ZyrJsonDocument(err.toObject()).toJson());
        errorReceived(kErrorCode, QStringLiteral("[respondListKeys] ") + text);
        return;
    }
    ZyrJsonValue resultValue = object.value("result");
    if (resultValue.isString())  // the node's own reply text, as the node runner hands it on
        resultValue = ZyrJsonDocument::fromJson(resultValue.toString()).object();
    const ZyrJsonObject result = resultValue.toObject();
    if (result.isEmpty()) {
        errorReceived(kErrorCode, QStringLiteral("[respondListKeys] The result is empty in the response."));
        return;
    }
    const QString network = ZyrJsonReading::text(result.value("networkName"));
    if (network != m_network) {
        qInfo() << "[MasterNode] Key list of another network:" << network;
        return;
    }
    if (!result.contains("keys")) {
        errorReceived(kErrorCode, QStringLiteral("Other problems."));
        return;
    }
    const ZyrJsonValue keys = result.value("keys");
    if (const ZyrJsonArray* list = keys.arrayPtr()) {
        // An element that is not an object is looked at as this empty one, so a malformed element
        // does not break off the search through the rest of the list.
        static const ZyrJsonObject kNoKey;
        for (const ZyrJsonValue& key : list->elements()) {
            const ZyrJsonObject& entry = key.objectPtr() ? *key.objectPtr() : kNoKey;
            if (ZyrJsonReading::text(entry.value("node addr")) == m_nodeAddress) {
                nodeFound(ZyrQtJson::toQt(entry));
                // The first entry with the address decides; later entries with the same address
                // are not looked at.
                return;
            }
        }
    }
    nodeNotFound();
}

void ZyrStakeListCommand::nodeFound(const QJsonObject& entry)
{
    emit response(entry);
}

void ZyrStakeListCommand::errorReceived(int code, const QString& text)
{
    emit error(code, text);
}

// Not being listed is no error here, only a log line, so ZyrWaitingPermission keeps polling until
// the node appears or the wait runs out.
void ZyrStakeListCommand::nodeNotFound()
{
    qInfo().noquote() << QStringLiteral("[MasterNode] The node with address %1 was not found in the list").arg(m_nodeAddress);
}

// --- Waiting for permission -------------------------------------------------------------

ZyrWaitingPermission::ZyrWaitingPermission(QObject* parent) : ZyrStakeListCommand(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The poll timer repeats by default, while the wait timer fires once. Both live as long as the
    // object and are only started and stopped, unlike the timers of ZyrNodeStartStage.
    m_pollTimer = new QTimer(this);
    connect(m_pollTimer, &QTimer::timeout, this, &ZyrWaitingPermission::getListKeysRequest);
    m_waitTimer = new QTimer(this);
    m_waitTimer->setSingleShot(true);
    connect(m_waitTimer, &QTimer::timeout, this, &ZyrWaitingPermission::onWaitExpired);
}

ZyrWaitingPermission::~ZyrWaitingPermission()
{
    // Deleting a child takes it off its parent's list, so Qt does not delete the timers a second
    // time.
    delete m_pollTimer;
    delete m_waitTimer;
}

bool ZyrWaitingPermission::isPolling() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_pollTimer->isActive();
}

void ZyrWaitingPermission::startWaitingPermission(const QMap<QString, QVariant>& info)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_registrationRecord = info;
    // Both timers are started before the first request. If that request were answered at once and
    // completed the stage, timers started after it would go on running with nobody to stop them.
    m_pollTimer->start(m_pollMs);
    m_waitTimer->start(m_waitMs);
    getListKeysRequest();
}

// For the default wait the text says 30 minutes, 1800000 divided by 60000; a length under one
// minute would be shown as 0.
void ZyrWaitingPermission::onWaitExpired()
{
    m_pollTimer->stop();
    beginRun();  // a key list still asked for may not complete the stage behind the stop
    qWarning() << "[MasterNode] [ZyrWaitingPermission] The node was not listed within" << m_waitMs << "ms";
    stopCreationMasterNode(kTimeoutCode, QStringLiteral("The network did not list the node within %1 minutes")
                                             .arg(m_waitMs / 60000));
}

void ZyrWaitingPermission::getListKeysRequest()
{
    getListKeys(s_text(m_registrationRecord, MasterNode::NETWORK_KEY),
                s_text(m_registrationRecord, MasterNode::NODE_ADDR_KEY));
}

// The address alone is not enough: the entry must also carry the hash of the certificate chosen
// for this registration. With an older certificate listed under the same address the hashes
// differ, and polling goes on until the new one appears.
void ZyrWaitingPermission::nodeFound(const QJsonObject& entry)
{
    const QString expected = s_text(m_registrationRecord, MasterNode::CERT_HASH_KEY);
    QString hash;
    if (entry.contains(QStringLiteral("pKey hash")))
        hash = entry.value(QStringLiteral("pKey hash")).toString();
    else
        qWarning() << "[MasterNode] [ZyrWaitingPermission] Unexpected problem, key -pKey hash- was not found";
    if (hash != expected)
        return;
    qInfo() << "[MasterNode] The node has been added to the list";
    // Stopped before the report, so that no poll or timeout of this wait fires while the owner is
    // at a later stage.
    m_pollTimer->stop();
    m_waitTimer->stop();
    stageComplated();
}

void ZyrWaitingPermission::errorReceived(int code, const QString& text)
{
    // Its owner calls the wait off (the registration ends the run of every stage it stops).
    stopCreationMasterNode(code, text);
}

// Stops the timers first and then leaves the rest to the base, so no new request goes out after
// the cancel.
void ZyrWaitingPermission::cencelRegistration()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_pollTimer->stop();
    m_waitTimer->stop();
    ZyrAbstractMasterNodeCommand::cencelRegistration();
}
