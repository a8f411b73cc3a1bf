// Small helpers with which modules, data managers and commands build a request and dispatch
// it. They pass only a result callback: an error reaches it as the indented JSON text of
// {"error", "errorCode"} (see AppCommandDispatcher). The receiver forms call the member
// function only while the receiver object still exists.
#pragma once

#include "app/commands/framework/app_command_dispatcher.h"

#include <QPointer>

namespace AppCommandRunner {

using CommandExecution::AppCommandDispatcher;
using CommandExecution::CommandRequest;

inline void runUI(const QString& command, const QVariantMap& params, CommandRequest::SuccessCallback onResult)
{
    AppCommandDispatcher::instance()->dispatch(CommandRequest::forUI(command, params, std::move(onResult), nullptr));
}

inline void runWithSession(const QString& command, const QVariantMap& params,
                           CommandExecution::IExecutionSession* session, CommandRequest::SuccessCallback onResult)
{
    AppCommandDispatcher::instance()->dispatch(
        CommandRequest::forSession(command, params, session, std::move(onResult), nullptr));
}

template <class Receiver>
CommandRequest::SuccessCallback guarded(Receiver* receiver, void (Receiver::*method)(const QVariant&))
{
    QPointer<Receiver> weak(receiver);
    return [weak, method](const QVariant& result) {
        if (weak)
            (weak.data()->*method)(result);
    };
}

template <class Receiver>
void runUI(const QString& command, const QVariantMap& params, Receiver* receiver,
           void (Receiver::*method)(const QVariant&))
{
    runUI(command, params, guarded(receiver, method));
}

template <class Receiver>
void runWithSession(const QString& command, const QVariantMap& params, CommandExecution::IExecutionSession* session,
                    Receiver* receiver, void (Receiver::*method)(const QVariant&))
{
    runWithSession(command, params, session, guarded(receiver, method));
}

template <class Receiver>
void runSystem(const QString& command, const QVariantMap& params, Receiver* receiver,
               void (Receiver::*method)(const QVariant&))
{
    AppCommandDispatcher::instance()->dispatch(
        CommandRequest::forSystem(command, params, guarded(receiver, method), nullptr));
}

}  // namespace AppCommandRunner
