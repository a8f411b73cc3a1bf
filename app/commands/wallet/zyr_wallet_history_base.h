// ZyrGetWalletHistoryCommandBase: what the history, transaction list and mempool list
// commands share. It reads the node's transaction history of one address (getHistory) and
// the address's transactions waiting in the mempool (getMempool), and turns each
// transaction into one history entry: a JSON object of texts whose keys are listed below,
// with the fees kept apart from the main amount ("fee" the validator fee, "fee_net" the
// network fee, "service_fee" the DEX service fee).
//
// Entry keys: "date", "date_to_secs", "tx_hash", "tx_status", "status", "wallet_name", "atom",
// "fee", "fee_token", "service_fee", "service_fee_token", "m_value", "m_token", "direction",
// "value", "token", "address", "m_direction", "x_direction", "x_value", "x_token", "fee_net",
// "network", "service", "action", "walletAddress".
//
// Threads: one object serves one execution on one worker thread; only the stop flag is set
// from another thread. The lookup tables are constants shared by every object. The readers
// block on one node request each and never throw.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"
#include "app/json/json_value.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace NetworkSpace {
struct FeeInfoStruct;
}

class ZyrGetWalletHistoryCommandBase : public ZyrAbstractCommand {
public:
    // The kind under which the items of one history transaction are collected (8 and 10 unused).
    enum typeHistoryData {
        StakeLock = 0,
        ValidatorFee = 1,
        NetworkFee = 2,
        Emission = 3,
        NullAddress = 4,
        ServicePayment = 5,
        Transfer = 6,
        Reward = 7,
        Exchange = 9,
        Poll = 11,
        SharedFunds = 12,
        DexReceived = 13,
        DexServiceFee = 14,
    };

    // The group words of a mempool datum.
    enum MemoolTypes {
        To = 0,
        Change = 1,
        Fee = 2,
        SrvPay = 3,
        SrvXchange = 4,
        SrvDex = 5,
        SrvStakeLock = 6,
        FromEmission = 7,
        SrvStakePosDelegate = 8,
        SrvEmitDelegate = 9,
        SrvWalletShared = 10,
        Operation = 11,
    };

    // One collected history item.
    struct HistoryData {
        std::string txType;  // "send", "recv", ...; "open" or empty in a Poll record
        std::string coins;   // coin text; after summing the sum's coin text
        std::string mivanto;
        std::string token;
        std::string direction;  // "to" for a send, "from" otherwise
        std::string address;    // counterpart address or marker text
        HistoryData() = default;
        HistoryData(std::string t, std::string c, std::string m, std::string tok, std::string d, std::string a)
            : txType(std::move(t))
            , coins(std::move(c))
            , mivanto(std::move(m))
            , token(std::move(tok))
            , direction(std::move(d))
            , address(std::move(a))
        {
        }
    };

    // At most one record per kind, for the transaction being read. Clearing keeps the
    // records' storage, so a reader that fills records through slot() allocates nothing
    // once the table has warmed up.
    class HistoryTable {
    public:
        bool has(typeHistoryData kind) const { return (m_present >> kind) & 1u; }
        const HistoryData& at(typeHistoryData kind) const { return m_records[kind]; }
        HistoryData& at(typeHistoryData kind) { return m_records[kind]; }
        void set(typeHistoryData kind, HistoryData data)
        {
            m_records[kind] = std::move(data);
            m_present |= 1u << kind;
        }
        // Marks the kind present and answers its record to be filled in; every field must be
        // assigned, since the record may hold an earlier transaction's texts.
        HistoryData& slot(typeHistoryData kind)
        {
            m_present |= 1u << kind;
            return m_records[kind];
        }
        bool isEmpty() const { return m_present == 0; }
        void clear() { m_present = 0; }

    private:
        std::array<HistoryData, 15> m_records;
        unsigned m_present = 0;
    };

    // One history entry being built: its texts by key. The keys are numbered in their byte
    // order, so the finished object is built without searching; clearing keeps the storage.
    class HistoryEntry {
    public:
        // Fee repeats the outer class's Fee on purpose: each names its own table's key.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wshadow"
#endif
        enum Key {
            Action, Address, Atom, Date, DateToSecs, Direction, Fee, FeeNet, FeeToken, MDirection, MToken, MValue,
            Network, Service, ServiceFee, ServiceFeeToken, Status, Token, TxHash, TxStatus, Value, WalletAddress,
            WalletName, XDirection, XToken, XValue, KeyCount
        };
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
        static const std::string& keyName(Key key);

        bool has(Key key) const { return (m_present >> key) & 1u; }
        // Set since the last clear() or clean().
        bool written(Key key) const { return (m_written >> key) & 1u; }
        // The key's text; empty when absent.
        const std::string& get(Key key) const;
        void set(Key key, std::string_view text) { slot(key).assign(text.data(), text.size()); }
        void set(Key key, const char* text) { slot(key).assign(text); }
        void set(Key key, const std::string& text) { slot(key).assign(text); }
        // Marks the key present and written and answers its text to be assigned in full.
        std::string& slot(Key key)
        {
            m_present |= 1u << key;
            m_written |= 1u << key;
            return m_texts[key];
        }
        void clean() { m_written = 0; }
        void clear() { m_present = m_written = 0; }
        // The entry as an object of texts (the present keys).
        ZyrJsonObject toObject() const;

    private:
        std::array<std::string, KeyCount> m_texts;
        unsigned m_present = 0;
        unsigned m_written = 0;
    };

    // Entries as read from the node, kept flat: every text is a view into the node's reply
    // (which the list keeps), into the list's own text store, or into a constant. Nothing is
    // built per entry beyond one fixed record; model objects are made only when asked for.
    // A list belongs to one thread at a time.
    class HistoryList {
    public:
        using Key = HistoryEntry::Key;

        HistoryList();
        ~HistoryList();
        HistoryList(HistoryList&&) noexcept;
        HistoryList& operator=(HistoryList&&) noexcept;
        HistoryList(const HistoryList&) = delete;
        HistoryList& operator=(const HistoryList&) = delete;

        int size() const { return static_cast<int>(m_entries.size()); }
        bool isEmpty() const { return m_entries.empty(); }
        bool has(int index, Key key) const { return (m_entries[index].present >> key) & 1u; }
        // The key's text in entry `index` (0 .. size() - 1); empty when absent.
        std::string_view text(int index, Key key) const
        {
            return has(index, key) ? m_entries[index].texts[key] : std::string_view();
        }
        // Entry `index` as an object of texts (its present keys), the same as an entry read
        // into a ZyrJsonArray.
        ZyrJsonObject object(int index) const;
        // Appends every entry to `out` as an object, in order.
        void appendTo(ZyrJsonArray& out) const;
        // True when an entry of the list has this "tx_hash"; for the empty hash, when a
        // transaction without one was read (it makes no entry).
        bool containsHash(std::string_view hash) const;

    private:
        friend class ZyrGetWalletHistoryCommandBase;
        struct Entry {
            std::array<std::string_view, HistoryEntry::KeyCount> texts;
            unsigned present = 0;
        };
        // A copy of `text` in the list's store, which never moves what it holds.
        std::string_view keep(std::string_view text);
        char* allocate(size_t size);
        // The hash index: open addressing, at most half full; a slot holds the entry's number
        // + 1 in its low half and the high half of the text's hash in its high half. Entries
        // [0, placed) are in the index.
        static size_t hashOf(std::string_view hash);
        bool findHash(std::string_view hash, size_t h) const;
        void reserveHashes(size_t entries, size_t placed);
        void placeHash(int index, size_t h);
        // Indexes the entries from `first` on (the hashes of their "tx_hash" in `keys`, in
        // order) and drops each whose hash an earlier entry has, so the first one stays.
        void indexFrom(size_t first, const std::vector<size_t>& keys);

        std::vector<Entry> m_entries;
        std::vector<std::unique_ptr<char[]>> m_blocks;
        size_t m_blockUsed = 0;
        size_t m_blockSize = 0;
        std::vector<std::shared_ptr<const void>> m_replies;  // what the views point into
        std::vector<uint64_t> m_hashSlots;
        bool m_emptyHashRead = false;
    };

    // The network fee of one network.
    struct NetCommissionInfo {
        std::string feeAddress;
        std::string feeValue = "0.0";
        std::string feeTicker;
    };

    // One item of a mempool datum group.
    struct MempoolItem {
        std::string mivanto;
        std::string coins;
        std::string token;
        std::string address;
    };

    explicit ZyrGetWalletHistoryCommandBase(const std::string& commandName);
    ~ZyrGetWalletHistoryCommandBase() override;

    void forceStopAllOperations() override;

    static NetCommissionInfo parseNetCommissionInfo(const NetworkSpace::FeeInfoStruct& fee);

    // Appends one entry per transaction of the node's history of the address that is not in
    // `seenHashes` yet (and adds its hash). Answers the node's or the request's error text
    // (nothing appended), else empty. `params`: "network", "addr" or "wallet_address",
    // optional "limit", "offset", "nodeUrl".
    std::string getHistory(const std::string& network, const std::string& walletName, const std::string& walletAddress,
                           const NetCommissionInfo& netFee, std::unordered_set<std::string>& seenHashes,
                           ZyrJsonArray& entries, const std::map<std::string, std::string>& params);
    // The same into a flat list, without building an object per entry: a transaction whose
    // hash is in `skipHashes` or already in the list is left out (`skipHashes` is not changed).
    std::string getHistory(const std::string& network, const std::string& walletName, const std::string& walletAddress,
                           const NetCommissionInfo& netFee, const std::unordered_set<std::string>& skipHashes,
                           HistoryList& entries, const std::map<std::string, std::string>& params);

    // Appends a pending entry ("status" "Pending", "tx_status" "PROCESSING") per transaction
    // datum of the chain (empty: "main") that concerns the address and whose hash is not in
    // `seenHashes`. Answers an error text (nothing appended) or empty.
    std::string getMempool(const std::string& network, const std::string& walletName, const std::string& walletAddress,
                           const std::string& chain, const NetCommissionInfo& netFee,
                           const std::unordered_set<std::string>& seenHashes, ZyrJsonArray& entries,
                           const std::map<std::string, std::string>& params);

    // Completes one history entry from its collected records, clears the table and appends
    // the entry to `out` when its "tx_hash" is not empty.
    static void classifyHistoryEntry(ZyrJsonObject& entry, HistoryTable& table, int recipients, ZyrJsonArray& out);
    // The same on an entry being built, without appending: the reader's way.
    static void classifyHistoryEntry(HistoryEntry& entry, HistoryTable& table, int recipients);

    // True when `address` holds 64 letters or digits in a row.
    static bool isOrdinaryAddress(std::string_view address);
    // Whether an item sent to `address` in `token` can be the network fee: paid to the fee
    // address in the fee's token (in any token while the fee's token is unknown: an empty
    // ticker, or one that holds "null" as the node may write it). Anything else
    // paid there, a token the user sends to that address, is a transfer like any other.
    static bool mayBeNetworkFee(const NetCommissionInfo& netFee, std::string_view address, std::string_view token);
    // Which of the items that may be the network fee (their coin texts, in the transaction's
    // order) is the fee: the only one; of several, the only one of the fee's value, else the
    // last (a composed transaction pays its recipients first and the fee after them). -1 for
    // none.
    static int networkFeeAmong(const std::vector<std::string_view>& coins, const NetCommissionInfo& netFee);
    // The mempool group words and their kinds (12 entries).
    static const std::map<std::string, MemoolTypes>& mempoolKinds();
    // The display text of a service marker; empty for an unknown one.
    static std::string serviceName(const std::string& marker);

protected:
    // Called by getMempool for every new transaction datum (sender, hash, ledger code) and for
    // every pending entry appended (wallet address, hash, network). Nothing happens here.
    virtual void mempoolTransactionMoved(const std::string& address, const std::string& txHash,
                                         const std::string& ledgerCode);
    virtual void mempoolTransactionFound(const std::string& address, const std::string& txHash,
                                         const std::string& network);
};
