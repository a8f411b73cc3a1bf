// The two registration stages that move the user's stake: the delegation freezes it for a
// new master node, the invalidation gives it back. Both send one transaction in the UI
// session (the user approves it like any other), then follow it: every 5 s through the
// wallet's transaction queue by its queue hash, and once it has left the queue through the
// node's mempool and ledger by its transaction hash, rechecking 2 s after each answer that it
// still waits. Each run ends with one stageComplated() or one stopCreationMasterNode().
//
// Safety rules of both stages:
// - the stake value is read as coins (at most 18 decimals, one point, digits only) and a
//   missing, zero or malformed value, or an invalidation without the delegation's hash, is
//   refused before any command is sent;
// - every request and timer carries the run it belongs to; after cencelRegistration(), a
//   completed or failed run, or a restart, their answers are dropped;
// - the ledger follow-up is bounded: 30 minutes after the transaction left the queue without
//   an accepting or failing ledger answer, the stage stops with kLedgerTimeoutCode and keeps
//   the recorded hashes, so a resume follows the same transaction. A mempool answer that never
//   comes, or that cannot be read, counts as "still pending" after kReplyWaitMs. The queue
//   follow-up is bounded the same way: a transaction still in the wallet's queue (or whose
//   queue answers cannot be read) kQueueBoundMs after the polling began stops the stage with
//   kLedgerTimeoutCode, its hashes kept, so a retry follows it again.
//
// Main thread only.
#pragma once

#include "app/ui/master_node/zyr_master_node_stages.h"
#include "app/core/zyr_thread_checks.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

struct ZyrCommandResult;

// Time for the stages: a monotonic clock and one-shot calls. Tests drive their own.
class ZyrStageClock {
public:
    virtual ~ZyrStageClock() = default;
    virtual qint64 nowMs() const = 0;
    // Calls `fn` once after `ms` on the main thread, unless `context` is gone by then.
    virtual void callAfter(int ms, QObject* context, std::function<void()> fn) = 0;
    // The process clock (steady clock, coarse single-shot timers).
    static ZyrStageClock* system();
};

// How a stake stage reaches the command dispatcher and the paths it sends.
struct ZyrStakeStageAccess {
    // Runs `command` in the UI session (uiSession) or the system session; `onResult` gets its
    // one answer, only while `receiver` exists.
    std::function<void(const QString& command, const QVariantMap& params, bool uiSession, QObject* receiver,
                       std::function<void(const ZyrCommandResult&)> onResult)>
        runCommand;
    std::function<QString()> nodeUrl;
    std::function<QString()> certFolder;  // the node's private certificate folder ("pathCert")
    std::function<QString()> dataPath;    // the wallet data folder ("dataPath")
    ZyrStageClock* clock = nullptr;       // not owned; the system clock when null

    // The command client, the node mode's URL and the application's folders.
    static ZyrStakeStageAccess defaults();
};

// What tells the two stages apart.
struct ZyrStakeStageKind {
    const char* logTag;         // "ZyrStakeDelegate"
    const char* txCommand;      // "ZyrTxStakeDelegate"
    const QString* queueKey;    // the value the queue hash is recorded under
    const QString* hashKey;     // the value the transaction hash is recorded under
    int noHashesCode;           // the transaction answer carried no hash
    const char* noHashesText;
    int noMempoolHashCode;      // a mempool check is due without a transaction hash
    const char* noMempoolHashText;
    bool dropHashesOnFailure;   // a failed ledger answer asks the owner to drop both hashes
};

class ZyrStakeStage : public ZyrAbstractMasterNodeCommand {
    Q_OBJECT
public:
    static constexpr int kPollMs = 5000;
    static constexpr int kRetryMs = 2000;
    static constexpr int kReplyWaitMs = 30000;
    static constexpr qint64 kLedgerBoundMs = 30LL * 60 * 1000;
    static constexpr qint64 kQueueBoundMs = 30LL * 60 * 1000;

    static constexpr int kNoMempoolDelegateHashCode = 3;
    static constexpr int kNoQueueHashCode = 4;
    static constexpr int kLedgerFailedCode = 6;
    static constexpr int kNotCreatedCode = 8;
    static constexpr int kRejectedCode = 32;  // (10 is the fee order's: its text named that order)
    static constexpr int kBadStakeValueCode = 25;
    static constexpr int kNoStakeHashCode = 26;
    static constexpr int kLedgerTimeoutCode = 27;

    ~ZyrStakeStage() override;
    void setAccess(ZyrStakeStageAccess access) { ZYR_ASSERT_MAIN_THREAD(); m_access = std::move(access); }

    // Restarts queue polling with the record kept (a new run).
    void checkStakeDelegate();
    // Stops polling and drops the record; answers of the run are dropped from now on.
    void cencelRegistration() override;

    // The stake value as the mivanto text sent with the transaction: a coin amount with at
    // most one point and 18 decimals ("10", "0.5", ".5", "12."); false for an empty, zero or
    // malformed value ("1,5", "abc", "1.5.7", "-1").
    static bool stakeAmount(const QString& value, QString* mivanto);

    bool isPolling() const { ZYR_ASSERT_MAIN_THREAD(); return m_polling; }

protected:
    ZyrStakeStage(const ZyrStakeStageKind& kind, QObject* parent);

    // Replaces the record and sends the transaction (a new run).
    void send(const QMap<QString, QVariant>& data);
    // Replaces the record and resumes queue polling (a new run).
    void resume(const QMap<QString, QVariant>& data);
    // The transaction's parameters for the record.
    virtual QVariantMap transactionParams(const QString& amount) const = 0;
    // Whether the record can be sent; otherwise the code and text of the refusal.
    virtual bool readyToSend(int* code, QString* message) const;

    QString text(const QString& key) const { return m_registrationRecord.value(key).toString(); }
    QString nodeUrl() const { return m_access.nodeUrl ? m_access.nodeUrl() : QString(); }
    QString dataPath() const { return m_access.dataPath ? m_access.dataPath() : QString(); }
    QString certFolder() const { return m_access.certFolder ? m_access.certFolder() : QString(); }

private:
    void startPolling();
    void schedulePoll(quint64 run, quint64 seq);
    void stopPolling();
    void checkStake();
    void mempoolCheck();
    void respondStake(quint64 run, const ZyrCommandResult& result);
    void respondCheckStake(quint64 run, quint64 seq, const ZyrCommandResult& result);
    void respondMempoolCheck(quint64 run, quint64 seq, const ZyrCommandResult& result);
    // A pending ledger answer (or none): recheck later, or stop at the bound.
    void stillPending(quint64 run);
    void fail(int code, const QString& message);
    void run(const QString& command, const QVariantMap& params, bool ui, std::function<void(const ZyrCommandResult&)> fn);
    ZyrStageClock* clock() const;
    QString tag() const;

    const ZyrStakeStageKind& m_kind;
    ZyrStakeStageAccess m_access;
    bool m_polling = false;
    bool m_reportedNoQueueHash = false;
    quint64 m_pollSeq = 0;
    quint64 m_checkSeq = 0;
    quint64 m_answeredCheck = 0;
    qint64 m_ledgerDeadline = 0;
    qint64 m_queueDeadline = 0;
};

// Delegates the registration's stake ("stakeValue" of "stakeWalletName") to its node
// ("nodeAddress", "certName", "network"); runs at the launch stage SENDING_STAKE.
class ZyrStakeDelegate : public ZyrStakeStage {
    Q_OBJECT
public:
    explicit ZyrStakeDelegate(QObject* parent = nullptr);
    void stakeDelegate(const QMap<QString, QVariant>& data) { ZYR_ASSERT_MAIN_THREAD(); send(data); }
    // Used when the registration already holds "queueHash": follows it without sending.
    void tryCheckStakeDelegate(const QMap<QString, QVariant>& data) { ZYR_ASSERT_MAIN_THREAD(); resume(data); }

protected:
    QVariantMap transactionParams(const QString& amount) const override;
};

// Invalidates the delegation "stakeHash" of the registration; runs at the launch stage
// BACK_STAKE. Its hashes are "stakeInavalidateHash" and "queueInvalidateHash", and a failed
// ledger answer keeps both in the registration.
class ZyrSrvStakeInvalidateStage : public ZyrStakeStage {
    Q_OBJECT
public:
    explicit ZyrSrvStakeInvalidateStage(QObject* parent = nullptr);
    void stakeInvalidate(const QMap<QString, QVariant>& data) { ZYR_ASSERT_MAIN_THREAD(); send(data); }
    // Used when the registration already holds "queueInvalidateHash".
    void checkStakeInvalidate(const QMap<QString, QVariant>& data) { ZYR_ASSERT_MAIN_THREAD(); resume(data); }

protected:
    QVariantMap transactionParams(const QString& amount) const override;
    bool readyToSend(int* code, QString* message) const override;
};
