// Web3 module; see zyr_module_web3.h.
#include "app/web3/zyr_module_web3.h"

#include "app/commands/framework/zyr_operation_ui_manager.h"

#include "app/core/config_data_manager.h"
#include "app/core/zyr_display_text.h"
#include "app/web3/walletconnect/zyr_wc_protocol.h"
#include "app/web3/zyr_http_protocol.h"
#include "app/web3/zyr_web3_dispatcher.h"
#include "app/web3/zyr_web3_protocol.h"
#include "app/web3/zyr_web3_protocol_factory.h"
#include "app/web3/zyr_web3_site_key.h"
#include "app/web3/zyr_web3_site_manager.h"
#include "app/web3/zyr_web3_wallet_source.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonValue>
#include <QSettings>

#include <algorithm>
#include <utility>

namespace Web3 {

namespace {

// Prefix of each log line written here, so the module's messages can be filtered from the rest of
// the log.
constexpr char kTag[] = "[Web3]";

// The interface's text for `text`, marked with QT_TRANSLATE_NOOP in the catalogues' context
// "ZyrModuleWeb3". The class's own tr() would look it up as "Web3::ZyrModuleWeb3", a context
// the catalogues never get from this file, and its words stayed English in every language.
QString s_tr(const char* text) { return QCoreApplication::translate("ZyrModuleWeb3", text); }

// The WalletConnect relay project identifier, kept in the settings file.
constexpr char kProjectIdKey[] = "web3/wc_project_id";

// Opens the settings on each call. A missing key reads as an empty string, which is handed to the
// WalletConnect protocol as it is.
QString relayProjectId()
{
    ConfigDataManger config;
    return config.settings->value(QLatin1String(kProjectIdKey)).toString();
}

// The maker used when the constructor is given none. It may return null, and initializeProtocols
// then leaves that protocol out.
IWeb3Protocol* makeRealProtocol(const QString& id, const QVariantMap& config, QObject* parent)
{
    // Made directly: the factory's registration of this protocol lives in a file nothing
    // else references, which the static linker would drop.
    if (id == QLatin1String("walletconnect"))
        return new WcProtocol(config, parent);
    return Web3ProtocolFactory::instance().createProtocol(id, config, parent);
}

// The share of the approval queue a proposal counts under: the local programs together (the
// local server marks them: any Origin they name proves nothing), the site of the origin the
// wallet saw, or else its WalletConnect pairing. The URL a dApp gives is its own word and
// never counts against that site.
QString s_queueShare(const QVariantMap& info)
{
    // Tested first, so the mark wins over any origin in the same map: a proposal with localProgram
    // true and a site still counts as "local".
    if (info.value(QStringLiteral("localProgram")).toBool())
        return QStringLiteral("local");
    const QString seen = info.value(QStringLiteral("site")).toString();
    // The prefixes keep the kinds of share apart: a pairing topic that happens to read like a site
    // key still gets a count of its own.
    if (!seen.isEmpty())
        return QStringLiteral("site:") + zyrWeb3SiteKey(seen);
    // Without a topic the protocol's id stands in, so such proposals of one protocol are counted
    // together, for example under "pairing:http".
    const QString pairing = info.value(QStringLiteral("pairingTopic")).toString();
    return QStringLiteral("pairing:") +
           (pairing.isEmpty() ? info.value(QStringLiteral("protocol")).toString() : pairing);
}

}  // namespace

// The order matters. Making the protocols also starts them, and a session restored during that
// start runs onSessionEstablished, which uses both the site manager and the dispatcher. Both must
// therefore exist before initializeProtocols.
ZyrModuleWeb3::ZyrModuleWeb3(ZyrModuleHost* controller, ProtocolMaker maker) : ZyrAbstractModule(controller)
{
    m_siteManager = new Web3SiteManager(this);
    connect(m_siteManager, &Web3SiteManager::siteBlockedChanged, this, &ZyrModuleWeb3::onSiteBlockedChanged);
    m_dispatcher = new Web3Dispatcher(this);
    // A process-wide pointer: a module made later takes it over, which is why the destructor
    // compares before it clears.
    Web3Method::s_web3Dispatcher = m_dispatcher;
    connect(m_dispatcher, &Web3Dispatcher::directMethodApprovalRequired, this,
            &ZyrModuleWeb3::directMethodApprovalRequired);
    connect(m_dispatcher, &Web3Dispatcher::directMethodApprovalWithdrawn, this,
            &ZyrModuleWeb3::directMethodApprovalWithdrawn);
    connect(m_dispatcher, &Web3Dispatcher::rejectionOfferRequired, this, &ZyrModuleWeb3::rejectionOfferRequired);
    // An empty maker selects makeRealProtocol; a caller can pass its own to supply other protocol
    // objects.
    initializeProtocols(maker ? maker : ProtocolMaker(makeRealProtocol));
    // Sites blocked in an earlier run stay refused at the local server.
    for (const Web3SiteManager::SiteEntry& e : m_siteManager->entries()) {
        // Runs after the protocols are up, because applyLocalBlockList needs the HTTP protocol in
        // m_protocols. Sessions restored a moment ago for a blocked site are ended by the same
        // call.
        if (!e.enabled)
            onSiteBlockedChanged(e.site, true, e.origin);
    }
}

// The protocols are stopped here, while the members still exist, because whatever stop() emits
// runs this module's slots. Left to the base class destructor, those members would already be
// gone.
ZyrModuleWeb3::~ZyrModuleWeb3()
{
    for (IWeb3Protocol* p : std::as_const(m_protocols))
        p->stop();
    // Cleared only when it still names this module. If a second module has been made since, an
    // unconditional reset would take the pointer away from the living one.
    if (Web3Method::s_web3Module == this)
        Web3Method::s_web3Module = nullptr;
    if (Web3Method::s_web3Dispatcher == m_dispatcher)
        Web3Method::s_web3Dispatcher = nullptr;
}

// The port comes from the environment when that holds a whole number from 0 to 65535, else it is
// kHttpPort. Unset, "abc" and "70000" all give kHttpPort; " 8080 " is trimmed and gives 8080.
int ZyrModuleWeb3::httpPort()
{
    bool ok = false;
    const int port = qEnvironmentVariable("ZYR_WEB3_PORT").trimmed().toInt(&ok);
    return ok && port >= 0 && port <= 65535 ? port : kHttpPort;
}

void ZyrModuleWeb3::initializeProtocols(const ProtocolMaker& maker)
{
    // Set before any protocol is made, since setupProtocol starts each one at once and code
    // reached from that start may look for the module.
    Web3Method::s_web3Module = this;
    // A null from the maker is allowed. The id is then missing from m_protocols, and later calls
    // naming it do nothing or return an empty answer.
    if (IWeb3Protocol* wc = maker(QStringLiteral("walletconnect"), {{QStringLiteral("projectId"), relayProjectId()}}, this))
        setupProtocol(wc);
    if (IWeb3Protocol* http = maker(QStringLiteral("http"), {{QStringLiteral("port"), httpPort()}}, this))
        setupProtocol(http);
}

// Everything a protocol needs is in place before it starts: networks, address getter, signal
// connections and its entry in m_protocols. A session or request reported from within start()
// would otherwise be missed or find no protocol.
void ZyrModuleWeb3::setupProtocol(IWeb3Protocol* protocol)
{
    // During construction no wallet source is set yet, so this list is empty and a warning is
    // logged. setWalletSource sends the real wallets and networks to each protocol afterwards.
    protocol->setAvailableNetworks(getAvailableNetworks());
    // The protocol keeps the getter and may call it when the module is gone. The guarded pointer
    // then reads as null and the getter answers with an empty address.
    QPointer<ZyrModuleWeb3> self(this);
    protocol->setAddressGetter([self](const QString& wallet, const QString& network) {
        return self ? self->getWalletAddress(wallet, network) : QString();
    });
    connectProtocolSignals(protocol);
    // A second protocol with the same id replaces the first. The old one is deleted from the event
    // loop, not here, so a call still running inside it can finish. The comparison protects an
    // object that is set up twice.
    IWeb3Protocol* former = m_protocols.value(protocol->protocolId());
    if (former && former != protocol)
        former->deleteLater();
    m_protocols.insert(protocol->protocolId(), protocol);
    startProtocol(protocol);
}

void ZyrModuleWeb3::startProtocol(IWeb3Protocol* protocol)
{
    // The sessions a protocol restores as it starts (thousands of them in a long-used data
    // folder) are listed as sites in one pass with one save, and told to the screens once.
    QList<std::pair<QString, QString>> restored;
    // Points at a local list and is non-null only while start() runs; onSessionEstablished takes
    // that as the sign of a restore. It must be reset before this method returns, or the next
    // session would be appended to a dead list. A session established after start() has returned
    // takes the ordinary path.
    m_restoredSites = &restored;
    protocol->start();
    m_restoredSites = nullptr;
    if (!restored.isEmpty()) {
        m_siteManager->registerSites(restored);
        emit sessionsChanged();
        emit protocolsStatusChanged();
    }
}

// Called once in a protocol's life. reconnectProtocol restarts the same object through
// startProtocol and does not come here, so no signal is connected twice.
void ZyrModuleWeb3::connectProtocolSignals(IWeb3Protocol* p)
{
    connect(p, &IWeb3Protocol::sessionEstablished, this, &ZyrModuleWeb3::onSessionEstablished);
    connect(p, &IWeb3Protocol::sessionClosed, this, &ZyrModuleWeb3::onSessionClosed);
    connect(p, &IWeb3Protocol::requestReceived, this, &ZyrModuleWeb3::onRequestReceived);
    connect(p, &IWeb3Protocol::proposalReceived, this, &ZyrModuleWeb3::onProposalReceived);
    connect(p, &IWeb3Protocol::proposalWithdrawn, this, &ZyrModuleWeb3::onProposalWithdrawn);
    connect(p, &IWeb3Protocol::requestAbandoned, this, &ZyrModuleWeb3::onRequestAbandoned);
    connect(p, &IWeb3Protocol::error, this, &ZyrModuleWeb3::onProtocolError);
    connect(p, &IWeb3Protocol::notice, this, &ZyrModuleWeb3::noticeOccurred);
    // The server retries listening every few seconds; the popup is raised once per outage,
    // which ends when the protocol runs again.
    connect(p, &IWeb3Protocol::serverStartError, this, [this, p](const QString& e) {
        // Each failed attempt is reported as an error, but only the first of an outage raises the
        // popup. Three failures, a recovery and one more failure give four errorOccurred and two
        // serverStartError.
        emit errorOccurred(e);
        if (!m_startOutages.contains(p)) {
            m_startOutages.insert(p);
            emit serverStartError(e);
        }
    });
    connect(p, &IWeb3Protocol::relayStatusChanged, this, &ZyrModuleWeb3::onRelayStatusChanged);
    connect(p, &IWeb3Protocol::statusChanged, this, [this, p]() {
        // A status change while the protocol is still down does not end the outage, so the popup
        // stays quiet until it has really run again.
        if (p->isRunning())
            m_startOutages.remove(p);
        emit protocolsStatusChanged();
    });
}

// Takes a new source, or null to detach. With null the protocols are sent empty lists, so they do
// not go on offering wallets of a source that has left.
void ZyrModuleWeb3::setWalletSource(Web3WalletSource* source)
{
    // Cuts each connection from the former source to this module. It also makes setting the same
    // source again harmless: without it each change would be handled twice.
    if (m_wallets)
        disconnect(m_wallets, nullptr, this, nullptr);
    m_wallets = source;
    if (source) {
        connect(source, &Web3WalletSource::networkListChanged, this, &ZyrModuleWeb3::onNetworkListChanged);
        connect(source, &Web3WalletSource::walletListChanged, this, &ZyrModuleWeb3::onWalletListChanged);
    }
    // Read only after m_wallets has changed, because both getters go through it.
    const QStringList wallets = getAvailableWallets();
    const QStringList networks = getAvailableNetworks();
    for (IWeb3Protocol* p : std::as_const(m_protocols)) {
        p->setAvailableWallets(wallets);
        p->setAvailableNetworks(networks);
    }
}

// The notifier is known only as a QObject, so its signals and its slot are addressed by name and
// the module needs none of its headers.
void ZyrModuleWeb3::setPlatformNotifier(QObject* notifier)
{
    if (m_notifier)
        disconnect(m_notifier, nullptr, this, nullptr);
    m_notifier = notifier;
    if (!notifier)
        return;
    // Looked up first because a connect by name to a missing signal fails at run time with a
    // warning. A notifier may offer both click signals, one or neither.
    if (notifier->metaObject()->indexOfSignal("approvalNotificationClicked(QString)") >= 0)
        connect(notifier, SIGNAL(approvalNotificationClicked(QString)), this,
                SLOT(onApprovalNotificationClicked(QString)));
    if (notifier->metaObject()->indexOfSignal("proposalNotificationClicked(QString)") >= 0)
        connect(notifier, SIGNAL(proposalNotificationClicked(QString)), this,
                SLOT(onProposalNotificationClicked(QString)));
}

void ZyrModuleWeb3::onApprovalNotificationClicked(const QString& requestId)
{
    qInfo().noquote() << kTag << "Approval notification clicked for request:" << requestId;
}

void ZyrModuleWeb3::onProposalNotificationClicked(const QString& proposalId)
{
    qInfo().noquote() << kTag << "Proposal notification clicked:" << proposalId;
}

QStringList ZyrModuleWeb3::getAvailableWallets() const
{
    return m_wallets ? m_wallets->walletNames() : QStringList();
}

QStringList ZyrModuleWeb3::getAvailableNetworks() const
{
    if (!m_wallets) {
        qWarning().noquote() << kTag << "NetworkManager not available";
        return {};
    }
    return m_wallets->networkNames();
}

// Also what the protocols' address getter ends in. An empty string stands for no wallet source, as
// it does there for a module that is gone.
QString ZyrModuleWeb3::getWalletAddress(const QString& walletName, const QString& network) const
{
    Web3WalletSource* source = m_wallets.data();
    return source ? source->walletAddress(walletName, network) : QString();
}

void ZyrModuleWeb3::onWalletListChanged()
{
    const QStringList list = getAvailableWallets();
    qInfo().noquote() << kTag << "Wallet list updated:" << list;
    // The protocols get the list before the signal goes out, so a listener that asks them
    // something in its handler meets the new wallets.
    for (IWeb3Protocol* p : std::as_const(m_protocols))
        p->setAvailableWallets(list);
    emit availableWalletsChanged();
}

void ZyrModuleWeb3::onNetworkListChanged()
{
    const QStringList list = getAvailableNetworks();
    qInfo().noquote() << kTag << "Network list updated:" << list;
    for (IWeb3Protocol* p : std::as_const(m_protocols))
        p->setAvailableNetworks(list);
    emit availableNetworksChanged();
}

QStringList ZyrModuleWeb3::availableMethods() const
{
    return m_dispatcher->availableMethods();
}

QVariantList ZyrModuleWeb3::activeSessions() const
{
    QVariantList out;
    for (IWeb3Protocol* p : m_protocols) {
        for (IWeb3Session* s : p->activeSessions())
            out << s->toVariantMap();
    }
    return out;
}

int ZyrModuleWeb3::activeSessionCount() const
{
    int n = 0;
    for (IWeb3Protocol* p : m_protocols)
        n += static_cast<int>(p->activeSessions().size());
    return n;
}

QVariantMap ZyrModuleWeb3::protocolsStatus() const
{
    QVariantMap out;
    for (auto it = m_protocols.cbegin(); it != m_protocols.cend(); ++it)
        out.insert(it.key(), it.value()->statusInfo());
    return out;
}

// An unknown id gives an empty map, so a caller has to expect the usual keys to be absent.
QVariantMap ZyrModuleWeb3::getProtocolStatus(const QString& protocolId) const
{
    IWeb3Protocol* p = m_protocols.value(protocolId);
    return p ? p->statusInfo() : QVariantMap();
}

bool ZyrModuleWeb3::isProtocolConnected(const QString& protocolId) const
{
    IWeb3Protocol* p = m_protocols.value(protocolId);
    return p && p->isRelayConnected();
}

// False covers three cases alike: no such protocol, one that cannot start a pairing, and data the
// protocol refused. handleDeepLinkUri turns any of them into one message for the user.
bool ZyrModuleWeb3::initiatePairing(const QString& protocolId, const QString& data)
{
    IWeb3Protocol* p = m_protocols.value(protocolId);
    if (!p || !p->canInitiatePairing())
        return false;
    return p->initiatePairing(data);
}

void ZyrModuleWeb3::reconnectProtocol(const QString& protocolId)
{
    IWeb3Protocol* p = m_protocols.value(protocolId);
    if (!p)
        return;
    qInfo().noquote() << kTag << "Reconnecting protocol:" << protocolId;
    // The same object is stopped and started again, so its connections and its place in
    // m_protocols remain. Going through startProtocol keeps the sites of restored sessions in a
    // single save.
    p->stop();
    startProtocol(p);
}

QVariantList ZyrModuleWeb3::getProtocolSessions(const QString& protocolId) const
{
    QVariantList out;
    if (IWeb3Protocol* p = m_protocols.value(protocolId)) {
        for (IWeb3Session* s : p->activeSessions())
            out << s->toVariantMap();
    }
    return out;
}

void ZyrModuleWeb3::disconnectSession(const QString& sessionId)
{
    // The first protocol that knows the id ends the session and the search stops there; an unknown
    // id changes nothing. The module's own bookkeeping follows when the protocol reports
    // sessionClosed.
    for (IWeb3Protocol* p : std::as_const(m_protocols)) {
        if (p->findSession(sessionId)) {
            p->disconnectSession(sessionId);
            return;
        }
    }
}

void ZyrModuleWeb3::onSessionEstablished(IWeb3Session* session)
{
    if (!session)
        return;
    // Done for restored and new sessions alike, ahead of the split below.
    m_dispatcher->registerSessionInRegistry(session);
    // A program on this computer is no site: the Origin it named would be listed, and bound
    // to the entry (its block would then refuse the real site), as a site that connected.
    if (m_restoredSites) {
        if (!session->localProgram())
            m_restoredSites->append({session->peerName(), session->peerUrl()});
        // During a restore only this signal is sent per session. The list and status signals are
        // left to startProtocol, so thousands of sessions do not redraw the screens thousands of
        // times.
        emit sessionEstablished(session->toVariantMap());
        return;
    }
    if (!session->localProgram())
        m_siteManager->registerSite(session->peerName(), session->peerUrl());
    emit sessionsChanged();
    emit protocolsStatusChanged();
    emit sessionEstablished(session->toVariantMap());
}

void ZyrModuleWeb3::onSessionClosed(const QString& sessionId, const QString& reason)
{
    qInfo().noquote() << kTag << "Session closed:" << sessionId.left(16) << reason;
    // Only the module's record of the open requests is dropped. The callbacks made in
    // onRequestReceived carry their own ids and can still hand an answer to the protocol; their
    // later remove() then finds nothing. erase() returns the next element, so the iterator
    // advances by itself only in the other branch.
    for (auto it = m_requestsInFlight.begin(); it != m_requestsInFlight.end();) {
        if (it.value().sessionId == sessionId)
            it = m_requestsInFlight.erase(it);
        else
            ++it;
    }
    emit sessionsChanged();
    emit protocolsStatusChanged();
    emit sessionDisconnected(sessionId, reason);
    // A protocol may still list the closing session while it says so.
    int remaining = 0;
    // Counts sessions other than the closing one over all protocols. With A closing but still
    // listed beside B the count is 1 and the updates go on; with A alone it is 0 and they stop.
    for (IWeb3Protocol* p : std::as_const(m_protocols)) {
        for (IWeb3Session* s : p->activeSessions())
            remaining += s && s->sessionId() != sessionId ? 1 : 0;
    }
    if (remaining == 0 && m_wallets && m_wallets->allWalletsUpdateRunning()) {
        qInfo().noquote() << kTag << "All Web3 sessions closed - stopping background wallet updates";
        m_wallets->stopAllWalletsUpdate();
    }
}

void ZyrModuleWeb3::onRelayStatusChanged()
{
    // sender() is set only while a signal is being delivered. In a direct call the cast gives null
    // and the log says "unknown".
    auto* p = qobject_cast<IWeb3Protocol*>(sender());
    qInfo().noquote() << kTag << "Relay status changed for" << (p ? p->protocolId() : QStringLiteral("unknown"));
    emit protocolsStatusChanged();
}

void ZyrModuleWeb3::onProtocolError(const QString& error)
{
    // An error raised inside approveProposal arrives here too, so it goes out as errorOccurred as
    // well as proposalApprovalFailed.
    qWarning().noquote() << kTag << "Protocol error:" << error;
    emit errorOccurred(error);
}

void ZyrModuleWeb3::handleDeepLinkUri(const QString& uri)
{
    // Cut for the log: a WalletConnect link carries its symmetric key behind the topic, and the
    // whole text would put that key in the log.
    qInfo().noquote() << kTag << "Deep link:" << uri.left(50);
    // Hands the whole link, scheme included, to the protocol. A link with a known scheme ends in
    // exactly one signal, deepLinkReceived or errorOccurred; an unknown scheme is only logged.
    const auto route = [&](const QString& protocolId, const QString& failure) {
        if (initiatePairing(protocolId, uri))
            emit deepLinkReceived(uri);
        else
            emit errorOccurred(failure);
    };
    if (uri.startsWith(QLatin1String("wc:")))
        route(QStringLiteral("walletconnect"), QStringLiteral("Invalid WalletConnect link"));
    else if (uri.startsWith(QLatin1String("vtw:")))
        route(QStringLiteral("http"), QStringLiteral("Invalid Vorteline Wallet link"));
    else
        qWarning().noquote() << kTag << "Unknown deep link scheme:" << uri.left(20);
}

// ---- proposals, requests and held calls ----

void ZyrModuleWeb3::startWalletUpdateIfIdle(const char* why)
{
    // The check keeps a burst of proposals and requests from starting the update again while it
    // runs. onSessionClosed stops it once no session is left.
    if (m_wallets && !m_wallets->allWalletsUpdateRunning()) {
        qInfo().noquote() << kTag << why;
        m_wallets->updateAllWallets();
    }
}

// Cuts the texts, checks the block list, finds a place in the queue, then stores and announces the
// proposal. Each refusal returns before the wallet update starts, so a refused dApp cannot set off
// that work.
void ZyrModuleWeb3::onProposalReceived(const QVariantMap& received)
{
    // What the dApp says of itself reaches the screens and the pending list cut.
    QVariantMap info = received;
    for (const auto& [key, bound] : {std::pair{QStringLiteral("peerName"), Zyr::kDisplayNameChars},
                                     std::pair{QStringLiteral("peerUrl"), Zyr::kDisplayUrlChars},
                                     std::pair{QStringLiteral("site"), Zyr::kDisplayUrlChars},
                                     std::pair{QStringLiteral("peerDescription"), Zyr::kDisplayDescriptionChars}}) {
        // A missing key stays missing rather than being added as an empty text. The cut copy is
        // the one stored, shown and sent on from here.
        if (info.contains(key))
            info.insert(key, Zyr::cutText(info.value(key).toString(), bound));
    }
    const QString id = info.value(QStringLiteral("id")).toString();
    const QString name = info.value(QStringLiteral("peerName")).toString();
    const QString url = info.value(QStringLiteral("peerUrl")).toString();
    qInfo().noquote() << kTag << "Proposal received:" << name << "protocol:"
                      << info.value(QStringLiteral("protocol")).toString() << "id:" << id;
    // The name and URL are the dApp's own words; the origin is where the request came from.
    // A site is its origin: the one the wallet saw, else the address the dApp claims. Its
    // name blocks only through an entry that knows no origin.
    const QString seen = info.value(QStringLiteral("site")).toString();
    if (m_siteManager->isPeerBlocked(name, seen.isEmpty() ? url : seen)) {
        qInfo().noquote() << kTag << "Auto-rejecting proposal from blocked site:" << name << url;
        // The protocol that raised the signal is told at once, so the dApp gets an answer instead
        // of waiting. This depends on the slot being run by a signal.
        if (auto* p = qobject_cast<IWeb3Protocol*>(sender()))
            p->rejectProposal(id, QStringLiteral("Site blocked by user"));
        return;
    }
    // One site (its registrable domain), the local programs or one pairing take at most their
    // share, so that none can fill the queue and keep every other out; a full queue makes
    // room for a share with fewer waiting at the cost of the share with the most.
    auto* from = qobject_cast<IWeb3Protocol*>(sender());
    // An id that is already waiting holds its place, so a repeat skips the queue check and can
    // neither be refused nor push another proposal out.
    if (!m_pendingProposals.contains(id)) {
        const QString share = s_queueShare(info);
        // The pending map is keyed by id, which says nothing about age, so the entries are paired
        // with their arrival numbers and sorted oldest first before the verdict.
        QList<std::pair<quint64, ZyrWeb3QueueEntry>> ordered;
        for (auto it = m_pendingProposals.cbegin(); it != m_pendingProposals.cend(); ++it)
            ordered.append({m_proposalArrival.value(it.key()), {it.key(), s_queueShare(it.value())}});
        // Comparing the numbers alone is enough, since each comes from a counter that only goes up
        // and no two proposals share one.
        std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QList<ZyrWeb3QueueEntry> waiting;
        for (const auto& [arrival, entry] : ordered)
            waiting.append(entry);
        const ZyrWeb3QueueVerdict verdict =
            zyrWeb3QueueVerdict(waiting, share, kMaxPendingProposals, kMaxProposalsPerSite);
        // Two refusals end here, told apart by their reason: the share has used its places, or the
        // queue is full and no room is made for this share. The proposals already waiting are
        // untouched.
        if (verdict.kind != ZyrWeb3QueueVerdict::Admit) {
            const bool ownShare = verdict.kind == ZyrWeb3QueueVerdict::RefuseShare;
            qWarning().noquote() << kTag << (ownShare ? "Share of the approval queue used;" : "Approval queue full;")
                                 << "rejecting proposal id:" << id << "share:" << share;
            if (from)
                from->rejectProposal(id,
                                     QString::fromLatin1(ownShare ? kZyrWeb3ShareRefusal : kZyrWeb3QueueFullRefusal));
            return;
        }
        if (!verdict.replaced.isEmpty()) {
            // Taken out before its protocol hears of the rejection. If the protocol answers with
            // proposalWithdrawn, onProposalWithdrawn finds nothing to remove, and the screens are
            // told once, by the emit below.
            const QVariantMap gone = m_pendingProposals.take(verdict.replaced);
            m_proposalArrival.remove(verdict.replaced);
            qWarning().noquote() << kTag << "Approval queue full; proposal" << verdict.replaced << "of share"
                                 << s_queueShare(gone) << "gives its place to" << id;
            // The owner is looked up from the replaced proposal's own record, because sender() is
            // the newcomer's protocol and may be a different one.
            if (IWeb3Protocol* owner = m_protocols.value(gone.value(QStringLiteral("protocol")).toString()))
                owner->rejectProposal(verdict.replaced, QString::fromLatin1(verdict.oldestOfAll ? kZyrWeb3OldestRefusal
                                                                                                : kZyrWeb3ReplacedRefusal));
            emit proposalWithdrawn(verdict.replaced);
        }
    }
    startWalletUpdateIfIdle("Web3 connection attempt - starting background wallet updates");
    if (!id.isEmpty()) {
        // Has to be asked before the insert below. A proposal sent again keeps its first number:
        // arrival 3 repeated after arrival 5 is still 3, so repeating does not change its age in
        // the queue, though its details are refreshed.
        if (!m_pendingProposals.contains(id))
            m_proposalArrival.insert(id, ++m_arrivals);
        m_pendingProposals.insert(id, info);
    }
    // Called by name on a notifier of unknown type. If it has no such method the call just returns
    // false, and the proposal still reaches the screens through the signal below.
    if (m_notifier)
        QMetaObject::invokeMethod(m_notifier, "showSessionProposal",
                                  Q_ARG(QString, name.isEmpty() ? QStringLiteral("dApp") : name), Q_ARG(QString, url),
                                  Q_ARG(QString, id));
    emit proposalReceived(info);
}

void ZyrModuleWeb3::onRequestAbandoned(const QString& requestId, const QString& asker)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QString host = QUrl(asker).host();
    const QString site = Zyr::displayUrl(host.isEmpty() ? asker : host, Zyr::kDisplayUrlChars);
    const QString text =
        site.isEmpty() ? s_tr(QT_TRANSLATE_NOOP("ZyrModuleWeb3", "The site stopped waiting: nothing was sent"))
                       : s_tr(QT_TRANSLATE_NOOP("ZyrModuleWeb3", "%1 stopped waiting: nothing was sent")).arg(site);
    if (m_pendingProposals.contains(requestId)) {
        // A Connect: it leaves with proposalWithdrawn, which follows; the word is said here.
        emit askerGone(
            site.isEmpty()
                ? s_tr(QT_TRANSLATE_NOOP("ZyrModuleWeb3", "The site stopped waiting: it was not connected"))
                : s_tr(QT_TRANSLATE_NOOP("ZyrModuleWeb3", "%1 stopped waiting: it was not connected")).arg(site));
        return;
    }
    bool withdrawn = m_dispatcher && m_dispatcher->withdrawHeld(requestId);
    // The call stands left of the || so that it runs even when the dispatcher has already
    // withdrawn the request. The other way round, its popup would be left standing.
    withdrawn = ZyrOperationUIManager::instance()->withdrawRequest(requestId.toStdString(), text) || withdrawn;
    // Nothing is said when neither place still held the request, for example because it had been
    // answered already.
    if (withdrawn) {
        qInfo().noquote() << kTag << "Approval withdrawn, its site stopped waiting:" << requestId;
        emit askerGone(text);
    }
}

void ZyrModuleWeb3::onProposalWithdrawn(const QString& proposalId)
{
    // A proposal that was approved, rejected or replaced has already left the map, so the
    // protocol's report on it ends here and no popup is closed twice.
    if (m_pendingProposals.remove(proposalId) == 0)
        return;
    m_proposalArrival.remove(proposalId);
    qInfo().noquote() << kTag << "Proposal withdrawn:" << proposalId << "waiting:" << m_pendingProposals.size();
    emit proposalWithdrawn(proposalId);
}

void ZyrModuleWeb3::approveProposal(const QString& proposalId, const QVariantMap& userParams)
{
    if (!m_pendingProposals.contains(proposalId)) {
        // Its protocol let it go while its popup was still up: the user learns so.
        qWarning().noquote() << kTag << "Proposal not found:" << proposalId;
        emit proposalApprovalFailed(
            proposalId,
            s_tr(QT_TRANSLATE_NOOP("ZyrModuleWeb3", "This connection request is no longer waiting (the dApp "
                                                    "sent newer ones, or it went away). Connect again from "
                                                    "the dApp.")));
        return;
    }
    m_proposalArrival.remove(proposalId);
    // Taken out before the protocol is asked, so a second approval of the same id lands in the
    // branch above and cannot reach the protocol.
    const QString protocolId = m_pendingProposals.take(proposalId).value(QStringLiteral("protocol")).toString();
    qInfo().noquote() << kTag << "Approving proposal:" << proposalId << "protocol:" << protocolId
                      << "restricted wallets:" << (userParams.contains(QStringLiteral("wallets")) ? "true" : "false");
    IWeb3Protocol* p = m_protocols.value(protocolId);
    if (!p)
        return;
    // A protocol that cannot approve says why at once; that reason belongs to this answer.
    QString failure;
    // Listens only for the length of the call below. Errors raised during it are caught and the
    // last one is kept; one that comes later reaches onProtocolError alone.
    const QMetaObject::Connection watch =
        connect(p, &IWeb3Protocol::error, this, [&failure](const QString& e) { failure = e; });
    p->approveProposal(proposalId, userParams);
    // Must happen before returning: the handler writes to a local variable through a reference,
    // and a later error would write into a dead stack frame.
    disconnect(watch);
    if (!failure.isEmpty())
        emit proposalApprovalFailed(proposalId, failure);
}

void ZyrModuleWeb3::rejectProposal(const QString& proposalId, const QString& reason)
{
    // An unknown id is only logged, with no failure signal as in approveProposal: the connection
    // is not made in either case.
    if (!m_pendingProposals.contains(proposalId)) {
        qWarning().noquote() << kTag << "Proposal not found:" << proposalId;
        return;
    }
    m_proposalArrival.remove(proposalId);
    const QString protocolId = m_pendingProposals.take(proposalId).value(QStringLiteral("protocol")).toString();
    if (IWeb3Protocol* p = m_protocols.value(protocolId))
        p->rejectProposal(proposalId, reason);
}

QVariantList ZyrModuleWeb3::pendingProposals() const
{
    // The order is that of the map, not of arrival; the arrival numbers are kept apart in
    // m_proposalArrival.
    QVariantList out;
    for (const QVariantMap& info : m_pendingProposals)
        out << info;
    return out;
}

void ZyrModuleWeb3::onRequestReceived(IWeb3Session* session, const QString& requestId, const QString& method,
                                      const QJsonObject& params)
{
    // Without a session there is no owner protocol, so nobody could be sent even an error; the
    // request can only be logged.
    if (!session) {
        qCritical().noquote() << kTag << "Session is null, requestId:" << requestId << "method:" << method;
        return;
    }
    startWalletUpdateIfIdle("Web3 request received - starting background wallet updates");
    // Copied now because the answer may come long after the session object is gone. The callbacks
    // hold this id and guarded pointers, not the session.
    const QString sessionId = session->sessionId();
    IWeb3Protocol* owner = session->ownerProtocol();
    qDebug().noquote() << kTag << "Request:" << method << "from" << session->peerName() << "protocol:"
                       << session->protocolId();
    if (!owner) {
        qCritical().noquote() << kTag << "Owner protocol is null, requestId:" << requestId << "method:" << method;
        return;
    }
    // Recorded before dispatch(), which may answer before it returns. Inserted afterwards, the
    // entry would outlive its request.
    m_requestsInFlight.insert(requestId, {owner, sessionId});

    // The answer goes to the protocol even when the session closed meanwhile: the protocol
    // knows whether the dApp can still receive it.
    QPointer<ZyrModuleWeb3> self(this);
    // Protocol and module are guarded separately. The dApp still gets its answer when only the
    // module is gone, and the module still clears its record when only the protocol is.
    QPointer<IWeb3Protocol> ownerRef(owner);
    Web3Dispatcher::RequestContext ctx;
    ctx.requestId = requestId;
    ctx.method = method;
    ctx.params = params;
    ctx.session = session;
    ctx.onResult = [self, ownerRef, requestId, sessionId](const QJsonValue& result) {
        if (ownerRef)
            ownerRef->sendResponse(sessionId, requestId, result);
        if (self) {
            // Removed before the signal, so a listener does not find the finished request still
            // listed as open.
            self->m_requestsInFlight.remove(requestId);
            emit self->requestCompleted(requestId, true, result.toVariant());
        }
    };
    // Mirrors onResult: the dApp gets code and message, while requestCompleted carries only the
    // message, with false in place of true.
    ctx.onError = [self, ownerRef, requestId, sessionId](int code, const QString& message) {
        if (ownerRef)
            ownerRef->sendError(sessionId, requestId, code, message);
        if (self) {
            self->m_requestsInFlight.remove(requestId);
            emit self->requestCompleted(requestId, false, QVariant(message));
        }
    };
    m_dispatcher->dispatch(ctx);
}

void ZyrModuleWeb3::approveDirectMethod(const QString& requestId)
{
    m_dispatcher->approveDirectMethod(requestId);
}

void ZyrModuleWeb3::rejectDirectMethod(const QString& requestId, const QString& reason)
{
    m_dispatcher->rejectDirectMethod(requestId, reason);
}

void ZyrModuleWeb3::answerRejectionOffer(const QString& sessionId, bool disconnect, bool blockSite)
{
    IWeb3Session* session = nullptr;
    // The session is looked up first because its name and URL are needed further down. It stays
    // null when no protocol knows the id.
    for (IWeb3Protocol* p : std::as_const(m_protocols))
        if ((session = p->findSession(sessionId)))
            break;
    // The dispatcher is told even when the session is gone, so the offer is settled in any case.
    // Its flag is the reverse of `disconnect`.
    m_dispatcher->answerRejectionOffer(sessionId, !disconnect);
    if (!disconnect || !session)
        return;
    // The site as the sites list knows it (a program on this computer is no site).
    const int site =
        blockSite && !session->localProgram() ? m_siteManager->findPeer(session->peerName(), session->peerUrl()) : -1;
    // Only after the site has been looked up: ending the session may destroy the object whose name
    // and URL that lookup reads.
    disconnectSession(sessionId);
    // The index is -1, and nothing is blocked, when no block was asked for, the session is a local
    // program's or the list does not know the site. Once the manager signals the block,
    // onSiteBlockedChanged ends the site's other sessions.
    if (site >= 0)
        m_siteManager->setSiteEnabled(site, false);
}

QStringList ZyrModuleWeb3::pendingDirectApprovalIds() const
{
    return m_dispatcher->pendingDirectApprovalIds();
}

QVariantMap ZyrModuleWeb3::getDirectApprovalInfo(const QString& requestId) const
{
    return m_dispatcher->getDirectApprovalInfo(requestId);
}

QString ZyrModuleWeb3::displayText(const QString& text, int maxChars) const
{
    return Zyr::displayText(text, maxChars);
}

QString ZyrModuleWeb3::displayUrl(const QString& text, int maxChars) const
{
    return Zyr::displayUrl(text, maxChars);
}

QString ZyrModuleWeb3::displayLine(const QString& text, int maxChars) const
{
    return Zyr::displayLine(text, maxChars);
}

QString ZyrModuleWeb3::displayDescription(const QString& text, int maxChars) const
{
    return Zyr::displayDescription(text, maxChars);
}

// ---- blocked sites ----

void ZyrModuleWeb3::onSiteBlockedChanged(const QString& site, bool blocked, const QString& origin)
{
    // An entry is its origin; one without (an older list's) goes by its name.
    const QString key = origin.isEmpty() ? site : origin;
    if (!blocked) {
        // Origins are kept per entry, so lifting one block leaves an origin that another entry
        // also holds. The server's list is rebuilt only if this entry had been recorded.
        if (m_blockedOrigins.remove(key) > 0)
            applyLocalBlockList();
        return;
    }
    // Creates the set on first use. The reference is good only as long as no other key is inserted
    // into m_blockedOrigins, so the loop below adds to this set alone.
    QSet<QString>& origins = m_blockedOrigins[key];
    // An entry without an origin contributes its name only if hostOf finds a host in it. Otherwise
    // the set starts empty and is filled from the URLs of matching sessions.
    if (!origin.isEmpty())
        origins.insert(origin);
    else if (!Web3SiteManager::hostOf(site).isEmpty())
        origins.insert(site);
    // Empty when no host can be read from the origin. The match below asks for a non-empty host,
    // since two empty ones would compare equal and end sessions that have nothing to do with the
    // site.
    const QString host = zyrWeb3BlockHost(origin);
    // Sessions are collected first and ended later: ending one changes the lists being walked. Ids
    // are kept instead of pointers, because closing one session may destroy it.
    QList<QPair<IWeb3Protocol*, QString>> toClose;
    for (IWeb3Protocol* p : std::as_const(m_protocols)) {
        for (IWeb3Session* s : p->activeSessions()) {
            // A local program may have named the blocked site's Origin, but that proves nothing,
            // so its session is not ended with the site's.
            if (!s || s->localProgram())
                continue;
            const bool ofSite =
                origin.isEmpty()
                    ? (Web3SiteManager::siteMatches(site, s->peerName()) || Web3SiteManager::siteMatches(site, s->peerUrl()))
                    : (!host.isEmpty() && zyrWeb3BlockHost(Web3SiteManager::originOf(s->peerUrl())) == host);
            if (!ofSite)
                continue;
            // A block known by name alone learns the addresses it was used from, so the same page
            // stays refused when it comes back under another name.
            if (origin.isEmpty() && !s->peerUrl().isEmpty())
                origins.insert(s->peerUrl());
            toClose.append({p, s->sessionId()});
        }
    }
    // The server's list is updated before any session ends. In the other order a page that
    // reconnects as soon as it is dropped could get in again.
    applyLocalBlockList();
    for (const auto& [p, id] : toClose) {
        qInfo().noquote() << kTag << "Ending session of blocked site" << site << origin;
        p->disconnectSession(id);
    }
}

// Rebuilds the whole list on each change from the configured entries and the sets of all blocked
// sites. An unblocked site drops out simply because its set is gone, with no removal step.
void ZyrModuleWeb3::applyLocalBlockList()
{
    // Null when there is no HTTP protocol or the maker supplied one of another class; the blocks
    // then stay recorded in m_blockedOrigins only.
    auto* http = qobject_cast<HttpProtocol*>(m_protocols.value(QStringLiteral("http")));
    if (!http)
        return;
    // The configured entries are one text parted by semicolons, with empty parts skipped: "a;;b"
    // gives a and b.
    QStringList list = http->protocolConfig().value(QStringLiteral("blockList")).toString().split(
        QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QSet<QString>& origins : std::as_const(m_blockedOrigins)) {
        for (const QString& o : origins) {
            // Two entries, or an entry and the configuration, may name the same origin; it is
            // listed once.
            if (!list.contains(o))
                list << o;
        }
    }
    http->setBlockList(list);
}

}  // namespace Web3
