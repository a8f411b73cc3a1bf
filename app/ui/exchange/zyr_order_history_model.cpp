#include "app/ui/exchange/zyr_order_history_model.h"

#include "app/ui/exchange/zyr_common_dex_methods.h"

#include <QDateTime>
#include <QDebug>

namespace {

struct HistoryField {
    const char* name;
    int id;
    QString ZyrOrderHistoryRow::*member;
};

const HistoryField kFields[] = {
    {"pair", 0, &ZyrOrderHistoryRow::pair},
    {"date", 256, &ZyrOrderHistoryRow::date},
    {"unixDate", 257, &ZyrOrderHistoryRow::unixDate},
    {"type", 258, &ZyrOrderHistoryRow::type},
    {"side", 259, &ZyrOrderHistoryRow::side},
    {"hash", 260, &ZyrOrderHistoryRow::hash},
    {"price", 261, &ZyrOrderHistoryRow::price},
    {"filled", 262, &ZyrOrderHistoryRow::filled},
    {"amount", 263, &ZyrOrderHistoryRow::amount},
    {"status", 264, &ZyrOrderHistoryRow::status},
    {"network", 265, &ZyrOrderHistoryRow::network},
    {"tokenBuy", 266, &ZyrOrderHistoryRow::tokenBuy},
    {"tokenSell", 267, &ZyrOrderHistoryRow::tokenSell},
    {"tokenBuyOrigin", 268, &ZyrOrderHistoryRow::tokenBuyOrigin},
    {"tokenSellOrigin", 269, &ZyrOrderHistoryRow::tokenSellOrigin},
    {"adaptiveSide", 270, &ZyrOrderHistoryRow::adaptiveSide},
    {"adaptivePair", 271, &ZyrOrderHistoryRow::adaptivePair},
    {"rateOrigin", 272, &ZyrOrderHistoryRow::rateOrigin},
};

const HistoryField* fieldOf(int id)
{
    for (const auto& f : kFields)
        if (f.id == id)
            return &f;
    return nullptr;
}

}  // namespace

const ZyrFieldTable& ZyrOrderHistoryModel::fieldTable()
{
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

QVariant ZyrOrderHistoryModel::_getValue(const Item& item, int fieldId)
{
    const HistoryField* f = fieldOf(fieldId);
    return f ? QVariant(item.*(f->member)) : QVariant();
}

void ZyrOrderHistoryModel::_setValue(Item& item, int fieldId, const QVariant& value)
{
    if (const HistoryField* f = fieldOf(fieldId))
        item.*(f->member) = value.toString();
}

ZyrOrderHistoryModel::ZyrOrderHistoryModel(QObject* parent) : ZyrFieldTableModel(parent)
{
    connect(this, &ZyrFieldTableModelBase::sigSizeChanged, this, [this](int) { emit sizeChanged(); });
}

ZyrOrderHistoryRow ZyrOrderHistoryModel::rowOf(const DEX::Order& o)
{
    ZyrOrderHistoryRow r;
    r.pair = o.side == QLatin1String("Buy") ? o.tokenBuy + QLatin1Char('/') + o.tokenSell
                                            : o.tokenSell + QLatin1Char('/') + o.tokenBuy;
    // An order without a creation time (the node's order list carries none) has no date,
    // rather than 1 January 1970.
    bool known = false;
    const qint64 secs = o.unixDate.toLongLong(&known);
    if (known)
        r.date = QDateTime::fromSecsSinceEpoch(secs).toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    r.unixDate = o.unixDate;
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
    const int before = size();
    beginResetModel();
    m_rows.clear();
    for (const DEX::Order& o : orders) {
        if (!ZyrCommonDexMethods::isCorrectAmount(o.amount))
            continue;
        m_rows.append(rowOf(o));
    }
    qDebug().noquote() << "[ZyrOrderHistoryModel] updateModel. new size:" << size();
    if (size() != before)
        emit sigSizeChanged(size());
    endResetModel();
}

ZyrOrderHistoryRow ZyrOrderHistoryModel::value(const QString& hash) const
{
    for (const auto& r : m_rows)
        if (r.hash == hash)
            return r;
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
