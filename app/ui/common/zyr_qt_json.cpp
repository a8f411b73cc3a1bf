/*
 * Copies a JSON tree into Qt's classes by recursion: the value overload hands objects to the
 * object overload, which calls back for each member. The result owns its texts and shares nothing
 * with the input.
 */
#include "app/ui/common/zyr_qt_json.h"

#include <QJsonArray>
#include <QString>

namespace ZyrQtJson {

QJsonValue toQt(const ZyrJsonValue& value)
{
    switch (value.type()) {
    case ZyrJsonValue::Bool: return QJsonValue(value.toBool());
    case ZyrJsonValue::Int: return QJsonValue(static_cast<qint64>(value.toInt64()));
    case ZyrJsonValue::Double: return QJsonValue(value.toDouble());
    case ZyrJsonValue::String: return QJsonValue(QString::fromStdString(value.toString()));
    case ZyrJsonValue::Object: return toQt(*value.objectPtr());
    case ZyrJsonValue::Array: {
        QJsonArray array;
        for (const ZyrJsonValue& element : value.arrayPtr()->elements())
            array.append(toQt(element));
        return array;
    }
    // Null ends here, as does a kind without a case above, so a value is returned for each type.
    default: return QJsonValue(QJsonValue::Null);
    }
}

QJsonObject toQt(const ZyrJsonObject& object)
{
    QJsonObject out;
    for (const auto& [key, member] : object.members())
        out.insert(QString::fromStdString(key), toQt(member));
    return out;
}

}  // namespace ZyrQtJson
