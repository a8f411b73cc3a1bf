// The settings module ("settingsModule"). For now it carries what the main window binds
// to: the version and node-installation switches read from the settings file, the node
// update type and versions, the version and installation signals, and the check calls.
// The checks themselves run commands of the settings screen that come with it; until
// then a check sends no answer, so the window shows no version popup.
#pragma once

#include "app/core/zyr_abstract_module.h"

class ZyrModuleSettings : public ZyrAbstractModule {
    Q_OBJECT
    Q_PROPERTY(int nodeUpdateType READ nodeUpdateType WRITE setNodeUpdateType NOTIFY nodeUpdateTypeChanged)
    Q_PROPERTY(QString nodeVersion READ nodeVersion NOTIFY nodeVersionChanged)
    Q_PROPERTY(QString walletVersion READ walletVersion CONSTANT)
    Q_PROPERTY(bool showNodeUpdatePopup READ showNodeUpdatePopup WRITE setShowNodeUpdatePopup NOTIFY
                   showNodeUpdatePopupChanged)
    Q_PROPERTY(bool showWalletUpdatePopup READ showWalletUpdatePopup WRITE setShowWalletUpdatePopup NOTIFY
                   showWalletUpdatePopupChanged)
    Q_PROPERTY(bool isNodeStarted READ isNodeStarted NOTIFY isNodeStartedChanged)
public:
    explicit ZyrModuleSettings(ZyrModulesController* controller);

    int nodeUpdateType() const { return m_nodeUpdateType; }
    void setNodeUpdateType(int type);
    QString nodeVersion() const { return m_nodeVersion; }
    QString walletVersion() const;
    bool showNodeUpdatePopup() const { return m_showNodePopup; }
    void setShowNodeUpdatePopup(bool show);
    bool showWalletUpdatePopup() const { return m_showWalletPopup; }
    void setShowWalletUpdatePopup(bool show);
    bool isNodeStarted() const { return m_nodeStarted; }

    Q_INVOKABLE void resetNodeVersion();
    Q_INVOKABLE void checkGuiVersion() {}
    Q_INVOKABLE void checkNodeVersion(bool isManual = false) { m_manualCheck = isManual; }
    Q_INVOKABLE void checkNeedDownload() {}
    Q_INVOKABLE void setNeedDownloadNode() { m_needDownload = true; }
    Q_INVOKABLE QString getUrlUpload() const { return QString(); }
    Q_INVOKABLE QString getMaxNodeVersion() const { return QString(); }
    Q_INVOKABLE void timeoutVersionInfo();

signals:
    void sigVersionInfo(const QString& info);
    void signalIsNeedInstallNode(bool isNeed, const QString& url);
    void needNodeUpdateSignal(bool isManual);
    void nodeUpdateTypeChanged();
    void nodeVersionChanged();
    void showNodeUpdatePopupChanged();
    void showWalletUpdatePopupChanged();
    void isNodeStartedChanged();
    void guiRequestChanged();

private:
    void onInitDone();
    void initConnect() {}
    // Stores a switch in the settings file; false when it already had the value.
    static bool storeSwitch(bool& field, const char* key, bool value);

    int m_nodeUpdateType = 0;
    QString m_nodeVersion;
    bool m_showNodePopup = true;
    bool m_showWalletPopup = true;
    bool m_nodeStarted = false;
    bool m_manualCheck = false;
    bool m_needDownload = false;
};
