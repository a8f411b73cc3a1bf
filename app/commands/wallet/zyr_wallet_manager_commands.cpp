// Wallet list and wallet info from the wallets manager; see zyr_wallet_manager_commands.h.
#include "app/commands/wallet/zyr_wallet_manager_commands.h"
#include "app/core/zyr_clock_now.h"

#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_command_framework.h"
#include "app/json/wallet_interface.h"
#include "app/requests/zyr_network_responses.h"
#include "app/requests/zyr_wallet_info_response.h"

#include <QDateTime>
#include <QDebug>

namespace {
// Answers wallet questions from a snapshot of the wallets manager's table and goes to the node
// only for network records that are missing or stale. For wallet info, executeCommand finds the
// wallet and passes each network to serveNetwork, which either renders the stored record through
// buildNetworkObject or calls fetchAndUpdateNetwork. That one resolves an address, asks the node,
// posts the new record to the provider and renders it in the same form. The snapshot must be held
// as a local for the whole run, since the wallet records are used by reference. Failures before
// the first network are answered as a plain "error" text.
ZyrJsonObject errorReply(const std::string& text)
{
    ZyrJsonObject reply;
    reply.insert("error", text);
    return reply;
}

// Before the first filling there is no table yet: the commands answer from none, as from an
// empty one (a dApp sees an empty list and learns of the wallets through walletListChanged).
const ZyrWalletTable& tableOrEmpty(const std::shared_ptr<const ZyrWalletTable>& table)
{
    // The empty table is static because the function answers a reference, which must outlive the
    // call. When the table exists, the reference lives only as long as the caller's shared_ptr.
    static const ZyrWalletTable empty;
    return table ? *table : empty;
}
}  // namespace

ZyrGetListWalletManager::ZyrGetListWalletManager(const std::string& name) : ZyrBaseManagerCommand(name) {}

ZyrJsonValue ZyrGetListWalletManager::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrManagerProvider* provider = getManagerProvider();
    // Without a provider the snapshot is null and the loop below runs over the empty table, so the
    // answer is an empty list and no error.
    const std::shared_ptr<const ZyrWalletTable> snapshot = provider ? provider->walletTable().table : nullptr;

    ZyrJsonArray list;
    const ZyrWalletTable& wallets = tableOrEmpty(snapshot);
    for (auto it = wallets.cbegin(); it != wallets.cend(); ++it) {
        const std::string name = it->walletName.toStdString();
        // A dApp's session names the wallets it was given; it sees no other.
        if (m_session && !m_session->canAccessWallet(name))
            continue;
        ZyrJsonObject entry;
        entry.insert("name", name);
        entry.insert("status", it->status.toStdString());
        list.append(std::move(entry));
    }
    ZyrJsonObject reply;
    reply.insert("result", std::move(list));
    return reply;
}

ZyrGetWalletInfoManager::ZyrGetWalletInfoManager(const std::string& name) : ZyrBaseManagerCommand(name) {}

bool ZyrGetWalletInfoManager::isNetworkInfoStale(const CommonWallet::WalletNetworkInfo& info, qint64 nowMs)
{
    // With nowMs at 100000, a record updated at 70001 is 29999 ms old and still fresh; one updated
    // at 70000 is exactly 30000 ms old and stale. A record stamped later than nowMs has a negative
    // age and counts as fresh.
    return info.lastUpdateMs == 0 || !info.isLoad || nowMs - info.lastUpdateMs >= kFreshMs;
}

bool ZyrGetWalletInfoManager::isNetworkInfoStale(const CommonWallet::WalletNetworkInfo& info) const
{
    return isNetworkInfoStale(info, ZyrClock::msecsSinceEpoch());
}

QString ZyrGetWalletInfoManager::resolveWalletAddress(const CommonWallet::WalletInfo& wallet,
                                                      const QString& network) const
{
    auto it = wallet.networks.constFind(network);
    // A record with an empty address does not end the search; the wallet file is still tried.
    if (it != wallet.networks.cend() && !it->address.isEmpty())
        return it->address;
    // An empty answer is usable: fetchAndUpdateNetwork then sends the request with the wallet name
    // alone.
    if (wallet.isNodeWallet || wallet.path.isEmpty())
        return QString();
    // The call needs a place for its status, but only the address text is used here.
    unsigned int status = 0;
    return QString::fromStdString(ZyrWalletInterface::getWalletAddress(
        wallet.walletName.toStdString(), wallet.path.toStdString(), network.toStdString(), status));
}

ZyrJsonObject ZyrGetWalletInfoManager::buildNetworkObject(const QString& network,
                                                          const CommonWallet::WalletNetworkInfo& info,
                                                          const QString& signType)
{
    // The sign type is a parameter because its source differs: a stored record is shown with the
    // wallet's walletSign, a fetched one with the signs in the node's answer.
    ZyrJsonArray tokens;
    for (const CommonWallet::WalletTokensInfo& t : info.tokens) {
        ZyrJsonObject token;
        token.insert("tokenName", t.tokenName.toStdString());
        token.insert("balance", t.value.toStdString());
        token.insert("mivanto", t.mivanto.toStdString());
        token.insert("availableCoins", t.availableCoins.toStdString());
        token.insert("availableMivanto", t.availableMivanto.toStdString());
        tokens.append(std::move(token));
    }
    ZyrJsonObject object;
    object.insert("network", network.toStdString());
    object.insert("address", info.address.toStdString());
    object.insert("sign_type", signType.toStdString());
    object.insert("tokens", std::move(tokens));
    return object;
}

ZyrJsonObject ZyrGetWalletInfoManager::fetchAndUpdateNetwork(const TableSource& source,
                                                             const CommonWallet::WalletInfo& wallet,
                                                             const QString& network, const QString& nodeUrl)
{
    const QString address = resolveWalletAddress(wallet, network);
    qDebug().noquote() << "[ZyrGetWalletInfoManager] Fetching fresh data for wallet:" << wallet.walletName
                       << "network:" << network << "address:"
                       << (address.isEmpty() ? QStringLiteral("by-name") : address);

    ZyrRequestParams request{{"wallet", wallet.walletName.toStdString()},
                             {"network", network.toStdString()},
                             {"nodeUrl", nodeUrl.toStdString()}};
    // The key is left out, not sent empty, when no address could be resolved.
    if (!address.isEmpty())
        request["wallet_address"] = address.toStdString();
    const ZyrWalletSpace::WalletInfoType answer = ZyrWalletInfoResponse(m_operationContext).getWalletInfo(request);
    // An empty address marks the failed request. Nothing is posted then, so this call leaves the
    // table's record as it was and a later command finds it stale again.
    if (answer.address.empty()) {
        qWarning().noquote() << "[ZyrGetWalletInfoManager] Failed to fetch wallet info for" << wallet.walletName
                             << "network:" << network;
        return ZyrJsonObject();
    }

    CommonWallet::WalletNetworkInfo record;
    record.network = network;
    record.address = QString::fromStdString(answer.address);
    record.isLoad = true;
    // The time is taken after the answer arrived, so the duration of the request does not count
    // towards the record's age.
    record.lastUpdateMs = ZyrClock::msecsSinceEpoch();
    for (const ZyrWalletSpace::BalanceType& balance : answer.balances) {
        CommonWallet::WalletTokensInfo token;
        token.isLoad = true;
        token.tokenName = QString::fromStdString(balance.ticker);
        token.value = QString::fromStdString(balance.coins);
        token.mivanto = QString::fromStdString(balance.mivanto);
        token.ticker = token.tokenName;
        token.network = network;
        record.tokens.append(token);
    }
    // The generation is the one read together with the snapshot, tying the record to the wallets
    // manager that the wallet came from. The table changes only by this post; the snapshot in hand
    // keeps its old record.
    if (source.provider)
        source.provider->postWalletNetworkInfo(source.generation, wallet.walletName, network, record);
    return buildNetworkObject(network, record, QString::fromStdString(answer.signs));
}

QString ZyrGetWalletInfoManager::serveNetwork(const TableSource& source, const CommonWallet::WalletInfo& wallet,
                                              const QString& network, const QString& nodeUrl,
                                              ZyrJsonArray& networks)
{
    auto it = wallet.networks.constFind(network);
    // Only a fresh record avoids the node. When the request fails, a stale record is not used as a
    // substitute: the network is left out of the array.
    if (it != wallet.networks.cend() && !isNetworkInfoStale(*it)) {
        networks.append(buildNetworkObject(network, *it, wallet.walletSign));
        return it->address;
    }
    ZyrJsonObject object = fetchAndUpdateNetwork(source, wallet, network, nodeUrl);
    if (object.isEmpty())
        return QString();
    // The address is read before the object is moved into the array.
    const QString address = QString::fromStdString(object.value("address").toString());
    networks.append(std::move(object));
    return address;
}

ZyrJsonValue ZyrGetWalletInfoManager::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string walletName = params.value("wallet").toString();
    const std::string network = params.value("network").toString();
    if (walletName.empty())
        return errorReply("Wallet name is required");
    // The snapshot stays valid across the node calls below, whatever the main thread does
    // with the wallets manager meanwhile.
    ZyrManagerProvider* provider = getManagerProvider();
    if (!provider)
        return errorReply("Wallet manager not available");
    const ZyrWalletTableSnapshot snapshot = provider->walletTable();
    // The operation context's URL takes precedence; the parameter is read only when that one is
    // empty.
    std::string nodeUrl = m_operationContext.nodeUrl;
    if (nodeUrl.empty())
        nodeUrl = params.value("nodeUrl").toString();
    const QString url = QString::fromStdString(nodeUrl);

    const TableSource source{provider, snapshot.generation};
    const ZyrWalletTable& wallets = tableOrEmpty(snapshot.table);
    // The iterator points into the snapshot's table, so `snapshot` has to stay in scope until the
    // last serveNetwork call.
    auto found = wallets.constFind(QString::fromStdString(walletName));
    if (found == wallets.cend())
        return errorReply("Wallet '" + walletName + "' not found");

    ZyrJsonArray networks;
    QString walletAddress;
    if (!network.empty()) {
        walletAddress = serveNetwork(source, *found, QString::fromStdString(network), url, networks);
    } else {
        const std::vector<std::string> names =
            ZyrListNetworksResponse(m_operationContext).getListNetworks({{"nodeUrl", nodeUrl}});
        for (const std::string& name : names) {
            // A dApp's session names the networks it was given; it reads no other.
            if (m_session && !m_session->canAccessNetwork(name))
                continue;
            const QString address = serveNetwork(source, *found, QString::fromStdString(name), url, networks);
            // The first non-empty address stands for the wallet: networks answering "", "A" and
            // "B" give "A".
            if (walletAddress.isEmpty())
                walletAddress = address;
        }
    }

    ZyrJsonObject result;
    result.insert("walletName", walletName);
    result.insert("walletAddress", walletAddress.toStdString());
    result.insert("networkName", network);
    // "network" repeats the single entry of "networks" and is present only when one network was
    // asked for and served. It must be copied before the array is moved away below.
    if (!network.empty() && !networks.isEmpty())
        result.insert("network", networks.at(0));
    result.insert("networks", std::move(networks));
    ZyrJsonObject reply;
    reply.insert("result", std::move(result));
    return reply;
}
