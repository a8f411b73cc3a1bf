// Pending entries from the node's mempool list, against the fake node: chain choice, the
// datums that concern the wallet, amounts and fees, and the two reports per datum.
#include "app/commands/wallet/zyr_wallet_history_base.h"
#include "tests/app/commands/log_capture.h"
#include "tests/fakenode/fakenode_client.h"

namespace {

using Base = ZyrGetWalletHistoryCommandBase;

// The addresses are one letter repeated 64 times, so a wrong one in a failed comparison is
// recognised at a glance.
const QString kWallet = QString(64, 'W');
const QString kFeeAddr = QString(64, 'F');
const QString kBob = QString(64, 'B');
const QString kCarol = QString(64, 'C');

// Records the reports the reader makes.
class Recorder : public Base {
public:
    Recorder() : Base("ZyrMempoolListCommand") {}
    // One string per report: "address|hash|return code" in moved and "address|hash|network" in
    // found. Comparing whole vectors checks the order and the number of reports as well.
    std::vector<std::string> moved, found;

protected:
    void mempoolTransactionMoved(const std::string& a, const std::string& h, const std::string& rc) override
    {
        moved.push_back(a + "|" + h + "|" + rc);
    }
    void mempoolTransactionFound(const std::string& a, const std::string& h, const std::string& n) override
    {
        found.push_back(a + "|" + h + "|" + n);
    }
};

// "value" is the same "1" everywhere, so the amounts expected in these tests can only have been
// read from "coins".
QJsonObject money(const char* coins, const char* token, const QString& addr)
{
    return QJsonObject{{"addr", addr}, {"money", QJsonObject{{"coins", coins}, {"value", "1"}, {"token", token}}}};
}

// Completes the given groups ("to", "change", "fee" and so on) to a full mempool entry. The common
// fields are inserted last and would replace a group of the same name.
QJsonObject datum(const char* hash, const QString& from, const QJsonObject& groups, const char* type = "DATUM_TX")
{
    QJsonObject d = groups;
    d.insert("datum_hash", hash);
    d.insert("datum_type", type);
    d.insert("from", from);
    // Empty, so the third part of a moved report is empty too and its text ends in "|".
    d.insert("ledger_rc", "");
    d.insert("created", QJsonObject{{"time_stamp", QJsonObject{{"str", "Tue, 16 Dec 2025 10:20:30 +0300"}}}});
    return d;
}

// The node's nesting: a result array whose first object holds the chains. The error table in a
// later test breaks this shape one level at a time.
QJsonObject chainsReply(const QJsonArray& chains)
{
    return QJsonObject{{"result", QJsonArray{QJsonObject{{"chains", chains}}}}};
}

class WalletMempool : public ZyrFakeNodeSuite {
protected:
    void SetUp() override { s_node->clear(); }

    // Runs one read and returns its error text, empty on success; the entries go to out. The
    // recorder comes from the caller, so the reports can be checked afterwards.
    std::string read(Recorder& r, ZyrJsonArray& out, const std::string& chain = "",
                     const std::unordered_set<std::string>& seen = {}, const char* ticker = "ZORB",
                     const std::string& name = "alice", const std::string& address = kWallet.toStdString())
    {
        Base::NetCommissionInfo fee;
        fee.feeAddress = kFeeAddr.toStdString();
        fee.feeTicker = ticker;
        return r.getMempool("Dunmoor", name, address, chain, fee, seen, out,
                            {{"network", "Dunmoor"}, {"addr", address}, {"nodeUrl", s_node->url()}});
    }
    // The short form for tests that care only about the entries: one chain named "main", no seen
    // hashes, and a read that must succeed.
    ZyrJsonArray readMain(const QJsonArray& datums, const char* ticker = "ZORB")
    {
        s_node->setFixture(QStringLiteral("mempool list"),
                           chainsReply({QJsonObject{{"name", "main"}, {"datums", datums}}}));
        Recorder r;
        ZyrJsonArray out;
        EXPECT_EQ(read(r, out, "", {}, ticker), "");
        return out;
    }
};

std::string at(const ZyrJsonArray& a, int i, const char* key) { return a.at(i).toObject().value(key).toString(); }

}  // namespace

TEST_F(WalletMempool, ChainChoiceSeenHashesAndReports)
{
    // zerochain comes first on purpose. With no chain asked for, the reader has to pick "main" by
    // name and not simply take the first.
    s_node->setFixture(
        QStringLiteral("mempool list"),
        chainsReply(
            {QJsonObject{{"name", "zerochain"},
                         {"datums", QJsonArray{datum("0xZ", kWallet, {{"to", QJsonArray{money("1.0", "Z", kBob)}}})}}},
             QJsonObject{{"datums", QJsonArray{}}},  // no name: skipped
             QJsonObject{{"name", "main"},
                         {"datums", QJsonArray{datum("0x1", kWallet, {{"to", QJsonArray{money("1.0", "Z", kBob)}}}),
                                               datum("0x2", kBob, {{"to", QJsonArray{money("1.0", "Z", kCarol)}}}),
                                               datum("0x3", kBob, {}, "DATUM_TOKEN"), datum("0x4", kWallet, {})}}}}));
    {
        Recorder r;
        ZyrJsonArray out;
        EXPECT_EQ(read(r, out, "", {"0x4"}), "");
        ASSERT_EQ(out.size(), 1);  // 0x2 concerns someone else, 0x3 is no transaction, 0x4 was seen
        EXPECT_EQ(at(out, 0, "tx_hash"), "0x1");
        EXPECT_EQ(at(out, 0, "status"), "Pending");
        EXPECT_EQ(at(out, 0, "tx_status"), "PROCESSING");
        // 10:20:30 at +0300 is 07:20:30 UTC, and the seconds are counted from that. Dropping the
        // offset would give a number 10800 higher.
        EXPECT_EQ(at(out, 0, "date_to_secs"), "1765869630");
        const std::string w = kWallet.toStdString();
        // The moved report carries the sender and is made before the wallet filter, so 0x2 is
        // reported although it is not listed. The entry that is no transaction and the seen one
        // get no report.
        EXPECT_EQ(r.moved, (std::vector<std::string>{w + "|0x1|", kBob.toStdString() + "|0x2|"}));
        // Only the entry that was listed is reported as found.
        EXPECT_EQ(r.found, (std::vector<std::string>{w + "|0x1|Dunmoor"}));
    }
    {
        Recorder r;
        ZyrJsonArray out;
        EXPECT_EQ(read(r, out, "zerochain"), "");
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(at(out, 0, "tx_hash"), "0xZ");
    }
    {
        Recorder r;
        ZyrJsonArray out;
        // An unknown chain is no error: nothing is listed and nothing reported.
        EXPECT_EQ(read(r, out, "nochain"), "");
        EXPECT_TRUE(out.isEmpty());
        EXPECT_TRUE(r.moved.empty());
    }
    // The request names the network and the address but no chain, so the chain is chosen from the
    // reply.
    const QJsonArray words = s_node->records().last().toObject().value("words").toArray();
    EXPECT_EQ(words, (QJsonArray{"mempool", "list", "-net", "Dunmoor", "-addr", kWallet}));
}

TEST_F(WalletMempool, AmountsAndCounterparts)
{
    const ZyrJsonArray out = readMain({
        // Outgoing: 1.5 and 2.5 to two recipients, a network fee output, a validator fee.
        datum("0x1", kWallet,
              {{"to",
                QJsonArray{money("1.5", "ZORB", kBob), money("0.01", "ZORB", kFeeAddr), money("2.5", "ZORB", kCarol)}},
               {"fee", QJsonArray{money("0.05", "ZORB", "")}}}),
        // Incoming: 3 to the wallet, change back to the sender.
        datum("0x2", kBob,
              {{"to", QJsonArray{money("3.0", "ZORB", kWallet)}}, {"change", QJsonArray{money("6.0", "ZORB", kBob)}}}),
        // Only the network fee in "to": emptied, so the exchange item gives the value.
        datum("0x3", kWallet,
              {{"to", QJsonArray{money("0.01", "ZORB", kFeeAddr)}},
               {"srv_xchange", QJsonArray{money("7.0", "USDT", "")}}}),
        // No recipients, a tie of change tokens: the first in text order.
        datum("0x4", kWallet,
              {{"change", QJsonArray{money("1", "ZZZ", kWallet), money("1", "AAA", kWallet), money("1", "ZZZ", kWallet),
                                     money("1", "AAA", kWallet)}}}),
        // An emission in a "m" token is the second amount.
        datum("0x5", kWallet, {{"from_emission", QJsonArray{money("2.0", "mZORB", kWallet)}}}),
        datum("0x6", kWallet, {{"from_emission", QJsonArray{money("2.0", "ZORB", kWallet)}}}),
        // A token sent to the network's fee address is a transfer; the fee is the item in ZORB.
        datum("0x7", kWallet,
              {{"to", QJsonArray{money("0.37", "VEX", kFeeAddr), money("0.01", "ZORB", kFeeAddr)}},
               {"change", QJsonArray{money("7.0", "ZORB", kWallet)}}}),
        // The same with the fee first: the last item there is no fee for being last.
        datum("0x8", kWallet,
              {{"to", QJsonArray{money("0.01", "ZORB", kFeeAddr), money("0.37", "VEX", kFeeAddr)}},
               {"change", QJsonArray{money("7.0", "ZORB", kWallet)}}}),
    });
    // An ASSERT, since the checks below index up to entry 7.
    ASSERT_EQ(out.size(), 8);
    // The last two entries differ only in the order of their outputs and must read the same. The
    // 7.0 ZORB of change is not part of the value in either.
    for (int i : {6, 7}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(at(out, i, "value"), "0.37");
        EXPECT_EQ(at(out, i, "token"), "VEX");
        EXPECT_EQ(at(out, i, "fee_net"), "0.01");
        EXPECT_EQ(at(out, i, "direction"), "to");
    }
    // 1.5 + 2.5 = 4.0; the 0.01 paid to the fee address is left out and shows up as fee_net.
    EXPECT_EQ(at(out, 0, "value"), "4.0");
    // The last recipient is named, and "(+1)" counts the other one. The fee address is not counted
    // as a recipient.
    EXPECT_EQ(at(out, 0, "wallet_name"), kCarol.toStdString() + " (+1)");
    EXPECT_EQ(at(out, 0, "address"), "alice");
    EXPECT_EQ(at(out, 0, "fee_net"), "0.01");
    // The validator fee has its own group and stays apart from the network fee.
    EXPECT_EQ(at(out, 0, "fee"), "0.05");
    EXPECT_EQ(at(out, 0, "direction"), "to");
    // The 6.0 that goes back to the sender is change and is not added to the 3.0.
    EXPECT_EQ(at(out, 1, "value"), "3.0");
    EXPECT_EQ(at(out, 1, "address"), kBob.toStdString());
    EXPECT_EQ(at(out, 1, "wallet_name"), "alice");
    EXPECT_EQ(at(out, 1, "direction"), "from");
    EXPECT_EQ(at(out, 2, "value"), "7.0");
    EXPECT_EQ(at(out, 2, "token"), "USDT");
    // AAA and ZZZ occur twice each and ZZZ stands first in the reply, so neither the count nor the
    // position settles it; text order does.
    EXPECT_EQ(at(out, 3, "token"), "AAA");
    EXPECT_EQ(at(out, 3, "direction"), "from");
    // The emission in mZORB goes into separate m_ fields and leaves the main amount alone. The
    // same emission in plain ZORB, in the next entry, creates no such fields.
    EXPECT_EQ(at(out, 4, "m_value"), "2.0");
    EXPECT_EQ(at(out, 4, "m_direction"), "from");
    EXPECT_FALSE(out.at(5).toObject().contains("m_token"));
}

TEST_F(WalletMempool, TickersDexAndErrors)
{
    {
        // The text "null" as a ticker counts as not told. With no money items to take a token from
        // either, the three token fields become UNKNOWN.
        const ZyrJsonArray out = readMain({datum("0x1", kWallet, {})}, "null");
        ASSERT_EQ(out.size(), 1);
        for (const char* key : {"token", "fee_token", "service_fee_token"})
            EXPECT_EQ(at(out, 0, key), "UNKNOWN");
    }
    // A fee's token not told (empty, or "null"): the item paid to the fee address is still the
    // network fee, not a second recipient.
    for (const char* ticker : {"", "null"}) {
        SCOPED_TRACE(std::string("the fee's token: \"") + ticker + "\"");
        const ZyrJsonArray out = readMain(
            {datum("0x1", kWallet, {{"to", QJsonArray{money("1.5", "ZORB", kBob), money("0.01", "ZORB", kFeeAddr)}}})},
            ticker);
        ASSERT_EQ(out.size(), 1);
        // 1.5 and not 1.51, and the name below has no "(+1)": both would change if the fee output
        // were taken for a recipient.
        EXPECT_EQ(at(out, 0, "value"), "1.5");
        EXPECT_EQ(at(out, 0, "fee_net"), "0.01");
        EXPECT_EQ(at(out, 0, "wallet_name"), kBob.toStdString());
    }
    {
        LogCapture log;
        // Two items in the exchange group are added up: 1.0 + 2.0 = 3.0.
        QJsonObject open =
            datum("0x1", kWallet, {{"srv_dex", QJsonArray{money("1.0", "ZORB", ""), money("2.0", "ZORB", "")}}});
        open.insert("service", "dex");
        open.insert("action", "open");
        // The same entry with a new hash and action, so the opposite directions below can only
        // come from the action.
        QJsonObject close = open;
        close.insert("datum_hash", "0x2");
        close.insert("action", "close");
        const ZyrJsonArray out = readMain({open, close});
        ASSERT_EQ(out.size(), 2);
        EXPECT_EQ(at(out, 0, "value"), "3.0");
        EXPECT_EQ(at(out, 0, "direction"), "to");
        EXPECT_EQ(at(out, 0, "address"), "DEX");
        EXPECT_EQ(at(out, 1, "direction"), "from");
        // The entry is still listed with its value; an exchange group on an "open" is only noted
        // in the log.
        EXPECT_EQ(log.count("[DEX Mempool] srv_dex section appeared for action \"open\""), 1);
    }
    struct Case {
        QJsonObject reply;
        const char* error;
    };
    // Each reply is well formed one level deeper than the ones before it, so each reaches the next
    // check. An object with "errors" inside the array still counts as no list. A missing "datums"
    // is an error, while "datums" set to null means an empty mempool and gives none.
    const Case cases[] = {
        {QJsonObject{
             {"result", QJsonArray{QJsonObject{{"errors", QJsonArray{QJsonObject{{"code", 1}, {"message", "m"}}}}}}}},
         "The result is not a list."},
        {QJsonObject{{"result", QJsonObject{}}}, "The result is not a list."},
        {QJsonObject{{"result", QJsonArray{}}}, "The result is empty.."},
        {QJsonObject{{"result", QJsonArray{QJsonObject{}}}}, "There are no chains in the object."},
        {chainsReply({}), "No chains found."},
        {chainsReply({QJsonObject{{"name", "main"}}}), "No datums found."},
        {chainsReply({QJsonObject{{"name", "main"}, {"datums", QJsonValue::Null}}}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        s_node->setFixture(QStringLiteral("mempool list"), c.reply);
        Recorder r;
        // New for each case, so the check for an empty output is not affected by an earlier reply.
        ZyrJsonArray out;
        EXPECT_EQ(read(r, out), c.error);
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST_F(WalletMempool, WithoutWalletEveryTransactionIsListed)
{
    s_node->setFixture(
        QStringLiteral("mempool list"),
        chainsReply(
            {QJsonObject{{"name", "main"}, {"datums", QJsonArray{datum("0x1", kBob, {}), datum("0x2", kCarol, {})}}}}));
    Recorder r;
    ZyrJsonArray out;
    // With both name and address empty there is no wallet to filter by, so entries from two
    // different senders are both listed.
    EXPECT_EQ(read(r, out, "", {}, "ZORB", "", ""), "");
    ASSERT_EQ(out.size(), 2);
    // Direction is relative to a wallet; without one it stays empty.
    EXPECT_EQ(at(out, 0, "direction"), "");
    EXPECT_EQ(at(out, 1, "direction"), "");
}
