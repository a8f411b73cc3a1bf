// ZyrTxCondListCommand: "tx_cond list -net N (-w W | -addr A | -pkey K) [-status S] [-H F]
// [-pkey_cert C]", the conditional transactions of one wallet, address or key hash, each
// reduced to ten fields, with a status text and counts. Only those keys reach the node
// line; the node URL is the operation context's.
//
// Answer: {"result": summary} with "message_key" always, or {"error": text, "result": ...}
// when the node reported an error or gave no data.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

#include <string>

class ZyrTxCondListCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;

    // The answer made of the node's reply text (no node call; the fuzz target feeds it).
    static ZyrJsonObject answerOf(const std::string& replyText);
};
