// Wallet info command; see zyr_wallet_info_command.h.
#include "app/commands/wallet/zyr_wallet_info_command.h"

#include "app/commands/framework/zyr_command_framework.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/core/zyr_log_message.h"
#include "app/json/coin.h"
#include "app/json/wallet_interface.h"
#include "app/requests/zyr_network_responses.h"
#include "app/requests/zyr_wallet_info_response.h"
#include "sdk/core/zyr_math_convert.h"

#include <optional>

// Answers a wallet-info request with a JSON reply listing, per network, the wallet's tokens, their
// balances and what is left once queued operations are counted. The base command picks the
// networks, asks the node about each through networkStep and turns the answers into JSON. It
// leaves three questions to hooks that the queue command overrides: available balance, wallet path
// and node-wallet flag. The queue command answers the first from sums reserved per ticker, which
// it keeps between calls for the same address, and the other two from a snapshot of the wallet
// table.
ZyrGetWalletInfoCommand::ZyrGetWalletInfoCommand(const std::string& name) : ZyrAbstractCommand(name) {}

void ZyrGetWalletInfoCommand::forceStopAllOperations()
{
    ZyrAbstractCommand::forceStopAllOperations();
}

// Returning false means no separate available figure exists. networkStep then ignores both output
// strings, so an override may leave them untouched in that case.
bool ZyrGetWalletInfoCommand::getAvailableBalance(const std::string&, const std::string&, const std::string&,
                                                  std::string&, std::string&)
{
    return false;
}

// An empty path makes executeCommand query the node by wallet name instead of looking up an
// address in a directory for each network.
std::string ZyrGetWalletInfoCommand::getWalletPath(const std::string&)
{
    return std::string();
}

bool ZyrGetWalletInfoCommand::isNodeWallet(const std::string&)
{
    return false;
}

// Builds the reply entry for one network. The address may be empty, in which case the wallet name
// is what identifies the wallet to the node.
ZyrJsonObject ZyrGetWalletInfoCommand::networkStep(const std::string& wallet, const std::string& address,
                                                   const std::string& network, const std::string& nodeUrl)
{
    const ZyrWalletSpace::WalletInfoType info = ZyrWalletInfoResponse().getWalletInfo(
        {{"wallet", wallet}, {"wallet_address", address}, {"network", network}, {"nodeUrl", nodeUrl}});
    // Queue lookups go by address. When the caller has only a name, the address reported by the
    // node stands in, so this has to follow the request.
    const std::string hookAddress = address.empty() ? info.address : address;

    ZyrJsonArray tokens;
    for (const ZyrWalletSpace::BalanceType& balance : info.balances) {
        ZyrJsonObject token;
        token.insert("tokenName", balance.ticker);
        token.insert("balance", balance.coins);
        token.insert("mivanto", balance.mivanto);
        std::string availableMivanto, availableCoins;
        const bool available =
            getAvailableBalance(hookAddress, balance.mivanto, balance.ticker, availableMivanto, availableCoins);
        // Both keys are written for each token, with empty strings when the hook returns false, so
        // a reader can tell "no figure" from an available amount of zero.
        token.insert("availableCoins", available ? availableCoins : std::string());
        token.insert("availableMivanto", available ? availableMivanto : std::string());
        tokens.append(std::move(token));
    }
    ZyrJsonObject object;
    object.insert("tokens", std::move(tokens));
    // False when the node gave no usable answer (no reply, a cut or oversized one, another
    // shape): the empty token list then says nothing of what the wallet holds.
    object.insert("confirmed", info.answered);
    object.insert("address", info.address);
    object.insert("network", network);
    object.insert("sign_type", info.signs);
    return object;
}

ZyrJsonValue ZyrGetWalletInfoCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    // Checked before the first request to the node, so a shutdown ends the command with an error
    // object instead of starting network work.
    if (stopRequested()) {
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrGetWalletInfoCommand")
            << "[" << m_commandName << "] Aborting executeCommand - application is shutting down";
        ZyrJsonObject reply;
        reply.insert("error", "Wallet info request aborted - application shutting down");
        return reply;
    }

    const std::string network = params.value("network").toString();
    const std::string wallet = params.value("wallet").toString();
    const std::string walletAddress = params.value("wallet_address").toString();
    // The node address of the operation context wins; the request's own nodeUrl is used only when
    // the context has none.
    std::string nodeUrl = m_operationContext.nodeUrl;
    if (nodeUrl.empty())
        nodeUrl = params.value("nodeUrl").toString();

    ZyrJsonObject result;
    result.insert("walletName", wallet);
    result.insert("walletAddress", walletAddress);
    result.insert("networkName", network);

    ZyrJsonArray networks;
    // A named network gives one entry, placed under "network" and also as the sole element of
    // "networks". Without a name, only the "networks" list is filled.
    if (!network.empty()) {
        ZyrJsonObject object = networkStep(wallet, walletAddress, network, nodeUrl);
        // This insert must stay ahead of the append, which moves the object away.
        result.insert("network", object);
        networks.append(std::move(object));
    } else {
        const std::vector<std::string> names = ZyrListNetworksResponse().getListNetworks({{"nodeUrl", nodeUrl}});
        // A path given in the request takes precedence over the one found through the hook.
        std::string directory = params.value("wallet_path").toString();
        if (directory.empty())
            directory = getWalletPath(wallet);
        // The path is tested first, so isNodeWallet is asked only when a directory is known. A
        // node wallet is queried by name even if the request supplied a path.
        if (directory.empty() || isNodeWallet(wallet)) {
            // The node's own wallet (or one without a file here): asked by name everywhere.
            for (const std::string& name : names)
                networks.append(networkStep(wallet, std::string(), name, nodeUrl));
        } else {
            for (const std::string& name : names) {
                unsigned int status = 0;
                const std::string address = ZyrWalletInterface::getWalletAddress(wallet, directory, name, status);
                // Networks in which the wallet has no address are left out: with three networks
                // and addresses in two of them, the reply holds two entries.
                if (!address.empty())
                    networks.append(networkStep(wallet, address, name, nodeUrl));
            }
        }
    }
    result.insert("networks", std::move(networks));

    ZyrJsonObject reply;
    reply.insert("result", std::move(result));
    return reply;
}

// ---- with the transaction queue and the wallets manager ----

namespace {
const char* const kQueueTag = "ZyrGetWalletInfoQueueCommand";

// The wallets manager's record of a wallet; nothing (and a warning naming `use`) while the
// command router has no data manager.
std::optional<CommonWallet::WalletInfo> walletRecord(const std::string& walletName, const char* use)
{
    ZyrManagerProvider* data = CommandRouter::instance()->dataManager();
    if (!data) {
        ZyrLogMessage(ZYR_LOG_WARNING, kQueueTag)
            << std::string("[ZyrGetWalletInfoQueueCommand] CommandRouter not initialized for ") + use;
        return std::nullopt;
    }
    // A snapshot: the wallets manager itself may be replaced on the main thread meanwhile.
    const std::shared_ptr<const ZyrWalletTable> wallets = data->walletTable().table;
    if (!wallets)
        return std::nullopt;
    auto it = wallets->constFind(QString::fromStdString(walletName));
    if (it == wallets->cend())
        return std::nullopt;
    // The record is returned by value, so the caller can go on using it after the table snapshot
    // is released.
    return *it;
}

// Reads the amount as a whole number of mivanto. In reserve only the fee takes this route; feeNet
// and the token amount go through the string constructor of Zyr::Coin, so the two conversions are
// not interchangeable.
Zyr::Coin mivantoAmount(const QByteArray& text)
{
    return Zyr::Coin(zyr_uint256_scan_uninteger(text.toStdString().c_str()));
}
}  // namespace

ZyrGetWalletInfoQueueCommand::ZyrGetWalletInfoQueueCommand(const std::string& name) : ZyrGetWalletInfoCommand(name) {}

ZyrJsonValue ZyrGetWalletInfoQueueCommand::executeCommand(const ZyrJsonObject& params)
{
    return ZyrGetWalletInfoCommand::executeCommand(params);
}

// Adds up, per ticker, what the queued operations will spend. If fee, network fee and value come
// to 5, 2 and 10 mivanto of the same token, its entry is 17; a value in another token gets an
// entry of its own.
ZyrGetWalletInfoQueueCommand::Reservations
ZyrGetWalletInfoQueueCommand::reserve(const QList<Command::QueueInfoConteiner>& items)
{
    // Each sum is checked: a wrapped sum would show funds that are already spoken for as available.
    Reservations out;
    out.items = items.size();
    const auto add = [&out](const std::string& ticker, const Zyr::Coin& amount) {
        // Indexing creates the entry even for a zero or overflowing amount. availableAfter depends
        // on that: it looks for the entry before it consults beyondLargest.
        Zyr::Coin& sum = out.byTicker[ticker];
        if (!sum.checkedAdd(amount, sum))
            out.beyondLargest.insert(ticker);
    };
    for (const Command::QueueInfoConteiner& item : items) {
        // Fees are paid in the network's native token, the value in the operation's own token.
        const std::string native = item.nativeTicker.toStdString();
        // Without a native ticker neither fee can be assigned to a token, so both are skipped
        // while the value still counts.
        if (!native.empty()) {
            add(native, mivantoAmount(item.fee));
            if (!item.feeNet.isEmpty())
                add(native, Zyr::Coin(item.feeNet.toStdString()));
        }
        if (!item.tokenName.isEmpty())
            add(item.tokenName.toStdString(), Zyr::Coin(item.amount.toStdString()));
    }
    return out;
}

// Subtracts the reserved sum of one ticker from its balance: 100 mivanto with 17 reserved leaves
// 83. Returns false, with the outputs untouched, when no queued operation involves the ticker.
bool ZyrGetWalletInfoQueueCommand::availableAfter(const std::string& balanceMivanto, const std::string& ticker,
                                                  const Reservations& reserved, std::string& availableMivanto,
                                                  std::string& availableCoins)
{
    const auto it = reserved.byTicker.find(ticker);
    if (it == reserved.byTicker.end())
        return false;
    const bool summed = !reserved.beyondLargest.count(ticker);
    if (!summed)
        ZyrLogMessage(ZYR_LOG_ERROR, kQueueTag) << "[Queue] [getAvailableBalance] The queued amounts of" << ticker
                                                << "add up beyond the largest amount: nothing is available";
    const Zyr::Coin balance(zyr_uint256_scan_uninteger(balanceMivanto.c_str()));
    // After an overflow the stored sum is meaningless, so it is not subtracted; a default Coin is
    // reported instead.
    const Zyr::Coin running = summed ? balance - it->second : Zyr::Coin();  // never below zero
    availableMivanto = running.toMivantoString();
    availableCoins = running.toCoinsString();
    return true;
}

// Works on a list handed in by the caller and neither reads nor changes the reservations kept in
// the object.
bool ZyrGetWalletInfoQueueCommand::availableAfterQueue(const std::string& balanceMivanto, const std::string& ticker,
                                                       const QList<Command::QueueInfoConteiner>& items,
                                                       std::string& availableMivanto, std::string& availableCoins)
{
    return availableAfter(balanceMivanto, ticker, reserve(items), availableMivanto, availableCoins);
}

bool ZyrGetWalletInfoQueueCommand::getAvailableBalance(const std::string& walletAddress,
                                                       const std::string& balanceMivanto, const std::string& ticker,
                                                       std::string& availableMivanto, std::string& availableCoins)
{
    // networkStep calls this once per token with the same address, so five tokens cost one queue
    // read. The flag covers the first call, when an empty address could otherwise match a stored
    // one that was never set.
    if (!m_reservedRead || walletAddress != m_reservedAddress) {
        // The queue lives on the main thread; a worker never creates it, it only reads a copy.
        ZyrTransactionQueueController* queue = ZyrTransactionQueueController::existingController();
        // With no controller the list is empty, no ticker gets an entry, and availableAfter
        // returns false for each token.
        const QList<Command::QueueInfoConteiner> items =
            queue ? queue->getTransactionsInfo(QString::fromStdString(walletAddress)) : QList<Command::QueueInfoConteiner>();
        m_reserved = reserve(items);
        m_reservedAddress = walletAddress;
        m_reservedRead = true;
        if (m_reserved.items > 0) {
            std::string sums;
            for (const auto& [name, sum] : m_reserved.byTicker)
                sums += (sums.empty() ? "" : ", ") + name + " " + sum.toCoinsString();
            ZyrLogMessage(ZYR_LOG_DEBUG, kQueueTag)
                << "[Queue] [getAvailableBalance]" << m_reserved.items << "queued operation(s) of" << walletAddress
                << "reserve:" << sums;
        }
    }
    return availableAfter(balanceMivanto, ticker, m_reserved, availableMivanto, availableCoins);
}

// An unknown wallet, or a table that cannot be reached, gives an empty path, which leads
// executeCommand to the query by name.
std::string ZyrGetWalletInfoQueueCommand::getWalletPath(const std::string& walletName)
{
    const std::optional<CommonWallet::WalletInfo> record = walletRecord(walletName, "getWalletPath");
    return record ? record->path.toStdString() : std::string();
}

bool ZyrGetWalletInfoQueueCommand::isNodeWallet(const std::string& walletName)
{
    const std::optional<CommonWallet::WalletInfo> record = walletRecord(walletName, "isNodeWallet");
    // A missing record counts as "not a node wallet", so a path supplied in the request is still
    // used for the address lookup.
    return record && record->isNodeWallet;
}
