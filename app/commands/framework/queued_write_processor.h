// QueuedWriteProcessor: carries one write request whose command goes through the per-wallet
// transaction queue. prepare() completes the request from the data managers' caches (wallet
// name and address on the network, signing, fee in mivanto, network fee and its address,
// native ticker, node and data path) before the user sees it, so the queue receives exactly
// what was approved; execute() hands it to the queue chooser, whose one reply goes to the
// caller. An enrichment failure ends the processor with its code (2 to 7).
//
// The wallet the operation finally uses is checked against the session's wallet rights after
// enrichment (a dApp that names only an address is checked on the wallet holding it), and an
// address given together with a wallet must be that wallet's address on the network.
//
// Life as the other processors: owned by its maker until executed or handed to the approval
// bridge, then it ends itself (finished(), deleteLater) after its reply or its error. A
// failed prepare has already ended it. Main thread only.
#pragma once

#include "app/commands/framework/operation_processor.h"
#include "app/core/zyr_thread_checks.h"
#include "app/commands/framework/ports.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

namespace CommandExecution {

class ICommandDescriptor;
struct CommandRequest;

// The caches the enrichment reads: the networks manager's list, the wallets manager's table
// and the fee manager's records. ready() is false while the managers are not configured.
class ZyrEnrichmentSource {
public:
    struct Wallet {
        bool known = false;
        QString path;
        bool isNodeWallet = false;
        bool locked = false;  // protected and not unlocked: its key cannot sign
        QMap<QString, QString> addresses;  // by network
    };
    struct Fee {
        QMap<QString, QString> networkFee;    // "fee_mivanto", "fee_addr"
        QMap<QString, QString> validatorFee;  // "median_fee_mivanto", "fee_ticker"
    };

    virtual ~ZyrEnrichmentSource();
    virtual bool ready() const = 0;
    virtual QStringList networks() const = 0;
    virtual Wallet wallet(const QString& name) const = 0;
    // The first wallet, in name order, with that address on some network; empty when none.
    virtual QString walletNameByAddress(const QString& address) const = 0;
    virtual Fee fee(const QString& network) const = 0;

    // Makes the source over a data manager. Installed once at start-up; without one, or when
    // it gives none, preparation fails with "Wallet data is not available".
    using Factory = std::function<std::unique_ptr<ZyrEnrichmentSource>(ZyrManagerProvider*)>;
    static void setFactory(Factory factory);
    static std::unique_ptr<ZyrEnrichmentSource> create(ZyrManagerProvider* dataManager);
};

class QueuedWriteProcessor : public QObject, public IOperationProcessor {
    Q_OBJECT
public:
    static constexpr int kWalletAddressEmpty = 2;
    static constexpr int kNetworkEmpty = 3;
    static constexpr int kNetworkNotFound = 4;
    static constexpr int kWalletNotFound = 5;
    static constexpr int kWalletAddressNotFound = 6;
    static constexpr int kFeeNotFound = 7;
    static constexpr int kWalletLocked = 8;  // a locked wallet named without its address
    static constexpr int kWalletNotAllowed = -32602;
    static constexpr int kCancelled = -32001;
    static constexpr int kNotPrepared = -32603;

    QueuedWriteProcessor(const CommandRequest& request, const ICommandDescriptor* descriptor,
                         const NodeConfig& nodeConfig, QObject* parent = nullptr);
    ~QueuedWriteProcessor() override;

    QString commandName() const override { ZYR_ASSERT_MAIN_THREAD(); return m_commandName; }
    OperationType operationType() const override { ZYR_ASSERT_MAIN_THREAD(); return OperationType::WriteQueued; }
    QString displayName() const override;
    QVariantMap userParams() const override { ZYR_ASSERT_MAIN_THREAD(); return m_userParams; }
    QVariantMap effectiveParams() const override;
    const OperationContext& operationContext() const override { ZYR_ASSERT_MAIN_THREAD(); return m_context; }
    IExecutionSession* session() const override { ZYR_ASSERT_MAIN_THREAD(); return m_session; }
    bool prepare(ZyrManagerProvider* dataManager) override;
    bool isReady() const override { ZYR_ASSERT_MAIN_THREAD(); return m_ready; }
    QString lastError() const override { ZYR_ASSERT_MAIN_THREAD(); return m_lastError; }
    void execute(Completion completion) override;
    void cancel(const QString& reason) override;
    void handleUserConfirmation(bool approved) override;
    QVariantMap uiDisplayData() const override;
    QObject* asQObject() override { ZYR_ASSERT_MAIN_THREAD(); return this; }
    QString approvalNotice() const override { ZYR_ASSERT_MAIN_THREAD(); return m_notice; }
    bool approvalBlocked() const override { ZYR_ASSERT_MAIN_THREAD(); return m_blocked; }
    bool awaitsApproval() const override { ZYR_ASSERT_MAIN_THREAD(); return !m_executing && !m_ended; }

signals:
    void finished();
    // What the approval shows changed while it waits (a new network fee, the wallet locked or
    // unlocked): it is shown again and a Confirm given before is not taken.
    void approvalChanged();

private:
    bool enrichWalletData(const ZyrEnrichmentSource& source);
    bool enrichFeeData(const ZyrEnrichmentSource& source);
    void sendToQueue(Completion completion);
    // While the approval waits: the fee record and the wallet's lock read again; true when
    // what the approval must show changed (the context then holds the new figures).
    bool takeNewFees();
    bool takeLockState();
    void recheck();
    bool fail(int code, const QString& message);  // finishWithError; always false
    void finishWithError(int code, const QString& message);
    void end();

    QString m_requestedCommandName;
    QString m_commandName;
    QVariantMap m_userParams;
    IExecutionSession* m_session = nullptr;
    const ICommandDescriptor* m_descriptor = nullptr;
    NodeConfig m_nodeConfig;
    OperationContext m_context;
    std::function<void(const ZyrJsonValue&)> m_onSuccess;
    std::function<void(int, const QString&)> m_onError;
    bool m_ready = false;
    bool m_ended = false;
    QString m_lastError;
    ZyrEnrichmentSource::Wallet m_wallet;
    Completion m_completion;
    QPointer<ZyrManagerProvider> m_dataManager;
    QString m_feeNotice;   // the network fee changed since the approval was first shown
    QString m_notice;      // what the approval says above its rows
    bool m_blocked = false;  // Confirm cannot go on (the wallet is locked)
    bool m_executing = false;
};

}  // namespace CommandExecution
