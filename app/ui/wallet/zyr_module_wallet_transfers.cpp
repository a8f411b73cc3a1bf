// Fee data, spendable balance and transfers of the wallet module; see zyr_module_wallet.h.
// Every amount is a Zyr::Coin: coin texts have a point, and a text the user or a screen
// chose ("percent", "validator_fee") counts whole coins when it has none.
#include "app/ui/wallet/zyr_module_wallet.h"

#include "app/commands/framework/zyr_transfer.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/json/coin.h"
#include "app/json/json_document.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_json_reading.h"
#include "app/ui/wallet/zyr_data_manager.h"

namespace {

// A coin text; plain digits count whole coins, an empty text is zero.
Zyr::Coin s_coins(const QString& text)
{
    Zyr::Coin coin;
    if (!text.trimmed().isEmpty())
        coin = text.trimmed().toStdString();
    return coin;
}

QString s_text(const Zyr::Coin& coin)
{
    return QString::fromStdString(coin.toCoinsString());
}

// The token's spendable balance: what is left after queued spending when that is known.
QString s_balance(const CommonWallet::WalletTokensInfo& token)
{
    return token.availableCoins.isEmpty() ? token.value : token.availableCoins;
}

const QString kNone = QStringLiteral("0.00");
// A coin is 10^18 of its smallest unit: no amount has more digits after the point.
constexpr int kAmountDecimalsMax = 18;

// An amount as the Send form gives it, read exactly: trimmed, "5." as "5.0"; false, out
// untouched, when it does not read.
bool s_readAmount(QString text, Zyr::Coin& out)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('0');
    return Zyr::Coin::parseCoins(text.toStdString(), out);
}

// The Send form's recipients, address and amount texts in step: its list "recipients" of
// {address, amount}.
void s_recipientTexts(const QVariantMap& args, QStringList& to, QStringList& amounts)
{
    for (const QVariant& entry : args.value(QStringLiteral("recipients")).toList()) {
        const QVariantMap recipient = entry.toMap();
        to << recipient.value(QStringLiteral("address")).toString();
        amounts << recipient.value(QStringLiteral("amount")).toString();
    }
}

}  // namespace

int ZyrModuleWallet::getTokenIndex(const CommonWallet::WalletNetworkInfo& network, const QString& ticker)
{
    for (int i = 0; i < network.tokens.size(); ++i)
        if (network.tokens.at(i).ticker == ticker)
            return i;
    return -1;
}

QVariantMap ZyrModuleWallet::getFee(const QString& net)
{
    ZyrDataManager* dm = hub();
    const CommonWallet::FeeInfo fee = dm ? dm->getFee(net) : CommonWallet::FeeInfo();
    if (!dm || dm->isFeeEmpty() || fee.validatorFee.isEmpty())
        return {{"error", 1},
                {"fee_ticker", m_nativeTickers.value(net)},
                {"network_fee", kNone},
                {"network_fee_addr", QString()},
                {"validator_fee", "0.05"},
                {"min_validator_fee", "0.000000000000000001"},
                {"max_validator_fee", "100.0"}};
    return {{"error", 0},
            {"fee_ticker", fee.validatorFee.value("fee_ticker")},
            {"network_fee", fee.networkFee.value("fee_coins")},
            {"network_fee_addr", fee.networkFee.value("fee_addr")},
            {"validator_fee", fee.validatorFee.value("median_fee_coins")},
            {"min_validator_fee", fee.validatorFee.value("min_fee_coins")},
            {"max_validator_fee", fee.validatorFee.value("max_fee_coins")}};
}

QVariantMap ZyrModuleWallet::getAvailableBalance(const QVariantMap& params)
{
    ZyrDataManager* dm = hub();
    if (!dm || dm->isFeeEmpty())
        return {{"error", 1}, {"availBalance", kNone}};
    const QString network = params.value("network").toString();
    const QString ticker = params.value("send_ticker").toString();
    const CommonWallet::FeeInfo fee = dm->getFee(network);
    const QString feeTicker = fee.validatorFee.value("fee_ticker");

    CommonWallet::WalletInfo wallet;
    const QString walletName = params.value("wallet_name").toString();
    if (!walletName.isEmpty())
        findWallet(walletName, wallet);
    const CommonWallet::WalletNetworkInfo net = wallet.networks.value(network);
    const int sendIndex = getTokenIndex(net, ticker);
    if (sendIndex < 0)
        return {{"error", 4}, {"availBalance", kNone}};
    const CommonWallet::WalletTokensInfo& token = net.tokens.at(sendIndex);
    if (token.value.isEmpty() || token.value == QLatin1String("0.0"))
        return {{"error", 4}, {"availBalance", kNone}};

    QString validator = params.value("validator_fee").toString();
    if (validator.isEmpty() || validator == QLatin1String("0") || validator == QLatin1String("0.0"))
        validator = fee.validatorFee.value("median_fee_coins");
    // Without a fee to pay the validator the transfer cannot be priced.
    if (validator.isEmpty())
        return {{"error", 1}, {"availBalance", kNone}};
    Zyr::Coin feeSum;
    if (!s_coins(fee.networkFee.value("fee_coins")).checkedAdd(s_coins(validator), feeSum))
        return {{"error", 3}, {"availBalance", kNone}};
    QVariantMap out{{"feeSum", s_text(feeSum)}};
    const Zyr::Coin balance = s_coins(s_balance(token));

    out.insert("balance", s_text(balance));
    out.insert("feeTicker", feeTicker);
    // A fee the balance cannot pay names the amounts: the fee, the balance it is paid from.
    const auto feeShort = [&out, &feeSum, &feeTicker](const Zyr::Coin& feeBalance) {
        out.insert("needed", s_text(feeSum));
        out.insert("available", s_text(feeBalance));
        out.insert("ticker", feeTicker);
    };
    if (feeTicker == ticker) {
        const Zyr::Coin available = balance > feeSum ? balance - feeSum : Zyr::Coin();
        if (balance > feeSum) {
            out.insert("error", 0);
            out.insert("availBalance", s_text(available));
        } else {
            out.insert("error", 3);
            out.insert("availBalance", s_text(available));
            out.insert("initialBalance", s_text(balance));
            feeShort(balance);
        }
        return out;
    }
    const int feeIndex = getTokenIndex(net, feeTicker);
    if (feeIndex < 0) {
        out.insert("error", 3);
        out.insert("availBalance", kNone);
        feeShort(Zyr::Coin());
        return out;
    }
    const Zyr::Coin feeBalance = s_coins(s_balance(net.tokens.at(feeIndex)));
    out.insert("error", feeBalance < feeSum ? 3 : 0);
    out.insert("availBalance", s_text(balance));
    if (feeBalance < feeSum) {
        out.insert("initialBalance", s_text(feeBalance));
        feeShort(feeBalance);
    }
    return out;
}

QVariant ZyrModuleWallet::calculatePrecentAmount(const QVariantMap& params)
{
    const QVariantMap balance = getAvailableBalance(params);
    const int error = balance.value("error").toInt();
    if (error != 0 && error != 3)
        return kNone;
    return s_text(s_coins(balance.value("availBalance").toString()) * s_coins(params.value("percent").toString()));
}

QVariantMap ZyrModuleWallet::approveTx(const QVariantMap& args)
{
    // The amounts of the Send form's recipients, else the one "amount" of a form that spends
    // once: each must read exactly, and their sum is taken with the checked addition (a sum
    // past 2^256 - 1 mivanto is more than any balance).
    Zyr::Coin total;
    QStringList to, parts;
    if (args.contains(QStringLiteral("recipients")))
        s_recipientTexts(args, to, parts);
    else
        parts << args.value("amount").toString();
    if (parts.isEmpty())  // an empty list: no amount to read
        parts << QString();
    for (const QString& text : parts) {
        Zyr::Coin amount;
        if (!s_readAmount(text, amount)) {
            const QString part = text.trimmed();
            const qsizetype point = part.indexOf(QLatin1Char('.'));
            const bool tooPrecise = point >= 0 && part.size() - point - 1 > kAmountDecimalsMax;
            return {{"error", 5},
                    {"message", tooPrecise ? tr("Invalid amount: at most %1 digits after the decimal point").arg(kAmountDecimalsMax)
                                           : tr("Invalid amount")},
                    {"availBalance", kNone}};
        }
        if (!total.checkedAdd(amount, total))
            return {{"error", 2}, {"availBalance", kNone}};
    }
    const QVariantMap balance = getAvailableBalance(args);
    const int error = balance.value("error").toInt();
    if (error != 0)
        return balance;
    const QString available = balance.value("availBalance").toString();
    if (!(total > s_coins(available)))
        return {{"error", 0}, {"availBalance", available}};
    // Short of the token: what the transfer needs against the balance the user sees, the fee
    // included when it is paid in the same token.
    const QString ticker = args.value("send_ticker").toString();
    const bool withFee = balance.value("feeTicker").toString() == ticker;
    Zyr::Coin needed = total;
    if (withFee && !total.checkedAdd(s_coins(balance.value("feeSum").toString()), needed))
        return {{"error", 2}, {"availBalance", available}};
    return {{"error", 2},
            {"availBalance", available},
            {"needed", s_text(needed)},
            {"available", balance.value("balance")},
            {"ticker", ticker},
            {"withFee", withFee}};
}

void ZyrModuleWallet::sendTx(const QVariantMap& args)
{
    const QString network = args.value("network").toString();
    QString fee = args.value("validator_fee").toString();
    if (fee.isEmpty() || fee == QLatin1String("0.0")) {
        ZyrDataManager* dm = hub();
        fee = dm ? dm->getFee(network).validatorFee.value("median_fee_coins") : QString();
    }
    if (fee.isEmpty()) {
        // Sending would price the transfer at no fee at all.
        emit sigTxCreate(QVariantMap{{"error", 1}, {"success", false}, {"message", tr("Fee not found")}});
        return;
    }
    // The transfer, read once; it crosses the dispatcher as its parameters.
    ZyrTransfer transfer;
    transfer.token = args.value("send_ticker").toString().toStdString();
    // An unreadable fee goes as 0, which the composer refuses with its reason.
    s_readAmount(fee, transfer.fee);
    QStringList to, amounts;
    s_recipientTexts(args, to, amounts);
    // Every amount must read exactly (an unreadable or missing one would be sent as 0), and
    // there is a recipient at all.
    bool readable = !amounts.isEmpty();
    std::vector<Zyr::Coin> coins(size_t(amounts.size()));
    for (qsizetype i = 0; i < amounts.size() && readable; ++i)
        readable = s_readAmount(amounts.at(i), coins[size_t(i)]);
    if (!readable) {
        emit sigTxCreate(QVariantMap{{"error", 5}, {"success", false}, {"message", tr("Invalid amount")}});
        return;
    }
    for (qsizetype i = 0; i < to.size(); ++i)
        transfer.recipients.push_back({to.at(i).toStdString(), coins[size_t(i)]});
    QVariantMap params = transfer.params();
    params.insert("network", network);
    params.insert("wallet", args.value("wallet_from").toString());
    ZyrCommandClient::run(QString(ZyrCommandName::kTxCreate), params, this, [this](const ZyrCommandResult& r) {
        // The answer is read as the value it crossed the dispatcher as.
        ZyrJsonObject answer;
        if (!r.ok) {
            // A transfer that was not created reaches the screens as a failure with its reason.
            answer.insert("error", r.message.isEmpty() ? tr("Transfer error").toStdString() : r.message.toStdString());
            answer.insert("errorCode", ZyrJsonValue(r.errorCode));
        } else if (r.data.isObject()) {
            answer.insert("result", r.data);
        }
        rcvCreateTxAnswer(answer);
    });
}

void ZyrModuleWallet::rcvCreateTx(const QVariant& reply)
{
    const QByteArray text = reply.toByteArray();
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(text.constData(), size_t(text.size()));
    rcvCreateTxAnswer(doc.object());
}

void ZyrModuleWallet::rcvCreateTxAnswer(const ZyrJsonObject& answer)
{
    const ZyrJsonValue error = answer.value("error");
    if (!error.isNull()) {
        // The reason as text: a text error as it is, an object's "message", else its JSON.
        QString message = error.isString() ? ZyrJsonReading::text(error)
                                           : ZyrJsonReading::text(error.toObject(), "message");
        if (message.isEmpty() && (error.isObject() || error.isArray()))
            message = QString::fromStdString(ZyrJsonDocument(error).toJson(false));
        if (message.isEmpty())
            message = tr("Transfer error");
        const int code = answer.value("errorCode").toInt(0);
        emit sigTxCreate(QVariantMap{{"error", code != 0 ? code : 1}, {"success", false}, {"message", message}});
        return;
    }
    const ZyrJsonObject result = answer.value("result").toObject();
    if (result.value("number_error").toInt(0) == 1)
        return;
    // Not queued and not sent (the queue file could not be written): a failure, with why
    // and where, never an answer the screens read as sent.
    const ZyrJsonValue notStored = result.value("error");
    if (result.value("success").isBool() && !result.value("success").toBool() && notStored.isString()) {
        QString message = ZyrJsonReading::text(notStored);
        const QString folder = ZyrJsonReading::text(result, "folder");
        if (!folder.isEmpty())
            message += QStringLiteral(" Folder: ") + folder;
        emit sigTxCreate(QVariantMap{{"error", 1}, {"success", false}, {"message", message}});
        return;
    }
    emit sigTxCreate(ZyrJsonReading::variantMap(result));
}
