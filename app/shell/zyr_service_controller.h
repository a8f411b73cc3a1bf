// The application's service hub: creates and holds the notify controller and the data
// manager, hands them the node configuration when the node mode or RPC address changes,
// points the transaction queue at the data folder, and carries a table of named command
// routes whose results come back as the controller's signals, each carrying the answer's
// value (objects as QVariantMap, arrays as QVariantList, never JSON text).
//
// The notify controller and the data manager live until the process ends (screens and
// worker callbacks may still hold them at shutdown); the routed commands and the queue
// controller go with the controller. Main thread only.
#pragma once

#include "app/ui/common/zyr_service_controller_base.h"
#include "app/core/zyr_thread_checks.h"

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class ZyrAbstractCommand;

class ZyrServiceController : public ZyrServiceControllerBase {
    Q_OBJECT
public:
    explicit ZyrServiceController(QObject* parent = nullptr);
    ~ZyrServiceController() override;

    void run();
    void configureService();
    void updateModulesData();
    void addService(const QString& name, const QString& signalName, ZyrAbstractCommand* command);
    void requestToService(const QString& command, const QVariant& arguments) override;
    void forceStopAllCommands();
    Q_INVOKABLE void disconnectAll();

    ZyrDataManager* getDataManager() override { ZYR_ASSERT_MAIN_THREAD(); return m_dataManager; }
    ZyrNotifyController* getNotifyController() override { ZYR_ASSERT_MAIN_THREAD(); return m_notifyController; }

    QStringList getCertificateDirectories() const;
    void createCertificateHelper(const QString& location, QVariantMap& params, QStringList& args) const;

    // The parameter map a routed command receives for `arguments`.
    static QVariantMap toParameters(const QVariant& arguments);

signals:
    void onServiceStarted();
    void sigUpdateData();
    void nodeParamChanged();
    void webTransactionSuccessSignal(bool isSuccess);
    void web3ServerStartError(const QString& errorMessage);
    void zyrWebConnectRequest(const QVariant& rcvData);
    void rcvDictionary(const QVariant& rcvData);
    void exportLogs(const QVariant& rcvData);
    void queueUpdated();
    void rcvWebBlockList(const QVariant& rcvData);

private slots:
    void registerCommand() {}

private:
    ZyrNotifyController* m_notifyController = nullptr;
    ZyrDataManager* m_dataManager = nullptr;
    QMap<QString, ZyrAbstractCommand*> m_commands;
    QMap<QString, QString> m_routes;
};
