// ZyrCommandHistoryModel: the commands the dispatcher ran ("commandHistoryModel"), newest
// first, as a QML list model over the command history service: which command, for which
// session, when, how long, with what outcome, and its JSON record.
//
// The model follows the service two ways: the service's listeners queue a re-read on the
// model's thread, and a timer re-reads it every refreshInterval ms while autoRefresh is on.
// A re-read updates rows by request id (rows gone are removed, new ones inserted, moved ones
// moved, changed ones announced by dataChanged), so an open view keeps its selection and
// scroll position; an unchanged service costs one copy and no signal. Secret parameter
// values are masked in every row (as the history itself masks them), also for entries the
// history read back from a file.
//
// Main thread only; the service's listeners only queue a call to it.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QVariantMap>

class QTimer;

namespace CommandExecution {
class CommandHistoryService;
struct CommandHistoryEntry;
}

class ZyrCommandHistoryModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool autoRefresh READ autoRefresh WRITE setAutoRefresh NOTIFY autoRefreshChanged)
    Q_PROPERTY(int refreshInterval READ refreshInterval WRITE setRefreshInterval NOTIFY refreshIntervalChanged)
public:
    enum Roles {
        RequestIdRole = Qt::UserRole + 1,
        CommandNameRole,
        TimestampRole,
        SuccessRole,
        ErrorMessageRole,
        DurationMsRole,
        StartTimeRole,
        EndTimeRole,
        SessionIdRole,
        SessionSourceRole,
        SessionDisplayNameRole,
        WalletNameRole,
        NetworkRole,
        FullJsonRole,
        FormattedTimeRole,
        FormattedDateRole,
        StatusTextRole,
        StatusColorRole,
    };
    Q_ENUM(Roles)

    // The process-wide model over the process-wide history, made on first call.
    static ZyrCommandHistoryModel* instance();

    // `service` is borrowed and must outlive the model; the model takes over its listeners.
    explicit ZyrCommandHistoryModel(CommandExecution::CommandHistoryService& service, QObject* parent = nullptr);
    ~ZyrCommandHistoryModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { ZYR_ASSERT_MAIN_THREAD(); return int(m_entries.size()); }
    bool autoRefresh() const { ZYR_ASSERT_MAIN_THREAD(); return m_autoRefresh; }
    void setAutoRefresh(bool on);
    int refreshInterval() const { ZYR_ASSERT_MAIN_THREAD(); return m_refreshInterval; }
    void setRefreshInterval(int ms);

    static QString getStatusColor(bool success);
    static QString formatDate(const QDateTime& dateTime);
    static QString formatTime(const QDateTime& dateTime);

public slots:
    void refresh();
    QString getEntryJson(int index) const;
    QVariantMap getEntry(int index) const;
    void clear();
    QVariantList filterByCommand(const QString& commandName) const;
    QVariantList filterBySession(const QString& sessionId) const;

signals:
    void countChanged();
    void autoRefreshChanged();
    void refreshIntervalChanged();
    void historyUpdated();

private slots:
    void onRefreshTimer();
    void onHistoryChanged();

private:
    struct CachedEntry {
        QString requestId;
        QString commandName;
        QDateTime startTime;
        QDateTime endTime;
        qint64 endMs = 0;
        bool completed = false;
        bool success = false;
        QString errorMessage;
        qint64 durationMs = 0;
        QString sessionId;
        QString sessionSource;
        QString sessionDisplayName;
        QString walletName;
        QString network;
        QVariantMap fullData;
        QString fullJson; // fullData as indented JSON text
    };

    static CachedEntry cachedFrom(const CommandExecution::CommandHistoryEntry& entry);
    // Whether a row still shows the entry: same request, same completion and outcome.
    static bool showsEntry(const CachedEntry& row, const CommandExecution::CommandHistoryEntry& entry);
    void syncFromService();

    CommandExecution::CommandHistoryService& m_service;
    QList<CachedEntry> m_entries;
    QTimer* m_timer = nullptr;
    bool m_autoRefresh = true;
    int m_refreshInterval = 1000;
};
