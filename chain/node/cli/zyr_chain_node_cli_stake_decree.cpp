// The root nodes' decrees: "srv_stake approve", "min_value", "max_weight" and "pkey_update";
// see zyr_chain_node_cli_stake_internal.h.
#include "chain/node/cli/zyr_chain_node_cli_stake_internal.h"

#include <memory>
#include <vector>

#include "chain/common/zyr_chain_datum_decree.h"
#include "chain/node/base/zyr_coin_math.h"
#include "sdk/core/zyr_math_convert.h"

#define LOG_TAG "zyr_chain_net_srv_stake_pos_delegate"

namespace zyr_stake_cli {

// True when the certificate's key is one of the network's root keys.
bool is_root_cert(const zyr_chain_net_t *a_net, const zyr_cert_t *a_cert)
{
    zyr_pkey_t *l_pkey = a_cert->enc_key ? zyr_pkey_from_enc_key(a_cert->enc_key) : nullptr;
    bool l_found = false;
    for (size_t i = 0; l_pkey && i < a_net->poa_keys_count && !l_found; i++) {
        const zyr_pkey_t *k = a_net->poa_keys[i];
        l_found = k && k->header.type == l_pkey->header.type && k->header.size == l_pkey->header.size &&
                  !memcmp(k->pkey, l_pkey->pkey, l_pkey->header.size);
    }
    free(l_pkey);
    return l_found;
}

// The "-poa_cert" certificate when it is a root one, else the error added (its code in *a_ret).
zyr_cert_t *root_cert(const ctx &c, const char *a_cmd, zyr_chain_net_t *a_net, int *a_ret)
{
    const char *l_name = c.a.opt(2, "-poa_cert");
    if (!l_name) {
        *a_ret = zyr_node_cli_fail(c.reply, 2, 2, "Command '%s' requires parameter -poa_cert", a_cmd);
        return nullptr;
    }
    zyr_cert_t *l_cert = zyr_cert_find_by_name(l_name);
    if (!l_cert) {
        *a_ret = zyr_node_cli_fail(c.reply, 14, 14, "Specified certificate not found");
        return nullptr;
    }
    if (!is_root_cert(a_net, l_cert)) {
        *a_ret = zyr_node_cli_fail(c.reply, 18, 18, "Specified certificate is not PoA root one");
        return nullptr;
    }
    return l_cert;
}

zyr_chain_net_t *decree_net(const ctx &c, const char *a_cmd, int *a_ret)
{
    const char *l_net_name = c.a.opt(2, "-net");
    if (!l_net_name) {
        *a_ret = zyr_node_cli_fail(c.reply, 2, 2, "Command '%s' requires parameter -net", a_cmd);
        return nullptr;
    }
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        *a_ret = zyr_node_cli_fail(c.reply, 3, 3, "Network %s not found", l_net_name);
    return l_net;
}

// One 32-byte value record in a decree of that subtype, signed and placed: the mempool key or NULL.
char *value_decree(zyr_chain_net_t *a_net, uint16_t a_subtype, uint16_t a_tsd_type, uint256_t a_value,
                   zyr_cert_t *a_cert)
{
    uint8_t l_tsd[ZYR_TSD_HEADER_SIZE + sizeof(uint256_t)];
    zyr_tsd_write(l_tsd, a_tsd_type, &a_value, sizeof a_value);
    zyr_chain_datum_decree_t *l_decree = zyr_chain_net_srv_stake_decree_compose(a_net, a_subtype, l_tsd, sizeof l_tsd,
                                                                                 a_cert);
    char *l_key = l_decree ? zyr_chain_net_srv_stake_decree_put(l_decree, a_net) : nullptr;
    free(l_decree);
    return l_key;
}

void decree_success(json_object *a_reply, char *a_key)
{
    json_object *o = json_object_new_object();
    add_str(o, "status", "success");
    add_str(o, "decree_hash", a_key);
    free(a_key);
    json_object_array_add(a_reply, o);
}

int approve(const ctx &c)
{
    int l_ret = 0;
    zyr_chain_net_t *l_net = decree_net(c, "approve", &l_ret);
    if (!l_net)
        return l_ret;
    zyr_cert_t *l_cert = root_cert(c, "approve", l_net, &l_ret);
    if (!l_cert)
        return l_ret;
    const char *l_tx_text = c.a.opt(2, "-tx");
    if (!l_tx_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'approve' requires parameter -tx");
    zyr_hash_fast_t l_hash;
    if (zyr_chain_hash_fast_from_str(l_tx_text, &l_hash))
        return zyr_node_cli_fail(c.reply, 4, 4, "Invalid transaction hash format");
    zyr_chain_datum_decree_t *l_decree = zyr_chain_net_srv_stake_decree_approve(l_net, &l_hash, l_cert);
    char *l_key = l_decree ? zyr_chain_net_srv_stake_decree_put(l_decree, l_net) : nullptr;
    free(l_decree);
    if (!l_key)
        return zyr_node_cli_fail(c.reply, 19, 19, "Approve decree error");
    char l_text[128];
    snprintf(l_text, sizeof l_text, "Approve decree %s successfully created", l_key);
    free(l_key);
    json_object_array_add(c.reply, json_object_new_string(l_text));
    return 0;
}

int min_value(const ctx &c)
{
    int l_ret = 0;
    zyr_chain_net_t *l_net = decree_net(c, "min_value", &l_ret);
    if (!l_net)
        return l_ret;
    if (!zyr_chain_net_get_chain_by_chain_type(l_net, CHAIN_TYPE_ANCHOR))
        return zyr_node_cli_fail(c.reply, 22, 22, "No chain supported anchor datum type");
    zyr_cert_t *l_cert = root_cert(c, "min_value", l_net, &l_ret);
    if (!l_cert)
        return l_ret;
    const char *l_value_text = c.a.opt(2, "-value");
    if (!l_value_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'min_value' requires parameter -value");
    uint256_t l_value = amount(l_value_text);
    if (is_zero(l_value))
        return zyr_node_cli_fail(c.reply, 2, 2, "Unrecognized number in '-value' param");
    char *l_key = value_decree(l_net, ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_MIN_VALUE,
                               ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_MIN_VALUE, l_value, l_cert);
    if (!l_key)
        return zyr_node_cli_fail(c.reply, 23, 23, "Minimum stake value setting failed");
    decree_success(c.reply, l_key);
    return 0;
}

int max_weight(const ctx &c)
{
    int l_ret = 0;
    zyr_chain_net_t *l_net = decree_net(c, "max_weight", &l_ret);
    if (!l_net)
        return l_ret;
    if (!zyr_chain_net_get_chain_by_chain_type(l_net, CHAIN_TYPE_ANCHOR))
        return zyr_node_cli_fail(c.reply, 22, 22, "No chain supported anchor datum type");
    zyr_cert_t *l_cert = root_cert(c, "max_weight", l_net, &l_ret);
    if (!l_cert)
        return l_ret;
    const char *l_percent_text = c.a.opt(2, "-percent");
    if (!l_percent_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'max_weight' requires parameter -percent");
    // A percent is a coin amount; a whole number ("25") is that many percent.
    std::string l_percent_coins = l_percent_text;
    if (!strchr(l_percent_text, '.'))
        l_percent_coins += ".0";
    uint256_t l_percent = zyr_uint256_scan_decimal(l_percent_coins.c_str());
    if (is_zero(l_percent))
        return zyr_node_cli_fail(c.reply, 2, 2, "Unrecognized number in '-percent' param");
    if (compare256(l_percent, c_tax_max) >= 0)
        return zyr_node_cli_fail(c.reply, 25, 25, "Percent must be lower than 100%%");
    char *l_key = value_decree(l_net, ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_VALIDATOR_MAX_WEIGHT,
                               ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_VALUE, div_u64(l_percent, 100), l_cert);
    if (!l_key)
        return zyr_node_cli_fail(c.reply, 24, 24, "Maximum weight setting failed");
    decree_success(c.reply, l_key);
    return 0;
}

// The signer key of that hash known to one of the network's chains (new), or NULL.
zyr_pkey_t *chain_pkey(zyr_chain_net_t *a_net, const zyr_hash_fast_t &a_hash)
{
    zyr_pkey_t *l_pkey = nullptr;
    for (size_t i = 0; i < a_net->chains_count && !l_pkey; i++)
        l_pkey = zyr_chain_cs_blocks_get_pkey_by_hash(a_net->chains[i], &a_hash);
    return l_pkey;
}

int pkey_update(const ctx &c)
{
    int l_ret = 0;
    zyr_chain_net_t *l_net = decree_net(c, "pkey_update", &l_ret);
    if (!l_net)
        return l_ret;
    if (!zyr_chain_net_srv_stake_net_exists(l_net->id))
        return zyr_node_cli_fail(c.reply, 20, 20, "Specified net have no stake service activated");
    zyr_cert_t *l_cert = root_cert(c, "pkey_update", l_net, &l_ret);
    if (!l_cert)
        return l_ret;
    std::unique_ptr<zyr_pkey_t, void (*)(void *)> l_pkey(nullptr, free);
    if (const char *l_hash_text = c.a.opt(2, "-pkey_hash")) {
        zyr_hash_fast_t l_hash;
        if (zyr_chain_hash_fast_from_str(l_hash_text, &l_hash))
            return zyr_node_cli_fail(c.reply, 4, 4, "Invalid pkey hash format");
        l_pkey.reset(chain_pkey(l_net, l_hash));
        if (!l_pkey)
            return zyr_node_cli_fail(c.reply, 15, 15, "Specified pkey hash %s isn't delegated or approved",
                                     hex(l_hash).c_str());
    } else if (const char *l_full_text = c.a.opt(2, "-pkey_full")) {
        l_pkey.reset(zyr_pkey_get_from_str(l_full_text));
        if (!l_pkey)
            return zyr_node_cli_fail(c.reply, 15, 15, "Specified pkey can't be read");
    } else {
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'pkey_update' requires parameter -pkey_hash or -pkey_full");
    }
    zyr_hash_fast_t l_key_hash = {};
    (void)zyr_pkey_get_hash(l_pkey.get(), &l_key_hash);
    const zyr_chain_net_srv_stake_item_t *l_item = zyr_chain_net_srv_stake_check_pkey_hash(l_net->id, &l_key_hash);
    if (!l_item)
        return zyr_node_cli_fail(c.reply, 27, 27, "Specified pkey hash %s isn't delegated or approved",
                                 hex(l_key_hash).c_str());
    if (l_item->pkey)
        return zyr_node_cli_fail(c.reply, 27, 27, "Specified pkey already present");
    size_t l_pkey_size = zyr_pkey_get_size(l_pkey.get());
    std::vector<uint8_t> l_tsd(ZYR_TSD_HEADER_SIZE + l_pkey_size);
    zyr_tsd_write(l_tsd.data(), ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_PKEY, l_pkey.get(), l_pkey_size);
    zyr_chain_datum_decree_t *l_decree = zyr_chain_net_srv_stake_decree_compose(
        l_net, ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_UPDATE, l_tsd.data(), l_tsd.size(), l_cert);
    char *l_key = l_decree ? zyr_chain_net_srv_stake_decree_put(l_decree, l_net) : nullptr;
    free(l_decree);
    if (!l_key)
        return zyr_node_cli_fail(c.reply, 19, 19, "pkey update decree error");
    char l_text[128];
    snprintf(l_text, sizeof l_text, "pkey update decree %s successfully created", l_key);
    free(l_key);
    json_object_array_add(c.reply, json_object_new_string(l_text));
    return 0;
}

} // namespace zyr_stake_cli
