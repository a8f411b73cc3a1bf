/*
 * Fills one static table with a row for each exchange command, pairing its catalogue name with a
 * makeCommand instantiation, a command kind, a text label, an approval requirement and flags, then
 * hands the table and the caller's factory to the registrar. The removal is the one queued write
 * and carries the default approval requirement; the other rows are reads that ask for none.
 */
#include "app/commands/xchange/register_xchange_commands.h"

#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/xchange/zyr_xchange_commands.h"

using namespace CommandExecution;

// The table is static, so its rows stay valid after the call returns.
void registerXchangeCommands(ZyrWorkerFactory& factory)
{
    // clang-format off
    static const CommandRow kRows[] = {
        {ZyrCommandName::kGetXchangeOrdersList, makeCommand<ZyrGetXchangeOrdersList>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetXchangeTokenPair, makeCommand<ZyrGetXchangeTokenPair>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetXchangeTokenPriceAverage, makeCommand<ZyrGetXchangeTokenPriceAverage>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetXchangeTokenPriceHistory, makeCommand<ZyrGetXchangeTokenPriceHistory>, CommandKind::Read, "history", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kGetXchangeTxList, makeCommand<ZyrGetXchangeTxList>, CommandKind::Read, "exchange", ApprovalRequirement::None, kNoFlags},
        {ZyrCommandName::kXchangeOrderRemoveTemp, makeCommand<ZyrXchangeOrderRemoveTempCommand>, CommandKind::QueuedWrite, "exchange", ApprovalRequirement::Default, kNoFlags},
    };
    // clang-format on
    ZyrCommandRegistrar::registerTable(factory, kRows);
}
