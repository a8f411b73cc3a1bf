#include "app/web3/zyr_http_request.h"

#include <QDebug>
#include <QJsonDocument>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>

namespace Web3 {

namespace {

const char kTag[] = "[HttpProtocol]";

QString jsonText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::floor(d) == d && d >= -9.2e18 && d <= 9.2e18)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return {};
    }
}

QList<QPair<QString, QString>> queryItems(const QString& query)
{
    return QUrlQuery(query).queryItems(QUrl::FullyDecoded);
}

QString queryItemsEncoded(const QList<QPair<QString, QString>>& items)
{
    QStringList parts;
    for (const auto& item : items)
        parts << QString::fromLatin1(QUrl::toPercentEncoding(item.first)) + QLatin1Char('=') +
                     QString::fromLatin1(QUrl::toPercentEncoding(item.second));
    return parts.join(QLatin1Char('&'));
}

QString firstItem(const QList<QPair<QString, QString>>& items, const QString& key)
{
    for (const auto& item : items)
        if (item.first == key)
            return item.second;
    return {};
}

QString extractOrigin(const QString& request, const QString& peerAddress)
{
    static const QRegularExpression pattern(QStringLiteral("Origin: ([a-zA-Z\\:\\/\\-\\.0-9]+)"));
    const QRegularExpressionMatch m = pattern.match(request);
    if (m.hasMatch())
        return m.captured(1);
    return peerAddress.isEmpty() ? QStringLiteral("undefined") : peerAddress;
}

QString extractSignature(const QString& request)
{
    static const QRegularExpression pattern(QStringLiteral("X-Signature:\\s*([^\\r\\n]+)"));
    const QRegularExpressionMatch m = pattern.match(request);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

}  // namespace

QString zyrRedactRequestLine(const QString& line)
{
    static const QRegularExpression secret(QStringLiteral("([?&](?:id|sign))=[^&\\s]*"));
    QString out = line;
    return out.replace(secret, QStringLiteral("\\1=***"));
}

HttpRequest zyrParseHttpRequest(const QString& request, int socketId, const QString& peerAddress)
{
    HttpRequest out;
    out.socketId = socketId;
    const qsizetype lineEnd = request.indexOf(QStringLiteral("\r\n"));
    const QString line = lineEnd < 0 ? request : request.left(lineEnd);
    qsizetype start = 0;
    if (line.startsWith(QStringLiteral("GET "))) {
        out.httpMethod = 1;
        start = 4;
    } else if (line.startsWith(QStringLiteral("POST "))) {
        out.httpMethod = 2;
        start = 5;
    } else {
        qWarning().noquote() << kTag << "Unsupported HTTP method:" << line.left(10);
        return out;
    }
    const qsizetype httpAt = line.lastIndexOf(QStringLiteral(" HTTP"));
    if (httpAt < start) {
        qWarning().noquote() << kTag << "Can't parse request line:" << zyrRedactRequestLine(line.left(100));
        return out;
    }
    const QString target = line.mid(start, httpAt - start);
    out.origin = extractOrigin(request, peerAddress);
    const qsizetype question = target.indexOf(QLatin1Char('?'));
    const QString query = question < 0 ? QString() : target.mid(question + 1);

    auto readQuery = [&out, &query](bool fill) {
        const auto items = queryItems(query);
        QList<QPair<QString, QString>> signedItems;
        for (const auto& item : items) {
            if (item.first == QLatin1String("sign"))
                continue;
            signedItems << item;
            if (fill && item.first != QLatin1String("method") && item.first != QLatin1String("id"))
                out.params.insert(item.first, item.second);
        }
        if (fill) {
            out.method = firstItem(items, QStringLiteral("method"));
            out.id = firstItem(items, QStringLiteral("id"));
            out.signature = firstItem(items, QStringLiteral("sign"));
            out.signedData = queryItemsEncoded(signedItems);
        }
        return items;
    };

    if (out.httpMethod == 1) {
        if (question < 0) {
            qWarning().noquote() << kTag << "No query string in GET request";
            return out;
        }
        readQuery(true);
    } else {
        const qsizetype blank = request.indexOf(QStringLiteral("\r\n\r\n"));
        if (blank < 0) {
            qWarning().noquote() << kTag << "No body in POST request";
            return out;
        }
        const QString body = request.mid(blank + 4).trimmed();
        if (body.isEmpty()) {
            qWarning().noquote() << kTag << "Empty body in POST request";
            return out;
        }
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8(), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            qWarning().noquote() << kTag << "Invalid JSON in POST body:" << parseError.errorString();
            return out;
        }
        if (!doc.isObject()) {
            qWarning().noquote() << kTag << "POST body must be a JSON object";
            return out;
        }
        const QJsonObject object = doc.object();
        out.method = object.value(QStringLiteral("method")).toString();
        out.id = object.value(QStringLiteral("id")).toString();
        out.signature = object.value(QStringLiteral("sign")).toString();
        QList<QPair<QString, QString>> signedItems{{QStringLiteral("method"), out.method},
                                                   {QStringLiteral("id"), out.id}};
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it.key() == QLatin1String("method") || it.key() == QLatin1String("id") ||
                it.key() == QLatin1String("sign"))
                continue;
            out.params.insert(it.key(), it.value());
            signedItems << qMakePair(it.key(), jsonText(it.value()));
        }
        out.signedData = queryItemsEncoded(signedItems);
        if ((out.method.isEmpty() || out.id.isEmpty()) && question >= 0) {
            const auto items = queryItems(query);
            if (out.method.isEmpty())
                out.method = firstItem(items, QStringLiteral("method"));
            if (out.id.isEmpty())
                out.id = firstItem(items, QStringLiteral("id"));
        }
    }
    if (out.signature.isEmpty())
        out.signature = extractSignature(request);
    return out;
}

}  // namespace Web3
