// JSON values as QML reads them; see json_variant.h.
#include "app/json/json_variant.h"

#include <QString>
#include <QVariantList>

namespace Zyr {

QVariant toNestedQVariant(const ZyrJsonValue& value)
{
    switch (value.type()) {
    case ZyrJsonValue::Bool: return QVariant(value.toBool());
    case ZyrJsonValue::Int: return QVariant(static_cast<qlonglong>(value.toInt64()));
    case ZyrJsonValue::Double: return QVariant(value.toDouble());
    case ZyrJsonValue::String: return QVariant(QString::fromStdString(value.toString()));
    case ZyrJsonValue::Object: return toNestedQVariantMap(*value.objectPtr());
    case ZyrJsonValue::Array: {
        QVariantList list;
        for (const ZyrJsonValue& element : value.arrayPtr()->elements())
            list.append(toNestedQVariant(element));
        return list;
    }
    default: return {};
    }
}

QVariantMap toNestedQVariantMap(const ZyrJsonObject& object)
{
    QVariantMap map;
    for (const auto& [key, member] : object.members())
        map.insert(QString::fromStdString(key), toNestedQVariant(member));
    return map;
}

}  // namespace Zyr
