#include "app/ui/tokens/zyr_token_reply_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ZyrTokenReply {

bool read(const QByteArray& reply, int* skipped)
{
    const QJsonDocument doc = QJsonDocument::fromJson(reply);
    const QJsonValue result = doc.object().value(QStringLiteral("result"));
    if (!result.isArray())
        return false;
    int bad = 0;
    for (const QJsonValue& network : result.toArray()) {
        if (!network.isObject()) {
            ++bad;
            continue;
        }
        const QJsonValue tokens = network.toObject().value(QStringLiteral("tokens"));
        if (tokens.isArray()) {
            for (const QJsonValue& token : tokens.toArray())
                bad += token.isObject() ? 0 : 1;
        } else if (!tokens.isUndefined()) {
            ++bad;
        }
    }
    if (skipped)
        *skipped = bad;
    return true;
}

}  // namespace ZyrTokenReply
