// Wallet files on disk, without the node:
// - ZyrRemoveWalletCommand deletes wallet files ("walletList": name -> folder) and their
//   numbered backups ("<name>_<digits>.backup");
// - ZyrMoveWalletCommand copies one wallet file into another folder (the source stays);
// - ZyrMigrateWalletsCommand copies every wallet and backup file of a folder ("default": the
//   local node's wallet folder) into another, creating it when missing.
// Only wallet files inside the wallet folders are touched: the application's wallet folder,
// its "node" subfolder and the local node's wallet folder. A folder or file named by the
// caller outside them is refused. Each run is one execution on a worker thread.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

#include <string>
#include <vector>

class ZyrRemoveWalletCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrMoveWalletCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrMigrateWalletsCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

namespace Zyr {
// The folders wallet files may be removed from or copied into, in normal form.
std::vector<std::string> walletFolders();
}  // namespace Zyr
