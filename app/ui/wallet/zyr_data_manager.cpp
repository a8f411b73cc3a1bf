// Data-manager hub; see zyr_data_manager.h.
#include "app/ui/wallet/zyr_data_manager.h"

#include "app/core/config_data_manager.h"

#include <QDebug>
#include <QSettings>

ZyrWalletsManager::ZyrWalletsManager(const QString& walletPath, const QString& nodeWalletPath, bool appWalletsOnly,
                                     QObject* parent)
    : QObject(parent), m_walletPath(walletPath), m_nodeWalletPath(nodeWalletPath), m_appOnly(appWalletsOnly)
{
}

void ZyrWalletsManager::initCache(const QString& directory)
{
    m_cacheDir = directory;
}

QMap<QString, CommonWallet::WalletInfo> ZyrWalletsManager::getWalletsInfoCopy() const
{
    std::lock_guard<std::mutex> lock(m_walletsMutex);
    return m_walletsInfo;
}

bool ZyrWalletsManager::hasWalletTable() const
{
    std::lock_guard<std::mutex> lock(m_walletsMutex);
    return m_hasWalletTable;
}

void ZyrWalletsManager::setWalletsInfo(const QMap<QString, CommonWallet::WalletInfo>& wallets)
{
    {
        std::lock_guard<std::mutex> lock(m_walletsMutex);
        m_walletsInfo = wallets;
        m_hasWalletTable = true;
    }
    emit walletListChanged();
}

void ZyrWalletsManager::updateWalletNetworkInfo(const QString& walletName, const QString& network,
                                                const CommonWallet::WalletNetworkInfo& info)
{
    {
        std::lock_guard<std::mutex> lock(m_walletsMutex);
        auto it = m_walletsInfo.find(walletName);
        if (it == m_walletsInfo.end()) {
            qWarning().noquote() << "updateWalletNetworkInfo: wallet not found:" << walletName;
            return;
        }
        it->networks.insert(network, info);
    }
    emit walletInfoChanged(walletName, network);
}

ZyrDataManager::ZyrDataManager() = default;

void ZyrDataManager::setNodeConfig(const NodeConfig& config)
{
    if (config == m_config)
        return;
    m_config = config;
    qInfo().noquote() << "[ZyrDataManager] Node config:" << config.nodeMode << config.nodeUrl;
    emit nodeConfigChanged();
}

void ZyrDataManager::configureManagers(const QString& nodeMode, const QString& walletPath,
                                       const QString& nodeWalletPath, const QStringList& extraPaths)
{
    Q_UNUSED(extraPaths);
    if (nodeMode == m_managersMode && m_wallets)
        return;
    m_managersMode = nodeMode;
    m_networkKind = nodeMode == QLatin1String("local") ? QStringLiteral("local") : QStringLiteral("remote");
    const bool polling = m_wallets && m_wallets->isPolling();
    delete m_wallets;
    m_wallets = new ZyrWalletsManager(walletPath, nodeWalletPath, nodeMode == QLatin1String("superLight"), this);
    if (polling)
        m_wallets->startPolling();
    emit walletManagerChanged();
    if (!m_networks.isEmpty())
        setNetworkList({});
}

void ZyrDataManager::updateManagersByUrl()
{
    if (!m_networks.isEmpty())
        setNetworkList({});
}

void ZyrDataManager::startPolling()
{
    qInfo() << "[ZyrDataManager] Starting all managers polling";
    if (m_wallets)
        m_wallets->startPolling();
}

void ZyrDataManager::setNetworkList(const QStringList& networks)
{
    m_networks = networks;
    emit networkListChanged();
}

ZyrAbstractWalletList* ZyrAbstractWalletList::global()
{
    static ZyrAbstractWalletList* s_list = new ZyrAbstractWalletList;
    return s_list;
}

ZyrAddressBook::ZyrAddressBook(QObject* parent) : QObject(parent)
{
    ConfigDataManger config;
    m_json = config.settings->value(QLatin1String(Zyr::SettingsKeys::ADDRESS_BOOK)).toString();
}
