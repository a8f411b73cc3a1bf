// Manager-backed command base; see zyr_base_manager_command.h.
#include "app/commands/framework/zyr_base_manager_command.h"

#include "app/commands/framework/command_router.h"

// Static and stateless: a null result can become non-null on a later call, once
// CommandRouter::initialize has succeeded.
ZyrManagerProvider* ZyrBaseManagerCommand::getManagerProvider()
{
    return CommandRouter::instance()->dataManager();
}
