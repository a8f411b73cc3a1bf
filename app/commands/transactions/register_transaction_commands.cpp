// Registration of the transaction commands; see register_transaction_commands.h.
#include "app/commands/transactions/register_transaction_commands.h"

#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/transactions/zyr_transaction_commands.h"

using namespace CommandExecution;

// The transfer confirmations live beside the transfer commands. Reading their link symbols
// here pulls their object files, and with them their formatter registrations, into every
// program that registers this family.
extern const int zyr_ui_formatter_link_ZyrTxCreateFormatter;
extern const int zyr_ui_formatter_link_ZyrTxJsonFormatter;

void registerTransactionCommands(ZyrWorkerFactory& factory)
{
    static volatile int s_linkedFormatters =
        zyr_ui_formatter_link_ZyrTxCreateFormatter + zyr_ui_formatter_link_ZyrTxJsonFormatter;
    (void)s_linkedFormatters;
    // clang-format off
    static const CommandRow kRows[] = {
        {ZyrCommandName::kTxCreate, makeCommand<ZyrTxCreate>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxCond, makeCommand<ZyrTxCond>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxCondRefill, makeCommand<ZyrTxCondRefill>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxCondRemove, makeCommand<ZyrTxCondRemove>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxDexOrderRemove, makeCommand<ZyrTxDexOrderRemove>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxJson, makeCommand<ZyrTxJson>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxDexOrderCreate, makeCommand<ZyrTxDexOrderCreate>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
        {ZyrCommandName::kTxDexPurchase, makeCommand<ZyrTxDexPurchase>, CommandKind::QueuedWrite, "transaction", ApprovalRequirement::Default, kNoFlags},
    };
    // clang-format on
    ZyrCommandRegistrar::registerTable(factory, kRows);
}
