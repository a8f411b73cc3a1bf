// Two helpers of the master-node information walk:
// - ZyrGetConfigData reads, per network, the master-node values kept in the local node's
//   configuration: the reward address, the block-signing certificate and the node role;
// - ZyrWalletUpdateInfo asks the wallets to refresh and reports when that is done, or gives
//   up after 30 seconds.
//
// The wallet refresh reaches the wallets only through ZyrWalletRefreshPort, so it does not
// depend on how the wallets manager is built; the shell gives it an adapter over the
// service controller's data manager. Main thread only.
#pragma once

#include "app/node/zyr_node_files.h"
#include "app/ui/master_node/zyr_master_node_stages.h"

#include <QMap>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

class ZyrStageClock;

class ZyrGetConfigData : public QObject {
    Q_OBJECT
public:
    // The value of `key` in `section` of the node's configuration `file`; empty when the node
    // has none or is not installed. `node` defaults to the local node, whatever the node mode.
    static QString getConfigValue(const QString& file, const QString& section, const QString& key,
                                  const ZyrNodeFiles& node = {});
    // "rewardWalletAddress", "certName" and "nodeRole" of `network`, always all three (empty
    // texts for missing values). A network name that could name another file (a path
    // separator, "..") reads nothing.
    static QMap<QString, QVariant> getMasterNodeData(const QString& network,
                                                     const ZyrNodeFiles& node = {});
    // Reads the values of every network on the thread pool (the node's configuration tool may
    // take a while) and calls done with them (network to values) on the main thread, only while
    // the receiver (a main-thread object) exists.
    static void readOnPool(ZyrNodeFiles node, const QStringList& networks,
                           QObject* receiver, std::function<void(QMap<QString, QVariantMap>)> done);
};

// What the wallet refresh needs of the wallets manager.
class ZyrWalletRefreshPort {
public:
    enum class Reach { Ready, NoServiceController, NoWalletsManager };
    virtual ~ZyrWalletRefreshPort() = default;
    // Whether the service controller and its wallets manager are (still) there.
    virtual Reach reach() const = 0;
    // Calls `done` once, on `context`'s thread, when a refresh of all wallets has ended (any
    // refresh, not only one started here); disconnecting the returned connection withdraws it.
    virtual QMetaObject::Connection whenAllWalletsUpdated(QObject* context, std::function<void()> done) = 0;
    // Starts a refresh of every wallet's information.
    virtual void updateAllWalletsInfo() = 0;
};

class ZyrWalletUpdateInfo : public ZyrAbstractMasterNodeCommand {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 30000;
    static constexpr int kTimeoutCode = 3;

    // `port` may be null (as a destroyed service controller); `clock` null is the system clock.
    explicit ZyrWalletUpdateInfo(std::shared_ptr<ZyrWalletRefreshPort> port, ZyrStageClock* clock = nullptr);
    ~ZyrWalletUpdateInfo() override;

    // Starts the refresh; without a service controller or wallets manager it only logs.
    void startWalletUpdate();
    void finishProcessing();

signals:
    void walletUpdateError(int errorNumber, QString message);
    void processingFinished();

private:
    bool endRun(quint64 run);
    void onWalletUpdateFinished(quint64 run);
    void onTimeout(quint64 run);

    std::shared_ptr<ZyrWalletRefreshPort> m_port;
    ZyrStageClock* m_clock;
    QMetaObject::Connection m_connection;
    quint64 m_activeRun = 0;
};
