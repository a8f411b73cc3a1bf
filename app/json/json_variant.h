// JSON values as QML reads them: objects as QVariantMap, arrays as QVariantList (all the way
// down), whole numbers as qlonglong, null as an invalid variant; nothing is written to text.
// Pure functions of their arguments; any thread.
#pragma once

#include "app/json/json_value.h"

#include <QVariant>
#include <QVariantMap>

namespace Zyr {

QVariant toNestedQVariant(const ZyrJsonValue& value);
QVariantMap toNestedQVariantMap(const ZyrJsonObject& object);

}  // namespace Zyr
