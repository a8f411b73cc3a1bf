// Remote networks manager; see zyr_networks_manager_remote.h.
#include "app/ui/wallet/zyr_networks_manager_remote.h"

#include "app/commands/network/register_network_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/json/common_helpers.h"
#include "app/node/vorteline_node_http_client.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/wallet/zyr_data_hub.h"

#include <QDebug>

#include <algorithm>
#include <climits>

using Zyr::vorteline_node::VortelineNodeHttpClient;

// Runs a request and answer cycle: the poll timer calls requestNetworkList, and its answer goes to
// networkListRespond. A good list is stored and announced if it changed, and the states of the
// stored networks are then asked for, announced and kept. A failed one goes to applyRetryRule,
// which counts it and sets the poll timer's interval. m_requestInFlight keeps list requests from
// overlapping, and m_requestSerial ties an answer to the request that is still wanted.
ZyrNetworksManagerRemote::ZyrNetworksManagerRemote(ZyrDataHub* hub) : ZyrNetworksManagerBase(hub)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The timers are members as well as children. As members they are destroyed before the QObject
    // base deletes its children, and a destroyed child leaves its parent's list, so neither is
    // deleted twice.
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
    (void)m_failing.cleared();  // another node: its failures are its own
    // Must be reset before the requestNetworkList call below, which returns at once while the flag
    // is set.
    m_requestInFlight = false;
    ++m_requestSerial;  // an answer of the node before is not this one's
    m_remoteConnected = false;  // so that the next good list reports the node reachable again
    requestNetworkList();
    m_pollTimer.start(kStartPollMs);
}

void ZyrNetworksManagerRemote::requestNetworkList()
{
    // A poll tick during a request does nothing: after startPolling, the tick at 10 s falls inside
    // the 15 s allowed for the first answer.
    if (m_requestInFlight)
        return;
    m_requestInFlight = true;
    VortelineNodeHttpClient::clearAbortFlag();
    m_requestTimeoutTimer.start(kRequestTimeoutMs);
    const QString url = m_hub ? m_hub->nodeConfig().nodeUrl : QString();
    if (!m_failing.lasting())
        qDebug() << "[ZyrNetworksManagerRemote] Requesting network list from:" << url;
    // The callback keeps its own copy of the number. If request 5 times out, the counter moves to
    // 6 and the next request takes 7, so a late answer to 5 matches nothing and is dropped.
    const quint64 serial = ++m_requestSerial;
    ZyrCommandClient::run(QString(ZyrCommandName::kGetListNetworks), {{QStringLiteral("nodeUrl"), url}}, this,
                          [this, serial](const ZyrCommandResult& r) {
                              if (serial == m_requestSerial)
                                  networkListRespond(r);
                          },
                          ZyrCommandClient::Session::System);
}

void ZyrNetworksManagerRemote::networkListRespond(const ZyrCommandResult& reply)
{
    // Stopped before the answer is judged, so that an answered request cannot also run into the
    // time limit.
    m_requestTimeoutTimer.stop();
    m_requestInFlight = false;
    const ZyrNetworkStatus::NetworkListReply list = ZyrNetworkStatus::readNetworkListReply(reply.ok, reply.data);
    if (list.failed) {
        applyRetryRule("error or empty response");
        return;
    }
    if (list.names.isEmpty()) {
        qDebug() << "[ZyrNetworksManagerRemote] Empty network list received";
        nodeAnswered();  // a node with no networks is still a node that answers
        // Emptying a stored list leaves the poll timer at the interval it had; the next empty
        // answer finds nothing stored and takes the 2000 ms branch.
        if (!m_netList.isEmpty())
            netListClear();
        else
            m_pollTimer.start(kRetryMs);
        return;
    }
    // Called before the list is compared, so isConnectedChanged(true) reaches the listeners ahead
    // of the placeholders sent below.
    nodeAnswered();
    qDebug() << "[ZyrNetworksManagerRemote] Network list received:" << list.names.size() << "networks";
    // The flag lets an unchanged list through after a loss: with A and B stored and A and B
    // received, both are still announced again, which refills a screen that emptied itself.
    if (m_forceFullUpdate || !ZyrCommonMethods::isEqualStringList(m_netList, list.names)) {
        m_forceFullUpdate = false;
        QStringList removed = ZyrCommonMethods::getDifference(m_netList, list.names);
        removed.sort();  // a stable order for the listeners
        if (!removed.isEmpty())
            emit deleteNetworksSignal(removed);
        setNetList(list.names);
        for (const QString& name : list.names) {
            // Carries the name alone and is not put into netsInfo, so an earlier record stays
            // there until the state answer overwrites it.
            NetworkInfo placeholder;
            placeholder.networkName = name;
            emit updateNetworkInfoSignal(placeholder);
        }
    } else {
        m_forceFullUpdate = false;
    }
    m_pollTimer.start(kGoodPollMs);
    // Has to follow setNetList, because the request sends m_netList, not the names as received.
    requestNetworskInfo();
}

// A valid list, empty or not: the failures in a row are over, and the node is reachable.
void ZyrNetworksManagerRemote::nodeAnswered()
{
    m_retryCount = 0;
    const zyr_lasting::tell ended = m_failing.cleared();
    if (ended)
        qInfo().noquote() << "[ZyrNetworksManagerRemote] The node gives its network list again after failing" +
                                 QString::fromStdString(ended.note());
    setRemoteConnected(true);
}

void ZyrNetworksManagerRemote::onRequestTimeout()
{
    m_requestInFlight = false;
    ++m_requestSerial;  // given up: its late answer counts no more
    applyRetryRule("no response within 15 s");
}

int ZyrNetworksManagerRemote::backoffMs(int failures)
{
    qint64 ms = kRetryMs;
    // Doubling ends at the cap, so a huge failure count neither overflows nor lengthens the loop.
    // One failure gives 2000, three give 8000, and five reach 32000, which the minimum cuts to
    // 30000.
    for (int i = 1; i < failures && ms < kBackoffCapMs; ++i)
        ms *= 2;
    return int(std::min<qint64>(ms, kBackoffCapMs));
}

void ZyrNetworksManagerRemote::applyRetryRule(const char* cause)
{
    // Holds at INT_MAX, since signed overflow is undefined.
    if (m_retryCount < INT_MAX)
        ++m_retryCount;
    const zyr_lasting::tell told = m_failing.occurred();
    if (told.kind == zyr_lasting::tell::began)
        qWarning().noquote() << QStringLiteral("[ZyrNetworksManagerRemote] The node gives no network list (%1); "
                                               "asking again after growing pauses of up to %2 s")
                                    .arg(QLatin1String(cause))
                                    .arg(kBackoffCapMs / 1000);
    else if (told.kind == zyr_lasting::tell::still)
        qWarning().noquote() << QStringLiteral("[ZyrNetworksManagerRemote] The node still gives no network list%1; last: %2")
                                    .arg(QString::fromStdString(told.note()), QLatin1String(cause));
    // Tested for equality, so the warning is written once in a row of failures and not again at
    // the fourth or later.
    if (m_retryCount == kMaxRetries) {
        qWarning() << "[ZyrNetworksManagerRemote]" << kMaxRetries << "failures in a row \u2014 node unreachable";
        setRemoteConnected(false);
    }
    m_pollTimer.start(backoffMs(m_retryCount));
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
