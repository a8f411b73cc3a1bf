// A dApp's call as the Web3 module hands it to the dispatcher, and the one reply it gets.
#pragma once

#include "app/web3/zyr_web3_dispatcher.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace Web3Test {

struct Reply {
    bool answered = false;
    QJsonValue result;
    int code = 0;
    QString message;
};

// The request context of one call whose reply lands in `reply`, which must outlive it.
inline Web3::Web3Dispatcher::RequestContext callContext(const QString& id, const QString& method,
                                                         const QJsonObject& params, Web3::IWeb3Session* session,
                                                         Reply& reply)
{
    Web3::Web3Dispatcher::RequestContext ctx;
    ctx.requestId = id;
    ctx.method = method;
    ctx.params = params;
    ctx.session = session;
    ctx.onResult = [&reply](const QJsonValue& v) {
        reply.answered = true;
        reply.result = v;
    };
    ctx.onError = [&reply](int c, const QString& m) {
        reply.answered = true;
        reply.code = c;
        reply.message = m;
    };
    return ctx;
}

}  // namespace Web3Test
