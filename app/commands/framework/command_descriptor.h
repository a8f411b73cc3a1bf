// Command descriptors: the fixed facts of one command (name, aliases, read or write, approval
// requirement, category, routing flags) that decide how a request for it is checked,
// approved and routed. A descriptor never changes after construction, so it may be read
// from any thread; every accessor returns copies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CommandExecution {

enum class CommandType : int32_t { Read = 0, Write = 1 };

// None: the session's check starts from auto-approval; Default: from approval required;
// Always: approval required whatever the session's quotas say.
enum class ApprovalRequirement : int32_t { None = 0, Default = 1, Always = 2 };

class ICommandDescriptor {
public:
    virtual ~ICommandDescriptor() = default;
    virtual std::string commandName() const = 0;
    virtual std::vector<std::string> aliases() const = 0;
    virtual CommandType type() const = 0;
    virtual ApprovalRequirement approvalRequirement() const = 0;
    virtual std::string category() const = 0;
    virtual std::string description() const = 0;
    virtual bool usesTransactionQueue() const = 0;
    virtual bool requiresEnrichment() const = 0;
    virtual bool skipResourceExistsCheck() const = 0;
    // The name under which the worker factory makes the command object.
    virtual std::string workerClassName() const { return commandName(); }
    // A read that changes node or file state: only the wallet's own UI and internal callers
    // run it without the user's approval.
    virtual bool changesState() const { return false; }
};

class CommandDescriptor : public ICommandDescriptor {
public:
    CommandDescriptor(std::string name, CommandType type, std::string category, ApprovalRequirement approval,
                      std::string description, std::vector<std::string> aliases, bool usesTransactionQueue,
                      bool requiresEnrichment, bool skipResourceExistsCheck, bool changesState = false);

    std::string commandName() const override { return m_name; }
    std::vector<std::string> aliases() const override { return m_aliases; }
    CommandType type() const override { return m_type; }
    ApprovalRequirement approvalRequirement() const override { return m_approval; }
    std::string category() const override { return m_category; }
    std::string description() const override { return m_description; }
    // The queue and enrichment flags only mean something for write commands.
    bool usesTransactionQueue() const override { return m_type == CommandType::Write && m_usesQueue; }
    bool requiresEnrichment() const override { return m_type == CommandType::Write && m_requiresEnrichment; }
    bool skipResourceExistsCheck() const override { return m_skipResourceCheck; }
    bool changesState() const override { return m_changesState; }

private:
    std::string m_name;
    CommandType m_type;
    std::string m_category;
    ApprovalRequirement m_approval;
    std::string m_description;
    std::vector<std::string> m_aliases;
    bool m_usesQueue;
    bool m_requiresEnrichment;
    bool m_skipResourceCheck;
    bool m_changesState;
};

}  // namespace CommandExecution
