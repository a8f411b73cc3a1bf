// The process-wide registry of command descriptors, found by name or by alias (one level).
// Filled once at start-up on the main thread and only read afterwards, so it has no lock.
// The registry owns its descriptors; callers get borrowed pointers valid for the process.
#pragma once

#include "app/commands/framework/command_descriptor.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CommandExecution {

class CommandRegistry {
public:
    static CommandRegistry& instance();

    // Refuses null and an already registered name (the first registration stays).
    void registerCommand(std::unique_ptr<ICommandDescriptor> descriptor);
    void registerReadCommand(const std::string& name, const std::string& category, const std::string& description);
    void registerWriteCommand(const std::string& name, const std::string& category, const std::string& description,
                              bool usesTransactionQueue);

    // Borrowed; null when neither a name nor an alias of a registered command.
    const ICommandDescriptor* findCommand(const std::string& nameOrAlias) const;
    bool isRegistered(const std::string& nameOrAlias) const { return findCommand(nameOrAlias) != nullptr; }
    // The target of an alias, or empty.
    std::string resolveAlias(const std::string& alias) const;
    std::vector<const ICommandDescriptor*> getCommandsByCategory(const std::string& category) const;
    std::vector<const ICommandDescriptor*> getCommandsByType(CommandType type) const;
    std::vector<std::string> getAllCommandNames() const;

private:
    std::map<std::string, std::unique_ptr<ICommandDescriptor>> m_commands;
    std::map<std::string, std::string> m_aliases;
};

}  // namespace CommandExecution
