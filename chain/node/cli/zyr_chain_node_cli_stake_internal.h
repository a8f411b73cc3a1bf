/*
 * What the files of the node command "srv_stake" share: the command line a sub-verb reads its
 * options from, the context it answers in, the number, hash and node-address texts, and each
 * family's entry. One file per family of sub-verbs, each with its option reading and reply:
 * zyr_chain_node_cli_stake_list.cpp (list keys, list tx), _order.cpp (order), _delegate.cpp
 * (delegate, update, invalidate), _decree.cpp (approve, min_value, max_weight, pkey_update) and
 * _report.cpp (check, reward, pkey_show); zyr_chain_node_cli_stake.cpp holds the helpers below,
 * the help text and the dispatcher.
 */
#pragma once

#include <json-c/json.h>

#include <string>

#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/cli/zyr_chain_node_cli_cmd.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/io/zyr_cli_server.h"

namespace zyr_stake_cli {

const uint256_t c_tax_min = {0, 100};  // 1.0e-16 percent
const uint256_t c_tax_max = {0, (uint128_t)100 * 1000000000000000000ULL};

struct args {
    int argc;
    char **argv;
    // The word after the option, looked up from position `from`; NULL when absent or last.
    const char *opt(int a_from, const char *a_name) const
    {
        const char *l_value = nullptr;
        if (a_from < argc)
            zyr_cli_server_cmd_find_option_val(argv, a_from, argc, a_name, &l_value);
        return l_value;
    }
    bool has(int a_from, const char *a_name) const
    {
        return a_from < argc && zyr_cli_server_cmd_check_option(argv, a_from, argc, a_name) >= 0;
    }
    const char *word(int i) const { return i < argc ? argv[i] : nullptr; }
};

struct ctx {
    args a;
    json_object *reply;
    const char *form;  // "hex" or "base58"
    int version;
};

struct cert_key {
    zyr_cert_t *cert = nullptr;
    bool has_private() const
    {
        return cert && cert->enc_key && cert->enc_key->private_key;
    }
};

struct validators {
    zyr_list_t *list = nullptr;
    explicit validators(uint64_t a_net_id) : list(zyr_chain_net_srv_stake_get_validators(a_net_id, false, nullptr)) {}
    ~validators() { zyr_list_free_full(list, nullptr); }
    validators(const validators &) = delete;
    validators &operator=(const validators &) = delete;
};

using wallet_owner = zyr_node_cli_wallet;

bool is_zero(uint256_t a);
// A coin amount when the text has a point and no "+", else a whole number of mivanto.
uint256_t amount(const char *a_text);
std::string coins(uint256_t v);
std::string whole(uint256_t v);
std::string hex(const zyr_hash_fast_t &h);
// The hash in the command's hash format.
std::string hash_text(const zyr_hash_fast_t &h, const char *a_form);
std::string node_text(uint64_t a_addr);
// Four 16-bit groups (highest first) or "0x" and one 64-bit hexadecimal number.
bool node_from_text(const char *a_text, uint64_t *a_out);
// a × m; false when the product does not fit in 256 bits.
bool mul_u64(uint256_t a, uint64_t m, uint256_t *out);
// a / d, whole-number division.
uint256_t div_u64(uint256_t a, uint64_t d);
void add_str(json_object *o, const char *k, const std::string &v);
bool addr_blank(const zyr_chain_addr_t &a);
bool tax_ok(uint256_t a_tax);
// Wraps the transaction into a datum in the mempool of the network's transaction chain: the
// hash text, or NULL.
char *mempool_put(zyr_chain_net_t *a_net, const zyr_chain_datum_tx_t *a_tx, const char *a_form);
// Of the decrees' file, also read by invalidate and pkey_show.
bool is_root_cert(const zyr_chain_net_t *a_net, const zyr_cert_t *a_cert);
zyr_pkey_t *chain_pkey(zyr_chain_net_t *a_net, const zyr_hash_fast_t &a_hash);

// The sub-verbs, each run on the whole command line.
int list(const ctx &c);
int order(const ctx &c);
int delegate(const ctx &c);
int update(const ctx &c);
int invalidate(const ctx &c);
int approve(const ctx &c);
int min_value(const ctx &c);
int max_weight(const ctx &c);
int pkey_update(const ctx &c);
int check(const ctx &c);
int reward(const ctx &c);
int pkey_show(const ctx &c);

} // namespace zyr_stake_cli
