// The wallet history command through the worker factory, against the fake node: history
// and pending entries together, the queue reports, the stop flag and the empty wallet.
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/commands/wallet/zyr_wallet_history_command.h"
#include "app/json/json_document.h"
#include "tests/app/commands/log_capture.h"
#include "tests/fakenode/fakenode_client.h"

#include <memory>

namespace {

// Each address repeats its own letter, so the wallet, the fee address and the recipient cannot be
// mistaken for one another in a comparison.
const QString kWallet = QString(64, 'W');
const QString kFeeAddr = QString(64, 'F');
const QString kBob = QString(64, 'B');

// Creates the history command through the worker factory and runs it directly, without the
// dispatcher. SetUp prepares the node's fee, history and mempool replies and installs a queue link
// that records the command's reports in two vectors. The tests then compare the reply, those
// vectors and the number of requests the node received.
class WalletHistoryCommand : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        registerWalletCommands(ZyrWorkerFactory::instance());
        ZyrGetWalletHistoryCommand::QueueLink link;
        // Both callbacks write into this fixture through the captured pointer, joining their
        // arguments with "|" so that one string comparison covers a whole report.
        link.updateInfoTransaction = [this](const std::string& a, const std::string& h, const std::string& rc) {
            cleanups.push_back(a + "|" + h + "|" + rc);
        };
        link.addExternalMempoolOperation = [this](const std::string& a, const std::string& h, const std::string& n,
                                                  const std::string& c) {
            added.push_back(a + "|" + h + "|" + n + "|" + c);
        };
        ZyrGetWalletHistoryCommand::setQueueLink(link);

        s_node->setFixture(
            QStringLiteral("net"),
            QJsonObject{{"result", QJsonArray{QJsonObject{
                                       {"fees", QJsonObject{{"network", QJsonObject{{"coins", "0.01"},
                                                                                    {"balance", "1"},
                                                                                    {"ticker", "ZORB"},
                                                                                    {"addr", kFeeAddr}}}}}}}}});
        const QJsonObject send{
            {"tx_type", "send"}, {"send_coins", "1.0"}, {"token", "ZORB"}, {"destination_address", kBob}};
        // The history list is the result's first element; QJsonValue keeps it nested under
        // Clang 14 too, which takes QJsonArray{QJsonArray{...}} for a copy of the inner list.
        s_node->setFixture(
            QStringLiteral("tx_history"),
            QJsonObject{{"result", QJsonArray{QJsonValue(QJsonArray{QJsonObject{
                                       {"hash", "0x1"}, {"status", "ACCEPTED"}, {"data", QJsonArray{send}}}})}}});
        // The entries differ only in hash and ledger code; each one sends 2.0 ZORB from the wallet
        // to kBob.
        auto datum = [](const char* hash, const char* rc) {
            return QJsonObject{{"datum_hash", hash},
                               {"datum_type", "DATUM_TX"},
                               {"from", kWallet},
                               {"ledger_rc", rc},
                               {"to", QJsonArray{QJsonObject{{"addr", kBob}, {"coins", "2.0"}, {"token", "ZORB"}}}}};
        };
        // Three cases in one mempool: 0x1 is also in the history, 0x2 has an empty ledger code,
        // and 0x3 carries a ledger error code.
        s_node->setFixture(
            QStringLiteral("mempool list"),
            QJsonObject{
                {"result",
                 QJsonArray{QJsonObject{
                     {"chains", QJsonArray{QJsonObject{
                                    {"name", "main"},
                                    {"datums", QJsonArray{datum("0x1", ""), datum("0x2", ""),
                                                          datum("0x3", "ZYR_LEDGER_TX_ALREADY_CACHED")}}}}}}}}});
    }
    // The link is static and its callbacks point into this fixture, so it must be cleared before
    // the fixture is destroyed.
    void TearDown() override { ZyrGetWalletHistoryCommand::setQueueLink({}); }

    ZyrJsonObject run(const ZyrJsonObject& params, bool stop = false)
    {
        std::unique_ptr<ZyrAbstractCommand> command(
            ZyrWorkerFactory::instance().createWorker("ZyrGetWalletHistoryCommand"));
        EXPECT_NE(command, nullptr);
        // The flag is set before execution starts, so the command meets it at its first check.
        if (stop)
            command->forceStopAllOperations();
        return command->executeCommand(params).toObject();
    }
    ZyrJsonObject params(const char* wallet)
    {
        ZyrJsonObject p;
        p.insert("wallet", wallet);
        p.insert("network", "Dunmoor");
        p.insert("wallet_address", kWallet.toStdString());
        p.insert("nodeUrl", s_node->url());
        return p;
    }

    // Filled by the queue link during run(). GoogleTest builds a new fixture for each test, so
    // both start empty.
    std::vector<std::string> cleanups, added;
};

}  // namespace

TEST_F(WalletHistoryCommand, HistoryThenPendingEntriesAndQueueReports)
{
    const ZyrJsonObject reply = run(params("alice"));
    // The keys come back in alphabetical order, not in the order of the checks below.
    EXPECT_EQ(reply.keys(), (std::vector<std::string>{"history", "networkName", "walletAddr", "walletName"}));
    EXPECT_EQ(reply.value("walletName").toString(), "alice");
    EXPECT_EQ(reply.value("walletAddr").toString(), kWallet.toStdString());
    EXPECT_EQ(reply.value("networkName").toString(), "Dunmoor");
    const ZyrJsonArray history = reply.value("history").toArray();
    ASSERT_EQ(history.size(), 3);  // 0x1 once, from the history; 0x2 and 0x3 pending
    EXPECT_EQ(history.at(0).toObject().value("tx_hash").toString(), "0x1");
    // The node's ACCEPTED status, on an entry that sends coins, is shown as "Sent".
    EXPECT_EQ(history.at(0).toObject().value("status").toString(), "Sent");
    EXPECT_EQ(history.at(1).toObject().value("tx_hash").toString(), "0x2");
    EXPECT_EQ(history.at(1).toObject().value("status").toString(), "Pending");
    EXPECT_EQ(history.at(1).toObject().value("tx_status").toString(), "PROCESSING");

    const std::string w = kWallet.toStdString();
    // Only the entries missing from the history are reported as external operations, so 0x1 is not
    // among them.
    EXPECT_EQ(added, (std::vector<std::string>{w + "|0x2|Dunmoor|ExternalTransaction",
                                               w + "|0x3|Dunmoor|ExternalTransaction"}));
    // An empty ledger code leaves the queue's operation alone until its mempool check settles it.
    EXPECT_EQ(cleanups, (std::vector<std::string>{w + "|0x3|ZYR_LEDGER_TX_ALREADY_CACHED"}));
}

TEST_F(WalletHistoryCommand, StopFlagAndEmptyWallet)
{
    EXPECT_EQ(ZyrJsonDocument(run(params("alice"), true)).toJson(),
              R"({"error":"History request aborted - application shutting down"})");
    // The abort comes before any request is sent. SetUp cleared the node's records, so this count
    // covers the stopped run alone.
    EXPECT_EQ(s_node->records().size(), 0);

    // An empty wallet name is not an error: the reply keeps its shape, with an empty history array
    // and the address from the request.
    const ZyrJsonObject reply = run(params(""));
    EXPECT_TRUE(reply.value("history").isArray());
    EXPECT_TRUE(reply.value("history").toArray().isEmpty());
    EXPECT_EQ(reply.value("walletAddr").toString(), kWallet.toStdString());
    EXPECT_EQ(s_node->records().size(), 1);  // the fee request only
}

TEST_F(WalletHistoryCommand, HistoryErrorStillGivesPendingEntries)
{
    // Takes the place of the history fixture for this test, while the fee and mempool replies stay
    // as SetUp left them.
    s_node->setSwitch(QStringLiteral("tx_history"), QStringLiteral("error"),
                      QJsonObject{{"code", 1}, {"message", "down"}});
    // Has to exist before the command runs in order to catch its messages.
    LogCapture log;
    const ZyrJsonArray history = run(params("alice")).value("history").toArray();
    // The total matches the normal run but is made up differently. There, one history entry and
    // two pending ones give 3; here the history is empty, so 0x1 is no longer a duplicate and all
    // three mempool entries are listed.
    EXPECT_EQ(history.size(), 3);
    // Since the size alone would not reveal the failure, the single log message shows that the
    // history request did fail.
    EXPECT_EQ(log.count("getHistory() Error."), 1);
}
