/*
 * The "srv_dex" command frame: the subcommand numbers, the frame every subcommand receives with
 * the common options parsed, the common tail that names the subcommand and places or returns a
 * composed transaction, and the subcommands (zyr_dex_cli*.cpp, all on the commands floor). The
 * DEX service below them knows nothing of the frame.
 */
#pragma once

#include "chain/node/dex/zyr_dex_query.h"

namespace zyr_dex {

/* Subcommand numbers (index into the name table). */
enum {
    ZYR_DEX_CMD_ORDERS = 0,
    ZYR_DEX_CMD_ORDERBOOK,
    ZYR_DEX_CMD_STATUS,
    ZYR_DEX_CMD_HISTORY,
    ZYR_DEX_CMD_TVL,
    ZYR_DEX_CMD_SPREAD,
    ZYR_DEX_CMD_SLIPPAGE,
    ZYR_DEX_CMD_FIND_MATCHES,
    ZYR_DEX_CMD_PAIRS,
    ZYR_DEX_CMD_DECREE,
    ZYR_DEX_CMD_ORDER,
    ZYR_DEX_CMD_CANCEL_ALL,
    ZYR_DEX_CMD_MIGRATE,
    ZYR_DEX_CMD_PURCHASE,
    ZYR_DEX_CMD_PURCHASE_MULTI,
    ZYR_DEX_CMD_PURCHASE_AUTO,
    ZYR_DEX_CMD_COUNT
};
const char *s_dex_cmd_name(int a_cmd);

/* What the frame hands every subcommand. */
struct dex_cli_frame_t {
    int argc;
    char **argv;
    int cmd;
    zyr_chain_net_t *net;
    const char *wallet_name;
    zyr_chain_addr_t addr;
    bool has_addr;
    bool is_unsigned;
    bool has_pair;
    const char *base;
    const char *quote;
    char base_buf[24], quote_buf[24];
    char pair_str[28];
    const char *fee_str, *value_str;
    uint256_t fee, value;
    zyr_chain_addr_t seller;
    bool has_seller;
    zyr_chain_datum_tx_t *tx;  /* owned */
    json_object *reply_obj;    /* owned until appended */
    int rc;
    const char *rc_str;
};

/* Parses the common options into the frame (argv[1] is the subcommand). 0, or the code of the
 * error added to the reply. */
int s_dex_cli_frame_parse(dex_cli_frame_t *a_frame, int a_argc, char **a_argv, json_object *a_reply);
/* The "-pair" value (BASE/QUOTE in either order) into the frame's canonical base, quote and
 * pair text: 0, or -2 with the error added (the value echoed at most 64 characters). */
int s_dex_cli_parse_pair(dex_cli_frame_t *a_frame, const char *a_text, json_object *a_reply);
/* The common tail: names the subcommand, reports a composer's code, places or returns the
 * composed transaction. Frees the transaction; appends the reply object. */
int s_dex_cli_tail(dex_cli_frame_t *a_frame, json_object *a_reply);
/* The "orders" subcommand. */
int s_dex_cli_orders(dex_cli_frame_t *a_frame, json_object *a_reply);
/* The read-only book subcommands (zyr_dex_cli_book.cpp) and the order book's option reading. */
int s_dex_cli_orderbook(dex_cli_frame_t *a_frame, json_object *a_reply);
int s_dex_cli_status(dex_cli_frame_t *a_frame, json_object *a_reply);
int s_dex_cli_spread(dex_cli_frame_t *a_frame, json_object *a_reply);
int s_dex_cli_slippage(dex_cli_frame_t *a_frame, json_object *a_reply);
int s_dex_cli_tvl(dex_cli_frame_t *a_frame, json_object *a_reply);
void s_dex_book_options(int a_argc, char **a_argv, int *a_depth, uint256_t *a_step, bool *a_cumulative);
/* The handler of "srv_dex" as the command server calls it. */
int s_cli_srv_dex(int a_argc, char **a_argv, void **a_str_reply, int a_version);
int s_cmp_json_orders_by_ts(const void *a, const void *b);
/* The "history" subcommand (zyr_dex_cli_history.cpp). */
int s_dex_cli_history(dex_cli_frame_t *a_frame, json_object *a_reply);
/* The "find_matches" subcommand (zyr_dex_cli_find_matches.cpp). */
int s_dex_cli_find_matches(dex_cli_frame_t *a_frame, json_object *a_reply);

} // namespace zyr_dex
