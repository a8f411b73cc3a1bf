// The DEX module's reply readers; see zyr_srv_dex_replies.h.
#include "app/ui/srv_dex/zyr_srv_dex_replies.h"

#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_json_reading.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Looks the text up by its exact English wording in the "ZyrModuleSrvDex" context. Rewording a
// source string here therefore drops its translation until the catalogue has the new wording, and
// the English text is shown instead.
QString s_tr(const char* text)
{
    return QCoreApplication::translate("ZyrModuleSrvDex", text);
}

ZyrJsonArray s_arrayOf(const ZyrJsonValue& value)
{
    return value.toArray();
}

}  // namespace

int ZyrSrvDexReplies::int32Of(const ZyrJsonValue& value)
{
    if (!ZyrJsonReading::isNumber(value))
        return 0;
    // The negated range test below also refuses NaN, which fails both comparisons. 33.0 gives 33,
    // 33.5 gives 0.
    const double d = value.toDouble();
    // Range first: converting a double outside int's range is undefined.
    if (!(d >= -2147483648.0 && d <= 2147483647.0) || d != static_cast<double>(static_cast<int>(d)))
        return 0;
    return static_cast<int>(d);
}

ZyrJsonValue ZyrSrvDexReplies::answerOf(const ZyrCommandResult& result)
{
    // Only a failure that brought no answer is turned into an error object. A failed command that
    // did answer falls through, so the error the answer itself carries is what the caller reads.
    if (result.answer.isNull() && !result.ok) {
        ZyrJsonObject refusal;
        refusal.insert("error", ZyrJsonValue(result.message.toStdString()));
        refusal.insert("errorCode", ZyrJsonValue(result.errorCode));
        return ZyrJsonValue(std::move(refusal));
    }
    // A text answer that held JSON other than an object: its data is that JSON.
    if (result.answer.isString() && result.ok && result.data != result.answer)
        return result.data;
    return result.answer;
}

bool ZyrSrvDexReplies::hasAnswer(const ZyrJsonValue& answer)
{
    return !answer.isNull() && !(answer.isString() && answer.toString().empty());
}

QString ZyrSrvDexReplies::checkResponseErrors(const ZyrJsonValue& answer)
{
    const ZyrJsonObject* object = answer.objectPtr();
    return object ? checkResponseErrors(*object) : QString();
}

// Tries "error" first, then the first entry of "errors" in the first element of "result". An
// "error" that yields no message, such as a bare number or an object without one, does not end the
// search.
QString ZyrSrvDexReplies::checkResponseErrors(const ZyrJsonObject& object)
{
    const ZyrJsonValue error = object.value("error");
    if (!error.isNull()) {
        QString message;
        int code = 0;
        if (error.isString()) {
            message = QString::fromStdString(error.toString());
        } else if (error.isObject()) {
            const ZyrJsonObject e = error.toObject();
            message = ZyrJsonReading::text(e, "message");
            code = ZyrSrvDexReplies::int32Of(e.value("code"));
        }
        if (!message.isEmpty()) {
            // A code given in the object wins; otherwise one is sought in the text, so "Error 7:
            // nothing found" gives 7. Digits too large for an int leave the code at 0, and the
            // wording alone decides.
            if (code == 0) {
                static const QRegularExpression pattern(QStringLiteral("error\\s+(\\d+)\\s*:"),
                                                        QRegularExpression::CaseInsensitiveOption);
                const QRegularExpressionMatch match = pattern.match(message);
                if (match.hasMatch()) {
                    bool ok = false;
                    const int parsed = match.captured(1).toInt(&ok);
                    code = ok ? parsed : 0;
                }
            }
            return humanizeErrorMessage(code, message);
        }
    }
    const ZyrJsonArray result = s_arrayOf(object.value("result"));
    if (!result.isEmpty()) {
        const ZyrJsonObject first = result.at(0).toObject();
        const ZyrJsonArray errors = s_arrayOf(first.value("errors"));
        if (!errors.isEmpty()) {
            const ZyrJsonObject e = errors.at(0).toObject();
            const QString message = ZyrJsonReading::text(e, "message");
            if (!message.isEmpty())
                return humanizeErrorMessage(ZyrSrvDexReplies::int32Of(e.value("code")), message);
        }
    }
    return {};
}

// Positive codes listed here decide alone. The codes -1 to -3 decide only when the wording agrees;
// otherwise they break out to the phrase tests that serve every other code. A message that nothing
// matches is returned unchanged and untranslated.
QString ZyrSrvDexReplies::humanizeErrorMessage(int code, const QString& message)
{
    const auto has = [&message](const char* part) {
        return message.contains(QLatin1String(part), Qt::CaseInsensitive);
    };
    static const char* const kZeroPrice = "Price cannot be zero. Please set a valid price for your order.";
    static const char* const kNoMatch =
        "No matching orders available for this trading pair. Try placing a limit order instead.";
    static const char* const kFunds = "Insufficient funds for this operation.";
    static const char* const kNotFound = "Order not found. It may have been cancelled or already filled.";
    switch (code) {
    case 5: return s_tr(kZeroPrice);
    case 7: return s_tr(kNoMatch);
    case 8: return s_tr("Cannot purchase your own order. You can only cancel it.");
    case 10: return s_tr(kFunds);
    case -1:
        if (has("not enough") || has("insufficient"))
            return s_tr(kFunds);
        break;
    case -2:
        if (has("order not found"))
            return s_tr(kNotFound);
        break;
    case -3:
        // Must come before the general test for the same phrase below, which gives the
        // locked-wallet text for any other code.
        if (has("wallet open failed"))
            return s_tr("Wallet open failed");
        break;
    default: break;
    }
    if (has("wallet open failed"))
        return s_tr("Wallet is locked. Please unlock your wallet with password first.");
    if (has("not enough") || has("insufficient"))
        return s_tr(kFunds);
    if (has("order not found"))
        return s_tr(kNotFound);
    if (has("rate is zero"))
        return s_tr(kZeroPrice);
    if (has("no matching orders"))
        return s_tr(kNoMatch);
    // The order of the phrase tests matters: "Order not found on this network" has already been
    // answered as a missing order, and only other messages with both phrases reach this one.
    if (has("network") && has("not found"))
        return s_tr("Network not available. Please check your connection.");
    if (has("timeout"))
        return s_tr("Operation timed out. Please try again.");
    return message;
}

// Looks in fixed places: the answer itself, "ohlc", "result", then "data". The first usable place
// ends the search, so an object under "result" without candles does not lead on to "data", while a
// text or number there does.
ZyrJsonArray ZyrSrvDexReplies::extractOhlcArray(const ZyrJsonValue& answer)
{
    if (answer.isArray())
        return answer.toArray();
    const ZyrJsonObject* object = answer.objectPtr();
    if (!object)
        return {};
    const char* const ohlc = "ohlc";
    if (object->contains(ohlc))
        return s_arrayOf(object->value(ohlc));
    if (object->contains("result")) {
        const ZyrJsonValue result = object->value("result");
        if (result.isArray()) {
            // Takes the candles of the first element that has an "ohlc" key. If none has one, the
            // elements are taken to be the candles and the whole array is returned.
            for (const ZyrJsonValue& item : result.arrayPtr()->elements()) {
                if (item.isObject() && item.objectPtr()->contains(ohlc))
                    return s_arrayOf(item.objectPtr()->value(ohlc));
            }
            return result.toArray();
        }
        if (result.isObject())
            return s_arrayOf(result.objectPtr()->value(ohlc));
    }
    if (object->contains("data")) {
        const ZyrJsonValue data = object->value("data");
        if (data.isArray())
            return data.toArray();
        if (data.isObject())
            return s_arrayOf(data.objectPtr()->value(ohlc));
    }
    return {};
}
