// JSON values as QML reads them: objects as QVariantMap, arrays as QVariantList (all the way
// down), whole numbers as qlonglong, null as an invalid variant; nothing is written to text.
// Also the process's count of map conversions: toNestedQVariantMap and the command
// parameters' conversions (app/commands/framework/zyr_param_conversions.h) each add one per
// call, whatever thread calls them; maps nested in a value are not counted again.
// Pure functions of their arguments apart from the count; any thread.
#pragma once

#include "app/json/json_value.h"

#include <QVariant>
#include <QVariantMap>

#include <cstdint>

namespace Zyr {

QVariant toNestedQVariant(const ZyrJsonValue& value);
QVariantMap toNestedQVariantMap(const ZyrJsonObject& object);

// The map conversions made in this process so far.
std::uint64_t mapConversionCount();
// Notes one map conversion (for the conversions defined elsewhere).
void noteMapConversion();

}  // namespace Zyr
