/*
 * Owns the thread and the client and carries calls between threads: the public slots emit the
 * do... signals, whose queued connections made in start() run the client's methods on its own
 * thread, while the client's signals are relayed as the worker's. start() must come before
 * connect() or a send, since without a client those signals have no receiver and the call is lost.
 * m_mutex guards the client pointer, the running flag and the stored configuration.
 */
#include "app/web3/walletconnect/zyr_ws_client_worker.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

namespace ZyrWebSocket {

ZyrWsClientWorker::ZyrWsClientWorker(QObject* parent) : QObject(parent), m_thread(newThread()) {
    qInfo() << "[ZyrWsClientWorker] Created";
}

ZyrWsClientWorker::ZyrWsClientWorker(ClientFactory factory, QObject* parent)
    : QObject(parent), m_thread(newThread()), m_factory(std::move(factory)) {
    qInfo() << "[ZyrWsClientWorker] Created with custom client factory";
}

ZyrWsClientWorker::~ZyrWsClientWorker() {
    // stop() comes first because destroying a running QThread aborts the program. Afterwards
    // m_thread has either finished or is a fresh one that was never started.
    stop();
    delete m_thread;
    qInfo() << "[ZyrWsClientWorker] Destroyed";
}

QThread* ZyrWsClientWorker::newThread() {
    // Made without a parent, so a thread that stop() left behind is not destroyed along with the
    // worker.
    auto* t = new QThread();
    t->setObjectName(QStringLiteral("ZyrWsThread"));
    return t;
}

void ZyrWsClientWorker::start() {
    QMutexLocker lock(&m_mutex);
    if (m_running) {
        qWarning() << "[ZyrWsClientWorker] Already started";
        return;
    }
    qInfo() << "[ZyrWsClientWorker] Starting worker thread...";
    ZyrWsClient* client = nullptr;
    if (m_factory) {
        // Runs under m_mutex, so the factory must not call locked methods of this worker. It must
        // return a client without a parent, because moveToThread() refuses an object that has one.
        client = m_factory();
        client->setConfig(m_config);
    } else {
        client = new ZyrWsClient(m_config);
    }
    client->moveToThread(m_thread);
    QObject::connect(client, &ZyrWsClient::connected, this, &ZyrWsClientWorker::connected);
    QObject::connect(client, &ZyrWsClient::disconnected, this, &ZyrWsClientWorker::disconnected);
    QObject::connect(client, &ZyrWsClient::errorOccurred, this, &ZyrWsClientWorker::errorOccurred);
    QObject::connect(client, &ZyrWsClient::textMessageReceived, this, &ZyrWsClientWorker::textMessageReceived);
    QObject::connect(client, &ZyrWsClient::binaryMessageReceived, this, &ZyrWsClientWorker::binaryMessageReceived);
    QObject::connect(client, &ZyrWsClient::stateChanged, this, &ZyrWsClientWorker::stateChanged);
    QObject::connect(this, &ZyrWsClientWorker::doConnect, client, [client](QString url) { client->connect(url); },
                     Qt::QueuedConnection);
    QObject::connect(this, &ZyrWsClientWorker::doDisconnect, client,
                     [client](bool disable) { client->disconnect(disable); }, Qt::QueuedConnection);
    QObject::connect(this, &ZyrWsClientWorker::doSendText, client,
                     [client](QString message) { client->sendTextMessage(message); }, Qt::QueuedConnection);
    QObject::connect(this, &ZyrWsClientWorker::doSendBinary, client,
                     [client](QByteArray data) { client->sendBinaryMessage(data); }, Qt::QueuedConnection);
    // Deferred deletion on finished() destroys the client in its own thread, where its socket and
    // timers live.
    QObject::connect(m_thread, &QThread::finished, client, &QObject::deleteLater);
    m_client = client;
    m_thread->start(QThread::InheritPriority);
    m_running = true;
    qInfo() << "[ZyrWsClientWorker] Worker thread started";
}

void ZyrWsClientWorker::stop() {
    QMutexLocker lock(&m_mutex);
    if (!m_running) return;
    qInfo() << "[ZyrWsClientWorker] Stopping worker thread...";
    QThread* thread = m_thread;
    if (m_client) {
        // Disconnect, then quit, both in the thread's own order: no blocking call into it.
        ZyrWsClient* client = m_client;
        QMetaObject::invokeMethod(client, [client, thread]() {
            client->disconnect(true);
            thread->quit();
        }, Qt::QueuedConnection);
    } else {
        thread->quit();
    }
    // m_mutex stays held during the wait, so isConnected(), state() and setConfig() called from
    // other threads block until it ends, at most m_stopWaitMs.
    if (!thread->wait(m_stopWaitMs)) {
        qWarning() << "[ZyrWsClientWorker] Thread didn't stop within" << m_stopWaitMs
                   << "ms; it is left to end on its own";
        thread->quit();
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        m_thread = newThread();
    }
    m_client = nullptr;
    m_running = false;
    qInfo() << "[ZyrWsClientWorker] Worker thread stopped";
}

void ZyrWsClientWorker::setConfig(const ClientConfig& config) {
    QMutexLocker lock(&m_mutex);
    m_config = config;
    if (m_client) {
        ZyrWsClient* client = m_client;
        // The configuration is captured by value: the queued call may run after the caller's
        // object is gone.
        QMetaObject::invokeMethod(client, [client, config]() { client->setConfig(config); }, Qt::QueuedConnection);
    }
}

bool ZyrWsClientWorker::isConnected() const {
    QMutexLocker lock(&m_mutex);
    // Takes the client's state mutex inside m_mutex; setState() drops its own lock before
    // signalling, so it does not take the two in the opposite order.
    return m_client ? m_client->isConnected() : false;
}

ConnectionState ZyrWsClientWorker::state() const {
    QMutexLocker lock(&m_mutex);
    return m_client ? m_client->state() : Disconnected;
}

bool ZyrWsClientWorker::isRunning() const {
    QMutexLocker lock(&m_mutex);
    // m_running alone would still be true if the thread had ended by itself.
    return m_running && m_thread->isRunning();
}

void ZyrWsClientWorker::connect(QString url) {
    qInfo().noquote() << "[ZyrWsClientWorker] Queuing connect"
                      << (url.isEmpty() ? QStringLiteral("(default URL)") : zyrWsLoggableUrl(QUrl(url)).left(50));
    emit doConnect(url);
}

void ZyrWsClientWorker::disconnect(bool disableReconnect) {
    qInfo() << "[ZyrWsClientWorker] Queuing disconnect";
    emit doDisconnect(disableReconnect);
}

void ZyrWsClientWorker::sendTextMessage(QString message) { emit doSendText(message); }

void ZyrWsClientWorker::sendBinaryMessage(QByteArray data) { emit doSendBinary(data); }

}  // namespace ZyrWebSocket
