// Wallets facade; see zyr_wallets_manager.h.
#include "app/ui/wallet/zyr_wallets_manager.h"

#include "app/core/zyr_thread_checks.h"
#include "app/ui/wallet/zyr_data_hub.h"
#include "app/ui/wallet/zyr_wallet_order.h"

#include <QDebug>
#include <QJsonObject>

#include <iterator>

namespace {

// Lets wallets() return a reference while no table is set. The empty table is a function-local
// static, so that reference stays valid for the rest of the run.
const ZyrWalletTable& emptyTable()
{
    static const ZyrWalletTable empty;
    return empty;
}

}  // namespace

// The hub is both the data source and the QObject parent. A new network list reruns the merge,
// which matters in cached mode: walletListChangedSlot() gives up while the hub has no networks and
// needs a later signal to try again.
ZyrWalletsManager::ZyrWalletsManager(ZyrDataHub* hub) : ZyrAbstractDataManager(hub, hub)
{
    if (hub)
        connect(hub, &ZyrDataHub::networkListChanged, this, &ZyrWalletsManager::walletListChangedSlot);
}

ZyrWalletsManager::~ZyrWalletsManager()
{
    // The sub-managers are QObject children, but ~QObject would delete them after the facade's own
    // members are gone. Deleting them here keeps m_table and the two pointers alive for as long as
    // a sub-manager can still signal.
    delete m_node.data();
    delete m_app.data();
}

const ZyrWalletTable& ZyrWalletsManager::wallets() const
{
    // The reference, and iterators taken from it, hold until the next replaceTable(), which may
    // free this table. The methods below therefore read or copy what they need from the old table
    // before they replace it.
    return m_table ? *m_table : emptyTable();
}

// The one place that writes m_table. Callers pass a finished table, or null for "no table yet",
// which also empties the display order.
void ZyrWalletsManager::replaceTable(std::shared_ptr<const ZyrWalletTable> table)
{
    ZYR_ASSERT_MAIN_THREAD();
    {
        // The lock is released before the signal goes out: std::mutex is not recursive, and a slot
        // that calls getWalletsInfoCopy() on this thread would lock it a second time.
        std::lock_guard<std::mutex> guard(m_lock);
        m_table = std::move(table);
    }
    m_order = m_table ? ZyrWalletOrder::namesInOrder(*m_table) : QStringList();
    emit walletTableReplaced();
}

// ---- sub-managers ----

void ZyrWalletsManager::connectSubManager(ZyrWalletsManagerBase* s, bool nodeSide)
{
    connect(s, &ZyrWalletsManagerBase::firstWalletListRespond, this, &ZyrWalletsManager::firstWalletListRespondSlot);
    // Forwarded only for the wallets the sending sub-manager owns.
    auto owned = [this, s, nodeSide](const QString& name) {
        // The sender must still be the sub-manager in use on its side, and the table's record must
        // come from that side. Example: both sides hold "main", so the table shows the node's
        // record; a status change of the application's "main" fails the isNodeWallet test and is
        // dropped.
        ZyrWalletsManagerBase* held = nodeSide ? static_cast<ZyrWalletsManagerBase*>(m_node.data()) : m_app.data();
        auto it = wallets().constFind(name);
        return held == s && it != wallets().cend() && it->isNodeWallet == nodeSide;
    };
    connect(s, &ZyrWalletsManagerBase::walletStatusChanged, this, [this, s, owned](const QString& name) {
        if (!owned(name))
            return;
        // Readers may still hold the current table through a shared pointer, so the change goes
        // into a copy that is then swapped in.
        auto table = std::make_shared<ZyrWalletTable>(wallets());
        (*table)[name].status = s->walletsInfo().value(name).status;
        replaceTable(std::move(table));
        emit walletStatusChanged(name);
    });
    connect(s, &ZyrWalletsManagerBase::listWalletChanged, this, &ZyrWalletsManager::walletListChangedSlot);
    connect(s, &ZyrWalletsManagerBase::walletInfoChanged, this, &ZyrWalletsManager::walletInfoChangedSlot);
    connect(s, &ZyrWalletsManagerBase::allWalletsInfoUpdated, this, &ZyrWalletsManager::onSubManagerAllWalletsInfoUpdated);
    connect(s, &ZyrWalletsManagerBase::walletInfoUpdated, this, [this, owned](const QString& name) {
        if (owned(name))
            emit walletInfoUpdated(name);
    });
}

void ZyrWalletsManager::createAppManager(const QString& walletPath, const QString& nodeWalletPath,
                                         const QStringList& pathList)
{
    if (m_app)
        return;
    m_app = new ZyrWalletsManagerApp(dataManager(), walletPath, nodeWalletPath, pathList, this);
    connectSubManager(m_app, false);
    connect(m_app, &ZyrWalletsManagerApp::walletRemoved, this, &ZyrWalletsManager::walletRemoved);
}

void ZyrWalletsManager::createNodeManager()
{
    if (m_node)
        return;
    m_node = new ZyrWalletsManagerNode(dataManager(), this);
    connectSubManager(m_node, true);
}

void ZyrWalletsManager::removeNodeManager()
{
    // The QPointer turns null by itself, so createNodeManager() can make a new sub-manager. The
    // table keeps the node's wallets until it is next replaced, and allAnswered() no longer waits
    // for this side.
    delete m_node.data();
}

void ZyrWalletsManager::removeAppManager()
{
    delete m_app.data();
}

void ZyrWalletsManager::updateData()
{
    if (m_node)
        m_node->updateData();
    if (m_app)
        m_app->updateData();
}

// Leaves the cached-mode flag and the selection as they are. cleareAndUpdate() is the variant that
// refills the table from the cache and asks the sub-managers again.
void ZyrWalletsManager::cleareData()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_node)
        m_node->cleareData();
    if (m_app)
        m_app->cleareData();
    replaceTable(nullptr);
    emit walletListChanged();
}

void ZyrWalletsManager::updateListWallets()
{
    if (m_node)
        m_node->updateListWallets();
    if (m_app)
        m_app->updateListWallets();
}

void ZyrWalletsManager::updateAllWalletsInfo()
{
    if (m_node)
        m_node->updateAllWalletsInfo();
    if (m_app)
        m_app->updateAllWalletsInfo();
}

void ZyrWalletsManager::updateAllWallets()
{
    if (m_node)
        m_node->startBackgroundUpdate();
    if (m_app)
        m_app->startBackgroundUpdate();
    m_allWalletsUpdateOn = true;
}

void ZyrWalletsManager::stopAllWalletsUpdate()
{
    if (m_node)
        m_node->stopBackgroundUpdate();
    if (m_app)
        m_app->stopBackgroundUpdate();
    m_allWalletsUpdateOn = false;
}

void ZyrWalletsManager::startPolling()
{
    qInfo() << "[ZyrWalletsManager] Starting wallet polling";
    if (m_app)
        m_app->startPolling();
}

void ZyrWalletsManager::setWalletPaths(const QString& walletPath, const QString& nodeWalletPath,
                                       const QStringList& pathList)
{
    if (m_app)
        m_app->setWalletPaths(walletPath, nodeWalletPath, pathList);
}

void ZyrWalletsManager::removeWalletFromDisk(const QVariantMap& request)
{
    if (m_app)
        m_app->removeWallet(request);
}

// ---- merging the sub-managers' lists ----

bool ZyrWalletsManager::allAnswered() const
{
    // A side without a sub-manager counts as answered, so a run with the application side alone
    // does not wait for a node.
    return (!m_node || m_node->isFirstListReceived()) && (!m_app || m_app->isFirstListReceived());
}

// Builds a new table from both sub-managers' current lists, fills its gaps from the table on show,
// swaps it in if a live list is there, then hands the name lists back and refreshes the current
// wallet.
void ZyrWalletsManager::walletListChangedSlot()
{
    ZYR_ASSERT_MAIN_THREAD();
    const bool cachedWithData = m_cachedMode && !wallets().isEmpty();
    // Outside cached mode a merge waits for both sides, as the wallets of a side that has not
    // answered would be missing from the table. With cached wallets on show the merge goes on, and
    // the live test below decides whether its result is used.
    if (!cachedWithData && !allAnswered())
        return;
    ZyrDataHub* hub = dataManager();
    const QStringList networks = hub ? hub->getNetworkList() : QStringList();
    if (m_cachedMode && networks.isEmpty()) {
        qDebug() << "[ZyrWalletsManager] Skipping wallet list update — cached mode, no networks yet";
        return;
    }

    // The application's table is the base and node records are laid over it. Example: the
    // application holds "main" at "/a" and the node holds "main" without a path; the result is the
    // node's record with path "/a", and one duplicate is noted.
    ZyrWalletTable result = m_app ? m_app->walletsInfo() : ZyrWalletTable();
    QVariantList duplicates;
    if (m_node) {
        const ZyrWalletTable& nodeWallets = m_node->walletsInfo();
        for (auto n = nodeWallets.cbegin(); n != nodeWallets.cend(); ++n) {
            CommonWallet::WalletInfo record = n.value();
            auto clash = result.constFind(n.key());
            if (clash != result.cend()) {
                if (!clash->isNodeWallet)
                    duplicates.append(QVariant(QJsonObject{{QStringLiteral("walletName"), record.walletName},
                                                           {QStringLiteral("walletPath"), record.path}}));
                // The path is borrowed before the removal below, which ends the clash iterator.
                if (record.path.isEmpty() && !clash->path.isEmpty())
                    record.path = clash->path;
                result.remove(n.key());
            }
            result.insert(n.key(), record);
        }
    }
    m_duplicateWallets = duplicates;

    // A fresh list record may lack what earlier answers brought. Carrying that over keeps
    // addresses, tokens and keys on show until new answers arrive; a value the new record does
    // have wins.
    const ZyrWalletTable& old = wallets();
    for (auto w = result.begin(); w != result.end(); ++w) {
        auto o = old.constFind(w.key());
        if (o == old.cend())
            continue;
        // A record without networks takes the old map whole. Otherwise gaps are filled network by
        // network, and a network known to the old record alone is not brought back. Example: new
        // {A: no address} and old {A: "x", B: "y"} give {A: "x"}.
        if (w->networks.isEmpty() && !o->networks.isEmpty()) {
            w->networks = o->networks;
        } else if (!o->networks.isEmpty()) {
            for (auto n = w->networks.begin(); n != w->networks.end(); ++n) {
                auto on = o->networks.constFind(n.key());
                if (on == o->networks.cend())
                    continue;
                if (n->address.isEmpty())
                    n->address = on->address;
                if (n->tokens.isEmpty())
                    n->tokens = on->tokens;
            }
        }
        if (w->publicKeyHash.isEmpty())
            w->publicKeyHash = o->publicKeyHash;
        if (w->walletSign.isEmpty())
            w->walletSign = o->walletSign;
        if (w->path.isEmpty())
            w->path = o->path;
        if (o->isLoad)
            w->isLoad = true;
    }

    // One answered side is enough to leave cached mode. Example: the application has answered and
    // the node has not, so live is true. If neither has, the merged result is thrown away and the
    // cached table stays.
    bool live = true;
    if (m_cachedMode)
        live = (m_app && m_app->isFirstListReceived()) || (m_node && m_node->isFirstListReceived());
    if (live) {
        replaceTable(std::make_shared<const ZyrWalletTable>(std::move(result)));
        if (m_cachedMode) {
            // The flag must fall before mergeIntoCache(), which does nothing in cached mode, and
            // before the signal, whose slots may ask isCachedMode().
            m_cachedMode = false;
            emit cachedDataStateChanged(false);
            qDebug() << "[ZyrWalletsManager] Transitioned from cached to live wallet data — signal emitted";
        }
        // Removed wallets leave the cache too, not only changed records.
        mergeIntoCache();
    }
    propagateAuthorizedWalletLists();
    emit walletListChanged();
    updateWalletInfo(QString());
}

void ZyrWalletsManager::firstWalletListRespondSlot()
{
    if ((m_cachedMode && !wallets().isEmpty()) || allAnswered())
        walletListChangedSlot();
}

bool ZyrWalletsManager::hasAllAddresses(const CommonWallet::WalletInfo& info, const QStringList& networks) const
{
    // With no networks to check the answer is true, so walletInfoChangedSlot() cannot announce a
    // wallet as complete before the network list is there.
    for (const QString& net : networks) {
        auto n = info.networks.constFind(net);
        if (n == info.networks.cend() || n->address.isEmpty())
            return false;
    }
    return true;
}

void ZyrWalletsManager::walletInfoChangedSlot(const CommonWallet::WalletInfo& info, const QString& networkName)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (info.walletName.isEmpty())
        return;
    const QString name = info.walletName;
    auto it = wallets().constFind(name);
    // A record for an unknown wallet is not inserted on its own: the merge takes the wallet in
    // from the sub-manager's list, with the clash rules applied. The iterator is not used after
    // that, as the merge may replace the table.
    if (it == wallets().cend()) {
        walletListChangedSlot();
        qWarning().noquote() << "[ZyrWalletsManager] " + QStringLiteral("The list does not contain the %1 wallet.").arg(name);
        return;
    }
    if (it->isNodeWallet != info.isNodeWallet)
        return;  // the other sub-manager's wallet of the same name
    if (m_cachedMode) {
        qDebug() << "[ZyrWalletsManager] Ignoring wallet info update in cached mode for" << name;
        return;
    }
    ZyrDataHub* hub = dataManager();
    const QStringList networks = hub ? hub->getNetworkList() : QStringList();
    // Tested before the swap, because the iterator points into the table about to be replaced.
    // Example: with networks A and B, an old record with an address for A and a new one with both
    // emit walletAllAddressesAssigned; the next complete record finds hadAll true and stays
    // silent.
    const bool hadAll = hasAllAddresses(*it, networks);
    const bool hasAll = hasAllAddresses(info, networks);
    CommonWallet::WalletInfo record = info;
    if (record.path.isEmpty() && !it->path.isEmpty())
        record.path = it->path;
    auto table = std::make_shared<ZyrWalletTable>(wallets());
    table->insert(name, record);
    replaceTable(std::move(table));

    emit walletInfoChanged(name, networkName);
    mergeIntoCache();
    if (!hadAll && hasAll) {
        emit walletAllAddressesAssigned(name);
        qDebug().noquote() << QStringLiteral("[ZyrWalletsManager] All addresses assigned for wallet: %1").arg(name);
    }
}

void ZyrWalletsManager::onSubManagerAllWalletsInfoUpdated()
{
    // The side that finishes first is held back here while the other is still running, so the
    // later one brings the signal.
    if ((m_node && m_node->isFullUpdateRunning()) || (m_app && m_app->isFullUpdateRunning()))
        return;
    emit allWalletsInfoUpdated();
}

void ZyrWalletsManager::mergeIntoCache()
{
    // In cached mode the table is the last known state and no live answer, so it is not written
    // back.
    if (!m_cache || m_cachedMode)
        return;
    // A wallet file that is there but cannot be used keeps its cached record (its last known
    // addresses): it waits for the file, it does not go with it.
    QSet<QString> waiting;
    for (const QVariant& entry : unreadableWallets())
        waiting.insert(entry.toMap().value(QStringLiteral("name")).toString());
    m_cache->merge(wallets(), waiting);
}

// ---- wallets ----

void ZyrWalletsManager::updateWalletInfo(const QString& walletName)
{
    const QString name = walletName.isEmpty() ? m_currentWallet.second : walletName;
    auto it = wallets().constFind(name);
    if (it == wallets().cend())
        return;
    if (m_cachedMode) {
        qDebug() << "[ZyrWalletsManager] Skipping wallet info request in cached mode for" << name;
        return;
    }
    if (m_allWalletsUpdateOn) {
        if (m_node)
            m_node->setBackgroundUpdateKey();
        if (m_app)
            m_app->setBackgroundUpdateKey();
    }
    ZyrWalletsManagerBase* owner = it->isNodeWallet ? static_cast<ZyrWalletsManagerBase*>(m_node.data()) : m_app.data();
    ZyrWalletsManagerBase* other = it->isNodeWallet ? static_cast<ZyrWalletsManagerBase*>(m_app.data()) : m_node.data();
    if (owner)
        owner->updateInfoWallets(name);
    // The side that does not own the wallet gives up its own current wallet, unless a request or
    // sweep is still running there. This matters to getCurrentWalletManagers(), which asks the
    // node side first.
    if (other && !other->isRequestInProgress() && other->sweepWallets().isEmpty() && other->sweepNetworks().isEmpty() &&
        !other->currentWallet().isEmpty())
        other->resetCurrentWallet();
}

void ZyrWalletsManager::setWalletStatus(const QString& walletName, const QString& status)
{
    auto it = wallets().constFind(walletName);
    if (it == wallets().cend() || it->status == status)
        return;
    CommonWallet::WalletInfo record = *it;
    record.status = status;
    bool anyTokens = false;
    for (const CommonWallet::WalletNetworkInfo& n : record.networks)
        anyTokens = anyTokens || !n.tokens.isEmpty();
    // If no network has tokens, cached mode takes the networks from the cache file when it has
    // some for this wallet. Outside cached mode the record's networks stay as they are.
    if (!anyTokens && m_cachedMode && m_cache) {
        const ZyrWalletCache::Records cached = m_cache->load();
        auto c = cached.constFind(walletName);
        if (c != cached.cend() && !c->networks.isEmpty())
            record.networks = c->networks;
    }
    if (!record.networks.isEmpty())
        record.isLoad = true;
    auto table = std::make_shared<ZyrWalletTable>(wallets());
    table->insert(walletName, record);
    replaceTable(std::move(table));
    emit walletStatusChanged(walletName);
    emit walletListChanged();
}

void ZyrWalletsManager::updateWalletNetworkInfo(const QString& walletName, const QString& network,
                                                const CommonWallet::WalletNetworkInfo& info)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!wallets().contains(walletName)) {
        qWarning().noquote() << "[ZyrWalletsManager] updateWalletNetworkInfo: wallet not found:" << walletName;
        return;
    }
    auto table = std::make_shared<ZyrWalletTable>(wallets());
    (*table)[walletName].networks.insert(network, info);
    replaceTable(std::move(table));
    emit walletInfoChanged(walletName, network);
}

void ZyrWalletsManager::removeWallet(const QString& walletName)
{
    if (!wallets().contains(walletName))
        return;
    // Takes the wallet out of the facade's table alone, without walletListChanged. A sub-manager
    // that still lists the wallet brings it back with the next merge.
    auto table = std::make_shared<ZyrWalletTable>(wallets());
    table->remove(walletName);
    replaceTable(std::move(table));
}

void ZyrWalletsManager::setWalletsInfo(const QMap<QString, CommonWallet::WalletInfo>& table)
{
    replaceTable(std::make_shared<const ZyrWalletTable>(table));
    emit walletListChanged();
}

QString ZyrWalletsManager::getWalletNameByAddr(const QString& address) const
{
    // Walks the table in key order and returns the first match. Pass a non-empty address: a
    // network whose address has not arrived holds an empty text and would match.
    for (auto w = wallets().cbegin(); w != wallets().cend(); ++w)
        for (const CommonWallet::WalletNetworkInfo& n : w->networks)
            if (n.address == address)
                return w.key();
    return QString();
}

void ZyrWalletsManager::propagateAuthorizedWalletLists()
{
    // Each name goes to the side its record came from, so a name held by both is on the node's
    // list and left out of the application's.
    QStringList nodeSide, appSide;
    for (auto w = wallets().cbegin(); w != wallets().cend(); ++w)
        (w->isNodeWallet ? nodeSide : appSide).append(w.key());
    if (m_node)
        m_node->setAuthtorizedList(nodeSide);
    if (m_app)
        m_app->setAuthtorizedList(appSide);
}

bool ZyrWalletsManager::isBaseDataRespond() const
{
    if (m_cachedMode && !wallets().isEmpty())
        return true;
    return allAnswered();
}

QString ZyrWalletsManager::getCurrentWalletManagers() const
{
    if (m_node && !m_node->currentWallet().isEmpty())
        return m_node->currentWallet();
    return m_app ? m_app->currentWallet() : QString();
}

// ---- cache ----

void ZyrWalletsManager::initCache(const QString& dataPath)
{
    // The cache of another data folder gives way: its writes would land in that folder (made
    // anew if it is gone) and not in the one given now.
    if (m_cache && m_cache->filePath() != ZyrWalletCache::filePathIn(dataPath)) {
        delete m_cache;
        m_cache = nullptr;
    }
    if (!m_cache)
        m_cache = new ZyrWalletCache(dataPath, this);
    if (m_cachedMode && !wallets().isEmpty()) {
        qDebug() << "[ZyrWalletsManager] Cache already loaded by cleareAndUpdate(), skipping re-read";
        return;
    }
    showCacheFile("wallets from cache");
}

bool ZyrWalletsManager::showCacheFile(const char* what)
{
    if (!m_cache || !m_cache->hasCachedData())
        return false;
    const ZyrWalletCache::Records cached = m_cache->load();
    if (cached.isEmpty())
        return false;
    replaceTable(std::make_shared<const ZyrWalletTable>(cached));
    // Set before the signals, so slots that react to the new list already find isCachedMode()
    // true.
    m_cachedMode = true;
    qDebug() << "[ZyrWalletsManager] Loaded" << cached.size() << what;
    emit walletListChanged();
    emit cachedDataStateChanged(true);
    return true;
}

void ZyrWalletsManager::fallbackToCache()
{
    if (m_cachedMode)
        return;
    // Wallets on show are kept and from now on treated as cached: the table is not replaced, but
    // new records are ignored. The next merge that finds a network list and an answered
    // sub-manager ends this.
    if (!wallets().isEmpty()) {
        m_cachedMode = true;
        qDebug() << "[ZyrWalletsManager] Falling back to cached mode with" << wallets().size() << "wallets (from live data)";
        emit cachedDataStateChanged(true);
        emit walletListChanged();
        return;
    }
    showCacheFile("wallets from disk cache (fallback)");
}

void ZyrWalletsManager::cleareAndUpdate()
{
    m_cachedMode = false;
    if (m_node)
        m_node->cleareData();
    if (m_app)
        m_app->cleareData();
    replaceTable(nullptr);
    if (m_cache && m_cache->hasCachedData()) {
        ZyrWalletCache::Records cached = m_cache->load();
        if (!cached.isEmpty()) {
            ZyrDataHub* hub = dataManager();
            const QStringList networks = hub ? hub->getNetworkList() : QStringList();
            // Cached networks the hub does not list are dropped. Example: cached A and B with a
            // hub list of A leave A; an empty hub list leaves the records without networks.
            // erase() returns the following entry, so next() is used just for entries that stay.
            for (CommonWallet::WalletInfo& w : cached)
                for (auto n = w.networks.begin(); n != w.networks.end();)
                    n = networks.contains(n.key()) ? std::next(n) : w.networks.erase(n);
            replaceTable(std::make_shared<const ZyrWalletTable>(cached));
            m_cachedMode = true;
            emit cachedDataStateChanged(true);
        }
    }
    emit walletListChanged();
    updateData();
}

// ---- selection ----

void ZyrWalletsManager::setCurrentWallet(const QString& walletName)
{
    const ZyrWalletTable& table = wallets();
    if (table.isEmpty()) {
        setCurrentWallet(QPair<int, QString>(-1, QString()));
        return;
    }
    // The trimmed text serves the blank test alone; the lookup uses the name as given. A blank or
    // unknown name selects the first wallet of the display order.
    const QString trimmed = walletName.trimmed();
    if (trimmed.isEmpty() || !table.contains(walletName)) {
        setCurrentWallet(QPair<int, QString>(0, m_order.value(0)));
        return;
    }
    setCurrentWallet(QPair<int, QString>(getIndexWallet(walletName), walletName));
}

void ZyrWalletsManager::setCurrentWallet(int index)
{
    const ZyrWalletTable& table = wallets();
    if (index == -1 || table.isEmpty()) {
        setCurrentWallet(QPair<int, QString>(-1, QString()));
        return;
    }
    // -1 has cleared the selection above; other indexes out of range select the first row.
    // Example: with 3 wallets, 3 and -2 both select row 0.
    if (index < 0 || index >= m_order.size()) {
        setCurrentWallet(QPair<int, QString>(0, m_order.value(0)));
        return;
    }
    setCurrentWallet(QPair<int, QString>(index, m_order.at(index)));
}

void ZyrWalletsManager::setCurrentWallet(const QPair<int, QString>& wallet)
{
    // The name decides whether the selection changed. When the list grows and the same wallet
    // moves from row 1 to row 2, the index is corrected and signalled, without a new request or a
    // config save.
    if (wallet.second == m_currentWallet.second) {
        if (wallet.first != m_currentWallet.first) {
            m_currentWallet.first = wallet.first;
            emit currentWalletChanged();
        }
        return;
    }
    // Stored first, because updateWalletInfo() with an empty name reads it.
    m_currentWallet = wallet;
    updateWalletInfo(QString());
    emit currentWalletChanged();
    if (!wallet.second.isEmpty()) {
        emit walletConfigSaveRequired(wallet.second);
        emit walletModelUpdateRequired(wallet.second, m_currentNetwork);
    }
}

void ZyrWalletsManager::setCurrentNetwork(const QString& network)
{
    if (network == m_currentNetwork)
        return;
    m_currentNetwork = network;
    emit currentNetworkChanged();
}

// ---- queries ----

bool ZyrWalletsManager::walletIsLoad(const QString& walletName) const
{
    auto it = wallets().constFind(walletName);
    // Looks at the flag of each network and not at the record's own isLoad. A wallet without
    // networks counts as not loaded.
    if (it == wallets().cend() || it->networks.isEmpty())
        return false;
    for (const CommonWallet::WalletNetworkInfo& n : it->networks)
        if (!n.isLoad)
            return false;
    return true;
}

CommonWallet::WalletInfo ZyrWalletsManager::getWalletInfo(const QString& walletName) const
{
    return wallets().value(walletName);
}

CommonWallet::WalletInfo ZyrWalletsManager::getCurrentWalletInfo() const
{
    return getWalletInfo(m_currentWallet.second);
}

int ZyrWalletsManager::getIndexWallet(const QString& walletName) const
{
    return int(m_order.indexOf(walletName));
}

QMap<QString, CommonWallet::WalletInfo> ZyrWalletsManager::getWalletsInfoCopy() const
{
    // The lock covers just the copy of the pointer. The map is copied after its release, which
    // works because the shared pointer keeps that table alive and a stored table is not changed.
    std::shared_ptr<const ZyrWalletTable> table;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        table = m_table;
    }
    return table ? *table : QMap<QString, CommonWallet::WalletInfo>();
}

bool ZyrWalletsManager::isUpdatingAllWallets() const
{
    return (m_node && m_node->isFullUpdateRunning()) || (m_app && m_app->isFullUpdateRunning());
}

QVariantList ZyrWalletsManager::unreadableWallets() const
{
    return m_app ? m_app->unreadableWallets() : QVariantList();
}
