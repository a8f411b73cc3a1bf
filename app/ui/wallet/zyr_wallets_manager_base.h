// Base of the two wallet sub-managers (the node's wallets, the application's wallet files).
// It holds one sub-manager's wallet records, the wallets the facade lets it refresh (the
// authorised list), the current wallet, and the request sweep: the walk over wallets and
// networks that asks for one wallet in one network at a time and keeps the records current
// on two timers (the current wallet 30 s after each sweep, every authorised wallet on each
// 5-minute full update while background updates are on).
//
// One wallet-info request is outstanding at a time: "request in progress" is set when one is
// sent and cleared when its reply is taken in or the request state is cleared; a reply that
// comes while it is clear is dropped unread. Main thread only.
#pragma once

#include "app/commands/framework/zyr_wallet_info_types.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/wallet/zyr_abstract_data_manager.h"

#include <QMap>
#include <QString>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QVariant>

struct ZyrCommandResult;

class ZyrWalletsManagerBase : public ZyrAbstractDataManager {
    Q_OBJECT
public:
    enum UpdateMode : int { CurrentWallet = 0, FullUpdate = 1, AllWallets = 2 };
    static constexpr int kFullUpdateMs = 300000;
    static constexpr int kSweepPauseMs = 30000;
    static constexpr int kNoNetworksRetryMs = 1000;

    explicit ZyrWalletsManagerBase(ZyrDataHub* hub, QObject* parent = nullptr);
    ~ZyrWalletsManagerBase() override;

    void setAuthtorizedList(const QStringList& list) { ZYR_ASSERT_MAIN_THREAD(); m_authorised = list; }
    const QStringList& authorisedList() const { ZYR_ASSERT_MAIN_THREAD(); return m_authorised; }
    // The authorised list less the wallets whose record is "non-Active".
    QStringList getActiveWalletList() const;
    void startBackgroundUpdate();
    void setBackgroundUpdateKey();
    void stopBackgroundUpdate();
    bool isBackgroundUpdateOn() const { ZYR_ASSERT_MAIN_THREAD(); return m_backgroundTimer != nullptr; }
    void sendWalletListChanged() { ZYR_ASSERT_MAIN_THREAD(); emit listWalletChanged(); }
    void sendIsFirstUpdate();

    const QMap<QString, CommonWallet::WalletInfo>& walletsInfo() const { ZYR_ASSERT_MAIN_THREAD(); return m_wallets; }
    const QString& currentWallet() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentWallet; }
    // Forgets the current wallet (the facade does so when the other sub-manager owns it).
    void resetCurrentWallet() { ZYR_ASSERT_MAIN_THREAD(); m_currentWallet.clear(); }
    bool isFirstListReceived() const { ZYR_ASSERT_MAIN_THREAD(); return m_firstListReceived; }
    bool isRequestInProgress() const { ZYR_ASSERT_MAIN_THREAD(); return m_requestInProgress; }
    int updateMode() const { ZYR_ASSERT_MAIN_THREAD(); return m_updateMode; }
    bool isFullUpdateRunning() const { ZYR_ASSERT_MAIN_THREAD(); return m_fullUpdateRunning; }
    const QStringList& sweepWallets() const { ZYR_ASSERT_MAIN_THREAD(); return m_sweepWallets; }
    const QStringList& sweepNetworks() const { ZYR_ASSERT_MAIN_THREAD(); return m_sweepNetworks; }
    QTimer& updateTimer() { ZYR_ASSERT_MAIN_THREAD(); return m_updateTimer; }
    const QTimer* backgroundTimer() const { ZYR_ASSERT_MAIN_THREAD(); return m_backgroundTimer; }

    virtual void startRequest() { ZYR_ASSERT_MAIN_THREAD();}
    virtual void updateInfoWallets(const QString& walletName);
    virtual void updateAllWalletsInfo();

public slots:
    virtual void updateListWallets() { ZYR_ASSERT_MAIN_THREAD();}

signals:
    void walletInfoChanged(const CommonWallet::WalletInfo& info, const QString& networkName = QString());
    void walletInfoUpdated(const QString& walletName);
    void listWalletChanged();
    void firstWalletListRespond();
    void walletStatusChanged(const QString& wallet);
    void allWalletsInfoUpdated();

protected slots:
    void fullUpdate();
    void updateCurrentWallet();
    void netListChangedSlot() override;

protected:
    virtual void clearRequestData() {}
    virtual void walletsUpdated();
    virtual void requestWalletInfo(const QString& walletName, const QString& network);
    virtual void rcvWalletInfoBase(const ZyrCommandResult& answer);
    // A request the dispatcher refused, that failed before the node answered or got no usable
    // answer: its network is marked and the sweep goes on with the next network (one that is
    // not under way is left, so that the next trigger can ask again).
    void requestFailed(const QString& reason);
    // The wallet-info request now under way asks for this wallet's balances in this network.
    void noteAsked(const QString& walletName, const QString& network);
    // The request under way got no usable answer: the network's balances are marked as not
    // confirmed (walletInfoChanged tells the screens once, when the mark is new).
    void markAskedUnconfirmed();

    QStringList hubNetworks() const;
    bool isActive(const QString& walletName) const;
    // Step 7/9 walk of the authorised list: inactive names count as passed, the first active
    // one not yet taken is taken.
    void takeNextAuthorised(const QStringList& active);

    QTimer* m_backgroundTimer = nullptr;
    QTimer m_updateTimer;
    QMap<QString, CommonWallet::WalletInfo> m_wallets;
    QStringList m_sweepWallets;
    QStringList m_sweepNetworks;
    QStringList m_authorised;
    QString m_currentWallet;
    bool m_firstListReceived = false;
    bool m_requestInProgress = false;
    QString m_askedWallet;   // the wallet-info request under way: its wallet
    QString m_askedNetwork;  // and network
    QSet<QString> m_toldUnconfirmed;  // "wallet/network" marks the screens were told of
    int m_updateMode = CurrentWallet;
    bool m_fullUpdateRunning = false;
};
