// The list of network status rows the screens show: one row per network the node serves,
// ten texts per row (roles 0 to 9, the fields of NetworkInfo in order), keyed by the
// network's name. Rows coming from add/updateModel stay in case-folded name order.
#pragma once

#include "app/ui/models/zyr_field_table_model.h"
#include "app/ui/wallet/zyr_network_info.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class ZyrNetworkModel : public ZyrFieldTableModel<ZyrNetworkModel, NetworkInfo> {
    Q_OBJECT
public:
    enum class FieldId {
        invalid = -1,
        networkName = 0,
        networkState = 1,
        targetState = 2,
        address = 3,
        activeLinksCount = 4,
        linksCount = 5,
        syncPercent = 6,
        errorMessage = 7,
        displayNetworkState = 8,
        displayTargetState = 9
    };
    Q_ENUM(FieldId)

    explicit ZyrNetworkModel(QObject* parent = nullptr);

    // Replaces every row with those of a networks-state answer, as its value ({"result": [...]}
    // as a QVariantMap of QVariantLists and maps); false and no change when it holds no rows.
    Q_INVOKABLE bool updateNetworksInfo(const QVariant& networksStateList);
    // Adds a row at its place in name order; the number of rows before the call.
    Q_INVOKABLE int add(const NetworkInfo& a_item);
    Q_INVOKABLE int indexOf(const NetworkInfo& a_item) const { return ZyrFieldTableModel::indexOf(a_item); }
    Q_INVOKABLE NetworkInfo value(int a_index) const { return ZyrFieldTableModel::value(a_index); }
    Q_INVOKABLE void clear() { ZyrFieldTableModel::clear(); }
    Q_INVOKABLE void set(int a_index, const NetworkInfo& info) { ZyrFieldTableModel::set(a_index, info); }
    // Copies like the other overload: the argument is left as it was.
    void set(int a_index, NetworkInfo&& info) { ZyrFieldTableModel::set(a_index, static_cast<const NetworkInfo&>(info)); }
    using ZyrFieldTableModel::remove;

    // Updates the row of the record's network field by field, or adds one.
    void updateModel(const NetworkInfo& info);
    // Removes the rows of networks not in `names`.
    void updateListModel(const QStringList& names);
    // Removes the rows of the networks in `names`.
    void remove(const QStringList& names);

    // The objects of a networks-state answer's "result" list, in order; elements that are no
    // map are skipped with a warning tagged `tag`. Empty for an answer that is no such map.
    static QList<QVariantMap> replyEntries(const QVariant& networksStateList, const char* tag);

    static const ZyrFieldTable& fieldTable();
    static QVariant _getValue(const Item& item, int fieldId);
    static void _setValue(Item& item, int fieldId, const QVariant& value);
    static QString keyOf(const Item& item) { return item.networkName; }

protected:
    QObject* makeBridge(int row) const override;
};

// One network row for QML, of either network list (ZyrNetworkModel, ZyrNetworkList: the same
// field identifiers). The properties have no notify signal of their own; any change in the
// model makes the bridge emit nameChanged() and statusProtectChanged().
class ItemNetworkModelBridge : public ZyrFieldRowBridge {
    Q_OBJECT
    Q_PROPERTY(QString networkName READ networkName WRITE setNetworkName)
    Q_PROPERTY(QString networkState READ networkState WRITE setNetworkState)
    Q_PROPERTY(QString targetState READ targetState WRITE setTargetState)
    Q_PROPERTY(QString address READ address WRITE setAddress)
    Q_PROPERTY(QString activeLinksCount READ activeLinksCount WRITE setActiveLinksCount)
    Q_PROPERTY(QString linksCount READ linksCount WRITE setLinksCount)
    Q_PROPERTY(QString syncPercent READ syncPercent WRITE setSyncPercent)
    Q_PROPERTY(QString errorMessage READ errorMessage WRITE setErrorMessage)
    Q_PROPERTY(QString displayNetworkState READ displayNetworkState WRITE setDisplayNetworkState)
    Q_PROPERTY(QString displayTargetState READ displayTargetState WRITE setDisplayTargetState)
public:
    using F = ZyrNetworkModel::FieldId;
    explicit ItemNetworkModelBridge(QObject* parent = nullptr) : ZyrFieldRowBridge(parent) {}
    ItemNetworkModelBridge(const ZyrFieldTableModelBase* model, int row);

    QString networkName() const { return text(int(F::networkName)); }
    QString networkState() const { return text(int(F::networkState)); }
    QString targetState() const { return text(int(F::targetState)); }
    QString address() const { return text(int(F::address)); }
    QString activeLinksCount() const { return text(int(F::activeLinksCount)); }
    QString linksCount() const { return text(int(F::linksCount)); }
    QString syncPercent() const { return text(int(F::syncPercent)); }
    QString errorMessage() const { return text(int(F::errorMessage)); }
    QString displayNetworkState() const { return text(int(F::displayNetworkState)); }
    QString displayTargetState() const { return text(int(F::displayTargetState)); }

    void setNetworkName(const QString& v) { put(F::networkName, v); }
    void setNetworkState(const QString& v) { put(F::networkState, v); }
    void setTargetState(const QString& v) { put(F::targetState, v); }
    void setAddress(const QString& v) { put(F::address, v); }
    void setActiveLinksCount(const QString& v) { put(F::activeLinksCount, v); }
    void setLinksCount(const QString& v) { put(F::linksCount, v); }
    void setSyncPercent(const QString& v) { put(F::syncPercent, v); }
    void setErrorMessage(const QString& v) { put(F::errorMessage, v); }
    void setDisplayNetworkState(const QString& v) { put(F::displayNetworkState, v); }
    void setDisplayTargetState(const QString& v) { put(F::displayTargetState, v); }

signals:
    void nameChanged();
    void statusProtectChanged();

private:
    void put(F id, const QString& v) { write(int(id), v, &ItemNetworkModelBridge::nameChanged); }
};
