#include "app/ui/srv_dex/zyr_candle_reader.h"

#include "app/ui/common/zyr_json_reading.h"
#include "app/ui/srv_dex/zyr_srv_dex_trade_reader.h"

#include <QDateTime>
#include <QDebug>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

// A number or a numeric text; 0 for anything else, for text that is not a number and for
// values that are not finite.
double s_number(const ZyrJsonValue& v)
{
    double d = 0;
    if (ZyrJsonReading::isNumber(v)) {
        d = v.toDouble();
    } else if (v.isString()) {
        bool ok = false;
        d = QString::fromStdString(v.toString()).toDouble(&ok);
        if (!ok)
            d = 0;
    }
    return std::isfinite(d) ? d : 0;
}

// A key present with null does not fall back.
double s_jsonDouble(const ZyrJsonObject& o, const char* key, const char* fallbackKey)
{
    const ZyrJsonObject::Members& members = o.members();
    auto it = members.find(key);
    if (it == members.end() && fallbackKey)
        it = members.find(fallbackKey);
    return it == members.end() ? 0 : s_number(it->second);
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

qint64 s_time(const ZyrJsonObject& o)
{
    ZyrJsonValue v;
    for (const char* key : {"ts", "time", "timestamp", "t"}) {
        const auto it = o.members().find(key);
        if (it != o.members().end()) {
            v = it->second;
            break;
        }
    }
    if (v.isString()) {
        const QString s = QString::fromStdString(v.toString()).trimmed();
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
    return ZyrJsonReading::isNumber(v) ? s_secondsOf(s_number(v)) : 0;
}

} // namespace

QList<ZyrCandleData> ZyrCandleReader::parseOhlcArray(const ZyrJsonArray& array)
{
    QList<ZyrCandleData> out;
    out.reserve(array.size());
    for (const ZyrJsonValue& element : array.elements()) {
        if (!element.isObject())
            continue;
        const ZyrJsonObject& o = *element.objectPtr();
        const double open = s_jsonDouble(o, "open", "o");
        const double high = s_jsonDouble(o, "high", "h");
        const double low = s_jsonDouble(o, "low", "l");
        const double close = s_jsonDouble(o, "close", "c");
        if (open <= 0 && high <= 0 && low <= 0 && close <= 0)
            continue;
        const qint64 time = s_time(o);
        if (time <= 0)
            continue;

        double volume = s_jsonDouble(o, "volume_base", "base_volume");
        const double base = s_jsonDouble(o, "base", "base_amount");
        if (!(volume > 0)) {
            const double quote = s_jsonDouble(o, "volume_quote", "quote_volume");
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

ZyrJsonArray ZyrCandleReader::ohlcArrayOfReply(const QByteArray& json, bool* ok)
{
    if (ok)
        *ok = false;
    if (json.size() > kMaxReplyBytes) {
        qWarning() << "[CandleEngine] History reply refused:" << json.size() << "bytes, more than" << kMaxReplyBytes;
        return {};
    }
    return ohlcArrayOf(ZyrSrvDexTradeReader::parse(json), ok);
}

ZyrJsonArray ZyrCandleReader::ohlcArrayOf(const ZyrJsonValue& answer, bool* ok)
{
    if (ok)
        *ok = false;
    if (answer.isArray()) {
        if (ok)
            *ok = true;
        return answer.toArray();
    }
    const ZyrJsonObject root = answer.toObject();
    const auto found = root.members().find("result");
    const ZyrJsonValue result = found == root.members().end() ? ZyrJsonValue() : found->second;
    ZyrJsonObject container;
    if (result.isArray()) {
        const ZyrJsonArray list = result.toArray();
        const ZyrJsonObject first = list.at(0).toObject();
        if (!first.contains("ohlc") && !first.contains("candles")) {
            if (ok)
                *ok = true;
            return list;
        }
        container = first;
    } else if (result.isObject()) {
        container = result.toObject();
    } else if (found == root.members().end()) {
        container = root;
    }
    for (const char* key : {"ohlc", "candles"}) {
        const ZyrJsonValue v = container.value(key);
        if (v.isArray()) {
            if (ok)
                *ok = true;
            return v.toArray();
        }
    }
    return {};
}
