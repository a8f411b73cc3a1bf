// Command families' wiring; see zyr_command_wiring.h.
#include "app/shell/zyr_command_wiring.h"

#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/certificates/register_certificate_commands.h"
#include "app/commands/conditional/register_conditional_commands.h"
#include "app/commands/console/register_console_commands.h"
#include "app/commands/dex/register_dex_commands.h"
#include "app/commands/network/register_network_commands.h"
#include "app/commands/node/register_node_commands.h"
#include "app/commands/staking/register_staking_commands.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/commands/transactions/zyr_staking_transaction_commands.h"
#include "app/commands/transactions/zyr_srv_dex_tx_commands.h"
#include "app/commands/update/register_update_commands.h"
#include "app/commands/vpn/register_vpn_commands.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/commands/xchange/register_xchange_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/requests/fee_response.h"

namespace ZyrCommandWiring {

void registerAllFamilies()
{
    ZYR_ASSERT_MAIN_THREAD();
    static bool s_done = false;
    if (s_done)
        return;
    s_done = true;
    ZyrWorkerFactory& factory = ZyrWorkerFactory::instance();
    registerWalletCommands(factory);
    registerUpdateCommands(factory);
    registerNetworkCommands(factory);
    registerDexCommands(factory);
    registerTransactionCommands(factory);
    registerStakingTransactionCommands(factory);
    // The DEX service's node-composed transactions.
    registerSrvDexTransactionCommands(factory);
    registerNodeCommands(factory);
    registerCertificateCommands(factory);
    registerConsoleCommands(factory);
    registerConditionalCommands(factory);
    // Stake keys, rewards, checks and orders, polls, and the transaction-queue commands.
    registerStakingQueryCommands(factory);
    // The exchange service: orders, pairs, rates, transactions and order removal.
    registerXchangeCommands(factory);
    // VPN order creation and the VPN server list.
    registerVpnCommands(factory);
    // Transactions complete their fees through the node's fee reply.
    ZyrAbstractCommand::setFeeLookup(ZyrFeeResponse::feeLookup());
}

}  // namespace ZyrCommandWiring
