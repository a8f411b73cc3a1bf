// A protocol that answers nothing: the owner a session needs in tests and fuzzing.
#pragma once

#include "app/web3/zyr_web3_protocol.h"

namespace Web3Test {

// A protocol that overrides only what the interface leaves pure.
class StubProtocol : public Web3::IWeb3Protocol {
public:
    // The config is set in the body because m_config belongs to the base class, and an initializer
    // list can only name a class's own members.
    explicit StubProtocol(const QVariantMap& config = {}, QObject* parent = nullptr) : Web3::IWeb3Protocol(parent)
    {
        m_config = config;
    }
    QString protocolId() const override { return QStringLiteral("stub"); }
    QString protocolName() const override { return QStringLiteral("Stub"); }
    // start() and stop() only flip the flag, so a test can also set `running` directly with the
    // same effect.
    void start() override { running = true; }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }
    void sendResponse(const QString&, const QString&, const QJsonValue&) override {}
    void sendError(const QString&, const QString&, int, const QString&) override {}
    // Hands out whatever the test put in `sessions`; the stub never deletes these pointers, so the
    // test keeps them alive. findSession() does not look here and returns null even for a listed
    // session.
    QList<Web3::IWeb3Session*> activeSessions() const override { return sessions; }
    Web3::IWeb3Session* findSession(const QString&) const override { return nullptr; }
    void disconnectSession(const QString&) override {}
    Web3::IWeb3Session* anonymousSession() override { return nullptr; }
    QVariantList pendingProposals() const override { return {}; }
    void approveProposal(const QString&, const QVariantMap&) override {}
    void rejectProposal(const QString&, const QString&) override {}
    // Not an override: it lets a test call the inherited m_addressGetter, and gives an empty
    // string while none is set.
    QString addressOf(const QString& wallet, const QString& network) const
    {
        return m_addressGetter ? m_addressGetter(wallet, network) : QString();
    }

    bool running = false;
    QList<Web3::IWeb3Session*> sessions;
};

}  // namespace Web3Test
