// Validator (master-node) registration runs as a sequence of launch stages. This holds
// the stage names, the stages' base with its owner callbacks, and the two stages that act
// on the node itself: stopping the node and waiting for it, and removing the node's
// record from a network's node list.
//
// The stop stage reads the node state through objects of the application shell, found
// and read by name: the modules controller (property "isNodeWorking", signal
// "nodeWorkingChanged()"), its application object and that object's node wrapper
// (property "nodeRunning", signal "nodeRunningChange()"). How the controller leads to
// the application and the application to the wrapper is set with setAccess(); by default
// through their QObject properties "application" and "nodeWrapper".
//
// Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class QTimer;

namespace Zyr {

class MasterNodeTypes : public QObject {
    Q_OBJECT
public:
    enum LaunchStage {
        CHECK_PUBLIC_KEY = 0,
        UPDATE_CONFIG,
        RESTARTING_NODE,
        ADDINNG_NODE_DATA,
        SENDING_STAKE,
        SEND_FORM,
        ORDER_VALIDATOR,
        ORDER_REMOVE,
        BACK_CONFIG,
        BACK_STAKE,
        NODE_REMOVE,
        STOP_NODE,
        START_NODE,
    };
    Q_ENUM(LaunchStage)

    // The value's name; "UNKNOWN" outside the table.
    static QString launchStageToString(LaunchStage stage);
    // The value named exactly (case-sensitive); 0 with *ok false when none is. ok may be null.
    static LaunchStage stringToLaunchStage(const QString& name, bool* ok);
};

}  // namespace Zyr

// The base of the registration stages: the registration record and the owner's
// callbacks, all unset until the owner installs them. The operations below call a
// callback only when it is set, so a stage without an owner runs silently.
//
// Runs: a stage that starts work begins a run (beginRun); cencelRegistration ends it.
// Replies and timers of a stage tag themselves with their run and are dropped once it is
// no longer the current one, so a cancelled registration is never written to afterwards.
//
// Reports name their stage: when the owner sets stageCompletedBy / stopCreationBy, those
// are called instead of the plain callbacks with the stage's launch stage (-1 when none
// was set), so the owner can drop a late report of a stage it no longer runs.
class ZyrAbstractMasterNodeCommand : public QObject {
    Q_OBJECT
public:
    explicit ZyrAbstractMasterNodeCommand(QObject* parent = nullptr) : QObject(parent) {}

    std::function<void(const QString&)> removeData;
    std::function<void(const QString&, const QVariant&)> addData;
    std::function<void(const QString&, const QString&, const QVariant&)> updateData;
    std::function<void(int, const QString&)> stopCreation;
    std::function<void()> stageCompleted;
    std::function<void()> saveData;
    std::function<void(int stage)> stageCompletedBy;
    std::function<void(int stage, int code, const QString&)> stopCreationBy;

    // Drops the registration record and ends the current run.
    virtual void cencelRegistration()
    {
        ZYR_ASSERT_MAIN_THREAD();
        m_registrationRecord.clear();
        ++m_run;
    }
    const QVariantMap& registrationRecord() const { ZYR_ASSERT_MAIN_THREAD(); return m_registrationRecord; }

    // The launch stage this object runs as (a Zyr::MasterNodeTypes::LaunchStage), -1 when none.
    int launchStage() const { ZYR_ASSERT_MAIN_THREAD(); return m_launchStage; }
    void setLaunchStage(int stage) { ZYR_ASSERT_MAIN_THREAD(); m_launchStage = stage; }
    quint64 currentRun() const { ZYR_ASSERT_MAIN_THREAD(); return m_run; }

    // Records a value of the registration: first in the stage's own record, then with the owner.
    void addDataMasterNodeInfo(const QString& key, const QVariant& value)
    {
        ZYR_ASSERT_MAIN_THREAD();
        m_registrationRecord.insert(key, value);
        if (addData)
            addData(key, value);
    }
    // Asks the owner to drop a value from its stored registration; the stage's record keeps it.
    void removeOwnerData(const QString& key)
    {
        ZYR_ASSERT_MAIN_THREAD();
        if (removeData)
            removeData(key);
    }
    void updateMasterNodeData(const QString& network, const QString& key, const QVariant& value)
    {
        ZYR_ASSERT_MAIN_THREAD();
        if (updateData)
            updateData(network, key, value);
    }
    void saveOwnerData()
    {
        ZYR_ASSERT_MAIN_THREAD();
        if (saveData)
            saveData();
    }
    void stageComplated()
    {
        ZYR_ASSERT_MAIN_THREAD();
        if (stageCompletedBy)
            stageCompletedBy(m_launchStage);
        else if (stageCompleted)
            stageCompleted();
    }
    void stopCreationMasterNode(int code, const QString& message)
    {
        ZYR_ASSERT_MAIN_THREAD();
        if (stopCreationBy)
            stopCreationBy(m_launchStage, code, message);
        else if (stopCreation)
            stopCreation(code, message);
    }

signals:
    void finished();

protected:
    // Starts a new run; whatever an earlier run still waits for is then stale.
    quint64 beginRun() { return ++m_run; }
    bool isCurrentRun(quint64 run) const { return run == m_run; }

    QVariantMap m_registrationRecord;

private:
    int m_launchStage = -1;
    quint64 m_run = 0;
};

// How the stages reach the shell and send their commands; every member may be replaced.
struct ZyrMasterNodeStageAccess {
    std::function<QObject*(QObject* modulesController)> application;
    std::function<QObject*(QObject* application)> nodeWrapper;
    // Runs a node command in the system session; results and errors come on the
    // receiver's thread while it exists. Either callback may be empty.
    std::function<void(const QString&, const QVariantMap&, QObject*, std::function<void(const QVariant&)>,
                       std::function<void(int, const QString&)>)>
        runCommand;
    std::function<QString()> nodeUrl;

    static ZyrMasterNodeStageAccess defaults();
    // The wrapper's "nodeRunning" and the controller's "isNodeWorking"; false without the object.
    static bool nodeRunning(const QObject* nodeWrapper);
    static bool nodeWorking(const QObject* modulesController);
};

class ZyrNodeStopStage : public ZyrAbstractMasterNodeCommand {
    Q_OBJECT
public:
    static constexpr int kWaitMs = 30000;

    explicit ZyrNodeStopStage(QObject* parent = nullptr);
    ~ZyrNodeStopStage() override;

    void setAccess(ZyrMasterNodeStageAccess access) { ZYR_ASSERT_MAIN_THREAD(); m_access = std::move(access); }
    // The longest wait for the node to stop (30000 ms unless changed).
    void setWaitMs(int ms) { ZYR_ASSERT_MAIN_THREAD(); m_waitMs = ms; }

    // Asks the node to exit and waits until it no longer works and its notification channel
    // closed (a node that ran when asked: whether its service already started it again does
    // not matter) or neither runs nor works; the outcome comes through the owner's callbacks (code 23 without access to the
    // node state, 21 when the node did not stop in time).
    void stopNodeAndWait(QObject* modulesController);
    void cencelRegistration() override;

private slots:
    void onNodeRunningStatusChanged();
    void onWaitTimeoutExpired();

private:
    void completeStage();
    void startWaitTimer();
    void cleanUp();
    bool nodeRunning() const;
    bool nodeWorking() const;
    bool channelClosed() const;

    QTimer* m_waitTimer = nullptr;
    QPointer<QObject> m_nodeWrapper;
    QPointer<QObject> m_modulesController;
    bool m_initialRunning = false;
    bool m_initialWorking = false;
    bool m_channelOpenWhenAsked = false;
    bool m_completed = false;
    int m_waitMs = kWaitMs;
    ZyrMasterNodeStageAccess m_access;
};

class ZyrNodeDelStage : public ZyrAbstractMasterNodeCommand {
    Q_OBJECT
public:
    // The removal never reached the node (the dispatcher refused it): the stage stops with
    // this code, which the screen shows with Retry and Ignore.
    static constexpr int kRefusedCode = 31;

    explicit ZyrNodeDelStage(QObject* parent = nullptr);
    void setAccess(ZyrMasterNodeStageAccess access) { ZYR_ASSERT_MAIN_THREAD(); m_access = std::move(access); }

    // Removes the record's node ("nodeAddress") from its network's node list ("network");
    // completes on the node's answer, whatever it said.
    void tryDeleteNode(const QVariantMap& record);

private slots:
    void deletedNode(const QVariant& rcvData);

private:
    void refused(const QString& message);

    ZyrMasterNodeStageAccess m_access;
};
