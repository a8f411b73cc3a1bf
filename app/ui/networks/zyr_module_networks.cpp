// Networks module; see zyr_module_networks.h.
#include "app/ui/networks/zyr_module_networks.h"

#include "app/commands/network/register_network_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_module_host.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/networks/zyr_network_model.h"
#include "app/ui/wallet/zyr_networks_manager_base.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_name_list_models.h"

#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQmlContext>

namespace {

// Heads the filter list in both places that fill it, so the filter offers a choice even with no
// network known.
const QString kAll = QStringLiteral("All");

}  // namespace

// The three models are made before any signal is connected, because the slots use them without a
// null check. They get no parent here, so the destructor deletes them.
ZyrModuleNetworks::ZyrModuleNetworks(ZyrModuleHost* controller)
    : ZyrAbstractModule(controller),
      m_networkModel(new ZyrNetworkModel),
      m_netListModel(new ZyrStringListModel),
      m_netListModelLight(new ZyrStringListModel)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_netListModel->setStringList({kAll});
    // Without a controller or an engine the models still exist and are kept up to date; they are
    // just not offered to QML.
    if (QQmlApplicationEngine* engine = controller ? controller->engine() : nullptr) {
        QQmlContext* context = engine->rootContext();
        context->setContextProperty(QStringLiteral("networkModel"), m_networkModel);
        context->setContextProperty(QStringLiteral("netListModel"), m_netListModel);
        context->setContextProperty(QStringLiteral("netListModelLight"), m_netListModelLight);
    }
    // The connections are made once, here. init() leaves them alone, so a change of node mode does
    // not touch them.
    if (ZyrDataManager* data = m_serviceController ? m_serviceController->getDataManager() : nullptr) {
        connect(data, &ZyrDataManager::deleteNetworksSignal, this, &ZyrModuleNetworks::deleteNetworksSlot);
        connect(data, &ZyrDataManager::updateNetworkInfoSignal, this, &ZyrModuleNetworks::updateModelInfo);
        connect(data, &ZyrDataManager::isConnectedChanged, this, &ZyrModuleNetworks::slotNotifyIsConnected);
        connect(data, &ZyrDataManager::sigUpdateItemNetLoad, this, &ZyrModuleNetworks::slotUpdateItemNetLoad);
        connect(data, &ZyrDataManager::networkListChanged, this, &ZyrModuleNetworks::networkListChangedSlot);
    }
    init();
}

ZyrModuleNetworks::~ZyrModuleNetworks()
{
    // The links to the host and this module's own signals are cut before the models are deleted,
    // so no handler reached through them can meet a deleted model.
    for (const QMetaObject::Connection& c : std::as_const(m_modeConnections))
        disconnect(c);
    disconnect(this, nullptr, nullptr, nullptr);
    delete m_networkModel;
    delete m_netListModel;
    delete m_netListModelLight;
}

// Wires the module to the host for the current node mode. It runs from the constructor and again
// on each mode change, so it first drops the links of the previous run; otherwise each switch
// would add another delivery of the same progress.
void ZyrModuleNetworks::init()
{
    for (const QMetaObject::Connection& c : std::as_const(m_modeConnections))
        disconnect(c);
    m_modeConnections.clear();
    if (!m_modulesController)
        return;
    // Made before the mode is looked at, since a remote mode must also be able to lead back here.
    m_modeConnections << connect(m_modulesController, &ZyrModuleHost::sigNodeModeChagned, this,
                                 &ZyrModuleNetworks::slotReinit);
    if (ZyrNodeMode::getNodeMode() != ZyrNodeMode::LOCAL) {
        // The remote modes have no load phase: the node counts as working at once.
        m_modulesController->setIsNodeWorking(true);
        return;
    }
    // Only local mode passes the load signals on. slotUpdateItemNetLoad emits them in any mode,
    // but in a remote mode they do not reach the host through this link and cannot undo the
    // working state set above.
    m_modeConnections << connect(this, &ZyrModuleNetworks::sigNetLoadProgress, m_modulesController,
                                 &ZyrModuleHost::setNodeLoadProgress);
    // The flag carried here is true once loading has reached 100, which is why it can feed the
    // working state directly.
    m_modeConnections << connect(this, &ZyrModuleNetworks::sigNetsLoading, m_modulesController,
                                 &ZyrModuleHost::setIsNodeWorking);
}

// The rows belong to the mode just left, so they go first. The host is then told "not connected"
// until a later notification brings networks.
void ZyrModuleNetworks::slotReinit()
{
    m_networkModel->clear();
    init();
    if (m_modulesController)
        m_modulesController->setNodeIsConnected(!m_networkModel->isEmpty());
}

void ZyrModuleNetworks::slotUpdateData()
{
    m_networkModel->clear();
    if (m_modulesController)
        m_modulesController->setNodeIsConnected(!m_networkModel->isEmpty());
}

// Creates or refreshes one row. It leaves the host's connected state alone; that follows the
// network list and the connection signal.
void ZyrModuleNetworks::updateModelInfo(const NetworkInfo& info)
{
    if (m_networkModel->isEmpty())
        m_networkModel->add(info);
    else
        m_networkModel->updateModel(info);
    emit networkInfoUpdated(info.networkName);
}

// Connected is judged by the rows left: removing two of three networks keeps the node connected,
// removing the last one does not.
void ZyrModuleNetworks::deleteNetworksSlot(const QStringList& list)
{
    m_networkModel->remove(list);
    if (m_modulesController)
        m_modulesController->setNodeIsConnected(m_networkModel->size() > 0);
}

// Brings all three models in line with the hub's list. With names A and B the filter list holds
// All, A, B and the light list A, B. A missing hub counts as an empty list.
void ZyrModuleNetworks::networkListChangedSlot()
{
    ZyrDataManager* data = m_serviceController ? m_serviceController->getDataManager() : nullptr;
    const QStringList names = data ? data->getNetworkList() : QStringList();
    m_netListModel->setStringList(QStringList{kAll} + names);
    m_netListModelLight->setStringList(names);
    // This only takes rows away; rows of new networks come through updateModelInfo. The connected
    // state below is therefore taken from the names, as rows may still be on their way.
    m_networkModel->updateListModel(names);
    if (m_modulesController)
        m_modulesController->setNodeIsConnected(!names.isEmpty());
    emit sigNetListUpdated();
}

void ZyrModuleNetworks::slotNotifyIsConnected(bool isConnected)
{
    if (!isConnected) {
        m_networkModel->clear();
        emit sigNetsLoading(false);
        emit sigNetLoadProgress(0);
    }
    if (m_modulesController) {
        m_modulesController->setIsNodeWorking(isConnected);
        m_modulesController->setNodeIsConnected(isConnected);
    }
}

int ZyrModuleNetworks::loadProgress(const QMap<QString, NetworkLoadProgress>& progress)
{
    if (progress.isEmpty())
        return 0;
    // A network still loading counts by its percent; one in any other named state (online,
    // offline, syncing its chains, a node-side error) has finished loading, so a network that
    // syncs for hours never holds the node back from counting as working. "Error." is the
    // display text of a record the node could not read: it has not loaded.
    double sum = 0;
    // A skipped record adds nothing but still counts in the divisor. For one online network, one
    // loading at "50" and one with "Error." the result is (100 + 50 + 0) / 3 = 50.
    for (const NetworkLoadProgress& entry : progress) {
        const QString& state = entry.displayState;
        if (state.isEmpty() || state == QLatin1String("Error."))
            continue;
        if (state != QLatin1String("LOADING")) {
            sum += 100;
            continue;
        }
        bool ok = false;
        const double percent = entry.syncPercent.toDouble(&ok);
        if (!ok)
            qDebug() << "Conversion failed for percent:" << entry.syncPercent;
        else
            sum += qBound(0.0, percent, 100.0);  // the average stays a percentage
    }
    const double average = sum / progress.size();
    // The cast cuts the fraction off, so 100 comes out only when each network counts in full: 100,
    // 100 and 99 average 99.67 and give 99.
    return average >= 0 ? int(average) : 0;
}

// Works the progress out afresh from the manager's records. With no hub or no manager it reports 0
// and not loaded.
void ZyrModuleNetworks::slotUpdateItemNetLoad()
{
    ZyrDataManager* data = m_serviceController ? m_serviceController->getDataManager() : nullptr;
    ZyrNetworksManagerBase* networks = data ? data->getNetworkManager() : nullptr;
    const int progress = networks ? loadProgress(networks->getNetLoadProgress()) : 0;
    emit sigNetLoadProgress(progress);
    emit sigNetsLoading(progress == 100);
}

// Shared by the three public requests, which differ only in the type text. The node address is
// read at the moment of the call, so a request follows the current mode.
void ZyrModuleNetworks::goTo(const QString& type, const QString& net)
{
    const QVariantMap params{
        {"network_active_type", type},
        {"network", net},
        {"nodeUrl", ZyrNodeMode::getNodeUrl()},
    };
    ZyrCommandClient::run(QString(ZyrCommandName::kNetworkGoTo), params, this, {});
}

void ZyrModuleNetworks::goSync(const QString& net)
{
    ZYR_ASSERT_MAIN_THREAD();
    goTo(QStringLiteral("sync"), net);
}

void ZyrModuleNetworks::goOnline(const QString& net)
{
    ZYR_ASSERT_MAIN_THREAD();
    goTo(QStringLiteral("online"), net);
}

void ZyrModuleNetworks::goOffline(const QString& net)
{
    ZYR_ASSERT_MAIN_THREAD();
    goTo(QStringLiteral("offline"), net);
}
