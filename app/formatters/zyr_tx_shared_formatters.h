// The confirmations of shared funds: hold, refill, take and the co-signature of a take.
// The hold shows the owners and the token its command writes ("verificator_addrs", and the
// token by the transfer plan's rule); the signature always shows the hash of the take it
// signs. In the pending list the shared-funds account is "account": the receiver of a hold
// or refill, the sender of a take. Labels are translated at each call.
#pragma once

#include "app/commands/framework/command_names.h"
#include "app/formatters/zyr_ui_formatter.h"

#include <QObject>

class ZyrTxSharedHoldFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxSharedHoldFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QJsonObject formatForQueueList(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxSharedHold); }
};

class ZyrTxSharedRefillFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxSharedRefillFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QJsonObject formatForQueueList(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxSharedRefill); }
};

class ZyrTxSharedTakeFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxSharedTakeFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QJsonObject formatForQueueList(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxSharedTake); }
};

class ZyrTxSharedSignFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxSharedSignFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxSharedSign); }
};
