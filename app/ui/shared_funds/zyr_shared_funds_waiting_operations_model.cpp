#include "app/ui/shared_funds/zyr_shared_funds_waiting_operations_model.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

using Item = ZyrSharedFundsWaitingOperationsModel::WaitingOperationItem;
using F = ZyrSharedFundsWaitingOperationsModel;

QVariantMap votesAsMap(const QMap<QString, bool>& votes) {
    QVariantMap map;
    for (auto it = votes.cbegin(); it != votes.cend(); ++it) map.insert(it.key(), it.value());
    return map;
}

QVariant fieldOf(const Item& item, int role) {
    switch (role) {
    case F::operationHash: return item.operationHash;
    case F::operationType: return item.operationType;
    case F::operationData: return item.operationData;
    case F::outputs: return item.outputs;
    case F::createdTimestamp: return item.createdTimestamp;
    case F::votingStatus: return QVariant::fromValue(item.votingStatus);
    case F::votingStatusString: return item.votingStatusString;
    case F::requiredSignatures: return item.requiredSignatures;
    case F::currentSignatures: return item.currentSignatures;
    case F::parentSharedFundHash: return item.parentSharedFundHash;
    case F::network: return item.network;
    case F::createdDate: return item.createdDate;
    case F::createdTime: return item.createdTime;
    case F::isLoad: return item.isLoad;
    default: return {};
    }
}

}  // namespace

QVariantMap WaitingOperationBridge::votingStatus() const { return votesAsMap(m_data.item.votingStatus); }

QString ZyrSharedFundsWaitingOperationsModel::votingText(const QMap<QString, bool>& votes) {
    QStringList parts;
    for (auto it = votes.cbegin(); it != votes.cend(); ++it)
        parts.append(QStringLiteral("%1:%2").arg(it.key(), it.value() ? QStringLiteral("1") : QStringLiteral("0")));
    return parts.join(QLatin1Char(','));
}

int ZyrSharedFundsWaitingOperationsModel::rowOf(const QString& hash) const {
    for (int i = 0; i < size(); ++i)
        if (m_items[i].operationHash == hash) return i;
    return -1;
}

void ZyrSharedFundsWaitingOperationsModel::addOperation(const WaitingOperationItem& item) {
    const int n = size();
    beginInsertRows({}, n, n);
    m_items.append(item);
    endInsertRows();
    emit sizeChanged();
    emit operationAdded(item.operationHash);
}

void ZyrSharedFundsWaitingOperationsModel::removeOperation(const QString& hash) {
    const int row = rowOf(hash);
    if (row < 0) return;
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
    emit sizeChanged();
    emit operationRemoved(hash);
}

void ZyrSharedFundsWaitingOperationsModel::updateOperation(const QString& hash, const WaitingOperationItem& item) {
    const int row = rowOf(hash);
    if (row < 0) return;
    m_items[row] = item;
    emit dataChanged(index(row, 0), index(row, 0), {});
    emit operationUpdated(hash);
}

void ZyrSharedFundsWaitingOperationsModel::updateOperationVoting(const QString& hash, const QString& ownerKeyHash,
                                                                 bool isSigned) {
    const int row = rowOf(hash);
    if (row < 0) return;
    Item& item = m_items[row];
    item.votingStatus.insert(ownerKeyHash, isSigned);
    item.currentSignatures = static_cast<int>(std::count(item.votingStatus.cbegin(), item.votingStatus.cend(), true));
    item.votingStatusString = votingText(item.votingStatus);
    emit dataChanged(index(row, 0), index(row, 0), {});
    emit operationUpdated(hash);
}

bool ZyrSharedFundsWaitingOperationsModel::hasUserVoted(const QString& hash, const QString& ownerKeyHash) const {
    const int row = rowOf(hash);
    return row >= 0 && m_items[row].votingStatus.value(ownerKeyHash, false);
}

Item ZyrSharedFundsWaitingOperationsModel::getOperationByHash(const QString& hash) const {
    const int row = rowOf(hash);
    return row < 0 ? Item{} : m_items[row];
}

QList<Item> ZyrSharedFundsWaitingOperationsModel::getOperationsForSharedFund(const QString& fundTxHash) const {
    QList<Item> out;
    for (const Item& item : m_items)
        if (item.parentSharedFundHash == fundTxHash) out.append(item);
    return out;
}

Item ZyrSharedFundsWaitingOperationsModel::getItem(int row) const {
    return row >= 0 && row < size() ? m_items[row] : Item{};
}

void ZyrSharedFundsWaitingOperationsModel::clear() {
    beginResetModel();
    m_items.clear();
    endResetModel();
    emit sizeChanged();
}

int ZyrSharedFundsWaitingOperationsModel::rowCount(const QModelIndex&) const { return size(); }

int ZyrSharedFundsWaitingOperationsModel::columnCount(const QModelIndex&) const { return 1; }

QVariant ZyrSharedFundsWaitingOperationsModel::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid() || idx.row() < 0 || idx.row() >= size()) return {};
    return fieldOf(m_items[idx.row()], role);
}

QHash<int, QByteArray> ZyrSharedFundsWaitingOperationsModel::roleNames() const {
    return {{operationHash, "operationHash"},
            {operationType, "operationType"},
            {operationData, "operationData"},
            {outputs, "outputs"},
            {createdTimestamp, "createdTimestamp"},
            {votingStatus, "votingStatus"},
            {votingStatusString, "votingStatusString"},
            {requiredSignatures, "requiredSignatures"},
            {currentSignatures, "currentSignatures"},
            {parentSharedFundHash, "parentSharedFundHash"},
            {network, "network"},
            {createdDate, "createdDate"},
            {createdTime, "createdTime"},
            {isLoad, "isLoad"}};
}

QVariantMap ZyrSharedFundsWaitingOperationsModel::getVariantListItem(int row) const {
    if (row < 0 || row >= size()) return {};
    const Item& item = m_items[row];
    return {{QStringLiteral("operationHash"), item.operationHash},
            {QStringLiteral("operationType"), item.operationType},
            {QStringLiteral("operationData"), item.operationData},
            {QStringLiteral("outputs"), item.outputs},
            {QStringLiteral("createdTimestamp"), item.createdTimestamp},
            {QStringLiteral("votingStatus"), votesAsMap(item.votingStatus)},
            {QStringLiteral("votingStatusString"), item.votingStatusString},
            {QStringLiteral("requiredSignatures"), item.requiredSignatures},
            {QStringLiteral("currentSignatures"), item.currentSignatures},
            {QStringLiteral("parentSharedFundHash"), item.parentSharedFundHash}};
}

QString ZyrSharedFundsWaitingOperationsModel::getJsonStringItem(int row) const {
    if (row < 0 || row >= size()) return QString();
    const Item& item = m_items[row];
    QJsonArray outs;
    for (const QVariant& out : item.outputs) outs.append(QJsonObject::fromVariantMap(out.toMap()));
    QJsonObject votes;
    for (auto it = item.votingStatus.cbegin(); it != item.votingStatus.cend(); ++it) votes.insert(it.key(), it.value());
    QJsonObject o;
    o.insert(QStringLiteral("operationHash"), item.operationHash);
    o.insert(QStringLiteral("operationType"), item.operationType);
    o.insert(QStringLiteral("parentSharedFundHash"), item.parentSharedFundHash);
    o.insert(QStringLiteral("network"), item.network);
    o.insert(QStringLiteral("operationData"), QJsonObject::fromVariantMap(item.operationData));
    o.insert(QStringLiteral("outputs"), outs);
    o.insert(QStringLiteral("votingStatus"), votes);
    o.insert(QStringLiteral("votingStatusString"), item.votingStatusString);
    o.insert(QStringLiteral("requiredSignatures"), item.requiredSignatures);
    o.insert(QStringLiteral("currentSignatures"), item.currentSignatures);
    o.insert(QStringLiteral("createdTimestamp"), item.createdTimestamp.toUTC().toString(Qt::ISODateWithMs));
    o.insert(QStringLiteral("createdDate"), item.createdDate);
    o.insert(QStringLiteral("createdTime"), item.createdTime);
    o.insert(QStringLiteral("isLoad"), item.isLoad);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
}

// --- proxy

ZyrSharedFundsWaitingOperationsProxyModel::ZyrSharedFundsWaitingOperationsProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent) {
    setDynamicSortFilter(true);
}

void ZyrSharedFundsWaitingOperationsProxyModel::refreshUserNotVoted() {
    const int rows = rowCount();
    if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, 0), {userNotVotedRole});
}

void ZyrSharedFundsWaitingOperationsProxyModel::setUserPublicKeyHash(const QString& value) {
    if (value == m_userPublicKeyHash) return;
    m_userPublicKeyHash = value;
    invalidateFilter();
    emit userPublicKeyHashChanged();
    refreshUserNotVoted();
}

void ZyrSharedFundsWaitingOperationsProxyModel::setTxHash(const QString& value) {
    if (value == m_txHash) return;
    m_txHash = value;
    invalidateFilter();
    emit txHashChanged();
    refreshUserNotVoted();
}

void ZyrSharedFundsWaitingOperationsProxyModel::setShowOnlyUserOperations(bool value) {
    if (value == m_showOnlyUserOperations) return;
    m_showOnlyUserOperations = value;
    invalidateFilter();
    emit showOnlyUserOperationsChanged();
}

void ZyrSharedFundsWaitingOperationsProxyModel::setSourceModel(QAbstractItemModel* model) {
    if (model == sourceModel()) return;
    if (m_sourceConnection) disconnect(m_sourceConnection);
    QSortFilterProxyModel::setSourceModel(model);
    if (!model) return;
    m_sourceConnection = connect(model, &QAbstractItemModel::dataChanged, this,
                                 [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                                     const QModelIndex a = mapFromSource(topLeft);
                                     const QModelIndex b = mapFromSource(bottomRight);
                                     if (a.isValid() && b.isValid()) emit dataChanged(a, b, {userNotVotedRole});
                                 });
}

bool ZyrSharedFundsWaitingOperationsProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const auto* source = qobject_cast<const ZyrSharedFundsWaitingOperationsModel*>(sourceModel());
    if (!source) return false;
    const Item item = source->getItem(sourceRow);
    if (!m_txHash.isEmpty() && item.parentSharedFundHash != m_txHash) return false;
    if (m_showOnlyUserOperations)
        return !m_userPublicKeyHash.isEmpty() && item.votingStatus.contains(m_userPublicKeyHash);
    return true;
}

QVariant ZyrSharedFundsWaitingOperationsProxyModel::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid()) return {};
    if (role != userNotVotedRole) return QSortFilterProxyModel::data(idx, role);
    const auto* source = qobject_cast<const ZyrSharedFundsWaitingOperationsModel*>(sourceModel());
    if (!source || m_userPublicKeyHash.isEmpty()) return false;
    const Item item = source->getItem(mapToSource(idx).row());
    const auto it = item.votingStatus.constFind(m_userPublicKeyHash);
    return it == item.votingStatus.cend() ? true : !it.value();
}

QHash<int, QByteArray> ZyrSharedFundsWaitingOperationsProxyModel::roleNames() const {
    QHash<int, QByteArray> names = QSortFilterProxyModel::roleNames();
    names.insert(userNotVotedRole, "userNotVoted");
    return names;
}
