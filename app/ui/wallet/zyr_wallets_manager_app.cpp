// Application wallets manager; see zyr_wallets_manager_app.h.
#include "app/ui/wallet/zyr_wallets_manager_app.h"

#include "app/commands/wallet/register_wallet_commands.h"
#include "app/core/zyr_display_text.h"
#include "app/core/zyr_thread_checks.h"
#include "app/json/wallet_interface.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_json_reading.h"
#include "app/ui/wallet/zyr_data_hub.h"

#include <QDebug>

namespace {

// Status of a wallet that is left out of address requests and loses its networks. The comparison
// is exact, including case.
const QString kNonActive = QStringLiteral("non-Active");

QSet<QString> nameSet(const QStringList& names)
{
    return QSet<QString>(names.cbegin(), names.cend());
}

QSet<QString> networkSet(const CommonWallet::WalletInfo& info)
{
    const QList<QString> keys = info.networks.keys();
    return QSet<QString>(keys.cbegin(), keys.cend());
}

// An entry that knows its network and nothing else. Its empty address is what lacksAddress() looks
// for, so inserting placeholders marks what has to be requested.
CommonWallet::WalletNetworkInfo placeholder(const QString& network)
{
    CommonWallet::WalletNetworkInfo entry;
    entry.network = network;
    return entry;
}

// False for a wallet without networks, which is why updateAddressWallets() puts in placeholders
// before it asks.
bool lacksAddress(const CommonWallet::WalletInfo& info)
{
    for (const CommonWallet::WalletNetworkInfo& n : info.networks)
        if (n.address.isEmpty())
            return true;
    return false;
}

}  // namespace

ZyrWalletsManagerApp::ZyrWalletsManagerApp(ZyrDataHub* hub, const QString& walletPath,
                                           const QString& nodeWalletPath, const QStringList& pathList,
                                           QObject* parent)
    : ZyrWalletsManagerBase(hub, parent), m_walletPath(walletPath), m_nodeWalletPath(nodeWalletPath), m_pathList(pathList)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_listTimer.setSingleShot(false);
    m_alarmTimer.setSingleShot(false);
    // Queued, so the slot runs later from the event loop and may find that the state has moved on
    // since the timeout.
    connect(&m_listTimer, &QTimer::timeout, this, &ZyrWalletsManagerApp::updateListWallets, Qt::QueuedConnection);
    connect(&m_updateTimer, &QTimer::timeout, this, &ZyrWalletsManagerApp::updateCurrentWallet);
    connect(&m_alarmTimer, &QTimer::timeout, this, &ZyrWalletsManagerApp::alarmTimerSlot, Qt::QueuedConnection);
    if (hub)
        connect(hub, &ZyrDataHub::isConnectedChanged, this, &ZyrWalletsManagerApp::onNodeConnectedChanged);
}

bool ZyrWalletsManagerApp::nodeConnected() const
{
    ZyrDataHub* hub = dataManager();
    // Without a hub the node counts as connected, so balance requests are not held back.
    return !hub || hub->isConnected();
}

void ZyrWalletsManagerApp::setWalletPaths(const QString& walletPath, const QString& nodeWalletPath,
                                          const QStringList& pathList)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The folders take effect with the next list request. The first one also decides which of two
    // wallets of the same name wins, the second which wallets are marked isMigrate.
    m_walletPath = walletPath;
    m_nodeWalletPath = nodeWalletPath;
    m_pathList = pathList;
}

// ---- wallet-list polling ----

void ZyrWalletsManagerApp::startPolling()
{
    ZYR_ASSERT_MAIN_THREAD();
    qInfo() << "[ZyrWalletsManagerApp] Starting wallet polling";
    // Asks at once, since the timer's first tick comes a whole interval later.
    updateListWallets();
    m_listTimer.start(kListIntervalMs);
}

void ZyrWalletsManagerApp::updateData()
{
    ZYR_ASSERT_MAIN_THREAD();
    updateListWallets();
    m_listTimer.start(kListIntervalMs);
}

void ZyrWalletsManagerApp::updateListWallets()
{
    ZYR_ASSERT_MAIN_THREAD();
    // A waiting removal runs when no list or address request is out, so no new one may start in
    // the meantime.
    if (m_removalPending) {
        qDebug() << "[ZyrWalletsManagerApp] Skipping updateListWallets: wallet removal is pending";
        return;
    }
    if (m_listRequestPending) {
        qDebug() << "[ZyrWalletsManagerApp] Skipping updateListWallets: previous request still in progress";
        return;
    }
    // Set before run(), as an answer may come back before run() returns. Further polls are skipped
    // while it is set, so each way a request can end has to clear it.
    m_listRequestPending = true;
    QStringList paths{m_walletPath, m_nodeWalletPath};
    paths += m_pathList;
    ZyrCommandClient::run(QString(ZyrCommandName::kGetListWalletsApp), {{QStringLiteral("pathList"), paths}}, this,
                          [this](const ZyrCommandResult& r) {
                              // An error code other than 0 means the request was refused. A
                              // failure with code 0 is the command's own error and goes on to
                              // walletsListReceived() as an answer.
                              if (!r.ok && r.errorCode != 0) {
                                  // Refused: no answer will come; the next poll asks again.
                                  qWarning().noquote() << "[ZyrWalletsManagerApp] Wallet list request refused:" << r.message;
                                  m_listRequestPending = false;
                                  checkAndExecutePendingRemove();
                                  return;
                              }
                              walletsListReceived(r);
                          },
                          ZyrCommandClient::Session::System);
}

void ZyrWalletsManagerApp::walletsListReceived(const ZyrCommandResult& answer)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_listRequestPending = false;
    // The list is the answer's result; a command's own error (or a result that is no text, list
    // or object) lists nothing, and the same result as last time changes nothing.
    ZyrJsonValue result = answer.ok ? answer.data : ZyrJsonValue();
    if (!result.isObject() && !result.isArray() && !result.isString())
        result = ZyrJsonValue();
    if (result == m_lastListResult) {
        checkAndExecutePendingRemove();
        return;
    }
    // Stored before the usability test, so the same unusable reply is logged once and not on each
    // poll. A changed result also gives wallets whose addresses were not found another try.
    m_lastListResult = result;
    m_addressFailed.clear();

    // An unusable reply leaves the known wallets in place, unlike an empty list, which removes
    // them further down.
    if (!result.isObject() && !result.isArray()) {
        qWarning() << "[ZyrWalletsManagerApp] Unusable wallet list reply ignored";
        checkAndExecutePendingRemove();
        return;
    }
    const ZyrJsonArray array = result.toArray();  // an object reads as a list without wallets

    QMap<QString, ListEntry> entries;
    QVariantList unreadable;
    for (const ZyrJsonValue& element : array.elements()) {
        const ZyrJsonObject o = element.toObject();
        if (!o.contains("name") || !o.contains("path"))
            continue;
        const QString name = ZyrJsonReading::text(o, "name");
        if (name.isEmpty())
            continue;
        if (o.contains("unreadable")) {
            // There, but no wallet to use: shown as such, never taken into the table. The
            // file's name is any name on disk: "shown" is it as the screens show outside text.
            const QString file = ZyrJsonReading::text(o, "file");
            unreadable.append(QVariantMap{{QStringLiteral("name"), name},
                                          {QStringLiteral("path"), ZyrJsonReading::text(o, "path")},
                                          {QStringLiteral("file"), file},
                                          {QStringLiteral("shown"), Zyr::displayLine(file, Zyr::kDisplayNameChars)},
                                          {QStringLiteral("reason"), ZyrJsonReading::text(o, "unreadable")}});
            continue;
        }
        ListEntry entry;
        entry.path = ZyrJsonReading::text(o, "path");
        entry.status = ZyrJsonReading::text(o, "status");
        entry.publicKeyHash = ZyrJsonReading::text(o, "publicKeyHash");
        entry.signs = ZyrJsonReading::text(o, "signs");
        entry.signDeprecated = ZyrJsonReading::flag(o.value("signDeprecated"));
        // Among wallets of one name the one in m_walletPath wins, otherwise the first listed.
        // Example: with "/w" as that folder, entries at "/n", "/x" and "/w" in turn keep "/n",
        // skip "/x" and end with "/w".
        if (entries.contains(name) && entry.path != m_walletPath) {
            qDebug().noquote() << QStringLiteral("[ZyrWalletsManagerApp] We already have a wallet with a non-priority "
                                                 "path and we are leaving it. Wallet: %1 path: %2")
                                      .arg(name, entry.path);
            continue;
        }
        entries.insert(name, entry);
    }

    // Compared before the overwrite below. A file that becomes unreadable, or readable again,
    // counts as a change of the list.
    bool changed = unreadable != m_unreadable;
    m_unreadable = unreadable;
    for (auto e = entries.cbegin(); e != entries.cend(); ++e) {
        const QString& name = e.key();
        auto it = m_wallets.find(name);
        // A new name or a moved file gets a fresh record, so networks and addresses found under
        // the old path are not carried over.
        if (it == m_wallets.end() || it->path != e->path) {
            storeListedWallet(name, *e);
            changed = true;
            continue;
        }
        if (it->status == e->status)
            continue;
        it->status = e->status;
        if (!e->signs.isEmpty()) {
            it->walletSign = e->signs;
            it->isSignDeprecated = e->signDeprecated;
        }
        // When the wallet leaves this status, updateWalletModel() puts placeholders in again and
        // the addresses are requested anew.
        if (e->status == kNonActive)
            it->networks.clear();
        emit walletStatusChanged(name);
        emit walletInfoChanged(*it, QString());
    }
    // Unreadable files are not in entries, so their wallets leave m_wallets here as well; the
    // facade's mergeIntoCache() names them as waiting so that their cached records stay.
    for (auto it = m_wallets.begin(); it != m_wallets.end();) {
        if (entries.contains(it.key())) {
            ++it;
            continue;
        }
        it = m_wallets.erase(it);
        changed = true;
    }

    // The order counts. Records get their network entries before the facade merges them, and the
    // first-list step precedes the change signal, because outside cached mode the facade ignores
    // list changes until each sub-manager it has counts as answered.
    updateWalletModel();
    sendIsFirstUpdate();
    if (changed) {
        // A sweep begun on the old list could still name wallets that are gone.
        clearRequestData();
        emit listWalletChanged();
    }
    updateAddressWallets();
    checkAndExecutePendingRemove();
}

void ZyrWalletsManagerApp::storeListedWallet(const QString& name, const ListEntry& entry)
{
    // Starts from an empty record, so whatever was known under this name is replaced, networks
    // included.
    CommonWallet::WalletInfo info;
    info.walletName = name;
    info.status = entry.status;
    info.path = entry.path;
    info.publicKeyHash = entry.publicKeyHash;
    info.walletSign = entry.signs;
    info.isSignDeprecated = entry.signDeprecated;
    info.isMigrate = entry.path == m_nodeWalletPath;
    m_wallets.insert(name, info);
}

void ZyrWalletsManagerApp::updateWalletModel()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Makes the networks of each active wallet equal the hub's list and keeps the entries both
    // have. Example: with A and B in the hub and B and C in the wallet, A comes in as a
    // placeholder, B keeps its address and C goes. A changed wallet is signalled once, after both
    // loops.
    const QStringList networks = hubNetworks();
    const QSet<QString> listed = nameSet(networks);
    for (auto w = m_wallets.begin(); w != m_wallets.end(); ++w) {
        if (w->status == kNonActive || networkSet(*w) == listed)
            continue;
        bool touched = false;
        for (const QString& net : networks) {
            if (!w->networks.contains(net)) {
                w->networks.insert(net, placeholder(net));
                touched = true;
            }
        }
        for (auto n = w->networks.begin(); n != w->networks.end();) {
            if (listed.contains(n.key())) {
                ++n;
                continue;
            }
            n = w->networks.erase(n);
            touched = true;
        }
        if (touched)
            emit walletInfoChanged(*w, QString());
    }
}

// ---- addresses ----

void ZyrWalletsManagerApp::updateAddressWallets()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Sends at most one address request per call, for the current wallet first and then for the
    // others in table order. A usable answer leads back here through readWalletAddress(), so the
    // wallets are worked off one after another.
    const QStringList networks = hubNetworks();
    const QSet<QString> listed = nameSet(networks);
    // insert() overwrites, so addresses already held for the listed networks are dropped and asked
    // for again along with the missing ones.
    auto fillPlaceholders = [&](CommonWallet::WalletInfo& w) {
        for (const QString& net : networks)
            w.networks.insert(net, placeholder(net));
    };

    auto current = m_wallets.find(m_currentWallet);
    // Wallets whose addresses were not found are passed over. Since their answers lead back here,
    // asking again at once would go round without end.
    if (!m_currentWallet.isEmpty() && current != m_wallets.end() && !m_addressFailed.contains(m_currentWallet)) {
        if (current->status == kNonActive) {
            current->networks.clear();
        } else if ((current->networks.isEmpty() && !networks.isEmpty()) || networkSet(*current) != listed) {
            fillPlaceholders(*current);
            requestWalletAddress(m_currentWallet, current->path, current->networks.keys());
            return;
        } else if (lacksAddress(*current)) {
            requestWalletAddress(m_currentWallet, current->path, current->networks.keys());
            return;
        }
    }
    for (auto w = m_wallets.begin(); w != m_wallets.end(); ++w) {
        if (w.key() == m_currentWallet || w->status == kNonActive || m_addressFailed.contains(w.key()))
            continue;
        if (w->networks.isEmpty() || networkSet(*w) != listed)
            fillPlaceholders(*w);
        if (lacksAddress(*w)) {
            requestWalletAddress(w.key(), w->path, w->networks.keys());
            return;
        }
    }
}

void ZyrWalletsManagerApp::requestWalletAddress(const QString& walletName, const QString& path,
                                                const QStringList& netList)
{
    if (m_removalPending) {
        qDebug() << "[ZyrWalletsManagerApp] Skipping requestWalletAddress: wallet removal is pending";
        return;
    }
    // Holds back a removal until this request has ended.
    m_addressRequestPending = true;
    const QVariantMap params{{QStringLiteral("network_list"), netList},
                             {QStringLiteral("wallet_path"), path},
                             {QStringLiteral("wallet"), walletName}};
    ZyrCommandClient::run(QString(ZyrCommandName::kGetWalletAddress), params, this,
                          [this, walletName](const ZyrCommandResult& r) {
                              if (!r.ok && r.errorCode != 0) {
                                  qWarning().noquote() << "[ZyrWalletsManagerApp] Wallet address request refused:"
                                                       << r.message;
                                  m_addressRequestPending = false;
                                  // Without the mark, requestWalletInfo() may ask for this
                                  // wallet's addresses again. The refusal itself starts no further
                                  // request.
                                  m_walletsAwaitingAddress.remove(walletName);
                                  checkAndExecutePendingRemove();
                                  return;
                              }
                              if (!r.ok) {
                                  // The command's own error ("wallet not found"): its answer had no
                                  // addresses for the wallet asked about.
                                  ZyrJsonObject result;
                                  // Shaped like an answer with an empty address list, so that
                                  // readWalletAddress() treats it as "not found" and gets the
                                  // command's error beside it.
                                  result.insert("wallet", walletName.toStdString());
                                  result.insert("result_array", ZyrJsonArray());
                                  // Must fall before readWalletAddress(), which may start the next
                                  // request and set the flag again.
                                  m_addressRequestPending = false;
                                  readWalletAddress(ZyrJsonValue(std::move(result)), r.data);
                                  return;
                              }
                              rcvWalletAddress(r);
                          },
                          ZyrCommandClient::Session::System);
}

void ZyrWalletsManagerApp::rcvWalletAddress(const ZyrCommandResult& answer)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_addressRequestPending = false;
    // A command's own error may still name the wallet in the answer's result.
    if (answer.ok)
        readWalletAddress(answer.data, ZyrJsonValue());
    else
        readWalletAddress(answer.answer.toObject().value("result"), answer.data);
}

void ZyrWalletsManagerApp::readWalletAddress(const ZyrJsonValue& answerResult, const ZyrJsonValue& error)
{
    // Such an answer names no wallet, so no record or mark changes and the chain of address
    // requests stops here.
    if (!answerResult.isObject() && !answerResult.isArray()) {
        qDebug() << "ZyrWalletsManagerApp::rcvWalletAddress stop1";
        checkAndExecutePendingRemove();
        return;
    }
    const ZyrJsonObject result = answerResult.toObject();
    const QString walletName = ZyrJsonReading::text(result, "wallet");
    m_walletsAwaitingAddress.remove(walletName);
    const ZyrJsonArray addresses = result.value("result_array").toArray();

    if (addresses.isEmpty()) {
        qWarning().noquote() << "[ZyrWalletsManagerApp][rcvWalletAddress] The wallet addresses were not found. wallet: "
                                    + walletName;
        // Marked before updateAddressWallets() below, which could otherwise choose the same wallet
        // again.
        m_addressFailed.insert(walletName);
        const ZyrJsonValue status = error.toObject().value("status");
        // Status 2 in the error takes the wallet off the list. The fallback of -1 keeps an error
        // without a readable status from doing so.
        if (error.isObject() && ZyrJsonReading::number(status, -1) == 2) {
            m_wallets.remove(walletName);
            qWarning().noquote() << QStringLiteral("Wallet %1 was delet from list.").arg(walletName);
        }
        updateAddressWallets();
        qDebug() << "ZyrWalletsManagerApp::rcvWalletAddress stop2";
        checkAndExecutePendingRemove();
        return;
    }

    bool filled = false;
    for (const ZyrJsonValue& element : addresses.elements()) {
        const ZyrJsonObject o = element.toObject();
        const QString network = ZyrJsonReading::text(o, "network");
        const QString address = ZyrJsonReading::text(o, "wallet_address");
        // Looked up anew for each address, because the signals sent in this loop run slots before
        // the next pass.
        auto w = m_wallets.find(walletName);
        if (w == m_wallets.end())
            continue;
        auto n = w->networks.find(network);
        // An address already held stays, and a network the record does not have is ignored.
        if (n == w->networks.end() || !n->address.isEmpty())
            continue;
        n->address = address;
        // The first address that yields a hash supplies it for the whole wallet; a hash that came
        // with the list is kept.
        if (w->publicKeyHash.isEmpty() && !address.isEmpty()) {
            const QString hash =
                QString::fromStdString(ZyrWalletInterface::getPublicKeyHashFromAddress(address.toStdString()));
            if (!hash.isEmpty()) {
                w->publicKeyHash = hash;
                qDebug().noquote() << QStringLiteral("[ZyrWalletsManagerApp] Extracted public key hash for wallet %1: %2")
                                          .arg(walletName, hash);
            }
        }
        // When this turns the flag on, it sends its own walletInfoChanged without a network, ahead
        // of the signal that names the network.
        setIsLoad(*w, true);
        emit walletInfoChanged(CommonWallet::WalletInfo(*w), network);
        filled = true;
    }

    // The current wallet now has an address to ask balances with, so the unfinished sweep is
    // dropped and the update starts over for it.
    if (filled && !m_currentWallet.isEmpty() && m_currentWallet == walletName && m_wallets.contains(m_currentWallet)) {
        clearRequestData();
        updateInfoWallets(m_currentWallet);
    }
    updateAddressWallets();
    // In a full update the balance round waits for the last missing address. The flag lets it
    // start once, as later address answers would otherwise clear and restart a round already
    // running; walletsUpdated() takes the flag back.
    if (m_updateMode == AllWallets && !m_addressesRoundStarted && areAllActiveWalletsAddressesLoaded()) {
        m_addressesRoundStarted = true;
        clearRequestData();
        updateInfoWallets(QString());
    }
    checkAndExecutePendingRemove();
}

void ZyrWalletsManagerApp::setIsLoad(CommonWallet::WalletInfo& info, bool isLoad)
{
    if (info.isLoad == isLoad)
        return;
    info.isLoad = isLoad;
    emit walletInfoChanged(info, QString());
}

bool ZyrWalletsManagerApp::areAllActiveWalletsAddressesLoaded() const
{
    ZYR_ASSERT_MAIN_THREAD();
    const QStringList networks = hubNetworks();
    // Active names without a record are skipped. With no networks or no active wallets the result
    // is true, and a full update goes straight to the balances.
    for (const QString& name : getActiveWalletList()) {
        auto w = m_wallets.constFind(name);
        if (w == m_wallets.cend())
            continue;
        for (const QString& net : networks) {
            auto n = w->networks.constFind(net);
            if (n == w->networks.cend() || n->address.isEmpty())
                return false;
        }
    }
    return true;
}

// ---- balances ----

void ZyrWalletsManagerApp::requestWalletInfo(const QString& walletName, const QString& network)
{
    // The request is not queued for later; onNodeConnectedChanged() starts the updates again when
    // the node is back.
    if (!nodeConnected()) {
        qDebug() << "[ZyrWalletsManagerApp] requestWalletInfo skipped — node disconnected";
        return;
    }
    QString address;
    auto w = m_wallets.constFind(walletName);
    // An unknown network reads as a default entry, whose address is empty, and so leads to the
    // address branch below, just as a placeholder does.
    if (w != m_wallets.cend())
        address = w->networks.value(network).address;

    if (!address.isEmpty()) {
        m_requestInProgress = true;
        // Noted so that alarmTimerSlot() can mark what was asked as unconfirmed if no answer
        // comes.
        noteAsked(walletName, network);
        // Armed first: a refusal may come back before run() returns, and stops it again.
        m_alarmTimer.start(kAlarmTimeoutMs);
        const QVariantMap params{{QStringLiteral("wallet"), walletName},
                                 {QStringLiteral("wallet_address"), address},
                                 {QStringLiteral("network"), network}};
        ZyrCommandClient::run(QString(ZyrCommandName::kGetWalletInfoQueue), params, this,
                              [this](const ZyrCommandResult& r) {
                                  if (!r.ok && r.errorCode != 0) {
                                      m_alarmTimer.stop();
                                      // The alarm or clearRequestData() may have ended this
                                      // request already; its refusal then no longer counts.
                                      if (m_requestInProgress)
                                          requestFailed(r.message);
                                      return;
                                  }
                                  rcvWalletInfo(r);
                              },
                              ZyrCommandClient::Session::System);
        return;
    }
    // One address load per wallet at a time. The mark goes when an answer naming the wallet, or a
    // refusal, arrives.
    if (m_walletsAwaitingAddress.contains(walletName)) {
        qDebug() << "[ZyrWalletsManagerApp] [requestWalletInfo] Address request already pending for wallet" << walletName;
        return;
    }
    qDebug() << "[ZyrWalletsManagerApp] [requestWalletInfo] Address not loaded yet for wallet" << walletName << "network"
             << network << "- initiating address load";
    const QStringList networks = hubNetworks();
    // An address load needs the wallet's path and a network list. The balance request itself is
    // not kept: readWalletAddress() starts the update again for the current wallet or as part of a
    // full update.
    if (w != m_wallets.cend() && !w->path.isEmpty() && !networks.isEmpty()) {
        m_walletsAwaitingAddress.insert(walletName);
        requestWalletAddress(walletName, w->path, networks);
    }
}

void ZyrWalletsManagerApp::rcvWalletInfo(const ZyrCommandResult& answer)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Comes before the base step, because a request sent from there would arm the timer anew and
    // must not have it stopped afterwards.
    m_alarmTimer.stop();
    rcvWalletInfoBase(answer);
}

void ZyrWalletsManagerApp::alarmTimerSlot()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_sweepNetworks.isEmpty())
        qDebug().noquote() << QStringLiteral("[ZyrWalletsManagerApp] ALARM The waiting time for requesting information "
                                             "about wallet %1 of network %2 has been exceeded.")
                                  .arg(m_currentWallet, m_sweepNetworks.last());
    else
        qDebug() << "[ZyrWalletsManagerApp] ALARM The waiting time for requesting information about wallet.";
    // The timeout is queued, so the answer may have been handled before this slot runs; then there
    // is nothing to give up.
    if (!m_requestInProgress)
        return;
    // The lost request is written off: the flag falls, what was asked is marked unconfirmed, and
    // the update goes on without its answer.
    m_requestInProgress = false;
    m_alarmTimer.stop();
    markAskedUnconfirmed();
    updateInfoWallets(QString());
}

void ZyrWalletsManagerApp::updateAllWalletsInfo()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_wallets.isEmpty())
        return;
    // Starts a full update from a clean sweep. If an address is missing, the addresses are fetched
    // first, and readWalletAddress() starts the balance round once they are all in.
    clearRequestData();
    m_updateMode = AllWallets;
    if (areAllActiveWalletsAddressesLoaded())
        updateInfoWallets(QString());
    else
        updateAddressWallets();
}

void ZyrWalletsManagerApp::walletsUpdated()
{
    // The round is over, so the next full update may again start one from an address answer.
    m_addressesRoundStarted = false;
    ZyrWalletsManagerBase::walletsUpdated();
}

void ZyrWalletsManagerApp::clearRequestData()
{
    // Drops the balance sweep alone. The list and address flags stay, because those requests are
    // still out and a waiting removal depends on them.
    m_sweepWallets.clear();
    m_sweepNetworks.clear();
    m_requestInProgress = false;
}

// ---- removal ----

void ZyrWalletsManagerApp::removeWallet(const QVariantMap& wallets)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The keys are wallet names. Names not held here are left out, so the command is given known
    // wallets.
    QVariantMap known;
    for (auto it = wallets.cbegin(); it != wallets.cend(); ++it)
        if (m_wallets.contains(it.key()))
            known.insert(it.key(), it.value());
    if (known.isEmpty()) {
        qDebug() << "[ZyrWalletsManagerApp] removeWallet: no valid wallets found in the list";
        return;
    }
    m_pendingRemoval = known;
    // From here no list or address request can start, so those still out are the last. Example: a
    // list request is out and no address request; when the list answer is handled,
    // checkAndExecutePendingRemove() finds both flags down and sends the command.
    m_removalPending = true;
    m_listTimer.stop();
    if (!m_listRequestPending && !m_addressRequestPending) {
        executePendingRemove();
        return;
    }
    qDebug() << "[ZyrWalletsManagerApp] removeWallet: deferred, waiting for operations to finish."
             << "walletListUpdate:" << (m_listRequestPending ? "true" : "false")
             << "addressRequest:" << (m_addressRequestPending ? "true" : "false");
}

void ZyrWalletsManagerApp::checkAndExecutePendingRemove()
{
    // The list and address handlers call this wherever they end. A new way out without the call
    // could leave the removal waiting with the polling stopped.
    if (m_removalPending && !m_listRequestPending && !m_addressRequestPending)
        executePendingRemove();
}

void ZyrWalletsManagerApp::executePendingRemove()
{
    if (!m_removalPending || m_pendingRemoval.isEmpty())
        return;
    qDebug() << "[ZyrWalletsManagerApp] executePendingRemove: deleting wallets" << m_pendingRemoval.keys();
    // Stopped again, since updateData() may have restarted the timer while the removal was
    // waiting.
    m_listTimer.stop();
    const QVariantMap params{{QStringLiteral("walletList"), m_pendingRemoval}};
    // Cleared after the parameters are built and before run(), so a callback that comes back early
    // finds no removal pending.
    m_pendingRemoval.clear();
    m_removalPending = false;
    ZyrCommandClient::run(QString(ZyrCommandName::kRemoveWallet), params, this,
                          [this](const ZyrCommandResult& r) {
                              if (!r.ok && r.errorCode != 0)
                                  qWarning().noquote() << "[ZyrWalletsManagerApp] Wallet removal refused:" << r.message;
                              // A refusal also ends the removal: polling must not stay stopped.
                              rcvRemoveWallet(r.answerVariant());
                          },
                          ZyrCommandClient::Session::System);
}

void ZyrWalletsManagerApp::rcvRemoveWallet(const QVariant& rcvData)
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[ZyrWalletsManagerApp] rcvRemoveWallet: removal done, restarting polling";
    // Forgetting the last result makes the next list count in full even if it reads the same.
    // Removed wallets leave m_wallets with that list and not here.
    m_lastListResult = ZyrJsonValue();
    m_listTimer.start(kListIntervalMs);
    emit walletRemoved(rcvData);
}

// ---- node connection and data life cycle ----

void ZyrWalletsManagerApp::onNodeConnectedChanged(bool connected)
{
    if (connected) {
        qDebug() << "[ZyrWalletsManagerApp] Node connected — resuming wallet info updates";
        updateInfoWallets(QString());
        return;
    }
    qDebug() << "[ZyrWalletsManagerApp] Node disconnected — stopping alarm timer, clearing request data";
    // With the node gone no answer is expected, so the alarm must not report one as lost. Clearing
    // the request data also makes the callback ignore a refusal that comes late.
    m_alarmTimer.stop();
    clearRequestData();
}

void ZyrWalletsManagerApp::cleareData()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_wallets.clear();
    // Without this an unchanged list would be skipped as a repeat and the table would stay empty.
    m_lastListResult = ZyrJsonValue();
    m_sweepNetworks.clear();
    // Outside cached mode this makes the facade wait for a new first list from this side. The list
    // and address flags are left alone, as their requests may still be out.
    m_firstListReceived = false;
    m_requestInProgress = false;
    m_walletsAwaitingAddress.clear();
    m_addressFailed.clear();
}

void ZyrWalletsManagerApp::clearAndUpdateDataSlot()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Unlike cleareData(), this keeps the first-list flag, stops the timers and asks at once. If a
    // list request is already out, updateListWallets() skips and that earlier request's answer
    // fills the table.
    m_wallets.clear();
    m_listTimer.stop();
    m_updateTimer.stop();
    m_alarmTimer.stop();
    m_lastListResult = ZyrJsonValue();
    m_sweepNetworks.clear();
    m_requestInProgress = false;
    m_walletsAwaitingAddress.clear();
    updateListWallets();
    m_listTimer.start(kListIntervalMs);
}

void ZyrWalletsManagerApp::netListChangedSlot()
{
    ZyrWalletsManagerBase::netListChangedSlot();
    // A wallet without addresses so far may have some in the new networks, so it is asked about
    // again.
    m_addressFailed.clear();
    updateAddressWallets();
}
