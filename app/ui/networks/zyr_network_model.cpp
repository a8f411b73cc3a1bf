/*
 * Keeps one row of ten texts per network and tells views what changed in it. Single records enter
 * through updateModel, which edits the matching row or hands the record to add for a sorted
 * insert, while a whole networks-state answer replaces all rows in one reset. Two name-based
 * methods take rows away, one by the names to keep and the other by the names to drop. One field
 * table drives the reading, writing and comparing, and its positions double as the role numbers
 * sent with change signals.
 */
#include "app/ui/networks/zyr_network_model.h"

#include <QDebug>
#include <QVariantList>

namespace {

// The record's fields in role order, with the reply member each is read from.
struct NetworkField {
    const char* name;
    const char* replyMember;
    QString NetworkInfo::*member;
};

// Entries must stay in FieldId order, and fieldTable() lists the same positions by hand, so a new
// field has to be added in all of them.
const NetworkField kFields[] = {
    {"networkName", "name", &NetworkInfo::networkName},
    {"networkState", "networkState", &NetworkInfo::networkState},
    {"targetState", "targetState", &NetworkInfo::targetState},
    {"address", "nodeAddress", &NetworkInfo::address},
    {"activeLinksCount", "activeLinksCount", &NetworkInfo::activeLinksCount},
    {"linksCount", "linksCount", &NetworkInfo::linksCount},
    {"syncPercent", "syncPercent", &NetworkInfo::syncPercent},
    {"errorMessage", "errorMessage", &NetworkInfo::errorMessage},
    {"displayNetworkState", "displayNetworkState", &NetworkInfo::displayNetworkState},
    {"displayTargetState", "displayTargetState", &NetworkInfo::displayTargetState},
};
constexpr int kFieldCount = int(std::size(kFields));

// Strict: names that differ only in case are not "after" each other, so add() puts the newcomer
// behind those already there.
bool nameAfter(const QString& a, const QString& b)
{
    // Ordinal comparison of the UTF-16 code units of the lower-cased names.
    return a.toLower().compare(b.toLower(), Qt::CaseSensitive) > 0;
}

}  // namespace

const ZyrFieldTable& ZyrNetworkModel::fieldTable()
{
    static const ZyrFieldTable table{
        {kFields[0].name, 0}, {kFields[1].name, 1}, {kFields[2].name, 2}, {kFields[3].name, 3},
        {kFields[4].name, 4}, {kFields[5].name, 5}, {kFields[6].name, 6}, {kFields[7].name, 7},
        {kFields[8].name, 8}, {kFields[9].name, 9}};
    return table;
}

QVariant ZyrNetworkModel::_getValue(const Item& item, int fieldId)
{
    if (fieldId < 0 || fieldId >= kFieldCount)
        return {};
    return item.*(kFields[fieldId].member);
}

void ZyrNetworkModel::_setValue(Item& item, int fieldId, const QVariant& value)
{
    if (fieldId < 0 || fieldId >= kFieldCount)
        return;
    item.*(kFields[fieldId].member) = value.toString();
}

ZyrNetworkModel::ZyrNetworkModel(QObject* parent) : ZyrFieldTableModel(parent)
{
    connect(this, &ZyrFieldTableModelBase::sigSizeChanged, this, [this](int) { emit sizeChanged(); });
}

// Into rows "alpha" and "Gamma" the name "beta" goes at position 1, yet the call returns 2, the
// earlier row count. Duplicates are not looked for; updateModel does that before it calls here.
int ZyrNetworkModel::add(const NetworkInfo& a_item)
{
    const int n = size();
    int p = 0;
    // Stops at the first greater name, so the place is right only while the rows are sorted.
    // updateNetworksInfo keeps the order of the answer instead.
    while (p < n && !nameAfter(m_rows[p].networkName, a_item.networkName))
        ++p;
    beginInsertRows(QModelIndex(), p, p);
    m_rows.insert(p, a_item);
    emit sigSizeChanged(n + 1);
    endInsertRows();
    return n;
}

void ZyrNetworkModel::updateModel(const NetworkInfo& info)
{
    const int r = ZyrFieldTableModel::indexOf(info);
    if (r < 0) {
        add(info);
        return;
    }
    QList<int> changed;
    NetworkInfo& row = m_rows[r];
    // Copies only the fields that differ and notes their positions, which are also their roles, so
    // views refresh just those.
    for (int f = 0; f < kFieldCount; ++f) {
        QString& mine = row.*(kFields[f].member);
        const QString& theirs = info.*(kFields[f].member);
        if (mine != theirs) {
            mine = theirs;
            changed.append(f);
        }
    }
    // The guard matters: Qt reads an empty role list as "all roles changed", so an unchanged
    // record would refresh the whole row.
    if (!changed.isEmpty()) {
        const QModelIndex i = index(r, 0);
        emit dataChanged(i, i, changed);
    }
}

void ZyrNetworkModel::updateListModel(const QStringList& names)
{
    for (int r = 0; r < m_rows.size();) {
        if (names.contains(m_rows[r].networkName)) {
            ++r;
            continue;
        }
        // After a removal the next row has moved to position r, so r is not advanced. Each removed
        // row gets a reset of its own.
        beginResetModel();
        m_rows.removeAt(r);
        emit sigSizeChanged(size());
        endResetModel();
    }
    // The empty role list marks all fields of all remaining rows as changed. An empty model has no
    // valid index range and is left out.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(size() - 1, 0), {});
}

void ZyrNetworkModel::remove(const QStringList& names)
{
    for (int r = 0; r < m_rows.size();) {
        if (names.contains(m_rows[r].networkName))
            ZyrFieldTableModel::remove(r);
        else
            ++r;
    }
}

// Anything but a map, or a map whose "result" is missing or no list, gives no entries. A result of
// two maps with a number between them gives two entries.
QList<QVariantMap> ZyrNetworkModel::replyEntries(const QVariant& networksStateList, const char* tag)
{
    const QVariantList list = networksStateList.typeId() == QMetaType::QVariantMap
                                  ? networksStateList.toMap().value(QStringLiteral("result")).toList()
                                  : QVariantList();
    QList<QVariantMap> entries;
    for (const QVariant& element : list) {
        // Outside input: an element that is no object is passed over, not made a blank row.
        if (element.typeId() == QMetaType::QVariantMap)
            entries.append(element.toMap());
        else
            qInfo() << tag << "Skipped a network state entry that is no object";
    }
    return entries;
}

bool ZyrNetworkModel::updateNetworksInfo(const QVariant& networksStateList)
{
    const QList<QVariantMap> entries = replyEntries(networksStateList, "[ZyrNetworkModel]");
    // An answer without rows ends here, before the reset, and the present rows stay.
    if (entries.isEmpty())
        return false;
    beginResetModel();
    m_rows.clear();
    for (const QVariantMap& o : entries) {
        NetworkInfo info;
        for (const NetworkField& f : kFields) {
            const QVariant v = o.value(QLatin1String(f.replyMember));
            // The node sends "syncPercent" as a JSON number: it is kept as its text rather
            // than dropped.
            switch (v.typeId()) {
            case QMetaType::QString: info.*(f.member) = v.toString(); break;
            case QMetaType::LongLong:
            case QMetaType::Int:
            // Default formatting keeps six significant digits: 100 becomes "100" and 45.678912
            // becomes "45.6789". Members of other types, null among them, leave the field empty.
            case QMetaType::Double: info.*(f.member) = QString::number(v.toDouble()); break;
            default: break;
            }
        }
        m_rows.append(info);
    }
    emit sigSizeChanged(size());
    endResetModel();
    return true;
}

QObject* ZyrNetworkModel::makeBridge(int row) const
{
    return new ItemNetworkModelBridge(this, row);
}

ItemNetworkModelBridge::ItemNetworkModelBridge(const ZyrFieldTableModelBase* model, int row)
    : ZyrFieldRowBridge(model, row)
{
    if (!model)
        return;
    // Connected to the whole model and not to one row, so a change in another row also makes QML
    // read this one again.
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemNetworkModelBridge::nameChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemNetworkModelBridge::statusProtectChanged);
}
