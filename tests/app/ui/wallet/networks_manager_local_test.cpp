// The local networks manager fed by the fake node's notification server through the notify
// controller and a stand-in local install: documents split across reads and mixed with junk,
// an oversized document, the order of the signals, status records, and a dropped channel.
#include "app/core/zyr_paths.h"
#include "app/node/vorteline_node_http_client.h"
#include "app/node/zyr_notify_controller.h"
#include "app/ui/wallet/zyr_networks_manager_local.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace {

QByteArray s_frame(const QByteArray& json)
{
    return json + QByteArray(1, '\0');
}

QString s_nodeRoot()
{
    return QDir::cleanPath(QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::CONFIG_PATH) + "/..");
}

class NetworksLocal : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->notifyDrop();  // no client of an earlier test is counted below
        m_install = std::make_unique<ZyrFakeInstall>(s_nodeRoot(), s_node->rpcPort(), s_node->notifyPort());
        m_hub.setNotifyController(&m_notify);
        m_hub.configureManagers("local", {}, {}, {});
        m_local = qobject_cast<ZyrNetworksManagerLocal*>(m_hub.getNetworkManager());
        ASSERT_NE(m_local, nullptr);
        // Every signal of the hub, in order.
        QObject::connect(&m_hub, &ZyrManagerProvider::networkListChanged, &m_hub, [this]() { m_order << "list"; });
        QObject::connect(&m_hub, &ZyrDataManager::deleteNetworksSignal, &m_hub,
                         [this](const QStringList& names) { m_order << "delete:" + names.join(','); });
        QObject::connect(&m_hub, &ZyrDataManager::updateNetworkInfoSignal, &m_hub,
                         [this](const NetworkInfo& info) {
                             m_order << "info:" + info.networkName;
                             m_infos << info;
                         });
        QObject::connect(&m_hub, &ZyrDataManager::sigUpdateItemNetLoad, &m_hub, [this]() { m_order << "load"; });
        QObject::connect(&m_hub, &ZyrDataManager::isConnectedChanged, &m_hub,
                         [this](bool up) { m_order << (up ? "connected" : "disconnected"); });
        m_notify.init({"local", "local"});
        ASSERT_TRUE(QTest::qWaitFor([&]() { return m_notify.isConnected(); }, zyr_test::scaled_ms(15000)));
        ASSERT_EQ(s_node->waitNotifyClients(1), 1);
        ASSERT_TRUE(QTest::qWaitFor([&]() { return m_order.contains("connected"); }, zyr_test::scaled_ms(5000)));
        m_order.clear();
    }
    void TearDown() override
    {
        m_notify.init({"http://127.0.0.1:1", "remote"});
        m_install.reset();
        QDir(s_nodeRoot()).removeRecursively();
        Zyr::vorteline_node::VortelineNodeHttpClient::resetStateForTests();
    }
    // Sends the pieces and waits until the hub has signalled `count` more times.
    void send(const QList<QByteArray>& pieces, int count)
    {
        const int target = int(m_order.size()) + count;
        s_node->notify(pieces, 50);
        ASSERT_TRUE(QTest::qWaitFor([&]() { return m_order.size() >= target; }, zyr_test::scaled_ms(8000))) << m_order.join(' ').toStdString();
        QTest::qWait(100);  // nothing more is coming
    }

    std::unique_ptr<ZyrFakeInstall> m_install;
    ZyrNotifyController m_notify;
    ZyrDataManager m_hub;
    ZyrNetworksManagerLocal* m_local = nullptr;
    QStringList m_order;
    QList<NetworkInfo> m_infos;
};

const QByteArray kNetsInfo = R"({"class":"NetsInfo","networks":{
    "Pravon":{"current_addr":"P::1","states":{"current":"UNDEFINED","target":"NET_STATE_ONLINE"}},
    "Dunmoor":{"current_addr":"D::1","links":{"active":2,"required":"3"},"errorMessage":"slow",
               "processed":{"main":{"status":"synced"},"zerochain":{"status":"loading","percent":"50.5 %"}},
               "states":{"current":"NET_STATE_ONLINE","target":"NET_STATE_ONLINE"}}}})";

}  // namespace

TEST_F(NetworksLocal, SplitDocumentsAmongJunkAndTheOrderOfSignals)
{
    // A list split over three reads, after junk pieces and a piece that is no JSON.
    const QByteArray list = R"({"class":"NetList","networks":["Pravon","Dunmoor","Ostrel"]})";
    send({"\x01garbage", QByteArray(1, '\0'), s_frame("not json at all"), list.left(10), list.mid(10, 20),
          s_frame(list.mid(30))},
         2);
    EXPECT_EQ(m_order, (QStringList{"list", "list"}));
    EXPECT_EQ(m_hub.getNetworkList(), (QStringList{"Dunmoor", "Ostrel", "Pravon"}));

    // The same names in another order, with a repetition: nothing.
    s_node->notify({s_frame(R"({"class":"net_list","networks":["Ostrel","Dunmoor","Pravon","Ostrel"]})")}, 50);
    QTest::qWait(400);
    EXPECT_EQ(m_order.size(), 2);

    // Two networks' states: the list change first, then the records in key order, then one
    // load-progress signal.
    m_order.clear();
    send({kNetsInfo.left(100), s_frame(kNetsInfo.mid(100))}, 6);
    EXPECT_EQ(m_order, (QStringList{"list", "delete:Ostrel", "list", "info:Dunmoor", "info:Pravon", "load"}));
    ASSERT_EQ(m_infos.size(), 2);
    const NetworkInfo dunmoor = m_infos.at(0);
    EXPECT_EQ(dunmoor.address, "D::1");
    EXPECT_EQ(dunmoor.activeLinksCount, "2");
    EXPECT_EQ(dunmoor.linksCount, "3");
    EXPECT_EQ(dunmoor.syncPercent, "75") << "the mean of the chains";
    EXPECT_EQ(dunmoor.errorMessage, "slow");
    EXPECT_EQ(dunmoor.displayNetworkState, "ONLINE");
    const NetworkInfo pravon = m_infos.at(1);
    EXPECT_EQ(pravon.networkState, "UNDEFINED");
    EXPECT_EQ(pravon.displayNetworkState, "ERROR");
    EXPECT_EQ(pravon.activeLinksCount, "0");
    EXPECT_EQ(pravon.linksCount, "0");
    EXPECT_EQ(pravon.syncPercent, "0");
    EXPECT_EQ(m_local->getNetLoadProgress().value("Dunmoor").syncPercent, "75");
    EXPECT_EQ(m_local->getNetLoadProgress().value("Pravon").displayState, "ERROR");

    // One network's state: recorded whether or not it is in the list; online is remembered.
    m_order.clear();
    send({s_frame(R"({"class":"NetInfo","net":"Dunmoor","states":{"current":"NET_STATE_SYNC_CHAINS"}})"),
          s_frame(R"({"class":"NetInfo","net":"Ostrel","states":{"current":"NET_STATE_LINKS_PREPARE"}})")},
         4);
    EXPECT_EQ(m_order, (QStringList{"info:Dunmoor", "load", "info:Ostrel", "load"}));
    EXPECT_EQ(m_infos.at(2).displayNetworkState, "ONLINE");
    EXPECT_EQ(m_infos.at(3).displayNetworkState, "LINKS PREPARE");
    EXPECT_EQ(m_local->getNetsInfo().size(), 3);
    EXPECT_EQ(m_hub.getNetworkList(), (QStringList{"Dunmoor", "Pravon"}));
}

TEST_F(NetworksLocal, OversizedDocumentIsRefusedAndTheNextOneRead)
{
    QByteArray big = R"({"class":"NetList","networks":[")";
    big += QByteArray(1024 * 1024 + 16, 'x') + R"("]})";
    send({s_frame(big), s_frame(R"({"class":"NetList","networks":["Dunmoor"]})")}, 2);
    EXPECT_EQ(m_hub.getNetworkList(), QStringList{"Dunmoor"});
    EXPECT_EQ(m_order, (QStringList{"list", "list"}));
}

TEST_F(NetworksLocal, DroppedChannelEmptiesTheListThenReportsTheLoss)
{
    send({s_frame(kNetsInfo)}, 5);
    ASSERT_EQ(m_hub.getNetworkList().size(), 2);
    m_order.clear();
    s_node->notifyDrop();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return m_order.contains("disconnected"); }, zyr_test::scaled_ms(10000)));
    EXPECT_EQ(m_order.mid(0, 2), (QStringList{"list", "disconnected"}));
    EXPECT_TRUE(m_hub.getNetworkList().isEmpty());
    EXPECT_TRUE(m_local->getNetLoadProgress().isEmpty());
    EXPECT_EQ(m_local->getNetsInfo().size(), 2) << "records stay";
    EXPECT_FALSE(m_hub.isConnected());

    // The channel comes back by itself: only the connection is reported, and the online
    // memory is gone.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return m_order.contains("connected"); }, zyr_test::scaled_ms(10000)));
    EXPECT_TRUE(m_hub.isConnected());
    ASSERT_EQ(s_node->waitNotifyClients(1), 1);
    m_order.clear();
    m_infos.clear();
    send({s_frame(R"({"class":"NetInfo","net":"Dunmoor","states":{"current":"NET_STATE_SYNC_CHAINS"}})")}, 2);
    ASSERT_EQ(m_infos.size(), 1);
    EXPECT_EQ(m_infos.at(0).displayNetworkState, "SYNC CHAINS");
}
