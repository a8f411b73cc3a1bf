// A smaller network status list: per network its name, the two state identifiers, this
// node's address and the link counts (roles 0 to 5), in the order rows were added, inserted
// or read from a reply. The link counts are stored as decimal texts of whole numbers. Its
// field identifiers are the first six of ZyrNetworkModel's, and its rows reach QML through the
// same row bridge (ItemNetworkModelBridge; the four fields this list lacks read as empty
// texts and are not written). Offered to the screens; nothing makes one while the program runs.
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

    // Replaces every row with those of a networks-state answer's value ({"result": [...]} as
    // a QVariantMap); false and no change when it holds no rows. Elements that are no map are
    // skipped.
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
