// The chart page's event batches read into events: a batch is a JSON array of objects whose
// "t" names the event ("crosshairClear", "crosshair", "range", "needOlder"). The batch is
// outside input: over kMaxBatchBytes or not a JSON array it is refused, and elements that are
// not objects or name no event are counted as unknown. Plain functions; any thread.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace ZyrDexChartEvents {

constexpr qsizetype kMaxBatchBytes = 64 * 1024;

struct Event {
    enum class Type { CrosshairClear, Crosshair, Range, NeedOlder };
    Type type = Type::CrosshairClear;
    QVariantMap candle;  // Crosshair: open, high, low, close, volume (doubles) and isGreen
    double from = 0;     // Range: the visible logical bar range
    double to = 0;
};

struct Batch {
    QString refused;  // why the whole batch was refused; empty when it was read
    QList<Event> events;
    int unknown = 0;  // elements that named no event
};

// "" and "[]" give an empty batch without a refusal.
Batch read(const QString& json);

}  // namespace ZyrDexChartEvents
