// The staged master-node registration: checks or makes the node's signing certificate and
// records its key hash, writes the master role into the local node's configuration, stops
// and starts the node, publishes it in the network's node list, delegates the stake, waits
// until the network lists the node's key, places the validator fee order and restarts the
// node. Every stage is asynchronous; a reply or a stage report completes it (the next one
// starts) or stops the registration with an error code. Progress lives in the data manager
// and is saved at each step, so a restart of the wallet resumes at the stored stage.
//
// A cancellation replaces the remaining stages with undo stages built from what was done,
// and a completed registration is recorded in the master-node base.
//
// Every stage that waits for the node has a deadline that stops the registration with a code
// the screen shows with Retry and Cancel; the publication takes the node's address and the
// node list in either order.
//
// Only the current run of the first stage moves the workflow on: every command reply and
// every stage report is tagged with the run it belongs to, and a stage that is left (by a
// cancellation, a new start or a retry) is stopped first, so a late answer changes nothing.
//
// Main thread only.
#pragma once

#include "app/ui/master_node/zyr_master_node_data_manager.h"
#include "app/core/zyr_thread_checks.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

struct ZyrCommandResult;
class ZyrStageClock;
class ZyrSrvStakeInvalidateStage;
class ZyrWaitingPermission;
class ZyrUpdateConfigStage;
class ZyrNodeDelStage;
class ZyrStakeDelegate;
class ZyrNodeStopStage;
class ZyrNodeStartStage;

// How the workflow reaches the command dispatcher and the node's state; tests replace members.
struct ZyrRegistrationAccess {
    // Runs `command` in the UI session (uiSession) or the system session; `onResult` gets the
    // one answer while `receiver` exists; an empty `onResult` sends without waiting.
    std::function<void(const QString& command, const QVariantMap& params, bool uiSession, QObject* receiver,
                       std::function<void(const ZyrCommandResult&)> onResult)>
        runCommand;
    std::function<QString()> nodeUrl;
    std::function<int()> nodeMode;             // 0 local, 1 remote, 2 light
    std::function<bool()> localNodeInstalled;  // a node is installed on this computer
    ZyrStageClock* clock = nullptr;            // the stages' deadlines; not owned, the system clock when null

    static ZyrRegistrationAccess defaults();
};

class ZyrMasterNodeRegistration : public QObject {
    Q_OBJECT
public:
    // Codes the workflow adds to those of its stages.
    static constexpr int kNotLocalNodeCode = 28;
    // Whether a node is installed on this computer (the walk configures and runs it); true
    // when no check is given.
    bool localNodeInstalled() const
    {
        ZYR_ASSERT_MAIN_THREAD();
        return !m_access.localNodeInstalled || m_access.localNodeInstalled();
    }
    static constexpr int kNoAnswerCode = 29;  // the node did not answer within the stage's deadline

    // Deadlines of the stages that wait for one answer of the node and of the publication.
    // The certificate check and the removal of the node's record (an undo stage) wait for the
    // node's answers; the publication waits until the network's node list
    // shows the node, asking for the list (and the node's address while it is missing) again
    // every kListPollMs. Each ends in a stop the screen offers to retry or cancel: no answer
    // (kNoAnswerCode), no list (15), or the node not listed (16).
    static constexpr int kAnswerWaitMs = 120000;
    static constexpr int kPublishWaitMs = 180000;
    static constexpr int kListPollMs = 15000;

    explicit ZyrMasterNodeRegistration(QObject* parent = nullptr);
    ~ZyrMasterNodeRegistration() override;

    void setAccess(ZyrRegistrationAccess access) { ZYR_ASSERT_MAIN_THREAD(); m_access = std::move(access); }
    void setDataManager(ZyrMasterNodeDataManager* dataManager);
    void setModulesController(QObject* modulesController);

    void setUpdateModelCallback(std::function<void(const QString&)> cb) { ZYR_ASSERT_MAIN_THREAD(); m_updateModel = std::move(cb); }
    void setFinishRegistrationCallback(std::function<void(const QString&)> cb) { ZYR_ASSERT_MAIN_THREAD(); m_finished = std::move(cb); }
    void setCenceledRegistrationCallback(std::function<void()> cb) { ZYR_ASSERT_MAIN_THREAD(); m_canceled = std::move(cb); }
    void setErrorCreationCallback(std::function<void(int)> cb) { ZYR_ASSERT_MAIN_THREAD(); m_errorCreation = std::move(cb); }
    void setCreationStageChangedCallback(std::function<void()> cb) { ZYR_ASSERT_MAIN_THREAD(); m_stageChanged = std::move(cb); }
    void setStatusProcessingCallback(std::function<bool()> cb) { ZYR_ASSERT_MAIN_THREAD(); m_statusProcessing = std::move(cb); }
    void setSignatureUpdatedCallback(std::function<void(const QString&)> cb) { ZYR_ASSERT_MAIN_THREAD(); m_signatureUpdated = std::move(cb); }

    // 0 started, 2 certificate name not acceptable for the network, 3 upload without a file.
    int startMasterNode(const QMap<QString, QVariant>& info, const QString& network, const QString& uploadPath);
    void createMasterNode();
    void stageComplated();
    void tryStopCreationMasterNode(int code, const QString& text);
    int tryGetInfoCertificate(const QString& path, const QString& category);
    int tryGetInfoCertificateFromModule(const QString& path, const QString& category);
    static QString launchStageString(Zyr::MasterNodeTypes::LaunchStage stage);

    // Begins a cancellation, or skips the first undo stage while one runs.
    void cencelRegistration();
    void cenceledRegistration();
    void finishRegistration();

    // The validator fee order that a cancellation could not take back (empty when none).
    QString remainingOrderHash() const { ZYR_ASSERT_MAIN_THREAD(); return m_remainingOrderHash; }

    // The stage objects, for the owner's and the tests' wiring.
    ZyrSrvStakeInvalidateStage* stakeInvalidateStage() const { ZYR_ASSERT_MAIN_THREAD(); return m_stakeInvalidate; }
    ZyrWaitingPermission* permissionStage() const { ZYR_ASSERT_MAIN_THREAD(); return m_permission; }
    ZyrUpdateConfigStage* configStage() const { ZYR_ASSERT_MAIN_THREAD(); return m_config; }
    ZyrNodeDelStage* nodeDelStage() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeDel; }
    ZyrStakeDelegate* stakeDelegateStage() const { ZYR_ASSERT_MAIN_THREAD(); return m_stakeDelegate; }
    ZyrNodeStopStage* nodeStopStage() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeStop; }
    ZyrNodeStartStage* nodeStartStage() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeStart; }

private slots:
    void workNodeChanged();

private:
    using Stage = Zyr::MasterNodeTypes::LaunchStage;

    QVariantMap current() const;
    QString currentText(const QString& key) const;
    bool firstIs(Stage stage) const;
    void run(const QString& command, const QVariantMap& params, bool ui,
             std::function<void(const ZyrCommandResult&)> onResult);
    // Stops whatever the first stage still waits for; its answers are dropped from now on.
    void stopRunningStage();
    void onStageReport(int stage, quint64 run, std::function<void()> act);
    bool transactionGuard();
    bool localNodeWritable();

    void createCertificate();
    void moveCertificate();
    void requestPublicKey();
    void addNode();
    void requestNetworkStatus();
    void requestNodeList();
    void pollNodeList(quint64 run);
    void checkListed();
    void armDeadline(Stage stage, int ms);
    void deadlineExpired(Stage stage);
    ZyrStageClock* clock() const;
    void createStakeOrder();
    void restartNode();

    void respondCreateCertificate(const ZyrCommandResult& r);
    void respondPkeyShow(const ZyrCommandResult& r);
    void respondDumpCertificate(const ZyrCommandResult& r);
    void respondMoveCertificate(const ZyrCommandResult& r);
    void addedNode(const ZyrCommandResult& r);
    void respondNetworkStatus(const ZyrCommandResult& r);
    void respondNodeListCommand(const ZyrCommandResult& r);
    void respondCreatedStakeOrder(const ZyrCommandResult& r);

    ZyrStageList cancellationList() const;
    void splitPath(const QString& path);

    QPointer<ZyrMasterNodeDataManager> m_data;
    QPointer<QObject> m_modulesController;
    ZyrSrvStakeInvalidateStage* m_stakeInvalidate = nullptr;
    ZyrWaitingPermission* m_permission = nullptr;
    ZyrUpdateConfigStage* m_config = nullptr;
    ZyrNodeDelStage* m_nodeDel = nullptr;
    ZyrStakeDelegate* m_stakeDelegate = nullptr;
    ZyrNodeStopStage* m_nodeStop = nullptr;
    ZyrNodeStartStage* m_nodeStart = nullptr;

    std::function<void(const QString&)> m_updateModel;
    std::function<void(const QString&)> m_finished;
    std::function<void()> m_canceled;
    std::function<void(int)> m_errorCreation;
    std::function<void()> m_stageChanged;
    std::function<bool()> m_statusProcessing;
    std::function<void(const QString&)> m_signatureUpdated;

    QString m_certPath;
    QString m_certName;
    QString m_signature;
    bool m_networkStatusPending = false;
    bool m_nodeListPending = false;
    bool m_nodeListKnown = false;  // a node list answer of this run arrived
    QStringList m_listedNodes;     // the addresses of its last one
    bool m_signatureRequested = false;
    bool m_restartConnected = false;
    quint64 m_run = 0;  // the current run of the first stage
    QString m_remainingOrderHash;
    ZyrStageList m_registrationStages;
    ZyrRegistrationAccess m_access;
};
