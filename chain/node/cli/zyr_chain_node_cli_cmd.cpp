/*
 * The -net/-chain parser of the node commands, and the reply helpers the node-side files share.
 */
#include "chain/node/cli/zyr_chain_node_cli_cmd.h"

#include "chain/node/base/zyr_chain_node_internal.h"

#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_cli_server.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <string>

// Resolves the "-net" and "-chain" words of a command line to registry pointers and writes
// failures into the caller's JSON reply. The network comes first, because the chain is looked up
// inside it. Each failing branch of the parser returns the same code it adds to the reply, so a
// handler can pass a nonzero result straight up. The tracing switch is the one piece of state kept
// here.
#define LOG_TAG "chain_node_cli_cmd"

namespace {

// Atomic, so one thread may flip it while handlers on other threads read it, without a data race.
std::atomic<bool> s_debug_more{false};

} // namespace

void zyr_chain_node_cli_cmd_set_debug(bool on)
{
    s_debug_more.store(on);
}

bool zyr_chain_node_cli_cmd_get_debug(void)
{
    return s_debug_more.load();
}

int zyr_chain_node_cli_cmd_memory_error(json_object *reply)
{
    log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
    zyr_json_rpc_error_add(reply, 1, "[%s] %s", LOG_TAG, c_error_memory_alloc);
    return 1;
}

int zyr_node_cli_fail(json_object *reply, int code, int ret, const char *format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text goes through "%s", so a percent sign that came in with an argument is not
    // read as a format again.
    zyr_json_rpc_error_add(reply, code, "%s", text);
    return ret;
}

int zyr_chain_node_cli_cmd_values_parse_net_chain_for_json(json_object *reply, int *arg_index, int argc, char **argv,
                                                           zyr_chain_t **chain_out, zyr_chain_net_t **net_out,
                                                           int default_kind)
{
    if (!net_out) {
        zyr_json_rpc_error_add(reply, ZYR_CHAIN_NODE_CLI_ERR_INTERNAL, "Error in internal command processing.");
        return ZYR_CHAIN_NODE_CLI_ERR_INTERNAL;
    }
    // Sampled once, so a switch flipped during the call cannot split its trace. Both the switch
    // and a debug log level are needed.
    const bool l_trace = s_debug_more.load() && g_zyr_log_level <= ZYR_LOG_DEBUG;
    if (l_trace) {
        log_it(ZYR_LOG_DEBUG, "zyr_chain_node_cli_cmd_values_parse_net_chain_for_json: argc=%d, argv[0]=%s", argc,
               argv && argc > 0 && argv[0] ? argv[0] : "NULL");
        for (int i = 0; argv && i < std::min(argc, 10); i++)
            log_it(ZYR_LOG_DEBUG, "  argv[%d]=%s", i, argv[i] ? argv[i] : "NULL");
    }
    const char *l_net_name = nullptr;
    zyr_cli_server_cmd_find_option_val(argv, 0, argc, "-net", &l_net_name);
    if (l_trace)
        log_it(ZYR_LOG_DEBUG, "After search for -net: l_net_str=%s", l_net_name ? l_net_name : "NULL");
    if (!l_net_name) {
        zyr_json_rpc_error_add(reply, ZYR_CHAIN_NODE_CLI_ERR_NET_MISSING, "%s requires parameter '-net'",
                               argv && argc > 0 && argv[0] ? argv[0] : "unknown");
        return ZYR_CHAIN_NODE_CLI_ERR_NET_MISSING;
    }
    // The result is stored before it is checked: *net_out becomes null for an unknown name, but
    // stays untouched when "-net" is missing.
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    *net_out = l_net;
    if (!l_net) {
        zyr_json_rpc_error_add(reply, ZYR_CHAIN_NODE_CLI_ERR_NET_UNKNOWN, "Network %s not found", l_net_name);
        return ZYR_CHAIN_NODE_CLI_ERR_NET_UNKNOWN;
    }
    // Without chain_out a "-chain" word is neither looked up nor checked.
    if (!chain_out)
        return 0;
    const char *l_chain_name = nullptr;
    // The start index is read but not advanced; a null arg_index searches from word 0.
    zyr_cli_server_cmd_find_option_val(argv, arg_index ? *arg_index : 0, argc, "-chain", &l_chain_name);
    if (l_chain_name) {
        *chain_out = zyr_chain_net_get_chain_by_name(l_net, l_chain_name);
        if (*chain_out)
            return 0;
        std::string l_text = std::string("Invalid '-chain' parameter \"") + l_chain_name + "\", not found in net " +
                             (l_net->name ? l_net->name : "") + "\nAvailable chains:";
        for (size_t i = 0; i < l_net->chains_count; i++)
            if (l_net->chains[i])
                l_text += std::string("\n\t") + (l_net->chains[i]->name ? l_net->chains[i]->name : "");
        zyr_json_rpc_error_add(reply, ZYR_CHAIN_NODE_CLI_ERR_CHAIN_UNKNOWN, "%s", l_text.c_str());
        return ZYR_CHAIN_NODE_CLI_ERR_CHAIN_UNKNOWN;
    }
    // With -1 the chain is optional and *chain_out keeps the caller's value, so a caller must
    // preset it to tell "not given" from a found chain.
    if (default_kind == -1)
        return 0;
    *chain_out = zyr_chain_net_get_chain_by_chain_type(l_net, default_kind);
    if (!*chain_out) {
        zyr_json_rpc_error_add(reply, ZYR_CHAIN_NODE_CLI_ERR_NO_DEFAULT_CHAIN,
                               "Unable to get the default chain of type %s for the network.",
                               zyr_chain_type_to_str(default_kind));
        return ZYR_CHAIN_NODE_CLI_ERR_NO_DEFAULT_CHAIN;
    }
    return 0;
}

