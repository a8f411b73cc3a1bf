#include "app/ui/srv_dex/zyr_srv_dex_order_book_worker.h"

#include "app/core/zyr_thread_checks.h"
#include "app/ui/srv_dex/zyr_srv_dex_trade_reader.h"

#include <QDebug>
#include <QQmlContext>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// From this many levels on, a regroup on the main thread groups the book's sides at once, the
// bids on the pool while the asks are grouped here: a side of 50,000 levels takes
// milliseconds, the hand-over some microseconds. A reply read on the pool groups them one after
// the other (no thread waits for it, and rows made on a third thread cost the main thread's
// keyed update more).
constexpr size_t kSidesApartFrom = 4096;

struct GroupedSides {
    QList<ZyrSrvDexOrderBookItem> asks;
    QList<ZyrSrvDexOrderBookItem> bids;
    double askTotals = 0;
    double bidTotals = 0;
};

GroupedSides s_groupSides(const QList<ZyrSrvDexOrderBookItem>& rawAsks, const ZyrSrvDexOrderBook::PreparedSide& asks,
                          const QList<ZyrSrvDexOrderBookItem>& rawBids, const ZyrSrvDexOrderBook::PreparedSide& bids,
                          const QString& precision, bool apart)
{
    GroupedSides out;
    const auto groupBids = [&] { out.bids = ZyrSrvDexOrderBook::group(rawBids, bids, precision, &out.bidTotals); };
    if (!apart || asks.empty() || bids.empty() || asks.size() + bids.size() < kSidesApartFrom) {
        out.asks = ZyrSrvDexOrderBook::group(rawAsks, asks, precision, &out.askTotals);
        groupBids();
        return out;
    }
    // Waiting takes the task back to this thread when no pool thread has started it.
    QFuture<void> pooled = QtConcurrent::run(groupBids);
    out.asks = ZyrSrvDexOrderBook::group(rawAsks, asks, precision, &out.askTotals);
    pooled.waitForFinished();
    return out;
}

// What an answer weighs against the inline limit, which counts a reply's bytes: about as many
// as its text would have (a level's text is some 80 bytes).
qsizetype s_bookWeight(const ZyrJsonValue& answer)
{
    constexpr qsizetype kLevelBytes = 80;
    const ZyrJsonObject data = ZyrSrvDexTradeReader::container(answer.toObject());
    qsizetype levels = 0;
    for (const char* side : {"asks", "bids"}) {
        if (const ZyrJsonArray* list = data.value(side).arrayPtr())
            levels += list->size();
    }
    return levels * kLevelBytes;
}

} // namespace

ZyrSrvDexOrderBookWorker::ZyrSrvDexOrderBookWorker(QQmlContext* context, QObject* parent)
    : QObject(parent), m_asksModel(new ZyrSrvDexOrderBookModel(this)), m_bidsModel(new ZyrSrvDexOrderBookModel(this))
{
    if (context) {
        context->setContextProperty(QStringLiteral("srvDexAsksModel"), m_asksModel);
        context->setContextProperty(QStringLiteral("srvDexBidsModel"), m_bidsModel);
    }
}

ZyrSrvDexOrderBookWorker::~ZyrSrvDexOrderBookWorker() = default;

// One reply read as far as the worker's state at its start allows: everything here is computed
// off the worker, so it may run on the pool.
struct ZyrSrvDexOrderBookWorker::Intake {
    // The worker's state the read started from.
    std::optional<ZyrJsonValue> lastReply;
    Steps stepsBefore;
    GroupingKey keyBefore;

    ZyrJsonValue answer;
    bool unchanged = false; // the same answer as the last reply taken
    ZyrSrvDexOrderBook::Status status = ZyrSrvDexOrderBook::Empty;
    qsizetype bytes = 0; // a text's size, 0 for an answer taken as a value
    ZyrSrvDexOrderBookReply reply;
    ZyrSrvDexOrderBook::PreparedSide preparedAsks;
    ZyrSrvDexOrderBook::PreparedSide preparedBids;
    bool stepsChanged = false;
    Steps steps;
    bool regrouped = false;
    GroupingKey key;
    QList<ZyrSrvDexOrderBookItem> asks;
    QList<ZyrSrvDexOrderBookItem> bids;
    double askTotals = 0;
    double bidTotals = 0;

    void run(const QByteArray& json)
    {
        bytes = json.size();
        if (bytes > ZyrSrvDexOrderBook::kMaxReplyBytes) {
            status = ZyrSrvDexOrderBook::TooLarge;
            return;
        }
        run(ZyrSrvDexTradeReader::parse(json));
    }

    void run(ZyrJsonValue value)
    {
        answer = std::move(value);
        unchanged = lastReply && *lastReply == answer;
        lastReply.reset();
        if (unchanged)
            return;
        status = ZyrSrvDexOrderBook::read(answer, reply);
        if (status != ZyrSrvDexOrderBook::Ok)
            return;
        preparedAsks = ZyrSrvDexOrderBook::prepare(reply.asks);
        preparedBids = ZyrSrvDexOrderBook::prepare(reply.bids);
        steps = stepsBefore;
        stepsChanged = nextSteps(referencePrice(reply.asks, reply.bids, reply.bestAsk, reply.bestBid, reply.mid), steps);
        if (steps.precision.isEmpty())
            return;
        key = GroupingKey{steps.precision, reply.asks.size(), reply.bids.size(),
                          reply.asks.isEmpty() ? QString() : reply.asks.first().price,
                          reply.bids.isEmpty() ? QString() : reply.bids.first().price};
        if (key == keyBefore)
            return;
        regrouped = true;
        GroupedSides grouped = s_groupSides(reply.asks, preparedAsks, reply.bids, preparedBids, steps.precision, false);
        asks = std::move(grouped.asks);
        bids = std::move(grouped.bids);
        askTotals = grouped.askTotals;
        bidTotals = grouped.bidTotals;
    }
};

void ZyrSrvDexOrderBookWorker::takeReply(const ZyrJsonValue& answer)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_reads.take(s_bookWeight(answer), intakeJob([answer](Intake& in) { in.run(answer); }));
}

void ZyrSrvDexOrderBookWorker::updateFromJson(const QByteArray& json)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_reads.take(json.size(), intakeJob([json](Intake& in) { in.run(json); }));
}

ZyrSerialPoolReads::Job ZyrSrvDexOrderBookWorker::intakeJob(std::function<void(Intake&)> read)
{
    // Made when the reply's turn comes, so the state it starts from is what the replies
    // before it left.
    return [this, read = std::move(read)]() -> ZyrSerialPoolReads::Work {
        auto in = std::make_shared<Intake>();
        in->lastReply = m_lastReply;
        in->stepsBefore = Steps{m_precisionSteps, m_currentPrecision, m_currentPrecisionIndex};
        in->keyBefore = m_groupingKey;
        return [this, read, in]() -> ZyrSerialPoolReads::Apply {
            read(*in);
            return [this, in]() { applyIntake(*in); };
        };
    };
}

void ZyrSrvDexOrderBookWorker::applyIntake(Intake& in)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (in.unchanged)
        return;
    // The answer it replaces may hold the last reference to a large book: freed on the pool.
    std::optional<ZyrJsonValue> next;
    if (in.status != ZyrSrvDexOrderBook::TooLarge)
        next = std::move(in.answer);
    zyrReleaseOnPool(std::exchange(m_lastReply, std::move(next)));
    switch (in.status) {
    case ZyrSrvDexOrderBook::TooLarge:
        qWarning() << "[SrvDexOrderBookWorker] Reply refused:" << in.bytes << "bytes";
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
    ZyrSrvDexOrderBookReply& reply = in.reply;
    if (reply.skippedLevels > 0)
        qWarning() << "[SrvDexOrderBookWorker] Skipped" << reply.skippedLevels
                   << "levels whose price or amount is not a number";
    m_bestAsk = reply.bestAsk;
    m_bestBid = reply.bestBid;
    m_spread = reply.spread;
    m_midPrice = reply.mid;
    // The previous levels are freed on the pool; a book of 100,000 levels takes milliseconds.
    std::swap(m_rawAsks, reply.asks);
    std::swap(m_rawBids, reply.bids);
    std::swap(m_preparedAsks, in.preparedAsks);
    std::swap(m_preparedBids, in.preparedBids);
    zyrReleaseOnPool(std::move(reply));
    zyrReleaseOnPool(std::move(in.preparedAsks));
    zyrReleaseOnPool(std::move(in.preparedBids));
    m_prepared = true;
    const Steps now{m_precisionSteps, m_currentPrecision, m_currentPrecisionIndex};
    if (!(now == in.stepsBefore) || !(m_groupingKey == in.keyBefore)) {
        // The precision changed while the reply was read: its steps and groups are taken here.
        calculatePrecisionSteps();
        groupOrdersByPrecision();
        return;
    }
    if (in.stepsChanged) {
        m_precisionSteps = std::move(in.steps.steps);
        m_currentPrecision = std::move(in.steps.precision);
        m_currentPrecisionIndex = in.steps.index;
        emit precisionStepsChanged();
        emit currentPrecisionChanged();
    }
    if (!in.regrouped)
        return;
    const bool newPrecision = in.key.precision != m_groupingKey.precision;
    m_groupingKey = std::move(in.key);
    applyGroups(std::move(in.asks), std::move(in.bids), in.askTotals, in.bidTotals, newPrecision);
}

QString ZyrSrvDexOrderBookWorker::referencePrice(const QList<ZyrSrvDexOrderBookItem>& asks,
                                                 const QList<ZyrSrvDexOrderBookItem>& bids, const QString& bestAsk,
                                                 const QString& bestBid, const QString& mid)
{
    QString reference;
    if (!asks.isEmpty())
        reference = asks.first().price;
    else if (!bids.isEmpty())
        reference = bids.first().price;
    if (reference.isEmpty())
        reference = !bestAsk.isEmpty() ? bestAsk : !bestBid.isEmpty() ? bestBid : mid;
    return reference;
}

bool ZyrSrvDexOrderBookWorker::nextSteps(const QString& reference, Steps& st)
{
    if (reference.isEmpty())
        return false;
    const int l = ZyrSrvDexOrderBook::orderOfMagnitude(reference);
    if (!st.steps.isEmpty()) {
        const QString& probe = st.steps.at(std::min<qsizetype>(st.steps.size() - 1, kDefaultPrecisionIndex));
        if (ZyrSrvDexOrderBook::orderOfMagnitude(probe) == l - 3)
            return false;
    }
    st.steps = ZyrSrvDexOrderBook::precisionSteps(l);
    const qsizetype kept = st.precision.isEmpty() ? -1 : st.steps.indexOf(st.precision);
    if (kept >= 0) {
        st.index = int(kept);
    } else {
        st.index = int(std::min<qsizetype>(st.steps.size() - 1, kDefaultPrecisionIndex));
        st.precision = st.steps.at(st.index);
    }
    return true;
}

void ZyrSrvDexOrderBookWorker::calculatePrecisionSteps()
{
    Steps st{m_precisionSteps, m_currentPrecision, m_currentPrecisionIndex};
    if (!nextSteps(referencePrice(m_rawAsks, m_rawBids, m_bestAsk, m_bestBid, m_midPrice), st))
        return;
    m_precisionSteps = std::move(st.steps);
    m_currentPrecision = std::move(st.precision);
    m_currentPrecisionIndex = st.index;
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
    const bool newPrecision = key.precision != m_groupingKey.precision;
    m_groupingKey = std::move(key);

    if (!m_prepared) {
        m_preparedAsks = ZyrSrvDexOrderBook::prepare(m_rawAsks);
        m_preparedBids = ZyrSrvDexOrderBook::prepare(m_rawBids);
        m_prepared = true;
    }
    GroupedSides grouped = s_groupSides(m_rawAsks, m_preparedAsks, m_rawBids, m_preparedBids, m_currentPrecision, true);
    applyGroups(std::move(grouped.asks), std::move(grouped.bids), grouped.askTotals, grouped.bidTotals, newPrecision);
}

void ZyrSrvDexOrderBookWorker::applyGroups(QList<ZyrSrvDexOrderBookItem> asks, QList<ZyrSrvDexOrderBookItem> bids,
                                           double a, double b, bool newPrecision)
{
    // The shares are taken from the grouped totals, which are the models' rows. At another
    // precision every price is another one, so no row is kept: the models are reset at once
    // rather than matched row by row (the groups' prices are distinct, as the keys require);
    // the rows they held are freed on the pool.
    const auto take = [newPrecision](ZyrSrvDexOrderBookModel* model, const QList<ZyrSrvDexOrderBookItem>& levels) {
        if (newPrecision && !levels.isEmpty()) {
            QList<ZyrSrvDexOrderBookItem> before = model->getItems();
            model->setItems(levels);
            zyrReleaseOnPool(std::move(before));
        } else {
            model->updateModel(levels);
        }
    };
    take(m_asksModel, asks);
    take(m_bidsModel, bids);
    zyrReleaseOnPool(std::move(asks));
    zyrReleaseOnPool(std::move(bids));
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
    m_groupingKey = GroupingKey{};
    m_lastReply.reset();
    m_reads.clear();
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
