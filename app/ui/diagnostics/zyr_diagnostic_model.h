// The per-node records of the diagnostics screen: ZyrAbstractDiagnosticModel holds one row per
// tracked node (20 fields, keyed by the node's MAC address), its process-wide instance is the
// QML context property "diagnosticNodeModel", and ZyrItemDiagnosticBridge is one row for QML
// script code. ZyrDiagnosticModel turns the engine's node objects into rows of that instance.
//
// Built on the field-table template (app/ui/models): the role numbers are the field ids
// (proc_DB_size 0, the display role, then 256..274), `add` reports only the new size. Unlike a
// bridge that points at a record, a bridge here keeps the model and its row number and finds
// the row again by MAC address on every write, so a bridge that outlives a change of the rows
// never writes into freed storage: it reads empty and its writes change nothing.
//
// Main thread only.
#pragma once

#include "app/ui/models/zyr_field_table_model.h"
#include "app/core/zyr_thread_checks.h"

#include <QJsonDocument>
#include <QJsonObject>

struct ZyrDiagnosticItem {
    QString proc_DB_size;
    QString proc_chain_size;
    QString proc_log_size;
    int proc_memory_use = 0;
    QString proc_memory_use_value;
    QString proc_name;
    QString proc_status;
    QString proc_uptime;
    QString proc_version;
    int system_CPU_load = 0;
    QString system_memory_free;
    int system_memory_load = 0;
    QString system_memory_total;
    int system_memory_total_value = 0;
    QString system_mac;
    QString system_time_update;
    quint64 system_time_update_unix = 0;
    QString system_uptime;
    QString system_uptime_wallet;
    QString system_node_name;
};

class ZyrAbstractDiagnosticModel : public ZyrFieldTableModel<ZyrAbstractDiagnosticModel, ZyrDiagnosticItem> {
    Q_OBJECT
public:
    enum FieldId {
        invalid = -1,
        proc_DB_size = Qt::DisplayRole,
        proc_chain_size = Qt::UserRole,
        proc_log_size,
        proc_memory_use,
        proc_memory_use_value,
        proc_name,
        proc_status,
        proc_uptime,
        proc_version,
        system_CPU_load,
        system_memory_free,
        system_memory_load,
        system_memory_total,
        system_memory_total_value,
        system_mac,
        system_time_update,
        system_time_update_unix,
        system_uptime,
        system_uptime_wallet,
        system_node_name
    };
    Q_ENUM(FieldId)

    explicit ZyrAbstractDiagnosticModel(QObject* parent = nullptr);

    // The process-wide instance, made on first use and kept until exit.
    static ZyrAbstractDiagnosticModel* global();

    Q_INVOKABLE void remove(int a_index) { ZYR_ASSERT_MAIN_THREAD(); ZyrFieldTableModel::remove(a_index); }
    Q_INVOKABLE void clear() { ZYR_ASSERT_MAIN_THREAD(); ZyrFieldTableModel::clear(); }
    // The number of leading rows whose update time is at or after `time`.
    Q_INVOKABLE int indexOfTime(qlonglong time) const;
    // Replaces every row inside one model reset (the writer's path when the row count changes).
    void resetRows(QList<Item> rows);

    static const ZyrFieldTable& fieldTable();
    static QVariant _getValue(const Item& item, int fieldId);
    static void _setValue(Item& item, int fieldId, const QVariant& value);
    static QString keyOf(const Item& item) { return item.system_mac; }

protected:
    QObject* makeBridge(int row) const override;
};

// Turns node objects (the engine's tracked-node data) into rows of the process-wide model.
class ZyrDiagnosticModel : public ZyrAbstractDiagnosticModel {
    Q_OBJECT
public:
    explicit ZyrDiagnosticModel(QObject* parent = nullptr) : ZyrAbstractDiagnosticModel(parent) {}

    static Item getItem(const QJsonObject& node);
    // Same number of rows (at least one): each row replaced in place; otherwise one reset.
    void setModel(const QJsonDocument* nodes);
};

// One row for QML script code: a property per field; a write finds the row again by its MAC
// address, writes, announces the field, then the row. The setter of system_uptime_wallet is
// spelled with a lower-case s, as the screens call it.
class ZyrItemDiagnosticBridge : public ZyrFieldRowBridge {
    Q_OBJECT
    Q_PROPERTY(QString proc_DB_size READ proc_DB_size WRITE setProc_DB_size NOTIFY proc_DB_sizeChanged)
    Q_PROPERTY(QString proc_chain_size READ proc_chain_size WRITE setProc_chain_size NOTIFY proc_chain_sizeChanged)
    Q_PROPERTY(QString proc_log_size READ proc_log_size WRITE setProc_log_size NOTIFY proc_log_sizeChanged)
    Q_PROPERTY(int proc_memory_use READ proc_memory_use WRITE setProc_memory_use NOTIFY proc_memory_useChanged)
    Q_PROPERTY(QString proc_memory_use_value READ proc_memory_use_value WRITE setProc_memory_use_value NOTIFY proc_memory_use_valueChanged)
    Q_PROPERTY(QString proc_name READ proc_name WRITE setProc_name NOTIFY proc_nameChanged)
    Q_PROPERTY(QString proc_status READ proc_status WRITE setProc_status NOTIFY proc_statusChanged)
    Q_PROPERTY(QString proc_uptime READ proc_uptime WRITE setProc_uptime NOTIFY proc_uptimeChanged)
    Q_PROPERTY(QString proc_version READ proc_version WRITE setProc_version NOTIFY proc_versionChanged)
    Q_PROPERTY(int system_CPU_load READ system_CPU_load WRITE setSystem_CPU_load NOTIFY system_CPU_loadChanged)
    Q_PROPERTY(QString system_memory_free READ system_memory_free WRITE setSystem_memory_free NOTIFY system_memory_freeChanged)
    Q_PROPERTY(int system_memory_load READ system_memory_load WRITE setSystem_memory_load NOTIFY system_memory_loadChanged)
    Q_PROPERTY(QString system_memory_total READ system_memory_total WRITE setSystem_memory_total NOTIFY system_memory_totalChanged)
    Q_PROPERTY(int system_memory_total_value READ system_memory_total_value WRITE setSystem_memory_total_value NOTIFY system_memory_total_valueChanged)
    Q_PROPERTY(QString system_mac READ system_mac WRITE setSystem_mac NOTIFY system_macChanged)
    Q_PROPERTY(QString system_time_update READ system_time_update WRITE setSystem_time_update NOTIFY system_time_updateChanged)
    Q_PROPERTY(qulonglong system_time_update_unix READ system_time_update_unix WRITE setSystem_time_update_unix NOTIFY system_time_update_unixChanged)
    Q_PROPERTY(QString system_uptime READ system_uptime WRITE setSystem_uptime NOTIFY system_uptimeChanged)
    Q_PROPERTY(QString system_uptime_wallet READ system_uptime_wallet WRITE setsystem_uptime_wallet NOTIFY system_uptime_walletChanged)
    Q_PROPERTY(QString system_node_name READ system_node_name WRITE setSystem_node_name NOTIFY system_node_nameChanged)
public:
    using Model = ZyrAbstractDiagnosticModel;
    explicit ZyrItemDiagnosticBridge(QObject* parent = nullptr) : ZyrFieldRowBridge(parent) {}
    // Every change of the model's data announces every field of the bridge.
    ZyrItemDiagnosticBridge(const ZyrAbstractDiagnosticModel* model, int row);

    QString proc_DB_size() const { ZYR_ASSERT_MAIN_THREAD(); return text(Model::proc_DB_size); }
    QString proc_chain_size() const { ZYR_ASSERT_MAIN_THREAD(); return text(Model::proc_chain_size); }
    QString proc_log_size() const { ZYR_ASSERT_MAIN_THREAD(); return text(Model::proc_log_size); }
    int proc_memory_use() const { ZYR_ASSERT_MAIN_THREAD(); return int(number(Model::proc_memory_use)); }
    QString proc_memory_use_value() const { ZYR_ASSERT_MAIN_THREAD(); return text(Model::proc_memory_use_value); }
    QString proc_name() const { ZYR_ASSERT_MAIN_THREAD(); return text(Model::proc_name); }
    QString proc_status() const { ZYR_ASSERT_MAIN_THREAD(); return text(Model::proc_status); }
    QString proc_uptime() const { ZYR_ASSERT_MAIN_THREAD(); return text(Model::proc_uptime); }
    QString proc_version() const { ZYR_ASSERT_MAIN_THREAD(); return text(Model::proc_version); }
    int system_CPU_load() const { ZYR_ASSERT_MAIN_THREAD(); return int(number(Model::system_CPU_load)); }
    QString system_memory_free() const { ZYR_ASSERT_MAIN_THREAD(); return text(Model::system_memory_free); }
    int system_memory_load() const { ZYR_ASSERT_MAIN_THREAD(); return int(number(Model::system_memory_load)); }
    QString system_memory_total() const { ZYR_ASSERT_MAIN_THREAD(); return text(Model::system_memory_total); }
    int system_memory_total_value() const { ZYR_ASSERT_MAIN_THREAD(); return int(number(Model::system_memory_total_value)); }
    QString system_mac() const { ZYR_ASSERT_MAIN_THREAD(); return text(Model::system_mac); }
    QString system_time_update() const { ZYR_ASSERT_MAIN_THREAD(); return text(Model::system_time_update); }
    qulonglong system_time_update_unix() const { ZYR_ASSERT_MAIN_THREAD(); return qulonglong(number(Model::system_time_update_unix)); }
    QString system_uptime() const { ZYR_ASSERT_MAIN_THREAD(); return text(Model::system_uptime); }
    QString system_uptime_wallet() const { ZYR_ASSERT_MAIN_THREAD(); return text(Model::system_uptime_wallet); }
    QString system_node_name() const { ZYR_ASSERT_MAIN_THREAD(); return text(Model::system_node_name); }

    Q_INVOKABLE void setProc_DB_size(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::proc_DB_size, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::proc_DB_sizeChanged); }
    Q_INVOKABLE void setProc_chain_size(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::proc_chain_size, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::proc_chain_sizeChanged); }
    Q_INVOKABLE void setProc_log_size(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::proc_log_size, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::proc_log_sizeChanged); }
    Q_INVOKABLE void setProc_memory_use(int v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::proc_memory_use, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::proc_memory_useChanged); }
    Q_INVOKABLE void setProc_memory_use_value(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::proc_memory_use_value, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::proc_memory_use_valueChanged); }
    Q_INVOKABLE void setProc_name(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::proc_name, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::proc_nameChanged); }
    Q_INVOKABLE void setProc_status(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::proc_status, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::proc_statusChanged); }
    Q_INVOKABLE void setProc_uptime(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::proc_uptime, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::proc_uptimeChanged); }
    Q_INVOKABLE void setProc_version(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::proc_version, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::proc_versionChanged); }
    Q_INVOKABLE void setSystem_CPU_load(int v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::system_CPU_load, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::system_CPU_loadChanged); }
    Q_INVOKABLE void setSystem_memory_free(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::system_memory_free, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::system_memory_freeChanged); }
    Q_INVOKABLE void setSystem_memory_load(int v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::system_memory_load, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::system_memory_loadChanged); }
    Q_INVOKABLE void setSystem_memory_total(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::system_memory_total, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::system_memory_totalChanged); }
    Q_INVOKABLE void setSystem_memory_total_value(int v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::system_memory_total_value, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::system_memory_total_valueChanged); }
    Q_INVOKABLE void setSystem_mac(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::system_mac, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::system_macChanged); }
    Q_INVOKABLE void setSystem_time_update(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::system_time_update, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::system_time_updateChanged); }
    Q_INVOKABLE void setSystem_time_update_unix(qulonglong v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::system_time_update_unix, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::system_time_update_unixChanged); }
    Q_INVOKABLE void setSystem_uptime(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::system_uptime, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::system_uptimeChanged); }
    Q_INVOKABLE void setsystem_uptime_wallet(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::system_uptime_wallet, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::system_uptime_walletChanged); }
    Q_INVOKABLE void setSystem_node_name(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); write(Model::system_node_name, QVariant::fromValue(v), &ZyrItemDiagnosticBridge::system_node_nameChanged); }

signals:
    void proc_DB_sizeChanged();
    void proc_chain_sizeChanged();
    void proc_log_sizeChanged();
    void proc_memory_useChanged();
    void proc_memory_use_valueChanged();
    void proc_nameChanged();
    void proc_statusChanged();
    void proc_uptimeChanged();
    void proc_versionChanged();
    void system_CPU_loadChanged();
    void system_memory_freeChanged();
    void system_memory_loadChanged();
    void system_memory_totalChanged();
    void system_memory_total_valueChanged();
    void system_macChanged();
    void system_time_updateChanged();
    void system_time_update_unixChanged();
    void system_uptimeChanged();
    void system_uptime_walletChanged();
    void system_node_nameChanged();

private:
    void announceAll();
};
