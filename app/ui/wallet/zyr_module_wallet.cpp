// Wallet screen module; see zyr_module_wallet.h.
#include "app/ui/wallet/zyr_module_wallet.h"

#include "app/commands/wallet/register_wallet_commands.h"
#include "app/core/zyr_display_text.h"
#include "app/core/zyr_thread_checks.h"
#include "app/commands/wallet/zyr_wallet_table_feed.h"
#include "app/core/config_data_manager.h"
#include "app/core/zyr_module_host.h"
#include "app/core/zyr_paths.h"
#include "app/json/json_document.h"
#include "app/json/json_variant.h"
#include "app/json/wallet_interface.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/wallet/zyr_networks_manager_base.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_info_wallet_model.h"
#include "app/ui/wallet/zyr_tokens_wallet_model.h"
#include "app/ui/wallet/zyr_wallet_file_controller.h"
#include "app/ui/wallet/zyr_wallet_hash_manager.h"
#include "app/ui/wallet/zyr_wallet_list_models.h"

#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSettings>

// Feeds the wallet screens by turning signals from the wallets and fee managers into model
// refreshes, and by sending the screens' requests to those managers or to the command client. A
// changed wallet list goes into the list model first, then a current wallet is picked, and that
// wallet's networks fill the info model. The token model is copied from the info model's entry for
// one network, so the info model has to be filled before it. m_firstListHandled and
// m_awaitedSavedWallet carry the selection state between list updates and decide whether a
// selection may be written to the settings.
ZyrModuleWallet::ZyrModuleWallet(ZyrModuleHost* controller)
    : ZyrAbstractModule(controller),
      m_tokensModel(new ZyrTokensWalletModel()),
      m_listModel(new ZyrListWalletsModel()),
      m_infoModel(new ZyrInfoWalletModel()),
      m_hashManager(new WalletHashManager()),
      m_checker(new ZyrWalletOutdatedChecker(controller)),
      m_fileController(new ZWalletController(
          [this](const QString& name, CommonWallet::WalletInfo& out) {
              // findWallet reads an empty name as the current wallet, so the empty name is refused
              // here; otherwise a file operation without a name would be carried out on whichever
              // wallet is selected.
              return !name.isEmpty() && findWallet(name, out);
          },
          Zyr::WalletDefines::WalletStorage::WALLET_PATH, this)),
      m_nativeTickers({{"Dunmoor", "ZORB"},
                       {"Pravon", "QAV"},
                       {"tolvik", "tZORB"},
                       {"quenric", "tQAV"},
                       {"sarvela", "tSOLT"},
                       {"halvern", "tZORB"}})
{
    ZYR_ASSERT_MAIN_THREAD();
    // Without a host there is no parent for the checker, so this object takes that role and Qt
    // deletes the checker along with it.
    if (!controller)
        m_checker->setParent(this);
    // Null when there is no host or the host has no engine. The models are still created and
    // filled in that case, but nothing is published to QML.
    QQmlContext* root = controller && controller->engine() ? controller->engine()->rootContext() : nullptr;
    if (root) {
        root->setContextProperty(QStringLiteral("walletModelList"), m_listModel);
        root->setContextProperty(QStringLiteral("walletModelInfo"), m_infoModel);
        root->setContextProperty(QStringLiteral("walletTokensModel"), m_tokensModel);
    }
    if (controller) {
        // The node-connected flag lives on the shell's modules controller; it is reached by
        // name so this floor does not include the shell.
        if (controller->metaObject()->indexOfSignal("nodeIsConnectedChanged()") >= 0)
            connect(controller, SIGNAL(nodeIsConnectedChanged()), this, SLOT(onNodeAvailabilityChanged()));
        // Until initDone the module waits; onInitDone then picks a network and draws wallets that
        // are already cached.
        connect(controller, &ZyrModuleHost::initDone, this, &ZyrModuleWallet::onInitDone);
        connect(controller, &ZyrModuleHost::sigNodeModeChagned, this, &ZyrModuleWallet::onNodeModeChanged);
    }
    connect(m_fileController, &ZWalletController::operationSuccess, this, &ZyrModuleWallet::walletOperationSuccess);
    connect(m_fileController, &ZWalletController::operationError, this, &ZyrModuleWallet::walletOperationError);
    connectHub();
    if (controller && controller->services())
        ZyrWalletTableFeed::attachOutdatedChecker(controller->services()->getDataManager(), m_checker);
    if (root) {
        m_hashManager->setContext(root);
        root->setContextProperty(QStringLiteral("walletHashManager"), m_hashManager);
        root->setContextProperty(QStringLiteral("walletOutdatedChecker"), m_checker);
    }
}

// Deletes the helpers this object holds by plain pointer. The checker is left out because it
// belongs to a QObject parent: without a host that is this module, and Qt removes children with
// their parent.
ZyrModuleWallet::~ZyrModuleWallet()
{
    // Cuts every connection made from this object's signals before the models go, so no listener
    // is called by them while the members are being deleted.
    disconnect(this, nullptr, nullptr, nullptr);
    delete m_hashManager;
    delete m_listModel;
    delete m_infoModel;
    delete m_tokensModel;
}

// Does nothing without a hub, and skips the wallet or fee connections when that manager is absent,
// so the module can be built before the hub is configured.
void ZyrModuleWallet::connectHub()
{
    ZyrDataManager* dm = hub();
    if (!dm)
        return;
    connect(dm, &ZyrDataManager::networkListChanged, this, &ZyrModuleWallet::checkCurrentNetwork);
    if (ZyrWalletsManager* wallets = dm->getWalletManager()) {
        connect(wallets, &ZyrWalletsManager::walletListChanged, this, &ZyrModuleWallet::walletListChangedSlot);
        connect(wallets, &ZyrWalletsManager::walletInfoChanged, this, &ZyrModuleWallet::walletInfoChangedSlot);
        connect(wallets, &ZyrWalletsManager::currentWalletChanged, this, &ZyrModuleWallet::currentWalletChangedSlot);
        connect(wallets, &ZyrWalletsManager::walletConfigSaveRequired, this, &ZyrModuleWallet::saveWalletConfig);
        connect(wallets, &ZyrWalletsManager::walletModelUpdateRequired, this, &ZyrModuleWallet::updateWalletModels);
        connect(wallets, &ZyrWalletsManager::walletRemoved, this, &ZyrModuleWallet::rcvRemoveWallet);
        connect(wallets, &ZyrWalletsManager::cachedDataStateChanged, this, &ZyrModuleWallet::isCachedDataChanged);
    }
    if (ZyrFeeManager* fees = dm->getFeeManager())
        connect(fees, &ZyrFeeManager::feeUpdated, this, &ZyrModuleWallet::slotFeeUpdated);
}

// The single place where the service controller is checked for null; the manager getters build on
// it and pass the null on to their callers.
ZyrDataManager* ZyrModuleWallet::hub() const
{
    return m_serviceController ? m_serviceController->getDataManager() : nullptr;
}

ZyrWalletsManager* ZyrModuleWallet::getWalletManager() const
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrDataManager* dm = hub();
    return dm ? dm->getWalletManager() : nullptr;
}

ZyrFeeManager* ZyrModuleWallet::feeManager() const
{
    ZyrDataManager* dm = hub();
    return dm ? dm->getFeeManager() : nullptr;
}

// Looks the name up in the manager's snapshot. On failure out is left untouched, so callers that
// ignore the result work with the default values of the record they passed in. Callers for which
// an empty name must not mean the current wallet check for that themselves.
bool ZyrModuleWallet::findWallet(const QString& walletName, CommonWallet::WalletInfo& out) const
{
    ZyrWalletsManager* wallets = getWalletManager();
    const auto table = wallets ? wallets->snapshot() : nullptr;
    if (!table)
        return false;
    const QString name = walletName.isEmpty() ? wallets->getCurrentWallet().second : walletName;
    const auto found = table->constFind(name);
    if (found == table->cend())
        return false;
    out = *found;
    return true;
}

int ZyrModuleWallet::getCurrentIndex() const
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrWalletsManager* wallets = getWalletManager();
    return wallets ? wallets->getCurrentWallet().first : -1;
}

QString ZyrModuleWallet::displayName(const QString& walletName) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return Zyr::displayLine(walletName, Zyr::kDisplayNameChars);
}

QString ZyrModuleWallet::getCurrentWalletName() const
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrWalletsManager* wallets = getWalletManager();
    return wallets ? wallets->getCurrentWallet().second : QString();
}

QString ZyrModuleWallet::getWalletStatus(const QString& walletName) const
{
    ZYR_ASSERT_MAIN_THREAD();
    CommonWallet::WalletInfo info;
    // The name is tested first because an empty one would otherwise return the current wallet's
    // status.
    return !walletName.isEmpty() && findWallet(walletName, info) ? info.status : QString();
}

QString ZyrModuleWallet::getCurrentNetworkName() const
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrWalletsManager* wallets = getWalletManager();
    return wallets ? wallets->getCurrentNetwork() : QString();
}

// Returns the value of the first token whose ticker matches. An unknown wallet, network or ticker
// gives the text "0.0", the same shape as a balance, so the caller cannot tell these cases from a
// zero.
QString ZyrModuleWallet::getTokenBalance(const QString& network, const QString& tokenName,
                                         const QString& walletName) const
{
    ZYR_ASSERT_MAIN_THREAD();
    CommonWallet::WalletInfo info;
    if (findWallet(walletName, info)) {
        const auto net = info.networks.constFind(network);
        if (net != info.networks.cend())
            for (const CommonWallet::WalletTokensInfo& token : net->tokens)
                if (token.ticker == tokenName)
                    return token.value;
    }
    return QStringLiteral("0.0");
}

QString ZyrModuleWallet::getAddressWallet(const QString& network, const QString& walletName) const
{
    ZYR_ASSERT_MAIN_THREAD();
    CommonWallet::WalletInfo info;
    // QMap::value returns a default record for a network the wallet does not have and adds nothing
    // to the map, so the address is then empty.
    return findWallet(walletName, info) ? info.networks.value(network).address : QString();
}

QString ZyrModuleWallet::getCurrentAddressWallet() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return getAddressWallet(getCurrentNetworkName());
}

QString ZyrModuleWallet::getCurrentPkeyWallet() const
{
    ZYR_ASSERT_MAIN_THREAD();
    CommonWallet::WalletInfo info;
    return findWallet(QString(), info) ? info.publicKeyHash : QString();
}

QString ZyrModuleWallet::getPkeyHashFromAddress(const QString& address) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return QString::fromStdString(ZyrWalletInterface::getPublicKeyHashFromAddress(address.toStdString()));
}

int ZyrModuleWallet::getAddressVersion(const QString& address) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return ZyrWalletInterface::getAddressVersion(address.toStdString());
}

QString ZyrModuleWallet::getAddressFromHash(const QString& hash, const QString& signType, const QString& network) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return QString::fromStdString(
        ZyrWalletInterface::getAddressFromHash(hash.toStdString(), signType.toStdString(), network.toStdString()));
}

bool ZyrModuleWallet::isCachedData() const
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrWalletsManager* wallets = getWalletManager();
    return wallets && wallets->isCachedMode();
}

bool ZyrModuleWallet::isConteinListWallets(const QString& walletName) const
{
    ZYR_ASSERT_MAIN_THREAD();
    CommonWallet::WalletInfo info;
    return !walletName.isEmpty() && findWallet(walletName, info);
}

int ZyrModuleWallet::getIndexWallet(const QString& walletName) const
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrWalletsManager* wallets = getWalletManager();
    return wallets ? wallets->getIndexWallet(walletName) : -1;
}

QMap<QString, CommonWallet::WalletInfo> ZyrModuleWallet::getWalletsInfo() const
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrWalletsManager* wallets = getWalletManager();
    const auto table = wallets ? wallets->snapshot() : nullptr;
    return table ? *table : QMap<QString, CommonWallet::WalletInfo>();
}

QPair<int, QString> ZyrModuleWallet::getCurrentWallet() const
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrWalletsManager* wallets = getWalletManager();
    // Index -1 with an empty name stands for no selection, matching what getCurrentIndex and
    // getCurrentWalletName return without a manager.
    return wallets ? wallets->getCurrentWallet() : qMakePair(-1, QString());
}

void ZyrModuleWallet::updateWalletList()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (ZyrWalletsManager* wallets = getWalletManager())
        wallets->updateListWallets();
}

void ZyrModuleWallet::updateWalletInfo()
{
    ZYR_ASSERT_MAIN_THREAD();
    // The manager receives an empty name here, while updateWalletInfoByName passes on the one it
    // was given.
    if (ZyrWalletsManager* wallets = getWalletManager())
        wallets->updateWalletInfo(QString());
}

void ZyrModuleWallet::updateWalletInfoByName(const QString& walletName)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (ZyrWalletsManager* wallets = getWalletManager())
        wallets->updateWalletInfo(walletName);
}

void ZyrModuleWallet::updateFee(const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrFeeManager* fees = feeManager();
    // A request goes out only when the manager reports the network's fees as empty, so repeated
    // calls from a screen do not ask again for fees already held.
    if (fees && fees->isFeeNetEmpty(network))
        fees->requestFeeForNetwork(network);
}

void ZyrModuleWallet::clearModels()
{
    m_listModel->clear();
    m_infoModel->clear();
    m_tokensModel->updateAllToken({});
}

void ZyrModuleWallet::onNodeAvailabilityChanged()
{
    ZyrWalletsManager* wallets = getWalletManager();
    // The signal fires for both directions of the change. Only the loss of the node matters here,
    // and a manager already in cached mode has nothing to fall back to.
    if (!wallets || m_modulesController->property("nodeIsConnected").toBool() || wallets->isCachedMode())
        return;
    qDebug() << "[ZyrModuleWallet] Node unavailable — falling back to cache";
    wallets->fallbackToCache();
    // The mode is read again because the fallback may not have taken effect. The screens are
    // redrawn only when there are cached wallets to show; otherwise the models keep what they
    // have.
    if (wallets->isCachedMode() && !getWalletsInfo().isEmpty())
        walletListChangedSlot();
}

void ZyrModuleWallet::onInitDone()
{
    qDebug() << "[ZyrModuleWallet] initDone";
    // The network is settled first, so the token model filled by the list slot below is for a
    // chosen network.
    checkCurrentNetwork();
    ZyrWalletsManager* wallets = getWalletManager();
    if (wallets && wallets->isCachedMode() && !getWalletsInfo().isEmpty()) {
        qDebug() << "[ZyrModuleWallet] Populating UI from cached wallet data";
        walletListChangedSlot();
    }
}

// Resets the screens as if no list had arrived yet. If the manager is in cached mode and holds
// wallets, the list slot runs at once; otherwise the data is marked as not loaded.
void ZyrModuleWallet::onNodeModeChanged()
{
    qDebug() << "[ZyrModuleWallet] Node mode changed, clearing wallet data";
    m_checker->resetPopupShownFlag();
    clearModels();
    // Makes the next non-empty list count as the first one, so walletListChangedSlot goes back to
    // the wallet stored in the settings instead of keeping the previous selection.
    m_firstListHandled = false;
    setCurrentWallet(-1);
    ZyrWalletsManager* wallets = getWalletManager();
    if (wallets && wallets->isCachedMode() && !getWalletsInfo().isEmpty()) {
        qDebug() << "[ZyrModuleWallet] Mode changed — restoring UI from cache";
        walletListChangedSlot();
    } else {
        setDataIsLoad(false);
    }
}

// Empties the models, then tries the cache. The selection is reset only when cached wallets are
// found, since only then does a list follow immediately to choose a new one.
void ZyrModuleWallet::slotUpdateData()
{
    clearModels();
    ZyrWalletsManager* wallets = getWalletManager();
    if (!wallets) {
        setDataIsLoad(false);
        return;
    }
    wallets->fallbackToCache();
    if (wallets->isCachedMode() && !getWalletsInfo().isEmpty()) {
        qDebug() << "[ZyrModuleWallet] Data update — restoring UI from cache";
        m_firstListHandled = false;
        setCurrentWallet(-1);
        walletListChangedSlot();
    } else {
        setDataIsLoad(false);
    }
}

// ---- selection ----

namespace {

// Opens the configuration for this one read and gives an empty string when there are no settings
// or the key is missing, so callers treat both as nothing saved.
QString s_setting(const char* key)
{
    ConfigDataManger config;
    return config.settings ? config.settings->value(QLatin1String(key)).toString() : QString();
}

void s_setSetting(const char* key, const QString& value)
{
    ConfigDataManger config;  // written when it goes
    if (config.settings)
        config.settings->setValue(QLatin1String(key), value);
}

}  // namespace

// Used by the slots of this module for automatic choices, so it leaves m_awaitedSavedWallet alone.
// The overload taking a name gives up that wait.
void ZyrModuleWallet::setCurrentWallet(int index)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (ZyrWalletsManager* wallets = getWalletManager())
        wallets->setCurrentWallet(index);
}

void ZyrModuleWallet::setCurrentWallet(const QString& walletName)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_awaitedSavedWallet.clear();  // the user's own choice
    if (ZyrWalletsManager* wallets = getWalletManager())
        wallets->setCurrentWallet(walletName);
}

QString ZyrModuleWallet::getSavedWallet() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return s_setting(Zyr::SettingsKeys::WALLET_NAME);
}

QString ZyrModuleWallet::getSavedNetwork() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return s_setting(Zyr::SettingsKeys::NETWORK_NAME);
}

void ZyrModuleWallet::saveWalletConfig(const QString& walletName)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Example: the settings hold "main" but the first list has only "node1", which is selected for
    // now. A save request for "node1" differs from the awaited "main" and is dropped, so "main" is
    // still stored when it is listed later.
    if (!m_awaitedSavedWallet.isEmpty() && walletName != m_awaitedSavedWallet)
        return;  // a stand-in until the stored wallet is listed
    s_setSetting(Zyr::SettingsKeys::WALLET_NAME, walletName);
}

bool ZyrModuleWallet::resolveNetworkLoadState(const QMap<QString, CommonWallet::WalletNetworkInfo>& networks,
                                              const QString& networkName) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // An empty network name is treated like a missing entry, without a lookup, so both end in the
    // cached-mode answer.
    const auto found = networkName.isEmpty() ? networks.cend() : networks.constFind(networkName);
    return found != networks.cend() ? found->isLoad : isCachedData();
}

// Sets the network in the manager, stores it, tells QML and refills the token model. The manager
// comes first because the currentNetworkName property reads from it, so a binding woken by the
// signal already sees the new name.
void ZyrModuleWallet::setCurrentNetworkName(const QString& name)
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << QStringLiteral("[ZyrModuleWallet] set current network %1").arg(name);
    if (ZyrWalletsManager* wallets = getWalletManager())
        wallets->setCurrentNetwork(name);
    s_setSetting(Zyr::SettingsKeys::NETWORK_NAME, name);
    emit currentNetworkChanged();
    setWalletTokenModel(name);
}

void ZyrModuleWallet::setWalletTokenModel(const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    CommonWallet::WalletInfo info;
    ZyrTokensWalletModel* source = nullptr;
    // Only a known wallet with the status "non-Active" is denied its tokens. The source then stays
    // null, as it does when the info model has none for this network, and the token model is
    // emptied rather than left with the previous wallet's rows.
    if (!(findWallet(QString(), info) && info.status == QLatin1String("non-Active")))
        source = m_infoModel->getModel(network);
    m_tokensModel->setDataFromOtherModel(source ? source->items() : QList<ZyrTokensWalletModel::Item>());
    emit tokenModelChanged();
}

void ZyrModuleWallet::checkCurrentNetwork()
{
    ZYR_ASSERT_MAIN_THREAD();
    const QString current = getCurrentNetworkName();
    ZyrDataManager* dm = hub();
    const QStringList list = dm ? dm->getNetworkList() : QStringList();
    // Without a network list there is nothing to judge the current network by, so it is kept.
    if (list.isEmpty())
        return;
    QString chosen;
    if (current.isEmpty()) {
        const QString saved = getSavedNetwork();
        chosen = saved.isEmpty() ? list.first() : saved;
    } else {
        // Example: with the list "Dunmoor", "Pravon" a current "Pravon" stays, while a current
        // name that is not listed is replaced by "Dunmoor".
        chosen = list.contains(current) ? current : list.first();
    }
    // Setting the same name again would write the settings and emit currentNetworkChanged for no
    // change.
    if (chosen != current)
        setCurrentNetworkName(chosen);
    // Wallet data may have come before the networks did. An empty info model is filled now from
    // the current wallet; the slot returns early when no wallet is selected.
    if (m_infoModel->rowCount() == 0)
        walletInfoChangedSlot(getCurrentWalletName(), getCurrentNetworkName());
}

void ZyrModuleWallet::walletListChangedSlot()
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrWalletsManager* wallets = getWalletManager();
    // The list is compared with the last one published, so QML is notified only when its content
    // differs. Without a manager it counts as empty.
    if (const QVariantList unreadable = wallets ? wallets->unreadableWallets() : QVariantList();
        unreadable != m_unreadable) {
        m_unreadable = unreadable;
        emit unreadableWalletsChanged();
    }
    ZyrDataManager* dm = hub();
    const QMap<QString, CommonWallet::WalletInfo> all = getWalletsInfo();
    // No networks, no cache and no wallets: the screens are emptied but marked as loaded, so an
    // empty list is shown as a finished answer and not as one still awaited.
    if ((!dm || dm->getNetworkList().isEmpty()) && !isCachedData() && all.isEmpty()) {
        clearModels();
        setCurrentWallet(-1);
        setDataIsLoad(true);
        emit listWalletChanged();
        return;
    }
    m_listModel->updateWallets(all);
    if (isCachedData() && !all.isEmpty())
        setDataIsLoad(true);
    const int current = getIndexWallet(getCurrentWalletName());
    // While a stored wallet is awaited its name comes from the member; the settings are read only
    // when there is no wait.
    const QString saved = m_awaitedSavedWallet.isEmpty() ? getSavedWallet() : m_awaitedSavedWallet;
    const int savedAt = saved.isEmpty() || all.isEmpty() ? -1 : getIndexWallet(saved);
    // A stored wallet that is not listed gives savedAt -1 and savedIndex 0, the first wallet. The
    // two are kept apart because savedAt still has to tell whether the stored wallet was found.
    const int savedIndex = savedAt < 0 ? 0 : savedAt;
    if (all.isEmpty()) {
        setCurrentWallet(-1);
        setDataIsLoad(true);
    } else if (!m_firstListHandled) {
        // The stored wallet not listed yet: the first one stands in until it is.
        m_awaitedSavedWallet = savedAt < 0 ? saved : QString();
        setCurrentWallet(savedIndex);
        m_firstListHandled = true;
    } else if (!m_awaitedSavedWallet.isEmpty() && savedAt >= 0) {
        m_awaitedSavedWallet.clear();
        setCurrentWallet(savedAt);
    } else {
        // The current wallet is selected again by the index its name has now, since wallets added
        // or removed can move it. If it is gone, the stored wallet takes over, or the first one
        // when that is not listed either.
        setCurrentWallet(current < 0 ? savedIndex : current);
    }
    CommonWallet::WalletInfo info;
    if (findWallet(QString(), info))
        populateCachedDetailModels(info.networks, getCurrentNetworkName());
    emit listWalletChanged();
    // The flag limits the announcement to the first list with duplicates. A node mode change does
    // not reset it, so the message is not repeated then.
    if (!m_duplicatesAnnounced && wallets && !wallets->duplicateWallets().isEmpty()) {
        m_duplicatesAnnounced = true;
        emit duplicateWalletsAppeared(wallets->duplicateWallets());
    }
}

void ZyrModuleWallet::populateCachedDetailModels(const QMap<QString, CommonWallet::WalletNetworkInfo>& networks,
                                                 const QString& networkName)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (networks.isEmpty())
        return;
    // Comes before the token model is touched, because setWalletTokenModel takes its rows from
    // this model.
    m_infoModel->updateModel(networks);
    // When the wallet lacks the wanted network, the first key is used; QMap sorts its keys, so the
    // choice does not depend on the order of arrival. The map is not empty here, as firstKey
    // requires.
    QString chosen = networks.contains(networkName) ? networkName : networks.firstKey();
    CommonWallet::WalletInfo info;
    const bool active = findWallet(QString(), info) && info.status == QLatin1String("Active");
    // In cached mode an active wallet is moved to a network that has tokens. Example: "Dunmoor" is
    // wanted but has none and "Pravon" has one, so "Pravon" is chosen. If no network has tokens,
    // the choice stays as it was.
    if (isCachedData() && active && networks.value(chosen).tokens.isEmpty()) {
        for (auto it = networks.cbegin(); it != networks.cend(); ++it)
            if (!it->tokens.isEmpty()) {
                chosen = it.key();
                break;
            }
    }
    // An unchanged network needs only its token rows refreshed. The other branch also stores the
    // new choice and notifies QML.
    if (chosen == getCurrentNetworkName())
        setWalletTokenModel(chosen);
    else
        setCurrentNetworkName(chosen);
    setDataIsLoad(true);
}

void ZyrModuleWallet::walletInfoChangedSlot(const QString& walletName, const QString& networkName)
{
    ZYR_ASSERT_MAIN_THREAD();
    Q_UNUSED(networkName);
    CommonWallet::WalletInfo info;
    // An empty name is turned away here because findWallet would take it for the current wallet.
    if (walletName.isEmpty() || !findWallet(walletName, info))
        return;
    // The list row is refreshed for whichever wallet changed; the info and token models describe
    // the current wallet, so for another one the slot stops after this.
    m_listModel->updateWallet(info);
    emit walletsModelChanged(walletName);
    if (walletName != getCurrentWalletName())
        return;
    m_infoModel->updateModel(info.networks);
    // Repeated because the first signal went out before the info model held the new networks.
    emit walletsModelChanged(walletName);
    setDataIsLoad(resolveNetworkLoadState(info.networks, getCurrentNetworkName()));
    setWalletTokenModel(getCurrentNetworkName());
}

void ZyrModuleWallet::currentWalletChangedSlot()
{
    ZYR_ASSERT_MAIN_THREAD();
    bool loaded = false;
    CommonWallet::WalletInfo info;
    if (findWallet(QString(), info)) {
        // Taken before the detail models are filled, since that call may switch the network and
        // marks the data as loaded. Setting the flag again afterwards makes this value the final
        // one; it is false when no wallet is found.
        loaded = resolveNetworkLoadState(info.networks, getCurrentNetworkName());
        populateCachedDetailModels(info.networks, getCurrentNetworkName());
    }
    setDataIsLoad(loaded);
    emit currentWalletChanged();
}

void ZyrModuleWallet::updateWalletModels(const QString& walletName, const QString& networkName)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QString network = networkName.isEmpty() ? getCurrentNetworkName() : networkName;
    // An empty wallet name asks for empty details: the info model loses its networks, and the
    // token model is then refilled from it.
    if (walletName.isEmpty()) {
        qDebug() << "[ZyrModuleWallet::updateWalletModels] m_infoWallet->set empty model";
        m_infoModel->updateModel({});
        setWalletTokenModel(network);
        return;
    }
    CommonWallet::WalletInfo info;
    if (!findWallet(walletName, info))
        return;
    // Outside cached mode a record without networks does not overwrite the details on screen. In
    // cached mode it does, and they become empty.
    if (info.networks.isEmpty() && !isCachedData())
        return;
    m_infoModel->updateModel(info.networks);
    setDataIsLoad(resolveNetworkLoadState(info.networks, network));
    setWalletTokenModel(network);
}

// ---- wallet operations ----

namespace {

// The reply as the screens read it: {"result": ...} or {"error", "errorCode"} as a map.
QVariant s_replyValue(const ZyrCommandResult& r)
{
    ZyrJsonObject reply;
    if (r.ok) {
        reply.insert("result", r.data);
    } else {
        reply.insert("error", r.message.toStdString());
        reply.insert("errorCode", r.errorCode);
    }
    return Zyr::toNestedQVariant(reply);
}

}  // namespace

void ZyrModuleWallet::createWallet(const QStringList& args)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Name, signature type, seed hash and kind are all required, so a list of three or fewer is
    // dropped with a log line and no signal.
    if (args.size() <= 3) {
        qWarning() << "[ZyrModuleWallet] There is not enough data to send a request to create a wallet.";
        return;
    }
    QVariantMap params{
        {"nodeMode", ZyrNodeMode::getNodeMode() != ZyrNodeMode::LOCAL ? "remote" : "local"},
        {"wallet", args.at(0)},
        {"sign", args.at(1)},
        {"hash", args.at(2)},
        {"nodeUrl", ZyrNodeMode::getNodeUrl()},
        {"wallet_path", Zyr::WalletDefines::WalletStorage::WALLET_PATH},
    };
    // The password is the fifth entry; with four the key is left out of the request altogether.
    if (args.size() == 5)
        params.insert("wallet_password", args.at(4));
    // A wallet made from no seed material would be a wallet nobody can restore.
    if (args.at(2).isEmpty()) {
        qWarning() << "[ZyrModuleWallet] Wallet creation refused: no seed hash";
        // The refusal travels the same way as a command's failure, as a map with "error" and
        // "errorCode" 0, so the screen handles both alike.
        emit sigWalletCreate(s_replyValue(ZyrCommandResult::failure(0, tr("No seed phrase or recovery file"))));
        return;
    }
    // Only the exact text "Wallet" selects the application's wallet command; any other kind goes
    // to the node's.
    const QString command = args.at(3) == QLatin1String("Wallet") ? QString(ZyrCommandName::kCreateWallet)
                                                                  : QString(ZyrCommandName::kCreateWalletNode);
    ZyrCommandClient::run(command, params, this, [this](const ZyrCommandResult& r) {
        const QVariant reply = s_replyValue(r);
        qDebug() << "Wallet created. Send signal to QML. Success:" << r.ok;
        // The refresh is requested whether or not the command succeeded, and before QML hears the
        // answer.
        updateWalletList();
        emit sigWalletCreate(reply);
    });
}

void ZyrModuleWallet::createPassword(const QStringList& args)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (args.size() < 2)
        return;
    CommonWallet::WalletInfo info;
    // The result is ignored: for an unknown wallet the request goes out with the record's default
    // path and node flag, and the answer is left to the command.
    findWallet(args.at(0), info);
    const QVariantMap params{
        {"wallet", args.at(0)},
        {"wallet_password", args.at(1)},
        {"wallet_path", info.path},
        {"isNodeWallet", info.isNodeWallet},
        {"nodeUrl", ZyrNodeMode::getNodeUrl()},
    };
    // Text is passed on as it is, and an object or array is written out as JSON. Any other reply
    // gives an empty message, and the signal is emitted in each case.
    ZyrCommandClient::run(QString(ZyrCommandName::kCreatePassForWallet), params, this, [this](const ZyrCommandResult& r) {
        QString text;
        if (r.data.isString())
            text = QString::fromStdString(r.data.toString());
        else if (r.data.isObject() || r.data.isArray())
            text = QString::fromStdString(ZyrJsonDocument(r.data).toJson(true));
        emit passwordCreated(text);
    });
}

void ZyrModuleWallet::activateOrDeactivateWallet(const QString& walletName, const QString& target, const QString& pass,
                                                 const QString& ttl)
{
    ZYR_ASSERT_MAIN_THREAD();
    CommonWallet::WalletInfo info;
    findWallet(walletName, info);
    QVariantMap params{
        {"command", target},
        {"wallet", walletName},
        {"password", pass},
        {"ttl", ttl},
        {"nodeUrl", ZyrNodeMode::getNodeUrl()},
        {"nodeMode", QString::fromStdString(ZyrNodeMode::getNodeModeString())},
        {"isNodeWallet", info.isNodeWallet},
    };
    // The path is sent only for a wallet that is not the node's own.
    if (!info.isNodeWallet)
        params.insert("wallet_path", info.path);
    // Each request answers for its own wallet, however many are in flight.
    ++m_pendingActivations[walletName];
    ZyrCommandClient::run(QString(ZyrCommandName::kWalletActivateOrDeactivate), params, this,
                          [this, walletName](const ZyrCommandResult& r) { rcvActivateOrDeActivateNode(walletName, r); });
}

void ZyrModuleWallet::rcvActivateOrDeActivateNode(const QString& walletName, const ZyrCommandResult& result)
{
    // A reply without a counted request changes no wallet status, but it is still passed on to QML
    // below.
    const auto pending = m_pendingActivations.find(walletName);
    if (pending != m_pendingActivations.end()) {
        // Example: two requests for one wallet count 2. The first reply leaves 1 and the name
        // stays in pendingActivations(); the second reaches 0 and removes the entry.
        if (--pending.value() <= 0)
            m_pendingActivations.erase(pending);
        const ZyrJsonObject object = result.ok ? result.data.toObject() : ZyrJsonObject();
        // The status changes only when the command itself says "success". A failed command is read
        // as an empty object, so the wallet keeps its status.
        if (object.value("success").toBool()) {
            const bool activated = object.value("cmd").toString() == "activate";
            if (ZyrWalletsManager* wallets = getWalletManager())
                wallets->setWalletStatus(walletName,
                                         activated ? QStringLiteral("Active") : QStringLiteral("non-Active"));
        }
    }
    emit rcvActivateOrDeactivateReply(s_replyValue(result));
}

void ZyrModuleWallet::removeWallet(const QStringList& args)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (args.isEmpty())
        return;
    QVariantMap request;
    // The names are only collected in this loop and removed after it, so a node wallet found last
    // still stops the removal of those before it.
    for (const QString& name : args) {
        CommonWallet::WalletInfo info;
        // Unknown names are skipped. The empty name is skipped too, because findWallet would
        // answer it with the current wallet and that wallet's path would enter the request.
        if (!findWallet(name, info) || name.isEmpty())
            continue;
        if (info.isNodeWallet) {
            qDebug() << "[ZyrModuleWallet::removeWallet] ERROR: Cannot remove node wallet:" << name;
            emit walletOperationError(tr("Remove error"));
            return;
        }
        // The folder is sent with a closing slash, but an empty path stays empty, since a lone
        // slash would name the root directory.
        request.insert(name, info.path.isEmpty() ? QString() : info.path + QLatin1Char('/'));
    }
    if (ZyrWalletsManager* wallets = getWalletManager())
        wallets->removeWalletFromDisk(request);
}

void ZyrModuleWallet::rcvRemoveWallet(const QVariant& result)
{
    ZYR_ASSERT_MAIN_THREAD();
    emit sigWalletRemove(result);
    // The list is requested again whatever the result says, so the screens follow what the manager
    // now finds.
    updateWalletList();
}

// Turns the file controller's result into a success or error signal and hands the same map back to
// the caller. An empty map raises no signal and refreshes nothing.
QVariantMap ZyrModuleWallet::reportFileResult(const QVariantMap& result, bool refreshList)
{
    if (result.isEmpty())
        return result;
    if (result.value("success").toBool()) {
        if (refreshList)
            updateWalletList();
        emit walletOperationSuccess(result.value("message").toString());
    } else {
        emit walletOperationError(result.value("error").toString());
    }
    return result;
}

QVariantMap ZyrModuleWallet::exportWallet(const QString& walletName, const QString& exportPath)
{
    ZYR_ASSERT_MAIN_THREAD();
    // An export leaves the wallets as they were, so no list refresh is asked for; importWallet
    // asks for one because a success can add a wallet.
    return reportFileResult(m_fileController->exportWallet(walletName, exportPath), false);
}

QVariantMap ZyrModuleWallet::importWallet(const QString& importPath)
{
    ZYR_ASSERT_MAIN_THREAD();
    return reportFileResult(m_fileController->importWallet(importPath), true);
}
