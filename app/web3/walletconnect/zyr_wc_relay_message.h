// Reader of one text message from the WalletConnect relay (outside input). It drops a text
// that is not JSON, not an object or nested deeper than `maxDepth`, and reads the few
// members the transport uses: the id, an answer's result or error, a delivery's topic and
// message. No state; any thread.
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

namespace Web3 {

struct WcRelayMessage {
    // Empty when the message was read; otherwise why it is dropped (for the log).
    QString dropped;
    bool hasId = false;
    qint64 id = 0;
    QJsonValue rawId;
    bool hasResult = false;
    bool hasError = false;
    int errorCode = 0;
    QString errorMessage;
    // "irn_subscription": a delivery; topic and message may be empty (then it is invalid).
    bool isDelivery = false;
    QString topic;
    QString message;
};

WcRelayMessage zyrWcReadRelayMessage(const QByteArray& utf8, int maxDepth);

// Whether `id` has the form of the relay protocol's JSON-RPC ids: a whole number from 0 to
// 2^53, or the decimal digits of one (at most 19) as text.
bool zyrWcIsRelayId(const QJsonValue& id);

}  // namespace Web3
