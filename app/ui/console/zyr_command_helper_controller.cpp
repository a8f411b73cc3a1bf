// Console completion data; see zyr_command_helper_controller.h.
#include "app/ui/console/zyr_command_helper_controller.h"

#include "app/commands/console/register_console_commands.h"
#include "app/core/zyr_clock_now.h"
#include "app/core/zyr_json_parses.h"
#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_paths.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/console/zyr_help_dictionary_builder.h"
#include "app/ui/console/zyr_help_dictionary_queries.h"
#include "app/ui/wallet/zyr_networks_manager_base.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_wallets_manager.h"
#include "app/json/json_document.h"

#include <QDebug>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace {

constexpr const char* kHelpCommand = ZyrCommandName::kHelpDictionary;

// Returns a reference to a function-local static, so the test setter and collectData() share one
// value for the whole process. Empty means that no test folder is set.
QString& s_shareCaForTests()
{
    static QString folder;
    return folder;
}

QString& s_defaultCaForTests()
{
    static QString folder;
    return folder;
}

// The certificate names of a folder: its files (hidden ones too), by name ignoring case, with
// every ".vcert" taken out of the name.
QJsonArray s_certNames(const QString& folder)
{
    QJsonArray names;
    // QDir takes an empty path as the working directory, so without this return unrelated files
    // would be offered as certificates.
    if (folder.isEmpty())
        return names;
    const QStringList files =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (QString name : files) {
        // Takes out each occurrence, not just the ending, and minds case: "a.vcert.vcert" becomes
        // "a", while "a.VCERT" stays. A file named "..vcert" becomes ".", which the test below
        // drops.
        name.remove(QStringLiteral(".vcert"));
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names.append(name);
    }
    return names;
}

QJsonArray s_stringArray(const QJsonValue& value)
{
    QJsonArray out;
    // An element that is not a text becomes an empty one instead of being skipped, so positions
    // are kept: [5, "a"] gives ["", "a"]. A value that is not an array gives an empty list.
    for (const QJsonValue& v : value.toArray())
        out.append(v.isString() ? v.toString() : QString());
    return out;
}

// {"key": network, "data": [text, ...]} per member, in key order.
QJsonArray s_keyedLists(const QJsonObject& byNetwork)
{
    QJsonArray out;
    for (auto it = byNetwork.begin(); it != byNetwork.end(); ++it)
        out.append(QJsonObject{{"key", it.key()}, {"data", s_stringArray(it.value())}});
    return out;
}

}  // namespace

// Loads the stored dictionary and gathers the live values before connecting any manager, so
// completion has data as soon as the object exists. With nothing stored, loadDictionary() already
// sends the help request, and the version check at the end is then left out, since the full reply
// brings the version too.
ZyrCommandHelperController::ZyrCommandHelperController(ZyrDataManager* dataManager, QObject* parent,
                                                       const QString& dictionaryPath)
    : QObject(parent), m_helpDictionaryController(std::make_unique<ZyrHelpDictionaryQueries>()),
      m_serviceController(dictionaryPath.isEmpty() ? new ZyrHelpDictionaryBuilder(this)
                                                   : new ZyrHelpDictionaryBuilder(dictionaryPath, this)),
      m_dataManager(dataManager), m_requestTimer(new QTimer(this))
{
    ZYR_ASSERT_MAIN_THREAD();
    m_requestTimer->setSingleShot(true);
    m_requestTimer->setInterval(kRequestTimeoutMs);
    connect(m_requestTimer, &QTimer::timeout, this, [this] {
        // A reply that never comes must not block every later request.
        qWarning() << "[CommandHelperController] no reply to the help request in"
                   << m_requestTimer->interval() << "ms; a later request may go out";
        // Only the flag is cleared. m_lastAskMs keeps the time of the unanswered ask, so a
        // keystroke still waits out the rest of the retry time before it asks again.
        m_requestInFlight = false;
    });

    loadDictionary();
    collectData();
    // Either manager may be absent; its signal is then not connected and collectData() leaves its
    // lists empty. Both signals only regather local values and send nothing to the node.
    if (m_dataManager) {
        if (ZyrNetworksManagerBase* networks = m_dataManager->getNetworkManager())
            connect(networks, &ZyrNetworksManagerBase::networkListChanged, this,
                    &ZyrCommandHelperController::refreshData);
        if (ZyrWalletsManager* wallets = m_dataManager->getWalletManager())
            connect(wallets, &ZyrWalletsManager::walletListChanged, this, &ZyrCommandHelperController::refreshData);
    }
    // requestHelpDictionary() drops the call while a request is pending, so repeated signals
    // cannot pile up requests.
    connect(m_serviceController, &ZyrHelpDictionaryBuilder::dictionaryNeedsUpdate, this,
            &ZyrCommandHelperController::requestHelpDictionary);
    // A stored dictionary may be one of an older node: ask the node for its version once.
    if (isDictionary() && !m_requestInFlight)
        requestVersionCheck();
}

// Defaulted here and not in the header, because the unique_ptr needs the complete
// ZyrHelpDictionaryQueries type to delete it, and the header only declares that class.
ZyrCommandHelperController::~ZyrCommandHelperController() = default;

// The folders are read by collectData(), so a change shows only after the next gathering, and it
// holds for all controllers in the process.
void ZyrCommandHelperController::setCertFoldersForTests(const QString& shareCa, const QString& defaultCa)
{
    s_shareCaForTests() = shareCa;
    s_defaultCaForTests() = defaultCa;
}

void ZyrCommandHelperController::setRequestTimeoutMs(int ms)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_requestTimer->setInterval(ms);
}

bool ZyrCommandHelperController::isDictionary() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_helpDictionaryController->isDictionary();
}

void ZyrCommandHelperController::loadDictionary()
{
    ZYR_ASSERT_MAIN_THREAD();
    const QJsonDocument dictionary = m_serviceController->getJsonDictionary();
    // A document that holds an array gives an empty object(), so it counts as nothing stored, just
    // like an empty document.
    if (dictionary.isEmpty() || dictionary.object().isEmpty()) {
        qDebug() << "[CommandHelperController] loadDictionary: no cache, requesting from node";
        requestHelpDictionary();
        return;
    }
    qDebug() << "[CommandHelperController] loadDictionary: loaded from cache, version:"
             << m_serviceController->nodeVersion();
    m_helpDictionaryController->setDictionary(dictionary.object());
}

void ZyrCommandHelperController::requestHelpDictionary()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_requestInFlight) {
        qDebug() << "[CommandHelperController] requestHelpDictionary skipped (already requested)";
        return;
    }
    // The flag, the time and the timer are set before the command is sent, so that an answer
    // handled at any moment after this finds the state it has to reset.
    m_requestInFlight = true;
    m_lastAskMs = ZyrClock::steadyMs();
    m_requestTimer->start();
    ZyrCommandClient::run(
        QLatin1String(kHelpCommand), {}, this,
        [this](const ZyrCommandResult& result) {
            // A refusal must release the flag as a reply does; otherwise further requests would be
            // skipped until the timer fires.
            if (!result.ok) {
                qWarning() << "[CommandHelperController] help request refused:" << result.errorCode << result.message;
                finishRequest();
                return;
            }
            // A text answer is passed on as it is, and any other kind is written out as JSON
            // first, so the receiver has one form to parse.
            const std::string text = result.data.isString() ? result.data.toString()
                                                            : ZyrJsonDocument(result.data).toJson(false);
            onHelpDictionaryReceived(QByteArray::fromStdString(text));
        },
        ZyrCommandClient::Session::System);
}

void ZyrCommandHelperController::finishRequest()
{
    m_requestInFlight = false;
    m_requestTimer->stop();
}

// Neither sets m_requestInFlight nor starts the timer, so a help request can go out while the
// version is awaited. Only m_lastAskMs spaces these checks when typing triggers them.
void ZyrCommandHelperController::requestVersionCheck()
{
    m_lastAskMs = ZyrClock::steadyMs();
    ZyrCommandClient::run(QLatin1String(kHelpCommand), {{QStringLiteral("versionOnly"), true}}, this,
                          [this](const ZyrCommandResult& result) { onVersionReceived(result); },
                          ZyrCommandClient::Session::System);
}

void ZyrCommandHelperController::onVersionReceived(const ZyrCommandResult& result)
{
    // A refused command is replaced by a default value, so refusals and answers without a usable
    // version leave through the same return. m_versionConfirmed then stays as it was, which lets
    // later typing ask again.
    const ZyrJsonValue version = result.ok ? result.data.toObject().value("nodeVersion") : ZyrJsonValue();
    if (!version.isString() || version.toString().empty()) {
        qWarning() << "[CommandHelperController] node version not known; the stored dictionary stays";
        return;
    }
    // From here on typing no longer asks for the version. If the versions differ, the signal sent
    // by the call below starts the full help request.
    m_versionConfirmed = true;
    qDebug() << "[CommandHelperController] node version:" << QString::fromStdString(version.toString())
             << "dictionary version:" << m_serviceController->dictionaryVersion();
    // Emits dictionaryNeedsUpdate, and so a help request, when the versions differ.
    m_serviceController->setNodeVersion(QString::fromStdString(version.toString()), true);
}

void ZyrCommandHelperController::onHelpDictionaryReceived(const QVariant& reply)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Comes before any check, so that the early returns below for empty or unreadable replies also
    // leave the way free for another request.
    finishRequest();
    const QByteArray bytes = reply.toByteArray();
    qDebug() << "[CommandHelperController] onHelpDictionaryReceived, bytes:" << bytes.size()
             << "type:" << reply.typeName();
    if (bytes.isEmpty()) {
        qWarning() << "[CommandHelperController] Empty result from ZyrHelpDictionaryCommand";
        return;
    }
    const QJsonDocument document = Zyr::JsonParses::fromQtJson(bytes);
    if (document.isNull() || !document.isObject()) {
        qWarning() << "[CommandHelperController] Failed to parse JSON, isNull:"
                   << (document.isNull() ? "true" : "false") << "first 200 bytes:" << bytes.left(200);
        return;
    }
    const QJsonObject object = document.object();
    qDebug() << "[CommandHelperController] Root keys:" << object.keys();

    const QString nodeVersion = object.value(QStringLiteral("nodeVersion")).toString();
    qDebug() << "[CommandHelperController] nodeVersion:" << nodeVersion;
    if (!nodeVersion.isEmpty()) {
        // The builder gets the version before the texts, so it already holds the matching one when
        // it builds the dictionary below.
        m_serviceController->setNodeVersion(nodeVersion, false);
        m_versionConfirmed = true;  // the texts that come with it are this version's
    }

    const QJsonObject helpData = object.value(QStringLiteral("helpData")).toObject();
    qDebug() << "[CommandHelperController] helpData commands:" << helpData.size();
    // The parts of a reply are taken independently: without help texts the current dictionary
    // stays, but chains and mempool tokens are still updated.
    if (!helpData.isEmpty()) {
        QMap<QString, QString> texts;
        for (auto it = helpData.begin(); it != helpData.end(); ++it)
            texts.insert(it.key(), it.value().isString() ? it.value().toString() : QString());
        const QJsonDocument built = m_serviceController->buildDictionaryFromRawData(texts);
        qDebug() << "[CommandHelperController] Dictionary built, isEmpty:" << (built.isEmpty() ? "true" : "false");
        // A failed build leaves the queries with the dictionary they had, so completion goes on
        // with the older texts.
        if (built.isEmpty()) {
            qWarning() << "[CommandHelperController] buildDictionaryFromRawData returned empty,"
                       << "nodeVersion on service:" << m_serviceController->nodeVersion();
        } else {
            m_helpDictionaryController->setDictionary(built.object());
            qDebug() << "[CommandHelperController] Dictionary set, isDictionary:"
                     << (isDictionary() ? "true" : "false");
        }
    }
    // A missing key keeps the map from an earlier reply. A key that is present replaces it, even
    // with an empty map when its value is not an object.
    if (object.contains(QStringLiteral("chains"))) {
        m_chainsByNetwork = object.value(QStringLiteral("chains")).toObject();
        qDebug() << "[CommandHelperController] chains networks:" << m_chainsByNetwork.size();
    }
    if (object.contains(QStringLiteral("mempoolTokens"))) {
        m_mempoolTokensByNetwork = object.value(QStringLiteral("mempoolTokens")).toObject();
        qDebug() << "[CommandHelperController] mempoolTokens networks:" << m_mempoolTokensByNetwork.size();
    }
    // The maps above reach the queries only through a new gathering.
    collectData();
}

// Rebuilds the whole completion object each time instead of patching it, so removed wallets or
// networks vanish. It asks the node for nothing: chains and mempool tokens come from the last help
// reply that carried them. Without a manager the matching arrays are empty, but their keys are
// still present.
void ZyrCommandHelperController::collectData()
{
    ZYR_ASSERT_MAIN_THREAD();
    QMap<QString, CommonWallet::WalletInfo> table;
    ZyrWalletsManager* walletsManager = m_dataManager ? m_dataManager->getWalletManager() : nullptr;
    // Works on a copy of the wallet table, so the loops below do not depend on the manager's own
    // table staying unchanged.
    if (walletsManager)
        table = walletsManager->getWalletsInfoCopy();
    QJsonArray wallets;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        wallets.append(it.key());

    QJsonArray networks;
    if (m_dataManager && m_dataManager->getNetworkManager())
        for (const QString& name : m_dataManager->getNetworkManager()->getNetList())
            networks.append(name);

    const QString shareCa = s_shareCaForTests().isEmpty()
                                ? QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::SHARE_CA_DIR)
                                : s_shareCaForTests();
    const QString defaultCa = s_defaultCaForTests().isEmpty()
                                  ? QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::DEFAULT_CA_DIR)
                                  : s_defaultCaForTests();

    // Tickers and addresses per wallet and network, in wallet then network name order.
    QJsonArray tickers;
    QJsonArray addresses;
    for (auto w = table.cbegin(); w != table.cend(); ++w) {
        for (auto n = w->networks.cbegin(); n != w->networks.cend(); ++n) {
            QJsonArray data;
            for (const CommonWallet::WalletTokensInfo& token : n->tokens)
                if (!token.ticker.isEmpty())
                    data.append(token.ticker);
            // A network without named tokens gets no ticker entry but may still get an address
            // entry. Tokens "AAA" and "" with an address give one entry with data ["AAA"] and one
            // with the address.
            if (!data.isEmpty())
                tickers.append(QJsonObject{{"wallet", w.key()}, {"network", n.key()}, {"data", data}});
            if (!n->address.isEmpty())
                addresses.append(
                    QJsonObject{{"wallet", w.key()}, {"network", n.key()}, {"data", QJsonArray{n->address}}});
        }
    }

    QJsonObject data;
    data.insert("wallets", wallets);
    data.insert("networks", networks);
    data.insert("pubCertName", s_certNames(shareCa));
    data.insert("privCertName", s_certNames(defaultCa));
    // Turns {"n1": ["a", "b"]} into [{"key": "n1", "data": ["a", "b"]}], a different shape from
    // the entries per wallet and network below.
    data.insert("chains", s_keyedLists(m_chainsByNetwork));
    data.insert("tokensTicker", tickers);
    data.insert("mempoolTokensTicker", s_keyedLists(m_mempoolTokensByNetwork));
    data.insert("walletAddresses", addresses);
    m_lastData = data;
    m_helpDictionaryController->setData(data);
}

void ZyrCommandHelperController::refreshData()
{
    ZYR_ASSERT_MAIN_THREAD();
    collectData();
}

// Asks the node again only when nothing is pending and the last ask is more than m_retryAfterMs
// ago. With 60000 and an ask at 100000, a keystroke at 160000 sends nothing and one at 160001
// does. A retry time of zero or less removes the wait.
void ZyrCommandHelperController::tryListGetting(const QString& text, int cursorPosition)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The node may have been out of reach when the object started.
    if (!m_requestInFlight
        && (m_retryAfterMs <= 0 || m_lastAskMs == 0 || ZyrClock::steadyMs() - m_lastAskMs > m_retryAfterMs)) {
        // The dictionary comes first because its reply can also confirm the version; the lighter
        // version check is only for a stored dictionary not yet confirmed.
        if (!isDictionary())
            requestHelpDictionary();
        else if (!m_versionConfirmed)
            requestVersionCheck();
    }
    // Answers from the data at hand without waiting for a request sent above; what that request
    // brings shows in the list of a later call.
    emit helpListGeted(m_helpDictionaryController->getHelpList(text, cursorPosition));
}
