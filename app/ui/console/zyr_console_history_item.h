// The console history record: one entered command of the node console screen
// (ZyrGenericModel<ZyrConsoleHistoryItem>, published as "consoleHistoryModel"; QML binds the
// roles query and datetime). A plain value record, equal when both texts are; the same query
// at another time is another record.
#pragma once

#include "app/ui/models/zyr_generic_bridge.h"
#include "app/ui/models/zyr_generic_item.h"
#include "app/ui/models/zyr_generic_model.h"

#include <QMetaType>

struct ZyrConsoleHistoryItem {
    QString query;    // role 256
    QString datetime; // role 257, kept as text

    static std::span<const ZyrField<ZyrConsoleHistoryItem>> fieldTable();

    QVariant getFieldValue(const QString& name) const;
    bool setFieldValue(const QString& name, const QVariant& value);
    bool operator==(const ZyrConsoleHistoryItem& other) const = default;
};

// Its members are implicitly shared Qt values, which may be moved in memory as they are: a
// row shift in the model is one memmove instead of a member-wise move per row.
Q_DECLARE_TYPEINFO(ZyrConsoleHistoryItem, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(ZyrConsoleHistoryItem)

extern template class ZyrGenericModel<ZyrConsoleHistoryItem>;
extern template class ZyrGenericBridge<ZyrConsoleHistoryItem>;
using ZyrConsoleHistoryModel = ZyrGenericModel<ZyrConsoleHistoryItem>;
