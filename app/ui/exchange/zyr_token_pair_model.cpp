/*
 * Holds the token pairs as rows of six texts, reached by field id, and filters them by network and
 * search text. A full update resets the model, while a single record changes one row in place and
 * announces it; row bridges answer such an announcement by signalling all their properties, so QML
 * reads them again.
 */
#include "app/ui/exchange/zyr_token_pair_model.h"

namespace {

struct PairField {
    const char* name;
    int id;
    QString ZyrTokenPairRow::*member;
};

// The ids must agree with FieldId and with fieldTable below. An id missing here reads as an
// invalid value and is ignored on writing.
const PairField kFields[] = {
    {"displayText", 0, &ZyrTokenPairRow::displayText}, {"token1", 256, &ZyrTokenPairRow::token1},
    {"token2", 257, &ZyrTokenPairRow::token2},          {"network", 258, &ZyrTokenPairRow::network},
    {"change", 259, &ZyrTokenPairRow::change},          {"rate", 260, &ZyrTokenPairRow::rate},
};

const PairField* fieldOf(int id)
{
    for (const auto& f : kFields)
        if (f.id == id)
            return &f;
    return nullptr;
}

ZyrTokenPairRow rowOf(const DEX::InfoTokenPair& p)
{
    // The values are matched to ZyrTokenPairRow's members by position. All six are strings, so a
    // changed member order would still compile and put texts in the wrong fields.
    return {p.displayText, p.token1, p.token2, p.network, p.change, p.rate};
}

}  // namespace

const ZyrFieldTable& ZyrTokenPairModel::fieldTable()
{
    static const ZyrFieldTable table{{"displayText", 0}, {"token1", 256}, {"token2", 257},
                                     {"network", 258},   {"change", 259}, {"rate", 260}};
    return table;
}

QVariant ZyrTokenPairModel::_getValue(const Item& item, int fieldId)
{
    const PairField* f = fieldOf(fieldId);
    return f ? QVariant(item.*(f->member)) : QVariant();
}

void ZyrTokenPairModel::_setValue(Item& item, int fieldId, const QVariant& value)
{
    if (const PairField* f = fieldOf(fieldId))
        item.*(f->member) = value.toString();
}

ZyrTokenPairModel::ZyrTokenPairModel(QObject* parent) : ZyrFieldTableModel(parent)
{
    // Passes the base's size signal on without its argument, for changes made through the base
    // class.
    connect(this, &ZyrFieldTableModelBase::sigSizeChanged, this, [this](int) { emit sizeChanged(); });
}

void ZyrTokenPairModel::updateModel(const QList<DEX::InfoTokenPair>& pairs)
{
    // The rows are changed directly, so the reset calls must enclose the whole change: views drop
    // their old indexes and read the rows afresh afterwards.
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(pairs.size());
    for (const auto& p : pairs)
        m_rows.append(rowOf(p));
    endResetModel();
    // QML binds to count; a reset that changes the size must be heard.
    emit sizeChanged();
}

void ZyrTokenPairModel::updateModel(const DEX::InfoTokenPair& pair)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        // The display text is the row's key, as in keyOf. Should two rows share it, only the first
        // is updated.
        if (m_rows[i].displayText == pair.displayText) {
            m_rows[i] = rowOf(pair);
            announceRow(i);
            return;
        }
    }
}

QObject* ZyrTokenPairModel::makeBridge(int row) const
{
    return new ItemTokenPairBridge(this, row);
}

ItemTokenPairBridge::ItemTokenPairBridge(const ZyrTokenPairModel* model, int row) : ZyrFieldRowBridge(model, row)
{
    if (!model)
        return;
    // Neither the row nor the changed roles are checked: a change in any row makes this bridge
    // signal all six properties, at the cost of some needless reads.
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokenPairBridge::changeChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokenPairBridge::networkChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokenPairBridge::rateChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokenPairBridge::token1Changed);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokenPairBridge::token2Changed);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokenPairBridge::displayTextChanged);
}

void TokenPairsProxyModel::setNetwork(const QString& network)
{
    // Does not filter again by itself, so that callers can set the search text as well and then
    // filter once.
    m_network = network == QLatin1String("Networks") ? QString() : network;
}

void TokenPairsProxyModel::setNetworkFilter(const QString& network)
{
    setNetwork(network);
    m_text.clear();
    invalidateFilter();
}

void TokenPairsProxyModel::setNewPairFilter(const QString& pair, const QString& network)
{
    setNetwork(network);
    // The pair becomes an ordinary search text, so it need not match a whole display text:
    // "eth/usd" also lets "ETH/USDT" through.
    m_text = pair;
    invalidateFilter();
}

void TokenPairsProxyModel::setDisplayTextFilter(const QString& str)
{
    m_text = str;
    invalidateFilter();
}

// Read from the rows the proxy shows now, so the answer never lags behind a partial
// re-filtering after source inserts.
QString TokenPairsProxyModel::getFirstItem() const
{
    if (rowCount() == 0)
        return {};
    // The index is the proxy's own, so row 0 is the first pair shown after filtering and any
    // sorting, not the first source row.
    return index(0, 0).data(int(ZyrTokenPairModel::FieldId::displayText)).toString();
}

int TokenPairsProxyModel::getSize() const
{
    return rowCount();
}

bool TokenPairsProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const auto* source = qobject_cast<const ZyrTokenPairModel*>(sourceModel());
    if (!source)
        return true;
    const ZyrTokenPairRow& row = source->at(sourceRow);
    // The network must match exactly, the search text only in part and in any case. A row has to
    // pass both, and an empty value switches its test off.
    if (!m_network.isEmpty() && row.network != m_network)
        return false;
    if (!m_text.isEmpty() && !row.displayText.toLower().contains(m_text.toLower()))
        return false;
    return true;
}
