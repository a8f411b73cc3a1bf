// The manager provider a dispatch test hands the command router in place of the shell's data
// manager: a node address and a networks list the test sets.
#pragma once

#include "app/commands/framework/command_router.h"
#include "app/commands/framework/ports.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "tests/app/commands/router_dispatch_setup.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>

class DispatchTestProvider : public ZyrManagerProvider {
public:
    NodeConfig config;
    QStringList networks;
    QString dataPath;
    NodeConfig nodeConfig() const override { return config; }
    QString getDataPath() const override { return dataPath; }
    // Publishes `wallets` as the current wallet table (main thread).
    void setWallets(const ZyrWalletTable& wallets)
    {
        publishWalletTable(std::make_shared<const ZyrWalletTable>(wallets), false);
    }
    QStringList getNetworkList() const override { return networks; }
    QString networkManagerKind() const override { return QString(); }

protected:
    void applyWalletNetworkInfo(const QString&, const QString&, const CommonWallet::WalletNetworkInfo&) override {}
};

// Readies the process for dispatch tests (the caller registers the families it runs): the one test provider
// (made on first use) given to the command router and pointed at `nodeUrl`, and the task
// runner's answers posted to the main thread. Null when the router already holds another
// provider.
inline DispatchTestProvider* readyDispatchTo(const std::string& nodeUrl)
{
    static DispatchTestProvider* provider = nullptr;
    if (!provider) {
        provider = new DispatchTestProvider;  // the router keeps it for the process
        if (!CommandRouter::instance()->initialize(provider))
            ADD_FAILURE() << "the command router did not take the test provider";
    }
    if (CommandRouter::instance()->dataManager() != provider)
        return nullptr;
    provider->config = {QString::fromStdString(nodeUrl), QStringLiteral("remote")};
    routeDispatchThroughTheRouter();
    return provider;
}
