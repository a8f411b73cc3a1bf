// The wallet lists of the wallet screens: the list of the user's wallets (one row per wallet
// with its flags, refilled from the wallets manager's map and refreshed row by row) and the
// plain list of wallet names with their protection status.
#pragma once

#include "app/commands/framework/zyr_wallet_info_types.h"
#include "app/ui/models/zyr_field_table_model.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

struct ZyrListWalletsItem {
    QString walletName;
    QString signature;
    QString statusProtected;
    QString publicKeyHash;
    bool isLoad = false;
    bool isMigrate = false;
    bool isNodeWallet = false;
    bool isSignatureOutdated = false;
};

class ZyrListWalletsModel : public ZyrFieldTableModel<ZyrListWalletsModel, ZyrListWalletsItem> {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    enum class FieldId {
        invalid = -1,
        walletName = 0,
        signature = 1,
        statusProtected = 259,
        publicKeyHash = 260,
        isLoad = 256,
        isMigrate = 257,
        isNodeWallet = 258,
        isSignatureOutdated = 261
    };
    Q_ENUM(FieldId)

    explicit ZyrListWalletsModel(QObject* parent = nullptr);

    // Replaces every row with the wallets of the map, in the wallets' display order
    // (zyr_wallet_order.h: numbers in names sorted as numbers), the order of their indexes.
    void updateWallets(const QMap<QString, CommonWallet::WalletInfo>& wallets);
    // Refreshes the first row of that wallet; a wallet without a row is not added.
    void updateWallet(const CommonWallet::WalletInfo& info);
    void clear();
    void bumpRevision();
    int revision() const { return m_revision; }

    static Item fromInfo(const CommonWallet::WalletInfo& info);
    static const ZyrFieldTable& fieldTable();
    static QVariant _getValue(const Item& item, int fieldId);
    static void _setValue(Item& item, int fieldId, const QVariant& value);
    static QString keyOf(const Item& item) { return item.walletName; }

signals:
    void revisionChanged();

protected:
    QObject* makeBridge(int row) const override;

private:
    int m_revision = 0;
};

struct ZyrAbstractWalletItem {
    QString name;
    QString statusProtect;
};

class ZyrAbstractWalletList : public ZyrFieldTableModel<ZyrAbstractWalletList, ZyrAbstractWalletItem> {
    Q_OBJECT
public:
    enum class FieldId {
        invalid = -1,
        name = 0,
        statusProtect = 256
    };
    Q_ENUM(FieldId)

    explicit ZyrAbstractWalletList(QObject* parent = nullptr);

    // The process-wide list, made on first use.
    static ZyrAbstractWalletList* global();

    // Replaces every row at once (one reset, no size signal).
    void resetRows(const QList<Item>& rows);

    static const ZyrFieldTable& fieldTable();
    static QVariant _getValue(const Item& item, int fieldId);
    static void _setValue(Item& item, int fieldId, const QVariant& value);
    static QString keyOf(const Item& item) { return item.name; }

protected:
    QObject* makeBridge(int row) const override;
};

// Fills the process-wide wallet name list from a JSON array of {"name", "status"} objects.
class ZyrWalletListModel : public ZyrAbstractWalletList {
    Q_OBJECT
public:
    using ZyrAbstractWalletList::ZyrAbstractWalletList;
    static Item getItem(const QJsonObject& object);
    using ZyrAbstractWalletList::getItem;
    void setModel(const QJsonDocument& document);
};

class ItemListWalletBridge : public ZyrFieldRowBridge {
    Q_OBJECT
    Q_PROPERTY(QString walletName READ walletName NOTIFY walletNameChanged)
    Q_PROPERTY(QString signature READ signature NOTIFY signatureChanged)
    Q_PROPERTY(QString statusProtected READ statusProtected NOTIFY statusProtectedChanged)
    Q_PROPERTY(QString publicKeyHash READ publicKeyHash NOTIFY publicKeyHashChanged)
    Q_PROPERTY(bool isLoad READ isLoad NOTIFY isLoadChanged)
    Q_PROPERTY(bool isMigrate READ isMigrate NOTIFY isMigrateChanged)
    Q_PROPERTY(bool isNodeWallet READ isNodeWallet NOTIFY isNodeWalletChanged)
    Q_PROPERTY(bool isSignatureOutdated READ isSignatureOutdated NOTIFY isSignatureOutdatedChanged)
public:
    explicit ItemListWalletBridge(QObject* parent = nullptr) : ZyrFieldRowBridge(parent) {}
    ItemListWalletBridge(const ZyrListWalletsModel* model, int row);

    QString walletName() const { return text(int(ZyrListWalletsModel::FieldId::walletName)); }
    QString signature() const { return text(int(ZyrListWalletsModel::FieldId::signature)); }
    QString statusProtected() const { return text(int(ZyrListWalletsModel::FieldId::statusProtected)); }
    QString publicKeyHash() const { return text(int(ZyrListWalletsModel::FieldId::publicKeyHash)); }
    bool isLoad() const { return flag(int(ZyrListWalletsModel::FieldId::isLoad)); }
    bool isMigrate() const { return flag(int(ZyrListWalletsModel::FieldId::isMigrate)); }
    bool isNodeWallet() const { return flag(int(ZyrListWalletsModel::FieldId::isNodeWallet)); }
    bool isSignatureOutdated() const { return flag(int(ZyrListWalletsModel::FieldId::isSignatureOutdated)); }

signals:
    void walletNameChanged();
    void signatureChanged();
    void statusProtectedChanged();
    void publicKeyHashChanged();
    void isLoadChanged();
    void isMigrateChanged();
    void isNodeWalletChanged();
    void isSignatureOutdatedChanged();
};

class ItemWalletListBridge : public ZyrFieldRowBridge {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString statusProtect READ statusProtect WRITE setStatusProtect NOTIFY statusProtectChanged)
public:
    explicit ItemWalletListBridge(QObject* parent = nullptr) : ZyrFieldRowBridge(parent) {}
    ItemWalletListBridge(const ZyrAbstractWalletList* model, int row);

    QString name() const { return text(int(ZyrAbstractWalletList::FieldId::name)); }
    QString statusProtect() const { return text(int(ZyrAbstractWalletList::FieldId::statusProtect)); }
    void setName(const QString& value) { write(int(ZyrAbstractWalletList::FieldId::name), value, &ItemWalletListBridge::nameChanged); }
    void setStatusProtect(const QString& value)
    {
        write(int(ZyrAbstractWalletList::FieldId::statusProtect), value, &ItemWalletListBridge::statusProtectChanged);
    }

signals:
    void nameChanged();
    void statusProtectChanged();
};

