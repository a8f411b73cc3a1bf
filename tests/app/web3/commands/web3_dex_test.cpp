// The exchange methods against the fake node: the query lines their commands send, and an
// order created through the dispatcher that waits for the user, then is composed by the node,
// checked, signed with the wallet and kept in the node's mempool.
#include "app/commands/framework/queued_write_processor.h"
#include "app/commands/framework/zyr_operation_ui_manager.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/shell/zyr_command_wiring.h"
#include "app/web3/zyr_http_session.h"
#include "app/web3/zyr_web3_dispatcher.h"
#include "tests/app/commands/command_run_util.h"
#include "tests/app/commands/dispatch_test_provider.h"
#include "tests/app/commands/qt_test_app.h"
#include "tests/app/commands/transactions/srv_dex_test_util.h"
#include "tests/app/commands/transactions/transfer_test_wallet.h"
#include "tests/app/web3/commands/web3_call_util.h"
#include "tests/app/web3/web3_stub_protocol.h"
#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>

using Web3Test::Reply;

namespace {

QJsonObject object(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Enough of both tokens of the order for the queue's balance check.
class TwoTokenBalance : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override
    {
        return txtest::obj(R"({"result":{"walletAddress":")" + params.value("wallet_address").toString() +
                           R"(","network":{"tokens":[{"tokenName":"ZORB","balance":"1000.0"},)"
                           R"({"tokenName":"KELP","balance":"1000.0"}]}}})");
    }
};

bool has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(Web3DexNode, QueriesReachTheNodeAsTheirCommandsLines)
{
    if (ZyrTaskRunner::isShutDown())
        GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
    ZyrFakeNode node;
    node.allowUnknownCommands();
    ZyrCommandWiring::registerAllFamilies();
    DispatchTestProvider* provider = readyDispatchTo(node.url());
    ASSERT_TRUE(provider);
    provider->networks = {QStringLiteral("Dunmoor"), QStringLiteral("Halvern"), QStringLiteral("Kestrel")};
    Web3Test::StubProtocol protocol;
    auto* session = new Web3::HttpSession(&protocol, QStringLiteral("dapp-client"));
    Web3::Web3Dispatcher dispatcher;
    int id = 0;
    const auto run = [&](const char* method, const char* request) {
        node.clear();
        Reply reply;
        dispatcher.dispatch(Web3Test::callContext(QStringLiteral("d%1").arg(++id), QString::fromLatin1(method),
                                                  object(request), session, reply));
        EXPECT_TRUE(processUntil([&] { return reply.answered; }, 20000)) << method;
        return std::make_pair(reply, fakeNodeLines(node));
    };

    const auto pairs = run("GetSrvDexPairs", R"({"network":"Kestrel","network_list":["Dunmoor","Halvern"]})");
    EXPECT_EQ(pairs.second.size(), 3u);
    for (const char* net : {"Dunmoor", "Halvern", "Kestrel"}) {
        const bool asked = std::any_of(pairs.second.begin(), pairs.second.end(), [net](const std::string& line) {
            return line.rfind("srv_dex pairs", 0) == 0 && line.find(std::string("-net ") + net) != std::string::npos;
        });
        EXPECT_TRUE(asked) << net;
    }

    const auto book = run("GetSrvDexOrderBook", R"({"net":"Dunmoor","pair":"ZORB/QAV","depth":"5"})");
    EXPECT_EQ(book.second, std::vector<std::string>{"srv_dex orderbook -net Dunmoor -pair ZORB/QAV -depth 5"});
    // A history asked by an order's hash alone names the order.
    const auto history = run("GetSrvDexHistory", R"({"net":"Dunmoor","hash":"0xO"})");
    EXPECT_EQ(history.second, std::vector<std::string>{"srv_dex history -net Dunmoor -order 0xO"});

    const auto dry = run("GetSrvDexPurchaseAutoDryRun", R"({"network":"Dunmoor","addr":"ADDRW","tokenSell":"ZORB",
        "tokenBuy":"QAV","value":"5","rate":"2","leftoverEnabled":true})");
    ASSERT_EQ(dry.second.size(), 1u);
    const std::string& line = dry.second[0];
    // The rate the dApp gave is the purchase's cap; a leftover flag without a rate asks for none.
    EXPECT_EQ(line, "srv_dex purchase_auto -net Dunmoor -token_sell ZORB -token_buy QAV -value 5 -addr ADDRW "
                    "-rate_cap 2 -dry-run");

    const auto stakeKeys = run("GetStakeKeys", R"({"net":"Dunmoor"})");
    const auto listKeys = run("GetListKeys", R"({"net":"Dunmoor"})");
    EXPECT_EQ(stakeKeys.second, listKeys.second);
    EXPECT_EQ(stakeKeys.first.result, listKeys.first.result);
    EXPECT_EQ(stakeKeys.first.code, listKeys.first.code);

    const auto legacy = run("GetDexPairs", R"({"network":"Dunmoor"})");
    ASSERT_EQ(legacy.second.size(), 1u);
    EXPECT_EQ(legacy.second[0].rfind("srv_xchange", 0), 0u) << legacy.second[0];
    ZyrTaskRunner::setMainThreadPoster(nullptr);
}

TEST(Web3DexNode, OrderCreationWaitsForTheUserThenReachesTheMempool)
{
    txtest::ensureReactor();
    if (ZyrTaskRunner::isShutDown())
        GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
    using namespace dextest;
    using Queue = ZyrTransactionQueueController;
    ZyrFakeNode node;
    txtest::TestWallet wallet;
    const std::string address = wallet.address("Dunmoor");
    ASSERT_FALSE(address.empty());
    zyr_chain_addr_t walletAddr{};
    ASSERT_EQ(zyr_chain_addr_from_str_ex(&walletAddr, address.c_str(), 0), 0);
    const zyr_chain_addr_t netFee = make_addr(9);
    node.setRawFixture("net get fee", QString::fromStdString(txtest::fee_reply("0.002", netFee)));
    node.setRawFixture("net -net Dunmoor get fee", QString::fromStdString(txtest::feeFixture(addr_str(netFee))));
    for (const auto& [token, list] : walletUnspent())
        node.setRawFixture(QString::fromStdString("wallet outputs -addr " + address + " -token " + token +
                                                  " -net Dunmoor -mempool_check"),
                           QString::fromStdString(unspentReply(list)));
    node.setRawFixture("wallet outputs", R"({"result":[[{"outs":[]}]]})");
    DexTx honest;
    honest.in(1).in(2).fee("0.05").out(netFee, "0.002", "ZORB").out(walletAddr, "99.948", "ZORB");
    honest.order(walletAddr, "10.0", "ZORB", "2.5").out(walletAddr, "40.0", "KELP");
    node.setRawFixture("srv_dex order create", QString::fromStdString(R"({"result":[{"tx":)" + honest.json() + "}]}"));
    node.setMempoolMode(true, "NODEADDR");

    ZyrCommandWiring::registerAllFamilies();
    ZyrWorkerFactory::instance().registerCommandClass<TwoTokenBalance>("ZyrGetWalletInfoCommand");
    txtest::OneWalletSource::dir = QString::fromStdString(wallet.dir);
    txtest::OneWalletSource::address = QString::fromStdString(address);
    txtest::OneWalletSource::feeAddress = QString::fromStdString(addr_str(netFee));
    CommandExecution::ZyrEnrichmentSource::setFactory(
        [](auto*) { return std::make_unique<txtest::OneWalletSource>(); });
    DispatchTestProvider* provider = readyDispatchTo("127.0.0.1:" + std::to_string(node.rpcPort()));
    ASSERT_TRUE(provider);
    QTemporaryDir queueDir;
    Queue::deleteTransactionController();
    Queue::getTransactionController()->setPathToSaves(queueDir.path(), true);

    Web3Test::StubProtocol protocol;
    auto* session = new Web3::HttpSession(&protocol, QStringLiteral("dapp-client"));
    Web3::Web3Dispatcher dispatcher;
    const QJsonObject params{{"net", "Dunmoor"},    {"walletAddress", QString::fromStdString(address)},
                             {"tokenSell", "KELP"}, {"tokenBuy", "ZORB"},
                             {"value", "10.0"},     {"rate", "2.5"},
                             {"fee", "0.05"},       {"fillPolicy", "any"},
                             {"minFillValue", "3"}};
    const auto create = [&](const QString& id, bool approve) {
        node.clear();
        Reply reply;
        dispatcher.dispatch(Web3Test::callContext(id, QStringLiteral("SrvDexOrderCreate"), params, session, reply));
        EXPECT_TRUE(processUntil([] { return ZyrOperationUIManager::instance()->hasPending(); }, 10000));
        const std::vector<std::string> before = fakeNodeLines(node);
        EXPECT_FALSE(std::any_of(before.begin(), before.end(), [](const std::string& l) {
            return l.rfind("srv_dex", 0) == 0;
        })) << "composed before the user answered";
        EXPECT_TRUE(node.mempoolKept().isEmpty());
        ZyrOperationUIManager::instance()->userOperationApproved(approve);
        EXPECT_TRUE(processUntil([&] { return reply.answered; }, 30000));
        return reply;
    };

    const Reply refused = create(QStringLiteral("o1"), false);
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(node.mempoolKept().isEmpty());

    const Reply approved = create(QStringLiteral("o2"), true);
    ASSERT_EQ(approved.code, 0) << approved.message.toStdString();
    EXPECT_TRUE(approved.result[QStringLiteral("success")].toBool());
    EXPECT_EQ(node.mempoolKept().keys(), QStringList{approved.result[QStringLiteral("tx_hash")].toString()});
    // The "any" policy reaches the node as no fill option at all.
    const std::vector<std::string> lines = fakeNodeLines(node);
    const std::string head = "srv_dex order create -net Dunmoor -token_sell KELP -token_buy ZORB -unsigned -addr " +
                             address + " -value 10.0 -rate 2.5 -fee ";
    const auto composed =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    ASSERT_NE(composed, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_EQ(composed->find("fill"), std::string::npos) << *composed;
    EXPECT_TRUE(has(lines, "mempool_add"));
    EXPECT_GT(std::find(lines.begin(), lines.end(), "mempool_add"), composed);

    // Every other exchange write waits for the user too, only then asks the node to compose, and
    // the transaction the node composes honestly is signed and kept in its mempool.
    const zyr_chain_addr_t seller = make_addr(3);
    const zyr_chain_addr_t service = make_addr(2);
    // What every honest composition holds: the fee, the network's fee and the change of the
    // native token.
    const auto paid = [&](DexTx& t) -> DexTx& {
        return t.in(1).fee("0.05").out(netFee, "0.002", "ZORB").out(walletAddr, "99.948", "ZORB");
    };
    DexTx removal;
    paid(removal).inCond(1).inCond(2).out(walletAddr, "7.0", "KELP");
    DexTx update;
    paid(update).inCond(1).in(2).order(walletAddr, "20.0", "ZORB", "2.5").out(walletAddr, "40.0", "KELP");
    DexTx migration;
    paid(migration).inCond(1).order(walletAddr, "7.0", "ZORB", "3.0");
    // The seller's order of 10 QAV for KELP, which the purchases buy from, in the node's ledger.
    DexTx sold;
    sold.in(0x55).order(seller, "10.0", "KELP", "2.6");
    node.setRawFixture(QString::fromStdString(ledgerLine(sold, "Dunmoor")), QString::fromStdString(ledgerReply(sold)));
    // 4 KELP: 3.9 to the seller, 0.1 to the service; the seller's order goes on.
    DexTx purchase;
    paid(purchase).in(2).inCond(sold.hash()).out(seller, "3.9", "KELP").out(service, "0.1", "KELP");
    purchase.out(walletAddr, "46.0", "KELP").out(walletAddr, "1.5", "QAV").order(seller, "8.5", "KELP", "2.6");
    // The automatic purchase's transaction comes as indented JSON text.
    DexTx automatic;
    paid(automatic).in(2).inCond(sold.hash()).out(seller, "3.9", "KELP").out(walletAddr, "46.1", "KELP");
    automatic.out(walletAddr, "1.5", "QAV");
    const QString automaticText = QString::fromUtf8(
        QJsonDocument::fromJson(QByteArray::fromStdString(automatic.json())).toJson(QJsonDocument::Indented));
    const auto verbatim = [](const DexTx& t) { return QString::fromStdString(R"({"result":[{"tx":)" + t.json() + "}]}"); };
    const QString compact =
        QString::fromUtf8(QJsonDocument(QJsonObject{{"result", QJsonArray{QJsonObject{{"tx", automaticText}}}}})
                              .toJson(QJsonDocument::Compact));
    const QString addr = QString::fromStdString(address);
    struct Write {
        const char* method;
        QJsonObject params;
        const char* fixture;  // the node command that composes
        QString reply;        // the node's composition
        const char* line;     // how the composition request begins
    };
    const Write writes[] = {
        {"SrvDexOrderRemove",
         {{"network", "Dunmoor"}, {"addr", addr}, {"order", "0xO"}, {"fee", "0.05"}},
         "srv_dex order remove",
         verbatim(removal),
         "srv_dex order remove -net Dunmoor -order 0xO -unsigned"},
        {"SrvDexOrderUpdate",
         {{"network", "Dunmoor"}, {"addr", addr}, {"order", "0xO"}, {"value", "20.0"}, {"fee", "0.05"}},
         "srv_dex order update",
         verbatim(update),
         "srv_dex order update -net Dunmoor -order 0xO -unsigned"},
        {"SrvDexPurchase",
         {{"network", "Dunmoor"}, {"addr", addr}, {"order", "0xO"}, {"value", "4.0"}, {"fee", "0.05"}},
         "srv_dex purchase",
         verbatim(purchase),
         "srv_dex purchase -net Dunmoor -order 0xO -unsigned"},
        {"SrvDexPurchaseMulti",
         {{"network", "Dunmoor"},
          {"addr", addr},
          {"orders", QJsonArray{"0xA", "0xB"}},
          {"value", "4.0"},
          {"fee", "0.05"}},
         "srv_dex purchase_multi",
         verbatim(purchase),
         "srv_dex purchase_multi -net Dunmoor -orders 0xA,0xB -unsigned"},
        {"SrvDexPurchaseAuto",
         {{"network", "Dunmoor"},
          {"addr", addr},
          {"tokenSell", "KELP"},
          {"tokenBuy", "QAV"},
          {"value", "3.9"},
          {"fee", "0.05"}},
         "srv_dex purchase_auto",
         compact,
         "srv_dex purchase_auto -net Dunmoor -token_sell KELP -token_buy QAV -unsigned"},
        {"SrvDexCancelAll",
         {{"network", "Dunmoor"},
          {"addr", addr},
          {"seller", addr},
          {"pair", "KELP/ZORB"},
          {"fee", "0.05"},
          {"side", "ask"}},
         "srv_dex cancel_all_by_seller",
         verbatim(removal),
         "srv_dex cancel_all_by_seller -net Dunmoor -pair KELP/ZORB"},
        {"SrvDexMigrate",
         {{"network", "Dunmoor"}, {"addr", addr}, {"order", "0xL"}, {"rate", "3.0"}, {"fee", "0.05"}},
         "srv_dex migrate",
         verbatim(migration),
         "srv_dex migrate -net Dunmoor -from 0xL"},
    };
    int n = 0;
    for (const Write& w : writes) {
        SCOPED_TRACE(w.method);
        // A fresh queue: the wallet's queue holds further operations while one is in flight.
        Queue::deleteTransactionController();
        const QString rowDir = queueDir.path() + QStringLiteral("/row%1").arg(n);
        ASSERT_TRUE(QDir().mkpath(rowDir));
        Queue::getTransactionController()->setPathToSaves(rowDir, true);
        node.setRawFixture(QString::fromLatin1(w.fixture), w.reply);
        node.setMempoolMode(true, "NODEADDR");
        node.clear();
        Reply reply;
        dispatcher.dispatch(Web3Test::callContext(QStringLiteral("x%1").arg(++n), QString::fromLatin1(w.method),
                                                  w.params, session, reply));
        ASSERT_TRUE(processUntil([] { return ZyrOperationUIManager::instance()->hasPending(); }, 10000));
        const std::vector<std::string> before = fakeNodeLines(node);
        EXPECT_FALSE(
            std::any_of(before.begin(), before.end(), [](const std::string& l) { return l.rfind("srv_dex", 0) == 0; }));
        ZyrOperationUIManager::instance()->userOperationApproved(true);
        EXPECT_TRUE(processUntil([&] { return reply.answered; }, 30000));
        EXPECT_EQ(reply.code, 0) << reply.message.toStdString();
        // The queue answers once it holds the operation; it composes, signs and sends after that.
        EXPECT_TRUE(processUntil([&] { return node.mempoolKept().size() == 1; }, 30000))
            << ::testing::PrintToString(fakeNodeLines(node));
        const std::vector<std::string> sent = fakeNodeLines(node);
        const auto asked =
            std::find_if(sent.begin(), sent.end(), [&](const std::string& l) { return l.rfind(w.line, 0) == 0; });
        ASSERT_NE(asked, sent.end()) << ::testing::PrintToString(sent);
        EXPECT_GT(std::find(sent.begin(), sent.end(), "mempool_add"), asked);
    }

    Queue::deleteTransactionController();
    CommandExecution::ZyrEnrichmentSource::setFactory(nullptr);
    flushEvents();
    ZyrTaskRunner::setMainThreadPoster(nullptr);
}
