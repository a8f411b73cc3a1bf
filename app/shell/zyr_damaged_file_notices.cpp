// Notices of damaged files; see zyr_damaged_file_notices.h.
#include "app/shell/zyr_damaged_file_notices.h"

#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/core/config_data_manager.h"
#include "app/core/zyr_first_frame.h"
#include "app/core/zyr_storage_alerts.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/wallet/zyr_address_book.h"
#include "app/web3/dapps/zyr_dapps_registry.h"

#include "sdk/core/zyr_file_tmp.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

namespace {

// The sources name a copy they kept "<file>.damaged-<UTC>"; any other name is the damaged
// original, left where it was because no copy could be made. What was kept is there as itself:
// a link that names nothing, kept aside under that name, is a copy kept too.
bool s_keptAside(const QString& path)
{
    struct stat st {};
    // fileName() takes the last part of the path, so a folder with ".damaged-" in its name does
    // not count. lstat looks at the link itself, where stat would follow it and fail on a dangling
    // one.
    return QFileInfo(path).fileName().contains(QLatin1String(".damaged-")) &&
           ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

}  // namespace

// Connects first and collects afterwards, so a report arriving in between is not lost; one seen
// both ways is dropped by add().
ZyrDamagedFileNotices::ZyrDamagedFileNotices(ZyrAddressBook* book, DApps::PluginManager* registry, QObject* parent)
    : QObject(parent), m_book(book), m_registry(registry)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (ZyrTransactionQueueController* queue = ZyrTransactionQueueController::existingController())
        connect(queue, &ZyrTransactionQueueController::queueFileDamaged, this, &ZyrDamagedFileNotices::addQueueFile);
    // Reported from any thread; queued to this one when it is another.
    ZyrStorageAlerts* alerts = ZyrStorageAlerts::instance();
    connect(alerts, &ZyrStorageAlerts::writeFailed, this, &ZyrDamagedFileNotices::addWriteFailure);
    connect(alerts, &ZyrStorageAlerts::modesRefused, this,
            [this](const QString& folder) { add(QLatin1String(kNotPrivate), folder, false); });
    connect(alerts, &ZyrStorageAlerts::keptBeforeUpgrade, this, [this]() {
        for (const QString& path : ZyrStorageAlerts::instance()->takeKeptBeforeUpgrade())
            add(QLatin1String(kBeforeUpgrade), path, true);
    });
    collect();
    ZyrFirstFrame::whenShown(this, [this]() {
        collect();  // what was found while the window loaded
        // Set after collect(), so that second pass sends no signal per file. Three waiting notices
        // give one noticeAdded, and the receiver has to call takeNext() until it returns an empty
        // map.
        m_shown = true;
        if (!m_pending.isEmpty())
            emit noticeAdded();
    });
}

// Runs twice, at construction and when the window shows. Paths already known are filtered out by
// add(), so sources that still hold their earlier reports cause no second notice.
void ZyrDamagedFileNotices::collect()
{
    ZYR_ASSERT_MAIN_THREAD();
    for (const QString& path : ConfigDataManger::takeDamagedFiles())
        addFile(QLatin1String(kSettings), path);
    if (ZyrTransactionQueueController* queue = ZyrTransactionQueueController::existingController())
        for (const QString& path : queue->damagedFiles())
            addQueueFile(path);
    if (m_registry && !m_registry->damagedCopy().isEmpty())
        addFile(QLatin1String(kDappsRegistry), m_registry->damagedCopy());
    if (m_book && !m_book->keptAs().isEmpty())
        add(QLatin1String(kAddressBook), m_book->keptAs(), true);
    ZyrStorageAlerts* alerts = ZyrStorageAlerts::instance();
    // Picks up a write failure that happened before the signal was connected; an error of 0 means
    // there was none.
    if (alerts->failedError() != 0)
        addWriteFailure(alerts->failedPath(), alerts->failedError());
    for (const QString& path : alerts->takeKeptBeforeUpgrade())
        add(QLatin1String(kBeforeUpgrade), path, true);
    // Whole wallets and keys that killed saves left, kept by the sweeps under names of their own.
    if (char* kept = zyr_file_tmp_take_kept()) {
        // The list holds one path per line, and "a\nb\n" splits into "a", "b" and an empty piece,
        // which is skipped. QByteArray copies the text; the C buffer itself is ours and is freed
        // below.
        for (const QByteArray& line : QByteArray(kept).split('\n'))
            if (!line.isEmpty())
                add(QLatin1String(kUnsavedKept), QFile::decodeName(line), true);
        std::free(kept);
    }
    for (const QString& folder : alerts->foldersNotPrivate())
        add(QLatin1String(kNotPrivate), folder, false);
}

void ZyrDamagedFileNotices::addWriteFailure(const QString& path, int err)
{
    // Sorts the errno by what the user can act on: ENOSPC gives kNoSpace, EACCES gives kReadOnly,
    // and others such as EIO give kNotStored.
    const char* kind = err == ENOSPC || err == EDQUOT                  ? kNoSpace
                       : err == EROFS || err == EACCES || err == EPERM ? kReadOnly
                                                                       : kNotStored;
    add(QLatin1String(kind), path, false);
}

void ZyrDamagedFileNotices::addFile(const QString& kind, const QString& path)
{
    ZYR_ASSERT_MAIN_THREAD();
    add(kind, path, s_keptAside(path));
}

void ZyrDamagedFileNotices::addQueueFile(const QString& path)
{
    // Compares the beginning only, so a history file kept aside with ".damaged-<UTC>" after its
    // name is still told as history.
    const bool history = QFileInfo(path).fileName().startsWith(
        QLatin1String(ZyrTransactionQueueController::kHistoryFileName));
    addFile(QLatin1String(history ? kQueueHistory : kQueue), path);
}

void ZyrDamagedFileNotices::add(const QString& kind, const QString& keptAs, bool kept)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Paths are compared without their kind, so a path is told once in this object's life: a
    // second write failure on it is dropped even with another error.
    if (keptAs.isEmpty() || m_seen.contains(keptAs))
        return;
    m_seen.insert(keptAs);
    m_pending.append({kind, keptAs, kept});
    qInfo().noquote() << "[DamagedFiles]" << kind << (kept ? "kept as" : "not kept aside:") << keptAs;
    // Before the window shows, notices only gather in m_pending.
    if (m_shown)
        emit noticeAdded();
}

QVariantMap ZyrDamagedFileNotices::takeNext()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Gives an empty map until the window has shown, even with notices waiting.
    if (!m_shown || m_pending.isEmpty())
        return {};
    // Oldest first. The notice leaves the list here, but its path stays in m_seen.
    const Notice notice = m_pending.takeFirst();
    return {{QStringLiteral("kind"), notice.kind},
            {QStringLiteral("keptAs"), notice.keptAs},
            {QStringLiteral("kept"), notice.kept}};
}
