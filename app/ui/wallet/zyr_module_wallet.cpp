// Wallet screen module; see zyr_module_wallet.h.
#include "app/ui/wallet/zyr_module_wallet.h"

#include "app/core/zyr_modules_controller.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>

void ZyrWalletOutdatedChecker::reshowPopupIfNeeded()
{
    if (!m_title.isEmpty())
        emit showPopupRequested(m_title, m_message, m_wallets);
}

void ZyrWalletOutdatedChecker::setOutdated(const QString& title, const QString& message, const QVariant& wallets)
{
    m_title = title;
    m_message = message;
    m_wallets = wallets;
    emit showPopupRequested(title, message, wallets);
}

ZyrModuleWallet::ZyrModuleWallet(ZyrModulesController* controller)
    : ZyrAbstractModule(controller), m_checker(new ZyrWalletOutdatedChecker(this))
{
    if (controller && controller->engine())
        controller->engine()->rootContext()->setContextProperty(QStringLiteral("walletOutdatedChecker"), m_checker);
}
