/*
 * Internal: the one walk over a transaction's item area, shared by the transaction
 * sources. Not installed API; everything here has internal linkage.
 */
#pragma once

#include "chain/common/zyr_chain_datum_tx.h"

namespace {

/* Calls fn(item, size, offset) for each item in order until fn returns false or an item
 * cannot be sized. Returns true when the walk reached the end of the area exactly. */
template <class F> bool zyr_tx_walk(const zyr_chain_datum_tx_t *tx, F &&fn)
{
    size_t total = tx->header.tx_items_size, off = 0;
    while (off < total) {
        const uint8_t *item = tx->tx_items + off;
        size_t size = zyr_chain_datum_item_tx_get_size(item, total - off);
        if (!size)
            return false;
        if (!fn((uint8_t *)item, size, off))
            return true;
        off += size;
    }
    return true;
}

inline bool zyr_tx_item_is_out(uint8_t type)
{
    return type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_OLD || type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT ||
           type == ZYR_CHAIN_TX_ITEM_TYPE_OUT || type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD ||
           type == ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND;
}

inline bool zyr_tx_item_is_in(uint8_t type)
{
    return type == ZYR_CHAIN_TX_ITEM_TYPE_IN || type == ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD ||
           type == ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS || type == ZYR_CHAIN_TX_ITEM_TYPE_IN_COND;
}

inline bool zyr_tx_item_matches(uint8_t type, uint8_t selector)
{
    switch (selector) {
    case ZYR_CHAIN_TX_ITEM_TYPE_ANY: return true;
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_ALL: return zyr_tx_item_is_out(type);
    case ZYR_CHAIN_TX_ITEM_TYPE_IN_ALL: return zyr_tx_item_is_in(type);
    default: return type == selector;
    }
}

} // namespace
