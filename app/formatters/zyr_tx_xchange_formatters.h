// The confirmations of orders of the older exchange service ("ZyrTxDexOrder..." and
// "ZyrTxDexPurchase"): creation, removal (with the hash of the order removed, the one input
// the removal uses) and purchase. The creation and removal rows of the pending list carry
// "token_sell". Labels are translated at each call.
#pragma once

#include "app/commands/framework/command_names.h"
#include "app/formatters/zyr_ui_formatter.h"

#include <QObject>

class ZyrTxDexOrderCreateFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxDexOrderCreateFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QJsonObject formatForQueueList(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxDexOrderCreate); }
};

class ZyrTxDexOrderRemoveFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxDexOrderRemoveFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QJsonObject formatForQueueList(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxDexOrderRemove); }
};

class ZyrTxDexPurchaseFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxDexPurchaseFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxDexPurchase); }
};
