// ZyrAbstractCommand: the base of every command the framework runs. One object serves one
// execution on one worker thread: the task runner makes it through the worker factory, sets
// its session and operation context, calls executeCommand and destroys it. Only the stop flag
// is touched from another thread (it is atomic and only ever goes from false to true).
#pragma once

#include "app/commands/framework/operation_context.h"
#include "app/json/json_value.h"
#include "app/requests/zyr_fee_lookup.h"

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace CommandExecution {
class IExecutionSession;
}

class ZyrAbstractCommand {
public:
    // The error report made of a node reply.
    struct NodeErrorInfo {
        bool hasErrors = false;
        std::string errorMessage;
        ZyrJsonArray errors;  // each object holds at least "message"
    };

    // The fee data of a network that checkFeeInfo completes a transaction with, and the
    // lookup that reads it (see zyr_fee_lookup.h).
    using FeeInfo = ZyrFeeSummary;
    using FeeLookup = ZyrFeeLookup;
    // Installed once at start-up, before commands run.
    static void setFeeLookup(FeeLookup lookup);

    explicit ZyrAbstractCommand(const std::string& name);
    virtual ~ZyrAbstractCommand();
    ZyrAbstractCommand(const ZyrAbstractCommand&) = delete;
    ZyrAbstractCommand& operator=(const ZyrAbstractCommand&) = delete;

    // Every command calls the base first: it logs the start and returns null.
    virtual ZyrJsonValue executeCommand(const ZyrJsonObject& params);
    // Sets the stop flag; long commands test it while they work.
    virtual void forceStopAllOperations();
    virtual void initRegularRequestController();

    const std::string& commandName() const { return m_commandName; }
    bool stopRequested() const { return m_stopRequested.load(); }
    // Borrowed; the session must outlive the execution.
    void setSession(CommandExecution::IExecutionSession* session) { m_session = session; }
    CommandExecution::IExecutionSession* session() const { return m_session; }
    void setOperationContext(const CommandExecution::OperationContext& context) { m_operationContext = context; }
    const CommandExecution::OperationContext& operationContext() const { return m_operationContext; }

    // The word after the first word equal to `key`; empty when absent or last.
    std::string getParamsByKey(const std::string& key, const std::vector<std::string>& words) const;
    static NodeErrorInfo collectNodeErrors(const ZyrJsonObject& reply);
    // Completes "fee", "fee_net", "fee_net_addr" and "token_native"; empty on success, else
    // the reason the transaction cannot go on.
    static std::string checkFeeInfo(ZyrJsonObject& params);

protected:
    std::string m_commandName;
    std::atomic<bool> m_stopRequested{false};
    CommandExecution::IExecutionSession* m_session = nullptr;
    CommandExecution::OperationContext m_operationContext;
};
