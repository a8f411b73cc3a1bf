/*
 * Walks the current wallet's addresses, asking the node for one page of history at a time, and
 * merges the answers into m_cache, one entry per address. requestUpdate and requestMoreHistory set
 * up a walk; requestNextAddress sends one request and returns; processReply or onAlarmTimeout then
 * calls advance for the next address. The update timer runs between walks and the alarm timer
 * during a request, so a send stops the first and starts the second. m_requestInFlight together
 * with m_requestNumber tells the awaited answer from a late one. setWalletAddresses has to come
 * before a walk can send anything.
 */
#include "app/ui/transactions/zyr_history_cache_manager.h"

#include "app/commands/wallet/register_wallet_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/transactions/zyr_history_reply_reader.h"

#include <QDebug>
#include <QMetaMethod>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

// The strict comparison is what std::sort requires. The sort is not stable, so records with equal
// date_to_secs come in no fixed order.
void s_newestFirst(ZyrTxHistoryList& list)
{
    std::sort(list.begin(), list.end(),
              [](const ZyrTxHistoryItem& a, const ZyrTxHistoryItem& b) { return a.date_to_secs > b.date_to_secs; });
}

// A QString becomes UTF-8 text; any other type goes through toByteArray, which gives an empty
// array when the type cannot be converted.
QByteArray s_bytes(const QVariant& v)
{
    return v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
}

} // namespace

ZyrHistoryCacheManager::ZyrHistoryCacheManager(QObject* parent)
    : QObject(parent), m_updateTimer(new QTimer(this)), m_alarmTimer(new QTimer(this))
{
    ZYR_ASSERT_MAIN_THREAD();
    // Registers the list type with the meta-object system, so that signals carrying it can also be
    // delivered through queued connections.
    qRegisterMetaType<ZyrTxHistoryList>();
    // Both timers fire once per start. The pause before a refresh therefore counts from the end of
    // the last walk, and a slow walk is not overtaken by a periodic tick.
    m_updateTimer->setSingleShot(true);
    m_alarmTimer->setSingleShot(true);
    // Queued, so the walk starts from the event loop and not inside the timer's own signal. A
    // timeout already queued is not taken back by stop(); requestUpdate ignores it while a request
    // is in flight.
    connect(m_updateTimer, &QTimer::timeout, this, &ZyrHistoryCacheManager::onTimerHistoryUpdate, Qt::QueuedConnection);
    connect(m_alarmTimer, &QTimer::timeout, this, &ZyrHistoryCacheManager::onAlarmTimeout);
}

ZyrHistoryCacheManager::~ZyrHistoryCacheManager()
{
    m_updateTimer->stop();
    m_alarmTimer->stop();
}

void ZyrHistoryCacheManager::setWalletAddresses(const QString& wallet, const QList<WalletAddressInfo>& addresses)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_currentWallet = wallet;
    m_walletAddresses = addresses;
    // Only this wallet's set is replaced; the sets of wallets chosen earlier stay, so
    // getFullHistory still answers for them. With an empty list the set exists but is empty, and
    // entryOf then matches no address for this wallet.
    QSet<QString>& known = m_addressesByWallet[wallet];
    known.clear();
    for (const WalletAddressInfo& info : addresses)
        if (!info.address.isEmpty())
            known.insert(info.address);
    // Abandons the walk over the old list. The answer still on its way becomes a late one, and the
    // stopped watchdog cannot advance the new list. A send had stopped the update timer, so after
    // a change in mid-request the polling resumes with the next requestUpdate.
    m_currentAddressIndex = 0;
    m_requestInFlight = false;
    m_alarmTimer->stop();
    qDebug().noquote() << QStringLiteral("[ZyrHistoryCacheManager] setWalletAddresses: wallet=%1, addresses count=%2")
                              .arg(wallet)
                              .arg(addresses.size());
}

void ZyrHistoryCacheManager::setWalletInfoGetter(std::function<CommonWallet::WalletInfo(const QString&)> getter)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_walletInfoGetter = std::move(getter);
}

void ZyrHistoryCacheManager::setCurrentWalletGetter(std::function<QString()> getter)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_currentWalletGetter = std::move(getter);
}

void ZyrHistoryCacheManager::setCurrentNetworkGetter(std::function<QString()> getter)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_currentNetworkGetter = std::move(getter);
}

// These values last until a walk begins, since requestUpdate and requestMoreHistory set their own.
// Until then processReply uses them for a directly fed answer that has no request on record.
void ZyrHistoryCacheManager::setPaginationParams(int limit, int offset)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_limit = limit;
    m_offset = offset;
}

// Read when a timer is next started; a countdown already running keeps its old length.
void ZyrHistoryCacheManager::setIntervals(int alarmMs, int updateMs)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_alarmMs = alarmMs;
    m_updateMs = updateMs;
}

bool ZyrHistoryCacheManager::isUpdateTimerActive() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_updateTimer->isActive();
}

// Starts a refresh walk from the first address, or does nothing while a request is in flight, so a
// running walk is not restarted halfway.
void ZyrHistoryCacheManager::requestUpdate()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_requestInFlight)
        return;
    // A directly connected slot may call setWalletAddresses during this emit. That is why the same
    // condition is tested again right after it: if the slot supplied the addresses, the walk
    // starts in this very call.
    if (m_currentWallet.isEmpty() || m_walletAddresses.isEmpty())
        emit walletAddressesWanted();
    if (m_currentWallet.isEmpty() || m_walletAddresses.isEmpty()) {
        // Polling goes on: the addresses are asked for again until they come.
        if (!m_waitingForAddresses)
            qDebug() << "[ZyrHistoryCacheManager] requestUpdate:"
                     << (m_currentWallet.isEmpty() ? "no wallet set" : "no addresses set") << "- keeping loader";
        m_waitingForAddresses = true;
        m_updateTimer->start(kAddressesRetryMs);
        // Ends the caller's wait for this update. dataLoadStateChanged is not sent here, unlike in
        // requestMoreHistory, so nothing is reported as loaded while the addresses are missing.
        emit historyUpdateCompleted();
        return;
    }
    m_waitingForAddresses = false;
    // A load-more walk leaves its own mode, limit and offset behind, so all of them are set back
    // before the newest records are asked for.
    m_loadMoreMode = false;
    m_limit = kRefreshLimit;
    m_offset = 0;
    m_currentAddressIndex = 0;
    requestNextAddress();
}

// Starts a load-more walk at the first address not fully loaded. When there is nothing to ask, it
// still emits the completion signals, so a caller waiting for them is released.
void ZyrHistoryCacheManager::requestMoreHistory()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_requestInFlight)
        return;
    if (m_currentWallet.isEmpty() || m_walletAddresses.isEmpty()) {
        qDebug() << "[ZyrHistoryCacheManager] requestMoreHistory: no wallet or addresses set";
        emit dataLoadStateChanged(true);
        emit historyUpdateCompleted();
        return;
    }
    // Keeps a refresh from coming due while the load-more is set up; each way out below either
    // sends a request or starts the timer again.
    m_updateTimer->stop();
    m_loadMoreMode = true;
    m_limit = kMoreLimit;
    for (int i = 0; i < m_walletAddresses.size(); ++i) {
        const auto entry = m_cache.constFind(m_walletAddresses.at(i).address);
        if (entry != m_cache.constEnd() && entry->isFullyLoaded)
            continue;
        // An address without an entry was never read and starts at 0. This offset serves the log
        // and the fallback in processReply; requestNextAddress works out the offset again for each
        // address.
        m_offset = entry == m_cache.constEnd() ? 0 : entry->nextOffset;
        m_currentAddressIndex = i;
        qDebug().noquote()
            << QStringLiteral("[ZyrHistoryCacheManager] requestMoreHistory: offset=%1, limit=%2").arg(m_offset).arg(m_limit);
        requestNextAddress();
        return;
    }
    qDebug() << "[ZyrHistoryCacheManager] requestMoreHistory: all history already loaded";
    m_loadMoreMode = false;
    startUpdateTimer();
    emit dataLoadStateChanged(true);
    emit historyUpdateCompleted();
}

// Sends the request for the next address that needs one and returns; the loop only passes over
// addresses to skip. When none is left, the walk ends here, whichever kind it was.
void ZyrHistoryCacheManager::requestNextAddress()
{
    while (m_currentAddressIndex < m_walletAddresses.size()) {
        const WalletAddressInfo info = m_walletAddresses.at(m_currentAddressIndex);
        if (info.address.isEmpty()) {
            ++m_currentAddressIndex;
            continue;
        }
        int offset = m_offset;
        // Each address has its own place in its history, so a load-more takes the offset from the
        // entry. In a refresh m_offset is 0 for all of them.
        if (m_loadMoreMode) {
            const auto entry = m_cache.constFind(info.address);
            if (entry != m_cache.constEnd() && entry->isFullyLoaded) {
                ++m_currentAddressIndex;
                continue;
            }
            offset = entry == m_cache.constEnd() ? 0 : entry->nextOffset;
        }
        const QVariantMap params{
            {QStringLiteral("network"), info.network},
            {QStringLiteral("wallet_address"), info.address},
            {QStringLiteral("wallet"), info.walletName},
            {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()},
            {QStringLiteral("nodeMode"),
             ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL ? QStringLiteral("local") : QStringLiteral("remote")},
            {QStringLiteral("limit"), m_limit},
            {QStringLiteral("offset"), offset},
        };
        // Numbers are never reused, which lets a late answer be told apart. With kMaxUnanswered at
        // 64, sending request 70 forgets requests 1 to 5; 6 stays, as 6 + 64 is not below 70.
        const quint64 number = ++m_requestNumber;
        // Requests whose watchdog fired long ago will not be answered any more.
        for (auto it = m_sent.begin(); it != m_sent.end();)
            it = it.key() + kMaxUnanswered < number ? m_sent.erase(it) : std::next(it);
        // Keeps what was really asked. By the time a late answer comes, m_offset, m_limit and
        // m_loadMoreMode may belong to another walk, and judging its page by them would give a
        // wrong nextOffset or isFullyLoaded.
        m_sent.insert(number, Sent{info.address, offset, m_limit, m_loadMoreMode});
        m_updateTimer->stop();
        m_alarmTimer->start(m_alarmMs);
        m_requestInFlight = true;
        qDebug().noquote() << QStringLiteral(
                                  "[ZyrHistoryCacheManager] Requesting history for address %1 (network: %2, limit: %3, "
                                  "offset: %4)")
                                  .arg(info.address, info.network)
                                  .arg(m_limit)
                                  .arg(offset);
        // The number is captured by value, because m_requestNumber has moved on when the answer to
        // an older request arrives.
        ZyrCommandClient::run(
            QString(ZyrCommandName::kGetWalletHistory), params, this,
            [this, number](const ZyrCommandResult& result) { processReply(number, ZyrHistoryReplyReader::read(result)); },
            ZyrCommandClient::Session::System);
        return;
    }
    m_loadMoreMode = false;
    // Timer and index are set before the signals, so a slot that stops the timer or starts a new
    // walk is not overridden afterwards.
    startUpdateTimer();
    qDebug().noquote() << QStringLiteral("[ZyrHistoryCacheManager] History survey for wallet %1 completed (%2 addresses)")
                              .arg(m_currentWallet)
                              .arg(m_walletAddresses.size());
    m_currentAddressIndex = 0;
    emit dataLoadStateChanged(true);
    emit historyUpdateCompleted();
}

void ZyrHistoryCacheManager::advance()
{
    ++m_currentAddressIndex;
    requestNextAddress();
}

// Takes the number of the latest request. If that one is already answered, or none was sent,
// nothing is found in m_sent: the records are merged by the walk's current limit and offset, and
// the walk does not move.
void ZyrHistoryCacheManager::processHistoryResponse(const QVariant& rcvData)
{
    ZYR_ASSERT_MAIN_THREAD();
    processReply(m_requestNumber, ZyrHistoryReplyReader::read(s_bytes(rcvData)));
}

// Merges one answer and, if it is the awaited one, moves the walk on. Every early return must call
// advance for a current answer, since the alarm is stopped by then and nothing else would continue
// the walk.
void ZyrHistoryCacheManager::processReply(quint64 number, const ZyrHistoryReply& reply)
{
    // Only the answer of the request in flight moves the walk; a late one is merged only.
    const bool current = m_requestInFlight && number == m_requestNumber;
    // Taken out even if the reply is refused below, so a number is matched once. An unknown number
    // gives a default Sent, whose empty address marks it as not found.
    const Sent sent = m_sent.take(number);
    if (current) {
        m_alarmTimer->stop();
        m_requestInFlight = false;
    }
    if (!reply.ok) {
        qWarning().noquote() << "[ZyrHistoryCacheManager] History reply refused:" << reply.error;
        if (current)
            advance();
        return;
    }
    if (reply.walletName != m_currentWallet || m_currentWallet.isEmpty()) {
        qDebug() << "[ZyrHistoryCacheManager] Response for different wallet, skipping";
        if (current)
            advance();
        return;
    }

    // An element that does not read is skipped alone; an address's skips are logged once a run.
    if (reply.skipped > 0 && !m_skipsLogged.contains(reply.walletAddr)) {
        m_skipsLogged.insert(reply.walletAddr);
        qWarning().noquote() << QStringLiteral("[ZyrHistoryCacheManager] History of %1: %2 element(s) skipped, the "
                                               "others taken (%3); later skips of this address are not logged")
                                    .arg(reply.walletAddr.left(120))
                                    .arg(reply.skipped)
                                    .arg(reply.skippedWhy);
    }
    // Keyed by the address named in the reply and created if absent, even when the reply has no
    // records; hence the emptiness checks in hasCachedData.
    AddressCacheData& entry = m_cache[reply.walletAddr];
    entry.walletName = reply.walletName;
    entry.network = reply.networkName;
    int newCount = 0;
    int updatedCount = 0;
    QStringList changedHashes;  // in reply order, each once
    QSet<QString> changedSeen;
    for (const ZyrTxHistoryItem& record : reply.records) {
        if (record.tx_hash.isEmpty())
            continue;
        // A held record is replaced only when status or tx_status differs; a difference in another
        // field alone leaves the held copy and counts as no change.
        auto held = entry.transactions.find(record.tx_hash);
        if (held == entry.transactions.end()) {
            entry.transactions.insert(record.tx_hash, record);
            changedHashes.append(record.tx_hash);
            changedSeen.insert(record.tx_hash);
            ++newCount;
        } else if (held->status != record.status || held->tx_status != record.tx_status) {
            if (!changedSeen.contains(record.tx_hash)) {
                changedHashes.append(record.tx_hash);
                changedSeen.insert(record.tx_hash);
            }
            qDebug().noquote() << QStringLiteral("[ZyrHistoryCacheManager] Transaction %1 status changed: %2/%3 -> %4/%5")
                                      .arg(record.tx_hash, held->status, held->tx_status, record.status, record.tx_status);
            *held = record;
            ++updatedCount;
        }
    }
    // The page's size counts the skipped elements too: a page with one odd element is still full.
    const int received = reply.elements;
    // A reply that is not an answer to one of our requests (fed directly) counts as the
    // request of the current walk.
    const int pageOffset = sent.address.isEmpty() ? m_offset : sent.offset;
    const int pageLimit = sent.address.isEmpty() ? m_limit : sent.limit;
    const bool loadMore = sent.address.isEmpty() ? m_loadMoreMode : sent.loadMore;
    entry.totalCount = static_cast<int>(entry.transactions.size());
    // The next page starts after the last record of this one (starting on it asked for a
    // record already held with every page). A refresh of the newest records never pulls the
    // place back: the load-more after it would read known records and take the address
    // for fully loaded.
    if (received > 0)
        entry.nextOffset = std::max(entry.nextOffset, pageOffset + received);
    // A short page is the last one: 12 elements for a limit of 50, or 7 in a refresh of 15, mark
    // the address as loaded. A full load-more page with nothing new ends it too, or the user could
    // page on through known records.
    if (received < pageLimit) {
        entry.isFullyLoaded = true;
        qDebug().noquote() << QStringLiteral("[ZyrHistoryCacheManager] Address %1 fully loaded: received %2 < limit %3")
                                  .arg(reply.walletAddr)
                                  .arg(received)
                                  .arg(pageLimit);
    } else if (loadMore && received > 0 && newCount == 0) {
        entry.isFullyLoaded = true;
        qDebug().noquote()
            << QStringLiteral("[ZyrHistoryCacheManager] Address %1 fully loaded: moreUpdate returned only duplicates")
                   .arg(reply.walletAddr);
    }
    // When all 15 of a refresh are new, more unseen records may lie between them and the held
    // ones. Load-more therefore starts over at 0: on a first refresh nextOffset goes to 15 and
    // back to 0, and the next page of 50 reads those 15 again plus up to 35 others.
    if (!loadMore && received == kRefreshLimit && newCount == kRefreshLimit) {
        entry.nextOffset = 0;
        entry.isFullyLoaded = false;
        qDebug().noquote()
            << QStringLiteral("[ZyrHistoryCacheManager] Address %1: all %2 transactions are new, resetting for full reload")
                   .arg(reply.walletAddr)
                   .arg(kRefreshLimit);
    }
    qDebug().noquote() << QStringLiteral(
                              "[ZyrHistoryCacheManager] Processed %1 transactions for address %2, %3 new, %4 updated, "
                              "nextOffset=%5, isFullyLoaded=%6")
                              .arg(received)
                              .arg(reply.walletAddr)
                              .arg(newCount)
                              .arg(updatedCount)
                              .arg(entry.nextOffset)
                              .arg(entry.isFullyLoaded ? 1 : 0);
    if (newCount > 0 || updatedCount > 0) {
        if (newCount > 0)
            emit newTransactionsFound(reply.walletName, reply.walletAddr, newCount);
        // Built from the entry and not from the reply, so a hash that came twice is passed on
        // once, as it is now held.
        ZyrTxHistoryList changed;
        changed.reserve(changedHashes.size());
        for (const QString& hash : std::as_const(changedHashes))
            changed.append(entry.transactions.value(hash));
        emit historyRecordsChanged(reply.walletName, changed);
        // The whole history is copied and ordered only for a listener that wants it.
        if (isSignalConnected(QMetaMethod::fromSignal(&ZyrHistoryCacheManager::historyDataChanged)))
            emit historyDataChanged(reply.walletName, getFullHistory(reply.walletName));
    }
    if (loadMore)
        emit moreHistoryLoaded(reply.walletName, received);
    emit dataLoadStateChanged(true);
    if (current)
        advance();
}

void ZyrHistoryCacheManager::onTimerHistoryUpdate()
{
    requestUpdate();
}

// Gives up on this address until a later walk. Its record stays in m_sent, so a late answer is
// still merged with its own offset and limit. The update timer started here is stopped again if
// advance sends a request, or restarted if the walk ends.
void ZyrHistoryCacheManager::onAlarmTimeout()
{
    qWarning() << "[ZyrHistoryCacheManager] ALARM TIMEOUT - request took too long";
    m_requestInFlight = false;
    startUpdateTimer();
    advance();
}

void ZyrHistoryCacheManager::startUpdateTimer()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_updateTimer->start(m_updateMs);
}

void ZyrHistoryCacheManager::stopUpdateTimer()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_updateTimer->stop();
}

// Halts the walk but keeps the cache and the address list. An answer still on its way is merged
// without sending the next request.
void ZyrHistoryCacheManager::stopAllUpdates()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[ZyrHistoryCacheManager] Stopping all updates";
    m_updateTimer->stop();
    m_alarmTimer->stop();
    m_requestInFlight = false;
}

// Without a current wallet, processReply drops every answer until one is set again. The per-wallet
// address sets stay, and a running update timer goes on, so its next timeout asks for the
// addresses through walletAddressesWanted.
void ZyrHistoryCacheManager::clearCache()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_cache.clear();
    m_currentWallet.clear();
    m_walletAddresses.clear();
    m_currentAddressIndex = 0;
    m_requestInFlight = false;
    m_alarmTimer->stop();
    emit cacheCleared();
}

void ZyrHistoryCacheManager::onNodeModeChanged()
{
    ZYR_ASSERT_MAIN_THREAD();
    clearCache();
}

// Goes by the network name of the last reply merged into each entry. The walked list is not
// changed, so an address still on it is asked for again.
void ZyrHistoryCacheManager::deleteNetworks(const QList<QString>& networks)
{
    ZYR_ASSERT_MAIN_THREAD();
    for (auto it = m_cache.begin(); it != m_cache.end();)
        it = networks.contains(it->network) ? m_cache.erase(it) : std::next(it);
}

// The entry's paging state goes with its records, so the next load-more reads this address from 0.
// No signal is sent.
void ZyrHistoryCacheManager::clearCacheForAddress(const QString& address)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_cache.remove(address);
}

// The address set decides whenever the wallet was ever set, since walletName holds just the wallet
// of the last reply: with an address shared by two wallets, it would hide the entry from one of
// them. The name serves wallets never set.
bool ZyrHistoryCacheManager::entryOf(const QString& wallet, const QString& address, const AddressCacheData& entry) const
{
    const auto known = m_addressesByWallet.constFind(wallet);
    if (known != m_addressesByWallet.constEnd())
        return known->contains(address);
    return entry.walletName == wallet;
}

// A transaction held under two addresses of the wallet appears twice, once for each entry.
ZyrTxHistoryList ZyrHistoryCacheManager::getFullHistory(const QString& wallet) const
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrTxHistoryList list;
    for (auto it = m_cache.cbegin(); it != m_cache.cend(); ++it)
        if (entryOf(wallet, it.key(), it.value()))
            for (const ZyrTxHistoryItem& record : it->transactions)
                list.append(record);
    s_newestFirst(list);
    return list;
}

ZyrTxHistoryList ZyrHistoryCacheManager::getHistoryForAddress(const QString& address) const
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrTxHistoryList list;
    const auto entry = m_cache.constFind(address);
    if (entry != m_cache.constEnd())
        list = entry->transactions.values();
    s_newestFirst(list);
    return list;
}

bool ZyrHistoryCacheManager::hasCachedData(const QString& wallet) const
{
    ZYR_ASSERT_MAIN_THREAD();
    for (auto it = m_cache.cbegin(); it != m_cache.cend(); ++it)
        if (!it->transactions.isEmpty() && entryOf(wallet, it.key(), it.value()))
            return true;
    return false;
}

bool ZyrHistoryCacheManager::hasCachedDataForAddress(const QString& address) const
{
    ZYR_ASSERT_MAIN_THREAD();
    const auto entry = m_cache.constFind(address);
    return entry != m_cache.constEnd() && !entry->transactions.isEmpty();
}

// An address with no entry yet does not count here, although requestMoreHistory would ask for it
// from offset 0.
bool ZyrHistoryCacheManager::hasMoreData(const QString& wallet) const
{
    ZYR_ASSERT_MAIN_THREAD();
    Q_UNUSED(wallet);  // the walked list is the current wallet's
    for (const WalletAddressInfo& info : m_walletAddresses) {
        const auto entry = m_cache.constFind(info.address);
        if (entry != m_cache.constEnd() && !entry->isFullyLoaded)
            return true;
    }
    return false;
}
