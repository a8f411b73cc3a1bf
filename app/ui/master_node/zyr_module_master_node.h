// The module behind the master-node screens ("nodeMasterModule"). It owns the master-node
// list ("modelMasterNode": one record per network of the node, in the node's order), the node
// info checker ("checkInfoNode"), the master-node data manager and the registration workflow,
// and ties them together: it builds list records from the stored master nodes and from the
// registration under way, writes the checker's findings back into the store, follows the
// wallet of the selected master node and offers the screens their operations (start, retry,
// cancel or remove a registration, the validator fee order).
//
// Invariants: currentNetwork is empty or a network the list held when it was chosen; the
// list holds at most one row per network. Everything runs on the main thread; the fee order
// command runs on the command workers and its answer comes back here through the command
// client, only while the module lives.
#pragma once

#include "app/core/zyr_abstract_module.h"
#include "app/ui/master_node/zyr_check_info_node.h"
#include "app/ui/master_node/zyr_master_node_item.h"
#include "app/ui/master_node/zyr_master_node_registration.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class ZyrMasterNodeDataManager;
struct ZyrCommandResult;
struct ZyrExtendedNetworkInfo;

// What the module reaches outside itself. Members left empty are filled from the module
// host's data hub (networks, wallets) and the node mode; tests give their own.
struct ZyrMasterNodeModuleAccess {
    std::function<QStringList()> networkList;          // the node's network names, in its order
    std::function<QList<NetworkInfo>()> networksInfo;  // the status records of the networks manager
    std::function<QString()> currentWalletName;        // the wallets manager's current wallet
    std::function<int(const QString&)> walletIndex;    // -1 when the wallets manager lacks it
    // Makes a wallet current: (index, name) when known, or by name (empty or unknown: the first).
    std::function<void(int, const QString&)> selectWallet;
    std::function<QString()> nodeUrl;
    ZyrCheckInfoNodeAccess checker;   // empty members: the hub's wallets manager
    ZyrRegistrationAccess registration;  // empty runCommand: the workflow's own defaults
    QString configPath;               // the data manager's file; empty: the wallet's "config.conf"
};

class ZyrModuleMasterNode : public ZyrAbstractModule {
    Q_OBJECT
    Q_PROPERTY(QString stakeTokenName READ stakeTokenName NOTIFY currentNetworkChanged)
    Q_PROPERTY(QString mainTokenName READ mainTokenName NOTIFY currentNetworkChanged)
    Q_PROPERTY(QString currentNetwork READ currentNetwork WRITE setCurrentNetwork NOTIFY currentNetworkChanged)
    Q_PROPERTY(int currentIndexModel READ currentIndexModel WRITE setCurrentIndexModel NOTIFY currentIndexModelChanged)
    Q_PROPERTY(QString currentWalletName READ currentWalletName NOTIFY currentWalletNameChanged)
    Q_PROPERTY(int creationStage READ creationStage NOTIFY creationStageChanged)
    Q_PROPERTY(QString certNameFromStartMasterNode READ certNameFromStartMasterNode NOTIFY
                   certNameFromStartMasterNodeChanged)
    Q_PROPERTY(QString certName READ certName NOTIFY certNameChanged)
    Q_PROPERTY(QString signature READ signature NOTIFY signatureChanged)
    Q_PROPERTY(bool isRegistrationNode READ isRegistrationNode NOTIFY registrationNodeChanged)
    Q_PROPERTY(bool isSandingDataStage READ isSandingDataStage NOTIFY creationStageChanged)
    Q_PROPERTY(bool isMasterNode READ isMasterNode NOTIFY masterNodeChanged)
    Q_PROPERTY(bool isStartRegistration READ isStartRegistration NOTIFY isStartRegistrationChanged)
    Q_PROPERTY(int currentStage READ getCurrentStage NOTIFY creationStageChanged)
    Q_PROPERTY(int errorStage READ getErrorStage NOTIFY errorCreation)
    Q_PROPERTY(int errorMessage READ getErrorMessage NOTIFY errorCreation)
public:
    explicit ZyrModuleMasterNode(ZyrModuleHost* controller, ZyrMasterNodeModuleAccess access = {});
    ~ZyrModuleMasterNode() override;

    // ---- properties ----
    QString stakeTokenName() const;
    QString mainTokenName() const;
    const QString& currentNetwork() const { return m_currentNetwork; }
    void setCurrentNetwork(const QString& network);
    int currentIndexModel() const { return m_currentIndexModel; }
    void setCurrentIndexModel(int row);
    QString currentWalletName() const;
    int creationStage() const;
    QString certNameFromStartMasterNode() const;
    const QString& certName() const { return m_certName; }
    const QString& signature() const { return m_signature; }
    bool isRegistrationNode() const;
    bool isSandingDataStage() const;
    bool isMasterNode() const;
    bool isStartRegistration() const;

    // ---- operations for QML ----
    Q_INVOKABLE int startMasterNode(const QVariantMap& value);
    // Whether a node is installed on this computer, read now (the start screen asks before it
    // offers "Start Master Node").
    Q_INVOKABLE bool localNodeInstalled() const { return !m_registration || m_registration->localNodeInstalled(); }
    Q_INVOKABLE bool tryGetInfoCertificate(const QString& filePath, const QString& type);
    Q_INVOKABLE bool tryGetInfoCertificate(const QString& filePath);
    Q_INVOKABLE void clearCertificate();
    Q_INVOKABLE QString getMasterNodeCertName() const;
    Q_INVOKABLE QVariant getDataRegistration(const QString& nameData) const;
    Q_INVOKABLE QString getMasterNodeData(const QString& key) const;
    Q_INVOKABLE QString getMasterNodeDataByNetwork(const QString& network, const QString& key) const;
    Q_INVOKABLE void createStakeOrderForMasterNode(const QString& fee, const QString& certName);
    Q_INVOKABLE bool isUploadCertificate() const;
    Q_INVOKABLE QList<int> getFullStepsLoader() const;
    Q_INVOKABLE void cencelRegistration();
    Q_INVOKABLE void continueRegistrationNode();
    Q_INVOKABLE void updateCurrentNetworkInfo();
    Q_INVOKABLE int getCurrentStage() const;
    Q_INVOKABLE int getErrorStage() const;
    Q_INVOKABLE int getErrorMessage() const;
    Q_INVOKABLE void cleareMasterNodeData();

    // ---- for the owner and the tests ----
    int getIndexByNetwork(const QString& network) const;
    QString getNetworkByIndex(int row) const;
    static QString launchStageString(int stage);
    static QString getStageString(int stage) { return launchStageString(stage); }
    bool checkTokenName() const;
    void setCertName(const QString& name);
    void setSignature(const QString& signature);
    void cenceledRegistration();
    // The workflow's finish followed by the selection of the finished network's row.
    void finishRegistration();
    // The list record of one network from the stored data (see the record builder).
    ZyrMasterNodeItem getNewItem(const QString& network) const;
    void updateModel();
    void updateModelByNetwork(const QString& network);
    // Writes one checker result into the store (found nodes; see checkInfoDataSlot).
    void dataNodeUpdate(const ZyrExtendedNetworkInfo& info);

    ZyrMasterNodeModel* model() const { return m_model; }
    ZyrCheckInfoNode* checker() const { return m_checker; }
    ZyrMasterNodeDataManager* dataManager() const { return m_data; }
    ZyrMasterNodeRegistration* registration() const { return m_registration; }
    // The stake and native tickers of the networks the module knows.
    static const QMap<QString, QPair<QString, QString>>& tickerTable();

public slots:
    void setStatusProcessing(bool processing) override;

signals:
    void currentNetworkChanged();
    void certNameFromStartMasterNodeChanged();
    void currentWalletNameChanged();
    void creationStageChanged();
    void masterNodeCreated();
    void networksListChanged();
    void masterNodeDataChanged();
    void validatorDataChanged();
    void certNameChanged();
    void signatureChanged();
    // -1: the error was cleared.
    void errorCreation(int numMessage);
    void registrationNodeChanged();
    void masterNodeChanged();
    void certMovedSignal(int numMessage);
    void walletMovedSignal(int numMessage);
    void createdStakeOrder(bool result);
    void fullStageListUpdate();
    void isStartRegistrationChanged();
    void registrationCenceled();
    void currentIndexModelChanged();
    void masterNodeModelDataChanged();

private slots:
    void networkListUpdateSlot();
    void checkInfoDataSlot();

private:
    void fillAccess();
    void installCallbacks();
    void selectOptimalIndex();
    void updateCurrentWallet();
    void onRegistrationFinished(const QString& network);
    void respondCreatedStakeOrder(const ZyrCommandResult& result);
    // The base name of a certificate file (or wallet file) and its path without a URL prefix;
    // two empty texts when the path does not name such a file.
    static QPair<QString, QString> splitFilePath(const QString& path, bool certificate);

    ZyrMasterNodeModuleAccess m_access;
    ZyrCheckInfoNode* m_checker = nullptr;
    ZyrMasterNodeModel* m_model = nullptr;
    ZyrMasterNodeDataManager* m_data = nullptr;
    ZyrMasterNodeRegistration* m_registration = nullptr;
    QString m_currentNetwork;
    int m_currentIndexModel = 0;
    QString m_certName = QStringLiteral("-");
    QString m_signature = QStringLiteral("-");
    QString m_certPath;
    bool m_checkStarted = false;
};
