// ZyrGetListNetworkManager: the network names the application's networks manager holds
// ({"result": [names]}), without asking the node. The list belongs to the main thread; the
// command, on a worker thread, has it copied there and waits for the copy. Without a manager
// provider, or when the main thread does not hand the copy over in time (it is shutting down),
// it answers {"result": [], "error": reason}.
#pragma once

#include "app/commands/framework/zyr_base_manager_command.h"

class ZyrGetListNetworkManager : public ZyrBaseManagerCommand {
public:
    using ZyrBaseManagerCommand::ZyrBaseManagerCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;

    // How long a worker waits for the main thread's copy of the list.
    static constexpr int kCopyWaitMs = 5000;
};
