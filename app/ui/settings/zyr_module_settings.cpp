// Settings module; see zyr_module_settings.h.
#include "app/ui/settings/zyr_module_settings.h"

#include "app/commands/node/register_node_commands.h"
#include "app/core/zyr_clock_now.h"
#include "app/core/zyr_json_parses.h"
#include "app/core/zyr_thread_checks.h"
#include "app/core/config_data_manager.h"
#include "app/core/zyr_module_host.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/node/zyr_node_files.h"
#include "app/node/zyr_node_install_manager.h"
#include "app/node/zyr_node_mode.h"
#include "app/node/zyr_settings_node_info.h"
#include "app/ui/settings/zyr_version_controller.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

namespace {

const char* s_bool(bool value)
{
    return value ? "true" : "false";
}

struct NodeVersion {
    int major = 0, minor = 0, patch = 0;
};

int s_number(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// major.minor-patch, found anywhere in the text; false when the text has another shape.
bool s_parseVersion(const QString& text, NodeVersion& out)
{
    static const QRegularExpression kShape(QStringLiteral("[0-9]{0,6}.[0-9]{0,6}-[0-9]{0,6}"));
    if (!kShape.match(text).hasMatch())
        return false;
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return false;
    const QStringList minorPatch = parts.at(1).split(QLatin1Char('-'));
    if (minorPatch.size() != 2)
        return false;
    out.major = s_number(parts.at(0));
    out.minor = s_number(minorPatch.at(0));
    out.patch = s_number(minorPatch.at(1));
    return true;
}

}  // namespace

ZyrModuleSettings::ZyrModuleSettings(ZyrModuleHost* controller) : ZyrAbstractModule(controller)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_nodeRecheckTimer = new QTimer();
    m_nodeRecheckTimer->setInterval(kNodeRecheckMs);
    m_replyTimeoutTimer = new QTimer();
    m_replyTimeoutTimer->setSingleShot(true);
    m_installManager = new ZyrNodeInstallManager(nullptr);
    m_versionController = new ZyrVersionController(nullptr);

    if (controller) {
        if (ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL)
            connect(m_installManager, &ZyrNodeInstallManager::singnalReadyUpdateToNode, this,
                    [this](bool ready) { emit checkedUrlSignal(ready); });
        connect(controller, &ZyrModuleHost::initDone, this, [this]() {
            qDebug() << "[ZyrModuleSettings] initDone";
            initConnect();
            setStatusInit(true);
        });
    }
    connect(m_versionController, &ZyrVersionController::sigVersionInfo, this, &ZyrModuleSettings::guiVersionRespond);
    if (controller)
        connect(controller, &ZyrModuleHost::sigNodeModeChagned, this, &ZyrModuleSettings::onModeChanged);

    ConfigDataManger config;
    m_nodeAutorun = config.settings->value(m_autorunKey, true).toBool();
    m_showWalletPopup = config.settings->value(m_walletPopupKey, true).toBool();
    m_showNodePopup = config.settings->value(m_nodePopupKey, true).toBool();
}

ZyrModuleSettings::~ZyrModuleSettings()
{
    for (QObject* owned : std::initializer_list<QObject*>{m_nodeRecheckTimer, m_replyTimeoutTimer, m_installManager,
                                                          m_versionController}) {
        owned->disconnect();
        delete owned;
    }
}

void ZyrModuleSettings::initConnect()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_serviceController)
        connect(m_serviceController, &ZyrServiceControllerBase::rcvRemoveResult, this,
                &ZyrModuleSettings::resultCrearData, Qt::UniqueConnection);
    connect(m_nodeRecheckTimer, &QTimer::timeout, this, &ZyrModuleSettings::onNodeRecheck, Qt::UniqueConnection);
    connect(m_replyTimeoutTimer, &QTimer::timeout, this, &ZyrModuleSettings::timeoutVersionInfo, Qt::UniqueConnection);
}

void ZyrModuleSettings::slotUpdateData()
{
    checkNodeVersion(false);
}

// Another node: what was read of the last one is forgotten (an answer of the last one still on
// its way included) and the new one is asked at once, the rechecks following it.
void ZyrModuleSettings::onModeChanged()
{
    m_nodeRecheckTimer->stop();
    ++m_nodeAskRound;
    m_nodeVersionUnreadable = false;
    setNodeUpdateType(None);
    setNodeVersion(QString());
    checkNodeVersion(false);
}

// --- Wallet version -------------------------------------------------------------------

void ZyrModuleSettings::checkGuiVersion(bool isManual)
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[ZyrModuleSettings] checkGuiVersion called with isManual:" << s_bool(isManual);
    if (!isManual && m_autoGuiCheckDone) {
        qDebug() << "[ZyrModuleSettings] Automatic GUI version check skipped - already performed this session";
        return;
    }
    if (m_guiRequest) {
        qDebug() << "[ZyrModuleSettings] GUI version check already in progress, skipping";
        return;
    }
    qDebug() << "[ZyrModuleSettings] Starting GUI version check, isManual:" << s_bool(isManual);
    m_guiRequest = true;
    m_guiCheckManual = isManual;
    if (!isManual) {
        m_autoGuiCheckDone = true;
        qDebug() << "[ZyrModuleSettings] Marked automatic check as completed";
    }
    emit guiRequestChanged();
    m_replyTimeoutTimer->stop();
    if (m_versionController->isCheckVersionData()) {
        guiVersionRespond(m_versionController->getVersionData());
        return;
    }
    m_replyTimeoutTimer->start(kReplyTimeoutMs);
    m_versionController->checkActualVersion();
}

void ZyrModuleSettings::guiVersionRespond(QVariant rcvData)
{
    qDebug() << "[ZyrModuleSettings] guiVersionRespond called, isManualCheck:" << s_bool(m_guiCheckManual);
    // The version controller's report arrives as a map and reaches QML as one.
    QVariantMap report = rcvData.toMap();
    report.insert(QStringLiteral("isManualCheck"), m_guiCheckManual);
    qDebug() << "[ZyrModuleSettings] Sending version info with isManualCheck:" << s_bool(m_guiCheckManual)
             << "hasUpdate:" << s_bool(report.value(QStringLiteral("hasUpdate")).toBool());
    m_replyTimeoutTimer->stop();
    emit sigVersionInfo(report);
    m_guiRequest = false;
    m_guiCheckManual = false;
    emit guiRequestChanged();
}

void ZyrModuleSettings::timeoutVersionInfo()
{
    emit sigVersionInfo(QVariantMap{{QStringLiteral("message"), QStringLiteral("Service not found")}});
    m_replyTimeoutTimer->stop();
    m_guiRequest = false;
    emit guiRequestChanged();
}

// --- Node version ---------------------------------------------------------------------

void ZyrModuleSettings::checkNodeVersion(bool isManual)
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[ZyrModuleSettings] checkNodeVersion called with isManual:" << s_bool(isManual);
    if (!isManual && m_nodeVersionUnreadable && m_lastNodeVersionAskMs != 0 &&
        ZyrClock::steadyMs() - m_lastNodeVersionAskMs <= kNodeRecheckMs)
        return;
    askNodeVersion(isManual);
}

void ZyrModuleSettings::askNodeVersion(bool isManual)
{
    m_lastNodeVersionAskMs = ZyrClock::steadyMs();
    m_nodeCheckManual = isManual;
    m_nodeRecheckTimer->stop();
    const QVariantMap params{{QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()}};
    const quint64 round = m_nodeAskRound;
    ZyrCommandClient::run(
        QString(ZyrCommandName::kGetNodeVersion), params, this,
        [this, round](const ZyrCommandResult& result) {
            if (round == m_nodeAskRound)
                onNodeVersion(result);
        },
        isManual ? ZyrCommandClient::Session::UI : ZyrCommandClient::Session::System);
    if (!isManual)
        m_nodeRecheckTimer->start(kNodeRecheckMs);
}

void ZyrModuleSettings::rcvVersionInfo(QVariant result)
{
    onNodeVersion(ZyrCommandResult::fromReply(result));
}

void ZyrModuleSettings::onNodeVersion(const ZyrCommandResult& result)
{
    const QString version =
        result.ok ? QString::fromStdString(result.data.toObject().value("lastVersion").toString()) : QString();
    if (version.isEmpty()) {
        if (!m_nodeVersionUnreadable)
            qWarning().noquote() << "[ZyrModuleSettings::rcvVersionInfo] Version is EMPTY! Reply:"
                                 << (result.ok ? QStringLiteral("no version") : result.message);
        m_nodeVersionUnreadable = true;
        return;
    }
    m_nodeVersionUnreadable = false;
    if (version == m_nodeVersion && !m_nodeCheckManual)
        return;

    if (ZyrNodeMode::getNodeMode() != ZyrNodeMode::LOCAL) {
        QString shown = version;
        if (version.contains(QLatin1String("vorteline-node version"))) {
            const QJsonArray results =
                Zyr::JsonParses::fromQtJson(version.toUtf8()).object().value(QStringLiteral("result")).toArray();
            shown = results.at(0).toObject().value(QStringLiteral("status")).toString();
            shown.remove(QLatin1String("vorteline-node version"));
            shown = shown.simplified();
        }
        setNodeVersion(shown);
        return;
    }

    setNodeVersion(version);
    if (m_nodeVersion == QLatin1String(MAX_NODE_VERSION)) {
        equalOutcome(false);
        return;
    }
    NodeVersion min, max, cur;
    if (!s_parseVersion(QLatin1String(MIN_NODE_VERSION), min)) {
        qDebug() << "[ZyrModuleSettings] Problems parsing the minimum allowed version of a node";
        return;
    }
    if (!s_parseVersion(QLatin1String(MAX_NODE_VERSION), max)) {
        qDebug() << "[ZyrModuleSettings] Problems parsing the maximum allowed version of a node";
        return;
    }
    if (!s_parseVersion(m_nodeVersion, cur)) {
        qDebug() << "[ZyrModuleSettings] Problems parsing the current allowed version of a node";
        return;
    }
    int type = Equal;
    const int c[3] = {cur.major, cur.minor, cur.patch};
    const int lo[3] = {min.major, min.minor, min.patch};
    const int hi[3] = {max.major, max.minor, max.patch};
    for (int i = 0; i < 3; i++) {
        if (c[i] == lo[i] && c[i] == hi[i])
            continue;
        if (c[i] > hi[i] || c[i] < lo[i]) {
            type = c[i] >= lo[i] ? More : Less;
            break;
        }
        if (c[i] < hi[i]) {
            type = Update;
            break;
        }
    }
    if (type == Equal) {
        equalOutcome(true);
        return;
    }
    setNodeUpdateType(type);
    const int restarts = m_modulesController ? m_modulesController->getCountRestart() : 0;
    if (ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL && restarts > 1) {
        qWarning() << "[ZyrModuleSettings::rcvVersionInfo] Update signal blocked by getCountRestart():" << restarts;
        return;
    }
    const bool manual = m_nodeCheckManual;
    m_nodeCheckManual = false;
    updateUrlUpdateNode();
    if (type == Update)
        qDebug() << "[ZyrModuleSettings::rcvVersionInfo] Node version update needed, isManual:" << s_bool(manual);
    else
        qDebug() << "[ZyrModuleSettings::rcvVersionInfo] Critical type" << type
                 << "- showing popup, isManual:" << s_bool(manual);
    qDebug() << "[ZyrModuleSettings::rcvVersionInfo] Emitting needNodeUpdateSignal with isManual:" << s_bool(manual);
    emit needNodeUpdateSignal(manual);
}

void ZyrModuleSettings::equalOutcome(bool longForm)
{
    setNodeUpdateType(Equal);
    m_nodeUrlUpdated = true;
    emit nodeUrlUpdated();
    const bool manual = m_nodeCheckManual;
    m_nodeCheckManual = false;
    if (longForm)
        qDebug() << "[ZyrModuleSettings::rcvVersionInfo] EQUAL version, isManual:" << s_bool(manual);
    if (!manual)
        return;
    qDebug().noquote() << (longForm
                               ? "[ZyrModuleSettings::rcvVersionInfo] Emitting needNodeUpdateSignal(true) for EQUAL"
                               : "[ZyrModuleSettings::rcvVersionInfo] Emitting needNodeUpdateSignal(true) for EQUAL "
                                 "(early return)");
    emit needNodeUpdateSignal(true);
}

// --- Installer address ----------------------------------------------------------------

bool ZyrModuleSettings::nodeInstallerOffered()
{
    return ZyrNodeInstallManager::installersOffered();
}

void ZyrModuleSettings::updateUrlUpdateNode()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!nodeInstallerOffered())
        return;
    if (!m_urlCheckConnected) {
        m_urlCheckConnected = true;
        connect(this, &ZyrModuleSettings::checkedUrlSignal, this, &ZyrModuleSettings::onUrlChecked);
    }
    const QString max = QLatin1String(MAX_NODE_VERSION);
    const QString url = max.isEmpty() ? m_installManager->getUrlForDownload() : m_installManager->getUrl(max);
    m_installManager->checkUpdateNode(url);
}

void ZyrModuleSettings::onUrlChecked(bool ok)
{
    m_uploadUrl = ok ? m_installManager->getUrl(QLatin1String(MAX_NODE_VERSION)) : m_installManager->getUrlForDownload();
    m_nodeUrlUpdated = true;
    emit nodeUrlUpdated();
    if (!ok) {
        qWarning() << "[ZyrModuleSettings] MAX version" << MAX_NODE_VERSION
                   << "not available on server (404), falling back to 'latest' as last resort";
        qWarning() << "[ZyrModuleSettings] WARNING: 'latest' version may be ABOVE max version!";
    }
}

void ZyrModuleSettings::tryCheckUrl(const QString& url)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!nodeInstallerOffered())
        return;
    m_installManager->checkUpdateNode(url);
}

QString ZyrModuleSettings::getUrlForNodeDownload() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_installManager->getUrlForDownload();
}

QString ZyrModuleSettings::getNodeUrl(const QString& version) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return version.isEmpty() ? m_installManager->getUrlForDownload() : m_installManager->getUrl(version);
}

void ZyrModuleSettings::checkNeedDownload()
{
    ZYR_ASSERT_MAIN_THREAD();
    const bool local = ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL;
    if (local && m_modulesController && m_modulesController->getCountRestart() > 1)
        return;
    if (ZyrNodeFiles::at(local ? std::string("local") : ZyrNodeMode::getRPCAddress()).installed())
        emit signalIsNeedInstallNode(false, QString());
    else
        emit signalIsNeedInstallNode(true, nodeInstallerOffered() ? m_installManager->getUrlForDownload() : QString());
}

// --- Node operations ------------------------------------------------------------------

void ZyrModuleSettings::restartNode()
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrCommandClient::run(QString(ZyrCommandName::kNodeRestart), {{QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()}},
                          this, [this](const ZyrCommandResult& r) { emit nodeRestartAnswered(r.ok, r.message); });
}

void ZyrModuleSettings::clearNodeData()
{
    ZYR_ASSERT_MAIN_THREAD();
    // The removal's own result ends the operation (the service controller's removal
    // result does too), so the busy flag never stays set.
    ZyrCommandClient::run(QString(ZyrCommandName::kRemoveChainsOrGdb),
                          {{QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()}}, this,
                          [this](const ZyrCommandResult&) { resultCrearData(QVariant()); });
    m_clearDataProcessing = true;
    emit clearDataProcessingChanged();
    emit sigNodeDataRemoved();
}

void ZyrModuleSettings::resultCrearData(QVariant)
{
    if (!m_clearDataProcessing)
        return;
    m_clearDataProcessing = false;
    emit clearDataProcessingChanged();
}

void ZyrModuleSettings::nodeInfoRcv(QVariant rcvData)
{
    const ZyrSettingsNodeInfo::Reply reply = ZyrSettingsNodeInfo::readReply(rcvData);
    switch (reply.kind) {
    case ZyrSettingsNodeInfo::Reply::ActiveNode:
        m_nodeStarted = reply.active;
        emit isNodeStartedChanged();
        break;
    case ZyrSettingsNodeInfo::Reply::Result: emit resultNodeRequest(reply.text); break;
    case ZyrSettingsNodeInfo::Reply::Error: emit errorNodeRequest(reply.text); break;
    case ZyrSettingsNodeInfo::Reply::None: break;
    }
}

// --- Plain setters --------------------------------------------------------------------

void ZyrModuleSettings::setNeedDownloadNode()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_nodeUpdateType == Download)
        return;
    m_nodeUpdateType = Download;
    emit nodeUpdateTypeChanged();
}

void ZyrModuleSettings::setNodeStatus(bool started)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_nodeStarted = started;
    emit isNodeStartedChanged();
}

void ZyrModuleSettings::setNodeAutorun(bool autorun)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (storeSwitch(m_nodeAutorun, m_autorunKey, autorun))
        emit isNodeAutorunChanged();
}

void ZyrModuleSettings::setNodeVersion(const QString& version)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (version == m_nodeVersion)
        return;
    m_nodeVersion = version;
    emit nodeVersionChanged();
}

void ZyrModuleSettings::setNodeUpdateType(int type)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (type == m_nodeUpdateType)
        return;
    m_nodeUpdateType = type;
    emit nodeUpdateTypeChanged();
}

bool ZyrModuleSettings::storeSwitch(bool& field, const QString& key, bool value)
{
    if (value == field)
        return false;
    field = value;
    ConfigDataManger().settings->setValue(key, value);
    return true;
}

void ZyrModuleSettings::setShowWalletUpdatePopup(bool show)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (storeSwitch(m_showWalletPopup, m_walletPopupKey, show))
        emit showWalletUpdatePopupChanged();
}

void ZyrModuleSettings::setShowNodeUpdatePopup(bool show)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (storeSwitch(m_showNodePopup, m_nodePopupKey, show))
        emit showNodeUpdatePopupChanged();
}
