// Service controller; see zyr_service_controller.h.
#include "app/shell/zyr_service_controller.h"

#include "app/commands/framework/zyr_command_framework.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/core/zyr_paths.h"
#include "app/json/json_variant.h"
#include "app/node/zyr_config_reader.h"
#include "app/node/zyr_node_mode.h"
#include "app/node/zyr_notify_controller.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/core/zyr_thread_checks.h"

#include <QDebug>
#include <QMetaMethod>
#include <QPointer>

#include <exception>

namespace {
// Reads the node address and mode afresh on each call, so configureService() and
// updateModulesData() pick up a change made since the last one.
NodeConfig s_currentNodeConfig()
{
    return {ZyrNodeMode::getNodeUrl(), QString::fromStdString(ZyrNodeMode::getNodeModeString())};
}
}  // namespace

ZyrServiceController::ZyrServiceController(QObject* parent) : ZyrServiceControllerBase(parent) {}

ZyrServiceController::~ZyrServiceController()
{
    // A destructor is noexcept by default, so an exception leaving it would end the process; both
    // handlers log it instead.
    try {
        // Signals go quiet before the commands are deleted, so nothing that happens during
        // teardown reaches a receiver through this half-destroyed object.
        blockSignals(true);
        disconnect();
        qDeleteAll(m_commands);
        // qDeleteAll frees the objects but leaves their pointers in the map.
        m_commands.clear();
        // The manager is silenced, not deleted: whatever still runs in it can no longer notify a
        // receiver through its signals.
        if (m_dataManager) {
            m_dataManager->blockSignals(true);
            m_dataManager->disconnect();
        }
        if (m_notifyController) {
            m_notifyController->blockSignals(true);
            m_notifyController->disconnect();
        }
        if (ZyrTransactionQueueController* queue = ZyrTransactionQueueController::existingController()) {
            queue->blockSignals(true);
            queue->disconnect();
            ZyrTransactionQueueController::deleteTransactionController();
        }
    } catch (const std::exception& e) {
        qCritical() << "[ZyrServiceController] Exception in destructor:" << e.what();
    } catch (...) {
        qCritical() << "[ZyrServiceController] Unknown exception in destructor";
    }
    m_routes.clear();
}

// Expects one call per controller: a second would replace both pointers, while an already
// initialized router keeps the first data manager. The notify controller comes first because the
// data manager is handed its pointer.
void ZyrServiceController::run()
{
    ZYR_ASSERT_MAIN_THREAD();
    { ZyrConfigReader reader; }  // its effect on the SDK's configuration lasts
    m_notifyController = new ZyrNotifyController(nullptr);
    m_dataManager = new ZyrDataManager();
    m_dataManager->setNotifyController(m_notifyController);
    m_dataManager->setDataPathProvider([]() { return Zyr::WalletDefines::WalletStorage::DATA_PATH; });
    // The router serves this one data manager for the program's life; a mode change
    // reconfigures the manager, not the router.
    if (!CommandRouter::instance()->isInitialized())
        CommandRouter::instance()->initialize(m_dataManager);
    qInfo() << "ServiceController started";
    // Directly connected receivers run inside this emit, before the queue below has its data
    // manager and path.
    emit onServiceStarted();
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::getTransactionController();
    queue->setDataManager(m_dataManager);
    queue->setPathToSaves(Zyr::WalletDefines::WalletStorage::DATA_PATH, true);
}

// Pushes the current address and mode into the objects made by run(); before run() both pointers
// are null and nothing happens. The manager gets the new config before its sub-managers are
// configured, and the wallet cache is set up last.
void ZyrServiceController::configureService()
{
    ZYR_ASSERT_MAIN_THREAD();
    using namespace Zyr::WalletDefines::WalletStorage;
    const NodeConfig config = s_currentNodeConfig();
    if (m_dataManager) {
        m_dataManager->setNodeConfig(config);
        m_dataManager->configureManagers(config.nodeMode, WALLET_PATH, WALLET_NODE_PATH, {});
        if (ZyrWalletsManager* wallets = m_dataManager->getWalletManager())
            wallets->initCache(DATA_PATH);
    }
    if (m_notifyController)
        m_notifyController->init(config);
}

// The lighter refresh: it passes no mode or wallet folders and leaves the notify controller alone.
// sigUpdateData goes out even when there is no data manager yet.
void ZyrServiceController::updateModulesData()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_dataManager) {
        m_dataManager->setNodeConfig(s_currentNodeConfig());
        m_dataManager->updateManagersByUrl();
    }
    emit sigUpdateData();
}

// On success the controller owns the command and deletes it in its destructor. A duplicate name
// keeps the first command and route, and the rejected object stays with the caller.
void ZyrServiceController::addService(const QString& name, const QString& signalName, ZyrAbstractCommand* command)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_commands.contains(name)) {
        qWarning().noquote() << "service with name " + name + " already exist";
        return;
    }
    qDebug().noquote() << "Init handler class: " + name;
    m_commands.insert(name, command);
    m_routes.insert(name, signalName);
}

QVariantMap ZyrServiceController::toParameters(const QVariant& arguments)
{
    const int type = arguments.typeId();
    if (type == QMetaType::QVariantMap || type == QMetaType::QVariantHash)
        return arguments.toMap();
    // A single string converts too: "abc" becomes {"args": ["abc"]}, whereas the number 5 falls
    // through to {"value": 5}.
    if (arguments.canConvert<QStringList>())
        return {{QStringLiteral("args"), arguments.toStringList()}};
    return {{QStringLiteral("value"), arguments}};
}

// An unknown name is only logged, and the caller gets no signal back. The dispatcher receives the
// name, not the registered object; m_commands serves here as the check that the name exists.
void ZyrServiceController::requestToService(const QString& command, const QVariant& arguments)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_commands.contains(command)) {
        qWarning().noquote() << "Command " + command + " was not found";
        return;
    }
    if (!m_routes.contains(command)) {
        qWarning().noquote() << "Signal route for command " + command + " was not found";
        return;
    }
    // The answer may arrive after the controller is gone; the guarded pointer is then null and the
    // answer is dropped.
    QPointer<ZyrServiceController> self(this);
    auto onResult = [self, command](const ZyrJsonValue& answer) {
        if (!self)
            return;
        // The routed signals carry the answer's value, made into variants once (objects as
        // QVariantMap, arrays as QVariantList): receivers read it without a parse.
        const QVariant result = Zyr::toNestedQVariant(answer);
        // The route is looked up again when the answer arrives, not captured at request time.
        const auto route = self->m_routes.constFind(command);
        if (route == self->m_routes.constEnd())
            return;
        const QByteArray signalName = route->toUtf8();
        const QMetaObject* meta = self->metaObject();
        // The signal is found by its bare name, without parameters, and the first match wins. It
        // must accept a QVariant, as rcvDictionary does. A name that matches no signal drops the
        // answer without a log line.
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal && method.name() == signalName) {
                // With AutoConnection the signal is emitted at once on the controller's own thread
                // and queued to it from another.
                method.invoke(self.data(), Qt::AutoConnection, Q_ARG(QVariant, result));
                return;
            }
        }
    };
    CommandExecution::AppCommandDispatcher::instance()->dispatch(
        CommandExecution::CommandRequest::forUI(command, toParameters(arguments), onResult, nullptr));
}

void ZyrServiceController::forceStopAllCommands()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Commands stay registered after the stop. as_const keeps the loop from detaching the shared
    // map.
    for (ZyrAbstractCommand* command : std::as_const(m_commands))
        if (command)
            command->forceStopAllOperations();
}

void ZyrServiceController::disconnectAll()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Cuts every connection from this object's signals, so later answers are still emitted but
    // reach nobody; connections in which it is the receiver remain.
    disconnect();
}

QStringList ZyrServiceController::getCertificateDirectories() const
{
    ZYR_ASSERT_MAIN_THREAD();
    QStringList dirs;
    // With a LOCAL node the list has four entries, the node's two folders ahead of the wallet's
    // two; in other modes it has just the wallet's.
    if (ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL) {
        dirs << QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::DEFAULT_CA_DIR)
             << QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::SHARE_CA_DIR);
    }
    dirs << Zyr::WalletDefines::WalletStorage::DEFAULT_CA_DIR << Zyr::WalletDefines::WalletStorage::SHARE_CA_DIR;
    qDebug() << "[ZyrServiceController] Certificate directories:" << dirs;
    return dirs;
}

void ZyrServiceController::createCertificateHelper(const QString& location, QVariantMap& params,
                                                   QStringList& args) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // With a LOCAL node, an empty location means the node, and both params and args stay
    // untouched. In other modes even "node" goes on to the wallet's folder.
    if (ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL && (location == QLatin1String("node") || location.isEmpty()))
        return;
    params.insert(QStringLiteral("pathCert"), Zyr::WalletDefines::WalletStorage::DEFAULT_CA_DIR);
    // The leading argument is dropped once the folder is chosen: {"wallet", "name"} becomes
    // {"name"}. removeFirst() must not be called on an empty list, hence the check.
    if (!args.isEmpty())
        args.removeFirst();
}
