// Read and unqueued-write processors; see direct_operation_processors.h.
#include "app/commands/framework/direct_operation_processors.h"

#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_command_framework.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "app/json/json_document.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

namespace CommandExecution {

namespace {

constexpr int kCancelledCode = -32001;

// Variant to JSON model: numbers and bools keep their kind, maps and lists nest, every
// other type becomes its text.
ZyrJsonValue s_toJsonValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return ZyrJsonValue();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return ZyrJsonValue(value.toBool());
    case QMetaType::Int:
        return ZyrJsonValue(static_cast<long long>(value.toInt()));
    case QMetaType::LongLong:
        return ZyrJsonValue(value.toLongLong());
    case QMetaType::Double:
        return ZyrJsonValue(value.toDouble());
    case QMetaType::QVariantMap: {
        ZyrJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key().toUtf8().toStdString(), s_toJsonValue(it.value()));
        return ZyrJsonValue(std::move(object));
    }
    case QMetaType::QVariantList: {
        ZyrJsonArray array;
        for (const QVariant& item : value.toList())
            array.append(s_toJsonValue(item));
        return ZyrJsonValue(std::move(array));
    }
    case QMetaType::QStringList: {
        ZyrJsonArray array;
        for (const QString& item : value.toStringList())
            array.append(ZyrJsonValue(item.toUtf8().toStdString()));
        return ZyrJsonValue(std::move(array));
    }
    default:
        return ZyrJsonValue(value.toString().toUtf8().toStdString());
    }
}

ZyrJsonObject s_toJsonObject(const QVariantMap& map)
{
    ZyrJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key().toUtf8().toStdString(), s_toJsonValue(it.value()));
    return object;
}

// JSON model to variant: objects and arrays arrive as their compact JSON text.
QVariant s_toQVariant(const ZyrJsonValue& value)
{
    switch (value.type()) {
    case ZyrJsonValue::Bool:
        return QVariant(value.toBool());
    case ZyrJsonValue::Int:
        return QVariant(static_cast<qlonglong>(value.toInt64()));
    case ZyrJsonValue::Double:
        return QVariant(value.toDouble());
    case ZyrJsonValue::String:
        return QVariant(QString::fromUtf8(value.toString()));
    case ZyrJsonValue::Object:
    case ZyrJsonValue::Array:
        return QVariant(QByteArray::fromStdString(ZyrJsonDocument(value).toJson(false)));
    default:
        return QVariant();
    }
}

std::map<std::string, std::string> s_toParamMap(const QVariantMap& map)
{
    std::map<std::string, std::string> params;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        params[it.key().toUtf8().toStdString()] = it.value().toString().toUtf8().toStdString();
    return params;
}

}  // namespace

DirectOperationProcessor::DirectOperationProcessor(const CommandRequest& request, const ICommandDescriptor* descriptor,
                                                   const NodeConfig& nodeConfig, QObject* parent, const char* tag,
                                                   bool successFallback)
    : QObject(parent),
      m_tag(tag),
      m_successFallback(successFallback),
      m_requestedCommandName(request.commandName),
      m_commandName(descriptor ? QString::fromStdString(descriptor->workerClassName()) : request.commandName),
      m_userParams(request.params),
      m_session(request.session),
      m_descriptor(descriptor),
      m_nodeConfig(nodeConfig),
      m_onSuccess(request.onSuccess),
      m_onError(request.onError)
{
    m_context.commandName = request.commandName.toStdString();
    m_context.bootstrapParams = s_toParamMap(request.params);
    m_context.effectiveParams = m_context.bootstrapParams;
    m_context.nodeUrl = nodeConfig.nodeUrl.toStdString();
    m_context.nodeMode = nodeConfig.nodeMode.toStdString();
    m_context.requestId = request.requestId.toStdString();
    if (m_session)
        m_context.sessionId = m_session->sessionId();
    qInfo() << m_tag << "Created for:" << m_requestedCommandName;
}

DirectOperationProcessor::~DirectOperationProcessor()
{
    qDebug() << m_tag << "Destroyed:" << m_requestedCommandName;
}

QString DirectOperationProcessor::shutdownMessage()
{
    return QStringLiteral("Application is shutting down");
}

QString DirectOperationProcessor::displayName() const
{
    const QString description = m_descriptor ? QString::fromStdString(m_descriptor->description()) : QString();
    return description.isEmpty() ? m_commandName : description;
}

QVariantMap DirectOperationProcessor::uiDisplayData() const
{
    return ZyrUIFormatterFactory::instance()->format(m_commandName, m_context);
}

void DirectOperationProcessor::execute(Completion completion)
{
    if (m_executing || m_finished) {
        qWarning() << m_tag << "Already" << (m_finished ? "finished:" : "executing:") << m_requestedCommandName;
        return;
    }
    qInfo() << m_tag << "Executing:" << m_commandName;
    m_executing = true;
    m_completion = completion;
    QPointer<DirectOperationProcessor> self(this);
    const char* tag = m_tag;
    const char* lost = m_successFallback ? "(onSuccess will NOT be called - response lost!)"
                                         : "(onSuccess will NOT be called - Web3 response lost!)";
    auto handoff = [self, completion, requested = m_requestedCommandName, onSuccess = m_onSuccess, tag,
                    lost](const ZyrJsonValue& result) {
        if (!self) {
            qCritical() << tag << "CALLBACK_LOST processor deleted before callback," << "command:" << requested
                        << lost;
            return;
        }
        if (self->m_finished)
            return;
        const QVariant data = s_toQVariant(result);
        qInfo() << tag << "Command completed:" << requested;
        if (onSuccess)
            onSuccess(data);
        if (completion)
            completion(ExecutionResult{true, data, 0, QString()});
        if (self)
            self->finish();
    };
    auto dropped = [self] {
        if (self)
            self->cancel(shutdownMessage());
    };
    ZyrTaskRunner::run(m_commandName.toStdString(), s_toJsonObject(m_userParams), m_context, m_session,
                       std::move(handoff), std::move(dropped));
}

void DirectOperationProcessor::cancel(const QString& reason)
{
    if (m_finished)
        return;
    qInfo() << m_tag << "Cancelled:" << m_requestedCommandName << "reason:" << reason;
    const QString message =
        reason.isEmpty() ? QCoreApplication::translate(metaObject()->className(), "Operation cancelled") : reason;
    m_lastError = message;
    if (m_onError) {
        m_onError(kCancelledCode, message);
    } else if (m_successFallback && m_onSuccess) {
        const QJsonObject error{{QStringLiteral("error"), message},
                                {QStringLiteral("errorCode"), kCancelledCode},
                                {QStringLiteral("success"), false}};
        m_onSuccess(QVariant(QJsonDocument(error).toJson(QJsonDocument::Indented)));
    }
    if (m_completion)
        m_completion(ExecutionResult{false, QVariant(), kCancelledCode, message});
    finish();
}

void DirectOperationProcessor::handleUserConfirmation(bool approved)
{
    // One answer per operation: a second answer would run the command twice or cancel one
    // that already runs.
    if (m_executing || m_finished) {
        qWarning() << m_tag << "Answer ignored, operation already" << (m_finished ? "finished:" : "executing:")
                   << m_requestedCommandName;
        return;
    }
    if (approved) {
        qInfo() << m_tag << "User approved:" << m_requestedCommandName;
        execute(m_completion);
    } else {
        cancel(QCoreApplication::translate(metaObject()->className(), "User rejected the operation"));
    }
}

void DirectOperationProcessor::finish()
{
    m_finished = true;
    emit finished();
    deleteLater();
}

ReadOperationProcessor::ReadOperationProcessor(const CommandRequest& request, const ICommandDescriptor* descriptor,
                                               const NodeConfig& nodeConfig, QObject* parent)
    : DirectOperationProcessor(request, descriptor, nodeConfig, parent, "[ReadOperationProcessor]", false)
{
}

NoQueueWriteProcessor::NoQueueWriteProcessor(const CommandRequest& request, const ICommandDescriptor* descriptor,
                                             const NodeConfig& nodeConfig, QObject* parent)
    : DirectOperationProcessor(request, descriptor, nodeConfig, parent, "[NoQueueWriteProcessor]", true)
{
}

}  // namespace CommandExecution
