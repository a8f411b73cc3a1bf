/*
 * The "srv_dex" node command: the frame every subcommand runs in (argument count, subcommand
 * name, the common options in one fixed order), the common tail (names the subcommand,
 * reports a composer's code, places or returns a composed transaction), the "orders" listing
 * over the cache or the ledger, and the service's start-up.
 *
 * The handler keeps nothing between calls and may run on several command-server threads at
 * once; the frame lives on the caller's stack. Readers hold s_dex_cache_rwlock shared and
 * never return while holding it.
 */
#include "chain/node/cli/dex/zyr_dex_cli.h"
#include "chain/node/cli/dex/zyr_dex_cli_frame.h"
#include "chain/node/cli/dex/zyr_dex_cli_compose.h"

#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/cli/zyr_chain_node_cli_commands.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/ledger/zyr_ledger_tx_add.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/services/xchange/zyr_chain_net_srv_xchange.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_time.h"
#include "sdk/io/zyr_cli_server.h"

#include <cstdlib>

// Turns one srv_dex command line into a JSON reply, in stages that share one dex_cli_frame_t.
// s_cli_srv_dex obtains the reply array, s_dex_cli_frame_parse fills the frame or refuses the
// input, and a switch on the command number hands both to a subcommand. The subcommand leaves its
// outcome in rc, tx and reply_obj, from which s_dex_cli_tail makes an error, a plain answer, a
// mempool hash or an unsigned transaction. Start-up stores the settings in shared variables before
// it registers the command, so the first request finds them set; the orders listing uses them to
// choose its source.
#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

namespace {

// The index in this table is the command number: the parser stores it as cmd, and the dispatcher
// compares it with the ZYR_DEX_CMD_ constants. A new constant therefore needs its name at the same
// position. With too few names the rest of the array would be null, and the strcmp in the parser
// would read through a null pointer. The order carries meaning too, because the parser compares
// cmd with ZYR_DEX_CMD_DECREE and ZYR_DEX_CMD_MIGRATE to decide which options a command may take.
const char *const l_cmd_str[ZYR_DEX_CMD_COUNT] = {
    "orders", "orderbook", "status",  "history",  "tvl",           "spread",         "slippage",     "find_matches",
    "pairs",  "decree",    "order",   "cancel_all_by_seller", "migrate", "purchase", "purchase_multi", "purchase_auto"};

// Registered with the command as its help text. Nothing ties it to the code that looks the options
// up by name, so a new option has to be added in both places by hand.
const char *const c_usage =
    "srv_dex order create -net <net_name> -token_sell <ticker> -token_buy <ticker>\n"
    "    (-w <wallet> | -unsigned -addr <addr>) -value <amount> -rate <price> -fee <fee>\n"
    "    [-fill_policy AON|min|min_from_origin] [-min_fill_pct <0-100>] [-min_fill_value <amount>]\n"
    "srv_dex order remove -net <net_name> -order <hash> (-w <wallet> | -unsigned -addr <addr>) -fee <fee>\n"
    "srv_dex order update -net <net_name> -order <root_hash> (-w <wallet> | -unsigned -addr <addr>) -value <amount> -fee <fee>\n"
    "srv_dex orders -net <net_name> [-pair <BASE/QUOTE>] [-seller <addr>] [-limit <N>] [-offset <N>]\n"
    "srv_dex orderbook -net <net_name> -pair <BASE/QUOTE>\n"
    "    [-depth <N>] [-tick_price <step>] [-tick <decimals>] [-cumulative]\n"
    "srv_dex status -net <net_name> -pair <BASE/QUOTE> [-seller <addr>]\n"
    "srv_dex pairs -net <net_name>\n"
    "srv_dex tvl -net <net_name> [-token <ticker>] [-by pair] [-top <N>]\n"
    "srv_dex spread -net <net_name> -pair <BASE/QUOTE> [-verbose]\n"
    "srv_dex slippage -net <net_name> -pair <BASE/QUOTE>\n"
    "    -value <amount> -side buy|sell -unit base|quote [-max_slippage_pct <pct>]\n"
    "srv_dex find_matches -net <net_name> -order <hash> -addr <wallet_addr>\n"
    "srv_dex history -net <net_name> [-pair <BASE/QUOTE> | -order <hash>] [-from <ts>] [-to <ts>] [-seller <addr>] [-buyer <addr>]\n"
    "    [-view events|summary|ohlc|volume]\n"
    "      events(default):  [-type all|trade|market|targeted|order|update|cancel] [-limit <N>] [-offset <N>]\n"
    "      summary:          [-type all|trade|market|targeted|order|update|cancel] [-limit <N>] [-offset <N>]\n"
    "      ohlc:            [-type market|trade] [-bucket <sec>] [-fill]\n"
    "      volume:          [-type market|targeted|trade] [-bucket <sec> [-fill]]\n"
    "    Timestamp <ts>: unix | RFC822 | now | -30m | -1h | -2d\n"
    "    -fill without -bucket uses history_bucket_sec\n"
    "srv_dex purchase -net <net_name> -order <hash> (-w <wallet> [-addr <addr>] | -unsigned -addr <addr>) [-value <amount>] -fee <fee>\n"
    "    [-unit sell|buy] [-create_leftover_order [-leftover_rate <rate>] [-leftover_fill_policy AON|min|min_from_origin]\n"
    "    [-leftover_min_fill_pct <0-100>]]\n"
    "srv_dex purchase_multi -net <net_name> -orders <hash1,hash2,...> (-w <wallet> [-addr <addr>] | -unsigned -addr <addr>) -value <amount> -fee <fee>\n"
    "    [-unit sell|buy] [-create_leftover_order [-leftover_rate <rate>] [-leftover_fill_policy AON|min|min_from_origin]\n"
    "    [-leftover_min_fill_pct <0-100>]]\n"
    "srv_dex purchase_auto -net <net_name> -token_sell <ticker> -token_buy <ticker>\n"
    "    (-w <wallet> [-addr <addr>] | -unsigned -addr <addr>) -value <amount> -fee <fee>\n"
    "    [-unit sell|buy] [-rate_cap <price>] [-create_leftover_order [-leftover_rate <rate>]\n"
    "    [-leftover_fill_policy AON|min|min_from_origin] [-leftover_min_fill_pct <0-100>]] [-dry-run]\n"
    "srv_dex cancel_all_by_seller -net <net_name> -pair <BASE/QUOTE> -seller <addr> -side ask|bid\n"
    "    (-w <wallet> | -unsigned -addr <addr>) -fee <fee> [-limit <N>] [-dry-run]\n"
    "srv_dex migrate -net <net_name> -from <tx> -rate <price> -fee <fee> (-w <wallet> | -unsigned -addr <addr>)\n"
    "srv_dex decree -net <net_name> -w <wallet> -service_key <cert> -fee <fee>\n"
    "    -method fee_set|pair_add|pair_remove|pair_fee_set|pair_fee_set_all\n"
    "      fee_set:         -fee_amount <amount> -fee_addr <addr>\n"
    "      pair_add:        -token_base <ticker> -token_quote <ticker>\n"
    "                       [-net_base <net>] [-net_quote <net>] [<fee_opt>]\n"
    "      pair_remove:     -token_base <ticker> -token_quote <ticker>\n"
    "                       [-net_base <net>] [-net_quote <net>]\n"
    "      pair_fee_set:    -token_base <ticker> -token_quote <ticker>\n"
    "                       [-net_base <net>] [-net_quote <net>] <fee_opt>\n"
    "      pair_fee_set_all: <fee_opt>\n"
    "    <fee_opt>: -fee_pct <pct> | -fee_native <amount> | -fee_config <byte>\n"
    "               -fee_pct 2.0 = 2% of INPUT, -fee_native 0.05 = 0.05 native\n";

// Returns the text given for the option a_name, searching argv from index a_from. l_value starts
// as null, so a lookup that sets nothing returns null, and callers use that to tell an absent
// option from a given one.
const char *s_opt(const dex_cli_frame_t *f, int a_from, const char *a_name)
{
    const char *l_value = nullptr;
    zyr_cli_server_cmd_find_option_val(f->argv, a_from, f->argc, a_name, &l_value);
    return l_value;
}

} // namespace

// Reads "BASE/QUOTE" and stores the pair in canonical order, with the token that sorts first as
// base. The frame is written only after the checks have passed, so a failure (-2) leaves its pair
// fields as they were. The typed order is not kept: "USD/BTC" gives base "BTC", quote "USD" and
// pair_str "BTC/USD".
int s_dex_cli_parse_pair(dex_cli_frame_t *f, const char *a_text, json_object *a_reply)
{
    char l_copy[24] = {};
    snprintf(l_copy, sizeof l_copy, "%s", a_text);
    char *l_slash = strchr(l_copy, '/');
    // A slash in the first position leaves no base token, so it is refused together with a missing
    // slash.
    if (!l_slash || l_slash == l_copy) {
        zyr_json_rpc_error_add(a_reply, -2, "bad -pair \"%.64s\": missing or malformed separator", a_text);
        return -2;
    }
    *l_slash = '\0';
    // Spaces after the slash are skipped by moving the pointer, and spaces before it are cut by
    // writing zeros backwards from the slash. "BTC / USD" therefore reads the same as "BTC/USD".
    char *l_quote = l_slash + 1;
    while (*l_quote == ' ')
        l_quote++;
    if (!*l_quote) {
        zyr_json_rpc_error_add(a_reply, -2, "bad -pair \"%.64s\": empty or invalid quote token", a_text);
        return -2;
    }
    char *l_end = l_slash;
    while (l_end > l_copy && l_end[-1] == ' ')
        *--l_end = '\0';
    // Reached by input such as " /USD": the slash is not in first position, but trimming leaves
    // nothing in front of it.
    if (!*l_copy) {
        zyr_json_rpc_error_add(a_reply, -2, "bad -pair \"%.64s\": empty base token", a_text);
        return -2;
    }
    if (!strcmp(l_copy, l_quote)) {
        zyr_json_rpc_error_add(a_reply, -2, "bad -pair \"%.64s\": same token", a_text);
        return -2;
    }
    // The names differ at this point, so the comparison cannot tie. The listing compares base and
    // quote with the pair keys position by position, so a pair kept in typed order could miss a
    // market that exists.
    bool l_first = strcmp(l_copy, l_quote) < 0;
    snprintf(f->base_buf, sizeof f->base_buf, "%s", l_first ? l_copy : l_quote);
    snprintf(f->quote_buf, sizeof f->quote_buf, "%s", l_first ? l_quote : l_copy);
    f->base = f->base_buf;
    f->quote = f->quote_buf;
    f->has_pair = true;
    snprintf(f->pair_str, sizeof f->pair_str, "%.*s/%.*s", 9, f->base, 9, f->quote);
    return 0;
}

namespace {

const char *s_time_text(char *a_buf, size_t a_size, uint64_t a_time)
{
    // A time that cannot be formatted shows as empty text.
    a_buf[0] = '\0';
    if (zyr_time_to_str_rfc822(a_buf, a_size, (zyr_time_t)a_time) < 0)
        a_buf[0] = '\0';
    return a_buf;
}

// The fields one order object is built from, whichever path found it.
struct order_view {
    // Borrowed pointers into a pair key. In the cache walk the key belongs to the pair index, so
    // the view has to be used up before the shared lock is released; in the ledger walk it is a
    // local of the loop body.
    const char *base, *quote;
    // 0 is an ask, which sells the base token; 1 is a bid, which sells the quote token.
    int side;
    // tail is the transaction whose output is listed now, and root is the one that started the
    // order. Both are the same hash for an order that has not been carried on by a later
    // transaction.
    zyr_hash_fast_t root, tail;
    uint256_t rate, value, locked_initial, min_fill_value;
    // min_fill packs two things: the bits under ZYR_CHAIN_DEX_FILL_PCT_MASK are a percentage, and
    // ZYR_CHAIN_DEX_FILL_FROM_ORIGIN says that the percentage is taken of the original value.
    uint8_t filled_pct, min_fill;
    zyr_chain_addr_t seller;
    uint64_t ts_created, ts_expires;
};

uint256_t s_pct_of(uint256_t a_value, uint8_t a_pct) { return s_calc_pct(a_value, a_pct, 0); }

// Builds the reply object for one order, or returns null when the object cannot be made; both
// callers then leave that order out. The caller owns the result until it is added to an array. The
// listing sets a_with_pair when no -pair filter was given, since the orders may then belong to
// different pairs.
json_object *s_order_json(const order_view &v, bool a_with_pair)
{
    json_object *o = json_object_new_object();
    if (!o)
        return nullptr;
    // One buffer serves both hashes, because json_object_new_string copies the text it is given.
    // The same holds for l_time further down.
    char l_hash[ZYR_HASH_FAST_STR_SIZE];
    if (a_with_pair) {
        char l_pair[32];
        snprintf(l_pair, sizeof l_pair, "%s/%s", v.base, v.quote);
        json_object_object_add(o, "pair", json_object_new_string(l_pair));
    }
    json_object_object_add(o, "side", json_object_new_string(v.side ? "BID" : "ASK"));
    zyr_chain_hash_fast_to_hex_str(&v.root, l_hash);
    json_object_object_add(o, "root", json_object_new_string(l_hash));
    zyr_chain_hash_fast_to_hex_str(&v.tail, l_hash);
    json_object_object_add(o, "tail", json_object_new_string(l_hash));
    json_object_object_add(o, "price", json_object_new_string(s_coins(v.rate)));
    json_object_object_add(o, "value_sell", json_object_new_string(s_coins(v.value)));
    json_object_object_add(o, "locked_initial", json_object_new_string(s_coins(v.locked_initial)));
    json_object_object_add(o, "filled_pct", json_object_new_int(v.filled_pct));
    json_object_object_add(o, "min_fill_pct", json_object_new_int(v.min_fill & ZYR_CHAIN_DEX_FILL_PCT_MASK));
    json_object_object_add(o, "min_fill_value", json_object_new_string(s_coins(v.min_fill_value)));
    if (v.min_fill & ZYR_CHAIN_DEX_FILL_FROM_ORIGIN)
        json_object_object_add(o, "min_fill_from_origin", json_object_new_boolean(1));
    json_object_object_add(o, "seller", json_object_new_string(zyr_chain_addr_to_str_static_(&v.seller).s));
    json_object_object_add(o, "ts", json_object_new_uint64(v.ts_created));
    char l_time[32];
    json_object_object_add(o, "created", json_object_new_string(s_time_text(l_time, sizeof l_time, v.ts_created)));
    // Zero means that the order has no expiry; the key is then absent instead of showing a date.
    if (v.ts_expires)
        json_object_object_add(o, "expires",
                               json_object_new_string(s_time_text(l_time, sizeof l_time, v.ts_expires)));
    return o;
}

// Absolute minimum fill of the current-value forms (the from-origin form is the caller's).
bool s_min_fill_from_current(uint8_t a_min_fill, uint256_t a_value, uint256_t *a_out)
{
    // Returns true when the minimum follows from the current value, and false, with zero in a_out,
    // when the caller has to take the percentage of the original value. No percentage gives zero
    // and true. With 25% and 80 left the result is 20. With the from-origin bit and 25% the answer
    // is false, but at 100% the current value is used even with that bit, so the minimum is then
    // all that is left.
    uint8_t l_pct = a_min_fill & ZYR_CHAIN_DEX_FILL_PCT_MASK;
    *a_out = uint256_0;
    if (!l_pct)
        return true;
    if (!(a_min_fill & ZYR_CHAIN_DEX_FILL_FROM_ORIGIN) || l_pct > 99) {
        *a_out = s_pct_of(a_value, l_pct);
        return true;
    }
    return false;
}

// Paging over the walk: true when the walk must stop.
struct pager {
    // offset counts down the matching orders still to skip, and limit those still to build. With
    // offset 2 and limit 3, take refuses the first two matches and accepts the third, fourth and
    // fifth, and after_take returns true on the fifth.
    long offset, limit;
    // Whether to build this order (the limit counts built orders only).
    bool take()
    {
        if (offset > 0) {
            offset--;
            return false;
        }
        return true;
    }
    bool after_take()
    {
        // A limit of zero or less means no limit. It is tested first, so an unlimited walk does
        // not touch the counter and never stops here.
        return limit > 0 && --limit == 0;
    }
};

int s_unavailable(dex_cli_frame_t *f, json_object *a_reply)
{
    // Every subcommand the frame reads has its case; a number past the table names none.
    const unsigned l_cmd = (unsigned)f->cmd;
    // The cast to unsigned turns a negative number into a very large one, so the single comparison
    // covers both ends of the table.
    zyr_json_rpc_error_add(a_reply, -3, "subcommand %s is not available on this node",
                           l_cmd < sizeof(l_cmd_str) / sizeof(l_cmd_str[0]) ? l_cmd_str[l_cmd] : "?");
    return -3;
}

} // namespace

const char *s_dex_cmd_name(int a_cmd)
{
    // Gives an empty string outside the table, so the result can be used as text without a null
    // check.
    return a_cmd >= 0 && a_cmd < ZYR_DEX_CMD_COUNT ? l_cmd_str[a_cmd] : "";
}

int s_cmp_json_orders_by_ts(const void *a, const void *b)
{
    // The sort hands over pointers to array slots, and each slot is itself a pointer to an object,
    // hence the double indirection. An order without "ts" counts as time 0 and goes first. The
    // times are compared instead of subtracted, because a 64-bit difference cut down to int could
    // come out with the wrong sign.
    json_object *l_a = *(json_object *const *)a, *l_b = *(json_object *const *)b;
    json_object *l_va = nullptr, *l_vb = nullptr;
    uint64_t l_ta = l_a && json_object_object_get_ex(l_a, "ts", &l_va) ? json_object_get_uint64(l_va) : 0;
    uint64_t l_tb = l_b && json_object_object_get_ex(l_b, "ts", &l_vb) ? json_object_get_uint64(l_vb) : 0;
    return l_ta < l_tb ? -1 : l_ta > l_tb ? 1 : 0;
}

// Fills the frame in a fixed sequence: command name, -net, loading state, wallet and address,
// -pair, fee and value, -seller. The first problem ends it with an error in a_reply and a negative
// code: -1 for too few arguments, -2 for a bad or absent argument, -3 for a network that is
// unknown or not fully loaded. After a 0 the net is set, and the has_ flags tell which optional
// fields may be read.
int s_dex_cli_frame_parse(dex_cli_frame_t *f, int a_argc, char **a_argv, json_object *a_reply)
{
    // The dispatcher passes the frame uninitialised. Clearing it makes flags that are not set
    // below read as false, and makes rc, tx and reply_obj start out empty, which s_dex_cli_tail
    // relies on.
    memset((void *)f, 0, sizeof *f);
    f->argc = a_argc;
    f->argv = a_argv;
    f->rc_str = "unknown error";
    if (a_argc < 3) {
        zyr_json_rpc_error_add(a_reply, -1, "too few arguments");
        return -1;
    }
    // Zero is the number of a real command, "orders", so -1 marks that no name has matched yet.
    f->cmd = -1;
    for (int i = 0; i < ZYR_DEX_CMD_COUNT; i++)
        if (a_argv[1] && !strcmp(a_argv[1], l_cmd_str[i]))
            f->cmd = i;
    if (f->cmd < 0) {
        zyr_json_rpc_error_add(a_reply, -2, "unknown command %.64s", a_argv[1] ? a_argv[1] : "");
        return -2;
    }
    const char *l_net = s_opt(f, 2, "-net");
    if (!l_net) {
        zyr_json_rpc_error_add(a_reply, -2, "-net required");
        return -2;
    }
    f->net = zyr_chain_net_by_name(l_net);
    if (!f->net) {
        zyr_json_rpc_error_add(a_reply, -3, "net not found");
        return -3;
    }
    if (zyr_chain_net_get_load_mode(f->net)) {
        zyr_json_rpc_error_add(a_reply, -3, "command prohibited unless net %.64s is fully loaded", l_net);
        return -3;
    }
    f->wallet_name = s_opt(f, 2, "-w");
    const char *l_addr = s_opt(f, 2, "-addr");
    f->is_unsigned = zyr_cli_server_cmd_check_option(a_argv, 2, a_argc, "-unsigned") >= 0;
    // A comparison by position in l_cmd_str: the commands up to and including decree refuse
    // -unsigned, while those after it compose transactions that can be returned unsigned.
    if (f->is_unsigned && f->cmd <= ZYR_DEX_CMD_DECREE) {
        zyr_json_rpc_error_add(a_reply, -2, "-unsigned not supported for %s", l_cmd_str[f->cmd]);
        return -2;
    }
    // Up to migrate a command takes either a wallet or an address. The purchase commands come
    // later in the table and accept both together, as the usage text shows.
    if (f->wallet_name && l_addr && f->cmd <= ZYR_DEX_CMD_MIGRATE) {
        zyr_json_rpc_error_add(a_reply, -2, "-w and -addr are mutually exclusive");
        return -2;
    }
    if (l_addr) {
        zyr_chain_addr_t *l_parsed = zyr_chain_addr_from_str(l_addr);
        if (!l_parsed) {
            zyr_json_rpc_error_add(a_reply, -2, "bad addr %.128s", l_addr);
            return -2;
        }
        // The frame keeps its own copy, so the parsed address is freed at once and nothing in the
        // frame has to be released for it. The seller address below is handled in the same way.
        f->addr = *l_parsed;
        f->has_addr = true;
        free(l_parsed);
    }
    // Without a wallet there is nothing else to name the owner, so -addr is required. A wallet
    // given as well is refused here too; this matters for the purchase commands, whose -w and
    // -addr pass the check above together.
    if (f->is_unsigned && (!l_addr || f->wallet_name)) {
        zyr_json_rpc_error_add(a_reply, -2, "-unsigned requires -addr");
        return -2;
    }
    if (const char *l_pair = s_opt(f, 2, "-pair"))
        if (int l_rc = s_dex_cli_parse_pair(f, l_pair, a_reply))
            return l_rc;
    // The text is kept beside the parsed amount, and an absent option is no error at this point.
    // Whether a fee or a value is needed is left to the subcommand.
    f->fee_str = s_opt(f, 2, "-fee");
    f->value_str = s_opt(f, 2, "-value");
    f->fee = s_dex_parse_amount(f->fee_str);
    f->value = s_dex_parse_amount(f->value_str);
    if (const char *l_seller = s_opt(f, 2, "-seller")) {
        zyr_chain_addr_t *l_parsed = zyr_chain_addr_from_str(l_seller);
        if (!l_parsed) {
            zyr_json_rpc_error_add(a_reply, -2, "bad seller address %.128s", l_seller);
            return -2;
        }
        f->seller = *l_parsed;
        f->has_seller = true;
        free(l_parsed);
    }
    return 0;
}

// Common end of the subcommands, where the frame's tx and reply_obj change owner. A non-zero rc
// reports the error and drops the transaction. Otherwise a null tx means a plain answer, and a set
// tx is placed in the mempool or returned as JSON. On every path, failures included, reply_obj
// moves into a_reply and tx ends up null, so a caller must not release either afterwards.
int s_dex_cli_tail(dex_cli_frame_t *f, json_object *a_reply)
{
    // A subcommand may arrive without an answer object, for instance after a failure; one is made
    // here so that the "command" key has a place.
    if (!f->reply_obj)
        f->reply_obj = json_object_new_object();
    json_object_object_add(f->reply_obj, "command", json_object_new_string(s_dex_cmd_name(f->cmd)));
    if (f->rc) {
        zyr_chain_datum_tx_delete(f->tx);
        f->tx = nullptr;
        zyr_json_rpc_error_add(a_reply, f->rc, "error %d: %s", f->rc, f->rc_str ? f->rc_str : "unknown error");
        json_object_array_add(a_reply, f->reply_obj);
        // json_object_array_add takes over the reference, so the frame's pointer is cleared to
        // rule out a second release.
        f->reply_obj = nullptr;
        return f->rc;
    }
    if (!f->tx) {
        json_object_array_add(a_reply, f->reply_obj);
        f->reply_obj = nullptr;
        return 0;
    }
    int l_ret = 0;
    if (!f->is_unsigned) {
        // The transaction is deleted right after this, while the datum is still to be placed, so
        // the datum must hold its own bytes and not refer to the transaction.
        zyr_chain_datum_t *l_datum =
            zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, f->tx, zyr_chain_datum_tx_get_size(f->tx));
        zyr_chain_datum_tx_delete(f->tx);
        f->tx = nullptr;
        char *l_hash = nullptr;
        if (!l_datum) {
            log_it(ZYR_LOG_ERROR, "Failed to create datum");
        } else if (zyr_chain_t *l_chain = zyr_chain_net_get_default_chain_by_chain_type(f->net, 3)) {
            l_hash = zyr_chain_mempool_datum_add(l_datum, l_chain, "hex");
        }
        free(l_datum);
        // l_hash stays null in three cases: the datum could not be created, the network has no
        // default chain of the requested type, or the mempool gave no hash. All three reach the
        // user as the same -3.
        if (l_hash) {
            json_object_object_add(f->reply_obj, "tx_hash", json_object_new_string(l_hash));
            free(l_hash);
        } else {
            zyr_json_rpc_error_add(a_reply, -3, "cannot place TX to mempool");
            l_ret = -3;
        }
    } else {
        json_object *l_tx_json = nullptr;
        if (!ZYR_DEX_ARGS_FAILED(!f->tx, !a_reply, !f->has_addr || zyr_chain_addr_is_blank(&f->addr))) {
            l_tx_json = json_object_new_object();
            // A non-zero result means failure. The partly filled object is released and the
            // pointer cleared, so that the test below has a single sign of failure to look at.
            if (l_tx_json && zyr_chain_net_tx_to_json(f->tx, l_tx_json)) {
                json_object_put(l_tx_json);
                l_tx_json = nullptr;
            }
        }
        if (l_tx_json) {
            json_object_object_add(f->reply_obj, "status", json_object_new_string("ok"));
            json_object_object_add(f->reply_obj, "unsigned", json_object_new_boolean(1));
            json_object_object_add(f->reply_obj, "addr", json_object_new_string(zyr_chain_addr_to_str_static_(&f->addr).s));
            json_object_object_add(f->reply_obj, "tx", l_tx_json);
        } else {
            zyr_json_rpc_error_add(a_reply, -4, "unsigned tx json failed");
            l_ret = -4;
        }
        zyr_chain_datum_tx_delete(f->tx);
        f->tx = nullptr;
    }
    json_object_array_add(a_reply, f->reply_obj);
    f->reply_obj = nullptr;
    return l_ret;
}

// Lists live orders, filtered by pair and seller and cut to a page, from the cache when it is on
// and from a ledger scan otherwise. Both branches fill the same order_view and leave the JSON to
// s_order_json, so a new field has to be set in both.
int s_dex_cli_orders(dex_cli_frame_t *f, json_object *a_reply)
{
    json_object *l_obj = json_object_new_object(), *l_orders = json_object_new_array();
    const char *l_limit = s_opt(f, 3, "-limit"), *l_offset = s_opt(f, 3, "-offset");
    pager l_page = {l_offset ? atol(l_offset) : 0, l_limit ? atol(l_limit) : 0};
    zyr_ledger_t *l_ledger = f->net->ledger;
    uint64_t l_now = l_ledger ? zyr_ledger_get_blockchain_time(l_ledger) : 0;
    uint64_t l_net_id = f->net->id;
    // Expiry is judged by blockchain time. Zero never lapses, and an order whose expiry equals the
    // current time still counts as live.
    auto l_live = [l_now](uint64_t a_expires) { return !a_expires || a_expires >= l_now; };
    if (s_dex_cache_enabled) {
        {
            std::shared_lock l_lock(s_dex_cache_rwlock);
            bool l_stop = false;
            for (size_t i = 0; !l_stop; i++) {
                const zyr_dex_pair_t *l_pair = s_dex_pair_index_at(i);
                if (!l_pair)
                    break;
                const zyr_dex_pair_key_t &k = l_pair->key;
                // Only pairs with both tokens on this network are listed; a pair that reaches into
                // another network is passed over.
                if (k.net_id_base != l_net_id || k.net_id_quote != l_net_id)
                    continue;
                if (f->has_pair && (strcmp(k.token_quote, f->quote) || strcmp(k.token_base, f->base)))
                    continue;
                for (int l_side = 0; l_side < 2 && !l_stop; l_side++)
                    for (const zyr_dex_order_cache_entry_t *e : s_dex_cache_side(l_pair, l_side)) {
                        if (!l_live(e->ts_expires))
                            continue;
                        if (f->has_seller && (!e->seller || !s_addr_equal(&e->seller->seller_addr, &f->seller)))
                            continue;
                        // Paging comes after the filters, so the offset counts only orders that
                        // would otherwise have been shown.
                        if (!l_page.take())
                            continue;
                        {
                            order_view v = {};
                            v.base = k.token_base;
                            v.quote = k.token_quote;
                            v.side = l_side;
                            v.root = e->root_hash;
                            v.tail = e->tail_hash;
                            v.rate = e->rate;
                            v.value = e->value;
                            v.locked_initial = e->locked_initial;
                            // An order with nothing taken, or with no recorded initial amount,
                            // keeps 0%. The test also keeps the divisor from being zero and the
                            // unsigned subtraction from wrapping.
                            if (!IS_ZERO_256(e->locked_initial) && compare256(e->value, e->locked_initial) < 0) {
                                uint256_t l_q = s_pct_of(uint256_0, 0);
                                uint256_t l_diff = s_sub(e->locked_initial, e->value), l_prod = uint256_0;
                                // The coin multiplication scales its product down by 10^18, so a
                                // factor of 100 x 10^18 acts as a plain 100. With 200 locked at
                                // first and 150 left, the difference of 50 becomes 5000, and 5000
                                // / 200 gives 25 percent, rounded down.
                                _MULT_256_COIN(l_diff, uint256_t{0, (uint128_t)100 * 1000000000000000000ULL},
                                               &l_prod);
                                divmod_impl_256(l_prod, e->locked_initial, &l_q, nullptr);
                                v.filled_pct = l_q.hi || l_q.lo > 100 ? 100 : (uint8_t)l_q.lo;
                            }
                            v.min_fill = e->min_fill;
                            // When the minimum is a share of the original value, it is fetched by
                            // the order's root hash; a failed fetch shows as zero.
                            if (!s_min_fill_from_current(e->min_fill, e->value, &v.min_fill_value) &&
                                s_dex_fetch_min_abs(l_ledger, &e->root_hash, &v.min_fill_value))
                                v.min_fill_value = uint256_0;
                            if (e->seller)
                                v.seller = e->seller->seller_addr;
                            v.ts_created = e->ts_created;
                            v.ts_expires = e->ts_expires;
                            if (json_object *o = s_order_json(v, !f->has_pair))
                                json_object_array_add(l_orders, o);
                        }
                        if (l_page.after_take()) {
                            l_stop = true;
                            break;
                        }
                    }
            }
        }
        // The walk goes pair by pair and side by side, so the orders are put in order of creation
        // here. The page was already cut during the walk, so the sort arranges its orders but does
        // not choose them. The ledger branch keeps the iterator's order.
        json_object_array_sort(l_orders, s_cmp_json_orders_by_ts);
    } else {
        bool l_known = true;
        if (f->has_pair) {
            zyr_dex_pair_key_t l_key = s_dex_pair_key_make(f->base, l_net_id, f->quote, l_net_id);
            std::shared_lock l_lock(s_dex_cache_rwlock);
            // Only a yes or no leaves the locked block, and the scan runs without the lock. A pair
            // that is not in the index gets no iterator and so yields an empty list, not an error.
            l_known = s_dex_pair_index_get(&l_key) != nullptr;
        }
        zyr_ledger_datum_iter_t *l_iter = l_known ? zyr_ledger_datum_iter_create(f->net) : nullptr;
        if (l_known && !l_iter) {
            // Neither object has been handed to the frame yet, so both are released here.
            json_object_put(l_obj);
            json_object_put(l_orders);
            zyr_json_rpc_error_add(a_reply, -3, "ledger iterator failed");
            return -3;
        }
        for (zyr_chain_datum_tx_t *l_tx = l_iter ? zyr_ledger_datum_iter_get_first(l_iter) : nullptr; l_tx;
             l_tx = zyr_ledger_datum_iter_get_next(l_iter)) {
            int l_idx = 0;
            const zyr_chain_tx_out_cond_t *l_out =
                zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_idx);
            if (!l_out)
                continue;
            // A copy, because cur_hash belongs to the iterator and names only the transaction it
            // stands on.
            zyr_hash_fast_t l_hash = l_iter->cur_hash;
            if (zyr_ledger_tx_hash_is_used_out_item(l_ledger, &l_hash, l_idx, nullptr))
                continue;
            if (!l_live(l_out->ts_expires))
                continue;
            const zyr_chain_tx_out_cond_srv_dex_t &d = l_out->subtype_body.srv_dex;
            if (f->has_seller && !s_addr_equal(&d.seller_addr, &f->seller))
                continue;
            const char *l_sell = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &l_hash);
            if (!l_sell)
                continue;
            // One byte longer than the field and zeroed, so the ticker is terminated even when it
            // fills buy_token completely.
            char l_buy[sizeof d.buy_token + 1] = {};
            memcpy(l_buy, d.buy_token, sizeof d.buy_token);
            zyr_dex_pair_key_t l_key;
            memset(&l_key, 0, sizeof l_key);
            int l_side = 0;
            // Turns the sold and the bought token into the canonical pair and a side, so that an
            // order selling the quote token is listed as a bid.
            s_dex_pair_normalize(l_sell, d.sell_net_id, l_buy, d.buy_net_id, &l_key, &l_side);
            if (f->has_pair && (strcmp(l_key.token_base, f->base) || strcmp(l_key.token_quote, f->quote) ||
                                l_key.net_id_base != l_net_id || l_key.net_id_quote != l_net_id))
                continue;
            if (!l_page.take())
                continue;
            {
                order_view v = {};
                v.base = l_key.token_base;
                v.quote = l_key.token_quote;
                v.side = l_side;
                // A blank root hash marks the transaction that started the order, which is its own
                // root.
                v.root = zyr_hash_fast_is_blank(&d.order_root_hash) ? l_hash : d.order_root_hash;
                v.tail = l_hash;
                v.rate = d.rate;
                v.value = l_out->value;
                uint256_t l_origin = uint256_0;
                s_dex_calc_order_fill_pct_ledger(f->net, &v.root, &v.filled_pct, &v.locked_initial, &l_origin);
                v.min_fill = d.fill_rule;
                // The share is taken of the original value here: with 200 at the start, a 25%
                // minimum is 50, even when only 120 is left.
                if (!s_min_fill_from_current(d.fill_rule, v.value, &v.min_fill_value))
                    v.min_fill_value = s_pct_of(l_origin, d.fill_rule & ZYR_CHAIN_DEX_FILL_PCT_MASK);
                v.seller = d.seller_addr;
                v.ts_created = l_tx->header.ts_created;
                v.ts_expires = l_out->ts_expires;
                if (json_object *o = s_order_json(v, !f->has_pair))
                    json_object_array_add(l_orders, o);
            }
            if (l_page.after_take())
                break;
        }
        zyr_ledger_datum_iter_delete(l_iter);
    }
    json_object_object_add(l_obj, "orders", l_orders);
    // From here on the object, and the orders array inside it, is the tail's to hand over.
    f->reply_obj = l_obj;
    return s_dex_cli_tail(f, a_reply);
}

// Parses the frame and passes it to one subcommand, whose code is returned unchanged. When parsing
// fails, the error is already in the reply array and nothing needs cleaning up, since the frame
// holds no transaction or reply object at that point.
int s_cli_srv_dex(int a_argc, char **a_argv, void **a_str_reply, int)
{
    // The slot holds the reply: a value of another type gives way to a new array.
    json_object *l_reply = zyr_chain_node_cli_reply_array(a_str_reply);
    if (!l_reply)
        return -1;
    dex_cli_frame_t l_frame;
    if (int l_rc = s_dex_cli_frame_parse(&l_frame, a_argc, a_argv, l_reply))
        return l_rc;
    switch (l_frame.cmd) {
    case ZYR_DEX_CMD_ORDERS:
        return s_dex_cli_orders(&l_frame, l_reply);
    case ZYR_DEX_CMD_ORDERBOOK: return s_dex_cli_orderbook(&l_frame, l_reply);
    case ZYR_DEX_CMD_STATUS: return s_dex_cli_status(&l_frame, l_reply);
    case ZYR_DEX_CMD_SPREAD: return s_dex_cli_spread(&l_frame, l_reply);
    case ZYR_DEX_CMD_SLIPPAGE: return s_dex_cli_slippage(&l_frame, l_reply);
    case ZYR_DEX_CMD_TVL: return s_dex_cli_tvl(&l_frame, l_reply);
    case ZYR_DEX_CMD_HISTORY:
        return s_dex_cli_history(&l_frame, l_reply);
    case ZYR_DEX_CMD_FIND_MATCHES:
        return s_dex_cli_find_matches(&l_frame, l_reply);
    case ZYR_DEX_CMD_ORDER: return s_dex_cli_order(&l_frame, l_reply);
    case ZYR_DEX_CMD_MIGRATE: return s_dex_cli_migrate(&l_frame, l_reply);
    case ZYR_DEX_CMD_CANCEL_ALL: return s_dex_cli_cancel_all(&l_frame, l_reply);
    case ZYR_DEX_CMD_PAIRS: return s_dex_cli_pairs(&l_frame, l_reply);
    case ZYR_DEX_CMD_DECREE: return s_dex_cli_decree(&l_frame, l_reply);
    case ZYR_DEX_CMD_PURCHASE: return s_dex_cli_purchase(&l_frame, l_reply);
    case ZYR_DEX_CMD_PURCHASE_MULTI: return s_dex_cli_purchase_multi(&l_frame, l_reply);
    case ZYR_DEX_CMD_PURCHASE_AUTO: return s_dex_cli_purchase_auto(&l_frame, l_reply);
    default:
        return s_unavailable(&l_frame, l_reply);
    }
}

} // namespace zyr_dex

using namespace zyr_dex;

// Reads the settings, gives the exchange service its pair check and registers the command last, so
// that requests find both in place.
extern "C" int zyr_chain_net_srv_dex_init(void)
{
    const char *l_policy = "allow";
    {
        // The settings change as one group under the exclusive lock, so a reader that holds the
        // lock shared sees either the old values or the new ones, not a mixture.
        std::unique_lock l_lock(s_dex_cache_rwlock);
        s_debug_more = zyr_config_get_item_bool_default(g_config, "srv_dex", "debug_more", false);
        // The policy is stored as 0 for reject, 1 for warn and 2 for allow. Any other word, a
        // misspelt one included, counts as allow. l_policy keeps the matching text for the log.
        const char *l_word = zyr_config_get_item_str_default(g_config, "srv_dex", "cross_net_policy", "allow");
        if (l_word && !strcmp(l_word, "reject")) {
            s_cross_net_policy = 0;
            l_policy = "reject";
        } else if (l_word && !strcmp(l_word, "warn")) {
            s_cross_net_policy = 1;
            l_policy = "warn";
        } else {
            s_cross_net_policy = 2;
        }
        s_dex_cache_enabled = zyr_config_get_item_bool_default(g_config, "srv_dex", "cache_enabled", false);
        s_dex_history_enabled = zyr_config_get_item_bool_default(g_config, "srv_dex", "history_cache", false);
        uint64_t l_bucket = _zyr_config_get_item_uint(g_config, "srv_dex", "history_bucket_sec", 86400);
        // A bucket of 0 seconds, or one that does not fit 32 bits, falls back to one day. A plain
        // cast would turn 4294967297 into a bucket of 1 second.
        s_dex_history_bucket_sec = l_bucket && l_bucket <= UINT32_MAX ? (uint32_t)l_bucket : 86400;
    }
    log_it(ZYR_LOG_INFO, "Cross-net policy: %s", l_policy);
    log_it(ZYR_LOG_INFO, "Memory cache: %s", s_dex_cache_enabled ? "enabled" : "disabled");
    log_it(ZYR_LOG_INFO, "History cache: %s, bucket %us", s_dex_history_enabled ? "enabled" : "disabled",
           s_dex_history_bucket_sec);
    // The exchange service lists an order as migratable only when its pair is traded here.
    zyr_chain_net_srv_xchange_set_whitelist(zyr_chain_net_srv_dex_pair_is_whitelisted);
    // The registration call gives a true value on success, which is turned into the 0 and -1 that
    // callers of this function expect.
    return zyr_cli_server_cmd_add("srv_dex", s_cli_srv_dex, 0, "DEX v2 service commands", c_usage) ? 0 : -1;
}

// The command is removed first and the tables are cleared last, since the command's handlers read
// those tables.
extern "C" void zyr_chain_net_srv_dex_deinit(void)
{
    zyr_cli_server_cmd_remove("srv_dex");
    zyr_chain_net_srv_xchange_set_whitelist(nullptr);
    s_dex_tables_clear();
}

extern "C" int zyr_chain_net_srv_dex_net_attach(zyr_chain_net_t *a_net)
{
    if (!a_net || !a_net->ledger)
        return -1;
    // The scan runs only when the cache is on, while the listener is registered in either case.
    // The listener is given a_net as its argument, so the network has to outlive the registration.
    if (s_dex_cache_enabled)
        s_dex_cache_fill(a_net);
    return zyr_ledger_tx_add_notify(a_net->ledger, s_dex_cache_tx_notify, a_net) ? -2 : 0;
}
