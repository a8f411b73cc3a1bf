// The token pairs of every network for the pair selector, the read-only row bridge, and the
// filter by network and search text that remembers which pairs it let through.
#pragma once

#include "app/ui/exchange/zyr_exchange_records.h"
#include "app/ui/models/zyr_field_table_model.h"

#include <QList>
#include <QPair>
#include <QSortFilterProxyModel>

struct ZyrTokenPairRow {
    QString displayText;
    QString token1;
    QString token2;
    QString network;
    QString change;
    QString rate;
};

class ZyrTokenPairModel : public ZyrFieldTableModel<ZyrTokenPairModel, ZyrTokenPairRow> {
    Q_OBJECT
public:
    enum class FieldId { invalid = -1, displayText = 0, token1 = 256, token2 = 257, network = 258, change = 259, rate = 260 };
    Q_ENUM(FieldId)

    explicit ZyrTokenPairModel(QObject* parent = nullptr);

    // Every row anew, one per record in list order (a model reset).
    void updateModel(const QList<DEX::InfoTokenPair>& pairs);
    // The first row of the record's display text takes the record's texts; no such row: nothing.
    void updateModel(const DEX::InfoTokenPair& pair);
    Q_INVOKABLE void clear() { ZyrFieldTableModel::clear(); }
    using ZyrFieldTableModel::set;

    static const ZyrFieldTable& fieldTable();
    static QVariant _getValue(const Item& item, int fieldId);
    static void _setValue(Item& item, int fieldId, const QVariant& value);
    static QString keyOf(const Item& item) { return item.displayText; }

protected:
    QObject* makeBridge(int row) const override;
};

class ItemTokenPairBridge : public ZyrFieldRowBridge {
    Q_OBJECT
    Q_PROPERTY(QString change READ change NOTIFY changeChanged)
    Q_PROPERTY(QString network READ network NOTIFY networkChanged)
    Q_PROPERTY(QString rate READ rate NOTIFY rateChanged)
    Q_PROPERTY(QString token1 READ token1 NOTIFY token1Changed)
    Q_PROPERTY(QString token2 READ token2 NOTIFY token2Changed)
    Q_PROPERTY(QString displayText READ displayText NOTIFY displayTextChanged)
public:
    using F = ZyrTokenPairModel::FieldId;
    explicit ItemTokenPairBridge(QObject* parent = nullptr) : ZyrFieldRowBridge(parent) {}
    ItemTokenPairBridge(const ZyrTokenPairModel* model, int row);

    QString change() const { return text(int(F::change)); }
    QString network() const { return text(int(F::network)); }
    QString rate() const { return text(int(F::rate)); }
    QString token1() const { return text(int(F::token1)); }
    QString token2() const { return text(int(F::token2)); }
    QString displayText() const { return text(int(F::displayText)); }

signals:
    void changeChanged();
    void networkChanged();
    void rateChanged();
    void token1Changed();
    void token2Changed();
    void displayTextChanged();
};

class TokenPairsProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TokenPairsProxyModel(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}

    // "Networks" (the selector's placeholder) shows every network; clears the search text.
    Q_INVOKABLE void setNetworkFilter(const QString& network);
    Q_INVOKABLE void setNewPairFilter(const QString& pair, const QString& network);
    Q_INVOKABLE void setDisplayTextFilter(const QString& str);
    Q_INVOKABLE bool isFilter() const { return !m_network.isEmpty() || !m_text.isEmpty(); }
    // The display text of the first pair shown, or an empty text.
    Q_INVOKABLE QString getFirstItem() const;
    Q_INVOKABLE int getSize() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void setNetwork(const QString& network);

    QString m_network;
    QString m_text;
};
