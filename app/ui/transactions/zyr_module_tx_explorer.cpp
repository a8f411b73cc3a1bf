/*
 * Keeps the shown history in step with the current wallet, its networks, the node and the
 * transaction queue. Wallet and node signals lead to updateWalletAddresses, which tells the cache
 * manager what to poll, and then to requestUpdate. Changed records come back through
 * historyRecordsChanged into the list model, which the screens see through the proxy.
 * historyUpdateCompleted ends the updating state and drives the walk to the oldest entry.
 * Addresses have to reach the cache before an update is asked for, and a locked wallet is kept out
 * of both.
 */
#include "app/ui/transactions/zyr_module_tx_explorer.h"

#include "app/commands/staking/register_staking_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/core/config_data_manager.h"
#include "app/core/zyr_module_host.h"
#include "app/node/zyr_node_mode.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/transactions/zyr_history_proxy_model.h"
#include "app/ui/transactions/zyr_tx_history_model.h"
#include "app/ui/wallet/zyr_data_manager.h"

#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

#include <utility>
#include <QUrl>

namespace {

// The wallet status that stands for a locked wallet. The handlers compare with it before they
// request or show history.
const QString kLocked = QStringLiteral("non-Active");
const QString kInvalid = QStringLiteral("Invalid");

} // namespace

// The helpers are children of this object, so Qt deletes them with it. The connections that work
// without the service controller's signals are made here; the rest wait for initConnect.
ZyrModuleTxExplorer::ZyrModuleTxExplorer(ZyrModuleHost* controller)
    : ZyrAbstractModule(controller),
      m_historyCacheManager(new ZyrHistoryCacheManager(this)),
      m_historyProxyModel(new ZyrHistoryProxyModel(this)),
      m_historyModel(new ZyrTxHistoryModel(this)),
      m_surveyTimer(new QTimer(this)),
      m_surveyReplyTimer(new QTimer(this))
{
    ZYR_ASSERT_MAIN_THREAD();
    m_historyProxyModel->setSourceModel(m_historyModel);
    // The failed and the queued rows are counted once per turn of the loop in which the list
    // changed (a list of thousands changes row by row, a queue of thousands drains so).
    const auto recountFailed = [this]() {
        if (std::exchange(m_failedRecount, true))
            return;
        QTimer::singleShot(0, this, [this]() {
            // Lowered before the walk, so that a change made by a listener of the signals below
            // gets a recount of its own. Until then, 3,000 changed rows in one turn still cost one
            // walk.
            m_failedRecount = false;
            int failed = 0, queued = 0;
            for (int r = 0; r < m_historyModel->size(); ++r) {
                const ZyrTxHistoryItem& row = m_historyModel->at(r);
                // A row counts once: with a failure text it is failed, even if its status still
                // says "Queued". The two signals go out when their number differs from the last
                // one.
                failed += row.failure.isEmpty() ? 0 : 1;
                queued += row.failure.isEmpty() && row.status == QLatin1String("Queued") ? 1 : 0;
            }
            if (failed != m_failedCount) {
                m_failedCount = failed;
                emit failedCountChanged();
            }
            if (queued != m_queuedCount) {
                m_queuedCount = queued;
                emit queuedCountChanged();
            }
        });
    };
    connect(m_historyModel, &QAbstractItemModel::rowsInserted, this, recountFailed);
    connect(m_historyModel, &QAbstractItemModel::rowsRemoved, this, recountFailed);
    connect(m_historyModel, &QAbstractItemModel::modelReset, this, recountFailed);
    connect(m_historyModel, &QAbstractItemModel::dataChanged, this, recountFailed);
    m_surveyTimer->setSingleShot(true);
    m_surveyReplyTimer->setSingleShot(true);
    connect(m_surveyTimer, &QTimer::timeout, this, &ZyrModuleTxExplorer::slotHistoryUpdate);
    connect(m_surveyReplyTimer, &QTimer::timeout, this, [this]() {
        // The awaited survey reply is given up; the next step may go out.
        m_historyRequestPending = false;
        m_surveyRequest = 0;
        m_surveyTimer->start(kSurveyPauseMs);
    });

    if (controller && controller->engine())
        controller->engine()->rootContext()->setContextProperty(QStringLiteral("modelHistory"), m_historyProxyModel);
    if (controller) {
        connect(controller, &ZyrModuleHost::initDone, this, &ZyrModuleTxExplorer::onInitDone);
        // The cache hears of the switch first because it drops its addresses then. cleareData
        // gives them again and asks for an update, which would be lost in the opposite order.
        connect(controller, &ZyrModuleHost::sigNodeModeChagned, this, [this]() {
            m_historyCacheManager->onNodeModeChanged();
            cleareData();
        });
    }
    if (ZyrWalletsManager* wallets = getWalletManager()) {
        connect(wallets, &ZyrWalletsManager::currentWalletChanged, this, &ZyrModuleTxExplorer::cleareData);
        connect(wallets, &ZyrWalletsManager::walletListChanged, this, [this]() {
            if (!walletTableEmpty()) {
                // The table came back (the cached wallets shown once the node is lost, after
                // the live list emptied): the last known entries are shown again.
                if (m_historyModel->size() == 0 && currentWalletStatus() != kLocked)
                    updateModelBySaves();
                return;
            }
            qDebug() << "[ZyrModuleTxExplorer] All wallets deleted - hiding spinner";
            stopAndEmpty();
        });
        // Works from construction on, before initConnect has run, and leaves the updating flag
        // alone. It stands back while older entries are loading, so that a plain refresh does not
        // cut into that request.
        connect(wallets, &ZyrWalletsManager::walletInfoChanged, this, [this](const QString& wallet, const QString&) {
            const QString current = currentWallet();
            if (current.isEmpty() || current != wallet)
                return;
            if (currentWalletStatus() == kLocked || m_isLoadingMore)
                return;
            updateWalletAddresses();
            m_historyCacheManager->requestUpdate();
        });
    }
    // The cache lost the wallet's addresses (a node mode switch, a refresh of all data): they
    // are given again, so that its polling goes on.
    connect(m_historyCacheManager, &ZyrHistoryCacheManager::walletAddressesWanted, this, [this]() {
        if (currentWallet().isEmpty() || currentWalletStatus() == kLocked)
            return;
        // Without this, updateWalletAddresses would find the same list as last time and return
        // without telling the cache.
        m_walletAddresses.clear();
        updateWalletAddresses();
    });
    connect(m_historyProxyModel, &ZyrHistoryProxyModel::sigUpdatedFiltrNetwork, this,
            &ZyrModuleTxExplorer::slotFiltrNetworkAccept);
    // Only the changed records: the whole history is not copied for a refresh.
    connect(m_historyCacheManager, &ZyrHistoryCacheManager::historyRecordsChanged, this,
            &ZyrModuleTxExplorer::onHistoryRecordsChanged);
    connect(m_historyCacheManager, &ZyrHistoryCacheManager::newTransactionsFound, this,
            &ZyrModuleTxExplorer::onNewTransactionsFound);
    connect(m_historyCacheManager, &ZyrHistoryCacheManager::dataLoadStateChanged, this,
            [this](bool loaded) { setDataIsLoad(loaded); });
    connect(m_historyCacheManager, &ZyrHistoryCacheManager::historyUpdateCompleted, this, [this]() {
        if (!statusInit())
            setStatusInit(true);
        // Has to come before the next step of the walk, because continueToOldest returns while an
        // update is marked as running. The step is posted, so the cache is done with its signal
        // before it gets a new request.
        setIsUpdating(false);
        if (m_toOldest)
            QTimer::singleShot(0, this, &ZyrModuleTxExplorer::continueToOldest);
    });
}

ZyrModuleTxExplorer::~ZyrModuleTxExplorer() = default;

// Gives null while the service controller or its data manager is missing, so callers test the
// result.
ZyrWalletsManager* ZyrModuleTxExplorer::getWalletManager() const
{
    ZyrDataManager* dm = m_serviceController ? m_serviceController->getDataManager() : nullptr;
    return dm ? dm->getWalletManager() : nullptr;
}

QString ZyrModuleTxExplorer::currentWallet() const
{
    ZyrWalletsManager* wallets = getWalletManager();
    return wallets ? wallets->getCurrentWallet().second : QString();
}

QString ZyrModuleTxExplorer::currentWalletStatus() const
{
    ZyrWalletsManager* wallets = getWalletManager();
    return wallets ? wallets->getCurrentWalletInfo().status : QString();
}

// A missing manager means "not known yet" and gives false, so that the list is not treated as
// finally empty. A missing snapshot counts as empty.
bool ZyrModuleTxExplorer::walletTableEmpty() const
{
    ZyrWalletsManager* wallets = getWalletManager();
    if (!wallets)
        return false;
    const auto table = wallets->snapshot();
    return !table || table->isEmpty();
}

// Marks the data as loaded although there is none: no answer is awaited, and a loading state would
// have nothing to end it.
void ZyrModuleTxExplorer::stopAndEmpty()
{
    m_historyCacheManager->stopAllUpdates();
    m_historyModel->clear();
    setIsUpdating(false);
    setDataIsLoad(true);
}

bool ZyrModuleTxExplorer::hasMoreData() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_historyCacheManager && m_historyCacheManager->hasMoreData(currentWallet());
}

// The end of an update also ends loading more. The early return means this happens on a change
// from true to false, so code that sets m_isLoadingMore has to raise the updating flag as well.
void ZyrModuleTxExplorer::setIsUpdating(bool updating)
{
    if (updating == m_isUpdating)
        return;
    m_isUpdating = updating;
    if (!updating)
        m_isLoadingMore = false;
    emit isUpdatingChanged();
    emit isLoadingMoreChanged();
    emit hasMoreDataChanged();
}

void ZyrModuleTxExplorer::onInitDone()
{
    qDebug() << "[ZyrModuleTxExplorer] initDone";
    // initDone comes at start, at readiness and after a node-mode change: the connections
    // and getters are made once, the refresh runs every time.
    if (!m_secondStageDone) {
        m_secondStageDone = true;
        initConnect();
        initCacheManager();
    }
    updateHistory();
}

void ZyrModuleTxExplorer::initConnect()
{
    ZyrDataManager* dm = m_serviceController ? m_serviceController->getDataManager() : nullptr;
    if (dm)
        connect(dm, &ZyrDataManager::deleteNetworksSignal, this, &ZyrModuleTxExplorer::deleteNetworksSlot);
    // The node-working flag lives on the shell's modules controller; reached by name.
    if (m_modulesController && m_modulesController->metaObject()->indexOfSignal("nodeWorkingChanged()") >= 0)
        connect(m_modulesController, SIGNAL(nodeWorkingChanged()), this, SLOT(onNodeWorkingChanged()));
    if (ZyrWalletsManager* wallets = getWalletManager()) {
        connect(wallets, &ZyrWalletsManager::walletInfoChanged, this, &ZyrModuleTxExplorer::walletInfoChangedSlot);
        // In horizontal mode all of the wallet's networks are polled, so the choice of a current
        // one changes nothing here.
        connect(wallets, &ZyrWalletsManager::currentNetworkChanged, this, [this]() {
            if (isHorizontalMode())
                return;
            qDebug() << "[ZyrModuleTxExplorer] Current network changed, updating history for vertical mode";
            updateWalletAddresses();
            setIsUpdating(true);
            m_historyCacheManager->requestUpdate();
        });
        connect(wallets, &ZyrWalletsManager::walletStatusChanged, this, [this](const QString& wallet) {
            if (wallet != currentWallet())
                return;
            const QString status = currentWalletStatus();
            if (status == kLocked || status == kInvalid)
                m_historyModel->clear();
            else
                updateModelBySaves();
        });
    }
    connect(ZyrTransactionQueueController::getTransactionController(), &ZyrTransactionQueueController::operationFailed,
            this,
            [this](const QString& address, const QString& queueHash, const QString& command, const QString& reason,
                   const QString& message) {
                ZyrWalletsManager* wallets = getWalletManager();
                // The map keys are what the signal's receivers look up. The wallet name is empty
                // when no manager can translate the address.
                emit operationFailed(QVariantMap{{QStringLiteral("walletAddress"), address},
                                                 {QStringLiteral("walletName"),
                                                  wallets ? wallets->getWalletNameByAddr(address) : QString()},
                                                 {QStringLiteral("queueHash"), queueHash},
                                                 {QStringLiteral("command"), command},
                                                 {QStringLiteral("reason"), reason},
                                                 {QStringLiteral("message"), message}});
            });
    // A removal and a hash set change one row: it is changed alone, not the list rebuilt (with
    // thousands of queued operations a rebuild per removal froze the window).
    connect(ZyrTransactionQueueController::getTransactionController(), &ZyrTransactionQueueController::operationRemoved,
            this,
            [this](const QString& address, const QString& queueHash, const QString& txHash, int reason,
                   bool confirmed) {
                // A successful fold marks the address, and the queueUpdated handler takes that
                // mark away instead of rebuilding the list. This relies on the removal being told
                // before queueUpdated. An address that is not shown is left unmarked.
                if (isShownAddress(address) && foldRemoval(address, queueHash, txHash, reason, confirmed))
                    m_folded.insert(address);
            });
    connect(ZyrTransactionQueueController::getTransactionController(), &ZyrTransactionQueueController::operationSent,
            this, [this](const QString& address, const QString& queueHash, const QString& txHash) {
                if (isShownAddress(address) && foldSent(address, queueHash, txHash))
                    m_folded.insert(address);
            });
    connect(ZyrTransactionQueueController::getTransactionController(), &ZyrTransactionQueueController::queueUpdated,
            this, [this](const QString& address) {
                ZyrWalletsManager* wallets = getWalletManager();
                if (!wallets)
                    return;
                const QString name = wallets->getWalletNameByAddr(address);
                if (name.isEmpty() || name != currentWallet())
                    return;
                // A change already folded into the rows rebuilds nothing; any other does.
                if (!m_folded.remove(address))
                    updateModel(name);
                // A transfer the node took is looked for in the history now, not a cycle later.
                if (std::exchange(m_awaitingHistory, false))
                    m_historyCacheManager->requestUpdate();
            });
}

void ZyrModuleTxExplorer::initCacheManager()
{
    // The getters are asked later, whenever the cache needs them, so each looks the manager up
    // anew and answers with an empty value when there is none.
    m_historyCacheManager->setWalletInfoGetter([this](const QString& name) {
        ZyrWalletsManager* wallets = getWalletManager();
        return wallets ? wallets->getWalletInfo(name) : CommonWallet::WalletInfo();
    });
    m_historyCacheManager->setCurrentWalletGetter([this]() { return currentWallet(); });
    m_historyCacheManager->setCurrentNetworkGetter([this]() {
        ZyrWalletsManager* wallets = getWalletManager();
        return wallets ? wallets->getCurrentNetwork() : QString();
    });
}

void ZyrModuleTxExplorer::onNodeWorkingChanged()
{
    // A working node means a fresh start for the wallet; a missing property or controller reads as
    // false and takes the path below.
    if (m_modulesController && m_modulesController->property("isNodeWorking").toBool()) {
        cleareData();
        return;
    }
    // The node is gone: nothing is asked, and the last known entries stay shown, among them
    // the failures the user has not dismissed.
    m_historyCacheManager->stopAllUpdates();
    if (!updateModelBySaves())
        m_historyModel->clear();
    setIsUpdating(false);
    setDataIsLoad(true);
}

void ZyrModuleTxExplorer::walletInfoChangedSlot(const QString& walletName, const QString& networkName)
{
    Q_UNUSED(networkName);
    // A locked wallet's history is neither requested nor shown, whichever handler hears of it.
    if (walletName != currentWallet() || m_isLoadingMore || currentWalletStatus() == kLocked)
        return;
    updateWalletAddresses();
    // Raised before the request, so that a completion arriving at once can lower it again. In the
    // opposite order the flag could stay up with nothing running.
    setIsUpdating(true);
    m_historyCacheManager->requestUpdate();
}

void ZyrModuleTxExplorer::deleteNetworksSlot(const QStringList& list)
{
    // The cache forgets the networks first, since the rows are rebuilt from it below and would
    // otherwise bring the deleted ones back.
    m_historyCacheManager->deleteNetworks(list);
    updateWalletAddresses();
    // Nothing cached left: the deleted networks' rows go now (a refresh only adds rows).
    if (!m_historyCacheManager->hasCachedData(currentWallet()) || !updateModelBySaves())
        m_historyModel->clear();
}

void ZyrModuleTxExplorer::onHistoryRecordsChanged(const QString& walletName, const ZyrTxHistoryList& records)
{
    // The cache may report a wallet that is no longer the current one; its records are not mixed
    // into the shown list.
    if (walletName != currentWallet())
        return;
    updateModelWith(walletName, records);
    setStatusInit(true);
    emit updateHistoryModel();
}

void ZyrModuleTxExplorer::onNewTransactionsFound(const QString& walletName, const QString& address, int newCount)
{
    qDebug().noquote() << QStringLiteral("[ZyrModuleTxExplorer] New transactions found: wallet=%1, address=%2, count=%3")
                              .arg(walletName, address)
                              .arg(newCount);
    // The new records themselves follow at once in historyRecordsChanged.
}

// A full reload from nothing. The pending request and the survey number are dropped too, so that
// an answer still awaited does not hold up the new query.
void ZyrModuleTxExplorer::slotUpdateData()
{
    m_historyModel->clear();
    m_historyCacheManager->clearCache();
    setStatusInit(false);
    m_historyRequestPending = false;
    m_surveyRequest = 0;
    executeUpdateHistory();
}

void ZyrModuleTxExplorer::slotHistoryUpdate()
{
    executeUpdateHistory();
}

void ZyrModuleTxExplorer::slotFiltrNetworkAccept()
{
    ZyrWalletsManager* wallets = getWalletManager();
    const QString network = wallets ? wallets->getCurrentNetwork() : QString();
    // With cached entries there is something to show for the chosen network at once, so the
    // loading state ends without a new request.
    if (!network.isEmpty() && m_historyCacheManager->hasCachedData(currentWallet()))
        setDataIsLoad(true);
}

void ZyrModuleTxExplorer::updateHistory()
{
    ZYR_ASSERT_MAIN_THREAD();
    const QString wallet = currentWallet();
    // No current wallet ends the update. The data counts as loaded just when the wallet table is
    // empty as well; with wallets present, the choice may still be to come.
    if (wallet.isEmpty()) {
        if (walletTableEmpty())
            setDataIsLoad(true);
        setIsUpdating(false);
        return;
    }
    if (currentWalletStatus() == kLocked) {
        setDataIsLoad(true);
        setIsUpdating(false);
        return;
    }
    setIsUpdating(true);
    updateWalletAddresses();
    m_historyCacheManager->requestUpdate();
}

// Starts over for the current wallet, though not with a blank list: saved entries are shown at
// once if there are any, and the model is cleared when there are none. A walk to the oldest entry
// belongs to the former state and ends first, as incomplete.
void ZyrModuleTxExplorer::cleareData()
{
    endToOldest(false);
    slotDataIsLoadReset();
    // Forgotten so that the coming updateWalletAddresses hands the list over even if it is equal
    // to the last one.
    m_walletAddresses.clear();
    const QString wallet = currentWallet();
    if (wallet.isEmpty()) {
        m_historyModel->clear();
        if (walletTableEmpty())
            setDataIsLoad(true);
        setIsUpdating(false);
        return;
    }
    if (currentWalletStatus() == kLocked) {
        stopAndEmpty();
        return;
    }
    updateWalletAddresses();
    if (!updateModelBySaves()) {
        m_historyModel->clear();
        setStatusInit(false);
    }
    setIsUpdating(true);
    m_historyCacheManager->requestUpdate();
}

// Loaded is true in the cases where no data will come: a locked wallet, or no wallets at all.
void ZyrModuleTxExplorer::slotDataIsLoadReset()
{
    const QString wallet = currentWallet();
    if (!wallet.isEmpty())
        setDataIsLoad(currentWalletStatus() == kLocked);
    else
        setDataIsLoad(walletTableEmpty());
}

// Shows what is known without the node: the cached history with the queue's rows and the
// failures not dismissed (also when nothing is cached yet). False when that is nothing.
bool ZyrModuleTxExplorer::updateModelBySaves()
{
    const QString wallet = currentWallet();
    if (wallet.isEmpty() || currentWalletStatus() == kLocked)
        return false;
    updateModel(wallet);
    // The row count is tested too, because rows from the queue can be shown for a wallet that has
    // no cached history.
    return m_historyCacheManager->hasCachedData(wallet) || m_historyModel->size() > 0;
}

void ZyrModuleTxExplorer::moreUpdate()
{
    ZYR_ASSERT_MAIN_THREAD();
    // One walk at a time. The test also makes sure that setIsUpdating below sees a real change and
    // does not return early.
    if (m_isLoadingMore || m_isUpdating)
        return;
    qDebug() << "[moreUpdate] Called! Starting more history load...";
    // Set before setIsUpdating, whose isLoadingMoreChanged would otherwise be read as still false.
    m_isLoadingMore = true;
    setIsUpdating(true);
    emit isLoadingMoreChanged();
    m_historyCacheManager->requestMoreHistory();
}

// Loads page after page until nothing older is left. The first step is made here and the later
// ones by historyUpdateCompleted; oldestReached tells whether the end was reached.
void ZyrModuleTxExplorer::goToOldest()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_toOldest)
        return;
    if (!hasMoreData()) {
        emit oldestReached(true);
        return;
    }
    m_toOldest = true;
    emit goingToOldestChanged();
    m_toOldestHeld = -1;  // the first walk always counts as progress
    continueToOldest();
}

void ZyrModuleTxExplorer::continueToOldest()
{
    if (!m_toOldest)
        return;
    if (!hasMoreData()) {
        endToOldest(true);
        return;
    }
    if (m_isUpdating)
        return;  // the walk under way ends in historyUpdateCompleted, which comes back here
    // A walk that adds no row ends the run, or it could go on forever. With 50 rows the first step
    // stores 50 and loads; at 100 it stores 100 and loads again; still at 100, it ends as
    // incomplete.
    const int held = m_historyModel->size();
    if (held == m_toOldestHeld) {
        endToOldest(false);
        return;
    }
    m_toOldestHeld = held;
    moreUpdate();
}

void ZyrModuleTxExplorer::endToOldest(bool complete)
{
    // Does nothing when no run is active, so cleareData may call it each time. The flag falls
    // before the signals, which lets a listener start a new run.
    if (!m_toOldest)
        return;
    m_toOldest = false;
    emit goingToOldestChanged();
    emit oldestReached(complete);
}

void ZyrModuleTxExplorer::tryRemoveTransactions(const QVariant& transactions)
{
    ZYR_ASSERT_MAIN_THREAD();
    QVariantMap params = transactions.toMap();
    // Replaces a nodeUrl the caller may have sent, so the command goes to the node of the current
    // mode.
    params.insert(QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl());
    // QML reads the answer as a map ({"result": ...}, a refusal as {"error", "errorCode"}).
    ZyrCommandClient::run(QString(ZyrCommandName::kRemoveTransactionsQueue), params, this,
                          [this](const ZyrCommandResult& result) {
                              emit transactionRemoved(result.answerVariant());
                          });
}

bool ZyrModuleTxExplorer::dismissFailure(const QVariant& row)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QVariantMap map = row.toMap();
    // When no queue controller exists there is nothing to dismiss, and the answer is false.
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::existingController();
    // The queue announces the change, and the list is rebuilt from it.
    return queue && queue->dismissFailure(map.value(QStringLiteral("wallet_addr")).toString(),
                                          map.value(QStringLiteral("queue_hash")).toString());
}

int ZyrModuleTxExplorer::dismissAllFailures()
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::existingController();
    ZyrWalletsManager* wallets = getWalletManager();
    if (!queue || !wallets || currentWallet().isEmpty())
        return 0;
    int dismissed = 0;
    // Failures are kept by address, so the wallet's networks are gone through one by one and their
    // numbers added up. A network without an address is passed over.
    for (const CommonWallet::WalletNetworkInfo& net : wallets->getWalletInfo(currentWallet()).networks)
        if (!net.address.isEmpty())
            dismissed += queue->dismissAllFailures(net.address);
    return dismissed;
}

QString ZyrModuleTxExplorer::explorerUrl(const QString& txHash, const QString& network) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Takes hexadecimal digits with or without a leading 0x: "0xAB12" gives a link, while a word
    // such as "pending" gives an empty text. Built once, as a static, and used by every call.
    static const QRegularExpression hex(QStringLiteral("^(0[xX])?[0-9A-Fa-f]+$"));
    if (!hex.match(txHash).hasMatch() || network.isEmpty())
        return QString();
    ConfigDataManger config;
    QString base = config.settings->value(QLatin1String(kExplorerSettingsKey), QLatin1String(kDefaultExplorerUrl))
                       .toString()
                       .trimmed();
    const QUrl baseUrl(base);
    // A setting that is no valid http or https address is replaced by the default, so a mistyped
    // value still gives a usable link.
    if (!baseUrl.isValid() || (baseUrl.scheme() != QLatin1String("https") && baseUrl.scheme() != QLatin1String("http")))
        base = QLatin1String(kDefaultExplorerUrl);
    // Removes every trailing slash, so that the path added below starts with exactly one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Both parts are percent-encoded: a network called "A&B" becomes "A%26B" and cannot break up
    // the query.
    return base + QStringLiteral("/datum-details/") + QString::fromLatin1(QUrl::toPercentEncoding(txHash)) +
           QStringLiteral("?net=") + QString::fromLatin1(QUrl::toPercentEncoding(network));
}

void ZyrModuleTxExplorer::updateWalletAddresses()
{
    const QString wallet = currentWallet();
    if (wallet.isEmpty())
        return;
    ZyrWalletsManager* wallets = getWalletManager();
    const CommonWallet::WalletInfo info = wallets ? wallets->getWalletInfo(wallet) : CommonWallet::WalletInfo();
    const QStringList shown = getCurrentNetworks();
    QList<ZyrHistoryCacheManager::WalletAddressInfo> list;
    // Keeps the shown networks that already have an address; the count is compared with the shown
    // ones below.
    for (auto it = info.networks.cbegin(); it != info.networks.cend(); ++it)
        if (shown.contains(it.key()) && !it->address.isEmpty())
            list.append({wallet, it.key(), it->address});
    if (list.isEmpty()) {
        // An empty list is passed on when addresses were set before, so that the cache drops them.
        // Empty after empty is no change.
        if (m_walletAddresses.isEmpty())
            return;
    } else {
        // All or nothing: with two networks shown and one address known, the earlier list stays in
        // force until the second address arrives.
        if (list.size() != shown.size())
            return;  // a shown network has no address yet
        // Order does not matter. The entries differ by network, so equal sizes and one-way
        // containment mean the same set, and the cache is not disturbed for it.
        if (list.size() == m_walletAddresses.size() &&
            std::all_of(list.cbegin(), list.cend(), [this](const auto& e) { return m_walletAddresses.contains(e); }))
            return;
    }
    m_walletAddresses = list;
    m_historyCacheManager->setWalletAddresses(wallet, list);
}

// The networks whose history is wanted: all of the wallet's in horizontal mode, otherwise just the
// current one. Empty when there is no wallet or no network to name.
QStringList ZyrModuleTxExplorer::getCurrentNetworks() const
{
    ZyrWalletsManager* wallets = getWalletManager();
    if (isHorizontalMode()) {
        const QString wallet = currentWallet();
        if (wallet.isEmpty() || !wallets)
            return {};
        return wallets->getWalletInfo(wallet).networks.keys();
    }
    const QString network = wallets ? wallets->getCurrentNetwork() : QString();
    return network.isEmpty() ? QStringList() : QStringList{network};
}

bool ZyrModuleTxExplorer::isHorizontalMode() const
{
    // Read from the settings at each call, so a changed mode counts from the next call on. Without
    // a stored value the mode is horizontal.
    ConfigDataManger config;
    return config.settings->value(QLatin1String(Zyr::SettingsKeys::GUI_MODE), QStringLiteral("horizontal")).toString() ==
           QLatin1String("horizontal");
}
