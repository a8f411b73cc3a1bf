// Readers of the node's shared-funds replies: the shared-wallet list and the mempool check of
// a withdrawal. Outside input: every reader takes any bytes and gives whole records or nothing.
#pragma once

#include "app/ui/shared_funds/zyr_shared_funds_model.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class ZyrSharedFundsReplies {
public:
    // Replies larger than this are refused unread.
    static constexpr qsizetype maxReplyBytes = 16 * 1024 * 1024;

    // The reply's top-level object; false (and an empty object) for a reply that is too
    // large or no JSON object.
    static bool parseReply(const QByteArray& text, QJsonObject& object);

    // A JSON array (its non-empty texts) or a text split at blanks.
    static QStringList parseArrayOrString(const QJsonValue& value);

    // Funds of one list reply's "data" object, by network, as rows of the given wallet; a fund
    // listed twice (its own and as a member) is read once, the first time.
    static QMap<QString, QList<ZyrSharedFundsModel::Item>> readSharedListData(const QJsonObject& data,
                                                                               const QString& publicKeyHash,
                                                                               const QString& walletName);

    // The details of a withdrawal from a mempool-check reply ({"result": {...}}), and its
    // signers' key hashes in item order; an empty map when the reply shows no withdrawal from
    // a shared fund waiting in the mempool. Amounts that are no number are skipped.
    static QVariantMap readWaitingOperationDetails(const QJsonObject& reply, const QString& feeAddress,
                                                   QStringList& signers);

    // A decimal coin text ("5", "2.0").
    static bool isCoinText(const QString& text);
};
