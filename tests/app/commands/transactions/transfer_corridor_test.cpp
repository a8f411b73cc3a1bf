// One transfer the whole way, counted: the wallet module's Send form, the dispatcher, the
// user's approval, the queue, the composition against the fake node, signing, "mempool_add"
// and the answer back to the module's sigTxCreate. Every JSON parse of the process is counted
// (the SDK's engine, Qt's and json-c's), and the road parses each node reply once and nothing
// else: no answer or transaction is written to text and read again on the way. The test's own
// self-check shows that a reader going back to text by any of the three parsers would be seen.
// The parameters' map conversions are counted too, so that a round trip between map types
// (variants, the JSON model, the operation's text map) shows.
#include "app/commands/framework/command_router.h"
#include "app/commands/framework/queued_write_processor.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_operation_ui_manager.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/commands/transactions/zyr_jsonc_parse.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/core/zyr_json_parses.h"
#include "app/json/json_document.h"
#include "app/requests/fee_response.h"
#include "app/ui/wallet/zyr_module_wallet.h"
#include "tests/app/commands/qt_test_app.h"
#include "tests/app/commands/router_dispatch_setup.h"
#include "tests/app/commands/transactions/transaction_test_util.h"
#include "tests/app/commands/transactions/transfer_test_wallet.h"
#include "tests/app/ui/wallet/wallet_module_host.h"
#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdint>

using namespace CommandExecution;
using namespace txtest;

namespace {

// The balance the queue checks before it sends, made as a value (a stand-in that parsed a
// text would be counted).
class ValueBalanceCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override
    {
        ZyrJsonObject token;
        token.insert("tokenName", "ZORB");
        token.insert("balance", "1000.0");
        ZyrJsonArray tokens;
        tokens.append(token);
        ZyrJsonObject network;
        network.insert("tokens", tokens);
        ZyrJsonObject result;
        result.insert("walletAddress", params.value("wallet_address"));
        result.insert("network", network);
        ZyrJsonObject answer;
        answer.insert("result", result);
        return answer;
    }
};

TEST(TransferCorridor, FormToMempoolAndBackParsesEachNodeReplyOnce)
{
    ensureCoreApp();
    ensureReactor();
    if (ZyrTaskRunner::isShutDown())
        GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
    ZyrFakeNode node;
    TestWallet wallet;
    const std::string from = wallet.address();
    ASSERT_FALSE(from.empty());
    const std::string to = addr_str(make_addr(2));
    const std::string feeAddress = addr_str(make_addr(9));
    serveTransfer(node, wallet, feeAddress);

    registerTransactionCommands(ZyrWorkerFactory::instance());
    registerWalletCommands(ZyrWorkerFactory::instance());
    ZyrWorkerFactory::instance().registerCommandClass<ValueBalanceCommand>("ZyrGetWalletInfoCommand");
    ZyrAbstractCommand::setFeeLookup(ZyrFeeResponse::feeLookup());
    if (!CommandRouter::instance()->dataManager())
        CommandRouter::instance()->initialize(new ZyrDataManager());
    auto* data = static_cast<ZyrDataManager*>(CommandRouter::instance()->dataManager());
    const NodeConfig savedConfig = data->nodeConfig();
    data->setNodeConfig({QString::fromStdString("127.0.0.1:" + std::to_string(node.rpcPort())), "remote"});
    routeDispatchThroughTheRouter();
    QTemporaryDir queueDir;
    ZyrTransactionQueueController::deleteTransactionController();
    ZyrTransactionQueueController::getTransactionController()->setPathToSaves(queueDir.path(), true);

    WalletTestServices services;
    services.shared = data;
    WalletTestHost host;
    host.m_services = &services;
    ZyrModuleWallet module(&host);
    QSignalSpy created(&module, &ZyrModuleWallet::sigTxCreate);
    node.clear();

    // The Send form, as the screen calls it.
    const std::uint64_t before = ZyrJsonDocument::parseCount();
    const std::uint64_t conversionsBefore = Zyr::mapConversionCount();
    module.sendTx({{"network", "Dunmoor"},
                   {"wallet_from", "txw"},
                   {"recipients", QVariantList{QVariantMap{{"address", QString::fromStdString(to)}, {"amount", "1.5"}}}},
                   {"send_ticker", "ZORB"},
                   {"validator_fee", "0.05"}});
    ASSERT_TRUE(processUntil([] { return ZyrOperationUIManager::instance()->hasPending(); }, 10000));
    ZyrOperationUIManager::instance()->userOperationApproved(true);
    ASSERT_TRUE(processUntil([&] { return created.count() > 0; }, 30000));
    const std::uint64_t parses = ZyrJsonDocument::parseCount() - before;
    const std::uint64_t conversions = Zyr::mapConversionCount() - conversionsBefore;

    {
        // The queue file keeps the operation's parameters as it always wrote them: every
        // value a text, the amount and fee in mivanto, keys in byte order.
        QFile stored(queueDir.path() + "/" + ZyrTransactionQueueController::kQueueFileName);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        const std::string expected = "\"effectiveParams\":{\"addr\":\"" + to +
                                     "\",\"amount\":\"1500000000000000000\",\"fee\":\"50000000000000000\","
                                     "\"network\":\"Dunmoor\",\"token_name\":\"ZORB\",\"wallet\":\"txw\","
                                     "\"wallet_address\":\"" + from + "\"}";
        const std::string file = stored.readAll().toStdString();
        EXPECT_NE(file.find(expected), std::string::npos) << file;
    }
    const QVariantMap shown = created.at(0).at(0).toMap();
    EXPECT_TRUE(shown.value("success").toBool()) << QJsonDocument::fromVariant(shown).toJson().toStdString();
    EXPECT_FALSE(shown.value("tx_hash").toString().isEmpty());
    EXPECT_EQ(shown.value("addr").toString(), "NODEADDR");
    QStringList lines;
    bool sentToMempool = false;
    for (const QJsonValue& r : node.records()) {
        QStringList words;
        for (const QJsonValue& w : r.toObject().value("words").toArray())
            words << w.toString();
        lines << words.join(' ');
        sentToMempool = sentToMempool || words.value(0) == "mempool_add";
    }
    EXPECT_TRUE(sentToMempool) << lines.join(", ").toStdString();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(parses, std::uint64_t(lines.size())) << "one parse per node reply: " << lines.join(", ").toStdString();

    // The parameters change map type where the road changes hands and nowhere else: the
    // form's map becomes the dispatcher's value (rights, quotas, history) and the operation's
    // text map (confirmation, queue file, balance check), which the queue hands the command as
    // its object, read there by the transfer plan. Besides them: the approval's session card,
    // the balance check's own request (the dispatcher's value and its operation map) and the
    // answer handed to the screen's signal. A map round trip on the way (back to variants and
    // forth, as the processor once did) would add two.
    EXPECT_EQ(conversions, 7u);

    // The self-check: a screen that wrote the answer to text and read it again, by any of
    // the three parsers, would have moved the count past the node replies.
    const std::string text = R"({"result":{"success":true,"tx_hash":"0xAB"}})";
    const struct {
        const char* route;
        std::function<void()> read;
    } routes[] = {
        {"the module's text road", [&] { module.rcvCreateTx(QByteArray::fromStdString(text)); }},
        {"the application's JSON model", [&] { (void)ZyrJsonDocument::fromJson(text); }},
        {"Qt", [&] { (void)Zyr::JsonParses::fromQtJson(QByteArray::fromStdString(text)); }},
        {"json-c", [&] { json_object_put(zyr_jsonc_parse(text)); }},
    };
    for (const auto& r : routes) {
        const std::uint64_t at = ZyrJsonDocument::parseCount();
        r.read();
        EXPECT_EQ(ZyrJsonDocument::parseCount() - at, 1u) << r.route;
    }
    const std::uint64_t at = Zyr::mapConversionCount();
    const CommandExecution::ParamMap back = Zyr::toParamMap(Zyr::toVariantMap({{"amount", "1500000000000000000"}}));
    EXPECT_EQ(Zyr::mapConversionCount() - at, 2u) << "a round trip through variants";
    EXPECT_EQ(back.at("amount"), "1500000000000000000");

    ZyrTransactionQueueController::deleteTransactionController();
    data->setNodeConfig(savedConfig);
    ZyrEnrichmentSource::setFactory(nullptr);
    ZyrAbstractCommand::setFeeLookup(nullptr);
    registerWalletCommands(ZyrWorkerFactory::instance());  // the real wallet-info command again
    flushEvents();
    ZyrTaskRunner::setMainThreadPoster(nullptr);
}

}  // namespace
