// Data-manager hub; see zyr_data_manager.h.
#include "app/ui/wallet/zyr_data_manager.h"

#include "app/core/config_data_manager.h"
#include "app/core/zyr_thread_checks.h"
#include "app/node/vorteline_node_http_client.h"
#include "app/ui/wallet/zyr_networks_manager_local.h"
#include "app/ui/wallet/zyr_networks_manager_remote.h"

#include <QDebug>
#include <QSettings>

using Zyr::vorteline_node::VortelineNodeHttpClient;

ZyrDataManager::ZyrDataManager()
{
    // Both travel through queued connections (the networks module, the wallet screens).
    qRegisterMetaType<NetworkInfo>("NetworkInfo");
    qRegisterMetaType<CommonWallet::WalletInfo>();
}

ZyrDataManager::~ZyrDataManager()
{
    // Deleted here, while the hub's members still exist. Left to the QObject destructor, a child
    // would go only after this class's part is gone, and a signal sent by it while dying could
    // reach a hub half destroyed; the disconnect shuts that path as well.
    if (m_networks) {
        m_networks->disconnect(this);
        delete m_networks;
    }
}

void ZyrDataManager::setNodeConfig(const NodeConfig& config)
{
    ZYR_ASSERT_MAIN_THREAD();
    // An equal configuration is no change and emits nothing. Otherwise it is stored before the
    // signal, so a listener that calls nodeConfig() gets the new one.
    if (config == m_config)
        return;
    qInfo() << "[ZyrDataManager] NodeConfig changed:"
            << "mode:" << config.nodeMode << "url:" << config.nodeUrl;
    m_config = config;
    emit nodeConfigChanged(m_config);
}

ZyrWalletsManager* ZyrDataManager::getWalletManager() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_wallets;
}

void ZyrDataManager::configureManagers(const QString& nodeMode, const QString& walletPath,
                                       const QString& nodeWalletPath, const QStringList& walletPaths)
{
    ZYR_ASSERT_MAIN_THREAD();
    qInfo() << "[ZyrDataManager] configureManagers called with nodeMode:" << nodeMode;
    if (m_networks) {
        // Nothing the old manager still says may reach the hub or anyone else.
        m_networks->disconnect();
        // Deletion waits for the event loop, so a call of the old manager that is still on the
        // stack can finish. The pointer is cleared at once, and nothing here uses the old object
        // again.
        m_networks->deleteLater();
        m_networks = nullptr;
    }
    // Set before the new manager is connected, so that no report of it is overwritten.
    m_isConnected = true;
    // The mode is compared twice in this method. "local" gives the local kind and a node manager,
    // "superLight" the remote kind without a node manager, and any other text, even an empty one,
    // the remote kind with one.
    if (nodeMode == QLatin1String("local")) {
        qInfo() << "[ZyrDataManager] Creating LOCAL network manager";
        m_networks = new ZyrNetworksManagerLocal(this);
    } else {
        qInfo() << "[ZyrDataManager] Creating REMOTE network manager";
        m_networks = new ZyrNetworksManagerRemote(this);
    }
    // The signals are relayed signal to signal. This one also starts the managers derived from
    // ZyrAbstractDataManager, which wait for the hub's first network list.
    connect(m_networks, &ZyrNetworksManagerBase::networkListChanged, this, &ZyrDataManager::networkListChanged);
    connect(m_networks, &ZyrNetworksManagerBase::sigUpdateItemNetLoad, this, &ZyrDataManager::sigUpdateItemNetLoad);
    connect(m_networks, &ZyrNetworksManagerBase::updateNetworkInfoSignal, this,
            &ZyrDataManager::updateNetworkInfoSignal);
    connect(m_networks, &ZyrNetworksManagerBase::deleteNetworksSignal, this, &ZyrDataManager::deleteNetworksSignal);
    connect(m_networks, &ZyrNetworksManagerBase::isConnectedChanged, this, &ZyrDataManager::onNodeConnectionChanged);

    // Made and connected only once, since the wallets manager outlives a change of mode.
    // Connecting again on every configuration would relay each wallet change several times.
    if (!m_wallets) {
        m_wallets = new ZyrWalletsManager(this);
        // Every change of the table is published before it is announced.
        connect(m_wallets, &ZyrWalletsManager::walletTableReplaced, this, &ZyrDataManager::publishWallets);
        connect(m_wallets, &ZyrWalletsManager::walletListChanged, this, &ZyrManagerProvider::walletListChanged);
        connect(m_wallets, &ZyrWalletsManager::walletInfoChanged, this, &ZyrManagerProvider::walletInfoChanged);
    }
    // Removed in every mode before the choice below, so a switch to "superLight" leaves no node
    // manager behind and the other modes start with a new one.
    m_wallets->removeNodeManager();
    if (nodeMode == QLatin1String("superLight")) {
        qInfo() << "[ZyrDataManager] LIGHT mode - creating AppManager only";
    } else {
        qInfo() << "[ZyrDataManager] LOCAL/REMOTE mode - creating NodeManager AND AppManager";
        m_wallets->createNodeManager();
    }
    m_wallets->createAppManager(walletPath, nodeWalletPath, walletPaths);
    m_wallets->cleareData();
    // The wallet data of the previous mode is over: what workers read before this point and
    // post back later is dropped.
    publishWalletTable(nullptr, true);
    // Emitted on every configuration, even when the wallets manager is the same object, because
    // its content has been rebuilt. It comes after the old table was withdrawn, so listeners do
    // not read the previous mode's wallets from the snapshot.
    emit walletManagerChanged();

    // Like the wallets manager, it is kept across modes: a later configuration drops the old fees
    // and asks again.
    if (m_fees) {
        m_fees->clearAndUpdateFee();
    } else {
        m_fees = new ZyrFeeManager(this);
        m_fees->setParent(this);
        connect(m_fees, &ZyrFeeManagerBase::feeUpdated, this, &ZyrManagerProvider::feeChanged);
    }
}

void ZyrDataManager::onNodeConnectionChanged(bool connected)
{
    // The flag and the abort state are settled before the signal. A slot that sends a request as
    // soon as the node is back would otherwise still meet the abort, and one that calls
    // isConnected() would read the old state.
    m_isConnected = connected;
    qInfo() << "[ZyrDataManager] Node connection state changed:" << (connected ? "CONNECTED" : "DISCONNECTED");
    if (connected)
        VortelineNodeHttpClient::clearAbortFlag();
    else
        VortelineNodeHttpClient::abortActiveRequests();  // commands waiting for the node fail now
    emit isConnectedChanged(connected);
}

void ZyrDataManager::publishWallets()
{
    // Passes false where configureManagers passes true: a changed table within the same mode does
    // not end the validity of what workers are still reading.
    publishWalletTable(m_wallets ? m_wallets->snapshot() : nullptr, false);
}

void ZyrDataManager::applyWalletNetworkInfo(const QString& wallet, const QString& network,
                                            const CommonWallet::WalletNetworkInfo& info)
{
    // Information that arrives before the first configuration is dropped, as there is no table to
    // put it in.
    if (m_wallets)
        m_wallets->updateWalletNetworkInfo(wallet, network, info);
}

void ZyrDataManager::updateManagersByUrl()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_networks)
        m_networks->netListClearAndUpdate();
}

void ZyrDataManager::startPolling()
{
    ZYR_ASSERT_MAIN_THREAD();
    qInfo() << "[ZyrDataManager] Starting all managers polling";
    // The cast gives null both for the local kind and when no manager exists, so one test covers
    // both cases.
    if (auto* remote = qobject_cast<ZyrNetworksManagerRemote*>(m_networks))
        remote->startPolling();
    if (m_wallets)
        m_wallets->startPolling();
}

// Networks go first, then wallets, then fees. Before the first configuration all three are null
// and the call does nothing; cleareData keeps the same order.
void ZyrDataManager::updateData()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_networks)
        m_networks->updateData();
    if (m_wallets)
        m_wallets->updateData();
    if (m_fees)
        m_fees->updateData();
}

void ZyrDataManager::cleareData()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_networks)
        m_networks->cleareData();
    if (m_wallets)
        m_wallets->cleareData();
    if (m_fees)
        m_fees->cleareData();
}

void ZyrDataManager::setWalletPaths(const QString& walletPath, const QString& nodeWalletPath,
                                    const QStringList& walletPaths)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_wallets)
        m_wallets->setWalletPaths(walletPath, nodeWalletPath, walletPaths);
}

QString ZyrDataManager::networkManagerKind() const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Only the local kind is tested for, so "superLight" is reported as "remote" too.
    if (qobject_cast<ZyrNetworksManagerLocal*>(m_networks))
        return QStringLiteral("local");
    return m_networks ? QStringLiteral("remote") : QString();
}

QStringList ZyrDataManager::getNetworkList() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_networks ? m_networks->getNetList() : QStringList();
}

void ZyrDataManager::setNetworkList(const QStringList& networks)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_networks)
        m_networks->setNetList(networks);
}

CommonWallet::FeeInfo ZyrDataManager::getFee(const QString& network) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_fees ? m_fees->getFee(network) : CommonWallet::FeeInfo();
}

QPair<QMap<QString, QString>, QMap<QString, QString>> ZyrDataManager::feeRecord(const QString& network) const
{
    ZYR_ASSERT_MAIN_THREAD();
    const CommonWallet::FeeInfo fee = m_fees ? m_fees->peekFee(network) : CommonWallet::FeeInfo();
    // Network fee first, validator fee second; both maps are empty without a fee manager.
    return {fee.networkFee, fee.validatorFee};
}

void ZyrDataManager::askFeeNow(const QString& network, std::function<void()> done)
{
    ZYR_ASSERT_MAIN_THREAD();
    // When the question cannot be asked, done still runs, so a caller waiting for it is not left
    // hanging. It then runs before this method returns, so the caller must have its state ready
    // beforehand. Otherwise done is moved into the fee manager and is not touched here again.
    if (m_fees && m_isConnected && !network.isEmpty()) {
        m_fees->refreshNetwork(network, std::move(done));
        return;
    }
    if (done)
        done();
}

bool ZyrDataManager::isFeeEmpty() const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Without a fee manager there are no fees, so the answer is true rather than an error; the
    // test for a single network follows the same rule.
    return !m_fees || m_fees->isFeeEmpty();
}

bool ZyrDataManager::isFeeNetEmpty(const QString& network) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return !m_fees || m_fees->isFeeNetEmpty(network);
}

QPair<int, QString> ZyrDataManager::getCurrentWallet() const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Index -1 with an empty name stands for no current wallet, so check the index before using it
    // to address a row.
    return m_wallets ? m_wallets->getCurrentWallet() : QPair<int, QString>(-1, QString());
}

QString ZyrDataManager::getCurrentNetwork() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_wallets ? m_wallets->getCurrentNetwork() : QString();
}
