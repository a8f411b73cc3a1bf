// The launch stages of validator registration that rewrite the local node's configuration
// (ZyrUpdateConfigStage), start the node and wait until it works (ZyrNodeStartStage), and
// wait until the network lists the node's key (ZyrStakeListCommand, ZyrWaitingPermission).
// Each reports to its owner through the base's callbacks: stage completed, or stop with a
// code and a text. The registration makes each stage once and runs it again per
// registration. Main thread only.
#pragma once

#include "app/node/zyr_node_files.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/master_node/zyr_master_node_stages.h"

#include <QJsonObject>
#include <QMap>
#include <QPointer>

#include <memory>

class QTimer;

// Writes the master role into the node's configuration, or writes it back on cancel.
// Writes go one after the other through the node's configuration tool; the first write
// that the tool does not confirm stops the stage (code 24), and a network name that
// could name another file (a path separator or "..") is refused before any write.
class ZyrUpdateConfigStage : public ZyrAbstractMasterNodeCommand {
    Q_OBJECT
public:
    static constexpr int kWriteFailedCode = 24;

    explicit ZyrUpdateConfigStage(QObject* parent = nullptr);
    // The node written to (default: the local node).
    void setNode(ZyrNodeFiles node) { ZYR_ASSERT_MAIN_THREAD(); m_node = std::move(node); }

    void updateConfigForRegistration(const QMap<QString, QVariant>& info);
    void updateConfigForCancel(const QMap<QString, QVariant>& info,
                               const QMap<QString, QMap<QString, QVariant>>& masterNodes);

    // A network name usable as a configuration name: no path separator, no "..".
    static bool isSafeConfigName(const QString& name);

private:
    struct Write {
        QString config, group, key, value;
    };
    void runWrites(const QString& network, const QList<Write>& writes);

    ZyrNodeFiles m_node;
};

// Gets the local node running and working: waits for it to start by itself (20 s), else
// asks the node wrapper to start it and waits a second, bounded period (300 s); it
// completes as soon as the wrapper reports the node running and the modules controller
// reports it working, whichever report comes first. Once the node runs, the wait for it to
// work is bounded by the second wait's length too.
// Codes: 23 no modules controller, 14 no application / node wrapper, 22 the second wait
// or the wait for a running node to work expired.
class ZyrNodeStartStage : public ZyrAbstractMasterNodeCommand {
    Q_OBJECT
public:
    static constexpr int kInitialWaitMs = 20000;
    static constexpr int kSecondWaitMs = 300000;

    explicit ZyrNodeStartStage(QObject* parent = nullptr);
    ~ZyrNodeStartStage() override;

    void setAccess(ZyrMasterNodeStageAccess access) { ZYR_ASSERT_MAIN_THREAD(); m_access = std::move(access); }
    // Wait lengths (tests); the stop text follows the second one.
    void setWaitMs(int initialMs, int secondMs)
    {
        ZYR_ASSERT_MAIN_THREAD();
        m_initialWaitMs = initialMs;
        m_secondWaitMs = secondMs;
    }

    void startNodeAndWait(QObject* modulesCtrl);
    void cencelRegistration() override;

private slots:
    void onNodeRunningStatusChanged();
    void onNodeWorkingChanged();
    void onInitialWaitExpired();
    void onSecondWaitExpired();
    void onWorkingWaitExpired();

private:
    void onNodeRunning();
    void completeStage();
    void startInitialWaitTimer();
    void startSecondWaitTimer();
    void startWait(QTimer*& slot, int ms, void (ZyrNodeStartStage::*expired)());
    void cleanupTimersAndConnections();
    void releaseTimers();
    bool nodeRunning() const;
    bool nodeWorking() const;

    QPointer<QObject> m_modulesCtrl;
    QPointer<QObject> m_nodeWrapper;
    QTimer* m_initialWaitTimer = nullptr;
    QTimer* m_secondWaitTimer = nullptr;
    QTimer* m_workingWaitTimer = nullptr;
    bool m_completed = false;
    int m_initialWaitMs = kInitialWaitMs;
    int m_secondWaitMs = kSecondWaitMs;
    ZyrMasterNodeStageAccess m_access;
};

// Asks for a network's validator key list ("ZyrGetListKeysCommand", system session) and
// looks for the entry of one node address; answers through the three virtual operations.
class ZyrStakeListCommand : public ZyrAbstractMasterNodeCommand {
    Q_OBJECT
public:
    static constexpr int kErrorCode = 14;

    explicit ZyrStakeListCommand(QObject* parent = nullptr);
    void setAccess(ZyrMasterNodeStageAccess access) { ZYR_ASSERT_MAIN_THREAD(); m_access = std::move(access); }

    void getListKeys(const QString& network, const QString& nodeAddress);

signals:
    void response(const QJsonObject& entry);
    void error(int code, const QString& text);

protected slots:
    virtual void nodeFound(const QJsonObject& entry);
    virtual void errorReceived(int code, const QString& text);
    virtual void nodeNotFound();

protected:
    void respondListKeys(const QVariant& reply);

    QString m_network;
    QString m_nodeAddress;
    ZyrMasterNodeStageAccess m_access;
};

// Waits until the network's key list shows the node ("nodeAddress") with the node's
// certificate hash ("certHash"): asks at once and then every 30 s; an error of the key
// list goes to the owner and polling goes on until the owner cancels. The wait is bounded:
// a node not listed within kWaitMs stops it with kTimeoutCode, which the screen offers to
// retry or cancel.
class ZyrWaitingPermission : public ZyrStakeListCommand {
    Q_OBJECT
public:
    static constexpr int kPollMs = 30000;
    static constexpr int kWaitMs = 30 * 60 * 1000;
    static constexpr int kTimeoutCode = 30;

    explicit ZyrWaitingPermission(QObject* parent = nullptr);
    ~ZyrWaitingPermission() override;

    void setPollMs(int ms) { ZYR_ASSERT_MAIN_THREAD(); m_pollMs = ms; }
    // The longest wait for the listing (kWaitMs unless changed; tests).
    void setWaitMs(int ms) { ZYR_ASSERT_MAIN_THREAD(); m_waitMs = ms; }
    void startWaitingPermission(const QMap<QString, QVariant>& info);
    bool isPolling() const;
    void cencelRegistration() override;

protected slots:
    void nodeFound(const QJsonObject& entry) override;
    void errorReceived(int code, const QString& text) override;

private slots:
    void getListKeysRequest();

private:
    void onWaitExpired();

    QTimer* m_pollTimer = nullptr;
    QTimer* m_waitTimer = nullptr;
    int m_pollMs = kPollMs;
    int m_waitMs = kWaitMs;
};
