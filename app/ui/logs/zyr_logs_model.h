// ZyrLogsModel: the parsed lines of one log file as a table model, one row per line and one
// role per field (role 0 "type", 256 "info" .. 260 "isFilled"); ZyrLogBridge stands for one
// row in QML script code.
//
// Not on the generic list-model template: QML and the log module address the fields by the
// fixed role numbers above (the template numbers field 0 as 256 too), and `add` here reports
// only the new size, without sigItemAdded.
//
// Invariants: the field table has six entries and never changes; out-of-range indexes are
// ignored by the writers and read as an empty item. A bridge follows its row through a
// persistent index, so it never points into storage the model has reallocated: once its row
// is removed it reads empty and its setters do nothing.
//
// Main thread only; no locks.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QVariant>

class ZyrLogsModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(int size READ size NOTIFY sizeChanged)
    Q_PROPERTY(int count READ size NOTIFY sizeChanged)
public:
    struct Item {
        QString type;
        QString info;
        QString file;
        QString time;
        QString date;
        bool isFilled = false;
        bool operator==(const Item& other) const = default;
    };
    // The role names QML reads; "time" stands beside the C library's time() on purpose.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wshadow"
#endif
    enum FieldId { invalid = -1, type = Qt::DisplayRole, info = Qt::UserRole, file, time, date, isFilled };
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    Q_ENUM(FieldId)

    explicit ZyrLogsModel(QObject* parent = nullptr);
    ZyrLogsModel(const ZyrLogsModel& other);
    ZyrLogsModel& operator=(const ZyrLogsModel& other);
    ZyrLogsModel& operator=(ZyrLogsModel&& other) noexcept;

    // The process-wide model, made on first use, kept until exit (the log module keeps its own).
    Q_INVOKABLE static ZyrLogsModel* global();

    Q_INVOKABLE int add(const ZyrLogsModel::Item& item);
    Q_INVOKABLE void insert(int index, const ZyrLogsModel::Item& item);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE void clear();
    // Puts `items` before row `index` in one insertion (nothing for an empty list).
    void insertItems(int index, const QList<ZyrLogsModel::Item>& items);
    // Drops the rows from `newSize` on in one removal (nothing when there are no more).
    void truncate(int newSize);
    Q_INVOKABLE void set(int index, const ZyrLogsModel::Item& item);
    void set(int index, ZyrLogsModel::Item&& item);
    Q_INVOKABLE int indexOf(const ZyrLogsModel::Item& item) const; // isFilled is not compared
    Q_INVOKABLE QVariant get(int index); // a new ZyrLogBridge owned by the caller
    QVariant operator[](int index) { return get(index); }
    ZyrLogsModel::Item value(int index) const;
    // By reference; outside the rows a shared empty item, reset on every hand-out, so it must
    // not be held across calls.
    const ZyrLogsModel::Item& at(int index) const { ZYR_ASSERT_MAIN_THREAD(); return _get(index); }
    const Item& getItem(int index) const;
    Q_INVOKABLE int size() const { ZYR_ASSERT_MAIN_THREAD(); return int(m_items.size()); }
    Q_INVOKABLE bool isEmpty() const { ZYR_ASSERT_MAIN_THREAD(); return m_items.isEmpty(); }
    Q_INVOKABLE int fieldId(const QString& fieldName) const;
    const QList<Item>& items() const { ZYR_ASSERT_MAIN_THREAD(); return m_items; }
    QList<Item>::const_iterator begin() const { ZYR_ASSERT_MAIN_THREAD(); return m_items.cbegin(); }
    QList<Item>::const_iterator end() const { ZYR_ASSERT_MAIN_THREAD(); return m_items.cend(); }
    QList<Item>::const_iterator cbegin() const { ZYR_ASSERT_MAIN_THREAD(); return m_items.cbegin(); }
    QList<Item>::const_iterator cend() const { ZYR_ASSERT_MAIN_THREAD(); return m_items.cend(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QVariant _getValue(const Item& item, int id);
    static void _setValue(Item& item, int id, const QVariant& value);
    static const QHash<QString, int>& fieldIdMap();

signals:
    void sizeChanged();
    void sigSizeChanged(int newSize);
    void sigItemAdded(int index);
    void sigItemRemoved(int index);
    void sigItemChanged(int index);

private:
    friend class ZyrLogBridge;
    const Item& _get(int index) const;
    void connectSize();

    QList<Item> m_items;
};

Q_DECLARE_METATYPE(ZyrLogsModel::Item)

class ZyrLogBridge : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(QString info READ info WRITE setInfo NOTIFY infoChanged)
    Q_PROPERTY(QString file READ file WRITE setFile NOTIFY fileChanged)
    Q_PROPERTY(QString time READ time WRITE setTime NOTIFY timeChanged)
    Q_PROPERTY(QString date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(bool isFilled READ isFilled WRITE setIsFilled NOTIFY isFilledChanged)
public:
    // The model and the row the bridge stands for.
    struct Data {
        QPointer<ZyrLogsModel> model;
        QPersistentModelIndex row;
    };

    explicit ZyrLogBridge(QObject* parent = nullptr);
    explicit ZyrLogBridge(const Data& data);
    ZyrLogBridge(const ZyrLogBridge& other);
    ZyrLogBridge(ZyrLogBridge&& other) noexcept;
    ZyrLogBridge& operator=(const ZyrLogBridge& other);
    ZyrLogBridge& operator=(ZyrLogBridge&& other) noexcept;
    ~ZyrLogBridge() override;

    QString type() const { ZYR_ASSERT_MAIN_THREAD(); return record() ? record()->type : QString(); }
    QString info() const { ZYR_ASSERT_MAIN_THREAD(); return record() ? record()->info : QString(); }
    QString file() const { ZYR_ASSERT_MAIN_THREAD(); return record() ? record()->file : QString(); }
    QString time() const { ZYR_ASSERT_MAIN_THREAD(); return record() ? record()->time : QString(); }
    QString date() const { ZYR_ASSERT_MAIN_THREAD(); return record() ? record()->date : QString(); }
    bool isFilled() const { ZYR_ASSERT_MAIN_THREAD(); return record() && record()->isFilled; }
    void setType(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); setField(ZyrLogsModel::type, v, &ZyrLogBridge::typeChanged); }
    void setInfo(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); setField(ZyrLogsModel::info, v, &ZyrLogBridge::infoChanged); }
    void setFile(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); setField(ZyrLogsModel::file, v, &ZyrLogBridge::fileChanged); }
    void setTime(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); setField(ZyrLogsModel::time, v, &ZyrLogBridge::timeChanged); }
    void setDate(const QString& v) { ZYR_ASSERT_MAIN_THREAD(); setField(ZyrLogsModel::date, v, &ZyrLogBridge::dateChanged); }
    void setIsFilled(bool v) { ZYR_ASSERT_MAIN_THREAD(); setField(ZyrLogsModel::isFilled, v, &ZyrLogBridge::isFilledChanged); }

    QVariant operator[](const QString& fieldName) const;

signals:
    void typeChanged();
    void infoChanged();
    void fileChanged();
    void timeChanged();
    void dateChanged();
    void isFilledChanged();

private:
    const ZyrLogsModel::Item* record() const;
    void setField(int id, const QVariant& value, void (ZyrLogBridge::*changed)());
    void connectModel();

    Data* m_data = nullptr;
};
