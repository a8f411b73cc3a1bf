// The remote networks manager against the fake node, through the command framework as the
// application runs it: the poll cycle and its intervals, the back-off and the declared
// loss of the node, how a lasting failure is logged, the published list and states, and answers that count as failures.
// The timers' intervals are read from the manager; their expiry is played by invoking the
// slot the timer runs, so no test waits 10 or 30 seconds.
#include "tests/app/command_answer.h"
#include "app/node/vorteline_node_http_client.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/wallet/zyr_networks_manager_remote.h"
#include "tests/app/app_test_util.h"
#include "tests/app/ui/networks/networks_test_util.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_clock.h"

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

// While it lives, the fake node refuses every connection, as a machine with no node does.
struct NodeAway {
    explicit NodeAway(ZyrFakeNode* node) : m_node(node) { m_node->setServiceRunning(false); }
    ~NodeAway() { back(); }
    void back()
    {
        m_node->setServiceRunning(true);
        EXPECT_TRUE(m_node->serviceRunning(true));
    }
    ZyrFakeNode* m_node;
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

// No node at all for four minutes of the poll timer's own pauses (its expiry played by
// invoking the slot it runs, the one clock stepped by the same pauses): the pauses grow to
// their cap, the failure is one warning, a counted line a minute and the loss once, and the
// node coming back is picked up at the next poll, which starts the pauses over.
TEST_F(NetworksRemote, NoNodeBacksOffAndIsLoggedAsOneLastingFailure)
{
    QSignalSpy connected(m_hub, &ZyrDataManager::isConnectedChanged);
    const auto poll = [&]() {
        QMetaObject::invokeMethod(m_remote, "requestNetworkList");
        return waitFor([&]() { return !m_remote->requestInFlight(); });
    };
    ASSERT_TRUE(poll());  // connected first
    ASSERT_EQ(connected.count(), 1);

    MessageCapture log;
    zyr_test::stepped_clock clock;
    NodeAway away(s_node);
    QList<int> pauses;
    int requests = 0;
    for (qint64 at = 0; at < 240000; at += pauses.last()) {
        ASSERT_TRUE(poll());
        ++requests;
        ASSERT_TRUE(m_remote->pollActive());
        pauses << m_remote->pollInterval();
        clock.step_ms(uint64_t(pauses.last()));
    }
    // 2, 4, 8, 16 s, then every 30 s: 11 requests in 4 minutes, where a 4.4 s cycle made 55.
    EXPECT_EQ(pauses.mid(0, 6), (QList<int>{2000, 4000, 8000, 16000, 30000, 30000}));
    EXPECT_EQ(requests, 11);
    const QStringList lines = log.lines().filter("[ZyrNetworksManagerRemote]");
    EXPECT_EQ(lines.filter("The node gives no network list (error or empty response)").size(), 1) << lines.join('\n').toStdString();
    const QStringList still = lines.filter("The node still gives no network list");
    ASSERT_EQ(still.size(), 3) << lines.join('\n').toStdString();  // at 60, 120 and 180 s
    EXPECT_TRUE(still.first().contains("(5 times in the last 60 s)")) << still.first().toStdString();
    EXPECT_EQ(lines.filter("failures in a row").size(), 1);
    EXPECT_LE(lines.size(), 7) << "one request line, the warning, 3 counted lines, the loss and its state change: "
                               << lines.join('\n').toStdString();
    ASSERT_EQ(connected.count(), 2);
    EXPECT_FALSE(connected.last().at(0).toBool());
    EXPECT_EQ(m_hub->getNetworkList(), (QStringList{"Dunmoor", "Pravon"})) << "the list stays";

    // The node is back: the next poll picks it up, and a new failure starts the pauses over.
    away.back();
    QSignalSpy list(m_hub, &ZyrManagerProvider::networkListChanged);
    ASSERT_TRUE(poll());
    ASSERT_EQ(connected.count(), 3);
    EXPECT_TRUE(connected.last().at(0).toBool());
    EXPECT_EQ(list.count(), 1) << "the unchanged list is published again after the loss";
    EXPECT_EQ(m_remote->pollInterval(), ZyrNetworksManagerRemote::kGoodPollMs);
    EXPECT_EQ(log.lines().filter("The node gives its network list again after failing (11 times over 240 s)").size(), 1)
        << log.lines().filter("[ZyrNetworksManagerRemote]").join('\n').toStdString();
    s_node->setSwitch("net list", "error");  // the node's error record: a failure, not "no networks"
    ASSERT_TRUE(poll());
    EXPECT_EQ(m_hub->getNetworkList(), (QStringList{"Dunmoor", "Pravon"}));
    EXPECT_EQ(m_remote->pollInterval(), ZyrNetworksManagerRemote::kRetryMs);
    EXPECT_EQ(m_remote->retryCount(), 1);
    EXPECT_EQ(log.lines().filter("The node gives no network list (").size(), 2) << "a new failure is told at once";
    s_node->setSwitch("net list", "off");
}

// A silence of 15 s counts as a failure.
TEST_F(NetworksRemote, SilenceCountsAsAFailure)
{
    MessageCapture log;
    s_node->setSwitch("net list", "delay", {{"seconds", 30}});
    QMetaObject::invokeMethod(m_remote, "requestNetworkList");
    ASSERT_TRUE(waitFor([&]() { return listRequests() >= 1; }));
    int armed = 0;  // the request's time-out timer
    for (const QTimer* timer : m_remote->findChildren<QTimer*>())
        armed += timer->isActive() && timer->interval() == ZyrNetworksManagerRemote::kRequestTimeoutMs ? 1 : 0;
    EXPECT_EQ(armed, 1);
    EXPECT_EQ(ZyrNetworksManagerRemote::kRequestTimeoutMs, 15000);
    QMetaObject::invokeMethod(m_remote, "onRequestTimeout");  // what that timer runs
    EXPECT_EQ(log.lines().filter("[ZyrNetworksManagerRemote] The node gives no network list (no response within 15 s)").size(), 1);
    EXPECT_EQ(m_remote->retryCount(), 1);
    EXPECT_EQ(m_remote->pollInterval(), ZyrNetworksManagerRemote::kRetryMs);
    s_node->setSwitch("net list", "off");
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

// A node that comes back answering a list with no networks is a node that answers: the
// failures in a row end (told once with their count), the pauses start over and it is
// reachable again.
TEST_F(NetworksRemote, AnEmptyListAfterALossEndsTheFailures)
{
    QSignalSpy connected(m_hub, &ZyrDataManager::isConnectedChanged);
    const auto poll = [&]() {
        QMetaObject::invokeMethod(m_remote, "requestNetworkList");
        return waitFor([&]() { return !m_remote->requestInFlight(); });
    };
    ASSERT_TRUE(poll());
    ASSERT_EQ(connected.count(), 1);
    MessageCapture log;
    {
        NodeAway away(s_node);
        for (int i = 0; i < ZyrNetworksManagerRemote::kMaxRetries; ++i)
            ASSERT_TRUE(poll());
        ASSERT_EQ(m_remote->retryCount(), ZyrNetworksManagerRemote::kMaxRetries);
        ASSERT_EQ(connected.count(), 2);
        away.back();
    }
    s_node->setFixture("net list", QJsonObject{{"result", QJsonArray{QJsonObject{{"networks", QJsonArray{}}}}}});
    ASSERT_TRUE(poll());
    EXPECT_EQ(m_remote->retryCount(), 0);
    EXPECT_TRUE(log.contains("The node gives its network list again after failing (3 times over"))
        << log.lines().join('\n').toStdString();
    ASSERT_EQ(connected.count(), 3);
    EXPECT_TRUE(connected.last().at(0).toBool());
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
    const bool answered = waitFor([&]() { return !m_remote->requestInFlight(); }, 5000);
    ZyrCommandClient::setTransport({});
    ASSERT_TRUE(answered);
    EXPECT_TRUE(log.contains("[ZyrNetworksManagerRemote] The node gives no network list (error or empty response)"));
    EXPECT_EQ(m_remote->retryCount(), 1);
    EXPECT_TRUE(m_hub->getNetworkList().isEmpty());
}
