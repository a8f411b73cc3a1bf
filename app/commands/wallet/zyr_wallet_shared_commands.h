// Shared-funds wallet queries: ZyrWalletSharedListCommand ("wallet shared list": the
// shared-funds wallets a key, address or wallet holds or takes part in) and
// ZyrWalletSharedInfoCommand ("wallet shared info": one of them by its creating transaction).
// Both answer {"result": {"success", "message"[, "data"]}[, "error"]}. A node that cannot be
// reached, or a request refused before it was sent, is a failure, never an empty success.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

class ZyrWalletSharedListCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrWalletSharedInfoCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};
