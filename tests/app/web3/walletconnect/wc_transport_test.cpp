// The WebSocket client and the relay transport, against the relay stand-in (TLS with a
// certificate the test trusts) and against a closed loopback port.
#include "app/web3/walletconnect/zyr_wc_transport.h"
#include "app/web3/walletconnect/zyr_ws_client.h"
#include "app_test_util.h"
#include "tests/fakenode/fakerelay_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace Web3;
using ZyrWebSocket::ZyrWsClient;

namespace {

// Shared by the tests that open or inspect a relay address; the log checks search for its first
// six characters, so a log line that holds even a shortened form of it fails.
const QString kProjectId = QStringLiteral("5b0c19fe2d6a04c7f3e91b58d02a6cf4");
// Nothing is expected to listen on port 1 of the loopback, so attempts fail by refusal without
// leaving the machine.
const QString kClosedPort = QStringLiteral("ws://127.0.0.1:1");

// Runs the pending reconnect at once instead of waiting for its timer.
void s_fireReconnect(ZyrWsClient& c)
{
    // The slot is called by name through the meta-object, so a renamed slot shows up at run time
    // and not at compile time. The direct connection runs it before this function returns.
    QMetaObject::invokeMethod(&c, "onReconnectTimeout", Qt::DirectConnection);
}

// The delays the client schedules while every attempt fails, until it gives up.
QList<int> s_reconnectSchedule(ZyrWsClient& c, int limit)
{
    QList<int> delays;
    // The limit ends the loop for a client that goes on retrying. Callers pass more than they
    // expect (10 for 5 delays, 20 for 10), so a list shorter than the limit shows that the client
    // stopped by itself.
    for (int i = 0; i < limit; ++i) {
        // A positive value means that a retry is scheduled. The attempt fails asynchronously, so
        // the wait runs the event loop, and its running out is taken as the client having given
        // up.
        if (!QTest::qWaitFor([&] { return c.pendingReconnectDelay() > 0; }, zyr_test::scaled_ms(3000)))
            break;
        // Noted before the retry is fired, because the next turn of the loop waits for the delay
        // that follows the new failure.
        delays << c.pendingReconnectDelay();
        s_fireReconnect(c);
    }
    return delays;
}

QString s_topic(char c)
{
    // 64 characters is the length of a 32-byte topic written in hex. One repeated letter per topic
    // keeps topics distinct and easy to find in records and logs.
    return QString(64, QLatin1Char(c));
}

}  // namespace

TEST(WcWsClient, RefusesEmptyAndInvalidUrls)
{
    ZyrWsClient c;
    QSignalSpy errors(&c, &ZyrWsClient::errorOccurred);
    QSignalSpy states(&c, &ZyrWsClient::stateChanged);
    // An empty argument stands for the address the client already has from its configuration or an
    // earlier connect. This client has neither, so the call fails before any state change.
    c.connect(QString());
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("Connection URL is empty"));
    EXPECT_EQ(states.count(), 0);

    // The bracket of the IPv6 host is not closed, so the address cannot be parsed. Unlike the
    // empty one, this failure passes through Connecting and back to Disconnected, and both signals
    // have arrived when connect returns.
    c.connect(QStringLiteral("wss://[::1"));
    ASSERT_EQ(errors.count(), 2);
    EXPECT_EQ(errors.at(1).at(0).toString(), QStringLiteral("Invalid WebSocket URL"));
    ASSERT_EQ(states.count(), 2);
    EXPECT_EQ(states.at(0).at(0).value<ZyrWebSocket::ConnectionState>(), ZyrWebSocket::Connecting);
    EXPECT_EQ(states.at(1).at(0).value<ZyrWebSocket::ConnectionState>(), ZyrWebSocket::Disconnected);
    // -1 means that no retry is pending: an address that cannot be parsed is not tried again.
    EXPECT_EQ(c.pendingReconnectDelay(), -1);
}

TEST(WcWsClient, RefusingPeerBacksOffThenGivesUp)
{
    // Set up before the client, so that the lines logged during the first connect are among those
    // searched below.
    MessageCapture log;
    ZyrWsClient c;
    // The query holds a marker word that must not turn up in any log line, retries included.
    c.connect(kClosedPort + QStringLiteral("/path?token=SECRETQUERY"));
    EXPECT_FALSE(c.sendTextMessage(QStringLiteral("early")));  // still connecting
    // The delay doubles from 2000 up to a ceiling: 2000, 4000, 8000, 16000, and then 30000 in
    // place of 32000. After these five retries the client stops.
    EXPECT_EQ(s_reconnectSchedule(c, 10), (QList<int>{2000, 4000, 8000, 16000, 30000}));
    // Gives the event loop time in which a late retry could still be scheduled, so that the -1
    // below means the end and not a gap between attempts.
    QTest::qWait(300);
    EXPECT_EQ(c.pendingReconnectDelay(), -1);
    EXPECT_TRUE(log.contains("Cannot send: not connected"));
    bool sawConnecting = false;
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.contains(QStringLiteral("SECRETQUERY"))) << line.toStdString();
        if (line.contains(QStringLiteral("Connecting to:"))) {
            sawConnecting = true;
            // "Connecting to:" has 14 characters and the space after it makes 15, so what is
            // measured is the logged address alone, which may take up to 80 characters.
            EXPECT_LE(line.size() - line.indexOf(QStringLiteral("Connecting to:")) - 15, 80);
        }
    }
    // Without this the checks in the loop would pass on a log that has no such line.
    EXPECT_TRUE(sawConnecting);
    // A later connect that also fails schedules nothing until a connection completes.
    c.connect(QString());
    // The refusal arrives through the event loop, so the pending delay says something only after
    // the attempt has had time to fail.
    QTest::qWait(500);
    EXPECT_EQ(c.pendingReconnectDelay(), -1);
}

TEST(WcWsClient, DisconnectClosesNormallyAndReconnects)
{
    ZyrFakeRelay relay;
    ZyrWebSocket::ClientConfig cfg;
    cfg.url = relay.url();
    ZyrWsClient c(cfg);
    // The empty argument makes the client use the address from its configuration.
    c.connect(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.isConnected(); }, zyr_test::scaled_ms(10000)));
    EXPECT_TRUE(c.sendTextMessage(QStringLiteral("{\"hello\":1}")));
    // False leaves reconnecting enabled, so the client closes the link and then schedules a retry
    // with the first delay, 2000.
    c.disconnect(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.pendingReconnectDelay() == 2000; }, zyr_test::scaled_ms(5000)));
    // Polled, because the relay may record the close frame later than the client reports its own
    // side as closed. 1000 is the WebSocket code for a normal closure.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (const QJsonValue& r : relay.records())
            if (r.toObject().value("close").toInt() == 1000)
                return true;
        return false;
    }, zyr_test::scaled_ms(5000)));
    s_fireReconnect(c);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.isConnected(); }, zyr_test::scaled_ms(10000)));
    // True turns reconnecting off, so no delay may be pending once the state is Disconnected, even
    // after a few more turns of the event loop.
    c.disconnect(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.state() == ZyrWebSocket::Disconnected; }, zyr_test::scaled_ms(5000)));
    QTest::qWait(100);
    EXPECT_EQ(c.pendingReconnectDelay(), -1);
}

TEST(WcTransport, RetryScheduleAndRefusedRelayAddresses)
{
    WcTransport t(kProjectId, kClosedPort, nullptr);
    t.connect(QString());
    // The transport is itself a client and follows the same doubling and ceiling, but goes on for
    // ten retries where a client with the default configuration stops after five.
    EXPECT_EQ(s_reconnectSchedule(t, 20),
              (QList<int>{2000, 4000, 8000, 16000, 30000, 30000, 30000, 30000, 30000, 30000}));

    MessageCapture log;
    // The first address has an accepted scheme but a host that is not loopback, the second is
    // loopback but has the wrong scheme. An unencrypted ws address on loopback is accepted, as the
    // schedule above shows.
    for (const char* url : {"ws://relay.halvern.example", "http://127.0.0.1:1"}) {
        WcTransport refused(kProjectId, QString::fromLatin1(url), nullptr);
        QSignalSpy errors(&refused, &WcTransport::error);
        refused.connect(QString());
        // No event loop runs between connect and this check, so the refusal has to be reported
        // from inside the call.
        ASSERT_EQ(errors.count(), 1) << url;
        EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("Invalid WebSocket URL"));
    }
    EXPECT_TRUE(log.contains("Relay address refused"));
}

TEST(WcTransport, SubscribesPublishesAndReceivesOverTheRelay)
{
    MessageCapture log;
    ZyrFakeRelay relay;
    WcTransport t(kProjectId, relay.url(), nullptr);
    QSignalSpy received(&t, &WcTransport::messageReceived);
    QSignalSpy subscribed(&t, &WcTransport::topicSubscribed);
    // Subscribed before the connection: it goes out before receivers of connected() run.
    t.subscribe(s_topic('a'));
    // The subscription made above is flushed before this lambda runs, so its publish has to follow
    // that subscription on the wire.
    QObject::connect(&t, &ZyrWsClient::connected, &t, [&] {
        t.subscribe(s_topic('a'));  // already held: not sent again
        t.publish(s_topic('b'), QStringLiteral("from-connected"), 0);
    });
    t.connect(QString());
    // The one confirmation belongs to the topic subscribed before connecting; the repeated
    // subscribe in the lambda adds none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return subscribed.count() == 1; }, zyr_test::scaled_ms(10000)));
    t.subscribe(s_topic('c'));
    // Called before the event loop can deliver an answer to the first request, so a topic counts
    // as held from the request on and not from its confirmation.
    t.subscribe(s_topic('c'));
    t.publish(s_topic('c'), QStringLiteral("tagged"), 1108);
    t.publish(s_topic('c'), QStringLiteral("untagged"), -1);
    // Three publishes are due: the one from the lambda and the two above. They follow the
    // subscriptions on the same connection, so once the third has arrived the subscriptions are
    // recorded too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.sent("irn_publish").size() == 3; }, zyr_test::scaled_ms(5000)));

    const QList<QJsonObject> subs = relay.sent("irn_subscribe");
    ASSERT_EQ(subs.size(), 2);
    EXPECT_EQ(subs[0]["params"]["topic"].toString(), s_topic('a'));
    EXPECT_EQ(subs[1]["params"]["topic"].toString(), s_topic('c'));
    QStringList order;
    for (const QJsonValue& r : relay.records())
        order << r["msg"]["method"].toString();
    // indexOf finds the first of each kind. A missing subscribe would give -1 and pass here, but
    // the size check above has already ruled that out.
    EXPECT_LT(order.indexOf("irn_subscribe"), order.indexOf("irn_publish"));
    const QList<QJsonObject> pubs = relay.sent("irn_publish");
    EXPECT_EQ(pubs[0]["params"]["message"].toString(), QStringLiteral("from-connected"));
    for (const QJsonObject& p : pubs) {
        // The lifetime is in seconds: 86400 is one day.
        EXPECT_EQ(p["params"]["ttl"].toInt(), 86400);
        EXPECT_EQ(p["params"]["prompt"].toBool(), true);
        EXPECT_EQ(p["jsonrpc"].toString(), QStringLiteral("2.0"));
    }
    // Tag 0, like -1 for the third publish, leaves the member out of the request altogether; the
    // positive tag of the second is sent as given.
    EXPECT_FALSE(pubs[0]["params"].toObject().contains("tag"));
    EXPECT_EQ(pubs[1]["params"]["tag"].toInt(), 1108);
    EXPECT_FALSE(pubs[2]["params"].toObject().contains("tag"));

    // The authenticated URL: query items in order, no trace of the project id in the log.
    const QString url = relay.urls().value(0);
    EXPECT_TRUE(url.startsWith(QStringLiteral("/?auth="))) << url.toStdString();
    // The auth item starts at index 2, after "/?". An item that is missing gives -1, so these
    // comparisons fail on absence as well as on wrong order.
    EXPECT_GT(url.indexOf("&projectId=" + kProjectId), url.indexOf("auth="));
    EXPECT_GT(url.indexOf("&ua="), url.indexOf("&projectId="));

    // Deliveries from the dApp side of the relay reach messageReceived and are acknowledged;
    // a redelivery of the same message is not emitted again.
    relay.command({{"op", "deliver_raw"},
                   {"text", QStringLiteral(R"({"id":77,"jsonrpc":"2.0","method":"irn_subscription",)"
                                           R"("params":{"id":"s","data":{"topic":"%1","message":"AAEC"}}})")
                                .arg(s_topic('c'))}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(received.at(0).at(0).toString(), s_topic('c'));
    // The payload is handed on as the text that stood in the JSON, with no decoding by the
    // transport.
    EXPECT_EQ(received.at(0).at(1).toByteArray(), QByteArray("AAEC"));
    // The acknowledgement is a reply that carries the delivery's own id, 77, and a true result.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const QJsonValue& r : relay.records())
            if (r["msg"]["id"].toInt() == 77 && r["msg"]["result"].toBool())
                return true;
        return false;
    }, zyr_test::scaled_ms(5000)));
    // The id is new but topic and message are the same, so a repeat has to be recognised by its
    // content; comparing ids would let this one through.
    relay.command({{"op", "deliver_raw"},
                   {"text", QStringLiteral(R"({"id":78,"jsonrpc":"2.0","method":"irn_subscription",)"
                                           R"("params":{"id":"s","data":{"topic":"%1","message":"AAEC"}}})")
                                .arg(s_topic('c'))}});
    // Dropped with one log line each: empty message, not JSON, not an object, too deep.
    const QString deep = QString(100, QLatin1Char('[')) + QString(100, QLatin1Char(']'));
    for (const QString& text : {QStringLiteral(R"({"id":79,"method":"irn_subscription","params":{"data":{"topic":"%1","message":""}}})")
                                    .arg(s_topic('c')),
                                QStringLiteral("not json"), QStringLiteral("[1,2]"), deep})
        relay.command({{"op", "deliver_raw"}, {"text", text}});
    // The deeply nested text is sent last and frames arrive in order, so its log line shows that
    // the redelivery and the other bad texts have been handled. Only then does a count of 1 prove
    // that none was emitted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("nested too deeply"); }, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(received.count(), 1);
    EXPECT_TRUE(log.contains("[WcTransport] Invalid publish message"));
    EXPECT_TRUE(log.contains("[WcTransport] Invalid JSON:"));
    EXPECT_TRUE(log.contains("not an object"));

    // After a drop every topic is subscribed again on the new connection.
    relay.command({{"op", "clear"}});
    // The records were cleared just before, so the subscriptions counted below belong to the new
    // connection.
    relay.command({{"op", "drop"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.pendingReconnectDelay() > 0; }, zyr_test::scaled_ms(5000)));
    s_fireReconnect(t);
    // Two confirmations came from the first connection, for topics a and c. The same two again
    // make four.
    ASSERT_TRUE(QTest::qWaitFor([&] { return subscribed.count() >= 4; }, zyr_test::scaled_ms(10000)));
    EXPECT_EQ(relay.sent("irn_subscribe").size(), 2);

    t.unsubscribe(s_topic('z'));  // not held: nothing sent
    t.unsubscribe(s_topic('c'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.sent("irn_unsubscribe").size() == 1; }, zyr_test::scaled_ms(5000)));

    for (const QString& line : log.lines()) {
        // Looks for the first six characters and not the whole id, so a truncated id in the log is
        // found too.
        EXPECT_FALSE(line.contains(kProjectId.left(6))) << line.toStdString();
        // The topic is one letter repeated, so this finds any run of 17 of them: a topic shortened
        // to 16 characters or fewer may be logged, a longer piece may not.
        EXPECT_FALSE(line.contains(s_topic('c').left(17))) << line.toStdString();
    }
}

// The request target the relay sees, and the token's audience, for relay addresses with and
// without a path. A request line without a path is refused by an HTTP server (the stand-in
// answers 400 as one does), so an address without one is opened at "/".
TEST(WcTransport, OpensAtAPathWithTheConfiguredAddressAsAudience)
{
    ZyrFakeRelay relay;
    struct Case {
        QString address;  // after the relay's "wss://127.0.0.1:P"
        QString target;   // the start of the request target
        QString audience;
    } cases[] = {
        {"", "/?auth=", ""},
        {"/", "/?auth=", "/"},
        {"/v2?old=1", "/v2?auth=", "/v2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        relay.command({{"op", "clear"}});
        // The number of targets seen so far is the index the next one will get, which picks out
        // this case's request whatever the earlier ones left in the list.
        const int before = int(relay.urls().size());
        WcTransport t(kProjectId, relay.url() + c.address, nullptr);
        t.connect(QString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return t.isConnected(); }, zyr_test::scaled_ms(10000)));
        const QString target = relay.urls().value(before);
        EXPECT_TRUE(target.startsWith(c.target)) << target.toStdString();
        // The relay records just the path and query, so a made-up scheme and host go in front to
        // let QUrl parse it.
        const QString token = QUrlQuery(QUrl(QStringLiteral("wss://h") + target)).queryItemValue(QStringLiteral("auth"));
        // The token has three parts joined by dots, and part 1, counted from 0, is the claims.
        // They are in the URL-safe Base64 alphabet without padding, which the default decoding
        // options do not expect.
        const QJsonObject claims = QJsonDocument::fromJson(
            QByteArray::fromBase64(token.section(QLatin1Char('.'), 1, 1).toLatin1(),
                                   QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)).object();
        // The audience is the configured address without its query and without an added slash.
        // With no path the link opens at "/" but the audience has none; "/v2?old=1" gives "/v2"
        // and loses "old=1" in both places.
        EXPECT_EQ(claims.value("aud").toString(), relay.url() + c.audience);
        t.disconnect(true);
    }

    // The same stand-in refuses a request line without a path: nothing opens.
    ZyrWebSocket::ClientConfig cfg;
    cfg.url = relay.url() + QStringLiteral("?auth=x");
    // One attempt is enough, and without retries the last recorded target is sure to be from it.
    cfg.autoReconnect = false;
    ZyrWsClient bare(cfg);
    QSignalSpy errors(&bare, &ZyrWsClient::errorOccurred);
    bare.connect(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.count() > 0; }, zyr_test::scaled_ms(10000)));
    EXPECT_FALSE(bare.isConnected());
    // The plain client sends the target as configured, without a leading slash. Supplying "/" is
    // the transport's work, so code that uses the client directly has to give a path itself.
    EXPECT_EQ(relay.urls().last(), QStringLiteral("?auth=x"));
}

TEST(WcTransport, RefusedSubscriptionLeavesTheSet)
{
    ZyrFakeRelay relay;
    relay.command({{"op", "mode"}, {"refuse_subscribe", true}});
    WcTransport t(kProjectId, relay.url(), nullptr);
    QSignalSpy errors(&t, &WcTransport::error);
    t.connect(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.isConnected(); }, zyr_test::scaled_ms(10000)));
    t.subscribe(s_topic('d'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.count() == 1; }, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("Subscription failed: Subscription refused by the relay"));
    // The refused topic has to leave the set, or the next subscribe would take it for one already
    // held and send nothing.
    EXPECT_FALSE(t.isSubscribed(s_topic('d')));
    relay.command({{"op", "mode"}, {"refuse_subscribe", false}});
    t.subscribe(s_topic('d'));
    // The two requests are the refused one and the one just made, since the relay records a
    // subscribe even when it refuses it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.sent("irn_subscribe").size() == 2; }, zyr_test::scaled_ms(5000)));
    EXPECT_TRUE(t.isSubscribed(s_topic('d')));
}

TEST(WcTransport, TwoTransportsShowDifferentIdentities)
{
    WcTransport a(kProjectId, kClosedPort, nullptr);
    WcTransport b(kProjectId, kClosedPort, nullptr);
    EXPECT_EQ(a.clientId().size(), 64);
    // Project id and address are equal and neither transport has connected, so the difference
    // comes from an identity made for each object.
    EXPECT_NE(a.clientId(), b.clientId());
}

TEST(WcTransport, RelayThatRefusesConnectionsIsRetried)
{
    ZyrFakeRelay relay;
    relay.command({{"op", "mode"}, {"refuse_connections", true}});
    WcTransport t(kProjectId, relay.url(), nullptr);
    QSignalSpy errors(&t, &WcTransport::error);
    t.connect(QString());
    // A connection the relay turns away counts as a failed attempt and starts the schedule at its
    // first delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.pendingReconnectDelay() == 2000; }, zyr_test::scaled_ms(10000)));
    EXPECT_FALSE(t.isConnected());
    // A lower bound, as one refused connection may be reported by more than one error.
    EXPECT_GE(errors.count(), 1);
    relay.command({{"op", "mode"}, {"refuse_connections", false}});
    s_fireReconnect(t);
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.isConnected(); }, zyr_test::scaled_ms(10000)));
    // The refused request and the successful one: the relay notes the target of a connection it
    // turns away as well.
    EXPECT_EQ(relay.urls().size(), 2);
}

// The seen deliveries are kept per topic: a flood on one topic keeps another's; the topics
// heard from longest ago go first beyond the bound.
TEST(WcTransport, SeenDeliveriesAreKeptPerTopic)
{
    WcTransport t(QStringLiteral("p"), QStringLiteral("ws://127.0.0.1:1"), nullptr);
    const QByteArray kept(32, '\x01');
    // Given first, which makes this the topic heard from longest ago when the bound on topics is
    // reached below.
    t.restoreSeenDeliveries(QStringLiteral("session"), {kept});
    QList<QByteArray> flood;
    // Each number is padded to 32 bytes, so 7 becomes 31 zeros and a 7. The entries all differ,
    // and a lost one cannot be hidden by a duplicate.
    for (int i = 0; i < 2000; ++i)
        flood << QByteArray::number(i).rightJustified(32, '0');
    t.restoreSeenDeliveries(QStringLiteral("pairing"), flood);
    EXPECT_EQ(t.seenDeliveries().value(QStringLiteral("session")), QList<QByteArray>{kept});
    EXPECT_EQ(t.seenDeliveries().value(QStringLiteral("pairing")).size(), WcTransport::kRememberedDeliveries);
    // The newest entry is still there at the end of the list, so the bound drops entries from the
    // old end.
    EXPECT_EQ(t.seenDeliveries().value(QStringLiteral("pairing")).last(), flood.last());
    // With N for the bound, N + 7 topics have been given after this loop: session, pairing and t0
    // to t(N+4). Seven have to go, and oldest first these are session, pairing and t0 to t4.
    for (int i = 0; i < WcTransport::kRememberedTopics + 5; ++i)
        t.restoreSeenDeliveries(QStringLiteral("t%1").arg(i), {kept});
    EXPECT_EQ(t.seenDeliveries().size(), WcTransport::kRememberedTopics);
    EXPECT_FALSE(t.seenDeliveries().contains(QStringLiteral("session")));
    EXPECT_TRUE(t.seenDeliveries().contains(QStringLiteral("t%1").arg(WcTransport::kRememberedTopics + 4)));
}

// Only deliveries on a topic the wallet holds, with an id of the relay protocol's form, are
// acknowledged: a relay's deliveries on other topics, or with made-up ids, are not echoed.
TEST(WcTransport, AcknowledgesOnlyHeldTopicsAndRelayIds)
{
    ZyrFakeRelay relay;
    WcTransport t(kProjectId, relay.url(), nullptr);
    QSignalSpy received(&t, &WcTransport::messageReceived);
    QSignalSpy subscribed(&t, &WcTransport::topicSubscribed);
    t.subscribe(s_topic('c'));
    t.connect(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return subscribed.count() == 1; }, zyr_test::scaled_ms(10000)));
    // Digits throughout, so this id can be refused for its length alone.
    const QString longId = QString(60000, QLatin1Char('7'));
    struct Case {
        QString id;  // as JSON text
        char topic;
        bool acked;
    } cases[] = {
        {"1700000000000001", 'c', true},     {"\"1700000000000000002\"", 'c', true},
        {"1700000000000003", 'd', false},    {"1e300", 'c', false}, {"\"" + longId + "\"", 'c', false},
        {"\"x1\"", 'c', false},             {"-4", 'c', false},
        {"1.5", 'c', false},                 {"{\"a\":1}", 'c', false},
    };
    // Numbers the messages 1 to 9 so that their texts differ. Equal texts on one topic would be
    // dropped as redeliveries and the count below would not be reached.
    int message = 0;
    for (const Case& c : cases)
        relay.command({{"op", "deliver_raw"},
                       {"text", QStringLiteral(R"({"id":%1,"jsonrpc":"2.0","method":"irn_subscription",)"
                                               R"("params":{"id":"s","data":{"topic":"%2","message":"AAE%3"}}})")
                                    .arg(c.id, s_topic(c.topic))
                                    .arg(++message)}});
    // The last delivery on the held topic is emitted once the others were read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 8; }, zyr_test::scaled_ms(5000)));
    // The marker leaves after any acknowledgements on the same connection, so once the relay has
    // it, an acknowledgement not yet recorded was not sent.
    t.publish(s_topic('c'), QStringLiteral("marker"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.sent("irn_publish").size() == 1; }, zyr_test::scaled_ms(5000)));
    QStringList acked;
    for (const QJsonValue& r : relay.records()) {
        const QJsonObject msg = r["msg"].toObject();
        // A reply has no method, which sets it apart from the client's own requests. Writing the
        // id out as JSON keeps a number distinct from a string.
        if (!msg.contains("method") && msg.value("result").toBool())
            acked << QString::fromUtf8(QJsonDocument(QJsonObject{{"id", msg.value("id")}}).toJson(QJsonDocument::Compact));
    }
    // Each id comes back in the type it had. The first is below 2^53 and so stays exact even as a
    // double; the second is above that and is carried as a string.
    EXPECT_EQ(acked, (QStringList{R"({"id":1700000000000001})", R"({"id":"1700000000000000002"})"}));
}

// A relay that stops answering pings, or stops reading, is left and connected to again.
TEST(WcWsClient, LeavesALinkWhosePongsStopOrThatDoesNotReadAndConnectsAgain)
{
    ZyrFakeRelay relay;
    ZyrWebSocket::ClientConfig cfg;
    cfg.url = relay.url();
    cfg.pingInterval = zyr_test::scaled_ms(200);
    // Short delays let the client's own timer reconnect here, without the helper that fires the
    // retry by hand.
    cfg.reconnectDelay = 10;
    cfg.maxReconnectDelay = 20;
    cfg.maxUnsentBytes = 256 * 1024;
    ZyrWsClient c(cfg);
    QSignalSpy connected(&c, &ZyrWsClient::connected);
    QSignalSpy disconnected(&c, &ZyrWsClient::disconnected);
    c.connect(QString());
    ASSERT_TRUE(connected.wait(zyr_test::scaled_ms(10000)));

    // Pongs come back: the link stays over several pings.
    QTest::qWait(zyr_test::scaled_ms(800));
    // The wait is 800 against a ping interval of 200, both scaled alike, so about four pings had
    // to be answered.
    EXPECT_EQ(disconnected.count(), 0);
    relay.command({{"op", "mode"}, {"no_pong", true}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnected.count() == 1; }, zyr_test::scaled_ms(5000)));
    // Answering is restored before the wait for the new link, or that link would be given up for
    // the same reason.
    relay.command({{"op", "mode"}, {"no_pong", false}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected.count() == 2; }, zyr_test::scaled_ms(10000)));

    // The relay takes one frame more, then reads nothing: what the client would queue for it
    // passes the bound long before 64 MB.
    relay.command({{"op", "mode"}, {"no_read", true}});
    const QString chunk(64 * 1024, QLatin1Char('z'));
    int sent = 0;
    qint64 mostUnsent = 0;
    // Ends at the second disconnect or, failing that, after 1024 chunks of 64 KiB, which is 64
    // MiB.
    while (disconnected.count() == 1 && sent < 1024) {
        if (c.isConnected() && c.sendTextMessage(chunk))
            ++sent;
        // Sampled straight after the send, before the event loop can drain the queue, so that the
        // peak is seen.
        mostUnsent = std::max(mostUnsent, c.unsentBytes());
        // Lets the socket write and the client act on its state; without it the disconnect could
        // not be noticed inside the loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The queue may pass the bound by up to two chunks: 262144 + 2 * 65536 = 393216 bytes.
    EXPECT_LE(mostUnsent, cfg.maxUnsentBytes + 2 * chunk.size());
    EXPECT_EQ(disconnected.count(), 2) << "sent " << sent;
    EXPECT_LT(sent, 1024);
    relay.command({{"op", "mode"}, {"no_read", false}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return connected.count() == 3; }, zyr_test::scaled_ms(10000)));
    // Reconnecting is turned off, as a retry would otherwise follow within milliseconds.
    c.disconnect(true);
}
