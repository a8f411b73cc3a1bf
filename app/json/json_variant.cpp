// JSON values as QML reads them, and the map conversion count; see json_variant.h.
#include "app/json/json_variant.h"

#include <QString>
#include <QVariantList>

#include <atomic>

namespace Zyr {

namespace {

// Relaxed order is enough, since the count publishes no other data between threads.
std::atomic<std::uint64_t> s_mapConversions{0};

QVariantMap s_nestedMap(const ZyrJsonObject& object)
{
    QVariantMap map;
    // Keys that differ only in bytes that are not UTF-8 can decode to the same QString; the later
    // member then replaces the earlier one.
    for (const auto& [key, member] : object.members())
        map.insert(QString::fromStdString(key), toNestedQVariant(member));
    return map;
}

}  // namespace

QVariant toNestedQVariant(const ZyrJsonValue& value)
{
    switch (value.type()) {
    case ZyrJsonValue::Bool: return QVariant(value.toBool());
    case ZyrJsonValue::Int: return QVariant(static_cast<qlonglong>(value.toInt64()));
    case ZyrJsonValue::Double: return QVariant(value.toDouble());
    case ZyrJsonValue::String: return QVariant(QString::fromStdString(value.toString()));
    case ZyrJsonValue::Object: return s_nestedMap(*value.objectPtr());
    case ZyrJsonValue::Array: {
        QVariantList list;
        // Each element arrives wrapped in a QVariant, so an inner array is appended as one
        // element: [1,[2,3]] gives a list of two entries, not three.
        for (const ZyrJsonValue& element : value.arrayPtr()->elements())
            list.append(toNestedQVariant(element));
        return list;
    }
    default: return {};
    }
}

QVariantMap toNestedQVariantMap(const ZyrJsonObject& object)
{
    // Counted here and not in s_nestedMap, which toNestedQVariant calls again for inner objects;
    // one call therefore adds one, however deep the object is.
    noteMapConversion();
    return s_nestedMap(object);
}

std::uint64_t mapConversionCount()
{
    return s_mapConversions.load(std::memory_order_relaxed);
}

void noteMapConversion()
{
    s_mapConversions.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace Zyr
