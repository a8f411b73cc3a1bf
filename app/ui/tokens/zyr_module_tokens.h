// The tokens module ("tokensModule"). For now it carries its base and the signal the main
// window listens to; the token lists come with the tokens screen.
#pragma once

#include "app/core/zyr_abstract_module.h"

class ZyrModuleTokens : public ZyrAbstractModule {
    Q_OBJECT
public:
    explicit ZyrModuleTokens(ZyrModuleHost* controller) : ZyrAbstractModule(controller) {}

signals:
    // "isEqual" when nothing changed, else {"result": [{"tokens": [{"name": ...}, ...]}, ...]}.
    void signalTokensListReceived(const QString& reply);
};
