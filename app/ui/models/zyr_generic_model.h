// ZyrGenericModel<T>: an ordered list of records of one record type as a QML list model, one
// row per record and one role per field (role 0 "display" is field 0, role 256 + i is field
// i; zyr_generic_item.h says what a record type supplies).
//
// This header only declares the template, so including it stays cheap. The definitions are
// in zyr_generic_model_impl.h, which only the one source file that instantiates the model for
// a record type includes (template class ZyrGenericModel<T>;), kept apart from the file of the
// record's fields where readers of replies link the record alone; the record's header declares
// it extern so no other file instantiates it again.
//
// Invariants: the model holds copies of the records it is given (never pointers to the
// caller's); the role table is built by the constructor and never changes. Every mutating
// operation checks its arguments first and, when they fail, changes nothing and emits
// nothing. Notifications, in order, for each operation are given at its declaration
// ("inserted [a, b]": begin/endInsertRows on the root; "reset": begin/endResetModel;
// "dataChanged(r)": row r, column 0, all roles).
//
// Main thread only; no locks.
#pragma once

#include "app/ui/models/zyr_generic_model_base.h"

#include <QList>

#include <functional>
#include <utility>

template <class T>
class ZyrGenericModel : public ZyrGenericModelBase {
public:
    using Predicate = std::function<bool(const T&)>;
    using Comparator = std::function<bool(const T&, const T&)>;
    using ItemEditor = std::function<void(T&)>;
    using ListEditor = std::function<void(QList<T>&)>;

    explicit ZyrGenericModel(QObject* parent = nullptr);
    ~ZyrGenericModel() override;

    // --- Item model: a flat list (no row has children); the column count is the field
    // count whatever the parent; data ignores the column.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // --- Reads. Out of range: an empty map, an invalid QVariant, a default record, or the
    // shared empty record of the type (getItem; made on first use, kept until exit).
    QVariantMap getObject(int row) const override;
    QVariant get(int row) override;
    QVariant get(int row) const override;
    QVariant operator[](int row);
    QVariant operator[](int row) const;
    bool isEmpty() const override;
    int size() const override;
    int count() const override;
    const T& getItem(int row) const;
    T value(int row) const;
    const T& at(int row) const; // no range check: the caller passes 0 <= row < size
    const QList<T>& getItems() const;
    QList<T> getItemsCopy() const;
    int indexOf(const T& item) const;
    bool containsItem(const T& item) const;
    int fieldId(const QString& name) const;
    QVariant getFieldValueByRole(const T& item, int role) const;
    // Field equality is QVariant equality: an unknown name with an invalid value matches
    // every record, with a valid value none.
    int countByField(const QString& name, const QVariant& value) const;
    QList<int> findIndicesByField(const QString& name, const QVariant& value) const;
    QList<int> findIndicesByCondition(const Predicate& condition) const;

    // --- Changes. Unless said otherwise, "sizeChanged" is emitted after the row change.
    int add(const T& item);                    // inserted [size, size]; sizeChanged; the new row
    void insert(int row, const T& item);       // 0 <= row <= size: inserted [row, row]; sizeChanged
    void insertAtBeginning(const T& item);     // insert(0, item)
    void insertAtEnd(const T& item);           // insert(size, item)
    void insertAfter(const T& item, const T& after);   // after the first row equal to after, else at the end
    void insertBefore(const T& item, const T& before); // before the first row equal to before, else at the end
    // Non-empty list, 0 <= row <= size: inserted [row, row + n - 1]; sizeChanged,
    // sigSizeChanged, sigItemAdded for each new row ascending.
    void insertItems(int row, const QList<T>& items);
    void addItems(const QList<T>& items);      // insertItems(size, items)
    void setItems(const QList<T>& items);      // reset; sizeChanged, sigSizeChanged
    void set(int row, const T& item);          // row in range: replaced; dataChanged(row)
    void modifyItem(int row, const ItemEditor& edit); // in place; dataChanged(row); sigItemChanged
    void modifyItems(const ListEditor& edit);  // reset around edit; sizeChanged, sigSizeChanged
    // All rows in range and the list not empty: per pair, replaced, dataChanged, sigItemChanged.
    void updateItems(const QList<std::pair<int, T>>& updates);
    void remove(int row);                      // row in range: removed [row, row]; sizeChanged
    void removeRange(int first, int last);     // last included; removed [first, last]; sizeChanged, sigSizeChanged
    // Rows sorted descending, repeats dropped; all in range: one reset; sizeChanged, sigSizeChanged.
    void removeItems(const QList<int>& rows);
    void removeItemsByCondition(const Predicate& condition);
    void removeItemsByField(const QString& name, const QVariant& value);
    // 0 <= first, 0 <= count, first + count <= size: removed [first, first + count - 1] when
    // count > 0, then inserted at first when items is not empty; sizeChanged, sigSizeChanged.
    void replaceItems(int first, int count, const QList<T>& items);
    void clear() override;                     // reset, also when empty; sizeChanged only
    void filter(const Predicate& keep);        // reset; sizeChanged, sigSizeChanged
    // Reset around the sort, then dataChanged over all rows (not on an empty model).
    void sort(const Comparator& less);
    // Non-empty model: as sort, by compareFieldValues of the field's values. Rows whose
    // values are equal keep their order.
    void sortByField(const QString& field, bool ascending);
    // Same non-zero count: layoutAboutToBeChanged, replaced, layoutChanged; otherwise a reset
    // with sizeChanged, sigSizeChanged. Returns true.
    bool softUpdate(const QList<T>& items);
    // Keyed difference update: afterwards the model holds items in their order (a record
    // whose key repeats an earlier one in items is dropped, and so is a row whose key repeats
    // an earlier row). Rows whose key is not in items are removed (last first); then, in the
    // order of items, a matched row is set (dataChanged, also when equal) and, unless it is
    // among the most rows that already stand in the order of items, moved as remove + insert
    // right after the record before it; an unmatched record is inserted there. Every step
    // emits its single-row notifications; sizeChanged, sigSizeChanged at the end. Where there
    // are more than 128 such steps and they would shift more rows than about two copies of
    // the list (many rows move in a long list; never below 4,096 shifted rows), the rows are
    // put in the order of items in one pass instead, told by one reset; sizeChanged,
    // sigSizeChanged. So the update stays linear in the rows and records whatever moves. An empty
    // items on a filled model is clear(); on an empty model nothing. Returns true. A record
    // type may keep repeated keys when an empty model is filled (keepsRepeatedKeys in
    // zyr_generic_model_impl.h).
    bool updateModel(const QList<T>& items);

private:
    void setupRoleNames();
    static const T& emptyItem();

    QList<T> m_items;
    QHash<int, QByteArray> m_roleNames;
};
