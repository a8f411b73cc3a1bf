// The DEX module's order operations and previews: the command and parameter map each call
// runs, what the module makes of each reply shape, and the screen's arithmetic on decimal
// texts. Read commands (match search, slippage, dry run) run against the fake node; the
// transaction commands are recorded and answered in the shapes the command path gives.
#include "tests/app/command_answer.h"
#include "app/core/zyr_module_host.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/srv_dex/zyr_module_srv_dex.h"
#include "tests/app/ui/srv_dex/srv_dex_test_host.h"
#include "app/ui/srv_dex/zyr_srv_dex_number_ops.h"
#include "app/ui/srv_dex/zyr_srv_dex_previews.h"
#include "tests/app/commands/network/network_test_util.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

using Host = SrvDexTestHost;

struct Sent {
    QString command;
    QVariantMap params;
};

// The module's commands go through one replaced transport. Transaction commands get whatever the
// test left in txReply; the others run for real against the fake node. Both kinds are answered
// inside the call that sent them, so a test can check its spies on the next line.
class SrvDexOrders : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        s_node->allowUnknownCommands();
        // The transport is static, so it has to be in place before the module exists, or the
        // module's first commands would go elsewhere.
        ZyrCommandClient::setTransport([this](const QString& c, const QVariantMap& p, ZyrCommandClient::Session,
                                              std::function<void(const ZyrJsonValue&)> replyValue,
                                              std::function<void(int, const QString&)>) {
            auto reply = zyrTextReply(std::move(replyValue));
            // Recorded before the answer, because an answer may make the module send more commands
            // from inside this call; the list then keeps the order of sending.
            sent.append({c, p});
            if (c.startsWith(QLatin1String("ZyrTx"))) {
                // A null txReply leaves the transaction unanswered, so neither a success nor an
                // error signal follows from a reply. An empty byte array is not null, so the
                // empty-reply case below is still answered.
                if (!txReply.isNull())
                    reply(txReply);
                return;
            }
            const std::string params =
                QJsonDocument(QJsonObject::fromVariantMap(p)).toJson(QJsonDocument::Compact).toStdString();
            reply(QVariant(QByteArray::fromStdString(NetworkCommandTest::run(c.toStdString(), params, s_node->url()))));
        });
        module = std::make_unique<ZyrModuleSrvDex>(&host);
        // The scheduler drops each task it is given, so nothing the module puts off runs later and
        // adds to sent.
        module->setScheduler([](int, std::function<void()>) {});
        module->setNetworkFilter("Dunmoor");  // the pairs reply makes ZORB/QAV current
        sent.clear();
    }
    void TearDown() override
    {
        // The module goes first, while the transport and the host it was built with still exist.
        // Then the static transport is reset, since its closure points into this fixture.
        module.reset();
        ZyrCommandClient::setTransport({});
    }
    // The last transaction command sent.
    Sent lastTx() const
    {
        // Searched from the end, since an accepted transaction is followed by read commands that
        // refresh the orders.
        for (auto it = sent.crbegin(); it != sent.crend(); ++it) {
            if (it->command.startsWith(QLatin1String("ZyrTx")))
                return *it;
        }
        return {};
    }
    bool sentCommand(const QString& name) const
    {
        return std::any_of(sent.begin(), sent.end(), [&](const Sent& s) { return s.command == name; });
    }
    static QStringList keys(const QVariantMap& params)
    {
        QStringList k = params.keys();
        k.removeAll("nodeUrl");
        k.removeAll("network");
        k.removeAll("dataPath");
        return k;
    }

    Host host;
    std::unique_ptr<ZyrModuleSrvDex> module;
    QList<Sent> sent;
    QVariant txReply;
};

TEST_F(SrvDexOrders, EachOperationRunsItsCommandWithItsMap)
{
    // Each row is one call and the exact parameters it must send. Optional values that are empty
    // are left out of the map, and so is a cancel limit of 0, while 100 goes out as text.
    struct Row {
        std::function<void(ZyrModuleSrvDex&)> call;
        const char* command;
        QVariantMap expected;  // besides nodeUrl, network and dataPath
    };
    // A fill policy of any drops both fill_policy and min_fill_value, even with 1.0 given; min
    // sends both. The remove commands treat the fee differently from the rest: 0.05 is scaled by
    // 10^18 to 50000000000000000, whereas the whole number 5 goes out unchanged. The other
    // commands send 0.05 as typed.
    const Row rows[] = {
        {[](ZyrModuleSrvDex& m) { m.createOrder("w", "ZORB", "QAV", "2.0", "1.5", "0.05", "ask", "any", "1.0"); },
         "ZyrTxSrvDexOrderCreate",
         {{"wallet", "w"}, {"token_sell", "ZORB"}, {"token_buy", "QAV"}, {"value", "2.0"}, {"rate", "1.5"},
          {"fee", "0.05"}, {"side", "ask"}}},
        {[](ZyrModuleSrvDex& m) { m.createOrder("w", "ZORB", "QAV", "2.0", "1.5", "0.05", "", "min", "0.5"); },
         "ZyrTxSrvDexOrderCreate",
         {{"wallet", "w"}, {"token_sell", "ZORB"}, {"token_buy", "QAV"}, {"value", "2.0"}, {"rate", "1.5"},
          {"fee", "0.05"}, {"fill_policy", "min"}, {"min_fill_value", "0.5"}}},
        {[](ZyrModuleSrvDex& m) { m.removeOrder("addr", "0xO1", "0.05"); },
         "ZyrTxSrvDexOrderRemove",
         {{"wallet_address", "addr"}, {"order", "0xO1"}, {"fee", "50000000000000000"}}},
        {[](ZyrModuleSrvDex& m) { m.removeOrder("addr", "0xO1", "5", "ZORB", "QAV", "1.5", "ask"); },
         "ZyrTxSrvDexOrderRemove",
         {{"wallet_address", "addr"}, {"order", "0xO1"}, {"fee", "5"}, {"token_sell", "ZORB"}, {"token_buy", "QAV"},
          {"rate", "1.5"}, {"side", "ask"}}},
        {[](ZyrModuleSrvDex& m) { m.updateOrder("w", "0xO1", "3.0", "0.05"); },
         "ZyrTxSrvDexOrderUpdate",
         {{"wallet", "w"}, {"order", "0xO1"}, {"value", "3.0"}, {"fee", "0.05"}}},
        {[](ZyrModuleSrvDex& m) {
             // The service fee has 22 decimals and is cut, not rounded, to 18: it ends in 678
             // although the next digit is 9. The four empty texts after the fee are left out, and
             // leftover_rate goes along because leftover_enabled is true.
             m.purchaseOrder("w", "0xO1", "1.0", "0.05", "", "", "", "", "buy", true, "1.4",
                             "0.1234567890123456789012", "QAV");
         },
         "ZyrTxSrvDexPurchase",
         {{"wallet", "w"}, {"order", "0xO1"}, {"value", "1.0"}, {"fee", "0.05"}, {"unit", "buy"},
          {"leftover_enabled", true}, {"leftover_rate", "1.4"}, {"service_fee", "0.123456789012345678"},
          {"service_fee_token", "QAV"}}},
        {[](ZyrModuleSrvDex& m) {
             // Here the service fee keeps all its 22 decimals, unlike in the single purchase. With
             // leftovers off, neither leftover key is sent.
             m.purchaseMulti("w", "0xO1,0xO2", "1.0", "0.05", "", false, "", "0.1234567890123456789012");
         },
         "ZyrTxSrvDexPurchaseMulti",
         {{"wallet", "w"}, {"orders", "0xO1,0xO2"}, {"value", "1.0"}, {"fee", "0.05"},
          {"service_fee", "0.1234567890123456789012"}}},
        {[](ZyrModuleSrvDex& m) {
             // A leftover rate of 1.3 is given, but leftovers are off, so it is dropped together
             // with the flag.
             m.purchaseAuto("w", "QAV", "ZORB", "10.0", "0.05", "bid", "", "sell", "", false, "1.3");
         },
         "ZyrTxSrvDexPurchaseAuto",
         {{"wallet", "w"}, {"token_sell", "QAV"}, {"token_buy", "ZORB"}, {"value", "10.0"}, {"fee", "0.05"},
          {"side", "bid"}, {"unit", "sell"}}},
        {[](ZyrModuleSrvDex& m) { m.cancelAllBySeller("w", "addr", "ZORB/QAV", "0.05", "ask", 0); },
         "ZyrTxSrvDexCancelAll",
         {{"wallet", "w"}, {"seller", "addr"}, {"pair", "ZORB/QAV"}, {"fee", "0.05"}, {"side", "ask"}}},
        {[](ZyrModuleSrvDex& m) { m.cancelAllBySeller("w", "addr", "ZORB/QAV", "0.05", "bid", 100); },
         "ZyrTxSrvDexCancelAll",
         {{"wallet", "w"}, {"seller", "addr"}, {"pair", "ZORB/QAV"}, {"fee", "0.05"}, {"side", "bid"},
          {"limit", "100"}}},
        {[](ZyrModuleSrvDex& m) { m.migrateOrder("w", "0xX1", "1.5", "0.05", "ZORB", "QAV"); },
         "ZyrTxSrvDexMigrate",
         {{"wallet", "w"}, {"from", "0xX1"}, {"rate", "1.5"}, {"fee", "0.05"}, {"token_sell", "ZORB"},
          {"token_buy", "QAV"}}},
        {[](ZyrModuleSrvDex& m) { m.cancelXchangeOrder("addr", "0xX1", "0.05"); },
         "ZyrTxDexOrderRemove",
         {{"wallet_address", "addr"}, {"tx_hash", "0xX1"}, {"fee", "50000000000000000"}}},
    };
    for (const Row& row : rows) {
        sent.clear();
        QSignalSpy errors(module.get(), &ZyrModuleSrvDex::transactionError);
        row.call(*module);
        const Sent tx = lastTx();
        EXPECT_EQ(tx.command, row.command);
        EXPECT_EQ(tx.params.value("network").toString(), "Dunmoor") << row.command;
        EXPECT_TRUE(tx.params.contains("nodeUrl") && tx.params.contains("dataPath")) << row.command;
        QVariantMap rest = tx.params;
        // With the three common keys removed the maps are compared whole, so a key too many fails
        // just like a missing one.
        rest.remove("nodeUrl");
        rest.remove("network");
        rest.remove("dataPath");
        EXPECT_EQ(rest, row.expected) << row.command;
        // No reply is given in this test, so an error here would mean that the module refused the
        // call itself.
        EXPECT_EQ(errors.count(), 0) << row.command;
    }
}

TEST_F(SrvDexOrders, MissingRequiredValueSendsNothing)
{
    // Each call leaves out one value: the token to buy, the order, the side and the amount. The
    // side is optional when creating an order, as the rows above show, but required for cancelling
    // all.
    QSignalSpy errors(module.get(), &ZyrModuleSrvDex::transactionError);
    module->createOrder("w", "ZORB", "", "2.0", "1.5", "0.05");
    module->purchaseOrder("w", "", "1.0", "0.05");
    module->cancelAllBySeller("w", "addr", "ZORB/QAV", "0.05", "");
    module->purchaseAuto("w", "QAV", "ZORB", "", "0.05");
    EXPECT_TRUE(lastTx().command.isEmpty());
    ASSERT_EQ(errors.count(), 4);
    const QStringList names{"createOrder", "purchaseOrder", "cancelAllBySeller", "purchaseAuto"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(errors.at(i).at(0).toString(), names.at(i));
        EXPECT_EQ(errors.at(i).at(1).toString(), "Missing required parameters");
    }
}

TEST_F(SrvDexOrders, ReplyShapesDecideSuccessOrError)
{
    struct Row {
        const char* reply;
        bool success;
        const char* error;  // the transactionError text when not a success
        QVariantMap map;
    };
    // An object reply counts as success unless it holds an error or a result whose success is
    // false; an empty result array therefore succeeds with an empty map. The error text is the
    // message under error if there is one, then the message under result, then a fixed sentence.
    const Row rows[] = {
        {R"({"result":{"tx_hash":"0xT","success":true,"queueHash":"q"}})", true, "",
         {{"tx_hash", "0xT"}, {"success", true}, {"queueHash", "q"}}},
        {R"({"result":{"queueHash":"q","idQueue":"q","toQueue":true,"success":true}})", true, "",
         {{"queueHash", "q"}, {"idQueue", "q"}, {"toQueue", true}, {"success", true}}},
        {R"({"result":[]})", true, "", {}},
        {R"({"error":{"message":"No response has been received from the node"},"result":{"success":false}})", false,
         "No response has been received from the node", {}},
        // A command that composed nothing says so in its result only.
        {R"({"result":{"success":false,"message":"There is no result block in the response."}})", false,
         "There is no result block in the response.", {}},
        {R"({"result":{"success":false}})", false, "The node did not accept the transaction", {}},
        {"not json at all", false, "not json at all", {}},
        // An answer that is JSON but no object is no reply either: its text is the error.
        {R"([1,"x"])", false, R"([1,"x"])", {}},
        {"", false, "Empty response from node", {}},
    };
    for (const Row& row : rows) {
        QSignalSpy created(module.get(), &ZyrModuleSrvDex::orderCreated);
        QSignalSpy errors(module.get(), &ZyrModuleSrvDex::transactionError);
        txReply = QVariant(QByteArray(row.reply));
        // Cleared for each row, or the refresh after an earlier success would break the check that
        // a failure causes none.
        sent.clear();
        module->createOrder("w", "ZORB", "QAV", "2.0", "1.5", "0.05");
        if (row.success) {
            ASSERT_EQ(created.count(), 1) << row.reply;
            EXPECT_EQ(created.at(0).at(0).toMap(), row.map) << row.reply;
            EXPECT_EQ(errors.count(), 0) << row.reply;
            EXPECT_TRUE(sentCommand("ZyrGetSrvDexOrdersCommand")) << "all orders are asked again";
        } else {
            EXPECT_EQ(created.count(), 0) << row.reply;
            ASSERT_EQ(errors.count(), 1) << row.reply;
            EXPECT_EQ(errors.at(0).at(0).toString(), "createOrder");
            EXPECT_EQ(errors.at(0).at(1).toString(), row.error) << row.reply;
            EXPECT_FALSE(sentCommand("ZyrGetSrvDexOrdersCommand")) << "no refresh after a failure";
        }
    }
}

TEST_F(SrvDexOrders, CancelAllAndMigrateResultMaps)
{
    QSignalSpy cancelled(module.get(), &ZyrModuleSrvDex::cancelAllCompleted);
    // The data sits in the first element of the result array. The map takes count and command from
    // it and digs the hash out of the nested result, whose tx becomes tx_hash.
    txReply = QByteArray(R"({"result":[{"count":3,"command":"cancel_all","result":[{"tx":"0xC"}]}]})");
    module->cancelAllBySeller("w", "addr", "ZORB/QAV", "0.05", "ask", 100);
    // A count that is no number reads as 0, and without a nested result the map has no tx_hash key
    // at all instead of an empty one.
    txReply = QByteArray(R"({"result":[{"count":"x","command":"cancel_all"}]})");
    module->cancelAllBySeller("w", "addr", "ZORB/QAV", "0.05", "bid", 100);
    ASSERT_EQ(cancelled.count(), 2);
    EXPECT_EQ(cancelled.at(0).at(0).toMap(),
              (QVariantMap{{"count", 3}, {"command", "cancel_all"}, {"tx_hash", "0xC"}}));
    EXPECT_EQ(cancelled.at(1).at(0).toMap(), (QVariantMap{{"count", 0}, {"command", "cancel_all"}}));

    // One accepted migration sends both orderMigrated and migrateOrderCompleted; a failed one
    // sends migrateOrderError. The three replies below therefore give counts of 2, 2 and 1.
    QSignalSpy migrated(module.get(), &ZyrModuleSrvDex::orderMigrated);
    QSignalSpy completed(module.get(), &ZyrModuleSrvDex::migrateOrderCompleted);
    QSignalSpy migrateError(module.get(), &ZyrModuleSrvDex::migrateOrderError);
    // When result has a value object, that object becomes the map and its neighbour other is
    // dropped.
    txReply = QByteArray(R"({"result":{"value":{"tx_hash":"0xM"},"other":1}})");
    module->migrateOrder("w", "0xX1", "1.5", "0.05");
    // Without result and without error the migration still counts as done, with an empty map.
    txReply = QByteArray(R"({"other":1})");
    module->migrateOrder("w", "0xX1", "1.5", "0.05");
    txReply = QByteArray(R"({"error":"Wallet open failed"})");
    module->migrateOrder("w", "0xX1", "1.5", "0.05");
    ASSERT_EQ(migrated.count(), 2);
    ASSERT_EQ(completed.count(), 2);
    EXPECT_EQ(migrated.at(0).at(0).toMap(), (QVariantMap{{"tx_hash", "0xM"}}));
    EXPECT_TRUE(completed.at(1).at(0).toMap().isEmpty());
    ASSERT_EQ(migrateError.count(), 1);
    EXPECT_FALSE(migrateError.at(0).at(0).toString().isEmpty());
}

TEST_F(SrvDexOrders, FindMatchesAgainstTheNode)
{
    QSignalSpy found(module.get(), &ZyrModuleSrvDex::findMatchesCompleted);
    // Without an address the search ends at once: the signal still comes, with the hash and an
    // empty list, so the caller gets its answer, and no command goes out.
    module->findMatches("0xA1", "");
    ASSERT_EQ(found.count(), 1);
    EXPECT_EQ(found.at(0).at(0).toString(), "0xA1");
    EXPECT_TRUE(found.at(0).at(1).toList().isEmpty());
    EXPECT_TRUE(sent.isEmpty());

    module->findMatches("0xA1", "addrA");
    ASSERT_EQ(found.count(), 2);
    EXPECT_EQ(found.at(1).at(0).toString(), "0xA1");
    const QVariantList matches = found.at(1).at(1).toList();
    ASSERT_EQ(matches.size(), 1);
    EXPECT_EQ(matches.first().toMap().value("order").toString(), "0xB2");
    // The node's record shows the command line the search turned into; the network in it comes
    // from the filter set in SetUp.
    const auto lines = NetworkCommandTest::lines(*s_node);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "srv_dex find_matches -net Dunmoor -order 0xA1 -addr addrA"),
              lines.end());

    // An error reply gives the hash and no matches, and no transaction error.
    s_node->setFixture("srv_dex find_matches", QJsonDocument::fromJson(
                                                   R"({"result":[{"errors":[{"code":7,"message":"none"}]}]})")
                                                   .object());
    QSignalSpy errors(module.get(), &ZyrModuleSrvDex::transactionError);
    module->findMatches("0xA2", "addrA");
    EXPECT_EQ(found.last().at(0).toString(), "0xA2");
    EXPECT_TRUE(found.last().at(1).toList().isEmpty());
    EXPECT_EQ(errors.count(), 0);
    s_node->removeFixture("srv_dex find_matches");
}

TEST_F(SrvDexOrders, SlippagePreviewAgainstTheNode)
{
    // best_ask is empty, so bestPrice falls back to best_bid, although the side asked for is buy.
    s_node->setFixture("srv_dex slippage", QJsonDocument::fromJson(R"({"result":{"effective_price":"1.26",
        "best_ask":"","best_bid":"1.5","slippage":0.01,"levels_used":2,"totally_filled":true}})").object());
    QSignalSpy calculated(module.get(), &ZyrModuleSrvDex::slippageCalculated);
    module->requestSlippage("ZORB/QAV", "10.0", "buy", "base");
    ASSERT_EQ(calculated.count(), 1);
    const QVariantMap map = calculated.at(0).at(0).toMap();
    EXPECT_EQ(map.value("bestPrice").toString(), "1.5");
    EXPECT_EQ(map.value("effectivePrice").toString(), "1.26");
    EXPECT_EQ(map.value("slippage").toString(), "") << "a number where text belongs reads as empty";
    EXPECT_EQ(map.value("levelsUsed").toLongLong(), 2);
    EXPECT_TRUE(map.value("totallyFilled").toBool());
    EXPECT_FALSE(map.value("hasLiquidity").toBool());
    const auto lines = NetworkCommandTest::lines(*s_node);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "srv_dex slippage -net Dunmoor -pair ZORB/QAV -value 10.0 -side buy -unit base"),
              lines.end());
    s_node->removeFixture("srv_dex slippage");
}

TEST_F(SrvDexOrders, DryRunRefusedWithoutTokens)
{
    QSignalSpy calculated(module.get(), &ZyrModuleSrvDex::purchaseAutoDryRunCalculated);
    // The token to sell is empty. The refusal is reported as an empty map on the usual signal, so
    // the caller is answered without a command being sent.
    module->requestPurchaseAutoDryRun("w", "", "ZORB", "10.0", "0.05");
    ASSERT_EQ(calculated.count(), 1);
    EXPECT_TRUE(calculated.at(0).at(0).toMap().isEmpty());
    EXPECT_TRUE(sent.isEmpty());
}

TEST(SrvDexPreviews, DryRunReplies)
{
    // Rates and requested sums are read from the matches: rates 0.8 and 1.2, bought 1.5 + 2.5 =
    // 4.0, sold 1.8 + 2.0 = 3.8, not the 10.0 the reply gives as sell. The third match has no
    // token_sell, so its 9.0 is left out, and the 7 is no object.
    const QByteArray twoMatches = R"({"result":{"buy":"4.0","sell":"10.0","orders":2,"dry_run":true,"matches":[
        {"rate":"1.2","token_buy":"ZORB","token_sell":"QAV","executed_buy":"1.5","executed_sell":"1.8"},
        {"rate":"0.8","token_buy":"ZORB","token_sell":"QAV","executed_buy":"2.5","executed_sell":"2.0"},
        {"token_buy":"ZORB","executed_buy":"9.0"}, 7]}})";
    QVariantMap map = ZyrSrvDexPreviews::readDryRun(twoMatches, "QAV", "ZORB");
    EXPECT_EQ(map.value("minRate").toString(), "0.8");
    EXPECT_EQ(map.value("maxRate").toString(), "1.2");
    EXPECT_EQ(map.value("actualBuyRequested").toString(), "4.0");
    EXPECT_EQ(map.value("actualSellRequested").toString(), "3.8");
    // matchesCount is the length of the array, with the two unusable entries included;
    // ordersClosed is taken from orders.
    EXPECT_EQ(map.value("matchesCount").toLongLong(), 4);
    EXPECT_EQ(map.value("ordersClosed").toLongLong(), 2);
    EXPECT_TRUE(map.value("dryRun").toBool());
    EXPECT_FALSE(map.contains("error"));

    // The reply's own words win where it has them, from error or from the first entry of errors;
    // an entry without a message gives a fixed text. The last row has a sell amount alone and is
    // refused, because the preview needs buy.
    struct Row {
        QByteArray reply;
        const char* error;
    } rows[] = {
        {"", "Empty response from node"},
        {"{oops", "Invalid dry-run response"},
        {R"({"result":5})", "Dry-run result is empty"},
        {R"({"error":"pair not found"})", "pair not found"},
        {R"({"result":{"errors":[{"message":"no liquidity"}]}})", "no liquidity"},
        {R"({"result":{"errors":[{}]}})", "Dry-run returned an error"},
        {R"({"result":{"sell":"1.0"}})", "Dry-run did not return expected amount"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZyrSrvDexPreviews::readDryRun(row.reply, "QAV", "ZORB").value("error").toString(), row.error)
            << row.reply.constData();
    // A top-level array and an object that is itself the data.
    EXPECT_EQ(ZyrSrvDexPreviews::readDryRun(QByteArray(R"([{"buy":"2.0"}])"), "", "").value("actualBuy").toString(),
              "2.0");
    EXPECT_EQ(
        ZyrSrvDexPreviews::readDryRun(QByteArray(R"({"matches":[],"buy":"3.0"})"), "", "").value("actualBuy").toString(),
        "3.0");
}

TEST(SrvDexNumbers, TextArithmetic)
{
    // The division only moves the point two places left in the text, which is why even abc becomes
    // a.bc. Outer zeros go, but one decimal stays, so 0100 gives 1.0. The long value is cut at 18
    // decimals: the next digit is 7, yet the last 6 is not rounded up.
    const std::pair<const char*, const char*> divide[] = {
        {"12345", "123.45"}, {"5", "0.05"},   {"50", "0.5"},     {"100", "1.0"}, {"12.345", "0.12345"},
        {"1.5", "0.015"},    {"-250", "-2.5"}, {"0100", "1.0"},  {"0.00", "0.0"}, {"", "0.0"},
        {"1.123456789012345678901", "0.011234567890123456"},      {"abc", "a.bc"},
    };
    for (const auto& [in, out] : divide)
        EXPECT_EQ(ZyrSrvDexNumbers::stringDivideBy100(in), out) << in;

    EXPECT_EQ(ZyrSrvDexNumbers::invertPrice("4"), "0.25000000");
    EXPECT_EQ(ZyrSrvDexNumbers::invertPrice("3"), "0.33333333");
    // Zero and texts that are not numbers, the decimal comma among them, give a bare 0 and not
    // 0.00000000.
    for (const char* zero : {"0", "", "1,5", "abc12"})
        EXPECT_EQ(ZyrSrvDexNumbers::invertPrice(zero), "0") << zero;
    EXPECT_EQ(ZyrSrvDexNumbers::calculateTotal("2", "3.5"), "7.00000000");
    // The amount is the total divided by the price, 7 / 2 = 3.5; a price of zero gives a bare 0.
    EXPECT_EQ(ZyrSrvDexNumbers::calculateAmount("7", "2"), "3.50000000");
    EXPECT_EQ(ZyrSrvDexNumbers::calculateAmount("7", "0"), "0");
    // Digits a double would lose stay exact.
    EXPECT_EQ(ZyrSrvDexNumbers::calculateTotal("1.00000001", "100000000000"), "100000001000.00000000");

    for (const char* yes : {"12.5", ".5", "7", "-3"})
        EXPECT_TRUE(ZyrSrvDexNumbers::isValidNumber(yes)) << yes;
    // A leading point is accepted but a trailing one is not, and the whole text must be a number:
    // 12abc fails although it starts with one.
    for (const char* no : {"", "12.", "abc", "1e", "abc12", "12abc"})
        EXPECT_FALSE(ZyrSrvDexNumbers::isValidNumber(no)) << no;
}

}  // namespace
