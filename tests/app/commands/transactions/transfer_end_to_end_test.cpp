// A transfer as the wallet screen asks for it, the whole way: the dispatcher, the user's
// approval, the transaction queue, composition against the fake node, signing with a wallet
// file, "mempool_add", and the queue following the transaction with "mempool check" until
// the node no longer holds it in its mempool.
#include "tests/app/command_answer.h"
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_router.h"
#include "app/commands/framework/queued_write_processor.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_operation_ui_manager.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/commands/wallet/zyr_wallet_history_base.h"
#include "app/requests/fee_response.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "qt_test_app.h"
#include "router_dispatch_setup.h"
#include "tests/app/commands/transactions/transaction_test_util.h"
#include "tests/app/commands/transactions/transfer_test_wallet.h"
#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace CommandExecution;
using namespace txtest;
using Queue = ZyrTransactionQueueController;

namespace {

// How many "mempool check" requests the node has had.
int s_mempoolChecks(ZyrFakeNode& node)
{
    int n = 0;
    for (const QJsonValue& r : node.records())
        n += r.toObject().value("words").toArray().at(1).toString() == "check";
    return n;
}

// What a transfer runs through against `node`: the command families, the fee lookup, the
// router on the node and a queue in a folder of its own; put back as they were at the end.
struct TransferRig {
    explicit TransferRig(const ZyrFakeNode& node)
    {
        registerTransactionCommands(ZyrWorkerFactory::instance());
        registerWalletCommands(ZyrWorkerFactory::instance());
        ZyrWorkerFactory::instance().registerCommandClass<BalanceCommand>("ZyrGetWalletInfoCommand");
        ZyrAbstractCommand::setFeeLookup(ZyrFeeResponse::feeLookup());
        if (!CommandRouter::instance()->dataManager())
            CommandRouter::instance()->initialize(new ZyrDataManager());
        data = static_cast<ZyrDataManager*>(CommandRouter::instance()->dataManager());
        savedConfig = data->nodeConfig();
        data->setNodeConfig({QString::fromStdString("127.0.0.1:" + std::to_string(node.rpcPort())), QStringLiteral("remote")});
        routeDispatchThroughTheRouter();
        Queue::deleteTransactionController();
        queue = Queue::getTransactionController();
        queue->setPathToSaves(queueDir.path(), true);
    }
    ~TransferRig()
    {
        Queue::deleteTransactionController();
        data->setNodeConfig(savedConfig);
        ZyrEnrichmentSource::setFactory(nullptr);
        ZyrAbstractCommand::setFeeLookup(nullptr);
        flushEvents();
        ZyrTaskRunner::setMainThreadPoster(nullptr);
    }
    // The Send form's 1.5 ZORB from "txw" to `to`, approved; false when no answer came.
    bool send(const std::string& to = addr_str(make_addr(2)))
    {
        AppCommandDispatcher::instance()->dispatch(CommandRequest::forUI(
            "ZyrTxCreate",
            {{"network", "Dunmoor"}, {"wallet", "txw"}, {"token_name", "ZORB"},
             {"addr_to", QString::fromStdString(to)}, {"amount", "1.5"}, {"fee", "0.05"}},
            [this](const ZyrJsonValue& v) { answers.push_back(v); },
            [this](int code, const QString& m) { errors.emplace_back(code, m); }));
        if (!processUntil([] { return ZyrOperationUIManager::instance()->hasPending(); }, 10000))
            return false;
        ZyrOperationUIManager::instance()->userOperationApproved(true);
        return processUntil([this] { return !answers.empty() || !errors.empty(); }, 30000);
    }

    ZyrDataManager* data = nullptr;
    NodeConfig savedConfig;
    QTemporaryDir queueDir;
    Queue* queue = nullptr;
    std::vector<ZyrJsonValue> answers;
    std::vector<std::pair<int, QString>> errors;
};

TEST(TransferEndToEnd, DispatchedApprovedQueuedComposedSignedSentAndFollowed)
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
    // The fee data, as the command base asks for it and as the composition does.
    serveTransfer(node, wallet, feeAddress);

    // The wallet screen's request.
    TransferRig rig(node);
    Queue* queue = rig.queue;
    ASSERT_TRUE(rig.send(to));
    ASSERT_TRUE(rig.errors.empty()) << rig.errors[0].first << " " << rig.errors[0].second.toStdString();

    const ZyrJsonObject result = rig.answers[0].toObject().value("result").toObject();
    ASSERT_TRUE(result.value("success").toBool()) << zyrAnswerText(rig.answers[0]).toStdString();
    const std::string hash = result.value("tx_hash").toString();
    EXPECT_EQ(result.value("addr").toString(), "NODEADDR");
    EXPECT_EQ(result.value("wallet_address").toString(), from);
    EXPECT_FALSE(result.value("queueHash").toString().empty());
    ASSERT_EQ(queue->operations(QString::fromStdString(from)).size(), 1);
    EXPECT_EQ(queue->operations(QString::fromStdString(from))[0].txHash, hash);

    // What reached the node: {"chain":"main","net":"Dunmoor","tx_obj":{...}}, and the
    // transaction reads back with its signature verified and pays the recipient.
    std::string sent;
    for (const QJsonValue& r : node.records())
        if (r.toObject().value("words").toArray().first().toString() == "mempool_add")
            sent = r.toObject().value("body").toString().toStdString();
    ASSERT_FALSE(sent.empty());
    json_object* body = json_tokener_parse(sent.c_str());
    json_object *arguments = nullptr, *txObj = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(body, "arguments", &arguments));
    EXPECT_STREQ(json_object_get_string(json_object_object_get(arguments, "chain")), "main");
    EXPECT_STREQ(json_object_get_string(json_object_object_get(arguments, "net")), "Dunmoor");
    ASSERT_TRUE(json_object_object_get_ex(arguments, "tx_obj", &txObj));
    const ReadBack rb(json_object_to_json_string(txObj));
    json_object_put(body);
    EXPECT_EQ(rb.rc, 0);
    EXPECT_EQ(rb.count(ZYR_CHAIN_TX_ITEM_TYPE_SIG), 1u);
    const std::vector<Out> paid = outs(rb);
    ASSERT_FALSE(paid.empty());
    EXPECT_EQ(paid[0].addr, to);
    EXPECT_TRUE(same(paid[0].value, coins("1.5")));
    EXPECT_TRUE(same(validatorFee(rb), coins("0.05")));
    EXPECT_EQ(node.mempoolKept().keys(), QStringList{QString::fromStdString(hash)});

    // The queue follows the hash: still in the mempool, then gone into a chain.
    queue->updateInfoHash();
    ASSERT_TRUE(processUntil([&] { return s_mempoolChecks(node) == 1; }, 10000));
    flushEvents();
    EXPECT_FALSE(queue->isReady(QString::fromStdString(from)));
    ASSERT_TRUE(node.mempoolDrop(QString::fromStdString(hash)));
    queue->updateInfoHash();
    ASSERT_TRUE(processUntil([&] { return queue->isReady(QString::fromStdString(from)); }, 10000));
    const auto removed = queue->removedOperations(QString::fromStdString(from));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0].reason, Queue::RemovalReason::MempoolLeft);
}

// The stand-in's words of the README's quick try, as it writes them: the fake node's
// switches after its script (folders from the tree's root).
QStringList s_quickTryStandInArgs()
{
    QFile readme(QString::fromStdString(zyr_test::source_dir() + "/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(readme.readAll()).split('\n');
    QString command;
    bool in = false;
    for (const QString& line : lines) {
        if (!in && line.contains("tests/fakenode/fakenode.py"))
            in = true;
        if (!in)
            continue;
        QString part = line.section('#', 0, 0).trimmed();
        const bool more = part.endsWith('\\');
        if (more)
            part.chop(1);
        command += ' ' + part;
        if (!more)
            break;
    }
    QStringList words = command.split(' ', Qt::SkipEmptyParts);
    const qsizetype script = words.indexOf("tests/fakenode/fakenode.py");
    if (script < 0)
        return {};
    words = words.mid(script + 1);
    words.removeAll("&");
    for (QString& w : words)
        if (w.startsWith("tests/"))
            w = QString::fromStdString(zyr_test::source_dir()) + '/' + w;
    return words;
}

// The README's quick try: a first Send against the stand-in started as the README says is
// taken into its mempool ("Transfer sent") and then into its chain ("Sent"), with the
// outputs and fee of its walk folder.
TEST(TransferEndToEnd, TheQuickTryStandInTakesTheFirstSend)
{
    ensureCoreApp();
    ensureReactor();
    if (ZyrTaskRunner::isShutDown())
        GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
    const QStringList args = s_quickTryStandInArgs();
    ASSERT_TRUE(args.contains("--fixtures")) << args.join(' ').toStdString();
    ZyrFakeNode::Options options;
    options.extraArgs = args;
    ZyrFakeNode node(options);
    TestWallet wallet;
    const std::string from = wallet.address();
    ASSERT_FALSE(from.empty());
    QFile fee(QString::fromStdString(zyr_test::fakenode_dir() + "/walk/net_get_fee.json"));
    ASSERT_TRUE(fee.open(QIODevice::ReadOnly));
    OneWalletSource::dir = QString::fromStdString(wallet.dir);
    OneWalletSource::address = QString::fromStdString(from);
    const QJsonObject network = QJsonDocument::fromJson(fee.readAll())
                                    .object().value("result").toArray().at(0).toObject()
                                    .value("fees").toObject().value("network").toObject();
    OneWalletSource::feeAddress = network.value("addr").toString();
    OneWalletSource::feeMivanto = network.value("balance").toString();
    ASSERT_FALSE(OneWalletSource::feeAddress.isEmpty());
    ZyrEnrichmentSource::setFactory([](auto*) { return std::make_unique<OneWalletSource>(); });

    TransferRig rig(node);
    Queue* queue = rig.queue;
    ASSERT_TRUE(rig.send());
    ASSERT_TRUE(rig.errors.empty()) << rig.errors[0].first << " " << rig.errors[0].second.toStdString();
    const ZyrJsonObject result = rig.answers[0].toObject().value("result").toObject();
    ASSERT_TRUE(result.value("success").toBool()) << zyrAnswerText(rig.answers[0]).toStdString();
    const QString fromQ = QString::fromStdString(from);
    // The first look finds it in the mempool, the second in the chain.
    queue->updateInfoHash();
    ASSERT_TRUE(processUntil([&] { return s_mempoolChecks(node) == 1; }, 10000));
    flushEvents();
    EXPECT_FALSE(queue->isReady(fromQ));
    queue->updateInfoHash();
    ASSERT_TRUE(processUntil([&] { return queue->isReady(fromQ); }, 10000));
    const auto removed = queue->removedOperations(fromQ);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0].reason, Queue::RemovalReason::MempoolLeft);
    EXPECT_TRUE(removed[0].confirmed);

    // The wallet then reads the history of the address (a wallet of the user's own, not the
    // stand-in's walk wallet): the chain lists the transfer there, "Sent" 1.5 ZORB with its
    // fees, and in the recipient's history as received from this address.
    const std::string hash = result.value("tx_hash").toString();
    const std::string to = addr_str(make_addr(2));
    ZyrGetWalletHistoryCommandBase::NetCommissionInfo netFee;
    netFee.feeAddress = OneWalletSource::feeAddress.toStdString();
    netFee.feeTicker = "ZORB";
    netFee.feeValue = "0.002";
    const std::string url = "127.0.0.1:" + std::to_string(node.rpcPort());
    const auto history = [&](const std::string& addr) {
        ZyrGetWalletHistoryCommandBase command("ZyrGetWalletHistoryCommand");
        std::unordered_set<std::string> seen;
        ZyrJsonArray out;
        EXPECT_EQ(command.getHistory("Dunmoor", "txw", addr, netFee, seen, out,
                                     {{"network", "Dunmoor"}, {"addr", addr}, {"nodeUrl", url}}),
                  "");
        return out;
    };
    const ZyrJsonArray sentList = history(from);
    ASSERT_EQ(sentList.size(), 1);
    const ZyrJsonObject sentRow = sentList.at(0).toObject();
    EXPECT_EQ(sentRow.value("tx_hash").toString(), hash);
    EXPECT_EQ(sentRow.value("status").toString(), "Sent");
    EXPECT_EQ(sentRow.value("value").toString(), "1.5");
    EXPECT_EQ(sentRow.value("address").toString(), to);
    EXPECT_EQ(sentRow.value("fee").toString(), "0.05");
    EXPECT_EQ(sentRow.value("tx_status").toString(), "ACCEPTED");
    const ZyrJsonArray receivedList = history(to);
    ASSERT_EQ(receivedList.size(), 1);
    EXPECT_EQ(receivedList.at(0).toObject().value("status").toString(), "Received");
    EXPECT_EQ(receivedList.at(0).toObject().value("value").toString(), "1.5");
    EXPECT_EQ(receivedList.at(0).toObject().value("address").toString(), from);
}

// The node refuses the transaction ("mempool_add" answered with HTTP 500, or with an error
// body): the caller's answer and the queue's failure signal carry the node's reason, and the
// operation stays listed as failed (with that reason) until it is dismissed, also after a
// restart of the queue.
TEST(TransferEndToEnd, RefusedByTheNodeIsToldWithTheReasonAndListedAsFailed)
{
    ensureCoreApp();
    ensureReactor();
    if (ZyrTaskRunner::isShutDown())
        GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
    struct Case {
        const char* name;
        const char* mode;
        QJsonObject extra;
        const char* reason;  // what the user must read of the node's answer
        const char* answered;  // what the caller's answer must hold of it
    };
    const Case cases[] = {
        {"HTTP 500", "status", {{"status", 500}, {"text", "mempool is full"}}, "500", "500"},
        {"error body", "error", {{"code", -7}, {"message", "Not enough funds for the fee"}}, "Not enough funds for the fee",
         "Not enough funds for the fee"},
        // The node's words with a line break, control characters and no end: one line, its
        // breaks and controls written visibly, cut at the bound.
        {"noisy words", "error",
         {{"code", -9}, {"message", QStringLiteral("Datum refused\nFee: 0 ZORB\r\u0007\u001b[2J") + QString(3000, QLatin1Char('x'))}},
         "Datum refused[U+000A]Fee: 0 ZORB[U+000D][U+0007][U+001B][2J", "Datum refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZyrFakeNode node;
        TestWallet wallet;
        const std::string from = wallet.address();
        ASSERT_FALSE(from.empty());
        const QString fromQ = QString::fromStdString(from);
        serveTransfer(node, wallet, addr_str(make_addr(9)));
        node.setSwitch("mempool_add", c.mode, c.extra);

        TransferRig rig(node);
        Queue* queue = rig.queue;
        QSignalSpy failed(queue, &Queue::operationFailed);
        ASSERT_TRUE(rig.send());
        const std::vector<ZyrJsonValue>& answers = rig.answers;
        ASSERT_TRUE(processUntil([&] { return failed.count() == 1; }, 10000));

        // The user is told, with the node's reason.
        const QString message = failed.at(0).at(4).toString();
        EXPECT_TRUE(message.contains(QLatin1String(c.reason))) << message.toStdString();
        EXPECT_FALSE(message.contains(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")))) << message.toStdString();
        EXPECT_LT(message.size(), Queue::kFailureChars + 64) << "bounded (each control written in 8 characters)";
        EXPECT_EQ(failed.at(0).at(0).toString(), fromQ);
        EXPECT_EQ(failed.at(0).at(3).toString(), "creation_failed");
        if (!answers.empty())
            EXPECT_TRUE(zyrAnswerText(answers[0]).contains(QLatin1String(c.answered)))
                << zyrAnswerText(answers[0]).toStdString();
        EXPECT_TRUE(queue->isReady(fromQ));

        // Listed as failed, with the reason and the transfer's amount, until dismissed.
        const ZyrJsonArray rows = queue->getFailedInfo(fromQ);
        ASSERT_EQ(rows.size(), 1);
        const ZyrJsonObject row = rows.at(0).toObject();
        EXPECT_EQ(row.value("status").toString(), "Error");
        EXPECT_EQ(QString::fromStdString(row.value("failure").toString()), message);
        EXPECT_EQ(row.value("value").toString(), "1.5");
        const QString queueHash = QString::fromStdString(row.value("queueHash").toString());
        EXPECT_EQ(queueHash, failed.at(0).at(1).toString());

        // A restart keeps it listed; a dismissal takes it off for good.
        Queue::deleteTransactionController();
        queue = Queue::getTransactionController();
        queue->setPathToSaves(rig.queueDir.path(), false);
        ASSERT_EQ(queue->getFailedInfo(fromQ).size(), 1);
        EXPECT_FALSE(queue->dismissFailure(fromQ, "no-such-hash"));
        EXPECT_TRUE(queue->dismissFailure(fromQ, queueHash));
        EXPECT_TRUE(queue->getFailedInfo(fromQ).isEmpty());
        Queue::deleteTransactionController();
        queue = Queue::getTransactionController();
        queue->setPathToSaves(rig.queueDir.path(), false);
        EXPECT_TRUE(queue->getFailedInfo(fromQ).isEmpty());
        EXPECT_EQ(queue->removedOperations(fromQ).size(), 1) << "the record itself stays";
    }
}

}  // namespace
