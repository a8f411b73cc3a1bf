// The filter between the transaction history list model and every screen that shows
// history ("modelHistory"): network, named period or date range, status, free search text
// and the last-actions view (at most 15 rows from the first two dates of the source order).
// It keeps the source order and publishes its row count as "count".
//
// The last-actions rows are worked out for the whole source at once (in source order) and
// kept until the source or a filter changes, so a pass that looks at single rows (a row
// inserted or changed) answers the same as a full pass.
//
// Main thread only; deferred count updates are posted to its own thread.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QDateTime>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QVariant>

#include <vector>

class ZyrTxHistoryItem;
class ZyrTxHistoryModel;

class ZyrHistoryProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int count READ getCount NOTIFY countChanged)
    // The rows before any filter: an empty list with rows behind it is empty by its filters.
    Q_PROPERTY(int sourceRows READ sourceRows NOTIFY countChanged)
public:
    static constexpr int kLastActionsMaxDays = 2;
    static constexpr int kLastActionsMaxRows = 15;

    explicit ZyrHistoryProxyModel(QObject* parent = nullptr);

    Q_INVOKABLE void setNetworkFilter(const QString& value);
    // [period text, range flag]: a named period ("All time", "Today", "Yesterday", "Last
    // week") with false, or "dd.MM.yyyy-dd.MM.yyyy" (or one date) with true.
    Q_INVOKABLE void setCurrentPeriod(const QVariant& str);
    Q_INVOKABLE void setLastActions(bool flag);
    Q_INVOKABLE void setCurrentStatus(const QString& str);
    Q_INVOKABLE void setFilterString(const QString& str = QString());
    Q_INVOKABLE int getCount() const { ZYR_ASSERT_MAIN_THREAD(); return m_count; }
    int sourceRows() const { ZYR_ASSERT_MAIN_THREAD(); return sourceModel() ? sourceModel()->rowCount() : 0; }

    void forceInvalidate();
    QString getNetworkFiltr() const { ZYR_ASSERT_MAIN_THREAD(); return m_networkFilter; }
    void resetCount();
    void tryCountChanged();
    void scheduleCountUpdate();
    void initializeDaysSet();

    // Read back by tests and screens.
    QString currentStatus() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentStatus; }
    QString currentPeriod() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPeriod; }
    bool isRange() const { ZYR_ASSERT_MAIN_THREAD(); return m_isRange; }
    bool lastActions() const { ZYR_ASSERT_MAIN_THREAD(); return m_lastActions; }
    QString filterString() const { ZYR_ASSERT_MAIN_THREAD(); return m_filterString; }
    // The rows the last filter pass looked at (the work a filter change costs).
    int filterCalls() const { ZYR_ASSERT_MAIN_THREAD(); return m_filterCalls; }

public slots:
    void resetCountOnModelReset();

signals:
    void countChanged(int count);
    void sigUpdatedFiltrNetwork();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    // A filter setting changed (wholeList: the list is told once) or the rows did (false).
    void restartFilter(bool wholeList = true);
    const ZyrTxHistoryModel* source() const;
    bool networkAccepts(const ZyrTxHistoryItem& item) const;
    bool periodAccepts(const ZyrTxHistoryItem& item) const;
    bool statusAccepts(const ZyrTxHistoryItem& item) const;
    bool searchAccepts(const ZyrTxHistoryItem& item) const;
    void computeLastActions() const;

    QString m_networkFilter = QStringLiteral("All");
    QString m_currentStatus = QStringLiteral("All statuses");
    QString m_currentPeriod = QStringLiteral("All time");
    QString m_filterString;
    bool m_isRange = false;
    QDateTime m_rangeStart;
    QDateTime m_rangeEnd;
    // The range's ends in milliseconds since the epoch, so a row is judged without a date.
    qint64 m_rangeStartMs = 0;
    qint64 m_rangeEndMs = -1;
    QSet<QString> m_daysSet;
    bool m_lastActions = true;
    int m_count = 0;

    // Per pass.
    mutable bool m_passStarted = false;
    mutable int m_acceptedCount = 0;
    mutable int m_filterCalls = 0;
    mutable qint64 m_passGeneration = 0;
    // The last-actions verdict of every source row; valid while m_lastActionsValid.
    mutable std::vector<bool> m_lastActionsRows;
    mutable bool m_lastActionsValid = false;
};
