// Wallet data for the Web3 module; see zyr_web3_wallet_adapter.h.
#include "app/shell/zyr_web3_wallet_adapter.h"

#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/wallet/zyr_networks_manager_base.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_wallets_manager.h"

#include <QDebug>

// Both signals are forwarded signal to signal, so a listener of this adapter needs no pointer to a
// manager. services may be null: nothing is connected then, and the calls below answer with empty
// values, false or no action. The pointer is kept but not owned.
ZyrWeb3WalletAdapter::ZyrWeb3WalletAdapter(ZyrServiceControllerBase* services, QObject* parent)
    : Web3::Web3WalletSource(parent), m_services(services)
{
    ZyrDataManager* data = m_services ? m_services->getDataManager() : nullptr;
    if (!data)
        return;
    connect(data, &ZyrDataManager::networkListChanged, this, &Web3WalletSource::networkListChanged);
    if (ZyrWalletsManager* w = data->getWalletManager())
        connect(w, &ZyrWalletsManager::walletListChanged, this, &Web3WalletSource::walletListChanged);
}

// Null as soon as one link of the chain (services, data manager, wallets manager) is missing;
// callers must test the result.
ZyrWalletsManager* ZyrWeb3WalletAdapter::wallets() const
{
    ZyrDataManager* data = m_services ? m_services->getDataManager() : nullptr;
    return data ? data->getWalletManager() : nullptr;
}

QStringList ZyrWeb3WalletAdapter::walletNames() const
{
    ZyrWalletsManager* w = wallets();
    return w ? w->getWalletsInfoCopy().keys() : QStringList();
}

// Walks the chain step by step instead of in one expression, so that the log names the link that
// is missing.
QStringList ZyrWeb3WalletAdapter::networkNames() const
{
    if (!m_services) {
        qWarning().noquote() << "[Web3] ServiceController not available";
        return {};
    }
    ZyrDataManager* data = m_services->getDataManager();
    if (!data) {
        qWarning().noquote() << "[Web3] DataManager not available";
        return {};
    }
    if (!data->getNetworkManager()) {
        qWarning().noquote() << "[Web3] NetworkManager not available";
        return {};
    }
    return data->getNetworkManager()->getNetList();
}

QString ZyrWeb3WalletAdapter::walletAddress(const QString& wallet, const QString& network) const
{
    ZyrWalletsManager* w = wallets();
    if (!w)
        return {};
    // The named copy must outlive both iterators below, which point into it.
    const auto table = w->getWalletsInfoCopy();
    const auto it = table.constFind(wallet);
    if (it == table.cend())
        return {};
    // An unknown wallet and an unknown network both give an empty string, so a caller can't tell
    // them apart by the result.
    const auto net = it->networks.constFind(network);
    return net == it->networks.cend() ? QString() : net->address;
}

bool ZyrWeb3WalletAdapter::allWalletsUpdateRunning() const
{
    ZyrWalletsManager* w = wallets();
    return w && w->isAllWalletsUpdateOn();
}

void ZyrWeb3WalletAdapter::updateAllWallets()
{
    // Without a wallets manager the request is dropped silently.
    if (ZyrWalletsManager* w = wallets())
        w->updateAllWallets();
}

void ZyrWeb3WalletAdapter::stopAllWalletsUpdate()
{
    if (ZyrWalletsManager* w = wallets())
        w->stopAllWalletsUpdate();
}
