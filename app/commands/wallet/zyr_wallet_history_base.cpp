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

bool ZyrGetWalletHistoryCommandBase::HistoryTable::isEmpty() const
{
    for (const auto& r : m_records)
        if (r)
            return false;
    return true;
}

void ZyrGetWalletHistoryCommandBase::HistoryTable::clear()
{
    for (auto& r : m_records)
        r.reset();
}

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

bool ZyrGetWalletHistoryCommandBase::isOrdinaryAddress(const std::string& address)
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

void ZyrGetWalletHistoryCommandBase::classifyHistoryEntry(ZyrJsonObject& e, HistoryTable& t, int recipients,
                                                          ZyrJsonArray& out)
{
    const std::string svc = e.value("service").toString();
    const std::string act = e.value("action").toString();
    auto put = [&e](const char* key, const std::string& v) { e.insert(key, v); };
    // "value", "token", "direction" and "status" of one record.
    auto fromRecord = [&](typeHistoryData k) {
        const HistoryData& r = t.at(k);
        put("value", r.coins);
        put("token", r.token);
        put("direction", r.direction);
        put("status", sentOrReceived(r));
    };
    auto secondAmount = [&](typeHistoryData k) {
        const HistoryData& r = t.at(k);
        put("m_value", r.coins);
        put("m_direction", r.direction);
        put("m_token", r.token);
    };

    if (t.has(Reward)) {
        fromRecord(Reward);
        put("address", "Reward");
    }
    if (t.has(StakeLock)) {
        fromRecord(StakeLock);
        put("address", "Stake lock");
    }
    if (t.has(NetworkFee))
        put("fee_net", t.at(NetworkFee).coins);
    if (t.has(ValidatorFee)) {
        put("fee_token", t.at(ValidatorFee).token);
        put("fee", t.at(ValidatorFee).coins);
    }
    if (t.has(Poll))
        put("status", t.at(Poll).txType == "open" ? "Poll Create" : "Poll Vote");
    if (t.has(Emission) && t.has(StakeLock))
        secondAmount(Emission);
    if (t.has(Emission) && !t.has(StakeLock) && !t.has(Transfer)) {
        fromRecord(Emission);
        put("address", "emission");
    }
    if (t.has(ServicePayment)) {
        fromRecord(ServicePayment);
        put("address", serviceName(t.at(ServicePayment).address));
    }
    if (t.has(Transfer)) {
        const HistoryData& r = t.at(Transfer);
        fromRecord(Transfer);
        put("address", recipients > 1 ? r.address + " (+" + std::to_string(recipients - 1) + ")" : r.address);
        if (t.has(Exchange)) {
            put("x_value", t.at(Exchange).coins);
            put("x_token", t.at(Exchange).token);
            put("x_direction", t.at(Exchange).direction);
            put("status", "Exchange");
        }
    }
    if (t.has(NullAddress) && !t.has(Emission) && !t.has(Transfer)) {
        if (!t.has(StakeLock))
            fromRecord(NullAddress);
        else
            secondAmount(NullAddress);
        put("address", "null");
    }
    if (t.has(ValidatorFee) && !t.has(StakeLock) && !t.has(Emission) && !t.has(NullAddress) && !t.has(ServicePayment) &&
        !t.has(Transfer) && !t.has(Reward) && !t.has(Poll)) {
        if (!svc.empty()) {
            put("status", "Unknown");
        } else {
            put("status", "Sent");
            put("direction", "to");
        }
    }
    if (t.has(Exchange) && !t.has(Transfer)) {
        fromRecord(Exchange);
        put("address", "SRV_XCHANGE");
    }
    if (t.has(SharedFunds)) {
        const HistoryData& s = t.at(SharedFunds);
        if (act == "take" && t.has(Transfer) && t.at(Transfer).txType == "send" && t.at(Transfer).token != s.token)
            put("fee_net", t.at(Transfer).coins);
        if (s.address == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED" && act == "take") {
            put("direction", "from");
            put("value", s.coins);
            put("status", "Received");
        } else {
            put("direction", s.direction);
            put("value", s.coins);
            put("status", sentOrReceived(s));
        }
        put("token", s.token);
        put("address", "account");
    }

    if (Zyr::equalsIgnoringCase(svc, "xchange")) {
        if (t.has(ValidatorFee) && act == "close") {
            const bool exchange = e.value("status").toString() == "Exchange";
            const char* target = exchange ? "x_value" : "value";
            const std::string token = e.value(exchange ? "x_token" : "token").toString();
            if (t.at(ValidatorFee).token == token) {
                Zyr::Coin amount = coinOf(e.value(target).toString()) - coinOf(t.at(ValidatorFee).coins);
                if (t.has(NetworkFee))
                    amount = amount - coinOf(t.at(NetworkFee).coins);
                put(target, amount.toCoinsString());
            }
        }
    } else if (Zyr::equalsIgnoringCase(svc, "poll") || Zyr::equalsIgnoringCase(svc, "voting")) {
        if (act == "voting" || act == "create" || act == "open")
            put("status", "Poll Create");
        else if (act == "vote" || act == "use")
            put("status", "Poll Vote");
        else
            ZyrLogMessage(ZYR_LOG_WARNING, kTag)
                << "[getHistory] There is a new conclusion, probably the information is incomplete.";
    } else if (Zyr::equalsIgnoringCase(svc, "dex")) {
        if (t.has(ValidatorFee)) {
            put("fee", t.at(ValidatorFee).coins);
            put("fee_token", t.at(ValidatorFee).token);
        }
        if (t.has(NetworkFee))
            put("fee_net", t.at(NetworkFee).coins);
        if (t.has(DexServiceFee)) {
            put("service_fee", t.at(DexServiceFee).coins);
            put("service_fee_token", t.at(DexServiceFee).token);
        }
        if (act == "open") {
            if (t.has(Exchange)) {
                put("value", t.at(Exchange).coins);
                put("token", t.at(Exchange).token);
                put("direction", "to");
            }
            put("status", "Order create");
            put("address", "DEX");
        } else if (act == "close") {
            if (t.has(DexReceived)) {
                put("value", t.at(DexReceived).coins);
                put("token", t.at(DexReceived).token);
                put("direction", "from");
            } else {
                put("value", "0.0");
                put("direction", "to");
            }
            put("status", "Order cancel");
            put("address", "DEX");
        } else if (act == "use") {
            if (t.has(DexReceived)) {
                put("value", t.at(DexReceived).coins);
                put("token", t.at(DexReceived).token);
                put("direction", "from");
            }
            if (t.has(Exchange)) {
                put("x_value", t.at(Exchange).coins);
                put("x_token", t.at(Exchange).token);
                put("x_direction", "to");
            }
            put("status", "Exchange");
            put("address", "DEX");
        }
    }

    t.clear();
    const ZyrJsonValue hash = e.value("tx_hash");
    if (hash.isString() && !hash.toString().empty())
        out.append(std::move(e));
}
