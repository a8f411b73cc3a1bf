// Wallet screen module; see zyr_module_wallet.h.
#include "app/ui/wallet/zyr_module_wallet.h"

#include "app/commands/wallet/zyr_wallet_table_feed.h"
#include "app/shell/zyr_modules_controller.h"
#include "app/shell/zyr_service_controller.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>

ZyrModuleWallet::ZyrModuleWallet(ZyrModulesController* controller)
    : ZyrAbstractModule(controller), m_checker(new ZyrWalletOutdatedChecker(controller))
{
    if (!controller)
        m_checker->setParent(this);
    if (controller && controller->serviceController())
        ZyrWalletTableFeed::attachOutdatedChecker(controller->serviceController()->getDataManager(), m_checker);
    if (controller && controller->engine())
        controller->engine()->rootContext()->setContextProperty(QStringLiteral("walletOutdatedChecker"), m_checker);
}
