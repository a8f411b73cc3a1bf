/*
 * Walks a list of networks one request at a time and turns each reply into a stored result, a
 * signal or an error. processNext sends the query a derived class describes, handleReply or
 * handleTimeout settles it, and advance moves on until finish emits processingFinished. A
 * generation counter ties replies to requests, so late ones fall away. A separate updater asks for
 * the key lists of saved nodes under the same scheme and passes changed stake values to its
 * callbacks. Both expect to run on the main thread.
 */
#include "app/ui/master_node/zyr_master_node_collectors.h"

#include "app/commands/node/register_node_commands.h"
#include "app/commands/staking/register_staking_commands.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace {

QString s_emptyText(const char* slot)
{
    return QStringLiteral("[%1] The result is empty in the response.").arg(QLatin1String(slot));
}

}  // namespace

// --- Access -----------------------------------------------------------------------------

ZyrCollectorAccess ZyrCollectorAccess::defaults()
{
    ZyrCollectorAccess access;
    access.runCommand = [](const QString& command, const QVariantMap& params, QObject* receiver,
                           ZyrCollectorAccess::Reply onReply) {
        // The readers take the answer object: a result, or an error with its code.
        ZyrCommandClient::run(
            command, params, receiver,
            [onReply = std::move(onReply)](const ZyrCommandResult& r) {
                ZyrJsonObject reply;
                if (r.ok) {
                    reply.insert("result", r.data);
                } else {
                    // The error data goes through when there is any, otherwise the message text
                    // stands in. The readers go by the "error" member and report codes of their
                    // own; they do not read "errorCode".
                    reply.insert("error", r.data.isNull() ? ZyrJsonValue(r.message.toStdString()) : r.data);
                    reply.insert("errorCode", ZyrJsonValue(r.errorCode));
                }
                onReply(reply);
            },
            ZyrCommandClient::Session::System);
    };
    // Kept as a function and called for each request, so a changed node URL reaches the next
    // query.
    access.nodeUrl = &ZyrNodeMode::getNodeUrl;
    return access;
}

// --- The walk ---------------------------------------------------------------------------

ZyrNetworkCollector::ZyrNetworkCollector(QObject* parent)
    : ZyrAbstractMasterNodeCommand(parent), m_access(ZyrCollectorAccess::defaults()), m_timer(new QTimer(this))
{
    ZYR_ASSERT_MAIN_THREAD();
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ZyrNetworkCollector::handleTimeout);
}

ZyrNetworkCollector::~ZyrNetworkCollector() = default;

void ZyrNetworkCollector::processNetworksInfo(const QList<ZyrMasterNodeItem>& list)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QString prefix = QStringLiteral("[%1] ").arg(logName());
    // A restart drops whatever the earlier walk still waits for.
    m_timer->stop();
    // Clearing the flag and raising the counter makes a reply to the earlier walk's request fail
    // the test in handleReply, even once the new walk is waiting.
    m_waiting = false;
    ++m_generation;
    if (list.isEmpty()) {
        qInfo().noquote() << prefix + QStringLiteral("Empty network info list provided");
        finish();
        return;
    }
    QList<ZyrMasterNodeItem> copies;
    for (const ZyrMasterNodeItem& record : list)
        if (takesPart(record))
            copies.append(record);
    if (copies.isEmpty()) {
        qInfo().noquote() << prefix + noneLeftLine();
        finish();
        return;
    }
    m_networks = copies;
    m_isFinished = false;
    m_currentIndex = 0;
    m_results.clear();
    qInfo().noquote() << prefix + QStringLiteral("Starting sequential processing of %1 networks").arg(m_networks.size());
    processNext();
}

void ZyrNetworkCollector::processNext()
{
    const QString prefix = QStringLiteral("[%1] ").arg(logName());
    // skipWhenReached is asked only when the walk gets to a record, unlike takesPart, which
    // filters the list before the start.
    while (m_currentIndex < m_networks.size() && skipWhenReached(current())) {
        qInfo().noquote() << prefix + QStringLiteral("Skipping network %1").arg(current().network);
        ++m_currentIndex;
    }
    if (m_currentIndex >= m_networks.size()) {
        qInfo().noquote() << prefix + QStringLiteral("Finished processing all %1 networks").arg(m_networks.size());
        finish();
        return;
    }
    const ZyrMasterNodeItem& record = current();
    qInfo().noquote() << prefix + QStringLiteral("Processing network %1/%2: %3")
                                      .arg(m_currentIndex + 1)
                                      .arg(m_networks.size())
                                      .arg(record.network);
    m_network = record.network;
    // queryFor may also store what read needs later, such as m_nodeAddress, so it runs before the
    // request goes out. The network and the node URL are added here for every command and replace
    // entries of the same name.
    Query query = queryFor(record);
    query.params.insert(QStringLiteral("network"), record.network);
    query.params.insert(QStringLiteral("nodeUrl"), m_access.nodeUrl ? m_access.nodeUrl() : QString());
    const quint64 generation = ++m_generation;
    m_waiting = true;
    // The timer starts before runCommand: an immediate answer stops it and may already begin the
    // next request, whose time-out a later start would reset.
    m_timer->start(m_timeoutMs);
    // A dispatcher refusal may answer before runCommand returns; everything is stored by now.
    QPointer<ZyrNetworkCollector> self(this);
    m_access.runCommand(query.command, query.params, this, [self, generation](const ZyrJsonObject& reply) {
        if (self)
            self->handleReply(generation, reply);
    });
}

void ZyrNetworkCollector::handleReply(quint64 generation, const ZyrJsonObject& reply)
{
    // Suppose a request goes out as generation 7. Its time-out raises the counter to 8 and the
    // next request takes 9, so a late reply stamped 7 is dropped. m_waiting covers a second reply
    // to a request already settled, while the counter still stands at the same value.
    if (generation != m_generation || !m_waiting) {
        qInfo().noquote() << QStringLiteral("[%1] A late reply was dropped").arg(logName());
        return;
    }
    const ZyrCollectorOutcome outcome = read(reply);
    if (outcome.kind == ZyrCollectorOutcome::Ignore) {
        // A reply naming another network: keep waiting; the time-out still moves the walk on.
        qDebug().noquote() << QStringLiteral("[MasterNode] [%1] reply of another network, current network: %2")
                                  .arg(logName(), m_network);
        return;
    }
    m_timer->stop();
    m_waiting = false;
    switch (outcome.kind) {
    case ZyrCollectorOutcome::Found:
        onFound(outcome.entry);
        break;
    case ZyrCollectorOutcome::NotFound:
        onNotFound();
        break;
    default:
        onError(outcome.code, outcome.text);
        break;
    }
    // An error or a missing entry does not end the walk; the next network is asked all the same.
    advance();
}

void ZyrNetworkCollector::handleTimeout()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    ++m_generation;  // the reply, should it still come, is no longer ours
    qWarning().noquote() << QStringLiteral("[%1] Request timeout for network: %2").arg(logName(), m_network);
    // A time-out is reported through onError like a reply error, so derived classes signal both
    // alike.
    onError(timeoutCode(), timeoutText());
    advance();
}

void ZyrNetworkCollector::advance()
{
    ++m_currentIndex;
    processNext();
}

void ZyrNetworkCollector::finish()
{
    // Set before the signal so that a slot reading the state sees the walk as over.
    m_isFinished = true;
    emit processingFinished();
}

void ZyrNetworkCollector::onFound(const QVariantMap& entry)
{
    qInfo().noquote() << QStringLiteral("[%1] Data found for network: %2").arg(logName(), m_network);
    // Keyed by network, so networks that were not found or failed have no entry in m_results.
    m_results.insert(m_network, entry);
}

void ZyrNetworkCollector::onNotFound()
{
    qInfo().noquote() << QStringLiteral("[%1] Nothing found for network: %2").arg(logName(), m_network);
}

void ZyrNetworkCollector::onError(int code, const QString& text)
{
    qWarning().noquote() << QStringLiteral("[%1] Error %2: %3 for network: %4").arg(logName()).arg(code).arg(text, m_network);
}

// --- Node IP ----------------------------------------------------------------------------

ZyrNetworkCollector::Query ZyrNodeIPInfo::queryFor(const ZyrMasterNodeItem& record)
{
    // Kept because read gets just the reply, and the IP stands under the node's address there.
    m_nodeAddress = record.nodeAddress;
    return {QString(ZyrCommandName::kGetNodeIP), {{QStringLiteral("addr"), record.nodeAddress}}};
}

ZyrCollectorOutcome ZyrNodeIPInfo::read(const ZyrJsonObject& reply) const
{
    return ZyrCollectorReplies::nodeIp(reply, m_nodeAddress);
}

QString ZyrNodeIPInfo::emptyText() const
{
    return s_emptyText("respondNodeIP");
}

void ZyrNodeIPInfo::onFound(const QVariantMap& entry)
{
    // The base call stores the entry first, so a slot connected to the signal finds it among the
    // results.
    ZyrNetworkCollector::onFound(entry);
    emit nodeIPReceived(QJsonObject::fromVariantMap(entry));
}

void ZyrNodeIPInfo::onError(int code, const QString& text)
{
    ZyrNetworkCollector::onError(code, text);
    emit nodeIPError(code, text);
}

// --- Stake keys -------------------------------------------------------------------------

ZyrNetworkCollector::Query ZyrStakeListInfo::queryFor(const ZyrMasterNodeItem& record)
{
    // The address only picks the key out of the list; the node is not told.
    m_nodeAddress = record.nodeAddress;
    return {QString(ZyrCommandName::kGetListKeys), {}};
}

ZyrCollectorOutcome ZyrStakeListInfo::read(const ZyrJsonObject& reply) const
{
    return ZyrCollectorReplies::listKeys(reply, m_network, m_nodeAddress);
}

QString ZyrStakeListInfo::emptyText() const
{
    return s_emptyText("respondListKeys");
}

// --- Stake check ------------------------------------------------------------------------

ZyrNetworkCollector::Query ZyrSrvStakeCheckInfo::queryFor(const ZyrMasterNodeItem& record)
{
    // The hash comes from the record copied when the walk began, so it must be in the list before
    // processNetworksInfo is called.
    return {QString(ZyrCommandName::kGetSrvStakeCheck), {{QStringLiteral("tx_hash"), record.txHash}}};
}

ZyrCollectorOutcome ZyrSrvStakeCheckInfo::read(const ZyrJsonObject& reply) const
{
    // This reader compares no network, so it does not return Ignore and the generation check alone
    // ties the reply to its request.
    return ZyrCollectorReplies::stakeCheck(reply);
}

void ZyrSrvStakeCheckInfo::onFound(const QVariantMap& entry)
{
    ZyrNetworkCollector::onFound(entry);
    emit srvStakeCheckReceived(entry);
}

void ZyrSrvStakeCheckInfo::onError(int code, const QString& text)
{
    ZyrNetworkCollector::onError(code, text);
    emit srvStakeCheckError(code, text);
}

// --- Transaction history ----------------------------------------------------------------

ZyrNetworkCollector::Query ZyrTxHistoryInfo::queryFor(const ZyrMasterNodeItem& record)
{
    return {QString(ZyrCommandName::kGetTxHistoryByTx), {{QStringLiteral("tx_hash"), record.txHash}}};
}

ZyrCollectorOutcome ZyrTxHistoryInfo::read(const ZyrJsonObject& reply) const
{
    return ZyrCollectorReplies::txHistory(reply);
}

QString ZyrTxHistoryInfo::emptyText() const
{
    return s_emptyText("respondTxHistory");
}

void ZyrTxHistoryInfo::onFound(const QVariantMap& entry)
{
    ZyrNetworkCollector::onFound(entry);
    emit txHistoryReceived(QJsonObject::fromVariantMap(entry));
}

void ZyrTxHistoryInfo::onError(int code, const QString& text)
{
    ZyrNetworkCollector::onError(code, text);
    emit txHistoryError(code, text);
}

// --- Block count ------------------------------------------------------------------------

ZyrNetworkCollector::Query ZyrBlockCountListInfo::queryFor(const ZyrMasterNodeItem&)
{
    return {QString(ZyrCommandName::kBlockCount), {}};
}

ZyrCollectorOutcome ZyrBlockCountListInfo::read(const ZyrJsonObject& reply) const
{
    return ZyrCollectorReplies::blockCount(reply, m_network);
}

QString ZyrBlockCountListInfo::emptyText() const
{
    return s_emptyText("respondBlockCount");
}

// --- Signed blocks ----------------------------------------------------------------------

ZyrNetworkCollector::Query ZyrBlockListSignedListInfo::queryFor(const ZyrMasterNodeItem& record)
{
    return {QString(ZyrCommandName::kBlockListSigned), {{QStringLiteral("pkey_hash"), record.pKeyHash}}};
}

ZyrCollectorOutcome ZyrBlockListSignedListInfo::read(const ZyrJsonObject& reply) const
{
    return ZyrCollectorReplies::signedBlocks(reply, m_network);
}

QString ZyrBlockListSignedListInfo::emptyText() const
{
    return s_emptyText("respondBlockListSigned");
}

void ZyrBlockListSignedListInfo::onError(int code, const QString& text)
{
    ZyrNetworkCollector::onError(code, text);
    emit blockListSignedInfoError(code, text);
}

// --- Rewards ----------------------------------------------------------------------------

ZyrNetworkCollector::Query ZyrSrvStakeRewardInfo::queryFor(const ZyrMasterNodeItem& record)
{
    // The reward reader compares the node as well as the network, so the address has to be kept.
    m_nodeAddress = record.nodeAddress;
    return {QString(ZyrCommandName::kGetReward), {{QStringLiteral("addr"), record.nodeAddress}}};
}

ZyrCollectorOutcome ZyrSrvStakeRewardInfo::read(const ZyrJsonObject& reply) const
{
    return ZyrCollectorReplies::reward(reply, m_network, m_nodeAddress);
}

QString ZyrSrvStakeRewardInfo::emptyText() const
{
    return QStringLiteral("[respondReward] The result is empty in the response.");
}

void ZyrSrvStakeRewardInfo::onNotFound()
{
    // Replaces the base version; a missing reward leaves just a log line, without a result or a
    // signal.
    qInfo().noquote() << QStringLiteral("[ZyrSrvStakeRewardInfo] Reward info not found for network %1").arg(m_network);
}

// --- Stake data refresh -----------------------------------------------------------------

namespace {

// Key member -> saved master-node value, in the order they are compared.
struct StakeField {
    const char* keyMember;
    // Null when there is one spelling; tried only if keyMember is missing.
    const char* alternateMember;
    const char* savedValue;
};
constexpr StakeField kStakeFields[] = {
    {"effective value", nullptr, "effectiveValue"},
    {"stake value", nullptr, "stakeValue"},
    {"related weight", nullptr, "relatedWeight"},
    // The key lists name it "tx_hash"; older nodes wrote "tx hash".
    {"tx_hash", "tx hash", "stakeHash"},
};

}  // namespace

ZyrUpdateStakeData::ZyrUpdateStakeData(QObject* parent)
    : ZyrAbstractMasterNodeCommand(parent), m_access(ZyrCollectorAccess::defaults()), m_timer(new QTimer(this))
{
    ZYR_ASSERT_MAIN_THREAD();
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Raising the counter disowns the reply still outstanding. The network stays in
        // m_processedNetworks, so it is not asked again and dataUpdate goes on to the next.
        ++m_generation;
        qWarning().noquote() << QStringLiteral("[ZyrUpdateStakeData] Request timeout");
        dataUpdate();
    });
}

ZyrUpdateStakeData::~ZyrUpdateStakeData() = default;

void ZyrUpdateStakeData::tryUpdateStakeData(const QMap<QString, QVariantMap>& data)
{
    ZYR_ASSERT_MAIN_THREAD();
    // m_processedNetworks is not reset here, so a second call on the same object asks just for
    // networks not yet asked.
    m_masterNodeData = data;
    dataUpdate();
}

void ZyrUpdateStakeData::dataUpdate()
{
    m_timer->stop();
    // Each call scans from the start and sends at most one request; QMap order makes the networks
    // go by name. With A and B, the first call asks for A, A's reply leads to B, and after B the
    // loop finds nothing left and finished is emitted.
    for (auto it = m_masterNodeData.cbegin(); it != m_masterNodeData.cend(); ++it) {
        if (m_processedNetworks.contains(it.key()))
            continue;
        const QString network = it.key();
        // Marked before sending, because handleReply takes the network from the end of this list
        // and the answer may come before runCommand returns.
        m_processedNetworks.append(network);
        const quint64 generation = ++m_generation;
        m_timer->start(m_timeoutMs);
        QPointer<ZyrUpdateStakeData> self(this);
        const QVariantMap params{{QStringLiteral("network"), network},
                                 {QStringLiteral("nodeUrl"), m_access.nodeUrl ? m_access.nodeUrl() : QString()}};
        m_access.runCommand(QString(ZyrCommandName::kGetListKeys), params, this,
                            [self, generation](const ZyrJsonObject& reply) {
                                if (self)
                                    self->handleReply(generation, reply);
                            });
        // The iterator is not used again after sending, as an immediate reply may already have run
        // dataUpdate from inside runCommand.
        return;
    }
    qDebug().noquote() << QStringLiteral("[ZyrUpdateStakeData] The data update has been completed.");
    emit finished();
}

void ZyrUpdateStakeData::handleReply(quint64 generation, const ZyrJsonObject& reply)
{
    if (generation != m_generation || m_processedNetworks.isEmpty())
        return;
    const QString network = m_processedNetworks.constLast();
    const QString nodeAddress = m_masterNodeData.value(network).value(QStringLiteral("nodeAddress")).toString();
    const ZyrCollectorOutcome outcome = ZyrCollectorReplies::listKeys(reply, network, nodeAddress);
    // The counter and the timer are untouched here, so the right reply can still be accepted
    // before the time-out.
    if (outcome.kind == ZyrCollectorOutcome::Ignore)
        return;
    // Raising the counter makes a repeated reply stale. A key not found or an error leaves the
    // saved values as they are and moves on.
    ++m_generation;
    if (outcome.kind == ZyrCollectorOutcome::Found)
        applyKey(outcome.entry);
    dataUpdate();
}

void ZyrUpdateStakeData::applyKey(const QVariantMap& key)
{
    const QString network = m_processedNetworks.constLast();
    const QVariantMap saved = m_masterNodeData.value(network);
    bool changed = false;
    for (const StakeField& field : kStakeFields) {
        QString member = QLatin1String(field.keyMember);
        if (!key.contains(member) && field.alternateMember)
            member = QLatin1String(field.alternateMember);
        // A member the key lacks leaves the saved value as it is rather than blanking it.
        if (!key.contains(member))
            continue;
        const QString value = key.value(member).toString();
        // The comparison is by text against the data given to tryUpdateStakeData, so "10" and
        // "10.0" count as different.
        if (value == saved.value(QLatin1String(field.savedValue)).toString())
            continue;
        if (updateData)
            updateData(network, QLatin1String(field.savedValue), value);
        changed = true;
    }
    // One save per network, after its fields: if "effectiveValue" goes from "10" to "12" and the
    // others are equal, updateData is called once and then saveData once. Either callback may be
    // left unset.
    if (changed && saveData)
        saveData();
}
