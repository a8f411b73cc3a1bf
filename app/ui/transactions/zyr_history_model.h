// The older, hand-written history list: a field-table model over the transaction explorer's
// history record (its first 27 fields; the queue position is not shown), newest entries
// first. Separate from the explorer's template-based history model.
#pragma once

#include "app/ui/models/zyr_field_table_model.h"
#include "app/ui/transactions/zyr_tx_history_item.h"

// The class passes itself to its base as the first template argument, so the base can reach the
// static functions declared here (fieldTable, _getValue, _setValue, keyOf) without virtual calls.
// Their names and signatures are therefore a contract with the base: a rename on one side has to
// go with one on the other.
class ZyrHistoryModel : public ZyrFieldTableModel<ZyrHistoryModel, ZyrTxHistoryItem> {
    Q_OBJECT
public:
    // The numbers fit Qt's item-data roles: 0 equals Qt::DisplayRole and 256 equals Qt::UserRole,
    // from where the fields run on without a gap up to 281. Declaration order is not number order:
    // x_value, x_token and x_direction stand near the end yet hold 271 to 273, between m_direction
    // (270) and fee (274). A field added after x_direction without an explicit number would become
    // 274 and share it with fee.
    enum class FieldId {
        // Negative, so it cannot collide with a field or a role, both of which start at 0.
        invalid = -1,
        tx_status = 0,
        tx_hash = 256,
        atom = 257,
        network = 258,
        wallet_name = 259,
        date = 260,
        date_to_secs = 261,
        time = 262,
        address = 263,
        status = 264,
        token = 265,
        direction = 266,
        value = 267,
        m_value = 268,
        m_token = 269,
        m_direction = 270,
        fee = 274,
        fee_token = 275,
        fee_net = 276,
        fee_validator = 277,
        service_fee = 278,
        service_fee_token = 279,
        queue_hash = 280,
        x_value = 271,
        x_token = 272,
        x_direction = 273,
        wallet_addr = 281
    };
    // Puts the enumerator names into the meta-object, so that QML and QMetaEnum can turn a name
    // into its number. Renaming a field therefore also touches callers that the compiler does not
    // check.
    Q_ENUM(FieldId)

    explicit ZyrHistoryModel(QObject* parent = nullptr) : ZyrFieldTableModel(parent) {}

    // The process-wide instance, made on first use.
    Q_INVOKABLE ZyrHistoryModel* global();

    // The row at which an entry of that time goes into a newest-first list: the first row
    // older than it, or the row count.
    Q_INVOKABLE int indexOfTime(qlonglong time) const;
    // Replaces every row with the given records, in their order.
    bool updateModel(const QList<Item>& list);
    bool constainsNetwork(const QString& network) const;

    static const ZyrFieldTable& fieldTable();
    // The field is chosen by its FieldId number. Being static, the function works from the passed
    // record alone and needs neither a model nor a row.
    static QVariant _getValue(const Item& item, int fieldId);
    // Writes into the caller's record through the reference. A static function has no model to
    // emit dataChanged from, so telling the views is left to the caller.
    static void _setValue(Item& item, int fieldId, const QVariant& value);
    // Records with equal hashes get equal keys, and records without a hash share the empty key.
    static QString keyOf(const Item& item) { return item.tx_hash; }

protected:
    // Hands one row out as an object, which lets QML read its fields as named properties instead
    // of through roles.
    QObject* makeBridge(int row) const override;
};

// One history row as an object with a property for each field. The class stores no field values: a
// getter asks the inherited text() or number() for its field number. No property has a WRITE part,
// so QML can read the row but not assign to it. A new field needs its enumerator, property, getter
// and change signal together.
class ItemHistoryBridge : public ZyrFieldRowBridge {
    Q_OBJECT
    Q_PROPERTY(QString tx_status READ tx_status NOTIFY tx_statusChanged)
    Q_PROPERTY(QString tx_hash READ tx_hash NOTIFY tx_hashChanged)
    Q_PROPERTY(QString atom READ atom NOTIFY atomChanged)
    Q_PROPERTY(QString network READ network NOTIFY networkChanged)
    Q_PROPERTY(QString wallet_name READ wallet_name NOTIFY wallet_nameChanged)
    Q_PROPERTY(QString date READ date NOTIFY dateChanged)
    Q_PROPERTY(qlonglong date_to_secs READ date_to_secs NOTIFY date_to_secsChanged)
    Q_PROPERTY(QString time READ time NOTIFY timeChanged)
    Q_PROPERTY(QString address READ address NOTIFY addressChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString token READ token NOTIFY tokenChanged)
    Q_PROPERTY(QString direction READ direction NOTIFY directionChanged)
    Q_PROPERTY(QString value READ value NOTIFY valueChanged)
    Q_PROPERTY(QString m_value READ m_value NOTIFY m_valueChanged)
    Q_PROPERTY(QString m_token READ m_token NOTIFY m_tokenChanged)
    Q_PROPERTY(QString m_direction READ m_direction NOTIFY m_directionChanged)
    Q_PROPERTY(QString fee READ fee NOTIFY feeChanged)
    Q_PROPERTY(QString fee_token READ fee_token NOTIFY fee_tokenChanged)
    Q_PROPERTY(QString fee_net READ fee_net NOTIFY fee_netChanged)
    Q_PROPERTY(QString fee_validator READ fee_validator NOTIFY fee_validatorChanged)
    Q_PROPERTY(QString service_fee READ service_fee NOTIFY service_feeChanged)
    Q_PROPERTY(QString service_fee_token READ service_fee_token NOTIFY service_fee_tokenChanged)
    Q_PROPERTY(QString queue_hash READ queue_hash NOTIFY queue_hashChanged)
    Q_PROPERTY(QString x_value READ x_value NOTIFY x_valueChanged)
    Q_PROPERTY(QString x_token READ x_token NOTIFY x_tokenChanged)
    Q_PROPERTY(QString x_direction READ x_direction NOTIFY x_directionChanged)
    Q_PROPERTY(QString wallet_addr READ wallet_addr NOTIFY wallet_addrChanged)
public:
    explicit ItemHistoryBridge(QObject* parent = nullptr) : ZyrFieldRowBridge(parent) {}
    // The row is named by its position in the model, not by its tx_hash.
    ItemHistoryBridge(const ZyrHistoryModel* model, int row);

    // FieldId is a scoped enum and does not convert to int by itself, hence the explicit cast in
    // each getter.
    QString tx_status() const { return text(int(ZyrHistoryModel::FieldId::tx_status)); }
    QString tx_hash() const { return text(int(ZyrHistoryModel::FieldId::tx_hash)); }
    QString atom() const { return text(int(ZyrHistoryModel::FieldId::atom)); }
    QString network() const { return text(int(ZyrHistoryModel::FieldId::network)); }
    QString wallet_name() const { return text(int(ZyrHistoryModel::FieldId::wallet_name)); }
    QString date() const { return text(int(ZyrHistoryModel::FieldId::date)); }
    // The one field read through number() instead of text(): it is a count of seconds, and 64 bits
    // keep it exact for comparing and sorting.
    qlonglong date_to_secs() const { return number(int(ZyrHistoryModel::FieldId::date_to_secs)); }
    QString time() const { return text(int(ZyrHistoryModel::FieldId::time)); }
    QString address() const { return text(int(ZyrHistoryModel::FieldId::address)); }
    QString status() const { return text(int(ZyrHistoryModel::FieldId::status)); }
    QString token() const { return text(int(ZyrHistoryModel::FieldId::token)); }
    QString direction() const { return text(int(ZyrHistoryModel::FieldId::direction)); }
    QString value() const { return text(int(ZyrHistoryModel::FieldId::value)); }
    QString m_value() const { return text(int(ZyrHistoryModel::FieldId::m_value)); }
    QString m_token() const { return text(int(ZyrHistoryModel::FieldId::m_token)); }
    QString m_direction() const { return text(int(ZyrHistoryModel::FieldId::m_direction)); }
    QString fee() const { return text(int(ZyrHistoryModel::FieldId::fee)); }
    QString fee_token() const { return text(int(ZyrHistoryModel::FieldId::fee_token)); }
    QString fee_net() const { return text(int(ZyrHistoryModel::FieldId::fee_net)); }
    QString fee_validator() const { return text(int(ZyrHistoryModel::FieldId::fee_validator)); }
    QString service_fee() const { return text(int(ZyrHistoryModel::FieldId::service_fee)); }
    QString service_fee_token() const { return text(int(ZyrHistoryModel::FieldId::service_fee_token)); }
    QString queue_hash() const { return text(int(ZyrHistoryModel::FieldId::queue_hash)); }
    QString x_value() const { return text(int(ZyrHistoryModel::FieldId::x_value)); }
    QString x_token() const { return text(int(ZyrHistoryModel::FieldId::x_token)); }
    QString x_direction() const { return text(int(ZyrHistoryModel::FieldId::x_direction)); }
    QString wallet_addr() const { return text(int(ZyrHistoryModel::FieldId::wallet_addr)); }

signals:
    // The change signals carry no value: a QML binding that hears one reads the property again
    // through its getter. A binding is told of a change by its own property's signal, so a changed
    // field whose signal is not emitted stays stale on screen.
    void tx_statusChanged();
    void tx_hashChanged();
    void atomChanged();
    void networkChanged();
    void wallet_nameChanged();
    void dateChanged();
    void date_to_secsChanged();
    void timeChanged();
    void addressChanged();
    void statusChanged();
    void tokenChanged();
    void directionChanged();
    void valueChanged();
    void m_valueChanged();
    void m_tokenChanged();
    void m_directionChanged();
    void feeChanged();
    void fee_tokenChanged();
    void fee_netChanged();
    void fee_validatorChanged();
    void service_feeChanged();
    void service_fee_tokenChanged();
    void queue_hashChanged();
    void x_valueChanged();
    void x_tokenChanged();
    void x_directionChanged();
    void wallet_addrChanged();
};

