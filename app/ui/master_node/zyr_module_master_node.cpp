// The master-node screens' module; see zyr_module_master_node.h.
#include "app/ui/master_node/zyr_module_master_node.h"

#include "app/commands/staking/register_staking_commands.h"
#include "app/core/zyr_module_host.h"
#include "app/json/coin.h"
#include "app/ui/master_node/zyr_master_node_keys.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/master_node/zyr_extended_network_info.h"
#include "app/ui/master_node/zyr_master_node_data_manager.h"
#include "app/ui/wallet/zyr_networks_manager_base.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_wallets_manager.h"

#include <QMetaEnum>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

using Types = Zyr::MasterNodeTypes;

namespace {

const char kTag[] = "[ZyrModuleMasterNode]";

// A missing key gives an empty string, the same as a stored blank, so callers can test isEmpty()
// for both cases at once.
QString s_text(const QVariantMap& map, const QString& key)
{
    return map.value(key).toString();
}

}  // namespace

// Maps a network name to its stake token (first) and its main token (second). For Pravon,
// stakeTokenName() gives mQAV and mainTokenName() gives QAV. A network absent from the table shows
// as "-" in those two properties and as an empty nativeToken in getNewItem(). The table is built
// on the first call and handed out by reference, which stays valid because it is static.
const QMap<QString, QPair<QString, QString>>& ZyrModuleMasterNode::tickerTable()
{
    static const QMap<QString, QPair<QString, QString>> table{
        {QStringLiteral("Dunmoor"), {QStringLiteral("mZORB"), QStringLiteral("ZORB")}},
        {QStringLiteral("Pravon"), {QStringLiteral("mQAV"), QStringLiteral("QAV")}},
        {QStringLiteral("Tolvik"), {QStringLiteral("mtZORB"), QStringLiteral("tZORB")}},
        {QStringLiteral("Quenric"), {QStringLiteral("mtQAV"), QStringLiteral("tQAV")}},
        {QStringLiteral("Sarvela"), {QStringLiteral("mtSOLT"), QStringLiteral("tSOLT")}},
        {QStringLiteral("Halvern"), {QStringLiteral("mtZORB"), QStringLiteral("tZORB")}},
    };
    return table;
}

ZyrModuleMasterNode::ZyrModuleMasterNode(ZyrModuleHost* controller, ZyrMasterNodeModuleAccess access)
    : ZyrAbstractModule(controller), m_access(std::move(access))
{
    // This must run first: the checker on the next line is built from m_access.checker, and the
    // slots and model updates further down call the m_access functions without testing whether
    // they are set.
    fillAccess();
    m_checker = new ZyrCheckInfoNode(m_access.checker);
    m_model = new ZyrMasterNodeModel();
    m_data = new ZyrMasterNodeDataManager();
    // The path has to be set before the load calls below read anything. An empty path leaves the
    // data manager with its own setting.
    if (!m_access.configPath.isEmpty())
        m_data->setConfigPath(m_access.configPath);
    m_registration = new ZyrMasterNodeRegistration();
    // runCommand serves as the sign that the caller supplied registration access. Without it the
    // registration object keeps what it was constructed with.
    if (m_access.registration.runCommand)
        m_registration->setAccess(m_access.registration);

    // The registration works on the same data manager as this module, so the stages and the
    // current registration it changes are the ones the getters here read.
    m_registration->setDataManager(m_data);
    m_registration->setModulesController(controller);
    installCallbacks();

    connect(m_checker, &ZyrAbstractMasterNodeCommand::finished, this, &ZyrModuleMasterNode::checkInfoDataSlot);
    // Without a service controller or a hub there is no network list signal to follow, and the
    // module then depends on direct calls to updateModel().
    ZyrDataManager* hub = m_serviceController ? m_serviceController->getDataManager() : nullptr;
    if (hub)
        connect(hub, &ZyrManagerProvider::networkListChanged, this, &ZyrModuleMasterNode::networkListUpdateSlot);
    connect(m_data, &ZyrMasterNodeDataManager::fullStageListChanged, this, &ZyrModuleMasterNode::fullStageListUpdate);

    // These names are what QML uses to reach the model and the checker. They are set only when the
    // host has an engine, so the module also works without one.
    if (controller && controller->engine()) {
        QQmlContext* root = controller->engine()->rootContext();
        root->setContextProperty(QStringLiteral("modelMasterNode"), m_model);
        root->setContextProperty(QStringLiteral("checkInfoNode"), m_checker);
    }
    // Every kind of row change is forwarded as the one signal masterNodeModelDataChanged. The
    // braced list compiles only while all four signals have the same signature.
    for (auto sig : {&ZyrGenericModelBase::sigItemChanged, &ZyrGenericModelBase::sigItemAdded,
                     &ZyrGenericModelBase::sigItemRemoved, &ZyrGenericModelBase::sigSizeChanged})
        connect(m_model, sig, this, &ZyrModuleMasterNode::masterNodeModelDataChanged);

    // Stored state is loaded after the callbacks and connections are in place, because the resumed
    // registration below may report through them. It also has to come before updateModel(), whose
    // new rows are filled from the stored nodes and the current registration.
    m_data->loadFullStagesList();
    m_data->loadMasterNodeBase();
    m_data->loadStageList();
    m_data->loadCurrentRegistration();
    // A registration the last run left unfinished goes on at once.
    if (!m_data->getFullStageList().isEmpty())
        m_registration->createMasterNode();
    updateModel();
}

// The four objects are created without a parent argument, so the module owns them and deletes them
// itself.
ZyrModuleMasterNode::~ZyrModuleMasterNode()
{
    qInfo().noquote() << kTag << "Destructor called";
    delete m_checker;
    delete m_model;
    delete m_data;
    delete m_registration;
}

// The members the caller left empty, through the host's data hub at the time of each call
// (the hub replaces its managers when the node mode changes).
void ZyrModuleMasterNode::fillAccess()
{
    // The lambdas below hold this guarded pointer by value. Once the service controller is
    // destroyed it reads as null, and the fallbacks return empty values instead of following a
    // dangling pointer. For the same reason no hub or manager pointer may be captured directly.
    QPointer<ZyrServiceControllerBase> services(m_serviceController);
    auto hub = [services]() -> ZyrDataManager* { return services ? services->getDataManager() : nullptr; };
    auto wallets = [hub]() -> ZyrWalletsManager* {
        ZyrDataManager* h = hub();
        return h ? h->getWalletManager() : nullptr;
    };
    // Each member is tested separately, so a caller may supply just some of the functions and get
    // the hub's version of the others.
    if (!m_access.networkList)
        m_access.networkList = [hub] {
            ZyrDataManager* h = hub();
            return h ? h->getNetworkList() : QStringList();
        };
    if (!m_access.networksInfo)
        m_access.networksInfo = [hub] {
            ZyrDataManager* h = hub();
            return h && h->getNetworkManager() ? h->getNetworkManager()->getNetsInfo() : QList<NetworkInfo>();
        };
    if (!m_access.currentWalletName)
        m_access.currentWalletName = [wallets] {
            ZyrWalletsManager* w = wallets();
            return w ? w->getCurrentWallet().second : QString();
        };
    if (!m_access.walletIndex)
        m_access.walletIndex = [wallets](const QString& name) {
            ZyrWalletsManager* w = wallets();
            // -1 stands for "no such wallet" here and is the value updateCurrentWallet() tests
            // before selecting.
            return w ? w->getIndexWallet(name) : -1;
        };
    if (!m_access.selectWallet)
        m_access.selectWallet = [wallets](int index, const QString& name) {
            if (ZyrWalletsManager* w = wallets()) {
                // A known index selects by index and name together. A negative index means the
                // caller has only the name, as in updateModelByNetwork(), which passes -1.
                if (index >= 0)
                    w->setCurrentWallet(QPair<int, QString>(index, name));
                else
                    w->setCurrentWallet(name);
            }
        };
    if (!m_access.nodeUrl)
        m_access.nodeUrl = &ZyrNodeMode::getNodeUrl;

    // This has to be a reference: the functions assigned below must land in m_access.checker,
    // which the constructor then passes to the checker.
    ZyrCheckInfoNodeAccess& checker = m_access.checker;
    if (!checker.refreshWallets)
        checker.refreshWallets = [wallets](QObject* receiver, std::function<void()> done) {
            zyrRefreshAllWallets(wallets(), receiver, std::move(done));
        };
    if (!checker.wallets)
        checker.wallets = [wallets] {
            ZyrWalletsManager* w = wallets();
            return w ? w->getWalletsInfoCopy() : QMap<QString, CommonWallet::WalletInfo>();
        };
    // Only the config reader is taken from this access object. Its wallet functions are not used,
    // which is why it can be built with a null manager.
    if (!checker.readNodeConfig)
        checker.readNodeConfig = ZyrCheckInfoNodeAccess::forWallets(nullptr).readNodeConfig;
}

// The registration reports progress through these callbacks, and the module turns them into its
// own signals and model updates. They capture this, so they may be called only while the module is
// alive.
void ZyrModuleMasterNode::installCallbacks()
{
    m_registration->setUpdateModelCallback([this](const QString& network) { updateModelByNetwork(network); });
    m_registration->setFinishRegistrationCallback([this](const QString& network) { onRegistrationFinished(network); });
    m_registration->setCenceledRegistrationCallback([this] {
        emit registrationNodeChanged();
        emit registrationCenceled();
    });
    m_registration->setErrorCreationCallback([this](int code) { emit errorCreation(code); });
    m_registration->setCreationStageChangedCallback([this] { emit creationStageChanged(); });
    m_registration->setStatusProcessingCallback([this] { return statusProcessing(); });
    m_registration->setSignatureUpdatedCallback([this](const QString& signature) { setSignature(signature); });
}

// The row is refreshed before any signal goes out, so a handler that reads the model finds the
// finished node. The network then becomes the current one if it was not already, with the wallet
// chosen before the change is announced. The single-network check comes last because it works on
// m_currentNetwork and requires that network to be a stored master node.
void ZyrModuleMasterNode::onRegistrationFinished(const QString& network)
{
    updateModelByNetwork(network);
    emit registrationNodeChanged();
    emit masterNodeCreated();
    if (network != m_currentNetwork) {
        m_currentNetwork = network;
        updateCurrentWallet();
        emit currentNetworkChanged();
        emit masterNodeChanged();
    }
    updateCurrentNetworkInfo();
}

// ---- properties ----------------------------------------------------------------------

QString ZyrModuleMasterNode::stakeTokenName() const
{
    return checkTokenName() ? tickerTable().value(m_currentNetwork).first : QStringLiteral("-");
}

QString ZyrModuleMasterNode::mainTokenName() const
{
    return checkTokenName() ? tickerTable().value(m_currentNetwork).second : QStringLiteral("-");
}

bool ZyrModuleMasterNode::checkTokenName() const
{
    // Both token name getters test this first, so their table lookups run only for a listed
    // network.
    return !m_currentNetwork.isEmpty() && tickerTable().contains(m_currentNetwork);
}

void ZyrModuleMasterNode::setCurrentNetwork(const QString& network)
{
    // Setting the same network again emits nothing, which also stops a QML binding from looping.
    // On a real change the wallet is selected before the signals, so that listeners read a
    // matching pair.
    if (network == m_currentNetwork)
        return;
    m_currentNetwork = network;
    updateCurrentWallet();
    emit currentNetworkChanged();
    emit masterNodeChanged();
}

void ZyrModuleMasterNode::setCurrentIndexModel(int row)
{
    // Only the row number changes here; m_currentNetwork stays as it is. The range is not checked
    // on writing, so readers check it, as currentWalletName() does.
    m_currentIndexModel = row;
    emit currentIndexModelChanged();
}

QString ZyrModuleMasterNode::currentWalletName() const
{
    // The row can be out of range while the model is empty or has just shrunk. The result is then
    // an empty name.
    if (m_currentIndexModel < 0 || m_currentIndexModel >= m_model->size())
        return {};
    return m_model->at(m_currentIndexModel).rewardWalletName;
}

int ZyrModuleMasterNode::creationStage() const
{
    // A stage pair holds the stage itself in first and a number in second. This getter returns
    // first, with -1 for "nothing pending", while getCurrentStage() returns second, with 0 for the
    // same case.
    return m_data->isStartStageEmpty() ? -1 : int(m_data->getFirstStage().first);
}

QString ZyrModuleMasterNode::certNameFromStartMasterNode() const
{
    const QVariantMap& current = m_data->getCurrentStartMaster();
    return current.isEmpty() ? QString() : s_text(current, MasterNode::NETWORK_KEY);
}

bool ZyrModuleMasterNode::isRegistrationNode() const
{
    return !m_data->isStartStageEmpty();
}

bool ZyrModuleMasterNode::isSandingDataStage() const
{
    // The empty test comes first, so the list is never asked for a first stage it does not have.
    return !m_data->isStartStageEmpty() && m_data->getFirstStage().first == Types::SEND_FORM;
}

bool ZyrModuleMasterNode::isMasterNode() const
{
    return !m_currentNetwork.isEmpty() && m_data->hasMasterNode(m_currentNetwork);
}

bool ZyrModuleMasterNode::isStartRegistration() const
{
    // Looks only at the cancel mark in the current registration. Whether stages are still pending
    // is a separate question, answered by isRegistrationNode().
    return !m_data->hasCurrentStartMasterKey(MasterNode::MASTER_NODE_TO_CENCEL_KEY);
}

int ZyrModuleMasterNode::getCurrentStage() const
{
    return m_data->isStartStageEmpty() ? 0 : m_data->getFirstStage().second;
}

int ZyrModuleMasterNode::getErrorStage() const
{
    return m_data->getErrorStage();
}

int ZyrModuleMasterNode::getErrorMessage() const
{
    return m_data->getErrorCode();
}

void ZyrModuleMasterNode::setStatusProcessing(bool processing)
{
    // The base class call comes first because updateCurrentWallet() returns early unless
    // statusProcessing() is true.
    ZyrAbstractModule::setStatusProcessing(processing);
    updateCurrentWallet();
    // The full check of all networks starts the first time processing is switched on. The flag
    // then keeps later switches from starting it again; after that, updateCurrentNetworkInfo()
    // asks for single networks.
    if (processing && !m_checkStarted) {
        m_checker->checkInfo(m_access.networksInfo(), ZyrCheckInfoNode::FullData);
        m_checkStarted = true;
    }
}

// ---- operations ----------------------------------------------------------------------

int ZyrModuleMasterNode::startMasterNode(const QVariantMap& value)
{
    // Zero means the registration was accepted. Any other value is a refusal code, which goes back
    // to the caller without a signal. The certificate path is the one left by the last
    // tryGetInfoCertificate() call.
    const int refused = m_registration->startMasterNode(value, m_currentNetwork, m_certPath);
    if (refused == 0) {
        // What reads "a registration is under way" (the screens' "Start Master Node" among
        // them) learns it now, not at the registration's first stage change.
        emit isStartRegistrationChanged();
        emit registrationNodeChanged();
    }
    return refused;
}

QPair<QString, QString> ZyrModuleMasterNode::splitFilePath(const QString& path, bool certificate)
{
    qInfo().noquote() << kTag << "Selected file: " + path;
    // A file URL becomes its local path: dropping only the "file:///" prefix would also drop
    // the root of an absolute path on this system.
    QString rest = path.startsWith(QLatin1String("file:")) ? QUrl(path).toLocalFile() : path;
    rest.remove(QStringLiteral("file:///"));
    static const QRegularExpression cert(QStringLiteral("\\/([a-zA-Z0-9.-_][^\\/]+).vcert"));
    static const QRegularExpression wallet(QStringLiteral("\\/([a-zA-Z0-9.-_][^\\/]+).vwallet"));
    const QRegularExpressionMatch match = (certificate ? cert : wallet).match(rest);
    if (!match.hasMatch()) {
        qInfo().noquote() << kTag << "unidentified file path";
        return {};
    }
    return {match.captured(1), rest};
}

bool ZyrModuleMasterNode::tryGetInfoCertificate(const QString& filePath, const QString& type)
{
    // The name and path are stored before the registration looks at the file, so they are replaced
    // whatever it answers, and become empty if the path was not recognised. The registration is
    // given filePath as it came in, not the converted path.
    const auto [name, path] = splitFilePath(filePath, true);
    setCertName(name);
    m_certPath = path;
    if (!m_registration)
        return true;
    return m_registration->tryGetInfoCertificateFromModule(filePath, type) != 0;
}

bool ZyrModuleMasterNode::tryGetInfoCertificate(const QString& filePath)
{
    return tryGetInfoCertificate(filePath, QStringLiteral("user"));
}

void ZyrModuleMasterNode::clearCertificate()
{
    // A dash is what the screens show for "none", as with the token names.
    setCertName(QStringLiteral("-"));
    setSignature(QStringLiteral("-"));
}

void ZyrModuleMasterNode::setCertName(const QString& name)
{
    m_certName = name;
    emit certNameChanged();
}

void ZyrModuleMasterNode::setSignature(const QString& signature)
{
    m_signature = signature;
    emit signatureChanged();
}

QString ZyrModuleMasterNode::getMasterNodeCertName() const
{
    return getMasterNodeData(MasterNode::CERT_NAME_KEY);
}

QVariant ZyrModuleMasterNode::getDataRegistration(const QString& nameData) const
{
    // Reads the registration in progress, whereas getMasterNodeData() reads a node that is already
    // stored. An unknown name gives an invalid QVariant.
    return m_data->getCurrentStartMaster().value(nameData);
}

QString ZyrModuleMasterNode::getMasterNodeData(const QString& key) const
{
    // A network that is not stored and a key that is absent both give an empty string. Only the
    // debug log tells them apart from a value that is stored blank.
    if (!m_data->hasMasterNode(m_currentNetwork)) {
        qDebug().noquote() << "[ZyrModuleMasterNode][getNodeData] Network" << m_currentNetwork << "is not registered";
        return {};
    }
    const QVariantMap node = m_data->getMasterNode(m_currentNetwork);
    if (!node.contains(key)) {
        qDebug().noquote() << "[ZyrModuleMasterNode][getNodeData] No value" << key << "for" << m_currentNetwork;
        return {};
    }
    return node.value(key).toString();
}

QString ZyrModuleMasterNode::getMasterNodeDataByNetwork(const QString& network, const QString& key) const
{
    // Works for any network, not just the current one, and returns an empty string for a missing
    // key without logging it.
    return m_data->getMasterNode(network).value(key).toString();
}

void ZyrModuleMasterNode::createStakeOrderForMasterNode(const QString& fee, const QString& certName)
{
    // The fee arrives as typed text, so surrounding spaces are trimmed before Coin parses it. The
    // node URL is fetched at the time of the call, so a changed node mode is picked up. The reply
    // arrives later in respondCreatedStakeOrder().
    const QVariantMap params{
        {QStringLiteral("network"), m_currentNetwork},
        {QStringLiteral("fee"), QString::fromStdString(Zyr::Coin(fee.trimmed().toStdString()).toMivantoString())},
        {QStringLiteral("certName"), certName},
        {QStringLiteral("nodeUrl"), m_access.nodeUrl()},
    };
    ZyrCommandClient::run(QString(ZyrCommandName::kCreateStakeOrder), params, this,
                          [this](const ZyrCommandResult& r) { respondCreatedStakeOrder(r); });
}

void ZyrModuleMasterNode::respondCreatedStakeOrder(const ZyrCommandResult& r)
{
    // A refusal or an error reply has no result to read.
    if (!r.ok || r.data.isNull()) {
        emit createdStakeOrder(false);
        return;
    }
    // The "success" field decides the outcome, and a value that is not a JSON boolean counts as
    // false. Every path through this method emits createdStakeOrder once, so a screen waiting for
    // the answer is always released.
    if (r.data.isObject() && r.data.toObject().contains("success")) {
        emit createdStakeOrder(r.data.toObject().value("success").toBool());
        return;
    }
    qWarning().noquote() << kTag << "[respondCreatedStakeOrder] Problems getting data from the team.";
    emit createdStakeOrder(false);
}

bool ZyrModuleMasterNode::isUploadCertificate() const
{
    const QVariantMap& current = m_data->getCurrentStartMaster();
    return current.contains(MasterNode::CERT_LOGIC_KEY) &&
           s_text(current, MasterNode::CERT_LOGIC_KEY) == QLatin1String("uploadCertificate");
}

QList<int> ZyrModuleMasterNode::getFullStepsLoader() const
{
    // Only the stage numbers are passed on, in list order; the second part of each pair is
    // dropped.
    QList<int> stages;
    for (const ZyrStagePair& pair : m_data->getFullStageList())
        stages << int(pair.first);
    return stages;
}

void ZyrModuleMasterNode::cencelRegistration()
{
    // Two cases meet here. A finished master node is first turned back into a current
    // registration, so that the registration object has something to undo. If the current network
    // has no stored node, the block is skipped and the call below cancels the registration under
    // way.
    if (!m_currentNetwork.isEmpty() && m_data->hasMasterNode(m_currentNetwork)) {
        // The stored master node becomes the registration to undo.
        m_data->setCurrentStartMaster(m_data->getMasterNode(m_currentNetwork));
        m_data->saveMasterNodeBase();
        // The node may be removed only after it has been copied to the current registration above,
        // because that copy is read from this storage.
        m_data->removeMasterNode(m_currentNetwork);
        m_data->saveCurrentRegistration();
        m_data->removeNetworkFromStorage(m_currentNetwork);
        m_data->saveFullStagesList();
        // With the node gone from storage, getNewItem() finds the network in the current
        // registration instead, and the row changes from isMaster to isRegNode.
        updateModelByNetwork(m_currentNetwork);
        emit currentIndexModelChanged();
        emit registrationNodeChanged();
        emit currentNetworkChanged();
    }
    m_registration->cencelRegistration();
    emit isStartRegistrationChanged();
    emit registrationNodeChanged();
}

void ZyrModuleMasterNode::cenceledRegistration()
{
    m_registration->cenceledRegistration();
    emit registrationNodeChanged();
    emit registrationCenceled();
}

void ZyrModuleMasterNode::continueRegistrationNode()
{
    // -1 means "no error" for both values. They are reset and announced before the retry, so that
    // an error from the new attempt is not wiped out by this clearing.
    m_data->setErrorStage(-1);
    m_data->setErrorCode(-1);
    emit errorCreation(-1);
    m_registration->createMasterNode();
}

void ZyrModuleMasterNode::finishRegistration()
{
    m_registration->finishRegistration();
    emit currentIndexModelChanged();
    // The rebuild can move or drop rows, so the row of the current network is looked up again
    // afterwards rather than trusted from before.
    updateModel();
    if (!m_currentNetwork.isEmpty()) {
        const int row = getIndexByNetwork(m_currentNetwork);
        if (row >= 0) {
            if (row != m_currentIndexModel) {
                m_currentIndexModel = row;
                emit currentIndexModelChanged();
            }
        } else {
            // The current network no longer has a row. An empty name lets the next updateModel()
            // choose through selectOptimalIndex().
            m_currentNetwork.clear();
        }
    }
    emit registrationNodeChanged();
    emit currentNetworkChanged();
}

void ZyrModuleMasterNode::updateCurrentNetworkInfo()
{
    // Each condition that rules out a check logs its own warning and returns, so the log shows why
    // nothing was refreshed. Only a stored master node is checked here.
    if (m_currentNetwork.isEmpty()) {
        qWarning().noquote() << kTag << "Current network is empty, cannot update network info";
        return;
    }
    if (!m_checker) {
        qWarning().noquote() << kTag << "CheckNetworkInfo is not initialized";
        return;
    }
    if (!m_data->hasMasterNode(m_currentNetwork)) {
        qWarning().noquote() << kTag << QStringLiteral("Current network '%1' is not a master node, skipping update")
                                            .arg(m_currentNetwork);
        return;
    }
    for (const NetworkInfo& info : m_access.networksInfo()) {
        if (info.networkName != m_currentNetwork)
            continue;
        qInfo().noquote() << kTag
                          << QStringLiteral("Found network info for '%1': address=%2, state=%3")
                                 .arg(m_currentNetwork, info.address, info.networkState);
        qInfo().noquote() << kTag << "Starting network info update for current network:" << m_currentNetwork;
        // A list of one network limits the check to it. The answer comes back through
        // checkInfoDataSlot(), like that of the full check.
        m_checker->checkInfo({info}, ZyrCheckInfoNode::Once);
        return;
    }
    qWarning().noquote() << kTag << "No network info found for current network:" << m_currentNetwork;
}

void ZyrModuleMasterNode::cleareMasterNodeData()
{
    // This clears what the data manager holds. The module emits nothing here and leaves the
    // model's rows alone.
    m_data->clearCurrentStartMaster();
    m_data->clearMasterNodes();
    m_data->clearStartStage();
    m_data->clearMasterNodeBase();
    m_data->clearCurrentRegistration();
    m_data->clearStageList();
}

// ---- list -----------------------------------------------------------------------------

int ZyrModuleMasterNode::getIndexByNetwork(const QString& network) const
{
    // -1 means the network has no row, and callers must test for it before using the result as an
    // index. If a name occurred twice, the first row would win.
    for (int row = 0; row < m_model->size(); ++row)
        if (m_model->at(row).network == network)
            return row;
    return -1;
}

QString ZyrModuleMasterNode::getNetworkByIndex(int row) const
{
    // Any row outside the model gives an empty name, so an unset index can be passed in.
    return row >= 0 && row < m_model->size() ? m_model->at(row).network : QString();
}

QString ZyrModuleMasterNode::launchStageString(int stage)
{
    // A number that is not in the enum has no key, and the result is then an empty string.
    return QString::fromLatin1(QMetaEnum::fromType<Types::LaunchStage>().valueToKey(stage));
}

ZyrMasterNodeItem ZyrModuleMasterNode::getNewItem(const QString& network) const
{
    ZyrMasterNodeItem item;
    item.network = network;
    QVariantMap source;
    // A stored master node takes precedence over the current registration, so a network found in
    // both is shown as a master. A network found in neither gets a bare row with just its name.
    if (m_data->hasMasterNode(network)) {
        source = m_data->getMasterNode(network);
        item.isMaster = true;
    } else if (s_text(m_data->getCurrentStartMaster(), MasterNode::NETWORK_KEY) == network) {
        source = m_data->getCurrentStartMaster();
        item.isRegNode = true;
    } else {
        return item;
    }
    if (!source.isEmpty()) {
        auto text = [&source](const QString& key) { return s_text(source, key); };
        item.nodeNotFound = source.value(MasterNode::NODE_NOT_FOUND_KEY).toBool();
        item.nodeAddress = text(MasterNode::NODE_ADDR_KEY);
        item.nodeIP = text(MasterNode::NODE_IP_KEY);
        item.nodePort = text(MasterNode::PORT_KEY);
        // Value and token are joined for display: "10" and "mZORB" become "10 mZORB". The plain
        // number stays available in stakeValue.
        item.stakeAmount = text(MasterNode::STAKE_VALUE_KEY) + QLatin1Char(' ') + text(MasterNode::STAKE_TOKEN_KEY);
        item.stakeHash = text(MasterNode::STAKE_HASH_KEY);
        item.isActive = source.value(MasterNode::IS_ACTIVE_KEY).toBool();
        item.pKeyHash = text(MasterNode::PKEY_HASH_KEY);
        item.effectiveValue = text(MasterNode::STAKE_EFFECTIVE_VALUE_KEY);
        item.relatedWeight = text(MasterNode::STAKE_RELATED_WEIGHT_KEY);
        item.sovereignAddr = text(MasterNode::SOVEREIGN_ADDR_KEY);
        item.sovereignTax = text(MasterNode::SOVEREIGN_TAX_KEY);
        item.stakeValue = text(MasterNode::STAKE_VALUE_KEY);
        item.txHash = text(MasterNode::TX_HASH_KEY);
        item.certName = text(MasterNode::CERT_NAME_KEY);
        item.nodeRole = text(MasterNode::NODE_ROLE_KEY);
        item.txSenderAddr = text(MasterNode::TX_SENDER_ADDR_KEY);
        item.txPublicKeyHash = text(MasterNode::TX_PUBLIC_KEY_HASH_KEY);
        item.txCoins = text(MasterNode::TX_COINS_KEY);
        item.srvStakeOrder = text(MasterNode::SRV_STAKE_ORDER_KEY);
        item.blocksCount = text(MasterNode::BLOCKS_COUNT_KEY);
        item.totalBlocks = text(MasterNode::TOTAL_BLOCKS_KEY);
        item.rewardsCoinsTotal = text(MasterNode::REWARDS_COINS_TOTAL_KEY);
        item.txTokenTicker = text(MasterNode::TX_TOKEN_TICKER_KEY);
        item.rewardWalletName = text(MasterNode::REWARD_WALLET_NAME_KEY);
        item.rewardWalletAddress = text(MasterNode::REWARD_WALLET_ADDRESS_KEY);
        item.stakeWalletName = text(MasterNode::STAKE_WALLET_NAME_KEY);
        item.stakeWalletAddress = text(MasterNode::STAKE_WALLET_ADDRESS_KEY);
        item.nativeToken = tickerTable().value(network).second;
        item.availabilityOrder = item.srvStakeOrder;
        // Presence is judged by the node's IP alone. That is why dataNodeUpdate() stores the IP
        // even when it is empty: an old address would otherwise keep a vanished node marked as
        // present.
        item.nodePresence = item.nodeIP.isEmpty() ? tr("false") : tr("true");
        // This depends on the text under ACTIVE_KEY being exactly "true". It is separate from
        // isActive, which comes from IS_ACTIVE_KEY and records whether the last check found the
        // node.
        item.nodeStatus = text(MasterNode::ACTIVE_KEY) == QLatin1String("true") ? tr("active") : tr("no active");
        item.networksBlocks = item.blocksCount;
    }
    qDebug().noquote() << "[ZyrModuleMasterNode][getNewItem] Network" << network
                       << QStringLiteral(", nodeNotFound=%1").arg(item.nodeNotFound ? 1 : 0);
    return item;
}

void ZyrModuleMasterNode::updateModel()
{
    const QStringList names = m_access.networkList();
    const QSet<QString> known(names.cbegin(), names.cend());
    // A row goes at this point only if its network is unknown and it is neither a master nor being
    // registered. When the network list is empty, for instance before the hub has one, those rows
    // therefore stay in the model, because the method returns before setItems().
    m_model->removeItemsByCondition([&known](const ZyrMasterNodeItem& item) {
        return !known.contains(item.network) && !item.isRegNode && !item.isMaster;
    });
    // Existing rows are reused as they are, and only networks without a row get a new item. With
    // rows Dunmoor and Pravon, both plain, and the names Pravon and Tolvik, Dunmoor is dropped,
    // Pravon is kept and Tolvik is built. Changed node data therefore reaches an existing row
    // through updateModelByNetwork(), not from here.
    QMap<QString, ZyrMasterNodeItem> kept;
    for (const ZyrMasterNodeItem& item : m_model->getItems())
        kept.insert(item.network, item);
    QList<ZyrMasterNodeItem> rows;
    rows.reserve(names.size());
    for (const QString& name : names)
        rows << (kept.contains(name) ? kept.value(name) : getNewItem(name));
    if (rows.isEmpty())
        return;
    m_model->setItems(rows);
    // A selection that already exists is left alone, so a list refresh does not move the user to
    // another network.
    if (m_currentNetwork.isEmpty())
        selectOptimalIndex();
}

void ZyrModuleMasterNode::updateModelByNetwork(const QString& network)
{
    const ZyrMasterNodeItem item = getNewItem(network);
    const int row = getIndexByNetwork(network);
    // A network without a row is appended, so a node can be shown even before its name appears in
    // the network list.
    if (row < 0)
        m_model->add(item);
    else
        m_model->set(row, item);
    // Only the current network's row may change the selected wallet, and only when the names
    // differ, which avoids selecting the same wallet on every check. The index is not known here,
    // so -1 makes the selection go by name.
    if (item.network == m_currentNetwork && item.rewardWalletName != m_access.currentWalletName())
        m_access.selectWallet(-1, item.rewardWalletName);
    emit masterNodeModelDataChanged();
}

void ZyrModuleMasterNode::selectOptimalIndex()
{
    if (m_model->isEmpty())
        return;
    // A network being registered comes first, then a master node, then row 0. With a plain, a
    // master and a registering row, in that order, row 2 is chosen; without the registering row it
    // is row 1. The row < 0 test in both loops stops at the first hit and skips the second loop
    // after a hit in the first.
    int row = -1;
    for (int i = 0; i < m_model->size() && row < 0; ++i)
        if (m_model->at(i).isRegNode) {
            row = i;
            qDebug().noquote() << "[ZyrModuleMasterNode][selectOptimalIndex] Selected index" << i
                               << "(isRegNode):" << m_model->at(i).network;
        }
    for (int i = 0; i < m_model->size() && row < 0; ++i)
        if (m_model->at(i).isMaster) {
            row = i;
            qDebug().noquote() << "[ZyrModuleMasterNode][selectOptimalIndex] Selected index" << i
                               << "(isMaster):" << m_model->at(i).network;
        }
    if (row < 0) {
        row = 0;
        qDebug().noquote() << "[ZyrModuleMasterNode][selectOptimalIndex] Selected default index 0:"
                           << m_model->at(0).network;
    }
    // The index is set before the network, so handlers of the network's signals that read
    // currentWalletName() already get the new row.
    m_currentIndexModel = row;
    emit currentIndexModelChanged();
    setCurrentNetwork(m_model->at(row).network);
}

void ZyrModuleMasterNode::networkListUpdateSlot()
{
    updateModel();
    if (m_currentNetwork.isEmpty())
        return;
    // The selection follows the network, not the row number. If Pravon is current at row 1 and the
    // row above it disappears, the index becomes 0 while the network stays the same.
    const int row = getIndexByNetwork(m_currentNetwork);
    if (row < 0) {
        m_currentNetwork.clear();  // the next rebuild chooses anew
        return;
    }
    if (row != m_currentIndexModel) {
        m_currentIndexModel = row;
        emit currentIndexModelChanged();
    }
}

void ZyrModuleMasterNode::updateCurrentWallet()
{
    // The wallet is switched only while this module is processing, so a background update does not
    // change the wallet under another screen. setStatusProcessing() calls here again, which makes
    // up for a switch skipped earlier.
    if (!statusProcessing())
        return;
    QString name;
    // The stored node is asked first and the registration second, the same order as in
    // getNewItem(). This goes by the node's WALLET_NAME_KEY, while updateModelByNetwork() goes by
    // the reward wallet.
    if (m_data->hasMasterNode(m_currentNetwork))
        name = s_text(m_data->getMasterNode(m_currentNetwork), MasterNode::WALLET_NAME_KEY);
    else if (!m_data->getCurrentStartMaster().isEmpty())
        name = s_text(m_data->getCurrentStartMaster(), MasterNode::WALLET_NAME_KEY);
    if (name.isEmpty())
        return;
    const int index = m_access.walletIndex(name);
    // A wallet that is not in the list leaves the present selection untouched.
    if (index != -1)
        m_access.selectWallet(index, name);
}

// ---- check results --------------------------------------------------------------------

void ZyrModuleMasterNode::checkInfoDataSlot()
{
    const QList<ZyrExtendedNetworkInfo> results = m_checker->resultNetworks();
    for (const ZyrExtendedNetworkInfo& info : results) {
        // A found node is added or updated. One that was not found matters only if it is stored:
        // it is then kept but marked, so its data remains visible. Networks that never had a node
        // are passed over.
        if (info.nodeFound) {
            dataNodeUpdate(info);
            continue;
        }
        if (!m_data->hasMasterNode(info.networkName))
            continue;
        qInfo().noquote() << QStringLiteral(
                                 "[ZyrModuleMasterNode][checkInfoDataSlot] Node %1 is inactive but exists in storage, "
                                 "marking as not found")
                                 .arg(info.networkName);
        // This is a copy, so the two changed flags take effect only once setMasterNode() writes it
        // back. The row is refreshed after that, because getNewItem() reads the data manager.
        QVariantMap node = m_data->getMasterNode(info.networkName);
        node.insert(MasterNode::NODE_NOT_FOUND_KEY, true);
        node.insert(MasterNode::IS_ACTIVE_KEY, false);
        qInfo().noquote() << "[ZyrModuleMasterNode][checkInfoDataSlot] Setting nodeNotFound=true for network"
                          << info.networkName;
        m_data->setMasterNode(info.networkName, node);
        m_data->saveMasterNodeBase();
        updateModelByNetwork(info.networkName);
    }
}

void ZyrModuleMasterNode::dataNodeUpdate(const ZyrExtendedNetworkInfo& info)
{
    if (!m_data)
        return;
    const QString& network = info.networkName;
    if (network.isEmpty()) {
        qWarning().noquote() << "[ZyrModuleMasterNode][dataNodeUpdate] Network name is empty";
        return;
    }
    const bool stored = m_data->hasMasterNode(network);
    qDebug().noquote() << (stored ? "[ZyrModuleMasterNode][dataNodeUpdate] Updating existing network:"
                                  : "[ZyrModuleMasterNode][dataNodeUpdate] Adding new network:")
                       << network;
    // The update starts from the stored data and lays the check's results over it, so keys the
    // check does not report, such as those from the registration, survive.
    QVariantMap node = stored ? m_data->getMasterNode(network) : QVariantMap();
    node.insert(MasterNode::NETWORK_KEY, network);
    node.insert(MasterNode::IS_ACTIVE_KEY, info.nodeFound);
    node.insert(MasterNode::NODE_ADDR_KEY, info.address);
    if (info.nodeFound) {
        node.insert(MasterNode::NODE_NOT_FOUND_KEY, false);
        qDebug().noquote() << "[ZyrModuleMasterNode][dataNodeUpdate] Clearing nodeNotFound for active network:"
                           << network;
    }
    // An empty value means the check did not learn the field, so the stored one is kept. A stored
    // "5" stays "5" when the result is blank.
    auto copy = [&node](const QString& key, const QString& value) {
        if (!value.isEmpty())
            node.insert(key, value);
    };
    copy(MasterNode::REWARD_WALLET_NAME_KEY, info.rewardWalletName);
    copy(MasterNode::REWARD_WALLET_ADDRESS_KEY, info.rewardWalletAddress);
    copy(MasterNode::STAKE_WALLET_NAME_KEY, info.stakeWalletName);
    copy(MasterNode::STAKE_WALLET_ADDRESS_KEY, info.senderAddr);
    // Fills a blank key from a related one and never overwrites a value. It runs after the wallet
    // results above were copied, so a reported reward wallet wins over the registration's wallet.
    // The table below comes later still, so a reported key hash replaces one taken from the
    // certificate hash.
    auto fillFrom = [&node](const QString& key, const QString& from, const char* line) {
        if (s_text(node, key).isEmpty() && !s_text(node, from).isEmpty()) {
            node.insert(key, node.value(from));
            qDebug().noquote() << line;
        }
    };
    fillFrom(MasterNode::REWARD_WALLET_NAME_KEY, MasterNode::WALLET_NAME_KEY,
             "[ZyrModuleMasterNode] dataNodeUpdate: filled rewardWalletName from walletName for network");
    fillFrom(MasterNode::REWARD_WALLET_ADDRESS_KEY, MasterNode::WALLET_ADDR_KEY,
             "[ZyrModuleMasterNode] dataNodeUpdate: filled rewardWalletAddress from walletAddress for network");
    fillFrom(MasterNode::PKEY_HASH_KEY, MasterNode::CERT_HASH_KEY,
             "[ZyrModuleMasterNode] dataNodeUpdate: filled pkeyHash from certHash for network");
    // The pairs hold references, so nothing is copied, but the table must not outlive info. Some
    // results serve two keys: txHash fills both the transaction and the stake hash, and senderAddr
    // is also the stake wallet address copied above.
    const std::pair<const QString&, const QString&> fields[] = {
        {MasterNode::PKEY_HASH_KEY, info.pKeyHash},
        {MasterNode::STAKE_EFFECTIVE_VALUE_KEY, info.effectiveValue},
        {MasterNode::STAKE_RELATED_WEIGHT_KEY, info.relatedWeight},
        {MasterNode::SOVEREIGN_ADDR_KEY, info.sovereignAddr},
        {MasterNode::SOVEREIGN_TAX_KEY, info.sovereignTax},
        {MasterNode::STAKE_VALUE_KEY, info.stakeValue},
        {MasterNode::TX_HASH_KEY, info.txHash},
        {MasterNode::REWARD_WALLET_ADDRESS_KEY, info.rewardWalletAddress},
        {MasterNode::CERT_NAME_KEY, info.certName},
        {MasterNode::NODE_ROLE_KEY, info.nodeRole},
        {MasterNode::TX_SENDER_ADDR_KEY, info.senderAddr},
        {MasterNode::TX_PUBLIC_KEY_HASH_KEY, info.publicKeyHash},
        {MasterNode::TX_COINS_KEY, info.coins},
        {MasterNode::STAKE_HASH_KEY, info.txHash},
        {MasterNode::BLOCKS_COUNT_KEY, info.blocksCount},
        {MasterNode::TOTAL_BLOCKS_KEY, info.totalBlocks},
        {MasterNode::REWARDS_COINS_TOTAL_KEY, info.rewardCoinsTotal},
        {MasterNode::TX_TOKEN_TICKER_KEY, info.tokenTicker},
        {MasterNode::NODE_IP_KEY, info.nodeIp},
        {MasterNode::PORT_KEY, info.nodePort},
        {MasterNode::ACTIVE_KEY, info.active},
        {MasterNode::SRV_STAKE_ORDER_KEY, info.order},
    };
    for (const auto& [key, value] : fields)
        copy(key, value);
    qDebug().noquote() << QStringLiteral("[ZyrModuleMasterNode][dataNodeUpdate] Active value: '%1'").arg(info.active);
    // The node's presence in the node list is what the last check saw, also when it is gone.
    node.insert(MasterNode::NODE_IP_KEY, info.nodeIp);
    if (stored)
        m_data->setMasterNode(network, node);
    else
        m_data->addMasterNode(network, node);
    // Saving and redrawing both come after the map is back in the data manager, since both work
    // from what it holds rather than from the local copy.
    m_data->saveMasterNodeBase();
    updateModelByNetwork(network);
    qInfo().noquote() << "[ZyrModuleMasterNode][dataNodeUpdate] Successfully updated network:" << network;
}
