// The transaction history module ("txExplorerModule"). For now it carries its base and the
// signal the main window listens to; the history lists come with the history screen.
#pragma once

#include "app/core/zyr_abstract_module.h"

class ZyrModuleTxExplorer : public ZyrAbstractModule {
    Q_OBJECT
public:
    explicit ZyrModuleTxExplorer(ZyrModuleHost* controller) : ZyrAbstractModule(controller) {}

signals:
    // A JSON object whose "result" text says what was removed from the pending list.
    void transactionRemoved(const QString& reply);
};
