/*
 * Service tags: the module-wide table of registered tags (built-ins first), the deduction of
 * a transaction's tag and action, the action texts, and the voting service's callbacks.
 */
#include "chain/node/ledger/zyr_ledger_service_tags.h"

#include "chain/node/ledger/zyr_ledger_token_pvt.h"
#include "chain/node/ledger/zyr_ledger_tx_check_pvt.h"

#include "sdk/core/zyr_log.h"

#include <mutex>
#include <new>
#include <shared_mutex>
#include <vector>

// Classifies a transaction by running registered check callbacks over its grouped items and
// reporting the tag and action of a match. Registration and classification both make sure the
// built-in checks are in the table first, then lock it, exclusively to register and shared to
// classify. The table serves every ledger of the process, and its records are never removed, so a
// tag name handed out stays valid after the lock is gone. The voting callbacks are a separate pair
// under their own mutex and take no part in classification.
#define LOG_TAG "zyr_ledger"

using namespace zyr_ledger_detail;

namespace {

// Held by pointer in the table, so growth of the vector does not move tag_name. A null tag_check
// is allowed: the record keeps its place but matches nothing.
struct service_item {
    uint64_t uid;
    char tag_name[32];
    zyr_ledger_tag_check_callback_t tag_check;
};

std::shared_mutex s_services_rwlock;
std::vector<std::unique_ptr<service_item>> s_services; // registration order

std::mutex s_voting_lock;
zyr_ledger_voting_verify_callback_t s_voting_verify = nullptr;
zyr_ledger_voting_delete_callback_t s_voting_delete = nullptr;

bool s_list_empty(const zyr_list_t *a_list) { return !a_list; }

// The order of the tests decides the action. Spending a fee output wins over everything else, then
// an emission input rules the tag out, then an output to another network makes it a cross-chain
// transfer, and only what is left can be a regular one.
bool s_tag_check_transfer(zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *a_tx, zyr_chain_datum_tx_item_groups_t *a_g,
                          int *a_action)
{
    for (zyr_list_t *it = a_g->items_in_cond; it; it = it->next) {
        auto *l_in = (const zyr_chain_tx_in_cond_t *)it->data;
        zyr_chain_datum_tx_t *l_prev = zyr_ledger_tx_find_datum_by_hash(a_ledger, &l_in->prev_hash, nullptr, false);
        // An input whose previous transaction is not found is passed over, so the result depends
        // on what the ledger holds at the time of the call.
        if (!l_prev)
            continue;
        auto *l_out = (const uint8_t *)zyr_chain_datum_tx_item_get_nth(l_prev, ZYR_CHAIN_TX_ITEM_TYPE_OUT_ALL,
                                                                       (int)l_in->prev_idx);
        if (!l_out || l_in->prev_idx > INT32_MAX) {
            log_it(ZYR_LOG_WARNING, "IN_COND references missing OUT idx %u in tx %s", l_in->prev_idx,
                   zyr_ledger_detail::hash_text(l_in->prev_hash).c_str());
            continue;
        }
        if (*l_out == ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND &&
            ((const zyr_chain_tx_out_cond_t *)l_out)->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE) {
            *a_action = ZYR_LEDGER_TX_ACTION_COMISSION;
            return true;
        }
    }
    if (!s_list_empty(a_g->items_in_ems))
        return false;
    // Without a ledger or network the own id is 0, so a non-blank address with any other id counts
    // as foreign.
    uint64_t l_net_id = a_ledger && a_ledger->net ? a_ledger->net->id : 0;
    for (zyr_list_t *it = a_g->items_out_all; it; it = it->next) {
        const uint8_t *l_item = (const uint8_t *)it->data;
        const zyr_chain_addr_t *l_addr = nullptr;
        if (*l_item == ZYR_CHAIN_TX_ITEM_TYPE_OUT)
            l_addr = &((const zyr_chain_tx_out_t *)l_item)->addr;
        else if (*l_item == ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT)
            l_addr = &((const zyr_chain_tx_out_ext_t *)l_item)->addr;
        else if (*l_item == ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD)
            l_addr = &((const zyr_chain_tx_out_std_t *)l_item)->addr;
        // Other output types leave l_addr null and are passed over, as are blank addresses, which
        // would otherwise look foreign by their network id.
        if (l_addr && !zyr_chain_addr_is_blank(l_addr) && l_addr->net_id != l_net_id) {
            *a_action = ZYR_LEDGER_TX_ACTION_CROSSCHAIN;
            return true;
        }
    }
    if (!s_list_empty(a_g->items_in_cond) || !s_list_empty(a_g->items_in_ems))
        return false;
    // Items that belong to another service's kind of transaction rule out a regular transfer. One
    // TSD item may still pass, if it is the batching one tested next; two fail here even when one
    // of them is that.
    if (!s_list_empty(a_g->items_in_reward) || !s_list_empty(a_g->items_out_cond_srv_pay) ||
        !s_list_empty(a_g->items_out_cond_srv_xchange) || !s_list_empty(a_g->items_out_cond_srv_stake_pos_delegate) ||
        !s_list_empty(a_g->items_out_cond_srv_stake_lock) || !s_list_empty(a_g->items_vote) ||
        !s_list_empty(a_g->items_voting) || zyr_list_length(a_g->items_tsd) > 1)
        return false;
    if (zyr_list_length(a_g->items_tsd) == 1 && !zyr_chain_datum_tx_item_get_tsd_by_type(a_tx, ZYR_LEDGER_TX_TSD_BATCHING))
        return false;
    *a_action = ZYR_LEDGER_TX_ACTION_REGULAR;
    return true;
}

bool s_tag_check_block_reward(zyr_ledger_t *, zyr_chain_datum_tx_t *, zyr_chain_datum_tx_item_groups_t *a_g,
                              int *a_action)
{
    if (s_list_empty(a_g->items_in_reward))
        return false;
    *a_action = ZYR_LEDGER_TX_ACTION_REGULAR;
    return true;
}

bool s_tag_check_event(zyr_ledger_t *, zyr_chain_datum_tx_t *, zyr_chain_datum_tx_item_groups_t *a_g, int *a_action)
{
    if (s_list_empty(a_g->items_event))
        return false;
    *a_action = ZYR_LEDGER_TX_ACTION_EVENT;
    return true;
}

// The caller holds s_services_rwlock exclusively. Gives 0 for a new record, 1 when an existing one
// took the new callback, -1 when memory runs out.
int s_service_add_locked(uint64_t a_uid, const char *a_name, zyr_ledger_tag_check_callback_t a_check)
{
    for (auto &s : s_services)
        if ((uint32_t)s->uid == (uint32_t)a_uid) {
            s->tag_check = a_check;
            return 1;
        }
    auto l_item = std::unique_ptr<service_item>(new (std::nothrow) service_item{});
    if (!l_item) {
        log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
        return -1;
    }
    l_item->uid = a_uid;
    // Names are cut to 31 characters and ended; a null name is stored as an empty one.
    snprintf(l_item->tag_name, sizeof l_item->tag_name, "%s", a_name ? a_name : "");
    l_item->tag_check = a_check;
    try {
        s_services.push_back(std::move(l_item));
    } catch (const std::bad_alloc &) {
        log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
        return -1;
    }
    log_it(ZYR_LOG_NOTICE, "Successfully registered service tag %s with uid %02llX", a_name ? a_name : "",
           (unsigned long long)a_uid);
    return 0;
}

// The built-in tags go first, once, whichever call reaches the table first.
void s_builtin_tags_once()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        std::unique_lock l_lock(s_services_rwlock);
        s_service_add_locked(ZYR_LEDGER_SRV_UID_TRANSFER, "transfer", s_tag_check_transfer);
        s_service_add_locked(ZYR_LEDGER_SRV_UID_BLOCK_REWARD, "block_reward", s_tag_check_block_reward);
        s_service_add_locked(ZYR_LEDGER_SRV_UID_EVENT, "event", s_tag_check_event);
    });
}

} // namespace

void zyr_ledger_pvt_service_tags_init(void)
{
    s_builtin_tags_once();
}

// Answers from the code, not the table, so it gives the built-in check even after a registration
// has replaced that callback.
zyr_ledger_tag_check_callback_t zyr_ledger_pvt_builtin_tag_check(uint64_t uid)
{
    switch (uid) {
    case ZYR_LEDGER_SRV_UID_TRANSFER: return s_tag_check_transfer;
    case ZYR_LEDGER_SRV_UID_BLOCK_REWARD: return s_tag_check_block_reward;
    case ZYR_LEDGER_SRV_UID_EVENT: return s_tag_check_event;
    default: return nullptr;
    }
}

int zyr_ledger_service_add(uint64_t uid, const char *tag_name, zyr_ledger_tag_check_callback_t tag_check)
{
    // Must come before the lock below, because the first call takes the same lock exclusively.
    s_builtin_tags_once();
    std::unique_lock l_lock(s_services_rwlock);
    return s_service_add_locked(uid, tag_name, tag_check);
}

// Returns whether a service matched; without a match the out parameters are left untouched. Each
// of them may be null.
bool zyr_ledger_deduct_tx_tag(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, const char **tag_name_out,
                              uint64_t *tag_out, int *action_out)
{
    if (!tx)
        return false;
    s_builtin_tags_once();
    zyr_chain_datum_tx_item_groups_t l_groups = {};
    if (!zyr_chain_datum_tx_group_items(tx, &l_groups))
        return false;
    int l_matches = 0;
    {
        // The callbacks run under this shared lock, so a tag_check must not register a service.
        std::shared_lock l_lock(s_services_rwlock);
        for (auto &s : s_services) {
            if (!s->tag_check)
                continue;
            // Reset for each service, so a check that matches without setting an action reports
            // unknown, not its predecessor's action.
            int l_action = ZYR_LEDGER_TX_ACTION_UNKNOWN;
            if (!s->tag_check(ledger, tx, &l_groups, &l_action))
                continue;
            // Each match overwrites the one before, so the latest registered wins. With an event
            // item and a spent fee output, transfer matches first, then event: the count is 2 and,
            // if no later service matches, the caller gets event.
            if (tag_name_out)
                *tag_name_out = s->tag_name;
            if (tag_out)
                *tag_out = s->uid;
            if (action_out)
                *action_out = l_action;
            l_matches++;
        }
    }
    if (l_matches > 1) {
        zyr_hash_fast_t l_hash = {};
        zyr_chain_datum_tx_get_hash(tx, &l_hash);
        log_it(ZYR_LOG_WARNING, "Transaction %s identyfied by multiple services (%d):", zyr_ledger_detail::hash_text(l_hash).c_str(),
               l_matches);
        // The first pass kept only a count, so the checks run again to name each match in the log.
        std::shared_lock l_lock(s_services_rwlock);
        for (auto &s : s_services) {
            int l_action = ZYR_LEDGER_TX_ACTION_UNKNOWN;
            if (s->tag_check && s->tag_check(ledger, tx, &l_groups, &l_action))
                log_it(ZYR_LOG_WARNING, "%s %s", s->tag_name, zyr_ledger_tx_action_str(l_action));
        }
    }
    zyr_chain_datum_tx_group_items_free(&l_groups);
    return l_matches > 0;
}

const char *zyr_ledger_tx_action_str(int action)
{
    switch (action) {
    case ZYR_LEDGER_TX_ACTION_UNKNOWN: return "unknown";
    case ZYR_LEDGER_TX_ACTION_REGULAR: return "regular";
    case ZYR_LEDGER_TX_ACTION_COMISSION: return "comission";
    case ZYR_LEDGER_TX_ACTION_CROSSCHAIN: return "crosschain";
    case ZYR_LEDGER_TX_ACTION_REWARD: return "reward";
    case ZYR_LEDGER_TX_ACTION_OPEN: return "open";
    case ZYR_LEDGER_TX_ACTION_USE: return "use";
    case ZYR_LEDGER_TX_ACTION_EXTEND: return "extend";
    case ZYR_LEDGER_TX_ACTION_CHANGE: return "change";
    case ZYR_LEDGER_TX_ACTION_CLOSE: return "close";
    case ZYR_LEDGER_TX_ACTION_VOTING: return "voting";
    case ZYR_LEDGER_TX_ACTION_VOTE: return "vote";
    case ZYR_LEDGER_TX_ACTION_HOLD: return "hold";
    case ZYR_LEDGER_TX_ACTION_TAKE: return "take";
    case ZYR_LEDGER_TX_ACTION_REFILL: return "refill";
    case ZYR_LEDGER_TX_ACTION_EVENT: return "event";
    default: return "WTFSUBTAG";
    }
}

// Replaces both callbacks together. Gives -1 without verify, leaving the old pair; 0 when both
// were set before; else 1. After a registration with a null del, the next one therefore gives 1
// again.
int zyr_chain_ledger_voting_verificator_add(zyr_ledger_voting_verify_callback_t verify,
                                            zyr_ledger_voting_delete_callback_t del)
{
    if (!verify)
        return -1;
    std::lock_guard l_lock(s_voting_lock);
    bool l_both = s_voting_verify && s_voting_delete;
    s_voting_verify = verify;
    s_voting_delete = del;
    return l_both ? 0 : 1;
}

void zyr_ledger_pvt_test_voting_forget(void)
{
    std::lock_guard l_lock(s_voting_lock);
    s_voting_verify = nullptr;
    s_voting_delete = nullptr;
}

// Copies the pointer under the lock and returns it, so the callback itself runs without
// s_voting_lock. Null means none is registered.
zyr_ledger_voting_verify_callback_t zyr_ledger_pvt_voting_verify_callback(void)
{
    std::lock_guard l_lock(s_voting_lock);
    return s_voting_verify;
}

zyr_ledger_voting_delete_callback_t zyr_ledger_pvt_voting_delete_callback(void)
{
    std::lock_guard l_lock(s_voting_lock);
    return s_voting_delete;
}
