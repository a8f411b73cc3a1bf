// How a screen (module, data manager, model, the master-node stages) runs a command. It
// dispatches through the command dispatcher in the UI or the System session and hands the
// callback a typed result on the main thread, only while the receiver still exists:
//
//     ZyrCommandClient::run(QStringLiteral("ZyrGetNodeVersionCommand"), params, this,
//                           [this](const ZyrCommandResult& r) { if (r.ok) show(r.data); });
//
// A command's own error reply ({"error": ...}) and a dispatcher or framework rejection
// (code and message) both arrive with ok false. The answer crosses the dispatcher as a value;
// a screen reads it as such (what screens still parse, and why, is listed in
// docs/architecture.md, "What screens still parse").
//
// Tests may replace the transport (what would reach the dispatcher) for the client's
// lifetime in a process. Main thread only.
#pragma once

#include "app/json/json_value.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

struct ZyrCommandResult {
    bool ok = false;
    int errorCode = 0;  // the dispatcher's or framework's code; 0 for a command's own error reply
    QString message;    // the error text; empty on success
    ZyrJsonValue data;  // success: the reply's "result" (the whole reply when it has none); error: the reply's "error"
    ZyrJsonValue answer;  // the command's whole answer as it crossed the dispatcher; Null for a refusal

    // The result of one success-callback answer of the dispatcher (the command's answer, or
    // the {"error", "errorCode"} a framework layer delivers that way). An answer that is a
    // text holding JSON (a command that answers with the node's text) reads as that JSON.
    static ZyrCommandResult fromReply(const ZyrJsonValue& reply);
    // The same for an answer that reached a screen as text (a routed signal's variant, or
    // the JSON text a test stands in with).
    static ZyrCommandResult fromReply(const QVariant& reply);
    static ZyrCommandResult fromReply(const char* reply) { return fromReply(ZyrJsonValue(reply)); }
    static ZyrCommandResult fromReply(const QByteArray& reply) { return fromReply(ZyrJsonValue(reply.toStdString())); }
    static ZyrCommandResult failure(int code, const QString& message);

    // The answer as a value: `answer`, or for a refusal {"error": message, "errorCode": code}.
    ZyrJsonValue answerValue() const;
    // The answer as the value a signal to QML carries: `answerValue()` with objects as maps
    // and arrays as lists, so that no screen parses it again.
    QVariant answerVariant() const;
};

class ZyrCommandClient {
public:
    enum class Session { UI, System };
    using Callback = std::function<void(const ZyrCommandResult&)>;
    // What reaches the dispatcher: its success callback gets the reply, its error callback
    // the code and message.
    using Transport = std::function<void(const QString& command, const QVariantMap& params, Session session,
                                         std::function<void(const ZyrJsonValue&)> onReply,
                                         std::function<void(int, const QString&)> onError)>;

    // Runs `command`; `onResult` (may be empty) gets the request's one answer, unless
    // `receiver` (when given) is gone by then.
    static void run(const QString& command, const QVariantMap& params, QObject* receiver, Callback onResult,
                    Session session = Session::UI);
    // Replaces the transport; an empty one restores the dispatcher.
    static void setTransport(Transport transport);
};
