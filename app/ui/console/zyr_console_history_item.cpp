/*
 * Gives the record's two texts access by name: the getter and setter hand the record to shared
 * helpers, and the field table pairs each name with its member.
 */
#include "app/ui/console/zyr_console_history_item.h"

#include "app/ui/models/zyr_generic_bridge_impl.h"
#include "app/ui/models/zyr_generic_fields.h"
#include "app/ui/models/zyr_generic_model_impl.h"

namespace {

constexpr ZyrField<ZyrConsoleHistoryItem> s_fields[] = {
    zyrField<&ZyrConsoleHistoryItem::query>("query"),
    zyrField<&ZyrConsoleHistoryItem::datetime>("datetime"),
};

} // namespace

std::span<const ZyrField<ZyrConsoleHistoryItem>> ZyrConsoleHistoryItem::fieldTable()
{
    return s_fields;
}

QVariant ZyrConsoleHistoryItem::getFieldValue(const QString& name) const
{
    return zyrGetFieldValue(*this, name);
}

bool ZyrConsoleHistoryItem::setFieldValue(const QString& name, const QVariant& value)
{
    return zyrSetFieldValue(*this, name, value);
}

// The header declares these instantiations extern, so including files rely on the code generated
// here.
template class ZyrGenericModel<ZyrConsoleHistoryItem>;
template class ZyrGenericBridge<ZyrConsoleHistoryItem>;
