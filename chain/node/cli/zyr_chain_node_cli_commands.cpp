// The node's table of command words; see zyr_chain_node_cli_commands.h.
//
// The command server calls every handler with (word count, words, reply slot, reply version).
// The JSON handlers take the slot's reply array; a slot that holds anything else gets a new
// array first, as the service commands do. "node" answers with a text of its own and is bound
// as it stands. "net" and "poll" ask first whether their layer runs (the network layer, the
// voting service) and answer ZYR_CHAIN_NODE_CLI_ERR_NOT_STARTED while it does not.
#include "chain/node/cli/zyr_chain_node_cli_block.h"
#include "chain/node/cli/zyr_chain_node_cli_commands.h"

#include "chain/node/cli/zyr_chain_node_cli_ledger.h"
#include "chain/node/cli/zyr_chain_node_cli_mempool.h"
#include "chain/node/cli/zyr_chain_node_cli_net.h"
#include "chain/node/cli/zyr_chain_node_cli_node.h"
#include "chain/node/cli/zyr_chain_node_cli_poll.h"
#include "chain/node/cli/zyr_chain_node_cli_stake.h"
#include "chain/node/cli/zyr_chain_node_cli_token.h"
#include "chain/node/cli/zyr_chain_node_cli_tx_cond.h"
#include "chain/node/cli/zyr_chain_node_cli_wallet.h"
#include "chain/node/net/zyr_chain_net_load.h"
#include "chain/node/services/voting/zyr_chain_net_srv_voting.h"
#include "chain/node/services/xchange/zyr_chain_net_srv_xchange.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/io/zyr_cli_server.h"

#include <json-c/json.h>

#include <cstring>

namespace {

using json_handler_t = int (*)(int, char **, json_object *, int);

template <json_handler_t H>
int s_json_command(int a_argc, char **a_argv, void **a_slot, int a_version)
{
    json_object *l_reply = zyr_chain_node_cli_reply_array(a_slot);
    return l_reply ? H(a_argc, a_argv, l_reply, a_version) : -1;
}

// A word whose layer starts apart from the table: it answers only while that layer runs, and
// with ZYR_CHAIN_NODE_CLI_ERR_NOT_STARTED otherwise.
using started_t = bool (*)(void);

template <json_handler_t H, started_t Started, const char *What>
int s_layer_command(int a_argc, char **a_argv, void **a_slot, int a_version)
{
    json_object *l_reply = zyr_chain_node_cli_reply_array(a_slot);
    if (!l_reply)
        return -1;
    if (!Started()) {
        zyr_json_rpc_error_add(l_reply, ZYR_CHAIN_NODE_CLI_ERR_NOT_STARTED, "Command '%s' is not available: %s",
                               a_argc > 0 && a_argv && a_argv[0] ? a_argv[0] : "", What);
        return ZYR_CHAIN_NODE_CLI_ERR_NOT_STARTED;
    }
    return H(a_argc, a_argv, l_reply, a_version);
}

constexpr char c_net_down[] = "the network layer is not started";
constexpr char c_voting_down[] = "the voting service is not started";

int s_tx_verify(int a_argc, char **a_argv, json_object *a_reply, int)
{
    return zyr_chain_node_cli_tx_verify(a_argc, a_argv, a_reply);
}

// "srv_xchange orders ..." and "srv_xchange order remove ...": the exchange service's two order
// subcommands; any other word gets the service's own refusal.
int s_srv_xchange(int a_argc, char **a_argv, json_object *a_reply, int a_version)
{
    const char *l_word = a_argc > 1 ? a_argv[1] : nullptr;
    int l_at = a_argc;  // no subcommand word: refused below
    if (l_word && !std::strcmp(l_word, "order") && a_argc > 2 && !std::strcmp(a_argv[2], "remove"))
        l_at = 2;
    else if (l_word && !std::strcmp(l_word, "orders"))
        l_at = 1;
    return zyr_chain_net_srv_xchange_order_cli(a_argc, a_argv, l_at, a_reply, a_version);
}

int s_node(int a_argc, char **a_argv, void **a_str_reply, int)
{
    return zyr_chain_node_cli_node(a_argc, a_argv, a_str_reply);
}

struct command_row {
    const char *word;
    zyr_cli_server_cmd_callback_t handler;
    const char *description;
    const char *usage;
    const char *alias = nullptr;  // another word for it
};

const command_row c_commands[] = {
    {"wallet", s_json_command<zyr_chain_node_cli_wallet>, "Wallet operations",
     "Format of command: wallet { new -w <wallet_name> | list | info | activate | deactivate | convert | outputs | "
     "find | shared }"},
    {"mempool", s_json_command<zyr_chain_node_cli_mempool>, "Command for working with mempool",
     "mempool { list | proc | proc_all | delete | add_ca | dump | check | count } -net <net_name> "
     "[-chain <chain_name>]"},
    {"tx_cond", s_json_command<zyr_chain_node_cli_tx_cond>, "Conditional transactions",
     "Use: tx_cond create | refill | remove | unspent_find | info | list | history"},
    {"token_decl", s_json_command<zyr_chain_node_cli_token_decl>, "Token declaration",
     "token_decl -net <net_name> [-chain <chain_name>] -token <token_ticker> -total_supply <total_supply> "
     "-signs_total <sign_total> -signs_emission <signs_for_emission> -certs <certs_list>"},
    {"token_update", s_json_command<zyr_chain_node_cli_token_update>, "Token update",
     "token_update -net <net_name> [-chain <chain_name>] -token <existing_token_ticker> -type <token_type> "
     "[-total_supply_change <value>] -certs <name_certs>"},
    {"tx_verify", s_json_command<s_tx_verify>, "Verifies transaction",
     "tx_verify -net <net_name> [-chain <chain_name>] -tx <tx_hash>"},
    {"node", s_node, "Work with node",
     "node { add | del | handshake | connect | alias | list | dump | connections | ban | unban | banlist | "
     "balancer } [-net <net_name>]"},
    {"block", s_json_command<zyr_chain_cs_blocks_cli>, "Create and explore blockchains", zyr_chain_cs_blocks_cli_help},
    {"srv_xchange", s_json_command<s_srv_xchange>, "Exchange service orders",
     "srv_xchange orders -net <net_name> [-addr <wallet_addr> | -seller <seller_addr>] [-status <status>]\n"
     "srv_xchange order remove -net <net_name> -order <order_hash> -w <wallet_name> -fee <value>"},
    {"net", s_layer_command<zyr_chain_net_cli_net, zyr_chain_net_is_started, c_net_down>, "Network commands",
     zyr_chain_net_cli_help},
    {"ledger", s_json_command<zyr_chain_node_cli_ledger>, "Ledger commands", zyr_chain_node_cli_ledger_help},
    {"srv_stake", s_json_command<zyr_chain_net_srv_stake_cli>, "Delegated stake service commands",
     zyr_chain_net_srv_stake_cli_help()},
    {"poll", s_layer_command<zyr_chain_net_srv_voting_cli, zyr_chain_net_srv_voting_is_started, c_voting_down>,
     "Voting/poll commands", zyr_chain_net_srv_voting_cli_help, "voting"},
};

}  // namespace

extern "C" json_object *zyr_chain_node_cli_reply_array(void **a_slot)
{
    if (!a_slot)
        return nullptr;
    auto *l_reply = static_cast<json_object *>(*a_slot);
    if (l_reply && json_object_is_type(l_reply, json_type_array))
        return l_reply;
    json_object_put(l_reply);
    l_reply = json_object_new_array();
    *a_slot = l_reply;
    return l_reply;
}

extern "C" int zyr_chain_node_cli_commands_init(void)
{
    int l_rc = 0;
    for (const command_row &l_row : c_commands) {
        zyr_cli_cmd_t *l_cmd = zyr_cli_server_cmd_add(l_row.word, l_row.handler, 0, l_row.description, l_row.usage);
        if (!l_cmd || (l_row.alias && !zyr_cli_server_alias_add(l_cmd, nullptr, l_row.alias)))
            l_rc = -1;
    }
    return l_rc;
}

extern "C" void zyr_chain_node_cli_commands_deinit(void)
{
    for (const command_row &l_row : c_commands)
        (void)zyr_cli_server_cmd_remove(l_row.word);
}
