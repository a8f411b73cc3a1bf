// The master-node data manager: stage lists, error state, base and current registration
// kept in memory and round-tripped through a settings file of the test's own.
#include "app/core/config_data_manager.h"
#include "app/ui/master_node/zyr_master_node_keys.h"
#include "app/ui/master_node/zyr_master_node_data_manager.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

using Stage = Zyr::MasterNodeTypes::LaunchStage;

namespace {

// Each test gets a new fixture object, and so its own directory and settings file; nothing stored
// by one test reaches the next.
class MasterNodeDataManagerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("config.conf")); }
    // Points a manager at the test's file but loads nothing, so a test picks the load it wants to
    // check. Calling it twice gives two managers over one file, which is how the tests play a
    // restart.
    std::unique_ptr<ZyrMasterNodeDataManager> make()
    {
        auto m = std::make_unique<ZyrMasterNodeDataManager>();
        m->setConfigPath(path());
        return m;
    }
    // Reads through a store of its own, so the answer does not depend on what the manager under
    // test holds in memory.
    QVariant stored(const QString& key)
    {
        ConfigDataManger store(path(), nullptr);
        return store.settings->value(key);
    }
    void store(const QString& key, const QVariant& value)
    {
        ConfigDataManger s(path(), nullptr);
        s.settings->setValue(key, value);
    }
};

TEST_F(MasterNodeDataManagerTest, FreshStoreHasNoErrorAndNothingToRun)
{
    auto m = make();
    // A spy counts from its construction on, so both must exist before loadAllData runs.
    QSignalSpy full(m.get(), &ZyrMasterNodeDataManager::fullStageListChanged);
    QSignalSpy errors(m.get(), &ZyrMasterNodeDataManager::errorStateChanged);
    m->loadAllData();
    EXPECT_TRUE(m->isStartStageEmpty());
    EXPECT_EQ(m->getErrorStage(), -1);
    EXPECT_EQ(m->getErrorCode(), -1);
    EXPECT_TRUE(m->getMasterNodes().isEmpty());
    EXPECT_TRUE(m->getCurrentStartMaster().isEmpty());
    EXPECT_EQ(full.count(), 0);
    // Loading reports the error state once even though nothing is stored and both values stay at
    // -1, while the full stage list stays silent.
    EXPECT_EQ(errors.count(), 1);
    // With an empty list the first stage falls back to CHECK_PUBLIC_KEY. Its index of -1 tells it
    // from a real entry for that stage, such as the one with index 0 in the full-list test.
    EXPECT_EQ(m->getFirstStage(), ZyrStagePair(Stage::CHECK_PUBLIC_KEY, -1));
}

TEST_F(MasterNodeDataManagerTest, StageListAndErrorStateRoundTrip)
{
    auto m = make();
    m->setStartStage({{Stage::STOP_NODE, 8}, {Stage::START_NODE, 9}});
    m->saveStageList();
    // The pairs are split into two parallel lists, joined again by position: STOP_NODE is stored
    // as 11 with index 8, START_NODE as 12 with index 9. Changing the enum's numbers would change
    // the meaning of files already written.
    EXPECT_EQ(stored(QStringLiteral("startStageNode")).toList(), (QVariantList{11, 12}));
    EXPECT_EQ(stored(QStringLiteral("startIndexNode")).toList(), (QVariantList{8, 9}));
    // A missing entry would turn into 0 here, so -1 shows that the save writes the "no error"
    // values too.
    EXPECT_EQ(stored(QStringLiteral("errorStageMasterNode")).toInt(), -1);
    EXPECT_EQ(stored(QStringLiteral("errorMessageMasterNode")).toInt(), -1);

    // A stored failure comes back too.
    m->setErrorStage(5);
    m->setErrorCode(9);
    m->saveStageList();
    // This manager starts with nothing in memory, so what it returns after loading can only come
    // from the file.
    auto back = make();
    back->loadStageList();
    EXPECT_EQ(back->getStartStage(), (ZyrStageList{{Stage::STOP_NODE, 8}, {Stage::START_NODE, 9}}));
    EXPECT_EQ(back->getErrorStage(), 5);
    EXPECT_EQ(back->getErrorCode(), 9);

    // Cleared: entries gone, and a reload reads "no error".
    back->clearStageList();
    // The key itself must be gone; an empty list left in its place would still be a valid value.
    EXPECT_FALSE(stored(QStringLiteral("startStageNode")).isValid());
    auto again = make();
    again->loadStageList();
    // Absent error entries have to load as -1, since a plain integer conversion of a missing value
    // gives 0.
    EXPECT_EQ(again->getErrorStage(), -1);
    EXPECT_EQ(again->getErrorCode(), -1);
}

TEST_F(MasterNodeDataManagerTest, MismatchedStartListsKeepTheListButTakeTheErrors)
{
    // Three stages against two indexes cannot be paired by position, so neither list is taken.
    store(QStringLiteral("startStageNode"), QVariantList{4, 5, 6});
    store(QStringLiteral("startIndexNode"), QVariantList{5, 6});
    store(QStringLiteral("errorStageMasterNode"), 5);
    store(QStringLiteral("errorMessageMasterNode"), 3);
    auto m = make();
    m->setStartStage({{Stage::SEND_FORM, 6}});
    // Made after setStartStage, so that only a signal from the load itself would be counted.
    QSignalSpy stages(m.get(), &ZyrMasterNodeDataManager::startStageChanged);
    m->loadStageList();
    EXPECT_EQ(m->getStartStage(), (ZyrStageList{{Stage::SEND_FORM, 6}}));
    EXPECT_EQ(stages.count(), 0);
    // The error entries are read independently of the lists, so they replace the values in memory
    // even when the lists are refused.
    EXPECT_EQ(m->getErrorStage(), 5);
    EXPECT_EQ(m->getErrorCode(), 3);
}

TEST_F(MasterNodeDataManagerTest, FullStageListSkipsPositionsWithoutValue)
{
    // The third stage has no value. Converted blindly it would become 0, which is
    // CHECK_PUBLIC_KEY; instead position 2 is dropped from both lists, and stage 3 still pairs
    // with index 3.
    store(QStringLiteral("currentFullStagesStageNode"), QVariantList{0, 1, QVariant(), 3});
    store(QStringLiteral("currentFullStagesIndexNode"), QVariantList{0, 1, 2, 3});
    auto m = make();
    m->loadFullStagesList();
    EXPECT_EQ(m->getFullStageList(),
              (ZyrStageList{{Stage::CHECK_PUBLIC_KEY, 0}, {Stage::UPDATE_CONFIG, 1}, {Stage::ADDINNG_NODE_DATA, 3}}));
}

TEST_F(MasterNodeDataManagerTest, BaseLoadFillsRolesAndKeyHashAndWritesBack)
{
    {
        // The inner block ends this store's life before the manager opens the same file.
        ConfigDataManger s(path(), nullptr);
        s.settings->setValue(QStringLiteral("masterNodes/Dunmoor/walletName"), QStringLiteral("N"));
        s.settings->setValue(QStringLiteral("masterNodes/Dunmoor/walletAddress"), QStringLiteral("A"));
        s.settings->setValue(QStringLiteral("masterNodes/Dunmoor/certHash"), QStringLiteral("0xAB"));
        // Corvane has a reward wallet name only, to show that the roles are filled from that side
        // as well.
        s.settings->setValue(QStringLiteral("masterNodes/Corvane/rewardWalletName"), QStringLiteral("R"));
    }
    auto m = make();
    m->loadMasterNodeBase();
    const auto d = m->getMasterNode(QStringLiteral("Dunmoor"));
    EXPECT_EQ(d.value(MasterNode::REWARD_WALLET_NAME_KEY).toString(), "N");
    EXPECT_EQ(d.value(MasterNode::STAKE_WALLET_NAME_KEY).toString(), "N");
    EXPECT_EQ(d.value(MasterNode::REWARD_WALLET_ADDRESS_KEY).toString(), "A");
    EXPECT_EQ(d.value(MasterNode::STAKE_WALLET_ADDRESS_KEY).toString(), "A");
    EXPECT_EQ(d.value(MasterNode::PKEY_HASH_KEY).toString(), "0xAB");
    const auto c = m->getMasterNode(QStringLiteral("Corvane"));
    // With no wallet name stored, "R" is taken from the reward role and reaches the stake role
    // too.
    EXPECT_EQ(c.value(MasterNode::WALLET_NAME_KEY).toString(), "R");
    EXPECT_EQ(c.value(MasterNode::STAKE_WALLET_NAME_KEY).toString(), "R");
    // No save was called: the load itself writes the filled roles back to the file.
    EXPECT_EQ(stored(QStringLiteral("masterNodes/Dunmoor/stakeWalletName")).toString(), "N");

    // The current registration gets the wallet roles but no key hash on loading.
    store(QStringLiteral("currentStartMaster"),
          QVariantMap{{MasterNode::CERT_HASH_KEY, QStringLiteral("0xCD")}, {MasterNode::WALLET_NAME_KEY, QStringLiteral("W")}});
    m->loadCurrentRegistration();
    EXPECT_FALSE(m->hasCurrentStartMasterKey(MasterNode::PKEY_HASH_KEY));
    EXPECT_EQ(m->getCurrentStartMasterValue(MasterNode::STAKE_WALLET_NAME_KEY).toString(), "W");
}

TEST_F(MasterNodeDataManagerTest, DuplicationOnWritesFillsOnlyEmptyRoles)
{
    auto m = make();
    // The reward role is set first, so the wallet name that follows finds one role taken and one
    // empty: reward keeps "R", stake gets "W".
    m->setCurrentStartMaster({{MasterNode::REWARD_WALLET_NAME_KEY, QStringLiteral("R")}});
    m->setCurrentStartMasterValue(MasterNode::WALLET_NAME_KEY, QStringLiteral("W"));
    EXPECT_EQ(m->getCurrentStartMasterValue(MasterNode::REWARD_WALLET_NAME_KEY).toString(), "R");
    EXPECT_EQ(m->getCurrentStartMasterValue(MasterNode::STAKE_WALLET_NAME_KEY).toString(), "W");

    m->clearCurrentStartMaster();
    // An empty wallet name is stored under its own key but not copied, so no role keys appear.
    m->setCurrentStartMasterValue(MasterNode::WALLET_NAME_KEY, QString());
    EXPECT_EQ(m->getCurrentStartMasterKeys(), QStringList{MasterNode::WALLET_NAME_KEY});

    // In one bulk write, a role given explicitly wins over the copy. The certificate hash also
    // fills the key hash here, which loading a current registration does not do.
    m->addCurrentStartMasterData({{MasterNode::WALLET_NAME_KEY, QStringLiteral("W")},
                                  {MasterNode::REWARD_WALLET_NAME_KEY, QStringLiteral("R")},
                                  {MasterNode::CERT_HASH_KEY, QStringLiteral("0x11")}});
    EXPECT_EQ(m->getCurrentStartMasterValue(MasterNode::REWARD_WALLET_NAME_KEY).toString(), "R");
    EXPECT_EQ(m->getCurrentStartMasterValue(MasterNode::STAKE_WALLET_NAME_KEY).toString(), "W");
    EXPECT_EQ(m->getCurrentStartMasterValue(MasterNode::PKEY_HASH_KEY).toString(), "0x11");
}

TEST_F(MasterNodeDataManagerTest, BaseOperationsSignalOnlyOnChange)
{
    auto m = make();
    QSignalSpy spy(m.get(), &ZyrMasterNodeDataManager::masterNodesChanged);
    m->addMasterNode(QStringLiteral("Dunmoor"), {{QStringLiteral("fee"), 1}});
    // Adding a name that exists is ignored rather than merged: the fee stays 1 and no signal
    // follows.
    m->addMasterNode(QStringLiteral("Dunmoor"), {{QStringLiteral("fee"), 2}});
    // Updating an unknown node does not create it, and removing an unknown node or the first stage
    // of an empty list changes nothing, so the count stays at the one real addition.
    m->updateMasterNode(QStringLiteral("Corvane"), {});
    m->removeMasterNode(QStringLiteral("Corvane"));
    m->removeFirstStage();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(m->getMasterNode(QStringLiteral("Dunmoor")).value(QStringLiteral("fee")).toInt(), 1);
    EXPECT_TRUE(m->getMasterNode(QStringLiteral("Corvane")).isEmpty());
    EXPECT_FALSE(m->getCurrentStartMasterValue(QStringLiteral("absent")).isValid());

    // Stored but not in memory: removed from the file, still signalled; an empty name only warns.
    store(QStringLiteral("masterNodes/Corvane/fee"), 3);
    m->removeNetworkFromStorage(QStringLiteral("Corvane"));
    EXPECT_FALSE(stored(QStringLiteral("masterNodes/Corvane/fee")).isValid());
    EXPECT_EQ(spy.count(), 2);
    m->removeNetworkFromStorage(QString());
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(MasterNodeDataManagerTest, SecretsNeverReachTheFile)
{
    auto m = make();
    m->setCurrentStartMaster({{QStringLiteral("seedPhrase"), QStringLiteral("alpha beta")},
                              {QStringLiteral("privateKey"), QStringLiteral("0xfeed")},
                              {MasterNode::NETWORK_KEY, QStringLiteral("Dunmoor")}});
    m->saveCurrentRegistration();
    // Hands the same registration to the node list, so the second save path is checked for secrets
    // as well.
    m->setMasterNode(QStringLiteral("Dunmoor"), m->getCurrentStartMaster());
    m->saveMasterNodeBase();
    // The raw bytes are searched instead of single settings, so a secret would be found under
    // whatever key it was written.
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_FALSE(text.contains("alpha"));
    EXPECT_FALSE(text.contains("0xfeed"));
    // Shows that the saves did write something; without it an empty file would pass the two checks
    // above.
    EXPECT_TRUE(text.contains("Dunmoor"));
}

}  // namespace

namespace {

TEST_F(MasterNodeDataManagerTest, SavesReplaceTheFileWhole)
{
    // A save writes a new file and renames it over the old one, so a crash mid-write leaves
    // the previous settings rather than a cut file.
    auto m = make();
    m->setStartStage({{Stage::SEND_FORM, 6}});
    m->saveStageList();
    struct stat before {};
    ASSERT_EQ(stat(path().toLocal8Bit().constData(), &before), 0);
    // Changes a stored value, so the second save has something new to write.
    m->setErrorCode(16);
    m->saveStageList();
    struct stat after {};
    ASSERT_EQ(stat(path().toLocal8Bit().constData(), &after), 0);
    // Writing in place would keep the inode number. The old file still exists while its
    // replacement is made, so the two numbers must differ.
    EXPECT_NE(before.st_ino, after.st_ino);
    // The mask keeps just the permission bits: read and write for the owner, nothing for group or
    // others. The replacement file must carry them too.
    EXPECT_EQ(after.st_mode & 0777, 0600u);
}

}  // namespace
