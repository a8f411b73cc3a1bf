// History assembly of ZyrModuleTxExplorer: the list shown for a wallet, built from the
// history cache and the wallet's operations waiting in the transaction queue, and the older
// per-network survey whose replies trigger a rebuild.
#include "app/ui/transactions/zyr_module_tx_explorer.h"
#include "app/core/zyr_clock_now.h"

#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/json/json_document.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/transactions/zyr_history_proxy_model.h"
#include "app/ui/transactions/zyr_history_reply_reader.h"
#include "app/ui/transactions/zyr_tx_history_model.h"
#include "app/ui/wallet/zyr_data_manager.h"

#include <QDateTime>
#include <QDebug>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

const QString kPending = QStringLiteral("Pending");
const QString kQueued = QStringLiteral("Queued");
const QString kUnknownHash = QStringLiteral("UNKNOWN");

// The list's order: newest first by the time each row carries (a transfer's is when it was
// sent, whether it is queued, pending, failed or in the history), so a failure of today never
// stands below an older pending transfer. Within one second the queue's own order: pending
// rows, then queued ones by queue position, then the rest; rows still equal by their hashes.
int s_queueRank(const ZyrTxHistoryItem& row)
{
    return row.status == kPending ? 0 : row.status == kQueued ? 1 : 2;
}

bool s_before(const ZyrTxHistoryItem& a, const ZyrTxHistoryItem& b)
{
    if (a.date_to_secs != b.date_to_secs)
        return a.date_to_secs > b.date_to_secs;
    const int aRank = s_queueRank(a), bRank = s_queueRank(b);
    if (aRank != bRank)
        return aRank < bRank;
    if (aRank == 1 && a.queue_position != b.queue_position)
        return a.queue_position < b.queue_position;
    // The rest of one second in one order whatever order they came in: a rebuild and a fold
    // then show the same list, and no row's neighbours swap when its verdict comes.
    if (a.tx_hash != b.tx_hash)
        return a.tx_hash < b.tx_hash;
    if (a.queue_hash != b.queue_hash)
        return a.queue_hash < b.queue_hash;
    return a.network < b.network;
}

// The transaction hashes of the operations removed from the queue of any address of the
// wallet table (the queue keeps its removal records per address).
QSet<QString> s_removedHashes(const ZyrTransactionQueueController* queue, const ZyrWalletTable& table)
{
    QSet<QString> hashes;
    QSet<QString> seen;
    for (const CommonWallet::WalletInfo& wallet : table)
        for (const CommonWallet::WalletNetworkInfo& net : wallet.networks) {
            if (net.address.isEmpty() || seen.contains(net.address))
                continue;
            seen.insert(net.address);
            for (const ZyrTransactionQueueController::RemovedOperation& op : queue->removedOperations(net.address))
                if (!op.txHash.isEmpty())
                    hashes.insert(op.txHash);
        }
    return hashes;
}

// The hashes of operations that left the queue of the wallet's addresses other than by the
// node taking them (removed by the user, refused, timed out): no transfer of theirs follows.
QSet<QString> s_notSentHashes(const ZyrTransactionQueueController* queue, const QStringList& addresses)
{
    using Reason = ZyrTransactionQueueController::RemovalReason;
    QSet<QString> hashes;
    for (const QString& address : addresses)
        for (const ZyrTransactionQueueController::RemovedOperation& op : queue->removedOperations(address))
            if (!op.txHash.isEmpty() && op.reason != Reason::MempoolLeft && op.reason != Reason::LedgerCleanup)
                hashes.insert(op.txHash);
    return hashes;
}

// The status a history entry gets when its items did not tell its kind.
const QString kUntyped = QStringLiteral("Unknown");

} // namespace

QHash<QString, ZyrModuleTxExplorer::OwnTransfer> ZyrModuleTxExplorer::ownTransfers(const QString& walletName) const
{
    using Queue = ZyrTransactionQueueController;
    QHash<QString, OwnTransfer> own;
    ZyrWalletsManager* wallets = getWalletManager();
    const Queue* queue = Queue::existingController();
    if (!wallets || !queue)
        return own;
    for (const CommonWallet::WalletNetworkInfo& net : wallets->getWalletInfo(walletName).networks) {
        if (net.address.isEmpty())
            continue;
        // The records oldest first: a later record of the same hash stands.
        for (const Queue::RemovedOperation& op : queue->removedOperations(net.address)) {
            const bool taken = op.reason == Queue::RemovalReason::MempoolLeft ||
                               op.reason == Queue::RemovalReason::LedgerCleanup;
            if (!taken || op.txHash.isEmpty() || op.txHash == kUnknownHash || op.row.isEmpty())
                continue;
            ZyrJsonObject row = op.row;
            row.insert("queueHash", op.queueHash.toStdString());
            row.insert("walletAddress", net.address.toStdString());
            row.insert("tx_hash", op.txHash.toStdString());
            row.insert("status", kPending.toStdString());
            own.insert(op.txHash, OwnTransfer{ZyrTxHistoryItem::fromJson(row), net.address, op.createdAt,
                                              op.removedAt > 0 ? op.removedAt : op.createdAt, op.confirmed});
        }
        // Sent and still followed by the queue (only a head has a hash): its row as listed.
        const QList<Queue::QueuedOperation> queued = queue->operations(net.address);
        QHash<QString, qint64> sent;  // queue hash -> queued at
        for (const Queue::QueuedOperation& op : queued)
            if (!op.txHash.empty() && !op.isExternal)
                sent.insert(QString::fromStdString(op.queueHash), op.createdAt);
        if (sent.isEmpty())
            continue;
        const ZyrJsonArray rows = queue->getHistoryInfo(net.address);
        for (const ZyrJsonValue& value : rows.elements()) {
            ZyrTxHistoryItem item = ZyrTxHistoryItem::fromJson(value.toObject());
            if (item.tx_hash.isEmpty() || item.tx_hash == kUnknownHash || !sent.contains(item.queue_hash))
                continue;
            const QString hash = item.tx_hash;
            const qint64 madeAt = sent.value(item.queue_hash);
            own.insert(hash, OwnTransfer{std::move(item), net.address, madeAt, 0});
        }
    }
    return own;
}

bool ZyrModuleTxExplorer::historyReaches(const QString& address, qint64 secs) const
{
    const auto& cache = m_historyCacheManager->cache();
    const auto entry = cache.constFind(address);
    if (entry == cache.constEnd() || entry->isFullyLoaded || entry->transactions.isEmpty())
        return true;
    for (const ZyrTxHistoryItem& record : entry->transactions)
        if (record.date_to_secs <= secs)
            return true;
    return false;
}

void ZyrModuleTxExplorer::completeOwnTransfers(ZyrTxHistoryList& records, const QHash<QString, OwnTransfer>& own) const
{
    if (own.isEmpty())
        return;
    const auto none = [](const QString& coins) { return coins.isEmpty() || coins == QLatin1String("0.0"); };
    for (ZyrTxHistoryItem& record : records) {
        if (record.tx_hash.isEmpty() || !record.queue_hash.isEmpty())
            continue;
        const auto found = own.constFind(record.tx_hash);
        if (found == own.constEnd())
            continue;
        // Still being processed by the node: the transfer is pending, as its row read.
        if (record.tx_status == QLatin1String("PROCESSING"))
            record.status = kPending;
        const ZyrTxHistoryItem& sent = found->row;
        // A record whose items name no fee (typed by its send item or not) keeps the fee the
        // transfer was sent with; a fee the record's items name stays the record's own.
        if (none(record.fee_validator) && none(record.fee_net) && none(record.service_fee) && !none(sent.fee)) {
            record.fee = sent.fee;
            record.fee_validator = sent.fee_validator;
            record.fee_net = sent.fee_net;
            if (!sent.fee_token.isEmpty())
                record.fee_token = sent.fee_token;
        }
        if (record.status != kUntyped)
            continue;
        // The node's state, date and hash stay the history's own.
        record.status = QStringLiteral("Sent");
        record.direction = QStringLiteral("to");
        record.value = sent.value;
        record.token = sent.token;
        record.address = sent.address;
    }
}

void ZyrModuleTxExplorer::sortRows(ZyrTxHistoryList& rows)
{
    std::sort(rows.begin(), rows.end(), s_before);
}

bool ZyrModuleTxExplorer::rowBefore(const ZyrTxHistoryItem& a, const ZyrTxHistoryItem& b)
{
    return s_before(a, b);
}

void ZyrModuleTxExplorer::updateModelWith(const QString& walletName, const ZyrTxHistoryList& records)
{
    if (m_historyModel->size() == 0) {
        updateModel(walletName);
        return;
    }
    // As updateModel would show them: a queue row whose hash a record now carries goes, and
    // so does a record of an operation removed from the queue that still reads PROCESSING.
    QSet<QString> removed;
    ZyrWalletsManager* wallets = getWalletManager();
    const ZyrTransactionQueueController* queue = ZyrTransactionQueueController::existingController();
    if (wallets && queue)
        if (const auto table = wallets->snapshot())
            removed = s_removedHashes(queue, *table);
    const auto drop = [&removed](const ZyrTxHistoryItem& row) {
        if (!row.queue_hash.isEmpty()) {
            if (row.tx_hash.isEmpty() || row.tx_hash == kUnknownHash)
                return false;
            qDebug() << "[ZyrModuleTxExplorer] Skipping duplicate tx from queue:" << row.tx_hash;
            return true;
        }
        return row.tx_status == QLatin1String("PROCESSING") && row.status != kPending && removed.contains(row.tx_hash);
    };
    ZyrTxHistoryList completed = records;
    completeOwnTransfers(completed, ownTransfers(walletName));
    if (m_isLoadingMore) {
        // A page of older history only adds rows, as updateModel does then.
        ZyrTxHistoryList rows = completed;
        rows.removeIf(drop);
        sortRows(rows);
        m_historyModel->mergeHistoryItems(rows);
    } else {
        m_historyModel->mergeOrdered(completed, s_before, drop);
    }
    m_historyProxyModel->forceInvalidate();
    if (m_historyCacheManager->hasCachedData(walletName) || m_historyProxyModel->getNetworkFiltr() == QLatin1String("All"))
        setDataIsLoad(true);
}

void ZyrModuleTxExplorer::updateModel(const QString& walletName)
{
    ZyrTxHistoryList rows = m_historyCacheManager->getFullHistory(walletName);
    completeOwnTransfers(rows, ownTransfers(walletName));
    updateHistoryByQueue(rows, walletName);
    sortRows(rows);
    if (m_historyModel->size() > 0 && m_isLoadingMore)
        m_historyModel->mergeHistoryItems(rows);
    else
        m_historyModel->updateModel(rows);
    m_historyProxyModel->forceInvalidate();
    if (m_historyCacheManager->hasCachedData(walletName) || m_historyProxyModel->getNetworkFiltr() == QLatin1String("All"))
        setDataIsLoad(true);
}

void ZyrModuleTxExplorer::updateHistoryByQueue(ZyrTxHistoryList& rows, const QString& walletName)
{
    ZyrWalletsManager* wallets = getWalletManager();
    if (!wallets)
        return;
    const auto table = wallets->snapshot();
    if (!table || !table->contains(walletName))
        return;
    QStringList addresses;
    for (const CommonWallet::WalletNetworkInfo& net : table->value(walletName).networks)
        if (!net.address.isEmpty())
            addresses.append(net.address);
    if (addresses.isEmpty())
        return;
    const ZyrTransactionQueueController* queue = ZyrTransactionQueueController::existingController();
    if (!queue)
        return;

    QSet<QString> known;
    for (const ZyrTxHistoryItem& row : std::as_const(rows))
        if (!row.tx_hash.isEmpty() && row.tx_hash != kUnknownHash)
            known.insert(row.tx_hash);
    QSet<QString> queuedNow;
    for (const QString& address : addresses) {
        // The queue's rows are read as the values it keeps.
        const ZyrJsonArray queued = queue->getHistoryInfo(address);
        for (const ZyrJsonValue& value : queued.elements()) {
            const ZyrJsonObject object = value.toObject();
            const QString hash = QString::fromStdString(object.value("tx_hash").toString());
            const bool hashed = !hash.isEmpty() && hash != kUnknownHash;
            if (hashed && known.contains(hash)) {
                qDebug() << "[ZyrModuleTxExplorer] Skipping duplicate tx from queue:" << hash;
                continue;
            }
            if (hashed)
                queuedNow.insert(hash);
            rows.append(ZyrTxHistoryItem::fromJson(object));
        }
    }
    // An operation that left the queue undone stays shown as failed, with its reason, until
    // the user dismisses it. A transfer the node did not list is failed only while the
    // history does not list it either: once it does, the history's entry is the one shown.
    const QHash<QString, OwnTransfer> own = ownTransfers(walletName);
    for (const QString& address : addresses) {
        const ZyrJsonArray failed = queue->getFailedInfo(address);
        for (const ZyrJsonValue& value : failed.elements()) {
            ZyrTxHistoryItem item = ZyrTxHistoryItem::fromJson(value.toObject());
            const auto sent = own.constFind(item.tx_hash);
            if (sent != own.constEnd() && !sent->confirmed && known.contains(item.tx_hash))
                continue;
            rows.append(std::move(item));
        }
    }
    // A transfer the node took has left the queue but may not be in the history yet: it
    // stays shown as pending while the history read (back to its time) does not list it,
    // for as long as the queue keeps its record, a restart included. One removed by the user
    // or refused later under the same hash is not shown.
    const QSet<QString> notSent = s_notSentHashes(queue, addresses);
    const qint64 now = ZyrClock::secsSinceEpoch();
    m_awaitingHistory = false;
    for (auto it = own.cbegin(); it != own.cend(); ++it) {
        if (it->takenAt == 0 || !it->confirmed || known.contains(it.key()) || queuedNow.contains(it.key()) || notSent.contains(it.key()))
            continue;
        if (!historyReaches(it->address, it->madeAt > 0 ? it->madeAt : it->takenAt))
            continue;  // older than what is read: the history's later pages hold it or not
        rows.append(it->row);
        if (now - it->takenAt <= kKeepSentSecs)
            m_awaitingHistory = true;
    }
    const QSet<QString> removed = s_removedHashes(queue, *table);
    if (removed.isEmpty())
        return;
    rows.removeIf([&removed](const ZyrTxHistoryItem& row) {
        return row.tx_status == QLatin1String("PROCESSING") && row.status != kPending && removed.contains(row.tx_hash);
    });
}

bool ZyrModuleTxExplorer::isShownAddress(const QString& address) const
{
    ZyrWalletsManager* wallets = getWalletManager();
    const QString name = wallets ? wallets->getWalletNameByAddr(address) : QString();
    // Only a list already built is changed in place; an empty one is built whole when asked.
    return !name.isEmpty() && name == currentWallet() && m_historyModel->size() > 0;
}

int ZyrModuleTxExplorer::rowOfQueueHash(const QString& queueHash) const
{
    if (queueHash.isEmpty())
        return -1;
    for (int r = 0; r < m_historyModel->size(); ++r)
        if (m_historyModel->at(r).queue_hash == queueHash)
            return r;
    return -1;
}

void ZyrModuleTxExplorer::insertOrdered(const ZyrTxHistoryItem& item)
{
    int lo = 0;
    int hi = m_historyModel->size();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (s_before(item, m_historyModel->at(mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    m_historyModel->insert(lo, item);
}

bool ZyrModuleTxExplorer::foldRemoval(const QString& address, const QString& queueHash, const QString& txHash,
                                      int reason, bool confirmed)
{
    using Queue = ZyrTransactionQueueController;
    const int row = rowOfQueueHash(queueHash);
    const auto why = Queue::RemovalReason(reason);
    const bool hashed = !txHash.isEmpty() && txHash != kUnknownHash;
    const bool taken = why == Queue::RemovalReason::MempoolLeft || why == Queue::RemovalReason::LedgerCleanup;
    if (hashed && taken) {
        // The node took it: it stays shown as pending until the history lists it. Without a
        // row of it here (or one not shown as pending) the list is built again, and so it is
        // for one the node did not list (failed unless the history lists it).
        if (!confirmed || row < 0 || m_historyModel->at(row).status != kPending)
            return false;
        m_awaitingHistory = true;
        return true;
    }
    if (row >= 0)
        m_historyModel->remove(row);
    const Queue* queue = Queue::existingController();
    if (queue && Queue::isFailure(why)) {
        const ZyrJsonArray failed = queue->getFailedInfo(address, queueHash);
        for (const ZyrJsonValue& value : failed.elements())
            insertOrdered(ZyrTxHistoryItem::fromJson(value.toObject()));
    }
    m_historyProxyModel->forceInvalidate();
    return true;
}

bool ZyrModuleTxExplorer::foldSent(const QString& address, const QString& queueHash, const QString& txHash)
{
    Q_UNUSED(address);
    const int row = rowOfQueueHash(queueHash);
    if (row < 0)
        return false;
    ZyrTxHistoryItem item = m_historyModel->at(row);
    item.tx_hash = txHash;
    item.status = kPending;
    m_historyModel->remove(row);
    insertOrdered(item);
    m_historyProxyModel->forceInvalidate();
    return true;
}

void ZyrModuleTxExplorer::executeUpdateHistory()
{
    if (m_historyRequestPending)
        return;
    m_surveyWallet = currentWallet();
    if (m_surveyWallet.isEmpty())
        return;
    ZyrWalletsManager* wallets = getWalletManager();
    const CommonWallet::WalletInfo info = wallets ? wallets->getWalletInfo(m_surveyWallet) : CommonWallet::WalletInfo();
    if (info.status == QLatin1String("non-Active") || info.networks.isEmpty())
        return;
    const QString network = getNewLastNetwork();
    if (network.isEmpty()) {
        m_surveyTimer->start(kSurveyPauseMs);
        qDebug().noquote() << QStringLiteral("[ZyrModuleTxExplorer] The history survey for wallet %1 is completed")
                                  .arg(m_surveyWallet);
        m_surveyWallet.clear();
        return;
    }
    const QString address = info.networks.value(network).address;
    if (address.isEmpty()) {
        m_surveyTimer->start(kSurveyPauseMs);
        qWarning().noquote() << QStringLiteral("[ZyrModuleTxExplorer] Wallet address not found. wallet: %1 network: %2")
                                    .arg(m_surveyWallet, network);
        return;
    }
    const QVariantMap params{
        {QStringLiteral("network"), network},
        {QStringLiteral("wallet_address"), address},
        {QStringLiteral("wallet"), m_surveyWallet},
        {QStringLiteral("nodeMode"),
         ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL ? QStringLiteral("local") : QStringLiteral("remote")},
        {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()},
    };
    const quint64 number = ++m_surveyRequest;
    // A refused or failed request answers too (as an error object), so the pending flag
    // never stays set.
    ZyrCommandClient::run(
        QString(ZyrCommandName::kGetWalletHistory), params, this,
        [this, number](const ZyrCommandResult& result) {
            if (number == m_surveyRequest)
                setHistoryModel(result);
        },
        ZyrCommandClient::Session::System);
    m_surveyTimer->stop();
    m_surveyReplyTimer->start(kSurveyReplyMs);
    m_historyRequestPending = true;
}

QString ZyrModuleTxExplorer::getNewLastNetwork()
{
    ZyrWalletsManager* wallets = getWalletManager();
    const CommonWallet::WalletInfo info = wallets ? wallets->getWalletInfo(m_surveyWallet) : CommonWallet::WalletInfo();
    for (const QString& network : info.networks.keys())
        if (!m_surveyedNetworks.contains(network)) {
            m_surveyedNetworks.append(network);
            return network;
        }
    m_surveyedNetworks.clear();
    return QString();
}

void ZyrModuleTxExplorer::setHistoryModel(const ZyrCommandResult& result)
{
    m_surveyReplyTimer->stop();
    m_historyRequestPending = false;
    const ZyrHistoryReply reply = ZyrHistoryReplyReader::read(result);
    if (!reply.ok) {
        qWarning().noquote() << "[ZyrModuleTxExplorer] Survey reply refused:" << reply.error;
        return;
    }
    if (reply.walletName != currentWallet())
        return;
    setDataIsLoad(true);
    HistorySaves& saves = m_historySaves[reply.walletName];
    ZyrJsonValue& last = saves.networkReplies[reply.networkName];
    if (last == result.data) {
        if (!statusInit())
            setStatusInit(true);
        return;
    }
    last = result.data;
    // Logged when the survey's answer changes, not at every poll that repeats it.
    if (reply.skipped > 0)
        qWarning().noquote() << QStringLiteral("[ZyrModuleTxExplorer] Survey of %1: %2 element(s) skipped, the others "
                                               "taken (%3)")
                                    .arg(reply.networkName.left(64))
                                    .arg(reply.skipped)
                                    .arg(reply.skippedWhy);
    saves.networkHistory[reply.networkName] = reply.records;
    updateModel(reply.walletName);
    setStatusInit(true);
    emit updateHistoryModel();
}

ZyrTxHistoryList ZyrModuleTxExplorer::getFullList(const QString& walletName) const
{
    ZyrTxHistoryList list;
    const auto saves = m_historySaves.constFind(walletName);
    if (saves == m_historySaves.constEnd())
        return list;
    for (const ZyrTxHistoryList& rows : saves->networkHistory)
        list.append(rows);
    return list;
}
