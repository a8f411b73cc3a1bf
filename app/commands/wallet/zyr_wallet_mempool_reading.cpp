// Reading the mempool of one network, filtered by one address, into pending history
// entries. Every new transaction datum is reported through mempoolTransactionMoved and
// every entry appended through mempoolTransactionFound.
#include "app/commands/wallet/history_tree.h"
#include "app/commands/wallet/wallet_params.h"
#include "app/commands/wallet/zyr_wallet_history_base.h"

#include "app/core/zyr_log_message.h"
#include "app/json/coin.h"
#include "app/json/rfc2822_date.h"
#include "app/requests/zyr_requests.h"

#include <vector>

using namespace Zyr::HistoryTree;

namespace {

// Turns a node's mempool reply into pending history entries for one wallet. getMempool walks from
// the reply to the datums of the wanted chain, skips hashes already seen and datums that are not
// transactions, and collects each remaining one into a Datum whose items are grouped by kind.
// Datums that concern the wallet go to pendingEntry, which writes defaults first and then lets
// block after block overwrite the same keys. The order of those blocks therefore decides the
// result: a later, more specific block wins over the recipients block.
const char* const kTag = "ZyrGetWalletHistoryCommandBase";

using Base = ZyrGetWalletHistoryCommandBase;
using Group = std::vector<Base::MempoolItem>;

// One datum's groups, by kind.
struct Groups {
    // One list per kind, indexed directly by the enum value, so every MemoolTypes value used here
    // must be below 12.
    Group lists[12];
    const Group& operator[](Base::MemoolTypes k) const { return lists[k]; }
    Group& operator[](Base::MemoolTypes k) { return lists[k]; }
};

// Members the node did not send stay empty; `secs` and `date` are also empty when the time text
// could not be parsed.
struct Datum {
    std::string hash, date, secs, from, service, action, mainTicker;
    Groups groups;
};

// Sums the `coins` texts through Zyr::Coin, so items of 1.5 and 2.25 add up to 3.75 without
// floating point. Tokens are not compared here.
std::string coinSum(const std::vector<const Base::MempoolItem*>& items)
{
    Zyr::Coin total;
    for (const Base::MempoolItem* i : items) {
        Zyr::Coin c;
        c = i->coins;
        total += c;
    }
    return total.toCoinsString();
}

ZyrJsonObject pendingEntry(const Datum& d, const std::string& network, const std::string& walletName,
                           const std::string& walletAddress, const Base::NetCommissionInfo& netFee)
{
    using K = Base::MemoolTypes;
    const bool outgoing = d.from == walletAddress;
    // A fee ticker containing "null" is replaced, and the result is the starting value of all
    // three token keys below.
    const std::string ticker = netFee.feeTicker.find("null") != std::string::npos ? "UNKNOWN" : netFee.feeTicker;
    ZyrJsonObject e;
    auto put = [&e](const char* key, const std::string& v) { e.insert(key, v); };
    put("date", d.date);
    put("date_to_secs", d.secs);
    put("tx_hash", d.hash);
    put("tx_status", "PROCESSING");
    put("status", "Pending");
    put("network", network);
    put("wallet_name", walletName);
    put("atom", "");
    // Amounts start at "0.0" so the keys exist whichever blocks run. Later blocks also test for
    // this exact text to see whether a value is still unset.
    for (const char* k : {"fee", "fee_net", "service_fee", "m_value", "value"})
        put(k, "0.0");
    for (const char* k : {"token", "fee_token", "service_fee_token"})
        put(k, ticker);
    put("walletAddress", walletAddress);
    // Without both address and name there is no wallet to judge from, so the direction is empty.
    put("direction", walletAddress.empty() && walletName.empty() ? "" : outgoing ? "to" : "from");

    // Recipients.
    Group to = d.groups[K::To];
    // A single recipient without coins counts as none. `to` is a copy, so clearing it leaves the
    // datum alone, while the blocks below that test to.empty() (change, exchange) become active.
    if (to.size() == 1 && to[0].coins.empty())
        to.clear();
    {
        std::vector<const Base::MempoolItem*> received, paid;
        std::string receivedToken, paidToken, lastRecipient;
        bool onlyFee = false;
        // The network fee is one item paid to the fee address in the fee's token; anything
        // else paid there is a transfer.
        std::vector<std::string_view> feeCoins;
        // Runs parallel to feeCoins: the index networkFeeAmong answers for one list selects the
        // item in the other. Both refer into `to`, which must not change before the loop below has
        // finished.
        std::vector<const Base::MempoolItem*> feeItems;
        for (const Base::MempoolItem& item : to)
            if (Base::mayBeNetworkFee(netFee, item.address, item.token)) {
                feeCoins.push_back(item.coins);
                feeItems.push_back(&item);
            }
        const int feeAt = Base::networkFeeAmong(feeCoins, netFee);
        const Base::MempoolItem* feeItem = feeAt >= 0 ? feeItems[feeAt] : nullptr;
        for (const Base::MempoolItem& item : to) {
            if (&item == feeItem) {
                if (outgoing)
                    put("fee_net", item.coins);
                // Only noted here, because clearing `to` inside the loop would invalidate the
                // iteration.
                if (to.size() == 1)
                    onlyFee = true;
            } else if (!outgoing && item.address == walletAddress) {
                received.push_back(&item);
                receivedToken = item.token;
            } else {
                paid.push_back(&item);
                paidToken = item.token;
                lastRecipient = item.address;
            }
        }
        // In this case the only item was the fee, so `received` and `paid` are empty and hold no
        // pointers into the cleared list.
        if (onlyFee)
            to.clear();
        // For an incoming transfer only the wallet's own share counts: 5 coins to this wallet and
        // 2 to another address give a value of 5. Without such a share, the payments to others are
        // shown instead.
        if (!outgoing && !received.empty()) {
            put("value", coinSum(received));
            put("token", receivedToken);
            put("wallet_name", walletName);
            put("address", d.from);
        } else if (!paid.empty()) {
            put("value", coinSum(paid));
            put("token", paidToken);
            const std::string r =
                paid.size() == 1 ? lastRecipient : lastRecipient + " (+" + std::to_string(paid.size() - 1) + ")";
            // The two keys swap roles by direction: an outgoing entry has the recipient in
            // "wallet_name" and the wallet's own name in "address", an incoming one the reverse.
            put("wallet_name", outgoing ? r : walletName);
            put("address", outgoing ? walletName : r);
        }
    }
    const Group& change = d.groups[K::Change];
    // With change items but no recipients, the token is the one named most often: A, B, B gives B.
    // The value is not touched by this block.
    if (to.empty() && change.size() >= 2) {
        std::map<std::string, int> counts;
        for (const auto& item : change)
            ++counts[item.token];
        std::string winner;
        int best = 0;
        for (const auto& [token, n] : counts)  // ascending: a tie keeps the first token
            if (n > best) {
                best = n;
                winner = token;
            }
        put("token", winner.empty() ? ticker : winner);
        put("direction", "from");
        put("address", walletName);
    }
    const Group& fee = d.groups[K::Fee];
    // The fee is shown only to the sender; other wallets keep the default.
    if (!fee.empty() && outgoing) {
        put("fee", fee[0].coins);
        put("fee_token", fee[0].token);
    }
    const Group& xchange = d.groups[K::SrvXchange];
    // Exchange items supply the value only when no recipient is left, so a real transfer keeps its
    // own figures.
    if (!xchange.empty() && to.empty()) {
        put("value", xchange[0].coins);
        put("token", xchange[0].token);
        put("direction", outgoing ? "to" : "from");
    }
    // There is no break, so if several of these kinds are present the last in this order sets
    // value and token.
    for (K k : {K::SrvPay, K::SrvStakeLock, K::SrvStakePosDelegate}) {
        const Group& g = d.groups[k];
        if (g.empty())
            continue;
        put("direction", "to");
        put("value", g[0].coins);
        put("token", g[0].token);
    }
    const Group& emission = d.groups[K::FromEmission];
    // "m_token" and "m_direction" are written only here; other entries lack both keys, while
    // "m_value" has its default.
    if (!emission.empty() && !emission[0].token.empty() && emission[0].token[0] == 'm') {
        put("m_value", emission[0].coins);
        put("m_token", emission[0].token);
        put("m_direction", "from");
    }
    const Group& shared = d.groups[K::SrvWalletShared];
    const Group& operation = d.groups[K::Operation];
    if (d.action == "hold") {
        // The order is a priority: the first kind that has items supplies value and token, and the
        // break keeps the others from overwriting it.
        for (K k : {K::SrvWalletShared, K::SrvEmitDelegate, K::Operation}) {
            const Group& g = d.groups[k];
            if (g.empty())
                continue;
            put("direction", "to");
            put("address", walletName);
            put("wallet_name", "account");
            put("value", g[0].coins);
            put("token", g[0].token);
            break;
        }
    } else if (d.action == "take") {
        // Starts from what the blocks above have written, so a group that is missing or has empty
        // texts leaves those figures in place.
        std::string v = e.value("value").toString();
        if (v.empty())
            v = "0.0";
        std::string t = e.value("token").toString();
        std::string w = e.value("wallet_name").toString();
        // An operation item takes priority over a shared-wallet item; the latter is looked at only
        // when there is no operation at all.
        if (!operation.empty()) {
            if (!operation[0].coins.empty())
                v = operation[0].coins;
            if (!operation[0].token.empty())
                t = operation[0].token;
        } else if (!shared.empty()) {
            if (!shared[0].coins.empty() && shared[0].coins != "0.0")
                v = shared[0].coins;
            if (!shared[0].token.empty())
                t = shared[0].token;
        }
        if (!to.empty()) {
            const Base::MempoolItem& first = to[0];
            put("address", "account");
            // The first recipient names the receiving wallet if it is paid in the chosen token:
            // with token X and a value of 5.0, an item of X to address A changes only
            // "wallet_name". If the tokens differ and the value is still "0.0", an item of 3.0 Y
            // to A supplies all three.
            if (!t.empty() && first.token == t && !first.address.empty()) {
                w = first.address;
            } else if ((v == "0.0" || v.empty()) && !first.coins.empty()) {
                v = first.coins;
                t = first.token;
                w = first.address;
            }
        }
        put("wallet_name", w);
        put("value", v);
        put("token", t);
    }
    if (!operation.empty() && d.action == "refill") {
        put("value", operation[0].coins);
        put("token", operation[0].token);
    }
    if (d.service == "xchange" && d.action == "close") {
        // Applies when the fee was paid in the token already chosen for the entry. A value still
        // at "0.0" is then taken from the first change item; a value set by an earlier block is
        // kept.
        if (!fee.empty() && outgoing && fee[0].token == e.value("token").toString()) {
            std::string v = e.value("value").toString();
            if (v == "0.0" && !change.empty())
                v = change[0].coins;
            put("value", v);
            put("direction", "from");
        }
    } else if (d.service == "pos_delegate" && d.groups[K::SrvStakePosDelegate].empty()) {
        // No stake group means the amount has to come from the change in the main ticker. If
        // several items match, the last one stays.
        for (const auto& item : change)
            if (item.token == d.mainTicker) {
                put("value", item.coins);
                put("token", item.token);
                put("direction", "from");
            }
    } else if (d.service == "dex") {
        std::vector<const Base::MempoolItem*> items;
        const Group& dex = d.groups[K::SrvDex];
        // Explicit exchange items are preferred; without them the recipients serve, less those at
        // the fee address.
        if (!dex.empty()) {
            for (const auto& item : dex)
                items.push_back(&item);
            if (d.action == "open" || d.action == "close")
                ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "[DEX Mempool] srv_dex section appeared for action"
                                                     << "\"" + d.action + "\""
                                                     << "— queue fallback in else-branch can be removed";
        } else {
            for (const auto& item : to)
                if (item.address != netFee.feeAddress)
                    items.push_back(&item);
        }
        // Here the value set by the recipients block is replaced. The token is the first non-empty
        // one among the chosen items, and only "close" counts as incoming.
        if (!dex.empty() || !to.empty()) {
            std::string token;
            for (const auto* item : items)
                if (!item->token.empty()) {
                    token = item->token;
                    break;
                }
            put("value", coinSum(items));
            put("token", token);
            put("direction", d.action == "close" ? "from" : "to");
        }
        if (!fee.empty() && outgoing) {
            put("fee", fee[0].coins);
            put("fee_token", fee[0].token);
        }
        put("address", "DEX");
    }
    return e;
}

}  // namespace

// Appends to `entries` without clearing it. The answer is a reason text when the reply lacks the
// expected structure, and empty when the reading ended normally, even if it added nothing.
std::string ZyrGetWalletHistoryCommandBase::getMempool(const std::string& network, const std::string& walletName,
                                                       const std::string& walletAddress, const std::string& chain,
                                                       const NetCommissionInfo& netFee,
                                                       const std::unordered_set<std::string>& seenHashes,
                                                       ZyrJsonArray& entries,
                                                       const std::map<std::string, std::string>& params)
{
    ZyrMempoolListRequest request(operationContext());
    const Zyr::ZyrJsonResult reply = request.requestToNode(params);
    // `reply` and `result` are kept to the end of the function because the cursors below walk the
    // tree they hold.
    const auto [result, error] =
        ZyrRequestBase::getJsonResult(reply.tree(), "ZyrGetWalletHistoryCommandBase get mempool");
    Cursor root{};
    if (!error.empty() || !cursorOf(result.get(), root) || !isArray(root))
        return "The result is not a list.";
    Cursor first{};
    bool any = false;
    // The walk cannot stop early, so the flag keeps the first element from being replaced by later
    // ones.
    forEachElement(root, [&](const Cursor& element) {
        if (!any)
            first = element;
        any = true;
    });
    if (!any)
        return "The result is empty..";
    Cursor chains{};
    bool hasChains = false;
    forEachMember(first, [&](std::string_view key, const Cursor& v) {
        if (key == "chains") {
            hasChains = true;
            chains = v;
        }
    });
    if (!hasChains)
        return "There are no chains in the object.";
    if (!isArray(chains) || zyr_json_iterator_array_length(&chains) == 0)
        return "No chains found.";
    // An empty chain name selects "main".
    const std::string wanted = chain.empty() ? "main" : chain;
    Cursor datums{};
    bool found = false, hasDatums = false;
    forEachElement(chains, [&](const Cursor& c) {
        // These are fresh for each chain, so one without "datums" cannot inherit a list from the
        // chain before. The name is compared after the walk because members may come in any order.
        bool named = false, withDatums = false;
        std::string name;
        Cursor list{};
        forEachMember(c, [&](std::string_view key, const Cursor& v) {
            if (key == "name") {
                named = true;
                name = text(v);
            } else if (key == "datums") {
                withDatums = true;
                list = v;
            }
        });
        if (named && name == wanted) {  // a later match replaces an earlier one
            found = true;
            hasDatums = withDatums;
            datums = list;
        }
    });
    // A chain the node does not list is treated like one with an empty mempool, unlike a listed
    // chain that lacks its "datums" member.
    if (!found)
        return std::string();
    if (!hasDatums)
        return "No datums found.";
    if (!isArray(datums) || zyr_json_iterator_array_length(&datums) == 0)
        return std::string();

    const auto& kinds = mempoolKinds();
    forEachElement(datums, [&](const Cursor& d) {
        // A return inside this callback skips one datum and not the whole reading.
        if (!isObject(d))
            return;
        Datum datum;
        bool hasDatumHash = false, hasDatumType = false, hasCreated = false, hasStamp = false;
        std::string datumHash, plainHash, datumType, plainType, stampText, ledgerCode;
        // Item lists are kept as cursors and read only after the hash and type checks, whose
        // members may follow them in the object.
        std::vector<std::pair<MemoolTypes, Cursor>> groups;
        forEachMember(d, [&](std::string_view key, const Cursor& v) {
            if (key == "datum_hash") {
                hasDatumHash = true;
                datumHash = text(v);
            } else if (key == "hash")
                plainHash = text(v);
            else if (key == "datum_type") {
                hasDatumType = true;
                datumType = text(v);
            } else if (key == "type")
                plainType = text(v);
            else if (key == "service")
                datum.service = text(v);
            else if (key == "action")
                datum.action = text(v);
            else if (key == "main_ticker")
                datum.mainTicker = text(v);
            else if (key == "from")
                datum.from = text(v);
            else if (key == "ledger_rc")
                ledgerCode = text(v);
            else if (key == "created") {
                hasCreated = true;
                // The node writes {"time_stamp": seconds, "str": text}; a "str" inside
                // "time_stamp" is read as well.
                std::string siblingText;
                forEachMember(v, [&](std::string_view k, const Cursor& stamp) {
                    if (k == "str") {
                        siblingText = text(stamp);
                        return;
                    }
                    if (k != "time_stamp")
                        return;
                    hasStamp = true;
                    forEachMember(stamp, [&](std::string_view sk, const Cursor& sv) {
                        if (sk == "str")
                            stampText = text(sv);
                    });
                });
                // The text inside "time_stamp" has priority; the one beside it fills in when the
                // inner one is missing or empty.
                if (stampText.empty())
                    stampText = siblingText;
            } else {
                // Members that are neither handled above nor a known kind are ignored.
                const auto kind = kinds.find(std::string(key));
                if (kind != kinds.end())
                    groups.emplace_back(kind->second, v);
            }
        });
        // Presence decides, not content: an empty "datum_hash" still wins over "hash". The datum
        // type is chosen the same way.
        datum.hash = hasDatumHash ? datumHash : plainHash;
        if (seenHashes.count(datum.hash))
            return;
        if ((hasDatumType ? datumType : plainType) != "DATUM_TX")
            return;
        if (hasStamp) {
            long long epoch = 0;
            // If the text cannot be parsed, the datum goes on with empty date fields and is not
            // dropped.
            if (Zyr::parseRfc2822(stampText, epoch)) {
                datum.secs = std::to_string(epoch);
                datum.date = Zyr::localDateOf(epoch);
            }
        } else if (hasCreated) {
            ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "The timestamp is not specified";
        } else {
            ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "The time of the transaction creation is not specified.";
        }
        bool concerns = datum.from == walletAddress;
        // Called before the wallet filter, so transactions that do not concern this wallet are
        // reported too, and ahead of mempoolTransactionFound for the same hash.
        mempoolTransactionMoved(datum.from, datum.hash, ledgerCode);
        for (const auto& [groupKind, list] : groups) {
            Group& group = datum.groups[groupKind];
            group.clear();  // a repeated word: the last one wins
            forEachElement(list, [&](const Cursor& el) {
                MempoolItem item;
                Cursor money{};
                bool hasMoney = false;
                forEachMember(el, [&](std::string_view key, const Cursor& v) {
                    if (key == "addr")
                        item.address = text(v);
                    else if (key == "money") {
                        hasMoney = true;
                        money = v;
                    }
                });
                // Amounts are read from the nested "money" object when there is one, otherwise
                // from the element itself. Both {"addr", "money": {"coins", "token"}} and {"addr",
                // "coins", "token"} give the same item.
                const Cursor& amounts = hasMoney ? money : el;
                forEachMember(amounts, [&](std::string_view key, const Cursor& v) {
                    if (key == "value")
                        item.mivanto = text(v);
                    else if (key == "coins")
                        item.coins = text(v);
                    else if (key == "token")
                        item.token = text(v);
                });
                // The address is compared before the item is moved into the group. One match in
                // any group is enough to make the datum concern the wallet.
                concerns = concerns || item.address == walletAddress;
                group.push_back(std::move(item));
            });
        }
        // With neither address nor name given, nothing is filtered and every new transaction
        // becomes an entry.
        if (concerns || (walletAddress.empty() && walletName.empty())) {
            entries.append(pendingEntry(datum, network, walletName, walletAddress, netFee));
            mempoolTransactionFound(walletAddress, datum.hash, network);
        }
    });
    return std::string();
}
