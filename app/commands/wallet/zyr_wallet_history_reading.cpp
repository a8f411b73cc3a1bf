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
#include <cstring>
#include <string_view>

using namespace Zyr::HistoryTree;

namespace {

const char* const kTag = "ZyrGetWalletHistoryCommandBase";

using Base = ZyrGetWalletHistoryCommandBase;

// One item of a transaction, as views into the parsed reply (or into decoded copies).
struct ItemView {
    std::string_view txType, coins, mivanto, token, address;
    bool send = false;
};

void fill(Base::HistoryData& r, const ItemView& it)
{
    r.txType.assign(it.txType);
    r.coins.assign(it.coins);
    r.mivanto.assign(it.mivanto);
    r.token.assign(it.token);
    r.direction.assign(it.send ? "to" : "from");
    r.address.assign(it.address);
}

void keepFirst(Base::HistoryTable& t, Base::typeHistoryData kind, const ItemView& item)
{
    if (!t.has(kind))
        fill(t.slot(kind), item);
}

void sum(Base::HistoryTable& t, Base::typeHistoryData kind, const ItemView& item)
{
    if (!t.has(kind))
        fill(t.slot(kind), item);
    else
        t.at(kind).coins = Zyr::addCoinTexts(t.at(kind).coins, std::string(item.coins));
}

bool endsWith(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct TransactionContext {
    const std::string& service;
    const std::string& action;
    const std::string& walletAddress;
    const Base::NetCommissionInfo& netFee;
};

void collectItem(Base::HistoryTable& t, int& recipients, const ItemView& it, const TransactionContext& tx)
{
    const std::string_view a = it.address;
    if (a == "reward collecting") {
        keepFirst(t, Base::Reward, it);
    } else if (a == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE") {
        sum(t, Base::ValidatorFee, it);
        if (!t.has(Base::Poll)) {
            if (tx.action == "use")
                t.set(Base::Poll, Base::HistoryData());
            else if ((tx.action == "open" || tx.action == "create" || tx.action == "voting") &&
                     (Zyr::equalsIgnoringCase(tx.service, "poll") || Zyr::equalsIgnoringCase(tx.service, "voting")))
                t.set(Base::Poll, Base::HistoryData("open", "", "", "", "", ""));
        }
    } else if (a == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE") {
        keepFirst(t, Base::Exchange, it);
    } else if (a == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX" || a == "DEX order (create)" || a == "DEX order (cancel)" ||
               endsWith(a, "(DEX)")) {
        const Base::typeHistoryData kind = it.txType == "recv" ? Base::DexReceived : Base::Exchange;
        sum(t, kind, it);
    } else if (a == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK") {
        keepFirst(t, Base::StakeLock, it);
    } else if (a == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED") {
        keepFirst(t, Base::SharedFunds, it);
    } else if (Base::isOrdinaryAddress(a)) {
        if (a == tx.netFee.feeAddress) {
            keepFirst(t, Base::NetworkFee, it);
        } else if (tx.service == "dex" && it.txType == "send" && a != tx.walletAddress) {
            if (!t.has(Base::DexServiceFee))
                fill(t.slot(Base::DexServiceFee), it);
            else if (t.at(Base::DexServiceFee).token == it.token)
                t.at(Base::DexServiceFee).coins =
                    Zyr::addCoinTexts(t.at(Base::DexServiceFee).coins, std::string(it.coins));
        } else if (!t.has(Base::Transfer)) {
            fill(t.slot(Base::Transfer), it);
            recipients = 1;
        } else {
            Base::HistoryData& r = t.at(Base::Transfer);
            if (it.txType == "send" && r.txType == "send" && it.token == r.token) {
                r.coins = Zyr::addCoinTexts(r.coins, std::string(it.coins));
                r.address.assign(it.address);
                ++recipients;
            }
        }
    } else if (a == "null") {
        keepFirst(t, Base::NullAddress, it);
    } else if (a == "emission") {
        keepFirst(t, Base::Emission, it);
    } else if (!Base::serviceName(std::string(a)).empty()) {
        keepFirst(t, Base::ServicePayment, it);
    }
}

// A string value as a view: into the reply when it holds no escape, else into `decoded`.
// Empty for any other kind.
std::string_view view(const Cursor& c, std::string& decoded)
{
    const char* raw = nullptr;
    size_t len = 0;
    if (zyr_json_iterator_type(&c) != ZYR_JSON_TYPE_STRING || !zyr_json_iterator_get_string(&c, &raw, &len))
        return {};
    if (!std::memchr(raw, '\\', len))
        return std::string_view(raw, len);
    decoded = text(c);
    return decoded;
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
    // are told apart by their keys, not by the length of the list. The table and the entry
    // being built are reused from one transaction to the next.
    using E = HistoryEntry;
    HistoryTable table;
    HistoryEntry entry;
    std::string decoded[6];
    std::string itemDecoded[8];
    std::string hashText;
    forEachElement(list, [&](const Cursor& rec) {
        if (!isObject(rec))
            return;
        bool paging = false, hasStatus = false, hasData = false;
        std::string_view status, hash, created, atom, service, action;
        Cursor data{};
        forEachMember(rec, [&](std::string_view key, const Cursor& v) {
            if (key == "address" || key == "limit")
                paging = true;
            else if (key == "status") {
                hasStatus = true;
                status = view(v, decoded[0]);
            } else if (key == "hash")
                hash = view(v, decoded[1]);
            else if (key == "tx_created")
                created = view(v, decoded[2]);
            else if (key == "atom_hash")
                atom = view(v, decoded[3]);
            else if (key == "service")
                service = view(v, decoded[4]);
            else if (key == "action")
                action = view(v, decoded[5]);
            else if (key == "data") {
                hasData = true;
                data = v;
            }
        });
        if (paging || (hasStatus && status == "empty"))
            return;
        hashText.assign(hash);
        if (!seenHashes.insert(hashText).second)
            return;

        entry.clear();
        long long epoch = 0;
        if (Zyr::parseRfc2822(created, epoch)) {
            entry.set(E::Date, Zyr::localDateOf(epoch));
            entry.set(E::DateToSecs, std::to_string(epoch));
        } else {
            entry.set(E::Date, "");
            entry.set(E::DateToSecs, "");
        }
        entry.set(E::TxStatus, status);
        entry.set(E::TxHash, hashText);
        entry.set(E::Atom, atom);
        entry.set(E::Network, network);
        entry.set(E::WalletName, walletName);
        entry.set(E::Value, "0.0");
        entry.set(E::Token, netFee.feeTicker);
        entry.set(E::FeeToken, netFee.feeTicker);
        entry.set(E::Fee, "0.0");
        entry.set(E::FeeNet, "0.0");
        entry.set(E::ServiceFee, "0.0");
        entry.set(E::ServiceFeeToken, netFee.feeTicker);
        entry.set(E::MValue, "0.0");
        entry.set(E::WalletAddress, walletAddress);
        entry.set(E::Service, service);
        entry.set(E::Action, action);

        table.clear();
        int recipients = 0;
        const TransactionContext tx{entry.get(E::Service), entry.get(E::Action), walletAddress, netFee};
        if (hasData)
            forEachElement(data, [&](const Cursor& it) {
                if (!isObject(it))
                    return;
                std::string_view txType, sendCoins, recvCoins, sendMivanto, recvMivanto, token, destination, source;
                forEachMember(it, [&](std::string_view key, const Cursor& v) {
                    if (key == "tx_type")
                        txType = view(v, itemDecoded[0]);
                    else if (key == "send_coins")
                        sendCoins = view(v, itemDecoded[1]);
                    else if (key == "recv_coins")
                        recvCoins = view(v, itemDecoded[2]);
                    else if (key == "send_mivanto")
                        sendMivanto = view(v, itemDecoded[3]);
                    else if (key == "recv_mivanto")
                        recvMivanto = view(v, itemDecoded[4]);
                    else if (key == "token")
                        token = view(v, itemDecoded[5]);
                    else if (key == "destination_address")
                        destination = view(v, itemDecoded[6]);
                    else if (key == "source_address")
                        source = view(v, itemDecoded[7]);
                });
                ItemView item;
                item.send = txType == "send";
                item.txType = txType;
                item.coins = item.send ? sendCoins : recvCoins;
                item.mivanto = item.send ? sendMivanto : recvMivanto;
                item.token = token;
                item.address = item.send ? destination : source;
                collectItem(table, recipients, item, tx);
            });
        classifyHistoryEntry(entry, table, recipients);
        if (!entry.get(E::TxHash).empty())
            entries.append(entry.toObject());
    });
    return std::string();
}
