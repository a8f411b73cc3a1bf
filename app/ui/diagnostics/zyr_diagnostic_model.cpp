// Diagnostic records, their model and bridge; see zyr_diagnostic_model.h.
#include "app/ui/diagnostics/zyr_diagnostic_model.h"

#include "app/core/zyr_thread_checks.h"

#include <QDateTime>

// Keeps the diagnostics rows for QML and fills them from the engine's node objects.
// ZyrDiagnosticModel::setModel turns each JSON node into a record and writes into the instance
// from global(), not into the object it is called on. Field ids tie the parts together: the name
// table, the two switches and the bridge's properties all have to cover the same set. Row changes
// reach script code through dataChanged, which makes each bridge announce its whole set of
// properties. Everything here belongs on the main thread.
ZyrAbstractDiagnosticModel::ZyrAbstractDiagnosticModel(QObject* parent) : ZyrFieldTableModel(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Relays the base's size signal without its argument, as the notification that size bindings
    // listen to.
    connect(this, &ZyrFieldTableModelBase::sigSizeChanged, this, [this](int) { emit sizeChanged(); });
}

ZyrAbstractDiagnosticModel* ZyrAbstractDiagnosticModel::global()
{
    // A static pointer, not a static object: no destructor runs during static teardown, when the
    // Qt application object may already be gone.
    static ZyrAbstractDiagnosticModel* s_model = new ZyrAbstractDiagnosticModel;
    return s_model;
}

const ZyrFieldTable& ZyrAbstractDiagnosticModel::fieldTable()
{
    // One entry for each FieldId except invalid. A new field needs an entry here and a case in
    // both _getValue and _setValue; without the cases it reads as an invalid QVariant and ignores
    // writes.
    static const ZyrFieldTable s_table{
        {"proc_DB_size", proc_DB_size},
        {"proc_chain_size", proc_chain_size},
        {"proc_log_size", proc_log_size},
        {"proc_memory_use", proc_memory_use},
        {"proc_memory_use_value", proc_memory_use_value},
        {"proc_name", proc_name},
        {"proc_status", proc_status},
        {"proc_uptime", proc_uptime},
        {"proc_version", proc_version},
        {"system_CPU_load", system_CPU_load},
        {"system_memory_free", system_memory_free},
        {"system_memory_load", system_memory_load},
        {"system_memory_total", system_memory_total},
        {"system_memory_total_value", system_memory_total_value},
        {"system_mac", system_mac},
        {"system_time_update", system_time_update},
        {"system_time_update_unix", system_time_update_unix},
        {"system_uptime", system_uptime},
        {"system_uptime_wallet", system_uptime_wallet},
        {"system_node_name", system_node_name},
    };
    return s_table;
}

QVariant ZyrAbstractDiagnosticModel::_getValue(const Item& item, int fieldId)
{
    switch (fieldId) {
    case proc_DB_size: return item.proc_DB_size;
    case proc_chain_size: return item.proc_chain_size;
    case proc_log_size: return item.proc_log_size;
    case proc_memory_use: return item.proc_memory_use;
    case proc_memory_use_value: return item.proc_memory_use_value;
    case proc_name: return item.proc_name;
    case proc_status: return item.proc_status;
    case proc_uptime: return item.proc_uptime;
    case proc_version: return item.proc_version;
    case system_CPU_load: return item.system_CPU_load;
    case system_memory_free: return item.system_memory_free;
    case system_memory_load: return item.system_memory_load;
    case system_memory_total: return item.system_memory_total;
    case system_memory_total_value: return item.system_memory_total_value;
    case system_mac: return item.system_mac;
    case system_time_update: return item.system_time_update;
    case system_time_update_unix: return QVariant::fromValue<quint64>(item.system_time_update_unix);
    case system_uptime: return item.system_uptime;
    case system_uptime_wallet: return item.system_uptime_wallet;
    case system_node_name: return item.system_node_name;
    default: return {};
    }
}

void ZyrAbstractDiagnosticModel::_setValue(Item& item, int fieldId, const QVariant& value)
{
    switch (fieldId) {
    case proc_DB_size: item.proc_DB_size = value.toString(); break;
    case proc_chain_size: item.proc_chain_size = value.toString(); break;
    case proc_log_size: item.proc_log_size = value.toString(); break;
    // Text that is not a whole number turns into 0 without an error: "42" gives 42, "42%" gives 0.
    // The other int fields behave alike.
    case proc_memory_use: item.proc_memory_use = value.toInt(); break;
    case proc_memory_use_value: item.proc_memory_use_value = value.toString(); break;
    case proc_name: item.proc_name = value.toString(); break;
    case proc_status: item.proc_status = value.toString(); break;
    case proc_uptime: item.proc_uptime = value.toString(); break;
    case proc_version: item.proc_version = value.toString(); break;
    case system_CPU_load: item.system_CPU_load = value.toInt(); break;
    case system_memory_free: item.system_memory_free = value.toString(); break;
    case system_memory_load: item.system_memory_load = value.toInt(); break;
    case system_memory_total: item.system_memory_total = value.toString(); break;
    case system_memory_total_value: item.system_memory_total_value = value.toInt(); break;
    case system_mac: item.system_mac = value.toString(); break;
    case system_time_update: item.system_time_update = value.toString(); break;
    case system_time_update_unix: {
        // Decimal text within a signed 32-bit number, else 0.
        bool ok = false;
        // The largest value accepted is 2147483647: "1700000000" is stored as it is, while
        // "3000000000" fails the conversion and stores 0.
        const int n = value.toString().toInt(&ok);
        item.system_time_update_unix = ok ? quint64(qint64(n)) : 0;
        break;
    }
    case system_uptime: item.system_uptime = value.toString(); break;
    case system_uptime_wallet: item.system_uptime_wallet = value.toString(); break;
    case system_node_name: item.system_node_name = value.toString(); break;
    default: break;
    }
}

int ZyrAbstractDiagnosticModel::indexOfTime(qlonglong time) const
{
    ZYR_ASSERT_MAIN_THREAD();
    int n = 0;
    // Stops at the first older row, so the result is a count of matches only if rows run from
    // newest to oldest. With times 300, 100, 200 and a limit of 200 it returns 1; the third row is
    // not looked at.
    for (const Item& row : m_rows) {
        if (row.system_time_update_unix < quint64(time))
            break;
        ++n;
    }
    return n;
}

void ZyrAbstractDiagnosticModel::resetRows(QList<Item> rows)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The rows may be swapped only between the begin and end calls: views drop their indexes and
    // read everything again, so none is left pointing at an old row.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    // The size properties QML may bind to follow the rows.
    emit sizeChanged();
}

QObject* ZyrAbstractDiagnosticModel::makeBridge(int row) const { return new ZyrItemDiagnosticBridge(this, row); }

// --- ZyrDiagnosticModel

namespace {

// No conversion: a number, null or missing key gives empty text.
QString s_text(const QJsonValue& v) { return v.isString() ? v.toString() : QString(); }
// Goes through QVariant so that a number and its text both work: 42 and "42" give 42.
// QJsonValue::toInt would give 0 for the text. A missing key gives 0.
int s_int(const QJsonValue& v) { return v.toVariant().toInt(); }

} // namespace

ZyrDiagnosticModel::Item ZyrDiagnosticModel::getItem(const QJsonObject& node)
{
    // toObject() yields an empty object when the part is missing or of another type, so an
    // incomplete node still makes a record, with empty texts and zeros in the gaps.
    const QJsonObject system = node.value(QLatin1String("system")).toObject();
    const QJsonObject memory = system.value(QLatin1String("memory")).toObject();
    const QJsonObject process = node.value(QLatin1String("process")).toObject();
    Item item;
    item.proc_DB_size = s_text(process.value(QLatin1String("DB_size")));
    item.proc_chain_size = s_text(process.value(QLatin1String("chain_size")));
    item.proc_log_size = s_text(process.value(QLatin1String("log_size")));
    item.proc_memory_use = s_int(process.value(QLatin1String("memory_use")));
    item.proc_memory_use_value = s_text(process.value(QLatin1String("memory_use_value")));
    item.proc_name = s_text(process.value(QLatin1String("name")));
    item.proc_status = s_text(process.value(QLatin1String("status")));
    item.proc_uptime = s_text(process.value(QLatin1String("uptime")));
    item.proc_version = s_text(process.value(QLatin1String("version")));
    item.system_CPU_load = s_int(system.value(QLatin1String("CPU")).toObject().value(QLatin1String("load")));
    item.system_memory_free = s_text(memory.value(QLatin1String("free")));
    item.system_memory_load = s_int(memory.value(QLatin1String("load")));
    item.system_memory_total = s_text(memory.value(QLatin1String("total")));
    item.system_mac = s_text(system.value(QLatin1String("mac")));
    // Accepts a number or decimal text. A missing value counts as 0 and is shown as the start of
    // the Unix epoch, in local time.
    const qint64 seconds = system.value(QLatin1String("time_update_unix")).toVariant().toLongLong();
    item.system_time_update = QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("dd.MM.yyyy-HH:mm"));
    item.system_uptime = s_text(system.value(QLatin1String("uptime")));
    item.system_uptime_wallet = s_text(system.value(QLatin1String("uptime_wallet")));
    item.system_node_name = s_text(system.value(QLatin1String("name")));
    return item;
}

void ZyrDiagnosticModel::setModel(const QJsonDocument* nodes)
{
    ZYR_ASSERT_MAIN_THREAD();
    QList<Item> records;
    // A null pointer or a document that is not an array leaves the list empty, and the reset below
    // then empties the model. An array element that is not an object still makes a blank record,
    // so the row count equals the array length.
    if (nodes && nodes->isArray())
        for (const QJsonValue& v : nodes->array())
            records.append(getItem(v.toObject()));
    ZyrAbstractDiagnosticModel* target = global();
    // Equal counts keep the rows and replace their content, so views need not rebuild: three rows
    // and three nodes mean three set calls, while three rows and four nodes mean one reset.
    // Records are paired by position, not by MAC address, so a row may come to show another node.
    if (target->size() > 0 && target->size() == records.size()) {
        for (int i = 0; i < records.size(); ++i)
            target->set(i, records[i]);
        return;
    }
    target->resetRows(std::move(records));
}

// --- ZyrItemDiagnosticBridge

ZyrItemDiagnosticBridge::ZyrItemDiagnosticBridge(const ZyrAbstractDiagnosticModel* model, int row)
    : ZyrFieldRowBridge(model, row)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The slot takes no arguments, so the changed range is lost and a change in a different row
    // also triggers the announcement. Bindings then read their values again, which costs time but
    // alters nothing.
    if (model)
        connect(model, &QAbstractItemModel::dataChanged, this, &ZyrItemDiagnosticBridge::announceAll);
}

void ZyrItemDiagnosticBridge::announceAll()
{
    // One signal for each property of the bridge. A property left out here would keep showing its
    // old value in QML after the model changes.
    emit proc_DB_sizeChanged();
    emit proc_chain_sizeChanged();
    emit proc_log_sizeChanged();
    emit proc_memory_useChanged();
    emit proc_memory_use_valueChanged();
    emit proc_nameChanged();
    emit proc_statusChanged();
    emit proc_uptimeChanged();
    emit proc_versionChanged();
    emit system_CPU_loadChanged();
    emit system_memory_freeChanged();
    emit system_memory_loadChanged();
    emit system_memory_totalChanged();
    emit system_memory_total_valueChanged();
    emit system_macChanged();
    emit system_time_updateChanged();
    emit system_time_update_unixChanged();
    emit system_uptimeChanged();
    emit system_uptime_walletChanged();
    emit system_node_nameChanged();
}
