// Small readers of the application's JSON values for screen code that shows them with Qt
// texts: a number of either kind, a member's text as a QString, a value as the nested
// variants QML reads. The value model keeps whole
// numbers and fractions apart; a screen reading a node's number takes either. Plain inline
// functions of their arguments; any thread.
#pragma once

#include "app/json/json_value.h"
#include "app/json/json_variant.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace ZyrJsonReading {

// A number of either kind (a whole number or a fraction).
inline bool isNumber(const ZyrJsonValue& value)
{
    return value.isInt() || value.isDouble();
}

// The number as a double; `fallback` for any other kind (a flag or a text included).
inline double number(const ZyrJsonValue& value, double fallback = 0.0)
{
    return isNumber(value) ? value.toDouble() : fallback;
}

// A text as a QString (UTF-8); empty for any other kind.
// Read in place: neither the value nor its text is copied on the way (a list of many objects
// reads each member once).
inline QString text(const ZyrJsonValue& value)
{
    const std::string* s = value.stringPtr();
    return s ? QString::fromUtf8(s->data(), qsizetype(s->size())) : QString();
}

inline QString text(const ZyrJsonObject& object, const char* key)
{
    const ZyrJsonObject::Members& members = object.members();
    const auto it = members.find(key);
    return it == members.end() ? QString() : text(it->second);
}

// A flag; false for any other kind.
inline bool flag(const ZyrJsonValue& value)
{
    return value.isBool() && value.toBool();
}

// The value as QML reads it: objects as QVariantMap, arrays as QVariantList (all the way
// down), whole numbers as qlonglong, null as an invalid variant.
inline QVariant variant(const ZyrJsonValue& value)
{
    return Zyr::toNestedQVariant(value);
}

inline QVariantMap variantMap(const ZyrJsonObject& object)
{
    return Zyr::toNestedQVariantMap(object);
}

}  // namespace ZyrJsonReading
