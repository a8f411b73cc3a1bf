// Runs dispatched requests as the application does: the command router as the dispatcher's
// read and write handler, and the task runner's answers posted to the main thread's loop.
#pragma once

#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_router.h"
#include "app/commands/framework/zyr_task_runner.h"

#include <QCoreApplication>

inline void routeDispatchThroughTheRouter()
{
    using namespace CommandExecution;
    ZyrTaskRunner::setMainThreadPoster([](ZyrTaskRunner::Task task) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
    });
    auto route = [](const CommandRequest& r, const ICommandDescriptor* d, const QuotaDecision& q) {
        CommandRouter::instance()->route(r, d, q);
    };
    AppCommandDispatcher::instance()->setReadCommandHandler(route);
    AppCommandDispatcher::instance()->setWriteCommandHandler(route);
}
