// The Web3 module's view of the wallet data: wallet names and addresses from the wallets
// facade's locked copy, network names from the networks manager, and the facade's
// all-wallets update. Each call looks the managers up again, so a manager made after the
// module is found. Main thread, except walletAddress (the facade's copy is locked).
#pragma once

#include "app/web3/zyr_web3_wallet_source.h"

class ZyrServiceControllerBase;
class ZyrWalletsManager;

class ZyrWeb3WalletAdapter : public Web3::Web3WalletSource {
    Q_OBJECT
public:
    explicit ZyrWeb3WalletAdapter(ZyrServiceControllerBase* services, QObject* parent = nullptr);

    QStringList walletNames() const override;
    QStringList networkNames() const override;
    QString walletAddress(const QString& wallet, const QString& network) const override;
    bool allWalletsUpdateRunning() const override;
    void updateAllWallets() override;
    void stopAllWalletsUpdate() override;

private:
    ZyrWalletsManager* wallets() const;
    ZyrServiceControllerBase* m_services;
};
