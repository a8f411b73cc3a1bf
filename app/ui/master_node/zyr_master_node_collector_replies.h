// The master-node collectors' reply readers: plain functions over the dispatcher's answer
// ({"result": ...} or {"error": ...}), kept apart from the collectors so they can be tested
// and fuzzed without a node or the command dispatcher. The collectors hand them the answer
// as a value; the text forms (tests, fuzzing) parse it once, and read no text over 16 MiB.
#pragma once

#include "app/json/json_value.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// What one reply says about the network it was asked for.
struct ZyrCollectorOutcome {
    enum Kind { Found, NotFound, Error, Ignore };
    Kind kind = Ignore;
    QVariantMap entry;  // Found: the result entry to keep
    int code = 0;       // Error
    QString text;       // Error
};

// The seven reply readers, each over the answer object and over its text.
class ZyrCollectorReplies {
public:
    static constexpr qsizetype kMaxReplyBytes = 16 * 1024 * 1024;

    // The answer object of a reply text; empty for anything else and for a text over the bound.
    static ZyrJsonObject replyObject(const QByteArray& reply);

    static ZyrCollectorOutcome nodeIp(const ZyrJsonObject& reply, const QString& nodeAddress);
    static ZyrCollectorOutcome listKeys(const ZyrJsonObject& reply, const QString& network, const QString& nodeAddress);
    static ZyrCollectorOutcome stakeCheck(const ZyrJsonObject& reply);
    static ZyrCollectorOutcome txHistory(const ZyrJsonObject& reply);
    static ZyrCollectorOutcome blockCount(const ZyrJsonObject& reply, const QString& network);
    static ZyrCollectorOutcome signedBlocks(const ZyrJsonObject& reply, const QString& network);
    static ZyrCollectorOutcome reward(const ZyrJsonObject& reply, const QString& network, const QString& nodeAddress);

    static ZyrCollectorOutcome nodeIp(const QByteArray& reply, const QString& nodeAddress);
    static ZyrCollectorOutcome listKeys(const QByteArray& reply, const QString& network, const QString& nodeAddress);
    static ZyrCollectorOutcome stakeCheck(const QByteArray& reply);
    static ZyrCollectorOutcome txHistory(const QByteArray& reply);
    static ZyrCollectorOutcome blockCount(const QByteArray& reply, const QString& network);
    static ZyrCollectorOutcome signedBlocks(const QByteArray& reply, const QString& network);
    static ZyrCollectorOutcome reward(const QByteArray& reply, const QString& network, const QString& nodeAddress);
};

