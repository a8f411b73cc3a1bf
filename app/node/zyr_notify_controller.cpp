// Node notification controller; see zyr_notify_controller.h.
#include "app/node/zyr_notify_controller.h"

#include "app/node/notification_channel.h"
#include "app/node/vorteline_node.h"

#include <QDebug>

using Zyr::vorteline_node::notify::E_NOTIFY_STATUS;

ZyrNotifyController::ZyrNotifyController(QObject* parent) : QObject(parent)
{
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(kRetryMs);
    connect(&m_retryTimer, &QTimer::timeout, this, &ZyrNotifyController::tryOpen);
    m_netListTimer.setSingleShot(true);
    connect(&m_netListTimer, &QTimer::timeout, this, [this]() {
        qWarning() << "Timeout waiting notify: net list";
        emit sigNotifyTimeOut();
    });
}

ZyrNotifyController::~ZyrNotifyController()
{
    closeChannel();
}

void ZyrNotifyController::init(const NodeConfig& config)
{
    m_local = config.nodeMode == QLatin1String("local");
    if (m_local) {
        qInfo() << "Init notify channel";
        if (!m_channel)
            tryOpen();
    } else {
        qInfo() << "Deinit notify channel";
        m_retryTimer.stop();
        closeChannel();
        setConnected(false);
    }
}

void ZyrNotifyController::tryOpen()
{
    if (!m_local || m_channel)
        return;
    auto node = Zyr::vorteline_node::getVortelineNodeInterface("local");
    if (!node || !node->nodeInstalled()) {
        m_retryTimer.start();
        return;
    }
    m_retryTimer.stop();
    auto channel = node->openNotificationChannel();
    if (!channel) {
        qWarning() << "[ZyrNotifyController] openNotificationChannel returned null, retry later";
        m_retryTimer.start(kRetryMs);
        return;
    }
    closeChannel();
    m_channel = channel;
    // The callbacks are cleared before this object goes (closeChannel), and an event
    // posted to it is dropped with it, so `this` is safe in them.
    m_channel->addNotifyDataCallback([this](const std::string& json) {
        const QString text = QString::fromStdString(json);
        QMetaObject::invokeMethod(this, [this, text]() { emit notifyMessage(text); }, Qt::QueuedConnection);
    });
    m_channel->addNotifyStatusCallback([this](const E_NOTIFY_STATUS& status) {
        const bool up = status == Zyr::vorteline_node::notify::NOTIFY_CONNECTED;
        QMetaObject::invokeMethod(this, [this, up]() { setConnected(up); }, Qt::QueuedConnection);
    });
    setConnected(m_channel->status());
}

void ZyrNotifyController::closeChannel()
{
    if (m_channel) {
        m_channel->clearAllCallbacks();
        m_channel.reset();
    }
}

void ZyrNotifyController::setConnected(bool connected)
{
    if (connected == m_connected)
        return;
    m_connected = connected;
    emit notifySocketStateChanged(connected);
}
