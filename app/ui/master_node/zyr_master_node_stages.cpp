// Launch stage names and the node stop and delete stages; see zyr_master_node_stages.h.
#include "app/ui/master_node/zyr_master_node_stages.h"

#include "app/commands/node/register_node_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/node/zyr_node_mode.h"

#include <QDebug>
#include <QMetaEnum>
#include <QTimer>

namespace Zyr {

QString MasterNodeTypes::launchStageToString(LaunchStage stage)
{
    const char* name = QMetaEnum::fromType<LaunchStage>().valueToKey(stage);
    return name ? QString::fromLatin1(name) : QStringLiteral("UNKNOWN");
}

MasterNodeTypes::LaunchStage MasterNodeTypes::stringToLaunchStage(const QString& name, bool* ok)
{
    bool found = false;
    const int value = QMetaEnum::fromType<LaunchStage>().keyToValue(name.toLatin1().constData(), &found);
    if (ok)
        *ok = found;
    return found ? static_cast<LaunchStage>(value) : CHECK_PUBLIC_KEY;
}

}  // namespace Zyr

namespace {

const char* s_bool(bool value)
{
    return value ? "true" : "false";
}

QObject* s_objectProperty(QObject* object, const char* name)
{
    return object ? object->property(name).value<QObject*>() : nullptr;
}

}  // namespace

ZyrMasterNodeStageAccess ZyrMasterNodeStageAccess::defaults()
{
    ZyrMasterNodeStageAccess access;
    access.application = [](QObject* controller) { return s_objectProperty(controller, "application"); };
    access.nodeWrapper = [](QObject* app) { return s_objectProperty(app, "nodeWrapper"); };
    // Through the command client in the System session, so the dispatcher checks the rights
    // and quotas and records the command in the history. The stage reads the answer's value;
    // a refusal arrives as {"error": message, "errorCode": code}.
    access.runCommand = [](const QString& command, const QVariantMap& params, QObject* receiver,
                           std::function<void(const QVariant&)> onResult, std::function<void(int, const QString&)>) {
        ZyrCommandClient::run(
            command, params, receiver,
            [onResult = std::move(onResult)](const ZyrCommandResult& result) {
                if (onResult)
                    onResult(QVariant::fromValue(result.answerValue()));
            },
            ZyrCommandClient::Session::System);
    };
    access.nodeUrl = &ZyrNodeMode::getNodeUrl;
    return access;
}

ZyrNodeStopStage::ZyrNodeStopStage(QObject* parent)
    : ZyrAbstractMasterNodeCommand(parent), m_access(ZyrMasterNodeStageAccess::defaults())
{
    ZYR_ASSERT_MAIN_THREAD();
}

ZyrNodeStopStage::~ZyrNodeStopStage()
{
    cleanUp();
}

bool ZyrMasterNodeStageAccess::nodeRunning(const QObject* nodeWrapper)
{
    return nodeWrapper && nodeWrapper->property("nodeRunning").toBool();
}

bool ZyrMasterNodeStageAccess::nodeWorking(const QObject* modulesController)
{
    return modulesController && modulesController->property("isNodeWorking").toBool();
}

bool ZyrNodeStopStage::nodeRunning() const
{
    return ZyrMasterNodeStageAccess::nodeRunning(m_nodeWrapper);
}

bool ZyrNodeStopStage::nodeWorking() const
{
    return ZyrMasterNodeStageAccess::nodeWorking(m_modulesController);
}

// The notification channel closed: the controller reads it not connected. A controller that
// does not tell (no "nodeIsConnected") leaves it to the working flag.
bool ZyrNodeStopStage::channelClosed() const
{
    if (!m_modulesController)
        return true;
    if (m_modulesController->metaObject()->indexOfProperty("nodeIsConnected") < 0)
        return true;
    return !m_modulesController->property("nodeIsConnected").toBool();
}

void ZyrNodeStopStage::stopNodeAndWait(QObject* modulesController)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_completed = false;
    if (!modulesController) {
        qWarning() << "[ZyrNodeStopStage] modulesCtrl is null";
        stopCreationMasterNode(23, QStringLiteral("Failed to access modules controller"));
        return;
    }
    cleanUp();  // a stage reused for a new registration drops the previous wait
    m_modulesController = modulesController;
    QObject* application = m_access.application ? m_access.application(modulesController) : nullptr;
    if (!application) {
        qWarning() << "[ZyrNodeStopStage] Failed to get ZyrApplication";
        stopCreationMasterNode(23, QStringLiteral("Failed to access application instance"));
        return;
    }
    m_nodeWrapper = m_access.nodeWrapper ? m_access.nodeWrapper(application) : nullptr;
    if (!m_nodeWrapper) {
        qWarning() << "[ZyrNodeStopStage] Failed to get VortelineNodeQmlWrapper";
        stopCreationMasterNode(23, QStringLiteral("Failed to access node wrapper"));
        return;
    }
    const bool running = nodeRunning();
    const bool working = nodeWorking();
    m_initialRunning = running;
    m_initialWorking = working;
    m_channelOpenWhenAsked = !channelClosed() ||
                             modulesController->metaObject()->indexOfProperty("nodeIsConnected") < 0;
    qInfo() << "[MasterNode] [ZyrNodeStopStage] Initial node state - running:" << s_bool(running)
            << "working:" << s_bool(working);
    if (!running && !working) {
        qInfo() << "[MasterNode] [ZyrNodeStopStage] Node is already stopped and not working, completing stage";
        completeStage();
        return;
    }
    connect(m_nodeWrapper.data(), SIGNAL(nodeRunningChange()), this, SLOT(onNodeRunningStatusChanged()));
    connect(modulesController, SIGNAL(nodeWorkingChanged()), this, SLOT(onNodeRunningStatusChanged()));
    if (modulesController->metaObject()->indexOfSignal("nodeIsConnectedChanged()") >= 0)
        connect(modulesController, SIGNAL(nodeIsConnectedChanged()), this, SLOT(onNodeRunningStatusChanged()));
    const QVariantMap params{{QStringLiteral("nodeUrl"), m_access.nodeUrl ? m_access.nodeUrl() : QString()}};
    qInfo() << "[MasterNode] [ZyrNodeStopStage] Sending node restart command";
    if (m_access.runCommand)
        m_access.runCommand(QString(ZyrCommandName::kNodeRestart), params, this, {}, {});
    startWaitTimer();
}

void ZyrNodeStopStage::startWaitTimer()
{
    if (m_waitTimer) {
        m_waitTimer->stop();
        delete m_waitTimer;
    }
    m_waitTimer = new QTimer(this);
    m_waitTimer->setSingleShot(true);
    m_waitTimer->setInterval(m_waitMs);
    connect(m_waitTimer, &QTimer::timeout, this, &ZyrNodeStopStage::onWaitTimeoutExpired);
    qInfo() << "[MasterNode] [ZyrNodeStopStage] Starting timeout timer for" << m_waitMs << "ms";
    m_waitTimer->start();
}

void ZyrNodeStopStage::onNodeRunningStatusChanged()
{
    if (!m_nodeWrapper) {
        qWarning() << "[MasterNode] [ZyrNodeStopStage] Node wrapper is null in status change handler";
        return;
    }
    if (!m_modulesController) {
        qWarning() << "[MasterNode] [ZyrNodeStopStage] Modules controller is null in status change handler";
        return;
    }
    const bool running = nodeRunning();
    const bool working = nodeWorking();
    qInfo() << "[MasterNode] [ZyrNodeStopStage] Node status changed - running:" << s_bool(running)
            << "working:" << s_bool(working);
    // The node was asked to exit: once it stops working and its notification channel closed,
    // it has ended, also when its service starts it again before a refresh of the wrapper
    // sees it stopped (the wrapper reads every 5 s; a service may restart a node at once).
    // "Not working" alone is no stop: a live node that loads a network again is not working
    // while its channel stays open. A node that did not work or whose channel was not open when
    // asked (still starting) has to be read not running: a closed channel tells nothing then.
    if (!working && m_initialRunning &&
        (!running || (m_initialWorking && m_channelOpenWhenAsked && channelClosed()))) {
        qInfo() << "[MasterNode] [ZyrNodeStopStage] Node stopped and not working, completing stage";
        completeStage();
    }
}

void ZyrNodeStopStage::onWaitTimeoutExpired()
{
    qWarning() << "[MasterNode] [ZyrNodeStopStage] Timeout expired, node did not stop within" << m_waitMs << "ms";
    cleanUp();
    stopCreationMasterNode(21, QStringLiteral("Node stop timeout - failed to stop node within 30 seconds"));
}

void ZyrNodeStopStage::completeStage()
{
    if (m_completed) {
        qWarning() << "[MasterNode] [ZyrNodeStopStage] Stage completion already called, ignoring duplicate call";
        return;
    }
    m_completed = true;
    qInfo() << "[MasterNode] [ZyrNodeStopStage] Completing stage";
    cleanUp();
    stageComplated();
}

// Stops the wait: the timer goes and the status signals no longer reach this stage.
void ZyrNodeStopStage::cleanUp()
{
    if (m_waitTimer) {
        m_waitTimer->stop();
        m_waitTimer->deleteLater();
        m_waitTimer = nullptr;
    }
    if (m_nodeWrapper)
        disconnect(m_nodeWrapper.data(), nullptr, this, nullptr);
    if (m_modulesController)
        disconnect(m_modulesController.data(), nullptr, this, nullptr);
}

void ZyrNodeStopStage::cencelRegistration()
{
    ZYR_ASSERT_MAIN_THREAD();
    cleanUp();
    ZyrAbstractMasterNodeCommand::cencelRegistration();
}

ZyrNodeDelStage::ZyrNodeDelStage(QObject* parent)
    : ZyrAbstractMasterNodeCommand(parent), m_access(ZyrMasterNodeStageAccess::defaults())
{
    ZYR_ASSERT_MAIN_THREAD();
}

void ZyrNodeDelStage::tryDeleteNode(const QVariantMap& record)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_registrationRecord = record;
    const QVariantMap params{{QStringLiteral("network"), record.value(QStringLiteral("network")).toString()},
                             {QStringLiteral("nodeUrl"), m_access.nodeUrl ? m_access.nodeUrl() : QString()},
                             {QStringLiteral("addr"), record.value(QStringLiteral("nodeAddress")).toString()}};
    if (!m_access.runCommand)
        return;
    // An answer after the run ended (the deadline's stop, a cancel) is stale.
    QPointer<ZyrNodeDelStage> self(this);
    const quint64 run = beginRun();
    m_access.runCommand(
        QString(ZyrCommandName::kNodeDel), params, this,
        [self, run](const QVariant& data) {
            if (!self || !self->isCurrentRun(run))
                return;
            // The stage completes on the command's answer, whatever the node said; a request
            // the dispatcher refused never reached the node: the stage stops and says so.
            const ZyrJsonObject answer = data.value<ZyrJsonValue>().toObject();
            if (answer.contains("errorCode") && !answer.contains("result")) {
                self->refused(QString::fromStdString(answer.value("error").toString()));
                return;
            }
            self->deletedNode(data);
        },
        [self, run](int, const QString& message) {
            if (self && self->isCurrentRun(run))
                self->refused(message);
        });
}

void ZyrNodeDelStage::refused(const QString& message)
{
    qWarning() << "[MasterNode] [ZyrNodeDelStage] The node record removal was refused:" << message;
    stopCreationMasterNode(kRefusedCode, QStringLiteral("The node record removal was refused: %1").arg(message));
}

void ZyrNodeDelStage::deletedNode(const QVariant&)
{
    qInfo() << "[MasterNode] The node has been deleted";
    stageComplated();
}
