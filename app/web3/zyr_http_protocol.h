// The local HTTP protocol ("http"): dApps on this machine call the wallet over the local
// TCP server. It parses and gates each request, turns "Connect" into a proposal the user
// decides, issues session tokens, forwards method calls to the module as requestReceived
// and writes the module's answers back; persistent sessions (those of a dApp certificate)
// are kept in the settings with their tokens protected.
//
// Safety rules kept here, because any local program can reach the port:
// - a token is 32 bytes of the system random source ("0x" + 64 upper-case hex), compared
//   in constant time, and accepted only from the origin it was issued to;
// - tokens are never logged (a short fingerprint stands for them) and never stored in
//   clear: stored ones go through ZyrWeb3SecretBox; clear ones stored by older versions
//   still load and are rewritten protected; a stored token without its session record,
//   or a value that does not open, is dropped and reported;
// - a live persistent session is handed out again on Connect only when the Connect is
//   proved to come from its certificate (the connect-signature check); otherwise the user
//   decides a new proposal;
// - dApp parameters beginning with "_" are dropped: those keys belong to the protocol;
// - a Connect from the opaque origin "null" is refused (every file page and sandboxed
//   frame shares it), and so is one whose parameters exceed kMaxConnectTextBytes; the
//   name, URL and description a dApp gives are cut (256, 256 and 1,024 characters);
// - a Connect from a web page that sent no Origin (see HttpRequest::fromWebPage), and one
//   the browser sends as a navigation (a link, a bookmark, a typed address), is refused;
// - one pending proposal per page origin and one for all programs on this machine (requests
//   without a browser's marks, whatever Origin they name), at most kZyrWeb3QueueShare per
//   site (zyrWeb3SiteKey) or for the local programs, at most kMaxPendingProposals in all: a
//   newcomer that finds them full takes the place of the oldest request of the site with the
//   most waiting when its own site has fewer (see zyrWeb3QueueVerdict; the one that gives way
//   is answered with its reason), else it is refused; at most kMaxCallsInFlight unanswered
//   calls per client (a session, a page's site without one, or the local programs
//   together; pings hold nothing), and at most kMaxSessionlessCallsInFlight for all clients
//   without a session together (made-up Origins name as many sites as they like, and held
//   calls keep the server's connections); the excess is answered with an error at once;
//   a dApp that closes its connection withdraws its pending proposal, and stopping
//   withdraws them all (proposalWithdrawn, so no queue above keeps a stale one);
// - one server per protocol: start() while the server still retries does not make a
//   second one, stop() releases it, and the running state follows a later success.
// No reply carries credentials headers, every reply says "Cache-Control: no-store" (see
// ZyrWebServerController) and tokens are never cookies. Main thread only,
// except the block list, which has its own lock.
#pragma once

#include "app/web3/zyr_http_request.h"
#include "app/core/zyr_thread_checks.h"
#include "app/web3/zyr_web3_protocol.h"
#include "app/web3/zyr_web_server_controller.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QSet>

#include <functional>

namespace Web3 {

class HttpSession;

struct ConnectionProposal {
    QString id;
    QString origin;
    QString name;
    QString url;
    QString description;
    QStringList icons;
    QString pKeyHashCert;
    QStringList methods;
    int lifetimeDays = 0;
    int socketId = -1;
    QDateTime timestamp;
    QString client;  // whose one waiting request it is: "local", or "origin:" and the origin
    QString share;  // the queue share it counts under: "local", or "site:" and the site key
    bool localProgram = false;
    quint64 arrival = 0;  // the order requests came in
};

class HttpProtocol : public IWeb3Protocol {
    Q_OBJECT
public:
    struct PendingLegacyResponse {
        int socketId = -1;
        // The client whose share of held calls it takes ("session:<token>", "local" or
        // "origin:<origin>"); empty for a call that holds nothing.
        QString client;
        QString origin;  // the origin the call came from, for the word when it goes away
    };
    static constexpr int kMaxPendingProposals = 16;
    static constexpr int kMaxCallsInFlight = 32;
    // Held calls of every client without a session together: below the web server's 256
    // connections, so sessions and pings still get one.
    static constexpr int kMaxSessionlessCallsInFlight = 128;
    // A Connect whose parameters take more than this (as compact JSON) is refused.
    static constexpr qsizetype kMaxConnectTextBytes = 64 * 1024;
    static const QByteArray kTokenPurpose;

    // Tells the settings layer how the Web3 values of the settings file read (the session
    // tokens and records, the WalletConnect session): a sealed value reads when it opens. The
    // shell calls it once, before the settings file is first used. Main thread only.
    static void registerStoredValueChecks();

    // Whether a Connect carrying this certificate key hash proves, by its signature, that
    // it comes from that certificate. Without a check installed nothing is proved.
    using ConnectSignatureCheck = std::function<bool(const HttpRequest& request, const QString& pKeyHashCert)>;

    explicit HttpProtocol(QObject* parent = nullptr);
    // Keys read: "port" (int), "blockList" (";"-separated), "disabledCommands" (list).
    HttpProtocol(const QVariantMap& config, QObject* parent = nullptr);
    ~HttpProtocol() override;

    QString protocolId() const override { ZYR_ASSERT_MAIN_THREAD(); return QStringLiteral("http"); }
    QString protocolName() const override { ZYR_ASSERT_MAIN_THREAD(); return QStringLiteral("HTTP API"); }
    void start() override;
    void stop() override;
    bool isRunning() const override { ZYR_ASSERT_MAIN_THREAD(); return m_running; }
    bool hasRelayConnection() const override { ZYR_ASSERT_MAIN_THREAD(); return false; }
    bool supportsMultipleSessions() const override { ZYR_ASSERT_MAIN_THREAD(); return true; }
    bool canInitiatePairing() const override { ZYR_ASSERT_MAIN_THREAD(); return false; }

    void sendResponse(const QString& sessionId, const QString& requestId, const QJsonValue& result) override;
    void sendError(const QString& sessionId, const QString& requestId, int code, const QString& message) override;
    QList<IWeb3Session*> activeSessions() const override;
    IWeb3Session* findSession(const QString& sessionId) const override;
    void disconnectSession(const QString& sessionId) override;
    IWeb3Session* anonymousSession() override;
    QVariantList pendingProposals() const override;
    void approveProposal(const QString& proposalId, const QVariantMap& approval) override;
    void rejectProposal(const QString& proposalId, const QString& reason) override;

    void setBlockList(const QStringList& list);
    void setBlockListString(const QString& text);
    bool isBlocked(const QString& origin) const;
    void setDisabledCommands(const QSet<QString>& commands);
    bool isCommandDisabled(const QString& method) const { ZYR_ASSERT_MAIN_THREAD(); return m_disabledCommands.contains(method); }
    void setConnectSignatureCheck(ConnectSignatureCheck check) { ZYR_ASSERT_MAIN_THREAD(); m_connectSignatureCheck = std::move(check); }
    // Bounds of the server made by the next start(); the port comes from the configuration.
    void setServerLimits(const ZyrWebServerController::Limits& limits) { ZYR_ASSERT_MAIN_THREAD(); m_serverLimits = limits; }

    // Never fails: what cannot be read stays empty.
    HttpRequest parseHttpRequest(const QString& request, int socketId) const;
    void handleHttpRequest(const QString& request, int socketId);
    static QString generateSessionToken();
    bool isValidSessionToken(const QString& token) const { ZYR_ASSERT_MAIN_THREAD(); return !matchToken(token).isEmpty(); }
    void cleanupExpiredSessions();
    void saveSessions();
    void loadSessions();

    int port() const { ZYR_ASSERT_MAIN_THREAD(); return m_port; }
    // The server while started (also while it retries), else null; borrowed.
    ZyrWebServerController* server() const { ZYR_ASSERT_MAIN_THREAD(); return m_tcpServer; }
    int pendingResponseCount() const { ZYR_ASSERT_MAIN_THREAD(); return static_cast<int>(m_pendingResponses.size()); }

public slots:
    void respondToConnect(bool accept, int socketId);

private slots:
    void onTcpClientRequest(QString request, int socketId);
    void onTcpServerError(QString errorMessage);
    void onTcpServerStarted();
    void onTcpClientGone(int socketId);

private:
    void handleConnectCommand(const HttpRequest& request);
    void handleMethodCommand(const HttpRequest& request);
    // The stored token equal to `token` (constant-time), or empty.
    QString matchToken(const QString& token) const;
    QJsonObject connectReplyData(const HttpSession* session) const;
    void removeSession(const QString& token);
    void sendHttpResponse(int socketId, const QString& status, const QJsonValue& data, const QString& errorMsg);
    void sendHttpSuccess(int socketId, const QJsonValue& data) { sendHttpResponse(socketId, "ok", data, {}); }
    void sendHttpError(int socketId, const QString& message) { sendHttpResponse(socketId, "bad", {}, message); }
    // The client a request without a session is: "local" for the programs on this machine,
    // else "origin:" and the page's origin (scheme and host in lower case, a host's trailing
    // dots folded).
    static QString connectClient(const HttpRequest& request);
    // Whose share of held calls a call without a session takes: "local", or "site:" and the
    // page's site (zyrWeb3SiteKey).
    static QString callClient(const HttpRequest& request);
    bool takePendingResponse(const QString& requestId, PendingLegacyResponse* out);
    void releaseCall(const QString& client);

    QPointer<ZyrWebServerController> m_tcpServer;
    ZyrWebServerController::Limits m_serverLimits;
    int m_port = 8045;
    bool m_running = false;
    QMap<QString, HttpSession*> m_sessions;
    QSet<QString> m_validTokens;
    HttpSession* m_anonymousSession = nullptr;
    QMap<QString, ConnectionProposal> m_pendingProposals;
    QStringList m_blockList;
    mutable QMutex m_blockListMutex;
    QSet<QString> m_disabledCommands;
    QMap<QString, PendingLegacyResponse> m_pendingResponses;
    QHash<QString, int> m_callsInFlight;  // by client, as PendingLegacyResponse names it
    int m_sessionlessInFlight = 0;        // the held calls of clients other than sessions
    quint64 m_arrivals = 0;
    QStringList m_publicMethods;
    ConnectSignatureCheck m_connectSignatureCheck;
};

}  // namespace Web3
