// The service-order list (VPN, stake and exchange orders, one record type for all), its
// one-row bridge for QML and the stake-order filter of the master-node order panel.
#pragma once

#include "app/ui/models/zyr_field_table_model.h"

#include <QSortFilterProxyModel>
#include <QString>

// Every field is text, numbers included, so nothing here checks or converts a price or an amount.
// A new field needs a member here, a FieldId, an entry in both tables of the .cpp, and a property,
// accessors, signal and connection in ItemOrdersBridge.
struct ZyrServiceOrder {
    // The row's identity: keyOf() returns it.
    QString hash;
    QString network;
    QString version;
    QString direction;
    QString created;
    // Compared exactly and with case by OrdersProxyModel, so "stake" would not count as "Stake".
    QString srv_uid;
    QString price;
    QString price_unit;
    QString price_token;
    QString node_addr;
    QString node_location;
    QString tx_cond_hash;
    QString ext;
    QString pkey;
    QString units;
    QString status;
    QString amount;
    QString buyToken;
    QString sellToken;
    QString rate;
    QString filled;

    // Compares every member, including ones added later, and lets whole QLists of orders be
    // compared with ==. The comparison is textual: a price of "1.0" differs from "1.00", and one
    // changed status makes two lists unequal.
    bool operator==(const ZyrServiceOrder&) const = default;
};

// Passes itself and the record type to the base template and supplies what is particular to
// orders: the field ids, access to a record by id, the key and the bridge.
class ZyrOrdersModel : public ZyrFieldTableModel<ZyrOrdersModel, ZyrServiceOrder> {
    Q_OBJECT
public:
    // The tables in the .cpp repeat these values as plain numbers, so a renumbering must be made
    // in all three places. Lookups go by value, so the order of the entries is free. The value
    // invalid has no table entry: reading it gives an invalid QVariant and writing it does
    // nothing.
    enum class FieldId {
        invalid = -1,
        hash = 0,
        network = 256,
        version = 257,
        direction = 258,
        created = 259,
        srv_uid = 260,
        price = 261,
        price_unit = 262,
        price_token = 263,
        node_addr = 264,
        node_location = 265,
        tx_cond_hash = 266,
        ext = 267,
        pkey = 268,
        units = 269,
        rate = 270,
        buyToken = 271,
        amount = 272,
        sellToken = 273,
        status = 274,
        filled = 275
    };
    // Puts the names into the meta-object; it has to follow the declaration of the enum.
    Q_ENUM(FieldId)

    explicit ZyrOrdersModel(QObject* parent = nullptr);

    // The process-wide instance shown as "modelOrders"; lives to program exit.
    static ZyrOrdersModel* global();

    // Replaces the whole list inside one model reset.
    void replaceAll(const QList<Item>& items);
    // Redeclared only to be callable from QML: moc does not support Q_OBJECT in class templates,
    // so invokable methods have to be declared in this concrete class.
    Q_INVOKABLE void clear() { ZyrFieldTableModel::clear(); }
    Q_INVOKABLE void remove(int a_index) { ZyrFieldTableModel::remove(a_index); }
    using ZyrFieldTableModel::add;
    using ZyrFieldTableModel::insert;
    using ZyrFieldTableModel::set;

    static const ZyrFieldTable& fieldTable();
    // This and _setValue() work on a record passed in, not on a row, so they need no model
    // instance and cannot tell views about a change.
    static QVariant _getValue(const Item& item, int fieldId);
    static void _setValue(Item& item, int fieldId, const QVariant& value);
    // The network is not part of the key, so orders of two networks with the same hash would count
    // as the same row.
    static QString keyOf(const Item& item) { return item.hash; }

protected:
    // Returned as a plain QObject; QML reaches the order's properties through the bridge's
    // meta-object.
    QObject* makeBridge(int row) const override;
};

// One service order for QML; every property is writable. A write finds the row again by
// its hash and changes nothing when the order is gone. Any data change of the model makes
// every live bridge re-announce all of its properties.
class ItemOrdersBridge : public ZyrFieldRowBridge {
    Q_OBJECT
    Q_PROPERTY(QString hash READ hash WRITE setHash NOTIFY hashChanged)
    Q_PROPERTY(QString network READ network WRITE setNetwork NOTIFY networkChanged)
    Q_PROPERTY(QString version READ version WRITE setVersion NOTIFY versionChanged)
    Q_PROPERTY(QString direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(QString created READ created WRITE setCreated NOTIFY createdChanged)
    Q_PROPERTY(QString srv_uid READ srv_uid WRITE setSrv_uid NOTIFY srv_uidChanged)
    Q_PROPERTY(QString price READ price WRITE setPrice NOTIFY priceChanged)
    Q_PROPERTY(QString price_unit READ price_unit WRITE setPrice_unit NOTIFY price_unitChanged)
    Q_PROPERTY(QString price_token READ price_token WRITE setPrice_token NOTIFY price_tokenChanged)
    Q_PROPERTY(QString node_addr READ node_addr WRITE setNode_addr NOTIFY node_addrChanged)
    Q_PROPERTY(QString node_location READ node_location WRITE setNode_location NOTIFY node_locationChanged)
    Q_PROPERTY(QString tx_cond_hash READ tx_cond_hash WRITE setTx_cond_hash NOTIFY tx_cond_hashChanged)
    Q_PROPERTY(QString ext READ ext WRITE setExt NOTIFY extChanged)
    Q_PROPERTY(QString pkey READ pkey WRITE setPkey NOTIFY pkeyChanged)
    Q_PROPERTY(QString units READ units WRITE setUnits NOTIFY unitsChanged)
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY amountChanged)
    Q_PROPERTY(QString buyToken READ buyToken WRITE setBuyToken NOTIFY buyTokenChanged)
    Q_PROPERTY(QString sellToken READ sellToken WRITE setSellToken NOTIFY sellTokenChanged)
    Q_PROPERTY(QString rate READ rate WRITE setRate NOTIFY rateChanged)
    Q_PROPERTY(QString filled READ filled WRITE setFilled NOTIFY filledChanged)
public:
    using F = ZyrOrdersModel::FieldId;
    // Makes a bridge tied to no model, so none of the dataChanged connections exist.
    explicit ItemOrdersBridge(QObject* parent = nullptr) : ZyrFieldRowBridge(parent) {}
    // Accepts a null model, in which case nothing is connected.
    ItemOrdersBridge(const ZyrOrdersModel* model, int row);

    // The getters hold no data in this class: each asks the base for one field by its id. The cast
    // is needed because a scoped enum does not convert to int by itself.
    QString hash() const { return text(int(F::hash)); }
    QString network() const { return text(int(F::network)); }
    QString version() const { return text(int(F::version)); }
    QString direction() const { return text(int(F::direction)); }
    QString created() const { return text(int(F::created)); }
    QString srv_uid() const { return text(int(F::srv_uid)); }
    QString price() const { return text(int(F::price)); }
    QString price_unit() const { return text(int(F::price_unit)); }
    QString price_token() const { return text(int(F::price_token)); }
    QString node_addr() const { return text(int(F::node_addr)); }
    QString node_location() const { return text(int(F::node_location)); }
    QString tx_cond_hash() const { return text(int(F::tx_cond_hash)); }
    QString ext() const { return text(int(F::ext)); }
    QString pkey() const { return text(int(F::pkey)); }
    QString units() const { return text(int(F::units)); }
    QString status() const { return text(int(F::status)); }
    QString amount() const { return text(int(F::amount)); }
    QString buyToken() const { return text(int(F::buyToken)); }
    QString sellToken() const { return text(int(F::sellToken)); }
    QString rate() const { return text(int(F::rate)); }
    QString filled() const { return text(int(F::filled)); }

    // Each setter hands over the id together with the signal of the same property, as setPrice
    // does with F::price and priceChanged. All the signals have one type, so a mismatched pair
    // would still compile and would leave QML bindings on the written property stale.
    void setHash(const QString& v) { write(int(F::hash), v, &ItemOrdersBridge::hashChanged); }
    void setNetwork(const QString& v) { write(int(F::network), v, &ItemOrdersBridge::networkChanged); }
    void setVersion(const QString& v) { write(int(F::version), v, &ItemOrdersBridge::versionChanged); }
    void setDirection(const QString& v) { write(int(F::direction), v, &ItemOrdersBridge::directionChanged); }
    void setCreated(const QString& v) { write(int(F::created), v, &ItemOrdersBridge::createdChanged); }
    void setSrv_uid(const QString& v) { write(int(F::srv_uid), v, &ItemOrdersBridge::srv_uidChanged); }
    void setPrice(const QString& v) { write(int(F::price), v, &ItemOrdersBridge::priceChanged); }
    void setPrice_unit(const QString& v) { write(int(F::price_unit), v, &ItemOrdersBridge::price_unitChanged); }
    void setPrice_token(const QString& v) { write(int(F::price_token), v, &ItemOrdersBridge::price_tokenChanged); }
    void setNode_addr(const QString& v) { write(int(F::node_addr), v, &ItemOrdersBridge::node_addrChanged); }
    void setNode_location(const QString& v) { write(int(F::node_location), v, &ItemOrdersBridge::node_locationChanged); }
    void setTx_cond_hash(const QString& v) { write(int(F::tx_cond_hash), v, &ItemOrdersBridge::tx_cond_hashChanged); }
    void setExt(const QString& v) { write(int(F::ext), v, &ItemOrdersBridge::extChanged); }
    void setPkey(const QString& v) { write(int(F::pkey), v, &ItemOrdersBridge::pkeyChanged); }
    void setUnits(const QString& v) { write(int(F::units), v, &ItemOrdersBridge::unitsChanged); }
    void setStatus(const QString& v) { write(int(F::status), v, &ItemOrdersBridge::statusChanged); }
    void setAmount(const QString& v) { write(int(F::amount), v, &ItemOrdersBridge::amountChanged); }
    void setBuyToken(const QString& v) { write(int(F::buyToken), v, &ItemOrdersBridge::buyTokenChanged); }
    void setSellToken(const QString& v) { write(int(F::sellToken), v, &ItemOrdersBridge::sellTokenChanged); }
    void setRate(const QString& v) { write(int(F::rate), v, &ItemOrdersBridge::rateChanged); }
    void setFilled(const QString& v) { write(int(F::filled), v, &ItemOrdersBridge::filledChanged); }

signals:
    // The signals carry no arguments: write() receives them as pointers of one common type, and
    // dataChanged can be connected to them directly because a receiver may take fewer arguments.
    void hashChanged();
    void networkChanged();
    void versionChanged();
    void directionChanged();
    void createdChanged();
    void srv_uidChanged();
    void priceChanged();
    void price_unitChanged();
    void price_tokenChanged();
    void node_addrChanged();
    void node_locationChanged();
    void tx_cond_hashChanged();
    void extChanged();
    void pkeyChanged();
    void unitsChanged();
    void statusChanged();
    void amountChanged();
    void buyTokenChanged();
    void sellTokenChanged();
    void rateChanged();
    void filledChanged();
};

// The stake orders of one network, optionally of one signer key and one node address.
// Its network and key filters start empty, so it shows nothing until setFilter().
class OrdersProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // Has no rows until setSourceModel() is called; the source should be a ZyrOrdersModel, as the
    // stake conditions are skipped for other models.
    explicit OrdersProxyModel(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}

    // "All" for either argument lifts that condition: setFilter("net1", "All") keeps the stake
    // orders of "net1" from every key, still limited by a node address set earlier.
    Q_INVOKABLE void setFilter(const QString& net, const QString& pKey);
    // Changes the key alone. The network condition stays, so on a new proxy this call does not yet
    // bring up the orders of a named network.
    Q_INVOKABLE void setPkeyFilter(const QString& data);
    // "All" clears the node-address filter.
    Q_INVOKABLE void setNodeAddrFilter(const QString& data);
    Q_INVOKABLE bool isFilter() const { return !m_pkey.isEmpty() || !m_nodeAddr.isEmpty(); }

protected:
    // The parent index is ignored because the source is a flat list.
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    // Here "All" means no condition, while an empty text matches only orders whose key is empty.
    QString m_pkey;
    // The other way round from the key: empty means no condition, and "All" is turned into empty
    // before it is stored.
    QString m_nodeAddr;
    // Follows the same rule as m_pkey: "All" matches every network, empty only orders without one.
    QString m_network;
    // Fixed for the life of the proxy, so VPN and exchange orders in the shared list never pass.
    const QString m_kind = QStringLiteral("Stake");
};
