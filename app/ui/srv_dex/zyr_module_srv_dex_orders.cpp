// The DEX trading module's write side and its previews: the order operations, their reply
// slots, the slippage and dry-run previews and the screen's arithmetic; see
// zyr_module_srv_dex.h.
//
// A transaction reply counts as a success only when it carries no error, is a JSON object
// and its "result" does not say "success" false; anything else ends in
// transactionError with the node's text, so the screen never reports a failed order as placed.
#include "app/ui/srv_dex/zyr_module_srv_dex.h"

#include "app/commands/dex/register_dex_commands.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/core/zyr_paths.h"
#include "app/json/coin.h"
#include "app/json/json_document.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_json_reading.h"
#include "app/ui/srv_dex/zyr_srv_dex_number_ops.h"
#include "app/ui/srv_dex/zyr_srv_dex_previews.h"
#include "app/ui/srv_dex/zyr_srv_dex_replies.h"

#include <QDebug>

namespace {

// An answer as text: a text answer as it came, any other as its compact JSON.
QByteArray s_answerText(const ZyrJsonValue& answer)
{
    // A text is handed on unquoted; running it through toJson as well would add quotes and escapes
    // to what the node sent.
    if (answer.isString())
        return QByteArray::fromStdString(answer.toString());
    return QByteArray::fromStdString(ZyrJsonDocument(answer).toJson());
}

// An answer as the debug log shows it: the first 512 bytes of its text and its size, so an
// answer of any size makes one short line.
QString s_logExcerpt(const ZyrJsonValue& answer)
{
    // Tested first, so the log tells a missing answer apart from an empty text or object.
    if (!ZyrSrvDexReplies::hasAnswer(answer))
        return QStringLiteral("(none)");
    const QByteArray bytes = s_answerText(answer);
    constexpr qsizetype kShown = 512;
    if (bytes.size() <= kShown)
        return QString::fromUtf8(bytes);
    // arg() is applied to the suffix alone, before the two strings are joined, so a "%1" inside
    // the node's text is not replaced. An answer of 2000 bytes logs its first 512 and then "…
    // (2000 bytes)".
    return QString::fromUtf8(bytes.left(kShown)) + QStringLiteral("… (%1 bytes)").arg(bytes.size());
}

// How a reply slot turns "result" into the map of its success signal.
enum class ResultRule { FirstOrObject, ObjectOnly, CancelAll, Migrate };

QVariantMap s_map(const ZyrJsonValue& value)
{
    return ZyrJsonReading::variantMap(value.toObject());
}

// The first element of an array (an empty object for an empty one), or the object itself.
ZyrJsonObject s_firstOrObject(const ZyrJsonValue& value)
{
    return value.isArray() ? value.arrayPtr()->at(0).toObject() : value.toObject();
}

// Reads "result" in the shape the rule names and returns the map that the success signal carries.
// It reports no error itself: handleTransactionReply has already turned failures away, and a shape
// that CancelAll or Migrate does not know gives an empty map.
QVariantMap s_resultMap(const ZyrJsonObject& object, ResultRule rule)
{
    const ZyrJsonValue result = object.value("result");
    switch (rule) {
    case ResultRule::FirstOrObject:
        if (result.isArray())
            return s_map(result.arrayPtr()->at(0));
        return s_map(result);
    case ResultRule::ObjectOnly:
        return s_map(result);
    case ResultRule::CancelAll: {
        if (result.isObject())
            return s_map(result);
        // The array is checked before its first element is read; with nothing in it there is no
        // count or command to report.
        if (!result.isArray() || result.arrayPtr()->isEmpty())
            return {};
        const ZyrJsonObject first = result.arrayPtr()->at(0).toObject();
        // The nested reply is flattened. A result of
        // [{"count":3,"command":"c","result":[{"tx":"ab"}]}] becomes count 3, command "c" and
        // tx_hash "ab".
        QVariantMap map{{QStringLiteral("count"), ZyrSrvDexReplies::int32Of(first.value("count"))},
                        {QStringLiteral("command"), ZyrJsonReading::text(first, "command")}};
        const ZyrJsonArray inner = first.value("result").toArray();
        // Only the first inner transaction gives the hash. With an empty inner list the key is
        // left out, so a listener has to test for tx_hash before using it.
        if (!inner.isEmpty())
            map.insert(QStringLiteral("tx_hash"), ZyrJsonReading::text(inner.at(0).toObject(), "tx"));
        return map;
    }
    case ResultRule::Migrate:
        if (result.isArray())
            return s_map(result.arrayPtr()->at(0));
        // An object may wrap the order in "value": {"value":{"tx":"ab"}} gives {"tx":"ab"}, while
        // {"tx":"ab"} is passed on whole.
        if (const ZyrJsonObject* o = result.objectPtr())
            return o->contains("value") ? s_map(o->value("value")) : s_map(result);
        return {};
    }
    return {};
}

// The fee as mivanto digits: a text with a point is a coin amount, one without is mivanto.
QString s_mivanto(const QString& fee)
{
    return QString::fromStdString(Zyr::Coin(fee.toStdString()).toMivantoString());
}

// Keeps optional parameters out of the map when they are empty, so the command sees a missing key
// and not an empty text.
void s_insertIf(QVariantMap& map, const char* key, const QString& value)
{
    if (!value.isEmpty())
        map.insert(QLatin1String(key), value);
}

// The rate travels only together with the flag: with enabled false a filled rate is dropped, and
// with enabled true and an empty rate the flag goes alone.
void s_insertLeftover(QVariantMap& map, bool enabled, const QString& rate)
{
    if (!enabled)
        return;
    map.insert(QStringLiteral("leftover_enabled"), true);
    s_insertIf(map, "leftover_rate", rate);
}

// A bounded piece of an unreadable reply for the error text.
QString s_replyText(const QByteArray& bytes)
{
    // The bytes are cut before decoding, which bounds the work for a huge reply; a character split
    // at byte 200 decodes to a replacement mark. simplified() folds line breaks and runs of
    // blanks, so a reply of nothing but whitespace ends in the fixed text.
    QString text = QString::fromUtf8(bytes.left(200)).simplified();
    return text.isEmpty() ? QStringLiteral("Unreadable response from node") : text;
}

}  // namespace

// What sets one reply slot apart from another; handleTransactionReply does the rest. Each slot
// builds one as a temporary that lives for that call. success and refresh are called untested and
// must be set, since calling an empty std::function throws; extraError may stay empty.
struct ZyrModuleSrvDex::TxReply {
    // Appears in the debug log only.
    const char* slot;
    // Sent as the first argument of transactionError, so handlers of that signal may depend on the
    // exact text.
    const char* operation;
    ResultRule rule;
    std::function<void(ZyrModuleSrvDex*, const QVariantMap&)> success;
    std::function<void(ZyrModuleSrvDex*)> refresh;
    // A second error signal for operations that have their own; it receives the same text after
    // transactionError.
    std::function<void(ZyrModuleSrvDex*, const QString&)> extraError;
};

// The parameters common to the transaction commands, read afresh for each call, so a changed node
// or network applies from the next operation on.
QVariantMap ZyrModuleSrvDex::operationParams() const
{
    return {{QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()},
            {QStringLiteral("network"), network()},
            {QStringLiteral("dataPath"), Zyr::WalletDefines::WalletStorage::DATA_PATH}};
}

// The common path of the order operations: checks the required values, adds the shared parameters,
// logs them if there is a tag and starts the command with its reply slot. True means the command
// was handed over, not that the node accepted it; that outcome arrives later through the slot.
bool ZyrModuleSrvDex::sendTransaction(const char* operation, const QStringList& required, const QString& command,
                                      QVariantMap params, ReplySlot slot, const QString& logTag)
{
    // Only emptiness is tested here, not whether a value is a number. The first empty value ends
    // the call, so one call raises one error however many values are missing.
    for (const QString& value : required) {
        if (value.isEmpty()) {
            emit transactionError(QLatin1String(operation), tr("Missing required parameters"));
            return false;
        }
    }
    const QVariantMap base = operationParams();
    // Inserted after the caller's parameters, so on an equal key the shared value replaces the
    // caller's.
    for (auto it = base.cbegin(); it != base.cend(); ++it)
        params.insert(it.key(), it.value());
    if (!logTag.isEmpty())
        qDebug().noquote() << logTag << params;
    runUI(command, params, slot);
    // Reached only once the command has been handed over; a call refused above leaves the pending
    // orders alone.
    updatePendingOrdersFromQueue();
    return true;
}

// Fills the map before anything is checked, so it may briefly hold empty required values;
// sendTransaction rejects those before the command runs.
void ZyrModuleSrvDex::createOrder(const QString& wallet, const QString& tokenSell, const QString& tokenBuy,
                                  const QString& value, const QString& rate, const QString& fee, const QString& side,
                                  const QString& fillPolicy, const QString& minFillValue)
{
    QVariantMap p{{QStringLiteral("wallet"), wallet},  {QStringLiteral("token_sell"), tokenSell},
                  {QStringLiteral("token_buy"), tokenBuy}, {QStringLiteral("value"), value},
                  {QStringLiteral("rate"), rate},      {QStringLiteral("fee"), fee}};
    s_insertIf(p, "side", side);
    // "any" is treated like no policy at all. The minimum fill belongs to a policy, so "any" with
    // a minimum of "5" sends neither key.
    if (!fillPolicy.isEmpty() && fillPolicy != QLatin1String("any")) {
        p.insert(QStringLiteral("fill_policy"), fillPolicy);
        s_insertIf(p, "min_fill_value", minFillValue);
    }
    sendTransaction("createOrder", {wallet, tokenSell, tokenBuy, value, rate, fee},
                    QString(ZyrCommandName::kTxSrvDexOrderCreate), p, &ZyrModuleSrvDex::onCreateOrderResponse,
                    QStringLiteral("[ZyrModuleSrvDex] createOrder:"));
}

// The order is named by its hash; pair, rate and side are extra details, sent only when the caller
// has them.
void ZyrModuleSrvDex::removeOrder(const QString& walletAddress, const QString& orderHash, const QString& fee,
                                  const QString& tokenSell, const QString& tokenBuy, const QString& rate,
                                  const QString& side)
{
    QVariantMap p{{QStringLiteral("wallet_address"), walletAddress},
                  {QStringLiteral("order"), orderHash},
                  {QStringLiteral("fee"), s_mivanto(fee)}};
    s_insertIf(p, "token_sell", tokenSell);
    s_insertIf(p, "token_buy", tokenBuy);
    s_insertIf(p, "rate", rate);
    s_insertIf(p, "side", side);
    // The required list holds the fee as entered and not the converted text, so an empty entry is
    // caught whatever the conversion makes of it.
    sendTransaction("removeOrder", {walletAddress, orderHash, fee}, QString(ZyrCommandName::kTxSrvDexOrderRemove), p,
                    &ZyrModuleSrvDex::onRemoveOrderResponse, QStringLiteral("[ZyrModuleSrvDex] removeOrder:"));
}

// Wallet, hash, new value and fee are all required; there are no optional parameters, so the map
// can be const.
void ZyrModuleSrvDex::updateOrder(const QString& wallet, const QString& orderHash, const QString& value,
                                  const QString& fee)
{
    const QVariantMap p{{QStringLiteral("wallet"), wallet},
                        {QStringLiteral("order"), orderHash},
                        {QStringLiteral("value"), value},
                        {QStringLiteral("fee"), fee}};
    sendTransaction("updateOrder", {wallet, orderHash, value, fee}, QString(ZyrCommandName::kTxSrvDexOrderUpdate), p,
                    &ZyrModuleSrvDex::onUpdateOrderResponse, QStringLiteral("[ZyrModuleSrvDex] updateOrder:"));
}

// Buys from one order named by its hash. The token, rate, side, unit, leftover and service fee
// arguments are optional and leave no key when empty or switched off.
void ZyrModuleSrvDex::purchaseOrder(const QString& wallet, const QString& orderHash, const QString& value,
                                    const QString& fee, const QString& tokenSell, const QString& tokenBuy,
                                    const QString& rate, const QString& side, const QString& unit,
                                    bool leftoverEnabled, const QString& leftoverRate, const QString& serviceFee,
                                    const QString& serviceFeeToken)
{
    QVariantMap p{{QStringLiteral("wallet"), wallet},
                  {QStringLiteral("order"), orderHash},
                  {QStringLiteral("value"), value},
                  {QStringLiteral("fee"), fee}};
    s_insertIf(p, "token_sell", tokenSell);
    s_insertIf(p, "token_buy", tokenBuy);
    s_insertIf(p, "rate", rate);
    s_insertIf(p, "side", side);
    s_insertIf(p, "unit", unit);
    s_insertLeftover(p, leftoverEnabled, leftoverRate);
    // The service fee goes through cutFraction18 before the emptiness test, so it is the resulting
    // text that decides whether the key is sent.
    s_insertIf(p, "service_fee", ZyrSrvDexNumbers::cutFraction18(serviceFee));
    s_insertIf(p, "service_fee_token", serviceFeeToken);
    // The empty tag makes sendTransaction skip its parameter log line; the reply is still logged
    // in handleTransactionReply.
    sendTransaction("purchaseOrder", {wallet, orderHash, value, fee}, QString(ZyrCommandName::kTxSrvDexPurchase), p,
                    &ZyrModuleSrvDex::onPurchaseResponse, QString());
}

// orderHashes goes to the command as one text under "orders"; here it is neither split nor checked
// beyond not being empty.
void ZyrModuleSrvDex::purchaseMulti(const QString& wallet, const QString& orderHashes, const QString& value,
                                    const QString& fee, const QString& unit, bool leftoverEnabled,
                                    const QString& leftoverRate, const QString& serviceFee,
                                    const QString& serviceFeeToken)
{
    QVariantMap p{{QStringLiteral("wallet"), wallet},
                  {QStringLiteral("orders"), orderHashes},
                  {QStringLiteral("value"), value},
                  {QStringLiteral("fee"), fee}};
    s_insertIf(p, "unit", unit);
    s_insertLeftover(p, leftoverEnabled, leftoverRate);
    s_insertIf(p, "service_fee", serviceFee);
    s_insertIf(p, "service_fee_token", serviceFeeToken);
    sendTransaction("purchaseMulti", {wallet, orderHashes, value, fee}, QString(ZyrCommandName::kTxSrvDexPurchaseMulti),
                    p, &ZyrModuleSrvDex::onPurchaseMultiResponse, QStringLiteral("[ZyrModuleSrvDex] purchaseMulti:"));
}

// Names a pair instead of an order. Only wallet, both tokens and value are required, so unlike in
// the other purchases an empty fee is accepted and its key left out.
void ZyrModuleSrvDex::purchaseAuto(const QString& wallet, const QString& tokenSell, const QString& tokenBuy,
                                   const QString& value, const QString& fee, const QString& side, const QString& rate,
                                   const QString& unit, const QString& minRate, bool leftoverEnabled,
                                   const QString& leftoverRate, const QString& serviceFee,
                                   const QString& serviceFeeToken)
{
    QVariantMap p{{QStringLiteral("wallet"), wallet},
                  {QStringLiteral("token_sell"), tokenSell},
                  {QStringLiteral("token_buy"), tokenBuy},
                  {QStringLiteral("value"), value}};
    s_insertIf(p, "side", side);
    s_insertIf(p, "rate", rate);
    s_insertIf(p, "fee", fee);
    s_insertIf(p, "unit", unit);
    s_insertIf(p, "min_rate", minRate);
    s_insertLeftover(p, leftoverEnabled, leftoverRate);
    s_insertIf(p, "service_fee", serviceFee);
    s_insertIf(p, "service_fee_token", serviceFeeToken);
    sendTransaction("purchaseAuto", {wallet, tokenSell, tokenBuy, value}, QString(ZyrCommandName::kTxSrvDexPurchaseAuto),
                    p, &ZyrModuleSrvDex::onPurchaseAutoResponse, QStringLiteral("[ZyrModuleSrvDex] purchaseAuto:"));
}

// Side is required here, as are seller and pair: together they set which orders the command
// covers, and an empty one stops the call before it is sent.
void ZyrModuleSrvDex::cancelAllBySeller(const QString& wallet, const QString& seller, const QString& pair,
                                        const QString& fee, const QString& side, int limit)
{
    QVariantMap p{{QStringLiteral("wallet"), wallet}, {QStringLiteral("seller"), seller},
                  {QStringLiteral("pair"), pair},     {QStringLiteral("fee"), fee},
                  {QStringLiteral("side"), side}};
    // Zero or a negative limit means no limit parameter at all; 25 is sent as the text "25", like
    // the other values.
    if (limit > 0)
        p.insert(QStringLiteral("limit"), QString::number(limit));
    sendTransaction("cancelAllBySeller", {wallet, seller, pair, fee, side}, QString(ZyrCommandName::kTxSrvDexCancelAll),
                    p, &ZyrModuleSrvDex::onCancelAllResponse,
                    QStringLiteral("[ZyrModuleSrvDex] cancelAllBySeller: side=") + side);
}

// The hash of the order to migrate goes under "from" and the rate is required, since it belongs to
// the order that results.
void ZyrModuleSrvDex::migrateOrder(const QString& wallet, const QString& orderHash, const QString& rate,
                                   const QString& fee, const QString& tokenSell, const QString& tokenBuy,
                                   const QString& side)
{
    QVariantMap p{{QStringLiteral("wallet"), wallet},
                  {QStringLiteral("from"), orderHash},
                  {QStringLiteral("rate"), rate},
                  {QStringLiteral("fee"), fee}};
    s_insertIf(p, "token_sell", tokenSell);
    s_insertIf(p, "token_buy", tokenBuy);
    s_insertIf(p, "side", side);
    sendTransaction("migrateOrder", {wallet, orderHash, rate, fee}, QString(ZyrCommandName::kTxSrvDexMigrate), p,
                    &ZyrModuleSrvDex::onMigrateOrderResponse, QStringLiteral("[ZyrModuleSrvDex] migrateOrder:"));
}

// Mirrors removeOrder with another command: the hash goes under "tx_hash" instead of "order", and
// the fee is converted in the same way.
void ZyrModuleSrvDex::cancelXchangeOrder(const QString& walletAddress, const QString& orderHash, const QString& fee,
                                         const QString& tokenSell, const QString& tokenBuy, const QString& rate,
                                         const QString& side)
{
    QVariantMap p{{QStringLiteral("wallet_address"), walletAddress},
                  {QStringLiteral("tx_hash"), orderHash},
                  {QStringLiteral("fee"), s_mivanto(fee)}};
    s_insertIf(p, "token_sell", tokenSell);
    s_insertIf(p, "token_buy", tokenBuy);
    s_insertIf(p, "rate", rate);
    s_insertIf(p, "side", side);
    sendTransaction("cancelXchangeOrder", {walletAddress, orderHash, fee}, QString(ZyrCommandName::kTxDexOrderRemove), p,
                    &ZyrModuleSrvDex::onCancelXchangeOrderResponse,
                    QStringLiteral("[ZyrModuleSrvDex] cancelXchangeOrder:"));
}

// A query and not a transaction, so it bypasses sendTransaction: no data path is sent and the
// pending orders are not updated.
void ZyrModuleSrvDex::findMatches(const QString& orderHash, const QString& walletAddress)
{
    if (orderHash.isEmpty() || walletAddress.isEmpty()) {
        // Incomplete input is answered at once with an empty list under the same hash, so a screen
        // waiting for the signal does not hang.
        emit findMatchesCompleted(orderHash, {});
        return;
    }
    // The reply slot receives nothing but the answer, so the hash reaches the completion signal
    // through this member. It has to be set before runUI.
    m_pendingMatchesHash = orderHash;
    const QVariantMap p{{QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()},
                        {QStringLiteral("network"), network()},
                        {QStringLiteral("order"), orderHash},
                        {QStringLiteral("wallet_address"), walletAddress}};
    qDebug().noquote() << "[ZyrModuleSrvDex] findMatches:" << p;
    runUI(QString(ZyrCommandName::kGetSrvDexFindMatches), p, &ZyrModuleSrvDex::onFindMatchesResponse);
}

// --- replies ------------------------------------------------------------------------------

void ZyrModuleSrvDex::handleTransactionReply(const ZyrJsonValue& answer, const TxReply& reply)
{
    // Logged ahead of the checks, so replies that fail them show up in the log too. From here the
    // first check that fails reports its text and returns; only a reply that passes all of them
    // reaches success and refresh.
    qDebug().noquote() << "[ZyrModuleSrvDex]" << (QLatin1String(reply.slot) + QLatin1Char(':')) << s_logExcerpt(answer);
    // Captures by reference, which holds because it is called only within this function, while
    // reply is alive.
    const auto fail = [&](const QString& text) {
        emit transactionError(QLatin1String(reply.operation), text);
        if (reply.extraError)
            reply.extraError(this, text);
    };
    if (!ZyrSrvDexReplies::hasAnswer(answer)) {
        fail(tr("Empty response from node"));
        return;
    }
    const ZyrJsonObject* object = answer.objectPtr();
    if (!object) {
        // An answer that is not an object has no fields to read, so a short piece of its own text
        // becomes the error.
        fail(s_replyText(s_answerText(answer)));
        return;
    }
    // An empty text stands for no error found.
    const QString error = ZyrSrvDexReplies::checkResponseErrors(*object);
    if (!error.isEmpty()) {
        fail(error);
        return;
    }
    // A command that ran but got no transaction answers "success" false with its reason.
    const ZyrJsonObject first = s_firstOrObject(object->value("result"));
    // Only an explicit false counts as a refusal. {"result":{"success":false,"message":"low fee"}}
    // fails with "low fee", while a result without "success" goes through. For an array the first
    // element decides.
    if (first.value("success") == ZyrJsonValue(false)) {
        const QString message = ZyrJsonReading::text(first, "message");
        fail(message.isEmpty() ? tr("The node did not accept the transaction") : message);
        return;
    }
    // The success signal goes out before the lists are requested again, so directly connected
    // handlers run ahead of the refresh requests.
    reply.success(this, s_resultMap(*object, reply.rule));
    reply.refresh(this);
}

namespace {

void s_refreshOrders(ZyrModuleSrvDex* m)
{
    m->requestAllOrders();
    m->refreshTradeHistory();
}

// A purchase also requests the order book, which s_refreshOrders leaves out.
void s_refreshAfterPurchase(ZyrModuleSrvDex* m)
{
    m->requestAllOrders();
    m->requestOrderBook();
    m->refreshTradeHistory();
}

}  // namespace

void ZyrModuleSrvDex::onCreateOrderResponse(const ZyrJsonValue& answer)
{
    // The signal is given as a member function pointer; std::function calls it on the module
    // passed as first argument, which emits it. The closing {} is an empty extraError.
    handleTransactionReply(answer, {"onCreateOrderResponse", "createOrder", ResultRule::FirstOrObject,
                                     &ZyrModuleSrvDex::orderCreated, s_refreshOrders, {}});
}

void ZyrModuleSrvDex::onRemoveOrderResponse(const ZyrJsonValue& answer)
{
    handleTransactionReply(answer, {"onRemoveOrderResponse", "removeOrder", ResultRule::FirstOrObject,
                                     &ZyrModuleSrvDex::orderRemoved, s_refreshOrders, {}});
}

void ZyrModuleSrvDex::onUpdateOrderResponse(const ZyrJsonValue& answer)
{
    // ObjectOnly hands "result" straight to s_map, without the step that takes the first element
    // of an array.
    handleTransactionReply(answer, {"onUpdateOrderResponse", "updateOrder", ResultRule::ObjectOnly,
                                     &ZyrModuleSrvDex::orderUpdated, s_refreshOrders, {}});
}

void ZyrModuleSrvDex::onPurchaseResponse(const ZyrJsonValue& answer)
{
    handleTransactionReply(answer, {"onPurchaseResponse", "purchase", ResultRule::FirstOrObject,
                                     &ZyrModuleSrvDex::purchaseCompleted, s_refreshAfterPurchase, {}});
}

void ZyrModuleSrvDex::onPurchaseMultiResponse(const ZyrJsonValue& answer)
{
    // purchaseCompleted is shared by the three purchase slots, so a listener cannot tell from the
    // signal's name which of them ran.
    handleTransactionReply(answer, {"onPurchaseMultiResponse", "purchaseMulti", ResultRule::ObjectOnly,
                                     &ZyrModuleSrvDex::purchaseCompleted, s_refreshAfterPurchase, {}});
}

void ZyrModuleSrvDex::onPurchaseAutoResponse(const ZyrJsonValue& answer)
{
    handleTransactionReply(answer, {"onPurchaseAutoResponse", "purchaseAuto", ResultRule::FirstOrObject,
                                     &ZyrModuleSrvDex::purchaseCompleted, s_refreshAfterPurchase, {}});
}

void ZyrModuleSrvDex::onCancelAllResponse(const ZyrJsonValue& answer)
{
    // Needs its own rule because the count and the hash sit at different depths of the reply.
    handleTransactionReply(answer, {"onCancelAllResponse", "cancelAll", ResultRule::CancelAll,
                                     &ZyrModuleSrvDex::cancelAllCompleted, s_refreshOrders, {}});
}

void ZyrModuleSrvDex::onMigrateOrderResponse(const ZyrJsonValue& answer)
{
    // Lambdas are used where one reply raises two signals. Both carry the same map, and handlers
    // of either one run before the refresh.
    handleTransactionReply(answer,
                           {"onMigrateOrderResponse", "migrateOrder", ResultRule::Migrate,
                            [](ZyrModuleSrvDex* m, const QVariantMap& r) {
                                emit m->orderMigrated(r);
                                emit m->migrateOrderCompleted(r);
                            },
                            [](ZyrModuleSrvDex* m) {
                                m->requestAllOrders();
                                // Asks again for the owner held in m_migrationOwnerAddress, so the
                                // migration list follows the owner last set there and not the
                                // wallet of this transaction.
                                m->requestMigrationOrders(m->m_migrationOwnerAddress);
                                m->refreshTradeHistory();
                            },
                            &ZyrModuleSrvDex::migrateOrderError});
}

void ZyrModuleSrvDex::onCancelXchangeOrderResponse(const ZyrJsonValue& answer)
{
    // Built like the migrate reply: two success signals with one map, a refresh that includes the
    // migration list and an extra error signal of its own.
    handleTransactionReply(answer,
                           {"onCancelXchangeOrderResponse", "cancelXchangeOrder", ResultRule::FirstOrObject,
                            [](ZyrModuleSrvDex* m, const QVariantMap& r) {
                                emit m->xchangeOrderCancelled(r);
                                emit m->cancelXchangeOrderCompleted(r);
                            },
                            [](ZyrModuleSrvDex* m) {
                                m->requestMigrationOrders(m->m_migrationOwnerAddress);
                                m->requestAllOrders();
                                m->refreshTradeHistory();
                            },
                            &ZyrModuleSrvDex::cancelXchangeOrderError});
}

void ZyrModuleSrvDex::onFindMatchesResponse(const ZyrJsonValue& answer)
{
    qDebug().noquote() << "[ZyrModuleSrvDex] onFindMatchesResponse:" << s_logExcerpt(answer);
    // Taken and cleared before the first exit, so each path below reports the hash of the request
    // and leaves none behind.
    const QString hash = m_pendingMatchesHash;
    m_pendingMatchesHash.clear();
    if (!ZyrSrvDexReplies::hasAnswer(answer)) {
        qWarning() << "[ZyrModuleSrvDex] Empty find_matches response";
        emit findMatchesCompleted(hash, {});
        return;
    }
    const ZyrJsonObject object = answer.toObject();
    QVariantList matches;
    // A reply without "result" or without "matches" ends in an empty list; this slot raises no
    // transactionError.
    if (object.contains("result")) {
        const ZyrJsonObject data = s_firstOrObject(object.value("result"));
        if (data.contains("matches"))
            matches = ZyrJsonReading::variant(ZyrJsonValue(data.value("matches").toArray())).toList();
    }
    qDebug() << "[ZyrModuleSrvDex] findMatches completed, matches count:" << matches.size();
    emit findMatchesCompleted(hash, matches);
}

// --- previews -----------------------------------------------------------------------------

void ZyrModuleSrvDex::requestSlippage(const QString& pair, const QString& value, const QString& side,
                                      const QString& unit)
{
    // The shared parameters are listed by hand, since a preview has no use for the data path that
    // operationParams adds.
    const QVariantMap p{{QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()},
                        {QStringLiteral("network"), network()},
                        {QStringLiteral("pair"), pair},
                        {QStringLiteral("value"), value},
                        {QStringLiteral("side"), side},
                        {QStringLiteral("unit"), unit}};
    runUI(QString(ZyrCommandName::kGetSrvDexSlippage), p, &ZyrModuleSrvDex::onSlippageResponse);
}

void ZyrModuleSrvDex::onSlippageResponse(const ZyrJsonValue& answer)
{
    // With no answer the empty map tells the screen there is no figure, and the model keeps the
    // row it had.
    if (!ZyrSrvDexReplies::hasAnswer(answer)) {
        emit slippageCalculated({});
        return;
    }
    const ZyrSrvDexPreviews::Slippage slippage = ZyrSrvDexPreviews::readSlippage(answer);
    // The cast is unchecked, so m_slippageModel has to be created as a ZyrSrvDexSlippageModel. The
    // model is updated before the signal, so handlers find the new row in place.
    static_cast<ZyrSrvDexSlippageModel*>(m_slippageModel)->updateModel({slippage.row});
    emit slippageCalculated(slippage.map);
}

// Previews purchaseAuto without going through sendTransaction. It requires the same four values,
// but missing input gives an empty result map and not transactionError.
void ZyrModuleSrvDex::requestPurchaseAutoDryRun(const QString& wallet, const QString& tokenSell,
                                                const QString& tokenBuy, const QString& value, const QString& fee,
                                                const QString& unit, const QString& minRate, bool leftoverEnabled,
                                                const QString& leftoverRate)
{
    if (wallet.isEmpty() || tokenSell.isEmpty() || tokenBuy.isEmpty() || value.isEmpty()) {
        emit purchaseAutoDryRunCalculated({});
        return;
    }
    // Kept for the reply, which is read with the pair it was asked for; each valid request
    // overwrites them.
    m_dryRunTokenSell = tokenSell;
    m_dryRunTokenBuy = tokenBuy;
    QVariantMap p{{QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()},
                  {QStringLiteral("network"), network()},
                  {QStringLiteral("wallet"), wallet},
                  {QStringLiteral("token_sell"), tokenSell},
                  {QStringLiteral("token_buy"), tokenBuy},
                  {QStringLiteral("value"), value}};
    const CommonWallet::WalletInfo info = getWalletInfo(wallet);
    QString address = info.networks.value(network()).address;
    // Without an address for the current network the first one stored for the wallet is used. The
    // isEmpty test is needed because first() must not be called on an empty map. If no address is
    // found, "wallet_address" is left out.
    if (address.isEmpty() && !info.networks.isEmpty())
        address = info.networks.first().address;
    s_insertIf(p, "wallet_address", address);
    s_insertIf(p, "fee", fee);
    s_insertIf(p, "unit", unit);
    s_insertIf(p, "min_rate", minRate);
    s_insertLeftover(p, leftoverEnabled, leftoverRate);
    runUI(QString(ZyrCommandName::kGetSrvDexPurchaseAutoDryRun), p, &ZyrModuleSrvDex::onPurchaseAutoDryRunResponse);
}

void ZyrModuleSrvDex::onPurchaseAutoDryRunResponse(const ZyrJsonValue& answer)
{
    QVariantMap map = ZyrSrvDexPreviews::readDryRun(answer, m_dryRunTokenSell, m_dryRunTokenBuy);
    if (map.contains(QStringLiteral("error"))) {
        const QString text = map.value(QStringLiteral("error")).toString();
        // The text is looked up at run time, so it is translated only if the catalogue has an
        // entry under this very text; otherwise tr returns it unchanged.
        map.insert(QStringLiteral("error"), tr(text.toUtf8().constData()));
    }
    // The pair is dropped once a reply brings "actualBuy"; after a reply without it the pair stays
    // stored.
    if (map.contains(QStringLiteral("actualBuy"))) {
        m_dryRunTokenSell.clear();
        m_dryRunTokenBuy.clear();
    }
    emit purchaseAutoDryRunCalculated(map);
}

// --- arithmetic ---------------------------------------------------------------------------

QString ZyrModuleSrvDex::invertPrice(const QString& price) const
{
    // This and the four methods below pass texts straight to ZyrSrvDexNumbers, which lets the
    // screen calculate without turning amounts into floating point in this class. They use no
    // module state.
    return ZyrSrvDexNumbers::invertPrice(price);
}

QString ZyrModuleSrvDex::calculateTotal(const QString& price, const QString& amount) const
{
    return ZyrSrvDexNumbers::calculateTotal(price, amount);
}

// Takes the total first and the price second, the reverse of calculateTotal, which starts with the
// price; both are plain texts, so swapped arguments still compile.
QString ZyrModuleSrvDex::calculateAmount(const QString& total, const QString& price) const
{
    return ZyrSrvDexNumbers::calculateAmount(total, price);
}

bool ZyrModuleSrvDex::isValidNumber(const QString& value) const
{
    return ZyrSrvDexNumbers::isValidNumber(value);
}

QString ZyrModuleSrvDex::stringDivideBy100(const QString& value) const
{
    return ZyrSrvDexNumbers::stringDivideBy100(value);
}
