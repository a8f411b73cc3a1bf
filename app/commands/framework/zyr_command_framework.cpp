// Command framework entry points; see zyr_command_framework.h.
#include "app/commands/framework/zyr_command_framework.h"

#include <QDebug>

CommandRouter* CommandRouter::instance()
{
    // Built on the first call, with initialisation the language makes thread-safe, and kept until
    // static destruction, so the handlers' captured pointer stays usable while the program runs.
    static CommandRouter s_router;
    return &s_router;
}

// The first non-null manager wins. A second call returns false even for the same pointer, and
// leaves the stored manager and the installed handlers as they were.
bool CommandRouter::initialize(ZyrDataManager* dataManager)
{
    if (!dataManager) {
        qWarning() << "[CommandRouter] DataManager is null";
        return false;
    }
    if (m_dataManager) {
        qDebug() << "[CommandRouter] Already initialized";
        return false;
    }
    m_dataManager = dataManager;
    // Reads and writes share this one handler, which holds a bare pointer to the router and not a
    // copy of it.
    auto handler = [this](const CommandExecution::CommandRequest& request,
                          const CommandExecution::ICommandDescriptor* descriptor,
                          const CommandExecution::QuotaDecision& decision) { route(request, descriptor, decision); };
    CommandExecution::AppCommandDispatcher* dispatcher = CommandExecution::AppCommandDispatcher::instance();
    dispatcher->setWriteCommandHandler(handler);
    dispatcher->setReadCommandHandler(handler);
    return true;
}

void CommandRouter::route(const CommandExecution::CommandRequest& request,
                          const CommandExecution::ICommandDescriptor*, const CommandExecution::QuotaDecision&)
{
    const QString message =
        QStringLiteral("Command '%1' cannot run yet: operation processors are not built").arg(request.commandName);
    // noquote() stops QDebug from wrapping the message in quotation marks; the text already quotes
    // the command name.
    qWarning().noquote() << "[CommandRouter]" << message;
    CommandExecution::AppCommandDispatcher::deliverError(request, CommandExecution::AppCommandDispatcher::kCommandNotFound,
                                                         message);
}
