// ZyrTransactionQueueController: the process-wide, persistent per-wallet queue of write
// operations that must reach the chain one after another.
//
// Each wallet address has an ordered list of operation contexts; the first (the head) is the
// one being started, sent, or followed in the mempool. Only when the head leaves the list does
// the wallet's next operation start: a wallet-info request, a balance check (amount and fees
// of one token added up, the available balance strictly greater), the transaction command on
// the worker pool, then a mempool check of its hash on every tick of a 5000 ms timer until it
// leaves the mempool or the ledger reports it. Every removal of a head is recorded with its
// reason in a removal history kept for seven days.
//
// Invariants: a wallet has an entry only while its list is not empty; a wallet's head is the
// only operation of that wallet with a transaction hash or the executing flag.
//
// Files, in the data directory: "ZyrTrQueue.bin" (the queue, external operations left out)
// and "ZyrTrQueueRemoved.bin" (the removal history), owner-only (0600). Each is a journal of
// lines, every line with its own SHA-256: a header, then splices of a wallet's list (so many
// elements removed at a position, these inserted there). A save appends the splices that turn
// what the file holds into what memory holds, and syncs them; a file that has doubled since it
// was last written whole, and holds twice what it describes, is written whole again (through a
// temporary file and a rename). A cut last line of an append is a save that never finished and
// is not read; anything else that cannot be read is moved aside ("<name>.damaged-<time>") and
// reported, never overwritten. Files of the earlier form (indented JSON with a digest entry)
// are read and written whole at the next save. The format is in docs/formats-and-limits.md.
//
// Files are written by the controller's one writer thread, in the order they were handed to
// it: a removal of a head hands both files over and goes on (a burst of removals is written
// once); adding an operation, setting a hash and the other saves wait until their file is on
// disk, so they can say whether it went through. The writer gets copies of the queue and the
// history (shared, copied on write), never the controller's own maps, and keeps its own copy of
// what each file holds to find what changed.
//
// Threads: the controller, its timer and every answer it receives live on the main thread.
// The queries (getTransactionsInfo, getHistoryInfo, tryRemoveTransactions,
// addExternalMempoolOperation) may be called from command worker threads. One non-recursive
// lock guards the queue and the removal history; it is never held while a command is handed
// on, queueUpdated is emitted or the next operation is started.
#pragma once

#include "app/commands/framework/operation_context.h"
#include "app/commands/framework/zyr_queue_command_runner.h"
#include "app/json/json_value.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

class QTimer;
class ZyrManagerProvider;

namespace Command {

// One operation of a wallet's queue that has not been sent yet, as the balance readers need it.
struct QueueInfoConteiner {
    QByteArray walletAddress;
    QByteArray tokenName;
    QByteArray nativeTicker;
    QByteArray amount;  // fixed-point when it was written in exponent form
    QByteArray fee;
    QByteArray feeNet;
};

}  // namespace Command

class ZyrTransactionQueueController : public QObject {
    Q_OBJECT
public:
    using QueuedOperation = CommandExecution::OperationContext;
    // Receives the answer meant for the caller of an operation that is started at once.
    using Reply = std::function<void(const ZyrJsonValue&)>;
    // Builds the pending-queue row of an operation (before its position, hash and status);
    // unset, the row comes from the operation's confirmation formatter.
    using RowFormatter = std::function<ZyrJsonObject(const QString& commandName, const QueuedOperation& op)>;

    // Stored in one byte; the numbers are written to the removal history.
    enum class RemovalReason : uint8_t {
        NoHash = 1,
        InvalidHash = 2,
        CreationFailed = 3,
        ManualRequest = 4,
        InsufficientFunds = 5,
        LedgerCleanup = 6,
        Timeout = 7,
        MempoolLeft = 8,
        SessionClosed = 9,
    };

    struct RemovedOperation {
        QString commandName;
        QString queueHash;
        QString sessionId;
        QString txHash;
        QString walletAddress;
        qint64 createdAt = 0;
        qint64 removedAt = 0;
        RemovalReason reason = RemovalReason(0);
        // For a failure (isFailure): why, in the node's or the check's words, and the row the
        // operation was listed with; shown as failed until the user dismisses it. A transfer
        // the node took (MempoolLeft, LedgerCleanup, with a hash) keeps its row too: what
        // was sent, for the history's entry of that hash.
        QString message;
        ZyrJsonObject row;
        bool dismissed = false;
        // For a transfer cleared with MempoolLeft: false when the node listed it neither in its
        // mempool nor in its ledger (cleared as not found after the grace). Written only when
        // false; a record without it (an earlier version's, any other reason) is confirmed.
        // Such a transfer is listed as failed (isFailedRecord) until dismissed.
        bool confirmed = true;
        // Fields a newer version wrote that this one does not know: written back unchanged.
        ZyrJsonObject unknownFields;

        bool operator==(const RemovedOperation& other) const = default;
    };

    static constexpr const char* kQueueFileName = "ZyrTrQueue.bin";
    static constexpr const char* kHistoryFileName = "ZyrTrQueueRemoved.bin";
    static constexpr qint64 kMempoolWarningAge = 3600;
    static constexpr qint64 kNotFoundGrace = 30;
    static constexpr int kCheckIntervalMs = 5000;
    static constexpr qint64 kHistoryRetention = 604800;
    // A wallet-info request that got no usable answer is sent again after this many seconds,
    // at most kCheckingAttempts times in all; then the head is removed.
    static constexpr qint64 kCheckingRetryAfter = 30;
    static constexpr int kCheckingAttempts = 3;

    // Made on first use, without a parent; never null.
    static ZyrTransactionQueueController* getTransactionController();
    static ZyrTransactionQueueController* existingController();  // null when none exists
    static void deleteTransactionController();

    ~ZyrTransactionQueueController() override;

    void setDataManager(ZyrManagerProvider* dataManager) { m_dataManager = dataManager; }
    ZyrManagerProvider* dataManager() const { return m_dataManager; }
    // Takes ownership; null puts the framework's runner back.
    void setCommandRunner(std::unique_ptr<ZyrQueueCommandRunner> runner);
    ZyrQueueCommandRunner* commandRunner() const { return m_runner.get(); }
    // The source of stamps in seconds since the epoch (the one clock's wall reading unless set);
    // spans read the monotonic reading whatever is set here.
    void setClock(std::function<qint64()> clock);
    void setRowFormatter(RowFormatter formatter);

    // --- lifecycle -----------------------------------------------------------------------
    void setPathToSaves(const QString& path, bool skipLoad);
    QString pathToSaves() const { return m_path; }
    // Removal history, then the queue file, then pruning (saving the history if it pruned).
    void loadQueue();
    bool isStarted() const { return m_started; }
    // Files moved aside while loading because they could not be read; empty when none.
    QStringList damagedFiles() const;

    // --- adding and asking -----------------------------------------------------------------
    bool isReady(const QString& walletAddress) const;
    // Appends a copy of `op` to its wallet's list and saves the queue file; false (nothing
    // added) for an operation without wallet address or with a malformed transaction hash,
    // and when the queue file cannot be written (lastWriteError() then says why).
    bool addOperation(const QueuedOperation& op, bool notify);
    // The errno of the last failed save of a queue file, 0 when the last save went through.
    int lastWriteError() const { return m_lastWriteError.load(); }
    void addCommandWithoutInfoWallet(const QString& commandName);
    void tryUpdateInfo(const QString& walletAddress);
    bool isCurrentTransaction(const QString& walletAddress, const QString& hash) const;
    // Starts the wallet's head now (balance check included); `reply` gets the transaction
    // command's answer, or an error object when the head leaves the queue before it is sent.
    void startHead(const QString& walletAddress, Reply reply);
    // Copies of a wallet's list and of its removal records.
    QList<QueuedOperation> operations(const QString& walletAddress) const;
    QList<RemovedOperation> removedOperations(const QString& walletAddress) const;
    QStringList wallets() const;

    // --- files -----------------------------------------------------------------------------
    // What the files cost, for tests and benchmarks: files written and their bytes, by the
    // thread that waited for them (a caller of a save) and by the writer alone (removals).
    struct FileStats {
        quint64 waitedWrites = 0;
        quint64 waitedBytes = 0;
        quint64 writerWrites = 0;
        quint64 writerBytes = 0;
    };
    FileStats fileStats() const;
    // Waits until every file handed to the writer is on disk; false when the last write failed.
    bool flushFiles();
    // Both files written whole now (not as an append), waited for; false when either failed.
    bool rewriteFiles();
    // Called on the writer thread just before it writes a file, with the file's name (tests
    // make a write fail there); empty: none. Set while nothing is being written.
    void setFileWriteHook(std::function<void(const QString& fileName)> hook);
    // The wallet entries ({"walletAddress", <listKey>: [...]}) that the bytes of a queue or
    // history file hold, in either form; false when they cannot be read.
    static bool fileEntries(const QByteArray& bytes, const char* listKey, ZyrJsonArray& entries);
    // What the files' writer knows of a file it appends to (defined with the writer).
    struct JournalState;
    // Saves say false when the file was not written (the old file is kept as it was).
    bool saveToFile();
    void loadFromFile();
    // Drops from the queue the operations the removal history holds already (a removal whose
    // queue save a kill cut off); true when any went.
    bool dropRemovedFromQueue();
    ZyrJsonArray getJsonQueue() const;
    void recordRemovedOperation(const QString& walletAddress, const QueuedOperation& op, RemovalReason reason,
                                const QString& why = QString(), bool confirmed = true);
    bool saveRemovedHistory();
    void loadRemovedHistory();
    ZyrJsonArray getRemovedHistoryJson() const;
    bool pruneRemovedHistory();
    // The failures of the wallet with this queue hash (every one when empty) dismissed; how many.
    int dismissFailures(const QString& walletAddress, const QString& queueHash);
    static int removalReasonToCode(RemovalReason reason);
    // A removal that leaves the user's operation undone for a reason other than the user's own
    // request: no hash, an invalid hash, a refused creation, too little funds, a timeout, a
    // closed session.
    static bool isFailure(RemovalReason reason);
    // A record listed as failed until dismissed: a failure, or a transfer with a hash and its
    // row that the node listed neither in its mempool nor in its ledger.
    static bool isFailedRecord(const RemovedOperation& r);
    // The failure of a transfer the node did not list, as the queue tells it (the screens put
    // it in the user's words).
    static constexpr const char* kNotListedText = "Not seen in the mempool nor reported by the ledger";
    static QString removalReasonToString(RemovalReason reason);
    // The note of a pending row whose last mempool check the node did not answer ("note").
    static constexpr const char* kSilentNodeText = "Not confirmed: the node does not answer";
    // The note of one whose last check the node answered with an error: this, then the node's
    // words as one line through the display function (at most kNodeErrorChars characters).
    static constexpr const char* kNodeErrorNote = "Not confirmed: the node answers with an error: ";
    static constexpr int kNodeErrorChars = 256;
    // A failure's reason as the screens and the log are given it (a row's "failure", the
    // operationFailed message): it may hold the node's own words, so it is one line through
    // the display function, at most kFailureChars characters.
    static constexpr int kFailureChars = 256;
    static QString shownFailure(const QString& why);

    // --- execution ---------------------------------------------------------------------------
    void tryStartTransactions();
    void setTransactionHash(const QString& walletAddress, const QString& hash);
    void updateInfoHash();
    void onMempoolCheckResult(const ZyrJsonValue& result, const QString& walletAddress, const QString& hash);
    void clearCurrentOperation(const QString& walletAddress, RemovalReason reason);

    // --- queries -------------------------------------------------------------------------------
    ZyrJsonObject tryRemoveTransactions(const QVariant& request);
    QList<Command::QueueInfoConteiner> getTransactionsInfo(const QString& walletAddress) const;
    ZyrJsonArray getHistoryInfo(const QString& walletAddress) const;
    // The failed operations of the wallet not dismissed yet, newest last, as history rows with
    // status "Error", dated when they were made (the time their queued or pending row showed),
    // and the reason in "failure"; with a queue hash only that one (looked for
    // from the newest record back, so a removal just made is found at once).
    ZyrJsonArray getFailedInfo(const QString& walletAddress, const QString& queueHash = QString()) const;
    // Takes the failed operation off the list of failures shown (its record stays); false when
    // no such failure is listed. Saves the removal history.
    bool dismissFailure(const QString& walletAddress, const QString& queueHash);
    // Takes every failed operation of the wallet off that list at once, with one save of the
    // removal history; how many there were.
    int dismissAllFailures(const QString& walletAddress);

signals:
    void queueUpdated(const QString& addr);
    // A head left the queue. `confirmed` is true only when the node reported the transaction
    // outside the mempool without an error (or the ledger reported it); a transaction that was
    // simply not found any more is not confirmed.
    void operationRemoved(const QString& walletAddress, const QString& queueHash, const QString& txHash,
                          int reason, bool confirmed);
    // An operation left the queue undone (isFailure), or a transfer the node did not list left
    // it (reason "mempool_left", `message` kNotListedText): `message` is why, in the node's words
    // where it gave any, else the reason's name.
    void operationFailed(const QString& walletAddress, const QString& queueHash, const QString& commandName,
                         const QString& reason, const QString& message);
    // The wallet's head got its transaction hash (it was sent); queueUpdated follows.
    void operationSent(const QString& walletAddress, const QString& queueHash, const QString& txHash);
    // A queue or history file could not be read and was moved aside to `keptAs`.
    void queueFileDamaged(const QString& keptAs);

public slots:
    void walletInfoReceived(const ZyrJsonValue& requestData);
    // Callable from any thread: it runs on the controller's thread.
    void updateInfoTransaction(const QString& walletAddr, const QString& hash, const QString& ladgerTs);
    void addExternalMempoolOperation(const QString& walletAddr, const QString& txHash, const QString& network,
                                     const QString& commandName = QStringLiteral("ExternalTransaction"));
    void clearExternalOperations(const QString& walletAddr);
    void onInit();
    void createTransactionRespond(const ZyrJsonValue& rcvData);
    void createTransactionRespond(const ZyrJsonValue& rcvData, const QueuedOperation& op);

private slots:
    void executeNextOperation(const QString& walletAddr);

private:
    // Forgets that a wallet's head went unanswered; true when it had.
    bool unmarkUnanswered(const QString& walletAddress);
    ZyrTransactionQueueController();

    // One removed head, handed from the locked part of a removal to the unlocked part.
    struct Removal {
        QString wallet;
        QueuedOperation op;
        RemovalReason reason = RemovalReason(0);
        bool confirmed = false;
        bool more = false;
        QString message;  // a failure's reason, in the node's words where it gave any
    };
    // The wallet-info request of a head in the Checking state.
    struct Checking {
        qint64 sentAt = 0;  // on spanMs(); 0: not waiting for an answer
        int attempts = 0;
    };

    qint64 now() const;  // stamps: seconds since the epoch (what setClock gives)
    // Spans (the grace of a sent transaction, the retries of a balance check) read the one
    // clock's monotonic reading: a wall clock set forward or back moves none of them.
    static qint64 spanMs();
    // Whole seconds since the wallet's head was sent, on spanMs(); lock held.
    qint64 sentAgoLocked(const QString& wallet, const QueuedOperation& head);
    qsizetype recordCount() const;  // removal records of all wallets; lock held
    // The wallet's head, or null when the wallet has no operation; lock held.
    QueuedOperation* headLocked(const QString& wallet);
    const QueuedOperation* headLocked(const QString& wallet) const;
    bool validHash(const std::string& hash) const;
    // With the lock held: records and removes the head, and hands both files to the writer
    // (unless `save` is false: a batch hands them over once, at its end).
    bool takeHeadLocked(const QString& wallet, RemovalReason reason, bool confirmed, Removal& out,
                        const QString& why = QString(), bool save = true);
    // Without the lock: what finishRemoval does but starting the next head.
    void announceRemoval(const Removal& removal);
    struct FileWriter;
    // The writer's state, made on first use (its thread is started by handToWriter).
    FileWriter& writerState();
    // Lock held: what a load found in a file becomes what the writer takes the file to hold
    // (once the writer has written what it was handed): the queue as the file holds it (before
    // operations of closed sessions are taken out), the history as loaded.
    void queueFileLoaded(const JournalState& state, const QMap<QString, QList<QueuedOperation>>& onDisk);
    void historyFileLoaded(const JournalState& state);
    // Lock held: hands copies of the named files' content to the writer; with `wait`, returns
    // once they are on disk (true when both went through). `whole` writes them whole.
    bool handToWriter(bool queueFile, bool historyFile, bool wait, bool later = false, bool whole = false);
    // Lock held: both files are to be written. They are handed over at once when the writer
    // is idle, else when it has written what it holds (writerDone): one copy of the maps is
    // out at a time, so a burst of removals neither copies the wallet's list per removal nor
    // writes the files per removal.
    void saveLater();
    void writerDone();  // main thread
    void stopWriter();
    // Without the lock: answers a waiting caller, announces the removal, starts the next head.
    void finishRemoval(const Removal& removal);
    void removeHead(const QString& wallet, RemovalReason reason, bool confirmed = false, const QString& why = QString());
    // The operation's pending-list row (before its position, hash and status); lock held.
    ZyrJsonObject rowOf(const QueuedOperation& op) const;
    void sendWalletInfo(const QString& wallet);
    void onWalletInfoAnswer(const QString& wallet, const ZyrJsonValue& answer);
    void retryStuckChecks(qint64 nowMs);
    void deliverReply(const QString& queueHash, const ZyrJsonValue& answer);
    // Answers a caller still waiting for `queueHash` with an error object naming `reason`,
    // unless its transaction command is already running (its answer then goes to the caller).
    void failReply(const QString& wallet, const QString& queueHash, RemovalReason reason);
    void queueFromJson(const ZyrJsonValue& doc);
    void removedHistoryFromJson(const ZyrJsonValue& doc);
    // Reads a whole file of the data directory into its wallet entries (an array of
    // {"walletAddress": text, <listKey>: [objects]}); false when it is missing or unreadable.
    // A file that is there but cannot be read is moved aside and reported. `state` gets what
    // the writer needs to append to the file.
    bool readJsonFile(const QString& name, const char* listKey, ZyrJsonValue& out, JournalState& state);
    // Writes a copy of a file as found beside it ("<path>.damaged-<UTC>") and tells it.
    void keepCopyAside(const QString& path, const QByteArray& bytes);

    static ZyrTransactionQueueController* s_instance;

    ZyrManagerProvider* m_dataManager = nullptr;
    QTimer* m_checkTimer = nullptr;
    mutable std::mutex m_lock;
    QString m_path;
    QStringList m_commandsWithoutInfo;
    QMap<QString, QList<QueuedOperation>> m_queue;
    QMap<QString, QList<RemovedOperation>> m_removed;
    QRegularExpression m_hashPattern{QStringLiteral("0x[a-fA-F0-9]")};
    bool m_started = false;

    std::unique_ptr<ZyrQueueCommandRunner> m_runner;
    std::function<qint64()> m_clock;
    RowFormatter m_rowFormatter;
    QHash<QString, Reply> m_replies;        // by queue hash; main thread only
    QHash<QString, Checking> m_checking;    // by wallet; main thread only
    // A sent head whose last mempool check got no verdict: the node was silent (no words),
    // or it answered with an error (its words, for the row's note).
    struct Unanswered {
        std::string hash;
        QString nodeError;
    };
    QHash<QString, Unanswered> m_unanswered;  // by wallet; lock held
    QHash<QString, std::pair<std::string, qint64>> m_sentAt;  // by wallet: the head's hash, sent at (spanMs); lock held
    QSet<QString> m_sending;                // queue hashes of running transaction commands; main thread only
    QStringList m_damaged;
    std::atomic<int> m_lastWriteError{0};
    std::shared_ptr<FileWriter> m_writer;  // made on the first save; its thread ends in the destructor
    bool m_saveDirty = false;       // both files are to be handed over; lock held
    std::atomic<bool> m_writeFailed{false};  // the writer's last write failed: the next hand-over writes both
    bool m_laterInFlight = false;   // a hand-over of saveLater is being written; lock held
    std::atomic<quint64> m_waitedWrites{0}, m_waitedBytes{0}, m_writerWrites{0}, m_writerBytes{0};
    std::atomic<quint64> m_bytesOut{0};  // every byte written to a file, by whichever thread
};
