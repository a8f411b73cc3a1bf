// The master-node screen's per-network collectors. Each walks a list of master-node records
// one network at a time, sends one node query per network, keeps what it found under the
// network's name and ends with processingFinished(). The owner reads the results map after
// that and merges each entry into its record.
//
// Every query is guarded by a time-out (30 s unless changed): a lost reply gives the
// collector's failure code and the walk moves on; a reply that comes later, or that belongs
// to an earlier walk of the same collector, is dropped. Replies over 16 MiB are refused with
// the collector's "empty result" code.
//
// The reply readers are plain functions over the reply's bytes, so they can be tested and
// fuzzed without a node. Main thread only.
#pragma once

#include "app/ui/master_node/zyr_master_node_stages.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/master_node/zyr_master_node_collector_replies.h"
#include "app/ui/master_node/zyr_master_node_item.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <functional>

class QTimer;

// How a collector reaches the node. runCommand sends one command in the system session and
// calls onReply once with the answer object ({"result": ...}, or {"error": ..., "errorCode":
// code} for a failure or a dispatcher refusal), only while `receiver` exists.
struct ZyrCollectorAccess {
    using Reply = std::function<void(const ZyrJsonObject& answer)>;
    std::function<void(const QString& command, const QVariantMap& params, QObject* receiver, Reply onReply)>
        runCommand;
    std::function<QString()> nodeUrl;

    // Through the command client and the node mode's URL.
    static ZyrCollectorAccess defaults();
};

// The walk shared by the seven collectors.
class ZyrNetworkCollector : public ZyrAbstractMasterNodeCommand {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 30000;

    explicit ZyrNetworkCollector(QObject* parent = nullptr);
    ~ZyrNetworkCollector() override;

    void setAccess(ZyrCollectorAccess access) { ZYR_ASSERT_MAIN_THREAD(); m_access = std::move(access); }
    void setTimeoutMs(int ms) { ZYR_ASSERT_MAIN_THREAD(); m_timeoutMs = ms; }

    // Starts a walk over `list` (restarting a running one: replies of the earlier walk are dropped).
    void processNetworksInfo(const QList<ZyrMasterNodeItem>& list);

    const QMap<QString, QVariantMap>& results() const { ZYR_ASSERT_MAIN_THREAD(); return m_results; }
    bool isFinished() const { ZYR_ASSERT_MAIN_THREAD(); return m_isFinished; }
    int currentIndex() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentIndex; }

signals:
    void processingFinished();

protected:
    struct Query {
        QString command;
        QVariantMap params;
    };

    // The class name used in log lines ("[ZyrNodeIPInfo]").
    virtual QString logName() const = 0;
    // Whether a record takes part in the walk at all (filtered when the walk starts).
    virtual bool takesPart(const ZyrMasterNodeItem&) const { return true; }
    // The info line when the filter left nothing ("No networks with address found").
    virtual QString noneLeftLine() const { return QString(); }
    // Whether a record is passed over when its turn comes (counted in the progress).
    virtual bool skipWhenReached(const ZyrMasterNodeItem&) const { return false; }
    virtual Query queryFor(const ZyrMasterNodeItem& record) = 0;
    virtual ZyrCollectorOutcome read(const ZyrJsonObject& reply) const = 0;
    // The code and text of a reply too large to read, and of a query without a reply.
    virtual int emptyCode() const = 0;
    virtual QString emptyText() const = 0;
    virtual int timeoutCode() const { return emptyCode(); }
    virtual QString timeoutText() const = 0;

    // Per-outcome hooks; the walk itself moves on after each.
    virtual void onFound(const QVariantMap& entry);
    virtual void onNotFound();
    virtual void onError(int code, const QString& text);

    const ZyrMasterNodeItem& current() const { return m_networks.at(m_currentIndex); }
    QString m_network;  // the network of the query last sent
    QMap<QString, QVariantMap> m_results;

private:
    void processNext();
    void handleReply(quint64 generation, const ZyrJsonObject& reply);
    void handleTimeout();
    void advance();
    void finish();

    ZyrCollectorAccess m_access;
    QList<ZyrMasterNodeItem> m_networks;
    int m_currentIndex = 0;
    bool m_isFinished = true;
    quint64 m_generation = 0;  // one per query: a reply of another query is not ours
    bool m_waiting = false;
    QTimer* m_timer = nullptr;
    int m_timeoutMs = kDefaultTimeoutMs;
};

// The node's IP address and port per network (records with a node address).
class ZyrNodeIPInfo : public ZyrNetworkCollector {
    Q_OBJECT
public:
    using ZyrNetworkCollector::ZyrNetworkCollector;
    const QMap<QString, QVariantMap>& nodeIpResults() const { ZYR_ASSERT_MAIN_THREAD(); return m_results; }
signals:
    void nodeIPReceived(const QJsonObject& nodeInfo);
    void nodeIPError(int errorNumber, const QString& message);

protected:
    QString logName() const override { return QStringLiteral("ZyrNodeIPInfo"); }
    bool takesPart(const ZyrMasterNodeItem& r) const override { return !r.nodeAddress.isEmpty(); }
    QString noneLeftLine() const override { return QStringLiteral("No networks with address found"); }
    Query queryFor(const ZyrMasterNodeItem& record) override;
    ZyrCollectorOutcome read(const ZyrJsonObject& reply) const override;
    int emptyCode() const override { return 201; }
    QString emptyText() const override;
    QString timeoutText() const override { return QStringLiteral("[respondNodeIP] Request timeout"); }
    void onFound(const QVariantMap& entry) override;
    void onError(int code, const QString& text) override;

private:
    QString m_nodeAddress;
};

// The node's validator key per network (every record given).
class ZyrStakeListInfo : public ZyrNetworkCollector {
    Q_OBJECT
public:
    using ZyrNetworkCollector::ZyrNetworkCollector;
    const QMap<QString, QVariantMap>& stakeListResults() const { ZYR_ASSERT_MAIN_THREAD(); return m_results; }
signals:
    void nodeInfoReceived(const QJsonObject& nodeInfo);
    void nodeInfoError(int errorNumber, const QString& message);  // declared for the owner; a failed network is only logged

protected:
    QString logName() const override { return QStringLiteral("ZyrStakeListInfo"); }
    Query queryFor(const ZyrMasterNodeItem& record) override;
    ZyrCollectorOutcome read(const ZyrJsonObject& reply) const override;
    int emptyCode() const override { return 14; }
    QString emptyText() const override;
    QString timeoutText() const override { return QStringLiteral("[respondListKeys] Request timeout"); }

private:
    QString m_nodeAddress;
};

// The node's check of the stake order per network (records with a stake transaction hash).
class ZyrSrvStakeCheckInfo : public ZyrNetworkCollector {
    Q_OBJECT
public:
    using ZyrNetworkCollector::ZyrNetworkCollector;
    const QMap<QString, QVariantMap>& srvStakeCheckResults() const { ZYR_ASSERT_MAIN_THREAD(); return m_results; }
signals:
    void srvStakeCheckReceived(const QVariantMap& srvStakeData);
    void srvStakeCheckError(int errorNumber, const QString& message);

protected:
    QString logName() const override { return QStringLiteral("ZyrSrvStakeCheckInfo"); }
    bool takesPart(const ZyrMasterNodeItem& r) const override { return !r.txHash.isEmpty(); }
    QString noneLeftLine() const override { return QStringLiteral("No networks with txHash found"); }
    Query queryFor(const ZyrMasterNodeItem& record) override;
    ZyrCollectorOutcome read(const ZyrJsonObject& reply) const override;
    int emptyCode() const override { return 104; }
    QString emptyText() const override { return QStringLiteral("No result field in response"); }
    int timeoutCode() const override { return 105; }
    QString timeoutText() const override { return QStringLiteral("Request timeout"); }
    void onFound(const QVariantMap& entry) override;
    void onError(int code, const QString& text) override;
};

// The stake transaction's history per network (records with a stake transaction hash).
class ZyrTxHistoryInfo : public ZyrNetworkCollector {
    Q_OBJECT
public:
    using ZyrNetworkCollector::ZyrNetworkCollector;
    const QMap<QString, QVariantMap>& txHistoryResults() const { ZYR_ASSERT_MAIN_THREAD(); return m_results; }
signals:
    void txHistoryReceived(const QJsonObject& txHistory);
    void txHistoryError(int errorNumber, const QString& message);

protected:
    QString logName() const override { return QStringLiteral("ZyrTxHistoryInfo"); }
    bool takesPart(const ZyrMasterNodeItem& r) const override { return !r.txHash.isEmpty(); }
    QString noneLeftLine() const override { return QStringLiteral("No networks with txHash found"); }
    Query queryFor(const ZyrMasterNodeItem& record) override;
    ZyrCollectorOutcome read(const ZyrJsonObject& reply) const override;
    int emptyCode() const override { return 101; }
    QString emptyText() const override;
    QString timeoutText() const override { return QStringLiteral("[respondTxHistory] Request timeout"); }
    void onFound(const QVariantMap& entry) override;
    void onError(int code, const QString& text) override;
};

// The chain's block count per network (every record given).
class ZyrBlockCountListInfo : public ZyrNetworkCollector {
    Q_OBJECT
public:
    using ZyrNetworkCollector::ZyrNetworkCollector;
    const QMap<QString, QVariantMap>& blockCountResults() const { ZYR_ASSERT_MAIN_THREAD(); return m_results; }
signals:
    void blockCountInfoReceived(const QJsonObject& blockCountInfo);
    void blockCountInfoError(int errorNumber, const QString& message);  // declared for the owner; errors are only logged

protected:
    QString logName() const override { return QStringLiteral("ZyrBlockCountListInfo"); }
    Query queryFor(const ZyrMasterNodeItem& record) override;
    ZyrCollectorOutcome read(const ZyrJsonObject& reply) const override;
    int emptyCode() const override { return 14; }
    QString emptyText() const override;
    QString timeoutText() const override { return QStringLiteral("[respondBlockCount] Request timeout"); }
};

// The blocks signed by the node's key per network (records without a key hash are skipped
// when their turn comes).
class ZyrBlockListSignedListInfo : public ZyrNetworkCollector {
    Q_OBJECT
public:
    using ZyrNetworkCollector::ZyrNetworkCollector;
    void startCheckingBlockListSigned(const QList<ZyrMasterNodeItem>& list) { ZYR_ASSERT_MAIN_THREAD(); processNetworksInfo(list); }
    const QMap<QString, QVariantMap>& blockListSignedResults() const { ZYR_ASSERT_MAIN_THREAD(); return m_results; }
signals:
    void blockListSignedInfoReceived(const QJsonObject& blockListSignedInfo);
    void blockListSignedInfoError(int errorNumber, const QString& message);

protected:
    QString logName() const override { return QStringLiteral("ZyrBlockListSignedListInfo"); }
    bool skipWhenReached(const ZyrMasterNodeItem& r) const override { return r.pKeyHash.isEmpty(); }
    Query queryFor(const ZyrMasterNodeItem& record) override;
    ZyrCollectorOutcome read(const ZyrJsonObject& reply) const override;
    int emptyCode() const override { return 14; }
    QString emptyText() const override;
    QString timeoutText() const override { return QStringLiteral("[respondBlockListSigned] Request timeout"); }
    void onError(int code, const QString& text) override;
};

// The node's validator rewards per network (every record given).
class ZyrSrvStakeRewardInfo : public ZyrNetworkCollector {
    Q_OBJECT
public:
    using ZyrNetworkCollector::ZyrNetworkCollector;
    const QMap<QString, QVariantMap>& rewardResults() const { ZYR_ASSERT_MAIN_THREAD(); return m_results; }
signals:
    void rewardInfoReceived(const QJsonObject& rewardInfo);
    void rewardInfoError(int errorNumber, const QString& message);  // declared for the owner; errors are only logged

protected:
    QString logName() const override { return QStringLiteral("ZyrSrvStakeRewardInfo"); }
    Query queryFor(const ZyrMasterNodeItem& record) override;
    ZyrCollectorOutcome read(const ZyrJsonObject& reply) const override;
    int emptyCode() const override { return 14; }
    QString emptyText() const override;
    QString timeoutText() const override { return QStringLiteral("[respondReward] Request timeout"); }
    void onNotFound() override;

private:
    QString m_nodeAddress;
};

// Refreshes saved master-node data from the validator key lists: per network (in the key
// order of the data) asks for the key of the saved node address and reports changed stake
// values through the base's updateData callback, then saveData once per changed network;
// ends with finished().
class ZyrUpdateStakeData : public ZyrAbstractMasterNodeCommand {
    Q_OBJECT
public:
    explicit ZyrUpdateStakeData(QObject* parent = nullptr);
    ~ZyrUpdateStakeData() override;
    void setAccess(ZyrCollectorAccess access) { ZYR_ASSERT_MAIN_THREAD(); m_access = std::move(access); }
    void setTimeoutMs(int ms) { ZYR_ASSERT_MAIN_THREAD(); m_timeoutMs = ms; }

    void tryUpdateStakeData(const QMap<QString, QVariantMap>& data);

private:
    void dataUpdate();
    void handleReply(quint64 generation, const ZyrJsonObject& reply);
    void applyKey(const QVariantMap& key);

    ZyrCollectorAccess m_access;
    QStringList m_processedNetworks;
    QMap<QString, QVariantMap> m_masterNodeData;
    quint64 m_generation = 0;
    QTimer* m_timer = nullptr;
    int m_timeoutMs = ZyrNetworkCollector::kDefaultTimeoutMs;
};
