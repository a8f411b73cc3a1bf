// Arbitrary option texts (the input split at newlines) given to the composing "srv_dex"
// subcommands in unsigned mode over a ledger seeded once: tokens TKN (native), KELP and ZORB,
// outputs of the owner in each, the pair KELP/ZORB on the whitelist and two resting asks of
// another seller ("@1" and "@2" in an order text stand for their hashes).
//
// Checks: no crash; every unsigned "tx" reads back with the transaction-from-JSON reader to
// its own "datum_hash"; nothing is composed from a malformed option (an "-orders" item that is
// not a hash, an unknown fill policy, a percent without a policy, a bad "-unit", a leftover
// order without a rate), and a stored minimum-fill percent never exceeds 100.
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/node/cli/dex/zyr_dex_cli_frame.h"
#include "chain/node/dex/zyr_dex_srv.h"
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/ledger/zyr_ledger_token_pvt.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "fuzz/fuzz_ledger_seed.h"

#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_enc_key.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint64_t c_net_id = 0xF1C5;
// Seeded times hang on this value: the owner's funds are created at it, the two asks at +1 and +2,
// and the ledger clock is set to +100, after all of them.
constexpr uint64_t c_created = 1700000000;
// The 128-bit type is needed because 1000 coins are 10^21 units, more than 64 bits hold.
constexpr uint128_t c_coin = (uint128_t)1000000000000000000ULL;

void s_check(bool a_ok, const char *a_what)
{
    if (!a_ok) {
        fprintf(stderr, "fuzz_srv_dex_cli_placement: %s\n", a_what);
        abort();
    }
}

// Made once and kept for the whole process. The ledger is created with the address of net, and
// net.chains points at the array in here, so the object must not be copied or moved after seeding.
struct seeded {
    zyr_chain_net_t net = {};
    zyr_chain_t *chains[1] = {};
    zyr_enc_key_t *key = nullptr;
    std::string owner;
    std::string asks[2];
};

// Wraps one output in a transaction signed with the owner's key, inserts it through the private
// ledger calls and returns its hash as text. It takes over a_item and frees it on both paths, so a
// caller can pass a newly created item straight in; a null item gives an empty text.
std::string s_store(seeded &a_s, void *a_item, const char *a_main, uint64_t a_ts)
{
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    std::string l_text;
    if (!tx || !a_item) {
        free(a_item);
        zyr_chain_datum_tx_delete(tx);
        return l_text;
    }
    tx->header.ts_created = a_ts;
    (void)zyr_chain_datum_tx_add_item(&tx, a_item);
    free(a_item);
    (void)zyr_chain_datum_tx_add_sign_item(&tx, a_s.key);
    zyr_ledger_tx_item_t *rec = zyr_ledger_pvt_tx_item_new(a_s.net.ledger, tx, nullptr, a_main);
    if (rec) {
        char l_hash[ZYR_HASH_FAST_STR_SIZE];
        // The hash is read before the insert, because a record that the insert refuses is freed
        // right there.
        zyr_chain_hash_fast_to_hex_str(&rec->tx_hash, l_hash);
        l_text = l_hash;
        if (zyr_ledger_pvt_tx_item_insert(a_s.net.ledger, rec))
            zyr_ledger_pvt_tx_item_free(a_s.net.ledger, rec);
    }
    zyr_chain_datum_tx_delete(tx);
    return l_text;
}

// The order of steps matters: the network's fields are filled before the ledger is created from
// it, the ledger exists before the network is registered, and a token is added before outputs in
// it are stored.
seeded *s_seed()
{
    auto *s = new seeded;
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    (void)zyr_ledger_init();
    const char *l_seed = "fuzz-dex-placement-owner";
    s->key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, l_seed, strlen(l_seed), 0);
    s_check(s->key, "no key");
    zyr_chain_addr_t l_owner = {};
    s_check(!zyr_chain_addr_fill_from_key(&l_owner, s->key, c_net_id), "no owner address");
    s->owner = zyr_chain_addr_to_str_static_(&l_owner).s;
    s->chains[0] = zyr_chain_create("Dunmoor", "main", c_net_id, 1);
    s->net.id = c_net_id;
    s->net.name = "Dunmoor";
    s->net.native_ticker = "TKN";
    s->net.chains = s->chains;
    // The count follows the result of the chain creation, so a null entry is not counted as a
    // chain.
    s->net.chains_count = s->chains[0] ? 1 : 0;
    s->net.state = NET_STATE_ONLINE;
    s->net.ledger = zyr_ledger_create(&s->net, 0x0101);
    s_check(s->net.ledger && !zyr_chain_net_register(&s->net), "no network");
    zyr_ledger_t *l = s->net.ledger;
    l->priv->blockchain_time = c_created + 100;
    for (const char *t : {"TKN", "KELP", "ZORB"}) {
        std::vector<uint8_t> d = fuzz_seed::token_declaration(s->key, t, {0, 1000 * c_coin});
        (void)zyr_ledger_token_add(l, d.data(), d.size());
        // The output and the balance are written by separate calls and must name the same amount,
        // here 100 of the 1000 declared coins.
        s_check(!s_store(*s, zyr_chain_datum_tx_item_out_std_create(&l_owner, {0, 100 * c_coin}, t, 0), t, c_created)
                     .empty(),
                "no funds");
        s_check(!zyr_ledger_pvt_balance_update_for_addr(l, &l_owner, t, {0, 100 * c_coin}, false), "no balance");
    }
    zyr_dex_pair_key_t l_key = zyr_dex::s_dex_pair_key_make("KELP", c_net_id, "ZORB", c_net_id);
    {
        std::unique_lock l_lock(zyr_dex::s_dex_cache_rwlock);
        s_check(zyr_dex::s_dex_pair_index_add(&l_key) >= 0, "no pair");
    }
    // Two asks of another seller: 3 KELP at 2.0 and 2 KELP at 2.5 ZORB per KELP.
    const char *l_seller_seed = "fuzz-dex-placement-seller";
    zyr_enc_key_t *l_seller_key =
        zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, l_seller_seed, strlen(l_seller_seed), 0);
    zyr_chain_addr_t l_seller = {};
    s_check(l_seller_key && !zyr_chain_addr_fill_from_key(&l_seller, l_seller_key, c_net_id), "no seller address");
    // Only the address was needed. The asks name this seller in their output, while s_store signs
    // them with the owner's key.
    zyr_enc_key_delete(l_seller_key);
    static const zyr_hash_fast_t s_blank = {};
    for (int i = 0; i < 2; i++) {
        // The rate is multiplied before it is halved: for i = 1, 5 * 10^18 / 2 is 2.5 * 10^18,
        // while 5 / 2 taken first would give 2.
        uint256_t l_value = {0, (3 - (uint128_t)i) * c_coin}, l_rate = {0, (4 + (uint128_t)i) * c_coin / 2};
        s->asks[i] = s_store(*s,
                             zyr_chain_datum_tx_item_out_cond_create_srv_dex(
                                 ZYR_DEX_SRV_UID, c_net_id, l_value, c_net_id, "ZORB", l_rate, &l_seller, &s_blank, 0,
                                 ZYR_DEX_ORDER_VERSION, 0, ZYR_DEX_TX_TYPE_NEW_ORDER, nullptr, 0),
                             "KELP", c_created + 1 + (uint64_t)i);
        s_check(!s->asks[i].empty(), "no ask");
    }
    return s;
}

// "@1" and "@2" become the asks' hashes.
std::string s_expand(const seeded &a_s, std::string a_text)
{
    // The search restarts from the front after each replacement and still ends, since a hash in
    // hex holds no "@". "@1,@2" becomes a list of two hashes, while "@12" becomes a hash with a
    // stray "2" behind it.
    for (int i = 0; i < 2; i++) {
        const std::string l_mark = i ? "@2" : "@1";
        for (size_t p; (p = a_text.find(l_mark)) != std::string::npos;)
            a_text.replace(p, 2, a_s.asks[i]);
    }
    return a_text;
}

// The reply of one call: its code and whether it composed (its "tx" read back first).
struct outcome {
    int rc = 0;
    bool composed = false;
    // The raw fill_rule of the composed order output, or -1 when no such output was found.
    int min_fill = -1;
};

// Takes the words by value because argv points into their buffers, which must stay writable and in
// place until the handler returns.
outcome s_run(std::vector<std::string> a_words)
{
    std::vector<char *> l_argv;
    for (std::string &w : a_words)
        l_argv.push_back(w.data());
    l_argv.push_back(nullptr);
    void *l_slot = nullptr;
    outcome o;
    o.rc = zyr_dex::s_cli_srv_dex((int)a_words.size(), l_argv.data(), &l_slot, 2);
    json_object *l_reply = (json_object *)l_slot;
    for (size_t i = 0; l_reply && i < json_object_array_length(l_reply); i++) {
        json_object *l_tx = nullptr;
        if (!json_object_object_get_ex(json_object_array_get_idx(l_reply, i), "tx", &l_tx))
            continue;
        o.composed = true;
        s_check(o.rc == 0, "a transaction with an error code");
        zyr_chain_datum_tx_t *l_back = nullptr;
        s_check(zyr_chain_tx_datum_from_json(l_tx, nullptr, nullptr, &l_back, nullptr, nullptr) == 0 && l_back,
                "unsigned tx does not read back");
        // Hashing the rebuilt transaction and comparing with the reply's own hash shows that the
        // JSON lost nothing the hash covers. Reading back without an error would not be enough.
        zyr_hash_fast_t h;
        zyr_chain_datum_tx_get_hash(l_back, &h);
        char l_hash[ZYR_HASH_FAST_STR_SIZE];
        zyr_chain_hash_fast_to_hex_str(&h, l_hash);
        json_object *l_datum_hash = nullptr;
        s_check(json_object_object_get_ex(l_tx, "datum_hash", &l_datum_hash) &&
                    !strcmp(json_object_get_string(l_datum_hash), l_hash),
                "read back to other bytes");
        if (const zyr_chain_tx_out_cond_t *l_out =
                zyr_chain_datum_tx_out_cond_get(l_back, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, nullptr))
            o.min_fill = l_out->subtype_body.srv_dex.fill_rule;
        zyr_chain_datum_tx_delete(l_back);
    }
    // Released last, since l_tx and l_datum_hash are borrowed from the reply.
    json_object_put(l_reply);
    return o;
}

// Compares whole words without regard to case, so "aon" passes and an empty text does not. A
// policy word newly accepted by the handler has to be added here too, or valid orders would abort
// the checks.
bool s_policy_known(const std::string &a_text)
{
    return !strcasecmp(a_text.c_str(), "AON") || !strcasecmp(a_text.c_str(), "min") ||
           !strcasecmp(a_text.c_str(), "min_from_origin");
}

// Whether every ','-separated item (empty ones included) is a hash.
bool s_all_hashes(const std::string &a_list)
{
    size_t l_start = 0;
    for (;;) {
        size_t l_comma = a_list.find(',', l_start);
        // With no comma left the length is npos, which takes the rest of the text. "a,,b" is thus
        // cut into "a", "" and "b", and an empty list is one empty item.
        std::string l_item = a_list.substr(l_start, l_comma == std::string::npos ? l_comma : l_comma - l_start);
        zyr_hash_fast_t h;
        if (zyr_chain_hash_fast_from_str(l_item.c_str(), &h))
            return false;
        if (l_comma == std::string::npos)
            return true;
        l_start = l_comma + 1;
    }
}

} // namespace

// Turns one input into four commands: an order creation and three kinds of purchase, all sharing
// the same texts. For example, byte 0x03 followed by "AON", a newline and "50" adds "-fill_policy
// AON -min_fill_pct 50" to the creation.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *a_data, size_t a_size)
{
    static seeded *s = s_seed();
    if (!a_size)
        return 0;
    // The first byte says which options are written at all; then newline-separated texts.
    const uint8_t l_mask = a_data[0];
    std::vector<std::string> t(10);
    size_t l_at = 0;
    // Stops at the tenth newline, which keeps l_at a valid index. Texts that the input doesn't
    // reach stay empty. NULs are dropped so that the checks below see the same text as the
    // handler, which gets C strings; bytes past 300 are dropped as well.
    for (size_t i = 1; i < a_size && l_at < t.size(); i++) {
        char c = (char)a_data[i];
        if (c == '\n')
            l_at++;
        else if (c && t[l_at].size() < 300)
            t[l_at].push_back(c);
    }
    // 0 fill policy, 1 percent, 2 minimum value, 3 value, 4 rate, 5 order list, 6 unit,
    // 7 leftover rate, 8 leftover policy, 9 leftover percent.
    auto opt = [&](std::vector<std::string> &w, int a_bit, const char *a_name, const std::string &a_text) {
        // A clear bit leaves the option out altogether, which is a different case from giving it
        // an empty text.
        if (l_mask & (1u << a_bit))
            w.insert(w.end(), {a_name, a_text});
    };
    const std::vector<std::string> l_unsigned = {"-unsigned", "-addr", s->owner};
    // These bits must match the ones handed to opt below, or the checks would judge options that
    // were not written.
    const bool l_policy = l_mask & 1, l_pct = l_mask & 2, l_min = l_mask & 4;

    // Order creation with the fill options.
    {
        std::vector<std::string> w = {"srv_dex", "order", "create", "-net", "Dunmoor", "-token_sell", "KELP",
                                      "-token_buy", "ZORB", "-fee", "0.01", "-value", t[3], "-rate", t[4]};
        opt(w, 0, "-fill_policy", t[0]);
        opt(w, 1, "-min_fill_pct", t[1]);
        opt(w, 2, "-min_fill_value", t[2]);
        w.insert(w.end(), l_unsigned.begin(), l_unsigned.end());
        outcome o = s_run(w);
        if (o.composed) {
            s_check(!(l_pct && l_min), "both minimum options");
            // Without "-min_fill_value", a percent needs a policy and a given policy must be a
            // known word, so a percent alone must not compose. With "-min_fill_value" the policy
            // text is not judged here.
            s_check(l_min || ((!l_pct || l_policy) && (!l_policy || s_policy_known(t[0]))),
                    "composed with a malformed fill policy");
            // The percent is the low seven bits, which can hold up to 127, so the bound is a real
            // test. The top bit is masked off: 0x80 + 50 counts as 50.
            s_check(o.min_fill >= 0 && (o.min_fill & 0x7F) <= 100, "stored percent above 100");
        }
    }

    // Purchases: the order list, the unit, the leftover options.
    const bool l_leftover = l_mask & 0x10, l_unit = l_mask & 0x20, l_lpolicy = l_mask & 0x40, l_lpct = l_mask & 0x80;
    // The leftover policy and percent are written even when no leftover order is asked for, so
    // that purchase_ok can see whether such a command is refused.
    auto purchase_opts = [&](std::vector<std::string> &w) {
        if (l_unit)
            w.insert(w.end(), {"-unit", t[6]});
        if (l_leftover)
            w.insert(w.end(), {"-create_leftover_order", "-leftover_rate", t[7]});
        if (l_lpolicy)
            w.insert(w.end(), {"-leftover_fill_policy", t[8]});
        if (l_lpct)
            w.insert(w.end(), {"-leftover_min_fill_pct", t[9]});
        w.insert(w.end(), l_unsigned.begin(), l_unsigned.end());
    };
    // Works one way only: a refusal is always accepted, and just a composed transaction has to
    // justify its options.
    auto purchase_ok = [&](const outcome &o) {
        if (!o.composed)
            return;
        // Unlike the policy words, the unit must match in exact lower case.
        s_check(!l_unit || t[6] == "sell" || t[6] == "buy", "composed with a bad -unit");
        s_check((!l_lpolicy && !l_lpct) || l_leftover, "leftover fill without a leftover order");
        s_check(!l_lpolicy || s_policy_known(t[8]), "composed with a malformed leftover policy");
        s_check(!l_lpct || l_lpolicy, "leftover percent without a policy");
        s_check(!l_leftover || !zyr_dex::IS_ZERO_256(zyr_dex::s_dex_parse_amount(t[7].c_str())), "leftover without a rate");
    };
    const std::string l_orders = s_expand(*s, t[5]);
    {
        std::vector<std::string> w = {"srv_dex", "purchase_multi", "-net", "Dunmoor", "-orders", l_orders,
                                      "-value", t[3], "-fee", "0.01"};
        purchase_opts(w);
        outcome o = s_run(w);
        s_check(!o.composed || s_all_hashes(l_orders), "composed from a malformed -orders list");
        purchase_ok(o);
    }
    {
        std::vector<std::string> w = {"srv_dex", "purchase", "-net", "Dunmoor", "-order", l_orders, "-fee", "0.01"};
        // Bit 3 counts only here; the other commands always carry "-value".
        opt(w, 3, "-value", t[3]);
        purchase_opts(w);
        purchase_ok(s_run(w));
    }
    {
        // Sells ZORB for KELP, the direction that the seeded asks can fill. The texts used as
        // value and rate in the order creation serve as value and rate cap here.
        std::vector<std::string> w = {"srv_dex", "purchase_auto", "-net", "Dunmoor", "-token_sell", "ZORB",
                                      "-token_buy", "KELP", "-value", t[3], "-fee", "0.01", "-rate_cap", t[4]};
        purchase_opts(w);
        purchase_ok(s_run(w));
    }
    return 0;
}
