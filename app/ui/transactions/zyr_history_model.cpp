/*
 * Holds transaction history rows for item views and reaches their fields by number. fieldTable
 * maps each field name to an id, and _getValue and _setValue switch on the same ids to read or
 * write the matching member of a row. updateModel replaces all rows at once, and makeBridge wraps
 * one row in an ItemHistoryBridge, which turns the model's dataChanged into a change signal per
 * field. The table, both switches and the bridge's connections must list the same fields.
 */
#include "app/ui/transactions/zyr_history_model.h"

#include <algorithm>

// Built once, at the first call, and alive until the program ends, so the reference may be kept.
// Each id must be unique and have a case in both switches: "fee_token" gives 275, which reads and
// writes item.fee_token. An id missing there would read as an invalid value and drop writes
// without a word.
const ZyrFieldTable& ZyrHistoryModel::fieldTable()
{
    static const ZyrFieldTable table{
        {"tx_status", 0},
        {"tx_hash", 256},
        {"atom", 257},
        {"network", 258},
        {"wallet_name", 259},
        {"date", 260},
        {"date_to_secs", 261},
        {"time", 262},
        {"address", 263},
        {"status", 264},
        {"token", 265},
        {"direction", 266},
        {"value", 267},
        {"m_value", 268},
        {"m_token", 269},
        {"m_direction", 270},
        {"fee", 274},
        {"fee_token", 275},
        {"fee_net", 276},
        {"fee_validator", 277},
        {"service_fee", 278},
        {"service_fee_token", 279},
        {"queue_hash", 280},
        {"x_value", 271},
        {"x_token", 272},
        {"x_direction", 273},
        {"wallet_addr", 281}};
    return table;
}

// An id that is not in the table gives an invalid QVariant, not an empty string, so a caller can
// tell an unknown field from an empty one.
QVariant ZyrHistoryModel::_getValue(const Item& item, int fieldId)
{
    switch (fieldId) {
    case 0:
        return item.tx_status;
    case 256:
        return item.tx_hash;
    case 257:
        return item.atom;
    case 258:
        return item.network;
    case 259:
        return item.wallet_name;
    case 260:
        return item.date;
    case 261:
        // Converted to qlonglong by name, so the variant's type stays the same whatever integer
        // type the member has.
        return QVariant::fromValue<qlonglong>(item.date_to_secs);
    case 262:
        return item.time;
    case 263:
        return item.address;
    case 264:
        return item.status;
    case 265:
        return item.token;
    case 266:
        return item.direction;
    case 267:
        return item.value;
    case 268:
        return item.m_value;
    case 269:
        return item.m_token;
    case 270:
        return item.m_direction;
    case 274:
        return item.fee;
    case 275:
        return item.fee_token;
    case 276:
        return item.fee_net;
    case 277:
        return item.fee_validator;
    case 278:
        return item.service_fee;
    case 279:
        return item.service_fee_token;
    case 280:
        return item.queue_hash;
    case 271:
        return item.x_value;
    case 272:
        return item.x_token;
    case 273:
        return item.x_direction;
    case 281:
        return item.wallet_addr;
    default:
        return {};
    }
}

// Changes the item alone and emits nothing; telling the views is up to the caller. An unknown id
// leaves the item as it was.
void ZyrHistoryModel::_setValue(Item& item, int fieldId, const QVariant& value)
{
    switch (fieldId) {
    case 0:
        item.tx_status = value.toString();
        break;
    case 256:
        item.tx_hash = value.toString();
        break;
    case 257:
        item.atom = value.toString();
        break;
    case 258:
        item.network = value.toString();
        break;
    case 259:
        item.wallet_name = value.toString();
        break;
    case 260:
        item.date = value.toString();
        break;
    case 261:
        // Goes through text, so a number and its decimal string give the same result. Text that is
        // no whole number gives 0, which sorts the row as the oldest among positive times.
        item.date_to_secs = value.toString().toLongLong();
        break;
    case 262:
        item.time = value.toString();
        break;
    case 263:
        item.address = value.toString();
        break;
    case 264:
        item.status = value.toString();
        break;
    case 265:
        item.token = value.toString();
        break;
    case 266:
        item.direction = value.toString();
        break;
    case 267:
        item.value = value.toString();
        break;
    case 268:
        item.m_value = value.toString();
        break;
    case 269:
        item.m_token = value.toString();
        break;
    case 270:
        item.m_direction = value.toString();
        break;
    case 274:
        item.fee = value.toString();
        break;
    case 275:
        item.fee_token = value.toString();
        break;
    case 276:
        item.fee_net = value.toString();
        break;
    case 277:
        item.fee_validator = value.toString();
        break;
    case 278:
        item.service_fee = value.toString();
        break;
    case 279:
        item.service_fee_token = value.toString();
        break;
    case 280:
        item.queue_hash = value.toString();
        break;
    case 271:
        item.x_value = value.toString();
        break;
    case 272:
        item.x_token = value.toString();
        break;
    case 273:
        item.x_direction = value.toString();
        break;
    case 281:
        item.wallet_addr = value.toString();
        break;
    default:
        break;
    }
}

// One shared instance, created at the first call, which also fixes the thread the object belongs
// to. It is a static object, so callers must not delete it.
ZyrHistoryModel* ZyrHistoryModel::global()
{
    static ZyrHistoryModel instance;
    return &instance;
}

// Finds where a record of this time belongs and relies on rows ordered newest first. With rows at
// 300, 200 and 100, time 200 gives 2, after the equal row; 400 gives 0, and 50 gives 3, the end.
// An empty model gives 0.
int ZyrHistoryModel::indexOfTime(qlonglong time) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].date_to_secs < time)
            return i;
    return size();
}

// Replaces every row inside a reset, so views drop their indexes and read everything again. A
// reset sends no dataChanged, so the connections made in ItemHistoryBridge do not fire from here.
bool ZyrHistoryModel::updateModel(const QList<Item>& list)
{
    beginResetModel();
    m_rows = list;
    endResetModel();
    // Sent after the reset has ended, so a slot that reads the model sees the new rows. Both
    // signals go out even if the number of rows is unchanged.
    emit sigSizeChanged(size());
    emit sizeChanged();
    return true;
}

// Compares the names exactly, case included, and stops at the first match; an empty model gives
// false.
bool ZyrHistoryModel::constainsNetwork(const QString& network) const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [&network](const Item& r) { return r.network == network; });
}

// Each call makes a new object, and nothing here keeps track of it or deletes it.
QObject* ZyrHistoryModel::makeBridge(int row) const
{
    return new ItemHistoryBridge(this, row);
}

// Without a model there is nothing to listen to, so the bridge is left with no connections.
ItemHistoryBridge::ItemHistoryBridge(const ZyrHistoryModel* model, int row) : ZyrFieldRowBridge(model, row)
{
    if (!model)
        return;
    // Signal connected to signal: the changed range and roles are dropped, so a change in any row
    // announces every field of this bridge, and its readers fetch the values again. A new field
    // needs its own line here, or bindings to it keep showing the old value. The connections end
    // when either object is destroyed.
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::tx_statusChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::tx_hashChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::atomChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::networkChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::wallet_nameChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::dateChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::date_to_secsChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::timeChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::addressChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::statusChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::tokenChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::directionChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::valueChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::m_valueChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::m_tokenChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::m_directionChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::feeChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::fee_tokenChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::fee_netChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::fee_validatorChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::service_feeChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::service_fee_tokenChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::queue_hashChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::x_valueChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::x_tokenChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::x_directionChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &ItemHistoryBridge::wallet_addrChanged);
}
