/*
 * Turns the raw text of one HTTP request into an HttpRequest: which command it asks for, with
 * which parameters and signature, and which origin it counts as. The request line is cut first,
 * then readHeaders settles the origin and the browser marks, then the method, id and parameters
 * come from the query of a GET or the JSON body of a POST. Both forms also yield signedData, one
 * percent-encoded text for a signature to be checked against. Nothing is thrown or returned as a
 * failure: a step that can't go on logs a warning and hands back the fields filled so far. The
 * functions keep no state between calls.
 */
#include "app/web3/zyr_http_request.h"

#include "app/core/zyr_json_parses.h"

#include <QDebug>
#include <QJsonDocument>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>

namespace Web3 {

namespace {

const char kTag[] = "[HttpProtocol]";

// Gives a body value the text it has in signedData, so a number must always print the same way.
// Whole numbers print without exponent or fraction: 1000, 1e3 and 1000.0 all give "1000", while
// 0.5 gives the shortest text that reads back equal, "0.5".
QString jsonText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // The bounds lie just inside the qint64 range (about 9.22e18), because casting a double
        // outside it is undefined. A larger whole number such as 1e19 takes the line below.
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

// Encoding names and values keeps the separators unambiguous: a single item "a" with the value
// "1&b=2" becomes "a=1%26b%3D2" and can't pass for two items. Decoding first and encoding again
// also levels spelling, so "%2f" and "/" in a query both end as "%2F". The order of the items is
// kept, and it matters to whoever signs.
QString queryItemsEncoded(const QList<QPair<QString, QString>>& items)
{
    QStringList parts;
    for (const auto& item : items)
        parts << QString::fromLatin1(QUrl::toPercentEncoding(item.first)) + QLatin1Char('=') +
                     QString::fromLatin1(QUrl::toPercentEncoding(item.second));
    return parts.join(QLatin1Char('&'));
}

// With a repeated key the first one wins; a missing key and an empty value both give an empty
// string.
QString firstItem(const QList<QPair<QString, QString>>& items, const QString& key)
{
    for (const auto& item : items)
        if (item.first == key)
            return item.second;
    return {};
}

// The header lines between the request line and the first blank line, as (name, value).
// A header is a line of its own: text inside another header's value never counts as one,
// and a line that begins with white space (an old-style continuation) is part of the
// value before it, not a header.
struct HeaderLine {
    QString name;  // as sent, before the colon
    QString value;  // trimmed of the white space around it
    bool folded = false;  // a continuation line follows it (an obsolete line fold)
};

// Keeps the lines in the order sent and repeats included, since readHeaders has to count Origin
// lines. Without a blank line everything after the request line is taken as headers; a request
// line alone gives an empty list.
QList<HeaderLine> headerLines(const QString& request)
{
    QList<HeaderLine> out;
    qsizetype end = request.indexOf(QStringLiteral("\r\n\r\n"));
    if (end < 0)
        end = request.size();
    const qsizetype first = request.indexOf(QStringLiteral("\r\n"));
    // With no headers the first line break is also the start of the blank line, so first equals
    // end and the length below would be negative.
    if (first < 0 || first >= end)
        return out;
    const QStringList lines = request.mid(first + 2, end - first - 2).split(QStringLiteral("\r\n"));
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (line.at(0) == QLatin1Char(' ') || line.at(0) == QLatin1Char('\t')) {
            // Only the flag is set; the continuation text is not joined to the value, so a folded
            // header's value holds just its first line.
            if (!out.isEmpty())
                out.last().folded = true;
            continue;
        }
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        out.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    return out;
}

// Header names compare without case, as HTTP has them; a name with white space before its
// colon is malformed and also matched, so that it can be refused rather than skipped.
bool namesHeader(const HeaderLine& header, QLatin1String name, bool* malformed)
{
    const QString trimmed = header.name.trimmed();
    if (trimmed.compare(name, Qt::CaseInsensitive) != 0)
        return false;
    // The flag is set but never cleared here, so one malformed header stays remembered through the
    // whole loop of readHeaders.
    if (trimmed.size() != header.name.size())
        *malformed = true;
    return true;
}

// Whether an Origin value is one serialised origin: "null", or a scheme, "://", a host and
// an optional port, with no blank, comma, control character, user, path, query or fragment.
bool serialisedOrigin(const QString& value)
{
    // Must come before the scheme check, which "null" would fail for want of "://".
    if (value == QLatin1String("null"))
        return true;
    for (const QChar c : value)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c == QLatin1Char(',') || c == QLatin1Char('?') ||
            c == QLatin1Char('#') || c == QLatin1Char('@') || c == QLatin1Char('\\'))
            return false;
    const qsizetype sep = value.indexOf(QLatin1String("://"));
    if (sep <= 0 || value.mid(sep + 3).contains(QLatin1Char('/')))
        return false;
    // The scheme must start with a letter; digits, "+", "-" and "." may follow, so "moz-extension"
    // passes and "1http" fails.
    for (qsizetype i = 0; i < sep; ++i) {
        const QChar c = value.at(i);
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        if (!(letter || (i > 0 && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
                                   c == QLatin1Char('-') || c == QLatin1Char('.')))))
            return false;
    }
    const QUrl url(value, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && url.path().isEmpty();
}

// The origin (scheme, host and a port that is not the scheme's own) of a Referer naming an
// http or https page, or kUnknownWebPage.
QString refererOrigin(const QString& referer)
{
    const QUrl url(referer, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString::fromLatin1(kUnknownWebPage);
    QString host = url.host(QUrl::FullyEncoded).toLower();
    // QUrl::host() returns an IPv6 address without its brackets; without them its colons would run
    // into the port.
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const int port = url.port();
    const int ownPort = scheme == QLatin1String("https") ? 443 : 80;
    return scheme + QStringLiteral("://") + host + (port >= 0 && port != ownPort ? QLatin1Char(':') + QString::number(port) : QString());
}

// Origin, X-Signature and a browser's marks from their own header lines. A request with more
// than one Origin line (or a malformed one) is refused: which of them the browser wrote
// cannot be told.
void readHeaders(const QString& request, const QString& peerAddress, HttpRequest* out, QString* signature)
{
    int origins = 0;
    bool malformed = false;
    bool fetchMarks = false;
    bool hasReferer = false;
    bool upgrade = false;
    bool badOrigin = false;
    QString origin;
    QString referer;
    // The loop only gathers facts, and the decisions follow it, because headers may come in any
    // order and a later line can change what an earlier one means.
    for (const HeaderLine& header : headerLines(request)) {
        if (namesHeader(header, QLatin1String("Origin"), &malformed)) {
            ++origins;
            origin = header.value;
            // An empty Origin value also fails serialisedOrigin. A folded one is refused because
            // part of its value is on a line that was not read into it.
            if (header.folded || !serialisedOrigin(header.value))
                badOrigin = true;
        } else if (signature->isEmpty() && namesHeader(header, QLatin1String("X-Signature"), &malformed)) {
            *signature = header.value;
        } else if (namesHeader(header, QLatin1String("Sec-Fetch-Site"), &malformed)) {
            fetchMarks = true;
            // Browsers send "none" when the user, not a page, started the request, for example
            // from the address bar or a bookmark.
            if (header.value.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
                out->navigation = true;
        } else if (namesHeader(header, QLatin1String("Sec-Fetch-Mode"), &malformed)) {
            fetchMarks = true;
            if (header.value.compare(QLatin1String("navigate"), Qt::CaseInsensitive) == 0 ||
                header.value.compare(QLatin1String("nested-navigate"), Qt::CaseInsensitive) == 0)
                out->navigation = true;
            if (header.value.compare(QLatin1String("no-cors"), Qt::CaseInsensitive) == 0)
                out->noCors = true;
        } else if (header.name.trimmed().startsWith(QLatin1String("Sec-Fetch-"), Qt::CaseInsensitive)) {
            fetchMarks = true;
            if (header.name.trimmed().size() != header.name.size())
                malformed = true;
        } else if (namesHeader(header, QLatin1String("Referer"), &malformed)) {
            hasReferer = true;
            if (referer.isEmpty())
                referer = header.value;
        } else if (namesHeader(header, QLatin1String("Upgrade"), &malformed) ||
                   header.name.trimmed().startsWith(QLatin1String("Sec-WebSocket-"), Qt::CaseInsensitive)) {
            upgrade = true;
            if (header.name.trimmed().size() != header.name.size())
                malformed = true;
        }
    }
    out->upgrade = upgrade;
    // A browser's WebSocket handshake carries the page's Origin but no Fetch Metadata: an
    // upgrade with an Origin is the browser's, for that page.
    if (upgrade && !origin.isEmpty())
        fetchMarks = true;
    out->browser = fetchMarks;
    // A Referer alone is enough to count as a web page, though browser then stays false. Repeated
    // Origin lines or a malformed header must not take this way out, since it returns before
    // headerError is set.
    if (origin.isEmpty() && (fetchMarks || hasReferer) && origins <= 1 && !malformed) {
        out->fromWebPage = true;
        out->origin = refererOrigin(referer);
        return;
    }
    if (origins > 1 || malformed || badOrigin) {
        // One reason is reported, in this order: the count, then a malformed name, then the
        // Origin's value. Parsing goes on regardless, so callers must look at headerError
        // themselves.
        out->headerError = origins > 1 ? QStringLiteral("More than one Origin header")
                           : malformed ? QStringLiteral("Malformed header")
                                       : QStringLiteral("Malformed Origin header");
        qWarning().noquote() << kTag << "Request refused:" << out->headerError;
    }
    out->localProgram = !fetchMarks;
    // An Origin is taken over as sent, and only when no header error was found. Otherwise the
    // peer's address stands in, or the word "undefined" when that is empty, so origin is not left
    // blank here.
    if (!origin.isEmpty() && out->headerError.isEmpty())
        out->origin = origin;
    else
        out->origin = peerAddress.isEmpty() ? QStringLiteral("undefined") : peerAddress;
}

}  // namespace

QString zyrRedactRequestLine(const QString& line)
{
    // The value runs to the next "&" or white space and needs no end mark, so a line cut short
    // before logging is still masked: "GET /?method=A&id=12&sign=3" becomes "GET
    // /?method=A&id=***&sign=***".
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
    // The last " HTTP" is sought, so the same text inside the target does not cut it short. For
    // "GET /?method=A&id=7 HTTP/1.1" start is 4 and the target is "/?method=A&id=7". "GET
    // HTTP/1.1" has its match at 3, before start, and is turned away.
    const qsizetype httpAt = line.lastIndexOf(QStringLiteral(" HTTP"));
    if (httpAt < start) {
        qWarning().noquote() << kTag << "Can't parse request line:" << zyrRedactRequestLine(line.left(100));
        return out;
    }
    const QString target = line.mid(start, httpAt - start);
    QString headerSignature;
    // Runs before the query and body are looked at, so a request that fails there still carries
    // its origin, browser marks and headerError.
    readHeaders(request, peerAddress, &out, &headerSignature);
    const qsizetype question = target.indexOf(QLatin1Char('?'));
    const QString query = question < 0 ? QString() : target.mid(question + 1);

    auto readQuery = [&out, &query](bool fill) {
        const auto items = queryItems(query);
        QList<QPair<QString, QString>> signedItems;
        for (const auto& item : items) {
            // A signature can't cover itself, so "sign" stays out of signedData. All other items,
            // method and id among them, stay in the order of the query.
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
        const QJsonDocument doc = Zyr::JsonParses::fromQtJson(body.toUtf8(), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            qWarning().noquote() << kTag << "Invalid JSON in POST body:" << parseError.errorString();
            return out;
        }
        if (!doc.isObject()) {
            qWarning().noquote() << kTag << "POST body must be a JSON object";
            return out;
        }
        const QJsonObject object = doc.object();
        // toString() gives an empty string for anything but a JSON string, so a numeric id such as
        // 7 counts as missing and may be filled from the query below.
        out.method = object.value(QStringLiteral("method")).toString();
        out.id = object.value(QStringLiteral("id")).toString();
        out.signature = object.value(QStringLiteral("sign")).toString();
        // Method and id lead, and the rest follow in QJsonObject's key order, which is sorted, not
        // the order sent: {"b":1,"id":"7","a":true,"method":"m"} gives "method=m&id=7&a=true&b=1".
        QList<QPair<QString, QString>> signedItems{{QStringLiteral("method"), out.method},
                                                   {QStringLiteral("id"), out.id}};
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it.key() == QLatin1String("method") || it.key() == QLatin1String("id") ||
                it.key() == QLatin1String("sign"))
                continue;
            // Parameters keep their JSON type here, while those of a GET are all strings; only the
            // signed text is levelled by jsonText.
            out.params.insert(it.key(), it.value());
            signedItems << qMakePair(it.key(), jsonText(it.value()));
        }
        out.signedData = queryItemsEncoded(signedItems);
        // Each of the two is filled on its own, and a value in the body wins over the one in the
        // query.
        if ((out.method.isEmpty() || out.id.isEmpty()) && question >= 0) {
            const auto items = queryItems(query);
            if (out.method.isEmpty())
                out.method = firstItem(items, QStringLiteral("method"));
            if (out.id.isEmpty())
                out.id = firstItem(items, QStringLiteral("id"));
        }
    }
    // The X-Signature header counts only when neither the query of a GET nor the body of a POST
    // brought a "sign" of its own.
    if (out.signature.isEmpty())
        out.signature = headerSignature;
    return out;
}

}  // namespace Web3
