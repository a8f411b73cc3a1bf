// The memory of the master-node feature: the master nodes the user runs (one per network),
// the registration in progress, its remaining and full stage lists and its error state.
// Everything lives in memory and is written to "config.conf" only by the save, clear,
// remove and load operations; each such step opens the settings file, writes and closes it.
//
// Stored entries: the group "masterNodes" (network / key = value), "currentStartMaster"
// (one map), "startStageNode" + "startIndexNode" and "currentFullStagesStageNode" +
// "currentFullStagesIndexNode" (parallel lists of ints), "errorStageMasterNode" and
// "errorMessageMasterNode" (ints, -1 = no error; a missing entry also reads as -1).
//
// Values whose key names a seed phrase or a private key are never written to the file.
//
// Main thread only.
#pragma once

#include "app/ui/master_node/zyr_master_node_stages.h"
#include "app/core/zyr_thread_checks.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

using ZyrStagePair = QPair<Zyr::MasterNodeTypes::LaunchStage, int>;
using ZyrStageList = QList<ZyrStagePair>;
using ZyrMasterNodeBase = QMap<QString, QMap<QString, QVariant>>;

class ZyrMasterNodeDataManager : public QObject {
    Q_OBJECT
public:
    explicit ZyrMasterNodeDataManager(QObject* parent = nullptr);

    // The settings file (tests and tools); empty means the wallet's "config.conf".
    void setConfigPath(const QString& path) { ZYR_ASSERT_MAIN_THREAD(); m_configPath = path; }

    // Error state.
    void setErrorStage(int stage);
    void setErrorCode(int code);
    void clearErrors();
    int getErrorStage() const { ZYR_ASSERT_MAIN_THREAD(); return m_errorStage; }
    int getErrorCode() const { ZYR_ASSERT_MAIN_THREAD(); return m_errorCode; }

    // Start and full stage lists.
    void setStartStage(const ZyrStageList& list);
    void addStage(const ZyrStagePair& pair);
    void addStages(const ZyrStageList& list);
    void removeFirstStage();
    void clearStartStage();
    const ZyrStageList& getStartStage() const { ZYR_ASSERT_MAIN_THREAD(); return m_startStage; }
    ZyrStagePair getFirstStage() const;
    int getStartStageSize() const { ZYR_ASSERT_MAIN_THREAD(); return int(m_startStage.size()); }
    bool isStartStageEmpty() const { ZYR_ASSERT_MAIN_THREAD(); return m_startStage.isEmpty(); }
    void setFullStageList(const ZyrStageList& list);
    const ZyrStageList& getFullStageList() const { ZYR_ASSERT_MAIN_THREAD(); return m_fullStage; }

    // Master-node base.
    void setMasterNodes(const ZyrMasterNodeBase& base);
    void setMasterNode(const QString& network, const QMap<QString, QVariant>& data);
    void addMasterNode(const QString& network, const QMap<QString, QVariant>& data);
    void updateMasterNode(const QString& network, const QMap<QString, QVariant>& data);
    void removeMasterNode(const QString& network);
    void clearMasterNodes();
    const ZyrMasterNodeBase& getMasterNodes() const { ZYR_ASSERT_MAIN_THREAD(); return m_masterNodes; }
    QMap<QString, QVariant> getMasterNode(const QString& network) const { ZYR_ASSERT_MAIN_THREAD(); return m_masterNodes.value(network); }
    bool hasMasterNode(const QString& network) const { ZYR_ASSERT_MAIN_THREAD(); return m_masterNodes.contains(network); }
    int getMasterNodesCount() const { ZYR_ASSERT_MAIN_THREAD(); return int(m_masterNodes.size()); }
    QStringList getMasterNodeNetworks() const { ZYR_ASSERT_MAIN_THREAD(); return m_masterNodes.keys(); }

    // Current registration.
    void setCurrentStartMaster(const QMap<QString, QVariant>& data);
    void addCurrentStartMasterData(const QMap<QString, QVariant>& data);
    void setCurrentStartMasterValue(const QString& key, const QVariant& value);
    void removeCurrentStartMasterValue(const QString& key);
    void clearCurrentStartMaster();
    const QMap<QString, QVariant>& getCurrentStartMaster() const { ZYR_ASSERT_MAIN_THREAD(); return m_current; }
    bool hasCurrentStartMasterKey(const QString& key) const { ZYR_ASSERT_MAIN_THREAD(); return m_current.contains(key); }
    QStringList getCurrentStartMasterKeys() const { ZYR_ASSERT_MAIN_THREAD(); return m_current.keys(); }
    QVariant getCurrentStartMasterValue(const QString& key) const { ZYR_ASSERT_MAIN_THREAD(); return m_current.value(key); }

    // Persistence.
    void loadStageList();
    void saveStageList();
    void clearStageList();
    void loadFullStagesList();
    void saveFullStagesList();
    void clearFullStagesList();
    void loadMasterNodeBase();
    void saveMasterNodeBase();
    void clearMasterNodeBase();
    void loadCurrentRegistration();
    void saveCurrentRegistration();
    void clearCurrentRegistration();
    void removeNetworkFromStorage(const QString& network);
    void loadAllData();
    void saveAllData();
    void clearAllData();

    // Whether a value under this key must stay out of the settings file (seed phrases, private keys).
    static bool isSecretKey(const QString& key);

signals:
    void startStageChanged();
    void masterNodesChanged();
    void currentStartMasterChanged();
    void fullStageListChanged();
    void errorStateChanged();

private:
    void duplicate(const QString& op, const QString& key, const QVariant& value);
    QString configPath() const;

    ZyrStageList m_startStage;
    ZyrMasterNodeBase m_masterNodes;
    QMap<QString, QVariant> m_current;
    ZyrStageList m_fullStage;
    int m_errorStage = -1;
    int m_errorCode = -1;
    QString m_configPath;
};
