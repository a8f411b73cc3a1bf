// Application object; see zyr_application.h.
#include "app/json/coin_calculator.h"
#include "app/json/string_date_workers.h"
#include "app/shell/zyr_application.h"
#include "app/core/zyr_private_files.h"
#include "app/shell/zyr_command_wiring.h"
#include "app/shell/zyr_damaged_file_notices.h"

#include "app/commands/framework/wallet_table_enrichment_source.h"
#include "app/commands/framework/zyr_command_framework.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/commands/wallet/zyr_wallet_table_feed.h"
#include "app/core/config_data_manager.h"
#include "app/core/zyr_first_frame.h"
#include "app/core/shutdown_manager.h"
#include "app/core/zyr_gui_application.h"
#include "app/shell/zyr_modules_controller.h"
#include "app/core/zyr_paths.h"
#include "app/shell/zyr_service_controller.h"
#include "app/node/zyr_config_worker.h"
#include "app/node/vorteline_node_http_client.h"
#include "app/node/vortelinenode_qml_wrapper.h"
#include "app/node/zyr_ip_address_history.h"
#include "app/node/zyr_node_mode.h"
#include "app/node/zyr_notify_controller.h"
#include "app/ui/console/zyr_command_helper_controller.h"
#include "app/ui/console/zyr_command_history_model.h"
#include "app/ui/common/zyr_file_paths.h"
#include "app/ui/qrcode/zyr_qr_code_quick_item.h"
#include "app/ui/wallet/zyr_address_book.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/web3/dapps/zyr_module_dapps.h"
#include "app/core/zyr_thread_checks.h"
#include "chain/wallet/zyr_chain_tx_compose.h"
#include "sdk/core/zyr_file_utils.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSettings>
#include <QThreadPool>
#include <QUrl>
#include <QtQml>

#include <exception>
#include <mutex>

namespace {
// Shared by the whole process, not kept per object: once clearData() has run, every later call
// returns at once, also the one from the destructor.
bool alreadyCleared = false;

QString s_hostOf(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address);
    return url.host().isEmpty() ? address : url.host();
}

void s_setting(const char* key, const QVariant& value)
{
    ConfigDataManger().settings->setValue(QLatin1String(key), value);
}

QVariant s_read(const char* key, const QVariant& defaultValue)
{
    return ConfigDataManger().settings->value(QLatin1String(key), defaultValue);
}

// Silences an object without deleting it; null is accepted. disconnect() cuts the connections from
// its own signals, while those coming in to its slots stay. The property is set last, when signals
// are already blocked, so setting it notifies nobody.
void s_quiesce(QObject* object)
{
    if (!object)
        return;
    object->disconnect();
    object->blockSignals(true);
    object->setProperty("shuttingDown", true);
}
}  // namespace

ZyrApplication::ZyrApplication(QObject* parent) : QObject(parent)
{
    // The folders exist before setGuiApp() reads settings and starts the services.
    createPaths();
}

ZyrApplication::~ZyrApplication()
{
    if (ShutdownManager::instance()->currentPhase() != ShutdownManager::NOT_SHUTTING_DOWN)
        return;  // the process is ending; nothing is deleted here
    // Drops the pool tasks that have not started and waits at most 500 ms for the running ones,
    // before clearData() deletes the objects.
    QThreadPool::globalInstance()->clear();
    QThreadPool::globalInstance()->waitForDone(500);
    // A destructor is noexcept by default, so an exception leaving this one would end the process
    // through std::terminate.
    try {
        clearData();
    } catch (...) {
    }
}

QObject* ZyrApplication::nodeWrapperObject() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_nodeWrapper;
}

namespace {
// Guards the override text below: publicRpcHost() may be called on other threads while
// setPublicRpcHost() replaces it.
std::mutex s_publicRpcHostLock;
QString s_publicRpcHostOverride;  // what setPublicRpcHost gave; empty while the configured one holds
}  // namespace

// The first non-empty source wins: the override, then the environment variable, then the default
// light address. With no override and the variable set to "node.example", the result is
// "node.example".
QString ZyrApplication::publicRpcHost()
{
    {
        // The inner block limits the lock to the override; the copy to return is made while it is
        // still held, and the environment is read after its release.
        std::lock_guard<std::mutex> lock(s_publicRpcHostLock);
        if (!s_publicRpcHostOverride.isEmpty())
            return s_publicRpcHostOverride;
    }
    const QString env = qEnvironmentVariable("ZYR_PUBLIC_RPC_HOST");
    return env.isEmpty() ? QString::fromStdString(ZyrNodeMode::defaultLightAddress()) : env;
}

void ZyrApplication::setPublicRpcHost(const QString& host)
{
    std::lock_guard<std::mutex> lock(s_publicRpcHostLock);
    // Blank text becomes empty here and so removes the override.
    s_publicRpcHostOverride = host.trimmed();
}

QString ZyrApplication::devPublicRpcHost()
{
    return QStringLiteral("https://rpc-dev.vorteline.network");
}

void ZyrApplication::createPaths()
{
    using namespace Zyr::WalletDefines::WalletStorage;
    // The data, log and wallet folders tell the wallet's addresses, balances and pending
    // operations: owner-only, also when an older version made them readable by others.
    // The dApps folders tell which dApps the user keeps and downloads: owner-only as well.
    for (const QString& path : {STORAGE_PATH, LOG_PATH, DATA_PATH, WALLET_PATH, WALLET_NODE_PATH, DAPPS_PATH,
                                DAPPS_DOWNLOAD_PATH})
        Zyr::PrivateFiles::makeFolder(path);
    // Only the start makes the data folder: from here a save that finds it gone fails and
    // tells (its disk went away) instead of making it again on the machine's own disk.
    zyr_data_folder_set(QFile::encodeName(QFileInfo(DATA_PATH).absoluteFilePath()).constData());
    qDebug() << "App Data Dirs";
    qDebug().noquote() << "Logs       - " + LOG_PATH;
    qDebug().noquote() << "Dapps      - " + DAPPS_PATH;
    qDebug().noquote() << "Data       - " + DATA_PATH;
    qDebug().noquote() << "Wallet     - " + WALLET_PATH;
    qDebug().noquote() << "WalletNode - " + WALLET_NODE_PATH;
}

// Runs the start-up in a fixed order: addresses, service controller, command registration, node
// mode, modules controller, then the QML names. Later steps take pointers made by earlier ones, so
// moving a step up can hand on a null. setModulesControllerOption() has to be called before this,
// as the option is read once, when the modules controller is made.
void ZyrApplication::setGuiApp(ZyrGuiApplication* gui)
{
    ZYR_ASSERT_MAIN_THREAD();
    using namespace Zyr::SettingsKeys;
    // Overwrites the stored light address at each start, so the read below finds the current
    // public host and not one saved by an earlier run. The remote address is only read, and so
    // survives restarts.
    s_setting(RPC_ADDRESS_LIGHT, publicRpcHost());
    m_ipHistory = new ZyrIPAddressHistoryManager(this);
    m_addressBook = new ZyrAddressBook(this);
    m_gui = gui;
    // With no GUI object the engine stays null, and setContextProperties() then does nothing.
    m_engine = gui ? gui->qmlEngine() : nullptr;

    ZyrNodeMode::setRPCAddressLight(s_read(RPC_ADDRESS_LIGHT, publicRpcHost()).toString().toStdString());
    ZyrNodeMode::setRPCAddressRemote(s_read(RPC_ADDRESS_REMOTE, QString()).toString().toStdString());

    // Command results reach the main thread from the first command on: the service
    // controller, the node mode below and its console helper run commands before the
    // modules controller exists.
    ZyrModulesController::installMainThreadPoster();
    // Made without a QObject parent, so this object's destruction does not delete it by itself;
    // clearData() does. The node wrapper and the modules controller are made the same way.
    m_serviceController = new ZyrServiceController(nullptr);
    m_serviceController->run();
    // In-process transaction composition signs "wallet" requests with the wallet's own key.
    zyr_chain_tx_compose_install_wallet_signer();
    qInfo() << "[ZyrApplication] Wallet signer installed for transaction composition";
    ZyrCommandWiring::registerAllFamilies();
    // Queued writes are completed from the data manager's wallet table, and the wallet-outputs
    // command finds wallet folders in it.
    ZyrWalletTableEnrichmentSource::install();
    // Needs the data manager, so it comes after the service controller is made.
    ZyrWalletTableFeed::install(m_serviceController->getDataManager());

    m_dontShowNodeMode = s_read(DONT_SHOW_NODE_MODE, false).toBool();
    const int mode = s_read(NODE_MODE, int(ZyrNodeMode::LIGHT)).toInt();
    qInfo() << "[ZyrApplication] Read node_mode from config:" << mode;
    // Runs before nodeModeChanged is connected to the modules controller, which does not exist
    // yet; that controller gets only later changes. The call also configures the service and, for
    // LOCAL or REMOTE, makes the console helper.
    setNodeMode(mode);
    // Takes effect in REMOTE mode only; in the other modes it returns false before it touches
    // anything.
    setRPCAddress(ZyrNodeMode::getNodeUrl());

    m_dateWorker = new ZyrDateWorker(this);
    m_dateWorker->setObjectName(QStringLiteral("dateWorker"));
    m_nodeWrapper = new VortelineNodeQmlWrapper(m_engine, nullptr);

    // The engine, the service controller and the node wrapper are handed in here and must exist by
    // now.
    m_modulesController = new ZyrModulesController(m_engine, m_serviceController, this, m_modulesOption, m_nodeWrapper,
                                                   nullptr);
    connect(this, &ZyrApplication::nodeModeChanged, m_modulesController, &ZyrModulesController::slotNodeModeChange);
    initMigrateWallets();
    registerQmlTypes();
    // Files found damaged and kept aside while the services and modules loaded: the window
    // tells the user of each once it shows.
    auto* dapps = qobject_cast<DApps::ZyrModuledApps*>(m_modulesController->getModule(QStringLiteral("dAppsModule")));
    // The cast gives null when the module is absent or of another type; the notices then leave out
    // the registry. The address book and the registry are borrowed, which is why clearData() drops
    // the notices first.
    m_damagedNotices = new ZyrDamagedFileNotices(m_addressBook, dapps ? dapps->registry() : nullptr, this);
    // setNodeMode() has already published the names once, but the damaged-file notices did not
    // exist then; this second call adds them.
    setContextProperties();

    // In REMOTE mode with no address saved, neither the readiness nor the polling is touched here.
    // setRPCAddress() does both later, when it is given a non-empty address.
    if (!ZyrNodeMode::getNodeUrl().isEmpty()) {
        ZyrNodeMode::setReadinessState(ZyrNodeMode::Ready);
        if (ZyrDataManager* data = m_serviceController->getDataManager())
            data->startPolling();
    } else {
        qWarning().noquote() << "[ZyrApplication] Cannot start polling: nodeUrl is empty. Mode:" +
                                    QString::fromStdString(ZyrNodeMode::getNodeModeString()) +
                                    " Please configure RPC address for REMOTE mode.";
    }
}

int ZyrApplication::nodeMode() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return ZyrNodeMode::getNodeMode();
}

QString ZyrApplication::nodeURL() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return QString::fromStdString(ZyrNodeMode::getRPCAddress());
}

void ZyrApplication::setNodeMode(int mode)
{
    ZYR_ASSERT_MAIN_THREAD();
    qInfo() << "[ZyrApplication] setNodeMode called with mode:" << mode << "(LOCAL=0, REMOTE=1, LIGHT=2)";
    // The mode is stored and handed to ZyrNodeMode before configureService() runs, so the service
    // is configured with the new mode in force.
    s_setting(Zyr::SettingsKeys::NODE_MODE, mode);
    ZyrNodeMode::setNodeMode(static_cast<ZyrNodeMode::NodeMode>(mode));
    if (m_serviceController) {
        m_serviceController->configureService();
        ZyrDataManager* data = m_serviceController->getDataManager();
        if (ZyrNodeMode::isReady() && data)
            data->startPolling();
        // Made once, on the first switch to LOCAL or REMOTE, and kept afterwards. Starting in
        // LIGHT (2) makes none; going to REMOTE (1) makes it, and going back to LIGHT leaves it in
        // place.
        if ((mode == ZyrNodeMode::LOCAL || mode == ZyrNodeMode::REMOTE) && !m_commandHelper)
            m_commandHelper = new ZyrCommandHelperController(data, this);
    }
    // Comes before the signal, so QML handlers of nodeModeChanged already find a console helper
    // made just above.
    setContextProperties();
    emit nodeModeChanged();
}

bool ZyrApplication::isPublicRpcAddress(const QString& address) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Hosts are compared whole: a trusted node's address may well contain a public host's
    // name as a part ("rpc.vorteline.network.example").
    const QString host = s_hostOf(address.trimmed());
    // An empty or blank address is not a public one, so setRPCAddress() does not refuse it on that
    // ground.
    if (host.isEmpty())
        return false;
    // The development host is compared as well as the host now in force, so it counts as public
    // even when an override or the environment names another. Letter case is ignored:
    // "Node.Example" equals "node.example".
    for (const QString& publicHost : {s_hostOf(devPublicRpcHost()), s_hostOf(publicRpcHost())})
        if (!publicHost.isEmpty() && host.compare(publicHost, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool ZyrApplication::setRPCAddress(const QString& address)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The trusted address can change in REMOTE mode only. The checks run from refusal to success:
    // wrong mode, public host, then an unchanged address, and nothing is written until all three
    // are passed.
    if (ZyrNodeMode::getNodeMode() != ZyrNodeMode::REMOTE)
        return false;
    if (isPublicRpcAddress(address)) {
        qWarning() << "WARNING: An attempt to set a public address for trusted mode.";
        return false;
    }
    // An unchanged address counts as success, but skips the settings write, the history entry and
    // the refresh of the modules.
    if (address == QString::fromStdString(ZyrNodeMode::getRPCAddress()))
        return true;
    s_setting(Zyr::SettingsKeys::RPC_ADDRESS_REMOTE, address);
    ZyrNodeMode::setRPCAddressRemote(address.toStdString());
    if (m_ipHistory)
        m_ipHistory->addToHistory(address);
    // Handles the first usable address after a start without one. If the node is already ready,
    // polling is not started again here; an empty address is stored but starts nothing.
    if (!ZyrNodeMode::isReady() && !address.isEmpty()) {
        qInfo() << "[ZyrApplication] RPC address configured, starting polling";
        ZyrNodeMode::setReadinessState(ZyrNodeMode::Ready);
        if (m_serviceController && m_serviceController->getDataManager())
            m_serviceController->getDataManager()->startPolling();
    }
    // The refresh comes last, so whoever reacts to it reads the new address from ZyrNodeMode.
    if (m_modulesController)
        emit m_modulesController->sigUpdateData();
    if (m_serviceController)
        m_serviceController->updateModulesData();
    return true;
}

QString ZyrApplication::getRPCAddress() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return QString::fromStdString(ZyrNodeMode::getRPCAddress());
}

void ZyrApplication::resetRPCAddress()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Stores the public host as the light address and an empty remote address, so the next start
    // finds the reset state too.
    s_setting(Zyr::SettingsKeys::RPC_ADDRESS_LIGHT, publicRpcHost());
    s_setting(Zyr::SettingsKeys::RPC_ADDRESS_REMOTE, QString());
    ZyrNodeMode::resetRPCAddress();
    // Follows the general reset, so the light address ends up as the host publicRpcHost() chooses,
    // with any override or environment value counted in.
    ZyrNodeMode::setRPCAddressLight(publicRpcHost().toStdString());
    if (m_modulesController)
        emit m_modulesController->sigUpdateData();
    if (m_serviceController)
        m_serviceController->updateModulesData();
}

void ZyrApplication::setDontShowNodeModeFlag(bool isDontShow)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The member serves the getter, and the stored value is read back into it by setGuiApp() at
    // the next start.
    m_dontShowNodeMode = isDontShow;
    s_setting(Zyr::SettingsKeys::DONT_SHOW_NODE_MODE, isDontShow);
}

void ZyrApplication::setClipboardText(const QString& text)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text, QClipboard::Clipboard);
}

// Publishes whichever helpers exist at the time and skips the null ones, so it can be called again
// as more are made; a repeated name just gets its value set anew. The QML context does not own
// these objects: their lifetime stays with this class.
void ZyrApplication::setContextProperties()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_engine)
        return;
    QQmlContext* context = m_engine->rootContext();
    context->setContextProperty(QStringLiteral("app"), this);
    if (m_commandHelper)
        context->setContextProperty(QStringLiteral("commandHelperController"), m_commandHelper);
    if (m_serviceController) {
        context->setContextProperty(QStringLiteral("zyrServiceController"), m_serviceController);
        context->setContextProperty(QStringLiteral("zyrNotifyController"), m_serviceController->getNotifyController());
    }
    if (m_ipHistory)
        context->setContextProperty(QStringLiteral("ipHistoryManager"), m_ipHistory);
    if (m_addressBook)
        context->setContextProperty(QStringLiteral("addressBook"), m_addressBook);
    if (m_damagedNotices)
        context->setContextProperty(QStringLiteral("damagedFileNotices"), m_damagedNotices);
}

void ZyrApplication::registerQmlTypes()
{
    // One registration per process, whichever caller comes first; the function is static and has
    // no object to keep the flag in.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ZyrCoinCalculator::registerQmlType();
    // The node-settings panel makes its own worker each time it opens.
    qmlRegisterType<Zyr::ConfigWorker>("Vorteline.Node", 1, 0, "ConfigWorker");
    // The address-QR screens draw the selected address with it.
    qmlRegisterType<QrCodeQuickItem>("Quorvex", 1, 0, "QrCodeQuickItem");
    // Save dialogs make their results into local paths with it.
    ZyrFilePaths::registerQmlType();
    qmlRegisterSingletonType("ZyrCertificateManager.Commands", 1, 0, "ZyrCertificateCommands",
                             [](QQmlEngine*, QJSEngine* js) -> QJSValue {
                                 // QML calls this to make the singleton for an engine. The result
                                 // is a plain script object holding two status texts, with no C++
                                 // object behind it.
                                 QJSValue value = js->newObject();
                                 value.setProperty(QStringLiteral("statusOK"), QStringLiteral("OK"));
                                 value.setProperty(QStringLiteral("statusFAIL"), QStringLiteral("FAIL"));
                                 return value;
                             });
}

void ZyrApplication::initMigrateWallets()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_serviceController)
        return;
    qDebug() << "[ZyrApplication] initMigrateWallets";
    // The migration moves files on disk; the window shows first.
    ZyrFirstFrame::whenShown(this, []() {
        // The request is built inside the callback, which captures nothing, so no member of this
        // object is read when it runs. Both callback arguments are null: nobody here waits for the
        // migration's result.
        const QVariantMap params{{QStringLiteral("pathWalletsFrom"), QStringLiteral("default")},
                                 {QStringLiteral("pathWalletsTo"), Zyr::WalletDefines::WalletStorage::WALLET_NODE_PATH}};
        CommandExecution::AppCommandDispatcher::instance()->dispatch(CommandExecution::CommandRequest::forSystem(
            QString(ZyrCommandName::kMigrateWallets), params, nullptr, nullptr));
    });
}

void ZyrApplication::stopServices()
{
    ZYR_ASSERT_MAIN_THREAD();
    // The process ends without destructors: what the book holds is written now (a change a
    // full disk refused is kept in memory until then).
    if (m_addressBook)
        m_addressBook->flush();
    // Open node requests are aborted first, so that the short waits further down are less likely
    // to be spent on work blocked on the network.
    Zyr::vorteline_node::VortelineNodeHttpClient::forceAbortAllOperations();
    if (m_serviceController) {
        m_serviceController->forceStopAllCommands();
        // Quiesced only after its commands are stopped, so what it signals while stopping still
        // reaches its receivers.
        s_quiesce(m_serviceController);
    }
    s_quiesce(m_modulesController);
    s_quiesce(m_commandHelper);
    ZyrTaskRunner::shutdown(500);
    // Tasks not yet started are discarded; running ones get at most 100 ms, which bounds the time
    // shutdown can take here.
    QThreadPool::globalInstance()->clear();
    QThreadPool::globalInstance()->waitForDone(100);
    // Handling one event may post another, so a single pass could leave some behind. The fixed
    // five rounds also keep events that go on posting new ones from holding up the exit.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    // Operations that the runner's shutdown ended have scheduled their own deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ZyrApplication::clearData()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (alreadyCleared)
        return;
    alreadyCleared = true;
    // Takes the pointer by reference so that it can be set to null, which makes another drop of it
    // harmless. Disconnecting first means that signals sent during destruction, such as
    // destroyed(), reach no slot.
    auto drop = [](auto*& object) {
        if (object) {
            object->disconnect();
            delete object;
            object = nullptr;
        }
    };
    drop(m_damagedNotices);  // borrows the address book and the dApps registry
    drop(m_commandHelper);
    drop(m_dateWorker);
    drop(m_nodeWrapper);
    drop(m_ipHistory);
    // Deleted without the disconnect that drop() makes, so its connections are still in place when
    // its destructor starts. Deleting a null pointer does nothing.
    delete m_addressBook;
    m_addressBook = nullptr;
    // Goes before the service controller, whose pointer it was given when it was made.
    drop(m_modulesController);
    drop(m_serviceController);
    // The engine and the GUI object belong to others; only the pointers are cleared.
    m_engine = nullptr;
    m_gui = nullptr;
}
