// The transaction explorer module over the real wallets facade, history cache and queue,
// against the fake node: one wallet "alpha" with addrA on Dunmoor (20 records on the node)
// and addrB on Pravon (3), a queue with an idle runner and a fixed clock, and a host with
// a QML engine. The module and screen tests share it.
#pragma once

#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/core/zyr_module_host.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/transactions/zyr_history_proxy_model.h"
#include "app/ui/transactions/zyr_module_tx_explorer.h"
#include "app/ui/transactions/zyr_tx_history_model.h"
#include "tests/app/ui/transactions/history_test_util.h"
#include "tests/app/ui/wallet/caught_transport.h"
#include "tests/app/ui/wallet/wallets_fakenode_util.h"

#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QTemporaryDir>

#include <memory>

using Queue = ZyrTransactionQueueController;

// Gives the module a services object that has only a data manager: notifications come back as null
// and service requests are dropped. The manager is borrowed, so it has to outlive this object.
class HistoryHub : public ZyrServiceControllerBase {
public:
    explicit HistoryHub(ZyrDataManager* hub) : m_hub(hub) {}
    ZyrDataManager* getDataManager() override { return m_hub; }
    ZyrNotifyController* getNotifyController() override { return nullptr; }
    void requestToService(const QString&, const QVariant&) override {}

private:
    ZyrDataManager* m_hub;
};

// Owns the QML engine, so context properties and scenes set on it by tests depend on the host
// staying alive. The services pointer is only borrowed.
class HistoryHost : public ZyrModuleHost {
public:
    explicit HistoryHost(ZyrServiceControllerBase* services) : m_services(services) {}
    ZyrServiceControllerBase* services() const override { return m_services; }
    // A const method must hand out a mutable engine here, and in it the member counts as const,
    // hence the cast.
    QQmlApplicationEngine* engine() const override { return const_cast<QQmlApplicationEngine*>(&m_engine); }
    int getCountRestart() const override { return 0; }

private:
    ZyrServiceControllerBase* m_services;
    QQmlApplicationEngine m_engine;
};

class HistoryModuleFixture : public ::testing::Test {
protected:
    // A failed assertion or a skip returns from this method only. A derived SetUp must check
    // IsSkipped() before going on, because module, host and queue are still null then.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        node.allowUnknownCommands();  // the hub's own network polls are not what this test is about
        hub = WalletsFakeNode::freshHub(node, "superLight");
        if (!hub)
            GTEST_SKIP() << "the process's router is not available";
        ZyrNodeMode::setRPCAddressRemote(node.url());
        // The old controller is deleted before a new one is asked for, so that operations queued
        // by an earlier test do not carry over.
        Queue::deleteTransactionController();
        queue = Queue::getTransactionController();
        queue->setCommandRunner(std::make_unique<HistoryTest::IdleRunner>());
        queue->setClock([] { return qint64(1750000000); });
        queue->setPathToSaves(dir.path(), true);
        // Only the queue hash and the address come from the operation. Each formatted row gets the
        // same time, 1750000100, which is 100 seconds after the fixed clock.
        queue->setRowFormatter([](const QString&, const Queue::QueuedOperation& op) {
            ZyrJsonObject row;
            row.insert("network", "Dunmoor");
            row.insert("queueHash", op.queueHash);
            row.insert("walletAddress", op.walletAddress);
            row.insert("value", "2.0");
            row.insert("token", "ZORB");
            row.insert("date_to_secs", "1750000100");
            return row;
        });
        node.setHistory("addrA", HistoryTest::nodeHistory("A", 20));
        node.setHistory("addrB", HistoryTest::nodeHistory("B", 3, 1750000000 - 1800));

        // Each object keeps a raw pointer to the one built before it, so this order matters.
        services = std::make_unique<HistoryHub>(hub);
        host = std::make_unique<HistoryHost>(services.get());
        module = std::make_unique<ZyrModuleTxExplorer>(host.get());
    }
    void TearDown() override
    {
        // Teardown runs in reverse: the module goes while its host and the queue still exist.
        module.reset();
        host.reset();
        Queue::deleteTransactionController();
        WalletsFakeNode::quietHub(hub);
    }

    // SetUp does not call this, so a test can queue operations or change the node's history before
    // the wallet appears.
    void setWallets(const QString& status = QString())
    {
        hub->getWalletManager()->setWalletsInfo(
            {{"alpha", HistoryTest::wallet("alpha", {{"Dunmoor", "addrA"}, {"Pravon", "addrB"}}, status)}});
        hub->getWalletManager()->setCurrentWallet("alpha");
    }
    // Without txHash the operation has no transaction hash yet: the screen tests see "qa0" with
    // 0xBEEF01 as "Pending" and the hashless "qa1" as "Queued".
    void queueOp(const std::string& address, const std::string& queueHash, const std::string& txHash = "")
    {
        CommandExecution::OperationContext op;
        op.commandName = "ZyrTxCreate";
        op.walletAddress = address;
        op.queueHash = queueHash;
        op.txHash = txHash;
        op.createdAt = 1750000000;
        op.sessionId = CommandExecution::SessionRegistry::UI_SESSION_ID;
        ASSERT_TRUE(queue->addOperation(op, false));
    }
    // The queue's removal record of addrA's transfer of this hash says it left the mempool.
    bool leftMempool(const QString& hash) const
    {
        // The first record with this hash decides. False means either another removal reason or no
        // record at all.
        for (const Queue::RemovedOperation& r : queue->removedOperations("addrA"))
            if (r.txHash == hash)
                return r.reason == Queue::RemovalReason::MempoolLeft;
        return false;
    }
    ZyrHistoryProxyModel* modelHistory() const { return module->proxyModel(); }
    // The hashes the screens list under their status filter on `status` (then back on all).
    QStringList shownWithStatus(const QString& status) const
    {
        // Only the status changes here, so any period, network or search filter already set still
        // narrows the result.
        modelHistory()->setCurrentStatus(status);
        QStringList shown;
        // The role number is looked up by name in the source model and then used on the proxy.
        const int role = module->historyModel()->roleNames().key("tx_hash");
        for (int r = 0; r < modelHistory()->rowCount(); ++r)
            shown << modelHistory()->data(modelHistory()->index(r, 0), role).toString();
        modelHistory()->setCurrentStatus("All statuses");
        return shown;
    }
    QStringList rows(const char* field = "tx_hash") const
    {
        QStringList out;
        // Reads the source model, so rows hidden by the proxy's filters are listed too.
        for (int i = 0; i < module->historyModel()->size(); ++i)
            out << module->historyModel()->getItem(i).getFieldValue(field).toString();
        return out;
    }

    QTemporaryDir dir;
    ZyrFakeNode node;
    ZyrDataManager* hub = nullptr;
    Queue* queue = nullptr;
    std::unique_ptr<HistoryHub> services;
    std::unique_ptr<HistoryHost> host;
    std::unique_ptr<ZyrModuleTxExplorer> module;
};

