// Confirmation markup for the approval dialog: one formatter per command name turns an
// operation (its command name and OperationContext) into {"head": title, "body": rows}, each
// row a map with "name", "info", "additionalInfo" (each only when not empty) and
// "copyButton". The factory keeps the registered creators and the formatters made from
// them, and answers every other name with the default formatter.
//
// The factory is made on first use and lives until the process ends. It takes no lock:
// registrations happen at start-up, markup is made on the main thread.
#pragma once

#include "app/commands/framework/operation_context.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <map>
#include <string>

class IUIFormatter {
public:
    virtual ~IUIFormatter() = default;
    virtual QVariantMap format(const CommandExecution::OperationContext& context) = 0;
    virtual QString commandName() const = 0;

    // A row: "name", "info" and "additionalInfo" only when their text is not empty.
    static QJsonObject makeBodyItem(const QString& name, const QString& info, const QString& additionalInfo,
                                    bool copyButton);
    // The parameter's value; a null string when the key is absent.
    static QString paramQ(const std::map<std::string, std::string>& params, const char* key);
};

class ZyrDefaultUIFormatter;

class ZyrUIFormatterFactory : public QObject {
    Q_OBJECT
public:
    using Creator = std::function<IUIFormatter*()>;

    static ZyrUIFormatterFactory* instance();
    ~ZyrUIFormatterFactory() override;

    // The first creator registered under a name stays; later ones are refused.
    void registerFormatter(const QString& commandName, Creator creator);
    // The formatter for the name (made once and kept), or the default formatter; never null.
    IUIFormatter* getFormatter(const QString& commandName);
    QVariantMap format(const QString& commandName, const CommandExecution::OperationContext& context);
    bool hasFormatter(const QString& commandName) const { return m_creators.contains(commandName); }

private:
    explicit ZyrUIFormatterFactory(QObject* parent = nullptr);

    QMap<QString, Creator> m_creators;
    QMap<QString, IUIFormatter*> m_formatters;
    ZyrDefaultUIFormatter* m_defaultFormatter = nullptr;
};

// The formatter of last resort: the head from the command name, fixed rows for the wallet,
// recipient, amount and fee parameters, and one row per other visible parameter.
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
