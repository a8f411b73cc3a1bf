// Transaction-queue commands; see zyr_queue_commands.h.
#include "app/commands/staking/zyr_queue_commands.h"

#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/ports.h"
#include "app/commands/framework/zyr_base_manager_command.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"

#include <QVariantMap>

namespace {

using Queue = ZyrTransactionQueueController;

// A missing key gives an invalid QVariant, whose text is empty, so absent and empty parameters
// look the same to callers. A number is turned into its decimal text.
std::string textParam(const QVariantMap& map, const char* key)
{
    return map.value(QString::fromLatin1(key)).toString().toStdString();
}

bool fromMempool(const CommandExecution::OperationContext& op)
{
    // rfind with position 0 tests only the start of the text, so it is a prefix check:
    // "mempool_ab" matches, "x_mempool_ab" does not.
    return op.isExternal || op.queueHash.rfind("mempool_", 0) == 0;
}

// The members the list adds to (or replaces in) a formatter's row.
void addOperationMembers(ZyrJsonObject& row, const CommandExecution::OperationContext& op)
{
    row.insert("queueHash", op.queueHash);
    row.insert("command", op.commandName);
    row.insert("createdAt", static_cast<long long>(op.createdAt));
    row.insert("isFromMempool", fromMempool(op));
    // This is independent of "isFromMempool": it tells whether the operation has a transaction
    // hash, while the other tells where the operation came from. An operation may have one true
    // and the other false.
    row.insert("inMempool", !op.txHash.empty());
}

// The first operation with `queueHash`, or -1.
int positionOf(const QList<Queue::QueuedOperation>& ops, const std::string& queueHash)
{
    // The index found is also the operation's place in the queue, counted from 0. If a hash
    // occurred twice, the one nearer the front would be taken.
    for (qsizetype i = 0; i < ops.size(); ++i)
        if (ops.at(i).queueHash == queueHash)
            return static_cast<int>(i);
    return -1;
}

// Whether the caller may read the queue of `address`. The queue holds the user's own pending
// operations: a dApp's session reads only that of an address one of its wallets has on one of
// its networks (an address the wallet table does not list is none of them).
bool mayReadQueueOf(const CommandExecution::IExecutionSession* session, const std::string& address)
{
    // Without a session, or with both of its lists empty, no limit applies here. One non-empty
    // list is enough to require the wallet search below. The null test must come first, as the
    // session is dereferenced right after it.
    if (!session || (session->allowedWallets().empty() && session->allowedNetworks().empty()))
        return true;
    ZyrManagerProvider* provider = ZyrBaseManagerCommand::getManagerProvider();
    // The shared pointer keeps this table alive for the whole loop, even if the provider switches
    // to another one meanwhile. With no provider, no table or an empty address the answer is no,
    // since ownership cannot be shown.
    const std::shared_ptr<const ZyrWalletTable> table = provider ? provider->walletTable().table : nullptr;
    if (!table || address.empty())
        return false;
    const QString wanted = QString::fromStdString(address);
    for (const CommonWallet::WalletInfo& wallet : *table) {
        if (!session->canAccessWallet(wallet.walletName.toStdString()))
            continue;
        // Wallet and network must both be allowed for the same entry. If the address belongs to an
        // allowed wallet but only on network A, and the session may use only network B, this entry
        // does not match and the search goes on.
        for (auto it = wallet.networks.cbegin(); it != wallet.networks.cend(); ++it)
            if (it->address == wanted && session->canAccessNetwork(it.key().toStdString()))
                return true;
    }
    return false;
}

// Failures carry a "result" next to "error". The caller passes an empty value of the type it
// returns on success, an array for the list and an object for the info, so readers of "result"
// meet the same type either way.
ZyrJsonObject failure(const std::string& error, ZyrJsonValue result)
{
    ZyrJsonObject o;
    o.insert("error", error);
    o.insert("result", std::move(result));
    return o;
}

}  // namespace

ZyrJsonValue ZyrGetQueueListCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string wallet = textParam(Zyr::toQVariantMap(params), "wallet_address");
    if (wallet.empty())
        return failure("The walletAddr parameter is not specified.", ZyrJsonArray());
    // The check comes before the queue is touched, so a refused session learns nothing about its
    // contents.
    if (!mayReadQueueOf(m_session, wallet))
        return failure("Access to this wallet is not allowed.", ZyrJsonArray());
    Queue* queue = Queue::getTransactionController();
    const QString address = QString::fromStdString(wallet);
    const ZyrJsonArray formatted = queue->getHistoryInfo(address);
    const QList<Queue::QueuedOperation> ops = queue->operations(address);

    // The two reads are apart: the queue may have changed in between, so the operations
    // decide how many rows there are.
    ZyrJsonArray rows;
    for (qsizetype i = 0; i < ops.size(); ++i) {
        const Queue::QueuedOperation& op = ops.at(i);
        ZyrJsonObject row;
        // Rows are paired by index. With three operations and two formatted rows, the third row is
        // built here with position 2, and with "UNKNOWN" and "Queued" if it has no hash. With two
        // operations and three formatted rows, the last formatted row is dropped.
        if (i < formatted.size()) {
            row = formatted.at(static_cast<int>(i)).toObject();
        } else {
            row.insert("queue_position", static_cast<int>(i));
            row.insert("tx_hash", op.txHash.empty() ? std::string("UNKNOWN") : op.txHash);
            row.insert("status", op.txHash.empty() ? "Queued" : "Pending");
        }
        // This runs last so that the operation's own values replace members of the same name in a
        // formatted row.
        addOperationMembers(row, op);
        rows.append(std::move(row));
    }
    ZyrJsonObject answer;
    answer.insert("result", std::move(rows));
    return answer;
}

ZyrJsonValue ZyrCheckQueueTransactionCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const QVariantMap map = Zyr::toQVariantMap(params);
    const std::string queueHash = textParam(map, "queueHash");
    const std::string wallet = textParam(map, "wallet_address");
    // Another's queue is told as holding nothing.
    const QList<Queue::QueuedOperation> ops = mayReadQueueOf(m_session, wallet)
                                                  ? Queue::getTransactionController()->operations(QString::fromStdString(wallet))
                                                  : QList<Queue::QueuedOperation>();
    // A refused session and an unknown hash both end with -1, so the two answers cannot be told
    // apart.
    const int position = positionOf(ops, queueHash);
    ZyrJsonObject result;
    // The state depends on the position alone: index 0 is "mempool", any later index "queue". The
    // transaction hash is not consulted, unlike in the info command below.
    result.insert("state", position < 0 ? "notFound" : position == 0 ? "mempool" : "queue");
    // The position must be tested before at(), because -1 is not a valid index.
    result.insert("txHash", position < 0 ? std::string() : ops.at(position).txHash);
    result.insert("queueHash", queueHash);
    result.insert("walletAddr", wallet);
    ZyrJsonObject answer;
    answer.insert("result", std::move(result));
    return answer;
}

ZyrJsonValue ZyrTransactionsInfoQueueCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const QVariantMap map = Zyr::toQVariantMap(params);
    const std::string queueHash = textParam(map, "queueHash");
    const std::string wallet = textParam(map, "wallet_address");
    // The two missing parameters get separate messages, with the queue hash checked first. Unlike
    // the check command, this one reports refused access as an error and not as "notFound".
    if (queueHash.empty())
        return failure("The queueHash parameter is not specified.", ZyrJsonObject());
    if (wallet.empty())
        return failure("The walletAddr parameter is not specified.", ZyrJsonObject());
    if (!mayReadQueueOf(m_session, wallet))
        return failure("Access to this wallet is not allowed.", ZyrJsonObject());

    Queue* queue = Queue::getTransactionController();
    const QString address = QString::fromStdString(wallet);
    ZyrJsonObject info;
    info.insert("queueHash", queueHash);
    info.insert("walletAddr", wallet);
    // The live queue is read before the removal history. In the opposite order, an operation
    // removed between the two reads could be missed by both and be reported as "notFound".
    const QList<Queue::QueuedOperation> ops = queue->operations(address);
    const int position = positionOf(ops, queueHash);
    if (position >= 0) {
        const Queue::QueuedOperation& op = ops.at(position);
        // "in_mempool" goes together with a "txHash" member; an operation still "in_queue" has no
        // such member at all, rather than an empty one.
        info.insert("status", op.txHash.empty() ? "in_queue" : "in_mempool");
        if (!op.txHash.empty())
            info.insert("txHash", op.txHash);
        info.insert("command", op.commandName);
        // The place is counted from 0, so the front operation reports 0.
        info.insert("placeQueue", position);
        info.insert("time", static_cast<long long>(op.createdAt));
    } else {
        // Removed operations hold their texts as QString, while queued ones use std::string; the
        // wanted hash is converted once, ahead of the loop.
        const QString hash = QString::fromStdString(queueHash);
        bool recorded = false;
        for (const Queue::RemovedOperation& r : queue->removedOperations(address)) {
            if (r.queueHash != hash)
                continue;
            info.insert("status", "removed");
            info.insert("command", r.commandName.toStdString());
            info.insert("time", static_cast<long long>(r.createdAt));
            info.insert("removedAt", static_cast<long long>(r.removedAt));
            // The code is taken from the stored reason in all cases. Only the word in "reason" is
            // replaced for a manual request, so both members still describe the same removal.
            info.insert("reasonCode", Queue::removalReasonToCode(r.reason));
            // A removal the user asked for (history screen or a dApp's approved request) is
            // told to dApps as "removed_by_user"; the record itself keeps its stored word.
            info.insert("reason", r.reason == Queue::RemovalReason::ManualRequest
                                      ? std::string("removed_by_user")
                                      : Queue::removalReasonToString(r.reason).toStdString());
            if (!r.txHash.isEmpty())
                info.insert("txHash", r.txHash.toStdString());
            recorded = true;
            // The first matching record is used and later ones with the same hash are ignored.
            break;
        }
        // Every removal is recorded, so a hash found nowhere was never queued here (or its
        // record has aged out of the history).
        if (!recorded)
            info.insert("status", "notFound");
    }
    ZyrJsonObject answer;
    answer.insert("result", std::move(info));
    return answer;
}

ZyrJsonValue ZyrRemoveTransactionsQueueCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    // Only these four keys are passed on, and only if the caller gave them, so the controller can
    // tell a missing key from an empty one. Other parameters are left out.
    QVariantMap request;
    for (const char* key : {"wallet_address", "queueHash", "type", "addParam"})
        if (params.contains(key))
            request.insert(QString::fromLatin1(key), Zyr::toQVariant(params.value(key)));
    // The controller's answer is returned unchanged, so its form, errors included, is decided
    // there.
    return Queue::getTransactionController()->tryRemoveTransactions(request);
}
