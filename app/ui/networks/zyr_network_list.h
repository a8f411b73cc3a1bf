// A smaller network status list: per network its name, the two state identifiers, this
// node's address and the link counts (roles 0 to 5), in the order rows were added, inserted
// or read from a reply. The link counts are stored as decimal texts of whole numbers. Offered
// to the screens; nothing makes one while the program runs.
#pragma once

#include "app/ui/models/zyr_field_table_model.h"

#include <QString>
#include <QVariant>

struct ZyrNetworkListItem {
    QString networkName;
    QString networkState;
    QString targetState;
    QString address;
    QString activeLinksCount;
    QString linksCount;
};

class ZyrNetworkList : public ZyrFieldTableModel<ZyrNetworkList, ZyrNetworkListItem> {
    Q_OBJECT
public:
    enum class FieldId {
        invalid = -1,
        networkName = 0,
        networkState = 1,
        targetState = 2,
        address = 3,
        activeLinksCount = 4,
        linksCount = 5
    };
    Q_ENUM(FieldId)

    explicit ZyrNetworkList(QObject* parent = nullptr);

    // Replaces every row with those of a networks-state reply ({"result": [...]}); false and
    // no change when the reply holds no rows. Elements that are no object are skipped.
    Q_INVOKABLE bool updateNetworksInfo(const QVariant& networksStateList);
    Q_INVOKABLE void clear() { ZyrFieldTableModel::clear(); }
    using ZyrFieldTableModel::add;
    using ZyrFieldTableModel::insert;
    using ZyrFieldTableModel::remove;
    using ZyrFieldTableModel::set;

    static const ZyrFieldTable& fieldTable();
    static QVariant _getValue(const Item& item, int fieldId);
    static void _setValue(Item& item, int fieldId, const QVariant& value);
    static QString keyOf(const Item& item) { return item.networkName; }

protected:
    QObject* makeBridge(int row) const override;
};

class ItemNetworkListBridge : public ZyrFieldRowBridge {
    Q_OBJECT
    Q_PROPERTY(QString networkName READ networkName WRITE setNetworkName)
    Q_PROPERTY(QString networkState READ networkState WRITE setNetworkState)
    Q_PROPERTY(QString targetState READ targetState WRITE setTargetState)
    Q_PROPERTY(QString address READ address WRITE setAddress)
    Q_PROPERTY(QString activeLinksCount READ activeLinksCount WRITE setActiveLinksCount)
    Q_PROPERTY(QString linksCount READ linksCount WRITE setLinksCount)
public:
    using F = ZyrNetworkList::FieldId;
    explicit ItemNetworkListBridge(QObject* parent = nullptr) : ZyrFieldRowBridge(parent) {}
    ItemNetworkListBridge(const ZyrNetworkList* model, int row);

    QString networkName() const { return text(int(F::networkName)); }
    QString networkState() const { return text(int(F::networkState)); }
    QString targetState() const { return text(int(F::targetState)); }
    QString address() const { return text(int(F::address)); }
    QString activeLinksCount() const { return text(int(F::activeLinksCount)); }
    QString linksCount() const { return text(int(F::linksCount)); }

    void setNetworkName(const QString& v) { put(F::networkName, v); }
    void setNetworkState(const QString& v) { put(F::networkState, v); }
    void setTargetState(const QString& v) { put(F::targetState, v); }
    void setAddress(const QString& v) { put(F::address, v); }
    void setActiveLinksCount(const QString& v) { put(F::activeLinksCount, v); }
    void setLinksCount(const QString& v) { put(F::linksCount, v); }

signals:
    void nameChanged();
    void statusProtectChanged();

private:
    void put(F id, const QString& v) { write(int(id), v, &ItemNetworkListBridge::nameChanged); }
};
