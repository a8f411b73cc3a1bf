/*
 * The node command "wallet shared": hold, refill, take, sign, info, history and list of
 * shared-funds wallets. Transactions go to the mempool of the network's transaction chain;
 * every error ends the subcommand with its code in the reply.
 */
#include "chain/node/cli/zyr_chain_node_cli_wallet_shared.h"

#include <json-c/json.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_tx_json_read.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/base/zyr_chain_node_internal.h"
#include "chain/node/cli/zyr_chain_node_cli_cmd.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/ledger/zyr_ledger_net.h"
#include "chain/node/mempool/shared/zyr_chain_wallet_shared.h"
#include "chain/wallet/zyr_chain_tx_compose.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/io/zyr_cli_server.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"

// Parses one shared-funds command line and turns it into either a new mempool transaction or a
// JSON description read from the ledger. The entry point at the bottom settles the hash form and
// the network into a ctx, then passes it to one handler. Handlers that change funds check their
// options, open a signer, have a transaction composed and end in s_place, which puts it in the
// mempool and writes the reply. The reading handlers start from a hold hash, follow it to later
// transactions and decode the conditional output through shared_view. The list handler runs before
// the network is settled, because it builds a ctx of its own for the networks it meets in the
// global database.
#define LOG_TAG "zyr_chain_wallet_shared"

namespace {

using zyr_tx_json::compare;
using zyr_tx_json::is_zero;
using zyr_tx_json::sub;

// Reply text for a key taken from a certificate. A wallet key gets its text from the wallet's own
// check instead. Both end up in the "sign" element that s_place writes.
const char c_deprecated[] = "The Bliss, Picnic and Tesla signatures is deprecated. We recommend you to create a new "
                            "wallet with another available signature and transfer funds there.\n";

std::string s_hex(const zyr_hash_fast_t &a_hash) { return zyr_node::hash_hex(a_hash); }

std::string s_hash_text(const zyr_hash_fast_t &a_hash, const char *a_form)
{
    // strcmp gives nonzero for a difference, so a form other than "hex" selects base58. The entry
    // point has already limited the form to these two words.
    return strcmp(a_form, "hex") ? std::string(zyr_enc_base58_encode_hash_to_str_static_(&a_hash).text) : s_hex(a_hash);
}

std::string s_addr_text(const zyr_chain_addr_t &a_addr) { return zyr_chain_addr_to_str_static_(&a_addr).s; }

// The command line: options from word 3 on.
struct args {
    int argc;
    char **argv;
    const char *opt(const char *a_name) const
    {
        const char *l_value = nullptr;
        // The result points at the option's value among the command words, or stays null when the
        // option is absent. Handlers compare it with null to tell a missing option from a
        // malformed one, giving code 3 for the first and mostly code 4 for the second.
        zyr_cli_server_cmd_find_option_val(argv, 3, argc, a_name, &l_value);
        return l_value;
    }
    bool flag(const char *a_name) const { return zyr_cli_server_cmd_check_option(argv, 3, argc, a_name) >= 0; }
};

// A signing key from a wallet (key 0) with the wallet's signature check text.
struct signer {
    // Owned by this struct and deleted in the destructor, so a handler can return at any point
    // after opening it. Pass a signer by reference: a copy would hold the same pointer and delete
    // the key a second time.
    zyr_enc_key_t *key = nullptr;
    // Empty when there is nothing to tell the user. s_place then leaves the "sign" element out of
    // the reply.
    std::string check;
    ~signer() { zyr_enc_key_delete(key); }
    bool open_wallet(const char *a_name)
    {
        zyr_chain_wallet_t *l_wallet = zyr_chain_wallet_open(a_name, zyr_chain_wallet_get_path(nullptr), nullptr);
        if (!l_wallet)
            return false;
        // The check text is copied into a string and the key is fetched before the wallet is
        // closed, so later code needs only this struct. A wallet that opens but yields no key 0
        // also returns false, which the callers report as a wallet that was not found.
        const char *l_check = zyr_chain_wallet_check_sign(l_wallet);
        check = l_check ? l_check : "";
        key = zyr_chain_wallet_get_key(l_wallet, 0);
        zyr_chain_wallet_close(l_wallet);
        return key != nullptr;
    }
};

// The context of one transaction subcommand.
struct ctx {
    // A reference, so the args object must outlive the context. Both places that build a ctx fill
    // it by position, so a change in the order of these fields must be made there too.
    const args &a;
    json_object *reply;
    // Set for the subcommands that the entry point dispatches, which use it without a check. It
    // can be null in list, when a database group names a network this node doesn't know, so
    // helpers reached from there must test it or be called after a test.
    const zyr_chain_net_view_t *net;
    const zyr_chain_net_t *node;
    zyr_chain_t *chain;
    const char *form;
};

// Takes over a_tx and deletes it on success and failure alike, so the caller must not touch it
// afterwards. A non-null a_hold_out_addr only asks for the new wallet's address in the reply. The
// hash it points to is neither read nor written, which is why hold can pass an unset variable.
int s_place(const ctx &c, zyr_chain_datum_tx_t *a_tx, const signer &a_signer, const char *a_mempool_error,
            const zyr_hash_fast_t *a_hold_out_addr)
{
    // The size is computed and the datum built while a_tx still exists. The transaction is deleted
    // right after, before the result is tested, so the failure branch has nothing left to release.
    zyr_chain_datum_t *l_datum = zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, a_tx, zyr_chain_datum_tx_get_size(a_tx));
    zyr_chain_datum_tx_delete(a_tx);
    if (!l_datum) {
        log_it(ZYR_LOG_CRITICAL, "Not enough memory");
        return zyr_node::reply_error(c.reply, 10, "%s", a_mempool_error);
    }
    // The returned text is the new transaction's hash in the form chosen with -H. It belongs to
    // this function and is freed once the reply has been filled.
    char *l_hash = zyr_chain_mempool_datum_add(l_datum, c.chain, c.form);
    free(l_datum);
    if (!l_hash)
        return zyr_node::reply_error(c.reply, 10, "%s", a_mempool_error);
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "status", json_object_new_string("success"));
    if (!a_signer.check.empty())
        json_object_object_add(l_obj, "sign", json_object_new_string(a_signer.check.c_str()));
    json_object_object_add(l_obj, "tx_hash", json_object_new_string(l_hash));
    if (a_hold_out_addr) {
        zyr_hash_fast_t l_hold;
        // Zero means the text was parsed. A shared wallet is identified by the hash of its hold
        // transaction, so its address can be derived from the hash just returned, before the
        // transaction has reached the ledger.
        if (!zyr_chain_hash_fast_from_str(l_hash, &l_hold)) {
            zyr_chain_addr_t l_addr;
            zyr_chain_addr_fill_shared(&l_addr, c.net->id, &l_hold);
            json_object_object_add(l_obj, "addr", json_object_new_string(s_addr_text(l_addr).c_str()));
        }
    }
    free(l_hash);
    json_object_array_add(c.reply, l_obj);
    return 0;
}

// -tx or -addr into a hold hash of the network: 0 or the error code.
int s_parse_hold_tx_hash(const ctx &c, zyr_hash_fast_t *a_hold)
{
    // Exactly one of the two options must be given: neither or both is code 3. A text that fails
    // to resolve is code 4, with separate messages for an address that isn't shared and for one of
    // another network.
    const char *l_tx = c.a.opt("-tx"), *l_addr = c.a.opt("-addr");
    if (!l_tx && !l_addr)
        return zyr_node::reply_error(c.reply, 3, "Parameter -tx or -addr is required");
    if (l_tx && l_addr)
        return zyr_node::reply_error(c.reply, 3, "Use either -tx or -addr, not both");
    const char *l_text = l_tx ? l_tx : l_addr;
    switch (zyr_chain_addr_resolve_hold_tx_hash(l_text, c.net->id, a_hold)) {
    case 0: return 0;
    case -2: return zyr_node::reply_error(c.reply, 4, "Address %s is not a shared address", l_text);
    case -3: return zyr_node::reply_error(c.reply, 4, "Address network ID mismatch");
    default: return zyr_node::reply_error(c.reply, 4, "Can't recognize %s as a shared address or hash", l_text);
    }
}

zyr_chain_datum_tx_t *s_ledger_tx(const zyr_chain_net_view_t *a_net, const zyr_hash_fast_t &a_hash)
{
    // Gives null for a missing network view or a ledger without this callback, just as for an
    // unknown hash, so callers need a single test. They never free the result.
    return a_net && a_net->tx_find_by_hash ? a_net->tx_find_by_hash(a_net->ledger, &a_hash) : nullptr;
}

zyr_hash_fast_t s_final_hash(const zyr_chain_net_t *a_node, const zyr_hash_fast_t &a_hold)
{
    return zyr_chain_net_final_chain_tx_hash(a_node, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, &a_hold, false);
}

zyr_chain_tx_out_cond_t *s_shared_out(const zyr_chain_datum_tx_t *a_tx, int *a_idx = nullptr)
{
    // The search position is reset to the first output on each call, whatever the caller left in
    // it. After a hit the caller reads the index of the shared output from it, which history needs
    // to look up the spender.
    if (a_idx)
        *a_idx = 0;
    return a_tx ? zyr_chain_datum_tx_out_cond_get(a_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, a_idx) : nullptr;
}

uint256_t s_amount(const char *a_text) { return zyr_chain_tx_compose_amount_from_str(a_text); }

// The regular address of a signature in the network.
bool s_sign_addr(const zyr_sign_t *a_sign, uint64_t a_net_id, zyr_chain_addr_t *a_addr, zyr_hash_fast_t *a_hash)
{
    zyr_hash_fast_t l_hash;
    // Both outputs are written only on success. A caller that uses them after a false result must
    // have set them beforehand, as s_add_creator does with its zeroed hash.
    if (!a_sign || !zyr_sign_get_pkey_hash(a_sign, &l_hash))
        return false;
    zyr_chain_addr_fill(a_addr, a_sign->header.type, &l_hash, a_net_id);
    if (a_hash)
        *a_hash = l_hash;
    return true;
}

// Owners and tags of a shared output.
struct shared_view {
    // Filled in the order of the output's records. Entry i here and entry i of addrs are treated
    // as the same owner by s_key_addr, so neither list may be sorted or filtered separately.
    std::vector<zyr_hash_fast_t> hashes;
    // May be empty or shorter than hashes. An entry whose addr_ver is 0 marks an owner whose
    // address isn't known and keeps the positions in step.
    std::vector<zyr_chain_addr_t> addrs;
    std::vector<std::string> tags;
    explicit shared_view(const zyr_chain_tx_out_cond_t *a_cond)
    {
        // The walk takes a plain function pointer, so the lambda captures nothing and gets this
        // object through the last argument. Records of other types, and hashes or addresses of an
        // unexpected size, are skipped without an error.
        zyr_chain_wallet_shared_tsd_walk(
            a_cond,
            [](uint16_t a_type, const uint8_t *a_data, uint32_t a_size, void *a_arg) {
                shared_view *v = (shared_view *)a_arg;
                if (a_type == ZYR_WALLET_SHARED_TSD_PKEY_HASH && a_size == sizeof(zyr_hash_fast_t)) {
                    zyr_hash_fast_t h;
                    // The exact size was checked just above, so the copy stays within the record.
                    // Copying bytes also avoids reading the structure through a pointer that may
                    // not be aligned for it.
                    memcpy(h.raw, a_data, sizeof(h.raw));
                    v->hashes.push_back(h);
                } else if (a_type == ZYR_WALLET_SHARED_TSD_ADDR && a_size == sizeof(zyr_chain_addr_t)) {
                    zyr_chain_addr_t l_addr;
                    memcpy(&l_addr, a_data, sizeof(l_addr));
                    v->addrs.push_back(l_addr);
                } else if (a_type == ZYR_WALLET_SHARED_TSD_TAG) {
                    // The text ends at the first zero byte or at the record's end, whichever comes
                    // first. Eight bytes holding "fund" and four zeros give "fund", while eight
                    // letters without a terminator are taken whole.
                    v->tags.emplace_back((const char *)a_data, strnlen((const char *)a_data, a_size));
                }
            },
            this);
    }
    json_object *owner_addrs_json() const
    {
        json_object *l_arr = json_object_new_array();
        // An unknown address becomes a JSON null instead of being dropped, so that position i
        // still matches position i of "owner_hashes". With addresses for the first and third owner
        // the array reads address, null, address.
        for (const zyr_chain_addr_t &l_addr : addrs)
            json_object_array_add(l_arr, l_addr.addr_ver ? json_object_new_string(s_addr_text(l_addr).c_str()) : nullptr);
        return l_arr;
    }
};

// The details of a wallet that info and list -verbose share.
void s_add_details(json_object *a_obj, const ctx &c, const zyr_hash_fast_t &a_hold, const zyr_hash_fast_t &a_final,
                   const zyr_chain_tx_out_cond_t *a_cond, bool a_verbose_keys)
{
    shared_view l_view(a_cond);
    json_object *l_hashes = json_object_new_array();
    for (const zyr_hash_fast_t &h : l_view.hashes)
        json_object_array_add(l_hashes, json_object_new_string(s_hash_text(h, c.form).c_str()));
    // With a_verbose_keys the fields go straight into the wallet's object, as list -verbose shows
    // them. Without it they are gathered in a new object that is attached as "take_verify", as
    // info shows them. Only in the second case is there something to attach at the end.
    json_object *l_take = a_verbose_keys ? a_obj : json_object_new_object();
    json_object_object_add(l_take, "signs_minimum", json_object_new_int64(a_cond->subtype_body.wallet_shared.signers_minimum));
    json_object_object_add(l_take, "owner_hashes", l_hashes);
    if (!l_view.addrs.empty())
        json_object_object_add(l_take, "owner_addrs", l_view.owner_addrs_json());
    if (!a_verbose_keys)
        json_object_object_add(a_obj, "take_verify", l_take);
    (void)a_hold;
    (void)a_final;
}

void s_add_creator(json_object *a_obj, const ctx &c, const zyr_hash_fast_t &a_hold)
{
    zyr_chain_datum_tx_t *l_hold_tx = s_ledger_tx(c.net, a_hold);
    zyr_sign_t *l_sign = l_hold_tx ? zyr_chain_datum_tx_get_sign(l_hold_tx, 0) : nullptr;
    zyr_chain_addr_t l_addr;
    // Zeroed because the hash is printed even when the hold transaction or its first signature
    // can't be found. "creator" is therefore always present, while "creator_addr" appears only
    // when the address could be derived.
    zyr_hash_fast_t l_hash = {};
    bool l_has = s_sign_addr(l_sign, c.net->id, &l_addr, &l_hash);
    json_object_object_add(a_obj, "creator", json_object_new_string(s_hash_text(l_hash, c.form).c_str()));
    if (l_has)
        json_object_object_add(a_obj, "creator_addr", json_object_new_string(s_addr_text(l_addr).c_str()));
}

void s_add_waiting(json_object *a_obj, const ctx &c, const zyr_hash_fast_t &a_final)
{
    json_object *l_arr = json_object_new_array();
    // The search fills the array and returns the count that goes beside it. Waiting operations are
    // looked up by the final hash, as they are the ones that would spend the wallet's current
    // output.
    int l_count = zyr_chain_shared_tx_find_in_mempool(c.chain, &a_final, l_arr);
    json_object_object_add(a_obj, "waiting_operations_count", json_object_new_int(l_count));
    json_object_object_add(a_obj, "waiting_operations_hashes", l_arr);
}

// With a key, adds one string with the amount in coins under that key. With a null key, adds a
// "balance" object holding both the coin text and the text in the smallest unit. Info uses the
// second form, list and history the first.
void s_add_balance(json_object *a_obj, const char *a_key, uint256_t a_value)
{
    const char *l_coins = nullptr;
    const char *l_datoshi = zyr_uint256_to_char(a_value, &l_coins);
    if (a_key) {
        json_object_object_add(a_obj, a_key, json_object_new_string(l_coins ? l_coins : "0"));
        return;
    }
    json_object *l_bal = json_object_new_object();
    json_object_object_add(l_bal, "coins", json_object_new_string(l_coins ? l_coins : "0"));
    json_object_object_add(l_bal, "mivanto", json_object_new_string(l_datoshi ? l_datoshi : "0"));
    json_object_object_add(a_obj, "balance", l_bal);
}

const char *s_ticker_of(const zyr_chain_net_view_t *a_net, const zyr_hash_fast_t &a_hash)
{
    return a_net->tx_get_token_ticker_by_hash ? a_net->tx_get_token_ticker_by_hash(a_net->ledger, &a_hash) : nullptr;
}

const char *s_description(const ctx &c, const char *a_ticker)
{
    return zyr_chain_net_token_description(c.node, a_ticker);
}

// ---- hold ----

int s_cli_hold(const ctx &c)
{
    // Options are tested one at a time and the first failure ends the command, so the user sees
    // one error per call. Nothing has been composed until all of them have passed, and an early
    // return leaves nothing in the mempool.
    const char *l_token = c.a.opt("-token");
    if (!l_token)
        return zyr_node::reply_error(c.reply, 3, "Emitting delegation holding requires parameter -token");
    if (!c.net->token_find || !c.net->token_find(c.net->ledger, l_token))
        return zyr_node::reply_error(c.reply, 4, "Token %s not found in ledger", l_token);
    const char *l_value_text = c.a.opt("-value");
    if (!l_value_text)
        return zyr_node::reply_error(c.reply, 3, "Emitting delegation holding requires parameter -value");
    const char *l_fee_text = c.a.opt("-fee");
    if (!l_fee_text)
        return zyr_node::reply_error(c.reply, 3, "Emitting delegation holding requires parameter -fee");
    uint256_t l_fee = s_amount(l_fee_text);
    if (is_zero(l_fee))
        return zyr_node::reply_error(c.reply, 4, "Format -fee <256 bit integer> and not equal zer");
    const char *l_min_text = c.a.opt("-signs_minimum");
    if (!l_min_text)
        return zyr_node::reply_error(c.reply, 3, "Emitting delegation holding requires parameter -signs_minimum");
    uint32_t l_min = (uint32_t)strtoll(l_min_text, nullptr, 10);
    if (!l_min)
        return zyr_node::reply_error(c.reply, 4, "Format -signs_minimum <32-bit unsigned integer>");
    const char *l_wallet = c.a.opt("-w");
    if (!l_wallet)
        return zyr_node::reply_error(c.reply, 3, "Emitting delegation holding requires parameter -w");
    signer l_signer;
    if (!l_signer.open_wallet(l_wallet))
        return zyr_node::reply_error(c.reply, 4, "Specified wallet %s not found", l_wallet);
    const char *l_hashes_text = c.a.opt("-pkey_hashes"), *l_addrs_text = c.a.opt("-addrs");
    if (!l_hashes_text && !l_addrs_text)
        return zyr_node::reply_error(c.reply, 3, "Emitting delegation holding requires parameter -pkey_hashes and/or -addrs");
    zyr_chain_addr_t *l_addrs = nullptr;
    size_t l_addr_count = 0;
    // Starts empty because -addrs is optional, and takes the array over as soon as it has been
    // parsed. The deleter is free, so the several error returns below release it without code of
    // their own. The guard for the hashes works the same way.
    std::unique_ptr<void, decltype(&free)> l_addrs_guard(nullptr, free);
    if (l_addrs_text) {
        l_addr_count = zyr_chain_addr_from_str_array(l_addrs_text, &l_addrs);
        l_addrs_guard.reset(l_addrs);
        if (!l_addr_count)
            return zyr_node::reply_error(c.reply, 4, "Can't parse addresses from -addrs parameter");
        // Owners must be ordinary key addresses, so another shared wallet can't be named as an
        // owner. One wrong entry rejects the whole command, and the position in the message counts
        // from 0.
        for (size_t i = 0; i < l_addr_count; i++)
            if (l_addrs[i].addr_ver != ZYR_CHAIN_ADDR_VERSION_REGULAR)
                return zyr_node::reply_error(c.reply, 4, "Address at position %zu is not a regular address (type 0x%02x)", i,
                             l_addrs[i].addr_ver);
    }
    zyr_hash_fast_t *l_hashes = nullptr;
    size_t l_hash_count = 0;
    std::unique_ptr<void, decltype(&free)> l_hashes_guard(nullptr, free);
    if (l_hashes_text) {
        l_hash_count = zyr_chain_hash_fast_from_str_array(l_hashes_text, &l_hashes);
        l_hashes_guard.reset(l_hashes);
        if (!l_hash_count)
            return zyr_node::reply_error(c.reply, 4, "Can't parse pkey hashes from -pkey_hashes parameter (invalid format or duplicates)");
    }
    // Owners given as hashes and as addresses count together. Two hashes and one address allow a
    // -signs_minimum of up to 3, while 4 is refused, because so many signatures could never be
    // collected.
    if (l_hash_count + l_addr_count < l_min)
        return zyr_node::reply_error(c.reply, 4, "Quantity of owners %zu should not be less than signs_minimum (%zu)",
                     l_hash_count + l_addr_count, (size_t)l_min);
    zyr_chain_datum_tx_t *l_tx = zyr_chain_wallet_shared_holding_tx_create(
        c.reply, c.net->id, l_signer.key, l_token, s_amount(l_value_text), l_fee, l_min, l_addrs, l_addr_count,
        l_hashes, l_hash_count, c.a.opt("-tag"));
    if (!l_tx)
        return zyr_node::reply_error(c.reply, 9, "Can't compose transaction for shared funds");
    // Only its address matters: a non-null pointer makes s_place add the new wallet's address to
    // the reply. The other handlers pass nullptr, since their wallet already exists.
    zyr_hash_fast_t l_unused;
    return s_place(c, l_tx, l_signer, "Can't place transaction for shared funds in mempool", &l_unused);
}

// ---- refill and take ----

int s_cli_refill(const ctx &c)
{
    const char *l_value_text = c.a.opt("-value");
    if (!l_value_text)
        return zyr_node::reply_error(c.reply, 3, "Refill command requires parameter -value");
    uint256_t l_value = s_amount(l_value_text);
    if (is_zero(l_value))
        return zyr_node::reply_error(c.reply, 4, "Format -value <256 bit integer> and not equal zero");
    const char *l_fee_text = c.a.opt("-fee");
    if (!l_fee_text)
        return zyr_node::reply_error(c.reply, 3, "Refill command requires parameter -fee");
    uint256_t l_fee = s_amount(l_fee_text);
    if (is_zero(l_fee))
        return zyr_node::reply_error(c.reply, 4, "Format -fee <256 bit integer> and not equal zer");
    const char *l_wallet = c.a.opt("-w");
    if (!l_wallet)
        return zyr_node::reply_error(c.reply, 3, "Refill command requires parameter -w");
    zyr_hash_fast_t l_hold;
    if (int l_rc = s_parse_hold_tx_hash(c, &l_hold))
        return l_rc;
    // The hold hash may come from a well-formed address or hash that this ledger has never seen.
    // Testing it here gives a clear error before the wallet is opened and a transaction composed.
    if (!s_ledger_tx(c.net, l_hold))
        return zyr_node::reply_error(c.reply, 4, "TX %s not found in ledger", s_hex(l_hold).c_str());
    signer l_signer;
    if (!l_signer.open_wallet(l_wallet))
        return zyr_node::reply_error(c.reply, 4, "Specified wallet %s not found", l_wallet);
    zyr_chain_datum_tx_t *l_tx = zyr_chain_wallet_shared_refilling_tx_create(c.reply, c.net->id, l_signer.key, l_value,
                                                                             l_fee, &l_hold, nullptr);
    if (!l_tx)
        return zyr_node::reply_error(c.reply, 9, "Can't compose transaction for refill shared funds tx");
    return s_place(c, l_tx, l_signer, "Can't place transaction for refill shared funds tx in mempool", nullptr);
}

int s_cli_take(const ctx &c)
{
    zyr_hash_fast_t l_hold;
    if (int l_rc = s_parse_hold_tx_hash(c, &l_hold))
        return l_rc;
    if (!s_ledger_tx(c.net, l_hold))
        return zyr_node::reply_error(c.reply, 4, "TX %s not found in ledger", s_hex(l_hold).c_str());
    const char *l_fee_text = c.a.opt("-fee");
    if (!l_fee_text)
        return zyr_node::reply_error(c.reply, 3, "Emitting delegation taking requires parameter -fee");
    uint256_t l_fee = s_amount(l_fee_text);
    if (is_zero(l_fee))
        return zyr_node::reply_error(c.reply, 4, "Format -fee <256 bit integer> and not equal zer");
    const char *l_wallet = c.a.opt("-w");
    if (!l_wallet)
        return zyr_node::reply_error(c.reply, 3, "Emitting delegation taking requires parameter -w");
    signer l_signer;
    if (!l_signer.open_wallet(l_wallet))
        return zyr_node::reply_error(c.reply, 4, "Specified wallet %s not found", l_wallet);
    const char *l_values_text = c.a.opt("-value"), *l_to_text = c.a.opt("-to_addr");
    if (!l_values_text)
        return zyr_node::reply_error(c.reply, 3, "Emitting delegation taking requires parameter -value");
    if (!l_to_text)
        return zyr_node::reply_error(c.reply, 3, "Emitting delegation taking requires parameter -to_addr");
    zyr_chain_addr_t *l_to = nullptr;
    size_t l_to_count = zyr_chain_addr_from_str_array(l_to_text, &l_to);
    // The array is handed over before the count is examined, so it is released on the mismatch
    // error below as well.
    std::unique_ptr<void, decltype(&free)> l_to_guard(l_to, free);
    // The number of amounts is the number of commas plus one, so "5" counts as 1 and "1.5,2" as 2.
    // It must equal the number of addresses, since amount i is paid to address i.
    size_t l_value_count = 1;
    for (const char *p = l_values_text; *p; p++)
        l_value_count += *p == ',';
    if (!l_to_count || l_to_count != l_value_count)
        return zyr_node::reply_error(c.reply, 4, "num of '-to_addr' and '-value' should be equal");
    std::vector<uint256_t> l_values;
    std::string l_rest = l_values_text;
    // Cuts the list at its commas. For "1.5,2" the first round finds the comma at 3, takes "1.5"
    // and moves to 4; the second finds none and takes "2". After a trailing comma l_pos equals the
    // text's length, where substr still gives an empty string instead of throwing.
    for (size_t i = 0, l_pos = 0; i < l_value_count; i++) {
        size_t l_comma = l_rest.find(',', l_pos);
        std::string l_part = l_rest.substr(l_pos, l_comma == std::string::npos ? std::string::npos : l_comma - l_pos);
        uint256_t l_v = s_amount(l_part.c_str());
        // A zero amount ends the command, so a list with one unusable entry never leads to a
        // partial payment.
        if (is_zero(l_v))
            return zyr_node::reply_error(c.reply, 4, "Format -value <256 bit integer> and not equal zero");
        l_values.push_back(l_v);
        l_pos = l_comma == std::string::npos ? l_rest.size() : l_comma + 1;
    }
    zyr_chain_datum_tx_t *l_tx = zyr_chain_wallet_shared_taking_tx_create(
        c.reply, c.net->id, l_signer.key, l_to, l_values.data(), (uint32_t)l_values.size(), l_fee, &l_hold, nullptr);
    if (!l_tx)
        return zyr_node::reply_error(c.reply, 9, "Can't compose transaction for shared funds");
    return s_place(c, l_tx, l_signer, "Can't place transaction for shared funds in mempool", nullptr);
}

int s_cli_sign(const ctx &c)
{
    // Here -tx names a taking transaction that waits in the mempool, not the wallet's hold
    // transaction as in the other subcommands. That is why s_parse_hold_tx_hash isn't used.
    const char *l_tx_text = c.a.opt("-tx");
    if (!l_tx_text)
        return zyr_node::reply_error(c.reply, 3, "Emitting delegation taking requires parameter -tx");
    zyr_hash_fast_t l_hash;
    // Serves only to reject text that isn't a hash, with a message of its own. The parsed value
    // isn't used afterwards, as the mempool is searched by the text.
    if (zyr_chain_hash_fast_from_str(l_tx_text, &l_hash))
        return zyr_node::reply_error(c.reply, 4, "Can't recognize %s as a hex or base58 format hash", l_tx_text);
    zyr_chain_datum_t *l_datum = zyr_chain_mempool_datum_get(c.chain, l_tx_text);
    // The pending transaction is read from this datum's data, so the datum must stay alive until
    // signing is done. The guard frees it when the function returns.
    std::unique_ptr<void, decltype(&free)> l_datum_guard(l_datum, free);
    // The mempool holds other kinds of datum too, so the type is checked before the bytes are read
    // as a transaction. A missing datum, another type and unreadable bytes all end in the same
    // "not found" reply.
    const zyr_chain_datum_tx_t *l_pending =
        l_datum && l_datum->header.type_id == ZYR_CHAIN_DATUM_TX
            ? zyr_chain_datum_tx_from_bytes(l_datum->data, l_datum->header.data_size)
            : nullptr;
    if (!l_pending)
        return zyr_node::reply_error(c.reply, 4, "TX %s not found in mempool", l_tx_text);
    signer l_signer;
    if (const char *l_wallet = c.a.opt("-w")) {
        if (!l_signer.open_wallet(l_wallet))
            return zyr_node::reply_error(c.reply, 4, "Specified wallet %s not found", l_wallet);
    } else {
        const char *l_cert_name = c.a.opt("-cert");
        if (!l_cert_name)
            return zyr_node::reply_error(c.reply, 3, "Emitting delegation sign requires parameter -w or -cert");
        zyr_cert_t *l_cert = zyr_cert_find_by_name(l_cert_name);
        if (!l_cert || !l_cert->enc_key)
            return zyr_node::reply_error(c.reply, 4, "Specified certificate %s not found", l_cert_name);
        // The certificate keeps its own key, and the signer's destructor deletes the one it holds.
        // Without the duplicate, the certificate would be left with a deleted key after the first
        // command.
        l_signer.key = zyr_enc_key_dup(l_cert->enc_key);
        if (zyr_sign_type_is_deprecated(zyr_sign_type_from_key_type(l_cert->enc_key->type)))
            l_signer.check = c_deprecated;
    }
    // The pending transaction is passed as const and the signed one comes back as a separate
    // object. s_place takes over that new object, and the guard above releases the old datum.
    zyr_chain_datum_tx_t *l_tx = zyr_chain_wallet_shared_taking_tx_sign(c.reply, c.net->id, l_signer.key, l_pending);
    if (!l_tx)
        return zyr_node::reply_error(c.reply, 9, "Can't compose transaction for shared funds");
    return s_place(c, l_tx, l_signer, "Can't place transaction for shared funds in mempool", nullptr);
}

// ---- info and history ----

int s_cli_info(const ctx &c)
{
    zyr_hash_fast_t l_hold;
    if (int l_rc = s_parse_hold_tx_hash(c, &l_hold))
        return l_rc;
    // The hold transaction gives the wallet its identity and its creator, while the current
    // balance, owners and tags are read from the last transaction that carries the shared output
    // on. Both hashes are reported.
    zyr_hash_fast_t l_final = s_final_hash(c.node, l_hold);
    zyr_chain_datum_tx_t *l_final_tx = s_ledger_tx(c.net, l_final);
    if (!l_final_tx)
        return zyr_node::reply_error(c.reply, 7, "Can't find final datum %s", s_hex(l_final).c_str());
    zyr_chain_tx_out_cond_t *l_cond = s_shared_out(l_final_tx);
    if (!l_cond)
        return zyr_node::reply_error(c.reply, 7, "Can't find final tx_out_cond");
    const char *l_ticker = s_ticker_of(c.net, l_final);
    zyr_chain_addr_t l_addr;
    // The address is always built from the hold hash. It therefore stays the same through refills
    // and takes, although the final hash changes with them.
    zyr_chain_addr_fill_shared(&l_addr, c.net->id, &l_hold);
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "addr", json_object_new_string(s_addr_text(l_addr).c_str()));
    json_object_object_add(l_obj, "tx_hash", json_object_new_string(s_hash_text(l_hold, c.form).c_str()));
    json_object_object_add(l_obj, "tx_hash_final", json_object_new_string(s_hash_text(l_final, c.form).c_str()));
    shared_view l_view(l_cond);
    json_object *l_tags = json_object_new_array();
    for (const std::string &t : l_view.tags)
        json_object_array_add(l_tags, json_object_new_string(t.c_str()));
    json_object_object_add(l_obj, "tags", l_tags);
    s_add_balance(l_obj, nullptr, l_cond->value);
    json_object *l_token = json_object_new_object();
    json_object_object_add(l_token, "ticker", json_object_new_string(l_ticker ? l_ticker : ""));
    const char *l_desc = s_description(c, l_ticker);
    // json-c writes a null object as JSON null, so the "description" key is present even when the
    // token has none. List leaves its description key out in that case.
    json_object_object_add(l_token, "description", l_desc ? json_object_new_string(l_desc) : nullptr);
    json_object_object_add(l_obj, "token", l_token);
    s_add_creator(l_obj, c, l_hold);
    s_add_details(l_obj, c, l_hold, l_final, l_cond, false);
    s_add_waiting(l_obj, c, l_final);
    json_object_array_add(c.reply, l_obj);
    return 0;
}

int s_cli_history(const ctx &c)
{
    zyr_hash_fast_t l_hold;
    if (int l_rc = s_parse_hold_tx_hash(c, &l_hold))
        return l_rc;
    if (!s_ledger_tx(c.net, l_hold))
        return zyr_node::reply_error(c.reply, 7, "Can't find hold transaction %s", s_hex(l_hold).c_str());
    zyr_chain_addr_t l_addr;
    zyr_chain_addr_fill_shared(&l_addr, c.net->id, &l_hold);
    json_object *l_ops = json_object_new_array();
    zyr_hash_fast_t l_hash = l_hold;
    // Balance after the previous operation. Comparing it with the next output tells a refill from
    // a take and gives the amount moved.
    uint256_t l_prev = uint256_0;
    std::set<std::string> l_seen;  // a ledger that loops back is walked once
    // Walks from the hold transaction to whichever transaction spends its shared output, then on
    // in the same way. It stops at a hash missing from the ledger, a transaction without a shared
    // output, a hash met before, or an output not yet spent.
    for (bool l_first = true;; l_first = false) {
        zyr_chain_datum_tx_t *l_tx = s_ledger_tx(c.net, l_hash);
        int l_idx = 0;
        zyr_chain_tx_out_cond_t *l_cond = s_shared_out(l_tx, &l_idx);
        if (!l_cond || !l_seen.insert(s_hex(l_hash)).second)
            break;
        json_object *l_op = json_object_new_object();
        json_object_object_add(l_op, "tx_hash", json_object_new_string(s_hex(l_hash).c_str()));
        // Balances of 100, 130 and 90 are reported as hold 100, refill 30 and take 40. The first
        // round ignores this comparison and always reports a hold. An unchanged balance counts as
        // a take of 0.
        bool l_up = compare(l_cond->value, l_prev) > 0;
        json_object_object_add(l_op, "type", json_object_new_string(l_first ? "hold" : l_up ? "refill" : "take"));
        json_object *l_signers = json_object_new_array();
        // Signatures are numbered from 0 and the loop ends at the first null. One whose key hash
        // can't be obtained is left out of the list without ending the loop.
        for (int i = 0; zyr_sign_t *l_sign = zyr_chain_datum_tx_get_sign(l_tx, i); i++) {
            zyr_chain_addr_t l_signer;
            if (s_sign_addr(l_sign, c.net->id, &l_signer, nullptr))
                json_object_array_add(l_signers, json_object_new_string(s_addr_text(l_signer).c_str()));
        }
        json_object_object_add(l_op, "signers", l_signers);
        // The subtraction is always larger minus smaller, chosen by l_up, because the amounts are
        // unsigned and the other order would wrap round to a huge value.
        uint256_t l_amount = l_first ? l_cond->value : l_up ? sub(l_cond->value, l_prev) : sub(l_prev, l_cond->value);
        s_add_balance(l_op, "value", l_amount);
        if (const char *l_ticker = s_ticker_of(c.net, l_hash))
            json_object_object_add(l_op, "token", json_object_new_string(l_ticker));
        json_object_array_add(l_ops, l_op);
        l_prev = l_cond->value;
        zyr_hash_fast_t l_spender;
        // Needs the index of the shared output within this transaction, since the other outputs
        // may be spent by unrelated transactions. The spender found here becomes the next step of
        // the walk.
        if (!zyr_chain_net_tx_out_is_used(c.node, &l_hash, l_idx, &l_spender))
            break;
        l_hash = l_spender;
    }
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "hold_tx", json_object_new_string(s_hex(l_hold).c_str()));
    json_object_object_add(l_obj, "addr", json_object_new_string(s_addr_text(l_addr).c_str()));
    json_object_object_add(l_obj, "operations", l_ops);
    json_object_array_add(c.reply, l_obj);
    return 0;
}

// ---- list ----

// A key's hold list: (role, hold hash) entries, empty when the record is missing or malformed.
std::vector<std::pair<uint32_t, zyr_hash_fast_t>> s_hold_list(const char *a_group, const std::string &a_key)
{
    std::vector<std::pair<uint32_t, zyr_hash_fast_t>> l_ret;
    size_t l_size = 0;
    uint8_t *l_rec = zyr_global_db_get_sync(a_group, a_key.c_str(), &l_size, nullptr, nullptr);
    // Until the size is known to cover the header, neither the count may be read nor the header's
    // size subtracted: the subtraction is unsigned and would wrap for a shorter record.
    if (l_rec && l_size >= ZYR_WALLET_SHARED_RECORD_HEADER) {
        uint64_t l_count = 0;
        // The count is an 8-byte number at offset 48 of the header. It comes from stored data, so
        // it is tested against the record's real size before it controls the loop.
        memcpy(&l_count, l_rec + 48, sizeof(l_count));
        // The division comes first so that the multiplication after it can't overflow. Without it,
        // a huge count could wrap round to a product that happens to match the size. The second
        // test then demands an exact fit, so a record with bytes left over yields no entries.
        if (l_count <= (l_size - ZYR_WALLET_SHARED_RECORD_HEADER) / ZYR_WALLET_SHARED_RECORD_ENTRY &&
            l_size == ZYR_WALLET_SHARED_RECORD_HEADER + l_count * ZYR_WALLET_SHARED_RECORD_ENTRY)
            for (uint64_t i = 0; i < l_count; i++) {
                const uint8_t *e = l_rec + ZYR_WALLET_SHARED_RECORD_HEADER + i * ZYR_WALLET_SHARED_RECORD_ENTRY;
                uint32_t l_role;
                zyr_hash_fast_t l_hash;
                // An entry is a 4-byte role followed by the 32-byte hold hash. Fields are copied
                // out because entries in the byte record need not be aligned for direct access.
                memcpy(&l_role, e, 4);
                memcpy(l_hash.raw, e + 4, 32);
                l_ret.emplace_back(l_role, l_hash);
            }
    }
    free(l_rec);
    return l_ret;
}

json_object *s_wallet_object(const ctx &c, const zyr_hash_fast_t &a_hold, bool a_verbose)
{
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "tx_hash", json_object_new_string(s_hex(a_hold).c_str()));
    // A group may belong to a network this node doesn't know. The wallet is then shown by its hold
    // hash alone, since the address, balance and creator all need the network's view.
    if (!c.net)
        return l_obj;
    zyr_chain_addr_t l_addr;
    zyr_chain_addr_fill_shared(&l_addr, c.net->id, &a_hold);
    json_object_object_add(l_obj, "addr", json_object_new_string(s_addr_text(l_addr).c_str()));
    // As in info, the state comes from the final transaction. Token, balance and tags are left out
    // when it, or its shared output, can't be found, so one incomplete wallet doesn't stop the
    // list.
    zyr_hash_fast_t l_final = s_final_hash(c.node, a_hold);
    zyr_chain_datum_tx_t *l_final_tx = s_ledger_tx(c.net, l_final);
    const char *l_ticker = l_final_tx ? s_ticker_of(c.net, l_final) : nullptr;
    zyr_chain_tx_out_cond_t *l_cond = s_shared_out(l_final_tx);
    if (l_ticker)
        json_object_object_add(l_obj, "token", json_object_new_string(l_ticker));
    if (l_cond) {
        s_add_balance(l_obj, "balance", l_cond->value);
        shared_view l_view(l_cond);
        if (!l_view.tags.empty()) {
            json_object *l_tags = json_object_new_array();
            for (const std::string &t : l_view.tags)
                json_object_array_add(l_tags, json_object_new_string(t.c_str()));
            json_object_object_add(l_obj, "tags", l_tags);
        }
    }
    if (!a_verbose)
        return l_obj;
    if (l_cond) {
        json_object_object_add(l_obj, "balance_mivanto", json_object_new_string(zyr_uint256_to_char(l_cond->value, nullptr)));
        s_add_details(l_obj, c, a_hold, l_final, l_cond, true);
    }
    if (l_final_tx) {
        // Written in the form chosen with -H, whereas "tx_hash" above is always hex, like the
        // hashes in "tx_hashes".
        json_object_object_add(l_obj, "tx_hash_final", json_object_new_string(s_hash_text(l_final, c.form).c_str()));
        if (const char *l_desc = s_description(c, l_ticker))
            json_object_object_add(l_obj, "token_description", json_object_new_string(l_desc));
    }
    s_add_creator(l_obj, c, a_hold);
    if (c.chain)
        s_add_waiting(l_obj, c, l_final);
    return l_obj;
}

// The key's own regular address from one hold list entry, when it can tell.
bool s_key_addr(const ctx &c, uint32_t a_role, const zyr_hash_fast_t &a_hold, const zyr_hash_fast_t &a_key,
                zyr_chain_addr_t *a_addr)
{
    zyr_chain_datum_tx_t *l_hold_tx = s_ledger_tx(c.net, a_hold);
    if (!l_hold_tx)
        return false;
    // Role 0 marks the key that created the wallet, so its address follows from the first
    // signature of the hold transaction. For other roles the key has to be looked up among the
    // owners.
    if (a_role == 0)
        return s_sign_addr(zyr_chain_datum_tx_get_sign(l_hold_tx, 0), c.net->id, a_addr, nullptr);
    shared_view l_view(s_shared_out(s_ledger_tx(c.net, s_final_hash(c.node, a_hold))));
    // Hash and address at the same index belong together, and the shorter list sets the limit.
    // With hashes A, B, C and addresses a, b, key B gives b, while key C has no address and the
    // result is false.
    for (size_t i = 0; i < l_view.hashes.size() && i < l_view.addrs.size(); i++)
        if (!memcmp(&l_view.hashes[i], &a_key, sizeof(a_key)) && l_view.addrs[i].addr_ver) {
            *a_addr = l_view.addrs[i];
            return true;
        }
    return false;
}

// The filter key of list: 0 and *a_set, or the error code.
int s_list_filter(const args &a, json_object *a_reply, zyr_hash_fast_t *a_key, bool *a_set)
{
    // The branches below take the first option present in the order -pkey, -addr, -w, -cert. The
    // caller has already refused more than one, so the order never decides anything for the user.
    const char *l_pkey = a.opt("-pkey"), *l_addr = a.opt("-addr"), *l_w = a.opt("-w"), *l_cert = a.opt("-cert");
    *a_set = true;
    if (l_pkey) {
        if (zyr_chain_hash_fast_from_hex_str(l_pkey, a_key))
            return zyr_node::reply_error(a_reply, 4, "Can't recognize %s as a hex format public key hash", l_pkey);
    } else if (l_addr) {
        zyr_chain_addr_t l_parsed;
        if (zyr_chain_addr_from_str_ex(&l_parsed, l_addr, 0))
            return zyr_node::reply_error(a_reply, 4, "Can't parse address %s", l_addr);
        // A regular address carries the hash of its public key, which can serve as the filter as
        // it stands. A shared address carries a hold hash instead and would never match a key, so
        // it gets an error of its own.
        if (l_parsed.addr_ver == ZYR_CHAIN_ADDR_VERSION_SHARED)
            return zyr_node::reply_error(a_reply, 4, "Use a regular wallet address for -addr filter, not a shared address");
        if (l_parsed.addr_ver != ZYR_CHAIN_ADDR_VERSION_REGULAR)
            return zyr_node::reply_error(a_reply, 4, "Unknown address type 0x%02x", l_parsed.addr_ver);
        *a_key = l_parsed.hash;
    } else if (l_w) {
        zyr_chain_wallet_t *l_wallet = zyr_chain_wallet_open(l_w, zyr_chain_wallet_get_path(nullptr), nullptr);
        if (!l_wallet)
            return zyr_node::reply_error(a_reply, 4, "Can't open wallet %s", l_w);
        // This call reports success with 0, unlike zyr_pkey_get_hash in the certificate branch,
        // which reports it with true. The wallet is closed before the code is tested, so the error
        // return doesn't leave it open.
        int l_rc = zyr_chain_wallet_get_pkey_hash(l_wallet, a_key);
        zyr_chain_wallet_close(l_wallet);
        if (l_rc)
            return zyr_node::reply_error(a_reply, 4, "Can't get public key hash from wallet %s", l_w);
    } else if (l_cert) {
        zyr_cert_t *l_found = zyr_cert_find_by_name(l_cert);
        if (!l_found)
            return zyr_node::reply_error(a_reply, 4, "Can't find certificate %s", l_cert);
        if (!l_found->enc_key)
            return zyr_node::reply_error(a_reply, 4, "Certificate %s has no encryption key", l_cert);
        zyr_pkey_t *l_pk = zyr_pkey_from_enc_key(l_found->enc_key);
        bool l_ok = l_pk && zyr_pkey_get_hash(l_pk, a_key);
        // The public key is made for this call and freed at once, on failure too. The certificate
        // isn't released, as it was only looked up by name.
        free(l_pk);
        if (!l_ok)
            return zyr_node::reply_error(a_reply, 4, "Can't get public key hash from certificate %s", l_cert);
    } else {
        *a_set = false;
    }
    return 0;
}

int s_cli_list(const args &a, json_object *a_reply, const char *a_form)
{
    // Each !! turns a pointer into 0 or 1, so the sum is the number of filters given. With -w and
    // -cert together it is 2 and the command is refused; with 0 all stored keys are listed.
    int l_filters = !!a.opt("-pkey") + !!a.opt("-addr") + !!a.opt("-w") + !!a.opt("-cert");
    if (l_filters > 1)
        return zyr_node::reply_error(a_reply, 3, "Parameters -pkey, -addr, -w, and -cert are mutually exclusive");
    const char *l_only_net = a.opt("-net");
    if (l_only_net && !zyr_chain_net_by_name(l_only_net))
        return zyr_node::reply_error(a_reply, 3, "Network %s not found", l_only_net);
    zyr_hash_fast_t l_filter;
    bool l_has_filter = false;
    if (int l_rc = s_list_filter(a, a_reply, &l_filter, &l_has_filter))
        return l_rc;
    std::vector<std::string> l_keys;
    if (l_has_filter) {
        // Database keys are public key hashes in hex, so a filter given as an address, wallet or
        // certificate is brought to that same text and needs no scan of the stored keys.
        l_keys.push_back(s_hex(l_filter));
    } else {
        size_t l_count = 0;
        zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync(
            a.flag("-local") ? ZYR_WALLET_SHARED_GDB_GROUP : ZYR_WALLET_SHARED_GDB_PKEYS, &l_count);
        for (size_t i = 0; i < l_count; i++)
            if (l_objs[i].key)
                l_keys.emplace_back(l_objs[i].key);
        zyr_global_db_objs_delete(l_objs, l_count);
    }
    if (l_keys.empty())
        return zyr_node::reply_error(a_reply, 4, "No wallet shared data found in GDB group %s", ZYR_WALLET_SHARED_GDB_GROUP);
    zyr_list_t *l_groups = zyr_global_db_driver_get_groups_by_mask(ZYR_WALLET_SHARED_GDB_GROUP);
    if (!l_groups)
        return zyr_node::reply_error(a_reply, 4, "Can't get groups from GDB by mask %s", ZYR_WALLET_SHARED_GDB_GROUP);
    // A per-network group is named by the base group, one separator character and the network's
    // name. If the base name had 3 characters, the network's name would start at index 4.
    const size_t l_prefix = strlen(ZYR_WALLET_SHARED_GDB_GROUP) + 1;
    const bool l_verbose = a.flag("-verbose");
    size_t l_added = 0;
    for (const std::string &l_key : l_keys) {
        zyr_hash_fast_t l_key_hash = {};
        zyr_chain_hash_fast_from_hex_str(l_key.c_str(), &l_key_hash);
        json_object *l_tx_hashes = json_object_new_object(), *l_created = json_object_new_object(),
                    *l_member = json_object_new_object();
        // l_key_addr is left unset and may be read only once l_addr_done is true. The branch that
        // sets the flag also gives the address a value, with addr_ver 0 when none could be told.
        bool l_any = false, l_addr_done = false;
        zyr_chain_addr_t l_key_addr;
        for (zyr_list_t *l_it = l_groups; l_it; l_it = l_it->next) {
            const char *l_group = (const char *)l_it->data;
            // The length test comes before the prefix is skipped, so the pointer never moves past
            // the end of a short name. The base group itself has no network part and is passed
            // over.
            if (!l_group || strlen(l_group) < l_prefix || !strcmp(l_group, ZYR_WALLET_SHARED_GDB_GROUP))
                continue;
            const char *l_net_name = l_group + l_prefix;
            if (l_only_net && strcmp(l_net_name, l_only_net))
                continue;
            auto l_entries = s_hold_list(l_group, l_key);
            if (l_entries.empty())
                continue;
            const zyr_chain_net_t *l_node = zyr_chain_net_by_name(l_net_name);
            const zyr_chain_net_view_t *l_net = l_node ? zyr_chain_net_view_by_id(l_node->id) : nullptr;
            // A fresh context for each network, so that one key's wallets can be gathered across
            // several networks in a single reply.
            ctx c{a, a_reply, l_net, l_node, zyr_chain_net_get_default_chain_by_chain_type(l_node, CHAIN_TYPE_TX),
                  a_form};
            json_object *l_hashes = json_object_new_array(), *l_mine = json_object_new_array(),
                        *l_theirs = json_object_new_array();
            std::set<std::string> l_seen;
            for (auto &[l_role, l_hold] : l_entries) {
                // A key can appear twice for one wallet, as its creator and as an owner. The hash
                // is then written once to "tx_hashes", but the wallet is shown under both
                // "shared_wallets" and "member_of".
                if (l_seen.insert(s_hex(l_hold)).second)
                    json_object_array_add(l_hashes, json_object_new_string(s_hex(l_hold).c_str()));
                json_object_array_add(l_role ? l_theirs : l_mine, s_wallet_object(c, l_hold, l_verbose));
                // The address is tried once per key, at the first wallet whose hold transaction is
                // in a ledger. If that wallet can't tell it, the key is shown without an address
                // and no later one is asked.
                if (!l_addr_done && l_net && s_ledger_tx(l_net, l_hold)) {
                    l_addr_done = true;
                    if (!s_key_addr(c, l_role, l_hold, l_key_hash, &l_key_addr))
                        l_key_addr.addr_ver = 0;
                }
            }
            l_any = true;
            json_object_object_add(l_tx_hashes, l_net_name, l_hashes);
            // Adding an array hands it over to the parent object. An empty one isn't added, so it
            // must be released here. A network thus appears under a heading only if it has wallets
            // of that role.
            for (auto [l_arr, l_into] : {std::pair{l_mine, l_created}, std::pair{l_theirs, l_member}}) {
                if (json_object_array_length(l_arr))
                    json_object_object_add(l_into, l_net_name, l_arr);
                else
                    json_object_put(l_arr);
            }
        }
        // A key without entries in the chosen networks gets no element in the reply. Its three
        // objects were never attached to anything, so they are released by hand.
        if (!l_any) {
            json_object_put(l_tx_hashes);
            json_object_put(l_created);
            json_object_put(l_member);
            continue;
        }
        json_object *l_obj = json_object_new_object();
        json_object_object_add(l_obj, "pkey_hash", json_object_new_string(l_key.c_str()));
        if (l_addr_done && l_key_addr.addr_ver)
            json_object_object_add(l_obj, "addr", json_object_new_string(s_addr_text(l_key_addr).c_str()));
        json_object_object_add(l_obj, "tx_hashes", l_tx_hashes);
        json_object_object_add(l_obj, "shared_wallets", l_created);
        json_object_object_add(l_obj, "member_of", l_member);
        json_object_array_add(a_reply, l_obj);
        l_added++;
    }
    // Network names used in the loop point into the strings of this list, so it can be freed only
    // after the last key. The replies are unaffected, because json-c makes its own copies of the
    // keys.
    zyr_list_free_full(l_groups, free);
    if (!l_added)
        return zyr_node::reply_error(a_reply, 4, "No shared wallet transactions found");
    return 0;
}

} // namespace

int zyr_chain_wallet_shared_cli(int argc, char **argv, json_object *reply, int version)
{
    (void)version;
    if (argc < 3 || !argv || !argv[2] || !reply)
        return zyr_node::reply_error(reply, 3, "Command wallet shared requires a subcommand");
    args a{argc, argv};
    const char *l_form = a.opt("-H");
    if (!l_form)
        l_form = "hex";
    if (strcmp(l_form, "hex") && strcmp(l_form, "base58"))
        return zyr_node::reply_error(reply, 3, "Invalid parameter -H, valid values: -H <hex | base58>");
    const char *l_sub = argv[2];
    // Handled before a network is required, since list covers all networks unless -net narrows it.
    // It therefore also skips the load mode check below.
    if (!strcmp(l_sub, "list"))
        return s_cli_list(a, reply, l_form);
    ctx c{a, reply, nullptr, nullptr, nullptr, l_form};
    zyr_chain_addr_t l_addr;
    const char *l_addr_text = a.opt("-addr");
    // An address carries its network's id, so -net isn't needed with a usable -addr. The
    // conditions run left to right and fill in the node and the view on the way. If the last one
    // fails after the node was set, the other branch sets both again.
    if (l_addr_text && !zyr_chain_addr_from_str_ex(&l_addr, l_addr_text, 0) &&
        (c.node = zyr_chain_net_by_id(l_addr.net_id)) && (c.net = zyr_chain_net_view_by_id(l_addr.net_id))) {
        c.chain = zyr_chain_net_get_default_chain_by_chain_type(c.node, CHAIN_TYPE_TX);
    } else {
        int l_index = 3;
        zyr_chain_net_t *l_net = nullptr;
        // Reached when -addr is absent, unreadable or of an unknown network. The parser writes its
        // own error into the reply, so its code is passed on without adding another.
        if (int l_rc = zyr_chain_node_cli_cmd_values_parse_net_chain_for_json(reply, &l_index, argc, argv, &c.chain,
                                                                              &l_net, CHAIN_TYPE_TX))
            return l_rc;
        c.node = l_net;
        c.net = zyr_chain_net_view_by_id(l_net->id);
        if (!c.net)
            return zyr_node::reply_error(reply, 103, "Network %s not found", l_net->name ? l_net->name : "");
    }
    // While the network is still loading, its ledger is incomplete: balances would be wrong and
    // existing wallets would seem to be missing. Both the reading and the changing subcommands
    // wait for it.
    if (zyr_chain_net_get_load_mode(c.node))
        return zyr_node::reply_error(reply, 12, "Can't apply command while network in load mode");
    if (!strcmp(l_sub, "hold"))
        return s_cli_hold(c);
    if (!strcmp(l_sub, "refill"))
        return s_cli_refill(c);
    if (!strcmp(l_sub, "take"))
        return s_cli_take(c);
    if (!strcmp(l_sub, "sign"))
        return s_cli_sign(c);
    if (!strcmp(l_sub, "info"))
        return s_cli_info(c);
    if (!strcmp(l_sub, "history"))
        return s_cli_history(c);
    // An unknown word is noticed only after the network has been settled, so a mistyped subcommand
    // without a network gets the network error first.
    return zyr_node::reply_error(reply, 11, "Subcommand %s not recognized", l_sub);
}
