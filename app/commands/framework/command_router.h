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
// (at most kSignatureWindow seconds from now on the wall clock) and "nonce" a text never used
// before for that certificate: the used ones are kept in their own file, written before the
// call runs, so a clock set back or a restart never lets a used signature run again
// (ZyrUsedSignatures). Anything else goes to the user.
//
// Main thread only.
#pragma once

#include "app/commands/framework/app_command_dispatcher.h"
#include "app/core/zyr_thread_checks.h"
#include "app/commands/framework/ports.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ZyrUsedSignatures;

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
    // The file of used signatures: the data folder's "dapp-signatures.json" unless set. Setting
    // it reads the file again, as a start does.
    void setUsedSignaturesPath(const QString& path);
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
    ZyrUsedSignatures& usedSignatures();

    ZyrManagerProvider* m_dataManager = nullptr;
    bool m_initialized = false;
    MethodAliases m_methodAliases;
    std::unique_ptr<ZyrUsedSignatures> m_usedSignatures;
};
