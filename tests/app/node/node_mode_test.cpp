// Node mode, RPC addresses and the RPC address history.
#include "app/node/zyr_ip_address_history.h"
#include "app/node/zyr_node_mode.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

TEST(NodeMode, UrlFollowsModeAndSimplifiesAddress)
{
    // The remote and light addresses are stored separately and can be set in whatever mode is
    // active. All of this state is static, so the order of the steps below matters.
    ZyrNodeMode::setRPCAddressRemote("  10.0.0.1:8079   /rpc ");
    ZyrNodeMode::setRPCAddressLight("light.example");
    ZyrNodeMode::setNodeMode(ZyrNodeMode::LOCAL);
    EXPECT_EQ(ZyrNodeMode::getNodeUrl(), QStringLiteral("local"));
    EXPECT_EQ(ZyrNodeMode::getRPCAddress(), "");
    // Local mode has no address to change. The remote check that follows shows that this text did
    // not land in the stored remote address.
    ZyrNodeMode::setRPCAddress("ignored in local mode");
    ZyrNodeMode::setNodeMode(ZyrNodeMode::REMOTE);
    EXPECT_EQ(ZyrNodeMode::getRPCAddress(), "  10.0.0.1:8079   /rpc ");
    EXPECT_EQ(ZyrNodeMode::getNodeUrl(), QStringLiteral("10.0.0.1:8079 /rpc"));
    EXPECT_EQ(ZyrNodeMode::getNodeModeString(), "remote");
    ZyrNodeMode::setNodeMode(ZyrNodeMode::LIGHT);
    EXPECT_EQ(ZyrNodeMode::getNodeUrl(), QStringLiteral("light.example"));
    // Resets both addresses although the mode is LIGHT: light returns to its default and remote
    // becomes empty.
    ZyrNodeMode::resetRPCAddress();
    EXPECT_EQ(ZyrNodeMode::getNodeUrl(), QString::fromStdString(ZyrNodeMode::defaultLightAddress()));
    ZyrNodeMode::setNodeMode(ZyrNodeMode::REMOTE);
    EXPECT_EQ(ZyrNodeMode::getNodeUrl(), QString());  // remote address was reset

    // A mode outside 0..2 is "local" by name but has no address.
    ZyrNodeMode::setNodeMode(static_cast<ZyrNodeMode::NodeMode>(7));
    EXPECT_EQ(ZyrNodeMode::getNodeModeString(), "local");
    EXPECT_EQ(ZyrNodeMode::getNodeUrl(), QString());
    // Leaves a valid mode behind, since the static value outlives this test.
    ZyrNodeMode::resetNodeMode();
    EXPECT_EQ(ZyrNodeMode::getNodeMode(), ZyrNodeMode::LIGHT);
}

TEST(NodeMode, ReadinessIsReadyOnlyInStateTwo)
{
    // Readiness is static, so this check relies on nothing earlier in the process having set
    // Ready.
    EXPECT_FALSE(ZyrNodeMode::isReady());
    ZyrNodeMode::setReadinessState(ZyrNodeMode::Configuring);
    EXPECT_FALSE(ZyrNodeMode::isReady());
    ZyrNodeMode::setReadinessState(ZyrNodeMode::Ready);
    EXPECT_TRUE(ZyrNodeMode::isReady());
}

class IpHistory : public testing::Test {
protected:
    // The history is stored outside the object, so clearing it through a temporary manager also
    // empties it for the managers the tests create.
    void SetUp() override { ZyrIPAddressHistoryManager().clearHistory(); }
};

TEST_F(IpHistory, AddressCheck)
{
    ZyrIPAddressHistoryManager m;
    struct Case {
        const char* address;
        bool valid;
    } cases[] = {
        {"10.0.0.1:8079", true}, {"node1", true},      {"10.0.0.1:", true},       {"256.1.1.1:80", true},
        {" a-b.example ", true}, {"10.0.0.1:0", false}, {"host:65536", false},    {"a:b:c", false},
        {"", false},             {"   ", false},        {"-bad.example", false},   {"host:port", false},
        {"a..b", false},         {"host:65535", true},  {"http://host", true},
        {"http://127.0.0.1:8079", true},  {"https://node.example:8443/rpc", true}, {"HTTP://10.0.0.1/", true},
        {"ftp://host", false},   {"http://", false},    {"http://host:0", false},  {"http://a:b:c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.isValidAddress(QString::fromUtf8(c.address)), c.valid) << c.address;
}

TEST_F(IpHistory, NewestFirstNoDuplicatesAtMostFifteenAndKeptAcrossRestart)
{
    {
        ZyrIPAddressHistoryManager m;
        QSignalSpy changed(&m, &ZyrIPAddressHistoryManager::sigHistoryChanged);
        // Sixteen entries into fifteen places: the list then runs from .16 down to .2, and .1 has
        // dropped out.
        for (int i = 1; i <= 16; ++i)
            m.addToHistory(QStringLiteral("10.0.0.%1:8079").arg(i));
        m.addToHistory(QStringLiteral("  10.0.0.5:8079 "));  // moves to the front, trimmed
        m.addToHistory(QStringLiteral("not valid:0"));
        m.addToHistory(QStringLiteral("   "));
        // 16 additions and one move to the front; the two refused entries signal nothing.
        EXPECT_EQ(changed.count(), 17);
        ASSERT_EQ(m.getHistorySize(), 15);
        EXPECT_EQ(m.getHistory().front(), QStringLiteral("10.0.0.5:8079"));
        EXPECT_EQ(m.getHistory()[1], QStringLiteral("10.0.0.16:8079"));
        EXPECT_FALSE(m.getHistory().contains(QStringLiteral("10.0.0.1:8079")));  // oldest dropped
        EXPECT_EQ(m.getHistory().count(QStringLiteral("10.0.0.5:8079")), 1);
    }
    // Created after the first manager is gone, so its list can only come from what was stored.
    // Moving .5 to the front left .2 as the last entry.
    ZyrIPAddressHistoryManager again;
    ASSERT_EQ(again.getHistorySize(), 15);
    EXPECT_EQ(again.getHistory().front(), QStringLiteral("10.0.0.5:8079"));
    EXPECT_EQ(again.getHistory().back(), QStringLiteral("10.0.0.2:8079"));
}

TEST_F(IpHistory, RemoveAndClearSignals)
{
    ZyrIPAddressHistoryManager m;
    m.addToHistory(QStringLiteral("node1"));
    // Attached after the first addition, so the counts start at zero with one entry in the list.
    QSignalSpy changed(&m, &ZyrIPAddressHistoryManager::sigHistoryChanged);
    QSignalSpy empty(&m, &ZyrIPAddressHistoryManager::sigHistoryIsEmpty);
    // Nothing is removed and "node1" remains, so neither signal fires.
    m.removeFromHistory(QStringLiteral("other"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(empty.count(), 0);
    m.removeFromHistory(QStringLiteral(" node1 "));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(empty.count(), 1);
    // The empty signal follows the state of the list after the call and not an actual removal, so
    // it fires again here.
    m.removeFromHistory(QStringLiteral("node1"));  // nothing removed, still empty
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(empty.count(), 2);
    // Clearing signals both even when the list is already empty.
    m.clearHistory();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(empty.count(), 3);
}
