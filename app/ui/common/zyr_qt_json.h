// The application's JSON values as Qt's, for the few places a Qt API or a Qt signal takes
// QJsonValue, QJsonObject or QJsonArray (the chart's history, the master-node key record).
// Whole numbers become Qt's integers, null an empty QJsonValue of type Null. Pure functions;
// any thread.
#pragma once

#include "app/json/json_value.h"

#include <QJsonObject>
#include <QJsonValue>

namespace ZyrQtJson {

QJsonValue toQt(const ZyrJsonValue& value);
QJsonObject toQt(const ZyrJsonObject& object);

}  // namespace ZyrQtJson
