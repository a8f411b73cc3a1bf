// The settings module's node information; see zyr_settings_node_info.h.
#include "app/node/zyr_settings_node_info.h"

#include "app/core/zyr_thread_checks.h"

#include <QVariantMap>

// Links the settings module to the node through callbacks and signals, holding little state
// itself. initConnect stores the module's handlers and ties the two timers and the removal result
// to them, so it has to run before any of these can reach the module. Node replies take another
// path: readReply classifies the value without touching the object, and nodeInfoRcv then updates
// the started flag or emits the matching signal.
ZyrSettingsNodeInfo::ZyrSettingsNodeInfo(QObject* parent) : QObject(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
}

QString ZyrSettingsNodeInfo::getNodeUrl(const QString& version) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_addresses)
        return QString();
    return version.isEmpty() ? m_addresses->getUrlForDownload() : m_addresses->getUrl(version);
}

void ZyrSettingsNodeInfo::initConnect(QObject* serviceController, Handlers handlers)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The connections below look the handlers up when they fire, so an unset one is skipped;
    // calling an empty std::function would throw. A second initConnect would add the timer
    // connections again, and each expiry would then call its handler twice.
    m_handlers = std::move(handlers);
    // Connected by name because only a QObject is known here. The signature is checked at run
    // time, so a renamed signal still compiles and merely fails to connect.
    if (serviceController)
        connect(serviceController, SIGNAL(rcvRemoveResult(QVariant)), this, SLOT(onRemoveResult(QVariant)));
    connect(&m_versionCheckTimer, &QTimer::timeout, this, [this] {
        if (m_handlers.checkNodeVersion)
            m_handlers.checkNodeVersion(false);
    });
    connect(&m_versionReplyTimer, &QTimer::timeout, this, [this] {
        if (m_handlers.timeoutVersionInfo)
            m_handlers.timeoutVersionInfo();
    });
}

void ZyrSettingsNodeInfo::onRemoveResult(const QVariant& result)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_handlers.clearDataResult)
        m_handlers.clearDataResult(result);
}

ZyrSettingsNodeInfo::Reply ZyrSettingsNodeInfo::readReply(const QVariant& rcvData)
{
    const QVariantMap object = rcvData.toMap();
    // No conversion is made: a "result" of 5 reads as empty text, not "5".
    const auto text = [&object](const QString& key) {
        const QVariant v = object.value(key);
        return v.typeId() == QMetaType::QString ? v.toString() : QString();
    };
    Reply reply;
    // The first key found decides: {"activeNode": true, "error": "x"} is an ActiveNode reply and
    // its error text is not read.
    if (object.contains(QStringLiteral("activeNode"))) {
        const QVariant active = object.value(QStringLiteral("activeNode"));
        reply.kind = Reply::ActiveNode;
        reply.active = active.typeId() == QMetaType::Bool && active.toBool();
    } else if (object.contains(QStringLiteral("result"))) {
        reply.kind = Reply::Result;
        reply.text = text(QStringLiteral("result"));
    } else if (object.contains(QStringLiteral("error"))) {
        reply.kind = Reply::Error;
        reply.text = text(QStringLiteral("error"));
    }
    return reply;
}

void ZyrSettingsNodeInfo::nodeInfoRcv(const QVariant& rcvData)
{
    ZYR_ASSERT_MAIN_THREAD();
    const Reply reply = readReply(rcvData);
    switch (reply.kind) {
    case Reply::ActiveNode:
        // Stored before the signal, so a slot that reads isNodeStarted sees the new state. The
        // signal is sent for every such reply, even when the state is unchanged.
        m_nodeStarted = reply.active;
        emit isNodeStartedChanged();
        break;
    case Reply::Result: emit resultNodeRequest(reply.text); break;
    case Reply::Error: emit errorNodeRequest(reply.text); break;
    case Reply::None: break;
    }
}
