// The wallet module's operations end to end through the real commands, with the fake node
// behind the router and wallet files in the test's data folder: a wallet created from a seed
// hash is written, listed, exported (once more over the same copy) and imported once.
#include "app/core/zyr_paths.h"
#include "app/ui/wallet/zyr_module_wallet.h"
#include "tests/app/ui/wallet/wallet_module_host.h"
#include "tests/app/ui/wallet/wallets_fakenode_util.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace WalletsFakeNode;

namespace {

// Runs the real wallet module against a fake node through the router and lets it work on wallet
// files on disk. SetUp chains the pieces: the hub goes into the services, the services into the
// host and the host into the module, which reaches its data through them. The test follows one
// wallet from creation through export to import, and each step needs the file the previous one
// left. Creation is answered asynchronously and has to be waited for, while export and import
// return their answer at once.
class WalletModuleFakeNode : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        m_folder = Zyr::WalletDefines::WalletStorage::WALLET_PATH;
        ASSERT_TRUE(QDir().mkpath(m_folder));
        m_hub = freshHub(*s_node, "remote", m_folder, m_folder + "/node");
        // GTEST_SKIP returns from SetUp, so the test body does not run, but TearDown still does,
        // then with an empty m_module.
        if (!m_hub)
            GTEST_SKIP() << "the router is not available in this process";
        // Set before the module is built: while shared is null, getDataManager hands out the
        // services' own hub instead of the one made here.
        m_services.shared = m_hub;
        m_host.m_services = &m_services;
        m_module = std::make_unique<ZyrModuleWallet>(&m_host);
    }
    void TearDown() override
    {
        m_module.reset();
        // fk_made comes from the creation and fk_copy from the import. A leftover fk_copy would
        // make the next run's import fail as already existing.
        for (const char* name : {"fk_made.vwallet", "fk_copy.vwallet"})
            QFile::remove(m_folder + "/" + name);
        quietHub(m_hub);
    }

    QString m_folder;
    ZyrDataManager* m_hub = nullptr;
    WalletTestServices m_services;
    WalletTestHost m_host;
    std::unique_ptr<ZyrModuleWallet> m_module;
};

}  // namespace

TEST_F(WalletModuleFakeNode, CreatedWalletIsListedExportedAndImportedOnce)
{
    QSignalSpy created(m_module.get(), &ZyrModuleWallet::sigWalletCreate);
    m_module->createWallet({"fk_made", "sig_dil", "0x" + QString(64, 'd'), "Wallet"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return created.count() == 1; }, zyr_test::scaled_ms(20000)));
    EXPECT_TRUE(QFile::exists(m_folder + "/fk_made.vwallet"));
    // The answer reaches QML as a map.
    EXPECT_EQ(created.last().at(0).typeId(), QMetaType::QVariantMap);
    EXPECT_TRUE(created.last().at(0).toMap().value("result").toMap().value("success").toBool())
        << created.last().at(0).toMap().value("error").toString().toStdString();
    // The reply asked for a fresh list, which holds the new wallet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_module->isConteinListWallets("fk_made"); }, zyr_test::scaled_ms(20000)));

    QTemporaryDir out;
    QSignalSpy done(m_module.get(), &ZyrModuleWallet::walletOperationSuccess);
    // The second round finds the fk_copy.vwallet of the first and must replace it; the ending is
    // added to the given name both times.
    for (int i = 0; i < 2; ++i) {
        const QVariantMap r = m_module->exportWallet("fk_made", "file://" + out.filePath("fk_copy"));
        EXPECT_TRUE(r.value("success").toBool()) << r.value("error").toString().toStdString();
    }
    QFile made(m_folder + "/fk_made.vwallet"), copy(out.filePath("fk_copy.vwallet"));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.readAll(), copy.readAll());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"fk_copy.vwallet"});

    const QVariantMap imported = m_module->importWallet(out.filePath("fk_copy.vwallet"));
    EXPECT_TRUE(imported.value("success").toBool()) << imported.value("error").toString().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_module->isConteinListWallets("fk_copy"); }, zyr_test::scaled_ms(20000)))
        << "the import refreshed the list";
    EXPECT_TRUE(m_module->importWallet(out.filePath("fk_copy.vwallet"))
                    .value("error")
                    .toString()
                    .contains("a wallet named fk_copy already exists"));
    // Two exports and one import make three; the refused second import reports no success.
    EXPECT_EQ(done.count(), 3);
}
