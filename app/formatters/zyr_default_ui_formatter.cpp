// The default formatter; see zyr_default_ui_formatter.h.
#include "app/formatters/zyr_default_ui_formatter.h"

#include <QDebug>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

namespace {

const QRegularExpression& s_camelCase()
{
    // Matches a lower-case letter followed by a capital, so "walletName" splits at "tN", while
    // runs of capitals, digits and underscores stay unsplit. Static, so the pattern is compiled
    // once.
    static const QRegularExpression re(QStringLiteral("([a-z])([A-Z])"));
    return re;
}

QString s_raiseFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString s_coins(const QString& amount)
{
    return ZyrMarkup::coins(amount);
}

bool s_isZeroText(const QString& text)
{
    return ZyrMarkup::isZeroText(text);
}

}  // namespace

// These labels are translated at construction, with the translator installed at that moment; the
// service fee label is translated on each format() call.
ZyrDefaultUIFormatter::ZyrDefaultUIFormatter(QObject* parent)
    : QObject(parent),
      m_walletName(tr("Wallet name:")),
      m_walletAddr(tr("Wallet addr.:")),
      m_network(tr("Network:")),
      m_amount(tr("Amount:")),
      m_validatorFee(tr("Validator fee:")),
      m_networkFee(tr("Network fee:")),
      m_sendTo(tr("Send to:"))
{
}

// "ZyrTxSendCoins" loses "Zyr", then "Tx", and becomes "Send Coins". The order matters: "Tx" is
// seen only once "Zyr" is gone from the front.
QString ZyrDefaultUIFormatter::formatTitle(const QString& commandName)
{
    QString title = commandName;
    if (title.startsWith(QLatin1String("Zyr")))
        title.remove(0, 3);
    if (title.startsWith(QLatin1String("Tx")))
        title.remove(0, 2);
    title.replace(s_camelCase(), QStringLiteral("\\1 \\2"));
    return s_raiseFirst(title);
}

// "tokenName" becomes "Token Name:", while "token_name" becomes "Token_name:". A key that already
// ends in a colon gets no second one.
QString ZyrDefaultUIFormatter::formatKeyLabel(const QString& key)
{
    QString label = key;
    label.replace(s_camelCase(), QStringLiteral("\\1 \\2"));
    label = s_raiseFirst(label);
    if (!label.endsWith(QLatin1Char(':')))
        label += QLatin1Char(':');
    return label;
}

bool ZyrDefaultUIFormatter::shouldDisplayKey(const QString& key)
{
    static const QStringList hidden = {"nodeUrl", "nodePath", "dataPath", "walletPath", "needSign",
                                       "needSignKey", "nodeMode", "_internal", "__"};
    // Matches anywhere in the key and in any case, so "needSign" hides "isNeedSign" too. Spellings
    // with an underscore, such as "wallet_path", do not match "walletPath"; format() leaves that
    // one out through priorityKeys.
    for (const QString& h : hidden) {
        if (key.contains(h, Qt::CaseInsensitive))
            return false;
    }
    return !key.startsWith(QLatin1Char('_'));
}

QVariantMap ZyrDefaultUIFormatter::format(const CommandExecution::OperationContext& context)
{
    // Keys the general loop below must skip, matched exactly and with case. Most have a row of
    // their own in format(); "nodeUrl", "wallet_path", "isNeedSign" and "dataPath" are listed
    // without one, so they do not appear.
    static const QSet<QString> priorityKeys = {"wallet",       "wallet_address", "network",     "addr_to",
                                               "addr",         "amount",         "token_name",  "token",
                                               "fee",          "service_fee",    "service_fee_token",
                                               "nodeUrl",      "wallet_path",    "isNeedSign",  "dataPath"};
    const auto& params = context.effectiveParams;
    QJsonArray body;
    auto add = [&body](const QString& name, const QString& info, const QString& extra, bool copy) {
        body.append(makeBodyItem(name, info, extra, copy));
    };

    const QString wallet = paramQ(params, "wallet");
    if (!wallet.isEmpty())
        add(m_walletName, wallet, QString(), false);
    const QString address = paramQ(params, "wallet_address");
    if (!address.isEmpty())
        add(m_walletAddr, address, QString(), true);
    const QString network = paramQ(params, "network");
    if (!network.isEmpty())
        add(m_network, network, QString(), false);
    // "addr" is only the fallback: with both set, "addr_to" is shown and "addr" gets no row, since
    // the loop below skips it as well.
    QString to = paramQ(params, "addr_to");
    if (to.isEmpty())
        to = paramQ(params, "addr");
    if (!to.isEmpty())
        add(m_sendTo, to, QString(), true);
    const QString amount = paramQ(params, "amount");
    if (!amount.isEmpty()) {
        QString token = paramQ(params, "token_name");
        if (token.isEmpty())
            token = paramQ(params, "token");
        // Built directly instead of through add(), because this row also carries the "amount"
        // flag, which must be inserted before append() copies the object into the array.
        QJsonObject row = makeBodyItem(m_amount, s_coins(amount), token, false);
        row.insert(QStringLiteral("amount"), true);
        body.append(row);
    }

    for (const auto& [rawKey, rawValue] : params) {
        const QString key = QString::fromStdString(rawKey);
        // The remaining parameters get a generic row each; those with an empty value are dropped,
        // so no label stands without text.
        if (priorityKeys.contains(key) || !shouldDisplayKey(key) || rawValue.empty())
            continue;
        // Marks values a user may want to copy by a part of the key: "tx_hash" and "ownerAddr" get
        // true, "comment" gets false.
        const bool copy = key.contains(QLatin1String("addr"), Qt::CaseInsensitive) ||
                          key.contains(QLatin1String("hash"), Qt::CaseInsensitive) ||
                          key.contains(QLatin1String("pkey"), Qt::CaseInsensitive);
        add(formatKeyLabel(key), QString::fromStdString(rawValue), QString(), copy);
    }

    const QString ticker = QString::fromStdString(context.nativeTicker);
    // Cost rows go into the same array as the rows above, so calling this after the loop is what
    // puts the fees last.
    const auto cost = [&body](const QString& name, const QString& info, const QString& extra) {
        body.append(makeCostItem(name, info, extra));
    };
    // A validator fee of zero is still shown, unlike the network and service fees below, which are
    // left out when zero.
    const QString fee = paramQ(params, "fee");
    if (!fee.isEmpty())
        cost(m_validatorFee, s_coins(fee), ticker);
    const QString feeNet = QString::fromStdString(context.feeNet);
    if (!feeNet.isEmpty() && !s_isZeroText(feeNet))
        cost(m_networkFee, s_coins(feeNet), ticker);
    const QString serviceFee = paramQ(params, "service_fee");
    // The service fee brings its own token from the parameters, whereas the other two fees are
    // shown in the native ticker.
    if (!serviceFee.isEmpty() && !s_isZeroText(serviceFee))
        cost(tr("Service fee:"), s_coins(serviceFee), paramQ(params, "service_fee_token"));

    const QString command = QString::fromStdString(context.commandName);
    qDebug() << "[ZyrDefaultUIFormatter]" << "Generated default markup for:" << command << "fields:" << body.size();
    return QVariantMap{{QStringLiteral("head"), formatTitle(command)},
                       {QStringLiteral("body"), body.toVariantList()}};
}
