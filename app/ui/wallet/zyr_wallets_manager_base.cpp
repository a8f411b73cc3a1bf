// Wallet sub-manager base; see zyr_wallets_manager_base.h.
#include "app/ui/wallet/zyr_wallets_manager_base.h"
#include "app/core/zyr_clock_now.h"

#include "app/core/zyr_thread_checks.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/json/common_helpers.h"
#include "app/json/json_document.h"
#include "app/json/wallet_interface.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/wallet/zyr_data_hub.h"
#include "app/ui/wallet/zyr_wallet_replies.h"

#include <QDateTime>
#include <QDebug>

namespace {
// Walks through wallets and networks with one info request at a time and merges the answers into
// the wallet records. m_sweepWallets and m_sweepNetworks hold what the running sweep has taken so
// far; their last elements name the pair being asked. updateInfoWallets picks the next pair and
// passes it to requestWalletInfo, and rcvWalletInfoBase or requestFailed clears
// m_requestInProgress and leads back to updateInfoWallets. m_updateMode decides whether another
// wallet follows a finished one. walletsUpdated ends the sweep, returns the mode to CurrentWallet
// and starts the pause timer.
const QString kNonActive = QStringLiteral("non-Active");
}

ZyrWalletsManagerBase::ZyrWalletsManagerBase(ZyrDataHub* hub, QObject* parent)
    : ZyrAbstractDataManager(hub, parent)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_updateTimer.setSingleShot(false);
    // Passing the current wallet's own name skips the wallet switch in updateInfoWallets, so a
    // queue change takes a normal sweep step, or none while a request is out.
    if (ZyrTransactionQueueController* queue = ZyrTransactionQueueController::getTransactionController())
        connect(queue, &ZyrTransactionQueueController::queueUpdated, this,
                [this](const QString&) { updateInfoWallets(m_currentWallet); });
}

ZyrWalletsManagerBase::~ZyrWalletsManagerBase()
{
    // The timer is created without a parent, so Qt's object tree does not free it. Deleting null
    // is allowed.
    delete m_backgroundTimer;
}

QStringList ZyrWalletsManagerBase::hubNetworks() const
{
    ZyrDataHub* hub = dataManager();
    // Without a hub the list is empty, which updateInfoWallets treats like a hub without networks:
    // it waits and retries.
    return hub ? hub->getNetworkList() : QStringList();
}

bool ZyrWalletsManagerBase::isActive(const QString& walletName) const
{
    auto it = m_wallets.constFind(walletName);
    // A name without a record counts as active, so an authorised wallet can be asked for before
    // its status is known.
    return it == m_wallets.cend() || it->status != kNonActive;
}

QStringList ZyrWalletsManagerBase::getActiveWalletList() const
{
    ZYR_ASSERT_MAIN_THREAD();
    QStringList active;
    for (const QString& name : m_authorised)
        if (isActive(name))
            active.append(name);
    return active;
}

void ZyrWalletsManagerBase::startBackgroundUpdate()
{
    ZYR_ASSERT_MAIN_THREAD();
    setBackgroundUpdateKey();
    // The timer first fires after a whole kFullUpdateMs, so the first round is started by hand.
    fullUpdate();
}

void ZyrWalletsManagerBase::setBackgroundUpdateKey()
{
    ZYR_ASSERT_MAIN_THREAD();
    // A repeated call replaces the timer, so two do not run side by side and the period starts
    // afresh.
    delete m_backgroundTimer;
    m_backgroundTimer = new QTimer;
    connect(m_backgroundTimer, &QTimer::timeout, this, &ZyrWalletsManagerBase::fullUpdate);
    m_backgroundTimer->start(kFullUpdateMs);
}

void ZyrWalletsManagerBase::stopBackgroundUpdate()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_backgroundTimer)
        return;
    m_backgroundTimer->stop();
    delete m_backgroundTimer;
    // Back to null, because setBackgroundUpdateKey and the destructor delete this pointer again. A
    // sweep already under way is not stopped here.
    m_backgroundTimer = nullptr;
}

void ZyrWalletsManagerBase::sendIsFirstUpdate()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_firstListReceived)
        return;
    // Set before the signal, so a slot that leads back here does not emit it twice.
    m_firstListReceived = true;
    emit firstWalletListRespond();
}

void ZyrWalletsManagerBase::updateAllWalletsInfo()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_wallets.isEmpty())
        return;
    clearRequestData();
    m_updateMode = AllWallets;
    updateInfoWallets(QString());
}

void ZyrWalletsManagerBase::fullUpdate()
{
    m_fullUpdateRunning = true;
    // With no records updateInfoWallets would return silently, so the end is signalled here for
    // listeners waiting on the full update.
    if (m_wallets.isEmpty()) {
        m_fullUpdateRunning = false;
        emit allWalletsInfoUpdated();
        return;
    }
    // A running sweep is not dropped. With a request out, updateInfoWallets returns at once, and
    // the step after the answer follows the FullUpdate rules, counting the wallets taken so far as
    // passed.
    m_updateMode = FullUpdate;
    updateInfoWallets(QString());
}

void ZyrWalletsManagerBase::walletsUpdated()
{
    clearRequestData();
    // A sweep of the current wallet alone ends without the signal. For the wider modes the state
    // is reset first, so a slot already sees the update as finished.
    if (m_updateMode == FullUpdate || m_updateMode == AllWallets) {
        m_fullUpdateRunning = false;
        m_updateMode = CurrentWallet;
        emit allWalletsInfoUpdated();
    }
    m_updateTimer.start(kSweepPauseMs);
    m_updateMode = CurrentWallet;
}

void ZyrWalletsManagerBase::requestWalletInfo(const QString&, const QString&) {}

// Holds a single pair, matching the one request at a time: a second call overwrites the first. A
// failure uses the pair up, a usable answer clears it.
void ZyrWalletsManagerBase::noteAsked(const QString& walletName, const QString& network)
{
    m_askedWallet = walletName;
    m_askedNetwork = network;
}

void ZyrWalletsManagerBase::markAskedUnconfirmed()
{
    // Taken and emptied in one step, so a second failure without a new noteAsked does not mark the
    // same pair again.
    const QString wallet = std::exchange(m_askedWallet, QString());
    const QString network = std::exchange(m_askedNetwork, QString());
    auto w = m_wallets.find(wallet);
    if (w == m_wallets.end())
        return;
    auto n = w->networks.find(network);
    if (n == w->networks.end() || n->tokens.isEmpty())
        return;
    n->unconfirmed = true;
    // The screens show the current wallet: it is told once a mark (another wallet's record
    // carries its mark until it becomes current and is asked again).
    const QString key = wallet + QLatin1Char('/') + network;
    if (wallet != m_currentWallet || m_toldUnconfirmed.contains(key))
        return;
    // rcvWalletInfoBase removes the same "wallet/network" key on a usable answer. Three failures
    // in a row for the current wallet in one network thus give one signal and one log line.
    m_toldUnconfirmed.insert(key);
    qWarning().noquote() << QStringLiteral("[ZyrWalletsManagerBase] The balances of wallet %1 in %2 are no longer "
                                           "confirmed by the node")
                                .arg(wallet, network);
    emit walletInfoChanged(*w, network);
}

void ZyrWalletsManagerBase::requestFailed(const QString& reason)
{
    qWarning().noquote() << "[ZyrWalletsManagerBase] Wallet info request failed:" << reason;
    markAskedUnconfirmed();
    // Must be false before the next step, or updateInfoWallets returns at its guard and the sweep
    // stands still.
    m_requestInProgress = false;
    if (!m_sweepWallets.isEmpty() && !m_sweepNetworks.isEmpty()) {
        // The sweep goes on with the next network, as after an answer: each network is asked
        // and marked on its own, and the failed one is asked again in the next sweep (giving
        // the sweep up here asked the first network again and again, and never the others).
        // On the next turn of the loop: a refusal can come from within the request itself.
        QTimer::singleShot(0, this, [this] { updateInfoWallets(QString()); });
        return;
    }
    clearRequestData();
    // Asked again on the next refresh of the current wallet.
    if (!m_updateTimer.isActive())
        m_updateTimer.start(kSweepPauseMs);
}

// Appends authorised names up to and including the next active one. Inactive names on the way are
// appended too and so count as passed. With a, b, c authorised, b non-Active and a already taken,
// the list becomes a, b, c. If no active name is left, the last element is an inactive one, which
// callers test for.
void ZyrWalletsManagerBase::takeNextAuthorised(const QStringList& active)
{
    for (const QString& name : m_authorised) {
        if (m_sweepWallets.contains(name))
            continue;
        m_sweepWallets.append(name);
        if (active.contains(name))
            break;
    }
}

void ZyrWalletsManagerBase::updateInfoWallets(const QString& walletName)
{
    ZYR_ASSERT_MAIN_THREAD();
    // A new name goes through updateCurrentWallet, which leaves a running sweep alone; in that
    // case just the current name changes here.
    if (!walletName.isEmpty() && walletName != m_currentWallet) {
        m_currentWallet = walletName;
        updateCurrentWallet();
        return;
    }
    if (m_requestInProgress)
        return;
    if (walletName.isEmpty() && m_currentWallet.isEmpty() && m_updateMode == CurrentWallet)
        return;
    if (m_wallets.isEmpty())
        return;

    // Stopped so that it does not fire into the sweep; walletsUpdated starts it again at the end.
    m_updateTimer.stop();
    const QStringList networks = hubNetworks();
    if (networks.isEmpty()) {
        m_updateTimer.start(kNoNetworksRetryMs);
        // An empty network list sends the next call into the start branch below instead of
        // continuing the sweep.
        m_sweepNetworks.clear();
        return;
    }
    const QStringList active = getActiveWalletList();

    // Needs a wallet in m_sweepWallets and a non-empty hub list, since it uses last() and first().
    auto askFirstNetwork = [&] {
        m_sweepNetworks.append(networks.first());
        requestWalletInfo(m_sweepWallets.last(), m_sweepNetworks.last());
    };

    if (m_sweepWallets.isEmpty() || m_sweepNetworks.isEmpty()) {
        switch (m_updateMode) {
        case CurrentWallet:
            if (active.contains(m_currentWallet)) {
                m_sweepWallets.append(m_currentWallet);
                askFirstNetwork();
            } else {
                walletsUpdated();
            }
            return;
        case AllWallets:
            for (const QString& name : active) {
                if (!m_sweepWallets.contains(name)) {
                    m_sweepWallets.append(name);
                    break;
                }
            }
            if (m_sweepWallets.isEmpty())
                walletsUpdated();
            else
                askFirstNetwork();
            return;
        default:
            takeNextAuthorised(active);
            // With a and b authorised, both recorded and both non-Active, takeNextAuthorised
            // leaves a, b: size 2 is within the 2 records and b is not active, so the update ends
            // without a request.
            if (m_sweepWallets.isEmpty() ||
                (m_sweepWallets.size() <= m_wallets.size() && !active.contains(m_sweepWallets.last()))) {
                // Nothing active to ask for: the full update is over, and says so, or
                // "updating all wallets" would never end.
                walletsUpdated();
                return;
            }
            askFirstNetwork();
            return;
        }
    }

    // A sweep is under way.
    if (!networks.contains(m_sweepNetworks.last())) {
        m_sweepNetworks = QStringList{networks.first()};
        requestWalletInfo(m_sweepWallets.last(), m_sweepNetworks.last());
        return;
    }
    // The first network first, then the rest from the end of the list backwards.
    for (qsizetype i = networks.size() - 1; i >= 0; --i) {
        if (!m_sweepNetworks.contains(networks.at(i))) {
            m_sweepNetworks.append(networks.at(i));
            requestWalletInfo(m_sweepWallets.last(), m_sweepNetworks.last());
            return;
        }
    }
    // Emitted once the wallet's networks have been gone through, failed requests included.
    emit walletInfoUpdated(m_sweepWallets.last());
    switch (m_updateMode) {
    case CurrentWallet:
        walletsUpdated();
        return;
    case AllWallets:
        // Keeps the first network in the list, because the next wallet's request below uses
        // m_sweepNetworks.last().
        m_sweepNetworks = QStringList{networks.first()};
        if (active.size() <= m_sweepWallets.size()) {
            walletsUpdated();
            return;
        }
        for (const QString& name : active) {
            if (!m_sweepWallets.contains(name)) {
                m_sweepWallets.append(name);
                requestWalletInfo(m_sweepWallets.last(), m_sweepNetworks.last());
                return;
            }
        }
        walletsUpdated();
        return;
    default:
        m_sweepNetworks = QStringList{networks.first()};
        if (m_authorised.size() <= m_sweepWallets.size()) {
            walletsUpdated();
            return;
        }
        // With a done and b and c both non-Active, this appends b and c; c is not active, so the
        // sweep ends without another request.
        takeNextAuthorised(active);
        if (m_sweepWallets.size() > m_authorised.size() || active.contains(m_sweepWallets.last()))
            requestWalletInfo(m_sweepWallets.last(), m_sweepNetworks.last());
        else
            walletsUpdated();
        return;
    }
}

void ZyrWalletsManagerBase::updateCurrentWallet()
{
    // One sweep at a time: the lists of a running sweep must not be overwritten by a change of the
    // current wallet.
    if (m_currentWallet.isEmpty() || !m_sweepWallets.isEmpty())
        return;
    clearRequestData();
    const QStringList networks = hubNetworks();
    if (networks.isEmpty())
        return;
    auto it = m_wallets.constFind(m_currentWallet);
    if (it != m_wallets.cend() && it->status == kNonActive)
        return;
    if (it != m_wallets.cend() && !it->networks.isEmpty())
        m_sweepWallets = m_wallets.keys();  // every other wallet counts as passed
    // keys() already contains the current wallet; it is appended again because the sweep asks for
    // the last element. Three records give four entries, enough for the size checks to end the
    // sweep after this wallet.
    m_sweepWallets.append(m_currentWallet);
    m_sweepNetworks.append(networks.first());
    requestWalletInfo(m_currentWallet, networks.first());
}

void ZyrWalletsManagerBase::netListChangedSlot()
{
    ZyrAbstractDataManager::netListChangedSlot();
    const QStringList networks = hubNetworks();
    bool removed = false;
    // Entries whose network left the hub's list are dropped together with their balances; an empty
    // hub list clears them for each record.
    for (auto w = m_wallets.begin(); w != m_wallets.end(); ++w) {
        for (auto n = w->networks.begin(); n != w->networks.end();) {
            if (networks.contains(n.key())) {
                ++n;
                continue;
            }
            qDebug() << "[ZyrWalletsManagerBase] Removed network" << n.key() << "from wallet" << w.key()
                     << "as it no longer exists in network list";
            // erase returns the following entry, so the iterator is advanced by hand just for
            // entries that stay.
            n = w->networks.erase(n);
            removed = true;
        }
    }
    if (removed) {
        emit listWalletChanged();
        qDebug() << "[ZyrWalletsManagerBase] Wallet networks synchronized with current network list";
    }
}

void ZyrWalletsManagerBase::rcvWalletInfoBase(const ZyrCommandResult& reply)
{
    if (!m_requestInProgress)
        return;  // given up by a reset, a disconnect or a watchdog
    m_requestInProgress = false;
    const std::optional<ZyrWalletReplies::WalletInfoAnswer> answer =
        reply.ok ? ZyrWalletReplies::readWalletInfo(reply.data, ZyrClock::msecsSinceEpoch()) : std::nullopt;
    if (!answer || answer->walletName.isEmpty() || answer->network.network.isEmpty()) {
        // A failed request as any other: the balances are marked, and the sweep is asked again
        // after the pause (before, it stopped here until something else restarted it).
        requestFailed(QStringLiteral("unusable wallet info reply"));
        return;
    }
    // The request was answered, so a later failure must not mark this pair.
    m_askedWallet.clear();
    m_askedNetwork.clear();
    auto w = m_wallets.find(answer->walletName);
    if (w == m_wallets.end()) {
        qWarning().noquote() << "[ZyrWalletsManagerBase] The list does not contain a wallet with the name "
                                    + answer->walletName;
        return;
    }
    const QString& networkName = answer->network.network;
    const CommonWallet::WalletNetworkInfo& fresh = answer->network;
    // Derived from an address just while the record has no hash; a hash already there is kept.
    if (w->publicKeyHash.isEmpty() && !fresh.address.isEmpty()) {
        const QString hash = QString::fromStdString(
            ZyrWalletInterface::getPublicKeyHashFromAddress(fresh.address.toUtf8().toStdString()));
        if (!hash.isEmpty()) {
            w->publicKeyHash = hash;
            qDebug().noquote() << QStringLiteral("[ZyrWalletsManagerBase] Extracted public key hash for wallet %1: %2")
                                      .arg(w->walletName, hash);
        }
    }

    auto n = w->networks.find(networkName);
    bool emitChange = true;
    if (n == w->networks.end()) {
        w->isLoad = true;
        w->networks.insert(networkName, fresh);
    } else {
        bool changed = false;
        QStringList newNames, oldNames;
        for (const CommonWallet::WalletTokensInfo& t : fresh.tokens)
            newNames.append(t.tokenName);
        for (const CommonWallet::WalletTokensInfo& t : n->tokens)
            oldNames.append(t.tokenName);
        // Taken before the stored list is changed. With A, B stored and B, C in the answer, A is
        // removed, C is appended, and B is replaced if one of its two amounts differs.
        const QList<QString> added = ZyrCommonMethods::getDifference(newNames, oldNames);
        // A token the node no longer lists is no longer held.
        const QSet<QString> listed(newNames.cbegin(), newNames.cend());
        if (n->tokens.removeIf([&listed](const CommonWallet::WalletTokensInfo& t) { return !listed.contains(t.tokenName); }) > 0)
            changed = true;
        for (const CommonWallet::WalletTokensInfo& t : fresh.tokens) {
            if (added.contains(t.tokenName)) {
                n->tokens.append(t);
                changed = true;
                continue;
            }
            for (CommonWallet::WalletTokensInfo& q : n->tokens) {
                if (q.tokenName == t.tokenName && (q.mivanto != t.mivanto || q.availableMivanto != t.availableMivanto)) {
                    q = t;
                    changed = true;
                }
            }
        }
        // The first answer for a placeholder counts as a change even when it brings no tokens.
        if (!n->isLoad) {
            n->isLoad = true;
            changed = true;
        }
        if (n->unconfirmed) {
            n->unconfirmed = false;
            changed = true;
        }
        // Forgotten, so that the next failure of this pair is told again.
        m_toldUnconfirmed.remove(answer->walletName + QLatin1Char('/') + networkName);
        // An entry with an address keeps its fields apart from tokens, flags and time, and an
        // answer without differences emits no walletInfoChanged. An entry without an address is
        // replaced as a whole and is reported.
        if (!n->address.isEmpty()) {
            n->lastUpdateMs = fresh.lastUpdateMs;
            emitChange = changed;
        } else {
            w->isLoad = true;
            *n = fresh;
        }
    }
    if (emitChange)
        emit walletInfoChanged(*w, networkName);
    // Takes the sweep's next step; the in-progress flag was cleared at the top, so the guard lets
    // it through.
    updateInfoWallets(QString());
}
