// Wallet screen module; see zyr_module_wallet.h.
#include "app/ui/wallet/zyr_module_wallet.h"

#include "app/commands/wallet/zyr_wallet_table_feed.h"
#include "app/core/zyr_module_host.h"
#include "app/json/wallet_interface.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/networks/zyr_networks_manager_base.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_info_wallet_model.h"
#include "app/ui/wallet/zyr_shared_funds_stand_in.h"
#include "app/ui/wallet/zyr_tokens_wallet_model.h"
#include "app/ui/wallet/zyr_wallet_hash_manager.h"
#include "app/ui/wallet/zyr_wallet_list_models.h"

#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQmlContext>

ZyrModuleWallet::ZyrModuleWallet(ZyrModuleHost* controller)
    : ZyrAbstractModule(controller),
      m_tokensModel(new ZyrTokensWalletModel()),
      m_listModel(new ZyrListWalletsModel()),
      m_infoModel(new ZyrInfoWalletModel()),
      m_hashManager(new WalletHashManager()),
      m_checker(new ZyrWalletOutdatedChecker(controller)),
      m_sharedFunds(new ZyrSharedFundsStandIn(this)),
      m_nativeTickers({{"Dunmoor", "ZORB"},
                       {"Pravon", "QAV"},
                       {"tolvik", "tZORB"},
                       {"quenric", "tQAV"},
                       {"sarvela", "tSOLT"},
                       {"halvern", "tZORB"}})
{
    if (!controller)
        m_checker->setParent(this);
    QQmlContext* root = controller && controller->engine() ? controller->engine()->rootContext() : nullptr;
    if (root) {
        root->setContextProperty(QStringLiteral("walletModelList"), m_listModel);
        root->setContextProperty(QStringLiteral("walletModelInfo"), m_infoModel);
        root->setContextProperty(QStringLiteral("walletTokensModel"), m_tokensModel);
        root->setContextProperty(QStringLiteral("sharedFundsController"), m_sharedFunds);
        root->setContextProperty(QStringLiteral("sharedFundsModel"), m_sharedFunds->model());
        root->setContextProperty(QStringLiteral("sharedFundsProxyModel"), m_sharedFunds->proxyModel());
        root->setContextProperty(QStringLiteral("sharedFundsSelectedItemModel"), m_sharedFunds->selectedItemModel());
        root->setContextProperty(QStringLiteral("sharedFundsOperationsProxyModel"),
                                 m_sharedFunds->operationsProxyModel());
    }
    if (controller) {
        // The node-connected flag lives on the shell's modules controller; it is reached by
        // name so this floor does not include the shell.
        if (controller->metaObject()->indexOfSignal("nodeIsConnectedChanged()") >= 0)
            connect(controller, SIGNAL(nodeIsConnectedChanged()), this, SLOT(onNodeAvailabilityChanged()));
        connect(controller, &ZyrModuleHost::initDone, this, &ZyrModuleWallet::onInitDone);
        connect(controller, &ZyrModuleHost::sigNodeModeChagned, this, &ZyrModuleWallet::onNodeModeChanged);
        connect(controller, &ZyrModuleHost::sigNodeModeChagned, m_sharedFunds, &ZyrSharedFundsStandIn::forceFullUpdate);
    }
    connectHub();
    if (controller && controller->services())
        ZyrWalletTableFeed::attachOutdatedChecker(controller->services()->getDataManager(), m_checker);
    if (root) {
        m_hashManager->setContext(root);
        root->setContextProperty(QStringLiteral("walletHashManager"), m_hashManager);
        root->setContextProperty(QStringLiteral("walletOutdatedChecker"), m_checker);
    }
}

ZyrModuleWallet::~ZyrModuleWallet()
{
    disconnect(this, nullptr, nullptr, nullptr);
    delete m_hashManager;
    delete m_listModel;
    delete m_infoModel;
    delete m_tokensModel;
}

void ZyrModuleWallet::connectHub()
{
    ZyrDataManager* dm = hub();
    if (!dm)
        return;
    connect(dm, &ZyrDataManager::networkListChanged, m_sharedFunds, &ZyrSharedFundsStandIn::onNetworkListChanged);
    if (ZyrWalletsManager* wallets = dm->getWalletManager()) {
        connect(wallets, &ZyrWalletsManager::walletListChanged, this, &ZyrModuleWallet::walletListChangedSlot);
        connect(wallets, &ZyrWalletsManager::cachedDataStateChanged, this, &ZyrModuleWallet::isCachedDataChanged);
        connect(wallets, &ZyrWalletsManager::walletListChanged, m_sharedFunds,
                &ZyrSharedFundsStandIn::smartUpdateWalletsSharedFunds);
    }
    if (ZyrFeeManager* fees = dm->getFeeManager())
        connect(fees, &ZyrFeeManager::feeUpdated, this, &ZyrModuleWallet::slotFeeUpdated);
    if (ZyrNetworksManagerBase* networks = dm->getNetworkManager()) {
        connect(networks, &ZyrNetworksManagerBase::deleteNetworksSignal, m_sharedFunds,
                [this](const QStringList& names) {
                    for (const QString& name : names) {
                        qDebug() << "[ZyrModuleWallet] Network deleted:" << name << "- cleaning shared funds";
                        m_sharedFunds->removeNetworkItems(name);
                    }
                });
    }
}

ZyrDataManager* ZyrModuleWallet::hub() const
{
    return m_serviceController ? m_serviceController->getDataManager() : nullptr;
}

ZyrWalletsManager* ZyrModuleWallet::getWalletManager() const
{
    ZyrDataManager* dm = hub();
    return dm ? dm->getWalletManager() : nullptr;
}

ZyrFeeManager* ZyrModuleWallet::feeManager() const
{
    ZyrDataManager* dm = hub();
    return dm ? dm->getFeeManager() : nullptr;
}

bool ZyrModuleWallet::findWallet(const QString& walletName, CommonWallet::WalletInfo& out) const
{
    ZyrWalletsManager* wallets = getWalletManager();
    const auto table = wallets ? wallets->snapshot() : nullptr;
    if (!table)
        return false;
    const QString name = walletName.isEmpty() ? wallets->getCurrentWallet().second : walletName;
    const auto found = table->constFind(name);
    if (found == table->cend())
        return false;
    out = *found;
    return true;
}

int ZyrModuleWallet::getCurrentIndex() const
{
    ZyrWalletsManager* wallets = getWalletManager();
    return wallets ? wallets->getCurrentWallet().first : -1;
}

QString ZyrModuleWallet::getCurrentWalletName() const
{
    ZyrWalletsManager* wallets = getWalletManager();
    return wallets ? wallets->getCurrentWallet().second : QString();
}

QString ZyrModuleWallet::getWalletStatus(const QString& walletName) const
{
    CommonWallet::WalletInfo info;
    return !walletName.isEmpty() && findWallet(walletName, info) ? info.status : QString();
}

QString ZyrModuleWallet::getCurrentNetworkName() const
{
    ZyrWalletsManager* wallets = getWalletManager();
    return wallets ? wallets->getCurrentNetwork() : QString();
}

QString ZyrModuleWallet::getTokenBalance(const QString& network, const QString& tokenName,
                                         const QString& walletName) const
{
    CommonWallet::WalletInfo info;
    if (findWallet(walletName, info)) {
        const auto net = info.networks.constFind(network);
        if (net != info.networks.cend())
            for (const CommonWallet::WalletTokensInfo& token : net->tokens)
                if (token.ticker == tokenName)
                    return token.value;
    }
    return QStringLiteral("0.0");
}

QString ZyrModuleWallet::getAddressWallet(const QString& network, const QString& walletName) const
{
    CommonWallet::WalletInfo info;
    return findWallet(walletName, info) ? info.networks.value(network).address : QString();
}

QString ZyrModuleWallet::getCurrentAddressWallet() const
{
    return getAddressWallet(getCurrentNetworkName());
}

QString ZyrModuleWallet::getCurrentPkeyWallet() const
{
    CommonWallet::WalletInfo info;
    return findWallet(QString(), info) ? info.publicKeyHash : QString();
}

QString ZyrModuleWallet::getPkeyHashFromAddress(const QString& address) const
{
    return QString::fromStdString(ZyrWalletInterface::getPublicKeyHashFromAddress(address.toStdString()));
}

int ZyrModuleWallet::getAddressVersion(const QString& address) const
{
    return ZyrWalletInterface::getAddressVersion(address.toStdString());
}

QString ZyrModuleWallet::getAddressFromHash(const QString& hash, const QString& signType, const QString& network) const
{
    return QString::fromStdString(
        ZyrWalletInterface::getAddressFromHash(hash.toStdString(), signType.toStdString(), network.toStdString()));
}

bool ZyrModuleWallet::isCachedData() const
{
    ZyrWalletsManager* wallets = getWalletManager();
    return wallets && wallets->isCachedMode();
}

bool ZyrModuleWallet::isConteinListWallets(const QString& walletName) const
{
    CommonWallet::WalletInfo info;
    return !walletName.isEmpty() && findWallet(walletName, info);
}

int ZyrModuleWallet::getIndexWallet(const QString& walletName) const
{
    ZyrWalletsManager* wallets = getWalletManager();
    return wallets ? wallets->getIndexWallet(walletName) : -1;
}

QMap<QString, CommonWallet::WalletInfo> ZyrModuleWallet::getWalletsInfo() const
{
    ZyrWalletsManager* wallets = getWalletManager();
    const auto table = wallets ? wallets->snapshot() : nullptr;
    return table ? *table : QMap<QString, CommonWallet::WalletInfo>();
}

QPair<int, QString> ZyrModuleWallet::getCurrentWallet() const
{
    ZyrWalletsManager* wallets = getWalletManager();
    return wallets ? wallets->getCurrentWallet() : qMakePair(-1, QString());
}

void ZyrModuleWallet::updateWalletList()
{
    if (ZyrWalletsManager* wallets = getWalletManager())
        wallets->updateListWallets();
}

void ZyrModuleWallet::updateWalletInfo()
{
    if (ZyrWalletsManager* wallets = getWalletManager())
        wallets->updateWalletInfo(QString());
}

void ZyrModuleWallet::updateWalletInfoByName(const QString& walletName)
{
    if (ZyrWalletsManager* wallets = getWalletManager())
        wallets->updateWalletInfo(walletName);
}

void ZyrModuleWallet::updateFee(const QString& network)
{
    ZyrFeeManager* fees = feeManager();
    if (fees && fees->isFeeNetEmpty(network))
        fees->requestFeeForNetwork(network);
}

void ZyrModuleWallet::setCurrentNetworkName(const QString& name)
{
    ZyrWalletsManager* wallets = getWalletManager();
    if (!wallets)
        return;
    wallets->setCurrentNetwork(name);
    emit currentNetworkChanged();
}

void ZyrModuleWallet::clearModels()
{
    m_listModel->clear();
    m_infoModel->clear();
    m_tokensModel->updateAllToken({});
}

void ZyrModuleWallet::walletListChangedSlot()
{
    m_listModel->updateWallets(getWalletsInfo());
    emit listWalletChanged();
}

void ZyrModuleWallet::onNodeAvailabilityChanged()
{
    ZyrWalletsManager* wallets = getWalletManager();
    if (!wallets || m_modulesController->property("nodeIsConnected").toBool() || wallets->isCachedMode())
        return;
    qDebug() << "[ZyrModuleWallet] Node unavailable — falling back to cache";
    wallets->fallbackToCache();
    if (wallets->isCachedMode() && !getWalletsInfo().isEmpty())
        walletListChangedSlot();
}

void ZyrModuleWallet::onInitDone()
{
    qDebug() << "[ZyrModuleWallet] initDone";
    ZyrWalletsManager* wallets = getWalletManager();
    if (wallets && wallets->isCachedMode() && !getWalletsInfo().isEmpty()) {
        qDebug() << "[ZyrModuleWallet] Populating UI from cached wallet data";
        walletListChangedSlot();
    }
}

void ZyrModuleWallet::onNodeModeChanged()
{
    qDebug() << "[ZyrModuleWallet] Node mode changed, clearing wallet data";
    m_checker->resetPopupShownFlag();
    clearModels();
    m_firstListHandled = false;
    if (ZyrWalletsManager* wallets = getWalletManager())
        wallets->setCurrentWallet(-1);
    ZyrWalletsManager* wallets = getWalletManager();
    if (wallets && wallets->isCachedMode() && !getWalletsInfo().isEmpty()) {
        qDebug() << "[ZyrModuleWallet] Mode changed — restoring UI from cache";
        walletListChangedSlot();
    } else {
        setDataIsLoad(false);
    }
}

void ZyrModuleWallet::slotUpdateData()
{
    clearModels();
    ZyrWalletsManager* wallets = getWalletManager();
    if (!wallets) {
        setDataIsLoad(false);
        return;
    }
    wallets->fallbackToCache();
    if (wallets->isCachedMode() && !getWalletsInfo().isEmpty()) {
        qDebug() << "[ZyrModuleWallet] Data update — restoring UI from cache";
        m_firstListHandled = false;
        wallets->setCurrentWallet(-1);
        walletListChangedSlot();
    } else {
        setDataIsLoad(false);
    }
}
