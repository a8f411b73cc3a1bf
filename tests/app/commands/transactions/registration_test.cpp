// The family's registration: every class it builds answers its catalogue row.
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/commands/transactions/zyr_abstract_transaction_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// Registers the family once, then looks up each of its names in the command catalogue and has the
// factory build it, so a name has to be known to both.
TEST(TransactionRegistration, CatalogueRowsAreAvailable)
{
    registerTransactionCommands(ZyrWorkerFactory::instance());
    const std::vector<std::string> catalogue = ZyrCommandRegistrar::catalogueCommands();
    for (const char* name : {"ZyrTxCreate", "ZyrTxCond", "ZyrTxCondRefill", "ZyrTxCondRemove", "ZyrTxDexOrderRemove",
                             "ZyrTxJson", "ZyrTxDexOrderCreate", "ZyrTxDexPurchase"}) {
        EXPECT_NE(std::find(catalogue.begin(), catalogue.end(), name), catalogue.end()) << name;
        // createWorker returns a bare pointer; the unique_ptr owns it and frees the command at the
        // end of each turn.
        std::unique_ptr<ZyrAbstractCommand> command(ZyrWorkerFactory::instance().createWorker(name));
        // ASSERT, because the next line would otherwise call through a null pointer.
        ASSERT_NE(dynamic_cast<ZyrAbstractTransactionCommand*>(command.get()), nullptr) << name;
        EXPECT_EQ(command->commandName(), name);
    }
}
