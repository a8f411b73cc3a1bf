// ZyrBaseManagerCommand: the base of the commands that answer from the application's data
// managers (the wallets manager's table) rather than from the node alone. It adds only the
// way to the manager provider: the one the command router was initialised with, looked up
// anew on every call (null before that). The provider lives until the process ends; a
// command on a worker thread uses only its any-thread calls (ports.h).
#pragma once

#include "app/commands/framework/ports.h"
#include "app/commands/framework/zyr_abstract_command.h"

class ZyrBaseManagerCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;

    // Borrowed; null while the router has none.
    static ZyrManagerProvider* getManagerProvider();
};
