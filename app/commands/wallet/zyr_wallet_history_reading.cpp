// Reading the node's transaction history of one address into history entries: each
// transaction's items are collected into the record table by their counterpart address,
// then classified. The reply is walked directly on the SDK tree the request parsed.
#include "app/commands/wallet/history_tree.h"
#include "app/commands/wallet/wallet_params.h"
#include "app/commands/wallet/zyr_wallet_history_base.h"

#include "app/core/zyr_log_message.h"
#include "app/json/rfc2822_date.h"
#include "app/requests/zyr_requests.h"

#include <chrono>

using namespace Zyr::HistoryTree;

namespace {

const char* const kTag = "ZyrGetWalletHistoryCommandBase";

bool endsWith(const std::string& s, const char* suffix)
{
    const size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

using Base = ZyrGetWalletHistoryCommandBase;

void keepFirst(Base::HistoryTable& t, Base::typeHistoryData kind, Base::HistoryData&& item)
{
    if (!t.has(kind))
        t.set(kind, std::move(item));
}

void sum(Base::HistoryTable& t, Base::typeHistoryData kind, Base::HistoryData&& item)
{
    if (!t.has(kind))
        t.set(kind, std::move(item));
    else
        t.at(kind).coins = Zyr::addCoinTexts(t.at(kind).coins, item.coins);
}

struct TransactionContext {
    const std::string& service;
    const std::string& action;
    const std::string& walletAddress;
    const Base::NetCommissionInfo& netFee;
};

void collectItem(Base::HistoryTable& t, int& recipients, Base::HistoryData&& it, const TransactionContext& tx)
{
    const std::string& a = it.address;
    if (a == "reward collecting") {
        keepFirst(t, Base::Reward, std::move(it));
    } else if (a == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE") {
        sum(t, Base::ValidatorFee, std::move(it));
        if (!t.has(Base::Poll)) {
            if (tx.action == "use")
                t.set(Base::Poll, Base::HistoryData());
            else if ((tx.action == "open" || tx.action == "create" || tx.action == "voting") &&
                     (Zyr::equalsIgnoringCase(tx.service, "poll") || Zyr::equalsIgnoringCase(tx.service, "voting")))
                t.set(Base::Poll, Base::HistoryData("open", "", "", "", "", ""));
        }
    } else if (a == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE") {
        keepFirst(t, Base::Exchange, std::move(it));
    } else if (a == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX" || a == "DEX order (create)" || a == "DEX order (cancel)" ||
               endsWith(a, "(DEX)")) {
        const Base::typeHistoryData kind = it.txType == "recv" ? Base::DexReceived : Base::Exchange;
        sum(t, kind, std::move(it));
    } else if (a == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK") {
        keepFirst(t, Base::StakeLock, std::move(it));
    } else if (a == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED") {
        keepFirst(t, Base::SharedFunds, std::move(it));
    } else if (Base::isOrdinaryAddress(a)) {
        if (a == tx.netFee.feeAddress) {
            keepFirst(t, Base::NetworkFee, std::move(it));
        } else if (tx.service == "dex" && it.txType == "send" && a != tx.walletAddress) {
            if (!t.has(Base::DexServiceFee))
                t.set(Base::DexServiceFee, std::move(it));
            else if (t.at(Base::DexServiceFee).token == it.token)
                t.at(Base::DexServiceFee).coins = Zyr::addCoinTexts(t.at(Base::DexServiceFee).coins, it.coins);
        } else if (!t.has(Base::Transfer)) {
            t.set(Base::Transfer, std::move(it));
            recipients = 1;
        } else {
            Base::HistoryData& r = t.at(Base::Transfer);
            if (it.txType == "send" && r.txType == "send" && it.token == r.token) {
                r.coins = Zyr::addCoinTexts(r.coins, it.coins);
                r.address = std::move(it.address);
                ++recipients;
            }
        }
    } else if (a == "null") {
        keepFirst(t, Base::NullAddress, std::move(it));
    } else if (a == "emission") {
        keepFirst(t, Base::Emission, std::move(it));
    } else if (!Base::serviceName(a).empty()) {
        keepFirst(t, Base::ServicePayment, std::move(it));
    }
}

}  // namespace

std::string ZyrGetWalletHistoryCommandBase::getHistory(const std::string& network, const std::string& walletName,
                                                       const std::string& walletAddress,
                                                       const NetCommissionInfo& netFee,
                                                       std::unordered_set<std::string>& seenHashes,
                                                       ZyrJsonArray& entries,
                                                       const std::map<std::string, std::string>& params)
{
    const auto started = std::chrono::steady_clock::now();
    ZyrTxHistoryRequest request(operationContext());
    const Zyr::ZyrJsonResult reply = request.requestToNode(params);
    const auto [result, error] =
        ZyrRequestBase::getJsonResult(reply.tree, "ZyrGetWalletHistoryCommandBase get history");
    if (!error.empty())
        return error;

    // The list is the first element of the result array.
    Cursor list{};
    bool haveList = false;
    Cursor root{};
    if (cursorOf(result, root))
        forEachElement(root, [&](const Cursor& first) {
            if (!haveList && isArray(first)) {
                list = first;
            }
            haveList = true;
        });
    haveList = haveList && isArray(list);
    const long long elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "[getHistory] The history request for the  " + network + " network took " +
                                              std::to_string(elapsed) + " milliseconds";
    if (!haveList)
        return std::string();

    // Every element is read, short lists included: the paging records ("address", "limit")
    // are told apart by their keys, not by the length of the list.
    HistoryTable table;
    forEachElement(list, [&](const Cursor& rec) {
        if (!isObject(rec))
            return;
        bool paging = false, hasStatus = false, hasData = false;
        std::string status, hash, created, atom, service, action;
        Cursor data{};
        forEachMember(rec, [&](std::string_view key, const Cursor& v) {
            if (key == "address" || key == "limit")
                paging = true;
            else if (key == "status") {
                hasStatus = true;
                status = text(v);
            } else if (key == "hash")
                hash = text(v);
            else if (key == "tx_created")
                created = text(v);
            else if (key == "atom_hash")
                atom = text(v);
            else if (key == "service")
                service = text(v);
            else if (key == "action")
                action = text(v);
            else if (key == "data") {
                hasData = true;
                data = v;
            }
        });
        if (paging || (hasStatus && status == "empty"))
            return;
        if (!seenHashes.insert(hash).second)
            return;

        ZyrJsonObject entry;
        std::string date, secs;
        long long epoch = 0;
        if (Zyr::parseRfc2822(created, epoch)) {
            date = Zyr::localDateOf(epoch);
            secs = std::to_string(epoch);
        }
        entry.insert("date", std::move(date));
        entry.insert("date_to_secs", std::move(secs));
        entry.insert("tx_status", std::move(status));
        entry.insert("tx_hash", std::move(hash));
        entry.insert("atom", std::move(atom));
        entry.insert("network", network);
        entry.insert("wallet_name", walletName);
        entry.insert("value", "0.0");
        entry.insert("token", netFee.feeTicker);
        entry.insert("fee_token", netFee.feeTicker);
        entry.insert("fee", "0.0");
        entry.insert("fee_net", "0.0");
        entry.insert("service_fee", "0.0");
        entry.insert("service_fee_token", netFee.feeTicker);
        entry.insert("m_value", "0.0");
        entry.insert("walletAddress", walletAddress);
        entry.insert("service", service);
        entry.insert("action", action);

        table.clear();
        int recipients = 0;
        const TransactionContext tx{service, action, walletAddress, netFee};
        if (hasData)
            forEachElement(data, [&](const Cursor& it) {
                if (!isObject(it))
                    return;
                std::string txType, sendCoins, recvCoins, sendMivanto, recvMivanto, token, destination, source;
                forEachMember(it, [&](std::string_view key, const Cursor& v) {
                    if (key == "tx_type")
                        txType = text(v);
                    else if (key == "send_coins")
                        sendCoins = text(v);
                    else if (key == "recv_coins")
                        recvCoins = text(v);
                    else if (key == "send_mivanto")
                        sendMivanto = text(v);
                    else if (key == "recv_mivanto")
                        recvMivanto = text(v);
                    else if (key == "token")
                        token = text(v);
                    else if (key == "destination_address")
                        destination = text(v);
                    else if (key == "source_address")
                        source = text(v);
                });
                const bool send = txType == "send";
                HistoryData item(std::move(txType), send ? std::move(sendCoins) : std::move(recvCoins),
                                 send ? std::move(sendMivanto) : std::move(recvMivanto), std::move(token),
                                 send ? "to" : "from", send ? std::move(destination) : std::move(source));
                collectItem(table, recipients, std::move(item), tx);
            });
        classifyHistoryEntry(entry, table, recipients, entries);
    });
    return std::string();
}
