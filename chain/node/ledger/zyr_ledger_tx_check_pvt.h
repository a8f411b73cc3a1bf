/*
 * Internal state of one transaction check and the steps its source files share. C++ only,
 * node-side. One check owns its state; nothing here is shared between threads.
 */
#pragma once

#include "chain/node/ledger/zyr_ledger_service_tags.h"
#include "chain/node/ledger/zyr_ledger_token_pvt.h"
#include "chain/node/ledger/zyr_ledger_tx_check.h"

#include "sdk/crypto/zyr_pkey.h"

#include <string>
#include <utility>
#include <vector>

namespace zyr_ledger_detail {

// Sums per ticker in insertion order.
struct ticker_sums {
    std::vector<std::pair<std::string, uint256_t>> rows;
    const uint256_t *find(const std::string &a_ticker) const
    {
        for (auto &r : rows)
            if (r.first == a_ticker)
                return &r.second;
        return nullptr;
    }
    bool has(const std::string &a_ticker) const { return find(a_ticker) != nullptr; }
};

struct tx_check_state {
    zyr_ledger_t *ledger = nullptr;
    zyr_chain_datum_tx_t *tx = nullptr;
    const zyr_hash_fast_t *tx_hash = nullptr;
    bool from_threshold = false, removing = false, for_apply = false;
    bool arbitrage = false;
    // Only the tickers the outputs get are asked (zyr_node::tx_out_tickers): no verificator is
    // called and the walk ends after the outputs, each output's ticker kept in out_tickers.
    bool tickers_only = false;
    std::vector<std::string> out_tickers;

    ticker_sums in_sums, out_sums;
    std::vector<zyr_ledger_bound_input_t *> bound; // owned until handed back
    std::vector<uint8_t *> outs;

    bool signer_hash_known = false;
    zyr_hash_fast_t signer_hash = {};
    zyr_pkey_t *signer_pkey = nullptr; // owned

    std::string candidate;   // main-ticker candidate, empty when none
    std::string main_ticker; // empty when none
    uint256_t fee_collected = {}, fee_paid = {}, tax_paid = {};
    bool fee_required = false, tax_owed = false, cross_net_seen = false, fee_collection = false;
    uint256_t tax_rate = {};
    zyr_chain_addr_t sovereign_addr = {};
    int last_verificator = -1;

    tx_check_state() = default;
    tx_check_state(const tx_check_state &) = delete;
    tx_check_state &operator=(const tx_check_state &) = delete;
    ~tx_check_state()
    {
        for (zyr_ledger_bound_input_t *b : bound)
            free(b);
        free(signer_pkey);
    }
};

// Counts a value under a ticker: 0, 6 memory, 7 overflow.
int tx_check_sum_add(ticker_sums &a_sums, const std::string &a_ticker, uint256_t a_value);
// A new zeroed bound record appended to the state, or NULL (critical line logged).
zyr_ledger_bound_input_t *tx_check_bound_new(tx_check_state &a_st, uint8_t a_type);
// The first signer's key hash (computed once); false when the transaction has no usable
// first signature.
bool tx_check_signer_hash(tx_check_state &a_st);
// Ticker text of a 10-byte field (up to its first zero).
std::string ticker_of(const char *a_field);

// Input rules of in_ems and in_reward items (a_twice: another item of the kind names the
// same emission or block): 0 or the code.
int tx_check_in_ems(tx_check_state &a_st, const zyr_chain_tx_in_ems_t *a_in, bool a_twice);
int tx_check_in_reward(tx_check_state &a_st, const zyr_chain_tx_in_reward_t *a_in, bool a_twice);

} // namespace zyr_ledger_detail

/* The built-in tags registered once (zyr_ledger_init calls it; lookups do too). */
void zyr_ledger_pvt_service_tags_init(void);
/* The built-in check of uid 9, 8 or 160 (NULL for another uid). */
zyr_ledger_tag_check_callback_t zyr_ledger_pvt_builtin_tag_check(uint64_t uid);
zyr_ledger_voting_verify_callback_t zyr_ledger_pvt_voting_verify_callback(void);
zyr_ledger_voting_delete_callback_t zyr_ledger_pvt_voting_delete_callback(void);
/* Tests: forgets the voting callbacks, as before any service registered them. */
void zyr_ledger_pvt_test_voting_forget(void);

/* The verificator of a subtype (copied out under the table's read lock); false when none. */
struct zyr_ledger_verificator {
    zyr_chain_tx_out_cond_subtype_t subtype;
    zyr_ledger_cond_check_callback_t callback;
    zyr_ledger_cond_added_callback_t callback_added;
    zyr_ledger_cond_deleted_callback_t callback_deleted;
};
bool zyr_ledger_pvt_verificator_find(int subtype, zyr_ledger_verificator *out);
