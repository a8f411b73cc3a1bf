// The local HTTP protocol end to end over loopback sockets: the gate, Connect proposals
// and tokens, forwarded calls and their replies, and the session store.
#include "app/web3/zyr_http_protocol.h"

#include "app/core/config_data_manager.h"
#include "app/web3/zyr_http_session.h"
#include "app/web3/zyr_web3_protocol_factory.h"
#include "app/web3/zyr_web3_secret_box.h"

#include "app_test_util.h"
#include "web3_test_util.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>

#include <memory>

#include <sys/stat.h>

using Web3::HttpProtocol;
using Web3::HttpRequest;
using Web3::HttpSession;
using Web3Test::Client;

namespace {

const QByteArray kOrigin = "http://localhost:3000";
const QString kCert = QStringLiteral("0xC0FFEE00112233445566778899AABBCCDDEEFF00112233445566778899AABBCC");

// What a browser writes beside the Origin of a page's fetch().
const QByteArray kPageMarks = "Sec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: cors\r\nSec-Fetch-Dest: empty\r\n";

// A page's request (with its browser's marks), or a local program's without an origin.
QByteArray get(const QByteArray& query, const QByteArray& origin = kOrigin)
{
    QByteArray r = "GET /?" + query + " HTTP/1.1\r\n";
    if (!origin.isEmpty())
        r += "Origin: " + origin + "\r\n" + kPageMarks;
    return r + "\r\n";
}

// A local program's request that names an origin: no browser's marks.
QByteArray programGet(const QByteArray& query, const QByteArray& origin)
{
    return "GET /?" + query + " HTTP/1.1\r\nOrigin: " + origin + "\r\n\r\n";
}

QByteArray post(const QByteArray& body, const QByteArray& target = "/")
{
    return "POST " + target + " HTTP/1.1\r\nOrigin: " + kOrigin + "\r\n" + kPageMarks + "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray bodyBytes(const QByteArray& reply)
{
    const qsizetype at = reply.indexOf("\r\n\r\n");
    return at < 0 ? QByteArray() : reply.mid(at + 4);
}

QJsonObject bodyOf(const QByteArray& reply)
{
    return QJsonDocument::fromJson(bodyBytes(reply)).object();
}

QSettings* store(ConfigDataManger& config)
{
    return config.settings;
}

void clearStore()
{
    ConfigDataManger config;
    store(config)->remove(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS);
    store(config)->remove(Zyr::SettingsKeys::WEB3_HTTP_TOKENS);
}

QByteArray storedValue(const char* key)
{
    ConfigDataManger config;
    return store(config)->value(key).toByteArray();
}

class HttpProtocolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearStore();
        protocol = std::make_unique<HttpProtocol>(QVariantMap{{"port", 0}, {"disabledCommands", QStringList{"vorteline_nodeAdd"}},
                                                              {"blockList", "http://evil.example;;http://bad.example"}});
        protocol->start();
        ASSERT_TRUE(protocol->isRunning());
    }
    quint16 port() const { return protocol->server()->port(); }

    QJsonObject exchange(const QByteArray& request)
    {
        Client client(port());
        client.send(request);
        return bodyOf(client.untilClosed());
    }

    // Sends Connect and waits for its proposal; the client stays open for the answer.
    QVariantMap propose(Client& client, const QByteArray& query)
    {
        QSignalSpy proposals(protocol.get(), &Web3::IWeb3Protocol::proposalReceived);
        client.send(get("method=Connect&" + query));
        if (!proposals.wait(3000))
            return {};
        return proposals.at(0).at(0).toMap();
    }

    QString connectApproved(const QByteArray& query = "name=Dunmoor%20Swap", const QVariantMap& approval = {})
    {
        Client client(port());
        const QVariantMap info = propose(client, query);
        protocol->approveProposal(info.value("id").toString(), approval);
        return bodyOf(client.untilClosed()).value("data").toObject().value("id").toString();
    }

    std::unique_ptr<HttpProtocol> protocol;
};

}  // namespace

TEST(HttpProtocolParse, RequestForms)
{
    HttpProtocol protocol;
    HttpRequest r = protocol.parseHttpRequest(
        "POST / HTTP/1.1\r\nContent-Length: 40\r\n\r\n{\"b\":\"2\",\"a\":1,\"method\":\"m\",\"id\":\"t\"}", 7);
    EXPECT_EQ(r.httpMethod, 2);
    EXPECT_EQ(r.signedData, "method=m&id=t&a=1&b=2");
    EXPECT_EQ(r.params.value("a").toInt(), 1);
    EXPECT_EQ(r.origin, "undefined");

    r = protocol.parseHttpRequest("GET /any/path?method=m&sign=S&id=t&x=1 HTTP/1.1\r\n\r\n", 1);
    EXPECT_EQ(r.method, "m");
    EXPECT_EQ(r.id, "t");
    EXPECT_EQ(r.signature, "S");
    EXPECT_EQ(r.signedData, "method=m&id=t&x=1");
    EXPECT_EQ(r.params, (QJsonObject{{"x", "1"}}));

    r = protocol.parseHttpRequest("GET /?method=m&a=b+c%20d HTTP/1.1\r\nX-Signature: S2 \r\nOrigin: http://dun-moor:81\r\n\r\n", 1);
    EXPECT_EQ(r.signature, "S2");
    EXPECT_EQ(r.origin, "http://dun-moor:81");
    EXPECT_EQ(r.params.value("a").toString(), "b+c d");

    // Header names match without case, as HTTP has them.
    r = protocol.parseHttpRequest("GET /?method=m HTTP/1.1\r\nx-signature: S\r\norigin: http://a\r\n\r\n", 1);
    EXPECT_EQ(r.signature, "S");
    EXPECT_EQ(r.origin, "http://a");
    EXPECT_TRUE(r.headerError.isEmpty());

    r = protocol.parseHttpRequest("POST / HTTP/1.1\r\n\r\n{\"method\":\"ping\",\"id\":5}", 1);
    EXPECT_EQ(r.method, "ping");
    EXPECT_EQ(r.id, "");
    EXPECT_EQ(protocol.parseHttpRequest("POST / HTTP/1.1\r\n\r\n{\"method\":7}", 1).method, "");
    for (const char* bad : {"POST / HTTP/1.1\r\n", "POST / HTTP/1.1\r\n\r\n  ", "POST / HTTP/1.1\r\n\r\n{x",
                            "POST / HTTP/1.1\r\n\r\n[1]"})
        EXPECT_EQ(protocol.parseHttpRequest(bad, 1).method, "") << bad;

    r = protocol.parseHttpRequest("POST /?method=vorteline_getFee&id=T HTTP/1.1\r\n\r\n{\"network\":\"x\"}", 1);
    EXPECT_EQ(r.method, "vorteline_getFee");
    EXPECT_EQ(r.id, "T");
    EXPECT_TRUE(r.signedData.startsWith("method=&id=&"));

    EXPECT_EQ(protocol.parseHttpRequest("get /?method=ping HTTP/1.1\r\n\r\n", 1).httpMethod, 0);
    EXPECT_EQ(Web3::zyrRedactRequestLine("GET /?x=1&id=0xAB&sign=S&idx=2 HTTP/1.1"),
              "GET /?x=1&id=***&sign=***&idx=2 HTTP/1.1");
    EXPECT_EQ(Web3::zyrRedactRequestLine("GET /?id=T"), "GET /?id=***");
    r = protocol.parseHttpRequest("GET /?method=ping", 1);
    EXPECT_EQ(r.httpMethod, 1);
    EXPECT_EQ(r.method, "");
}

TEST_F(HttpProtocolTest, GateRepliesAndForwardedCalls)
{
    struct Case {
        QByteArray request;
        QString status, errorMsg, data;
    };
    const std::vector<Case> cases = {
        {"PUT /?method=ping HTTP/1.1\r\n\r\n", "bad", "Unsupported HTTP method. Use GET or POST.", ""},
        {"HEAD / HTTP/1.1\r\n\r\n", "bad", "Unsupported HTTP method. Use GET or POST.", ""},
        {"get /?method=ping HTTP/1.1\r\n\r\n", "bad", "Unsupported HTTP method. Use GET or POST.", ""},
        {"GET / HTTP/1.1\r\n\r\n", "bad", "You must specify the method", ""},
        {"GET /? HTTP/1.1\r\n\r\n", "ok", "", "Empty request. That is all right. I am here."},
        {"GET /?foo=1 HTTP/1.1\r\n\r\n", "bad", "You must specify the method", ""},
        {get("method=vorteline_getFee"), "bad", "Incorrect id", ""},
        {get("method=vorteline_getFee&id=0x" + QByteArray(64, 'A')), "bad", "Incorrect id", ""},
        {get("method=vorteline_nodeAdd&id=x"), "bad", "Command 'vorteline_nodeAdd' is not supported", ""},
        {get("method=vorteline_getFeez"), "bad", "Unknown method 'vorteline_getFeez'", ""},
        {get("method=NoSuchThing&id=x"), "bad", "Unknown method 'NoSuchThing'", ""},
    };
    for (const Case& c : cases) {
        const QJsonObject body = exchange(c.request);
        EXPECT_EQ(body.value("status").toString(), c.status) << c.request.toStdString();
        EXPECT_EQ(body.value("errorMsg").toString(), c.errorMsg) << c.request.toStdString();
        EXPECT_EQ(body.value("data").toString(), c.data) << c.request.toStdString();
    }

    // A blocked origin gets no reply at all, under every spelling of its host; a subdomain is
    // another host and is served.
    for (const QByteArray origin : {"http://bad.example", "http://BAD.example", "http://bad.example.",
                                    "https://bad.example:8443"}) {
        Client blocked(port());
        blocked.send(get("method=ping", origin));
        EXPECT_TRUE(blocked.untilClosed().isEmpty()) << origin.constData();
    }

    // A public method without id reaches the method path in the anonymous session.
    QSignalSpy calls(protocol.get(), &Web3::IWeb3Protocol::requestReceived);
    Client client(port());
    client.send(get("method=ping&_signature=forged&nodeMode=2", "http://www.bad.example"));
    ASSERT_TRUE(calls.wait(3000));
    auto* session = calls.at(0).at(0).value<Web3::IWeb3Session*>();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->sessionId(), "anonymous");
    EXPECT_TRUE(protocol->activeSessions().isEmpty());
    const QJsonObject params = calls.at(0).at(3).toJsonObject();
    EXPECT_EQ(params, (QJsonObject{{"nodeMode", ""}}));  // dApp "_" keys dropped, nodeMode emptied
    const QString requestId = calls.at(0).at(1).toString();
    protocol->sendResponse("anonymous", requestId, QJsonObject{{"pong", 1}});
    EXPECT_EQ(bodyBytes(client.untilClosed()),
              QByteArray("{\n    \"data\": {\n        \"pong\": 1\n    },\n    \"status\": \"ok\"\n}\n"));

    MessageCapture log;
    protocol->sendResponse("anonymous", requestId, QJsonValue());
    EXPECT_TRUE(log.contains("NO_RESPONSE_ORPHAN sendResponse requestId: " + requestId));

    // A null result gives "status" only; an error keeps its code inside the wallet.
    Client second(port());
    second.send(get("method=Ping"));
    ASSERT_TRUE(calls.wait(3000));
    protocol->sendResponse("anonymous", calls.at(1).at(1).toString(), QJsonValue());
    EXPECT_EQ(bodyOf(second.untilClosed()), (QJsonObject{{"status", "ok"}}));
    Client third(port());
    third.send(get("method=vorteline_ping"));
    ASSERT_TRUE(calls.wait(3000));
    protocol->sendError("anonymous", calls.at(2).at(1).toString(), -32601, "Method not found: x");
    EXPECT_EQ(bodyOf(third.untilClosed()), (QJsonObject{{"status", "bad"}, {"errorMsg", "Method not found: x"}}));
}

// A page sets Content-Type, Authorization and X-Signature itself and its browser writes them
// before its real Origin line: text that looks like a header inside a value, or in the
// body, never counts as one.
TEST(HttpProtocolParse, OriginOnlyFromItsOwnHeaderLine)
{
    HttpProtocol protocol;
    const QByteArray real = "Origin: http://evil.example\r\n";
    struct Case {
        const char* what;
        QByteArray headers;
        QString origin;
        QString error;
    } cases[] = {
        {"inside Content-Type", "Content-Type: text/plain; x=Origin: http://victim.example\r\n" + real,
         "http://evil.example", ""},
        {"inside X-Signature", "X-Signature: s Origin: http://victim.example\r\n" + real, "http://evil.example", ""},
        {"inside Authorization", "Authorization: Bearer Origin: http://victim.example\r\n" + real,
         "http://evil.example", ""},
        {"white space before the colon", "Content-Type: text/plain\r\nOrigin : http://victim.example\r\n",
         "undefined", "Malformed header"},
        {"continuation line", "Content-Type: text/plain\r\n Origin: http://victim.example\r\n", "undefined", ""},
        {"name with a prefix", "X-Origin: http://victim.example\r\n" + real, "http://evil.example", ""},
        {"lower case is the real one", "origin: http://evil.example\r\n", "http://evil.example", ""},
        {"two Origin lines", "Origin: http://victim.example\r\n" + real, "undefined", "More than one Origin header"},
        {"two Origin lines, other case", real + "ORIGIN: http://victim.example\r\n", "undefined",
         "More than one Origin header"},
        // An Origin that is not one serialised origin is refused, never shown.
        {"two origins in one line", "Origin: http://evil.example http://victim.example\r\n", "undefined",
         "Malformed Origin header"},
        {"a list of origins", "Origin: http://evil.example,http://victim.example\r\n", "undefined",
         "Malformed Origin header"},
        {"a NUL", "Origin: http://victim.example" + QByteArray(1, '\0') + ".evil.example\r\n", "undefined",
         "Malformed Origin header"},
        {"an obsolete line fold", "Origin: http://victim.example\r\n .evil.example\r\n", "undefined",
         "Malformed Origin header"},
        {"a path", "Origin: http://victim.example/app\r\n", "undefined", "Malformed Origin header"},
        {"a user", "Origin: http://victim.example@evil.example\r\n", "undefined", "Malformed Origin header"},
        {"no scheme", "Origin: victim.example\r\n", "undefined", "Malformed Origin header"},
        {"the opaque origin", "Origin: null\r\n", "null", ""},
        {"a port and an address", "Origin: http://[::1]:3000\r\n", "http://[::1]:3000", ""},
    };
    for (const Case& c : cases) {
        const HttpRequest r = protocol.parseHttpRequest("GET /?method=ping HTTP/1.1\r\n" + c.headers + "\r\n", 1);
        EXPECT_EQ(r.origin, c.origin) << c.what;
        EXPECT_EQ(r.headerError, c.error) << c.what;
    }
    // In the body, Origin text is data.
    const HttpRequest r = protocol.parseHttpRequest(
        "POST / HTTP/1.1\r\nContent-Length: 60\r\n\r\n{\"method\":\"ping\",\"x\":\"\\r\\nOrigin: http://victim.example\"}", 1);
    EXPECT_EQ(r.method, "ping");
    EXPECT_EQ(r.origin, "undefined");
    EXPECT_EQ(protocol.parseHttpRequest("POST / HTTP/1.1\r\n\r\nx\r\nOrigin: http://victim.example\r\n\r\n", 1).origin,
              "undefined");
    // The signature header is read the same way.
    EXPECT_EQ(protocol.parseHttpRequest("GET /?method=m HTTP/1.1\r\nContent-Type: a; X-Signature: forged\r\n\r\n", 1)
                  .signature, "");
}

// Over the wire: a blocked site stays blocked under every form, a forged Origin never
// borrows another origin's token, and two Origin lines are refused.
TEST_F(HttpProtocolTest, ForgedOriginsAreJudgedByTheRealOne)
{
    const QByteArray victim = "Origin: " + kOrigin;
    const QByteArray forms[] = {"Content-Type: text/plain; x=" + victim, "X-Signature: s " + victim,
                                "Authorization: Bearer " + victim};
    for (const QByteArray& form : forms) {
        Client blocked(port());
        blocked.send("GET /?method=ping HTTP/1.1\r\n" + form + "\r\nOrigin: http://evil.example\r\n\r\n");
        EXPECT_TRUE(blocked.untilClosed().isEmpty()) << form.toStdString();
    }
    Client lower(port());
    lower.send("GET /?method=ping HTTP/1.1\r\norigin: http://bad.example\r\n\r\n");
    EXPECT_TRUE(lower.untilClosed().isEmpty());
    Client inBody(port());
    const QByteArray body = "{\"method\":\"ping\",\"note\":\"Origin: " + kOrigin + "\"}";
    inBody.send("POST / HTTP/1.1\r\nOrigin: http://evil.example\r\nContent-Length: " + QByteArray::number(body.size()) +
                "\r\n\r\n" + body);
    EXPECT_TRUE(inBody.untilClosed().isEmpty());

    const QJsonObject twice = exchange("GET /?method=ping HTTP/1.1\r\n" + victim + "\r\nOrigin: http://evil.example\r\n\r\n");
    EXPECT_EQ(twice, (QJsonObject{{"status", "bad"}, {"errorMsg", "Bad request: More than one Origin header"}}));

    // The token of kOrigin, presented by another page that writes kOrigin into its headers.
    const QString token = connectApproved();
    ASSERT_FALSE(token.isEmpty());
    for (const QByteArray& form : forms) {
        const QJsonObject reply = exchange("GET /?method=vorteline_getFee&id=" + token.toUtf8() + " HTTP/1.1\r\n" + form +
                                           "\r\nOrigin: http://other.example\r\n\r\n");
        EXPECT_EQ(reply.value("errorMsg").toString(), "Incorrect id") << form.toStdString();
    }
    // Its own origin, in any case of the header name, still uses it.
    QSignalSpy calls(protocol.get(), &Web3::IWeb3Protocol::requestReceived);
    Client own(port());
    own.send("GET /?method=vorteline_getFee&id=" + token.toUtf8() + " HTTP/1.1\r\nORIGIN: " + kOrigin + "\r\n\r\n");
    EXPECT_TRUE(calls.wait(3000));
}

// What a page says of itself is bounded: a Connect from the opaque origin "null" is refused
// (no session can be bound to it), one whose texts pass 64 KiB together is refused, and the
// name, URL and description of the rest are cut with an ellipsis.
TEST_F(HttpProtocolTest, OpaqueOriginsAndOversizedTextsAreRefused)
{
    QSignalSpy proposals(protocol.get(), &Web3::IWeb3Protocol::proposalReceived);
    const QJsonObject opaque = exchange(get("method=Connect&name=Dunmoor%20Swap", "null"));
    EXPECT_EQ(opaque.value("status").toString(), "bad");
    EXPECT_TRUE(opaque.value("errorMsg").toString().startsWith("Connect refused: the page has no origin of its own"));
    // Public methods still reach a file page's call.
    QSignalSpy calls(protocol.get(), &Web3::IWeb3Protocol::requestReceived);
    Client ping(port());
    ping.send(get("method=ping", "null"));
    EXPECT_TRUE(calls.wait(3000));

    const QByteArray huge = QByteArray(70 * 1024, 'n');
    const QJsonObject tooBig = exchange(post("{\"method\":\"Connect\",\"name\":\"" + huge + "\"}"));
    EXPECT_TRUE(tooBig.value("errorMsg").toString().startsWith("Connect refused: its texts are too long")) << tooBig.value("errorMsg").toString().toStdString();
    EXPECT_EQ(proposals.count(), 0);

    Client client(port());
    client.send(post("{\"method\":\"Connect\",\"name\":\"" + QByteArray(40000, 'a') + "\",\"url\":\"http://x/" +
                     QByteArray(300, 'u') + "\",\"description\":\"" + QByteArray(2000, 'd') + "\"}"));
    ASSERT_TRUE(proposals.wait(3000));
    const QVariantMap info = proposals.at(0).at(0).toMap();
    EXPECT_EQ(info.value("peerName").toString(), QString(255, 'a') + QChar(0x2026));
    EXPECT_EQ(info.value("peerUrl").toString().size(), 256);
    EXPECT_EQ(info.value("peerDescription").toString(), QString(1023, 'd') + QChar(0x2026));
    EXPECT_EQ(info.value("site").toString(), QString::fromLatin1(kOrigin));
}

TEST_F(HttpProtocolTest, ConnectApproveRejectAndTokens)
{
    Client client(port());
    const QVariantMap info = propose(client, "name=Dunmoor%20Swap&methods=ping,GetFee&icons=http://i/1.png");
    ASSERT_FALSE(info.isEmpty());
    EXPECT_EQ(info.value("peerName").toString(), "Dunmoor Swap");
    EXPECT_EQ(info.value("site").toString(), kOrigin);
    EXPECT_EQ(info.value("allowedMethods").toStringList(), (QStringList{"ping", "GetFee"}));
    EXPECT_EQ(info.value("peerIcon").toString(), "http://i/1.png");
    EXPECT_FALSE(info.contains("lifetimeDays"));
    EXPECT_EQ(protocol->pendingProposals().size(), 1);
    QTest::qWait(100);
    EXPECT_TRUE(client.received().isEmpty());  // held until the user decides

    protocol->approveProposal(info.value("id").toString(), {{"wallets", QStringList{"main"}}});
    const QJsonObject data = bodyOf(client.untilClosed()).value("data").toObject();
    EXPECT_EQ(data.keys(), (QStringList{"id", "persistent"}));
    EXPECT_FALSE(data.value("persistent").toBool());
    const QString token = data.value("id").toString();
    EXPECT_TRUE(QRegularExpression("^0x[0-9A-F]{64}$").match(token).hasMatch());
    MessageCapture log;
    protocol->approveProposal(info.value("id").toString(), {});
    EXPECT_TRUE(log.contains("Unknown proposal:"));
    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(token.mid(2, 16)));

    // The token works from its own origin only.
    QSignalSpy calls(protocol.get(), &Web3::IWeb3Protocol::requestReceived);
    Client call(port());
    call.send(get("method=vorteline_getFee&network=Dunmoor&id=" + token.toUtf8()));
    ASSERT_TRUE(calls.wait(3000));
    EXPECT_EQ(calls.at(0).at(0).value<Web3::IWeb3Session*>()->sessionId(), token);
    EXPECT_EQ(calls.at(0).at(0).value<Web3::IWeb3Session*>()->connectedWallets(), QStringList{"main"});
    protocol->sendResponse(token, calls.at(0).at(1).toString(), "0.05");
    EXPECT_EQ(bodyOf(call.untilClosed()).value("data").toString(), "0.05");
    EXPECT_EQ(exchange(get("method=vorteline_getFee&id=" + token.toUtf8(), "http://other.example"))
                  .value("errorMsg").toString(), "Incorrect id");

    // Rejections: the default text or the reason.
    for (const QString& reason : {QString(), QStringLiteral("Not now")}) {
        Client rejected(port());
        const QVariantMap p = propose(rejected, "name=x");
        protocol->rejectProposal(p.value("id").toString(), reason);
        EXPECT_EQ(bodyOf(rejected.untilClosed()).value("errorMsg").toString(),
                  reason.isEmpty() ? "Connection denied" : reason);
    }
}

TEST_F(HttpProtocolTest, ConnectParameterRules)
{
    struct Case {
        QByteArray query;
        int lifetime;
        QStringList methods;
    };
    const QByteArray cert = "&pKeyHashCert=" + kCert.toUtf8();
    const std::vector<Case> cases = {
        {"lifetimeDays=7" + cert, 7, {}},
        {"lifetimeDays=0" + cert, 0, {}},
        {"lifetimeDays=-3" + cert, 0, {}},
        {"lifetimeDays=abc" + cert, 0, {}},
        {"lifetimeDays=7", 0, {}},  // only with a certificate
        {"methods=%5B%22ping%22,%22GetFee%22%5D", 0, {"ping", "GetFee"}},
        {"methods=a,,b", 0, {"a", "b"}},
        {"methods=%5B1%5D", 0, {""}},
    };
    for (const Case& c : cases) {
        Client client(port());
        const QVariantMap info = propose(client, c.query);
        EXPECT_EQ(info.value("lifetimeDays").toInt(), c.lifetime) << c.query.toStdString();
        EXPECT_EQ(info.value("allowedMethods").toStringList(), c.methods) << c.query.toStdString();
        protocol->rejectProposal(info.value("id").toString(), {});
        client.untilClosed();
    }
    // JSON forms: an array of methods, a fractional lifetime.
    QSignalSpy proposals(protocol.get(), &Web3::IWeb3Protocol::proposalReceived);
    Client client(port());
    client.send(post("{\"method\":\"Connect\",\"methods\":[\"ping\"],\"lifetimeDays\":2.5,\"pKeyHashCert\":\"" +
                     kCert.toUtf8() + "\"}"));
    ASSERT_TRUE(proposals.wait(3000));
    EXPECT_EQ(proposals.at(0).at(0).toMap().value("allowedMethods").toStringList(), QStringList{"ping"});
    EXPECT_FALSE(proposals.at(0).at(0).toMap().contains("lifetimeDays"));
}

// Every name the method list gives for connecting opens a proposal, in either request form.
TEST_F(HttpProtocolTest, ConnectUnderEveryDocumentedName)
{
    for (const char* name : {"vorteline_connect", "connect", "Connect", "session_connect"}) {
        for (const bool asPost : {false, true}) {
            QSignalSpy proposals(protocol.get(), &Web3::IWeb3Protocol::proposalReceived);
            Client client(port());
            client.send(asPost ? post(QByteArray("{\"method\":\"") + name + "\",\"name\":\"Dunmoor Swap\"}")
                               : get(QByteArray("method=") + name + "&name=Dunmoor%20Swap"));
            ASSERT_TRUE(proposals.wait(zyr_test::scaled_ms(3000))) << name << (asPost ? " POST" : " GET");
            const QVariantMap info = proposals.at(0).at(0).toMap();
            EXPECT_EQ(info.value("peerName").toString(), "Dunmoor Swap") << name;
            protocol->rejectProposal(info.value("id").toString(), {});
            client.untilClosed();
        }
    }
}

TEST_F(HttpProtocolTest, ProposalBoundsAndWithdrawal)
{
    Client first(port());
    const QVariantMap info = propose(first, "name=a");
    ASSERT_FALSE(info.isEmpty());
    // One waiting proposal per origin.
    EXPECT_EQ(exchange(get("method=Connect&name=b")).value("errorMsg").toString(),
              "A connection request from this site is already waiting for the user");
    // A dApp that goes away withdraws its proposal.
    QSignalSpy withdrawn(protocol.get(), &HttpProtocol::proposalWithdrawn);
    first.socket().disconnectFromHost();
    ASSERT_TRUE(withdrawn.wait(3000));
    EXPECT_EQ(withdrawn.at(0).at(0).toString(), info.value("id").toString());
    EXPECT_TRUE(protocol->pendingProposals().isEmpty());

    // A small total across origins; sixteen sites of one each cannot lock it: a newcomer is
    // shown and the oldest request of all gives way, told why.
    std::vector<std::unique_ptr<Client>> held;
    for (int i = 0; i < HttpProtocol::kMaxPendingProposals; ++i) {
        held.push_back(std::make_unique<Client>(port()));
        held.back()->send(get("method=Connect", "http://site" + QByteArray::number(i) + ".example"));
        (void)QTest::qWaitFor([&] { return protocol->pendingProposals().size() == i + 1; }, zyr_test::scaled_ms(3000));
    }
    ASSERT_EQ(protocol->pendingProposals().size(), HttpProtocol::kMaxPendingProposals);
    QSignalSpy proposals(protocol.get(), &Web3::IWeb3Protocol::proposalReceived);
    Client honest(port());
    honest.send(get("method=Connect", "http://one-more.example"));
    ASSERT_TRUE(proposals.wait(3000));
    EXPECT_EQ(bodyOf(held.front()->untilClosed()).value("errorMsg").toString(),
              QString::fromLatin1(Web3::kZyrWeb3OldestRefusal));
    EXPECT_EQ(protocol->pendingProposals().size(), HttpProtocol::kMaxPendingProposals);
}

TEST_F(HttpProtocolTest, PersistentSessionsSurviveRestartWithProtectedTokens)
{
    const QString memoryOnly = connectApproved("name=a");
    const QString persistent = connectApproved("name=b&lifetimeDays=7&pKeyHashCert=" + kCert.toUtf8());
    ASSERT_FALSE(persistent.isEmpty());
    const QByteArray sessions = storedValue(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS);
    const QByteArray tokens = storedValue(Zyr::SettingsKeys::WEB3_HTTP_TOKENS);
    EXPECT_EQ(QJsonDocument::fromJson(sessions).array().size(), 1);
    EXPECT_FALSE(sessions.contains(persistent.toUtf8()));
    EXPECT_FALSE(tokens.contains(persistent.toUtf8()));
    EXPECT_FALSE(tokens.contains(persistent.mid(2).toUtf8()));

    // A Connect that repeats the certificate hash without proof becomes a new proposal;
    // with the certificate's proof it gets the live token again at once.
    Client again(port());
    EXPECT_FALSE(propose(again, "pKeyHashCert=" + kCert.toUtf8()).isEmpty());
    protocol->rejectProposal(protocol->pendingProposals().value(0).toMap().value("id").toString(), {});
    again.untilClosed();
    protocol->setConnectSignatureCheck(
        [](const HttpRequest& r, const QString& cert) { return cert == kCert && r.signature == "proof"; });
    const QJsonObject reused = exchange(get("method=Connect&sign=proof&pKeyHashCert=" + kCert.toUtf8()));
    EXPECT_EQ(reused.value("data").toObject().value("id").toString(), persistent);
    EXPECT_EQ(reused.value("data").toObject().value("lifetimeDays").toInt(), 7);
    EXPECT_TRUE(protocol->pendingProposals().isEmpty());
    // The same proof from another site is not the same dApp.
    Client elsewhere(port());
    elsewhere.send(get("method=Connect&sign=proof&pKeyHashCert=" + kCert.toUtf8(), "http://other.example"));
    QTest::qWait(100);
    EXPECT_EQ(protocol->pendingProposals().size(), 1);

    QSignalSpy closed(protocol.get(), &Web3::IWeb3Protocol::sessionClosed);
    protocol->stop();
    EXPECT_EQ(closed.count(), 2);
    EXPECT_FALSE(protocol->isRunning());
    protocol->start();
    protocol->start();  // once is enough
    ASSERT_TRUE(protocol->isRunning());
    ASSERT_NE(protocol->findSession(persistent), nullptr);
    EXPECT_EQ(protocol->findSession(memoryOnly), nullptr);
    EXPECT_EQ(exchange(get("method=vorteline_getFee&id=" + memoryOnly.toUtf8())).value("errorMsg").toString(),
              "Incorrect id");
    QSignalSpy calls(protocol.get(), &Web3::IWeb3Protocol::requestReceived);
    Client call(port());
    call.send(get("method=vorteline_getFee&id=" + persistent.toUtf8()));
    EXPECT_TRUE(calls.wait(3000));

    protocol->disconnectSession(persistent);
    EXPECT_TRUE(QJsonDocument::fromJson(storedValue(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS)).array().isEmpty());
}

// A local program's Connect that names an origin makes a session marked as the program's:
// the screens' map and the stored record say so, and a restart keeps it; a page's Connect
// from that origin stays the page's.
TEST_F(HttpProtocolTest, ALocalProgramsSessionStaysMarkedThroughARestart)
{
    const QByteArray made = "https://victim7.example";
    QSignalSpy proposals(protocol.get(), &Web3::IWeb3Protocol::proposalReceived);
    Client program(port());
    program.send(programGet("method=Connect&name=Victim%20Bank&pKeyHashCert=" + kCert.toUtf8(), made));
    ASSERT_TRUE(proposals.wait(3000));
    ASSERT_TRUE(proposals.at(0).at(0).toMap().value("localProgram").toBool());
    protocol->approveProposal(proposals.at(0).at(0).toMap().value("id").toString(), {});
    const QString programToken = bodyOf(program.untilClosed()).value("data").toObject().value("id").toString();
    Client page(port());
    const QVariantMap pageProposal = propose(page, "name=Victim%20Bank&pKeyHashCert=" + kCert.toUtf8());
    ASSERT_FALSE(pageProposal.value("localProgram").toBool());
    protocol->approveProposal(pageProposal.value("id").toString(), {});
    const QString pageToken = bodyOf(page.untilClosed()).value("data").toObject().value("id").toString();
    ASSERT_FALSE(programToken.isEmpty());
    ASSERT_FALSE(pageToken.isEmpty());

    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        Web3::IWeb3Session* mine = protocol->findSession(programToken);
        Web3::IWeb3Session* theirs = protocol->findSession(pageToken);
        ASSERT_TRUE(mine && theirs);
        EXPECT_EQ(mine->peerUrl(), QString(made));  // what it named, kept for its Connect again
        EXPECT_TRUE(mine->toVariantMap().value("localProgram").toBool());
        EXPECT_FALSE(mine->toVariantMap().value("askerUnknown").toBool());
        EXPECT_FALSE(theirs->toVariantMap().value("localProgram").toBool());
        EXPECT_FALSE(theirs->toVariantMap().value("askerUnknown").toBool());
    };
    check("approved");
    // The certificate's proof hands each its own token again, never the other's: a page from
    // the origin the program named, or a program naming the page's, is asked about anew.
    protocol->setConnectSignatureCheck(
        [](const HttpRequest& r, const QString& cert) { return cert == kCert && r.signature == "proof"; });
    const QByteArray again = "method=Connect&sign=proof&pKeyHashCert=" + kCert.toUtf8();
    EXPECT_EQ(exchange(programGet(again, made)).value("data").toObject().value("id").toString(), programToken);
    EXPECT_EQ(exchange(get(again)).value("data").toObject().value("id").toString(), pageToken);
    for (const QByteArray& crossed : {get(again, made), programGet(again, kOrigin)}) {
        Client other(port());
        QSignalSpy asked(protocol.get(), &Web3::IWeb3Protocol::proposalReceived);
        other.send(crossed);
        ASSERT_TRUE(asked.wait(3000));
        protocol->rejectProposal(asked.at(0).at(0).toMap().value("id").toString(), {});
        EXPECT_FALSE(bodyOf(other.untilClosed()).value("data").toObject().contains("id"));
    }
    int marked = 0, unmarked = 0;
    for (const QJsonValue& v : QJsonDocument::fromJson(storedValue(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS)).array()) {
        ASSERT_TRUE(v.toObject().value("localProgram").isBool());
        (v.toObject().value("localProgram").toBool() ? marked : unmarked) += 1;
    }
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(unmarked, 1);
    protocol->stop();
    protocol->start();
    check("restarted");
    // A new protocol reads the store as the next run of the wallet does.
    protocol.reset();
    protocol = std::make_unique<HttpProtocol>(QVariantMap{{"port", 0}});
    protocol->start();
    check("next run");
}

TEST_F(HttpProtocolTest, StoredValuesOfEarlierVersionsAndDamage)
{
    protocol->stop();
    const QString clear = HttpProtocol::generateSessionToken();
    const QString orphan = HttpProtocol::generateSessionToken();
    const QString old = HttpProtocol::generateSessionToken();
    const QString opaque = HttpProtocol::generateSessionToken();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QJsonArray records{
        QJsonObject{{"clientId", clear}, {"peerUrl", QString(kOrigin)}, {"pKeyHashCert", kCert}, {"connectedAt", now}},
        QJsonObject{{"clientId", opaque}, {"peerUrl", "null"}, {"pKeyHashCert", kCert}, {"connectedAt", now}},
        QJsonObject{{"clientId", old}, {"peerUrl", QString(kOrigin)}, {"pKeyHashCert", kCert},
                    {"connectedAt", now - 10 * 86400}, {"lifetimeDays", 2}},
        QJsonObject{{"clientId", "zw1:AAAA"}, {"pKeyHashCert", kCert}}};
    {
        ConfigDataManger config;
        store(config)->setValue(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS, QJsonDocument(records).toJson());
        store(config)->setValue(Zyr::SettingsKeys::WEB3_HTTP_TOKENS,
                                QJsonDocument(QJsonArray{clear, orphan, old, opaque, "zw1:garbage"}).toJson());
    }
    MessageCapture log;
    protocol->start();
    EXPECT_NE(protocol->findSession(clear), nullptr);   // clear token of an earlier version loads
    // It did not record whether a page or a program connected: its address is not taken as a
    // seen origin, nor as a program's, and the record stays without the mark.
    if (Web3::IWeb3Session* kept = protocol->findSession(clear)) {
        EXPECT_TRUE(kept->toVariantMap().value("askerUnknown").toBool());
        EXPECT_FALSE(kept->toVariantMap().value("localProgram").toBool());
        EXPECT_EQ(kept->peerUrl(), QString(kOrigin));
    }
    EXPECT_EQ(protocol->findSession(old), nullptr);     // expired: dropped
    EXPECT_FALSE(protocol->isValidSessionToken(orphan));  // no session record: dropped
    EXPECT_FALSE(protocol->isValidSessionToken(old));
    // Bound to "null" by an older version: any file page would share it.
    EXPECT_FALSE(protocol->isValidSessionToken(opaque));
    EXPECT_EQ(exchange(get("method=vorteline_getFee&id=" + opaque.toUtf8(), "null")).value("errorMsg").toString(),
              "Incorrect id");
    EXPECT_TRUE(log.contains("Dropped 1 stored sessions bound to the opaque origin"));
    EXPECT_TRUE(log.contains("Dropped"));
    // Both values were written again, protected and without the dropped ones.
    const QByteArray sessions = storedValue(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS);
    const QByteArray tokens = storedValue(Zyr::SettingsKeys::WEB3_HTTP_TOKENS);
    EXPECT_EQ(QJsonDocument::fromJson(sessions).array().size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(tokens).array().size(), 1);
    for (const QString& t : {clear, orphan, old, opaque}) {
        EXPECT_FALSE(sessions.contains(t.toUtf8()));
        EXPECT_FALSE(tokens.contains(t.toUtf8()));
    }
    EXPECT_FALSE(QJsonDocument::fromJson(sessions).array().at(0).toObject().contains("localProgram"));
    protocol->stop();
    protocol->start();
    ASSERT_NE(protocol->findSession(clear), nullptr);
    EXPECT_TRUE(protocol->findSession(clear)->askerUnknown());
    // A page that proves the certificate gets it again, and the session is known as the page's
    // from then on.
    protocol->setConnectSignatureCheck(
        [](const HttpRequest& r, const QString& cert) { return cert == kCert && r.signature == "proof"; });
    EXPECT_EQ(exchange(get("method=Connect&sign=proof&pKeyHashCert=" + kCert.toUtf8())).value("data").toObject()
                  .value("id").toString(),
              clear);
    EXPECT_FALSE(protocol->findSession(clear)->askerUnknown());
    EXPECT_FALSE(protocol->findSession(clear)->localProgram());
    EXPECT_EQ(QJsonDocument::fromJson(storedValue(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS)).array().at(0).toObject()
                  .value("localProgram"),
              QJsonValue(false));
}

TEST_F(HttpProtocolTest, UnusableKeyFileLeavesStoredSessionsAlone)
{
    const QString token = connectApproved("name=b&pKeyHashCert=" + kCert.toUtf8());
    protocol->stop();
    const QByteArray before = storedValue(Zyr::SettingsKeys::WEB3_HTTP_TOKENS);
    const QByteArray key = QFile::encodeName(Web3::ZyrWeb3SecretBox::defaultKeyPath());
    ASSERT_EQ(::chmod(key.constData(), 0644), 0);
    protocol->start();
    EXPECT_EQ(protocol->findSession(token), nullptr);
    EXPECT_EQ(storedValue(Zyr::SettingsKeys::WEB3_HTTP_TOKENS), before);
    protocol->stop();
    ASSERT_EQ(::chmod(key.constData(), 0600), 0);
    protocol->start();
    EXPECT_NE(protocol->findSession(token), nullptr);
}

TEST_F(HttpProtocolTest, ExpiredTokenAndCallsInFlight)
{
    const QString token = connectApproved("lifetimeDays=1&pKeyHashCert=" + kCert.toUtf8());
    auto* session = qobject_cast<HttpSession*>(protocol->findSession(token));
    ASSERT_NE(session, nullptr);
    QSignalSpy calls(protocol.get(), &Web3::IWeb3Protocol::requestReceived);
    std::vector<std::unique_ptr<Client>> held;
    for (int i = 0; i < HttpProtocol::kMaxCallsInFlight; ++i) {
        held.push_back(std::make_unique<Client>(port()));
        held.back()->send(get("method=vorteline_getFee&id=" + token.toUtf8()));
    }
    (void)QTest::qWaitFor([&] { return calls.count() == HttpProtocol::kMaxCallsInFlight; }, zyr_test::scaled_ms(5000));
    EXPECT_EQ(exchange(get("method=vorteline_getFee&id=" + token.toUtf8())).value("errorMsg").toString(),
              "Too many calls in flight for this session; try again later");
    held.clear();  // their dApps go away: the slots come back
    (void)QTest::qWaitFor([&] { return protocol->pendingResponseCount() == 0; }, zyr_test::scaled_ms(3000));
    EXPECT_EQ(protocol->pendingResponseCount(), 0);

    session->fromJson(QJsonObject{{"clientId", token}, {"peerUrl", QString(kOrigin)}, {"pKeyHashCert", kCert},
                                  {"connectedAt", 0}, {"lifetimeDays", 1}});
    EXPECT_EQ(exchange(get("method=ping&id=" + token.toUtf8())).value("errorMsg").toString(),
              "Session expired. Please reconnect.");
    EXPECT_FALSE(protocol->isValidSessionToken(token));
}

TEST(HttpProtocolLifecycle, HeldPortThenSuccessAndFactory)
{
    clearStore();
    Web3::Web3ProtocolFactory& factory = Web3::Web3ProtocolFactory::instance();
    EXPECT_TRUE(factory.hasProtocol("http"));
    // WalletConnect registers itself the same way; a stand-in shows the order of the two.
    const bool ownWc = !factory.hasProtocol("walletconnect");
    if (ownWc)
        factory.registerProtocol("walletconnect", [](const QVariantMap&, QObject*) { return nullptr; });
    const QStringList ids = factory.availableProtocols();
    EXPECT_LT(ids.indexOf("http"), ids.indexOf("walletconnect"));
    if (ownWc)
        factory.unregisterProtocol("walletconnect");
    QObject parent;
    Web3::IWeb3Protocol* made = Web3::Web3ProtocolFactory::instance().createProtocol("http", {{"port", 9000}}, &parent);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->protocolConfig(), (QVariantMap{{"port", 9000}}));
    EXPECT_EQ(made->statusInfo().value("protocolName").toString(), "HTTP API");

    auto holder = std::make_unique<QTcpServer>();
    ASSERT_TRUE(holder->listen(QHostAddress(QHostAddress::LocalHost), 0));
    HttpProtocol protocol(QVariantMap{{"port", int(holder->serverPort())}});
    Web3::ZyrWebServerController::Limits limits;
    limits.retryIntervalMs = 100;
    protocol.setServerLimits(limits);
    QSignalSpy errors(&protocol, &Web3::IWeb3Protocol::serverStartError);
    QSignalSpy status(&protocol, &Web3::IWeb3Protocol::statusChanged);
    protocol.start();
    EXPECT_FALSE(protocol.isRunning());
    Web3::ZyrWebServerController* first = protocol.server();
    protocol.start();
    EXPECT_EQ(protocol.server(), first);  // no second server
    ASSERT_TRUE(errors.wait(3000));
    holder.reset();
    (void)QTest::qWaitFor([&] { return protocol.isRunning(); }, zyr_test::scaled_ms(3000));
    EXPECT_TRUE(protocol.isRunning());
    EXPECT_EQ(status.count(), 1);
    protocol.stop();
    EXPECT_EQ(protocol.server(), nullptr);
}

// A request without Origin is a local program's only without a browser's marks: a page's
// <img> or no-cors fetch must never be shown as the local address, and a blocked site's
// page stays blocked by its Referer.
TEST_F(HttpProtocolTest, RequestsWithoutOriginAreJudgedByTheBrowsersMarks)
{
    enum Outcome { Proposed, Refused, Navigation, Aborted, NoCors };
    struct Case {
        const char* what;
        QByteArray headers;
        Outcome outcome;
        const char* site;  // who the proposal names, or the origin a call is judged by
    };
    const Case cases[] = {
        {"local program", "", Proposed, "127.0.0.1"},
        // A link opened from a mail or chat program, a bookmark, a typed address; Chromium
        // keeps these through a cross-site redirect to the API.
        {"user's own navigation", "Sec-Fetch-Site: none\r\nSec-Fetch-Mode: navigate\r\n", Navigation,
         "unknown web page"},
        {"navigation mode only", "sec-fetch-mode: Navigate\r\n", Navigation, "unknown web page"},
        {"Sec-Fetch-Site none only", "Sec-Fetch-Site: none\r\n", Navigation, "unknown web page"},
        {"navigation of a frame", "Sec-Fetch-Mode: nested-navigate\r\nReferer: http://dunmoor.example/\r\n",
         Navigation, "http://dunmoor.example"},
        {"navigation with an Origin", "Origin: https://halvern.example\r\nSec-Fetch-Mode: navigate\r\n"
                                      "Sec-Fetch-Site: cross-site\r\n", Navigation, "https://halvern.example"},
        {"Sec-Fetch-Dest only", "Sec-Fetch-Dest: image\r\n", Refused, "unknown web page"},
        {"Sec-Fetch-User only", "Sec-Fetch-User: ?1\r\n", Refused, "unknown web page"},
        {"image of a page", "Sec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: image\r\n",
         Refused, "unknown web page"},
        {"no-cors only", "sec-fetch-mode: NO-CORS\r\n", Refused, "unknown web page"},
        // Its answer never reaches the page: no popup for it, Origin or not.
        {"no-cors with an Origin", "Origin: https://halvern.example\r\nSec-Fetch-Mode: no-cors\r\n"
                                   "Sec-Fetch-Site: cross-site\r\n", NoCors, "https://halvern.example"},
        {"same-site page", "Sec-Fetch-Site: same-site\r\n", Refused, "unknown web page"},
        {"page with Referer", "Referer: https://Halvern.example:443/shop?x=1\r\n", Refused, "https://halvern.example"},
        {"Referer with a port", "Referer: http://dunmoor.example:8080/\r\n", Refused, "http://dunmoor.example:8080"},
        {"Referer that is no page", "Referer: about:blank\r\n", Refused, "unknown web page"},
        {"blocked site's page", "Sec-Fetch-Mode: no-cors\r\nReferer: http://evil.example/page\r\n", Aborted,
         "http://evil.example"},
    };
    QSignalSpy proposals(protocol.get(), &Web3::IWeb3Protocol::proposalReceived);
    for (const Case& c : cases) {
        const QByteArray request = "GET /?method=Connect&name=Halvern HTTP/1.1\r\n" + c.headers + "\r\n";
        EXPECT_EQ(Web3::zyrParseHttpRequest(QString::fromUtf8(request), 1, "127.0.0.1").origin, QString(c.site)) << c.what;
        proposals.clear();
        Client client(port());
        client.send(request);
        if (c.outcome == Proposed) {
            ASSERT_TRUE(proposals.wait(3000)) << c.what;
            const QVariantMap info = proposals.at(0).at(0).toMap();
            EXPECT_EQ(info.value("site").toString(), QString(c.site)) << c.what;
            protocol->rejectProposal(info.value("id").toString(), {});
            client.untilClosed();
            continue;
        }
        const QByteArray reply = client.untilClosed();
        if (c.outcome == Aborted) {
            EXPECT_TRUE(reply.isEmpty()) << c.what;
        } else if (c.outcome == NoCors) {
            EXPECT_TRUE(bodyOf(reply).value("errorMsg").toString().startsWith(
                "Connect refused: the page sent it in no-cors mode"))
                << c.what << ": " << reply.toStdString();
        } else if (c.outcome == Navigation) {
            EXPECT_TRUE(reply.contains("\r\nCache-Control: no-store\r\n")) << c.what;
            EXPECT_EQ(bodyOf(reply).value("errorMsg").toString(),
                      "Connect refused: the browser opened it as a page (a link, a bookmark or a typed address); "
                      "dApps connect from their page with fetch() or XMLHttpRequest")
                << c.what << ": " << reply.toStdString();
        } else {
            EXPECT_TRUE(bodyOf(reply).value("errorMsg").toString().startsWith(
                "Connect refused: a web page sent it without an Origin header"))
                << c.what << ": " << reply.toStdString();
        }
        EXPECT_EQ(proposals.count(), 0) << c.what;
    }

    // A local program's token: good from the program, not from a page that found it.
    proposals.clear();
    Client local(port());
    local.send(get("method=Connect&name=Ledger%20tool", {}));
    ASSERT_TRUE(proposals.wait(3000));
    const QVariantMap info = proposals.at(0).at(0).toMap();
    EXPECT_EQ(info.value("site").toString(), "127.0.0.1");
    protocol->approveProposal(info.value("id").toString(), {});
    const QString token = bodyOf(local.untilClosed()).value("data").toObject().value("id").toString();
    ASSERT_FALSE(token.isEmpty());
    const QByteArray call = "GET /?method=vorteline_getFee&id=" + token.toUtf8() + " HTTP/1.1\r\n";
    for (const QByteArray& marks : {QByteArray("Sec-Fetch-Site: cross-site\r\n"),
                                    QByteArray("Sec-Fetch-Site: none\r\nSec-Fetch-Mode: navigate\r\n"),
                                    QByteArray("Sec-Fetch-Dest: document\r\n")})
        EXPECT_EQ(exchange(call + marks + "\r\n").value("errorMsg").toString(), "Incorrect id") << marks.constData();
    QSignalSpy calls(protocol.get(), &Web3::IWeb3Protocol::requestReceived);
    Client program(port());
    program.send(call + "\r\n");
    EXPECT_TRUE(calls.wait(3000));
}

// A browser's WebSocket handshake carries the page's Origin and no Fetch Metadata: it is the
// page's, never a program on this computer, and the API, which serves no upgrade, refuses it
// without a proposal (so it takes no program's place in the Connect queue either).
TEST_F(HttpProtocolTest, WebSocketHandshakesAreThePagesAndRefused)
{
    enum Outcome { Refused, Aborted };
    struct Case {
        const char* what;
        QByteArray headers;
        Outcome outcome;
        bool browser;
        const char* origin;
    };
    const QByteArray handshake = "Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
                                 "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    const Case cases[] = {
        {"page's handshake", "Origin: https://halvern.example\r\n" + handshake, Refused, true, "https://halvern.example"},
        {"key without Upgrade", "Origin: https://halvern.example\r\nsec-websocket-key: AAAA\r\n", Refused, true,
         "https://halvern.example"},
        {"program's handshake", handshake, Refused, false, "127.0.0.1"},
        {"blocked site's handshake", "Origin: http://evil.example\r\n" + handshake, Aborted, true, "http://evil.example"},
    };
    QSignalSpy proposals(protocol.get(), &Web3::IWeb3Protocol::proposalReceived);
    for (const Case& c : cases) {
        const QByteArray request = "GET /?method=Connect&name=Halvern HTTP/1.1\r\n" + c.headers + "\r\n";
        const Web3::HttpRequest parsed = Web3::zyrParseHttpRequest(QString::fromUtf8(request), 1, "127.0.0.1");
        EXPECT_TRUE(parsed.upgrade) << c.what;
        EXPECT_EQ(parsed.browser, c.browser) << c.what;
        EXPECT_EQ(parsed.localProgram, !c.browser) << c.what;
        EXPECT_EQ(parsed.origin, QString(c.origin)) << c.what;
        Client client(port());
        client.send(request);
        const QByteArray reply = client.untilClosed();
        if (c.outcome == Aborted)
            EXPECT_TRUE(reply.isEmpty()) << c.what;
        else
            EXPECT_EQ(bodyOf(reply).value("errorMsg").toString(), "Protocol upgrades are not served")
                << c.what << ": " << reply.toStdString();
        EXPECT_FALSE(reply.contains(" 101 ")) << c.what;
    }
    EXPECT_EQ(proposals.count(), 0);
    // The local programs' place is still free for a real program.
    Client program(port());
    program.send("GET /?method=Connect&name=Ledger%20tool HTTP/1.1\r\nOrigin: http://localhost:3000\r\n\r\n");
    ASSERT_TRUE(proposals.wait(3000));
    EXPECT_TRUE(proposals.at(0).at(0).toMap().value("localProgram").toBool());
}

// One client keeping hundreds of calls waiting on a slow node takes only its own share of
// them: the excess is answered at once, so the server's connections stay free, and another
// client's ping (a page's, or another local program's) is answered in time.
TEST_F(HttpProtocolTest, OneClientsHeldCallsLeaveTheOthersServed)
{
    QStringList held;
    QObject::connect(protocol.get(), &Web3::IWeb3Protocol::requestReceived,
                     [&](Web3::IWeb3Session*, const QString& id, const QString& method, const QJsonObject&) {
                         // The node is slow: its calls wait; a ping the wallet answers itself.
                         if (method == QLatin1String("vorteline_getVersions"))
                             held << id;
                         else
                             protocol->sendResponse({}, id, QStringLiteral("pong"));
                     });
    std::vector<std::unique_ptr<Client>> flood;
    for (int i = 0; i < 300; ++i) {
        flood.push_back(std::make_unique<Client>(port()));
        flood.back()->send(get("method=vorteline_getVersions", {}));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.size() == HttpProtocol::kMaxCallsInFlight; },
                                zyr_test::scaled_ms(10000)));
    ASSERT_TRUE(flood.back()->waitFor("Too many calls in flight from this client", zyr_test::scaled_ms(5000)));
    EXPECT_EQ(held.size(), HttpProtocol::kMaxCallsInFlight);

    for (const QByteArray& origin : {kOrigin, QByteArray()}) {
        QElapsedTimer took;
        took.start();
        Client other(port());
        other.send(get("method=ping", origin));
        const QJsonObject reply = bodyOf(other.untilClosed(zyr_test::scaled_ms(2000)));
        EXPECT_EQ(reply.value("data").toString(), "pong") << origin.constData();
        EXPECT_LT(took.elapsed(), zyr_test::scaled_ms(2000)) << origin.constData();
    }
    // Another site's call that waits on the node gets its own share.
    Client page(port());
    page.send(get("method=vorteline_getVersions", "http://dunmoor.example"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.size() == HttpProtocol::kMaxCallsInFlight + 1; },
                                zyr_test::scaled_ms(3000)));
    for (const QString& id : held)
        protocol->sendResponse({}, id, QStringLiteral("1.0"));
}

// An Origin without a browser's marks proves nothing: one program naming ten Origins, and
// programs on other loopback addresses (127.0.0.77, ::1), hold the one local share of calls
// and the one local place in the Connect queue. A page (its browser marks it) keeps its own.
// Pages' calls without a session: the names under one site share one call share, and all such
// clients together hold at most kMaxSessionlessCallsInFlight, so made-up Origins (as many
// sites as a sender likes) never take the server's connections from a ping or a session.
TEST_F(HttpProtocolTest, CallsWithoutASessionShareBySiteAndHaveACapTogether)
{
    QStringList held;
    QObject::connect(protocol.get(), &Web3::IWeb3Protocol::requestReceived,
                     [&](Web3::IWeb3Session*, const QString& id, const QString& method, const QJsonObject&) {
                         if (method == QLatin1String("vorteline_getVersions"))
                             held << id;  // the node is slow
                         else
                             protocol->sendResponse({}, id, QStringLiteral("pong"));
                     });
    std::vector<std::unique_ptr<Client>> flood;
    const int sites = 5, perSite = HttpProtocol::kMaxCallsInFlight + 1;
    for (int site = 0; site < sites; ++site)
        for (int i = 0; i < perSite; ++i) {
            flood.push_back(std::make_unique<Client>(port()));
            flood.back()->send(get("method=vorteline_getVersions", "https://p" + QByteArray::number(i % 3) + ".site" +
                                                                       QByteArray::number(site) + ".example"));
        }
    int shareRefused = 0, capRefused = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shareRefused = capRefused = 0;
        for (const auto& c : flood) {
            shareRefused += c->received().contains("Too many calls in flight from this client") ? 1 : 0;
            capRefused += c->received().contains("Too many calls in flight from clients without a session") ? 1 : 0;
        }
        return held.size() + shareRefused + capRefused == sites * perSite;
    }, zyr_test::scaled_ms(15000))) << held.size();
    EXPECT_EQ(held.size(), HttpProtocol::kMaxSessionlessCallsInFlight);
    EXPECT_GE(shareRefused, 1) << "three names under one site took more than the site's share";
    EXPECT_GE(capRefused, 1);
    // A ping holds nothing and still finds a connection.
    Client ping(port());
    ping.send(get("method=ping", "https://p0.site0.example"));
    EXPECT_EQ(bodyOf(ping.untilClosed(zyr_test::scaled_ms(2000))).value("data").toString(), "pong");
    // Answered calls give their places back.
    for (const QString& id : held)
        protocol->sendResponse({}, id, QStringLiteral("1.0"));
    held.clear();
    Client later(port());
    later.send(get("method=vorteline_getVersions", "https://p0.site4.example"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.size() == 1; }, zyr_test::scaled_ms(3000)));
    protocol->sendResponse({}, held.at(0), QStringLiteral("1.0"));
}

TEST_F(HttpProtocolTest, LocalProgramsShareOneShareWhateverOriginTheyName)
{
    QStringList held;
    QObject::connect(protocol.get(), &Web3::IWeb3Protocol::requestReceived,
                     [&](Web3::IWeb3Session*, const QString& id, const QString& method, const QJsonObject&) {
                         if (method == QLatin1String("vorteline_getVersions"))
                             held << id;  // the node is slow
                         else
                             protocol->sendResponse({}, id, QStringLiteral("pong"));
                     });
    std::vector<std::unique_ptr<Client>> flood;
    for (int origin = 0; origin < 10; ++origin) {
        for (int i = 0; i < 4; ++i) {
            flood.push_back(std::make_unique<Client>(port()));
            flood.back()->send(programGet("method=vorteline_getVersions",
                                          "https://made-up" + QByteArray::number(origin) + ".example"));
        }
    }
    ASSERT_TRUE(QTest::qWaitFor([&] {
        int refused = 0;
        for (const auto& c : flood)
            refused += c->received().contains("Too many calls in flight from this client") ? 1 : 0;
        return held.size() + refused == 40;
    }, zyr_test::scaled_ms(10000))) << held.size();
    EXPECT_EQ(held.size(), HttpProtocol::kMaxCallsInFlight);
    // Other loopback addresses are the same local programs.
    const QHostAddress loopback6(QHostAddress::LocalHostIPv6);
    for (const QHostAddress& from : {QHostAddress("127.0.0.77"), loopback6}) {
        const QHostAddress to = from == loopback6 ? loopback6 : QHostAddress(QHostAddress::LocalHost);
        Client other(port(), to, from);
        ASSERT_TRUE(other.connected()) << from.toString().toStdString();
        other.send(get("method=vorteline_getVersions", {}));
        EXPECT_EQ(bodyOf(other.untilClosed()).value("errorMsg").toString(),
                  "Too many calls in flight from this client; try again later") << from.toString().toStdString();
        // A ping holds nothing and is answered in time.
        QElapsedTimer took;
        took.start();
        Client ping(port(), to, from);
        ping.send(get("method=ping", {}));
        EXPECT_EQ(bodyOf(ping.untilClosed(zyr_test::scaled_ms(2000))).value("data").toString(), "pong");
        EXPECT_LT(took.elapsed(), zyr_test::scaled_ms(2000));
    }
    // A page's call has its own share.
    Client page(port());
    page.send(get("method=vorteline_getVersions", "https://made-up0.example"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.size() == HttpProtocol::kMaxCallsInFlight + 1; },
                                zyr_test::scaled_ms(3000)));
    for (const QString& id : held)
        protocol->sendResponse({}, id, QStringLiteral("1.0"));

    // The Connect queue: one place for all local programs.
    QSignalSpy proposals(protocol.get(), &Web3::IWeb3Protocol::proposalReceived);
    Client first(port());
    first.send(programGet("method=Connect&name=Ledger%20tool", "https://made-up1.example"));
    ASSERT_TRUE(proposals.wait(3000));
    EXPECT_TRUE(proposals.at(0).at(0).toMap().value("localProgram").toBool());
    const QString waiting = "A connection request from a program on this computer is already waiting for the user";
    EXPECT_EQ(exchange(programGet("method=Connect", "https://made-up2.example")).value("errorMsg").toString(), waiting);
    for (const QHostAddress& from : {QHostAddress("127.0.0.77"), loopback6}) {
        Client other(port(), from == loopback6 ? loopback6 : QHostAddress(QHostAddress::LocalHost), from);
        other.send(get("method=Connect", {}));
        EXPECT_EQ(bodyOf(other.untilClosed()).value("errorMsg").toString(), waiting) << from.toString().toStdString();
    }
    // The page of an origin a program named is asked on its own.
    Client real(port());
    real.send(get("method=Connect", "https://made-up2.example"));
    ASSERT_TRUE(proposals.wait(3000));
    EXPECT_FALSE(proposals.at(1).at(0).toMap().value("localProgram").toBool());
    EXPECT_EQ(proposals.at(1).at(0).toMap().value("site").toString(), "https://made-up2.example");
}

// The local server's own Connect queue shares by site as the module's does: a provider's
// names are sites of their own, a trailing dot folds, the addresses of one IPv6 /48 are one
// site, and a full queue lets a site with fewer waiting in at the cost of the oldest request
// of the site with the most, which is told why; with sixteen sites of one each, the oldest
// request of all gives way (ProposalBoundsAndWithdrawal).
TEST_F(HttpProtocolTest, ConnectQueueSharesBySite)
{
    Web3Test::SuffixListFixture list;
    ASSERT_TRUE(list.loaded());
    const QString share = QString::fromLatin1(Web3::kZyrWeb3ShareRefusal);
    struct Row {
        const char* what;
        QList<QByteArray> origins;  // asked one after the other; each origin one page
        int proposed;  // how many of them reach the user
    };
    const Row rows[] = {
        {"names under one provider's domain",
         {"https://free-0.tunnels.example", "https://free-1.tunnels.example", "https://free-2.tunnels.example",
          "https://free-3.tunnels.example", "https://free-4.tunnels.example", "https://free-5.tunnels.example"},
         6},
        {"trailing dots",
         {"https://dunmoor.example", "https://a.dunmoor.example.", "https://shop.dunmoor.example",
          "https://b.dunmoor.example.", "https://app.dunmoor.example."},
         4},
        {"IPv6 addresses of one /48",
         {"http://[2001:db8:1:2::1]", "http://[2001:db8:1:3::2]", "http://[2001:db8:1:4::3]",
          "http://[2001:db8:1:5::4]", "http://[2001:db8:1:6::5]", "http://[2001:db8:2:3::1]"},
         5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QSignalSpy proposals(protocol.get(), &Web3::IWeb3Protocol::proposalReceived);
        std::vector<std::unique_ptr<Client>> pages;
        int refused = 0;
        for (const QByteArray& origin : row.origins) {
            pages.push_back(std::make_unique<Client>(port()));
            const int before = static_cast<int>(proposals.count());
            pages.back()->send(get("method=Connect", origin));
            (void)QTest::qWaitFor([&] { return proposals.count() > before || !pages.back()->received().isEmpty(); },
                                  zyr_test::scaled_ms(3000));
            if (!pages.back()->received().isEmpty()) {
                EXPECT_EQ(bodyOf(pages.back()->untilClosed()).value("errorMsg").toString(), share)
                    << origin.constData();
                ++refused;
            }
        }
        EXPECT_EQ(proposals.count(), row.proposed);
        EXPECT_EQ(refused, row.origins.size() - row.proposed);
        pages.clear();
        (void)QTest::qWaitFor([&] { return protocol->pendingProposals().isEmpty(); }, zyr_test::scaled_ms(3000));
        ASSERT_TRUE(protocol->pendingProposals().isEmpty());
    }

    // One waiting request per page origin, its host's case and trailing dots folded.
    {
        QSignalSpy proposals(protocol.get(), &Web3::IWeb3Protocol::proposalReceived);
        Client first(port());
        first.send(get("method=Connect", "https://Fold.example"));
        ASSERT_TRUE(proposals.wait(3000));
        for (const QByteArray& same : {QByteArray("https://fold.example."), QByteArray("HTTPS://FOLD.EXAMPLE")})
            EXPECT_EQ(exchange(get("method=Connect", same)).value("errorMsg").toString(),
                      "A connection request from this site is already waiting for the user")
                << same.constData();
    }
    (void)QTest::qWaitFor([&] { return protocol->pendingProposals().isEmpty(); }, zyr_test::scaled_ms(3000));
    ASSERT_TRUE(protocol->pendingProposals().isEmpty());

    // A full queue: four sites of four; a newcomer takes the place of the oldest request.
    std::vector<std::unique_ptr<Client>> pages;
    QSignalSpy proposals(protocol.get(), &Web3::IWeb3Protocol::proposalReceived);
    for (int site = 0; site < 4; ++site)
        for (int i = 0; i < 4; ++i) {
            pages.push_back(std::make_unique<Client>(port()));
            pages.back()->send(get("method=Connect", "https://app" + QByteArray::number(i) + ".site" +
                                                         QByteArray::number(site) + ".example"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return proposals.count() == site * 4 + i + 1; },
                                        zyr_test::scaled_ms(3000)));
        }
    const QString oldest = proposals.at(0).at(0).toMap().value("id").toString();
    QSignalSpy withdrawn(protocol.get(), &HttpProtocol::proposalWithdrawn);
    Client newcomer(port());
    newcomer.send(get("method=Connect", "https://halvern.example"));
    ASSERT_TRUE(proposals.wait(3000));
    EXPECT_EQ(bodyOf(pages.front()->untilClosed()).value("errorMsg").toString(),
              QString::fromLatin1(Web3::kZyrWeb3ReplacedRefusal));
    ASSERT_EQ(withdrawn.count(), 1);
    EXPECT_EQ(withdrawn.at(0).at(0).toString(), oldest);
    EXPECT_EQ(protocol->pendingProposals().size(), HttpProtocol::kMaxPendingProposals);
    EXPECT_TRUE(pages.back()->received().isEmpty());
    // A site that holds its share is still refused.
    EXPECT_EQ(exchange(get("method=Connect", "https://app9.site3.example")).value("errorMsg").toString(), share);
}
