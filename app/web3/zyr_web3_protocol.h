// The two abstractions through which a dApp reaches the wallet: a connection protocol
// (the local HTTP server, WalletConnect) and one dApp connected through it.
//
// Everything a consumer (module, dispatcher, methods) needs of a caller is reached through
// these virtual operations, so a protocol overrides only what differs from the defaults
// below. A protocol is the parent of its sessions; it releases a session with deferred
// deletion, so holders of a session pointer follow its destruction (QPointer or destroyed()).
//
// Every requestReceived is answered exactly once through sendResponse or sendError with the
// same session id and request id. Main thread only; no locks.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace Web3 {

class IWeb3Session;

class IWeb3Protocol : public QObject {
    Q_OBJECT
public:
    using AddressGetter = std::function<QString(const QString& wallet, const QString& network)>;

    explicit IWeb3Protocol(QObject* parent = nullptr);
    ~IWeb3Protocol() override;

    virtual QString protocolId() const = 0;
    virtual QString protocolName() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual bool hasRelayConnection() const { ZYR_ASSERT_MAIN_THREAD(); return false; }
    virtual bool isRelayConnected() const { ZYR_ASSERT_MAIN_THREAD(); return isRunning(); }
    // {"canInitiatePairing", "hasRelayConnection", "supportsMultipleSessions"}
    virtual QVariantMap capabilities() const;
    virtual bool supportsMultipleSessions() const { ZYR_ASSERT_MAIN_THREAD(); return true; }

    virtual void setProtocolConfig(const QVariantMap& config) { ZYR_ASSERT_MAIN_THREAD(); m_config = config; }
    virtual QVariantMap protocolConfig() const { ZYR_ASSERT_MAIN_THREAD(); return m_config; }
    virtual void setAvailableNetworks(const QStringList& networks) { ZYR_ASSERT_MAIN_THREAD(); m_availableNetworks = networks; }
    virtual QStringList availableNetworks() const { ZYR_ASSERT_MAIN_THREAD(); return m_availableNetworks; }
    virtual void setAvailableWallets(const QStringList& wallets) { ZYR_ASSERT_MAIN_THREAD(); m_availableWallets = wallets; }
    virtual QStringList availableWallets() const { ZYR_ASSERT_MAIN_THREAD(); return m_availableWallets; }
    virtual void setAddressGetter(AddressGetter getter) { ZYR_ASSERT_MAIN_THREAD(); m_addressGetter = std::move(getter); }

    virtual void sendResponse(const QString& sessionId, const QString& requestId, const QJsonValue& result) = 0;
    virtual void sendError(const QString& sessionId, const QString& requestId, int code, const QString& message) = 0;

    // Live sessions, borrowed: they belong to the protocol.
    virtual QList<IWeb3Session*> activeSessions() const = 0;
    // Borrowed; null when no live session has that id.
    virtual IWeb3Session* findSession(const QString& sessionId) const = 0;
    virtual void disconnectSession(const QString& sessionId) = 0;
    // The session of calls made without an established session; made on first use, borrowed.
    virtual IWeb3Session* anonymousSession() = 0;

    virtual bool canInitiatePairing() const { ZYR_ASSERT_MAIN_THREAD(); return false; }
    virtual bool initiatePairing(const QString& uri);

    // One map per waiting connection request; at least "id", "protocol", "peerName",
    // "peerUrl", "peerDescription", "peerIcon".
    virtual QVariantList pendingProposals() const = 0;
    virtual void approveProposal(const QString& proposalId, const QVariantMap& approval) = 0;
    virtual void rejectProposal(const QString& proposalId, const QString& reason) = 0;

    // {"protocolId", "protocolName", "running", "connected", "sessionCount", "hasActiveSession"}
    virtual QVariantMap statusInfo() const;

signals:
    void sessionEstablished(Web3::IWeb3Session* session);
    void sessionClosed(QString sessionId, QString reason);
    void requestReceived(Web3::IWeb3Session* session, QString requestId, QString method, QJsonObject params);
    // Beside the keys of pendingProposals(): "site", the origin the request was seen to come
    // from (none over WalletConnect); "localProgram" true when it came from a program on this
    // machine, whatever origin it names; "pairingTopic", the WalletConnect pairing it came on.
    void proposalReceived(QVariantMap proposalInfo);
    // A waiting connection request went away without a decision (its dApp hung up, or the
    // protocol stopped); approving or rejecting it now does nothing.
    void proposalWithdrawn(QString proposalId);
    // A call or a connection request whose dApp stopped waiting for its answer (its HTTP
    // request closed): what it holds for the user's approval is withdrawn. `asker` is the
    // origin it came from. Said before the proposalWithdrawn of a connection request.
    void requestAbandoned(QString requestId, QString asker);
    void error(QString errorMessage);
    // Something the user is told at once, outside any action of theirs (a dApp that sends
    // too much, say); one text per event, already fit for the user.
    void notice(QString text);
    void serverStartError(QString errorMessage);
    void statusChanged();
    void relayStatusChanged();

protected:
    QVariantMap m_config;
    QStringList m_availableNetworks;
    QStringList m_availableWallets;
    AddressGetter m_addressGetter;
};

class IWeb3Session : public QObject {
    Q_OBJECT
public:
    explicit IWeb3Session(QObject* parent = nullptr) : QObject(parent) {}
    ~IWeb3Session() override;

    virtual QString sessionId() const = 0;
    virtual QString protocolId() const = 0;
    // Borrowed; the protocol outlives its sessions.
    virtual IWeb3Protocol* ownerProtocol() const = 0;
    virtual QString peerName() const = 0;
    virtual QString peerUrl() const = 0;
    virtual QString peerIcon() const = 0;
    virtual QString peerDescription() const { ZYR_ASSERT_MAIN_THREAD(); return {}; }
    virtual bool isActive() const = 0;
    virtual QDateTime connectedAt() const = 0;
    // Invalid when the session does not expire.
    virtual QDateTime expiresAt() const { ZYR_ASSERT_MAIN_THREAD(); return {}; }
    virtual bool isExpired() const;
    virtual QStringList connectedChains() const { ZYR_ASSERT_MAIN_THREAD(); return {}; }
    virtual QStringList connectedAccounts() const { ZYR_ASSERT_MAIN_THREAD(); return {}; }
    virtual QStringList connectedWallets() const { ZYR_ASSERT_MAIN_THREAD(); return {}; }
    // Who made the session, for the screens. localProgram(): a program on this computer
    // (the local server saw no mark of a browser), so peerUrl() is only the Origin it named.
    // askerUnknown(): a local session kept from an earlier version, which did not record
    // whether a web page or a program connected; its address is shown as named, not verified.
    virtual bool localProgram() const { ZYR_ASSERT_MAIN_THREAD(); return false; }
    virtual bool askerUnknown() const { ZYR_ASSERT_MAIN_THREAD(); return false; }
    // The session for the screens; every value comes from the virtual getters above.
    virtual QVariantMap toVariantMap() const;

signals:
    void stateChanged();
};

}  // namespace Web3
