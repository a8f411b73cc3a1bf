// Reading the node's transaction history into classified entries, against the fake node,
// and the classification of collected records on its own.
#include "app/commands/wallet/zyr_wallet_history_base.h"
#include "app/json/rfc2822_date.h"
#include "app/requests/fee_response.h"
#include "tests/app/commands/log_capture.h"
#include "tests/fakenode/fakenode_client.h"

#include <QJsonDocument>

#include <cstdlib>
#include <ctime>

namespace {

using Base = ZyrGetWalletHistoryCommandBase;

const std::string kWallet = std::string(64, 'W');
const std::string kFeeAddr = std::string(64, 'F');
const std::string kBob = std::string(64, 'B');
const std::string kCarol = std::string(64, 'C');
const std::string kDave = std::string(64, 'D');

QJsonObject item(const char* type, const std::string& coins, const char* token, const std::string& address)
{
    const bool send = std::string(type) == "send";
    return QJsonObject{{"tx_type", type},
                       {send ? "send_coins" : "recv_coins", QString::fromStdString(coins)},
                       {send ? "send_mivanto" : "recv_mivanto", "1"},
                       {"token", token},
                       {send ? "destination_address" : "source_address", QString::fromStdString(address)}};
}

QJsonObject tx(const char* hash, const QJsonArray& data, const char* service = "", const char* action = "")
{
    QJsonObject t{{"hash", hash},          {"status", "ACCEPTED"},
                  {"atom_hash", "0xATOM"}, {"tx_created", "Tue, 16 Dec 2025 10:20:30 +0300"},
                  {"data", data},          {"action", action}};
    if (*service)
        t.insert("service", service);
    return t;
}

// The result array whose only element is `list`. QJsonArray{list} would be a copy of `list`
// to Clang 14 (a braced list of one element of the class itself), a nested array to GCC.
QJsonArray s_nested(const QJsonArray& list)
{
    return QJsonArray{QJsonValue(list)};
}

class WalletHistory : public ZyrFakeNodeSuite {
protected:
    void SetUp() override { s_node->clear(); }

    // Serves `list` as the history reply (the list is the result's first element) and reads it.
    std::string read(const QJsonArray& list, ZyrJsonArray& out, std::unordered_set<std::string>& seen,
                     const std::string& feeValue = "0.0", const std::string& feeTicker = "ZORB")
    {
        s_node->setFixture(QStringLiteral("tx_history"), QJsonObject{{"result", s_nested(list)}});
        Base command("ZyrGetWalletHistoryCommand");
        Base::NetCommissionInfo fee;
        fee.feeAddress = kFeeAddr;
        fee.feeTicker = feeTicker;
        fee.feeValue = feeValue;
        return command.getHistory("Dunmoor", "alice", kWallet, fee, seen, out,
                                  {{"network", "Dunmoor"}, {"addr", kWallet}, {"nodeUrl", s_node->url()}});
    }
    ZyrJsonArray read(const QJsonArray& list)
    {
        ZyrJsonArray out;
        std::unordered_set<std::string> seen;
        EXPECT_EQ(read(list, out, seen), "");
        return out;
    }
};

std::string at(const ZyrJsonArray& a, int i, const char* key) { return a.at(i).toObject().value(key).toString(); }

}  // namespace

TEST_F(WalletHistory, PlainSendSplitsTheFees)
{
    const ZyrJsonArray out =
        read({tx("0x1",
                 {item("send", "1.5", "ZORB", kBob), item("send", "0.05", "ZORB", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE"),
                  item("send", "0.002", "ZORB", kFeeAddr), item("recv", "7.0", "ZORB", kWallet)}),
              QJsonObject{{"limit", 10}}, QJsonObject{{"address", "x"}}});
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(at(out, 0, "status"), "Sent");
    EXPECT_EQ(at(out, 0, "value"), "1.5");
    EXPECT_EQ(at(out, 0, "token"), "ZORB");
    EXPECT_EQ(at(out, 0, "direction"), "to");
    EXPECT_EQ(at(out, 0, "address"), kBob);
    EXPECT_EQ(at(out, 0, "fee"), "0.05");
    EXPECT_EQ(at(out, 0, "fee_token"), "ZORB");
    EXPECT_EQ(at(out, 0, "fee_net"), "0.002");
    EXPECT_EQ(at(out, 0, "tx_status"), "ACCEPTED");
    EXPECT_EQ(at(out, 0, "atom"), "0xATOM");
    EXPECT_EQ(at(out, 0, "date_to_secs"), "1765869630");
    EXPECT_EQ(at(out, 0, "walletAddress"), kWallet);
    EXPECT_EQ(at(out, 0, "wallet_name"), "alice");

    const QJsonArray words = s_node->records().last().toObject().value("words").toArray();
    EXPECT_EQ(words, (QJsonArray{"tx_history", "-net", "Dunmoor", "-addr", QString::fromStdString(kWallet)}));
}

TEST_F(WalletHistory, RecipientsFeesAndDuplicates)
{
    const ZyrJsonArray out = read({
        // Three recipients in one token, a fourth in another: summed and counted, the other dropped.
        tx("0x1", {item("send", "1.0", "ZORB", kBob), item("send", "2.0", "ZORB", kCarol),
                   item("send", "9.0", "OTHER", kFeeAddr + "x"), item("send", "0.5", "ZORB", kDave)}),
        // The same hash again, and an "empty" record.
        tx("0x1", {item("send", "5.0", "ZORB", kBob)}),
        QJsonObject{{"hash", "0x9"}, {"status", "empty"}},
        // Two validator fee items are summed; only the fee: "Sent" without a service.
        tx("0x2", {item("send", "0.05", "ZORB", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE"),
                   item("send", "0.05", "ZORB", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE")}),
        // A received first transfer is kept; later sends are not merged.
        tx("0x3", {item("recv", "3.0", "ZORB", kBob), item("send", "1.0", "ZORB", kCarol)}),
        // Lower-case "(dex)" is no DEX marker and no address: nothing collected, "Unknown"
        // (listed, not left out).
        tx("0x4", {item("send", "1.0", "ZORB", "order (dex)")}),
    });
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(at(out, 0, "value"), "3.5");
    EXPECT_EQ(at(out, 0, "address"), kDave + " (+2)");
    EXPECT_EQ(at(out, 1, "fee"), "0.1");
    EXPECT_EQ(at(out, 1, "status"), "Sent");
    EXPECT_EQ(at(out, 1, "direction"), "to");
    EXPECT_EQ(at(out, 2, "status"), "Received");
    EXPECT_EQ(at(out, 2, "value"), "3.0");
    EXPECT_EQ(at(out, 2, "address"), kBob);
    EXPECT_EQ(at(out, 3, "status"), "Unknown");
    EXPECT_EQ(at(out, 3, "value"), "0.0");
}

// What the user sends to the network's fee address is a transfer like any other: the network
// fee is the item paid there in the fee's token, never a token sent, nor the change.
TEST_F(WalletHistory, ATransferToTheFeeAddressIsNoFee)
{
    const QJsonObject validatorFee = item("send", "0.05", "ZORB", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE");
    const QJsonObject change = item("recv", "7.0", "ZORB", kWallet);
    struct Case {
        const char* name;
        QJsonArray items;
        std::string feeValue;  // the network's fee as the node tells it now
        const char* value;
        const char* token;
        const char* feeNet;
    } cases[] = {
        {"another token, with change",
         {item("send", "0.37", "VEX", kFeeAddr), validatorFee, item("send", "0.002", "ZORB", kFeeAddr), change},
         "0.0", "0.37", "VEX", "0.002"},
        {"another token, no change",
         {item("send", "0.37", "VEX", kFeeAddr), validatorFee, item("send", "0.002", "ZORB", kFeeAddr)}, "0.0", "0.37",
         "VEX", "0.002"},
        {"the fee's token, the fee written after the recipients",
         {item("send", "1.0", "ZORB", kFeeAddr), item("send", "0.002", "ZORB", kFeeAddr), validatorFee, change},
         "0.0", "1.0", "ZORB", "0.002"},
        {"the fee's token, the fee first but of the fee's value",
         {item("send", "0.002", "ZORB", kFeeAddr), item("send", "1.0", "ZORB", kFeeAddr), validatorFee, change},
         "0.002", "1.0", "ZORB", "0.002"},
        {"to the fee address and to another",
         {item("send", "2.0", "ZORB", kBob), item("send", "1.0", "ZORB", kFeeAddr),
          item("send", "0.002", "ZORB", kFeeAddr), validatorFee},
         "0.0", "3.0", "ZORB", "0.002"},
        // The fee before the token sent there, where the last item would be taken for it.
        {"another token after the fee",
         {item("send", "0.002", "ZORB", kFeeAddr), item("send", "0.37", "VEX", kFeeAddr), validatorFee, change},
         "0.0", "0.37", "VEX", "0.002"},
        {"another token of the fee's value after the fee",
         {item("send", "0.002", "ZORB", kFeeAddr), item("send", "0.002", "VEX", kFeeAddr), validatorFee, change},
         "0.002", "0.002", "VEX", "0.002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZyrJsonArray out;
        std::unordered_set<std::string> seen;
        ASSERT_EQ(read({tx("0x1", c.items)}, out, seen, c.feeValue), "");
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(at(out, 0, "status"), "Sent");
        EXPECT_EQ(at(out, 0, "direction"), "to");
        EXPECT_EQ(at(out, 0, "value"), c.value);
        EXPECT_EQ(at(out, 0, "token"), c.token);
        EXPECT_EQ(at(out, 0, "fee_net"), c.feeNet);
        EXPECT_EQ(at(out, 0, "fee"), "0.05");
        EXPECT_EQ(at(out, 0, "fee_token"), "ZORB");
    }
}

// The fee's token as the node may tell it: known, absent (an empty text) or the text "null".
// Where it is not known, the item paid to the fee address is still the network fee, never a
// second recipient whose coins add to the value sent.
TEST_F(WalletHistory, TheNetworkFeeIsReadWhereTheFeesTokenIsNotKnown)
{
    const QJsonArray items{item("send", "1.0", "ZORB", kBob), item("send", "0.002", "ZORB", kFeeAddr),
                           item("send", "0.05", "ZORB", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE"),
                           item("recv", "7.0", "ZORB", kWallet)};
    for (const char* ticker : {"ZORB", "", "null"}) {
        SCOPED_TRACE(std::string("the fee's token: \"") + ticker + "\"");
        ZyrJsonArray out;
        std::unordered_set<std::string> seen;
        ASSERT_EQ(read({tx("0x1", items)}, out, seen, "0.0", ticker), "");
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(at(out, 0, "status"), "Sent");
        EXPECT_EQ(at(out, 0, "value"), "1.0");
        EXPECT_EQ(at(out, 0, "fee_net"), "0.002");
        EXPECT_EQ(at(out, 0, "address"), kBob);
    }
}

TEST_F(WalletHistory, ShortListsAreReadAndSeenHashesSkipped)
{
    // A list of exactly two elements still gives its transaction.
    EXPECT_EQ(read({tx("0x1", {item("send", "1.0", "ZORB", kBob)}), QJsonObject{{"limit", 1}}}).size(), 1);

    ZyrJsonArray out;
    std::unordered_set<std::string> seen{"0x1"};
    EXPECT_EQ(read({tx("0x1", {}), tx("0x2", {}), tx("0x3", {item("send", "1.0", "ZORB", kBob)})}, out, seen), "");
    ASSERT_EQ(out.size(), 2);  // 0x2 has no items but is still listed
    EXPECT_EQ(at(out, 0, "tx_hash"), "0x2");
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(WalletHistory, DexTransactions)
{
    const ZyrJsonArray out = read({
        tx("0x1",
           {item("send", "10.0", "ZORB", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX"), item("send", "0.3", "ZORB", kBob),
            item("send", "0.2", "ZORB", kCarol),
            item("send", "4.0", "ZORB", kWallet),  // to the wallet itself: a transfer, not a service fee
            item("send", "0.01", "ZORB", kFeeAddr)},
           "dex", "open"),
        tx("0x2", {item("send", "0.01", "ZORB", kFeeAddr)}, "dex", "close"),
        tx("0x3", {item("recv", "2.0", "USDT", "Pair (DEX)"), item("send", "1.0", "ZORB", "DEX order (create)")}, "dex",
           "use"),
    });
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(at(out, 0, "status"), "Order create");
    EXPECT_EQ(at(out, 0, "value"), "10.0");
    EXPECT_EQ(at(out, 0, "service_fee"), "0.5");
    EXPECT_EQ(at(out, 0, "fee_net"), "0.01");
    EXPECT_EQ(at(out, 0, "address"), "DEX");
    EXPECT_EQ(at(out, 1, "status"), "Order cancel");
    EXPECT_EQ(at(out, 1, "value"), "0.0");
    EXPECT_EQ(at(out, 1, "direction"), "to");
    EXPECT_EQ(at(out, 2, "status"), "Exchange");
    EXPECT_EQ(at(out, 2, "value"), "2.0");
    EXPECT_EQ(at(out, 2, "token"), "USDT");
    EXPECT_EQ(at(out, 2, "direction"), "from");
    EXPECT_EQ(at(out, 2, "x_value"), "1.0");
    EXPECT_EQ(at(out, 2, "x_direction"), "to");
}

TEST_F(WalletHistory, NodeErrorsAreReturnedWithNothingAppended)
{
    s_node->setSwitch(QStringLiteral("tx_history"), QStringLiteral("error"),
                      QJsonObject{{"code", 3}, {"message", "no history"}});
    ZyrJsonArray out;
    std::unordered_set<std::string> seen;
    Base command("ZyrGetWalletHistoryCommand");
    EXPECT_EQ(command.getHistory("Dunmoor", "alice", kWallet, {}, seen, out,
                                 {{"network", "Dunmoor"}, {"addr", kWallet}, {"nodeUrl", s_node->url()}}),
              " Code: 3 Message: no history");
    EXPECT_EQ(command.getHistory("Dunmoor", "alice", kWallet, {}, seen, out, {{"addr", kWallet}, {"nodeUrl", "x"}}),
              "The network name is not specified");
    EXPECT_TRUE(out.isEmpty());
}

// The flat reading gives the same entries as the reading into objects, and skips the same
// transactions; escaped texts are decoded into the list's own store.
TEST_F(WalletHistory, FlatListMatchesTheObjects)
{
    const QJsonArray list{
        tx("0x1", {item("send", "1.0", "ZORB", kBob), item("send", "2.0", "ZORB", kCarol),
                   item("send", "0.05", "ZORB", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE"),
                   item("send", "0.002", "ZORB", kFeeAddr)}),
        tx("0x1", {item("send", "5.0", "ZORB", kBob)}),  // a duplicate
        tx("", {item("send", "5.0", "ZORB", kBob)}),     // no hash: no entry
        tx("", {}),
        QJsonObject{{"hash", "0x9"}, {"status", "empty"}},
        QJsonObject{{"limit", 10}},
        tx("0x\"2\"", {item("recv", "3.0", "Z\\ORB", kBob + "\n")}, "stake", "take"),
        tx("0x3", {item("send", "0.5", "ZORB", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE"),
                   item("send", "0.1", "ZORB", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE")},
           "xchange", "close"),
        tx("0x4", {item("recv", "8.0", "ZORB", "reward collecting")}),
    };
    ZyrJsonArray objects;
    std::unordered_set<std::string> seen{"0x4"};
    ASSERT_EQ(read(list, objects, seen), "");
    EXPECT_EQ(seen, (std::unordered_set<std::string>{"0x1", "", "0x\"2\"", "0x3", "0x4"}));

    Base command("ZyrGetWalletHistoryCommand");
    Base::NetCommissionInfo fee;
    fee.feeAddress = kFeeAddr;
    fee.feeTicker = "ZORB";
    Base::HistoryList flat;
    ASSERT_EQ(command.getHistory("Dunmoor", "alice", kWallet, fee, std::unordered_set<std::string>{"0x4"}, flat,
                                 {{"network", "Dunmoor"}, {"addr", kWallet}, {"nodeUrl", s_node->url()}}),
              "");
    ASSERT_EQ(flat.size(), 3);
    ASSERT_EQ(objects.size(), 3);
    for (int i = 0; i < flat.size(); ++i)
        EXPECT_EQ(flat.object(i), objects.at(i).toObject()) << i;
    EXPECT_EQ(flat.text(1, Base::HistoryEntry::TxHash), "0x\"2\"");
    EXPECT_EQ(flat.text(1, Base::HistoryEntry::Token), "Z\\ORB");
    EXPECT_EQ(flat.text(1, Base::HistoryEntry::Address), kBob + "\n");
    EXPECT_FALSE(flat.has(0, Base::HistoryEntry::XValue));
    EXPECT_EQ(flat.text(0, Base::HistoryEntry::XValue), "");
    EXPECT_EQ(flat.text(0, Base::HistoryEntry::Address), kCarol + " (+1)");
    EXPECT_TRUE(flat.containsHash("0x3"));
    EXPECT_TRUE(flat.containsHash(""));
    EXPECT_FALSE(flat.containsHash("0x4"));

    // A second reading into the same list adds only what it does not hold yet.
    ASSERT_EQ(command.getHistory("Dunmoor", "alice", kWallet, fee, {}, flat,
                                 {{"network", "Dunmoor"}, {"addr", kWallet}, {"nodeUrl", s_node->url()}}),
              "");
    ASSERT_EQ(flat.size(), 4);
    EXPECT_EQ(flat.text(3, Base::HistoryEntry::TxHash), "0x4");
    EXPECT_EQ(flat.text(0, Base::HistoryEntry::Address), kCarol + " (+1)");  // the first reply is still held
    ZyrJsonArray all;
    flat.appendTo(all);
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all.at(2), objects.at(2));
}

TEST_F(WalletHistory, RepeatsAreDroppedWhileTheHashIndexGrows)
{
    // The second reading brings far more entries than the first one's index holds, with
    // hashes of the first reading and repeats of its own among them: the first of each hash
    // stays, in the order read, and every hash is found afterwards.
    Base command("ZyrGetWalletHistoryCommand");
    Base::NetCommissionInfo fee;
    fee.feeAddress = kFeeAddr;
    fee.feeTicker = "ZORB";
    const std::map<std::string, std::string> params{
        {"network", "Dunmoor"}, {"addr", kWallet}, {"nodeUrl", s_node->url()}};
    Base::HistoryList flat;
    s_node->setFixture(QStringLiteral("tx_history"),
                       QJsonObject{{"result", s_nested({tx("0x1", {}), tx("0x2", {}), tx("0x3", {})})}});
    ASSERT_EQ(command.getHistory("Dunmoor", "alice", kWallet, fee, {}, flat, params), "");
    ASSERT_EQ(flat.size(), 3);

    QJsonArray second{tx("0x2", {item("send", "7.0", "ZORB", kBob)})};
    std::vector<std::string> expected{"0x1", "0x2", "0x3"};
    for (int i = 0; i < 40; ++i) {
        const std::string hash = "0x1" + std::to_string(100 + i);
        second.append(tx(hash.c_str(), {item("send", std::to_string(i) + ".0", "ZORB", kBob)}));
        expected.push_back(hash);
        if (i % 9 == 4)  // a repeat of a hash just read, with other amounts
            second.append(tx(hash.c_str(), {item("send", "99.0", "ZORB", kCarol)}));
    }
    second.append(tx("0x1", {}));
    s_node->setFixture(QStringLiteral("tx_history"), QJsonObject{{"result", s_nested(second)}});
    ASSERT_EQ(command.getHistory("Dunmoor", "alice", kWallet, fee, {}, flat, params), "");

    ASSERT_EQ(flat.size(), static_cast<int>(expected.size()));
    for (int i = 0; i < flat.size(); ++i) {
        EXPECT_EQ(flat.text(i, Base::HistoryEntry::TxHash), expected[static_cast<size_t>(i)]) << i;
        EXPECT_TRUE(flat.containsHash(expected[static_cast<size_t>(i)])) << i;
        if (i >= 3) {
            EXPECT_EQ(flat.text(i, Base::HistoryEntry::Value), std::to_string(i - 3) + ".0") << i;
            EXPECT_EQ(flat.text(i, Base::HistoryEntry::Address), kBob) << i;
        }
    }
    EXPECT_EQ(flat.text(1, Base::HistoryEntry::Value), "0.0");  // the first reading's 0x2 stays
    EXPECT_FALSE(flat.containsHash("0x1140"));
    EXPECT_FALSE(flat.containsHash(""));
}

// The reader writes local dates by hand; they must be the system's own, also around changes of
// the zone's offset (rules given as POSIX TZ texts, so no time zone files are needed).
TEST_F(WalletHistory, LocalDatesAroundOffsetChanges)
{
    const char* const zones[] = {
        "CET-1CEST,M3.5.0,M10.5.0/3",               // whole-hour summer time
        "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",     // a half-hour change
        "<+0545>-5:45",                             // an offset of 5:45, no change
        "<-0330>3:30<-0230>,M3.2.0/0:01,M11.1.0/0:01",  // changes one minute after local midnight
    };
    // Moments around the 2025 changes of these rules and around local midnights.
    std::vector<long long> moments;
    for (const long long base : {1743296400LL, 1761440400LL, 1759591800LL, 1743865200LL, 1741491060LL,
                                 1762050660LL, 1765843200LL})
        for (long long d = -3 * 3600; d <= 3 * 3600; d += 899)
            for (const long long jitter : {-1LL, 0LL, 1LL})
                moments.push_back(base + d + jitter);

    QJsonArray list;
    for (size_t i = 0; i < moments.size(); ++i) {
        const std::time_t t = static_cast<std::time_t>(moments[i]);
        std::tm utc{};
        gmtime_r(&t, &utc);
        char created[64];
        std::strftime(created, sizeof created, "%d %b %Y %H:%M:%S +0000", &utc);
        QJsonObject record = tx(("0x" + std::to_string(i)).c_str(), {item("send", "1.0", "ZORB", kBob)});
        record.insert("tx_created", created);
        list.append(record);
    }

    const char* const saved = std::getenv("TZ");
    const std::string savedZone = saved ? saved : "";
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        const ZyrJsonArray out = read(list);
        ASSERT_EQ(out.size(), static_cast<int>(moments.size()));
        for (size_t i = 0; i < moments.size(); ++i)
            ASSERT_EQ(at(out, static_cast<int>(i), "date"), Zyr::localDateOf(moments[i])) << moments[i];
    }
    if (saved)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// The classification alone, on hand-made record tables.
TEST(WalletHistoryClassification, LabelsFromTheRecordTable)
{
    using H = Base::HistoryData;
    const H fee("send", "0.1", "", "ZORB", "to", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE");
    struct Case {
        const char* name;
        std::vector<std::pair<Base::typeHistoryData, H>> records;
        const char* service;
        const char* action;
        std::map<std::string, std::string> expected;
    };
    const Case cases[] = {
        {"fee only, no service", {{Base::ValidatorFee, fee}}, "", "", {{"status", "Sent"}, {"direction", "to"}}},
        {"fee only, a service", {{Base::ValidatorFee, fee}}, "stake", "", {{"status", "Unknown"}}},
        {"stake lock with emission",
         {{Base::StakeLock, H("send", "5.0", "", "ZORB", "to", "")},
          {Base::Emission, H("recv", "5.0", "", "mZORB", "from", "")}},
         "",
         "",
         {{"address", "Stake lock"},
          {"status", "Sent"},
          {"value", "5.0"},
          {"m_value", "5.0"},
          {"m_token", "mZORB"},
          {"m_direction", "from"}}},
        {"emission alone",
         {{Base::Emission, H("recv", "2.0", "", "Z", "from", "")}},
         "",
         "",
         {{"address", "emission"}, {"status", "Received"}}},
        {"exchange alone",
         {{Base::Exchange, H("send", "2.0", "", "Z", "to", "")}},
         "",
         "",
         {{"address", "SRV_XCHANGE"}, {"status", "Sent"}}},
        {"transfer with exchange",
         {{Base::Transfer, H("recv", "3.0", "", "USDT", "from", "addr")},
          {Base::Exchange, H("send", "2.0", "", "Z", "to", "")}},
         "",
         "",
         {{"status", "Exchange"}, {"value", "3.0"}, {"x_value", "2.0"}, {"x_token", "Z"}, {"x_direction", "to"}}},
        {"XCHANGE close clamps at zero",
         {{Base::Exchange, H("send", "0.05", "", "ZORB", "to", "")}, {Base::ValidatorFee, fee}},
         "XCHANGE",
         "close",
         {{"value", "0.0"}}},
        {"xchange Close is not close",
         {{Base::Exchange, H("send", "0.5", "", "ZORB", "to", "")}, {Base::ValidatorFee, fee}},
         "xchange",
         "Close",
         {{"value", "0.5"}}},
        {"service payment",
         {{Base::ServicePayment, H("send", "1.0", "", "Z", "to", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY")}},
         "",
         "",
         {{"address", "Service pay"}}},
        {"poll vote", {{Base::ValidatorFee, fee}, {Base::Poll, H()}}, "voting", "vote", {{"status", "Poll Vote"}}},
        {"shared funds take",
         {{Base::SharedFunds, H("send", "4.0", "", "ZORB", "to", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED")},
          {Base::Transfer, H("send", "0.01", "", "FERN", "to", "addr")}},
         "wallet_shared",
         "take",
         {{"status", "Received"},
          {"direction", "from"},
          {"value", "4.0"},
          {"fee_net", "0.01"},
          {"address", "account"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Base::HistoryTable table;
        for (const auto& [kind, record] : c.records)
            table.set(kind, record);
        ZyrJsonObject entry;
        entry.insert("tx_hash", "0x1");
        entry.insert("value", "0.0");
        entry.insert("service", c.service);
        entry.insert("action", c.action);
        ZyrJsonArray out;
        Base::classifyHistoryEntry(entry, table, 1, out);
        EXPECT_TRUE(table.isEmpty());
        ASSERT_EQ(out.size(), 1);
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(out.at(0).toObject().value(key).toString(), value) << key;
    }

    // No hash: classified, table cleared, nothing appended.
    Base::HistoryTable table;
    table.set(Base::ValidatorFee, fee);
    ZyrJsonObject entry;
    ZyrJsonArray out;
    Base::classifyHistoryEntry(entry, table, 1, out);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(table.isEmpty());
}

TEST(WalletHistoryClassification, TablesAndAddressPattern)
{
    EXPECT_EQ(Base::mempoolKinds().size(), 12u);
    EXPECT_EQ(Base::mempoolKinds().count("To"), 0u);
    EXPECT_EQ(Base::serviceName("ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE"), "Service exchange,");
    EXPECT_EQ(Base::serviceName("unknown"), "");
    EXPECT_TRUE(Base::isOrdinaryAddress("x_" + std::string(64, '7') + "_y"));
    EXPECT_FALSE(Base::isOrdinaryAddress(std::string(63, 'a') + "_" + std::string(63, 'a')));
    EXPECT_FALSE(Base::isOrdinaryAddress("ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE"));

    NetworkSpace::FeeInfoStruct fee;
    const Base::NetCommissionInfo net = Base::parseNetCommissionInfo(fee);
    EXPECT_EQ(net.feeValue, "0.0");
    EXPECT_EQ(net.feeAddress, "");
    EXPECT_EQ(net.feeTicker, "");
}
