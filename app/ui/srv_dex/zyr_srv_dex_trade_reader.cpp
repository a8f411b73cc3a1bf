#include "app/ui/srv_dex/zyr_srv_dex_trade_reader.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

qint64 s_int64(const QJsonValue& v)
{
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    const double d = ZyrSrvDexTradeReader::number(v);
    return std::fabs(d) < 9.2e18 ? static_cast<qint64>(d) : 0;
}

} // namespace

double ZyrSrvDexTradeReader::number(const QJsonValue& v)
{
    double d = 0;
    if (v.isString()) {
        bool ok = false;
        d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            d = 0;
    } else {
        d = v.toDouble();
    }
    return std::isfinite(d) ? d : 0;
}

QJsonObject ZyrSrvDexTradeReader::container(const QJsonObject& root)
{
    const auto it = root.constFind(QLatin1String("result"));
    if (it == root.constEnd())
        return root;
    if (it->isArray()) {
        const QJsonArray list = it->toArray();
        return list.isEmpty() ? QJsonObject{} : list.first().toObject();
    }
    return it->toObject();
}

ZyrSrvDexTradeReader::Status ZyrSrvDexTradeReader::read(const QByteArray& json, QList<ZyrSrvDexTradeItem>& trades,
                                                        QString* pair)
{
    trades.clear();
    if (pair)
        pair->clear();
    if (json.size() > kMaxReplyBytes)
        return TooLarge;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (doc.isNull())
        return NotJson;
    const QJsonObject c = container(doc.object());
    if (pair)
        *pair = c.value(QLatin1String("pair")).toString();
    const QJsonArray list = c.value(QLatin1String("trades")).toArray();
    trades.reserve(list.size());
    for (const QJsonValue& element : list) {
        if (!element.isObject())
            continue;
        const QJsonObject o = element.toObject();
        ZyrSrvDexTradeItem t;
        t.txHash = o.value(QLatin1String("tx_hash")).toString();
        t.ts = s_int64(o.value(QLatin1String("ts")));
        t.tsStr = o.value(QLatin1String("ts_str")).toString();
        const QJsonValue price = o.value(QLatin1String("price"));
        t.price = number(price);
        t.priceText = price.isString() ? price.toString() : QString::number(t.price, 'f', 18);
        t.base = number(o.value(QLatin1String("base")));
        t.quote = number(o.value(QLatin1String("quote")));
        t.prevTail = o.value(QLatin1String("prev_tail")).toString();
        t.type = o.value(QLatin1String("type")).toString();
        trades.append(std::move(t));
    }
    return Ok;
}
