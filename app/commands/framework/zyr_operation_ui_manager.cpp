// The approval bridge; see zyr_operation_ui_manager.h.
#include "app/commands/framework/zyr_operation_ui_manager.h"

#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/operation_processor.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "app/json/json_document.h"
#include "app/commands/framework/ports.h"
#include "app/core/zyr_thread_checks.h"

#include <QDebug>
#include <QMetaObject>

using CommandExecution::IOperationProcessor;
using CommandExecution::OperationType;

namespace {

const char kTag[] = "[ZyrOperationUIManager]";

// The session's JSON form as a variant map; the UI's own identity when there is no session.
QVariantMap s_sessionMap(CommandExecution::IExecutionSession* session)
{
    // Gives the screens a source and a display name even when the operation came without a
    // session.
    if (!session)
        return QVariantMap{{QStringLiteral("source"), QStringLiteral("UI")},
                           {QStringLiteral("displayName"), QStringLiteral("Wallet UI")}};
    return Zyr::toNestedQVariantMap(session->toJson());
}

// The context as the formatters see it: a dApp's operation carries the site that asks
// (its origin, else its name) under the requester key; any value a caller put there is
// dropped, so the row can only ever name the real session.
CommandExecution::OperationContext s_withRequester(const CommandExecution::OperationContext& context,
                                                   CommandExecution::IExecutionSession* session)
{
    // Works on a copy, so the processor's own context keeps its parameters. The erase stands
    // before the early return, so a caller's value is dropped for sessions that are not Web3 too.
    CommandExecution::OperationContext shown = context;
    shown.effectiveParams.erase(IUIFormatter::kRequesterKey);
    if (!session || session->source() != CommandExecution::SessionSource::Web3)
        return shown;
    // With an empty url and the display name "Shop" the row shows "Shop"; with both empty the key
    // is left out altogether.
    std::string site = session->peerMetadata().value("url").toString();
    if (site.empty())
        site = session->displayName();
    if (!site.empty())
        shown.effectiveParams[IUIFormatter::kRequesterKey] = site;
    return shown;
}

QVariantMap s_contextMap(const CommandExecution::OperationContext& context)
{
    QVariantMap effective;
    for (const auto& [key, value] : context.effectiveParams)
        effective.insert(QString::fromStdString(key), QString::fromStdString(value));
    return QVariantMap{{QStringLiteral("commandName"), QString::fromStdString(context.commandName)},
                       {QStringLiteral("nodeUrl"), QString::fromStdString(context.nodeUrl)},
                       {QStringLiteral("requestId"), QString::fromStdString(context.requestId)},
                       {QStringLiteral("sessionId"), QString::fromStdString(context.sessionId)},
                       {QStringLiteral("effectiveParams"), effective}};
}

}  // namespace

ZyrOperationUIManager* ZyrOperationUIManager::instance()
{
    // Allocated on the heap and never deleted, so this QObject is not torn down among the static
    // destructors at exit.
    static ZyrOperationUIManager* s_instance = new ZyrOperationUIManager;  // lives until the process ends
    return s_instance;
}

ZyrOperationUIManager::ZyrOperationUIManager(QObject* parent) : QObject(parent)
{
    qInfo() << kTag << "Initialized";
}

ZyrOperationUIManager::~ZyrOperationUIManager()
{
    clearOperation();
}

// Takes the processor, wires its end and change signals, then shows it. Any pending operation
// causes a refusal, even when the same processor is handed in twice.
bool ZyrOperationUIManager::setOperation(IOperationProcessor* processor)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!processor) {
        qWarning() << kTag << "Received null processor";
        return false;
    }
    if (m_pending) {
        qWarning() << kTag << "Another operation is pending, rejecting new operation:" << processor->commandName();
        return false;
    }
    // Two views of one object: the bare pointer is for interface calls and does not notice
    // deletion, while the QPointer follows the QObject's life and is used for connecting and
    // disconnecting.
    m_pending = processor;
    m_pendingObject = processor->asQObject();
    if (QObject* object = m_pendingObject.data()) {
        // Without this a processor deleted before it finished would leave m_pending dangling and
        // block later operations. Qt clears QPointers before it emits destroyed(), so
        // clearOperation then finds no object to disconnect and just resets the pointers.
        connect(object, &QObject::destroyed, this, &ZyrOperationUIManager::operationFinished);
        // The signals are looked up by name because the object is known here only as a QObject.
        // indexOfSignal gives -1 for a missing one, and the string-based connect, which would fail
        // with a run-time warning, is skipped.
        if (object->metaObject()->indexOfSignal("finished()") >= 0)
            connect(object, SIGNAL(finished()), this, SLOT(operationFinished()));
        if (object->metaObject()->indexOfSignal("approvalChanged()") >= 0)
            connect(object, SIGNAL(approvalChanged()), this, SLOT(operationChanged()));
    }
    qInfo() << kTag << "Operation set:" << processor->commandName() << "type:"
            << CommandExecution::operationTypeName(processor->operationType());
    // Comes last because a directly connected receiver may answer during the emit, and
    // userOperationApproved needs m_pending and the connections in place by then.
    sendDataToUI();
    return true;
}

void ZyrOperationUIManager::sendDataToUI(bool revised)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_pending) {
        qWarning() << kTag << "No processor set";
        return;
    }
    const QString command = m_pending->commandName();
    const CommandExecution::OperationContext& context = m_pending->operationContext();
    qDebug() << kTag << "Formatting with UIFormatter for:" << command;
    // The copy with the requester goes to the formatter alone; rawParams below is built from the
    // processor's own context.
    QVariantMap data = formatWithFormatter(command, s_withRequester(context, m_pending->session()));
    // These inserts follow the formatting, so they replace values the formatter may have put under
    // the same keys.
    data.insert(QStringLiteral("rawParams"),
                QVariantMap{{QStringLiteral("operationContext"), s_contextMap(context)},
                            {QStringLiteral("session"), s_sessionMap(m_pending->session())}});
    data.insert(QStringLiteral("operationType"), m_pending->operationType() == OperationType::Read
                                                     ? QStringLiteral("read")
                                                     : QStringLiteral("write"));
    data.insert(QStringLiteral("commandName"), command);
    // A word above the rows (a fee that changed, a locked wallet), and whether Confirm waits.
    const QString notice = m_pending->approvalNotice();
    // The notice key exists only when there is text, whereas confirmBlocked and revised are in
    // every map sent.
    if (!notice.isEmpty())
        data.insert(QStringLiteral("notice"), notice);
    data.insert(QStringLiteral("confirmBlocked"), m_pending->approvalBlocked());
    data.insert(QStringLiteral("revised"), revised);
    qInfo() << kTag << "Sending operation data to UI:" << command;
    emit sendOperationData(data);
}

// Passes the answer on without clearing the operation, whether approved or rejected. It stays
// pending until the processor finishes or is destroyed.
void ZyrOperationUIManager::userOperationApproved(bool approved)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_pending) {
        qWarning() << kTag << "No operation pending";
        return;
    }
    qInfo() << kTag << "User" << (approved ? "approved" : "rejected") << "operation:" << m_pending->commandName();
    // Nothing may use m_pending after this call: a processor that emits finished() inside it has
    // already caused clearOperation to reset the pointer.
    m_pending->handleUserConfirmation(approved);
}

bool ZyrOperationUIManager::withdrawRequest(const std::string& requestId, const QString& why)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The empty id is refused first, since it would otherwise match a pending operation that has
    // no request id. The last test protects an operation that no longer waits for approval from
    // being cancelled here.
    if (!m_pending || requestId.empty() || m_pending->operationContext().requestId != requestId ||
        !m_pending->awaitsApproval())
        return false;
    qInfo() << kTag << "Operation withdrawn, its asker stopped waiting:" << m_pending->commandName();
    // Held in a local because a receiver of operationWithdrawn may cause clearOperation to run,
    // which would leave m_pending null for the cancel that follows.
    IOperationProcessor* pending = m_pending;
    emit operationWithdrawn(why);
    pending->cancel(why);
    return true;
}

void ZyrOperationUIManager::operationChanged()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_pending)
        return;
    // The same approval, shown again in place with what changed.
    qInfo() << kTag << "Operation shown again:" << m_pending->commandName();
    // Passing true puts revised = true in the data; the first showing from setOperation sends
    // false.
    sendDataToUI(true);
}

// Serves both finished() and destroyed(). In the second case the processor is already being
// destroyed, so m_pending must not be dereferenced here, not even to log its name.
void ZyrOperationUIManager::operationFinished()
{
    qInfo() << kTag << "Operation finished";
    clearOperation();
}

// Forgets the operation without cancelling or deleting the processor, and does no harm when
// nothing is pending.
void ZyrOperationUIManager::clearOperation()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Disconnecting must come before the reset. If operation A finishes, B becomes pending and A
    // is deleted afterwards, A's destroyed() would otherwise reach operationFinished and clear B.
    if (QObject* object = m_pendingObject.data())
        disconnect(object, nullptr, this, nullptr);
    m_pending = nullptr;
    m_pendingObject = nullptr;
}

void ZyrOperationUIManager::setDataManager(ZyrManagerProvider* dataManager)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Held through a QPointer, so it turns null by itself if the manager is destroyed.
    m_dataManager = dataManager;
}

QVariantMap ZyrOperationUIManager::formatWithFormatter(const QString& commandName,
                                                       const CommandExecution::OperationContext& context)
{
    return ZyrUIFormatterFactory::instance()->format(commandName, context);
}
