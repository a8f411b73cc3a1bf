// The settings module ("settingsModule"): the wallet's own version and the check for a
// newer one on the update server (ZyrVersionController), the node's version with its
// classification against the node versions this build supports and the matching popup
// request, the node installer address for the popup's button (ZyrNodeInstallManager),
// whether the local node is installed, the node restart and data removal, and three user
// switches kept in "config.conf" ("nodeEnable", "showWalletUpdatePopup",
// "showNodeUpdatePopup", each true by default).
//
// Node update types: 0 none, 1 equal, 2 below the supported minimum, 3 above the
// maximum, 4 an update within the range, 5 no node installed (set by QML).
//
// Main thread only. Commands go through the screens' command client
// (app/ui/common/zyr_command_client.h); their results arrive on the main thread and are
// dropped once the module is gone.
#pragma once

#include "app/core/zyr_abstract_module.h"
#include "app/core/zyr_thread_checks.h"

#include <QString>
#include <QVariant>

class QTimer;
struct ZyrCommandResult;
class ZyrNodeInstallManager;
class ZyrVersionController;

class ZyrModuleSettings : public ZyrAbstractModule {
    Q_OBJECT
    Q_PROPERTY(QString nodeVersion READ nodeVersion NOTIFY nodeVersionChanged)
    Q_PROPERTY(QString walletVersion READ walletVersion NOTIFY walletVersionChanged)
    Q_PROPERTY(bool guiRequest READ guiRequest NOTIFY guiRequestChanged)
    Q_PROPERTY(bool clearDataProcessing READ clearDataProcessing NOTIFY clearDataProcessingChanged)
    Q_PROPERTY(bool isNodeStarted READ isNodeStarted NOTIFY isNodeStartedChanged)
    Q_PROPERTY(bool isNodeAutorun READ isNodeAutorun NOTIFY isNodeAutorunChanged)
    Q_PROPERTY(bool isNodeUrlUpdated READ getNodeUrlUpdated NOTIFY nodeUrlUpdated)
    // Whether a node installer can be downloaded here (Windows only); elsewhere the missing
    // node box says the node is installed outside the wallet.
    Q_PROPERTY(bool nodeInstallerOffered READ nodeInstallerOffered CONSTANT)
    Q_PROPERTY(int nodeUpdateType READ nodeUpdateType WRITE setNodeUpdateType NOTIFY nodeUpdateTypeChanged)
    Q_PROPERTY(bool showWalletUpdatePopup READ showWalletUpdatePopup WRITE setShowWalletUpdatePopup NOTIFY
                   showWalletUpdatePopupChanged)
    Q_PROPERTY(bool showNodeUpdatePopup READ showNodeUpdatePopup WRITE setShowNodeUpdatePopup NOTIFY
                   showNodeUpdatePopupChanged)
public:
    enum NodeUpdateType { None = 0, Equal = 1, Less = 2, More = 3, Update = 4, Download = 5 };
    Q_ENUM(NodeUpdateType)

    static constexpr char WALLET_VERSION[] = "4.7-70";
    static constexpr char MIN_NODE_VERSION[] = "5.7-35";
    static constexpr char MAX_NODE_VERSION[] = "5.7-35";
    static constexpr int kNodeRecheckMs = 30000;
    static constexpr int kReplyTimeoutMs = 10000;

    explicit ZyrModuleSettings(ZyrModuleHost* controller);
    ~ZyrModuleSettings() override;

    Q_INVOKABLE QString nodeVersion() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeVersion; }
    Q_INVOKABLE QString walletVersion() const { ZYR_ASSERT_MAIN_THREAD(); return m_walletVersion; }
    Q_INVOKABLE bool guiRequest() const { ZYR_ASSERT_MAIN_THREAD(); return m_guiRequest; }
    Q_INVOKABLE bool clearDataProcessing() const { ZYR_ASSERT_MAIN_THREAD(); return m_clearDataProcessing; }
    Q_INVOKABLE bool isNodeStarted() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeStarted; }
    Q_INVOKABLE bool isNodeAutorun() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeAutorun; }
    Q_INVOKABLE bool getNodeUrlUpdated() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeUrlUpdated; }
    Q_INVOKABLE void checkNodeVersion(bool isManual = false);
    Q_INVOKABLE void checkGuiVersion(bool isManual = false);
    Q_INVOKABLE void clearNodeData();
    Q_INVOKABLE void setNeedDownloadNode();
    Q_INVOKABLE QString getMaxNodeVersion() const { ZYR_ASSERT_MAIN_THREAD(); return QLatin1String(MAX_NODE_VERSION); }
    Q_INVOKABLE QString getUrlUpload() const { ZYR_ASSERT_MAIN_THREAD(); return m_uploadUrl; }
    Q_INVOKABLE void restartNode();
    Q_INVOKABLE void checkNeedDownload();
    Q_INVOKABLE void resetNodeVersion() { ZYR_ASSERT_MAIN_THREAD(); m_nodeVersion.clear(); }

    static bool nodeInstallerOffered();
    int nodeUpdateType() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeUpdateType; }
    bool showWalletUpdatePopup() const { ZYR_ASSERT_MAIN_THREAD(); return m_showWalletPopup; }
    bool showNodeUpdatePopup() const { ZYR_ASSERT_MAIN_THREAD(); return m_showNodePopup; }

    void setNodeStatus(bool started);
    void setNodeAutorun(bool autorun);
    void setNodeVersion(const QString& version);
    void setNodeUpdateType(int type);
    void setShowWalletUpdatePopup(bool show);
    void setShowNodeUpdatePopup(bool show);
    void tryCheckUrl(const QString& url);
    QString getUrlForNodeDownload() const;
    void updateUrlUpdateNode();
    void initConnect();
    QString getNodeUrl(const QString& version) const;

    ZyrVersionController* versionController() const { ZYR_ASSERT_MAIN_THREAD(); return m_versionController; }
    ZyrNodeInstallManager* installManager() const { ZYR_ASSERT_MAIN_THREAD(); return m_installManager; }

signals:
    // The wallet version check's report as a map, with "isManualCheck" added; after no
    // answer, {"message": "Service not found"}.
    void sigVersionInfo(QVariant result);
    void sigNodeDataRemoved();
    void nodeVersionChanged();
    void walletVersionChanged();
    void guiRequestChanged();
    void clearDataProcessingChanged();
    // The restart was answered: refused or failed (ok false, with the reason), or the node
    // was told to restart (ok true; it is away until the node link sees it again).
    void nodeRestartAnswered(bool ok, const QString& message);
    void isNodeStartedChanged();
    void isNodeAutorunChanged();
    void nodeUpdateTypeChanged();
    void showWalletUpdatePopupChanged();
    void showNodeUpdatePopupChanged();
    void resultNodeRequest(QString result);
    void errorNodeRequest(QString error);
    void needNodeUpdateSignal(bool isManual = false);
    void nodeUrlUpdated();
    void checkedUrlSignal(bool check);
    void signalIsNeedInstallNode(bool isNeed, QString url);

private slots:
    void rcvVersionInfo(QVariant result);
    void timeoutVersionInfo();
    void resultCrearData(QVariant result);
    void nodeInfoRcv(QVariant rcvData);
    void guiVersionRespond(QVariant rcvData);
    void slotUpdateData() override;

private:
    // The node version command's answer (rcvVersionInfo takes its reply text).
    void onNodeVersion(const ZyrCommandResult& result);
    // The recheck's own tick always asks: a timer may fire a little before its interval is
    // over, which the wait after an unreadable answer would take for an ask too soon.
    void onNodeRecheck() { askNodeVersion(false); }
    void askNodeVersion(bool isManual);
    void onModeChanged();
    void onUrlChecked(bool ok);
    void equalOutcome(bool longForm);
    // Stores a switch in the settings file; false when it already had the value.
    static bool storeSwitch(bool& field, const QString& key, bool value);

    QString m_nodeVersion;
    QString m_walletVersion = QLatin1String(WALLET_VERSION);
    bool m_guiRequest = false;
    bool m_clearDataProcessing = false;
    QTimer* m_nodeRecheckTimer = nullptr;
    QTimer* m_replyTimeoutTimer = nullptr;
    ZyrNodeInstallManager* m_installManager = nullptr;
    ZyrVersionController* m_versionController = nullptr;
    bool m_nodeStarted = true;
    bool m_nodeAutorun = true;
    bool m_nodeUrlUpdated = false;
    int m_nodeUpdateType = None;
    QString m_uploadUrl;
    QString m_autorunKey = QStringLiteral("nodeEnable");
    QString m_walletPopupKey = QStringLiteral("showWalletUpdatePopup");
    QString m_nodePopupKey = QStringLiteral("showNodeUpdatePopup");
    bool m_guiCheckManual = false;
    bool m_nodeCheckManual = false;
    // The last version reply could not be read: automatic asks wait kNodeRecheckMs after the
    // last one (a manual check still asks at once).
    bool m_nodeVersionUnreadable = false;
    qint64 m_lastNodeVersionAskMs = 0;  // the one clock's monotonic reading; 0: not asked yet
    quint64 m_nodeAskRound = 0;  // counts the node mode changes; an answer of an earlier round is dropped
    bool m_autoGuiCheckDone = false;
    bool m_showWalletPopup = true;
    bool m_showNodePopup = true;
    bool m_urlCheckConnected = false;
};
