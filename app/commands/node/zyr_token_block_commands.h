// The chain data of the node's networks, read on a worker thread:
//
// - ZyrGetListTokensCommand: for every network the node lists, the tokens declared there
//   ({"result": [{"network", "tokens": [...]}]}, tokens in name order). It never answers
//   "error": a network whose token list could not be read is listed with "tokens" [].
// - ZyrBlockCountCommand: the number of blocks of "network"
//   ({"result": {"networkName", "blocksCount"}}).
// - ZyrBlockListSignedCommand: the main-chain blocks of "network" that the key "pkey_hash"
//   signed ({"result": {"blockList", "totalBlocks", "networkName", "pKey hash"}}).
//
// Every request goes to the operation's node; the token list falls back to the caller's
// "nodeUrl" (network list and token lists alike) when the operation names none, the block
// commands never do. The block commands answer {"error": text} on failure, a node's own
// error message included; their counts are 64-bit.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

class ZyrGetListTokensCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrBlockCountCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrBlockListSignedCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};
