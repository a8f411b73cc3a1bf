// The registration's publication step against the fake node, through the command client, the
// dispatcher, the router and the real node and network commands: the node is added, its
// address read from the network status and looked up in the node list, which the fake node's
// publication mode makes name the node once it was added. The address and the list are taken
// in either order; a node the list does not name ends at the step's deadline.
#include "app/commands/node/register_node_commands.h"
#include "app/ui/master_node/zyr_master_node_keys.h"
#include "app/ui/master_node/zyr_master_node_registration.h"
#include "tests/app/ui/master_node/stage_test_clock.h"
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
        access.clock = &clock;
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
    // The node list requests the fake node received, and the order of the two lookups.
    int listRequests() const { return commandsSeen().count(QStringLiteral("node list")); }
    QStringList commandsSeen() const
    {
        QStringList out;
        for (const QJsonValue& r : s_node->records()) {
            const QStringList words = r.toObject().value("words").toVariant().toStringList();
            const QString two = QStringList(words.mid(0, 2)).join(' ');
            if (two == "node add" || two == "node list" || (words.value(0) == "net" && words.contains("status")))
                out << (words.value(0) == "net" ? QStringLiteral("net get status") : two);
        }
        return out;
    }

    // Moves the stage clock to the next look at the list until the fake node gets that request
    // (a look while the previous list is still unanswered asks nothing).
    bool nextLook()
    {
        const int before = listRequests();
        for (int i = 0; i < 5; ++i) {
            clock.advance(ZyrMasterNodeRegistration::kListPollMs);
            if (NetworksTest::waitFor([&] { return listRequests() > before; }, 2000))
                return true;
        }
        return false;
    }

    QTemporaryDir dir;
    StageTestClock clock;
    ZyrMasterNodeDataManager data;
    ZyrMasterNodeRegistration flow;
    QList<int> errors;
    static inline ZyrFakeNode* s_node = nullptr;
};

// The node's address and the list come in either order (one of the two answers held back a
// second); the step completes when both are in and the stake step follows.
TEST_F(MasterNodeRegistrationFakeNode, TheAddedNodeIsListedWhicheverAnswerComesFirst)
{
    const struct {
        const char* what;
        const char* slowKey;  // its answer comes a second later
    } cases[] = {
        {"the address first", "node list"},
        {"the list first", "net get status"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        errors.clear();
        s_node->setListsAddedNodes(true);
        s_node->setSwitch(QString::fromLatin1(c.slowKey), QStringLiteral("delay"), {{"seconds", 1.0}});
        flow.createMasterNode();
        ASSERT_TRUE(NetworksTest::waitFor([&] { return !errors.isEmpty(); }, 20000));
        EXPECT_EQ(commandsSeen().value(0), "node add");
        EXPECT_TRUE(data.getCurrentStartMasterValue(MasterNode::NODE_ADDED_KEY).toBool());
        EXPECT_EQ(data.getCurrentStartMasterValue(MasterNode::NODE_ADDR_KEY).toString(), kOwnAddr);
        // The stake step refused to send while the screen is not shown: code 8 at step 5.
        EXPECT_EQ(errors, QList<int>{8});
        EXPECT_EQ(data.getErrorStage(), 5);
        EXPECT_EQ(listRequests(), 1);
    }
}

// A node the network lists a while after it was added: the list is asked again at each look
// until it names the node.
TEST_F(MasterNodeRegistrationFakeNode, ANodeListedLaterIsFoundAtALaterLook)
{
    s_node->setListsAddedNodes(true, 2);
    flow.createMasterNode();
    ASSERT_TRUE(NetworksTest::waitFor([&] { return listRequests() == 1; }));
    // Two looks ask again (each once the previous list was read); the third list names the node.
    ASSERT_TRUE(nextLook());
    ASSERT_TRUE(nextLook());
    EXPECT_EQ(listRequests(), 3);
    ASSERT_TRUE(NetworksTest::waitFor([&] { return !errors.isEmpty(); }));
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors, QList<int>{8}) << "past the publication to the stake step";
    EXPECT_TRUE(data.getCurrentStartMasterValue(MasterNode::NODE_ADDED_KEY).toBool());
}

// A node the list never names ends the step at its deadline with code 16 at step 4 (the
// screen's text and Retry); its address is kept.
TEST_F(MasterNodeRegistrationFakeNode, NodeMissingFromTheListStopsWithCode16AtTheDeadline)
{
    flow.createMasterNode();
    ASSERT_TRUE(NetworksTest::waitFor([&] {
        return listRequests() >= 1 && data.hasCurrentStartMasterKey(MasterNode::NODE_ADDR_KEY);
    }));
    ASSERT_TRUE(nextLook());  // the first list was read: not listed, so asked again
    EXPECT_TRUE(errors.isEmpty()) << "not listed yet: the step waits";
    clock.advance(ZyrMasterNodeRegistration::kPublishWaitMs);
    ASSERT_TRUE(NetworksTest::waitFor([&] { return !errors.isEmpty(); }, 5000));
    EXPECT_EQ(errors, QList<int>{16});
    EXPECT_EQ(data.getErrorStage(), 4);
    EXPECT_EQ(data.getCurrentStartMasterValue(MasterNode::NODE_ADDR_KEY).toString(), kOwnAddr);
    EXPECT_FALSE(data.hasCurrentStartMasterKey(MasterNode::NODE_ADDED_KEY));

    // Retry once the network lists it: the walk goes past the publication.
    errors.clear();
    s_node->setListsAddedNodes(true);
    flow.createMasterNode();
    ASSERT_TRUE(NetworksTest::waitFor([&] { return !errors.isEmpty(); }, 20000));
    EXPECT_EQ(errors, QList<int>{8});
    EXPECT_TRUE(data.getCurrentStartMasterValue(MasterNode::NODE_ADDED_KEY).toBool());
}

}  // namespace
