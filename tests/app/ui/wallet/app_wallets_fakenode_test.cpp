// The application wallets manager end to end: wallet files in a temporary data folder are
// listed, their addresses read from the files and their balances asked of the fake node,
// all through the real commands; the facade's table and the wallet cache follow.
#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/queued_write_processor.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/wallet_table_enrichment_source.h"
#include "app/json/wallet_interface.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "tests/app/app_test_util.h"
#include "tests/app/ui/wallet/wallets_fakenode_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace WalletsFakeNode;

namespace {

class AppWalletsFakeNode : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        s_node->removeFixture("wallet info");
        ASSERT_TRUE(m_data.isValid());
        m_walletPath = m_data.path() + "/wallet";
        m_nodePath = m_walletPath + "/node";
        for (const auto& [name, folder] : {std::pair{"alice", m_walletPath}, std::pair{"bob", m_nodePath},
                                           std::pair{"alice", m_nodePath}}) {
            ASSERT_TRUE(QDir().mkpath(folder));
            const auto made = ZyrWalletInterface::createWallet(name, folder.toStdString(), "sig_dil",
                                                               "0x" + std::string(64, name[0]), "");
            ASSERT_TRUE(made.first) << made.second;
        }
        m_hub = freshHub(*s_node, "superLight", m_walletPath, m_nodePath);
        if (!m_hub)
            GTEST_SKIP() << "the router is not available in this process";
        m_wallets = m_hub->getWalletManager();
    }
    void TearDown() override { quietHub(m_hub); }

    QTemporaryDir m_data;
    QString m_walletPath, m_nodePath;
    ZyrDataManager* m_hub = nullptr;
    ZyrWalletsManager* m_wallets = nullptr;
};

}  // namespace

TEST_F(AppWalletsFakeNode, WalletFilesGetAddressesAndBalances)
{
    m_wallets->initCache(m_data.path());
    m_hub->setNetworkList({"Dunmoor", "Pravon"});
    m_wallets->startPolling();
    auto addressed = [&] {
        const auto table = m_wallets->getWalletsInfoCopy();
        return table.size() == 2 && !table["bob"].networks.value("Pravon").address.isEmpty() &&
               !table["alice"].networks.value("Dunmoor").address.isEmpty();
    };
    ASSERT_TRUE(NetworksTest::waitFor(addressed));
    const auto table = m_wallets->getWalletsInfoCopy();
    EXPECT_EQ(table["alice"].path, m_walletPath) << "the priority folder";
    EXPECT_FALSE(table["alice"].isMigrate);
    EXPECT_TRUE(table["bob"].isMigrate) << "only in the node folder";
    EXPECT_FALSE(table["alice"].publicKeyHash.isEmpty()) << "taken from the address";
    unsigned int status = 0;
    EXPECT_EQ(table["alice"].networks["Dunmoor"].address.toStdString(),
              ZyrWalletInterface::getWalletAddress("alice", m_walletPath.toStdString(), "Dunmoor", status));

    // A queued write that carries its own fee is completed from the filled table.
    {
        using namespace CommandExecution;
        ZyrWalletTableEnrichmentSource::install();
        const CommandDescriptor queued{"WalletTableQueuedProbe", CommandType::Write, "test", ApprovalRequirement::Default,
                                       "", {}, true, true, true};
        QString refusal;
        const CommandRequest request = CommandRequest::forSession(
            "WalletTableQueuedProbe", {{"network", "Dunmoor"}, {"wallet", "alice"}, {"fee", "0.1"}},
            SessionRegistry::instance()->uiSession(), [](const ZyrJsonValue&) {},
            [&refusal](int code, const QString& message) { refusal = QString::number(code) + " " + message; });
        QPointer<QueuedWriteProcessor> processor = new QueuedWriteProcessor(request, &queued, {});
        EXPECT_TRUE(processor->prepare(m_hub)) << refusal.toStdString();
        if (processor) {
            EXPECT_EQ(QString::fromStdString(processor->operationContext().walletAddress),
                      table["alice"].networks["Dunmoor"].address);
            delete processor.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ZyrEnrichmentSource::setFactory(nullptr);
    }

    m_wallets->setCurrentWallet(QStringLiteral("alice"));
    ASSERT_TRUE(NetworksTest::waitFor(
        [&] { return m_wallets->getWalletInfo("alice").networks.value("Pravon").tokens.size() == 2; }));
    const QStringList asked = commandsStartingWith(*s_node, "wallet info");
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.join(" ").contains(table["alice"].networks["Dunmoor"].address)) << asked.first().toStdString();
    EXPECT_TRUE(NetworksTest::waitFor([&] { return QFile(m_data.path() + "/wallet_cache.json").size() > 0; }))
        << "the balances reach the cache file";
}
