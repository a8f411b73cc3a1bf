// Node wallets manager; see zyr_wallets_manager_node.h.
#include "app/ui/wallet/zyr_wallets_manager_node.h"

#include "app/commands/wallet/register_wallet_commands.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/wallet/zyr_data_hub.h"
#include "app/ui/wallet/zyr_wallet_replies.h"

#include <QDebug>
#include <QSet>

// Wires both timers and the hub's connection signal but starts no polling; that begins with
// initManager(). Without a hub there is no connection signal, and nodeConnected() then answers
// true, so requests still go out.
ZyrWalletsManagerNode::ZyrWalletsManagerNode(ZyrDataHub* hub, QObject* parent) : ZyrWalletsManagerBase(hub, parent)
{
    m_listTimer.setSingleShot(false);
    connect(&m_listTimer, &QTimer::timeout, this, &ZyrWalletsManagerNode::updateListWallets, Qt::QueuedConnection);
    connect(&m_updateTimer, &QTimer::timeout, this, &ZyrWalletsManagerNode::updateCurrentWallet);
    if (hub)
        connect(hub, &ZyrDataHub::isConnectedChanged, this, &ZyrWalletsManagerNode::onNodeConnectedChanged);
}

bool ZyrWalletsManagerNode::nodeConnected() const
{
    ZyrDataHub* hub = dataManager();
    return !hub || hub->isConnected();
}

void ZyrWalletsManagerNode::initManager()
{
    // Asks at once because the timer's first tick comes only after 10 s. Calling this again, as
    // each reconnect does, restarts the running timer instead of adding a second one.
    updateListWallets();
    m_listTimer.start(kListIntervalMs);
}

void ZyrWalletsManagerNode::cleareData()
{
    m_wallets.clear();
    // The last result has to go together with the records: if it stayed, the next identical list
    // would count as unchanged in walletsListReceived() and the emptied map would not be filled
    // again.
    m_haveLastResult = false;
    m_lastResult = ZyrJsonValue();
    m_sweepNetworks.clear();
    m_firstListReceived = false;
    m_requestInProgress = false;
}

void ZyrWalletsManagerNode::clearRequestData()
{
    // Drops the sweep but keeps the wallet records and the last list result, so walletsInfo()
    // still has the known wallets after a disconnect.
    m_sweepNetworks.clear();
    m_sweepWallets.clear();
    m_requestInProgress = false;
}

void ZyrWalletsManagerNode::netListChangedSlot()
{
    ZyrWalletsManagerBase::netListChangedSlot();
    // An outstanding request keeps its sweep: clearing would also reset the in-progress flag, and
    // the reply still to come would be dropped.
    if (!m_requestInProgress)
        clearRequestData();
    updateInfoWallets(QString());
}

void ZyrWalletsManagerNode::updateListWallets()
{
    if (!nodeConnected()) {
        qDebug() << "[ZyrWalletsManagerNode] updateListWallets skipped — node disconnected";
        return;
    }
    ZyrDataHub* hub = dataManager();
    const QVariantMap params{
        {QStringLiteral("nodeMode"),
         ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL ? QStringLiteral("local") : QStringLiteral("remote")},
        {QStringLiteral("nodeUrl"), hub ? hub->nodeConfig().nodeUrl : QString()}};
    ZyrCommandClient::run(QString(ZyrCommandName::kGetListWalletsNode), params, this,
                          [this](const ZyrCommandResult& r) {
                              if (!r.ok)
                                  qWarning().noquote() << "[ZyrWalletsManagerNode] Wallet list request failed:" << r.message;
                              // Failed answers are passed on too; walletsListReceived() turns them
                              // away before any record changes, and the next tick asks again.
                              walletsListReceived(r);
                          },
                          ZyrCommandClient::Session::System);
}

void ZyrWalletsManagerNode::requestWalletInfo(const QString& walletName, const QString& network)
{
    // Returns before the in-progress flag is set; otherwise the flag would stand for a request
    // that was never sent.
    if (!nodeConnected()) {
        qDebug() << "[ZyrWalletsManagerNode] requestWalletInfo skipped — node disconnected";
        return;
    }
    m_requestInProgress = true;
    noteAsked(walletName, network);
    const QVariantMap params{{QStringLiteral("network"), network}, {QStringLiteral("wallet"), walletName}};
    ZyrCommandClient::run(QString(ZyrCommandName::kGetWalletInfoQueue), params, this,
                          [this](const ZyrCommandResult& r) {
                              // A failure with error code 0 goes on to rcvWalletInfo() like a
                              // success. The flag is checked for the others because a disconnect
                              // or cleareData() may have dropped the request meanwhile, and its
                              // failure must not move a sweep on.
                              if (!r.ok && r.errorCode != 0) {
                                  // Refused by the dispatcher or the framework: no answer of the
                                  // node will ever come for it.
                                  if (m_requestInProgress)
                                      requestFailed(r.message);
                                  return;
                              }
                              rcvWalletInfo(r);
                          },
                          ZyrCommandClient::Session::System);
}

void ZyrWalletsManagerNode::onNodeConnectedChanged(bool connected)
{
    if (connected) {
        qDebug() << "[ZyrWalletsManagerNode] Node connected — reinitializing manager";
        initManager();
        return;
    }
    qDebug() << "[ZyrWalletsManagerNode] Node disconnected — stopping timers, clearing request data";
    m_listTimer.stop();
    clearRequestData();
}

void ZyrWalletsManagerNode::walletsListReceived(const ZyrCommandResult& answer)
{
    const std::optional<ZyrWalletReplies::NodeWalletList> list =
        answer.ok ? ZyrWalletReplies::readNodeWalletList(answer.data) : std::nullopt;
    if (!list) {
        qWarning() << "[ZyrWalletsManagerNode] Unusable wallet list reply ignored";
        return;
    }
    // Compared as values: the same list in other spacing is the same list.
    if (m_haveLastResult && list->result == m_lastResult)
        return;
    m_haveLastResult = true;
    m_lastResult = list->result;

    // Stays false when only a status differs; the two signals in the loop tell of that. With
    // records A and B and a list of A and C, C is inserted, B is erased and this becomes true.
    bool changed = false;
    QSet<QString> listed;
    for (const ZyrWalletReplies::NodeWallet& entry : list->wallets) {
        listed.insert(entry.name);
        if (entry.name.isEmpty())
            continue;
        auto it = m_wallets.find(entry.name);
        // A known wallet is updated in place, so its network entries survive a status change.
        if (it != m_wallets.end()) {
            if (it->status != entry.status) {
                it->status = entry.status;
                emit walletInfoChanged(*it, QString());
                emit walletStatusChanged(entry.name);
            }
            continue;
        }
        CommonWallet::WalletInfo w;
        w.walletName = entry.name;
        w.status = entry.status;
        w.walletSign = entry.signs;
        w.isSignDeprecated = entry.signDeprecated;
        w.isNodeWallet = true;
        m_wallets.insert(entry.name, w);
        changed = true;
    }
    for (auto it = m_wallets.begin(); it != m_wallets.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        it = m_wallets.erase(it);
        changed = true;
    }
    // Emitted once, on the first accepted list: the facade waits for it before it merges.
    sendIsFirstUpdate();
    if (!changed)
        changed = updateWalletModel();
    if (changed) {
        m_sweepNetworks.clear();
        updateInfoWallets(QString());
        // Emitted after the map is complete, so a slot that reads walletsInfo() finds added
        // wallets in it and removed ones gone.
        emit listWalletChanged();
    }
}

// Works on each record in two passes, first adding missing networks, then erasing those the hub no
// longer lists. A record with networks A and B against a hub list of B and C gains C, loses A and
// keeps B's entry untouched. An empty hub list removes every entry.
bool ZyrWalletsManagerNode::updateWalletModel()
{
    const QStringList networks = hubNetworks();
    const QSet<QString> listed(networks.cbegin(), networks.cend());
    bool changed = false;
    for (auto w = m_wallets.begin(); w != m_wallets.end(); ++w) {
        for (const QString& net : networks) {
            // Inserting over an existing key would replace the entry and lose what it holds.
            if (w->networks.contains(net))
                continue;
            CommonWallet::WalletNetworkInfo entry;
            entry.network = net;
            w->networks.insert(net, entry);
            changed = true;
        }
        for (auto n = w->networks.begin(); n != w->networks.end();) {
            if (listed.contains(n.key())) {
                ++n;
                continue;
            }
            n = w->networks.erase(n);
            changed = true;
        }
    }
    return changed;
}
