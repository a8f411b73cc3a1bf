// The data-manager hub of the wallet screens, with what the application shell needs of
// it so far: the node configuration it follows, the managers chosen per node mode, the
// wallet cache folder, the polling switch, and the process-wide wallet-name list. The
// network, wallet and fee fetching behind the managers grows with the wallet screens;
// until then the network list stays empty. It is the command framework's manager provider
// (app/commands/framework/ports.h): the wallets manager's table reaches worker threads only
// as the provider's snapshot. Main thread only, except the provider's any-thread calls.
#pragma once

#include "app/commands/framework/ports.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ZyrNotifyController;

class ZyrWalletsManager : public QObject {
    Q_OBJECT
public:
    ZyrWalletsManager(const QString& walletPath, const QString& nodeWalletPath, bool appWalletsOnly,
                      QObject* parent);
    void initCache(const QString& directory);
    QString cacheDirectory() const { return m_cacheDir; }
    bool appWalletsOnly() const { return m_appOnly; }
    void startPolling() { m_polling = true; }
    bool isPolling() const { return m_polling; }

    // The wallet table, by wallet name: a copy of the current snapshot (empty before the
    // first wallet list). The table is only ever replaced, never changed in place, so a
    // snapshot stays valid for whoever holds it.
    QMap<QString, CommonWallet::WalletInfo> getWalletsInfoCopy() const;
    std::shared_ptr<const ZyrWalletTable> snapshot() const { return m_table; }
    // Whether the table was set at least once (before the first wallet list there is none).
    bool hasWalletTable() const { return m_table != nullptr; }
    // Main thread only. Replaces the whole table and emits walletListChanged.
    void setWalletsInfo(const QMap<QString, CommonWallet::WalletInfo>& wallets);
    // Main thread only. Replaces one network's record of a wallet the table holds and emits
    // walletInfoChanged; an unknown wallet is logged and changes nothing.
    void updateWalletNetworkInfo(const QString& walletName, const QString& network,
                                 const CommonWallet::WalletNetworkInfo& info);

signals:
    void walletListChanged();
    void walletInfoChanged(const QString& walletName, const QString& network);

private:
    QString m_walletPath, m_nodeWalletPath, m_cacheDir;
    bool m_appOnly = false;
    bool m_polling = false;
    std::shared_ptr<const ZyrWalletTable> m_table;
};

class ZyrDataManager : public ZyrManagerProvider {
    Q_OBJECT
public:
    ZyrDataManager();

    void setNotifyController(ZyrNotifyController* controller) { m_notify = controller; }
    ZyrNotifyController* notifyController() const { return m_notify; }
    void setDataPathProvider(std::function<QString()> provider) { m_dataPath = std::move(provider); }
    QString getDataPath() const override { return m_dataPath ? m_dataPath() : QString(); }

    void setNodeConfig(const NodeConfig& config);
    NodeConfig nodeConfig() const override { return m_config; }
    void configureManagers(const QString& nodeMode, const QString& walletPath, const QString& nodeWalletPath,
                           const QStringList& extraPaths);
    void updateManagersByUrl();
    // The wallets manager, or null. Main thread only: a node-mode change deletes it.
    ZyrWalletsManager* getWalletManager() const;
    QString networkManagerKind() const override { return m_networkKind; }  // "local", "remote" or empty
    void startPolling();
    QStringList getNetworkList() const override { return m_networks; }

    // Replaces the network list (the network manager's answer) and tells the listeners.
    void setNetworkList(const QStringList& networks);

protected:
    void applyWalletNetworkInfo(const QString& wallet, const QString& network,
                                const CommonWallet::WalletNetworkInfo& info) override;

private:
    ZyrNotifyController* m_notify = nullptr;
    std::function<QString()> m_dataPath;
    NodeConfig m_config;
    ZyrWalletsManager* m_wallets = nullptr;
    QString m_networkKind;
    QString m_managersMode;
    QStringList m_networks;
};

// The process-wide list of wallet names that the screens share.
class ZyrAbstractWalletList : public QObject {
    Q_OBJECT
public:
    static ZyrAbstractWalletList* global();
    QStringList names() const { return m_names; }

private:
    ZyrAbstractWalletList() = default;
    QStringList m_names;
};

// The address book, loaded from the settings file at construction.
class ZyrAddressBook : public QObject {
    Q_OBJECT
public:
    explicit ZyrAddressBook(QObject* parent = nullptr);
    Q_INVOKABLE QString entriesJson() const { return m_json; }

private:
    QString m_json;
};
