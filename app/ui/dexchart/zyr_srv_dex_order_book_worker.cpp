/*
 * Turns each order book reply into two list models and the figures shown beside them.
 * updateFromJson reads the reply into raw asks and bids, calculatePrecisionSteps derives the steps
 * from a reference price, and groupOrdersByPrecision fills the models and the buy and sell shares.
 * That order matters, since grouping does nothing until a current precision exists.
 * setCurrentPrecision regroups the stored raw levels without a new reply. clear, also reached
 * through a pair change, empties the data together with the digest and key that let repeated work
 * be skipped.
 */
#include "app/ui/dexchart/zyr_srv_dex_order_book_worker.h"

#include "app/core/zyr_thread_checks.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QQmlContext>

#include <algorithm>

ZyrSrvDexOrderBookWorker::ZyrSrvDexOrderBookWorker(QQmlContext* context, QObject* parent)
    : QObject(parent), m_asksModel(new ZyrSrvDexOrderBookModel(this)), m_bidsModel(new ZyrSrvDexOrderBookModel(this))
{
    if (context) {
        context->setContextProperty(QStringLiteral("srvDexAsksModel"), m_asksModel);
        context->setContextProperty(QStringLiteral("srvDexBidsModel"), m_bidsModel);
    }
}

ZyrSrvDexOrderBookWorker::~ZyrSrvDexOrderBookWorker() = default;

void ZyrSrvDexOrderBookWorker::updateFromJson(const QByteArray& json)
{
    ZYR_ASSERT_MAIN_THREAD();
    QByteArray digest = QCryptographicHash::hash(json, QCryptographicHash::Md5);
    if (digest == m_lastDigest)
        return;
    // The digest is stored before the reply is read, so a refused reply that arrives again is
    // neither parsed nor logged twice. A refusal below leaves the previous book on show.
    m_lastDigest = std::move(digest);

    ZyrSrvDexOrderBookReply reply;
    switch (ZyrSrvDexOrderBook::read(json, reply)) {
    case ZyrSrvDexOrderBook::TooLarge:
        qWarning() << "[SrvDexOrderBookWorker] Reply refused:" << json.size() << "bytes";
        return;
    case ZyrSrvDexOrderBook::NotJson:
        qWarning() << "[SrvDexOrderBookWorker] Invalid JSON";
        return;
    case ZyrSrvDexOrderBook::Empty:
        qWarning() << "[SrvDexOrderBookWorker] Empty orderbook data";
        return;
    case ZyrSrvDexOrderBook::Ok:
        break;
    }
    if (reply.skippedLevels > 0)
        qWarning() << "[SrvDexOrderBookWorker] Skipped" << reply.skippedLevels
                   << "levels whose price or amount is not a number";
    m_bestAsk = reply.bestAsk;
    m_bestBid = reply.bestBid;
    m_spread = reply.spread;
    m_rawAsks = std::move(reply.asks);
    m_rawBids = std::move(reply.bids);
    m_prepared = false;
    m_midPrice = reply.mid;
    calculatePrecisionSteps();
    groupOrdersByPrecision();
}

void ZyrSrvDexOrderBookWorker::calculatePrecisionSteps()
{
    QString reference;
    // The first raw ask serves as reference, then the first raw bid, then the best ask, best bid
    // and mid price. With none of them the old steps stay.
    if (!m_rawAsks.isEmpty())
        reference = m_rawAsks.first().price;
    else if (!m_rawBids.isEmpty())
        reference = m_rawBids.first().price;
    if (reference.isEmpty())
        reference = !m_bestAsk.isEmpty() ? m_bestAsk : !m_bestBid.isEmpty() ? m_bestBid : m_midPrice;
    if (reference.isEmpty())
        return;

    const int l = ZyrSrvDexOrderBook::orderOfMagnitude(reference);
    if (!m_precisionSteps.isEmpty()) {
        // Steps are kept while the probed one, at index 3 or the last of a shorter list, lies
        // three orders below the reference: with l = 2 a probe of order -1 returns here. Small
        // price moves thus neither rebuild the list nor signal QML.
        const QString& probe = m_precisionSteps.at(std::min<qsizetype>(m_precisionSteps.size() - 1, kDefaultPrecisionIndex));
        if (ZyrSrvDexOrderBook::orderOfMagnitude(probe) == l - 3)
            return;
    }
    m_precisionSteps = ZyrSrvDexOrderBook::precisionSteps(l);
    // A chosen precision survives new steps if its text is among them, though its index may move;
    // otherwise index 3 is taken, or index 2 of a three-step list.
    const qsizetype kept = m_currentPrecision.isEmpty() ? -1 : m_precisionSteps.indexOf(m_currentPrecision);
    if (kept >= 0) {
        m_currentPrecisionIndex = int(kept);
    } else {
        m_currentPrecisionIndex = int(std::min<qsizetype>(m_precisionSteps.size() - 1, kDefaultPrecisionIndex));
        m_currentPrecision = m_precisionSteps.at(m_currentPrecisionIndex);
    }
    emit precisionStepsChanged();
    emit currentPrecisionChanged();
}

void ZyrSrvDexOrderBookWorker::groupOrdersByPrecision()
{
    if (m_currentPrecision.isEmpty())
        return;
    GroupingKey key{m_currentPrecision, m_rawAsks.size(), m_rawBids.size(),
                    m_rawAsks.isEmpty() ? QString() : m_rawAsks.first().price,
                    m_rawBids.isEmpty() ? QString() : m_rawBids.first().price};
    if (key == m_groupingKey)
        return;
    m_groupingKey = std::move(key);

    // The shares are taken from the grouped totals, which are the models' rows.
    double a = 0;
    double b = 0;
    // Prepared levels are reused when only the precision changes; a new reply or clear resets the
    // flag.
    if (!m_prepared) {
        m_preparedAsks = ZyrSrvDexOrderBook::prepare(m_rawAsks);
        m_preparedBids = ZyrSrvDexOrderBook::prepare(m_rawBids);
        m_prepared = true;
    }
    m_asksModel->updateModel(ZyrSrvDexOrderBook::group(m_rawAsks, m_preparedAsks, m_currentPrecision, &a));
    m_bidsModel->updateModel(ZyrSrvDexOrderBook::group(m_rawBids, m_preparedBids, m_currentPrecision, &b));
    // Totals of 30 for asks and 70 for bids give 0.7 buy and 0.3 sell. Two zero totals give 0.5
    // each, which avoids dividing by zero.
    if (a + b > 0) {
        m_buyRatio = b / (a + b);
        m_sellRatio = a / (a + b);
    } else {
        m_buyRatio = m_sellRatio = 0.5;
    }
    emit orderBookUpdated();
}

void ZyrSrvDexOrderBookWorker::setCurrentPrecision(const QString& precision)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (precision.isEmpty() || precision == m_currentPrecision)
        return;
    m_currentPrecision = precision;
    m_currentPrecisionIndex = int(m_precisionSteps.indexOf(precision));
    emit currentPrecisionChanged();
    groupOrdersByPrecision();
}

void ZyrSrvDexOrderBookWorker::clear()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_asksModel->clear();
    m_bidsModel->clear();
    m_rawAsks.clear();
    m_rawBids.clear();
    m_preparedAsks.clear();
    m_preparedBids.clear();
    m_prepared = false;
    m_bestAsk.clear();
    m_bestBid.clear();
    m_spread.clear();
    m_midPrice.clear();
    m_precisionSteps.clear();
    m_currentPrecision.clear();
    m_currentPrecisionIndex = kDefaultPrecisionIndex;
    m_buyRatio = m_sellRatio = 0.5;
    // Without these two resets, the same reply after a clear would be dropped by its digest, or
    // its grouping skipped by an equal key, and the models would stay empty.
    m_groupingKey = GroupingKey{};
    m_lastDigest.clear();
    emit precisionStepsChanged();
    emit currentPrecisionChanged();
    emit orderBookUpdated();
}

void ZyrSrvDexOrderBookWorker::setCurrentPair(const QString& baseToken, const QString& quoteToken, const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_pair.assign(baseToken, quoteToken, network))
        clear();
}
