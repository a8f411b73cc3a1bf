// The reports: "srv_stake check" (the remote validator check), "reward" and "pkey_show"; see
// zyr_chain_node_cli_stake_internal.h.
#include "chain/node/cli/zyr_chain_node_cli_stake_internal.h"

#include "sdk/core/zyr_time.h"

#define LOG_TAG "zyr_chain_net_srv_stake_pos_delegate"

namespace zyr_stake_cli {

int check(const ctx &c)
{
    const char *l_net_name = c.a.opt(1, "-net");
    zyr_chain_net_t *l_net = l_net_name ? zyr_chain_net_by_name(l_net_name) : nullptr;
    if (!l_net_name)
        return zyr_node_cli_fail(c.reply, 3, 3, "Command 'check' requires parameter -net");
    if (!l_net)
        return zyr_node_cli_fail(c.reply, 3, 3, "Network %s not found", l_net_name);
    const char *l_tx_text = c.a.opt(1, "-tx");
    if (!l_tx_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command check requires parameter -tx");
    zyr_hash_fast_t l_hash;
    if (zyr_chain_hash_fast_from_str(l_tx_text, &l_hash))
        return zyr_node_cli_fail(c.reply, 4, 4, "Can't get hash_fast from %s, check that the hash is correct",
                                 l_tx_text);
    zyr_validator_check_result_t l_res;
    memset(&l_res, 0, sizeof l_res);
    int rc = zyr_chain_net_srv_stake_check_validator(l_net, &l_hash, &l_res, 10000, 15000);
    switch (rc) {
    case -11: return zyr_node_cli_fail(c.reply, 7, 7, "Can't find conditional tx");
    case -10:
        return zyr_node_cli_fail(c.reply, 13, 13,
                                 "Can't send ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY_REQUEST packet");
    case -9: return zyr_node_cli_fail(c.reply, 12, 12, "No response from node");
    case -8: return zyr_node_cli_fail(c.reply, 11, 11, "Can't connect to remote node");
    case -7: return zyr_node_cli_fail(c.reply, 10, 10, "Node has bad size in base, see log file");
    case -6: return zyr_node_cli_fail(c.reply, 9, 9, "Node not found in base");
    case -5: return zyr_node_cli_fail(c.reply, 8, 8, "Can't calculate hash of addr");
    case -4:
        return zyr_node_cli_fail(c.reply, 6, 6, "Requested conditional transaction has no required conditional output");
    default: break;
    }
    bool v1 = c.version == 1;
    json_object *o = json_object_new_object();
    add_str(o, v1 ? "VERSION" : "version", std::string(l_res.version, strnlen(l_res.version, sizeof l_res.version)));
    struct {
        const char *v1, *key;
        uint8_t bit;
    } l_flags[] = {{"AUTO_PROC", "auto_proc", ZYR_STAKE_VALIDATOR_FLAG_AUTO_PROC},
                   {"ORDER", "order", ZYR_STAKE_VALIDATOR_FLAG_ORDER},
                   {"AUTO_ONLINE", "auto_online", ZYR_STAKE_VALIDATOR_FLAG_AUTO_ONLINE},
                   {"AUTO_UPDATE", "auto_update", ZYR_STAKE_VALIDATOR_FLAG_AUTO_UPDATE},
                   {"DATA_SIGNED", "data_signed", ZYR_STAKE_VALIDATOR_FLAG_DATA_SIGNED},
                   {"FOUND_CERT", "found_cert", ZYR_STAKE_VALIDATOR_FLAG_FOUND_CERT}};
    for (const auto &f : l_flags)
        json_object_object_add(o, v1 ? f.v1 : f.key, json_object_new_boolean((l_res.flags & f.bit) != 0));
    json_object_object_add(o, v1 ? "SIGN_CORRECT" : "sign_correct", json_object_new_boolean(l_res.sign_correct != 0));
    add_str(o, v1 ? "SUMMARY" : "summary", l_res.overall ? "Validator ready" : "There are unresolved issues");
    json_object_array_add(c.reply, o);
    return 0;
}

uint32_t u32_text(const char *a_text) { return a_text ? (uint32_t)strtoul(a_text, nullptr, 10) : 0; }

int reward(const ctx &c)
{
    const char *l_net_name = c.a.opt(1, "-net");
    const char *l_node_text = c.a.opt(1, "-node_addr");
    const char *l_from_text = c.a.opt(1, "-date_from");
    const char *l_to_text = c.a.opt(1, "-date_to");
    size_t l_limit = u32_text(c.a.opt(1, "-limit"));
    size_t l_offset = u32_text(c.a.opt(1, "-offset"));
    bool l_brief = c.a.has(1, "-brief");
    bool l_head = zyr_cli_server_cmd_find_option_val(c.a.argv, 1, c.a.argc, "-head", nullptr) != 0;
    zyr_chain_net_t *l_net = nullptr;
    if (l_net_name) {
        l_net = zyr_chain_net_by_name(l_net_name);
        if (!l_net)
            return zyr_node_cli_fail(c.reply, 28, 28,
                                     "reward requires parameter '-net' to be valid chain network name");
    } else if (!l_node_text) {
        return zyr_node_cli_fail(c.reply, 27, 27, "reward requires parameter '-net' or '-node_addr'");
    }
    uint64_t l_from = 0, l_to = 0;
    if (l_from_text) {
        l_from = zyr_time_from_str_simplified(l_from_text);
        if (!l_from)
            return zyr_node_cli_fail(c.reply, 35, 35, "Can't convert \"%s\" to date", l_from_text);
    }
    if (l_to_text) {
        l_to = zyr_time_from_str_simplified(l_to_text);
        if (!l_to)
            return zyr_node_cli_fail(c.reply, 35, 35, "Can't convert \"%s\" to date", l_to_text);
        time_t l_time = (time_t)l_to;
        struct tm l_tm;
        localtime_r(&l_time, &l_tm);
        l_tm.tm_mday += 1;
        l_tm.tm_isdst = -1;
        l_to = (uint64_t)mktime(&l_tm);
    }
    zyr_stream_node_addr_t l_node = {};
    if (l_node_text && !node_from_text(l_node_text, &l_node.uint64))
        return zyr_node_cli_fail(c.reply, 29, 29, "Can't parse node address %s", l_node_text);
    if (!l_net)
        return zyr_node_cli_fail(
            c.reply, 33, 33,
            "Could not determine the network from which to extract data for the reward command to work.");
    zyr_chain_t *l_chain = zyr_chain_net_get_default_chain_by_chain_type(l_net, CHAIN_TYPE_TX);
    if (!l_chain)
        return zyr_node_cli_fail(c.reply, 34, 34, "can't find the required chain");
    json_object *l_report = zyr_chain_net_srv_stake_reward_all(c.reply, l_node_text ? &l_node : nullptr, l_chain, l_net,
                                                               l_from, l_to, l_limit, l_offset, l_brief, l_head,
                                                               c.version);
    if (!l_report)
        return -1;
    json_object_array_add(c.reply, l_report);
    return 0;
}

int pkey_show(const ctx &c)
{
    const char *l_net_name = c.a.opt(2, "-net");
    if (!l_net_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'pkey_show' requires parameter -net");
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return zyr_node_cli_fail(c.reply, 4, 4, "Network %s not found", l_net_name);
    const char *l_pkey_text = c.a.opt(2, "-pkey");
    if (!l_pkey_text)
        return zyr_node_cli_fail(c.reply, 2, -13, "Command 'pkey_show' requires parameter -pkey");
    zyr_hash_fast_t l_hash;
    if (zyr_chain_hash_fast_from_str(l_pkey_text, &l_hash))
        return zyr_node_cli_fail(c.reply, 9, 9, "pkey not defined");
    if (!zyr_chain_net_srv_stake_net_exists(l_net->id))
        return zyr_node_cli_fail(c.reply, 9, -25, "Specified net have no stake service activated");
    zyr_pkey_t *l_pkey = nullptr;
    if (const zyr_pkey_t *l_known = zyr_chain_net_srv_stake_get_pkey_by_hash(l_net->id, &l_hash)) {
        size_t l_size = zyr_pkey_get_size(l_known);
        l_pkey = (zyr_pkey_t *)malloc(l_size);
        if (l_pkey)
            memcpy(l_pkey, l_known, l_size);
    } else {
        l_pkey = chain_pkey(l_net, l_hash);
    }
    if (!l_pkey)
        return zyr_node_cli_fail(c.reply, 9, -25, "pkey not finded");
    char *l_text = zyr_pkey_to_str(l_pkey, c.form);
    free(l_pkey);
    if (!l_text)
        return zyr_node_cli_fail(c.reply, 9, -25, "pkey not finded");
    json_object *o = json_object_new_object();
    add_str(o, "hash", l_pkey_text);
    add_str(o, "pkey", l_text);
    free(l_text);
    json_object_array_add(c.reply, o);
    return 0;
}

} // namespace zyr_stake_cli
