// The file of WalletConnect's replay record (the requests already handled and the relay
// deliveries already seen), kept apart from the settings file: a dApp's messages must never
// make the wallet rewrite its settings, and the record is written neither on the main thread
// nor more often than every kSaveDelayMs.
//
// schedule() asks for a save; the first call starts a timer, later calls before it fires join
// that save. When it fires, the owner's snapshot function is called on the main thread (it
// copies what is to be written; Qt's containers share their data, so that is cheap) and the
// bytes it returns are made and written on the file's own worker thread, through the checked
// private-file write (0600, whole or not at all, a failure reported and the old file kept).
// One worker thread, so saves reach the disk in the order they were taken. flush() writes a
// pending save at once and waits for the worker; the owner flushes before it answers a
// recorded request, and the file flushes itself when the shutdown sequence begins (which ends
// the process without destructors). The destructor flushes.
//
// Invariants: at most one save is waiting for the timer; the worker never touches this
// object (it gets the path, the snapshot and a shared counter). Main thread only, apart from
// the worker's task.
#pragma once

#include "app/core/zyr_thread_checks.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;

namespace Web3 {

class WcRecordFile : public QObject {
    Q_OBJECT
public:
    static constexpr int kSaveDelayMs = 3000;
    // The record a reader takes: a longer file is kept aside unread.
    static constexpr qint64 kMaxFileBytes = 2 * 1024 * 1024;

    // Returns the bytes to write; it is run on the worker thread, so it may only use what
    // it holds itself.
    using Bytes = std::function<QByteArray()>;
    // Called on the main thread when a save is due; returns the function that makes the bytes.
    using Snapshot = std::function<Bytes()>;

    WcRecordFile(const QString& path, Snapshot snapshot, QObject* parent = nullptr);
    ~WcRecordFile() override;

    QString path() const { ZYR_ASSERT_MAIN_THREAD(); return m_path; }
    // The file's bytes; empty when there is none. A file that is too long is renamed to
    // "<path>.unreadable" (replacing an older one) and reported; `keptAside` tells so.
    QByteArray read(bool* keptAside = nullptr) const;
    void schedule();
    // Writes a save that is due now, on the calling (main) thread after the worker is done;
    // 0, or the errno of the failed write.
    int flush();
    bool pending() const { ZYR_ASSERT_MAIN_THREAD(); return m_pending; }

    // For tests and diagnostics: the saves written and their bytes, since this object was made.
    qint64 writes() const { ZYR_ASSERT_MAIN_THREAD(); return m_stats->writes.load(); }
    qint64 bytesWritten() const { ZYR_ASSERT_MAIN_THREAD(); return m_stats->bytes.load(); }

private:
    struct Stats {
        std::atomic<qint64> writes{0};
        std::atomic<qint64> bytes{0};
        std::atomic<int> lastError{0};
    };
    void saveNow();
    static int writeBytes(const QString& path, const QByteArray& data, Stats& stats);

    QString m_path;
    Snapshot m_snapshot;
    QTimer* m_timer = nullptr;
    bool m_pending = false;
    std::shared_ptr<Stats> m_stats;
    QThreadPool m_worker;
};

}  // namespace Web3
