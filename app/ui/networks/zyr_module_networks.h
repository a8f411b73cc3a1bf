// The networks screens' module ("networksModule"). It owns the models through which QML sees
// the node's networks: "networkModel" (one status row per network), "netListModel" ("All"
// and the network names, a filter list) and "netListModelLight" (the names alone), and keeps
// them in step with whichever networks manager the data-manager hub runs. It tells the
// modules controller whether the node is connected (it serves networks) and working, and in
// local mode how far the node has loaded its networks: a network counts 100 once it is
// "ONLINE" or "OFFLINE", 0 on "ERROR", and its sync percent (0 to 100) while it is in any
// other state. QML asks through it for a network to go online, offline or to synchronise;
// those commands are sent without callbacks: the new state comes with the next
// notification or poll. Main thread only.
#pragma once

#include "app/core/zyr_abstract_module.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/wallet/zyr_network_info.h"

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QStringList>

class ZyrNetworkModel;
class ZyrStringListModel;

class ZyrModuleNetworks : public ZyrAbstractModule {
    Q_OBJECT
public:
    explicit ZyrModuleNetworks(ZyrModuleHost* controller);
    ~ZyrModuleNetworks() override;

    ZyrNetworkModel* networkModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_networkModel; }
    ZyrStringListModel* netListModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_netListModel; }
    ZyrStringListModel* netListModelLight() const { ZYR_ASSERT_MAIN_THREAD(); return m_netListModelLight; }

    Q_INVOKABLE void goSync(const QString& net);
    Q_INVOKABLE void goOnline(const QString& net);
    Q_INVOKABLE void goOffline(const QString& net);

    // The load percentage (0 to 100) of the networks' progress records; 0 with none.
    static int loadProgress(const QMap<QString, NetworkLoadProgress>& progress);

signals:
    void sigNetsLoading(bool isLoading);
    void sigNetLoadProgress(int progress);
    void sigUpdateItemNetLoad();
    void sigNetListUpdated();
    // Every status record of a network, changed or not: the state polls of the remote modes
    // end the panel's processing state with it.
    void networkInfoUpdated(const QString& networkName);

private slots:
    void deleteNetworksSlot(const QStringList& list);
    void updateModelInfo(const NetworkInfo& info);
    void networkListChangedSlot();
    void slotUpdateItemNetLoad();
    void slotNotifyIsConnected(bool isConnected);
    void slotUpdateData() override;
    void slotReinit() override;

private:
    void init();
    void goTo(const QString& type, const QString& net);

    ZyrNetworkModel* m_networkModel = nullptr;
    ZyrStringListModel* m_netListModel = nullptr;
    ZyrStringListModel* m_netListModelLight = nullptr;
    QList<QMetaObject::Connection> m_modeConnections;
};
