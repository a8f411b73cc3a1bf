// Wallet screen module; see zyr_module_wallet.h.
#include "app/ui/wallet/zyr_module_wallet.h"

#include "app/commands/wallet/zyr_wallet_table_feed.h"
#include "app/core/zyr_module_host.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/wallet/zyr_data_manager.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>

ZyrModuleWallet::ZyrModuleWallet(ZyrModuleHost* controller)
    : ZyrAbstractModule(controller), m_checker(new ZyrWalletOutdatedChecker(controller))
{
    if (!controller)
        m_checker->setParent(this);
    if (controller && controller->services())
        ZyrWalletTableFeed::attachOutdatedChecker(controller->services()->getDataManager(), m_checker);
    if (controller && controller->engine())
        controller->engine()->rootContext()->setContextProperty(QStringLiteral("walletOutdatedChecker"), m_checker);
}
