// Local networks manager; see zyr_networks_manager_local.h.
#include "app/ui/wallet/zyr_networks_manager_local.h"

#include "app/core/zyr_thread_checks.h"
#include "app/json/common_helpers.h"
#include "app/node/zyr_notify_controller.h"
#include "app/ui/wallet/zyr_data_hub.h"

#include <QDebug>
#include <QJsonArray>

// Turns the notify controller's signals into list changes and status records. A document of names,
// or the member names of a document of statuses, goes through updateNetworkList, which replaces
// the list only when the names differ. Each status object goes through readLocalStatus with the
// shared online memory, and the record is then announced, noted as load progress and stored.
// Losing the connection wipes the list, the progress and that memory, so an earlier online state
// does not carry over.
ZyrNetworksManagerLocal::ZyrNetworksManagerLocal(ZyrDataHub* hub)
    : ZyrNetworksManagerBase(hub), m_notifyController(hub ? hub->notifyController() : nullptr)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_notifyController)
        return;
    connect(m_notifyController, &ZyrNotifyController::notifySocketStateChanged, this,
            &ZyrNetworksManagerLocal::slotNotifyIsConnected);
    connect(m_notifyController, &ZyrNotifyController::sigNotifyRcvNetList, this,
            &ZyrNetworksManagerLocal::slotRcvNotifyNetList);
    connect(m_notifyController, &ZyrNotifyController::sigNotifyRcvNetInfo, this,
            &ZyrNetworksManagerLocal::slotRcvNotifyNetInfo);
    connect(m_notifyController, &ZyrNotifyController::sigNotifyRcvNetsInfo, this,
            &ZyrNetworksManagerLocal::slotRcvNotifyNetsInfo);
}

ZyrNetworksManagerLocal::~ZyrNetworksManagerLocal()
{
    disconnect();
}

void ZyrNetworksManagerLocal::slotNotifyIsConnected(bool isConnected)
{
    // Cleared before the signal, so that listeners told of the loss already find the list empty.
    if (!isConnected)
        clearAll();
    emit isConnectedChanged(isConnected);
}

void ZyrNetworksManagerLocal::slotRcvNotifyNetList(QJsonDocument doc)
{
    updateNetworkList(ZyrNetworkStatus::readNetListNames(doc.array()));
}

void ZyrNetworksManagerLocal::slotRcvNotifyNetsInfo(QJsonDocument doc)
{
    const QJsonObject networks = doc.object();
    updateNetworkList(networks.keys());
    // Gathered first and inserted after the loop: a direct listener of updateNetworkInfoSignal
    // still finds the former progress, and one sigUpdateItemNetLoad then covers the whole
    // document.
    QList<NetworkLoadProgress> noted;
    noted.reserve(networks.size());
    for (auto it = networks.constBegin(); it != networks.constEnd(); ++it) {
        const NetworkInfo info = ZyrNetworkStatus::readLocalStatus(it.key(), it.value().toObject(), m_online);
        noted.append({info.networkName, info.displayNetworkState, info.syncPercent});
        emit updateNetworkInfoSignal(info);
        updateNetsInfo(info);
    }
    for (const NetworkLoadProgress& progress : noted)
        m_netLoadProgress.insert(progress.networkName, progress);
    emit sigUpdateItemNetLoad();
}

void ZyrNetworksManagerLocal::slotRcvNotifyNetInfo(QJsonDocument doc)
{
    const QJsonObject object = doc.object();
    const QJsonValue net = object.value(QStringLiteral("net"));
    const QString name = net.isString() ? net.toString() : QString();
    const NetworkInfo info = ZyrNetworkStatus::readLocalStatus(name, object, m_online);
    emit updateNetworkInfoSignal(info);
    m_netLoadProgress.insert(name, {info.networkName, info.displayNetworkState, info.syncPercent});
    emit sigUpdateItemNetLoad();
    updateNetsInfo(info);
}

void ZyrNetworksManagerLocal::updateNetworkList(const QStringList& list)
{
    if (ZyrCommonMethods::isEqualStringList(m_netList, list))
        return;
    // Computed while m_netList still holds the old names; after setNetList the two lists would
    // hold the same names and no network would be reported as removed.
    QStringList removed = ZyrCommonMethods::getDifference(m_netList, list);
    removed.sort();  // a stable order for the listeners
    setNetList(list);
    qDebug().noquote() << "[ZyrNetworksManagerLocal] Change net list: " << m_netList;
    if (!removed.isEmpty()) {
        for (const QString& name : removed)
            m_netLoadProgress.remove(name);
        emit deleteNetworksSignal(removed);
    }
    emit networkListChanged();
}

void ZyrNetworksManagerLocal::clearAll()
{
    m_netLoadProgress.clear();
    m_online.clear();
    // Comes last because it emits networkListChanged: listeners find the progress and the online
    // memory already emptied.
    netListClear();
}
