// What the Web3 module needs of the wallet data: the wallet and network names, one address,
// and the background update of all wallets. The wallet data lives on the screen floor beside
// this one, so the shell hands the module an adapter over it. Main thread, except
// walletAddress, which protocols may call from any thread.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace Web3 {

class Web3WalletSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Web3WalletSource() override = default;

    // Wallet names in ascending order; empty without wallet data.
    virtual QStringList walletNames() const = 0;
    virtual QStringList networkNames() const = 0;
    // The stored address of `wallet` on `network` (exact names); empty when either is unknown.
    virtual QString walletAddress(const QString& wallet, const QString& network) const = 0;
    virtual bool allWalletsUpdateRunning() const = 0;
    virtual void updateAllWallets() = 0;
    virtual void stopAllWalletsUpdate() = 0;

signals:
    void walletListChanged();
    void networkListChanged();
};

}  // namespace Web3
