// The settings module's node information; see zyr_settings_node_info.h.
#include "app/node/zyr_settings_node_info.h"

#include "app/core/zyr_json_parses.h"
#include "app/core/zyr_thread_checks.h"

#include <QJsonDocument>
#include <QJsonObject>

ZyrSettingsNodeInfo::ZyrSettingsNodeInfo(QObject* parent) : QObject(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
}

QString ZyrSettingsNodeInfo::getNodeUrl(const QString& version) const
{
    if (!m_addresses)
        return QString();
    return version.isEmpty() ? m_addresses->getUrlForDownload() : m_addresses->getUrl(version);
}

void ZyrSettingsNodeInfo::initConnect(QObject* serviceController, Handlers handlers)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_handlers = std::move(handlers);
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

void ZyrSettingsNodeInfo::nodeInfoRcv(const QVariant& rcvData)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QJsonObject reply = Zyr::JsonParses::fromQtJson(rcvData.toByteArray()).object();
    if (reply.contains(QStringLiteral("activeNode"))) {
        m_nodeStarted = reply.value(QStringLiteral("activeNode")).toBool(false);
        emit isNodeStartedChanged();
    } else if (reply.contains(QStringLiteral("result"))) {
        emit resultNodeRequest(reply.value(QStringLiteral("result")).toString());
    } else if (reply.contains(QStringLiteral("error"))) {
        emit errorNodeRequest(reply.value(QStringLiteral("error")).toString());
    }
}
