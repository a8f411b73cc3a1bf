// The command framework's execution session of one dApp connection: it answers the
// framework's questions (state, allowed networks and wallets, context for the router's
// signature check) live from the bound Web3 session. The dispatcher owns it and deletes it
// when the Web3 session object is destroyed; it never owns the Web3 session. Main thread.
#pragma once

#include "app/commands/framework/execution_session.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace Web3 {

class IWeb3Session;

class Web3ExecutionSession : public CommandExecution::ExecutionSessionBase {
public:
    explicit Web3ExecutionSession(IWeb3Session* web3Session);

    // The id the command framework knows the session by: the Web3 session's own id, except
    // for an HTTP session, whose id is a secret token and is replaced by a digest of it.
    static std::string executionIdFor(const IWeb3Session* web3Session);
    ~Web3ExecutionSession() override;

    CommandExecution::SessionSource source() const override { return CommandExecution::SessionSource::Web3; }
    std::string protocolId() const override;
    std::string displayName() const override;
    CommandExecution::SessionState state() const override;
    ZyrJsonObject peerMetadata() const override;
    std::vector<std::string> allowedNetworks() const override;
    std::vector<std::string> allowedWallets() const override;
    ZyrJsonObject executionContext() const override;

    IWeb3Session* web3Session() const { return m_web3Session; }
    // Forgets the Web3 session as it goes away; the session then reads as Terminated.
    void detach();

    void setupFromWeb3Session();
    void syncFromWeb3Session() { setupFromWeb3Session(); }
    void onWeb3StateChanged();
    // The network of every "namespace:network[:...]" chain id, once each, in order.
    std::vector<std::string> extractNetworksFromChains(const QStringList& chains) const;

    // Called by the owner when the state changes (none is installed by default).
    std::function<void(CommandExecution::SessionState)> stateChangeCallback;

private:
    IWeb3Session* m_web3Session;
    QMetaObject::Connection m_stateConnection;
};

}  // namespace Web3
