// The wallet screen module ("walletModule") and its outdated-wallet checker, which it
// publishes as "walletOutdatedChecker". For now they carry what the main window uses: the
// duplicate-wallets signal, and the checker's popup request and re-show call; the wallet
// lists and operations come with the wallet screens.
#pragma once

#include "app/core/zyr_abstract_module.h"

#include <QVariant>

class ZyrWalletOutdatedChecker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Shows the outdated-wallets popup again when outdated wallets were found (none yet).
    Q_INVOKABLE void reshowPopupIfNeeded();
    void setOutdated(const QString& title, const QString& message, const QVariant& wallets);

signals:
    void showPopupRequested(const QString& title, const QString& message, const QVariant& wallets);

private:
    QString m_title, m_message;
    QVariant m_wallets;
};

class ZyrModuleWallet : public ZyrAbstractModule {
    Q_OBJECT
public:
    explicit ZyrModuleWallet(ZyrModulesController* controller);
    ZyrWalletOutdatedChecker* outdatedChecker() const { return m_checker; }

signals:
    void duplicateWalletsAppeared(const QVariant& wallets);

private:
    ZyrWalletOutdatedChecker* m_checker = nullptr;
};
