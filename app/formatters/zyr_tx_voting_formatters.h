// The confirmations of a poll's creation and of a vote. The options are shown as one text,
// exactly as the command receives them. Pending-list rows are the default row. Labels are
// translated at each call.
#pragma once

#include "app/commands/framework/command_names.h"
#include "app/formatters/zyr_ui_formatter.h"

#include <QObject>

class ZyrTxVotingFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxVotingFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxVoting); }
};

class ZyrTxVoteFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxVoteFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxVote); }
};
