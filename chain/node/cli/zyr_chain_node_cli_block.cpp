// The node command "block": its help, the chain it works on, the helpers its families of
// sub-verbs share and the dispatcher. The families, each with its option reading and reply, are
// in files of their own (see zyr_chain_node_cli_block_internal.h): the new block
// (zyr_chain_node_cli_block_new.cpp), the explorer (_block_explorer.cpp) and a validator's fees
// and rewards (_block_rewards.cpp). It works on a blocks chain's state
// (chain/common/zyr_chain_cs_blocks_internal.h) under the state's locks; its declarations are in
// chain/node/cli/zyr_chain_node_cli_block.h.
#include <string.h>

#include <json-c/json.h>

#include <atomic>
#include <string>

#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_strfuncs.h"
#include "sdk/crypto/zyr_cert.h"
#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/common/zyr_chain_cs_blocks_internal.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/cli/zyr_chain_node_cli_block.h"
#include "chain/node/cli/zyr_chain_node_cli_block_internal.h"
#include "chain/common/zyr_chain_dump_text.h"
#include "chain/node/base/zyr_chain_net.h"

// Turns one "block" command line into a call of the matching sub-verb handler and passes back that
// handler's return code. zyr_chain_cs_blocks_cli reads -net and -chain, has the current resolver
// find the chain, refuses a chain whose consensus type is not a block one, and then picks the
// handler from a word table. The functions before it serve the handlers: hash form, certificate
// and key lookup, and two questions put to the ledger. The resolver is the one piece of changeable
// state, held in an atomic so that it can be replaced while a command runs on another thread.
#define LOG_TAG "zyr_chain_cs_blocks"

// A namespace-scope const is normally local to its source file. Writing extern "C" directly on the
// definition gives it external linkage, so the declaration in the header links to this text.
extern "C" const char *const zyr_chain_cs_blocks_cli_help =
    "New block create, fill and complete commands:\n"
    "block -net <net_name> [-chain <chain_name>] new\n"
    "\t\tCreate new block and flush memory if was smth formed before\n\n"
    "block -net <net_name> [-chain <chain_name>] new_datum_add <datum_hash>\n"
    "\t\tAdd block section from datum <datum hash> taken from the mempool\n\n"
    "block -net <net_name> [-chain <chain_name>] new_datum_del <datum_hash>\n"
    "\t\tDel block section with datum <datum hash>\n\n"
    "block -net <net_name> [-chain <chain_name>] new_datum_list\n"
    "\t\tList block sections and show their datums hashes\n\n"
    "block -net <net_name> [-chain <chain_name>] new_datum\n\n"
    "\t\tComplete the current new round, verify it and if everything is ok - publish new blocks in chain\n\n"
    "Blockchain explorer:\n"
    "block -net <net_name> [-chain <chain_name>] [-brief] dump {-hash <block_hash> | -num <block_number>}\n"
    "\t\tDump block info\n\n"
    "block -net <net_name> [-chain <chain_name>] list [{signed | first_signed}] [-limit] [-offset] [-head] "
    "[-from_hash <block_hash>] [-to_hash <block_hash>] [-from_date <YYMMDD>] [-to_date <YYMMDD>] "
    "[{-cert <signing_cert_name> | -pkey_hash <signing_cert_pkey_hash>}] [-unspent] [-h]\n"
    "\t\t List blocks\n\n"
    "block -net <net_name> [-chain <chain_name>] count\n"
    "\t\t Show count block\n\n"
    "block -net <net_name> -chain <chain_name> last\n\n"
    "\t\tShow last block in chain\n\n"
    "block -net <net_name> -chain <chain_name> find -datum <datum_hash>\n\n"
    "\t\tSearches and shows blocks that contains specify datum\n\n"
    "Commission collect:\n"
    "block -net <net_name> [-chain <chain_name>] fee collect -cert <priv_cert_name> -addr <addr> -hashes "
    "<hashes_list> -fee <value>\n"
    "\t\t Take delegated part of commission\n\n"
    "Reward for block signs:\n"
    "block -net <net_name> [-chain <chain_name>] reward set -poa_cert <poa_cert_name> -value <value>\n"
    "\t\t Set base reward for sign for one block at one minute\n\n"
    "block -net <net_name> [-chain <chain_name>] reward show\n"
    "\t\t Show base reward for sign for one block at one minute\n\n"
    "block -net <net_name> [-chain <chain_name>] reward collect -cert <priv_cert_name> -addr <addr> -hashes "
    "<hashes_list> -fee <value>\n"
    "\t\t Take delegated part of reward\n\n"
    "Rewards and fees autocollect status:\n"
    "block -net <net_name> [-chain <chain_name>] autocollect status\n"
    "\t\t Show rewards and fees automatic collecting status (enabled or not). Show prepared blocks for collecting "
    "rewards and fees if status is enabled\n\n"
    "Rewards and fees autocollect renew:\n"
    "block -net <net_name> [-chain <chain_name>] autocollect renew\n"
    " -cert <priv_cert_name> -addr <addr>\n"
    "\t\t Update reward and fees block table. Automatic collection of commission in case of triggering of the "
    "setting\n\n";

namespace {

// The node's own answer: the command asks the network registry below it for the chain.

// The network and chain of "-net" and "-chain": -chain by name, else the default transaction chain.
zyr_chain_t *s_net_chain(const char *a_net_name, const char *a_chain_name)
{
    // An unknown network and an unknown chain both end as nullptr. The dispatcher therefore
    // chooses its error text by whether -chain was given.
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(a_net_name);
    if (!l_net)
        return nullptr;
    return a_chain_name ? zyr_chain_net_get_chain_by_name(l_net, a_chain_name)
                        : zyr_chain_net_get_default_chain_by_chain_type(l_net, CHAIN_TYPE_TX);
}

// Starts as s_net_chain, and the setter puts s_net_chain back for a null argument, so the stored
// pointer is not null in normal use.
std::atomic<zyr_chain_cli_net_chain_resolver_t> s_resolver{s_net_chain};

// A word's position here is its SUB_ value in the enum below: "dump" stands at index 6 and
// SUB_DUMP is 6. Insert or move an entry in both lists together, or words start the wrong handler.
const char *const c_subcmds[] = {"",     "new",    "new_datum_add", "new_datum_del", "new_datum_list",
                                 "new_complete", "dump", "list", "fee", "drop",
                                 "reward", "autocollect", "count", "last", "find"};
enum {
    SUB_NONE,
    SUB_NEW,
    SUB_NEW_DATUM_ADD,
    SUB_NEW_DATUM_DEL,
    SUB_NEW_DATUM_LIST,
    SUB_NEW_COMPLETE,
    SUB_DUMP,
    SUB_LIST,
    SUB_FEE,
    SUB_DROP,
    SUB_REWARD,
    SUB_AUTOCOLLECT,
    SUB_COUNT,
    SUB_LAST,
    // Has to stay the last value, because the word search in the dispatcher runs up to SUB_FIND
    // and would miss anything placed after it.
    SUB_FIND
};

} // namespace

namespace zyr_block_cli {

// Returns a string of its own, so c_str() on the result holds until the end of the calling
// expression, long enough for json_object_new_string to copy it.
std::string s_time_text(uint64_t t) { return zyr_chain_dump_time_str(t).s; }

bool s_parse_hash_form(const args &a, json_object *reply, const char **form)
{
    // Without -H the form is "hex". *form is written before the check, so on a false return it
    // still points at the refused text and must not be used.
    const char *h = a.val("-H");
    *form = h ? h : "hex";
    // strcmp gives 0 on a match, so both calls are nonzero only when the text is neither of the
    // two words.
    if (strcmp(*form, "hex") && strcmp(*form, "base58")) {
        zyr_json_rpc_error_add(reply, 1, "invalid parameter -H, valid values: -H <hex | base58>");
        return false;
    }
    return true;
}

// Certificates are looked up by name only: a name holding a path would make the command
// read a file the caller chose.
zyr_cert_t *s_cert_find(const char *name)
{
    // A name such as "dir/mycert" ends here as not found and does not reach the lookup, so
    // s_cert_pkey reports it with code 9 like an unknown name.
    if (!name || strchr(name, '/') || strchr(name, '\\'))
        return nullptr;
    return zyr_cert_find_by_name(name);
}

// Gets the public key of a named certificate in two steps, each with its own failure code: 9 for
// no certificate, 10 for a certificate that yields no key. *code is written on failure only, so
// callers test the returned pointer. The caller owns the key and releases it with free(), as
// s_cmd_list does.
zyr_pkey_t *s_cert_pkey(const char *name, json_object *reply, int *code, zyr_cert_t **cert_out)
{
    zyr_cert_t *cert = s_cert_find(name);
    // Filled before the checks: it is nullptr after failure 9 but holds the certificate that was
    // found after failure 10.
    if (cert_out)
        *cert_out = cert;
    if (!cert) {
        zyr_json_rpc_error_add(reply, 9, "Can't find \"%s\" certificate", name);
        *code = 9;
        return nullptr;
    }
    zyr_pkey_t *pkey = cert->enc_key ? zyr_pkey_from_enc_key(cert->enc_key) : nullptr;
    if (!pkey) {
        zyr_json_rpc_error_add(reply, 10, "Corrupted certificate \"%s\" have no public key data", name);
        *code = 10;
    }
    return pkey;
}

// First unspent fee output of the block's transactions, through the chain's ledger.
bool s_block_has_unspent_fee(const zyr_chain_cs_blocks_t *blocks, const zyr_chain_block_cache_t *e)
{
    // Stops at the first unspent fee found. Datums that are not transactions, and transactions
    // without a fee output, are passed over.
    for (size_t i = 0; i < e->datum_count; i++) {
        const zyr_chain_datum_t *d = e->datum[i];
        if (d->header.type_id != ZYR_CHAIN_DATUM_TX)
            continue;
        const zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_from_bytes(d->data, d->header.data_size);
        // Receives the position of the fee output within the transaction; together with the
        // datum's hash it names the output to the ledger.
        int idx = 0;
        if (!tx || !zyr_chain_datum_tx_out_cond_get(tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE, &idx))
            continue;
        const zyr_chain_block_ledger_t *l = blocks->ledger;
        // With no ledger, or one without this callback, nothing can prove the output used, so it
        // counts as unspent and the block stays in an -unspent listing.
        if (!(l && l->tx_out_is_used && l->tx_out_is_used(l->ledger, &e->datum_hash[i], idx)))
            return true;
    }
    return false;
}
// Tells whether the ledger has the reward of this block for this signer key marked as used.
// Without a ledger or its callback the answer is false, which keeps the block in a listing just as
// s_block_has_unspent_fee does.
bool s_reward_taken(const zyr_chain_cs_blocks_t *blocks, const zyr_hash_fast_t *block_hash,
                    const zyr_hash_fast_t *pkey_hash)
{
    const zyr_chain_block_ledger_t *l = blocks->ledger;
    return l && l->reward_is_used && l->reward_is_used(l->ledger, block_hash, pkey_hash);
}

} // namespace zyr_block_cli

extern "C" {

// Takes effect for commands that load the resolver after this store; one that has already loaded
// it finishes with the old function.
void zyr_chain_cs_blocks_cli_set_net_resolver(zyr_chain_cli_net_chain_resolver_t resolver)
{
    s_resolver.store(resolver ? resolver : s_net_chain);
}

// The checks run in order of need: arguments, network name, chain, chain type, then the word. A
// bad call or an unresolved chain returns -1, an unfit chain type 2 and an unknown word 15.
int zyr_chain_cs_blocks_cli(int argc, char **argv, json_object *reply, int version)
{
    using namespace zyr_block_cli;
    // Without a reply array there is nowhere to put an error entry, so this failure goes to the
    // log.
    if (!reply || argc < 1 || !argv) {
        zyr_log_sanity();
        return -1;
    }
    args a{argc, argv};
    const char *net_name = a.val("-net");
    if (!net_name) {
        zyr_json_rpc_error_add(reply, 102, "%s requires parameter '-net'", argv[0]);
        return -1;
    }
    const char *chain_name = a.val("-chain");
    // Loaded once into a local, so that the null test and the call use the same function even if
    // the setter runs in between.
    zyr_chain_cli_net_chain_resolver_t resolve = s_resolver.load();
    zyr_chain_t *chain = resolve ? resolve(net_name, chain_name) : nullptr;
    if (!chain) {
        if (chain_name)
            zyr_json_rpc_error_add(reply, 104, "Invalid '-chain' parameter \"%s\", not found in net %s", chain_name,
                                   net_name);
        else
            zyr_json_rpc_error_add(reply, 103, "Network %s not found", net_name);
        return -1;
    }
    const char *cs = zyr_chain_get_cs_type(chain);
    zyr_chain_cs_blocks_t *blocks = zyr_chain_cs_blocks_get(chain);
    // Accepts a type that contains "block_" anywhere or is exactly "tessal"; strcmp is nonzero for
    // a different text. A chain without blocks state is refused as well, since the handlers below
    // work on it.
    if (!cs || !blocks || (!strstr(cs, "block_") && strcmp(cs, "tessal"))) {
        zyr_json_rpc_error_add(reply, 2,
                               "Type of chain %s is not block. This chain with type %s is not supported by this "
                               "command",
                               chain->name, cs ? cs : "(null)");
        return 2;
    }
    int sub = SUB_NONE;
    // The search does not stop at a match, so the word latest in the table wins, whatever its
    // place on the command line: with both "list" (7) and "count" (12) present, count runs. Index
    // 0 is skipped because it stands for no match.
    for (int i = 1; i <= SUB_FIND; i++)
        if (a.has(c_subcmds[i]))
            sub = i;
    switch (sub) {
    case SUB_NEW:
        return s_cmd_new(blocks);
    case SUB_NEW_DATUM_ADD:
        return s_cmd_new_datum_add(chain, a, reply);
    case SUB_NEW_DATUM_DEL:
        return s_cmd_new_datum_del(blocks, a, reply);
    case SUB_NEW_DATUM_LIST:
        return s_cmd_new_datum_list(blocks);
    case SUB_NEW_COMPLETE:
    case SUB_DROP:
        return 0;
    case SUB_COUNT:
        return s_cmd_count(chain, reply);
    case SUB_LAST:
        return s_cmd_last(chain, blocks, reply, version);
    case SUB_FIND:
        return s_cmd_find(blocks, a, reply, version);
    case SUB_DUMP:
        return s_cmd_dump(chain, blocks, a, reply, version);
    case SUB_LIST:
        return s_cmd_list(chain, blocks, a, reply, version);
    case SUB_FEE:
        return s_cmd_fee(chain, a, reply);
    case SUB_REWARD:
        return s_cmd_reward(chain, a, reply);
    case SUB_AUTOCOLLECT:
        return s_cmd_autocollect(chain, a, reply, version);
    default: {
        // The answer is a plain status object and not an error entry; the return code 15 marks the
        // failure.
        json_object *o = json_object_new_object();
        std::string text = std::string("Undefined block subcommand \"") + (argc > 1 ? argv[argc - 1] : "") + "\" ";
        json_object_object_add(o, "status", json_object_new_string(text.c_str()));
        json_object_array_add(reply, o);
        return 15;
    }
    }
}

} // extern "C"
