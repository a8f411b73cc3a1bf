// CommandRouter: the bridge between the dispatcher and the operation processors. Initialised
// once with the data manager, it installs itself as the dispatcher's read and write handler
// and gives the dispatcher its network and wallet existence tests. For each accepted request
// it builds the processor, lets it prepare, and executes it at once (auto-approved, or a dApp
// request carrying a valid signature) or hands it to the approval bridge.
//
// A dApp signature replaces the user's approval only for exactly the request that was
// signed, and only once: the signed data is the JSON text of {"method", "params", "nonce",
// "timestamp"}, where "method" is the Web3 method, "params" every parameter the command runs
// with (all but the "_"-prefixed transport keys), "timestamp" the signing time in seconds
// (at most kSignatureWindow seconds from now) and "nonce" a text never seen before for that
// certificate. Anything else goes to the user.
//
// Main thread only.
#pragma once

#include "app/commands/framework/app_command_dispatcher.h"
#include "app/core/zyr_thread_checks.h"
#include "app/commands/framework/ports.h"

#include <QHash>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace CommandExecution {
class IOperationProcessor;
class ICommandDescriptor;
}  // namespace CommandExecution

class CommandRouter {
public:
    static constexpr qint64 kSignatureWindow = 300;

    static CommandRouter* instance();
    // The first call with a data manager takes effect; later ones log "Already initialized";
    // a null one is refused with "DataManager is null". True when this call took effect.
    bool initialize(ZyrManagerProvider* dataManager);
    // Any thread: set once at start-up, before the first command runs; the workers read it.
    ZyrManagerProvider* dataManager() const { return m_dataManager; }
    // Any thread, as dataManager().
    bool isInitialized() const { return m_initialized; }
    // Every outcome reaches the request's callbacks.
    void route(const CommandExecution::CommandRequest& request, const CommandExecution::ICommandDescriptor* descriptor,
               const CommandExecution::QuotaDecision& decision);
    // Whether a request that needs approval may run without it; a true answer uses up the
    // signature's nonce.
    bool isSignatureValid(const CommandExecution::CommandRequest& request);
    // The time source in seconds since the epoch (the system clock unless set).
    void setClock(std::function<qint64()> clock) { ZYR_ASSERT_MAIN_THREAD(); m_clock = std::move(clock); }
    // The Web3 method table's aliases of a method: a session's "allowedMethods" may name one
    // of them instead of the method. Without a table only the method's own name counts. The
    // request's "_web3MethodAliases" is never trusted for this: the caller writes it, outside
    // the signature.
    using MethodAliases = std::function<std::vector<std::string>(const std::string& method)>;
    void setMethodAliases(MethodAliases table) { ZYR_ASSERT_MAIN_THREAD(); m_methodAliases = std::move(table); }

private:
    CommandRouter();
    void executeDirectly(CommandExecution::IOperationProcessor* processor);
    void routeToApproval(CommandExecution::IOperationProcessor* processor);
    void handlePrepareError(CommandExecution::IOperationProcessor* processor,
                            const CommandExecution::CommandRequest& request);
    qint64 now() const;

    ZyrManagerProvider* m_dataManager = nullptr;
    bool m_initialized = false;
    std::function<qint64()> m_clock;
    MethodAliases m_methodAliases;
    QHash<QString, qint64> m_usedNonces;  // certificate hash + nonce -> signing time
};
