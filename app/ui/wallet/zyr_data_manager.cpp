// Data-manager hub; see zyr_data_manager.h.
#include "app/ui/wallet/zyr_data_manager.h"

#include "app/core/config_data_manager.h"
#include "app/core/zyr_thread_checks.h"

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
    return m_table ? *m_table : QMap<QString, CommonWallet::WalletInfo>();
}

void ZyrWalletsManager::setWalletsInfo(const QMap<QString, CommonWallet::WalletInfo>& wallets)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_table = std::make_shared<const ZyrWalletTable>(wallets);
    emit walletListChanged();
}

void ZyrWalletsManager::updateWalletNetworkInfo(const QString& walletName, const QString& network,
                                                const CommonWallet::WalletNetworkInfo& info)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_table || !m_table->contains(walletName)) {
        qWarning().noquote() << "updateWalletNetworkInfo: wallet not found:" << walletName;
        return;
    }
    auto table = std::make_shared<ZyrWalletTable>(*m_table);
    (*table)[walletName].networks.insert(network, info);
    m_table = std::move(table);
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

ZyrWalletsManager* ZyrDataManager::getWalletManager() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_wallets;
}

void ZyrDataManager::applyWalletNetworkInfo(const QString& wallet, const QString& network,
                                            const CommonWallet::WalletNetworkInfo& info)
{
    if (m_wallets)
        m_wallets->updateWalletNetworkInfo(wallet, network, info);
}

void ZyrDataManager::configureManagers(const QString& nodeMode, const QString& walletPath,
                                       const QString& nodeWalletPath, const QStringList& extraPaths)
{
    ZYR_ASSERT_MAIN_THREAD();
    Q_UNUSED(extraPaths);
    if (nodeMode == m_managersMode && m_wallets)
        return;
    m_managersMode = nodeMode;
    m_networkKind = nodeMode == QLatin1String("local") ? QStringLiteral("local") : QStringLiteral("remote");
    const bool polling = m_wallets && m_wallets->isPolling();
    // Workers read the table only through the provider's snapshot, so the old manager may go
    // at once; what they post for it later is dropped (its generation is over).
    delete m_wallets;
    m_wallets = new ZyrWalletsManager(walletPath, nodeWalletPath, nodeMode == QLatin1String("superLight"), this);
    ZyrWalletsManager* wallets = m_wallets;
    auto publish = [this, wallets]() { publishWalletTable(wallets->snapshot(), false); };
    connect(m_wallets, &ZyrWalletsManager::walletListChanged, this, [this, publish]() {
        publish();
        emit walletListChanged();
    });
    connect(m_wallets, &ZyrWalletsManager::walletInfoChanged, this,
            [this, publish](const QString& wallet, const QString& network) {
                publish();
                emit walletInfoChanged(wallet, network);
            });
    publishWalletTable(nullptr, true);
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
