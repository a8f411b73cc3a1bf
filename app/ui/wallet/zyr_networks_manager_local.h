// The networks manager of "local" node mode: keeps the network list and every network's
// status current from the node's notifications, which the hub's notify controller routes
// by class. It sends no requests and runs no timer; a lost notification channel empties the
// list, the load progress and the online memory, and the next notifications fill them
// again. Records of networks that left the list stay in netsInfo. Main thread only: the
// notify controller's signals arrive here through the main thread's event queue.
#pragma once

#include "app/ui/wallet/zyr_network_status_readers.h"
#include "app/ui/wallet/zyr_networks_manager_base.h"

#include <QJsonDocument>
#include <QPointer>

class ZyrNotifyController;

class ZyrNetworksManagerLocal : public ZyrNetworksManagerBase {
    Q_OBJECT
public:
    // Takes the hub's notify controller; without one the manager stays empty.
    explicit ZyrNetworksManagerLocal(ZyrDataHub* hub);
    ~ZyrNetworksManagerLocal() override;

private slots:
    void slotNotifyIsConnected(bool isConnected);
    void slotRcvNotifyNetList(QJsonDocument doc);
    void slotRcvNotifyNetInfo(QJsonDocument doc);
    void slotRcvNotifyNetsInfo(QJsonDocument doc);

private:
    // Applies a new list unless it holds the same set of names as the stored one.
    void updateNetworkList(const QStringList& list);
    void clearAll();

    QPointer<ZyrNotifyController> m_notifyController;
    ZyrNetworkStatus::OnlineMemory m_online;
};
