// The confirmations of conditional (service-payment) transactions: creation, refill and
// removal. Their pending-list rows are the default row. The amount's unit is the token the
// creation command is given (the transfer plan's token rule). Labels are translated at
// each call.
#pragma once

#include "app/commands/framework/command_names.h"
#include "app/formatters/zyr_ui_formatter.h"

#include <QObject>

class ZyrTxCondFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxCondFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxCond); }
};

class ZyrTxCondRefillFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxCondRefillFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxCondRefill); }
};

class ZyrTxCondRemoveFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxCondRemoveFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxCondRemove); }
};
