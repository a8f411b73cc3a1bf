/*
 * The "tx_cond" node command.
 */
#include "chain/node/cli/zyr_chain_node_cli_tx_cond.h"

#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/cli/zyr_chain_node_cli_cmd.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/services/order/zyr_chain_net_srv.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/mempool/tx/zyr_chain_mempool_tx.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_strfuncs.h"
#include "sdk/core/zyr_time.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/io/zyr_cli_server.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Creates, refills, closes and lists conditional outputs of the SRV_PAY subtype. The entry
// function checks the subcommand and the hash format, then calls one handler, which reads its
// options, resolves network and wallet, consults the ledger, and puts a new transaction in the
// mempool or, for unspent_find, just reports. Ownership is decided in one way throughout: the
// first signature of the first transaction in a chain must match the wallet's key hash. Handlers
// share no changeable state. Success returns 0 and appends an object to the reply, while a failure
// returns a positive code.
#define LOG_TAG "chain_node_cli_tx_cond"

namespace {

// Appended to the message for an unknown subcommand, so a new subcommand has to be named here as
// well as in the entry function.
constexpr const char c_use[] = "Use: tx_cond create | refill | remove | unspent_find | info | list | history";
// Ledger and output lookups in these handlers use this one subtype; conditional outputs of other
// kinds are not seen by them.
constexpr auto c_srv_pay = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY;

// The search starts at 1, where the subcommand stands, and gives null when the option is absent.
// Callers don't own the text.
const char *s_opt(int argc, char **argv, const char *a_name)
{
    const char *l_val = nullptr;
    zyr_cli_server_cmd_find_option_val(argv, 1, argc, a_name, &l_val);
    return l_val;
}

// An all-zero hash serves as "none" here: the ledger lookups use it for "no such transaction" and
// s_create for an owner that couldn't be determined.
bool s_blank(const zyr_hash_fast_t &a_hash)
{
    static const zyr_hash_fast_t c_blank = {};
    return !memcmp(&a_hash, &c_blank, sizeof a_hash);
}
bool s_zero(const uint256_t &a_v) { return !a_v.hi && !a_v.lo; }
bool s_same(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b) { return !memcmp(&a, &b, sizeof a); }
// The high halves decide unless they are equal: {hi 1, lo 0} is greater than {hi 0, lo 5},
// although its low half is smaller.
bool s_greater(const uint256_t &a, const uint256_t &b) { return a.hi != b.hi ? a.hi > b.hi : a.lo > b.lo; }
// a - b for a > b.
uint256_t s_minus(const uint256_t &a, const uint256_t &b)
{
    uint256_t l_out;
    // The low halves subtract modulo 2^128 and a borrow is taken from the high half when a.lo is
    // below b.lo. For {hi 1, lo 0} minus {hi 0, lo 1} the low half becomes all ones and the high
    // half 1 - 0 - 1 = 0. Callers must compare first, as a smaller a would wrap around.
    l_out.lo = a.lo - b.lo;
    l_out.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return l_out;
}

// Coins when the text holds a point and no exponent sign, else mivanto; zero: not a number.
uint256_t s_amount(const char *a_text)
{
    // "1.5" has a point and no plus, so it is read as coins. "1500" and "1.0e+3" go to the other
    // reader. Since zero means failure, an amount of 0 is refused by the callers too.
    return strchr(a_text, '.') && !strchr(a_text, '+') ? zyr_uint256_scan_decimal(a_text)
                                                       : zyr_uint256_scan_uninteger(a_text);
}

// Reads base 10, so "0x10" stops at the x and gives 0. Callers treat 0 as an unusable identifier.
uint64_t s_srv_uid(const char *a_text) { return (uint64_t)strtoll(a_text, nullptr, 10); }

std::string s_hash_text(const zyr_hash_fast_t &a_hash, bool a_base58)
{
    if (a_base58)
        return zyr_enc_base58_encode_hash_to_str_static_(&a_hash).text;
    // A 32-byte hash needs 64 hex digits and an end mark, 65 bytes, which leaves two for a prefix.
    // Zero-filling keeps the text terminated whatever is written.
    char l_buf[67] = {};
    zyr_chain_hash_fast_to_hex_str(&a_hash, l_buf);
    return l_buf;
}

// Stores one amount under two keys, as the whole number of smallest units and as coins. The JSON
// strings are copies, so the converter's buffers needn't outlive the call.
void s_add_value(json_object *a_obj, const char *a_int_key, const char *a_coins_key, uint256_t a_value)
{
    const char *l_coins = nullptr;
    std::string l_int = zyr_uint256_to_char(a_value, &l_coins);
    json_object_object_add(a_obj, a_int_key, json_object_new_string(l_int.c_str()));
    json_object_object_add(a_obj, a_coins_key, json_object_new_string(l_coins ? l_coins : "0"));
}

// Takes over the object in both cases: an array reply becomes its owner, and otherwise it is
// released here. The caller must not touch or release it afterwards.
void s_append(json_object *a_reply, json_object *a_obj)
{
    if (json_object_is_type(a_reply, json_type_array))
        json_object_array_add(a_reply, a_obj);
    else
        json_object_put(a_obj);
}

// Closes a wallet on every way out of a scope, which matters with the many early error returns
// below.
struct wallet_closer {
    void operator()(zyr_chain_wallet_t *w) const { zyr_chain_wallet_close(w); }
};
using wallet_ptr = std::unique_ptr<zyr_chain_wallet_t, wallet_closer>;
// Keys are deleted separately from the wallet they came from; the handlers go on using a key after
// its wallet is closed.
struct key_deleter {
    void operator()(zyr_enc_key_t *k) const { zyr_enc_key_delete(k); }
};
using key_ptr = std::unique_ptr<zyr_enc_key_t, key_deleter>;

// With an argument the text is a format that must hold exactly one %s. Without one it is printed
// literally, so percent signs in it do no harm. The code is returned to allow "return s_err(...)".
// Codes have meaning per subcommand: 12 is a missing -token in create but a missing -net in
// refill.
int s_err(json_object *a_reply, int a_code, const char *a_fmt, const char *a_arg = nullptr)
{
    if (a_arg)
        zyr_json_rpc_error_add(a_reply, a_code, a_fmt, a_arg);
    else
        zyr_json_rpc_error_add(a_reply, a_code, "%s", a_fmt);
    return a_code;
}

// First transaction of the srv_pay chain tx belongs to (tx itself when it opens it).
zyr_chain_datum_tx_t *s_first_tx(zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t &a_hash,
                                 zyr_hash_fast_t *a_first_out = nullptr)
{
    // A blank hash means that nothing precedes this transaction, so it is the first one itself.
    // Otherwise the first is looked up in the ledger and may come back null, which callers must
    // handle. The result belongs to the ledger or the caller's own transaction and isn't freed
    // here.
    zyr_hash_fast_t l_first = zyr_ledger_get_first_chain_tx_hash(a_ledger, a_tx, c_srv_pay);
    if (s_blank(l_first)) {
        if (a_first_out)
            *a_first_out = a_hash;
        return a_tx;
    }
    if (a_first_out)
        *a_first_out = l_first;
    return zyr_ledger_tx_find_datum_by_hash(a_ledger, &l_first, nullptr, false);
}

// The chain's first transaction was signed (first signature) by the key of that hash.
bool s_owned_by(zyr_chain_datum_tx_t *a_first, const zyr_hash_fast_t &a_pkey_hash)
{
    // A null transaction or a missing signature counts as not owned, so callers may pass the
    // result of s_first_tx unchecked. The hash is compared after the signature call reports
    // success, because it is uninitialised until then. That call is read as true for success,
    // whereas the certificate and wallet hash calls are read as nonzero for failure.
    zyr_sign_t *l_sign = a_first ? zyr_chain_datum_tx_get_sign(a_first, 0) : nullptr;
    zyr_hash_fast_t l_hash;
    return l_sign && zyr_sign_get_pkey_hash(l_sign, &l_hash) && s_same(l_hash, a_pkey_hash);
}

// The wallet's signing key and public-key hash; 0 or the error code given.
int s_wallet_key(json_object *a_reply, int a_code, const char *a_name, key_ptr *a_key, zyr_hash_fast_t *a_hash)
{
    // The wallet is closed when this function returns; the key stays with the caller's key_ptr.
    // Opening, key and hash failures share one message, and the caller picks the code to fit its
    // own numbering.
    wallet_ptr l_wallet(zyr_chain_wallet_open(a_name, zyr_chain_wallet_get_path(nullptr), nullptr));
    if (!l_wallet)
        return s_err(a_reply, a_code, "Can't open wallet '%s'", a_name);
    a_key->reset(zyr_chain_wallet_get_key(l_wallet.get(), 0));
    if (!*a_key || zyr_chain_wallet_get_pkey_hash(l_wallet.get(), a_hash))
        return s_err(a_reply, a_code, "Can't open wallet '%s'", a_name);
    return 0;
}

// ---- create ----

int s_create(int argc, char **argv, json_object *a_reply, const char *a_form)
{
    // Options are checked in a fixed order, so the code tells the first one missing: 12 for -token
    // up to 19 for -srv_uid. Nothing is opened or built until all texts have been accepted.
    const char *l_token = s_opt(argc, argv, "-token"), *l_wallet = s_opt(argc, argv, "-w"),
               *l_cert = s_opt(argc, argv, "-cert"), *l_pkey = s_opt(argc, argv, "-pkey"),
               *l_value_text = s_opt(argc, argv, "-value"), *l_fee_text = s_opt(argc, argv, "-fee"),
               *l_net_name = s_opt(argc, argv, "-net"), *l_unit_text = s_opt(argc, argv, "-unit"),
               *l_uid_text = s_opt(argc, argv, "-srv_uid");
    if (!l_token)
        return s_err(a_reply, 12, "tx_cond_create requires parameter '-token'");
    if (!l_wallet)
        return s_err(a_reply, 13, "tx_cond_create requires parameter '-w'");
    if (!l_cert && !l_pkey)
        return s_err(a_reply, 14, "tx_cond_create requires parameter '-cert' or '-pkey'");
    if (!l_value_text)
        return s_err(a_reply, 15, "tx_cond_create requires parameter '-value'");
    if (!l_fee_text)
        return s_err(a_reply, 16, "tx_cond_create requires parameter '-fee'");
    if (!l_net_name)
        return s_err(a_reply, 17, "tx_cond_create requires parameter '-net'");
    if (!l_unit_text)
        return s_err(a_reply, 18, "tx_cond_create requires parameter '-unit'");
    if (!l_uid_text)
        return s_err(a_reply, 19, "tx_cond_create requires parameter '-srv_uid'");
    uint64_t l_uid = s_srv_uid(l_uid_text);
    if (!l_uid)
        return s_err(a_reply, 20, "Can't find service UID %s ", l_uid_text);
    // The match is exact, including case, so "sec" is refused. Zero is free to mean "unknown"
    // because none of the three units uses it.
    uint32_t l_unit = !strcmp(l_unit_text, "SEC") ? 2 : !strcmp(l_unit_text, "B") ? 0x11
                                                      : !strcmp(l_unit_text, "PCS") ? 0x22 : 0;
    if (!l_unit)
        return s_err(a_reply, 21, "Can't recognize unit '%s'. Unit must look like { B | SEC }", l_unit_text);
    uint256_t l_value = s_amount(l_value_text), l_fee = s_amount(l_fee_text);
    if (s_zero(l_value))
        return s_err(a_reply, 22, "Can't recognize value '%s' as a number", l_value_text);
    if (s_zero(l_fee))
        return s_err(a_reply, 23, "Can't recognize value '%s' as a number", l_fee_text);
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return s_err(a_reply, 24, "Can't find net '%s'", l_net_name);
    // The owner comes from the certificate if -cert is given, and -pkey is then ignored. Any
    // failure to get a hash resets it to blank, which lets the single test below report both
    // sources.
    zyr_hash_fast_t l_owner = {};
    if (l_cert) {
        zyr_cert_t *l_found = zyr_cert_find_by_name(l_cert);
        if (!l_found)
            return s_err(a_reply, 26, "Can't find cert '%s'", l_cert);
        if (zyr_cert_get_pkey_hash(l_found, &l_owner))
            l_owner = {};
    } else if (zyr_chain_hash_fast_from_str(l_pkey, &l_owner)) {
        l_owner = {};
    }
    if (s_blank(l_owner))
        return s_err(a_reply, 26, "Can't calc pkey hash");
    wallet_ptr l_opened(zyr_chain_wallet_open(l_wallet, zyr_chain_wallet_get_path(nullptr), nullptr));
    if (!l_opened)
        return s_err(a_reply, 25, "Can't open wallet '%s'", l_wallet);
    key_ptr l_key(zyr_chain_wallet_get_key(l_opened.get(), 0));
    // The wallet can be closed before the transaction is built, since the key is held separately.
    l_opened.reset();
    // Without a key the builder isn't called and the hash stays null, just as when building fails.
    // In both cases the reply gets an object with create_tx_cond false, and code 28 is returned
    // without an error entry.
    char *l_hash = l_key ? zyr_chain_mempool_tx_create_cond(l_net->id, l_key.get(), &l_owner, l_token, l_value, {},
                                                            l_unit, l_uid, l_fee, nullptr, 0, a_form)
                         : nullptr;
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "create_tx_cond", json_object_new_boolean(l_hash != nullptr));
    if (l_hash)
        json_object_object_add(l_obj, "hash", json_object_new_string(l_hash));
    s_append(a_reply, l_obj);
    // The outcome is saved before the text is freed, so the return value doesn't depend on a
    // released pointer.
    bool l_done = l_hash != nullptr;
    free(l_hash);
    return l_done ? 0 : 28;
}

// ---- refill ----

int s_refill(int argc, char **argv, json_object *a_reply, const char *a_form)
{
    // Finds the latest transaction of the chain, checks that its conditional output is still open
    // and that the wallet owns the chain, and then asks the mempool code for the refill. These
    // checks come first to give a precise error in place of a general failure to create.
    const char *l_wallet = s_opt(argc, argv, "-w"), *l_value_text = s_opt(argc, argv, "-value"),
               *l_fee_text = s_opt(argc, argv, "-fee"), *l_net_name = s_opt(argc, argv, "-net"),
               *l_tx_text = s_opt(argc, argv, "-tx");
    if (!l_net_name)
        return s_err(a_reply, 12, "tx_cond refill requires parameter '-net'");
    if (!l_wallet)
        return s_err(a_reply, 13, "tx_cond refill requires parameter '-w'");
    if (!l_tx_text)
        return s_err(a_reply, 14, "tx_cond refill requires parameter '-tx'");
    if (!l_value_text)
        return s_err(a_reply, 15, "tx_cond refill requires parameter '-value'");
    if (!l_fee_text)
        return s_err(a_reply, 16, "tx_cond refill requires parameter '-fee'");
    uint256_t l_value = s_amount(l_value_text), l_fee = s_amount(l_fee_text);
    if (s_zero(l_value))
        return s_err(a_reply, 20, "Can't recognize value '%s' as a number", l_value_text);
    if (s_zero(l_fee))
        return s_err(a_reply, 21, "Can't recognize fee '%s' as a number", l_fee_text);
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return s_err(a_reply, 17, "Can't find net '%s'", l_net_name);
    zyr_hash_fast_t l_tx_hash;
    if (zyr_chain_hash_fast_from_str(l_tx_text, &l_tx_hash))
        return s_err(a_reply, 19, "Can't parse TX hash '%s'", l_tx_text);
    key_ptr l_key;
    zyr_hash_fast_t l_mine;
    if (int l_rc = s_wallet_key(a_reply, 18, l_wallet, &l_key, &l_mine))
        return l_rc;
    zyr_ledger_t *l_ledger = l_net->ledger;
    // The given hash may be any link of a chain, so the chain's last transaction is looked up. A
    // network without a ledger gives a blank hash and ends in the same "not found" answer.
    zyr_hash_fast_t l_final = l_ledger ? zyr_ledger_get_final_chain_tx_hash(l_ledger, c_srv_pay, &l_tx_hash, false)
                                       : zyr_hash_fast_t{};
    zyr_chain_datum_tx_t *l_final_tx =
        s_blank(l_final) ? nullptr : zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_final, nullptr, false);
    if (!l_final_tx)
        return s_err(a_reply, 19, "Can't find conditional TX in ledger (TX may still be in mempool)");
    int l_idx = 0;
    // The first call also fills l_idx, which the second one needs, so their order matters.
    // Reaching the end of a chain doesn't prove that its output is open: the end may have no such
    // output or a spent one.
    if (!zyr_chain_datum_tx_out_cond_get(l_final_tx, c_srv_pay, &l_idx) ||
        zyr_ledger_tx_hash_is_used_out_item(l_ledger, &l_final, l_idx, nullptr))
        return s_err(a_reply, 22, "Conditional TX is already spent (removed)");
    // Refills put later transactions in the chain, so ownership is tested on the one that opened
    // it and not on the latest.
    zyr_chain_datum_tx_t *l_first = s_first_tx(l_ledger, l_final_tx, l_final);
    if (!l_first)
        return s_err(a_reply, 19, "Can't find first TX in chain");
    if (!zyr_chain_datum_tx_get_sign(l_first, 0))
        return s_err(a_reply, 19, "Can't get owner signature from conditional TX");
    if (!s_owned_by(l_first, l_mine))
        return s_err(a_reply, 24, "Wallet '%s' is not the owner of conditional TX", l_wallet);
    // The hash passed on is the one the user gave, not the final one found above.
    char *l_hash = zyr_chain_mempool_tx_cond_refill(l_net->id, l_key.get(), &l_tx_hash, l_value, l_fee, a_form);
    if (!l_hash)
        return s_err(a_reply, 22, "Can't create refill transaction");
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "status", json_object_new_string("success"));
    json_object_object_add(l_obj, "tx_hash", json_object_new_string(l_hash));
    // The JSON string made its own copy, so the returned text can be released here.
    free(l_hash);
    s_append(a_reply, l_obj);
    return 0;
}

// ---- remove ----

std::vector<zyr_hash_fast_t> s_hashes_parse_str_list(const char *a_list)
{
    // Bad entries are logged and left out, so one wrong hash doesn't stop the others. Repeats are
    // kept; s_remove filters them after resolving the chains.
    std::vector<zyr_hash_fast_t> l_out;
    std::string l_copy = a_list;
    size_t l_pos = 0;
    // The bound includes the size so that a last piece is handled and the loop still ends. For "a,
    // b", 4 characters long, the position goes from 0 to 2 and then to 5, which is past the end.
    while (l_pos <= l_copy.size()) {
        size_t l_end = l_copy.find(',', l_pos);
        if (l_end == std::string::npos)
            l_end = l_copy.size();
        std::string l_piece = l_copy.substr(l_pos, l_end - l_pos);
        l_pos = l_end + 1;
        // Trimming works inside the string's own buffer and may shorten the text without changing
        // the string's length. The resize on the next line brings the length back in step.
        zyr_strchomp(zyr_strchug(l_piece.data()));
        l_piece.resize(strlen(l_piece.c_str()));
        if (l_piece.empty())
            continue;
        zyr_hash_fast_t l_hash;
        if (zyr_chain_hash_fast_from_str(l_piece.c_str(), &l_hash)) {
            log_it(ZYR_LOG_ERROR, "Can't get hash from string. Continue.");
            continue;
        }
        l_out.push_back(l_hash);
    }
    return l_out;
}

// Owns the transaction under construction. The item functions receive the address of tx and may
// replace the pointer, so the destructor deletes whichever one is current. Don't copy this struct:
// two copies would delete the same transaction.
struct tx_owner {
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    ~tx_owner() { zyr_chain_datum_tx_delete(tx); }
};

// Gathers the open outputs of the listed chains into one transaction that pays them back to the
// wallet. Unsuitable hashes are skipped with a log line, whereas a failure after the gathering
// ends the command. The amounts must balance: inputs equal the returned coins plus the network fee
// plus the validator fee.
int s_remove(int argc, char **argv, json_object *a_reply)
{
    const char *l_wallet = s_opt(argc, argv, "-w"), *l_fee_text = s_opt(argc, argv, "-fee"),
               *l_net_name = s_opt(argc, argv, "-net"), *l_hashes_text = s_opt(argc, argv, "-hashes"),
               *l_uid_text = s_opt(argc, argv, "-srv_uid");
    if (!l_wallet)
        return s_err(a_reply, 12, "com_txs_cond_remove requires parameter '-w'");
    if (!l_fee_text)
        return s_err(a_reply, 13, "com_txs_cond_remove requires parameter '-fee'");
    if (!l_net_name)
        return s_err(a_reply, 14, "com_txs_cond_remove requires parameter '-net'");
    if (!l_hashes_text)
        return s_err(a_reply, 15, "com_txs_cond_remove requires parameter '-hashes'");
    if (!l_uid_text)
        return s_err(a_reply, 16, "com_txs_cond_remove requires parameter '-srv_uid'");
    uint64_t l_uid = s_srv_uid(l_uid_text);
    if (!l_uid)
        return s_err(a_reply, 17, "Can't find service UID %s ", l_uid_text);
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return s_err(a_reply, 18, "Can't find net '%s'", l_net_name);
    key_ptr l_key;
    zyr_hash_fast_t l_mine;
    if (int l_rc = s_wallet_key(a_reply, 19, l_wallet, &l_key, &l_mine))
        return l_rc;
    uint256_t l_fee = s_amount(l_fee_text);
    if (s_zero(l_fee))
        return s_err(a_reply, 20, "Can't recognize value '%s' as a number", l_fee_text);
    const char *l_native = l_net->native_ticker;
    if (!l_native || !*l_native)
        return s_err(a_reply, 21, "Can't find native ticker for net %s", l_net_name);
    zyr_ledger_t *l_ledger = zyr_ledger_by_net_name(l_net_name);
    if (!l_ledger)
        return s_err(a_reply, 22, "Can't find ledger for net %s", l_net_name);
    // Created before the hashes are read, and deleted by its destructor on each return below,
    // including success, because the datum is built from it separately.
    tx_owner l_new;
    if (!l_new.tx)
        return s_err(a_reply, 23, "Can't create new tx");
    std::vector<zyr_hash_fast_t> l_hashes = s_hashes_parse_str_list(l_hashes_text);
    if (l_hashes.empty())
        return s_err(a_reply, 24, "Requested conditional transaction with hash not found");
    log_it(ZYR_LOG_INFO, "Found %zu hashes. Start returning funds from transactions.", l_hashes.size());
    uint256_t l_sum = {};
    std::vector<zyr_hash_fast_t> l_taken;
    for (const zyr_hash_fast_t &l_hash : l_hashes) {
        std::string l_text = s_hash_text(l_hash, false);
        // Resolves each hash to the end of its chain, since that is where the remaining money is.
        // The final argument is true here, unlike in refill, which tests for a spent output
        // itself.
        zyr_hash_fast_t l_final = zyr_ledger_get_final_chain_tx_hash(l_ledger, c_srv_pay, &l_hash, true);
        zyr_chain_datum_tx_t *l_tx =
            s_blank(l_final) ? nullptr : zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_final, nullptr, false);
        if (!l_tx) {
            log_it(ZYR_LOG_WARNING, "Can't find final unspent TX for hash %s. Continue.", l_text.c_str());
            continue;
        }
        bool l_dup = false;
        // Compares resolved hashes, not the given ones: two links of the same chain lead to one
        // final transaction, and adding it twice would spend one output twice and count its value
        // twice.
        for (const zyr_hash_fast_t &t : l_taken)
            l_dup = l_dup || s_same(t, l_final);
        if (l_dup) {
            log_it(ZYR_LOG_DEBUG, "Final TX %s already processed, skipping duplicate", s_hash_text(l_final, false).c_str());
            continue;
        }
        const char *l_ticker = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &l_final);
        if (!l_ticker) {
            log_it(ZYR_LOG_WARNING, "Can't get tx ticker");
            continue;
        }
        // The returned coins and both fees are paid in the native ticker out of a single sum, so
        // other tokens can't be mixed in.
        if (strcmp(l_ticker, l_native)) {
            log_it(ZYR_LOG_WARNING, "Tx must be in native ticker");
            continue;
        }
        int l_idx = 0;
        zyr_chain_tx_out_cond_t *l_cond = zyr_chain_datum_tx_out_cond_get(l_tx, c_srv_pay, &l_idx);
        if (!l_cond) {
            log_it(ZYR_LOG_WARNING, "Final TX has no conditional output with subtype SRV_PAY");
            continue;
        }
        if (l_cond->srv_uid != l_uid) {
            log_it(ZYR_LOG_WARNING, "Final TX srv_uid mismatch");
            continue;
        }
        // A zero output is skipped, which also lets a zero sum after the loop mean that nothing
        // was taken.
        const uint256_t l_value = l_cond->value;
        if (s_zero(l_value)) {
            log_it(ZYR_LOG_WARNING, "Final TX has zero value");
            continue;
        }
        zyr_chain_datum_tx_t *l_first = s_first_tx(l_ledger, l_tx, l_final);
        if (!l_first) {
            log_it(ZYR_LOG_WARNING, "Can't find owner TX");
            continue;
        }
        if (!zyr_chain_datum_tx_get_sign(l_first, 0)) {
            log_it(ZYR_LOG_WARNING, "Can't get owner sign");
            continue;
        }
        if (!s_owned_by(l_first, l_mine)) {
            log_it(ZYR_LOG_WARNING, "Only owner can return funds from tx cond");
            continue;
        }
        // The new sum goes to a separate variable and is adopted after the input has been added.
        // If either step fails, the sum still matches the inputs actually in the transaction.
        uint256_t l_next;
        if (zyr_uint256_add_checked(l_sum, l_cond->value, &l_next)) {
            log_it(ZYR_LOG_ERROR, "Integer overflow in conditional value sum calculation");
            continue;
        }
        if (zyr_chain_datum_tx_add_in_cond_item(&l_new.tx, &l_final, (uint32_t)l_idx, 0) != 1)
            continue;
        l_sum = l_next;
        l_taken.push_back(l_final);
    }
    // Every accepted output has a nonzero value, so this is true exactly when no hash passed the
    // checks.
    if (s_zero(l_sum)) {
        zyr_json_rpc_error_add(a_reply, 25,
                               "No unspent conditional transactions in hashes list for wallet %s. Check input "
                               "parameters.",
                               l_wallet);
        return 25;
    }
    // The total starts as the validator fee and grows by the network fee if the network has one.
    // Without it, the total stays at the user's fee and no network output is made.
    uint256_t l_net_fee = {}, l_fees = l_fee;
    zyr_chain_addr_t l_fee_addr = {};
    bool l_has_net_fee = zyr_chain_net_tx_get_fee(l_net->id, &l_net_fee, &l_fee_addr);
    if (l_has_net_fee && zyr_uint256_add_checked(l_fee, l_net_fee, &l_fees))
        return s_err(a_reply, 26, "Integer overflow in fee calculation");
    // Equality is refused as well, since nothing would be left to return. It also meets the
    // condition that s_minus needs.
    if (!s_greater(l_sum, l_fees))
        return s_err(a_reply, 26, "Sum of conditional outputs must be greater than fees sum.");
    // With outputs of 10 and 5, a fee of 1 and a network fee of 2, the sum is 15, the fees are 3
    // and 12 go back. The outputs 12 + 2 + 1 use up the 15 exactly.
    uint256_t l_back = s_minus(l_sum, l_fees);
    std::unique_ptr<zyr_chain_addr_t, decltype(&free)> l_addr(nullptr, &free);
    {
        // s_wallet_key closed the wallet and kept just the key and its hash, so it is opened again
        // for the address on this network. A failure leaves l_addr null and is reported below.
        wallet_ptr l_opened(zyr_chain_wallet_open(l_wallet, zyr_chain_wallet_get_path(nullptr), nullptr));
        if (l_opened)
            l_addr.reset(zyr_chain_wallet_get_addr(l_opened.get(), l_net->id));
    }
    constexpr const char c_wrong[] = "Can't create new TX. Something went wrong.\n";
    if (!l_addr || zyr_chain_datum_tx_add_out_ext_item(&l_new.tx, l_addr.get(), l_back, l_native) != 1) {
        log_it(ZYR_LOG_ERROR, "Can't add returning coins output");
        return s_err(a_reply, 27, c_wrong);
    }
    if (l_has_net_fee && zyr_chain_datum_tx_add_out_ext_item(&l_new.tx, &l_fee_addr, l_net_fee, l_native) != 1) {
        log_it(ZYR_LOG_ERROR, "Cant add network fee output");
        return s_err(a_reply, 28, c_wrong);
    }
    // Takes the user's fee alone; the network's share already has its own output, and using the
    // total would count it twice.
    if (zyr_chain_datum_tx_add_fee_item(&l_new.tx, l_fee) != 1) {
        log_it(ZYR_LOG_ERROR, "Cant add validator's fee output");
        return s_err(a_reply, 29, c_wrong);
    }
    // Signing comes last: no input or output is added to the transaction after this.
    if (zyr_chain_datum_tx_add_sign_item(&l_new.tx, l_key.get()) != 1) {
        log_it(ZYR_LOG_ERROR, "Can't add sign output");
        return s_err(a_reply, 30, c_wrong);
    }
    zyr_chain_t *l_chain = zyr_chain_net_get_default_chain_by_chain_type(l_net, CHAIN_TYPE_TX);
    if (!l_chain)
        return s_err(a_reply, 31, c_wrong);
    // The datum is built from the finished transaction, so its size must be read after signing.
    zyr_chain_datum_t *l_datum =
        zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, l_new.tx, zyr_chain_datum_tx_get_size(l_new.tx));
    // The datum is freed whether or not it was stored, while the returned hash text is released
    // after being copied into the reply. The hash is in hex here, as this handler isn't given the
    // -H choice.
    char *l_hash = l_datum ? zyr_chain_mempool_datum_add(l_datum, l_chain, "hex") : nullptr;
    free(l_datum);
    if (!l_hash)
        return s_err(a_reply, 32, "Can't create new TX. Something went wrong.");
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "tx_create", json_object_new_boolean(true));
    json_object_object_add(l_obj, "hash", json_object_new_string(l_hash));
    free(l_hash);
    s_append(a_reply, l_obj);
    return 0;
}

// ---- unspent_find ----

int s_unspent_find(int argc, char **argv, json_object *a_reply)
{
    // Walks the transactions of the network and lists those with an open conditional output for
    // the given service, in the native ticker and owned by the wallet. It builds nothing; the
    // wallet key is loaded because s_wallet_key supplies key and hash together.
    const char *l_wallet = s_opt(argc, argv, "-w"), *l_net_name = s_opt(argc, argv, "-net"),
               *l_uid_text = s_opt(argc, argv, "-srv_uid");
    if (!l_wallet)
        return s_err(a_reply, 12, "com_txs_cond_remove requires parameter '-w'");
    if (!l_net_name)
        return s_err(a_reply, 13, "com_txs_cond_remove requires parameter '-net'");
    if (!l_uid_text)
        return s_err(a_reply, 14, "com_txs_cond_remove requires parameter '-srv_uid'");
    uint64_t l_uid = s_srv_uid(l_uid_text);
    if (!l_uid)
        return s_err(a_reply, 15, "Can't find service UID %s ", l_uid_text);
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return s_err(a_reply, 16, "Can't find net '%s'", l_net_name);
    key_ptr l_key;
    zyr_hash_fast_t l_mine;
    if (int l_rc = s_wallet_key(a_reply, 17, l_wallet, &l_key, &l_mine))
        return l_rc;
    const char *l_native = l_net->native_ticker;
    if (!l_native || !*l_native)
        return s_err(a_reply, 18, "Can't find native ticker for net %s", l_net_name);
    zyr_ledger_t *l_ledger = zyr_ledger_by_net_name(l_net_name);
    if (!l_ledger)
        return s_err(a_reply, 19, "Can't find ledger for net %s", l_net_name);
    // Created after the last error return, so no path leaks it. An empty result still gives an
    // empty array and a total of zero.
    json_object *l_items = json_object_new_array();
    uint256_t l_sum = {};
    uint64_t l_count = 0;
    zyr_ledger_datum_iter_t *l_iter = zyr_ledger_datum_iter_create(l_net);
    // If the iterator couldn't be created the loop doesn't run, and the answer looks like one
    // without matches.
    for (zyr_chain_datum_tx_t *l_tx = l_iter ? zyr_ledger_datum_iter_get_first(l_iter) : nullptr; l_tx;
         l_tx = zyr_ledger_datum_iter_get_next(l_iter)) {
        // The hash of the current transaction is taken from the iterator and copied, as the ledger
        // calls below need its address.
        zyr_hash_fast_t l_hash = l_iter->cur_hash;
        int l_idx = 0;
        zyr_chain_tx_out_cond_t *l_cond = zyr_chain_datum_tx_out_cond_get(l_tx, c_srv_pay, &l_idx);
        // Cheap tests on the transaction itself come before the ledger lookups. The spent test
        // also picks out the live end of a chain: a link whose output went into a later
        // transaction is passed over, so no separate search for the last link is needed.
        if (!l_cond || l_cond->srv_uid != l_uid || s_zero(uint256_t(l_cond->value)) ||
            zyr_ledger_tx_hash_is_used_out_item(l_ledger, &l_hash, l_idx, nullptr))
            continue;
        const char *l_ticker = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &l_hash);
        // s_first_tx may return null here, and s_owned_by then answers false.
        if (!l_ticker || strcmp(l_ticker, l_native) || !s_owned_by(s_first_tx(l_ledger, l_tx, l_hash), l_mine))
            continue;
        json_object *l_item = json_object_new_object();
        json_object_object_add(l_item, "hash", json_object_new_string(s_hash_text(l_hash, false).c_str()));
        json_object *l_remain = json_object_new_object();
        const char *l_coins = nullptr;
        std::string l_int = zyr_uint256_to_char(l_cond->value, &l_coins);
        json_object_object_add(l_remain, "coins", json_object_new_string(l_coins ? l_coins : "0"));
        json_object_object_add(l_remain, "mivanto", json_object_new_string(l_int.c_str()));
        json_object_object_add(l_item, "remain", l_remain);
        json_object_object_add(l_item, "ticker", json_object_new_string(l_native));
        json_object_array_add(l_items, l_item);
        // On overflow the total is pinned to the largest 256-bit value, both halves all ones,
        // instead of wrapping to a small number. The listed items keep their exact amounts.
        if (zyr_uint256_add_checked(l_sum, l_cond->value, &l_sum))
            l_sum = {~(uint128_t)0, ~(uint128_t)0};
        l_count++;
    }
    if (l_iter)
        zyr_ledger_datum_iter_delete(l_iter);
    // The total covers the listed items and is built after the loop; both parts then pass to one
    // object, which takes ownership of them.
    json_object *l_total = json_object_new_object();
    s_add_value(l_total, "mivanto", "coins", l_sum);
    json_object_object_add(l_total, "ticker", json_object_new_string(l_native));
    json_object_object_add(l_total, "tx_count", json_object_new_uint64(l_count));
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "transactions_out_cond", l_items);
    json_object_object_add(l_obj, "total", l_total);
    s_append(a_reply, l_obj);
    return 0;
}

} // namespace

// Declared outside the unnamed namespace, because inside it the name would be local to this
// translation unit and the call below couldn't be linked.
int zyr_chain_node_cli_tx_cond_queries(int argc, char **argv, json_object *reply, const char *sub);

int zyr_chain_node_cli_tx_cond(int argc, char **argv, json_object *a_reply, int a_version)
{
    (void)a_version;
    // Checked before argv[1] is read. Codes 11 and 12 from this function overlap with the
    // handlers' own numbering, so the message is what tells them apart.
    if (argc < 2 || !argv[1])
        return s_err(a_reply, 12, "Subcommand required. Use: tx_cond create | refill | remove | unspent_find | info | list | history");
    const char *l_sub = argv[1];
    // These three leave before the -H check, so the query function receives the format option
    // unchecked.
    if (!strcmp(l_sub, "info") || !strcmp(l_sub, "list") || !strcmp(l_sub, "history"))
        return zyr_chain_node_cli_tx_cond_queries(argc, argv, a_reply, l_sub);
    // Settled before -H is read, so a mistyped subcommand is reported as such even if the format
    // is wrong too.
    bool l_known = !strcmp(l_sub, "create") || !strcmp(l_sub, "refill") || !strcmp(l_sub, "remove") ||
                   !strcmp(l_sub, "unspent_find");
    if (!l_known) {
        zyr_json_rpc_error_add(a_reply, 12, "Invalid subcommand '%s'. %s", l_sub, c_use);
        return 12;
    }
    const char *l_form = s_opt(argc, argv, "-H");
    if (!l_form)
        l_form = "hex";
    // Validated for all four subcommands, though just create and refill receive the format.
    if (strcmp(l_form, "hex") && strcmp(l_form, "base58"))
        return s_err(a_reply, 11, "Invalid parameter -H, valid values: -H <hex | base58>");
    if (!strcmp(l_sub, "create"))
        return s_create(argc, argv, a_reply, l_form);
    if (!strcmp(l_sub, "refill"))
        return s_refill(argc, argv, a_reply, l_form);
    if (!strcmp(l_sub, "remove"))
        return s_remove(argc, argv, a_reply);
    // The test of l_known leaves unspent_find as the one remaining case. A subcommand added to
    // that test needs its own branch above, or it would end up here.
    return s_unspent_find(argc, argv, a_reply);
}
