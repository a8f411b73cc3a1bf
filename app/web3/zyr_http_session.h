// One dApp connected to the local HTTP protocol, known by its session token.
//
// Beside the common session answers it keeps what the HTTP protocol needs: the dApp
// certificate's key hash (a session with one is persistent), an optional allow-list of
// methods, a lifetime in days with a sliding expiry, whether a program on this computer
// (not a web page) connected, and the JSON record in which persistent sessions are stored.
// Invariant: a lifetime of 0 goes with an invalid expiry unless a stored expiry was loaded.
// The session id is a secret (the dApp's bearer token): it is never logged. Main thread
// only.
#pragma once

#include "app/web3/zyr_web3_protocol.h"
#include "app/core/zyr_thread_checks.h"

#include <functional>

namespace Web3 {

class HttpSession : public IWeb3Session {
    Q_OBJECT
public:
    // Name and aliases of the method known by `nameOrAlias`, the name first; empty when no
    // method has that name or alias. The method catalogue installs it; until then only
    // exact list entries match. Returns the lookup it replaces.
    using MethodNamesLookup = std::function<QStringList(const QString& nameOrAlias)>;
    static MethodNamesLookup setMethodNamesLookup(MethodNamesLookup lookup);
    // The clock behind creation, expiry and touch; tests replace it (null restores it).
    using NowFunction = QDateTime (*)();
    static void setNowFunction(NowFunction now);

    // The protocol becomes the parent; it is not owned.
    HttpSession(IWeb3Protocol* protocol, const QString& clientId);

    QString sessionId() const override { ZYR_ASSERT_MAIN_THREAD(); return m_sessionId; }
    QString protocolId() const override { ZYR_ASSERT_MAIN_THREAD(); return QStringLiteral("http"); }
    IWeb3Protocol* ownerProtocol() const override { ZYR_ASSERT_MAIN_THREAD(); return m_protocol; }
    QString peerName() const override;
    QString peerUrl() const override { ZYR_ASSERT_MAIN_THREAD(); return m_peerUrl; }
    QString peerIcon() const override { ZYR_ASSERT_MAIN_THREAD(); return {}; }
    bool isActive() const override { ZYR_ASSERT_MAIN_THREAD(); return m_active; }
    QDateTime connectedAt() const override { ZYR_ASSERT_MAIN_THREAD(); return m_connectedAt; }
    QDateTime expiresAt() const override { ZYR_ASSERT_MAIN_THREAD(); return m_expiresAt; }
    bool isExpired() const override;
    QStringList connectedWallets() const override { ZYR_ASSERT_MAIN_THREAD(); return m_connectedWallets; }
    bool localProgram() const override { ZYR_ASSERT_MAIN_THREAD(); return m_asker == Asker::LocalProgram; }
    bool askerUnknown() const override { ZYR_ASSERT_MAIN_THREAD(); return m_asker == Asker::Unknown; }

    void setPeerName(const QString& name) { ZYR_ASSERT_MAIN_THREAD(); m_peerName = name; }
    void setPeerUrl(const QString& url) { ZYR_ASSERT_MAIN_THREAD(); m_peerUrl = url; }
    void setConnectedWallets(const QStringList& wallets) { ZYR_ASSERT_MAIN_THREAD(); m_connectedWallets = wallets; }
    void setPKeyHashCert(const QString& hash) { ZYR_ASSERT_MAIN_THREAD(); m_pKeyHashCert = hash; }
    void setAllowedMethods(const QStringList& methods) { ZYR_ASSERT_MAIN_THREAD(); m_allowedMethods = methods; }
    // Made from a program on this computer's Connect (true) or a web page's (false).
    void setLocalProgram(bool local)
    {
        ZYR_ASSERT_MAIN_THREAD();
        m_asker = local ? Asker::LocalProgram : Asker::WebPage;
    }
    QString pKeyHashCert() const { ZYR_ASSERT_MAIN_THREAD(); return m_pKeyHashCert; }
    QStringList allowedMethods() const { ZYR_ASSERT_MAIN_THREAD(); return m_allowedMethods; }
    int lifetimeDays() const { ZYR_ASSERT_MAIN_THREAD(); return m_lifetimeDays; }

    // Negative counts as 0; the expiry counts from connectedAt(), not from now.
    void setLifetimeDays(int days);
    // Slides the expiry to now + lifetime; nothing for a lifetime of 0.
    void touch();
    // Empty allow-list: everything; otherwise the method itself or, through the method
    // catalogue, its name or any of its aliases must be listed.
    bool isMethodAllowed(const QString& method) const;

    QJsonObject toJson() const;
    // False (nothing changed) without "clientId"; false when it is empty (fields filled).
    bool fromJson(const QJsonObject& json);
    // A new session (child of `protocol`, returned borrowed from it), or null.
    static HttpSession* createFromJson(IWeb3Protocol* protocol, const QJsonObject& json);

private:
    // Unknown: a stored record without "localProgram" (written by an earlier version); it
    // stays without it when written again.
    enum class Asker { WebPage, LocalProgram, Unknown };

    IWeb3Protocol* m_protocol;
    QString m_sessionId;
    QString m_peerName;
    QString m_peerUrl;
    QStringList m_connectedWallets;
    QString m_pKeyHashCert;
    QStringList m_allowedMethods;
    int m_lifetimeDays = 0;
    bool m_active = true;
    Asker m_asker = Asker::WebPage;
    QDateTime m_connectedAt;
    QDateTime m_expiresAt;
};

}  // namespace Web3
