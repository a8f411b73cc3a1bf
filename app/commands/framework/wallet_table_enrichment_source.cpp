// Enrichment source over the data manager; see wallet_table_enrichment_source.h.
#include "app/commands/framework/wallet_table_enrichment_source.h"

ZyrWalletTableEnrichmentSource::ZyrWalletTableEnrichmentSource(ZyrManagerProvider* dataManager)
{
    const std::shared_ptr<const ZyrWalletTable> table =
        dataManager ? dataManager->walletTable().table : std::shared_ptr<const ZyrWalletTable>();
    if (!table)
        return;
    m_wallets = *table;
    m_networks = dataManager->getNetworkList();
    if (m_networks.isEmpty()) {
        for (const CommonWallet::WalletInfo& info : m_wallets)
            for (auto it = info.networks.cbegin(); it != info.networks.cend(); ++it)
                if (!m_networks.contains(it.key()))
                    m_networks << it.key();
        m_networks.sort();
    }
    for (const QString& network : std::as_const(m_networks)) {
        const auto record = dataManager->feeRecord(network);
        if (!record.first.isEmpty() || !record.second.isEmpty())
            m_fees.insert(network, Fee{record.first, record.second});
    }
    m_ready = true;
}

CommandExecution::ZyrEnrichmentSource::Wallet ZyrWalletTableEnrichmentSource::wallet(const QString& name) const
{
    Wallet out;
    const auto found = m_wallets.constFind(name);
    if (found == m_wallets.cend())
        return out;
    out.known = true;
    out.path = found->path;
    out.isNodeWallet = found->isNodeWallet;
    out.locked = found->status == QLatin1String("non-Active");
    for (auto it = found->networks.cbegin(); it != found->networks.cend(); ++it)
        if (!it->address.isEmpty())
            out.addresses.insert(it.key(), it->address);
    return out;
}

QString ZyrWalletTableEnrichmentSource::walletNameByAddress(const QString& address) const
{
    if (address.isEmpty())
        return QString();
    for (auto it = m_wallets.cbegin(); it != m_wallets.cend(); ++it)  // name order
        for (const CommonWallet::WalletNetworkInfo& network : it->networks)
            if (network.address == address)
                return it.key();
    return QString();
}

CommandExecution::ZyrEnrichmentSource::Fee ZyrWalletTableEnrichmentSource::fee(const QString& network) const
{
    return m_fees.value(network);
}

void ZyrWalletTableEnrichmentSource::install()
{
    CommandExecution::ZyrEnrichmentSource::setFactory([](ZyrManagerProvider* dataManager) {
        return std::make_unique<ZyrWalletTableEnrichmentSource>(dataManager);
    });
}
