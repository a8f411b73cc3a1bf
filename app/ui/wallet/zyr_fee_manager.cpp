// Fee records and their polling; see zyr_fee_manager.h.
#include "app/ui/wallet/zyr_fee_manager.h"

#include "app/commands/network/register_network_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/wallet/zyr_data_hub.h"

#include <QDebug>
#include <QMetaObject>
#include <QTimer>

CommonWallet::FeeInfo& ZyrFeeManagerBase::getFee(const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_fees[network];
}

bool ZyrFeeManagerBase::isFeeNetEmpty(const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_fees.isEmpty())
        return true;
    const CommonWallet::FeeInfo& fee = getFee(network);
    return fee.networkFee.isEmpty() || fee.validatorFee.isEmpty();
}

void ZyrFeeManagerBase::clearAndUpdateFee()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_fees.clear();
    updateFee();
}

bool ZyrFeeManagerBase::requestFeeForNetwork(const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    return QMetaObject::invokeMethod(this, "requestFee", Qt::QueuedConnection, Q_ARG(QString, network));
}

void ZyrFeeManagerBase::refreshNetwork(const QString& network, std::function<void()> done)
{
    ZYR_ASSERT_MAIN_THREAD();
    Q_UNUSED(network);
    if (done)
        done();
}

void ZyrFeeManager::refreshNetwork(const QString& network, std::function<void()> done)
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrCommandClient::run(
        QString(ZyrCommandName::kGetFee), {{QStringLiteral("network"), network}}, this,
        [this, done = std::move(done)](const ZyrCommandResult& r) {
            if (r.ok && r.data.isObject() && !r.data.toObject().isEmpty())
                takeFeeObject(r.data.toObject());
            if (done)
                done();
        },
        ZyrCommandClient::Session::System);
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
    ZYR_ASSERT_MAIN_THREAD();
    updateFee();
}

int ZyrFeeManager::cycleTimerInterval() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_cycleTimer->isActive() ? m_cycleTimer->interval() : -1;
}

int ZyrFeeManager::replyTimerInterval() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_replyTimer->isActive() ? m_replyTimer->interval() : -1;
}

void ZyrFeeManager::updateFee()
{
    ZYR_ASSERT_MAIN_THREAD();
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
    ZYR_ASSERT_MAIN_THREAD();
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
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_pending)
        return;
    m_pending = false;

    // A text result is the command's failure ("Error"): it holds no networks.
    const ZyrJsonObject networks = result.toObject();
    if (networks.isEmpty()) {
        qDebug() << "[ZyrModuleWallet] The list of networks is empty";
        return;
    }
    m_replyTimer->stop();
    takeFeeObject(networks);
    updateFee();
}

void ZyrFeeManager::takeFeeObject(const ZyrJsonObject& networks)
{
    // A block's text members as they are; a member of another kind reads as empty.
    const auto textMap = [](const ZyrJsonValue& block) {
        QMap<QString, QString> out;
        if (!block.isObject())
            return out;
        const ZyrJsonObject members = block.toObject();
        for (const auto& [key, value] : members.members())
            out.insert(QString::fromStdString(key), value.isString() ? QString::fromStdString(value.toString()) : QString());
        return out;
    };
    for (const auto& [name, member] : networks.members()) {
        const QString network = QString::fromStdString(name);
        const ZyrJsonObject object = member.toObject();
        CommonWallet::FeeInfo fresh;
        if (object.contains("network_fee"))
            fresh.networkFee = textMap(object.value("network_fee"));
        else
            qDebug() << "[ZyrModuleWallet] There is no information on the network commission";
        if (object.contains("validator_fee"))
            fresh.validatorFee = textMap(object.value("validator_fee"));
        else
            qDebug() << "[ZyrModuleWallet] There is no information on the validator commission";
        const auto held = m_fees.constFind(network);
        if (held == m_fees.cend() ? (fresh.networkFee.isEmpty() && fresh.validatorFee.isEmpty()) : *held == fresh)
            continue;
        m_fees.insert(network, fresh);
        emit feeUpdated(network);
    }
}

void ZyrFeeManager::slotRcvFeeTimeout()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_pending = false;
    m_replyTimer->stop();
    m_current.clear();
    updateFee();
}

void ZyrFeeManager::onNodeConnectedChanged(bool connected)
{
    ZYR_ASSERT_MAIN_THREAD();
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
