// The link to the local diagnostic tool over loopback TCP; its byte stream becomes JSON
// documents through ZyrDiagStreamSplitter.
//
// ZyrDiagtoolConnectCotroller never blocks: connectToHost starts an attempt and returns; the
// state changes report the outcome, and a lost or refused connection is retried every
// kReconnectMs until disconnectFromHost. Main thread only.
#pragma once

#include "app/ui/diagnostics/zyr_diag_stream_splitter.h"
#include "app/core/zyr_thread_checks.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QObject>

class QTcpSocket;

class ZyrDiagtoolConnectCotroller : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = 8040;
    static constexpr int kReconnectMs = 5000;

    explicit ZyrDiagtoolConnectCotroller(QObject* parent = nullptr);
    ~ZyrDiagtoolConnectCotroller() override;

    // Starts connecting (clears the stop flag); true when already connected. Never waits.
    bool connectToHost();
    // Stops the link: no retry after the loss this causes.
    void disconnectFromHost();
    // Bytes the socket accepted, or -1 when it refused them (not connected).
    qint64 writeSocket(const QByteArray& bytes);
    bool connectionState() const { ZYR_ASSERT_MAIN_THREAD(); return m_connected; }

    // The tool's port; tests point it at a stand-in.
    static void setPortForTests(quint16 port);
    static quint16 port();
    static void setReconnectMsForTests(int ms);

signals:
    void signalDataRcv(const QJsonDocument& document);
    void signalSocketChangeStatus(bool status);

private slots:
    void slotError();
    void slotReadyRead();
    void slotStateChanged(QAbstractSocket::SocketState socketState);

private:
    QTcpSocket* m_socket;
    ZyrDiagStreamSplitter m_splitter;
    bool m_connected = false;
    bool m_stop = false;
};
