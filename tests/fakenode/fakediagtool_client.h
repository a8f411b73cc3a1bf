// Starts the diagnostic-tool stand-in (fakediagtool.py) for a test and drives it.
//
//     ZyrFakeDiagTool tool;                                   // free loopback port
//     ZyrDiagtoolConnectCotroller::setPortForTests(tool.port());
//     tool.waitClients(1);
//     tool.send({R"({"system":)", R"({}})"});                 // one document in two writes
//     QJsonArray cmds = tool.records();                       // what the wallet wrote
//
// Header only; needs ZYR_FAKENODE_DIR and ZYR_PYTHON3.
#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTest>

class ZyrFakeDiagTool {
public:
    ZyrFakeDiagTool()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(ZYR_PYTHON3), {QStringLiteral(ZYR_FAKENODE_DIR "/fakediagtool.py")});
        if (!m_process.waitForStarted(10000)) {
            ADD_FAILURE() << "diagnostic tool stand-in did not start";
            return;
        }
        m_port = readLine().value(QStringLiteral("port")).toInt();
        if (m_port <= 0)
            ADD_FAILURE() << "diagnostic tool stand-in gave no port";
    }
    ~ZyrFakeDiagTool()
    {
        if (m_process.state() != QProcess::Running)
            return;
        command({{QStringLiteral("op"), QStringLiteral("quit")}});
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    ZyrFakeDiagTool(const ZyrFakeDiagTool&) = delete;
    ZyrFakeDiagTool& operator=(const ZyrFakeDiagTool&) = delete;

    quint16 port() const { return quint16(m_port); }

    QJsonObject command(const QJsonObject& cmd)
    {
        m_process.write(QJsonDocument(cmd).toJson(QJsonDocument::Compact) + "\n");
        m_process.waitForBytesWritten(5000);
        return readLine();
    }
    // Each piece in its own write, pauseMs apart.
    void send(const QStringList& pieces, int pauseMs = 50)
    {
        command({{QStringLiteral("op"), QStringLiteral("send")}, {QStringLiteral("pieces"), QJsonArray::fromStringList(pieces)},
                 {QStringLiteral("pause_ms"), pauseMs}});
    }
    int clients() { return command({{QStringLiteral("op"), QStringLiteral("clients")}}).value(QStringLiteral("clients")).toInt(); }
    // Runs the caller's event loop until n wallets are connected.
    bool waitClients(int n, int ms = 5000)
    {
        QDeadlineTimer deadline(ms);
        while (clients() < n) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(20);
        }
        return true;
    }
    QJsonArray records() { return command({{QStringLiteral("op"), QStringLiteral("records")}}).value(QStringLiteral("records")).toArray(); }
    void clear() { command({{QStringLiteral("op"), QStringLiteral("clear")}}); }
    void drop() { command({{QStringLiteral("op"), QStringLiteral("drop")}}); }
    void close() { command({{QStringLiteral("op"), QStringLiteral("close")}}); }
    void listen() { command({{QStringLiteral("op"), QStringLiteral("listen")}}); }

private:
    QJsonObject readLine()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(30000)) {
                ADD_FAILURE() << "diagnostic tool stand-in did not answer";
                return {};
            }
        return QJsonDocument::fromJson(m_process.readLine()).object();
    }

    QProcess m_process;
    int m_port = 0;
};
