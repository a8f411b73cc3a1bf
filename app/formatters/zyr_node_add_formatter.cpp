// The "node add" and node restart confirmations; see zyr_node_add_formatter.h.
#include "app/formatters/zyr_node_add_formatter.h"

#include "app/commands/framework/command_names.h"
#include "app/formatters/zyr_ui_formatter_factory.h"

// Turns a node operation into the rows the user reads before agreeing to it. Each formatter is
// registered under its command name, fills a local Body in display order and has markup() put it
// under a title, so nothing carries over between calls.
ZYR_REGISTER_UI_FORMATTER(ZyrNodeAddFormatter, ZyrCommandName::kAddNode)
ZYR_REGISTER_UI_FORMATTER(ZyrNodeRestartFormatter, ZyrCommandName::kNodeRestart)

using CommandExecution::OperationContext;

QVariantMap ZyrNodeAddFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    const QString network = paramQ(params, "network");
    const QString port = paramQ(params, "port");
    QString line = QStringLiteral("node add -net ") + network;
    // The port is optional: network "net1" with port "8080" gives "node add -net net1 -port 8080",
    // while an empty port leaves "node add -net net1".
    if (!port.isEmpty())
        line += QStringLiteral(" -port ") + port;
    ZyrMarkup::Body body;
    body.add(tr("Action:"), tr("Add this node to the node list of %1").arg(network), QString(), false);
    body.add(tr("Command:"), line, QString(), false);
    return body.markup(tr("Add Node"));
}

// The context is unnamed because the text is fixed: no parameter changes it.
QVariantMap ZyrNodeRestartFormatter::format(const OperationContext&)
{
    ZyrMarkup::Body body;
    body.add(tr("Action:"), tr("Stop the node on this computer and start it again"), QString(), false);
    body.add(tr("Meanwhile:"), tr("The wallet cannot reach the node until it is back; it reconnects by itself."),
             QString(), false);
    return body.markup(tr("Restart the node?"));
}
