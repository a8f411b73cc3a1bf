// ZyrSrvDexOrderBookWorker: the node's order book of the current DEX pair as two list models
// for QML (asks and bids), grouped by a price precision the user picks from steps derived from
// the current price, with the node's best prices, a depth per level and the buy and sell
// shares of the shown volume.
//
// Invariants: the asks and bids models hold the raw levels of the last accepted reply grouped
// at currentPrecision, each ordered from highest to lowest price; an answer equal to the
// last one is not read again, and regrouping is skipped while the precision, the
// level counts and the first prices stay the same. A pair change clears everything.
//
// A reply over the inline limit (an answer weighs about what its text would) is read on the
// global thread pool: its comparison with the last one, the levels, their
// preparation for grouping, the precision steps and the grouping at the precision then current
// all run there, and the main thread only swaps the result in and updates the models. Replies
// are taken in the order they came (one read at a time; only the newest waiting reply is kept,
// and a result is dropped when a newer reply waits); a pair change drops the read in flight. A
// result whose precision was changed meanwhile is grouped again on the main thread. Small
// replies, while nothing is pending, are taken at once by the same steps.
//
// Main thread only; the models are children of the worker.
#pragma once

#include "app/ui/srv_dex/zyr_dex_pair_texts.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/common/zyr_serial_pool_reads.h"
#include "app/ui/srv_dex/zyr_srv_dex_order_book.h"

#include <QObject>

#include <functional>
#include <optional>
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

    QString bestAsk() const { ZYR_ASSERT_MAIN_THREAD(); return m_bestAsk; }
    QString bestBid() const { ZYR_ASSERT_MAIN_THREAD(); return m_bestBid; }
    QString spread() const { ZYR_ASSERT_MAIN_THREAD(); return m_spread; }
    QString midPrice() const { ZYR_ASSERT_MAIN_THREAD(); return m_midPrice; }
    int asksCount() const { ZYR_ASSERT_MAIN_THREAD(); return m_asksModel->size(); }
    int bidsCount() const { ZYR_ASSERT_MAIN_THREAD(); return m_bidsModel->size(); }
    double buyRatio() const { ZYR_ASSERT_MAIN_THREAD(); return m_buyRatio; }
    double sellRatio() const { ZYR_ASSERT_MAIN_THREAD(); return m_sellRatio; }
    QStringList precisionSteps() const { ZYR_ASSERT_MAIN_THREAD(); return m_precisionSteps; }
    QString currentPrecision() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPrecision; }
    int currentPrecisionIndex() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPrecisionIndex; }

    ZyrSrvDexOrderBookModel* asksModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_asksModel; }
    ZyrSrvDexOrderBookModel* bidsModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_bidsModel; }

    // Takes the order-book command's answer.
    void takeReply(const ZyrJsonValue& answer);
    // The same for a reply's text from outside the process (a recorded reply): it is parsed
    // where the read runs.
    Q_INVOKABLE void updateFromJson(const QByteArray& json);
    Q_INVOKABLE QVariantMap getAsk(int index) const { ZYR_ASSERT_MAIN_THREAD(); return m_asksModel->getObject(index); }
    Q_INVOKABLE QVariantMap getBid(int index) const { ZYR_ASSERT_MAIN_THREAD(); return m_bidsModel->getObject(index); }
    Q_INVOKABLE void setCurrentPrecision(const QString& precision);

    // Tests and the benchmark: hold the pool reads, or read every reply on the pool (0).
    void setReadGate(ZyrSerialPoolReads::Gate gate) { ZYR_ASSERT_MAIN_THREAD(); m_reads.setGate(std::move(gate)); }
    void setInlineLimit(qsizetype bytes) { ZYR_ASSERT_MAIN_THREAD(); m_reads.setInlineLimit(bytes); }
    // No reply read or waiting.
    bool readsIdle() const { ZYR_ASSERT_MAIN_THREAD(); return m_reads.idle(); }

public slots:
    void clear();
    void setCurrentPair(const QString& baseToken, const QString& quoteToken, const QString& network);

signals:
    void orderBookUpdated();
    void precisionStepsChanged();
    void currentPrecisionChanged();

private:
    struct Intake;
    struct Steps {
        QStringList steps;
        QString precision;
        int index = kDefaultPrecisionIndex;
        bool operator==(const Steps&) const = default;
    };
    // The steps for a reply's reference price; false when they stay as they are.
    static bool nextSteps(const QString& reference, Steps& steps);
    static QString referencePrice(const QList<ZyrSrvDexOrderBookItem>& asks, const QList<ZyrSrvDexOrderBookItem>& bids,
                                  const QString& bestAsk, const QString& bestBid, const QString& mid);
    ZyrSerialPoolReads::Job intakeJob(std::function<void(Intake&)> read);
    void applyIntake(Intake& in);
    void calculatePrecisionSteps();
    void groupOrdersByPrecision();
    void applyGroups(QList<ZyrSrvDexOrderBookItem> asks, QList<ZyrSrvDexOrderBookItem> bids, double askTotals,
                     double bidTotals, bool newPrecision);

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
    std::optional<ZyrJsonValue> m_lastReply;
    ZyrSerialPoolReads m_reads{this, ZyrSerialPoolReads::KeepNewest};
};
