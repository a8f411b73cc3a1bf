/*
 * Transaction signatures (what they cover, sign items, verification) and item searches.
 */
#include "chain/common/zyr_chain_datum_tx.h"

#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"

#include <cstdlib>
#include <cstring>

// Signs transactions, checks their signatures and finds items by type. Signing and checking must
// rebuild the same bytes: the header with its item-area size set to zero, then the items before
// the first signature item. Signature items of version zero are checked over a different range.
// Searches go through the item area in storage order and return pointers into the transaction
// itself, valid only while it stays in place. Lists built here belong to the caller, the items in
// them do not.
#define LOG_TAG "zyr_chain_datum_tx_items"

namespace {

// Offset (from the transaction's start) that every signature covers up to: the first sign
// item, or the whole transaction when there is none or a malformed item comes first.
size_t s_covered_size(const zyr_chain_datum_tx_t *tx)
{
    size_t covered = zyr_chain_datum_tx_get_size(tx);
    zyr_tx_walk(tx, [&](uint8_t *item, size_t, size_t off) {
        if (*item != ZYR_CHAIN_TX_ITEM_TYPE_SIG)
            return true;
        // Walk offsets count from the item area, so the header size is added. With 300 bytes of
        // items before the first signature, the result is the header size plus 300.
        covered = ZYR_CHAIN_DATUM_TX_HEADER_SIZE + off;
        return false;
    });
    return covered;
}

// Hands the code back so that a caller can log and return in one statement.
int s_verify_error(int code)
{
    log_it(ZYR_LOG_ERROR, "Sign verification error %d", code);
    return code;
}

} // namespace

// Coverage stops at the first signature item, so several signers sign identical bytes and a later
// signature does not disturb an earlier one. The caller owns the result.
zyr_sign_t *zyr_chain_datum_tx_sign_create(zyr_enc_key_t *key, const zyr_chain_datum_tx_t *tx)
{
    zyr_return_val_if_fail(key && tx, nullptr);
    size_t covered = s_covered_size(tx);
    auto *copy = (zyr_chain_datum_tx_t *)malloc(covered);
    if (!copy) {
        zyr_log_alloc_error();
        return nullptr;
    }
    memcpy(copy, tx, covered);
    // Appending a signature item changes this field, so a signature made over its live value would
    // no longer match once stored. The copy keeps the caller's transaction untouched.
    copy->header.tx_items_size = 0;
    zyr_sign_t *sign = zyr_sign_create_with_hash_type(key, copy, covered, ZYR_SIGN_HASH_TYPE_DEFAULT);
    free(copy);
    return sign;
}

// Returns the item without appending it to the transaction. The caller frees it.
zyr_chain_tx_sign_t *zyr_chain_datum_tx_item_sign_create(zyr_enc_key_t *key, const zyr_chain_datum_tx_t *tx)
{
    zyr_sign_t *sign = zyr_chain_datum_tx_sign_create(key, tx);
    if (!sign)
        return nullptr;
    size_t sign_size = zyr_sign_get_size(sign);
    // The item stores the signature size in 32 bits, so a larger signature is refused rather than
    // cut, through the same branch as a failed allocation.
    auto *item = sign_size <= UINT32_MAX ? (zyr_chain_tx_sign_t *)calloc(1, sizeof(zyr_chain_tx_sign_t) + sign_size)
                                         : nullptr;
    if (!item) {
        zyr_log_alloc_error();
        free(sign);
        return nullptr;
    }
    item->type = ZYR_CHAIN_TX_ITEM_TYPE_SIG;
    // Verification picks the covered range by this field. It must stay nonzero to match what was
    // signed above.
    item->version = ZYR_CHAIN_TX_SIGN_VERSION;
    item->sig_size = (uint32_t)sign_size;
    memcpy(item->sig, sign, sign_size);
    free(sign);
    return item;
}

// Returns a pointer into the item, not a copy, so it must not be freed and does not outlive the
// item.
zyr_sign_t *zyr_chain_datum_tx_item_sign_get_sig(const zyr_chain_tx_sign_t *item)
{
    if (!item || item->sig_size <= ZYR_SIGN_HEADER_SIZE)
        return nullptr;
    auto *sign = (zyr_sign_t *)item->sig;
    // An exact match refuses both a signature that claims more bytes than the item holds and one
    // with bytes left over behind it.
    return zyr_sign_get_size(sign) == item->sig_size ? sign : nullptr;
}

// The index counts signature items only, from 0. NULL means there is no such item or its signature
// has an inconsistent size.
zyr_sign_t *zyr_chain_datum_tx_get_sign(const zyr_chain_datum_tx_t *tx, int n)
{
    uint8_t *item = tx ? zyr_chain_datum_tx_item_get_nth(tx, ZYR_CHAIN_TX_ITEM_TYPE_SIG, n) : nullptr;
    return item ? zyr_chain_datum_tx_item_sign_get_sig((const zyr_chain_tx_sign_t *)item) : nullptr;
}

// Returns 0 when the signature holds, -4 when it is missing or another kind of item follows it, -2
// when its sizes or type are unusable, and -1 for a failed check, a missing transaction or no
// memory.
int zyr_chain_datum_tx_verify_sign(zyr_chain_datum_tx_t *tx, int n)
{
    zyr_return_val_if_fail(tx, -1);
    int count = 0;
    size_t first_off = 0, sel_off = 0, sel_size = 0;
    bool selected = false, after = false;
    zyr_tx_walk(tx, [&](uint8_t *item, size_t size, size_t off) {
        if (*item != ZYR_CHAIN_TX_ITEM_TYPE_SIG) {
            // Further signatures may follow the selected one, but the first item of another kind
            // after it ends the walk and fails the check.
            after = after || selected;
            return !after;
        }
        // The first signature's offset is kept even when a later one is selected, because it marks
        // where the common coverage ends.
        if (!count)
            first_off = off;
        // The counter moves on for each signature item, selected or not. A negative index matches
        // none and ends as not found.
        if (count++ == n) {
            selected = true;
            sel_off = off;
            sel_size = size;
        }
        return true;
    });
    if (after) {
        log_it(ZYR_LOG_ERROR, "Items found after sign");
        return -4;
    }
    if (!selected) {
        log_it(ZYR_LOG_ERROR, "Sign not found in TX");
        return -4;
    }
    const auto *item = (const zyr_chain_tx_sign_t *)(tx->tx_items + sel_off);
    const zyr_sign_t *sign = zyr_chain_datum_tx_item_sign_get_sig(item);
    // The sum is made in 64 bits so that large sizes in the signature header cannot wrap round to
    // a small total and pass.
    if (!sign || sel_size < 15 || !sign->header.sign_size || !sign->header.sign_pkey_size || !sign->header.type ||
        sel_size < ZYR_SIGN_HEADER_SIZE + (uint64_t)sign->header.sign_size + sign->header.sign_pkey_size)
        return s_verify_error(-2);

    int r;
    if (item->version) {
        // With signatures at offsets 100 and 150, both cover the header plus 100 bytes here. In
        // the version-zero branch the first covers 100 item bytes and the second 150, which takes
        // in the first signature.
        size_t covered = ZYR_CHAIN_DATUM_TX_HEADER_SIZE + first_off;
        if (zyr_config_get_item_bool_default(g_config, "ledger", "mapped", true)) {
            auto *copy = (zyr_chain_datum_tx_t *)malloc(covered);
            if (!copy) {
                zyr_log_alloc_error();
                return -1;
            }
            memcpy(copy, tx, covered);
            copy->header.tx_items_size = 0;
            r = zyr_sign_verify_by_pkey(sign, copy, covered, nullptr);
            free(copy);
        } else {
            // This branch avoids the copy by changing the transaction in place. Until the field is
            // restored, anything else reading the transaction sees an empty item area, so no
            // return may be placed between the two writes.
            uint32_t saved = tx->header.tx_items_size;
            tx->header.tx_items_size = 0;
            r = zyr_sign_verify_by_pkey(sign, tx, covered, nullptr);
            tx->header.tx_items_size = saved;
        }
    } else {
        // Older signatures cover the item area up to themselves, without the header.
        r = zyr_sign_verify_by_pkey(sign, tx->tx_items, sel_off, nullptr);
    }
    return r ? s_verify_error(-1) : 0;
}

// Counts the signatures first, then checks them by index and returns the first error. Checking
// index 0 also refuses any item of another kind behind the first signature.
int zyr_chain_datum_tx_verify_sign_all(zyr_chain_datum_tx_t *tx)
{
    zyr_return_val_if_fail(tx, -1);
    int signs = 0;
    bool whole = zyr_tx_walk(tx, [&](uint8_t *item, size_t, size_t) {
        signs += *item == ZYR_CHAIN_TX_ITEM_TYPE_SIG;
        return true;
    });
    // A walk cut short hides whatever follows; an unsigned transaction proves nothing.
    if (!whole) {
        log_it(ZYR_LOG_ERROR, "Malformed item in TX, signatures not checked");
        return -3;
    }
    if (!signs) {
        log_it(ZYR_LOG_ERROR, "Sign not found in TX");
        return -4;
    }
    for (int i = 0; i < signs; i++)
        if (int r = zyr_chain_datum_tx_verify_sign(tx, i))
            return r;
    return 0;
}

// Finds the first matching item at or after a position. The index counts items of all kinds, not
// just matches: for an input, an output and a signature, asking for outputs from 0 gives the
// second item and sets the index to 1. To continue, pass 2.
uint8_t *zyr_chain_datum_tx_item_get(const zyr_chain_datum_tx_t *tx, int *index, const uint8_t *iterator,
                                     uint8_t selector, size_t *size)
{
    if (!tx)
        return nullptr;
    const uint8_t *begin = tx->tx_items, *end = begin + tx->header.tx_items_size;
    size_t start = 0;
    // The iterator counts only when the index is absent or zero and it points into this item area.
    // It must sit on an item boundary, and the item it points at is itself a candidate. The index
    // returned is then relative to it.
    if (!(index && *index) && iterator && iterator >= begin && iterator < end)
        start = (size_t)(iterator - begin);
    int min = index ? *index : 0;
    size_t total = tx->header.tx_items_size;
    int number = 0;
    for (size_t off = start; off < total; number++) {
        uint8_t *item = (uint8_t *)begin + off;
        size_t item_size = zyr_chain_datum_item_tx_get_size(item, total - off);
        if (!item_size)
            break;
        if (zyr_tx_item_matches(*item, selector) && number >= min) {
            if (index)
                *index = number;
            if (size)
                *size = item_size;
            return item;
        }
        off += item_size;
    }
    // An index of -1 tells not found apart from a match at 0. The size is cleared as well.
    if (index)
        *index = -1;
    if (size)
        *size = 0;
    return nullptr;
}

// Here the number counts matching items only, unlike the index of the search above.
uint8_t *zyr_chain_datum_tx_item_get_nth(const zyr_chain_datum_tx_t *tx, uint8_t selector, int n)
{
    if (!tx || n < 0)
        return nullptr;
    uint8_t *found = nullptr;
    int seen = 0;
    // The counter is raised only for a matching item, because the selector test comes first in the
    // condition.
    zyr_tx_walk(tx, [&](uint8_t *item, size_t, size_t) {
        if (zyr_tx_item_matches(*item, selector) && seen++ == n)
            found = item;
        return !found;
    });
    return found;
}

// The list is in storage order and holds pointers into the transaction, so free the list but not
// its elements. No match gives NULL and a count of 0.
zyr_list_t *zyr_chain_datum_tx_items_get(const zyr_chain_datum_tx_t *tx, uint8_t selector, int *count)
{
    zyr_list_t *list = nullptr;
    int n = 0;
    if (tx)
        zyr_tx_walk(tx, [&](uint8_t *item, size_t, size_t) {
            if (zyr_tx_item_matches(*item, selector)) {
                list = zyr_list_append(list, item);
                n++;
            }
            return true;
        });
    if (count)
        *count = n;
    return list;
}

zyr_chain_tx_tsd_t *zyr_chain_datum_tx_item_get_tsd_by_type(const zyr_chain_datum_tx_t *tx, uint16_t tsd_type)
{
    zyr_chain_tx_tsd_t *found = nullptr;
    if (tx)
        zyr_tx_walk(tx, [&](uint8_t *item, size_t size, size_t) {
            // The record type is the first two bytes after the item's fixed part, so an item too
            // short to hold them is passed over.
            if (*item == ZYR_CHAIN_TX_ITEM_TYPE_TSD && size >= sizeof(zyr_chain_tx_tsd_t) + sizeof(uint16_t)) {
                uint16_t type;
                // Copied out because the packed item data need not be aligned for a 16-bit read.
                memcpy(&type, item + sizeof(zyr_chain_tx_tsd_t), sizeof(type));
                if (type == tsd_type)
                    found = (zyr_chain_tx_tsd_t *)item;
            }
            return !found;
        });
    return found;
}

// The index counts outputs of all kinds and ignores other items. For an input, a plain output and
// a matching conditional output it becomes 1. On entry it gives the first output to consider, and
// -1 comes back when nothing matches.
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_out_cond_get(const zyr_chain_datum_tx_t *tx,
                                                         zyr_chain_tx_out_cond_subtype_t subtype, int *out_index)
{
    int min = out_index ? *out_index : 0, number = 0, found_at = -1;
    zyr_chain_tx_out_cond_t *found = nullptr;
    if (tx)
        zyr_tx_walk(tx, [&](uint8_t *item, size_t, size_t) {
            if (!zyr_tx_item_is_out(*item))
                return true;
            if (*item == ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND && number >= min &&
                ((zyr_chain_tx_out_cond_t *)item)->subtype == subtype) {
                found = (zyr_chain_tx_out_cond_t *)item;
                found_at = number;
                return false;
            }
            // Outputs that do not match are counted too, so the number stays the output's position
            // in the transaction.
            number++;
            return true;
        });
    if (out_index)
        *out_index = found_at;
    return found;
}

// Takes the first fee output. The value is left unwritten on failure: -2 for a missing
// destination, -1 when there is no fee output.
int zyr_chain_datum_tx_get_fee_value(const zyr_chain_datum_tx_t *tx, uint256_t *value)
{
    if (!value)
        return -2;
    zyr_chain_tx_out_cond_t *fee = zyr_chain_datum_tx_out_cond_get(tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE, nullptr);
    if (!fee)
        return -1;
    *value = fee->value;
    return 0;
}

// Appends to whatever the lists already hold, so the record must be zeroed before its first use.
// The elements point into the transaction.
bool zyr_chain_datum_tx_group_items(const zyr_chain_datum_tx_t *tx, zyr_chain_datum_tx_item_groups_t *g)
{
    zyr_return_val_if_fail(tx && g, false);
    zyr_tx_walk(tx, [&](uint8_t *item, size_t, size_t) {
        zyr_list_t **kind = nullptr;
        switch (*item) {
        case ZYR_CHAIN_TX_ITEM_TYPE_IN: kind = &g->items_in; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_COND: kind = &g->items_in_cond; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD: kind = &g->items_in_reward; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS: kind = &g->items_in_ems; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_SIG: kind = &g->items_sig; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT: kind = &g->items_out; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_OLD: kind = &g->items_out_old; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT: kind = &g->items_out_ext; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD: kind = &g->items_out_std; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND: kind = &g->items_out_cond; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_PKEY: kind = &g->items_pkey; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_TSD: kind = &g->items_tsd; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_VOTING: kind = &g->items_voting; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_VOTE: kind = &g->items_vote; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_RECEIPT:
        case ZYR_CHAIN_TX_ITEM_TYPE_RECEIPT_OLD: kind = &g->items_receipt; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_EVENT: kind = &g->items_event; break;
        // Items of a type not named above enter no list at all.
        default: return true;
        }
        *kind = zyr_list_append(*kind, item);
        if (zyr_tx_item_is_in(*item))
            g->items_in_all = zyr_list_append(g->items_in_all, item);
        if (zyr_tx_item_is_out(*item))
            g->items_out_all = zyr_list_append(g->items_out_all, item);
        // A conditional output lands in three lists: a fee output goes into the conditional
        // outputs, the combined outputs and the fee list.
        if (*item == ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND) {
            zyr_list_t **sub;
            switch (((zyr_chain_tx_out_cond_t *)item)->subtype) {
            case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE: sub = &g->items_out_cond_srv_fee; break;
            case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY: sub = &g->items_out_cond_srv_pay; break;
            case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE: sub = &g->items_out_cond_srv_xchange; break;
            case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX: sub = &g->items_out_cond_srv_dex; break;
            case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE: sub = &g->items_out_cond_srv_stake_pos_delegate; break;
            case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK: sub = &g->items_out_cond_srv_stake_lock; break;
            case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_EXT_LOCK: sub = &g->items_out_cond_srv_stake_ext_lock; break;
            case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED: sub = &g->items_out_cond_wallet_shared; break;
            case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_UNDEFINED: sub = &g->items_out_cond_undefined; break;
            default: sub = &g->items_out_cond_unknown; break;
            }
            *sub = zyr_list_append(*sub, item);
        }
        return true;
    });
    return true;
}

void zyr_chain_datum_tx_group_items_free(zyr_chain_datum_tx_item_groups_t *groups)
{
    if (!groups)
        return;
    // The record is a run of list heads and nothing else.
    auto **lists = (zyr_list_t **)groups;
    // A member of any other type added to the record would be passed to the list release here.
    for (size_t i = 0; i < sizeof(*groups) / sizeof(zyr_list_t *); i++)
        zyr_list_free(lists[i]);
    // Clearing the heads lets the record be filled again and makes a second release find only
    // empty lists.
    memset(groups, 0, sizeof(*groups));
}
