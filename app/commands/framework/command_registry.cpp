/*
 * Holds the descriptors in one map keyed by command name, and a second map that leads from an
 * alias to such a name, so a lookup ends after at most one hop. The read and write helpers only
 * build a descriptor and pass it through the common registration path, where the null and
 * duplicate tests sit. The listing functions walk the name map, so their results come out sorted
 * by name and aliases do not appear in them.
 */
#include "app/commands/framework/command_registry.h"

#include "app/core/zyr_log_message.h"

namespace CommandExecution {

namespace {
const char kTag[] = "CommandRegistry";
}

CommandRegistry& CommandRegistry::instance()
{
    static CommandRegistry registry;
    return registry;
}

void CommandRegistry::registerCommand(std::unique_ptr<ICommandDescriptor> descriptor)
{
    if (!descriptor) {
        ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "Attempted to register null descriptor";
        return;
    }
    // Copied out first, because the name is still needed as the map key when the descriptor is
    // moved away at the end.
    const std::string name = descriptor->commandName();
    if (m_commands.count(name)) {
        ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "Command already registered:" << name;
        return;
    }
    ZyrLogMessage(ZYR_LOG_INFO, kTag) << "Registering command:" << name << "type:"
                                      << (descriptor->type() == CommandType::Write ? "Write" : "Read")
                                      << "category:" << descriptor->category();
    // For aliases the last registration wins, unlike for names: if A and then B list the alias
    // "x", "x" leads to B.
    for (const auto& alias : descriptor->aliases())
        if (!alias.empty())
            m_aliases[alias] = name;
    // Must stay the last step, since the descriptor pointer is null after the move.
    m_commands.emplace(name, std::move(descriptor));
}

void CommandRegistry::registerReadCommand(const std::string& name, const std::string& category,
                                          const std::string& description)
{
    registerCommand(std::make_unique<CommandDescriptor>(name, CommandType::Read, category, ApprovalRequirement::None,
                                                        description, std::vector<std::string>(), true, true, false));
}

void CommandRegistry::registerWriteCommand(const std::string& name, const std::string& category,
                                           const std::string& description, bool usesTransactionQueue)
{
    registerCommand(std::make_unique<CommandDescriptor>(name, CommandType::Write, category,
                                                        ApprovalRequirement::Default, description,
                                                        std::vector<std::string>(), usesTransactionQueue, true, false));
}

const ICommandDescriptor* CommandRegistry::findCommand(const std::string& nameOrAlias) const
{
    // Names are tried before aliases, so an alias spelled like a registered name never hides that
    // command.
    auto it = m_commands.find(nameOrAlias);
    if (it != m_commands.end())
        return it->second.get();
    auto alias = m_aliases.find(nameOrAlias);
    if (alias == m_aliases.end())
        return nullptr;
    it = m_commands.find(alias->second);
    return it != m_commands.end() ? it->second.get() : nullptr;
}

std::string CommandRegistry::resolveAlias(const std::string& alias) const
{
    // Looks at aliases only: a command's own name gives an empty string unless it is also an
    // alias.
    auto it = m_aliases.find(alias);
    return it != m_aliases.end() ? it->second : std::string();
}

std::vector<const ICommandDescriptor*> CommandRegistry::getCommandsByCategory(const std::string& category) const
{
    std::vector<const ICommandDescriptor*> found;
    for (const auto& entry : m_commands)
        if (entry.second->category() == category)
            found.push_back(entry.second.get());
    return found;
}

std::vector<const ICommandDescriptor*> CommandRegistry::getCommandsByType(CommandType type) const
{
    std::vector<const ICommandDescriptor*> found;
    for (const auto& entry : m_commands)
        if (entry.second->type() == type)
            found.push_back(entry.second.get());
    return found;
}

std::vector<std::string> CommandRegistry::getAllCommandNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : m_commands)
        names.push_back(entry.first);
    return names;
}

}  // namespace CommandExecution
