// Ports of the floors above the framework; see ports.h.
#include "app/commands/framework/ports.h"

#include "app/core/zyr_thread_checks.h"

#include <QMetaObject>

ZyrManagerProvider::~ZyrManagerProvider() = default;

ZyrWalletTableSnapshot ZyrManagerProvider::walletTable() const
{
    std::lock_guard<std::mutex> lock(m_tableLock);
    return {m_table, m_generation};
}

void ZyrManagerProvider::publishWalletTable(std::shared_ptr<const ZyrWalletTable> table, bool newManager)
{
    ZYR_ASSERT_MAIN_THREAD();
    std::lock_guard<std::mutex> lock(m_tableLock);
    m_table = std::move(table);
    if (newManager)
        ++m_generation;
}

void ZyrManagerProvider::postWalletNetworkInfo(uint64_t generation, const QString& wallet, const QString& network,
                                               const CommonWallet::WalletNetworkInfo& info)
{
    // Run at once on the provider's own thread, else queued to it (and dropped by the toolkit
    // if the provider is gone by then).
    QMetaObject::invokeMethod(
        this,
        [this, generation, wallet, network, info]() {
            if (walletTable().generation != generation)
                return;  // written for a wallets manager that has been replaced
            applyWalletNetworkInfo(wallet, network, info);
        },
        Qt::AutoConnection);
}
