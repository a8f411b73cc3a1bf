// The confirmation of taking an operation off the transaction queue: it names what would
// not be sent, from the queue's own record of it (the amount and token, the recipient, the
// network, the wallet), never from what the caller says of it. An operation the queue no
// longer holds is said to be so. Labels are translated at each call; main thread.
#pragma once

#include "app/commands/framework/command_names.h"
#include "app/formatters/zyr_ui_formatter.h"

#include <QObject>

class ZyrQueueRemovalFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrQueueRemovalFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kRemoveTransactionsQueue); }
};
