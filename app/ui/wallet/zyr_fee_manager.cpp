// Fee records and their polling; see zyr_fee_manager.h.
#include "app/ui/wallet/zyr_fee_manager.h"

#include "app/commands/network/register_network_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/json/json_document.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_json_reading.h"
#include "app/ui/wallet/zyr_data_hub.h"

#include <QDebug>
#include <QMetaObject>
#include <QTimer>

CommonWallet::FeeInfo& ZyrFeeManagerBase::getFee(const QString& network)
{
    return m_fees[network];
}

bool ZyrFeeManagerBase::isFeeNetEmpty(const QString& network)
{
    if (m_fees.isEmpty())
        return true;
    const CommonWallet::FeeInfo& fee = getFee(network);
    return fee.networkFee.isEmpty() || fee.validatorFee.isEmpty();
}

void ZyrFeeManagerBase::clearAndUpdateFee()
{
    m_fees.clear();
    updateFee();
}

bool ZyrFeeManagerBase::requestFeeForNetwork(const QString& network)
{
    return QMetaObject::invokeMethod(this, "requestFee", Qt::QueuedConnection, Q_ARG(QString, network));
}

ZyrFeeManager::ZyrFeeManager(ZyrDataHub* hub)
    : ZyrFeeManagerBase(hub), m_cycleTimer(new QTimer(this)), m_replyTimer(new QTimer(this))
{
    ZYR_ASSERT_MAIN_THREAD();
    m_cycleTimer->setSingleShot(true);
    m_replyTimer->setSingleShot(true);
    connect(m_cycleTimer, &QTimer::timeout, this, &ZyrFeeManager::updateFee, Qt::QueuedConnection);
    connect(m_replyTimer, &QTimer::timeout, this, &ZyrFeeManager::slotRcvFeeTimeout, Qt::QueuedConnection);
    if (hub)
        connect(hub, &ZyrDataHub::isConnectedChanged, this, &ZyrFeeManager::onNodeConnectedChanged);
}

void ZyrFeeManager::initManager()
{
    updateFee();
}

int ZyrFeeManager::cycleTimerInterval() const
{
    return m_cycleTimer->isActive() ? m_cycleTimer->interval() : -1;
}

int ZyrFeeManager::replyTimerInterval() const
{
    return m_replyTimer->isActive() ? m_replyTimer->interval() : -1;
}

void ZyrFeeManager::updateFee()
{
    m_cycleTimer->stop();
    ZyrDataHub* hub = dataManager();
    if (!hub)
        return;
    if (!hub->isConnected()) {
        qDebug() << "[ZyrFeeManager] updateFee skipped — node disconnected";
        return;
    }
    const QStringList networks = hub->getNetworkList();
    if (networks.isEmpty()) {
        m_current.clear();
        m_cycleTimer->start(kEmptyListRetryMs);
        return;
    }
    const qsizetype at = m_current.isEmpty() ? -1 : networks.indexOf(m_current);
    if (at < 0) {
        m_current = networks.first();
    } else if (at == networks.size() - 1) {
        m_current.clear();
        m_cycleTimer->start(kCyclePauseMs);
        return;
    } else {
        m_current = networks.at(at + 1);
    }
    requestFee(m_current);
}

void ZyrFeeManager::requestFee(const QString& network)
{
    m_pending = true;
    ZyrCommandClient::run(
        QString(ZyrCommandName::kGetFee), {{QStringLiteral("network"), network}}, this,
        [this](const ZyrCommandResult& r) {
            // A refused or failed command counts as an empty answer: the reply timer then
            // restarts the walk.
            rcvFee(r.ok ? r.data : ZyrJsonValue());
        },
        ZyrCommandClient::Session::System);
    m_replyTimer->start(kReplyTimeoutMs);
}

void ZyrFeeManager::rcvFee(const ZyrJsonValue& result)
{
    if (!m_pending)
        return;
    m_pending = false;

    ZyrJsonObject networks = result.toObject();
    if (result.isString())  // a result carried as JSON text
        networks = ZyrJsonDocument::fromJson(result.toString()).object();
    if (networks.isEmpty()) {
        qDebug() << "[ZyrModuleWallet] The list of networks is empty";
        return;
    }
    m_replyTimer->stop();
    takeFeeObject(ZyrJsonReading::variantMap(networks));
    updateFee();
}

void ZyrFeeManager::takeFeeObject(const QVariantMap& networks)
{
    const auto textMap = [](const QVariant& block) {
        QMap<QString, QString> out;
        const QVariantMap map = block.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out.insert(it.key(), it.value().typeId() == QMetaType::QString ? it.value().toString() : QString());
        return out;
    };
    for (auto it = networks.cbegin(); it != networks.cend(); ++it) {
        const QVariantMap object = it.value().toMap();
        CommonWallet::FeeInfo fresh;
        if (object.contains(QStringLiteral("network_fee")))
            fresh.networkFee = textMap(object.value(QStringLiteral("network_fee")));
        else
            qDebug() << "[ZyrModuleWallet] There is no information on the network commission";
        if (object.contains(QStringLiteral("validator_fee")))
            fresh.validatorFee = textMap(object.value(QStringLiteral("validator_fee")));
        else
            qDebug() << "[ZyrModuleWallet] There is no information on the validator commission";
        const auto held = m_fees.constFind(it.key());
        if (held == m_fees.cend() ? (fresh.networkFee.isEmpty() && fresh.validatorFee.isEmpty()) : *held == fresh)
            continue;
        m_fees.insert(it.key(), fresh);
        emit feeUpdated(it.key());
    }
}

void ZyrFeeManager::slotRcvFeeTimeout()
{
    m_pending = false;
    m_replyTimer->stop();
    m_current.clear();
    updateFee();
}

void ZyrFeeManager::onNodeConnectedChanged(bool connected)
{
    if (connected) {
        qDebug() << "[ZyrFeeManager] Node connected — resuming fee updates";
        updateFee();
        return;
    }
    qDebug() << "[ZyrFeeManager] Node disconnected — stopping fee timers";
    m_cycleTimer->stop();
    m_replyTimer->stop();
    m_pending = false;
    m_current.clear();
}
