// The older front of the local command server, kept beside the Web3 protocols: its own
// server answers GET requests that carry a query after "/?" with a fixed set of replies,
// issues connection ids when the front end approves a connection, and keeps a node status
// text and a site block list. Nothing in the running application creates it. Main thread;
// the block list has its own lock.
#pragma once

#include "app/web3/zyr_web_server_controller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// Builds the {"status", "errorMsg", "data"} replies of the older front.
class ZyrCommandController : public QObject {
    Q_OBJECT
public:
    explicit ZyrCommandController(const QString& nodeStatus, QObject* parent = nullptr)
        : QObject(parent), m_nodeStatus(nodeStatus)
    {
    }
    QJsonDocument processingResult(const QString& status, const QString& errorMsg) const;
    QJsonDocument processingResult(const QString& status, const QString& errorMsg, const QString& data) const;
    QJsonDocument processingResult(const QString& status, const QString& errorMsg, const QJsonArray& data) const;
    QJsonDocument processingResult(const QString& status, const QString& errorMsg, const QJsonObject& data) const;
    void setNodeStatus(const QString& status) { m_nodeStatus = status; }
    QString nodeStatus() const { return m_nodeStatus; }

private:
    QString m_nodeStatus;
};

class ZyrWebControll : public QObject {
    Q_OBJECT
public:
    enum Commands {
        Connect, GetNetworks, GetWallets, GetDataWallet, SendTransaction, GetTransactions, TxCreateJson,
        GetLedgerTxHash, GetLedgerTxListAll, GetCertificates, CreateCertificate, StakeLockTake, StakeLockHold,
        GetMempoolList, GetMempoolTxHash, CondTxCreate, GetOrdersList, CreateOrder, GetNodeStatus, GetVersions,
        NodeAdd, GetNodeIP, NodeDump, NodeList, GetNodeNetState, GetFee, GetListKeys, GetNetId, GetServiceLimits,
        VotingCreate, VotingVote, VotingList, VotingDump, RemoveItemQueue, GetQueueHash, DexOrderPurchase,
        GetDexOrderList, GetDexPairs, GetDexPairRate, CreateOrderStaker, CreateOrderValidator, GetWalletOutputs,
        SrvStakeDelegate, SrvStakeInvalidate, TxSharedHold, TxSharedTake, TxSharedRefill, TxSharedSign,
        CondTxRefill, CondTxRemove, CondTxInfo, CondTxList, GetVpnServerList
    };
    Q_ENUM(Commands)

    explicit ZyrWebControll(QObject* parent = nullptr);
    // With other server bounds (another port, for tests).
    ZyrWebControll(const Web3::ZyrWebServerController::Limits& limits, QObject* parent);
    ~ZyrWebControll() override;

    // A fresh session token of the local server: "0x" and 64 upper-case hexadecimal digits.
    static QString getNewId();
    bool isBlocked(const QString& site) const;
    QStringList issuedIds() const { return m_ids; }
    QString nodeStatus() const { return m_nodeStatus; }
    Web3::ZyrWebServerController* server() const { return m_server; }
    ZyrCommandController* commandController() const { return m_commands; }

signals:
    void signalConnectRequest(QString site, int index);
    void web3ServerStartError(QString errorMessage);

public slots:
    void rcvAccept(bool accept, int index);
    void parseBlockList(const QString& str);
    void rcvFrontendConnectStatus(bool status);
    void rcvNodeStatus(const QVariant& status);
    void onWeb3ServerStartError(const QString& errorMessage);

protected slots:
    void clientRequest(const QString& req, int clientIndex);

private:
    void reply(const QJsonDocument& doc, const QString& method, int clientIndex);

    QString m_nodeStatus = QStringLiteral("Service Initialization");
    bool m_frontendConnected = false;
    QStringList m_ids;
    QStringList m_blockList;
    mutable QMutex m_blockListMutex;
    ZyrCommandController* m_commands = nullptr;
    Web3::ZyrWebServerController* m_server = nullptr;
};
