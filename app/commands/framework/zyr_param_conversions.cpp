/*
 * Copies command parameters member by member between Qt variants, JSON values and string maps.
 * Each public map conversion first notes itself through s_counted, then builds a new container and
 * leaves its input unchanged. Nested variant maps go through the uncounted s_jsonObject, so a
 * whole tree counts once. The directions are not mirror images: a list becomes a JSON array, but
 * an array comes back as a QByteArray of text.
 */
#include "app/commands/framework/zyr_param_conversions.h"

#include "app/json/json_document.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace Zyr {

namespace {

void s_counted()
{
    noteMapConversion();
}

// Declared ahead because toJsonValue and s_jsonObject call each other to walk nested maps.
ZyrJsonObject s_jsonObject(const QVariantMap& map);

}  // namespace

ZyrJsonValue toJsonValue(const QVariant& value)
{
    if (value.isNull() || !value.metaType().isValid())
        return ZyrJsonValue();
    // Chooses by the stored type, not by what the text looks like: the QString "5" stays a JSON
    // string, while the int 5 becomes a JSON integer.
    switch (value.metaType().id()) {
    case QMetaType::Bool: return ZyrJsonValue(value.toBool());
    case QMetaType::Int: return ZyrJsonValue(static_cast<long long>(value.toInt()));
    case QMetaType::LongLong: return ZyrJsonValue(static_cast<long long>(value.toLongLong()));
    case QMetaType::Double: return ZyrJsonValue(value.toDouble());
    // Calling toJsonObject here instead would add one to the count for every nested map.
    case QMetaType::QVariantMap: return ZyrJsonValue(s_jsonObject(value.toMap()));
    case QMetaType::QVariantList: {
        ZyrJsonArray array;
        for (const QVariant& element : value.toList())
            array.append(toJsonValue(element));
        return ZyrJsonValue(std::move(array));
    }
    case QMetaType::QStringList: {
        ZyrJsonArray array;
        for (const QString& element : value.toStringList())
            array.append(ZyrJsonValue(element.toUtf8().toStdString()));
        return ZyrJsonValue(std::move(array));
    }
    // QString itself is handled here, along with the types that have no case of their own.
    default: return ZyrJsonValue(value.toString().toUtf8().toStdString());
    }
}

namespace {

ZyrJsonObject s_jsonObject(const QVariantMap& map)
{
    ZyrJsonObject object;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        object.insert(it.key().toUtf8().toStdString(), toJsonValue(it.value()));
    return object;
}

}  // namespace

ZyrJsonObject toJsonObject(const QVariantMap& map)
{
    // Counted once at the entrance: a map that holds two maps adds one, not three.
    s_counted();
    return s_jsonObject(map);
}

QVariant toQVariant(const ZyrJsonValue& value)
{
    switch (value.type()) {
    case ZyrJsonValue::Bool: return QVariant(value.toBool());
    case ZyrJsonValue::Int: return QVariant(static_cast<qlonglong>(value.toInt64()));
    case ZyrJsonValue::Double: return QVariant(value.toDouble());
    case ZyrJsonValue::String: return QVariant(QString::fromStdString(value.toString()));
    case ZyrJsonValue::Object:
    // A round trip does not restore the structure: {"a":1} becomes a QByteArray, which toJsonValue
    // then turns into a string through its default case.
    case ZyrJsonValue::Array: return QVariant(QByteArray::fromStdString(ZyrJsonDocument(value).toJson(false)));
    default: return QVariant();
    }
}

QVariantMap toQVariantMap(const ZyrJsonObject& object)
{
    s_counted();
    QVariantMap map;
    // A JSON null keeps its key in the result, with an invalid variant as its value.
    for (const auto& member : object.members())
        map.insert(QString::fromStdString(member.first), toQVariant(member.second));
    return map;
}

CommandExecution::ParamMap toParamMap(const QVariantMap& map)
{
    s_counted();
    CommandExecution::ParamMap params;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        params[it.key().toUtf8().toStdString()] = it.value().toString().toUtf8().toStdString();
    return params;
}

CommandExecution::ParamMap jsonObjectToParamMap(const ZyrJsonObject& object)
{
    s_counted();
    CommandExecution::ParamMap params;
    // Types are lost here: the integer 5 becomes "5", and paramMapToJsonObject gives it back as
    // the string "5".
    for (const auto& member : object.members())
        params[member.first] = member.second.toString();
    return params;
}

ZyrJsonObject paramMapToJsonObject(const CommandExecution::ParamMap& map)
{
    s_counted();
    ZyrJsonObject object;
    for (const auto& [key, value] : map)
        object.insert(key, ZyrJsonValue(value));
    return object;
}

QVariantMap toVariantMap(const CommandExecution::ParamMap& map)
{
    s_counted();
    QVariantMap variants;
    for (const auto& entry : map)
        variants.insert(QString::fromStdString(entry.first), QVariant(QString::fromStdString(entry.second)));
    return variants;
}

}  // namespace Zyr
