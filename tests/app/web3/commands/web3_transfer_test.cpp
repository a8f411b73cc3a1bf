// A dApp's transfer the whole way: the Web3 dispatcher, the user's approval, the transaction
// queue, composition against the fake node, signing with a wallet file and "mempool_add";
// refused, nothing reaches the node's mempool. A co-signature without a wallet stops in the queue.
#include "app/commands/framework/command_router.h"
#include "app/commands/framework/queued_write_processor.h"
#include "app/commands/framework/zyr_operation_ui_manager.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/shell/zyr_command_wiring.h"
#include "app/web3/zyr_http_session.h"
#include "app/web3/zyr_web3_dispatcher.h"
#include "tests/app/commands/dispatch_test_provider.h"
#include "tests/app/commands/qt_test_app.h"
#include "tests/app/commands/transactions/transaction_test_util.h"
#include "tests/app/commands/transactions/transfer_test_wallet.h"
#include "tests/app/web3/commands/web3_call_util.h"
#include "tests/app/web3/web3_stub_protocol.h"
#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTemporaryDir>

using namespace CommandExecution;
using namespace txtest;
using Queue = ZyrTransactionQueueController;
using Web3Test::Reply;

// Runs a refused transfer, an approved one and a co-signature through one session and one queue.
// The order matters: the refused one leaves the mempool empty, which the approved one then relies
// on.
TEST(Web3Transfer, SendTransactionWaitsForTheUserAndThenReachesTheMempool)
{
    ensureReactor();
    if (ZyrTaskRunner::isShutDown())
        GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
    ZyrFakeNode node;
    TestWallet wallet;
    const std::string from = wallet.address();
    // Without an address the wallet was not made, and everything below would fail for that reason
    // alone.
    ASSERT_FALSE(from.empty());
    const std::string to = addr_str(make_addr(2));
    const std::string feeAddress = addr_str(make_addr(9));
    serveTransfer(node, wallet, feeAddress);

    ZyrCommandWiring::registerAllFamilies();
    // Comes after registerAllFamilies(), so that BalanceCommand is the last class registered under
    // this name.
    ZyrWorkerFactory::instance().registerCommandClass<BalanceCommand>("ZyrGetWalletInfoCommand");
    DispatchTestProvider* provider = readyDispatchTo("127.0.0.1:" + std::to_string(node.rpcPort()));
    ASSERT_TRUE(provider);
    QTemporaryDir queueDir;
    // The controller is shared by the whole process. Dropping the old one gives this test a queue
    // of its own, and its files go to a temporary folder that outlives it.
    Queue::deleteTransactionController();
    Queue::getTransactionController()->setPathToSaves(queueDir.path(), true);

    Web3Test::StubProtocol protocol;
    auto* session = new Web3::HttpSession(&protocol, QStringLiteral("dapp-client"));
    Web3::Web3Dispatcher dispatcher;
    // Sends one transfer and plays the user. It waits until the approval is pending, checks that
    // the node has kept nothing so far, answers, and waits again for the reply. That mempool check
    // would fail in any call made after an approved one.
    const auto send = [&](const QString& id, bool approve) {
        Reply reply;
        const QJsonObject params{{"net", "Dunmoor"},    {"walletName", "txw"}, {"toAddr", QString::fromStdString(to)},
                                 {"tokenName", "ZORB"}, {"value", "1.5"},      {"fee", "0.05"}};
        const auto ctx = Web3Test::callContext(id, QStringLiteral("SendTransaction"), params, session, reply);
        dispatcher.dispatch(ctx);
        EXPECT_TRUE(processUntil([] { return ZyrOperationUIManager::instance()->hasPending(); }, 10000));
        EXPECT_TRUE(node.mempoolKept().isEmpty()) << "sent before the user answered";
        ZyrOperationUIManager::instance()->userOperationApproved(approve);
        EXPECT_TRUE(processUntil([&] { return reply.answered; }, 30000));
        return reply;
    };

    const Reply refused = send(QStringLiteral("t1"), false);
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(node.mempoolKept().isEmpty());

    const Reply approved = send(QStringLiteral("t2"), true);
    // Fatal, because the fields read next exist only in a successful reply.
    ASSERT_EQ(approved.code, 0) << approved.message.toStdString();
    EXPECT_TRUE(approved.result[QStringLiteral("success")].toBool());
    const QString hash = approved.result[QStringLiteral("tx_hash")].toString();
    // One key, equal to the hash the dApp was given: this ties the reply to what the node really
    // holds and shows that the refused transfer left nothing behind.
    EXPECT_EQ(node.mempoolKept().keys(), QStringList{hash});
    // The request named the wallet only as "txw"; the address in the reply was looked up from it.
    EXPECT_EQ(approved.result[QStringLiteral("wallet_address")].toString().toStdString(), from);

    // A co-signature naming only a certificate has no wallet to pay from: the queue says so
    // before anyone is asked.
    Reply cosign;
    dispatcher.dispatch(Web3Test::callContext(QStringLiteral("t3"), QStringLiteral("TxSharedSign"),
                                              QJsonObject{{"network", "Dunmoor"}, {"hash", "0xH"}, {"certName", "c1"}},
                                              session, cosign));
    EXPECT_TRUE(processUntil([&] { return cosign.answered; }, 10000));
    EXPECT_FALSE(ZyrOperationUIManager::instance()->hasPending());
    EXPECT_NE(cosign.code, 0);  // the queue's own code, passed on unchanged
    EXPECT_EQ(cosign.message, QStringLiteral("Wallet address is empty"));

    // The queue goes while its folder and the node still exist, and the events it leaves are
    // handled before the locals are destroyed. The factory and the poster are static and would
    // otherwise carry over into later tests.
    Queue::deleteTransactionController();
    ZyrEnrichmentSource::setFactory(nullptr);
    flushEvents();
    ZyrTaskRunner::setMainThreadPoster(nullptr);
}
