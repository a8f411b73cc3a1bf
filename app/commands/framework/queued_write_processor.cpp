// Queued write processor; see queued_write_processor.h.
#include "app/commands/framework/queued_write_processor.h"

#include "app/core/zyr_thread_checks.h"
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/framework/zyr_queue_transaction_chooser.h"
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "app/json/coin.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

namespace CommandExecution {

namespace {

// Carries a queued write from request to queue answer. prepare() completes the parameters and
// context from an enrichment source, then watches the data provider for fee and lock changes while
// the approval waits. A Confirm reads the fees again and either shows the approval anew or goes on
// through execute() to the transaction queue. Success, failure and cancel all meet in end(), and
// m_ended keeps a second outcome from being reported. m_context.effectiveParams is the one
// parameter map that the steps read and complete.
const char kTag[] = "[QueuedWriteProcessor]";

// The factory lives in a function-local static, so it is built on first use and setFactory may be
// called at any point of startup.
ZyrEnrichmentSource::Factory& s_factory()
{
    static ZyrEnrichmentSource::Factory factory;
    return factory;
}

// The interface's text for `text`, marked with QT_TRANSLATE_NOOP in this context so the
// catalogues collect it.
QString s_tr(const char* text)
{
    return QCoreApplication::translate("QueuedWriteProcessor", text);
}

QString s_mivanto(const QString& text)
{
    return QString::fromStdString(Zyr::Coin(text.toStdString()).toMivantoString());
}

// A missing key and an empty value give the same empty text, so callers treat both as "not given".
QString s_param(const CommandExecution::ParamMap& params, const char* key)
{
    const auto it = params.find(key);
    return it == params.end() ? QString() : QString::fromStdString(it->second);
}

}  // namespace

ZyrEnrichmentSource::~ZyrEnrichmentSource() = default;

void ZyrEnrichmentSource::setFactory(Factory factory)
{
    s_factory() = std::move(factory);
}

std::unique_ptr<ZyrEnrichmentSource> ZyrEnrichmentSource::create(ZyrManagerProvider* dataManager)
{
    // Without an installed factory the result is null, which prepare() reports as missing wallet
    // data and the later rechecks must test for.
    return s_factory() ? s_factory()(dataManager) : nullptr;
}

// Two names are kept: m_requestedCommandName serves the log, while m_commandName (the worker's
// name when there is a descriptor) selects the formatter and the queued command. A null descriptor
// is accepted and makes both the same.
QueuedWriteProcessor::QueuedWriteProcessor(const CommandRequest& request, const ICommandDescriptor* descriptor,
                                           const NodeConfig& nodeConfig, QObject* parent)
    : QObject(parent),
      m_requestedCommandName(request.commandName),
      m_commandName(descriptor ? QString::fromStdString(descriptor->workerClassName()) : request.commandName),
      m_userParams(request.params),
      m_session(request.session),
      m_descriptor(descriptor),
      m_nodeConfig(nodeConfig),
      m_onSuccess(request.onSuccess),
      m_onError(request.onError)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The context names the command that runs (the descriptor's), not the requested name.
    m_context = makeOperationContext(request, m_commandName, nodeConfig.nodeUrl, nodeConfig.nodeMode);
    qInfo() << kTag << "Created for:" << m_requestedCommandName;
}

QueuedWriteProcessor::~QueuedWriteProcessor()
{
    qDebug() << kTag << "Destroyed:" << m_requestedCommandName;
}

QString QueuedWriteProcessor::displayName() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return processorDisplayName(m_descriptor, m_commandName);
}

// Converted from the context on each call: before prepare() these are the caller's parameters,
// afterwards they also hold the wallet, address and fee that were filled in.
QVariantMap QueuedWriteProcessor::effectiveParams() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return Zyr::toVariantMap(m_context.effectiveParams);
}

// Formatted anew on each call, so asking again after approvalChanged() uses the context with the
// new fee.
QVariantMap QueuedWriteProcessor::uiDisplayData() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return ZyrUIFormatterFactory::instance()->format(m_commandName, m_context);
}

// False means the processor has already reported the error and ended itself; the caller must
// neither execute nor delete it. A repeated call after success returns at once, which also keeps
// the signal connections below from being made twice.
bool QueuedWriteProcessor::prepare(ZyrManagerProvider* dataManager)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_ready)
        return true;
    qInfo() << kTag << "Preparing (enriching):" << m_requestedCommandName;
    const std::unique_ptr<ZyrEnrichmentSource> source = ZyrEnrichmentSource::create(dataManager);
    if (!dataManager || !source || !source->ready())
        return fail(kWalletNotFound, s_tr(QT_TRANSLATE_NOOP("QueuedWriteProcessor", "Wallet data is not available")));
    // The order counts: the wallet step checks the network that the fee step looks up, and a
    // failed wallet step skips the fee step, so one error is reported.
    if (!enrichWalletData(*source) || !enrichFeeData(*source))
        return false;
    // The provider's configuration only fills gaps; an address or mode set by the constructor
    // stays.
    if (m_context.nodeUrl.empty())
        m_context.nodeUrl = dataManager->nodeConfig().nodeUrl.toStdString();
    if (m_context.nodeMode.empty())
        m_context.nodeMode = dataManager->nodeConfig().nodeMode.toStdString();
    if (m_context.dataPath.empty())
        m_context.dataPath = dataManager->getDataPath().toStdString();
    // Set before the connections and the fee request, because recheck() ignores signals while the
    // processor is not ready.
    m_ready = true;
    // While the approval waits the node's fees are read once more out of turn, and a change
    // of them or of the wallet's lock is shown before anything is signed.
    m_dataManager = dataManager;
    // The provider signals for any network; only this operation's network matters here.
    connect(dataManager, &ZyrManagerProvider::feeChanged, this, [this](const QString& network) {
        if (network == s_param(m_context.effectiveParams, "network"))
            recheck();
    });
    connect(dataManager, &ZyrManagerProvider::walletListChanged, this, &QueuedWriteProcessor::recheck);
    connect(dataManager, &ZyrManagerProvider::walletInfoChanged, this, &QueuedWriteProcessor::recheck);
    (void)takeLockState();
    // Asked after connecting, so that a feeChanged caused by this request reaches recheck().
    dataManager->askFeeNow(s_param(m_context.effectiveParams, "network"));
    qInfo() << kTag << "Enrichment complete:" << "walletAddress=" << QString::fromStdString(m_context.walletAddress)
            << "fee=" << s_param(m_context.effectiveParams, "fee");
    return true;
}

// Accepts a wallet name, an address or both, and leaves both in the parameters. With only "wallet"
// the address is looked up for the network; with only "wallet_address" the name is. All paths then
// pass the same checks of existence, ownership and access before the context is filled.
bool QueuedWriteProcessor::enrichWalletData(const ZyrEnrichmentSource& source)
{
    // The parameters are the operation's map from here to the queue and the command: read
    // and completed in place (the queue stores and the confirmation reads this same map).
    CommandExecution::ParamMap& params = m_context.effectiveParams;
    const auto text = [&params](const char* key) { return s_param(params, key); };
    const QString network = text("network");
    if (network.isEmpty())
        return fail(kNetworkEmpty, s_tr(QT_TRANSLATE_NOOP("QueuedWriteProcessor", "Network is empty")));
    if (!source.networks().contains(network))
        return fail(kNetworkNotFound, s_tr(QT_TRANSLATE_NOOP("QueuedWriteProcessor", "Network %1 not found")).arg(network));

    QString address = text("wallet_address");
    QString name = text("wallet");
    if (address.isEmpty() && name.isEmpty())
        return fail(kWalletAddressEmpty, s_tr(QT_TRANSLATE_NOOP("QueuedWriteProcessor", "Wallet address is empty")));
    if (address.isEmpty()) {
        const ZyrEnrichmentSource::Wallet named = source.wallet(name);
        address = named.addresses.value(network);
        // A locked wallet keeps no addresses: said as the lock, with how to lift it, not as
        // an address the wallet lacks.
        if (address.isEmpty() && named.known && named.locked && !named.isNodeWallet)
            return fail(kWalletLocked, s_tr(QT_TRANSLATE_NOOP("QueuedWriteProcessor",
                                                              "The wallet %1 is locked: its key cannot sign. Unlock it "
                                                              "with its password (Wallet, then Unlock), then ask again."))
                                           .arg(name));
        if (address.isEmpty())
            return fail(kWalletAddressNotFound, s_tr(QT_TRANSLATE_NOOP("QueuedWriteProcessor", "Wallet address not found")));
        // Written back into the shared map, so the queue and the confirmation see the address
        // although the caller gave only a name.
        params["wallet_address"] = address.toStdString();
    } else if (name.isEmpty()) {
        name = source.walletNameByAddress(address);
        if (name.isEmpty())
            return fail(kWalletNotFound, s_tr(QT_TRANSLATE_NOOP("QueuedWriteProcessor", "Wallet not found for address")));
        // takeLockState() later finds the wallet by this entry; without it an operation given by
        // address could not be checked for a lock.
        params["wallet"] = name.toStdString();
    }
    // Read by the final name, whichever way it was found, so the checks below cover all three
    // forms of input.
    m_wallet = source.wallet(name);
    if (!m_wallet.known)
        return fail(kWalletNotFound, s_tr(QT_TRANSLATE_NOOP("QueuedWriteProcessor", "Wallet %1 not found")).arg(name));
    // Both given: the address must be the named wallet's, or the operation would spend from
    // one wallet while the rights and the approval name another.
    if (m_wallet.addresses.value(network) != address)
        return fail(kWalletAddressNotFound, s_tr(QT_TRANSLATE_NOOP("QueuedWriteProcessor", "Address %1 does not belong to wallet %2")).arg(address, name));
    // The dispatcher checked the right on the wallet the caller named, if any; the wallet the
    // operation spends from is known only now.
    if (m_session && !m_session->canAccessWallet(name.toStdString()))
        return fail(kWalletNotAllowed, s_tr(QT_TRANSLATE_NOOP("QueuedWriteProcessor", "Access to wallet %1 is not allowed")).arg(name));

    m_context.walletAddress = address.toStdString();
    // A node wallet needs no signature here and gets no wallet path; any other wallet is marked
    // for signing and its path is passed on.
    m_context.needsSign = !m_wallet.isNodeWallet;
    if (!m_wallet.isNodeWallet)
        m_context.walletPath = m_wallet.path.toStdString();
    return true;
}

// Settles the "fee" parameter and copies the network fee, its address and the ticker into the
// context. Only a missing validator fee fails; an absent network fee leaves feeNet empty.
bool QueuedWriteProcessor::enrichFeeData(const ZyrEnrichmentSource& source)
{
    CommandExecution::ParamMap& params = m_context.effectiveParams;
    const auto text = [&params](const char* key) { return s_param(params, key); };
    const ZyrEnrichmentSource::Fee record = source.fee(text("network"));
    QString fee = text("fee");
    if (!fee.isEmpty()) {
        // A fee given by the caller is converted, whereas the recorded median is taken as it
        // stands because it is already in mivanto.
        fee = s_mivanto(fee);
    } else {
        fee = record.validatorFee.value(QStringLiteral("median_fee_mivanto"));
        if (fee.isEmpty())
            return fail(kFeeNotFound, s_tr(QT_TRANSLATE_NOOP("QueuedWriteProcessor", "Fee not found")));
        // Only a recorded median of zero gets the 0.05 substitute, converted like a caller's fee;
        // a zero the caller gave does not pass through here.
        if (fee == QLatin1String("0") || fee == QLatin1String("0.0"))
            fee = s_mivanto(QStringLiteral("0.05"));
    }
    params["fee"] = fee.toStdString();
    m_context.feeNet = record.networkFee.value(QStringLiteral("fee_mivanto")).toStdString();
    m_context.feeNetAddr = record.networkFee.value(QStringLiteral("fee_addr")).toStdString();
    m_context.nativeTicker = record.validatorFee.value(QStringLiteral("fee_ticker")).toStdString();
    return true;
}

// Returns true only when the network fee differs from the one in the context, and then makes the
// new one current. The validator fee in "fee" is not touched.
bool QueuedWriteProcessor::takeNewFees()
{
    const std::unique_ptr<ZyrEnrichmentSource> source = ZyrEnrichmentSource::create(m_dataManager.data());
    if (!source || !source->ready())
        return false;
    const ZyrEnrichmentSource::Fee record = source->fee(s_param(m_context.effectiveParams, "network"));
    const QString fresh = record.networkFee.value(QStringLiteral("fee_mivanto"));
    // A record without a network fee tells nothing new; the composition checks the node's.
    if (fresh.isEmpty() || Zyr::Coin(fresh.toStdString()) == Zyr::Coin(m_context.feeNet))
        return false;
    const QString ticker = QString::fromStdString(m_context.nativeTicker);
    const auto coins = [](const std::string& mivanto) {
        return QString::fromStdString(Zyr::Coin(mivanto).toCoinsString());
    };
    // The old fee must be put into words before feeNet is overwritten; an empty one is shown as 0.
    const QString before = m_context.feeNet.empty() ? QStringLiteral("0") : coins(m_context.feeNet);
    // The new fee becomes the basis of comparison. If it went from 10 to 12, the first Confirm is
    // returned with the notice, and the next finds 12 equal to 12 and can go on.
    m_context.feeNet = fresh.toStdString();
    m_context.feeNetAddr = record.networkFee.value(QStringLiteral("fee_addr")).toStdString();
    m_feeNotice = s_tr(QT_TRANSLATE_NOOP("QueuedWriteProcessor",
                                         "The node's network fee changed from %1 to %2 %3 after the form read it. "
                                         "Nothing is signed yet: check the new fee, then confirm again."))
                      .arg(before, coins(m_context.feeNet), ticker);
    qInfo() << kTag << "Network fee changed while awaiting approval:" << m_requestedCommandName;
    return true;
}

// Rebuilds the notice and the blocked flag from the wallet's present state, and tells whether
// either differs from before. It must run after takeNewFees(), whose text in m_feeNotice it joins
// in.
bool QueuedWriteProcessor::takeLockState()
{
    bool locked = false;
    if (const std::unique_ptr<ZyrEnrichmentSource> source = ZyrEnrichmentSource::create(m_dataManager.data());
        source && source->ready()) {
        const ZyrEnrichmentSource::Wallet wallet = source->wallet(s_param(m_context.effectiveParams, "wallet"));
        // A node wallet never blocks the approval, since this operation does not sign with a
        // wallet key for it.
        locked = wallet.known && wallet.locked && !wallet.isNodeWallet;
    }
    const QString name = s_param(m_context.effectiveParams, "wallet");
    const QString lockNotice =
        locked ? s_tr(QT_TRANSLATE_NOOP("QueuedWriteProcessor",
                                        "The wallet %1 is locked: its key cannot sign. Unlock it with its password "
                                        "(Wallet, then Unlock) and this approval can be confirmed."))
                     .arg(name)
               : QString();
    // Either notice stands alone; when both exist the fee text comes first and the lock text
    // follows on a new line.
    const QString notice = m_feeNotice.isEmpty() ? lockNotice
                           : lockNotice.isEmpty() ? m_feeNotice
                                                  : m_feeNotice + QLatin1Char('\n') + lockNotice;
    // Wallet signals arrive for other wallets too; comparing with the last state keeps those from
    // refreshing the approval.
    const bool changed = notice != m_notice || locked != m_blocked;
    m_notice = notice;
    m_blocked = locked;
    return changed;
}

void QueuedWriteProcessor::recheck()
{
    ZYR_ASSERT_MAIN_THREAD();
    // While a Confirm is being worked on, the fee answer may itself raise feeChanged; the
    // confirmation's own check handles that change, so it is left alone here.
    if (!m_ready || m_ended || m_executing)
        return;
    const bool fees = takeNewFees();
    // takeLockState() stands on the left so that it runs even when the fee changed; the other way
    // round, the short circuit would leave the new fee text out of m_notice.
    if (takeLockState() || fees)
        emit approvalChanged();
}

// Without a successful prepare() only the completion hears of it: the request's callbacks are not
// called and the processor does not end. After the end the call does nothing.
void QueuedWriteProcessor::execute(Completion completion)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_ready) {
        m_lastError = QStringLiteral("Operation not prepared");
        if (completion)
            completion(ExecutionResult{false, ZyrJsonValue(), kNotPrepared, m_lastError});
        return;
    }
    if (m_ended)
        return;
    qInfo() << kTag << "Executing (sending to queue):" << m_requestedCommandName;
    // Kept as a member too, so that a cancel while the queue is working can still report to it.
    m_completion = completion;
    sendToQueue(std::move(completion));
}

void QueuedWriteProcessor::sendToQueue(Completion completion)
{
    // The answer may come after the processor is gone, so the callback holds a guarded pointer and
    // its own copies of the completion and the name for the log.
    QPointer<QueuedWriteProcessor> self(this);
    auto reply = [self, completion, requested = m_requestedCommandName](const ZyrJsonValue& answer) {
        if (!self) {
            qCritical() << kTag << "CALLBACK_LOST processor deleted before callback," << "command:" << requested
                        << "(onSuccess will NOT be called - response lost!)";
            return;
        }
        // A cancel has already reported an outcome, so an answer arriving later is dropped.
        if (self->m_ended)
            return;
        qInfo() << kTag << "Queue response received:" << requested;
        // The request hears first, then the completion, and end() comes last because it announces
        // the finish and schedules deletion.
        if (self->m_onSuccess)
            self->m_onSuccess(answer);
        if (completion)
            completion(ExecutionResult{true, answer, 0, QString()});
        self->end();
    };
    ZyrQueueTransactionChooser::sendTxWithContext(m_commandName, m_context, reply);
}

// Always returns false, so a preparation step can report, end the processor and leave in one
// return statement.
bool QueuedWriteProcessor::fail(int code, const QString& message)
{
    m_lastError = message;
    finishWithError(code, message);
    return false;
}

void QueuedWriteProcessor::finishWithError(int code, const QString& message)
{
    if (m_ended)
        return;
    qWarning() << kTag << "Error:" << code << message;
    // Exactly one request callback is used: the error callback if present, otherwise the success
    // callback with an error object.
    if (m_onError) {
        m_onError(code, message);
    } else if (m_onSuccess) {
        m_onSuccess(processorErrorAnswer(code, message));
    }
    // Empty until execute() stores one, so a failure during preparation reaches the request's
    // callbacks only.
    if (m_completion)
        m_completion(ExecutionResult{false, ZyrJsonValue(), code, message});
    end();
}

// Works before approval and while the queue's answer is awaited. An empty reason gets a general
// text; once the processor has ended, no second report is made.
void QueuedWriteProcessor::cancel(const QString& reason)
{
    ZYR_ASSERT_MAIN_THREAD();
    qInfo() << kTag << "Cancelled:" << m_requestedCommandName << "reason:" << reason;
    m_lastError = reason.isEmpty() ? s_tr(QT_TRANSLATE_NOOP("QueuedWriteProcessor", "Transaction cancelled")) : reason;
    finishWithError(kCancelled, m_lastError);
}

void QueuedWriteProcessor::handleUserConfirmation(bool approved)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (approved) {
        // A second Confirm while the first is waiting for fees or already running is ignored, so
        // the command is not queued twice.
        if (m_executing)
            return;
        // What the user saw is what is signed: the node's fees are read once more first, and
        // a fee or lock that changed since is shown again with this Confirm not taken.
        m_executing = true;
        QPointer<QueuedWriteProcessor> self(this);
        // May run at once or after the node answers. By then the processor may be deleted or
        // cancelled, hence the check before any member is used.
        const auto go = [self]() {
            if (!self || self->m_ended)
                return;
            const bool fees = self->takeNewFees();
            // A standing lock refuses each Confirm even when nothing has changed, because
            // m_blocked is tested by itself. As in recheck(), takeLockState() comes first so that
            // it is not skipped.
            if (self->takeLockState() || fees || self->m_blocked) {
                qInfo() << kTag << "Approval shown again before signing:" << self->m_requestedCommandName;
                // Cleared before the signal, so that a new Confirm is accepted and recheck() works
                // again.
                self->m_executing = false;
                emit self->approvalChanged();
                return;
            }
            qInfo() << kTag << "User approved:" << self->m_requestedCommandName;
            // m_executing stays true from here on, which keeps further Confirms and rechecks out
            // while the queue works.
            self->execute(self->m_completion);
        };
        if (m_dataManager)
            m_dataManager->askFeeNow(s_param(m_context.effectiveParams, "network"), go);
        else
            go();
    } else {
        cancel(s_tr(QT_TRANSLATE_NOOP("QueuedWriteProcessor", "You cancelled the transaction")));
    }
}

// m_ended is set before the signal, so a listener that calls cancel() from finished() causes no
// second report. Deletion is deferred because callers up the stack, such as prepare() after a
// failed step, are still running in this object.
void QueuedWriteProcessor::end()
{
    m_ended = true;
    emit finished();
    deleteLater();
}

}  // namespace CommandExecution
