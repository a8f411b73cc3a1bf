// The queue removal confirmation; see zyr_queue_removal_formatter.h.
#include "app/formatters/zyr_queue_removal_formatter.h"

#include "app/formatters/zyr_ui_formatter_factory.h"

// Finds a queued record by wallet address and hash, then builds the dialog from that record. The
// reader set through setQueueRows() is shared by all instances and is called anew by each
// format(), so it has to be installed before a dialog is built.
ZYR_REGISTER_UI_FORMATTER(ZyrQueueRemovalFormatter, ZyrCommandName::kRemoveTransactionsQueue)

namespace {
ZyrQueueRemovalFormatter::QueueRows& queueRows()
{
    // Built on first use, so it is ready whatever the order in which other statics are
    // initialised.
    static ZyrQueueRemovalFormatter::QueueRows rows;
    return rows;
}
}  // namespace

void ZyrQueueRemovalFormatter::setQueueRows(QueueRows rows)
{
    queueRows() = std::move(rows);
}

QVariantMap ZyrQueueRemovalFormatter::format(const CommandExecution::OperationContext& context)
{
    const QString wallet = paramQ(context.effectiveParams, "wallet_address");
    const QString queueHash = paramQ(context.effectiveParams, "queueHash");
    ZyrJsonObject row;
    // Calling an empty std::function throws, hence the test first.
    const ZyrJsonArray rows = queueRows() ? queueRows()(wallet) : ZyrJsonArray();
    // An empty hash matches nothing, not even a record that lacks one. Without a break, the last
    // of several matching records is the one shown.
    for (const ZyrJsonValue& r : rows.elements())
        if (!queueHash.isEmpty() && QString::fromStdString(r.toObject().value("queueHash").toString()) == queueHash)
            row = r.toObject();
    const auto text = [&row](const char* key) { return QString::fromStdString(row.value(key).toString()); };
    ZyrMarkup::Body body;
    if (row.isEmpty()) {
        body.add(tr("Transfer:"), tr("The queue no longer holds this transfer"), QString(), false);
        return body.markup(tr("Remove a queued transfer"));
    }
    body.addAmount(tr("Amount:"), text("value"), text("token"));
    body.addIf(tr("Send to:"), text("address"), QString(), true);
    body.addIf(tr("Network:"), text("network"), QString(), false);
    body.addIf(tr("Wallet name:"), text("wallet_name"), QString(), false);
    body.add(tr("Then:"), tr("The transfer leaves the queue and is not sent."), QString(), false);
    // The two-argument arg() fills both places in one pass, so a "%2" inside the value would stay
    // plain text.
    return body.markup(tr("Remove %1 %2 from the queue?").arg(text("value"), text("token")));
}
