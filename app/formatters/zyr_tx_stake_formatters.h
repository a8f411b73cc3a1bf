// The confirmations of stake locks and takes, validator delegations and invalidations and
// staker orders. A lock's unit is the token the lock command is given; delegated stakes
// are counted in the "m" token of the network's native ticker, which the delegation and
// invalidation rows of the pending list carry; a staker order's row carries "token_sell".
// Labels are translated at each call.
#pragma once

#include "app/commands/framework/command_names.h"
#include "app/formatters/zyr_ui_formatter.h"

#include <QObject>

class ZyrTxStakeLockFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxStakeLockFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxStakeLock); }
};

class ZyrTxStakeTakeFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxStakeTakeFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxStakeTake); }
};

class ZyrTxStakeDelegateFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxStakeDelegateFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QJsonObject formatForQueueList(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxStakeDelegate); }
};

class ZyrTxStakeInvalidateFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxStakeInvalidateFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QJsonObject formatForQueueList(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxStakeInvalidate); }
};

class ZyrTxOrderStakerFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxOrderStakerFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QJsonObject formatForQueueList(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxOrderStaker); }
};
