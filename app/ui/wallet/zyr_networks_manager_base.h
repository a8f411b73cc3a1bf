// Common base of the two networks managers (local: fed by the node's notifications; remote:
// polling the node). It holds the current network names, the latest status record of every
// network reported since the manager was made, and the load progress per network, and
// declares the signals through which the screens learn of changes; the hub relays them.
//
// Invariants: netList holds no duplicates and is sorted ascending by case-sensitive text
// comparison (upper case first); netsInfo holds one record per network name, in order of
// first report, and records are never removed while the manager lives (a network leaving the
// list keeps its last record). Main thread only; no locks.
#pragma once

#include "app/ui/wallet/zyr_network_info.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/wallet/zyr_abstract_data_manager.h"

#include <QList>
#include <QMap>
#include <QStringList>

class ZyrNetworksManagerBase : public ZyrAbstractDataManager {
    Q_OBJECT
public:
    explicit ZyrNetworksManagerBase(ZyrDataHub* hub);
    ~ZyrNetworksManagerBase() override;

    // Clears the network list and asks for it anew; nothing in the base (the remote manager
    // restarts its polling; the hub calls it after the node address changed).
    virtual void netListClearAndUpdate() { ZYR_ASSERT_MAIN_THREAD();}

    // Stores `list` without repeated names (the first stays), sorted; always emits
    // networkListChanged, also when nothing changed.
    void setNetList(const QStringList& list);
    // Empties the list and emits networkListChanged, also when it was empty already.
    void netListClear();
    // Overwrites every field of the stored record of the same name (exact text), or appends
    // `info`. Emits nothing.
    void updateNetsInfo(const NetworkInfo& info);

    const QStringList& getNetList() const { ZYR_ASSERT_MAIN_THREAD(); return m_netList; }
    const QList<NetworkInfo>& getNetsInfo() const { ZYR_ASSERT_MAIN_THREAD(); return m_netsInfo; }
    const QMap<QString, NetworkLoadProgress>& getNetLoadProgress() const { ZYR_ASSERT_MAIN_THREAD(); return m_netLoadProgress; }

signals:
    void deleteNetworksSignal(QStringList list);
    void networkListChanged();
    void updateNetworkInfoSignal(NetworkInfo info);
    void sigUpdateItemNetLoad();
    void isConnectedChanged(bool isConnected);

protected:
    QStringList m_netList;
    QMap<QString, NetworkLoadProgress> m_netLoadProgress;
    QList<NetworkInfo> m_netsInfo;
};
