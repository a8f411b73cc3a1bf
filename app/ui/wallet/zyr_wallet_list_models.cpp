/*
 * Holds wallet rows for the screens and lets their fields be read and written by number. Each
 * model's field table ties names to ids, and its _getValue and _setValue switch over the same ids
 * to reach the row struct. The wallets model is filled from a map and then refreshed wallet by
 * wallet, raising its revision after a change; the name list is one shared instance filled from
 * JSON. Row bridges listen to dataChanged of their model, so a change has to be announced that way
 * to reach them.
 */
#include "app/ui/wallet/zyr_wallet_list_models.h"

#include "app/ui/wallet/zyr_wallet_order.h"

#include <QJsonArray>

// These ids, the FieldId enum and the two switches below must agree; a new field needs an entry in
// each of them. The table is built on the first call and shared afterwards.
const ZyrFieldTable& ZyrListWalletsModel::fieldTable()
{
    static const ZyrFieldTable table{
        {"walletName", 0},
        {"signature", 1},
        {"statusProtected", 259},
        {"publicKeyHash", 260},
        {"isLoad", 256},
        {"isMigrate", 257},
        {"isNodeWallet", 258},
        {"isSignatureOutdated", 261}};
    return table;
}

QVariant ZyrListWalletsModel::_getValue(const Item& item, int fieldId)
{
    switch (fieldId) {
    case 0:
        return item.walletName;
    case 1:
        return item.signature;
    case 259:
        return item.statusProtected;
    case 260:
        return item.publicKeyHash;
    case 256:
        return item.isLoad;
    case 257:
        return item.isMigrate;
    case 258:
        return item.isNodeWallet;
    case 261:
        return item.isSignatureOutdated;
    default:
        return {};
    }
}

// Values are converted by QVariant's rules, so for a flag the text "false", "0" or "" gives false
// and other text true. An unknown id changes nothing.
void ZyrListWalletsModel::_setValue(Item& item, int fieldId, const QVariant& value)
{
    switch (fieldId) {
    case 0:
        item.walletName = value.toString();
        break;
    case 1:
        item.signature = value.toString();
        break;
    case 259:
        item.statusProtected = value.toString();
        break;
    case 260:
        item.publicKeyHash = value.toString();
        break;
    case 256:
        item.isLoad = value.toBool();
        break;
    case 257:
        item.isMigrate = value.toBool();
        break;
    case 258:
        item.isNodeWallet = value.toBool();
        break;
    case 261:
        item.isSignatureOutdated = value.toBool();
        break;
    default:
        break;
    }
}

ZyrListWalletsModel::ZyrListWalletsModel(QObject* parent) : ZyrFieldTableModel(parent)
{
    connect(this, &ZyrFieldTableModelBase::sigSizeChanged, this, [this](int) { emit sizeChanged(); });
}

ZyrListWalletsModel::Item ZyrListWalletsModel::fromInfo(const CommonWallet::WalletInfo& info)
{
    Item item;
    item.walletName = info.walletName;
    item.signature = info.walletSign;
    item.statusProtected = info.status;
    item.publicKeyHash = info.publicKeyHash;
    item.isLoad = info.isLoad;
    item.isMigrate = info.isMigrate;
    item.isNodeWallet = info.isNodeWallet;
    item.isSignatureOutdated = info.isSignDeprecated;
    return item;
}

void ZyrListWalletsModel::updateWallets(const QMap<QString, CommonWallet::WalletInfo>& wallets)
{
    beginResetModel();
    m_rows.clear();
    for (const QString& name : ZyrWalletOrder::namesInOrder(wallets))
        m_rows.append(fromInfo(wallets.value(name)));
    endResetModel();
    // A reset emits modelReset, not the dataChanged the bridges connect to, so the whole range is
    // announced as well. Without rows the last index would be row -1, hence the check.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(size() - 1, 0), {});
    emit sizeChanged();
    bumpRevision();
}

// Compares before writing and stays silent when nothing differs, so repeated refreshes with the
// same data cause no redraw and no new revision.
void ZyrListWalletsModel::updateWallet(const CommonWallet::WalletInfo& info)
{
    // The name alone is enough for the search key, because keyOf reads no other field.
    Item key;
    key.walletName = info.walletName;
    const int r = indexOf(key);
    if (r < 0)
        return;
    Item& row = m_rows[r];
    bool changed = false;
    auto take = [&changed](auto& field, const auto& value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    take(row.statusProtected, info.status);
    take(row.publicKeyHash, info.publicKeyHash);
    take(row.isLoad, info.isLoad);
    // The outdated flag describes the signature, so the two are replaced together, when a
    // different signature arrives.
    if (row.signature != info.walletSign) {
        row.signature = info.walletSign;
        row.isSignatureOutdated = info.isSignDeprecated;
        changed = true;
    }
    if (!changed)
        return;
    const QModelIndex i = index(r, 0);
    emit dataChanged(i, i, {});
    bumpRevision();
}

void ZyrListWalletsModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
    emit sizeChanged();
    bumpRevision();
}

// Called last by the methods that change rows here, so whoever reacts to revisionChanged already
// finds the new rows.
void ZyrListWalletsModel::bumpRevision()
{
    ++m_revision;
    emit revisionChanged();
}

QObject* ZyrListWalletsModel::makeBridge(int row) const
{
    return new ItemListWalletBridge(this, row);
}

// Ids are private to each model: 256 is statusProtect here but isLoad in ZyrListWalletsModel, so
// an id must not be carried from one to the other.
const ZyrFieldTable& ZyrAbstractWalletList::fieldTable()
{
    static const ZyrFieldTable table{
        {"name", 0},
        {"statusProtect", 256}};
    return table;
}

QVariant ZyrAbstractWalletList::_getValue(const Item& item, int fieldId)
{
    switch (fieldId) {
    case 0:
        return item.name;
    case 256:
        return item.statusProtect;
    default:
        return {};
    }
}

void ZyrAbstractWalletList::_setValue(Item& item, int fieldId, const QVariant& value)
{
    switch (fieldId) {
    case 0:
        item.name = value.toString();
        break;
    case 256:
        item.statusProtect = value.toString();
        break;
    default:
        break;
    }
}

ZyrAbstractWalletList::ZyrAbstractWalletList(QObject* parent) : ZyrFieldTableModel(parent)
{
    connect(this, &ZyrFieldTableModelBase::sigSizeChanged, this, [this](int) { emit sizeChanged(); });
}

// The instance is a function-local static that lives until the program exits; callers must not
// delete it.
ZyrAbstractWalletList* ZyrAbstractWalletList::global()
{
    static ZyrAbstractWalletList instance;
    return &instance;
}

void ZyrAbstractWalletList::resetRows(const QList<Item>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

QObject* ZyrAbstractWalletList::makeBridge(int row) const
{
    return new ItemWalletListBridge(this, row);
}

// A missing or non-string member gives an empty text, so an odd entry still makes a row.
ZyrAbstractWalletList::Item ZyrWalletListModel::getItem(const QJsonObject& object)
{
    Item item;
    item.name = object.value(QStringLiteral("name")).toString();
    item.statusProtect = object.value(QStringLiteral("status")).toString();
    return item;
}

// Writes to the list from global(), not to the rows of the object it is called on. A document that
// is not an array reads as an empty one and so empties the list.
void ZyrWalletListModel::setModel(const QJsonDocument& document)
{
    QList<Item> rows;
    const QJsonArray array = document.array();
    for (const QJsonValue& v : array)
        rows.append(getItem(v.toObject()));
    ZyrAbstractWalletList* list = global();
    // With equal counts, say 3 rows and 3 entries, rows are overwritten in place, so views need no
    // reset; going from 3 to 4 replaces them all.
    if (!list->isEmpty() && list->size() == rows.size()) {
        for (int i = 0; i < rows.size(); ++i)
            list->set(i, rows[i]);
        return;
    }
    list->resetRows(rows);
}

ItemListWalletBridge::ItemListWalletBridge(const ZyrListWalletsModel* model, int row) : ZyrFieldRowBridge(model, row)
{
    if (!model)
        return;
    // dataChanged is passed on whatever row or role it names, so a change in row 5 also makes the
    // bridge of row 0 announce its fields; the cost is an extra read.
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemListWalletBridge::walletNameChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemListWalletBridge::signatureChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemListWalletBridge::statusProtectedChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemListWalletBridge::publicKeyHashChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemListWalletBridge::isLoadChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemListWalletBridge::isMigrateChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemListWalletBridge::isNodeWalletChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemListWalletBridge::isSignatureOutdatedChanged);
}

ItemWalletListBridge::ItemWalletListBridge(const ZyrAbstractWalletList* model, int row) : ZyrFieldRowBridge(model, row)
{
    if (!model)
        return;
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemWalletListBridge::nameChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemWalletListBridge::statusProtectChanged);
}
