// The Web3 module ("web3Module"): owns the site manager, the dispatcher and the dApp
// protocols ("walletconnect" and "http"), feeds the protocols wallet and network names and
// addresses, carries connection proposals and held calls to the screens and the user's
// answers back, and hands every dApp request to the dispatcher and its answer to the
// protocol that delivered it. The first dApp activity starts the background update of all
// wallets; the close of the last session stops it. Blocking a site ends its live sessions
// and refuses its origins at the local server until it is allowed again.
//
// The approval queue (pendingProposals) holds at most kMaxPendingProposals connection
// requests of all protocols together, and one share at most kMaxProposalsPerSite of them. A
// share is a site (the registrable domain of the origin seen, see zyrWeb3SiteKey), the local
// programs together (requests the local server marks "localProgram"), or a WalletConnect
// pairing when no origin was seen: the URL a dApp gives never counts against that site. A
// request beyond its share is rejected at once; one that finds the queue full takes the place
// of the oldest request of the share with the most waiting, when its own share has fewer even
// after the swap (that one is rejected with its reason and withdrawn), else it is rejected. A
// request its protocol withdraws (the dApp hung up) leaves the queue and proposalWithdrawn tells
// the screens to drop or close its popup. Main thread.
#pragma once

#include "app/core/zyr_abstract_module.h"
#include "app/web3/zyr_web3_method.h"
#include "app/web3/zyr_web3_site_key.h"
#include "app/web3/zyr_web3_site_manager.h"

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace Web3 {

class IWeb3Protocol;
class IWeb3Session;
class Web3Dispatcher;
class Web3WalletSource;

class ZyrModuleWeb3 : public ZyrAbstractModule {
    Q_OBJECT
    Q_PROPERTY(QVariantList activeSessions READ activeSessions NOTIFY sessionsChanged)
    Q_PROPERTY(int activeSessionCount READ activeSessionCount NOTIFY sessionsChanged)
    Q_PROPERTY(QStringList availableMethods READ availableMethods CONSTANT)
    Q_PROPERTY(QStringList registeredProtocols READ registeredProtocols CONSTANT)
    Q_PROPERTY(QVariantMap protocolsStatus READ protocolsStatus NOTIFY protocolsStatusChanged)
    Q_PROPERTY(Web3::Web3SiteManager* siteManager READ siteManager CONSTANT)
public:
    // Makes one protocol by id; null when it cannot. The default makes the real ones.
    using ProtocolMaker = std::function<IWeb3Protocol*(const QString& id, const QVariantMap& config, QObject* parent)>;

    static constexpr int kHttpPort = 8045;
    static constexpr int kMaxPendingProposals = 16;
    // The share of that queue one site (its registrable domain) may hold.
    static constexpr int kMaxProposalsPerSite = kZyrWeb3QueueShare;
    // The local server's port: kHttpPort, unless ZYR_WEB3_PORT holds a port number (0 lets
    // the system choose one; test runs use it so that parallel runs do not fight over 8045).
    static int httpPort();

    explicit ZyrModuleWeb3(ZyrModuleHost* controller, ProtocolMaker maker = {});
    ~ZyrModuleWeb3() override;

    // The wallet data; connects its change signals and pushes both lists to every protocol.
    void setWalletSource(Web3WalletSource* source);
    // The platform notifier: showSessionProposal(name, url, id) and its click signals.
    void setPlatformNotifier(QObject* notifier);

    QVariantList activeSessions() const;
    int activeSessionCount() const;
    QStringList availableMethods() const;
    QStringList registeredProtocols() const { return m_protocols.keys(); }
    QVariantMap protocolsStatus() const;
    Web3SiteManager* siteManager() const { return m_siteManager; }
    Web3Dispatcher* dispatcher() const { return m_dispatcher; }
    IWeb3Protocol* protocol(const QString& id) const { return m_protocols.value(id); }
    QString getWalletAddress(const QString& walletName, const QString& network) const;

    Q_INVOKABLE bool isProtocolConnected(const QString& protocolId) const;
    Q_INVOKABLE QVariantMap getProtocolStatus(const QString& protocolId) const;
    Q_INVOKABLE bool initiatePairing(const QString& protocolId, const QString& data);
    Q_INVOKABLE void reconnectProtocol(const QString& protocolId);
    Q_INVOKABLE QVariantList getProtocolSessions(const QString& protocolId) const;
    Q_INVOKABLE void disconnectSession(const QString& sessionId);
    Q_INVOKABLE void approveProposal(const QString& proposalId, const QVariantMap& userParams);
    Q_INVOKABLE void approveProposal(const QString& proposalId) { approveProposal(proposalId, QVariantMap()); }
    Q_INVOKABLE void rejectProposal(const QString& proposalId, const QString& reason);
    Q_INVOKABLE void rejectProposal(const QString& proposalId) { rejectProposal(proposalId, kUserRejected()); }
    Q_INVOKABLE QVariantList pendingProposals() const;
    Q_INVOKABLE void approveDirectMethod(const QString& requestId);
    Q_INVOKABLE void rejectDirectMethod(const QString& requestId, const QString& reason);
    Q_INVOKABLE void rejectDirectMethod(const QString& requestId) { rejectDirectMethod(requestId, kUserRejected()); }
    // The user's answer to rejectionOfferRequired: keep the dApp, or disconnect it (and block
    // its site in the sites list when `blockSite`).
    Q_INVOKABLE void answerRejectionOffer(const QString& sessionId, bool disconnect, bool blockSite);
    Q_INVOKABLE QStringList pendingDirectApprovalIds() const;
    Q_INVOKABLE QVariantMap getDirectApprovalInfo(const QString& requestId) const;
    // Texts from outside as the approval popups show them (see zyr_display_text.h); a
    // maxChars of 0 or less cuts nothing.
    Q_INVOKABLE QString displayText(const QString& text, int maxChars) const;
    Q_INVOKABLE QString displayUrl(const QString& text, int maxChars) const;
    Q_INVOKABLE QString displayLine(const QString& text, int maxChars) const;
    Q_INVOKABLE QString displayDescription(const QString& text, int maxChars) const;
    Q_INVOKABLE void handleDeepLinkUri(const QString& uri);
    Q_INVOKABLE QObject* platformNotifier() const { return m_notifier; }
    Q_INVOKABLE QStringList getAvailableWallets() const;
    Q_INVOKABLE QStringList getAvailableNetworks() const;

    static QString kUserRejected() { return QStringLiteral("User rejected"); }

signals:
    void sessionsChanged();
    void protocolsStatusChanged();
    void requestCompleted(QString requestId, bool success, QVariant result);
    void proposalReceived(QVariantMap proposalInfo);
    // The request left the queue without the user's answer; its popup goes away unanswered.
    void proposalWithdrawn(QString proposalId);
    void sessionEstablished(QVariantMap sessionInfo);
    void sessionDisconnected(QString sessionId, QString reason);
    void directMethodApprovalRequired(QString requestId);
    // The held call left without the user's answer (its session ended); its popup goes away.
    void directMethodApprovalWithdrawn(QString requestId);
    // A held approval left the screen because the site that asked stopped waiting: the word
    // said for it ("shop.example stopped waiting: nothing was sent").
    void askerGone(QString text);
    // The user rejected several calls of one session in a row (see Web3Dispatcher).
    void rejectionOfferRequired(QVariantMap info);
    void errorOccurred(QString error);
    // A protocol's notice for the user (see IWeb3Protocol::notice).
    void noticeOccurred(QString text);
    // An approval the protocol could not carry out (the dApp was refused); `reason` is for
    // the user.
    void proposalApprovalFailed(QString proposalId, QString reason);
    void deepLinkReceived(QString uri);
    void availableNetworksChanged();
    void availableWalletsChanged();
    // The local server could not listen (busy port); the service controller raises its
    // start-error popup from it.
    void serverStartError(QString error);

private slots:
    void onNetworkListChanged();
    void onWalletListChanged();
    void onSessionEstablished(Web3::IWeb3Session* session);
    void onSessionClosed(const QString& sessionId, const QString& reason);
    void onRequestReceived(Web3::IWeb3Session* session, const QString& requestId, const QString& method,
                           const QJsonObject& params);
    void onRelayStatusChanged();
    void onProposalReceived(const QVariantMap& info);
    void onProposalWithdrawn(const QString& proposalId);
    void onRequestAbandoned(const QString& requestId, const QString& asker);
    void onProtocolError(const QString& error);
    void onApprovalNotificationClicked(const QString& requestId);
    void onProposalNotificationClicked(const QString& proposalId);
    void onSiteBlockedChanged(const QString& site, bool blocked, const QString& origin);

private:
    struct RequestContext {
        IWeb3Protocol* owner = nullptr;
        QString sessionId;
    };

    void initializeProtocols(const ProtocolMaker& maker);
    void setupProtocol(IWeb3Protocol* protocol);
    // Starts the protocol, registering the sites of the sessions it restores in one batch.
    void startProtocol(IWeb3Protocol* protocol);
    void connectProtocolSignals(IWeb3Protocol* protocol);
    void startWalletUpdateIfIdle(const char* why);
    void applyLocalBlockList();

    Web3Dispatcher* m_dispatcher = nullptr;
    Web3SiteManager* m_siteManager = nullptr;
    // While a protocol starts: the sites of the sessions it restores, registered once it has.
    QList<std::pair<QString, QString>>* m_restoredSites = nullptr;
    QMap<QString, IWeb3Protocol*> m_protocols;
    QMap<QString, QVariantMap> m_pendingProposals;
    QHash<QString, quint64> m_proposalArrival;  // by proposal id: the order they came in
    quint64 m_arrivals = 0;
    QMap<QString, RequestContext> m_requestsInFlight;
    QPointer<Web3WalletSource> m_wallets;
    QPointer<QObject> m_notifier;
    // Origins refused at the local server, by the blocked site they belong to.
    QMap<QString, QSet<QString>> m_blockedOrigins;
    // Protocols whose server could not listen and has not run since.
    QSet<const IWeb3Protocol*> m_startOutages;
};

}  // namespace Web3
