// The console line's confirmation; see zyr_run_cmd_formatter.h.
#include "app/commands/console/zyr_run_cmd_formatter.h"

#include "app/commands/console/zyr_console_text.h"
#include "app/commands/framework/command_history_service.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace {

// Translations are looked up under this context name, so changing it would detach the existing
// ones.
QString tr(const char* text)
{
    return QCoreApplication::translate("ZyrRunCmdFormatter", text);
}

}  // namespace

QVariantMap ZyrRunCmdFormatter::format(const CommandExecution::OperationContext& context)
{
    const auto& params = context.effectiveParams;
    const auto mode = params.find("consoleMode");
    // A missing mode is read as "", which means the tool program. "1" names the command server and
    // "0" the tool program.
    const bool server = ZyrConsoleText::textModeIsServer(mode == params.end() ? std::string() : mode->second);
    // maskSecrets takes an object, so the line is wrapped under "commandKey" and read back from
    // the masked result. Only that result may go into the body; the raw line would show secrets on
    // screen.
    ZyrJsonObject wrapped;
    wrapped.insert("commandKey", paramQ(params, "commandKey").toStdString());
    const std::string line =
        CommandExecution::CommandHistoryService::maskSecrets(wrapped).value("commandKey").toString();

    QJsonArray body;
    body.append(makeBodyItem(tr("Command:"), QString::fromStdString(line), QString(), true));
    body.append(makeBodyItem(tr("Runs on:"),
                             server ? tr("the node's command server") : tr("the node's tool program on this computer"),
                             QString(), false));
    QVariantMap markup;
    markup.insert(QStringLiteral("head"), tr("Run console command"));
    markup.insert(QStringLiteral("body"), body.toVariantList());
    return markup;
}
