// Which wallets exist:
//
// - ZyrGetListWalletsAppCommand: the ".vwallet" files the application keeps in the folders of
//   "pathList" (or the one folder "pathWallet"), each with name, path, status, and public-key
//   hash and signature types where they can be read. Without either parameter it answers
//   {"error": {"message": "there are no ways to find wallets."}, "result": []}.
// - ZyrGetListWalletsNodeCommand: the node's "wallet list" as {"result": [{"name", "status",
//   "signs", "signDeprecated" (bool)}]}.
//
// One object per execution on a worker thread; neither keeps state.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

class ZyrGetListWalletsAppCommand : public ZyrAbstractCommand {
public:
    explicit ZyrGetListWalletsAppCommand(const std::string& name);
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrGetListWalletsNodeCommand : public ZyrAbstractCommand {
public:
    explicit ZyrGetListWalletsNodeCommand(const std::string& name);
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};
