// Remote networks manager; see zyr_networks_manager_remote.h.
#include "app/ui/wallet/zyr_networks_manager_remote.h"

#include <algorithm>

#include "app/commands/network/register_network_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/json/common_helpers.h"
#include "app/node/vorteline_node_http_client.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/wallet/zyr_data_hub.h"

#include <QDebug>

using Zyr::vorteline_node::VortelineNodeHttpClient;

ZyrNetworksManagerRemote::ZyrNetworksManagerRemote(ZyrDataHub* hub) : ZyrNetworksManagerBase(hub)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_pollTimer.setParent(this);
    m_requestTimeoutTimer.setParent(this);
    connect(&m_pollTimer, &QTimer::timeout, this, &ZyrNetworksManagerRemote::requestNetworkList);
    connect(&m_requestTimeoutTimer, &QTimer::timeout, this, &ZyrNetworksManagerRemote::onRequestTimeout);
}

ZyrNetworksManagerRemote::~ZyrNetworksManagerRemote()
{
    m_pollTimer.stop();
    m_requestTimeoutTimer.stop();
}

void ZyrNetworksManagerRemote::startPolling()
{
    ZYR_ASSERT_MAIN_THREAD();
    qInfo() << "[ZyrNetworksManagerRemote] Starting network polling";
    requestNetworkList();
    m_pollTimer.start(kStartPollMs);
}

void ZyrNetworksManagerRemote::netListClearAndUpdate()
{
    ZYR_ASSERT_MAIN_THREAD();
    clearAndUpdateDataSlot();
}

void ZyrNetworksManagerRemote::clearAndUpdateDataSlot()
{
    qDebug() << "[ZyrNetworksManagerRemote] Clearing and updating data";
    m_online.clear();
    m_pollTimer.stop();
    m_requestTimeoutTimer.stop();
    netListClear();
    m_netLoadProgress.clear();
    m_retryCount = 0;
    m_requestInFlight = false;
    m_remoteConnected = false;  // so that the next good list reports the node reachable again
    requestNetworkList();
    m_pollTimer.start(kStartPollMs);
}

void ZyrNetworksManagerRemote::requestNetworkList()
{
    if (m_requestInFlight)
        return;
    m_requestInFlight = true;
    VortelineNodeHttpClient::clearAbortFlag();
    m_requestTimeoutTimer.start(kRequestTimeoutMs);
    const QString url = m_hub ? m_hub->nodeConfig().nodeUrl : QString();
    qDebug() << "[ZyrNetworksManagerRemote] Requesting network list from:" << url;
    ZyrCommandClient::run(QString(ZyrCommandName::kGetListNetworks), {{QStringLiteral("nodeUrl"), url}}, this,
                          [this](const ZyrCommandResult& r) { networkListRespond(r); },
                          ZyrCommandClient::Session::System);
}

void ZyrNetworksManagerRemote::networkListRespond(const ZyrCommandResult& reply)
{
    // Any answer ends the request, also a late one to a request already given up.
    m_requestTimeoutTimer.stop();
    m_requestInFlight = false;
    const ZyrNetworkStatus::NetworkListReply list = ZyrNetworkStatus::readNetworkListReply(reply.ok, reply.data);
    if (list.failed) {
        // A warning once per loss: while the node stays away its failures are debug lines only,
        // which the plain log leaves out.
        if (m_unreachableRounds == 0)
            qWarning() << "[ZyrNetworksManagerRemote] Error or empty response received";
        else
            qDebug() << "[ZyrNetworksManagerRemote] Error or empty response received, still unreachable";
        applyRetryRule();
        return;
    }
    if (list.names.isEmpty()) {
        qDebug() << "[ZyrNetworksManagerRemote] Empty network list received";
        if (!m_netList.isEmpty())
            netListClear();
        else
            m_pollTimer.start(kRetryMs);
        return;
    }
    m_retryCount = 0;
    if (m_unreachableRounds > 0)
        qInfo() << "[ZyrNetworksManagerRemote] The node answers again after" << m_unreachableRounds
                << "rounds of failed tries";
    m_unreachableRounds = 0;
    setRemoteConnected(true);
    qDebug() << "[ZyrNetworksManagerRemote] Network list received:" << list.names.size() << "networks";
    if (m_forceFullUpdate || !ZyrCommonMethods::isEqualStringList(m_netList, list.names)) {
        m_forceFullUpdate = false;
        QStringList removed = ZyrCommonMethods::getDifference(m_netList, list.names);
        removed.sort();  // a stable order for the listeners
        if (!removed.isEmpty())
            emit deleteNetworksSignal(removed);
        setNetList(list.names);
        for (const QString& name : list.names) {
            NetworkInfo placeholder;
            placeholder.networkName = name;
            emit updateNetworkInfoSignal(placeholder);
        }
    } else {
        m_forceFullUpdate = false;
    }
    m_pollTimer.start(kGoodPollMs);
    requestNetworskInfo();
}

void ZyrNetworksManagerRemote::onRequestTimeout()
{
    if (m_unreachableRounds == 0)
        qWarning() << "[ZyrNetworksManagerRemote] Request timeout - no response received";
    else
        qDebug() << "[ZyrNetworksManagerRemote] Request timeout, still unreachable";
    m_requestInFlight = false;
    applyRetryRule();
}

void ZyrNetworksManagerRemote::applyRetryRule()
{
    ++m_retryCount;
    if (m_retryCount < kMaxRetries) {
        qDebug() << "[ZyrNetworksManagerRemote] Retry" << m_retryCount << "of" << kMaxRetries;
        m_pollTimer.start(kRetryMs);
        return;
    }
    // A lasting loss is logged once; the node is asked less and less often until it answers.
    if (++m_unreachableRounds == 1)
        qWarning() << "[ZyrNetworksManagerRemote] Max retries reached \u2014 node unreachable";
    setRemoteConnected(false);
    m_retryCount = 0;
    const int doublings = std::min(m_unreachableRounds - 1, 8);
    m_pollTimer.start(std::min(kUnreachablePauseMs << doublings, kUnreachablePauseMaxMs));
}

void ZyrNetworksManagerRemote::requestNetworskInfo()
{
    ZyrCommandClient::run(QString(ZyrCommandName::kGetNetworksState),
                          {{QStringLiteral("network_list"), QVariant(m_netList)}}, this,
                          [this](const ZyrCommandResult& r) { networksStatesRespond(r); },
                          ZyrCommandClient::Session::System);
}

void ZyrNetworksManagerRemote::networksStatesRespond(const ZyrCommandResult& reply)
{
    // No error check: a failed answer holds no records, and the next good list asks again.
    const QList<NetworkInfo> records =
        ZyrNetworkStatus::readNetworkStatesReply(reply.ok ? reply.data : ZyrJsonValue(), m_online);
    for (const NetworkInfo& info : records) {
        emit updateNetworkInfoSignal(info);
        updateNetsInfo(info);
    }
}

void ZyrNetworksManagerRemote::setRemoteConnected(bool connected)
{
    if (connected == m_remoteConnected)
        return;
    m_remoteConnected = connected;
    qInfo() << "[ZyrNetworksManagerRemote] Connection state changed:" << (connected ? "CONNECTED" : "DISCONNECTED");
    if (!connected)
        m_forceFullUpdate = true;  // the networks screen empties its model on a loss
    emit isConnectedChanged(connected);
}
