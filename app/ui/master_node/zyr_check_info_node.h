// The node info checker: for a list of networks, runs the master-node collectors one stage
// at a time (validator keys, wallet refresh, stake transaction, stake check, node IP, block
// count, signed blocks, rewards), sets aside before each stage the networks that lack what the
// stage needs, merges each stage's results into the networks' extended records and emits
// finished() when the last stage is done. Main thread only; it repeats nothing by itself.
#pragma once

#include "app/commands/framework/zyr_wallet_info_types.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/master_node/zyr_master_node_stages.h"
#include "app/ui/master_node/zyr_extended_network_info.h"
#include "app/ui/master_node/zyr_master_node_config.h"
#include "app/ui/wallet/zyr_network_info.h"

#include <QDebug>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>

class QTimer;
class ZyrNetworkCollector;
class ZyrWalletsManagerBase;

// What the checker reaches outside itself; every member may be replaced (tests point the
// collectors at a fake node and give their own wallets).
struct ZyrCheckInfoNodeAccess {
    // Called on every collector before it starts (the node access, the time-out).
    std::function<void(ZyrNetworkCollector&)> prepareCollector;
    // Refreshes every wallet's information and calls done() once when it is complete; the
    // wallet-refresh stage gives up after its time-out.
    std::function<void(QObject* receiver, std::function<void()> done)> refreshWallets;
    // The wallet table: wallet name to record, each with its address per network.
    std::function<QMap<QString, CommonWallet::WalletInfo>()> wallets;
    // Reads the node configuration values of the networks ("rewardWalletAddress",
    // "certName", "nodeRole"; empty texts where the configuration has none) off the main
    // thread and calls done(network to values) once, on the main thread, while receiver lives.
    std::function<void(const QStringList& networks, QObject* receiver,
                       std::function<void(QMap<QString, QVariantMap>)> done)>
        readNodeConfig;

    // Through a wallets manager (held guarded) and the local node's configuration.
    static ZyrCheckInfoNodeAccess forWallets(ZyrWalletsManagerBase* manager);
};

// Asks `manager` (a wallets manager with the signal allWalletsInfoUpdated) to refresh every
// wallet and calls done() once, on `receiver`'s thread, when a refresh has ended; without a
// manager done() is called at once.
template <class Manager>
void zyrRefreshAllWallets(Manager* manager, QObject* receiver, std::function<void()> done)
{
    if (!manager) {
        qWarning().noquote() << "[ZyrWalletUpdateInfo] Wallet manager is null";
        done();
        return;
    }
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(manager, &Manager::allWalletsInfoUpdated, receiver, [once, done] {
        QObject::disconnect(*once);
        done();
    });
    manager->updateAllWalletsInfo();
}

class ZyrCheckInfoNode : public ZyrAbstractMasterNodeCommand {
    Q_OBJECT
    Q_PROPERTY(bool isUpdating READ isUpdating NOTIFY isUpdatingChanged)
    Q_PROPERTY(int currentStage READ currentStage NOTIFY currentStageChanged)
    Q_PROPERTY(int totalStages READ totalStages NOTIFY totalStagesChanged)
    Q_PROPERTY(int currentCommandType READ currentCommandType NOTIFY currentCommandTypeChanged)
public:
    enum CommandType {
        StakeList = 0,
        WalletUpdate = 1,
        TxHistory = 2,
        SrvStakeCheck = 3,
        NodeIP = 4,
        BlockCount = 5,
        BlockListSigned = 6,
        SrvStakeReward = 7
    };
    Q_ENUM(CommandType)
    enum StackType { FullData = 0, Once = 1 };
    Q_ENUM(StackType)

    static const QMap<StackType, QList<CommandType>> COMMAND_STACKS;

    explicit ZyrCheckInfoNode(ZyrCheckInfoNodeAccess access, QObject* parent = nullptr);
    ~ZyrCheckInfoNode() override;

    void checkInfo(const QList<NetworkInfo>& networks, StackType stackType);
    void checkNodeInfo(const QString& network, const QString& address, StackType stackType);
    const QList<ZyrExtendedNetworkInfo>& resultNetworks() const { ZYR_ASSERT_MAIN_THREAD(); return m_resultNetworks; }

    Q_INVOKABLE void startDataUpdate();
    Q_INVOKABLE void stopDataUpdate();

    bool isUpdating() const { ZYR_ASSERT_MAIN_THREAD(); return m_isUpdating; }
    int currentStage() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentStage; }
    int totalStages() const { ZYR_ASSERT_MAIN_THREAD(); return m_totalStages; }
    // StakeList until the first stage starts.
    int currentCommandType() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentCommandType; }

    static QString stackTypeToString(int stackType);
    static QString commandTypeToString(int commandType);

signals:
    void isUpdatingChanged();
    void currentStageChanged();
    void totalStagesChanged();
    void currentCommandTypeChanged();
    void nodeInfoError(int errorNumber, const QString& message);

private slots:
    void onCommandErrorReceived(int errorNumber, const QString& message);
    void onCommandProcessingFinished();

private:
    void startRun(const QList<NetworkInfo>& networks, StackType stackType);
    void initializeCommandStack(int stackType);
    void startNextCommand();
    void moveUnusableNetworksToResult(CommandType command);
    void createCommand(CommandType command);
    void processCommandResults();
    void mergeNodeConfig(const QMap<QString, QVariantMap>& values);
    void lookUpWalletNames();
    void deleteCurrentCommand();
    void setUpdating(bool on);
    void resetProgress();

    ZyrCheckInfoNodeAccess m_access;
    QList<CommandType> m_commandStack;
    CommandType m_currentCommandType = StakeList;
    QPointer<QObject> m_currentCommand;
    QList<ZyrExtendedNetworkInfo> m_processingNetworks;
    QList<ZyrExtendedNetworkInfo> m_resultNetworks;
    quint64 m_run = 0;  // one per started run: a configuration read of an earlier run is dropped
    bool m_isUpdating = false;
    int m_currentStage = 0;
    int m_totalStages = 0;
};
