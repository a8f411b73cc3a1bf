/*
 * Keeps a list of the shared funds of the user's wallets current and sends the user's operations
 * on those funds to the command client. A refresh queues one request per wallet key and network;
 * requests go out one at a time, and each matching reply is written into the full model before the
 * next is sent. The selected fund is a copy in a model of its own, compared with the full list
 * after such replies. The periodic refresh works only while the tab is active, and emptying the
 * queue makes replies still under way count for nothing. Operations are checked first, and
 * refusals and answers alike return through the signal of their operation.
 */
#include "app/ui/shared_funds/zyr_shared_funds_controller.h"

#include "app/commands/transactions/register_transaction_commands.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/core/zyr_module_host.h"
#include "app/core/zyr_paths.h"
#include "app/core/zyr_thread_checks.h"
#include "app/json/coin_calculator.h"
#include "app/json/wallet_interface.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_qt_json.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/shared_funds/zyr_shared_funds_proxy_model.h"
#include "app/ui/shared_funds/zyr_shared_funds_replies.h"
#include "app/ui/shared_funds/zyr_shared_funds_waiting_operations_model.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_wallets_manager.h"

#include <QDebug>
#include <QJsonArray>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSet>

#include <algorithm>

namespace {

const char* const kTag = "[ZyrSharedFundsController]";

// A missing key and an empty value both come back as an empty string, so the callers need one test
// for both. Numbers passed from QML become text here.
QString s_arg(const QVariantMap& args, const char* key) { return args.value(QLatin1String(key)).toString(); }

// The JSON object of a command client answer: the reply's "result" on success; on a failure an
// object {"error": message}.
QJsonObject s_answerObject(const ZyrCommandResult& r, bool& ok) {
    // Stays false on both early returns. A successful answer whose data is no object gives an
    // empty object, which runOperation tells from a failed command by looking at r.ok.
    ok = false;
    if (!r.ok) return QJsonObject{{QStringLiteral("error"), r.message}};
    if (!r.data.isObject()) return {};
    ok = true;
    return ZyrQtJson::toQt(*r.data.objectPtr());
}

// Fee the node is asked for: an empty or zero fee is sent as the smallest customary one.
QString s_fee(const QString& fee) {
    // The fee is compared as text: "0.0" becomes "0.001", while "0.05" goes out as given.
    return fee.isEmpty() || fee == QLatin1String("0.0") ? QStringLiteral("0.001") : fee;
}

// The amount as the coin text the node expects, or empty for a text that is no amount.
QString s_normalisedAmount(const QString& amount) {
    // The text is checked before the calculator sees it, and callers treat the empty result as a
    // reason to refuse the operation.
    if (!ZyrSharedFundsReplies::isCoinText(amount)) return QString();
    ZyrMathWorker math;
    return math.balanceToCoins(math.coinsToBalance(amount)).toString();
}

}  // namespace

ZyrSharedFundsController::ZyrSharedFundsController(ZyrServiceControllerBase* serviceController, QObject* parent)
    : QObject(parent), m_serviceController(serviceController) {
    ZYR_ASSERT_MAIN_THREAD();
    // The models, proxies and timer are children of this object and are deleted with it, so
    // nothing else may delete them.
    m_model = new ZyrSharedFundsModel(this);
    m_proxy = new ZyrSharedFundsProxyModel(this);
    m_waitingModel = new ZyrSharedFundsWaitingOperationsModel(this);
    m_waitingProxy = new ZyrSharedFundsWaitingOperationsProxyModel(this);
    m_selected = new ZyrSharedFundsModel(this);
    m_proxy->setSourceModel(m_model);
    // The managers are looked up at each call, since either may be absent. An unknown wallet name
    // or a missing manager gives no key from a real wallet, and the proxy has to cope with that.
    m_proxy->setWalletKeyResolver([this](const QString& name) {
        ZyrDataManager* data = m_serviceController ? m_serviceController->getDataManager() : nullptr;
        ZyrWalletsManager* wallets = data ? data->getWalletManager() : nullptr;
        return wallets ? wallets->getWalletsInfoCopy().value(name).publicKeyHash : QString();
    });
    m_waitingProxy->setSourceModel(m_waitingModel);
    m_timer = new QTimer(this);
    // One minute between refreshes until setUpdateInterval changes it. The timer is not started
    // here; activateTab does that.
    m_timer->setInterval(60000);
    connect(m_timer, &QTimer::timeout, this, &ZyrSharedFundsController::onUpdateTimer);
    connect(m_model, &ZyrSharedFundsModel::accountDetailsUpdated, this, &ZyrSharedFundsController::onAccountDetailsUpdated);
}

ZyrSharedFundsController::~ZyrSharedFundsController() {
    m_timer->stop();
    qDebug().noquote() << kTag << "Destroyed, timer stopped";
}

// The names below are the contract with the QML files, which find these objects by them. The
// context does not take ownership, so this object must outlive its use there.
void ZyrSharedFundsController::publishTo(QQmlContext* context) {
    ZYR_ASSERT_MAIN_THREAD();
    if (!context) return;
    context->setContextProperty(QStringLiteral("sharedFundsController"), this);
    context->setContextProperty(QStringLiteral("sharedFundsModel"), m_model);
    context->setContextProperty(QStringLiteral("sharedFundsProxyModel"), m_proxy);
    context->setContextProperty(QStringLiteral("sharedFundsSelectedItemModel"), m_selected);
    context->setContextProperty(QStringLiteral("sharedFundsOperationsProxyModel"), m_waitingProxy);
}

// Call this once per data manager: the connections are not unique, so a second call would run each
// handler twice per signal.
void ZyrSharedFundsController::followDataManager(ZyrDataManager* hub) {
    ZYR_ASSERT_MAIN_THREAD();
    if (!hub) return;
    // The wallet manager is looked up only at this moment, so it has to exist already for changes
    // of the wallet list to be followed.
    if (ZyrWalletsManager* wallets = hub->getWalletManager())
        connect(wallets, &ZyrWalletsManager::walletListChanged, this,
                &ZyrSharedFundsController::smartUpdateWalletsSharedFunds);
    connect(hub, &ZyrDataManager::networkListChanged, this, &ZyrSharedFundsController::onNetworkListChanged);
    // There is no test for the active tab here: rows of a deleted network go at once, even while
    // the list is not on screen.
    connect(hub, &ZyrDataManager::deleteNetworksSignal, this, [this](const QStringList& networks) {
        for (const QString& network : networks) {
            qDebug().noquote() << "[ZyrModuleWallet] Network deleted:" << network << "- cleaning shared funds";
            m_model->removeNetworkItems(network);
        }
    });
}

// Builds the controller and wires it to the host. The owner becomes its parent and so deletes it.
// A missing engine or service controller only skips its own step, while a missing host gives null.
ZyrSharedFundsController* ZyrSharedFundsController::attach(ZyrModuleHost* host, QObject* owner) {
    ZYR_ASSERT_MAIN_THREAD();
    if (!host) return nullptr;
    auto* funds = new ZyrSharedFundsController(host->services(), owner);
    if (QQmlApplicationEngine* engine = host->engine()) funds->publishTo(engine->rootContext());
    // Another node mode can mean another node, whose funds need not match the rows already listed,
    // so the list is rebuilt from nothing.
    connect(host, &ZyrModuleHost::sigNodeModeChagned, funds, &ZyrSharedFundsController::forceFullUpdate);
    if (ZyrServiceControllerBase* services = host->services()) funds->followDataManager(services->getDataManager());
    return funds;
}

// ---------------------------------------------------------------- list and refresh

ZyrWalletsManager* ZyrSharedFundsController::walletsManager(bool warnDataManager) const {
    ZyrDataManager* data = m_serviceController ? m_serviceController->getDataManager() : nullptr;
    // The flag only chooses the message. Without it a missing data manager falls through to the
    // wallet manager warning below; null is returned in both cases.
    if (!data && warnDataManager) {
        qWarning().noquote() << kTag << "Data manager not available";
        return nullptr;
    }
    ZyrWalletsManager* wallets = data ? data->getWalletManager() : nullptr;
    if (!wallets) qWarning().noquote() << kTag << "Wallet manager not available";
    return wallets;
}

// Forgets the request under way as well as the waiting ones. Its reply is still coming, but
// serials keep counting up: if 7 was out and the new refresh sends 8, the reply to 7 no longer
// matches the head and is dropped.
void ZyrSharedFundsController::resetQueue() {
    ZYR_ASSERT_MAIN_THREAD();
    m_inProgress = false;
    m_queue.clear();
}

void ZyrSharedFundsController::activateTab() {
    ZYR_ASSERT_MAIN_THREAD();
    // Must be set before the refresh below, which returns at once while the tab is inactive.
    m_tabActive = true;
    resetQueue();
    // Starting a running QTimer would begin its interval again, so one that already runs is left
    // alone.
    if (!m_timer->isActive()) m_timer->start();
    smartUpdateWalletsSharedFunds();
}

// The rows stay in the model, so the last known list is there when the tab is opened again and
// until new replies replace it.
void ZyrSharedFundsController::deactivateTab() {
    ZYR_ASSERT_MAIN_THREAD();
    m_tabActive = false;
    m_timer->stop();
    resetQueue();
}

void ZyrSharedFundsController::onUpdateTimer() {
    if (!m_tabActive) return;
    // Requests left from the previous round are dropped first. This keeps the queue from growing
    // when replies are slower than the timer, and lets the refresh go on after a request that was
    // never answered.
    resetQueue();
    smartUpdateWalletsSharedFunds();
}

// The list is cleared even when the tab is inactive, because its rows may come from the former
// node; the refresh itself then waits for activateTab. Without the reset, a late reply from that
// node could be written into the cleared list.
void ZyrSharedFundsController::forceFullUpdate() {
    ZYR_ASSERT_MAIN_THREAD();
    m_model->clear();
    resetQueue();
    smartUpdateWalletsSharedFunds();
}

void ZyrSharedFundsController::onNetworkListChanged() {
    ZYR_ASSERT_MAIN_THREAD();
    // Unlike forceFullUpdate, this leaves the rows alone while the tab is inactive; opening the
    // tab asks for everything again.
    if (!m_tabActive) return;
    m_model->clear();
    resetQueue();
    smartUpdateWalletsSharedFunds();
}

void ZyrSharedFundsController::startAutoUpdate() {
    ZYR_ASSERT_MAIN_THREAD();
    // On a timer that already runs this begins the interval anew.
    if (m_tabActive) m_timer->start();
}

// Only the ticks end here. Requests already queued are still sent one after another, and
// activateTab starts the timer again.
void ZyrSharedFundsController::stopAutoUpdate() { ZYR_ASSERT_MAIN_THREAD(); m_timer->stop(); }

void ZyrSharedFundsController::setUpdateInterval(int seconds) {
    ZYR_ASSERT_MAIN_THREAD();
    const bool wasRunning = m_timer->isActive();
    m_timer->stop();
    // Zero and negative values become one second, since a QTimer with interval 0 would fire on
    // every pass of the event loop. For example, 0 gives 1000 ms and 30 gives 30000 ms.
    m_timer->setInterval(qMax(1, seconds) * 1000);
    // A timer that was stopped before the call stays stopped and only takes the new interval.
    if (wasRunning && m_tabActive) m_timer->start();
}

// Queues a request for every wallet key and network that has an address, then removes the rows of
// wallets that are gone. Rows of remaining wallets are kept until their replies arrive, so the
// list does not go blank during a refresh.
void ZyrSharedFundsController::smartUpdateWalletsSharedFunds() {
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_tabActive) return;
    ZyrWalletsManager* wallets = walletsManager(false);
    if (!wallets) return;
    const QMap<QString, CommonWallet::WalletInfo> info = wallets->getWalletsInfoCopy();
    const QStringList listedKeys = m_model->getCurrentWalletPublicKeys();
    QSet<QString> seen;
    QSet<QString> walletKeys;
    for (const CommonWallet::WalletInfo& wallet : info) {
        // Noted before the address tests: a wallet with no address on any network still exists,
        // and its rows must survive the removal at the end.
        walletKeys.insert(wallet.publicKeyHash);
        if (wallet.publicKeyHash.isEmpty()) continue;
        for (auto it = wallet.networks.cbegin(); it != wallet.networks.cend(); ++it) {
            if (it.value().address.isEmpty()) continue;
            // Wallets can share a key, and the node would be asked the same thing twice. If
            // wallets A and B both have key K on network N, "K:N" is queued once, under the name
            // of the one met first.
            const QString key = QStringLiteral("%1:%2").arg(wallet.publicKeyHash, it.key());
            if (seen.contains(key)) continue;
            seen.insert(key);
            // The serial 0 is a placeholder; sendNextRequest gives the real one when the request
            // goes out.
            m_queue.append({it.value().address, it.key(), wallet.walletName, wallet.publicKeyHash, 0});
        }
    }
    // While a request is out, its reply sends the next one. A second start here would give the
    // head a new serial and send it again, and the first reply would then be dropped.
    if (!m_inProgress) sendNextRequest();
    for (const QString& key : listedKeys)
        if (!walletKeys.contains(key)) m_model->removeWalletItems(key);
}

// Asks again for the networks of the current wallet only. It does not look at the active tab, and
// it adds to whatever is already queued.
void ZyrSharedFundsController::updateSelectedWalletKeyData() {
    ZYR_ASSERT_MAIN_THREAD();
    ZyrWalletsManager* wallets = walletsManager(true);
    if (!wallets) return;
    const QString name = wallets->getCurrentWallet().second;
    if (name.isEmpty()) {
        qWarning().noquote() << kTag << "Current wallet is empty";
        return;
    }
    const QMap<QString, CommonWallet::WalletInfo> info = wallets->getWalletsInfoCopy();
    // Tested first because reading a missing name from a const QMap gives a default value and not
    // an error.
    if (!info.contains(name)) {
        qWarning().noquote() << kTag << "Current wallet not found in walletsInfo" << name;
        return;
    }
    // On a const QMap the index operator returns a copy; binding it to a const reference keeps
    // that copy alive to the end of the function.
    const CommonWallet::WalletInfo& wallet = info[name];
    if (wallet.publicKeyHash.isEmpty()) {
        qWarning().noquote() << kTag << "Public key hash is empty for current wallet" << name;
        return;
    }
    for (auto it = wallet.networks.cbegin(); it != wallet.networks.cend(); ++it)
        if (!it.value().address.isEmpty())
            m_queue.append({it.value().address, it.key(), wallet.walletName, wallet.publicKeyHash, 0});
    if (!m_inProgress) sendNextRequest();
}

// Sends the head of the queue and leaves it there until its reply comes, so that the reply can be
// matched with it. An empty queue ends the chain and lets a later refresh start a new one.
void ZyrSharedFundsController::sendNextRequest() {
    if (m_queue.isEmpty()) {
        m_inProgress = false;
        return;
    }
    SharedListRequest& head = m_queue.first();
    head.serial = m_nextSerial++;
    // Copied for the lambda, because the reference to the head must not be used once a reply has
    // taken that entry out of the queue.
    const quint64 serial = head.serial;
    const QVariantMap params{{QStringLiteral("addr"), head.address},
                             {QStringLiteral("network"), head.network},
                             {QStringLiteral("verbose"), QStringLiteral("true")},
                             {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()}};
    // Set before dispatching: a refusal may answer during the call itself.
    m_inProgress = true;
    ZyrCommandClient::run(
        QString(ZyrCommandName::kWalletSharedList), params, this,
        [this, serial](const ZyrCommandResult& r) {
            bool ok = false;
            const QJsonObject answer = s_answerObject(r, ok);
            // Brings both outcomes into one shape: {"result": {...}} for an answer and {"error":
            // text} for a failure. applySharedList tells them apart by whether "result" is an
            // object.
            onSharedListReply(serial, ok ? QJsonObject{{QStringLiteral("result"), answer}} : answer);
        },
        ZyrCommandClient::Session::System);
}

void ZyrSharedFundsController::onSharedListReply(quint64 serial, const QJsonObject& reply) {
    // Only the reply to the current head counts. After a reset the queue is empty or its head has
    // a newer serial, so an old reply can neither change the list nor take out another request.
    if (m_queue.isEmpty() || m_queue.first().serial != serial) {
        qWarning().noquote() << kTag << "[rcvSharedList] Reply matches no outstanding request, dropped";
        return;
    }
    // Taken out before the next send, which would otherwise repeat the same request.
    const SharedListRequest request = m_queue.takeFirst();
    applySharedList(request, reply);
    // Reached also when the reply was an error, since applySharedList only logs it; one failing
    // wallet does not hold up the others.
    sendNextRequest();
    softUpdateSelectedSharedFund();
}

void ZyrSharedFundsController::applySharedList(const SharedListRequest& request, const QJsonObject& reply) {
    // Failures come at two levels: here the command gave no usable answer, below the answer itself
    // lacks "success": true. Both leave the old rows in place, so a passing error does not empty
    // the list.
    if (!reply.value(QStringLiteral("result")).isObject()) {
        qWarning().noquote() << kTag << "[rcvSharedList] Request failed:"
                             << reply.value(QStringLiteral("error")).toVariant().toString();
        return;
    }
    const QJsonObject result = reply.value(QStringLiteral("result")).toObject();
    if (!result.value(QStringLiteral("success")).toBool(false)) {
        qWarning().noquote() << kTag << "[rcvSharedList] Request failed:"
                             << result.value(QStringLiteral("message")).toVariant().toString();
        return;
    }
    if (!result.value(QStringLiteral("data")).isObject()) return;
    const auto groups = ZyrSharedFundsReplies::readSharedListData(result.value(QStringLiteral("data")).toObject(),
                                                            request.publicKeyHash, request.walletName);
    // Only the networks named in the reply are replaced, and only for the wallet key that was
    // asked; other rows of the model are not touched.
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        m_model->replaceNetworkItems(request.publicKeyHash, it.key(), it.value());
        for (const ZyrSharedFundsModel::Item& item : it.value())
            updateWaitingOperations(item.txHash, item.waitingOperationsHashes);
    }
}

void ZyrSharedFundsController::sharedList(const QVariantMap& args) {
    ZYR_ASSERT_MAIN_THREAD();
    // Answers of a list the screens ask for themselves are not applied to the full list: they
    // name no wallet of the refresh queue.
    QVariantMap params = args;
    // Inserting replaces an address the caller may have put under this key, so the current node is
    // the one asked.
    params.insert(QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl());
    ZyrCommandClient::run(QString(ZyrCommandName::kWalletSharedList), params, this, [](const ZyrCommandResult&) {
        qWarning().noquote() << kTag << "[rcvSharedList] Reply matches no outstanding request, dropped";
    });
}

void ZyrSharedFundsController::sharedInfo(const QVariantMap& args) {
    ZYR_ASSERT_MAIN_THREAD();
    QVariantMap params = args;
    params.insert(QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl());
    ZyrCommandClient::run(QString(ZyrCommandName::kWalletSharedInfo), params, this, [](const ZyrCommandResult&) {
        qDebug().noquote() << kTag << "rcvSharedInfo called (manual mode only, no auto-queue)";
    });
}

// ---------------------------------------------------------------- selection and lookups

void ZyrSharedFundsController::setSelectedSharedFund(const QString& txHash, const QString& network) {
    ZYR_ASSERT_MAIN_THREAD();
    // Cleared before the search, so the model holds at most one row, and none when the fund is not
    // listed.
    m_selected->clear();
    const int row = listedFundRow(txHash, network);
    if (row < 0) return;
    // This is a copy: later changes of the list reach it only through
    // softUpdateSelectedSharedFund.
    m_selected->addItem(m_model->getItem(row));
    qDebug().noquote() << kTag << "Selected shared fund:" << txHash << "network:" << network;
    emit pendingCountForSelectedChanged();
}

void ZyrSharedFundsController::clearSelectedSharedFund() {
    ZYR_ASSERT_MAIN_THREAD();
    m_selected->clear();
    qDebug().noquote() << kTag << "Cleared selected shared fund";
    emit pendingCountForSelectedChanged();
}

void ZyrSharedFundsController::softUpdateSelectedSharedFund() {
    if (m_selected->size() == 0) return;
    const ZyrSharedFundsModel::Item current = m_selected->getItem(0);
    const int row = listedFundRow(current.txHash, current.network);
    // A fund can be absent for a while, for example after the list was cleared for a full refresh.
    // The old copy then stays until the fund is listed again.
    if (row < 0) return;
    const ZyrSharedFundsModel::Item fresh = m_model->getItem(row);
    // Without a difference nothing is written or signalled, so the views do not redraw at each
    // refresh. A field missing from this comparison would not reach the selected copy by its own
    // change, so a new displayed field belongs here too.
    const bool same = fresh.tag == current.tag && fresh.balance == current.balance && fresh.token == current.token &&
                      fresh.creator == current.creator && fresh.signatureThreshold == current.signatureThreshold &&
                      fresh.verificators == current.verificators &&
                      fresh.waitingOperationsCount == current.waitingOperationsCount &&
                      fresh.txHashFinal == current.txHashFinal && fresh.ownerHashes == current.ownerHashes;
    if (same) return;
    m_selected->updateSingleItem(0, fresh);
    qDebug().noquote() << kTag << "Soft updated selected shared fund:" << fresh.txHash;
    emit pendingCountForSelectedChanged();
}

void ZyrSharedFundsController::onAccountDetailsUpdated(QString txHash, QString network, QVariantMap) {
    if (m_selected->size() == 0) return;
    const ZyrSharedFundsModel::Item current = m_selected->getItem(0);
    // Both hash and network must match, as in listedFundRow. The details in the signal are not
    // needed, because the soft update reads the row from the model.
    if (current.txHash != txHash || current.network != network) return;
    qDebug().noquote() << kTag << "Selected fund details updated, triggering soft update";
    softUpdateSelectedSharedFund();
}

// Rows without haveFunds are passed over, so -1 can also mean that the hash is present but not as
// a usable fund. The index holds only until the model changes; use it at once.
int ZyrSharedFundsController::listedFundRow(const QString& txHash, const QString& network) const {
    for (int i = 0; i < m_model->size(); ++i) {
        const ZyrSharedFundsModel::Item item = m_model->getItem(i);
        if (item.haveFunds && item.txHash == txHash && item.network == network) return i;
    }
    return -1;
}

// Finds the fund in which an operation waits: the hash looked for is that of the operation, not of
// the fund.
int ZyrSharedFundsController::listedFundOfWaitingOperation(const QString& operationHash, const QString& network) const {
    for (int i = 0; i < m_model->size(); ++i) {
        const ZyrSharedFundsModel::Item item = m_model->getItem(i);
        if (item.haveFunds && item.network == network && item.waitingOperationsHashes.contains(operationHash)) return i;
    }
    return -1;
}

// Looks by hash alone and takes the first row on any network, with or without haveFunds. An
// unlisted hash gives 1, which a caller cannot tell from a fund that needs one signature.
int ZyrSharedFundsController::getRequiredSignatures(const QString& txHash) const {
    ZYR_ASSERT_MAIN_THREAD();
    for (int i = 0; i < m_model->size(); ++i)
        if (m_model->getItem(i).txHash == txHash) return m_model->getItem(i).signatureThreshold;
    return 1;
}

QString ZyrSharedFundsController::getNetworkForSharedFund(const QString& txHash) const {
    ZYR_ASSERT_MAIN_THREAD();
    for (int i = 0; i < m_model->size(); ++i)
        if (m_model->getItem(i).txHash == txHash) return m_model->getItem(i).network;
    // An unlisted fund gives this fixed name, so the result does not prove that the fund was
    // found.
    return QStringLiteral("Quenric");
}

QStringList ZyrSharedFundsController::getOwnerHashesFromSharedFund(const QString& txHash) const {
    ZYR_ASSERT_MAIN_THREAD();
    for (int i = 0; i < m_model->size(); ++i)
        if (m_model->getItem(i).txHash == txHash) return m_model->getItem(i).ownerHashes;
    return {};
}

int ZyrSharedFundsController::pendingCountForSelected() const {
    ZYR_ASSERT_MAIN_THREAD();
    if (m_selected->size() == 0) return 0;
    // Counted from the waiting operations model and not from the waitingOperationsCount of the
    // selected copy, so the number follows that model.
    return static_cast<int>(m_waitingModel->getOperationsForSharedFund(m_selected->getItem(0).txHash).size());
}

// ---------------------------------------------------------------- operations

void ZyrSharedFundsController::emitResult(Operation op, const QVariant& result) {
    // There is no default branch, so compilers can warn when an operation is added without its
    // signal.
    switch (op) {
    case Operation::hold: emit sigSharedHold(result); break;
    case Operation::refill: emit sigSharedRefill(result); break;
    case Operation::take: emit sigSharedTake(result); break;
    case Operation::sign: emit sigSharedSign(result); break;
    }
}

// Answers through the same signal as a finished command, so a form needs one handler for both. The
// operation methods return right after it, before any command is run.
void ZyrSharedFundsController::refuse(Operation op, const QString& message) {
    qWarning().noquote() << kTag << message;
    emitResult(op, QVariantMap{{QStringLiteral("success"), false}, {QStringLiteral("message"), message}});
}

void ZyrSharedFundsController::runOperation(Operation op, const QString& command, const QVariantMap& params) {
    // The node address and data path are added to a copy here, so the operation methods need not
    // pass them; inserting would replace values of the same name.
    QVariantMap full = params;
    full.insert(QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl());
    full.insert(QStringLiteral("dataPath"), Zyr::WalletDefines::WalletStorage::DATA_PATH);
    ZyrCommandClient::run(command, full, this, [this, op](const ZyrCommandResult& r) {
        bool ok = false;
        const QJsonObject result = s_answerObject(r, ok);
        if (!ok) {
            // The screens treat a result without "success" as a failure; the text tells why.
            emitResult(op, r.ok ? QVariantMap{} : QVariantMap{{QStringLiteral("success"), false},
                                                            {QStringLiteral("message"), r.message}});
            return;
        }
        // A missing number_error reads as 0 and lets the result through. With 1, "success" is
        // overwritten with false while the node's other fields are kept, so the screen can show
        // its text.
        if (result.value(QStringLiteral("number_error")).toInt() == 1) {
            // A refusal the node reports inside its result: tell the user, with the node's text.
            QVariantMap failure = result.toVariantMap();
            failure.insert(QStringLiteral("success"), false);
            emitResult(op, failure);
            return;
        }
        emitResult(op, result.toVariantMap());
    });
}

void ZyrSharedFundsController::sharedHold(const QVariantMap& args) {
    ZYR_ASSERT_MAIN_THREAD();
    const QString network = s_arg(args, "network"), address = s_arg(args, "wallet_address"),
                  wallet = s_arg(args, "wallet_name"), token = s_arg(args, "token"), amount = s_arg(args, "amount"),
                  minimum = s_arg(args, "signs_minimum"), owners = s_arg(args, "verificator_addresses");
    // The fee and tag are not required: an empty fee is replaced by s_fee and an empty tag is sent
    // as it is.
    if (network.isEmpty() || address.isEmpty() || wallet.isEmpty() || token.isEmpty() || amount.isEmpty() ||
        minimum.isEmpty() || owners.isEmpty()) {
        qWarning().noquote() << kTag << "Missing required parameters for sharedHold";
        // The form waits for the answer: it gets one.
        return refuse(Operation::hold, tr("The operation was not sent: some of its details are missing."));
    }
    const QString coins = s_normalisedAmount(amount);
    if (coins.isEmpty()) return refuse(Operation::hold, QStringLiteral("Invalid amount for sharedHold"));
    // Some names change on the way: the form's "wallet_name" and "verificator_addresses" go out as
    // "wallet" and "verificator_addrs".
    runOperation(Operation::hold, QString(ZyrCommandName::kTxSharedHold),
                 {{QStringLiteral("network"), network},
                  {QStringLiteral("wallet_address"), address},
                  {QStringLiteral("wallet"), wallet},
                  {QStringLiteral("token"), token},
                  {QStringLiteral("amount"), coins},
                  {QStringLiteral("fee"), s_fee(s_arg(args, "fee"))},
                  {QStringLiteral("signs_minimum"), minimum},
                  {QStringLiteral("verificator_addrs"), owners},
                  {QStringLiteral("tag"), s_arg(args, "tag")},
                  {QStringLiteral("nodeMode"), QString::fromStdString(ZyrNodeMode::getNodeModeString())}});
}

void ZyrSharedFundsController::sharedRefill(const QVariantMap& args) {
    ZYR_ASSERT_MAIN_THREAD();
    const QString network = s_arg(args, "network"), address = s_arg(args, "wallet_address"),
                  wallet = s_arg(args, "wallet_name"), value = s_arg(args, "value"),
                  fund = s_arg(args, "transaction_hash"), hold = s_arg(args, "hold_address");
    if (network.isEmpty() || address.isEmpty() || wallet.isEmpty() || value.isEmpty() || fund.isEmpty()) {
        qWarning().noquote() << kTag << "Missing required parameters for sharedRefill";
        // The form waits for the answer: it gets one.
        return refuse(Operation::refill, tr("The operation was not sent: some of its details are missing."));
    }
    // The fund must be in the current list on this very network; the same hash listed on another
    // network is refused. After the list was cleared, refills are refused until a reply brings the
    // fund back.
    if (listedFundRow(fund, network) < 0)
        return refuse(Operation::refill, QStringLiteral("Shared fund %1 is not listed on network %2").arg(fund, network));
    const QString coins = s_normalisedAmount(value);
    if (coins.isEmpty()) return refuse(Operation::refill, QStringLiteral("Invalid amount for sharedRefill"));
    QVariantMap params{{QStringLiteral("network"), network},         {QStringLiteral("wallet_address"), address},
                       {QStringLiteral("wallet"), wallet},           {QStringLiteral("amount"), coins},
                       {QStringLiteral("fee"), s_fee(s_arg(args, "fee"))}, {QStringLiteral("tx_hash"), fund},
                       {QStringLiteral("token"), s_arg(args, "token")}};
    // Left out entirely when not given, so the command does not receive an empty address.
    if (!hold.isEmpty()) params.insert(QStringLiteral("hold_address"), hold);
    runOperation(Operation::refill, QString(ZyrCommandName::kTxSharedRefill), params);
}

void ZyrSharedFundsController::sharedTake(const QVariantMap& args) {
    ZYR_ASSERT_MAIN_THREAD();
    const QString network = s_arg(args, "network"), address = s_arg(args, "wallet_address"),
                  wallet = s_arg(args, "wallet_name"), fund = s_arg(args, "transaction_hash"),
                  value = s_arg(args, "value"), to = s_arg(args, "to_addr"), hold = s_arg(args, "hold_address");
    if (network.isEmpty() || address.isEmpty() || wallet.isEmpty() || fund.isEmpty() || value.isEmpty() ||
        to.isEmpty()) {
        qWarning().noquote() << kTag << "Missing required parameters for sharedTake";
        // The form waits for the answer: it gets one.
        return refuse(Operation::take, tr("The operation was not sent: some of its details are missing."));
    }
    // The same rule as for a refill, checked before the command runs: a fund that has left the
    // list cannot be taken from.
    if (listedFundRow(fund, network) < 0)
        return refuse(Operation::take, QStringLiteral("Shared fund %1 is not listed on network %2").arg(fund, network));
    QVariantMap params{{QStringLiteral("network"), network},   {QStringLiteral("wallet_address"), address},
                       {QStringLiteral("wallet"), wallet},     {QStringLiteral("token"), s_arg(args, "token")},
                       {QStringLiteral("tx_hash"), fund},      {QStringLiteral("fee"), s_fee(s_arg(args, "fee"))},
                       {QStringLiteral("amount"), value},      {QStringLiteral("addr"), to}};
    if (!hold.isEmpty()) params.insert(QStringLiteral("hold_address"), hold);
    runOperation(Operation::take, QString(ZyrCommandName::kTxSharedTake), params);
}

void ZyrSharedFundsController::sharedSign(const QVariantMap& args) {
    ZYR_ASSERT_MAIN_THREAD();
    const QString network = s_arg(args, "network"), operation = s_arg(args, "transaction_hash"),
                  wallet = s_arg(args, "wallet_name"), cert = s_arg(args, "cert_name");
    if (network.isEmpty() || operation.isEmpty()) {
        qWarning().noquote() << kTag << "Missing required parameters for sharedSign";
        // The form waits for the answer: it gets one.
        return refuse(Operation::sign, tr("The operation was not sent: some of its details are missing."));
    }
    // With the next test this asks for exactly one signer, a wallet or a certificate; both
    // together are refused rather than one being preferred.
    if (!wallet.isEmpty() && !cert.isEmpty())
        return refuse(Operation::sign, QStringLiteral("Only one of wallet_name OR cert_name should be provided for sharedSign"));
    if (wallet.isEmpty() && cert.isEmpty())
        return refuse(Operation::sign, QStringLiteral("Either wallet_name OR cert_name must be provided for sharedSign"));
    // For signing, "transaction_hash" is the hash of the waiting operation, so it is looked up
    // among the operations of the listed funds and not among the funds themselves.
    if (listedFundOfWaitingOperation(operation, network) < 0)
        return refuse(Operation::sign,
                      QStringLiteral("Operation %1 waits in no listed shared fund on network %2").arg(operation, network));
    QVariantMap params{{QStringLiteral("network"), network}, {QStringLiteral("tx_hash"), operation}};
    // After the tests above an empty wallet means that the certificate is set, so one key is sent,
    // and it tells the command which kind of signer is meant.
    params.insert(wallet.isEmpty() ? QStringLiteral("certName") : QStringLiteral("wallet"), wallet.isEmpty() ? cert : wallet);
    runOperation(Operation::sign, QString(ZyrCommandName::kTxSharedSign), params);
}

bool ZyrSharedFundsController::isRecipientAddress(const QString& address, const QString& network) const
{
    ZYR_ASSERT_MAIN_THREAD();
    const std::string text = address.trimmed().toStdString();
    // The word "null" is refused as text, and so is an address from which no key hash can be read.
    // Spaces around the address are ignored here, but the caller's own text keeps them.
    if (text.empty() || text == "null" || ZyrWalletInterface::getPublicKeyHashFromAddress(text).empty())
        return false;
    const auto known = ZyrWalletInterface::NETWORKS_ID.find(network.toStdString());
    // A network without a known id offers nothing to compare, so an address that could be read is
    // accepted there.
    if (known == ZyrWalletInterface::NETWORKS_ID.end())
        return true;
    // Writes the id as 16 hex digits in capitals after a small "0x": an id of 0xab becomes
    // "0x00000000000000AB". Capitalising also changes the prefix, which is why it is put back. The
    // comparison below is by text, so padding and case must match exactly.
    const QString id = QStringLiteral("0x%1").arg(known->second, 16, 16, QLatin1Char('0')).toUpper().replace(
        QStringLiteral("0X"), QStringLiteral("0x"));
    return QString::fromStdString(ZyrWalletInterface::getNetworkIdFromAddress(text)) == id;
}
