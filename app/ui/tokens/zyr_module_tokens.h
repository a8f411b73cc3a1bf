// The tokens screens' module ("tokensModule"). On request it asks the node for the tokens of
// every network ("ZyrGetListTokensCommand") and hands the answer to QML as a map
// ({"result": [...]} with lists and maps inside), or the notice "isEqual" when the answer
// holds no token list. It keeps no state: two requests give
// two replies, and a reply that arrives after the module is gone is dropped. The tokens
// screen asks when it opens and every 10 minutes while it stays open. Main thread only.
#pragma once

#include "app/core/zyr_abstract_module.h"

#include "app/ui/common/zyr_command_client.h"

#include <QString>
#include <QVariant>

class ZyrModuleTokens : public ZyrAbstractModule {
    Q_OBJECT
public:
    explicit ZyrModuleTokens(ZyrModuleHost* controller) : ZyrAbstractModule(controller) {}

    // Sends the token-list command with the node mode ("local", else "remote") and node URL.
    Q_INVOKABLE void updateListTokens();

signals:
    // The answer as a map, or the text "isEqual" when it holds no token list.
    void signalTokensListReceived(const QVariant& tokensResult);

private:
    void rcvTokenList(const ZyrCommandResult& result);
};
