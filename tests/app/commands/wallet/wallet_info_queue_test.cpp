// The queue-aware wallet info command: available balances less the spending still waiting
// in the transaction queue, and the wallet's folder and node flag from the wallets manager.
#include "app/commands/framework/zyr_command_framework.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/commands/wallet/zyr_wallet_info_command.h"
#include "app/json/coin.h"
#include "app/json/wallet_interface.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "sdk/core/zyr_math_convert.h"
#include "tests/app/commands/log_capture.h"
#include "tests/app/commands/wallet/wallet_command_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <QTemporaryDir>

using namespace WalletCommandTest;

namespace {

using Item = Command::QueueInfoConteiner;

// Builds one queue entry for the table below. The units differ by field: fee is a whole number of
// mivanto, feeNet is a decimal number of coins, and amount may be either, so "1.5" is 1.5 coins
// while "2000000000000000000" is 2 coins.
Item item(const char* token, const char* native, const char* amount, const char* fee, const char* feeNet)
{
    Item i;
    i.walletAddress = "W";
    i.tokenName = token;
    i.nativeTicker = native;
    i.amount = amount;
    i.fee = fee;
    i.feeNet = feeNet;
    return i;
}

// Expected coin text goes through the same Coin conversion as the command's output, so the tests
// compare amounts without fixing how many decimals are printed.
std::string coins(const char* text)
{
    return Zyr::Coin(std::string(text)).toCoinsString();
}

const char kHuge[] = "100000000000000000000000000000000000000000000000000000000000.0";  // 10^59 coins
// 2^256 - 1, the largest value a 256-bit amount can hold. One more mivanto on top would wrap round
// to 0 and look like no fees at all.
const char kMaxMivanto[] = "115792089237316195423570985008687907853269984665640564039457584007913129639935";

TEST(WalletInfoQueue, AvailableBalanceTable)
{
    // Each row starts from this balance. The first native transfer costs 1.5 + 0.1 + 0.05 = 1.65
    // coins, which leaves 8.35. When VEX is sent instead, VEX loses 2 coins, and ZORB loses only
    // the 0.15 of fees, which leaves 9.85.
    const std::string ten = "10000000000000000000";  // 10 coins in mivanto
    struct Case {
        const char* name;
        const char* ticker;
        QList<Item> items;
        const char* available;  // mivanto, or null for no available balance
    };
    const Case cases[] = {
        {"empty queue", "ZORB", {}, nullptr},
        {"native transfer: value, fee and network fee", "ZORB",
         {item("ZORB", "ZORB", "1.5", "100000000000000000", "0.05")}, "8350000000000000000"},
        {"other token: its value only", "VEX", {item("VEX", "ZORB", "2.0", "100000000000000000", "0.05")},
         "8000000000000000000"},
        {"other token: fees from the native token", "ZORB",
         {item("VEX", "ZORB", "2.0", "100000000000000000", "0.05")}, "9850000000000000000"},
        {"a third token is untouched", "TRD", {item("VEX", "ZORB", "2.0", "100000000000000000", "0.05")}, nullptr},
        {"no token name: fees only", "ZORB", {item("", "ZORB", "", "100000000000000000", "")}, "9900000000000000000"},
        {"two items", "ZORB",
         {item("ZORB", "ZORB", "1.0", "0", ""), item("ZORB", "ZORB", "2000000000000000000", "0", "0.5")},
         "6500000000000000000"},
        {"overspending stops at zero", "ZORB", {item("ZORB", "ZORB", "11.0", "0", "")}, "0"},
        // 2 x 10^77 mivanto is more than 2^256 - 1: the sum is refused, nothing is available.
        {"queued amounts beyond the largest amount", "ZORB",
         {item("ZORB", "ZORB", kHuge, "0", ""), item("ZORB", "ZORB", kHuge, "0", "")}, "0"},
        {"fees beyond the largest amount", "ZORB",
         {item("VEX", "ZORB", "1.0", kMaxMivanto, ""), item("VEX", "ZORB", "1.0", "1", "")}, "0"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that no text or log line from one case can satisfy the
        // checks of the next.
        std::string mivanto, coinText;
        LogCapture log;
        // The result tells whether the queue touches this token at all. False goes with two empty
        // strings, which is not the same as true with "0": the first means nothing is reserved,
        // the second that nothing is left.
        const bool used = ZyrGetWalletInfoQueueCommand::availableAfterQueue(ten, c.ticker, c.items, mivanto, coinText);
        EXPECT_EQ(used, c.available != nullptr) << c.name;
        EXPECT_EQ(mivanto, c.available ? c.available : "") << c.name;
        if (c.available) {
            // Derived from the expected mivanto, so both outputs have to describe the same amount.
            EXPECT_EQ(coinText, Zyr::Coin(zyr_uint256_scan_uninteger(c.available)).toCoinsString()) << c.name;
        }
        // These extra checks are chosen by the words of the case name. Renaming a case so that it
        // no longer starts with "overspending" would drop them without any failure.
        if (std::string(c.name).rfind("overspending", 0) == 0) {
            EXPECT_EQ(log.count("There is no support for negative numbers, the result is zero."), 1);
            EXPECT_EQ(coinText, coins("0.0"));
        }
        // Matches the two cases with "beyond" in their names. The log line is what tells a refused
        // sum from ordinary overspending, as both give "0".
        if (std::string(c.name).find("beyond") != std::string::npos) {
            EXPECT_EQ(log.count("add up beyond the largest amount: nothing is available"), 1) << c.name;
        }
    }
}

// Runs the whole command against the fake node, with a transaction queue that is rebuilt for each
// test in a folder of its own.
class WalletInfoQueueCommand : public ZyrFakeNodeSuite {
protected:
    static void SetUpTestSuite()
    {
        // A static method here hides the base one, so the base setup has to be called explicitly,
        // and it comes first.
        ZyrFakeNodeSuite::SetUpTestSuite();
        routerWalletsManager();
    }
    void SetUp() override
    {
        // The node is shared by the tests of the suite, so what an earlier test left in it is
        // cleared before the replies are set.
        s_node->clear();
        s_node->setRawFixture(QStringLiteral("wallet info"), R"({"result":[[{"wallet":"w1","addr":"QAddr","network":"Dunmoor","signs":"sig_dil",
            "tokens":[{"coins":"10.0","mivanto":"10000000000000000000","token":{"ticker":"ZORB","description":"z"}},
                      {"coins":"5.0","mivanto":"5000000000000000000","token":{"ticker":"VEX","description":"k"}},
                      {"coins":"1.0","mivanto":"1000000000000000000","token":{"ticker":"TRD","description":"t"}}]}]]})");
        s_node->setRawFixture(QStringLiteral("net list"), R"({"result":[{"networks":["Dunmoor","Pravon"]}]})");
        // The controller is a single shared object. Deleting it before asking for it again keeps
        // operations queued by an earlier test out of this one, and the new one then saves into
        // this test's folder.
        ZyrTransactionQueueController::deleteTransactionController();
        ZyrTransactionQueueController* queue = ZyrTransactionQueueController::getTransactionController();
        queue->setPathToSaves(m_dir.path(), true);
    }
    // Runs before the fixture's members are destroyed, so the controller is gone by the time its
    // folder is removed.
    void TearDown() override { ZyrTransactionQueueController::deleteTransactionController(); }

    // Queues one transfer from QAddr. An empty txHash means it still waits and reserves its
    // spending; a filled one marks it as submitted. The fees are fixed at 0.1 + 0.05 = 0.15 ZORB,
    // whichever token is sent.
    static void queueTransfer(const char* token, const char* amount, const char* txHash, const char* queueHash)
    {
        CommandExecution::OperationContext op;
        op.commandName = "ZyrTxCreateCommand";
        op.walletAddress = "QAddr";
        op.queueHash = queueHash;
        op.txHash = txHash;
        op.nativeTicker = "ZORB";
        op.feeNet = "0.05";
        op.effectiveParams = {{"token_name", token}, {"amount", amount}, {"fee", "100000000000000000"}};
        // A failed ASSERT in a helper returns from the helper only. The calling test is marked as
        // failed but runs on.
        ASSERT_TRUE(ZyrTransactionQueueController::getTransactionController()->addOperation(op, false));
    }
    static ZyrWalletsManager* manager() { return routerWalletsManager(); }
    ZyrJsonValue info(const std::string& json)
    {
        return run<ZyrGetWalletInfoQueueCommand>("ZyrGetWalletInfoQueueCommand", params(json, s_node->url()));
    }

    // Google Test builds a new fixture object for each test, so every test gets an empty folder.
    QTemporaryDir m_dir;
};

TEST_F(WalletInfoQueueCommand, QueuedSpendingIsTakenOff)
{
    // An amount in exponent form is read as mivanto: 1.0e+18 is 1 VEX, so 5 - 1 = 4 VEX stay
    // available.
    queueTransfer("VEX", "1.0e+18", "", "q1");
    queueTransfer("ZORB", "9.0", "0xAAAA000000000000000000000000000000000000000000000000000000000001", "q2");
    // The tokens keep the order of the node's reply: ZORB, VEX, TRD. ZORB ends at 10 - 0.15 =
    // 9.85; had the submitted transfer counted too, another 9.15 would be gone and 0.7 left.
    const ZyrJsonArray tokens = info(R"({"wallet":"w1","network":"Dunmoor","wallet_address":"QAddr"})")
                                    .toObject().value("result").toObject().value("network").toObject()
                                    .value("tokens").toArray();
    ASSERT_EQ(tokens.size(), 3);
    // The submitted ZORB transfer no longer counts; the VEX one costs ZORB its fees.
    EXPECT_EQ(tokens.at(0).toObject().value("availableMivanto").toString(), "9850000000000000000");
    EXPECT_EQ(tokens.at(1).toObject().value("availableMivanto").toString(), "4000000000000000000");
    EXPECT_EQ(tokens.at(1).toObject().value("availableCoins").toString(), coins("4.0"));
    // Nothing in the queue spends TRD, so its available fields are empty instead of repeating the
    // balance.
    EXPECT_EQ(tokens.at(2).toObject().value("availableMivanto").toString(), "");
    EXPECT_EQ(tokens.at(2).toObject().value("availableCoins").toString(), "");
}

// A large queue: one pass over it for the wallet's three tokens and one log line for it, at
// the debug level too (a line per queued item per token made the log grow with the square
// of the queue, as each head's check reads the whole queue).
TEST_F(WalletInfoQueueCommand, ALargeQueueIsSummedOnceWithOneLogLine)
{
    // Even numbers queue ZORB and odd ones VEX, 100 of each. The number in the queue hash keeps
    // the 200 operations distinct.
    for (int i = 0; i < 200; ++i)
        queueTransfer(i % 2 ? "VEX" : "ZORB", "0.001", "", ("q" + std::to_string(i)).c_str());
    const zyr_log_level level = zyr_log_level_get();
    zyr_log_level_set(ZYR_LOG_DEBUG);
    LogCapture log;
    const ZyrJsonArray tokens = info(R"({"wallet":"w1","network":"Dunmoor","wallet_address":"QAddr"})")
                                    .toObject().value("result").toObject().value("network").toObject()
                                    .value("tokens").toArray();
    // Restored before the ASSERT below, which would leave the test at once on failure and let the
    // debug level leak into later tests.
    zyr_log_level_set(level);
    ASSERT_EQ(tokens.size(), 3);
    // ZORB: 100 x 0.001 in value and 200 x (0.1 + 0.05) in fees, more than its 10.0; VEX 100 x 0.001.
    EXPECT_EQ(tokens.at(0).toObject().value("availableMivanto").toString(), "0");
    EXPECT_EQ(tokens.at(1).toObject().value("availableMivanto").toString(), "4900000000000000000");
    EXPECT_EQ(log.count("[getAvailableBalance]"), 1);
    // VEX is 100 x 0.001 = 0.1. ZORB is 0.1 of value plus 200 x 0.15 = 30 of fees, together 30.1.
    EXPECT_EQ(log.count("200 queued operation(s) of QAddr reserve: VEX 0.1, ZORB 30.1"), 1);
    size_t bytes = 0;
    for (const std::string& line : log.lines())
        bytes += line.size();
    // A limit on the total catches per-item logging under any wording: 200 items for three tokens
    // would be 600 lines, and 8192 bytes leave fewer than 14 for each.
    EXPECT_LT(bytes, size_t(8 * 1024)) << log.lines().size() << " lines";
}

TEST_F(WalletInfoQueueCommand, FolderAndNodeFlagFromTheWalletsManager)
{
    QTemporaryDir files;
    const std::string folder = files.path().toStdString();
    // The wallet has to exist in the folder before its address can be worked out, and the expected
    // node commands below are built from that address.
    ASSERT_TRUE(ZyrWalletInterface::createWallet("app1", folder, "sig_dil", "0x" + std::string(64, 'c'), "").first);
    unsigned int status = 0;
    const std::string address = ZyrWalletInterface::getWalletAddress("app1", folder, "Dunmoor", status);

    CommonWallet::WalletInfo app1;
    app1.walletName = QStringLiteral("app1");
    app1.path = files.path();
    CommonWallet::WalletInfo node1;
    node1.walletName = QStringLiteral("node1");
    node1.path = files.path();
    // Both records name the same folder, so this flag is what sets node1 apart from app1: the node
    // is then asked by wallet name and not by address.
    node1.isNodeWallet = true;
    manager()->setWalletsInfo({{app1.walletName, app1}, {node1.walletName, node1}});

    // With no network given, the command first asks the node for its networks and then sends one
    // wallet info per network, each with the address the wallet has there.
    info(R"({"wallet":"app1"})");
    EXPECT_EQ(nodeLines(*s_node), (QStringList{QStringLiteral("net list"), QString::fromStdString("wallet info -addr " + address),
                                               QString::fromStdString("wallet info -addr ") +
                                                   QString::fromStdString(ZyrWalletInterface::getWalletAddress("app1", folder, "Pravon", status))}));
    // A network the node lists but whose identifier the wallet does not know: no address,
    // so nothing is asked for it (it was asked for address "null" on every poll).
    s_node->clear();
    s_node->setRawFixture(QStringLiteral("net list"), R"({"result":[{"networks":["Dunmoor","Ostrel","Pravon"]}]})");
    info(R"({"wallet":"app1"})");
    const QStringList asked = nodeLines(*s_node);
    // Three lines are the network list, Dunmoor and Pravon. Ostrel adds none, and it does not stop
    // Pravon after it from being asked.
    EXPECT_EQ(asked.size(), 3) << asked.join(" | ").toStdString();
    EXPECT_FALSE(asked.join(' ').contains("null"));
    EXPECT_FALSE(asked.join(' ').contains("Ostrel"));
    // One name is a node wallet and the other is not in the manager's table. Both fall back to
    // asking by name.
    for (const char* byName : {"node1", "unknown"}) {
        s_node->clear();
        info(std::string(R"({"wallet":")") + byName + R"("})");
        EXPECT_EQ(nodeLines(*s_node).value(1), QStringLiteral("wallet info -w %1 -net Dunmoor").arg(QLatin1String(byName)));
    }
}

}  // namespace
