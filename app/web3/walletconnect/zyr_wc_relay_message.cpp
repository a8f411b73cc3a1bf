/*
 * Reads one relay text in two steps and judges the form of relay ids. A depth scan runs over the
 * raw bytes first, and only a text within the limit is parsed and copied into a plain result
 * struct. A refusal returns early with its reason in `dropped` and the other members at their
 * defaults, so callers test `dropped` first. The id check stands alone and works on the raw JSON
 * id.
 */
#include "app/web3/walletconnect/zyr_wc_relay_message.h"

#include "app/core/zyr_json_parses.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Web3 {
namespace {

// Deepest nesting of arrays and objects, strings skipped; stops past `limit`, so a
// hostile text costs one linear pass before any parsing.
int s_jsonDepth(const QByteArray& text, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character too, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // For {"a":[1]} the depth goes to 1, then 2, and 2 is returned. With a limit of 32 the
            // scan ends at the 33rd level.
            deepest = qMax(deepest, ++depth);
            if (deepest > limit)
                return deepest;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

WcRelayMessage zyrWcReadRelayMessage(const QByteArray& utf8, int maxDepth)
{
    WcRelayMessage m;
    if (s_jsonDepth(utf8, maxDepth) > maxDepth) {
        m.dropped = QStringLiteral("Dropped a relay message nested too deeply");
        return m;
    }
    QJsonParseError err;
    const QJsonDocument doc = Zyr::JsonParses::fromQtJson(utf8, &err);
    if (err.error != QJsonParseError::NoError) {
        m.dropped = QStringLiteral("Invalid JSON: ") + err.errorString();
        return m;
    }
    if (!doc.isObject()) {
        m.dropped = QStringLiteral("Dropped a relay message that is not an object");
        return m;
    }
    const QJsonObject obj = doc.object();
    m.hasId = obj.contains(QLatin1String("id"));
    m.rawId = obj.value(QLatin1String("id"));
    const double id = m.rawId.toDouble();
    // Ids of this relay stay below 2^53; anything outside the 64-bit range reads as 0.
    m.id = (id > -9.2e18 && id < 9.2e18) ? static_cast<qint64>(id) : 0;
    m.hasResult = obj.contains(QLatin1String("result"));
    m.hasError = obj.contains(QLatin1String("error"));
    if (m.hasError) {
        const QJsonObject e = obj.value(QLatin1String("error")).toObject();
        m.errorCode = e.value(QLatin1String("code")).toInt();
        // Cut to 200 characters, because this text from outside ends up in the log and in an error
        // signal.
        m.errorMessage = e.value(QLatin1String("message")).toString().left(200);
    }
    if (obj.value(QLatin1String("method")).toString() == QLatin1String("irn_subscription")) {
        m.isDelivery = true;
        const QJsonObject data =
            obj.value(QLatin1String("params")).toObject().value(QLatin1String("data")).toObject();
        m.topic = data.value(QLatin1String("topic")).toString();
        m.message = data.value(QLatin1String("message")).toString();
    }
    return m;
}

bool zyrWcIsRelayId(const QJsonValue& id)
{
    if (id.isDouble()) {
        const double value = id.toDouble();
        // The range is tested before the cast, since casting a double that does not fit is
        // undefined. 7.0 passes; 1.5 casts to 1, differs and is refused.
        return value >= 0 && value <= 9007199254740992.0 && value == static_cast<double>(static_cast<qint64>(value));
    }
    if (!id.isString())
        return false;
    const QString text = id.toString();
    if (text.isEmpty() || text.size() > 19)
        return false;
    // Compares with ASCII digits, so a sign, a space or a digit of another script is refused.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}  // namespace Web3
