// What the wallet managers' fake-node tests share: the command framework run as the
// application runs it (catalogue, wallet and network commands, router, task runner answering
// on the main thread) with the process's one router hub, its node pointed at the fake node.
#pragma once

#include "app/commands/wallet/register_wallet_commands.h"
#include "app/node/vorteline_node_http_client.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/wallet/zyr_networks_manager_base.h"
#include "tests/app/ui/networks/networks_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace WalletsFakeNode {

// The router hub in `mode` with the given wallet folders, or null (and the test skipped by
// the caller) when the process's task runner is gone or another provider owns the router.
inline ZyrDataManager* freshHub(ZyrFakeNode& node, const QString& mode, const QString& walletPath = QString(),
                                const QString& nodeWalletPath = QString())
{
    if (ZyrTaskRunner::isShutDown())
        return nullptr;
    registerWalletCommands(ZyrWorkerFactory::instance());
    ZyrDataManager* hub = NetworksTest::routerHub(node.url());
    if (!hub)
        return nullptr;
    ZyrNodeMode::setNodeMode(mode == QLatin1String("local") ? ZyrNodeMode::LOCAL : ZyrNodeMode::REMOTE);
    hub->setNodeConfig({QString::fromStdString(node.url()), mode});
    hub->configureManagers(mode, walletPath, nodeWalletPath, {});
    // Start over: the facade is made once per hub, the application manager once per facade.
    hub->getWalletManager()->removeAppManager();
    hub->getWalletManager()->createAppManager(walletPath, nodeWalletPath, {});
    return hub;
}

// Leaves the router hub quiet for the next test: no sub-manager polls or answers any more.
inline void quietHub(ZyrDataManager* hub)
{
    if (hub) {
        hub->configureManagers("superLight", {}, {}, {});
        hub->getWalletManager()->removeAppManager();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZyrNodeMode::resetNodeMode();
    Zyr::vorteline_node::VortelineNodeHttpClient::resetStateForTests();
}

// The node commands the fake node received whose words start with `prefix`.
inline QStringList commandsStartingWith(ZyrFakeNode& node, const QString& prefix)
{
    QStringList out;
    for (const QJsonValue& r : node.records()) {
        QStringList words;
        for (const QJsonValue& w : r.toObject().value("words").toArray())
            words.append(w.toString());
        const QString line = words.join(' ');
        if (line.startsWith(prefix))
            out.append(line);
    }
    return out;
}

}  // namespace WalletsFakeNode
