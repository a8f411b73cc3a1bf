/*
 * Balances per address and token: one record per "<address> <ticker>" key, changed through
 * one update, mirrored into the local cache when it is enabled and announced to the node's
 * notification channel when the address belongs to a local wallet.
 *
 * Sums never wrap: a credit stops at 2^256 - 1 and a debit at 0, with an error line naming
 * the balance (a chain-time rollback after a credited time-locked output was spent would
 * otherwise take a balance to about 2^256). The balance lock is held only around the table.
 */
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/ledger/zyr_ledger_token_pvt.h"

#include "chain/wallet/zyr_chain_wallet.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/json/zyr_json.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"

#include <chrono>
#include <new>

// Turns credits and debits into changes of a per-ledger table and answers balance and ticker
// queries from it. A change builds the text key, alters or creates the record under the exclusive
// lock, copies the new balance out, and only then hands it to the cache signer and, outside load
// mode, to the notification channel. Records are reached by key through a map and in creation
// order through a list; both hold the same pointer, so they must be changed together. Queries take
// the lock shared and return copies.
#define LOG_TAG "zyr_ledger"

namespace {

using zyr_ledger_detail::balance_item;

// The key is split again at its last space by s_wallet_info_json_collect to recover the address,
// so a ticker must not contain a space.
std::string s_balance_key(const zyr_chain_addr_t *a_addr, const char *a_ticker)
{
    return std::string(zyr_chain_addr_to_str_static_(a_addr).s) + " " + a_ticker;
}

// The high halves decide; the low halves count only when the high ones are equal.
bool s_balance_less(const uint256_t &a, const uint256_t &b)
{
    return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}

// Subtracts half by half; when the low half wraps, the comparison yields 1, which is borrowed from
// the high half. With a = {hi 1, lo 0} and b = {hi 0, lo 1} the low half becomes all ones and the
// high half 1 - 0 - 1 = 0. The result wraps when b is larger, so the caller checks s_balance_less
// first.
uint256_t s_balance_sub(const uint256_t &a, const uint256_t &b)
{
    uint256_t r;
    r.lo = a.lo - b.lo;
    r.hi = a.hi - b.hi - (a.lo < b.lo);
    return r;
}

// The announcement of a balance change, or NULL when the address belongs to no local wallet.
zyr_json_t *s_wallet_info_json_collect(const balance_item *a_item)
{
    size_t l_space = a_item->key.rfind(' ');
    if (l_space == std::string::npos)
        return nullptr;
    // The parsed address serves only the name lookup and is freed before the result is tested, so
    // the exit for an address without a wallet name leaks nothing. A text that does not parse
    // takes the same exit.
    zyr_chain_addr_t *l_addr = zyr_chain_addr_from_str(a_item->key.substr(0, l_space).c_str());
    const char *l_name = l_addr ? zyr_chain_wallet_addr_cache_get_name(l_addr) : nullptr;
    free(l_addr);
    if (!l_name)
        return nullptr;
    zyr_json_t *l_json = zyr_json_object_new();
    zyr_json_t *l_wallet = zyr_json_object_new();
    zyr_json_t *l_info = zyr_chain_wallet_info_to_json(l_name, zyr_chain_wallet_get_path(nullptr));
    // The three objects are checked together, so when one is missing the others are still
    // released.
    if (!l_json || !l_wallet || !l_info) {
        zyr_json_object_free(l_json);
        zyr_json_object_free(l_wallet);
        zyr_json_object_free(l_info);
        zyr_log_alloc_error();
        return nullptr;
    }
    // The result has the shape class: "WalletInfo", wallet: { wallet name: info }. The inner
    // object is filled before it is added to the outer one, because adding moves it.
    zyr_json_object_add_string(l_json, "class", "WalletInfo");
    zyr_json_object_add_object(l_wallet, l_name, l_info);
    zyr_json_object_add_object(l_json, "wallet", l_wallet);
    // Adding moves the value into its parent; the handles themselves are still ours.
    zyr_json_object_free(l_info);
    zyr_json_object_free(l_wallet);
    return l_json;
}

// Works on a key and balance the caller copied, after the balance lock is released. The cache
// comes first: when it is enabled but the record cannot be posted, the function returns without
// announcing the change.
void s_balance_cache_update(zyr_ledger_t *a_ledger, const std::string &a_key, const uint256_t &a_balance)
{
    if (a_ledger->priv->cache_enabled) {
        const char *l_net = a_ledger->net->name;
        // Stays -1 until the record is posted, so a missing network name, a missing database and a
        // failed allocation share one exit below.
        int l_rc = -1;
        if (l_net && *l_net && zyr_global_db_instance_get_default()) {
            // Signed and stored by the cache signer with the transactions' records: one
            // signature for each balance in a batch, however often the batch changed it.
            try {
                // A record the signer has stored before: its buffers are reused.
                zyr_ledger_detail::cache_record r = zyr_ledger_pvt_cache_record_take();
                r.group.assign("local.ledger-cache.").append(l_net).append(".balances");
                r.key.assign(a_key);
                // The stored value is the number's raw memory, so the layout of uint256_t is part
                // of the cache format.
                r.value.assign((const uint8_t *)&a_balance, (const uint8_t *)&a_balance + sizeof a_balance);
                r.stamp = (uint64_t)zyr_clock_wall_ns();
                r.sign_required = true;
                zyr_ledger_pvt_cache_sign_post(&r, 1);
                l_rc = 0;
            } catch (const std::bad_alloc &) {
                zyr_log_alloc_error();
            }
        }
        if (l_rc != 0) {
            if (zyr_ledger_pvt_debug_more())
                log_it(ZYR_LOG_WARNING, "Ledger cache mismatch");
            return;
        }
    }
    // In load mode the change has reached the cache but is not announced.
    if (zyr_chain_net_get_load_mode(a_ledger->net))
        return;
    // The collector reads only the key, to get the address, so the ticker stays blank. The
    // announcement carries the wallet's info, not the balance in this copy.
    balance_item l_copy{a_key, {}, a_balance};
    zyr_json_t *l_json = s_wallet_info_json_collect(&l_copy);
    if (!l_json)
        return;
    char *l_text = zyr_json_to_string(l_json);
    if (l_text)
        zyr_notify_server_send_mt(l_text);
    free(l_text);
    zyr_json_object_free(l_json);
}

} // namespace

// Finds the record by key and changes it in place. A sum or difference that was stopped at its
// limit still counts as success: it is cached and the call returns 0. The negative results leave
// the table as it was, and nothing is cached or announced.
int zyr_ledger_pvt_balance_update_for_addr(zyr_ledger_t *ledger, const zyr_chain_addr_t *addr, const char *ticker,
                                           uint256_t value, bool undo)
{
    zyr_return_val_if_fail(ledger && addr && ticker, -3);
    zyr_ledger_private_t *l_priv = ledger->priv;
    std::string l_key;
    try {
        l_key = s_balance_key(addr, ticker);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -1;
    }
    if (zyr_ledger_pvt_debug_more() && g_zyr_log_level <= ZYR_LOG_DEBUG)
        log_it(ZYR_LOG_DEBUG, "%s %s to addr: %s", undo ? "UNDO" : "GOT", zyr_uint256_to_char(value, nullptr),
               l_key.c_str());
    uint256_t l_balance;
    {
        std::unique_lock l_lock(l_priv->balances_rwlock);
        auto l_it = l_priv->balance_accounts.find(l_key);
        if (l_it != l_priv->balance_accounts.end()) {
            uint256_t &b = l_it->second->balance;
            if (undo) {
                // This test must come before the subtraction, which would wrap. Taking 8 from a
                // balance of 5 leaves 0 here, while taking 5 from 8 goes through s_balance_sub and
                // leaves 3.
                if (s_balance_less(b, value)) {
                    // The text form lives in one per-thread buffer: copy the first.
                    std::string l_had = zyr_uint256_to_char(b, nullptr);
                    log_it(ZYR_LOG_ERROR, "Balance %s is %s, less than the %s taken from it; it stops at 0",
                           l_key.c_str(), l_had.c_str(), zyr_uint256_to_char(value, nullptr));
                    b = uint256_0;
                } else {
                    b = s_balance_sub(b, value);
                }
            } else if (zyr_uint256_add_checked(b, value, &b) != 0) {
                // The checked addition writes into the record itself, so whatever it left there on
                // overflow is replaced by the maximum.
                log_it(ZYR_LOG_ERROR, "Balance %s would exceed 2^256 - 1; it stops at the maximum", l_key.c_str());
                b = uint256_max;
            }
            // Copied while the lock is held, because another thread may change the record as soon
            // as it is released.
            l_balance = b;
        } else if (undo) {
            // Only a credit may create a record; a debit without one ends here.
            log_it(ZYR_LOG_ERROR, "Trying to substract value from nonexistent balance %s", l_key.c_str());
            return -2;
        } else {
            balance_item *l_item = nullptr;
            try {
                // The pointer is declared outside the try so that the handler can delete the item.
                // If this allocation itself fails it is still NULL, and deleting NULL does
                // nothing.
                l_item = new balance_item{l_key, {}, value};
                // The empty braces zeroed the field and the copy stops one byte short of its size,
                // so the text stays terminated.
                strncpy(l_item->ticker, ticker, sizeof l_item->ticker - 1);
                l_priv->balance_order.push_back(l_item);
                try {
                    // The list already holds the item at this point. If the map cannot take it,
                    // the list must drop it before the outer handler deletes it, or a later ticker
                    // listing would follow a dangling pointer.
                    l_priv->balance_accounts.emplace(l_key, l_item);
                } catch (...) {
                    l_priv->balance_order.pop_back();
                    throw;
                }
            } catch (const std::bad_alloc &) {
                delete l_item;
                zyr_log_alloc_error();
                return -1;
            }
            if (zyr_ledger_pvt_debug_more())
                log_it(ZYR_LOG_DEBUG, "Create new balance item: %s %s", zyr_chain_addr_to_str_static_(addr).s, ticker);
            l_balance = value;
        }
    }
    s_balance_cache_update(ledger, l_key, l_balance);
    return 0;
}

// A missing record and a balance of zero give the same answer; only the extra debug lines tell
// them apart.
uint256_t zyr_ledger_calc_balance(zyr_ledger_t *ledger, const zyr_chain_addr_t *addr, const char *ticker)
{
    zyr_return_val_if_fail(ledger && addr && ticker, uint256_0);
    std::string l_key = s_balance_key(addr, ticker);
    const balance_item *l_item = nullptr;
    uint256_t l_balance = uint256_0;
    {
        std::shared_lock l_lock(ledger->priv->balances_rwlock);
        auto l_it = ledger->priv->balance_accounts.find(l_key);
        if (l_it != ledger->priv->balance_accounts.end()) {
            l_item = l_it->second;
            l_balance = l_item->balance;
        }
    }
    // The pointer is used here only as a sign that a record was found; its contents are not read
    // again without the lock.
    if (l_item) {
        if (zyr_ledger_pvt_debug_more())
            log_it(ZYR_LOG_INFO, "Found address in cache with balance %s", zyr_uint256_to_char(l_balance, nullptr));
    } else if (zyr_ledger_pvt_debug_more()) {
        log_it(ZYR_LOG_WARNING, "Balance item %s not found", l_key.c_str());
    }
    return l_balance;
}

// Gathers the names in a vector first, so the balance lock is not held while the caller's array is
// built. On a NULL ledger or a failed allocation both outputs stay untouched, so a caller must
// preset them to recognise that case.
void zyr_ledger_addr_get_token_ticker_all(zyr_ledger_t *ledger, const zyr_chain_addr_t *addr, char ***tickers_out,
                                          size_t *count_out)
{
    if (!ledger) {
        zyr_log_sanity();
        return;
    }
    std::vector<std::string> l_tickers;
    try {
        if (addr) {
            // The trailing space makes the prefix end where the address ends, so an address text
            // that merely begins a longer one does not match. Tickers come in the order their
            // records were created, and a record whose balance fell to zero is still listed.
            std::string l_prefix = std::string(zyr_chain_addr_to_str_static_(addr).s) + " ";
            std::shared_lock l_lock(ledger->priv->balances_rwlock);
            for (const balance_item *l_item : ledger->priv->balance_order)
                if (!l_item->key.compare(0, l_prefix.size(), l_prefix))
                    l_tickers.emplace_back(l_item->ticker);
        } else {
            l_tickers = zyr_ledger_pvt_token_tickers(ledger);
        }
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return;
    }
    if (tickers_out) {
        char **l_array = nullptr;
        if (!l_tickers.empty()) {
            l_array = (char **)calloc(l_tickers.size(), sizeof(char *));
            // If copying the name at index 2 fails, entries 0 and 1 and the array are freed, and
            // the NULL l_array ends the loop and leads to the failure exit below.
            for (size_t i = 0; l_array && i < l_tickers.size(); i++)
                if (!(l_array[i] = strdup(l_tickers[i].c_str()))) {
                    for (size_t j = 0; j < i; j++)
                        free(l_array[j]);
                    free(l_array);
                    l_array = nullptr;
                }
            if (!l_array) {
                zyr_log_alloc_error();
                return;
            }
        }
        *tickers_out = l_array;
    }
    if (count_out)
        *count_out = l_tickers.size();
}
