// What every record of the order-book DEX screens shares: by-name access through the record's
// field table, and an identity made of a few key fields. A record type derives from
// ZyrSrvDexRecord<Self> and supplies
//  - static std::span<const ZyrField<Self>> fieldTable(), its fields in declaration order;
//  - key(), a std::tie of its key fields (texts and 64-bit integers only).
// Two records are the same row to the keyed list-model update when they are of the same type
// and every key field is equal (texts exactly, letter case included); hashCode() is the XOR of
// the seed-0 hashes of the key fields, so equal records always hash alike. No other field takes
// part in either.
//
// The records hold plain values only (texts, numbers, flags): they may be built on any thread
// and handed to the GUI thread by value.
#pragma once

#include "app/ui/models/zyr_generic_bridge.h"
#include "app/ui/models/zyr_generic_item.h"
#include "app/ui/models/zyr_generic_model.h"

#include <QHash>
#include <QMetaType>

#include <tuple>

template <class Self>
class ZyrSrvDexRecord : public ZyrGenericItem {
public:
    QVariant getFieldValue(const QString& name) const override { return zyrGetFieldValue(self(), name); }
    bool setFieldValue(const QString& name, const QVariant& value) override
    {
        return zyrSetFieldValue(static_cast<Self&>(*this), name, value);
    }
    int getFieldCount() const override { return static_cast<int>(Self::fieldTable().size()); }
    bool operator==(const ZyrGenericItem& other) const override
    {
        const auto* o = dynamic_cast<const Self*>(&other);
        return o && self().key() == o->key();
    }
    quint64 hashCode() const override
    {
        return std::apply([](const auto&... field) { return (quint64(0) ^ ... ^ keyHash(field)); }, self().key());
    }

protected:
    ZyrSrvDexRecord() = default;

private:
    const Self& self() const { return static_cast<const Self&>(*this); }
    static quint64 keyHash(const QString& text) { return quint64(qHash(QStringView(text), 0)); }
    static quint64 keyHash(qint64 number) { return quint64(qHash(number, 0)); }
};

// After a record type's class, in its header: the type as a relocatable metatype (its members
// are implicitly shared Qt values and plain numbers, so a row shift in a model is one
// memmove) whose record base is instantiated once in its source file
// (ZYR_SRV_DEX_RECORD_INSTANCES there), its list model and bridge once in a models file.
#define ZYR_SRV_DEX_RECORD_TYPE(T)             \
    Q_DECLARE_TYPEINFO(T, Q_RELOCATABLE_TYPE); \
    Q_DECLARE_METATYPE(T)                      \
    extern template class ZyrSrvDexRecord<T>;  \
    extern template class ZyrGenericModel<T>;  \
    extern template class ZyrGenericBridge<T>

#define ZYR_SRV_DEX_RECORD_INSTANCES(T) template class ZyrSrvDexRecord<T>

// The list model and bridge of a record type, in a source file of their own
// (zyr_srv_dex_market_models.cpp, zyr_srv_dex_order_models.cpp) that includes the model and
// bridge definitions: code that only reads replies into records (the readers, their fuzz
// targets) links the record files without compiling a list model per type.
#define ZYR_SRV_DEX_MODEL_INSTANCES(T) \
    template class ZyrGenericModel<T>;  \
    template class ZyrGenericBridge<T>
