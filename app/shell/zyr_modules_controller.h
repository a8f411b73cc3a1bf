// Builds, names, publishes and owns every screen module and the small QML worker objects,
// and tells QML the node's state: connected, loading (with a percentage) or working,
// installed, and the current network. It also completes the command framework's set-up on
// the main thread and relays operations awaiting approval to QML and to the notifier.
//
// One instance, made by the application object; published as "modulesController".
// Main thread only; the task runner's workers reach the main thread through the poster
// installed here.
#pragma once

#include "app/core/zyr_module_host.h"
#include "app/core/zyr_thread_checks.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

class QQmlApplicationEngine;
class VortelineNodeQmlWrapper;
class ZyrAbstractModule;
class ZyrOperationUIManager;
class ZyrServiceController;

class ZyrModulesController : public ZyrModuleHost {
    Q_OBJECT
    Q_PROPERTY(bool isNodeWorking READ isNodeWorking NOTIFY nodeWorkingChanged)
    Q_PROPERTY(int nodeLoadProgress READ nodeLoadProgress NOTIFY nodeLoadProgressChanged)
    Q_PROPERTY(bool nodeIsConnected READ nodeIsConnected NOTIFY nodeIsConnectedChanged)
    Q_PROPERTY(bool isNodeInstalled READ isNodeInstalled NOTIFY isNodeInstalledChanged)
    Q_PROPERTY(QObject* application READ applicationObject CONSTANT)
public:
    // `application` is the application object that owns this controller, kept only to be
    // handed out as a QObject; `nodeWrapper` is its node wrapper, read for the installed flag
    // (both borrowed, either may be null).
    ZyrModulesController(QQmlApplicationEngine* engine, ZyrServiceController* serviceController,
                         QObject* application, int option, VortelineNodeQmlWrapper* nodeWrapper = nullptr,
                         QObject* parent = nullptr);
    ~ZyrModulesController() override;
    // Worker results of every command run later are posted to the main thread. The
    // application calls it before its first command; the constructor calls it again.
    static void installMainThreadPoster();

    void addModule(const QString& name, ZyrAbstractModule* module);
    void addWorker(const QString& name, QObject* worker);
    ZyrAbstractModule* getModule(const QString& name) const { ZYR_ASSERT_MAIN_THREAD(); return m_modules.value(name, nullptr); }
    QObject* getWorker(const QString& name) const { ZYR_ASSERT_MAIN_THREAD(); return m_workers.value(name, nullptr); }
    // Every name published on the root context, in the order it was published.
    QStringList publishedNames() const { ZYR_ASSERT_MAIN_THREAD(); return m_published; }

    ZyrServiceController* serviceController() const { ZYR_ASSERT_MAIN_THREAD(); return m_serviceController; }
    ZyrServiceControllerBase* services() const override;
    QQmlApplicationEngine* engine() const override { ZYR_ASSERT_MAIN_THREAD(); return m_engine; }
    int option() const { ZYR_ASSERT_MAIN_THREAD(); return m_option; }
    // How often the application restarted itself in this run (the option it was given).
    int getCountRestart() const override { ZYR_ASSERT_MAIN_THREAD(); return m_option; }
    // The application object (for the registration stages, which reach it by property).
    QObject* applicationObject() const;

    void setCurrentNetwork(const QString& name);
    Q_INVOKABLE QString getCurrentNetwork() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentNetwork; }
    void setNodeIsConnected(bool connected) override;
    void cleareProgressInfo();
    void isNodeInastalledUpdate();
    Q_INVOKABLE bool isFirstLaunch() const { ZYR_ASSERT_MAIN_THREAD(); return m_launchCounter == 0; }
    Q_INVOKABLE void userOperationApproved(bool isApprove);

    bool isNodeWorking() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeWorking; }
    int nodeLoadProgress() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeLoadProgress; }
    bool nodeIsConnected() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeIsConnected; }
    bool isNodeInstalled() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeInstalled; }

public slots:
    void setNodeLoadProgress(int progress) override;
    void setIsNodeWorking(bool working) override;
    void slotNodeModeChange();

signals:
    void modulesReady();
    void currentNetworkChanged(const QString& netName);
    void nodeWorkingChanged();
    void nodeLoadProgressChanged();
    void nodeIsConnectedChanged();
    void sendOperationDataToUI(const QVariantMap& operationData);
    // The approval on screen was withdrawn (its asker stopped waiting): `why` is said.
    void operationWithdrawnFromUI(const QString& why);
    void operationApproved(bool isApprove);
    void isNodeInstalledChanged();

private slots:
    void readyReceiveData();
    void notifyTimeOutSlot();

private:
    void initWorkers();
    void initModules();
    void publish(const QString& name, QObject* object);
    void relayOperation(const QVariantMap& data);
    void refreshInstalled();
    bool networkListEmpty() const;

    ZyrServiceController* m_serviceController = nullptr;
    QQmlApplicationEngine* m_engine = nullptr;
    QPointer<ZyrOperationUIManager> m_operationUi;
    QMap<QString, ZyrAbstractModule*> m_modules;
    QMap<QString, QObject*> m_workers;
    QPointer<QObject> m_application;
    QPointer<VortelineNodeQmlWrapper> m_nodeWrapper;
    int m_nodeLoadProgress = 0;
    bool m_nodeIsConnected = false;
    int m_launchCounter = 0;
    int m_option = 0;
    QString m_currentNetwork;
    bool m_initSignalled = false;
    bool m_nodeWorking = false;
    bool m_nodeInstalled = false;
    QStringList m_published;
};
