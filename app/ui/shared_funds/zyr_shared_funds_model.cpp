/*
 * Holds shared-fund rows in one flat list, m_items, and shows them to QML as a table whose roles
 * are the fields of a row. A wallet first gets a placeholder row, which gives way to rows for the
 * funds of a network, and details are later merged into those rows or whole rows are swapped. Each
 * change to the list is wrapped in the matching Qt begin/end calls or followed by dataChanged, and
 * sigSizeChanged comes after the list is consistent again. Role lookup, the variant map and the
 * JSON text all read fields through fieldValue, so they agree on names and values.
 */
#include "app/ui/shared_funds/zyr_shared_funds_model.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The position of a name decides its role number through roleOfField, and fieldValue answers by
// that number. The order must therefore match the field enumerators that fieldValue switches on; a
// name inserted in only one of the two places would show the wrong field under it.
const char* const kFieldNames[] = {
    "publicKeyHash", "walletName", "walletPath", "network", "txHash", "txHashFinal", "tag",
    "balance", "token", "creator", "addr", "creatorAddr", "signatureThreshold", "verificators",
    "waitingOperationsCount", "waitingOperationsHashes", "ownerHashes", "ownerAddrs", "haveFunds",
};
constexpr int kFieldCount = static_cast<int>(sizeof(kFieldNames) / sizeof(kFieldNames[0]));

// The first field takes the display role and the rest follow from Qt::UserRole without a gap:
// publicKeyHash at 0 is DisplayRole, walletName at 1 is UserRole, and haveFunds at 18 is UserRole
// + 17.
int roleOfField(int i) { return i == 0 ? int(Qt::DisplayRole) : int(Qt::UserRole) + i - 1; }

const QHash<int, QByteArray>& roleTable() {
    static const QHash<int, QByteArray> table = [] {
        QHash<int, QByteArray> t;
        for (int i = 0; i < kFieldCount; ++i) t.insert(roleOfField(i), QByteArray(kFieldNames[i]));
        return t;
    }();
    return table;
}

// Works on its own copy and touches only these three fields, so the caller's wallet, network and
// hash survive.
ZyrSharedFundsModel::Item placeholderDetails(ZyrSharedFundsModel::Item item) {
    item.tag = ZyrSharedFundsModel::loadingText;
    item.balance = QStringLiteral("0");
    item.token = QStringLiteral("Unknown");
    return item;
}

}  // namespace

// Doubles as a marker: a row whose network equals this text is a wallet's placeholder, and the add
// and replace methods remove it on that ground.
const QString ZyrSharedFundsModel::loadingText = QStringLiteral("Loading...");

ZyrSharedFundsModel::ZyrSharedFundsModel(QObject* parent) : QAbstractTableModel(parent) {
    // Forwards one signal to the other, so the methods below need to emit only sigSizeChanged.
    connect(this, &ZyrSharedFundsModel::sigSizeChanged, this, &ZyrSharedFundsModel::sizeChanged);
}

QVariant ZyrSharedFundsModel::fieldValue(const Item& item, int fieldId) {
    switch (fieldId) {
    case publicKeyHash: return item.publicKeyHash;
    case walletName: return item.walletName;
    case walletPath: return item.walletPath;
    case network: return item.network;
    case txHash: return item.txHash;
    case txHashFinal: return item.txHashFinal;
    case tag: return item.tag;
    case balance: return item.balance;
    case token: return item.token;
    case creator: return item.creator;
    case addr: return item.addr;
    case creatorAddr: return item.creatorAddr;
    case signatureThreshold: return item.signatureThreshold;
    case verificators: return item.verificators;
    case waitingOperationsCount: return item.waitingOperationsCount;
    case waitingOperationsHashes: return item.waitingOperationsHashes;
    case ownerHashes: return item.ownerHashes;
    case ownerAddrs: return item.ownerAddrs;
    case haveFunds: return item.haveFunds;
    // Views also ask for roles that are no field here, such as decoration or font; they get an
    // invalid variant.
    default: return {};
    }
}

void ZyrSharedFundsModel::addItem(const Item& item) {
    const int n = size();
    beginInsertRows({}, n, n);
    m_items.append(item);
    endInsertRows();
    emit sigSizeChanged();
}

void ZyrSharedFundsModel::addItems(const QList<Item>& items) {
    // An empty list would announce the range n to n - 1, which Qt does not accept. With 3 rows and
    // 2 new ones the range is 3 to 4.
    if (items.isEmpty()) return;
    const int n = size();
    beginInsertRows({}, n, n + static_cast<int>(items.size()) - 1);
    m_items.append(items);
    endInsertRows();
    emit sigSizeChanged();
}

// Adds the placeholder only when the wallet has no row at all, so a repeated call neither
// duplicates it nor disturbs funds already listed.
void ZyrSharedFundsModel::createWalletStructure(const QString& a_publicKeyHash, const QString& a_walletName,
                                                const QString& a_walletPath) {
    qDebug() << "[ZyrSharedFundsModel] Creating wallet structure for:" << a_walletName << "publicKeyHash:"
             << a_publicKeyHash;
    for (const Item& row : std::as_const(m_items)) {
        if (row.publicKeyHash == a_publicKeyHash) {
            qDebug() << "[ZyrSharedFundsModel] Wallet already exists, skipping structure creation";
            return;
        }
    }
    Item item;
    item.publicKeyHash = a_publicKeyHash;
    item.walletName = a_walletName;
    item.walletPath = a_walletPath;
    item.network = loadingText;
    addItem(placeholderDetails(item));
    qDebug() << "[ZyrSharedFundsModel] Wallet structure created for:" << a_walletName;
}

// Takes the wallet's name and path from its first row before that row may be removed; a wallet
// without rows yields new rows with both empty. An empty account list still removes the
// placeholder. Rows already present are kept as they are, unlike in replaceNetworkItems.
void ZyrSharedFundsModel::addNetworkAndAccounts(const QString& a_publicKeyHash, const QString& a_network,
                                                const QStringList& accounts) {
    qDebug() << "[ZyrSharedFundsModel] Adding network" << a_network << "with" << accounts.size()
             << "accounts for wallet:" << a_publicKeyHash;
    QString name, path;
    for (int i = 0; i < size(); ++i) {
        if (m_items[i].publicKeyHash != a_publicKeyHash) continue;
        name = m_items[i].walletName;
        path = m_items[i].walletPath;
        if (m_items[i].network == loadingText) {
            beginRemoveRows({}, i, i);
            m_items.removeAt(i);
            endRemoveRows();
            emit sigSizeChanged();
        }
        // Leaving the loop here also keeps the index from being used after the removal has shifted
        // the rows.
        break;
    }
    for (const QString& account : accounts) {
        if (account.isEmpty()) continue;
        bool exists = false;
        // The search covers rows added earlier in this same loop, so a hash repeated in the
        // accounts is added once.
        for (const Item& row : std::as_const(m_items))
            exists = exists || (row.publicKeyHash == a_publicKeyHash && row.network == a_network && row.txHash == account);
        if (exists) continue;
        Item item;
        item.publicKeyHash = a_publicKeyHash;
        item.walletName = name;
        item.walletPath = path;
        item.network = a_network;
        item.txHash = account;
        item.haveFunds = true;
        addItem(placeholderDetails(item));
        qDebug() << "[ZyrSharedFundsModel] Added account:" << account << "for network:" << a_network;
    }
}

// Swaps all rows of one wallet on one network, and its placeholder, for the given items; an empty
// list just removes them. The new rows go to the end and are not checked against the wallet or
// network. A model reset covers this because the removed rows need not be adjacent.
void ZyrSharedFundsModel::replaceNetworkItems(const QString& a_publicKeyHash, const QString& a_network,
                                              const QList<Item>& items) {
    beginResetModel();
    // Backwards, so that a removal shifts only rows already visited.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        const Item& row = m_items[i];
        if (row.publicKeyHash == a_publicKeyHash && (row.network == a_network || row.network == loadingText))
            m_items.removeAt(i);
    }
    m_items.append(items);
    endResetModel();
    emit sigSizeChanged();
    qDebug() << "[ZyrSharedFundsModel] Replaced network items for" << a_publicKeyHash << a_network
             << "count:" << items.size();
}

// Merges details into every row with this hash and network, since several wallets may list the
// same fund, and emits accountDetailsUpdated once per such row. A missing key leaves its field
// alone: details holding only "balance" change the balance and keep the tag. A key that is present
// overwrites even with an empty value, and a number that cannot be converted becomes 0.
void ZyrSharedFundsModel::updateAccountDetails(const QString& a_txHash, const QString& a_network,
                                               const QVariantMap& details) {
    qDebug() << "[ZyrSharedFundsModel] Updating account details for txHash:" << a_txHash << "network:" << a_network;
    for (int i = 0; i < size(); ++i) {
        Item& row = m_items[i];
        if (row.txHash != a_txHash || row.network != a_network) continue;
        auto text = [&](const char* key, QString& field) {
            if (details.contains(QLatin1String(key))) field = details.value(QLatin1String(key)).toString();
        };
        auto number = [&](const char* key, int& field) {
            if (details.contains(QLatin1String(key))) field = details.value(QLatin1String(key)).toInt();
        };
        auto list = [&](const char* key, QStringList& field) {
            if (details.contains(QLatin1String(key))) field = details.value(QLatin1String(key)).toStringList();
        };
        text("tag", row.tag);
        text("balance", row.balance);
        text("token", row.token);
        text("creator", row.creator);
        text("txHashFinal", row.txHashFinal);
        number("signatureThreshold", row.signatureThreshold);
        number("verificators", row.verificators);
        number("waitingOperationsCount", row.waitingOperationsCount);
        list("waitingOperationsHashes", row.waitingOperationsHashes);
        list("ownerHashes", row.ownerHashes);
        list("ownerAddrs", row.ownerAddrs);
        // An empty role list tells views that any role may have changed.
        emit dataChanged(index(i, 0), index(i, 0), {});
        emit accountDetailsUpdated(a_txHash, a_network, details);
    }
}

// Replaces the whole row, so fields left unset in the item lose their old values. Unlike
// updateAccountDetails, it does not emit accountDetailsUpdated.
void ZyrSharedFundsModel::updateSingleItem(int a_index, const Item& item) {
    if (a_index < 0 || a_index >= size()) return;
    m_items[a_index] = item;
    emit dataChanged(index(a_index, 0), index(a_index, 0), {});
    qDebug() << "[ZyrSharedFundsModel] Updated single item at index:" << a_index;
}

void ZyrSharedFundsModel::removeMatching(Match field, const QString& value) {
    QList<int> rows;
    for (int i = 0; i < size(); ++i) {
        const QString& compared = field == Match::wallet ? m_items[i].publicKeyHash : m_items[i].network;
        if (compared == value) rows.append(i);
    }
    if (rows.isEmpty()) return;
    // From the last row to the first, so the collected numbers stay valid: with rows 1 and 3,
    // removing 1 first would move 3 to 2. Each removal is announced separately because the rows
    // may lie apart, while the size signal is sent once at the end.
    for (qsizetype k = rows.size() - 1; k >= 0; --k) {
        beginRemoveRows({}, rows[k], rows[k]);
        m_items.removeAt(rows[k]);
        endRemoveRows();
    }
    qDebug() << "[ZyrSharedFundsModel] Removed" << rows.size()
             << (field == Match::wallet ? "shared fund items from wallet:" : "shared fund items from network:") << value;
    emit sigSizeChanged();
}

void ZyrSharedFundsModel::removeWalletItems(const QString& a_publicKeyHash) { removeMatching(Match::wallet, a_publicKeyHash); }

void ZyrSharedFundsModel::removeNetworkItems(const QString& a_network) { removeMatching(Match::network, a_network); }

void ZyrSharedFundsModel::clear() {
    if (m_items.isEmpty()) return;
    beginResetModel();
    m_items.clear();
    endResetModel();
    emit sigSizeChanged();
}

ZyrSharedFundsModel::Item ZyrSharedFundsModel::getItem(int a_index) const {
    if (a_index < 0 || a_index >= size()) return Item{};
    return m_items[a_index];
}

// Wraps a copy of the row in a new bridge object on each call. An index out of range still gives
// an object, with hasItem false and a default item.
QVariant ZyrSharedFundsModel::get(int a_index) const {
    ItemSharedFundsBridge::Data data;
    data.model = this;
    data.hasItem = a_index >= 0 && a_index < size();
    data.item = getItem(a_index);
    return QVariant::fromValue(static_cast<QObject*>(new ItemSharedFundsBridge(std::move(data))));
}

// Lists each network once, in order of first appearance. A placeholder row contributes loadingText
// as its network.
QStringList ZyrSharedFundsModel::getCurrentWalletNetworks(const QString& a_publicKeyHash) const {
    QStringList out;
    for (const Item& row : m_items)
        if (row.publicKeyHash == a_publicKeyHash && !row.network.isEmpty() && !out.contains(row.network))
            out.append(row.network);
    return out;
}

QStringList ZyrSharedFundsModel::getCurrentWalletPublicKeys() const {
    QStringList out;
    for (const Item& row : m_items)
        if (!row.publicKeyHash.isEmpty() && !out.contains(row.publicKeyHash)) out.append(row.publicKeyHash);
    return out;
}

// A valid parent means a child of a cell, and a flat table has none.
int ZyrSharedFundsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : size(); }

int ZyrSharedFundsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kFieldCount; }

QVariant ZyrSharedFundsModel::data(const QModelIndex& a_index, int role) const {
    if (!a_index.isValid() || a_index.row() < 0 || a_index.row() >= size()) return {};
    // The role alone picks the field; the column is not looked at.
    return fieldValue(m_items[a_index.row()], role);
}

QHash<int, QByteArray> ZyrSharedFundsModel::roleNames() const { return roleTable(); }

QVariantMap ZyrSharedFundsModel::getVariantListItem(int a_index) const {
    if (a_index < 0 || a_index >= size()) return {};
    QVariantMap map;
    for (int i = 0; i < kFieldCount; ++i) map.insert(QLatin1String(kFieldNames[i]), fieldValue(m_items[a_index], roleOfField(i)));
    return map;
}

// Gives an empty string for an index out of range, otherwise an indented JSON object in which the
// hash lists are arrays and the counts are numbers.
QString ZyrSharedFundsModel::getJsonStringItem(int a_index) const {
    if (a_index < 0 || a_index >= size()) return QString();
    QJsonObject object = QJsonObject::fromVariantMap(getVariantListItem(a_index));
    // The wallet's name and path are left out of the text, while publicKeyHash stays in.
    object.remove(QStringLiteral("walletName"));
    object.remove(QStringLiteral("walletPath"));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}
