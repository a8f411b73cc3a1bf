// Node notification controller; see zyr_notify_controller.h.
#include "app/node/zyr_notify_controller.h"

#include "app/core/zyr_json_parses.h"
#include "app/node/notification_channel.h"
#include "app/node/vorteline_node.h"

#include <QDebug>
#include <QJsonArray>

using Zyr::vorteline_node::notify::E_NOTIFY_STATUS;

namespace {

// What a class carries: the member under `key` (empty: the whole object) and its kind.
struct Route {
    const char* names[2];
    const char* key;
    bool isArray;
    // To C++ a signal is an ordinary member function, so a row can hold a pointer to it and
    // rcvData can emit through that pointer. Every signal in the table must therefore take a
    // single QJsonDocument.
    void (ZyrNotifyController::*signal)(QJsonDocument);
};

// NetList and NetsInfo read the same member, "networks", and differ only in the kind they accept:
// array against object. The wallet pair does the same with "wallets".
const Route kRoutes[] = {
    {{"NetList", "net_list"}, "networks", true, &ZyrNotifyController::sigNotifyRcvNetList},
    {{"NetsInfo", "nets_info"}, "networks", false, &ZyrNotifyController::sigNotifyRcvNetsInfo},
    {{"NetInfo", "net_info"}, "", false, &ZyrNotifyController::sigNotifyRcvNetInfo},
    {{"WalletList", "wallet_list"}, "wallets", true, &ZyrNotifyController::sigNotifyRcvWalletList},
    {{"WalletsInfo", "wallets_info"}, "wallets", false, &ZyrNotifyController::sigNotifyRcvWalletsInfo},
    {{"WalletInfo", "wallet_info"}, "", false, &ZyrNotifyController::sigNotifyRcvWalletInfo},
};

}  // namespace

ZyrNotifyController::ZyrNotifyController(QObject* parent) : QObject(parent)
{
    m_netListTimer.setSingleShot(true);
    m_netListTimer.setInterval(kNetListTimeoutMs);
    connect(&m_netListTimer, &QTimer::timeout, this, &ZyrNotifyController::timeoutNetRcv);
}

ZyrNotifyController::~ZyrNotifyController()
{
    releaseChannel();
}

void ZyrNotifyController::init(const NodeConfig& config)
{
    if (config.nodeMode == QLatin1String("local")) {
        qDebug() << "Init notify channel";
        if (m_reconnectTimer) {
            m_reconnectTimer->stop();
            // deleteLater leaves the old timer alive until the event loop runs, so its link to
            // this object is cut now. A repeated init() thus leaves one retry timer, not two.
            m_reconnectTimer->disconnect(this);
            m_reconnectTimer->deleteLater();
        }
        m_reconnectTimer = new QTimer(this);
        connect(m_reconnectTimer, &QTimer::timeout, this, &ZyrNotifyController::tryConnectToNode);
        // Started before the first attempt, because tryConnectToNode stops it on success. In the
        // other order it would keep running after a good open, and drop and reopen the channel
        // every 5000 ms.
        m_reconnectTimer->start(kRetryMs);
        tryConnectToNode();
        return;
    }
    qDebug() << "Deinit notify channel";
    m_netListTimer.stop();
    if (m_reconnectTimer) {
        m_reconnectTimer->stop();
        m_reconnectTimer->disconnect(this);
        m_reconnectTimer->deleteLater();
        m_reconnectTimer = nullptr;
    }
    releaseChannel();
    m_lastStatus = false;
    m_isConnected = false;
}

void ZyrNotifyController::tryConnectToNode()
{
    auto node = Zyr::vorteline_node::getVortelineNodeInterface("local");
    if (!node || !node->nodeInstalled())
        return;  // a running reconnect timer tries again
    if (m_reconnectTimer)
        m_reconnectTimer->stop();
    releaseChannel();
    m_channel = node->openNotificationChannel();
    if (!m_channel) {
        qWarning() << "[ZyrNotifyController] openNotificationChannel returned null, retry later";
        // The timer was stopped above, so this failure has to start it again for another attempt
        // to follow.
        if (m_reconnectTimer)
            m_reconnectTimer->start(kRetryMs);
        return;
    }
    // Both handlers only queue to this thread; they are cleared before the channel goes
    // (releaseChannel), and an event queued to this object dies with it.
    m_channel->addNotifyDataCallback([this](const std::string& json) {
        // Parsing is done on the channel's thread; the queued call carries its own copy of the
        // value, so nothing refers to the text once the handler returns.
        const QVariant data = Zyr::JsonParses::fromQtJson(QByteArray::fromStdString(json)).toVariant();
        QMetaObject::invokeMethod(this, [this, data]() { rcvData(data); }, Qt::QueuedConnection);
    });
    m_channel->addNotifyStatusCallback([this](const E_NOTIFY_STATUS& status) {
        const bool up = status != Zyr::vorteline_node::notify::NOTIFY_NOT_CONNECTED;
        QMetaObject::invokeMethod(this, [this, up]() { onStatus(up); }, Qt::QueuedConnection);
    });
    // Read after the handlers are in place: a change that comes in between is already queued and
    // is compared with this value in onStatus, so it is not lost.
    m_lastStatus = m_channel->status();
    m_isConnected = m_lastStatus;
    emit notifySocketStateChanged(m_isConnected);
}

void ZyrNotifyController::onStatus(bool connected)
{
    // Repeated reports of one state end here, so they neither emit again nor restart the network
    // list timer and push its expiry back.
    if (connected == m_lastStatus)
        return;
    m_lastStatus = connected;
    m_isConnected = connected;
    if (connected)
        m_netListTimer.start(kNetListTimeoutMs);
    else
        m_netListTimer.stop();
    emit notifySocketStateChanged(connected);
}

void ZyrNotifyController::rcvData(const QVariant& data)
{
    if (!data.isValid())
        return;
    // A value that is not a map, such as a JSON array, gives an empty object here and is dropped
    // by the "class" test below.
    const QJsonObject object = QJsonDocument::fromVariant(data).object();
    if (!object.contains(QStringLiteral("class")))
        return;
    const QString className = object.value(QStringLiteral("class")).toString();
    if (className == QLatin1String("NetStates") || className == QLatin1String("net_states")) {
        emit netStates(object.toVariantMap());
        return;
    }
    for (const Route& route : kRoutes) {
        if (className != QLatin1String(route.names[0]) && className != QLatin1String(route.names[1]))
            continue;
        const QJsonDocument doc = parseData(className, object, QLatin1String(route.key), route.isArray);
        // True only for the null document parseData returns on a wrong kind. An empty array is
        // still a document, so {"class": "WalletList", "wallets": []} goes on and is emitted.
        if (doc.isEmpty())
            return;
        if (route.signal == &ZyrNotifyController::sigNotifyRcvNetList) {
            // An empty network list is not emitted and leaves the timer running, so the time-out
            // can still report that no usable list came.
            if (doc.array().isEmpty())
                return;
            m_netListTimer.stop();
        }
        emit(this->*route.signal)(doc);
        return;
    }
}

QJsonDocument ZyrNotifyController::parseData(const QString& className, const QJsonObject& object, const QString& key,
                                             bool isArray)
{
    if (key.isEmpty())
        return QJsonDocument(object);
    // A missing member reads as undefined, which is neither array nor object, so it takes the same
    // logged path as a wrong kind.
    const QJsonValue member = object.value(key);
    if (isArray && member.isArray())
        return QJsonDocument(member.toArray());
    if (!isArray && member.isObject())
        return QJsonDocument(member.toObject());
    qDebug().noquote() << "[ZyrNotifyController::parseData] " + className + " is not "
                              + (isArray ? QStringLiteral("array") : QStringLiteral("object"));
    return QJsonDocument();
}

void ZyrNotifyController::reconnect()
{
    qDebug() << "Force reconnect notify channel requested";
    // Released here as well, since tryConnectToNode returns before its own release when the node
    // is not installed and would leave the old channel open.
    releaseChannel();
    m_isConnected = false;
    m_lastStatus = false;
    tryConnectToNode();
}

void ZyrNotifyController::timeoutNetRcv()
{
    qWarning() << "Timeout waiting notify: net list";
    emit sigNotifyTimeOut();
    m_netListTimer.stop();
}

void ZyrNotifyController::releaseChannel()
{
    if (m_channel) {
        // The channel is shared, so reset() need not destroy it; clearing the handlers first is
        // what keeps a surviving channel from calling into this object.
        m_channel->clearAllCallbacks();
        m_channel.reset();
    }
}
