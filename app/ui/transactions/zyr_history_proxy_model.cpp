/*
 * Source rows pass through filterAcceptsRow, which judges each by the network, period, status and
 * search tests, or by a table of verdicts worked out over the whole source while last actions are
 * on. A setter stores its value and calls restartFilter, which marks the pass and that table stale
 * before Qt filters again. The first row looked at afterwards opens a new pass with fresh tallies
 * and days; the source's last row publishes the count. Posted updates then replace the tally with
 * the proxy's real row count.
 */
#include "app/ui/transactions/zyr_history_proxy_model.h"
#include "app/core/zyr_clock_now.h"

#include "app/core/zyr_thread_checks.h"
#include "app/ui/transactions/zyr_tx_history_model.h"

#include <QPointer>
#include <QTimer>

namespace {

const QString kAll = QStringLiteral("All");
const QString kAllTime = QStringLiteral("All time");
const QString kToday = QStringLiteral("Today");
const QString kYesterday = QStringLiteral("Yesterday");
const QString kLastWeek = QStringLiteral("Last week");
const QString kAllStatuses = QStringLiteral("All statuses");
const QString kDeclined = QStringLiteral("Declined");
// Two vocabularies meet here: the upper-case words are compared with a record's tx_status, while
// "Declined" is the filter's own choice and the text that a search sees.
const QString kDeclinedState = QStringLiteral("DECLINED");
const QString kAcceptedState = QStringLiteral("ACCEPTED");
const QString kProcessingState = QStringLiteral("PROCESSING");
// Has to match the text form of a record's date field, because days are compared as strings.
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
const QString kRangeFormat = QStringLiteral("dd.MM.yyyy");

} // namespace

ZyrHistoryProxyModel::ZyrHistoryProxyModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
    initializeDaysSet();
    connect(this, &QSortFilterProxyModel::sourceModelChanged, this, [this]() {
        if (QAbstractItemModel* model = sourceModel()) {
            connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &ZyrHistoryProxyModel::resetCountOnModelReset);
            // Any change of the source rows makes the last-actions rows stale.
            const auto stale = [this]() { m_lastActionsValid = false; };
            // The "about to" signals are used so that the table is already stale when the proxy
            // filters the new rows in the matching "done" signal.
            connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, stale);
            connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, stale);
            connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, stale);
            connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, stale);
            connect(model, &QAbstractItemModel::modelAboutToBeReset, this, stale);
            // The proxy looks at a changed row before this runs; the owner's forceInvalidate
            // after its rebuild then works with fresh last-actions rows.
            connect(model, &QAbstractItemModel::dataChanged, this, stale);
        }
        m_passStarted = false;
        m_lastActionsValid = false;
        scheduleCountUpdate();
    });
    connect(this, &QAbstractItemModel::rowsInserted, this, &ZyrHistoryProxyModel::scheduleCountUpdate);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ZyrHistoryProxyModel::scheduleCountUpdate);
}

const ZyrTxHistoryModel* ZyrHistoryProxyModel::source() const
{
    return qobject_cast<const ZyrTxHistoryModel*>(sourceModel());
}

void ZyrHistoryProxyModel::restartFilter(bool wholeList)
{
    // Both flags fall before the invalidation, since filtering may run inside that call and would
    // otherwise go on with the old tallies and verdicts.
    m_passStarted = false;
    m_lastActionsValid = false;
    // A changed filter may show or hide rows all over a long list: told row range by row
    // range (invalidateFilter), clearing a search over 2,500 entries was over a thousand
    // inserts, each costing the list a walk over its rows. The whole list once (one layout
    // change, every row filtered once) costs what one pass costs.
    if (wholeList)
        invalidate();
    else
        invalidateFilter();
    scheduleCountUpdate();
}

void ZyrHistoryProxyModel::forceInvalidate()
{
    ZYR_ASSERT_MAIN_THREAD();
    // The rows changed under the same filter: told as row ranges, so the list keeps its place.
    restartFilter(false);
}

void ZyrHistoryProxyModel::setNetworkFilter(const QString& value)
{
    ZYR_ASSERT_MAIN_THREAD();
    // An equal value costs no filter pass and sends no signal.
    if (value == m_networkFilter)
        return;
    m_networkFilter = value;
    restartFilter();
    emit sigUpdatedFiltrNetwork();
}

void ZyrHistoryProxyModel::setCurrentPeriod(const QVariant& str)
{
    ZYR_ASSERT_MAIN_THREAD();
    // A list such as ["Today", false] arrives as texts, so the flag is compared with "true".
    // value() gives an empty text for a missing entry, which reads as an unnamed period without a
    // range.
    const QStringList parts = str.toStringList();
    const QString period = parts.value(0);
    const bool range = parts.value(1) == QLatin1String("true");
    if (period == m_currentPeriod && range == m_isRange)
        return;
    m_currentPeriod = period;
    m_isRange = range;
    if (range) {
        // "01.02.2024-03.02.2024" splits at index 10 into two dates. Without a dash the one date
        // is both first and last day.
        const qsizetype dash = period.indexOf(QLatin1Char('-'));
        const QString first = dash < 0 ? period : period.left(dash);
        const QString last = dash < 0 ? period : period.mid(dash + 1);
        m_rangeStart = QDateTime(QDate::fromString(first, kRangeFormat), QTime(0, 0));
        const QDate lastDay = QDate::fromString(last, kRangeFormat);
        // The last day counts in full: 86399999 ms after midnight is 23:59:59.999 on a 24-hour
        // day. An unreadable date leaves the ends at 0 and -1, an interval that holds nothing.
        m_rangeEnd = lastDay.isValid() ? QDateTime(lastDay, QTime(0, 0)).addMSecs(86399999) : QDateTime();
        m_rangeStartMs = m_rangeStart.isValid() ? m_rangeStart.toMSecsSinceEpoch() : 0;
        m_rangeEndMs = m_rangeEnd.isValid() ? m_rangeEnd.toMSecsSinceEpoch() : -1;
    } else {
        initializeDaysSet();
    }
    restartFilter();
}

void ZyrHistoryProxyModel::setLastActions(bool flag)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (flag == m_lastActions)
        return;
    m_lastActions = flag;
    restartFilter();
}

void ZyrHistoryProxyModel::setCurrentStatus(const QString& str)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (str == m_currentStatus)
        return;
    m_currentStatus = str;
    restartFilter();
}

void ZyrHistoryProxyModel::setFilterString(const QString& str)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (str == m_filterString)
        return;
    m_filterString = str;
    restartFilter();
}

void ZyrHistoryProxyModel::resetCount()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_count = 0;
    emit countChanged(m_count);
}

void ZyrHistoryProxyModel::tryCountChanged()
{
    ZYR_ASSERT_MAIN_THREAD();
    emit countChanged(m_count);
}

void ZyrHistoryProxyModel::resetCountOnModelReset()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_count = 0;
    emit countChanged(m_count);
    m_passStarted = false;
}

void ZyrHistoryProxyModel::scheduleCountUpdate()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Posted, so that rowCount() is read after the proxy has finished the change that led here,
    // not in the middle of it.
    QTimer::singleShot(0, this, [this]() {
        const int rows = rowCount();
        if (rows != 0 || m_count <= 0) {
            m_count = rows;
            emit countChanged(m_count);
        }
    });
}

// Turns a named period into the exact day texts it covers. With today 2024-03-10, "Last week"
// gives the seven days from 2024-03-04 to 2024-03-10, today included. A range or "All time" leaves
// the set empty, since neither is judged by it.
void ZyrHistoryProxyModel::initializeDaysSet()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_daysSet.clear();
    if (m_isRange)
        return;
    const QDate today = ZyrClock::now().date();
    if (m_currentPeriod == kToday)
        m_daysSet.insert(today.toString(kDayFormat));
    else if (m_currentPeriod == kYesterday)
        m_daysSet.insert(today.addDays(-1).toString(kDayFormat));
    else if (m_currentPeriod == kLastWeek)
        for (int d = 0; d < 7; ++d)
            m_daysSet.insert(today.addDays(-d).toString(kDayFormat));
}

bool ZyrHistoryProxyModel::networkAccepts(const ZyrTxHistoryItem& item) const
{
    return m_networkFilter == kAll || m_networkFilter == item.network;
}

bool ZyrHistoryProxyModel::periodAccepts(const ZyrTxHistoryItem& item) const
{
    if (m_isRange) {
        if (!m_rangeStart.isValid() || !m_rangeEnd.isValid())
            return false;
        // Seconds become milliseconds to match the stored ends, both of which are inclusive.
        const qint64 at = item.date_to_secs * 1000;
        return at >= m_rangeStartMs && at <= m_rangeEndMs;
    }
    if (m_currentPeriod == kAllTime)
        return true;
    if (m_currentPeriod == kToday || m_currentPeriod == kYesterday || m_currentPeriod == kLastWeek)
        return m_daysSet.contains(item.date);
    // A period text that is none of the known names accepts no row.
    return false;
}

bool ZyrHistoryProxyModel::statusAccepts(const ZyrTxHistoryItem& item) const
{
    if (m_currentStatus == kAllStatuses)
        return true;
    // The rows that say "Declined" and those that say "Error" (an operation that failed
    // before the node took it) are the one filter's.
    if (m_currentStatus == kDeclined)
        return item.tx_status == kDeclinedState || item.status == QLatin1String("Error");
    // A row whose tx_status is DECLINED is kept out of every other status choice, even when its
    // status text matches.
    return item.status == m_currentStatus && item.tx_status != kDeclinedState;
}

bool ZyrHistoryProxyModel::searchAccepts(const ZyrTxHistoryItem& item) const
{
    if (m_filterString.isEmpty())
        return true;
    // While a search is on, rows with a blank field are left out whatever the text. A blank token
    // is allowed for a row still in PROCESSING.
    if (item.network.isEmpty() || (item.token.isEmpty() && item.tx_status != kProcessingState) ||
        item.tx_status.isEmpty() || item.status.isEmpty() || item.value.isEmpty() || item.date.isEmpty())
        return false;
    // The search sees "Declined" for any state other than ACCEPTED or PROCESSING: typing "decl"
    // finds such a row, while its raw status text does not count.
    const QString& statusText =
        item.tx_status == kAcceptedState || item.tx_status == kProcessingState ? item.status : kDeclined;
    for (const QString* hay : {&item.network, &item.token, &statusText, &item.value, &item.tx_hash})
        if (hay->contains(m_filterString, Qt::CaseInsensitive))
            return true;
    return false;
}

void ZyrHistoryProxyModel::computeLastActions() const
{
    const ZyrTxHistoryModel* model = source();
    const int n = model ? model->size() : 0;
    m_lastActionsRows.assign(static_cast<size_t>(n), false);
    int accepted = 0;
    int days = 0;
    QString lastDate;
    bool first = true;
    // Ends at the fifteenth accepted row. The rows behind it keep the false they were assigned
    // above.
    for (int r = 0; r < n && accepted < kLastActionsMaxRows; ++r) {
        const ZyrTxHistoryItem& item = model->at(r);
        if (!networkAccepts(item))
            continue;
        const bool period = periodAccepts(item);
        // A date is counted once its first row passes the network filter, even if the other
        // filters refuse that row. For dates A, A, B, C the count reaches 3 at C and the walk
        // stops. The flag is needed because a first row with an empty date equals the empty
        // lastDate.
        if (first || item.date != lastDate) {
            lastDate = item.date;
            ++days;
            first = false;
        }
        if (days > kLastActionsMaxDays)
            break;
        if (period && statusAccepts(item) && searchAccepts(item)) {
            m_lastActionsRows[static_cast<size_t>(r)] = true;
            ++accepted;
        }
    }
    m_lastActionsValid = true;
}

bool ZyrHistoryProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    Q_UNUSED(sourceParent);
    // Opens a pass lazily, at the first row Qt asks about. The days are worked out again here, so
    // "Today" is right in a pass made after midnight.
    if (!m_passStarted) {
        m_acceptedCount = 0;
        m_filterCalls = 0;
        const_cast<ZyrHistoryProxyModel*>(this)->initializeDaysSet();
        ++m_passGeneration;
        m_passStarted = true;
    }
    ++m_filterCalls;
    const ZyrTxHistoryModel* model = source();
    if (!model)
        return true;

    bool accept = false;
    if (m_networkFilter == kAll && m_currentPeriod == kAllTime && !m_isRange && !m_lastActions &&
        m_currentStatus == kAllStatuses && m_filterString.isEmpty()) {
        accept = true;
    } else if (m_lastActions) {
        // The size test catches a table that no longer matches the source's row count, which would
        // put verdicts on the wrong rows.
        if (!m_lastActionsValid || m_lastActionsRows.size() != static_cast<size_t>(model->size()))
            computeLastActions();
        accept = sourceRow >= 0 && static_cast<size_t>(sourceRow) < m_lastActionsRows.size() &&
                 m_lastActionsRows[static_cast<size_t>(sourceRow)];
    } else {
        const ZyrTxHistoryItem& item = model->getItem(sourceRow);
        accept = networkAccepts(item) && periodAccepts(item) && statusAccepts(item) && searchAccepts(item);
    }
    if (accept)
        ++m_acceptedCount;
    // The last source row stands for the end of a full pass. rowCount() is not settled at this
    // point, so the tally is published first and the posted step corrects it. A newer pass raises
    // the generation, which makes an older posted step do nothing.
    if (sourceRow == model->size() - 1) {
        auto* self = const_cast<ZyrHistoryProxyModel*>(this);
        self->m_count = m_acceptedCount;
        emit self->countChanged(self->m_count);
        const qint64 generation = m_passGeneration;
        QTimer::singleShot(0, self, [self, generation]() {
            if (generation != self->m_passGeneration)
                return;
            self->m_count = self->rowCount();
            emit self->countChanged(self->m_count);
        });
    }
    return accept;
}
