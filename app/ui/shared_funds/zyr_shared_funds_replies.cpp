/*
 * Turns the node's JSON into rows and detail maps, checking the shape at each step. parseReply()
 * guards the entrance with a size limit and a top-level object check; the two readers then pick
 * fields out of the parsed objects, where a missing or wrongly typed field reads as empty or zero.
 * Amounts pass isCoinText() before they reach a record or the Coin type. Nothing is kept between
 * calls, so the readers can be called in any order.
 */
#include "app/ui/shared_funds/zyr_shared_funds_replies.h"

#include "app/core/zyr_json_parses.h"
#include "app/json/coin.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace {

const char* const kWaitingTag = "[WaitingOps]";

// Passes the text through Coin to get the coin notation that Coin itself writes. The callers check
// the text with isCoinText() first, as nothing here reports a text that is no amount.
QString s_coinText(const QString& text) {
    Zyr::Coin coin;
    coin = text.toStdString();
    return QString::fromStdString(coin.toCoinsString());
}

}  // namespace

// Needs at least one digit before an optional point: "5", "2.0" and "5." pass, while "", ".5",
// "-1" and "1e3" do not.
bool ZyrSharedFundsReplies::isCoinText(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^[0-9]+(\\.[0-9]*)?$"));
    return re.match(text).hasMatch();
}

bool ZyrSharedFundsReplies::parseReply(const QByteArray& text, QJsonObject& object) {
    // Cleared before any check, so a refused reply cannot leave the caller with an object from an
    // earlier call.
    object = {};
    // Tested before parsing, so an oversized reply costs no parsing time or memory. A reply of
    // exactly 16 MiB is still read.
    if (text.size() > maxReplyBytes) {
        qWarning().noquote() << "[ZyrSharedFundsController] Reply too large, refused:" << text.size() << "bytes";
        return false;
    }
    const QJsonDocument doc = Zyr::JsonParses::fromQtJson(text);
    if (!doc.isObject()) return false;
    object = doc.object();
    return true;
}

// Elements that are not strings read as empty and are dropped: ["x", "", 5] gives just "x", and
// the text "a  b" gives "a" and "b". Any other JSON type gives an empty list.
QStringList ZyrSharedFundsReplies::parseArrayOrString(const QJsonValue& value) {
    QStringList out;
    if (value.isArray()) {
        for (const QJsonValue& v : value.toArray())
            if (!v.toString().isEmpty()) out.append(v.toString());
    } else if (value.isString()) {
        out = value.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return out;
}

QMap<QString, QList<ZyrSharedFundsModel::Item>> ZyrSharedFundsReplies::readSharedListData(
    const QJsonObject& data, const QString& publicKeyHash, const QString& walletName) {
    QMap<QString, QList<ZyrSharedFundsModel::Item>> groups;
    // Shared by both groups and all networks, so a hash is taken once in the whole reply, not once
    // per network.
    QSet<QString> seen;
    // A group maps a network name to an array of funds. A network whose value is no array reads as
    // an empty one and adds nothing to the result.
    auto readGroup = [&](const QJsonObject& group) {
        for (auto it = group.begin(); it != group.end(); ++it) {  // QJsonObject keys are sorted
            for (const QJsonValue& element : it.value().toArray()) {
                if (!element.isObject()) continue;
                const QJsonObject fund = element.toObject();
                const QString txHash = fund.value(QStringLiteral("tx_hash")).toString();
                if (seen.contains(txHash)) continue;
                // A balance that is no amount would show, and be spent from, as nonsense.
                const QString balance = fund.value(QStringLiteral("balance")).toString();
                if (!isCoinText(balance)) {
                    qWarning().noquote() << "[ZyrSharedFundsController] Shared fund" << txHash
                                         << "skipped: its balance is not a number:" << balance;
                    continue;
                }
                // Marked only after the balance check: a fund skipped for a bad balance in one
                // group can still be read from the other.
                seen.insert(txHash);
                auto text = [&](const char* key) { return fund.value(QLatin1String(key)).toString(); };
                auto number = [&](const char* key) {
                    const QJsonValue v = fund.value(QLatin1String(key));
                    // A number sent as text, such as "2", gives 0 here, and so does a missing
                    // field.
                    return v.isDouble() ? v.toInt() : 0;
                };
                ZyrSharedFundsModel::Item item;
                item.publicKeyHash = publicKeyHash;
                item.walletName = walletName;
                item.network = it.key();
                item.txHash = txHash;
                item.addr = text("addr");
                item.token = text("token");
                item.balance = balance;
                item.txHashFinal = text("tx_hash_final");
                item.creator = text("creator");
                item.creatorAddr = text("creator_addr");
                item.signatureThreshold = number("signs_minimum");
                item.waitingOperationsCount = number("waiting_operations_count");
                item.ownerHashes = parseArrayOrString(fund.value(QStringLiteral("owner_hashes")));
                item.verificators = static_cast<int>(item.ownerHashes.size());
                item.ownerAddrs = parseArrayOrString(fund.value(QStringLiteral("owner_addrs")));
                item.waitingOperationsHashes = parseArrayOrString(fund.value(QStringLiteral("waiting_operations_hashes")));
                const QStringList tags = parseArrayOrString(fund.value(QStringLiteral("tags")));
                item.tag = tags.isEmpty() ? QString() : tags.first();
                item.haveFunds = true;
                groups[it.key()].append(item);
            }
        }
    };
    // Read first, so when a fund stands in both groups the record comes from here and the one
    // under member_of is ignored.
    if (data.value(QStringLiteral("shared_wallets")).isObject()) readGroup(data.value(QStringLiteral("shared_wallets")).toObject());
    if (data.value(QStringLiteral("member_of")).isObject()) readGroup(data.value(QStringLiteral("member_of")).toObject());
    return groups;
}

QVariantMap ZyrSharedFundsReplies::readWaitingOperationDetails(const QJsonObject& reply, const QString& feeAddress,
                                                                  QStringList& signers) {
    // Emptied first so that no signers of an earlier call remain. The list can be filled even when
    // the map comes back empty, so callers must look at the map before using it.
    signers.clear();
    const QJsonObject result = reply.value(QStringLiteral("result")).toObject();
    if (!result.value(QStringLiteral("find")).toBool(false)) return {};
    // An operation found anywhere but in the mempool is no longer waiting, so it yields no
    // details.
    if (result.value(QStringLiteral("source")).toString() != QLatin1String("mempool")) return {};
    const QJsonObject datum =
        result.value(QStringLiteral("datum")).toObject().value(QStringLiteral("datum")).toObject();
    if (!datum.contains(QStringLiteral("items"))) return {};
    const QJsonArray items = datum.value(QStringLiteral("items")).toArray();

    // Stays 0 when the date is missing or unreadable; the timestamp is then left out of the result
    // and the caller keeps the time it already has.
    qint64 created = 0;
    const QString createdText = datum.value(QStringLiteral("tx_created")).toString();
    if (!createdText.isEmpty()) {
        const QDateTime at = QDateTime::fromString(createdText, Qt::RFC2822Date);
        if (at.isValid()) created = at.toUTC().toMSecsSinceEpoch();
    }

    const QString sharedSubtype = QStringLiteral("ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED");
    QString token, writeoff;
    // A separate first pass, because the token found here decides which outputs the second pass
    // accepts, and the items may come in any order.
    for (const QJsonValue& v : items) {
        const QJsonObject item = v.toObject();
        if (item.value(QStringLiteral("item_type")).toString() != QLatin1String("out_cond") ||
            item.value(QStringLiteral("subtype")).toString() != sharedSubtype)
            continue;
        if (token.isEmpty()) token = item.value(QStringLiteral("token")).toString();
        for (const QJsonValue& o : item.value(QStringLiteral("operation")).toArray()) {
            if (o.toObject().value(QStringLiteral("type")).toString() == QLatin1String("writeoff")) {
                // The amount may arrive as a JSON number or as text. Going through QVariant covers
                // both, where toString() on the JSON value would give an empty text for a number.
                writeoff = o.toObject().value(QStringLiteral("coins")).toVariant().toString();
                break;
            }
        }
    }

    bool hasConditionalInput = false;
    QVariantList outputs;
    QStringList addresses;
    for (const QJsonValue& v : items) {
        const QJsonObject item = v.toObject();
        const QString type = item.value(QStringLiteral("item_type")).toString();
        if (type == QLatin1String("in_cond")) {
            hasConditionalInput = true;
        } else if (type == QLatin1String("sign")) {
            signers.append(item.value(QStringLiteral("pkey_hash")).toString());
        } else if (type == QLatin1String("out_std") || type == QLatin1String("out_cond")) {
            const QString coins = item.value(QStringLiteral("coins")).toVariant().toString();
            const QString itemToken = item.value(QStringLiteral("token")).toString();
            const QString addr = item.value(QStringLiteral("addr")).toString();
            const QString subtype = item.value(QStringLiteral("subtype")).toString();
            // Leaves only the payments to recipients. Fee outputs are recognised by address or by
            // subtype, the shared output itself is passed over, and so is any output without a
            // time_unlock field. Once the token is known, outputs in another one are skipped too:
            // with token "AAA", an output in "BBB" is not listed.
            if ((!feeAddress.isEmpty() && addr == feeAddress) || subtype == QLatin1String("ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE") ||
                subtype == sharedSubtype || !item.contains(QStringLiteral("time_unlock")) ||
                (!token.isEmpty() && token != itemToken))
                continue;
            if (!isCoinText(coins)) {
                qWarning().noquote() << kWaitingTag << "Output amount is not a number, skipped:" << coins;
                continue;
            }
            outputs.append(QVariantMap{{QStringLiteral("amount"), coins},
                                       {QStringLiteral("token"), itemToken},
                                       {QStringLiteral("toAddr"), addr},
                                       {QStringLiteral("time_unlock"), item.value(QStringLiteral("time_unlock")).toVariant()}});
            // Without a token from a shared output, the first accepted output that names one sets
            // it, and later outputs must then match.
            if (token.isEmpty() && !itemToken.isEmpty()) token = itemToken;
            if (!addr.isEmpty() && !addresses.contains(addr)) addresses.append(addr);
        }
    }

    QString total;
    // The write-off takes precedence as the total: a write-off of "8" with outputs of "5" and "3"
    // gives the total for 8. Without one, the first accepted output supplies it. A write-off that
    // is no amount rejects the whole reply, unlike a bad output, which is only skipped.
    if (!writeoff.isEmpty()) {
        if (!isCoinText(writeoff)) {
            qWarning().noquote() << kWaitingTag << "Write-off amount is not a number, skipped:" << writeoff;
            return {};
        }
        total = s_coinText(writeoff);
    } else if (!outputs.isEmpty()) {
        total = s_coinText(outputs.first().toMap().value(QStringLiteral("amount")).toString());
    } else {
        return {};
    }
    // Spending from a fund needs a conditional input; a transaction with outputs but no such input
    // is not treated as a withdrawal.
    if (!hasConditionalInput || outputs.isEmpty()) return {};

    QVariantMap details{{QStringLiteral("outputs"), outputs},
                        {QStringLiteral("amount_total"), total},
                        {QStringLiteral("addresses"), addresses.join(QLatin1Char(','))},
                        {QStringLiteral("token"), token.isEmpty() ? QStringLiteral("ZORB") : token}};
    if (created > 0) details.insert(QStringLiteral("mempool_timestamp_ms"), created);
    return details;
}

