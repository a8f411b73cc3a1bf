/*
 * Turns save requests into delayed whole-file writes, and reads the stored bytes back. A request
 * sets a pending flag and starts the timer; its timeout takes a snapshot on the main thread and
 * passes it to a one-thread pool, while a flush waits for that pool and writes on the calling
 * thread. Both routes end in the same write function, whose shared counters carry the last error
 * back to later flushes.
 */
#include "app/web3/walletconnect/zyr_wc_record_file.h"

#include "app/core/shutdown_manager.h"
#include "app/core/zyr_private_files.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace Web3 {
namespace {

constexpr char kTag[] = "[WcRecordFile]";

}  // namespace

// One save on whatever thread runs it; a failure is logged when it starts or ends (a save
// that fails every few seconds says so once).
int WcRecordFile::writeBytes(const QString& path, const QByteArray& data, Stats& stats)
{
    Zyr::PrivateFiles::makeFolder(QFileInfo(path).absolutePath());
    Zyr::PrivateFiles::sweepSaveTemporaries(path, 60);
    const int err = Zyr::PrivateFiles::writeWhole(path, data);
    // The exchange yields the previous outcome, so only a change is logged: results 13, 13, 0 give
    // one warning, silence, then the recovery message.
    const int before = stats.lastError.exchange(err);
    if (err == 0) {
        stats.writes.fetch_add(1);
        stats.bytes.fetch_add(data.size());
        if (before != 0)
            qInfo().noquote() << kTag << "The WalletConnect record is saved again";
    } else if (before == 0) {
        qWarning().noquote() << kTag << "The WalletConnect record was not saved:"
                             << Zyr::PrivateFiles::writeFailureText(err);
    }
    return err;
}

WcRecordFile::WcRecordFile(const QString& path, Snapshot snapshot, QObject* parent)
    : QObject(parent), m_path(path), m_snapshot(std::move(snapshot)), m_stats(std::make_shared<Stats>())
{
    ZYR_ASSERT_MAIN_THREAD();
    m_worker.setMaxThreadCount(1);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kSaveDelayMs);
    connect(m_timer, &QTimer::timeout, this, &WcRecordFile::saveNow);
    // The shutdown sequence ends the process without destructors: what is pending is written
    // as it begins.
    connect(ShutdownManager::instance(), &ShutdownManager::shutdownPhaseChanged, this,
            [this](ShutdownManager::ShutdownPhase phase) {
                if (phase == ShutdownManager::STOPPING_SERVICES)
                    flush();
            });
}

WcRecordFile::~WcRecordFile()
{
    // A pending save calls the owner's snapshot function here, so whatever that function reads
    // must still be alive.
    flush();
    m_worker.waitForDone();
}

// An empty result can mean a missing, empty, unreadable or rejected file; `keptAside` singles out
// the case where it was moved away.
QByteArray WcRecordFile::read(bool* keptAside) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (keptAside)
        *keptAside = false;
    Zyr::PrivateFiles::sweepSaveTemporaries(m_path, 60);
    // Read the one way every file is: a FIFO under the name would hold the start for ever.
    QByteArray bytes;
    QString keptAs;
    int err = 0;
    switch (Zyr::PrivateFiles::readDataFile(m_path, &bytes, &keptAs, &err, kMaxFileBytes)) {
    case Zyr::PrivateFiles::ReadResult::Missing: return {};
    case Zyr::PrivateFiles::ReadResult::NotRegular:
        qWarning().noquote() << kTag << "The WalletConnect record is not a regular file; it is"
                             << (keptAs != m_path ? "kept as " + keptAs : QStringLiteral("left in place"));
        if (keptAside)
            *keptAside = keptAs != m_path;
        return {};
    case Zyr::PrivateFiles::ReadResult::Failed:
        qWarning().noquote() << kTag << "The WalletConnect record cannot be read:" << qt_error_string(err);
        return {};
    case Zyr::PrivateFiles::ReadResult::Read: break;
    }
    if (bytes.size() > kMaxFileBytes) {
        const QString aside = m_path + QStringLiteral(".unreadable");
        // QFile::rename does not overwrite, so an earlier kept copy has to go first.
        QFile::remove(aside);
        const bool moved = QFile::rename(m_path, aside);
        qWarning().noquote() << kTag << "The WalletConnect record is too long to read; it is"
                             << (moved ? "kept as " + aside : QStringLiteral("left in place"));
        if (keptAside)
            *keptAside = moved;
        return {};
    }
    return bytes;
}

void WcRecordFile::schedule()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_pending = true;
    // A running timer is not restarted, otherwise steady traffic could postpone the save without
    // end.
    if (!m_timer->isActive())
        m_timer->start();
}

void WcRecordFile::saveNow()
{
    if (!m_pending)
        return;
    // Cleared before the snapshot and whatever the write's result, so another attempt after a
    // failure needs a new schedule().
    m_pending = false;
    const Bytes bytes = m_snapshot();
    const QString path = m_path;
    const std::shared_ptr<Stats> stats = m_stats;
    m_worker.start([path, bytes, stats] { writeBytes(path, bytes(), *stats); });
}

int WcRecordFile::flush()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_timer->stop();
    // An older snapshot still being written must finish first, or it could replace the newer bytes
    // written below.
    m_worker.waitForDone();
    // With nothing pending, the last write's error is returned, so a failed background save still
    // reaches the caller.
    if (!m_pending)
        return m_stats->lastError.load();
    m_pending = false;
    return writeBytes(m_path, m_snapshot()(), *m_stats);
}

}  // namespace Web3
