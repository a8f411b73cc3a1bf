// A test host of the local HTTP protocol for the black-box script: runs the protocol on a
// loopback port in a throw-away settings home, prints "PORT <n>" once it listens, and plays
// the module: it answers every forwarded call with {"method": <name>} and approves a
// Connect only when the proposal's name is the marker the script uses to stand for the
// user's click; every other proposal waits. Arguments: [request timeout ms].
#include "app/web3/zyr_http_protocol.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    Web3::HttpProtocol protocol(QVariantMap{{"port", 0}});
    Web3::ZyrWebServerController::Limits limits;
    if (argc > 1)
        limits.requestTimeoutMs = QByteArray(argv[1]).toInt();
    protocol.setServerLimits(limits);
    QObject::connect(&protocol, &Web3::IWeb3Protocol::proposalReceived, &protocol, [&protocol](const QVariantMap& p) {
        if (p.value("peerName").toString() == QLatin1String("user-clicks-approve"))
            QTimer::singleShot(20, &protocol, [&protocol, id = p.value("id").toString()] {
                protocol.approveProposal(id, {});
            });
    });
    QObject::connect(&protocol, &Web3::IWeb3Protocol::requestReceived, &protocol,
                     [&protocol](Web3::IWeb3Session* session, const QString& requestId, const QString& method,
                                 const QJsonObject&) {
                         protocol.sendResponse(session->sessionId(), requestId, QJsonObject{{"method", method}});
                     });
    protocol.start();
    if (!protocol.isRunning())
        return 2;
    std::printf("PORT %d\n", protocol.server()->port());
    std::fflush(stdout);
    return app.exec();
}
