// Readers shared by every reply slot of the DEX trading module: the byte form of a command's
// answer, its readable error text, and the candle array of a chart-history answer.
//
// Every reply is outside input: non-JSON, a wrong shape, an "error" of either form or an
// empty body gives an error text or nothing, never a crash; a reply over kMaxReplyBytes is
// refused (empty bytes, no candles). Plain functions of their arguments; any thread.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>

class ZyrSrvDexReplies {
public:
    static constexpr qsizetype kMaxReplyBytes = 16 * 1024 * 1024;

    // The answer's JSON text: a byte array as it is, a text as UTF-8; empty for a null or
    // other variant and for a reply over the limit.
    static QByteArray extractResultJson(const QVariant& reply);
    // The readable error of a parsed answer, empty when it carries none.
    static QString checkResponseErrors(const QJsonObject& object);
    // The same for raw bytes (empty for bytes that are not a JSON object).
    static QString checkResponseErrors(const QByteArray& json);
    static QString humanizeErrorMessage(int code, const QString& message);
    // The candle array of a chart-history answer (bytes, text or map), empty when none.
    static QJsonArray extractOhlcArray(const QVariant& reply);
};
