/*
 * Backs two reset-style Qt list models and the row bridges that expose one row's fields as
 * properties. A field name is mapped to a number by each model's table, and the getter and setter
 * switch on that same number, so the table, both switches and the header's FieldId have to agree.
 * Refilling swaps the rows inside a model reset and then emits sizeChanged. A bridge made for a
 * row repeats the model's dataChanged as its own property signals.
 */
#include "app/ui/wallet/zyr_name_list_models.h"

const ZyrFieldTable& ZyrStringListModel::fieldTable()
{
    static const ZyrFieldTable table{
        {"name", 0}};
    return table;
}

// An id outside the table gives an invalid QVariant, and _setValue ignores such an id, so neither
// has to be guarded by its caller.
QVariant ZyrStringListModel::_getValue(const Item& item, int fieldId)
{
    switch (fieldId) {
    case 0:
        return item.name;
    default:
        return {};
    }
}

void ZyrStringListModel::_setValue(Item& item, int fieldId, const QVariant& value)
{
    switch (fieldId) {
    case 0:
        item.name = value.toString();
        break;
    default:
        break;
    }
}

ZyrStringListModel::ZyrStringListModel(QObject* parent) : ZyrFieldTableModel(parent)
{
    // The base's signal carries an int that sizeChanged has no place for, hence the lambda.
    connect(this, &ZyrFieldTableModelBase::sigSizeChanged, this, [this](int) { emit sizeChanged(); });
}

void ZyrStringListModel::setStringList(const QStringList& names)
{
    // Rows may change only between the begin and end calls; attached views drop their indexes here
    // and read again after the end.
    beginResetModel();
    m_rows.clear();
    for (const QString& n : names)
        m_rows.append(Item{n});
    endResetModel();
    emit sizeChanged();
}

QObject* ZyrStringListModel::makeBridge(int row) const
{
    return new ItemStringListBridge(this, row);
}

const ZyrFieldTable& ZyrTokensModel::fieldTable()
{
    // A new field needs an entry here, a case in both switches below and a FieldId value.
    static const ZyrFieldTable table{
        {"displayText", 0},
        {"token", 256},
        {"rate", 257},
        {"type", 258}};
    return table;
}

QVariant ZyrTokensModel::_getValue(const Item& item, int fieldId)
{
    switch (fieldId) {
    case 0:
        return item.displayText;
    case 256:
        return item.token;
    case 257:
        return item.rate;
    case 258:
        return item.type;
    default:
        return {};
    }
}

void ZyrTokensModel::_setValue(Item& item, int fieldId, const QVariant& value)
{
    switch (fieldId) {
    case 0:
        item.displayText = value.toString();
        break;
    case 256:
        item.token = value.toString();
        break;
    case 257:
        item.rate = value.toString();
        break;
    case 258:
        item.type = value.toString();
        break;
    default:
        break;
    }
}

ZyrTokensModel::ZyrTokensModel(QObject* parent) : ZyrFieldTableModel(parent)
{
    connect(this, &ZyrFieldTableModelBase::sigSizeChanged, this, [this](int) { emit sizeChanged(); });
}

void ZyrTokensModel::updateModel(const QList<Item>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
    emit sizeChanged();
}

QObject* ZyrTokensModel::makeBridge(int row) const
{
    return new ItemTokensListBridge(this, row);
}

ItemStringListBridge::ItemStringListBridge(const ZyrStringListModel* model, int row) : ZyrFieldRowBridge(model, row)
{
    // With no model there is no sender to connect, so the bridge stays without change signals.
    if (!model)
        return;
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemStringListBridge::nameChanged);
}

ItemTokensListBridge::ItemTokensListBridge(const ZyrTokensModel* model, int row) : ZyrFieldRowBridge(model, row)
{
    if (!model)
        return;
    // The changed range is not looked at: an edit of one row makes the bridges of all rows notify
    // all four properties.
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokensListBridge::displayTextChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokensListBridge::tokenChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokensListBridge::rateChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemTokensListBridge::typeChanged);
}
