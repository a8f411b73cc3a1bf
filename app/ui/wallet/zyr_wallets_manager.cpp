// Wallets facade; see zyr_wallets_manager.h.
#include "app/ui/wallet/zyr_wallets_manager.h"

#include "app/core/zyr_thread_checks.h"
#include "app/ui/wallet/zyr_data_manager.h"

#include <QDebug>

ZyrWalletsManagerApp::ZyrWalletsManagerApp(ZyrDataManager* hub, const QString& walletPath,
                                           const QString& nodeWalletPath, const QStringList& pathList,
                                           QObject* parent)
    : ZyrWalletsManagerBase(hub, parent), m_walletPath(walletPath), m_nodeWalletPath(nodeWalletPath), m_pathList(pathList)
{
}

void ZyrWalletsManagerApp::setWalletPaths(const QString& walletPath, const QString& nodeWalletPath,
                                          const QStringList& pathList)
{
    m_walletPath = walletPath;
    m_nodeWalletPath = nodeWalletPath;
    m_pathList = pathList;
}

ZyrWalletsManager::ZyrWalletsManager(ZyrDataManager* hub) : QObject(hub), m_hub(hub) {}

void ZyrWalletsManager::createAppManager(const QString& walletPath, const QString& nodeWalletPath,
                                         const QStringList& pathList)
{
    if (!m_app)
        m_app = new ZyrWalletsManagerApp(m_hub, walletPath, nodeWalletPath, pathList, this);
}

void ZyrWalletsManager::createNodeManager()
{
    if (!m_node)
        m_node = new ZyrWalletsManagerNode(m_hub, this);
}

void ZyrWalletsManager::removeNodeManager()
{
    delete m_node.data();
}

void ZyrWalletsManager::setWalletPaths(const QString& walletPath, const QString& nodeWalletPath,
                                       const QStringList& pathList)
{
    if (m_app)
        m_app->setWalletPaths(walletPath, nodeWalletPath, pathList);
}

void ZyrWalletsManager::updateData()
{
    if (m_app)
        m_app->updateData();
    if (m_node)
        m_node->updateData();
}

void ZyrWalletsManager::cleareData()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_app)
        m_app->cleareData();
    if (m_node)
        m_node->cleareData();
    m_table.reset();
    emit walletListChanged();
}

QMap<QString, CommonWallet::WalletInfo> ZyrWalletsManager::getWalletsInfoCopy() const
{
    ZYR_ASSERT_MAIN_THREAD();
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
        qWarning().noquote() << "[ZyrWalletsManager] updateWalletNetworkInfo: wallet not found:" << walletName;
        return;
    }
    auto table = std::make_shared<ZyrWalletTable>(*m_table);
    (*table)[walletName].networks.insert(network, info);
    m_table = std::move(table);
    emit walletInfoChanged(walletName, network);
}
