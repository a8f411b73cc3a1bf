// The one way a screen (module, data manager, model) runs a command. It dispatches through
// the command dispatcher in the UI or the System session and hands the callback a typed
// result on the main thread, only while the receiver still exists:
//
//     ZyrCommandClient::run(QStringLiteral("ZyrGetNodeVersionCommand"), params, this,
//                           [this](const ZyrCommandResult& r) { if (r.ok) show(r.data); });
//
// A command's own error reply ({"error": ...}) and a dispatcher or framework rejection
// (code and message) both arrive with ok false, so no screen parses JSON text. Web3 callers
// keep receiving the dispatcher's JSON answer; this client only reads it.
//
// Tests may replace the transport (what would reach the dispatcher) for the client's
// lifetime in a process. Main thread only.
#pragma once

#include "app/json/json_value.h"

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

    // The result of one success-callback answer of the dispatcher (the reply's JSON text, or
    // the indented {"error", "errorCode"} a framework layer delivers that way).
    static ZyrCommandResult fromReply(const QVariant& reply);
    static ZyrCommandResult failure(int code, const QString& message);
};

class ZyrCommandClient {
public:
    enum class Session { UI, System };
    using Callback = std::function<void(const ZyrCommandResult&)>;
    // What reaches the dispatcher: its success callback gets the reply, its error callback
    // the code and message.
    using Transport = std::function<void(const QString& command, const QVariantMap& params, Session session,
                                         std::function<void(const QVariant&)> onReply,
                                         std::function<void(int, const QString&)> onError)>;

    // Runs `command`; `onResult` (may be empty) gets the request's one answer, unless
    // `receiver` (when given) is gone by then.
    static void run(const QString& command, const QVariantMap& params, QObject* receiver, Callback onResult,
                    Session session = Session::UI);
    // Like run, but hands the callback the dispatcher's reply variant as it came (the JSON
    // text of the answer); a refusal reaches it as the JSON text {"error": message,
    // "errorCode": code}. For screens whose reply readers take the answer's bytes.
    using RawCallback = std::function<void(const QVariant&)>;
    static void runRaw(const QString& command, const QVariantMap& params, QObject* receiver, RawCallback onReply,
                       Session session = Session::UI);
    // Replaces the transport; an empty one restores the dispatcher.
    static void setTransport(Transport transport);
};
