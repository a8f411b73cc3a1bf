// The confirmation of taking an operation off the transaction queue: it names what would
// not be sent, from the queue's own record of it (the amount and token, the recipient, the
// network, the wallet), never from what the caller says of it. An operation the queue no
// longer holds is said to be so. Labels are translated at each call; main thread.
//
// The queue's rows come through a reader the queue controller installs when it is made (the
// formatters are built without the queue where only they are needed: the fuzz target, the
// formatters' thread test). With none installed no row is found.
#pragma once

#include "app/commands/framework/command_names.h"
#include "app/formatters/zyr_ui_formatter.h"
#include "app/json/json_value.h"

#include <QObject>

#include <functional>

class ZyrQueueRemovalFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrQueueRemovalFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kRemoveTransactionsQueue); }

    // The queue's rows of a wallet (its history info); main thread.
    using QueueRows = std::function<ZyrJsonArray(const QString& walletAddress)>;
    static void setQueueRows(QueueRows rows);
};
