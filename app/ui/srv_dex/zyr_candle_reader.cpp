#include "app/ui/srv_dex/zyr_candle_reader.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

// A number or a numeric text; 0 for anything else, for text that is not a number and for
// values that are not finite.
double s_number(const QJsonValue& v)
{
    double d = 0;
    if (v.isDouble()) {
        d = v.toDouble();
    } else if (v.isString()) {
        bool ok = false;
        d = v.toString().toDouble(&ok);
        if (!ok)
            d = 0;
    }
    return std::isfinite(d) ? d : 0;
}

// A key present with null does not fall back.
double s_jsonDouble(const QJsonObject& o, QLatin1String key, QLatin1String fallbackKey)
{
    auto it = o.constFind(key);
    if (it == o.constEnd() && fallbackKey.size() > 0)
        it = o.constFind(fallbackKey);
    return it == o.constEnd() ? 0 : s_number(*it);
}

// Positive seconds from a positive number of seconds or milliseconds; 0 when unusable.
qint64 s_secondsOf(double v)
{
    if (!(v > 0))
        return 0;
    if (v > 1e12)
        v /= 1000;
    if (v >= 9.2e18) // beyond qint64: no real moment
        return 0;
    return static_cast<qint64>(v);
}

qint64 s_time(const QJsonObject& o)
{
    QJsonValue v;
    for (QLatin1String key : {QLatin1String("ts"), QLatin1String("time"), QLatin1String("timestamp"), QLatin1String("t")}) {
        auto it = o.constFind(key);
        if (it != o.constEnd()) {
            v = *it;
            break;
        }
    }
    if (v.isString()) {
        const QString s = v.toString().trimmed();
        if (s.contains(QLatin1Char('T')) || s.contains(QLatin1Char('-'))) {
            QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
            if (dt.isValid()) {
                if (dt.timeSpec() == Qt::LocalTime)
                    dt.setTimeZone(QTimeZone::utc());
                const qint64 secs = dt.toSecsSinceEpoch();
                if (secs != 0)
                    return secs;
            }
        }
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok && std::isfinite(d) ? s_secondsOf(d) : 0;
    }
    return v.isDouble() ? s_secondsOf(s_number(v)) : 0;
}

} // namespace

QList<ZyrCandleData> ZyrCandleReader::parseOhlcArray(const QJsonArray& array)
{
    QList<ZyrCandleData> out;
    out.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            continue;
        const QJsonObject o = element.toObject();
        const double open = s_jsonDouble(o, QLatin1String("open"), QLatin1String("o"));
        const double high = s_jsonDouble(o, QLatin1String("high"), QLatin1String("h"));
        const double low = s_jsonDouble(o, QLatin1String("low"), QLatin1String("l"));
        const double close = s_jsonDouble(o, QLatin1String("close"), QLatin1String("c"));
        if (open <= 0 && high <= 0 && low <= 0 && close <= 0)
            continue;
        const qint64 time = s_time(o);
        if (time <= 0)
            continue;

        double volume = s_jsonDouble(o, QLatin1String("volume_base"), QLatin1String("base_volume"));
        const double base = s_jsonDouble(o, QLatin1String("base"), QLatin1String("base_amount"));
        if (!(volume > 0)) {
            const double quote = s_jsonDouble(o, QLatin1String("volume_quote"), QLatin1String("quote_volume"));
            if (base > 0)
                volume = base;
            else if (quote > 0)
                volume = close > 0 ? quote / close : open > 0 ? quote / open : 0;
            else
                volume = base;
        }

        ZyrCandleData c;
        c.time = time;
        c.open = open > 0 ? open : close;
        c.high = high > 0 ? high : close;
        c.low = low > 0 ? low : close;
        c.close = close > 0 ? close : open;
        c.volume = volume;
        out.append(c);
    }
    std::sort(out.begin(), out.end(), [](const ZyrCandleData& a, const ZyrCandleData& b) { return a.time < b.time; });
    return out;
}

QJsonArray ZyrCandleReader::ohlcArrayOfReply(const QByteArray& json, bool* ok)
{
    if (ok)
        *ok = false;
    if (json.size() > kMaxReplyBytes) {
        qWarning() << "[CandleEngine] History reply refused:" << json.size() << "bytes, more than" << kMaxReplyBytes;
        return {};
    }
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (doc.isArray()) {
        if (ok)
            *ok = true;
        return doc.array();
    }
    const QJsonObject root = doc.object();
    const QJsonValue result = root.value(QLatin1String("result"));
    QJsonObject container;
    if (result.isArray()) {
        const QJsonArray list = result.toArray();
        const QJsonObject first = list.isEmpty() ? QJsonObject{} : list.first().toObject();
        if (!first.contains(QLatin1String("ohlc")) && !first.contains(QLatin1String("candles"))) {
            if (ok)
                *ok = true;
            return list;
        }
        container = first;
    } else if (result.isObject()) {
        container = result.toObject();
    } else if (result.isUndefined()) {
        container = root;
    }
    for (QLatin1String key : {QLatin1String("ohlc"), QLatin1String("candles")}) {
        const QJsonValue v = container.value(key);
        if (v.isArray()) {
            if (ok)
                *ok = true;
            return v.toArray();
        }
    }
    return {};
}
