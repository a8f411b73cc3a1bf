/*
 * Serves stored exchange orders to Qt views and QML by field id, and makes the row records and
 * bridges around that store. A list arrives either as orders, which updateModel filters and packs,
 * or as ready rows; both end in setRows, which swaps the whole store inside one model reset. Reads
 * decode on demand: a shared text comes from the row's kind, an own text from its packed bytes. A
 * single-row edit stores the row again, and set then announces it through dataChanged.
 */
#include "app/ui/exchange/zyr_order_history_model.h"

#include "app/ui/common/zyr_serial_pool_reads.h"
#include "app/ui/exchange/zyr_common_dex_methods.h"

#include <QDebug>

namespace {

using F = ZyrOrderHistoryModel::FieldId;
using Own = ZyrOrderRows::Own;

// The role's shared text in a kind, or null for an order's own text.
const QString* s_kindField(const ZyrOrderKind& k, int id)
{
    switch (F(id)) {
    case F::pair: return &k.pair;
    case F::type: return &k.type;
    case F::side: return &k.side;
    case F::status: return &k.status;
    case F::network: return &k.network;
    case F::tokenBuy: return &k.tokenBuy;
    case F::tokenSell: return &k.tokenSell;
    case F::tokenBuyOrigin: return &k.tokenBuyOrigin;
    case F::tokenSellOrigin: return &k.tokenSellOrigin;
    case F::adaptiveSide: return &k.adaptiveSide;
    case F::adaptivePair: return &k.adaptivePair;
    default: return nullptr;
    }
}

// The role of an order's own text; false for any other role.
bool s_ownField(int id, Own& own)
{
    // own is written only where true is returned; a caller must not read it after false.
    switch (F(id)) {
    case F::date: own = Own::date; return true;
    case F::unixDate: own = Own::unixDate; return true;
    case F::hash: own = Own::hash; return true;
    case F::price: own = Own::price; return true;
    case F::filled: own = Own::filled; return true;
    case F::amount: own = Own::amount; return true;
    case F::rateOrigin: own = Own::rateOrigin; return true;
    default: return false;
    }
}

// Covers shared and own texts alike, because it works on a whole decoded row. Writing through the
// pointer changes only that copy until the row goes back with replaceRow.
QString* s_rowField(ZyrOrderHistoryRow& r, int id)
{
    switch (F(id)) {
    case F::pair: return &r.pair;
    case F::date: return &r.date;
    case F::unixDate: return &r.unixDate;
    case F::type: return &r.type;
    case F::side: return &r.side;
    case F::hash: return &r.hash;
    case F::price: return &r.price;
    case F::filled: return &r.filled;
    case F::amount: return &r.amount;
    case F::status: return &r.status;
    case F::network: return &r.network;
    case F::tokenBuy: return &r.tokenBuy;
    case F::tokenSell: return &r.tokenSell;
    case F::tokenBuyOrigin: return &r.tokenBuyOrigin;
    case F::tokenSellOrigin: return &r.tokenSellOrigin;
    case F::adaptiveSide: return &r.adaptiveSide;
    case F::adaptivePair: return &r.adaptivePair;
    case F::rateOrigin: return &r.rateOrigin;
    default: return nullptr;
    }
}

}  // namespace

const ZyrFieldTable& ZyrOrderHistoryModel::fieldTable()
{
    // The numbers must equal those of FieldId, since the switches above cast an id straight back
    // to that enum. pair is 0, which is Qt::DisplayRole, and the others run from 256, which is
    // Qt::UserRole.
    static const ZyrFieldTable table{
        {"pair", 0},
        {"date", 256},
        {"unixDate", 257},
        {"type", 258},
        {"side", 259},
        {"hash", 260},
        {"price", 261},
        {"filled", 262},
        {"amount", 263},
        {"status", 264},
        {"network", 265},
        {"tokenBuy", 266},
        {"tokenSell", 267},
        {"tokenBuyOrigin", 268},
        {"tokenSellOrigin", 269},
        {"adaptiveSide", 270},
        {"adaptivePair", 271},
        {"rateOrigin", 272}};
    return table;
}

QVariant ZyrOrderHistoryModel::rowField(int row, int fieldId) const
{
    if (const QString* shared = s_kindField(m_rows.kind(row), fieldId))
        return *shared;
    // Left unset until s_ownField fills it; the conditional below calls that first and reads own
    // only on true. An unknown id gives an invalid QVariant.
    Own own;
    return s_ownField(fieldId, own) ? QVariant(m_rows.own(row, own)) : QVariant();
}

void ZyrOrderHistoryModel::setRowField(int row, int fieldId, const QVariant& value)
{
    // A row can't be altered in place, since its texts are packed and its kind may be shared, so
    // it is decoded, changed and stored again. Only the named field changes: a new unixDate leaves
    // the old date text as it was. No signal is sent from here.
    ZyrOrderHistoryRow r = m_rows.row(row);
    if (QString* field = s_rowField(r, fieldId)) {
        *field = value.toString();
        m_rows.replaceRow(row, r);
    }
}

int ZyrOrderHistoryModel::keyRow(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return -1;
    // The hash is the row's key. With duplicates the first match wins: if rows 2 and 5 carry the
    // same hash, keyRow(5) gives 2.
    const QString hash = m_rows.own(row, Own::hash);
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.own(i, Own::hash) == hash)
            return i;
    return -1;
}

ZyrOrderHistoryModel::ZyrOrderHistoryModel(QObject* parent) : ZyrFieldTableModelBase(parent)
{
    // setRows emits only the base's signal with the count; this relay turns it into the
    // argument-free sizeChanged.
    connect(this, &ZyrFieldTableModelBase::sigSizeChanged, this, [this](int) { emit sizeChanged(); });
}

ZyrOrderHistoryRow ZyrOrderHistoryModel::rowOf(const DEX::Order& o)
{
    ZyrOrderHistoryRow r;
    r.pair = ZyrOrderRows::pairOf(o);
    // An order without a creation time (the node's order list carries none) has no date,
    // rather than 1 January 1970.
    r.date = ZyrOrderRows::dateOf(o.unixDate);
    r.unixDate = o.unixDate;
    // The same fixed text as in ZyrOrderRows::kindOf; the two must agree for this record to match
    // what the rows hold.
    r.type = QStringLiteral("Limit");
    r.side = o.side;
    r.hash = o.hash;
    r.price = o.price;
    r.filled = o.filled;
    r.amount = o.amount;
    r.status = o.status;
    r.network = o.network;
    r.tokenBuy = o.tokenBuy;
    r.tokenSell = o.tokenSell;
    r.tokenBuyOrigin = o.tokenBuyOrigin;
    r.tokenSellOrigin = o.tokenSellOrigin;
    r.adaptiveSide = o.adaptiveSide;
    r.adaptivePair = o.adaptivePair;
    r.rateOrigin = o.rateOrigin;
    return r;
}

void ZyrOrderHistoryModel::updateModel(const QList<DEX::Order>& orders)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Each accepted order gets position 0 and its own network as list network. Equal positions
    // keep their order in byPosition, so the sequence of the input list survives.
    ZyrOrderRows rows;
    for (const DEX::Order& o : orders)
        if (ZyrCommonDexMethods::isCorrectAmount(o.amount))
            rows.appendOrder(o, 0, o.network);
    setRows(std::move(rows));
}

void ZyrOrderHistoryModel::setRows(ZyrOrderRows rows)
{
    ZYR_ASSERT_MAIN_THREAD();
    const int before = size();
    beginResetModel();
    std::swap(m_rows, rows);
    qDebug().noquote() << "[ZyrOrderHistoryModel] updateModel. new size:" << size();
    // Sent after the swap but before the reset ends, so a listener that asks for size() already
    // gets the new count.
    if (size() != before)
        emit sigSizeChanged(size());
    endResetModel();
    // The former rows can be a few megabytes in many blocks: freed off this thread.
    if (!rows.isEmpty())
        zyrReleaseOnPool(std::move(rows));
}

void ZyrOrderHistoryModel::clear()
{
    ZYR_ASSERT_MAIN_THREAD();
    setRows(ZyrOrderRows());
    // setRows signals the size only if it changed; this one goes out even when the list was
    // already empty.
    emit sizeChanged();
}

ZyrOrderHistoryRow ZyrOrderHistoryModel::at(int row) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return row >= 0 && row < m_rows.size() ? m_rows.row(row) : ZyrOrderHistoryRow();
}

void ZyrOrderHistoryModel::set(int row, const ZyrOrderHistoryRow& value)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows.replaceRow(row, value);
    emit sigItemChanged(row);
    const QModelIndex i = index(row, 0);
    // An empty role list tells Qt that any role may have changed.
    emit dataChanged(i, i, {});
}

ZyrOrderHistoryRow ZyrOrderHistoryModel::value(const QString& hash) const
{
    ZYR_ASSERT_MAIN_THREAD();
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.own(i, Own::hash) == hash)
            return m_rows.row(i);
    return {};
}

QObject* ZyrOrderHistoryModel::makeBridge(int row) const
{
    return new ItemOrderHistoryBridge(this, row);
}

ItemOrderHistoryBridge::ItemOrderHistoryBridge(const ZyrOrderHistoryModel* model, int row)
    : ZyrFieldRowBridge(model, row)
{
    if (!model)
        return;
    // Every property is tied to the same signal, whatever row or role it names, so a change in one
    // row makes the bindings of other rows' bridges read again too.
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::pairChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::dateChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::unixDateChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::typeChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::sideChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::hashChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::priceChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::filledChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::amountChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::statusChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::networkChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::tokenBuyChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::tokenSellChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::tokenBuyOriginChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::tokenSellOriginChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::adaptiveSideChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::adaptivePairChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemOrderHistoryBridge::rateOriginChanged);
}
