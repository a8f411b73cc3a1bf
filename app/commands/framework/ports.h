// What the command framework and the command families need from the floors above them,
// declared here and implemented there (the data managers in app/ui implement
// ZyrManagerProvider; the shell hands the implementation to the command router).
//
// The wallet table crosses threads only as an immutable snapshot: the main thread swaps the
// snapshot whenever the wallets manager's table changes or the manager is replaced (a node
// mode change), and a worker thread keeps the snapshot it took alive for as long as it reads
// it. A worker never holds a pointer to the wallets manager, which the main thread deletes
// when the node mode changes. A worker that learns something new about a wallet posts it to
// the main thread (postWalletNetworkInfo), where it reaches the manager that is current then,
// unless that manager was replaced after the worker took its snapshot.
#pragma once

#include "app/commands/framework/zyr_wallet_info_types.h"
#include "app/core/zyr_thread_checks.h"
#include "app/node/zyr_node_target.h"

#include <QMap>
#include <QObject>

#include <functional>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// The wallets manager's table, by wallet name.
using ZyrWalletTable = QMap<QString, CommonWallet::WalletInfo>;

// One reading of the wallet table: the table (null while the current wallets manager has
// none) and the manager generation it belongs to.
struct ZyrWalletTableSnapshot {
    std::shared_ptr<const ZyrWalletTable> table;
    uint64_t generation = 0;
};

class ZyrManagerProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ZyrManagerProvider() override;

    // Any thread. The current snapshot; reading it takes the provider's lock for a pointer
    // copy only.
    ZyrWalletTableSnapshot walletTable() const;
    // Any thread. Hands a network record read from the node to the main thread; it is
    // applied there with applyWalletNetworkInfo unless the wallets manager changed after
    // `generation` was read.
    void postWalletNetworkInfo(uint64_t generation, const QString& wallet, const QString& network,
                               const CommonWallet::WalletNetworkInfo& info);

    // Main thread only.
    virtual NodeConfig nodeConfig() const = 0;
    virtual QString getDataPath() const = 0;
    // The networks manager's list (empty while it has none).
    virtual QStringList getNetworkList() const = 0;
    // "local", "remote", or empty while there is no networks manager.
    virtual QString networkManagerKind() const = 0;
    // The fee manager's record of one network: its "network_fee" and "validator_fee" texts,
    // both empty while it holds none.
    virtual QPair<QMap<QString, QString>, QMap<QString, QString>> feeRecord(const QString& network) const
    {
        ZYR_ASSERT_MAIN_THREAD();
        Q_UNUSED(network);
        return {};
    }
    // Asks the node for one network's fees now, out of the fee manager's turn: feeChanged
    // follows when the record changed, then `done` (when given) once the answer or the
    // failure is in. The default has no node to ask and calls `done` at once.
    virtual void askFeeNow(const QString& network, std::function<void()> done = {})
    {
        ZYR_ASSERT_MAIN_THREAD();
        Q_UNUSED(network);
        if (done)
            done();
    }

signals:
    // The fee record of that network changed (feeRecord reads the new one).
    void feeChanged(const QString& network);
    void networkListChanged();
    void nodeConfigChanged(const NodeConfig& config);
    // The wallets manager started over (a node-mode configuration): the snapshot is then
    // empty, and what workers read before it is dropped when they post it back.
    void walletManagerChanged();
    // The current wallets manager's whole table was replaced.
    void walletListChanged();
    // One network record of one wallet changed.
    void walletInfoChanged(const QString& walletName, const QString& network);

protected:
    // Main thread only: the implementation publishes every change of its table here. A new
    // manager (newManager) starts a new generation.
    void publishWalletTable(std::shared_ptr<const ZyrWalletTable> table, bool newManager);
    // Main thread only: stores a record a worker posted into the current wallets manager.
    virtual void applyWalletNetworkInfo(const QString& wallet, const QString& network,
                                        const CommonWallet::WalletNetworkInfo& info) = 0;

private:
    mutable std::mutex m_tableLock;
    std::shared_ptr<const ZyrWalletTable> m_table;
    uint64_t m_generation = 0;
};
