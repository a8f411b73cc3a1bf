// The remote networks manager against the fake node, through the command framework as the
// application runs it: the poll cycle and its intervals, the retry rule and the declared
// loss of the node, the published list and states, and answers that count as failures.
// The timers' intervals are read from the manager; their expiry is played by invoking the
// slot the timer runs, so no test waits 10 or 30 seconds.
#include "tests/app/command_answer.h"
#include "app/node/vorteline_node_http_client.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/wallet/zyr_networks_manager_remote.h"
#include "tests/app/app_test_util.h"
#include "tests/app/ui/networks/networks_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace NetworksTest;
using Zyr::vorteline_node::VortelineNodeHttpClient;

namespace {

class NetworksRemote : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        if (ZyrTaskRunner::isShutDown())
            GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
        s_node->clear();
        s_node->removeFixture("net list");
        s_node->removeFixture("net get status");
        m_hub = routerHub(s_node->url());
        ASSERT_NE(m_hub, nullptr);
        m_hub->configureManagers("remote", {}, {}, {});
        m_remote = qobject_cast<ZyrNetworksManagerRemote*>(m_hub->getNetworkManager());
        ASSERT_NE(m_remote, nullptr);
    }
    void TearDown() override
    {
        if (m_hub)
            m_hub->configureManagers("remote", {}, {}, {});  // the tested manager stops answering
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ZyrTaskRunner::setMainThreadPoster(nullptr);
        VortelineNodeHttpClient::resetStateForTests();
    }

    int listRequests()
    {
        int n = 0;
        for (const QJsonValue& r : s_node->records())
            n += r.toObject().value("key").toString() == QLatin1String("net list") ? 1 : 0;
        return n;
    }

    ZyrDataManager* m_hub = nullptr;
    ZyrNetworksManagerRemote* m_remote = nullptr;
};

// Counts the answers to list requests by the one log line the manager writes for each.
struct AnswerCounter {
    explicit AnswerCounter(int& n) : m_n(n) {}
    void operator()(const QStringList& lines, int& seen)
    {
        for (; seen < lines.size(); ++seen) {
            const QString& l = lines.at(seen);
            if (l.contains("Network list received") || l.contains("Error or empty response received") ||
                l.contains("Empty network list received"))
                ++m_n;
        }
    }
    int& m_n;
};

}  // namespace

TEST_F(NetworksRemote, StartsAtOnceThenPublishesTheListAndTheStates)
{
    MessageCapture log;
    QSignalSpy list(m_hub, &ZyrManagerProvider::networkListChanged);
    QSignalSpy info(m_hub, &ZyrDataManager::updateNetworkInfoSignal);
    QSignalSpy connected(m_hub, &ZyrDataManager::isConnectedChanged);
    s_node->setSwitch("net list", "delay", {{"seconds", 1}});
    m_hub->startPolling();
    EXPECT_TRUE(log.contains("[ZyrNetworksManagerRemote] Starting network polling"));
    EXPECT_EQ(m_remote->pollInterval(), ZyrNetworksManagerRemote::kStartPollMs);
    EXPECT_TRUE(m_remote->pollActive());
    ASSERT_TRUE(waitFor([&]() { return listRequests() == 1; }, 5000)) << "asked at once";
    QMetaObject::invokeMethod(m_remote, "requestNetworkList");  // the poll timer while one is outstanding
    ASSERT_TRUE(waitFor([&]() { return list.count() == 1; }));
    EXPECT_EQ(listRequests(), 1) << "one list request at a time";

    EXPECT_EQ(m_hub->getNetworkList(), (QStringList{"Dunmoor", "Pravon"}));
    EXPECT_EQ(m_remote->pollInterval(), ZyrNetworksManagerRemote::kGoodPollMs);
    ASSERT_EQ(connected.count(), 1);
    EXPECT_TRUE(connected.first().at(0).toBool());
    // Two placeholders, then the two state records.
    ASSERT_TRUE(waitFor([&]() { return info.count() == 4; }));
    EXPECT_EQ(info.at(0).at(0).value<NetworkInfo>().networkState, "");
    const NetworkInfo dunmoor = info.at(2).at(0).value<NetworkInfo>();
    EXPECT_EQ(dunmoor.networkName, "Dunmoor");
    EXPECT_EQ(dunmoor.networkState, "NET_STATE_ONLINE");
    EXPECT_EQ(dunmoor.displayNetworkState, "ONLINE");
    EXPECT_EQ(dunmoor.address, "AAAA::0000::0000::0001");
    EXPECT_EQ(dunmoor.activeLinksCount, "2");
    EXPECT_EQ(m_remote->getNetsInfo().size(), 2);

    // The same names again (another order): nothing published, the states asked again.
    s_node->setSwitch("net list", "off");
    s_node->setFixture("net list", QJsonObject{{"result", QJsonArray{QJsonObject{{"networks", QJsonArray{"Pravon", "Dunmoor"}}}}}});
    const int lists = int(list.count());
    const int infos = int(info.count());
    QMetaObject::invokeMethod(m_remote, "requestNetworkList");
    ASSERT_TRUE(waitFor([&]() { return info.count() == infos + 2; }));
    EXPECT_EQ(list.count(), lists);
}

TEST_F(NetworksRemote, RetriesTwiceThenDeclaresTheNodeUnreachable)
{
    MessageCapture log;
    int answers = 0, seen = 0;
    AnswerCounter counter(answers);
    auto poll = [&]() {
        const int before = answers;
        QMetaObject::invokeMethod(m_remote, "requestNetworkList");
        return waitFor([&]() {
            counter(log.lines(), seen);
            return answers > before;
        });
    };
    QSignalSpy connected(m_hub, &ZyrDataManager::isConnectedChanged);
    ASSERT_TRUE(poll());  // connected first
    ASSERT_EQ(connected.count(), 1);

    // Two failures, then a good list: two retry lines, no loss.
    s_node->setSwitch("net list", "drop");
    ASSERT_TRUE(poll());
    EXPECT_EQ(m_remote->pollInterval(), ZyrNetworksManagerRemote::kRetryMs);
    ASSERT_TRUE(poll());
    EXPECT_EQ(log.lines().filter("[ZyrNetworksManagerRemote] Retry 1 of 3").size(), 1);
    EXPECT_EQ(log.lines().filter("[ZyrNetworksManagerRemote] Retry 2 of 3").size(), 1);
    s_node->setSwitch("net list", "off");
    ASSERT_TRUE(poll());
    EXPECT_EQ(m_remote->retryCount(), 0);
    EXPECT_EQ(connected.count(), 1);

    // Three failures: the loss once, and a 10 s pause; three more: no line more, and the pause
    // doubled (a node that stays away is asked less often, up to the longest pause).
    s_node->setSwitch("net list", "empty");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(poll());
    ASSERT_EQ(connected.count(), 2);
    EXPECT_FALSE(connected.last().at(0).toBool());
    EXPECT_FALSE(m_hub->isConnected());
    EXPECT_EQ(m_remote->pollInterval(), ZyrNetworksManagerRemote::kUnreachablePauseMs);
    EXPECT_TRUE(log.contains(QString::fromUtf8("[ZyrNetworksManagerRemote] Max retries reached \u2014 node unreachable")));
    EXPECT_EQ(log.lines().filter("Retry 3 of 3").size(), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(poll());
    EXPECT_EQ(connected.count(), 2);
    EXPECT_EQ(log.lines().filter("Max retries reached").size(), 1);
    EXPECT_EQ(m_remote->pollInterval(), 2 * ZyrNetworksManagerRemote::kUnreachablePauseMs);
    EXPECT_EQ(m_remote->unreachableRounds(), 2);
    for (int round = 0; round < 6; ++round)
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(poll());
    EXPECT_EQ(m_remote->pollInterval(), ZyrNetworksManagerRemote::kUnreachablePauseMaxMs);
    EXPECT_EQ(log.lines().filter("Max retries reached").size(), 1);
    EXPECT_EQ(m_hub->getNetworkList(), (QStringList{"Dunmoor", "Pravon"})) << "the list stays";

    // A silence of 15 s counts as a failure; a good list after the loss republishes the list.
    s_node->setSwitch("net list", "delay", {{"seconds", 30}});
    QSignalSpy list(m_hub, &ZyrManagerProvider::networkListChanged);
    QMetaObject::invokeMethod(m_remote, "requestNetworkList");
    ASSERT_TRUE(waitFor([&]() { return listRequests() >= 1; }));
    int armed = 0;  // the request's time-out timer
    for (const QTimer* timer : m_remote->findChildren<QTimer*>())
        armed += timer->isActive() && timer->interval() == ZyrNetworksManagerRemote::kRequestTimeoutMs ? 1 : 0;
    EXPECT_EQ(armed, 1);
    EXPECT_EQ(ZyrNetworksManagerRemote::kRequestTimeoutMs, 15000);
    QMetaObject::invokeMethod(m_remote, "onRequestTimeout");  // what that timer runs
    // The node has been away for rounds: its time-out is no warning of its own any more.
    EXPECT_EQ(log.lines().filter("[ZyrNetworksManagerRemote] Request timeout - no response received").size(), 0);
    EXPECT_EQ(log.lines().filter("[ZyrNetworksManagerRemote] Request timeout, still unreachable").size(), 1);
    EXPECT_EQ(m_remote->retryCount(), 1);
    s_node->setSwitch("net list", "off");
    ASSERT_TRUE(poll());
    // The loss ends with one line that counts it.
    EXPECT_EQ(log.lines().filter("[ZyrNetworksManagerRemote] The node answers again after 8 rounds of failed tries").size(), 1);
    EXPECT_EQ(m_remote->unreachableRounds(), 0);
    EXPECT_EQ(connected.count(), 3);
    EXPECT_TRUE(connected.last().at(0).toBool());
    EXPECT_EQ(list.count(), 1) << "the unchanged list is published again after the loss";
    s_node->allowUnknownCommands();  // the late answer of the delayed request may still come
}

TEST_F(NetworksRemote, DroppedNetworkIsReportedByName)
{
    QSignalSpy list(m_hub, &ZyrManagerProvider::networkListChanged);
    QStringList order;
    QObject context;  // the hub outlives the test; these connections must not
    QObject::connect(m_hub, &ZyrDataManager::deleteNetworksSignal, &context,
                     [&](const QStringList& names) { order << "delete:" + names.join(','); });
    QObject::connect(m_hub, &ZyrManagerProvider::networkListChanged, &context, [&]() { order << "list"; });
    s_node->setFixture("net list", QJsonObject{{"result", QJsonArray{QJsonObject{
                                                             {"networks", QJsonArray{"Dunmoor", "Ostrel", "Pravon"}}}}}});
    m_hub->startPolling();
    ASSERT_TRUE(waitFor([&]() { return list.count() == 1; }));
    s_node->setFixture("net list", QJsonObject{{"result", QJsonArray{QJsonObject{{"networks", QJsonArray{"Pravon", "Dunmoor"}}}}}});
    QMetaObject::invokeMethod(m_remote, "requestNetworkList");
    ASSERT_TRUE(waitFor([&]() { return list.count() == 2; }));
    EXPECT_EQ(order, (QStringList{"list", "delete:Ostrel", "list"}));
    EXPECT_EQ(m_hub->getNetworkList(), (QStringList{"Dunmoor", "Pravon"}));

    // An empty list while networks are stored empties them and leaves the interval.
    s_node->setFixture("net list", QJsonObject{{"result", QJsonArray{QJsonObject{{"networks", QJsonArray{}}}}}});
    QMetaObject::invokeMethod(m_remote, "requestNetworkList");
    ASSERT_TRUE(waitFor([&]() { return list.count() == 3; }));
    EXPECT_TRUE(m_hub->getNetworkList().isEmpty());
    EXPECT_EQ(m_remote->pollInterval(), ZyrNetworksManagerRemote::kGoodPollMs);
    MessageCapture log;
    QMetaObject::invokeMethod(m_remote, "requestNetworkList");
    ASSERT_TRUE(waitFor([&]() { return log.contains("Empty network list received"); }));
    EXPECT_EQ(m_remote->pollInterval(), ZyrNetworksManagerRemote::kRetryMs) << "none stored: asked again soon";
}

TEST_F(NetworksRemote, OnlineNetworkStaysOnlineWhileSyncing)
{
    QSignalSpy info(m_hub, &ZyrDataManager::updateNetworkInfoSignal);
    s_node->setFixture("net list", QJsonObject{{"result", QJsonArray{QJsonObject{{"networks", QJsonArray{"Dunmoor"}}}}}});
    m_hub->startPolling();
    ASSERT_TRUE(waitFor([&]() { return info.count() == 2; }));  // placeholder and state
    EXPECT_EQ(info.last().at(0).value<NetworkInfo>().displayNetworkState, "ONLINE");
    const QJsonObject syncing = QJsonDocument::fromJson(R"({"result":[{"status":{"net":"{{net}}","current_addr":"A::B",
        "links":{"active":1,"required":3},"states":{"current":"NET_STATE_SYNC_CHAINS","target":"NET_STATE_ONLINE"}}}]})")
                                    .object();
    s_node->setFixture("net get status", syncing);
    QMetaObject::invokeMethod(m_remote, "requestNetworkList");
    ASSERT_TRUE(waitFor([&]() { return info.count() == 3; }));
    NetworkInfo shown = info.last().at(0).value<NetworkInfo>();
    EXPECT_EQ(shown.networkState, "NET_STATE_ONLINE");
    EXPECT_EQ(shown.displayNetworkState, "ONLINE");
    EXPECT_EQ(shown.displayTargetState, "ONLINE");

    // After the URL changed, everything starts over: the first good list reconnects.
    QSignalSpy connected(m_hub, &ZyrDataManager::isConnectedChanged);
    QSignalSpy list(m_hub, &ZyrManagerProvider::networkListChanged);
    m_hub->updateManagersByUrl();
    EXPECT_TRUE(m_hub->getNetworkList().isEmpty());
    ASSERT_TRUE(waitFor([&]() { return connected.count() == 1 && info.count() == 5; }));
    EXPECT_TRUE(connected.first().at(0).toBool());
    shown = info.last().at(0).value<NetworkInfo>();
    EXPECT_EQ(shown.networkState, "NET_STATE_SYNC_CHAINS") << "the online memory was dropped";
    EXPECT_EQ(shown.displayNetworkState, "SYNC CHAINS");
}

TEST_F(NetworksRemote, ErrorAnswerWithAResultIsAFailure)
{
    // The answer as the command framework delivers it, played by the command client's transport.
    ZyrCommandClient::setTransport([](const QString& command, const QVariantMap&, ZyrCommandClient::Session,
                                      std::function<void(const ZyrJsonValue&)> onReplyValue, std::function<void(int, const QString&)>) {
            auto onReply = zyrTextReply(std::move(onReplyValue));
        const QByteArray text = command == QLatin1String("ZyrGetListNetworksCommand")
                                    ? QByteArray(R"({"error":"net list failed","result":["Dunmoor"]})")
                                    : QByteArray(R"({"result":[]})");
        QMetaObject::invokeMethod(QCoreApplication::instance(), [onReply, text]() { onReply(text); }, Qt::QueuedConnection);
    });
    MessageCapture log;
    QMetaObject::invokeMethod(m_remote, "requestNetworkList");
    const bool answered = waitFor([&]() { return log.contains("Error or empty response received"); }, 5000);
    ZyrCommandClient::setTransport({});
    ASSERT_TRUE(answered);
    EXPECT_TRUE(log.contains("[ZyrNetworksManagerRemote] Retry 1 of 3"));
    EXPECT_TRUE(m_hub->getNetworkList().isEmpty());
}
