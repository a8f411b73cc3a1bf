// Diagnostic tool link; see zyr_diagtool_link.h.
#include "app/ui/diagnostics/zyr_diagtool_link.h"

#include "app/core/zyr_thread_checks.h"

#include <QDebug>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// Both values are process-wide and read when an attempt or a retry timer starts, so an override
// also reaches controllers that already exist.
quint16 s_port = ZyrDiagtoolConnectCotroller::kDefaultPort;
int s_reconnectMs = ZyrDiagtoolConnectCotroller::kReconnectMs;
}

// --- ZyrDiagtoolConnectCotroller

void ZyrDiagtoolConnectCotroller::setPortForTests(quint16 port) { s_port = port ? port : kDefaultPort; }
quint16 ZyrDiagtoolConnectCotroller::port() { return s_port; }
void ZyrDiagtoolConnectCotroller::setReconnectMsForTests(int ms) { s_reconnectMs = ms > 0 ? ms : kReconnectMs; }

ZyrDiagtoolConnectCotroller::ZyrDiagtoolConnectCotroller(QObject* parent) : QObject(parent), m_socket(new QTcpSocket(this))
{
    ZYR_ASSERT_MAIN_THREAD();
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &ZyrDiagtoolConnectCotroller::slotError);
    connect(m_socket, &QAbstractSocket::stateChanged, this, &ZyrDiagtoolConnectCotroller::slotStateChanged);
    connect(m_socket, &QIODevice::readyRead, this, &ZyrDiagtoolConnectCotroller::slotReadyRead);
    qDebug() << "Tcp diagtool config: 127.0.0.1:" << s_port;
}

ZyrDiagtoolConnectCotroller::~ZyrDiagtoolConnectCotroller()
{
    // The flag goes first: abort() changes the socket state at once, and slotStateChanged would
    // otherwise schedule a retry.
    m_stop = true;
    m_socket->abort();
}

bool ZyrDiagtoolConnectCotroller::connectToHost()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_stop = false;
    // An attempt already under way is left alone. While an earlier disconnect is still closing,
    // nothing starts here, but the cleared m_stop makes slotStateChanged schedule a retry once the
    // socket is unconnected.
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        m_socket->connectToHost(QHostAddress::LocalHost, s_port, QIODevice::ReadWrite);
    return m_connected;
}

void ZyrDiagtoolConnectCotroller::disconnectFromHost()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_stop = true;
    m_socket->disconnectFromHost();
    // ClosingState is exempt because the socket is then still sending buffered bytes, which
    // abort() would discard.
    if (m_socket->state() != QAbstractSocket::UnconnectedState && m_socket->state() != QAbstractSocket::ClosingState)
        m_socket->abort(); // still connecting: give up the attempt too
}

qint64 ZyrDiagtoolConnectCotroller::writeSocket(const QByteArray& bytes)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_connected)
        return -1;
    const qint64 written = m_socket->write(bytes);
    // Pushes out what the system takes without blocking; the returned count is what entered the
    // socket's buffer, not what the tool has received.
    m_socket->flush();
    return written;
}

void ZyrDiagtoolConnectCotroller::slotError() { qWarning() << "Diagtool socket error" << m_socket->errorString(); }

void ZyrDiagtoolConnectCotroller::slotReadyRead()
{
    if (!m_connected)
        return;
    for (const QJsonDocument& doc : m_splitter.feed(m_socket->readAll()))
        emit signalDataRcv(doc);
}

void ZyrDiagtoolConnectCotroller::slotStateChanged(QAbstractSocket::SocketState socketState)
{
    qDebug() << "Diagtool socket state changed" << socketState;
    const bool was = m_connected;
    m_connected = socketState == QAbstractSocket::ConnectedState;
    if (socketState == QAbstractSocket::UnconnectedState) {
        if (was)
            qInfo() << "Diagtool socket disconnected";
        // Half a document left over from the lost connection would otherwise be joined to the
        // first bytes of the next one.
        m_splitter = ZyrDiagStreamSplitter(); // a new connection starts a new stream
        if (!m_stop) {
            QPointer<ZyrDiagtoolConnectCotroller> self(this);
            // The timer has no context object, so it fires even after the controller is gone; self
            // must be tested before m_stop is read through it.
            QTimer::singleShot(s_reconnectMs, Qt::CoarseTimer, [self] {
                if (!self || self->m_stop) {
                    qDebug() << "Diagtool controller destroyed, skipping reconnect";
                    return;
                }
                qDebug() << "=== Diagtool try reconnect " << "127.0.0.1:" << s_port;
                // connectToHost may have been called during the wait, so the socket can already be
                // busy.
                if (self->m_socket->state() == QAbstractSocket::UnconnectedState)
                    self->m_socket->connectToHost(QHostAddress::LocalHost, s_port, QIODevice::ReadWrite);
            });
        }
    } else if (m_connected) {
        qInfo() << "Diagtool socket connected";
    }
    // Sent on every state change, so receivers can get false several times in a row while an
    // attempt passes through its stages.
    emit signalSocketChangeStatus(m_connected);
}
