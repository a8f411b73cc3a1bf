// Reading the node's transaction history of one address into history entries: each
// transaction's items are collected into the record table by their counterpart address,
// then classified. The reply is walked directly on the SDK tree the request parsed, and the
// entries keep views into it (HistoryList); objects are made from them only on request.
#include "app/commands/wallet/history_tree.h"
#include "app/commands/wallet/wallet_params.h"
#include "app/commands/wallet/zyr_wallet_history_base.h"

#include "app/core/zyr_log_message.h"
#include "app/json/coin.h"
#include "app/json/rfc2822_date.h"
#include "app/requests/zyr_requests.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <string_view>

using namespace Zyr::HistoryTree;

namespace {

const char* const kTag = "ZyrGetWalletHistoryCommandBase";

using Base = ZyrGetWalletHistoryCommandBase;
using E = Base::HistoryEntry;

// ---- classification, on the entry of texts and on the flat entry alike ----

template <class Record>
const char* sentOrReceived(const Record& r)
{
    return r.txType == "send" ? "Sent" : "Received";
}

Zyr::Coin coinOf(std::string_view text)
{
    Zyr::Coin c;
    c = std::string(text);
    return c;
}

// A text against a literal whose length the compiler knows, so the comparison is inlined.
template <size_t N>
bool is(std::string_view text, const char (&literal)[N])
{
    return text.size() == N - 1 && std::memcmp(text.data(), literal, N - 1) == 0;
}

// Completes an entry from the collected records of its transaction and clears the table.
// Entry: get(key) and set(key, text); Table: has(kind) and at(kind), whose records have the
// texts txType, coins, token, direction and address.
template <class Entry, class Table>
void classify(Entry& e, Table& t, int recipients)
{
    using Kind = Base::typeHistoryData;
    const auto svc = std::string_view(e.get(E::Service));
    const auto act = std::string_view(e.get(E::Action));
    auto put = [&e](E::Key key, const auto& v) { e.set(key, v); };
    // "value", "token", "direction" and "status" of one record.
    auto fromRecord = [&](Kind k) {
        const auto& r = t.at(k);
        put(E::Value, r.coins);
        put(E::Token, r.token);
        put(E::Direction, r.direction);
        put(E::Status, sentOrReceived(r));
    };
    auto secondAmount = [&](Kind k) {
        const auto& r = t.at(k);
        put(E::MValue, r.coins);
        put(E::MDirection, r.direction);
        put(E::MToken, r.token);
    };

    if (t.has(Base::Reward)) {
        fromRecord(Base::Reward);
        put(E::Address, "Reward");
    }
    if (t.has(Base::StakeLock)) {
        fromRecord(Base::StakeLock);
        put(E::Address, "Stake lock");
    }
    if (t.has(Base::NetworkFee))
        put(E::FeeNet, t.at(Base::NetworkFee).coins);
    if (t.has(Base::ValidatorFee)) {
        put(E::FeeToken, t.at(Base::ValidatorFee).token);
        put(E::Fee, t.at(Base::ValidatorFee).coins);
    }
    if (t.has(Base::Poll))
        put(E::Status, t.at(Base::Poll).txType == "open" ? "Poll Create" : "Poll Vote");
    if (t.has(Base::Emission) && t.has(Base::StakeLock))
        secondAmount(Base::Emission);
    if (t.has(Base::Emission) && !t.has(Base::StakeLock) && !t.has(Base::Transfer)) {
        fromRecord(Base::Emission);
        put(E::Address, "emission");
    }
    if (t.has(Base::ServicePayment)) {
        fromRecord(Base::ServicePayment);
        put(E::Address, Base::serviceName(std::string(t.at(Base::ServicePayment).address)));
    }
    if (t.has(Base::Transfer)) {
        const auto& r = t.at(Base::Transfer);
        fromRecord(Base::Transfer);
        if (recipients > 1)
            put(E::Address, std::string(r.address) + " (+" + std::to_string(recipients - 1) + ")");
        else
            put(E::Address, r.address);
        if (t.has(Base::Exchange)) {
            put(E::XValue, t.at(Base::Exchange).coins);
            put(E::XToken, t.at(Base::Exchange).token);
            put(E::XDirection, t.at(Base::Exchange).direction);
            put(E::Status, "Exchange");
        }
    }
    if (t.has(Base::NullAddress) && !t.has(Base::Emission) && !t.has(Base::Transfer)) {
        if (!t.has(Base::StakeLock))
            fromRecord(Base::NullAddress);
        else
            secondAmount(Base::NullAddress);
        put(E::Address, "null");
    }
    if (t.has(Base::ValidatorFee) && !t.has(Base::StakeLock) && !t.has(Base::Emission) && !t.has(Base::NullAddress) &&
        !t.has(Base::ServicePayment) && !t.has(Base::Transfer) && !t.has(Base::Reward) && !t.has(Base::Poll)) {
        if (!svc.empty()) {
            put(E::Status, "Unknown");
        } else {
            put(E::Status, "Sent");
            put(E::Direction, "to");
        }
    }
    if (t.has(Base::Exchange) && !t.has(Base::Transfer)) {
        fromRecord(Base::Exchange);
        put(E::Address, "SRV_XCHANGE");
    }
    if (t.has(Base::SharedFunds)) {
        const auto& s = t.at(Base::SharedFunds);
        if (act == "take" && t.has(Base::Transfer) && t.at(Base::Transfer).txType == "send" &&
            t.at(Base::Transfer).token != s.token)
            put(E::FeeNet, t.at(Base::Transfer).coins);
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
        if (t.has(Base::ValidatorFee) && act == "close") {
            const bool exchange = std::string_view(e.get(E::Status)) == "Exchange";
            const E::Key target = exchange ? E::XValue : E::Value;
            if (t.at(Base::ValidatorFee).token == std::string_view(e.get(exchange ? E::XToken : E::Token))) {
                Zyr::Coin amount = coinOf(e.get(target)) - coinOf(t.at(Base::ValidatorFee).coins);
                if (t.has(Base::NetworkFee))
                    amount = amount - coinOf(t.at(Base::NetworkFee).coins);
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
        if (t.has(Base::ValidatorFee)) {
            put(E::Fee, t.at(Base::ValidatorFee).coins);
            put(E::FeeToken, t.at(Base::ValidatorFee).token);
        }
        if (t.has(Base::NetworkFee))
            put(E::FeeNet, t.at(Base::NetworkFee).coins);
        if (t.has(Base::DexServiceFee)) {
            put(E::ServiceFee, t.at(Base::DexServiceFee).coins);
            put(E::ServiceFeeToken, t.at(Base::DexServiceFee).token);
        }
        if (act == "open") {
            if (t.has(Base::Exchange)) {
                put(E::Value, t.at(Base::Exchange).coins);
                put(E::Token, t.at(Base::Exchange).token);
                put(E::Direction, "to");
            }
            put(E::Status, "Order create");
            put(E::Address, "DEX");
        } else if (act == "close") {
            if (t.has(Base::DexReceived)) {
                put(E::Value, t.at(Base::DexReceived).coins);
                put(E::Token, t.at(Base::DexReceived).token);
                put(E::Direction, "from");
            } else {
                put(E::Value, "0.0");
                put(E::Direction, "to");
            }
            put(E::Status, "Order cancel");
            put(E::Address, "DEX");
        } else if (act == "use") {
            if (t.has(Base::DexReceived)) {
                put(E::Value, t.at(Base::DexReceived).coins);
                put(E::Token, t.at(Base::DexReceived).token);
                put(E::Direction, "from");
            }
            if (t.has(Base::Exchange)) {
                put(E::XValue, t.at(Base::Exchange).coins);
                put(E::XToken, t.at(Base::Exchange).token);
                put(E::XDirection, "to");
            }
            put(E::Status, "Exchange");
            put(E::Address, "DEX");
        }
    }
    // A transaction whose items say nothing of its kind (none of them is one of the kinds
    // above) is still the address's: listed as "Unknown" rather than left out, which every
    // reader of the history does with an entry that has no status.
    if (std::string_view(e.get(E::Status)).empty())
        put(E::Status, "Unknown");

    t.clear();
}

// ---- the reader's flat forms ----

// One collected item as views: into the reply, into the list's store (sums, decoded texts)
// or into constants; all of them outlive the transaction.
struct Record {
    std::string_view txType, coins, token, direction, address;
};

// At most one record per kind, for the transaction being read.
class RecordTable {
public:
    bool has(Base::typeHistoryData kind) const { return (m_present >> kind) & 1u; }
    const Record& at(Base::typeHistoryData kind) const { return m_records[kind]; }
    Record& at(Base::typeHistoryData kind) { return m_records[kind]; }
    void set(Base::typeHistoryData kind, const Record& record)
    {
        m_records[kind] = record;
        m_present |= 1u << kind;
    }
    void clear() { m_present = 0; }

private:
    std::array<Record, 15> m_records{};
    unsigned m_present = 0;
};

// The entry being built, as views; a computed text goes into the list's store.
class FlatEntry {
public:
    FlatEntry(std::array<std::string_view, E::KeyCount>& texts, unsigned& present,
              std::string_view (*keep)(void*, std::string_view), void* store)
        : m_texts(texts)
        , m_present(present)
        , m_keep(keep)
        , m_store(store)
    {
    }
    std::string_view get(E::Key key) const { return (m_present >> key) & 1u ? m_texts[key] : std::string_view(); }
    void set(E::Key key, std::string_view text)
    {
        m_texts[key] = text;
        m_present |= 1u << key;
    }
    void set(E::Key key, const char* text) { set(key, std::string_view(text)); }
    void set(E::Key key, const std::string& computed) { set(key, m_keep(m_store, computed)); }

private:
    std::array<std::string_view, E::KeyCount>& m_texts;
    unsigned& m_present;
    std::string_view (*m_keep)(void*, std::string_view);
    void* m_store;
};

// Local calendar dates ("yyyy-MM-dd") of moments, written by hand. The zone's offset is
// looked up once per hour of UTC time and used for the whole hour only when both ends of the
// hour have the same offset and the plain arithmetic gives the system's own local time there;
// any other moment takes the general conversion.
class LocalDates {
public:
    // Writes the date into out[0..9]; false when the moment needs the general conversion.
    bool write(long long t, char* out)
    {
        const long long hour = floorDiv(t, 3600);
        if (hour != m_hour) {
            m_hour = hour;
            long first = 0, last = 0;
            m_uniform = agrees(hour * 3600, first) && agrees(hour * 3600 + 3599, last) && first == last;
            m_offset = first;
        }
        if (!m_uniform)
            return false;
        long long y;
        unsigned m, d;
        civil(floorDiv(t + m_offset, 86400), y, m, d);
        if (y < 0 || y > 9999)
            return false;
        digits(out, y, 4);
        out[4] = '-';
        digits(out + 5, m, 2);
        out[7] = '-';
        digits(out + 8, d, 2);
        return true;
    }

private:
    static long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

    // The civil date of a count of days since 1970-01-01 (proleptic Gregorian).
    static void civil(long long days, long long& y, unsigned& m, unsigned& d)
    {
        days += 719468;
        const long long era = (days >= 0 ? days : days - 146096) / 146097;
        const unsigned doe = static_cast<unsigned>(days - era * 146097);
        const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const unsigned mp = (5 * doy + 2) / 153;
        d = doy - (153 * mp + 2) / 5 + 1;
        m = mp < 10 ? mp + 3 : mp - 9;
        y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
    }

    static void digits(char* out, long long v, int width)
    {
        for (int i = width - 1; i >= 0; --i, v /= 10)
            out[i] = static_cast<char>('0' + v % 10);
    }

    // The offset at moment t, when the offset arithmetic reproduces the system's local time.
    static bool agrees(long long t, long& offset)
    {
        const std::time_t tt = static_cast<std::time_t>(t);
        std::tm local{};
        if (!localtime_r(&tt, &local))
            return false;
        offset = local.tm_gmtoff;
        const long long shifted = t + offset;
        const long long days = floorDiv(shifted, 86400);
        const long long secs = shifted - days * 86400;
        long long y;
        unsigned m, d;
        civil(days, y, m, d);
        return y == local.tm_year + 1900LL && m == static_cast<unsigned>(local.tm_mon + 1) &&
               d == static_cast<unsigned>(local.tm_mday) &&
               secs == local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
    }

    long long m_hour = LLONG_MIN;
    long m_offset = 0;
    bool m_uniform = false;
};

// One item of a transaction.
struct ItemView {
    std::string_view txType, coins, token, address;
    bool send = false;
};

Record recordOf(const ItemView& it)
{
    return Record{it.txType, it.coins, it.token, it.send ? "to" : "from", it.address};
}

struct TransactionContext {
    std::string_view service;
    std::string_view action;
    const std::string& walletAddress;
    const Base::NetCommissionInfo& netFee;
};

class Collector {
public:
    explicit Collector(Base::HistoryList& list, std::string_view (*keep)(void*, std::string_view))
        : m_list(list)
        , m_keep(keep)
    {
    }

    void collect(RecordTable& t, const ItemView& it, const TransactionContext& tx)
    {
        const std::string_view a = it.address;
        if (a == "reward collecting") {
            keepFirst(t, Base::Reward, it);
        } else if (a == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE") {
            sum(t, Base::ValidatorFee, it);
            if (!t.has(Base::Poll)) {
                if (tx.action == "use")
                    t.set(Base::Poll, Record{});
                else if ((tx.action == "open" || tx.action == "create" || tx.action == "voting") &&
                         (Zyr::equalsIgnoringCase(tx.service, "poll") || Zyr::equalsIgnoringCase(tx.service, "voting")))
                    t.set(Base::Poll, Record{"open", "", "", "", ""});
            }
        } else if (a == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE") {
            keepFirst(t, Base::Exchange, it);
        } else if (a == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX" || a == "DEX order (create)" ||
                   a == "DEX order (cancel)" || endsWith(a, "(DEX)")) {
            sum(t, it.txType == "recv" ? Base::DexReceived : Base::Exchange, it);
        } else if (a == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK") {
            keepFirst(t, Base::StakeLock, it);
        } else if (a == "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED") {
            keepFirst(t, Base::SharedFunds, it);
        } else if (Base::isOrdinaryAddress(a)) {
            // Read in their order once every item is: which of them is the network fee can
            // only be told then (finish).
            m_paid.push_back({it, it.send && Base::mayBeNetworkFee(tx.netFee, a, it.token)});
        } else if (a == "null") {
            keepFirst(t, Base::NullAddress, it);
        } else if (a == "emission") {
            keepFirst(t, Base::Emission, it);
        } else if (!Base::serviceName(std::string(a)).empty()) {
            keepFirst(t, Base::ServicePayment, it);
        }
    }

    // The items of ordinary addresses, in their order: the network fee among those paid to the
    // fee address in the fee's token, and the others (a transfer the user made to that address
    // included) as recipients.
    void finish(RecordTable& t, int& recipients, const TransactionContext& tx)
    {
        m_feeCoins.clear();
        for (const Paid& p : m_paid)
            if (p.mayBeFee)
                m_feeCoins.push_back(p.item.coins);
        const int fee = Base::networkFeeAmong(m_feeCoins, tx.netFee);
        int candidate = 0;
        for (const Paid& p : m_paid) {
            if (p.mayBeFee && candidate++ == fee)
                t.set(Base::NetworkFee, recordOf(p.item));
            else
                collectPaid(t, recipients, p.item, tx);
        }
        m_paid.clear();
    }

private:
    // An item of an ordinary address that is not the network fee.
    void collectPaid(RecordTable& t, int& recipients, const ItemView& it, const TransactionContext& tx)
    {
        const std::string_view a = it.address;
        if (tx.service == "dex" && it.txType == "send" && a != tx.walletAddress) {
            if (!t.has(Base::DexServiceFee))
                t.set(Base::DexServiceFee, recordOf(it));
            else if (t.at(Base::DexServiceFee).token == it.token)
                addCoins(t.at(Base::DexServiceFee), it.coins);
        } else if (!t.has(Base::Transfer)) {
            t.set(Base::Transfer, recordOf(it));
            recipients = 1;
        } else {
            Record& r = t.at(Base::Transfer);
            if (it.txType == "send" && r.txType == "send" && it.token == r.token) {
                addCoins(r, it.coins);
                r.address = it.address;
                ++recipients;
            }
        }
    }

    static bool endsWith(std::string_view s, std::string_view suffix)
    {
        return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
    static void keepFirst(RecordTable& t, Base::typeHistoryData kind, const ItemView& item)
    {
        if (!t.has(kind))
            t.set(kind, recordOf(item));
    }
    void sum(RecordTable& t, Base::typeHistoryData kind, const ItemView& item)
    {
        if (!t.has(kind))
            t.set(kind, recordOf(item));
        else
            addCoins(t.at(kind), item.coins);
    }
    void addCoins(Record& r, std::string_view coins)
    {
        r.coins = m_keep(&m_list, Zyr::addCoinTexts(std::string(r.coins), std::string(coins)));
    }

    Base::HistoryList& m_list;
    std::string_view (*m_keep)(void*, std::string_view);
    struct Paid {
        ItemView item;
        bool mayBeFee;
    };
    std::vector<Paid> m_paid;  // of the transaction being read
    std::vector<std::string_view> m_feeCoins;
};

}  // namespace

// ---- the list ----

ZyrGetWalletHistoryCommandBase::HistoryList::HistoryList() = default;
ZyrGetWalletHistoryCommandBase::HistoryList::~HistoryList() = default;
ZyrGetWalletHistoryCommandBase::HistoryList::HistoryList(HistoryList&&) noexcept = default;
ZyrGetWalletHistoryCommandBase::HistoryList&
ZyrGetWalletHistoryCommandBase::HistoryList::operator=(HistoryList&&) noexcept = default;

char* ZyrGetWalletHistoryCommandBase::HistoryList::allocate(size_t size)
{
    if (m_blocks.empty() || m_blockSize - m_blockUsed < size) {
        m_blockSize = std::max<size_t>(size, 64 * 1024);
        m_blocks.push_back(std::make_unique<char[]>(m_blockSize));
        m_blockUsed = 0;
    }
    char* p = m_blocks.back().get() + m_blockUsed;
    m_blockUsed += size;
    return p;
}

std::string_view ZyrGetWalletHistoryCommandBase::HistoryList::keep(std::string_view text)
{
    if (text.empty())
        return std::string_view();
    char* p = allocate(text.size());
    std::memcpy(p, text.data(), text.size());
    return std::string_view(p, text.size());
}

ZyrJsonObject ZyrGetWalletHistoryCommandBase::HistoryList::object(int index) const
{
    const Entry& e = m_entries[index];
    ZyrJsonObject o;
    for (int k = 0; k < HistoryEntry::KeyCount; ++k)
        if ((e.present >> k) & 1u)
            o.insertInOrder(HistoryEntry::keyName(static_cast<Key>(k)), ZyrJsonValue(std::string(e.texts[k])));
    return o;
}

void ZyrGetWalletHistoryCommandBase::HistoryList::appendTo(ZyrJsonArray& out) const
{
    for (int i = 0; i < size(); ++i)
        out.append(object(i));
}

bool ZyrGetWalletHistoryCommandBase::HistoryList::containsHash(std::string_view hash) const
{
    if (hash.empty())
        return m_emptyHashRead;
    return findHash(hash, hashOf(hash));
}

size_t ZyrGetWalletHistoryCommandBase::HistoryList::hashOf(std::string_view hash)
{
    return std::hash<std::string_view>()(hash);
}

bool ZyrGetWalletHistoryCommandBase::HistoryList::findHash(std::string_view hash, size_t h) const
{
    if (m_hashSlots.empty())
        return false;
    const uint64_t tag = static_cast<uint64_t>(h >> 32) << 32;
    const size_t mask = m_hashSlots.size() - 1;
    for (size_t slot = h & mask;; slot = (slot + 1) & mask) {
        const uint64_t held = m_hashSlots[slot];
        if (!held)
            return false;
        if ((held & 0xFFFFFFFF00000000ull) == tag &&
            m_entries[(held & 0xFFFFFFFFu) - 1].texts[HistoryEntry::TxHash] == hash)
            return true;
    }
}

void ZyrGetWalletHistoryCommandBase::HistoryList::reserveHashes(size_t entries, size_t placed)
{
    size_t capacity = 16;
    while (capacity < 2 * entries)
        capacity *= 2;
    if (capacity <= m_hashSlots.size())
        return;
    m_hashSlots.assign(capacity, 0);
    for (size_t i = 0; i < placed; ++i)
        placeHash(static_cast<int>(i), hashOf(m_entries[i].texts[HistoryEntry::TxHash]));
}

void ZyrGetWalletHistoryCommandBase::HistoryList::placeHash(int index, size_t h)
{
    const size_t mask = m_hashSlots.size() - 1;
    size_t slot = h & mask;
    while (m_hashSlots[slot])
        slot = (slot + 1) & mask;
    m_hashSlots[slot] = (static_cast<uint64_t>(h >> 32) << 32) | (static_cast<uint64_t>(index) + 1);
}

void ZyrGetWalletHistoryCommandBase::HistoryList::indexFrom(size_t first, const std::vector<size_t>& keys)
{
    reserveHashes(m_entries.size(), first);
    // The slots are spread over a table far larger than the caches: each one is asked for a
    // few entries ahead of its turn.
    constexpr size_t ahead = 8;
    const size_t mask = m_hashSlots.size() - 1;
    const size_t count = m_entries.size() - first;
    size_t kept = first;
    for (size_t i = 0; i < count; ++i) {
        if (i + ahead < count)
            __builtin_prefetch(&m_hashSlots[keys[i + ahead] & mask]);
        const size_t at = first + i;
        if (findHash(m_entries[at].texts[HistoryEntry::TxHash], keys[i]))
            continue;
        if (kept != at)
            m_entries[kept] = m_entries[at];
        placeHash(static_cast<int>(kept), keys[i]);
        ++kept;
    }
    m_entries.resize(kept);
}

// ---- classification of an entry of texts ----

void ZyrGetWalletHistoryCommandBase::classifyHistoryEntry(HistoryEntry& e, HistoryTable& t, int recipients)
{
    classify(e, t, recipients);
}

// ---- reading ----

std::string ZyrGetWalletHistoryCommandBase::getHistory(const std::string& network, const std::string& walletName,
                                                       const std::string& walletAddress,
                                                       const NetCommissionInfo& netFee,
                                                       std::unordered_set<std::string>& seenHashes,
                                                       ZyrJsonArray& entries,
                                                       const std::map<std::string, std::string>& params)
{
    HistoryList list;
    std::string error = getHistory(network, walletName, walletAddress, netFee, seenHashes, list, params);
    if (!error.empty())
        return error;
    for (int i = 0; i < list.size(); ++i)
        seenHashes.emplace(list.text(i, HistoryEntry::TxHash));
    if (list.containsHash(std::string_view()))
        seenHashes.emplace();
    list.appendTo(entries);
    return error;
}

std::string ZyrGetWalletHistoryCommandBase::getHistory(const std::string& network, const std::string& walletName,
                                                       const std::string& walletAddress,
                                                       const NetCommissionInfo& netFee,
                                                       const std::unordered_set<std::string>& skipHashes,
                                                       HistoryList& entries,
                                                       const std::map<std::string, std::string>& params)
{
    const auto started = std::chrono::steady_clock::now();
    ZyrTxHistoryRequest request(operationContext());
    auto reply = std::make_shared<Zyr::ZyrJsonResult>(request.requestToNode(params));
    const auto [result, error] =
        ZyrRequestBase::getJsonResult(reply->tree(), "ZyrGetWalletHistoryCommandBase get history");
    if (!error.empty())
        return error;

    // The list is the first element of the result array.
    Cursor list{};
    bool haveList = false;
    Cursor root{};
    if (cursorOf(result.get(), root))
        forEachElement(root, [&](const Cursor& first) {
            if (!haveList && isArray(first))
                list = freshCursor(first);
            haveList = true;
        });
    haveList = haveList && isArray(list);
    const long long elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "[getHistory] The history request for the  " + network + " network took " +
                                              std::to_string(elapsed) + " milliseconds";
    if (!haveList)
        return std::string();

    // The entries' texts point into the reply from here on.
    entries.m_replies.push_back(reply);
    const size_t listLength = zyr_json_iterator_array_length(&list);
    const size_t firstNew = entries.m_entries.size();
    entries.m_entries.reserve(firstNew + listLength);
    // The hashes of the new entries' "tx_hash" texts, taken while each is read. The entries are
    // checked against the list, and repeats among them dropped, once all are read
    // (HistoryList::indexFrom): one probe of the index at a time stalls on memory, a run of
    // them does not.
    std::vector<size_t> keys;
    keys.reserve(listLength);
    auto keep = [](void* store, std::string_view text) { return static_cast<HistoryList*>(store)->keep(text); };
    // A string value as a view: into the reply when it holds no escape, else into the decoded
    // copy the reply's document keeps. Empty for any other kind.
    auto view = [](const Cursor& c) -> std::string_view {
        const char* str = nullptr;
        size_t len = 0;
        if (!zyr_json_iterator_read_string(&c, &str, &len))  // false for any other kind
            return {};
        return std::string_view(str, len);
    };
    const std::string_view networkText = entries.keep(network);
    const std::string_view walletNameText = entries.keep(walletName);
    const std::string_view walletAddressText = entries.keep(walletAddress);
    const std::string_view tickerText = entries.keep(netFee.feeTicker);

    // Every element is read, short lists included: the paging records ("address", "limit")
    // are told apart by their keys, not by the length of the list. The table is reused from
    // one transaction to the next.
    RecordTable table;
    Collector collector(entries, keep);
    LocalDates dates;
    std::string hashText;
    forEachElement(list, [&](const Cursor& rec) {
        if (!isObject(rec))
            return;
        bool paging = false, hasStatus = false, hasData = false;
        std::string_view status, hash, created, atom, service, action;
        uint64_t dataAt = 0;
        forEachMember(rec, [&](std::string_view key, const Cursor& v) {
            if (is(key, "address") || is(key, "limit"))
                paging = true;
            else if (is(key, "status")) {
                hasStatus = true;
                status = view(v);
            } else if (is(key, "hash"))
                hash = view(v);
            else if (is(key, "tx_created"))
                created = view(v);
            else if (is(key, "atom_hash"))
                atom = view(v);
            else if (is(key, "service"))
                service = view(v);
            else if (is(key, "action"))
                action = view(v);
            else if (is(key, "data")) {
                hasData = true;
                dataAt = zyr_json_iterator_get_position(&v);
            }
        });
        if (paging || (hasStatus && status == "empty"))
            return;
        // A transaction without a hash is classified once and makes no entry.
        if (hash.empty() && entries.m_emptyHashRead)
            return;
        if (!skipHashes.empty() && skipHashes.count(hashText.assign(hash)))
            return;
        if (hash.empty())
            entries.m_emptyHashRead = true;

        HistoryList::Entry& built = entries.m_entries.emplace_back();
        FlatEntry entry(built.texts, built.present, keep, &entries);
        long long epoch = 0;
        if (Zyr::parseRfc2822(created, epoch)) {
            char* day = entries.allocate(10);
            entry.set(E::Date,
                      dates.write(epoch, day) ? std::string_view(day, 10) : entries.keep(Zyr::localDateOf(epoch)));
            char seconds[24];
            const auto written = std::to_chars(seconds, seconds + sizeof seconds, epoch);
            entry.set(E::DateToSecs, entries.keep(std::string_view(seconds, written.ptr - seconds)));
        } else {
            entry.set(E::Date, "");
            entry.set(E::DateToSecs, "");
        }
        entry.set(E::TxStatus, status);
        entry.set(E::TxHash, hash);
        entry.set(E::Atom, atom);
        entry.set(E::Network, networkText);
        entry.set(E::WalletName, walletNameText);
        entry.set(E::Value, "0.0");
        entry.set(E::Token, tickerText);
        entry.set(E::FeeToken, tickerText);
        entry.set(E::Fee, "0.0");
        entry.set(E::FeeNet, "0.0");
        entry.set(E::ServiceFee, "0.0");
        entry.set(E::ServiceFeeToken, tickerText);
        entry.set(E::MValue, "0.0");
        entry.set(E::WalletAddress, walletAddressText);
        entry.set(E::Service, service);
        entry.set(E::Action, action);

        table.clear();
        int recipients = 0;
        const TransactionContext tx{service, action, walletAddress, netFee};
        if (hasData)
            forEachElement(cursorAt(rec, dataAt), [&](const Cursor& it) {
                if (!isObject(it))
                    return;
                // The amounts in mivanto are not read: no entry shows them.
                std::string_view txType, sendCoins, recvCoins, token, destination, source;
                forEachMember(it, [&](std::string_view key, const Cursor& v) {
                    if (is(key, "tx_type"))
                        txType = view(v);
                    else if (is(key, "send_coins"))
                        sendCoins = view(v);
                    else if (is(key, "recv_coins"))
                        recvCoins = view(v);
                    else if (is(key, "token"))
                        token = view(v);
                    else if (is(key, "destination_address"))
                        destination = view(v);
                    else if (is(key, "source_address"))
                        source = view(v);
                });
                ItemView item;
                item.send = txType == "send";
                item.txType = txType;
                item.coins = item.send ? sendCoins : recvCoins;
                item.token = token;
                item.address = item.send ? destination : source;
                collector.collect(table, item, tx);
            });
        collector.finish(table, recipients, tx);
        classify(entry, table, recipients);
        if (hash.empty())
            entries.m_entries.pop_back();
        else
            keys.push_back(HistoryList::hashOf(hash));
    });
    entries.indexFrom(firstNew, keys);
    return std::string();
}
