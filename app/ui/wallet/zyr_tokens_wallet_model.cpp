/*
 * Turns token lists from the wallet layer into table rows and keeps views and scripts in step with
 * them. updateAllToken() converts its entries through fromInfo() and hands them to merge(), which
 * setDataFromOtherModel() enters directly with ready items. merge() edits m_rows between Qt's
 * begin and end calls and finishes with sortTokensByName(), except on its empty and first-fill
 * paths. fieldTable(), _getValue() and _setValue() share one set of field ids, which must stay
 * equal to FieldId. ItemTokensBridge offers a single row as properties and announces them again
 * when the model reports changed data.
 */
#include "app/ui/wallet/zyr_tokens_wallet_model.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <numeric>

ZyrTokensWalletModel::ZyrTokensWalletModel(QObject* parent) : ZyrFieldTableModel(parent)
{
    connect(this, &ZyrFieldTableModelBase::sigSizeChanged, this, [this](int) { emit sizeChanged(); });
}

ZyrTokensWalletModel::Item ZyrTokensWalletModel::fromInfo(const CommonWallet::WalletTokensInfo& info)
{
    Item item;
    item.isLoad = info.isLoad;
    item.tokenName = info.tokenName;
    item.value = info.value;
    item.valueMivanto = info.mivanto;
    item.tiker = info.ticker;
    item.network = info.network;
    item.availableMivanto = info.availableMivanto;
    item.availableCoins = info.availableCoins;
    item.unconfirmed = info.unconfirmed;
    // A confirmed balance, or one with no confirmation time, leaves confirmedAt empty. Otherwise
    // the milliseconds are shown in local time, to the minute.
    if (info.unconfirmed && info.confirmedMs > 0)
        item.confirmedAt = QDateTime::fromMSecsSinceEpoch(info.confirmedMs).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    return item;
}

void ZyrTokensWalletModel::updateAllToken(const QList<CommonWallet::WalletTokensInfo>& tokens)
{
    QList<Item> items;
    items.reserve(tokens.size());
    for (const auto& t : tokens)
        items.append(fromInfo(t));
    merge(items);
}

void ZyrTokensWalletModel::setDataFromOtherModel(const QList<Item>& items)
{
    merge(items);
}

void ZyrTokensWalletModel::merge(const QList<Item>& incoming)
{
    // An empty list clears the rows with one reset instead of a removal signal per row, and does
    // nothing at all when there were none.
    if (incoming.isEmpty()) {
        if (m_rows.isEmpty())
            return;
        beginResetModel();
        m_rows.clear();
        endResetModel();
        emit sizeChanged();
        return;
    }
    if (m_rows.isEmpty()) {
        // The first fill: views see the rows already in order when the insertion ends.
        beginInsertRows(QModelIndex(), 0, static_cast<int>(incoming.size()) - 1);
        m_rows = incoming;
        // incoming shares its storage with m_rows until begin() detaches it, so the caller's list
        // keeps its own order.
        std::sort(m_rows.begin(), m_rows.end(),
                  [](const Item& a, const Item& b) { return a.tokenName.toLower() < b.tokenName.toLower(); });
        endInsertRows();
        emit sizeChanged();
        return;
    }
    QSet<QString> names;
    for (const Item& item : incoming)
        names.insert(item.tokenName);
    // Going from the last row down keeps the rows still to be visited at their numbers. With rows
    // A, B, C, D and incoming A and C, row 3 goes first and then row 1.
    for (int r = static_cast<int>(m_rows.size()) - 1; r >= 0; --r) {
        if (names.contains(m_rows[r].tokenName))
            continue;
        beginRemoveRows(QModelIndex(), r, r);
        m_rows.removeAt(r);
        endRemoveRows();
    }
    for (const Item& item : incoming) {
        // The lookup runs afresh for each item, so a name that comes twice in one list finds the
        // row just appended for it and overwrites that row.
        const int r = rowOfToken(item.tokenName);
        if (r >= 0) {
            m_rows[r] = item;
            const QModelIndex i = index(r, 0);
            // An empty role list tells views that any role may have changed. Row bridges also hang
            // on this signal.
            emit dataChanged(i, i, {});
        } else {
            const int n = size();
            beginInsertRows(QModelIndex(), n, n);
            m_rows.append(item);
            endInsertRows();
        }
    }
    // Rewriting a row keeps its name, so only appended rows can upset the order.
    sortTokensByName();
    emit sizeChanged();
}

void ZyrTokensWalletModel::addToken(const CommonWallet::WalletTokensInfo& info)
{
    // The name is not looked up first, so the caller must know that it is new. The row stays last
    // until something sorts.
    const int n = size();
    beginInsertRows(QModelIndex(), n, n);
    m_rows.append(fromInfo(info));
    endInsertRows();
}

// Rows are put in order of their lower-cased names. When the order changes, views are told
// through a layout change (with their persistent indexes moved), so they never show rows in
// a stale order.
void ZyrTokensWalletModel::sortTokensByName()
{
    if (m_rows.isEmpty())
        return;
    // Keys are lower-cased once per row and indexed by old row, instead of being rebuilt at each
    // comparison.
    QList<QString> keys;
    keys.reserve(m_rows.size());
    for (const Item& item : m_rows)
        keys.append(item.tokenName.toLower());
    QList<int> order(m_rows.size());
    // order[i] is the old row that moves to place i. For "c", "A", "b" it becomes {1, 2, 0}, and
    // newRowOf, its inverse, becomes {2, 0, 1}.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });
    // The sort is stable, so rows already in order leave order as 0, 1, 2 and so on, and views get
    // no signal.
    if (std::is_sorted(order.begin(), order.end()))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<Item> sorted;
    sorted.reserve(m_rows.size());
    QList<int> newRowOf(m_rows.size());
    for (int i = 0; i < order.size(); ++i) {
        sorted.append(m_rows[order[i]]);
        newRowOf[order[i]] = i;
    }
    // The persistent indexes are fetched after layoutAboutToBeChanged, since views may create some
    // in answer to that signal.
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    // changePersistentIndexList() pairs old and new indexes by position, so moved must follow the
    // order of persistent.
    for (const QModelIndex& p : persistent)
        moved.append(index(newRowOf[p.row()], p.column()));
    m_rows = std::move(sorted);
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The match is exact in case, unlike the sort: "abc" and "ABC" are two rows that sort as equals.
// The first match wins, and -1 means none.
int ZyrTokensWalletModel::rowOfToken(const QString& tokenName) const
{
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].tokenName == tokenName)
            return r;
    return -1;
}

QVariant ZyrTokensWalletModel::get(const QString& tokenName) const
{
    return ZyrFieldTableModelBase::get(rowOfToken(tokenName));
}

QObject* ZyrTokensWalletModel::makeBridge(int row) const
{
    return new ItemTokensBridge(this, row);
}

// Built once, at the first call. A new field needs the same id here, in FieldId and in both
// switches below.
const ZyrFieldTable& ZyrTokensWalletModel::fieldTable()
{
    static const ZyrFieldTable table{
        {"isLoad", 0},
        {"tokenName", 256},
        {"value", 257},
        {"valueMivanto", 258},
        {"tiker", 259},
        {"network", 260},
        {"availableMivanto", 261},
        {"availableCoins", 262},
        {"unconfirmed", 263},
        {"confirmedAt", 264}};
    return table;
}

QVariant ZyrTokensWalletModel::_getValue(const Item& item, int fieldId)
{
    switch (fieldId) {
    case 0:
        return item.isLoad;
    case 256:
        return item.tokenName;
    case 257:
        return item.value;
    case 258:
        return item.valueMivanto;
    case 259:
        return item.tiker;
    case 260:
        return item.network;
    case 261:
        return item.availableMivanto;
    case 262:
        return item.availableCoins;
    case 263:
        return item.unconfirmed;
    case 264:
        return item.confirmedAt;
    default:
        return {};
    }
}

// Writes the item only: no signal is sent and nothing is sorted, and an unknown id is ignored.
void ZyrTokensWalletModel::_setValue(Item& item, int fieldId, const QVariant& value)
{
    switch (fieldId) {
    case 0:
        item.isLoad = value.toBool();
        break;
    case 256:
        item.tokenName = value.toString();
        break;
    case 257:
        item.value = value.toString();
        break;
    case 258:
        item.valueMivanto = value.toString();
        break;
    case 259:
        item.tiker = value.toString();
        break;
    case 260:
        item.network = value.toString();
        break;
    case 261:
        item.availableMivanto = value.toString();
        break;
    case 262:
        item.availableCoins = value.toString();
        break;
    case 263:
        item.unconfirmed = value.toBool();
        break;
    case 264:
        item.confirmedAt = value.toString();
        break;
    default:
        break;
    }
}

// A change in any row raises all of these signals, because the row range in dataChanged is not
// looked at. With a null model nothing is connected.
ItemTokensBridge::ItemTokensBridge(const ZyrTokensWalletModel* model, int row) : ZyrFieldRowBridge(model, row)
{
    if (!model)
        return;
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokensBridge::isLoadChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokensBridge::tokenNameChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokensBridge::valueChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokensBridge::valueMivantoChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokensBridge::tikerChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokensBridge::networkChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokensBridge::availableMivantoChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokensBridge::availableCoinsChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokensBridge::unconfirmedChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokensBridge::confirmedAtChanged);
}
