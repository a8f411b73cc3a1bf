// The exchange orders of every network for QML, one row per order with its pair seen from
// the order's side, its local date and its texts; orders below the minimum amount are left
// out. The rows are kept compactly (ZyrOrderRows): a role's text is made when it is read.
// Rows are built anywhere (ZyrExchangeModuleReaders::readOrderRows on a worker) and handed
// in whole with setRows on the GUI thread, the model's only thread. The read-only row bridge
// re-announces its properties on any change of the model.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include "app/ui/exchange/zyr_exchange_records.h"
#include "app/ui/exchange/zyr_order_rows.h"
#include "app/ui/models/zyr_field_table_model.h"

class ZyrOrderHistoryModel : public ZyrFieldTableModelBase {
    Q_OBJECT
public:
    enum class FieldId {
        invalid = -1,
        pair = 0,
        date = 256,
        unixDate = 257,
        type = 258,
        side = 259,
        hash = 260,
        price = 261,
        filled = 262,
        amount = 263,
        status = 264,
        network = 265,
        tokenBuy = 266,
        tokenSell = 267,
        tokenBuyOrigin = 268,
        tokenSellOrigin = 269,
        adaptiveSide = 270,
        adaptivePair = 271,
        rateOrigin = 272
    };
    Q_ENUM(FieldId)

    explicit ZyrOrderHistoryModel(QObject* parent = nullptr);

    // Every row anew (a model reset) from the accepted orders, built on the calling thread;
    // the size signals follow when the number of rows changed, so QML's count stays current.
    void updateModel(const QList<DEX::Order>& orders);
    // The rows as built (one model reset); the former rows are freed on the thread pool.
    void setRows(ZyrOrderRows rows);
    // A copy of the row, or an empty row outside the list.
    ZyrOrderHistoryRow at(int row) const;
    ZyrOrderHistoryRow value(int row) const { ZYR_ASSERT_MAIN_THREAD(); return at(row); }
    // The first row of that hash, or an empty row.
    Q_INVOKABLE ZyrOrderHistoryRow value(const QString& hash) const;
    Q_INVOKABLE void clear();
    // Replaces a row and announces it; nothing outside the list.
    void set(int row, const ZyrOrderHistoryRow& value);
    // What the filters read without making the row: the shared texts, and one own text.
    // Callers keep 0 <= row < size().
    const ZyrOrderKind& kindAt(int row) const { ZYR_ASSERT_MAIN_THREAD(); return m_rows.kind(row); }
    QString ownAt(int row, ZyrOrderRows::Own field) const { ZYR_ASSERT_MAIN_THREAD(); return m_rows.own(row, field); }
    const ZyrOrderRows& rows() const { ZYR_ASSERT_MAIN_THREAD(); return m_rows; }

    // The record one order becomes (as the rows hold it).
    static ZyrOrderHistoryRow rowOf(const DEX::Order& order);

    static const ZyrFieldTable& fieldTable();

protected:
    int rowTotal() const override { return m_rows.size(); }
    const ZyrFieldTable& table() const override { return fieldTable(); }
    QVariant rowField(int row, int fieldId) const override;
    QObject* makeBridge(int row) const override;
    int keyRow(int row) const override;
    void setRowField(int row, int fieldId, const QVariant& value) override;

private:
    ZyrOrderRows m_rows;
};

class ItemOrderHistoryBridge : public ZyrFieldRowBridge {
    Q_OBJECT
    Q_PROPERTY(QString pair READ pair NOTIFY pairChanged)
    Q_PROPERTY(QString date READ date NOTIFY dateChanged)
    Q_PROPERTY(QString unixDate READ unixDate NOTIFY unixDateChanged)
    Q_PROPERTY(QString type READ type NOTIFY typeChanged)
    Q_PROPERTY(QString side READ side NOTIFY sideChanged)
    Q_PROPERTY(QString hash READ hash NOTIFY hashChanged)
    Q_PROPERTY(QString price READ price NOTIFY priceChanged)
    Q_PROPERTY(QString filled READ filled NOTIFY filledChanged)
    Q_PROPERTY(QString amount READ amount NOTIFY amountChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString network READ network NOTIFY networkChanged)
    Q_PROPERTY(QString tokenBuy READ tokenBuy NOTIFY tokenBuyChanged)
    Q_PROPERTY(QString tokenSell READ tokenSell NOTIFY tokenSellChanged)
    Q_PROPERTY(QString tokenBuyOrigin READ tokenBuyOrigin NOTIFY tokenBuyOriginChanged)
    Q_PROPERTY(QString tokenSellOrigin READ tokenSellOrigin NOTIFY tokenSellOriginChanged)
    Q_PROPERTY(QString adaptiveSide READ adaptiveSide NOTIFY adaptiveSideChanged)
    Q_PROPERTY(QString adaptivePair READ adaptivePair NOTIFY adaptivePairChanged)
    Q_PROPERTY(QString rateOrigin READ rateOrigin NOTIFY rateOriginChanged)
public:
    using F = ZyrOrderHistoryModel::FieldId;
    explicit ItemOrderHistoryBridge(QObject* parent = nullptr) : ZyrFieldRowBridge(parent) {}
    ItemOrderHistoryBridge(const ZyrOrderHistoryModel* model, int row);

    QString pair() const { return text(int(F::pair)); }
    QString date() const { return text(int(F::date)); }
    QString unixDate() const { return text(int(F::unixDate)); }
    QString type() const { return text(int(F::type)); }
    QString side() const { return text(int(F::side)); }
    QString hash() const { return text(int(F::hash)); }
    QString price() const { return text(int(F::price)); }
    QString filled() const { return text(int(F::filled)); }
    QString amount() const { return text(int(F::amount)); }
    QString status() const { return text(int(F::status)); }
    QString network() const { return text(int(F::network)); }
    QString tokenBuy() const { return text(int(F::tokenBuy)); }
    QString tokenSell() const { return text(int(F::tokenSell)); }
    QString tokenBuyOrigin() const { return text(int(F::tokenBuyOrigin)); }
    QString tokenSellOrigin() const { return text(int(F::tokenSellOrigin)); }
    QString adaptiveSide() const { return text(int(F::adaptiveSide)); }
    QString adaptivePair() const { return text(int(F::adaptivePair)); }
    QString rateOrigin() const { return text(int(F::rateOrigin)); }

signals:
    void pairChanged();
    void dateChanged();
    void unixDateChanged();
    void typeChanged();
    void sideChanged();
    void hashChanged();
    void priceChanged();
    void filledChanged();
    void amountChanged();
    void statusChanged();
    void networkChanged();
    void tokenBuyChanged();
    void tokenSellChanged();
    void tokenBuyOriginChanged();
    void tokenSellOriginChanged();
    void adaptiveSideChanged();
    void adaptivePairChanged();
    void rateOriginChanged();
};

