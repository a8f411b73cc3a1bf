// Refreshes of the trade-built chart (candlesFromEngine clear) against a computation from
// scratch, over randomised sequences of trade batches on a moving test clock: in-order and
// late trades, repeats of known trades, equal times, trades leaving the 24-hour window.
// After every batch the worker that took the batches one by one must hold exactly what
//  - a fresh worker given every trade in one reply shows: ordered trades, price line and
//    24-hour figures;
//  - the batch rule gives, applied in full to a plain list of candles: a candle a batch falls
//    into takes its trades (an older trade moves the first-trade marks, never the open), a
//    new candle opens at the close before it, a candle without trades follows the close and
//    colour before it, and a live candle stands for the period in progress.
#include "app/ui/srv_dex/zyr_srv_dex_chart_worker.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

qint64 g_now = 0;
qint64 s_clock() { return g_now; }

struct Trade {
    QString hash;
    qint64 ts;
    double price;
    double base;
};

bool s_less(const Trade& a, const Trade& b) { return a.ts != b.ts ? a.ts < b.ts : a.hash < b.hash; }

QByteArray s_reply(const std::vector<Trade>& trades)
{
    QJsonArray list;
    for (const Trade& t : trades)
        list.append(QJsonObject{{"tx_hash", t.hash}, {"ts", t.ts}, {"price", QString::number(t.price, 'f', 6)},
                                {"base", t.base}, {"quote", t.price * t.base}});
    return QJsonDocument(QJsonObject{{"result", QJsonArray{QJsonObject{{"pair", "ZORB/QAV"}, {"trades", list}}}}})
        .toJson(QJsonDocument::Compact);
}

// The batch rule over a plain list; the calendar is the worker's own (tested elsewhere).
class ReferenceCandles {
public:
    explicit ReferenceCandles(const ZyrSrvDexChartWorker& calendar) : m_calendar(calendar) {}

    void batch(const std::vector<Trade>& all, std::vector<Trade> fresh, qint64 now)
    {
        if (m_rows.empty()) {
            for (const Trade& t : all)
                take(t, true);
        } else if (fresh.empty()) {
            return; // nothing new: the candles stay as they are, live one included
        } else {
            std::sort(fresh.begin(), fresh.end(), &s_less);
            for (const Trade& t : fresh)
                take(t, false);
            for (size_t j = 1; j < m_rows.size(); ++j)
                if (m_rows[j].firstTradeTs == 0) {
                    ZyrSrvDexCandleItem& c = m_rows[j];
                    c.open = c.close = c.high = c.low = m_rows[j - 1].close;
                    c.isGreen = m_rows[j - 1].isGreen;
                }
        }
        live(all, now);
    }
    const std::vector<ZyrSrvDexCandleItem>& rows() const { return m_rows; }

private:
    ZyrSrvDexCandleItem single(qint64 start, double open, const Trade& t)
    {
        ZyrSrvDexCandleItem c;
        c.time = start;
        c.open = open;
        c.close = t.price;
        c.high = std::max(open, t.price);
        c.low = std::min(open, t.price);
        c.volume = t.base;
        c.firstTradeTs = c.lastTradeTs = t.ts;
        c.firstTxHash = c.lastTxHash = t.hash;
        c.isGreen = c.close >= c.open;
        return c;
    }
    void take(const Trade& t, bool inOrder)
    {
        const qint64 start = m_calendar.timestampToCandleTime(t.ts);
        auto at = std::find_if(m_rows.begin(), m_rows.end(), [start](const auto& c) { return c.time >= start; });
        if (at == m_rows.end() || at->time != start) {
            const double open = at == m_rows.begin() ? t.price : std::prev(at)->close;
            m_rows.insert(at, single(start, open, t));
            return;
        }
        ZyrSrvDexCandleItem& c = *at;
        c.high = std::max(c.high, t.price);
        c.low = std::min(c.low, t.price);
        if (!inOrder && (c.firstTradeTs == 0 || t.ts < c.firstTradeTs ||
                         (t.ts == c.firstTradeTs && t.hash < c.firstTxHash))) {
            c.firstTradeTs = t.ts;
            c.firstTxHash = t.hash;
        }
        if (inOrder || t.ts > c.lastTradeTs || (t.ts == c.lastTradeTs && t.hash > c.lastTxHash)) {
            c.lastTradeTs = t.ts;
            c.lastTxHash = t.hash;
            c.close = t.price;
        }
        c.isGreen = c.close >= c.open;
        c.volume += t.base;
    }
    void live(const std::vector<Trade>& all, qint64 now)
    {
        if (m_rows.empty())
            return;
        const qint64 a = m_calendar.timestampToCandleTime(now);
        const qint64 n = m_calendar.getNextCandleTime(a);
        if (m_rows.back().time >= a)
            return;
        ZyrSrvDexCandleItem c;
        bool any = false;
        for (const Trade& t : all) {
            if (t.ts < a || t.ts >= n)
                continue;
            if (!any) {
                c = single(a, t.price, t);
                any = true;
                continue;
            }
            c.high = std::max(c.high, t.price);
            c.low = std::min(c.low, t.price);
            c.close = t.price;
            c.volume += t.base;
            c.lastTradeTs = t.ts;
            c.lastTxHash = t.hash;
            c.isGreen = c.close >= c.open;
        }
        if (!any) {
            c.time = a;
            c.open = c.close = c.high = c.low = m_rows.back().close;
            c.isGreen = m_rows.back().isGreen;
        }
        m_rows.push_back(c);
    }

    const ZyrSrvDexChartWorker& m_calendar;
    std::vector<ZyrSrvDexCandleItem> m_rows;
};

void s_expectSameCandle(const ZyrSrvDexCandleItem& got, const ZyrSrvDexCandleItem& want)
{
    EXPECT_EQ(got.time, want.time);
    EXPECT_EQ(got.open, want.open);
    EXPECT_EQ(got.close, want.close);
    EXPECT_EQ(got.high, want.high);
    EXPECT_EQ(got.low, want.low);
    EXPECT_EQ(got.volume, want.volume);
    EXPECT_EQ(got.isGreen, want.isGreen);
    EXPECT_EQ(got.firstTradeTs, want.firstTradeTs);
    EXPECT_EQ(got.lastTradeTs, want.lastTradeTs);
    EXPECT_EQ(got.firstTxHash, want.firstTxHash);
    EXPECT_EQ(got.lastTxHash, want.lastTxHash);
}

void s_expectSameStats(const ZyrSrvDexChartWorker& got, const ZyrSrvDexChartWorker& want)
{
    EXPECT_EQ(got.tradesCount(), want.tradesCount());
    EXPECT_EQ(got.currentPrice(), want.currentPrice());
    EXPECT_EQ(got.priceChange(), want.priceChange());
    EXPECT_EQ(got.high24hFull(), want.high24hFull());
    EXPECT_EQ(got.low24hFull(), want.low24hFull());
    EXPECT_EQ(got.volumeBaseFull(), want.volumeBaseFull());
    EXPECT_EQ(got.volumeQuoteFull(), want.volumeQuoteFull());
    EXPECT_EQ(got.volumeBase(), want.volumeBase());
    EXPECT_EQ(got.high24h(), want.high24h());
    EXPECT_EQ(got.low24h(), want.low24h());
}

// The chart's price range, as a computation over every candle gives it (a refresh continues
// it from the candles it left alone).
void s_expectPriceRange(const ZyrSrvDexChartWorker& w)
{
    const auto* m = w.candleModel();
    if (m->size() == 0)
        return;
    double low = m->at(0).low, high = m->at(0).high;
    for (int i = 0; i < m->size(); ++i) {
        if (m->at(i).low > 0 && m->at(i).low < low)
            low = m->at(i).low;
        if (m->at(i).high > high)
            high = m->at(i).high;
    }
    const double spread = high - low;
    if (spread > 0) {
        low -= spread * 0.05;
        high += spread * 0.05;
    }
    EXPECT_EQ(w.priceMin(), std::max(low, 0.0));
    EXPECT_EQ(w.priceMax(), high);
}

TEST(TradeCandlesRefresh, RandomisedBatchesMatchAComputationFromScratch)
{
    const double prices[] = {1.25, 1.5, 1.75, 2.0, 2.5, 0.75, 3.125};
    for (const char* tf : {"1m", "15m", "1H", "1D", "1W"}) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(tf) + " seed " + std::to_string(seed));
            std::mt19937 rng(seed);
            g_now = QDateTime(QDate(2026, 12, 17), QTime(10, 0, 17), Qt::UTC).toSecsSinceEpoch();
            ZyrSrvDexChartWorker worker;
            worker.setClock(&s_clock);
            worker.setCurrentPair("ZORB", "QAV", "Dunmoor");
            worker.setTimeframe(QString::fromLatin1(tf));
            QAbstractItemModelTester candleRows(worker.candleModel(),
                                                QAbstractItemModelTester::FailureReportingMode::Fatal);
            QAbstractItemModelTester priceRows(worker.priceModel(),
                                               QAbstractItemModelTester::FailureReportingMode::Fatal);
            ReferenceCandles reference(worker);
            std::vector<Trade> all;
            int next = 0;
            for (int round = 0; round < 40; ++round) {
                SCOPED_TRACE(round);
                g_now += rng() % 900; // trades leave the 24-hour window as the clock runs
                std::vector<Trade> reply;
                std::vector<Trade> fresh;
                const int count = 1 + int(rng() % 12);
                for (int i = 0; i < count; ++i) {
                    const unsigned kind = rng() % 10;
                    if (kind == 0 && !all.empty()) { // a known trade sent again
                        reply.push_back(all[rng() % all.size()]);
                        continue;
                    }
                    // Mostly recent, sometimes late (up to two days back), sometimes at the
                    // time of a trade already held.
                    qint64 ts = g_now - qint64(rng() % 1200);
                    if (kind == 1)
                        ts = g_now - qint64(rng() % (2 * 86400));
                    else if (kind == 2 && !all.empty())
                        ts = all[rng() % all.size()].ts;
                    const Trade t{QStringLiteral("0x%1").arg(next++, 4, 16, QLatin1Char('0')), ts,
                                  prices[rng() % std::size(prices)], 0.5 * double(1 + rng() % 8)};
                    reply.push_back(t);
                    fresh.push_back(t);
                    all.push_back(t);
                }
                std::sort(all.begin(), all.end(), &s_less);
                worker.updateTrades(s_reply(reply));
                reference.batch(all, fresh, g_now);

                ZyrSrvDexChartWorker scratch;
                scratch.setClock(&s_clock);
                scratch.setCurrentPair("ZORB", "QAV", "Dunmoor");
                scratch.setTimeframe(QString::fromLatin1(tf));
                scratch.updateTrades(s_reply(all));

                const QList<ZyrSrvDexTradeItem>& held = worker.sortedTrades();
                ASSERT_EQ(held.size(), qsizetype(all.size()));
                for (size_t i = 0; i < all.size(); ++i)
                    ASSERT_EQ(held.at(qsizetype(i)).txHash, all[i].hash) << i;
                s_expectSameStats(worker, scratch);
                ASSERT_EQ(worker.priceModel()->size(), scratch.priceModel()->size());
                for (int r = 0; r < worker.priceModel()->size(); ++r) {
                    const ZyrSrvDexPriceItem& got = worker.priceModel()->at(r);
                    const ZyrSrvDexPriceItem& want = scratch.priceModel()->at(r);
                    ASSERT_EQ(got.time, want.time) << r;
                    ASSERT_EQ(got.price, want.price) << r;
                    ASSERT_EQ(got.priceText, want.priceText) << r;
                }
                if (round % 9 == 4) { // the range read inverted and back: computed whole each time
                    worker.toggleInverted();
                    worker.toggleInverted();
                }
                s_expectPriceRange(worker);
                const std::vector<ZyrSrvDexCandleItem>& rows = reference.rows();
                ASSERT_EQ(worker.candleModel()->size(), int(rows.size()));
                for (int r = 0; r < int(rows.size()); ++r) {
                    SCOPED_TRACE("candle " + std::to_string(r));
                    s_expectSameCandle(worker.candleModel()->at(r), rows[size_t(r)]);
                }
                if (::testing::Test::HasFailure())
                    return;
            }
        }
    }
}

} // namespace
