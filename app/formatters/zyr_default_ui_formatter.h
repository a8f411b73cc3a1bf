// The formatter of last resort: the head from the command name, fixed rows for the wallet,
// recipient, amount and fee parameters, and one row per other visible parameter, labelled
// from its key. The factory owns the one instance.
#pragma once

#include "app/formatters/zyr_ui_formatter.h"

#include <QObject>
#include <QString>

class ZyrDefaultUIFormatter : public QObject, public IUIFormatter {
    Q_OBJECT
public:
    explicit ZyrDefaultUIFormatter(QObject* parent = nullptr);
    QVariantMap format(const CommandExecution::OperationContext& context) override;
    QString commandName() const override { return QStringLiteral("Default"); }

    // "ZyrTxStakeLock" gives "Stake Lock": the "Zyr" and then "Tx" prefixes go, a blank goes
    // between a lower-case and a following upper-case letter, the first letter is raised.
    static QString formatTitle(const QString& commandName);
    // "toAddress" gives "To Address:".
    static QString formatKeyLabel(const QString& key);
    // False for internal keys (paths, node data, signing flags, leading underscore).
    static bool shouldDisplayKey(const QString& key);

private:
    QString m_walletName, m_walletAddr, m_network, m_amount, m_validatorFee, m_networkFee, m_sendTo;
};
