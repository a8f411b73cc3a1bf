// The object that wires the wallet together once the GUI application exists: the data
// folders, the node mode and RPC addresses from the settings, the service controller, the
// command registration, the node wrapper and the modules controller with every screen
// module, the node-wallet migration, the QML types, and the QML-facing helpers. QML sees
// it as "app": the owner of the node mode and of the remote RPC address, each change
// stored at once. At shutdown it stops the services.
//
// One instance, made by the start-up sequence. Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QObject>
#include <QString>

class ZyrCommandHelperController;
class QQmlApplicationEngine;
class VortelineNodeQmlWrapper;
class ZyrAddressBook;
class ZyrDamagedFileNotices;
class ZyrGuiApplication;
class ZyrIPAddressHistoryManager;
class ZyrModulesController;
class ZyrServiceController;

class ZyrApplication : public QObject {
    Q_OBJECT
    Q_PROPERTY(int nodeMode READ nodeMode WRITE setNodeMode NOTIFY nodeModeChanged)
    Q_PROPERTY(QString nodeURL READ nodeURL NOTIFY nodeModeChanged)
    Q_PROPERTY(QObject* nodeWrapper READ nodeWrapperObject CONSTANT)
public:
    explicit ZyrApplication(QObject* parent = nullptr);
    ~ZyrApplication() override;

    void setGuiApp(ZyrGuiApplication* gui);
    void setModulesControllerOption(int option) { ZYR_ASSERT_MAIN_THREAD(); m_modulesOption = option; }

    int nodeMode() const;
    void setNodeMode(int mode);
    QString nodeURL() const;

    Q_INVOKABLE void setClipboardText(const QString& text);
    // Stores the trusted node's address in Remote mode; false (and nothing stored) for an
    // address whose host is a public RPC host's.
    Q_INVOKABLE bool setRPCAddress(const QString& address);
    Q_INVOKABLE bool isPublicRpcAddress(const QString& address) const;
    Q_INVOKABLE QString getRPCAddress() const;
    Q_INVOKABLE void resetRPCAddress();
    Q_INVOKABLE void setDontShowNodeModeFlag(bool isDontShow);
    Q_INVOKABLE bool getDontShowNodeModeFlag() const { ZYR_ASSERT_MAIN_THREAD(); return m_dontShowNodeMode; }

    QQmlApplicationEngine* qmlEngine() const { ZYR_ASSERT_MAIN_THREAD(); return m_engine; }
    ZyrModulesController* modulesController() const { ZYR_ASSERT_MAIN_THREAD(); return m_modulesController; }
    ZyrServiceController* serviceController() const { ZYR_ASSERT_MAIN_THREAD(); return m_serviceController; }
    VortelineNodeQmlWrapper* nodeWrapper() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeWrapper; }
    QObject* nodeWrapperObject() const;
    ZyrCommandHelperController* commandHelperController() const { ZYR_ASSERT_MAIN_THREAD(); return m_commandHelper; }

    void stopServices();
    void clearData();
    static void registerQmlTypes();
    void setContextProperties();
    void initMigrateWallets();
    static void createPaths();

    // The built-in public RPC host ($ZYR_PUBLIC_RPC_HOST when set) and the development one.
    static QString publicRpcHost();
    // Replaces the public RPC host for the running process (empty: back to the above); a
    // running process never writes its environment for it, which its threads read meanwhile.
    static void setPublicRpcHost(const QString& host);
    static QString devPublicRpcHost();

signals:
    void nodeModeChanged();

private:
    bool m_dontShowNodeMode = false;
    ZyrModulesController* m_modulesController = nullptr;
    ZyrCommandHelperController* m_commandHelper = nullptr;
    QQmlApplicationEngine* m_engine = nullptr;
    ZyrServiceController* m_serviceController = nullptr;
    VortelineNodeQmlWrapper* m_nodeWrapper = nullptr;
    QObject* m_dateWorker = nullptr;
    ZyrIPAddressHistoryManager* m_ipHistory = nullptr;
    ZyrAddressBook* m_addressBook = nullptr;
    ZyrDamagedFileNotices* m_damagedNotices = nullptr;
    ZyrGuiApplication* m_gui = nullptr;
    int m_modulesOption = 0;
};
