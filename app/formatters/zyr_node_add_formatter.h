// The confirmations of the node's own operations. "node add": what the node is asked to do (the request line it gets,
// "node add -net <network>" with "-port <port>" when a port is given); for a dApp's request
// the factory puts the site that asks first. The command's "addr" is not sent to the node, so it is no
// recipient and has no row. Pending-list rows are the default row. Labels are translated
// at each call.
#pragma once

#include "app/commands/framework/command_names.h"
#include "app/formatters/zyr_ui_formatter.h"
#include "app/node/node_command_names.h"

#include <QObject>

class ZyrNodeAddFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrNodeAddFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kAddNode); }
};

// The node's restart (Settings' "Restart node", or a dApp's request): what happens to the node
// and to the wallet meanwhile (for a dApp's request, after the site that asks). The one question
// the user answers before the node stops.
class ZyrNodeRestartFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrNodeRestartFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kNodeRestart); }
};
