// The confirmations of the DEX service's ("DEX v2") transactions: order creation, update,
// removal and cancel-all, the three purchases and the migration of an exchange-service
// order. What is shown follows what the commands send: a fill policy only when the creation
// sends one, the value's unit by the purchase's "unit", the rate of the leftover order a
// purchase leaves. The pending-list rows carry the order fields. Labels are translated at
// each call.
#pragma once

#include "app/commands/framework/command_names.h"
#include "app/formatters/zyr_ui_formatter.h"

#include <QObject>

// Declares a formatter for each of eight DEX v2 commands, giving an operation two views: format()
// returns the markup of the confirmation, and formatForQueueList() returns the row of the pending
// list. Each class overrides both, so the interface's default row is used only where an override
// asks for it. commandName() ties an object to the single command it serves. The classes declare
// no fields of their own. QObject stands first among the bases because moc requires it, and
// Q_OBJECT gives each class its own translation context.
class ZyrTxSrvDexOrderCreateFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    // Explicit, so that a QObject pointer never turns silently into a formatter. Without a parent
    // the creator owns the object; with one, the parent deletes it.
    explicit ZyrTxSrvDexOrderCreateFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QJsonObject formatForQueueList(const CommandExecution::OperationContext& context) override;
    // Built from the shared constant rather than from a literal, so that a changed command name
    // stays in step here.
    QString commandName() const override { return QString(ZyrCommandName::kTxSrvDexOrderCreate); }
};

// The class name is the context under which tr() finds its texts: after a rename, existing
// translations are not found until the translation files follow.
class ZyrTxSrvDexOrderUpdateFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxSrvDexOrderUpdateFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QJsonObject formatForQueueList(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxSrvDexOrderUpdate); }
};

class ZyrTxSrvDexOrderRemoveFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxSrvDexOrderRemoveFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QJsonObject formatForQueueList(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxSrvDexOrderRemove); }
};

class ZyrTxSrvDexCancelAllFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxSrvDexCancelAllFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QJsonObject formatForQueueList(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxSrvDexCancelAll); }
};

// The three purchase formatters share no base beyond QObject and the interface, so a change to one
// does not reach the others by inheritance.
class ZyrTxSrvDexPurchaseFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxSrvDexPurchaseFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QJsonObject formatForQueueList(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxSrvDexPurchase); }
};

class ZyrTxSrvDexPurchaseAutoFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxSrvDexPurchaseAutoFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QJsonObject formatForQueueList(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxSrvDexPurchaseAuto); }
};

class ZyrTxSrvDexPurchaseMultiFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxSrvDexPurchaseMultiFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QJsonObject formatForQueueList(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxSrvDexPurchaseMulti); }
};

// Both bases have virtual destructors, so the object can be deleted through a pointer to either.
// The two base pointers may differ in address, so convert between them with a cast the compiler
// checks.
class ZyrTxSrvDexMigrateFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxSrvDexMigrateFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QJsonObject formatForQueueList(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QString(ZyrCommandName::kTxSrvDexMigrate); }
};
