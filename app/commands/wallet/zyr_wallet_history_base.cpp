// The history command base: lookup tables, the network fee record, and the classification
// that turns the collected records of one history transaction into a labelled entry.
#include "app/commands/wallet/zyr_wallet_history_base.h"
#include "app/commands/wallet/wallet_params.h"

#include "app/core/zyr_log_message.h"
#include "app/json/coin.h"
#include "app/requests/fee_response.h"

#include <cctype>

namespace {

const char* const kTag = "ZyrGetWalletHistoryCommandBase";

std::string sentOrReceived(const ZyrGetWalletHistoryCommandBase::HistoryData& r)
{
    return r.txType == "send" ? "Sent" : "Received";
}

Zyr::Coin coinOf(const std::string& text)
{
    Zyr::Coin c;
    c = text;
    return c;
}

}  // namespace

ZyrGetWalletHistoryCommandBase::ZyrGetWalletHistoryCommandBase(const std::string& commandName)
    : ZyrAbstractCommand(commandName)
{
}

ZyrGetWalletHistoryCommandBase::~ZyrGetWalletHistoryCommandBase() = default;

void ZyrGetWalletHistoryCommandBase::forceStopAllOperations() { ZyrAbstractCommand::forceStopAllOperations(); }

void ZyrGetWalletHistoryCommandBase::mempoolTransactionMoved(const std::string&, const std::string&, const std::string&)
{
}

void ZyrGetWalletHistoryCommandBase::mempoolTransactionFound(const std::string&, const std::string&, const std::string&)
{
}

ZyrGetWalletHistoryCommandBase::NetCommissionInfo
ZyrGetWalletHistoryCommandBase::parseNetCommissionInfo(const NetworkSpace::FeeInfoStruct& fee)
{
    NetCommissionInfo info;
    info.feeAddress = fee.netFeeAddr;
    info.feeValue = fee.netFeeCoins;
    info.feeTicker = fee.netFeeTicker;
    return info;
}

bool ZyrGetWalletHistoryCommandBase::isOrdinaryAddress(std::string_view address)
{
    int run = 0;
    for (const char ch : address) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            if (++run >= 64)
                return true;
        } else {
            run = 0;
        }
    }
    return false;
}

const std::map<std::string, ZyrGetWalletHistoryCommandBase::MemoolTypes>& ZyrGetWalletHistoryCommandBase::mempoolKinds()
{
    static const std::map<std::string, MemoolTypes> kinds = {
        {"to", To},
        {"change", Change},
        {"fee", Fee},
        {"srv_pay", SrvPay},
        {"srv_xchange", SrvXchange},
        {"srv_dex", SrvDex},
        {"srv_stake_lock", SrvStakeLock},
        {"from_emission", FromEmission},
        {"srv_stake_pos_delegate", SrvStakePosDelegate},
        {"srv_emit_delegate", SrvEmitDelegate},
        {"srv_wallet_shared", SrvWalletShared},
        {"operation", Operation},
    };
    return kinds;
}

std::string ZyrGetWalletHistoryCommandBase::serviceName(const std::string& marker)
{
    if (marker == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE")
        return " Service stake pos delegate";
    if (marker == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE")
        return "Service exchange,";
    if (marker == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY")
        return "Service pay";
    return std::string();
}

void ZyrGetWalletHistoryCommandBase::classifyHistoryEntry(HistoryEntry& e, HistoryTable& t, int recipients)
{
    using E = HistoryEntry;
    const std::string& svc = e.get(E::Service);
    const std::string& act = e.get(E::Action);
    auto put = [&e](E::Key key, const auto& v) { e.set(key, v); };
    // "value", "token", "direction" and "status" of one record.
    auto fromRecord = [&](typeHistoryData k) {
        const HistoryData& r = t.at(k);
        put(E::Value, r.coins);
        put(E::Token, r.token);
        put(E::Direction, r.direction);
        put(E::Status, sentOrReceived(r));
    };
    auto secondAmount = [&](typeHistoryData k) {
        const HistoryData& r = t.at(k);
        put(E::MValue, r.coins);
        put(E::MDirection, r.direction);
        put(E::MToken, r.token);
    };

    if (t.has(Reward)) {
        fromRecord(Reward);
        put(E::Address, "Reward");
    }
    if (t.has(StakeLock)) {
        fromRecord(StakeLock);
        put(E::Address, "Stake lock");
    }
    if (t.has(NetworkFee))
        put(E::FeeNet, t.at(NetworkFee).coins);
    if (t.has(ValidatorFee)) {
        put(E::FeeToken, t.at(ValidatorFee).token);
        put(E::Fee, t.at(ValidatorFee).coins);
    }
    if (t.has(Poll))
        put(E::Status, t.at(Poll).txType == "open" ? "Poll Create" : "Poll Vote");
    if (t.has(Emission) && t.has(StakeLock))
        secondAmount(Emission);
    if (t.has(Emission) && !t.has(StakeLock) && !t.has(Transfer)) {
        fromRecord(Emission);
        put(E::Address, "emission");
    }
    if (t.has(ServicePayment)) {
        fromRecord(ServicePayment);
        put(E::Address, serviceName(t.at(ServicePayment).address));
    }
    if (t.has(Transfer)) {
        const HistoryData& r = t.at(Transfer);
        fromRecord(Transfer);
        put(E::Address, recipients > 1 ? r.address + " (+" + std::to_string(recipients - 1) + ")" : r.address);
        if (t.has(Exchange)) {
            put(E::XValue, t.at(Exchange).coins);
            put(E::XToken, t.at(Exchange).token);
            put(E::XDirection, t.at(Exchange).direction);
            put(E::Status, "Exchange");
        }
    }
    if (t.has(NullAddress) && !t.has(Emission) && !t.has(Transfer)) {
        if (!t.has(StakeLock))
            fromRecord(NullAddress);
        else
            secondAmount(NullAddress);
        put(E::Address, "null");
    }
    if (t.has(ValidatorFee) && !t.has(StakeLock) && !t.has(Emission) && !t.has(NullAddress) && !t.has(ServicePayment) &&
        !t.has(Transfer) && !t.has(Reward) && !t.has(Poll)) {
        if (!svc.empty()) {
            put(E::Status, "Unknown");
        } else {
            put(E::Status, "Sent");
            put(E::Direction, "to");
        }
    }
    if (t.has(Exchange) && !t.has(Transfer)) {
        fromRecord(Exchange);
        put(E::Address, "SRV_XCHANGE");
    }
    if (t.has(SharedFunds)) {
        const HistoryData& s = t.at(SharedFunds);
        if (act == "take" && t.has(Transfer) && t.at(Transfer).txType == "send" && t.at(Transfer).token != s.token)
            put(E::FeeNet, t.at(Transfer).coins);
        if (s.address == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED" && act == "take") {
            put(E::Direction, "from");
            put(E::Value, s.coins);
            put(E::Status, "Received");
        } else {
            put(E::Direction, s.direction);
            put(E::Value, s.coins);
            put(E::Status, sentOrReceived(s));
        }
        put(E::Token, s.token);
        put(E::Address, "account");
    }

    if (Zyr::equalsIgnoringCase(svc, "xchange")) {
        if (t.has(ValidatorFee) && act == "close") {
            const bool exchange = e.get(E::Status) == "Exchange";
            const E::Key target = exchange ? E::XValue : E::Value;
            const std::string& token = e.get(exchange ? E::XToken : E::Token);
            if (t.at(ValidatorFee).token == token) {
                Zyr::Coin amount = coinOf(e.get(target)) - coinOf(t.at(ValidatorFee).coins);
                if (t.has(NetworkFee))
                    amount = amount - coinOf(t.at(NetworkFee).coins);
                put(target, amount.toCoinsString());
            }
        }
    } else if (Zyr::equalsIgnoringCase(svc, "poll") || Zyr::equalsIgnoringCase(svc, "voting")) {
        if (act == "voting" || act == "create" || act == "open")
            put(E::Status, "Poll Create");
        else if (act == "vote" || act == "use")
            put(E::Status, "Poll Vote");
        else
            ZyrLogMessage(ZYR_LOG_WARNING, kTag)
                << "[getHistory] There is a new conclusion, probably the information is incomplete.";
    } else if (Zyr::equalsIgnoringCase(svc, "dex")) {
        if (t.has(ValidatorFee)) {
            put(E::Fee, t.at(ValidatorFee).coins);
            put(E::FeeToken, t.at(ValidatorFee).token);
        }
        if (t.has(NetworkFee))
            put(E::FeeNet, t.at(NetworkFee).coins);
        if (t.has(DexServiceFee)) {
            put(E::ServiceFee, t.at(DexServiceFee).coins);
            put(E::ServiceFeeToken, t.at(DexServiceFee).token);
        }
        if (act == "open") {
            if (t.has(Exchange)) {
                put(E::Value, t.at(Exchange).coins);
                put(E::Token, t.at(Exchange).token);
                put(E::Direction, "to");
            }
            put(E::Status, "Order create");
            put(E::Address, "DEX");
        } else if (act == "close") {
            if (t.has(DexReceived)) {
                put(E::Value, t.at(DexReceived).coins);
                put(E::Token, t.at(DexReceived).token);
                put(E::Direction, "from");
            } else {
                put(E::Value, "0.0");
                put(E::Direction, "to");
            }
            put(E::Status, "Order cancel");
            put(E::Address, "DEX");
        } else if (act == "use") {
            if (t.has(DexReceived)) {
                put(E::Value, t.at(DexReceived).coins);
                put(E::Token, t.at(DexReceived).token);
                put(E::Direction, "from");
            }
            if (t.has(Exchange)) {
                put(E::XValue, t.at(Exchange).coins);
                put(E::XToken, t.at(Exchange).token);
                put(E::XDirection, "to");
            }
            put(E::Status, "Exchange");
            put(E::Address, "DEX");
        }
    }

    t.clear();
}

void ZyrGetWalletHistoryCommandBase::classifyHistoryEntry(ZyrJsonObject& entry, HistoryTable& table, int recipients,
                                                          ZyrJsonArray& out)
{
    // The object's texts are classified in an entry being built; only the keys the
    // classification wrote go back, so other members keep their values and kinds.
    HistoryEntry e;
    for (int k = 0; k < HistoryEntry::KeyCount; ++k) {
        const auto key = static_cast<HistoryEntry::Key>(k);
        const auto& members = entry.members();
        const auto it = members.find(HistoryEntry::keyName(key));
        if (it != members.end())
            e.set(key, it->second.toString());
    }
    e.clean();
    classifyHistoryEntry(e, table, recipients);
    for (int k = 0; k < HistoryEntry::KeyCount; ++k) {
        const auto key = static_cast<HistoryEntry::Key>(k);
        if (e.written(key))
            entry.insert(HistoryEntry::keyName(key), e.get(key));
    }
    const ZyrJsonValue hash = entry.value("tx_hash");
    if (hash.isString() && !hash.toString().empty())
        out.append(std::move(entry));
}

const std::string& ZyrGetWalletHistoryCommandBase::HistoryEntry::keyName(Key key)
{
    static const std::string names[KeyCount] = {
        "action",      "address",     "atom",      "date",        "date_to_secs",  "direction",
        "fee",         "fee_net",     "fee_token", "m_direction", "m_token",       "m_value",
        "network",     "service",     "service_fee", "service_fee_token", "status", "token",
        "tx_hash",     "tx_status",   "value",     "walletAddress", "wallet_name", "x_direction",
        "x_token",     "x_value",
    };
    return names[key];
}

const std::string& ZyrGetWalletHistoryCommandBase::HistoryEntry::get(Key key) const
{
    static const std::string empty;
    return has(key) ? m_texts[key] : empty;
}

ZyrJsonObject ZyrGetWalletHistoryCommandBase::HistoryEntry::toObject() const
{
    ZyrJsonObject o;
    for (int k = 0; k < KeyCount; ++k)
        if (has(static_cast<Key>(k)))
            o.insertInOrder(keyName(static_cast<Key>(k)), ZyrJsonValue(m_texts[k]));
    return o;
}
