// The confirmation of a transaction the caller wrote as JSON ("ZyrTxJson"). What is shown is
// read from that JSON itself, with the transaction reader the signer uses: every output
// (address, amount, token), the validator fee and the network fee items. A "json" that does
// not read is shown as such. Labels are translated at each call.
#pragma once

#include "app/formatters/zyr_ui_formatter.h"

#include <QObject>

class ZyrTxJsonFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxJsonFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QStringLiteral("ZyrTxJson"); }
};
