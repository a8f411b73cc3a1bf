// ZyrCreateOrderValidatorCommand: "srv_stake order create validator -net N -value_min A
// -value_max B -tax T -cert C", a validator order of the staking service signed with the
// node's certificate C. Only those five values reach the node line, each as one argument;
// the node URL is the operation context's. The catalogue asks the user for every call
// (no session quota stands in), since the order names the node's signing certificate.
//
// Answer: {"result": {"hash", "status"}} or {"error": {"message"[, "code"]}}.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

#include <string>

class ZyrCreateOrderValidatorCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;

    // The answer made of the node's reply text (no node call; the fuzz target feeds it).
    static ZyrJsonObject answerOf(const std::string& replyText);
};
