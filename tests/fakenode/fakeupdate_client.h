// Starts the fake update server (fakeupdate.py) for a test and drives it.
//
//     ZyrFakeUpdateServer server;             // free loopback port, plain HTTP
//     server.setRoute("/windows/vorteline-wallet/master/latest.amd64", 302, "/f/x_4.7.71_amd64.exe");
//     ... the code under test asks server.base() ...
//     QJsonArray recs = server.records();     // method, path, headers of every request
//
// Paths without a route answer 404. Header only; needs ZYR_PYTHON3 (and zyr_test_paths).
#pragma once

#include "tests/fakenode/standin_process.h"

#include <QJsonArray>
#include <QString>

class ZyrFakeUpdateServer {
public:
    explicit ZyrFakeUpdateServer(bool tls = false)
        : m_process(QStringLiteral("fakeupdate.py"), tls ? QStringList{QStringLiteral("--tls")} : QStringList{},
                    "fake update server")
    {
        m_port = m_process.hello().value(QStringLiteral("port")).toInt();
        m_certPath = m_process.hello().value(QStringLiteral("cert")).toString();
        if (m_port <= 0)
            ADD_FAILURE() << "fake update server gave no port";
    }

    int port() const { return m_port; }
    QString certPath() const { return m_certPath; }
    // "http://127.0.0.1:P" (or https with TLS): the server address without a path.
    QString base() const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(m_certPath.isEmpty() ? "http" : "https").arg(m_port);
    }

    QJsonObject command(const QJsonObject& cmd) { return m_process.command(cmd); }
    // The answer to GET and HEAD of `path`; an empty location sends no Location header
    // unless `sendEmptyLocation`. `headerName` spells the header.
    void setRoute(const QString& path, int status, const QString& location = QString(), const QString& body = QString(),
                  bool sendEmptyLocation = false, const QString& headerName = QStringLiteral("Location"))
    {
        QJsonObject cmd{{QStringLiteral("op"), QStringLiteral("route")}, {QStringLiteral("path"), path},
                        {QStringLiteral("status"), status}, {QStringLiteral("body"), body},
                        {QStringLiteral("location_header"), headerName}};
        if (!location.isEmpty() || sendEmptyLocation)
            cmd[QStringLiteral("location")] = location;
        command(cmd);
    }
    // Requests of `path` are read and never answered.
    // A binary file at the path; see fakeupdate.py ("file") for ranges and cut.
    void setFile(const QString& path, const QByteArray& data, bool ranges = true, int cut = -1)
    {
        QJsonObject cmd{{QStringLiteral("op"), QStringLiteral("file")}, {QStringLiteral("path"), path},
                        {QStringLiteral("data_b64"), QString::fromLatin1(data.toBase64())},
                        {QStringLiteral("ranges"), ranges}};
        if (cut >= 0) cmd[QStringLiteral("cut")] = cut;
        command(cmd);
    }
    void setHang(const QString& path)
    {
        command({{QStringLiteral("op"), QStringLiteral("route")}, {QStringLiteral("path"), path},
                 {QStringLiteral("hang"), true}});
    }
    QJsonArray records()
    {
        return command({{QStringLiteral("op"), QStringLiteral("records")}}).value(QStringLiteral("records")).toArray();
    }
    void clear() { command({{QStringLiteral("op"), QStringLiteral("clear")}}); }

private:
    ZyrStandinProcess m_process;
    int m_port = 0;
    QString m_certPath;
};
