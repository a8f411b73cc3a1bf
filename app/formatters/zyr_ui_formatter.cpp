// The formatter interface's shared rows and the pending-list row; see zyr_ui_formatter.h.
#include "app/formatters/zyr_ui_formatter.h"

#include "app/json/coin.h"
#include "app/json/exp_convert.h"
#include "app/core/zyr_display_text.h"

#include <QCoreApplication>

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace {

// Turns operation parameters into the rows of the confirmation dialog and of the
// pending-transaction list. Raw texts are read with an empty default for missing keys, amounts
// pass through Zyr::Coin to become coin texts, and the rows end up as JSON objects. Body gathers
// the confirmation rows and markup() wraps them with a title, after which putRequesterFirst() can
// put the asking site on top. defaultQueueRow() builds the list row, which
// enrichSrvDexPurchaseQueueItem() can extend with order fields. Totals adds up a batch per token
// and writes its results into a Body.
std::string s_param(const CommandExecution::ParamMap& params, const char* key)
{
    const auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

QString s_q(const std::string& text)
{
    // The size is passed along, so the text does not end at an embedded zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string s_expanded(const QString& text)
{
    const std::string utf8 = text.toUtf8().toStdString();
    // Exponent notation is written out as a fixed number first, so that Coin is given plain
    // digits.
    return ZyrExpConvert::isExp(utf8) ? ZyrExpConvert::expToFixed(utf8) : utf8;
}

// The amount of one text or of a comma-separated list (blank and unreadable parts add
// nothing). A sum beyond 256 bits keeps what was summed before it rather than wrapping
// around to a small amount.
Zyr::Coin s_sum(const QString& amounts)
{
    // A text without a comma is parsed as it stands; only the parts of a list are trimmed. "1.5,
    // 2.5" is cut into "1.5" and " 2.5" and sums to 4 coins.
    if (!amounts.contains(QLatin1Char(',')))
        return Zyr::Coin(s_expanded(amounts));
    Zyr::Coin total;
    for (const QString& part : amounts.split(QLatin1Char(','))) {
        Zyr::Coin next;
        // The sum goes into `next` so that a failed addition leaves `total` untouched. The break
        // also leaves out the parts after the one that did not fit.
        if (!total.checkedAdd(Zyr::Coin(s_expanded(part.trimmed())), next))
            break;
        total = next;
    }
    return total;
}

}  // namespace

QJsonObject IUIFormatter::makeCostItem(const QString& name, const QString& info, const QString& additionalInfo)
{
    // Starts from an ordinary row without a copy button, so a cost row differs from it only by the
    // extra key.
    QJsonObject row = makeBodyItem(name, info, additionalInfo, false);
    row.insert(QStringLiteral("cost"), true);
    return row;
}

QJsonObject IUIFormatter::makeBodyItem(const QString& name, const QString& info, const QString& additionalInfo,
                                       bool copyButton)
{
    QJsonObject row;
    if (!name.isEmpty())
        row.insert(QStringLiteral("name"), name);
    if (!info.isEmpty())
        row.insert(QStringLiteral("info"), info);
    if (!additionalInfo.isEmpty())
        row.insert(QStringLiteral("additionalInfo"), additionalInfo);
    row.insert(QStringLiteral("copyButton"), copyButton);
    return row;
}

void IUIFormatter::putRequesterFirst(QVariantMap& markup, const CommandExecution::OperationContext& context)
{
    const QString requester = paramQ(context.effectiveParams, kRequesterKey);
    if (requester.isEmpty())
        return;
    // toList() returns a copy, so the changed list must be inserted back into the markup at the
    // end.
    QVariantList rows = markup.value(QStringLiteral("body")).toList();
    // The row added below carries the same mark, so a second call on the same markup adds nothing.
    for (const QVariant& row : rows)
        if (row.toMap().value(QStringLiteral("origin")).toBool())
            return;
    // The interface is not a QObject and has no tr(), so the translation context is named by hand.
    QJsonObject origin = makeBodyItem(QCoreApplication::translate("IUIFormatter", "Requested by:"),
                                      Zyr::displayUrl(requester, Zyr::kDisplayUrlChars), QString(), true);
    origin.insert(QStringLiteral("origin"), true);
    // Converted to a variant map because the body is a list of such maps, as Body::markup() makes
    // it; the search above relies on that form too.
    rows.prepend(origin.toVariantMap());
    markup.insert(QStringLiteral("body"), rows);
}

QString IUIFormatter::paramQ(const std::map<std::string, std::string>& params, const char* key)
{
    auto it = params.find(key);
    // An absent key gives a null string and a present empty value an empty one; isEmpty() is true
    // for both.
    if (it == params.end())
        return QString();
    return QString::fromUtf8(it->second.data(), static_cast<qsizetype>(it->second.size()));
}

QJsonObject IUIFormatter::formatForQueueList(const CommandExecution::OperationContext& context)
{
    return defaultQueueRow(context);
}

QJsonObject IUIFormatter::defaultQueueRow(const CommandExecution::OperationContext& context)
{
    const auto& params = context.effectiveParams;
    QJsonObject row;
    row.insert(QStringLiteral("network"), s_q(s_param(params, "network")));
    row.insert(QStringLiteral("wallet_name"), s_q(s_param(params, "wallet")));
    // The token the transfer signs, under whichever name its parameters carry it ("token"
    // from the shared-funds and stake forms, "token_name" from Send, ...).
    row.insert(QStringLiteral("token"), s_q(CommandExecution::transferToken(params)));

    // The recipient under either name the transfer's parameters carry it: "addr" from Send,
    // "addr_to" from a site's transfer (its "to").
    QString address = s_q(s_param(params, "addr"));
    // An empty "addr" counts as missing, so "addr_to" is used then too.
    if (address.isEmpty())
        address = s_q(s_param(params, "addr_to"));
    if (address.contains(QLatin1Char(','))) {
        const QStringList parts = address.split(QLatin1Char(','));
        // A batch shows its first recipient and the number of the others: "A, B, C" becomes "A
        // (+2)". Empty pieces count as well.
        address = QStringLiteral("%1 (+%2)").arg(parts.first().trimmed()).arg(parts.size() - 1);
    }
    row.insert(QStringLiteral("address"), address);
    // The value covers the whole batch: a comma-separated "amount" is summed, to go with the
    // shortened address.
    row.insert(QStringLiteral("value"), s_q(s_sum(s_q(s_param(params, "amount"))).toCoinsString()));
    row.insert(QStringLiteral("fee"), ZyrMarkup::coins(s_param(params, "fee")));
    // "fee" is written in every row, while "fee_net" and "fee_token" are left out when the context
    // has no value for them.
    if (!context.feeNet.empty())
        row.insert(QStringLiteral("fee_net"), ZyrMarkup::coins(context.feeNet));
    if (!context.nativeTicker.empty())
        row.insert(QStringLiteral("fee_token"), s_q(context.nativeTicker));
    row.insert(QStringLiteral("date_to_secs"), QString::number(context.createdAt));
    // The date is in local time, so the same moment can fall on different days: second 0 is
    // 1970-01-01 in UTC but 1969-12-31 in zones west of it.
    row.insert(QStringLiteral("date"),
               QDateTime::fromSecsSinceEpoch(context.createdAt).toString(QStringLiteral("yyyy-MM-dd")));
    row.insert(QStringLiteral("direction"), QStringLiteral("to"));
    row.insert(QStringLiteral("tx_status"), QStringLiteral("PROCESSING"));
    row.insert(QStringLiteral("queueHash"), s_q(context.queueHash));
    row.insert(QStringLiteral("walletAddress"), s_q(context.walletAddress));
    return row;
}

void IUIFormatter::enrichSrvDexPurchaseQueueItem(QJsonObject& item, const std::map<std::string, std::string>& params)
{
    const std::string value = s_param(params, "value");
    if (!value.empty()) {
        // The order matters: the exponent is expanded first, because the mivanto test and the
        // conversion to coins work on the expanded text.
        std::string text = ZyrExpConvert::isExp(value) ? ZyrExpConvert::expToFixed(value) : value;
        if (ZyrExpConvert::isMivanto(text))
            text = ZyrExpConvert::mivantoToCoins(text);
        const std::string coins = Zyr::Coin(text).toCoinsString();
        // A zero or unreadable amount shows what was given rather than a bare "0.0".
        const bool nothing = coins.empty() || coins == "0" || coins == "0.0";
        item.insert(QStringLiteral("value"), s_q(nothing ? text : coins));
    }
    // A missing or empty parameter leaves the key as the item already had it, so this can run on
    // top of a default row.
    for (const char* key : {"min_rate", "rate", "side", "token_sell", "token_buy"}) {
        const std::string text = s_param(params, key);
        if (!text.empty())
            item.insert(QLatin1String(key), s_q(text));
    }
    const std::string sell = s_param(params, "token_sell");
    const std::string buy = s_param(params, "token_buy");
    if (!sell.empty() && !buy.empty())
        item.insert(QStringLiteral("pair"), s_q(sell + "/" + buy));
    // Runs even when there is no pair. "AAA" and "BBB" give the pair "AAA/BBB" and the token
    // "AAA"; "AAA" alone sets just the token.
    if (!sell.empty())
        item.insert(QStringLiteral("token"), s_q(sell));
}

namespace ZyrMarkup {

QString coins(const std::string& amount)
{
    return coins(Zyr::Coin(amount));
}

QString coins(const Zyr::Coin& amount)
{
    const std::string text = amount.toCoinsString();
    // Never empty, so a caller that wants to leave out a missing amount must test the raw text
    // before converting it.
    return text.empty() ? QStringLiteral("0.0") : s_q(text);
}

QString coins(const QString& amount)
{
    // The overloads form a chain, from QString to std::string to Coin, so the fallback to "0.0"
    // lives in one place.
    return coins(amount.toUtf8().toStdString());
}

void Totals::add(const QString& token, const Zyr::Coin& amount)
{
    // Counts every call, including amounts that no longer fit into their token's sum.
    ++m_count;
    // A linear search over a vector keeps the tokens in the order they first came, which a sorted
    // map would lose.
    auto sum = std::find_if(m_sums.begin(), m_sums.end(), [&](const Sum& s) { return s.token == token; });
    if (sum == m_sums.end()) {
        m_sums.push_back({token, amount, true});
        return;
    }
    Zyr::Coin next;
    // Once a sum has overflowed, `known` stays false: the && skips further additions, so a later
    // small amount cannot make the total look valid again.
    sum->known = sum->known && sum->total.checkedAdd(amount, next);
    if (sum->known)
        sum->total = next;
}

void Totals::addRows(Body& body, const QString& name, const QString& tooLarge, const QString& emptyToken) const
{
    // No return is needed after the zero row, since the loop below has nothing to go through.
    if (m_sums.empty())
        body.addTotal(name, coins(Zyr::Coin()), emptyToken);
    for (const Sum& sum : m_sums)
        body.addTotal(name, sum.known ? coins(sum.total) : tooLarge, sum.token);
}

bool isZeroText(const QString& text)
{
    // Compares text, not value: "0.00" and an empty text are not zero here.
    return text == QLatin1String("0") || text == QLatin1String("0.0");
}

QString pairText(const CommandExecution::ParamMap& params)
{
    // With neither ticker given the result is "/", which is not empty; fullPairText() is the one
    // to use with addIf().
    return s_q(s_param(params, "token_sell")) + QLatin1Char('/') + s_q(s_param(params, "token_buy"));
}

QString fullPairText(const CommandExecution::ParamMap& params)
{
    const bool both = !s_param(params, "token_sell").empty() && !s_param(params, "token_buy").empty();
    return both ? pairText(params) : QString();
}

QString resolvedToken(const CommandExecution::ParamMap& params)
{
    return s_q(CommandExecution::transferToken(params));
}

QStringList pieces(const QString& text)
{
    // An empty text gives one empty piece, not an empty list.
    return text.split(QLatin1Char(','));
}

void Body::addWalletRows(const CommandExecution::ParamMap& params, const QString& walletLabel,
                         const QString& addressLabel, const QString& networkLabel)
{
    add(walletLabel, s_q(s_param(params, "wallet")), QString(), false);
    // Of the three wallet rows only the address gets a copy button.
    add(addressLabel, s_q(s_param(params, "wallet_address")), QString(), true);
    add(networkLabel, s_q(s_param(params, "network")), QString(), false);
}

void Body::addFeeRows(const CommandExecution::OperationContext& context, const QString& validatorLabel,
                      const QString& networkLabel, bool hideZeroNetFee)
{
    const QString ticker = s_q(context.nativeTicker);
    const std::string fee = s_param(context.effectiveParams, "fee");
    // Tested before conversion: coins() would turn a missing fee into "0.0" and the row would
    // always appear.
    if (!fee.empty())
        addCost(validatorLabel, coins(fee), ticker);
    const QString feeNet = s_q(context.feeNet);
    // The zero test looks at the fee as the context gives it, before coins() reformats it.
    if (!feeNet.isEmpty() && !(hideZeroNetFee && isZeroText(feeNet)))
        addCost(networkLabel, coins(feeNet), ticker);
}

void Body::addCost(const QString& name, const QString& info, const QString& additionalInfo)
{
    m_rows.append(IUIFormatter::makeCostItem(name, info, additionalInfo));
}

QVariantMap Body::markup(const QString& head) const
{
    // The rows are converted into a new list, so the Body stays unchanged and markup() can be
    // called again after more rows are added.
    return QVariantMap{{QStringLiteral("head"), head}, {QStringLiteral("body"), m_rows.toVariantList()}};
}

}  // namespace ZyrMarkup
