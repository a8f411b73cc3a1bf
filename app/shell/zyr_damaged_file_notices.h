// The files the wallet found damaged and kept aside, for the window to tell the user once
// each (and, told the same way, the first write of the run that could not be stored and the
// copies an upgrade kept of earlier versions' files, from ZyrStorageAlerts, and the whole
// wallets and keys the sweeps kept of killed saves): the settings file (with the dApp sessions it holds), the transaction queue and its
// removal history, the dApps registry, and the address book (kept under a key of the
// settings). Each source keeps its own copy aside before anything writes over it; this list
// only gathers what they report and hands each notice out once.
//
// Published to QML as "damagedFileNotices". Nothing is handed out before the main window's
// first frame; noticeAdded says there is a notice to take (at that frame, and for each one
// found later). Invariant: a kept copy is noticed at most once per run, whichever source
// reports it and however often. Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

class ZyrAddressBook;

namespace DApps {
class PluginManager;
}

class ZyrDamagedFileNotices : public QObject {
    Q_OBJECT
public:
    // The kinds, as QML reads them in a notice's "kind".
    static constexpr char kSettings[] = "settings";
    static constexpr char kQueue[] = "queue";
    static constexpr char kQueueHistory[] = "queueHistory";
    static constexpr char kDappsRegistry[] = "dappsRegistry";
    static constexpr char kAddressBook[] = "addressBook";
    // Not damage, told the same way once each: a write that failed (no space left, a folder
    // that cannot be written, any other failure; `keptAs` names the file not written), and
    // the copy an upgrade kept of an earlier version's file (`keptAs` names the copy).
    static constexpr char kNoSpace[] = "noSpace";
    static constexpr char kReadOnly[] = "readOnly";
    static constexpr char kNotStored[] = "notStored";
    static constexpr char kBeforeUpgrade[] = "beforeUpgrade";
    // A whole wallet or key that a killed save left as its temporary, kept by a sweep under a
    // name of its own (`keptAs`), never deleted.
    static constexpr char kUnsavedKept[] = "unsavedKept";
    // A folder whose file system cannot store file modes (`keptAs` names the folder): what the
    // wallet writes there is stored, but other users of the computer may read it.
    static constexpr char kNotPrivate[] = "notPrivate";

    // Borrows the book and the registry (either may be null); both must outlive this object
    // or be null. The transaction queue is followed when it exists.
    ZyrDamagedFileNotices(ZyrAddressBook* book, DApps::PluginManager* registry, QObject* parent = nullptr);

    // Gathers what every source reports now; new notices are announced once the window shows.
    void collect();
    // One notice unless `keptAs` was noticed before. `kept` is false when the source could
    // not keep a copy (then `keptAs` names the damaged original).
    void add(const QString& kind, const QString& keptAs, bool kept);
    // The same for a file a source names: kept when it is a "<name>.damaged-<UTC>" copy on
    // disk, else the damaged original.
    void addFile(const QString& kind, const QString& path);

    // The oldest notice not yet handed out, as {kind, keptAs, kept}; an empty map when there
    // is none or the window has not shown yet. Each notice is returned once.
    Q_INVOKABLE QVariantMap takeNext();
    // How many takeNext would hand out now.
    int pending() const { ZYR_ASSERT_MAIN_THREAD(); return m_shown ? int(m_pending.size()) : 0; }

signals:
    void noticeAdded();

private:
    void addQueueFile(const QString& path);
    void addWriteFailure(const QString& path, int err);

    struct Notice {
        QString kind;
        QString keptAs;
        bool kept = false;
    };
    ZyrAddressBook* m_book = nullptr;
    DApps::PluginManager* m_registry = nullptr;
    QList<Notice> m_pending;
    QSet<QString> m_seen;
    bool m_shown = false;
};
