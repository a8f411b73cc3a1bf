// The enrichment source of queued writes over the data manager's caches: the networks
// manager's list, the wallets manager's table and the fee records. Installed once at start-up
// with install(); ready only once the wallets manager has its first wallet table.
//
// The fee records are copied at construction too, so a write without its own "fee" takes its
// network's median validator fee; a network without a record answers empty tables and such a
// write is refused with "Fee not found" rather than run with an invented fee.
#pragma once

#include "app/commands/framework/queued_write_processor.h"

class ZyrWalletTableEnrichmentSource : public CommandExecution::ZyrEnrichmentSource {
public:
    // Copies the wallet table snapshot and the network list once; a null provider gives a
    // source that is not ready.
    explicit ZyrWalletTableEnrichmentSource(ZyrManagerProvider* dataManager);

    bool ready() const override { return m_ready; }
    // The networks manager's list; while it has none, the networks the wallet table names.
    QStringList networks() const override { return m_networks; }
    Wallet wallet(const QString& name) const override;
    QString walletNameByAddress(const QString& address) const override;
    Fee fee(const QString& network) const override;

    // Makes this the source every queued write is prepared from.
    static void install();

private:
    bool m_ready = false;
    QStringList m_networks;
    QMap<QString, CommonWallet::WalletInfo> m_wallets;
    QMap<QString, Fee> m_fees;
};
