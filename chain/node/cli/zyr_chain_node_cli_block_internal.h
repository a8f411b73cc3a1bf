/*
 * What the families of sub-verbs of the node command "block" share: the command line a sub-verb
 * reads its options from, the time and hash-format helpers, the certificate lookup, the ledger
 * questions of the listing and the autocollect, and each sub-verb's entry, which the dispatcher
 * (zyr_chain_cs_blocks_cli) calls. One file per family, each with its option reading and reply:
 * zyr_chain_node_cli_block_new.cpp (new, new_datum_add, new_datum_del, new_datum_list),
 * _block_explorer.cpp (dump, list, count, last, find) and _block_rewards.cpp (a validator's fee,
 * reward and autocollect); zyr_chain_node_cli_block.cpp holds the helpers declared here, the
 * help text, the chain lookup and the dispatcher.
 */
#pragma once

#include <string.h>

#include <json-c/json.h>

#include <string>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_cs_blocks_internal.h"
#include "sdk/crypto/zyr_cert.h"

namespace zyr_block_cli {

struct args {
    int argc;
    char **argv;
    int find(const char *word) const
    {
        for (int i = 1; i < argc; i++)
            if (argv[i] && !strcmp(argv[i], word))
                return i;
        return -1;
    }
    bool has(const char *word) const { return find(word) > 0; }
    // The argument after the option, or NULL (also when the option is last).
    const char *val(const char *option) const
    {
        int i = find(option);
        return i > 0 && i + 1 < argc ? argv[i + 1] : nullptr;
    }
};

constexpr uint64_t c_reward_era_start = 1700870400; // 2023-11-25 00:00:00 UTC

std::string s_time_text(uint64_t t);
// The "-H" option: "hex" (the default) or "base58"; false with the error in the reply.
bool s_parse_hash_form(const args &a, json_object *reply, const char **form);
// Certificates are looked up by name only: a name holding a path gives NULL.
zyr_cert_t *s_cert_find(const char *name);
// The public key of the named certificate (the caller frees it), or NULL with error 9 (no such
// certificate) or 10 (no public key) in the reply and in *code; *cert_out the certificate.
zyr_pkey_t *s_cert_pkey(const char *name, json_object *reply, int *code, zyr_cert_t **cert_out = nullptr);
// First unspent fee output of the block's transactions, through the chain's ledger.
bool s_block_has_unspent_fee(const zyr_chain_cs_blocks_t *blocks, const zyr_chain_block_cache_t *e);
// Whether the signer of the key hash has taken the block's reward, through the chain's ledger.
bool s_reward_taken(const zyr_chain_cs_blocks_t *blocks, const zyr_hash_fast_t *block_hash,
                    const zyr_hash_fast_t *pkey_hash);

// The sub-verbs: 0, or the code of the error added to the reply.
int s_cmd_new(zyr_chain_cs_blocks_t *blocks);
int s_cmd_new_datum_add(zyr_chain_t *chain, const args &a, json_object *reply);
int s_cmd_new_datum_del(zyr_chain_cs_blocks_t *blocks, const args &a, json_object *reply);
int s_cmd_new_datum_list(zyr_chain_cs_blocks_t *blocks);
int s_cmd_count(zyr_chain_t *chain, json_object *reply);
int s_cmd_last(zyr_chain_t *chain, zyr_chain_cs_blocks_t *blocks, json_object *reply, int version);
int s_cmd_find(zyr_chain_cs_blocks_t *blocks, const args &a, json_object *reply, int version);
int s_cmd_dump(zyr_chain_t *chain, zyr_chain_cs_blocks_t *blocks, const args &a, json_object *reply, int version);
int s_cmd_list(zyr_chain_t *chain, zyr_chain_cs_blocks_t *blocks, const args &a, json_object *reply, int version);
int s_cmd_fee(zyr_chain_t *chain, const args &a, json_object *reply);
int s_cmd_reward(zyr_chain_t *chain, const args &a, json_object *reply);
int s_cmd_autocollect(zyr_chain_t *chain, const args &a, json_object *reply, int version);

} // namespace zyr_block_cli
