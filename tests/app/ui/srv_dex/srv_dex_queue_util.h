// The transaction queue as the DEX module's pending-order tests drive it: a fresh process-wide
// queue saving into a temporary folder, whose command runner sends nothing, so operations stay
// where the test puts them; and the JSON of a wallet's open orders as the node lists them.
#pragma once

#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_queue_command_runner.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

class SrvDexIdleRunner : public ZyrQueueCommandRunner {
public:
    void dispatch(const QString&, const QVariantMap&, CommandExecution::IExecutionSession*, Answer) override {}
    void run(const QString&, const ZyrJsonObject&, const CommandExecution::OperationContext&,
             CommandExecution::IExecutionSession*, Answer) override
    {
    }
};

struct SrvDexTestQueue {
    using Queue = ZyrTransactionQueueController;

    // Replaces the process-wide queue; call before the module is made (it connects to it).
    void start(std::function<qint64()> clock)
    {
        ASSERT_TRUE(dir.isValid());
        m_clock = clock;
        Queue::deleteTransactionController();
        queue = Queue::getTransactionController();
        queue->setCommandRunner(std::make_unique<SrvDexIdleRunner>());
        queue->setClock(std::move(clock));
        queue->setPathToSaves(dir.path(), true);
    }
    // Call after the module is gone.
    void stop() { Queue::deleteTransactionController(); }
    void add(const std::string& command, const std::string& queueHash, CommandExecution::ParamMap params = {},
             const std::string& wallet = "addrW")
    {
        CommandExecution::OperationContext op;
        op.commandName = command;
        op.walletAddress = wallet;
        op.queueHash = queueHash;
        op.createdAt = m_clock();
        op.sessionId = CommandExecution::SessionRegistry::UI_SESSION_ID;
        op.effectiveParams = std::move(params);
        ASSERT_TRUE(queue->addOperation(op, true));
    }
    // The head of the wallet's queue leaves it, as when its transaction is done.
    void finishHead(const QString& wallet = QStringLiteral("addrW"))
    {
        queue->clearCurrentOperation(wallet, Queue::RemovalReason::ManualRequest);
    }

    QTemporaryDir dir;
    Queue* queue = nullptr;

private:
    std::function<qint64()> m_clock;
};

// A my-orders answer: an ask per hash of `asks`, a bid per hash of `bids`.
inline QByteArray srvDexMyOrdersJson(const QStringList& asks, const QStringList& bids, qint64 ts)
{
    QJsonArray orders;
    const auto add = [&](const QStringList& hashes, const char* side) {
        for (const QString& h : hashes)
            orders.append(QJsonObject{{"side", side}, {"root", h}, {"price", "0.5"}, {"value_sell", "1.0"}, {"ts", ts}});
    };
    add(asks, "ASK");
    add(bids, "BID");
    const QJsonObject reply{{"result", QJsonArray{QJsonObject{{"orders", orders}}}}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}
