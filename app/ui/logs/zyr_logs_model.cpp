// Log line model and bridge; see zyr_logs_model.h.
#include "app/ui/logs/zyr_logs_model.h"

#include "app/core/zyr_thread_checks.h"

namespace {

// Built before main, shared by every model and bridge.
const QHash<QString, int> s_fieldIdMap = {
    {QStringLiteral("type"), ZyrLogsModel::type}, {QStringLiteral("info"), ZyrLogsModel::info},
    {QStringLiteral("file"), ZyrLogsModel::file}, {QStringLiteral("time"), ZyrLogsModel::time},
    {QStringLiteral("date"), ZyrLogsModel::date}, {QStringLiteral("isFilled"), ZyrLogsModel::isFilled},
};

ZyrLogsModel::Item& resetDummy(ZyrLogsModel::Item& dummy)
{
    dummy = ZyrLogsModel::Item();
    return dummy;
}

} // namespace

ZyrLogsModel::ZyrLogsModel(QObject* parent) : QAbstractTableModel(parent) { connectSize(); }

// QObject has no copy constructor, so the base is built anew with the other model's parent, and
// signal connections do not come along; connectSize makes this model's own. The parent() call is
// qualified because the item model's parent(index) hides it.
ZyrLogsModel::ZyrLogsModel(const ZyrLogsModel& other) : QAbstractTableModel(other.QObject::parent()), m_items(other.m_items)
{
    ZYR_ASSERT_MAIN_THREAD();
    connectSize();
}

// The model reset invalidates persistent indexes, so bridges to the former rows read empty
// afterwards.
ZyrLogsModel& ZyrLogsModel::operator=(const ZyrLogsModel& other)
{
    if (this != &other) {
        beginResetModel();
        m_items = other.m_items;
        endResetModel();
        emit sigSizeChanged(size());
    }
    return *this;
}

ZyrLogsModel& ZyrLogsModel::operator=(ZyrLogsModel&& other) noexcept
{
    if (this != &other) {
        beginResetModel();
        m_items = std::move(other.m_items);
        other.m_items.clear();
        endResetModel();
        emit sigSizeChanged(size());
    }
    return *this;
}

// Forwards sigSizeChanged to the argument-free NOTIFY signal of size and count. Code that changes
// the row count therefore emits sigSizeChanged alone, and QML bindings follow.
void ZyrLogsModel::connectSize()
{
    connect(this, &ZyrLogsModel::sigSizeChanged, this, [this](int) { emit sizeChanged(); });
}

const QHash<QString, int>& ZyrLogsModel::fieldIdMap() { return s_fieldIdMap; }

ZyrLogsModel* ZyrLogsModel::global()
{
    static ZyrLogsModel* s_model = new ZyrLogsModel;
    return s_model;
}

int ZyrLogsModel::add(const Item& item)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The old size is also the new item's row: with 3 rows, add announces row 3, signals size 4
    // and returns 3.
    const int n = size();
    beginInsertRows(QModelIndex(), n, n);
    m_items.append(item);
    emit sigSizeChanged(n + 1);
    endInsertRows();
    return n;
}

void ZyrLogsModel::insert(int index, const Item& item)
{
    ZYR_ASSERT_MAIN_THREAD();
    // An index equal to size() is allowed and appends.
    if (index < 0 || index > size())
        return;
    beginInsertRows(QModelIndex(), index, index);
    m_items.insert(index, item);
    emit sigItemAdded(index);
    emit sigSizeChanged(size());
    endInsertRows();
}

void ZyrLogsModel::remove(int index)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= size())
        return;
    // Qt needs the range announced before the list changes. endRemoveRows then invalidates
    // persistent indexes to this row and moves those below it up by one, which is how bridges keep
    // their row.
    beginRemoveRows(QModelIndex(), index, index);
    m_items.removeAt(index);
    emit sigItemRemoved(index);
    emit sigSizeChanged(size());
    endRemoveRows();
}

void ZyrLogsModel::insertItems(int index, const QList<Item>& items)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (items.isEmpty() || index < 0 || index > size())
        return;
    // The last row is inclusive: 3 items at index 5 announce rows 5 to 7. An empty list would give
    // a last row before the first, hence the check above.
    beginInsertRows(QModelIndex(), index, index + int(items.size()) - 1);
    for (int i = 0; i < items.size(); ++i)
        m_items.insert(index + i, items.at(i));
    emit sigSizeChanged(size());
    endInsertRows();
}

void ZyrLogsModel::truncate(int newSize)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (newSize < 0 || newSize >= size())
        return;
    // With 10 rows, truncate(4) removes rows 4 to 9. The check above also guarantees that resize
    // only shrinks the list.
    beginRemoveRows(QModelIndex(), newSize, size() - 1);
    m_items.resize(newSize);
    emit sigSizeChanged(size());
    endRemoveRows();
}

void ZyrLogsModel::clear()
{
    ZYR_ASSERT_MAIN_THREAD();
    beginResetModel();
    m_items.clear();
    emit sigSizeChanged(0);
    endResetModel();
}

// The explicit copy is a temporary, so the call picks the Item&& overload; passing item itself
// would call this method again without end.
void ZyrLogsModel::set(int index, const Item& item) { ZYR_ASSERT_MAIN_THREAD(); set(index, Item(item)); }

void ZyrLogsModel::set(int index, Item&& item)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= size())
        return;
    m_items[index] = std::move(item);
    emit sigItemChanged(index);
    // this-> is needed because the parameter hides the index() method. The empty role list in
    // dataChanged tells views that all roles may have changed.
    const QModelIndex at = this->index(index, 0);
    emit dataChanged(at, at, {});
}

// Linear search from the top; among equal lines the first row is returned, and -1 when none
// matches.
int ZyrLogsModel::indexOf(const Item& item) const
{
    ZYR_ASSERT_MAIN_THREAD();
    for (int i = 0; i < size(); ++i) {
        const Item& r = m_items.at(i);
        if (r.type == item.type && r.info == item.info && r.file == item.file && r.time == item.time && r.date == item.date)
            return i;
    }
    return -1;
}

QVariant ZyrLogsModel::get(int index)
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrLogBridge::Data data;
    data.model = this;
    // For an index outside the rows, row stays invalid and the bridge reads empty instead of
    // failing.
    if (index >= 0 && index < size())
        data.row = QPersistentModelIndex(this->index(index, 0));
    return QVariant::fromValue(static_cast<QObject*>(new ZyrLogBridge(data)));
}

ZyrLogsModel::Item ZyrLogsModel::value(int index) const { ZYR_ASSERT_MAIN_THREAD(); return _get(index); }

// Has no thread check of its own; at() and value() check before calling.
const ZyrLogsModel::Item& ZyrLogsModel::_get(int index) const
{
    if (index >= 0 && index < size())
        return m_items.at(index);
    static Item s_dummy;
    return resetDummy(s_dummy);
}

const ZyrLogsModel::Item& ZyrLogsModel::getItem(int index) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (index >= 0 && index < size())
        return m_items.at(index);
    // A separate static from the one in _get, so the empty items of at() and getItem() are
    // different objects.
    static Item s_dummy;
    return resetDummy(s_dummy);
}

// An unknown name gives invalid (-1), which _getValue answers with an empty QVariant and _setValue
// ignores.
int ZyrLogsModel::fieldId(const QString& fieldName) const { ZYR_ASSERT_MAIN_THREAD(); return s_fieldIdMap.value(fieldName, invalid); }

int ZyrLogsModel::rowCount(const QModelIndex& parent) const { ZYR_ASSERT_MAIN_THREAD(); return parent.isValid() ? 0 : size(); }

int ZyrLogsModel::columnCount(const QModelIndex& parent) const { ZYR_ASSERT_MAIN_THREAD(); return parent.isValid() ? 0 : int(s_fieldIdMap.size()); }

// The role alone selects the field; the column is ignored, so all columns of a row give the same
// value for a role.
QVariant ZyrLogsModel::data(const QModelIndex& index, int role) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!index.isValid() || index.row() < 0 || index.row() >= size())
        return {};
    return _getValue(m_items.at(index.row()), role);
}

QHash<int, QByteArray> ZyrLogsModel::roleNames() const
{
    ZYR_ASSERT_MAIN_THREAD();
    // The field table turned round, built once. The base class names are not merged in, so QML
    // sees only these roles.
    static const QHash<int, QByteArray> s_names = [] {
        QHash<int, QByteArray> names;
        for (auto it = s_fieldIdMap.cbegin(); it != s_fieldIdMap.cend(); ++it)
            names.insert(it.value(), it.key().toUtf8());
        return names;
    }();
    return s_names;
}

QVariant ZyrLogsModel::_getValue(const Item& item, int id)
{
    switch (id) {
    case type: return item.type;
    case info: return item.info;
    case file: return item.file;
    case time: return item.time;
    case date: return item.date;
    case isFilled: return item.isFilled;
    default: return {};
    }
}

// Writes without any signal; the caller has to announce the change, as setField does.
void ZyrLogsModel::_setValue(Item& item, int id, const QVariant& value)
{
    switch (id) {
    case type: item.type = value.toString(); break;
    case info: item.info = value.toString(); break;
    case file: item.file = value.toString(); break;
    case time: item.time = value.toString(); break;
    case date: item.date = value.toString(); break;
    case isFilled: item.isFilled = value.toBool(); break;
    default: break;
    }
}

// --- ZyrLogBridge

ZyrLogBridge::ZyrLogBridge(QObject* parent) : QObject(parent) {}

ZyrLogBridge::ZyrLogBridge(const Data& data) : m_data(new Data(data)) { connectModel(); }

// Each bridge owns its Data and deletes it in the destructor, so a copy needs its own; a shared
// pointer would be deleted twice.
ZyrLogBridge::ZyrLogBridge(const ZyrLogBridge& other) : QObject(nullptr), m_data(other.m_data ? new Data(*other.m_data) : nullptr) {}

// The source is left with null, so its destructor deletes nothing and its getters read empty.
ZyrLogBridge::ZyrLogBridge(ZyrLogBridge&& other) noexcept : QObject(nullptr), m_data(std::exchange(other.m_data, nullptr)) {}

ZyrLogBridge& ZyrLogBridge::operator=(const ZyrLogBridge& other)
{
    // Without this check, self-assignment would delete the Data it is about to copy.
    if (this != &other) {
        delete m_data;
        m_data = other.m_data ? new Data(*other.m_data) : nullptr;
    }
    return *this;
}

ZyrLogBridge& ZyrLogBridge::operator=(ZyrLogBridge&& other) noexcept
{
    if (this != &other) {
        delete m_data;
        m_data = std::exchange(other.m_data, nullptr);
    }
    return *this;
}

ZyrLogBridge::~ZyrLogBridge() { delete m_data; }

// Passes the model's dataChanged on to all six field signals without looking at the row, so a
// change in another row also makes bindings reread this bridge.
void ZyrLogBridge::connectModel()
{
    if (!m_data || !m_data->model)
        return;
    for (auto changed : {&ZyrLogBridge::typeChanged, &ZyrLogBridge::infoChanged, &ZyrLogBridge::fileChanged,
                         &ZyrLogBridge::timeChanged, &ZyrLogBridge::dateChanged, &ZyrLogBridge::isFilledChanged})
        connect(m_data->model.data(), &QAbstractItemModel::dataChanged, this, changed);
}

// Null when there is no Data, the model is destroyed or the row is gone. The persistent index
// supplies the present row: after 2 rows are inserted above row 4 it gives 6. Use the pointer at
// once, since a change of the list can invalidate it.
const ZyrLogsModel::Item* ZyrLogBridge::record() const
{
    if (!m_data || !m_data->model || !m_data->row.isValid())
        return nullptr;
    return &m_data->model->m_items.at(m_data->row.row());
}

void ZyrLogBridge::setField(int id, const QVariant& value, void (ZyrLogBridge::*changed)())
{
    // Has to come first: the lines below use m_data, the model and the row unchecked.
    if (!record())
        return;
    ZyrLogsModel* model = m_data->model.data();
    const int row = m_data->row.row();
    ZyrLogsModel::_setValue(model->m_items[row], id, value);
    emit(this->*changed)();
    // Reports the whole row on the model, so views and other bridges connected to it reread the
    // value.
    emit model->dataChanged(model->index(row, 0), model->index(row, model->columnCount() - 1), {});
}

QVariant ZyrLogBridge::operator[](const QString& fieldName) const
{
    const ZyrLogsModel::Item* r = record();
    const auto it = ZyrLogsModel::fieldIdMap().constFind(fieldName);
    // A missing row and an unknown field name both give an invalid QVariant, so the caller cannot
    // tell them apart.
    if (!r || it == ZyrLogsModel::fieldIdMap().cend())
        return {};
    return ZyrLogsModel::_getValue(*r, it.value());
}
