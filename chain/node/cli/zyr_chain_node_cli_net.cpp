// The "net" command; see zyr_chain_node_cli_net.h.
#include "chain/node/cli/zyr_chain_node_cli_net.h"

#include <json-c/json.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/cli/zyr_chain_node_cli_cmd.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"
#include "chain/node/services/xchange/zyr_chain_net_srv_xchange.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/io/zyr_cli_server.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_cluster.h"

// Carries out the "net" command: it finds the network named on the command line and passes the
// words to the handler for the subcommand. Handlers add their result to the reply array on
// success, or an error through the JSON-RPC helper, and return 0 or that error's code. State
// changes are requested through the network's state machine, while the queries read the ledger,
// the synchronisation record, the cluster and the global database. No state is kept here between
// commands; what lasts is the network's own flags and state and the certificate entries in the
// database. The synchronisation texts and the ACL group name are also offered to other code.
#define LOG_TAG "chain_net"

const char *const zyr_chain_net_cli_help =
    "net list [chains -net <net_name>]\n"
    "\tList all networks or list all chains in selected network\n"
    "net -net <net_name> [-mode {update | all}] go {online | offline | sync}\n"
    "\tFind and establish links and stay online. \n"
    "\tMode \"update\" is by default when only new chains and gdb are updated. Mode \"all\" updates everything from zero\n"
    "net -net <net_name> get {status | fee | id}\n"
    "\tDisplays the current current status, current fee or net id.\n"
    "net -net <net_name> stats tx [-from <from_time>] [-to <to_time>] [-prev_day <days>] \n"
    "\tTransactions statistics. Time format is <Year>-<Month>-<Day>_<Hours>:<Minutes>:<Seconds> or just <Seconds> \n"
    "net -net <net_name> [-mode {update | all}] sync {all | gdb | chains}\n"
    "\tSyncronyze gdb, chains or everything\n"
    "\tMode \"update\" is by default when only new chains and gdb are updated. Mode \"all\" updates everything from zero\n"
    "net -net <net_name> link {list | add | del | info [-addr]| disconnect_all}\n"
    "\tList, add, del, dump or establish links\n"
    "net -net <net_name> ca add {-cert <cert_name> | -hash <cert_hash>}\n"
    "\tAdd certificate to list of authority cetificates in GDB group\n"
    "net -net <net_name> ca list\n"
    "\tPrint list of authority cetificates from GDB group\n"
    "net -net <net_name> ca del -hash <cert_hash> [-H {hex | base58(default)}]\n"
    "\tDelete certificate from list of authority cetificates in GDB group by it's hash\n"
    "net -net <net_name> ledger reload\n"
    "\tPurge the cache of chain net ledger and recalculate it from chain file\n"
    "net -net <net_name> poa_certs list\n"
    "\tPrint list of PoA cerificates for this network\n";

namespace {


// Finds a word anywhere on the command line and gives the one after it, or null when the word is
// absent. Subcommands are read in the same way as dashed options: "get fee" is the option "get"
// with the value "fee".
const char *s_opt(int argc, char **argv, const char *a_name)
{
    const char *l_value = nullptr;
    zyr_cli_server_cmd_find_option_val(argv, 0, argc, a_name, &l_value);
    return l_value;
}

// The array takes over the reference, so a handler must not release the object after this.
void s_add(json_object *a_reply, json_object *a_obj) { json_object_array_add(a_reply, a_obj); }

std::string s_hash_text(const zyr_hash_fast_t &a_hash)
{
    char l_text[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&a_hash, l_text);
    return l_text;
}

// Local time in the command's format, or seconds since the epoch.
bool s_parse_time(const char *a_text, time_t *a_out)
{
    struct tm l_tm = {};
    const char *l_end = strptime(a_text, "%Y-%m-%d_%H:%M:%S", &l_tm);
    // The whole text has to match. "1700000000" fails because the format wants a dash after the
    // four-digit year, and so it reaches the number branch below.
    if (l_end && !*l_end) {
        // A negative value lets mktime work out whether daylight saving applies on that date; the
        // zero from the initialiser would mean standard time all year.
        l_tm.tm_isdst = -1;
        *a_out = mktime(&l_tm);
        // mktime reports failure as -1, so the second just before the epoch cannot be given in
        // this form.
        return *a_out != (time_t)-1;
    }
    char *l_num_end = nullptr;
    long long l_secs = strtoll(a_text, &l_num_end, 10);
    // Empty text and trailing characters are refused. A date without a time, such as "2024-01-01",
    // fails here too: the number stops at the first dash.
    if (!*a_text || *l_num_end)
        return false;
    *a_out = (time_t)l_secs;
    return true;
}

// Uses the format s_parse_time accepts, so a printed time can be typed back in. A time that cannot
// be converted gives an empty string.
std::string s_time_text(time_t a_time)
{
    struct tm l_tm;
    char l_buf[64] = "";
    if (localtime_r(&a_time, &l_tm))
        strftime(l_buf, sizeof(l_buf), "%Y-%m-%d_%H:%M:%S", &l_tm);
    return l_buf;
}

int s_stats(zyr_chain_net_t *a_net, int argc, char **argv, const char *a_what, json_object *a_reply)
{
    if (strcmp(a_what, "tx")) {
        zyr_json_rpc_error_add(a_reply, 15, "Subcommand 'stats' requires one of parameter: tx");
        return 15;
    }
    // Both ends start at the same reading of the clock, so an end that is not given means exactly
    // now.
    time_t l_now = (time_t)zyr_clock_wall_s(), l_from = l_now, l_to = l_now;
    const char *l_from_text = s_opt(argc, argv, "-from"), *l_to_text = s_opt(argc, argv, "-to");
    // With -from the end comes from -to or stays at now. Without it the interval is counted back
    // from now, and -to and its format are not looked at.
    if (l_from_text) {
        if (!s_parse_time(l_from_text, &l_from) || (l_to_text && !s_parse_time(l_to_text, &l_to))) {
            zyr_json_rpc_error_add(a_reply, 15, "Wrong time format, use <Year>-<Month>-<Day>_<Hours>:<Minutes>:<Seconds>");
            return 15;
        }
    } else {
        const char *l_days = s_opt(argc, argv, "-prev_day");
        // Fractions of a day work: "0.5" goes back 43200 seconds. Without -prev_day the span is
        // one day.
        double l_back = l_days ? strtod(l_days, nullptr) * 86400.0 : 86400.0;
        l_from = l_now - (time_t)l_back;
    }
    const std::string l_from_str = s_time_text(l_from), l_to_str = s_time_text(l_to);
    log_it(ZYR_LOG_INFO, "Calc TPS from %s to %s", l_from_str.c_str(), l_to_str.c_str());
    // The ledger is asked in nanoseconds, so 1700000000 seconds becomes 1700000000000000000, which
    // fits in 64 bits. A network with no ledger counts as having no transactions.
    uint64_t l_count = a_net->ledger ? zyr_ledger_count_from_to(a_net->ledger, (uint64_t)l_from * 1000000000ull,
                                                                 (uint64_t)l_to * 1000000000ull)
                                     : 0;
    // Scales the count to a full day: 50 transactions in 12 hours give 50 * 86400 / 43200 = 100 a
    // day. An interval of zero length gives 0 and avoids the division.
    long double l_per_day = l_to != l_from ? (long double)l_count * 86400.0L / (long double)(l_to - l_from) : 0.0L;
    char l_rate[64];
    snprintf(l_rate, sizeof(l_rate), "%.3Lf", l_per_day);
    json_object *l_stats = json_object_new_object();
    json_object_object_add(l_stats, "from", json_object_new_string(l_from_str.c_str()));
    json_object_object_add(l_stats, "to", json_object_new_string(l_to_str.c_str()));
    json_object_object_add(l_stats, "transaction_per_day", json_object_new_string(l_rate));
    json_object_object_add(l_stats, "total", json_object_new_uint64(l_count));
    json_object *o = json_object_new_object();
    json_object_object_add(o, "transaction_statistics", l_stats);
    s_add(a_reply, o);
    return 0;
}

// "-mode all" sets the network's synchronise-from-zero flag, any other mode clears it.
void s_apply_mode(zyr_chain_net_t *a_net, const char *a_mode)
{
    // The flags live in the part of the network made on loading; before that part exists there is
    // nothing to set and the mode is dropped silently.
    if (!a_net || !a_net->_loaded)
        return;
    // The flags word is atomic and holds other bits too, so a single bit is set or cleared in one
    // step without overwriting a change made by another thread.
    std::atomic<uint32_t> &l_flags = ((zyr_chain_net_loaded *)a_net->_loaded)->net_flags;
    if (a_mode && !strcmp(a_mode, "all"))
        l_flags.fetch_or(ZYR_CHAIN_NET_FLAG_SYNC_FROM_ZERO);
    else
        l_flags.fetch_and(~ZYR_CHAIN_NET_FLAG_SYNC_FROM_ZERO);
}

// Chooses the target state and the wording of the reply first, then refuses if the network is
// loading, and requests the change last, after the reply has been filled in.
int s_go(zyr_chain_net_t *a_net, const char *a_to, const char *a_mode, json_object *a_reply)
{
    int l_state;
    const char *l_key = "to", *l_value;
    if (!strcmp(a_to, "online")) {
        s_apply_mode(a_net, a_mode);
        l_state = NET_STATE_ONLINE;
        l_value = "NET_STATE_ONLINE";
    } else if (!strcmp(a_to, "offline")) {
        l_state = NET_STATE_OFFLINE;
        l_value = "NET_STATE_OFFLINE";
    } else if (!strcmp(a_to, "sync")) {
        s_apply_mode(a_net, a_mode);
        // A network meant to stay online keeps ONLINE as its target, so a resynchronisation does
        // not take that goal away. Otherwise the target is the synchronisation state alone.
        l_state = zyr_chain_net_get_target_state(a_net) == NET_STATE_ONLINE ? NET_STATE_ONLINE : NET_STATE_SYNC_CHAINS;
        l_key = "start";
        l_value = "resynchronizing";
    } else {
        zyr_json_rpc_error_add(a_reply, 16, "Subcommand 'go' requires one of parameters: online, offline, sync\n");
        return 16;
    }
    if (zyr_chain_net_get_load_mode(a_net)) {
        zyr_json_rpc_error_add(a_reply, 11, "Can't change state of loading network\n");
        return 11;
    }
    json_object *o = json_object_new_object();
    json_object_object_add(o, "net", json_object_new_string(a_net->name));
    // Read before the change is requested, so "current" is the state the network is leaving and
    // the other key is where it is asked to go.
    json_object_object_add(o, "current", json_object_new_string(zyr_chain_net_state_name(zyr_chain_net_get_state(a_net))));
    json_object_object_add(o, l_key, json_object_new_string(l_value));
    (void)zyr_chain_net_state_go_to(a_net, l_state);
    s_add(a_reply, o);
    return 0;
}

}  // namespace

// Three forms: "0 %" while loading, " - %" when the network's count is still 0 and a share cannot
// be computed, and otherwise three decimals. 50 of 200 gives "25.000 %"; 210 of 200, when this
// node is ahead, is held at "100.000 %".
extern "C" void zyr_chain_net_sync_percent_text(uint64_t own, uint64_t network, bool loading, char *out, size_t size)
{
    if (loading)
        snprintf(out, size, "%d %c", 0, '%');
    else if (network) {
        double l_value = (double)own / (double)network * 100.0;
        snprintf(out, size, "%.3f %c", l_value > 100.0 ? 100.0 : l_value, '%');
    } else
        snprintf(out, size, " - %c", '%');
}

// Builds one entry per chain, keyed by the chain's name; the caller owns the returned object. A
// null net gives an empty object, not null.
extern "C" json_object *zyr_chain_net_sync_status_json(zyr_chain_net_t *net, int version)
{
    json_object *o = json_object_new_object();
    zyr_chain_net_sync *l_sync = zyr_chain_net_sync_of(net);
    for (size_t i = 0; net && i < net->chains_count; i++) {
        zyr_chain_t *c = net->chains[i];
        // The synchronisation record may be absent or cover fewer chains than the network has.
        // Such a chain is shown as idle with a network count of 0, which the percent text turns
        // into " - %".
        int l_state = l_sync && i < l_sync->chains_count ? l_sync->chain_state[i].load() : 0;
        // The counting callback is optional for a chain type; without it the chain reports 0 atoms
        // of its own.
        uint64_t l_own = c->cb.callback_count_atom ? c->cb.callback_count_atom(c) : 0;
        uint64_t l_network = l_sync && i < l_sync->chains_count ? l_sync->network_atom_count[i].load() : 0;
        const char *l_status = l_state == 0 ? "idle" : l_state == 1 ? "sync in process" : l_state == 2 ? "error"
                               : l_state == -1                      ? "synced"
                                                                    : "unknown";
        char l_percent[64];
        zyr_chain_net_sync_percent_text(l_own, l_network, zyr_chain_net_get_state(net) == NET_STATE_LOADING, l_percent,
                                        sizeof(l_percent));
        json_object *l_chain = json_object_new_object();
        json_object_object_add(l_chain, "status", json_object_new_string(l_status));
        json_object_object_add(l_chain, "current", json_object_new_uint64(l_own));
        json_object_object_add(l_chain, version == 1 ? "in network" : "in_network", json_object_new_uint64(l_network));
        json_object_object_add(l_chain, "percent", json_object_new_string(l_percent));
        json_object_object_add(o, c->name, l_chain);
    }
    return o;
}

namespace {

// The branches fill one shared object, which is added to the reply only at the end. A branch that
// fails must therefore release it before returning.
int s_get(zyr_chain_net_t *a_net, const char *a_what, int a_version, json_object *a_reply)
{
    json_object *o = json_object_new_object();
    if (!strcmp(a_what, "status")) {
        json_object *l_status = json_object_new_object();
        zyr_chain_net_status_add_keys(l_status, a_net, a_version);
        json_object_object_add(l_status, "processed", zyr_chain_net_sync_status_json(a_net, a_version));
        json_object_object_add(o, "status", l_status);
    } else if (!strcmp(a_what, "fee")) {
        // The call's result is ignored, so the value and address are zeroed beforehand and are
        // printed that way if the call leaves them untouched.
        uint256_t l_value = uint256_0;
        zyr_chain_addr_t l_addr = {};
        (void)zyr_chain_net_tx_get_fee(a_net->id, &l_value, &l_addr);
        const char *l_coins = nullptr;
        const char *l_balance = zyr_uint256_to_char(l_value, &l_coins);
        json_object *l_network = json_object_new_object();
        json_object_object_add(l_network, "coins", json_object_new_string(l_coins ? l_coins : "0.0"));
        json_object_object_add(l_network, "balance", json_object_new_string(l_balance ? l_balance : "0"));
        json_object_object_add(l_network, "ticker", json_object_new_string(a_net->native_ticker ? a_net->native_ticker : ""));
        json_object_object_add(l_network, "addr", json_object_new_string(zyr_chain_addr_to_str_static_(&l_addr).s));
        json_object *l_validators = zyr_chain_net_srv_stake_get_fee_validators_json(a_net);
        json_object *l_xchange = zyr_chain_net_srv_xchange_print_fee_json(a_net);
        // Either part missing is treated as lack of memory, and the whole reply is abandoned.
        // json_object_put accepts null, so both can be released without asking which one failed;
        // l_network needs its own release because it is not yet part of o.
        if (!l_validators || !l_xchange) {
            json_object_put(l_network);
            json_object_put(l_validators);
            json_object_put(l_xchange);
            json_object_put(o);
            log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
            zyr_json_rpc_error_add(a_reply, 1, "[%s] %s", "chain_net", c_error_memory_alloc);
            return 1;
        }
        json_object *l_fees = json_object_new_object();
        json_object_object_add(l_fees, "network", l_network);
        json_object_object_add(l_fees, "validators", l_validators);
        json_object_object_add(l_fees, "xchange", l_xchange);
        json_object_object_add(o, "fees", l_fees);
    } else if (!strcmp(a_what, "id")) {
        char l_id[24];
        // The id is padded to 16 hex digits, so 1 prints as "0x0000000000000001": 18 characters
        // and the terminator, within the 24 bytes.
        snprintf(l_id, sizeof(l_id), "0x%016llX", (unsigned long long)a_net->id);
        json_object_object_add(o, "network", json_object_new_string(a_net->name));
        json_object_object_add(o, "id", json_object_new_string(l_id));
    } else {
        json_object_put(o);
        zyr_json_rpc_error_add(a_reply, 34, "Unknown \"%s\" subcommand, net get commands.", a_what);
        return 34;
    }
    s_add(a_reply, o);
    return 0;
}

int s_link(zyr_chain_net_t *a_net, const char *a_what, json_object *a_reply)
{
    json_object *o = json_object_new_object();
    if (!strcmp(a_what, "list")) {
        // The cluster of a network's links is registered under the network's name, so that name is
        // the key for the lookup.
        zyr_cluster_t *l_cluster = zyr_cluster_by_mnemonim(a_net->name);
        if (!l_cluster) {
            json_object_put(o);
            zyr_json_rpc_error_add(a_reply, 19, "Failed to obtain a cluster for the specified network.");
            return 19;
        }
        json_object *l_links = zyr_cluster_get_links_info_json(l_cluster);
        // "links" is an array even when the cluster returns nothing, so a reader need not test for
        // null.
        json_object_object_add(o, "links", l_links ? l_links : json_object_new_array());
    } else if (!strcmp(a_what, "add") || !strcmp(a_what, "del") || !strcmp(a_what, "info")) {
        json_object_object_add(o, a_what, json_object_new_string("Not implemented"));
    } else if (!strcmp(a_what, "disconnect_all")) {
        (void)zyr_chain_net_stop(a_net);
        json_object_object_add(o, "message", json_object_new_string("Stopped network"));
    } else {
        json_object_put(o);
        zyr_json_rpc_error_add(a_reply, 20, "Subcommand 'link' requires one of parameters: list, add, del, info, disconnect_all");
        return 20;
    }
    s_add(a_reply, o);
    return 0;
}

int s_ca(zyr_chain_net_t *a_net, int argc, char **argv, const char *a_what, json_object *a_reply)
{
    char *l_group = zyr_chain_net_get_gdb_group_acl(a_net);
    // Copied into a string so that the allocated name can be freed at once and the many error
    // returns below have nothing to release. An empty text means that no group is configured.
    std::string l_group_text = l_group ? l_group : "";
    free(l_group);
    if (!strcmp(a_what, "add")) {
        std::string l_hash;
        const char *l_cert_name = s_opt(argc, argv, "-cert"), *l_hash_arg = s_opt(argc, argv, "-hash");
        // A certificate name takes precedence: when both options are given, -hash is not looked
        // at.
        if (l_cert_name) {
            zyr_cert_t *l_cert = zyr_cert_find_by_name(l_cert_name);
            if (!l_cert) {
                zyr_json_rpc_error_add(a_reply, 23, "Can't find \"%s\" certificate", l_cert_name);
                return 23;
            }
            if (!l_cert->enc_key) {
                zyr_json_rpc_error_add(a_reply, 24, "No key found in \"%s\" certificate", l_cert_name);
                return 24;
            }
            zyr_hash_fast_t l_h;
            // Zero means success here, the reverse of zyr_pkey_get_hash in s_poa_certs, which is
            // true on success.
            if (zyr_cert_get_pkey_hash(l_cert, &l_h) != 0) {
                zyr_json_rpc_error_add(a_reply, 25, "Can't serialize public key of certificate \"%s\"", l_cert_name);
                return 25;
            }
            l_hash = s_hash_text(l_h);
        } else if (l_hash_arg) {
            // Entries are keyed by the hash in hex. Text starting with "0x" or "0X" is taken as
            // typed and other text is converted from base58; if the conversion fails, l_hash stays
            // empty and the test further down answers with 27.
            if (!strncasecmp(l_hash_arg, "0x", 2))
                l_hash = l_hash_arg;
            else if (char *l_hex = zyr_enc_base58_to_hex_str_from_str(l_hash_arg)) {
                l_hash = l_hex;
                free(l_hex);
            }
        } else {
            zyr_json_rpc_error_add(a_reply, 22, "One of -cert or -hash parameters is mandatory");
            return 22;
        }
        // Tested after the hash has been worked out, so a wrong certificate name is reported even
        // on a network without an ACL group.
        if (l_group_text.empty()) {
            zyr_json_rpc_error_add(a_reply, 26, "Database ACL group not defined for this network");
            return 26;
        }
        if (l_hash.empty()) {
            zyr_json_rpc_error_add(a_reply, 27, "Can't save NULL public key hash in database");
            return 27;
        }
        // The key itself is the information; the value is a one-byte placeholder, and the list
        // subcommand prints keys only.
        if (zyr_global_db_set_sync(l_group_text.c_str(), l_hash.c_str(), "1", 1, false)) {
            zyr_json_rpc_error_add(a_reply, 27, "Can't save public key hash %s in database", l_hash.c_str());
            return 27;
        }
        // Success is shown as an empty object in the reply, with no text of its own.
        s_add(a_reply, json_object_new_object());
        return 0;
    }
    if (!strcmp(a_what, "list")) {
        if (l_group_text.empty()) {
            zyr_json_rpc_error_add(a_reply, 28, "Database ACL group not defined for this network");
            return 28;
        }
        size_t l_count = 0;
        zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync(l_group_text.c_str(), &l_count);
        json_object *o = json_object_new_object();
        // "ca_list" has two shapes: a string when the group is empty and an array of hashes
        // otherwise. Readers of the reply have to accept both.
        if (!l_count) {
            json_object_object_add(o, "ca_list", json_object_new_string("No entries found"));
        } else {
            json_object *l_list = json_object_new_array();
            for (size_t i = 0; i < l_count; i++)
                json_object_array_add(l_list, json_object_new_string(l_objs[i].key ? l_objs[i].key : ""));
            json_object_object_add(o, "ca_list", l_list);
        }
        // Releases the records with their keys; the JSON strings made above are copies and stay
        // valid.
        zyr_global_db_objs_delete(l_objs, l_count);
        s_add(a_reply, o);
        return 0;
    }
    if (!strcmp(a_what, "del")) {
        const char *l_hash_arg = s_opt(argc, argv, "-hash");
        if (!l_hash_arg) {
            zyr_json_rpc_error_add(a_reply, 29, "Format should be 'net ca del -hash <hash string>");
            return 29;
        }
        if (l_group_text.empty()) {
            zyr_json_rpc_error_add(a_reply, 30, "Database ACL group not defined for this network");
            return 30;
        }
        if (zyr_global_db_del_sync(l_group_text.c_str(), l_hash_arg)) {
            zyr_json_rpc_error_add(a_reply, 31, "Can't find certificate public key hash in database");
            return 31;
        }
        // The message has a fixed buffer and snprintf cuts it if the argument is long; the
        // deletion above has already used the full text.
        char l_text[256];
        snprintf(l_text, sizeof(l_text), "Certificate %s has been deleted.", l_hash_arg);
        s_add(a_reply, json_object_new_string(l_text));
        return 0;
    }
    zyr_json_rpc_error_add(a_reply, 32, "Subcommand 'ca' requires one of parameter: add, list, del");
    return 32;
}

int s_poa_certs(zyr_chain_net_t *a_net, json_object *a_reply)
{
    // No key array at all is an error, while an array with a count of zero is answered normally
    // with "empty".
    if (!a_net->poa_keys) {
        zyr_json_rpc_error_add(a_reply, 33, "No PoA certs found for this network");
        return 33;
    }
    json_object *o = json_object_new_object();
    if (!a_net->poa_keys_count) {
        json_object_object_add(o, "poa_certs", json_object_new_string("empty"));
    } else {
        json_object *l_list = json_object_new_array();
        for (size_t i = 0; i < a_net->poa_keys_count; i++) {
            zyr_hash_fast_t l_h = {};
            // A key whose hash cannot be computed is left out, so the list can be shorter than
            // poa_keys_count.
            if (zyr_pkey_get_hash(a_net->poa_keys[i], &l_h))
                json_object_array_add(l_list, json_object_new_string(s_hash_text(l_h).c_str()));
        }
        json_object_object_add(o, "poa_certs", l_list);
    }
    s_add(a_reply, o);
    return 0;
}

// Gives three kinds of answer: the names of the networks, the chain names of one network, or the
// networks together with their chains and default datum types. The word "chains" is accepted only
// directly after "list".
int s_list(int argc, char **argv, json_object *a_reply)
{
    bool l_chains = argc > 2 && !strcmp(argv[2], "chains");
    if (!l_chains && argc > 2) {
        zyr_json_rpc_error_add(a_reply, 14, "To many arguments for 'net list' command see help");
        return 14;
    }
    json_object *o = json_object_new_object();
    if (!l_chains) {
        json_object *l_nets = json_object_new_array();
        for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n))
            json_object_array_add(l_nets, json_object_new_string(n->name));
        json_object_object_add(o, "networks", l_nets);
        s_add(a_reply, o);
        return 0;
    }
    // The position is asked for, not the value, so that "-net" as the last word can be told apart
    // from no "-net" at all: the first is error 12, the second lists every network.
    int l_net_idx = zyr_cli_server_cmd_check_option(argv, 0, argc, "-net");
    if (l_net_idx >= 0) {
        // Tests the index against argc before reading, since the option may be the last word.
        const char *l_name = l_net_idx + 1 < argc ? argv[l_net_idx + 1] : nullptr;
        if (!l_name) {
            json_object_put(o);
            zyr_json_rpc_error_add(a_reply, 12, "Parameter '-net' require <net name>");
            return 12;
        }
        zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_name);
        if (!l_net) {
            json_object_put(o);
            zyr_json_rpc_error_add(a_reply, 13, "Wrong <net name>, use 'net list' command to display a list of available networks");
            return 13;
        }
        json_object *l_list = json_object_new_array();
        for (size_t i = 0; i < l_net->chains_count; i++)
            json_object_array_add(l_list, json_object_new_string(l_net->chains[i]->name));
        json_object_object_add(o, "net", json_object_new_string(l_net->name));
        json_object_object_add(o, "chains", l_list);
        s_add(a_reply, o);
        return 0;
    }
    json_object *l_nets = json_object_new_array();
    for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n)) {
        json_object *l_net = json_object_new_object();
        json_object_object_add(l_net, "name", json_object_new_string(n->name));
        json_object *l_list = json_object_new_array();
        for (size_t i = 0; i < n->chains_count; i++) {
            zyr_chain_t *c = n->chains[i];
            json_object *l_chain = json_object_new_object();
            json_object_object_add(l_chain, "name", json_object_new_string(c->name));
            // "default_types" is left out for a chain that has none, so a reader must treat the
            // key as optional.
            if (c->default_datum_types_count) {
                json_object *l_types = json_object_new_array();
                for (uint16_t k = 0; k < c->default_datum_types_count; k++)
                    json_object_array_add(l_types, json_object_new_string(zyr_chain_type_to_str(c->default_datum_types[k])));
                json_object_object_add(l_chain, "default_types", l_types);
            }
            json_object_array_add(l_list, l_chain);
        }
        json_object_object_add(l_net, "chain", l_list);
        json_object_array_add(l_nets, l_net);
    }
    json_object_object_add(o, "networks", l_nets);
    s_add(a_reply, o);
    return 0;
}

// Stops the network, rebuilds its ledger from its chain files and asks for ONLINE again when
// it was going there.
int s_ledger_reload(zyr_chain_net_t *a_net, json_object *a_reply)
{
    // The answer must be kept before the purge, because it alone decides whether the network is
    // sent back online at the end.
    bool l_was_online = zyr_chain_net_stop(a_net);
    sleep(1);
    (void)zyr_chain_net_purge(a_net);
    if (l_was_online)
        (void)zyr_chain_net_state_go_to(a_net, NET_STATE_ONLINE);
    s_add(a_reply, json_object_new_object());
    return 0;
}

}  // namespace

// Joins the network's group prefix and the configured name with a dot: a prefix "net1" and the
// item "acl" give "net1.acl". The result is allocated and the caller frees it; a missing net,
// config or item gives null.
extern "C" char *zyr_chain_net_get_gdb_group_acl(const zyr_chain_net_t *net)
{
    const char *l_name = net && net->config ? zyr_config_get_item_str_default(net->config, "auth", "acl_accept_ca_gdb", nullptr)
                                            : nullptr;
    return l_name ? strdup((std::string(zyr_chain_net_get_gdb_groups_prefix(net)) + "." + l_name).c_str()) : nullptr;
}

// Entry point of the command. Subcommands are tried in a fixed order and the first word found on
// the line decides, so a line holding both "stats" and "go" runs "stats".
extern "C" int zyr_chain_net_cli_net(int argc, char **argv, json_object *reply, int version)
{
    // Without a reply there is nowhere to put an error, so this is only logged and answered with
    // -1.
    if (!reply || !argv) {
        zyr_log_sanity();
        return -1;
    }
    // Checked ahead of the subcommand, so a wrong -H is refused even where the hash format plays
    // no part.
    const char *l_hash_type = s_opt(argc, argv, "-H");
    if (l_hash_type && strcmp(l_hash_type, "hex") && strcmp(l_hash_type, "base58")) {
        zyr_json_rpc_error_add(reply, 11, "invalid parameter -H, valid values: -H <hex | base58>");
        return 11;
    }
    // Handled before the network is parsed, because "net list" has to work without -net.
    if (argc > 1 && !strcmp(argv[1], "list"))
        return s_list(argc, argv, reply);
    int l_idx = 1;
    zyr_chain_net_t *l_net = nullptr;
    zyr_chain_t *l_chain = nullptr;
    if (int l_rc = zyr_chain_node_cli_cmd_values_parse_net_chain_for_json(reply, &l_idx, argc, argv, &l_chain, &l_net, -1))
        return l_rc;
    // Covers a parse that reports success without having found a network; the handlers below use
    // the pointer without testing it.
    if (!l_net)
        return ZYR_CHAIN_NODE_CLI_ERR_NET_MISSING;
    const char *l_mode = s_opt(argc, argv, "-mode");
    // s_apply_mode compares the mode only with "all", so the default merely has to be a different
    // word to mean an update and not a full run.
    if (!l_mode)
        l_mode = "updates";
    if (const char *v = s_opt(argc, argv, "stats"))
        return s_stats(l_net, argc, argv, v, reply);
    if (const char *v = s_opt(argc, argv, "go"))
        return s_go(l_net, v, l_mode, reply);
    if (const char *v = s_opt(argc, argv, "get"))
        return s_get(l_net, v, version, reply);
    if (const char *v = s_opt(argc, argv, "link"))
        return s_link(l_net, v, reply);
    if (s_opt(argc, argv, "sync")) {
        (void)zyr_chain_net_state_go_to(l_net, NET_STATE_SYNC_CHAINS);
        // The state is read after the request here, unlike in s_go, so "current" may already show
        // its effect.
        json_object *l_sm = json_object_new_object();
        json_object_object_add(l_sm, "current", json_object_new_string(zyr_chain_net_state_name(zyr_chain_net_get_state(l_net))));
        json_object_object_add(l_sm, "requested", json_object_new_string("SYNC_ALL"));
        json_object *o = json_object_new_object();
        json_object_object_add(o, "state_machine", l_sm);
        s_add(reply, o);
        return 0;
    }
    if (const char *v = s_opt(argc, argv, "ca"))
        return s_ca(l_net, argc, argv, v, reply);
    if (const char *v = s_opt(argc, argv, "ledger")) {
        // A word other than "reload" does not return here; it falls through to the general error
        // at the end. "poa_certs" behaves the same with a word other than "list".
        if (!strcmp(v, "reload"))
            return s_ledger_reload(l_net, reply);
    }
    if (const char *v = s_opt(argc, argv, "poa_certs")) {
        if (!strcmp(v, "list"))
            return s_poa_certs(l_net, reply);
    }
    // The reply gets an empty object as well as the error, so the result array is not empty even
    // when no subcommand was recognised.
    s_add(reply, json_object_new_object());
    zyr_json_rpc_error_add(reply, 34, "Command 'net' requires one of subcomands: sync, link, go, get, stats, ca, ledger");
    return 34;
}
