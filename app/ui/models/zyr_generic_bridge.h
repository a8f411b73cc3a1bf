// ZyrGenericBridge<T>: one record of a generic list model's record type as a QObject whose
// fields are read and written by name; each accepted write is announced by valueChanged with
// the field's name (also when the value did not change).
//
// The bridge owns its record in a heap block (Data) that points back at the bridge owning
// it. It never refers to a model's rows, so a bridge outlives any row it was copied from.
// Copies hold a separate record; moving takes the block and leaves the source without one,
// and a bridge without a block reads invalid values and ignores writes (a copy of such a
// bridge has no block either).
//
// As for the model, the definitions are in zyr_generic_bridge_impl.h, instantiated once in
// the record type's source file. Main thread only.
#pragma once

#include <QObject>
#include <QVariant>

class ZyrGenericBridgeBase : public QObject {
    Q_OBJECT
public:
    explicit ZyrGenericBridgeBase(QObject* parent = nullptr);
    ~ZyrGenericBridgeBase() override;

signals:
    void valueChanged(const QString& fieldName);
};

template <class T>
class ZyrGenericBridge : public ZyrGenericBridgeBase {
public:
    struct Data {
        T item;
        ZyrGenericBridge* owner = nullptr;
    };

    explicit ZyrGenericBridge(QObject* parent = nullptr); // holds a default record
    explicit ZyrGenericBridge(Data* data);                // adopts data (may be null); no parent
    ZyrGenericBridge(const ZyrGenericBridge& other);      // other's parent, a copy of its record
    ZyrGenericBridge(ZyrGenericBridge&& other) noexcept;  // other's parent, takes its block
    ZyrGenericBridge& operator=(const ZyrGenericBridge& other);
    ZyrGenericBridge& operator=(ZyrGenericBridge&& other) noexcept;
    ~ZyrGenericBridge() override;

    static QVariant getFieldValue(const T& item, const QString& name);
    static bool setFieldValue(T& item, const QString& name, const QVariant& value);

    void setValue(const QString& name, const QVariant& value);
    QVariant getValue(const QString& name) const;
    QVariant operator[](const QString& name) const;

private:
    Data* m_data = nullptr;
};
