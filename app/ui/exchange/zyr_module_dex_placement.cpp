// The exchange module's order operations: the balance pre-check, new orders (or the purchase
// of a matching open order), purchases and removals; see zyr_module_dex.h.
//
// Typed prices, amounts and fees are point-completed ("5" becomes "5.0") before they become
// amounts, so "5" always means five coins, for removals as for creations. "amount" and "fee"
// go out as mivanto texts, "rate" as a coin text. The validator fee of a new order that is
// exactly "0.0" is replaced by 0.05 coin; the approval shows the fee sent (its "fee"
// parameter) and the forwarded result carries it as "fee" in coins.
#include "app/ui/exchange/zyr_module_dex.h"

#include "app/commands/transactions/register_transaction_commands.h"
#include "app/core/zyr_paths.h"
#include "app/json/coin.h"
#include "app/json/coin_calculator.h"
#include "app/json/json_variant.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/exchange/zyr_common_dex_methods.h"
#include "app/ui/exchange/zyr_order_history_model.h"
#include "app/ui/wallet/zyr_data_manager.h"

#include <QDebug>

namespace {

// A coin text that already carries its point, because tryCreateOrder passes it to s_mivanto
// without completing it again.
const QString kDefaultValidatorFee = QStringLiteral("0.05");

// Looks for a point and nothing else: "5" becomes "5.0", "5.2" stays, and "abc" would become
// "abc.0", so this does not validate. An empty text stays empty, which keeps a missing input from
// turning into ".0".
QString s_pointComplete(const QString& text)
{
    return !text.isEmpty() && !text.contains(QLatin1Char('.')) ? text + QLatin1String(".0") : text;
}

// Expects a coin text that is already point-completed; the callers complete typed input first.
QString s_mivanto(const QString& coins)
{
    return QString::fromStdString(Zyr::Coin(coins.toStdString()).toMivantoString());
}

// The trip through Zyr::Coin gives balances and sums one uniform spelling for the messages;
// comparisons are made on the texts before this step.
QString s_coins(const QString& text)
{
    return QString::fromStdString(Zyr::Coin(text.toStdString()).toCoinsString());
}

// The wallet network's balance of `ticker` ("0.0" without a record of it).
QString s_balance(const CommonWallet::WalletNetworkInfo& network, const QString& ticker)
{
    for (const CommonWallet::WalletTokensInfo& token : network.tokens)
        if (token.ticker == ticker)
            return token.value;
    // A token the wallet has no record of counts as a zero balance, so the order check reports too
    // little money instead of an unreadable balance.
    return QStringLiteral("0.0");
}

// A decimal number text (digits, or digits, a point and digits), point-completed into `out`.
bool s_number(const QString& text, QString& out)
{
    // `out` is written even when the check fails, so callers may use it only after a true return.
    out = s_pointComplete(text);
    return ZyrCommonDexMethods::isValidValue(out);
}

// The answer as the map QML reads, with the fee sent (coins) added to its "result" object.
QVariant s_withFee(const ZyrCommandResult& reply, const QString& feeMivanto)
{
    // The reply is const, so the fee is added to copies of the result and of the whole answer, and
    // the changed copy is what gets converted.
    const ZyrJsonObject* answer = reply.answer.objectPtr();
    const ZyrJsonValue result = answer ? answer->value("result") : ZyrJsonValue();
    // A reply whose "result" is no object, or a request without a fee, is forwarded unchanged. The
    // dereference of `answer` further down relies on this return: without an answer object,
    // `result` is a default value, which has to fail isObject().
    if (!result.isObject() || feeMivanto.isEmpty())
        return reply.answerVariant();
    ZyrJsonObject withFee = result.toObject();
    Zyr::Coin fee;
    // The fee was sent as a mivanto text, so it is turned back into coins for the reader of the
    // result.
    fee.fromMivanto(feeMivanto.toStdString());
    withFee.insert("fee", ZyrJsonValue(fee.toCoinsString()));
    ZyrJsonObject whole = *answer;
    whole.insert("result", ZyrJsonValue(std::move(withFee)));
    return Zyr::toNestedQVariant(whole);
}

}  // namespace

// Decides from local wallet and fee data whether an order can be paid; nothing is sent. Code 0
// means it can, 1 an unknown network or a fee or balance that is no number, 2 differing fee
// tickers, 3 too little of the fee token, 4 too little of the sold token. Codes 3 and 4 also carry
// the available and the needed value.
QVariantMap ZyrModuleDex::isCreateOrder(const QString& network, const QString& amountText,
                                        const QString& tokenName) const
{
    // Each return below goes through this helper, so the caller finds the same five keys in the
    // map whatever the outcome.
    const auto answer = [](int code, const QString& message, const QString& first = QString(),
                           const QString& second = QString(), const QString& ticker = QString()) {
        return QVariantMap{{QStringLiteral("code"), code},
                           {QStringLiteral("firstValue"), first},
                           {QStringLiteral("secondValue"), second},
                           {QStringLiteral("message"), message},
                           {QStringLiteral("tickerName"), ticker}};
    };
    const QString notFound = tr("Error. Network not found");
    const QString amount = s_pointComplete(amountText);
    // `entry` is an iterator into this local copy, so `wallet` has to live until the last balance
    // lookup.
    const CommonWallet::WalletInfo wallet = currentWalletInfo();
    const auto entry = wallet.networks.constFind(network);
    if (entry == wallet.networks.constEnd())
        return answer(1, notFound);
    ZyrDataManager* data = dataManager();
    const CommonWallet::FeeInfo fee = data ? data->getFee(network) : CommonWallet::FeeInfo();
    const QString feeTicker = fee.networkFee.value(QStringLiteral("fee_ticker"));
    // The two fees are added into one sum later, which makes sense only if both are in the same
    // token.
    if (feeTicker != fee.validatorFee.value(QStringLiteral("fee_ticker")))
        return answer(2, tr("Error. The Network and the Validate fee have different ticker"));

    // Texts that are no numbers would read as zero and pass: refuse them instead.
    QString networkFee, validatorFee;
    // No typed fee is passed to this check, so the validator's share is the network's median fee.
    if (!s_number(fee.networkFee.value(QStringLiteral("fee_coins")), networkFee) ||
        !s_number(fee.validatorFee.value(QStringLiteral("median_fee_coins")), validatorFee)) {
        // The caller gets the same code and message as for an unknown network; the log line is
        // what tells the two cases apart.
        qWarning().noquote() << "[ZyrModuleDex] isCreateOrder: the fees of" << network << "are not numbers";
        return answer(1, notFound);
    }
    const ZyrCoinCalculator calc;
    const QString totalFee = calc.add(networkFee, validatorFee);
    QString needed = amount;
    // With fees in another token, two balances are checked separately: that token must cover the
    // fees, and the sold token the amount alone.
    if (feeTicker != tokenName) {
        QString feeBalance;
        if (!s_number(s_balance(*entry, feeTicker), feeBalance)) {
            qWarning().noquote() << "[ZyrModuleDex] isCreateOrder: the balance of" << feeTicker << "is not a number";
            return answer(1, notFound);
        }
        // The comparison is strict, so a balance exactly equal to the fees is enough.
        if (calc.isLess(feeBalance, totalFee))
            return answer(3, tr("Error. It is not possible to pay fees"), s_coins(feeBalance), totalFee, feeTicker);
    } else {
        // One balance pays for both here: an amount of 10.0 with fees of 0.01 and 0.05 needs
        // 10.06.
        needed = calc.add(amount, totalFee);
    }
    QString balance;
    if (!s_number(s_balance(*entry, tokenName), balance)) {
        qWarning().noquote() << "[ZyrModuleDex] isCreateOrder: the balance of" << tokenName << "is not a number";
        return answer(1, notFound);
    }
    qDebug().noquote() << "value = " << s_coins(balance) << " result = " << s_coins(needed);
    // A balance equal to the needed sum passes, so a wallet can be spent down to zero.
    if (!calc.isLess(balance, needed))
        return answer(0, QStringLiteral("OK"));
    return answer(4, tr("Error. It is not possible to pay"), s_coins(balance), s_coins(needed), tokenName);
}

// Finds the first order in the history model that mirrors the wanted one: not closed, same
// network, tokens swapped, same price, and large enough by itself. Returns its row, or -1. The
// model must exist, which tryCreateOrder checks beforehand.
int ZyrModuleDex::matchingOrderRow(const QString& sell, const QString& buy, const QString& price,
                                   const QString& amount) const
{
    const Zyr::Coin wanted(amount.toStdString());
    using Own = ZyrOrderRows::Own;
    for (int i = 0; i < m_orderHistoryModel->size(); ++i) {
        const ZyrOrderKind& k = m_orderHistoryModel->kindAt(i);
        // Prices are compared as texts, so the caller passes the point-completed form; "1.5" and
        // "1.50" count as different.
        if (k.status == QLatin1String("CLOSED") || k.tokenSell != buy || k.tokenBuy != sell ||
            k.network != m_currentPair.network || m_orderHistoryModel->ownAt(i, Own::price) != price)
            continue;
        // Amounts are compared as coins, and smaller orders are not added up: for a wanted 5.0, a
        // row of 3.0 is passed over and a later row of 8.0 is taken.
        if (Zyr::Coin(m_orderHistoryModel->ownAt(i, Own::amount).toStdString()) >= wanted) {
            qInfo().noquote() << "HASH: " + m_orderHistoryModel->ownAt(i, Own::hash);
            return i;
        }
    }
    return -1;
}

// Sends either a purchase of a matching open order or a new order. "OK" says nothing about the
// command's outcome, which arrives through xchangeOrderCreateSlot or xchangeOrderPurchaseSlot.
QString ZyrModuleDex::tryCreateOrder(bool isSell, const QString& priceText, const QString& amountText,
                                     const QString& feeText)
{
    if (!m_orderHistoryModel)
        return QStringLiteral("OK");
    // A sell gives token1 of the current pair for token2; a buy swaps the two.
    const QString sell = isSell ? m_currentPair.token1 : m_currentPair.token2;
    const QString buy = isSell ? m_currentPair.token2 : m_currentPair.token1;
    const QString walletName = currentWalletName();
    const QString amount = s_pointComplete(amountText);
    QString fee = s_pointComplete(feeText);
    // A typed "0" has become "0.0" by now and is caught as well. The replacement happens before
    // the conversion to mivanto, so a matched purchase carries it too.
    if (fee == QLatin1String("0.0")) {
        qWarning().noquote() << "[ZyrModuleDex] The validator's commission is zero. Valur: " + feeText;
        fee = kDefaultValidatorFee;
    }
    QString price = s_pointComplete(priceText);
    // Matching has to come before the inversion below, because the rows are compared with the
    // price as typed. The row number is used within this same call, before the model can be
    // refilled.
    const int match = matchingOrderRow(sell, buy, price, amount);
    const QString amountMivanto = s_mivanto(amount);
    const QString feeMivanto = s_mivanto(fee);
    // A sell sends the inverted price as its rate, a buy the typed one. Only the new-order request
    // uses the value after this point.
    if (isSell)
        price = ZyrCommonDexMethods::invertValue(price);
    const QString dataPath = Zyr::WalletDefines::WalletStorage::DATA_PATH;
    if (match < 0) {
        ZyrWalletsManager* wallets = getWalletManager();
        // Without a wallets manager the request still goes out, with an empty wallet path.
        const QString path = wallets ? wallets->getWalletInfo(walletName).path : QString();
        requestOrderCreate({{QStringLiteral("network"), m_currentPair.network},
                            {QStringLiteral("wallet"), walletName},
                            {QStringLiteral("token_sell"), sell},
                            {QStringLiteral("token_buy"), buy},
                            {QStringLiteral("amount"), amountMivanto},
                            {QStringLiteral("fee"), feeMivanto},
                            {QStringLiteral("rate"), price},
                            {QStringLiteral("nodeMode"), QString::fromStdString(ZyrNodeMode::getNodeModeString())},
                            {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()},
                            {QStringLiteral("wallet_path"), path},
                            {QStringLiteral("dataPath"), dataPath}});
    } else {
        // No rate is given here: requestOrderPurchase looks up the order by its hash and adds the
        // tokens and rate of its row.
        requestOrderPurchase({{QStringLiteral("tx_hash"), m_orderHistoryModel->ownAt(match, ZyrOrderRows::Own::hash)},
                              {QStringLiteral("network"), m_currentPair.network},
                              {QStringLiteral("wallet"), walletName},
                              {QStringLiteral("amount"), amountMivanto},
                              {QStringLiteral("fee"), feeMivanto},
                              {QStringLiteral("token_name"), sell},
                              {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()},
                              {QStringLiteral("dataPath"), dataPath}});
    }
    return QStringLiteral("OK");
}

// Buys a given order directly, with no search for a match. Unlike tryCreateOrder, it sends a typed
// zero fee as it is.
QString ZyrModuleDex::tryExecuteOrder(const QString& hash, const QString& amountText, const QString& feeText,
                                      const QString& tokenName)
{
    // Checked on the raw texts, since point completion leaves an empty text empty and would not
    // reveal it.
    if (hash.isEmpty() || amountText.isEmpty() || feeText.isEmpty())
        return QStringLiteral("There is not enough data");
    requestOrderPurchase({{QStringLiteral("tx_hash"), hash},
                          {QStringLiteral("network"), m_currentPair.network},
                          {QStringLiteral("wallet"), currentWalletName()},
                          {QStringLiteral("amount"), s_mivanto(s_pointComplete(amountText))},
                          {QStringLiteral("fee"), s_mivanto(s_pointComplete(feeText))},
                          {QStringLiteral("token_name"), tokenName},
                          {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()},
                          {QStringLiteral("dataPath"), Zyr::WalletDefines::WalletStorage::DATA_PATH}});
    return QStringLiteral("OK");
}

// Completes a request with what the history model knows of the order. If no row has the hash,
// `params` stays as it was and the request goes out without these keys.
void ZyrModuleDex::addOrderHistoryKeys(QVariantMap& params, const QString& hash, bool withAmount) const
{
    for (int i = 0; i < m_orderHistoryModel->size(); ++i) {
        if (m_orderHistoryModel->ownAt(i, ZyrOrderRows::Own::hash) != hash)
            continue;
        const ZyrOrderHistoryRow r = m_orderHistoryModel->at(i);
        params.insert(QStringLiteral("token_sell"), r.tokenSell);
        params.insert(QStringLiteral("token_buy"), r.tokenBuy);
        params.insert(QStringLiteral("rate"), r.price);
        // Inserting replaces an existing key. A purchase already holds the amount to buy, which
        // the order's full amount must not overwrite; a removal has none and takes the row's.
        if (withAmount)
            params.insert(QStringLiteral("amount"), r.amount);
        return;
    }
}

void ZyrModuleDex::requestOrderCreate(const QVariantMap& params)
{
    const QString fee = params.value(QStringLiteral("fee")).toString();
    // The fee is captured by value, so the reply handler does not depend on `params`, which is
    // only a reference to the caller's map.
    runForResult(QString(ZyrCommandName::kTxDexOrderCreate), params, Session::UI,
                 [this, fee](const ZyrCommandResult& reply) { xchangeOrderCreateSlot(s_withFee(reply, fee)); });
}

void ZyrModuleDex::requestOrderPurchase(const QVariantMap& params)
{
    QVariantMap full = params;
    addOrderHistoryKeys(full, params.value(QStringLiteral("tx_hash")).toString(), false);
    const QString fee = params.value(QStringLiteral("fee")).toString();
    runForResult(QString(ZyrCommandName::kTxDexPurchase), full, Session::UI,
                 [this, fee](const ZyrCommandResult& reply) { xchangeOrderPurchaseSlot(s_withFee(reply, fee)); });
}

// The last two parameters are accepted but not used; tokens, rate and amount come from the history
// row with this hash.
void ZyrModuleDex::requestOrderDelete(const QString& network, const QString& hash, const QString& feeText,
                                      const QString&, const QString&)
{
    const QString fee = s_mivanto(s_pointComplete(feeText));
    const QString walletName = currentWalletName();
    // The address belongs to the network passed in, which need not be that of the current pair. An
    // unknown network yields a default entry.
    const QString address = currentWalletInfo().networks.value(network).address;
    if (address.isEmpty()) {
        qWarning().noquote() << "[ZyrModuleDex] requestOrderDelete: wallet address not found for" << walletName
                             << network;
        // No command is run in this case and orderRemovedSlot is not called; the warning is the
        // only trace.
        return;
    }
    QVariantMap params{{QStringLiteral("network"), network},
                       {QStringLiteral("tx_hash"), hash},
                       {QStringLiteral("wallet_address"), address},
                       {QStringLiteral("fee"), fee},
                       {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()},
                       {QStringLiteral("dataPath"), Zyr::WalletDefines::WalletStorage::DATA_PATH}};
    addOrderHistoryKeys(params, hash, true);
    // The answer is forwarded as it came, without the fee that creations and purchases add to
    // their result.
    runForResult(QString(ZyrCommandName::kTxDexOrderRemove), params, Session::UI,
                 [this](const ZyrCommandResult& reply) { orderRemovedSlot(reply.answerVariant()); });
}
