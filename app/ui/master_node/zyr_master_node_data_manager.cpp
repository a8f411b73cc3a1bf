/*
 * Holds the master-node state in plain members and copies it to and from a QSettings store.
 * Setters change a member first and emit its signal afterwards, so a directly connected slot
 * already reads the new state; the file is touched only by the persistence methods in the second
 * half. A store is opened afresh for each operation, and the loads release theirs before they
 * signal or save. Wallet values left empty are filled from their counterparts, on load by
 * applyFillRules and on entry by duplicate. Both map saves pass through withoutSecrets, so secret
 * values stay in memory only.
 */
#include "app/ui/master_node/zyr_master_node_data_manager.h"

#include "app/core/config_data_manager.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/master_node/zyr_master_node_keys.h"

#include <QDebug>
#include <QSettings>

#include <memory>

namespace K = Zyr::SettingsKeys;
using Stage = Zyr::MasterNodeTypes::LaunchStage;

namespace {

const QString kTag = QStringLiteral("[MasterNode] [ZyrMasterNodeDataManager]");

// Judges by the text form: an invalid variant, an empty string and a type without a text form,
// such as a map, all count as empty. The number 0 becomes "0" and false becomes "false", so
// neither is empty and neither gets overwritten by a fill rule.
bool isEmptyValue(const QVariant& v)
{
    return v.toString().isEmpty();
}

// toInt also parses text, which is how an INI-format QSettings hands numbers back: "12" gives 12.
// A missing value and unreadable text such as "abc" both give the fallback; a caller that must
// tell them apart checks isValid itself, as loadStageList does.
int toIntOr(const QVariant& v, int fallback)
{
    if (!v.isValid())
        return fallback;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : fallback;
}

// Together with indicesOf this splits the pairs into two parallel lists: (A, 0), (B, 2) becomes
// [int(A), int(B)] and [0, 2]. Position n in one list belongs to position n in the other. The
// enum's number is what gets stored, so renumbering LaunchStage would change the meaning of lists
// already saved.
QVariantList stagesOf(const ZyrStageList& list)
{
    QVariantList out;
    for (const ZyrStagePair& p : list)
        out << int(p.first);
    return out;
}

QVariantList indicesOf(const ZyrStageList& list)
{
    QVariantList out;
    for (const ZyrStagePair& p : list)
        out << p.second;
    return out;
}

// An unreadable element becomes 0 instead of being dropped. Dropping it would shorten one of two
// parallel lists and shift each later stage onto the wrong index. An invalid variant gives an
// empty list.
QList<int> intsOf(const QVariant& v)
{
    QList<int> out;
    for (const QVariant& e : v.toList())
        out << toIntOr(e, 0);
    return out;
}

// Fills empty wallet-role (and optionally key-hash) values from their counterparts;
// returns whether a rule applied.
bool applyFillRules(QMap<QString, QVariant>& map, bool withKeyHash, const QString& op, const QString& suffix)
{
    // The references point at the key constants, which live as long as the program, so the table
    // copies no strings.
    struct Rule {
        const QString& target;
        const QString& source;
        const char* text;
    };
    using namespace MasterNode;
    // Order matters, because each rule sees what earlier ones filled. The wallet is the preferred
    // source: with walletName "w", rewardWalletName "r" and no stake name, the stake name becomes
    // "w". With only rewardWalletName "r", the first four rules find nothing to do for names, then
    // the stake name and finally walletName become "r". No rule reads from a stake key, so a map
    // holding only stake values stays unchanged.
    const Rule rules[] = {
        {REWARD_WALLET_NAME_KEY, WALLET_NAME_KEY, "filled rewardWalletName from walletName"},
        {REWARD_WALLET_ADDRESS_KEY, WALLET_ADDR_KEY, "filled rewardWalletAddress from walletAddress"},
        {STAKE_WALLET_NAME_KEY, WALLET_NAME_KEY, "filled stakeWalletName from walletName"},
        {STAKE_WALLET_ADDRESS_KEY, WALLET_ADDR_KEY, "filled stakeWalletAddress from walletAddress"},
        {STAKE_WALLET_NAME_KEY, REWARD_WALLET_NAME_KEY, "filled stakeWalletName from rewardWalletName"},
        {STAKE_WALLET_ADDRESS_KEY, REWARD_WALLET_ADDRESS_KEY, "filled stakeWalletAddress from rewardWalletAddress"},
        {WALLET_NAME_KEY, REWARD_WALLET_NAME_KEY, "filled walletName from rewardWalletName"},
        {WALLET_ADDR_KEY, REWARD_WALLET_ADDRESS_KEY, "filled walletAddress from rewardWalletAddress"},
        {PKEY_HASH_KEY, CERT_HASH_KEY, "filled pkeyHash from certHash"},
    };
    bool applied = false;
    // The key-hash rule can be left out only because it is last in the table. A new wallet rule
    // has to go before it, and both counts have to grow with it.
    const int count = withKeyHash ? 9 : 8;
    for (int i = 0; i < count; ++i) {
        const Rule& r = rules[i];
        if (isEmptyValue(map.value(r.target)) && !isEmptyValue(map.value(r.source))) {
            map.insert(r.target, map.value(r.source));
            applied = true;
            qDebug().noquote() << kTag << op + QLatin1String(": ") + QLatin1String(r.text) + suffix;
        }
    }
    return applied;
}

// Works on a copy: the caller's map keeps its secrets for the running registration, and only the
// result goes to the file.
QMap<QString, QVariant> withoutSecrets(const QMap<QString, QVariant>& map)
{
    QMap<QString, QVariant> out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (!ZyrMasterNodeDataManager::isSecretKey(it.key()))
            out.insert(it.key(), it.value());
    return out;
}

}  // namespace

ZyrMasterNodeDataManager::ZyrMasterNodeDataManager(QObject* parent) : QObject(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
}

// Matches part of the key in any letter case: "WalletSeed" is secret through "seed", while
// "publicKey" is not. Naming is therefore what protects a value; one stored under a key without
// any of these four words is written to the file and may be logged by
// removeCurrentStartMasterValue.
bool ZyrMasterNodeDataManager::isSecretKey(const QString& key)
{
    const QString k = key.toLower();
    return k.contains(QLatin1String("seed")) || k.contains(QLatin1String("private")) ||
           k.contains(QLatin1String("mnemonic")) || k.contains(QLatin1String("password"));
}

QString ZyrMasterNodeDataManager::configPath() const
{
    return m_configPath;
}

namespace {
// The caller owns the store, and its scope decides how long it stays open. Methods that signal or
// save afterwards put it in an inner block, so that it is gone before other code opens the same
// file.
std::unique_ptr<ConfigDataManger> openStore(const QString& path)
{
    if (path.isEmpty())
        return std::make_unique<ConfigDataManger>();
    return std::make_unique<ConfigDataManger>(path, nullptr);
}
}  // namespace

// --- Error state -----------------------------------------------------------------------

void ZyrMasterNodeDataManager::setErrorStage(int stage)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_errorStage = stage;
    emit errorStateChanged();
}

// Signals even when the code is unchanged. Stage and code share one signal, so setting both in
// turn notifies listeners twice, the first time with the old code or stage still in place.
void ZyrMasterNodeDataManager::setErrorCode(int code)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_errorCode = code;
    emit errorStateChanged();
}

// Resets both values before the single signal, so no listener sees one cleared and the other not.
void ZyrMasterNodeDataManager::clearErrors()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_errorStage = -1;
    m_errorCode = -1;
    emit errorStateChanged();
}

// --- Stage lists -----------------------------------------------------------------------

void ZyrMasterNodeDataManager::setStartStage(const ZyrStageList& list)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_startStage = list;
    emit startStageChanged();
}

void ZyrMasterNodeDataManager::addStage(const ZyrStagePair& pair)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_startStage.append(pair);
    emit startStageChanged();
}

void ZyrMasterNodeDataManager::addStages(const ZyrStageList& list)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_startStage.append(list);
    emit startStageChanged();
}

// Takes the finished stage off the front. An empty list is left alone without a signal, since
// QList::removeFirst needs at least one element.
void ZyrMasterNodeDataManager::removeFirstStage()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_startStage.isEmpty())
        return;
    m_startStage.removeFirst();
    emit startStageChanged();
}

void ZyrMasterNodeDataManager::clearStartStage()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_startStage.clear();
    emit startStageChanged();
}

// An empty list gives CHECK_PUBLIC_KEY with index -1 instead of failing. The stage alone doesn't
// tell this fallback from a real first entry; isStartStageEmpty does.
ZyrStagePair ZyrMasterNodeDataManager::getFirstStage() const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_startStage.isEmpty())
        return {Stage::CHECK_PUBLIC_KEY, -1};
    return m_startStage.first();
}

void ZyrMasterNodeDataManager::setFullStageList(const ZyrStageList& list)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_fullStage = list;
    emit fullStageListChanged();
}

// --- Master-node base ------------------------------------------------------------------

void ZyrMasterNodeDataManager::setMasterNodes(const ZyrMasterNodeBase& base)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_masterNodes = base;
    emit masterNodesChanged();
}

// Inserts or replaces, whereas addMasterNode acts only on an unknown network and updateMasterNode
// only on a known one. All three replace the network's whole map: keys missing from data are lost,
// not merged. The fill rules don't run here, only on load.
void ZyrMasterNodeDataManager::setMasterNode(const QString& network, const QMap<QString, QVariant>& data)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_masterNodes.insert(network, data);
    emit masterNodesChanged();
}

void ZyrMasterNodeDataManager::addMasterNode(const QString& network, const QMap<QString, QVariant>& data)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_masterNodes.contains(network))
        return;
    m_masterNodes.insert(network, data);
    emit masterNodesChanged();
}

void ZyrMasterNodeDataManager::updateMasterNode(const QString& network, const QMap<QString, QVariant>& data)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_masterNodes.contains(network))
        return;
    m_masterNodes.insert(network, data);
    emit masterNodesChanged();
}

// Changes memory only; the stored entry stays until removeNetworkFromStorage or
// clearMasterNodeBase. Unlike clearMasterNodes, it signals only if something was removed.
void ZyrMasterNodeDataManager::removeMasterNode(const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_masterNodes.remove(network) > 0)
        emit masterNodesChanged();
}

void ZyrMasterNodeDataManager::clearMasterNodes()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_masterNodes.clear();
    emit masterNodesChanged();
}

// --- Current registration --------------------------------------------------------------

void ZyrMasterNodeDataManager::setCurrentStartMaster(const QMap<QString, QVariant>& data)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_current = data;
    emit currentStartMasterChanged();
}

// Copies a newly entered wallet name, wallet address or certificate hash to its counterparts that
// are still empty. With "a" entered as walletName, the reward and stake names become "a"; entering
// "b" later leaves both at "a", because they are no longer empty. Other keys leave targets empty,
// so nothing happens. Emitting is left to the callers, which signal once after all copies.
void ZyrMasterNodeDataManager::duplicate(const QString& op, const QString& key, const QVariant& value)
{
    using namespace MasterNode;
    if (value.toString().isEmpty())
        return;
    QList<QPair<QString, const char*>> targets;
    if (key == WALLET_NAME_KEY)
        targets = {{REWARD_WALLET_NAME_KEY, "duplicated walletName to rewardWalletName"},
                   {STAKE_WALLET_NAME_KEY, "duplicated walletName to stakeWalletName"}};
    else if (key == WALLET_ADDR_KEY)
        targets = {{REWARD_WALLET_ADDRESS_KEY, "duplicated walletAddress to rewardWalletAddress"},
                   {STAKE_WALLET_ADDRESS_KEY, "duplicated walletAddress to stakeWalletAddress"}};
    else if (key == CERT_HASH_KEY)
        targets = {{PKEY_HASH_KEY, "duplicated certHash to pkeyHash"}};
    for (const auto& t : targets) {
        if (!isEmptyValue(m_current.value(t.first)))
            continue;
        m_current.insert(t.first, value);
        qDebug().noquote() << kTag << op + QLatin1String(": ") + QLatin1String(t.second);
    }
}

void ZyrMasterNodeDataManager::addCurrentStartMasterData(const QMap<QString, QVariant>& data)
{
    ZYR_ASSERT_MAIN_THREAD();
    // All values go in before any duplication, so that duplicate judges the merged map. With
    // certHash "x" and an empty pKeyHash in data, the second loop still fills pKeyHash with "x";
    // copying inside this loop would let the empty value overwrite it. A reward or stake value
    // supplied along with the wallet is kept.
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        m_current.insert(it.key(), it.value());
    for (const QString& key : {MasterNode::WALLET_NAME_KEY, MasterNode::WALLET_ADDR_KEY, MasterNode::CERT_HASH_KEY})
        if (data.contains(key))
            duplicate(QStringLiteral("addCurrentStartMasterData"), key, data.value(key));
    emit currentStartMasterChanged();
}

// An empty value is stored too but not passed on to the counterparts. The insert comes first, then
// the copies, so the one signal covers all changed keys.
void ZyrMasterNodeDataManager::setCurrentStartMasterValue(const QString& key, const QVariant& value)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_current.insert(key, value);
    duplicate(QStringLiteral("setCurrentStartMasterValue"), key, value);
    emit currentStartMasterChanged();
}

void ZyrMasterNodeDataManager::removeCurrentStartMasterValue(const QString& key)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Logged before the removal, while the value can still be read. A secret key's value is left
    // out of the message. The two-argument arg replaces both markers in one pass, so a value that
    // itself contains "%2" isn't altered.
    qDebug().noquote() << QStringLiteral("[MasterNode] The %1 value for the %2 key is being deleted")
                              .arg(isSecretKey(key) ? QString() : m_current.value(key).toString(), key);
    m_current.remove(key);
    emit currentStartMasterChanged();
}

void ZyrMasterNodeDataManager::clearCurrentStartMaster()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_current.clear();
    emit currentStartMasterChanged();
}

// --- Persistence -----------------------------------------------------------------------

void ZyrMasterNodeDataManager::loadStageList()
{
    ZYR_ASSERT_MAIN_THREAD();
    QVariant stages, indices, errStage, errCode;
    {
        auto store = openStore(configPath());
        errStage = store->settings->value(K::ERROR_STAGE_MASTER_NODE);
        errCode = store->settings->value(K::ERROR_MESSAGE_MASTER_NODE);
        stages = store->settings->value(K::START_STAGE_NODE);
        indices = store->settings->value(K::START_INDEX_NODE);
    }
    // A missing entry means no error was ever stored, not a failure at step 0.
    m_errorStage = toIntOr(errStage, errStage.isValid() ? 0 : -1);
    // Three cases: no entry gives -1, a stored "3" gives 3, and an entry that is present but
    // unreadable gives 0, so it still counts as an error.
    m_errorCode = toIntOr(errCode, errCode.isValid() ? 0 : -1);
    const QList<int> s = intsOf(stages);
    const QList<int> i = intsOf(indices);
    // Lists of different lengths can't be paired reliably, so the start list in memory is kept.
    // Two empty or missing lists do match and replace it with an empty one.
    if (s.size() != i.size())
        return;
    ZyrStageList list;
    for (qsizetype n = 0; n < s.size(); ++n)
        list.append({static_cast<Stage>(s[n]), i[n]});
    qDebug().noquote() << kTag << "loadStageList stage size: " + QString::number(list.size());
    // first() needs an element, and an empty list is a normal result here.
    if (!list.isEmpty())
        qDebug().noquote() << kTag
                           << "loadStageList first stage " + Zyr::MasterNodeTypes::launchStageToString(list.first().first);
    m_startStage = list;
    emit startStageChanged();
    emit errorStateChanged();
}

// Both lists come from the same m_startStage, which gives them the equal lengths loadStageList
// demands. The error state is saved along with them, so a caller who changes only the error state
// also uses this method.
void ZyrMasterNodeDataManager::saveStageList()
{
    ZYR_ASSERT_MAIN_THREAD();
    auto store = openStore(configPath());
    store->settings->setValue(K::START_STAGE_NODE, stagesOf(m_startStage));
    store->settings->setValue(K::START_INDEX_NODE, indicesOf(m_startStage));
    store->settings->setValue(K::ERROR_STAGE_MASTER_NODE, m_errorStage);
    store->settings->setValue(K::ERROR_MESSAGE_MASTER_NODE, m_errorCode);
}

void ZyrMasterNodeDataManager::clearStageList()
{
    ZYR_ASSERT_MAIN_THREAD();
    {
        auto store = openStore(configPath());
        store->settings->remove(K::START_STAGE_NODE);
        store->settings->remove(K::START_INDEX_NODE);
        store->settings->remove(K::ERROR_STAGE_MASTER_NODE);
        store->settings->remove(K::ERROR_MESSAGE_MASTER_NODE);
    }
    m_startStage.clear();
    m_errorStage = -1;
    m_errorCode = -1;
    emit startStageChanged();
    emit errorStateChanged();
}

void ZyrMasterNodeDataManager::loadFullStagesList()
{
    ZYR_ASSERT_MAIN_THREAD();
    QVariantList s, i;
    {
        auto store = openStore(configPath());
        s = store->settings->value(K::FULL_STAGES_STAGE_NODE).toList();
        i = store->settings->value(K::FULL_STAGES_INDEX_NODE).toList();
    }
    // Logged before the length check, so a rejected pair of lists still shows up in the log:
    // stages first, then indices.
    qDebug().noquote() << kTag << "load fullStages" << intsOf(s);
    qDebug().noquote() << kTag << "load fullStages" << intsOf(i);
    // Unlike loadStageList, a missing or empty stored list keeps the full list in memory and sends
    // no signal.
    if (s.isEmpty() || s.size() != i.size())
        return;
    ZyrStageList list;
    for (qsizetype n = 0; n < s.size(); ++n) {
        // A gap on either side drops the whole pair, which keeps the rest aligned: stages [3,
        // invalid, 5] with indices [0, 1, 2] give (3, 0) and (5, 2).
        if (!s[n].isValid() || !i[n].isValid() || s[n].isNull() || i[n].isNull())
            continue;
        list.append({static_cast<Stage>(toIntOr(s[n], 0)), toIntOr(i[n], 0)});
    }
    m_fullStage = list;
    emit fullStageListChanged();
}

void ZyrMasterNodeDataManager::saveFullStagesList()
{
    ZYR_ASSERT_MAIN_THREAD();
    auto store = openStore(configPath());
    store->settings->setValue(K::FULL_STAGES_STAGE_NODE, stagesOf(m_fullStage));
    store->settings->setValue(K::FULL_STAGES_INDEX_NODE, indicesOf(m_fullStage));
    // Logs key names only, not values, since the store also holds the registration and the node
    // data.
    qDebug().noquote() << kTag << "save fullStages" << store->settings->allKeys();
    qDebug().noquote() << kTag << "save fullStages" << intsOf(store->settings->value(K::FULL_STAGES_STAGE_NODE));
}

void ZyrMasterNodeDataManager::clearFullStagesList()
{
    ZYR_ASSERT_MAIN_THREAD();
    {
        auto store = openStore(configPath());
        store->settings->remove(K::FULL_STAGES_STAGE_NODE);
        store->settings->remove(K::FULL_STAGES_INDEX_NODE);
    }
    m_fullStage.clear();
    emit fullStageListChanged();
}

// Rebuilds the base from the file: each subgroup of the group is one network, each key below it
// one value. The result replaces the base in memory, so networks that were added but not saved are
// gone afterwards.
void ZyrMasterNodeDataManager::loadMasterNodeBase()
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrMasterNodeBase base;
    {
        auto store = openStore(configPath());
        QSettings* s = store->settings;
        // Groups nest and each beginGroup needs its endGroup. A missing one would make the next
        // network be looked up below the previous one.
        s->beginGroup(K::MASTER_NODES);
        const QStringList networks = s->childGroups();
        for (const QString& network : networks) {
            s->beginGroup(network);
            QMap<QString, QVariant> map;
            for (const QString& key : s->allKeys())
                map.insert(key, s->value(key));
            s->endGroup();
            applyFillRules(map, true, QStringLiteral("loadMasterNodeBase"), QStringLiteral(" for network ") + network);
            base.insert(network, map);
        }
        s->endGroup();
    }
    m_masterNodes = base;
    if (!m_masterNodes.isEmpty()) {
        qDebug().noquote() << kTag << "load master node. There are configured master nodes. Networks: "
                           << m_masterNodes.keys();
        // Writes the filled values back. This works only after m_masterNodes is assigned, since
        // the save reads that member, and after the block above has released its store.
        saveMasterNodeBase();
    }
    emit masterNodesChanged();
}

// Adds and overwrites but deletes nothing, so keys or networks dropped from memory stay in the
// file. A network with an empty map writes nothing, because QSettings knows groups only through
// their keys, and a later load won't list it unless older keys exist.
void ZyrMasterNodeDataManager::saveMasterNodeBase()
{
    ZYR_ASSERT_MAIN_THREAD();
    auto store = openStore(configPath());
    QSettings* s = store->settings;
    s->beginGroup(K::MASTER_NODES);
    for (auto it = m_masterNodes.cbegin(); it != m_masterNodes.cend(); ++it) {
        s->beginGroup(it.key());
        const QMap<QString, QVariant> values = withoutSecrets(it.value());
        for (auto v = values.cbegin(); v != values.cend(); ++v)
            s->setValue(v.key(), v.value());
        s->endGroup();
    }
    s->endGroup();
}

// Only the stored group goes, with everything below it. m_masterNodes is unchanged, hence no
// signal; clearAllData empties it separately.
void ZyrMasterNodeDataManager::clearMasterNodeBase()
{
    ZYR_ASSERT_MAIN_THREAD();
    auto store = openStore(configPath());
    store->settings->remove(K::MASTER_NODES);
}

void ZyrMasterNodeDataManager::removeNetworkFromStorage(const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    // This check protects the other networks: within a group, QSettings::remove with an empty key
    // deletes every entry of that group.
    if (network.isEmpty()) {
        qWarning().noquote() << kTag << "Cannot remove network from storage: network name is empty";
        return;
    }
    {
        auto store = openStore(configPath());
        store->settings->beginGroup(K::MASTER_NODES);
        store->settings->remove(network);
        store->settings->endGroup();
    }
    m_masterNodes.remove(network);
    qInfo().noquote() << kTag << "Removed network" << network << "from storage and memory";
    emit masterNodesChanged();
}

void ZyrMasterNodeDataManager::loadCurrentRegistration()
{
    ZYR_ASSERT_MAIN_THREAD();
    {
        auto store = openStore(configPath());
        m_current = store->settings->value(K::CURRENT_START_MASTER).toMap();
    }
    // A missing entry has already turned into an empty map, to which no rule applies. The file is
    // rewritten only if something was filled. The key-hash rule is off here, so a stored certHash
    // without pKeyHash stays that way.
    if (applyFillRules(m_current, false, QStringLiteral("loadCurrentRegistration"), QString()))
        saveCurrentRegistration();
    emit currentStartMasterChanged();
}

void ZyrMasterNodeDataManager::saveCurrentRegistration()
{
    ZYR_ASSERT_MAIN_THREAD();
    auto store = openStore(configPath());
    // The map is stored as one value and replaces the old one whole, so a key removed from
    // m_current also disappears from the file, unlike in saveMasterNodeBase.
    store->settings->setValue(K::CURRENT_START_MASTER, QVariant(withoutSecrets(m_current)));
}

void ZyrMasterNodeDataManager::clearCurrentRegistration()
{
    ZYR_ASSERT_MAIN_THREAD();
    {
        auto store = openStore(configPath());
        store->settings->remove(K::CURRENT_START_MASTER);
    }
    m_current.clear();
    emit currentStartMasterChanged();
}

// Each part loads and signals by itself. A slot that reacts to the first signals still finds the
// previous registration and full stage list, which are read last.
void ZyrMasterNodeDataManager::loadAllData()
{
    ZYR_ASSERT_MAIN_THREAD();
    loadStageList();
    loadMasterNodeBase();
    loadCurrentRegistration();
    loadFullStagesList();
}

void ZyrMasterNodeDataManager::saveAllData()
{
    ZYR_ASSERT_MAIN_THREAD();
    saveStageList();
    saveMasterNodeBase();
    saveCurrentRegistration();
    saveFullStagesList();
}

void ZyrMasterNodeDataManager::clearAllData()
{
    ZYR_ASSERT_MAIN_THREAD();
    clearStageList();
    clearMasterNodeBase();
    clearCurrentRegistration();
    clearFullStagesList();
    m_startStage.clear();
    // clearMasterNodeBase touches only the file, so the base in memory is emptied here. The four
    // other signals have already gone out once, while the base could still be filled; the second
    // round below reaches listeners when everything is empty.
    m_masterNodes.clear();
    m_current.clear();
    m_fullStage.clear();
    m_errorStage = -1;
    m_errorCode = -1;
    emit startStageChanged();
    emit masterNodesChanged();
    emit currentStartMasterChanged();
    emit fullStageListChanged();
    emit errorStateChanged();
}
