// The field-table list models: a fixed record type shown to QML as a table model whose role
// numbers are the record's field identifiers, with one-row bridge objects.
//
// ZyrFieldTableModelBase carries what QML sees of every member (signals, size/count,
// the invokables that need no record type); ZyrFieldTableModel<Derived, Item> keeps the rows
// and the notification orders. A member supplies, as class-level functions:
//   static const ZyrFieldTable& fieldTable();
//   static QVariant _getValue(const Item&, int fieldId);
//   static void _setValue(Item&, int fieldId, const QVariant&);
//   static QString keyOf(const Item&);
//   QObject* makeBridge(int row) const;   (through the base's virtual)
//
// Bridges never point into row storage: they keep the model (guarded) and a row number and
// read through the model on every access, so a row that has gone reads as empty and a
// destroyed model leaves the bridge reading empty values.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

// Field name to field identifier (the role number) and back.
class ZyrFieldTable {
public:
    ZyrFieldTable(std::initializer_list<std::pair<const char*, int>> fields);
    int fieldId(const QString& name) const { return m_ids.value(name, -1); }
    int count() const { return static_cast<int>(m_ids.size()); }
    const QHash<int, QByteArray>& roleNames() const { return m_names; }
    const QList<int>& ids() const { return m_order; }

private:
    QHash<QString, int> m_ids;
    QHash<int, QByteArray> m_names;
    QList<int> m_order;  // declaration order
};

class ZyrFieldTableModelBase : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(int size READ size NOTIFY sizeChanged)
    Q_PROPERTY(int count READ size NOTIFY sizeChanged)
public:
    explicit ZyrFieldTableModelBase(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE int size() const { return rowTotal(); }
    Q_INVOKABLE bool isEmpty() const { return rowTotal() == 0; }
    Q_INVOKABLE int fieldId(const QString& a_fieldName) const { return table().fieldId(a_fieldName); }
    // A new parentless bridge over the row; the caller owns it (QML: the script engine).
    Q_INVOKABLE QVariant get(int a_index) const;
    Q_INVOKABLE int indexOf(const QString& a_roleName, const QVariant& a_value) const;
    Q_INVOKABLE QVariant getBy(const QString& a_roleName, const QVariant& a_value) const;

    // The field of a row, or an invalid value for a row or identifier that does not exist.
    QVariant fieldValue(int row, int fieldId) const;
    // The first row whose key equals the key of that row, or -1.
    int rowOfKeyAt(int row) const;
    // Writes one field of a row without any notification; false for a row outside the list.
    bool writeField(int row, int fieldId, const QVariant& value);
    // Announces a change of every column of the row, with an empty role list.
    void announceRow(int row);

signals:
    void sizeChanged();
    void sigSizeChanged(int a_newSize);
    void sigItemAdded(int a_itemIndex);
    void sigItemRemoved(int a_itemIndex);
    void sigItemChanged(int a_itemIndex);

protected:
    virtual int rowTotal() const = 0;
    virtual const ZyrFieldTable& table() const = 0;
    virtual QVariant rowField(int row, int fieldId) const = 0;
    virtual QObject* makeBridge(int row) const = 0;
    virtual int keyRow(int row) const = 0;
    virtual void setRowField(int row, int fieldId, const QVariant& value) = 0;
};

// Base of every row bridge: the guarded model and the row the bridge was made for.
class ZyrFieldRowBridge : public QObject {
    Q_OBJECT
public:
    explicit ZyrFieldRowBridge(QObject* parent = nullptr) : QObject(parent) {}
    ZyrFieldRowBridge(const ZyrFieldTableModelBase* model, int row) : m_model(model), m_row(row) {}

    // The field of that name, or an invalid value (no model, unknown name).
    QVariant operator[](const QString& name) const;
    const ZyrFieldTableModelBase* model() const { return m_model.data(); }
    int row() const { return m_row; }

protected:
    QVariant field(int fieldId) const { return m_model ? m_model->fieldValue(m_row, fieldId) : QVariant(); }
    QString text(int fieldId) const { return field(fieldId).toString(); }
    bool flag(int fieldId) const { return field(fieldId).toBool(); }
    qlonglong number(int fieldId) const { return field(fieldId).toLongLong(); }
    // A writer: the row is found again by its key, the field written, `changed` emitted,
    // then one dataChanged over the row. Nothing happens when the row is not found.
    template <class Bridge>
    void write(int fieldId, const QVariant& value, void (Bridge::*changed)())
    {
        auto* m = const_cast<ZyrFieldTableModelBase*>(m_model.data());
        const int r = m ? m->rowOfKeyAt(m_row) : -1;
        if (r < 0 || !m->writeField(r, fieldId, value))
            return;
        (static_cast<Bridge*>(this)->*changed)();  // the bridge's change signal
        m->announceRow(r);
    }

private:
    QPointer<const ZyrFieldTableModelBase> m_model;
    int m_row = -1;
};

template <class Derived, class ItemT>
class ZyrFieldTableModel : public ZyrFieldTableModelBase {
public:
    using Item = ItemT;
    explicit ZyrFieldTableModel(QObject* parent = nullptr) : ZyrFieldTableModelBase(parent) {}

    const QList<Item>& items() const { return m_rows; }
    bool inRange(int i) const { return i >= 0 && i < m_rows.size(); }

    int add(const Item& a_item)
    {
        const int n = size();
        beginInsertRows(QModelIndex(), n, n);
        m_rows.append(a_item);
        emit sigSizeChanged(n + 1);
        endInsertRows();
        return n;
    }

    // Positions outside 0..size() are clamped to the end: a view must never hear of a row
    // that is not there.
    void insert(int a_index, const Item& a_item)
    {
        if (a_index < 0 || a_index > size())
            a_index = size();
        beginInsertRows(QModelIndex(), a_index, a_index);
        m_rows.insert(a_index, a_item);
        emit sigItemAdded(a_index);
        emit sigSizeChanged(size());
        endInsertRows();
    }

    void remove(int a_index)
    {
        if (!inRange(a_index))
            return;
        beginRemoveRows(QModelIndex(), a_index, a_index);
        m_rows.removeAt(a_index);
        emit sigItemRemoved(a_index);
        emit sigSizeChanged(size());
        endRemoveRows();
    }

    void set(int a_index, const Item& a_item)
    {
        if (!inRange(a_index))
            return;
        m_rows[a_index] = a_item;
        announceChanged(a_index);
    }
    // Exchanges contents: afterwards the argument holds the row's former values.
    void set(int a_index, Item&& a_item)
    {
        if (!inRange(a_index))
            return;
        std::swap(m_rows[a_index], a_item);
        announceChanged(a_index);
    }

    void clear()
    {
        beginResetModel();
        m_rows.clear();
        emit sigSizeChanged(0);
        endResetModel();
        emit sizeChanged();
    }

    int indexOf(const Item& a_item) const
    {
        const QString key = Derived::keyOf(a_item);
        for (int i = 0; i < m_rows.size(); ++i)
            if (Derived::keyOf(m_rows[i]) == key)
                return i;
        return -1;
    }
    using ZyrFieldTableModelBase::indexOf;

    // A copy of the row, or an empty record outside the list.
    Item value(int a_index) const { return inRange(a_index) ? m_rows[a_index] : Item{}; }

    // A writable row; outside the list a scratch record, emptied on every such call. Writing
    // through it notifies nobody.
    Item* _get(int a_index)
    {
        static Item dummy;
        if (!inRange(a_index)) {
            dummy = Item{};
            return &dummy;
        }
        return &m_rows[a_index];
    }
    const Item& at(int a_index) const
    {
        static Item dummy;
        if (!inRange(a_index)) {
            dummy = Item{};
            return dummy;
        }
        return m_rows[a_index];
    }
    Item getItem(int a_index) const { return value(a_index); }

    typename QList<Item>::iterator begin() { return m_rows.begin(); }
    typename QList<Item>::iterator end() { return m_rows.end(); }
    typename QList<Item>::const_iterator cbegin() const { return m_rows.cbegin(); }
    typename QList<Item>::const_iterator cend() const { return m_rows.cend(); }

protected:
    int rowTotal() const override { return static_cast<int>(m_rows.size()); }
    const ZyrFieldTable& table() const override { return Derived::fieldTable(); }
    QVariant rowField(int row, int id) const override { return Derived::_getValue(m_rows[row], id); }
    int keyRow(int row) const override { return inRange(row) ? indexOf(m_rows[row]) : -1; }
    void setRowField(int row, int id, const QVariant& v) override { Derived::_setValue(m_rows[row], id, v); }

    void announceChanged(int row)
    {
        emit sigItemChanged(row);
        const QModelIndex i = index(row, 0);
        emit dataChanged(i, i, {});
    }

    QList<Item> m_rows;
};
