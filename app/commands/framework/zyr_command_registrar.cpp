// The families' tables, entered in the command registry and the worker factory; see
// zyr_command_registrar.h.
#include "app/commands/framework/zyr_command_registrar.h"

#include "app/commands/framework/command_registry.h"

#include <memory>
#include <set>

using namespace CommandExecution;

namespace {

// The names the families' tables brought, in the order they came, each once.
std::vector<std::string>& tableNames()
{
    // Order lives in this vector and uniqueness in the set below; registerTable writes both
    // together, and they must stay in step.
    static std::vector<std::string> names;
    return names;
}
std::set<std::string>& tableNameSet()
{
    static std::set<std::string> names;
    return names;
}

}  // namespace

namespace CommandExecution {

// Does not touch the table names, so a command entered here is absent from catalogueCommands()
// unless a table also brings it.
void registerCommandEntry(const std::string& name, ZyrWorkerFactory::Creator creator, CommandType type,
                          const std::string& category, ApprovalRequirement approval, const std::string& description,
                          bool usesTransactionQueue, bool skipResourceExistsCheck, bool changesState)
{
    // Without a creator the factory is left alone, yet the descriptor is still entered below.
    if (creator)
        ZyrWorkerFactory::instance().registerWorker(name, std::move(creator));
    CommandRegistry::instance().registerCommand(
        std::make_unique<CommandDescriptor>(name, type, category, approval, description, std::vector<std::string>(),
                                            usesTransactionQueue, true, skipResourceExistsCheck, changesState));
}

}  // namespace CommandExecution

// The factory call comes before the duplicate test on purpose: a row seen again still renews its
// creator, then skips the name list and the descriptor.
void ZyrCommandRegistrar::registerTable(ZyrWorkerFactory& factory, std::span<const CommandRow> rows)
{
    for (const CommandRow& row : rows) {
        factory.registerWorker(row.name, row.make);
        if (!tableNameSet().insert(row.name).second)
            continue;  // the family's table was handed in before
        tableNames().emplace_back(row.name);
        // A descriptor entered earlier, for instance through registerCommandEntry, is kept; the
        // name has still joined the catalogue above.
        if (CommandRegistry::instance().findCommand(row.name))
            continue;
        // Everything but Read becomes a Write descriptor, while only DirectWrite clears the
        // transaction queue flag. So Read gives Read with the flag set, and DirectWrite gives
        // Write with it cleared.
        const bool isRead = row.kind == CommandKind::Read;
        CommandRegistry::instance().registerCommand(std::make_unique<CommandDescriptor>(
            row.name, isRead ? CommandType::Read : CommandType::Write, row.category, row.approval, std::string(),
            std::vector<std::string>(), row.kind != CommandKind::DirectWrite, true,
            (row.flags & kSkipResourceCheck) != 0, (row.flags & kChangesState) != 0));
    }
}

std::vector<std::string> ZyrCommandRegistrar::catalogueCommands() { return tableNames(); }
