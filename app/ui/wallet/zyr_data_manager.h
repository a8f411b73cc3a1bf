// The data-manager hub of the wallet screens, with what the application shell needs of
// it so far: the node configuration it follows, the managers chosen per node mode, the
// wallet cache folder, the polling switch, and the process-wide wallet-name list. The
// network, wallet and fee fetching behind the managers grows with the wallet screens;
// until then the network list stays empty. Main thread only.
#pragma once

#include "app/commands/framework/zyr_wallet_info_types.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

class ZyrNotifyController;

struct NodeConfig {
    QString nodeUrl;   // "local" in local mode, else the RPC address
    QString nodeMode;  // "local", "remote" or "superLight"
    bool operator==(const NodeConfig& o) const { return nodeUrl == o.nodeUrl && nodeMode == o.nodeMode; }
};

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

    // The wallet table, by wallet name. The copy is taken under the table's mutex, so worker
    // threads may call it; the updates below take the same mutex and may also come from
    // worker threads (the signals then reach main-thread receivers queued).
    QMap<QString, CommonWallet::WalletInfo> getWalletsInfoCopy() const;
    // Whether the table was set at least once (before the first wallet list there is none).
    bool hasWalletTable() const;
    // Replaces the whole table and emits walletListChanged.
    void setWalletsInfo(const QMap<QString, CommonWallet::WalletInfo>& wallets);
    // Replaces one network's record of a wallet the table holds and emits walletInfoChanged;
    // an unknown wallet is logged and changes nothing.
    void updateWalletNetworkInfo(const QString& walletName, const QString& network,
                                 const CommonWallet::WalletNetworkInfo& info);

signals:
    void walletListChanged();
    void walletInfoChanged(const QString& walletName, const QString& network);

private:
    QString m_walletPath, m_nodeWalletPath, m_cacheDir;
    bool m_appOnly = false;
    bool m_polling = false;
    mutable std::mutex m_walletsMutex;
    QMap<QString, CommonWallet::WalletInfo> m_walletsInfo;
    bool m_hasWalletTable = false;
};

// What commands reach the data managers through.
class IManagerProvider {
public:
    virtual ~IManagerProvider() = default;
    // The wallets manager, or null; borrowed from the provider.
    virtual ZyrWalletsManager* getWalletManager() const = 0;
};

class ZyrDataManager : public QObject, public IManagerProvider {
    Q_OBJECT
public:
    ZyrDataManager();

    void setNotifyController(ZyrNotifyController* controller) { m_notify = controller; }
    ZyrNotifyController* notifyController() const { return m_notify; }
    void setDataPathProvider(std::function<QString()> provider) { m_dataPath = std::move(provider); }
    QString getDataPath() const { return m_dataPath ? m_dataPath() : QString(); }

    void setNodeConfig(const NodeConfig& config);
    NodeConfig nodeConfig() const { return m_config; }
    void configureManagers(const QString& nodeMode, const QString& walletPath, const QString& nodeWalletPath,
                           const QStringList& extraPaths);
    void updateManagersByUrl();
    ZyrWalletsManager* getWalletManager() const override { return m_wallets; }
    QString networkManagerKind() const { return m_networkKind; }  // "local", "remote" or empty
    void startPolling();
    virtual QStringList getNetworkList() const { return m_networks; }

    // Replaces the network list (the network manager's answer) and tells the listeners.
    void setNetworkList(const QStringList& networks);

signals:
    void networkListChanged();
    void nodeConfigChanged();
    // A new wallets manager replaced the previous one (which is gone with its connections).
    void walletManagerChanged();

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
