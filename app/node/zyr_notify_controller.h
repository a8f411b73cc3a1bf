// Turns the local node's notification stream into signals on the main thread.
//
// In local node mode init() opens the node's notification channel once the node is
// installed, retrying every 5000 ms while it is not (or the channel cannot be opened); in
// the other modes it closes the channel. The channel's callbacks run on its I/O thread and
// are passed to the main thread here; the connection state is signalled only when it
// changes. Routing of the messages by their "class" to the screens grows with the
// screens; for now each message is passed on as it came.
#pragma once

#include "app/ui/wallet/zyr_data_manager.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace Zyr::vorteline_node::notify {
class VortelineNotificationChannel;
}

class ZyrNotifyController : public QObject {
    Q_OBJECT
public:
    explicit ZyrNotifyController(QObject* parent = nullptr);
    ~ZyrNotifyController() override;

    void init(const NodeConfig& config);
    bool isConnected() const { return m_connected; }
    bool hasChannel() const { return static_cast<bool>(m_channel); }
    static constexpr int kRetryMs = 5000;

signals:
    void notifySocketStateChanged(bool state);
    void sigNotifyTimeOut();
    void notifyMessage(const QString& json);

private:
    void tryOpen();
    void closeChannel();
    void setConnected(bool connected);

    std::shared_ptr<Zyr::vorteline_node::notify::VortelineNotificationChannel> m_channel;
    QTimer m_retryTimer;
    QTimer m_netListTimer;
    bool m_connected = false;
    bool m_local = false;
};
