/*
 * Maps field ids to the members of an order record, fills the order list as a whole and picks
 * stake orders out of it. Reads and writes by id share one lookup in kFields, while fieldTable()
 * gives out the same names and ids in the base class's table type, so the two must stay in step. A
 * changed cell reaches QML through dataChanged, which a bridge turns into its property signals.
 * The proxy tests each row against stored texts, and its setters run the test again.
 */
#include "app/ui/orders/zyr_orders_model.h"

namespace {

// Ties an id to a pointer to member, so one loop serves every field; only QString members of
// ZyrServiceOrder fit.
struct OrderField {
    const char* name;
    int id;
    QString ZyrServiceOrder::*member;
};

const OrderField kFields[] = {
    {"hash", 0, &ZyrServiceOrder::hash},
    {"network", 256, &ZyrServiceOrder::network},
    {"version", 257, &ZyrServiceOrder::version},
    {"direction", 258, &ZyrServiceOrder::direction},
    {"created", 259, &ZyrServiceOrder::created},
    {"srv_uid", 260, &ZyrServiceOrder::srv_uid},
    {"price", 261, &ZyrServiceOrder::price},
    {"price_unit", 262, &ZyrServiceOrder::price_unit},
    {"price_token", 263, &ZyrServiceOrder::price_token},
    {"node_addr", 264, &ZyrServiceOrder::node_addr},
    {"node_location", 265, &ZyrServiceOrder::node_location},
    {"tx_cond_hash", 266, &ZyrServiceOrder::tx_cond_hash},
    {"ext", 267, &ZyrServiceOrder::ext},
    {"pkey", 268, &ZyrServiceOrder::pkey},
    {"units", 269, &ZyrServiceOrder::units},
    {"status", 274, &ZyrServiceOrder::status},
    {"amount", 272, &ZyrServiceOrder::amount},
    {"buyToken", 271, &ZyrServiceOrder::buyToken},
    {"sellToken", 273, &ZyrServiceOrder::sellToken},
    {"rate", 270, &ZyrServiceOrder::rate},
    {"filled", 275, &ZyrServiceOrder::filled},
};

// Searches by value because the ids cannot serve as indexes: they jump from 0 to 256, and status
// (274) stands before amount (272). An id without an entry, such as FieldId::invalid (-1), gives
// null, which both callers test.
const OrderField* fieldOf(int id)
{
    for (const auto& f : kFields)
        if (f.id == id)
            return &f;
    return nullptr;
}

}  // namespace

const ZyrFieldTable& ZyrOrdersModel::fieldTable()
{
    // Built once, on the first call, so the returned reference stays good for later callers.
    static const ZyrFieldTable table{
        {"hash", 0},
        {"network", 256},
        {"version", 257},
        {"direction", 258},
        {"created", 259},
        {"srv_uid", 260},
        {"price", 261},
        {"price_unit", 262},
        {"price_token", 263},
        {"node_addr", 264},
        {"node_location", 265},
        {"tx_cond_hash", 266},
        {"ext", 267},
        {"pkey", 268},
        {"units", 269},
        {"status", 274},
        {"amount", 272},
        {"buyToken", 271},
        {"sellToken", 273},
        {"rate", 270},
        {"filled", 275}};
    return table;
}

QVariant ZyrOrdersModel::_getValue(const Item& item, int fieldId)
{
    // Id 261 finds the price entry and reads item.price; an unknown id gives an invalid QVariant,
    // which differs from the empty text of an unset field.
    const OrderField* f = fieldOf(fieldId);
    return f ? QVariant(item.*(f->member)) : QVariant();
}

void ZyrOrdersModel::_setValue(Item& item, int fieldId, const QVariant& value)
{
    // An unknown id leaves the item as it was. A value that QVariant cannot turn into text is
    // stored as an empty string. No signal is sent from here, since only the bare record is known.
    if (const OrderField* f = fieldOf(fieldId))
        item.*(f->member) = value.toString();
}

ZyrOrdersModel::ZyrOrdersModel(QObject* parent) : ZyrFieldTableModel(parent)
{
    connect(this, &ZyrFieldTableModelBase::sigSizeChanged, this, [this](int) { emit sizeChanged(); });
}

ZyrOrdersModel* ZyrOrdersModel::global()
{
    // Made on first use and without a parent; as a QObject it belongs to the thread of that first
    // call. Callers must not delete it.
    static ZyrOrdersModel instance;
    return &instance;
}

void ZyrOrdersModel::replaceAll(const QList<Item>& items)
{
    beginResetModel();
    // The rows change only between the begin and end of the reset, so views drop their old indexes
    // first. The items are taken as given, with no check for repeated or empty hashes.
    m_rows = items;
    emit sigSizeChanged(size());
    endResetModel();
}

QObject* ZyrOrdersModel::makeBridge(int row) const
{
    // Each call makes a new bridge, so several can stand for the same row.
    return new ItemOrdersBridge(this, row);
}

ItemOrdersBridge::ItemOrdersBridge(const ZyrOrdersModel* model, int row) : ZyrFieldRowBridge(model, row)
{
    if (!model)
        return;
    // Signal-to-signal connections that drop dataChanged's row range and roles, so a change in
    // another row is announced too. A new property needs its own line here, or its bindings miss
    // changes made through the model.
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::hashChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::networkChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::versionChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::directionChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::createdChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::srv_uidChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::priceChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::price_unitChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::price_tokenChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::node_addrChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::node_locationChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::tx_cond_hashChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::extChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::pkeyChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::unitsChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::statusChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::amountChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::buyTokenChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::sellTokenChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::rateChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrdersBridge::filledChanged);
}

void OrdersProxyModel::setFilter(const QString& net, const QString& pKey)
{
    // Both texts are stored before the single re-filtering, so no mix of old and new is shown; the
    // node address keeps its value.
    m_network = net;
    m_pkey = pKey;
    invalidateFilter();
}

void OrdersProxyModel::setPkeyFilter(const QString& data)
{
    m_pkey = data;
    invalidateFilter();
}

void OrdersProxyModel::setNodeAddrFilter(const QString& data)
{
    m_nodeAddr = data == QLatin1String("All") ? QString() : data;
    invalidateFilter();
}

bool OrdersProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const auto* source = qobject_cast<const ZyrOrdersModel*>(sourceModel());
    if (!source)
        return true;
    const ZyrServiceOrder& o = source->at(sourceRow);
    // With m_network "net1", m_pkey "All" and no node address, a "Stake" order of "net1" passes
    // whatever its key, while a "VPN" order of "net1" fails at the first test.
    return o.srv_uid == m_kind && (m_pkey == QLatin1String("All") || o.pkey == m_pkey) &&
           (m_network == QLatin1String("All") || o.network == m_network) &&
           (m_nodeAddr.isEmpty() || o.node_addr == m_nodeAddr);
}
