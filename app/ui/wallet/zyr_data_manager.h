// The data-manager hub: the one object through which the application reaches its live data.
// It owns one networks manager (replaced on every configuration: the local kind, fed by the
// node's notifications, in "local" node mode; the remote kind, polling the node, in every
// other mode), one wallets facade and one fee manager (both made on the first configuration
// and kept), holds the node configuration for the command processors, relays the networks
// manager's signals under its own name, and records whether the node is reachable.
//
// A report that the node was lost makes every node request already waiting fail at once
// (the node HTTP client's abort), and a report that it is back lets requests through again;
// both are then relayed as isConnectedChanged. A replaced networks manager is disconnected
// before anything else, so none of its late signals reaches the hub.
//
// It is the command framework's manager provider (app/commands/framework/ports.h) and its
// managers' hub (zyr_data_hub.h): the
// wallets facade's table reaches worker threads only as the provider's snapshot.
// Main thread only, except the provider's any-thread calls.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include "app/ui/wallet/zyr_data_hub.h"
#include "app/ui/wallet/zyr_network_info.h"
#include "app/ui/wallet/zyr_fee_manager.h"
#include "app/ui/wallet/zyr_wallet_list_models.h"
#include "app/ui/wallet/zyr_wallets_manager.h"

#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class ZyrNetworksManagerBase;

class ZyrDataManager : public ZyrDataHub {
    Q_OBJECT
public:
    ZyrDataManager();
    ~ZyrDataManager() override;

    // The notify controller (borrowed; it outlives the hub) that a local networks manager
    // listens to; set before the first configuration.
    void setNotifyController(ZyrNotifyController* controller)
    {
        ZYR_ASSERT_MAIN_THREAD();
        m_notify = controller;
    }
    ZyrNotifyController* notifyController() const override
    {
        ZYR_ASSERT_MAIN_THREAD();
        return m_notify;
    }
    void setDataPathProvider(std::function<QString()> provider)
    {
        ZYR_ASSERT_MAIN_THREAD();
        m_dataPath = std::move(provider);
    }
    // The provider's answer; empty without a provider.
    QString getDataPath() const override
    {
        ZYR_ASSERT_MAIN_THREAD();
        return m_dataPath ? m_dataPath() : QString();
    }

    // Stores a configuration that differs in either text and emits nodeConfigChanged once.
    void setNodeConfig(const NodeConfig& config);
    NodeConfig nodeConfig() const override
    {
        ZYR_ASSERT_MAIN_THREAD();
        return m_config;
    }
    // Builds the managers for a node mode (exact text: "local", "superLight", else remote
    // with a node-side wallets manager).
    void configureManagers(const QString& nodeMode, const QString& walletPath, const QString& nodeWalletPath,
                           const QStringList& walletPaths);
    // After the node address changed: the networks manager asks for everything again.
    void updateManagersByUrl();
    // Starts the remote networks manager's polling (the local one follows notifications) and
    // the wallets facade's.
    void startPolling();
    void updateData();
    void cleareData();
    void setWalletPaths(const QString& walletPath, const QString& nodeWalletPath, const QStringList& walletPaths);

    // The owned managers, or null before the first configuration.
    ZyrNetworksManagerBase* getNetworkManager() const
    {
        ZYR_ASSERT_MAIN_THREAD();
        return m_networks;
    }
    ZyrWalletsManager* getWalletManager() const;
    ZyrFeeManager* getFeeManager() const
    {
        ZYR_ASSERT_MAIN_THREAD();
        return m_fees;
    }
    // "local", "remote", or empty before the first configuration.
    QString networkManagerKind() const override;
    // The networks manager's list; empty without one.
    QStringList getNetworkList() const override;
    // Hands a list to the networks manager as if it had read it from the node (for callers
    // that learnt the list another way, and for tests); nothing without a networks manager.
    void setNetworkList(const QStringList& networks);
    CommonWallet::FeeInfo getFee(const QString& network) const;
    bool isFeeEmpty() const;
    bool isFeeNetEmpty(const QString& network) const;
    QPair<QMap<QString, QString>, QMap<QString, QString>> feeRecord(const QString& network) const override;
    void askFeeNow(const QString& network, std::function<void()> done = {}) override;
    QPair<int, QString> getCurrentWallet() const;
    QString getCurrentNetwork() const;
    // The last reachability the networks manager reported; true after every configuration.
    bool isConnected() const override
    {
        ZYR_ASSERT_MAIN_THREAD();
        return m_isConnected;
    }

signals:
    void deleteNetworksSignal(QStringList list);
    void updateNetworkInfoSignal(NetworkInfo info);
    void sigUpdateItemNetLoad();

protected:
    void applyWalletNetworkInfo(const QString& wallet, const QString& network,
                                const CommonWallet::WalletNetworkInfo& info) override;

private:
    void onNodeConnectionChanged(bool connected);
    void publishWallets();

    ZyrNotifyController* m_notify = nullptr;
    ZyrNetworksManagerBase* m_networks = nullptr;
    ZyrWalletsManager* m_wallets = nullptr;
    ZyrFeeManager* m_fees = nullptr;
    NodeConfig m_config;
    std::function<QString()> m_dataPath;
    bool m_isConnected = true;
};
