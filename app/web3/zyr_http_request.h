// One request of the local Web3 API in parsed form, and its parser.
//
// The parser reads a request the server has framed: the request line (GET or POST, exact
// case), the query of the target (the path is never looked at) or the JSON object of a
// POST body, the Origin and X-Signature headers (exact-case names), and builds the
// query-form text a dApp signature covers. It never fails: what cannot be read stays
// empty and is logged. No state; any thread.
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
};

// `line` for the log: the values of "id" (a session token) and "sign" are masked.
QString zyrRedactRequestLine(const QString& line);

// `peerAddress` is the origin when the request names none ("undefined" when it is empty too).
HttpRequest zyrParseHttpRequest(const QString& request, int socketId, const QString& peerAddress);

}  // namespace Web3
