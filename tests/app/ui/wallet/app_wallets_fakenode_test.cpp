// The application wallets manager end to end: wallet files in a temporary data folder are
// listed, their addresses read from the files and their balances asked of the fake node,
// all through the real commands; the facade's table and the wallet cache follow.
#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/queued_write_processor.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/wallet_table_enrichment_source.h"
#include "app/json/wallet_interface.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_info_wallet_model.h"
#include "tests/app/app_test_util.h"
#include "tests/app/ui/wallet/wallets_fakenode_util.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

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

// Balances the node no longer confirms: each way only "wallet info" can fail (a dropped
// connection, a cut JSON text, a 50 MB answer that holds no token list) marks the network's
// balances as not confirmed, with the time they last were, and keeps them; the next good
// answer clears the mark. A token the node stops listing is no longer shown as held.
TEST_F(AppWalletsFakeNode, BalancesTheNodeNoLongerConfirmsAreMarkedAndADroppedTokenGoes)
{
    m_wallets->initCache(m_data.path());
    m_hub->setNetworkList({"Dunmoor"});
    m_wallets->startPolling();
    const auto dunmoor = [&] { return m_wallets->getWalletInfo("alice").networks.value("Dunmoor"); };
    ASSERT_TRUE(NetworksTest::waitFor([&] { return !dunmoor().address.isEmpty(); }));
    m_wallets->setCurrentWallet(QStringLiteral("alice"));
    ASSERT_TRUE(NetworksTest::waitFor([&] { return dunmoor().tokens.size() == 2; }));
    const qint64 confirmedAt = dunmoor().lastUpdateMs;
    EXPECT_GT(confirmedAt, 0);
    EXPECT_FALSE(dunmoor().unconfirmed);

    struct Failure {
        const char* name;
        std::function<void()> arm;
    };
    const QString bigPad(50 * 1024 * 1024, QLatin1Char('x'));
    const Failure failures[] = {
        {"dropped connection", [&] { s_node->setSwitch("wallet info", "drop"); }},
        {"truncated JSON", [&] { s_node->setRawFixture("wallet info", R"({"result": [[{"wallet": "alice", "tokens": [{"coi)"); }},
        {"50 MB answer", [&] {
             s_node->setRawFixture("wallet info", R"({"result": [[{"wallet": "alice", "pad": ")" + bigPad + R"("}]]})");
         }},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        f.arm();
        m_wallets->updateWalletInfo(QStringLiteral("alice"));
        ASSERT_TRUE(NetworksTest::waitFor([&] { return dunmoor().unconfirmed; }, 30000));
        // Kept as the node last confirmed them, and the screens' rows say so with the time.
        EXPECT_EQ(dunmoor().tokens.size(), 2);
        const qint64 last = dunmoor().lastUpdateMs;
        EXPECT_GE(last, confirmedAt);
        ZyrInfoWalletModel info;
        info.updateModel(m_wallets->getWalletInfo("alice").networks);
        ZyrTokensWalletModel* tokens = info.getModel(QStringLiteral("Dunmoor"));
        ASSERT_EQ(tokens->size(), 2);
        const QModelIndex row = tokens->index(0, 0);
        EXPECT_TRUE(tokens->data(row, int(ZyrTokensWalletModel::FieldId::unconfirmed)).toBool());
        EXPECT_EQ(tokens->data(row, int(ZyrTokensWalletModel::FieldId::confirmedAt)).toString(),
                  QDateTime::fromMSecsSinceEpoch(last).toString("yyyy-MM-dd hh:mm"));

        // The node answers again: the mark goes.
        s_node->setSwitch("wallet info", "off");
        s_node->removeFixture("wallet info");
        m_wallets->updateWalletInfo(QStringLiteral("alice"));
        ASSERT_TRUE(NetworksTest::waitFor([&] { return !dunmoor().unconfirmed; }, 30000));
        EXPECT_GT(dunmoor().lastUpdateMs, last);
        info.updateModel(m_wallets->getWalletInfo("alice").networks);
        EXPECT_FALSE(tokens->data(tokens->index(0, 0), int(ZyrTokensWalletModel::FieldId::unconfirmed)).toBool());
        EXPECT_TRUE(tokens->data(tokens->index(0, 0), int(ZyrTokensWalletModel::FieldId::confirmedAt)).toString().isEmpty());
    }

    // The node stops listing VEX: it is not shown as held any more.
    s_node->setRawFixture(
        "wallet info",
        R"({"result": [[{"wallet": "alice", "addr": "x", "network": "Dunmoor", "tokens": [{"coins": "7.7", "mivanto": )"
        R"("7700000000000000000", "token": {"ticker": "ZORB"}}]}]]})");
    m_wallets->updateWalletInfo(QStringLiteral("alice"));
    ASSERT_TRUE(NetworksTest::waitFor([&] { return dunmoor().tokens.size() == 1; }, 30000));
    EXPECT_EQ(dunmoor().tokens.first().tokenName, "ZORB");
    EXPECT_EQ(dunmoor().tokens.first().value, "7.7");
    s_node->removeFixture("wallet info");
}

// Every network's refresh on its own: with every balance request dropped, each network is
// asked again and marked as not confirmed (only the first was, and only it was asked again),
// and each mark goes once the node answers.
TEST_F(AppWalletsFakeNode, EveryNetworksFailedRefreshIsRetriedAndMarkedOnItsOwn)
{
    m_wallets->initCache(m_data.path());
    m_hub->setNetworkList({"Dunmoor", "Pravon"});
    m_wallets->startPolling();
    const auto network = [&](const char* name) { return m_wallets->getWalletInfo("alice").networks.value(name); };
    ASSERT_TRUE(NetworksTest::waitFor([&] { return !network("Pravon").address.isEmpty(); }));
    m_wallets->setCurrentWallet(QStringLiteral("alice"));
    ASSERT_TRUE(NetworksTest::waitFor(
        [&] { return network("Dunmoor").tokens.size() == 2 && network("Pravon").tokens.size() == 2; }));

    s_node->setSwitch("wallet info", "drop");
    const auto askedFor = [&](const char* name) {
        const QString address = network(name).address;
        int n = 0;
        for (const QString& line : commandsStartingWith(*s_node, "wallet info"))
            n += line.contains(address) ? 1 : 0;
        return n;
    };
    const int dunmoorBefore = askedFor("Dunmoor"), pravonBefore = askedFor("Pravon");
    m_wallets->updateWalletInfo(QStringLiteral("alice"));
    ASSERT_TRUE(NetworksTest::waitFor([&] { return network("Dunmoor").unconfirmed && network("Pravon").unconfirmed; },
                                      60000))
        << "Dunmoor " << network("Dunmoor").unconfirmed << ", Pravon " << network("Pravon").unconfirmed;
    m_wallets->updateWalletInfo(QStringLiteral("alice"));
    ASSERT_TRUE(NetworksTest::waitFor(
        [&] { return askedFor("Dunmoor") >= dunmoorBefore + 2 && askedFor("Pravon") >= pravonBefore + 2; }, 60000))
        << "asked again: Dunmoor " << askedFor("Dunmoor") - dunmoorBefore << ", Pravon " << askedFor("Pravon") - pravonBefore;

    s_node->setSwitch("wallet info", "off");
    m_wallets->updateWalletInfo(QStringLiteral("alice"));
    ASSERT_TRUE(NetworksTest::waitFor([&] { return !network("Dunmoor").unconfirmed && !network("Pravon").unconfirmed; },
                                      60000));
    // The cache is this test's own folder's, not the one an earlier test gave the same manager
    // (gone with that test, and made anew by the cache's writes).
    EXPECT_TRUE(NetworksTest::waitFor([&] { return QFile(m_data.path() + "/wallet_cache.json").size() > 0; }))
        << "the balances reach this folder's cache file";
}
