// The "node" command; see zyr_chain_node_cli_node.h.
#include "chain/node/cli/zyr_chain_node_cli_node.h"

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_datum_decree.h"
#include "chain/node/net/zyr_chain_net_balancer.h"
#include "chain/node/net/zyr_chain_net_node_list.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/wallet/zyr_chain_node_client.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_time.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/core/zyr_uuid.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/io/zyr_cli_server.h"
#include "sdk/io/zyr_events.h"
#include "sdk/io/zyr_http_ban_list.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_cluster.h"
#include "sdk/net/zyr_stream.h"

// Runs one "node" command line. The entry point at the end looks up the subcommand, resolves the
// network, reads the shared options into one node_opts and dispatches on the word's table index.
// The handlers read or change node records, ask for a node list update, test a connection or put a
// signed decree into the mempool. Their result goes out twice, as reply text and as a return code.
// Option strings stay pointers into argv, while buffers returned by the library calls are released
// here with free or the matching delete call.
#define LOG_TAG "chain_node_cli_cmd"

namespace {

// Expands to a call that uses a_reply from the enclosing scope, so a function that uses it needs a
// parameter of exactly that name. The first argument is a printf-style format, which is why
// ready-made text goes through "%s": a percent sign in a host or dump would otherwise be read as a
// conversion.
#define reply(...) zyr_cli_server_cmd_set_reply_text(a_reply, __VA_ARGS__)

// The search starts at index 2, past the command word and the subcommand. Callers take null as
// "option not given".
const char *s_opt(int argc, char **argv, const char *a_name)
{
    const char *l_value = nullptr;
    zyr_cli_server_cmd_find_option_val(argv, 2, argc, a_name, &l_value);
    return l_value;
}

// Accepts two spellings, four hex groups joined by "::" or "0x" with 16 digits, and writes a_out
// only on success.
bool s_parse_addr(const char *a_text, uint64_t *a_out)
{
    unsigned short w[4];
    // Catches trailing characters: if anything follows the address, %c matches too and the count
    // goes one above the expected value, so the text is refused.
    char l_tail;
    // The first group becomes the top 16 bits: "0001::0002::0003::0004" gives 0x0001000200030004.
    if (sscanf(a_text, "%4hx::%4hx::%4hx::%4hx%c", &w[0], &w[1], &w[2], &w[3], &l_tail) == 4) {
        *a_out = ((uint64_t)w[0] << 48) | ((uint64_t)w[1] << 32) | ((uint64_t)w[2] << 16) | w[3];
        return true;
    }
    unsigned long long l_v;
    // The length test demands the full form, 2 characters of prefix plus 16 digits, so a shortened
    // "0x1234" is refused.
    if (sscanf(a_text, "0x%16llx%c", &l_v, &l_tail) == 1 && strlen(a_text) == 18) {
        *a_out = l_v;
        return true;
    }
    return false;
}

std::string s_addr_text(uint64_t a_addr)
{
    zyr_stream_node_addr_t l_a;
    l_a.uint64 = a_addr;
    // The characters are copied into a std::string, so the caller's text doesn't depend on the
    // helper's storage.
    return zyr_stream_node_addr_to_str_static_(l_a).s;
}

// Options shared by the subcommands. The strings are null when absent and point into argv. The
// parsed numbers live in the record, where zero stands for "not given".
struct node_opts {
    const char *addr = nullptr, *port = nullptr, *alias = nullptr, *cell = nullptr, *host = nullptr;
    std::vector<uint8_t> record;  // zyr_chain_node_info_record_t sized for the host
    // The pointer is into the vector's storage, so it must be fetched again after each assign to
    // the record.
    zyr_chain_node_info_record_t *info() { return (zyr_chain_node_info_record_t *)record.data(); }
};

// The common options into the record being built; 0 or the code of the reply set.
int s_parse_opts(int argc, char **argv, node_opts *o, void **a_reply)
{
    o->addr = s_opt(argc, argv, "-addr");
    o->port = s_opt(argc, argv, "-port");
    o->alias = s_opt(argc, argv, "-alias");
    o->cell = s_opt(argc, argv, "-cell");
    o->host = s_opt(argc, argv, "-host");
    size_t l_host = o->host ? strlen(o->host) : 0;
    // The host length is later stored in a single byte, hence the limit of 255.
    if (l_host > 255) {
        reply("Can't parse host string %s", o->host);
        return -6;
    }
    // The zero fill matters: fields whose option is missing read as 0 later. Only address, port
    // and cell are filled in here; the host text is left in o->host for s_add to parse.
    o->record.assign(ZYR_CHAIN_NODE_INFO_HEAD_SIZE + 1 + l_host, 0);
    uint64_t l_addr = 0;
    if (o->addr && !s_parse_addr(o->addr, &l_addr)) {
        reply("Can't parse node address %s", o->addr);
        return -5;
    }
    o->info()->node_addr = l_addr;
    if (o->port) {
        uint16_t l_port = 0;
        zyr_digit_from_string(o->port, &l_port, sizeof(l_port));
        // Zero covers both unreadable text and an explicit "-port 0", as later code reads port 0
        // as unset.
        if (!l_port) {
            reply("Can't parse host port %s", o->port);
            return -4;
        }
        o->info()->ext_port = l_port;
    }
    if (o->cell) {
        uint64_t l_cell = 0;
        zyr_digit_from_string(o->cell, &l_cell, sizeof(l_cell));
        o->info()->cell_id = l_cell;
    }
    return 0;
}

// Works in two ways. With -addr or -host the record is written directly, which needs an authorised
// node. With neither, this node asks to have its own address listed, and only a port has to be
// found.
int s_add(zyr_chain_net_t *a_net, node_opts &o, void **a_reply)
{
    if (o.addr || o.host) {
        if (!zyr_chain_net_is_my_node_authorized(a_net)) {
            reply("You have no access rights");
            return -10;
        }
        char l_host[256] = "";
        uint16_t l_port = 0;
        struct sockaddr_storage l_sa;
        int l_family = 0;
        // A host is compulsory on this path, so -addr on its own ends here with -6.
        if (!o.host || zyr_net_parse_config_address(o.host, l_host, &l_port, &l_sa, &l_family) < 0) {
            reply("Can't parse host string %s", o.host ? o.host : "");
            return -6;
        }
        if (o.info()->ext_port)
            l_port = o.info()->ext_port;
        if (!l_port) {
            reply("Unspecified port");
            return -7;
        }
        size_t l_len = strnlen(l_host, 255);
        // The parsed host can be shorter than the option text, for example once a port is split
        // off, so the record is sized afresh. The assign wipes the earlier values, and address and
        // cell are therefore parsed again. The extra zero byte ends the host text but isn't
        // counted in ext_host_len.
        o.record.assign(ZYR_CHAIN_NODE_INFO_HEAD_SIZE + 1 + l_len, 0);
        zyr_chain_node_info_record_t *l_info = o.info();
        uint64_t l_addr = 0, l_cell = 0;
        if (o.addr)
            (void)s_parse_addr(o.addr, &l_addr);
        if (o.cell)
            zyr_digit_from_string(o.cell, &l_cell, sizeof(l_cell));
        l_info->node_addr = l_addr;
        l_info->cell_id = l_cell;
        l_info->ext_port = l_port;
        l_info->ext_host_len = (uint8_t)l_len;
        memcpy(l_info->ext_host, l_host, l_len);
        // A record found for the same host is removed before the new one is saved, so the host
        // isn't left listed under its former address. The found record belongs to this function
        // and is freed after its last use.
        if (zyr_chain_node_info_record_t *l_old = zyr_chain_node_list_ip_check(l_info, a_net)) {
            log_it(ZYR_LOG_INFO, "Replace existed node with same ip %s address %s -> %s", l_host,
                   s_addr_text(l_old->node_addr).c_str(), s_addr_text(l_info->node_addr).c_str());
            zyr_stream_node_addr_t l_old_addr = {l_old->node_addr};
            (void)zyr_chain_node_info_del(a_net, &l_old_addr);
            free(l_old);
        }
        int l_rc = zyr_chain_node_info_save(a_net, l_info);
        if (l_rc)
            reply("Can't add node %s, error %d", o.addr ? o.addr : "", l_rc);
        else
            reply("Successfully added node %s", o.addr ? o.addr : "");
        return l_rc;
    }
    // The port is looked for in order, and the first nonzero value wins: -port, the record already
    // stored for this node, listen-port-tcp in the configuration, then the first listen address if
    // the server is enabled.
    uint16_t l_port = o.info()->ext_port;
    if (!l_port) {
        zyr_chain_node_info_record_t *l_mine = zyr_chain_node_info_read(a_net, &g_node_addr);
        if (l_mine) {
            l_port = l_mine->ext_port;
            free(l_mine);
        }
    }
    if (!l_port)
        l_port = (uint16_t)_zyr_config_get_item_uint(g_config, "server", "listen-port-tcp", 0);
    if (!l_port && zyr_config_get_item_bool_default(g_config, "server", "enabled", false)) {
        uint16_t l_count = 0;
        char **l_addrs = zyr_config_get_array_str(g_config, "server", "listen-address", &l_count);
        if (l_addrs && l_count) {
            char l_host[256];
            struct sockaddr_storage l_sa;
            int l_family = 0;
            if (zyr_net_parse_config_address(l_addrs[0], l_host, &l_port, &l_sa, &l_family) < 0) {
                reply("Invalid server IP address, check [server] section in vorteline-node.cfg");
                return -8;
            }
        }
    }
    if (!l_port) {
        reply("Unspecified port");
        return -9;
    }
    int l_code = zyr_chain_net_node_list_request(a_net, l_port, true, 'a');
    static const char *const c_texts[] = {nullptr,
                                          "Successfully added",
                                          "No server",
                                          "Didn't add your address node to node list",
                                          "Can't calculate hash for your addr",
                                          "Can't do handshake for your node",
                                          "The node already exists",
                                          "Can't process node list HTTP request"};
    // Codes 1 to 7 index the table, whose entry 0 is an unused null. Code 1 means success and is
    // turned into the 0 that the command returns for it; the others are returned unchanged.
    if (l_code >= 1 && l_code <= 7) {
        reply("%s", c_texts[l_code]);
        return l_code == 1 ? 0 : l_code;
    }
    reply("Can't process request, error %d", l_code);
    return l_code;
}

// With -addr the named record is deleted directly, which needs an authorised node. Without it a
// removal request is sent for this node.
int s_del(zyr_chain_net_t *a_net, node_opts &o, void **a_reply)
{
    if (o.addr) {
        if (!zyr_chain_net_is_my_node_authorized(a_net)) {
            reply("You have no access rights");
            return -10;
        }
        zyr_stream_node_addr_t l_addr = {o.info()->node_addr};
        int l_rc = zyr_chain_node_info_del(a_net, &l_addr);
        if (l_rc) {
            reply("Can't delete node %s, error %d", o.addr, l_rc);
            return l_rc;
        }
        reply("Successfully deleted node %s", o.addr);
        return 0;
    }
    int l_code = zyr_chain_net_node_list_request(a_net, 0, true, 'r');
    // For a removal request the success code is 8, not the 1 that s_add expects.
    if (l_code == 8) {
        reply("Sucessfully deleted");
        return 0;
    }
    reply("Can't process request, error %d", l_code);
    return l_code;
}

// Looks up the stored record for -addr, connects to the host and port in it and waits for the
// connected state. The connection serves only as a test and is closed afterwards.
int s_handshake(zyr_chain_net_t *a_net, node_opts &o, void **a_reply)
{
    if (o.alias) {
        reply("No address found by alias");
        return -4;
    }
    // A zero address counts as missing, whatever its spelling.
    if (!o.addr || !o.info()->node_addr) {
        reply("Addr not found");
        return -5;
    }
    zyr_stream_node_addr_t l_addr = {o.info()->node_addr};
    zyr_chain_node_info_record_t *l_rec = zyr_chain_node_info_read(a_net, &l_addr);
    if (!l_rec) {
        reply("Node record is corrupted or doesn't exist");
        return -6;
    }
    // The client call takes a different struct from the stored one, so the fields are copied
    // across one by one. The buffer has one zero byte more than the host, which ends its text.
    std::vector<uint8_t> l_compact(sizeof(zyr_chain_node_info_t) + l_rec->ext_host_len + 1, 0);
    auto *l_info = (zyr_chain_node_info_t *)l_compact.data();
    l_info->node_addr = l_rec->node_addr;
    l_info->ext_port = l_rec->ext_port;
    l_info->ext_host_len = l_rec->ext_host_len;
    memcpy(l_info->ext_host, l_rec->ext_host, l_rec->ext_host_len);
    free(l_rec);
    zyr_chain_node_client_t *l_client = zyr_chain_node_client_create_n_connect(a_net, l_info, "CN", nullptr, nullptr);
    if (!l_client) {
        reply("Can't connect");
        return -7;
    }
    // The result is kept and the client closed before the result is examined, so success and
    // timeout both release it.
    int l_rc = zyr_chain_node_client_wait(l_client, ZYR_NODE_CLIENT_STATE_CONNECTED, 5000);
    (void)zyr_chain_node_client_close_mt(l_client);
    if (l_rc) {
        reply("No response from node");
        return -8;
    }
    reply("Connection established");
    return 0;
}

// Reads the network's whole node group and builds the table as one string, since the reply is set
// once.
int s_list(zyr_chain_net_t *a_net, node_opts &o, void **a_reply)
{
    if (o.alias) {
        log_it(ZYR_LOG_ERROR, "Node address with specified params not found");
        return -1;
    }
    char *l_group = zyr_chain_node_list_group(a_net);
    size_t l_count = 0;
    zyr_global_db_obj_t *l_objs = l_group ? zyr_global_db_get_all_sync(l_group, &l_count) : nullptr;
    free(l_group);
    std::string l_text = "Node list:\n";
    if (!l_count) {
        l_text += "No records\n";
        reply("%s", l_text.c_str());
        zyr_global_db_objs_delete(l_objs, l_count);
        return 0;
    }
    char l_buf[512];
    // This is the number of entries read from the group, including those the loop skips.
    snprintf(l_buf, sizeof(l_buf), "Got %zu nodes:\n", l_count);
    l_text += l_buf;
    snprintf(l_buf, sizeof(l_buf), "%-26s%-20s%-8s%s", "Address", "IPv4", "Port", "Timestamp\n");
    l_text += l_buf;
    for (size_t i = 0; i < l_count; i++) {
        const zyr_global_db_obj_t &r = l_objs[i];
        if (!zyr_chain_node_info_holds_host(r.value, r.value_len)) {
            log_it(ZYR_LOG_ERROR, "Empty node record %s, skip it", r.key ? r.key : "");
            continue;
        }
        zyr_chain_node_info_record_t l_head;
        // The value is a plain byte buffer, so the fixed part is copied into a local struct
        // instead of being read through a cast pointer. The host check above has to come first.
        memcpy(&l_head, r.value, sizeof(l_head));
        if (!l_head.node_addr) {
            log_it(ZYR_LOG_ERROR, "Node address is empty");
            continue;
        }
        std::string l_host((const char *)r.value + ZYR_CHAIN_NODE_INFO_HEAD_SIZE, l_head.ext_host_len);
        // Cuts the string at its first NUL. The stored length may include terminators, which would
        // otherwise count towards the column width.
        l_host = l_host.c_str();
        char l_time[80] = "";
        (void)zyr_nanotime_to_str_rfc822(l_time, sizeof(l_time), r.timestamp);
        snprintf(l_buf, sizeof(l_buf), "%s    %-20s%-8d%-32s\n", s_addr_text(l_head.node_addr).c_str(), l_host.c_str(),
                 (int)l_head.ext_port, l_time);
        l_text += l_buf;
    }
    zyr_global_db_objs_delete(l_objs, l_count);
    reply("%s", l_text.c_str());
    return 0;
}

// Builds a decree holding one TSD item, signs it with the -certs certificates and submits it to
// the mempool of the network's decree chain. Ban and unban differ only in the subtype and a word
// in one error message.
int s_ban(zyr_chain_net_t *a_net, int argc, char **argv, bool a_ban, void **a_reply)
{
    zyr_chain_t *l_chain = zyr_chain_net_get_default_chain_by_chain_type(a_net, CHAIN_TYPE_DECREE);
    if (!l_chain) {
        reply("Network %s does not support decrees.", a_net->name);
        return -11;
    }
    const char *l_hash_type = s_opt(argc, argv, "-H");
    if (!l_hash_type)
        l_hash_type = "hex";
    if (strcmp(l_hash_type, "hex") && strcmp(l_hash_type, "base58")) {
        reply("invalid parameter -H, valid values: -H <hex | base58>");
        return -1;
    }
    const char *l_certs_text = s_opt(argc, argv, "-certs");
    if (!l_certs_text) {
        reply("ban create requires parameter '-certs'");
        return -106;
    }
    zyr_cert_t **l_certs = nullptr;
    size_t l_certs_count = 0;
    (void)zyr_cert_parse_str_list(l_certs_text, &l_certs, &l_certs_count);
    if (!l_certs_count) {
        free(l_certs);
        reply("decree create command request at least one valid certificate to sign the decree");
        return -106;
    }
    const char *l_word = a_ban ? "bun" : "unbun";
    const char *l_addr = s_opt(argc, argv, "-addr"), *l_host = s_opt(argc, argv, "-host");
    // Stays null whenever no item could be made. The branches below have set the reply for a bad
    // or missing option, so the shared exit only frees and returns.
    zyr_tsd_t *l_tsd = nullptr;
    uint64_t l_node = 0;
    if (l_addr) {
        // Parsing serves as a check only. The item carries the address as typed, including its
        // terminating NUL, not the 64-bit number. When both options are given, -addr is used and
        // -host ignored.
        if (s_parse_addr(l_addr, &l_node))
            l_tsd = zyr_tsd_create(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STRING, l_addr, strlen(l_addr) + 1);
        else
            reply("Can't convert the -addr option value to node address");
    } else if (l_host) {
        l_tsd = zyr_tsd_create(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_HOST, l_host, strlen(l_host) + 1);
    } else {
        reply("The -host or -addr option was not specified to create a %s entry creation decree.", l_word);
    }
    if (!l_tsd) {
        free(l_certs);
        return -112;
    }
    // The item is copied whole, header and value, so the decree needs room for both.
    size_t l_item = ZYR_TSD_HEADER_SIZE + l_tsd->size;
    zyr_chain_datum_decree_t *l_decree = zyr_chain_datum_decree_new(a_net->id, l_chain->id, 0, l_item);
    if (!l_decree) {
        free(l_tsd);
        free(l_certs);
        zyr_log_alloc_error();
        return -1;
    }
    // Subtype 9 is for a ban, 10 for an unban.
    l_decree->sub_type = a_ban ? 9 : 10;
    memcpy(l_decree->data_n_signs, l_tsd, l_item);
    free(l_tsd);
    size_t l_signed = 0;
    // The payload must be in place before this call, because signatures cover the content. The
    // returned pointer replaces the old one, as appending signatures can move the decree. The
    // datum size is worked out afterwards, when signs_size includes them.
    l_decree = zyr_chain_datum_decree_sign_in_cycle(l_certs, l_decree, l_certs_count, &l_signed);
    free(l_certs);
    if (!l_decree || !l_signed) {
        free(l_decree);
        reply("Decree creation failed. Successful count of certificate signing is 0");
        return -108;
    }
    zyr_chain_datum_t *l_datum = zyr_chain_datum_create(
        ZYR_CHAIN_DATUM_DECREE, l_decree, sizeof(zyr_chain_datum_decree_t) + l_decree->data_size + l_decree->signs_size);
    free(l_decree);
    char *l_hash = l_datum ? zyr_chain_mempool_datum_add(l_datum, l_chain, l_hash_type) : nullptr;
    free(l_datum);
    reply("Datum %s is %s placed in datum pool", l_hash ? l_hash : "", l_hash ? "" : " not");
    free(l_hash);
    return 0;
}

}  // namespace

extern "C" int zyr_chain_node_cli_node(int argc, char **argv, void **a_reply)
{
    // The order is tied to the case numbers in the switch below: a new word belongs at the end, or
    // the cases must be renumbered with it. "balancer", index 11, is handled by default.
    static const char *const c_words[] = {"add",  "del",  "handshake",   "connect", "alias",   "list",
                                          "dump", "connections", "ban", "unban", "banlist", "balancer"};
    int l_cmd = -1;
    for (int i = 0; argc > 1 && i < (int)(sizeof(c_words) / sizeof(c_words[0])); i++)
        if (!strcmp(argv[1], c_words[i])) {
            l_cmd = i;
            break;
        }
    if (l_cmd < 0) {
        reply("command %s not recognized", argc > 1 ? argv[1] : "");
        return -1;
    }
    const char *l_word = c_words[l_cmd];
    // These words work without -net, but a name that is given and not found is still an error for
    // dump and connections.
    bool l_net_optional = !strcmp(l_word, "dump") || !strcmp(l_word, "connections") || !strcmp(l_word, "banlist");
    const char *l_net_name = s_opt(argc, argv, "-net");
    zyr_chain_net_t *l_net = l_net_name ? zyr_chain_net_by_name(l_net_name) : nullptr;
    // Answered before the network checks and option parsing, so banlist never reaches the switch.
    if (!strcmp(l_word, "banlist")) {
        char *l_text = zyr_http_ban_list_client_dump(nullptr);
        reply("%s", l_text ? l_text : "");
        free(l_text);
        return 0;
    }
    if (!l_net_name && !l_net_optional) {
        reply("%s requires parameter '-net'", argv[0]);
        return -11;
    }
    if (l_net_name && !l_net) {
        reply("%s can't find network \"%s\"", argv[0], l_net_name);
        return -11;
    }
    node_opts o;
    // Runs for every remaining word, including ban and unban, so a malformed -addr or -port stops
    // the command here even if the handler wouldn't use it.
    if (int l_rc = s_parse_opts(argc, argv, &o, a_reply))
        return l_rc;
    switch (l_cmd) {
    case 0: return s_add(l_net, o, a_reply);
    case 1: return s_del(l_net, o, a_reply);
    case 2: return s_handshake(l_net, o, a_reply);
    case 3: reply("Not implemented yet"); return 0;
    case 4:
        if (!o.alias) {
            reply("alias can't be mapped because -alias is not found");
            return -1;
        }
        if (!o.addr) {
            reply("alias can't be mapped because -addr is not found");
            return -1;
        }
        {
            zyr_stream_node_addr_t l_addr = {o.info()->node_addr};
            if (!zyr_chain_node_alias_register(l_net, o.alias, &l_addr))
                log_it(ZYR_LOG_WARNING, "can't save alias %s", o.alias);
        }
        reply("%s", "");
        return 0;
    case 5: return s_list(l_net, o, a_reply);
    case 6: {
        // Without -net the network is null here, and without -addr the address is 0.
        char *l_text = zyr_chain_node_states_info_read(l_net, o.info()->node_addr);
        reply("%s", l_text ? l_text : "");
        free(l_text);
        return 0;
    }
    case 7: {
        // The network's own cluster takes precedence, and -cluster is consulted only without -net.
        // With neither, the pointer stays null and is passed on as such.
        zyr_cluster_t *l_cluster = nullptr;
        if (l_net) {
            if (!(l_cluster = zyr_cluster_by_mnemonim(l_net->name))) {
                reply("Not found links cluster for net %s", l_net->name);
                return 0;
            }
        } else if (const char *l_guid = s_opt(argc, argv, "-cluster")) {
            bool l_ok = false;
            zyr_guuid_t l_id = zyr_guuid_from_hex_str(l_guid, &l_ok);
            if (!l_ok) {
                reply("Can't parse cluster guid %s", l_guid);
                return 0;
            }
            if (!(l_cluster = zyr_cluster_find(&l_id))) {
                reply("Not found cluster with ID %s", l_guid);
                return 0;
            }
        }
        char *l_text = zyr_cluster_get_links_info(l_cluster);
        reply("%s", l_text ? l_text : "");
        free(l_text);
        return 0;
    }
    case 8: return s_ban(l_net, argc, argv, true, a_reply);
    case 9: return s_ban(l_net, argc, argv, false, a_reply);
    default: {
        char *l_text = zyr_chain_net_balancer_get_node_str(l_net);
        reply("%s", l_text ? l_text : "");
        free(l_text);
        return 0;
    }
    }
}
