// Registration of the update commands; see register_update_commands.h.
#include "app/commands/update/register_update_commands.h"

#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/update/zyr_check_url_command.h"

void registerUpdateCommands(ZyrWorkerFactory& factory)
{
    factory.registerCommandClass<ZyrCheckUrlWithHttpClient>(ZyrCheckUrlWithHttpClient::NAME);
}
