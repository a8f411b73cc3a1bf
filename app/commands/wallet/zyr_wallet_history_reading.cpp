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
    const auto [result, error] = ZyrRequestBase::getJsonResult(reply.tree, "ZyrGetWalletHistoryCommandBase get history");
    if (!error.empty())
        return error;

    zyr_json_t* list = nullptr;
    if (result && zyr_json_is_array(result) && zyr_json_array_length(result) > 0) {
        zyr_json_t* first = zyr_json_array_get_idx(result, 0);
        if (zyr_json_is_array(first))
            list = first;
    }
    const long long elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "[getHistory] The history request for the  " + network + " network took " +
                                              std::to_string(elapsed) + " milliseconds";
    if (!list)
        return std::string();

    // Every element is read, short lists included: the paging records ("address", "limit")
    // are told apart by their keys, not by the length of the list.
    HistoryTable table;
    const size_t count = zyr_json_array_length(list);
    for (size_t i = 0; i < count; ++i) {
        zyr_json_t* rec = zyr_json_array_get_idx(list, i);
        if (!zyr_json_is_object(rec) || has(rec, "address") || has(rec, "limit"))
            continue;
        if (has(rec, "status") && text(rec, "status") == "empty")
            continue;
        std::string hash = text(rec, "hash");
        if (!seenHashes.insert(hash).second)
            continue;

        const std::string service = text(rec, "service");
        const std::string action = text(rec, "action");
        ZyrJsonObject entry;
        std::string date, secs;
        long long epoch = 0;
        if (Zyr::parseRfc2822(text(rec, "tx_created"), epoch)) {
            date = Zyr::localDateOf(epoch);
            secs = std::to_string(epoch);
        }
        entry.insert("date", std::move(date));
        entry.insert("date_to_secs", std::move(secs));
        entry.insert("tx_status", text(rec, "status"));
        entry.insert("tx_hash", std::move(hash));
        entry.insert("atom", text(rec, "atom_hash"));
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
        zyr_json_t* data = nullptr;
        if (zyr_json_object_get_ex(rec, "data", &data) && zyr_json_is_array(data)) {
            const size_t items = zyr_json_array_length(data);
            for (size_t j = 0; j < items; ++j) {
                zyr_json_t* it = zyr_json_array_get_idx(data, j);
                if (!zyr_json_is_object(it))
                    continue;
                std::string txType = text(it, "tx_type");
                const bool send = txType == "send";
                HistoryData item(std::move(txType), text(it, send ? "send_coins" : "recv_coins"),
                                 text(it, send ? "send_mivanto" : "recv_mivanto"), text(it, "token"),
                                 send ? "to" : "from", text(it, send ? "destination_address" : "source_address"));
                collectItem(table, recipients, std::move(item), tx);
            }
        }
        classifyHistoryEntry(entry, table, recipients, entries);
    }
    return std::string();
}
