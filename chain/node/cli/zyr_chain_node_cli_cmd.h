/*
 * What every node command handler shares: the one parser of "-net" and "-chain", and the
 * command module's tracing switch. Handlers take the word count, the words (argv[argc] is
 * NULL), the reply array (owned by the caller) and the reply-format version; errors go into
 * the reply's "errors" element as {"code", "message"}.
 *
 * No state besides the switch; the lookups are the network registry's.
 */
#pragma once

#include <stdbool.h>

#include "chain/common/zyr_chain.h"
#include "chain/node/base/zyr_chain_net.h"

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

enum {
    ZYR_CHAIN_NODE_CLI_ERR_INTERNAL = 101,   /* no network slot */
    ZYR_CHAIN_NODE_CLI_ERR_NET_MISSING = 102, /* no "-net" value */
    ZYR_CHAIN_NODE_CLI_ERR_NET_UNKNOWN = 103, /* no network of that name */
    ZYR_CHAIN_NODE_CLI_ERR_CHAIN_UNKNOWN = 104, /* "-chain" names no chain of the network */
    ZYR_CHAIN_NODE_CLI_ERR_NO_DEFAULT_CHAIN = 109, /* no chain for the asked datum kind */
};

/* Finds "-net" anywhere in argv[0..argc) and "-chain" in argv[*arg_index..argc). Sets *net_out;
 * with chain_out, sets the chain named by "-chain", else (kind -1) leaves it as preset, else the
 * network's default chain of default_kind, or the first accepting it. 0, or the code of the
 * error added to the reply (the table above). */
int zyr_chain_node_cli_cmd_values_parse_net_chain_for_json(struct json_object *reply, int *arg_index, int argc,
                                                           char **argv, zyr_chain_t **chain_out,
                                                           zyr_chain_net_t **net_out, int default_kind);

/* A handler that cannot build its reply: logs "Memory allocation error" (critical) and adds error
 * 1 "[chain_node_cli_cmd] Memory allocation error" to the reply. Returns 1. */
int zyr_chain_node_cli_cmd_memory_error(struct json_object *reply);

/* Adds error `code` with the formatted text (its first 511 bytes) to the reply and returns
 * `ret`: how a handler fails in one line. */
int zyr_node_cli_fail(struct json_object *reply, int code, int ret, const char *format, ...)
    __attribute__((format(printf, 4, 5)));

/* The command module's tracing switch (false at start); handlers only read it. */
void zyr_chain_node_cli_cmd_set_debug(bool on);
bool zyr_chain_node_cli_cmd_get_debug(void);

#ifdef __cplusplus
}

#include "chain/wallet/zyr_chain_wallet.h"

/* A wallet of the configured wallets folder opened by name (without password) for one handler
 * call, closed when it goes; w is NULL when it cannot be opened. */
struct zyr_node_cli_wallet {
    zyr_chain_wallet_t *w = nullptr;
    explicit zyr_node_cli_wallet(const char *a_name)
    {
        const char *l_dir = zyr_chain_wallet_get_path(nullptr);
        w = l_dir ? zyr_chain_wallet_open(a_name, l_dir, nullptr) : nullptr;
    }
    ~zyr_node_cli_wallet() { zyr_chain_wallet_close(w); }
    zyr_node_cli_wallet(const zyr_node_cli_wallet &) = delete;
    zyr_node_cli_wallet &operator=(const zyr_node_cli_wallet &) = delete;
};
#endif
