// The master-node collectors' reply readers: plain functions over the node's reply text,
// kept apart from the collectors so they can be tested and fuzzed without a node or the
// command dispatcher. Replies over 16 MiB are not read.
#pragma once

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

// The seven reply readers. `reply` is the dispatcher's answer as text.
class ZyrCollectorReplies {
public:
    static constexpr qsizetype kMaxReplyBytes = 16 * 1024 * 1024;

    static ZyrCollectorOutcome nodeIp(const QByteArray& reply, const QString& nodeAddress);
    static ZyrCollectorOutcome listKeys(const QByteArray& reply, const QString& network, const QString& nodeAddress);
    static ZyrCollectorOutcome stakeCheck(const QByteArray& reply);
    static ZyrCollectorOutcome txHistory(const QByteArray& reply);
    static ZyrCollectorOutcome blockCount(const QByteArray& reply, const QString& network);
    static ZyrCollectorOutcome signedBlocks(const QByteArray& reply, const QString& network);
    static ZyrCollectorOutcome reward(const QByteArray& reply, const QString& network, const QString& nodeAddress);
};

