// The registration's publication step against the fake node, through the command client, the
// dispatcher, the router and the real node and network commands: the node is added, its
// address read from the network status and looked up in the node list.
#include "app/commands/node/register_node_commands.h"
#include "app/ui/master_node/zyr_master_node_keys.h"
#include "app/ui/master_node/zyr_master_node_registration.h"
#include "tests/app/ui/networks/networks_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using Types = Zyr::MasterNodeTypes;

namespace {

const QString kOwnAddr = QStringLiteral("AAAA::0000::0000::0001");  // the status fixture's address

class MasterNodeRegistrationFakeNode : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_node = new ZyrFakeNode;
        NetworksTest::routerHub(s_node->url());
        registerNodeCommands(ZyrWorkerFactory::instance());
    }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    void SetUp() override
    {
        s_node->clear();
        data.setConfigPath(dir.filePath("config.conf"));
        ZyrRegistrationAccess access = ZyrRegistrationAccess::defaults();
        const QString url = QString::fromStdString(s_node->url());
        access.nodeUrl = [url] { return url; };
        access.nodeMode = [] { return 1; };
        flow.setAccess(access);
        flow.setDataManager(&data);
        flow.setErrorCreationCallback([this](int code) { errors << code; });
        flow.setStatusProcessingCallback([] { return false; });  // stop before any transaction
        // The registration as it stands after the node restarted with the master role.
        data.setCurrentStartMaster({{MasterNode::NETWORK_KEY, QStringLiteral("Dunmoor")},
                                    {MasterNode::CERT_NAME_KEY, QStringLiteral("dunmoor.master")},
                                    {MasterNode::CERT_HASH_KEY, QStringLiteral("0xPK1")}});
        data.setStartStage({{Types::ADDINNG_NODE_DATA, 4}, {Types::SENDING_STAKE, 5}});
    }

    QTemporaryDir dir;
    ZyrMasterNodeDataManager data;
    ZyrMasterNodeRegistration flow;
    QList<int> errors;
    static inline ZyrFakeNode* s_node = nullptr;
};

TEST_F(MasterNodeRegistrationFakeNode, NodeMissingFromTheListStopsWithCode16)
{
    flow.createMasterNode();
    ASSERT_TRUE(NetworksTest::waitFor([&] { return !errors.isEmpty(); }, 20000));
    EXPECT_EQ(errors, QList<int>{16});
    EXPECT_EQ(data.getErrorStage(), 4);
    EXPECT_EQ(data.getCurrentStartMasterValue(MasterNode::NODE_ADDR_KEY).toString(), kOwnAddr);
    EXPECT_FALSE(data.hasCurrentStartMasterKey(MasterNode::NODE_ADDED_KEY));
}

TEST_F(MasterNodeRegistrationFakeNode, ListedNodeIsMarkedAddedAndTheStakeStepFollows)
{
    s_node->setFixture(QStringLiteral("node list"),
                       QJsonObject{{"result", "Got 1 nodes in Dunmoor:\nnode address            ipv4        port   timestamp\n" +
                                                  kOwnAddr + "  10.0.0.9    8079   Mon, 15 Dec 2025 10:00:00 +0000\n"}});
    flow.createMasterNode();
    ASSERT_TRUE(NetworksTest::waitFor([&] { return !errors.isEmpty(); }, 20000));
    EXPECT_TRUE(data.getCurrentStartMasterValue(MasterNode::NODE_ADDED_KEY).toBool());
    // The stake step refused to send while the screen is not shown: code 8 at step 5.
    EXPECT_EQ(errors, QList<int>{8});
    EXPECT_EQ(data.getErrorStage(), 5);
}

}  // namespace
