// Stand-ins around the Web3 module: a session, a protocol that records what the module asks
// of it, and the wallet data.
#pragma once

#include "app/web3/zyr_web3_protocol.h"
#include "app/web3/zyr_web3_wallet_source.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>

#include <memory>
#include <vector>

namespace Web3Test {

using Web3::IWeb3Protocol;
using Web3::IWeb3Session;

// Answers IWeb3Session from values fixed at construction, plus three public fields a test may
// change later. The owner is a plain pointer, so the protocol has to outlive the session; with a
// null owner protocolId() gives an empty string, which lets a test build a session that belongs to
// nobody.
class FakeSession : public IWeb3Session {
public:
    FakeSession(QString id, IWeb3Protocol* owner, QString name, QString url)
        : m_id(std::move(id)), m_owner(owner), m_name(std::move(name)), m_url(std::move(url))
    {
    }
    QString sessionId() const override { return m_id; }
    QString protocolId() const override { return m_owner ? m_owner->protocolId() : QString(); }
    IWeb3Protocol* ownerProtocol() const override { return m_owner; }
    QString peerName() const override { return m_name; }
    QString peerUrl() const override { return m_url; }
    QString peerIcon() const override { return {}; }
    bool isActive() const override { return true; }
    QDateTime connectedAt() const override { return QDateTime::fromSecsSinceEpoch(1700000000); }
    QDateTime expiresAt() const override { return expiry; }
    bool localProgram() const override { return local; }
    bool askerUnknown() const override { return unknown; }
    // Left alone this is an invalid QDateTime, so expiresAt() gives no usable date until a test
    // sets one.
    QDateTime expiry;
    bool local = false;    // made from a program on this computer's Connect
    bool unknown = false;  // kept by an earlier version that did not tell

private:
    QString m_id;
    IWeb3Protocol* m_owner;
    QString m_name;
    QString m_url;
};

// Records every call the module makes.
class RecordingProtocol : public IWeb3Protocol {
public:
    RecordingProtocol(QString id, QObject* parent) : IWeb3Protocol(parent), m_id(std::move(id)) {}
    QString protocolId() const override { return m_id; }
    QString protocolName() const override { return m_id; }
    // Starting and stopping flip `running` without emitting statusChanged; a test that needs the
    // module to notice emits it by hand.
    void start() override { calls << "start"; running = true; }
    void stop() override { calls << "stop"; running = false; }
    bool isRunning() const override { return running; }
    void sendResponse(const QString& s, const QString& r, const QJsonValue& v) override
    {
        // Just a "pong" key is told apart. A value that is no object turns into an empty one and
        // is logged with "?".
        calls << QStringLiteral("response %1 %2 %3").arg(s, r, v.toObject().contains("pong") ? "pong" : "?");
    }
    void sendError(const QString& s, const QString& r, int code, const QString& m) override
    {
        calls << QStringLiteral("error %1 %2 %3 %4").arg(s, r).arg(code).arg(m);
    }
    QList<IWeb3Session*> activeSessions() const override
    {
        QList<IWeb3Session*> out;
        for (const auto& s : sessions)
            out << s.get();
        return out;
    }
    IWeb3Session* findSession(const QString& id) const override
    {
        // addSession() takes duplicate ids as they come; the earliest session with the id wins
        // here.
        for (const auto& s : sessions)
            if (s->sessionId() == id)
                return s.get();
        return nullptr;
    }
    void disconnectSession(const QString& id) override
    {
        // Logged before the lookup, so a call for an unknown id is recorded although
        // closeSession() then emits nothing.
        calls << "disconnect " + id;
        closeSession(id);
    }
    IWeb3Session* anonymousSession() override { return nullptr; }
    QVariantList pendingProposals() const override { return {}; }
    void approveProposal(const QString& id, const QVariantMap& p) override
    {
        // Keys alone are kept, in the map's sorted order. An empty map leaves a trailing blank, as
        // in "approve w2 ".
        calls << QStringLiteral("approve %1 %2").arg(id, p.keys().join(','));
        // Emitted before this call returns, so a listener can tie the error to the approval in
        // progress.
        if (!approveError.isEmpty())
            emit error(approveError);
    }
    void rejectProposal(const QString& id, const QString& reason) override { calls << "reject " + id + " " + reason; }
    bool canInitiatePairing() const override { return m_id == "walletconnect"; }
    bool initiatePairing(const QString& uri) override { return uri.startsWith("wc:ok"); }

    // The returned pointer is borrowed: closeSession() destroys the session behind it.
    FakeSession* addSession(const QString& id, const QString& name, const QString& url, bool local = false,
                            bool unknown = false)
    {
        sessions.push_back(std::make_unique<FakeSession>(id, this, name, url));
        // Both flags are set before the signal, so its listeners see them.
        sessions.back()->local = local;
        sessions.back()->unknown = unknown;
        emit sessionEstablished(sessions.back().get());
        return sessions.back().get();
    }
    void closeSession(const QString& id)
    {
        for (auto it = sessions.begin(); it != sessions.end(); ++it) {
            if ((*it)->sessionId() == id) {
                // Erased before the signal: a listener that asks for the sessions no longer finds
                // this one. The iterator is invalid from here on, hence the return.
                sessions.erase(it);
                emit sessionClosed(id, "Disconnected");
                return;
            }
        }
    }
    QString addressOf(const QString& w, const QString& n) const { return m_addressGetter(w, n); }

    QStringList calls;
    // Emitted as `error` by every approval when set, as a protocol that cannot approve does.
    QString approveError;
    bool running = false;
    // Held by unique_ptr so that session addresses stay the same when the vector grows.
    std::vector<std::unique_ptr<FakeSession>> sessions;

private:
    QString m_id;
};

class FakeWallets : public Web3::Web3WalletSource {
public:
    QStringList walletNames() const override { return wallets.keys(); }
    QStringList networkNames() const override { return networks; }
    QString walletAddress(const QString& w, const QString& n) const override
    {
        // A missing wallet or network yields an empty string, and names are matched by case.
        return wallets.value(w).value(n);
    }
    bool allWalletsUpdateRunning() const override { return updating; }
    // A start is counted even while an update runs, which exposes a caller that starts twice.
    void updateAllWallets() override { updating = true; ++starts; }
    void stopAllWalletsUpdate() override { updating = false; ++stops; }

    QMap<QString, QMap<QString, QString>> wallets{{"alpha", {{"Dunmoor", "addr-alpha-dunmoor"}}}, {"beta", {}}};
    QStringList networks{"Dunmoor", "Riftvale"};
    bool updating = false;
    int starts = 0;
    int stops = 0;
};

}  // namespace Web3Test
