/*
 * The "srv_dex" subcommands that compose transactions (order create, update and remove,
 * migration, cancel-all, the purchases) and those that change or list the service's
 * configuration (pairs, decree), with the option readers they share.
 *
 * Each subcommand receives the parsed frame, reads its own options from argument 3 on, opens
 * the wallet named by "-w" or uses the frame's "-addr" in unsigned mode, calls the order
 * side's composer and finishes through s_dex_cli_tail. An error of its own is added to the
 * reply with its code (-1, -2 or -3) and returned without a reply object. A wallet a
 * subcommand opens is closed before the tail runs.
 */
#pragma once

#include "chain/node/cli/dex/zyr_dex_cli_frame.h"

namespace zyr_dex {

/* The option's value from argument 3 on, NULL when absent (or last without a value). */
const char *s_dex_cli_opt(const dex_cli_frame_t *a_frame, const char *a_name);
/* Whether the word stands among the arguments from index 3 on. */
bool s_dex_cli_flag(const dex_cli_frame_t *a_frame, const char *a_word);
/* The wallet of that name from the node's wallets folder, or NULL. */
zyr_chain_wallet_t *s_dex_cli_wallet_open(const char *a_name);
/* Adds the error with code -2 and returns -2; code -3 for the environment form. */
int s_dex_cli_usage(json_object *a_reply, const char *a_format, const char *a_arg = nullptr);
int s_dex_cli_env(json_object *a_reply, const char *a_format, const char *a_arg = nullptr);

/* A percent text read as C atoi reads it, clamped to 0..100. */
int s_dex_cli_pct(const char *a_text);

/* The minimum-fill byte of a fill policy text (any letter case) and a percent:
 * "AON" 100, "min" the percent, "min_from_origin" the percent with bit 7; no policy 0. */
enum dex_fill_result {
    DEX_FILL_OK = 0,
    DEX_FILL_PCT_WITHOUT_POLICY, /* a percent given, no policy */
    DEX_FILL_INCOMPATIBLE,       /* "AON" with a percent other than 100 */
    DEX_FILL_INVALID,            /* another policy text */
};
dex_fill_result s_dex_cli_fill_byte(const char *a_policy, const char *a_pct_text, uint8_t *a_min_fill, int *a_pct);

/* The subcommands. */
int s_dex_cli_order(dex_cli_frame_t *a_frame, json_object *a_reply);
int s_dex_cli_migrate(dex_cli_frame_t *a_frame, json_object *a_reply);
int s_dex_cli_cancel_all(dex_cli_frame_t *a_frame, json_object *a_reply);
int s_dex_cli_purchase(dex_cli_frame_t *a_frame, json_object *a_reply);
int s_dex_cli_purchase_multi(dex_cli_frame_t *a_frame, json_object *a_reply);
int s_dex_cli_purchase_auto(dex_cli_frame_t *a_frame, json_object *a_reply);
int s_dex_cli_pairs(dex_cli_frame_t *a_frame, json_object *a_reply);
int s_dex_cli_decree(dex_cli_frame_t *a_frame, json_object *a_reply);

} // namespace zyr_dex
