// A stand-in program of tests/fakenode driven over its standard streams: started with python3,
// it prints one JSON line of hello, then answers one JSON command line with one JSON line;
// {"op":"quit"} ends it. Header only; needs ZYR_PYTHON3 (and zyr_test_paths).
#pragma once

#include "tests/support/zyr_test_paths.h"
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include "tests/support/zyr_test_time.h"

class ZyrStandinProcess {
public:
    // script: a file name in tests/fakenode; `what` names it in failures.
    ZyrStandinProcess(const QString& script, const QStringList& args, const char* what) : m_what(what)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(ZYR_PYTHON3), QStringList{QString::fromStdString(zyr_test::fakenode_dir() + "/") + script} + args);
        if (!m_process.waitForStarted(zyr_test::scaled_ms(10000))) {
            ADD_FAILURE() << m_what << " did not start";
            return;
        }
        m_hello = readLine();
    }
    ~ZyrStandinProcess()
    {
        if (m_process.state() != QProcess::Running)
            return;
        command({{QStringLiteral("op"), QStringLiteral("quit")}});
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(zyr_test::scaled_ms(5000))) {
            m_process.kill();
            m_process.waitForFinished(zyr_test::scaled_ms(2000));
        }
    }
    ZyrStandinProcess(const ZyrStandinProcess&) = delete;
    ZyrStandinProcess& operator=(const ZyrStandinProcess&) = delete;

    // The first line the program printed.
    const QJsonObject& hello() const { return m_hello; }

    QJsonObject command(const QJsonObject& cmd)
    {
        m_process.write(QJsonDocument(cmd).toJson(QJsonDocument::Compact) + "\n");
        m_process.waitForBytesWritten(zyr_test::scaled_ms(5000));
        return readLine();
    }

private:
    QJsonObject readLine()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(zyr_test::scaled_ms(30000))) {
                ADD_FAILURE() << m_what << " did not answer";
                return {};
            }
        return QJsonDocument::fromJson(m_process.readLine()).object();
    }

    const char* m_what;
    QProcess m_process;
    QJsonObject m_hello;
};
