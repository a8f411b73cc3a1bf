// The wallet commands as the application runs them: dispatched by name from the catalogue,
// routed by the command router to their processors, run on the task runner against the fake
// node, and answered on the main thread with the command's exact reply.
#include "app/commands/dex/register_dex_commands.h"
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_registry.h"
#include "app/commands/framework/command_router.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/json/json_document.h"
#include "app/json/wallet_interface.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/srv_dex/zyr_srv_dex_order_book_worker.h"
#include "app/ui/srv_dex/zyr_srv_dex_orders_worker.h"
#include "app/ui/srv_dex/zyr_srv_dex_replies.h"
#include "app/ui/transactions/zyr_history_reply_reader.h"
#include "app/ui/wallet/zyr_wallet_replies.h"
#include "tests/app/commands/router_dispatch_setup.h"
#include "tests/app/commands/wallet/wallet_command_test_util.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

using namespace CommandExecution;
using namespace WalletCommandTest;

namespace {

class WalletRouterDispatch : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        if (ZyrTaskRunner::isShutDown())
            GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
        s_node->clear();
        m_data = routerDataManagerFor(s_node->url(), m_savedConfig);
        // The node wallets manager would poll the wallet list on the first network list;
        // only the commands' own node lines are checked here.
        if (ZyrWalletsManager* wallets = m_data->getWalletManager())
            wallets->removeNodeManager();
        m_data->setNetworkList({QStringLiteral("Dunmoor")});
        // Other suites of this process replace the handlers; the router's own are wanted here.
        routeDispatchThroughTheRouter();
    }
    void TearDown() override
    {
        if (!m_data)
            return;
        m_data->setNodeConfig(m_savedConfig);
        m_data->setNetworkList({});
        ZyrTaskRunner::setMainThreadPoster(nullptr);
    }

    std::string dispatch(const QString& command, const QVariantMap& params) { return dispatchAndWait(command, params); }

    ZyrDataManager* m_data = nullptr;
    NodeConfig m_savedConfig;
};

TEST_F(WalletRouterDispatch, ReadCommandsAnswerWithTheirReplies)
{
    s_node->setRawFixture(QStringLiteral("wallet info"), R"({"result":[[{"wallet":"w1","addr":"NodeAddr",
        "network":"Dunmoor","signs":"sig_dil","tokens":[{"coins":"1.5","mivanto":"1500000000000000000",
        "token":{"ticker":"ZORB"}}]}]]})");
    const std::string network =
        R"({"address":"NodeAddr","confirmed":true,"network":"Dunmoor","sign_type":"sig_dil","tokens":[)"
        R"({"availableCoins":"","availableMivanto":"","balance":"1.5","mivanto":"1500000000000000000","tokenName":"ZORB"}]})";
    EXPECT_EQ(dispatch(QStringLiteral("ZyrGetWalletInfoCommand"), {{"wallet", "w1"}, {"network", "Dunmoor"}}),
              R"({"result":{"network":)" + network + R"(,"networkName":"Dunmoor","networks":[)" + network +
                  R"(],"walletAddress":"","walletName":"w1"}})");
    EXPECT_EQ(lastNodeLine(*s_node), QStringLiteral("wallet info -w w1 -net Dunmoor"));

    s_node->setRawFixture(QStringLiteral("wallet list"), R"({"result":[[
        {"wallet":"alpha.vwallet","status":"protected-active","signs":"sig_dil"},
        {"wallet":"old.vwallet","status":"unprotected","signs":"sig_tesla"}]]})");
    // The wallets managers name the node in the parameters, as this list reads it from them.
    EXPECT_EQ(dispatch(QStringLiteral("ZyrGetListWalletsNodeCommand"),
                       {{"nodeMode", "remote"}, {"nodeUrl", QString::fromStdString(s_node->url())}}),
              R"({"result":[{"name":"alpha","signDeprecated":false,"signs":"sig_dil","status":"Active"},)"
              R"({"name":"old","signDeprecated":true,"signs":"sig_tesla","status":""}]})");

    EXPECT_EQ(dispatch(QStringLiteral("ZyrGetListWalletsAppCommand"), {}),
              R"({"error":{"message":"there are no ways to find wallets."},"result":[]})");
    QTemporaryDir folder;
    const auto made = ZyrWalletInterface::createWallet("a", folder.path().toStdString(), "sig_bliss",
                                                       "0x" + std::string(64, '7'), "");
    ASSERT_TRUE(made.first) << made.second;
    const std::string listed = dispatch(QStringLiteral("ZyrGetListWalletsAppCommand"), {{"pathWallet", folder.path()}});
    const std::string key = ZyrJsonDocument::fromJson(listed)
                                .object().value("result").toArray().at(0).toObject().value("publicKeyHash").toString();
    EXPECT_EQ(key.size(), 66u) << listed;
    EXPECT_EQ(listed, R"({"result":[{"name":"a","path":")" + folder.path().toStdString() + R"(","publicKeyHash":")" + key +
                          R"(","signDeprecated":true,"signs":"sig_bliss","status":""}]})");

    s_node->setRawFixture(QStringLiteral("mempool check"),
                          R"({"result":[{"datum_hash":"0xAB","net":"Dunmoor","source":"mempool"}]})");
    EXPECT_EQ(dispatch(QStringLiteral("MempoolCheckCommand"), {{"network", "Dunmoor"}, {"tx_hash", "0xAB"}}),
              R"({"result":{"datum_hash":"0xAB","net":"Dunmoor","source":"mempool"}})");
    EXPECT_EQ(lastNodeLine(*s_node), QStringLiteral("mempool check -net Dunmoor -datum 0xAB"));
}

TEST_F(WalletRouterDispatch, CreationAndActivationRunAsDirectWrites)
{
    s_node->setRawFixture(QStringLiteral("wallet new"), R"({"result":[[{"status":"successfully created"}]]})");
    EXPECT_EQ(dispatch(QStringLiteral("ZyrCreateWalletNodeCommand"),
                       {{"wallet", "nw"}, {"sign", "sig_dil"}, {"hash", "0xabcd"}, {"wallet_password", "Node-pass1"}}),
              R"({"result":{"message":"Wallet successfully created","success":true,"walletName":"nw"}})");
    EXPECT_EQ(lastNodeLine(*s_node), QStringLiteral("wallet new -w nw -sign sig_dil -restore 0xabcd -password Node-pass1"));

    QTemporaryDir folder;
    EXPECT_EQ(dispatch(QStringLiteral("ZyrCreateWalletCommand"),
                       {{"wallet", "fresh"}, {"sign", "sig_dil"}, {"wallet_path", folder.path()},
                        {"hash", QString::fromStdString("0x" + std::string(64, '7'))}, {"wallet_password", "Pa55-word"}}),
              R"({"result":{"message":"Wallet successfully created","success":true,"walletName":"fresh"}})");

    s_node->setRawFixture(QStringLiteral("wallet activate"), R"({"result":[[{"protection":"is activated"}]]})");
    EXPECT_EQ(dispatch(QStringLiteral("ZyrWalletActivateOrDeactivateCommand"),
                       {{"command", "activate"}, {"wallet", "nw"}, {"password", "N0de-secret"}, {"ttl", "30"},
                        {"isNodeWallet", true}}),
              R"({"result":{"cmd":"activate","message":"Wallet activated","success":true}})");
    EXPECT_EQ(lastNodeLine(*s_node), QStringLiteral("wallet activate -w nw -password N0de-secret -ttl 30"));
}

// One parse per node reply, from the node to the reader the screens use: the request reads the
// reply once, and the command's answer crosses the dispatcher, the processor and the command
// client as a value, which the wallets managers, the history screens and the DEX screen's order
// lists and order book read as it came. (Other work of the process that parses JSON would show up here too; none
// runs while the test waits.)
TEST_F(WalletRouterDispatch, EachNodeReplyIsParsedOnceOnItsWayToTheScreens)
{
    s_node->setRawFixture(QStringLiteral("wallet info"), R"({"result":[[{"wallet":"w1","addr":"NodeAddr",
        "network":"Dunmoor","signs":"sig_dil","tokens":[{"coins":"1.5","mivanto":"1500000000000000000",
        "token":{"ticker":"ZORB"}}]}]]})");
    s_node->setRawFixture(QStringLiteral("tx_history"),
                          R"({"result":[[{"hash":"0x1","status":"ACCEPTED","data":[]}]]})");
    s_node->setRawFixture(QStringLiteral("mempool list"), R"({"result":[{"chains":[]}]})");
    s_node->setRawFixture(QStringLiteral("srv_dex orders"), R"({"result":[{"orders":[
        {"side":"ASK","root":"0xA1","tail":"0xA1","price":"2.0","value_sell":"3.0","locked_initial":"4.0",
         "seller":"SellerAddr","created":"Tue, 14 Nov 2023 22:13:20 +0000"},
        {"side":"BID","root":"0xB2","price":"1.5","value_sell":"6.0","seller":"BuyerAddr"}]}]})");
    s_node->setRawFixture(QStringLiteral("srv_dex orderbook"), R"({"result":[{"pair":"ZORB/QAV","best_ask":"2.0",
        "best_bid":"1.5","spread":"0.5","mid":"1.75",
        "asks":[{"price":"2.0","volume_base":"3.0","volume_quote":"6.0","orders":1}],
        "bids":[{"price":"1.5","volume_base":"4.0","volume_quote":"6.0","orders":2},
                {"price":"1.25","volume_base":"1.0","volume_quote":"1.25","orders":1}]}]})");
    registerDexCommands(ZyrWorkerFactory::instance());
    const QString url = QString::fromStdString(s_node->url());
    const struct {
        const char* name;
        QString command;
        QVariantMap params;
    } cases[] = {
        {"wallet info", QStringLiteral("ZyrGetWalletInfoQueueCommand"), {{"wallet", "w1"}, {"network", "Dunmoor"}}},
        {"history", QStringLiteral("ZyrGetWalletHistoryCommand"),
         {{"wallet", "w1"}, {"network", "Dunmoor"}, {"wallet_address", "NodeAddr"}, {"nodeUrl", url}}},
        {"DEX orders", QStringLiteral("ZyrGetSrvDexOrdersCommand"),
         {{"network", "Dunmoor"}, {"pair", "ZORB/QAV"}, {"nodeUrl", url}}},
        {"DEX order book", QStringLiteral("ZyrGetSrvDexOrderBookCommand"),
         {{"network", "Dunmoor"}, {"pair", "ZORB/QAV"}, {"depth", 30}, {"nodeUrl", url}}},
    };
    for (const auto& c : cases) {
        s_node->clear();
        const std::uint64_t before = ZyrJsonDocument::parseCount();
        std::optional<ZyrCommandResult> result;
        ZyrCommandClient::run(c.command, c.params, nullptr, [&result](const ZyrCommandResult& r) { result = r; },
                              ZyrCommandClient::Session::System);
        QDeadlineTimer deadline(zyr_test::scaled_ms(20000));
        while (!result && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(result) << c.name;
        ASSERT_TRUE(result->ok) << c.name << " " << result->message.toStdString();
        const std::uint64_t parses = ZyrJsonDocument::parseCount() - before;
        const qsizetype replies = nodeLines(*s_node).size();
        EXPECT_GE(replies, 1) << c.name;
        EXPECT_EQ(parses, std::uint64_t(replies)) << c.name << ": " << nodeLines(*s_node).join(", ").toStdString();
        if (c.command == QLatin1String("ZyrGetWalletInfoQueueCommand")) {
            // The wallets managers read the value as it came.
            const auto answer = ZyrWalletReplies::readWalletInfo(result->data, 0);
            ASSERT_TRUE(answer);
            ASSERT_EQ(answer->network.tokens.size(), 1);
            EXPECT_EQ(answer->network.tokens[0].value, "1.5");
            EXPECT_EQ(ZyrJsonDocument::parseCount() - before, parses);
        } else if (c.command == QLatin1String("ZyrGetSrvDexOrdersCommand")) {
            // The DEX screen's orders worker: the wallet's own orders, read on the main thread,
            // and the pair's whole book, read on the thread pool.
            ZyrSrvDexOrdersWorker orders;
            orders.setCurrentPair("ZORB", "QAV", "Dunmoor");
            orders.takeMyOrders(result->data);
            ASSERT_EQ(orders.myOrdersRaw().size(), 2);
            EXPECT_EQ(orders.myOrdersRaw().at(0).hash, "0xA1") << "dated orders first";
            EXPECT_EQ(orders.myOrdersRaw().at(0).amount, "6.0");
            orders.takeAllOrders(result->data);
            QDeadlineTimer read(zyr_test::scaled_ms(20000));
            while (orders.allOrdersCount() != 2 && !read.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            EXPECT_EQ(orders.allOrdersCount(), 2);
            EXPECT_EQ(orders.asksCount(), 1);
            EXPECT_EQ(ZyrJsonDocument::parseCount() - before, parses);
        } else if (c.command == QLatin1String("ZyrGetSrvDexOrderBookCommand")) {
            // The DEX screen's order book: the answer the module hands its worker, read on the
            // thread pool (as a large book is).
            ZyrSrvDexOrderBookWorker book;
            book.setInlineLimit(0);
            book.takeReply(ZyrSrvDexReplies::answerOf(*result));
            QDeadlineTimer read(zyr_test::scaled_ms(20000));
            while (!book.readsIdle() && !read.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            EXPECT_EQ(book.bestAsk(), "2.0");
            EXPECT_EQ(book.asksCount(), 1);
            EXPECT_EQ(book.bidsCount(), 2);
            EXPECT_EQ(ZyrJsonDocument::parseCount() - before, parses);
        } else {
            EXPECT_EQ(result->data.toObject().value("history").toArray().size(), 1);
            // The history cache and the explorer read the value as it came (this record's
            // items tell nothing of its kind: it reads as "Unknown", not left out).
            const ZyrHistoryReply history = ZyrHistoryReplyReader::read(*result);
            EXPECT_TRUE(history.ok);
            EXPECT_EQ(history.elements, 1);
            EXPECT_EQ(history.skipped, 0) << history.skippedWhy.toStdString();
            ASSERT_EQ(history.records.size(), 1);
            EXPECT_EQ(history.records.first().status.toStdString(), "Unknown");
            EXPECT_EQ(ZyrJsonDocument::parseCount() - before, parses);
        }
    }
}

}  // namespace

namespace {

// Every class the wallet family registers is in the catalogue under its own name, with its
// descriptor, and is made under that name.
TEST(WalletCommandCatalogue, RegisteredClassesAreAvailableByTheirCatalogueNames)
{
    ZyrWorkerFactory sets;
    registerWalletCommands(sets);
    const std::vector<std::string> catalogue = ZyrCommandRegistrar::catalogueCommands();
    const std::set<std::string> known(catalogue.begin(), catalogue.end());
    EXPECT_FALSE(sets.workerNames().empty());
    for (const std::string& name : sets.workerNames()) {
        EXPECT_TRUE(known.count(name)) << name << " is registered but not in the catalogue";
        EXPECT_NE(CommandExecution::CommandRegistry::instance().findCommand(name), nullptr) << name;
        std::unique_ptr<ZyrAbstractCommand> made(sets.createWorker(name));
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->commandName(), name);
    }
}

}  // namespace
