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
// Two Origin lines, a header name with white space before its colon, or an Origin that is
// not one serialised origin ("null", or scheme "://" host and an optional port, nothing else:
// no blank, comma, control character or path, and no continuation line after it) leave
// `headerError` set and the request is refused.
//
// A browser marks its requests: every browser of today writes "Sec-Fetch-*" headers
// (Fetch Metadata), and a page's <img> or no-cors fetch, which sends no Origin, still carries
// them or a "Referer". A request with any "Sec-Fetch-*" header is `browser`'s. One without
// Origin but with such marks is `fromWebPage`: its origin is the Referer's origin when there
// is one (so a blocked site stays blocked), otherwise kUnknownWebPage, and never the peer's
// loopback address. A request with "Sec-Fetch-Mode: navigate" (or "nested-navigate") or
// "Sec-Fetch-Site: none" is a `navigation`: a link opened from another program, a bookmark,
// a typed address, or a redirect of one. A request without any "Sec-Fetch-*" header is a
// `localProgram`'s, whatever Origin it names: an Origin without a browser's marks proves
// nothing. An `upgrade` (an "Upgrade" or any "Sec-WebSocket-*" header) is different: a
// browser's WebSocket handshake writes the page's Origin and no Fetch Metadata, so an upgrade
// with an Origin is the browser's for that page (the API serves no upgrade and refuses it,
// as that page's). No state; any thread.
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
    bool browser = false;  // any "Sec-Fetch-*" header
    bool navigation = false;  // a navigation of the browser's (see above)
    bool noCors = false;  // "Sec-Fetch-Mode: no-cors": the page cannot read the answer
    bool localProgram = false;  // no browser's marks: a program on this machine
    bool upgrade = false;  // asks to switch protocols (a WebSocket handshake)

};

// The origin of a page that sent no Origin and no usable Referer.
inline constexpr char kUnknownWebPage[] = "unknown web page";

// `line` for the log: the values of "id" (a session token) and "sign" are masked.
QString zyrRedactRequestLine(const QString& line);

// `peerAddress` is the origin when the request names none ("undefined" when it is empty too).
HttpRequest zyrParseHttpRequest(const QString& request, int socketId, const QString& peerAddress);

}  // namespace Web3
