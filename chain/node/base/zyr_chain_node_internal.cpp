// The node side's shared helpers (zyr_chain_node_internal.h).
#include "chain/node/base/zyr_chain_node_internal.h"

#include "sdk/core/zyr_sha3.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_log.h"

#include <stdio.h>

#define LOG_TAG "chain_node_cli_cmd"  // the tag these lines had in the command files

std::string zyr_node::hash_hex(const zyr_hash_fast_t &hash)
{
    char l_buf[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&hash, l_buf);
    return l_buf;
}

int zyr_node::reply_verror(json_object *reply, int code, const char *format, va_list args)
{
    char l_text[512];
    vsnprintf(l_text, sizeof(l_text), format, args);
    log_it(ZYR_LOG_ERROR, "%s", l_text);
    if (reply)
        zyr_json_rpc_error_add(reply, code, "%s", l_text);
    return code;
}

int zyr_node::reply_error(json_object *reply, int code, const char *format, ...)
{
    va_list l_args;
    va_start(l_args, format);
    int l_rc = reply_verror(reply, code, format, l_args);
    va_end(l_args);
    return l_rc;
}
