// ZyrGetWalletAddressCommand: an application wallet file's address on each listed network,
// derived from the wallet's keys without asking the node:
// {"result": {"wallet", "result_array": [{"network", "wallet_address"}]}}, and "error"
// {"message_key": "Wallet not found", "status": 2} when the file's header cannot be read.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

class ZyrGetWalletAddressCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};
