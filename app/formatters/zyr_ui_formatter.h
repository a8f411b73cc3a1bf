// The formatter interface: one formatter per command name turns an operation (its command
// name and OperationContext) into the confirmation markup the approval dialog shows,
// {"head": title, "body": rows}, and into the row of the pending-transaction list.
//
// A body row holds "name", "info" and "additionalInfo" only when their text is not empty,
// and always "copyButton". Formatters keep no state that changes after construction, so one
// instance serves every operation of its command, from any thread; they read the context,
// never change it, and no parameter makes them fail.
#pragma once

#include "app/commands/framework/operation_context.h"
#include "app/json/coin.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <map>
#include <string>
#include <vector>

class IUIFormatter {
public:
    virtual ~IUIFormatter() = default;
    virtual QVariantMap format(const CommandExecution::OperationContext& context) = 0;
    // The pending-list row; the default row unless a formatter refines it.
    virtual QJsonObject formatForQueueList(const CommandExecution::OperationContext& context);
    virtual QString commandName() const = 0;

    // The parameter under which the approval bridge hands the formatters the site of a dApp's
    // operation; the bridge sets or clears it itself, so a caller cannot choose its value.
    static constexpr const char* kRequesterKey = "_requestedBy";
    // Puts the site of a dApp's operation (kRequesterKey) first in the markup's rows, marked
    // "origin" as the connect request shows it, unless a row names it already. Every
    // confirmation a site or a peer causes thus says first who asks.
    static void putRequesterFirst(QVariantMap& markup, const CommandExecution::OperationContext& context);
    // A row: "name", "info" and "additionalInfo" only when their text is not empty.
    // A row of what the operation costs (a fee): marked "cost", which the confirmation keeps
    // in sight above its buttons however many rows come before it.
    static QJsonObject makeCostItem(const QString& name, const QString& info, const QString& additionalInfo);
    static QJsonObject makeBodyItem(const QString& name, const QString& info, const QString& additionalInfo,
                                    bool copyButton);
    // The parameter's value; a null string when the key is absent.
    static QString paramQ(const std::map<std::string, std::string>& params, const char* key);
    // Adds or replaces the DEX order keys of a pending-list row ("value", "min_rate", "rate",
    // "side", "token_sell", "token_buy", "pair", "token"), each from a non-empty parameter.
    static void enrichSrvDexPurchaseQueueItem(QJsonObject& item, const std::map<std::string, std::string>& params);

protected:
    // The row every formatter starts from (the interface's own formatForQueueList).
    static QJsonObject defaultQueueRow(const CommandExecution::OperationContext& context);
};

namespace ZyrMarkup {

// An amount text as coins: a text with a point is coins, digits alone are mivanto, anything
// unreadable is "0.0".
QString coins(const QString& amount);
QString coins(const std::string& amount);
QString coins(const Zyr::Coin& amount);
// "0" and "0.0": the texts some fee rows treat as no fee at all.
bool isZeroText(const QString& text);
// The pair text: "token_sell", "/", "token_buy" (an absent ticker is an empty part).
QString pairText(const CommandExecution::ParamMap& params);
// The pair text when both tickers are given, else empty.
QString fullPairText(const CommandExecution::ParamMap& params);
// The token an in-process composition is given: "token", else "token_name", "token_sell",
// "tokenIn", "token_native" (the first present), as the transaction commands resolve it.
QString resolvedToken(const CommandExecution::ParamMap& params);
// The text cut at every "," with empty pieces kept ("a," gives "a" and "").
QStringList pieces(const QString& text);

// Collects the rows of one markup in display order.
class Body {
public:
    void add(const QString& name, const QString& info, const QString& additionalInfo, bool copyButton)
    {
        m_rows.append(IUIFormatter::makeBodyItem(name, info, additionalInfo, copyButton));
    }
    // The row of what the operation moves ("Amount:"): marked "amount", so that a lone one is
    // kept in sight above the buttons with the fees.
    void addAmount(const QString& name, const QString& info, const QString& additionalInfo)
    {
        QJsonObject row = IUIFormatter::makeBodyItem(name, info, additionalInfo, false);
        row.insert(QStringLiteral("amount"), true);
        m_rows.append(row);
    }
    // The total a batch moves (several "Amount:" rows): marked "total", so that it is kept in
    // sight above the buttons with the fees while the amounts stay beside their recipients.
    void addTotal(const QString& name, const QString& info, const QString& additionalInfo)
    {
        QJsonObject row = IUIFormatter::makeBodyItem(name, info, additionalInfo, false);
        row.insert(QStringLiteral("total"), true);
        m_rows.append(row);
    }
    // A cost row (see makeCostItem).
    void addCost(const QString& name, const QString& info, const QString& additionalInfo);
    // Wallet name, wallet address (copyable) and network: always shown, valued when given.
    void addWalletRows(const CommandExecution::ParamMap& params, const QString& walletLabel,
                       const QString& addressLabel, const QString& networkLabel);
    // The validator fee when "fee" is given, the network fee when feeNet is given (and, with
    // hideZeroNetFee, is neither "0" nor "0.0"); both with the native ticker.
    void addFeeRows(const CommandExecution::OperationContext& context, const QString& validatorLabel,
                    const QString& networkLabel, bool hideZeroNetFee);
    // A row only when its value is not empty.
    void addIf(const QString& name, const QString& info, const QString& additionalInfo, bool copyButton)
    {
        if (!info.isEmpty())
            add(name, info, additionalInfo, copyButton);
    }
    // A row made by hand (a row whose "info" is a list).
    void append(const QJsonObject& row) { m_rows.append(row); }
    int size() const { return static_cast<int>(m_rows.size()); }
    QVariantMap markup(const QString& head) const;

private:
    QJsonArray m_rows;
};

// What a batch moves in all, per token in the order the tokens first come. A sum past the
// largest amount is kept as such, never wrapped into a small one.
class Totals {
public:
    void add(const QString& token, const Zyr::Coin& amount);
    // The amounts added.
    int count() const { return m_count; }
    // One "total" row per token (Body::addTotal) named `name`, `tooLarge` as the value of a
    // sum that does not fit; a token of no amount (a batch of empty amounts) gives a total of 0.
    void addRows(Body& body, const QString& name, const QString& tooLarge, const QString& emptyToken) const;

private:
    struct Sum {
        QString token;
        Zyr::Coin total;
        bool known = true;
    };
    std::vector<Sum> m_sums;
    int m_count = 0;
};

}  // namespace ZyrMarkup
