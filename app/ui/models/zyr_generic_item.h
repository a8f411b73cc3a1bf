// The record side of the generic list models: the abstract record interface and the field
// table every record type carries.
//
// A record type T is shown by ZyrGenericModel<T> (zyr_generic_model.h). It supplies:
//  - static std::span<const ZyrField<T>> fieldTable(): its fields in order; field i is role
//    256 + i, field 0 also answers the display role, the names are the QML role names and
//    the keys of getObject;
//  - getFieldValue(name) / setFieldValue(name, value) by exact, case-sensitive name
//    (zyrGetFieldValue / zyrSetFieldValue walk the table);
//  - operator==, the record's key equality (the identity updateModel matches rows by);
//  - a default constructor (the empty record of out-of-range reads) and a metatype.
// Records derived from ZyrGenericItem also give hashCode() over the same key fields, which
// lets updateModel match rows through hash maps; plain value records are matched by search.
#pragma once

#include <QString>
#include <QVariant>

#include <span>

class ZyrGenericItem {
public:
    virtual ~ZyrGenericItem() = default;
    virtual QVariant getFieldValue(const QString& name) const = 0;
    virtual bool setFieldValue(const QString& name, const QVariant& value) = 0;
    virtual int getFieldCount() const = 0;
    // False when other is not of the same record type.
    virtual bool operator==(const ZyrGenericItem& other) const = 0;
    virtual quint64 hashCode() const = 0;

protected:
    ZyrGenericItem() = default;
    ZyrGenericItem(const ZyrGenericItem&) = default;
    ZyrGenericItem(ZyrGenericItem&&) = default;
    ZyrGenericItem& operator=(const ZyrGenericItem&) = default;
    ZyrGenericItem& operator=(ZyrGenericItem&&) = default;
};

// One field of a record type: its name (plain ASCII), a reader giving the member as a
// QVariant of the member's type, a writer converting a QVariant to the member's type, and a
// cheap test that two records hold the very same data in the field (the same shared text or
// list, the same number), which never reads the texts themselves. The table lists every
// member that holds the record's data. Tables are built with zyrField<&T::member>("name")
// (zyr_generic_fields.h).
template <class T>
struct ZyrField {
    const char* name;
    QVariant (*get)(const T&);
    void (*set)(T&, const QVariant&);
    bool (*same)(const T&, const T&);
};

// The value of the first field named exactly name; an invalid QVariant for an unknown name.
template <class T>
QVariant zyrGetFieldValue(const T& record, const QString& name)
{
    for (const ZyrField<T>& f : T::fieldTable())
        if (name == QLatin1StringView(f.name))
            return f.get(record);
    return {};
}

// True when every field of a and b holds the very same data, so copying b over a would change
// nothing; false says nothing about equality.
template <class T>
bool zyrSameData(const T& a, const T& b)
{
    for (const ZyrField<T>& f : T::fieldTable())
        if (!f.same(a, b))
            return false;
    return true;
}

// Stores value, converted to the field's type, into the field named exactly name; false and
// the record unchanged for an unknown name. A value that does not convert stores the
// conversion's default (an empty text, 0, false, an empty list).
template <class T>
bool zyrSetFieldValue(T& record, const QString& name, const QVariant& value)
{
    for (const ZyrField<T>& f : T::fieldTable())
        if (name == QLatin1StringView(f.name)) {
            f.set(record, value);
            return true;
        }
    return false;
}
