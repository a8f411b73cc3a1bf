// What the history tests share: the node's transaction elements for the fake node's history
// mode, a wallet table with one wallet, and a queue runner that starts nothing.
#pragma once

#include "app/commands/framework/zyr_queue_command_runner.h"
#include "app/commands/framework/zyr_wallet_info_types.h"
#include "app/json/json_document.h"

#include "tests/fakenode/fakenode_client.h"

#include <QDateTime>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>

namespace HistoryTest {

// A node transaction element: a send of `coins` ZORB, made `secs` seconds after the epoch.
inline QJsonObject nodeTx(const QString& hash, qint64 secs, const QString& status = "ACCEPTED",
                          const QString& coins = "1.0")
{
    const QString created =
        QLocale::c().toString(QDateTime::fromSecsSinceEpoch(secs, Qt::UTC), "ddd, dd MMM yyyy hh:mm:ss +0000");
    const QJsonObject send{{"tx_type", "send"},
                           {"send_coins", coins},
                           {"token", "ZORB"},
                           {"destination_address", QString(64, 'B')}};
    return QJsonObject{{"hash", hash}, {"status", status}, {"tx_created", created},
                       {"atom_hash", "0xAT" + hash.mid(2)}, {"data", QJsonArray{send}}};
}

// `n` elements newest first, hashes 0x<prefix><i>, one hour apart from `newest` down.
inline QJsonArray nodeHistory(const QString& prefix, int n, qint64 newest = 1750000000)
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(nodeTx(QStringLiteral("0x%1%2").arg(prefix).arg(i, 3, 10, QLatin1Char('0')), newest - 3600 * i));
    return out;
}

inline CommonWallet::WalletInfo wallet(const QString& name, const QMap<QString, QString>& addressByNetwork,
                                       const QString& status = QString())
{
    CommonWallet::WalletInfo w;
    w.walletName = name;
    w.status = status;
    for (auto it = addressByNetwork.cbegin(); it != addressByNetwork.cend(); ++it) {
        CommonWallet::WalletNetworkInfo net;
        net.network = it.key();
        net.address = it.value();
        w.networks.insert(it.key(), net);
    }
    return w;
}

// A signed transaction handed to the fake node's mempool as the wallet's send hands it
// ("mempool_add", structured form): the hash the node answers, empty when it answered none.
inline QString mempoolAdd(ZyrFakeNode& node, const QJsonObject& txObj)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QString::fromStdString(node.url())));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QJsonObject body{{"method", "mempool_add"},
                           {"arguments", QJsonObject{{"chain", "main"}, {"net", "Dunmoor"}, {"tx_obj", txObj}}},
                           {"id", "1"},
                           {"version", "2"}};
    QNetworkReply* reply = manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(zyr_test::scaled_ms(10000), &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonArray result = QJsonDocument::fromJson(reply->readAll()).object().value("result").toArray();
    reply->deleteLater();
    return result.first().toObject().value("hash").toString();
}

class IdleRunner : public ZyrQueueCommandRunner {
public:
    void dispatch(const QString&, const QVariantMap&, CommandExecution::IExecutionSession*, Answer) override {}
    void run(const QString&, const ZyrJsonObject&, const CommandExecution::OperationContext&,
             CommandExecution::IExecutionSession*, Answer) override
    {
    }
};

// The queue's commands as the window's Send meets them, answered later on the main thread as
// the framework answers: the wallet's balance (100 ZORB), the composition handing the signed
// transfer (its recipient and amount, and a number of its own) to the fake node's mempool,
// whose answer names the hash, and every other command (the mempool checks) through the
// application's framework, to the fake node.
class SendRunner : public ZyrFrameworkQueueCommandRunner {
public:
    explicit SendRunner(ZyrFakeNode& node) : m_node(node) {}
    void dispatch(const QString& command, const QVariantMap& params, CommandExecution::IExecutionSession* session,
                  Answer answer) override
    {
        if (command != QLatin1String("ZyrGetWalletInfoCommand")) {
            ZyrFrameworkQueueCommandRunner::dispatch(command, params, session, std::move(answer));
            return;
        }
        const QString address = params.value("wallet_address").toString();
        QTimer::singleShot(0, [address, answer = std::move(answer)]() {
            const QJsonObject info{{"walletAddress", address},
                                   {"network", QJsonObject{{"tokens", QJsonArray{QJsonObject{
                                                                          {"tokenName", "ZORB"}, {"balance", "100.0"}}}}}}};
            answer(ZyrJsonDocument::fromJson(QJsonDocument(QJsonObject{{"result", info}}).toJson().toStdString()).root());
        });
    }
    void run(const QString&, const ZyrJsonObject& params, const CommandExecution::OperationContext&,
             CommandExecution::IExecutionSession*, Answer answer) override
    {
        const QJsonObject tx{{"to", QString::fromStdString(params.value("addr").toString())},
                             {"value", QString::fromStdString(params.value("amount").toString())},
                             {"number", ++m_sent}};
        QTimer::singleShot(0, [this, tx, answer = std::move(answer)]() {
            const QString hash = mempoolAdd(m_node, tx);
            const QJsonObject result{{"success", !hash.isEmpty()}, {"tx_hash", hash}};
            answer(ZyrJsonDocument::fromJson(QJsonDocument(QJsonObject{{"result", result}}).toJson().toStdString()).root());
        });
    }

private:
    ZyrFakeNode& m_node;
    int m_sent = 0;
};

// The log lines written while it lives (any thread), for a test that a line was written.
class CaughtLog {
public:
    CaughtLog()
    {
        {
            QMutexLocker lock(&mutex());
            lines().clear();
        }
        m_previous = qInstallMessageHandler(&CaughtLog::take);
    }
    ~CaughtLog() { qInstallMessageHandler(m_previous); }
    CaughtLog(const CaughtLog&) = delete;
    CaughtLog& operator=(const CaughtLog&) = delete;
    static bool has(const QString& part, const QString& also = QString())
    {
        QMutexLocker lock(&mutex());
        for (const QString& line : lines())
            if (line.contains(part) && line.contains(also))
                return true;
        return false;
    }

private:
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }
    static void take(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        QMutexLocker lock(&mutex());
        lines().append(text);
    }
    QtMessageHandler m_previous = nullptr;
};

}  // namespace HistoryTest
