// The older command front; see zyr_web_controll.h.
#include "app/web3/zyr_web_controll.h"

#include "app/web3/zyr_http_protocol.h"

#include <QDebug>
#include <QUrlQuery>

namespace {

// The two members that every processingResult reply starts with; each overload then adds "data" in
// its own JSON type.
QJsonObject replyObject(const QString& status, const QString& errorMsg)
{
    return {{QStringLiteral("status"), status}, {QStringLiteral("errorMsg"), errorMsg}};
}

}  // namespace

// Passing a QString picks the text overload, so a reply without data still has the key: {"status":
// "ok", "errorMsg": "", "data": ""}.
QJsonDocument ZyrCommandController::processingResult(const QString& status, const QString& errorMsg) const
{
    return processingResult(status, errorMsg, QString());
}

QJsonDocument ZyrCommandController::processingResult(const QString& status, const QString& errorMsg,
                                                     const QString& data) const
{
    QJsonObject o = replyObject(status, errorMsg);
    o.insert(QStringLiteral("data"), data);
    return QJsonDocument(o);
}

QJsonDocument ZyrCommandController::processingResult(const QString& status, const QString& errorMsg,
                                                     const QJsonArray& data) const
{
    QJsonObject o = replyObject(status, errorMsg);
    o.insert(QStringLiteral("data"), data);
    return QJsonDocument(o);
}

QJsonDocument ZyrCommandController::processingResult(const QString& status, const QString& errorMsg,
                                                     const QJsonObject& data) const
{
    QJsonObject o = replyObject(status, errorMsg);
    o.insert(QStringLiteral("data"), data);
    return QJsonDocument(o);
}

ZyrWebControll::ZyrWebControll(QObject* parent) : ZyrWebControll(Web3::ZyrWebServerController::Limits{}, parent) {}

ZyrWebControll::ZyrWebControll(const Web3::ZyrWebServerController::Limits& limits, QObject* parent) : QObject(parent)
{
    // Both objects are created without a parent and are deleted in the destructor. The commands
    // come first because clientRequest, which the server's signal starts, answers through them.
    m_commands = new ZyrCommandController(m_nodeStatus);
    m_server = new Web3::ZyrWebServerController(limits);
    connect(m_server, &Web3::ZyrWebServerController::rcvClientRequest, this, &ZyrWebControll::clientRequest);
    connect(m_server, &Web3::ZyrWebServerController::web3ServerStartError, this, &ZyrWebControll::onWeb3ServerStartError);
}

ZyrWebControll::~ZyrWebControll()
{
    // The server goes first, so that no request can arrive and use m_commands after it is deleted.
    delete m_server;
    delete m_commands;
}

QString ZyrWebControll::getNewId()
{
    // The local server's token maker: a connection id is as hard to guess as a session token.
    return Web3::HttpProtocol::generateSessionToken();
}

// Matches a whole entry, letter case included: with the list "a.com;b.com", "a.com" is blocked and
// "com" is not. The lock keeps parseBlockList from replacing the list during the search.
bool ZyrWebControll::isBlocked(const QString& site) const
{
    QMutexLocker lock(&m_blockListMutex);
    return m_blockList.contains(site);
}

// Takes the raw request text. From "GET /?method=Connect&id=5 HTTP/1.1" the split leaves
// "method=Connect&id=5 HTTP/1.1" and any headers after it, and cutting at " HTTP" leaves the
// query.
void ZyrWebControll::clientRequest(const QString& req, int clientIndex)
{
    const QStringList parts = req.split(QStringLiteral("/?"));
    // A request without "/?" has no second part to read, so it is answered and left here. The log
    // takes at most 200 characters of it, since its length is up to the client.
    if (parts.size() < 2) {
        qWarning().noquote() << "[WebServer] Can't parse request" << req.left(200);
        reply(m_commands->processingResult(QStringLiteral("bad"), QStringLiteral("Invalid reqeust")), QString(),
              clientIndex);
        return;
    }
    const QString rest = parts.at(1);
    const QString query = rest.section(QStringLiteral(" HTTP"), 0, 0);
    QStringList shown;
    // Keeps connection ids out of the log. The test looks for "id" anywhere in an item, so
    // "width=3" is left out too; the query that is parsed below stays complete.
    for (const QString& item : query.split(QLatin1Char('&'))) {
        if (!item.contains(QLatin1String("id")))
            shown << item;
    }
    qDebug().noquote() << "[WebServer] Query:" << shown.join(QLatin1Char('&'));
    QStringList details;
    // Only these two headers are logged. Trimming removes the carriage return left by splitting at
    // the line feed.
    for (const QString& line : rest.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("Host")) || line.contains(QLatin1String("User-Agent")))
            details << line.trimmed();
    }
    qDebug().noquote() << "[WebServer] Call Details " << details.join(QLatin1Char(' '));

    const QUrlQuery items(query);
    const QString method = items.queryItemValue(QStringLiteral("method"), QUrl::FullyDecoded);
    // A query with no items is answered "ok", so a client can check that the server is there. One
    // with items but no method, such as "id=5", is answered "bad", with the explanation in "data"
    // and an empty errorMsg.
    if (items.isEmpty()) {
        qWarning().noquote() << "[WebServer] Empty request";
        reply(m_commands->processingResult(QStringLiteral("ok"), QString(),
                                           QStringLiteral("Empty request. That is all right. I am here.")),
              method, clientIndex);
    } else if (method.isEmpty()) {
        qWarning().noquote() << "[WebServer] Method not specified";
        reply(m_commands->processingResult(QStringLiteral("bad"), QString(), QStringLiteral("You must specify the method")),
              method, clientIndex);
    } else {
        reply(QJsonDocument(), method, clientIndex);
    }
}

// Every answer leaves through here, so each status and error text is logged in one place. A null
// document has no members, so it logs nothing and goes out as an empty body.
void ZyrWebControll::reply(const QJsonDocument& doc, const QString& method, int clientIndex)
{
    const QJsonObject o = doc.object();
    if (o.contains(QStringLiteral("status")))
        qDebug().noquote() << "[WebServer] Responce method: " << method << " status: " << o.value("status").toString();
    if (o.contains(QStringLiteral("errorMsg")))
        qDebug().noquote() << "[WebServer] Responce method: " << method
                           << " errorMsg: " << o.value("errorMsg").toString();
    m_server->sendResponce(doc.isNull() ? QByteArray() : doc.toJson(QJsonDocument::Indented), clientIndex);
}

void ZyrWebControll::rcvAccept(bool accept, int index)
{
    // The client may have gone before the decision arrived; returning here avoids issuing an id
    // that nobody receives.
    if (!m_server->hasClient(index))
        return;
    if (accept) {
        const QString id = getNewId();
        // Stored before the reply is sent, so the id is already known when the client first uses
        // it. It stays until the frontend disconnects.
        m_ids.append(id);
        reply(m_commands->processingResult(QStringLiteral("ok"), QString(), QJsonObject{{QStringLiteral("id"), id}}),
              QStringLiteral("Connect"), index);
    } else {
        reply(m_commands->processingResult(QStringLiteral("bad"), QStringLiteral("Connection denied.")),
              QStringLiteral("Connect"), index);
    }
}

// Replaces the whole list and adds nothing to the old one. Entries are kept exactly as written
// between the semicolons, so in "a.com; b.com" the second one starts with a space.
void ZyrWebControll::parseBlockList(const QString& str)
{
    QMutexLocker lock(&m_blockListMutex);
    m_blockList = str.split(QLatin1Char(';'));
}

void ZyrWebControll::rcvFrontendConnectStatus(bool status)
{
    m_frontendConnected = status;
    // Losing the frontend forgets every id that rcvAccept gave out; accepted clients have to
    // connect again for a new one.
    if (!status)
        m_ids.clear();
}

void ZyrWebControll::rcvNodeStatus(const QVariant& status)
{
    const QVariantMap map = status.toMap();
    // A status without "connect_state" keeps the last known text. Otherwise 3 gives "Online", 2
    // gives "Connecting" and any other value "Offline", including one that is not a number, which
    // toInt turns into 0.
    if (map.contains(QStringLiteral("connect_state"))) {
        const int state = map.value(QStringLiteral("connect_state")).toInt();
        m_nodeStatus = state == 3 ? QStringLiteral("Online")
                                  : (state == 2 ? QStringLiteral("Connecting") : QStringLiteral("Offline"));
    }
    m_commands->setNodeStatus(m_nodeStatus);
}

void ZyrWebControll::onWeb3ServerStartError(const QString& errorMessage)
{
    qWarning().noquote() << "[WebServer] Web3 server start error:" << errorMessage;
    // Passed on under this class's own signal, so listeners need not know the server object it
    // owns.
    emit web3ServerStartError(errorMessage);
}
