// Modules controller; see zyr_modules_controller.h.
#include "app/json/coin_calculator.h"
#include "app/json/string_date_workers.h"
#include "app/shell/zyr_modules_controller.h"

#include "app/core/zyr_thread_checks.h"
#include "app/commands/framework/zyr_command_framework.h"
#include "app/core/config_data_manager.h"
#include "app/core/zyr_abstract_module.h"
#include "app/shell/zyr_command_wiring.h"
#include "app/shell/zyr_platform_notifier.h"
#include "app/shell/zyr_service_controller.h"
#include "app/shell/zyr_web3_wallet_adapter.h"
#include "app/node/vortelinenode_qml_wrapper.h"
#include "app/node/zyr_node_mode.h"
#include "app/node/zyr_notify_controller.h"
#include "app/web3/dapps/zyr_module_browser.h"
#include "app/ui/certificates/zyr_module_certificates.h"
#include "app/ui/console/zyr_command_history_model.h"
#include "app/ui/console/zyr_module_console.h"
#include "app/web3/dapps/zyr_module_dapps.h"
#include "app/ui/exchange/zyr_module_dex_light_panel.h"
#include "app/ui/diagnostics/zyr_diagnostic_model.h"
#include "app/ui/diagnostics/zyr_module_diagnostics.h"
#include "app/ui/logs/zyr_module_log.h"
#include "app/ui/master_node/zyr_module_master_node.h"
#include "app/ui/networks/zyr_module_networks.h"
#include "app/ui/orders/zyr_module_orders.h"
#include "app/ui/qrscanner/zyr_module_qr_scanner.h"
#include "app/ui/settings/zyr_module_settings.h"
#include "app/ui/shared_funds/zyr_shared_funds_controller.h"
#include "app/ui/srv_dex/zyr_module_srv_dex.h"
#include "app/ui/tokens/zyr_module_tokens.h"
#include "app/ui/transactions/zyr_module_tx_explorer.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_module_wallet.h"
#include "app/web3/zyr_module_web3.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSettings>

namespace {
// The wallet-name list exists before anything asks for it.
[[maybe_unused]] const ZyrAbstractWalletList* s_walletList = ZyrAbstractWalletList::global();
}  // namespace

// Sets up the wallet's main-thread objects in one pass through the constructor: it connects the
// data, timeout and approval sources, readies the command framework, then creates workers and
// modules and exposes them to QML as context properties. The two name maps hold what the
// destructor deletes; objects published without entering a map are left alone by it. Afterwards
// the slots and setters store a node or network value first and signal it second, so a slot that
// reads the property back sees the new value. Approval requests go through relayOperation to the
// notifier and QML, and the user's answer returns through userOperationApproved.
ZyrModulesController::ZyrModulesController(QQmlApplicationEngine* engine, ZyrServiceController* serviceController,
                                           QObject* application, int option, VortelineNodeQmlWrapper* nodeWrapper,
                                           QObject* parent)
    : ZyrModuleHost(parent),
      m_serviceController(serviceController),
      m_engine(engine),
      m_operationUi(ZyrOperationUIManager::instance()),
      m_application(application),
      m_nodeWrapper(nodeWrapper),
      m_option(option)
{
    ZYR_ASSERT_MAIN_THREAD();
    // A null service controller is allowed: data then stays null, the connections that need it are
    // skipped, and networkListEmpty counts the list as empty.
    ZyrDataManager* data = serviceController ? serviceController->getDataManager() : nullptr;
    if (data)
        connect(data, &ZyrDataManager::networkListChanged, this, &ZyrModulesController::readyReceiveData);
    if (serviceController && serviceController->getNotifyController())
        connect(serviceController->getNotifyController(), &ZyrNotifyController::sigNotifyTimeOut, this,
                &ZyrModulesController::notifyTimeOutSlot);
    if (m_operationUi) {
        connect(m_operationUi, &ZyrOperationUIManager::sendOperationData, this, &ZyrModulesController::relayOperation);
        connect(m_operationUi, &ZyrOperationUIManager::operationWithdrawn, this,
                &ZyrModulesController::operationWithdrawnFromUI);
    }
    // The router is initialized at most once, by whichever side comes first, and only when there
    // is a data manager to give it. The order below matters too: the command families are
    // registered before the Web3 registry validates its references to commands.
    if (data && !CommandRouter::instance()->isInitialized())  // the service controller's run() does it first
        CommandRouter::instance()->initialize(data);
    installMainThreadPoster();
    ZyrCommandWiring::registerAllFamilies();
    Web3::Web3MethodRegistry::instance()->validateCommandReferences();

    // Both calls need the connections and the command set-up above. They run inside the
    // constructor, so modulesReady, emitted at the end of initModules, reaches only connections
    // made by then.
    initWorkers();
    initModules();

    // m_nodeInstalled starts as false, so this first call signals only if the wrapper reports an
    // installed node.
    refreshInstalled();
    // This emit leaves m_initSignalled false on purpose of the later one: with an empty list
    // initDone goes out here and again at the first networkListChanged. With a filled list nothing
    // is emitted here, and the first networkListChanged sends it.
    if (networkListEmpty()) {
        qDebug() << "[ZyrModulesController] No networks available - emitting initDone (will re-emit when networks "
                    "appear)";
        emit initDone();
    }
}

void ZyrModulesController::installMainThreadPoster()
{
    // Results come back through the application object, which outlives every window and
    // module; once it is gone a late result has nowhere to go and is dropped.
    ZyrTaskRunner::setMainThreadPoster([](ZyrTaskRunner::Task task) {
        // The queued call puts the task into the event loop of the thread the application object
        // lives in, so it never runs inside the worker that posted it.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
    });
}

ZyrModulesController::~ZyrModulesController()
{
    // The poster is global to the task runner, so it is taken away before any module or worker is
    // destroyed. The objects are deleted here rather than left to QObject's child clean-up, so
    // that they go while this controller's members still exist; deleting a child also removes it
    // from its parent, which rules out a second delete.
    ZyrTaskRunner::setMainThreadPoster(nullptr);
    // Modules, then workers, each in the order of their names.
    for (ZyrAbstractModule* module : std::as_const(m_modules))
        delete module;
    m_modules.clear();
    for (QObject* worker : std::as_const(m_workers))
        delete worker;
    m_workers.clear();
}

// Null if none was given, and null again once that object is destroyed, because m_application is a
// QPointer.
QObject* ZyrModulesController::applicationObject() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_application.data();
}

// Without an engine the object is not exposed, but its name is still recorded, so publishedNames
// gives the same list either way. Ownership does not change: a context property only refers to the
// object.
void ZyrModulesController::publish(const QString& name, QObject* object)
{
    if (m_engine)
        m_engine->rootContext()->setContextProperty(name, object);
    m_published << name;
}

// Names must be unique. A second module under the same name would replace the first in m_modules,
// and the destructor's loop would no longer reach the first one.
void ZyrModulesController::addModule(const QString& name, ZyrAbstractModule* module)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_modules.insert(name, module);
    publish(name, module);
    if (module)
        module->setName(name);
}

// The destructor deletes what is registered here, so a worker that belongs to someone else should
// go through publish alone.
void ZyrModulesController::addWorker(const QString& name, QObject* worker)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_workers.insert(name, worker);
    publish(name, worker);
}

void ZyrModulesController::initWorkers()
{
    // The date, amount-text and coin-arithmetic helpers of the JSON layer.
    const std::pair<const char*, QObject*> workers[] = {
        {"dateWorker", new ZyrDateWorker(this)},
        {"stringWorker", new ZyrStringWorker(this)},
        {"mathWorker", new ZyrMathWorker(this)},
    };
    for (const auto& [name, worker] : workers) {
        // The object name and the QML name are kept the same.
        worker->setObjectName(QLatin1String(name));
        addWorker(QLatin1String(name), worker);
    }
}

// The order of creation is part of the contract: the wallet module exists before the shared-funds
// controller attaches to it, the notifier before the Web3 module that is given it, and the Web3
// module before the transaction queue.
void ZyrModulesController::initModules()
{
    auto* wallet = new ZyrModuleWallet(this);
    addModule(QStringLiteral("walletModule"), wallet);
    // The shared-funds tab lives and dies with the wallet module.
    ZyrSharedFundsController::attach(this, wallet);
    addModule(QStringLiteral("dexModule"), new ZyrModuleDexLightPanel(this));
    addModule(QStringLiteral("srvDexModule"), new ZyrModuleSrvDex(this));
    addModule(QStringLiteral("txExplorerModule"), new ZyrModuleTxExplorer(this));
    addModule(QStringLiteral("settingsModule"), new ZyrModuleSettings(this));
    addModule(QStringLiteral("networksModule"), new ZyrModuleNetworks(this));
    addModule(QStringLiteral("dAppsModule"), new DApps::ZyrModuledApps(this));
    addModule(QStringLiteral("tokensModule"), new ZyrModuleTokens(this));
    addModule(QStringLiteral("certificatesModule"), new ZyrModuleCertificates(this));
    addModule(QStringLiteral("consoleModule"), new ZyrModuleConsole(this));
    addModule(QStringLiteral("logsModule"), new ZyrModuleLog(this));
    addModule(QStringLiteral("diagnosticsModule"), new ZyrModuleDiagnostics(this));
    addModule(QStringLiteral("ordersModule"), new ZyrModuleOrders(this));
    addModule(QStringLiteral("nodeMasterModule"), new ZyrModuleMasterNode(this));
    addModule(QStringLiteral("qrScannerModule"), new QrScanner::ZyrModuleQrScanner(this));

    // The notifier is a singleton parented to the application object, so it is published without
    // addModule; in m_modules the destructor would delete it. The empty string makes it take the
    // application's window icon for the tray.
    Zyr::ZyrPlatformNotifier* notifier = Zyr::ZyrPlatformNotifier::instance();
    notifier->initialize(QString());
    publish(QStringLiteral("platformNotifier"), notifier);

    auto* web3 = new Web3::ZyrModuleWeb3(this);
    web3->setPlatformNotifier(notifier);
    // The only use of the service controller that needs a check here, since connect must not be
    // given a null receiver.
    if (m_serviceController)
        connect(web3, &Web3::ZyrModuleWeb3::serverStartError, m_serviceController,
                &ZyrServiceController::web3ServerStartError);
    // The wallet data is loaded by now; the protocols learn the wallet names from here on.
    connect(this, &ZyrModulesController::modulesReady, web3,
            [this, web3]() { web3->setWalletSource(new ZyrWeb3WalletAdapter(m_serviceController, web3)); });
    addModule(QStringLiteral("web3Module"), web3);

    // After the Web3 module, so the queue finds the Web3 sessions restored.
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::getTransactionController();
    // The stored entries are loaded before onInit runs on them.
    queue->loadQueue();
    queue->onInit();
    qInfo() << "[ZyrModulesController] Transaction queue initialized after Web3 sessions";

    addModule(QStringLiteral("browserModule"), new Browser::ZyrModuleBrowser(this));
    // These two shared models and the controller itself are published but kept out of the maps, so
    // the destructor does not delete them.
    publish(QStringLiteral("diagnosticNodeModel"), ZyrAbstractDiagnosticModel::global());
    publish(QStringLiteral("commandHistoryModel"), ZyrCommandHistoryModel::instance());
    publish(QStringLiteral("modulesController"), this);
    // Comes last, when every name is on the root context; the connection made above then gives the
    // Web3 module its wallet source.
    emit modulesReady();
}

// Handles one operation that waits for the user. A "write" operation is shown as an approval
// request from the wallet, any other type as a plain warning. The write case passes an empty
// request id, so clicking its message cannot produce approvalNotificationClicked for this
// operation. QML gets the whole map in both cases, even when desktop notifications are disabled.
void ZyrModulesController::relayOperation(const QVariantMap& data)
{
    // The default text applies only when "head" is absent; a head that is present but empty stays
    // empty.
    const QString head = data.value(QStringLiteral("head"), tr("Confirmation Required")).toString();
    const QString command = data.value(QStringLiteral("commandName")).toString();
    const QString type = data.value(QStringLiteral("operationType")).toString();
    Zyr::ZyrPlatformNotifier* notifier = Zyr::ZyrPlatformNotifier::instance();
    if (type == QLatin1String("write"))
        notifier->showApprovalRequired(tr("Wallet"), command, QString(), {});
    else
        notifier->showNotification(head, tr("Please review and confirm the operation"), QStringLiteral("warning"));
    emit sendOperationDataToUI(data);
}

// Passes the user's answer to the operation manager first and then announces it. If the manager is
// gone there is nobody to carry out the operation, so even a true answer is announced as false.
void ZyrModulesController::userOperationApproved(bool isApprove)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_operationUi) {
        m_operationUi->userOperationApproved(isApprove);
        emit operationApproved(isApprove);
    } else {
        emit operationApproved(false);
    }
}

// A missing service controller or data manager counts as empty, so start-up and a mode change
// still emit initDone without them.
bool ZyrModulesController::networkListEmpty() const
{
    ZyrDataManager* data = m_serviceController ? m_serviceController->getDataManager() : nullptr;
    return !data || data->getNetworkList().isEmpty();
}

// Runs at each networkListChanged but emits once per round: after the first call the flag blocks
// the rest until slotNodeModeChange clears it. For example, three list changes after start-up give
// one initDone from here.
void ZyrModulesController::readyReceiveData()
{
    if (m_initSignalled)
        return;
    m_initSignalled = true;
    emit initDone();
}

void ZyrModulesController::slotNodeModeChange()
{
    ZYR_ASSERT_MAIN_THREAD();
    emit sigNodeModeChagned();
    refreshInstalled();
    // Cleared before the list is checked, so the new mode gets its own initDone at the next list
    // change, whether or not one is emitted below.
    m_initSignalled = false;
    if (networkListEmpty()) {
        qDebug() << "[ZyrModulesController] Mode changed, no networks - emitting initDone (will re-emit when "
                    "networks appear)";
        emit initDone();
    }
}

void ZyrModulesController::setIsNodeWorking(bool working)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (working == m_nodeWorking)
        return;
    if (working) {
        // Must run before m_nodeWorking is set, because cleareProgressInfo logs the last
        // percentage only while the node is not yet working. Going from 80 % to working logs 80,
        // signals progress 0, and then signals the working state. Going back to not working leaves
        // the progress as it is.
        cleareProgressInfo();
        qInfo() << "[NODE LOADED]";
    }
    m_nodeWorking = working;
    emit nodeWorkingChanged();
}

// The notify timeout counts as the node having loaded, so QML does not stay in the loading state.
// It takes the same steps as setIsNodeWorking(true) and can only turn the flag on.
void ZyrModulesController::notifyTimeOutSlot()
{
    if (m_nodeWorking)
        return;
    cleareProgressInfo();
    qInfo() << "[NODE LOADED]";
    m_nodeWorking = true;
    emit nodeWorkingChanged();
}

void ZyrModulesController::setNodeLoadProgress(int progress)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (progress != m_nodeLoadProgress && !m_nodeWorking)
        qInfo() << "[NODE LOADING PERCENT] - " << m_nodeLoadProgress << " %";
    m_nodeLoadProgress = progress;
    // Sent on every call, including one that repeats the current value.
    emit nodeLoadProgressChanged();
}

void ZyrModulesController::cleareProgressInfo()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_nodeLoadProgress != 0 && !m_nodeWorking)
        qInfo() << "[NODE LOADING PERCENT] - " << m_nodeLoadProgress << " %";
    m_nodeLoadProgress = 0;
    emit nodeLoadProgressChanged();
}

void ZyrModulesController::setNodeIsConnected(bool connected)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (connected == m_nodeIsConnected)
        return;
    m_nodeIsConnected = connected;
    emit nodeIsConnectedChanged();
    // The installed flag is read again only in local mode; in other modes a connection change
    // leaves it alone.
    if (ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL)
        refreshInstalled();
}

void ZyrModulesController::isNodeInastalledUpdate()
{
    ZYR_ASSERT_MAIN_THREAD();
    refreshInstalled();
}

// Every path that may change the installed flag ends here: construction, a mode change, a local
// connection change and isNodeInastalledUpdate. A missing or destroyed wrapper counts as not
// installed, and the signal goes out only when the value differs.
void ZyrModulesController::refreshInstalled()
{
    VortelineNodeQmlWrapper* wrapper = m_nodeWrapper.data();
    const bool installed = wrapper && wrapper->nodeInstalled();
    if (installed != m_nodeInstalled) {
        m_nodeInstalled = installed;
        emit isNodeInstalledChanged();
    }
}

// The name is stored in memory and in the settings before the signal, so a receiver finds both up
// to date. There is no check for an unchanged name: setting the same one again writes and signals
// again.
void ZyrModulesController::setCurrentNetwork(const QString& name)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_currentNetwork = name;
    ConfigDataManger().settings->setValue(QLatin1String(Zyr::SettingsKeys::NETWORK_NAME), name);
    emit currentNetworkChanged(name);
}

ZyrServiceControllerBase* ZyrModulesController::services() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_serviceController;
}
