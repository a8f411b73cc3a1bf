// The diagnostic tool link: the stream splitter, and the link against a loopback stand-in.
#include "app/ui/diagnostics/zyr_diagtool_link.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

QStringList names(const QList<QJsonDocument>& docs)
{
    QStringList out;
    for (const QJsonDocument& d : docs)
        out << d.object().value("n").toString();
    return out;
}

TEST(DiagStreamSplitter, AssemblesSplitsAndDropsJunk)
{
    const struct {
        QList<QByteArray> reads;
        QStringList expected;
    } cases[] = {
        {{R"({"n":"a"})"}, {"a"}},
        {{R"({"n":"a","x":{"y":[1,)", R"(2]}})"}, {"a"}},                     // one object in two reads
        {{R"({"n":"a"}{"n":"b"})" "\n"}, {"a", "b"}},                         // two in one read
        {{R"(junk {"n":"a"} more junk {"n":"b"})"}, {"a", "b"}},               // junk around objects
        {{R"({"n":"a}{"})", R"(})"}, {"a}{"}},                                 // braces inside a text
        {{R"({"n":"q\"}"})"}, {"q\"}"}},                                       // an escaped quote
        {{R"({"n":"a",)", "\n}{\"n\":\"b\"}"}, {"b"}},                          // an invalid object is dropped
        {{R"({"n":"cut)"}, {}},                                                // truncated: held
    };
    for (const auto& c : cases) {
        ZyrDiagStreamSplitter splitter;
        QList<QJsonDocument> docs;
        for (const QByteArray& r : c.reads)
            docs += splitter.feed(r);
        EXPECT_EQ(names(docs), c.expected) << c.reads.join("|").constData();
    }

    // The buffer is bounded: an endless object is dropped, the stream recovers after it.
    ZyrDiagStreamSplitter splitter;
    splitter.feed("{\"n\":\"" + QByteArray(ZyrDiagStreamSplitter::kMaxBuffer, 'x'));
    EXPECT_EQ(splitter.buffered(), 0);
    EXPECT_EQ(names(splitter.feed("\"}{\"n\":\"ok\"}")), QStringList{"ok"});
}

TEST(DiagtoolLink, ConnectsReadsWritesAndRetries)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    server.close(); // nobody listens yet
    ZyrDiagtoolConnectCotroller::setPortForTests(port);
    ZyrDiagtoolConnectCotroller::setReconnectMsForTests(200);

    ZyrDiagtoolConnectCotroller link;
    EXPECT_FALSE(link.connectionState());
    EXPECT_EQ(link.writeSocket("x"), -1);
    QSignalSpy status(&link, &ZyrDiagtoolConnectCotroller::signalSocketChangeStatus);
    EXPECT_FALSE(link.connectToHost()); // returns at once
    ASSERT_TRUE(QTest::qWaitFor([&] { return !status.isEmpty() && !status.last().at(0).toBool(); }, zyr_test::scaled_ms(3000)));

    // The tool starts later: a retry finds it.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, port));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, zyr_test::scaled_ms(5000)));
    QTcpSocket* tool = server.nextPendingConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.connectionState(); }, zyr_test::scaled_ms(3000)));

    QSignalSpy docs(&link, &ZyrDiagtoolConnectCotroller::signalDataRcv);
    tool->write(R"({"n":"a"}{"n")");
    tool->flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return docs.size() == 1; }, zyr_test::scaled_ms(3000)));
    tool->write(R"(:"b"})");
    tool->flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return docs.size() == 2; }, zyr_test::scaled_ms(3000)));
    EXPECT_EQ(docs.at(1).at(0).value<QJsonDocument>().object().value("n").toString(), "b");

    EXPECT_EQ(link.writeSocket(R"({"send_data_flag":true})"), 23);
    EXPECT_EQ(link.writeSocket(QByteArray()), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool->bytesAvailable() >= 23; }, zyr_test::scaled_ms(3000)));
    EXPECT_EQ(tool->readAll(), R"({"send_data_flag":true})");

    // Stopped: no retry follows.
    link.disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link.connectionState(); }, zyr_test::scaled_ms(3000)));
    QTest::qWait(800);
    EXPECT_FALSE(server.hasPendingConnections());

    ZyrDiagtoolConnectCotroller::setPortForTests(0);
    ZyrDiagtoolConnectCotroller::setReconnectMsForTests(0);
}

} // namespace
