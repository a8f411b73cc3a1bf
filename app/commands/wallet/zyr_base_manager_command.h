// ZyrBaseManagerCommand: the base of commands that answer from the data managers (the
// wallets manager's table) rather than from the node alone.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

class IManagerProvider;

class ZyrBaseManagerCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;

    // The command router's data manager, or null while the router has none. Borrowed: the
    // data manager lives as long as the application's services.
    static IManagerProvider* getManagerProvider();
};
