// Runs dispatched requests as the application does: the command router as the dispatcher's
// read and write handler, and the task runner's answers posted to the main thread's loop.
#pragma once

#include "tests/app/command_answer.h"
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_router.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "tests/support/zyr_test_time.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <string>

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

// Dispatches a UI request and waits for its one answer: the reply text, or "error <code>
// <message>".
inline std::string dispatchAndWait(const QString& command, const QVariantMap& params)
{
    using namespace CommandExecution;
    int answers = 0;
    std::string answer;
    AppCommandDispatcher::instance()->dispatch(CommandRequest::forUI(
        command, params,
        [&](const ZyrJsonValue& v) {
            ++answers;
            answer = zyrAnswerText(v).toStdString();
        },
        [&](int code, const QString& m) {
            ++answers;
            answer = "error " + std::to_string(code) + " " + m.toStdString();
        }));
    QDeadlineTimer deadline(zyr_test::scaled_ms(20000));
    while (answers == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(answers, 1) << command.toStdString();
    return answer;
}
