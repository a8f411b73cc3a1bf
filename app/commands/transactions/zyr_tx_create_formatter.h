// The confirmation of a token transfer ("ZyrTxCreate"): to one recipient, to several, a burn
// (recipient "null") or a bridge or other custom transaction (TSD items in "tsdArray").
// Recipients, amounts and token come from the transfer plan the command signs, so every
// recipient is shown with its amount, with the total, and a difference in their counts is
// said. Labels are translated at each call.
#pragma once

#include "app/formatters/zyr_ui_formatter.h"

#include <QObject>

class ZyrTxCreateFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrTxCreateFormatter(QObject* parent = nullptr) : QObject(parent) {}
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QStringLiteral("ZyrTxCreate"); }
};
