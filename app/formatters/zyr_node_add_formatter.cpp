// The "node add" confirmation; see zyr_node_add_formatter.h.
#include "app/formatters/zyr_node_add_formatter.h"

#include "app/commands/framework/command_names.h"
#include "app/core/zyr_display_text.h"
#include "app/formatters/zyr_ui_formatter_factory.h"

ZYR_REGISTER_UI_FORMATTER(ZyrNodeAddFormatter, ZyrCommandName::kAddNode)

using CommandExecution::OperationContext;

QVariantMap ZyrNodeAddFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    const QString network = paramQ(params, "network");
    const QString port = paramQ(params, "port");
    QString line = QStringLiteral("node add -net ") + network;
    if (!port.isEmpty())
        line += QStringLiteral(" -port ") + port;
    ZyrMarkup::Body body;
    // First, the site that asks (set by the approval bridge, never by the caller).
    const QString requester = paramQ(params, kRequesterKey);
    if (!requester.isEmpty()) {
        QJsonObject row =
            makeBodyItem(tr("Requested by:"), Zyr::displayUrl(requester, Zyr::kDisplayUrlChars), QString(), true);
        row.insert(QStringLiteral("origin"), true);
        body.append(row);
    }
    body.add(tr("Action:"), tr("Add this node to the node list of %1").arg(network), QString(), false);
    body.add(tr("Command:"), line, QString(), false);
    return body.markup(tr("Add Node"));
}
