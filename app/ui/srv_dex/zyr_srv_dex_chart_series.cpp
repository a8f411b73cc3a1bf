// The chart worker's read-outs: the price range of the candle list, single rows, a row window
// with its own ranges, and the two series of the web chart; with isInverted every price leaves
// as its 18-decimal fixed-point reciprocal (high and low swap), the stored candles stay as
// they are.
#include "app/ui/srv_dex/zyr_srv_dex_chart_worker.h"

#include "app/ui/srv_dex/zyr_dex_number_texts.h"

#include <QVariantList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

void s_applyInvertIfNeeded(bool inverted, double& open, double& high, double& low, double& close, bool& isGreen)
{
    if (!inverted || open <= 0 || high <= 0 || low <= 0 || close <= 0)
        return;
    const double newHigh = ZyrDexNumberTexts::reciprocal(low);
    const double newLow = ZyrDexNumberTexts::reciprocal(high);
    open = ZyrDexNumberTexts::reciprocal(open);
    close = ZyrDexNumberTexts::reciprocal(close);
    high = newHigh;
    low = newLow;
    isGreen = close >= open;
}

struct Prices {
    double open, high, low, close;
    bool isGreen;
};

Prices s_outPrices(const ZyrSrvDexCandleItem& c, bool inverted)
{
    Prices p{c.open, c.high, c.low, c.close, c.isGreen};
    s_applyInvertIfNeeded(inverted, p.open, p.high, p.low, p.close, p.isGreen);
    return p;
}

// The series are written by hand: thousands of candles on every push to the page, where a
// document of objects costs several times more. Numbers in their shortest round-trip form,
// as a JSON document would write them; a value that is not finite is null.
void s_appendNumber(QByteArray& out, double v)
{
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr - buf);
}

void s_appendInteger(QByteArray& out, qint64 v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr - buf);
}

} // namespace

void ZyrSrvDexChartWorker::calculatePriceRange(int unchangedRows)
{
    const int n = m_candleModel->size();
    if (n == 0) {
        m_priceMin = m_priceMax = 0;
        m_rangeRows = 0;
        return;
    }
    auto working = [this](const ZyrSrvDexCandleItem& c, double& low, double& high) {
        if (m_isInverted && c.high > 0 && c.low > 0) {
            low = ZyrDexNumberTexts::reciprocal(c.high);
            high = ZyrDexNumberTexts::reciprocal(c.low);
        } else {
            low = c.low;
            high = c.high;
        }
    };
    // The lowest and highest do not depend on the order the candles are taken in, so the
    // candles a refresh left alone count as they did at the last computation (all but the
    // last candle are kept for the next one: a refresh changes the newest candles).
    int from = 0;
    if (m_rangeRows > 0 && m_rangeRows <= unchangedRows && m_rangeRows <= n && m_rangeInverted == m_isInverted) {
        m_priceMin = m_rangeLow;
        m_priceMax = m_rangeHigh;
        from = m_rangeRows;
    } else {
        working(m_candleModel->at(0), m_priceMin, m_priceMax);
        m_rangeRows = 0;
    }
    const int keep = n - 1;
    for (int i = from; i < n; ++i) {
        if (i == keep && keep > 0) {
            m_rangeRows = keep;
            m_rangeLow = m_priceMin;
            m_rangeHigh = m_priceMax;
        }
        double low = 0;
        double high = 0;
        working(m_candleModel->at(i), low, high);
        if (low > 0 && low < m_priceMin)
            m_priceMin = low;
        if (high > m_priceMax)
            m_priceMax = high;
    }
    m_rangeInverted = m_isInverted;
    const double spread = m_priceMax - m_priceMin;
    if (spread > 0) {
        m_priceMin -= spread * 0.05;
        m_priceMax += spread * 0.05;
    }
    if (m_priceMin < 0)
        m_priceMin = 0;
}

void ZyrSrvDexChartWorker::toggleInverted()
{
    m_isInverted = !m_isInverted;
    calculatePriceRange();
    emit invertedChanged();
    emit historyUpdated();
}

QString ZyrSrvDexChartWorker::exportOhlcJsonForLightweightCharts() const
{
    const int n = m_candleModel->size();
    QByteArray out;
    out.reserve(n * 120 + 2);
    out += '[';
    for (int i = 0; i < n; ++i) {
        const ZyrSrvDexCandleItem& c = m_candleModel->at(i);
        const Prices p = s_outPrices(c, m_isInverted);
        out += i ? ",{\"time\":" : "{\"time\":";
        s_appendInteger(out, c.time);
        out += ",\"open\":";
        s_appendNumber(out, p.open);
        out += ",\"high\":";
        s_appendNumber(out, p.high);
        out += ",\"low\":";
        s_appendNumber(out, p.low);
        out += ",\"close\":";
        s_appendNumber(out, p.close);
        out += ",\"volume\":";
        s_appendNumber(out, c.volume);
        out += p.isGreen ? ",\"isGreen\":true}" : ",\"isGreen\":false}";
    }
    out += ']';
    return QString::fromLatin1(out);
}

QString ZyrSrvDexChartWorker::exportLinePointsJsonForLightweightCharts() const
{
    const int n = m_candleModel->size();
    QByteArray out;
    out.reserve(n * 48 + 2);
    out += '[';
    for (int i = 0; i < n; ++i) {
        const ZyrSrvDexCandleItem& c = m_candleModel->at(i);
        // Only the close is shown; it is inverted alone when all four prices allow it.
        double close = c.close;
        if (m_isInverted && c.open > 0 && c.high > 0 && c.low > 0 && c.close > 0)
            close = ZyrDexNumberTexts::reciprocal(c.close);
        out += i ? ",{\"time\":" : "{\"time\":";
        s_appendInteger(out, c.time);
        out += ",\"value\":";
        s_appendNumber(out, close);
        out += '}';
    }
    out += ']';
    return QString::fromLatin1(out);
}

QVariantMap ZyrSrvDexChartWorker::getVisibleRange(int startIndex, int count) const
{
    const qint64 end = std::min<qint64>(m_candleModel->size(), qint64(startIndex) + count);
    const int start = std::max(0, startIndex);
    double minimum = std::numeric_limits<double>::max();
    double maximum = -std::numeric_limits<double>::max();
    double volumeMax = 0;
    QVariantList rows;
    for (qint64 i = start; i < end; ++i) {
        const ZyrSrvDexCandleItem& c = m_candleModel->at(int(i));
        const Prices p = s_outPrices(c, m_isInverted);
        rows.append(QVariantMap{{QStringLiteral("time"), c.time},   {QStringLiteral("open"), p.open},
                                {QStringLiteral("high"), p.high},   {QStringLiteral("low"), p.low},
                                {QStringLiteral("close"), p.close}, {QStringLiteral("volume"), c.volume},
                                {QStringLiteral("isGreen"), p.isGreen}});
        if (p.low > 0 && p.low < minimum)
            minimum = p.low;
        maximum = std::max(maximum, p.high);
        volumeMax = std::max(volumeMax, c.volume);
    }
    double priceMin = std::numeric_limits<double>::max();
    double priceMax = -std::numeric_limits<double>::max();
    if (!rows.isEmpty()) {
        double pad = (maximum - minimum) * 0.05;
        if (pad < 7e-18)
            pad = std::max(7e-18, maximum / 2);
        priceMin = std::max(0.0, minimum - pad);
        priceMax = maximum + pad;
    }
    return {{QStringLiteral("candles"), rows},
            {QStringLiteral("priceMin"), priceMin},
            {QStringLiteral("priceMax"), priceMax},
            {QStringLiteral("volumeMax"), volumeMax > 0 ? volumeMax : 1.0},
            {QStringLiteral("startIndex"), start},
            {QStringLiteral("count"), qint64(rows.size())}};
}

QVariantMap ZyrSrvDexChartWorker::getCandleAt(int index) const
{
    return m_candleModel->getObject(index);
}

QVariantMap ZyrSrvDexChartWorker::getPriceAt(int index) const
{
    return m_priceModel->getObject(index);
}

qint64 ZyrSrvDexChartWorker::oldestTimestamp() const
{
    return m_candleModel->isEmpty() ? 0 : m_candleModel->at(0).time;
}

qint64 ZyrSrvDexChartWorker::newestTimestamp() const
{
    return m_candleModel->isEmpty() ? 0 : m_candleModel->at(m_candleModel->size() - 1).time;
}

bool ZyrSrvDexChartWorker::canLoadMoreHistory() const
{
    return !m_tradesByHash.isEmpty() && !m_candleModel->isEmpty() && m_candleModel->at(0).time > 0;
}
