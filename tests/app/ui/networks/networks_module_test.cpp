// The networks module over a hub it does not own: its published models, the rows and name
// lists following the networks manager, what it tells the modules controller, the local
// mode's load percentage, and the network commands it sends.
#include "app/core/zyr_module_host.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/networks/zyr_module_networks.h"
#include "app/ui/networks/zyr_network_list.h"
#include "app/ui/networks/zyr_network_model.h"
#include "app/ui/wallet/zyr_networks_manager_base.h"
#include "app/ui/wallet/zyr_networks_manager_local.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_name_list_models.h"
#include "tests/app/shell/routed_answer.h"
#include "tests/app/ui/wallet/caught_transport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSignalSpy>

#include <memory>

namespace {

class NetServices : public ZyrServiceControllerBase {
public:
    ZyrDataManager* getDataManager() override { return &hub; }
    ZyrNotifyController* getNotifyController() override { return nullptr; }
    void requestToService(const QString&, const QVariant&) override {}
    ZyrDataManager hub;
};

// Records what the module tells the controller.
class NetHost : public ZyrModuleHost {
public:
    ZyrServiceControllerBase* services() const override { return m_services; }
    QQmlApplicationEngine* engine() const override { return m_engine; }
    int getCountRestart() const override { return 0; }
    void setNodeIsConnected(bool on) override { calls << QStringLiteral("connected %1").arg(on); }
    void setIsNodeWorking(bool on) override { calls << QStringLiteral("working %1").arg(on); }
    void setNodeLoadProgress(int p) override { calls << QStringLiteral("progress %1").arg(p); }
    void modeChanged() { emit sigNodeModeChagned(); }

    NetServices* m_services = nullptr;
    QQmlApplicationEngine* m_engine = nullptr;
    QStringList calls;
};

struct ModeGuard {
    ZyrNodeMode::NodeMode saved = ZyrNodeMode::getNodeMode();
    ~ModeGuard() { ZyrNodeMode::setNodeMode(saved); }
};

NetworkInfo s_info(const QString& name, const QString& state, const QString& sync)
{
    NetworkInfo i;
    i.networkName = name;
    i.networkState = state;
    i.syncPercent = sync;
    return i;
}

QStringList s_names(const ZyrStringListModel* m)
{
    QStringList out;
    for (const auto& r : m->items())
        out << r.name;
    return out;
}

ZyrNetworkListItem s_listItem(const QString& name)
{
    ZyrNetworkListItem item;
    item.networkName = name;
    return item;
}

struct NetFixture {
    ModeGuard mode;
    CaughtTransport transport;
    NetServices services;
    QQmlApplicationEngine engine;
    NetHost host;
    ZyrModuleNetworks* module = nullptr;

    explicit NetFixture(ZyrNodeMode::NodeMode nodeMode)
    {
        ZyrNodeMode::setNodeMode(nodeMode);
        services.hub.configureManagers(nodeMode == ZyrNodeMode::LOCAL ? "local" : "remote", "/w", "/w/node", {});
        host.m_services = &services;
        host.m_engine = &engine;
        module = new ZyrModuleNetworks(&host);
    }
    ~NetFixture() { delete module; }
};

}  // namespace

TEST(NetworksModule, PublishesItsModelsWithAllFirst)
{
    NetFixture f(ZyrNodeMode::REMOTE);
    QQmlContext* root = f.engine.rootContext();
    EXPECT_EQ(root->contextProperty("networkModel").value<QObject*>(), f.module->networkModel());
    EXPECT_EQ(root->contextProperty("netListModel").value<QObject*>(), f.module->netListModel());
    EXPECT_EQ(root->contextProperty("netListModelLight").value<QObject*>(), f.module->netListModelLight());
    EXPECT_EQ(s_names(f.module->netListModel()), QStringList{"All"});
    EXPECT_TRUE(f.module->netListModelLight()->isEmpty());
    // The remote modes have no load phase: working at once.
    EXPECT_EQ(f.host.calls, QStringList{"working 1"});
}

TEST(NetworksModule, RowsAndListsFollowTheManager)
{
    NetFixture f(ZyrNodeMode::REMOTE);
    ZyrNetworksManagerBase* manager = f.services.hub.getNetworkManager();
    ASSERT_TRUE(manager);
    f.host.calls.clear();

    emit f.services.hub.updateNetworkInfoSignal(s_info("Pravon", "NET_STATE_ONLINE", "100"));
    emit f.services.hub.updateNetworkInfoSignal(s_info("Dunmoor", "NET_STATE_LOADING", "40"));
    emit f.services.hub.updateNetworkInfoSignal(s_info("Dunmoor", "NET_STATE_ONLINE", "100"));
    ZyrNetworkModel* model = f.module->networkModel();
    ASSERT_EQ(model->size(), 2);
    EXPECT_EQ(model->value(0).networkName, "Dunmoor");  // name order
    EXPECT_EQ(model->value(0).networkState, "NET_STATE_ONLINE");

    QSignalSpy listed(f.module, &ZyrModuleNetworks::sigNetListUpdated);
    manager->setNetList({"Pravon"});
    EXPECT_EQ(s_names(f.module->netListModel()), (QStringList{"All", "Pravon"}));
    EXPECT_EQ(s_names(f.module->netListModelLight()), QStringList{"Pravon"});
    ASSERT_EQ(model->size(), 1);  // Dunmoor left the list
    EXPECT_EQ(listed.size(), 1);
    EXPECT_EQ(f.host.calls, QStringList{"connected 1"});

    f.host.calls.clear();
    emit f.services.hub.deleteNetworksSignal({"Pravon"});
    EXPECT_TRUE(model->isEmpty());
    EXPECT_EQ(f.host.calls, QStringList{"connected 0"});

    // An empty list keeps "All" alone and reports no connection.
    f.host.calls.clear();
    manager->setNetList({});
    EXPECT_EQ(s_names(f.module->netListModel()), QStringList{"All"});
    EXPECT_EQ(f.host.calls, QStringList{"connected 0"});

    // Losing the node empties the rows and reports the load over before the controller hears.
    emit f.services.hub.updateNetworkInfoSignal(s_info("Pravon", "NET_STATE_ONLINE", "100"));
    QSignalSpy loading(f.module, &ZyrModuleNetworks::sigNetsLoading);
    QSignalSpy progress(f.module, &ZyrModuleNetworks::sigNetLoadProgress);
    f.host.calls.clear();
    emit f.services.hub.isConnectedChanged(true);
    EXPECT_EQ(model->size(), 1);
    EXPECT_EQ(f.host.calls, (QStringList{"working 1", "connected 1"}));
    f.host.calls.clear();
    emit f.services.hub.isConnectedChanged(false);
    EXPECT_TRUE(model->isEmpty());
    ASSERT_EQ(loading.size(), 1);
    EXPECT_FALSE(loading.first().first().toBool());
    ASSERT_EQ(progress.size(), 1);
    EXPECT_EQ(progress.first().first().toInt(), 0);
    EXPECT_EQ(f.host.calls, (QStringList{"working 0", "connected 0"}));
}

// The node's status reports in Local mode, as the notifications bring them: a network still
// loading counts by its percent; one in any other state (syncing its chains, online, offline,
// an undefined state the screens call "ERROR") has finished loading, so the node counts as
// working once no network is loading, without waiting for a long chain sync.
TEST(NetworksModule, LocalLoadProgressWaitsOnlyForNetworksStillLoading)
{
    NetFixture f(ZyrNodeMode::LOCAL);
    auto* local = qobject_cast<ZyrNetworksManagerLocal*>(f.services.hub.getNetworkManager());
    ASSERT_TRUE(local);
    auto report = [&](const QString& net, const QString& state, const QString& percent) {
        QJsonObject chain{{"status", "synchronizing"}, {"percent", percent}};
        // As the notification socket delivers it.
        QMetaObject::invokeMethod(local, "slotRcvNotifyNetInfo",
                                  Q_ARG(QJsonDocument, QJsonDocument(QJsonObject{
                                      {"net", net},
                                      {"states", QJsonObject{{"current", state}, {"target", "NET_STATE_ONLINE"}}},
                                      {"processed", QJsonObject{{"main", chain}}}})));
    };
    struct Step {
        QString net, state, percent;
        QStringList calls;
    };
    const Step steps[] = {
        {"Dunmoor", "NET_STATE_LOADING", "40%", {"progress 40", "working 0"}},
        {"Pravon", "NET_STATE_SYNC_CHAINS", "3%", {"progress 70", "working 0"}},  // syncing: loaded
        {"Dunmoor", "NET_STATE_LOADING", "90%", {"progress 95", "working 0"}},
        {"Dunmoor", "NET_STATE_LINKS_CONNECTING", "0%", {"progress 100", "working 1"}},
        {"Pravon", "UNDEFINED", "0%", {"progress 100", "working 1"}},  // shown "ERROR", loaded
        {"Kestrel", "NET_STATE_LOADING", "not yet", {"progress 66", "working 0"}},  // no number: 0
        {"Kestrel", "NET_STATE_OFFLINE", "", {"progress 100", "working 1"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE((step.net + " " + step.state).toStdString());
        f.host.calls.clear();
        report(step.net, step.state, step.percent);
        EXPECT_EQ(f.host.calls, step.calls);
    }
    // A record with no state has not loaded (nor one the node could not read, "Error."),
    // yet still counts in the divisor.
    QMap<QString, NetworkLoadProgress> map{{"A", {"A", "", "100"}}, {"B", {"B", "Error.", "100"}},
                                           {"C", {"C", "ONLINE", "0"}}, {"D", {"D", "LOADING", "151"}}};
    EXPECT_EQ(ZyrModuleNetworks::loadProgress(map), 50);
    EXPECT_EQ(ZyrModuleNetworks::loadProgress({}), 0);
}

TEST(NetworksModule, LocalModeConnectsTheLoadSignalsOnceAcrossModeChanges)
{
    NetFixture f(ZyrNodeMode::LOCAL);
    EXPECT_TRUE(f.host.calls.isEmpty());
    emit f.module->sigNetLoadProgress(42);
    EXPECT_EQ(f.host.calls, QStringList{"progress 42"});

    f.host.calls.clear();
    ZyrNodeMode::setNodeMode(ZyrNodeMode::REMOTE);
    f.host.modeChanged();
    EXPECT_EQ(f.host.calls, (QStringList{"working 1", "connected 0"}));
    emit f.module->sigNetLoadProgress(10);  // not connected in the remote modes
    EXPECT_EQ(f.host.calls.size(), 2);

    f.host.calls.clear();
    ZyrNodeMode::setNodeMode(ZyrNodeMode::LOCAL);
    f.host.modeChanged();
    emit f.module->sigNetsLoading(true);
    EXPECT_EQ(f.host.calls, (QStringList{"connected 0", "working 1"}));  // once, not twice
}

TEST(NetworksModule, NetworkCommandsNameTheirTypeNetworkAndNode)
{
    NetFixture f(ZyrNodeMode::REMOTE);
    f.module->goOnline("Dunmoor");
    f.module->goOffline("Dunmoor");
    f.module->goSync("Pravon");
    const QList<CaughtCommand> sent = f.transport.named("ZyrNetworkGoToCommand");
    ASSERT_EQ(sent.size(), 3);
    QStringList types;
    for (const CaughtCommand& c : sent) {
        types << c.params.value("network_active_type").toString() + " " + c.params.value("network").toString();
        EXPECT_EQ(c.params.value("nodeUrl").toString(), ZyrNodeMode::getNodeUrl());
    }
    EXPECT_EQ(types, (QStringList{"online Dunmoor", "offline Dunmoor", "sync Pravon"}));
}

TEST(NetworkList, SixRolesAppendOrderCountsAndReply)
{
    ZyrNetworkList list;
    const QHash<int, QByteArray> roles = list.roleNames();
    EXPECT_EQ(roles.size(), 6);
    EXPECT_EQ(roles.value(0), "networkName");
    EXPECT_EQ(roles.value(5), "linksCount");
    EXPECT_EQ(list.columnCount(QModelIndex()), 6);

    list.add(s_listItem("beta"));
    list.add(s_listItem("alpha"));
    EXPECT_EQ(list.value(1).networkName, "alpha");  // appended, no name order

    ZyrNetworkListItem item;
    ZyrNetworkList::_setValue(item, int(ZyrNetworkList::FieldId::linksCount), "12");
    EXPECT_EQ(item.linksCount, "12");
    ZyrNetworkList::_setValue(item, int(ZyrNetworkList::FieldId::linksCount), "abc");
    EXPECT_EQ(item.linksCount, "0");
    ZyrNetworkList::_setValue(item, int(ZyrNetworkList::FieldId::address), "abc");
    EXPECT_EQ(item.address, "abc");

    // The moving set leaves the former row in the argument and announces row 0 once.
    QSignalSpy changed(&list, &ZyrFieldTableModelBase::sigItemChanged);
    QSignalSpy data(&list, &QAbstractItemModel::dataChanged);
    ZyrNetworkListItem moved = s_listItem("gamma");
    list.set(0, std::move(moved));
    EXPECT_EQ(moved.networkName, "beta");  // NOLINT(bugprone-use-after-move): the swap is the point
    EXPECT_EQ(list.value(0).networkName, "gamma");
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(data.size(), 1);

    EXPECT_FALSE(list.updateNetworksInfo(routedAnswer(R"({"result":[]})")));
    EXPECT_FALSE(list.updateNetworksInfo(QByteArray(R"({"result":[{"name":"Pravon"}]})")));  // text: not read
    EXPECT_EQ(list.size(), 2);
    EXPECT_TRUE(list.updateNetworksInfo(routedAnswer(
        R"({"result":[{"name":"Pravon","nodeAddress":"PRV::01","linksCount":"3"},"x",{"name":"Dunmoor"}]})")));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.value(0).networkName, "Pravon");
    EXPECT_EQ(list.value(0).address, "PRV::01");
    EXPECT_EQ(list.value(1).networkName, "Dunmoor");
    EXPECT_EQ(list.value(1).address, "");
}

// The smaller list hands out the same row bridge as the full model: its six fields read and
// write through the list (with the list's whole-number rule for counts), and the four fields
// it has no room for read as empty texts and write nothing.
TEST(NetworkList, RowBridgeIsTheNetworkModelsBridge)
{
    ZyrNetworkList list;
    list.add(s_listItem("Dunmoor"));
    std::unique_ptr<QObject> made(list.get(0).value<QObject*>());
    auto* bridge = qobject_cast<ItemNetworkModelBridge*>(made.get());
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->networkName(), "Dunmoor");
    QSignalSpy named(bridge, &ItemNetworkModelBridge::nameChanged);
    bridge->setLinksCount("abc");
    EXPECT_EQ(list.value(0).linksCount, "0");
    bridge->setAddress("DNM::07");
    EXPECT_EQ(list.value(0).address, "DNM::07");
    EXPECT_GE(named.size(), 2);
    bridge->setSyncPercent("50");
    EXPECT_EQ(bridge->syncPercent(), "");
    EXPECT_EQ(bridge->displayNetworkState(), "");
}
