// The history command base: lookup tables, the network fee record, and the classification
// of an entry given as an object (the classification itself is beside the reader, in
// zyr_wallet_history_reading.cpp).
#include "app/commands/wallet/zyr_wallet_history_base.h"

#include "app/json/coin.h"
#include "app/requests/fee_response.h"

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

bool ZyrGetWalletHistoryCommandBase::mayBeNetworkFee(const NetCommissionInfo& netFee, std::string_view address,
                                                     std::string_view token)
{
    // A ticker the node left out (empty) or wrote as "null" tells no token: any may be the fee.
    const bool tokenKnown = !netFee.feeTicker.empty() && netFee.feeTicker.find("null") == std::string::npos;
    return !netFee.feeAddress.empty() && address == netFee.feeAddress && (!tokenKnown || token == netFee.feeTicker);
}

int ZyrGetWalletHistoryCommandBase::networkFeeAmong(const std::vector<std::string_view>& coins,
                                                    const NetCommissionInfo& netFee)
{
    if (coins.size() <= 1)
        return coins.empty() ? -1 : 0;
    Zyr::Coin value;
    value = netFee.feeValue;
    int match = -1;
    if (value != Zyr::Coin())
        for (size_t i = 0; i < coins.size(); ++i) {
            Zyr::Coin c;
            c = std::string(coins[i]);
            if (c == value) {
                if (match >= 0) {
                    match = -1;
                    break;
                }
                match = static_cast<int>(i);
            }
        }
    return match >= 0 ? match : static_cast<int>(coins.size()) - 1;
}

bool ZyrGetWalletHistoryCommandBase::isOrdinaryAddress(std::string_view address)
{
    static constexpr std::array<bool, 256> kAlnum = [] {
        std::array<bool, 256> t{};
        for (int c = '0'; c <= '9'; ++c)
            t[c] = true;
        for (int c = 'a'; c <= 'z'; ++c)
            t[c] = true;
        for (int c = 'A'; c <= 'Z'; ++c)
            t[c] = true;
        return t;
    }();
    if (address.size() < 64)
        return false;
    // Most addresses are such a run from their first byte: checked without branching.
    bool leading = true;
    for (size_t i = 0; i < 64; ++i)
        leading &= kAlnum[static_cast<unsigned char>(address[i])];
    if (leading)
        return true;
    int run = 0;
    for (const char ch : address) {
        if (!kAlnum[static_cast<unsigned char>(ch)])
            run = 0;
        else if (++run >= 64)
            return true;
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
