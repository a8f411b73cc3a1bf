// Settings module; see zyr_module_settings.h.
#include "app/ui/settings/zyr_module_settings.h"

#include "app/core/config_data_manager.h"
#include "app/core/zyr_modules_controller.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

ZyrModuleSettings::ZyrModuleSettings(ZyrModulesController* controller) : ZyrAbstractModule(controller)
{
    {
        ConfigDataManger config;
        m_showNodePopup = config.settings->value(QLatin1String(Zyr::SettingsKeys::SHOW_NODE_UPDATE_POPUP), true).toBool();
        m_showWalletPopup =
            config.settings->value(QLatin1String(Zyr::SettingsKeys::SHOW_WALLET_UPDATE_POPUP), true).toBool();
    }
    if (controller)
        connect(controller, &ZyrModulesController::initDone, this, &ZyrModuleSettings::onInitDone);
}

void ZyrModuleSettings::onInitDone()
{
    qDebug() << "[ZyrModuleSettings] initDone";
    initConnect();
    setStatusInit(true);
}

QString ZyrModuleSettings::walletVersion() const
{
    return QCoreApplication::applicationVersion();
}

void ZyrModuleSettings::setNodeUpdateType(int type)
{
    if (type != m_nodeUpdateType) {
        m_nodeUpdateType = type;
        emit nodeUpdateTypeChanged();
    }
}

bool ZyrModuleSettings::storeSwitch(bool& field, const char* key, bool value)
{
    if (value == field)
        return false;
    field = value;
    ConfigDataManger().settings->setValue(QLatin1String(key), value);
    return true;
}

void ZyrModuleSettings::setShowNodeUpdatePopup(bool show)
{
    if (storeSwitch(m_showNodePopup, Zyr::SettingsKeys::SHOW_NODE_UPDATE_POPUP, show))
        emit showNodeUpdatePopupChanged();
}

void ZyrModuleSettings::setShowWalletUpdatePopup(bool show)
{
    if (storeSwitch(m_showWalletPopup, Zyr::SettingsKeys::SHOW_WALLET_UPDATE_POPUP, show))
        emit showWalletUpdatePopupChanged();
}

void ZyrModuleSettings::resetNodeVersion()
{
    if (!m_nodeVersion.isEmpty()) {
        m_nodeVersion.clear();
        emit nodeVersionChanged();
    }
}

void ZyrModuleSettings::timeoutVersionInfo()
{
    emit sigVersionInfo(QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("message"), QStringLiteral("Service not found")}}).toJson()));
    emit guiRequestChanged();
}
