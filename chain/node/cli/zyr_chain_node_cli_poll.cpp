/*
 * The node command "poll": create, vote and cancel compose transactions through the
 * composers; list and dump read the poll registry. Each failure adds one error object to the
 * reply and ends the subcommand; the code added and the code returned differ where the
 * command's callers expect them to.
 */
#include "chain/node/cli/zyr_chain_node_cli_poll.h"
#include "chain/node/cli/zyr_chain_node_cli_cmd.h"

#include "chain/node/services/voting/zyr_chain_net_srv_voting.h"
#include "chain/node/services/voting/zyr_chain_net_srv_voting_pvt.h"

#include <json-c/json.h>

#include <ctime>

#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_net_srv.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_time.h"
#include "sdk/io/zyr_cli_server.h"

// Turns a command line into either one transaction request or one report about polls. The entry
// function at the end checks the hash format and the network, packs them with the arguments and
// the reply array into a ctx, and hands that to the subcommand's function. Create, vote and cancel
// check their options in a fixed order, open the wallet once the required options are present,
// call a composer and translate its result number into a reply. List and dump take snapshots of
// registry polls and build JSON from them. A JSON object belongs to its function until it is added
// to a parent, so an early return must release it first.
#define LOG_TAG ZYR_VOTING_LOG_TAG

using zyr_voting::hex;

namespace {

// Limits for a new poll: question length, number of options and length of one option. The first
// two are checked in s_create before composing; the option length appears here only in the text
// for composer result 6.
constexpr int c_question_max = 200, c_options_max = 10, c_option_max = 100;

// A view of the command line that owns nothing. Both lookups start at position 1, so the command
// word itself is never taken for an option.
struct args {
    int argc;
    char **argv;
    // Returns the value of the option, or null when the lookup sets none. Callers use that null to
    // tell a missing option from a given one.
    const char *opt(const char *a_name) const
    {
        const char *l_value = nullptr;
        zyr_cli_server_cmd_find_option_val(argv, 1, argc, a_name, &l_value);
        return l_value;
    }
    bool flag(const char *a_name) const { return zyr_cli_server_cmd_check_option(argv, 1, argc, a_name) >= 0; }
};

// What a subcommand function needs, filled once by the entry function after its checks, so net is
// not null and form is "hex" or "base58". The member a refers to a local of the entry function, so
// a ctx must not outlive that call.
struct ctx {
    const args &a;
    json_object *reply;
    zyr_chain_net_t *net;
    const char *form;
    int version;
};

// Reads a fee in either of two notations. The text must not be null; callers test the option
// first.
uint256_t s_fee(const char *a_text)
{
    // A point without a plus means coins, so "1.0" is read as a decimal amount. The plus marks
    // exponent notation: "0.4321e+4" has a point too, yet it is read as the whole number 4321 of
    // the smallest unit, as is a plain "20".
    return strchr(a_text, '.') && !strchr(a_text, '+') ? zyr_uint256_scan_decimal(a_text)
                                                       : zyr_uint256_scan_uninteger(a_text);
}

// The amount is kept in two halves, and both must be zero: a value that fills only the high half
// has lo equal to 0 and is still not zero.
bool s_zero(uint256_t a) { return !a.hi && !a.lo; }

using wallet_owner = zyr_node_cli_wallet;

// 32-bit unsigned decimal, as the command reads counts and indexes.
uint32_t s_u32(const char *a_text) { return (uint32_t)strtoul(a_text, nullptr, 10); }

// Gives the status shown to the user, which can differ from the stored one.
const char *s_status_text(uint32_t a_status, uint64_t a_expire)
{
    switch (a_status) {
    // A poll can still be stored as active after its time has passed, so the clock is consulted
    // here. An expiry of 0 means no time limit. The comparison is strict: with an expiry of 1000
    // the poll is "active" at second 1000 and "expired" at 1001.
    case ZYR_VOTING_ACTIVE: return a_expire && a_expire < (uint64_t)zyr_clock_wall_s() ? "expired" : "active";
    case ZYR_VOTING_EXPIRED: return "expired";
    case ZYR_VOTING_CANCELLED: return "cancelled";
    case ZYR_VOTING_COMPLETED: return "completed";
    default: return "unknown";
    }
}

// Adds the success object for a composed transaction and takes over a_hash, which is freed here;
// the caller must not use it afterwards.
void s_success(const ctx &c, const char *a_v1_key, char *a_hash)
{
    json_object *l_obj = json_object_new_object();
    // Version 1 replies use the message itself as the key and the hash as its value. Other
    // versions get "status" and "tx_hash", unless the caller passes an empty key, as s_cancel
    // does: then the message form with the default mempool text is used for every version.
    if (c.version == 1 || !a_v1_key[0])
        json_object_object_add(l_obj, a_v1_key[0] ? a_v1_key : "Datum add successfully to mempool",
                               json_object_new_string(a_hash));
    else {
        json_object_object_add(l_obj, "status", json_object_new_string("success"));
        json_object_object_add(l_obj, "tx_hash", json_object_new_string(a_hash));
    }
    // json_object_new_string made its own copy of the text above, so the original can be released
    // now.
    free(a_hash);
    json_object_array_add(c.reply, l_obj);
}

// Validates the options one after another and stops at the first failure, so the order of the
// checks decides which error a line with several mistakes reports. The checks made here return
// negative codes from -15 to -24, while the composer's known failures return 1 to 14, so a caller
// can tell the two stages apart.
int s_create(const ctx &c)
{
    const char *l_question = c.a.opt("-question");
    if (!l_question)
        return zyr_node_cli_fail(c.reply, 15, -15, "Poll requires a question parameter to be valid.");
    // strlen counts bytes, so 100 letters of two bytes each already fill the 200 allowed.
    if (strlen(l_question) > (size_t)c_question_max)
        return zyr_node_cli_fail(c.reply, 16, -16, "The question must contain no more than %d characters",
                                 c_question_max);
    const char *l_options_text = c.a.opt("-options");
    if (!l_options_text)
        return zyr_node_cli_fail(c.reply, 17, -17, "Command 'create' requires parameter -options");
    // The list and each option string in it are heap memory. The deleter frees both on every
    // return path below, so none of the error returns needs its own clean-up.
    std::unique_ptr<zyr_list_t, void (*)(zyr_list_t *)> l_options(zyr_get_options_list_from_str(l_options_text),
                                                                  [](zyr_list_t *l) { zyr_list_free_full(l, free); });
    // The allowed range is 2 to 10 options, both ends included.
    size_t l_count = zyr_list_length(l_options.get());
    if (l_count < 2)
        return zyr_node_cli_fail(c.reply, 18, -18, "Number of options must be 2 or greater.");
    if (l_count > (size_t)c_options_max)
        return zyr_node_cli_fail(c.reply, 19, -19, "The voting can contain no more than %d options", c_options_max);
    const char *l_fee_text = c.a.opt("-fee");
    if (!l_fee_text)
        return zyr_node_cli_fail(c.reply, 20, -20, "Poll requires parameter -fee to be valid.");
    const char *l_wallet_name = c.a.opt("-w");
    if (!l_wallet_name)
        return zyr_node_cli_fail(c.reply, 21, -21, "Poll requires parameter -w to be valid.");
    uint64_t l_expire = 0;
    if (const char *l_expire_text = c.a.opt("-expire")) {
        l_expire = zyr_time_from_str_rfc822(l_expire_text);
        // The parser reports failure as 0, which is also the value for "no expiry". Without this
        // test a mistyped date would quietly create a poll that never ends.
        if (!l_expire)
            return zyr_node_cli_fail(
                c.reply, 23, -23,
                "Wrong time format. -expire parameter must be in format \"Day Month Year HH:MM:SS Timezone\" "
                "e.g. \"19 August 2024 22:00:00 +00\"");
    }
    const char *l_max_text = c.a.opt("-max_votes_count");
    // A missing option gives 0. Dump shows a vote limit only when the stored value is not 0.
    uint64_t l_max = l_max_text ? s_u32(l_max_text) : 0;
    // The wallet object stays in scope until the function returns, because the composer below
    // works with its w member. A null w means that the wallet could not be had.
    wallet_owner l_wallet(l_wallet_name);
    if (!l_wallet.w)
        return zyr_node_cli_fail(c.reply, 22, -22, "Wallet %s does not exist", l_wallet_name);
    const char *l_token = c.a.opt("-token");
    // The token is optional. A given ticker must be known to this network's ledger; without one,
    // null is passed on to the composer.
    if (l_token && !zyr_ledger_token_ticker_check(c.net->ledger, l_token))
        return zyr_node_cli_fail(c.reply, 24, -24, "Token %s does not exist", l_token);
    char *l_hash = nullptr;
    // The fee is not tested for zero here, unlike in vote and cancel; result 3 of the composer
    // reports that case. l_hash receives the hash text on success, and s_success then frees it.
    int r = zyr_chain_net_vote_create(l_question, l_options.get(), l_expire, l_max, s_fee(l_fee_text),
                                      c.a.flag("-delegated_key_required"), c.a.flag("-vote_changing_allowed"),
                                      l_wallet.w, c.net, l_token, c.form, &l_hash);
    // Results 1 to 14 are added and returned unchanged. Any other nonzero result is added as 26
    // and returned as -26, with the raw number kept in the text.
    switch (r) {
    case 0: s_success(c, "Datum add successfully", l_hash); return 0;
    case 1:
        return zyr_node_cli_fail(c.reply, 1, 1, "The question must contain no more than %d characters", c_question_max);
    case 2: return zyr_node_cli_fail(c.reply, 2, 2, "The poll can contain no more than %d options", c_options_max);
    case 3: return zyr_node_cli_fail(c.reply, 3, 3, "The commission amount must be greater than zero");
    case 4: return zyr_node_cli_fail(c.reply, 4, 4, "Source address is invalid");
    case 5: return zyr_node_cli_fail(c.reply, 5, 5, "Not enough funds to transfer");
    case 6: return zyr_node_cli_fail(c.reply, 6, 6, "The option must contain no more than %d characters", c_option_max);
    case 7: return zyr_node_cli_fail(c.reply, 7, 7, "Can't create option record");
    case 8: return zyr_node_cli_fail(c.reply, 8, 8, "Can't create poll with expired time");
    case 9: return zyr_node_cli_fail(c.reply, 9, 9, "Can't create expired tsd item.");
    case 10: return zyr_node_cli_fail(c.reply, 10, 10, "Can't create delegated key req tsd item.");
    case 11: return zyr_node_cli_fail(c.reply, 11, 11, "Can't add net fee out.");
    case 12: return zyr_node_cli_fail(c.reply, 12, 12, "Can't add out with value back");
    case 13: return zyr_node_cli_fail(c.reply, 13, 13, "Can not sign transaction");
    case 14: return zyr_node_cli_fail(c.reply, 14, 14, "Can not pool transaction in mempool");
    default: return zyr_node_cli_fail(c.reply, 26, -26, "Unknown error. Code: %d", r);
    }
}

// The -hash option of vote and cancel: 0 or the returned error code.
int s_poll_hash(const ctx &c, zyr_hash_fast_t *a_hash, const char **a_text)
{
    *a_text = c.a.opt("-hash");
    // a_text has been set to the user's own spelling of the hash, so later messages can quote what
    // was typed instead of a converted form.
    if (!*a_text)
        return zyr_node_cli_fail(c.reply, 21, -21, "Command 'vote' require the parameter -hash");
    // The converter returns nonzero on failure; a_hash may be used only after this function has
    // returned 0.
    if (zyr_chain_hash_fast_from_str(*a_text, a_hash))
        return zyr_node_cli_fail(c.reply, 22, -22, "Hash string is not recognozed as hex of base58 hash");
    return 0;
}

// -fee and -w of vote and cancel: 0 or the returned error code.
int s_fee_and_wallet(const ctx &c, uint256_t *a_fee, const char **a_wallet)
{
    const char *l_fee_text = c.a.opt("-fee");
    if (!l_fee_text)
        return zyr_node_cli_fail(c.reply, 24, -24, "Command 'vote' requires paramete -fee to be valid.");
    *a_fee = s_fee(l_fee_text);
    // A zero amount is refused before any wallet is opened. The outputs are to be relied on only
    // when the function returns 0.
    if (s_zero(*a_fee))
        return zyr_node_cli_fail(c.reply, 25, -25, "command requires parameter '-fee' to be valid uint256");
    *a_wallet = c.a.opt("-w");
    // Only the presence of the name is checked. The callers open the wallet themselves, so that it
    // lives in their scope while the composer runs.
    if (!*a_wallet)
        return zyr_node_cli_fail(c.reply, 26, -26, "Command 'vote' requires parameter -w to be valid.");
    return 0;
}

// Composes one vote. Unlike s_cancel it does not look the poll up first: an unknown hash comes
// back from the composer as result 1, after the certificate, fee, option index and wallet have
// been checked.
int s_vote(const ctx &c)
{
    zyr_hash_fast_t l_hash;
    const char *l_hash_text;
    if (int rc = s_poll_hash(c, &l_hash, &l_hash_text))
        return rc;
    const char *l_cert_name = c.a.opt("-cert");
    // A certificate is optional, so null goes to the composer when -cert is absent. A name that
    // was given but not found is an error at once; otherwise a typing mistake would be treated as
    // a vote without a certificate.
    zyr_cert_t *l_cert = l_cert_name ? zyr_cert_find_by_name(l_cert_name) : nullptr;
    if (l_cert_name && !l_cert)
        return zyr_node_cli_fail(c.reply, 23, -23, "Can't find \"%s\" certificate", l_cert_name);
    uint256_t l_fee;
    const char *l_wallet_name;
    if (int rc = s_fee_and_wallet(c, &l_fee, &l_wallet_name))
        return rc;
    const char *l_idx_text = c.a.opt("-option_idx");
    // Checked before the wallet is opened, so a missing index is reported ahead of an unknown
    // wallet.
    if (!l_idx_text)
        return zyr_node_cli_fail(c.reply, 27, -27, "Command 'vote' requires parameter -option_idx to be valid.");
    wallet_owner l_wallet(l_wallet_name);
    if (!l_wallet.w)
        return zyr_node_cli_fail(c.reply, 28, -28, "Wallet %s does not exist", l_wallet_name);
    char *l_out = nullptr;
    int r = zyr_chain_net_vote_voting(l_cert, l_fee, l_wallet.w, &l_hash, s_u32(l_idx_text), c.net, c.form, &l_out);
    // Messages indexed by the composer's result, 0 to 18, with slot 0 unused because 0 is success.
    // The order must follow the composer's numbers. Entries 1 and 5 contain a %s and are printed
    // separately below with their argument; a new entry with a placeholder needs the same
    // treatment.
    static const char *const c_texts[19] = {nullptr,
                                            "Can't find poll with hash %s",
                                            "This poll already received the required number of votes.",
                                            "This poll is already expired.",
                                            "This poll is cancelled.",
                                            "No key found in \"%s\" certificate",
                                            "This poll required a delegated key. Parameter -cert must contain a valid "
                                            "certificate name",
                                            "Your key is not delegated.",
                                            "The poll doesn't allow change your vote.",
                                            "source address is invalid",
                                            "Not enough funds to transfer",
                                            "You have not unspent UTXO for participation in this voting.",
                                            "Invalid option index.",
                                            "Can't create vote item.",
                                            "Can't create tsd tx cond item.",
                                            "Can't add net fee out.",
                                            "Can't add out with value back",
                                            "Can't sign tx",
                                            "Can't add datum to mempool"};
    if (!r) {
        s_success(c, "Datum add successfully to mempool", l_out);
        return 0;
    }
    if (r == 1)
        return zyr_node_cli_fail(c.reply, 1, 1, c_texts[1], l_hash_text);
    // The name may be null when no certificate was given, and null must not reach %s, so an empty
    // text stands in for it.
    if (r == 5)
        return zyr_node_cli_fail(c.reply, 5, 5, c_texts[5], l_cert_name ? l_cert_name : "");
    // The bounds keep a negative or larger result from indexing outside the table. The message is
    // passed as an argument of "%s", not as the format itself.
    if (r > 0 && r < 19)
        return zyr_node_cli_fail(c.reply, r, r, "%s", c_texts[r]);
    // The reply carries the fixed code 29, while the caller gets the composer's own number.
    return zyr_node_cli_fail(c.reply, 29, r, "Undefined error code: %d", r);
}

// Composes the cancellation of a poll. The order is hash, registry lookup, fee and wallet name,
// then the wallet itself.
int s_cancel(const ctx &c)
{
    zyr_hash_fast_t l_hash;
    const char *l_hash_text;
    if (int rc = s_poll_hash(c, &l_hash, &l_hash_text))
        return rc;
    // Done before the fee and wallet options are read, so an unknown poll is reported even when
    // those are missing.
    if (!zyr_voting::find(l_hash, 0))
        return zyr_node_cli_fail(c.reply, 2, -2, "Can't find poll with hash %s", l_hash_text);
    uint256_t l_fee;
    const char *l_wallet_name;
    if (int rc = s_fee_and_wallet(c, &l_fee, &l_wallet_name))
        return rc;
    wallet_owner l_wallet(l_wallet_name);
    if (!l_wallet.w)
        return zyr_node_cli_fail(c.reply, 28, -28, "Wallet %s does not exist", l_wallet_name);
    char *l_out = nullptr;
    int r = zyr_chain_net_vote_cancel(l_fee, l_wallet.w, &l_hash, c.net, c.form, &l_out);
    // The failures named here are added as positive codes but returned as negative ones, whereas
    // s_vote returns its composer's codes with their sign unchanged. An unlisted result is added
    // as 29 and returned as it came.
    switch (r) {
    case 0: s_success(c, "", l_out); return 0;
    case 1: return zyr_node_cli_fail(c.reply, 1, -1, "Can't find poll with hash %s", l_hash_text);
    case 10: return zyr_node_cli_fail(c.reply, 10, -10, "You don't have rights to cancel this poll.");
    default: return zyr_node_cli_fail(c.reply, 29, r, "Undefined error code: %d", r);
    }
}

// Adds two objects to the reply: first the network name, then either the list of polls or a note
// that there are none. Finding no polls is not a failure, so 0 is returned in both cases.
int s_list(const ctx &c)
{
    json_object *l_head = json_object_new_object();
    json_object_object_add(l_head, "net_name", json_object_new_string(c.net->name ? c.net->name : ""));
    json_object_array_add(c.reply, l_head);
    const char *l_token = c.a.opt("-token");
    json_object *l_polls = json_object_new_array();
    for (const zyr_voting_poll_ref &p : zyr_voting::all()) {
        // The registry holds polls without regard to the network asked about, so each is matched
        // by network id. A token filter, if given, must equal the ticker exactly, including case.
        if (p->net_id != c.net->id || (l_token && strcmp(p->token, l_token)))
            continue;
        json_object *l_obj = json_object_new_object();
        json_object_object_add(l_obj, "poll_tx", json_object_new_string(hex(p->hash).c_str()));
        json_object_object_add(l_obj, "question", json_object_new_string(p->question().c_str()));
        json_object_object_add(l_obj, "token", json_object_new_string(p->token));
        json_object_object_add(l_obj, "status",
                               json_object_new_string(s_status_text(p->snapshot().status, p->expire)));
        json_object_array_add(l_polls, l_obj);
    }
    json_object *l_tail = json_object_new_object();
    // Adding the array hands its ownership to l_tail. An empty array is not added and therefore
    // has to be released in the other branch.
    if (json_object_array_length(l_polls))
        json_object_object_add(l_tail, "polls", l_polls);
    else {
        json_object_put(l_polls);
        if (l_token)
            json_object_object_add(l_tail, "token", json_object_new_string(l_token));
        json_object_object_add(l_tail, "error", json_object_new_string("No polls found"));
    }
    json_object_array_add(c.reply, l_tail);
    return 0;
}

// Coin text and whole-mivanto text of an amount.
std::pair<std::string, std::string> s_amount(uint256_t a_value)
{
    const char *l_coins = nullptr;
    const char *l_whole = zyr_uint256_to_char(a_value, &l_coins);
    // The texts are copied into strings, so a later conversion cannot change a result already
    // returned. A null text falls back to zero in the matching notation.
    return {l_coins ? l_coins : "0.0", l_whole ? l_whole : "0"};
}

json_object *s_u64(uint64_t a_value) { return json_object_new_uint64(a_value); }

// Reports one poll: tallies its votes per option, confirms that the poll is in the network's
// ledger, then builds a single object with the poll's data and results. That object is added at
// the very end, so a failing call leaves just its error in the reply.
int s_dump(const ctx &c)
{
    const char *l_hash_text = c.a.opt("-hash");
    if (!l_hash_text)
        return zyr_node_cli_fail(c.reply, 0, -1, "Command 'results' require the parameter -hash");
    bool l_need_list = c.a.flag("-need_vote_list");
    zyr_hash_fast_t l_hash;
    if (zyr_chain_hash_fast_from_str(l_hash_text, &l_hash))
        return zyr_node_cli_fail(c.reply, 1, -1, "Can't recognize hash string as a valid HEX or BASE58 format hash");
    zyr_voting_poll_ref l_poll = zyr_voting::find(l_hash, 0);
    if (!l_poll)
        return zyr_node_cli_fail(c.reply, 2, -2, "Can't find poll with hash %s", l_hash_text);
    if (l_poll->options.empty())
        return zyr_node_cli_fail(c.reply, 3, -3, "No options. May be datum is crashed.");
    // Votes, status and cancelling transaction are all read from this one state, so the figures in
    // the report agree with each other even if new votes arrive meanwhile.
    zyr_voting_poll_state_t l_state = l_poll->snapshot();
    size_t l_n = l_poll->options.size();
    std::vector<uint64_t> l_counts(l_n, 0);
    std::vector<uint256_t> l_sums(l_n, uint256_t{});
    uint64_t l_total_count = 0;
    uint256_t l_total = {};
    // Stays null unless -need_vote_list was given; the later steps use that null as the sign that
    // no list is wanted.
    json_object *l_list = l_need_list ? json_object_new_array() : nullptr;
    for (const zyr_voting_vote_t &v : l_state.votes) {
        // Guards the per-option arrays. A vote whose index matches no option still counts in the
        // totals: with 3 options, an index of 5 raises l_total_count and l_total but no option's
        // figures, so the options can add up to less than the total.
        if (v.answer_idx < l_n) {
            l_counts[v.answer_idx]++;
            (void)zyr_uint256_add_checked(l_sums[v.answer_idx], v.weight, &l_sums[v.answer_idx]);
        }
        l_total_count++;
        (void)zyr_uint256_add_checked(l_total, v.weight, &l_total);
        if (l_list) {
            json_object *o = json_object_new_object();
            json_object_object_add(o, "vote_hash", json_object_new_string(hex(v.vote_hash).c_str()));
            json_object_object_add(o, "pkey_hash", json_object_new_string(hex(v.pkey_hash).c_str()));
            json_object_object_add(o, "answer_idx", json_object_new_int((int)v.answer_idx));
            json_object_object_add(o, "weight", json_object_new_string(s_amount(v.weight).second.c_str()));
            json_object_array_add(l_list, o);
        }
    }
    // The poll must be in the asking network's ledger.
    if (!c.net->ledger || !zyr_ledger_tx_find_datum_by_hash(c.net->ledger, &l_poll->hash, nullptr, false)) {
        // The list was built before this check, so it must be released here. json_object_put
        // accepts null, which covers the case without a list.
        json_object_put(l_list);
        return zyr_node_cli_fail(c.reply, 2, -2, "Can't find poll with hash %s", l_hash_text);
    }
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "poll_tx", json_object_new_string(l_hash_text));
    // The creator is derived from the first signature of the poll's transaction, combined with the
    // network id. If there is no signature or the address cannot be built, the field is still
    // written, as an empty string.
    zyr_sign_t *l_sign = zyr_chain_datum_tx_get_sign(l_poll->tx(), 0);
    zyr_chain_addr_t l_creator = {};
    if (l_sign && !zyr_chain_addr_fill_from_sign(&l_creator, l_sign, c.net->id))
        json_object_object_add(l_obj, "creator_addr", json_object_new_string(zyr_chain_addr_to_str_static_(&l_creator).s));
    else
        json_object_object_add(l_obj, "creator_addr", json_object_new_string(""));
    json_object_object_add(l_obj, "question", json_object_new_string(l_poll->question().c_str()));
    json_object_object_add(l_obj, "token", json_object_new_string(l_poll->token));
    json_object_object_add(l_obj, "status", json_object_new_string(s_status_text(l_state.status, l_poll->expire)));
    if (l_state.status == ZYR_VOTING_CANCELLED)
        json_object_object_add(l_obj, "cancelled_by_tx", json_object_new_string(hex(l_state.cancel_tx_hash).c_str()));
    // An expiry of 0 means no time limit, and the field is then left out.
    if (l_poll->expire) {
        char l_time[32] = {};
        (void)zyr_time_to_str_rfc822(l_time, sizeof l_time, l_poll->expire);
        json_object_object_add(l_obj, "expiration", json_object_new_string(l_time));
    }
    if (l_poll->max_votes) {
        json_object_object_add(l_obj, "votes_max", s_u64(l_poll->max_votes));
        // These are unsigned numbers, so a plain subtraction would wrap round to a huge value if
        // there were more votes than the limit. With a limit of 5 and 7 votes, 0 is shown.
        uint64_t l_left = l_poll->max_votes > l_total_count ? l_poll->max_votes - l_total_count : 0;
        json_object_object_add(l_obj, "votes_available", s_u64(l_left));
    }
    json_object_object_add(l_obj, "can_change_status", json_object_new_boolean(l_poll->vote_changing_allowed));
    json_object_object_add(l_obj, "delegated_key_required", json_object_new_boolean(l_poll->delegated_key_required));
    json_object *l_results = json_object_new_array();
    // The coin macros below work on coin amounts, so the factor for percent must be a coin amount
    // as well and not the bare integer 100.
    const uint256_t l_hundred = zyr_uint256_scan_decimal("100.0");
    for (size_t i = 0; i < l_n; i++) {
        json_object *o = json_object_new_object();
        json_object_object_add(o, "option_id", json_object_new_int((int)i));
        json_object_object_add(o, "option_text",
                               json_object_new_string(l_poll->text(l_poll->options[i].offset, l_poll->options[i].length).c_str()));
        json_object_object_add(o, "votes_count", s_u64(l_counts[i]));
        // Rounded to the nearest whole percent: 2 of 3 votes give 66.67 + 0.5, cut to 67. Each
        // option is rounded alone, so the sum need not be 100; six options with one vote each show
        // 17 and add up to 102. With no votes the result is 0, which avoids dividing by zero.
        int l_percent = l_total_count ? (int)((double)(l_counts[i] * 100) * (1.0 / (double)l_total_count) + 0.5) : 0;
        json_object_object_add(o, "votes_percent", json_object_new_int(l_percent));
        auto [l_coins, l_whole] = s_amount(l_sums[i]);
        json_object_object_add(o, "votes_sum", json_object_new_string(l_coins.c_str()));
        json_object_object_add(o, "votes_sum_mivanto", json_object_new_string(l_whole.c_str()));
        uint256_t l_share = {};
        // An option without weight keeps the share 0. This also skips the division for a poll with
        // no votes, where l_total is zero.
        if (!s_zero(l_sums[i])) {
            uint256_t l_frac = {};
            // The fraction comes first and is then scaled: a weight of 30 coins out of 120 gives
            // 0.25, and times 100.0 that is 25.0 percent. This is the share by weight, in contrast
            // to votes_percent, which counts each vote as one.
            DIV_256_COIN(l_sums[i], l_total, &l_frac);
            (void)_MULT_256_COIN(l_frac, l_hundred, &l_share);
        }
        const char *l_share_text = zyr_uint256_decimal_to_round_char(l_share, 2, false);
        json_object_object_add(o, "votes_sum_weight", json_object_new_string(l_share_text ? l_share_text : "0.0"));
        json_object_array_add(l_results, o);
    }
    json_object_object_add(l_obj, "results", l_results);
    json_object_object_add(l_obj, "votes_count", s_u64(l_total_count));
    auto [l_total_coins, l_total_whole] = s_amount(l_total);
    json_object_object_add(l_obj, "total_sum", json_object_new_string(l_total_coins.c_str()));
    json_object_object_add(l_obj, "total_sum_mivanto", json_object_new_string(l_total_whole.c_str()));
    // With the flag given, "votes_list" is an array, or the string "empty" when there are no
    // votes, so a reader must be ready for both types. Without the flag the field is absent.
    if (l_list) {
        if (json_object_array_length(l_list))
            json_object_object_add(l_obj, "votes_list", l_list);
        else {
            json_object_put(l_list);
            json_object_object_add(l_obj, "votes_list", json_object_new_string("empty"));
        }
    }
    json_object_array_add(c.reply, l_obj);
    return 0;
}

} // namespace

// A const pointer at namespace scope would by default be visible in this source file alone; the
// extern "C" written directly on the definition gives it the external linkage that the header
// declares.
extern "C" const char *const zyr_chain_net_srv_voting_cli_help =
    "poll create -net <net_name> -question <\"Question_string\"> -options <\"Option0\", \"Option1\" ... \"OptionN\"> "
    "[-expire <poll_expire_time_in_RCF822>] [-max_votes_count <Votes_count>] [-delegated_key_required] "
    "[-vote_changing_allowed] -fee <value_mivanto> -w <fee_wallet_name> [-token <ticker>]\n"
    "poll cancel -net <net_name> -hash <poll_hash> -fee <value_mivanto> -w <fee_wallet_name>\n"
    "poll vote -net <net_name> -hash <poll_hash> -option_idx <option_index> [-cert <delegate_cert_name>] -fee "
    "<value_mivanto> -w <fee_wallet_name>\n"
    "poll list -net <net_name> [-token <ticker>]\n"
    "poll dump -net <net_name> -hash <poll_hash>\n"
    "Hint:\n"
    "\texample value_coins (only natural) 1.0 123.4567\n"
    "\texample value_mivanto (only integer) 1 20 0.4321e+4\n";

// Checks what the subcommands share, then picks one by the word at position 1. The network is
// checked before that word is looked at, so an unknown subcommand without -net gets the error
// about -net.
extern "C" int zyr_chain_net_srv_voting_cli(int argc, char **argv, json_object *reply, int version)
{
    // With no usable reply array there is nowhere to put an error, so only the code is returned.
    if (!argv || argc < 1 || !reply)
        return -1;
    args a{argc, argv};
    const char *l_form = a.opt("-H");
    if (!l_form)
        l_form = "hex";
    // An unknown format returns -1 without adding an object to the reply. The later code relies on
    // the format being one of these two words.
    if (strcmp(l_form, "hex") && strcmp(l_form, "base58"))
        return -1;
    const char *l_net_name = a.opt("-net");
    if (!l_net_name)
        return zyr_node_cli_fail(reply, 19, -19, "command requires parameter '-net'");
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return zyr_node_cli_fail(reply, 20, -20, "command requires parameter '-net' to be valid chain network name");
    ctx c{a, reply, l_net, l_form, version};
    // A missing subcommand becomes an empty word, which matches none of the names and ends in the
    // "unknown subcommand" error, so strcmp never receives a null.
    const char *l_sub = argc > 1 ? argv[1] : "";
    if (!strcmp(l_sub, "create"))
        return s_create(c);
    if (!strcmp(l_sub, "cancel"))
        return s_cancel(c);
    if (!strcmp(l_sub, "vote"))
        return s_vote(c);
    if (!strcmp(l_sub, "list"))
        return s_list(c);
    if (!strcmp(l_sub, "dump"))
        return s_dump(c);
    return zyr_node_cli_fail(reply, 1, -1, "unknown subcommand %s", l_sub);
}
