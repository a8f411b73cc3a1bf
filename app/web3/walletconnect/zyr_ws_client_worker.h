// Runs one WebSocket client on a thread of its own ("ZyrWsThread"). Calls from any thread are
// carried to the client as queued calls and its signals come back as the worker's signals.
// stop() never terminates the thread: it asks the client to disconnect and the thread to quit,
// waits up to the stop time-out, and when the thread is still busy it warns, leaves that
// thread to end (and delete itself) on its own, and takes a fresh thread for the next start.
// start/stop/setConfig/queries take the worker mutex; call stop from a thread other than the
// worker thread.
#pragma once

#include "app/web3/walletconnect/zyr_ws_client.h"

#include <QMutex>
#include <QObject>
#include <QPointer>

#include <functional>

class QThread;

namespace ZyrWebSocket {

class ZyrWsClientWorker : public QObject {
    Q_OBJECT
public:
    using ClientFactory = std::function<ZyrWsClient*()>;
    static constexpr int kStopWaitMs = 5000;

    explicit ZyrWsClientWorker(QObject* parent = nullptr);
    explicit ZyrWsClientWorker(ClientFactory factory, QObject* parent = nullptr);
    ~ZyrWsClientWorker() override;

    void start();
    void stop();
    void setConfig(const ClientConfig& config);
    bool isConnected() const;
    ConnectionState state() const;
    bool isRunning() const;
    QThread* workerThread() const { return m_thread; }
    void setStopWaitMs(int ms) { m_stopWaitMs = ms; }

public slots:
    void connect(QString url = QString());
    void disconnect(bool disableReconnect = true);
    void sendTextMessage(QString message);
    void sendBinaryMessage(QByteArray data);

signals:
    void connected();
    void disconnected();
    void errorOccurred(QString error);
    void textMessageReceived(QString message);
    void binaryMessageReceived(QByteArray data);
    void stateChanged(ZyrWebSocket::ConnectionState state);
    void doConnect(QString url);
    void doDisconnect(bool disableReconnect);
    void doSendText(QString message);
    void doSendBinary(QByteArray data);

private:
    QThread* newThread();

    QThread* m_thread = nullptr;
    QPointer<ZyrWsClient> m_client;
    ClientFactory m_factory;
    ClientConfig m_config;
    mutable QMutex m_mutex;
    bool m_running = false;
    int m_stopWaitMs = kStopWaitMs;
};

}  // namespace ZyrWebSocket
