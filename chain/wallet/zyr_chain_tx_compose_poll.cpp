/*
 * Polls and votes. A poll carries a voting item and its parameters as voting records; a vote
 * carries a vote item and spends every unspent output the voter holds in the poll's token
 * back to the voter, so those coins are the vote's weight. Coins already counted in an
 * earlier vote do not count again; conditional outputs of the token back the vote through
 * records of their own.
 */
#include "chain/wallet/zyr_chain_tx_compose_internal.h"

#include "chain/common/zyr_chain_datum_tx_voting.h"
#include "chain/common/zyr_chain_net_srv.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_time.h"
#include "sdk/crypto/zyr_cert.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#define LOG_TAG "zyr_chain_tx_compose"

using namespace zyr_compose;

namespace {

constexpr size_t c_question_max = 200, c_options_max = 10, c_option_max = 100;

bool s_append_free(zyr_chain_datum_tx_t **tx, void *item)
{
    int rc = item ? zyr_chain_datum_tx_add_item(tx, item) : -1;
    free(item);
    return rc == 1;
}

json_object *s_member(json_object *o, const char *key)
{
    json_object *v = nullptr;
    return o && json_object_object_get_ex(o, key, &v) ? v : nullptr;
}

// The expiry of a poll ("Thu, 17 Dec 2026 10:00:00 +0000"), or 0 when unreadable.
time_t s_expiration(const char *text)
{
    struct tm tm = {};
    const char *end = text ? strptime(text, "%a, %d %b %Y %H:%M:%S %z", &tm) : nullptr;
    if (!end)
        return 0;
    long offset = tm.tm_gmtoff;
    return timegm(&tm) - offset;
}

bool s_same_hash_text(const char *text, const zyr_hash_fast_t &hash)
{
    zyr_hash_fast_t h;
    return text && !zyr_chain_hash_fast_from_str(text, &h) && !memcmp(&h, &hash, sizeof(h));
}

}  // namespace

// ---- poll creation ----

zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_poll_create(const char *question, zyr_list_t *options, uint64_t expire,
                                                             uint64_t max_votes, uint256_t fee,
                                                             bool delegated_key_required, bool vote_changing_allowed,
                                                             const zyr_chain_addr_t *wallet_addr, const char *token,
                                                             zyr_chain_tx_compose_config_t *config)
{
    if (!config) {
        zyr_log_sanity();
        return nullptr;
    }
    if (!question || strlen(question) > c_question_max)
        return fail(config, 2, "The question must contain no more than %d characters\n", (int)c_question_max);
    if (zyr_list_length(options) > c_options_max)
        return fail(config, 3, "The voting can contain no more than %d options\n", (int)c_options_max);
    if (is_zero(fee))
        return fail(config, 4, "Fee must be greater than 0\n");
    net_fee nf;
    uint256_t fee_total;
    if (int rc = get_fee_total(config, nf, fee, &fee_total))
        return rc > 0 ? fail(config, 16, "Not enough funds to transfer") : nullptr;
    if (!wallet_addr)
        return fail(config, 5, "Wallet does not exist\n");
    scratch w(config);
    json_object *outs = w.keep(zyr_get_remote_tx_outs(config->native_ticker, wallet_addr, config));
    if (!outs)
        return nullptr;
    uint256_t collected = uint256_0;
    zyr_list_t *list = w.keep(select(outs, fee_total, &collected));
    if (!list)
        return w.bail(16, "Not enough funds to transfer");
    if (!(w.tx = zyr_chain_datum_tx_create()) || !s_append_free(&w.tx, zyr_chain_datum_tx_item_voting_create()) ||
        !s_append_free(&w.tx, zyr_chain_datum_voting_question_tsd_create(question, strlen(question))))
        return w.bail(7, "Failed to create option\n");
    for (zyr_list_t *l = options; l; l = l->next) {
        const char *option = (const char *)l->data;
        if (strlen(option) > c_option_max)
            return fail(config, 6, "The option must contain no more than %d characters\n", (int)c_option_max);
        if (!s_append_free(&w.tx, zyr_chain_datum_voting_answer_tsd_create(option, strlen(option))))
            return w.bail(7, "Failed to create option\n");
    }
    if (expire) {
        if (expire < (uint64_t)zyr_clock_wall_s())
            return w.bail(8, "Expire time must be in the future\n");
        if (!s_append_free(&w.tx, zyr_chain_datum_voting_expire_tsd_create(expire)))
            return w.bail(9, "Failed to create expire time item\n");
    }
    if (max_votes && !s_append_free(&w.tx, zyr_chain_datum_voting_max_votes_count_tsd_create(max_votes)))
        return w.bail(10, "Failed to create max votes item\n");
    if (delegated_key_required && !s_append_free(&w.tx, zyr_chain_datum_voting_delegated_key_required_tsd_create(true)))
        return w.bail(11, "Failed to create delegated key requirement item\n");
    if (vote_changing_allowed && !s_append_free(&w.tx, zyr_chain_datum_voting_vote_changing_allowed_tsd_create(true)))
        return w.bail(12, "Failed to create vote changing item\n");
    if (token && !s_append_free(&w.tx, zyr_chain_datum_voting_token_tsd_create(token)))
        return w.bail(13, "Failed to create token item\n");
    if (!append_inputs(&w.tx, list, collected))
        return w.bail(16, "Not enough funds to transfer");
    if (nf.used && zyr_chain_datum_tx_add_out_std_item(&w.tx, nf.addr, nf.value, config->native_ticker, 0) != 1)
        return w.bail(14, "Can't add net fee output in tx");
    if (zyr_chain_datum_tx_add_fee_item(&w.tx, fee) != 1)
        return w.bail(14, "Can't add fee output in tx");
    uint256_t back = sub(collected, fee_total);
    if (!is_zero(back) && zyr_chain_datum_tx_add_out_std_item(&w.tx, wallet_addr, back, config->native_ticker, 0) != 1)
        return w.bail(15, "Can't add coin back in tx");
    return w.release();
}

json_object *zyr_chain_tx_compose_poll_create(const zyr_chain_tx_compose_node_t *node, const char *question,
                                              const char *options, const char *expire, const char *max_votes,
                                              const char *fee, bool delegated_key_required, bool vote_changing_allowed,
                                              const zyr_chain_addr_t *wallet_addr, const char *token)
{
    zyr_chain_tx_compose_config_t *config = zyr_chain_tx_compose_config_init(node);
    if (!config)
        return config_failure(-1, "Unable to init config\n");
    if (!question || strlen(question) > c_question_max) {
        fail(config, 200, "The question must contain no more than %d characters\n", (int)c_question_max);
        return finish(config, nullptr);
    }
    std::unique_ptr<zyr_list_t, void (*)(zyr_list_t *)> list(zyr_get_options_list_from_str(options),
                                                             [](zyr_list_t *l) { zyr_list_free_full(l, free); });
    size_t count = zyr_list_length(list.get());
    uint64_t expire_time = 0, votes = 0;
    if (count < 2)
        fail(config, 18, "Number of options must be 2 or greater.\n");
    else if (count > c_options_max)
        fail(config, 19, "The voting can contain no more than %d options\n", (int)c_options_max);
    else if (expire && !(expire_time = zyr_time_from_str_rfc822(expire)))
        fail(config, 23,
             "Wrong time format. -expire parameter must be in format \"Day Month Year HH:MM:SS Timezone\" e.g. \"19 "
             "August 2024 22:00:00 +00\"\n");
    if (!zyr_chain_tx_compose_reply_ok(config->response_handler))
        return finish(config, nullptr);
    if (max_votes)
        votes = strtoull(max_votes, nullptr, 10);
    // A poll without a token names none, so there is nothing to look up in the ledger.
    if (token) {
        const char *words[] = {"list", "coins", "-net", node->net_name};
        json_object *coins = zyr_chain_tx_compose_rpc_request(config, "ledger", words, 4);
        if (!coins) {
            fail(config, 27, "Can't get ledger coins list\n");
            return finish(config, nullptr);
        }
        int listed = zyr_chain_tx_compose_check_token_in_ledger(coins, token);
        json_object_put(coins);
        if (!listed) {
            fail(config, 24, "Token %s does not exist\n", token);
            return finish(config, nullptr);
        }
    }
    return finish(config, zyr_chain_tx_compose_datum_poll_create(
                              question, list.get(), expire_time, votes, zyr_chain_tx_compose_amount_from_str(fee),
                              delegated_key_required, vote_changing_allowed, wallet_addr, token, config));
}

// ---- votes ----

namespace {

// The voter's conditional outputs of the poll's token ("outs" entries), a new reference or NULL.
json_object *s_cond_outs(zyr_chain_tx_compose_config_t *config, const zyr_chain_addr_t *addr, const char *token)
{
    zyr_chain_addr_str_t a = zyr_chain_addr_to_str_static_(addr);
    const char *words[] = {"outputs", "-addr", a.s,     "-net",          config->net_name,
                           "-token",  token,   "-cond", "-mempool_check"};
    json_object *result = zyr_chain_tx_compose_rpc_request(config, "wallet", words, 9);
    json_object *outs = s_member(first(first(result)), "outs");
    outs = outs && json_object_is_type(outs, json_type_array) ? json_object_get(outs) : nullptr;
    json_object_put(result);
    return outs;
}

}  // namespace

zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_poll_vote(zyr_cert_t *cert, uint256_t fee,
                                                           const zyr_chain_addr_t *wallet_addr,
                                                           const zyr_hash_fast_t *poll_hash, uint64_t option_idx,
                                                           zyr_chain_tx_compose_config_t *config)
{
    if (!config) {
        zyr_log_sanity();
        return nullptr;
    }
    if (!wallet_addr || !poll_hash)
        return fail(config, -21, "Invalid parameters of the vote\n");
    scratch w(config);
    std::string poll_text = hash_hex(*poll_hash);
    const char *words[] = {"dump", "-need_vote_list", "-net", config->net_name, "-hash", poll_text.c_str()};
    json_object *answer = w.keep(zyr_chain_tx_compose_rpc_request(config, "poll", words, 6));
    if (!answer)
        return w.bail(-21, "Error: Can't get voting info\n");
    json_object *poll = first(answer), *results = s_member(poll, "results");
    if (!poll)
        return w.bail(-21, "Error: Can't get voting info from JSON\n");
    if (!results || !json_object_is_type(results, json_type_array))
        return w.bail(-21, "Error: Can't get options from JSON\n");
    if (option_idx >= json_object_array_length(results))
        return w.bail(-12, "Invalid option index\n");
    json_object *votes = s_member(poll, "votes_list");
    size_t votes_cast = votes && json_object_is_type(votes, json_type_array) ? json_object_array_length(votes) : 0;
    int64_t votes_max = json_object_get_int64(s_member(poll, "votes_max"));
    if (votes_max > 0 && votes_cast >= (uint64_t)votes_max)
        return w.bail(-18, "This voting have max value votes\n");
    const char *expiration = zyr_tx_json::text(poll, "expiration");
    time_t expires = s_expiration(expiration);
    if (expires && expires < (time_t)zyr_clock_wall_s())
        return w.bail(-19, "This voting already expired\n");
    bool can_change = json_object_get_boolean(s_member(poll, "can_change_status"));
    std::string token = zyr_tx_json::text(poll, "token") ? zyr_tx_json::text(poll, "token") : config->native_ticker;
    token = token.substr(0, ZYR_CHAIN_TICKER_SIZE_MAX - 1);

    // The voter: the delegation of the certificate's key, or the wallet's key hash.
    zyr_hash_fast_t voter = wallet_addr->hash;
    if (json_object_get_boolean(s_member(poll, "delegated_key_required"))) {
        if (!cert)
            return w.bail(-5, "Certificate is required for delegated key voting\n");
        zyr_hash_fast_t key_hash;
        if (!cert->enc_key || zyr_enc_key_get_pkey_hash(cert->enc_key, &key_hash))
            return w.bail(-6, "No key found in certificate\n");
        const char *list_words[] = {"list", "keys", "-net", config->net_name};
        json_object *keys_answer = w.keep(zyr_chain_tx_compose_rpc_request(config, "srv_stake", list_words, 4));
        if (!keys_answer)
            return w.bail(-7, "Failed to retrieve coins from ledger\n");
        json_object *keys = first(keys_answer), *entry = nullptr;
        for (size_t i = 0; keys && json_object_is_type(keys, json_type_array) && i < json_object_array_length(keys);
             i++)
            if (s_same_hash_text(zyr_tx_json::text(json_object_array_get_idx(keys, i), "pkey_hash"), key_hash)) {
                entry = json_object_array_get_idx(keys, i);
                break;
            }
        if (!entry)
            return w.bail(-8, "Specified certificate/pkey hash is not delegated nor this delegating is approved. Try "
                              "to invalidate with tx hash instead\n");
        const char *tx_hash = zyr_tx_json::text(entry, "tx_hash");
        if (!tx_hash || zyr_chain_hash_fast_from_str(tx_hash, &voter))
            return w.bail(-8, "Invalid transaction hash format\n");
    }

    bool native = token == config->native_ticker;
    net_fee nf;
    uint256_t fee_total;
    if (int rc = get_fee_total(config, nf, fee, &fee_total))
        return rc > 0 ? w.bail(-9, "Not enough funds to transfer") : nullptr;
    json_object *outs = w.keep(zyr_get_remote_tx_outs(token.c_str(), wallet_addr, config));
    if (!outs)
        return w.bail(-23, "Failed to get remote wallet outs\n");
    size_t outs_count = json_object_array_length(outs);
    uint256_t taken_sum = uint256_0;
    // Every output of the token is taken; against the fee only where the token pays it.
    zyr_list_t *taken = outs_count ? w.keep(zyr_chain_tx_compose_select_outs(
                                         outs, outs_count, native ? fee_total : uint256_0, &taken_sum, true))
                                   : nullptr;
    if (!taken)
        return w.bail(-9, "Not enough funds to transfer");
    if (!votes)
        return w.bail(-21, "Error: Can't get voting list\n");
    bool have_votes = votes_cast > 0;
    if (have_votes && !can_change)
        for (size_t i = 0; i < votes_cast; i++)
            if (s_same_hash_text(zyr_tx_json::text(json_object_array_get_idx(votes, i), "pkey_hash"), voter))
                return w.bail(-20, "The poll doesn't allow change your vote.");
    // The outputs that carry the weight: those no earlier vote counted.
    std::vector<const zyr_chain_tx_spendable_out_t *> counted;
    uint256_t weight = uint256_0;
    for (zyr_list_t *l = taken; l; l = l->next) {
        auto *out = (const zyr_chain_tx_spendable_out_t *)l->data;
        if (have_votes && zyr_chain_tx_compose_voting_coin_spent(votes, &out->tx_hash_fast, (int)out->num_idx_out,
                                                                 can_change ? &voter : nullptr))
            continue;
        counted.push_back(out);
        if (!add(weight, out->value, &weight))
            return w.bail(-9, "Not enough funds to transfer");
    }
    zyr_list_t *weight_list = nullptr;
    for (size_t i = counted.size(); i-- > 0;) {
        auto *copy = (zyr_chain_tx_spendable_out_t *)malloc(sizeof(zyr_chain_tx_spendable_out_t));
        zyr_list_t *grown = copy ? zyr_list_prepend(weight_list, copy) : nullptr;
        if (!grown) {
            free(copy);
            free_outs(weight_list);
            return w.bail(-9, "Not enough funds to transfer");
        }
        *copy = *counted[i];
        weight_list = grown;
    }
    w.keep(weight_list);
    if (is_zero(weight))
        return w.bail(-9, "All of the voter's coins of this token are already counted in earlier votes");
    if (native && compare(weight, fee_total) <= 0)
        return w.bail(-9, "Not enough funds to transfer");

    uint256_t fee_collected = uint256_0;
    zyr_list_t *fee_list = nullptr;
    if (!native) {
        json_object *native_outs = w.keep(zyr_get_remote_tx_outs(config->native_ticker, wallet_addr, config));
        if (!native_outs || !(fee_list = w.keep(select(native_outs, fee_total, &fee_collected))))
            return w.bail(-6, "Not enough funds to pay fee");
    }
    if (!(w.tx = zyr_chain_datum_tx_create()) || (fee_list && !append_inputs(&w.tx, fee_list, fee_collected)) ||
        !append_inputs(&w.tx, weight_list, weight))
        return w.bail(-9, "Not enough funds to transfer");
    if (!s_append_free(&w.tx, zyr_chain_datum_tx_item_vote_create(poll_hash, &option_idx)))
        return w.bail(-22, "Failed to create vote item\n");
    json_object *cond_outs = w.keep(s_cond_outs(config, wallet_addr, token.c_str()));
    if (!cond_outs)
        return w.bail(-24, "Failed to get conditional outputs of the voter\n");
    size_t cond_count = json_object_array_length(cond_outs);
    uint256_t cond_sum = uint256_0;
    zyr_list_t *conds =
        cond_count ? w.keep(zyr_chain_tx_compose_select_outs(cond_outs, cond_count, fee_total, &cond_sum, true))
                   : nullptr;
    for (zyr_list_t *l = conds; l; l = l->next) {
        auto *out = (zyr_chain_tx_spendable_out_t *)l->data;
        if (have_votes && zyr_chain_tx_compose_voting_coin_spent(votes, &out->tx_hash_fast, (int)out->num_idx_out,
                                                                 can_change ? &voter : nullptr))
            continue;
        if (!s_append_free(&w.tx, zyr_chain_datum_voting_vote_tx_cond_tsd_create(&out->tx_hash_fast, out->num_idx_out)))
            return w.bail(-22, "Failed to create cond tx tsd\n");
    }
    if (nf.used && zyr_chain_datum_tx_add_out_std_item(&w.tx, nf.addr, nf.value, config->native_ticker, 0) != 1)
        return w.bail(-22, "Failed to add network fee output\n");
    if (!is_zero(fee) && zyr_chain_datum_tx_add_fee_item(&w.tx, fee) != 1)
        return w.bail(-22, "Failed to add fee output\n");
    uint256_t back = native ? sub(weight, fee_total) : weight;
    if (!is_zero(back) && zyr_chain_datum_tx_add_out_std_item(&w.tx, wallet_addr, back, token.c_str(), 0) != 1)
        return w.bail(-22, "Failed to add coin back output\n");
    if (fee_list) {
        uint256_t fee_back = sub(fee_collected, fee_total);
        if (!is_zero(fee_back) &&
            zyr_chain_datum_tx_add_out_std_item(&w.tx, wallet_addr, fee_back, config->native_ticker, 0) != 1)
            return w.bail(-22, "Failed to add coin back output\n");
    }
    return w.release();
}

json_object *zyr_chain_tx_compose_poll_vote(const zyr_chain_tx_compose_node_t *node, const char *poll_hash,
                                            const char *cert_name, const char *fee, const zyr_chain_addr_t *wallet_addr,
                                            const char *option_idx)
{
    zyr_chain_tx_compose_config_t *config = zyr_chain_tx_compose_config_init(node);
    if (!config)
        return config_failure(-1, "Can't create compose config");
    zyr_hash_fast_t hash;
    zyr_cert_t *cert = nullptr;
    uint256_t fee_v = uint256_0;
    if (!poll_hash || zyr_chain_hash_fast_from_str(poll_hash, &hash))
        fail(config, -2, "Hash string is not recognozed as hex of base58 hash\n");
    else if (cert_name && !(cert = zyr_cert_find_by_name(cert_name)))
        fail(config, -3, "Can't find \"%s\" certificate\n", cert_name);
    else if (is_zero(fee_v = zyr_chain_tx_compose_amount_from_str(fee)))
        fail(config, -4, "command requires parameter '-fee' to be valid uint256\n");
    if (!zyr_chain_tx_compose_reply_ok(config->response_handler))
        return finish(config, nullptr);
    uint64_t idx = option_idx ? strtoull(option_idx, nullptr, 10) : 0;
    return finish(config, zyr_chain_tx_compose_datum_poll_vote(cert, fee_v, wallet_addr, &hash, idx, config));
}
