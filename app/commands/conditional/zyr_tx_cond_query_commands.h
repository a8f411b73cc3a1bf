// A conditional transaction looked up on the node, for dApps:
//
// - ZyrTxCondHistoryCommand: "tx_cond history -net N -tx T [-action A] [-H F]", its refills
//   and spends;
// - ZyrTxCondInfoCommand: "tx_cond info -net N -tx T [-H F]", its current state.
//
// Both answer as ZyrTxCondReader::answer gives it: always "result" with "message_key", and
// "error" beside it on failure.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

class ZyrTxCondHistoryCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrTxCondInfoCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};
