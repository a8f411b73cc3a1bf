// The wallet screen module ("walletModule") and its outdated-wallet checker
// (app/commands/wallet), which it publishes as "walletOutdatedChecker". For now the module
// carries what the main window uses: the duplicate-wallets signal and the checker; the
// wallet lists and operations come with the wallet screens.
#pragma once

#include "app/commands/wallet/zyr_wallet_outdated_checker.h"
#include "app/core/zyr_abstract_module.h"

#include <QVariant>

class ZyrModuleWallet : public ZyrAbstractModule {
    Q_OBJECT
public:
    explicit ZyrModuleWallet(ZyrModuleHost* controller);
    ZyrWalletOutdatedChecker* outdatedChecker() const { return m_checker; }

signals:
    void duplicateWalletsAppeared(const QVariant& wallets);

private:
    ZyrWalletOutdatedChecker* m_checker = nullptr;
};
