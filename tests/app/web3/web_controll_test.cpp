// The older command front over a real server on a free port: its fixed replies, one answer
// per connection, connection ids and the block list.
#include "app/web3/zyr_web_controll.h"
#include "web3_test_util.h"
#include "tests/support/zyr_test_time.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using Web3Test::Client;

Web3::ZyrWebServerController::Limits freePort()
{
    Web3::ZyrWebServerController::Limits limits;
    // Port 0 lets the system pick a free port, so tests must read the real one from
    // front.server()->port().
    limits.port = 0;
    limits.retryIntervalMs = 100;
    return limits;
}

QByteArray bodyOf(const QByteArray& reply)
{
    // The blank line ends the head, and its four bytes are skipped. A reply without one gives an
    // empty array, the same as a reply with an empty body.
    const qsizetype at = reply.indexOf("\r\n\r\n");
    return at < 0 ? QByteArray() : reply.mid(at + 4);
}

TEST(ZyrWebControllTest, FixedRepliesByRequestForm)
{
    ZyrWebControll front(freePort(), nullptr);
    ASSERT_TRUE(front.server()->isStarted());
    struct Case {
        const char* request;
        const char* status;
        const char* errorMsg;
        const char* data;  // null: an empty body
    } cases[] = {
        {"GET /index.html HTTP/1.1\r\n\r\n", "bad", "Invalid reqeust", ""},
        {"GET /? HTTP/1.1\r\n\r\n", "ok", "", "Empty request. That is all right. I am here."},
        {"GET /?wallet=alpha HTTP/1.1\r\n\r\n", "bad", "", "You must specify the method"},
        {"GET /?method=GetWallets&id=0x12 HTTP/1.1\r\n\r\n", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Each request needs its own connection: the server closes it after the answer, which is
        // what untilClosed() waits for.
        Client client(front.server()->port());
        client.send(c.request);
        const QByteArray reply = client.untilClosed();
        // Refusals also travel as HTTP 200; only the JSON status tells "bad" from "ok".
        ASSERT_TRUE(reply.startsWith("HTTP/1.1 200")) << c.request;
        // A null status marks the row that expects an empty body; leaving here keeps its null
        // texts out of the comparisons below.
        if (!c.status) {
            EXPECT_TRUE(bodyOf(reply).isEmpty()) << reply.constData();
            EXPECT_TRUE(reply.contains("Content-Length: 0")) << reply.constData();
            continue;
        }
        const QJsonObject o = QJsonDocument::fromJson(bodyOf(reply)).object();
        // A missing field reads as an empty string, so an expected "" matches both an absent and
        // an empty one.
        EXPECT_EQ(o.value("status").toString(), c.status) << c.request;
        EXPECT_EQ(o.value("errorMsg").toString(), c.errorMsg) << c.request;
        EXPECT_EQ(o.value("data").toString(), c.data) << c.request;
    }
}

TEST(ZyrWebControllTest, AcceptAnswersOnceWithAFreshTokenAndDenialIsBad)
{
    ZyrWebControll front(freePort(), nullptr);
    // The front answers every request at once; to hold one for the user, its own handler
    // is taken off and the test keeps the index.
    QObject::disconnect(front.server(), &Web3::ZyrWebServerController::rcvClientRequest, &front, nullptr);
    // -1 means no request has arrived yet; the waits below rely on real indexes being 0 or more.
    int held = -1;
    QObject::connect(front.server(), &Web3::ZyrWebServerController::rcvClientRequest, [&](const QString&, int i) { held = i; });
    Client second(front.server()->port());
    second.send("GET /?method=Connect HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return held >= 0; }, zyr_test::scaled_ms(3000)));
    front.rcvAccept(true, held);
    // Accepting the same index twice must not issue a second id; the one-element issuedIds() check
    // below would fail if it did.
    front.rcvAccept(true, held);
    const QJsonObject o = QJsonDocument::fromJson(bodyOf(second.untilClosed())).object();
    EXPECT_EQ(o.value("status").toString(), "ok");
    const QString id = o.value("data").toObject().value("id").toString();
    // "0x" and 64 uppercase hex digits, that is 32 bytes.
    EXPECT_TRUE(QRegularExpression("^0x[0-9A-F]{64}$").match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(front.issuedIds(), QStringList{id});
    EXPECT_NE(ZyrWebControll::getNewId(), ZyrWebControll::getNewId());

    // Without this reset the next wait would pass at once on the first request's index.
    held = -1;
    Client denied(front.server()->port());
    denied.send("GET /?method=Connect HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return held >= 0; }, zyr_test::scaled_ms(3000)));
    front.rcvAccept(false, held);
    const QJsonObject no = QJsonDocument::fromJson(bodyOf(denied.untilClosed())).object();
    EXPECT_EQ(no.value("status").toString(), "bad");
    EXPECT_EQ(no.value("errorMsg").toString(), "Connection denied.");
    // Still the one id from the accepted request: neither the denial nor the direct getNewId()
    // calls added to the list.
    EXPECT_EQ(front.issuedIds().size(), 1);

    // Losing the frontend drops every id issued so far.
    front.rcvFrontendConnectStatus(false);
    EXPECT_TRUE(front.issuedIds().isEmpty());
}

TEST(ZyrWebControllTest, BlockListKeepsEmptyEntriesAndNodeStatusFollowsTheState)
{
    ZyrWebControll front(freePort(), nullptr);
    // Splits into "a", "" and "b", so an empty name counts as blocked; matching is case-sensitive.
    front.parseBlockList("a;;b");
    EXPECT_TRUE(front.isBlocked(""));
    EXPECT_TRUE(front.isBlocked("b"));
    EXPECT_FALSE(front.isBlocked("B"));
    EXPECT_EQ(front.nodeStatus(), "Service Initialization");
    // 3 and 2 have texts of their own, while 7 falls to "Offline". Only the first entry spells out
    // std::pair, and the others take their type from it.
    for (const auto& [state, text] : {std::pair{3, "Online"}, {2, "Connecting"}, {7, "Offline"}}) {
        front.rcvNodeStatus(QVariantMap{{"connect_state", state}});
        EXPECT_EQ(front.nodeStatus(), text);
        // The command controller must follow the front's status at each step.
        EXPECT_EQ(front.commandController()->nodeStatus(), text);
    }
    // A map without connect_state is accepted and leaves the status at "Offline".
    front.rcvNodeStatus(QVariantMap{});
    EXPECT_EQ(front.nodeStatus(), "Offline");
}

}  // namespace
