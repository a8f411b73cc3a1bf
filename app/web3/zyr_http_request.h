// One request of the local Web3 API in parsed form, and its parser.
//
// The parser reads a request the server has framed: the request line (GET or POST, exact
// case), the query of the target (the path is never looked at) or the JSON object of a
// POST body, the Origin and X-Signature headers, and builds the query-form text a dApp
// signature covers. It never fails: what cannot be read stays empty and is logged.
//
// Headers are read only from header lines of their own, whose name is exactly the header's
// (compared without case, as HTTP has it). A web page may set Content-Type, Authorization
// and X-Signature itself, and the browser writes them before its own Origin line, so text
// such as "Origin: ..." inside another header's value (or in the body) must never count.
// Two Origin lines, or a header name with white space before its colon, leave
// `headerError` set and the request is refused.
//
// A request without Origin is a local program's only when it carries none of a browser's
// marks: a page's <img> or no-cors fetch sends no Origin, but its browser writes
// "Sec-Fetch-Site" (other than "none", which is the user's own navigation),
// "Sec-Fetch-Mode: no-cors" or a "Referer". Such a request is `fromWebPage`; its origin is
// the Referer's origin when there is one (so a blocked site stays blocked), otherwise
// kUnknownWebPage, and never the peer's loopback address. No state; any thread.
#pragma once

#include <QJsonObject>
#include <QString>

namespace Web3 {

struct HttpRequest {
    int httpMethod = 0;  // 0 unsupported, 1 GET, 2 POST
    QString method;
    QString id;  // the session token; a secret
    QString origin;
    QString signature;
    QString signedData;
    int socketId = -1;
    QJsonObject params;
    QString headerError;  // why the headers cannot be trusted; empty when they can
    // Sent by a browser for a web page without an Origin header (see above).
    bool fromWebPage = false;
};

// The origin of a page that sent no Origin and no usable Referer.
inline constexpr char kUnknownWebPage[] = "unknown web page";

// `line` for the log: the values of "id" (a session token) and "sign" are masked.
QString zyrRedactRequestLine(const QString& line);

// `peerAddress` is the origin when the request names none ("undefined" when it is empty too).
HttpRequest zyrParseHttpRequest(const QString& request, int socketId, const QString& peerAddress);

}  // namespace Web3
