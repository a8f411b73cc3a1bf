/*
 * "srv_dex order create|update|remove", "migrate" and "cancel_all_by_seller": a seller's own
 * orders. Each checks its options in a fixed order, takes the signing source (the wallet of
 * "-w", or the frame's address with "-unsigned") and hands the composer's result to the
 * common tail; the cancel-all dry run lists the orders instead of composing.
 */
#include "chain/node/cli/dex/zyr_dex_cli_compose.h"

#include "chain/node/base/zyr_coin_math.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/io/zyr_cli_server.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <strings.h>

// Turns the words of one command into arguments for a composer, with a shared frame carrying the
// network, parsed amounts and address in, and the transaction, code and reply object out. The
// small option, error and fill-policy helpers at the top serve the purchase commands as well. A
// handler returns a non-zero code as soon as it has added an error; otherwise the composer's code
// goes into the frame and the tail produces the answer. Options that need no wallet are checked
// before one is opened, and the wallet is closed before the tail runs.
#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

// The search starts at argv[3]. The finder's return value is ignored: callers recognise an absent
// option by the null that l_value starts with.
const char *s_dex_cli_opt(const dex_cli_frame_t *f, const char *a_name)
{
    const char *l_value = nullptr;
    zyr_cli_server_cmd_find_option_val(f->argv, 3, f->argc, a_name, &l_value);
    return l_value;
}

// The checker returns a position, so 0 or more means present and a negative number means absent.
bool s_dex_cli_flag(const dex_cli_frame_t *f, const char *a_word)
{
    return zyr_cli_server_cmd_check_option(f->argv, 3, f->argc, a_word) >= 0;
}

// Null covers three cases alike: no name, no wallet directory in the configuration, and a failed
// open. A non-null result belongs to the caller, who must close it.
zyr_chain_wallet_t *s_dex_cli_wallet_open(const char *a_name)
{
    const char *l_dir = zyr_chain_wallet_get_path(g_config);
    return a_name && l_dir ? zyr_chain_wallet_open(a_name, l_dir, nullptr) : nullptr;
}

// Adds the error and returns the same -2, so a check can report and leave in one return statement.
// Callers that echo user text cap it with a precision such as %.64s, which bounds the message
// length.
int s_dex_cli_usage(json_object *a_reply, const char *a_format, const char *a_arg)
{
    zyr_json_rpc_error_add(a_reply, -2, a_format, a_arg);
    return -2;
}

// The -3 counterpart for conditions outside the command's wording: a wallet that does not open, an
// address it does not yield, no memory.
int s_dex_cli_env(json_object *a_reply, const char *a_format, const char *a_arg)
{
    zyr_json_rpc_error_add(a_reply, -3, a_format, a_arg);
    return -3;
}

int s_dex_cli_pct(const char *a_text)
{
    if (!a_text)
        return 0;
    // atoi's reading without its overflow: leading digits, 0 when none.
    long l_value = strtol(a_text, nullptr, 10);
    // strtol saturates instead of overflowing, so a huge number still lands on 100. "30x" gives
    // 30, "-5" gives 0, "150" gives 100 and "abc" gives 0.
    return l_value < 0 ? 0 : l_value > 100 ? 100 : (int)l_value;
}

// Packs policy and percent into one byte: the percent, plus the from-origin flag for
// "min_from_origin". With "30", "min" gives 30 and "min_from_origin" gives 30 with the flag set;
// neither option given yields 0 and OK. The percent is also returned separately, without the flag,
// for the reply. Both outputs are written even when the result is an error, so callers must look
// at the result first.
dex_fill_result s_dex_cli_fill_byte(const char *a_policy, const char *a_pct_text, uint8_t *a_min_fill, int *a_pct)
{
    int l_pct = s_dex_cli_pct(a_pct_text);
    *a_min_fill = 0;
    *a_pct = l_pct;
    if (!a_policy)
        return a_pct_text ? DEX_FILL_PCT_WITHOUT_POLICY : DEX_FILL_OK;
    if (!strcasecmp(a_policy, "AON")) {
        // An absent percent reads as 0, so the text is tested before the number; comparing the
        // number alone would refuse a plain AON.
        if (a_pct_text && l_pct != 100)
            return DEX_FILL_INCOMPATIBLE;
        *a_min_fill = 100;
        *a_pct = 100;
    } else if (!strcasecmp(a_policy, "min")) {
        *a_min_fill = (uint8_t)l_pct;
    } else if (!strcasecmp(a_policy, "min_from_origin")) {
        *a_min_fill = (uint8_t)(l_pct | ZYR_CHAIN_DEX_FILL_FROM_ORIGIN);
    } else {
        return DEX_FILL_INVALID;
    }
    return DEX_FILL_OK;
}

namespace {

// The wallet of "-w" (opened), or the frame's address with "-unsigned".
struct signer {
    // Owned: the destructor closes it on the early returns. After s_take_signer succeeds, either
    // this or owner is set, not both.
    zyr_chain_wallet_t *wallet = nullptr;
    // Borrowed from the frame, so the signer must not outlive it.
    const zyr_chain_addr_t *owner = nullptr;
    signer() = default;
    // A copy would hold the same wallet pointer and close it a second time.
    signer(const signer &) = delete;
    signer &operator=(const signer &) = delete;
    ~signer() { close(); }
    // May be called repeatedly: the pointer is cleared after closing, so the destructor does
    // nothing after an explicit close.
    void close()
    {
        if (wallet)
            zyr_chain_wallet_close(wallet);
        wallet = nullptr;
    }
};

// 0 with the source taken; otherwise the code of the error added.
int s_take_signer(dex_cli_frame_t *f, json_object *a_reply, signer *a_out, const char *a_open_failed = nullptr)
{
    // The wallet name is looked at first, so it wins if the frame also has the unsigned mark. A
    // caller may pass its own open-failure format, which then receives the wallet name.
    if (f->wallet_name) {
        a_out->wallet = s_dex_cli_wallet_open(f->wallet_name);
        if (!a_out->wallet)
            return a_open_failed ? s_dex_cli_env(a_reply, a_open_failed, f->wallet_name)
                                 : s_dex_cli_env(a_reply, "wallet open failed");
        return 0;
    }
    if (f->is_unsigned) {
        a_out->owner = &f->addr;
        return 0;
    }
    return s_dex_cli_usage(a_reply, "missing -w");
}

// The text comes through a function pointer because each composer has its own error wording. It is
// looked up for a non-zero code and left null on success. What the tail returns becomes the
// command's result.
int s_finish(dex_cli_frame_t *f, json_object *a_reply, int a_rc, const char *(*a_text)(int))
{
    f->rc = a_rc;
    f->rc_str = a_rc ? a_text(a_rc) : nullptr;
    return s_dex_cli_tail(f, a_reply);
}

// The from-origin percent of a minimum m on a value v: ceil(m x 100 / v), 100 when m >= v.
int s_pct_of_min(uint256_t a_min, uint256_t a_value)
{
    // This test must stay first. It also catches a zero value, since no minimum is below zero, and
    // so keeps the subtraction of 1 and the division below away from a zero operand.
    if (compare256(a_min, a_value) >= 0)
        return 100;
    uint256_t l_sum = uint256_0, l_q = uint256_0;
    bool l_fits = true;
    // Multiplies by 100 through checked additions, so the first carry out of 256 bits stops the
    // loop and selects the fallback.
    for (int i = 0; i < 100 && l_fits; i++)
        l_fits = !zyr_uint256_add_checked(l_sum, a_min, &l_sum);
    // Adding v - 1 before the division rounds up. For m = 1 and v = 3: 100 + 2 = 102, and 102 / 3
    // = 34. For m = 50 and v = 200: 5000 + 199 = 5199, and 5199 / 200 = 25, so an exact percent is
    // not raised.
    l_fits = l_fits && !zyr_uint256_add_checked(l_sum, s_sub(a_value, uint256_t{0, 1}), &l_sum);
    if (l_fits) {
        divmod_impl_256(l_sum, a_value, &l_q, nullptr);
    } else {
        // m x 100 needs more than 256 bits: the percent from the coin ratio, rounded up.
        uint256_t l_ratio = uint256_0;
        DIV_256_COIN(a_min, a_value, &l_ratio);
        // Dividing the scaled ratio by 10^16 leaves whole percents. One is then added whatever the
        // remainder, so this branch may come out a point higher than the exact one.
        divmod_impl_256(l_ratio, uint256_t{0, (uint128_t)10000000000000000ULL}, &l_q, nullptr);
        l_q.lo += 1;
    }
    // The exact branch cannot pass 100, because m is below v here; the cap is for the fallback's
    // added one. The high half is tested too, since the cast reads just the low half.
    return l_q.hi || l_q.lo > 100 ? 100 : (int)l_q.lo;
}

// The minimum fill arrives in one of two forms, a percent with a policy or an absolute amount, and
// both end up as the one byte the composer takes. The order of the checks decides which error a
// command with several mistakes reports.
int s_order_create(dex_cli_frame_t *f, json_object *a_reply)
{
    if (!f->value_str)
        return s_dex_cli_usage(a_reply, "missing -value");
    if (!f->fee_str)
        return s_dex_cli_usage(a_reply, "missing -fee");
    const char *l_sell = s_dex_cli_opt(f, "-token_sell"), *l_buy = s_dex_cli_opt(f, "-token_buy");
    const char *l_rate_str = s_dex_cli_opt(f, "-rate");
    if (!l_sell)
        return s_dex_cli_usage(a_reply, "missing -token_sell");
    if (!l_buy)
        return s_dex_cli_usage(a_reply, "missing -token_buy");
    if (!l_rate_str)
        return s_dex_cli_usage(a_reply, "missing -rate");
    uint256_t l_rate = s_dex_parse_amount(l_rate_str);
    const char *l_pct_str = s_dex_cli_opt(f, "-min_fill_pct"), *l_min_str = s_dex_cli_opt(f, "-min_fill_value");
    if (l_pct_str && l_min_str)
        return s_dex_cli_usage(a_reply, "-min_fill_pct and -min_fill_value are mutually exclusive");
    uint8_t l_min_fill = 0;
    int l_pct = 0;
    const char *l_policy_text = "PARTIAL_OK";
    if (l_min_str) {
        // s_pct_of_min answers 100 for a zero value, which would pass for a real minimum, so the
        // value is refused before the conversion.
        if (IS_ZERO_256(f->value))
            return s_dex_cli_usage(a_reply, "invalid -value \"%.64s\"", f->value_str);
        uint256_t l_min = s_dex_parse_amount(l_min_str);
        if (IS_ZERO_256(l_min))
            return s_dex_cli_usage(a_reply, "invalid -min_fill_value \"%.64s\"", l_min_str);
        l_pct = s_pct_of_min(l_min, f->value);
        // The amount is kept as a percent of the order's original value, rounded up: a minimum of
        // 50 on 200 becomes 25, and 1 on 3 becomes 34, slightly more than was asked. -fill_policy
        // is not read on this path.
        l_min_fill = (uint8_t)(l_pct | ZYR_CHAIN_DEX_FILL_FROM_ORIGIN);
        l_policy_text = "min_from_origin";
    } else {
        const char *l_policy = s_dex_cli_opt(f, "-fill_policy");
        switch (s_dex_cli_fill_byte(l_policy, l_pct_str, &l_min_fill, &l_pct)) {
        case DEX_FILL_PCT_WITHOUT_POLICY:
            return s_dex_cli_usage(a_reply, "unspecified -fill_policy for -min_fill_pct");
        case DEX_FILL_INCOMPATIBLE:
            return s_dex_cli_usage(a_reply, "incompatible -fill_policy and -min_fill_pct");
        case DEX_FILL_INVALID:
            return s_dex_cli_usage(a_reply, "invalid -fill_policy");
        case DEX_FILL_OK:
            break;
        }
        // The reply repeats the policy as the user spelled it; without one it says PARTIAL_OK.
        if (l_policy)
            l_policy_text = l_policy;
    }
    signer l_signer;
    // From here on the early returns rely on the signer's destructor to close the wallet.
    if (int l_rc = s_take_signer(f, a_reply, &l_signer))
        return l_rc;
    // The composer takes the buy token before the sell token, the reverse of the order in which
    // the options are checked. One of the wallet and owner arguments is null and the other names
    // the signing source.
    int l_rc = zyr_chain_net_srv_dex_create(f->net, l_buy, l_sell, &f->value, &l_rate, l_min_fill, &f->fee,
                                            l_signer.wallet, l_signer.owner, &f->tx);
    l_signer.close();
    if (!l_rc) {
        // The percent and policy are attached to the frame for success alone; after a failure
        // reply_obj is left as it was.
        f->reply_obj = json_object_new_object();
        json_object_object_add(f->reply_obj, "min_fill_pct", json_object_new_int(l_pct));
        json_object_object_add(f->reply_obj, "fill_policy", json_object_new_string(l_policy_text));
    }
    return s_finish(f, a_reply, l_rc, zyr_dex_create_error_str);
}

// The "-order" hash of remove and update: 0, or the code of the error added.
int s_order_hash(json_object *a_reply, const char *a_text, zyr_hash_fast_t *a_out)
{
    // The converter returns non-zero for text it cannot read, hence the error on the true branch.
    return zyr_chain_hash_fast_from_str(a_text, a_out) ? s_dex_cli_usage(a_reply, "invalid -order \"%.80s\"", a_text)
                                                       : 0;
}

int s_order_remove(dex_cli_frame_t *f, json_object *a_reply)
{
    const char *l_order = s_dex_cli_opt(f, "-order");
    if (!l_order)
        return s_dex_cli_usage(a_reply, "missing -order");
    zyr_hash_fast_t l_hash = {};
    // The hash is read before the signer is taken, so a mistyped order is reported without opening
    // a wallet.
    if (int l_rc = s_order_hash(a_reply, l_order, &l_hash))
        return l_rc;
    signer l_signer;
    if (int l_rc = s_take_signer(f, a_reply, &l_signer))
        return l_rc;
    int l_rc = zyr_chain_net_srv_dex_remove(f->net, &l_hash, &f->fee, l_signer.wallet, l_signer.owner, &f->tx);
    l_signer.close();
    return s_finish(f, a_reply, l_rc, zyr_dex_remove_error_str);
}

int s_order_update(dex_cli_frame_t *f, json_object *a_reply)
{
    const char *l_order = s_dex_cli_opt(f, "-order");
    if (!l_order)
        return s_dex_cli_usage(a_reply, "missing -order");
    if (!f->value_str)
        return s_dex_cli_usage(a_reply, "missing -value");
    zyr_hash_fast_t l_hash = {};
    if (int l_rc = s_order_hash(a_reply, l_order, &l_hash))
        return l_rc;
    signer l_signer;
    // The format passed here puts the wallet name into the error, where the other handlers use the
    // fixed text.
    if (int l_rc = s_take_signer(f, a_reply, &l_signer, "wallet \"%.64s\" open failed"))
        return l_rc;
    // The third argument tells the composer whether the amount is non-zero. "-value 0" passes the
    // presence check above and arrives as false together with a zero amount.
    int l_rc = zyr_chain_net_srv_dex_update(f->net, &l_hash, !IS_ZERO_256(f->value), &f->value, &f->fee,
                                            l_signer.wallet, l_signer.owner, &f->tx);
    l_signer.close();
    return s_finish(f, a_reply, l_rc, zyr_dex_update_error_str);
}

} // namespace

int s_dex_cli_order(dex_cli_frame_t *f, json_object *a_reply)
{
    // The scan runs from argv[2] to the end, so the order of the tests below matters: if two of
    // the words occur, create wins over remove and remove over update.
    auto l_has = [f](const char *a_word) { return zyr_cli_server_cmd_check_option(f->argv, 2, f->argc, a_word) >= 0; };
    if (l_has("create"))
        return s_order_create(f, a_reply);
    if (l_has("remove"))
        return s_order_remove(f, a_reply);
    if (l_has("update"))
        return s_order_update(f, a_reply);
    // -1 marks an unknown subcommand, apart from the -2 and -3 of the helpers. A null argv[2] is
    // shown as empty text.
    zyr_json_rpc_error_add(a_reply, -1, "unknown subcommand %.64s", f->argv[2] ? f->argv[2] : "");
    return -1;
}

int s_dex_cli_migrate(dex_cli_frame_t *f, json_object *a_reply)
{
    // Tests the amount and not the option's presence, so an explicit fee of 0 is reported as
    // missing too.
    if (IS_ZERO_256(f->fee))
        return s_dex_cli_usage(a_reply, "missing -fee");
    const char *l_from = s_dex_cli_opt(f, "-from");
    if (!l_from)
        return s_dex_cli_usage(a_reply, "missing -from");
    zyr_hash_fast_t l_hash = {};
    if (zyr_chain_hash_fast_from_str(l_from, &l_hash))
        return s_dex_cli_usage(a_reply, "bad -from %.80s", l_from);
    const char *l_rate_str = s_dex_cli_opt(f, "-rate");
    if (!l_rate_str)
        return s_dex_cli_usage(a_reply, "missing -rate");
    uint256_t l_rate = s_dex_parse_amount(l_rate_str);
    // A zero rate is stopped here, before a wallet is opened.
    if (IS_ZERO_256(l_rate))
        return s_dex_cli_usage(a_reply, "invalid -rate");
    signer l_signer;
    if (int l_rc = s_take_signer(f, a_reply, &l_signer))
        return l_rc;
    int l_rc =
        zyr_chain_net_srv_dex_migrate(f->net, &l_hash, &l_rate, &f->fee, l_signer.wallet, l_signer.owner, &f->tx);
    l_signer.close();
    return s_finish(f, a_reply, l_rc, zyr_dex_migrate_error_str);
}

// Works in three modes: a dry run that lists, a wallet that signs, and an address for an unsigned
// transaction. In all of them the owner must equal -seller before the composer is called.
int s_dex_cli_cancel_all(dex_cli_frame_t *f, json_object *a_reply)
{
    if (!f->has_pair)
        return s_dex_cli_usage(a_reply, "missing -pair");
    if (!f->fee_str)
        return s_dex_cli_usage(a_reply, "missing -fee");
    const char *l_seller_str = s_dex_cli_opt(f, "-seller"), *l_limit_str = s_dex_cli_opt(f, "-limit");
    const char *l_side_str = s_dex_cli_opt(f, "-side");
    bool l_dry = s_dex_cli_flag(f, "-dry-run");
    if (l_dry && f->is_unsigned)
        return s_dex_cli_usage(a_reply, "-dry-run and -unsigned are mutually exclusive");
    if (!l_seller_str)
        return s_dex_cli_usage(a_reply, "missing -seller or -fee");
    zyr_chain_addr_t l_seller = {};
    {
        addr_ptr l_parsed(zyr_chain_addr_from_str(l_seller_str));
        if (!l_parsed)
            return s_dex_cli_usage(a_reply, "bad seller address %.128s", l_seller_str);
        // Copied by value because l_parsed ends with this block while the seller is needed down to
        // the composer call.
        l_seller = *l_parsed;
    }
    if (!l_side_str)
        return s_dex_cli_usage(a_reply, "missing -side");
    // 0 is ask and 1 is bid; the listing below turns the number back into the same words.
    int l_side;
    if (!strcasecmp(l_side_str, "ask"))
        l_side = 0;
    else if (!strcasecmp(l_side_str, "bid"))
        l_side = 1;
    else
        return s_dex_cli_usage(a_reply, "bad -side \"%.32s\" (use ask|bid)", l_side_str);
    // Without -limit the bound is the largest int, which in practice means no limit.
    int l_limit = INT_MAX;
    if (l_limit_str) {
        // The absolute value of atoi's reading, kept inside int.
        long l_read = strtol(l_limit_str, nullptr, 10);
        // The range is tested before labs and the cast, since the absolute value of the smallest
        // long does not fit a long. "-5" gives 5, and 3000000000 gives INT_MAX.
        l_limit = l_read < -(long)INT_MAX || l_read > INT_MAX ? INT_MAX : (int)labs(l_read);
    }
    signer l_signer;
    zyr_chain_addr_t l_owner = {};
    // s_take_signer is not used here because the wallet's own address is needed for the comparison
    // with the seller. It is asked for by network id.
    if (f->wallet_name) {
        l_signer.wallet = s_dex_cli_wallet_open(f->wallet_name);
        if (!l_signer.wallet)
            return s_dex_cli_env(a_reply, "wallet open failed");
        addr_ptr l_addr(zyr_chain_wallet_get_addr(l_signer.wallet, f->net->id));
        if (!l_addr)
            return s_dex_cli_env(a_reply, "wallet %.64s not available", f->wallet_name);
        l_owner = *l_addr;
        if (!s_addr_equal(&l_owner, &l_seller))
            return s_dex_cli_usage(a_reply, "seller addr != owner addr");
    } else {
        if (!f->has_addr)
            return s_dex_cli_usage(a_reply, "missing -w or -addr");
        l_owner = f->addr;
        if (!s_addr_equal(&l_owner, &l_seller))
            return s_dex_cli_usage(a_reply, "seller addr != owner addr");
        // With an address but neither a wallet nor -unsigned, a dry run is the one mode left, as
        // it signs nothing.
        if (!l_dry && !f->is_unsigned)
            return s_dex_cli_env(a_reply, "wallet required for signing");
    }
    zyr_dex_cancel_entry_t *l_list = nullptr;
    int l_rc;
    if (l_dry) {
        // Listing needs just the owner's address, already copied, so the wallet is released before
        // the call.
        l_signer.close();
        // A null transaction slot together with a list slot asks for the entries; the two calls
        // below do the reverse.
        l_rc = s_dex_cancel_all_by_seller_ex(f->net, &l_seller, f->base, f->quote, l_side, l_limit, &f->fee, nullptr,
                                             &l_owner, nullptr, &l_list);
    } else if (l_signer.wallet) {
        l_rc = s_dex_cancel_all_by_seller_ex(f->net, &l_seller, f->base, f->quote, l_side, l_limit, &f->fee,
                                             l_signer.wallet, nullptr, &f->tx, nullptr);
    } else {
        l_rc = s_dex_cancel_all_by_seller_ex(f->net, &l_seller, f->base, f->quote, l_side, l_limit, &f->fee, nullptr,
                                             &l_owner, &f->tx, nullptr);
    }
    l_signer.close();
    if (!l_rc && l_dry) {
        json_object *l_obj = json_object_new_object(), *l_result = json_object_new_array();
        int l_count = 0;
        char l_hash[ZYR_HASH_FAST_STR_SIZE];
        for (const zyr_dex_cancel_entry_t *e = l_list; e; e = e->next, l_count++) {
            json_object *o = json_object_new_object();
            // One buffer serves both hashes because json_object_new_string copies its text.
            zyr_chain_hash_fast_to_hex_str(&e->tail, l_hash);
            json_object_object_add(o, "tail", json_object_new_string(l_hash));
            zyr_chain_hash_fast_to_hex_str(&e->root, l_hash);
            json_object_object_add(o, "root", json_object_new_string(l_hash));
            if (f->pair_str[0])
                json_object_object_add(o, "pair", json_object_new_string(f->pair_str));
            json_object_object_add(o, "side", json_object_new_string(l_side ? "bid" : "ask"));
            json_object_object_add(o, "value", json_object_new_string(s_coins(e->value)));
            json_object_array_add(l_result, o);
        }
        json_object_object_add(l_obj, "result", l_result);
        json_object_object_add(l_obj, "count", json_object_new_int(l_count));
        f->reply_obj = l_obj;
    }
    // The entries were copied into the JSON reply above, so the list can go before the tail uses
    // the frame. In the other two modes l_list is still null here.
    zyr_dex_cancel_list_free(l_list);
    return s_finish(f, a_reply, l_rc, zyr_dex_cancel_all_error_str);
}

} // namespace zyr_dex
