// Turns the local node's notification stream into signals on the main thread.
//
// In local node mode init() opens the local node's notification channel once the node is
// installed, retrying every 5000 ms while it is not (or the channel cannot be opened); in
// the other modes it closes the channel (only reconnect() opens one there). Each
// notification is one JSON object; its "class" picks the signal (two spellings per class,
// compared exactly), and an unknown class, a document that is not an object or a member of
// the wrong kind is dropped. While the channel is connected and no non-empty network list
// has arrived, a 5000 ms timer runs; at its expiry sigNotifyTimeOut is emitted once.
//
// Threads: the channel calls its handlers on its own I/O thread; they only queue the
// value to this object's (main) thread, where the flags, both timers and every signal
// are handled, in the order the channel delivered them. The handlers are cleared before
// the channel is released, so none runs into a destroyed controller.
#pragma once

#include "app/node/zyr_node_target.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace Zyr::vorteline_node::notify {
class VortelineNotificationChannel;
}

class ZyrNotifyController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY notifySocketStateChanged)
public:
    explicit ZyrNotifyController(QObject* parent = nullptr);
    ~ZyrNotifyController() override;

    // Switches the controller on (mode "local") or off (any other mode).
    void init(const NodeConfig& config);
    bool isConnected() const { return m_isConnected; }
    bool hasChannel() const { return static_cast<bool>(m_channel); }
    bool hasReconnectTimer() const { return m_reconnectTimer != nullptr; }
    bool netListTimerActive() const { return m_netListTimer.isActive(); }

    // Routes one parsed notification by its "class".
    void rcvData(const QVariant& data);
    // The part of a notification a signal carries: the whole object (empty key), or the
    // array / object under `key`; an empty document when the member has another kind.
    QJsonDocument parseData(const QString& className, const QJsonObject& object, const QString& key, bool isArray);

    // Drops the channel (in any mode) and tries to open the local node's channel at once.
    Q_INVOKABLE void reconnect();

    static constexpr int kRetryMs = 5000;
    static constexpr int kNetListTimeoutMs = 5000;

public slots:
    void tryConnectToNode();

signals:
    void notifySocketStateChanged(bool connectState);
    void netStates(QVariantMap netState);
    void sigNotifyRcvNetList(QJsonDocument doc);
    void sigNotifyRcvNetInfo(QJsonDocument doc);
    void sigNotifyRcvNetsInfo(QJsonDocument doc);
    void sigNotifyRcvWalletList(QJsonDocument doc);
    void sigNotifyRcvWalletInfo(QJsonDocument doc);
    void sigNotifyRcvWalletsInfo(QJsonDocument doc);
    void sigNotifyTimeOut();

private slots:
    void timeoutNetRcv();

private:
    void onStatus(bool connected);
    void releaseChannel();

    std::shared_ptr<Zyr::vorteline_node::notify::VortelineNotificationChannel> m_channel;
    QTimer* m_reconnectTimer = nullptr;
    QTimer m_netListTimer;
    bool m_isConnected = false;
    bool m_lastStatus = false;
};
