// Wallet commands through the dispatcher and the task runner, as the interface sends them.
#include "tests/app/command_answer.h"
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/direct_operation_processors.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>

#include <atomic>
#include <mutex>
#include <utility>

namespace {

// Sends wallet commands through the process-wide dispatcher and has the fake node answer them.
// SetUp changes two pieces of dispatcher state, the network validator and the read handler, and
// TearDown must undo both because the dispatcher outlives the fixture. dispatch() turns the
// callback-style reply into a return value.
class WalletDispatch : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        registerWalletCommands(ZyrWorkerFactory::instance());
        // The networks are the fake node's: a validator another suite of this process left
        // behind (over its own data manager) is put aside for the test.
        m_savedValidator = std::exchange(CommandExecution::AppCommandDispatcher::instance()->networkValidator, nullptr);
        // Read requests run through the read processor, as the router hands them over.
        const NodeConfig node{QString::fromStdString(s_node->url()), QStringLiteral("remote")};
        // The handler stays in the dispatcher after SetUp returns, so it holds its own copy of
        // node; a reference would dangle.
        CommandExecution::AppCommandDispatcher::instance()->setReadCommandHandler(
            [node](const CommandExecution::CommandRequest& request,
                   const CommandExecution::ICommandDescriptor* descriptor, const CommandExecution::QuotaDecision&) {
                auto* processor = new CommandExecution::ReadOperationProcessor(request, descriptor, node);
                // The processor is on the heap because it may finish after the handler returns.
                // Its completion callback releases it through deleteLater, which postpones the
                // destruction until the event loop runs instead of destroying the object inside
                // its own callback.
                processor->execute([processor](const CommandExecution::ExecutionResult&) { processor->deleteLater(); });
            });
    }
    void TearDown() override
    {
        CommandExecution::AppCommandDispatcher::instance()->networkValidator = std::move(m_savedValidator);
        // An empty handler replaces the one from SetUp, so a read request handed to it later is
        // dropped without an answer.
        CommandExecution::AppCommandDispatcher::instance()->setReadCommandHandler(
            [](const CommandExecution::CommandRequest&, const CommandExecution::ICommandDescriptor*,
               const CommandExecution::QuotaDecision&) {});
    }

    // Dispatches a UI request and waits for its one answer: the reply's JSON as a map, or the
    // error text.
    QVariant dispatch(const QString& command, const QVariantMap& params)
    {
        // The callbacks may run on another thread, so the flag is atomic and the answer is guarded
        // by the mutex.
        std::atomic<bool> done{false};
        std::mutex lock;
        QVariant answer;
        CommandExecution::AppCommandDispatcher::instance()->dispatch(CommandExecution::CommandRequest::forUI(
            command, params,
            [&](const ZyrJsonValue& v) {
                std::lock_guard<std::mutex> g(lock);
                // An object becomes a map, while other replies and errors become text. Calling
                // toMap() on text gives an empty map, so an error shows up in the tests as missing
                // values.
                answer = v.isObject() ? QVariant(QJsonDocument::fromJson(zyrAnswerText(v)).object().toVariantMap())
                                     : QVariant(QString::fromUtf8(zyrAnswerText(v)));
                done = true;
            },
            [&](int, const QString& m) {
                std::lock_guard<std::mutex> g(lock);
                answer = m;
                done = true;
            }));
        QElapsedTimer timer;
        timer.start();
        // Events are pumped here because the reply and deleteLater may depend on this thread's
        // event loop.
        while (!done && timer.elapsed() < zyr_test::scaled_ms(20000))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // A timeout is recorded as a failure, and the caller then gets an invalid QVariant, which
        // toMap() turns into an empty map.
        EXPECT_TRUE(done) << command.toStdString();
        std::lock_guard<std::mutex> g(lock);
        return answer;
    }

    decltype(CommandExecution::AppCommandDispatcher::networkValidator) m_savedValidator;
};

}  // namespace

TEST_F(WalletDispatch, HistoryAndLookupAnswerThroughTheDispatcher)
{
    s_node->setRawFixture(QStringLiteral("net"), QStringLiteral(R"({"result":[]})"));
    s_node->setRawFixture(QStringLiteral("tx_history"),
                          QStringLiteral(R"({"result":[[{"hash":"0x1","status":"ACCEPTED","data":[]}]]})"));
    // With no chains in the mempool, the single history entry is all that can be counted below.
    s_node->setRawFixture(QStringLiteral("mempool list"), QStringLiteral(R"({"result":[{"chains":[]}]})"));
    const QString url = QString::fromStdString(s_node->url());
    const QVariantMap history =
        dispatch(QStringLiteral("ZyrGetWalletHistoryCommand"),
                 {{"wallet", "alice"}, {"network", "Dunmoor"}, {"wallet_address", "addr"}, {"nodeUrl", url}})
            .toMap();
    EXPECT_EQ(history.value("walletName").toString(), "alice");
    EXPECT_EQ(history.value("networkName").toString(), "Dunmoor");
    EXPECT_EQ(history.value("history").toList().size(), 1);

    // Replaces the history fixture, so it must come after the first dispatch. For a lookup by hash
    // the first element of the result is the transaction itself, not a list of transactions.
    s_node->setRawFixture(QStringLiteral("tx_history"), QStringLiteral(R"({"result":[{"hash":"0x1"}]})"));
    const QVariantMap tx =
        dispatch(QStringLiteral("ZyrGetTxHistoryByTx"), {{"network", "Dunmoor"}, {"tx_hash", "0x1"}, {"nodeUrl", url}})
            .toMap();
    EXPECT_EQ(tx.value("result").toMap().value("hash").toString(), "0x1");
}
