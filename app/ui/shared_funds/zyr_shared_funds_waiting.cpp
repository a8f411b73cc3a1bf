// The controller's half that keeps the withdrawals waiting for signatures in step with the
// node: which ones wait (from the list replies) and what they pay and who signed (from the
// mempool).
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_qt_json.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/shared_funds/zyr_shared_funds_controller.h"
#include "app/ui/shared_funds/zyr_shared_funds_replies.h"
#include "app/ui/shared_funds/zyr_shared_funds_waiting_operations_model.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_fee_manager.h"

#include <QDebug>
#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace {

using Op = ZyrSharedFundsWaitingOperationsModel::WaitingOperationItem;

const char* const kWaitingTag = "[WaitingOps]";

// Sets the timestamp and both display texts from one value so they cannot disagree. The texts use
// the time zone of the given value, so callers pass local time.
void s_stamp(Op& op, const QDateTime& at) {
    op.createdTimestamp = at;
    op.createdDate = at.toString(QStringLiteral("yyyy-MM-dd"));
    op.createdTime = at.toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace

// Makes the model match the hashes the node lists for one fund. With A and B in the model and B
// and C listed, A is removed, B is refreshed from the fund's record and C is created. An empty
// list removes all operations of the fund. Details from the mempool are not requested here.
void ZyrSharedFundsController::updateWaitingOperations(const QString& sharedFundHash, const QStringList& operationHashes) {
    const QString network = getNetworkForSharedFund(sharedFundHash);
    // A list of its own, so removing operations from the model does not disturb the loops over it.
    const QList<Op> existing = m_waitingModel->getOperationsForSharedFund(sharedFundHash);
    QSet<QString> existingHashes;
    for (const Op& op : existing) existingHashes.insert(op.operationHash);
    const QSet<QString> wanted(operationHashes.cbegin(), operationHashes.cend());
    for (const Op& op : existing) {
        if (wanted.contains(op.operationHash)) continue;
        m_waitingModel->removeOperation(op.operationHash);
        qDebug().noquote() << kWaitingTag << "Removed completed/stale operation:" << op.operationHash;
    }
    for (const QString& hash : operationHashes) {
        if (existingHashes.contains(hash))
            updateExistingOperation(sharedFundHash, hash);
        else
            createNewWaitingOperation(sharedFundHash, hash, network);
    }
    qDebug().noquote() << "[ZyrSharedFundsController] Updated waiting operations for" << sharedFundHash
                       << "count:" << operationHashes.size();
    emit pendingCountForSelectedChanged();
}

void ZyrSharedFundsController::createNewWaitingOperation(const QString& sharedFundHash, const QString& operationHash,
                                                         const QString& network) {
    Op op;
    op.operationHash = operationHash;
    op.operationType = QStringLiteral("take");
    op.parentSharedFundHash = sharedFundHash;
    op.network = network;
    op.operationData = {{QStringLiteral("amount"), QStringLiteral("0.00")},
                        {QStringLiteral("toAddr"), QStringLiteral("unknown")},
                        {QStringLiteral("token"), QStringLiteral("ZORB")}};
    for (const QString& owner : getOwnerHashesFromSharedFund(sharedFundHash)) op.votingStatus.insert(owner, false);
    op.votingStatusString = ZyrSharedFundsWaitingOperationsModel::votingText(op.votingStatus);
    op.requiredSignatures = getRequiredSignatures(sharedFundHash);
    // The moment the operation was first seen, used until the mempool gives the real creation
    // time.
    s_stamp(op, QDateTime::currentDateTime());
    m_waitingModel->addOperation(op);
}

// Rebuilds the votes around the fund's present owners while keeping the votes already recorded.
// With votes A yes, B no and owners now A and C, the result is A yes, C no and one signature.
// Amounts, outputs and the loaded mark stay untouched.
void ZyrSharedFundsController::updateExistingOperation(const QString& sharedFundHash, const QString& operationHash) {
    Op op = m_waitingModel->getOperationByHash(operationHash);
    // An empty hash in the returned record means the model has no such operation.
    if (op.operationHash.isEmpty()) return;
    QMap<QString, bool> votes;
    for (const QString& owner : getOwnerHashesFromSharedFund(sharedFundHash))
        votes.insert(owner, op.votingStatus.value(owner, false));
    op.votingStatus = votes;
    op.votingStatusString = ZyrSharedFundsWaitingOperationsModel::votingText(votes);
    op.currentSignatures = static_cast<int>(std::count(votes.cbegin(), votes.cend(), true));
    op.requiredSignatures = getRequiredSignatures(sharedFundHash);
    m_waitingModel->updateOperation(operationHash, op);
}

// Asks for the details of operations that have none yet and concern this user. An operation stays
// unloaded until a usable reply arrives, so a failed request is tried again on the next call.
void ZyrSharedFundsController::loadWaitingOperationDetailsForUser(const QString& userPublicKeyHash) {
    if (userPublicKeyHash.isEmpty()) return;
    for (int i = 0; i < m_waitingModel->size(); ++i) {
        const Op op = m_waitingModel->getItem(i);
        if (op.isLoad || op.operationHash.isEmpty()) continue;
        // An operation with no votes has no known owners yet, so it cannot be ruled out for this
        // user and is requested as well.
        if (!op.votingStatus.isEmpty() && !op.votingStatus.contains(userPublicKeyHash)) continue;
        requestOperationDetails(op.operationHash);
    }
    emit pendingCountForSelectedChanged();
}

// Unlike the bulk load, this also asks for an operation that is already loaded, which is how new
// signatures on it are picked up.
void ZyrSharedFundsController::refreshWaitingOperationDetails(const QString& operationHash) {
    requestOperationDetails(operationHash);
}

void ZyrSharedFundsController::requestOperationDetails(const QString& operationHash) {
    if (operationHash.isEmpty()) return;
    const Op op = m_waitingModel->getOperationByHash(operationHash);
    QString network = op.network;
    // The operation may have been created before its fund's network was known, so it is looked up
    // again now. With neither a network nor a parent fund, no request can be made.
    if (network.isEmpty()) {
        if (op.parentSharedFundHash.isEmpty()) return;
        network = getNetworkForSharedFund(op.parentSharedFundHash);
    }
    const QVariantMap params{{QStringLiteral("network"), network},
                             {QStringLiteral("tx_hash"), operationHash},
                             {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()}};
    ZyrCommandClient::run(QString(ZyrCommandName::kMempoolCheck), params, this,
                          [this, operationHash, network](const ZyrCommandResult& r) {
                              if (!r.ok || !r.data.isObject()) return;
                              // The command returns the inner object, while the reader expects the
                              // node's form with a "result" around it.
                              onMempoolCheckReceived(
                                  operationHash, network,
                                  QJsonObject{{QStringLiteral("result"), ZyrQtJson::toQt(*r.data.objectPtr())}});
                          });
}

void ZyrSharedFundsController::onMempoolCheckReceived(const QString& operationHash, const QString& network,
                                                      const QJsonObject& reply) {
    // Stays empty when no data manager is available; the reader then recognises fee outputs by
    // their subtype alone.
    QString feeAddress;
    if (ZyrDataManager* data = m_serviceController ? m_serviceController->getDataManager() : nullptr)
        feeAddress = data->getFee(network).networkFee.value(QStringLiteral("fee_addr"));
    QStringList signers;
    const QVariantMap details = ZyrSharedFundsReplies::readWaitingOperationDetails(reply, feeAddress, signers);
    // The reply showed no waiting withdrawal. The operation keeps its present data and is not
    // marked as loaded; removing it is left to updateWaitingOperations().
    if (details.isEmpty()) return;
    updateOperationWithDetails(operationHash, details, signers);
}

// The mempool's signers replace the recorded votes entirely, where updateExistingOperation()
// carries them over. The votes list the fund's owners only, each marked by whether its key hash is
// among the signers.
void ZyrSharedFundsController::updateOperationWithDetails(const QString& operationHash, const QVariantMap& details,
                                                          const QStringList& signers) {
    Op op = m_waitingModel->getOperationByHash(operationHash);
    if (op.operationHash.isEmpty()) return;
    QMap<QString, bool> votes;
    for (const QString& owner : getOwnerHashesFromSharedFund(op.parentSharedFundHash))
        votes.insert(owner, signers.contains(owner));
    op.operationData = details;
    if (details.contains(QStringLiteral("outputs"))) op.outputs = details.value(QStringLiteral("outputs")).toList();
    op.votingStatus = votes;
    op.votingStatusString = ZyrSharedFundsWaitingOperationsModel::votingText(votes);
    // Stops loadWaitingOperationDetailsForUser() from asking for this operation again.
    op.isLoad = true;
    // Each signer counts once: a key that signed twice is still one owner's signature.
    op.currentSignatures = static_cast<int>(QSet<QString>(signers.cbegin(), signers.cend()).size());
    if (details.contains(QStringLiteral("mempool_timestamp_ms"))) {
        // Converted to local time before stamping, since the date text depends on the zone: 23:30
        // UTC becomes 01:30 of the next day at UTC+2.
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(details.value(QStringLiteral("mempool_timestamp_ms")).toLongLong(),
                                                            Qt::UTC)
                                 .toLocalTime();
        s_stamp(op, at);
    }
    m_waitingModel->updateOperation(operationHash, op);
    emit pendingCountForSelectedChanged();
}

// The proxy takes the new filter before the signal goes out, so a listener that reads the pending
// count in response sees the filtered result. The two setters below keep the same order.
void ZyrSharedFundsController::setWaitingOperationsUserFilter(const QString& userPublicKeyHash) {
    m_waitingProxy->setUserPublicKeyHash(userPublicKeyHash);
    qDebug().noquote() << kWaitingTag << "Set user filter:" << userPublicKeyHash;
    emit pendingCountForSelectedChanged();
}

void ZyrSharedFundsController::setWaitingOperationsTxFilter(const QString& txHash) {
    m_waitingProxy->setTxHash(txHash);
    qDebug().noquote() << kWaitingTag << "Set tx filter:" << txHash;
    emit pendingCountForSelectedChanged();
}

void ZyrSharedFundsController::setWaitingOperationsShowOnlyUser(bool showOnly) {
    m_waitingProxy->setShowOnlyUserOperations(showOnly);
    qDebug().noquote() << kWaitingTag << "Show only user operations:" << (showOnly ? "true" : "false");
    emit pendingCountForSelectedChanged();
}
