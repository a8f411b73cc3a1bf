// Builds field-table entries from member pointers, for the source file that defines a
// record type's fieldTable():
//
//   static constexpr ZyrField<ZyrConsoleHistoryItem> s_fields[] = {
//       zyrField<&ZyrConsoleHistoryItem::query>("query"), ...};
//
// Supported member types and what a write stores: QString (the value's string form),
// qint64 (its 64-bit integer form), int (its int form), double (its double form), bool (its
// bool form), QVariantList (its list form).
#pragma once

#include "app/ui/models/zyr_generic_item.h"

#include <QVariantList>

#include <bit>

inline void zyrStoreField(QString& member, const QVariant& value) { member = value.toString(); }
inline void zyrStoreField(qint64& member, const QVariant& value) { member = value.toLongLong(); }
inline void zyrStoreField(int& member, const QVariant& value) { member = value.toInt(); }
inline void zyrStoreField(double& member, const QVariant& value) { member = value.toDouble(); }
inline void zyrStoreField(bool& member, const QVariant& value) { member = value.toBool(); }
inline void zyrStoreField(QVariantList& member, const QVariant& value) { member = value.toList(); }

// The same data: shared texts and lists by their storage, numbers by value.
inline bool zyrSameField(const QString& a, const QString& b) { return a.constData() == b.constData() && a.size() == b.size(); }
inline bool zyrSameField(const QVariantList& a, const QVariantList& b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}
inline bool zyrSameField(qint64 a, qint64 b) { return a == b; }
inline bool zyrSameField(int a, int b) { return a == b; }
// By bits: 0.0 and -0.0 are different data, and a NaN is the same as itself.
inline bool zyrSameField(double a, double b) { return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b); }
inline bool zyrSameField(bool a, bool b) { return a == b; }

template <class M>
struct ZyrMemberOf;
template <class C, class V>
struct ZyrMemberOf<V C::*> {
    using Record = C;
};

template <auto Member>
constexpr ZyrField<typename ZyrMemberOf<decltype(Member)>::Record> zyrField(const char* name)
{
    using Record = typename ZyrMemberOf<decltype(Member)>::Record;
    return {name, [](const Record& r) { return QVariant::fromValue(r.*Member); },
            [](Record& r, const QVariant& v) { zyrStoreField(r.*Member, v); },
            [](const Record& a, const Record& b) { return zyrSameField(a.*Member, b.*Member); }};
}
