// The screens' command client; see zyr_command_client.h.
#include "app/ui/common/zyr_command_client.h"

#include "app/commands/framework/app_command_dispatcher.h"
#include "app/core/zyr_thread_checks.h"
#include "app/json/json_document.h"
#include "app/json/json_variant.h"

#include <QCoreApplication>
#include <QThread>

#include <cstring>
#include <memory>

namespace {

// Runs `deliver` on the main thread: in place when called there, else queued to the
// application object. Some processors answer from a worker (a command that ran before the
// shell installed its main-thread poster, a late answer during shutdown); the receivers are
// main-thread objects, so neither their guard nor their callback may run there.
template <typename Fn>
void s_onMainThread(Fn deliver)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        deliver();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(deliver), Qt::QueuedConnection);
}

ZyrCommandClient::Transport& s_transport()
{
    static ZyrCommandClient::Transport transport;
    return transport;
}

void s_dispatch(const QString& command, const QVariantMap& params, ZyrCommandClient::Session session,
                std::function<void(const ZyrJsonValue&)> onReply, std::function<void(int, const QString&)> onError)
{
    using CommandExecution::CommandRequest;
    const CommandRequest request =
        session == ZyrCommandClient::Session::System
            ? CommandRequest::forSystem(command, params, std::move(onReply), std::move(onError))
            : CommandRequest::forUI(command, params, std::move(onReply), std::move(onError));
    CommandExecution::AppCommandDispatcher::instance()->dispatch(request);
}

QString s_errorText(const ZyrJsonValue& error)
{
    if (error.isString())
        return QString::fromStdString(error.toString());
    const ZyrJsonObject object = error.toObject();
    for (const char* key : {"message", "message_key"}) {
        const ZyrJsonValue text = object.value(key);
        if (text.isString())
            return QString::fromStdString(text.toString());
    }
    return QString::fromStdString(ZyrJsonDocument(error).toJson());
}

// The typed form of an answer that is no text.
ZyrCommandResult s_read(const ZyrJsonValue& reply)
{
    if (!reply.isObject())
        return ZyrCommandResult{true, 0, {}, reply, reply};
    const ZyrJsonObject object = reply.toObject();
    ZyrCommandResult result;
    result.answer = reply;
    if (object.contains("error") && !object.value("error").isNull()) {
        result.data = object.value("error");
        result.message = s_errorText(result.data);
        const ZyrJsonValue code = object.value("errorCode");
        result.errorCode = code.isInt() ? code.toInt() : 0;
        return result;
    }
    result.ok = true;
    result.data = object.contains("result") ? object.value("result") : reply;
    return result;
}

}  // namespace

ZyrCommandResult ZyrCommandResult::failure(int code, const QString& message)
{
    ZyrCommandResult result;
    result.errorCode = code;
    result.message = message;
    return result;
}

ZyrJsonValue ZyrCommandResult::answerValue() const
{
    if (!answer.isNull() || ok)
        return answer;
    ZyrJsonObject refusal;
    refusal.insert("error", ZyrJsonValue(message.toStdString()));
    refusal.insert("errorCode", ZyrJsonValue(errorCode));
    return refusal;
}

QVariant ZyrCommandResult::answerVariant() const
{
    return Zyr::toNestedQVariant(answerValue());
}

ZyrCommandResult ZyrCommandResult::fromReply(const ZyrJsonValue& reply)
{
    if (!reply.isString())
        return s_read(reply);
    // A text answer: the JSON object it holds is the answer; other JSON it holds, or the
    // text itself, is the data of a text answer. A text that starts with a plain character
    // no JSON starts with ("ok", a message) is not parsed; a byte order mark or UTF-16 text
    // goes to the parser, which reads them.
    const std::string text = reply.toString();
    const size_t first = text.find_first_not_of(" \t\r\n");
    const char lead = first == std::string::npos ? '\0' : text[first];
    if (first == std::string::npos || (lead > ' ' && lead < 0x7f && !std::strchr("{[\"-0123456789tfn", lead)))
        return ZyrCommandResult{true, 0, {}, reply, reply};
    const ZyrJsonDocument document = ZyrJsonDocument::fromJson(text);
    if (!document.hasError() && document.isObject())
        return s_read(document.root());
    return ZyrCommandResult{true, 0, {}, document.hasError() ? reply : document.root(), reply};
}

ZyrCommandResult ZyrCommandResult::fromReply(const QVariant& reply)
{
    return fromReply(ZyrJsonValue(reply.typeId() == QMetaType::QByteArray ? reply.toByteArray().toStdString()
                                                                           : reply.toString().toStdString()));
}

void ZyrCommandClient::run(const QString& command, const QVariantMap& params, QObject* receiver, Callback onResult,
                           Session session)
{
    ZYR_ASSERT_MAIN_THREAD();
    // No answer once the receiver is gone. (The dispatcher already ends every request in
    // exactly one callback.)
    auto deliver = std::make_shared<Callback>(
        [guard = QPointer<QObject>(receiver), hasReceiver = receiver != nullptr,
         onResult = std::move(onResult)](const ZyrCommandResult& result) {
            if (onResult && (!hasReceiver || guard))
                onResult(result);
        });
    auto onReply = [deliver](const ZyrJsonValue& reply) {
        s_onMainThread([deliver, reply] { (*deliver)(ZyrCommandResult::fromReply(reply)); });
    };
    auto onError = [deliver](int code, const QString& message) {
        s_onMainThread([deliver, code, message] { (*deliver)(ZyrCommandResult::failure(code, message)); });
    };
    if (s_transport())
        s_transport()(command, params, session, std::move(onReply), std::move(onError));
    else
        s_dispatch(command, params, session, std::move(onReply), std::move(onError));
}

void ZyrCommandClient::setTransport(Transport transport)
{
    s_transport() = std::move(transport);
}
