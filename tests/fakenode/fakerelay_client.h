// Starts the relay stand-in (fakerelay.py) with its scripted dApp for a test and drives it.
//
//     ZyrFakeRelay relay;                     // wss:// on a free loopback port, cert trusted
//     transport = new WcTransport(projectId, relay.url(), parent);
//     QJsonObject pairing = relay.command({{"op", "dapp_pair"}});   // "uri", "topic", "symKey"
//     QJsonArray msgs = relay.records();      // {"conn", "msg"} of every text message
//
// The certificate is added to the toolkit's default TLS configuration, so peer
// verification stays on. Header only; needs ZYR_PYTHON3 (and zyr_test_paths).
#pragma once

#include "tests/support/zyr_test_paths.h"
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include "tests/support/zyr_test_time.h"

class ZyrFakeRelay {
public:
    explicit ZyrFakeRelay(bool tls = true)
    {
        QStringList args{QString::fromStdString(zyr_test::fakenode_dir() + "/fakerelay.py")};
        if (!tls)
            args << QStringLiteral("--plain");
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(ZYR_PYTHON3), args);
        if (!m_process.waitForStarted(zyr_test::scaled_ms(10000))) {
            ADD_FAILURE() << "relay stand-in did not start";
            return;
        }
        const QJsonObject hello = readLine();
        m_port = hello.value(QStringLiteral("port")).toInt();
        m_certPath = hello.value(QStringLiteral("cert")).toString();
        if (m_port <= 0)
            ADD_FAILURE() << "relay stand-in gave no port";
        if (!m_certPath.isEmpty()) {
            QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
            ssl.addCaCertificates(QSslCertificate::fromPath(m_certPath));
            QSslConfiguration::setDefaultConfiguration(ssl);
        }
    }
    ~ZyrFakeRelay()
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
    ZyrFakeRelay(const ZyrFakeRelay&) = delete;
    ZyrFakeRelay& operator=(const ZyrFakeRelay&) = delete;

    int port() const { return m_port; }
    // "wss://127.0.0.1:P" ("ws://" without TLS).
    QString url() const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(m_certPath.isEmpty() ? "ws" : "wss").arg(m_port);
    }

    QJsonObject command(const QJsonObject& cmd)
    {
        m_process.write(QJsonDocument(cmd).toJson(QJsonDocument::Compact) + "\n");
        m_process.waitForBytesWritten(zyr_test::scaled_ms(5000));
        return readLine();
    }
    QJsonArray records() { return command({{QStringLiteral("op"), QStringLiteral("records")}})[QStringLiteral("records")].toArray(); }
    // The messages of `method` the wallet sent, in order.
    QList<QJsonObject> sent(const QString& method)
    {
        QList<QJsonObject> out;
        for (const QJsonValue& r : records()) {
            const QJsonObject msg = r.toObject().value(QStringLiteral("msg")).toObject();
            if (msg.value(QStringLiteral("method")).toString() == method)
                out << msg;
        }
        return out;
    }
    QJsonArray inbox() { return command({{QStringLiteral("op"), QStringLiteral("dapp_inbox")}})[QStringLiteral("inbox")].toArray(); }
    QStringList urls()
    {
        QStringList out;
        for (const QJsonValue& u : command({{QStringLiteral("op"), QStringLiteral("connections")}})[QStringLiteral("urls")].toArray())
            out << u.toString();
        return out;
    }

private:
    QJsonObject readLine()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(zyr_test::scaled_ms(30000))) {
                ADD_FAILURE() << "relay stand-in did not answer";
                return {};
            }
        return QJsonDocument::fromJson(m_process.readLine()).object();
    }

    QProcess m_process;
    int m_port = 0;
    QString m_certPath;
};
