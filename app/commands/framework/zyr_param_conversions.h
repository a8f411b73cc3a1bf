// Conversions between the three forms in which command parameters and results travel: the
// toolkit's variants (QML, modules, callbacks), the application's JSON model (what commands
// take and return) and the string parameter map (what node requests build command lines
// from). Stateless and reentrant; every input gives a result.
//
// Doubles: jsonObjectToParamMap writes them "%f"-style (0.1 -> "0.100000"), while a double
// that passes through toQVariant and toParamMap keeps the toolkit's shortest form ("0.1").
// Objects and arrays coming back from JSON become a QByteArray of their compact JSON text.
//
// Every call of a map conversion below (toJsonObject, toQVariantMap, toNestedQVariantMap,
// toParamMap, jsonObjectToParamMap, paramMapToJsonObject, toVariantMap) adds one to
// mapConversionCount(), whatever thread calls it; maps nested in a value are not counted
// again. A road that should carry its parameters in one form can so be held to it.
#pragma once

#include "app/commands/framework/operation_context.h"
#include "app/json/json_value.h"
#include "app/json/json_variant.h"

#include <QVariant>
#include <QVariantMap>

#include <cstdint>

namespace Zyr {

// Bool, Int, LongLong and Double keep their kind, QVariantMap becomes an object, QVariantList
// and QStringList arrays; a null or invalid variant is JSON null; every other type becomes
// the string of its text form (so UInt 5 gives "5", a QVariantHash "").
ZyrJsonValue toJsonValue(const QVariant& value);
ZyrJsonObject toJsonObject(const QVariantMap& map);
// Bool, LongLong, Double, QString; objects and arrays as a QByteArray of compact JSON; null
// as an invalid variant.
QVariant toQVariant(const ZyrJsonValue& value);
QVariantMap toQVariantMap(const ZyrJsonObject& object);
// toNestedQVariant and toNestedQVariantMap (the value as QML reads it) are in
// app/json/json_variant.h.
// Each value's QVariant::toString as UTF-8 (empty for maps and values without a text form).
CommandExecution::ParamMap toParamMap(const QVariantMap& map);
// Each value's JSON text view: strings as they are, integers in decimal, doubles "%f",
// bools "true"/"false", null/object/array empty.
CommandExecution::ParamMap jsonObjectToParamMap(const ZyrJsonObject& object);
// Every value as a JSON string.
ZyrJsonObject paramMapToJsonObject(const CommandExecution::ParamMap& map);
// Every value as a QString.
QVariantMap toVariantMap(const CommandExecution::ParamMap& map);

// mapConversionCount(), the map conversions made in this process so far, is in
// app/json/json_variant.h with toNestedQVariantMap.

}  // namespace Zyr
