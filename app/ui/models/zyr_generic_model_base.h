// The QML face shared by every generic list model: the size properties, the signals and the
// invokable reads. ZyrGenericModel<T> (zyr_generic_model.h) implements it for a record type.
//
// Signals: sizeChanged from every operation that may change the row count; sigSizeChanged
// from the bulk operations only; sigItemAdded from addItems and insertItems; sigItemChanged
// from modifyItem and updateItems; sigItemRemoved is declared for listeners but no operation
// emits it. Main thread only, like every item model bound to QML.
#pragma once

#include <QAbstractTableModel>
#include <QVariantMap>

class ZyrGenericModelBase : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(int size READ size NOTIFY sizeChanged)
    Q_PROPERTY(int count READ count NOTIFY sizeChanged)

public:
    explicit ZyrGenericModelBase(QObject* parent = nullptr);
    ~ZyrGenericModelBase() override;

    Q_INVOKABLE virtual QVariantMap getObject(int index) const = 0;
    Q_INVOKABLE virtual QVariant get(int index) = 0;
    Q_INVOKABLE virtual QVariant get(int index) const = 0;
    Q_INVOKABLE virtual void clear() = 0;
    Q_INVOKABLE virtual bool isEmpty() const = 0;
    Q_INVOKABLE virtual int size() const = 0;
    Q_INVOKABLE virtual int count() const = 0;

    // The order sortByField sorts by: <0 when a goes before b ascending, 0 when equal.
    // Two texts compare lower-cased; otherwise values that both convert to double compare
    // as doubles, then as 64-bit integers, then as bools; anything else by its lower-cased
    // text form (so two invalid values are equal).
    static int compareFieldValues(const QVariant& a, const QVariant& b);

signals:
    void sizeChanged();
    void sigSizeChanged(int newSize);
    void sigItemAdded(int itemIndex);
    void sigItemRemoved(int itemIndex);
    void sigItemChanged(int itemIndex);
};
