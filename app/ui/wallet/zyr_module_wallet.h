// The wallet screens' module ("walletModule"). It owns the wallet list, network-info and
// token models, the seed-phrase helper and the outdated-wallet checker, and publishes them
// to QML (the shared-funds tab beside it is attached by the modules controller). Everything
// it shows is read from the hub's wallets manager each time it is needed; no manager pointer
// is kept, since the hub replaces its managers on a node-mode change. The user's wallet and
// network choice is remembered in the settings file. Main thread only.
#pragma once

#include "app/commands/wallet/zyr_wallet_outdated_checker.h"
#include "app/core/zyr_thread_checks.h"
#include "app/commands/framework/zyr_wallet_info_types.h"
#include "app/core/zyr_abstract_module.h"
#include "app/json/json_value.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace CommonWallet {
struct WalletInfo;
struct WalletNetworkInfo;
}
class ZyrDataManager;
class ZyrFeeManager;
class ZyrInfoWalletModel;
class ZyrListWalletsModel;
class ZyrTokensWalletModel;
class ZyrWalletsManager;
class WalletHashManager;
class ZWalletController;
struct ZyrCommandResult;

class ZyrModuleWallet : public ZyrAbstractModule {
    Q_OBJECT
    Q_PROPERTY(QString currentNetworkName READ getCurrentNetworkName WRITE setCurrentNetworkName NOTIFY
                   currentNetworkChanged)
    Q_PROPERTY(int currentWalletIndex READ getCurrentIndex NOTIFY currentWalletChanged)
    Q_PROPERTY(QString currentWalletName READ getCurrentWalletName NOTIFY currentWalletChanged)
    Q_PROPERTY(bool isCachedData READ isCachedData NOTIFY isCachedDataChanged)
    // Wallet files that are there but cannot be read, each {"name", "path", "file", "reason"}:
    // the screens list them with why, so they never look like no wallet at all.
    Q_PROPERTY(QVariantList unreadableWallets READ unreadableWallets NOTIFY unreadableWalletsChanged)
public:
    explicit ZyrModuleWallet(ZyrModuleHost* controller);
    ~ZyrModuleWallet() override;

    ZyrWalletOutdatedChecker* outdatedChecker() const { ZYR_ASSERT_MAIN_THREAD(); return m_checker; }
    ZyrListWalletsModel* listModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_listModel; }
    ZyrInfoWalletModel* infoModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_infoModel; }
    ZyrTokensWalletModel* tokensModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_tokensModel; }
    WalletHashManager* hashManager() const { ZYR_ASSERT_MAIN_THREAD(); return m_hashManager; }
    // The native token of the networks the wallet knows by name; empty for others.
    QString nativeTicker(const QString& network) const { ZYR_ASSERT_MAIN_THREAD(); return m_nativeTickers.value(network); }

    // ---- queries (no side effects) ----
    Q_INVOKABLE int getCurrentIndex() const;
    Q_INVOKABLE QString getCurrentWalletName() const;
    // A wallet name as the screens show it: through the one display function, as dApp texts
    // are (a bidirectional override or an invisible character is written as "[U+202E]").
    Q_INVOKABLE QString displayName(const QString& walletName) const;
    Q_INVOKABLE QString getWalletStatus(const QString& walletName) const;
    Q_INVOKABLE QString getCurrentNetworkName() const;
    Q_INVOKABLE QString getTokenBalance(const QString& network, const QString& tokenName,
                                        const QString& walletName = QString()) const;
    Q_INVOKABLE QString getAddressWallet(const QString& network, const QString& walletName = QString()) const;
    Q_INVOKABLE QString getCurrentAddressWallet() const;
    Q_INVOKABLE QString getCurrentPkeyWallet() const;
    Q_INVOKABLE QString getPkeyHashFromAddress(const QString& address) const;
    Q_INVOKABLE int getAddressVersion(const QString& address) const;
    Q_INVOKABLE QString getAddressFromHash(const QString& hash, const QString& signType, const QString& network) const;
    Q_INVOKABLE bool isCachedData() const;
    QVariantList unreadableWallets() const { ZYR_ASSERT_MAIN_THREAD(); return m_unreadable; }
    // The spelling is the screens' interface.
    Q_INVOKABLE bool isConteinListWallets(const QString& walletName) const;
    int getIndexWallet(const QString& walletName) const;
    QMap<QString, CommonWallet::WalletInfo> getWalletsInfo() const;
    QPair<int, QString> getCurrentWallet() const;
    // Null before the hub's first configuration.
    ZyrWalletsManager* getWalletManager() const;

    // ---- forwarding ----
    Q_INVOKABLE void updateWalletList();
    Q_INVOKABLE void updateWalletInfo();
    Q_INVOKABLE void updateWalletInfoByName(const QString& walletName);
    // Asks for a network's fees out of turn when its record is incomplete.
    Q_INVOKABLE void updateFee(const QString& network);

    // ---- wallet operations ----
    // [name, signature type, seed hash, "Wallet" | "Node", optional password]
    Q_INVOKABLE void createWallet(const QStringList& args);
    // Node wallets cannot be removed here: a list naming one removes nothing.
    Q_INVOKABLE void removeWallet(const QStringList& args);
    Q_INVOKABLE void createPassword(const QStringList& args);
    Q_INVOKABLE void activateOrDeactivateWallet(const QString& walletName, const QString& target,
                                                const QString& pass = QString(), const QString& ttl = QString());
    Q_INVOKABLE QVariantMap exportWallet(const QString& walletName, const QString& exportPath);
    Q_INVOKABLE QVariantMap importWallet(const QString& importPath);
    // Wallets whose activation or deactivation is in flight.
    QStringList pendingActivations() const { ZYR_ASSERT_MAIN_THREAD(); return m_pendingActivations.keys(); }

    // ---- fees, balances and transfers ----
    // The network's fee data ready for display; defaults with "error" 1 without validator fees.
    Q_INVOKABLE QVariantMap getFee(const QString& net);
    // What the wallet can send of a token once the fees are paid ("error" 0), or why not:
    // 1 no fee data, 3 the fee cannot be paid, 4 no such token or a zero balance. Spending
    // already queued is left out ("availableCoins" when the record has it).
    Q_INVOKABLE QVariantMap getAvailableBalance(const QVariantMap& params);
    // "percent" (a coin text: "0.5" is half, "1" all) of the available amount.
    Q_INVOKABLE QVariant calculatePrecentAmount(const QVariantMap& params);
    // "error" 2 when the amounts ("recipients", a list of {address, amount}, else the one
    // "amount" of a form that spends once) exceed the available amount, else
    // getAvailableBalance's code. A shortfall names its amounts for the message: "needed" (the
    // amounts, with the fee when "withFee", i.e. the fee is paid in the same token),
    // "available" (the balance) and "ticker"; a fee the balance cannot pay (error 3) names the
    // fee, its token's balance and that token. Amounts that add up past the largest amount
    // come without them.
    Q_INVOKABLE QVariantMap approveTx(const QVariantMap& args);
    // Runs "ZyrTxCreate" for the Send form's "recipients" (a list of {address, amount}), read
    // once into a ZyrTransfer; without a fee of its own and without the network's median fee
    // nothing is sent and sigTxCreate carries "error" 1, an amount that does not read, a
    // recipient without one or no recipient at all "error" 5.
    Q_INVOKABLE void sendTx(const QVariantMap& args);
    // First token of the network record with that ticker, or -1.
    static int getTokenIndex(const CommonWallet::WalletNetworkInfo& network, const QString& ticker);

    // ---- selection (the choice lives in the wallets manager; settings remember it) ----
    Q_INVOKABLE void setCurrentNetworkName(const QString& name);
    Q_INVOKABLE void setWalletTokenModel(const QString& network);
    QString getSavedWallet() const;
    QString getSavedNetwork() const;
    // The entry's load flag, or the cached mode when the network has no entry.
    bool resolveNetworkLoadState(const QMap<QString, CommonWallet::WalletNetworkInfo>& networks,
                                 const QString& networkName) const;
    void populateCachedDetailModels(const QMap<QString, CommonWallet::WalletNetworkInfo>& networks,
                                    const QString& networkName);

public slots:
    virtual void setCurrentWallet(int index);
    virtual void setCurrentWallet(const QString& walletName);

signals:
    void sigWalletInfo(const QVariant& result);
    void sigWalletsInfo(const QVariant& result);
    void sigTxCreate(const QVariant& result);
    // The creation, removal and unlock answers reach QML as maps, {"result": ...} or
    // {"error", "errorCode"}, never as their text.
    void sigWalletCreate(const QVariant& result);
    void sigWalletRemove(const QVariant& result);
    void sigFeeUpdated();
    void walletsModelChanged(const QString& walletName);
    void listWalletChanged();
    void listWalletFirstChenged();
    void currentWalletChanged();
    void currentNetworkChanged();
    void tokenModelChanged();
    void passwordCreated(const QString& message);
    void duplicateWalletsAppeared(const QVariant& wallets);
    void rcvActivateOrDeactivateReply(const QVariant& rcvData);
    void walletOperationSuccess(const QString& message);
    void walletOperationError(const QString& error);
    void isCachedDataChanged();
    void unreadableWalletsChanged();

public slots:
    void walletListChangedSlot();
    void walletInfoChangedSlot(const QString& walletName, const QString& networkName);
    void currentWalletChangedSlot();
    void updateWalletModels(const QString& walletName, const QString& networkName);
    void saveWalletConfig(const QString& walletName);
    void checkCurrentNetwork();
    void rcvRemoveWallet(const QVariant& result);
    // The transfer's answer as JSON text (parsed once here), or as the value it crossed the
    // dispatcher as: {"result": {...}} or {"error": reason, "errorCode"?}; emits sigTxCreate.
    virtual void rcvCreateTx(const QVariant& reply);
    void rcvCreateTxAnswer(const ZyrJsonObject& answer);

private slots:
    void slotUpdateData() override;
    void slotFeeUpdated() { emit sigFeeUpdated(); }
    void onNodeAvailabilityChanged();
    void onInitDone();
    void onNodeModeChanged();

private:
    ZyrDataManager* hub() const;
    ZyrFeeManager* feeManager() const;
    // The wallet's record (empty name: the current one); false when the wallet is unknown.
    bool findWallet(const QString& walletName, CommonWallet::WalletInfo& out) const;
    void connectHub();
    void clearModels();
    void rcvActivateOrDeActivateNode(const QString& walletName, const ZyrCommandResult& result);
    QVariantMap reportFileResult(const QVariantMap& result, bool refreshList);

    ZyrTokensWalletModel* m_tokensModel = nullptr;
    ZyrListWalletsModel* m_listModel = nullptr;
    ZyrInfoWalletModel* m_infoModel = nullptr;
    WalletHashManager* m_hashManager = nullptr;
    ZyrWalletOutdatedChecker* m_checker = nullptr;
    ZWalletController* m_fileController = nullptr;
    QMap<QString, int> m_pendingActivations;  // wallet name -> requests in flight
    bool m_firstListHandled = false;
    // The stored current wallet while the lists seen so far lack it (in remote mode the node's
    // wallets may come before the application's): chosen when a list holds it, kept in the
    // settings meanwhile, given up when the user picks a wallet.
    QString m_awaitedSavedWallet;
    bool m_duplicatesAnnounced = false;
    QVariantList m_unreadable;
    QMap<QString, QString> m_nativeTickers;
};
