// The wallet sub-manager for the wallet files in the application's own wallet folders (the
// priority folder, the folder of wallets taken over from the node, and any further folders).
// It polls the list of wallet files every 10 s, keeps one record per wallet name, gives
// every active wallet a network entry per network of the hub's list, loads each wallet's
// address on every network one wallet at a time (the current wallet first), supplies the
// base's sweep with the wallet-info request (guarded by a 30 s watchdog), removes wallet
// files on request, and pauses its info requests while the node is away.
//
// Every node operation is a system-session command. A command the dispatcher refuses clears
// its pending flag, so a refusal never stops the list polling or the address loading for
// good. Main thread only.
#pragma once

#include "app/json/json_value.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/wallet/zyr_wallets_manager_base.h"

#include <QSet>
#include <QTimer>
#include <QVariantMap>

class ZyrWalletsManagerApp : public ZyrWalletsManagerBase {
    Q_OBJECT
public:
    static constexpr int kListIntervalMs = 10000;
    static constexpr int kAlarmTimeoutMs = 30000;

    // Sends nothing until startPolling, updateData or the hub's first network list.
    ZyrWalletsManagerApp(ZyrDataHub* hub, const QString& walletPath, const QString& nodeWalletPath,
                         const QStringList& pathList, QObject* parent = nullptr);

    void startPolling();
    void setWalletPaths(const QString& walletPath, const QString& nodeWalletPath, const QStringList& pathList);
    QString walletPath() const { ZYR_ASSERT_MAIN_THREAD(); return m_walletPath; }
    QString nodeWalletPath() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeWalletPath; }
    QStringList pathList() const { ZYR_ASSERT_MAIN_THREAD(); return m_pathList; }
    // Queues the removal of the named wallet files (keys: wallet names; values: handed to the
    // removal command unchanged); unknown names are left out.
    void removeWallet(const QVariantMap& wallets);

    void updateData() override;
    void cleareData() override;
    void updateAllWalletsInfo() override;

    // Whether every active wallet that has a record has an address on every network of the
    // hub's list (true without active wallets or without networks).
    bool areAllActiveWalletsAddressesLoaded() const;
    // Gives every record that is not "non-Active" exactly the hub's networks, as empty
    // placeholders where new.
    void updateWalletModel();
    void updateAddressWallets();

    // The wallet files of the last list that cannot be read, each {"name", "path", "file",
    // "reason"} (see ZyrWalletInterface::getWalletList); no wallets of the table.
    const QVariantList& unreadableWallets() const { ZYR_ASSERT_MAIN_THREAD(); return m_unreadable; }
    bool isListRequestPending() const { ZYR_ASSERT_MAIN_THREAD(); return m_listRequestPending; }
    bool isAddressRequestPending() const { ZYR_ASSERT_MAIN_THREAD(); return m_addressRequestPending; }
    bool isRemovalPending() const { ZYR_ASSERT_MAIN_THREAD(); return m_removalPending; }
    QTimer& listTimer() { ZYR_ASSERT_MAIN_THREAD(); return m_listTimer; }
    QTimer& alarmTimer() { ZYR_ASSERT_MAIN_THREAD(); return m_alarmTimer; }

public slots:
    void updateListWallets() override;
    // The command answers as the command client hands them over; public so that tests can
    // feed them.
    void walletsListReceived(const ZyrCommandResult& answer);
    void rcvWalletAddress(const ZyrCommandResult& answer);
    void rcvWalletInfo(const ZyrCommandResult& answer);
    void rcvRemoveWallet(const QVariant& rcvData);
    void alarmTimerSlot();
    void clearAndUpdateDataSlot();

signals:
    // The removal command's answer as a map (a refusal as {"error", "errorCode"}).
    void walletRemoved(const QVariant& result);

protected:
    void netListChangedSlot() override;
    void clearRequestData() override;
    void walletsUpdated() override;
    void requestWalletInfo(const QString& walletName, const QString& network) override;

private slots:
    void onNodeConnectedChanged(bool connected);

private:
    struct ListEntry {
        QString status, path, publicKeyHash, signs;
        bool signDeprecated = false;
    };
    // A fresh record for one listed wallet, replacing any record of that name.
    void storeListedWallet(const QString& name, const ListEntry& entry);
    void requestWalletAddress(const QString& walletName, const QString& path, const QStringList& netList);
    void setIsLoad(CommonWallet::WalletInfo& info, bool isLoad);
    void checkAndExecutePendingRemove();
    // One address answer: its result ({"wallet", "result_array"}) and its error (Null when none).
    void readWalletAddress(const ZyrJsonValue& result, const ZyrJsonValue& error);
    void executePendingRemove();
    bool nodeConnected() const;

    QTimer m_listTimer;
    QTimer m_alarmTimer;
    ZyrJsonValue m_lastListResult;  // Null: no usable list taken yet
    QVariantList m_unreadable;
    QString m_walletPath, m_nodeWalletPath;
    QStringList m_pathList;
    bool m_listRequestPending = false;
    bool m_addressRequestPending = false;
    bool m_addressesRoundStarted = false;
    QVariantMap m_pendingRemoval;
    bool m_removalPending = false;
    QSet<QString> m_walletsAwaitingAddress;
    // Wallets whose last address answer had no address (a file that does not open): asked
    // again after the next changed list or network list, not in a loop.
    QSet<QString> m_addressFailed;
};
