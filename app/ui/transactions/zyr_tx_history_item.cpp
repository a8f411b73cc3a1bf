/*
 * Turns JSON objects from the node's history or the transaction queue into row records, and gives
 * generic model code access to the record's fields by name. Both fromJson overloads only adapt
 * their JSON type: they pass a text getter and a checked queue position to s_record, which copies
 * the texts and then derives the time and the total fee. Equality and hashCode rest on the same
 * four fields and must change together.
 */
#include "app/ui/transactions/zyr_tx_history_item.h"

#include "app/json/coin.h"
#include "app/json/json_value.h"
#include "app/ui/models/zyr_generic_fields.h"

#include <QDateTime>
#include <QJsonObject>

#include <climits>

namespace {

using H = ZyrTxHistoryItem;
// These names serve access by field name and differ in places from the JSON keys below: the field
// "queue_hash" is read from "queueHash", and "wallet_addr" from "walletAddress".
constexpr ZyrField<H> s_fields[] = {
    zyrField<&H::tx_status>("tx_status"),
    zyrField<&H::tx_hash>("tx_hash"),
    zyrField<&H::atom>("atom"),
    zyrField<&H::network>("network"),
    zyrField<&H::wallet_name>("wallet_name"),
    zyrField<&H::date>("date"),
    zyrField<&H::date_to_secs>("date_to_secs"),
    zyrField<&H::time>("time"),
    zyrField<&H::address>("address"),
    zyrField<&H::status>("status"),
    zyrField<&H::token>("token"),
    zyrField<&H::direction>("direction"),
    zyrField<&H::value>("value"),
    zyrField<&H::m_value>("m_value"),
    zyrField<&H::m_token>("m_token"),
    zyrField<&H::m_direction>("m_direction"),
    zyrField<&H::fee>("fee"),
    zyrField<&H::fee_token>("fee_token"),
    zyrField<&H::fee_net>("fee_net"),
    zyrField<&H::fee_validator>("fee_validator"),
    zyrField<&H::service_fee>("service_fee"),
    zyrField<&H::service_fee_token>("service_fee_token"),
    zyrField<&H::queue_hash>("queue_hash"),
    zyrField<&H::x_value>("x_value"),
    zyrField<&H::x_token>("x_token"),
    zyrField<&H::x_direction>("x_direction"),
    zyrField<&H::wallet_addr>("wallet_addr"),
    zyrField<&H::queue_position>("queue_position"),
    zyrField<&H::failure>("failure"),
    zyrField<&H::note>("note"),
};

// The members copied as they are: JSON key -> field.
struct TextKey {
    const char* key;
    QString H::*field;
};
// JSON "fee" lands in fee_validator, because the record's own fee is a sum made in s_record.
// date_to_secs, time and queue_position are missing here since they are parsed or derived there.
const TextKey s_textKeys[] = {
    {"tx_status", &H::tx_status},   {"tx_hash", &H::tx_hash},       {"atom", &H::atom},
    {"network", &H::network},       {"wallet_name", &H::wallet_name}, {"date", &H::date},
    {"address", &H::address},       {"status", &H::status},         {"token", &H::token},
    {"direction", &H::direction},   {"value", &H::value},           {"m_value", &H::m_value},
    {"m_token", &H::m_token},       {"m_direction", &H::m_direction}, {"fee_token", &H::fee_token},
    {"fee_net", &H::fee_net},       {"fee", &H::fee_validator},     {"service_fee", &H::service_fee},
    {"service_fee_token", &H::service_fee_token}, {"queueHash", &H::queue_hash}, {"x_value", &H::x_value},
    {"x_token", &H::x_token},       {"x_direction", &H::x_direction}, {"walletAddress", &H::wallet_addr},
    {"failure", &H::failure},       {"note", &H::note},
};

Zyr::Coin s_coin(const QString& text)
{
    return Zyr::Coin(text.toStdString());
}

} // namespace

std::span<const ZyrField<ZyrTxHistoryItem>> ZyrTxHistoryItem::fieldTable()
{
    return s_fields;
}

QVariant ZyrTxHistoryItem::getFieldValue(const QString& name) const
{
    return zyrGetFieldValue(*this, name);
}

bool ZyrTxHistoryItem::setFieldValue(const QString& name, const QVariant& newValue)
{
    // Derived fields are not recomputed here: after a new fee_net or date_to_secs, the caller has
    // to set fee or time as well.
    return zyrSetFieldValue(*this, name, newValue);
}

int ZyrTxHistoryItem::getFieldCount() const
{
    return static_cast<int>(std::size(s_fields));
}

bool ZyrTxHistoryItem::operator==(const ZyrGenericItem& other) const
{
    // An item of another type gives null and compares unequal; the typed overload then does the
    // key comparison.
    const auto* o = dynamic_cast<const ZyrTxHistoryItem*>(&other);
    return o && *this == *o;
}

bool ZyrTxHistoryItem::operator==(const ZyrTxHistoryItem& other) const
{
    // A queued row that receives its transaction hash gets a different key, so a search with the
    // old record no longer matches it.
    return date_to_secs == other.date_to_secs && tx_hash == other.tx_hash && network == other.network &&
           queue_hash == other.queue_hash;
}

// The fixed seed 0 makes equal keys hash alike; XOR may let different keys collide, so a match
// still needs operator==.
quint64 ZyrTxHistoryItem::hashCode() const
{
    return quint64(qHash(tx_hash, 0)) ^ quint64(qHash(network, 0)) ^ quint64(qHash(date_to_secs, 0)) ^
           quint64(qHash(queue_hash, 0));
}

namespace {

// One record from an object of either JSON model: text(key) is the member's text (empty when
// absent or not a text), position the "queue_position" integer or -1.
template <typename TextOf>
ZyrTxHistoryItem s_record(TextOf text, int position)
{
    ZyrTxHistoryItem item;
    for (const TextKey& k : s_textKeys)
        item.*k.field = text(k.key);
    bool ok = false;
    // Text that is not a decimal number gives 0, and time then shows the epoch's local hour rather
    // than an empty text.
    const qint64 secs = text("date_to_secs").toLongLong(&ok, 10);
    item.date_to_secs = ok ? secs : 0;
    item.time = QDateTime::fromSecsSinceEpoch(item.date_to_secs).toString(QStringLiteral("hh:mm:ss"));
    item.queue_position = position;

    // Needs the texts copied above. With validator fee 0.05, network fee 0.002 and service fee 0.1
    // in the same token, the total is 0.152; with a service fee in another token it is 0.052.
    Zyr::Coin total = s_coin(item.fee_validator) + s_coin(item.fee_net);
    if (item.service_fee_token.isEmpty() || item.service_fee_token == item.fee_token)
        total += s_coin(item.service_fee);
    const std::string sum = total.toCoinsString();
    item.fee = sum.empty() ? QStringLiteral("0.0") : QString::fromStdString(sum);
    return item;
}

} // namespace

ZyrTxHistoryItem ZyrTxHistoryItem::fromJson(const QJsonObject& object)
{
    // A fractional position such as 2.5 does not equal its integer reading, so it becomes -1,
    // while 3.0 is taken as 3.
    const QJsonValue position = object.value(QLatin1String("queue_position"));
    return s_record([&object](const char* key) { return object.value(QLatin1String(key)).toString(); },
                    position.isDouble() && position.toDouble() == double(position.toInt(-1)) ? position.toInt(-1) : -1);
}

ZyrTxHistoryItem ZyrTxHistoryItem::fromJson(const ZyrJsonObject& object)
{
    const ZyrJsonValue position = object.value("queue_position");
    // The range is checked on 64 bits before narrowing: 3000000000 becomes -1 instead of a wrapped
    // int.
    const bool whole = position.isInt() ? position.toInt64() >= INT_MIN && position.toInt64() <= INT_MAX
                                        : position.isDouble() && position.toDouble() == double(position.toInt(-1));
    return s_record(
        [&object](const char* key) {
            // A number is not converted to text, so a numeric "date_to_secs" reads as empty and
            // the date becomes 0.
            const ZyrJsonValue v = object.value(key);
            return v.isString() ? QString::fromStdString(v.toString()) : QString();
        },
        whole ? position.toInt(-1) : -1);
}
