// The fields an output of value carries, whatever its kind (OUT_OLD, OUT, OUT_EXT, OUT_STD):
// one reader for the ledger's addition, removal, checks and unspent-output walk.
#pragma once

#include <stdint.h>

#include "chain/common/zyr_chain_datum_tx_items.h"

struct zyr_ledger_out_fields {
    const zyr_chain_addr_t *addr = nullptr;
    uint256_t value = {};
    // The output's own token (ZYR_CHAIN_TICKER_SIZE_MAX bytes, not always terminated); NULL
    // when it pays in the transaction's main ticker (OUT_OLD, OUT).
    const char *token = nullptr;
    uint64_t ts_unlock = 0;  // OUT_STD's unlock time; 0: not locked
};

// Reads an output of value into out: false (out untouched) for any other item.
inline bool zyr_ledger_out_fields_read(const uint8_t *item, zyr_ledger_out_fields *out)
{
    switch (*item) {
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_OLD: {
        auto *o = (const zyr_chain_tx_out_old_t *)item;
        *out = {&o->addr, {0, o->value}, nullptr, 0};
        return true;
    }
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT: {
        auto *o = (const zyr_chain_tx_out_t *)item;
        *out = {&o->addr, o->value, nullptr, 0};
        return true;
    }
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT: {
        auto *o = (const zyr_chain_tx_out_ext_t *)item;
        *out = {&o->addr, o->value, o->token, 0};
        return true;
    }
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD: {
        auto *o = (const zyr_chain_tx_out_std_t *)item;
        *out = {&o->addr, o->value, o->token, o->ts_unlock};
        return true;
    }
    default:
        return false;
    }
}
