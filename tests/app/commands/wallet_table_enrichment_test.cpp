// Queued writes prepared from the data manager's wallet table, as the application installs it:
// wallet path, address and signing from the table, the fee refused while no fee is known,
// and wallets or tables that do not exist refused with their codes.
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/wallet_table_enrichment_source.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_fee_manager.h"
#include "qt_test_app.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <memory>

using namespace CommandExecution;

namespace {

// Turns each network and address pair into a table entry keyed by the network's name. An empty
// address still creates the entry, which matters below: a network without an address is refused
// with code 6, a network that is absent with code 4.
CommonWallet::WalletInfo walletRecord(const QString& name, const QString& path, bool nodeWallet,
                                      const QMap<QString, QString>& addresses)
{
    CommonWallet::WalletInfo info;
    info.walletName = name;
    info.path = path;
    info.isNodeWallet = nodeWallet;
    for (auto it = addresses.cbegin(); it != addresses.cend(); ++it) {
        CommonWallet::WalletNetworkInfo network;
        network.network = it.key();
        network.address = it.value();
        info.networks.insert(it.key(), network);
    }
    return info;
}

// A protected wallet that is locked: the table keeps its networks but no addresses.
CommonWallet::WalletInfo lockedRecord(const QString& name)
{
    CommonWallet::WalletInfo info = walletRecord(name, "/home/u/wallets", false, {{"Dunmoor", ""}});
    info.status = QStringLiteral("non-Active");
    return info;
}

class WalletTableEnrichment : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureCoreApp();
        // Installs a source factory for the whole process rather than for this fixture, which is
        // why TearDown resets it. The table is left unset here so that a test can also check the
        // answer before any wallet list has arrived.
        ZyrWalletTableEnrichmentSource::install();
        m_data = std::make_unique<ZyrDataManager>();
        m_data->configureManagers(QStringLiteral("remote"), QString(), QString(), {});
    }
    void TearDown() override
    {
        // Work still queued in the event loop runs while the source factory and the data manager
        // exist. The manager itself is destroyed only with the fixture, after TearDown.
        flushEvents();
        ZyrEnrichmentSource::setFactory(nullptr);
    }
    void setTable()
    {
        // One wallet for each path: w1 has an address on Dunmoor and none on Ostrel, nodew belongs
        // to the node, and shut is locked.
        m_data->getWalletManager()->setWalletsInfo(
            {{"w1", walletRecord("w1", "/home/u/wallets", false, {{"Dunmoor", "ADDR1"}, {"Ostrel", ""}})},
             {"nodew", walletRecord("nodew", "/var/node/wallets", true, {{"Dunmoor", "ADDR2"}})},
             {"shut", lockedRecord("shut")}});
    }

    // On success code stays 0 and message stays empty. On refusal context keeps its defaults, so
    // check ok before reading it.
    struct Prepared {
        bool ok = false;
        int code = 0;
        QString message;
        OperationContext context;
    };
    // Runs a single preparation and reports either the completed context or the refusal. The error
    // callback writes into the local result by reference, so the event loop is flushed before
    // returning, while that result still exists.
    Prepared prepare(const QVariantMap& params)
    {
        Prepared out;
        const CommandRequest request = CommandRequest::forSession(
            "EnrichmentTestQueued", params, SessionRegistry::instance()->uiSession(), [](const ZyrJsonValue&) {},
            [&out](int code, const QString& message) {
                out.code = code;
                out.message = message;
            });
        // Ownership depends on the outcome. After a success the processor is still alive and the
        // test deletes it. After a refusal the test must not, because the processor has to be gone
        // by itself once events are flushed, and the guard checks that in both cases.
        auto* p = new QueuedWriteProcessor(request, &m_queued, {});
        QPointer<QueuedWriteProcessor> guard(p);
        out.ok = p->prepare(m_data.get());
        if (out.ok) {
            out.context = p->operationContext();
            delete p;
        }
        flushEvents();
        EXPECT_TRUE(guard.isNull());
        return out;
    }

    std::unique_ptr<ZyrDataManager> m_data;
    // Handed to the processor by pointer, so it is a member that outlives each processor. Its name
    // matches the one in the request.
    CommandDescriptor m_queued{"EnrichmentTestQueued", CommandType::Write, "test", ApprovalRequirement::Default, "",
                               {}, true, true, true};
};

TEST_F(WalletTableEnrichment, AWalletInTheTableIsCompleted)
{
    setTable();
    const Prepared app = prepare({{"network", "Dunmoor"}, {"wallet", "w1"}, {"fee", "0.1"}});
    ASSERT_TRUE(app.ok) << app.message.toStdString();
    EXPECT_EQ(app.context.walletAddress, "ADDR1");
    EXPECT_EQ(app.context.walletPath, "/home/u/wallets");
    EXPECT_TRUE(app.context.needsSign);
    EXPECT_EQ(app.context.effectiveParams.at("wallet_address"), "ADDR1");
    // The fee is given in coins and stored in units of 10^-18 coin: 0.1 becomes 1 followed by 17
    // zeros.
    EXPECT_EQ(app.context.effectiveParams.at("fee"), "100000000000000000");
    // No fee records are kept: the network fee and ticker stay empty.
    EXPECT_EQ(app.context.feeNet, "");
    EXPECT_EQ(app.context.nativeTicker, "");

    // Here only the address is given, and the wallet name is found from it: ADDR2 belongs to
    // nodew.
    const Prepared node = prepare({{"network", "Dunmoor"}, {"wallet_address", "ADDR2"}, {"fee", "250"}});
    ASSERT_TRUE(node.ok) << node.message.toStdString();
    EXPECT_EQ(node.context.effectiveParams.at("wallet"), "nodew");
    EXPECT_FALSE(node.context.needsSign);
    // The table does hold a folder for nodew, but a wallet that belongs to the node needs no
    // signing here and its path is left out of the context.
    EXPECT_EQ(node.context.walletPath, "");
}

TEST_F(WalletTableEnrichment, AWriteWithoutItsOwnFeeTakesItsNetworksMedianFromTheFeeManager)
{
    setTable();
    EXPECT_EQ(prepare({{"network", "Dunmoor"}, {"wallet", "w1"}}).message, "Fee not found");
    // getFee gives a reference, so the assignments below change the manager's own record and the
    // next preparation sees them.
    CommonWallet::FeeInfo& fee = m_data->getFeeManager()->getFee("Dunmoor");
    fee.networkFee = {{"fee_mivanto", "10000000000000000"}, {"fee_addr", "FEEADDR"}};
    fee.validatorFee = {{"median_fee_mivanto", "50000000000000000"}, {"fee_ticker", "ZORB"}};
    const Prepared p = prepare({{"network", "Dunmoor"}, {"wallet", "w1"}});
    ASSERT_TRUE(p.ok) << p.message.toStdString();
    // The median is already in the small unit and is taken unscaled: 5 followed by 16 zeros is
    // 0.05 coin. The network fee of 0.01 coin is not added to it but travels separately in feeNet.
    EXPECT_EQ(p.context.effectiveParams.at("fee"), "50000000000000000");
    EXPECT_EQ(p.context.feeNet, "10000000000000000");
    EXPECT_EQ(p.context.feeNetAddr, "FEEADDR");
    EXPECT_EQ(p.context.nativeTicker, "ZORB");
    // A fee of its own still wins over the network's.
    EXPECT_EQ(prepare({{"network", "Dunmoor"}, {"wallet", "w1"}, {"fee", "0.2"}}).context.effectiveParams.at("fee"),
              "200000000000000000");
}

TEST_F(WalletTableEnrichment, RefusalsCarryTheirCodes)
{
    EXPECT_EQ(prepare({{"network", "Dunmoor"}, {"wallet", "w1"}, {"fee", "1"}}).code, 5);  // no table yet
    EXPECT_EQ(prepare({{"network", "Dunmoor"}, {"wallet", "w1"}, {"fee", "1"}}).message, "Wallet data is not available");
    setTable();
    struct Case {
        QVariantMap params;
        int code;
        const char* message;
    };
    // Codes are shared, so the message is compared as well: 5 covers both an unknown address and
    // an unknown name. In the third row the address belongs to w1, yet the unknown name zz decides
    // and there is no fallback to the address.
    const Case cases[] = {
        {{{"network", "Dunmoor"}, {"wallet", "w1"}}, 7, "Fee not found"},
        {{{"network", "Dunmoor"}, {"wallet_address", "NOPE"}, {"fee", "1"}}, 5, "Wallet not found for address"},
        {{{"network", "Dunmoor"}, {"wallet", "zz"}, {"wallet_address", "ADDR1"}, {"fee", "1"}}, 5, "Wallet zz not found"},
        {{{"network", "Ostrel"}, {"wallet", "w1"}, {"fee", "1"}}, 6, "Wallet address not found"},
        // A locked wallet is said to be locked, not to lack its address.
        {{{"network", "Dunmoor"}, {"wallet", "shut"}, {"fee", "1"}}, 8,
         "The wallet shut is locked: its key cannot sign. Unlock it with its password (Wallet, then Unlock), then ask again."},
        {{{"network", "Pravon"}, {"wallet", "w1"}, {"fee", "1"}}, 4, "Network Pravon not found"},
    };
    for (const Case& c : cases) {
        const Prepared p = prepare(c.params);
        EXPECT_FALSE(p.ok) << c.message;
        EXPECT_EQ(p.code, c.code) << c.message;
        EXPECT_EQ(p.message, c.message);
    }
    // Once the networks manager has a list, it decides which networks exist.
    m_data->setNetworkList({QStringLiteral("Pravon")});
    // Dunmoor is still in the table of w1, but the list now names only Pravon, so the same request
    // is refused with code 4. This step comes last because the list would change the outcome of
    // the rows above.
    EXPECT_EQ(prepare({{"network", "Dunmoor"}, {"wallet", "w1"}, {"fee", "1"}}).code, 4);
}

}  // namespace
