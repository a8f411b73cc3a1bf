// What the service-orders tests share: a module host, the module with a fixed network list,
// the command families it runs, and one command run at once against the fake node.
#pragma once

#include "app/commands/node/register_node_commands.h"
#include "app/commands/staking/register_staking_commands.h"
#include "app/commands/vpn/register_vpn_commands.h"
#include "app/commands/xchange/register_xchange_commands.h"
#include "app/core/zyr_module_host.h"
#include "app/ui/orders/zyr_module_orders.h"
#include "tests/app/commands/network/network_test_util.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace OrdersTest {

class Host : public ZyrModuleHost {
public:
    explicit Host(QQmlApplicationEngine* engine = nullptr) : m_engine(engine) {}
    ZyrServiceControllerBase* services() const override { return nullptr; }
    QQmlApplicationEngine* engine() const override { return m_engine; }
    int getCountRestart() const override { return 0; }

private:
    QQmlApplicationEngine* m_engine;
};

class Module : public ZyrModuleOrders {
public:
    using ZyrModuleOrders::ZyrModuleOrders;
    QStringList networks{"Dunmoor"};

protected:
    QStringList currentNetworks() const override { return networks; }
};

inline void registerOrderCommands()
{
    registerNodeCommands(ZyrWorkerFactory::instance());
    registerXchangeCommands(ZyrWorkerFactory::instance());
    registerStakingQueryCommands(ZyrWorkerFactory::instance());
    registerVpnCommands(ZyrWorkerFactory::instance());
}

// The reply `command` gives to `params` when run as the task runner would, against `node`.
inline QVariant runOnNode(const QString& command, const QVariantMap& params, ZyrFakeNode& node)
{
    const std::string json = QJsonDocument(QJsonObject::fromVariantMap(params)).toJson(QJsonDocument::Compact).toStdString();
    return QVariant(QByteArray::fromStdString(NetworkCommandTest::run(command.toStdString(), json, node.url())));
}

}  // namespace OrdersTest
