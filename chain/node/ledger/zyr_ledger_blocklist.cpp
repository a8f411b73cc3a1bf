/*
 * The UTXO blocklist of a token: outputs its owners froze, each with a history of changes
 * stamped with the ledger's blockchain time, so whether an output was blocked at time t has
 * one answer on every node whatever order the changes arrived in. Entries are never removed
 * one by one; they go with the token record.
 *
 * Locks: the record's blocklist lock (add and remove write, clear and queries read), then an
 * entry's history lock; add and remove append their history after releasing the table lock.
 */
#include "chain/node/ledger/zyr_ledger_token_pvt.h"

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"

#include <ctime>
#include <mutex>
#include <new>

// Answers whether a token's output is blocked at a given time by replaying the changes recorded
// for it. Adding creates an entry in the token's table, while removing and clearing leave it there
// and record a change; a change enters the history only when the caller passes both the ledger and
// the hash of the token update. A query finds the entry and walks its history, or uses the entry's
// own two times when the history is empty. Adding and removing use the entry pointer after
// releasing the table lock, so an entry must outlive single changes.
#define LOG_TAG "zyr_ledger_utxo"

using namespace zyr_ledger_detail;

// Joins the 32 raw hash bytes and the 4 index bytes in host order. Both parts have a fixed length,
// so two different outputs cannot share a key. The string is binary and may contain zero bytes, so
// it must not be printed or treated as C text.
std::string zyr_ledger_detail::utxo_key(const zyr_hash_fast_t &a_hash, uint32_t a_idx)
{
    std::string l_key((const char *)a_hash.raw, sizeof a_hash.raw);
    l_key.append((const char *)&a_idx, sizeof a_idx);
    return l_key;
}

namespace {

// Appends at the end, in call order, which is the order the state query replays. The entry's lock
// is released at the end of the try block, before the debug line. A failed allocation returns -1
// and leaves the history as it was.
int s_history_add(zyr_ledger_utxo_block_item_t *a_item, int a_action, uint64_t a_bc_time, uint64_t a_effective,
                  uint64_t a_unblocked, const zyr_hash_fast_t *a_hash)
{
    if (!a_item || !a_hash) {
        log_it(ZYR_LOG_ERROR, "Invalid arguments for s_ledger_utxo_block_history_add");
        return -1;
    }
    try {
        std::unique_lock l_lock(a_item->history_rwlock);
        a_item->history.push_back({a_action, a_bc_time, a_effective, a_unblocked, *a_hash});
    } catch (const std::bad_alloc &) {
        log_it(ZYR_LOG_ERROR, "Memory allocation failed for UTXO block history item");
        return -1;
    }
    log_it(ZYR_LOG_DEBUG, "Added UTXO block history entry: action=%d, bc_time=%llu", a_action,
           (unsigned long long)a_bc_time);
    return 0;
}

// Takes no lock itself: the caller must hold the blocklist lock, shared or exclusive.
zyr_ledger_utxo_block_item_t *s_find(zyr_ledger_token_item_t *a_token, const zyr_hash_fast_t *a_hash, uint32_t a_idx)
{
    auto l_it = a_token->utxo_blocklist.find(utxo_key(*a_hash, a_idx));
    return l_it == a_token->utxo_blocklist.end() ? nullptr : l_it->second;
}

} // namespace

// Looks up and inserts under one exclusive hold, so two threads adding the same output cannot
// create two entries. A history failure afterwards only gives a warning, and the call still
// returns 0 because the entry is in the table.
int zyr_ledger_utxo_block_add(zyr_ledger_token_item_t *token, const zyr_hash_fast_t *tx_hash, uint32_t out_idx,
                              uint64_t becomes_effective, const zyr_hash_fast_t *token_update_hash,
                              zyr_ledger_t *ledger)
{
    if (!token || !tx_hash) {
        log_it(ZYR_LOG_ERROR, "Invalid arguments for zyr_ledger_utxo_block_add");
        return -1;
    }
    if (token->flags & ZYR_CHAIN_DATUM_TOKEN_UTXO_BLOCKING_DISABLED) {
        log_it(ZYR_LOG_WARNING, "UTXO blocking is disabled for token %s", token->ticker);
        return -1;
    }
    if (token->flags & ZYR_CHAIN_DATUM_TOKEN_UTXO_STATIC_BLOCKLIST) {
        log_it(ZYR_LOG_WARNING, "UTXO blocklist is static for token %s, cannot modify", token->ticker);
        return -1;
    }
    zyr_ledger_utxo_block_item_t *l_item;
    try {
        std::unique_lock l_lock(token->utxo_blocklist_rwlock);
        if (s_find(token, tx_hash, out_idx)) {
            l_lock.unlock();
            log_it(ZYR_LOG_DEBUG, "UTXO already blocked");
            return 0;
        }
        auto l_new = std::make_unique<zyr_ledger_utxo_block_item_t>();
        l_new->tx_hash = *tx_hash;
        l_new->out_idx = out_idx;
        // This is the local clock, which differs between nodes; the state query never reads it and
        // compares the effective and unblocking times instead.
        l_new->blocked_time = (uint64_t)zyr_clock_wall_s();
        l_new->becomes_effective = becomes_effective;
        l_new->becomes_unblocked = 0;
        // Room in the list is made first, while l_new still owns the entry. If this or the map
        // insertion throws, neither container refers to the entry and l_new frees it. From the
        // release on nothing can throw, so the map, the list and the counter stay in step.
        token->blocklist_order.reserve(token->blocklist_order.size() + 1);
        token->utxo_blocklist.emplace(utxo_key(*tx_hash, out_idx), l_new.get());
        l_item = l_new.release();
        token->blocklist_order.push_back(l_item); // reserved: cannot throw
        token->utxo_blocklist_count++;
    } catch (const std::bad_alloc &) {
        log_it(ZYR_LOG_ERROR, "Memory allocation failed for UTXO block item");
        return -1;
    }
    log_it(ZYR_LOG_INFO, "Added UTXO to blocklist: token=%s, tx=%s, out_idx=%u, becomes_effective=%llu", token->ticker,
           hash_text(*tx_hash).c_str(), out_idx, (unsigned long long)becomes_effective);
    // Without both the hash and the ledger no history is written, and while the history is empty
    // the query judges the entry by becomes_effective and becomes_unblocked.
    if (token_update_hash && ledger &&
        s_history_add(l_item, ZYR_LEDGER_UTXO_ACTION_ADD, zyr_ledger_get_blockchain_time(ledger), becomes_effective, 0,
                      token_update_hash) != 0)
        log_it(ZYR_LOG_WARNING, "Failed to add UTXO block history entry for token %s", token->ticker);
    return 0;
}

// Keeps the entry and gives it an unblocking time, so its recorded past can still be queried.
// Unlike adding, it does not look at the flag that disables blocking, and an output without an
// entry is an error.
int zyr_ledger_utxo_block_remove(zyr_ledger_token_item_t *token, const zyr_hash_fast_t *tx_hash, uint32_t out_idx,
                                 uint64_t unblock_time, const zyr_hash_fast_t *token_update_hash,
                                 zyr_ledger_t *ledger)
{
    if (!token || !tx_hash) {
        log_it(ZYR_LOG_ERROR, "Invalid arguments for zyr_ledger_utxo_block_remove");
        return -1;
    }
    if (token->flags & ZYR_CHAIN_DATUM_TOKEN_UTXO_STATIC_BLOCKLIST) {
        log_it(ZYR_LOG_WARNING, "UTXO blocklist is static for token %s, cannot modify", token->ticker);
        return -1;
    }
    zyr_ledger_utxo_block_item_t *l_item;
    {
        std::unique_lock l_lock(token->utxo_blocklist_rwlock);
        l_item = s_find(token, tx_hash, out_idx);
        if (!l_item) {
            l_lock.unlock();
            log_it(ZYR_LOG_WARNING, "UTXO not found in blocklist");
            return -1;
        }
        // A second removal overwrites this time, while each recorded removal keeps its own history
        // entry.
        l_item->becomes_unblocked = unblock_time;
    }
    if (unblock_time)
        log_it(ZYR_LOG_INFO, "Scheduled UTXO delayed unblocking: token=%s, tx=%s, out_idx=%u, unblock_time=%llu",
               token->ticker, hash_text(*tx_hash).c_str(), out_idx, (unsigned long long)unblock_time);
    else
        log_it(ZYR_LOG_INFO, "Scheduled UTXO immediate unblocking: token=%s, tx=%s, out_idx=%u", token->ticker,
               hash_text(*tx_hash).c_str(), out_idx);
    // The effective time is passed as 0 because the query reads only becomes_unblocked for a
    // removal.
    if (token_update_hash && ledger &&
        s_history_add(l_item, ZYR_LEDGER_UTXO_ACTION_REMOVE, zyr_ledger_get_blockchain_time(ledger), 0, unblock_time,
                      token_update_hash) != 0)
        log_it(ZYR_LOG_WARNING, "Failed to add UTXO unblock history entry for token %s", token->ticker);
    return 0;
}

// Works through the histories alone and leaves the entries' own times as they are. Without the
// ledger or the hash it marks nothing and still returns 0. An entry whose history cannot grow is
// skipped with a warning, and the final log line tells how many were marked.
int zyr_ledger_utxo_block_clear(zyr_ledger_token_item_t *token, const zyr_hash_fast_t *token_update_hash,
                                zyr_ledger_t *ledger)
{
    if (!token) {
        log_it(ZYR_LOG_ERROR, "Invalid arguments for zyr_ledger_utxo_block_clear");
        return -1;
    }
    if (token->flags & ZYR_CHAIN_DATUM_TOKEN_UTXO_STATIC_BLOCKLIST) {
        log_it(ZYR_LOG_WARNING, "UTXO blocklist is static for token %s, cannot clear", token->ticker);
        return -1;
    }
    size_t l_marked = 0;
    {
        // A shared hold is enough: the table and the list are only read, and s_history_add takes
        // each entry's own lock for the write.
        std::shared_lock l_lock(token->utxo_blocklist_rwlock);
        if (ledger && token_update_hash) {
            // Read once, so the entries marked by this call carry the same stamp.
            uint64_t l_now = zyr_ledger_get_blockchain_time(ledger);
            for (zyr_ledger_utxo_block_item_t *l_item : token->blocklist_order) {
                if (s_history_add(l_item, ZYR_LEDGER_UTXO_ACTION_CLEAR, l_now, 0, 0, token_update_hash) == 0)
                    l_marked++;
                else
                    log_it(ZYR_LOG_WARNING, "Failed to add CLEAR history entry for UTXO in token %s", token->ticker);
            }
        }
    }
    log_it(ZYR_LOG_INFO, "Added CLEAR action to UTXO blocklist history for token %s (%zu items marked)", token->ticker,
           l_marked);
    return 0;
}

// Starts from not blocked and lets the changes stamped at or before the given time alter that.
// Take an ADD stamped 90 and effective from 100, then a REMOVE stamped 150 with unblocking time
// 200. At 95 the answer is false, at 120 true because the removal is not reached, at 180 true
// because 180 < 200, and at 200 false.
bool zyr_ledger_utxo_block_get_state_at_time(zyr_ledger_token_item_t *token, const zyr_hash_fast_t *tx_hash,
                                             uint32_t out_idx, uint64_t time)
{
    // The flag that disables blocking overrides existing entries. The static flag is not
    // consulted: it stops changes to the list, while the entries go on blocking.
    if (!token || !tx_hash || (token->flags & ZYR_CHAIN_DATUM_TOKEN_UTXO_BLOCKING_DISABLED))
        return false;
    // Taken before the history lock, in the same order as clearing does, and held until the answer
    // is ready.
    std::shared_lock l_lock(token->utxo_blocklist_rwlock);
    zyr_ledger_utxo_block_item_t *l_item = s_find(token, tx_hash, out_idx);
    if (!l_item)
        return false;
    std::shared_lock l_history(l_item->history_rwlock);
    // The block includes its first second and excludes its last: with 100 and 200, time 100 is
    // blocked and time 200 is not. Here a becomes_unblocked of 0 means that no end is set.
    if (l_item->history.empty())
        return time >= l_item->becomes_effective && (!l_item->becomes_unblocked || time < l_item->becomes_unblocked);
    bool l_blocked = false;
    for (const zyr_ledger_utxo_block_history_item_t &h : l_item->history) {
        // The first change stamped after the asked time ends the walk; it and the entries behind
        // it are not considered.
        if (h.bc_time > time)
            break;
        switch (h.action) {
        // A block already in force is not suspended by an ADD whose effective time still lies
        // ahead.
        case ZYR_LEDGER_UTXO_ACTION_ADD: l_blocked = l_blocked || time >= h.becomes_effective; break;
        // A removal can end a block but never start one. With an unblocking time of 0 the unsigned
        // comparison is false for any time, so the block ends from the removal's stamp on.
        case ZYR_LEDGER_UTXO_ACTION_REMOVE: l_blocked = l_blocked && time < h.becomes_unblocked; break;
        // Has no time of its own to compare; it takes effect from its stamp.
        case ZYR_LEDGER_UTXO_ACTION_CLEAR: l_blocked = false; break;
        // The state found so far is kept.
        default: log_it(ZYR_LOG_WARNING, "Unknown UTXO block history action: %d", h.action); break;
        }
    }
    return l_blocked;
}

// Asks for the chain's reported time rather than the local clock, so nodes with the same chain
// time and the same history agree. A NULL argument answers false, which a caller cannot tell from
// an output that is not blocked.
bool zyr_ledger_utxo_is_blocked(zyr_ledger_token_item_t *token, const zyr_hash_fast_t *tx_hash, uint32_t out_idx,
                                zyr_ledger_t *ledger)
{
    if (!token || !tx_hash || !ledger)
        return false;
    return zyr_ledger_utxo_block_get_state_at_time(token, tx_hash, out_idx, zyr_ledger_get_blockchain_time(ledger));
}

// Resolves the ticker first; an unknown token answers false. Testing the disabled flag here spares
// reading the chain time for a token that blocks nothing.
bool zyr_ledger_utxo_is_blocked_by_ticker(zyr_ledger_t *ledger, const char *ticker, const zyr_hash_fast_t *tx_hash,
                                          uint32_t out_idx)
{
    if (!ledger || !ticker || !tx_hash)
        return false;
    zyr_ledger_token_item_t *l_token = zyr_ledger_pvt_find_token(ledger, ticker);
    if (!l_token || (l_token->flags & ZYR_CHAIN_DATUM_TOKEN_UTXO_BLOCKING_DISABLED))
        return false;
    return zyr_ledger_utxo_is_blocked(l_token, tx_hash, out_idx, ledger);
}
