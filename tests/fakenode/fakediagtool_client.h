// Starts the diagnostic-tool stand-in (fakediagtool.py) for a test and drives it.
//
//     ZyrFakeDiagTool tool;                                   // free loopback port
//     ZyrDiagtoolConnectCotroller::setPortForTests(tool.port());
//     tool.waitClients(1);
//     tool.send({R"({"system":)", R"({}})"});                 // one document in two writes
//     QJsonArray cmds = tool.records();                       // what the wallet wrote
//
// Header only; needs ZYR_PYTHON3 (and zyr_test_paths).
#pragma once

#include "tests/fakenode/standin_process.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QStringList>
#include <QTest>
#include "tests/support/zyr_test_time.h"

class ZyrFakeDiagTool {
public:
    ZyrFakeDiagTool() : m_process(QStringLiteral("fakediagtool.py"), {}, "diagnostic tool stand-in")
    {
        m_port = m_process.hello().value(QStringLiteral("port")).toInt();
        if (m_port <= 0)
            ADD_FAILURE() << "diagnostic tool stand-in gave no port";
    }

    quint16 port() const { return quint16(m_port); }

    QJsonObject command(const QJsonObject& cmd) { return m_process.command(cmd); }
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
        QDeadlineTimer deadline(zyr_test::scaled_ms(ms));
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
    ZyrStandinProcess m_process;
    int m_port = 0;
};
