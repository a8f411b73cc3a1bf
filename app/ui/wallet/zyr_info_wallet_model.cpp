#include "app/ui/wallet/zyr_info_wallet_model.h"

#include <QHash>
#include <QSet>

const ZyrFieldTable& ZyrInfoWalletModel::fieldTable()
{
    static const ZyrFieldTable table{
        {"networkName", 0},
        {"address", 256},
        {"walletSign", 257},
        {"isLoad", 258},
        {"networkTokensModel", 259}};
    return table;
}

QVariant ZyrInfoWalletModel::_getValue(const Item& item, int fieldId)
{
    switch (fieldId) {
    case 0:
        return item.networkName;
    case 256:
        return item.address;
    case 257:
        return item.walletSign;
    case 258:
        return item.isLoad;
    case 259:
        return QVariant::fromValue(item.networkTokensModel);
    default:
        return {};
    }
}

void ZyrInfoWalletModel::_setValue(Item& item, int fieldId, const QVariant& value)
{
    switch (fieldId) {
    case 0:
        item.networkName = value.toString();
        break;
    case 256:
        item.address = value.toString();
        break;
    case 257:
        item.walletSign = value.toString();
        break;
    case 258:
        item.isLoad = value.toBool();
        break;
    default:
        break;
    }
}

ZyrInfoWalletModel::ZyrInfoWalletModel(QObject* parent)
    : ZyrFieldTableModel(parent), m_emptyTokens(new ZyrTokensWalletModel(this))
{
    connect(this, &ZyrFieldTableModelBase::sigSizeChanged, this, [this](int) { emit sizeChanged(); });
}

ZyrTokensWalletModel* ZyrInfoWalletModel::newTokens()
{
    return new ZyrTokensWalletModel(this);
}

// Views may still hold the model through role 259 until they have handled the removal, so it
// goes only once control is back in the event loop.
void ZyrInfoWalletModel::release(ZyrTokensWalletModel* tokens)
{
    if (tokens && tokens != m_emptyTokens)
        tokens->deleteLater();
}

namespace {

// The network's tokens as the screens show them: each carries whether the node confirmed the
// balance at the last refresh, and when it last did.
QList<CommonWallet::WalletTokensInfo> s_shownTokens(const CommonWallet::WalletNetworkInfo& info)
{
    QList<CommonWallet::WalletTokensInfo> tokens = info.tokens;
    for (CommonWallet::WalletTokensInfo& t : tokens) {
        t.unconfirmed = info.unconfirmed;
        t.confirmedMs = info.lastUpdateMs;
    }
    return tokens;
}

}  // namespace

void ZyrInfoWalletModel::updateModel(const QMap<QString, CommonWallet::WalletNetworkInfo>& networks)
{
    QHash<QString, int> rowOf;
    for (int r = 0; r < m_rows.size(); ++r)
        rowOf.insert(m_rows[r].networkName, r);
    QSet<QString> seen;
    for (const CommonWallet::WalletNetworkInfo& info : networks) {
        const auto found = rowOf.constFind(info.network);
        if (found != rowOf.cend()) {
            const int r = *found;
            Item& row = m_rows[r];
            bool changed = false;
            if (row.address != info.address) {
                row.address = info.address;
                changed = true;
            }
            if (!row.isLoad) {
                row.isLoad = true;
                changed = true;
            }
            if (!row.networkTokensModel) {
                row.networkTokensModel = newTokens();
                changed = true;
            }
            row.networkTokensModel->updateAllToken(s_shownTokens(info));
            if (changed) {
                emit sigItemChanged(r);
                const QModelIndex i = index(r, 0);
                emit dataChanged(i, i, {});
            }
        } else {
            const int n = size();
            beginInsertRows(QModelIndex(), n, n);
            Item row;
            row.networkName = info.network;
            row.address = info.address;
            row.isLoad = true;
            row.networkTokensModel = newTokens();
            row.networkTokensModel->updateAllToken(s_shownTokens(info));
            m_rows.append(row);
            endInsertRows();
            emit sigItemAdded(n);
            emit sigSizeChanged(size());
        }
        seen.insert(info.network);
    }
    for (int r = static_cast<int>(m_rows.size()) - 1; r >= 0; --r) {
        if (seen.contains(m_rows[r].networkName))
            continue;
        beginRemoveRows(QModelIndex(), r, r);
        ZyrTokensWalletModel* tokens = m_rows.takeAt(r).networkTokensModel;
        endRemoveRows();
        emit sigItemRemoved(r);
        emit sigSizeChanged(size());
        release(tokens);
    }
}

void ZyrInfoWalletModel::addClearNetwork(const QString& networkName)
{
    const int n = size();
    beginInsertRows(QModelIndex(), n, n);
    Item row;
    row.networkName = networkName;
    row.networkTokensModel = newTokens();
    m_rows.append(row);
    endInsertRows();
}

void ZyrInfoWalletModel::remove(int a_index)
{
    if (!inRange(a_index))
        return;
    ZyrTokensWalletModel* tokens = m_rows[a_index].networkTokensModel;
    ZyrFieldTableModel::remove(a_index);
    release(tokens);
}

void ZyrInfoWalletModel::clear()
{
    QList<ZyrTokensWalletModel*> dropped;
    for (const Item& row : std::as_const(m_rows))
        dropped.append(row.networkTokensModel);
    beginResetModel();
    m_rows.clear();
    emit sigSizeChanged(0);
    endResetModel();
    for (ZyrTokensWalletModel* tokens : dropped)
        release(tokens);
}

ZyrTokensWalletModel* ZyrInfoWalletModel::getModel(int index) const
{
    ZyrTokensWalletModel* tokens = inRange(index) ? m_rows[index].networkTokensModel : nullptr;
    return tokens ? tokens : m_emptyTokens;
}

ZyrTokensWalletModel* ZyrInfoWalletModel::getModel(const QString& networkName) const
{
    Item key;
    key.networkName = networkName;
    return getModel(indexOf(key));
}

QStringList ZyrInfoWalletModel::getFilterModel(const QString& networkName, const QString& token1,
                                               const QString& token2) const
{
    QStringList tickers;
    for (const auto& token : getModel(networkName)->items())
        if (token.tiker == token1 || token.tiker == token2)
            tickers.append(token.tiker);
    return tickers;
}

QObject* ZyrInfoWalletModel::makeBridge(int row) const
{
    return new ItemItemBridge(this, row);
}

ZyrTokensWalletModel* ItemItemBridge::networkTokensModel() const
{
    auto* info = qobject_cast<const ZyrInfoWalletModel*>(model());
    if (!info)
        return nullptr;
    return info->getModel(row());
}

ItemItemBridge::ItemItemBridge(const ZyrInfoWalletModel* model, int row) : ZyrFieldRowBridge(model, row)
{
    if (!model)
        return;
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemItemBridge::networkNameChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemItemBridge::addressChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemItemBridge::walletSignChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemItemBridge::isLoadChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemItemBridge::networkTokensChanged);
}
