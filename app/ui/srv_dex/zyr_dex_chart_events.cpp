// The chart page's event batches; see zyr_dex_chart_events.h.
#include "app/ui/srv_dex/zyr_dex_chart_events.h"

#include "app/core/zyr_json_parses.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A missing key or a value of another type, such as the text "1.5", reads as 0 and does not reject
// the event.
double s_number(const QJsonObject& event, const char* key)
{
    const QJsonValue value = event.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : 0.0;
}

}  // namespace

namespace ZyrDexChartEvents {

Batch read(const QString& json)
{
    Batch batch;
    // Empty text is not a JSON array, so without this test it would be reported as a refusal.
    if (json.isEmpty() || json == QLatin1String("[]"))
        return batch;
    const QByteArray bytes = json.toUtf8();
    // The limit counts UTF-8 bytes, not characters, and is checked before parsing so that an
    // oversized text does not reach the parser.
    if (bytes.size() > kMaxBatchBytes) {
        batch.refused = QStringLiteral("too large (%1 bytes)").arg(bytes.size());
        return batch;
    }
    QJsonParseError error;
    const QJsonDocument doc = Zyr::JsonParses::fromQtJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        batch.refused = QStringLiteral("not a JSON array");
        return batch;
    }
    for (const QJsonValue& value : doc.array()) {
        // An element that is not an object becomes an empty one here; its "t" is then empty and it
        // ends in the unknown count.
        const QJsonObject object = value.toObject();
        const QString type = object.value(QStringLiteral("t")).toString();
        Event event;
        if (type == QLatin1String("crosshairClear")) {
            event.type = Event::Type::CrosshairClear;
        } else if (type == QLatin1String("crosshair")) {
            event.type = Event::Type::Crosshair;
            // The five keys are inserted even when the page left them out, so receivers can read
            // them without a check.
            for (const char* key : {"open", "high", "low", "close", "volume"})
                event.candle.insert(QLatin1String(key), s_number(object, key));
            event.candle.insert(QStringLiteral("isGreen"), object.value(QStringLiteral("isGreen")).toBool(false));
        } else if (type == QLatin1String("range")) {
            event.type = Event::Type::Range;
            event.from = s_number(object, "from");
            event.to = s_number(object, "to");
        } else if (type == QLatin1String("needOlder")) {
            event.type = Event::Type::NeedOlder;
        } else {
            ++batch.unknown;
            // Skips the append, as the untouched event would otherwise pass for a CrosshairClear.
            continue;
        }
        batch.events.append(event);
    }
    return batch;
}

}  // namespace ZyrDexChartEvents
