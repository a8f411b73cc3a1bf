// Manager-backed command base; see zyr_base_manager_command.h.
#include "app/commands/framework/zyr_base_manager_command.h"

#include "app/commands/framework/command_router.h"

ZyrDataManager* ZyrBaseManagerCommand::getManagerProvider() const
{
    return CommandRouter::instance()->dataManager();
}
