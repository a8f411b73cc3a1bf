// Definitions of ZyrGenericModel<T>. Include only in the one source file that instantiates
// the model for a record type (template class ZyrGenericModel<T>;).
#pragma once

#include "app/core/zyr_thread_checks.h"
#include "app/ui/models/zyr_generic_item.h"
#include "app/ui/models/zyr_generic_model.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

namespace zyr_generic_detail {

// Counts the occupied slots below a slot in O(log n) (a Fenwick tree), so updateModel finds
// the current row of a record from its slot without rebuilding a row index after each move.
class ZyrSlotCount {
public:
    explicit ZyrSlotCount(int n) : m_tree(static_cast<size_t>(n) + 1, 0) {}
    void change(int slot, int delta)
    {
        for (size_t k = static_cast<size_t>(slot) + 1; k < m_tree.size(); k += k & (~k + 1))
            m_tree[k] += delta;
    }
    int before(int slot) const
    {
        int sum = 0;
        for (size_t k = static_cast<size_t>(slot); k > 0; k -= k & (~k + 1))
            sum += m_tree[k];
        return sum;
    }

private:
    std::vector<int> m_tree;
};

// Marks the longest strictly increasing run of rows[i] over the entries that are not -1 (the
// last one found among equally long runs).
inline std::vector<char> longestIncreasingRun(const std::vector<int>& rows)
{
    const int n = static_cast<int>(rows.size());
    std::vector<int> tails; // per run length, the entry ending the lowest such run so far
    std::vector<int> prev(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        const int r = rows[static_cast<size_t>(i)];
        if (r < 0)
            continue;
        auto it = std::lower_bound(tails.begin(), tails.end(), r,
                                   [&rows](int t, int v) { return rows[static_cast<size_t>(t)] < v; });
        if (it != tails.begin())
            prev[static_cast<size_t>(i)] = *(it - 1);
        if (it == tails.end())
            tails.push_back(i);
        else
            *it = i;
    }
    std::vector<char> in(static_cast<size_t>(n), 0);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = prev[static_cast<size_t>(i)])
        in[static_cast<size_t>(i)] = 1;
    return in;
}

// The key hash of a record: hashCode() for ZyrGenericItem records; plain value records have
// none, so all of them share one bucket and are matched by search.
template <class T>
quint64 keyHash(const T& record)
{
    if constexpr (std::is_base_of_v<ZyrGenericItem, T>)
        return record.hashCode();
    else
        return 0;
}

// A record type whose records may legitimately share a key (points of a price line within one
// second) declares static constexpr bool keepsRepeatedKeys = true: a list loaded into an
// empty model is then taken whole, repeats included. A keyed update of a filled model still
// keeps only the first record of each key, as for every other type.
template <class T>
constexpr bool keepsRepeatedKeys()
{
    if constexpr (requires { T::keepsRepeatedKeys; })
        return T::keepsRepeatedKeys;
    else
        return false;
}

// Positions of records grouped by key hash: head[hash] starts a chain through next.
struct ZyrKeyChains {
    QHash<quint64, int> head;
    std::vector<int> next;
    explicit ZyrKeyChains(int n) : next(static_cast<size_t>(n), -1) { head.reserve(n); }
    int first(quint64 hash) const { return head.value(hash, -1); }
    // Adds pos under hash unless same(p) holds for a position p already there (one lookup);
    // true when added.
    template <class Same>
    bool addUnlessSame(quint64 hash, int pos, Same same)
    {
        auto it = head.find(hash);
        if (it == head.end()) {
            head.emplace(hash, pos);
            return true;
        }
        for (int p = *it; p >= 0; p = next[static_cast<size_t>(p)])
            if (same(p))
                return false;
        next[static_cast<size_t>(pos)] = *it;
        *it = pos;
        return true;
    }
};

// Moves the element at from to to within [0, size), shifting the ones between by one place:
// as raw memory for relocatable records (one memmove), element-wise otherwise.
template <class T>
void moveWithin(QList<T>& list, qsizetype from, qsizetype to)
{
    if (from == to)
        return;
    T* data = list.data();
    if constexpr (QTypeInfo<T>::isRelocatable) {
        alignas(T) unsigned char held[sizeof(T)];
        std::memcpy(static_cast<void*>(held), static_cast<const void*>(data + from), sizeof(T));
        if (from < to)
            std::memmove(static_cast<void*>(data + from), static_cast<const void*>(data + from + 1), sizeof(T) * size_t(to - from));
        else
            std::memmove(static_cast<void*>(data + to + 1), static_cast<const void*>(data + to), sizeof(T) * size_t(from - to));
        std::memcpy(static_cast<void*>(data + to), static_cast<const void*>(held), sizeof(T));
    } else if (from < to) {
        std::rotate(data + from, data + from + 1, data + to + 1);
    } else {
        std::rotate(data + to, data + from, data + from + 1);
    }
}

// Row shifts move whichever side of the row is shorter: a QList keeps room at its front once
// it has grown there and drops its first element in place, so rows near the top (prepended
// records, moves to the top) cost little even in a long list.
template <class T>
void insertAt(QList<T>& list, qsizetype row, const T& item)
{
    if (row > 0 && row < list.size() / 2) {
        list.prepend(item);
        moveWithin(list, 0, row);
    } else {
        list.insert(row, item);
    }
}

template <class T>
void removeAt(QList<T>& list, qsizetype row)
{
    if (row > 0 && row < list.size() / 2) {
        moveWithin(list, row, 0);
        list.removeFirst();
    } else {
        list.removeAt(row);
    }
}

// Rows shifted by one single-row removal or insertion at row of a list of size rows (the
// shorter side, as removeAt and insertAt move it).
inline qint64 shiftAt(int row, int size)
{
    return std::min(row, std::max(0, size - 1 - row));
}

// The shift budget of a keyed update whose rows and records take `places` slots (about two
// copies of the list), with a floor so short lists keep their single-row notifications.
inline qint64 updateShiftBudget(int places)
{
    return std::max<qint64>(4096, places);
}

// So many single-row steps (removals, moves, insertions) are always told one by one, as a
// refresh brings them: they cost at most this many shifts of half the list.
constexpr int kFewRowSteps = 128;

// Whether updateModel's single-row steps are many (more than kFewRowSteps) and shift more
// rows than budget: the removals of gone (descending, from a list of size rows), then each
// record that does not stay, moved out of its row and inserted at its arrival slot; occupied
// is the slot count before the steps (a copy is worked). Costs O(n + changes log n), and
// stops once both are over.
inline bool singleRowsCostMore(qint64 budget, const std::vector<int>& gone, int size, const std::vector<int>& rowOf,
                               const std::vector<char>& stays, const std::vector<int>& order, ZyrSlotCount occupied)
{
    qint64 shifts = 0;
    int steps = 0;
    const auto over = [&] { return steps > kFewRowSteps && shifts > budget; };
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
        shifts += shiftAt(*it, size--);
        ++steps;
        if (over())
            return true;
    }
    const int staying = size;
    for (size_t i = 0; i < rowOf.size(); ++i) {
        if (stays[i])
            continue;
        const int k = rowOf[i];
        if (k >= 0) {
            shifts += shiftAt(occupied.before(order[static_cast<size_t>(k)]), size--);
            occupied.change(order[static_cast<size_t>(k)], -1);
        }
        const int arrival = order[static_cast<size_t>(staying) + i];
        shifts += shiftAt(occupied.before(arrival), ++size);
        ++steps;
        if (over())
            return true;
        occupied.change(arrival, 1);
    }
    return false;
}

// items put into list at row; at the end the rows already held are not copied.
template <class T>
void spliceAt(QList<T>& list, int row, const QList<T>& items)
{
    if (row == list.size()) {
        list.append(items);
        return;
    }
    QList<T> merged;
    merged.reserve(list.size() + items.size());
    merged.append(list.first(row));
    merged.append(items);
    merged.append(list.sliced(row));
    list = std::move(merged);
}

} // namespace zyr_generic_detail

template <class T>
ZyrGenericModel<T>::ZyrGenericModel(QObject* parent) : ZyrGenericModelBase(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
    setupRoleNames();
}

template <class T>
ZyrGenericModel<T>::~ZyrGenericModel() = default;

template <class T>
void ZyrGenericModel<T>::setupRoleNames()
{
    m_roleNames.clear();
    m_roleNames.insert(Qt::DisplayRole, QByteArrayLiteral("display"));
    int role = Qt::UserRole;
    for (const ZyrField<T>& f : T::fieldTable())
        m_roleNames.insert(role++, QByteArray(f.name));
}

template <class T>
const T& ZyrGenericModel<T>::emptyItem()
{
    static const T s_empty;
    return s_empty;
}

namespace zyr_generic_detail {
template <class T>
const QStringList& fieldNames()
{
    static const QStringList s_names = [] {
        QStringList names;
        for (const ZyrField<T>& f : T::fieldTable())
            names << QString::fromLatin1(f.name);
        return names;
    }();
    return s_names;
}
} // namespace zyr_generic_detail

// --- Item model

// A row has no children: answering the row count for a valid parent too would make every
// row look like the parent of the whole list to tree views and proxies.
template <class T>
int ZyrGenericModel<T>::rowCount(const QModelIndex& parent) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

template <class T>
int ZyrGenericModel<T>::columnCount(const QModelIndex&) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return static_cast<int>(T::fieldTable().size());
}

template <class T>
QVariant ZyrGenericModel<T>::data(const QModelIndex& index, int role) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (index.row() < 0 || index.column() < 0 || index.model() != this || index.row() >= m_items.size())
        return {};
    return getFieldValueByRole(m_items.at(index.row()), role);
}

template <class T>
QHash<int, QByteArray> ZyrGenericModel<T>::roleNames() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_roleNames;
}

// --- Reads

template <class T>
QVariantMap ZyrGenericModel<T>::getObject(int row) const
{
    ZYR_ASSERT_MAIN_THREAD();
    QVariantMap map;
    if (row < 0 || row >= m_items.size())
        return map;
    const T& item = m_items.at(row);
    for (const QString& name : zyr_generic_detail::fieldNames<T>())
        map.insert(name, item.getFieldValue(name));
    return map;
}

template <class T>
QVariant ZyrGenericModel<T>::get(int row)
{
    ZYR_ASSERT_MAIN_THREAD();
    return std::as_const(*this).get(row);
}

template <class T>
QVariant ZyrGenericModel<T>::get(int row) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (row < 0 || row >= m_items.size())
        return {};
    return QVariant::fromValue(m_items.at(row));
}

template <class T>
QVariant ZyrGenericModel<T>::operator[](int row)
{
    return get(row);
}

template <class T>
QVariant ZyrGenericModel<T>::operator[](int row) const
{
    return get(row);
}

template <class T>
bool ZyrGenericModel<T>::isEmpty() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_items.isEmpty();
}

template <class T>
int ZyrGenericModel<T>::size() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return static_cast<int>(m_items.size());
}

template <class T>
int ZyrGenericModel<T>::count() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return static_cast<int>(m_items.size());
}

template <class T>
const T& ZyrGenericModel<T>::getItem(int row) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (row < 0 || row >= m_items.size())
        return emptyItem();
    return m_items.at(row);
}

template <class T>
T ZyrGenericModel<T>::value(int row) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (row < 0 || row >= m_items.size())
        return T();
    return m_items.at(row);
}

template <class T>
const T& ZyrGenericModel<T>::at(int row) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_items.at(row);
}

template <class T>
const QList<T>& ZyrGenericModel<T>::getItems() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_items;
}

template <class T>
QList<T> ZyrGenericModel<T>::getItemsCopy() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_items;
}

template <class T>
int ZyrGenericModel<T>::indexOf(const T& item) const
{
    ZYR_ASSERT_MAIN_THREAD();
    for (int r = 0; r < m_items.size(); ++r)
        if (m_items.at(r) == item)
            return r;
    return -1;
}

template <class T>
bool ZyrGenericModel<T>::containsItem(const T& item) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return indexOf(item) != -1;
}

template <class T>
int ZyrGenericModel<T>::fieldId(const QString& name) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return static_cast<int>(zyr_generic_detail::fieldNames<T>().indexOf(name));
}

template <class T>
QVariant ZyrGenericModel<T>::getFieldValueByRole(const T& item, int role) const
{
    ZYR_ASSERT_MAIN_THREAD();
    const QStringList& names = zyr_generic_detail::fieldNames<T>();
    if (role == Qt::DisplayRole && !names.isEmpty())
        return item.getFieldValue(names.first());
    const int field = role - Qt::UserRole;
    if (field < 0 || field >= names.size())
        return {};
    return item.getFieldValue(names.at(field));
}

template <class T>
int ZyrGenericModel<T>::countByField(const QString& name, const QVariant& value) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return static_cast<int>(findIndicesByField(name, value).size());
}

template <class T>
QList<int> ZyrGenericModel<T>::findIndicesByField(const QString& name, const QVariant& value) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return findIndicesByCondition([&](const T& item) { return item.getFieldValue(name) == value; });
}

template <class T>
QList<int> ZyrGenericModel<T>::findIndicesByCondition(const Predicate& condition) const
{
    ZYR_ASSERT_MAIN_THREAD();
    QList<int> rows;
    if (!condition)
        return rows;
    for (int r = 0; r < m_items.size(); ++r)
        if (condition(m_items.at(r)))
            rows.append(r);
    return rows;
}

// --- Changes

template <class T>
int ZyrGenericModel<T>::add(const T& item)
{
    ZYR_ASSERT_MAIN_THREAD();
    const int row = size();
    beginInsertRows(QModelIndex(), row, row);
    m_items.append(item);
    endInsertRows();
    emit sizeChanged();
    return row;
}

template <class T>
void ZyrGenericModel<T>::insert(int row, const T& item)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (row < 0 || row > m_items.size())
        return;
    beginInsertRows(QModelIndex(), row, row);
    zyr_generic_detail::insertAt(m_items, row, item);
    endInsertRows();
    emit sizeChanged();
}

template <class T>
void ZyrGenericModel<T>::insertAtBeginning(const T& item)
{
    ZYR_ASSERT_MAIN_THREAD();
    insert(0, item);
}

template <class T>
void ZyrGenericModel<T>::insertAtEnd(const T& item)
{
    ZYR_ASSERT_MAIN_THREAD();
    insert(size(), item);
}

template <class T>
void ZyrGenericModel<T>::insertAfter(const T& item, const T& after)
{
    ZYR_ASSERT_MAIN_THREAD();
    const int p = indexOf(after);
    insert(p < 0 ? size() : p + 1, item);
}

template <class T>
void ZyrGenericModel<T>::insertBefore(const T& item, const T& before)
{
    ZYR_ASSERT_MAIN_THREAD();
    const int p = indexOf(before);
    insert(p < 0 ? size() : p, item);
}

template <class T>
void ZyrGenericModel<T>::insertItems(int row, const QList<T>& items)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (row < 0 || items.isEmpty() || row > m_items.size())
        return;
    const int n = static_cast<int>(items.size());
    const QList<T> incoming = items; // items may be the model's own list
    beginInsertRows(QModelIndex(), row, row + n - 1);
    zyr_generic_detail::spliceAt(m_items, row, incoming);
    endInsertRows();
    emit sizeChanged();
    emit sigSizeChanged(size());
    for (int r = row; r < row + n; ++r)
        emit sigItemAdded(r);
}

template <class T>
void ZyrGenericModel<T>::addItems(const QList<T>& items)
{
    ZYR_ASSERT_MAIN_THREAD();
    insertItems(size(), items);
}

template <class T>
void ZyrGenericModel<T>::setItems(const QList<T>& items)
{
    ZYR_ASSERT_MAIN_THREAD();
    beginResetModel();
    m_items = items;
    endResetModel();
    emit sizeChanged();
    emit sigSizeChanged(size());
}

template <class T>
void ZyrGenericModel<T>::set(int row, const T& item)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (row < 0 || row >= m_items.size())
        return;
    m_items[row] = item;
    emit dataChanged(createIndex(row, 0), createIndex(row, 0));
}

template <class T>
void ZyrGenericModel<T>::modifyItem(int row, const ItemEditor& edit)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (row < 0 || row >= m_items.size() || !edit)
        return;
    edit(m_items[row]);
    emit dataChanged(createIndex(row, 0), createIndex(row, 0));
    emit sigItemChanged(row);
}

template <class T>
void ZyrGenericModel<T>::modifyItems(const ListEditor& edit)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!edit)
        return;
    beginResetModel();
    edit(m_items);
    endResetModel();
    emit sizeChanged();
    emit sigSizeChanged(size());
}

template <class T>
void ZyrGenericModel<T>::updateItems(const QList<std::pair<int, T>>& updates)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (updates.isEmpty())
        return;
    for (const auto& u : updates)
        if (u.first < 0 || u.first >= m_items.size())
            return;
    for (const auto& u : updates) {
        m_items[u.first] = u.second;
        emit dataChanged(index(u.first, 0), index(u.first, 0));
        emit sigItemChanged(u.first);
    }
}

template <class T>
void ZyrGenericModel<T>::remove(int row)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (row < 0 || row >= m_items.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    zyr_generic_detail::removeAt(m_items, row);
    endRemoveRows();
    emit sizeChanged();
}

template <class T>
void ZyrGenericModel<T>::removeRange(int first, int last)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (first < 0 || last >= m_items.size() || last < first)
        return;
    beginRemoveRows(QModelIndex(), first, last);
    m_items.remove(first, last - first + 1);
    endRemoveRows();
    emit sizeChanged();
    emit sigSizeChanged(size());
}

template <class T>
void ZyrGenericModel<T>::removeItems(const QList<int>& rows)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (rows.isEmpty())
        return;
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.last() < 0 || sorted.first() >= m_items.size())
        return;
    // One pass over the list instead of one shift per removed row.
    std::vector<bool> drop(static_cast<size_t>(m_items.size()), false);
    for (int r : sorted)
        drop[static_cast<size_t>(r)] = true;
    beginResetModel();
    QList<T> kept;
    kept.reserve(m_items.size() - sorted.size());
    for (int r = 0; r < m_items.size(); ++r)
        if (!drop[static_cast<size_t>(r)])
            kept.append(std::move(m_items[r]));
    m_items = std::move(kept);
    endResetModel();
    emit sizeChanged();
    emit sigSizeChanged(size());
}

template <class T>
void ZyrGenericModel<T>::removeItemsByCondition(const Predicate& condition)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!condition)
        return;
    removeItems(findIndicesByCondition(condition));
}

template <class T>
void ZyrGenericModel<T>::removeItemsByField(const QString& name, const QVariant& value)
{
    ZYR_ASSERT_MAIN_THREAD();
    removeItemsByCondition([name, value](const T& item) { return item.getFieldValue(name) == value; });
}

template <class T>
void ZyrGenericModel<T>::replaceItems(int first, int count, const QList<T>& items)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (first < 0 || count < 0 || first + count > m_items.size())
        return;
    const QList<T> incoming = items; // items may be the model's own list
    if (count > 0) {
        beginRemoveRows(QModelIndex(), first, first + count - 1);
        m_items.remove(first, count);
        endRemoveRows();
    }
    if (!incoming.isEmpty()) {
        const int n = static_cast<int>(incoming.size());
        beginInsertRows(QModelIndex(), first, first + n - 1);
        zyr_generic_detail::spliceAt(m_items, first, incoming);
        endInsertRows();
    }
    emit sizeChanged();
    emit sigSizeChanged(size());
}

template <class T>
void ZyrGenericModel<T>::clear()
{
    ZYR_ASSERT_MAIN_THREAD();
    beginResetModel();
    m_items.clear();
    endResetModel();
    emit sizeChanged();
}

template <class T>
void ZyrGenericModel<T>::filter(const Predicate& keep)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!keep)
        return;
    beginResetModel();
    m_items.removeIf([&keep](const T& item) { return !keep(item); });
    endResetModel();
    emit sizeChanged();
    emit sigSizeChanged(size());
}

template <class T>
void ZyrGenericModel<T>::sort(const Comparator& less)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!less)
        return;
    beginResetModel();
    std::sort(m_items.begin(), m_items.end(), less);
    endResetModel();
    if (!m_items.isEmpty())
        emit dataChanged(index(0, 0), index(size() - 1, 0));
}

template <class T>
void ZyrGenericModel<T>::sortByField(const QString& field, bool ascending)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_items.isEmpty())
        return;
    // Each row's value is read once; the sort orders row numbers by them.
    std::vector<QVariant> keys;
    keys.reserve(static_cast<size_t>(m_items.size()));
    for (const T& item : std::as_const(m_items))
        keys.push_back(item.getFieldValue(field));
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = compareFieldValues(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]);
        return ascending ? c < 0 : c > 0;
    });
    QList<T> sorted;
    sorted.reserve(m_items.size());
    for (int r : order)
        sorted.append(m_items.at(r));
    beginResetModel();
    m_items = std::move(sorted);
    endResetModel();
    emit dataChanged(index(0, 0), index(size() - 1, 0));
}

template <class T>
bool ZyrGenericModel<T>::softUpdate(const QList<T>& items)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!items.isEmpty() && items.size() == m_items.size()) {
        emit layoutAboutToBeChanged();
        m_items = items;
        emit layoutChanged();
        return true;
    }
    beginResetModel();
    m_items = items;
    endResetModel();
    emit sizeChanged();
    emit sigSizeChanged(size());
    return true;
}

template <class T>
bool ZyrGenericModel<T>::updateModel(const QList<T>& items)
{
    ZYR_ASSERT_MAIN_THREAD();
    using namespace zyr_generic_detail;
    if (items.isEmpty()) {
        if (!m_items.isEmpty())
            clear();
        return true;
    }
    const QList<T> incoming = items; // items may be the model's own list
    const int n = static_cast<int>(incoming.size());
    if (m_items.isEmpty() && keepsRepeatedKeys<T>()) {
        beginInsertRows(QModelIndex(), 0, n - 1);
        m_items = incoming;
        endInsertRows();
        emit sizeChanged();
        emit sigSizeChanged(size());
        return true;
    }

    // The records to show: the first record of each key, in list order.
    ZyrKeyChains chains(n);
    std::vector<int> keep;
    keep.reserve(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        const T& record = incoming.at(j);
        if (chains.addUnlessSame(keyHash(record), j, [&](int p) { return incoming.at(p) == record; }))
            keep.push_back(j);
    }
    const int shown = static_cast<int>(keep.size());

    if (m_items.isEmpty()) {
        QList<T> fill;
        if (shown == n) {
            fill = incoming;
        } else {
            fill.reserve(shown);
            for (int j : keep)
                fill.append(incoming.at(j));
        }
        beginInsertRows(QModelIndex(), 0, shown - 1);
        m_items = std::move(fill);
        endInsertRows();
        emit sizeChanged();
        emit sigSizeChanged(size());
        return true;
    }

    // Match each row to the record of its key; a row without one, or whose key an earlier
    // row already holds, goes. matchOf[j]: the position of record j's row among the rows that
    // stay, or -1.
    std::vector<int> matchOf(static_cast<size_t>(n), -1);
    std::vector<int> gone;
    for (int r = 0; r < m_items.size(); ++r) {
        const T& row = m_items.at(r);
        int match = -1;
        for (int p = chains.first(keyHash(row)); p >= 0 && match < 0; p = chains.next[static_cast<size_t>(p)])
            if (incoming.at(p) == row)
                match = p;
        if (match >= 0 && matchOf[static_cast<size_t>(match)] < 0)
            matchOf[static_cast<size_t>(match)] = r - static_cast<int>(gone.size());
        else
            gone.push_back(r);
    }

    // The matched rows that already stand in the order of items (a longest increasing run of
    // their rows) stay; every other matched row moves once, and every new record is inserted,
    // right after the record that precedes it in items. Each such place is a slot: the slots
    // of the rows that stay (0 .. staying-1, in row order) and one per record that arrives
    // (staying + i), linked in the order the rows take as the update goes on, so a record's
    // current row is the number of occupied slots before its slot.
    const int staying = static_cast<int>(m_items.size() - static_cast<qsizetype>(gone.size()));
    std::vector<int> rowOf(static_cast<size_t>(shown));
    for (int i = 0; i < shown; ++i)
        rowOf[static_cast<size_t>(i)] = matchOf[static_cast<size_t>(keep[static_cast<size_t>(i)])];
    const std::vector<char> stays = longestIncreasingRun(rowOf);
    const int slotCount = staying + shown;
    std::vector<int> nextSlot(static_cast<size_t>(slotCount) + 1, -1); // entry slotCount: the head
    const auto link = [&nextSlot](int after, int slot) {
        nextSlot[static_cast<size_t>(slot)] = nextSlot[static_cast<size_t>(after)];
        nextSlot[static_cast<size_t>(after)] = slot;
    };
    const int head = slotCount;
    for (int r = staying - 1; r >= 0; --r)
        link(head, r);
    int previous = head;
    for (int i = 0; i < shown; ++i) {
        if (stays[static_cast<size_t>(i)]) {
            previous = rowOf[static_cast<size_t>(i)];
        } else {
            link(previous, staying + i);
            previous = staying + i;
        }
    }
    std::vector<int> order(static_cast<size_t>(slotCount), 0);
    int position = 0;
    for (int slot = nextSlot[static_cast<size_t>(head)]; slot >= 0; slot = nextSlot[static_cast<size_t>(slot)])
        order[static_cast<size_t>(slot)] = position++;
    ZyrSlotCount occupied(slotCount);
    for (int r = 0; r < staying; ++r)
        occupied.change(order[static_cast<size_t>(r)], 1);

    // What the single-row steps would cost in rows shifted. Each removal or insertion shifts
    // the rows on its shorter side, so a few moves in a long list are cheap, but many moves
    // cost the square of the distance. Where there are many steps and they would shift more
    // than about two whole copies of the list, the rows are put in their new order in one
    // pass and the views told by one reset.
    if (singleRowsCostMore(updateShiftBudget(slotCount), gone, static_cast<int>(m_items.size()), rowOf, stays, order,
                           occupied)) {
        QList<T> rows;
        if (shown == n) {
            rows = incoming;
        } else {
            rows.reserve(shown);
            for (int j : keep)
                rows.append(incoming.at(j));
        }
        beginResetModel();
        m_items = std::move(rows);
        endResetModel();
        emit sizeChanged();
        emit sigSizeChanged(size());
        return true;
    }

    for (auto it = gone.rbegin(); it != gone.rend(); ++it)
        remove(*it);
    for (int i = 0; i < shown; ++i) {
        const T& record = incoming.at(keep[static_cast<size_t>(i)]);
        const int k = rowOf[static_cast<size_t>(i)];
        const int arrival = order[static_cast<size_t>(staying + i)];
        if (k >= 0) {
            const int row = occupied.before(order[static_cast<size_t>(k)]);
            // As set(row, record); a row that already holds the very same data (a list rebuilt
            // from the same cache) is not copied over, which spares touching every text.
            if (!zyrSameData(m_items.at(row), record))
                m_items[row] = record;
            emit dataChanged(createIndex(row, 0), createIndex(row, 0));
            if (stays[static_cast<size_t>(i)])
                continue;
            const T moved = m_items.at(row);
            remove(row);
            occupied.change(order[static_cast<size_t>(k)], -1);
            insert(occupied.before(arrival), moved);
        } else {
            insert(occupied.before(arrival), record);
        }
        occupied.change(arrival, 1);
    }
    emit sizeChanged();
    emit sigSizeChanged(size());
    return true;
}
