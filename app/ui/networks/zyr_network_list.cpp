/*
 * Holds network rows of six texts and reads, writes and fills them through one table that ties
 * each field's name, reply member and storage together. A field's position in that table is its
 * identifier, which the lookup by role and the single-field accessors rely on. A networks-state
 * answer is first unpacked by ZyrNetworkModel::replyEntries, then its maps replace the old rows
 * within one model reset.
 */
#include "app/ui/networks/zyr_network_list.h"

#include "app/ui/networks/zyr_network_model.h"

#include <QVariantMap>

namespace {

struct ListField {
    const char* name;
    const char* replyMember;
    QString ZyrNetworkListItem::*member;
    bool count;  // stored as the decimal text of a whole number
};

// The order must match FieldId, and fieldTable() below repeats the positions by hand: a new field
// needs an entry in all three.
const ListField kListFields[] = {
    {"networkName", "name", &ZyrNetworkListItem::networkName, false},
    {"networkState", "networkState", &ZyrNetworkListItem::networkState, false},
    {"targetState", "targetState", &ZyrNetworkListItem::targetState, false},
    {"address", "nodeAddress", &ZyrNetworkListItem::address, false},
    {"activeLinksCount", "activeLinksCount", &ZyrNetworkListItem::activeLinksCount, true},
    {"linksCount", "linksCount", &ZyrNetworkListItem::linksCount, true},
};
constexpr int kListFieldCount = int(std::size(kListFields));

}  // namespace

const ZyrFieldTable& ZyrNetworkList::fieldTable()
{
    static const ZyrFieldTable table{{kListFields[0].name, 0}, {kListFields[1].name, 1}, {kListFields[2].name, 2},
                                     {kListFields[3].name, 3}, {kListFields[4].name, 4}, {kListFields[5].name, 5}};
    return table;
}

QVariant ZyrNetworkList::_getValue(const Item& item, int fieldId)
{
    if (fieldId < 0 || fieldId >= kListFieldCount)
        return {};
    return item.*(kListFields[fieldId].member);
}

void ZyrNetworkList::_setValue(Item& item, int fieldId, const QVariant& value)
{
    if (fieldId < 0 || fieldId >= kListFieldCount)
        return;
    const ListField& f = kListFields[fieldId];
    // Count fields are normalised on writing: "7" stays "7", while a text that is no number
    // becomes "0".
    item.*(f.member) = f.count ? QString::number(value.toInt()) : value.toString();
}

ZyrNetworkList::ZyrNetworkList(QObject* parent) : ZyrFieldTableModel(parent)
{
    connect(this, &ZyrFieldTableModelBase::sigSizeChanged, this, [this](int) { emit sizeChanged(); });
}

bool ZyrNetworkList::updateNetworksInfo(const QVariant& networksStateList)
{
    // Checked before the reset begins, so an answer without usable rows leaves the list and its
    // views untouched.
    const QList<QVariantMap> entries = ZyrNetworkModel::replyEntries(networksStateList, "[ZyrNetworkList]");
    if (entries.isEmpty())
        return false;
    beginResetModel();
    m_rows.clear();
    for (const QVariantMap& o : entries) {
        Item item;
        for (const ListField& f : kListFields) {
            const QVariant v = o.value(QLatin1String(f.replyMember));
            if (v.typeId() == QMetaType::QString)
                item.*(f.member) = v.toString();
        }
        m_rows.append(item);
    }
    // Sent while the reset is still open: size() already gives the new count, but views are told
    // only by the next line.
    emit sigSizeChanged(size());
    endResetModel();
    return true;
}

QObject* ZyrNetworkList::makeBridge(int row) const
{
    return new ItemNetworkModelBridge(this, row);
}
