// The manager provider a dispatch test hands the command router in place of the shell's data
// manager: a node address and a networks list the test sets.
#pragma once

#include "app/commands/framework/ports.h"

#include <QStringList>

class DispatchTestProvider : public ZyrManagerProvider {
public:
    NodeConfig config;
    QStringList networks;
    NodeConfig nodeConfig() const override { return config; }
    QString getDataPath() const override { return QString(); }
    QStringList getNetworkList() const override { return networks; }
    QString networkManagerKind() const override { return QString(); }

protected:
    void applyWalletNetworkInfo(const QString&, const QString&, const CommonWallet::WalletNetworkInfo&) override {}
};
