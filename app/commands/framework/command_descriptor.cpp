/*
 * Builds a command descriptor from its ten facts. The strings and the alias list arrive by value
 * and are moved into place. Flags are stored as given, so a read command built with the queue flag
 * set keeps it, yet usesTransactionQueue() answers false.
 */
#include "app/commands/framework/command_descriptor.h"

#include <utility>

namespace CommandExecution {

CommandDescriptor::CommandDescriptor(std::string name, CommandType type, std::string category,
                                     ApprovalRequirement approval, std::string description,
                                     std::vector<std::string> aliases, bool usesTransactionQueue,
                                     bool requiresEnrichment, bool skipResourceExistsCheck, bool changesState)
    : m_name(std::move(name)),
      m_type(type),
      m_category(std::move(category)),
      m_approval(approval),
      m_description(std::move(description)),
      m_aliases(std::move(aliases)),
      m_usesQueue(usesTransactionQueue),
      m_requiresEnrichment(requiresEnrichment),
      m_skipResourceCheck(skipResourceExistsCheck),
      m_changesState(changesState)
{
}

}  // namespace CommandExecution
