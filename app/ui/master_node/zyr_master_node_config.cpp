// The node's master-node configuration values and the wallet refresh; see
// zyr_master_node_config.h.
#include "app/ui/master_node/zyr_master_node_config.h"

#include "app/core/zyr_thread_checks.h"
#include "app/ui/master_node/zyr_master_node_keys.h"
#include "app/ui/master_node/zyr_master_node_launch_stages.h"
#include "app/ui/master_node/zyr_stake_stages.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QThreadPool>

QString ZyrGetConfigData::getConfigValue(const QString& file, const QString& section, const QString& key,
                                         const ZyrNodeFiles& node)
{
    return QString::fromStdString(node.value(file.toStdString(), section.toStdString(), key.toStdString()));
}

QMap<QString, QVariant> ZyrGetConfigData::getMasterNodeData(const QString& network,
                                                            const ZyrNodeFiles& node)
{
    struct Item {
        const QString& resultKey;
        const char* section;
        const char* key;
    };
    const Item items[] = {{MasterNode::REWARD_WALLET_ADDRESS_KEY, "tessal", "fee_addr"},
                          {MasterNode::CERT_NAME_KEY, "tessal", "blocks-sign-cert"},
                          {MasterNode::NODE_ROLE_KEY, "general", "node-role"}};
    // The network names the configuration file: one that could name another file reads nothing.
    const bool readable = !network.isEmpty() && ZyrUpdateConfigStage::isSafeConfigName(network);
    if (!readable)
        qWarning() << "[ZyrGetConfigData] Refused network name" << network;
    QMap<QString, QVariant> result;
    for (const Item& item : items)
        result.insert(item.resultKey, readable ? getConfigValue(network, QLatin1String(item.section),
                                                                QLatin1String(item.key), node)
                                               : QString());
    return result;
}

void ZyrGetConfigData::readOnPool(ZyrNodeFiles node, const QStringList& networks, QObject* receiver,
                                  std::function<void(QMap<QString, QVariantMap>)> done)
{
    QPointer<QObject> guarded(receiver);
    QThreadPool::globalInstance()->start([node = std::move(node), networks, guarded, done = std::move(done)] {
        QMap<QString, QVariantMap> values;
        for (const QString& network : networks)
            values.insert(network, getMasterNodeData(network, node));
        // The receiver is checked on the main thread, where it lives and may be destroyed.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guarded, done, values] {
                if (guarded)
                    done(values);
            },
            Qt::QueuedConnection);
    });
}

ZyrWalletUpdateInfo::ZyrWalletUpdateInfo(std::shared_ptr<ZyrWalletRefreshPort> port, ZyrStageClock* clock)
    : m_port(std::move(port)), m_clock(clock ? clock : ZyrStageClock::system())
{
    qInfo() << "[ZyrWalletUpdateInfo] Constructor called";
}

ZyrWalletUpdateInfo::~ZyrWalletUpdateInfo()
{
    QObject::disconnect(m_connection);
    qInfo() << "[ZyrWalletUpdateInfo] Destructor called";
}

void ZyrWalletUpdateInfo::startWalletUpdate()
{
    ZYR_ASSERT_MAIN_THREAD();
    qInfo() << "[ZyrWalletUpdateInfo] Starting wallet update process";
    const ZyrWalletRefreshPort::Reach reach =
        m_port ? m_port->reach() : ZyrWalletRefreshPort::Reach::NoServiceController;
    if (reach == ZyrWalletRefreshPort::Reach::NoServiceController) {
        qWarning() << "[ZyrWalletUpdateInfo] Service controller is null";
        return;
    }
    if (reach == ZyrWalletRefreshPort::Reach::NoWalletsManager) {
        qWarning() << "[ZyrWalletUpdateInfo] Wallet manager is null";
        return;
    }
    // A restart drops what the earlier start still waits for.
    QObject::disconnect(m_connection);
    const quint64 run = beginRun();
    m_activeRun = run;
    // Connected before the refresh starts, so one that ends at once is still seen.
    m_connection = m_port->whenAllWalletsUpdated(this, [this, run] { onWalletUpdateFinished(run); });
    m_clock->callAfter(kTimeoutMs, this, [this, run] { onTimeout(run); });
    qInfo() << "[ZyrWalletUpdateInfo] Starting wallet update with 30 second timeout";
    m_port->updateAllWalletsInfo();
}

bool ZyrWalletUpdateInfo::endRun(quint64 run)
{
    // Whichever of the signal and the time-out comes first ends the run; the other is then stale.
    if (run == 0 || run != m_activeRun)
        return false;
    m_activeRun = 0;
    QObject::disconnect(m_connection);
    return true;
}

void ZyrWalletUpdateInfo::onWalletUpdateFinished(quint64 run)
{
    if (!endRun(run))
        return;
    qInfo() << "[ZyrWalletUpdateInfo] Wallet update finished successfully";
    emit processingFinished();
    qInfo() << "[ZyrWalletUpdateInfo] Processing finished";
}

void ZyrWalletUpdateInfo::onTimeout(quint64 run)
{
    if (!endRun(run))
        return;
    qWarning() << "[ZyrWalletUpdateInfo] Wallet update timeout after 30 seconds";
    emit walletUpdateError(kTimeoutCode, QStringLiteral("Wallet update timeout after 30 seconds"));
    finishProcessing();
}

void ZyrWalletUpdateInfo::finishProcessing()
{
    ZYR_ASSERT_MAIN_THREAD();
    emit processingFinished();
    qInfo() << "[ZyrWalletUpdateInfo] Processing finished";
}
