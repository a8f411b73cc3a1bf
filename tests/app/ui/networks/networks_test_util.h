// What the networks-manager tests share: the command framework run as the application runs
// it (catalogue, network commands, router, task runner answering on the main thread) with
// one data-manager hub as the router's manager provider for the whole process, and a wait
// for a condition while the main loop runs.
#pragma once

#include "app/commands/framework/command_router.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/network/register_network_commands.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "tests/app/commands/router_dispatch_setup.h"
#include "tests/support/zyr_test_time.h"

#include <QTest>

namespace NetworksTest {

// The router's hub (made on the first call), its node pointed at `nodeUrl`; null when an
// earlier test of the process gave the router another provider.
inline ZyrDataManager* routerHub(const std::string& nodeUrl)
{
    registerNetworkCommands(ZyrWorkerFactory::instance());
    if (!CommandRouter::instance()->dataManager())
        CommandRouter::instance()->initialize(new ZyrDataManager);  // lives as long as the process
    auto* hub = qobject_cast<ZyrDataManager*>(CommandRouter::instance()->dataManager());
    if (hub)
        hub->setNodeConfig({QString::fromStdString(nodeUrl), QStringLiteral("remote")});
    routeDispatchThroughTheRouter();
    return hub;
}

template <typename F>
bool waitFor(F condition, int ms = 10000)
{
    return QTest::qWaitFor(condition, zyr_test::scaled_ms(ms));
}

}  // namespace NetworksTest
