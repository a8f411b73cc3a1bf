/*
 * The composers of poll creation, vote and cancellation transactions, and the service's
 * start-up. They read the poll registry (a reference per call, its changing state as a copy)
 * and the network's ledger, and put what they build into the mempool of the network's
 * transaction chain; every failure after the transaction was made deletes it.
 */
#include "chain/node/services/voting/zyr_chain_net_srv_voting.h"
#include "chain/node/services/voting/zyr_chain_net_srv_voting_pvt.h"

#include <json-c/json.h>

#include <atomic>
#include <ctime>

#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_datum_tx_voting.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_tx_json_read.h"
#include "chain/node/ledger/zyr_ledger_service_tags.h"
#include "chain/node/ledger/zyr_ledger_unspent.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/wallet_cache/zyr_chain_wallet_cache.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_log.h"

#define LOG_TAG ZYR_VOTING_LOG_TAG

using zyr_tx_json::compare;
using zyr_tx_json::is_zero;
using zyr_tx_json::sub;

namespace {

constexpr size_t c_question_max = 200, c_options_max = 10, c_option_max = 100;

struct tx_owner {
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    ~tx_owner() { zyr_chain_datum_tx_delete(tx); }
    // Appends a heap item and frees it; false when it is missing or refused.
    bool add(void *a_item)
    {
        int rc = a_item ? zyr_chain_datum_tx_add_item(&tx, a_item) : -1;
        free(a_item);
        return rc == 1;
    }
};

struct wallet_key {
    zyr_enc_key_t *key = nullptr;
    zyr_chain_addr_t *addr = nullptr;
    ~wallet_key()
    {
        zyr_enc_key_delete(key);
        free(addr);
    }
    wallet_key(zyr_chain_wallet_t *a_wallet, uint64_t a_net_id)
        : key(zyr_chain_wallet_get_key(a_wallet, 0)), addr(zyr_chain_wallet_get_addr(a_wallet, a_net_id))
    {
        if (addr && zyr_chain_addr_is_blank(addr)) {
            free(addr);
            addr = nullptr;
        }
    }
};

struct fees {
    bool net_used = false;
    uint256_t net_value = {}, total = {};
    zyr_chain_addr_t net_addr = {};
    explicit fees(uint64_t a_net_id, uint256_t a_fee)
    {
        net_used = zyr_chain_net_tx_get_fee(a_net_id, &net_value, &net_addr);
        total = a_fee;
        if (net_used && zyr_uint256_add_checked(a_fee, net_value, &total))
            total = {~(uint128_t)0, ~(uint128_t)0};
    }
};

// Native outputs of the address worth `need`: the wallet cache first (mempool spends
// skipped), the ledger when the cache holds nothing for the address. NULL when not enough.
zyr_list_t *s_select(zyr_chain_net_t *a_net, const char *a_ticker, const zyr_chain_addr_t *a_addr, uint256_t a_need,
                     uint256_t *a_total)
{
    zyr_list_t *l_outs = nullptr;
    *a_total = {};
    int rc = zyr_chain_wallet_cache_tx_find_outs_with_val_mempool_check(a_net->id, a_ticker, a_addr, &l_outs, a_need,
                                                                       a_total, true, false);
    if (rc == -101)
        l_outs = zyr_ledger_get_list_tx_outs_unspent_by_addr(a_net->ledger, a_ticker, a_addr, &a_need, a_total, false, 0,
                                                            true, false);
    if (l_outs && compare(*a_total, a_need) < 0) {
        zyr_list_free_full(l_outs, free);
        l_outs = nullptr;
    }
    return l_outs;
}

// Signs with the keys, wraps the transaction into a datum and puts it into the mempool: the
// hash text or NULL.
char *s_submit(zyr_chain_net_t *a_net, zyr_chain_datum_tx_t *a_tx, const char *a_form)
{
    zyr_chain_t *l_chain = zyr_chain_net_get_default_chain_by_chain_type(a_net, CHAIN_TYPE_TX);
    if (!l_chain)
        return nullptr;
    zyr_chain_datum_t *l_datum = zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, a_tx, zyr_chain_datum_tx_get_size(a_tx));
    if (!l_datum)
        return nullptr;
    char *l_hash = zyr_chain_mempool_datum_add(l_datum, l_chain, a_form ? a_form : "hex");
    free(l_datum);
    return l_hash;
}

bool s_out(zyr_chain_datum_tx_t **a_tx, const zyr_chain_addr_t *a_addr, uint256_t a_value, const char *a_ticker)
{
    return zyr_chain_datum_tx_add_out_ext_item(a_tx, a_addr, a_value, a_ticker) == 1;
}

uint64_t s_now() { return (uint64_t)zyr_clock_wall_s(); }

bool s_same(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b) { return !memcmp(&a, &b, sizeof a); }

// Set once the service has registered its ledger checks; the "poll" word answers only then.
std::atomic<bool> s_started{false};

} // namespace

extern "C" {

int zyr_chain_net_srv_voting_init(void)
{
    (void)zyr_chain_ledger_voting_verificator_add(zyr_voting_verify_callback, zyr_voting_delete_callback);
    (void)zyr_ledger_service_add(ZYR_VOTING_SRV_UID, "poll", zyr_voting_tag_check);
    s_started.store(true);
    return 0;
}

bool zyr_chain_net_srv_voting_is_started(void) { return s_started.load(); }

int zyr_chain_net_vote_create(const char *question, zyr_list_t *options, uint64_t expire_time,
                              uint64_t max_votes_count, uint256_t fee, bool delegated_key_required,
                              bool vote_changing_allowed, zyr_chain_wallet_t *wallet, zyr_chain_net_t *net,
                              const char *token_ticker, const char *hash_out_type, char **hash_out)
{
    if (!question || !wallet || !net || !hash_out)
        return 99;
    if (strlen(question) > c_question_max)
        return 1;
    if (zyr_list_length(options) > c_options_max)
        return 2;
    if (is_zero(fee))
        return 3;
    wallet_key l_key(wallet, net->id);
    if (!l_key.addr || !l_key.key)
        return 4;
    fees l_fees(net->id, fee);
    uint256_t l_total;
    zyr_list_t *l_outs = s_select(net, net->native_ticker, l_key.addr, l_fees.total, &l_total);
    if (!l_outs)
        return 5;
    std::unique_ptr<zyr_list_t, void (*)(zyr_list_t *)> l_outs_owner(l_outs,
                                                                     [](zyr_list_t *l) { zyr_list_free_full(l, free); });
    tx_owner t;
    if (!t.tx || !t.add(zyr_chain_datum_tx_item_voting_create()))
        return 7;
    // An empty question builds no record: the ledger refuses such a poll.
    if (*question && !t.add(zyr_chain_datum_voting_question_tsd_create(question, strlen(question))))
        return 7;
    for (zyr_list_t *it = options; it; it = it->next) {
        const char *l_opt = (const char *)it->data;
        size_t l_len = l_opt ? strlen(l_opt) : 0;
        if (l_len > c_option_max)
            return 6;
        if (!l_len || !t.add(zyr_chain_datum_voting_answer_tsd_create(l_opt, l_len)))
            return 7;
    }
    if (expire_time) {
        if (expire_time < s_now())
            return 8;
        if (!t.add(zyr_chain_datum_voting_expire_tsd_create(expire_time)))
            return 9;
    }
    if (max_votes_count && !t.add(zyr_chain_datum_voting_max_votes_count_tsd_create(max_votes_count)))
        return 9;
    if (delegated_key_required && !t.add(zyr_chain_datum_voting_delegated_key_required_tsd_create(true)))
        return 10;
    if (vote_changing_allowed && !t.add(zyr_chain_datum_voting_vote_changing_allowed_tsd_create(true)))
        return 10;
    if (token_ticker && (strlen(token_ticker) > 9 || !t.add(zyr_chain_datum_voting_token_tsd_create(token_ticker))))
        return 25;
    (void)zyr_chain_datum_tx_add_in_item_list(&t.tx, l_outs);
    if (l_fees.net_used && !s_out(&t.tx, &l_fees.net_addr, l_fees.net_value, net->native_ticker))
        return 11;
    if (zyr_chain_datum_tx_add_fee_item(&t.tx, fee) != 1)
        return 11;
    uint256_t l_change = sub(l_total, l_fees.total);
    if (!is_zero(l_change) && !s_out(&t.tx, l_key.addr, l_change, net->native_ticker))
        return 12;
    if (zyr_chain_datum_tx_add_sign_item(&t.tx, l_key.key) != 1)
        return 13;
    char *l_hash = s_submit(net, t.tx, hash_out_type);
    if (!l_hash)
        return 14;
    *hash_out = l_hash;
    return 0;
}

int zyr_chain_net_vote_voting(zyr_cert_t *cert, uint256_t fee, zyr_chain_wallet_t *wallet,
                              const zyr_hash_fast_t *poll_hash, uint64_t option_idx, zyr_chain_net_t *net,
                              const char *hash_out_type, char **hash_out)
{
    if (!wallet || !poll_hash || !net || !hash_out)
        return 99;
    zyr_voting_poll_ref l_poll = zyr_voting::find(*poll_hash, net->id);
    if (!l_poll)
        return 1;
    zyr_voting_poll_state_t l_state = l_poll->snapshot();
    if (l_poll->max_votes && l_state.votes.size() >= l_poll->max_votes)
        return 2;
    if (l_poll->expire && l_poll->expire < s_now())
        return 3;
    if (l_state.status == ZYR_VOTING_CANCELLED)
        return 4;
    wallet_key l_key(wallet, net->id);
    if (!l_key.addr || !l_key.key)
        return 9;
    zyr_hash_fast_t l_voter;
    if (l_poll->delegated_key_required) {
        if (!cert)
            return 6;
        if (zyr_cert_get_pkey_hash(cert, &l_voter))
            return 5;
        if (!zyr_voting::key_is_delegated(net->id, l_voter))
            return 7;
    } else
        memcpy(&l_voter, (const uint8_t *)l_key.addr + 13, sizeof l_voter);
    bool l_changed = false;
    for (const zyr_voting_vote_t &v : l_state.votes)
        if (s_same(v.pkey_hash, l_voter)) {
            if (!l_poll->vote_changing_allowed)
                return 8;
            l_changed = true;
            break;
        }
    const zyr_hash_fast_t *l_spender = l_changed ? &l_voter : nullptr;
    fees l_fees(net->id, fee);
    const char *l_native = net->native_ticker ? net->native_ticker : "";
    bool l_native_poll = !strcmp(l_poll->token, l_native);

    uint256_t l_all_sum;
    zyr_list_t *l_all = zyr_ledger_get_list_tx_outs_unspent_by_addr(net->ledger, l_poll->token, l_key.addr, nullptr,
                                                                   &l_all_sum, false, 0, true, false);
    if (!l_all)
        return 10;
    if (l_native_poll && compare(l_all_sum, l_fees.total) < 0) {
        zyr_list_free_full(l_all, free);
        return 10;
    }
    // Only coins that do not back a vote in this poll yet take part.
    zyr_list_t *l_kept = nullptr;
    uint256_t l_sum = {};
    bool l_overflow = false;
    for (zyr_list_t *it = l_all; it; it = it->next) {
        auto *o = (zyr_chain_tx_spendable_out_t *)it->data;
        if (zyr_voting_coin_check_spent(net, poll_hash, &o->tx_hash_fast, (int)o->num_idx_out, l_spender))
            continue;
        if (zyr_uint256_add_checked(l_sum, o->value, &l_sum))
            l_overflow = true;
        l_kept = zyr_list_append(l_kept, o);
    }
    auto free_lists = [&] {
        zyr_list_free(l_kept);
        zyr_list_free_full(l_all, free);
    };
    if (l_overflow) {
        free_lists();
        return 30;
    }
    if (is_zero(l_sum)) {
        free_lists();
        return 11;
    }
    tx_owner t;
    uint256_t l_back = l_sum, l_fee_back = {};
    if (l_native_poll) {
        if (compare(l_sum, l_fees.total) <= 0) {
            free_lists();
            return 11;
        }
        l_back = sub(l_sum, l_fees.total);
    } else {
        uint256_t l_fee_total;
        zyr_list_t *l_fee_outs = zyr_ledger_get_list_tx_outs_unspent_by_addr(net->ledger, l_native, l_key.addr,
                                                                            &l_fees.total, &l_fee_total, false, 0,
                                                                            true, false);
        if (!l_fee_outs) {
            free_lists();
            return 10;
        }
        (void)zyr_chain_datum_tx_add_in_item_list(&t.tx, l_fee_outs);
        zyr_list_free_full(l_fee_outs, free);
        l_fee_back = sub(l_fee_total, l_fees.total);
    }
    (void)zyr_chain_datum_tx_add_in_item_list(&t.tx, l_kept);
    free_lists();
    if (option_idx >= l_poll->options.size())
        return 12;
    if (!t.add(zyr_chain_datum_tx_item_vote_create(poll_hash, &option_idx)))
        return 13;
    zyr_list_t *l_conds = zyr_ledger_get_list_tx_cond_outs(net->ledger, ZYR_LEDGER_COND_SUBTYPE_ALL, l_poll->token,
                                                           l_key.addr);
    int l_rc = 0;
    for (zyr_list_t *it = l_conds; it && !l_rc; it = it->next) {
        auto *o = (zyr_chain_tx_spendable_out_t *)it->data;
        if (zyr_voting_coin_check_cond_out(net, poll_hash, &o->tx_hash_fast, (int)o->num_idx_out, l_spender))
            continue;
        if (!t.add(zyr_chain_datum_voting_vote_tx_cond_tsd_create(&o->tx_hash_fast, o->num_idx_out)))
            l_rc = 14;
    }
    zyr_list_free_full(l_conds, free);
    if (l_rc)
        return l_rc;
    if (l_fees.net_used && !s_out(&t.tx, &l_fees.net_addr, l_fees.net_value, l_native))
        return 15;
    if (!is_zero(fee) && zyr_chain_datum_tx_add_fee_item(&t.tx, fee) != 1)
        return 15;
    if (!is_zero(l_back) && !s_out(&t.tx, l_key.addr, l_back, l_poll->token))
        return 16;
    if (!is_zero(l_fee_back) && !s_out(&t.tx, l_key.addr, l_fee_back, l_native))
        return 16;
    if (zyr_chain_datum_tx_add_sign_item(&t.tx, l_key.key) != 1)
        return 17;
    if (cert && zyr_chain_datum_tx_add_sign_item(&t.tx, cert->enc_key) != 1)
        return 17;
    char *l_hash = s_submit(net, t.tx, hash_out_type);
    if (!l_hash)
        return 18;
    *hash_out = l_hash;
    return 0;
}

int zyr_chain_net_vote_cancel(uint256_t fee, zyr_chain_wallet_t *wallet, const zyr_hash_fast_t *poll_hash,
                              zyr_chain_net_t *net, const char *hash_out_type, char **hash_out)
{
    if (!net || !wallet || !hash_out || !poll_hash)
        return 99;
    zyr_voting_poll_ref l_poll = zyr_voting::find(*poll_hash, 0);
    if (!l_poll)
        return 1;
    if (l_poll->snapshot().status != ZYR_VOTING_ACTIVE)
        return 7;
    if (l_poll->expire && l_poll->expire < s_now())
        return 8;
    if (!l_poll->tx())
        return 9;
    wallet_key l_key(wallet, net->id);
    if (!l_key.addr || !l_key.key)
        return 11;
    zyr_sign_t *l_sign = zyr_chain_datum_tx_get_sign(l_poll->tx(), 0);
    zyr_chain_addr_t l_owner = {};
    bool l_filled = l_sign && !zyr_chain_addr_fill_from_sign(&l_owner, l_sign, net->id);
    if (!l_filled || memcmp(&l_owner, l_key.addr, sizeof l_owner)) {
        log_it(ZYR_LOG_ERROR, "Voting %s was not signed by this wallet %s , owner %s", zyr_voting::hex(*poll_hash).c_str(),
               zyr_chain_addr_to_str_static_(l_key.addr).s, l_filled ? zyr_chain_addr_to_str_static_(&l_owner).s : "");
        return 10;
    }
    fees l_fees(net->id, fee);
    uint256_t l_total;
    zyr_list_t *l_outs = s_select(net, net->native_ticker, l_key.addr, l_fees.total, &l_total);
    if (!l_outs)
        return 12;
    tx_owner t;
    uint64_t l_zero = 0;
    bool l_ok = t.add(zyr_chain_datum_tx_item_vote_create(poll_hash, &l_zero));
    int l_rc = !l_ok ? 13 : !t.add(zyr_chain_datum_voting_cancel_tsd_create(poll_hash)) ? 14 : 0;
    if (!l_rc)
        (void)zyr_chain_datum_tx_add_in_item_list(&t.tx, l_outs);
    zyr_list_free_full(l_outs, free);
    if (l_rc)
        return l_rc;
    if (l_fees.net_used && !s_out(&t.tx, &l_fees.net_addr, l_fees.net_value, net->native_ticker))
        return 15;
    if (!is_zero(fee) && zyr_chain_datum_tx_add_fee_item(&t.tx, fee) != 1)
        return 15;
    uint256_t l_change = sub(l_total, l_fees.total);
    if (!is_zero(l_change) && !s_out(&t.tx, l_key.addr, l_change, net->native_ticker))
        return 15;
    if (zyr_chain_datum_tx_add_sign_item(&t.tx, l_key.key) != 1)
        return 14;
    char *l_hash = s_submit(net, t.tx, hash_out_type);
    if (!l_hash)
        return 15;
    *hash_out = l_hash;
    return 0;
}

} // extern "C"
