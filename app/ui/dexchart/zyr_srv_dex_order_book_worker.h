// ZyrSrvDexOrderBookWorker: the node's order book of the current DEX pair as two list models
// for QML (asks and bids), grouped by a price precision the user picks from steps derived from
// the current price, with the node's best prices, a depth per level and the buy and sell
// shares of the shown volume.
//
// Invariants: the asks and bids models hold the raw levels of the last accepted reply grouped
// at currentPrecision, each ordered from highest to lowest price; a reply whose MD5 digest
// equals the last one is not read again, and regrouping is skipped while the precision, the
// level counts and the first prices stay the same. A pair change clears everything.
//
// Main thread only; the models are children of the worker.
#pragma once

#include "app/ui/dexchart/zyr_dex_pair_texts.h"
#include "app/ui/dexchart/zyr_srv_dex_order_book.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

class QQmlContext;

class ZyrSrvDexOrderBookWorker : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString bestAsk READ bestAsk NOTIFY orderBookUpdated)
    Q_PROPERTY(QString bestBid READ bestBid NOTIFY orderBookUpdated)
    Q_PROPERTY(QString spread READ spread NOTIFY orderBookUpdated)
    Q_PROPERTY(QString midPrice READ midPrice NOTIFY orderBookUpdated)
    Q_PROPERTY(int asksCount READ asksCount NOTIFY orderBookUpdated)
    Q_PROPERTY(int bidsCount READ bidsCount NOTIFY orderBookUpdated)
    Q_PROPERTY(double buyRatio READ buyRatio NOTIFY orderBookUpdated)
    Q_PROPERTY(double sellRatio READ sellRatio NOTIFY orderBookUpdated)
    Q_PROPERTY(QStringList precisionSteps READ precisionSteps NOTIFY precisionStepsChanged)
    Q_PROPERTY(QString currentPrecision READ currentPrecision NOTIFY currentPrecisionChanged)
    Q_PROPERTY(int currentPrecisionIndex READ currentPrecisionIndex NOTIFY currentPrecisionChanged)
public:
    static constexpr int kDefaultPrecisionIndex = 3;

    explicit ZyrSrvDexOrderBookWorker(QQmlContext* context = nullptr, QObject* parent = nullptr);
    ~ZyrSrvDexOrderBookWorker() override;

    QString bestAsk() const { return m_bestAsk; }
    QString bestBid() const { return m_bestBid; }
    QString spread() const { return m_spread; }
    QString midPrice() const { return m_midPrice; }
    int asksCount() const { return m_asksModel->size(); }
    int bidsCount() const { return m_bidsModel->size(); }
    double buyRatio() const { return m_buyRatio; }
    double sellRatio() const { return m_sellRatio; }
    QStringList precisionSteps() const { return m_precisionSteps; }
    QString currentPrecision() const { return m_currentPrecision; }
    int currentPrecisionIndex() const { return m_currentPrecisionIndex; }

    ZyrSrvDexOrderBookModel* asksModel() const { return m_asksModel; }
    ZyrSrvDexOrderBookModel* bidsModel() const { return m_bidsModel; }

    Q_INVOKABLE void updateFromJson(const QByteArray& json);
    Q_INVOKABLE QVariantMap getAsk(int index) const { return m_asksModel->getObject(index); }
    Q_INVOKABLE QVariantMap getBid(int index) const { return m_bidsModel->getObject(index); }
    Q_INVOKABLE void setCurrentPrecision(const QString& precision);

public slots:
    void clear();
    void setCurrentPair(const QString& baseToken, const QString& quoteToken, const QString& network);

signals:
    void orderBookUpdated();
    void precisionStepsChanged();
    void currentPrecisionChanged();

private:
    void calculatePrecisionSteps();
    void groupOrdersByPrecision();

    ZyrSrvDexOrderBookModel* m_asksModel = nullptr;
    ZyrSrvDexOrderBookModel* m_bidsModel = nullptr;
    QString m_bestAsk;
    QString m_bestBid;
    QString m_spread;
    QString m_midPrice;
    double m_buyRatio = 0.5;
    double m_sellRatio = 0.5;
    ZyrDexPairTexts m_pair;
    QStringList m_precisionSteps;
    QString m_currentPrecision;
    int m_currentPrecisionIndex = kDefaultPrecisionIndex;
    QList<ZyrSrvDexOrderBookItem> m_rawAsks;
    QList<ZyrSrvDexOrderBookItem> m_rawBids;
    // The raw levels read for grouping, made when they are first grouped after a reply.
    ZyrSrvDexOrderBook::PreparedSide m_preparedAsks;
    ZyrSrvDexOrderBook::PreparedSide m_preparedBids;
    bool m_prepared = false;

    struct GroupingKey {
        QString precision;
        qsizetype asks = 0;
        qsizetype bids = 0;
        QString firstAsk;
        QString firstBid;
        bool operator==(const GroupingKey&) const = default;
    };
    GroupingKey m_groupingKey;
    QByteArray m_lastDigest;
};
