/*
 * Turns a DEX history answer into trade records, reading malformed fields as zero or empty text
 * rather than failing the reply. The text overload checks the size, parses and hands the value to
 * the other overload, which unwraps the container and walks its "trades". The functions share no
 * state, so calls need no order.
 */
#include "app/ui/srv_dex/zyr_srv_dex_trade_reader.h"

#include "app/json/json_document.h"
#include "app/ui/common/zyr_json_reading.h"

#include <cmath>

namespace {

qint64 s_int64(const ZyrJsonValue& v)
{
    if (v.isString()) {
        bool ok = false;
        // Whole-number text is read as an integer first, because a double cannot hold every
        // integer above 2^53. Text such as "1700000000.9" fails here, goes through number() and is
        // cut to 1700000000.
        const qint64 n = QString::fromStdString(v.toString()).trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    const double d = ZyrSrvDexTradeReader::number(v);
    // The bound lies just under 2^63 (about 9.223e18), since casting a double outside the qint64
    // range is undefined.
    return std::fabs(d) < 9.2e18 ? static_cast<qint64>(d) : 0;
}

} // namespace

double ZyrSrvDexTradeReader::number(const ZyrJsonValue& v)
{
    double d = 0;
    if (v.isString()) {
        bool ok = false;
        d = QString::fromStdString(v.toString()).trimmed().toDouble(&ok);
        if (!ok)
            d = 0;
    } else {
        d = ZyrJsonReading::number(v);
    }
    return std::isfinite(d) ? d : 0;
}

ZyrJsonObject ZyrSrvDexTradeReader::container(const ZyrJsonObject& root)
{
    const auto& members = root.members();
    const auto it = members.find("result");
    if (it == members.end())
        return root;
    if (it->second.isArray()) {
        const ZyrJsonArray* list = it->second.arrayPtr();
        return list->isEmpty() ? ZyrJsonObject{} : list->elements().front().toObject();
    }
    return it->second.toObject();
}

ZyrJsonValue ZyrSrvDexTradeReader::parse(const QByteArray& json)
{
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(json.constData(), static_cast<size_t>(json.size()));
    // Only an object or an array is a reply; other JSON reads as no reply.
    return doc.isObject() || doc.isArray() ? doc.root() : ZyrJsonValue();
}

ZyrSrvDexTradeReader::Status ZyrSrvDexTradeReader::read(const QByteArray& json, QList<ZyrSrvDexTradeItem>& trades,
                                                        QString* pair)
{
    // Checked before parsing, so an oversized text costs no parse; the outputs are emptied here
    // because the other overload is not reached.
    if (json.size() > kMaxReplyBytes) {
        trades.clear();
        if (pair)
            pair->clear();
        return TooLarge;
    }
    return read(parse(json), trades, pair);
}

ZyrSrvDexTradeReader::Status ZyrSrvDexTradeReader::read(const ZyrJsonValue& answer, QList<ZyrSrvDexTradeItem>& trades,
                                                        QString* pair)
{
    trades.clear();
    if (pair)
        pair->clear();
    if (!answer.isObject() && !answer.isArray())
        return NotJson;
    const ZyrJsonObject c = container(answer.toObject());
    if (pair)
        *pair = ZyrJsonReading::text(c, "pair");
    const ZyrJsonValue listValue = c.value("trades");
    const ZyrJsonArray* list = listValue.arrayPtr();
    // A missing or non-array "trades" still gives Ok with an empty list, and pair is already
    // filled by then.
    if (!list)
        return Ok;
    trades.reserve(list->size());
    for (const ZyrJsonValue& element : list->elements()) {
        const ZyrJsonObject* o = element.objectPtr();
        if (!o)
            continue;
        ZyrSrvDexTradeItem t;
        t.txHash = ZyrJsonReading::text(*o, "tx_hash");
        t.ts = s_int64(o->value("ts"));
        t.tsStr = ZyrJsonReading::text(*o, "ts_str");
        const ZyrJsonValue price = o->value("price");
        t.price = number(price);
        // Sent text is kept as it came, even where price reads as 0; a JSON number 0.5 becomes
        // "0.500000000000000000".
        t.priceText = price.isString() ? QString::fromStdString(price.toString()) : QString::number(t.price, 'f', 18);
        t.base = number(o->value("base"));
        t.quote = number(o->value("quote"));
        t.prevTail = ZyrJsonReading::text(*o, "prev_tail");
        t.type = ZyrJsonReading::text(*o, "type");
        trades.append(std::move(t));
    }
    return Ok;
}
