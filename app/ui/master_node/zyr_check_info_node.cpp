/*
 * Runs networks through a fixed sequence of asynchronous stages, with one current command object
 * at a time. A start call copies the networks into m_processingNetworks and loads the stage stack.
 * startNextCommand() then takes a stage, moves unfit networks to m_resultNetworks and creates the
 * command, whose finish signal merges its results and leads back to startNextCommand(). After the
 * stake-list stage a configuration read may come in between. m_currentCommand and m_run decide
 * which late answers still count, so both must be up to date before new work starts.
 */
#include "app/ui/master_node/zyr_check_info_node.h"

#include "app/core/zyr_thread_checks.h"
#include "app/ui/master_node/zyr_master_node_collectors.h"
#include "app/ui/wallet/zyr_wallets_manager_base.h"

#include <QDebug>
#include <QMetaEnum>
#include <QTimer>

#include <algorithm>

namespace {

constexpr auto kTag = "[ZyrCheckInfoNode]";

// The input of a collector: the fields of the extended record that the collectors read.
ZyrMasterNodeItem s_item(const ZyrExtendedNetworkInfo& n, bool addressOnly)
{
    ZyrMasterNodeItem item;
    item.network = n.networkName;
    item.nodeAddress = n.address;
    // The stake-list stage gets the name and address alone, even when the record already carries
    // hashes.
    if (!addressOnly) {
        item.txHash = n.txHash;
        item.pKeyHash = n.pKeyHash;
    }
    return item;
}

QList<ZyrMasterNodeItem> s_items(const QList<ZyrExtendedNetworkInfo>& networks, bool addressOnly = false)
{
    QList<ZyrMasterNodeItem> out;
    out.reserve(networks.size());
    for (const ZyrExtendedNetworkInfo& n : networks)
        out.append(s_item(n, addressOnly));
    return out;
}

// What a network must carry, besides its name, to take part in a stage.
const QString& s_needed(const ZyrExtendedNetworkInfo& n, ZyrCheckInfoNode::CommandType command)
{
    // A non-empty placeholder: the caller tests the returned text for emptiness, so the wallet
    // refresh accepts any network that has a name. It is static because the function returns a
    // reference.
    static const QString kNothingNeeded = QStringLiteral("-");
    switch (command) {
    case ZyrCheckInfoNode::StakeList:
    case ZyrCheckInfoNode::NodeIP:
    case ZyrCheckInfoNode::BlockCount:
    case ZyrCheckInfoNode::SrvStakeReward:
        return n.address;
    case ZyrCheckInfoNode::TxHistory:
    case ZyrCheckInfoNode::SrvStakeCheck:
        return n.txHash;
    case ZyrCheckInfoNode::BlockListSigned:
        return n.pKeyHash;
    case ZyrCheckInfoNode::WalletUpdate:
        break;
    }
    return kNothingNeeded;
}

// The wallet-refresh stage over the access's refresh function: a refresh reports once, to the
// stage's latest wait; without a function the refresh ends at once.
class s_FunctionRefreshPort : public ZyrWalletRefreshPort {
public:
    explicit s_FunctionRefreshPort(std::function<void(QObject*, std::function<void()>)> refresh)
        : m_refresh(std::move(refresh))
    {
    }
    Reach reach() const override { return Reach::Ready; }
    // Must be called before updateAllWalletsInfo(), which uses the context and callback stored
    // here. A later call replaces the pair, and the returned connection is empty because no signal
    // is involved.
    QMetaObject::Connection whenAllWalletsUpdated(QObject* context, std::function<void()> done) override
    {
        m_context = context;
        m_done = std::move(done);
        return {};
    }
    void updateAllWalletsInfo() override
    {
        // Local copies, so a wait registered while a refresh is under way does not change whom
        // that refresh reports to. The QPointer makes an answer that arrives after its receiver
        // was deleted do nothing.
        std::function<void()> done = m_done;
        QPointer<QObject> context = m_context;
        auto guarded = [context, done] {
            if (context && done)
                done();
        };
        if (!m_refresh) {
            qWarning().noquote() << "[ZyrWalletUpdateInfo] Wallet manager is null";
            guarded();
            return;
        }
        m_refresh(context, guarded);
    }

private:
    std::function<void(QObject*, std::function<void()>)> m_refresh;
    QPointer<QObject> m_context;
    std::function<void()> m_done;
};

}  // namespace

// --- Access -----------------------------------------------------------------------------

ZyrCheckInfoNodeAccess ZyrCheckInfoNodeAccess::forWallets(ZyrWalletsManagerBase* manager)
{
    ZyrCheckInfoNodeAccess access;
    // The lambdas may outlive the manager, so they hold it by QPointer: once it is gone, a refresh
    // calls done() at once and the wallet table is empty. prepareCollector stays unset here, which
    // createCommand() allows.
    QPointer<ZyrWalletsManagerBase> guarded(manager);
    access.refreshWallets = [guarded](QObject* receiver, std::function<void()> done) {
        zyrRefreshAllWallets(guarded.data(), receiver, std::move(done));
    };
    access.wallets = [guarded] {
        return guarded ? guarded->walletsInfo() : QMap<QString, CommonWallet::WalletInfo>();
    };
    access.readNodeConfig = [](const QStringList& networks, QObject* receiver,
                               std::function<void(QMap<QString, QVariantMap>)> done) {
        ZyrGetConfigData::readOnPool(ZyrNodeFiles::at("local"), networks, receiver, std::move(done));
    };
    return access;
}

// --- The checker ------------------------------------------------------------------------

const QMap<ZyrCheckInfoNode::StackType, QList<ZyrCheckInfoNode::CommandType>> ZyrCheckInfoNode::COMMAND_STACKS{
    {FullData, {StakeList, WalletUpdate, TxHistory, SrvStakeCheck, NodeIP, BlockCount, BlockListSigned, SrvStakeReward}},
    {Once, {StakeList, TxHistory, SrvStakeCheck, NodeIP, BlockCount, BlockListSigned, SrvStakeReward}},
};

ZyrCheckInfoNode::ZyrCheckInfoNode(ZyrCheckInfoNodeAccess access, QObject* parent)
    : ZyrAbstractMasterNodeCommand(parent), m_access(std::move(access))
{
    ZYR_ASSERT_MAIN_THREAD();
}

ZyrCheckInfoNode::~ZyrCheckInfoNode()
{
    deleteCurrentCommand();
}

// valueToKey() returns a null pointer for a number outside the enum and fromLatin1() turns that
// into a null string, so an unknown type gives an empty text.
QString ZyrCheckInfoNode::stackTypeToString(int stackType)
{
    return QString::fromLatin1(QMetaEnum::fromType<StackType>().valueToKey(stackType));
}

QString ZyrCheckInfoNode::commandTypeToString(int commandType)
{
    return QString::fromLatin1(QMetaEnum::fromType<CommandType>().valueToKey(commandType));
}

void ZyrCheckInfoNode::setUpdating(bool on)
{
    // Setting the same value again is silent, so a run started while another is going on raises no
    // second signal.
    if (m_isUpdating == on)
        return;
    m_isUpdating = on;
    emit isUpdatingChanged();
}

void ZyrCheckInfoNode::resetProgress()
{
    // Both counters are cleared before either signal goes out, so a slot does not see a new stage
    // beside an old total. The signals are sent even if both were 0 already.
    m_currentStage = 0;
    m_totalStages = 0;
    emit currentStageChanged();
    emit totalStagesChanged();
}

void ZyrCheckInfoNode::checkInfo(const QList<NetworkInfo>& networks, StackType stackType)
{
    ZYR_ASSERT_MAIN_THREAD();
    // An empty list starts no run: finished() is emitted inside this call, and the results of an
    // earlier run stay in place.
    if (networks.isEmpty()) {
        emit finished();
        return;
    }
    qInfo().noquote() << kTag << QStringLiteral("Starting check for %1 networks").arg(networks.size());
    startRun(networks, stackType);
}

// An empty address is not refused here. The first stage moves such a network to the results, the
// other stages are skipped for want of networks, and the run still ends with finished().
void ZyrCheckInfoNode::checkNodeInfo(const QString& network, const QString& address, StackType stackType)
{
    ZYR_ASSERT_MAIN_THREAD();
    NetworkInfo info;
    info.networkName = network;
    info.address = address;
    startRun({info}, stackType);
}

void ZyrCheckInfoNode::startRun(const QList<NetworkInfo>& networks, StackType stackType)
{
    // A collector of an earlier run may still report before it is deleted: not to this run.
    if (m_currentCommand)
        disconnect(m_currentCommand, nullptr, this, nullptr);
    // Invalidates a configuration read still pending from an earlier run: its callback compares
    // the number it captured with m_run and returns. Disconnecting the command does not cover that
    // read, because it answers through a callback.
    ++m_run;
    setUpdating(true);
    m_processingNetworks.clear();
    // resultNetworks() returns a reference to this list, so a caller that needs the old results
    // must copy them before the next start.
    m_resultNetworks.clear();
    for (const NetworkInfo& n : networks)
        m_processingNetworks.append(ZyrExtendedNetworkInfo(n));
    initializeCommandStack(stackType);
}

void ZyrCheckInfoNode::initializeCommandStack(int stackType)
{
    const auto it = COMMAND_STACKS.constFind(static_cast<StackType>(stackType));
    // The type arrives as an int, so it may be missing from the table. The run then ends with an
    // empty result list, since startRun() has just cleared it.
    if (it == COMMAND_STACKS.constEnd()) {
        qWarning().noquote() << kTag << QStringLiteral("Unknown stack type: %1").arg(stackType);
        setUpdating(false);
        resetProgress();
        emit finished();
        return;
    }
    m_commandStack = *it;
    // Reversed so that takeLast() hands out the stages in table order. m_commandStack is a copy,
    // so COMMAND_STACKS keeps its own order.
    std::reverse(m_commandStack.begin(), m_commandStack.end());
    m_currentStage = 0;
    m_totalStages = static_cast<int>(it->size());
    emit totalStagesChanged();
    emit currentStageChanged();
    qInfo().noquote() << kTag
                      << QStringLiteral("Initialized command stack '%1' with %2 commands")
                             .arg(stackTypeToString(stackType))
                             .arg(m_totalStages);
    startNextCommand();
}

void ZyrCheckInfoNode::startNextCommand()
{
    if (m_commandStack.isEmpty()) {
        qInfo().noquote() << kTag << "All commands completed";
        // Networks that stayed to the end are appended after those set aside earlier, so the input
        // order is not kept: of A, B and C with B set aside, the result is B, A, C.
        m_resultNetworks.append(m_processingNetworks);
        m_processingNetworks.clear();
        setUpdating(false);
        m_currentStage = m_totalStages;
        emit currentStageChanged();
        qInfo().noquote() << kTag << QStringLiteral("Final result contains %1 networks").arg(m_resultNetworks.size());
        // Emitted last, with the flag, counters and results final and no member touched
        // afterwards, so a slot may start another run from here.
        emit finished();
        return;
    }
    // The previous command is released here and not on its finish signal, because
    // processCommandResults() still reads its results in between.
    deleteCurrentCommand();
    m_currentCommandType = m_commandStack.takeLast();
    // Stages count from 1: FullData has 8, taking the first leaves 7, and 8 - 7 = 1.
    m_currentStage = m_totalStages - static_cast<int>(m_commandStack.size());
    emit currentStageChanged();
    emit currentCommandTypeChanged();
    qInfo().noquote() << kTag
                      << QStringLiteral("Starting command: %1 (stage %2/%3, %4 remaining)")
                             .arg(commandTypeToString(m_currentCommandType))
                             .arg(m_currentStage)
                             .arg(m_totalStages)
                             .arg(m_commandStack.size());
    moveUnusableNetworksToResult(m_currentCommandType);
    if (m_processingNetworks.isEmpty()) {
        qInfo().noquote() << kTag
                          << QStringLiteral("No networks available for command %1, skipping")
                                 .arg(commandTypeToString(m_currentCommandType));
        // An empty list stays empty for the rest of the run, so the remaining stages are skipped
        // in turn until the stack is empty. The recursion is no deeper than the number of stages
        // left.
        startNextCommand();
        return;
    }
    createCommand(m_currentCommandType);
}

// Setting a network aside is final for the run, as nothing moves it back. One without a txHash
// leaves at TxHistory and so does not reach NodeIP, although it has the address which that stage
// needs.
void ZyrCheckInfoNode::moveUnusableNetworksToResult(CommandType command)
{
    const QString name = commandTypeToString(command);
    int moved = 0;
    // There is no increment after a removal, because takeAt(i) brings the next network to index i.
    // The name is logged before that, since n refers to an element of the list being changed.
    for (int i = 0; i < m_processingNetworks.size();) {
        const ZyrExtendedNetworkInfo& n = m_processingNetworks[i];
        if (!n.networkName.isEmpty() && !s_needed(n, command).isEmpty()) {
            ++i;
            continue;
        }
        qDebug().noquote() << kTag
                           << QStringLiteral("Moving network '%1' to result - missing required data for %2")
                                  .arg(n.networkName, name);
        m_resultNetworks.append(m_processingNetworks.takeAt(i));
        ++moved;
    }
    if (moved == 0)
        qDebug().noquote() << kTag
                           << QStringLiteral("All %1 networks suitable for %2").arg(m_processingNetworks.size()).arg(name);
    else
        qInfo().noquote() << kTag
                          << QStringLiteral("Command %1: %2 networks remain for processing (%3 moved to results)")
                                 .arg(name)
                                 .arg(m_processingNetworks.size())
                                 .arg(moved);
}

void ZyrCheckInfoNode::createCommand(CommandType command)
{
    qInfo().noquote() << kTag
                      << QStringLiteral("Creating %1 command for %2 networks")
                             .arg(commandTypeToString(command))
                             .arg(m_processingNetworks.size());
    if (command == WalletUpdate) {
        auto* update = new ZyrWalletUpdateInfo(std::make_shared<s_FunctionRefreshPort>(m_access.refreshWallets));
        m_currentCommand = update;
        connect(update, &ZyrWalletUpdateInfo::walletUpdateError, this, &ZyrCheckInfoNode::onCommandErrorReceived);
        connect(update, &ZyrWalletUpdateInfo::processingFinished, this, &ZyrCheckInfoNode::onCommandProcessingFinished);
        // Started after the pointer and the connections are set. Without a refresh function the
        // callback runs inside the refresh call itself, and the slots ignore a sender that is not
        // yet m_currentCommand.
        update->startWalletUpdate();
        return;
    }

    ZyrNetworkCollector* collector = nullptr;
    // Each error signal has its own name in the concrete class, so it is connected while that type
    // is known; the finish signal belongs to the base and is connected once below. The collectors
    // get no parent and live until deleteCurrentCommand(). A new stage needs a case here, one in
    // s_needed() and a place in COMMAND_STACKS.
    switch (command) {
    case StakeList: {
        auto* c = new ZyrStakeListInfo;
        connect(c, &ZyrStakeListInfo::nodeInfoError, this, &ZyrCheckInfoNode::onCommandErrorReceived);
        collector = c;
        break;
    }
    case TxHistory: {
        auto* c = new ZyrTxHistoryInfo;
        connect(c, &ZyrTxHistoryInfo::txHistoryError, this, &ZyrCheckInfoNode::onCommandErrorReceived);
        collector = c;
        break;
    }
    case SrvStakeCheck: {
        auto* c = new ZyrSrvStakeCheckInfo;
        connect(c, &ZyrSrvStakeCheckInfo::srvStakeCheckError, this, &ZyrCheckInfoNode::onCommandErrorReceived);
        collector = c;
        break;
    }
    case NodeIP: {
        auto* c = new ZyrNodeIPInfo;
        connect(c, &ZyrNodeIPInfo::nodeIPError, this, &ZyrCheckInfoNode::onCommandErrorReceived);
        collector = c;
        break;
    }
    case BlockCount: {
        auto* c = new ZyrBlockCountListInfo;
        connect(c, &ZyrBlockCountListInfo::blockCountInfoError, this, &ZyrCheckInfoNode::onCommandErrorReceived);
        collector = c;
        break;
    }
    case BlockListSigned: {
        auto* c = new ZyrBlockListSignedListInfo;
        connect(c, &ZyrBlockListSignedListInfo::blockListSignedInfoError, this,
                &ZyrCheckInfoNode::onCommandErrorReceived);
        collector = c;
        break;
    }
    case SrvStakeReward: {
        auto* c = new ZyrSrvStakeRewardInfo;
        connect(c, &ZyrSrvStakeRewardInfo::rewardInfoError, this, &ZyrCheckInfoNode::onCommandErrorReceived);
        collector = c;
        break;
    }
    // Handled above; the return keeps a null collector from reaching the code below.
    case WalletUpdate:
        return;
    }
    m_currentCommand = collector;
    connect(collector, &ZyrNetworkCollector::processingFinished, this, &ZyrCheckInfoNode::onCommandProcessingFinished);
    // Optional hook. It has to run before processNetworksInfo() so that its settings are in place
    // when the work starts.
    if (m_access.prepareCollector)
        m_access.prepareCollector(*collector);
    collector->processNetworksInfo(s_items(m_processingNetworks, command == StakeList));
}

void ZyrCheckInfoNode::onCommandErrorReceived(int errorNumber, const QString& message)
{
    // Reports from a command that has been replaced are ignored. The check relies on sender(), so
    // this slot has to be reached through a signal.
    if (sender() != m_currentCommand)
        return;
    qWarning().noquote() << kTag
                         << QStringLiteral("%1 Error %2: %3")
                                .arg(commandTypeToString(m_currentCommandType))
                                .arg(errorNumber)
                                .arg(message);
    // An error is told through nodeInfoError() with the counters back at 0. This slot emits no
    // finished() and starts no stage, so a user of the class has to listen to both signals.
    setUpdating(false);
    resetProgress();
    emit nodeInfoError(errorNumber, message);
}

void ZyrCheckInfoNode::onCommandProcessingFinished()
{
    if (sender() != m_currentCommand)
        return;
    qInfo().noquote() << kTag
                      << QStringLiteral("Command %1 finished, processing results").arg(commandTypeToString(m_currentCommandType));
    processCommandResults();
    // The next stage waits for the configuration, so this branch returns and the callback goes on
    // with the run. Without a reader function, or with no networks left, the run continues
    // directly.
    if (m_currentCommandType == StakeList && m_access.readNodeConfig && !m_processingNetworks.isEmpty()) {
        // The configuration may take the node's tool a while: read off the main thread.
        QStringList names;
        for (const ZyrExtendedNetworkInfo& n : std::as_const(m_processingNetworks))
            names << n.networkName;
        const quint64 run = m_run;
        m_access.readNodeConfig(names, this, [this, run](const QMap<QString, QVariantMap>& values) {
            if (run != m_run)
                return;  // a later run has started meanwhile
            mergeNodeConfig(values);
            qInfo().noquote() << kTag << "Results processed, starting next command";
            startNextCommand();
        });
        return;
    }
    qInfo().noquote() << kTag << "Results processed, starting next command";
    startNextCommand();
}

void ZyrCheckInfoNode::mergeNodeConfig(const QMap<QString, QVariantMap>& values)
{
    for (ZyrExtendedNetworkInfo& n : m_processingNetworks) {
        // Matched by network name: a network without an entry keeps its record as it is, and two
        // records of the same network get the same values.
        const auto it = values.constFind(n.networkName);
        if (it != values.constEnd())
            n.addStakeData(*it);
    }
}

void ZyrCheckInfoNode::processCommandResults()
{
    // This stage brings no result map; the refreshed wallet table may now name the owner of an
    // address that is already in a record.
    if (m_currentCommandType == WalletUpdate) {
        qInfo().noquote() << kTag << "Wallet update stage completed";
        lookUpWalletNames();
        return;
    }
    // The cast gives null for a command that is already deleted as well as for one of another
    // type; nothing is merged then.
    auto* collector = qobject_cast<ZyrNetworkCollector*>(m_currentCommand.data());
    if (!collector)
        return;
    const QMap<QString, QVariantMap>& results = collector->results();
    for (ZyrExtendedNetworkInfo& n : m_processingNetworks) {
        const auto it = results.constFind(n.networkName);
        // A network without an entry stays in the run. Whether it can take part in the next stage
        // is decided by moveUnusableNetworksToResult().
        if (it == results.constEnd())
            continue;
        n.addStakeData(*it);
        // In these two stages an entry alone counts as finding the node. The flag is not cleared
        // here, so a later miss leaves it true.
        if (m_currentCommandType == StakeList || m_currentCommandType == SrvStakeCheck)
            n.nodeFound = true;
    }
    // The merge above may have added addresses to look up. In the Once stack, which has no wallet
    // refresh, this is the only lookup.
    if (m_currentCommandType == TxHistory)
        lookUpWalletNames();
}

void ZyrCheckInfoNode::lookUpWalletNames()
{
    if (!m_access.wallets)
        return;
    const QMap<QString, CommonWallet::WalletInfo> wallets = m_access.wallets();  // ascending names
    for (ZyrExtendedNetworkInfo& n : m_processingNetworks) {
        for (auto w = wallets.constBegin(); w != wallets.constEnd(); ++w) {
            for (const CommonWallet::WalletNetworkInfo& r : w->networks) {  // ascending network names
                // A name is filled in only while it is empty, so the first wallet in name order
                // wins: if "alpha" and "beta" both hold the address, the result is "alpha". The
                // address alone is compared, not the network name, and an empty one is skipped so
                // that it cannot match an empty wallet address.
                if (!n.senderAddr.isEmpty() && n.stakeWalletName.isEmpty() && n.senderAddr == r.address) {
                    n.stakeWalletName = w.key();
                    qInfo().noquote() << kTag
                                      << QStringLiteral("Found stake wallet name '%1' for address '%2'")
                                             .arg(w.key(), n.senderAddr);
                }
                if (!n.rewardWalletAddress.isEmpty() && n.rewardWalletName.isEmpty()
                    && n.rewardWalletAddress == r.address) {
                    n.rewardWalletName = w.key();
                    qInfo().noquote() << kTag
                                      << QStringLiteral("Found reward wallet name '%1' for address '%2'")
                                             .arg(w.key(), n.rewardWalletAddress);
                }
            }
            // Ends the search once both names are known; a record with just one of the two
            // addresses goes through the whole table.
            if (!n.stakeWalletName.isEmpty() && !n.rewardWalletName.isEmpty())
                break;
        }
    }
}

void ZyrCheckInfoNode::deleteCurrentCommand()
{
    if (!m_currentCommand)
        return;
    // This often runs inside the command's own finish signal, so the object is deleted later from
    // the event loop; a direct delete would destroy the sender in the middle of its emit.
    // Disconnecting first keeps it silent until then.
    disconnect(m_currentCommand, nullptr, this, nullptr);
    m_currentCommand->deleteLater();
    m_currentCommand = nullptr;
}

void ZyrCheckInfoNode::startDataUpdate()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_isUpdating)
        return;
    setUpdating(true);
    qInfo().noquote() << kTag << "Data update started manually";
}

void ZyrCheckInfoNode::stopDataUpdate()
{
    ZYR_ASSERT_MAIN_THREAD();
    setUpdating(false);
    resetProgress();
    qInfo().noquote() << kTag << "Data update stopped manually";
}
